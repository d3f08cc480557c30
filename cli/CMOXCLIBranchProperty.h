// The branch property commands: branchproperty shows a branch's properties
// and changes its security or indexing; changebranchattrib changes and shows
// its attribute bits; changebranchtype gives a workspace branch a new owner
// or makes it a baseline; freeze and unfreeze (kept for old scripts) freeze
// and unfreeze a branch.
#pragma once

#include <cstdint>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/text/CZQString.h"
#include "comms/CMOXBranchValues.h"

class CMOXBranch;

// Working-directory lookups shared by the branch commands.
struct CMOXCLIBranchWorkDir {
    // The branch and repository of the current directory's metadata file;
    // false when the current directory or its metadata cannot be read
    // (*noCurrentDir tells which).
    static bool Read(CZQString& branch, CZQString& repository, bool* noCurrentDir = nullptr);
    // The mainline of a repository path: its first component.
    static CZQString MainlineOf(const CZQString& repository);
};

class CMOXCLIBranchProperty : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;
    // Security choices.
    enum : int32_t { kSecurityNone = 0, kSecurityInherit = 1, kSecurityOverall = 2 };

    CMOXCLIBranchProperty();
    ~CMOXCLIBranchProperty() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    void AddNoRepositoryMessage() override;
    // Writes the properties of the reply into the output text.
    virtual void ProcessResult(CMOXBranchProperties* properties);

    // The security mode and copy source sent for a choice (1 to 5).
    static void SecurityRequestFields(int32_t choice, uint32_t& mode, uint32_t& copyFrom);

    CZQString m_branch;
    CZQString m_mainline;
    int32_t m_security = kSecurityNone;
    uint32_t m_indexMask = 0;
    uint32_t m_indexValue = 0;
};

class CMOXCLIChangeBranchAttrib : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLIChangeBranchAttrib();
    ~CMOXCLIChangeBranchAttrib() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    // The attribute bits the given options change (mask) and their values.
    void AttributeChanges(uint32_t& mask, uint32_t& values) const;
    bool AnyChangeGiven() const;
    // The attribute listing of a branch record.
    static void AppendAttributes(const CMOXBranch& branch, CZQString& out);

    CZQString m_branch;
    CZQString m_mainline;
    CMOXGivenValue<bool> m_frozen;
    CMOXGivenValue<bool> m_hidden;
    CMOXGivenValue<bool> m_cacheOnDemand;
    CMOXGivenValue<bool> m_inactive;
    CMOXGivenValue<bool> m_caseSensitive;
    bool m_commentGiven = false;
    CZQString m_comment;
};

class CMOXCLIChangeBranchType : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLIChangeBranchType();
    ~CMOXCLIChangeBranchType() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;
    // Whether a baseline refused for workspace ancestors asks to make them
    // baselines too; without the question the refusal stands.
    virtual bool AsksAboutRelatedBranches() const { return true; }

    CMOXBranchTypeChange m_change;
    bool m_commentNeeded = true;
    bool m_hasWorkDirMetadata = false;
    CZQString m_workDirRepository;

private:
    bool Fail();
    bool m_ownerNameGiven = false;
    bool m_ownerIdGiven = false;
    bool m_newOwnerGiven = false;
    bool m_newNameGiven = false;
    bool m_repositoryGiven = false;
};

// freeze and unfreeze: one class body, the request type differs.
class CMOXCLIFreezeCommand : public CMOXCLIAdminCommand {
public:
    static const char* const kDeprecated;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_branch;
    CZQString m_mainline;

protected:
    explicit CMOXCLIFreezeCommand(bool freeze);
    bool m_freeze;
};

class CMOXCLIFreeze : public CMOXCLIFreezeCommand {
public:
    CMOXCLIFreeze();
};

class CMOXCLIUnfreeze : public CMOXCLIFreezeCommand {
public:
    CMOXCLIUnfreeze();
};
