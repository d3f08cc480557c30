/*
 * Renames a file or repository on the server with at most two requests. The first is sent for all
 * names; a second follows only when a file's rename came back as shared and the user agreed to it.
 */
#include "gui/run/MOXDesktopRename.h"

#include <QMessageBox>
#include <QWidget>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/MOXCmdStatus.h"

const char* const kMOXSharedFileRenameQuestion =
    "Renaming this file will cause all shares in this branch to use the same name.\n\nAre you sure you want to "
    "rename this file?";

uint8_t MOXDesktopRename(QWidget* parent, CMOXClientDoc* doc, const char* branch, const char* parentPath,
                         const char* currentName, const char* newName, const char* comment, bool file) {
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return kCmdStatusInvalidParameter;
    // Passing true lets a shared file come back as kCmdStatusSharedRenameInChangelist; the repeat
    // below passes false.
    const uint8_t status = comms->RenameFileOrRepo(branch, parentPath, currentName, newName, comment, true);
    if (!file || status != kCmdStatusSharedRenameInChangelist) return status;
    const CZQString title = parent ? CZQStringFromQString(parent->window()->windowTitle()) : CZQString();
    // Only answer 0, Yes, goes on; No returns the first status unchanged.
    if (VRAskBox(CZQString(kMOXSharedFileRenameQuestion), parent, QMessageBox::Warning, "Yes", "No", nullptr, title, 0,
                 1) != 0)
        return kCmdStatusSharedRenameInChangelist;
    return comms->RenameFileOrRepo(branch, parentPath, currentName, newName, comment, false);
}
