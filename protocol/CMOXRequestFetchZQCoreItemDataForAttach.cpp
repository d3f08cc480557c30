/*
 * Carries a request for tracker item records and its reply over the request buffer. The request is
 * a fixed run of fields; the reply is a signature byte followed by six optional payloads, each
 * behind a word-sized marker. PutWord and GetWord join the unique_ptr members to the shared
 * optional-payload code. Reading stops at the first payload that fails, and m_complete records
 * whether the chain reached its end.
 */
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "protocol/ZQTrackerWire.h"

CMOXRequestFetchZQCoreItemDataForAttach::CMOXRequestFetchZQCoreItemDataForAttach() : CZQRequest(kType) {}

bool CMOXRequestFetchZQCoreItemDataForAttach::ClearRequestDetails() {
    m_securityWanted = false;
    m_user.Empty(0);
    m_password.Empty(0);
    m_connection = CMOXZQDatabaseConfiguration();
    // Must stay equal to the class initialiser and to the value handed to ZQReadU32 in the reader.
    m_tableCode = 0x64666374;
    m_filter = 0;
    m_items.Empty();
    return true;
}

int CMOXRequestFetchZQCoreItemDataForAttach::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_securityWanted;
    buffer += m_user;
    // The password takes its own helper instead of +=, and the reader must use the matching
    // decrypting one.
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_password);
    m_connection.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_tableCode);
    buffer += static_cast<unsigned int>(m_filter);
    m_items.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestFetchZQCoreItemDataForAttach::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Starts as false, so a read that stores nothing cannot leave the flag of an earlier use in
    // place.
    bool security = false;
    buffer.GetDetail(&security);
    m_securityWanted = security;
    buffer.GetDetail(m_user);
    GetAndDecryptPasswordStringFromRequestBuffer(buffer, m_password);
    m_connection.ReadMembersFromReqBuffer(buffer);
    m_tableCode = ZQReadU32(buffer, 0x64666374);
    m_filter = ZQReadU32(buffer, 0);
    m_items.Empty();
    m_items.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestFetchZQCoreItemDataForAttachResp::CMOXRequestFetchZQCoreItemDataForAttachResp()
    : CZQServerRequestResponse(CMOXRequestFetchZQCoreItemDataForAttach::kType) {}

// Leaves m_complete alone: ClearRequestDetails sets it to true afterwards, while the reader
// derives it from what it reads.
void CMOXRequestFetchZQCoreItemDataForAttachResp::ClearPayloads() {
    m_signatureRequired = 0;
    for (auto& list : m_security) list.reset();
    m_items.reset();
    m_fieldNames.reset();
    m_terms.reset();
}

bool CMOXRequestFetchZQCoreItemDataForAttachResp::ClearRequestDetails() {
    CZQServerRequestResponse::ClearRequestDetails();
    ClearPayloads();
    m_complete = true;
    return true;
}

namespace {
// Gives the security list the static Write and Read pair that Put and Get expect of a form, since
// its own methods bear other names.
struct SecurityForm {
    static void Write(const CZQSecurityInfoList& o, CZQReqBuffer& b) { o.WriteToRequestBuffer(b); }
    static bool Read(CZQSecurityInfoList& o, CZQReqBuffer& b) { return o.ReadFromRequestBuffer(b); }
};

template <class Form, class T>
void PutWord(const std::unique_ptr<T>& object, CZQReqBuffer& buffer) {
    ZQOptionalPayload::Put<Form>(object.get(), ZQOptionalPayload::Marker::kWord, buffer);
}

// Reads into a fresh holder and moves a whole payload into place.
template <class Form, class T>
bool GetWord(std::unique_ptr<T>& object, CZQReqBuffer& buffer) {
    CZQOptionalRecord<T> read;
    // On failure the target stays untouched; it is null then, because the reader clears the
    // payloads beforehand.
    if (!ZQOptionalPayload::Get<Form>(read, ZQOptionalPayload::Marker::kWord, buffer)) return false;
    object.reset(read.Take());
    return true;
}
}  // namespace

// With all six pointers null, the signature byte and 12 bytes of markers follow the base fields.
int CMOXRequestFetchZQCoreItemDataForAttachResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQServerRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_signatureRequired);
    for (const auto& list : m_security) PutWord<SecurityForm>(list, buffer);
    PutWord<ZQOptionalPayload::MembersForm>(m_items, buffer);
    PutWord<ZQOptionalPayload::StringListForm>(m_fieldNames, buffer);
    PutWord<ZQOptionalPayload::MembersForm>(m_terms, buffer);
    return 0;
}

int CMOXRequestFetchZQCoreItemDataForAttachResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQServerRequestResponse::GetRequestDetailsFromBuffer(buffer);
    ClearPayloads();
    m_complete = MOXWire::ReadByte(buffer, m_signatureRequired);
    // Once m_complete is false, && skips the remaining reads, as the buffer no longer stands at a
    // marker. If the test-case list fails, the defect list is kept and everything from the test
    // cases on stays null.
    for (auto& list : m_security) m_complete = m_complete && GetWord<SecurityForm>(list, buffer);
    m_complete = m_complete && GetWord<ZQOptionalPayload::MembersForm>(m_items, buffer) &&
                 GetWord<ZQOptionalPayload::StringListForm>(m_fieldNames, buffer) &&
                 GetWord<ZQOptionalPayload::MembersForm>(m_terms, buffer);
    return 0;
}
