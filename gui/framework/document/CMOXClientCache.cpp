#include "gui/framework/document/CMOXClientCache.h"

namespace {

// The reply positions compared, in order, and the slot each is compared with.
struct PositionSlot {
    uint32_t position;
    int slot;
};
constexpr PositionSlot kComparedPositions[] = {
    {2, CMOXClientCache::kMainlineSlot},       {3, CMOXClientCache::kServerOptionsSlot},
    {9, CMOXClientCache::kMainlineOptionsSlot}, {4, CMOXClientCache::kSecuritySlot},
    {4, CMOXClientCache::kSecurityGroupsSlot}, {5, CMOXClientCache::kUsersSlot},
    {6, CMOXClientCache::kNamedFiltersSlot},   {7, CMOXClientCache::kCustomFieldsSlot},
    {8, CMOXClientCache::kWorkflowsSlot},
};

const CVRDateTime* SetStampAt(const CVRDateTimeList& list, uint32_t position) {
    if (position > list.GetCount()) return nullptr;
    const CVRDateTime* stamp = list.GetDateTimePtr(position);
    return stamp && stamp->IsDateTimeSet() ? stamp : nullptr;
}

}  // namespace

CMOXClientCache::CMOXClientCache() = default;

CMOXClientCache::~CMOXClientCache() { ClearCache(); }

bool CMOXClientCache::StampsDiffer(const CVRDateTime& a, const CVRDateTime& b) {
    if (a.IsDateTimeSet() != b.IsDateTimeSet()) return true;
    return a.IsDateTimeSet() && a.GetDateTimeAsDouble() != b.GetDateTimeAsDouble();
}

void CMOXClientCache::UpdateCacheTimestamp(const CVRDateTimeList* serverTimestamps) {
    if (!serverTimestamps) return;
    const CVRDateTime* master = SetStampAt(*serverTimestamps, 1);
    if (!master || !StampsDiffer(*master, m_stamps[kMasterSlot])) return;
    m_stamps[kMasterSlot] = *master;
    for (const PositionSlot& row : kComparedPositions) {
        const CVRDateTime* stamp = SetStampAt(*serverTimestamps, row.position);
        if (stamp && StampsDiffer(*stamp, m_stamps[row.slot])) DropSlot(row.slot);
    }
}

void CMOXClientCache::DropSlot(int slot) {
    switch (slot) {
        case kMainlineSlot: FreeMainlineCache(); break;
        case kServerOptionsSlot: FreeServerOptions(); break;
        case kMainlineOptionsSlot: FreeMainlineOptions(); break;
        case kSecuritySlot: FreeSecurity(); break;
        case kUsersSlot: FreeUserDetailList(); break;
        case kSecurityGroupsSlot: FreeSecurityGroupList(); break;
        case kNamedFiltersSlot: FreeNamedFilterList(); break;
        case kCustomFieldsSlot: FreeCustomFieldDefinitions(); break;
        case kWorkflowsSlot: FreeWorkflowAndStateLists(); break;
        default: break;
    }
}

void CMOXClientCache::ClearCache() {
    for (int slot = kMainlineSlot; slot <= kWorkflowsSlot; ++slot) DropSlot(slot);
    FreeWorkingDirectoryCache();
    m_serverKind = 1;
    for (CVRDateTime& stamp : m_stamps) stamp.UnsetDateTime();
}

void CMOXClientCache::SetMainlineCache(CZQStringList* names, CVRDateTimeList* dates, const CVRDateTime& stamp) {
    m_mainlineNames.reset(names);
    m_mainlineDates.reset(dates);
    m_stamps[kMainlineSlot] = stamp;
}

void CMOXClientCache::SetServerOptions(CMOXOptions* options, int32_t serverKind, const CVRDateTime& stamp) {
    NullifyMainlineOptionsListServerOptionsPtrs();
    m_serverOptions.reset(options);
    m_serverKind = serverKind;
    m_stamps[kServerOptionsSlot] = stamp;
}

void CMOXClientCache::SetMainlineOptions(CMOXMainlineOptionsList* options, const CVRDateTime& stamp) {
    m_mainlineOptions.reset();
    if (options) {
        m_mainlineOptions = std::make_shared<MainlineOptionsHold>();
        m_mainlineOptions->list.reset(options);
    }
    m_stamps[kMainlineOptionsSlot] = stamp;
}

std::shared_ptr<CMOXMainlineOptionsList> CMOXClientCache::GetMainlineOptions() const {
    if (!m_mainlineOptions) return nullptr;
    return std::shared_ptr<CMOXMainlineOptionsList>(m_mainlineOptions, m_mainlineOptions->list.get());
}

void CMOXClientCache::LinkMainlineOptionsToServerOptions() {
    if (!m_mainlineOptions || !m_serverOptions) return;
    m_mainlineOptions->list->SetServerOptionsPtrs(m_serverOptions.get());
    m_mainlineOptions->linked = m_serverOptions;
}

void CMOXClientCache::SetSecurity(CMOXNewSecurity* security, const CVRDateTime& stamp) {
    m_security.reset(security);
    m_stamps[kSecuritySlot] = stamp;
}

void CMOXClientCache::SetUserDetails(CMOXUserDetail* current, CMOXUserDetailList* users, const CVRDateTime& stamp) {
    SetUserSummaryList(users, stamp);
    m_currentUser.reset(current);
}

void CMOXClientCache::SetUserSummaryList(CMOXUserDetailList* users, const CVRDateTime& stamp) {
    m_usersInOrder.reset();
    m_usersWithoutLeftOut.reset();
    m_users.reset(users);
    if (users) {
        auto inOrder = std::make_shared<UserRow>();
        auto withoutLeftOut = std::make_shared<UserRow>();
        for (uint32_t i = 1; i <= users->GetCount(); ++i) {
            CMOXUserDetail* user = users->FetchMOXUserDetailAt(i);
            if (!user) continue;
            inOrder->push_back(user);
            if (user->GetDBRecordID() != kLeftOutUserRecordId) withoutLeftOut->push_back(user);
        }
        // Each row keeps the list that owns its users.
        const std::shared_ptr<CMOXUserDetailList> owner = m_users;
        m_usersInOrder = std::shared_ptr<const UserRow>(inOrder.get(), [owner, inOrder](const UserRow*) {});
        m_usersWithoutLeftOut =
            std::shared_ptr<const UserRow>(withoutLeftOut.get(), [owner, withoutLeftOut](const UserRow*) {});
    }
    m_stamps[kUsersSlot] = stamp;
}

void CMOXClientCache::SetCurrentUserDetail(CMOXUserDetail* current, const CVRDateTime& stamp) {
    m_currentUser.reset(current);
    m_stamps[kUsersSlot] = stamp;
}

void CMOXClientCache::SetSecurityGroups(CMOXSecurityGroupList* groups, const CVRDateTime& stamp) {
    m_securityGroups.reset(groups);
    m_stamps[kSecurityGroupsSlot] = stamp;
}

void CMOXClientCache::SetNamedFilters(CMOXNamedFilterList* visible, CMOXNamedFilterList* all,
                                      const CVRDateTime& stamp) {
    FreeNamedFilterList();
    m_allFilters.reset(all);
    if (visible && all) {
        // The visible list lets go of the filters it shares before it goes,
        // and keeps the list that owns them until then.
        const std::shared_ptr<CMOXNamedFilterList> owner = m_allFilters;
        m_visibleFilters.reset(visible, [owner](CMOXNamedFilterList* list) {
            list->RemoveItemsAt(list->GetCount(), 1);
            delete list;
        });
    } else {
        m_visibleFilters.reset(visible);
    }
    m_stamps[kNamedFiltersSlot] = stamp;
}

void CMOXClientCache::SetCustomFieldDefinitions(CMOXCustomFieldList* fields, const CVRDateTime& stamp) {
    m_customFields.reset(fields);
    m_stamps[kCustomFieldsSlot] = stamp;
}

void CMOXClientCache::SetWorkflowAndStateLists(CMOXWorkflowList* workflows, CMOXStateList* states,
                                               const CVRDateTime& stamp) {
    m_workflows.reset(workflows);
    m_states.reset(states);
    m_stamps[kWorkflowsSlot] = stamp;
}

void CMOXClientCache::SetBuiltInReviewFilters(CMOXNamedFilterList* filters, CMOXNamedFilterList* fileFilters) {
    m_reviewFilters.reset(filters);
    m_reviewFileFilters.reset(fileFilters);
}

void CMOXClientCache::FreeMainlineCache() {
    m_mainlineNames.reset();
    m_mainlineDates.reset();
    m_stamps[kMainlineSlot].UnsetDateTime();
}

void CMOXClientCache::FreeServerOptions() {
    NullifyMainlineOptionsListServerOptionsPtrs();
    m_serverOptions.reset();
    m_serverKind = 1;
    m_stamps[kServerOptionsSlot].UnsetDateTime();
}

void CMOXClientCache::NullifyMainlineOptionsListServerOptionsPtrs() {
    if (!m_mainlineOptions) return;
    m_mainlineOptions->list->SetServerOptionsPtrs(nullptr);
    m_mainlineOptions->linked.reset();
}

void CMOXClientCache::FreeMainlineOptions() {
    m_mainlineOptions.reset();
    m_stamps[kMainlineOptionsSlot].UnsetDateTime();
}

void CMOXClientCache::FreeSecurity() {
    m_security.reset();
    m_stamps[kSecuritySlot].UnsetDateTime();
}

void CMOXClientCache::FreeUserDetailList() {
    m_currentUser.reset();
    m_usersInOrder.reset();
    m_usersWithoutLeftOut.reset();
    m_users.reset();
    m_stamps[kUsersSlot].UnsetDateTime();
}

void CMOXClientCache::FreeSecurityGroupList() {
    m_securityGroups.reset();
    m_stamps[kSecurityGroupsSlot].UnsetDateTime();
}

void CMOXClientCache::FreeNamedFilterList() {
    m_visibleFilters.reset();
    m_allFilters.reset();
    m_stamps[kNamedFiltersSlot].UnsetDateTime();
}

void CMOXClientCache::FreeCustomFieldDefinitions() {
    m_customFields.reset();
    m_stamps[kCustomFieldsSlot].UnsetDateTime();
}

void CMOXClientCache::FreeWorkflowAndStateLists() {
    m_workflows.reset();
    m_states.reset();
    m_stamps[kWorkflowsSlot].UnsetDateTime();
}
