// The security group commands: addgroup creates a group, editgroup changes
// its description, note, members and granted commands, lsgroup lists groups
// (with their commands, members and repository security on request),
// renamegroup and rmgroup rename and delete one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"

class CMOXBranchList;
class CMOXSecurityGroup;

// What addgroup and editgroup share: their members and option parsing.
class CMOXCLIGroupChange : public CMOXCLIAdminCommand {
public:
    const CZQString& GetGroupName() const { return m_groupName; }
    const CZQStringList& GetUsersToAdd() const { return m_usersToAdd; }
    const CZQStringList& GetUsersToRemove() const { return m_usersToRemove; }
    const CAdvDynamicArray& GetCommandsToGrant() const { return m_commandsToGrant; }
    const CAdvDynamicArray& GetCommandsToRevoke() const { return m_commandsToRevoke; }

protected:
    CMOXCLIGroupChange() = default;
    // The whole parse; names are the ParseString names of -d and -n.
    bool ParseGroupChange(const CZQStringList& list, const char* command, const char* usage,
                          const std::string& help, const char* descriptionName, const char* noteName);
    // Sends the change; isNew selects adding, and whether removed users go.
    bool SendGroupChange(bool isNew);

    CZQString m_groupName;
    CZQString m_description;
    CZQString m_note;
    CZQStringList m_usersToAdd;
    CZQStringList m_usersToRemove;
    CAdvDynamicArray m_commandsToGrant{4};
    CAdvDynamicArray m_commandsToRevoke{4};
};

class CMOXCLIAddgroup : public CMOXCLIGroupChange {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIAddgroup();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
};

class CMOXCLIEditgroup : public CMOXCLIGroupChange {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIEditgroup();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
};

class CMOXCLILsgroup : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLILsgroup();
    ~CMOXCLILsgroup() override;
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // The -s lines of a group's command ids (two keywords a line), limited
    // to the canonical category names of filter when it is not empty.
    static void FormatCommandCategories(const CAdvDynamicArray& ids, const CZQStringList& filter,
                                        CZQString& out);
    // Keywords two a line, continuation lines indented by 26 blanks.
    static void AppendKeywordPairs(const CZQStringList& keywords, CZQString& out);

    const CZQString& GetGroupName() const { return m_groupName; }
    bool GetShowDescription() const { return m_showDescription; }
    bool GetShowNote() const { return m_showNote; }
    bool GetShowUsers() const { return m_showUsers; }
    bool GetShowCommands() const { return m_showCommands; }
    const CZQStringList& GetCategoryFilter() const { return m_categories; }
    const CZQStringList& GetBranches() const { return m_branches; }
    const CZQStringList& GetRepositories() const { return m_repositories; }

private:
    void DisplayRepositorySecurity(const CZQString& groupName, const CMOXSecurityGroup& listed);
    bool GetBranchName(uint32_t branchId, const CZQString& repository, CZQString& name);
    void AppendUsers(const CMOXSecurityGroup& group);

    CZQString m_groupName;
    bool m_showDescription = false;
    bool m_showNote = false;
    bool m_showUsers = false;
    bool m_showCommands = false;
    CZQStringList m_categories;
    CZQStringList m_branches;
    CZQStringList m_repositories;
    CZQString m_cachedMainline;
    std::unique_ptr<CMOXBranchList> m_cachedBranches;
};

class CMOXCLIRenameGroup : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();
    static constexpr uint32_t kMaxGroupNameBytes = 32;

    CMOXCLIRenameGroup();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    const CZQString& GetCurrentName() const { return m_currentName; }
    const CZQString& GetNewName() const { return m_newName; }

private:
    CZQString m_currentName;
    CZQString m_newName;
};

class CMOXCLIRmgroup : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIRmgroup();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    const CZQString& GetGroupName() const { return m_groupName; }

private:
    CZQString m_groupName;
};
