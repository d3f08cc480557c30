// CMOXCLIDiff: "tmox diff" compares one file between the working directory
// and a server version, or between two server versions (of one branch or of
// two), and hands the two files to the integrated Guiffy tool or to the
// configured diff utility. The tool launch is shared with the merge command.
#pragma once

#include <string>

#include "cli/CMOXCLICommand.h"
#include "foundation/text/CZQString.h"

class CMOXCLIDiff : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    static const char* const kExamples;
    static const char* const kDefaultDiffUtility;  // "diff %1 %2"

    CMOXCLIDiff();
    ~CMOXCLIDiff() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    void AddNoRepositoryMessage() override;

    // The -u template, else the client setting "DiffUtility", else the default.
    void GetDiffUtility(CZQString& out) const;

    // Runs a "%1 %2" template: split into arguments first, then filled with
    // the two paths, and run without a shell (a bare program name is looked
    // up on the search path). Writes a line feed to standard output before;
    // "diff operation failed!" to standard error when it cannot run.
    static void LaunchDiffUtility(const CZQString& utility, const CZQString& file1, const CZQString& file2);
    // The argument vector of a template; false when it names no program.
    static bool BuildUtilityArguments(const CZQString& utility, const CZQString& file1, const CZQString& file2,
                                      CZQStringList& arguments);
    // Runs the integrated tool's two-way diff and prints its output.
    static void LaunchIntegratedDiff(const CMOXCLICommand& settings, const CZQString& file1, const CZQString& file2,
                                     const CZQString& encoding);

    // ---- parsed settings ----
    const CZQString& GetFile() const { return m_file; }
    const CZQString& GetBranch1() const { return m_branch1; }
    const CZQString& GetBranch2() const { return m_branch2; }
    const CZQString& GetRepository() const { return m_repository; }
    const CZQString& GetVersion1() const { return m_version1; }
    const CZQString& GetVersion2() const { return m_version2; }
    const CZQString& GetDiffUtilityOption() const { return m_diffUtility; }
    bool GetCompareWithCheckedOut() const { return m_compareCheckedOut; }

private:
    void SetHelpText();
    static std::string HelpText();
    // The check-out version of the file for -c; false (message set or not)
    // when there is none.
    bool FindCheckedOutVersion(const CZQString& branch, const CZQString& repository, const CZQString& name);

    CZQString m_file;
    CZQString m_branch1;
    CZQString m_branch2;
    CZQString m_repository;
    CZQString m_version1;
    CZQString m_version2;
    CZQString m_diffUtility;
    bool m_compareCheckedOut = false;
};
