// The root-repository lookup that the branch calls share; not exported.
#pragma once

#include <cstdint>
#include <functional>

#include "api/CMOXAPICall.h"
#include "api/tmoxapi.h"
#include "foundation/text/CZQString.h"

namespace MOXAPICall {
// The root repository of the context's branch (its mainline when empty) and
// the branch record's id: 0 for a mainline without a record of its own,
// 0xFFFFFFFF when no record came back. The mainline and branch checks come
// first, then the caller's own (more); a failed check or run gives its code
// and leaves root and branchId as they were.
int RootRepository(TMOXContext* context, CZQString& root, uint32_t& branchId,
                   const std::function<void(Checks&)>& more = {});
}  // namespace MOXAPICall

extern "C" {
// As tmox_list_root_repo, and branchId (may be null) gets the branch record's
// id: 0 for a mainline without a record of its own, 0xFFFFFFFF when no
// record came back.
int tmox_list_root_repo_with_id(TMOXContext* context, char** rootRepository, unsigned int* branchId);
}
