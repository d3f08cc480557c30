// Issue-tracker connection messages: fetch one connection (1562), add (1559),
// save (1561) and remove (1560) connections, ask a tracker server for its
// databases (1564), the item filters of a connection (1641) and the
// connections of the external issue plug-in (1777). Tracker passwords travel
// scrambled and are never shown.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXZQDatabaseConfiguration.h"

#define TMOX_ZQ_REQUEST_OPS                                               \
    bool ClearRequestDetails() override;                                  \
    bool ValidateRequestDetails() override { return true; }               \
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override; \
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override

#define TMOX_ZQ_RESPONSE_OPS                                              \
    bool ClearRequestDetails() override;                                  \
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override; \
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override

// Type 1562: i32 connection id (always 0xFFFFFFFF from this client), u8
// presence, the connection as the caller knows it.
class CMOXRequestFetchZQDatabaseConfiguration : public CZQRequest {
public:
    static constexpr uint16_t kType = 1562;
    CMOXRequestFetchZQDatabaseConfiguration();
    TMOX_ZQ_REQUEST_OPS;
    uint32_t m_connectionID = 0xFFFFFFFFu;
    std::unique_ptr<CMOXZQDatabaseConfiguration> m_connection;
};
// Reply: u8 presence, the server's record. A read reply always holds one.
class CMOXRequestFetchZQDatabaseConfigurationResp : public CZQRequestResponse {
public:
    CMOXRequestFetchZQDatabaseConfigurationResp();
    TMOX_ZQ_RESPONSE_OPS;
    CMOXZQDatabaseConfiguration* NewConfigurationRecord();
    std::unique_ptr<CMOXZQDatabaseConfiguration> m_connection;
};

// The connection list requests: the body is the list.
template <uint16_t kTypeOf>
class CMOXRequestZQDatabaseListBody : public CZQRequest {
public:
    static constexpr uint16_t kType = kTypeOf;
    CMOXRequestZQDatabaseListBody() : CZQRequest(kType) {}
    bool ClearRequestDetails() override {
        m_connections.EmptyListAndDeleteContents();
        return true;
    }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override {
        m_connections.WriteMembersToReqBuffer(buffer);
        return 0;
    }
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override {
        m_connections.EmptyListAndDeleteContents();
        m_connections.ReadMembersFromReqBuffer(buffer);
        return 0;
    }
    CMOXZQDatabaseConfigurationList m_connections;
};
// Type 1559: add these connections; answered by a plain response.
class CMOXRequestAddZQDatabaseConfigurations : public CMOXRequestZQDatabaseListBody<1559> {};
// Type 1561: store these connections, new or changed; a plain response.
class CMOXRequestSaveZQDatabaseConfigurations : public CMOXRequestZQDatabaseListBody<1561> {};

// Type 1560: u8 force, replacement connection name, the connections.
class CMOXRequestRemoveZQDatabaseConfigurations : public CZQRequest {
public:
    static constexpr uint16_t kType = 1560;
    CMOXRequestRemoveZQDatabaseConfigurations();
    TMOX_ZQ_REQUEST_OPS;
    bool m_force = false;
    CZQString m_replacement;
    CMOXZQDatabaseConfigurationList m_connections;
};
// Reply: u8 presence, the connections kept because repositories require them.
class CMOXRequestRemoveZQDatabaseConfigurationsResp : public CZQRequestResponse {
public:
    CMOXRequestRemoveZQDatabaseConfigurationsResp();
    TMOX_ZQ_RESPONSE_OPS;
    std::unique_ptr<CMOXZQDatabaseConfigurationList> m_kept;
};

// Type 1564: tracker server address, i32 port, public key text.
class CMOXRequestFetchZQDatabasesFromZQServer : public CZQRequest {
public:
    static constexpr uint16_t kType = 1564;
    CMOXRequestFetchZQDatabasesFromZQServer();
    TMOX_ZQ_REQUEST_OPS;
    CZQString m_address;
    int32_t m_port = 0;
    CZQString m_publicKey;
};
// Reply: u8 presence, databases (id, name); u8 presence, keys (id, key).
// A read reply always holds both, empty when absent.
class CMOXRequestFetchZQDatabasesFromZQServerResp : public CZQRequestResponse {
public:
    CMOXRequestFetchZQDatabasesFromZQServerResp();
    TMOX_ZQ_RESPONSE_OPS;
    void NewDropDownList();
    std::unique_ptr<CZQDropdownData> m_databases;
    std::unique_ptr<CZQDropdownData> m_keys;
    // Whether each list was on the wire.
    bool m_hasDatabases = false;
    bool m_hasKeys = false;
};

// Type 1641: tracker user, scrambled password, the connection.
class CMOXRequestFetchDefectFilterList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1641;
    CMOXRequestFetchDefectFilterList();
    TMOX_ZQ_REQUEST_OPS;
    CZQString m_user;
    CZQString m_password;
    CMOXZQDatabaseConfiguration m_connection;
};
// Reply (with the server cookie): i16 presence, the filters.
class CMOXRequestFetchDefectFilterListResp : public CZQServerRequestResponse {
public:
    CMOXRequestFetchDefectFilterListResp();
    TMOX_ZQ_RESPONSE_OPS;
    std::unique_ptr<CMOXZQDefectFilterList> m_filters;
};

// Type 1777: external tracker user and scrambled password.
class CMOXRequestGetExternalIssueConnectionList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1777;
    CMOXRequestGetExternalIssueConnectionList();
    TMOX_ZQ_REQUEST_OPS;
    CZQString m_user;
    CZQString m_password;
};
// Reply: u8 presence, the connections.
class CMOXRequestGetExternalIssueConnectionListResp : public CZQRequestResponse {
public:
    CMOXRequestGetExternalIssueConnectionListResp();
    TMOX_ZQ_RESPONSE_OPS;
    std::unique_ptr<CMOXExternalIssueConnectionList> m_connections;
};
