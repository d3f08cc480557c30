// The label definition commands: addlabel creates a label of a mainline
// (global to it or scoped to one branch, possibly hidden), editlabel changes
// its name, description, scope or hidden state, renamelabel renames it,
// rmlabel deletes it and lslabel lists the labels of a mainline, filtered.
#pragma once

#include <cstdint>
#include <string>

#include "cli/CMOXCLILabel.h"
#include "foundation/text/CZQString.h"

class CMOXEnhancedLabel;
class CMOXEnhancedLabelList;

// Longest label name that addlabel and renamelabel send.
constexpr uint32_t kMOXMaxLabelNameLength = 255;

class CMOXCLIAddlabel : public CMOXCLILabelFamilyCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIAddlabel();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_name;
    CZQString m_description;
    CZQString m_mainline;
    CZQString m_branch;  // empty: global to the mainline
    bool m_hidden = false;
};

class CMOXCLIEditlabel : public CMOXCLILabelFamilyCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIEditlabel();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_name;
    CZQString m_branch;  // "+": the mainline's own labels
    CZQString m_mainline;
    CZQString m_newName;
    bool m_newNameGiven = false;
    CZQString m_description;
    bool m_descriptionGiven = false;
    CZQString m_scopeBranch;  // empty: global
    bool m_scopeGiven = false;
    bool m_hidden = false;
    bool m_hiddenGiven = false;
    CZQString m_workingBranch;
    CZQString m_workingMainline;
};

class CMOXCLIRenamelabel : public CMOXCLILabelFamilyCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIRenamelabel();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_currentName;
    CZQString m_newName;
    CZQString m_mainline;
    CZQString m_branch;

private:
    bool Fail();
};

class CMOXCLIRemovelabel : public CMOXCLILabelFamilyCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIRemovelabel();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_name;
    CZQString m_mainline;
    CZQString m_branch;
    bool m_noConfirmation = false;  // callers without a console
    bool m_quiet = false;
};

class CMOXCLILslabel : public CMOXCLILabelFamilyCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    enum GlobalFilter : int32_t { kAllLabels = 0, kGlobalOnly = 1, kBranchScopedOnly = 2 };
    enum VersionFilter : int32_t {
        kNoVersion = 0,
        kVersionEqual = 1,
        kVersionOlder = 2,
        kVersionNewer = 3,
        kVersionBetween = 4
    };
    enum BranchRepoFilter : int32_t { kNoBranchRepo = 0, kBranchRepo = 1, kBranchRepoRecursive = 2 };

    CMOXCLILslabel();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // Receives the labels found and owns them (deletes the list).
    virtual void ProcessResult(CMOXEnhancedLabelList* labels);

    bool ShouldDisplayLabel(const CMOXEnhancedLabel* label) const;
    CZQString GetLabelOutputString(const CMOXEnhancedLabel* label) const;

    CZQString m_pattern;
    bool m_patternGiven = false;
    CZQString m_branch;      // "+": every branch
    CZQString m_repository;  // mainline or repository path
    int32_t m_globalFilter = kAllLabels;
    bool m_showHidden = false;
    CZQString m_owner;
    bool m_ownerGiven = false;
    CZQString m_fileName;
    bool m_fileNameGiven = false;
    bool m_fileNameIsRegex = false;
    int32_t m_versionFilter = kNoVersion;
    uint32_t m_version1 = 0;
    uint32_t m_version2 = 0;
    int32_t m_branchRepoFilter = kNoBranchRepo;
    bool m_detailed = false;
    CZQString m_workingRepository;
    CZQString m_workingBranch;

private:
    bool CheckOwner();
};
