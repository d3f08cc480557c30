#include "protocol/CMOXRequestAttachMOXFileToDefect.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"

TMOX_REGISTER_REQUEST(CMOXRequestAttachMOXFileToDefect, CMOXRequestAttachMOXFileToDefect::kType);
TMOX_REGISTER_REQUEST(CMOXRequestQueueMOXFileListToDefect, CMOXRequestQueueMOXFileListToDefect::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestQueueMOXFileListToDefectResp, CMOXRequestQueueMOXFileListToDefect::kType);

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
