// The operation dialogs the panes open on what they show: the file
// history's Get, Check Out and Add to Label of one version, its Set State,
// and Edit File's undo of an older check-out; the text pane's Save, Check In
// and Close; the shelves panes' Shelve, Add to Shelf and Unshelve. The
// dialogs stand a floor above the panes and register these openers at start;
// without an opener nothing is shown and nothing counts as done.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/text/CZQString.h"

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

class CMOXPaneOperationDialogs {
public:
    using GetVersion = std::function<bool(const CMOXFileVersionRequest&)>;
    using CheckOutVersion = std::function<CMOXFileVersionOutcome(const CMOXFileVersionRequest&)>;
    using LabelVersion = std::function<bool(const CMOXFileVersionRequest&)>;
    using SetState = std::function<bool(const CMOXSetStateRequest&)>;
    using UndoCheckout = std::function<uint8_t(const CMOXUndoCheckoutRequest&)>;
    using CheckInFile = std::function<CMOXCheckinFileOutcome(const CMOXCheckinFileRequest&)>;
    using Shelve = std::function<CMOXShelveOutcome(const CMOXShelveRequest&)>;
    using AddToShelf = std::function<bool(const CMOXAddToShelfRequest&)>;
    using Unshelve = std::function<CMOXUnshelveOutcome(const CMOXUnshelveRequest&)>;
    // Each answers whether its dialog was accepted, unless its outcome says
    // more; Add to Shelf whether files were shelved.
    struct Openers {
        GetVersion getVersion;
        CheckOutVersion checkOutVersion;
        LabelVersion labelVersion;
        SetState setState;
        UndoCheckout undoCheckout;
        CheckInFile checkInFile;
        Shelve shelve;
        AddToShelf addToShelf;
        Unshelve unshelve;
    };
    static Openers& Get();
    // The opener's answer to the request; without the opener, the answer of
    // a dialog not accepted.
    template <typename Opener, typename Request>
    static auto Run(const Opener& opener, const Request& request) -> decltype(opener(request)) {
        using Outcome = decltype(opener(request));
        return opener ? opener(request) : Outcome();
    }
};
