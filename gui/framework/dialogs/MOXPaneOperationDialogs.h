// The operation dialogs the panes open on what they show: the file
// history's Get, Check Out and Add to Label of one version, its Set State,
// and Edit File's undo of an older check-out; the text pane's Save, Check In
// and Close; the shelves panes' Shelve, Add to Shelf and Unshelve. The
// dialogs stand a floor above the panes and install these openers at start
// (MOXOpeners); without an opener nothing is shown and nothing counts as done.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/text/CZQString.h"
#include "gui/framework/document/MOXOpeners.h"
#include "records/MOXCmdStatus.h"

class CMOXBranch;
class CMOXClientDoc;
class CMOXFileList;
class CMOXFileListObj;
class CMOXShelf;
class CMOXShelfFileList;
class CZQStringList;
class QWidget;

// One version of a file in its history: the repository path and name on
// branch, the history's item (shown as the file), and the local folder.
struct CMOXFileVersionRequest {
    CMOXClientDoc* doc = nullptr;
    QWidget* parent = nullptr;
    CZQString branch;
    CZQString mainline;
    CZQString path;
    CZQString version;
    CZQString localFolder;
    const CMOXFileListObj* item = nullptr;
};
struct CMOXFileVersionOutcome {
    bool accepted = false;
    bool cancelled = false;  // a check-out the user cancelled on the way
};
// The state of a version of the files (repository and file, the caller's),
// starting from the state that version is in.
struct CMOXSetStateRequest {
    CMOXClientDoc* doc = nullptr;
    QWidget* parent = nullptr;
    CZQString branch;
    const CMOXFileList* files = nullptr;
    CZQString version;
    uint32_t versionState = 0xFFFFFFFFu;
};
// Undo of the user's check-out of files (the caller's) on branches,
// leaving the local copies as they are: the operation's status.
struct CMOXUndoCheckoutRequest {
    CMOXClientDoc* doc = nullptr;
    QWidget* parent = nullptr;
    const CZQStringList* branches = nullptr;
    CMOXFileList* files = nullptr;
    CZQString mainlineId;
};
// The check-in of one file just saved.
struct CMOXCheckinFileRequest {
    CMOXClientDoc* doc = nullptr;
    QWidget* parent = nullptr;
    CZQString branch;
    CZQString mainline;
    const CMOXFileListObj* file = nullptr;
};
struct CMOXCheckinFileOutcome {
    bool accepted = false;
    bool keptCheckedOut = false;
    bool sessionEnded = false;  // the server ended the session while it ran
};
// Shelving onto presetShelf: one repository (when set), else the items.
struct CMOXShelveRequest {
    CMOXClientDoc* doc = nullptr;
    QWidget* parent = nullptr;
    CZQString mainline;
    const CMOXBranch* branch = nullptr;
    const CMOXFileListObj* repository = nullptr;
    const CMOXFileList* items = nullptr;
    const CMOXShelf* presetShelf = nullptr;
};
struct CMOXShelveOutcome {
    bool changed = false;
    CZQString viewShelf;  // the shelf the user asked to see afterwards, if any
};
// Adding local files to a shelf (paths the caller's; null: the user browses).
struct CMOXAddToShelfRequest {
    CMOXClientDoc* doc = nullptr;
    QWidget* parent = nullptr;
    CZQString mainline;
    const CMOXShelf* shelf = nullptr;
    const CZQStringList* paths = nullptr;
};
// Unshelving files of a shelf (both the caller's copies).
struct CMOXUnshelveRequest {
    CMOXClientDoc* doc = nullptr;
    QWidget* parent = nullptr;
    CMOXShelf* shelf = nullptr;
    CMOXShelfFileList* files = nullptr;
};
struct CMOXUnshelveOutcome {
    bool accepted = false;
    bool shelfChanged = false;
};

// Each answers whether its dialog was accepted, unless its outcome says
// more; Add to Shelf whether files were shelved.
struct CMOXGetVersionOpener : MOXOpenerKind<bool(const CMOXFileVersionRequest&)> {};
struct CMOXCheckOutVersionOpener : MOXOpenerKind<CMOXFileVersionOutcome(const CMOXFileVersionRequest&)> {};
struct CMOXLabelVersionOpener : MOXOpenerKind<bool(const CMOXFileVersionRequest&)> {};
struct CMOXSetStateOpener : MOXOpenerKind<bool(const CMOXSetStateRequest&)> {};
// The operation's status; without an opener, a general error.
struct CMOXUndoCheckoutOpener : MOXOpenerKind<uint8_t(const CMOXUndoCheckoutRequest&)> {
    static uint8_t NotDone(const CMOXUndoCheckoutRequest&) { return kCmdStatusGeneralError; }
};
struct CMOXCheckInFileOpener : MOXOpenerKind<CMOXCheckinFileOutcome(const CMOXCheckinFileRequest&)> {};
struct CMOXShelveOpener : MOXOpenerKind<CMOXShelveOutcome(const CMOXShelveRequest&)> {};
struct CMOXAddToShelfOpener : MOXOpenerKind<bool(const CMOXAddToShelfRequest&)> {};
struct CMOXUnshelveOpener : MOXOpenerKind<CMOXUnshelveOutcome(const CMOXUnshelveRequest&)> {};
