// securerepository: lists which security groups may do which file operations
// in one repository of one branch, and changes that: adds a group to the
// repository or removes it, grants and revokes file permissions, and makes
// the subrepositories inherit the settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/records/CPermissions.h"
#include "foundation/text/CZQString.h"

class CMOXSecurityGroupList;
struct CRepositorySecurityEditInfo;

class CMOXCLISecureRepository : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kOtherGroups;  // "OtherGroups": the entry of group id 0
    static const std::string& Help();

    CMOXCLISecureRepository();
    ~CMOXCLISecureRepository() override;
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    bool GetSecurityGroupList();
    bool GetGroupIDBasedonName(const CZQString& name, uint32_t& id) const;
    void GetGroupNameBasedonID(uint32_t id, CZQString& name) const;
    bool SetRepositorySecurity(const CZQString& mainline, const CZQString& branch, const CZQString& repository);
    // The reply's record goes to out when asked for.
    bool GetRepositorySecurity(const CZQString& mainline, const CZQString& branch, const CZQString& repository,
                               std::unique_ptr<CRepositorySecurityEditInfo>* out);

    CZQString m_branch;
    CZQString m_repository;
    bool m_addOrRemoveGiven = false;
    bool m_add = false;
    bool m_recursive = false;
    CZQString m_groupName;
    bool m_overall = false;
    bool m_permissionsGiven = false;
    CPermissions m_grant;
    CPermissions m_revoke;
    std::unique_ptr<CMOXSecurityGroupList> m_groups;
    uint32_t m_groupId = 0xFFFFFFFFu;
    // The change asked for was refused here (the security is the parent
    // branch's): the settings are listed and the run fails.
    bool m_changeRefused = false;
};
