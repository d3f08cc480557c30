/*
 * Packs and unpacks the messages that list the changes available for duplication and then
 * duplicate them, as a preview or for real. Lists are optional: a presence byte comes first and
 * the list follows only when that byte is nonzero. A list that cannot be read ends the reading of
 * its message, because the position of the next field is then unknown. The duplicate request can
 * either borrow a sender's list or own one it read, and its writer uses the same pointer for both.
 */
#include "protocol/CMOXRequestDuplicateChanges.h"

#include "records/CMOXChangeObject.h"
#include "records/CMOXFileListObj.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// Any nonzero byte counts as true, not just the 1 that the writers here produce.
bool GetFlag(CZQReqBuffer& buffer) { return ZQReadU8(buffer) != 0; }

// A change list after its presence byte; null when it could not be read.
std::unique_ptr<CMOXChangeObjectList> ReadChanges(CZQReqBuffer& buffer) {
    std::unique_ptr<CMOXChangeObjectList> list(new CMOXChangeObjectList());
    // Dropping the list here frees a partly filled one, so callers get a whole list or null.
    if (!list->ReadFromReqBuffer(buffer)) list.reset();
    return list;
}

}  // namespace

// ---------------------------------------------------------------- list of changes

CMOXRequestGetDuplicateChangesList::CMOXRequestGetDuplicateChangesList() : CZQRequest(kType) {}

bool CMOXRequestGetDuplicateChangesList::ClearRequestDetails() {
    m_sourceBranch.Empty(0);
    m_mainline.Empty(0);
    m_connection.Empty(0);
    m_setKind = 0;
    // The same value is passed to ZQReadU32 when the request is read; keep the two in step.
    m_setId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestGetDuplicateChangesList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_sourceBranch;
    buffer += m_mainline;
    buffer += m_connection;
    buffer += static_cast<short>(m_setKind);
    buffer += static_cast<unsigned int>(m_setId);
    return 0;
}

int CMOXRequestGetDuplicateChangesList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_sourceBranch);
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_connection);
    short kind = 0;
    buffer.GetDetail(&kind);
    m_setKind = kind;
    m_setId = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

CMOXRequestGetDuplicateChangesListResp::CMOXRequestGetDuplicateChangesListResp()
    : CZQRequestResponse(CMOXRequestGetDuplicateChangesList::kType) {}
// Defined here, where the record headers are included, because unique_ptr needs the complete list
// type to delete it.
CMOXRequestGetDuplicateChangesListResp::~CMOXRequestGetDuplicateChangesListResp() = default;

bool CMOXRequestGetDuplicateChangesListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_changes.reset();
    return true;
}

int CMOXRequestGetDuplicateChangesListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_changes ? 1 : 0);
    if (m_changes) m_changes->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetDuplicateChangesListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_changes.reset();
    // m_changes ends up null both when the list was absent and when it could not be read.
    if (GetFlag(buffer)) m_changes = ReadChanges(buffer);
    return 0;
}

// ---------------------------------------------------------------- duplicate

CMOXRequestDoDuplicateChanges::CMOXRequestDoDuplicateChanges() : CZQRequest(kType) {}
CMOXRequestDoDuplicateChanges::~CMOXRequestDoDuplicateChanges() = default;

bool CMOXRequestDoDuplicateChanges::ClearRequestDetails() {
    // m_changes may point into m_ownedChanges, so it is set to null before the owned list is
    // deleted.
    m_changes = nullptr;
    m_ownedChanges.reset();
    m_mainline.Empty(0);
    m_sourceBranch.Empty(0);
    m_destinationBranch.Empty(0);
    m_comment.Empty(0);
    m_labelToApply.Empty(0);
    m_labelToApplyId = 0xFFFFFFFFu;
    // A cleared request only previews; duplicating for real requires setting this to false.
    m_preview = true;
    m_serverAutoMerge = true;
    return true;
}

// Borrows the list without copying it, so the caller must keep it alive until the request has been
// written or cleared. A list owned from an earlier read is released.
void CMOXRequestDoDuplicateChanges::SetChanges(const CMOXChangeObjectList* changes) {
    m_ownedChanges.reset();
    m_changes = changes;
}

int CMOXRequestDoDuplicateChanges::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_changes ? 1 : 0);
    if (m_changes) m_changes->WriteToReqBuffer(buffer);
    buffer += m_mainline;
    buffer += m_sourceBranch;
    buffer += m_destinationBranch;
    buffer += m_comment;
    buffer += m_labelToApply;
    buffer += static_cast<unsigned int>(m_labelToApplyId);
    buffer += static_cast<unsigned char>(m_preview ? 1 : 0);
    buffer += static_cast<unsigned char>(m_serverAutoMerge ? 1 : 0);
    return 0;
}

int CMOXRequestDoDuplicateChanges::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_changes = nullptr;
    m_ownedChanges.reset();
    if (GetFlag(buffer)) {
        m_ownedChanges = ReadChanges(buffer);
        // The pointer now refers to the owned list and stays valid until the next read, clear or
        // SetChanges.
        m_changes = m_ownedChanges.get();
        // The remaining fields are skipped and keep their earlier values. The result is still 0,
        // so this case shows only as a null m_changes.
        if (!m_changes) return 0;
    }
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_sourceBranch);
    buffer.GetDetail(m_destinationBranch);
    buffer.GetDetail(m_comment);
    buffer.GetDetail(m_labelToApply);
    m_labelToApplyId = ZQReadU32(buffer, 0xFFFFFFFFu);
    // Both start as 1, the cleared state, so a GetDetail that leaves them untouched yields a
    // preview and not a real run.
    unsigned char preview = 1, merge = 1;
    buffer.GetDetail(&preview);
    buffer.GetDetail(&merge);
    m_preview = preview != 0;
    m_serverAutoMerge = merge != 0;
    return 0;
}

CMOXRequestDoDuplicateChangesResp::CMOXRequestDoDuplicateChangesResp()
    : CZQRequestResponse(CMOXRequestDoDuplicateChanges::kType) {}
CMOXRequestDoDuplicateChangesResp::~CMOXRequestDoDuplicateChangesResp() = default;

bool CMOXRequestDoDuplicateChangesResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_changes.reset();
    m_resultingFiles.reset();
    m_actions.reset();
    m_reasons.reset();
    return true;
}

int CMOXRequestDoDuplicateChangesResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // Each of the four parts has its own presence byte, so a missing one still takes up a byte.
    // With only m_actions set, the sequence is 0, 0, 1, the codes, 0.
    buffer += static_cast<unsigned char>(m_changes ? 1 : 0);
    if (m_changes) m_changes->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_resultingFiles ? 1 : 0);
    if (m_resultingFiles) m_resultingFiles->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_actions ? 1 : 0);
    if (m_actions) m_actions->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_reasons ? 1 : 0);
    if (m_reasons) m_reasons->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestDoDuplicateChangesResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_changes.reset();
    m_resultingFiles.reset();
    m_actions.reset();
    m_reasons.reset();
    // A presence byte of 0 short-circuits the condition and reading goes on with the next part.
    // With a nonzero byte the list is read and assigned inside the condition, and a null result
    // ends the method, leaving the later parts null from the resets above.
    if (GetFlag(buffer) && !(m_changes = ReadChanges(buffer))) return 0;
    if (GetFlag(buffer) && !CMOXPromoteRebaseResp::ReadFiles(buffer, m_resultingFiles)) return 0;
    if (GetFlag(buffer) && !CMOXPromoteRebaseResp::ReadCodes(buffer, m_actions)) return 0;
    // Nothing follows this part, so its result does not need to be checked.
    if (GetFlag(buffer)) CMOXPromoteRebaseResp::ReadCodes(buffer, m_reasons);
    return 0;
}
