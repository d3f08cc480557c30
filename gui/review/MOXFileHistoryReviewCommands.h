// The file history pane's code review commands (Add to Code Review, Review
// Changes, View Code Reviews), made its openers; called at start.
#pragma once

void MOXRegisterFileHistoryReviewCommands();
