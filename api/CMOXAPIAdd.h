// The interface's add: the items, their place and their settings as typed
// arguments; the results are reported, questions are answered yes and the
// added files are not fetched again.
#pragma once

#include <cstdint>

#include "api/CMOXAPICommands.h"
#include "cli/CMOXCLIAdd.h"

class CMOXAPIAdd : public CMOXAPICommand<CMOXCLIAdd> {
public:
    // changelistId 0: none; stateName empty: the workflow's default state.
    void SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                 const CZQString& comment, const CZQString& repository, uint32_t changelistId,
                 int32_t fileType, const CZQString& label, bool recursive, const CZQString& stateName);
};
