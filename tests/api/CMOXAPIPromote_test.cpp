// The promote and rebase calls of the C interface against the devserver:
// a branch's changes carried to its parent and back, the rows that need
// attention reported as -102 and -103 with every row of the result, what
// each form sends, and the checks before each; the result rows of the
// interface's promote and rebase commands, broken shares included.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InterfaceSession.h"
#include "api/CMOXAPIPromoteCommands.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXOptionEnums.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::LastError;

// Starting the session is left to each test through Start, not done in SetUp, because some tests
// need extra server data. The helpers switch the context's branch and put it back, so a test can
// look at another branch between two calls.
class InterfacePromote : public tmoxtest::InterfaceSession {
protected:
    // Main holds a.txt, b.txt and sub/c.txt; Dev (of Main) changed a.txt and
    // sub/c.txt and added new.txt; Feat (of Dev) changed b.txt.
    void Start(std::vector<std::string> extra = {}) {
        // The seed has Feat below Dev and Dev below Main, so a promote from Feat can be told apart
        // from one that goes straight to the mainline. The doubled backslashes keep each file's
        // text on one setup line; the tests read it back with real line breaks.
        std::vector<std::string> lines = {"mainline Main",
                                          "file Main/a.txt text 1 1000 one\\n",
                                          "file Main/b.txt text 1 1000 bee\\n",
                                          "file Main/sub/c.txt text 1 1000 sea\\n",
                                          "branch Dev Main",
                                          "childbranch Feat Dev",
                                          "branchfile Dev Main/a.txt one\\nDEV\\n",
                                          "branchfile Dev Main/new.txt brand new\\n",
                                          "branchfile Dev Main/sub/c.txt sea\\nDEV\\n",
                                          "branchfile Feat Main/b.txt feat\\n",
                                          "workdir ann Main Main " + m_work.path()};
        // The extra lines go last because they build on the base ones: a checkout by bob needs
        // Main/a.txt to exist already.
        lines.insert(lines.end(), extra.begin(), extra.end());
        // The record's arguments make the server log the requests it receives, which Last and
        // Count read later.
        StartSession(lines, m_record.ServerArgs());
    }
    // The bytes of the file as the branch sees it.
    std::string Content(const char* branch, const char* repository, const char* file) {
        // The name is copied, because the call to At below puts another branch into the context.
        const std::string keepBranch = m_branch;
        At("Main", branch);
        // A new directory for each call means the bytes read at the end come from this fetch and
        // not from an earlier one.
        tmoxtest::TempDir target;
        unsigned int version = 0;
        const int code = tmox_get_file(&m_context, repository, file, target.path().c_str(), TMOX_TIMESTAMP_CURRENT,
                                       &version, 0);
        // The branch is restored before the code is looked at, so a failed fetch leaves the
        // context as the caller had it.
        At("Main", keepBranch.c_str());
        // A failure is returned as text in parentheses, which matches none of the expected
        // contents and shows the reason in the test's output.
        if (code != 0) return "(failed: " + LastError(code) + ")";
        return tmoxtest::TempDir::read(target.file(file));
    }
    // A new version of Main's a.txt, checked out and in on the mainline:
    // 0 or the failing call's code.
    int NewMainlineVersion(const std::string& bytes) {
        const std::string keepBranch = m_branch;
        At("Main", "Main");
        // The file is checked out before it is written and checked in. If the checkout fails, the
        // write and the check-in are skipped and its code is returned.
        int code = tmox_checkout(&m_context, "Main", "a.txt", m_work.path().c_str(), "", nullptr, 0);
        if (code == 0) {
            m_work.write("a.txt", bytes);
            // Changelist 0 makes the new version visible at once. The rebase test relies on that,
            // as it rebases right after this helper returns.
            code = tmox_checkin(&m_context, "Main", m_work.file("a.txt").c_str(), "main", nullptr, 0);
        }
        At("Main", keepBranch.c_str());
        return code;
    }

    // This is ann's working directory for the mainline, named in the setup lines, so
    // NewMainlineVersion has to switch to Main before it uses it.
    tmoxtest::TempDir m_work;
    tmoxtest::RequestRecord m_record;
};

TEST_F(InterfacePromote, PromoteCarriesABranchsChangesToItsParent) {
    Start();
    At("Main", "Dev");
    // One file; a success leaves no detail.
    ASSERT_EQ(0, tmox_promote_file(&m_context, "Main", "a.txt", "", "fix", 0, 0)) << LastError(1);
    EXPECT_EQ("", LastError(0));
    // The content is read from the mainline although the context stands on Dev, since Content
    // switches branches for the fetch.
    EXPECT_EQ("one\nDEV\n", Content("Main", "Main", "a.txt"));
    // A repository, not recursive: its own files only.
    ASSERT_EQ(0, tmox_promote_repository(&m_context, "Main", "", "", 0, 0, 0)) << LastError(1);
    EXPECT_EQ("brand new\n", Content("Main", "Main", "new.txt"));
    // The file below in Main/sub keeps the mainline's text until the branch promote further down,
    // which shows that this call did not descend.
    EXPECT_EQ("sea\n", Content("Main", "Main/sub", "c.txt"));
    // The whole branch below its root repository.
    ASSERT_EQ(0, tmox_promote_branch(&m_context, "", "rest", 0, 0)) << LastError(1);
    EXPECT_EQ("", LastError(0));
    EXPECT_EQ("sea\nDEV\n", Content("Main", "Main/sub", "c.txt"));
    // Nothing left to promote is no problem either.
    EXPECT_EQ(0, tmox_promote_branch(&m_context, "", "", 0, 0)) << LastError(1);
    // Feat's change reaches Dev, not the mainline.
    At("Main", "Feat");
    // The two flags at the end forbid a merge by the server and ignore broken shares. Neither
    // matters to a change that promotes without conflict.
    ASSERT_EQ(0, tmox_promote_branch(&m_context, "", "up", 1, 1)) << LastError(1);
    EXPECT_EQ("feat\n", Content("Dev", "Main", "b.txt"));
    EXPECT_EQ("bee\n", Content("Main", "Main", "b.txt"));
}

TEST_F(InterfacePromote, RowsThatNeedAttentionListEveryRowOfTheResult) {
    // bob's exclusive checkout blocks the promote of a.txt, and the second version of b.txt gives
    // the mainline a change that collides with Feat's.
    Start({"checkout bob Main Main/a.txt exclusive /tmp/bob", "file Main/b.txt text 2 2000 bee\\nMAIN\\n"});
    At("Main", "Dev");
    // a.txt is checked out in the mainline: the other files go, and the
    // detail names all three.
    EXPECT_EQ(-102, tmox_promote_branch(&m_context, "", "", 0, 0));
    // Each row ends with a line break, so the closing bracket stands on a line of its own. Rows
    // that went through are listed along with the blocked one. The mainline's b.txt has no row, as
    // Dev did not change it.
    EXPECT_EQ("Promote error. : [Main/a.txt: Could not promote   File checked out\n"
              "Main/new.txt: Promoted   New file\n"
              "Main/sub/c.txt: Promoted   Modified file\n]",
              LastError(-102));
    // The -102 does not mean that nothing happened: new.txt has reached the mainline, while a.txt
    // keeps its old text. A caller must not take the code for a rollback.
    EXPECT_EQ("brand new\n", Content("Main", "Main", "new.txt"));
    EXPECT_EQ("one\n", Content("Main", "Main", "a.txt"));
    EXPECT_EQ(-102, tmox_promote_file(&m_context, "Main", "a.txt", "", "", 0, 0));
    EXPECT_EQ("Promote error. : [Main/a.txt: Could not promote   File checked out\n]", LastError(-102));

    // Feat changed b.txt while the mainline moved on: whether the server may
    // merge names the reason.
    At("Main", "Feat");
    // With the first flag 0 the server may try to merge. The common text is "bee"; Feat replaced
    // it with "feat" and the mainline added "MAIN" after it, so the changes overlap and the row
    // reports a conflict.
    EXPECT_EQ(-103, tmox_rebase_branch(&m_context, "", "", 0, 0));
    EXPECT_EQ("Rebase error. : [Main/b.txt: User action required   Auto-merge conflict\n]", LastError(-103));
    // The 1 forbids the merge, so the same file is reported as needing one instead of as a
    // conflict.
    EXPECT_EQ(-103, tmox_rebase_file(&m_context, "Main", "b.txt", "", 1, 0, ""));
    EXPECT_EQ("Rebase error. : [Main/b.txt: User action required   Modified requiring merge\n]", LastError(-103));
    // Both refused rebases must leave the branch's own text untouched.
    EXPECT_EQ("feat\n", Content("Feat", "Main", "b.txt"));
}

TEST_F(InterfacePromote, RebaseBringsTheParentsNewVersionsIntoTheBranch) {
    Start();
    At("Main", "Dev");
    // Promoting first makes Dev and Main agree on a.txt, so the mainline version made next can
    // come down without a merge.
    ASSERT_EQ(0, tmox_promote_file(&m_context, "Main", "a.txt", "", "", 0, 0)) << LastError(1);
    ASSERT_EQ(0, NewMainlineVersion("one\nDEV\nMAIN\n")) << LastError(1);
    // Dev does not see the new mainline version by itself. Without this check the rebase below
    // could pass without having done anything.
    EXPECT_EQ("one\nDEV\n", Content("Dev", "Main", "a.txt"));
    // A rebased row is no problem.
    ASSERT_EQ(0, tmox_rebase_file(&m_context, "Main", "a.txt", "down", 0, 0, "")) << LastError(1);
    EXPECT_EQ("", LastError(0));
    EXPECT_EQ("one\nDEV\nMAIN\n", Content("Dev", "Main", "a.txt"));
    ASSERT_EQ(0, NewMainlineVersion("again\n")) << LastError(1);
    ASSERT_EQ(0, tmox_rebase_branch(&m_context, "down", "", 0, 0)) << LastError(1);
    EXPECT_EQ("again\n", Content("Dev", "Main", "a.txt"));
    // With nothing left to bring down, a rebase is a success, as a promote is.
    EXPECT_EQ(0, tmox_rebase_branch(&m_context, "", "", 0, 0)) << LastError(1);
}

// What each form asks the server: the branch, the root repository or the
// item, the source of the versions and the options.
TEST_F(InterfacePromote, EachFormSendsItsSettings) {
    Start();
    At("Main", "Dev");
    CVRDateTime unset, at;
    unset.UnsetDateTime();
    // The same number of seconds is passed to the "as of" calls in the table, so both sides must
    // encode one and the same moment.
    at.SetDateTimeFromSeconds(1700000000L);
    // Builds the request expected for a promote and returns its bytes as hex. The branch,
    // repository and file forms share this one request type and differ in the item path and the
    // recursive flag: the whole branch is "Main" with recursion, one file is "Main/sub/c.txt"
    // without.
    auto promote = [](const char* item, bool recursive, const char* comment, const char* label, bool skip,
                      bool ignore) {
        CMOXRequestPromoteFile r;
        r.m_items.AddStringToList(CZQString(item));
        r.m_branch = "Dev";
        r.m_comment = comment;
        r.m_labelToApply = label;
        r.m_recursive = recursive;
        // The interface's flag says to skip the merge, while the request says to allow it, so the
        // value is inverted: 1 in the call must arrive as false.
        r.m_serverAutoMerge = !skip;
        r.m_ignoreBrokenShare = ignore;
        r.m_timestamp = CVRDateTime();
        // A promote carries no point in time. The field is marked as unset explicitly, so that it
        // encodes like the real request.
        r.m_timestamp.UnsetDateTime();
        return tmoxtest::RequestHex(r);
    };
    // The rows for branch rebases all pass "c", "L", 1, 1, so those values are fixed here. The
    // parameters cover what differs between the forms: a time, a label to search by, or a snapshot
    // branch, with at most one of them set.
    auto rebase = [&](const CVRDateTime& when, const char* labelSearch, const char* snapshot) {
        CMOXRequestRebaseBranch r;
        r.m_childBranch = "Dev";
        r.m_timestamp = when;
        r.m_labelSearch = labelSearch;
        // No rebase call for a branch is given a repository. Main is the root repository, which
        // the interface has to find before it sends the request.
        r.m_repository = "Main";
        r.m_comment = "c";
        r.m_snapshotBranch = snapshot;
        r.m_serverAutoMerge = false;
        r.m_ignoreBrokenShare = true;
        r.m_labelToApply = "L";
        return tmoxtest::RequestHex(r);
    };
    // The counterpart for one file, with both flags 0. Repository and file name travel as one
    // path, so "Main/sub" and "c.txt" become "Main/sub/c.txt".
    auto rebaseFile = [&](const CVRDateTime& when, const char* labelSearch, const char* snapshot) {
        CMOXRequestRebaseFile r;
        r.m_items.AddStringToList(CZQString("Main/sub/c.txt"));
        r.m_branch = "Dev";
        r.m_comment = "c";
        r.m_timestamp = when;
        r.m_labelSearch = labelSearch;
        r.m_snapshotBranch = snapshot;
        r.m_ignoreBrokenShare = false;
        r.m_labelToApply = "L";
        return tmoxtest::RequestHex(r);
    };
    // The label and the comment are easy to mix up in these rows: the promote calls take the label
    // first and then the comment, the rebase calls the comment first. "L" and "c" differ, so a
    // swap changes the expected bytes.
    struct Row {
        const char* what;
        // std::function is needed because the lambdas capture the fixture to reach m_context,
        // which a plain function pointer cannot hold.
        std::function<int()> call;
        uint16_t type;
        std::string hex;
    } rows[] = {
        {"promote branch", [&] { return tmox_promote_branch(&m_context, "L", "c", 1, 1); },
         CMOXRequestPromoteFile::kType, promote("Main", true, "c", "L", true, true)},
        {"promote repository", [&] { return tmox_promote_repository(&m_context, "Main/sub", "", "r", 0, 0, 0); },
         CMOXRequestPromoteFile::kType, promote("Main/sub", false, "r", "", false, false)},
        {"promote file", [&] { return tmox_promote_file(&m_context, "Main/sub", "c.txt", "L", "f", 0, 1); },
         CMOXRequestPromoteFile::kType, promote("Main/sub/c.txt", false, "f", "L", false, true)},
        {"rebase branch", [&] { return tmox_rebase_branch(&m_context, "c", "L", 1, 1); },
         CMOXRequestRebaseBranch::kType, rebase(unset, "", "")},
        {"rebase branch as of", [&] { return tmox_rebase_branch_from_timestamp(&m_context, 1700000000, "c", "L", 1, 1); },
         CMOXRequestRebaseBranch::kType, rebase(at, "", "")},
        {"rebase branch by label", [&] { return tmox_rebase_branch_from_label(&m_context, "R", "c", "L", 1, 1); },
         CMOXRequestRebaseBranch::kType, rebase(unset, "R", "")},
        {"rebase branch from snapshot",
         [&] { return tmox_rebase_branch_from_snapshot(&m_context, "Snap", "c", "L", 1, 1); },
         CMOXRequestRebaseBranch::kType, rebase(unset, "", "Snap")},
        {"rebase file", [&] { return tmox_rebase_file(&m_context, "Main/sub", "c.txt", "c", 0, 0, "L"); },
         CMOXRequestRebaseFile::kType, rebaseFile(unset, "", "")},
        {"rebase file as of",
         [&] { return tmox_rebase_file_from_timestamp(&m_context, "Main/sub", "c.txt", 1700000000, "c", 0, 0, "L"); },
         CMOXRequestRebaseFile::kType, rebaseFile(at, "", "")},
        {"rebase file by label",
         [&] { return tmox_rebase_file_from_label(&m_context, "Main/sub", "c.txt", "R", "c", 0, 0, "L"); },
         CMOXRequestRebaseFile::kType, rebaseFile(unset, "R", "")},
        {"rebase file from snapshot",
         [&] { return tmox_rebase_file_from_snapshot(&m_context, "Main/sub", "c.txt", "Snap", "c", 0, 0, "L"); },
         CMOXRequestRebaseFile::kType, rebaseFile(unset, "", "Snap")},
    };
    for (const Row& row : rows) {
        const int code = row.call();
        // The rows run one after another on the same server, so an earlier one can change what a
        // later one finds. Rows needing attention are therefore accepted, and any other code means
        // that the call itself failed.
        EXPECT_TRUE(code == 0 || code == -102 || code == -103) << row.what << ": " << LastError(code);
        // Last gives the newest request of the type. It is read right after each call, before the
        // next row sends another of the same type.
        EXPECT_EQ(row.hex, m_record.Last(row.type)) << row.what;
    }
}

TEST_F(InterfacePromote, ChecksBeforeTheServerIsAsked) {
    Start();
    // An enum and a switch are used here in place of lambdas, because most rows repeat a few calls
    // with different arguments.
    enum Call { kPromoteBranch, kPromoteRepo, kPromoteFile, kRebaseBranch, kRebaseLabel, kRebaseSnapshot,
                kRebaseFile, kRebaseFileLabel, kRebaseFileSnapshot };
    struct Case {
        Call call;
        // Null and the empty string both occur, as either must count as no branch.
        const char* branch;     // the context's branch (null: none)
        // source is the label or the snapshot branch, depending on the call. Fields that a call
        // does not use stay null.
        const char *repo, *file, *source;
        int code;
        const char* detail;
    } cases[] = {
        {kPromoteRepo, "Dev", "", nullptr, nullptr, -100, "Repository name not defined."},
        {kPromoteRepo, "", nullptr, nullptr, nullptr, -100, "Branch in context not defined."},
        {kPromoteFile, "Dev", "Main", "", nullptr, -100, "File name not defined."},
        {kPromoteFile, nullptr, "Main", "a.txt", nullptr, -100, "Branch in context not defined."},
        // The root lookup finds the mainline's; the branch is still missing.
        {kPromoteBranch, "", nullptr, nullptr, nullptr, -100, "Branch in context not defined."},
        {kRebaseBranch, nullptr, nullptr, nullptr, nullptr, -100, "Branch in context not defined."},
        // A branch the server does not know: the lookup's own failure.
        {kRebaseBranch, "Ghost", nullptr, nullptr, nullptr, -100, "Repository name not defined."},
        {kRebaseLabel, "Dev", nullptr, nullptr, "", -100, "Label parameter not defined."},
        {kRebaseLabel, "Dev", nullptr, nullptr, nullptr, -100, "Label parameter not defined."},
        {kRebaseSnapshot, "Dev", nullptr, nullptr, nullptr, -100, "Snapshot branch parameter not defined."},
        {kRebaseFile, "Dev", "Main", nullptr, nullptr, -100, "File name not defined."},
        {kRebaseFileLabel, "Dev", "Main", "a.txt", "", -100, "Label parameter not defined."},
        // The source comes first, before the other checks.
        {kRebaseFileSnapshot, "", "", "", nullptr, -100, "Snapshot branch parameter not defined."},
        {kRebaseFileSnapshot, "", "", "", "S", -100, "Branch in context not defined."},
    };
    // The requests of the three types are counted before the rows and again after them. Equal sums
    // show that no row got as far as sending a promote or rebase.
    const size_t before = m_record.Count(CMOXRequestPromoteFile::kType) +
                          m_record.Count(CMOXRequestRebaseBranch::kType) +
                          m_record.Count(CMOXRequestRebaseFile::kType);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.call)) + " " + c.detail);
        // Set for each row, as the previous one may have left the context without a branch or with
        // an unknown one.
        At("Main", c.branch);
        int code = 0;
        switch (c.call) {
            case kPromoteBranch: code = tmox_promote_branch(&m_context, "", "", 0, 0); break;
            case kPromoteRepo: code = tmox_promote_repository(&m_context, c.repo, "", "", 1, 0, 0); break;
            case kPromoteFile: code = tmox_promote_file(&m_context, c.repo, c.file, "", "", 0, 0); break;
            case kRebaseBranch: code = tmox_rebase_branch(&m_context, "", "", 0, 0); break;
            case kRebaseLabel: code = tmox_rebase_branch_from_label(&m_context, c.source, "", "", 0, 0); break;
            case kRebaseSnapshot:
                code = tmox_rebase_branch_from_snapshot(&m_context, c.source, "", "", 0, 0);
                break;
            case kRebaseFile: code = tmox_rebase_file(&m_context, c.repo, c.file, "", 0, 0, ""); break;
            case kRebaseFileLabel:
                code = tmox_rebase_file_from_label(&m_context, c.repo, c.file, c.source, "", 0, 0, "");
                break;
            case kRebaseFileSnapshot:
                code = tmox_rebase_file_from_snapshot(&m_context, c.repo, c.file, c.source, "", 0, 0, "");
                break;
        }
        EXPECT_EQ(c.code, code);
        // The code alone would not tell the rows apart, since they all expect -100. The detail
        // shows which check stopped the call.
        EXPECT_EQ(std::string("Invalid parameter. : [") + c.detail + "]", LastError(code));
    }
    EXPECT_EQ(before, m_record.Count(CMOXRequestPromoteFile::kType) + m_record.Count(CMOXRequestRebaseBranch::kType) +
                          m_record.Count(CMOXRequestRebaseFile::kType));

    // A branch the server does not know: the promote gives the root
    // lookup's own code and detail, and sends nothing.
    At("Main", "Ghost");
    char* root = nullptr;
    // The lookup is called directly with the same context to learn its code and text. The promote
    // is then compared with that result and not with a fixed one.
    const int lookup = tmox_list_root_repo(&m_context, &root);
    tmox_free_string(root);
    // Kept as a copy before the promote runs, because that call sets the last error anew.
    const std::string lookupDetail = LastError(lookup);
    EXPECT_NE(0, lookup);
    // This differs from the rebase of the same unknown branch in the rows above, which reports
    // -100 with a missing repository name.
    EXPECT_EQ(lookup, tmox_promote_branch(&m_context, "", "", 0, 0));
    EXPECT_EQ(lookupDetail, LastError(lookup));
    EXPECT_EQ(before, m_record.Count(CMOXRequestPromoteFile::kType) + m_record.Count(CMOXRequestRebaseBranch::kType) +
                          m_record.Count(CMOXRequestRebaseFile::kType));

    // No context, or another session's cookie.
    EXPECT_EQ(-101, tmox_promote_branch(nullptr, "", "", 0, 0));
    // The empty snapshot name would give -100 on a valid context. The -101 shows that the context
    // is checked before it.
    EXPECT_EQ(-101, tmox_rebase_file_from_snapshot(nullptr, "Main", "a.txt", "", "", 0, 0, ""));
    At("Main", "Dev");
    const int cookie = m_context.cookie;
    m_context.cookie = cookie + 1;
    // The label is empty as well, yet the code is -104, so the cookie is checked before the
    // parameters.
    EXPECT_EQ(-104, tmox_rebase_branch_from_label(&m_context, "", "", "", 0, 0));
    EXPECT_EQ(-104, tmox_promote_file(&m_context, "Main", "a.txt", "", "", 0, 0));
    // A refused call must leave the caller's cookie as it was.
    EXPECT_EQ(cookie + 1, m_context.cookie);
    // The right cookie has to be back before the next calls, which are meant to reach the server.
    m_context.cookie = cookie;
    // A server failure: its status and message.
    const int code = tmox_promote_file(&m_context, "Nowhere", "a.txt", "", "", 0, 0);
    EXPECT_GT(code, 0);
    EXPECT_NE(std::string::npos, LastError(code).find("Repository not found: Nowhere")) << LastError(code);
    At("Main", "Main");
    // Repository, file and branch are all given, so the interface's own checks pass and the
    // refusal comes from the server as a positive status.
    const int mainline = tmox_rebase_file(&m_context, "Main", "a.txt", "", 0, 0, "");
    EXPECT_GT(mainline, 0);
    EXPECT_NE(std::string::npos, LastError(mainline).find("A mainline has no parent branch to rebase from."))
        << LastError(mainline);
}

// The result rows of the three commands: every row listed, the problem flag
// cleared by a row that needs attention, a broken share forgiven only when
// broken shares are ignored.
TEST(InterfacePromoteRows, ProblemFlagAndLines) {
    tmoxtest::TempHome home;
    // problem is the expected outcome and line the expected text. A null line checks the flag but
    // not the wording. The rows with a broken share come in pairs with the ignore setting off and
    // on; the text stays the same and only the flag changes. The checked-out row with the setting
    // on shows that other problems are not forgiven.
    struct Case {
        bool rebase, ignoreBrokenShare;
        enumBranchActions action;
        enumBranchReasons reason;
        bool problem;
        const char* line;  // the row's line after "Main/a.txt: "
    } cases[] = {
        {false, false, kBranchActionPromote, kBranchReasonModified, false, "Promoted   Modified file"},
        {false, false, kBranchActionNone, kBranchReasonIdentical, false, "None   Files are identical."},
        {false, false, kBranchActionUserRequired, kBranchReasonMergeRequired, true,
         "User action required   Modified requiring merge"},
        {false, false, kBranchActionCannotPromote, kBranchReasonCheckedOut, true, "Could not promote   File checked out"},
        {false, false, kBranchActionUserRequiredShare, kBranchReasonShareBroken, true,
         "User action required   Child share broken"},
        {false, true, kBranchActionUserRequiredShare, kBranchReasonShareBroken, false,
         "User action required   Child share broken"},
        {false, true, kBranchActionCannotPromote, kBranchReasonCheckedOut, true, "Could not promote   File checked out"},
        {true, false, kBranchActionRebase, kBranchReasonModified, false, "Rebased   Modified file"},
        {true, false, kBranchActionPromote, kBranchReasonModified, false, "Promoted   Modified file"},
        {true, false, kBranchActionCannotRebase, kBranchReasonNameConflict, true, nullptr},
        {true, false, kBranchActionUserRequired, kBranchReasonShareBroken, true, "User action required   Broke child share"},
        {true, true, kBranchActionUserRequired, kBranchReasonShareBroken, false, "User action required   Broke child share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + "/" + std::to_string(c.reason) + (c.rebase ? " rebase" : " promote") +
                     (c.ignoreBrokenShare ? " ignoring" : ""));
        // The row of the case after a repository row that is sound.
        CMOXFileList files;
        auto* repo = new CMOXFileListObj();
        repo->m_repositoryPath = "Main/lib";
        // The flag marks the row as a repository, which is why reason "new" reads "New repository"
        // here and "New file" for a file.
        repo->m_flags |= CMOXFileListObj::kFlagRepository;
        auto* file = new CMOXFileListObj();
        file->m_repositoryPath = "Main";
        file->m_name = "a.txt";
        // The add must succeed, or the rows would no longer line up with the two arrays filled
        // below.
        ASSERT_TRUE(files.AddMOXFileListObjToList(repo, false, false));
        ASSERT_TRUE(files.AddMOXFileListObjToList(file, false, false));
        // Actions and reasons are matched to the file list by position: entry 0 belongs to
        // Main/lib and entry 1 to Main/a.txt. They have to be filled in the order in which the
        // rows were added.
        CAdvDynamicArray actions(4), reasons(4);
        actions.AddUInt32(c.rebase ? kBranchActionRebase : kBranchActionPromote);
        reasons.AddUInt32(kBranchReasonNew);
        actions.AddUInt32(static_cast<uint32_t>(c.action));
        reasons.AddUInt32(static_cast<uint32_t>(c.reason));
        std::string out;
        uint8_t flag = 1;
        if (c.rebase) {
            CMOXAPIRebasefile command;
            // The command is never run, so a null context is enough. SetArgs is needed for the
            // ignore setting, which the formatting reads when it judges a broken share.
            command.SetArgs(nullptr, CZQString("a.txt"), CZQString("Dev"), CZQString("Main"), CZQString(), CZQString(),
                            CVRDateTime(), CZQString(), false, false, c.ignoreBrokenShare, CZQString());
            // The formatter is called directly with a made-up result. This reaches combinations of
            // action and reason without bringing a server into each state.
            command.FormatPromoteRebaseResult(&files, nullptr, &actions, &reasons, false, false, nullptr);
            out = command.GetHelpOutMessage().GetSafeStringPtr();
            flag = command.ProblemFlag();
        } else {
            CMOXAPIPromotefile command;
            command.SetArgs(nullptr, CZQString("a.txt"), CZQString("Dev"), CZQString("Main"), CZQString(), CZQString(),
                            false, false, c.ignoreBrokenShare);
            command.FormatPromoteRebaseResult(&files, nullptr, &actions, &reasons, true, false, nullptr);
            out = command.GetHelpOutMessage().GetSafeStringPtr();
            flag = command.ProblemFlag();
        }
        // The flag is inverted: 1 means no problem and 0 means that a row needs attention. The
        // sound repository row before it must not set a cleared flag or hide the second row's
        // problem.
        EXPECT_EQ(c.problem ? 0 : 1, flag);
        const std::string first = std::string("Main/lib: ") + (c.rebase ? "Rebased" : "Promoted") + "   New repository\n";
        // This has to be an ASSERT. If the output were shorter than the first line, the substr
        // below would start past its end and throw.
        ASSERT_EQ(first, out.substr(0, first.size()));
        if (c.line) {
            // Whatever follows the first line must be exactly this one line, so an extra row or a
            // missing line break fails too.
            EXPECT_EQ("Main/a.txt: " + std::string(c.line) + "\n", out.substr(first.size()));
        }
    }
}

}  // namespace
