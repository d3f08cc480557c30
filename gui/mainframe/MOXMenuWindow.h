#pragma once
// The main window in the top-level mode. Where the desktop has a menu bar
// of its own, the menus live there and the main window hides; elsewhere the
// menus live in the main window, so it stays as the window of the menus
// (with its toolbar and status bar) and only its window area goes. Either
// way the menus, and the command that docks the windows again, stay in
// reach.
class CMOXDocWindow;
class QMainWindow;
class QWidget;

// True where the window's menus are drawn in the window itself.
bool MOXMenusLiveInTheWindow(const QMainWindow& window);

// Shows the window as the top-level mode has it: hidden where the desktop
// holds the menus, else as the menu window.
void MOXShowTopLevelModeMainWindow(CMOXDocWindow& window);

// Gives the menu window its window area back, at the size it had docked.
void MOXRestoreDockedMainWindow(CMOXDocWindow& window, int width, int height);

// The keyboard reaches the menus from a document window of its own: Alt and
// a menu's letter, or F10, open that menu of the menu window. Nothing is
// added where the desktop holds the menus, or twice.
void MOXReachMenusFrom(QWidget& window, CMOXDocWindow& menus);
// Takes those keys back from a window docked again (the menu bar answers
// them there itself).
void MOXStopReachingMenusFrom(QWidget& window);
