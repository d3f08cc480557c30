// The check-out run against the development server: the listing's folder
// questions and the front end's step before anything is checked out, the
// files this user holds already passed over, and the result of a refused
// member with its own text.
#include "comms/CMOXCheckoutRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXFileListQuery.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// A devserver with Main's two files, a sub-repository with one, and ann's
// working directories for both (extra: more arguments, "{dir}" standing for
// the working directory of Main).
struct Session {
    explicit Session(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:secret", "--user", "bob:pw", "--line", "mainline Main MID-1",
                                 "--line", "file Main/a.txt text 1 1000 one\\n", "--line",
                                 "file Main/b.txt text 3 1000 bee\\n", "--line", "repo Main/sub", "--line",
                                 "file Main/sub/s.txt text 1 1000 ess\\n", "--line", "workdir ann Main Main " + dir.path(),
                                 "--line", "workdir ann Main Main/sub " + dir.path() + "/sub"});
        for (std::string line : extra) {
            const size_t at = line.find("{dir}");
            if (at != std::string::npos) line.replace(at, 5, dir.path());
            args.push_back(line);
        }
        ok = server.Start(args);
        comms.SetReplyWaitSeconds(10);
        if (ok)
            ok = comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests", false,
                                               false, false) == 0;
    }
    CMOXCheckoutOptions Options() const {
        CMOXCheckoutOptions options;
        options.repository = "Main";
        options.branch = "Main";
        options.recursive = true;
        options.userName = "ann";
        return options;
    }
    // The server paths the run handed back, as "path:kind".
    static std::vector<std::string> CheckedOut(const CMOXCheckoutRun& run) {
        std::vector<std::string> out;
        for (const CMOXTransferEvent& event : run.CheckedOut())
            out.push_back(Text(event.text) + (event.kind == CMOXTransferEvent::kHeldCheckout ? ":held" : ":out"));
        return out;
    }
    tmoxtest::TempDir dir;
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    CMOXComms comms;
    bool ok = false;
};

}  // namespace

// The missing folder of the sub-repository is asked about once the listing
// is in, then the front end's step sees the listing as it will be walked;
// only then do the check-outs go out. Skip leaves the sub-repository out;
// Cancel, or the front end saying no, checks out nothing.
TEST(CheckoutRunTest, FolderQuestionsAndTheFrontEndsStepComeFirst) {
    tmoxtest::TempHome home;
    const struct {
        const char* what;
        CMOXFolderAnswer answer;
        bool ready;
        uint8_t status;
        std::vector<std::string> checkedOut;
        int listed;  // rows the front end's step saw; -1: not called
    } rows[] = {
        {"create", CMOXFolderAnswer::kCreate, true, kCmdStatusOK,
         {"Main/a.txt:out", "Main/b.txt:out", "Main/sub/s.txt:out"}, 5},
        {"skip", CMOXFolderAnswer::kSkip, true, kCmdStatusOK, {"Main/a.txt:out", "Main/b.txt:out"}, 3},
        {"cancel", CMOXFolderAnswer::kCancel, true, kCmdStatusCancelled, {}, -1},
        {"the front end says no", CMOXFolderAnswer::kCreate, false, kCmdStatusCancelled, {}, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Session s;
        ASSERT_TRUE(s.ok);
        std::vector<std::string> asked;
        CMOXTransferContext context;
        context.askCreateFolder = [&](const CZQString& folder, const CZQString& repository) {
            asked.push_back(Text(folder) + " " + Text(repository));
            return row.answer;
        };
        CMOXCheckoutOptions options = s.Options();
        int listed = -1;
        size_t sentBefore = 1;
        options.listingReady = [&](const CMOXFileList& listing) {
            listed = static_cast<int>(listing.GetCount());
            sentBefore = s.record.BundleSizes(CMOXRequestCheckoutFile::kType).size();
            return row.ready;
        };
        CMOXCheckoutRun run(context);
        const CMOXResult result = run.Run(s.comms, {CZQString("/")}, options);
        EXPECT_EQ(int(row.status), int(result.status)) << Text(result.text);
        EXPECT_EQ((std::vector<std::string>{s.dir.path() + "/sub Main/sub"}), asked);
        EXPECT_EQ(row.listed, listed);
        if (listed >= 0) {
            EXPECT_EQ(0u, sentBefore);
        }
        EXPECT_EQ(row.checkedOut, Session::CheckedOut(run));
        EXPECT_EQ(row.listed >= 0 && row.ready, run.Started());
        EXPECT_EQ(row.answer == CMOXFolderAnswer::kCreate && row.ready,
                  tmoxtest::Exists(s.dir.file("sub/s.txt")));
    }
}

// A file this user has checked out already sends nothing and comes back as
// held; the other file is checked out.
TEST(CheckoutRunTest, OwnCheckoutsArePassedOver) {
    tmoxtest::TempHome home;
    Session s({"--line", "checkout ann Main Main/a.txt shared {dir}"});
    ASSERT_TRUE(s.ok);
    CMOXCheckoutOptions options = s.Options();
    options.recursive = false;
    options.passOverOwnCheckouts = true;
    CMOXCheckoutRun run{CMOXTransferContext()};
    const CMOXResult result = run.Run(s.comms, {CZQString("/")}, options);
    EXPECT_TRUE(result.Ok()) << Text(result.text);
    EXPECT_EQ((std::vector<std::string>{"Main/a.txt:held", "Main/b.txt:out"}), Session::CheckedOut(run));
    EXPECT_EQ((std::vector<uint32_t>{1}), s.record.BundleSizes(CMOXRequestCheckoutFile::kType));
}

// Another user's check-out refuses an exclusive one: the run goes on
// with the other file and fails as before ("Error copying files"), with the
// server's own text of the refusal, naming the refused file.
TEST(CheckoutRunTest, ARefusedMemberCarriesItsStatusAndText) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir bobs;
    Session s({"--line", "checkout bob Main Main/a.txt shared " + bobs.path()});
    ASSERT_TRUE(s.ok);
    CMOXCheckoutOptions options = s.Options();
    options.recursive = false;
    options.exclusive = true;
    CMOXCheckoutRun run{CMOXTransferContext()};
    const CMOXResult result = run.Run(s.comms, {CZQString("/")}, options);
    EXPECT_EQ(int(kCmdStatusErrorCopyingFiles), int(result.status));
    EXPECT_FALSE(result.text.IsEmpty());
    EXPECT_EQ(s.dir.file("a.txt"), Text(result.path));
    EXPECT_EQ((std::vector<std::string>{"Main/b.txt:out"}), Session::CheckedOut(run));
}

// A listing the caller made holds repositories each with a working
// directory of its own, a repository below another one included: each is
// checked out into its own, whichever comes first.
TEST(CheckoutRunTest, ListedRepositoriesSideBySideEachKeepTheirOwnFolder) {
    tmoxtest::TempHome home;
    const struct {
        const char* what;
        bool subFirst;  // Main/sub (into apart) before Main; else after it
        uint8_t status;
        std::vector<std::string> checkedOut;
    } rows[] = {
        {"side by side", true, kCmdStatusOK, {"Main/sub/s.txt:out", "Main/a.txt:out"}},
        {"below, listed after it", false, kCmdStatusOK, {"Main/a.txt:out", "Main/sub/s.txt:out"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempDir apart;
        Session s;
        ASSERT_TRUE(s.ok);
        ASSERT_EQ(0, s.comms.ServerConnect(false));
        CMOXFileList* raw = nullptr;
        ASSERT_EQ(0, s.comms.GetFileList(CMOXFileListQuery(CZQString("Main"), CZQString("Main"), true), raw));
        ASSERT_TRUE(raw);
        // Main's entry and a.txt; Main/sub's entry, its folder apart, and s.txt.
        CMOXFileList main, sub;
        for (uint32_t i = 1; i <= raw->GetCount(); ++i) {
            const CMOXFileListObj* listed = raw->FetchMOXFileListObjAt(i);
            const std::string name = Text(listed->m_name);
            const bool inSub = Text(listed->m_repositoryPath) == "Main/sub";
            if (!listed->IsRepository() && name != "a.txt" && name != "s.txt") continue;
            CMOXFileListObj* copy = listed->Clone();
            if (inSub && copy->IsRepository()) copy->SetCheckoutWorkDir(CZQString(apart.path().c_str()));
            (inSub ? sub : main).AddMOXFileListObjToList(copy, false, false);
        }
        raw->EmptyListAndDeleteContents();
        delete raw;
        ASSERT_EQ(2u, main.GetCount());
        ASSERT_EQ(2u, sub.GetCount());
        CMOXFileList both;
        for (CMOXFileList* part :
             row.subFirst ? std::vector<CMOXFileList*>{&sub, &main} : std::vector<CMOXFileList*>{&main, &sub})
            for (uint32_t i = 1; i <= part->GetCount(); ++i)
                both.AddMOXFileListObjToList(part->FetchMOXFileListObjAt(i)->Clone(), false, false);
        main.EmptyListAndDeleteContents();
        sub.EmptyListAndDeleteContents();
        s.comms.ServerDisconnect(false);
        CMOXCheckoutOptions options = s.Options();
        options.listed = &both;
        options.listedMainlineId = "MID-1";
        CMOXCheckoutRun run{CMOXTransferContext()};
        const CMOXResult result = run.Run(s.comms, {}, options);
        both.EmptyListAndDeleteContents();
        EXPECT_EQ(int(row.status), int(result.status)) << Text(result.text);
        if (row.status != kCmdStatusOK) {
            EXPECT_NE(std::string::npos,
                      Text(result.text).find("Refused to write into a folder outside the working directory"))
                << Text(result.text);
        }
        EXPECT_EQ(row.checkedOut, Session::CheckedOut(run));
        EXPECT_TRUE(tmoxtest::Exists(apart.file("s.txt")));
        EXPECT_TRUE(tmoxtest::Exists(s.dir.file("a.txt")));
    }
}
