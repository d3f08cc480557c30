// The interface's promote and rebase commands (see CMOXAPIPromoteCommands.h).
#include "api/CMOXAPIPromoteCommands.h"

#include "cli/CMOXCLIParseUtils.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXOptionEnums.h"

template <class Base>
void CMOXAPIPromoteRebaseCommand<Base>::FormatPromoteRebaseResult(const CMOXFileList* files,
                                                                  const CMOXFileList* /*otherFiles*/,
                                                                  const CAdvDynamicArray* actions,
                                                                  const CAdvDynamicArray* reasons, bool isPromote,
                                                                  bool preview, CMOXChangeObjectList* /*changes*/) {
    if (!files || !actions || !reasons) return;
    const bool ignoreBrokenShare = this->m_ignoreBrokenShare;
    CZQGrowString& out = this->HelpOutBuffer();
    for (uint32_t i = 1; i <= files->GetCount(); ++i) {
        int32_t action = 0, reason = 0;
        if (!actions->FetchItemAt(i, &action) || !reasons->FetchItemAt(i, &reason)) continue;
        // A rebase's rebased rows are as sound as a promote's promoted ones.
        const bool done = action == kBranchActionPromote || action == kBranchActionNone ||
                          (!isPromote && action == kBranchActionRebase);
        if (!done && !(reason == kBranchReasonShareBroken && ignoreBrokenShare)) m_problemFlag = 0;
        const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
        if (!item) continue;
        CZQString path(item->m_repositoryPath);
        if (item->IsFile()) {
            path.Append("/");
            path.Append(item->m_name);
        }
        const CZQString* extra = item->GetCheckoutWorkDir();
        CZQString actionText, reasonText;
        CMOXCLIParseUtils::GetTextForPromoteRebaseAction(static_cast<enumBranchActions>(action), preview,
                                                         actionText);
        CMOXCLIParseUtils::GetTextForPromoteRebaseActionReason(
            static_cast<enumBranchActions>(action), static_cast<enumBranchReasons>(reason),
            extra ? *extra : CZQString(), preview, item->IsFile(), isPromote, reasonText);
        out.Append(path);
        out.Append(": ");
        out.Append(actionText);
        out.Append("   ");
        out.Append(reasonText);
        out.Append("\n");
    }
}

template class CMOXAPIPromoteRebaseCommand<CMOXCLIPromotefile>;
template class CMOXAPIPromoteRebaseCommand<CMOXCLIRebase>;
template class CMOXAPIPromoteRebaseCommand<CMOXCLIRebasefile>;

namespace {

// The settings every one of the four commands takes; no preview.
void SetShared(CMOXCLIPromoteRebase& command, const CZQString& branch, const CZQString& repository,
               const CZQString& comment, const CZQString& labelToApply, bool skipAutoMerge,
               bool ignoreBrokenShare) {
    command.m_childBranch = branch;
    command.m_repository = repository;
    command.m_comment = comment;
    command.m_labelToApply = labelToApply;
    command.m_skipAutoMerge = skipAutoMerge;
    command.m_ignoreBrokenShare = ignoreBrokenShare;
    command.m_preview = false;
}

}  // namespace

void CMOXAPIPromote::SetArgs(TMOXContext* context, const CZQString& childBranch, const CZQString& repository,
                             const CZQString& comment, bool skipAutoMerge, bool ignoreBrokenShare) {
    m_context = context;
    SetShared(*this, childBranch, repository, comment, CZQString(), skipAutoMerge, ignoreBrokenShare);
}

void CMOXAPIPromotefile::SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                                 const CZQString& repository, const CZQString& comment,
                                 const CZQString& labelToApply, bool recursive, bool skipAutoMerge,
                                 bool ignoreBrokenShare) {
    m_context = context;
    SetShared(*this, branch, repository, comment, labelToApply, skipAutoMerge, ignoreBrokenShare);
    m_items.AddStringToList(item);
    m_recursive = recursive;
    m_upperBranch = CZQString();
}

void CMOXAPIRebase::SetArgs(TMOXContext* context, const CZQString& childBranch, const CVRDateTime& timestamp,
                            const CZQString& repository, const CZQString& comment, const CZQString& labelSearch,
                            const CZQString& snapshotBranch, bool skipAutoMerge, bool ignoreBrokenShare,
                            const CZQString& labelToApply) {
    m_context = context;
    SetShared(*this, childBranch, repository, comment, labelToApply, skipAutoMerge, ignoreBrokenShare);
    m_timestamp = timestamp;
    m_labelSearch = labelSearch;
    m_snapshotBranch = snapshotBranch;
    m_stateId = 0;
}

void CMOXAPIRebasefile::SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                                const CZQString& repository, const CZQString& comment,
                                const CZQString& labelSearch, const CVRDateTime& timestamp,
                                const CZQString& snapshotBranch, bool recursive, bool skipAutoMerge,
                                bool ignoreBrokenShare, const CZQString& labelToApply) {
    m_context = context;
    SetShared(*this, branch, repository, comment, labelToApply, skipAutoMerge, ignoreBrokenShare);
    m_items.AddStringToList(item);
    m_timestamp = timestamp;
    m_labelSearch = labelSearch;
    m_snapshotBranch = snapshotBranch;
    m_recursive = recursive;
    m_stateId = 0;
}
