/*
 * Turns issue-tracker requests and replies into request-buffer bytes and back. Fields are told
 * apart by position alone, so the writing and the reading method of a message must handle the same
 * fields in the same order, with the same widths, payload forms and marker size. Replies let
 * CZQRequestResponse clear, write or read its part before their own; requests handle just their
 * own fields. Clearing returns the members to the defaults declared in the class, which makes an
 * object reusable. The readers return 0 whatever they find, so their result carries no news of a
 * short buffer.
 */
#include "protocol/CMOXRequestExternalIssues.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "protocol/ZQTrackerWire.h"

using ZQOptionalPayload::Get;
using ZQOptionalPayload::ListForm;
using ZQOptionalPayload::Marker;
using ZQOptionalPayload::MembersForm;
using ZQOptionalPayload::Put;
using ZQOptionalPayload::StringListForm;

// ------------------------------------------------------------------ 1781

CMOXRequestExternalIssueGetPluginList::CMOXRequestExternalIssueGetPluginList() : CZQRequest(kType) {}
bool CMOXRequestExternalIssueGetPluginList::ClearRequestDetails() {
    m_activeOnly = 0;
    return true;
}
int CMOXRequestExternalIssueGetPluginList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // The operand's type picks the += overload and with it the width on the wire: one byte here,
    // which ZQReadU8 takes back in the reader.
    buffer += static_cast<unsigned char>(m_activeOnly);
    return 0;
}
int CMOXRequestExternalIssueGetPluginList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_activeOnly = ZQReadU8(buffer);
    return 0;
}

// Built with the request's type number, so 1781 stands for both directions and the number alone
// does not tell a request from its reply. The other replies here follow the same pattern.
CMOXRequestExternalIssueGetPluginListResp::CMOXRequestExternalIssueGetPluginListResp()
    : CZQRequestResponse(CMOXRequestExternalIssueGetPluginList::kType) {}
bool CMOXRequestExternalIssueGetPluginListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_plugins.Reset();
    return true;
}
int CMOXRequestExternalIssueGetPluginListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // The base part goes out first because the reader lets the base class consume its fields
    // before it looks for the plug-in marker.
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    Put<ListForm>(m_plugins.Get(), Marker::kByte, buffer);
    return 0;
}
int CMOXRequestExternalIssueGetPluginListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Form and marker size repeat those of the Put call above. With another marker size on one
    // side, the reader would start the list at the wrong byte.
    Get<ListForm>(m_plugins, Marker::kByte, buffer);
    return 0;
}

// ------------------------------------------------------------------ 1779

CMOXRequestGetExternalIssueFilterList::CMOXRequestGetExternalIssueFilterList() : CZQRequest(kType) {}
bool CMOXRequestGetExternalIssueFilterList::ClearRequestDetails() {
    m_login.Clear();
    m_connection.Empty(0);
    return true;
}
// The login writes itself, password included, so this method never handles the password. It has to
// stay in front, since the reader starts with m_login.Read.
int CMOXRequestGetExternalIssueFilterList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_login.Write(buffer);
    buffer += m_connection;
    return 0;
}
int CMOXRequestGetExternalIssueFilterList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_login.Read(buffer);
    buffer.GetDetail(m_connection);
    return 0;
}

CMOXRequestGetExternalIssueFilterListResp::CMOXRequestGetExternalIssueFilterListResp()
    : CZQRequestResponse(CMOXRequestGetExternalIssueFilterList::kType) {}
bool CMOXRequestGetExternalIssueFilterListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_filters.Reset();
    return true;
}
int CMOXRequestGetExternalIssueFilterListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // Filters are plain strings, hence StringListForm, where the record lists in this file use
    // ListForm. Get passes a bare pointer, so the reply keeps its holder unchanged while writing.
    Put<StringListForm>(m_filters.Get(), Marker::kByte, buffer);
    return 0;
}
int CMOXRequestGetExternalIssueFilterListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    Get<StringListForm>(m_filters, Marker::kByte, buffer);
    return 0;
}

// ------------------------------------------------------------------ 1780

CMOXRequestGetExternalIssueItemList::CMOXRequestGetExternalIssueItemList() : CZQRequest(kType) {}
bool CMOXRequestGetExternalIssueItemList::ClearRequestDetails() {
    m_login.Clear();
    m_connection.Empty(0);
    m_filter.Empty(0);
    return true;
}
// Connection and filter are neighbouring strings of the same type. If just one of the two methods
// swapped them, connection "A" with filter "B" would arrive as connection "B" with filter "A", and
// nothing in the bytes would show it.
int CMOXRequestGetExternalIssueItemList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_login.Write(buffer);
    buffer += m_connection;
    buffer += m_filter;
    return 0;
}
int CMOXRequestGetExternalIssueItemList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_login.Read(buffer);
    buffer.GetDetail(m_connection);
    buffer.GetDetail(m_filter);
    return 0;
}

CMOXRequestGetExternalIssueItemListResp::CMOXRequestGetExternalIssueItemListResp()
    : CZQRequestResponse(CMOXRequestGetExternalIssueItemList::kType) {}
// Drops the held items as well as the base response fields, so a reused reply does not show the
// issues of an earlier filter.
bool CMOXRequestGetExternalIssueItemListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_items.Reset();
    return true;
}
int CMOXRequestGetExternalIssueItemListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    Put<ListForm>(m_items.Get(), Marker::kByte, buffer);
    return 0;
}
int CMOXRequestGetExternalIssueItemListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    Get<ListForm>(m_items, Marker::kByte, buffer);
    return 0;
}

// ------------------------------------------------------------------ 1778

CMOXRequestGetExternalIssueCustomFields::CMOXRequestGetExternalIssueCustomFields() : CZQRequest(kType) {}
bool CMOXRequestGetExternalIssueCustomFields::ClearRequestDetails() {
    m_login.Clear();
    m_connection.Empty(0);
    // The default is 1, unlike the other flags in this file, which clear to 0: a cleared request
    // asks for the details. Keep it equal to the initialiser in the class.
    m_withDetails = 1;
    m_issueIDs.Reset();
    return true;
}
// The flag byte sits between the connection name and the marker of the id list. The reader must
// take it before calling Get, or the flag would be read as the marker.
int CMOXRequestGetExternalIssueCustomFields::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_login.Write(buffer);
    buffer += m_connection;
    buffer += static_cast<unsigned char>(m_withDetails);
    Put<StringListForm>(m_issueIDs.Get(), Marker::kByte, buffer);
    return 0;
}
int CMOXRequestGetExternalIssueCustomFields::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_login.Read(buffer);
    buffer.GetDetail(m_connection);
    m_withDetails = ZQReadU8(buffer);
    Get<StringListForm>(m_issueIDs, Marker::kByte, buffer);
    return 0;
}

CMOXRequestGetExternalIssueCustomFieldsResp::CMOXRequestGetExternalIssueCustomFieldsResp()
    : CZQRequestResponse(CMOXRequestGetExternalIssueCustomFields::kType) {}
bool CMOXRequestGetExternalIssueCustomFieldsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_fields.Reset();
    m_issue.Reset();
    return true;
}
// Both payloads have their own marker and both Put calls run in any case. With no fields but an
// issue set, the reader meets an absent marker first, then a present one followed by the issue's
// members.
int CMOXRequestGetExternalIssueCustomFieldsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    Put<ListForm>(m_fields.Get(), Marker::kByte, buffer);
    Put<MembersForm>(m_issue.Get(), Marker::kByte, buffer);
    return 0;
}
int CMOXRequestGetExternalIssueCustomFieldsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Cleared up front because the issue is read only if the field list read well. Without this, a
    // failed first read would leave the issue of an earlier reply beside the new result.
    m_issue.Reset();
    // The issue's marker can be found only once the field list has been consumed whole, so a
    // failed list ends the reading here.
    if (Get<ListForm>(m_fields, Marker::kByte, buffer)) Get<MembersForm>(m_issue, Marker::kByte, buffer);
    return 0;
}

// ------------------------------------------------------------------ 1783

CMOXRequestExternalIssueValidateFixWorkflow::CMOXRequestExternalIssueValidateFixWorkflow() : CZQRequest(kType) {}
bool CMOXRequestExternalIssueValidateFixWorkflow::ClearRequestDetails() {
    m_login.Clear();
    m_connection.Empty(0);
    // Resetting the holders lets go of both optional payloads, so the next use starts with neither
    // ids nor field values.
    m_issueIDs.Reset();
    m_fieldValues.Reset();
    return true;
}
int CMOXRequestExternalIssueValidateFixWorkflow::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_login.Write(buffer);
    buffer += m_connection;
    Put<StringListForm>(m_issueIDs.Get(), Marker::kByte, buffer);
    Put<ListForm>(m_fieldValues.Get(), Marker::kByte, buffer);
    return 0;
}
// Works like the custom-fields reply: the second payload is emptied first, then read only after
// the first has succeeded. Old field values therefore cannot be paired with newly read issue ids.
int CMOXRequestExternalIssueValidateFixWorkflow::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_login.Read(buffer);
    buffer.GetDetail(m_connection);
    m_fieldValues.Reset();
    if (Get<StringListForm>(m_issueIDs, Marker::kByte, buffer)) Get<ListForm>(m_fieldValues, Marker::kByte, buffer);
    return 0;
}

CMOXRequestExternalIssueValidateFixWorkflowResp::CMOXRequestExternalIssueValidateFixWorkflowResp()
    : CZQRequestResponse(CMOXRequestExternalIssueValidateFixWorkflow::kType) {}
bool CMOXRequestExternalIssueValidateFixWorkflowResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    // A cleared reply counts as not valid, so a positive answer has to be set or read explicitly.
    m_valid = 0;
    m_message.Empty(0);
    return true;
}
// The verdict byte comes before the text, and the text is written for either verdict, so the
// layout does not depend on m_valid.
int CMOXRequestExternalIssueValidateFixWorkflowResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_valid);
    buffer += m_message;
    return 0;
}
int CMOXRequestExternalIssueValidateFixWorkflowResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_valid = ZQReadU8(buffer);
    buffer.GetDetail(m_message);
    return 0;
}

// ------------------------------------------------------------------ 1782

CMOXRequestExternalIssueProcessAttachments::CMOXRequestExternalIssueProcessAttachments() : CZQRequest(kType) {}
bool CMOXRequestExternalIssueProcessAttachments::ClearRequestDetails() {
    m_login.Clear();
    // The same 0xFFFFFFFF appears in the class initialiser and in the reader's ZQReadU32 call;
    // change all three together.
    m_changelist = 0xFFFFFFFFu;
    m_branch.Empty(0);
    m_toChangelist = 0;
    m_attachments.Reset();
    return true;
}
// The numbers differ in width: the changelist takes four bytes and m_toChangelist one. The casts
// select those overloads, and the reader mirrors them with ZQReadU32 and ZQReadU8.
int CMOXRequestExternalIssueProcessAttachments::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_login.Write(buffer);
    buffer += static_cast<unsigned int>(m_changelist);
    buffer += m_branch;
    buffer += static_cast<unsigned char>(m_toChangelist);
    Put<ListForm>(m_attachments.Get(), Marker::kByte, buffer);
    return 0;
}
int CMOXRequestExternalIssueProcessAttachments::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_login.Read(buffer);
    m_changelist = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_branch);
    m_toChangelist = ZQReadU8(buffer);
    Get<ListForm>(m_attachments, Marker::kByte, buffer);
    return 0;
}

CMOXRequestExternalIssueProcessAttachmentsResp::CMOXRequestExternalIssueProcessAttachmentsResp()
    : CZQRequestResponse(CMOXRequestExternalIssueProcessAttachments::kType) {}
bool CMOXRequestExternalIssueProcessAttachmentsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_failed.Reset();
    return true;
}
int CMOXRequestExternalIssueProcessAttachmentsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    Put<ListForm>(m_failed.Get(), Marker::kByte, buffer);
    return 0;
}
// The failed attachments are the only payload after the base fields, so no later read depends on
// the outcome of Get and its result is not used.
int CMOXRequestExternalIssueProcessAttachmentsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    Get<ListForm>(m_failed, Marker::kByte, buffer);
    return 0;
}
