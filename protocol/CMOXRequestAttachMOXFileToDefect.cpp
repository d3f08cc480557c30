#include "protocol/CMOXRequestAttachMOXFileToDefect.h"

#include "protocol/CZQRequestFactory.h"

TMOX_REGISTER_REQUEST(CMOXRequestAttachMOXFileToDefect, CMOXRequestAttachMOXFileToDefect::kType);
