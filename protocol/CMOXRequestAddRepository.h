// Creating a repository: the request carries a create-repository event; the
// reply has no fields of its own.
#pragma once

#include <cstdint>

#include "records/CMOXChangelist.h"
#include "protocol/CZQRequest.h"

// Type 1570: the create-repository event, written whole by its own writer.
class CMOXRequestAddRepository : public CZQRequest {
public:
    static constexpr uint16_t kType = 1570;

    CMOXRequestAddRepository();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXChangelistCreateRepositoryEvent m_event;
};
