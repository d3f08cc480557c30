// The branch lifecycle commands: mkbranch creates a branch, rmbranch removes
// or destroys one, renamebranch renames a branch or a mainline,
// restorebranch brings back a removed branch, and upgrademainline upgrades a
// mainline to the current database format.
#pragma once

#include <cstdint>
#include <memory>

#include "cli/CMOXCLIAdminCommand.h"
#include "records/CMOXBranchTemplate.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

struct CMOXNewBranch;
class CZQStringList;

// The help entry of the comment option.
#define TMOX_CLI_COMMENT_ENTRY                                                          \
    "-c:   Comment or comment text path. Enter -c- if you do not want to enter\n"        \
    "      a comment. For CommentPath, enter the full path of a local text file,\n"      \
    "      partial path if the file is in a subdirectory of the current directory,\n"   \
    "      or the file name if the file is in the current directory.\n"                 \
    "      Examples:\n"                                                                 \
    "       -ccCrash      Use Crash as the comment.\n"                                  \
    "       -cpC:\\A.txt   Use the text in the A.txt file as the comment.\n"

// What the branch and mainline commands share on top of the admin command.
class CMOXCLIBranchAdminCommand : public CMOXCLIAdminCommand {
protected:
    static OptionResult Result(bool ok) { return ok ? kOptionParsed : kOptionFailed; }
    // The comment rule of the commands: below minimum bytes the message text
    // says so and false is returned.
    static bool CommentLongEnough(const CZQString& comment, int16_t minimum, CZQGrowString& message);
    // The first argument, which must be a word: null when it is missing
    // (count text), is -h (help) or is another option (notAWord); the syntax
    // block follows a failure.
    const CZQString* FirstWord(const CZQStringList& list, const std::string& help, const char* usage,
                               const char* notAWord);
    // A word where an option was expected: its text goes into the message
    // text and false is returned.
    bool ExpectedOption(const CZQString& word);
};

class CMOXCLIMkbranch : public CMOXCLIBranchAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLIMkbranch();
    ~CMOXCLIMkbranch() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;
    // The new branch the parsed values ask for (a snapshot's custom
    // field option becomes 1, also in m_customFieldOption).
    void FillBranch(CMOXNewBranch& branch);

    CZQString m_newBranch;
    CZQString m_parentBranch;
    CVRDateTime m_timestamp;
    CZQString m_repository;
    CZQString m_comment;
    int32_t m_customFieldOption = 0;
    int32_t m_branchType = 0;
    CZQString m_label;
    uint32_t m_stateId = 0;
    bool m_excludeRemovedFiles = false;
    // Created on first need: -xb, -xr or several repositories.
    std::unique_ptr<CMOXBranchTemplate> m_template;

private:
    CMOXBranchTemplate& Template();
};

class CMOXCLIRmbranch : public CMOXCLIBranchAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLIRmbranch();
    ~CMOXCLIRmbranch() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    CZQString m_branch;
    CZQString m_repository;
    CZQString m_comment;
    bool m_destroy = false;
    bool m_ownerNameGiven = false;
    CZQString m_ownerName;
    bool m_ownerIdGiven = false;
    int32_t m_ownerId = -1;
    bool m_commentNeeded = true;
    // The comment was asked for (no -c given): only such a comment is held
    // to a minimum length.
    bool m_commentPrompted = false;
    bool m_quiet = false;
    // Set only by the programming interface: no destroy confirmation.
    bool m_noConfirmation = false;
};

class CMOXCLIRenameBranch : public CMOXCLIBranchAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLIRenameBranch();
    ~CMOXCLIRenameBranch() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_baseRepository;
    CZQString m_currentName;
    CZQString m_newName;
    CZQString m_comment;
    bool m_renamingMainline = false;
};

class CMOXCLIRestoreBranch : public CMOXCLIBranchAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLIRestoreBranch();
    ~CMOXCLIRestoreBranch() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    CZQString m_baseRepository;
    CZQString m_branch;
    CZQString m_comment;
    bool m_ownerNameGiven = false;
    CZQString m_ownerName;
    bool m_ownerIdGiven = false;
    int32_t m_ownerId = -1;
    bool m_hasWorkDirMetadata = false;
    CZQString m_workDirRootRepository;
};

class CMOXCLIUpgradeMainlineBranch : public CMOXCLIBranchAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLIUpgradeMainlineBranch();
    ~CMOXCLIUpgradeMainlineBranch() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_mainline;
    CZQString m_connectionName;
    bool m_ignoreErrors = false;
};
