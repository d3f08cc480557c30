// Asks the server to carry out the issue-tracker attach actions that the
// session's add and check-in requests queued. The request has no fields.
#pragma once

#include <cstdint>

#include "protocol/CZQRequestConnect.h"

// Type 1670.
class CMOXRequestAttachMOXFileToDefect : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1670;
    CMOXRequestAttachMOXFileToDefect() : CZQRequestNoFields(kType) {}
};
