// Storage, construction, encodings and the UTF-8 helpers of CZQString.
#include "foundation/text/CZQString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes the byte count from the string itself, so texts with NULs inside are compared whole and
// not just up to the first one.
std::string Bytes(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Exposes the protected state for checks of the buffer discipline.
class Probe : public CZQString {
public:
    using CZQString::CZQString;
    using CZQString::operator=;
    // Raw state bits, which the tests compare with kCacheMask to see whether a converted form is
    // still recorded.
    uint16_t Flags() const { return m_flags; }
    bool HasCache() const { return m_cache != nullptr; }
    // Reads the byte just after the text, so the buffer must be at least one byte longer than the
    // text. A string without a buffer counts as terminated.
    bool Terminated() const { return !m_data || m_data[m_byteLength] == 0; }
};

// One detection row. The input is handed over through c_str(), so a NUL inside it would cut it
// short.
struct DetectCase {
    const char* name;
    std::string input;
    std::string expected;
};

// The rule has three steps: legal UTF-8 is kept; otherwise one byte flagged as probable
// Windows-1252 makes the whole text Windows-1252; otherwise it is Latin-1. In C3 A9 93 the first
// two bytes form a legal pair, but 93 is illegal and flagged, so all three are converted one by
// one.
TEST(CZQStringEncoding, CStringDetectionRule) {
    const std::vector<DetectCase> cases = {
        {"ascii kept", "abc", "abc"},
        {"legal utf8 kept", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"lone E9 is latin1", "caf\xE9", "caf\xC3\xA9"},
        {"0x93 triggers win1252", "say \x93hi\x94", "say \xE2\x80\x9Chi\xE2\x80\x9D"},
        {"win1252 converts whole text", "\xC3\xA9\x93", "\xC3\x83\xC2\xA9\xE2\x80\x9C"},
        {"0x81 alone is latin1", "a\x81", "a\xC2\x81"},
        {"0x80 is euro", "\x80", "\xE2\x82\xAC"},
        {"overlong C0 80", "\xC0\x80", "\xC3\x80\xE2\x82\xAC"},
        {"overlong E0 80 80", "\xE0\x80\x80", "\xC3\xA0\xE2\x82\xAC\xE2\x82\xAC"},
        {"encoded surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"above 10FFFF", "\xF4\x90\xBF\xBF", "\xC3\xB4\xC2\x90\xC2\xBF\xC2\xBF"},
        {"lead F5", "\xF5", "\xC3\xB5"},
        {"lead FF", "x\xFF", "x\xC3\xBF"},
        {"truncated last sequence", "ok\xC3", "ok\xC3\x83"},
        {"truncated 3-byte with 0x82 flag", "\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},
        {"4-byte legal kept", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        // Constructor, assignment and Append must all follow the same rule, so each row passes
        // through the three of them.
        CZQString s(c.input.c_str());
        EXPECT_EQ(Bytes(s), c.expected) << c.name;
        CZQString t;
        t = c.input.c_str();
        EXPECT_EQ(Bytes(t), c.expected) << c.name;
        CZQString u("x");
        // Only the added bytes are judged and converted; the "x" already in the string stays in
        // front.
        u.Append(c.input.c_str());
        EXPECT_EQ(Bytes(u), "x" + c.expected) << c.name;
    }
}

TEST(CZQStringEncoding, Windows1252AllHighBytes) {
    // Every byte 0x80-0xFF maps to its published character; undefined bytes to "?".
    const unsigned undefinedBytes[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    // A sample of the defined bytes. A0 and FF have the same characters in Latin-1, whereas the
    // bytes from 80 to 9F are where the two sets differ.
    const std::pair<unsigned, const char*> known[] = {
        {0x80, "\xE2\x82\xAC"}, {0x82, "\xE2\x80\x9A"}, {0x83, "\xC6\x92"}, {0x8A, "\xC5\xA0"},
        {0x8C, "\xC5\x92"},     {0x8E, "\xC5\xBD"},     {0x91, "\xE2\x80\x98"}, {0x96, "\xE2\x80\x93"},
        {0x99, "\xE2\x84\xA2"}, {0x9F, "\xC5\xB8"},     {0xA0, "\xC2\xA0"},     {0xFF, "\xC3\xBF"},
    };
    for (unsigned b : undefinedBytes) {
        // A one-byte C string; the second element is its terminator.
        char in[2] = {static_cast<char>(b), 0};
        CZQString s;
        s.SetFromWindows1252(in);
        EXPECT_EQ(Bytes(s), "?") << std::hex << b;
        // An undefined byte must not be flagged, or it would steer detection towards a set in
        // which it has no character.
        EXPECT_FALSE(CZQString::gbProbableWin1252Char[b]);
    }
    for (auto& k : known) {
        char in[2] = {static_cast<char>(k.first), 0};
        CZQString s;
        s.SetFromWindows1252(in);
        EXPECT_EQ(Bytes(s), k.second) << std::hex << k.first;
    }
    // Of the 32 codes from 80 to 9F five are undefined, which leaves 27 flagged bytes and none
    // outside that range.
    int flagged = 0;
    for (int b = 0; b < 256; ++b) flagged += CZQString::gbProbableWin1252Char[b] ? 1 : 0;
    EXPECT_EQ(flagged, 27);
}

TEST(CZQStringEncoding, Latin1AllHighBytesRoundTrip) {
    std::string all;
    // Starts at 1 because the text is passed as a C string, which a zero byte would end.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    CZQString s;
    s.SetFromLatin1(all.c_str());
    EXPECT_TRUE(CZQString::IsLegalUTF8String(reinterpret_cast<const unsigned char*>(s.GetSafeStringPtr())));
    // Characters are counted, not bytes: the 127 ASCII bytes stay single and the 128 high ones
    // become two bytes each, 383 in all.
    EXPECT_EQ(s.GetCharLength(), 255u);
    EXPECT_EQ(std::string(s.GetLatin1Ptr()), all);
}

TEST(CZQStringEncoding, Latin1Form) {
    // The literal is split before "e" because a hexadecimal escape takes in every hex digit that
    // follows it.
    CZQString g("Gr\xC3\xBC\xC3\x9F" "e");
    EXPECT_EQ(std::string(g.GetLatin1Ptr()), "Gr\xFC\xDF" "e");
    // The euro sign has no Latin-1 character. Each of its three bytes becomes "?", so the result
    // is longer than one mark per character.
    CZQString euro("a\xE2\x82\xAC" "b");
    EXPECT_EQ(std::string(euro.GetLatin1Ptr()), "a???b");
    CZQString ascii("plain");
    // Pure ASCII is the same in both encodings, so the string's own pointer comes back and no
    // cached form is built. Such a pointer is tied to the text buffer itself.
    EXPECT_EQ(ascii.GetLatin1Ptr(), ascii.GetSafeStringPtr());
    Probe p("plain");
    p.GetLatin1Ptr();
    EXPECT_FALSE(p.HasCache());
}

// A lead byte 0xC2 or 0xC3 makes one Latin-1 character only with the
// continuation byte after it; before any other byte, or at the end, it is
// a "?" and the byte after it stays what it is, in a text that holds a
// proper pair as in one that does not. Only pure ASCII is handed back as it
// is, with no form of its own made.
TEST(CZQStringEncoding, Latin1FormJoinsALeadOnlyWithAContinuation) {
    const struct Row {
        const char* utf8;
        const char* latin1;
    } rows[] = {
        // a lead before a plain letter, at the end, before another lead
        {"\xC3" "A\xC3\xA9", "?A\xE9"},
        {"\xC3\xA9" "ab\xC3", "\xE9" "ab?"},
        {"\xC2\xC3\xA9", "?\xE9"},
        // proper pairs, the continuation bytes' limits, one past each
        {"\xC3\xA9" "t\xC3\xA9", "\xE9t\xE9"},
        {"\xC2\x80\xC3\xBF", "\x80\xFF"},
        {"\xC3\xA9\xC3\xC0" "x", "\xE9??x"},
        {"\xC3\xA9\xC3\x7F", "\xE9?\x7F"},
        // no proper pair: as many characters as bytes, but not ASCII
        {"ab\xC3", "ab?"},
        {"\xC3" "A", "?A"},
        {"\xC2\xC3", "??"},
        {"\xE9t\xFF", "?t?"},
        // pure ASCII, the highest byte of it
        {"ab\x7F", "ab\x7F"},
    };
    for (const Row& row : rows) {
        CZQString s;
        // This setter stores the bytes unchecked. The constructor would detect the illegal ones
        // and convert them, and the broken sequences would never reach the conversion under test.
        s.SetFromUTF8(reinterpret_cast<const unsigned char*>(row.utf8));
        const char* latin1 = s.GetLatin1Ptr();
        EXPECT_EQ(std::string(row.latin1), std::string(latin1)) << row.utf8;
        // Every row with a byte above 7F has a different Latin-1 form, so equal texts mark exactly
        // the ASCII rows. For those the pointers must match as well, and for the others they must
        // not.
        const bool ascii = std::string(row.utf8) == row.latin1;
        EXPECT_EQ(ascii, latin1 == s.GetSafeStringPtr()) << row.utf8 << ": handed back as it is";
    }
}

TEST(CZQStringEncoding, UTF16RoundTripAndErrors) {
    CZQString s("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    const unsigned short* u = s.GetUCS2Ptr();
    // The last character lies above FFFF and takes two units: 1F600 less 10000 is F600, whose
    // upper ten bits give D83D and lower ten DE00. A zero unit ends the array.
    const unsigned short expect[] = {0x61, 0xE9, 0x20AC, 0xD83D, 0xDE00, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(u[i], expect[i]) << i;
    CZQString back;
    back.SetFromUCS2(u);
    EXPECT_EQ(Bytes(back), Bytes(s));

    // A surrogate without its partner ends the conversion. What came before is kept and the "B"
    // after it is lost.
    const unsigned short lone[] = {0x41, 0xD800, 0x42, 0};
    back.SetFromUCS2(lone);
    EXPECT_EQ(Bytes(back), "A");
    const unsigned short lowFirst[] = {0x41, 0xDC00, 0x42, 0};
    back.SetFromUCS2(lowFirst, 3, false);
    EXPECT_EQ(Bytes(back), "A");
    // This array has no zero at the end, so the count is what stops the reading. The high
    // surrogate must not make the reader look past it for a partner.
    const unsigned short highAtEnd[] = {0x41, 0xD83D};
    back.SetFromUCS2(highAtEnd, 2, false);
    EXPECT_EQ(Bytes(back), "A");
    // The last argument swaps the two bytes of each unit: 4100 is read as 0041 and E900 as 00E9.
    const unsigned short swapped[] = {0x4100, 0xE900};
    back.SetFromUCS2(swapped, 2, true);
    EXPECT_EQ(Bytes(back), "A\xC3\xA9");

    // The conversion out stops at the first illegal sequence.
    CZQString bad;
    bad.SetFromUTF8(reinterpret_cast<const unsigned char*>("ab\xFF" "cd"));
    const unsigned short* ub = bad.GetUCS2Ptr();
    EXPECT_EQ(ub[0], 'a');
    EXPECT_EQ(ub[1], 'b');
    EXPECT_EQ(ub[2], 0);
    // A sequence cut off by the end of the text is illegal too, so only the "x" before it comes
    // out.
    CZQString truncated;
    truncated.SetFromUTF8(reinterpret_cast<const unsigned char*>("x\xE2\x82"));
    EXPECT_EQ(truncated.GetUCS2Ptr()[1], 0);
}

TEST(CZQStringEncoding, UTF32RoundTripAndErrors) {
    // A value above 10FFFF is replaced by U+FFFD and reading goes on, unlike the surrogate below,
    // which ends the conversion.
    const unsigned int cps[] = {0x41, 0x110000, 0x42, 0};
    CZQString s;
    s.SetFromUTF32(cps);
    EXPECT_EQ(Bytes(s), "A\xEF\xBF\xBD" "B");
    const unsigned int sur[] = {0x41, 0xD800, 0x42};
    s.SetFromUTF32(sur, 3);
    EXPECT_EQ(Bytes(s), "A");
    CZQString t("\xF0\x9F\x98\x80z");
    // Here one unit holds a whole character: four UTF-8 bytes give the single value 1F600,
    // followed by "z" and a closing zero.
    const unsigned int* u = t.GetUTF32Ptr();
    EXPECT_EQ(u[0], 0x1F600u);
    EXPECT_EQ(u[1], static_cast<unsigned>('z'));
    EXPECT_EQ(u[2], 0u);
    CZQString back;
    back.SetFromUTF32(u);
    EXPECT_EQ(Bytes(back), Bytes(t));
}

TEST(CZQStringEncoding, Local8BitInUTF8Locale) {
    const char* prev = std::setlocale(LC_CTYPE, nullptr);
    // The name is copied because a later setlocale call may overwrite the text that the pointer
    // refers to.
    std::string saved = prev ? prev : "C";
    // A failed setlocale changes nothing, so skipping here leaves the locale as it was.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
    CZQString s("\xC3\xA9t\xC3\xA9");
    EXPECT_STREQ(s.GetLocal8BitPtr(), "\xC3\xA9t\xC3\xA9");
    CZQString back;
    // FF cannot begin a character in this locale. It becomes "@", and reading goes on with the
    // next byte.
    back.SetFromLocal8Bit("a\xFF" "b");
    EXPECT_EQ(Bytes(back), "a@b");
    back.SetFromLocal8Bit("\xE2\x82\xAC");
    EXPECT_EQ(Bytes(back), "\xE2\x82\xAC");
    // Put back for the other tests, since the locale applies to the whole process.
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(CZQStringEncoding, TypedConstructorsAndFactories) {
    // A count of 0xFFFFFFFF means up to the terminator.
    EXPECT_EQ(Bytes(CZQString(CZQString::ctLatin1, "\xE9t\xE9", 0xFFFFFFFF)), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(Bytes(CZQString(CZQString::ctWindows1252, "\x93", 1)), "\xE2\x80\x9C");
    // The count leaves the FF out here. The next line includes it and shows that this type stores
    // bytes without checking them.
    EXPECT_EQ(Bytes(CZQString(CZQString::ctUTF8, "ab\xFF", 2)), "ab");
    EXPECT_EQ(Bytes(CZQString(CZQString::ctUTF8, "ab\xFF", 3)), "ab\xFF");  // unchecked
    // The type ctNone, an unknown type value and a null pointer all give an empty string rather
    // than an error.
    EXPECT_EQ(Bytes(CZQString(CZQString::ctNone, "abc", 3)), "");
    EXPECT_EQ(Bytes(CZQString(static_cast<CZQString::ConstructorType>(9), "abc", 3)), "");
    EXPECT_EQ(Bytes(CZQString(CZQString::ctLatin1, nullptr, 3)), "");
    EXPECT_EQ(Bytes(CZQString::fromLatin1("\xFC")), "\xC3\xBC");
    // The length counts bytes, not characters.
    EXPECT_EQ(Bytes(CZQString::fromUTF8("hello", 4)), "hell");
    // The counted constructor keeps NUL bytes of legal UTF-8.
    CZQString counted("a\0b", 3);
    EXPECT_EQ(counted.GetLength(), 3u);
    CZQString counted2("a\0\xE9", 3);
    EXPECT_EQ(Bytes(counted2), "a");
}

TEST(CZQStringEncoding, LegalityHelpers) {
    auto u = [](const char* s) { return reinterpret_cast<const unsigned char*>(s); };
    // A null pointer is not legal even with a count of 0, whereas an empty text is.
    EXPECT_FALSE(CZQString::IsLegalUTF8String(nullptr, 0));
    EXPECT_TRUE(CZQString::IsLegalUTF8String(u(""), 0));
    EXPECT_TRUE(CZQString::IsLegalUTF8String(u("a\0b"), 3));
    EXPECT_TRUE(CZQString::IsLegalUTF8Sequence(u("\xC3\xA9"), 2));
    // The length must match what the lead byte asks for: C3 needs two bytes.
    EXPECT_FALSE(CZQString::IsLegalUTF8Sequence(u("\xC3\xA9"), 1));
    // Five-byte forms are refused. The highest legal sequence is F4 8F BF BF, which is U+10FFFF;
    // one step higher is illegal.
    EXPECT_FALSE(CZQString::IsLegalUTF8Sequence(u("\xF8\x88\x80\x80\x80"), 5));
    EXPECT_TRUE(CZQString::IsLegalUTF8Sequence(u("\xF4\x8F\xBF\xBF"), 4));
    EXPECT_FALSE(CZQString::IsLegalUTF8Sequence(u("\xF4\x90\x80\x80"), 4));
    // After the leads with a tighter upper bound the second byte must still be a continuation.
    EXPECT_FALSE(CZQString::IsLegalUTF8String(u("a:\xED\x0A\xBB"), 5));
    EXPECT_FALSE(CZQString::IsLegalUTF8Sequence(u("\xF4\x0A\x80\x80"), 4));

    unsigned short out = 0;
    // The result is the number of bytes used, so a caller can step through a text with it. The
    // bound may be larger than the sequence.
    EXPECT_EQ(CZQString::UTF8CharToUCS2Char(u("\xC3\xA9"), 3, &out), 2);
    EXPECT_EQ(out, 0xE9);
    EXPECT_EQ(CZQString::UTF8CharToUCS2Char(u("\xC3\xA9"), 1, &out), -1);  // sequence cut by the bound
    EXPECT_EQ(out, 0xFFFD);
    // A character above FFFF does not fit one unit. The output is U+FFFD, but the result is still
    // 4, so a caller can move past it; only broken input gives -1.
    EXPECT_EQ(CZQString::UTF8CharToUCS2Char(u("\xF0\x9F\x98\x80"), 5, &out), 4);
    EXPECT_EQ(out, 0xFFFD);
    EXPECT_EQ(CZQString::UTF8CharToUCS2Char(u("\x80"), 2, &out), -1);
    EXPECT_EQ(CZQString::UTF8CharToUCS2Char(nullptr, 2, &out), -1);

    // Index 2 is the end of the text, where no character starts, so the result is 0xFFFFFFFF.
    EXPECT_EQ(CZQString::CalculateCharIndexForByteIndex(u("ab"), 2), 0xFFFFFFFFu);
    // The characters start at bytes 0, 1, 3 and 4, so byte 3 belongs to character 2. Byte 2 lies
    // inside the second character and has no index.
    EXPECT_EQ(CZQString::CalculateCharIndexForByteIndex(u("a\xC3\xA9 b"), 3), 2u);
    EXPECT_EQ(CZQString::CalculateCharIndexForByteIndex(u("a\xC3\xA9 b"), 2), 0xFFFFFFFFu);
    EXPECT_EQ(CZQString::CalculateCharIndexForByteIndex(u("ab"), 0), 0u);
    EXPECT_EQ(CZQString::CalculateByteIndexForCharIndex(u("a\xC3\xA9 b"), 2), 3u);
    // An index past the last character gives the byte length, unlike the opposite direction, which
    // reports a failure.
    EXPECT_EQ(CZQString::CalculateByteIndexForCharIndex(u("ab"), 9), 2u);
    unsigned bytes = 0, chars = 0;
    CZQString::CalculateByteAndCharLengths(u("h\xC3\xA9llo"), bytes, chars);
    EXPECT_EQ(bytes, 6u);
    EXPECT_EQ(chars, 5u);
    EXPECT_EQ(CZQString::strnlenCompat("abc", 2), 2ul);
    EXPECT_EQ(CZQString::strnlenCompat("abc", 10), 3ul);
}

// A counted judgement reads every byte given, past a NUL too; the C string
// form and a count of 0xFFFFFFFF stop at the first NUL.
TEST(CZQStringEncoding, ProbableWindows1252JudgesTheWholeCount) {
    // The bytes are held in a std::string built with an explicit length, because a plain literal
    // would end at its first NUL.
    struct Row {
        const char* name;
        std::string bytes;
        unsigned int count;
        bool probable;
    };
    const std::vector<Row> rows = {
        {"flagged byte after a NUL first", std::string("\0\x93", 2), 2, true},
        {"flagged byte after a NUL inside", std::string("a\0\x93", 3), 3, true},
        {"flagged byte before a NUL last", std::string("\x93\0", 2), 2, true},
        {"NUL bytes only", std::string("\0\0", 2), 2, false},
        {"unflagged bytes around a NUL", std::string("\xE9\0\xA0", 3), 3, false},
        {"flagged byte just past the count", std::string("a\0\x93", 3), 2, false},
        {"empty", std::string(), 0, false},
        {"count 0", "\x93", 0, false},
        {"up to the first NUL", std::string("a\0\x93", 3), 0xFFFFFFFFu, false},
        {"up to the first NUL, flagged before it", std::string("\x93\0", 2), 0xFFFFFFFFu, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // c_str() supplies the terminator that the rows with a count of 0xFFFFFFFF depend on.
        EXPECT_EQ(CZQString::IsProbableWindows1252String(row.bytes.c_str(), row.count), row.probable);
    }
    EXPECT_FALSE(CZQString::IsProbableWindows1252String(std::string("a\0\x93", 3).c_str()));
    EXPECT_TRUE(CZQString::IsProbableWindows1252String("say \x93hi\x94"));
    EXPECT_FALSE(CZQString::IsProbableWindows1252String(nullptr));
    EXPECT_FALSE(CZQString::IsProbableWindows1252String(nullptr, 3));
}

TEST(CZQStringEncoding, ForceValidUTF8KeepsOtherBytes) {
    CZQString s;
    // Stored unchecked on purpose, so that the string really holds two illegal bytes.
    s.SetFromUTF8(reinterpret_cast<const unsigned char*>("a\xFF" "b\xC3"));
    // True means that something was replaced. Each illegal byte becomes the three bytes of U+FFFD,
    // so the text grows from 4 bytes to 8.
    EXPECT_TRUE(s.ForceValidUTF8String());
    EXPECT_EQ(Bytes(s), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    CZQString ok("caf\xC3\xA9");
    EXPECT_FALSE(ok.ForceValidUTF8String());
    EXPECT_EQ(Bytes(ok), "caf\xC3\xA9");
}

TEST(CZQStringStorage, CopyMoveAndAssign) {
    CZQString empty;
    // A new string has no buffer at all. GetData is then null, while GetSafeStringPtr still gives
    // a readable empty text.
    EXPECT_EQ(empty.GetData(), nullptr);
    EXPECT_STREQ(empty.GetSafeStringPtr(), "");
    CZQString a("hello");
    CZQString b(a);
    EXPECT_EQ(Bytes(b), "hello");
    // An ordinary copy owns its own buffer, sized to the text: five bytes and a terminator.
    EXPECT_NE(b.GetData(), a.GetData());
    EXPECT_EQ(b.GetAllocatedLength(), 6u);
    CZQString c(std::move(b));
    EXPECT_EQ(Bytes(c), "hello");
    // Moving takes the buffer away, and the source is left as a string without one.
    EXPECT_EQ(b.GetData(), nullptr);
    EXPECT_EQ(b.GetLength(), 0u);
    // Assigning a string to itself must not release the text before it is read.
    c = c;
    EXPECT_EQ(Bytes(c), "hello");
    // Assigning a string without a buffer empties the target but keeps the target's own buffer.
    c = empty;
    EXPECT_EQ(c.GetLength(), 0u);
    EXPECT_NE(c.GetData(), nullptr);
    CZQString ch('x');
    EXPECT_EQ(Bytes(ch), "x");
    // A NUL character gives an empty text, not a text of one zero byte. The same holds for
    // assignment.
    CZQString nul('\0');
    EXPECT_EQ(nul.GetLength(), 0u);
    ch = '\0';
    EXPECT_EQ(ch.GetLength(), 0u);
    CZQString fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.GetLength(), 0u);
}

TEST(CZQStringStorage, CacheDroppedOnEveryChange) {
    // Each change followed by a conversion yields the new text, never the cached one.
    struct Change {
        const char* name;
        void (*apply)(CZQString&);
        const char* expected;
    };
    // The entries cover replacing, growing, shortening and in-place edits. A new method that
    // changes the text belongs here as well, since a forgotten cache would hand out the old text.
    const Change changes[] = {
        {"assign char", [](CZQString& s) { s = 'Z'; }, "Z"},
        {"append", [](CZQString& s) { s += "!"; }, "abc!"},
        {"append number", [](CZQString& s) { s += 7; }, "abc7"},
        {"insert", [](CZQString& s) { s.Insert("X", 1); }, "aXbc"},
        {"upper", [](CZQString& s) { s.MakeUpper(); }, "ABC"},
        {"truncate", [](CZQString& s) { s.TruncateAfterByte(1); }, "a"},
        {"replace char", [](CZQString& s) { s.ReplaceChar('b', 'q'); }, "aqc"},
        {"replace seq", [](CZQString& s) { s.ReplaceCharSequence("bc", "BCD"); }, "aBCD"},
        {"format", [](CZQString& s) { s.Format(0, "%d", 12); }, "12"},
        {"trim", [](CZQString& s) { s.TrimLeftAscii("a"); }, "bc"},
        {"escape", [](CZQString& s) { s.EscForCSV(true); }, "\"abc\""},
        {"clear", [](CZQString& s) { s.ClearBuffer(); }, ""},
        {"copy from", [](CZQString& s) { CZQString o("q"); s.CopyFrom(&o); }, "q"},
        {"scan", [](CZQString& s) { s.ScanFrom(" tok x", false, CZQString::ctUTF8); }, "tok"},
    };
    for (const auto& c : changes) {
        Probe s("abc");
        // The cache must exist before the change; otherwise the check after it would pass without
        // proving anything.
        s.GetUCS2Ptr();
        EXPECT_TRUE(s.HasCache());
        c.apply(s);
        EXPECT_FALSE(s.HasCache()) << c.name;
        // The pointer and the flag bits must be cleared together.
        EXPECT_EQ(s.Flags() & CZQString::kCacheMask, 0) << c.name;
        CZQString expected(c.expected);
        // Converts again after the change: the new form must match the new text, and the buffer
        // must still end with a zero byte.
        const unsigned short* u = s.GetUCS2Ptr();
        CZQString back;
        back.SetFromUCS2(u);
        EXPECT_EQ(Bytes(back), c.expected) << c.name;
        EXPECT_TRUE(s.Terminated()) << c.name;
    }
}

TEST(CZQStringStorage, ConversionKindsShareOneCache) {
    CZQString s("\xC3\xA9");
    const unsigned short* u = s.GetUCS2Ptr();
    EXPECT_EQ(u[0], 0xE9);
    // Asking twice without a change gives the same pointer, so nothing is rebuilt.
    EXPECT_EQ(s.GetUCS2Ptr(), u);  // cached
    // Another kind takes the place of the cached form, so the pointer u must not be read from here
    // on.
    const unsigned int* w = s.GetUTF32Ptr();
    EXPECT_EQ(w[0], 0xE9u);
    EXPECT_STREQ(s.GetLatin1Ptr(), "\xE9");
}

TEST(CZQStringStorage, BorrowedBufferIsCopiedOnChange) {
    CZQString lender("shared text");
    // Marks the buffer as one that copies may use. A copy then points at the same bytes instead of
    // taking its own, so the lender has to outlive its borrowers.
    lender.SetShareable(true);
    CZQString borrower(lender);
    EXPECT_TRUE(borrower.IsBorrowed());
    EXPECT_EQ(borrower.GetData(), lender.GetData());
    // The first change gives the borrower a buffer of its own, so the addition does not show up in
    // the lender.
    borrower += "!";
    EXPECT_FALSE(borrower.IsBorrowed());
    EXPECT_EQ(Bytes(borrower), "shared text!");
    EXPECT_EQ(Bytes(lender), "shared text");

    CZQString b2;
    b2 = lender;
    EXPECT_TRUE(b2.IsBorrowed());
    // An in-place edit keeps the length and would be the easiest way to write into the lender's
    // bytes, so it too must copy first.
    b2.MakeUpper();
    EXPECT_EQ(Bytes(b2), "SHARED TEXT");
    EXPECT_EQ(Bytes(lender), "shared text");

    CZQString b3(lender);
    b3 = "new";  // replacing the whole text releases the borrowed buffer
    EXPECT_FALSE(b3.IsBorrowed());
    EXPECT_EQ(Bytes(lender), "shared text");

    CZQString b4(lender);
    // With false the old text is dropped while growing, so the length becomes 0.
    b4.GrowTo(100, false);
    EXPECT_EQ(b4.GetLength(), 0u);
    EXPECT_EQ(Bytes(lender), "shared text");

    CZQString b5(lender);
    // The result is a new object that the caller has to delete.
    CZQString* sub = b5.SubStr(0, 6);
    EXPECT_EQ(Bytes(*sub), "shared");
    delete sub;
    // Source and target are the same borrowing string. Starting at 7 with a count of 0 takes the
    // rest of the text: "shared " is seven characters, which leaves "text".
    b5.GetSubStrInto(b5, 7, 0, true);
    EXPECT_EQ(Bytes(b5), "text");
    EXPECT_EQ(Bytes(lender), "shared text");
    // Freeing is done by a former borrower; the lender's buffer must survive it.
    b5.FreeBuffer();
    EXPECT_EQ(Bytes(lender), "shared text");
}

// Bytes borrowed from another owner are read where they lie; every change,
// and every copy taken, works on a copy of its own, so the owner's bytes
// stay as they were.
TEST(CZQStringStorage, BorrowedBytesStayTheOwnersThroughCopiesAndChanges) {
    char owner[] = "name\0rest";
    // Keeps all ten bytes, both zeros included, so that even a single terminator written by
    // mistake is noticed at the end.
    const std::string before(owner, sizeof owner);
    CZQString s("had its own text");
    // The byte after the four borrowed ones is already zero, which the name of the call demands.
    // The string's earlier text is given up.
    s.BorrowTerminatedBytes(owner, 4);
    EXPECT_TRUE(s.IsBorrowed());
    EXPECT_EQ(s.GetData(), reinterpret_cast<uint8_t*>(owner));
    EXPECT_EQ(Bytes(s), "name");
    EXPECT_EQ(s.GetUCS2Ptr()[3], 'e');

    // Copies of bytes borrowed this way get their own buffer, unlike copies of a shareable string,
    // because nothing ties the owner's lifetime to them.
    CZQString copy(s), assigned;
    assigned = s;
    EXPECT_FALSE(copy.IsBorrowed());
    EXPECT_FALSE(assigned.IsBorrowed());
    EXPECT_NE(copy.GetData(), s.GetData());
    EXPECT_EQ(Bytes(copy) + Bytes(assigned), "namename");

    // A move hands the borrowing on unchanged; the copy is made only at the first change.
    CZQString moved(std::move(s));
    EXPECT_TRUE(moved.IsBorrowed());  // still the owner's bytes
    moved += "!";
    EXPECT_FALSE(moved.IsBorrowed());
    EXPECT_EQ(Bytes(moved), "name!");

    CZQString replaced;
    replaced.BorrowTerminatedBytes(owner, 4);
    replaced = "other";
    CZQString upper;
    // Borrows "rest", whose terminator is the one that closes the array.
    upper.BorrowTerminatedBytes(owner + 5, 4);
    upper.MakeUpper();
    EXPECT_EQ(Bytes(replaced) + Bytes(upper), "otherREST");
    CZQString emptied;
    emptied.BorrowTerminatedBytes(owner, 4);
    // Emptying must not write a zero at the start of the owner's bytes.
    emptied.Empty(0);
    EXPECT_EQ(std::string(owner, sizeof owner), before);
}

// Setting and appending into a buffer with room: exactly the room (the
// terminator's byte included) and one byte more, from elsewhere and from the
// string's own text.
TEST(CZQStringStorage, SetAndAppendAtTheBuffersLimit) {
    // A reserve of 8 holds seven bytes and a terminator. "abc" with "defg" fits exactly, while
    // "abc" with "defgh" needs nine bytes.
    struct Row {
        const char* name;
        uint32_t reserve;
        const char* start;
        const char* added;
    } rows[] = {
        {"append fills the room", 8, "abc", "defg"},
        {"append one past the room", 8, "abc", "defgh"},
        {"set fills the room", 8, "", "abcdefg"},
        {"set one past the room", 8, "", "abcdefgh"},
    };
    for (const Row& r : rows) {
        CZQString s;
        s.Empty(r.reserve);
        s = r.start;
        const uint32_t room = s.GetAllocatedLength();
        // The rows rely on the exact size. If the reservation were rounded up, the rows one past
        // the limit would still fit and test nothing.
        ASSERT_EQ(room, r.reserve) << r.name;
        // Rows that start empty go through the setter, the others through Append.
        if (std::strlen(r.start) == 0)
            s.SetFromUTF8(reinterpret_cast<const unsigned char*>(r.added));
        else
            s.Append(r.added);
        const std::string want = std::string(r.start) + r.added;
        EXPECT_EQ(Bytes(s), want) << r.name;
        EXPECT_EQ(s.GetSafeStringPtr()[want.size()], 0) << r.name;
        EXPECT_GE(s.GetAllocatedLength(), want.size() + 1) << r.name;
        // The size must stay the same exactly when text and terminator fit, so growing too early
        // fails here as well as growing too late.
        EXPECT_EQ(s.GetAllocatedLength() == room, want.size() + 1 <= room) << r.name;
    }
    // The string's own text, appended or set into itself, and a cached
    // conversion dropped by a change.
    CZQString self;
    // The extra room lets the following steps work in place, where source and target share one
    // buffer.
    self.Empty(32);
    self = "abc";
    // The source "bc" ends at the terminator that the append overwrites, so its length must be
    // known before anything is written.
    self.Append(self.GetSafeStringPtr() + 1);
    EXPECT_EQ(Bytes(self), "abcbc");
    // Source and target overlap: the last two bytes move to the front of the same buffer.
    self.SetFromUTF8(reinterpret_cast<const unsigned char*>(self.GetSafeStringPtr() + 3));
    EXPECT_EQ(Bytes(self), "bc");
    // Builds a cached form, which the append in the next line must drop; otherwise the third unit
    // would not be "d".
    EXPECT_EQ(self.GetUCS2Ptr()[0], 'b');
    self.Append("d");
    EXPECT_EQ(self.GetUCS2Ptr()[2], 'd');
}

TEST(CZQStringStorage, BufferControl) {
    CZQString s("hello");
    // Empties the text and reserves at least 50 bytes, which a shorter assignment afterwards does
    // not give back.
    s.Empty(50);
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_GE(s.GetAllocatedLength(), 50u);
    s = "abc";
    EXPECT_GE(s.GetAllocatedLength(), 50u);  // never shrinks
    s.ClearBuffer();
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_STREQ(s.GetSafeStringPtr(), "");
    // Unlike ClearBuffer, which leaves an empty text, this gives the buffer itself up.
    s.FreeString();
    EXPECT_EQ(s.GetData(), nullptr);
    // There is no old text to keep, so the new buffer needs a terminator of its own before it can
    // be read.
    s.GrowTo(10, true);
    EXPECT_STREQ(s.GetSafeStringPtr(), "");
}

TEST(CZQStringStorage, Stealing) {
    CZQString a("first"), b("second");
    // The source holds a cached form when it is stolen from, so both the text and the cache are in
    // play.
    b.GetUCS2Ptr();
    a.StealCZQStringFromCZQString(b);
    EXPECT_EQ(Bytes(a), "second");
    EXPECT_EQ(b.GetData(), nullptr);
    // Stealing from itself must change nothing; releasing the old text first would lose it.
    a.StealCZQStringFromCZQString(a);
    EXPECT_EQ(Bytes(a), "second");

    CZQString c("old");
    // Builds a cached form of "old" that must not outlive the theft; the last check on this string
    // would otherwise still see it.
    c.GetLocal8BitPtr();
    CZQBuffer buf;
    buf = "new text";
    c.StealCZQStringFromCZQBuffer(buf);
    EXPECT_EQ(Bytes(c), "new text");
    EXPECT_EQ(buf.GetData(), nullptr);
    EXPECT_STREQ(c.GetLocal8BitPtr(), "new text");
    // A block without a terminator gets one; nothing is read past it.
    CZQBuffer raw(3);
    // Exactly three bytes with no zero after them, so the length has to come from the buffer and
    // not from a search for a NUL.
    std::memcpy(raw.GetData(), "xyz", 3);
    c.StealCZQStringFromCZQBuffer(raw);
    EXPECT_EQ(Bytes(c), "xyz");
    // A string passed as a buffer hands over its text and is left empty.
    CZQString lender("lent");
    lender.SetShareable(true);
    // The bytes belong to the lender, so the borrower cannot hand over that block itself. The
    // thief must end up with a buffer at another address.
    CZQString borrowed(lender);
    c.StealCZQStringFromCZQBuffer(borrowed);
    EXPECT_EQ(Bytes(c), "lent");
    EXPECT_EQ(borrowed.GetLength(), 0u);
    EXPECT_NE(c.GetData(), lender.GetData());
}

TEST(CZQStringStorage, CopyFromAndSetters) {
    CZQString t("x");
    CZQString noBuffer;
    // A source without a buffer gives an empty text; a null source, two lines further down, also
    // removes the target's buffer.
    t.CopyFrom(&noBuffer);
    EXPECT_EQ(t.GetLength(), 0u);
    t = "abc";
    t.CopyFrom(nullptr);
    EXPECT_EQ(t.GetData(), nullptr);
    t.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>("a\0b"), 3);
    EXPECT_EQ(t.GetLength(), 3u);
    // Here the count cuts the text short after three bytes.
    t.SetFromUTF8(reinterpret_cast<const unsigned char*>("abcdef"), 3);
    EXPECT_EQ(Bytes(t), "abc");
    // Applies the detection rule: E9 alone is not legal UTF-8 and is not flagged, so the bytes are
    // read as Latin-1.
    t.Initialize("\xE9t\xE9", 3);
    EXPECT_EQ(Bytes(t), "\xC3\xA9t\xC3\xA9");
    t.SetFromLatin1(nullptr);
    EXPECT_EQ(t.GetLength(), 0u);
}

TEST(CZQStringStorage, Appending) {
    CZQString s;
    s.Append("a");
    s.Append('b');
    // A NUL character adds nothing. The same goes for the lone surrogate, the count of 0 and the
    // null pointers below.
    s.Append('\0');
    s.AppendUTF8(reinterpret_cast<const unsigned char*>("c"));
    s.AppendLatin1("\xE9");
    s.AppendWindows1252("\x80");
    // A single unit is converted: 263A becomes the three bytes E2 98 BA.
    s.AppendUCS2(static_cast<unsigned short>(0x263A));
    s.AppendUCS2(static_cast<unsigned short>(0xD800));
    const unsigned short units[] = {0x41, 0};
    s.AppendUCS2(units);
    // Raw bytes are counted, so the NUL between "x" and "y" is added as well.
    s.AppendRawBytes("x\0y", 3);
    s.AppendRawBytes("z", 0);
    s.Append(static_cast<const CZQString*>(nullptr));
    s.Append(static_cast<const char*>(nullptr));
    // The total of 15 bytes is 3 for "abc", 2 and 3 for the converted letters, 3 for the symbol, 1
    // for "A" and 3 for the raw bytes.
    EXPECT_EQ(Bytes(s), std::string("abc\xC3\xA9\xE2\x82\xAC\xE2\x98\xBA" "Ax\0y", 15));
    // Appending a string to itself.
    CZQString self("ab");
    // Doubles the text to "abab"; the next append reads from the second byte, "bab", and gives
    // "ababbab".
    self += self;
    self.Append(self.GetSafeStringPtr() + 1);
    EXPECT_EQ(Bytes(self), "ababbab");
}

// The counted readers keep every byte they are given, a NUL first, inside or
// last included; only a count of nothing gives nothing.
TEST(CZQStringStorage, CountedBytesAreKeptWhole) {
    struct Row {
        const char* name;
        std::string bytes;
        int count;
        std::string kept;
    };
    const std::vector<Row> rows = {
        {"NUL first", std::string("\0ab", 3), 3, std::string("\0ab", 3)},
        {"NUL inside", std::string("a\0b", 3), 3, std::string("a\0b", 3)},
        {"NUL last", std::string("ab\0", 3), 3, std::string("ab\0", 3)},
        {"NUL only", std::string("\0", 1), 1, std::string("\0", 1)},
        {"empty", std::string(), 0, std::string()},
        {"count 0", "ab", 0, std::string()},
        {"count below the bytes", std::string("\0ab", 3), 2, std::string("\0a", 2)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The old text must vanish even in the rows that keep nothing.
        CZQString set("old");
        set.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(row.bytes.data()),
                                  static_cast<unsigned int>(row.count));
        EXPECT_EQ(Bytes(set), row.kept);
        // The "p" in front shows that the bytes are added after the present text, also when the
        // first of them is a NUL.
        CZQString appended("p");
        appended.AppendRawBytes(row.bytes.data(), row.count);
        EXPECT_EQ(Bytes(appended), "p" + row.kept);
        // Starts without a buffer, so this append has to create one and end it with a zero byte.
        Probe probe;
        probe.AppendRawBytes(row.bytes.data(), row.count);
        EXPECT_EQ(Bytes(probe), row.kept);
        EXPECT_TRUE(probe.Terminated());
    }
    CZQString unchanged("p");
    // A negative count is treated like nothing to add.
    unchanged.AppendRawBytes("ab", -1);
    EXPECT_EQ(Bytes(unchanged), "p");
}

// The counted 8-bit readers convert every byte they are given, NULs included,
// as the counted UTF-8 reader keeps them; the C-string forms stop at the first
// NUL (a count of 0xFFFFFFFF means the same).
TEST(CZQStringStorage, CountedEightBitBytesAreKeptWhole) {
    constexpr unsigned kToNul = 0xFFFFFFFF;
    struct Row {
        const char* name;
        std::string bytes;
        unsigned count;
        std::string latin1;
        std::string windows1252;
    };
    // The same bytes are expected in both readings, and no detection takes place: 93 is C2 93 as
    // Latin-1 and E2 80 9C as Windows-1252. Every NUL within the count stays a single zero byte.
    const std::vector<Row> rows = {
        {"NUL first", std::string("\0\xE9", 2), 2, std::string("\0\xC3\xA9", 3), std::string("\0\xC3\xA9", 3)},
        {"NUL inside", std::string("a\0\x93z", 4), 4, std::string("a\0\xC2\x93z", 5),
         std::string("a\0\xE2\x80\x9Cz", 6)},
        {"NUL inside ASCII", std::string("a\0b", 3), 3, std::string("a\0b", 3), std::string("a\0b", 3)},
        {"NUL last", std::string("\xE9\0", 2), 2, std::string("\xC3\xA9\0", 3), std::string("\xC3\xA9\0", 3)},
        {"count below the bytes", std::string("\0\xE9z", 3), 2, std::string("\0\xC3\xA9", 3),
         std::string("\0\xC3\xA9", 3)},
        {"count 0", std::string("\xE9", 1), 0, std::string(), std::string()},
        {"to the first NUL", std::string("\x93\0z", 3), kToNul, "\xC2\x93", "\xE2\x80\x9C"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CZQString latin1("old");
        latin1.SetFromLatin1(row.bytes.c_str(), row.count);
        EXPECT_EQ(Bytes(latin1), row.latin1);
        CZQString windows1252("old");
        windows1252.SetFromWindows1252(row.bytes.c_str(), row.count);
        EXPECT_EQ(Bytes(windows1252), row.windows1252);
        // The typed constructor and the factory must agree with the setters on the same bytes and
        // count.
        EXPECT_EQ(Bytes(CZQString(CZQString::ctLatin1, row.bytes.c_str(), row.count)), row.latin1);
        EXPECT_EQ(Bytes(CZQString(CZQString::ctWindows1252, row.bytes.c_str(), row.count)), row.windows1252);
        EXPECT_EQ(Bytes(CZQString::fromLatin1(row.bytes.c_str(), row.count)), row.latin1);
    }
    const std::string cString("\x93\0z", 3);
    CZQString latin1;
    // Without a count the reader stops at the NUL, so the "z" is left out.
    latin1.SetFromLatin1(cString.c_str());
    EXPECT_EQ(Bytes(latin1), "\xC2\x93");
    CZQString windows1252;
    windows1252.SetFromWindows1252(cString.c_str());
    EXPECT_EQ(Bytes(windows1252), "\xE2\x80\x9C");
}

TEST(CZQStringStorage, ScanFrom) {
    CZQString s;
    // Leading blanks are skipped and reading ends at the next blank, which gives one word.
    s.ScanFrom("  alpha beta", false, CZQString::ctNone);
    EXPECT_EQ(Bytes(s), "alpha");
    // With true the rest of the line is taken, blanks inside included.
    s.ScanFrom("  alpha beta", true, CZQString::ctNone);
    EXPECT_EQ(Bytes(s), "alpha beta");
    // Only the LF ends a line; the CR before it stays in the text.
    s.ScanFrom("x\r\ny", true, CZQString::ctNone);
    EXPECT_EQ(Bytes(s), "x\r");
    // The type tells how the bytes are read, so the scanned word is converted from Latin-1.
    s.ScanFrom("\xE9t\xE9 x", false, CZQString::ctLatin1);
    EXPECT_EQ(Bytes(s), "\xC3\xA9t\xC3\xA9");
    s.ScanFrom(nullptr, false, CZQString::ctNone);
    EXPECT_EQ(s.GetLength(), 0u);
    s = "keep this";
    // The source lies inside the string's own text and must be read before that text is replaced.
    // The next scan does the same from its very first byte.
    s.ScanFrom(s.GetSafeStringPtr() + 5, false, CZQString::ctUTF8);
    EXPECT_EQ(Bytes(s), "this");
    s.ScanFrom(s.GetSafeStringPtr(), false, CZQString::ctNone);
    EXPECT_EQ(Bytes(s), "this");
}

TEST(CZQStringStorage, ArgumentsFromOwnCacheOrBuffer) {
    // "Ã©" in UTF-8: its Latin-1 form C3 A9 is itself legal UTF-8 ("é"), and
    // lives in the conversion cache that every change drops.
    const char* text = "\xC3\x83\xC2\xA9";
    struct Case {
        const char* name;
        void (*apply)(CZQString&);
        const char* expected;
    };
    // Each argument points into the cache or the buffer of the string being changed, so it must be
    // used or copied before the change frees or overwrites it. In the last row the set holds the
    // bytes C3 and A9: the leading C3 goes, and trimming stops at 83.
    const Case cases[] = {
        {"assign", [](CZQString& s) { s = s.GetLatin1Ptr(); }, "\xC3\xA9"},
        {"append", [](CZQString& s) { s.Append(s.GetLatin1Ptr()); }, "\xC3\x83\xC2\xA9\xC3\xA9"},
        {"insert", [](CZQString& s) { s.Insert(s.GetLatin1Ptr(), 0); }, "\xC3\xA9\xC3\x83\xC2\xA9"},
        {"replace", [](CZQString& s) { s.ReplaceCharSequence("\xC2", s.GetLatin1Ptr()); },
         "\xC3\x83\xC3\xA9\xA9"},
        {"safe format", [](CZQString& s) { s.SafeFormat("%s!", s.GetLatin1Ptr()); }, "\xC3\xA9!"},
        {"format", [](CZQString& s) { s.Format(0, "%s%s", s.GetSafeStringPtr(), s.GetLatin1Ptr()); },
         "\xC3\x83\xC2\xA9\xC3\xA9"},
        {"trim set", [](CZQString& s) { s.TrimLeftAscii(s.GetLatin1Ptr()); }, "\x83\xC2\xA9"},
    };
    for (const auto& c : cases) {
        // A new string for each row, since the cached form has to be built from the unchanged
        // text.
        CZQString s(text);
        c.apply(s);
        EXPECT_EQ(Bytes(s), c.expected) << c.name;
    }
}

TEST(CZQStringStorage, StaticValues) {
    EXPECT_EQ(CZQString::kEmptyString.GetLength(), 0u);
    // The same eight asterisks that SetToObscuredPasswordValue writes.
    EXPECT_EQ(Bytes(CZQString::kGenericPasswordStr), "********");
    // The largest unsigned 64-bit value has 20 digits. The two signed limits below count digits
    // only, 5 for 32767 and 10 for 2147483647, so a buffer also needs room for a sign and a
    // terminator.
    EXPECT_EQ(CZQString::kMaxLenOfULongAsStr, 20);
    EXPECT_EQ(CZQString::kMaxLenOfInt16AsStr, 5);
    EXPECT_EQ(CZQString::kMaxLenOfInt32AsStr, 10);
    // Even the range from 0 to 0 needs one character, for the "0" itself.
    EXPECT_EQ(CZQString::GetMaxCharsNeededForRange(0, 0), 1);
}

}  // namespace
