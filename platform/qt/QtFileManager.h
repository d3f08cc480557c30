// Showing a folder, or files selected in their folder, in the desktop's file
// manager. Files go to the file manager's own interface on the session bus
// (org.freedesktop.FileManager1 ShowItems) when the bus offers it; otherwise,
// and for a folder alone, the folder is opened with the desktop's handler
// (QtDesktopHandler).
#pragma once

#include <QString>
#include <QStringList>

// True when the request was handed over: the file manager took the files, or
// the handler started for the folder. False when neither could be reached,
// with why in error when given.
bool QtRevealInFileManager(const QString& folder, const QStringList& files, QString* error = nullptr);
// Whether the file manager's interface is used (tests turn it off so that the
// desktop handler's stand-in sees every request).
void QtSetFileManagerBusEnabled(bool enabled);
