// Where one file lives in each branch of its mainline (1772).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CMOXArchiveObjLocationDataList;

// Type 1772: mainline, u32 file record id, u32 second id, u8 option. This
// client always sends 0xFFFFFFFF as second id and 0 as option.
class CMOXRequestGetArchiveObjLocationDataList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1772;
    static constexpr uint32_t kNoId = 0xFFFFFFFFu;

    CMOXRequestGetArchiveObjLocationDataList();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    bool IsComplete() const { return m_complete; }

    CZQString m_mainline;
    uint32_t m_fileId = kNoId;
    uint32_t m_secondId = kNoId;
    uint8_t m_option = 0;

private:
    bool m_complete = true;
};

// Type 1772: u8 presence and the location list (one entry per branch).
class CMOXRequestGetArchiveObjLocationDataListResp : public CZQRequestResponse {
public:
    CMOXRequestGetArchiveObjLocationDataListResp();
    ~CMOXRequestGetArchiveObjLocationDataListResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;
    // False when the reply was cut or its count could not fit in it.
    bool IsComplete() const { return m_complete; }

    // The caller takes the list (null when the reply had none).
    CMOXArchiveObjLocationDataList* TakeLocations() { return m_locations.release(); }

    std::unique_ptr<CMOXArchiveObjLocationDataList> m_locations;

private:
    bool m_complete = true;
};
