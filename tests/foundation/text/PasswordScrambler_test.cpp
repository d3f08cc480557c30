#include "foundation/text/PasswordScrambler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/text/CZQString.h"

namespace {

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

bool OnlyLetters(const std::string& s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

TEST(PasswordScrambler, RoundTrips) {
    struct Case {
        const char* password;
        uint32_t minLength;
        int32_t key;
    } cases[] = {
        {"secret", 0, 17},
        {"secret", 32, 17},
        {"", 0, 5},
        {"", 20, 5},
        {"a", 1, 1},
        {"with inner blanks", 4, 300},
        {"~!@#$%^&*()_+{}|:\"<>?`-=[]\\;',./", 0, 77},
        {"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 100, 12345},
        {"dr\xc3\xa9i \xe2\x82\xac", 0, 9},  // bytes above 0x7E pass unchanged
        {"tab\there", 0, 3},                // control characters pass unchanged
        {"clamped key", 0, -50},
        {"clamped key", 0, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 5; ++round) {
            CZQString scrambled, back;
            EncryptString(c.password, scrambled, c.minLength, c.key);
            std::string s = Str(scrambled);
            EXPECT_TRUE(OnlyLetters(s)) << s;
            EXPECT_EQ((s.size() - 1) % 8, 0u) << s;
            EXPECT_NE(s, c.password);
            DecryptString(scrambled.GetSafeStringPtr(), back, c.key);
            EXPECT_EQ(Str(back), c.password) << "key " << c.key << " min " << c.minLength;
        }
    }
}

TEST(PasswordScrambler, SaltVariesOutput) {
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        CZQString s;
        EncryptString("same", s, 8, 42);
        seen.insert(Str(s));
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST(PasswordScrambler, KnownForms) {
    // Pinned: stored settings and peers depend on this exact form.
    struct Case {
        const char* password;
        uint32_t minLength;
        int32_t key;
        int32_t salt;
        const char* scrambled;
    } cases[] = {
        {"a", 0, 1, 0, "AmCqPbSfa"},
        {"pw", 0, 10, 3, "HoCsLoOfd"},
        {"secret", 8, 99, 51, "FrGfOoSmDlFlNoLrAkCpNbLfZ"},
    };
    for (const Case& c : cases) {
        CZQString s, back;
        scrambler_detail::EncryptStringWithSalt(c.password, s, c.minLength, c.key, c.salt);
        if (c.scrambled) {
            EXPECT_EQ(Str(s), c.scrambled);
        }
        // The marker carries the salt.
        char marker = Str(s).back();
        EXPECT_EQ(marker, c.salt < 26 ? 'a' + c.salt : 'A' + c.salt - 26);
        DecryptString(s.GetSafeStringPtr(), back, c.key);
        EXPECT_EQ(Str(back), c.password);
    }
}

TEST(PasswordScrambler, WrongKeyAndBadInput) {
    CZQString s, back;
    scrambler_detail::EncryptStringWithSalt("Password1", s, 0, 10, 7);
    DecryptString(s.GetSafeStringPtr(), back, 11);
    EXPECT_NE(Str(back), "Password1");

    // Leading and trailing blanks are lost with the padding.
    EncryptString("  padded  ", s, 0, 10);
    DecryptString(s.GetSafeStringPtr(), back, 10);
    EXPECT_EQ(Str(back), "padded");

    struct Bad {
        const char* text;
    } bad[] = {{nullptr}, {""}, {"a"}, {"ABCDEFGHa"}, {"AkCeJbHf"}, {"AkCeJbHf1"}, {"!!!!!!!!a"}, {"AkCeJbHfAk"}};
    for (const Bad& b : bad) {
        CZQString out("x");
        DecryptString(b.text, out, 10);
        EXPECT_TRUE(out.IsEmpty()) << (b.text ? b.text : "(null)");
    }

    // The scrambled text may be the output string itself.
    EncryptString("self", s, 0, 4);
    DecryptString(s.GetSafeStringPtr(), s, 4);
    EXPECT_EQ(Str(s), "self");

    // Outside the printable range the move does nothing; inside it wraps.
    EXPECT_EQ(GetEncodedChar(0x10, 5, 5), 0x10);
    EXPECT_EQ(GetEncodedChar(0xC3, 5, 5), 0xC3);
    EXPECT_EQ(GetEncodedChar('~', 1, 0), ' ');
    EXPECT_EQ(GetUnencodedChar(' ', 1, 0), '~');
    EXPECT_EQ(GetUnencodedChar(GetEncodedChar('a', 1000, -3), 1000, -3), 'a');
}

}  // namespace
