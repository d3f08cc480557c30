#include "protocol/CMOXRequestZQCoreItems.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

using ZQOptionalPayload::Get;
using ZQOptionalPayload::Marker;
using ZQOptionalPayload::MembersForm;
using ZQOptionalPayload::Put;

namespace {
// The security list's own read and write.
struct SecurityForm {
    static void Write(const CZQSecurityInfoList& o, CZQReqBuffer& b) { o.WriteToRequestBuffer(b); }
    static bool Read(CZQSecurityInfoList& o, CZQReqBuffer& b) { return o.ReadFromRequestBuffer(b); }
};
// The field value lists write their list form and read their members form.
struct FieldValuesForm {
    static void Write(const CListOfFieldDropdownList& o, CZQReqBuffer& b) { o.WriteToReqBuffer(b); }
    static bool Read(CListOfFieldDropdownList& o, CZQReqBuffer& b) { return o.ReadMembersFromReqBuffer(b); }
};
// The event description is always written in its full form.
struct EventForm {
    static void Write(const CMOXZQProEventWithDisplayInfo& o, CZQReqBuffer& b) { o.WriteMembersToReqBuffer(b, false); }
    static bool Read(CMOXZQProEventWithDisplayInfo& o, CZQReqBuffer& b) { return o.ReadMembersFromReqBuffer(b); }
};
void WriteDate(const CVRDateTime& value, CZQReqBuffer& buffer) { buffer += static_cast<const CVRBaseDateTime&>(value); }
}  // namespace

// ------------------------------------------------------------------ 1658

CMOXRequestGetRepoVUDurIntegrationSettings::CMOXRequestGetRepoVUDurIntegrationSettings() : CZQRequest(kType) {}
bool CMOXRequestGetRepoVUDurIntegrationSettings::ClearRequestDetails() {
    m_branch.Empty(0);
    m_repositories.EmptyListAndDeleteContents();
    return true;
}
int CMOXRequestGetRepoVUDurIntegrationSettings::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    m_repositories.WriteToReqBuffer(buffer);
    return 0;
}
int CMOXRequestGetRepoVUDurIntegrationSettings::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_branch);
    m_repositories.EmptyListAndDeleteContents();
    if (!MOXWire::ReadStringListWhole(buffer, m_repositories)) m_repositories.EmptyListAndDeleteContents();
    return 0;
}

CMOXRequestGetRepoVUDurIntegrationSettingsResp::CMOXRequestGetRepoVUDurIntegrationSettingsResp()
    : CZQRequestResponse(CMOXRequestGetRepoVUDurIntegrationSettings::kType) {}
bool CMOXRequestGetRepoVUDurIntegrationSettingsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_text.Empty(0);
    m_strings.EmptyListAndDeleteContents();
    m_integrations.EmptyListAndDeleteContents();
    return true;
}
int CMOXRequestGetRepoVUDurIntegrationSettingsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_text;
    m_strings.WriteToReqBuffer(buffer);
    m_integrations.WriteToReqBuffer(buffer);
    return 0;
}
int CMOXRequestGetRepoVUDurIntegrationSettingsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_text);
    m_strings.EmptyListAndDeleteContents();
    m_integrations.EmptyListAndDeleteContents();
    if (!MOXWire::ReadStringListWhole(buffer, m_strings)) {
        m_strings.EmptyListAndDeleteContents();
        return 0;
    }
    if (!m_integrations.ReadFromReqBuffer(buffer)) m_integrations.EmptyListAndDeleteContents();
    return 0;
}

// ------------------------------------------------------------------ 1765

CMOXRequestGetZQFieldDisplayNameList::CMOXRequestGetZQFieldDisplayNameList() : CZQRequest(kType) {}
bool CMOXRequestGetZQFieldDisplayNameList::ClearRequestDetails() {
    m_connection = CMOXZQDatabaseConfiguration();
    return true;
}
int CMOXRequestGetZQFieldDisplayNameList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_connection.WriteMembersToReqBuffer(buffer);
    return 0;
}
int CMOXRequestGetZQFieldDisplayNameList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_connection.ReadMembersFromReqBuffer(buffer);
    return 0;
}

CMOXRequestGetZQFieldDisplayNameListResp::CMOXRequestGetZQFieldDisplayNameListResp()
    : CZQRequestResponse(CMOXRequestGetZQFieldDisplayNameList::kType) {}
bool CMOXRequestGetZQFieldDisplayNameListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_names.EmptyListAndDeleteContents();
    return true;
}
int CMOXRequestGetZQFieldDisplayNameListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    m_names.WriteToReqBuffer(buffer);
    return 0;
}
int CMOXRequestGetZQFieldDisplayNameListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_names.EmptyListAndDeleteContents();
    if (!m_names.ReadFromReqBuffer(buffer)) m_names.EmptyListAndDeleteContents();
    return 0;
}

// ------------------------------------------------------------------ 1638

CMOXRequestFetchFullZQCoreItemDataForVUDurIntegration::CMOXRequestFetchFullZQCoreItemDataForVUDurIntegration()
    : CZQRequest(kType) {}
bool CMOXRequestFetchFullZQCoreItemDataForVUDurIntegration::ClearRequestDetails() {
    m_securityWanted = 0;
    m_tableCode = 0x64666374;
    m_login.Clear();
    m_connection = CMOXZQDatabaseConfiguration();
    return true;
}
int CMOXRequestFetchFullZQCoreItemDataForVUDurIntegration::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_securityWanted);
    buffer += static_cast<unsigned int>(m_tableCode);
    m_login.Write(buffer);
    m_connection.WriteMembersToReqBuffer(buffer);
    return 0;
}
int CMOXRequestFetchFullZQCoreItemDataForVUDurIntegration::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_securityWanted = ZQReadU8(buffer);
    m_tableCode = ZQReadU32(buffer, 0x64666374);
    m_login.Read(buffer);
    m_connection.ReadMembersFromReqBuffer(buffer);
    return 0;
}

CMOXRequestFetchFullZQCoreItemDataForVUDurIntegrationResp::CMOXRequestFetchFullZQCoreItemDataForVUDurIntegrationResp()
    : CZQServerRequestResponse(CMOXRequestFetchFullZQCoreItemDataForVUDurIntegration::kType) {}
bool CMOXRequestFetchFullZQCoreItemDataForVUDurIntegrationResp::ClearRequestDetails() {
    CZQServerRequestResponse::ClearRequestDetails();
    m_signatureRequired = 0;
    m_ids = CAdvDynamicArray();
    m_security.Reset();
    m_items.Reset();
    m_filters.Reset();
    m_columns.Reset();
    m_terms.Reset();
    return true;
}
int CMOXRequestFetchFullZQCoreItemDataForVUDurIntegrationResp::GetRequestDetailsIntoBuffer(
    CZQReqBuffer& buffer) const {
    CZQServerRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_signatureRequired);
    m_ids.WriteToReqBuffer(buffer);
    Put<SecurityForm>(m_security.Get(), Marker::kWord, buffer);
    Put<MembersForm>(m_items.Get(), Marker::kWord, buffer);
    Put<MembersForm>(m_filters.Get(), Marker::kWord, buffer);
    Put<MembersForm>(m_columns.Get(), Marker::kWord, buffer);
    Put<MembersForm>(m_terms.Get(), Marker::kWord, buffer);
    return 0;
}
int CMOXRequestFetchFullZQCoreItemDataForVUDurIntegrationResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQServerRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_items.Reset();
    m_filters.Reset();
    m_columns.Reset();
    m_terms.Reset();
    m_signatureRequired = ZQReadU8(buffer);
    if (!m_ids.ReadFromReqBuffer(buffer)) return 0;
    // Each payload is read only when everything before it read whole.
    Get<SecurityForm>(m_security, Marker::kWord, buffer) && Get<MembersForm>(m_items, Marker::kWord, buffer) &&
        Get<MembersForm>(m_filters, Marker::kWord, buffer) && Get<MembersForm>(m_columns, Marker::kWord, buffer) &&
        Get<MembersForm>(m_terms, Marker::kWord, buffer);
    return 0;
}

// ------------------------------------------------------------------ 1784

CMOXRequestFetchZQCoreItemSecurity::CMOXRequestFetchZQCoreItemSecurity() : CZQRequest(kType) {}
bool CMOXRequestFetchZQCoreItemSecurity::ClearRequestDetails() {
    m_tableCode = 0x64666374;
    m_login.Clear();
    m_connection = CMOXZQDatabaseConfiguration();
    return true;
}
int CMOXRequestFetchZQCoreItemSecurity::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_tableCode);
    m_login.Write(buffer);
    m_connection.WriteMembersToReqBuffer(buffer);
    return 0;
}
int CMOXRequestFetchZQCoreItemSecurity::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_tableCode = ZQReadU32(buffer, 0x64666374);
    m_login.Read(buffer);
    m_connection.ReadMembersFromReqBuffer(buffer);
    return 0;
}

CMOXRequestFetchZQCoreItemSecurityResp::CMOXRequestFetchZQCoreItemSecurityResp()
    : CZQServerRequestResponse(CMOXRequestFetchZQCoreItemSecurity::kType) {}
bool CMOXRequestFetchZQCoreItemSecurityResp::ClearRequestDetails() {
    CZQServerRequestResponse::ClearRequestDetails();
    m_signatureRequired = 0;
    m_security.Reset();
    return true;
}
int CMOXRequestFetchZQCoreItemSecurityResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQServerRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_signatureRequired);
    Put<SecurityForm>(m_security.Get(), Marker::kWord, buffer);
    return 0;
}
int CMOXRequestFetchZQCoreItemSecurityResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQServerRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_signatureRequired = ZQReadU8(buffer);
    Get<SecurityForm>(m_security, Marker::kWord, buffer);
    return 0;
}

// ------------------------------------------------------------------ 1648

CMOXRequestFetchDefectEventForVUDurIntegration::CMOXRequestFetchDefectEventForVUDurIntegration() : CZQRequest(kType) {}
bool CMOXRequestFetchDefectEventForVUDurIntegration::ClearRequestDetails() {
    m_login.Clear();
    m_connection = CMOXZQDatabaseConfiguration();
    return true;
}
int CMOXRequestFetchDefectEventForVUDurIntegration::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_login.Write(buffer);
    m_connection.WriteMembersToReqBuffer(buffer);
    return 0;
}
int CMOXRequestFetchDefectEventForVUDurIntegration::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_login.Read(buffer);
    m_connection.ReadMembersFromReqBuffer(buffer);
    return 0;
}

CMOXRequestFetchDefectEventForVUDurIntegrationResp::CMOXRequestFetchDefectEventForVUDurIntegrationResp()
    : CZQServerRequestResponse(CMOXRequestFetchDefectEventForVUDurIntegration::kType) {}
bool CMOXRequestFetchDefectEventForVUDurIntegrationResp::ClearRequestDetails() {
    CZQServerRequestResponse::ClearRequestDetails();
    m_event.Reset();
    m_flag = 0;
    m_value = 0;
    return true;
}
int CMOXRequestFetchDefectEventForVUDurIntegrationResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQServerRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    Put<EventForm>(m_event.Get(), Marker::kWord, buffer);
    buffer += static_cast<unsigned char>(m_flag);
    buffer += static_cast<unsigned int>(m_value);
    return 0;
}
int CMOXRequestFetchDefectEventForVUDurIntegrationResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQServerRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // A description cut short is dropped with what follows it.
    if (!Get<EventForm>(m_event, Marker::kWord, buffer)) return 0;
    m_flag = ZQReadU8(buffer);
    m_value = ZQReadU32(buffer, 0);
    return 0;
}

// ------------------------------------------------------------------ 1649

CMOXRequestFetchDefectSpecificDataForVUDurIntegration::CMOXRequestFetchDefectSpecificDataForVUDurIntegration()
    : CZQRequest(kType) {}
bool CMOXRequestFetchDefectSpecificDataForVUDurIntegration::ClearRequestDetails() {
    m_login.Clear();
    m_connection = CMOXZQDatabaseConfiguration();
    m_itemNumber = 0;
    return true;
}
int CMOXRequestFetchDefectSpecificDataForVUDurIntegration::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_login.Write(buffer);
    m_connection.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<int>(m_itemNumber);
    return 0;
}
int CMOXRequestFetchDefectSpecificDataForVUDurIntegration::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_login.Read(buffer);
    m_connection.ReadMembersFromReqBuffer(buffer);
    m_itemNumber = static_cast<int32_t>(ZQReadU32(buffer, 0));
    return 0;
}

CMOXRequestFetchDefectSpecificDataForVUDurIntegrationResp::CMOXRequestFetchDefectSpecificDataForVUDurIntegrationResp()
    : CZQServerRequestResponse(CMOXRequestFetchDefectSpecificDataForVUDurIntegration::kType) {}
bool CMOXRequestFetchDefectSpecificDataForVUDurIntegrationResp::ClearRequestDetails() {
    CZQServerRequestResponse::ClearRequestDetails();
    m_flag = 0;
    m_firstDate = CVRDateTime();
    m_secondDate = CVRDateTime();
    m_fieldValues.Reset();
    return true;
}
int CMOXRequestFetchDefectSpecificDataForVUDurIntegrationResp::GetRequestDetailsIntoBuffer(
    CZQReqBuffer& buffer) const {
    CZQServerRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_flag);
    WriteDate(m_firstDate, buffer);
    WriteDate(m_secondDate, buffer);
    Put<FieldValuesForm>(m_fieldValues.Get(), Marker::kWord, buffer);
    return 0;
}
int CMOXRequestFetchDefectSpecificDataForVUDurIntegrationResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQServerRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_flag = ZQReadU8(buffer);
    buffer.GetDetail(m_firstDate);
    buffer.GetDetail(m_secondDate);
    // A presence of 0 leaves no list, also where one was held before.
    Get<FieldValuesForm>(m_fieldValues, Marker::kWord, buffer);
    return 0;
}

// ------------------------------------------------------------------ 1657

CMOXRequestSaveBrindelEventActions::CMOXRequestSaveBrindelEventActions() : CZQRequest(kType) {}
bool CMOXRequestSaveBrindelEventActions::ClearRequestDetails() {
    m_fixActions.Reset();
    m_toChangelist = 0;
    m_changelist = 0xFFFFFFFFu;
    m_branch.Empty(0);
    return true;
}
int CMOXRequestSaveBrindelEventActions::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    Put<MembersForm>(m_fixActions.Get(), Marker::kWord, buffer);
    buffer += static_cast<unsigned char>(m_toChangelist);
    buffer += static_cast<unsigned int>(m_changelist);
    buffer += m_branch;
    return 0;
}
int CMOXRequestSaveBrindelEventActions::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    Get<MembersForm>(m_fixActions, Marker::kWord, buffer);
    m_toChangelist = ZQReadU8(buffer);
    m_changelist = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_branch);
    return 0;
}

// ------------------------------------------------------------------ 1713

CMOXRequestDetachMOXChangelistFromDefects::CMOXRequestDetachMOXChangelistFromDefects() : CZQRequest(kType) {}
bool CMOXRequestDetachMOXChangelistFromDefects::ClearRequestDetails() {
    m_detachActions.EmptyListAndDeleteContents();
    m_login.Clear();
    m_flag = 0;
    return true;
}
int CMOXRequestDetachMOXChangelistFromDefects::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_detachActions.WriteMembersToReqBuffer(buffer);
    m_login.Write(buffer);
    buffer += static_cast<unsigned char>(m_flag);
    return 0;
}
int CMOXRequestDetachMOXChangelistFromDefects::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_detachActions.EmptyListAndDeleteContents();
    if (!m_detachActions.ReadMembersFromReqBuffer(buffer)) {
        m_detachActions.EmptyListAndDeleteContents();
        return 0;
    }
    m_login.Read(buffer);
    m_flag = ZQReadU8(buffer);
    return 0;
}

// ------------------------------------------------------------------ 1706

CMOXRequestFetchZQDefectViewByDefectId::CMOXRequestFetchZQDefectViewByDefectId() : CZQRequest(kType) {}
bool CMOXRequestFetchZQDefectViewByDefectId::ClearRequestDetails() {
    m_defectID = 0;
    m_strings.EmptyListAndDeleteContents();
    m_dateTimes.EmptyListAndDeleteContents();
    m_login.Clear();
    m_connection = CMOXZQDatabaseConfiguration();
    return true;
}
int CMOXRequestFetchZQDefectViewByDefectId::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_defectID);
    m_strings.WriteToReqBuffer(buffer);
    m_dateTimes.WriteToReqBuffer(buffer);
    m_login.Write(buffer);
    m_connection.WriteMembersToReqBuffer(buffer);
    return 0;
}
int CMOXRequestFetchZQDefectViewByDefectId::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_defectID = ZQReadU32(buffer, 0);
    m_strings.EmptyListAndDeleteContents();
    m_dateTimes.EmptyListAndDeleteContents();
    if (!MOXWire::ReadStringListWhole(buffer, m_strings) || !m_dateTimes.ReadFromReqBuffer(buffer)) return 0;
    m_login.Read(buffer);
    m_connection.ReadMembersFromReqBuffer(buffer);
    return 0;
}

CMOXRequestFetchZQDefectViewByDefectIdResp::CMOXRequestFetchZQDefectViewByDefectIdResp()
    : CZQRequestResponse(CMOXRequestFetchZQDefectViewByDefectId::kType) {}
bool CMOXRequestFetchZQDefectViewByDefectIdResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_firstText.Empty(0);
    m_date = CVRDateTime();
    m_formPackage.Empty(0);
    m_defectData.Empty(0);
    return true;
}
int CMOXRequestFetchZQDefectViewByDefectIdResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_firstText;
    WriteDate(m_date, buffer);
    buffer += m_formPackage;
    buffer += m_defectData;
    return 0;
}
int CMOXRequestFetchZQDefectViewByDefectIdResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_firstText);
    buffer.GetDetail(m_date);
    buffer.GetDetail(m_formPackage);
    buffer.GetDetail(m_defectData);
    return 0;
}
