#include "protocol/CMOXRequestZQDatabaseConfigurations.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {
bool BytePresent(CZQReqBuffer& buffer) { return ZQReadU8(buffer) != 0; }
bool ShortPresent(CZQReqBuffer& buffer) {
    short present = 0;
    return buffer.GetDetail(&present) && present != 0;
}
void WriteBytePresence(bool present, CZQReqBuffer& buffer) { buffer += static_cast<unsigned char>(present ? 1 : 0); }
}  // namespace

// ------------------------------------------------------------------ 1562

CMOXRequestFetchZQDatabaseConfiguration::CMOXRequestFetchZQDatabaseConfiguration() : CZQRequest(kType) {}
bool CMOXRequestFetchZQDatabaseConfiguration::ClearRequestDetails() {
    m_connectionID = 0xFFFFFFFFu;
    m_connection.reset();
    return true;
}
int CMOXRequestFetchZQDatabaseConfiguration::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_connectionID);
    WriteBytePresence(m_connection != nullptr, buffer);
    if (m_connection) m_connection->WriteMembersToReqBuffer(buffer);
    return 0;
}
int CMOXRequestFetchZQDatabaseConfiguration::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_connectionID = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_connection.reset();
    if (!BytePresent(buffer)) return 0;
    m_connection = std::make_unique<CMOXZQDatabaseConfiguration>();
    m_connection->ReadMembersFromReqBuffer(buffer);
    return 0;
}

CMOXRequestFetchZQDatabaseConfigurationResp::CMOXRequestFetchZQDatabaseConfigurationResp()
    : CZQRequestResponse(CMOXRequestFetchZQDatabaseConfiguration::kType) {}
CMOXZQDatabaseConfiguration* CMOXRequestFetchZQDatabaseConfigurationResp::NewConfigurationRecord() {
    m_connection = std::make_unique<CMOXZQDatabaseConfiguration>();
    return m_connection.get();
}
bool CMOXRequestFetchZQDatabaseConfigurationResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_connection.reset();
    return true;
}
int CMOXRequestFetchZQDatabaseConfigurationResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteBytePresence(m_connection != nullptr, buffer);
    if (m_connection) m_connection->WriteMembersToReqBuffer(buffer);
    return 0;
}
int CMOXRequestFetchZQDatabaseConfigurationResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    NewConfigurationRecord();
    if (BytePresent(buffer)) m_connection->ReadMembersFromReqBuffer(buffer);
    return 0;
}

// ------------------------------------------------------------------ 1560

CMOXRequestRemoveZQDatabaseConfigurations::CMOXRequestRemoveZQDatabaseConfigurations() : CZQRequest(kType) {}
bool CMOXRequestRemoveZQDatabaseConfigurations::ClearRequestDetails() {
    m_force = false;
    m_replacement.Empty(0);
    m_connections.EmptyListAndDeleteContents();
    return true;
}
int CMOXRequestRemoveZQDatabaseConfigurations::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    WriteBytePresence(m_force, buffer);
    buffer += m_replacement;
    m_connections.WriteMembersToReqBuffer(buffer);
    return 0;
}
int CMOXRequestRemoveZQDatabaseConfigurations::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_force = BytePresent(buffer);
    buffer.GetDetail(m_replacement);
    m_connections.EmptyListAndDeleteContents();
    m_connections.ReadMembersFromReqBuffer(buffer);
    return 0;
}

CMOXRequestRemoveZQDatabaseConfigurationsResp::CMOXRequestRemoveZQDatabaseConfigurationsResp()
    : CZQRequestResponse(CMOXRequestRemoveZQDatabaseConfigurations::kType) {}
bool CMOXRequestRemoveZQDatabaseConfigurationsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_kept.reset();
    return true;
}
int CMOXRequestRemoveZQDatabaseConfigurationsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteBytePresence(m_kept != nullptr, buffer);
    if (m_kept) m_kept->WriteMembersToReqBuffer(buffer);
    return 0;
}
int CMOXRequestRemoveZQDatabaseConfigurationsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_kept.reset();
    if (!BytePresent(buffer)) return 0;
    m_kept = std::make_unique<CMOXZQDatabaseConfigurationList>();
    m_kept->ReadMembersFromReqBuffer(buffer);
    return 0;
}

// ------------------------------------------------------------------ 1564

CMOXRequestFetchZQDatabasesFromZQServer::CMOXRequestFetchZQDatabasesFromZQServer() : CZQRequest(kType) {}
bool CMOXRequestFetchZQDatabasesFromZQServer::ClearRequestDetails() {
    m_address.Empty(0);
    m_port = 0;
    m_publicKey.Empty(0);
    return true;
}
int CMOXRequestFetchZQDatabasesFromZQServer::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_address;
    buffer += static_cast<int>(m_port);
    buffer += m_publicKey;
    return 0;
}
int CMOXRequestFetchZQDatabasesFromZQServer::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_address);
    m_port = static_cast<int32_t>(ZQReadU32(buffer, 0));
    buffer.GetDetail(m_publicKey);
    return 0;
}

CMOXRequestFetchZQDatabasesFromZQServerResp::CMOXRequestFetchZQDatabasesFromZQServerResp()
    : CZQRequestResponse(CMOXRequestFetchZQDatabasesFromZQServer::kType) {}
void CMOXRequestFetchZQDatabasesFromZQServerResp::NewDropDownList() {
    m_databases = std::make_unique<CZQDropdownData>();
    m_keys = std::make_unique<CZQDropdownData>();
}
bool CMOXRequestFetchZQDatabasesFromZQServerResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_databases.reset();
    m_keys.reset();
    m_hasDatabases = m_hasKeys = false;
    return true;
}
int CMOXRequestFetchZQDatabasesFromZQServerResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteBytePresence(m_databases != nullptr, buffer);
    if (m_databases) buffer += *m_databases;
    WriteBytePresence(m_keys != nullptr, buffer);
    if (m_keys) buffer += *m_keys;
    return 0;
}
int CMOXRequestFetchZQDatabasesFromZQServerResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    NewDropDownList();
    m_hasDatabases = BytePresent(buffer) && buffer.GetDetail(*m_databases);
    m_hasKeys = BytePresent(buffer) && buffer.GetDetail(*m_keys);
    return 0;
}

// ------------------------------------------------------------------ 1641

CMOXRequestFetchDefectFilterList::CMOXRequestFetchDefectFilterList() : CZQRequest(kType) {}
bool CMOXRequestFetchDefectFilterList::ClearRequestDetails() {
    m_user.Empty(0);
    m_password.Empty(0);
    m_connection = CMOXZQDatabaseConfiguration();
    return true;
}
int CMOXRequestFetchDefectFilterList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_user;
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_password);
    m_connection.WriteMembersToReqBuffer(buffer);
    return 0;
}
int CMOXRequestFetchDefectFilterList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_user);
    GetAndDecryptPasswordStringFromRequestBuffer(buffer, m_password);
    m_connection.ReadMembersFromReqBuffer(buffer);
    return 0;
}

CMOXRequestFetchDefectFilterListResp::CMOXRequestFetchDefectFilterListResp()
    : CZQServerRequestResponse(CMOXRequestFetchDefectFilterList::kType) {}
bool CMOXRequestFetchDefectFilterListResp::ClearRequestDetails() {
    CZQServerRequestResponse::ClearRequestDetails();
    m_filters.reset();
    return true;
}
int CMOXRequestFetchDefectFilterListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQServerRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<short>(m_filters ? 1 : 0);
    if (m_filters) m_filters->WriteMembersToReqBuffer(buffer);
    return 0;
}
int CMOXRequestFetchDefectFilterListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQServerRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_filters.reset();
    if (!ShortPresent(buffer)) return 0;
    auto filters = std::make_unique<CMOXZQDefectFilterList>();
    if (filters->ReadMembersFromReqBuffer(buffer)) m_filters = std::move(filters);
    return 0;
}

// ------------------------------------------------------------------ 1777

CMOXRequestGetExternalIssueConnectionList::CMOXRequestGetExternalIssueConnectionList() : CZQRequest(kType) {}
bool CMOXRequestGetExternalIssueConnectionList::ClearRequestDetails() {
    m_user.Empty(0);
    m_password.Empty(0);
    return true;
}
int CMOXRequestGetExternalIssueConnectionList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_user;
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_password);
    return 0;
}
int CMOXRequestGetExternalIssueConnectionList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_user);
    GetAndDecryptPasswordStringFromRequestBuffer(buffer, m_password);
    return 0;
}

CMOXRequestGetExternalIssueConnectionListResp::CMOXRequestGetExternalIssueConnectionListResp()
    : CZQRequestResponse(CMOXRequestGetExternalIssueConnectionList::kType) {}
bool CMOXRequestGetExternalIssueConnectionListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_connections.reset();
    return true;
}
int CMOXRequestGetExternalIssueConnectionListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteBytePresence(m_connections != nullptr, buffer);
    if (m_connections) m_connections->WriteToReqBuffer(buffer);
    return 0;
}
int CMOXRequestGetExternalIssueConnectionListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_connections.reset();
    if (!BytePresent(buffer)) return 0;
    auto connections = std::make_unique<CMOXExternalIssueConnectionList>();
    if (connections->ReadFromReqBuffer(buffer)) m_connections = std::move(connections);
    return 0;
}
