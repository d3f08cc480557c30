/*
 * Carries four tracker queries and their replies over the request buffer. Requests write plain
 * texts and numbers, while lists travel as optional payloads through the shared Put and Get
 * templates, whose form argument selects the encoding for a string list or for another kind of
 * list. Writer and reader of a class must use the same field order, form and marker size, since
 * nothing in the stream identifies a field. Two replies hold a pair of payloads, and there the
 * second is read only after the first was obtained.
 */
#include "protocol/CMOXRequestZQItemQueries.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "protocol/ZQTrackerWire.h"

using ZQOptionalPayload::Get;
using ZQOptionalPayload::ListForm;
using ZQOptionalPayload::Marker;
using ZQOptionalPayload::Put;
using ZQOptionalPayload::StringListForm;

// ------------------------------------------------------------------ 1769

CMOXRequestGetZQCoreItemListForBranch::CMOXRequestGetZQCoreItemListForBranch() : CZQRequest(kType) {}
bool CMOXRequestGetZQCoreItemListForBranch::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_branch.Empty(0);
    // This default appears three times: in the header's initialiser, here and as the fallback when
    // reading. All three must agree, or a cleared, a new and a partly read request would differ.
    m_tableCode = 0x64666374;
    m_flag = 0;
    return true;
}
int CMOXRequestGetZQCoreItemListForBranch::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_branch;
    buffer += static_cast<unsigned int>(m_tableCode);
    // The flag is the last field and goes out as a single byte through the unsigned char overload;
    // a wider cast would no longer match ZQReadU8.
    buffer += static_cast<unsigned char>(m_flag);
    return 0;
}
int CMOXRequestGetZQCoreItemListForBranch::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_branch);
    m_tableCode = ZQReadU32(buffer, 0x64666374);
    m_flag = ZQReadU8(buffer);
    return 0;
}

CMOXRequestGetZQCoreItemListForBranchResp::CMOXRequestGetZQCoreItemListForBranchResp()
    : CZQRequestResponse(CMOXRequestGetZQCoreItemListForBranch::kType) {}
bool CMOXRequestGetZQCoreItemListForBranchResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    // Both payloads are dropped together because the ids are matched to the texts by position, and
    // one list without the other has no meaning.
    m_texts.Reset();
    m_ids.Reset();
    return true;
}
int CMOXRequestGetZQCoreItemListForBranchResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // The payload is passed as whatever Get() holds, and the marker written with it tells the
    // reader whether a list follows. Both Put calls run even when one list is unset.
    Put<StringListForm>(m_texts.Get(), Marker::kByte, buffer);
    Put<ListForm>(m_ids.Get(), Marker::kByte, buffer);
    return 0;
}
int CMOXRequestGetZQCoreItemListForBranchResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The ids are dropped before anything is read, because the next line may skip them. Without
    // this, a reused reply could pair old ids with new texts or with none.
    m_ids.Reset();
    // The result of the first Get guards the second: when it is false, no ids are read and m_ids
    // stays unset.
    if (Get<StringListForm>(m_texts, Marker::kByte, buffer)) Get<ListForm>(m_ids, Marker::kByte, buffer);
    return 0;
}

// ------------------------------------------------------------------ 1770

CMOXRequestGetBranchListForZQCoreItem::CMOXRequestGetBranchListForZQCoreItem() : CZQRequest(kType) {}
bool CMOXRequestGetBranchListForZQCoreItem::ClearRequestDetails() {
    m_mainline.Empty(0);
    // The connection is held by value, so clearing assigns a default-constructed record.
    m_connection = CMOXZQDatabaseConfiguration();
    m_tableCode = 0x64666374;
    m_itemNumber = 0;
    return true;
}
int CMOXRequestGetBranchListForZQCoreItem::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    // The connection writes its own members straight into the stream between the mainline and the
    // table code. A change to that record's layout therefore shifts the two numbers behind it.
    m_connection.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_tableCode);
    buffer += static_cast<unsigned int>(m_itemNumber);
    return 0;
}
int CMOXRequestGetBranchListForZQCoreItem::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    m_connection.ReadMembersFromReqBuffer(buffer);
    m_tableCode = ZQReadU32(buffer, 0x64666374);
    // The item number falls back to 0 here, while the query for change objects uses 0xFFFFFFFF;
    // each follows its own class's initialiser.
    m_itemNumber = ZQReadU32(buffer, 0);
    return 0;
}

CMOXRequestGetBranchListForZQCoreItemResp::CMOXRequestGetBranchListForZQCoreItemResp()
    : CZQRequestResponse(CMOXRequestGetBranchListForZQCoreItem::kType) {}
bool CMOXRequestGetBranchListForZQCoreItemResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_branchIDs.Reset();
    m_second.Reset();
    return true;
}
int CMOXRequestGetBranchListForZQCoreItemResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    Put<ListForm>(m_branchIDs.Get(), Marker::kByte, buffer);
    Put<ListForm>(m_second.Get(), Marker::kByte, buffer);
    return 0;
}
int CMOXRequestGetBranchListForZQCoreItemResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Same order as in the item list reply: the second array is dropped first, so that a skipped
    // read cannot leave the one from an earlier reply.
    m_second.Reset();
    if (Get<ListForm>(m_branchIDs, Marker::kByte, buffer)) Get<ListForm>(m_second, Marker::kByte, buffer);
    return 0;
}

// ------------------------------------------------------------------ 1818

CMOXRequestGetChangeObjectListForZQCoreItem::CMOXRequestGetChangeObjectListForZQCoreItem() : CZQRequest(kType) {}
bool CMOXRequestGetChangeObjectListForZQCoreItem::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_itemText.Empty(0);
    // Both numbers clear to 0xFFFFFFFF, unlike in the two requests above, and the reader uses the
    // same value as its fallback. A 0 that arrives is thus distinct from a number that was not
    // read.
    m_tableCode = 0xFFFFFFFFu;
    m_itemNumber = 0xFFFFFFFFu;
    return true;
}
int CMOXRequestGetChangeObjectListForZQCoreItem::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_itemText;
    buffer += static_cast<unsigned int>(m_tableCode);
    buffer += static_cast<unsigned int>(m_itemNumber);
    return 0;
}
int CMOXRequestGetChangeObjectListForZQCoreItem::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_itemText);
    m_tableCode = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_itemNumber = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

CMOXRequestGetChangeObjectListForZQCoreItemResp::CMOXRequestGetChangeObjectListForZQCoreItemResp()
    : CZQRequestResponse(CMOXRequestGetChangeObjectListForZQCoreItem::kType) {}
bool CMOXRequestGetChangeObjectListForZQCoreItemResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_changes.Reset();
    return true;
}
int CMOXRequestGetChangeObjectListForZQCoreItemResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    Put<ListForm>(m_changes.Get(), Marker::kByte, buffer);
    return 0;
}
int CMOXRequestGetChangeObjectListForZQCoreItemResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The result of Get is not needed, since no further field depends on it; callers look at
    // m_changes to see whether a list came.
    Get<ListForm>(m_changes, Marker::kByte, buffer);
    return 0;
}

// ------------------------------------------------------------------ 1776

CMOXRequestGetTrackChangesList::CMOXRequestGetTrackChangesList() : CZQRequest(kType) {}
bool CMOXRequestGetTrackChangesList::ClearRequestDetails() {
    m_branch.Empty(0);
    m_mainline.Empty(0);
    m_itemText.Empty(0);
    // The kind and the selection are reset as a pair, because the number in m_selection can only
    // be understood through its kind.
    m_selectionKind = kChangelist;
    m_selection = 0xFFFFFFFFu;
    m_changes.Reset();
    return true;
}
int CMOXRequestGetTrackChangesList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    buffer += m_mainline;
    buffer += m_itemText;
    // The kind takes two bytes, matching the short that the reader passes to GetDetail. Widening
    // it would shift the selection and the change list.
    buffer += static_cast<short>(m_selectionKind);
    buffer += static_cast<unsigned int>(m_selection);
    Put<ListForm>(m_changes.Get(), Marker::kByte, buffer);
    return 0;
}
int CMOXRequestGetTrackChangesList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_itemText);
    // The read goes through a local short, preset so that a read that stores nothing selects
    // kChangelist, the value a cleared request has.
    short kind = kChangelist;
    buffer.GetDetail(&kind);
    m_selectionKind = kind;
    m_selection = ZQReadU32(buffer, 0xFFFFFFFFu);
    // The change list is the last field, so nothing has to be skipped or guarded when it is
    // absent.
    Get<ListForm>(m_changes, Marker::kByte, buffer);
    return 0;
}

CMOXRequestGetTrackChangesListResp::CMOXRequestGetTrackChangesListResp()
    : CZQRequestResponse(CMOXRequestGetTrackChangesList::kType) {}
bool CMOXRequestGetTrackChangesListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_value = 0;
    m_lines.Reset();
    return true;
}
int CMOXRequestGetTrackChangesListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_value);
    Put<StringListForm>(m_lines.Get(), Marker::kByte, buffer);
    return 0;
}
int CMOXRequestGetTrackChangesListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The number sits ahead of the lines and is present whether or not there is a list, so it has
    // to be taken off before the list's marker.
    m_value = ZQReadU32(buffer, 0);
    Get<StringListForm>(m_lines, Marker::kByte, buffer);
    return 0;
}
