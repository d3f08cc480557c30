// The shared library's own hold on Qt: its file-static capsule is made when a
// host loads the library and destroyed when the host unloads it, which
// deletes a hosted application the library still owns (the host's own Qt
// application is never deleted). The entry points of later parts each hold
// a capsule of their own unit in the same way.
#include "integration/core/QtInitCapsule.h"

namespace {
QtInitCapsule initcapsule;
}  // namespace
