/*
 * Joins a string list into one counted text and splits a pair of such texts back into two lists.
 * Reading takes the count off both texts and compares the counts before it adds an item, so texts
 * that do not match leave both lists untouched.
 */
#include "integration/tracker/ZazoTrackerListText.h"

#include <string>

namespace {

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// The count before the first ":" and the rest behind it.
bool SplitListText(const std::string& text, long long& count, std::string& rest) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    // stoll throws when there are no digits or the number is too large; both count as a malformed
    // text.
    try {
        size_t used = 0;
        count = std::stoll(text.substr(0, colon), &used);
    } catch (...) {
        return false;
    }
    rest = text.substr(colon + 1);
    return true;
}

// Each item ends at the next "*:*"; the last runs to the end.
void ReadItems(const std::string& rest, long long count, CZQStringList& out) {
    // For "2:*12*:*15" the rest is "*12*:*15": reading starts at 1, finds "*:*" at 3, takes "12",
    // and goes on at 6 with "15".
    size_t start = !rest.empty() && rest[0] == '*' ? 1 : 0;
    for (long long i = 0; i < count; ++i) {
        const size_t end = i + 1 < count ? rest.find("*:*", start) : std::string::npos;
        const std::string item = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out.AddStringToList(CZQString::fromUTF8(item.c_str(), static_cast<unsigned int>(item.size())));
        // Fewer items than the count promised ends the loop early.
        if (end == std::string::npos) break;
        start = end + 3;
    }
}

}  // namespace

CZQString ZazoListText(const CZQStringList& items) {
    std::string text = std::to_string(items.GetCount());
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        text += ":*";
        if (const CZQString* item = items.GetStringAt(i)) text += Str(*item);
        if (i < items.GetCount()) text += "*";
    }
    return CZQString::fromUTF8(text.c_str(), static_cast<unsigned int>(text.size()));
}

void ZazoReadListTexts(const CZQString& first, const CZQString& second, CZQStringList& firstItems,
                       CZQStringList& secondItems) {
    long long firstCount = 0, secondCount = 0;
    std::string firstRest, secondRest;
    if (!SplitListText(Str(first), firstCount, firstRest) || !SplitListText(Str(second), secondCount, secondRest))
        return;
    if (firstCount != secondCount || firstCount <= 0) return;
    ReadItems(firstRest, firstCount, firstItems);
    ReadItems(secondRest, secondCount, secondItems);
}
