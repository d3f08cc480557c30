// The interface's promote and rebase commands: promote, promotefile, rebase
// and rebasefile take their settings typed (no preview, no state, no upper
// branch); the last three keep their result lines in the output text and
// clear a problem flag when a file needs attention. The edit changelist and
// void check-out commands take no settings here.
#pragma once

#include <cstdint>

#include "api/CMOXAPICommands.h"
#include "cli/CMOXCLIChangelist.h"
#include "cli/CMOXCLIPromote.h"
#include "cli/CMOXCLIUncheckout.h"
#include "foundation/datetime/CVRDateTime.h"

// Result lines and the problem flag of the promote-file, rebase and
// rebase-file commands.
template <class Base>
class CMOXAPIPromoteRebaseCommand : public CMOXAPICommand<Base> {
public:
    // One line per result row: path, ": ", action, "   ", reason. A row whose
    // action is neither promoted, none nor (in a rebase) rebased clears the
    // problem flag, unless it is a broken share while broken shares are
    // ignored.
    void FormatPromoteRebaseResult(const CMOXFileList* files, const CMOXFileList* otherFiles,
                                   const CAdvDynamicArray* actions, const CAdvDynamicArray* reasons, bool isPromote,
                                   bool preview, CMOXChangeObjectList* changes) override;
    // 1 before the run; 0 once a row needed attention.
    void SetProblemFlag(uint8_t flag) { m_problemFlag = flag; }
    uint8_t ProblemFlag() const { return m_problemFlag; }

private:
    uint8_t m_problemFlag = 1;
};

class CMOXAPIPromote : public CMOXAPICommand<CMOXCLIPromote> {
public:
    void SetArgs(TMOXContext* context, const CZQString& childBranch, const CZQString& repository,
                 const CZQString& comment, bool skipAutoMerge, bool ignoreBrokenShare);
};

class CMOXAPIPromotefile : public CMOXAPIPromoteRebaseCommand<CMOXCLIPromotefile> {
public:
    // The item as the promote-file command takes it ("/": the repository).
    void SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch, const CZQString& repository,
                 const CZQString& comment, const CZQString& labelToApply, bool recursive, bool skipAutoMerge,
                 bool ignoreBrokenShare);
};

class CMOXAPIRebase : public CMOXAPIPromoteRebaseCommand<CMOXCLIRebase> {
public:
    // timestamp unset, labelSearch and snapshotBranch empty: the newest
    // versions.
    void SetArgs(TMOXContext* context, const CZQString& childBranch, const CVRDateTime& timestamp,
                 const CZQString& repository, const CZQString& comment, const CZQString& labelSearch,
                 const CZQString& snapshotBranch, bool skipAutoMerge, bool ignoreBrokenShare,
                 const CZQString& labelToApply);
};

class CMOXAPIRebasefile : public CMOXAPIPromoteRebaseCommand<CMOXCLIRebasefile> {
public:
    void SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch, const CZQString& repository,
                 const CZQString& comment, const CZQString& labelSearch, const CVRDateTime& timestamp,
                 const CZQString& snapshotBranch, bool recursive, bool skipAutoMerge, bool ignoreBrokenShare,
                 const CZQString& labelToApply);
};

class CMOXAPIEditChangelist : public CMOXAPICommand<CMOXCLIEditChangelist> {
public:
    void SetArgs(TMOXContext* context) { m_context = context; }
};

class CMOXAPIVoidcheckout : public CMOXAPICommand<CMOXCLIVoidcheckout> {
public:
    void SetArgs(TMOXContext* context) { m_context = context; }
};
