// The two-step password logon: begin logon (type 1828) names the user and
// receives the server's SRP-6a values; complete logon (type 1829) carries the
// client's proof (or, as a downgrade, the password) and describes the client.
// All four messages pad their details with zero bytes to a minimum length and
// their readers skip whatever follows the last field.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestFileTransfer.h"

class CClientAuthData;
class CVRDateTimeList;
class CZQReqBuffer;
class CMOXNewSecurity;
class CMOXCustomFieldList;
class CMOXDefaultUserOptions;
class CMOXBranchListList;
namespace VRLoginUtils {
class SRPClientPublicData;
class SRPServerPublicData;
}  // namespace VRLoginUtils

class CMOXRequestBeginLogon : public CZQRequest {
public:
    static constexpr uint16_t kType = 1828;
    static constexpr uint32_t kPadding = 150;

    CMOXRequestBeginLogon();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_userName;
};

class CMOXRequestBeginLogonResp : public CZQRequestResponse {
public:
    static constexpr uint32_t kPadding = 375;

    CMOXRequestBeginLogonResp();
    ~CMOXRequestBeginLogonResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Owned; null when the server does not verify this user by SRP.
    std::unique_ptr<VRLoginUtils::SRPServerPublicData> m_serverData;
};

class CMOXRequestCompleteLogon : public CZQRequest {
public:
    static constexpr uint16_t kType = 1829;
    static constexpr uint32_t kPadding = 575;

    enum LogonMethod : int16_t {
        kMethodSRP = 0,
        kMethodPassword = 1,
        kMethodSingleSignOn = 2,
        kMethodExternal = 3,
    };

    CMOXRequestCompleteLogon();
    ~CMOXRequestCompleteLogon() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Takes the SRP data over (deleted with the request).
    void SetClientData(VRLoginUtils::SRPClientPublicData* data);
    VRLoginUtils::SRPClientPublicData* GetClientData() const { return m_clientData; }
    // Attaches credentials; owns them when owns is true.
    void SetAuthData(CClientAuthData* data, bool owns);
    CClientAuthData* GetAuthData() const { return m_authData; }

    int16_t m_method = kMethodSRP;
    CZQString m_firstText;
    CZQString m_externalCredentials;
    CZQString m_userName;
    CZQString m_passwordOrToken;  // never logged
    CZQString m_hostName;
    CZQString m_secondText;
    CZQString m_clientOS;
    CZQString m_callerText;
    int32_t m_localeCountry = 0;
    int32_t m_localeLanguage = 1;
    uint8_t m_firstLogon = 0;
    int32_t m_defaultUserOptionsWanted = 0;

private:
    void ReleaseRecords();

    VRLoginUtils::SRPClientPublicData* m_clientData = nullptr;
    bool m_ownsClientData = false;
    CClientAuthData* m_authData = nullptr;
    bool m_ownsAuthData = false;
};

// The records that the logon replies carry: the user's security, the custom
// field definitions, the server's default user options and the branch lists
// of the mainlines. Each is read whole; a record that cannot be read stops
// the reply's reading with a read error that names it (what follows cannot
// be located), and the logon fails with that text.
struct CMOXLogonRecords {
    CMOXLogonRecords();
    ~CMOXLogonRecords();
    void Reset();

    std::unique_ptr<CMOXNewSecurity> m_security;
    std::unique_ptr<CMOXCustomFieldList> m_customFields;
    std::unique_ptr<CMOXDefaultUserOptions> m_defaultUserOptions;
    std::unique_ptr<CMOXBranchListList> m_branchLists;
    CZQString m_readError;
};

// Presence byte and record, in the record's own wire form (the security and
// the default user options by their member serialisation). Each reader
// returns false with records.m_readError set when the record is cut short.
namespace MOXLogonRecordWire {
void WriteSecurity(const CMOXNewSecurity* record, CZQReqBuffer& buffer);
void WriteCustomFields(const CMOXCustomFieldList* record, CZQReqBuffer& buffer);
void WriteDefaultUserOptions(const CMOXDefaultUserOptions* record, CZQReqBuffer& buffer);
void WriteBranchLists(const CMOXBranchListList* record, CZQReqBuffer& buffer);
bool ReadSecurity(CZQReqBuffer& buffer, CMOXLogonRecords& records);
bool ReadCustomFields(CZQReqBuffer& buffer, CMOXLogonRecords& records);
bool ReadDefaultUserOptions(CZQReqBuffer& buffer, CMOXLogonRecords& records);
bool ReadBranchLists(CZQReqBuffer& buffer, CMOXLogonRecords& records);
}  // namespace MOXLogonRecordWire

// The outcome of the logon: the session id (in the response base), the
// server's proof, the user's standing, and the records the client caches at
// once (read whole; see CMOXLogonRecords).
class CMOXRequestCompleteLogonResp : public CZQRequestResponse {
public:
    static constexpr uint32_t kPadding = 200;
    static constexpr int16_t kStateNoMainline = 0x100;

    CMOXRequestCompleteLogonResp();
    ~CMOXRequestCompleteLogonResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Empty unless a record could not be read.
    const CZQString& GetReadError() const { return m_records.m_readError; }

    CZQBuffer m_serverProof;
    uint8_t m_reserved1 = 0;
    CZQString m_userName;
    CZQString m_relogonToken;
    CZQString m_reserved2;
    uint8_t m_passwordExpired = 0;
    uint8_t m_passwordMayChange = 0;
    int16_t m_serverState = 0;
    uint8_t m_keepEncryption = 0;
    int16_t m_secondValue = 0;
    CZQStringList m_formerUserNames;
    std::unique_ptr<CVRDateTimeList> m_cacheTimestamps;
    std::unique_ptr<CZQStringList> m_mainlineNames;
    std::unique_ptr<CVRDateTimeList> m_mainlineTimestamps;
    CMOXLogonRecords m_records;
};

// Type 1841: the server's support information file follows the frame.
class CMOXRequestGetSupportFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1841;
    CMOXRequestGetSupportFile() : CZQRequest(kType) {}
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer&) const override { return 0; }
    int GetRequestDetailsFromBuffer(CZQReqBuffer&) override { return 0; }
};

// Its reply keeps the received file when it is destroyed (unlike a get-file
// reply); the caller moves it or removes it.
class CMOXRequestGetSupportFileResp : public CZQRequestFileTransferResponse {
public:
    CMOXRequestGetSupportFileResp() : CZQRequestFileTransferResponse(CMOXRequestGetSupportFile::kType) {}
    ~CMOXRequestGetSupportFileResp() override { SetLocalFileIsTemporary(false); }
};
