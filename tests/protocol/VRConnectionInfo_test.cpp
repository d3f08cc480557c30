#include "protocol/VRConnectionInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/files/CZQRegistry.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

class ConnectionInfoTest : public ::testing::Test {
protected:
    // The value of a key in the user's settings file ("<missing>" when absent).
    static std::string Setting(const std::string& key) {
        CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        store.Init();
        CZQString value;
        if (!store.GetProperty(key.c_str(), value, 0)) return "<missing>";
        return Text(value);
    }
    static CVRConnectionInfo* Make(const char* name, uint16_t port) {
        return new CVRConnectionInfo(name, CZQString(("host-" + std::string(name)).c_str()), port, "", 0, 0, 0);
    }
    // Three saved connections a, b, c in slots 1 to 3.
    static void SaveThree() {
        CVRConnectionInfoList list(true);
        ASSERT_TRUE(list.Add(Make("a", 1), true, true));
        ASSERT_TRUE(list.Add(Make("b", 2), true, true));
        ASSERT_TRUE(list.Add(Make("c", 3), true, true));
    }

    tmoxtest::TempHome m_home;
};

TEST_F(ConnectionInfoTest, FirstAddWritesTheTotalAndSixKeys) {
    CVRConnectionInfo info("Main", "vc.example.com", 4900, "1,71,abc", 1, 0, 1);
    ASSERT_TRUE(info.Add());
    EXPECT_EQ(info.m_number, 1u);
    EXPECT_EQ(Setting("TotalConnection"), "1");
    EXPECT_EQ(Setting("ConnectionName1"), "Main");
    EXPECT_EQ(Setting("ConnectionAddress1"), "vc.example.com");
    EXPECT_EQ(Setting("ConnectionPublicKey1"), "1,71,abc");
    EXPECT_EQ(Setting("ConnectionPort1"), "4900");
    EXPECT_EQ(Setting("ConnectionOrder1"), "1");
    EXPECT_EQ(Setting("ConnectionSSO1"), "1");

    CVRConnectionInfoList list;
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(Text(list.GetAt(1)->m_address), "vc.example.com");
    EXPECT_EQ(list.GetAt(1)->m_port, 4900);
    EXPECT_EQ(Text(list.GetAt(1)->m_publicKey), "1,71,abc");
}

TEST_F(ConnectionInfoTest, AddAssignsTheNextOrderAndAppends) {
    CVRConnectionInfoList list(true);
    auto* first = Make("x", 1);
    first->m_order = 7;
    list.Add(first, false, false);
    list.Add(Make("y", 2), true, false);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(Text(list.GetAt(2)->m_name), "y");
    EXPECT_EQ(list.GetAt(2)->m_order, 8u);
    EXPECT_TRUE(list.Add(nullptr, true, true));
}

TEST_F(ConnectionInfoTest, DeletingRenumbersLaterSlots) {
    SaveThree();
    {
        CVRConnectionInfoList list;
        ASSERT_EQ(list.GetCount(), 3u);
        ASSERT_TRUE(list.Delete(2));
    }
    EXPECT_EQ(Setting("TotalConnection"), "2");
    EXPECT_EQ(Setting("ConnectionName2"), "c");
    EXPECT_EQ(Setting("ConnectionPort2"), "3");
    EXPECT_EQ(Setting("ConnectionName3"), "<missing>");
    CVRConnectionInfoList reloaded;
    ASSERT_EQ(reloaded.GetCount(), 2u);
    EXPECT_EQ(Text(reloaded.GetAt(1)->m_name), "a");
    EXPECT_EQ(Text(reloaded.GetAt(2)->m_name), "c");

    // Deleting the last slot rewrites nothing else.
    ASSERT_TRUE(reloaded.Delete(2));
    EXPECT_EQ(Setting("TotalConnection"), "1");
    EXPECT_EQ(Setting("ConnectionName1"), "a");
    EXPECT_FALSE(reloaded.Delete(5));
}

TEST_F(ConnectionInfoTest, LookupsAndDuplicates) {
    SaveThree();
    CVRConnectionInfoList list;
    EXPECT_TRUE(list.IsDuplicate("  b \t"));
    EXPECT_FALSE(list.IsDuplicate("B"));
    EXPECT_FALSE(list.IsDuplicate("   "));
    ASSERT_NE(list.Find(CZQString("B")), nullptr);
    EXPECT_EQ(list.FindIndex("C"), 3u);
    EXPECT_EQ(list.FindIndex("zz"), 0u);
    EXPECT_NE(list.Find(CZQString("host-a"), 1), nullptr);
    EXPECT_EQ(list.Find(CZQString("HOST-a"), 1), nullptr);
    EXPECT_EQ(list.Find(CZQString("host-a"), 2), nullptr);
    EXPECT_EQ(list.Find(CZQString("host-a"), 1, CZQString("key")), nullptr);
    EXPECT_EQ(list.Find(3u)->m_port, 3);
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(4), nullptr);
}

TEST_F(ConnectionInfoTest, MovesRenumberTheOrder) {
    CVRConnectionInfoList list(true);
    for (const char* name : {"a", "b", "c", "d", "e"}) list.Add(Make(name, 1), true, false);
    list.MoveItemTo(2, 4, false);
    std::string order;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        order += Text(list.GetAt(i)->m_name);
        EXPECT_EQ(list.GetAt(i)->m_order, i);
    }
    EXPECT_EQ(order, "acbde");
    list.MoveToBottom(1, false);
    list.MoveToTop(3, false);
    order.clear();
    for (uint32_t i = 1; i <= list.GetCount(); ++i) order += Text(list.GetAt(i)->m_name);
    EXPECT_EQ(order, "dcbea");
}

TEST_F(ConnectionInfoTest, SortHandlesLongListsAndTruncatesPorts) {
    CVRConnectionInfoList list(true);
    for (uint32_t i = 0; i < 40; ++i) {
        auto* item = Make("n", 1);
        item->m_order = (i * 17) % 40;
        list.Add(item, false, false);
    }
    list.SortList();
    for (uint32_t i = 1; i < list.GetCount(); ++i) EXPECT_LE(list.GetAt(i)->m_order, list.GetAt(i + 1)->m_order);

    CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    store.Init();
    ASSERT_TRUE(store.SetProperty("TotalConnection", "1", 0));
    for (auto kv : {std::make_pair("ConnectionName1", "big"), std::make_pair("ConnectionAddress1", "h"),
                    std::make_pair("ConnectionPort1", "70000"), std::make_pair("ConnectionOrder1", "1"),
                    std::make_pair("ConnectionSSO1", "0")})
        ASSERT_TRUE(store.SetProperty(kv.first, kv.second, 0));
    CVRConnectionInfoList loaded;
    ASSERT_EQ(loaded.GetCount(), 1u);
    EXPECT_EQ(loaded.GetAt(1)->m_port, 70000 & 0xFFFF);
}

TEST_F(ConnectionInfoTest, MissingKeysFailTheLoadButKeepTheElement) {
    CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    store.Init();
    ASSERT_TRUE(store.SetProperty("TotalConnection", "2", 0));
    ASSERT_TRUE(store.SetProperty("ConnectionName1", "only a name", 0));
    CVRConnectionInfoList list(true);
    EXPECT_FALSE(list.Retrieve());
    ASSERT_EQ(list.GetCount(), 2u);

    // A hostile total does not make the loader spin through billions of slots.
    ASSERT_TRUE(store.SetProperty("TotalConnection", "4000000000", 0));
    EXPECT_FALSE(list.Retrieve());
    EXPECT_LE(list.GetCount(), 3u);
}

}  // namespace
