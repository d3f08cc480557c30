/*
 * HTML fragments, file names and wire buffers go through the editor helpers, and the full result
 * is compared with the expected bytes. Many helpers rewrite their CZQString in place, so their
 * rows pair an input with the text left behind. The image tests join two parts:
 * RemoveTinyMCEImagePrefixes reduces a source to an escaped file name, and CZQFormattedString must
 * then find that image by its unescaped name. The temporary file test works on real entries in
 * /tmp and removes them itself.
 */
#include "foundation/richtext/WysiwygUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "foundation/richtext/CZQFormattedString.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

// Built from pointer and length, so a zero byte inside the string is compared too instead of
// ending it.
std::string S(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

// The two UTF-8 bytes of U+00A0, the no-break space that the HTML entity &nbsp; stands for.
const std::string NB = "\xC2\xA0";

std::string Html(const CZQFormattedString& f) {
    CZQString out;
    f.GetFormattedText(out, false);
    return S(out);
}

}  // namespace

TEST(WysiwygUtils, ImageSourceMatching) {
    struct Row {
        const char* source;
        const char* find;
        bool ending;
        bool match;
    };
    // With ending set, the name must close the source and stand at its start or after a colon or
    // space: "cid:image1.png" and "a image1.png" match, "x/image1.png" and "myimage1.png" do not.
    // A trailing space in the source is ignored. Without ending, "cid:image1.png" no longer
    // matches because the whole source has to be equal. An empty name matches nothing.
    const Row rows[] = {
        {"cid:image1.png", "image1.png", true, true},   {"image1.png ", "image1.png", true, true},
        {"x/image1.png", "image1.png", true, false},    {"myimage1.png", "image1.png", true, false},
        {"a image1.png", "image1.png", true, true},     {"   ", "image1.png", true, false},
        {"png", "image1.png", true, false},             {"image1.png", "image1.png", false, true},
        {"cid:image1.png", "image1.png", false, false}, {"anything", "", true, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(WysiwygUtils::DoesImgSrcMatchForReplace(CZQString(r.source), CZQString(r.find), r.ending), r.match)
            << r.source << " / " << r.find;
    }
}

TEST(WysiwygUtils, CleaningEditorHtml) {
    struct Row {
        std::string in, out;
        void (*fn)(CZQString&);
    };
    // Each row names the cleaner it runs. The literal holding \x7F is split before the "c" because
    // c is a hex digit and would be read as part of the escape. Tags that are cut off, such as
    // "<pre" or a style element without its end, must come back unchanged and not swallow the text
    // after them. List items with no visible content get a no-break space.
    const Row rows[] = {
        {"<ul><li></li><li> </li></ul>", "\n<ul><li>" + NB + "</li>\n<li>" + NB + "</li>\n</ul>",
         WysiwygUtils::CleanTinyMCEHTML},
        {"a&nbsp;b\x7F" "c", "a" + NB + "b&c", WysiwygUtils::CleanTinyMCEHTML},
        {"<a name=top>Top</a><a href=x>y</a>", "Top<a href=x>y</a>", WysiwygUtils::RemoveUnsupportedHtmlTags},
        {"<A NAME=\"t\">T</A>", "T", WysiwygUtils::RemoveUnsupportedHtmlTags},
        {"<pre class=x>code</PRE>", "code", WysiwygUtils::RemoveUnsupportedHtmlTags},
        {"<a name=x", "<a name=x", WysiwygUtils::RemoveUnsupportedHtmlTags},
        {"<pre", "<pre", WysiwygUtils::RemoveUnsupportedHtmlTags},
        {"a<style>p{}</style>b<STYLE x>q</style>c", "abc", WysiwygUtils::RemoveHtmlStyleTags},
        {"a<style>never closed", "a<style>never closed", WysiwygUtils::RemoveHtmlStyleTags},
        {"a\r\nb\nc\rd", "abcd", WysiwygUtils::RemoveNewlinesFromHTML},
        {"a" + NB + "b", "a&nbsp;b", WysiwygUtils::ReplaceNonBreakingSpaceCharacterWithNbsp},
        {"a" + NB + "b", "a b", WysiwygUtils::ReplaceNonBreakingSpaceCharacterWithPlainSpace},
        {"<p>a</p><p>b</p><table><tr><td>1</td><td>2</td></tr></table><br>",
         "<p>a</p>\n<p>b</p>\n<table><tr><td>1</td> <td>2</td></tr>\n</table>\n<br>",
         WysiwygUtils::MakeHtmlPlainTextDisplayable},
    };
    for (const Row& r : rows) {
        CZQString s(r.in.c_str());
        r.fn(s);
        EXPECT_EQ(S(s), r.out) << r.in;
    }
}

TEST(WysiwygUtils, ImagePrefixesLeaveOnlyFileNames) {
    struct Row {
        const char* in;
        const char* out;
    };
    // The source is unescaped once, cut at the question mark and then after the last slash or
    // backslash, and written back escaped in double quotes. For "/u/a&lt;b&copy;.png?x=1&amp;y"
    // the &lt; becomes a bracket and returns as &lt;, while &copy; is not decoded, so its
    // ampersand turns into &amp;. A last part of ".." leaves an empty source. Tags other than img
    // keep their src.
    const Row rows[] = {
        {"<img src=\"file:///Users/x/pic.png?v=1\">", "<img src=\"pic.png\">"},
        {"<IMG SRC='../../etc/passwd'>", "<IMG SRC=\"passwd\">"},
        {"<img src=\"C:\\\\dir\\\\a.gif\">", "<img src=\"a.gif\">"},
        {"<img src=\"/a/..\">", "<img src=\"\">"},
        {"<p src=/x/y>", "<p src=/x/y>"},
        // A file named "R&amp;D.png" keeps its name.
        {"<img src=\"file:///home/u/R&amp;amp;D.png\">", "<img src=\"R&amp;amp;D.png\">"},
        {"<img src=\"/u/a&lt;b&copy;.png?x=1&amp;y\">", "<img src=\"a&lt;b&amp;copy;.png\">"},
    };
    for (const Row& r : rows) {
        CZQString s(r.in);
        WysiwygUtils::RemoveTinyMCEImagePrefixes(s);
        EXPECT_EQ(S(s), r.out) << r.in;
        // A second pass changes nothing.
        WysiwygUtils::RemoveTinyMCEImagePrefixes(s);
        EXPECT_EQ(S(s), r.out) << r.in;
    }
}

TEST(WysiwygUtils, ImageLimits) {
    struct Row {
        unsigned long long size;
        unsigned w, h;
        bool ok;
        const char* message;
    };
    // The size limit is inclusive: 10485760 is 10 * 1024 * 1024 and passes, one byte more fails.
    // When width and height are both out of range, as in the third row, the message is about the
    // width.
    const Row rows[] = {
        {10485760, 9999, 9999, true, ""},
        {10485761, 1, 1, false, "Images must be 10 MB or smaller."},
        {1, 10000, 10000, false, "Image width must be between 1 and 9999 pixels."},
        {1, 1, 10000, false, "Image height must be between 1 and 9999 pixels."},
    };
    for (const Row& r : rows) {
        // Declared inside the loop so that the passing row shows an error string left empty, not a
        // message kept from another row.
        CZQString error;
        EXPECT_EQ(WysiwygUtils::IsValidWYSIWYGImage(r.size, r.w, r.h, &error), r.ok);
        EXPECT_EQ(S(error), r.message);
        // The error pointer is optional; without it the answer must be the same.
        EXPECT_EQ(WysiwygUtils::IsValidWYSIWYGImage(r.size, r.w, r.h, nullptr), r.ok);
    }
    // Format names match in any letter case but are given without the dot.
    EXPECT_TRUE(WysiwygUtils::ValidateImageFormat(CZQString("JPeG")));
    EXPECT_FALSE(WysiwygUtils::ValidateImageFormat(CZQString(".png")));
    EXPECT_FALSE(WysiwygUtils::ValidateImageFormat(CZQString("tiff")));
    // Unlike the format check, the .dat ending is matched with its letter case.
    EXPECT_TRUE(WysiwygUtils::IsArchiveInlineImage(CZQString("a.dat")));
    EXPECT_FALSE(WysiwygUtils::IsArchiveInlineImage(CZQString("a.DAT")));
}

TEST(WysiwygUtils, TemporaryCopyTakesAFreeNameAndNeverFollowsLinks) {
    tmoxtest::TempDir src;
    // The process id keeps names in the shared /tmp apart between parallel runs. The dot in "a.b"
    // shows that the counter goes before the last extension, giving "_a.b_2.png".
    const std::string base = "tmoxrt_" + std::to_string(getpid()) + "_a.b";
    const std::string tmp = "/tmp/";
    const std::string source = src.write(base + ".png", "image bytes");
    tmoxtest::TempDir other;
    const std::string victim = other.file("victim");
    // The plain name is taken; a dangling link holds the next one.
    { FILE* f = fopen((tmp + base + ".png").c_str(), "w"); ASSERT_NE(f, nullptr); fclose(f); }
    // The link target does not exist, so a check that follows links would take this name for free,
    // and opening it for writing would create the victim file. The access call further down proves
    // that this did not happen.
    ASSERT_EQ(symlink(victim.c_str(), (tmp + base + "_1.png").c_str()), 0);

    // A preset value shows whether the output is written; the failing calls below must leave
    // theirs alone.
    CZQString temporary("unchanged");
    const bool ok = WysiwygUtils::MakeTemporaryFileFromLocalFile(CZQString(source.c_str()), temporary);
    EXPECT_TRUE(ok);
    EXPECT_EQ(S(temporary), tmp + base + "_2.png");
    EXPECT_EQ(tmoxtest::TempDir::read(tmp + base + "_2.png"), "image bytes");
    EXPECT_EQ(access(victim.c_str(), F_OK), -1);
    // The two names placed by the test and the one made by the copy are removed here, or a later
    // run with the same process id would find them taken.
    for (const char* suffix : {".png", "_1.png", "_2.png"}) unlink((tmp + base + suffix).c_str());

    CZQString none("unchanged");
    // A name that is just an extension has an empty base and is refused, although the source file
    // exists.
    EXPECT_FALSE(WysiwygUtils::MakeTemporaryFileFromLocalFile(CZQString(src.write(".png", "x").c_str()), none));
    EXPECT_EQ(S(none), "unchanged");
    EXPECT_FALSE(WysiwygUtils::MakeTemporaryFileFromLocalFile(CZQString(src.file("missing.png").c_str()), none));
    EXPECT_EQ(S(none), "unchanged");

    // A file named "..png" (base ".") is a file like another: copied under
    // its own name, or the next free one.
    CZQString dotted;
    ASSERT_TRUE(WysiwygUtils::MakeTemporaryFileFromLocalFile(CZQString(src.write("..png", "dots").c_str()), dotted));
    const std::string made = S(dotted);
    // Another program may already hold "/tmp/..png", so a numbered name passes as well. The first
    // comparison spans the length of "/tmp/" plus two, which is the text "/tmp/._".
    EXPECT_TRUE(made == tmp + "..png" || (made.compare(0, tmp.size() + 2, tmp + "._") == 0 &&
                                         made.size() > 4 && made.compare(made.size() - 4, 4, ".png") == 0))
        << made;
    EXPECT_EQ(tmoxtest::TempDir::read(made), "dots");
    unlink(made.c_str());
}

TEST(WysiwygUtils, NameMapWireForm) {
    WysiwygUtils::CZQStringMap names;
    names[CZQString("b")] = CZQString("2");
    names[CZQString("a")] = CZQString("1");
    CZQReqBuffer b;
    WysiwygUtils::WriteToReqBuffer(names, b);
    // The map size comes first, then each key and value, each with a four-byte length, low byte
    // first. That makes 4 + 4 * 5 = 24 bytes. Entries leave in key order, so "a" precedes "b"
    // although it was added later.
    const uint8_t expected[] = {2, 0, 0, 0, 1, 0, 0, 0, 'a', 1, 0, 0, 0, '1', 1, 0, 0, 0, 'b', 1, 0, 0, 0, '2'};
    // Must stop the test on a mismatch, since the memcmp below reads the full expected length.
    ASSERT_EQ(b.GetDetailLength(), sizeof expected);
    EXPECT_EQ(0, memcmp(b.GetData() + CZQReqBuffer::kHeaderSize, expected, sizeof expected));
    // Reading starts at the cursor, which has to be set just past the header first.
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    WysiwygUtils::CZQStringMap back;
    // Reading adds entries but does not replace a key that is already there, so "a" keeps "old".
    back[CZQString("a")] = CZQString("old");
    WysiwygUtils::ReadFromReqBuffer(b, back);
    // Checked before the lookups, because operator[] on a map would add a missing key and hide the
    // loss.
    EXPECT_EQ(back.size(), 2u);
    EXPECT_EQ(S(back[CZQString("a")]), "old");
    EXPECT_EQ(S(back[CZQString("b")]), "2");

    CZQReqBuffer hostile;
    // Announces over two billion entries with no data behind the count; the read has to end with
    // an empty map.
    hostile += 0x7FFFFFFF;
    hostile.SetCursor(CZQReqBuffer::kHeaderSize);
    WysiwygUtils::CZQStringMap none;
    WysiwygUtils::ReadFromReqBuffer(hostile, none);
    EXPECT_TRUE(none.empty());
}

TEST(WysiwygUtils, SplittingTags) {
    CZQFormatRunList starts, ends, selfClosing;
    const char text[] = "x<b><i/></b><em";
    // The length leaves out the terminating zero. Plain text goes to none of the lists, and the
    // unfinished "<em" at the end still lands among the start tags.
    WysiwygUtils::ParseFormatsString(text, sizeof text - 1, starts, ends, selfClosing);
    // Reads the list's pool as one joined text, so the order of the runs is checked along with
    // their content.
    auto all = [](const CZQFormatRunList& l) { return std::string(l.GetPool(), l.GetUsedSize()); };
    EXPECT_EQ(all(starts), "<b><em");
    EXPECT_EQ(all(ends), "</b>");
    EXPECT_EQ(all(selfClosing), "<i/>");

    struct Row {
        const char* text;
        int kind, length;
    };
    // Kinds 1, 2 and 3 are start, end and self-closing tags, with the length counting both
    // brackets. Kind 0 means no complete tag at the first character: "a<b>" gives it because the
    // tag begins later.
    const Row rows[] = {{"<b>x", 1, 3}, {"</b>", 2, 4}, {"<br/>", 3, 5}, {"<b", 0, 2}, {"<bxx", 0, 0}, {"a<b>", 0, 0}};
    for (const Row& r : rows) {
        WysiwygUtils::TagInfo info;
        WysiwygUtils::ParseTag(r.text, static_cast<int>(strlen(r.text)), info);
        EXPECT_EQ(info.kind, r.kind) << r.text;
        EXPECT_EQ(info.length, r.length) << r.text;
    }
}

// An image given a source with an ampersand is found again by that source.
TEST(CZQFormattedStringImages, ASourceWrittenIsFoundByItsName) {
    CZQFormattedString f;
    f.SetHtml("<p><img src=old.png></p>");
    // The new source is written in quotes with its ampersand escaped, although the old one was
    // unquoted. The next call finds it by the plain name "a&b.png", so matching must unescape the
    // attribute first.
    ASSERT_TRUE(f.ReplaceSrcValue(CZQString("old.png"), CZQString("a&b.png"), true));
    EXPECT_EQ(Html(f), "<p><img src=\"a&amp;b.png\"></p>");
    EXPECT_TRUE(f.ReplaceSrcValue(CZQString("a&b.png"), CZQString("c.png"), true));
    EXPECT_EQ(Html(f), "<p><img src=\"c.png\"></p>");
    f.SetHtml("<img src=\"x&amp;y.png\">");
    // Matches by the unescaped name, yet the source itself must stay as written and just gain the
    // two attributes.
    EXPECT_TRUE(f.ApplySizeIfMissing(CZQString("x&y.png"), 7, 8));
    EXPECT_EQ(Html(f), "<img src=\"x&amp;y.png\" width=\"7\" height=\"8\">");
}

// An image whose file is named "R&amp;D.png" is found by that name once its
// source is reduced to the file name, and keeps the name when given it again.
TEST(CZQFormattedStringImages, AFileNameThatLooksEscapedIsFoundByItsName) {
    CZQString html("<p><img src=\"file:///home/u/R&amp;amp;D.png\"></p>");
    WysiwygUtils::RemoveTinyMCEImagePrefixes(html);
    CZQFormattedString f;
    f.SetHtml(S(html).c_str());
    // The attribute reads "R&amp;amp;D.png" and is unescaped once, to "R&amp;D.png". Finding it as
    // "R&D.png" would mean it had been unescaped twice.
    EXPECT_FALSE(f.ReplaceSrcValue(CZQString("R&D.png"), CZQString("c.png"), true));
    ASSERT_TRUE(f.ReplaceSrcValue(CZQString("R&amp;D.png"), CZQString("R&amp;D.png"), true));
    EXPECT_EQ(Html(f), "<p><img src=\"R&amp;amp;D.png\"></p>");
    // With a height of 0 no size is written at all, not even the width of 7.
    EXPECT_TRUE(f.ReplaceImageTagsSourceAndSize(CZQString("R&amp;D.png"), CZQString("x&copy;.png"), 7, 0));
    EXPECT_EQ(Html(f), "<p><img src=\"x&amp;copy;.png\"></p>");
    // Adds a width and a height so that the next call has something to remove; the result after it
    // shows neither.
    EXPECT_TRUE(f.ApplySizeIfMissing(CZQString("x&copy;.png"), 7, 8));
    EXPECT_TRUE(f.ReplaceImageTagsSourceAndRemoveSize(CZQString("x&copy;.png"), CZQString("a&lt;b"), true, 0, 0));
    EXPECT_EQ(Html(f), "<p><img src=\"a&amp;lt;b\"></p>");
    EXPECT_TRUE(f.ReplaceSrcValueUsingIterator(CZQString("a&lt;b"), CZQString("d.png"), false, false));
    EXPECT_EQ(Html(f), "<p><img src=\"d.png\"></p>");
}

TEST(CZQFormattedStringImages, RewritesImageTags) {
    struct Row {
        const char* html;
        int op;
        bool result;
        const char* after;
    };
    // The op column picks the call in the switch below. Op 0 stops after the first match and op 1
    // changes both. In op 2 the width before src stays and the attributes after it are replaced by
    // 40 and 50. Op 3 drops the width of 2000, which is above the limit of 1000, and keeps the
    // height of 3. Op 4 appends both sizes even though a height stands before src. A call without
    // a matching image returns false and leaves the text alone.
    const Row rows[] = {
        {"<p><img src=\"cid:a.png\" width=5></p><img src=a.png>", 0, true,
         "<p><img src=\"new.png\" width=5></p><img src=a.png>"},
        {"<img src=\"cid:a.png\"><img src=a.png>", 1, true, "<img src=\"new.png\"><img src=\"new.png\">"},
        {"<img width=1 src=a.png width=2 height=3>", 2, true,
         "<img width=1 src=\"new.png\" width=\"40\" height=\"50\">"},
        {"<img src=a.png width=2000 height=3 alt=x>", 3, true, "<img src=\"new.png\" height=3 alt=x>"},
        {"<img height=9 src=a.png>", 4, true, "<img height=9 src=a.png width=\"7\" height=\"8\">"},
        {"<img src=b.png>", 4, false, "<img src=b.png>"},
        {"<p>a.png</p>", 0, false, "<p>a.png</p>"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.html);
        CZQFormattedString f;
        f.SetHtml(r.html);
        const CZQString find("a.png"), repl("new.png");
        bool result = false;
        switch (r.op) {
            case 0: result = f.ReplaceSrcValue(find, repl, false); break;
            case 1: result = f.ReplaceSrcValue(find, repl, true); break;
            case 2: result = f.ReplaceImageTagsSourceAndSize(find, repl, 40, 50); break;
            case 3: result = f.ReplaceImageTagsSourceAndRemoveSize(find, repl, false, 1000, 1000); break;
            case 4: result = f.ApplySizeIfMissing(find, 7, 8); break;
        }
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(Html(f), r.after);
    }
}
