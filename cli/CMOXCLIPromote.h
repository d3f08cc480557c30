// promote, rebase, promotefile and rebasefile: carry the changes of a child
// branch up to its parent (or a farther ancestor), or the parent's changes
// down into the child, for a whole branch or for chosen files and
// repositories. The server does the work (optionally only previewing it) and
// answers one result row per file; the rows are printed through the
// FormatPromoteRebaseResult hook and the changed files may be attached to
// issue-tracker items afterwards.
#pragma once

#include <cstdint>
#include <memory>

#include "cli/CMOXCLICommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

struct CMOXBranchChangeResults;
struct CMOXBranchMove;

// The shared parse and run of the four commands; Kind picks the texts, the
// options and the request.
class CMOXCLIPromoteRebase : public CMOXCLICommand {
public:
    enum Kind { kPromote, kRebase, kPromoteFile, kRebaseFile };

    explicit CMOXCLIPromoteRebase(Kind kind);
    ~CMOXCLIPromoteRebase() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    bool IsPromote() const { return m_kind == kPromote || m_kind == kPromoteFile; }
    bool IsFileCommand() const { return m_kind == kPromoteFile || m_kind == kRebaseFile; }

    // Parsed values (the library's subclasses fill them directly).
    CZQStringList m_items;       // file commands: the items, in order
    CZQString m_childBranch;     // "@": the working directory's branch
    CZQString m_upperBranch;     // promote commands: -u
    CZQString m_repository;      // -p
    CZQString m_comment;         // -c or the prompt
    CZQString m_labelToApply;    // -m
    bool m_recursive = false;    // file commands: -r
    bool m_skipAutoMerge = false;
    bool m_preview = false;
    bool m_ignoreBrokenShare = false;
    CZQString m_snapshotBranch;  // -b (branch commands) or -n (file commands)
    CVRDateTime m_timestamp;     // -t
    uint32_t m_stateId = 0;      // -a
    CZQString m_labelSearch;     // -l
    LArray m_issues, m_requirements, m_testCases;
    CZQStringList m_externalIds;
    CZQString m_connectionName;  // -q
    CZQString m_trackerUser, m_trackerPassword;

protected:
    // The texts of one command.
    struct Texts {
        const char* name;            // the command name
        const char* parsePrefix;     // "promote error: "
        const char* processPrefix;   // "promote error: ", "promote file error: "
        const char* usage;           // the syntax text
        const char* description;     // the help after the syntax
        const char* firstArgument;   // the text for an option in the first place
        const char* tooManySelectors;
        const char* commentWords;    // "promote" in "Comment for promote: "
        const char* noResults;
        const char* attachWarning;   // null: an attach failure only fails
    };
    static const Texts& TextsOf(Kind kind);

private:
    bool ParseOption(char letter, const CZQString& value, int& selectors, bool& commentGiven, CZQString& error);
    bool ResolveBranchAndRepository(CZQString& branch, CZQString& repository);
    bool Send(const CZQString& branch, const CZQString& repository, CMOXBranchChangeResults& results);
    // The move the command asks for.
    void FillMove(const CZQString& branch, const CZQString& repository, CMOXBranchMove& move) const;
    bool HasItemsToAttach() const;

    Kind m_kind;
};

class CMOXCLIPromote : public CMOXCLIPromoteRebase {
public:
    CMOXCLIPromote() : CMOXCLIPromoteRebase(kPromote) {}
};

class CMOXCLIRebase : public CMOXCLIPromoteRebase {
public:
    CMOXCLIRebase() : CMOXCLIPromoteRebase(kRebase) {}
};

class CMOXCLIPromotefile : public CMOXCLIPromoteRebase {
public:
    CMOXCLIPromotefile() : CMOXCLIPromoteRebase(kPromoteFile) {}
};

class CMOXCLIRebasefile : public CMOXCLIPromoteRebase {
public:
    CMOXCLIRebasefile() : CMOXCLIPromoteRebase(kRebaseFile) {}
};
