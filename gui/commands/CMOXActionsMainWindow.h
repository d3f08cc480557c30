// The main window's own command rows (CMOXActionsMainWindow.cpp): every
// command table builds the main window's group from them.
#pragma once

namespace MOXMainWindowCommands {

// Installs the rows on the command tables (CMOXActions); done when the
// program loads, and again changes nothing.
void Install();

}  // namespace MOXMainWindowCommands
