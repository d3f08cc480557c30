/*
 * Checks that promote, rebase and duplicate-changes messages come back from a buffer with the
 * values they were sent with. Each test fills one message, passes it through RoundTrip into a
 * second one of the same class, and examines the second. Values left unset are checked as well,
 * since the defaults and absent lists have to survive the trip. Replies keep their lists behind
 * smart pointers, where null means that the list was absent or dropped by the reader. Positions in
 * lists and arrays start at 1.
 */
#include "protocol/CMOXRequestPromoteBranch.h"

#include <gtest/gtest.h>

#include <memory>

#include "records/CMOXChangeObject.h"
#include "records/CMOXFileListObj.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestDuplicateChanges.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

template <class T>
void RoundTrip(CZQRequest& out, T& in) {
    CZQReqBuffer* b = nullptr;
    // A failed assertion leaves only this helper, not the test that called it. The caller then
    // goes on with an untouched message, so its own checks fail as well.
    ASSERT_EQ(0, out.ConvertRequestToBuffer(&b, true));
    // The buffer is freed on return, while the tests go on reading the message, so the message
    // must not point into the buffer's memory.
    std::unique_ptr<CZQReqBuffer> owned(b);
    in.ConvertBufferToRequest(*owned);
}

using tmoxtest::Text;

// Nothing here frees the row. Callers pass it straight to a reply or a list, which has to take it
// over.
CMOXFileListObj* File(const char* repository, const char* name, const char* version) {
    auto* row = new CMOXFileListObj();
    row->m_repositoryPath = repository;
    row->m_name = name;
    row->m_version = version;
    return row;
}

}  // namespace

TEST(PromoteRebaseMessages, RequestsRoundTripInTheirFieldOrder) {
    CMOXRequestPromoteBranch promote, promoteBack;
    promote.m_childBranch = "Dev";
    promote.m_destinationBranch = "Main";
    promote.m_repository = "Main/src";
    promote.m_comment = "up";
    promote.m_preview = true;
    promote.m_serverAutoMerge = false;
    promote.m_stateId = 9;
    promote.m_labelSearch = "L1";
    promote.m_timestamp.SetDateTimeFromSeconds(1000000);
    RoundTrip(promote, promoteBack);
    EXPECT_EQ("Dev", Text(promoteBack.m_childBranch));
    EXPECT_EQ("Main", Text(promoteBack.m_destinationBranch));
    EXPECT_EQ("Main/src", Text(promoteBack.m_repository));
    // This id was not set above, so the default 0xFFFFFFFF has to make the trip between fields
    // that were set.
    EXPECT_EQ(0xFFFFFFFFu, promoteBack.m_labelToApplyId);
    EXPECT_TRUE(promoteBack.m_preview);
    EXPECT_FALSE(promoteBack.m_serverAutoMerge);
    EXPECT_EQ(9u, promoteBack.m_stateId);
    EXPECT_EQ("L1", Text(promoteBack.m_labelSearch));
    // Only the fact that a time is set is compared, not its value. The rebase request below covers
    // the other case, where an unset time must stay unset.
    EXPECT_TRUE(promoteBack.m_timestamp.IsDateTimeSet());

    CMOXRequestPromoteFile file, fileBack;
    file.m_items.AddStringToList("Main/a.txt");
    file.m_items.AddStringToList("Main/sub");
    file.m_branch = "Dev";
    file.m_recursive = true;
    file.m_ignoreBrokenShare = true;
    file.m_labelSearch = "L2";
    RoundTrip(file, fileBack);
    ASSERT_EQ(2u, fileBack.m_items.GetCount());
    EXPECT_EQ("Main/sub", Text(*fileBack.m_items.GetStringAt(2)));
    EXPECT_TRUE(fileBack.m_recursive);
    // This flag was left at its default between two that were set to true. A reader that took the
    // flags in another order would show it here.
    EXPECT_FALSE(fileBack.m_retryFromResults);
    EXPECT_TRUE(fileBack.m_ignoreBrokenShare);
    // A promote of files starts with server auto merge on, without the sender setting it.
    EXPECT_TRUE(fileBack.m_serverAutoMerge);
    EXPECT_EQ("L2", Text(fileBack.m_labelSearch));

    CMOXRequestRebaseBranch rebase, rebaseBack;
    rebase.m_childBranch = "Dev";
    rebase.m_repository = "Main";
    rebase.m_snapshotBranch = "Snap";
    rebase.m_stateId = 4;
    rebase.m_labelToApply = "after";
    RoundTrip(rebase, rebaseBack);
    EXPECT_EQ("Snap", Text(rebaseBack.m_snapshotBranch));
    EXPECT_EQ(4u, rebaseBack.m_stateId);
    EXPECT_EQ("after", Text(rebaseBack.m_labelToApply));
    EXPECT_FALSE(rebaseBack.m_timestamp.IsDateTimeSet());

    CMOXRequestRebaseFile rebaseFile, rebaseFileBack;
    rebaseFile.m_items.AddStringToList("Main/a.txt");
    rebaseFile.m_comment = "down";
    rebaseFile.m_preview = true;
    rebaseFile.m_labelToApply = "L3";
    RoundTrip(rebaseFile, rebaseFileBack);
    EXPECT_EQ("down", Text(rebaseFileBack.m_comment));
    EXPECT_TRUE(rebaseFileBack.m_preview);
    EXPECT_EQ("L3", Text(rebaseFileBack.m_labelToApply));
}

TEST(PromoteRebaseMessages, ResultsKeepTheirRowsAndOnlyPromotesNameTheBranch) {
    CMOXRequestPromoteBranchResp promote, promoteBack;
    // The last two arguments are the codes of the row, action and then reason. The two file rows
    // differ in version, "1.1" and "2", so the checks can tell m_files from m_resultingFiles.
    promote.AddResult(File("Main", "a.txt", "1.1"), File("Main", "a.txt", "2"), 0, 12);
    promote.AddResult(File("Main/sub", "b.c", "3"), File("Main/sub", "b.c", "3"), 3, 8);
    promote.m_destinationBranch = "Main";
    RoundTrip(promote, promoteBack);
    ASSERT_NE(nullptr, promoteBack.m_files.get());
    ASSERT_EQ(2u, promoteBack.m_files->GetCount());
    // Rows keep the server's order (not the list's sorted order).
    EXPECT_EQ("Main/sub", Text(promoteBack.m_files->FetchMOXFileListObjAt(2)->m_repositoryPath));
    EXPECT_EQ("2", Text(promoteBack.m_resultingFiles->FetchMOXFileListObjAt(1)->m_version));
    // The second row was added with action 3 and reason 8, so an 8 here shows that the two arrays
    // were not swapped.
    EXPECT_EQ(8u, promoteBack.m_reasons->GetUInt32At(2));
    EXPECT_EQ("Main", Text(promoteBack.m_destinationBranch));

    // All four absent: a rebase reply is the base fields and four zero bytes.
    CMOXRequestRebaseBranchResp rebase, rebaseBack;
    // RoundTrip does not hand out its buffer, so the conversion is done by hand here to compare
    // lengths.
    CZQReqBuffer* b = nullptr;
    ASSERT_EQ(0, rebase.ConvertRequestToBuffer(&b, true));
    std::unique_ptr<CZQReqBuffer> owned(b);
    CMOXRequestPromoteBranchResp base;
    CZQReqBuffer* bb = nullptr;
    ASSERT_EQ(0, base.ConvertRequestToBuffer(&bb, true));
    std::unique_ptr<CZQReqBuffer> baseOwned(bb);
    // With nothing set, the promote reply is longer only by its branch name, whose empty text
    // still takes a four-byte length.
    EXPECT_EQ(owned->GetLength() + 4, baseOwned->GetLength());  // the empty branch name
    rebaseBack.ConvertBufferToRequest(*owned);
    // Absent lists come back as null, not as empty lists, so code that uses a reply has to test
    // the pointers first.
    EXPECT_EQ(nullptr, rebaseBack.m_files.get());
    EXPECT_EQ(nullptr, rebaseBack.m_reasons.get());
}

TEST(PromoteRebaseMessages, CodesOfAnotherItemSizeAreDropped) {
    // A reply whose action array holds 8-byte items must not be read into
    // 32-bit values.
    CMOXRequestRebaseFileResp reply, back;
    reply.AddResult(File("Main", "a.txt", "1"), File("Main", "a.txt", "1"), 1, 0);
    // AddResult has just created a valid action array. It is replaced after that call, so only the
    // item size differs from a normal reply.
    reply.m_actions.reset(new CAdvDynamicArray(8));
    const uint64_t wide = 1;
    reply.m_actions->InsertItemsAt(1, 1, &wide);
    RoundTrip(reply, back);
    ASSERT_NE(nullptr, back.m_files.get());
    // The reader drops the reasons along with the actions, although only the actions had the wrong
    // item size. The file lists were read before and stay.
    EXPECT_EQ(nullptr, back.m_actions.get());
    EXPECT_EQ(nullptr, back.m_reasons.get());
}

TEST(DuplicateChangesMessages, RoundTrips) {
    CMOXRequestGetDuplicateChangesList list, listBack;
    list.m_sourceBranch = "Dev";
    list.m_mainline = "Main";
    list.m_connection = "Conn";
    list.m_setKind = 2;
    list.m_setId = 77;
    RoundTrip(list, listBack);
    EXPECT_EQ("Conn", Text(listBack.m_connection));
    EXPECT_EQ(2, listBack.m_setKind);
    EXPECT_EQ(77u, listBack.m_setId);

    CMOXRequestGetDuplicateChangesListResp listResp, listRespBack;
    listResp.m_changes.reset(new CMOXChangeObjectList());
    listResp.m_changes->AddChangeObject(
        new CMOXChangeObject("Main", "Dev", 5, "Main/a.txt", 1, 3, kMOXFileTypeText, nullptr));
    RoundTrip(listResp, listRespBack);
    ASSERT_NE(nullptr, listRespBack.m_changes.get());
    // The constructor call above passes 1 and 3 as versions; the 3 is the end version.
    EXPECT_EQ(3u, listRespBack.m_changes->FetchChangeObjectAt(1)->m_endVersion);

    // Without changes: one zero byte, then the strings; preview stays on by
    // default.
    CMOXRequestDoDuplicateChanges empty, emptyBack;
    empty.m_destinationBranch = "Main";
    RoundTrip(empty, emptyBack);
    EXPECT_EQ(nullptr, emptyBack.GetChanges());
    EXPECT_EQ("Main", Text(emptyBack.m_destinationBranch));
    EXPECT_TRUE(emptyBack.m_preview);

    CMOXRequestDoDuplicateChanges dup, dupBack;
    // The list still belongs to listResp, whose smart pointer frees it, so dup must not free it
    // too. listResp is declared earlier and is therefore destroyed after dup.
    dup.SetChanges(listResp.m_changes.get());
    dup.m_sourceBranch = "Dev";
    // Preview is on by default, so only false proves that the value was really carried over.
    dup.m_preview = false;
    dup.m_labelToApply = "L";
    RoundTrip(dup, dupBack);
    ASSERT_NE(nullptr, dupBack.GetChanges());
    EXPECT_EQ("Main/a.txt", Text(dupBack.GetChanges()->FetchChangeObjectAt(1)->m_filePath));
    EXPECT_FALSE(dupBack.m_preview);
    EXPECT_EQ("L", Text(dupBack.m_labelToApply));

    CMOXRequestDoDuplicateChangesResp resp, respBack;
    resp.m_resultingFiles.reset(new CMOXFileList());
    resp.m_resultingFiles->AddMOXFileListObjToList(File("Main", "a.txt", "4"), false, false);
    // The item size has to be 4: the values are 32-bit, and the rebase test above shows a reader
    // dropping codes of another size.
    resp.m_actions.reset(new CAdvDynamicArray(4));
    resp.m_actions->AddUInt32(7);
    RoundTrip(resp, respBack);
    // Changes and reasons were left out on purpose around the two lists that are set, so each
    // list's absence has to be marked separately.
    EXPECT_EQ(nullptr, respBack.m_changes.get());
    ASSERT_NE(nullptr, respBack.m_resultingFiles.get());
    EXPECT_EQ(7u, respBack.m_actions->GetUInt32At(1));
    EXPECT_EQ(nullptr, respBack.m_reasons.get());
}
