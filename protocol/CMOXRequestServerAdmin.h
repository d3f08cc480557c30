// Server administration messages: changing or converting the server database,
// the reply to detaching changelists from defects, and the interim status of
// a filtered file search.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/records/CZQDbRDBMSConnection.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestStatusResponse.h"

class CMOXFileList;

// Type 1744: u8 convert, u8 validate only, u8 create tables, then the
// destination connection with its password field empty, the scrambled
// password, and zero padding to a detail length above 250 bytes.
class CMOXRequestChangeConvertServerDB : public CZQRequest {
public:
    static constexpr uint16_t kType = 1744;
    static constexpr uint32_t kMinDetailLength = 250;

    CMOXRequestChangeConvertServerDB();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_convert = 0;
    uint8_t m_validateOnly = 1;
    uint8_t m_createTables = 0;
    CZQDbRDBMSConnection m_connection;
};

// Type 1744: u32 validation result, u8 validation failed, i16 value.
class CMOXRequestChangeConvertServerDBResp : public CZQRequestResponse {
public:
    CMOXRequestChangeConvertServerDBResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_validationResult = 0;
    uint8_t m_validationFailed = 0;
    int16_t m_value = 0;
};

// Type 1713: the response fields only. Received replies of this type are
// built as plain responses, which have the same layout.
class CMOXRequestDetachMOXChangelistFromDefectsResp : public CZQRequestResponse {
public:
    static constexpr uint16_t kType = 1713;

    CMOXRequestDetachMOXChangelistFromDefectsResp();
};

// Type 1620, interim status of a filtered file search: after the status
// fields, u8 presence and the partial results, i32 files searched, u8
// presence of the named filter (never written; a received filter is left
// unread, it is the last field).
class CZQRequestAdvancedFilterStatusResponse : public CZQRequestStatusResponse {
public:
    static constexpr uint16_t kType = 1620;

    CZQRequestAdvancedFilterStatusResponse();
    // Answers a request: its id, flag 0x405, and 0x8 when the request has it.
    explicit CZQRequestAdvancedFilterStatusResponse(const CZQRequest& request);
    ~CZQRequestAdvancedFilterStatusResponse() override;

    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXFileList* GetFileList() const { return m_files.get(); }
    // Takes ownership.
    void SetFileList(CMOXFileList* files);
    // Gives up ownership of the partial results to the caller.
    CMOXFileList* ReleaseFileList() { return m_files.release(); }

    int32_t m_filesSearched = 0;

private:
    std::unique_ptr<CMOXFileList> m_files;
};
