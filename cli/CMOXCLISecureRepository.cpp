#include "cli/CMOXCLISecureRepository.h"

#include <string>

#include "cli/CMOXCLIBranchProperty.h"
#include "cli/CMOXCLIGroup.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXSecurityValues.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXWorkingDirList.h"

namespace {

using PU = CMOXCLIParseUtils;

// Inherit kinds of a repository's group entry.
constexpr uint32_t kOwnSettings = 0;
constexpr uint32_t kServerDefault = 2;
// Security kinds of a repository.
constexpr uint32_t kAllBranches = 0;
constexpr uint32_t kInherited = 1;
constexpr uint32_t kThisBranch = 2;
constexpr uint32_t kServerLevel = 3;
constexpr uint32_t kRepoListVisible = 0x1;

}  // namespace

const char* const CMOXCLISecureRepository::kOtherGroups = "OtherGroups";

const char* const CMOXCLISecureRepository::kUsage =
    "tmox securerepository [-a|-a-] [-bBranch|-o] [-f+/-Command1[+/-Command2 ...] \n"
    " [-gGroupName] [-h] [-pRepository] [-r] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: sr\n";

const std::string& CMOXCLISecureRepository::Help() {
    static const std::string help =
        BuildHelp(kUsage,
                  "Set and display repository security.\n"
                  "To only display repository security, do not enter -a, -f, or -r.",
                  "-a:   Add a security group to a repository. If the security group has access\n"
                  "      to this repository because its security is inherited from the parent\n"
                  "      repository, copy the inherited security settings and mark the group\n"
                  "      security as not inherited. Enter -a- to remove the security group from\n"
                  "      this repository.\n"
                  "-b:   Branch that contains the repository.\n"
                  "      If not specified, the default working directory branch is used.\n"
                  "-f:   Commands to enable or disable: RepoListVisible, Add, Remove, Get,\n"
                  "                                     CheckIn, ChangeType, ChangeProperties,\n"
                  "                                     History, ShareFiles, BreakShares, Rename,\n"
                  "                                     Destroy, SetCustomFieldValues, ChangeState,\n"
                  "                                     or All.\n"
                  "-g:   Security group name.\n"
                  "-h:   Display online help for this command.\n"
                  "-o:   Use the security that applies to all branches.\n"
                  "-p:   Full path to the repository, including parent repositories.\n"
                  "      If not specified, the default working directory repository is used.\n"
                  "-r:   Recursively force all subrepositories to inherit the repository\n"
                  "      security settings.\n") +
        std::string(
            "Example:\n"
            "      tmox securerepository -a- -gQA   Remove the QA security group from the\n"
            "                                        default working directory repository.\n"
            "      tmox sr -gQA -f+get-checkin      Allow the QA security group to get files\n"
            "                                        but not check them in.\n");
    return help;
}

CMOXCLISecureRepository::CMOXCLISecureRepository() { RetrieveClientOptions(); }
CMOXCLISecureRepository::~CMOXCLISecureRepository() = default;

bool CMOXCLISecureRepository::Parse(const CZQStringList& list) {
    if (list.GetCount() < 3) return true;  // list the current directory's repository
    BeginParse("securerepository");
    const WordHandler word = [this](const CZQString& w) {
        m_message.Append("unknown argument - ");
        m_message.Append(w);
        m_message.Append(".\n");
        return false;
    };
    if (!ParseOptionTable(list, 3,
                          {
                              OptCall('a',
                                      [this](const CZQString& value) {
                                          m_addOrRemoveGiven = true;
                                          return PU::ParseBoolOption2(value, "add/delete group", m_add, m_message);
                                      }),
                              OptBranch('b', m_branch),
                              OptCall('f',
                                      [this](const CZQString& value) {
                                          m_permissionsGiven = true;
                                          return PU::PopulateAddDelFilesCmd(value, m_grant, &m_revoke, m_message);
                                      }),
                              OptText('g', "group name", m_groupName),
                              OptYesNo('o', "overall security", m_overall),
                              OptRepository('p', "repository", m_repository),
                              OptYesNo('r', "recursively inherit by child", m_recursive),
                          },
                          word, Help(), kUsage))
        return false;
    const char* cross = nullptr;
    if (m_overall && !m_branch.IsEmpty())
        cross = "cannot specify -b and -o options simultaneously.\n";
    else if (m_addOrRemoveGiven && m_groupName.IsEmpty())
        cross = "group name expected if -a is specified.\n";
    else if (m_permissionsGiven && m_groupName.IsEmpty())
        cross = "group name expected if -f is specified.\n";
    else if (m_permissionsGiven && m_addOrRemoveGiven && !m_add)
        cross = "cannot specify -a- and -f options simultaneously.\n";
    if (cross) {
        m_message.Append(cross);
        return FailParse(kUsage, false);
    }
    if (m_recursive) {
        const bool yes = PU::PromptForConfirmation(
            "Are you sure you want all child repositories to recursively inherit the \nsecurity permissions in "
            "this repository? (y/n)");
        EmptyBuffers();
        return yes;
    }
    return true;
}

bool CMOXCLISecureRepository::GetSecurityGroupList() {
    CMOXCLITransferChannel channel;
    CMOXResult result = MOXGetSecurityGroups(channel, m_groups);
    if (result.Ok() && !m_groups) result = CMOXResult::WrongReply();
    if (!result.Ok()) m_message.Append(result.TextOrDefault());
    return result.Ok();
}

bool CMOXCLISecureRepository::GetGroupIDBasedonName(const CZQString& name, uint32_t& id) const {
    if (name.Compare(kOtherGroups, true) == 0) {
        id = 0;
        return true;
    }
    return m_groups && m_groups->GetGroupIDBasedonName(name, id);
}

void CMOXCLISecureRepository::GetGroupNameBasedonID(uint32_t id, CZQString& name) const {
    name = CZQString();
    if (id == 0) {
        name = kOtherGroups;
        return;
    }
    if (m_groups) m_groups->GetGroupNameBasedonID(id, name);
}

bool CMOXCLISecureRepository::GetRepositorySecurity(const CZQString& mainline, const CZQString& branch,
                                                    const CZQString& repository,
                                                    std::unique_ptr<CRepositorySecurityEditInfo>* out) {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CRepositorySecurityEditInfo> info;
    const CMOXResult result = MOXGetRepositorySecurity(channel, mainline, branch, repository, info);
    if (!result.Ok()) {
        AddCommunicationMessage(result.status, result.TextOrDefault(), repository, branch, CZQString());
        return false;
    }
    if (out) *out = std::move(info);
    return true;
}

bool CMOXCLISecureRepository::SetRepositorySecurity(const CZQString& mainline, const CZQString& branch,
                                                    const CZQString& repository) {
    std::unique_ptr<CRepositorySecurityEditInfo> record;
    if (!GetRepositorySecurity(mainline, branch, repository, &record)) return false;
    switch (record->m_mode) {
        case kAllBranches:
        case kServerLevel:
            if (!PU::PromptForConfirmation(
                    "This repository is using security that applies to all branches. Modifying \nsecurity here "
                    "will affect all branches. Are you sure you want to modify? (y/n)"))
                return false;
            break;
        case kInherited:
            m_message.Append(
                "This repository is inheriting security from its parent branch. You must go to \nthe parent branch "
                "to change this security.\n");
            m_changeRefused = true;
            return true;
        default:
            break;
    }
    if (m_recursive) record->m_flag = true;
    CRepositorySecurityEditItem* entry = record->m_list1.GetItemByGroupIDNonConst(m_groupId, false, nullptr);
    if (m_addOrRemoveGiven) {
        if (m_add) {
            if (!entry) {
                auto* created = new CRepositorySecurityEditItem();
                created->m_value1 = kOwnSettings;
                created->m_groupID = m_groupId;
                if (!record->m_list1.AddItem(created)) delete created;
                entry = record->m_list1.GetItemByGroupIDNonConst(m_groupId, false, nullptr);
            } else if (entry->m_value1 == kOwnSettings) {
                m_message.Append("Group ");
                m_message.Append(m_groupName);
                m_message.Append(
                    " already exists and has its own settings in the repository. \nCannot add the group again.\n");
                return false;
            } else {
                entry->m_value1 = kOwnSettings;
                entry->m_flag1 = false;
            }
        } else if (entry) {
            entry->m_flag2 = true;
        }
    }
    if (m_permissionsGiven) {
        if (!entry) {
            m_message.Append("Group ");
            m_message.Append(m_groupName);
            m_message.Append(" is not applied to the repository. \nYou must add the group to the repository first.\n");
            return false;
        }
        entry->m_value1 = kOwnSettings;
        entry->m_permissions |= m_grant;
        entry->m_permissions.RemovePermission(m_revoke.GetBits());
        const uint32_t bits = entry->m_permissions.GetBits();
        if (bits != 0 && (bits & kRepoListVisible) == 0) {
            m_message.Append("Need permission RepoListVisible for other permissions to be useful.\n");
            return false;
        }
    }
    CMOXCLITransferChannel channel;
    const CMOXResult saved = MOXSetRepositorySecurity(channel, *record);
    if (saved.Ok()) return true;
    AddCommunicationMessage(saved.status, saved.TextOrDefault(), repository, branch, CZQString());
    return false;
}

bool CMOXCLISecureRepository::ProcessCommand() {
    m_message = "securerepository error: ";
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    CZQString repository = m_repository;
    if (repository.IsEmpty()) {
        CZQString metadataBranch;
        if (!CMOXCLIBranchWorkDir::Read(metadataBranch, repository)) {
            m_message.Append("Cannot find repository information.\n");
            return false;
        }
    }
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(repository, mainline);
    CZQString branch;
    if (!m_overall) {
        DistributeServerFileAndBranchNames(m_branch, CZQString(), branch, nullptr);
        if (branch.IsEmpty()) branch = mainline;
    }
    if (!GetSecurityGroupList()) return false;
    if (!m_groupName.IsEmpty() && !GetGroupIDBasedonName(m_groupName, m_groupId)) {
        m_message.Append("Unknown group - ");
        m_message.Append(m_groupName);
        m_message.Append("\n");
        return false;
    }
    if (m_addOrRemoveGiven || m_recursive || m_permissionsGiven) {
        if (!SetRepositorySecurity(mainline, branch, repository)) return false;
    }
    std::unique_ptr<CRepositorySecurityEditInfo> record;
    if (!GetRepositorySecurity(mainline, branch, repository, &record)) return false;

    CZQString out;
    auto line = [&out](const char* label, const CZQString& value) {
        out.Append(label);
        out.Append(value);
        out.Append("\n");
    };
    line("Mainline branch:          ", record->m_text);
    line("Branch:                   ", branch);
    line("Repository:               ", record->m_list1.m_name);
    switch (record->m_mode) {
        case kThisBranch:
            out.Append(
                "This repository is using security that applies to only this branch and branches\nthat have "
                "selected to inherit it.\n");
            break;
        case kInherited:
            out.Append("This repository is inheriting security from its parent branch.\n");
            break;
        case kAllBranches:
            out.Append("This repository is using the overal (all branches) security.\n");
            break;
        default:
            out.Append("This repository is using the server level security.\n");
            break;
    }
    for (uint32_t i = 1; i <= record->m_list1.GetCount(); ++i) {
        const CRepositorySecurityEditItem* entry = record->m_list1.GetItemAt(i);
        // Every entry the server sent is listed, as it sent it.
        if (!entry) continue;
        CZQString name;
        GetGroupNameBasedonID(entry->m_groupID, name);
        if (!m_groupName.IsEmpty() && name.Compare(m_groupName, true) != 0) continue;
        out.Append(" Group: ");
        out.Append(name);
        if (entry->m_value1 == kServerDefault) {
            out.Append("  <server default security>\n");
        } else if (entry->m_value1 != kOwnSettings) {
            out.Append("  <inherit security from: ");
            out.Append(entry->m_groupName);
            out.Append(">\n");
        } else {
            out.Append("  <not inherit security>\n");
        }
        out.Append("  Enabled Files Commands: ");
        CZQStringList keywords;
        for (const CPermissionText& permission : gPermissionToStringList)
            if (entry->m_permissions.GetBits() & permission.bit) keywords.AddStringToList(permission.key);
        CZQString pairs;
        CMOXCLILsgroup::AppendKeywordPairs(keywords, pairs);
        out.Append(pairs);
        out.Append("\n");
    }
    m_helpOut = out;
    return !m_changeRefused;
}
