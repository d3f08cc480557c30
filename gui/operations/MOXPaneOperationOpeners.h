// The operation dialogs of this folder made the panes' openers (the file
// history's get, check-out, add to label, state and undo check-out, the text
// pane's check-in, the shelves panes' shelve, add to shelf and unshelve);
// called at start.
#pragma once

void MOXRegisterPaneOperationDialogs();
