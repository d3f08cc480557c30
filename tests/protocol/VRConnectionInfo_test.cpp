#include "protocol/VRConnectionInfo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQPathHelpers.h"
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

// A delete, swap or move whose change the settings file does not take
// leaves the file as it was, byte for byte, and the list as it was too: no
// slot half renumbered, no total lowered without its keys. The change is
// refused in two ways: a key the file cannot hold (an address with a line
// end, set in memory after loading), and a file that cannot be read or
// replaced (a folder in its place).
TEST_F(ConnectionInfoTest, AChangeTheFileDoesNotTakeLeavesFileAndListAsTheyWere) {
    const std::string file = m_home.path() + "/.corvane/vrmoxclient.conf";
    const auto fileBytes = [&file] {
        std::string out;
        if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
            char chunk[4096];
            size_t n;
            while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, n);
            std::fclose(f);
        }
        return out;
    };
    // Names, slot numbers and orders in list order: "a1.1 b2.2 c3.3".
    const auto state = [](const CVRConnectionInfoList& list) {
        std::string out;
        for (uint32_t i = 1; i <= list.GetCount(); ++i) {
            const CVRConnectionInfo* c = list.GetAt(i);
            out += (i > 1 ? " " : "") + Text(c->m_name) + std::to_string(c->m_number) + "." + std::to_string(c->m_order);
        }
        return out;
    };
    const struct Row {
        const char* what;
        uint32_t unstorable;  // the position given an address the file cannot hold; 0: a folder stands in its place
        std::function<bool(CVRConnectionInfoList&)> change;
        const char* after;  // the list once the file takes the change
    } rows[] = {
        {"delete the second, the third rewritten", 3, [](CVRConnectionInfoList& l) { return l.Delete(2); },
         "a1.1 c2.3"},
        {"delete the second, no file", 0, [](CVRConnectionInfoList& l) { return l.Delete(2); }, "a1.1 c2.3"},
        {"swap the first and third", 1, [](CVRConnectionInfoList& l) { return l.Swap(1, 3); }, "c3.1 b2.2 a1.3"},
        {"swap, no file", 0, [](CVRConnectionInfoList& l) { return l.Swap(1, 3); }, "c3.1 b2.2 a1.3"},
        {"third to the top", 1, [](CVRConnectionInfoList& l) { return l.MoveToTop(3, true); }, "c3.1 a1.2 b2.3"},
        {"first to the bottom", 1, [](CVRConnectionInfoList& l) { return l.MoveToBottom(1, true); },
         "b2.1 c3.2 a1.3"},
        {"to the bottom, no file", 0, [](CVRConnectionInfoList& l) { return l.MoveToBottom(1, true); },
         "b2.1 c3.2 a1.3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::remove(file.c_str());
        SaveThree();
        const std::string before = fileBytes();
        CVRConnectionInfoList list;
        ASSERT_EQ(state(list), "a1.1 b2.2 c3.3");
        CZQString address;
        if (row.unstorable) {
            address = list.GetAt(row.unstorable)->m_address;
            list.GetAt(row.unstorable)->m_address = "host\nPassword:x";
        } else {
            ASSERT_EQ(std::rename(file.c_str(), (file + ".saved").c_str()), 0);
            ASSERT_EQ(::mkdir(file.c_str(), 0700), 0);
        }
        EXPECT_FALSE(row.change(list));
        if (!row.unstorable) {
            ::rmdir(file.c_str());
            std::rename((file + ".saved").c_str(), file.c_str());
        }
        EXPECT_EQ(fileBytes(), before);
        EXPECT_EQ(state(list), "a1.1 b2.2 c3.3");
        // Once the file takes it, the same change is whole in both.
        if (row.unstorable) list.GetAt(row.unstorable)->m_address = address;
        EXPECT_TRUE(row.change(list));
        EXPECT_EQ(state(list), row.after);
        CVRConnectionInfoList reloaded;
        EXPECT_EQ(state(reloaded), row.after);
    }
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

TEST_F(ConnectionInfoTest, SwapExchangesPlacesAndOrdersAndSavesBoth) {
    SaveThree();
    CVRConnectionInfoList list;
    ASSERT_EQ(list.GetCount(), 3u);
    // Equal indices succeed at once; an index past the count fails.
    const struct {
        uint32_t a, b;
        bool ok;
    } rows[] = {{2, 2, true}, {0, 0, true}, {1, 4, false}, {4, 1, false}, {0, 1, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.a) + "," + std::to_string(r.b));
        EXPECT_EQ(r.ok, list.Swap(r.a, r.b));
        EXPECT_EQ(Text(list.GetAt(1)->m_name), "a");
        EXPECT_EQ(Setting("ConnectionOrder1"), "1");
    }
    ASSERT_TRUE(list.Swap(1, 3));
    EXPECT_EQ(Text(list.GetAt(1)->m_name), "c");
    EXPECT_EQ(Text(list.GetAt(3)->m_name), "a");
    EXPECT_EQ(list.GetAt(1)->m_order, 1u);
    EXPECT_EQ(list.GetAt(3)->m_order, 3u);
    // Both rewritten under their own slots.
    EXPECT_EQ(Setting("ConnectionName1"), "a");
    EXPECT_EQ(Setting("ConnectionOrder1"), "3");
    EXPECT_EQ(Setting("ConnectionName3"), "c");
    EXPECT_EQ(Setting("ConnectionOrder3"), "1");
    CVRConnectionInfoList reloaded;
    EXPECT_EQ(Text(reloaded.GetAt(1)->m_name), "c");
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

// Every name a user saved comes back byte for byte, whatever the settings
// file's separators and line ends: a name the file would not give back as
// it is goes out as its one-line shown form (what an older client reads) with
// its bytes beside it, in a file of either encoding.
TEST_F(ConnectionInfoTest, EveryNameComesBackAsItsOwnBytes) {
    const struct Row {
        const char* what;
        std::string name;
        std::string line;  // "ConnectionName1" in the file
        bool bytesKept;    // "ConnectionNameBytes1" written
    } rows[] = {
        {"plain", "Main", "Main", false},
        {"line feed at the start", "\nMain", "\\x0AMain", true},
        {"line feed in the middle", "Ma\nin", "Ma\\x0Ain", true},
        {"line feed at the end", "Main\n", "Main\\x0A", true},
        {"carriage return at the start", "\rMain", "\\x0DMain", true},
        {"carriage return in the middle", "Ma\rin", "Ma\\x0Din", true},
        {"carriage return at the end", "Main\r", "Main\\x0D", true},
        {"a line feed and a key after it", "x\nPassword:evil", "x\\x0APassword:evil", true},
        {"invalid UTF-8 at the start", "\xFFMain", "\\xFFMain", true},
        {"invalid UTF-8 in the middle", "Jos\xE9 lab", "Jos\\xE9 lab", true},
        {"invalid UTF-8 at the end", "Main\x80", "Main\\x80", true},
        {"a lead byte cut short", "Main\xC3", "Main\\xC3", true},
        {"':' at the start", ":Main", ":Main", false},
        {"':' in the middle", "Ma:in", "Ma:in", false},
        {"':' at the end", "Main:", "Main:", false},
        {"blank at the start", " Main", "Main", true},
        {"tab at the end", "Main\t", "Main\\x09", true},
        {"a right-to-left override", "Lab\xE2\x80\xAE" "exe.txt", "Lab\xE2\x80\xAE" "exe.txt", false},
        {"the shown form of a line feed, typed", "Ma\\x0Ain", "Ma\\x0Ain", false},
    };
    const std::string file = m_home.path() + "/.corvane/vrmoxclient.conf";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::remove(file.c_str());
        CZQString name;
        ZQSetBytes(name, row.name.data(), row.name.size());
        CVRConnectionInfo info(name, "lab.example", 4900, "", 1, 0, 0);
        ASSERT_TRUE(info.Add());
        EXPECT_EQ(Setting("ConnectionName1"), row.line);
        EXPECT_EQ(Setting("ConnectionNameBytes1") != "<missing>", row.bytesKept);
        {
            CVRConnectionInfoList list;
            ASSERT_EQ(list.GetCount(), 1u);
            EXPECT_EQ(Text(list.GetAt(1)->m_name), row.name);
            EXPECT_EQ(Text(list.GetAt(1)->m_address), "lab.example");
            EXPECT_NE(list.Find(name), nullptr);
            // Renamed to a plain name, the slot keeps no bytes of the old one.
            list.GetAt(1)->m_name = "Plain";
            ASSERT_TRUE(list.Update(1));
        }
        EXPECT_EQ(Setting("ConnectionNameBytes1"), "<missing>");
        CVRConnectionInfoList renamed;
        ASSERT_EQ(renamed.GetCount(), 1u);
        EXPECT_EQ(Text(renamed.GetAt(1)->m_name), "Plain");
    }

    // A file in UTF-16 gives the bytes back too.
    std::remove(file.c_str());
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite("\xFF\xFE" "a\0:\0" "1\0\n\0", 1, 10, f);
        std::fclose(f);
    }
    CVRConnectionInfo utf16(CZQString(), "lab.example", 4900, "", 1, 0, 0);
    ZQSetBytes(utf16.m_name, "Jos\xE9\n", 5);
    ASSERT_TRUE(utf16.Add());
    CVRConnectionInfoList list;
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(Text(list.GetAt(1)->m_name), "Jos\xE9\n");
    EXPECT_EQ(Setting("a"), "1");
}

// A file written before (or by a client that keeps only "ConnectionName"n)
// reads as it always did: its bytes as they stand, and the kept bytes only
// while the name line is still the one written with them.
TEST_F(ConnectionInfoTest, AnOlderFilesNamesReadAsTheyDid) {
    const struct Row {
        const char* what;
        std::string nameLine;
        std::string bytes;  // "ConnectionNameBytes1", "" for none
        std::string name;   // as read
    } rows[] = {
        {"no kept bytes, Latin-1", "Jos\xE9", "", "Jos\xE9"},
        {"no kept bytes, an escape typed", "Ma\\x0Ain", "", "Ma\\x0Ain"},
        {"kept bytes of this line", "Ma\\x0Ain", "4D610A696E", "Ma\nin"},
        {"kept bytes in small letters", "Jos\\xE9", "4a6f73e9", "Jos\xE9"},
        {"the line renamed since", "Other", "4D610A696E", "Other"},
        {"kept bytes not hexadecimal", "Ma\\x0Ain", "4D610A696G", "Ma\\x0Ain"},
        {"kept bytes of an odd length", "Ma\\x0Ain", "4D610A696", "Ma\\x0Ain"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
            store.Init();
            store.DeleteProperty("ConnectionNameBytes1", false);
            for (auto kv : {std::make_pair("TotalConnection", std::string("1")),
                            std::make_pair("ConnectionName1", row.nameLine),
                            std::make_pair("ConnectionAddress1", std::string("h")),
                            std::make_pair("ConnectionPort1", std::string("1")),
                            std::make_pair("ConnectionOrder1", std::string("1")),
                            std::make_pair("ConnectionSSO1", std::string("0")),
                            std::make_pair("ConnectionNameBytes1", row.bytes)})
                if (!kv.second.empty()) {
                    ASSERT_TRUE(store.SetProperty(kv.first, kv.second.c_str(), 0));
                }
        }
        CVRConnectionInfoList list;
        ASSERT_EQ(list.GetCount(), 1u);
        EXPECT_EQ(Text(list.GetAt(1)->m_name), row.name);
    }
    // Deleting the slot takes its kept bytes with it.
    CVRConnectionInfoList list;
    ASSERT_EQ(list.GetCount(), 1u);
    ASSERT_TRUE(list.Delete(1));
    EXPECT_EQ(Setting("ConnectionNameBytes1"), "<missing>");
    EXPECT_EQ(Setting("ConnectionName1"), "<missing>");
}

}  // namespace
