// CMOXCheckInDlg: the "Check In Files" dialog. It collects the comments and
// options of one check-in of the selected files (or of a repository's
// checked-out files) and runs it through the desktop check-in
// (CMOXDesktopCheckin, gui/run/), which asks the run's questions:
//
//   SetFilesToCheckin: another user's files kept only where the mainline
//     takes check-ins without check-outs
//   exec: nothing to check in refused before it shows; the repository's
//     attach and code review policies read
//     -> accept: comments checked by the mainline's rules (the check-out
//        kind's, the state's, the label's), skipping the server's
//        auto-merge confirmed, connect, the code review, label and
//        changelist settled (each may open its dialog), the check-in run
//        with them, a file checked out to another folder asked about,
//        disconnect
//     -> 0, 24, 76, 83 and 90 accept; 17 rejects (the session ended); any
//        other status keeps the dialog open with the files still checked out.
//
// Everything runs on the GUI thread through the document's connection.
#pragma once

#include <cstdint>
#include <vector>

#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/text/CZQString.h"
#include "gui/operations/CMOXCheckinForm.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "gui/run/CMOXDesktopCheckin.h"

class CMOXChangelistOptionGroup;
class CMOXClientDoc;
class CMOXFileListObj;
class QWidget;

extern const char* const kMOXCheckInAttachChangelistErrorPrefix;  // "Error attaching changelist to %DFLS_L%: "

class CMOXCheckInDlg : public CMOXCheckinForm {
    Q_OBJECT

public:
    // repositoryItem (borrowed; null for none): a repository given without
    // files has its checked-out files checked in.
    CMOXCheckInDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                   const CMOXFileListObj* repositoryItem, bool multiRepository, const CZQString& mainline);
    ~CMOXCheckInDlg() override;

    int exec() override;
    void accept() override;
    bool GetKeptCheckedOut() const { return m_keptCheckedOut; }
    bool GetFilesRemoved() const { return m_filesRemoved; }
    bool GetSessionEnded() const { return m_sessionEnded; }

    // After an operation into a changelist made in its dialog: the
    // changelist's new tracker attachments (tied to it) and fix actions are
    // sent; the status of saving the fixes (its failure shown over parent).
    static uint8_t SendChangelistTrackerActions(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                                const CMOXChangelistOptionGroup& changelist);

public slots:
    void slotIntegrateWithVUDur();
    // The single file's server version against its local copy, through the
    // user's compare tool.
    void slotDoDiff();

private:
    // The repository's properties: its attach and code review policies
    // applied; false (reported) when they cannot be read.
    bool ApplyRepositoryPolicies();
    // The code review rule of checking in to those repositories: 2 or a
    // conflict clears and disables the box, 3 checks and locks it.
    void ApplyCodeReviewRequirement();
    uint8_t SendNewChangelistActions();
    // Before a check-in that may attach: the list as the attach dialog is
    // given it (a repository's fetched again); false when it holds no file,
    // which is told.
    bool PrepareAttachAtCheckIn();
    // The location question of the check-in, with "All" answers.
    bool CommentsAccepted(const CZQString& comment);
    // Editing a pending check-in: the files the run did not record again
    // (not checked out by the user) get 53, and so does the run; the action
    // stays as it was and the dialog says so.
    void MarkNotRecorded(std::vector<uint8_t>& statuses, uint8_t& status);
    // Takes off the files no longer checked out (checked in, recorded or
    // released by the run) and the repository entries left without files;
    // true when something went.
    bool PruneCheckedIn(const std::vector<bool>& released);

    bool m_keptCheckedOut = false;
    bool m_filesRemoved = false;
    bool m_sessionEnded = false;
};
