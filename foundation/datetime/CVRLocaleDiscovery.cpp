#include "foundation/datetime/CVRLocaleDiscovery.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

#include "foundation/datetime/CVRBaseDateTime.h"
#include "foundation/files/CVRProcess.h"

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

std::string RunDateFormatProgram(const char* program, int limitSeconds) {
    if (!program || !*program) return std::string();
    CVRProcess p;
    p.AddArgument(CZQString::fromUTF8(program));
    p.AddArgument(CZQString("d_fmt"));
    p.AddCurrentProcessEnvToEnvList();
    p.SetCaptureInputOutput(true);
    // Warnings on standard error must not be taken for the format.
    p.SetIgnoreStdErr(true);
    if (!p.Exec()) return std::string();
    if (!p.WaitForProcessToComplete(limitSeconds)) {
        p.ForceQuit();
        return std::string();
    }
    const CZQString& out = p.GetProcessOutput();
    std::string text(out.GetSafeStringPtr(), out.GetLength());
    size_t lf = text.find('\n');
    if (lf != std::string::npos) text.resize(lf);
    TrimTrailing(text);
    return text;
}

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

bool DiscoverDateFormat(const char* program, int limitSeconds) {
    setlocale(LC_TIME, "");
    std::string text = RunDateFormatProgram(program, limitSeconds);
    if (text.empty()) {
        // The same answer from the C library directly.
        const char* own = nl_langinfo(D_FMT);
        if (own) text = own;
        TrimTrailing(text);
    }
    return ApplyDateFormat(text);
}

}  // namespace LocaleDiscovery

bool CVRBaseDateTime::SetLinuxDateFormatStrsFromCurrentLocale() {
    return LocaleDiscovery::DiscoverDateFormat("/usr/bin/locale", 5);
}
