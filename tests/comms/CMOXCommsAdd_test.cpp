// Adds and bulk gets of the communications object against the development
// server: where an added file ends up, its time and mode, the folder
// question, per-member results of bundles, and the last error text of a
// bundled get.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXLocalFiles.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CZQRequestFactory.h"
#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/NoCommsCache.h"
#include "support/QuietProgress.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Exists;
using tmoxtest::IsReadOnly;
using tmoxtest::TempDir;
using tmoxtest::Text;

constexpr int32_t kYes = CMOXAddDirectoryAnswer::kYes;
constexpr int32_t kYesToAll = CMOXAddDirectoryAnswer::kYesToAll;
constexpr int32_t kCancel = CMOXAddDirectoryAnswer::kCancel;

int64_t ModifiedSeconds(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : -1;
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// An asker that answers from a list and remembers the questions.
struct Asker {
    std::vector<int32_t> answers;
    std::vector<std::string> questions;
    CMOXAddDirectoryAsk Callback() {
        return [this](const CZQString& question) {
            questions.push_back(Text(question));
            const int32_t answer = answers.empty() ? kCancel : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return answer;
        };
    }
};

class CommsAddTest : public ::testing::Test {
protected:
    // Main maps ann's working folder to work/ (not made yet); Other has none.
    void Start(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                         "mainline Other MID-2", "--line", "repo Main/deep", "--line",
                                         "file Main/old.txt text 1 1000 old\\n", "--line",
                                         "workdir ann Main Main " + m_dir.file(m_workdir)};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(30);
        m_comms.SetCacheManager(&m_cache);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    // An add request for a local file, written with these bytes first.
    std::unique_ptr<CMOXRequestAddFile> Request(const std::string& repository, const std::string& localName,
                                                const std::string& bytes, bool keepCheckedOut = false,
                                                bool makeWritable = false, bool doNotGet = false) {
        std::unique_ptr<CMOXRequestAddFile> request(new CMOXRequestAddFile());
        const std::string path = m_dir.write(localName, bytes);
        request->SetLocalFilename(CZQString::fromUTF8(path.c_str()));
        request->m_event.m_repository = CZQString::fromUTF8(repository.c_str());
        request->m_event.m_name = CZQString::fromUTF8(path.substr(path.rfind('/') + 1).c_str());
        request->m_event.m_fileType = kMOXFileTypeText;
        request->m_event.m_checkOutAfterAdd = keepCheckedOut;
        request->m_event.m_makeWritable = makeWritable;
        request->m_event.m_doNotGetAfterAdd = doNotGet;
        return request;
    }

    uint8_t Add(CMOXRequestAddFile& request, Asker& asker, int32_t& answer, uint32_t* crc = nullptr,
                const std::string& workingFolder = std::string()) {
        CMOXRequestAddFileResp* reply = nullptr;
        uint32_t sum = crc ? *crc : 0;
        const uint8_t status = m_comms.AddMOXFile(asker.Callback(), request, reply, answer, sum, nullptr, false,
                                                  CZQString::fromUTF8(workingFolder.c_str()));
        delete reply;
        if (crc) *crc = sum;
        return status;
    }

    std::string m_workdir = "work";  // ann's working folder for Main, under m_dir
    TempDir m_dir;
    tmoxtest::DevServer m_server;
    tmoxtest::NoCommsCache m_cache;
    CMOXComms m_comms;
};

// A reply that names no folder and returns nothing leaves the file where it
// is with its time; it is made read-only unless kept checked out or
// writable, and is never made writable: a read-only file stays so.
TEST_F(CommsAddTest, NoFolderLeavesTheFileInPlace) {
    Start();
    const struct Row {
        bool keep, writable, startReadOnly, readOnlyAfter;
    } rows[] = {{false, false, false, true}, {true, false, false, false}, {false, true, false, false},
                {false, false, true, true},  {true, false, true, true}};
    int n = 0;
    for (const Row& r : rows) {
        const std::string name = "plain" + std::to_string(n++) + ".txt";
        auto request = Request("Other", name, "mine\r\n", r.keep, r.writable);
        const std::string path = m_dir.file(name);
        ::chmod(path.c_str(), r.startReadOnly ? 0444 : 0644);
        const int64_t before = ModifiedSeconds(path) - 100;
        struct timespec times[2] = {{before, 0}, {before, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        Asker asker;
        int32_t answer = 0;
        uint32_t crc = 7;
        EXPECT_EQ(0, Add(*request, asker, answer, &crc)) << name << Text(m_comms.GetLastErrorMessage());
        EXPECT_EQ("mine\r\n", TempDir::read(path)) << name;
        EXPECT_EQ(before, ModifiedSeconds(path)) << name;
        EXPECT_EQ(r.readOnlyAfter, IsReadOnly(path)) << name;
        EXPECT_EQ(0u, ModeOf(path) & 0111) << name;
        EXPECT_TRUE(asker.questions.empty());
        EXPECT_EQ(7u, crc) << "nothing was moved or copied";
    }
}

// A Mac Binary file travels marked as a Mac file, alone and in a bundle;
// other types do not.
TEST_F(CommsAddTest, MacBinaryFilesAreMarked) {
    Start();
    const struct Row {
        int32_t type;
        bool marked;
    } rows[] = {{kMOXFileTypeMacBinary, true}, {kMOXFileTypeBinary, false}};
    int n = 0;
    for (const Row& r : rows) {
        auto single = Request("Other", "mac/m" + std::to_string(n) + ".bin", "bytes");
        single->m_event.m_fileType = r.type;
        Asker asker;
        int32_t answer = 0;
        EXPECT_EQ(0, Add(*single, asker, answer)) << r.type << Text(m_comms.GetLastErrorMessage());
        EXPECT_EQ(r.marked, single->IsResourceForkFile()) << r.type;
        CMOXRequestBundledRequests bundle;
        auto member = Request("Other", "mac/b" + std::to_string(n++) + ".bin", "bytes");
        member->m_event.m_fileType = r.type;
        member->ValidateRequest();
        CMOXRequestAddFile* sent = member.get();
        bundle.AddRequest(member.release());
        CMOXRequestBundledRequestsResp* reply = nullptr;
        EXPECT_EQ(0, m_comms.AddMultipleFiles(asker.Callback(), bundle, reply, answer, nullptr, false)) << r.type;
        delete reply;
        EXPECT_EQ(r.marked, sent->IsResourceForkFile()) << r.type;
    }
}

// A file added from outside the working folder lands in the folder the
// server names: the server's copy (line ends as stored), read-only, without
// an execute bit; a user's different file in the way is never replaced.
TEST_F(CommsAddTest, ReturnedCopyLandsInTheWorkingFolder) {
    Start();
    ASSERT_TRUE(zq_mkdir(CZQString::fromUTF8(m_dir.file("work").c_str()), true));
    const struct Row {
        const char* name;
        const char* inTheWay;  // null: nothing at the target
        mode_t inTheWayMode;
        uint8_t status;
        const char* after;
    } rows[] = {{"fresh.txt", nullptr, 0, 0, "text\n"},
                {"same.txt", "text\r\n", 0644, 0, "text\n"},
                {"edited.txt", "user's own\n", 0644, 29, "user's own\n"},
                {"locked.txt", "user's own\n", 0444, 29, "user's own\n"}};
    for (const Row& r : rows) {
        auto request = Request("Main", std::string("outside/") + r.name, "text\r\n");
        ::chmod(m_dir.file(std::string("outside/") + r.name).c_str(), 0755);
        const std::string target = m_dir.file(std::string("work/") + r.name);
        if (r.inTheWay) {
            m_dir.write(std::string("work/") + r.name, r.inTheWay);
            ::chmod(target.c_str(), r.inTheWayMode);
        }
        Asker asker;
        int32_t answer = 0;
        uint32_t crc = 0;
        EXPECT_EQ(r.status, Add(*request, asker, answer, &crc)) << r.name;
        EXPECT_EQ(r.after, TempDir::read(target)) << r.name;
        EXPECT_EQ("text\r\n", TempDir::read(m_dir.file(std::string("outside/") + r.name))) << r.name;
        if (r.status == 0) {
            EXPECT_TRUE(IsReadOnly(target)) << r.name;
            EXPECT_EQ(0u, ModeOf(target) & 0111) << r.name;
            EXPECT_NE(0u, crc) << r.name;
        } else {
            EXPECT_EQ(r.inTheWayMode, ModeOf(target)) << r.name;
            EXPECT_TRUE(tmoxtest::Has(Text(m_comms.GetLastErrorMessage()), "in the way")) << r.name;
        }
    }
}

// The folder question comes once per missing folder; after "Yes All" the
// later ones are made silently, in later calls too; "Cancel" gives 76 and
// makes nothing.
TEST_F(CommsAddTest, FolderQuestion) {
    Start({"--line", "workdir ann Main Main/deep " + m_dir.file("work2/deep")});
    const std::string work = m_dir.file("work"), deep = m_dir.file("work2/deep");
    const struct Row {
        std::vector<int32_t> answers;
        std::vector<uint8_t> statuses;  // first add (into work), second (into work2/deep)
        size_t questions;
        int32_t answerAfter;
        bool workMade, deepMade;
    } rows[] = {{{kCancel}, {76, 76}, 2, kCancel, false, false},
                {{kYes, kYes}, {0, 0}, 2, kYes, true, true},
                {{kYesToAll}, {0, 0}, 1, kYesToAll, true, true}};
    int n = 0;
    for (const Row& r : rows) {
        tmoxtest::RemoveTree(work);
        tmoxtest::RemoveTree(m_dir.file("work2"));
        Asker asker;
        asker.answers = r.answers;
        int32_t answer = 0;
        const std::string suffix = std::to_string(n++);
        auto first = Request("Main", "outside/q" + suffix + ".txt", "one\n");
        auto second = Request("Main/deep", "outside/r" + suffix + ".txt", "two\n");
        EXPECT_EQ(r.statuses[0], Add(*first, asker, answer)) << suffix;
        EXPECT_EQ(r.statuses[1], Add(*second, asker, answer)) << suffix;
        ASSERT_EQ(r.questions, asker.questions.size()) << suffix;
        EXPECT_EQ("The following local directory does not exist: \n" + work + " \nDo you want to create it?",
                  asker.questions[0]);
        EXPECT_EQ(r.answerAfter, answer) << suffix;
        EXPECT_EQ(r.workMade, Exists(work + "/q" + suffix + ".txt")) << suffix;
        EXPECT_EQ(r.deepMade, Exists(deep + "/r" + suffix + ".txt")) << suffix;
        EXPECT_EQ(r.workMade, Exists(work)) << suffix;
    }
}

// A folder the server names outside the working folder the caller knows
// (a sibling whose name extends it among them), or with a ".." component,
// is refused with 29 and nothing is written there.
TEST_F(CommsAddTest, ServerFolderMustStayInside) {
    Start({"--line", "repo Other/esc", "--line", "workdir ann Other Other " + m_dir.file("elsewhere"), "--line",
           "workdir ann Other Other/esc " + m_dir.file("work/../escape"), "--line", "repo Other/sib", "--line",
           "workdir ann Other Other/sib " + m_dir.file("work-copy")});
    const struct Row {
        const char* repository;
        const char* workingFolder;  // the caller's; empty: none known
        uint8_t status;
        const char* written;  // where the file lands, or null
    } rows[] = {{"Other", "work", 29, nullptr},
                {"Other", "elsewhere", 0, "elsewhere"},
                {"Other", "", 0, "elsewhere"},
                {"Other/esc", "work", 29, nullptr},
                {"Other/esc", "", 29, nullptr},
                {"Other/sib", "work", 29, nullptr},
                {"Other/sib", "", 0, "work-copy"}};
    int n = 0;
    for (const Row& r : rows) {
        for (const char* folder : {"elsewhere", "escape", "work", "work-copy"}) tmoxtest::RemoveTree(m_dir.file(folder));
        const std::string name = "s" + std::to_string(n++) + ".txt";
        auto request = Request(r.repository, "outside/" + name, "x\n");
        Asker asker;
        int32_t answer = kYesToAll;
        const std::string root = *r.workingFolder ? m_dir.file(r.workingFolder) : std::string();
        SCOPED_TRACE(std::string(r.repository) + " " + r.workingFolder);
        EXPECT_EQ(r.status, Add(*request, asker, answer, nullptr, root)) << Text(m_comms.GetLastErrorMessage());
        for (const char* folder : {"elsewhere", "escape", "work", "work-copy"})
            EXPECT_EQ(r.written && std::string(r.written) == folder, Exists(m_dir.file(std::string(folder) + "/" + name)))
                << folder;
        EXPECT_FALSE(Exists(m_dir.file("escape")));
        if (r.status) {
            EXPECT_FALSE(Exists(m_dir.file("work-copy")));
        }
    }
}

// Bundled adds: a member the server refused makes the method's status 16
// while the others are handled; byte counts show only for one member.
TEST_F(CommsAddTest, BundledAdds) {
    Start();
    ASSERT_TRUE(zq_mkdir(CZQString::fromUTF8(m_dir.file("work").c_str()), true));
    const struct Row {
        std::vector<const char*> names;  // "old.txt" exists on the server: refused
        uint8_t status;
        bool byteCounts;
    } rows[] = {{{"b1.txt", "old.txt", "b3.txt"}, 16, false}, {{"b4.txt"}, 0, true}, {{"b5.txt", "b6.txt"}, 0, false}};
    for (const Row& r : rows) {
        CMOXRequestBundledRequests bundle;
        for (const char* name : r.names) {
            auto member = Request("Main", std::string("outside/") + name, "bundled\r\n", name[1] == '3');
            member->ValidateRequest();
            bundle.AddRequest(member.release());
        }
        tmoxtest::QuietProgress progress;
        CMOXRequestBundledRequestsResp* reply = nullptr;
        int32_t answer = 0;
        Asker asker;
        EXPECT_EQ(r.status, m_comms.AddMultipleFiles(asker.Callback(), bundle, reply, answer, &progress, false))
            << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXRequestBundledRequestsResp> owned(reply);
        ASSERT_TRUE(reply);
        EXPECT_EQ(r.byteCounts, progress.m_showByteCounts);
        EXPECT_EQ(1, progress.m_transferDirection);
        for (size_t i = 0; i < r.names.size(); ++i) {
            const std::string name = r.names[i];
            const bool refused = name == "old.txt";
            EXPECT_EQ(refused, reply->GetResponseAt(static_cast<uint32_t>(i + 1))->GetCommandStatus() != 0);
            if (refused) continue;
            const std::string target = m_dir.file("work/" + name);
            EXPECT_EQ("bundled\n", TempDir::read(target)) << name;
            EXPECT_EQ(name != "b3.txt", IsReadOnly(target)) << name;
        }
        EXPECT_FALSE(Exists(m_dir.file("work/old.txt")));
    }
}

// The folder question in a bundle: Cancel ends the method at once with 76
// (the reply stays with the caller, nothing is made); Yes All covers every
// later member.
TEST_F(CommsAddTest, BundledFolderQuestion) {
    Start();
    const struct Row {
        int32_t answer;
        uint8_t status;
        bool made;
    } rows[] = {{kCancel, 76, false}, {kYesToAll, 0, true}};
    int n = 0;
    for (const Row& r : rows) {
        tmoxtest::RemoveTree(m_dir.file("work"));
        CMOXRequestBundledRequests bundle;
        std::vector<std::string> names;
        for (int i = 0; i < 2; ++i) {
            names.push_back("q" + std::to_string(n++) + ".txt");
            auto member = Request("Main", "outside/" + names.back(), "q\n");
            member->ValidateRequest();
            bundle.AddRequest(member.release());
        }
        Asker asker;
        asker.answers = {r.answer};
        int32_t answer = 0;
        CMOXRequestBundledRequestsResp* reply = nullptr;
        EXPECT_EQ(r.status, m_comms.AddMultipleFiles(asker.Callback(), bundle, reply, answer, nullptr, false));
        std::unique_ptr<CMOXRequestBundledRequestsResp> owned(reply);
        EXPECT_TRUE(reply);
        EXPECT_EQ(1u, asker.questions.size());
        for (const std::string& name : names) EXPECT_EQ(r.made, Exists(m_dir.file("work/" + name))) << name;
    }
}

// A member that cannot be put in place gets 29 in its sub-reply; the
// method's status stays 0 and the other members are placed.
TEST_F(CommsAddTest, BundledMemberNotPlaced) {
    Start();
    m_dir.write("work/c2.txt", "user's own\n");
    CMOXRequestBundledRequests bundle;
    for (const char* name : {"c1.txt", "c2.txt", "c3.txt"}) {
        auto member = Request("Main", std::string("outside/") + name, "new\n");
        member->ValidateRequest();
        bundle.AddRequest(member.release());
    }
    CMOXRequestBundledRequestsResp* reply = nullptr;
    int32_t answer = 0;
    Asker asker;
    EXPECT_EQ(0, m_comms.AddMultipleFiles(asker.Callback(), bundle, reply, answer, nullptr, false));
    std::unique_ptr<CMOXRequestBundledRequestsResp> owned(reply);
    ASSERT_TRUE(reply);
    EXPECT_EQ(0, reply->GetResponseAt(1)->GetCommandStatus());
    EXPECT_EQ(29, reply->GetResponseAt(2)->GetCommandStatus());
    EXPECT_TRUE(reply->GetResponseAt(2)->HasRequestFlags(CZQReqBuffer::kFlagFailure));
    EXPECT_EQ("user's own\n", TempDir::read(m_dir.file("work/c2.txt")));
    EXPECT_EQ("new\n", TempDir::read(m_dir.file("work/c3.txt")));
}

// A member whose local file is there but may not be read (mode 0200, this
// thread run as an ordinary user: root reads every file) stops the bundle
// before anything is sent: the file is named with the system's reason,
// nothing is stored, and the file keeps its mode. Readable again, the same
// files go in, so none of them was stored before.
TEST_F(CommsAddTest, BundledMemberThatCannotBeReadStopsTheBundle) {
    Start();
    const std::string path = m_dir.write("outside/u2.txt", "my work\n");
    ASSERT_EQ(0, ::chmod(path.c_str(), 0200));
    for (const std::string& p : {m_dir.path(), m_dir.file("outside"), path})
        ASSERT_EQ(0, ::chown(p.c_str(), 65534, 65534)) << p;
    const auto bundleOf = [&] {
        std::unique_ptr<CMOXRequestBundledRequests> bundle(new CMOXRequestBundledRequests());
        for (const char* name : {"u1.txt", "u2.txt"}) {
            std::unique_ptr<CMOXRequestAddFile> member(new CMOXRequestAddFile());
            member->SetLocalFilename(CZQString::fromUTF8(m_dir.file(std::string("outside/") + name).c_str()));
            member->m_event.m_repository = "Main";
            member->m_event.m_name = name;
            member->m_event.m_fileType = kMOXFileTypeText;
            member->ValidateRequest();
            bundle->AddRequest(member.release());
        }
        return bundle;
    };
    m_dir.write("outside/u1.txt", "new\n");
    int32_t answer = 0;
    Asker asker;
    CMOXRequestBundledRequestsResp* reply = nullptr;
    uint8_t status = 0;
    {
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(0, ::syscall(SYS_setresuid, 65534, 65534, 0)) << "this thread cannot become an ordinary user";
        }
        std::unique_ptr<CMOXRequestBundledRequests> bundle = bundleOf();
        status = m_comms.AddMultipleFiles(asker.Callback(), *bundle, reply, answer, nullptr, false);
        if (root) {
            ASSERT_EQ(0, ::syscall(SYS_setresuid, 0, 0, 0));
        }
    }
    std::unique_ptr<CMOXRequestBundledRequestsResp> owned(reply);
    EXPECT_EQ(kCmdStatusErrorCopyingFiles, status);
    EXPECT_EQ("Could not read the local file " + path + ": Permission denied", Text(m_comms.GetLastErrorMessage()));
    EXPECT_EQ(0200u, ModeOf(path));
    ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
    std::unique_ptr<CMOXRequestBundledRequests> again = bundleOf();
    asker.answers = {kYesToAll};
    CMOXRequestBundledRequestsResp* second = nullptr;
    EXPECT_EQ(0, m_comms.AddMultipleFiles(asker.Callback(), *again, second, answer, nullptr, false))
        << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXRequestBundledRequestsResp> secondOwned(second);
    ASSERT_TRUE(second);
    for (uint32_t i = 1; i <= 2; ++i) {
        ASSERT_TRUE(second->GetResponseAt(i)) << i;
        EXPECT_EQ(0, second->GetResponseAt(i)->GetCommandStatus()) << i << " was stored by the first bundle";
    }
}

// A file removed after its request was checked, as its contents go out,
// fails the add alone or in a bundle: the file is named with the system's
// reason, and the failure is local, never taken for an outage. The
// console's road gives the transport's words alone.
TEST_F(CommsAddTest, AFileGoneAsItsContentsGoOutIsNamed) {
    Start();
    struct RemoveAtProgress : tmoxtest::QuietProgress {
        std::string path;
        void SetLabelText(const CZQString&) override {
            if (!path.empty()) std::remove(path.c_str());
        }
    } remover;
    m_comms.Progress().generic = &remover;
    std::vector<bool> told;
    m_comms.SetReachabilityObserver([&](bool reachable) { told.push_back(reachable); });
    for (const char* road : {"alone", "bundled", "console"}) {
        SCOPED_TRACE(road);
        const bool bundled = road == std::string("bundled");
        const bool console = road == std::string("console");
        ASSERT_EQ(0, m_comms.ServerConnect(false)) << Text(m_comms.GetLastErrorMessage());
        told.clear();
        std::unique_ptr<CMOXRequestAddFile> request =
            Request("Other", bundled ? "b.txt" : "a.txt", "my work\n");
        ASSERT_TRUE(request->ValidateRequest());
        remover.path = Text(request->GetLocalFilename());
        Asker asker;
        int32_t answer = 0;
        uint8_t status = 0;
        if (bundled) {
            CMOXRequestBundledRequests bundle;
            std::unique_ptr<CMOXRequestAddFile> first = Request("Other", "b0.txt", "kept\n");
            ASSERT_TRUE(first->ValidateRequest());
            bundle.AddRequest(first.release());
            bundle.AddRequest(request.release());
            CMOXRequestBundledRequestsResp* reply = nullptr;
            status = m_comms.AddMultipleFiles(asker.Callback(), bundle, reply, answer, nullptr, false);
            delete reply;
        } else if (console) {
            CZQString text;
            EXPECT_FALSE(m_comms.ConsoleSend(*request, nullptr, status, text));
            EXPECT_EQ(0, status);
            EXPECT_EQ("Socket Error: Error reading from file. File Transfer Error..\n", Text(text));
            EXPECT_FALSE(Exists(remover.path));
            break;
        } else {
            status = Add(*request, asker, answer);
        }
        EXPECT_EQ(int(kCmdStatusErrorCopyingFiles), int(status));
        EXPECT_EQ("Could not read the local file " + remover.path + ": No such file or directory",
                  Text(m_comms.GetLastErrorMessage()));
        EXPECT_EQ(std::vector<bool>{}, told);
        EXPECT_FALSE(Exists(remover.path));
        remover.path.clear();
    }
}

// A file cut short after its request was checked, as its contents go out
// (emptied, or one byte short of the length that went out with it), fails
// the add alone or in a bundle as a file that could not be read, named,
// never as a file that could not be received; the failure is local, never
// taken for an outage. The bundle's first member, sent whole, is not named.
// A Mac binary file goes out as its plain contents here and is named alike.
TEST_F(CommsAddTest, AFileCutShortAsItsContentsGoOutIsNamed) {
    Start();
    struct TruncateAtProgress : tmoxtest::QuietProgress {
        std::string path;
        off_t length = 0;
        void SetLabelText(const CZQString&) override {
            if (!path.empty()) {
                EXPECT_EQ(0, ::truncate(path.c_str(), length)) << path;
            }
        }
    } cutter;
    m_comms.Progress().generic = &cutter;
    std::vector<bool> told;
    m_comms.SetReachabilityObserver([&](bool reachable) { told.push_back(reachable); });
    const struct Row {
        bool bundled;
        off_t length;
        const char* left;
        int32_t type;
    } rows[] = {{false, 0, "", kMOXFileTypeText},          {false, 7, "my work", kMOXFileTypeText},
                {true, 0, "", kMOXFileTypeText},           {true, 7, "my work", kMOXFileTypeText},
                {false, 7, "my work", kMOXFileTypeMacBinary}, {true, 0, "", kMOXFileTypeMacBinary}};
    int n = 0;
    for (const Row& r : rows) {
        const std::string name = "cut" + std::to_string(n++) + ".txt";
        SCOPED_TRACE(name + (r.bundled ? " bundled" : " alone"));
        ASSERT_EQ(0, m_comms.ServerConnect(false)) << Text(m_comms.GetLastErrorMessage());
        told.clear();
        std::unique_ptr<CMOXRequestAddFile> request = Request("Other", name, "my work\n");
        request->m_event.m_fileType = r.type;
        ASSERT_TRUE(request->ValidateRequest());
        const CMOXRequestAddFile* sent = request.get();
        bool marked = false;
        const std::string path = Text(request->GetLocalFilename());
        Asker asker;
        int32_t answer = 0;
        uint8_t status = 0;
        cutter.path = path;
        cutter.length = r.length;
        if (r.bundled) {
            CMOXRequestBundledRequests bundle;
            std::unique_ptr<CMOXRequestAddFile> first = Request("Other", "whole" + name, "kept\n");
            ASSERT_TRUE(first->ValidateRequest());
            bundle.AddRequest(first.release());
            bundle.AddRequest(request.release());
            CMOXRequestBundledRequestsResp* reply = nullptr;
            status = m_comms.AddMultipleFiles(asker.Callback(), bundle, reply, answer, nullptr, false);
            marked = sent->IsResourceForkFile();
            delete reply;
        } else {
            status = Add(*request, asker, answer);
            marked = sent->IsResourceForkFile();
        }
        cutter.path.clear();
        // A Mac binary file went out marked as one, its plain contents read.
        EXPECT_EQ(r.type == kMOXFileTypeMacBinary, marked);
        EXPECT_EQ(int(kCmdStatusErrorCopyingFiles), int(status));
        EXPECT_EQ("Could not read the local file " + path + ": it became shorter while it was sent",
                  Text(m_comms.GetLastErrorMessage()));
        EXPECT_EQ(std::vector<bool>{}, told);
        EXPECT_EQ(r.left, TempDir::read(path));
    }
}

// A file the server holds removed (60), answered with an overwrite, whose
// local file can no longer be read when the retry is built (mode 0200, this
// thread an ordinary user from the answer on: root reads every file): the
// retry is not sent without contents; the file is named with the system's
// reason and the run fails. Readable again, the overwrite makes version 2,
// so nothing was stored before; the file kept its mode and contents.
TEST_F(CommsAddTest, OverwriteOfARemovedFileThatCannotBeReadIsToldAndFails) {
    Start({"--line", "file Main/r.txt text 1 1000 old\\n", "--line", "remove Main/r.txt"});
    const std::string path = m_dir.write("outside/r.txt", "my work\n");
    for (const std::string& p : {m_dir.path(), m_dir.file("outside"), path})
        ASSERT_EQ(0, ::chown(p.c_str(), 65534, 65534)) << p;
    const bool root = ::geteuid() == 0;
    const std::vector<CMOXAddEntry> entries = {
        {CZQString::fromUTF8(path.c_str()), CZQString::fromUTF8(m_dir.file("outside").c_str()), "Main", "Main"}};
    CMOXAddOptions options;
    options.getAfterAdd = false;
    options.goOnStatuses = {kCmdStatusRemovedFileExists};
    bool unreadable = true;
    std::vector<uint8_t> refusals;
    options.refused = [&](uint8_t status, const CZQString&, const CZQString&, const CZQString&) {
        refusals.push_back(status);
        if (unreadable) {
            EXPECT_EQ(0, ::chmod(path.c_str(), 0200));
            if (root) {
                EXPECT_EQ(0, ::syscall(SYS_setresuid, 65534, 65534, 0));
            }
        }
        return CMOXAddAnswer::kOverwrite;
    };
    std::vector<std::string> errors;
    bool added = false;
    CMOXTransferContext context;
    context.notify = [&](const CMOXTransferEvent& event) {
        if (event.kind == CMOXTransferEvent::kError) errors.push_back(Text(event.text));
        if (event.kind == CMOXTransferEvent::kFile) added = true;
    };
    const uint8_t status = m_comms.AddFiles(entries, options, context);
    if (root) {
        ASSERT_EQ(0, ::syscall(SYS_setresuid, 0, 0, 0));
    }
    EXPECT_NE(0, status);
    EXPECT_EQ(std::vector<uint8_t>{kCmdStatusRemovedFileExists}, refusals);
    EXPECT_EQ(std::vector<std::string>{"Could not read the local file " + path + ": Permission denied"}, errors);
    EXPECT_FALSE(added);
    EXPECT_EQ(0200u, ModeOf(path));
    ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
    EXPECT_EQ("my work\n", TempDir::read(path));
    unreadable = false;
    refusals.clear();
    errors.clear();
    EXPECT_EQ(0, m_comms.AddFiles(entries, options, context)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_TRUE(errors.empty());
    CMOXRequestGetFileResp* raw = nullptr;
    ASSERT_EQ(0, m_comms.GetFileToTemp("Main", "Main/r.txt", kEOLUnix, raw));
    std::unique_ptr<CMOXRequestGetFileResp> got(raw);
    EXPECT_EQ("my work\n", TempDir::read(Text(got->GetLocalFilename())));
    EXPECT_EQ("2", Text(got->m_fileText)) << "an empty copy was stored by the first run";
}

// Files added from ann's working folder, whose replies name it and bring
// the server's copy back; f1 changed by the user after its request was
// made: edited while the add is answered (the server holds its reply), or
// grown before the bundle went out (when f2 is reached; only the size its
// request announced is sent). The files are named through a symbolic link
// to the folder, or the folder is mapped through one. A changed f1 keeps
// the user's bytes and reads as modified where it is recorded; an
// unchanged one holds its bytes and reads as current. f2 is never touched.
// With compression on, a grown f1 goes out whole (its compressed copy is
// made as it is sent), so it reads as current.
TEST_F(CommsAddTest, AFileChangedAfterItsRequestWasMadeKeepsTheChange) {
    enum Change { kNone, kEdited, kGrown };
    enum Spelling { kPlain, kFilesThroughLink, kMappedThroughLink };
    const struct Row {
        Spelling spelling;
        Change change;
        bool compressed = false;
    } rows[] = {{kPlain, kNone},           {kPlain, kEdited},           {kPlain, kGrown},
                {kFilesThroughLink, kNone}, {kFilesThroughLink, kEdited}, {kFilesThroughLink, kGrown},
                {kMappedThroughLink, kNone}, {kMappedThroughLink, kEdited}, {kMappedThroughLink, kGrown},
                {kPlain, kNone, true},      {kPlain, kGrown, true}};
    const std::string bundle = std::to_string(CMOXRequestBundledRequests::kType);
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(n));
        // Each row has a folder of its own, reached through "lnk<n>".
        const std::string folder = "w" + std::to_string(n), link = "lnk" + std::to_string(n);
        ++n;
        ASSERT_TRUE(zq_mkdir(CZQString::fromUTF8(m_dir.file(folder).c_str()), true));
        ASSERT_EQ(0, ::symlink(m_dir.file(folder).c_str(), m_dir.file(link).c_str()));
        m_workdir = r.spelling == kMappedThroughLink ? link : folder;
        const std::string named = r.spelling == kFilesThroughLink ? link : folder;
        TempDir signals;
        const std::string go = signals.file("go"), record = signals.file("requests");
        m_server.Stop();
        std::vector<std::string> faults = {"--fault", "hold=" + bundle + ":" + go, "--fault", "record=" + record};
        if (r.compressed) faults.insert(faults.end(), {"--fault", "refuse-uncompressed=" + bundle});
        Start(faults);
        m_comms.SetCompressTransactions(r.compressed);
        const std::string first = r.compressed ? std::string(2000, 'a') : "f1.txt\n";
        std::vector<CMOXAddEntry> entries;
        for (const char* name : {"f1.txt", "f2.txt"}) {
            m_dir.write(folder + "/" + name, name == std::string("f1.txt") ? first : std::string(name) + "\n");
            const std::string path = m_dir.file(named + "/" + name);
            entries.push_back({CZQString::fromUTF8(path.c_str()), CZQString::fromUTF8(m_dir.file(named).c_str()),
                               "Main", "Main"});
        }
        const std::string f1 = m_dir.file(folder + "/f1.txt");
        const std::string mine = r.change == kEdited ? "mine\n" : r.change == kGrown ? first + "more\n" : first;
        CMOXAddOptions options;
        options.reaching = [&](const CZQString& path) {
            if (r.change == kGrown && Text(path) == Text(entries[1].path)) m_dir.write(folder + "/f1.txt", mine);
        };
        std::thread editor([&] {
            tmoxtest::Within(
                [&] { return ("\n" + TempDir::read(record)).find("\n" + bundle + " ") != std::string::npos; });
            if (r.change == kEdited) m_dir.write(folder + "/f1.txt", mine);
            signals.write("go", "");
        });
        CMOXTransferContext context;
        m_comms.AddFiles(entries, options, context);
        editor.join();
        EXPECT_EQ(mine, TempDir::read(f1));
        EXPECT_EQ("f2.txt\n", TempDir::read(m_dir.file(folder + "/f2.txt")));
        // Where the folder is mapped through a link, nothing is recorded.
        if (r.spelling == kMappedThroughLink) continue;
        const auto lines = tmoxtest::ReadMetadataLines(m_dir.file(folder));
        ASSERT_EQ(1u, lines.count("f1.txt"));
        const tmoxtest::MetadataLine& line = lines.at("f1.txt");
        const bool sentWhole = r.compressed;
        EXPECT_EQ(tmoxtest::CrcOf(sentWhole ? mine : first), line.crc);
        // The line records what the server holds.
        CMOXRequestGetFileResp* raw = nullptr;
        ASSERT_EQ(0, m_comms.GetFileToTemp("Main", "Main/f1.txt", kEOLUnix, raw));
        std::unique_ptr<CMOXRequestGetFileResp> got(raw);
        EXPECT_EQ(line.crc, tmoxtest::CrcOf(TempDir::read(Text(got->GetLocalFilename()))));
        struct stat st;
        ASSERT_EQ(0, ::lstat(f1.c_str(), &st));
        EXPECT_EQ(r.change == kNone || sentWhole ? kLocalCurrent : kLocalModifiedByCRC,
                  MOXCompareWithRecordedLine(f1.c_str(), st, kComparisonByTimeAndCRC, false, line.seconds,
                                             uint32_t(line.crc), false));
    }
}

// A reply that names the local file's own folder and brings nothing back,
// the file or the folder spelled through a symbolic link: the local file is
// never copied onto itself; edited since it was sent, its CRC for the line
// is the sent bytes', so that it reads as modified.
TEST_F(CommsAddTest, NothingBackForTheLocalFileThroughALinkLeavesItAsItIs) {
    const struct Row {
        bool fileThroughLink;  // else the reply's folder is the link
        bool edited;
    } rows[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    ASSERT_TRUE(zq_mkdir(CZQString::fromUTF8(m_dir.file("real").c_str()), true));
    ASSERT_EQ(0, ::symlink(m_dir.file("real").c_str(), m_dir.file("lnk").c_str()));
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.fileThroughLink ? "file" : "folder") + " through the link" +
                     (r.edited ? ", edited" : ""));
        const std::string bytes = r.edited ? "mine, edited\n" : "sent\n";
        m_dir.write("real/f.txt", bytes);
        CMOXRequestAddFile request;
        const std::string local = m_dir.file(r.fileThroughLink ? "lnk/f.txt" : "real/f.txt");
        request.SetLocalFilename(CZQString::fromUTF8(local.c_str()));
        request.m_event.m_name = "f.txt";
        request.m_event.m_fileType = kMOXFileTypeText;
        CMOXRequestAddFileResp reply;
        reply.m_workingDirectory = CZQString::fromUTF8(m_dir.file(r.fileThroughLink ? "real" : "lnk").c_str());
        reply.m_fileReturned = 0;
        CMOXAddLocalWork work;
        work.sentNoted = true;
        work.sentCRC = tmoxtest::CrcOf("sent\n");
        int32_t answer = 0;
        uint32_t crc = 7;
        CZQString errorText;
        EXPECT_EQ(0, CMOXTransferEngine::PlaceAddedFile(request, reply, work, answer, &crc, errorText))
            << Text(errorText);
        EXPECT_EQ(bytes, TempDir::read(m_dir.file("real/f.txt")));
        EXPECT_EQ(r.edited ? tmoxtest::CrcOf("sent\n") : 7u, crc) << "nothing was moved or copied";
        EXPECT_TRUE(IsReadOnly(m_dir.file("real/f.txt")));
        ::chmod(m_dir.file("real/f.txt").c_str(), 0644);
    }
}

// A reply that names the mapped folder, not the file's own, and brings
// nothing back: the local file is copied there as it is, edits and all, and
// the copy's CRC for the line is the sent bytes', so that an edit made while
// the add was answered reads as modified (the server holds the sent bytes).
TEST_F(CommsAddTest, NothingBackForAFileCopiedIntoTheMappedFolderRecordsTheSentBytes) {
    const struct Row {
        bool edited;
        bool bundled;
    } rows[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.edited ? "edited" : "as sent") + (r.bundled ? ", bundled" : ", alone"));
        TempDir dir;
        const std::string bytes = r.edited ? "mine, edited\n" : "sent\n";
        const std::string local = dir.write("src/f.txt", bytes);
        CMOXRequestAddFile request;
        request.SetLocalFilename(CZQString::fromUTF8(local.c_str()));
        request.m_event.m_name = "f.txt";
        request.m_event.m_fileType = kMOXFileTypeText;
        CMOXRequestAddFileResp reply;
        reply.m_workingDirectory = CZQString::fromUTF8(dir.file("mapped").c_str());
        reply.m_fileReturned = 0;
        CMOXAddLocalWork work;
        work.bundled = r.bundled;
        work.createWithoutAsking = true;
        work.workingFolder = CZQString::fromUTF8(dir.file("mapped").c_str());
        work.sentNoted = true;
        work.sentCRC = tmoxtest::CrcOf("sent\n");
        int32_t answer = 0;
        uint32_t crc = 0;
        CZQString errorText;
        EXPECT_EQ(0, CMOXTransferEngine::PlaceAddedFile(request, reply, work, answer, &crc, errorText))
            << Text(errorText);
        EXPECT_EQ(bytes, TempDir::read(local));
        EXPECT_EQ(bytes, TempDir::read(dir.file("mapped/f.txt")));
        EXPECT_EQ(tmoxtest::CrcOf("sent\n"), crc);
    }
}

// A bundled get: the first member's error text is the last error text even
// when the exchange succeeded; byte counts show only for one member.
TEST_F(CommsAddTest, BundledGetSetsTheFirstMemberText) {
    Start();
    const struct Row {
        std::vector<const char*> files;
        bool errorText;
        bool byteCounts;
    } rows[] = {{{"Main/old.txt", "Main/old.txt", "Main/missing.txt"}, true, false}, {{"Main/old.txt"}, false, true}};
    for (const Row& r : rows) {
        CMOXRequestBundledRequests bundle;
        for (const char* file : r.files) {
            auto* get = new CMOXRequestGetFile();
            get->m_branch = "Main";
            get->m_filePath = file;
            bundle.AddRequest(get);
        }
        tmoxtest::QuietProgress progress;
        CMOXRequestBundledRequestsResp* reply = nullptr;
        m_comms.SetLastErrorMessage("stale");
        EXPECT_EQ(0, m_comms.GetMultipleFiles(bundle, reply, &progress));
        std::unique_ptr<CMOXRequestBundledRequestsResp> owned(reply);
        ASSERT_TRUE(reply);
        EXPECT_EQ(r.errorText, !m_comms.GetLastErrorMessage().IsEmpty()) << Text(m_comms.GetLastErrorMessage());
        if (r.errorText) {
            EXPECT_EQ(Text(reply->GetResponseAt(3)->GetErrorTextRef()), Text(m_comms.GetLastErrorMessage()));
        }
        EXPECT_EQ(r.byteCounts, progress.m_showByteCounts);
        EXPECT_EQ(2, progress.m_transferDirection);
        EXPECT_EQ(nullptr, m_comms.Progress().fileAddOrGet);
    }
}

// A bundled get answered by a reply that is not a bundle's (read here as a
// plain reply): no success, and no reply for the caller to walk.
TEST_F(CommsAddTest, ABundledGetWithoutABundleReplyFails) {
    Start();
    const uint16_t type = CMOXRequestBundledRequests::kType;
    struct ReadPlain {
        uint16_t type;
        explicit ReadPlain(uint16_t t) : type(t) { CZQRequestFactory::Unregister(CZQRequestFactory::kResponse, type); }
        ~ReadPlain() {
            CZQRequestFactory::Register(CZQRequestFactory::kResponse, type,
                                        []() -> CZQRequest* { return new CMOXRequestBundledRequestsResp(); });
        }
    } readPlain(type);
    CMOXRequestBundledRequests bundle;
    auto* get = new CMOXRequestGetFile();
    get->m_branch = "Main";
    get->m_filePath = "Main/old.txt";
    bundle.AddRequest(get);
    CMOXRequestBundledRequestsResp* reply = nullptr;
    EXPECT_EQ(kCmdStatusGeneralError, m_comms.GetMultipleFiles(bundle, reply, nullptr));
    EXPECT_EQ(nullptr, reply);
    delete reply;
    EXPECT_NE(std::string::npos, Text(m_comms.GetLastErrorMessage()).find("was not of the expected kind"))
        << Text(m_comms.GetLastErrorMessage());
}

}  // namespace
