// A cache target for the communications object that keeps nothing: tests of
// operations that do not look at cached server data hand it to the object.
#pragma once

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXNewSecurity.h"

namespace tmoxtest {

class NoCommsCache : public CMOXCommsCache {
public:
    void UpdateCacheTimestamp(const CVRDateTimeList*) override {}
    void SetMainlineCache(CZQStringList* names, CVRDateTimeList* timestamps, const CVRDateTime&) override {
        delete names;
        delete timestamps;
    }
    void SetSecurityCache(CMOXNewSecurity* security, const CVRDateTime&) override { delete security; }
};

}  // namespace tmoxtest
