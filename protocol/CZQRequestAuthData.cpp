/*
 * Encodes and decodes an optional set of credentials, which the object deletes only if it created
 * them while decoding; credentials attached by a sender are merely borrowed.
 */
#include "protocol/CZQRequestAuthData.h"

#include <memory>

#include "protocol/CClientAuthData.h"
#include "foundation/wire/CZQReqBuffer.h"

CZQRequestAuthData::CZQRequestAuthData() : CZQRequest(kType) {
    m_flags |= CZQReqBuffer::kFlagUTF8;
    CZQRequestAuthData::ClearRequestDetails();
}

CZQRequestAuthData::~CZQRequestAuthData() { ReleaseAuthData(); }

void CZQRequestAuthData::ReleaseAuthData() {
    if (m_ownsAuthData) delete m_authData;
    m_authData = nullptr;
    m_ownsAuthData = false;
}

bool CZQRequestAuthData::ClearRequestDetails() {
    ReleaseAuthData();
    return true;
}

bool CZQRequestAuthData::ValidateRequestDetails() { return true; }

void CZQRequestAuthData::SetAuthData(CClientAuthData* credentials) {
    ReleaseAuthData();
    m_authData = credentials;
}

int CZQRequestAuthData::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    SerializeUtils::WriteIfExists(m_authData, buffer);
    return 0;
}

int CZQRequestAuthData::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ReleaseAuthData();
    unsigned char present = 0;
    buffer.GetDetail(&present);
    if (present) {
        // Held locally until the read succeeds, so a failed read deletes the object and leaves
        // m_authData null. The result is 0 either way; a caller learns from GetAuthData whether
        // credentials arrived.
        std::unique_ptr<CClientAuthData> read(new CClientAuthData());
        if (read->ReadFromReqBuffer(buffer)) {
            m_authData = read.release();
            m_ownsAuthData = true;
        }
    }
    return 0;
}
