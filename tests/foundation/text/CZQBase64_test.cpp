/*
 * Three related encodings are covered: Base64, Punycode and the host names built on it. Small
 * helpers wrap the calls that take raw pointers, supplying blocks of known size and turning
 * results into strings, so that the tests can compare whole values. Most tables are run in both
 * directions, as encoding and decoding have to undo each other. The failure tests matter as much,
 * since they fix what is left in the output when a call reports an error.
 */
#include "foundation/text/CZQBase64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/text/CZQString.h"

namespace {

std::string Encode(const std::string& bytes) {
    // One byte more than the encoded length, for the terminating zero. The filler is nonzero, so
    // the check below proves that the encoder wrote that zero, and that its returned count leaves
    // it out.
    std::vector<char> out(Base64::EncodedLength(static_cast<uint32_t>(bytes.size())) + 1, 'q');
    uint32_t n = Base64::EncodeBytes(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<uint32_t>(bytes.size()), out.data());
    EXPECT_EQ(out[n], '\0');
    return std::string(out.data(), n);
}

// Decodes a text into a block of its calculated size; the bool is the result.
std::pair<bool, std::string> Decode(const std::string& text) {
    uint32_t size = Base64::CalculateBase64DataSize(text.data(), static_cast<uint32_t>(text.size()));
    // The spare byte gives data() real storage even if the size is 0.
    std::vector<unsigned char> out(size + 1);
    uint32_t written = 0;
    bool ok = Base64::DecodeBase64(text.data(), static_cast<uint32_t>(text.size()), out.data(), size, &written);
    return {ok, std::string(reinterpret_cast<char*>(out.data()), written)};
}

TEST(Base64, TestVectorsOfTheStandard) {
    // The rows cover the three endings: a rest of one byte gives "==", a rest of two gives "=",
    // and a multiple of three has no padding.
    const struct {
        const char* plain;
        const char* encoded;
    } rows[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"Man", "TWFu"},
        {"M", "TQ=="},    {"Ma", "TWE="},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Encode(r.plain), r.encoded);
        auto [ok, plain] = Decode(r.encoded);
        EXPECT_TRUE(ok) << r.encoded;
        EXPECT_EQ(plain, r.plain);
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    for (size_t n = 0; n <= all.size(); n += 37) {
        // Adds the last n % 3 bytes to a cut of n bytes. The lengths become 0, 38, 76, 111 and so
        // on, which leave rests of 0, 2 and 1, so all forms of padding occur.
        std::string part = all.substr(0, n) + all.substr(256 - n % 3);
        std::string text = Encode(part);
        EXPECT_EQ(text.size() % 4, 0u);
        auto [ok, back] = Decode(text);
        EXPECT_TRUE(ok);
        EXPECT_EQ(back, part);
    }
    // Both alphabet tables agree.
    for (int v = 0; v < 64; ++v)
        EXPECT_EQ(Base64::kDigitToValue[static_cast<unsigned char>(Base64::kValueToDigit[v])], v);
    int valued = 0;
    // Counts the bytes that have a digit value. Together with the loop above, a count of 64 shows
    // that no byte outside the alphabet is accepted; 0xFF marks those.
    for (int b = 0; b < 256; ++b) valued += Base64::kDigitToValue[b] != 0xFF;
    EXPECT_EQ(valued, 64);
    EXPECT_EQ(Base64::kDigitToValue[static_cast<unsigned char>('=')], 0xFF);
}

TEST(Base64, DecodedSize) {
    // The size is three quarters of the text length, rounded down, less one for each padding sign:
    // "TQ==" gives 3 - 2 = 1. A lone "=" must stop at 0 and not wrap around. Foreign bytes are
    // counted too, so "TW\r\nFu" gives 4 although it holds three bytes; the result is an upper
    // bound, and the written count tells the real length.
    const struct {
        const char* text;
        uint32_t size;
    } rows[] = {{"TWFu", 3}, {"TQ==", 1}, {"TWE=", 2}, {"abcde", 3}, {"", 0}, {"=", 0}, {"==", 0}, {"TW\r\nFu", 4}};
    for (const auto& r : rows)
        EXPECT_EQ(Base64::CalculateBase64DataSize(r.text, static_cast<uint32_t>(std::strlen(r.text))), r.size)
            << r.text;
    EXPECT_EQ(Base64::CalculateBase64DataSize(CZQString("TWE=")), 2u);
}

TEST(Base64, ForeignBytesAreSkippedButReported) {
    auto [ok, plain] = Decode("TW Fu");
    // False does not mean that there is no output: the space is passed over and the rest still
    // decodes.
    EXPECT_FALSE(ok);
    EXPECT_EQ(plain, "Man");
    // Output stops when the block is full; left-over bits are dropped.
    unsigned char two[2] = {};
    uint32_t written = 0;
    // The text holds three bytes but the block takes two; a full block is not an error.
    EXPECT_TRUE(Base64::DecodeBase64("TWFu", 4, two, 2, &written));
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(two), 2), "Ma");
    // Decoding in place.
    char text[] = "Zm9vYmFy";
    // Works in place because four digits shrink to three bytes, so writing does not overtake
    // reading.
    EXPECT_TRUE(Base64::DecodeBase64(text, 8, reinterpret_cast<unsigned char*>(text), 6, &written));
    EXPECT_EQ(std::string(text, written), "foobar");
}

TEST(Base64, DecodingIntoBuffers) {
    CZQBuffer buffer(3);
    EXPECT_TRUE(Base64::DecodeBase64(CZQString(""), buffer));
    EXPECT_EQ(buffer.GetLength(), 3u);  // left alone
    // Text that is present but yields no bytes fails, unlike the empty text above.
    EXPECT_FALSE(Base64::DecodeBase64(CZQString("="), buffer));
    EXPECT_TRUE(Base64::DecodeBase64(CZQString("Zm9vYg=="), buffer));
    ASSERT_EQ(buffer.GetLength(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetData()), 4), "foob");
    EXPECT_FALSE(Base64::DecodeBase64(CZQString("Zm*9v"), buffer));
    // The buffer is filled even though the call failed on the star, so callers must look at the
    // result and not at the content.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetData()), 3), "foo");

    unsigned char block[8] = {};
    EXPECT_TRUE(Base64::DecodeBase64(CZQString("Zm9v"), block, sizeof block));
    // Reading the block as a C string relies on the zeros it was initialised with, as "foo" fills
    // just three bytes.
    EXPECT_STREQ(reinterpret_cast<char*>(block), "foo");

    // A string decoded into itself keeps its text unless all of it decodes.
    CZQString self("Zm9vYmFy");
    EXPECT_TRUE(Base64::DecodeBase64(self, self));
    EXPECT_STREQ(self.GetSafeStringPtr(), "foobar");
    EXPECT_EQ(self.GetLength(), 6u);
    CZQString bad("Zm!9v");
    // Stricter than the buffer form: here one foreign byte means that nothing is stored.
    EXPECT_FALSE(Base64::DecodeBase64(bad, bad));
    EXPECT_STREQ(bad.GetSafeStringPtr(), "Zm!9v");
    // Decoded bytes that begin with zero bytes are kept as bytes.
    CZQString zeros("AAAA");
    EXPECT_TRUE(Base64::DecodeBase64(zeros, zeros));
    // Length and bytes are compared because a C string comparison would stop at the first zero and
    // see an empty text.
    ASSERT_EQ(zeros.GetLength(), 3u);
    EXPECT_EQ(std::string(zeros.GetSafeStringPtr(), 3), std::string(3, '\0'));
    CZQString mixed("AGFi");  // 00 61 62
    EXPECT_TRUE(Base64::DecodeBase64(mixed, mixed));
    ASSERT_EQ(mixed.GetLength(), 3u);
    EXPECT_EQ(std::string(mixed.GetSafeStringPtr(), 3), std::string("\0ab", 3));
}

// Punycode -------------------------------------------------------------------

std::string PunyEncode(const std::u32string& cps, const std::vector<unsigned char>* flags = nullptr,
                       unsigned capacity = 256, int* status = nullptr) {
    std::vector<char> out(capacity + 1, '#');
    // Goes in as the capacity and comes back as the length written.
    unsigned n = capacity;
    int s = punycode_encode(static_cast<unsigned>(cps.size()), reinterpret_cast<const unsigned int*>(cps.data()),
                            flags ? flags->data() : nullptr, &n, out.data());
    if (status) *status = s;
    // A failure also gives an empty string, so a test that must tell it from an empty result has
    // to read the status.
    return s == punycode_success ? std::string(out.data(), n) : std::string();
}

std::u32string PunyDecode(const std::string& text, unsigned capacity = 256, int* status = nullptr,
                          std::vector<unsigned char>* flags = nullptr) {
    std::vector<unsigned int> out(capacity + 1, 0);
    // Sized before the call, because the decoder writes a flag for each code point; cut to the
    // real count afterwards.
    if (flags) flags->assign(capacity + 1, 0);
    unsigned n = capacity;
    int s = punycode_decode(static_cast<unsigned>(text.size()), text.data(), &n, out.data(),
                            flags ? flags->data() : nullptr);
    if (status) *status = s;
    if (s != punycode_success) return {};
    if (flags) flags->resize(n);
    return std::u32string(out.begin(), out.begin() + n);
}

TEST(Punycode, SampleStringsOfTheStandard) {
    const struct {
        const char* name;
        std::u32string unicode;
        const char* puny;
    } rows[] = {
        {"A Arabic", U"\u0644\u064A\u0647\u0645\u0627\u0628\u062A\u0643\u0644\u0645\u0648\u0634\u0639\u0631\u0628\u064A\u061F",
         "egbpdaj6bu4bxfgehfvwxn"},
        {"B Chinese simplified", U"\u4ED6\u4EEC\u4E3A\u4EC0\u4E48\u4E0D\u8BF4\u4E2D\u6587", "ihqwcrb4cv8a8dqg056pqjye"},
        {"J Spanish", U"Porqu\u00E9nopuedensimplementehablarenEspa\u00F1ol",
         "PorqunopuedensimplementehablarenEspaol-fmd56a"},
        {"K Vietnamese", U"T\u1EA1isaoh\u1ECDkh\u00F4ngth\u1EC3ch\u1EC9n\u00F3iti\u1EBFngVi\u1EC7t",
         "TisaohkhngthchnitingVit-kjcr8268qyxafd2f1b9g"},
        {"L", U"3\u5E74B\u7D44\u91D1\u516B\u5148\u751F", "3B-ww4c5e180e575a65lsy2b"},
        {"M", U"\u5B89\u5BA4\u5948\u7F8E\u6075-with-SUPER-MONKEYS", "-with-SUPER-MONKEYS-pc58ag80a8qai00g7n9n"},
        {"R", U"\u305D\u306E\u30B9\u30D4\u30FC\u30C9\u3067", "d9juau41awczczp"},
        {"S", U"-> $1.00 <-", "-> $1.00 <--"},
        {"munich", U"m\u00FCnchen", "mnchen-3ya"},
        {"empty", U"", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(PunyEncode(r.unicode), r.puny);
        // Preset to -1 so that the check below shows the decoder set it. The empty row needs this,
        // as its result looks like a failure.
        int status = -1;
        EXPECT_EQ(PunyDecode(r.puny, 256, &status), r.unicode);
        EXPECT_EQ(status, punycode_success);
    }
}

TEST(Punycode, MixedCaseAnnotation) {
    // The Russian sample of the standard carries one upper-case annotation.
    const char* annotated = "b1abfaaepdrnnbgefbaDotcwatmq2g4l";
    std::vector<unsigned char> flags;
    std::u32string cps = PunyDecode(annotated, 256, nullptr, &flags);
    EXPECT_EQ(cps, U"\u043F\u043E\u0447\u0435\u043C\u0443\u0436\u0435\u043E\u043D\u0438\u043D\u0435\u0433\u043E"
                   U"\u0432\u043E\u0440\u044F\u0442\u043F\u043E\u0440\u0443\u0441\u0441\u043A\u0438");
    int flagged = 0;
    for (unsigned char f : flags) flagged += f != 0;
    // The flag comes from the single capital D in the sample.
    EXPECT_EQ(flagged, 1);
    EXPECT_EQ(PunyEncode(cps, &flags), annotated);
    // Without flags the same code points give lower-case digits, so the capital is carried by the
    // flags alone.
    EXPECT_EQ(PunyEncode(cps), "b1abfaaepdrnnbgefbadotcwatmq2g4l");

    // Basic code points follow their flags; a flagged delta ends in an upper-case digit.
    std::vector<unsigned char> upper = {1, 0, 0, 1};
    std::string encoded = PunyEncode(U"aBc\u00FC", &upper);
    // The flags overrule the case of the input: "a" is flagged and becomes "A", "B" is not and
    // becomes "b".
    EXPECT_EQ(encoded.substr(0, 4), "Abc-");
    EXPECT_TRUE(encoded.back() >= 'A' && encoded.back() <= 'Z') << encoded;
    std::vector<unsigned char> back;
    EXPECT_EQ(PunyDecode(encoded, 256, nullptr, &back), U"Abc\u00FC");
    // Decoding reads the flags back from the case of the letters, so they survive the round trip.
    EXPECT_EQ(back, upper);
}

TEST(Punycode, FailuresReportTheirStatus) {
    int status = 0;
    // Output capacities too small.
    PunyDecode("mnchen-3ya", 6, &status);
    EXPECT_EQ(status, punycode_big_output);
    PunyDecode("mnchen-3ya", 5, &status);
    EXPECT_EQ(status, punycode_big_output);
    // Exactly seven is enough; no spare place is needed.
    EXPECT_EQ(PunyDecode("mnchen-3ya", 7, &status), U"m\u00FCnchen");
    PunyEncode(U"m\u00FCnchen", nullptr, 9, &status);
    // The encoded text is ten characters long, so nine fail and ten pass.
    EXPECT_EQ(status, punycode_big_output);
    EXPECT_EQ(PunyEncode(U"m\u00FCnchen", nullptr, 10, &status), "mnchen-3ya");
    PunyEncode(U"ab", nullptr, 2, &status);  // room for two per basic code point
    EXPECT_EQ(status, punycode_big_output);

    // Bad input: non-basic before the delimiter, a non-digit, an unfinished delta.
    PunyDecode("m\xC3\xBCn-3ya", 64, &status);
    EXPECT_EQ(status, punycode_bad_input);
    PunyDecode("mnchen-3y!", 64, &status);
    EXPECT_EQ(status, punycode_bad_input);
    PunyDecode("mnchen-3y", 64, &status);
    // The digit y announces another digit, and the text ends before it comes.
    EXPECT_EQ(status, punycode_bad_input);

    // Arithmetic overflow.
    PunyDecode("99999999999", 64, &status);
    EXPECT_EQ(status, punycode_overflow);
    // The step between the two code points is multiplied by the number of positions, here 2, and
    // about 4.29 billion doubled does not fit 32 bits.
    PunyEncode(std::u32string(1, U'\U0010FFFF') + std::u32string(1, static_cast<char32_t>(0xFFFFFFFFu)), nullptr,
               256, &status);
    EXPECT_EQ(status, punycode_overflow);

    // The output length is left alone on failure.
    unsigned n = 3;
    unsigned cps[3];
    // Three places cannot take the six ASCII letters, so the call fails and n must still hold the
    // capacity.
    EXPECT_EQ(punycode_decode(10, "mnchen-3ya", &n, cps, nullptr), punycode_big_output);
    EXPECT_EQ(n, 3u);
}

// Host names -----------------------------------------------------------------

TEST(HostNames, ToAndFromTheAsciiForm) {
    // Labels are converted one at a time: pure ASCII ones stay, others get the xn-- prefix, and
    // empty labels keep their dots. Each row is run in both directions. The "b\xC3\xBC" literal is
    // split because the c after it would be read as a hex digit.
    const struct {
        const char* unicode;
        const char* ascii;
    } rows[] = {
        {"alpha.m\xC3\xBCnchen.beta", "alpha.xn--mnchen-3ya.beta"},
        {"alpha.beta", "alpha.beta"},
        {"m\xC3\xBCnchen.", "xn--mnchen-3ya."},
        {"b\xC3\xBC" "cher..example", "xn--bcher-kva..example"},
        {".\xC3\xBC", ".xn--tda"},
        {"", ""},
    };
    for (const auto& r : rows) {
        CZQString ascii, unicode;
        InternationalizedDomainName(CZQString(r.unicode), ascii);
        EXPECT_STREQ(ascii.GetSafeStringPtr(), r.ascii) << r.unicode;
        LocalizeInternationalizedDomainName(CZQString(r.ascii), unicode);
        EXPECT_STREQ(unicode.GetSafeStringPtr(), r.unicode) << r.ascii;
    }
}

TEST(HostNames, ThePrefixAloneDecodesToAnEmptyLabel) {
    // Behind the prefix there is no Punycode, which decodes to an empty label while the dots stay.
    // The upper-case prefix is not recognised, so that row comes back unchanged.
    const struct {
        const char* ascii;
        const char* unicode;
    } rows[] = {
        {"a.xn--.b", "a..b"}, {"xn--", ""}, {"xn--.xn--mnchen-3ya", ".m\xC3\xBCnchen"}, {"a.xn--", "a."},
        {"a.XN--.b", "a.XN--.b"},
    };
    for (const auto& r : rows) {
        CZQString unicode;
        LocalizeInternationalizedDomainName(CZQString(r.ascii), unicode);
        EXPECT_STREQ(unicode.GetSafeStringPtr(), r.unicode) << r.ascii;
    }
}

TEST(HostNames, LabelsThatCannotBeConvertedStayAsTheyAre) {
    const char* kept[] = {
        "XN--mnchen-3ya.de",      // upper-case prefix
        "xn--mnchen-3y!.de",      // not Punycode
        "xn---.de",               // a delimiter and no digits
        "xn--99999999999.de",     // overflow
        "xn--mnchen-3y\xC3\xA9.de",  // not ASCII
    };
    for (const char* host : kept) {
        CZQString out;
        // One label that cannot be decoded must not make the whole host name empty or cut it
        // short.
        LocalizeInternationalizedDomainName(CZQString(host), out);
        EXPECT_STREQ(out.GetSafeStringPtr(), host);
    }
    // A label whose encoding passes the 500-byte scratch is kept.
    std::string longLabel;
    // Each of the 600 characters takes at least one digit, so the encoding must exceed 500 bytes.
    // The short label "a" before it has to survive too.
    for (int i = 0; i < 600; ++i) longLabel += "\xC3\xBC";
    CZQString out;
    InternationalizedDomainName(CZQString(("a." + longLabel).c_str()), out);
    EXPECT_EQ(std::string(out.GetSafeStringPtr()), "a." + longLabel);
    // The same object as source and target.
    CZQString same("alpha.m\xC3\xBCnchen");
    // Source and target are one object, so the source must not be cleared before it has been read
    // in full.
    InternationalizedDomainName(same, same);
    EXPECT_STREQ(same.GetSafeStringPtr(), "alpha.xn--mnchen-3ya");
    LocalizeInternationalizedDomainName(same, same);
    EXPECT_STREQ(same.GetSafeStringPtr(), "alpha.m\xC3\xBCnchen");
}

}  // namespace
