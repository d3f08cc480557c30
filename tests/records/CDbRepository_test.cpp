// Mainline database records: the wire form with its base record, copies,
// the ordered insert and the two sorts; the analyzer's option names.
#include "records/CDbRepository.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

namespace {

CDbRepository* Record(const char* name, int16_t order) {
    auto* record = new CDbRepository();
    record->m_name = name;
    record->m_listOrder = order;
    return record;
}

std::vector<std::string> Names(const CDbRepositoryList& list) {
    std::vector<std::string> out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        out.push_back(list.FetchDbRepositoryAt(i)->m_name.GetSafeStringPtr());
    return out;
}

std::unique_ptr<CZQStringList> Options(std::initializer_list<const char*> names) {
    auto list = std::make_unique<CZQStringList>();
    for (const char* name : names) list->AddStringToList(CZQString(name));
    return list;
}

// A buffer holding what write puts in, read from its first payload byte.
template <typename Write>
std::unique_ptr<CZQReqBuffer> Written(Write write) {
    auto buffer = std::make_unique<CZQReqBuffer>();
    const uint32_t start = buffer->GetCursor();
    write(*buffer);
    buffer->SetCursor(start);
    return buffer;
}

}  // namespace

TEST(DbRepository, NewRecordRoundTripsWithItsBaseRecordFirst) {
    CDbRepository fresh;
    const auto bufferOwner = Written([&](CZQReqBuffer& b) { fresh.WriteMembersToReqBuffer(b); });
    CZQReqBuffer& buffer = *bufferOwner;
    EXPECT_EQ(CDbRepository::kMinWireSize, buffer.GetRemaining());
    unsigned int id = 0;
    ASSERT_TRUE(buffer.GetDetail(&id));
    EXPECT_EQ(0xFFFFFFFFu, id);
    buffer.SetCursor(buffer.GetCursor() - 4);
    CDbRepository back;
    back.m_name = "old";
    back.m_active = 0;
    back.m_number = 3;
    ASSERT_TRUE(back.ReadMembersFromReqBuffer(buffer));
    EXPECT_EQ(0xFFFFFFFFu, back.GetDBRecordID());
    EXPECT_FALSE(back.IsModified());
    EXPECT_FALSE(back.IsMarkedForDeletion());
    EXPECT_TRUE(back.m_name.IsEmpty() && back.m_text.IsEmpty() && back.m_otherText.IsEmpty());
    EXPECT_EQ(0, back.m_listOrder);
    EXPECT_EQ(1, back.m_active);
    EXPECT_EQ(0, back.m_flag);
    EXPECT_EQ(0xFFFFFFFFu, back.m_number);
    EXPECT_EQ(0u, back.m_loadState);
}

TEST(DbRepository, CloneAndCopyFromTakeTheBaseRecordToo) {
    CDbRepository source;
    source.SetDBRecordID(42);
    source.SetModified(true);
    source.SetMarkedForDeletion(true);
    source.m_name = "Demo";
    source.m_text = "two";
    source.m_listOrder = -3;
    source.m_active = 0;
    source.m_flag = 1;
    source.m_number = 9;
    source.m_otherText = "three";
    source.m_loadState = 6;
    std::unique_ptr<CDbRepository> clone(source.Clone());
    CDbRepository copied;
    copied.CopyFrom(source);
    const CDbRepository* copies[] = {clone.get(), &copied};
    for (const CDbRepository* r : copies) {
        EXPECT_EQ(42u, r->GetDBRecordID());
        EXPECT_TRUE(r->IsModified() && r->IsMarkedForDeletion());
        EXPECT_STREQ("Demo", r->m_name.GetSafeStringPtr());
        EXPECT_STREQ("two", r->m_text.GetSafeStringPtr());
        EXPECT_STREQ("three", r->m_otherText.GetSafeStringPtr());
        EXPECT_EQ(-3, r->m_listOrder);
        EXPECT_EQ(0, r->m_active);
        EXPECT_EQ(1, r->m_flag);
        EXPECT_EQ(9u, r->m_number);
        EXPECT_EQ(6u, r->m_loadState);
    }
}

TEST(DbRepositoryList, ReadingAppendsAndNoListLeavesTheListAsItWas) {
    CDbRepositoryList sent;
    sent.AddDbRepository(Record("Web", 1));
    sent.AddDbRepository(Record("Api", 2));
    const auto bufferOwner = Written([&](CZQReqBuffer& b) { sent.WriteToReqBuffer(b); });
    CZQReqBuffer& buffer = *bufferOwner;
    CDbRepositoryList held;
    held.AddDbRepository(Record("Kept", 0));
    ASSERT_TRUE(held.ReadFromReqBuffer(buffer));
    EXPECT_EQ((std::vector<std::string>{"Kept", "Web", "Api"}), Names(held));

    // -1 (no list), a cut record and a count beyond the bytes add nothing.
    const auto noneOwner = Written([](CZQReqBuffer& b) { CDbRepositoryList::WriteToReqBuffer(nullptr, b); });
    {
        CZQReqBuffer absent;
        EXPECT_TRUE(CDbRepositoryList::WriteToReqBuffer(nullptr, absent));
        EXPECT_EQ(std::string("\xff\xff\xff\xff", 4), tmoxtest::Details(absent));
        CZQReqBuffer given;
        CDbRepositoryList::WriteToReqBuffer(&held, given);
        CZQReqBuffer own;
        held.WriteToReqBuffer(own);
        EXPECT_EQ(tmoxtest::Details(own), tmoxtest::Details(given));
    }
    CZQReqBuffer& none = *noneOwner;
    EXPECT_FALSE(held.ReadFromReqBuffer(none));
    const auto cutOwner = Written([&](CZQReqBuffer& b) {
        b += 2;
        CDbRepository whole;
        whole.WriteMembersToReqBuffer(b);
        b += 7u;
    });
    CZQReqBuffer& cut = *cutOwner;
    EXPECT_FALSE(held.ReadFromReqBuffer(cut));
    const auto hugeOwner = Written([](CZQReqBuffer& b) { b += 0x7FFFFFFF; });
    CZQReqBuffer& huge = *hugeOwner;
    EXPECT_FALSE(held.ReadFromReqBuffer(huge));
    EXPECT_EQ((std::vector<std::string>{"Kept", "Web", "Api"}), Names(held));
    EXPECT_EQ(nullptr, held.FetchDbRepositoryAt(0));
    EXPECT_EQ(nullptr, held.FetchDbRepositoryAt(4));
}

TEST(DbRepositoryList, OrderedInsertAndSorts) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int16_t>> adds;  // in the order added, append false
        std::vector<std::string> inserted, byOrder, byName;
    };
    const std::vector<Case> cases = {
        {"equal orders go after their peers",
         {{"a", 2}, {"b", 1}, {"c", 2}},
         {"b", "a", "c"},
         {"a", "c", "b"},
         {"a", "b", "c"}},
        {"lowest first, negatives below zero",
         {{"x", 0}, {"y", -5}, {"z", 32767}},
         {"y", "x", "z"},
         {"z", "x", "y"},
         {"x", "y", "z"}},
        {"names ignore case",
         {{"Beta", 1}, {"alpha", 1}, {"GAMMA", 0}},
         {"GAMMA", "Beta", "alpha"},
         {"Beta", "alpha", "GAMMA"},
         {"alpha", "Beta", "GAMMA"}},
        {"one record", {{"only", 4}}, {"only"}, {"only"}, {"only"}},
    };
    for (const Case& c : cases) {
        CDbRepositoryList list;
        for (const auto& add : c.adds)
            EXPECT_TRUE(list.AddDbRepositoryToList(Record(add.first, add.second), false));
        EXPECT_EQ(c.inserted, Names(list)) << c.name;
        list.SortByListOrder();
        EXPECT_EQ(c.byOrder, Names(list)) << c.name;
        list.SortByName();
        EXPECT_EQ(c.byName, Names(list)) << c.name;
    }
    CDbRepositoryList list;
    EXPECT_FALSE(list.AddDbRepositoryToList(nullptr, false));
    list.AddDbRepositoryToList(Record("high", 9), false);
    list.AddDbRepositoryToList(Record("low", 1), true);  // appended whatever its order
    EXPECT_EQ((std::vector<std::string>{"high", "low"}), Names(list));
}

TEST(DbRepositoryComparators, MissingRecordsCompareEqual) {
    std::unique_ptr<CDbRepository> owned(Record("a", 1));
    const CDbRepository* one = owned.get();
    const CDbRepository* missing = nullptr;
    auto* order = CDbRepositoryListOrderComparator::GetComparator();
    auto* name = CDbRepositoryListNameComparator::GetComparator();
    EXPECT_EQ(order, CDbRepositoryListOrderComparator::GetComparator());
    EXPECT_EQ(0, order->Compare(&one, &missing, 8, 8));
    EXPECT_EQ(0, name->Compare(&missing, &one, 8, 8));
    EXPECT_FALSE(order->IsEqualTo(&one, &missing, 8, 8));
    EXPECT_FALSE(name->IsEqualTo(&missing, &missing, 8, 8));
    EXPECT_TRUE(order->IsEqualTo(&one, &one, 8, 8));
}

TEST(RDBMSAnalyzerOptions, TablesAndDefaults) {
    ASSERT_EQ(1, kNumDynamicAnalyzeOnlyOptions);
    ASSERT_EQ(13, kNumDynamicAnalyzeAndRepairOptions);
    ASSERT_EQ(1, kNumDynamicRepairOnlyOptions);
    EXPECT_STREQ("Perform CHECKDB (SQL Server only)", listDynamicAnalyzeOnlyOptions[0].displayText);
    EXPECT_STREQ("Check for share corruption", listDynamicAnalyzeAndRepairOptions[0].displayText);
    EXPECT_STREQ("MismarkedRevisions", listDynamicAnalyzeAndRepairOptions[11].optionName);
    EXPECT_STREQ("Check if VACUUM needed (PostgreSQL only)",
                 listDynamicAnalyzeAndRepairOptions[12].displayText);
    EXPECT_STREQ("REINDEX", listDynamicRepairOnlyOptions[0].optionName);

    CZQStringList list;
    list.AddStringToList(CZQString("Checkdb"));
    list.AddStringToList(CZQString("unknown"));
    CMOXRDBMSAnalyzerOptions::InitOptionsListWithDefaults(list);
    const std::vector<std::string> defaults = {"Shares",
                                               "FilenameConflicts",
                                               "OrphanedCheckouts",
                                               "UndestroyedRepos",
                                               "CurrentVersions",
                                               "InvalidTipVersions",
                                               "MergeEvents",
                                               "VacuumNeeded",
                                               "DuplicateRootRepo",
                                               "OrphanedFilters",
                                               "MissingCheckoutComputer",
                                               "OrphanedChangelists",
                                               "MismarkedRevisions"};
    ASSERT_EQ(defaults.size(), list.GetCount());
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        EXPECT_STREQ(defaults[i - 1].c_str(), list.GetStringAt(i)->GetSafeStringPtr());
    // Every analyze-and-repair entry is a default and every default is one.
    for (int32_t i = 0; i < kNumDynamicAnalyzeAndRepairOptions; ++i)
        EXPECT_TRUE(list.IsStringInList(listDynamicAnalyzeAndRepairOptions[i].optionName, false));
}

TEST(RDBMSAnalyzerOptions, QuestionsAskedOfASet) {
    struct Case {
        const char* name;
        std::unique_ptr<CZQStringList> set;
        bool analyze, forceRepair;
    };
    const Case cases[] = {
        {"empty", Options({}), false, false},
        {"Checkdb alone analyses", Options({"Checkdb"}), true, false},
        {"lower case counts", Options({"shares"}), true, false},
        {"REINDEX alone repairs only", Options({"REINDEX"}), false, true},
        {"Reindex any case", Options({"Reindex"}), false, true},
        {"unknown and duplicates", Options({"Sharez", "Sharez", "REINDEXX"}), false, false},
        {"mixed with unknown", Options({"x", "VACUUMNEEDED", "reindex", "VacuumNeeded"}), true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.analyze, CMOXRDBMSAnalyzerOptions::IsAnyAnalyzeOptionSet(*c.set)) << c.name;
        EXPECT_EQ(c.forceRepair, CMOXRDBMSAnalyzerOptions::IsAnyForceRepairOptionSet(*c.set)) << c.name;
    }
    const std::pair<const char*, bool> names[] = {
        {"Shares", true},
        {"SHARES", true},
        {"checkdb", true},
        {"Reindex", true},
        {"MismarkedRevisions", true},
        {"", false},
        {"Share", false},
        {"Shares ", false},
        {"REINDEXX", false},
        {"VacuumNeede", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(n.second, CMOXRDBMSAnalyzerOptions::IsValidAnalyzerOption(CZQString(n.first))) << n.first;
}

// The list is an owning LList: code that holds it as an LList sees its
// records as pointer items, a sort leaves the shared comparator in place
// without owning it, and emptying deletes the records (the sanitizer build
// reports a leak otherwise).
static_assert(std::is_base_of<LList, CDbRepositoryList>::value, "an LList");

TEST(DbRepositoryList, AnOwningListOfPointers) {
    CDbRepositoryList list;
    list.AddDbRepositoryToList(Record("alpha", 1), false);
    list.AddDbRepositoryToList(Record("zeta", 5), false);
    LList& plain = list;
    ASSERT_EQ(2u, plain.GetCount());
    EXPECT_EQ(8u, plain.GetItemSize(1));
    CDbRepository* second = nullptr;
    ASSERT_TRUE(plain.FetchItemAt(2, &second));
    EXPECT_EQ(list.FetchDbRepositoryAt(2), second);
    EXPECT_EQ("zeta", std::string(second->m_name.GetSafeStringPtr()));

    struct Sort {
        const char* name;
        void (CDbRepositoryList::*sort)();
        LComparator* shared;
        std::vector<std::string> names;
    };
    const Sort sorts[] = {
        {"by order", &CDbRepositoryList::SortByListOrder, CDbRepositoryListOrderComparator::GetComparator(),
         {"zeta", "alpha"}},
        {"by name", &CDbRepositoryList::SortByName, CDbRepositoryListNameComparator::GetComparator(),
         {"alpha", "zeta"}},
    };
    for (const Sort& s : sorts) {
        (list.*s.sort)();
        EXPECT_EQ(s.names, Names(list)) << s.name;
        EXPECT_EQ(s.shared, plain.GetComparator()) << s.name;
        EXPECT_FALSE(plain.OwnsComparator()) << s.name;
    }
    list.EmptyListAndDeleteContents();
    EXPECT_EQ(0u, plain.GetCount());
    list.AddDbRepository(Record("again", 0));
    EXPECT_EQ(1u, list.GetCount());
}
