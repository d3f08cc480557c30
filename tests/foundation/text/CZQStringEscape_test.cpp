// Escaping, text forms, hexadecimal digits, Base64 members and password helpers of CZQString.
#include "foundation/text/CZQString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Reads a string by pointer and byte count, so a NUL inside the text takes part in the comparison.
// A string that has no buffer reads as empty.
std::string Bytes(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// One row of a table: the text before and after an operation. Both are C strings, so a row cannot
// carry a NUL.
struct TextCase {
    const char* input;
    const char* expected;
};

// Runs one in-place operation over a table. Each row gets a fresh string, so no state passes from
// row to row, and a failure names the operation and the input.
template <class F>
void RunTable(const char* what, const std::vector<TextCase>& cases, F apply) {
    for (const auto& c : cases) {
        // This constructor keeps legal UTF-8 and converts other bytes, so rows meant to reach the
        // operation unchanged must be legal UTF-8.
        CZQString s(c.input);
        apply(s);
        EXPECT_EQ(Bytes(s), c.expected) << what << ": " << c.input;
    }
}

TEST(CZQStringEscape, XmlAndHtml) {
    // Control character 0x07 is dropped, while tab, LF and CR stay, as XML 1.0 allows them. Quotes
    // stay too, since element content does not need them escaped.
    RunTable("EscForPCDATA",
             {{"a<b&c", "a&lt;b&amp;c"}, {"x\x07y", "xy"}, {"t\tl\nc\r", "t\tl\nc\r"}, {"a>b", "a&gt;b"},
              {"\"'", "\"'"}, {"", ""}},
             [](CZQString& s) { s.EscForPCDATA(); });
    // The flag picks the one quote that is escaped: true escapes the double quote and leaves the
    // apostrophe, false does the reverse.
    RunTable("EscForCDATAAttrib true", {{"'\"<", "'&quot;&lt;"}},
             [](CZQString& s) { s.EscForCDATAAttrib(true); });
    RunTable("EscForCDATAAttrib false", {{"'\"&", "&apos;\"&amp;"}},
             [](CZQString& s) { s.EscForCDATAAttrib(false); });
    // Decoding is a single pass: "&amp;lt;" gives "&lt;". Reading the result again would wrongly
    // turn it into "<".
    RunTable("UnescapeForPCDATA", {{"&amp;lt;", "&lt;"}, {"a&lt;b&gt;c&amp;d", "a<b>c&d"}},
             [](CZQString& s) { s.UnescapeForPCDATA(); });
    RunTable("UnescapeCDATAAttrib", {{"&amp;quot;", "&quot;"}, {"&quot;&apos;&lt;", "\"'<"}},
             [](CZQString& s) { s.UnescapeCDATAAttrib(); });
    RunTable("StripControlCharacters", {{"a\x01\x1F\tb", "a\tb"}},
             [](CZQString& s) { s.StripControlCharacters(); });
    // "&" is escaped as well, so that the text reads back unchanged.
    RunTable("XtoE", {{"a & b < c", "a &amp; b &lt; c"}, {"\"x'>", "&quot;x&#39;&gt;"}},
             [](CZQString& s) { EXPECT_TRUE(s.XtoE()); });
    RunTable("EtoX", {{"a &amp;lt; b &lt; &quot;&#39;", "a &lt; b < \"'"}},
             [](CZQString& s) { EXPECT_TRUE(s.EtoX()); });
    // The last sample already looks like an entity. XtoE makes it "&amp;lt;" and EtoX must take
    // off just that one layer.
    const char* samples[] = {"a & b", "<tag attr=\"v\">'&amp;'</tag>", "&lt;"};
    for (const char* t : samples) {
        CZQString s(t);
        s.XtoE();
        s.EtoX();
        EXPECT_EQ(Bytes(s), t);
    }
}

TEST(CZQStringEscape, RemovingMarkup) {
    // A tag must close on the same line to be removed. In "<<b>>" the inner "<b>" goes, and the
    // "<>" left behind is not scanned again.
    RunTable("RemoveHTMLTags", {{"a<b>c", "ac"}, {"a < b", "a < b"}, {"a<b\nc>d", "a<b\nc>d"}, {"<<b>>", "<>"}},
             [](CZQString& s) { s.RemoveHTMLTags(); });
    // Unlike RemoveHTMLTags, this form follows a tag across a line break; a "<" that is not closed
    // still stays.
    RunTable("StripAllTags", {{"a<b\nc>d", "ad"}, {"x<y", "x<y"}}, [](CZQString& s) { s.StripAllTags(); });
    // The content goes along with the tags, and an unclosed style element removes everything to
    // the end. Matching is case-sensitive, so "<STYLE>" stays.
    RunTable("RemoveHTMLStyle", {{"x<style>p{}</style>y", "xy"}, {"x<style>p{}", "x"}, {"a<STYLE>b", "a<STYLE>b"}},
             [](CZQString& s) { s.RemoveHTMLStyle(); });
    // What goes is the "<?xml ...?>" declaration, not the root element. The line break after it
    // stays, and an unclosed declaration is left alone.
    RunTable("RemoveXmlRootTag",
             {{"<?xml version=\"1.0\"?>\n<root/>", "\n<root/>"}, {"<?xml no end", "<?xml no end"},
              {"<root/>", "<root/>"}},
             [](CZQString& s) { s.RemoveXmlRootTag(); });
}

TEST(CZQStringEscape, CsvAndJavaScript) {
    // Enclosing doubles the inner quotes and adds an outer pair, but an empty text stays empty
    // instead of becoming a pair of quotes.
    RunTable("EscForCSV enclose", {{"say \"hi\"", "\"say \"\"hi\"\"\""}, {"", ""}},
             [](CZQString& s) { s.EscForCSV(true); });
    RunTable("EscForCSV", {{"a\"b", "a\"\"b"}}, [](CZQString& s) { s.EscForCSV(false); });
    // A lone CR becomes "\r" so that no raw line end reaches the literal.
    RunTable("EscForJS",
             {{"a\r\nb\nc", "a\\nb\\nc"}, {"it's", "it\\'s"}, {"q\"\\", "q\\\"\\\\"}, {"a\rb", "a\\rb"},
              {"end\r", "end\\r"}},
             [](CZQString& s) { s.EscForJS(); });
}

TEST(CZQStringEscape, PercentCoding) {
    // Encoding works byte by byte, so C3 A9 becomes "%C3%A9". The percent sign is encoded too,
    // which means that text already encoded would be encoded a second time.
    RunTable("PercentEncode", {{"a b/\xC3\xA9", "a%20b/%C3%A9"}, {"50%+", "50%25%2B"}, {"#&*<=>?@\"", "%23%26%2A%3C%3D%3E%3F%40%22"},
              {":;,$!'()[]{}|\\^`~", ":;,$!'()[]{}|\\^`~"}},
             [](CZQString& s) { s.PercentEncodeUTF8ForURI(); });
    // Only well-formed escapes of non-NUL bytes are decoded.
    RunTable("ConvertURLHex",
             {{"a%2fb", "a/b"}, {"100%", "100%"}, {"x%4", "x%4"}, {"%zz", "%zz"}, {"a%00b", "a%00b"},
              {"%41%42", "AB"}, {"%%41", "%A"}},
             [](CZQString& s) { s.ConvertURLHexToNormalStr(); });
    // The decoded bytes go through character set detection: a lone E9 is read as Latin-1, 0x93 as
    // Windows-1252, and legal UTF-8 is kept.
    RunTable("PercentDecode", {{"caf%E9", "caf\xC3\xA9"}, {"caf%C3%A9", "caf\xC3\xA9"}, {"%93x", "\xE2\x80\x9Cx"}},
             [](CZQString& s) { s.PercentDecodeURIToUTF8(); });
    // The form with a target replaces the target's old text and leaves its source as it was.
    CZQString src("a b"), target("old");
    src.PercentEncodeUTF8ForURI(target);
    EXPECT_EQ(Bytes(target), "a%20b");
    EXPECT_EQ(Bytes(src), "a b");
    CZQString decoded;
    target.PercentDecodeURIToUTF8(decoded);
    EXPECT_EQ(Bytes(decoded), "a b");
    // Digits of either case are read: a is 10 and F is 15, so 10 * 16 + 15 gives 0xAF.
    char digits[] = "aF";
    EXPECT_EQ(CZQString::HexCharFrom2ByteStr(digits), 0xAF);
}

TEST(CZQStringEscape, HexDigits) {
    // The explicit count lets the leading NUL be converted. The caller owns the returned string,
    // hence the unique_ptr.
    std::unique_ptr<CZQString> hex(CZQString::GetStrToHexDigits("\x00\xAB", 2));
    ASSERT_TRUE(hex);
    EXPECT_EQ(Bytes(*hex), "00AB");
    // With nothing to convert the result is a null pointer, not an empty string, so callers must
    // test it before use.
    EXPECT_EQ(CZQString::GetStrToHexDigits("x", 0), nullptr);
    EXPECT_EQ(CZQString().GetStrToHexDigits(), nullptr);
    std::unique_ptr<CZQString> own(CZQString("AB").GetStrToHexDigits());
    EXPECT_EQ(Bytes(*own), "4142");

    std::unique_ptr<CZQString> back(CZQString("4142").GetStrFromHexDigits());
    ASSERT_TRUE(back);
    EXPECT_EQ(Bytes(*back), "AB");
    // The member form takes upper case digits in whole pairs; a lower case digit, an odd length or
    // an empty text gives null.
    EXPECT_EQ(CZQString("41a2").GetStrFromHexDigits(), nullptr);
    EXPECT_EQ(CZQString("414").GetStrFromHexDigits(), nullptr);
    EXPECT_EQ(CZQString("").GetStrFromHexDigits(), nullptr);

    char target[8];
    // The count goes in as digits and comes back as bytes written: 4 digits give 2. A return of
    // false means that every digit was used. The target also needs room for a terminator.
    int count = 4;
    EXPECT_FALSE(CZQString::GetStrFromHexDigits("4142", count, target));
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(target, "AB");
    // The odd fifth digit makes the call return true, yet the two whole pairs before it are still
    // converted and counted.
    count = 5;
    EXPECT_TRUE(CZQString::GetStrFromHexDigits("41424", count, target));
    EXPECT_EQ(count, 2);
    // Conversion stops at the pair holding "G", so only the byte from "41" is counted.
    count = 4;
    EXPECT_TRUE(CZQString::GetStrFromHexDigits("41G2", count, target));
    EXPECT_EQ(count, 1);
    count = 0;
    EXPECT_TRUE(CZQString::GetStrFromHexDigits("41", count, target));
    EXPECT_EQ(count, 0);
}

TEST(CZQStringEscape, Base64Members) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    // Three bytes fill four characters exactly; one byte left over needs two padding signs, two
    // bytes need one.
    const Case cases[] = {{"Man", "TWFu"}, {"M", "TQ=="}, {"Ma", "TWE="}, {"", ""}};
    for (const auto& c : cases) {
        CZQString t("junk");
        // A length of 0xFFFFFFFF means up to the first NUL. The "junk" must go even when the
        // source is empty.
        CZQString::Base64Encode(reinterpret_cast<const unsigned char*>(c.bytes), 0xFFFFFFFF, t);
        EXPECT_EQ(Bytes(t), c.text) << c.bytes;
    }
    CZQString keep("keep");
    // A null source leaves the target alone, whereas an empty source clears it.
    CZQString::Base64Encode(nullptr, 3, keep);
    EXPECT_EQ(Bytes(keep), "keep");

    CZQString abc("abcdef"), out;
    // The limit counts output characters: 4 leave room for one group, the encoding of "abc". A
    // limit of 0 means no limit.
    abc.Base64EncodeUTF8(out, 4);
    EXPECT_EQ(Bytes(out), "YWJj");
    abc.Base64EncodeUTF8(out, 0);
    EXPECT_EQ(Bytes(out), "YWJjZGVm");
    // Source and target are the same object here, so the text must be read in full before it is
    // replaced.
    abc.Base64EncodeUTF8(abc, 0);
    EXPECT_EQ(Bytes(abc), "YWJjZGVm");

    CZQString latin("6YE=");  // E9 81: not UTF-8, no Windows-1252 trigger
    EXPECT_TRUE(latin.Base64Decode());
    EXPECT_EQ(Bytes(latin), "\xC3\xA9\xC2\x81");
    CZQString text("h\xC3\xA9llo"), enc;
    text.Base64EncodeUTF8(enc, 0);
    EXPECT_TRUE(enc.Base64Decode());
    EXPECT_EQ(Bytes(enc), "h\xC3\xA9llo");
    // A character outside the alphabet makes decoding fail, and the string keeps its old text.
    CZQString bad("TW!u");
    EXPECT_FALSE(bad.Base64Decode());
    EXPECT_EQ(Bytes(bad), "TW!u");
    CZQString empty;
    EXPECT_FALSE(empty.Base64Decode());

    CZQBuffer buf;
    EXPECT_TRUE(CZQString::Base64Decode(CZQString("TWFu"), buf));
    ASSERT_EQ(buf.GetLength(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf.GetData()), 3), "Man");
}

TEST(CZQStringEscape, Passwords) {
    CZQString p;
    // The placeholder is exactly eight asterisks; seven are an ordinary text.
    p.SetToObscuredPasswordValue();
    EXPECT_EQ(Bytes(p), "********");
    EXPECT_TRUE(p.IsObscuredPasswordValue());
    EXPECT_FALSE(CZQString("*******").IsObscuredPasswordValue());
    CZQString stored("secret");
    // Receiving the placeholder means that the password was not edited, so the stored one stays;
    // any other text replaces it.
    stored.UpdateIfInParamNotReservedPwdStr(CZQString("********"));
    EXPECT_EQ(Bytes(stored), "secret");
    stored.UpdateIfInParamNotReservedPwdStr(CZQString("new"));
    EXPECT_EQ(Bytes(stored), "new");

    const std::string mismatch =
        "The entered password is not the same as the confirmed password.\r\n"
        "Make sure you have typed in the correct password to confirm the password.";
    const std::string reserved =
        "The entered password is a reserved password and cannot be used.\r\nPlease enter a new password.";
    const std::string retype = "You must retype and confirm the password for security purposes.";
    struct Case {
        const char* entered;
        const char* confirmation;
        bool valid;
        std::string message;
    };
    // The stored password is "old". An ordinary entry must equal its confirmation. The placeholder
    // passes with an empty confirmation or the stored password, is refused as reserved when
    // repeated, and otherwise asks for retyping.
    const std::vector<Case> cases = {
        {"new1", "new1", true, "untouched"},     {"new1", "new2", false, mismatch},
        {"", "", true, "untouched"},             {"********", "", true, "untouched"},
        {"********", "********", false, reserved}, {"********", "old", true, "untouched"},
        {"********", "wrong", false, retype},
    };
    const CZQString old("old");
    for (const auto& c : cases) {
        // The preset text shows that a valid pair never writes to the message.
        CZQString message("untouched");
        EXPECT_EQ(old.ValidatePasswordAgainstConfirmation(CZQString(c.entered), CZQString(c.confirmation), &message),
                  c.valid)
            << c.entered << "/" << c.confirmation;
        EXPECT_EQ(Bytes(message), c.message) << c.entered << "/" << c.confirmation;
        // The static form takes the stored password as its first argument. A null message pointer
        // must give the same verdict.
        EXPECT_EQ(CZQString::ValidatePasswordAgainstConfirmation(old, CZQString(c.entered), CZQString(c.confirmation),
                                                                 nullptr),
                  c.valid);
    }
}

TEST(CZQStringEscape, LengthValidation) {
    CZQString text("twelve bytes");
    CZQString message;
    // The text has 12 characters, over the maximum of 10. With the minimum enforced, the message
    // names both limits.
    EXPECT_FALSE(text.DoMinMaxStrLenValidation(message, "user name", 1, 10, true));
    EXPECT_EQ(Bytes(message),
              "The user name must be between 1 and 10 characters. Please enter a valid user name.");
    // The message is appended to what is already there, and a null field name leaves an empty gap
    // in the sentence.
    CZQString m2("Prefix. ");
    EXPECT_FALSE(text.DoMinMaxStrLenValidation(m2, nullptr, 1, 5, false));
    EXPECT_EQ(Bytes(m2), "Prefix. The  cannot be larger than 5 characters. Please enter a valid .");
    CZQString m3;
    // Both limits are inclusive, so 12 characters fit a range of 12 to 12.
    EXPECT_TRUE(text.DoMinMaxStrLenValidation(m3, "x", 12, 12, true));
    // The last argument decides whether the minimum counts: an empty text fails a minimum of 1
    // with true and passes with false.
    EXPECT_FALSE(CZQString("").DoMinMaxStrLenValidation(m3, "x", 1, 12, true));
    EXPECT_TRUE(CZQString("").DoMinMaxStrLenValidation(m3, "x", 1, 12, false));
}

}  // namespace
