#include "foundation/containers/CZQStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

CZQStringList* Make(std::vector<const char*> items) {
    CZQStringList* l = new CZQStringList;
    for (const char* s : items) l->AddStringToList(s);
    return l;
}

std::vector<std::string> Strings(const CZQStringList& l) {
    std::vector<std::string> v;
    for (uint32_t i = 1; i <= l.GetCount(); ++i) {
        const CZQString* s = l.GetStringAt(i);
        v.push_back(s ? std::string(s->GetSafeStringPtr(), s->GetLength()) : "<null>");
    }
    return v;
}

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

TEST(CZQStringList, AddGetAndDelete) {
    CZQStringList l;
    EXPECT_TRUE(l.AddStringToList("b"));
    EXPECT_TRUE(l.AddStringToList(CZQString("a"), 0));
    EXPECT_TRUE(l.AddStringToList(reinterpret_cast<const unsigned char*>("\xc3\xa4"), 99));
    EXPECT_TRUE(l.AddStringToList(new CZQString("c"), 2));
    EXPECT_FALSE(l.AddStringToList(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(l.AddStringToList(static_cast<CZQString*>(nullptr)));
    EXPECT_EQ(Strings(l), (std::vector<std::string>{"a", "c", "b", "\xc3\xa4"}));

    CZQString out("x");
    EXPECT_FALSE(l.GetStringCopyAt(out, 5));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(l.GetStringCopyAt(out, LArray::index_Last));
    EXPECT_EQ(Str(out), "\xc3\xa4");
    EXPECT_EQ(l.GetStringAt(0), nullptr);

    EXPECT_TRUE(l.DeleteStringAt(2));
    EXPECT_FALSE(l.DeleteStringAt(9));
    EXPECT_TRUE(l.AddStringListToList(l));  // itself: doubled
    EXPECT_EQ(Strings(l), (std::vector<std::string>{"a", "b", "\xc3\xa4", "a", "b", "\xc3\xa4"}));

    CZQStringList copy;
    copy.AddStringToList("old");
    l.Clone(copy);
    EXPECT_EQ(Strings(copy), Strings(l));
    EXPECT_NE(copy.GetStringAt(1), l.GetStringAt(1));
}

TEST(CZQStringList, SearchAndDeleteByValue) {
    CZQStringList* l = Make({"a", "b", "a"});
    uint32_t i = 9;
    EXPECT_TRUE(l->IsStringInList("A", true, &i));
    EXPECT_EQ(i, 1u);
    EXPECT_FALSE(l->IsStringInList("A", false, &i));
    EXPECT_EQ(i, 0u);
    EXPECT_TRUE(l->DeleteString("a", false));  // the last equal one
    EXPECT_EQ(Strings(*l), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(l->DeleteString(l->GetStringAt(1), false));  // its own string
    EXPECT_EQ(Strings(*l), (std::vector<std::string>{"b"}));
    EXPECT_FALSE(l->DeleteString("zz", true));
    EXPECT_FALSE(l->DeleteString(static_cast<const CZQString*>(nullptr), true));

    // A Latin-1 text is converted before the search.
    l->AddStringToList("\xc3\xa9t\xc3\xa9");
    EXPECT_TRUE(l->IsStringInList("\xe9t\xe9", false, &i));
    EXPECT_EQ(i, 2u);
    delete l;
}

TEST(CZQStringList, Joins) {
    struct Case {
        std::vector<const char*> items;
        const char* separator;
        const char* prefix;
        const char* suffix;
        bool keepEmpty;
        const char* beforeLast;
        const char* want;
        uint32_t written;
    } cases[] = {
        {{"a", "", "b"}, ", ", nullptr, nullptr, false, nullptr, "a, b", 2},
        {{"a", "", "b"}, ", ", nullptr, nullptr, true, nullptr, "a, , b", 3},
        {{"", "a"}, ", ", nullptr, nullptr, false, nullptr, "a", 1},
        {{"a", "b"}, nullptr, "(", ")", false, nullptr, "(a\r\nb)", 2},
        {{"a", "b", "c"}, ", ", nullptr, nullptr, false, "or ", "a, b, or c", 3},
        {{"a"}, ", ", nullptr, nullptr, false, "or ", "a", 1},
        {{}, ", ", "[", "]", false, nullptr, "[]", 0},
    };
    for (const Case& c : cases) {
        CZQStringList* l = Make(c.items);
        CZQString out(">");
        EXPECT_EQ(l->MakeStringFromElements(out, c.separator, c.prefix, c.suffix, c.keepEmpty, c.beforeLast),
                  c.written);
        EXPECT_EQ(Str(out), std::string(">") + c.want);
        delete l;
    }

    struct CommaCase {
        std::vector<const char*> items;
        bool useAnd;
        const char* want;
    } commas[] = {
        {{"a", "b"}, true, "a and b"},
        {{"a", "b", "c"}, true, "a, b, and c"},
        {{"a"}, true, "a"},
        {{"a", "", "b"}, true, "a and b"},
        {{"a", "b", "c"}, false, "a, b, c"},
        {{"a", "b"}, false, "a, b"},
    };
    for (const CommaCase& c : commas) {
        CZQStringList* l = Make(c.items);
        CZQString out;
        l->MakeCommaStringFromElements(out, c.useAnd);
        EXPECT_EQ(Str(out), c.want);
        delete l;
    }

    CZQStringList* l = Make({"it's", "a\nb"});
    CZQString out;
    l->MakeStringFromElements(out, ",", nullptr, nullptr, false, nullptr, true);
    EXPECT_EQ(Str(out), "it\\'s,a\\nb");
    delete l;
}

TEST(CZQStringList, SplitAndFill) {
    struct Case {
        const char* text;
        const char* separator;
        bool flag;  // requireSeparator (string form) / keepEmpty (byte form)
        std::vector<std::string> stringForm;
        std::vector<std::string> byteForm;
    } cases[] = {
        {"a,,b", ",", false, {"a", "b"}, {"a", "b"}},
        {"a,,b", ",", true, {"a", "b"}, {"a", "", "b"}},
        {"a,b,", ",", false, {"a", "b"}, {"a", "b"}},
        {"a,b,", ",", true, {"a", "b"}, {"a", "b"}},
        {"abc", ",", false, {"abc"}, {"abc"}},
        {"abc", ",", true, {}, {"abc"}},
        {",a", ",", true, {"a"}, {"", "a"}},
        {"", ",", true, {}, {}},
    };
    for (const Case& c : cases) {
        CZQString text(c.text);
        CZQStringList viaString, viaByte;
        EXPECT_EQ(text.Split(CZQString(c.separator), viaString, c.flag), !c.stringForm.empty()) << c.text;
        EXPECT_EQ(Strings(viaString), c.stringForm) << c.text << " string form";
        text.Split(c.separator[0], viaByte, c.flag);
        EXPECT_EQ(Strings(viaByte), c.byteForm) << c.text << " byte form";
    }
    CZQString multi("a::b::::c");
    CZQStringList pieces;
    pieces.AddStringToList("kept");
    multi.Split(CZQString("::"), pieces, true);
    EXPECT_EQ(Strings(pieces), (std::vector<std::string>{"kept", "a", "b", "c"}));

    CZQStringList filled;
    filled.FillListFromDelimetedString(CZQString(",,a,,b,"), ",");
    filled.FillListFromDelimetedString(CZQString("c d;e"), " ;");
    filled.FillListFromDelimetedString(CZQString(""), ",");
    EXPECT_EQ(Strings(filled), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST(CZQStringList, SortWithAndWithoutCase) {
    CZQStringList* l = Make({"b", "A", "a", "_"});
    l->SortAscending();
    EXPECT_EQ(Strings(*l), (std::vector<std::string>{"A", "a", "b", "_"}));
    l->SortDescending();
    EXPECT_EQ(Strings(*l), (std::vector<std::string>{"_", "b", "A", "a"}));
    // Ascending again after descending (shared comparators are never deleted).
    l->AddStringToList("ab");
    l->SortAscending();
    EXPECT_EQ(Strings(*l), (std::vector<std::string>{"A", "a", "ab", "b", "_"}));
    // Searches after sorting are by value, not by pointer.
    uint32_t i = 0;
    EXPECT_TRUE(l->IsStringInList("ab", false, &i));
    EXPECT_EQ(i, 3u);
    delete l;

    // Equal keys keep their order in lists of fewer than 18.
    CZQStringList eq;
    const char* words[] = {"x", "X", "y", "x", "Y", "X"};
    for (const char* w : words) eq.AddStringToList(w);
    eq.SortAscending();
    EXPECT_EQ(Strings(eq), (std::vector<std::string>{"x", "X", "x", "X", "y", "Y"}));
    // Longer lists are ordered.
    CZQStringList big;
    for (int n = 0; n < 60; ++n) big.AddStringToList(CZQString(char('a' + (n * 7) % 26)));
    big.SortAscending();
    for (uint32_t k = 2; k <= big.GetCount(); ++k)
        EXPECT_LE(big.GetStringAt(k - 1)->Compare(*big.GetStringAt(k), true), 0);
}

TEST(CZQStringList, WireRoundTrip) {
    CZQStringList* l = Make({"one", "", "dr\xc3\xa9i"});
    CZQReqBuffer buf;
    EXPECT_TRUE(l->WriteToReqBuffer(buf));
    // count 3, then three length-prefixed strings
    EXPECT_EQ(buf.GetDetailLength(), 4u + (4 + 3) + 4 + (4 + 5));
    buf.SetCursor(CZQReqBuffer::kHeaderSize);
    int32_t count = 0;
    buf.GetDetail(&count);
    EXPECT_EQ(count, 3);

    buf.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQStringList* target = Make({"kept"});
    EXPECT_TRUE(target->ReadFromReqBuffer(buf));
    EXPECT_EQ(Strings(*target), (std::vector<std::string>{"kept", "one", "", "dr\xc3\xa9i"}));
    EXPECT_EQ(buf.GetRemaining(), 0u);
    delete l;
    delete target;
}

TEST(CZQStringList, HostileCounts) {
    struct Case {
        const char* name;
        int32_t count;
        int strings;  // strings actually present after the count
        uint32_t expectRead;
    } cases[] = {
        {"all ones", -1, 0, 0},
        {"huge", 0x7FFFFFFF, 2, 0},
        {"one more than fits", 3, 2, 0},   // 2 strings of 4+1 bytes = 10 bytes: 3 x 4 > 10? no: 12 > 10
        {"negative", INT32_MIN, 1, 0},
        {"exact", 2, 2, 2},
        {"fewer claimed", 1, 2, 1},
        {"zero", 0, 1, 0},
    };
    for (const Case& c : cases) {
        CZQReqBuffer buf;
        buf += c.count;
        for (int i = 0; i < c.strings; ++i) buf += CZQString("x");
        buf.SetCursor(CZQReqBuffer::kHeaderSize);
        CZQStringList l;
        EXPECT_TRUE(l.ReadFromReqBuffer(buf)) << c.name;
        EXPECT_EQ(l.GetCount(), c.expectRead) << c.name;
        if (c.expectRead == 0 && c.count != 0) {
            EXPECT_EQ(buf.GetCursor(), CZQReqBuffer::kHeaderSize + 4) << c.name;  // just after the count
        }
    }

    // A count that fits the bytes but whose strings run short reads empty strings.
    CZQReqBuffer shortBuf;
    shortBuf += int32_t(2);
    shortBuf += uint32_t(1000);  // a string length far beyond the data
    shortBuf += uint32_t(0);
    shortBuf.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQStringList l;
    l.ReadFromReqBuffer(shortBuf);
    EXPECT_EQ(l.GetCount(), 2u);
    EXPECT_TRUE(l.GetStringAt(1)->IsEmpty());

    // An empty buffer: nothing read.
    CZQReqBuffer empty;
    empty.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_TRUE(l.ReadFromReqBuffer(empty));
    EXPECT_EQ(l.GetCount(), 2u);
}

TEST(CZQStringListList, OwnsAndTravels) {
    CZQStringListList ll;
    ll.AddStringListToList(Make({"a", "b"}));
    ll.AddStringListToList(Make({}));
    ll.AddStringListToList(Make({"c"}));
    EXPECT_FALSE(ll.AddStringListToList(nullptr));
    EXPECT_EQ(ll.GetStringListAt(4), nullptr);

    CZQStringListList other;
    other.AddStringListToList(Make({"first"}));
    ll.Clone(other);
    ASSERT_EQ(other.GetCount(), 4u);
    EXPECT_EQ(Strings(*other.GetStringListAt(1)), (std::vector<std::string>{"first"}));
    EXPECT_EQ(Strings(*other.GetStringListAt(2)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(other.GetStringListAt(3)->GetCount(), 0u);
    EXPECT_EQ(Strings(*other.GetStringListAt(4)), (std::vector<std::string>{"c"}));
    EXPECT_TRUE(other.DeleteStringListAt(1));
    EXPECT_FALSE(other.DeleteStringListAt(9));

    // Hostile outer and inner counts.
    CZQReqBuffer buf;
    buf += int32_t(2);
    buf += int32_t(0x40000000);  // inner count far beyond the data
    buf += int32_t(1);
    buf.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQStringListList read;
    EXPECT_TRUE(read.ReadFromReqBuffer(buf));
    EXPECT_EQ(read.GetCount(), 2u);
    CZQReqBuffer huge;
    huge += int32_t(-1);
    huge.SetCursor(CZQReqBuffer::kHeaderSize);
    CZQStringListList none;
    EXPECT_TRUE(none.ReadFromReqBuffer(huge));
    EXPECT_EQ(none.GetCount(), 0u);

    // Without ownership the lists survive the container.
    CZQStringList* survivor = Make({"s"});
    {
        CZQStringListList borrowed;
        borrowed.SetOwnsLists(false);
        borrowed.AddStringListToList(survivor);
    }
    EXPECT_EQ(Strings(*survivor), (std::vector<std::string>{"s"}));
    delete survivor;
}

}  // namespace
