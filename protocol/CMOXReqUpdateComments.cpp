#include "protocol/CMOXReqUpdateComments.h"

#include "foundation/wire/CZQReqBuffer.h"

CMOXReqUpdateComments::CMOXReqUpdateComments() : CZQRequest(kType) {}

bool CMOXReqUpdateComments::ClearRequestDetails() { return true; }

int CMOXReqUpdateComments::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<short>(m_eventType);
    buffer += static_cast<unsigned int>(m_eventRecordID);
    buffer += m_comment;
    buffer += m_mainline;
    buffer += m_branch;
    buffer += m_filePath;
    return 0;
}

int CMOXReqUpdateComments::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    short type = 0;
    buffer.GetDetail(&type);
    m_eventType = type;
    unsigned int id = 0;
    buffer.GetDetail(&id);
    m_eventRecordID = id;
    buffer.GetDetail(m_comment);
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_filePath);
    return 0;
}
