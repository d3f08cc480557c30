// CMOXCLIPathUtils: the file commands' name for the path helpers of the
// communications layer.
#pragma once

#include "comms/MOXPathUtils.h"

namespace CMOXCLIPathUtils = MOXPathUtils;
