#include "protocol/CMOXRequestLogon.h"

#include "foundation/datetime/CVRDateTime.h"
#include "protocol/CClientAuthData.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "protocol/VRLoginUtils.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXNewSecurity.h"

namespace {

// After the last field the reader skips the padding, whatever its length.
void SkipToEnd(CZQReqBuffer& buffer) {
    const uint32_t end = buffer.GetLength();
    if (buffer.GetCursor() < end) buffer.SetCursor(end);
}

}  // namespace

// ---------------------------------------------------------------------------
// the logon replies' records

CMOXLogonRecords::CMOXLogonRecords() = default;
CMOXLogonRecords::~CMOXLogonRecords() = default;

void CMOXLogonRecords::Reset() {
    m_security.reset();
    m_customFields.reset();
    m_defaultUserOptions.reset();
    m_branchLists.reset();
    m_readError = CZQString();
}

namespace {

// Reads one presence group; a present record that does not read leaves the
// slot empty and names the record in the read error.
template <class T, class Make, class ReadRecord>
bool ReadPresent(CZQReqBuffer& buffer, std::unique_ptr<T>& slot, CZQString& error, const char* what, Make make,
                 ReadRecord read) {
    slot.reset();
    unsigned char present = 0;
    if (!buffer.GetDetail(&present) || !present) return true;
    std::unique_ptr<T> record(make());
    // Strict for the record: a field cut short is an error, not a default.
    const bool wasStrict = buffer.IsStrict();
    buffer.SetStrict(true);
    bool ok = false;
    try {
        ok = read(*record, buffer);
    } catch (int) {
        ok = false;
    }
    buffer.SetStrict(wasStrict);
    if (!ok) {
        error = "The server's logon reply could not be read: ";
        error += what;
        error += " is malformed.";
        return false;
    }
    slot = std::move(record);
    return true;
}

}  // namespace

void MOXLogonRecordWire::WriteSecurity(const CMOXNewSecurity* record, CZQReqBuffer& buffer) {
    SerializeUtils::WritePresence(record != nullptr, buffer);
    if (record) record->WriteMembersToReqBuffer(buffer);
}

void MOXLogonRecordWire::WriteCustomFields(const CMOXCustomFieldList* record, CZQReqBuffer& buffer) {
    SerializeUtils::WritePresence(record != nullptr, buffer);
    if (record) record->WriteToReqBuffer(buffer);
}

void MOXLogonRecordWire::WriteDefaultUserOptions(const CMOXDefaultUserOptions* record, CZQReqBuffer& buffer) {
    SerializeUtils::WritePresence(record != nullptr, buffer);
    if (record) record->WriteMembersToReqBuffer(buffer, false);
}

void MOXLogonRecordWire::WriteBranchLists(const CMOXBranchListList* record, CZQReqBuffer& buffer) {
    SerializeUtils::WritePresence(record != nullptr, buffer);
    if (record) record->WriteToReqBuffer(buffer);
}

bool MOXLogonRecordWire::ReadSecurity(CZQReqBuffer& buffer, CMOXLogonRecords& records) {
    return ReadPresent(
        buffer, records.m_security, records.m_readError, "the user's security", [] { return new CMOXNewSecurity(); },
        [](CMOXNewSecurity& r, CZQReqBuffer& b) { return r.ReadMembersFromReqBuffer(b); });
}

bool MOXLogonRecordWire::ReadCustomFields(CZQReqBuffer& buffer, CMOXLogonRecords& records) {
    return ReadPresent(
        buffer, records.m_customFields, records.m_readError, "the custom field definitions",
        [] { return new CMOXCustomFieldList(); }, [](CMOXCustomFieldList& r, CZQReqBuffer& b) { return r.ReadFromReqBuffer(b); });
}

bool MOXLogonRecordWire::ReadDefaultUserOptions(CZQReqBuffer& buffer, CMOXLogonRecords& records) {
    return ReadPresent(
        buffer, records.m_defaultUserOptions, records.m_readError, "the default user options",
        [] { return new CMOXDefaultUserOptions(false); },
        [](CMOXDefaultUserOptions& r, CZQReqBuffer& b) { return r.ReadMembersFromReqBuffer(b); });
}

bool MOXLogonRecordWire::ReadBranchLists(CZQReqBuffer& buffer, CMOXLogonRecords& records) {
    return ReadPresent(
        buffer, records.m_branchLists, records.m_readError, "the branch lists", [] { return new CMOXBranchListList(); },
        [](CMOXBranchListList& r, CZQReqBuffer& b) { return r.ReadFromReqBuffer(b); });
}

// ---------------------------------------------------------------------------
// CMOXRequestBeginLogon

CMOXRequestBeginLogon::CMOXRequestBeginLogon() : CZQRequest(kType) {}

bool CMOXRequestBeginLogon::ClearRequestDetails() {
    m_userName = "";
    return true;
}

int CMOXRequestBeginLogon::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_userName;
    PadRequestBufferToMinLengthOf(buffer, kPadding);
    return 0;
}

int CMOXRequestBeginLogon::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_userName);
    SkipToEnd(buffer);
    return 0;
}

// ---------------------------------------------------------------------------
// CMOXRequestBeginLogonResp

CMOXRequestBeginLogonResp::CMOXRequestBeginLogonResp() : CZQRequestResponse(CMOXRequestBeginLogon::kType) {}

CMOXRequestBeginLogonResp::~CMOXRequestBeginLogonResp() = default;

bool CMOXRequestBeginLogonResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_serverData.reset();
    return true;
}

int CMOXRequestBeginLogonResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_serverData.get(), buffer);
    PadRequestBufferToMinLengthOf(buffer, kPadding);
    return 0;
}

int CMOXRequestBeginLogonResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_serverData.reset();
    unsigned char present = 0;
    if (buffer.GetDetail(&present) && present) {
        std::unique_ptr<VRLoginUtils::SRPServerPublicData> data(new VRLoginUtils::SRPServerPublicData());
        if (data->ReadFromReqBuffer(buffer)) m_serverData = std::move(data);
    }
    SkipToEnd(buffer);
    return 0;
}

// ---------------------------------------------------------------------------
// CMOXRequestCompleteLogon

CMOXRequestCompleteLogon::CMOXRequestCompleteLogon() : CZQRequest(kType) {}

CMOXRequestCompleteLogon::~CMOXRequestCompleteLogon() { ReleaseRecords(); }

void CMOXRequestCompleteLogon::ReleaseRecords() {
    if (m_ownsClientData) delete m_clientData;
    m_clientData = nullptr;
    m_ownsClientData = false;
    if (m_ownsAuthData) delete m_authData;
    m_authData = nullptr;
    m_ownsAuthData = false;
}

void CMOXRequestCompleteLogon::SetClientData(VRLoginUtils::SRPClientPublicData* data) {
    if (m_ownsClientData && data != m_clientData) delete m_clientData;
    m_clientData = data;
    m_ownsClientData = data != nullptr;
}

void CMOXRequestCompleteLogon::SetAuthData(CClientAuthData* data, bool owns) {
    if (m_ownsAuthData && data != m_authData) delete m_authData;
    m_authData = data;
    m_ownsAuthData = data != nullptr && owns;
}

bool CMOXRequestCompleteLogon::ClearRequestDetails() {
    m_method = kMethodSRP;
    m_firstText = "";
    m_externalCredentials = "";
    m_userName = "";
    m_passwordOrToken = "";
    m_hostName = "";
    m_secondText = "";
    m_clientOS = "";
    m_callerText = "";
    m_localeCountry = 0;
    m_localeLanguage = 1;
    m_firstLogon = 0;
    m_defaultUserOptionsWanted = 0;
    ReleaseRecords();
    return true;
}

int CMOXRequestCompleteLogon::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<short>(m_method);
    buffer += m_firstText;
    buffer += m_externalCredentials;
    buffer += m_userName;
    buffer += m_passwordOrToken;
    buffer += m_hostName;
    buffer += m_secondText;
    buffer += m_clientOS;
    buffer += m_callerText;
    buffer += static_cast<int>(m_localeCountry);
    buffer += static_cast<int>(m_localeLanguage);
    buffer += static_cast<unsigned char>(m_firstLogon);
    buffer += static_cast<int>(m_defaultUserOptionsWanted);
    SerializeUtils::WriteIfExists(m_clientData, buffer);
    SerializeUtils::WriteIfExists(m_authData, buffer);
    PadRequestBufferToMinLengthOf(buffer, kPadding);
    return 0;
}

int CMOXRequestCompleteLogon::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ReleaseRecords();
    short method = 0;
    buffer.GetDetail(&method);
    m_method = method;
    buffer.GetDetail(m_firstText);
    buffer.GetDetail(m_externalCredentials);
    buffer.GetDetail(m_userName);
    buffer.GetDetail(m_passwordOrToken);
    buffer.GetDetail(m_hostName);
    buffer.GetDetail(m_secondText);
    buffer.GetDetail(m_clientOS);
    buffer.GetDetail(m_callerText);
    int v = 0;
    buffer.GetDetail(&v);
    m_localeCountry = v;
    v = 1;
    buffer.GetDetail(&v);
    m_localeLanguage = v;
    unsigned char b = 0;
    buffer.GetDetail(&b);
    m_firstLogon = b;
    v = 0;
    buffer.GetDetail(&v);
    m_defaultUserOptionsWanted = v;
    unsigned char present = 0;
    if (buffer.GetDetail(&present) && present) {
        std::unique_ptr<VRLoginUtils::SRPClientPublicData> data(new VRLoginUtils::SRPClientPublicData());
        if (!data->ReadFromReqBuffer(buffer)) {
            SkipToEnd(buffer);
            return 0;
        }
        SetClientData(data.release());
    }
    present = 0;
    if (buffer.GetDetail(&present) && present) {
        std::unique_ptr<CClientAuthData> auth(new CClientAuthData());
        if (auth->ReadFromReqBuffer(buffer)) SetAuthData(auth.release(), true);
    }
    SkipToEnd(buffer);
    return 0;
}

// ---------------------------------------------------------------------------
// CMOXRequestCompleteLogonResp

CMOXRequestCompleteLogonResp::CMOXRequestCompleteLogonResp() : CZQRequestResponse(CMOXRequestCompleteLogon::kType) {}

CMOXRequestCompleteLogonResp::~CMOXRequestCompleteLogonResp() = default;

bool CMOXRequestCompleteLogonResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_serverProof.FreeBuffer();
    m_reserved1 = 0;
    m_userName = "";
    m_relogonToken = "";
    m_reserved2 = "";
    m_passwordExpired = 0;
    m_passwordMayChange = 0;
    m_serverState = 0;
    m_keepEncryption = 0;
    m_secondValue = 0;
    m_formerUserNames.EmptyListAndDeleteContents();
    m_cacheTimestamps.reset();
    m_mainlineNames.reset();
    m_mainlineTimestamps.reset();
    m_records.Reset();
    return true;
}

int CMOXRequestCompleteLogonResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer.AddDetailWithLen(m_serverProof.GetData(), m_serverProof.GetLength());
    buffer += static_cast<unsigned char>(m_reserved1);
    buffer += m_userName;
    buffer += m_relogonToken;
    buffer += m_reserved2;
    buffer += static_cast<unsigned char>(m_passwordExpired);
    buffer += static_cast<unsigned char>(m_passwordMayChange);
    buffer += static_cast<short>(m_serverState);
    buffer += static_cast<unsigned char>(m_keepEncryption);
    buffer += static_cast<short>(m_secondValue);
    m_formerUserNames.WriteToReqBuffer(buffer);
    SerializeUtils::WriteIfExists(m_cacheTimestamps.get(), buffer);
    MOXLogonRecordWire::WriteSecurity(m_records.m_security.get(), buffer);
    MOXLogonRecordWire::WriteCustomFields(m_records.m_customFields.get(), buffer);
    MOXLogonRecordWire::WriteDefaultUserOptions(m_records.m_defaultUserOptions.get(), buffer);
    SerializeUtils::WriteIfExists(m_mainlineNames.get(), buffer);
    MOXLogonRecordWire::WriteBranchLists(m_records.m_branchLists.get(), buffer);
    SerializeUtils::WriteIfExists(m_mainlineTimestamps.get(), buffer);
    PadRequestBufferToMinLengthOf(buffer, kPadding);
    return 0;
}

int CMOXRequestCompleteLogonResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_records.Reset();
    m_cacheTimestamps.reset();
    m_mainlineNames.reset();
    m_mainlineTimestamps.reset();
    m_formerUserNames.EmptyListAndDeleteContents();

    unsigned int length = 0;
    m_serverProof.FreeBuffer();
    if (buffer.GetDetail(&length) && length) {
        if (length > buffer.GetRemaining()) {
            SkipToEnd(buffer);
            if (buffer.IsStrict()) throw 0;
            return 0;
        }
        m_serverProof.ReAlloc(length);
        buffer.GetDetail(m_serverProof.GetData(), length);
    }
    buffer.GetDetail(&m_reserved1);
    buffer.GetDetail(m_userName);
    buffer.GetDetail(m_relogonToken);
    buffer.GetDetail(m_reserved2);
    buffer.GetDetail(&m_passwordExpired);
    buffer.GetDetail(&m_passwordMayChange);
    short s = 0;
    buffer.GetDetail(&s);
    m_serverState = s;
    buffer.GetDetail(&m_keepEncryption);
    s = 0;
    buffer.GetDetail(&s);
    m_secondValue = s;
    m_formerUserNames.ReadFromReqBuffer(buffer);

    unsigned char present = 0;
    if (buffer.GetDetail(&present) && present) {
        m_cacheTimestamps.reset(new CVRDateTimeList());
        m_cacheTimestamps->ReadFromReqBuffer(buffer);
    }
    // A record that does not read leaves what follows unplaceable.
    auto stop = [&]() {
        SkipToEnd(buffer);
        return 0;
    };
    if (!MOXLogonRecordWire::ReadSecurity(buffer, m_records)) return stop();
    if (!MOXLogonRecordWire::ReadCustomFields(buffer, m_records)) return stop();
    if (!MOXLogonRecordWire::ReadDefaultUserOptions(buffer, m_records)) return stop();
    present = 0;
    if (buffer.GetDetail(&present) && present) {
        m_mainlineNames.reset(new CZQStringList());
        m_mainlineNames->ReadFromReqBuffer(buffer);
    }
    if (!MOXLogonRecordWire::ReadBranchLists(buffer, m_records)) return stop();
    present = 0;
    if (buffer.GetDetail(&present) && present) {
        m_mainlineTimestamps.reset(new CVRDateTimeList());
        m_mainlineTimestamps->ReadFromReqBuffer(buffer);
    }
    SkipToEnd(buffer);
    return 0;
}
