// Comparison of dotted version strings part by part ("1.10" after "1.9"),
// and the test hook of the XML tree, which does nothing in this system.
#pragma once

class CZQString;

namespace VersionString {

enum CompareType { kAlphabetic = 1, kNumeric = 2, kMixed = 3 };

// -1, 0 or 1. Spaces are ignored; runs of digits compare as numbers, letters
// one by one ignoring case; other bytes only separate tokens.
int CompareCorvaneVersionStrings(const CZQString& a, const CZQString& b);
// The token at position (one letter, or a run of digits; empty at the end or
// at another byte), then position moves past any bytes that are neither.
void GetNextVersionToken(const CZQString& text, CZQString& token, unsigned& position);
int GetCompareTypeForString(const CZQString& token);
int GetCompareTypeForStrings(const CZQString& a, const CZQString& b);

}  // namespace VersionString

namespace UnitTestUtil {

inline void SetUnitTestMode(bool) {}
inline bool GetUnitTestMode() {
    return false;
}
// States a condition; never stops the program.
inline void Assert(bool) {}

}  // namespace UnitTestUtil
