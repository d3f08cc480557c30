// File labelling: label attaches a label to versions of files or whole
// repositories (a label that does not exist yet is created by the server),
// unlabel takes it off again, and labeledfilesreport prints the files and
// versions that carry a label, repository by repository.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

struct CMOXLabelling;

// What the parsers of all label commands share: the checks of the first
// argument and the end of the option loop.
class CMOXCLILabelFamilyCommand : public CMOXCLIAdminCommand {
protected:
    // The number of command arguments (after the program and the command name).
    static uint32_t ArgumentCount(const CZQStringList& list);
    // Whether an argument begins with "-", and whether it is "-h" or "-H".
    static bool StartsWithDash(const CZQString* arg);
    static bool IsHelp(const CZQString* arg);
    static OptionResult Result(bool ok);
    // For a command whose first argument must be a word: with no arguments
    // countText, for "-h" the help, for another option dashText. True when
    // the first argument is a word; else false, with the syntax block after
    // a refusal (the message wrapped first when rewrap is set).
    bool CheckFirstArgument(const CZQStringList& list, const char* countText, const char* dashText,
                            const char* usage, const std::string& help, bool rewrap);
    // The end of the option loop: true when it ran through; false after the
    // help, or after a refusal with the syntax block.
    bool EndOptionLoop(LoopResult result, const char* usage, bool rewrap);
};

// What label and unlabel share: the items, the options both know, the
// prompts, and building and sending the request.
class CMOXCLILabelCommand : public CMOXCLILabelFamilyCommand {
public:
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;
    bool ProcessCommand() override;

    CZQStringList m_items;
    CZQString m_branch;
    CZQString m_comment;
    CZQString m_label;
    CZQString m_repository;
    bool m_recursive = false;

protected:
    explicit CMOXCLILabelCommand(bool apply);
    // The grammar of both commands; extra holds the options of one of them.
    bool ParseLabelCommand(const CZQStringList& list, const char* usage, const std::string& help,
                           const std::vector<CMOXCLIOption>& extra, const char* labelPrompt,
                           const char* commentPrompt);
    // Fills the fields only label sets (version, timestamp, overwrite).
    virtual void FillLabelling(CMOXLabelling& /*labelling*/) const {}

    bool m_apply;
    bool m_commentGiven = false;
};

class CMOXCLILabel : public CMOXCLILabelCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLILabel();
    bool Parse(const CZQStringList& list) override;

    CZQString m_version;
    bool m_removeFromPreviousVersions = false;
    CVRDateTime m_timestamp;
    int32_t m_versionChoice = 0;  // 0 none, 1 version given, 2 timestamp given

protected:
    void FillLabelling(CMOXLabelling& labelling) const override;
};

class CMOXCLIUnLabel : public CMOXCLILabelCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIUnLabel();
    bool Parse(const CZQStringList& list) override;
};

class CMOXCLILabeledFilesReport : public CMOXCLILabelFamilyCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLILabeledFilesReport();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // True when the report can run (the missing branch and repository are
    // taken from the working-directory metadata file); else one text.
    bool PerformExtensiveChecks();

    CZQString m_repository;
    CZQString m_branch;
    CZQString m_label;
    CZQString m_outputPath;  // empty: standard output
    bool m_includeAllRepositories = true;
    bool m_recursive = false;
    bool m_hiddenFileExists = false;
    CZQString m_hiddenRepository;
    CZQString m_hiddenBranch;

private:
    bool Fail();
};
