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
    void SetServerOptions(CMOXOptions* options, int32_t serverKind, const CVRDateTime& stamp);
    void SetMainlineOptions(CMOXMainlineOptionsList* options, const CVRDateTime& stamp);
    void SetSecurity(CMOXNewSecurity* security, const CVRDateTime& stamp);
    // The list without the -5 entry is made from the list.
    void SetUserDetails(CMOXUserDetail* current, CMOXUserDetailList* users, const CVRDateTime& stamp);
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
    CZQStringList* GetMainlineNames() const { return m_mainlineNames.get(); }
    CVRDateTimeList* GetMainlineDates() const { return m_mainlineDates.get(); }
    CMOXOptions* GetServerOptions() const { return m_serverOptions.get(); }
    int32_t GetServerKind() const { return m_serverKind; }
    CMOXMainlineOptionsList* GetMainlineOptions() const { return m_mainlineOptions.get(); }
    CMOXNewSecurity* GetSecurity() const { return m_security.get(); }
    CMOXUserDetail* GetCurrentUserDetail() const { return m_currentUser.get(); }
    CMOXUserDetailList* GetUserDetails() const { return m_users.get(); }
    // The users but the -5 entry (the list owns them).
    const std::vector<CMOXUserDetail*>& GetUserDetailsWithoutLeftOut() const { return m_usersWithoutLeftOut; }
    CMOXSecurityGroupList* GetSecurityGroups() const { return m_securityGroups.get(); }
    CMOXNamedFilterList* GetVisibleNamedFilters() const { return m_visibleFilters; }
    CMOXNamedFilterList* GetAllNamedFilters() const { return m_allFilters.get(); }
    CMOXCustomFieldList* GetCustomFieldDefinitions() const { return m_customFields.get(); }
    CMOXWorkflowList* GetWorkflows() const { return m_workflows.get(); }
    CMOXStateList* GetStates() const { return m_states.get(); }
    CMOXWorkingDirList* GetWorkingDirectories() const { return m_workingDirectories.get(); }
    CMOXNamedFilterList* GetBuiltInReviewFilters() const { return m_reviewFilters.get(); }
    CMOXNamedFilterList* GetBuiltInReviewFileFilters() const { return m_reviewFileFilters.get(); }
    bool GetDefaultUserOptionsApplied() const { return m_defaultOptionsApplied; }

    // Exactly one is set, or both are set with different values.
    static bool StampsDiffer(const CVRDateTime& a, const CVRDateTime& b);

private:
    // Drops the category of a slot (not the master).
    void DropSlot(int slot);

    CVRDateTime m_stamps[kSlotCount];
    std::unique_ptr<CZQStringList> m_mainlineNames;
    std::unique_ptr<CVRDateTimeList> m_mainlineDates;
    std::unique_ptr<CMOXOptions> m_serverOptions;
    std::unique_ptr<CMOXMainlineOptionsList> m_mainlineOptions;
    std::unique_ptr<CMOXNewSecurity> m_security;
    int32_t m_serverKind = 1;
    std::unique_ptr<CMOXUserDetail> m_currentUser;
    std::unique_ptr<CMOXUserDetailList> m_users;
    std::vector<CMOXUserDetail*> m_usersWithoutLeftOut;
    std::unique_ptr<CMOXSecurityGroupList> m_securityGroups;
    CMOXNamedFilterList* m_visibleFilters = nullptr;  // owns its filters only without m_allFilters
    std::unique_ptr<CMOXNamedFilterList> m_allFilters;
    std::unique_ptr<CMOXCustomFieldList> m_customFields;
    std::unique_ptr<CMOXWorkflowList> m_workflows;
    std::unique_ptr<CMOXStateList> m_states;
    std::unique_ptr<CMOXWorkingDirList> m_workingDirectories;
    std::unique_ptr<CMOXNamedFilterList> m_reviewFilters;
    std::unique_ptr<CMOXNamedFilterList> m_reviewFileFilters;
    bool m_defaultOptionsApplied = false;
};
