// The changelists pane's commands that act on the actions and files of the
// selection: editing and moving actions and the file commands (Add to Code
// Review lives in gui/changelists/CMOXChangelistsPaneReview.cpp). Not offered
// yet: each does nothing.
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
void CMOXChangelistsPane::slotactionCLDuplicateChanges() {}
void CMOXChangelistsPane::slotactionCLRollbackChanges() {}
