// The code review operations of the communications object against the
// development server, which keeps the reviews: create, list with a filter,
// start, add files (one and in a bundle), mark files, comment, move and
// delete comments, history, settings, content differences, delete.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/MOXCodeReviewBundles.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXCodeReviewEvent.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CMOXContentDifference.h"
#include "records/CMOXGenerateEdScript.h"
#include "records/CMOXRule.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Fixture shared by the tests below: each test starts its own development server and logs the
// communications object in as ann, who is user 2 in the reviews. Create and Files wrap the two
// calls that the tests repeat and hand back plain values or owned pointers.
class CommsCodeReviewTest : public ::testing::Test {
protected:
    void SetUp() override { StartServer({}); }

    // Replaces the running server with one that has the standard repository plus the extra
    // arguments. SetUp calls it with none, and a test may call it again to get a server with a
    // fault switched on. A failed ASSERT here leaves this helper, not its caller; when it fails
    // inside SetUp, googletest skips the test body.
    void StartServer(const std::vector<std::string>& more) {
        m_server.Stop();
        std::vector<std::string> args{"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                      "file Main/a.txt text 1 1000 one\\ntwo\\nthree\\n", "--line",
                                      "file Main/a.txt text 2 2000 one\\nTWO\\nthree\\nfour\\n", "--line",
                                      "file Main/b.txt text 1 1000 b\\n", "--line",
                                      "file Main/sub/c.txt text 1 1000 c\\n"};
        args.insert(args.end(), more.begin(), more.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        m_comms.SetCacheManager(&m_cache);
        // The port is read from the server object, so this has to come after Start.
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    // Creates a review in Main with user 2 as its author and returns the ID the server gave it.
    // The checks are EXPECT because an ASSERT can't be used in a function that returns a value.
    uint32_t Create(const char* name) {
        CMOXCodeReview review;
        review.m_name = name;
        review.m_authors.AddUInt32(2);
        // A value that stands for no ID, so a caller can tell that the call did not fill it in.
        uint32_t id = 0xFFFFFFFFu;
        EXPECT_EQ(0, m_comms.CreateCodeReview("Main", review, id)) << Text(m_comms.GetLastErrorMessage());
        return id;
    }

    // Reads a review and its file list afresh from the server. Both come back through raw out
    // pointers that the caller has to free, so they are wrapped at once. If the caller passes no
    // review pointer, the review is freed on return and the file list alone survives.
    std::unique_ptr<CMOXCodeReviewFileList> Files(uint32_t id, std::unique_ptr<CMOXCodeReview>* review = nullptr) {
        CMOXCodeReview* r = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        EXPECT_EQ(0, m_comms.GetCodeReview("Main", id, r, files)) << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXCodeReview> owned(r);
        if (review) *review = std::move(owned);
        return std::unique_ptr<CMOXCodeReviewFileList>(files);
    }

    // The declaration order matters: members are destroyed in reverse, so the communications
    // object goes first, while the cache manager it was given and the server it talks to still
    // exist.
    tmoxtest::DevServer m_server;
    tmoxtest::NoCommsCache m_cache;
    CMOXComms m_comms;
};

}  // namespace

// One review is taken through its whole life, and each step builds on the one before. The event
// kinds compared near the end record exactly these steps in this order, so adding, removing or
// moving a call means changing that string too.
TEST_F(CommsCodeReviewTest, ReviewLifecycleIsKeptByTheServer) {
    const uint32_t id = Create("first");
    ASSERT_NE(id, 0xFFFFFFFFu);
    const uint32_t other = Create("second");
    EXPECT_NE(other, id);

    // Start: reviewers Carl (3) and the user himself.
    CAdvDynamicArray reviewers;
    reviewers.AddUInt32(3);
    reviewers.AddUInt32(2);
    ASSERT_EQ(0, m_comms.StartCodeReview("Main", id, CVRDateTime(), reviewers, "please look"));

    CAdvDynamicArray versions;
    versions.AddUInt32(1);
    ASSERT_EQ(0, m_comms.AddFileToCodeReview("Main", id, 1, 7, "Main", "a.txt", versions));
    // The same version again is refused with 57; a new one is added.
    EXPECT_EQ(57, m_comms.AddFileToCodeReview("Main", id, 1, 7, "Main", "a.txt", versions));
    // Two additions in one bundle: version 2 for a.txt, which is already in the review, and b.txt,
    // which is new to it and names no version. The requests are allocated with new and handed to
    // the bundle; the test does not delete them.
    CMOXRequestBundledRequests bundle;
    auto* more = new CMOXRequestAddCodeReviewFileVersions();
    more->m_mainline = "Main";
    more->m_reviewID = id;
    more->m_repository = "Main";
    more->m_fileName = "a.txt";
    more->m_versions.AddUInt32(2);
    bundle.AddRequest(more);
    auto* second = new CMOXRequestAddCodeReviewFileVersions();
    second->m_mainline = "Main";
    second->m_reviewID = id;
    second->m_repository = "Main";
    second->m_fileName = "b.txt";
    bundle.AddRequest(second);
    CMOXRequestBundledRequestsResp* bundleReply = nullptr;
    ASSERT_EQ(0, m_comms.AddMultipleFilesToCodeReview(&bundle, bundleReply));
    // Owned before the check for null, so that a failing ASSERT, which returns at once, leaks
    // nothing.
    std::unique_ptr<CMOXRequestBundledRequestsResp> ownedBundle(bundleReply);
    ASSERT_NE(bundleReply, nullptr);

    std::unique_ptr<CMOXCodeReview> review;
    std::unique_ptr<CMOXCodeReviewFileList> files = Files(id, &review);
    ASSERT_TRUE(review && files);
    EXPECT_EQ(review->m_status, CMOXCodeReview::kAwaitingReview);
    EXPECT_TRUE(review->m_hasFiles);
    // Three additions succeeded but there are two files: version 2 of a.txt joined the existing
    // entry, which is why its versions read "1,2" below.
    ASSERT_EQ(files->GetCount(), 2u);
    // These lists count from 1, so this is the first file.
    CMOXCodeReviewFile* a = files->FetchCodeReviewFileAtNonConst(1);
    CZQString versionsText;
    a->GetFileVersionsText(versionsText);
    EXPECT_EQ(Text(a->m_fileName), "a.txt");
    EXPECT_EQ(Text(versionsText), "1,2");
    EXPECT_TRUE(a->m_reviewers.IsUserCurrentlyAssignedReviewer(3));
    // The ID is copied out because the file object belongs to the list in files, which is replaced
    // by later reads. The remaining steps address the file by this ID.
    const uint32_t fileID = a->GetDBRecordID();

    // Comments: add, move, read back by file, delete.
    CMOXCodeReviewComment comment;
    comment.m_text = "Why upper case?";
    comment.m_version = 2;
    comment.m_startLine = 2;
    ASSERT_EQ(0, m_comms.AddEditCodeReviewComment("Main", fileID, comment));
    CMOXCodeReviewCommentList* comments = nullptr;
    ASSERT_EQ(0, m_comms.GetCodeReviewCommentsForFile("Main", "Main", "a.txt", 1, comments));
    std::unique_ptr<CMOXCodeReviewCommentList> ownedComments(comments);
    ASSERT_TRUE(comments && comments->GetCount() == 1);
    CMOXCodeReviewComment moved;
    // The copy is independent of the fetched list and carries the comment's record ID, which the
    // deletion at the end of the test uses.
    moved.CopyFrom(*comments->FetchCodeReviewCommentAtNonConst(1));
    // The comment was sent without an author; the server answers with the logged-in user.
    EXPECT_EQ(moved.m_author, 2u);
    moved.m_startLine = 3;
    ASSERT_EQ(0, m_comms.MoveCodeReviewComment("Main", fileID, moved));
    // The same comment is sent once more through the add-or-edit call. As it now has a record ID,
    // it changes the existing comment, and the history shows a different kind for it (6) than for
    // the first sending (5).
    moved.m_addressed = true;
    moved.m_addressedBy = 2;
    ASSERT_EQ(0, m_comms.AddEditCodeReviewComment("Main", fileID, moved));
    files = Files(id);
    // This pointer lies inside the list held by files, so it is valid until files is assigned
    // again.
    const CMOXCodeReviewComment* kept = files->FetchCodeReviewFileAtNonConst(1)->m_comments.FetchCodeReviewCommentAtNonConst(1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->m_startLine, 3u);
    EXPECT_TRUE(files->FetchCodeReviewFileAtNonConst(1)->AreAllCommentsAddressed());

    // Marking the file reviewed, then clearing the mark.
    CAdvDynamicArray fileIDs;
    fileIDs.AddUInt32(fileID);
    // The last argument is the user the mark is for: ann marks the file on behalf of reviewer 3.
    // The mark covers the newest version in the review, 2, and ends the reviewer's current
    // assignment; clearing it brings the assignment back.
    ASSERT_EQ(0, m_comms.MarkCodeReviewFilesComplete("Main", id, fileIDs, 3));
    files = Files(id);
    EXPECT_EQ(files->FetchCodeReviewFileAtNonConst(1)->GetLastCompletedVersionForUser(3), 2u);
    EXPECT_FALSE(files->FetchCodeReviewFileAtNonConst(1)->m_reviewers.IsUserCurrentlyAssignedReviewer(3));
    ASSERT_EQ(0, m_comms.UnmarkCodeReviewFilesAsComplete("Main", id, fileIDs, 3));
    files = Files(id);
    EXPECT_TRUE(files->FetchCodeReviewFileAtNonConst(1)->m_reviewers.IsUserCurrentlyAssignedReviewer(3));

    // Content differences of the review file between its versions.
    CMOXContentDifferenceList* differences = nullptr;
    ASSERT_EQ(0, m_comms.GetContentDifferencesForReviewFile("Main", fileID, differences, "1", "2",
                                                             structEdScriptGenOptions()));
    std::unique_ptr<CMOXContentDifferenceList> ownedDifferences(differences);
    ASSERT_NE(differences, nullptr);
    const CMOXContentDifference* scope = differences->GetScopeDifference();
    ASSERT_NE(scope, nullptr);
    ASSERT_EQ(scope->m_blocks.GetCount(), 2u);
    EXPECT_EQ(scope->m_blocks.FetchDifferenceBlockAt(1)->GetBlockType(), CMOXDifferenceBlock::kModified);
    EXPECT_EQ(scope->m_blocks.FetchDifferenceBlockAt(2)->GetBlockType(), CMOXDifferenceBlock::kAdded);

    // Approve; the list without -v's filter hides it, the approved filter shows it.
    review->m_status = CMOXCodeReview::kApproved;
    ASSERT_EQ(0, m_comms.EditCodeReview("Main", *review));
    CMOXRuleList approved;
    // The rule is handed to the list and not deleted here. The review named "second" was not
    // approved, so one match is expected.
    auto* status = new CMOXRecordIDListRule(4);
    status->m_ids.AddUInt32(CMOXCodeReview::kApproved);
    approved.AddRule(status);
    CMOXCodeReviewList* listed = nullptr;
    ASSERT_EQ(0, m_comms.GetCodeReviewList("Main", &approved, listed));
    std::unique_ptr<CMOXCodeReviewList> ownedList(listed);
    ASSERT_TRUE(listed && listed->GetCount() == 1);
    EXPECT_EQ(listed->FetchCodeReviewAtNonConst(1)->GetDBRecordID(), id);

    // The history holds every step, file events as file events.
    CMOXCodeReviewEventList* events = nullptr;
    ASSERT_EQ(0, m_comms.GetCodeReviewHistory("Main", id, events));
    std::unique_ptr<CMOXCodeReviewEventList> ownedEvents(events);
    ASSERT_NE(events, nullptr);
    std::string kinds;
    // Traced through the test: create 0, start 8, add a.txt 2, add its version 2 as 3, add b.txt
    // 2, comment 5, move 15, edit the comment 6, mark 9, unmark 14, approve 11. The addition
    // refused with 57 left no event, and neither did the other review.
    for (uint32_t i = 1; i <= events->GetCount(); ++i) kinds += std::to_string(events->FetchCodeReviewEventAt(i)->m_kind) + " ";
    EXPECT_EQ(kinds, "0 8 2 3 2 5 15 6 9 14 11 ");
    // Event 3 is the first addition of a.txt, so it has to carry that file's ID.
    EXPECT_EQ(events->FetchCodeReviewEventAt(3)->GetCodeReviewFileID(), fileID);

    ASSERT_EQ(0, m_comms.DeleteCodeReviewComment("Main", fileID, moved.GetDBRecordID()));
    ASSERT_EQ(0, m_comms.DeleteCodeReviewFile("Main", id, fileID));
    ASSERT_EQ(0, m_comms.DeleteCodeReview("Main", other));
    // Both pointers start as null, and the failed read of a deleted review must leave the review
    // pointer that way.
    CMOXCodeReview* gone = nullptr;
    CMOXCodeReviewFileList* noFiles = nullptr;
    EXPECT_EQ(6, m_comms.GetCodeReview("Main", other, gone, noFiles));
    EXPECT_EQ(gone, nullptr);
}

// Covers what the calls do with their out parameters: a list passed in keeps what it held, and a
// failed call leaves the caller's pointer as it was.
TEST_F(CommsCodeReviewTest, SettingsAppendTextsAndErrorsKeepOutPointers) {
    CZQStringList repositories;
    repositories.AddStringToList(CZQString("Main"));
    CZQStringList texts;
    texts.AddStringToList(CZQString("kept"));
    CMOXCodeReviewRepoSettingsList* settings = nullptr;
    ASSERT_EQ(0, m_comms.GetRepositoryCodeReviewSettings("Main", repositories, texts, settings));
    std::unique_ptr<CMOXCodeReviewRepoSettingsList> owned(settings);
    ASSERT_TRUE(settings && settings->GetCount() == 1);
    // No settings were made on this fresh server, so the answer equals a default-constructed
    // record.
    EXPECT_TRUE(*settings->FetchCodeReviewRepoSettingsAt(1) == CMOXCodeReviewRepoSettings());
    // The entry put in before the call is still there, and nothing was added for this repository.
    EXPECT_EQ(texts.GetCount(), 1u);

    const uint32_t id = Create("r");
    EXPECT_EQ(0, m_comms.SetCodeReviewForChangelist("Main", id, 4));
    EXPECT_EQ(6, m_comms.SetCodeReviewForChangelist("Main", id + 100, 4));
    CMOXCodeReviewComment comment;
    comment.m_text = "x";
    EXPECT_EQ(6, m_comms.AddEditCodeReviewComment("Main", 999, comment));
    // The pointer is preset to a real object rather than null, so the test would notice a failed
    // call that cleared it.
    CMOXCodeReviewEventList sentinel;
    CMOXCodeReviewEventList* events = &sentinel;
    EXPECT_EQ(6, m_comms.GetCodeReviewHistory("Main", id + 100, events));
    EXPECT_EQ(events, &sentinel);
    CAdvDynamicArray none;
    // A review can't be started without reviewers. Which error comes back is left open; it just
    // must not be 0.
    EXPECT_NE(0, m_comms.StartCodeReview("Main", id, CVRDateTime(), none, ""));
}

// Settings set through the property request are kept per repository; a
// repository that follows its parent answers the parent's modes.
TEST_F(CommsCodeReviewTest, RepositorySettingsAreKeptAndFollowTheParent) {
    // Marks a mode the request does not give. It has the same value as a mode of 0, which matters
    // for the rows that expect status 16.
    enum { kKeep = 0 };
    struct Row {
        const char* location;
        const char* item;
        bool usesParent;
        int32_t onCheckin, onAdd;  // kKeep: not given
        uint8_t status;
        int32_t main[2], sub[2];  // answered afterwards: check-in, add
    } rows[] = {
        {"Main", "/", false, 3, kKeep, 0, {3, 1}, {3, 1}},
        {"Main", "sub", false, kKeep, 2, 0, {3, 1}, {3, 2}},
        {"Main", "/", false, 2, 3, 0, {2, 3}, {3, 2}},
        {"Main", "sub", true, kKeep, kKeep, 0, {2, 3}, {2, 3}},
        {"Main", "sub", false, 4, kKeep, 16, {2, 3}, {2, 3}},
        {"Main", "sub", false, kKeep, 0, 16, {2, 3}, {2, 3}},
        {"Main", "nosuch", false, 1, 1, 1, {2, 3}, {2, 3}},
    };
    for (const Row& row : rows) {
        CMOXRequestProperty request;
        request.m_location = row.location;
        request.m_itemName = row.item;
        request.m_includeFiles = 0;
        // This flag makes the request set the review settings; the requests at the end of the test
        // leave it out and just read.
        request.m_setCodeReview = 1;
        request.m_codeReviewUsesParent = row.usesParent ? 1 : 0;
        request.m_onCheckinGiven = row.onCheckin != kKeep;
        // The rows expecting status 16 send an add mode of 0 as a given value. Without the second
        // condition that 0 would count as not given, and the sixth row would send no mode at all.
        request.m_onAddGiven = row.onAdd != kKeep || row.status == 16;
        request.m_codeReview.m_onCheckin = row.onCheckin;
        request.m_codeReview.m_onAddFiles = row.onAdd;
        CZQRequestResponse* reply = nullptr;
        EXPECT_EQ(row.status, m_comms.GetOrSetProperties(request, reply)) << row.item << row.onCheckin;
        delete reply;
        CZQStringList repositories, texts;
        repositories.AddStringToList(CZQString("Main"));
        // Written in another case than the stored "Main/sub", so the lookup has to ignore case.
        // The settings come back in the order asked: Main first, then sub.
        repositories.AddStringToList(CZQString("main/SUB"));
        CMOXCodeReviewRepoSettingsList* settings = nullptr;
        ASSERT_EQ(0, m_comms.GetRepositoryCodeReviewSettings("Main", repositories, texts, settings));
        std::unique_ptr<CMOXCodeReviewRepoSettingsList> owned(settings);
        ASSERT_EQ(settings->GetCount(), 2u);
        const CMOXCodeReviewRepoSettings* main = settings->FetchCodeReviewRepoSettingsAt(1);
        const CMOXCodeReviewRepoSettings* sub = settings->FetchCodeReviewRepoSettingsAt(2);
        EXPECT_EQ(main->m_onCheckin, row.main[0]) << row.item << row.onCheckin;
        EXPECT_EQ(main->m_onAddFiles, row.main[1]) << row.item << row.onCheckin;
        EXPECT_EQ(sub->m_onCheckin, row.sub[0]) << row.item << row.onCheckin;
        EXPECT_EQ(sub->m_onAddFiles, row.sub[1]) << row.item << row.onCheckin;
    }
    // The repository record answers what is stored: the sub-repository follows its parent.
    CMOXRequestProperty read;
    read.m_location = "Main";
    read.m_itemName = "sub";
    read.m_includeFiles = 0;
    CZQRequestResponse* reply = nullptr;
    ASSERT_EQ(0, m_comms.GetOrSetProperties(read, reply));
    std::unique_ptr<CZQRequestResponse> owned(reply);
    // The call answers with the base type; the cast gives null if the reply is of another kind,
    // and the ASSERT below catches that. The pointer is borrowed from owned.
    auto* properties = dynamic_cast<CMOXRequestPropertyResp*>(reply);
    ASSERT_TRUE(properties && properties->GetRepository());
    // Sub follows its parent since the fourth row, and the refused rows after it did not undo
    // that.
    EXPECT_TRUE(properties->GetRepository()->m_inheritCodeReviewSettings);
    read.m_itemName = "/";
    CZQRequestResponse* rootReply = nullptr;
    ASSERT_EQ(0, m_comms.GetOrSetProperties(read, rootReply));
    std::unique_ptr<CZQRequestResponse> ownedRoot(rootReply);
    auto* root = dynamic_cast<CMOXRequestPropertyResp*>(rootReply);
    ASSERT_TRUE(root && root->GetRepository());
    EXPECT_FALSE(root->GetRepository()->m_inheritCodeReviewSettings);
    // The values stored by the third row, the last one accepted for the root.
    EXPECT_EQ(root->GetRepository()->GetCodeReviewSettings().m_onCheckin, 2);
    EXPECT_EQ(root->GetRepository()->GetCodeReviewSettings().m_onAddFiles, 3);
}

// Deleting review files in one bundle: each file is answered on its own, so
// a file the server refuses fails the result with its reason and its path
// (the first refusal) while the others are deleted.
TEST_F(CommsCodeReviewTest, DeletingFilesReportsTheFirstRefusedFile) {
    const struct {
        const char* name;
        bool missingInTheMiddle;
        bool wrongReview;
        uint8_t status;
        const char* text;
        const char* path;
        // Number of files still in the real review afterwards. In the last row the deletion names
        // a review that does not exist, so all 3 stay.
        size_t left;
    } rows[] = {
        {"none refused", false, false, kCmdStatusOK, "", "", 0},
        {"the middle one refused", true, false, kCmdStatusRecordNotFound, "Review file not found.", "Main/a2.txt", 0},
        {"all refused", false, true, kCmdStatusRecordNotFound, "Code review not found.", "Main/a.txt", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const uint32_t id = Create(row.name);
        CAdvDynamicArray versions;
        versions.AddUInt32(1);
        ASSERT_EQ(0, m_comms.AddFileToCodeReview("Main", id, 1, 7, "Main", "a.txt", versions));
        ASSERT_EQ(0, m_comms.AddFileToCodeReview("Main", id, 1, 8, "Main", "b.txt", versions));
        ASSERT_EQ(0, m_comms.AddFileToCodeReview("Main", id, 1, 9, "Main/sub", "c.txt", versions));
        std::unique_ptr<CMOXCodeReviewFileList> files = Files(id);
        ASSERT_EQ(files->GetCount(), 3u);
        if (row.missingInTheMiddle) {
            // Listed here, but no longer on the server.
            auto* gone = new CMOXCodeReviewFile();
            // An ID that none of the files added above has, so the server refuses this member of
            // the bundle.
            gone->SetDBRecordID(999999);
            gone->m_repository = "Main";
            gone->m_fileName = "a2.txt";
            ASSERT_TRUE(files->AddCodeReviewFile(gone));
            // The list holds a.txt, a2.txt, b.txt and c.txt now. The refused file has to sit
            // between good ones to show that those after it are deleted too.
            ASSERT_EQ(Text(files->FetchCodeReviewFileAtNonConst(2)->m_fileName), "a2.txt");
        }
        const CMOXResult result = MOXDeleteCodeReviewFiles(m_comms, "Main", row.wrongReview ? id + 1000 : id, *files);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(Text(result.text), row.text);
        EXPECT_EQ(Text(result.path), row.path);
        std::unique_ptr<CMOXCodeReviewFileList> left = Files(id);
        // A missing list and an empty one both count as no files left.
        EXPECT_EQ(left ? left->GetCount() : 0u, row.left);
    }
}

// A bundle reply that answers fewer members than the files sent fails the
// batch with a text that says so and names the first file left out; the
// answers that came are kept, and the server did every member all the same.
TEST_F(CommsCodeReviewTest, BundleRepliesThatLeaveFilesUnansweredFail) {
    const struct {
        const char* name;
        bool shortReply;
        uint8_t status;
        const char* addText;
        const char* deleteText;
        const char* path;
        // How many answers the add call hands back: with the fault on, 2 for the 3 files sent.
        size_t answers;
    } rows[] = {
        {"every file answered", false, kCmdStatusOK, "", "", "", 3},
        {"the last answer left out", true, kCmdStatusGeneralError,
         "The server answered 2 of the 3 files sent to the code review.",
         "The server answered 2 of the 3 files deleted from the code review.", "Main/sub/c.txt", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new server in place of the one SetUp started, as the fault is chosen on
        // its command line. Both branches spell out the vector type because a bare brace list
        // can't be an operand of the conditional operator.
        StartServer(row.shortReply ? std::vector<std::string>{"--fault", "short-bundle"} : std::vector<std::string>{});
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
        const uint32_t id = Create(row.name);
        std::vector<MOXCodeReviewFileVersions> sent(3);
        const char* names[][2] = {{"Main", "a.txt"}, {"Main", "b.txt"}, {"Main/sub", "c.txt"}};
        for (size_t i = 0; i < sent.size(); ++i) {
            sent[i].branchID = 1;
            sent[i].branchFileID = static_cast<uint32_t>(7 + i);
            sent[i].repository = names[i][0];
            sent[i].fileName = names[i][1];
            sent[i].versions.AddUInt32(1);
        }
        std::vector<std::optional<CMOXResult>> answers;
        bool replied = false;
        const CMOXResult added = MOXAddFilesToCodeReview(m_comms, "Main", id, sent, answers, replied);
        // True in both rows: a reply that is too short is still a reply, so the failure has to be
        // read from the result.
        EXPECT_TRUE(replied);
        EXPECT_EQ(added.status, row.status);
        EXPECT_EQ(Text(added.text), row.addText);
        EXPECT_EQ(Text(added.path), row.path);
        ASSERT_EQ(answers.size(), row.answers);
        // The answers that did arrive are all successes; the failure lies in the one that is
        // absent, for c.txt, the third file sent.
        for (const auto& answer : answers) EXPECT_TRUE(answer && answer->Ok());

        std::unique_ptr<CMOXCodeReviewFileList> files = Files(id);
        ASSERT_TRUE(files);
        // Also 3 when one answer was left out: a failed result here does not mean that the file
        // was not added.
        ASSERT_EQ(files->GetCount(), 3u);
        // The fault stays on for this bundle, so the deletion reports the same path with its own
        // wording, yet the review ends up empty.
        const CMOXResult deleted = MOXDeleteCodeReviewFiles(m_comms, "Main", id, *files);
        EXPECT_EQ(deleted.status, row.status);
        EXPECT_EQ(Text(deleted.text), row.deleteText);
        EXPECT_EQ(Text(deleted.path), row.path);
        std::unique_ptr<CMOXCodeReviewFileList> left = Files(id);
        EXPECT_EQ(left ? left->GetCount() : 0u, 0u);
    }
}
