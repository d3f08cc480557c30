// The promote and rebase rollback messages and the changelist rollback
// messages: field order and presence values against literal bytes.
#include "protocol/CMOXRequestRollbackPromoteRebase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXBranch.h"
#include "records/CMOXRollbackChangePreview.h"
#include "records/CRollbackFileResult.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestRollbackChange.h"
#include "support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }
const std::string kUnsetTime(9, '\0');

template <class T>
std::string DetailsOf(const T& message) {
    CZQReqBuffer b;
    message.GetRequestDetailsIntoBuffer(b);
    return tmoxtest::Details(b);
}

// The details of a plain response: what every response here starts with.
std::string BaseOf(uint16_t type) { return DetailsOf(CZQRequestResponse(type)); }

template <class T>
void Reread(const T& out, T& in) {
    CZQReqBuffer b;
    out.GetRequestDetailsIntoBuffer(b);
    b.ResetCursor();
    in.GetRequestDetailsFromBuffer(b);
    EXPECT_EQ(0u, b.GetRemaining());
}

CRollbackFileResultList* Results(const char* name, int32_t status) {
    auto* list = new CRollbackFileResultList();
    auto* r = new CRollbackFileResult();
    r->m_repositoryPath = "Main";
    r->m_name = name;
    r->m_status = static_cast<eRollbackResult>(status);
    r->m_version = "2";
    list->AddMOXFileListObjToList(r, false, false);
    return list;
}

}  // namespace

TEST(RollbackPromoteRebaseMessages, RequestsOnTheWire) {
    CMOXRequestGetBranchesPromotedTo promotedTo("Dev", "Main");
    EXPECT_EQ(Str("Dev") + Str("Main"), DetailsOf(promotedTo));

    CMOXRequestGetFilesChangedDuringPromote files("Main", "Dev", "Main", 7);
    EXPECT_EQ(Str("Main") + U32(7) + Str("Dev") + Str("Main"), DetailsOf(files));

    CMOXRequestRollbackPromoteOfFile one;
    one.m_destination = "Main";
    one.m_source = "Dev";
    one.m_repository = "Main/src";
    one.m_fileName = "a.c";
    one.m_comment = "undo";
    one.m_force = 1;
    EXPECT_EQ(Str("Main") + U32(0) + Str("Dev") + Str("Main/src") + Str("a.c") + kUnsetTime + Str("undo") +
                  std::string("\x01", 1),
              DetailsOf(one));

    CMOXRequestGetFilesChangedDuringLastRebase rebaseFiles("Dev", "Main");
    EXPECT_EQ(Str("Dev") + Str("Main"), DetailsOf(rebaseFiles));

    CMOXRequestRollbackLastRebaseOfFile rebaseOne;
    rebaseOne.m_branch = "Dev";
    rebaseOne.m_fileName = "a.c";
    EXPECT_EQ(Str("Dev") + Str("") + Str("a.c") + kUnsetTime + Str("") + std::string(1, '\0'), DetailsOf(rebaseOne));

    // Force is stored as 0 or 1 whatever non-zero byte arrives.
    CZQReqBuffer b;
    for (const char* s : {"Dev", "", "a.c"}) b += s;
    b += CVRDateTime();
    b += "";
    b += static_cast<unsigned char>(9);
    b.ResetCursor();
    CMOXRequestRollbackLastRebaseOfFile read;
    read.GetRequestDetailsFromBuffer(b);
    EXPECT_EQ(1, read.m_force);
}

TEST(RollbackPromoteRebaseMessages, ManualMergeVersionsAddDestinationOnlyForAPromote) {
    CMOXRequestGetVersionInfoForManualPromoteRebaseRollback rebase;
    rebase.m_branch = "Dev";
    rebase.m_file = "Main/a.c";
    rebase.m_resultText = "3";
    rebase.m_destination = "ignored";
    EXPECT_EQ(std::string("\x01", 1) + Str("Dev") + Str("Main/a.c") + Str("3"), DetailsOf(rebase));

    CMOXRequestGetVersionInfoForManualPromoteRebaseRollback promote;
    promote.m_rebase = 0;
    promote.m_branch = "Dev";
    promote.m_destination = "Main";
    promote.m_destinationOwnerId = 0x0102;
    EXPECT_EQ(std::string(1, '\0') + Str("Dev") + Str("") + Str("") + Str("Main") + U32(0x0102), DetailsOf(promote));
    CMOXRequestGetVersionInfoForManualPromoteRebaseRollback back;
    Reread(promote, back);
    EXPECT_EQ(0, back.m_rebase);
    EXPECT_EQ("Main", Text(back.m_destination));

    CMOXRequestGetVersionInfoForManualPromoteRebaseRollbackResponse versions, versionsBack;
    versions.m_mergeVersion = "2";
    versions.m_checkoutVersion = "4";
    EXPECT_EQ(BaseOf(1647) + Str("2") + Str("4"), DetailsOf(versions));
    Reread(versions, versionsBack);
    EXPECT_EQ("4", Text(versionsBack.m_checkoutVersion));
}

TEST(RollbackPromoteRebaseMessages, ResponsesCarryTheirListsBehindAPresenceByte) {
    CMOXRequestGetFilesChangedDuringLastRebaseResp none;
    none.m_otherBranch = "Main";
    EXPECT_EQ(BaseOf(1642) + Str("Main") + std::string(1, '\0'), DetailsOf(none));

    CMOXRequestGetFilesChangedDuringLastRebaseResp rebase, rebaseBack;
    rebase.m_otherBranch = "Main";
    rebase.m_results.reset(Results("a.c", kRollbackManualMerge));
    Reread(rebase, rebaseBack);
    EXPECT_EQ("Main", Text(rebaseBack.m_otherBranch));
    ASSERT_NE(nullptr, rebaseBack.m_results.get());
    EXPECT_EQ(kRollbackManualMerge, rebaseBack.m_results->FetchRollbackFileResultAt(1)->m_status);

    CMOXRequestGetFilesChangedDuringPromoteResp promote, promoteBack;
    promote.m_results.reset(Results("b.c", kRollbackRestore));
    const std::string details = DetailsOf(promote);
    EXPECT_EQ(BaseOf(1645) + std::string("\x01\x01\x00\x00\x00\x04\x00\x00\x00", 9),
              details.substr(0, BaseOf(1645).size() + 9));
    Reread(promote, promoteBack);
    ASSERT_NE(nullptr, promoteBack.m_results.get());
    EXPECT_EQ("b.c", Text(promoteBack.m_results->FetchRollbackFileResultAt(1)->m_name));

    CMOXRequestRollbackPromoteOfFileResp status, statusBack;
    status.m_fileStatus = kRollbackDone;
    EXPECT_EQ(BaseOf(1646) + U32(2), DetailsOf(status));
    Reread(status, statusBack);
    EXPECT_EQ(2u, statusBack.m_fileStatus);

    CMOXRequestGetBranchesPromotedToResp to, toBack;
    to.m_branches.reset(new CMOXBranchList());
    Reread(to, toBack);
    EXPECT_NE(nullptr, toBack.m_branches.get());
}

TEST(RollbackChangeMessages, PresenceMarkersAreTwoBytes) {
    CMOXRequestRollbackChangePreview preview;
    preview.m_mainline = "Main";
    preview.m_changelistId = 12;
    EXPECT_EQ(Str("Main") + U32(12), DetailsOf(preview));

    CMOXRequestRollbackChangePreviewResp absent;
    EXPECT_EQ(BaseOf(1815) + std::string(2, '\0'), DetailsOf(absent));

    CMOXRequestRollbackChangeResp resp, respBack;
    resp.m_message = "Are you sure?";
    resp.m_preview.reset(new CMOXRollbackChangePreviewList());
    auto* item = new CMOXRollbackChangePreview();
    item->m_status = CMOXRollbackChangePreview::kStatusSuccess;
    resp.m_preview->AddPreview(item);
    const std::string head = BaseOf(1814) + Str("Are you sure?") + std::string("\x01\x00", 2) + U32(1);
    EXPECT_EQ(head, DetailsOf(resp).substr(0, head.size()));
    Reread(resp, respBack);
    EXPECT_EQ("Are you sure?", Text(respBack.m_message));
    ASSERT_NE(nullptr, respBack.m_preview.get());
    EXPECT_EQ(3, respBack.m_preview->FetchPreviewAt(1)->m_status);

    // A reader taking one byte would see the 0x01 and then misread; the
    // response reads the two-byte value and the list behind it.
    CMOXRequestRollbackChangePreviewResp present, presentBack;
    present.m_preview.reset(new CMOXRollbackChangePreviewList());
    Reread(present, presentBack);
    ASSERT_NE(nullptr, presentBack.m_preview.get());
    EXPECT_EQ(0u, presentBack.m_preview->GetCount());
}

TEST(RollbackChangeMessages, RollbackRequestFollowsTheTransferFields) {
    CMOXRequestRollbackChange change;
    CZQRequestFileTransfer bare(1814);
    const std::string transfer = DetailsOf(bare);
    EXPECT_EQ(transfer + Str("") + U32(0xFFFFFFFFu) + U32(0xFFFFFFFFu) + std::string(2, '\0') + Str("") +
                  std::string(2, '\0'),
              DetailsOf(change));
    change.m_mainline = "Main";
    change.m_changelistId = 5;
    change.m_eventId = 6;
    change.m_kind = CMOXRequestRollbackChange::kRollbackToVersion;
    change.m_confirmed = 1;
    change.m_lastOfSeries = 1;
    CMOXRequestRollbackChange back;
    Reread(change, back);
    EXPECT_EQ(5u, back.m_changelistId);
    EXPECT_EQ(6u, back.m_eventId);
    EXPECT_EQ(10, back.m_kind);
    EXPECT_EQ(1, back.m_lastOfSeries);
}
