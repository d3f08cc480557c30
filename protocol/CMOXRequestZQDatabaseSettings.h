// Issue-tracker messages that the client never sends and the request factory
// never builds: logon information and default connection settings of the
// tracker (1584, 1585, 1586) and the file-history attach action (1555). They
// exist so that the catalogue holds every class; the meaning of their fields
// is the server's. Passwords travel scrambled and are never shown.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1584: first text, second text, scrambled password.
class CMOXRequestSetZQDatabaseLogonInfo : public CZQRequest {
public:
    static constexpr uint16_t kType = 1584;
    CMOXRequestSetZQDatabaseLogonInfo();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    CZQString m_firstText;
    CZQString m_secondText;
    CZQString m_password;
};

// A u8 flag with an i32 value (default 1).
struct CMOXZQFlaggedValue {
    uint8_t m_flag = 0;
    int32_t m_value = 1;
};

// Type 1585: four u8 flags, first text, three flagged values, second text.
class CMOXRequestSetDefaultZQDatabaseConfig : public CZQRequest {
public:
    static constexpr uint16_t kType = 1585;
    CMOXRequestSetDefaultZQDatabaseConfig();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    uint8_t m_flags[4] = {0, 0, 0, 0};
    CZQString m_firstText;
    CMOXZQFlaggedValue m_pairs[3];
    CZQString m_secondText;
};

// Type 1586: one text.
class CMOXRequestGetDefaultZQDatabaseConfig : public CZQRequest {
public:
    static constexpr uint16_t kType = 1586;
    CMOXRequestGetDefaultZQDatabaseConfig();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    CZQString m_text;
};

// Type 1586 reply: u8 flag, text, three i32 values (default 1).
class CMOXRequestGetDefaultZQDatabaseConfigResp : public CZQRequestResponse {
public:
    CMOXRequestGetDefaultZQDatabaseConfigResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    uint8_t m_flag = 0;
    CZQString m_text;
    int32_t m_values[3] = {1, 1, 1};
};

// Type 1555: three texts, u8, text, u8, text, scrambled password, u32.
class CMOXRequestCreateMOXFileHistoryAttachAction : public CZQRequest {
public:
    static constexpr uint16_t kType = 1555;
    CMOXRequestCreateMOXFileHistoryAttachAction();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    CZQString m_texts[3];
    uint8_t m_firstFlag = 0;
    CZQString m_fourthText;
    uint8_t m_secondFlag = 0;
    CZQString m_fifthText;
    CZQString m_password;
    uint32_t m_value = 0;
};

// Type 1555 reply: u8 result flag.
class CMOXRequestCreateMOXFileHistoryAttachActionResp : public CZQRequestResponse {
public:
    CMOXRequestCreateMOXFileHistoryAttachActionResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    uint8_t m_result = 0;
};
