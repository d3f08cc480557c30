// The changelists pane's management commands: rename, remove, comment and
// attach; and the commit command's slot.
#include "gui/operations/CMOXChangelistsPane.h"

void CMOXChangelistsPane::slotactionCLCommitCL() {}
void CMOXChangelistsPane::slotactionCLRenameCL() {}
void CMOXChangelistsPane::slotactionCLRemoveCL() {}
void CMOXChangelistsPane::slotactionCLSetComment() {}
void CMOXChangelistsPane::slotactionCLLinkWithDefects() {}
