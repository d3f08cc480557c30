/*
 * Checks how HTML is split into decoded plain text, runs of markup and the gaps between them, and
 * how these are put together again. Tests feed a string in with SetHtml, then compare the parts,
 * the written HTML or the wire bytes through the small helpers S, Html and Runs, often parsing the
 * output a second time to show that nothing drifts. Wire tests build a CZQReqBuffer and must move
 * its cursor past the header before reading. Later tests cover replacing, appending, attribute
 * lookup, escaping and the list type, whose positions count from 1.
 */
#include "foundation/richtext/CZQFormattedString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/CZQStringSortedList.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Copies by pointer and length instead of stopping at a zero byte, so a wrong length or an
// embedded zero shows up in the comparison.
std::string S(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

std::string Html(const CZQFormattedString& f, bool paragraphs = false) {
    CZQString out;
    f.GetFormattedText(out, paragraphs);
    return S(out);
}

// A null entry becomes "<null>", because building a std::string from a null pointer is undefined.
// A failed lookup then shows as a mismatch instead of a crash.
std::vector<std::string> Runs(const CZQFormattedString& f) {
    std::vector<std::string> r;
    for (int i = 0; i < f.GetRunCount(); ++i) {
        uint32_t len = 0;
        const char* s = f.GetRuns().GetStrAt(i, len);
        r.push_back(s ? std::string(s, len) : std::string("<null>"));
    }
    return r;
}

// The two UTF-8 bytes of a non-breaking space. A byte count of the text grows by 2 for it, not 1.
const std::string NB = "\xC2\xA0";

}  // namespace

TEST(CZQFormattedString, ParsesIntoPlainTextRunsAndGaps) {
    struct Row {
        const char* html;
        const char* plain;
        std::vector<std::string> runs;
        // Plain text bytes between the previous run, or the start, and this run. In "<b>Hi</b>
        // &amp; bye" the first run stands at 0 and the second comes 2 bytes later, after "Hi",
        // giving {0, 2}. Text after the last run belongs to no gap.
        std::vector<int32_t> gaps;
        // Null stands for "same as html". It is filled in where decoding and encoding change the
        // bytes, as with a bare "<" that comes back as "&lt;".
        const char* back;  // HTML form written back
    };
    const Row rows[] = {
        {"<b>Hi</b> &amp; bye", "Hi & bye", {"<b>", "</b>"}, {0, 2}, "<b>Hi</b> &amp; bye"},
        {"a < b", "a < b", {}, {}, "a &lt; b"},
        {"<b><i>x</i></b>", "x", {"<b><i>", "</i></b>"}, {0, 1}, "<b><i>x</i></b>"},
        {"<a title=\"x>y\">t</a>", "t", {"<a title=\"x>y\">", "</a>"}, {0, 1}, nullptr},
        {"<a title='x>y'>t</a>", "t", {"<a title='x>y'>", "</a>"}, {0, 1}, nullptr},
        {"x<b", "x", {"<b"}, {1}, "x<b"},
        {"&nbsp;&#39;&quot;", "&nbsp;&#39;\"", {}, {}, "&amp;nbsp;&amp;#39;\""},
        {"<p>a<!-- c --></p>", "a", {"<p>", "<!-- c -->", "</p>"}, {0, 1, 0}, nullptr},
        {"<br><!-- c -->x", "x", {"<br><!-- c -->"}, {0}, nullptr},
        {"<!-- a --><!-- b -->x", "x", {"<!-- a --><!-- b -->"}, {0}, nullptr},
        {"a\r\n  b", "a\r\n  b", {}, {}, nullptr},
        {"&amp;lt;", "&lt;", {}, {}, "&amp;lt;"},
        {"", "", {}, {}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.html);
        CZQFormattedString f;
        f.SetHtml(r.html);
        EXPECT_EQ(S(f.GetPlainText()), r.plain);
        EXPECT_EQ(Runs(f), r.runs);
        EXPECT_EQ(f.GetGaps(), r.gaps);
        EXPECT_EQ(Html(f), r.back ? r.back : r.html);
        // Writing and parsing again keeps text and runs.
        CZQFormattedString again;
        // The temporary string from Html lives until the end of this full expression, so the
        // pointer stays valid during SetHtml.
        again.SetHtml(Html(f).c_str());
        EXPECT_TRUE(again.Equals(f));
    }
}

TEST(CZQFormattedString, MalformedHtmlKeepsEveryByte) {
    // Each input either ends up in the plain text or in a run; nothing is lost
    // and writing back gives the input again (no entities to decode here).
    std::string hugeAttr = "<img src=\"" + std::string(100000, 'a') + "\">tail";
    const std::string inputs[] = {
        "<", "<<<<", "<b", "<b attr=\"unterminated>text", "<!--", "<!-- never closed <b>x</b>",
        "a<b>c<", "<p class='a\"b'>x</p>", ">>><<>", "<a href=x>y</a", "</", "<?xml x?>y", "<!DOCTYPE html>z",
        "text <\x01 more", "<b>\xff\xfe</b>", "<-->x", "<!-->x", "<b>-->", hugeAttr,
    };
    for (const std::string& in : inputs) {
        SCOPED_TRACE(in.substr(0, 40));
        CZQFormattedString f;
        f.SetHtml(in.c_str());
        // The plain text plus the run bytes must add up to the input. "x<b" gives 1 byte of text
        // and 2 bytes of run, 3 in total. This sum works only while the inputs hold no entities,
        // since decoding shortens the text.
        size_t total = f.GetPlainText().GetLength() + f.GetRuns().GetUsedSize();
        EXPECT_EQ(total, in.size());
        // The written form parses back to the same rich text.
        CZQFormattedString again;
        again.SetHtml(Html(f).c_str());
        EXPECT_TRUE(again.Equals(f));
        // Summed in 64 bits so that bad gaps can't wrap around to a small total and pass the bound
        // below.
        int64_t sum = 0;
        for (int32_t g : f.GetGaps()) {
            EXPECT_GE(g, 0);
            sum += g;
        }
        // At most, not equal: text behind the last run is counted in no gap.
        EXPECT_LE(sum, static_cast<int64_t>(f.GetPlainText().GetLength()));
    }
    CZQFormattedString f;
    f.SetHtml(hugeAttr.c_str());
    EXPECT_EQ(S(f.GetPlainText()), "tail");
    EXPECT_EQ(Html(f), hugeAttr);
}

TEST(CZQFormattedString, ParagraphConversion) {
    struct Row {
        std::string in, out;
    };
    // Each line becomes one paragraph, joined by a line feed. An empty line holds a non-breaking
    // space, and a final line feed ends a line without starting another, so "\n\n" gives two
    // paragraphs, not three. In " a  b" the leading space and the second of the pair become
    // non-breaking, while the space after "a" stays plain.
    const Row rows[] = {
        {"x", "<p>x</p>"},
        {"a\n\nb", "<p>a</p>\n<p>" + NB + "</p>\n<p>b</p>"},
        {"\n\n", "<p>" + NB + "</p>\n<p>" + NB + "</p>"},
        {"a\r\nb", "<p>a</p>\n<p>b</p>"},
        {" a  b", "<p>" + NB + "a " + NB + "b</p>"},
        {"", ""},
    };
    for (const Row& r : rows) {
        CZQString s(r.in.c_str());
        CZQFormattedString::ConvertPlainTextToHtml(s);
        EXPECT_EQ(S(s), r.out) << r.in;
    }
    CZQFormattedString f;
    // Stores the text with no runs. That is the state in which the paragraphs flag has an effect
    // when the HTML is written.
    f.SetUnescapedPlainText(CZQString("x"));
    EXPECT_EQ(Html(f, true), "<p>x</p>");
    CZQFormattedString empty;
    EXPECT_EQ(Html(empty, true), "");
    // Formatted text is never turned into paragraphs.
    f.SetHtml("<b>x</b>");
    EXPECT_EQ(Html(f, true), "<b>x</b>");
}

TEST(CZQFormattedString, RunsWireFormBytesAndRoundTrip) {
    CZQFormattedString f;
    f.SetHtml("<b>Hi</b> &amp; bye");
    CZQReqBuffer b;
    f.WriteToReqBuffer(b, false);
    const uint8_t* d = b.GetData() + CZQReqBuffer::kHeaderSize;
    // Fields are 32-bit, low byte first: pool size 7 and the pool bytes, run count 2, then length
    // and offset of each run as (3, 0) and (4, 3). Next come gap count 2 with gaps 0 and 2, and
    // the text as length 8 and its bytes. The text is stored decoded, so "&" takes one byte here.
    // Changing a width or the order breaks this form for existing readers.
    const uint8_t expected[] = {7, 0, 0, 0, '<', 'b', '>', '<', '/', 'b', '>', 2, 0, 0, 0, 3, 0, 0, 0,
                                0, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0,
                                0, 0, 8, 0, 0, 0, 'H', 'i', ' ', '&', ' ', 'b', 'y', 'e'};
    // Must stop the test on a mismatch, because the memcmp below reads the full expected size.
    ASSERT_EQ(b.GetDetailLength(), sizeof expected);
    EXPECT_EQ(0, memcmp(d, expected, sizeof expected));
    // Reading starts at the cursor, which has to stand on the first detail byte behind the header.
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQFormattedString back;
    EXPECT_TRUE(back.ReadFromReqBuffer(b));
    EXPECT_TRUE(back.Equals(f));

    CZQFormattedString copy;
    copy.SetFrom(f);
    EXPECT_TRUE(copy.Equals(f));
}

// Parsing keeps "\r\n" in the plain text, so the carriage return is dropped while this form is
// written. Entities stay encoded, and nothing follows the one string.
TEST(CZQFormattedString, HtmlWireFormIsOneStringWithLineFeeds) {
    CZQFormattedString f;
    f.SetHtml("<p>a\r\nb &lt; c</p>");
    CZQReqBuffer b;
    f.WriteToReqBuffer(b, true);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQString s;
    ASSERT_TRUE(b.GetDetail(s));
    EXPECT_EQ(S(s), "<p>a\nb &lt; c</p>");
    EXPECT_EQ(b.GetRemaining(), 0u);
}

// Feeds wire data whose counts, offsets and gaps contradict each other. A damaged entry may be
// repaired and accepted, but a count that the buffer can't hold must fail the read. Either way the
// object must end with as many gaps as runs, no negative gap, and gaps that fit in the text.
TEST(CZQFormattedString, HostileRunsFormIsBoundedAndMadeConsistent) {
    struct Row {
        const char* name;
        std::vector<int32_t> words;  // u32/i32 fields after the pool
        const char* pool;
        const char* plain;
        bool ok;
    };
    // pool size, pool, run count, (len, off)..., gap count, gaps..., plain
    auto build = [](CZQReqBuffer& b, const char* pool, const std::vector<int32_t>& words, const char* plain) {
        b += static_cast<unsigned int>(strlen(pool));
        b.AddDetail(pool, static_cast<unsigned int>(strlen(pool)));
        for (int32_t w : words) b += static_cast<int>(w);
        // Without plain text the buffer ends right after the words, so a huge count has nothing
        // behind it to be read.
        if (plain) b += CZQString(plain);
    };
    // The words follow the layout above. {1, 3, 100, 1, 5} is one run of length 3 at offset 100 in
    // a 3-byte pool, then one gap of 5. {2, 1, 0, 2, 1, 1, 3} has two runs but a single gap. The
    // overlapping row points three runs at the same 3 bytes, 9 in sum, which must not make the
    // stored runs larger than the pool.
    const Row rows[] = {
        {"offset past pool", {1, 3, 100, 1, 5}, "<b>", "hello", true},
        {"length past pool", {1, 50, 0, 1, 0}, "<b>", "hello", true},
        {"negative gap", {1, 3, 0, 1, -7}, "<b>", "hello", true},
        {"gap past text", {1, 3, 0, 1, 9999}, "<b>", "hello", true},
        {"fewer gaps than runs", {2, 1, 0, 2, 1, 1, 3}, "<b>", "hello", true},
        {"huge run count", {0x7FFFFFFF}, "<b>", nullptr, false},
        {"huge gap count", {1, 3, 0, 0x7FFFFFFF}, "<b>", nullptr, false},
        {"negative run count", {-5, 0}, "", "hi", true},
        {"overlapping entries", {3, 3, 0, 3, 0, 3, 0, 3, 0, 1, 1}, "<b>", "hello", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CZQReqBuffer b;
        build(b, r.pool, r.words, r.plain);
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        CZQFormattedString f;
        EXPECT_EQ(f.ReadFromReqBuffer(b), r.ok);
        // Holds after a failed read too, since code that walks runs and gaps side by side depends
        // on equal counts.
        EXPECT_EQ(static_cast<size_t>(f.GetRunCount()), f.GetGaps().size());
        int64_t sum = 0;
        for (int32_t g : f.GetGaps()) {
            EXPECT_GE(g, 0);
            sum += g;
        }
        EXPECT_LE(sum, static_cast<int64_t>(f.GetPlainText().GetLength()));
        if (r.plain) {
            EXPECT_EQ(S(f.GetPlainText()), r.plain);
        }
        EXPECT_LE(f.GetRuns().GetUsedSize(), strlen(r.pool));
        Html(f);  // must not read outside anything
    }
    // A pool size larger than the buffer reads nothing.
    CZQReqBuffer b;
    // Lies 16 below 2^32, so a bounds check that adds an offset in 32 bits would wrap to a small
    // number and let it through.
    b += 0xFFFFFFF0u;
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQFormattedString f;
    EXPECT_FALSE(f.ReadFromReqBuffer(b));
    EXPECT_EQ(f.GetRunCount(), 0);
}

TEST(CZQFormattedString, ReplaceInPlainTextMovesInlineTags) {
    struct Row {
        const char* html;
        const char* find;
        // Taken as escaped text: "&lt;q&gt;" is written back unchanged and does not become
        // "&amp;lt;q&amp;gt;".
        const char* repl;
        bool all;
        bool replaced;
        const char* after;
    };
    // The search runs over the plain text, so a match may span runs, provided that those inside it
    // are inline. For "abc" in "a<em>b</em>cd" the opening tag moves before the replacement and
    // the closing tag behind it. In the last row "</span><span>" lies inside "ab" and is split the
    // same way, giving "<span><span>Z</span></span>". A <br/> or <b> inside the match blocks the
    // replacement, and an empty search text matches nothing.
    const Row rows[] = {
        {"<p>a<em>b</em>cd</p>", "abc", "X", true, true, "<p><em>X</em>d</p>"},
        {"a<br/>b", "ab", "X", true, false, "a<br/>b"},
        {"a<b>b</b>", "ab", "X", true, false, "a<b>b</b>"},
        {"<p>aa aa</p>", "aa", "b", true, true, "<p>b b</p>"},
        {"<p>aa aa</p>", "aa", "b", false, true, "<p>b aa</p>"},
        {"<p>x</p>", "", "y", true, false, "<p>x</p>"},
        {"<p>x</p>", "zz", "y", true, false, "<p>x</p>"},
        {"<p>a</p>b", "a", "&lt;q&gt;", true, true, "<p>&lt;q&gt;</p>b"},
        {"<p>aaa</p>", "a", "", true, true, "<p></p>"},
        {"<span>a</span><span>b</span>", "ab", "Z", true, true, "<span><span>Z</span></span>"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.html);
        CZQFormattedString f;
        f.SetHtml(r.html);
        EXPECT_EQ(f.ReplaceInPlainText(CZQString(r.find), CZQString(r.repl), r.all), r.replaced);
        EXPECT_EQ(Html(f), r.after);
    }
}

TEST(CZQFormattedString, AppendKeepsRunsInPlace) {
    CZQFormattedString a, b;
    a.SetHtml("<p>one</p>");
    b.SetHtml("x<b>y</b>");
    a.Append(b);
    EXPECT_EQ(Html(a), "<p>one</p>x<b>y</b>");
    // Plain text gains paragraphs first.
    CZQFormattedString plain;
    plain.SetUnescapedPlainText(CZQString("a<b"));
    plain.Append(b);
    EXPECT_EQ(Html(plain), "<p>a&lt;b</p>x<b>y</b>");

    CZQFormattedString c;
    c.SetHtml("<p>x</p>");
    // The text is escaped, wrapped in a paragraph and set off by a line feed. Append adds no such
    // separator between two formatted strings.
    c.AppendPlainText(CZQString("1 < 2"));
    EXPECT_EQ(Html(c), "<p>x</p>\n<p>1 &lt; 2</p>");
    c.PrependPlainText(CZQString("top"));
    EXPECT_EQ(Html(c), "<p>top</p>\n<p>x</p>\n<p>1 &lt; 2</p>");
    // Source and target are the same object, so the content must be doubled once even though the
    // target changes while it is read.
    c.Append(c);
    EXPECT_EQ(Html(c), "<p>top</p>\n<p>x</p>\n<p>1 &lt; 2</p><p>top</p>\n<p>x</p>\n<p>1 &lt; 2</p>");
}

TEST(CZQFormattedString, PositionsAndInlineChecks) {
    CZQFormattedString f;
    f.SetHtml("<p>a&amp;b<em>c</em></p>");  // plain "a&bc", runs at 0, 3, 4, 4
    // Looks strictly behind the position: the run at 0 does not count for 0, and nothing lies
    // beyond 4.
    EXPECT_EQ(f.GetFragmentFollowing(0), 1);
    EXPECT_EQ(f.GetFragmentFollowing(4), -1);
    int first = 0, last = 0, firstPos = 0;
    // Both ends are exclusive. The run at 3 is inside 0 to 4, but not inside 0 to 3, where it
    // touches the end. On failure first is set to -1.
    EXPECT_TRUE(f.GetFormatsIntersectingFragment(0, 4, first, last, firstPos));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(firstPos, 3);
    EXPECT_FALSE(f.GetFormatsIntersectingFragment(0, 3, first, last, firstPos));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(f.GetFormattedTextPosition(0), 3);
    // Three bytes for <p>, three for the plain text "a&b", four more because "&" is written as
    // "&amp;", and four for <em>. The position lies behind the tag that stands at 3.
    EXPECT_EQ(f.GetFormattedTextPosition(3), 3 + 3 + 4 + 4);
    // The plain text has 4 bytes, so 5 is past its end.
    EXPECT_EQ(f.GetFormattedTextPosition(5), -1);
    EXPECT_EQ(f.GetFormattedTextByteLen(), Html(f).size());

    struct Row {
        const char* text;
        bool inlineOnly;
    };
    // Names are compared whole and without regard to case, so <abbr> is not taken for <a>. One tag
    // that is not inline, a comment or an unfinished tag makes the answer false, while an empty
    // string passes.
    const Row rows[] = {{"", true},           {"<em>", true},        {"</SPAN>", true},  {"<a href=x>", true},
                        {"<abbr>", false},    {"<b>", false},        {"<!-- c -->", false}, {"<em", false},
                        {"<u/>", true},       {"<strong><br>", false}};
    for (const Row& r : rows) {
        EXPECT_EQ(CZQFormattedString::AreFormatsInStrInline(r.text, static_cast<unsigned>(strlen(r.text))),
                  r.inlineOnly)
            << r.text;
    }
}

TEST(CZQFormattedString, AttributeTextsAndValues) {
    CZQFormattedString f;
    f.SetHtml("<img src=\"a.png\" width=5 height=\"10\"><img><img  src='b.png'></img><!-- <img src=c> -->"
              "<IMG src=d><img\tsrc=a.png>");
    CZQStringList texts;
    EXPECT_EQ(f.GetTagAttributeStrings("img", texts), 3u);
    // Entries count from 1. The <img> without attributes adds none, so entry 2 comes from the tag
    // after it.
    EXPECT_EQ(S(*texts.GetStringAt(1)), "src=\"a.png\" width=5 height=\"10\"");
    EXPECT_EQ(S(*texts.GetStringAt(2)), "src='b.png'");

    CZQString v("keep");
    EXPECT_TRUE(CZQFormattedString::GetAttributeValue("width=5 height=\"10\"", "width", v));
    EXPECT_EQ(S(v), "5");
    EXPECT_TRUE(CZQFormattedString::GetAttributeValue("width=5 height=\"10\"", "height", v));
    EXPECT_EQ(S(v), "10");
    v = "keep";
    // A missing attribute returns false and leaves the output as it was. One that is present but
    // empty, like alt="" below, returns true and clears it.
    EXPECT_FALSE(CZQFormattedString::GetAttributeValue("width=5 height=\"10\"", "src", v));
    EXPECT_EQ(S(v), "keep");
    // The name occurs here only inside a quoted value, which must be skipped as a unit.
    EXPECT_FALSE(CZQFormattedString::GetAttributeValue("title=\"src=x\"", "src", v));
    EXPECT_TRUE(CZQFormattedString::GetAttributeValue("alt=\"\" src=x", "alt", v));
    EXPECT_EQ(S(v), "");
    EXPECT_TRUE(CZQFormattedString::GetAttributeValue("alt=\"a\\\"b\"", "alt", v));
    EXPECT_EQ(S(v), "a\\\"b");
    // Without a closing quote the value runs to the end of the text.
    EXPECT_TRUE(CZQFormattedString::GetAttributeValue("alt=\"open", "alt", v));
    EXPECT_EQ(S(v), "open");

    CZQStringSortedList sorted;
    EXPECT_EQ(f.GetTagAttributeValues("img", "src", sorted, false), 2u);
    CZQStringSet unique;
    EXPECT_EQ(f.GetUniqueTagAttributeValues("img", "src", unique), 2u);
    EXPECT_FALSE(f.AreImgTagsWellFormed());
    CZQFormattedString good;
    good.SetHtml("<img src=x width=\"3\" height=4>");
    EXPECT_TRUE(good.AreImgTagsWellFormed());
    good.SetHtml("<img src=x width=0 height=4>");
    EXPECT_FALSE(good.AreImgTagsWellFormed());
}

TEST(CZQFormattedString, EscapingIsSinglePass) {
    CZQString s("a<b>&c\"");
    // Returns the change in length: 3 each for "<" and ">", 4 for "&", 10 in all. The double quote
    // is left alone when escaping, although unescaping does decode &quot;.
    EXPECT_EQ(CZQFormattedString::EscapeStr(s), 10);
    EXPECT_EQ(S(s), "a&lt;b&gt;&amp;c\"");
    EXPECT_EQ(CZQFormattedString::UnescapeStr(s), -10);
    EXPECT_EQ(S(s), "a<b>&c\"");
    // Decoding "&amp;" yields "&", which must not join the following "lt;" and be decoded again.
    CZQString t("&amp;lt;&quot;");
    CZQFormattedString::UnescapeStr(t);
    EXPECT_EQ(S(t), "&lt;\"");
    CZQString u("<<<");
    // Start is inclusive and end exclusive, so just the middle "<" grows, by 3 bytes. The string
    // is then 6 long, and the next call, starting at 6, finds nothing to do.
    EXPECT_EQ(CZQFormattedString::EscapeSubString(u, 1, 2), 3);
    EXPECT_EQ(S(u), "<&lt;<");
    EXPECT_EQ(CZQFormattedString::EscapeSubString(u, 6, 99), 0);
    // Shrinks by 3 for "&lt;" alone. "&gt" lacks its semicolon and is not counted.
    EXPECT_EQ(CZQFormattedString::GetSubStrSizeDeltaIfUnescaped("&lt;&gt", 8, 0, 8), -3);
}

TEST(CZQFormattedStringList, WireFormAndClone) {
    CZQFormattedStringList list;
    for (const char* h : {"<b>a</b>", "plain", ""}) {
        CZQFormattedString* f = new CZQFormattedString();
        f->SetHtml(h);
        EXPECT_TRUE(list.AppendString(f));
    }
    EXPECT_FALSE(list.AppendString(nullptr));
    CZQFormattedStringList copy;
    list.CloneInto(copy);
    ASSERT_EQ(copy.GetCount(), 3u);
    for (uint32_t i = 1; i <= 3; ++i) EXPECT_TRUE(copy.FetchStringAt(i)->Equals(*list.FetchStringAt(i)));
    EXPECT_EQ(copy.FetchStringAt(4), nullptr);

    CZQReqBuffer empty;
    CZQFormattedStringList none;
    none.WriteToReqBuffer(empty);
    // An empty list is still written as its 4-byte count.
    EXPECT_EQ(empty.GetDetailLength(), 4u);
    empty.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_TRUE(copy.ReadFromReqBuffer(empty));
    EXPECT_EQ(copy.GetCount(), 3u);  // reading appends

    CZQReqBuffer hostile;
    // Promises far more entries than the buffer holds. The read has to fail and leave the three
    // present entries alone.
    hostile += 0x10000000u;
    hostile.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_FALSE(copy.ReadFromReqBuffer(hostile));
    EXPECT_EQ(copy.GetCount(), 3u);
}
