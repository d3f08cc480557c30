// The changelists pane's commands that act on the actions and files of the
// selection: editing and moving actions, code reviews, the file
// commands. Not offered yet: each does nothing.
#include "gui/operations/CMOXChangelistsPane.h"

void CMOXChangelistsPane::slotactionCLEditAction() {}
void CMOXChangelistsPane::slotactionCLMoveAction() {}
void CMOXChangelistsPane::slotactionCLRemoveAction() {}
void CMOXChangelistsPane::slotactionCLGet() {}
void CMOXChangelistsPane::slotactionCLHistory() {}
void CMOXChangelistsPane::slotactionCLDifferences() {}
void CMOXChangelistsPane::slotactionCLViewFile() {}
void CMOXChangelistsPane::slotactionCLMerge() {}
void CMOXChangelistsPane::slotactionCLLabel() {}
void CMOXChangelistsPane::slotAddToCodeReview() {}
void CMOXChangelistsPane::slotactionCLDuplicateChanges() {}
void CMOXChangelistsPane::slotactionCLRollbackChanges() {}
