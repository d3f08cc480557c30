// The repository, file-list and property queries of the communications
// object against the development server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestCopyFile.h"
#include "protocol/CMOXRequestGetArchiveObjLocationDataList.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetFilteredFileList.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "protocol/CMOXRequestGetThumbnails.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "records/CRepositoryFile.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

constexpr int kDepth = 150;
const char kImage[] = "\x89PNG\r\n\x1a\n-thumbnail-bytes-\x00\xff";

// "repository/name@version" of each file row, repository rows as "[path]".
std::vector<std::string> Rows(const CMOXFileList* list) {
    std::vector<std::string> out;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        if (row->IsRepository())
            out.push_back("[" + Text(row->m_repositoryPath) + "]");
        else
            out.push_back(Text(row->m_repositoryPath) + "/" + Text(row->m_name) + "@" + Text(row->m_version));
    }
    return out;
}

class CommsRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string image = m_dir.write("thumb.png", std::string(kImage, sizeof kImage - 1));
        std::string deep = "Main/deep";
        for (int i = 1; i < kDepth; ++i) deep += "/d" + std::to_string(i);
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                    "mainline Empty MID-2", "--line", "file Main/a.txt text 1 1000 one\\n",
                                    "--line", "file Main/a.txt text 2 2000 two\\n", "--line",
                                    "file Main/src/b.c text 1 1500 int b;\\n", "--line", "repo " + deep, "--line",
                                    "checkout ann Main Main/a.txt exclusive /tmp/ann", "--line",
                                    "thumbnail Main/a.txt 2 16 8 " + image}))
            << m_server.error();
        Connect(m_comms, m_server.port());
    }

    static void Connect(CMOXComms& comms, int port) {
        comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", port, CZQString(), "ann", "secret", "tests", false,
                                                   false, false));
    }

    uint32_t ArchiveIdOfA() {
        CMOXFileList* list = nullptr;
        EXPECT_EQ(0, m_comms.GetFileListObj("Main", "Main", "a.txt", list));
        std::unique_ptr<CMOXFileList> owned(list);
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            if (list->FetchMOXFileListObjAt(i)->IsFile()) return list->FetchMOXFileListObjAt(i)->m_archiveID;
        return 0;
    }

    tmoxtest::TempDir m_dir;
    tmoxtest::DevServer m_server;
    CMOXComms m_comms;
};

TEST_F(CommsRepositoryTest, MainlineListHandsOverTheNames) {
    CZQStringList* names = nullptr;
    CVRDateTimeList* times = nullptr;
    CVRDateTime category;
    ASSERT_EQ(0, m_comms.GetBaseRepositoryList(false, names, times, category)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CZQStringList> ownedNames(names);
    std::unique_ptr<CVRDateTimeList> ownedTimes(times);
    ASSERT_NE(nullptr, names);
    EXPECT_EQ(2u, names->GetCount());
    EXPECT_TRUE(names->IsStringInList("Main", true));
    EXPECT_TRUE(names->IsStringInList("Empty", true));
    EXPECT_EQ(0, m_comms.GetUseCount());
}

TEST_F(CommsRepositoryTest, TreesOfDeepNestingAndEmptyRepositories) {
    CZQStringList expanded;
    expanded.AddStringToList("Main/deep");
    struct Row {
        const char* repository;
        uint8_t status;
        int depth;      // levels below the root along the first child
        uint32_t rootChildren;
    } rows[] = {
        {"Main", 0, kDepth, 2},     // deep/... and src
        {"Main/deep/d1", 0, kDepth - 2, 1},
        {"Empty", 0, 0, 0},
        {"Main/none", 1, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.repository);
        CMOXRepositoryTreeObj* tree = reinterpret_cast<CMOXRepositoryTreeObj*>(1);
        CVRDateTime when;
        EXPECT_EQ(row.status, m_comms.GetRepositoryTree("", row.repository, true, false, 500, true, &expanded, tree,
                                                        when));
        std::unique_ptr<CMOXRepositoryTreeObj> owned(tree);
        if (row.status != 0) {
            EXPECT_EQ(nullptr, tree);
            continue;
        }
        ASSERT_NE(nullptr, tree);
        EXPECT_TRUE(when.IsDateTimeSet());
        EXPECT_EQ(row.repository, Text(tree->GetData()->m_repositoryPath));
        EXPECT_EQ(row.rootChildren, tree->GetChildCount());
        int depth = 0;
        const CMOXRepositoryTreeObj* node = tree;
        std::string path = row.repository;
        while (node->GetChildCount() != 0) {
            node = node->FetchChildAt(1);
            ++depth;
            const std::string here = Text(node->GetData()->m_repositoryPath);
            ASSERT_EQ(path, here.substr(0, here.rfind('/')));
            path = here;
        }
        EXPECT_EQ(row.depth, depth);
    }
    EXPECT_EQ(0, m_comms.GetUseCount());
}

// The server sends whole levels while they stay within the number, and the
// children of the expanded repositories; a repository whose children stayed
// behind says that it has some.
TEST_F(CommsRepositoryTest, TreesStopAtTheNumberSaveForExpandedRepositories) {
    struct Row {
        int32_t number;
        const char* expanded;  // or null
        uint32_t deepChildren;
        bool d1Loaded;
    } rows[] = {
        {2, nullptr, 0, false},      // Main/deep and Main/src fit, Main/deep/d1 does not
        {3, nullptr, 1, false},      // one more level fits
        {2, "Main/deep", 1, false},  // expanded: d1 comes, its own child not
        {0, nullptr, 1, true},       // no limit
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        CZQStringList expanded;
        if (row.expanded) expanded.AddStringToList(row.expanded);
        CMOXRepositoryTreeObj* tree = nullptr;
        CVRDateTime when;
        ASSERT_EQ(0, m_comms.GetRepositoryTree("", "Main", true, false, row.number, true, &expanded, tree, when));
        std::unique_ptr<CMOXRepositoryTreeObj> owned(tree);
        ASSERT_EQ(2u, tree->GetChildCount());
        const CMOXRepositoryTreeObj* deep = tree->FetchChildAt(1);
        EXPECT_EQ("Main/deep", Text(deep->GetData()->m_repositoryPath));
        EXPECT_TRUE(deep->GetData()->m_flags & CMOXFileListObj::kFlagHasSubRepositories);
        EXPECT_FALSE(tree->FetchChildAt(2)->GetData()->m_flags & CMOXFileListObj::kFlagHasSubRepositories);
        ASSERT_EQ(row.deepChildren, deep->GetChildCount());
        if (row.deepChildren) {
            EXPECT_EQ(row.d1Loaded, deep->FetchChildAt(1)->GetChildCount() == 1);
        }
    }
}

TEST_F(CommsRepositoryTest, EachListKindReturnsWhatTheServerSends) {
    CVRDateTime at1200;
    at1200.SetDateTimeFromSeconds(1200);
    CVRDateTime unset;
    CMOXNamedFilter cFiles;
    auto* rule = new CMOXTextRule(CMOXRule::kFieldFileName);
    rule->m_pattern = "*.c";
    cFiles.Rules().AddRule(rule);
    cFiles.m_recursive = true;
    CMOXNamedFilter localOnly;
    localOnly.Rules().AddRule(new CMOXLocalFileStatusRule());
    localOnly.m_recursive = false;
    CZQString continuation;

    using Call = std::function<uint8_t(CMOXFileList*&)>;
    struct Row {
        const char* kind;
        Call call;
        std::vector<std::string> rows;
    } rows[] = {
        {"plain", [&](CMOXFileList*& l) {
             return m_comms.GetFileList(CMOXFileListQuery("Main", "Main").At(unset).FifthFlag(), l);
         },
         // The subrepositories follow the files, without theirs.
         {"[Main]", "Main/a.txt@2", "[Main/deep]", "[Main/src]"}},
        {"empty repository", [&](CMOXFileList*& l) {
             return m_comms.GetFileList(CMOXFileListQuery("Empty", "Empty", true).FifthFlag(), l);
         },
         {"[Empty]"}},
        {"by timestamp", [&](CMOXFileList*& l) {
             return m_comms.GetFileListByTimestamp("Main", "Main", at1200, true, false, false, l, 7);
         },
         {"[Main]", "Main/a.txt@1", "[Main/deep]", "[Main/src]"}},
        {"checked out by anyone", [&](CMOXFileList*& l) {
             return m_comms.GetCheckedOutFileList("Main/src", "Main", "*", false, l);
         },
         {"[Main/src]"}},
        {"checked out in the mainline", [&](CMOXFileList*& l) {
             return m_comms.GetCheckedOutFileList("Main", "Main", "*", false, l);
         },
         {"[Main]", "Main/a.txt@2"}},
        {"one file", [&](CMOXFileList*& l) {
             return m_comms.GetFile("Main/src", "Main", "b.c", l, nullptr, "", false, nullptr, 0);
         },
         {"[Main/src]", "Main/src/b.c@1"}},
        {"one file item", [&](CMOXFileList*& l) { return m_comms.GetFileListObj("Main", "Main", "a.txt", l); },
         {"[Main]", "Main/a.txt@2"}},
        {"server-side filter", [&](CMOXFileList*& l) {
             continuation = "Main/src";
             uint32_t count = 9;
             return m_comms.GetFilteredFileList(l, nullptr, "Main", "Main/src", cFiles, false, &continuation, &count);
         },
         {"[Main/src]", "Main/src/b.c@1"}},
        {"server-side filter, short form", [&](CMOXFileList*& l) {
             return m_comms.GetFilteredFileList(l, "Main", "Main/src", cFiles);
         },
         {"[Main/src]", "Main/src/b.c@1"}},
        {"local filter falls back to the plain list", [&](CMOXFileList*& l) {
             return m_comms.GetFilteredFileList(l, "Main", "Main", localOnly);
         },
         {"[Main]", "Main/a.txt@2", "[Main/deep]", "[Main/src]"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        CMOXFileList* list = reinterpret_cast<CMOXFileList*>(1);
        ASSERT_EQ(0, row.call(list)) << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXFileList> owned(list);
        EXPECT_EQ(row.rows, Rows(list));
    }
    // A continued filtered list whose reply has no resume point is complete.
    EXPECT_EQ("", Text(continuation));
    EXPECT_EQ(0, m_comms.GetUseCount());
}

// A server whose parts of a filtered list name the resume point they were
// asked from: asked as the callers ask (again while a resume point comes
// back), the search ends with a failure and no list, not for ever; without
// the fault the same loop ends with the whole list.
TEST(CommsFilteredParts, APartThatDoesNotMoveOnEndsTheSearch) {
    CMOXNamedFilter cFiles;
    auto* rule = new CMOXTextRule(CMOXRule::kFieldFileName);
    rule->m_pattern = "*.c";
    cFiles.Rules().AddRule(rule);
    cFiles.m_recursive = true;
    for (bool stuck : {false, true}) {
        SCOPED_TRACE(stuck ? "stuck" : "moving on");
        std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                         "file Main/src/b.c text 1 1500 b\\n",
                                         "--line", "file Main/src/c.c text 1 1500 c\\n", "--fault", "filter-chunk=1"};
        if (stuck) args.insert(args.end(), {"--fault", "filter-stuck"});
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start(args)) << server.error();
        CMOXComms comms;
        comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                                   false, false, false));
        CZQString continuation = "Main/src";
        uint32_t count = 0;
        uint8_t status = 0;
        size_t files = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            CMOXFileList* part = nullptr;
            status = comms.GetFilteredFileList(part, nullptr, "Main", "Main/src", cFiles, true, &continuation, &count);
            std::unique_ptr<CMOXFileList> owned(part);
            for (uint32_t i = 1; part && i <= part->GetCount(); ++i) files += part->FetchMOXFileListObjAt(i)->IsFile();
        } while (status == 0 && !continuation.IsEmpty() && std::chrono::steady_clock::now() < deadline);
        if (stuck) {
            EXPECT_EQ(16, status);
            EXPECT_EQ("The server answered a part of the file list with the resume point it was asked from.",
                      Text(comms.GetLastErrorMessage()));
            EXPECT_EQ(0u, files);
        } else {
            EXPECT_EQ(0, status) << Text(comms.GetLastErrorMessage());
            EXPECT_EQ(2u, files);
        }
    }
}

TEST_F(CommsRepositoryTest, FileListTextDateAndFailures) {
    CMOXFileList* list = nullptr;
    CZQString text;
    CVRDateTime when;
    ASSERT_EQ(0, m_comms.GetFileList(CMOXFileListQuery("Main", "Main", true).FifthFlag(), list, &text, &when));
    std::unique_ptr<CMOXFileList> owned(list);
    EXPECT_EQ("MID-1", Text(text));
    EXPECT_EQ(kDepth + 4u, list->GetCount());  // Main, deep and its chain, src; a.txt, b.c

    CMOXFileList* none = reinterpret_cast<CMOXFileList*>(1);
    EXPECT_EQ(45, m_comms.GetFileList(CMOXFileListQuery("Main", "NoBranch"), none));
    EXPECT_EQ(nullptr, none);
    EXPECT_TRUE(tmoxtest::Has(Text(m_comms.GetLastErrorMessage()), "NoBranch"));

    CMOXComms offline;
    Connect(offline, 1);
    none = reinterpret_cast<CMOXFileList*>(1);
    EXPECT_NE(0, offline.GetRepository("Main", "Main", none));
    EXPECT_EQ(nullptr, none);
}

TEST_F(CommsRepositoryTest, SelectListKeepsTheServersValuesAndText) {
    CZQStringList selected;
    for (const char* path : {"Main/nothere.txt", "Main/src/b.c", "Main/a.txt"}) selected.AddStringToList(path);
    CMOXFileList* list = nullptr;
    CAdvDynamicArray* values = nullptr;
    CZQString text;
    CVRDateTime when;
    ASSERT_EQ(0, m_comms.GetSelectFileList(list, values, text, "Main", selected, &when, false, "", true, false, "",
                                           false, false, nullptr, 0))
        << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXFileList> ownedList(list);
    std::unique_ptr<CAdvDynamicArray> ownedValues(values);
    EXPECT_EQ((std::vector<std::string>{"Main/nothere.txt@", "Main/src/b.c@1", "Main/a.txt@2"}), Rows(list));
    ASSERT_NE(nullptr, values);
    ASSERT_EQ(3u, values->GetCount());
    uint32_t first = 0, second = 1, third = 1;
    values->FetchItemAt(1, &first);
    values->FetchItemAt(2, &second);
    values->FetchItemAt(3, &third);
    EXPECT_EQ(6u, first);
    EXPECT_EQ(0u, second);
    EXPECT_EQ(0u, third);
    EXPECT_EQ("MID-1", Text(text));
    EXPECT_TRUE(when.IsDateTimeSet());
}

TEST_F(CommsRepositoryTest, PropertiesAreReadAndSet) {
    auto typeOf = [&](bool set, int32_t type) -> int {
        CMOXRequestProperty request;
        request.m_location = "Main";
        request.m_itemName = "a.txt";
        request.m_setFileType = set ? 1 : 0;
        request.m_fileType = type;
        CZQRequestResponse* reply = nullptr;
        const uint8_t status = m_comms.GetOrSetProperties(request, reply);
        std::unique_ptr<CZQRequestResponse> owned(reply);
        auto* properties = dynamic_cast<CMOXRequestPropertyResp*>(reply);
        if (status != 0 || !properties || !properties->GetFile()) return -1;
        EXPECT_EQ("Main/a.txt", Text(properties->m_repositoryPath));
        return properties->GetFile()->m_fileType;
    };
    EXPECT_EQ(2, typeOf(false, 0));
    EXPECT_EQ(3, typeOf(true, 3));
    EXPECT_EQ(3, typeOf(false, 0));

    // A missing item is the server's failure, with its reply handed back.
    CMOXRequestProperty missing;
    missing.m_location = "Main";
    missing.m_itemName = "gone.txt";
    CZQRequestResponse* reply = nullptr;
    EXPECT_EQ(1, m_comms.GetOrSetProperties(missing, reply));
    std::unique_ptr<CZQRequestResponse> owned(reply);
    EXPECT_NE(nullptr, reply);

    // Without a connection the caller's reply pointer is left alone.
    CMOXComms offline;
    Connect(offline, 1);
    CZQRequestResponse* untouched = reinterpret_cast<CZQRequestResponse*>(1);
    EXPECT_NE(0, offline.GetOrSetProperties(missing, untouched));
    EXPECT_EQ(reinterpret_cast<CZQRequestResponse*>(1), untouched);
}

TEST_F(CommsRepositoryTest, ThumbnailsComeFromTheSeededImage) {
    CMOXRequestGetThumbnails request;
    request.m_branch = "Main";
    request.AddRequestInfo("Main/a.txt", "2");
    request.AddRequestInfo("Main/src/b.c", "1");
    request.AddRequestInfo("Main/a.txt", "");
    CMOXRequestGetThumbnailsResp* reply = nullptr;
    ASSERT_EQ(0, m_comms.GetThumbnails(request, reply)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXRequestGetThumbnailsResp> owned(reply);
    ASSERT_NE(nullptr, reply);
    ASSERT_EQ(3u, reply->GetCount());
    struct Expect {
        const char* path;
        const char* version;
        uint32_t width, height;
        std::string bytes;
    } expects[] = {
        {"Main/a.txt", "2", 16, 8, std::string(kImage, sizeof kImage - 1)},
        {"Main/src/b.c", "1", 0, 0, ""},
        {"Main/a.txt", "2", 16, 8, std::string(kImage, sizeof kImage - 1)},  // the latest version
    };
    for (uint32_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        CZQString path, version;
        const CVRThumbnail* thumbnail = nullptr;
        ASSERT_TRUE(reply->GetRequestInfoAt(i, path, version, thumbnail));
        ASSERT_NE(nullptr, thumbnail);
        EXPECT_EQ(expects[i - 1].path, Text(path));
        EXPECT_EQ(expects[i - 1].version, Text(version));
        EXPECT_EQ(expects[i - 1].width, thumbnail->m_width);
        EXPECT_EQ(expects[i - 1].height, thumbnail->m_height);
        EXPECT_EQ(expects[i - 1].bytes, thumbnail->m_data);
    }
}

TEST_F(CommsRepositoryTest, ArchiveLocationsAndStatusQuery) {
    const uint32_t archiveId = ArchiveIdOfA();
    CMOXArchiveObjLocationDataList* locations = nullptr;
    ASSERT_EQ(0, m_comms.GetArchiveObjLocationDataList(archiveId, "Main", locations, 0xFFFFFFFFu, false))
        << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXArchiveObjLocationDataList> owned(locations);
    ASSERT_NE(nullptr, locations);
    ASSERT_EQ(1u, locations->GetCount());
    EXPECT_EQ(0u, locations->FetchArchiveObjLocationDataAt(1)->m_branchID);
    EXPECT_EQ("a.txt", Text(locations->FetchArchiveObjLocationDataAt(1)->m_fileName));
    CMOXArchiveObjLocationDataList* none = reinterpret_cast<CMOXArchiveObjLocationDataList*>(1);
    EXPECT_EQ(6, m_comms.GetArchiveObjLocationDataList(archiveId + 1000, "Main", none, 0xFFFFFFFFu, false));
    EXPECT_EQ(nullptr, none);

    CMOXRequestGetZAZOQueryInfoData query;
    // One branch for all entries, then their server paths.
    query.m_serverPaths.AddStringToList("Main");
    for (const char* path : {"Main/a.txt", "Main/gone.txt", "Main/src/b.c"}) query.m_secondTexts.AddStringToList(path);
    for (uint32_t position : {7u, 8u, 9u}) query.m_positions.InsertItemsAt(1, query.m_positions.GetCount() + 1, &position);
    CZQRequestResponse* reply = nullptr;
    ASSERT_EQ(0, m_comms.GetZAZOQueryInfoData(query, reply)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CZQRequestResponse> ownedReply(reply);
    auto* status = dynamic_cast<CMOXRequestGetZAZOQueryInfoDataResp*>(reply);
    ASSERT_NE(nullptr, status);
    const uint32_t failures[] = {0, 1, 0}, positions[] = {7, 8, 9}, bits[] = {0x0B, 0, 0x20};  // out by ann exclusively; gone; out by nobody
    for (uint32_t i = 1; i <= 3; ++i) {
        uint32_t f = 99, p = 99, b = 99;
        status->m_failures.FetchItemAt(i, &f);
        status->m_positions.FetchItemAt(i, &p);
        status->m_statusBits.FetchItemAt(i, &b);
        EXPECT_EQ(failures[i - 1], f) << i;
        EXPECT_EQ(positions[i - 1], p) << i;
        EXPECT_EQ(bits[i - 1], b) << i;
    }
}

TEST_F(CommsRepositoryTest, BranchTimestampsTravelInOneBundle) {
    CAdvDynamicArray two(4), one(4);
    for (uint32_t id : {5u, 6u}) two.InsertItemsAt(1, two.GetCount() + 1, &id);
    const uint32_t seven = 7;
    one.InsertItemsAt(1, 1, &seven);
    using In = std::map<std::string, const CAdvDynamicArray*>;
    using Out = std::map<std::string, std::unique_ptr<CVRDateTimeList>>;
    struct Row {
        const char* name;
        In in;
        uint8_t status;
        std::map<std::string, uint32_t> counts;  // key -> dates received
    } rows[] = {
        {"empty map", {}, 0, {}},
        {"only null arrays", {{"MID-1", nullptr}}, 0, {}},
        {"two mainlines", {{"MID-1", &two}, {"MID-2", &one}}, 0, {{"MID-1", 2}, {"MID-2", 1}}},
        {"second fails", {{"MID-1", &two}, {"MID-9", &one}}, 1, {{"MID-1", 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Out out;
        EXPECT_EQ(row.status, m_comms.CheckLatestBranchTimestamps(row.in, out));
        std::map<std::string, uint32_t> counts;
        for (const auto& entry : out) counts[entry.first] = entry.second ? entry.second->GetCount() : 0;
        EXPECT_EQ(row.counts, counts);
        EXPECT_EQ(0, m_comms.GetUseCount());
    }
    // The mainline's own record (id 0) gets its latest check-in; an id the
    // mainline does not hold an unset time.
    CAdvDynamicArray mainAndUnknown(4);
    for (uint32_t id : {0u, 7u}) mainAndUnknown.InsertItemsAt(1, mainAndUnknown.GetCount() + 1, &id);
    Out out;
    ASSERT_EQ(0, m_comms.CheckLatestBranchTimestamps({{"MID-1", &mainAndUnknown}}, out));
    ASSERT_EQ(2u, out["MID-1"]->GetCount());
    EXPECT_EQ(2000, out["MID-1"]->GetDateTimePtr(1)->GetSecondsSince1970GMT());
    EXPECT_FALSE(out["MID-1"]->GetDateTimePtr(2)->IsDateTimeSet());
}

}  // namespace

namespace {


// The server's record of the requests it read, one "TYPE HEX" line each.
class CommsRequestFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log = m_dir.file("requests.log");
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--fault", "record=" + m_log, "--line",
                                    "mainline Main MID-1", "--line", "file Main/a.txt text 1 1000 one\\n"}))
            << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    // The details of the last request of that type the server read.
    std::string LastOfType(uint16_t type) const { return tmoxtest::LastRecordedOfType(m_log, type); }

    tmoxtest::TempDir m_dir;
    std::string m_log;
    tmoxtest::DevServer m_server;
    CMOXComms m_comms;
};

// Each operation's request carries the fields its row of the file-list
// family sets, and the rest at their initial values.
TEST_F(CommsRequestFieldsTest, FileListFamilySetsItsFields) {
    CVRDateTime date;
    date.SetDateTimeFromSeconds(1700000000);
    const CVRDateTime unset;
    CMOXNamedFilter serverSide;
    auto* rule = new CMOXTextRule(CMOXRule::kFieldFileName);
    rule->m_pattern = "*.c";
    serverSide.Rules().AddRule(rule);
    CMOXNamedFilter localOnly;
    localOnly.Rules().AddRule(new CMOXLocalFileStatusRule());
    localOnly.m_recursive = true;
    CZQStringList selected;
    selected.AddStringToList("Main/a.txt");
    CZQString continuation, text;
    uint32_t count = 4;
    CAdvDynamicArray* values = nullptr;

    auto fileList = [](std::function<void(CMOXRequestGetFileList&)> set) {
        auto* r = new CMOXRequestGetFileList();
        set(*r);
        return std::unique_ptr<CZQRequest>(r);
    };
    struct Row {
        const char* name;
        std::function<void(CMOXFileList*&)> call;
        std::unique_ptr<CZQRequest> expected;
    };
    std::vector<Row> rows;
    rows.push_back({"GetFileList with every argument",
                    [&](CMOXFileList*& l) {
                        m_comms.GetFileList(CMOXFileListQuery("Main", "Main", true)
                                                .CheckedOutTo("*")
                                                .Label("LBL")
                                                .At(date)
                                                .FifthFlag()
                                                .SeventhFlag()
                                                .IncludeRemoved()
                                                .State(7)
                                                .LatestVersions()
                                                .ForCommand(27),
                                            l, &text);
                    },
                    fileList([&](CMOXRequestGetFileList& r) {
                        r.m_recursive = 1, r.m_secondFlag = 1, r.m_thirdFlag = 1, r.m_repository = "Main";
                        r.m_branch = "Main", r.m_checkedOutOnly = 1, r.m_checkoutUser = "*", r.m_label = "LBL";
                        r.m_timestamp = date, r.m_fifthFlag = 1, r.m_seventhFlag = 1, r.m_eighthFlag = 1;
                        r.m_stateId = 7, r.m_tenthFlag = 1, r.m_number = 27;
                    })});
    rows.push_back({"GetFileList sends date-time 10 only when set",
                    [&](CMOXFileList*& l) {
                        m_comms.GetFileList(CMOXFileListQuery("Main", "Main").At(unset).SixthFlag(), l);
                    },
                    fileList([&](CMOXRequestGetFileList& r) {
                        r.m_secondFlag = 1, r.m_thirdFlag = 1, r.m_repository = "Main", r.m_branch = "Main";
                        r.m_sixthFlag = 1;
                    })});
    rows.push_back({"GetFileListByTimestamp",
                    [&](CMOXFileList*& l) {
                        m_comms.GetFileListByTimestamp("Main", "Main", date, true, true, true, l, 99);
                    },
                    fileList([&](CMOXRequestGetFileList& r) {
                        r.m_recursive = 1, r.m_secondFlag = 1, r.m_thirdFlag = 1, r.m_repository = "Main";
                        r.m_branch = "Main", r.m_timestamp = date, r.m_fifthFlag = 1, r.m_eighthFlag = 1;
                    })});
    rows.push_back({"GetCheckedOutFileList",
                    [&](CMOXFileList*& l) { m_comms.GetCheckedOutFileList("Main", "Main", "bob", true, l); },
                    fileList([&](CMOXRequestGetFileList& r) {
                        r.m_recursive = 1, r.m_secondFlag = 1, r.m_repository = "Main", r.m_branch = "Main";
                        r.m_checkedOutOnly = 1, r.m_checkoutUser = "bob";
                    })});
    rows.push_back({"GetFile",
                    [&](CMOXFileList*& l) {
                        m_comms.GetFile("Main", "Main", "a.txt", l, &text, "L2", true, &date, 5);
                    },
                    fileList([&](CMOXRequestGetFileList& r) {
                        r.m_secondFlag = 1, r.m_repository = "Main", r.m_branch = "Main", r.m_fileName = "a.txt";
                        r.m_label = "L2", r.m_timestamp = date, r.m_eighthFlag = 1, r.m_stateId = 5;
                    })});
    rows.push_back({"GetFileListObj",
                    [&](CMOXFileList*& l) { m_comms.GetFileListObj("Main", "Main", "a.txt", l); },
                    fileList([&](CMOXRequestGetFileList& r) {
                        r.m_secondFlag = 1, r.m_repository = "Main", r.m_branch = "Main", r.m_fileName = "a.txt";
                        r.m_tenthFlag = 1;
                    })});
    rows.push_back({"GetRepository", [&](CMOXFileList*& l) { m_comms.GetRepository("Main", "Main", l); },
                    fileList([&](CMOXRequestGetFileList& r) {
                        r.m_secondFlag = 1, r.m_repository = "Main", r.m_branch = "Main", r.m_sixthFlag = 1;
                        r.m_tenthFlag = 1;
                    })});
    rows.push_back({"a local-only filter is a plain list, recursive as the filter says",
                    [&](CMOXFileList*& l) {
                        m_comms.GetFilteredFileList(l, nullptr, "Main", "Main", localOnly, true, nullptr, nullptr);
                    },
                    fileList([&](CMOXRequestGetFileList& r) {
                        r.m_recursive = 1, r.m_secondFlag = 1, r.m_thirdFlag = 1, r.m_repository = "Main";
                        r.m_branch = "Main", r.m_fifthFlag = 1;
                    })});
    {
        auto* r = new CMOXRequestGetSelectFileList();
        r->m_recursive = 1, r->m_secondFlag = 1, r->m_thirdFlag = 1, r->m_branch = "Main";
        r->m_checkedOutOnly = 1, r->m_checkoutUser = "ann", r->m_label = "L", r->m_timestamp = date;
        r->m_fifthFlag = 1, r->m_seventhFlag = 1, r->m_eighthFlag = 1, r->m_stateId = 3;
        r->m_selectedFiles.reset(new CZQStringList());
        r->m_selectedFiles->AddStringToList("Main/a.txt");
        rows.push_back({"GetSelectFileList leaves the repository path empty",
                        [&](CMOXFileList*& l) {
                            m_comms.GetSelectFileList(l, values, text, "Main", selected, nullptr, true, "ann", true,
                                                      true, "L", true, true, &date, 3);
                        },
                        std::unique_ptr<CZQRequest>(r)});
    }
    auto filtered = [&](bool resumed) {
        auto* r = new CMOXRequestGetFilteredFileList();
        r->m_secondFlag = 1, r->m_thirdFlag = 1, r->m_branch = "Main", r->m_fifthFlag = 1, r->m_flag = 1;
        r->m_repository = resumed ? "Main/src" : "Main";
        r->m_filterRepository = "Main";
        r->m_progressCount = resumed ? 4 : 0;
        r->m_inParts = resumed ? 1 : 0;
        r->m_firstNumber = resumed ? 6 : 0;
        r->m_secondNumber = resumed ? 2 : 0;
        r->SetFilter(serverSide.Clone());
        return std::unique_ptr<CZQRequest>(r);
    };
    rows.push_back({"filtered, resumed",
                    [&](CMOXFileList*& l) {
                        continuation = "Main/src";
                        m_comms.GetFilteredFileList(l, nullptr, "Main", "Main", serverSide, false, &continuation,
                                                    &count);
                    },
                    filtered(true)});
    rows.push_back({"filtered, first part",
                    [&](CMOXFileList*& l) {
                        m_comms.GetFilteredFileList(l, nullptr, "Main", "Main", serverSide, false, nullptr, nullptr);
                    },
                    filtered(false)});
    {
        auto* r = new CMOXRequestGetFilteredFileList();
        r->m_branch = "Main", r->m_repository = "Main", r->m_filterRepository = "Main";
        // The short form sends the flag after the two numbers as 0.
        r->m_flag = 0;
        r->SetFilter(serverSide.Clone());
        rows.push_back({"filtered, short form",
                        [&](CMOXFileList*& l) { m_comms.GetFilteredFileList(l, "Main", "Main", serverSide); },
                        std::unique_ptr<CZQRequest>(r)});
    }
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXFileList* list = nullptr;
        row.call(list);
        delete list;
        delete values;
        values = nullptr;
        EXPECT_EQ(tmoxtest::RequestHex(*row.expected), LastOfType(row.expected->GetRequestType()));
    }
}

TEST_F(CommsRequestFieldsTest, TreeLocationAndTimestampRequests) {
    CZQStringList expanded;
    expanded.AddStringToList("Main/src");
    CMOXRepositoryTreeObj* tree = nullptr;
    CVRDateTime when;
    m_comms.GetRepositoryTree("Dev", "Main", true, false, 500, true, &expanded, tree, when);
    delete tree;
    CMOXRequestGetRepositoryTree treeAsk;
    treeAsk.m_firstFlag = 1, treeAsk.m_secondFlag = 0, treeAsk.m_number = 500, treeAsk.m_thirdFlag = 1;
    treeAsk.m_branch = "Dev", treeAsk.m_repository = "Main";
    treeAsk.AttachExpanded(&expanded);
    EXPECT_EQ(tmoxtest::RequestHex(treeAsk), LastOfType(1686));
    m_comms.GetRepositoryTree("Main", "Main", false, false, 500, true, nullptr, tree, when);
    delete tree;
    treeAsk.m_firstFlag = 0, treeAsk.m_branch = "Main";
    treeAsk.AttachExpanded(nullptr);
    EXPECT_EQ(tmoxtest::RequestHex(treeAsk), LastOfType(1686));

    CMOXArchiveObjLocationDataList* locations = nullptr;
    m_comms.GetArchiveObjLocationDataList(41, "Main", locations, 0xFFFFFFFFu, false);
    delete locations;
    CMOXRequestGetArchiveObjLocationDataList where;
    where.m_mainline = "Main";
    where.m_fileId = 41;
    EXPECT_EQ(tmoxtest::RequestHex(where), LastOfType(1772));

    CAdvDynamicArray ids(4);
    const uint32_t id = 9;
    ids.InsertItemsAt(1, 1, &id);
    std::map<std::string, std::unique_ptr<CVRDateTimeList>> out;
    EXPECT_EQ(0, m_comms.CheckLatestBranchTimestamps({{"MID-1", &ids}, {"MID-2", nullptr}}, out));
    CMOXRequestCheckBranchTimestamps check;
    check.m_mainlineId = "MID-1";
    check.SetBranchIds(&ids);
    EXPECT_EQ(tmoxtest::RequestHex(check), LastOfType(1839));
    // One bundle of one member, its flag byte 0.
    EXPECT_EQ(0u, LastOfType(1601).find("01000000" "00"));
}

}  // namespace
