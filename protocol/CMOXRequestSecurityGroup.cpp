/*
 * Writes and reads the security group messages, with fields in a fixed order that each writer
 * shares with its reader. Messages with lists, details or id arrays that may arrive cut keep a
 * completeness flag in several classes; the readers return 0 in any case, so after a read a caller
 * asks IsComplete where it exists. The optional parts of the list, detail and save messages follow
 * a presence byte, are read into a local object and are handed to the member once they have been
 * read in full. Clearing sets the flag to true again, so it says something about a message only
 * after a read.
 */
#include "protocol/CMOXRequestSecurityGroup.h"

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestGen.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// An id array of 4-byte items; anything else empties it and gives false.
bool ReadIds(CAdvDynamicArray& ids, CZQReqBuffer& buffer) {
    // The count is tested before GetItemSize, so the size of item 1 is asked for only when there
    // is an item. Three 4-byte ids pass; three 8-byte items do not, and the caller gets an empty
    // array and false.
    if (ids.ReadFromReqBuffer(buffer) && (ids.GetCount() == 0 || ids.GetItemSize(1) == 4)) {
        // An empty array is accepted whatever item size it was sent with, and is replaced by one
        // set up for 4-byte items so that ids can be added to it later.
        if (ids.GetCount() == 0) ids = CAdvDynamicArray(4);
        return true;
    }
    ids = CAdvDynamicArray(4);
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------

CMOXRequestSetSecGroupInfo::CMOXRequestSetSecGroupInfo() : CZQRequest(kType) {}

bool CMOXRequestSetSecGroupInfo::ClearRequestDetails() {
    m_groupName.Empty(0);
    m_newGroup = 0;
    m_descriptionSet = 0;
    m_description.Empty(0);
    m_noteSet = 0;
    m_note.Empty(0);
    m_usersToAdd.EmptyListAndDeleteContents();
    m_usersToRemove.EmptyListAndDeleteContents();
    // Assigning a fresh array both drops the ids and restores the 4-byte item size.
    m_commandsToGrant = CAdvDynamicArray(4);
    m_commandsToRevoke = CAdvDynamicArray(4);
    m_complete = true;
    return true;
}

// Description and note are written even when their set flags are 0, which keeps the layout the
// same for all requests; the flags tell the receiver whether the strings count.
int CMOXRequestSetSecGroupInfo::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_groupName;
    buffer += static_cast<unsigned char>(m_newGroup);
    buffer += static_cast<unsigned char>(m_descriptionSet);
    buffer += m_description;
    buffer += static_cast<unsigned char>(m_noteSet);
    buffer += m_note;
    m_usersToAdd.WriteToReqBuffer(buffer);
    m_usersToRemove.WriteToReqBuffer(buffer);
    m_commandsToGrant.WriteToReqBuffer(buffer);
    m_commandsToRevoke.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestSetSecGroupInfo::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Starting from empty members matters here because the reads below can stop early, and the
    // members not reached then stay empty.
    ClearRequestDetails();
    bool ok = buffer.GetDetail(m_groupName);
    m_newGroup = ZQReadU8(buffer);
    m_descriptionSet = ZQReadU8(buffer);
    // GetDetail stands before ok, so the string is read even after an earlier failure. The lists
    // below have ok first and are skipped once something has failed: if m_usersToRemove cannot be
    // read, both command arrays stay empty and m_complete becomes false.
    ok = buffer.GetDetail(m_description) && ok;
    m_noteSet = ZQReadU8(buffer);
    ok = buffer.GetDetail(m_note) && ok;
    ok = ok && m_usersToAdd.ReadFromReqBuffer(buffer);
    ok = ok && m_usersToRemove.ReadFromReqBuffer(buffer);
    ok = ok && ReadIds(m_commandsToGrant, buffer);
    ok = ok && ReadIds(m_commandsToRevoke, buffer);
    m_complete = ok;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestRemoveSecGroup::CMOXRequestRemoveSecGroup() : CZQRequest(kType) {}

bool CMOXRequestRemoveSecGroup::ClearRequestDetails() {
    m_groupName.Empty(0);
    return true;
}

int CMOXRequestRemoveSecGroup::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_groupName;
    return 0;
}

int CMOXRequestRemoveSecGroup::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Emptied first so that nothing of an earlier name can remain in a reused request.
    m_groupName.Empty(0);
    buffer.GetDetail(m_groupName);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestRenameSecGroup::CMOXRequestRenameSecGroup() : CZQRequest(kType) {}

bool CMOXRequestRenameSecGroup::ClearRequestDetails() {
    m_currentName.Empty(0);
    m_newName.Empty(0);
    return true;
}

int CMOXRequestRenameSecGroup::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_currentName;
    buffer += m_newName;
    return 0;
}

// The current name comes first and the new one second; reversed in just one of the two methods,
// the rename would run the wrong way round.
int CMOXRequestRenameSecGroup::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_currentName);
    buffer.GetDetail(m_newName);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetSecGroupList::CMOXRequestGetSecGroupList() : CZQRequest(kType) {}

bool CMOXRequestGetSecGroupList::ClearRequestDetails() {
    m_groupName.Empty(0);
    m_groupIds = CAdvDynamicArray(4);
    return true;
}

int CMOXRequestGetSecGroupList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_groupName;
    m_groupIds.WriteToReqBuffer(buffer);
    return 0;
}

// The summary request (1729) inherits this method and its writer, so a change of layout affects
// both message types.
int CMOXRequestGetSecGroupList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_groupName);
    // The result is not kept: an array that cannot be used leaves m_groupIds empty, the same as if
    // no ids had been sent.
    ReadIds(m_groupIds, buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetSecGroupListResp::CMOXRequestGetSecGroupListResp()
    : CZQRequestResponse(CMOXRequestGetSecGroupList::kType) {}

CMOXRequestGetSecGroupListResp::~CMOXRequestGetSecGroupListResp() = default;

bool CMOXRequestGetSecGroupListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_groups.reset();
    m_serverTimestamps.reset();
    m_complete = true;
    return true;
}

// Also serves the summary reply (1729). Two presence bytes are written in any case, so with
// neither part present the reply's own data is 0, 0.
int CMOXRequestGetSecGroupListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_groups ? 1 : 0);
    if (m_groups) m_groups->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_serverTimestamps ? 1 : 0);
    if (m_serverTimestamps) m_serverTimestamps->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetSecGroupListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_groups.reset();
    m_serverTimestamps.reset();
    // Assumed incomplete until the end is reached, so that the early returns below need not set
    // it. Own data of 0, 0 gives two null members and true; a single 0 gives false, as the second
    // presence byte is missing.
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        auto groups = std::make_unique<CMOXSecurityGroupList>();
        // A list needs at least the 4 bytes of its count, so fewer means the reply was cut.
        if (buffer.GetRemaining() < 4) return 0;
        const bool read = groups->ReadFromReqBuffer(buffer);
        // A list that is not there (count -1) or reads badly is dropped.
        if (!read) return 0;
        m_groups = std::move(groups);
    }
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        auto timestamps = std::make_unique<CVRDateTimeList>();
        // On failure here m_groups keeps the list already read, while IsComplete gives false; a
        // non-null m_groups alone does not prove that the whole reply arrived.
        if (buffer.GetRemaining() < 4 || !timestamps->ReadFromReqBuffer(buffer)) return 0;
        m_serverTimestamps = std::move(timestamps);
    }
    m_complete = true;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetSecurityGroupDetail::CMOXRequestGetSecurityGroupDetail() : CZQRequest(kType) {}

bool CMOXRequestGetSecurityGroupDetail::ClearRequestDetails() {
    // The same purpose as in a new object, also passed to ZQReadU32 by the reader.
    m_purpose = kPurposeNew;
    m_groupName.Empty(0);
    return true;
}

int CMOXRequestGetSecurityGroupDetail::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_purpose);
    buffer += m_groupName;
    return 0;
}

int CMOXRequestGetSecurityGroupDetail::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    m_purpose = ZQReadU32(buffer, kPurposeNew);
    buffer.GetDetail(m_groupName);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetSecurityGroupDetailResp::CMOXRequestGetSecurityGroupDetailResp()
    : CZQRequestResponse(CMOXRequestGetSecurityGroupDetail::kType) {}

CMOXRequestGetSecurityGroupDetailResp::~CMOXRequestGetSecurityGroupDetailResp() = default;

bool CMOXRequestGetSecurityGroupDetailResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_detail.reset();
    m_branches.reset();
    m_complete = true;
    return true;
}

// Detail and branches have separate presence bytes, so either can be sent without the other.
int CMOXRequestGetSecurityGroupDetailResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_detail ? 1 : 0);
    if (m_detail) m_detail->WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_branches ? 1 : 0);
    if (m_branches) m_branches->WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetSecurityGroupDetailResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_detail.reset();
    m_branches.reset();
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        auto detail = std::make_unique<CMOXSecurityGroupDetail>();
        // The return also skips the branches: after a failed detail the position in the buffer is
        // no longer known to be the start of the second presence byte.
        if (!detail->ReadMembersFromReqBuffer(buffer)) return 0;
        m_detail = std::move(detail);
    }
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        auto branches = std::make_unique<CMOXBranchesWithSpecificSecurity>();
        if (!branches->ReadMembersFromReqBuffer(buffer)) return 0;
        m_branches = std::move(branches);
    }
    m_complete = true;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestSaveSecurityGroupDetail::CMOXRequestSaveSecurityGroupDetail() : CZQRequest(kType) {}

CMOXRequestSaveSecurityGroupDetail::~CMOXRequestSaveSecurityGroupDetail() = default;

bool CMOXRequestSaveSecurityGroupDetail::ClearRequestDetails() {
    // Both pointers are cleared because after a read m_detail points into m_owned; resetting the
    // owner alone would leave it dangling. A lent record is merely forgotten, not deleted.
    m_detail = nullptr;
    m_owned.reset();
    m_complete = true;
    return true;
}

// Writes through m_detail, whether the record is lent or owned. A lent record must therefore still
// exist at this point, since the request holds no copy of it.
int CMOXRequestSaveSecurityGroupDetail::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_detail ? 1 : 0);
    if (m_detail) m_detail->WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestSaveSecurityGroupDetail::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    // ClearRequestDetails has just set this to true, so it must be turned off after that call. A
    // presence byte of 0 then ends as complete with a null detail, an empty buffer as incomplete.
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        auto detail = std::make_unique<CMOXSecurityGroupDetail>();
        if (!detail->ReadMembersFromReqBuffer(buffer)) return 0;
        // Ownership moves first and m_detail is then taken from m_owned, because the local pointer
        // is null after the move. GetDetail stays valid until the request is cleared, lent another
        // record or destroyed.
        m_owned = std::move(detail);
        m_detail = m_owned.get();
    }
    m_complete = true;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestDuplicateSecGroupInfo::CMOXRequestDuplicateSecGroupInfo() : CZQRequest(kType) {}

bool CMOXRequestDuplicateSecGroupInfo::ClearRequestDetails() {
    // The same value as the member's initializer and the one the reader passes to ZQReadU32; keep
    // the three alike.
    m_groupId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestDuplicateSecGroupInfo::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_groupId);
    return 0;
}

int CMOXRequestDuplicateSecGroupInfo::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_groupId = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}
