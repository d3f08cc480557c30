#include "foundation/datetime/CVRLocaleDiscovery.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

#include "foundation/datetime/CVRBaseDateTime.h"

namespace LocaleDiscovery {

namespace {

void TrimTrailing(std::string& s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
}

void ReplaceAll(std::string& s, const std::string& find, const std::string& with) {
    size_t pos = 0;
    while ((pos = s.find(find, pos)) != std::string::npos) {
        s.replace(pos, find.size(), with);
        pos += with.size();
    }
}

}  // namespace

std::string LongFormatFromShort(const std::string& shortFormat) {
    static const char* const kRemoved[] = {"%r", "%R", "%z", "%Z", "%H", "%k", "%I",
                                           "%l", "%M", "%S", "%p", "%P", "%T", ":"};
    std::string s = shortFormat;
    for (const char* r : kRemoved) ReplaceAll(s, r, "");
    ReplaceAll(s, "   ", " ");
    ReplaceAll(s, "  ", " ");
    TrimTrailing(s);
    return s;
}

bool ApplyDateFormat(const std::string& format) {
    std::string text = format;
    TrimTrailing(text);
    if (text.empty()) return false;
    CVRBaseDateTime::SetLinuxShortDateFormatStr(text.c_str());
    CVRBaseDateTime::SetLinuxTime24HourFormat(text.find("%H") != std::string::npos ||
                                              text.find("%k") != std::string::npos);
    CVRBaseDateTime::SetLinuxLongDateFormatStr(LongFormatFromShort(text).c_str());
    return true;
}

std::string LocaleDateFormat() {
    setlocale(LC_TIME, "");
    const char* own = nl_langinfo(D_FMT);
    std::string text = own ? own : "";
    TrimTrailing(text);
    return text;
}

bool DiscoverDateFormat() { return ApplyDateFormat(LocaleDateFormat()); }

}  // namespace LocaleDiscovery

bool CVRBaseDateTime::SetLinuxDateFormatStrsFromCurrentLocale() {
    return LocaleDiscovery::DiscoverDateFormat();
}
