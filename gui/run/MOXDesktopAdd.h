// The desktop client's add, run by the add-files dialogs, the working folder
// synchronisation and the integration. The work (requests, bundles, placing
// the returned copies, metadata lines) is the transfer engine's
// (CMOXComms::AddFiles); this layer adds what only the desktop client has:
//   parallel lists of local files, repositories and names -> add entries
//     -> bundles of 31 members (the server goes on after 57, 60 and 147)
//     -> per refused file the question of its status, Skip All switching
//        that kind of question off for the run (57 and 59 together); a
//        file left out before sending (unreadable, a name with control
//        characters, too large) asked about as unreadable (11), which is
//        asked every time;
//        Overwrite of a removed file of the same name (60) sends the file
//        again, with restore if deleted, at the head of the next bundle
//     -> the server's copy placed in the working folder this computer maps
//        the file's repository onto (with none known, only in the folder
//        the file came from), a missing one made after the question (Yes,
//        Yes All, Cancel) unless the user's options make it without asking
//     -> a working folder of another branch or repository switched after
//        the document's question (Yes All for the run); No ends the run
//        at once with 76, before any of its closing steps
//     -> Cancel of the progress dialog, read between files and bundles
//     -> per-file statuses, the activity log, a pending changelist's
//        events sent in one call at the end.
//
// Everything runs on the GUI thread through the document's connection.
#pragma once

#include <cstdint>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXAttachAction.h"

class CMOXAddEventOptions;
class CMOXClientDoc;
class CMOXExternalIssueAttachmentList;
class CMOXFixDefectActionList;
class CMOXProgressDlg;
class CZQStringList;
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
extern const char* const kMOXAddRefusedNameText;    // left out: a name with control characters
extern const char* const kMOXAddTooLargeFileText;   // left out: over the largest file size

// Adds files[i] (a full local path) as names[i] into repositories[i] of
// branch. With changelistId other than 0xFFFFFFFF every add becomes an
// event of that pending changelist, all sent in one call at the end.
// The report flags (null counts as true) switch the questions about
// existing files or repositories, removed files of the same name and
// other failures, and are written back. results, when given, receives
// one result per file handled, in file order (a retried file's entry is
// its retry's): its status, the server's text of a refusal and the file
// as given in files. Returns 0, 76 when
// cancelled, or the failing step's status; after No to the folder
// question 76 with the flags and results left as they were.
uint8_t MOXDesktopAdd(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, const CZQString& mainline,
                      const CZQStringList& repositories, const CZQStringList& files, const CZQStringList& names,
                      const CMOXAddEventOptions& options, uint32_t changelistId, CMOXProgressDlg& progress,
                      const CMOXAttachActionList* attachActions, bool* reportExisting, bool* reportRemoved,
                      bool allowCancel, std::vector<CMOXResult>* results, bool* reportOtherErrors,
                      const CMOXFixDefectActionList* fixActions = nullptr,
                      const CMOXExternalIssueAttachmentList* externalAttachments = nullptr);
