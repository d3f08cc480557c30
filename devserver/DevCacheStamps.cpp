/*
 * Keeps a change time for each category of cached data and hands out the whole set as a list. A
 * request type is looked up in a table that names up to two categories, and their stamps are moved
 * forward, together with the stamp at position 1, which follows every change. All stamps sit in
 * one shared object behind a lock, and a new stamp is later than any given before.
 */
#include "devserver/DevCacheStamps.h"

#include <algorithm>
#include <ctime>
#include <mutex>

#include "devserver/DevText.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"
#include "protocol/CMOXRequestGetBranchTemplate.h"
#include "protocol/CMOXRequestNamedFilter.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "protocol/CMOXRequestServerOptions.h"
#include "protocol/CMOXRequestUpgradeMainline.h"
#include "protocol/CMOXRequestUser.h"
#include "protocol/CMOXRequestWorkflow.h"

namespace {

constexpr unsigned kCacheEntries = 9;

// Seconds since 1970 of each position (1-based), behind one lock.
struct CacheStamps {
    std::mutex lock;
    // Indexed by position from 1 to 9; element 0 is filled but isn't sent.
    int64_t seconds[kCacheEntries + 1];
    int64_t latest;

    // At first each position a second later than the one before it, the
    // last at the start time.
    CacheStamps() : latest(static_cast<int64_t>(std::time(nullptr))) {
        // With a start time of 1000, position 1 gets 992 and position 9 gets 1000.
        for (unsigned i = 0; i <= kCacheEntries; ++i) seconds[i] = latest - kCacheEntries + i;
    }
};

CacheStamps& Stamps() {
    // Created on first use and never deleted, so it stays valid for threads still running while
    // the process ends.
    static CacheStamps* stamps = new CacheStamps();
    return *stamps;
}

}  // namespace

// Returns a new list made under the lock, so it can't show half of a change.
CVRDateTimeList* DevCacheTimestamps() {
    CacheStamps& stamps = Stamps();
    std::lock_guard<std::mutex> guard(stamps.lock);
    auto* list = new CVRDateTimeList();
    for (unsigned i = 1; i <= kCacheEntries; ++i) list->AddDateTime(new CVRDateTime(DevTimeOf(stamps.seconds[i])));
    return list;
}

void DevTouchCacheCategory(unsigned position) {
    // Position 1 can't be touched by itself, and 0 is the filler of unused table slots; both are
    // ignored here.
    if (position < 2 || position > kCacheEntries) return;
    CacheStamps& stamps = Stamps();
    std::lock_guard<std::mutex> guard(stamps.lock);
    // Clocks count whole seconds, so two changes within second 1000 would look alike; the second
    // gets 1001 instead. The stamp also rises if the clock is set back.
    stamps.latest = std::max(stamps.latest + 1, static_cast<int64_t>(std::time(nullptr)));
    stamps.seconds[position] = stamps.seconds[1] = stamps.latest;
}

namespace {

// Positions of the categories.
constexpr unsigned kMainlines = 2, kServerOptions = 3, kSecurity = 4, kUsers = 5, kNamedFilters = 6,
                   kCustomFields = 7, kWorkflows = 8, kMainlineOptions = 9;

struct Change {
    uint16_t type;
    // A slot holding 0 is unused.
    unsigned positions[2];
};

// A request type that changes cached data needs a row here, or its category keeps the old stamp.
const Change kChanges[] = {
    {CMOXRequestAddBaseRepository::kType, {kMainlines, kSecurity}},
    {CMOXRequestRemoveBaseRepository::kType, {kMainlines, 0}},
    {CMOXRequestExportRepositoryToMainline::kType, {kMainlines, kSecurity}},
    {CMOXRequestDestroyMainline::kType, {kMainlines, 0}},
    {CMOXRequestUpgradeMainline::kType, {kMainlines, 0}},
    {CMOXRequestConvertMainline::kType, {kMainlines, 0}},
    {CMOXRequestEditBranchTemplate::kType, {kMainlines, 0}},
    {CMOXRequestSetMOXOptions::kType, {kServerOptions, kMainlineOptions}},
    {CMOXRequestSetSecGroupInfo::kType, {kSecurity, 0}},
    {CMOXRequestRemoveSecGroup::kType, {kSecurity, 0}},
    {CMOXRequestRenameSecGroup::kType, {kSecurity, 0}},
    {CMOXRequestSaveSecurityGroupDetail::kType, {kSecurity, 0}},
    {CMOXRequestDuplicateSecGroupInfo::kType, {kSecurity, 0}},
    {CMOXRequestSetUserInfo::kType, {kUsers, 0}},
    {CMOXRequestRemoveUser::kType, {kUsers, 0}},
    {CMOXRequestAddEditNamedFilter::kType, {kNamedFilters, 0}},
    {CMOXRequestDeleteNamedFilter::kType, {kNamedFilters, 0}},
    {CMOXRequestChangeCustomFieldDefinition::kType, {kCustomFields, 0}},
    {CMOXRequestSetCustomFieldDeleted::kType, {kCustomFields, 0}},
    {CMOXRequestSetCustomFieldDefinitionsOrder::kType, {kCustomFields, 0}},
    {CMOXRequestChangeState::kType, {kWorkflows, 0}},
    {CMOXRequestChangeWorkflow::kType, {kWorkflows, 0}},
    {CMOXRequestChangeDefaultWorkflow::kType, {kWorkflows, 0}},
    {CMOXRequestSetStateDeleted::kType, {kWorkflows, 0}},
    {CMOXRequestRemoveWorkflow::kType, {kWorkflows, 0}},
    {CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::kType, {kCustomFields, kWorkflows}},
};

}  // namespace

// Types without a row change nothing.
void DevTouchCacheForRequest(uint16_t requestType) {
    for (const Change& change : kChanges)
        if (change.type == requestType)
            for (unsigned position : change.positions) DevTouchCacheCategory(position);
}
