// The code review messages against the bytes of their definitions, field by
// field: what each writes and what it reads back from those bytes.
#include "protocol/CMOXRequestCodeReview.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Date;
using tmoxtest::IdArray;
using tmoxtest::ReadAll;
using tmoxtest::ReplyHead;
using tmoxtest::Str;
using tmoxtest::Text;
using tmoxtest::U32;
using tmoxtest::U8;
using tmoxtest::Written;

const uint32_t kNone = 0xFFFFFFFFu;
std::string Base(uint32_t id) { return U32(id) + U8(0) + U8(0); }
std::string Review(uint32_t id, const std::string& name, const std::string& notes, uint32_t status) {
    return Base(id) + Str(name) + Str(notes) + U32(status) + Date(false, 0) + IdArray({}) + IdArray({}) + U8(0) + U32(0);
}

}  // namespace

TEST(CodeReviewMessageBytes, RequestsWriteTheirFieldsInOrder) {
    CMOXRequestGetCodeReviewList list;
    list.m_mainline = "Main";
    EXPECT_EQ(Written(list), Str("Main") + U8(0));

    CMOXRequestGetCodeReview get;
    get.m_mainline = "Main";
    get.m_reviewID = 7;
    EXPECT_EQ(Written(get), Str("Main") + U32(7) + U8(0) + U8(1));

    CMOXRequestGetCodeReviewHistory history;
    history.m_mainline = "Main";
    history.m_reviewID = 7;
    EXPECT_EQ(Written(history), Str("Main") + U32(7));

    CMOXCodeReview review;
    review.m_name = "r1";
    review.m_notes = "n";
    CMOXRequestAddEditCodeReview add;
    add.m_mainline = "Main";
    add.m_review.Set(&review);
    EXPECT_EQ(Written(add), Str("Main") + U8(1) + Review(kNone, "r1", "n", 1));

    CMOXRequestStartCodeReview start;
    start.m_mainline = "Main";
    start.m_reviewID = 3;
    start.m_notes = "go";
    EXPECT_EQ(Written(start), Str("Main") + U32(3) + Date(false, 0) + Str("go") + IdArray({}));

    CMOXRequestAddCodeReviewFileVersions file;
    file.m_mainline = "Main";
    file.m_reviewID = 3;
    file.m_branchID = 1;
    file.m_branchFileID = 9;
    file.m_repository = "Main/src";
    file.m_fileName = "a.c";
    EXPECT_EQ(Written(file), Str("Main") + U32(3) + U32(1) + U32(9) + Str("Main/src") + Str("a.c") + IdArray({}));

    CMOXRequestDeleteCodeReviewFile remove;
    remove.m_mainline = "Main";
    remove.m_reviewID = 3;
    remove.m_reviewFileID = 4;
    EXPECT_EQ(Written(remove), Str("Main") + U32(3) + U32(4));

    CMOXRequestMarkFileReviewComplete mark;
    mark.m_mainline = "Main";
    mark.m_reviewID = 3;
    mark.m_reviewerID = 2;
    EXPECT_EQ(Written(mark), Str("Main") + U32(3) + U32(2) + Str("") + U8(1) + IdArray({}));
    mark.m_complete = 0;
    mark.m_reviewFileIDs.CopyListFromCommaSepString("4,5");
    EXPECT_EQ(Written(mark), Str("Main") + U32(3) + U32(2) + Str("") + U8(0) + IdArray({4, 5}));

    CMOXCodeReviewComment comment;
    comment.m_text = "why?";
    comment.m_startLine = 2;
    CMOXRequestAddEditCodeReviewComment addComment;
    addComment.m_mainline = "Main";
    addComment.m_reviewFileID = 4;
    addComment.m_comment.Set(&comment);
    EXPECT_EQ(Written(addComment), Str("Main") + U32(4) + U8(1) + Base(kNone) + U32(kNone) + U32(kNone) +
                                       U32(kNone) + Date(false, 0) + Str("why?") + U8(0) + U32(0) + U32(2) +
                                       U32(0) + U32(0) + U32(0) + U32(kNone));

    comment.SetDBRecordID(11);
    comment.m_version = 5;
    CMOXRequestMoveCodeReviewComment move;
    move.m_mainline = "Main";
    move.m_reviewFileID = 4;
    move.SetFromComment(comment);
    EXPECT_EQ(Written(move), Str("Main") + U32(4) + U32(11) + U32(5) + U32(2) + U32(0) + U32(0) + U32(0));

    CMOXRequestDeleteCodeReviewComment deleteComment;
    deleteComment.m_mainline = "Main";
    deleteComment.m_commentID = 11;
    EXPECT_EQ(Written(deleteComment), Str("Main") + U32(kNone) + U32(11));

    CMOXRequestGetCodeReviewCommentList comments;
    comments.m_mainline = "Main";
    comments.m_repository = "Main/src";
    comments.m_fileName = "a.c";
    EXPECT_EQ(Written(comments), Str("Main") + Str("Main/src") + Str("a.c") + U8(1));

    CMOXRequestSetCodeReviewForChangelist changelist;
    changelist.m_mainline = "Main";
    changelist.m_reviewID = 3;
    changelist.m_changelistID = 8;
    EXPECT_EQ(Written(changelist), Str("Main") + U32(3) + U32(8));

    CMOXRequestGetCodeReviewRepoSettings settings;
    settings.m_mainline = "Main";
    settings.m_repositories.AddStringToList(CZQString("Main/src"));
    CZQReqBuffer listBytes;
    settings.m_repositories.WriteToReqBuffer(listBytes);
    EXPECT_EQ(Written(settings), Str("Main") + tmoxtest::Details(listBytes));

    CMOXRequestGetContentDiffForCodeReviewFile diff;
    diff.m_mainline = "Main";
    diff.m_reviewFileID = 4;
    diff.m_firstVersion = "1";
    diff.m_secondVersion = "3";
    diff.m_algorithm = 2;
    diff.m_ignoreAllWhiteSpace = 1;
    EXPECT_EQ(Written(diff), Str("Main") + U32(4) + Str("1") + Str("3") + U32(2) + U8(0) + U8(1) + U8(0));
    diff.ClearRequestDetails();
    EXPECT_EQ(Written(diff), Str("") + U32(kNone) + Str("") + Str("") + U32(0) + U8(0) + U8(0) + U8(0));
}

TEST(CodeReviewMessageBytes, RepliesReadTheirPayloads) {
    // A review without its file list.
    const std::string reviewBytes = ReplyHead() + U8(1) + Review(7, "r1", "n", 4) + U8(0);
    CMOXRequestGetCodeReviewResp review;
    ASSERT_TRUE(ReadAll(reviewBytes, review));
    ASSERT_NE(review.m_review.Get(), nullptr);
    EXPECT_EQ(review.m_review.Get()->GetDBRecordID(), 7u);
    EXPECT_EQ(review.m_review.Get()->m_status, 4);
    EXPECT_EQ(review.m_files.Get(), nullptr);
    EXPECT_EQ(Written(review), reviewBytes);

    const std::string listBytes = ReplyHead() + U8(1) + U32(2) + Review(1, "a", "", 1) + Review(2, "b", "", 2);
    CMOXRequestGetCodeReviewListResp list;
    ASSERT_TRUE(ReadAll(listBytes, list));
    ASSERT_NE(list.m_reviews.Get(), nullptr);
    EXPECT_EQ(list.m_reviews.Get()->GetCount(), 2u);
    EXPECT_EQ(Written(list), listBytes);

    const std::string created = ReplyHead() + U32(12) + Str("");
    CMOXRequestAddEditCodeReviewResp add;
    ASSERT_TRUE(ReadAll(created, add));
    EXPECT_EQ(add.m_reviewID, 12u);
    EXPECT_EQ(Written(add), created);

    const std::string history = ReplyHead() + U8(1) + U32(1) + U32(kNone) + Base(1) + U32(0) + Date(false, 0) +
                                U32(kNone) + Str("ann") + Str("") + Date(false, 0) + U32(0) + U32(kNone) +
                                U32(kNone) + U32(kNone) + Str("") + Str("");
    CMOXRequestGetCodeReviewHistoryResp events;
    ASSERT_TRUE(ReadAll(history, events));
    ASSERT_NE(events.m_events.Get(), nullptr);
    EXPECT_EQ(Text(events.m_events.Get()->FetchCodeReviewEventAt(1)->m_user), "ann");

    // The text list comes before the settings' presence byte.
    CZQStringList texts;
    texts.AddStringToList(CZQString("x"));
    CZQReqBuffer textBytes;
    texts.WriteToReqBuffer(textBytes);
    const std::string settingsBytes = ReplyHead() + tmoxtest::Details(textBytes) + U8(1) + U32(1) + U32(3) + U32(1);
    CMOXRequestGetCodeReviewRepoSettingsResp settings;
    ASSERT_TRUE(ReadAll(settingsBytes, settings));
    EXPECT_EQ(settings.m_texts.GetCount(), 1u);
    ASSERT_NE(settings.m_settings.Get(), nullptr);
    EXPECT_EQ(settings.m_settings.Get()->FetchCodeReviewRepoSettingsAt(1)->m_onCheckin, 3);

    const std::string diffBytes = ReplyHead() + U8(1) + U32(1) + tmoxtest::U16(1) + U32(1) + tmoxtest::U16(3) +
                                  U32(4) + U32(2) + U32(1) + U32(2);
    CMOXRequestGetContentDiffForCodeReviewFileResp diff;
    ASSERT_TRUE(ReadAll(diffBytes, diff));
    ASSERT_NE(diff.m_differences.Get(), nullptr);
    EXPECT_EQ(diff.m_differences.Get()->FetchContentDifferenceAt(1)->m_blocks.GetCount(), 1u);

    // A payload announced but cut short is not handed over.
    CMOXRequestGetCodeReviewListResp cut;
    ReadAll(ReplyHead() + U8(1) + U32(2) + Review(1, "a", "", 1), cut);
    EXPECT_EQ(cut.m_reviews.Get(), nullptr);
}

TEST(CodeReviewMessageBytes, RequestsReadBackWhatTheyWrite) {
    const std::string bytes = Str("Main") + U8(1) + Review(kNone, "r", "", 1);
    CMOXRequestAddEditCodeReview add;
    ASSERT_TRUE(ReadAll(bytes, add));
    ASSERT_NE(add.m_review.Get(), nullptr);
    EXPECT_TRUE(add.m_review.IsOwned());
    EXPECT_EQ(Text(add.m_review.Get()->m_name), "r");

    CMOXRequestStartCodeReview start;
    ASSERT_TRUE(ReadAll(Str("Main") + U32(3) + Date(false, 0) + Str("go") + IdArray({2, 5}), start));
    EXPECT_EQ(start.m_reviewers.GetCount(), 2u);
    CMOXRequestGetCodeReview get;
    ASSERT_TRUE(ReadAll(Str("Main") + U32(9) + U8(1) + U8(0), get));
    EXPECT_EQ(get.m_reviewID, 9u);
    EXPECT_EQ(get.m_firstOption, 1);
    EXPECT_EQ(get.m_withFiles, 0);
}
