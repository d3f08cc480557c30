/*
 * Checks code review records in three ways: the exact bytes they write, what survives a read or a
 * clone, and the answers they derive from their members. Expected bytes are put together by hand
 * from small pieces, then compared with what a record or list writes into a CZQReqBuffer; the same
 * bytes are fed back through a fresh list to prove the reader agrees with the writer. Records are
 * made with new and handed to their list, and the tests do not delete them afterwards. Positions
 * in the lists count from 1, and 0xFFFFFFFF stands for an id that is not set.
 */
#include "records/CMOXCodeReview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXCodeReviewEvent.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

using namespace tmoxtest;

namespace {

// Six bytes that open the expected form of reviews, comments, files and events: the record id,
// then two zero bytes. The default argument is the id of a record that was never given one.
std::string Base(uint32_t id = 0xFFFFFFFFu) { return U32(id) + U8(0) + U8(0); }
// An empty id array still takes eight bytes, a 4 followed by a 0. Dropping either number would
// shift each field behind it.
std::string EmptyIds() { return U32(4) + U32(0); }

template <class T>
std::string Members(const T& record) {
    // The record writes its members alone, without the count and per-entry data that a list puts
    // around them; Whole covers that form.
    CZQReqBuffer b;
    record.WriteMembersToReqBuffer(b);
    return Details(b);
}

template <class T>
std::string Whole(const T& list) {
    CZQReqBuffer b;
    list.WriteToReqBuffer(b);
    return Details(b);
}

template <class T>
bool ReadWhole(const std::string& bytes, T& list) {
    CZQReqBuffer b;
    // The expected bytes become the payload of a new buffer, and the cursor must go back to the
    // start before the list can read them.
    b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    b.ResetCursor();
    // A true result is not enough. Bytes left over mean the reader and writer disagree on the
    // layout, so a reader that stops early fails here too.
    return list.ReadFromReqBuffer(b) && b.GetRemaining() == 0;
}

// Appends the versions in the order given, so {2, 1, 3} reaches the file unsorted. The caller owns
// the returned file.
CMOXCodeReviewFile* FileWith(std::initializer_list<uint32_t> versions) {
    auto* f = new CMOXCodeReviewFile();
    for (uint32_t v : versions) f->m_versions.InsertItemsAt(1, LArray::index_Last, &v);
    return f;
}

}  // namespace

TEST(CodeReviewRecordBytes, FreshRecordsWriteTheirDefaults) {
    CMOXCodeReview review;
    EXPECT_EQ(Members(review), Base() + Str("") + Str("") + U32(1) + Date(false, 0) + EmptyIds() + EmptyIds() +
                                   U8(0) + U32(0));
    CMOXCodeReviewComment comment;
    EXPECT_EQ(Members(comment), Base() + U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + Date(false, 0) +
                                    Str("") + U8(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) +
                                    U32(0xFFFFFFFF));
    CMOXCodeReviewFile file;
    EXPECT_EQ(Members(file), Base() + U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + Str("") + Str("") + U32(0) + EmptyIds() +
                                 U32(0) + U32(0) + U32(0));
    // Reviewer records have no id and flag prefix; their bytes begin directly with their own
    // members.
    CMOXCodeReviewFileReviewer reviewer;
    EXPECT_EQ(Members(reviewer), U32(0xFFFFFFFF) + U32(0) + U8(0) + U32(0));
    // Both settings start at 1, not 0. RepositorySettingsCompareAndTravel relies on this for the
    // members it leaves alone.
    CMOXCodeReviewRepoSettings settings;
    EXPECT_EQ(Members(settings), U32(1) + U32(1));
}

TEST(CodeReviewRecordBytes, EventListMarksFileEvents) {
    CMOXCodeReviewEventList list;
    auto* plain = new CMOXCodeReviewEvent();
    plain->SetDBRecordID(1);
    plain->m_kind = CMOXCodeReviewEvent::kCreateReview;
    plain->m_user = "ann";
    list.AddCodeReviewEvent(plain);
    // The constructor argument is the code review file id. It shows up twice in the bytes below,
    // before the record and again among its file data.
    auto* file = new CMOXCodeReviewFileEvent(12);
    file->SetDBRecordID(2);
    file->m_kind = CMOXCodeReviewEvent::kAddFile;
    file->SetBranchID(3);
    file->SetBranchFileID(4);
    file->SetRepositoryPath("Main/src");
    file->SetFileName("a.c");
    // The value 99 is missing from the expected bytes on purpose: this id does not travel, so
    // after the read it is back at 0xFFFFFFFF.
    file->SetBranchRepoID(99);
    list.AddCodeReviewEvent(file);
    // Builds the members that both kinds of event share, between the base and the file data. Dates
    // and the remaining members stay at their defaults.
    auto own = [](int32_t kind, const char* user) {
        return U32(kind) + Date(false, 0) + U32(0xFFFFFFFF) + Str(user) + Str("") + Date(false, 0) + U32(0);
    };
    // After the count of 2, each event is led by a file id: 0xFFFFFFFF for the plain event, 12 for
    // the file event. A plain event still writes the file part, as three unset ids and two empty
    // strings, so both kinds have the same sequence of fields.
    const std::string bytes = U32(2) + U32(0xFFFFFFFF) + Base(1) + own(0, "ann") + U32(0xFFFFFFFF) +
                              U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + Str("") + Str("") + U32(12) + Base(2) +
                              own(2, "") + U32(12) + U32(3) + U32(4) + Str("Main/src") + Str("a.c");
    EXPECT_EQ(Whole(list), bytes);

    CMOXCodeReviewEventList back;
    ASSERT_TRUE(ReadWhole(bytes, back));
    ASSERT_EQ(back.GetCount(), 2u);
    // The class is restored as well as the data: entry 1 comes back as a plain event and entry 2
    // as a file event, matching their leading ids.
    EXPECT_EQ(dynamic_cast<const CMOXCodeReviewFileEvent*>(back.FetchCodeReviewEventAt(1)), nullptr);
    const CMOXCodeReviewEvent* e = back.FetchCodeReviewEventAt(2);
    ASSERT_NE(dynamic_cast<const CMOXCodeReviewFileEvent*>(e), nullptr);
    EXPECT_EQ(e->GetCodeReviewFileID(), 12u);
    EXPECT_EQ(e->GetBranchID(), 3u);
    EXPECT_EQ(e->GetBranchFileID(), 4u);
    EXPECT_EQ(Text(e->GetRepositoryPath()), "Main/src");
    EXPECT_EQ(Text(e->GetFileName()), "a.c");
    EXPECT_EQ(e->GetBranchRepoID(), 0xFFFFFFFFu);
    // Cloning must keep the derived class. A copy made as the base type would lose the file data.
    std::unique_ptr<CMOXCodeReviewEventList> clone(back.Clone());
    EXPECT_NE(dynamic_cast<const CMOXCodeReviewFileEvent*>(clone->FetchCodeReviewEventAt(2)), nullptr);

    ExpectHostileCountsRefused(back, nullptr);
}

TEST(CodeReviewRecords, StatusAndEventTexts) {
    struct Row {
        int32_t value;
        const char* status;
        const char* event;
    } rows[] = {{0, "<none>", "Created Review"},
                {1, "Work in progress", "Modified Review"},
                {3, "Needs attention", "Added File Versions"},
                {4, "Approved", "Removed Files"},
                {5, "<unknown>", "Added Comment"},
                {15, "<unknown>", "Moved Comment"},
                {16, "<unknown>", "<unknown>"},
                {-1, "<unknown>", "<unknown>"}};
    for (const Row& r : rows) {
        CZQString status, event;
        CMOXCodeReview::GetCodeReviewStatusText(r.value, status);
        CMOXCodeReviewEvent::GetEventTypeText(r.value, event);
        EXPECT_EQ(Text(status), r.status) << r.value;
        EXPECT_EQ(Text(event), r.event) << r.value;
    }
}

TEST(CodeReviewRecords, FileVersionsTextAndChecks) {
    // Three or more consecutive versions fold into a range, while a pair stays listed: {1, 2, 3,
    // 5, 7, 8} gives "1-3,5,7,8". Input order does not matter, since {2, 1, 3} gives "1-3".
    // Without versions the text is empty and both ends are 0.
    struct Row {
        std::initializer_list<uint32_t> versions;
        const char* text;
        uint32_t oldest, newest;
    } rows[] = {{{3, 5, 6, 7}, "3,5-7", 3, 7},
                {{1, 2}, "1,2", 1, 2},
                {{2, 1, 3}, "1-3", 1, 3},
                {{1, 2, 3, 5, 7, 8}, "1-3,5,7,8", 1, 8},
                {{9}, "9", 9, 9},
                {{}, "", 0, 0}};
    for (const Row& r : rows) {
        std::unique_ptr<CMOXCodeReviewFile> f(FileWith(r.versions));
        CZQString text;
        f->GetFileVersionsText(text);
        EXPECT_EQ(Text(text), r.text);
        // Starting at 99 shows that the call writes both results even for the empty row, where
        // they must become 0.
        uint32_t oldest = 99, newest = 99;
        f->GetOldestAndNewestVersions(oldest, newest);
        EXPECT_EQ(oldest, r.oldest);
        EXPECT_EQ(newest, r.newest);
        EXPECT_EQ(f->GetLatestVersionToBeReviewed(), r.newest);
    }

    CMOXCodeReviewFile f;
    // Nothing to review counts as finished, and no comments count as addressed. Asking for a
    // reviewer at a position that does not exist gives the unset id.
    EXPECT_TRUE(f.AreAllReviewsComplete());
    EXPECT_TRUE(f.AreAllCommentsAddressed());
    EXPECT_EQ(f.m_comments.GetUnaddressedCount(), 0u);
    EXPECT_EQ(f.GetAssignedReviewerUserIDAt(1), 0xFFFFFFFFu);
    for (uint32_t user : {7u, 8u, 9u}) {
        auto* r = new CMOXCodeReviewFileReviewer();
        r->m_user = user;
        r->m_reviewComplete = 1;
        // Each reviewer gets a different completed version, equal to the user id, so a lookup that
        // picks the wrong entry is noticed. Users 7, 8 and 9 land at positions 1, 2 and 3; a user
        // who is not listed, such as 6, gives version 0.
        r->m_lastCompletedVersion = user;
        f.m_reviewers.AddCodeReviewFileReviewer(r);
    }
    EXPECT_TRUE(f.AreAllReviewsComplete());
    EXPECT_EQ(f.GetLastCompletedVersionForUser(8), 8u);
    EXPECT_EQ(f.GetLastCompletedVersionForUser(6), 0u);
    // Reopening one review, that of user 8, is enough to make the whole file incomplete.
    f.m_reviewers.FetchCodeReviewFileReviewerAtNonConst(2)->m_reviewComplete = 0;
    EXPECT_FALSE(f.AreAllReviewsComplete());
    EXPECT_TRUE(f.AssignedReviewerUserAtNeedsToReview(2));
    // Currently assigned means that the review is still open. User 8 qualifies, while user 7 has
    // completed the review and does not, although still in the list.
    EXPECT_TRUE(f.m_reviewers.IsUserCurrentlyAssignedReviewer(8));
    EXPECT_FALSE(f.m_reviewers.IsUserCurrentlyAssignedReviewer(7));
    EXPECT_TRUE(f.m_reviewers.RemoveCodeReviewFileReviewerByID(8, true));
    EXPECT_FALSE(f.m_reviewers.IsUserAssignedReviewer(8));
    // Entries behind a removed one move up, so user 9 goes from position 3 to 2. Positions must
    // not be kept across a removal.
    EXPECT_EQ(f.GetAssignedReviewerUserIDAt(2), 9u);

    auto* c = new CMOXCodeReviewComment();
    c->SetDBRecordID(5);
    c->m_author = 7;
    c->m_version = 3;
    f.m_comments.AddCodeReviewComment(c);
    EXPECT_FALSE(f.AreAllCommentsAddressed());
    // Author and version must both match: the same user with version 2 gives false.
    EXPECT_TRUE(f.DidUserMadeCommentOnVersion(7, 3));
    EXPECT_FALSE(f.DidUserMadeCommentOnVersion(7, 2));

    // A file round-trips with reviewers and comments; the file event takes its data.
    f.SetDBRecordID(40);
    f.m_repository = "Main/src";
    f.m_fileName = "a.c";
    f.m_branch = 2;
    // The server's reserved number goes back as it came.
    f.m_reserved = -5;
    std::unique_ptr<CMOXCodeReviewFile> copy(f.Clone());
    EXPECT_EQ(Members(*copy), Members(f));
    EXPECT_EQ(copy->m_reserved, -5);
    CMOXCodeReviewFileEvent fileEvent;
    CMOXCodeReviewEvent plain;
    // The same call takes either kind of event. Only the file event picks up the data; the plain
    // one keeps its unset file id.
    copy->CopyDataIntoEvent(fileEvent);
    copy->CopyDataIntoEvent(plain);
    EXPECT_EQ(fileEvent.GetCodeReviewFileID(), 40u);
    EXPECT_EQ(Text(fileEvent.GetFileName()), "a.c");
    EXPECT_EQ(plain.GetCodeReviewFileID(), 0xFFFFFFFFu);
}

TEST(CodeReviewRecords, ReviewListOrderAndLookups) {
    CMOXCodeReviewList list;
    struct Row {
        uint32_t id;
        const char* name;
        int32_t status;
    } rows[] = {{1, "beta", 4}, {2, "Alpha", 1}, {3, "gamma", 4}, {4, "delta", 2}};
    for (const Row& r : rows) {
        auto* review = new CMOXCodeReview();
        review->SetDBRecordID(r.id);
        review->m_name = r.name;
        review->m_status = r.status;
        list.AddCodeReview(review);
    }
    list.Sort();
    EXPECT_EQ(Text(list.FetchCodeReviewAtNonConst(1)->m_name), "Alpha");
    // Key 4 with direction 2 orders by status, highest first: 4, 4, 2, 1. The tie between gamma
    // (id 3) and beta (id 1) also runs backwards, which gives 3, 1, 4, 2.
    list.SetSortKey(4);
    list.SetSortDirection(2);
    list.Sort();
    const uint32_t expected[] = {3, 1, 4, 2};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(list.FetchCodeReviewAtNonConst(i + 1)->GetDBRecordID(), expected[i]);
    uint32_t index = 0;
    // The index output is the position counted from 1, so id 4 in the sorted list reports 3.
    ASSERT_NE(list.FetchCodeReviewByIDNonConst(4, &index), nullptr);
    EXPECT_EQ(index, 3u);
    // Lookup by name is case-sensitive, so "alpha" does not find "Alpha".
    EXPECT_EQ(list.FetchCodeReviewByName("alpha"), nullptr);
    EXPECT_NE(list.FetchCodeReviewByName("Alpha"), nullptr);

    const std::string bytes = Whole(list);
    CMOXCodeReviewList back;
    ASSERT_TRUE(ReadWhole(bytes, back));
    EXPECT_EQ(back.GetCount(), 4u);
    std::unique_ptr<CMOXCodeReviewList> clone(back.Clone());
    // The bytes were taken after sorting, so equality here covers the order of the reviews as well
    // as their members.
    EXPECT_EQ(Whole(*clone), bytes);
    ExpectHostileCountsRefused(back, nullptr);

    CMOXCodeReview review;
    review.m_name = "x";
    review.m_status = 4;
    review.Clear();
    // Clear must bring the review back to what a new one writes, byte for byte.
    EXPECT_EQ(Members(review), Members(CMOXCodeReview()));
}

TEST(CodeReviewRecords, SharedCommentListNeverDeletes) {
    CMOXCodeReviewCommentList owner;
    for (uint32_t id : {3u, 1u, 2u}) {
        auto* c = new CMOXCodeReviewComment();
        c->SetDBRecordID(id);
        c->m_startLine = 10 - id;
        c->m_addressed = id == 2;
        owner.AddCodeReviewComment(c);
    }
    // Comments were added as 3, 1, 2, yet id 1 comes first: the list orders them by id, not by
    // insertion.
    EXPECT_EQ(owner.FetchCodeReviewCommentAtNonConst(1)->GetDBRecordID(), 1u);
    EXPECT_EQ(owner.GetUnaddressedCount(), 2u);
    {
        // The shared list refers to the owner's comments. The inner scope ends its life before the
        // checks below, so they cover its destructor as well as the removal of all its entries. If
        // either deleted a comment, the owner would be left with dangling pointers.
        CMOXCodeReviewCommentListShared shared(owner);
        shared.SetSortKey(1);
        shared.Sort();
        EXPECT_EQ(shared.FetchCodeReviewCommentAt(1)->GetDBRecordID(), 3u);
        shared.RemoveItemsAt(shared.GetCount(), 1);
    }
    EXPECT_EQ(owner.GetCount(), 3u);
    EXPECT_EQ(owner.FetchCodeReviewCommentByIDNonConst(2)->m_startLine, 8u);
}

TEST(CodeReviewRecords, RepositorySettingsCompareAndTravel) {
    CMOXCodeReviewRepoSettings a, b, c;
    a.m_onCheckin = b.m_onCheckin = 3;
    c.m_onAddFiles = 3;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != c);
    CMOXCodeReviewRepoSettingsList list;
    // The list gets heap copies because a and c live on the stack.
    list.AddCodeReviewRepoSettings(a.Clone());
    list.AddCodeReviewRepoSettings(c.Clone());
    // The count comes first, then the check-in value before the add-files value for each entry: 3,
    // 1 for a and 1, 3 for c.
    const std::string bytes = U32(2) + U32(3) + U32(1) + U32(1) + U32(3);
    EXPECT_EQ(Whole(list), bytes);
    CMOXCodeReviewRepoSettingsList back;
    ASSERT_TRUE(ReadWhole(bytes, back));
    EXPECT_TRUE(*back.FetchCodeReviewRepoSettingsAt(2) == c);
    ExpectHostileCountsRefused(back, nullptr);
}
