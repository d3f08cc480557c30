// CMOXClientCache: the server data one connection reads often and that
// changes rarely, each category with the server timestamp that came with it.
// Every reply carrying the server's timestamp list passes through
// UpdateCacheTimestamp, which drops exactly the categories whose timestamp
// changed on the server, to be read again on their next use. Only the
// document's own communications object feeds it (through its cache manager).
//
// Slots of the stamps and the list positions they are compared with:
//   0 master (1)   1 mainlines (2)    2 server options (3)   3 mainline options (9)
//   4 security (4) 5 users (5)        6 security groups (4)  7 named filters (6)
//   8 custom fields (7)               9 workflows and states (8)
// The working directories and the built-in review filters carry no stamp.
//
// Every cached object is held by shared ownership: a getter hands out a
// share, so a caller that keeps it (a window showing a list) keeps the
// object alive when a reply drops its category; the cache itself lets go
// at once. The lists that point into others (the visible named filters,
// the users without the -5 entry, the mainline options linked to the
// server options) keep what they point into alive with them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXOptions.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXState.h"
#include "records/CMOXUserDetail.h"
#include "records/CMOXWorkflow.h"
#include "records/CMOXWorkingDirList.h"

class CMOXClientCache {
public:
    enum Slot : int {
        kMasterSlot = 0, kMainlineSlot, kServerOptionsSlot, kMainlineOptionsSlot, kSecuritySlot, kUsersSlot,
        kSecurityGroupsSlot, kNamedFiltersSlot, kCustomFieldsSlot, kWorkflowsSlot, kSlotCount = 11
    };
    // The record id of the entry the list without it leaves out.
    static constexpr uint32_t kLeftOutUserRecordId = static_cast<uint32_t>(-5);

    CMOXClientCache();
    virtual ~CMOXClientCache();
    CMOXClientCache(const CMOXClientCache&) = delete;
    CMOXClientCache& operator=(const CMOXClientCache&) = delete;

    // Applies a reply's timestamp list (1-based; null changes nothing).
    void UpdateCacheTimestamp(const CVRDateTimeList* serverTimestamps);
    // Drops every category and the working directories, unsets every stamp;
    // the built-in review filters and the applied flag stay.
    void ClearCache();

    // Each setter takes ownership and stores the stamp in its category's slot.
    void SetMainlineCache(CZQStringList* names, CVRDateTimeList* dates, const CVRDateTime& stamp);
    // The mainline options lose their link to the old server options.
    void SetServerOptions(CMOXOptions* options, int32_t serverKind, const CVRDateTime& stamp);
    void SetServerKind(int32_t serverKind) { m_serverKind = serverKind; }
    void SetMainlineOptions(CMOXMainlineOptionsList* options, const CVRDateTime& stamp);
    // Links every cached mainline record to the cached server options, which
    // then live as long as the mainline options do.
    void LinkMainlineOptionsToServerOptions();
    void SetSecurity(CMOXNewSecurity* security, const CVRDateTime& stamp);
    // The current user and the users (the lists without and with the -5
    // entry are made from the list; with the -5 entry it comes first when
    // the list has it first).
    void SetUserDetails(CMOXUserDetail* current, CMOXUserDetailList* users, const CVRDateTime& stamp);
    // The users alone (the current user stays).
    void SetUserSummaryList(CMOXUserDetailList* users, const CVRDateTime& stamp);
    // The current user alone (the users stay).
    void SetCurrentUserDetail(CMOXUserDetail* current, const CVRDateTime& stamp);
    void SetSecurityGroups(CMOXSecurityGroupList* groups, const CVRDateTime& stamp);
    // With all (may be null), visible only points at filters all owns.
    void SetNamedFilters(CMOXNamedFilterList* visible, CMOXNamedFilterList* all, const CVRDateTime& stamp);
    void SetCustomFieldDefinitions(CMOXCustomFieldList* fields, const CVRDateTime& stamp);
    void SetWorkflowAndStateLists(CMOXWorkflowList* workflows, CMOXStateList* states, const CVRDateTime& stamp);
    void SetWorkingDirectories(CMOXWorkingDirList* folders) { m_workingDirectories.reset(folders); }
    void SetBuiltInReviewFilters(CMOXNamedFilterList* filters, CMOXNamedFilterList* fileFilters);
    void SetDefaultUserOptionsApplied(bool applied) { m_defaultOptionsApplied = applied; }

    void FreeMainlineCache();
    void FreeServerOptions();
    void NullifyMainlineOptionsListServerOptionsPtrs();
    void FreeMainlineOptions();
    void FreeSecurity();
    // The security object alone; its stamp stays.
    void FreeSecurityObjectOnly() { m_security.reset(); }
    void FreeUserDetailList();
    void FreeSecurityGroupList();
    void FreeNamedFilterList();
    void FreeCustomFieldDefinitions();
    void FreeWorkflowAndStateLists();
    // One list each; the workflows' stamp stays.
    void FreeWorkflowList() { m_workflows.reset(); }
    void FreeStateList() { m_states.reset(); }
    void FreeWorkingDirectoryCache() { m_workingDirectories.reset(); }

    const CVRDateTime& GetStamp(int slot) const { return m_stamps[slot]; }
    std::shared_ptr<CZQStringList> GetMainlineNames() const { return m_mainlineNames; }
    std::shared_ptr<CVRDateTimeList> GetMainlineDates() const { return m_mainlineDates; }
    std::shared_ptr<CMOXOptions> GetServerOptions() const { return m_serverOptions; }
    int32_t GetServerKind() const { return m_serverKind; }
    std::shared_ptr<CMOXMainlineOptionsList> GetMainlineOptions() const;
    std::shared_ptr<CMOXNewSecurity> GetSecurity() const { return m_security; }
    std::shared_ptr<CMOXUserDetail> GetCurrentUserDetail() const { return m_currentUser; }
    std::shared_ptr<CMOXUserDetailList> GetUserDetails() const { return m_users; }
    // The users in list order, with and without the -5 entry (the list owns them).
    using UserRow = std::vector<CMOXUserDetail*>;
    std::shared_ptr<const UserRow> GetUserDetailsInOrder() const { return m_usersInOrder; }
    std::shared_ptr<const UserRow> GetUserDetailsWithoutLeftOut() const { return m_usersWithoutLeftOut; }
    std::shared_ptr<CMOXSecurityGroupList> GetSecurityGroups() const { return m_securityGroups; }
    std::shared_ptr<CMOXNamedFilterList> GetVisibleNamedFilters() const { return m_visibleFilters; }
    std::shared_ptr<CMOXNamedFilterList> GetAllNamedFilters() const { return m_allFilters; }
    std::shared_ptr<CMOXCustomFieldList> GetCustomFieldDefinitions() const { return m_customFields; }
    std::shared_ptr<CMOXWorkflowList> GetWorkflows() const { return m_workflows; }
    std::shared_ptr<CMOXStateList> GetStates() const { return m_states; }
    std::shared_ptr<CMOXWorkingDirList> GetWorkingDirectories() const { return m_workingDirectories; }
    std::shared_ptr<CMOXNamedFilterList> GetBuiltInReviewFilters() const { return m_reviewFilters; }
    std::shared_ptr<CMOXNamedFilterList> GetBuiltInReviewFileFilters() const { return m_reviewFileFilters; }
    bool GetDefaultUserOptionsApplied() const { return m_defaultOptionsApplied; }

    // Exactly one is set, or both are set with different values.
    static bool StampsDiffer(const CVRDateTime& a, const CVRDateTime& b);

    // Drops the category of a slot (not the master): its objects and stamp.
    void DropSlot(int slot);

private:
    // The mainline options and the server options their records point at.
    struct MainlineOptionsHold {
        std::shared_ptr<CMOXOptions> linked;
        std::unique_ptr<CMOXMainlineOptionsList> list;  // goes first, before linked
    };

    CVRDateTime m_stamps[kSlotCount];
    std::shared_ptr<CZQStringList> m_mainlineNames;
    std::shared_ptr<CVRDateTimeList> m_mainlineDates;
    std::shared_ptr<CMOXOptions> m_serverOptions;
    std::shared_ptr<MainlineOptionsHold> m_mainlineOptions;
    std::shared_ptr<CMOXNewSecurity> m_security;
    int32_t m_serverKind = 1;
    std::shared_ptr<CMOXUserDetail> m_currentUser;
    std::shared_ptr<CMOXUserDetailList> m_users;
    std::shared_ptr<const UserRow> m_usersInOrder;
    std::shared_ptr<const UserRow> m_usersWithoutLeftOut;
    std::shared_ptr<CMOXSecurityGroupList> m_securityGroups;
    std::shared_ptr<CMOXNamedFilterList> m_visibleFilters;  // owns its filters only without m_allFilters
    std::shared_ptr<CMOXNamedFilterList> m_allFilters;
    std::shared_ptr<CMOXCustomFieldList> m_customFields;
    std::shared_ptr<CMOXWorkflowList> m_workflows;
    std::shared_ptr<CMOXStateList> m_states;
    std::shared_ptr<CMOXWorkingDirList> m_workingDirectories;
    std::shared_ptr<CMOXNamedFilterList> m_reviewFilters;
    std::shared_ptr<CMOXNamedFilterList> m_reviewFileFilters;
    bool m_defaultOptionsApplied = false;
};
