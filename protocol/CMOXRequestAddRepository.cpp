#include "protocol/CMOXRequestAddRepository.h"

#include "foundation/wire/CZQReqBuffer.h"

CMOXRequestAddRepository::CMOXRequestAddRepository() : CZQRequest(kType) {}

bool CMOXRequestAddRepository::ClearRequestDetails() {
    // Changes nothing: the constructor set the defaults.
    return true;
}

int CMOXRequestAddRepository::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_event.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestAddRepository::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_event.ReadFromReqBuffer(buffer);
    return 0;
}
