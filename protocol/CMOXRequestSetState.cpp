#include "protocol/CMOXRequestSetState.h"

#include "foundation/records/CEmailTemplate.h"
#include "foundation/wire/CZQReqBuffer.h"

CMOXRequestSetState::CMOXRequestSetState() : CZQRequest(kType) {}

CMOXRequestSetState::~CMOXRequestSetState() = default;

bool CMOXRequestSetState::ClearRequestDetails() {
    m_branch.Empty(0);
    m_itemPath.Empty(0);
    m_version.Empty(0);
    m_stateID = 1;
    m_comment.Empty(0);
    m_recursive = 0;
    m_attachedSignature = nullptr;
    m_readSignature.reset();
    return true;
}

const CElectronicSignature* CMOXRequestSetState::GetSignature() const {
    return m_attachedSignature ? m_attachedSignature : m_readSignature.get();
}

int CMOXRequestSetState::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    buffer += m_itemPath;
    buffer += m_version;
    buffer += static_cast<unsigned int>(m_stateID);
    buffer += m_comment;
    buffer += static_cast<unsigned char>(m_recursive);
    CElectronicSignature::WriteOptional(buffer, GetSignature());
    return 0;
}

int CMOXRequestSetState::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_itemPath);
    buffer.GetDetail(m_version);
    unsigned int state = 1;
    buffer.GetDetail(&state);
    m_stateID = state;
    buffer.GetDetail(m_comment);
    unsigned char recursive = 0;
    buffer.GetDetail(&recursive);
    m_recursive = recursive;
    m_attachedSignature = nullptr;
    m_readSignature = CElectronicSignature::ReadOptional(buffer);
    return 0;
}
