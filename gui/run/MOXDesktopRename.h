// The desktop client's direct rename of a file or repository on the server
// (no changelist), through the document's connection: the rename dialog and
// the integration's rename call it.
#pragma once

#include <cstdint>

class CMOXClientDoc;
class QWidget;

// Asked before a shared file is renamed after all.
extern const char* const kMOXSharedFileRenameQuestion;

// Renames parentPath/currentName to newName in branch: the status (11
// without a connection; 138 when the user declined renaming a shared file,
// which is asked over parent for a file only).
uint8_t MOXDesktopRename(QWidget* parent, CMOXClientDoc* doc, const char* branch, const char* parentPath,
                         const char* currentName, const char* newName, const char* comment, bool file);
