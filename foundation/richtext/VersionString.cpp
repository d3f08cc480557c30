#include "foundation/richtext/VersionString.h"

#include <string>

#include "foundation/richtext/RichTextScan.h"
#include "foundation/text/CZQString.h"

namespace VersionString {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal value of a digit run, saturated far beyond any version part.
long long TokenValue(const CZQString& token) {
    long long v = 0;
    const char* p = token.GetSafeStringPtr();
    for (unsigned i = 0; i < token.GetLength() && IsDigit(p[i]); ++i) {
        if (v < 100000000000000000LL) v = v * 10 + (p[i] - '0');
    }
    return v;
}

}  // namespace

void GetNextVersionToken(const CZQString& text, CZQString& token, unsigned& position) {
    token = "";
    const char* p = text.GetSafeStringPtr();
    const unsigned n = text.GetLength();
    if (position >= n) return;
    if (RichTextScan::IsAsciiLetter(p[position])) {
        RichTextScan::SetStringBytes(token, std::string(1, p[position]));
        ++position;
    } else if (IsDigit(p[position])) {
        const unsigned start = position;
        while (position < n && IsDigit(p[position])) ++position;
        RichTextScan::SetStringBytes(token, std::string(p + start, position - start));
    }
    while (position < n && !RichTextScan::IsAsciiLetter(p[position]) && !IsDigit(p[position])) ++position;
}

int GetCompareTypeForString(const CZQString& token) {
    const char* p = token.GetSafeStringPtr();
    bool digits = true, letters = true;
    for (unsigned i = 0; i < token.GetLength(); ++i) {
        if (!IsDigit(p[i])) digits = false;
        if (!RichTextScan::IsAsciiLetter(p[i])) letters = false;
    }
    if (digits) return kNumeric;  // an empty token too
    return letters ? kAlphabetic : kMixed;
}

int GetCompareTypeForStrings(const CZQString& a, const CZQString& b) {
    const int ta = GetCompareTypeForString(a);
    return ta == GetCompareTypeForString(b) ? ta : kMixed;
}

int CompareCorvaneVersionStrings(const CZQString& a, const CZQString& b) {
    CZQString x(a), y(b);
    x.ReplaceCharSequence(" ", "");
    y.ReplaceCharSequence(" ", "");
    unsigned px = 0, py = 0;
    long long result = 0;
    CZQString tx, ty;
    while (result == 0 && (px < x.GetLength() || py < y.GetLength())) {
        GetNextVersionToken(x, tx, px);
        GetNextVersionToken(y, ty, py);
        if (GetCompareTypeForString(tx) == kNumeric && GetCompareTypeForString(ty) == kNumeric) {
            result = TokenValue(tx) - TokenValue(ty);
        } else {
            result = tx.Compare(ty, true);
        }
    }
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

}  // namespace VersionString
