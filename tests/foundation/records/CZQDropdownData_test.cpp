#include "foundation/records/CZQDropdownData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/CZQStringSortedList.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::vector<std::string> Texts(const CZQDropdownData& d) {
    std::vector<std::string> out;
    for (uint32_t i = 1; i <= d.GetCount(); ++i) {
        CZQString t;
        d.GetEntryAt(i, nullptr, t);
        out.emplace_back(t.GetSafeStringPtr(), t.GetLength());
    }
    return out;
}

std::vector<uint32_t> Data(const CZQDropdownData& d) {
    std::vector<uint32_t> out;
    for (uint32_t i = 1; i <= d.GetCount(); ++i) {
        uint32_t v = 0;
        d.GetEntryDataAt(i, &v);
        out.push_back(v);
    }
    return out;
}

std::string Str(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

TEST(CZQDropdownData, EntriesAndTotals) {
    CZQDropdownData d;
    EXPECT_EQ(d.AddEntry(1, "one"), 1u);
    EXPECT_EQ(d.AddEntryAt(0, 0, "zero"), 1u);
    EXPECT_EQ(d.AddEntryAt(99, 2, "two"), 3u);
    EXPECT_EQ(d.AddEntryAt(2, 5, CZQString("five")), 2u);
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"zero", "five", "one", "two"}));
    EXPECT_EQ(d.GetTotalTextLength(), 14);

    EXPECT_TRUE(d.SetTextAt(1, CZQString("nil")));
    EXPECT_FALSE(d.SetTextAt(1, "ignored"));
    EXPECT_FALSE(d.SetTextAt(9, CZQString("x")));
    EXPECT_EQ(d.GetTotalTextLength(), 13);
    EXPECT_TRUE(d.SetDataAt(1, 77));
    EXPECT_FALSE(d.SetDataAt(0, 1));

    const CZQString* p = reinterpret_cast<const CZQString*>(1);
    EXPECT_FALSE(d.GetEntryTextPtrAt(7, &p));
    EXPECT_EQ(p, nullptr);
    EXPECT_TRUE(d.GetEntryTextPtrAt(2, &p));
    EXPECT_EQ(*p, "five");
    uint32_t v = 0;
    EXPECT_FALSE(d.GetEntryDataAt(2, nullptr));
    EXPECT_TRUE(d.GetEntryDataAt(1, &v));
    EXPECT_EQ(v, 77u);

    // Removing entry 2 of 5 while 4 is selected keeps the index at 4.
    d.AddEntry(9, "nine");
    d.SetSelectedIndex(4);
    EXPECT_TRUE(d.RemoveEntryAt(2));
    EXPECT_EQ(d.GetSelectedIndex(), 4u);
    EXPECT_EQ(Texts(d)[3], "nine");
    d.RemoveEntryAt(4);
    EXPECT_EQ(d.GetSelectedIndex(), 0u);
    EXPECT_EQ(d.GetTotalTextLength(), 9);
    d.ClearEntries();
    EXPECT_EQ(d.GetCount(), 0u);
    EXPECT_EQ(d.GetTotalTextLength(), 0);
}

TEST(CZQDropdownData, SortedInsertionAndSearch) {
    CZQDropdownData d;
    d.AddEntrySortedByText(1, "b");
    d.AddEntrySortedByText(2, "B");
    d.AddEntrySortedByText(3, "a");
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"a", "b", "B"}));
    EXPECT_EQ(d.FindIndexOfText("b"), 3u);  // last match, ignoring case
    EXPECT_EQ(d.FindIndexOfText(CZQString("c")), 0u);
    d.AddEntry(2, "z");
    EXPECT_EQ(d.FindIndexOfData(2), 3u);  // first match
    EXPECT_EQ(d.FindIndexOfDataAndText(2, CZQString("Z")), 4u);
    CZQString t;
    EXPECT_TRUE(d.GetTextForData(3, t));
    EXPECT_EQ(t, "a");
    EXPECT_TRUE(d.GetTextForUnswappedData(0x03000000u, t));
    EXPECT_EQ(t, "a");
    uint32_t v = 0;
    EXPECT_TRUE(d.GetDataForText(CZQString("A"), &v));
    EXPECT_EQ(v, 3u);
    EXPECT_FALSE(d.GetDataForText(CZQString("q"), &v));

    CZQDropdownData byData;
    for (uint32_t x : {5u, 1u, 0x80000000u, 5u, 3u}) byData.AddEntrySortedByData(x, CZQString(std::to_string(x).c_str()));
    EXPECT_EQ(Data(byData), (std::vector<uint32_t>{1, 3, 5, 5, 0x80000000u}));

    CZQDropdownData other;
    other.AddEntry(7, "c");
    other.AddEntry(8, "A");
    other.SetSelectedIndex(1);
    d.AppendDropdownData(&other);
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"a", "A", "b", "B", "c", "z"}));
    EXPECT_EQ(d.GetSelectedIndex(), 0u);
}

TEST(CZQDropdownData, ReadingAppendsAndCloneReplaces) {
    CZQDropdownData src;
    src.AddEntry(1, "x");
    src.AddEntry(2, "y");
    src.SetSelectedIndex(2);
    CZQReqBuffer b;
    b += src;
    b.SetCursor(11);
    CZQDropdownData d;
    d.AddEntry(9, "old");
    EXPECT_TRUE(b.GetDetail(d));
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"old", "x", "y"}));
    EXPECT_EQ(d.GetSelectedIndex(), 2u);

    EXPECT_TRUE(src.Clone(&d));
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"x", "y"}));

    // Pointer form: a new dropdown, or null when even the header is missing.
    b.SetCursor(11);
    CZQDropdownData* fresh = nullptr;
    EXPECT_TRUE(b.GetDetail(&fresh));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetCount(), 2u);
    delete fresh;
    CZQReqBuffer empty;
    empty.SetCursor(11);
    CZQDropdownData* none = reinterpret_cast<CZQDropdownData*>(&d);
    EXPECT_FALSE(empty.GetDetail(&none));
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(empty.GetDetail(static_cast<CZQDropdownData**>(nullptr)));

    CZQReqBuffer hostile;
    hostile += 0xFFFFFFFFu;
    hostile += 0u;
    hostile += 4u;
    hostile += CZQString("only");
    hostile += static_cast<short>(7);  // a tail too short for another entry
    hostile.SetCursor(11);
    CZQDropdownData h;
    EXPECT_TRUE(h.ReadFromReqBuffer(hostile));
    EXPECT_EQ(Texts(h), (std::vector<std::string>{"only"}));
}

TEST(CZQDropdownData, ExtendedValuesStayInStep) {
    CZQDropdownDataExtended d;
    d.AddEntry(1, CZQString("one"), 10u);
    d.AddEntry(2, "two");  // extended 0
    d.AddEntryAt(0, 3, CZQString("three"), 30u);
    d.AddEntrySortedByText(4, CZQString("four"), 40u);  // three, one, two: goes first
    uint32_t data = 0, ext = 0;
    CZQString text;
    ASSERT_TRUE(d.GetEntryAt(1, &data, &text, &ext));
    EXPECT_EQ(text, "four");
    EXPECT_EQ(data, 4u);
    EXPECT_EQ(ext, 40u);
    d.RemoveEntryAt(1);
    EXPECT_TRUE(d.GetEntryExtendedDataAt(1, &ext));
    EXPECT_EQ(ext, 30u);
    EXPECT_FALSE(d.GetEntryExtendedDataAt(9, &ext));
    EXPECT_FALSE(d.SetExtendedDataAt(9, 1));

    // The buffer's dropdown detail travels in the extended form.
    CZQReqBuffer b;
    const CZQDropdownData& asBase = d;
    b += asBase;
    b.SetCursor(11);
    CZQDropdownDataExtended* back = nullptr;
    ASSERT_TRUE(b.GetDetail(&back));
    EXPECT_EQ(back->GetCount(), 3u);
    back->GetEntryAt(3, nullptr, nullptr, &ext);
    EXPECT_EQ(ext, 0u);
    back->GetEntryAt(1, nullptr, nullptr, &ext);
    EXPECT_EQ(ext, 30u);
    delete back;

    CZQDropdownData* clone = d.Clone();
    auto* extClone = dynamic_cast<CZQDropdownDataExtended*>(clone);
    ASSERT_NE(extClone, nullptr);
    extClone->GetEntryAt(2, nullptr, nullptr, &ext);
    EXPECT_EQ(ext, 10u);
    delete clone;
}

TEST(CZQDropdownData, HtmlOptionLists) {
    CZQDropdownData d;
    d.AddEntry(1, "Open");
    d.AddEntry(0xFFFFFFFEu, "A <b>\"bold\"</b> & 'more'");
    d.AddEntry(3, "Done");
    d.SetSelectedIndex(2);
    CZQString html, selected;
    d.GenerateHTML(html, &selected, false, true);
    const std::string escaped = "A &lt;b&gt;&quot;bold&quot;&lt;/b&gt; &amp; &#39;more&#39;";
    EXPECT_EQ(Str(html), "<option value=\"1\">Open</option>\n<option value=\"-2\" selected>" + escaped +
                             "</option>\n<option value=\"3\">Done</option>\n");
    EXPECT_EQ(Str(selected), escaped);

    d.GenerateHTMLnoValues(html, nullptr, true);
    EXPECT_EQ(Str(html), "<option selected>" + escaped + "</option>\n");
    d.SetSelectedIndex(0);
    d.GenerateHTML(html, &selected, true, true);
    EXPECT_EQ(Str(html), "");
    EXPECT_EQ(Str(selected), "");

    CZQDropdownData g;
    g.AddEntry(0, "Group \"1\"");
    g.AddEntry(5, "five");
    g.AddEntry(0, "Group 2");
    g.AddEntry(6, "six");
    g.GenerateHTMLwithOptionGroup(html, nullptr, false, true, 0);
    EXPECT_EQ(Str(html),
              "<optgroup label=\"Group &quot;1&quot;\"><option value=\"5\">five</option>\n</optgroup>"
              "<optgroup label=\"Group 2\"><option value=\"6\">six</option>\n</optgroup>");
}

// The generators make room for the option list ahead of the entries: first
// N x (total text length / N) + 1 bytes past the text, then, once the text is
// within one average entry of its capacity, the entries left times the bytes
// written per entry so far.
TEST(CZQDropdownData, HtmlRoomIsReservedAhead) {
    CZQDropdownData d;
    d.AddEntry(1, "abc");
    d.AddEntry(2, "defgh");
    d.AddEntry(3, "ij");  // total 10, N 3: 3 x 3 + 1

    std::string first = "<x>";
    d.ReallocHTMLStr(first, first.size(), 0);
    EXPECT_GE(first.capacity(), 3u + 10u);

    struct Row {
        const char* name;
        size_t length;      // bytes written so far, from 0
        size_t capacity;    // reserved before the call
        uint32_t written;   // entries written
        size_t atLeast;     // capacity after the call
        bool unchanged;
    };
    const Row rows[] = {
        {"within one average entry: room for the entry left", 40, 40, 2, 40 + 20 + 1, false},
        {"one byte short of the average: room again", 40, 59, 2, 40 + 20 + 1, false},
        {"more than an average entry left: no change", 40, 1000, 2, 1000, true},
        {"every entry written: no change", 60, 60, 3, 60, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string html;
        html.reserve(r.capacity);
        html.assign(r.length, 'x');
        const size_t before = html.capacity();
        d.ReallocHTMLStr(html, 0, r.written);
        if (r.unchanged)
            EXPECT_EQ(html.capacity(), before);
        else
            EXPECT_GE(html.capacity(), r.atLeast);
        EXPECT_EQ(html.size(), r.length);
    }

    CZQDropdownData empty;
    std::string none;
    const size_t before = none.capacity();
    empty.ReallocHTMLStr(none, 0, 0);
    EXPECT_EQ(none.capacity(), before);
}

TEST(CZQDropdownData, HtmlWithSelectedValuesAndIds) {
    CZQDropdownData d;
    d.AddEntry(0, "zero");
    d.AddEntry(1, "one");
    d.AddEntry(2, "two");
    d.SetSelectedIndex(1);
    CZQString html;
    d.GenerateAndAppendHTML(html, nullptr, nullptr, true, "fld\"x");
    EXPECT_EQ(Str(html),
              "<option value=\"0\" id=\"fld&quot;x_0\" name=\"IRIDfld&quot;x\" selected>zero</option>\n"
              "<option value=\"1\" id=\"fld&quot;x_1\">one</option>\n"
              "<option value=\"2\" id=\"fld&quot;x_2\">two</option>\n");

    CAdvDynamicArray selectedValues(4);
    selectedValues.AddUInt32(2);
    selectedValues.AddUInt32(1);
    uint32_t grey = 2;
    d.GenerateAndAppendHTML(html, &selectedValues, &grey, false, nullptr);
    EXPECT_EQ(Str(html),
              "<option style=\"color: #666666\">zero</option>\n"
              "<option style=\"color: #666666\" selected>one</option>\n"
              "<option style=\"color: #666666\" selected>two</option>\n");
}

TEST(CZQDropdownData, KeyValueText) {
    CZQDropdownData d;
    d.AddEntry(1, "Open");
    d.AddEntry(2, "Closed");
    CZQString out("x=");
    d.ToJSON(out);
    EXPECT_EQ(Str(out), "x={'Open':1,'Closed':2}");

    CZQDropdownData back;
    back.AddEntry(5, "stale");
    CZQString given(" { 'Open' : 1 , \"Closed\":2 } ");
    back.FromJSON(given);
    EXPECT_EQ(Texts(back), (std::vector<std::string>{"Open", "Closed"}));
    EXPECT_EQ(Data(back), (std::vector<uint32_t>{1, 2}));
    // The text itself is left stripped and without its braces.
    EXPECT_EQ(Str(given), " 'Open' : 1 , \"Closed\":2 ");

    // Texts with quotes, commas, colons and markup are escaped and restored.
    CZQDropdownData tricky;
    tricky.AddEntry(0x80000000u, "it's a:b, c\\d");
    tricky.AddEntry(3, "</script>\n");
    CZQString json;
    tricky.ToJSON(json);
    EXPECT_EQ(Str(json), "{'it\\'s a:b, c\\\\d':2147483648,'\\x3C/script\\x3E\\n':3}");
    CZQDropdownData restored;
    restored.FromJSON(json);
    EXPECT_EQ(Texts(restored), Texts(tricky));
    EXPECT_EQ(Data(restored), Data(tricky));

    CZQDropdownData empty;
    CZQString none("keep");
    empty.ToJSON(none);
    EXPECT_EQ(Str(none), "keep");
    CZQString odd("{novalue,'a':1}");
    restored.FromJSON(odd);
    EXPECT_EQ(Texts(restored), (std::vector<std::string>{"a"}));
}

TEST(CZQDropdownData, TextEditsKeepTheTotal) {
    CZQDropdownData d;
    d.AddEntry(1, "a\r\nb");
    d.AddEntry(2, "x<y");
    d.CR_LFtoCR();
    d.XtoE();
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"a\rb", "x&lt;y"}));
    EXPECT_EQ(d.GetTotalTextLength(), 3 + 6);
    d.EtoX();
    d.ReplaceCharSequence("x", "xx");
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"a\rb", "xx<y"}));
    EXPECT_EQ(d.GetTotalTextLength(), 3 + 4);
}

TEST(CZQDropdownData, FromStringListAndDropdownLists) {
    CZQStringList strings;
    for (const char* s : {"red", "green", "red"}) strings.AddStringToList(CZQString(s));
    CZQDropdownData d;
    CZQString sel("red");
    d.FromStringList(strings, &sel);
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"red", "green", "red"}));
    EXPECT_EQ(d.GetSelectedIndex(), 3u);

    CZQStringSortedList sorted;
    for (const char* s : {"pear", "apple"}) sorted.AddString(CZQString(s), false);
    CZQDropdownData fromSorted;
    CZQString pear("pear");
    fromSorted.FromStringList(sorted, &pear);
    EXPECT_EQ(Texts(fromSorted), (std::vector<std::string>{"apple", "pear"}));
    EXPECT_EQ(fromSorted.GetSelectedIndex(), 2u);

    CZQDropdownDataList list;
    EXPECT_FALSE(list.AddDropdownDataToList(nullptr));
    list.AddDropdownDataToList(d.Clone());
    CZQDropdownDataExtended* ext = new CZQDropdownDataExtended();
    ext->AddEntry(4, CZQString("four"), 44u);
    list.AddDropdownDataToList(ext);

    CZQDropdownDataList copy;
    copy.AddDropdownDataToList(new CZQDropdownData());
    copy = list;
    ASSERT_EQ(copy.GetCount(), 2u);
    EXPECT_EQ(Texts(*copy.FetchDropdownDataAt(1)), Texts(d));
    EXPECT_EQ(Texts(*copy.FetchDropdownDataAt(2)), (std::vector<std::string>{"four"}));
    EXPECT_EQ(dynamic_cast<CZQDropdownDataExtended*>(copy.FetchDropdownDataAt(2)), nullptr);
    EXPECT_EQ(copy.FetchDropdownDataAt(3), nullptr);

    CZQReqBuffer hostile;
    hostile += 0x7FFFFFFFu;
    hostile += static_cast<short>(1);
    hostile.SetCursor(11);
    CZQDropdownDataList h;
    EXPECT_TRUE(h.ReadItemsFromReqBuffer(hostile));
    EXPECT_EQ(h.GetCount(), 0u);
}

TEST(CZQDropdownData, UsingPtrsBorrowsTheCallersStrings) {
    CZQString red("red"), blue("blue"), red2("RED");
    {
        CZQDropdownData_UsingPtrs d;
        d.AddEntry(1, red);
        d.AddEntrySortedByText(2, blue);
        d.AddEntry(1, red2);
        const CZQString* p = nullptr;
        ASSERT_TRUE(d.GetEntryTextPtrAt(1, &p));
        EXPECT_EQ(p, &blue);
        EXPECT_EQ(d.FindIndexOfData(1), 3u);  // last match
        EXPECT_EQ(d.FindIndexOfText(CZQString("red")), 3u);
        EXPECT_EQ(d.AddEntry(5, "literal"), 0u);
        EXPECT_FALSE(d.SetTextAt(1, blue));
        EXPECT_FALSE(d.XtoE());
        EXPECT_EQ(d.Clone(), nullptr);

        // Same wire form as the base; it cannot read one itself.
        CZQReqBuffer b;
        d.WriteToReqBuffer(b);
        b.SetCursor(11);
        CZQDropdownData copy;
        copy.ReadFromReqBuffer(b);
        EXPECT_EQ(Texts(copy), (std::vector<std::string>{"blue", "red", "RED"}));
        b.SetCursor(11);
        EXPECT_FALSE(d.ReadFromReqBuffer(b));

        EXPECT_TRUE(d.RemoveEntryAt(1));
        EXPECT_EQ(d.GetTotalTextLength(), 6);
        CZQDropdownData_UsingPtrs view;
        view.AppendDropdownData(&copy);
        ASSERT_TRUE(view.GetEntryTextPtrAt(1, &p));
        const CZQString* inCopy = nullptr;
        copy.GetEntryTextPtrAt(1, &inCopy);
        EXPECT_EQ(p, inCopy);
    }  // destruction leaves the strings alone
    EXPECT_EQ(red, "red");
    EXPECT_EQ(blue, "blue");
}

}  // namespace
