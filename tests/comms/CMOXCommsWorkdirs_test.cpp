// Working directories and shadow folders through the communications object
// against the development server: the local folder made or left as the user
// answers, the metadata file written, conflicts and their resolutions, the
// lists, the shadow folders, and the bytes each request carries.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "protocol/CMOXRequestShadowFolder.h"
#include "records/CMOXBranch.h"
#include "records/CMOXWorkingDirList.h"
#include "records/CShadowFolderStub.h"
#include "records/MOXCmdStatus.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::BytesHex;
using tmoxtest::Exists;
using tmoxtest::Has;
using tmoxtest::LastRecordedOfType;
using tmoxtest::Str;
using tmoxtest::TempDir;
using tmoxtest::Text;
using tmoxtest::U32;
using tmoxtest::U8;

std::string HostName() {
    char host[256];
    std::memset(host, 0, sizeof host);
    if (::gethostname(host, sizeof host - 1) != 0) return std::string();
    return host;
}

std::string Question(const std::string& folder) {
    return "The following local directory does not exist: \n" + folder + " \nDo you want to create it?";
}

std::string CreateError(const std::string& folder) {
    return "Error creating directory:\n" + folder + "\nMake sure that the drive exists and is writable.";
}

// The set request's details as its fields give them.
std::string SetBytes(const std::string& folder, const std::string& branch, const std::string& repository,
                     uint32_t resolution) {
    return BytesHex(Str(folder) + Str(branch) + Str(repository) + U8(0) + Str("") + U32(resolution));
}

mode_t Mode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class CommsWorkdirsTest : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }

    void Start(std::vector<std::string> extra) {
        m_server.Stop();
        m_log = m_dir.file("requests.log");
        std::vector<std::string> args = {"--user", "ann:secret", "--fault", "record=" + m_log,
                                         "--line", "mainline Main MID-7", "--line", "repo Main/sub",
                                         "--line", "file Main/a.txt text 1 1000 one\\n", "--line", "branch Rel Main"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(30);
        m_comms.SetCacheManager(&m_cache);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     HostName().c_str(), false, false, false));
    }

    // Questions that answer yes or no and keep what they were asked and told.
    CMOXFolderQuestions Questions(bool withAsk, bool yes) {
        CMOXFolderQuestions questions;
        if (withAsk)
            questions.ask = [this, yes](const CZQString& text) {
                m_asked.push_back(Text(text));
                return yes;
            };
        questions.tell = [this](const CZQString& text) { m_told.push_back(Text(text)); };
        return questions;
    }

    uint8_t Set(const std::string& folder, const char* branch, uint32_t resolution, const char* repository = "Main") {
        return m_comms.SetWorkingDirectory(Questions(false, false), branch, repository, folder.c_str(), false, false,
                                           true, resolution, true);
    }

    std::string Meta(const std::string& folder) { return TempDir::read(folder + "/.MyMOXServerInfo"); }

    // The branch ids of this computer's mappings to the folder.
    std::vector<uint32_t> MappedTo(const std::string& folder) {
        CMOXWorkingDirList* list = nullptr;
        EXPECT_EQ(0, m_comms.GetWorkingDirectoriesForLocalMachine(list));
        std::unique_ptr<CMOXWorkingDirList> owned(list);
        std::vector<uint32_t> ids;
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            if (Text(list->FetchMOXWorkingDirListObjAt(i)->m_localDirectory) == folder)
                ids.push_back(list->FetchMOXWorkingDirListObjAt(i)->m_branchId);
        return ids;
    }

    TempDir m_dir;
    std::string m_log;
    tmoxtest::DevServer m_server;
    tmoxtest::NoCommsCache m_cache;
    CMOXComms m_comms;
    std::vector<std::string> m_asked;
    std::vector<std::string> m_told;
};

TEST_F(CommsWorkdirsTest, MissingFolderIsMadeAsTheUserAnswers) {
    const struct Row {
        const char* name;
        bool withoutAsking;
        bool withAsk;
        bool yes;
        uint8_t status;
        size_t questions;
    } rows[] = {
        {"made without asking", true, true, false, 0, 0},
        {"answered yes", false, true, true, 0, 1},
        {"answered no", false, true, false, 76, 1},
        {"no one to ask", false, false, false, 76, 0},
    };
    for (const Row& r : rows) {
        m_asked.clear();
        const std::string folder = m_dir.file(std::string(r.name) + "/deep/er");
        EXPECT_EQ(r.status, m_comms.SetWorkingDirectory(Questions(r.withAsk, r.yes), "Main", "Main", folder.c_str(),
                                                        false, false, true, 0, r.withoutAsking))
            << r.name;
        ASSERT_EQ(r.questions, m_asked.size()) << r.name;
        if (r.questions) {
            EXPECT_EQ(Question(folder), m_asked[0]) << r.name;
        }
        const bool done = r.status == 0;
        EXPECT_EQ(done, Exists(folder)) << r.name;
        EXPECT_EQ(done, LastRecordedOfType(m_log, CMOXRequestSetWorkDirectory::kType) ==
                            SetBytes(folder, "Main", "Main", 0))
            << r.name;
        const std::string meta = Meta(folder);
        EXPECT_EQ(done, Has(meta, "MOXBranch=Main\n") && Has(meta, "MOXRepository=Main\n") && Has(meta, "MID-7"))
            << r.name << ": " << meta;
        if (!done) {
            EXPECT_EQ("Operation cancelled.", Text(m_comms.GetLastErrorMessage())) << r.name;
        }
    }
    EXPECT_TRUE(m_told.empty());
}

TEST_F(CommsWorkdirsTest, FolderThatCannotBeMadeIsToldAndNothingIsSent) {
    m_dir.write("plain", "not a folder\n");
    const std::string folder = m_dir.file("plain/sub");
    for (bool withoutAsking : {true, false}) {
        m_told.clear();
        EXPECT_EQ(76, m_comms.SetWorkingDirectory(Questions(true, true), "Main", "Main", folder.c_str(), false, false,
                                                  true, 0, withoutAsking));
        ASSERT_EQ(1u, m_told.size());
        EXPECT_EQ(CreateError(folder), m_told[0]);
        EXPECT_EQ(CreateError(folder), Text(m_comms.GetLastErrorMessage()));
    }
    EXPECT_EQ("", LastRecordedOfType(m_log, CMOXRequestSetWorkDirectory::kType));
    EXPECT_EQ("not a folder\n", TempDir::read(m_dir.file("plain")));
}

// The server accepts the setting, then the folder is gone before the local
// side is written: the metadata files not made (83) with the local text,
// never a plain success.
TEST_F(CommsWorkdirsTest, LocalFailureAfterTheServerAcceptedIsReported) {
    // The server's answer waits until the folder has been spoiled.
    const std::string spoiled = m_dir.file("spoiled");
    Start({"--fault", "hold=" + std::to_string(CMOXRequestSetWorkDirectory::kType) + ":" + spoiled});
    const struct Row {
        const char* name;
        bool parentBecomesFile;
        const char* text;  // null: the folder's creation error
    } rows[] = {
        {"parent replaced by a file", true, nullptr},
        {"folder replaced by a file", false, "Cannot create hidden file in directory "},
    };
    for (const Row& r : rows) {
        m_told.clear();
        ::unlink(spoiled.c_str());
        const std::string parent = m_dir.file(r.name);
        const std::string folder = parent + "/w";
        ASSERT_EQ(0, ::mkdir(parent.c_str(), 0755));
        ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
        const std::string expected = SetBytes(folder, "Main", "Main", 0);
        std::thread spoiler([&] {
            for (int i = 0; i < 6000 && LastRecordedOfType(m_log, CMOXRequestSetWorkDirectory::kType) != expected; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::rmdir(folder.c_str());
            if (r.parentBecomesFile) {
                ::rmdir(parent.c_str());
                m_dir.write(r.name, "file\n");
            } else {
                m_dir.write(std::string(r.name) + "/w", "file\n");
            }
            m_dir.write("spoiled", "");
        });
        const uint8_t status = Set(folder, "Main", 0);
        spoiler.join();
        EXPECT_EQ(uint8_t(kCmdStatusCannotEditHiddenFile), status) << r.name;
        const std::string text = r.text ? std::string(r.text) + folder + "." : CreateError(folder);
        EXPECT_EQ(text, Text(m_comms.GetLastErrorMessage())) << r.name;
        EXPECT_EQ(r.text ? 0u : 1u, m_told.size()) << r.name;
        EXPECT_EQ(std::vector<uint32_t>{CMOXBranch::kMainlineRecordID}, MappedTo(folder)) << r.name;
    }
}

TEST_F(CommsWorkdirsTest, AnotherComputersFolderIsNeitherAskedForNorMade) {
    const std::string folder = m_dir.file("elsewhere/work");
    EXPECT_EQ(0, m_comms.SetWorkingDirectory(Questions(true, true), "Main", "Main", folder.c_str(), false, false,
                                             false, 0, false));
    EXPECT_TRUE(m_asked.empty());
    EXPECT_FALSE(Exists(m_dir.file("elsewhere")));
    EXPECT_EQ(SetBytes(folder, "Main", "Main", 0), LastRecordedOfType(m_log, CMOXRequestSetWorkDirectory::kType));
}

// A second setting of a folder: the user's file in it keeps its contents and
// mode; an unchanged mapping leaves the metadata file as it was, another
// branch rewrites it.
TEST_F(CommsWorkdirsTest, SettingAgainKeepsTheUsersFiles) {
    const struct Row {
        const char* branch;
        uint32_t resolution;
        bool writable;
        bool metadataUnchanged;
    } rows[] = {
        {"Main", 0, true, true},
        {"Main", 0, false, true},
        {"Rel", 1, true, false},
        {"Rel", 1, false, false},
    };
    int n = 0;
    for (const Row& r : rows) {
        const std::string folder = m_dir.file("again" + std::to_string(n++));
        ASSERT_EQ(0, Set(folder, "Main", 0)) << Text(m_comms.GetLastErrorMessage());
        const std::string file = m_dir.write(folder.substr(m_dir.path().size() + 1) + "/a.txt", "my edits\n");
        ASSERT_EQ(0, ::chmod(file.c_str(), r.writable ? 0644 : 0444));
        const std::string before = Meta(folder);
        EXPECT_EQ(0, Set(folder, r.branch, r.resolution)) << r.branch;
        EXPECT_EQ("my edits\n", TempDir::read(file));
        EXPECT_EQ(r.writable ? 0644u : 0444u, Mode(file));
        if (r.metadataUnchanged) EXPECT_EQ(before, Meta(folder));
        else EXPECT_TRUE(Has(Meta(folder), "MOXBranch=Rel\n")) << Meta(folder);
    }
}

// A folder of the mainline asked for by a branch: 23 and nothing local;
// keeping the existing setting maps both; removing it leaves the branch's.
TEST_F(CommsWorkdirsTest, ConflictAndItsResolutions) {
    const struct Row {
        uint32_t resolution;
        uint8_t status;
        size_t mappings;
        bool mainlineKept;
    } rows[] = {{0, 23, 1, true}, {2, 0, 2, true}, {1, 0, 1, false}};
    int n = 0;
    for (const Row& r : rows) {
        const std::string folder = m_dir.file("shared" + std::to_string(n++));
        ASSERT_EQ(0, Set(folder, "Main", 0)) << Text(m_comms.GetLastErrorMessage());
        const std::string before = Meta(folder);
        EXPECT_EQ(r.status, Set(folder, "Rel", r.resolution)) << r.resolution;
        EXPECT_EQ(SetBytes(folder, "Rel", "Main", r.resolution),
                  LastRecordedOfType(m_log, CMOXRequestSetWorkDirectory::kType));
        if (r.status) {
            EXPECT_TRUE(Has(Text(m_comms.GetLastErrorMessage()), "already assigned to Main::Main"));
            EXPECT_EQ(before, Meta(folder));
        }
        const std::vector<uint32_t> ids = MappedTo(folder);
        EXPECT_EQ(r.mappings, ids.size()) << r.resolution;
        EXPECT_EQ(r.mainlineKept, !ids.empty() && ids[0] == CMOXBranch::kMainlineRecordID) << r.resolution;
    }
}

TEST_F(CommsWorkdirsTest, ListsOfThisAndEveryComputerAndRemoval) {
    const std::string folder = m_dir.file("listed");
    ASSERT_EQ(0, Set(folder, "Main", 0, "Main/sub"));

    CMOXWorkingDirList* local = nullptr;
    ASSERT_EQ(0, m_comms.GetWorkingDirectoriesForLocalMachine(local));
    std::unique_ptr<CMOXWorkingDirList> ownedLocal(local);
    ASSERT_TRUE(local);
    ASSERT_EQ(1u, local->GetCount());
    EXPECT_EQ("Main/sub", Text(local->FetchMOXWorkingDirListObjAt(1)->m_repositoryPath));
    EXPECT_EQ(folder, Text(local->FetchMOXWorkingDirListObjAt(1)->m_localDirectory));
    EXPECT_EQ(BytesHex(Str(HostName()) + U8(0)),
              LastRecordedOfType(m_log, CMOXRequestGetWorkingDirectories::kType));

    CMOXWorkingDirList* all = nullptr;
    CMOXBranchList* branches = nullptr;
    ASSERT_EQ(0, m_comms.GetWorkingDirectories(all, branches));
    std::unique_ptr<CMOXWorkingDirList> ownedAll(all);
    std::unique_ptr<CMOXBranchList> ownedBranches(branches);
    ASSERT_TRUE(all && branches);
    EXPECT_EQ(1u, all->GetCount());
    ASSERT_EQ(1u, branches->GetCount());
    EXPECT_EQ("Main", Text(branches->FetchMOXBranchAt(1)->m_name));
    EXPECT_EQ(BytesHex(Str("") + U8(1)), LastRecordedOfType(m_log, CMOXRequestGetWorkingDirectories::kType));

    // Another computer has none, and cannot remove this one's.
    const CZQString other("other-box");
    EXPECT_EQ(6, m_comms.RemoveWorkingDirectory("Main/sub", CMOXBranch::kMainlineRecordID, &other));
    EXPECT_EQ(BytesHex(Str("other-box") + Str("Main/sub") + Str("") + U32(0)),
              LastRecordedOfType(m_log, CMOXRequestRemoveWorkingDirectory::kType));
    EXPECT_EQ(0, m_comms.RemoveWorkingDirectory("Main/sub", CMOXBranch::kMainlineRecordID, nullptr));
    EXPECT_TRUE(MappedTo(folder).empty());
}

TEST_F(CommsWorkdirsTest, FolderOfAChildRepository) {
    const std::string folder = m_dir.file("child");
    ASSERT_EQ(0, Set(folder, "Main", 0, "Main/sub"));
    const struct Row {
        const char* repository;
        std::string folder;
        uint8_t status;
        bool maps;
        const char* text;
    } rows[] = {
        {"Main", folder, 0, true, "Main/sub"},
        {"Main", m_dir.file("other"), 0, false, ""},
        {"Main/sub", folder, 0, false, ""},
        {"Main/none", folder, 1, false, "stale"},
    };
    for (const Row& r : rows) {
        bool maps = !r.maps;
        CZQString text("stale");
        EXPECT_EQ(r.status, m_comms.DoesWorkingDirMapToChildOfRepository("Main", r.repository, r.folder.c_str(), maps,
                                                                          &text, CZQString()))
            << r.repository;
        EXPECT_EQ(r.maps, maps) << r.repository;
        EXPECT_EQ(r.text, Text(text)) << r.repository;
        EXPECT_EQ(BytesHex(Str("ann") + Str("Main") + Str(r.repository) + Str(r.folder)),
                  LastRecordedOfType(m_log, CMOXRequestDoesWorkingDirMapToChildOfRepository::kType));
    }
}

TEST_F(CommsWorkdirsTest, ShadowFolderAddedListedChangedRefreshedAndDeleted) {
    const CZQString branch("Rel"), repository("Main");
    const std::string path = "/srv/shadow/rel";
    auto listed = [&]() {
        CShadowFolderStubList* list = nullptr;
        EXPECT_EQ(0, m_comms.GetShadowFolderStubList(&branch, &repository, list));
        return std::unique_ptr<CShadowFolderStubList>(list);
    };
    ASSERT_EQ(0, m_comms.AddShadowFolder(path.c_str(), "Main", "Rel", kFileDateModified, kEOLUnix, true))
        << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ(BytesHex(Str(path) + Str("Main") + Str("Rel") + U32(1) + U32(1) + U8(1) + U8(0)),
              LastRecordedOfType(m_log, CMOXRequestAddShadowFolder::kType));

    std::unique_ptr<CShadowFolderStubList> list = listed();
    EXPECT_EQ(BytesHex(Str("Main") + Str("Rel")), LastRecordedOfType(m_log, CMOXRequestGetShadowFolderStubList::kType));
    ASSERT_TRUE(list);
    ASSERT_EQ(1u, list->GetCount());
    CShadowFolderStub changed = *list->FetchShadowFolderStubAt(1);
    EXPECT_EQ(path, Text(changed.m_shadowPath));
    EXPECT_EQ(kFileDateModified, changed.m_fileDate);
    EXPECT_TRUE(changed.m_recursive);

    // Only the end-of-line format is marked changed.
    changed.m_eolFormat = kEOLMac;
    changed.m_fileDate = kFileDateCheckIn;
    ASSERT_EQ(0, m_comms.UpdateShadowFolder(&changed, false, true, false));
    EXPECT_EQ(BytesHex(Str(path) + Str("") + Str("") + U8(0) + U8(0) + U32(2) + U8(1) + U32(2) + U8(0) + U8(1)),
              LastRecordedOfType(m_log, CMOXRequestUpdateShadowFolder::kType));
    list = listed();
    ASSERT_TRUE(list && list->GetCount() == 1);
    EXPECT_EQ(kEOLMac, list->FetchShadowFolderStubAt(1)->m_eolFormat);
    EXPECT_EQ(kFileDateModified, list->FetchShadowFolderStubAt(1)->m_fileDate);

    ASSERT_EQ(0, m_comms.UpdateShadowFolder(CZQString(path.c_str())));
    EXPECT_EQ(BytesHex(Str(path) + Str("") + Str("") + U8(1) + U8(0) + U32(0) + U8(0) + U32(0) + U8(0) + U8(0)),
              LastRecordedOfType(m_log, CMOXRequestUpdateShadowFolder::kType));

    ASSERT_EQ(0, m_comms.DeleteShadowFolder(path.c_str()));
    EXPECT_EQ(BytesHex(U8(0) + Str(path) + Str("") + Str("")),
              LastRecordedOfType(m_log, CMOXRequestRemoveShadowFolder::kType));
    list = listed();
    EXPECT_TRUE(list && list->GetCount() == 0);
    EXPECT_EQ(16, m_comms.DeleteShadowFolder(path.c_str()));
    EXPECT_EQ("No shadow folder was found.", Text(m_comms.GetLastErrorMessage()));

    // No branch and repository: every shadow folder.
    CShadowFolderStubList* every = nullptr;
    ASSERT_EQ(0, m_comms.GetShadowFolderStubList(nullptr, nullptr, every));
    std::unique_ptr<CShadowFolderStubList> ownedEvery(every);
    EXPECT_EQ(BytesHex(Str("") + Str("")), LastRecordedOfType(m_log, CMOXRequestGetShadowFolderStubList::kType));
    ASSERT_TRUE(every);
    EXPECT_LT(0u, every->GetCount());
}

// Without a record nothing connects (port 1 has no server: a request gives 9).
TEST(CommsWorkdirsOffline, UpdateWithoutARecordGives11WithoutConnecting) {
    tmoxtest::NoCommsCache cache;
    CMOXComms comms(&cache);
    ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", 1, CZQString(), "ann", "secret", "box", false, false,
                                               false));
    EXPECT_EQ(11, comms.UpdateShadowFolder(nullptr, true, true, true));
    EXPECT_FALSE(comms.IsConnected());
    EXPECT_EQ(9, comms.UpdateShadowFolder(CZQString("/srv/shadow/x")));
}

}  // namespace
