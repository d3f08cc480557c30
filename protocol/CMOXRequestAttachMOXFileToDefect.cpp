#include "protocol/CMOXRequestAttachMOXFileToDefect.h"

#include "foundation/wire/CZQReqBuffer.h"

bool CMOXRequestQueueMOXFileListToDefect::ClearRequestDetails() {
    const CMOXChangelistCheckInEvent empty;
    m_event.CopyFrom(empty);
    return true;
}

int CMOXRequestQueueMOXFileListToDefect::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_event.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestQueueMOXFileListToDefect::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_event.ReadFromReqBuffer(buffer);
    return 0;
}
