// The results dialog's Do File ("Duplicat&e Changes") and Do Force ("&Force
// Overwrite") in duplicate-changes mode: the selected rows' changes are
// duplicated again through the one duplicate run, and each row takes the
// codes the server returned for its file.
#include <QPushButton>
#include <memory>

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXDuplicateChangesDlg.h"
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXFileListObj.h"

// Sends the selected rows' changes through the duplicate run and shows on each row what came back
// for it. The label step comes first because it settles m_idLabelToApply, which the run copies.
// The run only borrows the change list, so the owning pointer has to outlive HandleDuplicate.
// Returned codes are merged even when the run fails, and this must happen before clearSelection,
// because both MergeDuplicateResult and the marking work on the selected rows.
void CMOXPromoteRebaseFailedDlg::DoDuplicateFileOrForce(bool force) {
    if (!RunNewLabelStep()) return;
    const CZQString comment = CZQStringFromQString(GetComments());
    std::unique_ptr<CMOXChangeObjectList> changes(GetChangesListOfSelectedChangeObjects());
    if (changes->GetCount() == 0) return;
    CMOXDuplicateChangesRun run;
    run.preview = false;
    run.sourceBranch = m_strFromBranch;
    run.targetBranch = m_strToBranch;
    run.mainline = m_strRepository;
    run.comment = comment;
    run.autoMerge = force ? false : m_bAutoMerge;
    run.changes = changes.get();
    run.labelToApply = m_idLabelToApply;
    CMOXDuplicateChangesOutcome outcome;
    const bool result = CMOXDuplicateChangesDlg::HandleDuplicate(run, GetClientDoc(), this, outcome);
    if (outcome.forceLogoff) m_bForceLogoff = true;
    if (outcome.changes)
        MergeDuplicateResult(outcome.changes.get(), outcome.files.get(), outcome.actions.get(),
                             outcome.reasons.get());
    if (result) {
        MarkAllSelectedAsProcessed();
        m_list->clearSelection();
    }
    slotSelectionChanged();
}

// Matches each selected row to the first returned change with the same path; where the row has a
// destination file, its name and repository path must match too. The returned lists run in
// parallel, so position m means the same file in all four, and the first missing entry ends the
// search.
void CMOXPromoteRebaseFailedDlg::MergeDuplicateResult(const CMOXChangeObjectList* changes,
                                                      const CMOXFileList* destination,
                                                      const CAdvDynamicArray* actions,
                                                      const CAdvDynamicArray* reasons) {
    if (!changes || !destination || !m_pChangeObjects) return;
    // Positions count from 1. The caller's value is written only on success, so a short or absent
    // array leaves the row's codes and texts untouched.
    const auto codeAt = [](const CAdvDynamicArray* array, uint32_t m, uint32_t& value) {
        uint32_t v = 0;
        if (!array || m == 0 || m > array->GetCount() || !array->FetchItemAt(m, &v)) return false;
        value = v;
        return true;
    };
    for (QTreeWidgetItem* row : m_list->selectedItems()) {
        const uint32_t k = IndexOfRow(row);
        const CMOXChangeObject* c = ChangeOf(row);
        const CMOXFileListObj* d = m_pDestinationFiles ? m_pDestinationFiles->FetchMOXFileListObjAt(k) : nullptr;
        if (!c) continue;
        for (uint32_t m = 1;; ++m) {
            const CMOXChangeObject* rc = changes->FetchChangeObjectAt(m);
            const CMOXFileListObj* rd = destination->FetchMOXFileListObjAt(m);
            if (!rc || !rd) break;
            if (rc->m_filePath != c->m_filePath) continue;
            if (d && !(rd->m_name == d->m_name && rd->m_repositoryPath == d->m_repositoryPath)) continue;
            uint32_t action = 0, reason = 0;
            // Both codes must be there before either is stored, so a row can't end up with a new
            // action beside an old reason.
            if (codeAt(actions, m, action) && codeAt(reasons, m, reason)) {
                SetBranchActionAtIndex(k, action);
                SetBranchReasonAtIndex(k, reason);
                row->setIcon(kColumnStatus, GetPixmapForAction(action, false));
                row->setText(kColumnAction, GetTextForAction(action, false));
                row->setText(kColumnReason, GetTextForReason(action, reason, false, true, CZQString()));
            }
            break;
        }
    }
}
