// The shadow folder commands: mkshadow creates a shadow folder (a server
// directory the server keeps filled with one repository's current files),
// lsshadow lists them, rmshadow deletes them and editshadow changes or
// refreshes one. A repository or branch the user leaves out comes from the
// current directory's working-directory metadata file, read once when the
// command is made.
#pragma once

#include <cstdint>
#include <string>

#include "cli/CMOXCLIAdminCommand.h"
#include "records/MOX_Constants.h"
#include "foundation/text/CZQString.h"

class CShadowFolderStubList;

// The location options and the metadata file values every shadow command
// keeps.
class CMOXCLIShadowCommand : public CMOXCLIAdminCommand {
public:
    // The listing of lsshadow: a heading per repository and per branch, then
    // each shadow folder's settings.
    static void PrintOutShadowFolderList(const CShadowFolderStubList& list, CZQString& out);

protected:
    CMOXCLIShadowCommand();
    // Appends a tab and the server path of every shadow folder of the
    // repository and branch (or the failure's text) to the message text.
    void DisplayShadowFoldersForRepoAndPath();
    // The option parsers the commands share; each appends its own text.
    bool ParseBranchOption(const CZQString& value);
    bool ParseEOLOption(const CZQString& value);
    bool ParseFileDateOption(const CZQString& value);
    // Their table entries: -b, -w and -t; -p (the repository), -l (the
    // server path) and -r (recursive), each marking its value given.
    CMOXCLIOption BranchOption();
    CMOXCLIOption EOLOption();
    CMOXCLIOption FileDateOption();
    CMOXCLIOption RepositoryOption();
    CMOXCLIOption ServerPathOption();
    CMOXCLIOption RecursiveOption();
    // "Expected option but found \"word\".\n"
    bool RefuseWord(const CZQString& word);

    CZQString m_shadowPath;
    bool m_shadowPathGiven = false;
    CZQString m_repository;
    bool m_repositoryGiven = false;
    CZQString m_branch;
    bool m_branchGiven = false;
    bool m_eolGiven = false;
    eEOLFormat m_eolFormat = kEOLWindows;
    bool m_fileDateGiven = false;
    FileDate m_fileDate = kFileDateCurrent;
    bool m_recursiveGiven = false;
    bool m_recursive = false;
    bool m_hiddenFileFound = false;
    CZQString m_hiddenRepository;
    CZQString m_hiddenBranch;
};

class CMOXCLIMkShadow : public CMOXCLIShadowCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIMkShadow();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool PerformExtensiveChecks();
};

class CMOXCLILsShadow : public CMOXCLIShadowCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLILsShadow();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool PerformExtensiveChecks();

protected:
    bool m_all = false;
};

class CMOXCLIRmShadow : public CMOXCLIShadowCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIRmShadow();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool PerformExtensiveChecks();

protected:
    bool m_all = false;
};

class CMOXCLIUpdateShadow : public CMOXCLIShadowCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIUpdateShadow();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool PerformExtensiveChecks();

protected:
    bool m_forceUpdate = false;
};
