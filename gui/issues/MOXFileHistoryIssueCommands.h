// The file history pane's issue-tracker commands (Attach To, View Attached),
// made its openers; called at start.
#pragma once

void MOXRegisterFileHistoryIssueCommands();
