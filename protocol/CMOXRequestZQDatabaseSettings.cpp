/*
 * Moves four tracker message types between member fields and the request buffer, with reply
 * classes for two of them. Each class has the same three parts: clearing puts the fields back to
 * their starting values, one method appends them to the buffer, and the other takes them off in
 * the same order. The stream carries no field names, so a change to one side needs the same change
 * in the other. Replies run the base response's step first, which places its fields ahead of their
 * own, and passwords go through a separate pair of helpers.
 */
#include "protocol/CMOXRequestZQDatabaseSettings.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {
// The byte starts at 0 and the read's result is not looked at, so a read that stores nothing
// yields 0.
uint8_t ReadU8(CZQReqBuffer& buffer) {
    unsigned char b = 0;
    buffer.GetDetail(&b);
    return b;
}
// The read's success decides the result, so the fallback is returned on failure whatever was left
// in the local. Callers pass the field's own default to make a missing value look like a cleared
// one.
int32_t ReadI32Or(CZQReqBuffer& buffer, int32_t fallback) {
    int i = fallback;
    return buffer.GetDetail(&i) ? i : fallback;
}
}  // namespace

CMOXRequestSetZQDatabaseLogonInfo::CMOXRequestSetZQDatabaseLogonInfo() : CZQRequest(kType) {}
bool CMOXRequestSetZQDatabaseLogonInfo::ClearRequestDetails() {
    m_firstText.Empty(0);
    m_secondText.Empty(0);
    m_password.Empty(0);
    return true;
}
int CMOXRequestSetZQDatabaseLogonInfo::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_firstText;
    buffer += m_secondText;
    // The password must not be appended with += like the two texts, because the reader passes this
    // position to the matching decrypt helper.
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_password);
    return 0;
}
int CMOXRequestSetZQDatabaseLogonInfo::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_firstText);
    buffer.GetDetail(m_secondText);
    GetAndDecryptPasswordStringFromRequestBuffer(buffer, m_password);
    return 0;
}

CMOXRequestSetDefaultZQDatabaseConfig::CMOXRequestSetDefaultZQDatabaseConfig() : CZQRequest(kType) {}
bool CMOXRequestSetDefaultZQDatabaseConfig::ClearRequestDetails() {
    for (uint8_t& f : m_flags) f = 0;
    m_firstText.Empty(0);
    // Assigning a fresh record restores flag 0 and value 1; zeroing the pair would give a value
    // that differs from a new object's.
    for (CMOXZQFlaggedValue& p : m_pairs) p = CMOXZQFlaggedValue();
    m_secondText.Empty(0);
    return true;
}
int CMOXRequestSetDefaultZQDatabaseConfig::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    for (uint8_t f : m_flags) buffer += static_cast<unsigned char>(f);
    buffer += m_firstText;
    // Flag and value alternate on the wire: flag 0, value 0, flag 1, value 1, flag 2, value 2.
    // Writing the flags first and the values after them would not match the reader.
    for (const CMOXZQFlaggedValue& p : m_pairs) {
        buffer += static_cast<unsigned char>(p.m_flag);
        buffer += static_cast<int>(p.m_value);
    }
    buffer += m_secondText;
    return 0;
}
int CMOXRequestSetDefaultZQDatabaseConfig::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    for (uint8_t& f : m_flags) f = ReadU8(buffer);
    buffer.GetDetail(m_firstText);
    for (CMOXZQFlaggedValue& p : m_pairs) {
        p.m_flag = ReadU8(buffer);
        // The fallback of 1 repeats the default in CMOXZQFlaggedValue, so the two have to change
        // together.
        p.m_value = ReadI32Or(buffer, 1);
    }
    buffer.GetDetail(m_secondText);
    return 0;
}

CMOXRequestGetDefaultZQDatabaseConfig::CMOXRequestGetDefaultZQDatabaseConfig() : CZQRequest(kType) {}
bool CMOXRequestGetDefaultZQDatabaseConfig::ClearRequestDetails() {
    m_text.Empty(0);
    return true;
}
int CMOXRequestGetDefaultZQDatabaseConfig::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_text;
    return 0;
}
int CMOXRequestGetDefaultZQDatabaseConfig::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_text);
    return 0;
}

CMOXRequestGetDefaultZQDatabaseConfigResp::CMOXRequestGetDefaultZQDatabaseConfigResp()
    : CZQRequestResponse(CMOXRequestGetDefaultZQDatabaseConfig::kType) {}
bool CMOXRequestGetDefaultZQDatabaseConfigResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_flag = 0;
    m_text.Empty(0);
    // These go back to 1, not 0, in line with the member initialisers and the fallback used when
    // reading.
    for (int32_t& v : m_values) v = 1;
    return true;
}
int CMOXRequestGetDefaultZQDatabaseConfigResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_flag);
    buffer += m_text;
    for (int32_t v : m_values) buffer += static_cast<int>(v);
    return 0;
}
int CMOXRequestGetDefaultZQDatabaseConfigResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_flag = ReadU8(buffer);
    buffer.GetDetail(m_text);
    // Each value falls back separately. If the first read gives 7 and the other two fail, the
    // result is 7, 1, 1.
    for (int32_t& v : m_values) v = ReadI32Or(buffer, 1);
    return 0;
}

CMOXRequestCreateMOXFileHistoryAttachAction::CMOXRequestCreateMOXFileHistoryAttachAction() : CZQRequest(kType) {}
// The password is emptied with the rest, so a reused request does not carry the previous one into
// its next write.
bool CMOXRequestCreateMOXFileHistoryAttachAction::ClearRequestDetails() {
    for (CZQString& t : m_texts) t.Empty(0);
    m_firstFlag = 0;
    m_fourthText.Empty(0);
    m_secondFlag = 0;
    m_fifthText.Empty(0);
    m_password.Empty(0);
    m_value = 0;
    return true;
}
int CMOXRequestCreateMOXFileHistoryAttachAction::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    for (const CZQString& t : m_texts) buffer += t;
    buffer += static_cast<unsigned char>(m_firstFlag);
    buffer += m_fourthText;
    buffer += static_cast<unsigned char>(m_secondFlag);
    buffer += m_fifthText;
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_password);
    // The cast picks the buffer's unsigned overload, the counterpart of the ZQReadU32 call that
    // takes this last field back.
    buffer += static_cast<unsigned int>(m_value);
    return 0;
}
int CMOXRequestCreateMOXFileHistoryAttachAction::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    for (CZQString& t : m_texts) buffer.GetDetail(t);
    m_firstFlag = ReadU8(buffer);
    buffer.GetDetail(m_fourthText);
    m_secondFlag = ReadU8(buffer);
    buffer.GetDetail(m_fifthText);
    GetAndDecryptPasswordStringFromRequestBuffer(buffer, m_password);
    // A failed read gives 0, the same value that clearing leaves.
    m_value = ZQReadU32(buffer, 0);
    return 0;
}

CMOXRequestCreateMOXFileHistoryAttachActionResp::CMOXRequestCreateMOXFileHistoryAttachActionResp()
    : CZQRequestResponse(CMOXRequestCreateMOXFileHistoryAttachAction::kType) {}
bool CMOXRequestCreateMOXFileHistoryAttachActionResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_result = 0;
    return true;
}
int CMOXRequestCreateMOXFileHistoryAttachActionResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_result);
    return 0;
}
int CMOXRequestCreateMOXFileHistoryAttachActionResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The result follows the base response's fields, so the base read above has to come first; a
    // read that stores nothing leaves 0 here.
    m_result = ReadU8(buffer);
    return 0;
}
