// CVRAddFilesDlg: the desktop client's add engine. The work (requests,
// bundles, placing the returned copies, metadata lines) is the transfer
// engine's (CMOXComms::AddFiles); this layer adds what only the desktop
// client has:
//
//   parallel lists of local files, repositories and names -> add entries
//     -> bundles of 31 members (the server goes on after 57, 60 and 147)
//     -> per refused file the question of its status, Skip All switching
//        that kind of question off for the run (57 and 59 together)
//     -> Cancel of the progress dialog, read between files and bundles
//     -> per-file statuses, the activity log, a pending changelist's
//        events sent in one call at the end.
//
// Everything runs on the GUI thread through the document's connection.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXAddEventOptions;
class CMOXAttachActionList;
class CMOXClientDoc;
class CMOXProgressDlg;
class QWidget;

extern const char* const kMOXAddUnreadableText;    // status 11 without the server's text
extern const char* const kMOXAddCopyFailedText;     // status 29, the working copy writable
extern const char* const kMOXAddCopyDeniedText;     // status 29, the working copy not writable
extern const char* const kMOXAddFileExistsText;     // status 57
extern const char* const kMOXAddRepoExistsText;     // status 59
extern const char* const kMOXAddRemovedExistsText;  // status 60
extern const char* const kMOXAddTriggerFailedText;  // status 147
extern const char* const kMOXAddDatabaseLockedText;  // status 234
extern const char* const kMOXAddOtherFailureText;   // any other status

class CVRAddFilesDlg {
public:
    // A bundle goes out once it holds more members than this.
    static constexpr uint32_t kBundleMaxMembers = 30;

    // Adds files[i] (a full local path) as names[i] into repositories[i] of
    // branch. With changelistId other than 0xFFFFFFFF every add becomes an
    // event of that pending changelist, all sent in one call at the end.
    // The report flags (null counts as true) switch the questions about
    // existing files or repositories, removed files of the same name and
    // other failures, and are written back. statuses, when given, receives
    // one status per file handled, in file order. Returns 0, 76 when
    // cancelled, or the failing step's status.
    static uint8_t AddFilesToServer(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                                    const CZQString& mainline, const CZQStringList& repositories,
                                    const CZQStringList& files, const CZQStringList& names,
                                    const CMOXAddEventOptions& options, uint32_t changelistId,
                                    CMOXProgressDlg& progress, const CMOXAttachActionList* attachActions,
                                    bool* reportExisting, bool* reportRemoved, bool allowCancel,
                                    std::vector<uint8_t>* statuses, bool* reportOtherErrors);
};
