// CMOXCLIRm: "tmox rm" removes a file, the files that match a wildcard name
// or a repository on the server (-d destroys them for good).
// CMOXCLIRestore: "tmox restore" brings removed files or a removed
// repository back. Neither touches local files.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/CMOXCLICommand.h"

// What the file commands (rm, restore, rename, move, share, breakshare,
// rollback) parse and send the same way.
class CMOXCLIFileOpCommand : public CMOXCLICommand {
protected:
    // Starts the parse of a command whose first argument is an item: an
    // empty list is refused, -h first shows the help, any other option first
    // is refused with "The first input parameter must be a <firstWhat>.".
    // help gets the command's help text; false when the parse is over.
    bool BeginItemParse(const CZQStringList& list, const char* name, const char* usage,
                        const char* description, const char* firstWhat, std::string& help);
    // The -b and -c entries of the option table (-c sets commentGiven).
    std::vector<CMOXCLIOption> CommonOptions(CZQString& branch, CZQString& comment, bool& commentGiven);
    // The word handler of rm and restore: the one file or repository item.
    WordHandler ItemWord(CZQString& item);
    // The word handler of share and breakshare: each word a file name added
    // to files ("/", the repository itself, is not added when
    // slashIsRepository is set).
    WordHandler FileWords(CZQStringList& files, bool slashIsRepository);
    // True for a result of success; a failure is reported against path and
    // branch.
    bool Report(const CMOXResult& result, const CZQString& path, const CZQString& branch);
};

class CMOXCLIRm : public CMOXCLIFileOpCommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    static const char* const kDestroyQuestion;

    CMOXCLIRm();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    const CZQString& Item() const { return m_item; }
    const CZQString& Branch() const { return m_branch; }
    const CZQString& Repository() const { return m_repository; }
    const CZQString& Comment() const { return m_comment; }
    const CZQString& ChangelistName() const { return m_changelistName; }
    bool Force() const { return m_force; }
    bool Destroy() const { return m_destroy; }
    bool Quiet() const { return m_quiet; }

protected:
    CZQString m_item;
    CZQString m_branch;
    CZQString m_repository;
    CZQString m_comment;
    bool m_force = false;
    bool m_destroy = false;
    bool m_quiet = false;
    CZQString m_changelistName;
    uint32_t m_changelistId = 0;  // set by callers without a command line; 0 = none
};

class CMOXCLIRestore : public CMOXCLIFileOpCommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIRestore();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    const CZQString& Item() const { return m_item; }
    const CZQString& Branch() const { return m_branch; }
    const CZQString& Repository() const { return m_repository; }
    const CZQString& Comment() const { return m_comment; }
    bool Recursive() const { return m_recursive; }

protected:
    CZQString m_item;
    CZQString m_branch;
    CZQString m_repository;
    CZQString m_comment;
    bool m_recursive = false;
};

// "      You must specify a comment of character length N or more" into the
// message when the comment is shorter than minimum bytes.
bool CLICommentMeetsLength(const CZQString& comment, int16_t minimum, CZQGrowString& message);
