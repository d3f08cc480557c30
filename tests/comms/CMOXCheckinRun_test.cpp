// The check-in run against the development server: a file the server's
// automatic merge refused, merged locally and checked in again, at once or
// once the run is over, as a request made anew (the retry taken, or refused
// and ending the run), a refused commit of the
// attachments after a check-in that stands, a bundle's member the server
// refuses, each with the requests in the order they went and the text of the
// failure as it came; and, with the local fault switch armed, a check-in that
// went in while nothing could be placed in the working folder afterwards.
#include "comms/CMOXCheckinRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXCheckoutRun.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "comms/CMOXLocalFiles.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/files/ZQCrc32.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/text/StringUtils.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestAttachMOXFileToDefect.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestSession.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

const std::vector<uint16_t> kSteps = {CMOXRequestCheckinFile::kType, CMOXRequestAttachMOXFileToDefect::kType,
                                      CMOXRequestDoneWithMultipleTransactions::kType};
constexpr uint16_t kIn = CMOXRequestCheckinFile::kType;
constexpr uint16_t kAttach = CMOXRequestAttachMOXFileToDefect::kType;
constexpr uint16_t kDone = CMOXRequestDoneWithMultipleTransactions::kType;
constexpr uint16_t kBundle = CMOXRequestBundledRequests::kType;
constexpr uint16_t kOut = CMOXRequestUncheckoutFile::kType;

// Ann's working folder of Main with a.txt checked out and edited, on a
// server of its own that records the requests.
struct Session {
    void Start(const std::vector<std::string>& extra) {
        std::vector<std::string> args = m_record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                 "workdir ann Main Main " + m_work.path(), "--line",
                                 "file Main/a.txt text 1 1000 one\\n"});
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
        CMOXCheckoutOptions checkout;
        checkout.repository = "Main";
        checkout.branch = "Main";
        checkout.userName = "ann";
        ASSERT_EQ(0, CMOXCheckoutRun(CMOXTransferContext()).Run(m_comms, {CZQString("/")}, checkout).status);
        Edit("a.txt", "edited\n");
        started = true;
    }
    // Edited, with a time unlike the recorded one.
    void Edit(const char* name, const char* text) {
        const std::string path = m_work.write(name, text);
        struct timespec times[2] = {{1500000000, 0}, {1500000000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    static CMOXCheckinRunOptions Options() {
        CMOXCheckinRunOptions options;
        options.items = {CZQString("a.txt")};
        options.checkin.repository = "Main";
        options.checkin.branch = "Main";
        options.checkin.userName = "ann";
        options.checkin.comment = "work";
        return options;
    }
    // Each check-in received: "skip" or "merge", then the version it names
    // as merged against.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const std::string& hex : m_record.All(CMOXRequestCheckinFile::kType)) {
            CMOXRequestCheckinFile request;
            tmoxtest::RequestRecord::ReadHex(hex, request);
            sent.push_back(std::string(request.m_event.m_skipServerAutoMerge ? "skip " : "merge ") +
                           Text(request.m_event.m_unnamedText1));
        }
        return sent;
    }

    // Each check-in received: whether it asks for a version when nothing
    // changed ("update") and carries a signature ("signed").
    std::vector<std::string> Flags() const {
        std::vector<std::string> flags;
        for (const std::string& hex : m_record.All(CMOXRequestCheckinFile::kType)) {
            CMOXRequestCheckinFile request;
            tmoxtest::RequestRecord::ReadHex(hex, request);
            flags.push_back(std::string(request.m_event.m_updateVersionEvenIfUnchanged ? "update" : "-") +
                            " " + (request.GetSignature() ? "signed" : "-") + " " +
                            (request.m_linkedByCaller ? "linked" : "-"));
        }
        return flags;
    }
    // The bundles, check-ins and undos received after the check-out, in
    // the order they came (a bundle's members right after it).
    std::vector<uint16_t> CheckinSequence() const {
        std::vector<uint16_t> all = m_record.Sequence({CMOXRequestCheckoutFile::kType, kBundle, kIn, kOut});
        const auto last = std::find(all.rbegin(), all.rend(), CMOXRequestCheckoutFile::kType);
        if (last != all.rend()) all.erase(all.begin(), last.base());
        return all;
    }
    // The file's metadata line: "version merged-against", or "none".
    std::string Line(const char* name) const {
        uint64_t crc = 0;
        CZQString version, against;
        if (!CMOXClientHiddenFile(CZQString(m_work.path().c_str()))
                 .GetMOXFileInfo(CZQString(name), crc, nullptr, &version, &against))
            return "none";
        return Text(version) + " " + Text(against);
    }
    // What the desktop's local merge leaves: the merged bytes, and the line
    // naming the version merged with (its CRC, time, version and ids kept).
    void Merge(const char* name, const char* text, const char* mergedWith) {
        m_work.write(name, text);
        CMOXClientHiddenFile lines(CZQString(m_work.path().c_str()));
        uint64_t crc = 0;
        CVRDateTime time;
        CZQString version, against;
        uint32_t first = 0, second = 0;
        ASSERT_TRUE(lines.GetMOXFileInfo(CZQString(name), crc, &time, &version, &against, &first, &second));
        against = mergedWith;
        ASSERT_TRUE(
            lines.UpdateServerFileInfo(CZQString(name), crc, time, &version, &against, &first, &second));
    }

    tmoxtest::TempDir m_work;
    tmoxtest::RequestRecord m_record;
    tmoxtest::DevServer m_server;
    CMOXComms m_comms;
    bool started = false;
};

class CheckinRunTest : public ::testing::Test {
protected:
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_log;
};

// A failed automatic merge answered with a local merge: the file goes again
// at once on its own, without the server's merge and naming the version
// merged with. Taken, its result replaces the refusal; refused, the refusal
// is a failure of the run, told with the file left undone, and the run ends
// cancelled. The user's merged file stays in both. The file sent again is
// a request made anew: without the signature and the first one's asking
// for a version when nothing changed.
TEST_F(CheckinRunTest, AFileMergedLocallyIsCheckedInAgain) {
    struct Row {
        const char* name;
        std::vector<std::string> faults;
        uint8_t status;
        uint8_t fileStatus;
        const char* version;
        size_t failures;  // refusals the front end was told about
        const char* text;
    };
    const Row rows[] = {
        {"retry taken",
         {"--fault", "auto-merge-fails=" + m_log.file("unmerged")},
         kCmdStatusOK,
         kCmdStatusOK,
         "2",
         0,
         ""},
        {"retry refused",
         {"--fault", "member-error-type=1577", "--fault", "error-type=1577:1", "--fault", "error-status=24"},
         kCmdStatusCancelled,
         kCmdStatusUnresolvedMergeConflicts,
         "",
         1,
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session s;
        s.Start(row.faults);
        ASSERT_TRUE(s.started);
        CMOXCheckinRun run(s.m_comms, CMOXTransferContext());
        std::vector<CMOXCheckinRefusal> merges, failures;
        CMOXCheckinRun::Hooks hooks;
        hooks.mergeRefused = [&](CMOXCheckinRun&, const CMOXCheckinRefusal& refusal, CZQString& mergedWith) {
            merges.push_back(refusal);
            s.m_work.write("a.txt", "merged\n");
            mergedWith = "1";
            return CMOXTransferAnswer::kYes;
        };
        hooks.refused = [&](CMOXCheckinRun&, const CMOXCheckinRefusal& refusal) { failures.push_back(refusal); };
        CElectronicSignature signature;
        signature.m_id1 = 7;
        signature.m_text = "signed";
        CMOXCheckinRunOptions options = Session::Options();
        options.checkin.signature = &signature;
        options.checkin.updateVersionIfUnchanged = true;
        options.checkin.linkedByCaller = true;
        const CMOXResult result = run.Run(options, hooks);
        EXPECT_EQ(row.status, result.status) << Text(result.text);
        EXPECT_EQ(row.text, Text(result.text));
        ASSERT_EQ(1u, run.Files().size());
        EXPECT_EQ(row.fileStatus, run.Files()[0].status);
        EXPECT_EQ(row.version, Text(run.Files()[0].version));
        ASSERT_EQ(1u, merges.size());
        EXPECT_EQ("Main/a.txt", Text(merges[0].serverPath));
        EXPECT_EQ(s.m_work.file("a.txt"), Text(merges[0].localPath));
        EXPECT_EQ(0u, merges[0].index);
        EXPECT_FALSE(merges[0].retry);
        ASSERT_EQ(row.failures, failures.size());
        if (row.failures) {
            EXPECT_TRUE(failures[0].retry);
            EXPECT_EQ("Fault switch: error reply for request type 1577.", Text(failures[0].text));
            ASSERT_EQ(1u, failures[0].leftUndone.size());
            EXPECT_EQ("Main/a.txt", Text(failures[0].leftUndone[0]));
        }
        EXPECT_EQ((std::vector<std::string>{"merge ", "skip 1"}), s.Sent());
        EXPECT_EQ((std::vector<std::string>{"update signed linked", "- - -"}), s.Flags());
        EXPECT_EQ((std::vector<uint16_t>{kIn, kIn, kDone}), s.m_record.Sequence(kSteps));
        EXPECT_EQ("merged\n", tmoxtest::TempDir::read(s.m_work.file("a.txt")));
    }
}

// A file merged locally that the front end leaves to go again once the run
// is over (RetryLater: one file checked in at once) goes on the one-file
// road the same way: a request made anew, without the signature, the first
// one's asking for a version when nothing changed, and the host's
// integration flag, naming the version merged with and without the
// server's merge. Its result replaces the refusal.
TEST_F(CheckinRunTest, AFileLeftToGoAgainAfterTheRunIsARequestMadeAnew) {
    Session s;
    s.Start({"--fault", "auto-merge-fails=" + m_log.file("unmerged")});
    ASSERT_TRUE(s.started);
    CMOXCheckinRun run(s.m_comms, CMOXTransferContext());
    std::vector<std::string> merges, retries;
    CMOXCheckinRun::Hooks hooks;
    hooks.mergeRefused = [&](CMOXCheckinRun& r, const CMOXCheckinRefusal& refusal, CZQString&) {
        merges.push_back(Text(refusal.serverPath));
        s.Merge("a.txt", "merged\n", "1");
        r.SetStatus(refusal.index, kCmdStatusOK);
        r.RetryLater(refusal.serverPath, "1");
        return CMOXTransferAnswer::kNo;
    };
    hooks.beforeRetry = [&](CMOXCheckinRun&, const CZQString& serverPath, CZQString& mergedWith, CZQString&) {
        retries.push_back(Text(serverPath) + " " + Text(mergedWith));
        return true;
    };
    hooks.refused = [](CMOXCheckinRun&, const CMOXCheckinRefusal& refusal) { ADD_FAILURE() << Text(refusal.text); };
    CElectronicSignature signature;
    signature.m_id1 = 7;
    signature.m_text = "signed";
    CMOXCheckinRunOptions options = Session::Options();
    options.checkin.signature = &signature;
    options.checkin.updateVersionIfUnchanged = true;
    options.checkin.linkedByCaller = true;
    const CMOXResult result = run.Run(options, hooks);
    EXPECT_EQ(kCmdStatusOK, result.status) << Text(result.text);
    ASSERT_EQ(1u, run.Files().size());
    EXPECT_EQ(kCmdStatusOK, run.Files()[0].status);
    EXPECT_EQ("2", Text(run.Files()[0].version));
    EXPECT_EQ(std::vector<std::string>{"Main/a.txt"}, merges);
    EXPECT_EQ(std::vector<std::string>{"Main/a.txt 1"}, retries);
    EXPECT_EQ((std::vector<std::string>{"merge ", "skip 1"}), s.Sent());
    EXPECT_EQ((std::vector<std::string>{"update signed linked", "- - -"}), s.Flags());
    EXPECT_EQ("merged\n", tmoxtest::TempDir::read(s.m_work.file("a.txt")));
    EXPECT_EQ("2 ", s.Line("a.txt"));
}

// A file whose automatic merge failed (24), or that the trigger script
// refused (147), and that the user skipped, does not keep the files after
// it back: the run goes on past it as the server goes on with the bundle
// (here the next file is refused the same way, and asked about too). Each
// refused file keeps its refusal and its edit.
TEST_F(CheckinRunTest, ASkippedRefusalLetsTheRemainingFilesGo) {
    for (const int refusal : {24, 147}) {
        SCOPED_TRACE(refusal);
        Session s;
        s.Start({"--line", "file Main/b.txt text 1 1000 bee\\n", "--fault", "member-error-type=1577", "--fault",
                 "error-status=" + std::to_string(refusal)});
        ASSERT_TRUE(s.started);
        s.Edit("b.txt", "edited b\n");
        std::vector<std::string> asked;
        CMOXCheckinRun::Hooks hooks;
        hooks.mergeRefused = [&](CMOXCheckinRun&, const CMOXCheckinRefusal& r, CZQString&) {
            asked.push_back(Text(r.serverPath));
            return CMOXTransferAnswer::kNo;
        };
        hooks.scriptRefused = [&](CMOXCheckinRun&, const CMOXCheckinRefusal& r) {
            asked.push_back(Text(r.serverPath));
        };
        hooks.refused = [&](CMOXCheckinRun&, const CMOXCheckinRefusal& r) { ADD_FAILURE() << Text(r.text); };
        CMOXCheckinRunOptions options = Session::Options();
        options.items = {CZQString("a.txt"), CZQString("b.txt")};
        CMOXCheckinRun run(s.m_comms, CMOXTransferContext());
        const CMOXResult result = run.Run(options, hooks);
        EXPECT_EQ(kCmdStatusOK, result.status) << Text(result.text);
        EXPECT_EQ((std::vector<std::string>{"Main/a.txt", "Main/b.txt"}), asked);
        ASSERT_EQ(2u, run.Files().size());
        EXPECT_EQ(refusal, run.Files()[0].status);
        EXPECT_EQ(refusal, run.Files()[1].status);
        EXPECT_EQ(2u, s.m_record.Count(CMOXRequestCheckinFile::kType));
        EXPECT_EQ("edited\n", tmoxtest::TempDir::read(s.m_work.file("a.txt")));
        EXPECT_EQ("edited b\n", tmoxtest::TempDir::read(s.m_work.file("b.txt")));
    }
}

// A file merged locally after its automatic merge failed goes again at
// once, alone, before the next bundle (the record shows its check-in right
// after its bundle's), and stands whatever the run meets afterwards:
// another file refused by the server, or the remaining files cancelled at
// the next question. The refused or cancelled file is left as it was.
TEST_F(CheckinRunTest, AFileMergedLocallyGoesAgainAtOnce) {
    struct Row {
        const char* name;
        std::vector<std::string> faults;
        uint8_t status;
        uint8_t secondStatus;
        bool editSecond;
    };
    const Row rows[] = {
        // The second file unchanged: its check-out is undone, and that is refused.
        {"another refused",
         {"--fault", "member-error-type=1578", "--fault", "error-status=16"},
         kCmdStatusSelectionPartlyFailed,
         16,
         false},
        {"remaining cancelled", {}, kCmdStatusCancelled, kCmdStatusUnresolvedMergeConflicts, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session s;
        std::vector<std::string> faults = {"--line", "file Main/b.txt text 1 1000 bee\\n", "--fault",
                                           "auto-merge-fails=" + m_log.file(std::string("unmerged-") + row.name)};
        faults.insert(faults.end(), row.faults.begin(), row.faults.end());
        s.Start(faults);
        ASSERT_TRUE(s.started);
        const std::string second = row.editSecond ? "edited b\n" : "bee\n";
        if (row.editSecond) s.Edit("b.txt", second.c_str());
        CMOXCheckinRun::Hooks hooks;
        hooks.mergeRefused = [&](CMOXCheckinRun&, const CMOXCheckinRefusal& refusal, CZQString& mergedWith) {
            if (Text(refusal.serverPath) != "Main/a.txt") return CMOXTransferAnswer::kCancel;
            s.m_work.write("a.txt", "merged\n");
            mergedWith = "1";
            return CMOXTransferAnswer::kYes;
        };
        hooks.refused = [](CMOXCheckinRun&, const CMOXCheckinRefusal&) {};
        CMOXCheckinRunOptions options = Session::Options();
        options.items = {CZQString("a.txt"), CZQString("b.txt")};
        CMOXCheckinRun run(s.m_comms, CMOXTransferContext());
        const CMOXResult result = run.Run(options, hooks);
        EXPECT_EQ(row.status, result.status) << Text(result.text);
        ASSERT_EQ(2u, run.Files().size());
        EXPECT_EQ(kCmdStatusOK, run.Files()[0].status);
        EXPECT_EQ("2", Text(run.Files()[0].version));
        EXPECT_EQ(row.secondStatus, run.Files()[1].status);
        const std::vector<std::string> sent = row.editSecond
                                                  ? std::vector<std::string>{"merge ", "skip 1", "merge "}
                                                  : std::vector<std::string>{"merge ", "skip 1"};
        EXPECT_EQ(sent, s.Sent());
        // Each file's bundle, a.txt's retry alone right after its own.
        const std::vector<uint16_t> order = row.editSecond
                                                ? std::vector<uint16_t>{kBundle, kIn, kIn, kBundle, kIn}
                                                : std::vector<uint16_t>{kBundle, kIn, kIn, kBundle, kOut};
        EXPECT_EQ(order, s.CheckinSequence());
        EXPECT_EQ("merged\n", tmoxtest::TempDir::read(s.m_work.file("a.txt")));
        EXPECT_EQ(second, tmoxtest::TempDir::read(s.m_work.file("b.txt")));
    }
}

// A file merged locally whose check-in without the server's merge is
// refused ends the run there: the rest of its bundle is taken (a member
// that went in is recorded), nothing more is sent, and the refusal is told
// once the walk stopped, naming the files left undone (the refused one
// first). The merged bytes and the metadata line naming the version merged
// with survive the bundle's rewrite of the metadata file, and so does
// every other edit. A folder item the walk came to reads 0: its files
// left undone are the ones named.
TEST_F(CheckinRunTest, ARefusedRetryEndsTheRunAndNamesTheFilesLeft) {
    struct Row {
        const char* name;
        std::vector<const char*> items;
        std::vector<std::string> faults;
        std::vector<uint8_t> statuses;
        std::vector<std::string> leftUndone;
        std::vector<uint16_t> sequence;
        const char* lineA;
        int moreFiles;  // f01.txt... checked out and edited too
    };
    // b.txt refused at its retry, then every later file of the folder.
    std::vector<std::string> allButA = {"Main/b.txt", "Main/c.txt"};
    std::vector<uint16_t> twoBundles = {kBundle};
    for (int i = 0; i < 30; ++i) twoBundles.push_back(kIn);
    twoBundles.push_back(kIn);
    for (int i = 1; i <= 29; ++i)
        allButA.push_back("Main/f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt");
    const Row rows[] = {
        // Each item its own bundle: a.txt's retry refused, b.txt and c.txt never sent.
        {"first of three",
         {"a.txt", "b.txt", "c.txt"},
         {"--fault", "auto-merge-fails=" + m_log.file("three"), "--fault", "error-type=1577:1"},
         {16, 231, 231},
         {"Main/a.txt", "Main/b.txt", "Main/c.txt"},
         {kBundle, kIn, kIn},
         "1 1",
         0},
        // One bundle: a.txt goes in and is recorded while b.txt's retry is
        // refused; c.txt, refused after it, is not asked about and is left.
        {"second of one bundle",
         {"/"},
         {"--fault", "member-error-type=1577:1", "--fault", "error-type=1577:1", "--fault",
          "error-status=24"},
         {0},
         {"Main/b.txt", "Main/c.txt"},
         {kBundle, kIn, kIn, kIn, kIn},
         "2 ",
         0},
        // A folder of two bundles' files: the second bundle never goes, and
        // its files are named after the first one's refused after the retry.
        {"folder of two bundles",
         {"/"},
         {"--fault", "member-error-type=1577:1", "--fault", "error-type=1577:1", "--fault",
          "error-status=24"},
         {0},
         allButA,
         twoBundles,
         "2 ",
         29},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session s;
        std::vector<std::string> faults = {"--line", "file Main/b.txt text 1 1000 bee\n", "--line",
                                           "file Main/c.txt text 1 1000 sea\n"};
        std::vector<std::string> more;
        for (int i = 1; i <= row.moreFiles; ++i)
            more.push_back("f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt");
        for (const std::string& name : more)
            faults.insert(faults.end(), {"--line", "file Main/" + name + " text 1 1000 eff\n"});
        faults.insert(faults.end(), row.faults.begin(), row.faults.end());
        s.Start(faults);
        ASSERT_TRUE(s.started);
        s.Edit("b.txt", "edited b\n");
        s.Edit("c.txt", "edited c\n");
        for (const std::string& name : more) s.Edit(name.c_str(), "edited f\n");
        const char* merged = row.items.size() > 1 ? "a.txt" : "b.txt";
        std::vector<std::string> asked;
        std::vector<CMOXCheckinRefusal> failures;
        CMOXCheckinRun::Hooks hooks;
        hooks.mergeRefused = [&](CMOXCheckinRun&, const CMOXCheckinRefusal& refusal, CZQString& mergedWith) {
            asked.push_back(Text(refusal.serverPath));
            s.Merge(merged, "merged\n", "1");
            mergedWith = "1";
            return CMOXTransferAnswer::kYes;
        };
        hooks.refused = [&](CMOXCheckinRun& r, const CMOXCheckinRefusal& refusal) {
            failures.push_back(refusal);
            // Told once the engine stopped: every file's result is in.
            EXPECT_EQ(row.statuses.size(), r.Files().size());
        };
        CMOXCheckinRunOptions options = Session::Options();
        options.items.clear();
        for (const char* item : row.items) options.items.push_back(CZQString(item));
        CMOXCheckinRun run(s.m_comms, CMOXTransferContext());
        const CMOXResult result = run.Run(options, hooks);
        EXPECT_EQ(kCmdStatusCancelled, result.status) << Text(result.text);
        std::vector<uint8_t> statuses;
        for (const CMOXCheckinFileResult& file : run.Files()) statuses.push_back(file.status);
        EXPECT_EQ(row.statuses, statuses);
        EXPECT_EQ(std::vector<std::string>{std::string("Main/") + merged}, asked);
        ASSERT_EQ(1u, failures.size());
        EXPECT_TRUE(failures[0].retry);
        EXPECT_EQ(std::string("Main/") + merged, Text(failures[0].serverPath));
        std::vector<std::string> undone;
        for (const CZQString& file : failures[0].leftUndone) undone.push_back(Text(file));
        EXPECT_EQ(row.leftUndone, undone);
        EXPECT_EQ(row.sequence, s.CheckinSequence());
        EXPECT_EQ(std::string(merged) == "a.txt" ? "merged\n" : "edited\n",
                  tmoxtest::TempDir::read(s.m_work.file("a.txt")));
        EXPECT_EQ(std::string(merged) == "b.txt" ? "merged\n" : "edited b\n",
                  tmoxtest::TempDir::read(s.m_work.file("b.txt")));
        EXPECT_EQ("edited c\n", tmoxtest::TempDir::read(s.m_work.file("c.txt")));
        EXPECT_EQ(row.lineA, s.Line("a.txt"));
        EXPECT_EQ("1 " + std::string(std::string(merged) == "b.txt" ? "1" : ""), s.Line("b.txt"));
        EXPECT_EQ("1 ", s.Line("c.txt"));
        for (const std::string& name : more) {
            EXPECT_EQ("edited f\n", tmoxtest::TempDir::read(s.m_work.file(name.c_str())));
            EXPECT_EQ("1 ", s.Line(name.c_str()));
        }
    }
}

// A bundle whose connection is lost ends the run with that failure; a
// cancel seen only after it (the user's click while the bundle travelled)
// takes effect after the bundle and leaves the failure standing. The file
// stays checked out, its edit kept.
TEST_F(CheckinRunTest, ACancelSeenAfterALostBundleLeavesTheFailure) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled after the failure" : "not cancelled");
        Session s;
        s.Start({"--line", "file Main/b.txt text 1 1000 bee\n", "--fault", "drop-type=1577:0"});
        ASSERT_TRUE(s.started);
        bool failed = false;
        CMOXTransferContext context;
        context.notify = [&failed](const CMOXTransferEvent& event) {
            if (event.kind == CMOXTransferEvent::kServerError) failed = true;
        };
        context.cancelled = [&failed, cancel] { return cancel && failed; };
        CMOXCheckinRun run(s.m_comms, context);
        CMOXCheckinRunOptions options = Session::Options();
        // Each item its own bundle: the walk looks at the cancel before b.txt.
        options.items = {CZQString("a.txt"), CZQString("b.txt")};
        const CMOXResult result = run.Run(options, CMOXCheckinRun::Hooks());
        EXPECT_TRUE(failed);
        EXPECT_EQ(int(kCmdStatusCommunicationError), int(result.status)) << Text(result.text);
        EXPECT_FALSE(result.text.IsEmpty());
        ASSERT_EQ(2u, run.Files().size());
        EXPECT_EQ(int(kCmdStatusFileSkipped), int(run.Files()[0].status));
        EXPECT_EQ(int(kCmdStatusFileSkipped), int(run.Files()[1].status));
        EXPECT_EQ((std::vector<uint16_t>{kBundle, kIn}), s.CheckinSequence());
        EXPECT_EQ("edited\n", tmoxtest::TempDir::read(s.m_work.file("a.txt")));
        EXPECT_EQ("1 ", s.Line("a.txt"));
    }
}

// A file merged locally and left to go again once the run is over does
// not go when a later bundle lost the connection: the run ends with that
// failure and its text, not as cancelled, and the merged bytes and the
// metadata line naming the version merged with stay for the next check-in.
TEST_F(CheckinRunTest, ALostBundleLeavesAFileMergedLocallyUnsent) {
    Session s;
    s.Start({"--line", "file Main/b.txt text 1 1000 bee\\n", "--fault",
             "auto-merge-fails=" + m_log.file("unmerged"), "--fault", "drop-type=1577:1"});
    ASSERT_TRUE(s.started);
    s.Edit("b.txt", "edited b\n");
    std::vector<std::string> retries;
    CMOXCheckinRun::Hooks hooks;
    hooks.mergeRefused = [&](CMOXCheckinRun& r, const CMOXCheckinRefusal& refusal, CZQString&) {
        s.Merge("a.txt", "merged\n", "1");
        r.SetStatus(refusal.index, kCmdStatusOK);
        r.RetryLater(refusal.serverPath, "1");
        return CMOXTransferAnswer::kNo;
    };
    hooks.beforeRetry = [&](CMOXCheckinRun&, const CZQString& serverPath, CZQString&, CZQString&) {
        retries.push_back(Text(serverPath));
        return true;
    };
    hooks.refused = [](CMOXCheckinRun&, const CMOXCheckinRefusal& refusal) { ADD_FAILURE() << Text(refusal.text); };
    CMOXCheckinRunOptions options = Session::Options();
    // Each item its own bundle.
    options.items = {CZQString("a.txt"), CZQString("b.txt")};
    CMOXCheckinRun run(s.m_comms, CMOXTransferContext());
    const CMOXResult result = run.Run(options, hooks);
    EXPECT_EQ(int(kCmdStatusCommunicationError), int(result.status)) << Text(result.text);
    EXPECT_FALSE(result.text.IsEmpty());
    EXPECT_EQ(std::vector<std::string>(), retries);
    EXPECT_EQ((std::vector<uint16_t>{kBundle, kIn, kBundle, kIn}), s.CheckinSequence());
    ASSERT_EQ(2u, run.Files().size());
    EXPECT_EQ(int(kCmdStatusOK), int(run.Files()[0].status));
    EXPECT_EQ(int(kCmdStatusFileSkipped), int(run.Files()[1].status));
    EXPECT_EQ("merged\n", tmoxtest::TempDir::read(s.m_work.file("a.txt")));
    EXPECT_EQ("1 1", s.Line("a.txt"));
    EXPECT_EQ("edited b\n", tmoxtest::TempDir::read(s.m_work.file("b.txt")));
    EXPECT_EQ("1 ", s.Line("b.txt"));
}

// The check-in stands when the server refuses to commit the attachments it
// carried: the front end is told once, with the server's text as it came,
// and the run of transactions still ends.
TEST_F(CheckinRunTest, ARefusedAttachmentLeavesTheCheckinStanding) {
    Session s;
    s.Start({"--fault", "error-type=" + std::to_string(kAttach)});
    ASSERT_TRUE(s.started);
    CMOXAttachActionList actions;
    auto* action = new CMOXAttachAction();
    action->m_itemRecordID = 101;
    ConstructTavrinToVIZor5QualifiedFilename(CZQString("Main"), CZQString("Main"), CZQString("a.txt"),
                                             action->m_qualifiedFileName);
    actions.AddAttachActionToList(action);
    CMOXCheckinRunOptions options = Session::Options();
    options.checkin.attachActions = &actions;
    std::vector<CMOXResult> linking;
    CMOXCheckinRun::Hooks hooks;
    hooks.linkFailed = [&](const CMOXResult& result) { linking.push_back(result); };
    CMOXCheckinRun run(s.m_comms, CMOXTransferContext());
    const CMOXResult result = run.Run(options, hooks);
    EXPECT_EQ(kCmdStatusOK, result.status) << Text(result.text);
    EXPECT_EQ("", Text(result.text));
    ASSERT_EQ(1u, run.Files().size());
    EXPECT_EQ(kCmdStatusOK, run.Files()[0].status);
    EXPECT_EQ("2", Text(run.Files()[0].version));
    ASSERT_EQ(1u, linking.size());
    EXPECT_EQ(kCmdStatusGeneralError, linking[0].status);
    EXPECT_EQ("Fault switch: error reply for request type 1670.", Text(linking[0].text));
    EXPECT_EQ((std::vector<uint16_t>{kIn, kAttach, kDone}), s.m_record.Sequence(kSteps));
}

// Two files checked in together, the second refused by the server as not
// checked out (53) or otherwise (16): the refusal reaches the front end's
// handler once with the server's text, the first file went in, and the run
// ends partly failed with the refused file's own status; the refused file's
// edit survives.
TEST_F(CheckinRunTest, ARefusedMemberReachesTheRefusalHandler) {
    for (const int refusal : {53, 16}) {
        SCOPED_TRACE(refusal);
        Session s;
        s.Start({"--line", "file Main/b.txt text 1 1000 bee\\n", "--fault", "member-error-type=1577:1", "--fault",
                 "error-status=" + std::to_string(refusal)});
        ASSERT_TRUE(s.started);
        s.Edit("b.txt", "edited b\n");
        std::vector<CMOXCheckinRefusal> refused;
        CMOXCheckinRun::Hooks hooks;
        hooks.refused = [&](CMOXCheckinRun&, const CMOXCheckinRefusal& r) { refused.push_back(r); };
        CMOXCheckinRunOptions options = Session::Options();
        options.items = {CZQString("a.txt"), CZQString("b.txt")};
        CMOXCheckinRun run(s.m_comms, CMOXTransferContext());
        const CMOXResult result = run.Run(options, hooks);
        EXPECT_EQ(kCmdStatusSelectionPartlyFailed, result.status) << Text(result.text);
        ASSERT_EQ(2u, run.Files().size());
        EXPECT_EQ(kCmdStatusOK, run.Files()[0].status);
        EXPECT_EQ("2", Text(run.Files()[0].version));
        EXPECT_EQ(refusal, run.Files()[1].status);
        ASSERT_EQ(1u, refused.size());
        EXPECT_EQ(1u, refused[0].index);
        EXPECT_EQ(refusal, refused[0].status);
        EXPECT_EQ("Main/b.txt", Text(refused[0].serverPath));
        EXPECT_EQ("Fault switch: error reply for member type 1577.", Text(refused[0].text));
        EXPECT_EQ("edited b\n", tmoxtest::TempDir::read(s.m_work.file("b.txt")));
        // The bundle goes on past a refused trigger script and a failed
        // automatic merge.
        CMOXRequestBundledRequests sent;
        ASSERT_TRUE(s.m_record.ReadLast(CMOXRequestBundledRequests::kType, sent));
        EXPECT_EQ((std::vector<uint8_t>{147, 24}), sent.GetMemberBytes());
    }
}

// A repository without a working directory whose file the user checked out
// to a folder: with fromCheckoutFolders each such file is asked about (the
// run's folder empty), and a yes checks it in from that folder, whose line
// then records the new version; a no leaves it out, a cancel ends the run.
// Without it the repository has no working directory, as before. The
// user's edit stays in every row.
TEST_F(CheckinRunTest, AFileCheckedOutWithoutAWorkingDirectoryGoesFromItsFolderWhenTheAnswerSaysSo) {
    struct Row {
        const char* what;
        bool fromCheckoutFolders;
        CMOXTransferAnswer answer;
        uint8_t status;
        bool asked;
        bool checkedIn;
    } rows[] = {
        {"yes", true, CMOXTransferAnswer::kYes, kCmdStatusOK, true, true},
        {"yes to all", true, CMOXTransferAnswer::kYesToAll, kCmdStatusOK, true, true},
        {"no", true, CMOXTransferAnswer::kNo, kCmdStatusOK, true, false},
        {"cancel", true, CMOXTransferAnswer::kCancel, kCmdStatusErrorCopyingFiles, true, false},
        {"not asked for", false, CMOXTransferAnswer::kYes, kCmdStatusErrorCopyingFiles, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempDir folder;
        tmoxtest::RequestRecord record;
        tmoxtest::DevServer server;
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                 "workdir ann Main Main " + folder.path(), "--line",
                                 "file Main/a.txt text 1 1000 one\\n"});
        ASSERT_TRUE(server.Start(args)) << server.error();
        CMOXComms comms;
        comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret",
                                                   "tests", false, false, false));
        // Checked out to the folder, whose working directory then goes.
        CMOXCheckoutOptions checkout;
        checkout.repository = "Main";
        checkout.branch = "Main";
        checkout.userName = "ann";
        ASSERT_EQ(0, CMOXCheckoutRun(CMOXTransferContext()).Run(comms, {CZQString("a.txt")}, checkout).status);
        ASSERT_EQ(0, comms.RemoveWorkingDirectory("Main", 0xFFFFFFFFu, nullptr));
        const std::string local = folder.file("a.txt");
        folder.write("a.txt", "edited\n");
        const struct timespec edited[2] = {{1500000000, 0}, {1500000000, 0}};
        ::utimensat(AT_FDCWD, local.c_str(), edited, 0);

        std::vector<CMOXOtherFolderQuestion> asked;
        CMOXCheckinRunOptions options = Session::Options();
        options.checkin.fromCheckoutFolders = row.fromCheckoutFolders;
        options.checkin.otherFolder = [&](const CMOXOtherFolderQuestion& question) {
            asked.push_back(question);
            return row.answer;
        };
        CMOXTransferContext context;
        bool noWorkingDirectory = false;
        context.notify = [&](const CMOXTransferEvent& event) {
            noWorkingDirectory = noWorkingDirectory || (event.kind == CMOXTransferEvent::kNoWorkingDirectory &&
                                                        Text(event.path) == "Main");
        };
        CMOXCheckinRun run(comms, context);
        const CMOXResult result = run.Run(options);
        EXPECT_EQ(row.status, result.status) << Text(result.text);
        EXPECT_EQ(!row.asked, noWorkingDirectory);
        ASSERT_EQ(row.asked ? 1u : 0u, asked.size());
        if (row.asked) {
            EXPECT_EQ("Main/a.txt", Text(asked[0].serverPath));
            EXPECT_EQ(folder.path(), Text(asked[0].checkoutDir));
            EXPECT_EQ("", Text(asked[0].workDir));
            EXPECT_TRUE(asked[0].otherFolder);
        }
        EXPECT_EQ(row.checkedIn ? 1u : 0u, record.All(CMOXRequestCheckinFile::kType).size());
        EXPECT_EQ("edited\n", tmoxtest::TempDir::read(local));
        const std::string line = tmoxtest::TempDir::read(folder.file(".MyMOXServerInfo"));
        EXPECT_EQ(row.checkedIn, tmoxtest::Has(line, "a.txt;") && tmoxtest::Has(line, ";2;")) << line;
    }
}

// The folder every placing below fails in, from the armed switch; empty when
// the switch is not armed so (this suite then has nothing to do).
std::string PlaceFaultFolder() {
    const char* fault = std::getenv("TMOX_TEST_LOCAL_FAULT");
    const std::string prefix = "place:EACCES:0:";
    if (!fault || std::string(fault).compare(0, prefix.size(), prefix) != 0) return std::string();
    return std::string(fault).substr(prefix.size());
}

// The file went in while neither its returned copy nor the rewritten
// metadata file could be placed: the run says the files were not copied
// (never the metadata file alone, which a front end takes for a check-in
// that stands), naming both failures; the file's own status is 0 with its
// new version; the user's edit and the metadata file are as they were.
TEST(CheckinRunPlaceFault, TheRunReportsTheFilesNotCopied) {
    const std::string folder = PlaceFaultFolder();
    if (folder.empty()) GTEST_SKIP() << "runs with the place fault armed only";
    tmoxtest::TempHome home;
    // Checked out beside the folder (where placing works), then moved there.
    const std::string staging = folder + ".staging";
    tmoxtest::RemoveTree(folder);
    tmoxtest::RemoveTree(staging);
    ::mkdir(folder.substr(0, folder.rfind('/')).c_str(), 0755);
    ASSERT_EQ(0, ::mkdir(staging.c_str(), 0755));
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    std::vector<std::string> args = record.ServerArgs();
    args.insert(args.end(), {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                             "workdir ann Main Main " + folder, "--line", "file Main/a.txt text 1 1000 one\\n"});
    ASSERT_TRUE(server.Start(args)) << server.error();
    CMOXComms comms;
    comms.SetReplyWaitSeconds(10);
    ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                               false, false, false));
    CMOXCheckoutOptions checkout;
    checkout.repository = "Main";
    checkout.branch = "Main";
    checkout.userName = "ann";
    checkout.localDirectory = CZQString(staging.c_str());
    ASSERT_EQ(0, CMOXCheckoutRun(CMOXTransferContext()).Run(comms, {CZQString("/")}, checkout).status);
    ASSERT_EQ(0, std::rename(staging.c_str(), folder.c_str()));
    const std::string local = folder + "/a.txt";
    ASSERT_EQ(0, ::chmod(local.c_str(), 0644));
    {
        FILE* f = std::fopen(local.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs("edited\n", f);
        std::fclose(f);
    }
    const struct timespec edited[2] = {{1500000000, 0}, {1500000000, 0}};
    ::utimensat(AT_FDCWD, local.c_str(), edited, 0);
    const std::string metadata = tmoxtest::TempDir::read(folder + "/.MyMOXServerInfo");
    ASSERT_FALSE(metadata.empty());

    CMOXCheckinRun run(comms, CMOXTransferContext());
    const CMOXResult result = run.Run(Session::Options());
    const std::string text = Text(result.text);
    EXPECT_EQ(kCmdStatusErrorCopyingFiles, result.status) << text;
    EXPECT_TRUE(tmoxtest::Has(text, "Could not place the file " + local)) << text;
    EXPECT_TRUE(tmoxtest::Has(text, "Cannot update the metadata file of the working directory")) << text;
    ASSERT_EQ(1u, run.Files().size());
    EXPECT_EQ(kCmdStatusOK, run.Files()[0].status);
    EXPECT_EQ("2", Text(run.Files()[0].version));
    EXPECT_EQ("edited\n", tmoxtest::TempDir::read(local));
    EXPECT_EQ(metadata, tmoxtest::TempDir::read(folder + "/.MyMOXServerInfo"));
    tmoxtest::RemoveTree(folder);
}

}  // namespace

namespace {

// Runs `change` once, right after the reply to the check-in (alone or in
// its bundle) came in and before the run handles it: while the check-in
// travelled.
class ChangingChannel : public CMOXTransferChannel {
public:
    ChangingChannel(CMOXTransferChannel& inner, std::function<void()> change)
        : m_inner(inner), m_change(std::move(change)) {}
    bool Exchange(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                  CZQString& errorText, bool bundle) override {
        const bool ok = m_inner.Exchange(request, reply, status, errorText, bundle);
        Change(request);
        return ok;
    }
    bool SendRequest(CZQRequest& request, uint8_t& status, CZQString& errorText, bool bundle) override {
        return m_inner.SendRequest(request, status, errorText, bundle);
    }
    bool ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                      CZQString& errorText, bool bundle) override {
        const bool ok = m_inner.ReceiveReply(request, reply, status, errorText, bundle);
        Change(request);
        return ok;
    }
    uint32_t SessionId() const override { return m_inner.SessionId(); }
    CZQSocket* Socket() override { return m_inner.Socket(); }

private:
    void Change(CZQRequest& request) {
        if (!m_change) return;
        if (!dynamic_cast<CMOXRequestCheckinFile*>(&request) && !dynamic_cast<CMOXRequestBundledRequests*>(&request))
            return;
        m_change();
        m_change = nullptr;
    }
    CMOXTransferChannel& m_inner;
    std::function<void()> m_change;
};

}  // namespace

// Remove local copy: the checked-in copy is deleted once the server took
// it; one the user changed while its check-in travelled (edited, or its
// mode flipped with the contents as sent) is judged by its contents: an
// edit stays as the user made it, an unchanged copy goes. The same with
// Get file after check in off, as the desktop's Remove local copy sends it.
// A kept edit's metadata line records the version as sent (its CRC-32 and
// time), so that the listing and the next check-in see it as modified,
// whatever the comparison method, and an edit made in the sent file's own
// second too.
TEST_F(CheckinRunTest, RemoveLocalCopyKeepsAnEditMadeInFlight) {
    const struct Row {
        const char* name;
        const char* newer;  // written while in flight; null: left alone
        bool sameSecond;    // the edit's time in the sent file's second
        bool flipMode;
        bool kept;
    } rows[] = {
        {"left alone", nullptr, false, false, false},
        {"edited in flight", "newer edit\n", false, false, true},
        {"edited in flight in the sent second", "newer edit\n", true, false, true},
        {"made read-only in flight", nullptr, false, true, false},
    };
    const uint32_t sentCRC = ZQCrc32Update(0, "edited\n", 7);
    for (bool getAfter : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) +
                         (getAfter ? ", get after check in" : ", no get after check in"));
            Session s;
            s.Start({});
            ASSERT_TRUE(s.started);
            ASSERT_EQ(0, s.m_comms.ServerConnect(false));
            const std::string path = s.m_work.file("a.txt");
            CMOXCommsChannel road(s.m_comms);
            ChangingChannel changing(road, [&] {
                if (row.newer) {
                    s.m_work.write("a.txt", row.newer);
                    if (row.sameSecond) {
                        // Half a second into the second Edit gave the sent file.
                        struct timespec times[2] = {{1500000000, 500000000}, {1500000000, 500000000}};
                        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
                    }
                }
                if (row.flipMode) ::chmod(path.c_str(), 0444);
            });
            CMOXCheckinRunOptions options = Session::Options();
            options.checkin.removeLocalCopy = true;
            options.checkin.getAfterCheckin = getAfter;
            CMOXCheckinRun run(changing, CMOXTransferContext());
            const CMOXResult result = run.Run(options);
            EXPECT_EQ(kCmdStatusOK, result.status) << Text(result.text);
            EXPECT_EQ(1u, s.m_record.Count(CMOXRequestCheckinFile::kType));
            EXPECT_EQ(row.kept, tmoxtest::Exists(path));
            if (!row.kept || !tmoxtest::Exists(path)) continue;
            EXPECT_EQ(std::string(row.newer), tmoxtest::TempDir::read(path));
            CMOXClientHiddenFile lines(CZQString(s.m_work.path().c_str()));
            uint64_t crc = 0;
            CVRDateTime modified;
            CZQString version;
            if (!lines.GetMOXFileInfo(CZQString("a.txt"), crc, &modified, &version)) {
                ADD_FAILURE() << "a.txt has no metadata line";
                continue;
            }
            EXPECT_EQ(sentCRC, crc);
            EXPECT_EQ(1500000000, modified.GetSecondsSince1970GMT());
            EXPECT_EQ("2", Text(version));
            // What the next check-in takes for an unchanged file.
            EXPECT_FALSE(MOXHoldsRecordedBytes(CZQString(path.c_str()), modified.GetSecondsSince1970GMT(),
                                               static_cast<uint32_t>(crc)));
            for (int32_t method : {0, kComparisonByTimeAndCRC}) {
                CMOXLocalFiles local;
                CZQString status;
                local.GetLocalFileStatusStr(method, CZQString(s.m_work.path().c_str()), CZQString("a.txt"),
                                            CZQString("2"), status, false);
                EXPECT_EQ("modified", Text(status)) << "method " << method;
            }
        }
    }
}

namespace {

// Makes every file row of the check-in's listing a share of one file (a
// base outside the listing), which the development server's rows never
// are: the same name, check-out place and share base.
class SharingChannel : public CMOXTransferChannel {
public:
    explicit SharingChannel(CMOXTransferChannel& inner) : m_inner(inner) {}
    bool Exchange(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                  CZQString& errorText, bool bundle) override {
        const bool ok = m_inner.Exchange(request, reply, status, errorText, bundle);
        auto* listing = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
        CMOXFileList* list = listing ? listing->GetFileList() : nullptr;
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
            if (!row || !row->IsFile()) continue;
            row->m_flags |= CMOXFileListObj::kFlagShared;
            row->SetSharedBaseName(CZQString("Main/Base/s.txt"));
        }
        return ok;
    }
    bool SendRequest(CZQRequest& request, uint8_t& status, CZQString& errorText, bool bundle) override {
        return m_inner.SendRequest(request, status, errorText, bundle);
    }
    bool ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                      CZQString& errorText, bool bundle) override {
        return m_inner.ReceiveReply(request, reply, status, errorText, bundle);
    }
    uint32_t SessionId() const override { return m_inner.SessionId(); }
    CZQSocket* Socket() override { return m_inner.Socket(); }

private:
    CMOXTransferChannel& m_inner;
};

}  // namespace

// Two shares of one file, both checked out to another folder and edited in
// the working folder: once a yes (to this file or to all) lets the first
// go, the second is the same file, neither asked about nor checked in
// again; a no leaves the first out and the second is asked about in turn.
// Every share left out keeps the user's edit.
TEST_F(CheckinRunTest, ASharedFileLetThroughFromAnotherFolderGoesOnce) {
    const struct Row {
        const char* what;
        std::vector<CMOXTransferAnswer> answers;  // in the order asked; the last one repeats
        size_t asked;
        std::vector<std::string> sent;  // the server paths checked in
        size_t leftOut;
    } rows[] = {
        {"yes", {CMOXTransferAnswer::kYes}, 1, {"Main/A/s.txt"}, 0},
        {"yes to all", {CMOXTransferAnswer::kYesToAll}, 1, {"Main/A/s.txt"}, 0},
        {"no", {CMOXTransferAnswer::kNo}, 2, {}, 2},
        {"no, then yes", {CMOXTransferAnswer::kNo, CMOXTransferAnswer::kYes}, 2, {"Main/B/s.txt"}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempDir work, other;
        tmoxtest::RequestRecord record;
        tmoxtest::DevServer server;
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                 "workdir ann Main Main " + work.path(), "--line",
                                 "file Main/A/s.txt text 1 1000 one\\n", "--line",
                                 "file Main/B/s.txt text 1 1000 one\\n", "--line",
                                 "checkout ann Main Main/A/s.txt exclusive " + other.path(), "--line",
                                 "checkout ann Main Main/B/s.txt exclusive " + other.path()});
        ASSERT_TRUE(server.Start(args)) << server.error();
        CMOXComms comms;
        comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret",
                                                   "tests", false, false, false));
        ASSERT_EQ(0, comms.ServerConnect(false));
        work.write("A/s.txt", "edited A\n");
        work.write("B/s.txt", "edited B\n");

        size_t asked = 0;
        CMOXCheckinRunOptions options = Session::Options();
        options.items = {CZQString("/")};
        options.checkin.recursive = true;
        options.checkin.otherFolder = [&](const CMOXOtherFolderQuestion& question) {
            EXPECT_EQ(other.path(), Text(question.checkoutDir));
            const size_t at = std::min(asked++, row.answers.size() - 1);
            return row.answers[at];
        };
        size_t leftOut = 0;
        CMOXTransferContext context;
        context.notify = [&](const CMOXTransferEvent& event) {
            if (event.kind == CMOXTransferEvent::kLeftOut) ++leftOut;
        };
        CMOXCommsChannel road(comms);
        SharingChannel sharing(road);
        CMOXCheckinRun run(sharing, context);
        const CMOXResult result = run.Run(options);
        EXPECT_EQ(kCmdStatusOK, result.status) << Text(result.text);
        EXPECT_EQ(row.asked, asked);
        EXPECT_EQ(row.leftOut, leftOut);
        std::vector<std::string> sent;
        for (const std::string& hex : record.All(CMOXRequestCheckinFile::kType)) {
            CMOXRequestCheckinFile request;
            tmoxtest::RequestRecord::ReadHex(hex, request);
            sent.push_back(Text(request.m_event.m_repository) + "/" + Text(request.m_event.m_name));
        }
        EXPECT_EQ(row.sent, sent);
        for (const char* name : {"A", "B"}) {
            const std::string serverPath = std::string("Main/") + name + "/s.txt";
            if (std::find(sent.begin(), sent.end(), serverPath) != sent.end()) continue;
            EXPECT_EQ("edited " + std::string(name) + "\n",
                      tmoxtest::TempDir::read(work.file(std::string(name) + "/s.txt")));
        }
    }
}
