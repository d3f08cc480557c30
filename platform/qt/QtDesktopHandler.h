// The desktop's handler for web addresses and files: "xdg-open" with the
// target as its one argument, started on its own through an argument vector
// (never a shell), so the target cannot add a command or an option. Tests
// set a stand-in program in its place.
#pragma once

#include <QString>
#include <QStringList>

// The handler's arguments for a target: the target itself, or "./" and the
// target when it begins with "-" (which the handler would take as an option).
QStringList QtDesktopHandlerArguments(const QString& target);
// True when the handler started; false for an empty target or a program that
// cannot be started (error, when given, is emptied: no reason is known).
bool QtOpenWithDesktopHandler(const QString& target, QString* error);
// The program started in place of "xdg-open" (empty: "xdg-open" again).
void QtSetDesktopHandlerProgram(const QString& program);
QString QtDesktopHandlerProgram();
