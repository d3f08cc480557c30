// The root-repository lookup that the branch calls share; not exported.
#pragma once

#include "api/tmoxapi.h"

extern "C" {
// As tmox_list_root_repo, and branchId (may be null) gets the branch record's
// id: 0 for a mainline without a record of its own, 0xFFFFFFFF when no
// record came back.
int tmox_list_root_repo_with_id(TMOXContext* context, char** rootRepository, unsigned int* branchId);
}
