// CMOXDesktopCheckin: the desktop client's check-in. The work (listing the
// checked-out files, check-ins and undone check-outs of unchanged files in
// bundles of 30, the returned versions put in place and recorded, the files
// merged locally sent again, the tracker attachments and fixes, a pending
// changelist's events) is comms/'s check-in run (CMOXCheckinRun); this
// object holds what only the desktop client adds:
//
//   the options of the check-in (the user, the computer, the signature a
//   target state asks for)
//     -> the questions: each file's comments, a file checked out to another
//        folder or by this user on another computer (unless the options'
//        otherFolder answers it), a file missing locally, a failed automatic merge and the
//        local merge, a refusal by the trigger script
//     -> progress and the activity log
//     -> one CMOXResult, and one result per item (its status and the
//        version checked in):
//
//   every listed file starts at 231 (skipped)
//     -> a checked-in file gets its status (0, or 90 with the server's
//        message shown) and new version; an unchanged one whose check-out
//        was undone gets 0
//     -> a refused file gets the server's status: 147 asks to skip it or
//        cancel the rest, 24 (the server's merge failed) offers a local
//        merge, after which a file said to be resolved goes again on its
//        own without the server's merge, any other is shown with "Error
//        checking in files: " and makes the run 18
//     -> 83 (the metadata file could not be written) counts as success.
//
// The check-in and push to repository dialogs, the promote
// and rollback merges and the integration library call it. Everything runs
// on the GUI thread through the document's connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "comms/CMOXCheckinRun.h"
#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"

class CMOXClientDoc;
class CMOXFileListObj;
class CMOXFixDefectActionList;
class CMOXProgressDlg;
class QWidget;

extern const char* const kMOXCheckInTitle;          // "Check In Files"
extern const char* const kMOXCheckInErrorPrefix;    // "Error checking in files: "
extern const char* const kMOXCannotCheckInText;     // "The following file cannot be checked in: \n%s\n%s"
extern const char* const kMOXAutoMergeFailedText;   // the automatic-merge question, %1 the server path
// The location question of a file checked out to another folder: the server
// path, the check-out folder, the folder it is checked in from.
extern const char* const kMOXCheckInOtherLocationQuestion;
// A file the user checked out on another computer (and to another folder):
// the server path, the check-out folder, that computer, the folder it is
// checked in from, this computer.
extern const char* const kMOXCheckInOtherComputerQuestion;
extern const char* const kMOXCheckInOtherLocationAndComputerQuestion;
// A file checked out to a folder in a repository without a working
// directory: the server path, the check-out folder.
extern const char* const kMOXCheckInNoWorkingDirectoryQuestion;

// Asks about a file checked out to another folder or on another computer
// (title "Tavrin MOX", the check-in icon): "&Yes", "Ye&s All", "&No",
// "N&o All", and "&Cancel" where cancelAllowed.
CMOXTransferAnswer MOXAskCheckoutPlace(QWidget* parent, const CMOXOtherFolderQuestion& question, bool cancelAllowed);

// One file checked in at once with one check-in request (the merge
// check-in): the item's local copy (its check-out folder and name) goes in
// on branch with the comment, not kept checked out, the server's merge
// allowed; the connection puts a returned version in place and makes the
// file read-only. A metadata line that names a local merge asks first (the
// server's version changed since: merge again, or skip; the same version:
// are the conflicts resolved, No giving 231, Yes sending it without the
// server's merge). 90 shows the server's message and counts as checked in;
// 147 asks to skip the file (147) or cancel (76); a failed automatic merge
// (24) offers a local merge, after which the file is read again and goes
// again. Checked in: the activity log names it and its version, and its
// metadata line records the new version (the file's CRC and time); with
// localCopyNotRefreshed, a line of a metadata file that was there before
// stays only where the reply says so, else it is removed. The item and its
// mark are left as they are. mainlineId names the mainline in a metadata
// file made here. Returns the status (11 without a document, item or
// connection); version receives the version checked in.
uint8_t MOXDesktopCheckinOneFile(QWidget* parent, CMOXClientDoc* doc, const CMOXFileListObj* item,
                                 const CZQString& branch, const CZQString& comment, const CZQString& mainlineId,
                                 bool localCopyNotRefreshed, CZQString* version = nullptr);

class CMOXDesktopCheckin {
public:
    // The questions go over progress while it is given, else over parent.
    CMOXDesktopCheckin(QWidget* parent, CMOXClientDoc* doc, CMOXProgressDlg* progress = nullptr);

    // The check-in's options; an empty user or computer is the connection's.
    // Without an otherFolder of the caller's, a file checked out to another
    // folder or on another computer is asked about (MOXAskCheckoutPlace).
    CMOXCheckinOptions options;
    // With an id other than 0xFFFFFFFF every check-in becomes an event of
    // that pending changelist, all sent in one call at the end.
    uint32_t changelistId = 0xFFFFFFFFu;
    // False: with more than one item (or a folder), each file's comments are
    // asked ("Check In Comments") and each file is sent on its own, until
    // the user applies the comments to the remaining files.
    bool applyCommentsToAll = true;
    // The tracker items' fix actions: saved once the attachments are
    // committed (a direct check-in), or to the changelist.
    const CMOXFixDefectActionList* fixActions = nullptr;
    // One file checked in at once: the questions about
    // a local merge offer no Cancel ("Yes, continue check in" and "No, skip
    // this file", No leaving it with 231; "&Merge locally" and "&Skip this
    // file"); a merge saved at the merge-again question or after a failed
    // automatic merge is checked in again once its conflicts are said to be
    // resolved, and a failed automatic merge skipped, or merged without
    // saving, leaves it with 0.
    bool singleFile = false;
    // In and out, null for the default (ask): whether a checked-out file
    // missing locally is asked about; "Skip All" switches it off.
    bool* askMissing = nullptr;
    // False: the questions about a missing file and about a file checked
    // out elsewhere offer no Cancel.
    bool cancelAllowed = true;
    // One per item, the record id of its file (0xFFFFFFFF for none): the
    // options' external issue attachments name their files by these (the
    // attach dialog's entries), and once the check-in stands an entry of a
    // file that did not go in is taken out, the others name the version
    // checked in. Without them no entry matches a file.
    std::vector<uint32_t> recordIds;

    // Checks in every item, named as the transfer engine takes them below
    // the options' repository: a file's name ("a.txt", "src/b.c") is one
    // position of Files (231 and no version at the start); a folder item
    // ("/") checks in its checked-out files without a position. The result:
    // 0, 76 when cancelled, 18 when a refused file was reported (listed), or
    // the run's failure with its text (a refused signature listed: its
    // dialog said so).
    const CMOXResult& Run(const std::vector<CZQString>& items);

    const CMOXResult& Result() const { return m_result; }
    // One per item of the last run, in their order.
    const std::vector<CMOXCheckinFileResult>& Files() const { return m_files; }
    // The first item's status, else the result's (one file checked in at once).
    uint8_t FirstStatus() const;
    // An item had no file checked out.
    bool NothingCheckedOut() const { return m_nothingCheckedOut; }

private:
    QWidget* m_parent;
    CMOXClientDoc* m_doc;
    CMOXProgressDlg* m_progress;
    CMOXResult m_result;
    std::vector<CMOXCheckinFileResult> m_files;
    bool m_nothingCheckedOut = false;
};
