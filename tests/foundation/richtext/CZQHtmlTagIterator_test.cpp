/*
 * Drives an iterator over the tags of an HTML source and then over the attributes of the tag it
 * stands on, reading and rewriting both. A source can be a string, a rich text or a file. Rewrites
 * go straight into the string or rich text that was handed over, so tests inspect that object
 * afterwards, while a file refuses them. NextTag must succeed before attributes can be visited,
 * and a rewrite must leave the iterator at a valid place so that the walk can go on. Much of the
 * table data pins how quotes, backslashes and references survive writing and reading back.
 */
#include "foundation/richtext/CZQHtmlTagIterator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"
#include "foundation/richtext/CZQFormattedString.h"

namespace {

std::string S(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

struct Tag {
    std::string name;
    // As the tables show: 1 opening, 2 closing, 3 closed by "/>", 0 for a tag that the text ends
    // before it is complete.
    int kind;
    bool operator==(const Tag& o) const { return name == o.name && kind == o.kind; }
};

// Lets the test framework print name and kind when vectors of tags differ. It has to stand in the
// same namespace as Tag to be found.
std::ostream& operator<<(std::ostream& os, const Tag& t) {
    return os << t.name << "/" << t.kind;
}

std::vector<Tag> Tags(const std::string& html) {
    // A named string, because the iterator works on it by reference and it has to outlive the
    // loop.
    CZQString text(html.c_str());
    CZQHtmlTagIterator it;
    it.SetHtmlSource(text);
    std::vector<Tag> tags;
    while (it.NextTag()) {
        tags.push_back({S(it.GetTagName()), it.GetTagKind()});
        // Ends the loop if the iterator ever stops moving forward, so that such an error shows as
        // a failed comparison and not as a hang.
        if (tags.size() > 10000) break;
    }
    return tags;
}

std::vector<std::pair<std::string, std::string>> Attributes(const std::string& html) {
    CZQString text(html.c_str());
    CZQHtmlTagIterator it;
    it.SetHtmlSource(text);
    std::vector<std::pair<std::string, std::string>> attrs;
    // Looks at the first tag alone. Without a tag there are no attributes to list.
    if (!it.NextTag()) return attrs;
    while (it.NextAttribute()) attrs.emplace_back(S(it.GetAttributeName()), S(it.GetAttributeValue()));
    return attrs;
}

}  // namespace

TEST(CZQHtmlTagIterator, FindsTagsWithKinds) {
    struct Row {
        std::string html;
        std::vector<Tag> tags;
    };
    // A "<" opens a tag only if a name or "/" follows, so "a < b" has none and "<<<b>" has one. A
    // ">" inside quotes does not end the tag, which is why the row with the unclosed quote gives
    // kind 0. Comments are passed over, and one that never closes hides the rest of the text.
    const Row rows[] = {
        {"<p class=x>y</p><br/>", {{"p", 1}, {"p", 2}, {"br", 3}}},
        {"<!-- <b> -->", {}},
        {"<b><!-- x --><i>", {{"b", 1}, {"i", 1}}},
        {"a < b", {}},
        {"<a title=\"x>y\" href='>'>t</a>", {{"a", 1}, {"a", 2}}},
        {"<img src=a.png/>", {{"img", 3}}},
        {"x<b attr=\"open>", {{"b", 0}}},
        {"<b", {{"b", 0}}},
        {"<", {}},
        {"<<<b>", {{"b", 1}}},
        {"</ >", {{"", 2}}},
        {"<!-- never closed <b>", {}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Tags(r.html), r.tags) << r.html;
    }
}

TEST(CZQHtmlTagIterator, ReadsAttributes) {
    using A = std::vector<std::pair<std::string, std::string>>;
    struct Row {
        std::string html;
        A attrs;
    };
    // An unquoted value keeps its slash, so "a.png/" is read even though the tag counts as closed
    // by "/>". A bare name such as nowrap is skipped. "x=>" gives an empty value, but "x= >" gives
    // no attribute. Decoding is a single pass, "a&amp;amp;b" to "a&amp;b", and leaves "&#38;" as
    // it is.
    const Row rows[] = {
        {"<img src=a.png/>", {{"src", "a.png/"}}},
        {"<td nowrap class=x>", {{"class", "x"}}},
        {"<a href = \"q r\" title='t'>", {{"href", "q r"}, {"title", "t"}}},
        {"<a x=>", {{"x", ""}}},
        {"<a x= >", {}},
        {"<a x=\"a\\\"b\">", {{"x", "a\\\"b"}}},
        {"<br />", {}},
        {"</a x=1>", {{"x", "1"}}},
        {"<p x=\"unterminated", {{"x", "unterminated"}}},
        {"<img src=\"a&amp;b&lt;c&gt;&quot;d\">", {{"src", "a&b<c>\"d"}}},
        {"<img src=a&amp;amp;b alt='&#38;'>", {{"src", "a&amp;b"}, {"alt", "&#38;"}}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Attributes(r.html), r.attrs) << r.html;
    }
}

TEST(CZQHtmlTagIterator, ScopesAndClosingTags) {
    CZQString text("<div><p>a<div>b</div><img src=1></p></div><img src=2>");
    CZQHtmlTagIterator it;
    it.SetHtmlSource(text);
    ASSERT_TRUE(it.NextTag());  // outer div
    // Nesting is counted: the inner </div> at 15 belongs to the inner <div>, so the match is the
    // one at 36.
    EXPECT_TRUE(it.MoveToClosingTag());
    CZQString tag;
    it.GetCurTag(tag);
    EXPECT_EQ(S(tag), "</div>");
    EXPECT_EQ(it.GetCurTagStartAbsolutePosition(), 36);
    // Finds the lowercase tag, since names are compared without regard to case. The search goes on
    // from the closing tag, so it reaches the second image and not the one inside the paragraph.
    EXPECT_TRUE(it.NextTag(CZQString("IMG")));
    CZQString src;
    it.GetImageSourceFromTag(src);
    EXPECT_EQ(S(src), "2");

    it.SetIteratorPosition(0);  // scans from byte 1
    ASSERT_TRUE(it.NextTag(CZQString("p")));
    // The second name limits the search to the paragraph that the iterator is in.
    EXPECT_TRUE(it.NextTag(CZQString("img"), CZQString("p")));
    it.GetImageSourceFromTag(src);
    EXPECT_EQ(S(src), "1");
    EXPECT_FALSE(it.NextTag(CZQString("img"), CZQString("p")));  // leaves the paragraph
}

TEST(CZQHtmlTagIterator, RewritesTagsAndAttributes) {
    struct Row {
        const char* html;
        const char* attribute;  // attribute to stand on, or null for the tag
        int op;                 // 0 set value, 1 insert, 2 remove, 3 replace tag
        const char* value;
        const char* after;
    };
    // Removing an attribute takes one neighbouring stretch of white space with it, whether it came
    // first or last. An inserted one goes behind the others but before the "/" of "/>". Written
    // values are put in double quotes and encoded, so a quote in the value can't end it early and
    // start a new attribute.
    const Row rows[] = {
        {"<img src=a width=5>", "width", 2, nullptr, "<img src=a>"},
        {"<img width=5 src=a>", "width", 2, nullptr, "<img src=a>"},
        {"<img src=a/>", nullptr, 1, "5", "<img src=a w=\"5\"/>"},
        {"<img src=a>", nullptr, 1, "5", "<img src=a w=\"5\">"},
        {"<img src=a>x", "src", 0, "b.png", "<img src=\"b.png\">x"},
        {"<img src=a>", "src", 0, "x\" onerror=\"alert(1)", "<img src=\"x&quot; onerror=&quot;alert(1)\">"},
        {"<img src=a>", "src", 0, "a?x=1&y=2&amp;z", "<img src=\"a?x=1&amp;y=2&amp;amp;z\">"},
        {"<img src=a>", nullptr, 1, "<b>", "<img src=a w=\"&lt;b&gt;\">"},
        {"a<b>c</b>", nullptr, 3, "<i>", "a<i>c</b>"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.html);
        CZQString text(r.html);
        CZQHtmlTagIterator it;
        it.SetHtmlSource(text);
        ASSERT_TRUE(it.NextTag());
        if (r.attribute) {
            ASSERT_TRUE(it.NextAttribute(CZQString(r.attribute)));
        }
        switch (r.op) {
            case 0: EXPECT_TRUE(it.SetCurAttributeValue(CZQString(r.value))); break;
            case 1: EXPECT_TRUE(it.InsertAttributeInCurTag(CZQString("w"), CZQString(r.value))); break;
            case 2: EXPECT_TRUE(it.RemoveCurAttribute()); break;
            case 3: EXPECT_TRUE(it.ReplaceCurTag(CZQString(r.value))); break;
        }
        // The string given to SetHtmlSource is itself changed, so there is no result to fetch
        // back.
        EXPECT_EQ(S(text), r.after);
        // The iterator stays on the rewritten tag and goes on after it.
        CZQString tag;
        it.GetCurTag(tag);
        EXPECT_EQ(tag.GetLength() > 0, true);
        // The tag start and the returned tag text must describe the same bytes of the changed
        // string. A start or length left over from before the rewrite would fail here.
        EXPECT_EQ(S(text).substr(static_cast<size_t>(it.GetTagStart()), tag.GetLength()), S(tag));
    }
}

// A value written by the iterator, set or inserted, reads back as it was
// given, also when it holds what looks like a reference already.
TEST(CZQHtmlTagIterator, WrittenValuesReadBackAsGiven) {
    // A backslash at the very end is written as "&#92;", because it would otherwise shield the
    // closing quote and the value would run on. Of two final backslashes only the last is changed,
    // and those in the middle stay. A value that already holds "&#92;" gets its "&" encoded, so
    // the two cases stay distinct when read.
    const struct {
        const char* value;
        const char* written;  // the attribute's bytes in the tag
    } rows[] = {
        {"a&b.png", "\"a&amp;b.png\""},
        {"x\" onerror=\"y", "\"x&quot; onerror=&quot;y\""},
        {"<b>", "\"&lt;b&gt;\""},
        {"plain", "\"plain\""},
        {"R&amp;D.png", "\"R&amp;amp;D.png\""},
        {"a&lt;b", "\"a&amp;lt;b\""},
        {"x&copy;.png", "\"x&amp;copy;.png\""},
        {"a?x=1&y=2&amp;z", "\"a?x=1&amp;y=2&amp;amp;z\""},
        {"&#38;&quot;&", "\"&amp;#38;&amp;quot;&amp;\""},
        {"C:\\dir\\", "\"C:\\dir&#92;\""},
        {"a\\\\", "\"a\\&#92;\""},
        {"a\\\\b", "\"a\\\\b\""},
        {"\\", "\"&#92;\""},
        {"\"", "\"&quot;\""},
        {"x\"y", "\"x&quot;y\""},
        {"\\\"", "\"\\&quot;\""},
        {"a&#92;", "\"a&amp;#92;\""},
    };
    for (const auto& r : rows) {
        for (const bool insert : {false, true}) {
            SCOPED_TRACE(std::string(r.value) + (insert ? " inserted" : " set"));
            // The width and the <br> behind the written value act as markers: if the value
            // swallowed its closing quote, one of them would no longer be found.
            CZQString text("<img src=old.png width=5><br>");
            CZQHtmlTagIterator it;
            it.SetHtmlSource(text);
            ASSERT_TRUE(it.NextTag());
            // Insertion uses a name that the tag does not have yet, so the later lookup can't hit
            // the old src.
            const char* name = insert ? "alt" : "src";
            if (insert) {
                ASSERT_TRUE(it.InsertAttributeInCurTag(CZQString(name), CZQString(r.value)));
            } else {
                ASSERT_TRUE(it.NextAttribute(CZQString(name)));
                ASSERT_TRUE(it.SetCurAttributeValue(CZQString(r.value)));
            }
            EXPECT_NE(S(text).find(std::string(name) + "=" + r.written), std::string::npos) << S(text);
            // Reads both the written attribute and its neighbour, each with a fresh iterator that
            // knows nothing of the rewrite.
            for (const auto& expected : {std::make_pair(name, r.value), std::make_pair("width", "5")}) {
                CZQHtmlTagIterator again;
                again.SetHtmlSource(text);
                ASSERT_TRUE(again.NextTag());
                ASSERT_TRUE(again.NextAttribute(CZQString(expected.first)));
                EXPECT_EQ(S(again.GetAttributeValue()), expected.second);
                ASSERT_TRUE(again.NextTag()) << "the tag still ends where it did";
                EXPECT_EQ(S(again.GetTagName()), "br");
            }
        }
    }
}

// Values stored by other writers read as they always did: a backslash before
// a quote keeps that quote inside the value, and only the references the
// writer makes are decoded.
TEST(CZQHtmlTagIterator, StoredValuesReadAsBefore) {
    // The backslash itself stays in the value. The href row checks that the search goes on behind
    // the real closing quote, not at the shielded one. In the last row "&amp;#92;" becomes "&#92;"
    // and must not turn into a backslash in a second step.
    const struct {
        const char* html;
        const char* name;
        const char* value;
    } rows[] = {
        {"<a title=\"say \\\"hi\\\"\" href=x>", "title", "say \\\"hi\\\""},
        {"<a title=\"say \\\"hi\\\"\" href=x>", "href", "x"},
        {"<img src=\"C:\\dir\\a.png\" width=2>", "src", "C:\\dir\\a.png"},
        {"<img src='it\\'s' width=2>", "src", "it\\'s"},
        {"<img src=\"a&amp;b&#38;c\">", "src", "a&b&#38;c"},
        {"<img src=\"a&amp;#92;\">", "src", "a&#92;"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.html);
        CZQString text(r.html);
        CZQHtmlTagIterator it;
        it.SetHtmlSource(text);
        ASSERT_TRUE(it.NextTag());
        ASSERT_TRUE(it.NextAttribute(CZQString(r.name)));
        EXPECT_EQ(S(it.GetAttributeValue()), r.value);
    }
}

// After a removal the iterator stands on the attribute that followed, whole,
// whether or not white space went with the removed one.
TEST(CZQHtmlTagIterator, RemovingAnAttributeStandsOnTheNextOne) {
    const struct {
        const char* html;
        const char* remove;
        const char* after;
        const char* next;  // name=value of the attribute stood on, or "" for none
    } rows[] = {
        {"<img width=\"5\"src=a>", "width", "<img src=a>", "src=a"},
        {"<img width='5'alt=\"x\" src=a>", "width", "<img alt=\"x\" src=a>", "alt=x"},
        {"<img width=5 src=a>", "width", "<img src=a>", "src=a"},
        {"<img src=a width=5 alt=b>", "width", "<img src=a alt=b>", "alt=b"},
        {"<img src=a width=5>", "width", "<img src=a>", ""},
        {"<img src=a width=\"5\"/>", "width", "<img src=a/>", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.html);
        CZQString text(r.html);
        CZQHtmlTagIterator it;
        it.SetHtmlSource(text);
        ASSERT_TRUE(it.NextTag());
        ASSERT_TRUE(it.NextAttribute(CZQString(r.remove)));
        ASSERT_TRUE(it.RemoveCurAttribute());
        EXPECT_EQ(S(text), r.after);
        std::string on;
        // If the last attribute was removed, the iterator stands on none, and the empty string
        // matches the expected "".
        if (it.IsOnAttribute()) {
            on = S(it.GetAttributeName()) + "=" + S(it.GetAttributeValue());
        }
        EXPECT_EQ(on, r.next);
    }
}

TEST(CZQHtmlTagIterator, ImageSizes) {
    CZQString text("<img src=a width=5><img height=\"7\" src=b>");
    CZQHtmlTagIterator it;
    it.SetHtmlSource(text);
    ASSERT_TRUE(it.NextTag());
    // Started at -1 to show that a missing height is reported as 0 and not left unset.
    int w = -1, h = -1;
    it.GetImageSizeFromTag(w, h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 0);
    // The existing width is changed in place and the missing height is added at the end.
    it.SetImageSizeOnTag(8, 9);
    EXPECT_EQ(S(text), "<img src=a width=\"8\" height=\"9\"><img height=\"7\" src=b>");
    ASSERT_TRUE(it.NextTag());
    // A size of 0 is not written, so no width attribute appears.
    it.SetImageSizeOnTag(0, 3);
    EXPECT_EQ(S(text), "<img src=a width=\"8\" height=\"9\"><img height=\"3\" src=b>");
    EXPECT_FALSE(it.NextTag());
}

// Reading or writing an image's size or source leaves the iterator on the
// attribute it stood on, wherever a rewrite moved it.
TEST(CZQHtmlTagIterator, ImageTagMembersKeepTheAttributePosition) {
    // Setting the size can lengthen attributes in front of the current one. In "<img width=5
    // src=a>" the width grows from 5 to "8" with quotes, so src moves by 2 bytes, and the new
    // height behind it becomes the next attribute. When both sizes already exist nothing is added,
    // so alt stays the last one. Standing on no attribute must also be kept, and the next step
    // then starts at the first.
    struct Row {
        const char* html;
        const char* standOn;  // null: on no attribute
        int op;               // 0 read the size, 1 read the source, 2 set the size 8 x 9
        const char* after;    // the current attribute afterwards
        const char* next;     // the attribute after it
    } rows[] = {
        {"<img src=a width=5>", "src", 2, "src=a", "width=\"8\""},
        {"<img width=5 src=a>", "src", 2, "src=a", "height=\"9\""},
        {"<img width=5 src=a>", "width", 2, "width=\"8\"", "src=a"},
        {"<img height=7 width=5 src=a alt=x>", "alt", 2, "alt=x", ""},
        {"<img src=a width=5>", nullptr, 2, "", "src=a"},
        {"<img src=a width=5 height=6>", "width", 0, "width=5", "height=6"},
        {"<img width=5 src=a alt=x>", "width", 1, "width=5", "src=a"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.html) + " on " + (r.standOn ? r.standOn : "-") + " op " +
                     std::to_string(r.op));
        CZQString text(r.html);
        CZQHtmlTagIterator it;
        it.SetHtmlSource(text);
        ASSERT_TRUE(it.NextTag());
        if (r.standOn) {
            ASSERT_TRUE(it.NextAttribute(CZQString(r.standOn)));
        }
        int w = 0, h = 0;
        CZQString src;
        switch (r.op) {
            case 0: it.GetImageSizeFromTag(w, h); break;
            case 1: it.GetImageSourceFromTag(src); break;
            case 2: it.SetImageSizeOnTag(8, 9); break;
        }
        CZQString attribute;
        it.GetCurAttribute(attribute);
        EXPECT_EQ(S(attribute), r.after);
        if (r.standOn) {
            EXPECT_EQ(S(it.GetAttributeName()), r.standOn);
        }
        CZQString next;
        // Left empty when there is no further attribute, which is what "" in the table expects.
        if (it.NextAttribute()) it.GetCurAttribute(next);
        EXPECT_EQ(S(next), r.next);
    }
}

TEST(CZQHtmlTagIterator, RichTextSourceSeesOnlyRuns) {
    CZQFormattedString f;
    // The decoded plain text contains "<b>", which looks like a tag but is text. Only the two
    // images are markup.
    f.SetHtml("a &lt;b&gt; c<img src=x.png>d<img src='y.png' width=1>");
    CZQHtmlTagIterator it;
    it.SetHtmlSource(f);
    std::vector<std::string> names;
    while (it.NextTag()) names.push_back(S(it.GetTagName()));
    EXPECT_EQ(names, (std::vector<std::string>{"img", "img"}));

    CZQHtmlTagIterator again;
    again.SetHtmlSource(f);
    ASSERT_TRUE(again.NextTag());
    ASSERT_TRUE(again.NextAttribute(CZQString("src")));
    EXPECT_TRUE(again.SetCurAttributeValue(CZQString("new.png")));
    CZQString html;
    f.GetFormattedText(html, false);
    EXPECT_EQ(S(html), "a &lt;b&gt; c<img src=\"new.png\">d<img src='y.png' width=1>");
    // Gaps count plain text, "a <b> c" with 7 bytes and "d" with 1, so a longer run leaves them
    // unchanged.
    EXPECT_EQ(f.GetGaps(), (std::vector<int32_t>{7, 1}));
    // Out-of-range rewrites are refused.
    CZQFormattedStringHtmlSource src(f);
    // There are two runs, so fragment 5 does not exist. The next two calls name a fragment that
    // does, but a start beyond it or below zero.
    EXPECT_FALSE(src.ReplaceCharsAtInFragment(5, 0, 1, CZQString("x")));
    EXPECT_FALSE(src.ReplaceCharsAtInFragment(0, 999, 1, CZQString("x")));
    EXPECT_FALSE(src.ReplaceCharsAtInFragment(0, -1, 1, CZQString("x")));

    CZQHtmlTagConstIterator cit;
    cit.SetHtmlSource(f);
    EXPECT_TRUE(cit.NextTag());
}

TEST(CZQHtmlTagIterator, FileSourceReadsLinesAndRefusesWrites) {
    tmoxtest::TempDir dir;
    const std::string path = dir.path() + "/page.html";
    {
        std::ofstream out(path);
        out << "<html>\n<body class=x>text\n<!-- a\n<b> -->\n<img src=z>\n";
    }
    CZQFileHtmlSource* source = new CZQFileHtmlSource(CZQString(path.c_str()));
    // One fragment per line. The comment spans two of them, and its end must be found across that
    // border or the <b> would be reported as a tag.
    EXPECT_EQ(source->GetNumFragments(), 5);
    CZQHtmlTagIterator it;
    it.SetHtmlSource(source);
    std::vector<std::string> names;
    std::vector<int> starts;
    while (it.NextTag()) {
        names.push_back(S(it.GetTagName()));
        starts.push_back(it.GetCurTagStartAbsolutePosition());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"html", "body", "img"}));
    // Positions run through the whole file and include the line feeds: 7 bytes for the first line,
    // then 19, 7 and 8, which puts the image at 41.
    EXPECT_EQ(starts, (std::vector<int>{0, 7, 41}));
    CZQString html;
    // Both ends are inclusive, so 7 to 11 gives the 5 bytes "<body". A range past the end is
    // refused.
    EXPECT_TRUE(source->GetHtml(7, 11, html));
    EXPECT_EQ(S(html), "<body");
    EXPECT_FALSE(source->GetHtml(7, 9999, html));
    // Position 8 lies in the second line, and fragments count from 0.
    EXPECT_EQ(source->GetFragmentIndexForPosition(8), 1);
    EXPECT_EQ(source->GetFragmentIndexForPosition(9999), -1);
    EXPECT_FALSE(source->ReplaceCharsAtInFragment(0, 0, 1, CZQString("x")));

    CZQFileHtmlSource missing(CZQString((dir.path() + "/none.html").c_str()));
    // A file that can't be opened acts as an empty source.
    EXPECT_EQ(missing.GetNumFragments(), 0);
}

TEST(CZQHtmlTagIterator, NoSourceNoTag) {
    // Without a source every call below must fail quietly. The position is -1, and GetCurTag
    // clears its output instead of leaving the old text in it.
    CZQHtmlTagIterator it;
    EXPECT_FALSE(it.NextTag());
    EXPECT_FALSE(it.NextAttribute());
    EXPECT_FALSE(it.ReplaceCurTag(CZQString("x")));
    EXPECT_FALSE(it.SetCurAttributeValue(CZQString("x")));
    EXPECT_FALSE(it.RemoveCurAttribute());
    EXPECT_EQ(it.GetIteratorPosition(), -1);
    CZQString tag("x");
    it.GetCurTag(tag);
    EXPECT_TRUE(tag.IsEmpty());
}
