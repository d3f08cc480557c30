#include "foundation/text/PasswordScrambler.h"

#include <openssl/rand.h>

#include <cstring>
#include <string>

#include "foundation/text/CZQString.h"

namespace {

// Printable range: characters outside it pass unchanged.
constexpr int32_t kFirstPrintable = 0x20;
constexpr int32_t kLastPrintable = 0x7E;
constexpr int32_t kRangeSize = kLastPrintable - kFirstPrintable + 1;
// Bounds of the key.
constexpr int32_t kMinKey = 1;
constexpr int32_t kMaxKey = 32767;
// Cycle of the position-dependent shift.
constexpr uint32_t kCycle = 7;
// A check byte follows collected byte 0, kCheckSpacing, 2 * kCheckSpacing, ...
constexpr uint32_t kCheckSpacing = 6;
constexpr int32_t kCheckOffset = 0x5A;
constexpr unsigned char kCheckSubstitute = 0x3F;
// Letter bases: letter i of a group is kBase[i] + the nibble kLayout[i].
// kLayout: byte index * 2 + (1 for the high nibble).
constexpr char kBase[8] = {'A', 'k', 'C', 'e', 'J', 'b', 'H', 'f'};
constexpr int kLayout[8] = {5, 0, 7, 2, 1, 4, 3, 6};
// Salt 0-25 is carried as 'a'-'z', 26-51 as 'A'-'Z'.
constexpr int32_t kSaltRange = 52;

int32_t ClampKey(int32_t key) { return key < kMinKey ? kMinKey : (key > kMaxKey ? kMaxKey : key); }

int32_t PositionShift(uint32_t position) {
    int32_t m = int32_t(position % kCycle);
    return (position & 1) ? -m : m;
}

char SaltMarker(int32_t salt) { return salt < 26 ? char('a' + salt) : char('A' + salt - 26); }

int32_t SaltFromMarker(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 26;
    return -1;
}

int32_t RandomSalt() {
    unsigned char b = 0;
    // The salt travels in clear in the marker; it only varies the output.
    if (RAND_bytes(&b, 1) != 1) return 0;
    return int32_t(b % kSaltRange);
}

}  // namespace

int32_t GetEncodedChar(int32_t c, int32_t a, int32_t b) {
    if (c < kFirstPrintable || c > kLastPrintable) return c;
    int64_t v = (int64_t(c) - kFirstPrintable + int64_t(a) + int64_t(b)) % kRangeSize;
    if (v < 0) v += kRangeSize;
    return int32_t(v) + kFirstPrintable;
}

int32_t GetUnencodedChar(int32_t c, int32_t a, int32_t b) {
    if (c < kFirstPrintable || c > kLastPrintable) return c;
    int64_t v = (int64_t(c) - kFirstPrintable - int64_t(a) - int64_t(b)) % kRangeSize;
    if (v < 0) v += kRangeSize;
    return int32_t(v) + kFirstPrintable;
}

namespace scrambler_detail {

void EncryptStringWithSalt(const char* plain, CZQString& out, uint32_t minLength, int32_t key, int32_t salt) {
    key = ClampKey(key);
    salt = ((salt % kSaltRange) + kSaltRange) % kSaltRange;

    std::string padded = plain ? plain : "";
    if (padded.size() < minLength) padded.append(minLength - padded.size(), ' ');

    // Collect the shifted characters from the last to the first, with check bytes.
    std::string collected;
    collected.reserve(padded.size() + padded.size() / kCheckSpacing + 2);
    unsigned check = 0;
    for (size_t k = 0; k < padded.size(); ++k) {
        uint32_t position = uint32_t(padded.size() - 1 - k);
        int32_t c = (unsigned char)padded[position];
        unsigned char e = (unsigned char)GetEncodedChar(c, key + salt, PositionShift(position));
        collected += char(e);
        check = k == 0 ? (e + kCheckOffset) & 0xFF : (check + e) / 2;
        if (k % kCheckSpacing == 0) collected += char(check ? check : kCheckSubstitute);
    }

    std::string text;
    text.reserve((collected.size() + 3) / 4 * 8 + 1);
    for (size_t g = 0; g < collected.size(); g += 4) {
        unsigned char bytes[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < 4 && g + i < collected.size(); ++i) bytes[i] = (unsigned char)collected[g + i];
        for (int i = 0; i < 8; ++i) {
            int byte = kLayout[i] / 2;
            int nibble = (kLayout[i] & 1) ? bytes[byte] >> 4 : bytes[byte] & 0x0F;
            text += char(kBase[i] + nibble);
        }
    }
    text += SaltMarker(salt);
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()));
}

}  // namespace scrambler_detail

void EncryptString(const char* plain, CZQString& out, uint32_t minLength, int32_t key) {
    scrambler_detail::EncryptStringWithSalt(plain, out, minLength, key, RandomSalt());
}

void DecryptString(const char* scrambled, CZQString& out, int32_t key) {
    // Copied first: the text may live in out.
    std::string input = scrambled ? scrambled : "";
    scrambled = input.c_str();
    out = CZQString::kEmptyString;
    size_t length = input.size();
    if (length <= 1 || (length - 1) % 8 != 0) return;
    key = ClampKey(key);
    int32_t salt = SaltFromMarker(scrambled[length - 1]);
    if (salt < 0) return;

    // Letters back into bytes; zero bytes are the fill of the last group.
    std::string collected;
    for (size_t g = 0; g + 1 < length; g += 8) {
        unsigned char bytes[4] = {0, 0, 0, 0};
        for (int i = 0; i < 8; ++i) {
            int nibble = (unsigned char)scrambled[g + i] - (unsigned char)kBase[i];
            if (nibble < 0 || nibble > 15) return;
            int byte = kLayout[i] / 2;
            bytes[byte] |= (kLayout[i] & 1) ? nibble << 4 : nibble;
        }
        for (unsigned char b : bytes)
            if (b) collected += char(b);
    }

    // Drop the check bytes.
    std::string data;
    size_t k = 0;
    for (size_t i = 0; i < collected.size(); ++i) {
        data += collected[i];
        if (k % kCheckSpacing == 0) ++i;
        ++k;
    }

    std::string plain(data.size(), '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        uint32_t position = uint32_t(i);
        int32_t c = (unsigned char)data[data.size() - 1 - i];
        plain[i] = char(GetUnencodedChar(c, key + salt, PositionShift(position)));
    }
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(plain.data()), unsigned(plain.size()));
    out.StripWhiteSpace();
}
