// The changelists pane's commands that act on the actions and files of the
// selection: editing and moving actions and the file commands (Add to Code
// Review lives in gui/changelists/CMOXChangelistsPaneReview.cpp), and Rollback
// Changes. The others are not offered yet: each does nothing.
#include "gui/operations/CMOXChangelistsPane.h"
#include "gui/operations/CMOXRollbackChangesDlg.h"
#include "records/CMOXChangelist.h"

void CMOXChangelistsPane::slotactionCLEditAction() {}
void CMOXChangelistsPane::slotactionCLMoveAction() {}
void CMOXChangelistsPane::slotactionCLRemoveAction() {}
void CMOXChangelistsPane::slotactionCLGet() {}
void CMOXChangelistsPane::slotactionCLHistory() {}
void CMOXChangelistsPane::slotactionCLDifferences() {}
void CMOXChangelistsPane::slotactionCLViewFile() {}
void CMOXChangelistsPane::slotactionCLMerge() {}
void CMOXChangelistsPane::slotactionCLLabel() {}
void CMOXChangelistsPane::slotactionCLDuplicateChanges() {}
// The rollback dialog over the first selected committed changelist; once it
// changed something, the pane reloads and tells that files changed.
void CMOXChangelistsPane::slotactionCLRollbackChanges() {
    if (m_showingPending || !m_doc) return;
    const CMOXChangelist* changelist = FirstSelectedChangelist();
    if (!changelist) return;
    CMOXRollbackChangesDlg dialog(this, m_doc);
    dialog.SetChangelist(m_mainline, changelist->GetDBRecordID());
    dialog.exec();
    if (dialog.WereChangesMade()) RefreshAfterChange(false);
}
