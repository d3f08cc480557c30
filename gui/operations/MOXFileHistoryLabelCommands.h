// The file history pane's Show Labels, made its opener; called at start.
#pragma once

void MOXRegisterFileHistoryLabelCommands();
