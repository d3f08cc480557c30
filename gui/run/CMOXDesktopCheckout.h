// CMOXDesktopCheckout: the desktop client's check-out. The work (listing,
// bundles, placing the files, recording them) is comms/'s check-out run
// (CMOXCheckoutRun); this object holds what only the desktop client adds:
//
//   the options, the local-file policies and the report switches
//     -> the questions about local files and missing folders
//        (CMOXDesktopTransfer), through the check-out dialog's hooks
//     -> each refused file reported by its status while the switches and
//        the writable policy allow
//     -> the activity log
//     -> one CMOXResult, and per file: the result of every check-out reply
//        in order (a refusal with the server's own text) and the files
//        checked out.
//
// A Cancel at the question about a bundle's local copy leaves the files that
// bundle checked out in CancelledBundle: the caller undoes them
// (MOXDesktopUndoCheckouts, gui/run/CMOXDesktopUndoCheckout.h), the local files left as they are.
// The check-out dialogs, the document and the promote and rollback merges
// call it. GUI thread only; a run uses the document's one connection.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"
#include "gui/run/CMOXDesktopTransfer.h"

class CMOXCheckOutEventOptions;
class CMOXClientDoc;
class CMOXFileList;
class CMOXProgressDlg;
class CZQStringList;
class QWidget;

// The report switches of a check-out run (both start true): failures because
// another user locked the file, and because this user has it checked out.
struct CMOXCheckoutReports {
    bool locked = true;
    bool alreadyCheckedOut = true;
};

// What the check-out dialog adds to a check-out: the folder question (every
// missing folder of the listing asked about before anything is checked out;
// see CMOXCheckoutOptions::listingReady), the files this user has checked out
// already passed over, and its step once the listing is in.
struct CMOXCheckoutHooks {
    std::function<CMOXFolderAnswer(const CZQString& folder, const CZQString& repository)> askFolder;
    bool passOverOwnCheckouts = false;
    // The listing as it will be walked; false cancels the run before any
    // check-out goes out. The questions of the run count the files by the
    // progress range as it then stands.
    std::function<bool(const CMOXFileList& listing)> listingReady;
    // Out: whether the listing was ready (else nothing was checked out).
    mutable bool started = false;
};

class CMOXDesktopCheckout {
public:
    // The questions go over progress while it is given, else over parent.
    CMOXDesktopCheckout(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress = nullptr);

    CMOXCheckoutOptions options;
    // The policies and switches; the answers change them for the rest of
    // this object's runs.
    CMOXLocalFilePolicies policies;
    CMOXCheckoutReports reports;
    // The check-out dialog's (files passed over as checked out here already
    // count as checked out, with status 0).
    const CMOXCheckoutHooks* hooks = nullptr;
    // The caller reports the failure of its one file: nothing is asked.
    bool singleFile = false;
    // False: the question about a refused file offers no Cancel.
    bool cancelAllowed = true;
    // The question about a working folder another branch or repository
    // holds is asked; false (also after a "Yes All") switches the folder's
    // record unasked for the rest of this object's runs.
    bool askSwitch = true;
    // False: the caller moves the progress bar itself (once per item it
    // walks); the runs leave its value alone.
    bool stepsPerFile = true;
    // Set: this run goes on from this object's last one (one walk sent in
    // several runs): a copy or remove failure is reported again only if
    // that run left it reported (no "Skip All" given to it).
    bool continuing = false;

    // Checks every item (named below the options' repository, "/" for all
    // of it) out into the working folders, in bundles of 31; each refused
    // file is reported by its status (93, 52, 54 or another) while the
    // reports and the writable policy allow. 0, 76 when cancelled, or the
    // failure's status.
    const CMOXResult& Run(const std::vector<CZQString>& items);
    // Checks one file out (repositoryFilePath: repository and name) as Run
    // with singleFile, leaving the report of a refusal or of a file that
    // cannot be placed (29) to the caller: the server's refusal of the file
    // is the result. With a changelist id other than 0xFFFFFFFF the file
    // then joins that pending changelist as one check-in event made from
    // the check-in dialog defaults, and a failure to add it is the result
    // (the file stays checked out).
    const CMOXResult& OneFile(const CZQString& repositoryFilePath, uint32_t changelistId = 0xFFFFFFFFu);
    // Every file checked out joins the pending changelist (none for
    // 0xFFFFFFFF) as one check-in event made from the check-in dialog
    // defaults, all in one call; its failure is the result (the check-outs
    // stand).
    static CMOXResult AddToChangelist(CMOXClientDoc* doc, const CMOXCheckoutOptions& options,
                                      const std::vector<CMOXTransferEvent>& checkedOut, uint32_t changelistId);

    const CMOXResult& Result() const { return m_result; }
    // Of the last run: the status of every check-out reply in order (0 for
    // a file checked out or passed over), the engine's report of every file
    // checked out, and the files of a bundle whose question was cancelled.
    const std::vector<uint8_t>& Replies() const { return m_replies; }
    // The same replies as results: a refused file's status with the server's
    // text of its refusal and its server path; a file checked out or passed
    // over is a plain success.
    const std::vector<CMOXResult>& ReplyResults() const { return m_replyResults; }
    const std::vector<CMOXTransferEvent>& CheckedOut() const { return m_checkedOut; }
    const std::vector<CMOXTransferEvent>& CancelledBundle() const { return m_cancelledBundle; }
    // The last run failed only because the server refused files, each one
    // among Replies with its status (asked about, or passed over as the
    // answers and switches said): no exchange failed and every file checked
    // out was placed.
    bool OnlyFilesRefused() const;
    // The version OneFile checked out; empty when none.
    CZQString CheckedOutVersion() const;

    // The report of a refused check-out of the file at path by its status
    // (93, 52, 54, or another with errorText, else the status's own text);
    // empty for 76.
    static CZQString RefusalText(uint8_t status, const CZQString& path, const CZQString& errorText);

private:
    QWidget* m_parent;
    CMOXClientDoc* m_doc;
    CMOXProgressDlg* m_progress;
    CMOXResult m_result;
    std::vector<uint8_t> m_replies;
    std::vector<CMOXResult> m_replyResults;
    std::vector<CMOXTransferEvent> m_checkedOut;
    std::vector<CMOXTransferEvent> m_cancelledBundle;
    bool m_otherFailure = false;  // a failure of the last run that is no file's refusal
};

// Checks out the items (repository entries, each followed by the files
// that go into its local folder; files before any go into localFolder)
// through the get and check-out engine in bundles of 31, each sent during
// the walk once it is full (or holds more than 6,000,000 listed bytes).
// Entry i of branches is the branch of item i, the last one holding for
// the rest. A file this user already has checked out sends nothing and
// counts as checked out. Each refused file is asked about by the engine
// (Skip, Skip All, Cancel); a file skipped, or passed over unasked as the
// answers and switches say, keeps its refusal in statuses and results and
// the walk goes on. With a changelist id other than 0xFFFFFFFF every
// file checked out joins it as one pending check-in event, all in one
// call. The report switches and the writable policy are read and written
// back where given; statuses receives one status per file walked, in list
// order (up to the first file the walk stopped before), results the same
// files' results (a refusal with the server's text of it). A shared file
// queued removes its later shares from items and deletes them; every item
// keeps the branch of its place in the list as given. A missing local
// folder is asked about while askCreateFolder (read and written back where
// given; "Create all" clears it) says so, else made unasked. The progress
// shows each item's path as it is walked and moves one step per item,
// repositories included. Without cancelAllowed the question about a
// refused file offers no Cancel.
// askOnMismatch says whether a working folder another branch or
// repository holds is asked about; false switches the folder's record
// unasked, and a "Yes All" stops the asking for the rest of the walk. 255
// without a document, items or branches; 76 when cancelled; else the
// status of the failure that ended the walk (an exchange, a file that
// could not be placed, the changelist) with its text in errorText; files
// only refused leave it 0 (errorText then holds the last refusal's text).
uint8_t MOXDesktopCheckOutItems(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg& progress,
                                const CZQStringList& branches, CMOXFileList* items,
                                const CMOXCheckOutEventOptions& options, const CZQString& mainlineId,
                                CZQString& errorText, uint32_t changelistId, const CZQString& localFolder,
                                bool* askCreateFolder = nullptr, bool* reportLocked = nullptr,
                                bool* reportAlreadyCheckedOut = nullptr,
                                WritableFileOperation* writable = nullptr,
                                std::vector<uint8_t>* statuses = nullptr,
                                std::vector<CMOXResult>* results = nullptr, bool cancelAllowed = true,
                                bool askOnMismatch = true);
