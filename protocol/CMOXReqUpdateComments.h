// Replaces the comment of one history event of a file (1785); answered with
// a plain response.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"

// Type 1785: i16 event type, u32 event record id, new comment, mainline,
// branch, file path.
class CMOXReqUpdateComments : public CZQRequest {
public:
    static constexpr uint16_t kType = 1785;
    CMOXReqUpdateComments();
    TMOX_GEN_MESSAGE_OPS;

    int16_t m_eventType = 0;
    uint32_t m_eventRecordID = 0;
    CZQString m_comment;
    CZQString m_mainline;
    CZQString m_branch;
    CZQString m_filePath;
};
