// The named filters of the server (1714).
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXNamedFilter.h"
#include "foundation/datetime/CVRDateTime.h"
#include "protocol/CZQRequest.h"

// Type 1714: u8 for editing (1 when the list is read to be edited).
class CMOXRequestGetNamedFilterList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1714;

    CMOXRequestGetNamedFilterList() : CZQRequest(kType) {}
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    bool m_forEditing = false;
};

// Type 1714: u8 presence and the named filter list, u8 presence and the
// server's timestamps. Owns what it read; a list that does not read
// completely is dropped.
class CMOXRequestGetNamedFilterListResp : public CZQRequestResponse {
public:
    CMOXRequestGetNamedFilterListResp();
    ~CMOXRequestGetNamedFilterListResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // The caller owns the list; null when the reply carried none.
    CMOXNamedFilterList* TakeFilters() { return m_filters.release(); }
    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXNamedFilterList> m_filters;
    std::unique_ptr<CVRDateTimeList> m_timestamps;

private:
    bool m_complete = true;
};
