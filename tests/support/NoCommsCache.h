// A cache target for the communications object that keeps nothing: tests of
// operations that do not look at cached server data hand it to the object.
#pragma once

#include <vector>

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

// Keeps the seconds of the last timestamp list handed over, and counts them.
class TimestampCache : public NoCommsCache {
public:
    void UpdateCacheTimestamp(const CVRDateTimeList* list) override {
        ++updates;
        seconds.clear();
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            seconds.push_back(list->GetDateTimePtr(i)->GetDateTimeAsDouble());
    }
    int updates = 0;
    std::vector<double> seconds;
};

}  // namespace tmoxtest
