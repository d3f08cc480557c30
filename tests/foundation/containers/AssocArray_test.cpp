#include "foundation/containers/AssocArray.h"

#include <gtest/gtest.h>

namespace {

TEST(AssocArray, NewerPairShadowsOlderUnsorted) {
    AssocArray a(false);
    EXPECT_TRUE(a.NewPair("k", "1"));
    EXPECT_TRUE(a.NewPair("k", "2"));
    EXPECT_EQ(a.GetValue(CZQString("k")), "2");
    EXPECT_TRUE(a.DeletePair("k"));
    EXPECT_EQ(a.GetValue(CZQString("k")), "1");
    EXPECT_TRUE(a.DeletePair("k"));
    EXPECT_FALSE(a.DeletePair("k"));
    EXPECT_EQ(a.GetValue(CZQString("k")), "");
}

TEST(AssocArray, SortedLookupAndEmptyKeys) {
    for (bool sorted : {true, false}) {
        AssocArray a(sorted);
        for (const char* k : {"m", "b", "x", "a", "K"}) EXPECT_TRUE(a.SetValue(k, CZQString(k)));
        EXPECT_TRUE(a.SetValue("b", "B2"));
        EXPECT_EQ(a.GetCount(), 5u);
        CZQString v;
        EXPECT_TRUE(a.GetValue("b", v));
        EXPECT_EQ(v, "B2");
        EXPECT_FALSE(a.GetValue("k", v));  // keys are case-sensitive
        EXPECT_TRUE(a.GetValue("K", v));

        EXPECT_FALSE(a.SetValue("", "x"));
        EXPECT_FALSE(a.NewPair("", "x"));
        EXPECT_FALSE(a.DeletePair(""));
        EXPECT_EQ(a.GetCount(), 5u);

        NamedPair* p = nullptr;
        ASSERT_TRUE(a.GetNamedPairAtIndex(1, &p));
        if (sorted) {
            EXPECT_EQ(p->GetKey(), "K");  // byte order
        }
        EXPECT_FALSE(a.GetNamedPairAtIndex(6, &p));
        EXPECT_FALSE(a.GetNamedPairAtIndex(1, nullptr));
    }
}

TEST(AssocArray, ParseNameValueList) {
    struct Case {
        const char* text;
        int32_t added;
        std::vector<std::pair<const char*, const char*>> pairs;
    } cases[] = {
        {" a=1; b =2 ;c; =4 ", 2, {{"a", "1"}, {"b ", "2"}}},
        {"", 0, {}},
        {"k=v", 1, {{"k", "v"}}},
        {"x=;y==z;", 2, {{"x", ""}, {"y", "=z"}}},
        {"a=1;a=2", 2, {{"a", "1"}, {"a", "2"}}},
    };
    for (const Case& c : cases) {
        AssocArray a(false);
        EXPECT_EQ(a.ParseFromNameEqValueList(c.text, ';', '='), c.added) << c.text;
        ASSERT_EQ(a.GetCount(), c.pairs.size()) << c.text;
        for (uint32_t i = 0; i < c.pairs.size(); ++i) {
            NamedPair* p = nullptr;
            ASSERT_TRUE(a.GetNamedPairAtIndex(i + 1, &p));
            EXPECT_EQ(p->GetKey(), c.pairs[i].first) << c.text;
            EXPECT_EQ(p->GetValue(), c.pairs[i].second) << c.text;
        }
    }
}

TEST(NamedPair, SettersRefuseEmptyKeys) {
    NamedPair p("", "v");
    CZQString out("x");
    EXPECT_FALSE(p.GetValue(out));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(p.SetValue("w"));
    EXPECT_FALSE(p.SetPair("", "w"));
    EXPECT_TRUE(p.SetPair("k", "w"));
    EXPECT_TRUE(p == "k");
    EXPECT_FALSE(p == "K");
    EXPECT_TRUE(p == NamedPair("k", "w"));
    EXPECT_FALSE(p == NamedPair("k", "W"));
}

}  // namespace
