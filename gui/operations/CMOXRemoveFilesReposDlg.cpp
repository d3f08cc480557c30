/*
 * Confirms and runs the removal of files or repositories from a branch, either at once or into a
 * changelist. SetFilesToRemove must supply the list before exec, which fits the captions to it;
 * accept then checks the list and comment, settles the changelist, asks for confirmation,
 * connects, looks for shared files, and removes. The outcome travels in one CMOXResult that later
 * steps may replace, and it is told after the connection is released. The list is held by pointer
 * with an ownership flag, so ReleaseItems deletes it when the dialog owns it and otherwise just
 * lets go.
 */
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "records/CMOXAttachAction.h"
#include "gui/operations/MOXConfirmDestroyRepositoryDlg.h"
#include "gui/run/MOXDesktopRemove.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

const char* const CMOXRemoveFilesReposDlg::kSharedFilesQuestion =
    "One or more of the files selected to be removed is shared.  Removal of these files cannot be undone using the "
    "restore command.  To restore these files, you will need to re-share them from the original location.\n"
    "Do you want to continue removal?";

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("RemoveFiles", text); }

const char kNoItems[] = "You must select at least one file or repository before proceeding";
// The field codes in this text are replaced with the document's wording before it is shown, so it
// must not be displayed directly.
const char kAttachFixFailed[] =
    "Attaching the files to %DFLP_L% was successful, but there was an error attempting to fix %DFLP_L%:\n";

// An item flagged kFlagShared alone counts; one that also carries kFlagShareBase does not, nor
// does a repository or a null entry.
bool IsSharedNotBase(const CMOXFileListObj* item) {
    return item && !item->IsRepository() && (item->m_flags & CMOXFileListObj::kFlagShared) &&
           !(item->m_flags & CMOXFileListObj::kFlagShareBase);
}

}  // namespace

CMOXRemoveFilesReposDlg::CMOXRemoveFilesReposDlg(CMOXClientDoc* doc, const CZQString& branch,
                                                 const CZQString& mainline, QWidget* parent, eRemoveType type,
                                                 bool destroyAllowed, bool recursiveChecked, bool recursiveEnabled)
    : CVRRemoveFilesReposDlg(doc, parent, mainline, branch, type, destroyAllowed, recursiveChecked,
                             recursiveEnabled) {
    InitializeCtrls();
}

CMOXRemoveFilesReposDlg::~CMOXRemoveFilesReposDlg() { ReleaseItems(); }

void CMOXRemoveFilesReposDlg::ReleaseItems() {
    if (m_ownsItems && m_items) {
        m_items->EmptyListAndDeleteContents();
        delete m_items;
    }
    // Clearing both members makes a second call harmless, which matters because SetFilesToRemove
    // and the destructor both come here.
    m_items = nullptr;
    m_ownsItems = false;
}

void CMOXRemoveFilesReposDlg::InitializeCtrls() { CVRRemoveFilesReposDlg::InitializeCtrls(); }

void CMOXRemoveFilesReposDlg::SetFilesToRemove(CMOXFileList* items, bool owns) {
    // Passing the list already held must not delete it, so the old list is released only when the
    // pointer differs. Ownership is still taken anew from the argument.
    if (items != m_items) ReleaseItems();
    m_items = items;
    m_ownsItems = owns;
    // The mainline given to the constructor is replaced by the root of the first item's path, and
    // that root is used for the comment rule, the template exclusion and the changelist viewer.
    if (const CMOXFileListObj* first = m_items ? m_items->FetchMOXFileListObjAt(1) : nullptr) {
        CZQString root;
        GetRootFromRepoPath(first->m_repositoryPath, root);
        m_mainline = root;
    }
    slotRemoveChangelistToggled(kMOXNoChangelist);
}

int CMOXRemoveFilesReposDlg::exec() {
    PopulateFileListToEditor(m_items, m_editFiles);
    // Counts the entries that are not repositories. A list with one file switches the captions to
    // the singular; with two files, or for another remove type, the base dialog's captions stand.
    uint32_t files = 0;
    for (uint32_t i = 1; m_items && i <= m_items->GetCount(); ++i) {
        const CMOXFileListObj* item = m_items->FetchMOXFileListObjAt(i);
        if (item && !item->IsRepository()) ++files;
    }
    if (files == 1 && m_removeType == kRemoveFiles) {
        setWindowTitle(Tr("Remove File"));
        m_labelFiles->setText(Tr("File:"));
        m_checkDestroy->setText(Tr("Permanently destroy file"));
    }
    return CVRRemoveFilesReposDlg::exec();
}

// Needs a non-null m_items, which accept has checked, and for repositories an open connection. A
// true return can come with a failed status: if the first repository lists a shared file and the
// second cannot be fetched, the caller gets both facts.
bool CMOXRemoveFilesReposDlg::HasSharedFile(uint8_t& status) {
    status = kCmdStatusOK;
    if (m_removeType == kRemoveFiles) {
        for (uint32_t i = 1; i <= m_items->GetCount(); ++i)
            if (IsSharedNotBase(m_items->FetchMOXFileListObjAt(i))) return true;
        return false;
    }
    // Without the recursive option the repositories' contents are not fetched, so the answer is
    // false with status kCmdStatusOK.
    if (!m_checkRecursive->isChecked()) return false;
    // Every repository's items first, up to the first fetch that fails
    // (its status is the caller's to tell); then the look over them.
    CMOXComms* comms = GetClientDoc()->Comms();
    std::vector<std::unique_ptr<CMOXFileList>> fetched;
    for (uint32_t i = 1; i <= m_items->GetCount(); ++i) {
        const CMOXFileListObj* item = m_items->FetchMOXFileListObjAt(i);
        if (!item || !item->IsRepository()) continue;
        CMOXFileList* raw = nullptr;
        status = comms->GetFileList(CMOXFileListQuery(item->m_repositoryPath, m_branch, true), raw);
        // Ownership is taken before the status is tested, so a list that came back with a failed
        // fetch is freed too. The scan below skips null lists.
        fetched.emplace_back(raw);
        if (status != kCmdStatusOK) break;
    }
    for (const std::unique_ptr<CMOXFileList>& listed : fetched)
        for (uint32_t j = 1; listed && j <= listed->GetCount(); ++j)
            if (IsSharedNotBase(listed->FetchMOXFileListObjAt(j))) return true;
    return false;
}

void CMOXRemoveFilesReposDlg::accept() {
    const bool destroy = m_destroyAllowed && m_checkDestroy->isChecked();
    if (!m_items || m_items->GetCount() == 0) {
        VRMessageBox(CZQString(kNoItems), this, QMessageBox::NoIcon);
        return;
    }
    CMOXClientDoc* doc = GetClientDoc();
    // Kept as a local byte array because constData() is read twice, for the rule here and for the
    // event options later, and must stay valid in between.
    const QByteArray comment = m_editComments->toPlainText().toUtf8();
    if (doc && !doc->ClientCache()->VerifyAndReportRequiredComments(comment.constData(), this, m_mainline,
                                                                    kCommentForRemove))
        return;
    // The changelist option is settled before anything is asked: a
    // "<New changelist>" is named and made on the server now.
    if (!ProcessChangeListSelection()) return;
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (comms) comms->SetLastErrorMessage(CZQString());
    // A removal into a changelist asks nothing here.
    const bool intoChangelist = m_checkCheckInChangelist->isChecked();
    // Stays at kConfirmCancel for a removal into a changelist, where Confirm is skipped, so the
    // later test for kConfirmYesToAll cannot succeed on that path.
    int answer = kConfirmCancel;
    if (!intoChangelist) {
        answer = Confirm(destroy);
        if (answer == kConfirmCancel) return;
    }
    CMOXConnectionScope connection(doc);
    // Starts out as the connection's own status. If connecting failed, the whole block below is
    // skipped and this result is what the user is told.
    CMOXResult result = comms ? comms->ResultOf(connection.Status()) : CMOXResult::Of(connection.Status());
    bool rejected = false;
    if (connection.IsConnected()) {
        uint8_t listed = kCmdStatusOK;
        const bool shared = HasSharedFile(listed);
        if (shared && !destroy &&
            !VRMessageBoxYesNo(CZQString(kSharedFilesQuestion), this, false, CZQString(kMOXProductName),
                               QMessageBox::Warning)) {
            // Only noted here, so that the transactions are ended and the connection released
            // before the dialog is rejected.
            rejected = true;
        } else if (listed != kCmdStatusOK) {
            // Reached also when the user agreed to remove shared files: a repository that could
            // not be listed stops the run before anything is removed.
            result = comms->ResultOf(listed);
        } else {
            static const char* const kTitles[3][2] = {
                {"Removing files...", "Destroying files..."},
                {"Removing repository...", "Destroying repository..."},
                {"Removing files and repositories...", "Destroying files and repositories..."},
            };
            // The remove type indexes the rows of kTitles directly, so the rows must follow the
            // enumerators' order. A value outside the range falls back to the first row.
            const int kind = m_removeType >= kRemoveFiles && m_removeType <= kRemoveFilesAndRepos ? m_removeType : 0;
            CMOXProgressDlg progress(this, CZQString(kTitles[kind][destroy ? 1 : 0]), m_removeType == kRemoveFiles,
                                     m_removeType == kRemoveFiles ? g_ppixmapRemoveFiles : g_ppixmapRemoveRepo);
            progress.SetRange(0, static_cast<int>(m_items->GetCount()));
            progress.show();
            CMOXRemoveEventOptions options;
            options.SetComment(CZQString::fromUTF8(comment.constData()));
            options.m_destroy = destroy;
            options.m_forceRecursive = m_checkRecursive->isChecked();
            options.m_isRepository = m_removeType == kRemoveRepository;
            MOXDesktopRemove(this, doc, m_branch, m_items, options, m_changelist->m_chosenId, &progress, nullptr,
                              true, nullptr, &result);
            // Taken before the template exclusion can replace result, so the steps in this block
            // depend on the removal itself.
            const uint8_t status = result.status;
            if (progress.wasCanceled() || !progress.isVisible())
                progress.reset();
            else
                progress.SetValue(progress.Maximum());
            CMOXAttachActionList* attach = m_changelist->GetNewAttachActions();
            CMOXFixDefectActionList* fix = m_changelist->GetNewFixActions();
            if (status == kCmdStatusOK && m_changelist->m_chosenId != kMOXNoChangelist && attach && fix) {
                // The attach actions were made without the final changelist, so each gets the
                // chosen id before they are sent.
                for (uint32_t i = 1; i <= attach->GetCount(); ++i)
                    if (CMOXAttachAction* action = attach->GetAttachAction(i))
                        action->m_changelistID = m_changelist->m_chosenId;
                uint8_t fixStatus = kCmdStatusOK;
                CZQString fixText;
                comms->AttachToBrindel(*attach, *fix, fixStatus, fixText, 0);
                // A failure here is shown at once and does not touch result: the removal has
                // succeeded, and the dialog goes on to close as accepted.
                if (fixStatus != kCmdStatusOK) {
                    CZQString prefix(kAttachFixFailed);
                    QtReplaceRenamableFieldCodesInCZQString(prefix, doc);
                    MOXShowFailure(this, prefix, CMOXResult::Of(fixStatus, fixText));
                }
            }
            // Destroyed outright (not into a changelist): out of the
            // branch's template too when the user asked for it; a failed
            // exclusion is told as the run's failure.
            if (status == kCmdStatusOK && answer == kConfirmYesToAll && m_removeType == kRemoveRepository &&
                m_changelist->m_chosenId == kMOXNoChangelist)
                result = MOXExcludeRepositoryFromTemplate(doc, this, m_mainline, m_branch, m_items);
        }
        comms->DoneWithMultipleTransactions();
        connection.Release();
    }
    if (rejected) {
        reject();
        return;
    }
    // Read again from result, because a failed template exclusion may have replaced the removal's
    // success.
    const uint8_t status = result.status;
    if (status == kCmdStatusOK) {
        if (m_checkShowPendingChangelistsAfter->isChecked())
            MOXOpeners::Ask<CMOXChangelistsViewer>(doc, this, m_mainline, m_changelist->m_chosenId);
        QDialog::accept();
        return;
    }
    // Any text in the result is shown, even for a non-empty repository or a cancelled run. Without
    // text, those two statuses pass silently.
    if (!result.text.IsEmpty()) {
        MOXTellFailureText(doc, this, result.text, result, QMessageBox::NoIcon);
    } else if (status != kCmdStatusRepositoryNotEmpty && status != kCmdStatusCancelled) {
        MOXShowStatusFailure(
            this,
            CZQString(m_removeType == kRemoveFiles ? "Error removing file: " : "Error removing repository: "),
            result);
    }
    // These two outcomes keep the dialog open, so the user can change the options, for instance
    // tick recursive, and press OK again.
    if (status == kCmdStatusRepositoryNotEmpty || status == kCmdStatusCancelled) {
        activateWindow();
        return;
    }
    // Other failures have been told by now and close the dialog as accepted, so QDialog::Accepted
    // does not by itself mean that the items were removed.
    QDialog::accept();
}

void CMOXRemoveFilesReposDlg::RegisterAsRemoveOnServerOpener() {
    // The handler returns false for a missing or empty list without opening a dialog. A removeKind
    // of 1 opens it for repositories and any other value for files, with the recursive option
    // unticked but available.
    MOXOpeners::Install<CMOXRemoveOnServerOpener>([](const CMOXRemoveOnServerRequest& request) {
        if (!request.items || request.items->GetCount() == 0) return false;
        CMOXRemoveFilesReposDlg dialog(request.doc, request.branch, request.mainline, request.parent,
                                       request.removeKind == 1 ? kRemoveRepository : kRemoveFiles, request.mayDestroy,
                                       false, true);
        // The request's items stay the caller's: the dialog works on a copy.
        dialog.SetFilesToRemove(request.items->Clone(), true);
        return dialog.exec() == QDialog::Accepted;
    });
}
