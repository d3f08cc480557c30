#include "protocol/CMOXRequestSession.h"

#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "protocol/CClientAuthData.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// After the last field the reader skips the padding, whatever its length.
void SkipToEnd(CZQReqBuffer& buffer) {
    const uint32_t end = buffer.GetLength();
    if (buffer.GetCursor() < end) buffer.SetCursor(end);
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXRequestOneTextResp

bool CMOXRequestOneTextResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_text = "";
    return true;
}

int CMOXRequestOneTextResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_text;
    return 0;
}

int CZQRequestGetTargetForSSOResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);
    return CMOXRequestOneTextResp::GetRequestDetailsIntoBuffer(buffer);
}

int CMOXRequestOneTextResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_text);
    return 0;
}

// ---------------------------------------------------------------------------
// CMOXRequestLogon

CMOXRequestLogon::CMOXRequestLogon() : CZQRequest(kType) {}

CMOXRequestLogon::~CMOXRequestLogon() { SetAuthData(nullptr, false); }

void CMOXRequestLogon::SetAuthData(CClientAuthData* data, bool owns) {
    if (m_ownsAuthData && data != m_authData) delete m_authData;
    m_authData = data;
    m_ownsAuthData = data != nullptr && owns;
}

bool CMOXRequestLogon::ClearRequestDetails() {
    m_firstText = "";
    m_password = "";
    m_secondText = "";
    m_firstValue = 0;
    m_thirdText = "";
    m_secondValue = 0;
    m_fourthText = "";
    SetAuthData(nullptr, false);
    m_firstNumber = 0;
    m_secondNumber = 1;
    m_thirdNumber = 0;
    m_fifthText = "";
    m_sixthText = "";
    m_thirdValue = 0;
    m_seventhText = "";
    return true;
}

int CMOXRequestLogon::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_firstText;
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_password);
    buffer += m_secondText;
    buffer += static_cast<unsigned char>(m_firstValue);
    buffer += m_thirdText;
    buffer += static_cast<unsigned char>(m_secondValue);
    buffer += m_fourthText;
    SerializeUtils::WriteIfExists(m_authData, buffer);
    buffer += static_cast<int>(m_firstNumber);
    buffer += static_cast<int>(m_secondNumber);
    buffer += static_cast<int>(m_thirdNumber);
    buffer += m_fifthText;
    buffer += m_sixthText;
    buffer += static_cast<unsigned char>(m_thirdValue);
    buffer += m_seventhText;
    PadRequestBufferToMinLengthOf(buffer, kPadding);
    return 0;
}

int CMOXRequestLogon::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    SetAuthData(nullptr, false);
    buffer.GetDetail(m_firstText);
    GetAndDecryptPasswordStringFromRequestBuffer(buffer, m_password);
    buffer.GetDetail(m_secondText);
    buffer.GetDetail(&m_firstValue);
    buffer.GetDetail(m_thirdText);
    buffer.GetDetail(&m_secondValue);
    buffer.GetDetail(m_fourthText);
    unsigned char present = 0;
    if (buffer.GetDetail(&present) && present) {
        std::unique_ptr<CClientAuthData> auth(new CClientAuthData());
        if (!auth->ReadFromReqBuffer(buffer)) {
            SkipToEnd(buffer);
            return 0;
        }
        SetAuthData(auth.release(), true);
    }
    int v = 0;
    buffer.GetDetail(&v);
    m_firstNumber = v;
    v = 1;
    buffer.GetDetail(&v);
    m_secondNumber = v;
    v = 0;
    buffer.GetDetail(&v);
    m_thirdNumber = v;
    buffer.GetDetail(m_fifthText);
    buffer.GetDetail(m_sixthText);
    buffer.GetDetail(&m_thirdValue);
    buffer.GetDetail(m_seventhText);
    SkipToEnd(buffer);
    return 0;
}

// ---------------------------------------------------------------------------
// CMOXRequestLogonResp

CMOXRequestLogonResp::CMOXRequestLogonResp() : CZQRequestResponse(CMOXRequestLogon::kType) {}

CMOXRequestLogonResp::~CMOXRequestLogonResp() = default;

bool CMOXRequestLogonResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_firstValue = 0;
    m_firstDateTimes.reset();
    m_firstStrings.reset();
    m_secondDateTimes.reset();
    m_secondValue = 0;
    m_thirdValue = 0;
    m_fourthValue = 0;
    m_firstText = "";
    m_fifthValue = 0;
    m_sixthValue = 0;
    m_secondStrings.EmptyListAndDeleteContents();
    m_secondText = "";
    m_thirdText = "";
    m_records.Reset();
    return true;
}

int CMOXRequestLogonResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<short>(m_firstValue);
    SerializeUtils::WriteIfExists(m_firstDateTimes.get(), buffer);
    MOXLogonRecordWire::WriteSecurity(m_records.m_security.get(), buffer);
    SerializeUtils::WriteIfExists(m_firstStrings.get(), buffer);
    SerializeUtils::WriteIfExists(m_secondDateTimes.get(), buffer);
    MOXLogonRecordWire::WriteBranchLists(m_records.m_branchLists.get(), buffer);
    buffer += static_cast<short>(m_secondValue);
    buffer += static_cast<unsigned char>(m_thirdValue);
    buffer += static_cast<unsigned char>(m_fourthValue);
    buffer += m_firstText;
    buffer += static_cast<unsigned char>(m_fifthValue);
    buffer += static_cast<unsigned char>(m_sixthValue);
    m_secondStrings.WriteToReqBuffer(buffer);
    MOXLogonRecordWire::WriteCustomFields(m_records.m_customFields.get(), buffer);
    MOXLogonRecordWire::WriteDefaultUserOptions(m_records.m_defaultUserOptions.get(), buffer);
    buffer += m_secondText;
    buffer += m_thirdText;
    PadRequestBufferToMinLengthOf(buffer, kPadding);
    return 0;
}

int CMOXRequestLogonResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_records.Reset();
    m_firstDateTimes.reset();
    m_firstStrings.reset();
    m_secondDateTimes.reset();
    m_secondStrings.EmptyListAndDeleteContents();
    // A record that does not read leaves what follows unplaceable.
    auto stop = [&]() {
        SkipToEnd(buffer);
        return 0;
    };
    short s = 0;
    buffer.GetDetail(&s);
    m_firstValue = s;
    unsigned char present = 0;
    if (buffer.GetDetail(&present) && present) {
        m_firstDateTimes.reset(new CVRDateTimeList());
        m_firstDateTimes->ReadFromReqBuffer(buffer);
    }
    if (!MOXLogonRecordWire::ReadSecurity(buffer, m_records)) return stop();
    present = 0;
    if (buffer.GetDetail(&present) && present) {
        m_firstStrings.reset(new CZQStringList());
        m_firstStrings->ReadFromReqBuffer(buffer);
    }
    present = 0;
    if (buffer.GetDetail(&present) && present) {
        m_secondDateTimes.reset(new CVRDateTimeList());
        m_secondDateTimes->ReadFromReqBuffer(buffer);
    }
    if (!MOXLogonRecordWire::ReadBranchLists(buffer, m_records)) return stop();
    s = 0;
    buffer.GetDetail(&s);
    m_secondValue = s;
    buffer.GetDetail(&m_thirdValue);
    buffer.GetDetail(&m_fourthValue);
    buffer.GetDetail(m_firstText);
    buffer.GetDetail(&m_fifthValue);
    buffer.GetDetail(&m_sixthValue);
    m_secondStrings.ReadFromReqBuffer(buffer);
    if (!MOXLogonRecordWire::ReadCustomFields(buffer, m_records)) return stop();
    if (!MOXLogonRecordWire::ReadDefaultUserOptions(buffer, m_records)) return stop();
    buffer.GetDetail(m_secondText);
    buffer.GetDetail(m_thirdText);
    SkipToEnd(buffer);
    return 0;
}

// ---------------------------------------------------------------------------
// CMOXRequestChangePassword

bool CMOXRequestChangePassword::ClearRequestDetails() {
    m_newPassword = "";
    return true;
}

int CMOXRequestChangePassword::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_newPassword);
    return 0;
}

int CMOXRequestChangePassword::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    GetAndDecryptPasswordStringFromRequestBuffer(buffer, m_newPassword);
    return 0;
}
