/*
 * Carries the label messages between their fields and the wire buffer. Writers and readers are
 * pairs that must agree on field order, as most fields are plain strings and numbers told apart by
 * position. A list that fails to read ends the reading at once: the two requests that hold lists
 * return 1, while the replies return 0 and leave the later fields as they were. Several
 * ClearRequestDetails methods reset little or nothing, so reusing a request object means setting
 * its fields again; the replies do reset their own fields.
 */
#include "protocol/CMOXRequestLabel.h"

#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXRule.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/MOXIdList.h"
#include "protocol/MOXOptionalPayload.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// Both id lists of type 1573 go through this pair, so their count and items keep one format.
void WriteIdList(const std::vector<int32_t>& list, CZQReqBuffer& buffer) { MOXIdList::Write(list, buffer); }
bool ReadIdList(std::vector<int32_t>& list, CZQReqBuffer& buffer) { return MOXIdList::Read(list, buffer); }

}  // namespace

// ---------------------------------------------------------------------------

CMOXRequestLabelFileOrDirectory::CMOXRequestLabelFileOrDirectory() : CZQRequest(kType) {
    // The defaults are set here because ClearRequestDetails of this class changes nothing.
    m_items.EmptyListAndDeleteContents();
    m_timestamp.UnsetDateTime();
}

// Leaves the items, ids and flags as they are; a reused request still holds its former contents.
bool CMOXRequestLabelFileOrDirectory::ClearRequestDetails() { return true; }

bool CMOXRequestLabelFileOrDirectory::ValidateRequestDetails() { return true; }

int CMOXRequestLabelFileOrDirectory::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_items.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_reserved);
    // The two lists are written one after the other, each with its own count, so nothing here
    // checks that they are equally long.
    WriteIdList(m_fileIds, buffer);
    WriteIdList(m_versions, buffer);
    buffer += m_branch;
    buffer += m_comment;
    buffer += m_label;
    buffer += static_cast<unsigned int>(m_labelId);
    buffer += m_repository;
    buffer += m_version;
    buffer += static_cast<unsigned char>(m_recursive);
    buffer += static_cast<unsigned char>(m_removeFromPreviousVersions);
    buffer += static_cast<unsigned char>(m_apply);
    buffer += m_timestamp;
    return 0;
}

int CMOXRequestLabelFileOrDirectory::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Emptied first, so no items from an earlier use are in the list when the read starts.
    m_items.EmptyListAndDeleteContents();
    if (!m_items.ReadFromReqBuffer(buffer)) return 1;
    m_reserved = ZQReadU32(buffer, 0);
    // The second list is read only if the first one succeeded, since after a cut list the position
    // in the buffer no longer matches a field. The return of 1 leaves the fields from the branch
    // on untouched.
    if (!ReadIdList(m_fileIds, buffer) || !ReadIdList(m_versions, buffer)) return 1;
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_comment);
    buffer.GetDetail(m_label);
    m_labelId = ZQReadU32(buffer, kMOXNoLabelID);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_version);
    m_recursive = ZQReadU8(buffer);
    m_removeFromPreviousVersions = ZQReadU8(buffer);
    // Starts at 1 because 0 has a meaning of its own, taking the label off. A plain 0 default
    // would turn a missing byte into a removal.
    unsigned char apply = 1;
    buffer.GetDetail(&apply);
    m_apply = apply;
    buffer.GetDetail(m_timestamp);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestUpdateLabel::CMOXRequestUpdateLabel() : CZQRequest(kType) {
    CMOXRequestUpdateLabel::ClearRequestDetails();
    // Set apart from the call above, which resets only texts; these ids and flags are not touched
    // by a later clear.
    m_labelId = kMOXNoLabelID;
    m_mainlineId = 0xFFFFFFFFu;
    m_branchId = 0xFFFFFFFFu;
    m_hidden = 0;
    m_create = 0;
    m_nameChanged = 0;
}

// Resets the two names and the description. The ids, the mainline and branch texts and the three
// flags keep their values.
bool CMOXRequestUpdateLabel::ClearRequestDetails() {
    m_currentName = CZQString();
    m_name = CZQString();
    m_description = CZQString();
    return true;
}

bool CMOXRequestUpdateLabel::ValidateRequestDetails() { return true; }

int CMOXRequestUpdateLabel::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_labelId);
    buffer += m_currentName;
    buffer += m_name;
    buffer += m_description;
    // Each id is followed by its name, mainline first and then branch; 0xFFFFFFFF stands in the id
    // when none is set.
    buffer += static_cast<unsigned int>(m_mainlineId);
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_branchId);
    buffer += m_branch;
    buffer += static_cast<unsigned char>(m_hidden);
    buffer += static_cast<unsigned char>(m_create);
    buffer += static_cast<unsigned char>(m_nameChanged);
    return 0;
}

int CMOXRequestUpdateLabel::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_labelId = ZQReadU32(buffer, kMOXNoLabelID);
    buffer.GetDetail(m_currentName);
    buffer.GetDetail(m_name);
    buffer.GetDetail(m_description);
    m_mainlineId = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_mainline);
    m_branchId = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_branch);
    m_hidden = ZQReadU8(buffer);
    m_create = ZQReadU8(buffer);
    m_nameChanged = ZQReadU8(buffer);
    return 0;
}

CMOXRequestUpdateLabelResp::CMOXRequestUpdateLabelResp() : CZQRequestResponse(CMOXRequestUpdateLabel::kType) {
    CMOXRequestUpdateLabelResp::ClearRequestDetails();
}

bool CMOXRequestUpdateLabelResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    // Back to the no-label value, so an id from an earlier reply cannot be taken for the label of
    // the next one.
    m_labelId = kMOXNoLabelID;
    return true;
}

int CMOXRequestUpdateLabelResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_labelId);
    return 0;
}

int CMOXRequestUpdateLabelResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_labelId = ZQReadU32(buffer, kMOXNoLabelID);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestDeleteLabel::CMOXRequestDeleteLabel() : CZQRequest(kType) {
    CMOXRequestDeleteLabel::ClearRequestDetails();
}

// Resets nothing: the label id and the three texts last until they are set or read again.
bool CMOXRequestDeleteLabel::ClearRequestDetails() { return true; }

bool CMOXRequestDeleteLabel::ValidateRequestDetails() { return true; }

int CMOXRequestDeleteLabel::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_labelId);
    buffer += m_name;
    buffer += m_mainline;
    buffer += m_branch;
    return 0;
}

int CMOXRequestDeleteLabel::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_labelId = ZQReadU32(buffer, kMOXNoLabelID);
    buffer.GetDetail(m_name);
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_branch);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestSearchLabel::CMOXRequestSearchLabel() : CZQRequest(kType) {
    CMOXRequestSearchLabel::ClearRequestDetails();
}

// Defined here because the header only declares CMOXRuleList by name, and deleting an owned list
// needs the full type.
CMOXRequestSearchLabel::~CMOXRequestSearchLabel() = default;

bool CMOXRequestSearchLabel::ClearRequestDetails() {
    // A list read from the wire is freed; a sender's list stays the sender's.
    m_rules.Reset();
    return true;
}

bool CMOXRequestSearchLabel::ValidateRequestDetails() { return true; }

int CMOXRequestSearchLabel::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // Get() is null when no rules were set; the presence byte then tells the reader that no list
    // follows.
    SerializeUtils::WriteIfExists(m_rules.Get(), buffer);
    buffer += m_mainline;
    return 0;
}

int CMOXRequestSearchLabel::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Uses the general Read with two functions, one to create the list and one to fill it, so that
    // the rules are read by CMOXBranchRepoRule::ReadRuleList.
    const bool ok = MOXOptionalPayload::Read(
        buffer, m_rules, [] { return new CMOXRuleList(); },
        [](CMOXRuleList& list, CZQReqBuffer& b) { return CMOXBranchRepoRule::ReadRuleList(list, b); });
    // Stops before the mainline, which would otherwise be read from the middle of a broken rule
    // list.
    if (!ok) return 1;
    buffer.GetDetail(m_mainline);
    return 0;
}

CMOXRequestSearchLabelResp::CMOXRequestSearchLabelResp() : CZQRequestResponse(CMOXRequestSearchLabel::kType) {
    CMOXRequestSearchLabelResp::ClearRequestDetails();
}

bool CMOXRequestSearchLabelResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_labels.Reset();
    return true;
}

int CMOXRequestSearchLabelResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_labels.Get(), buffer);
    return 0;
}

int CMOXRequestSearchLabelResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Nothing follows the labels, so the result is not needed to decide whether to read on.
    MOXOptionalPayload::ReadList(buffer, m_labels);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetEnhancedLabelList::CMOXRequestGetEnhancedLabelList() : CZQRequest(kType) {
    CMOXRequestGetEnhancedLabelList::ClearRequestDetails();
    // These values are set here since the clear above does nothing. The reader uses the same
    // 0xFFFFFFFF for the reserved field.
    m_reserved = 0xFFFFFFFFu;
    m_branch = CZQString();
    m_file = CZQString();
}

bool CMOXRequestGetEnhancedLabelList::ClearRequestDetails() { return true; }

bool CMOXRequestGetEnhancedLabelList::ValidateRequestDetails() { return true; }

int CMOXRequestGetEnhancedLabelList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_reserved);
    buffer += m_branch;
    buffer += m_file;
    return 0;
}

int CMOXRequestGetEnhancedLabelList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    m_reserved = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_file);
    return 0;
}

CMOXRequestGetEnhancedLabelListResp::CMOXRequestGetEnhancedLabelListResp()
    : CZQRequestResponse(CMOXRequestGetEnhancedLabelList::kType) {
    CMOXRequestGetEnhancedLabelListResp::ClearRequestDetails();
}

bool CMOXRequestGetEnhancedLabelListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_labels.Reset();
    m_mainlines.Reset();
    m_labelLists.Reset();
    // The flag comes last on the wire and a cut list keeps the reader from reaching it, so this 0
    // is what a cleared reply shows in that case.
    m_legacyLabelsPending = 0;
    return true;
}

int CMOXRequestGetEnhancedLabelListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // The order is labels, mainline names, label lists. The last two belong together, one label
    // list for each mainline.
    SerializeUtils::WriteIfExists(m_labels.Get(), buffer);
    SerializeUtils::WriteIfExists(m_mainlines.Get(), buffer);
    SerializeUtils::WriteIfExists(m_labelLists.Get(), buffer);
    buffer += static_cast<unsigned char>(m_legacyLabelsPending);
    return 0;
}

int CMOXRequestGetEnhancedLabelListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Each list must read whole before the next is tried. If the mainline names are cut, for
    // example, the labels are already in place, but the label lists and the pending flag keep what
    // they held before the read.
    if (!MOXOptionalPayload::ReadList(buffer, m_labels)) return 0;
    if (!MOXOptionalPayload::ReadList(buffer, m_mainlines)) return 0;
    if (!MOXOptionalPayload::ReadList(buffer, m_labelLists)) return 0;
    m_legacyLabelsPending = ZQReadU8(buffer);
    return 0;
}
