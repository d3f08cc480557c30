// The rollback results dialog's Merge Locally, for a file changed since the
// promote or rebase (Manual merge required): the file is checked out into
// its working directory (one is asked for when none is set), the user's
// three-way merge takes the rolled-back version's changes out of the local
// copy (that version as the ancestor, the version before it as theirs), and
// the merged file is checked in; the row then leaves the commands as rolled
// back. The first failing step is told and ends the merge (a file already
// checked out stays so).
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/MOXPromoteRebaseRollback.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/ZQShownName.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/run/CMOXDesktopCheckin.h"
#include "gui/run/CMOXDesktopCheckout.h"
#include "gui/operations/CRollbackPromoteRebaseResultsDlg.h"
#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"
#include "records/CRollbackFileResult.h"
#include "records/MOXCmdStatus.h"

namespace {

// A file whose check-out for a rollback already stands (this user's, or
// another user's): the merge goes on.
constexpr uint8_t kCheckedOutForRollback = 194, kOtherCheckedOutForRollback = 195;
// The changes of that version were rolled out before.
constexpr uint8_t kAlreadyRolledOut = 193;
constexpr uint8_t kSkippedAtCheckin = 231;
constexpr uint32_t kFlagInheritedWorkDir = 0x8;
constexpr uint8_t kCheckoutRollbackRebase = 3, kCheckoutRollbackPromote = 4;

// The local file's modification time to the nanosecond (0 when missing).
int64_t ModifiedNs(const CZQString& path) {
    struct stat st;
    if (::lstat(path.GetSafeStringPtr(), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

CZQString Joined(const CZQString& folder, const CZQString& name) {
    CZQString full;
    GetFullFilePathnameFromDirectoryAndFilename(folder, name, full);
    return full;
}

}  // namespace

void CRollbackPromoteRebaseResultsDlg::slotMergeLocally() {
    CRollbackPromotRebaseResultsListItem* row = OnlySelected();
    CRollbackFileResult* record = row ? row->Record() : nullptr;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!record || record->m_status != kRollbackManualMerge || !comms) return;
    const bool promote = m_type == kRollbackPromote;
    // The branch whose file the promote or rebase changed: the one promoted
    // into, or the rebased one.
    const CZQString& changed = m_destination;
    CMOXConnectionScope connection(doc);
    if (!connection.IsConnected()) {
        MOXShowFailure(this, CZQString("Could not connect to server for manual merge: "),
                       comms->ResultOf(connection.Status()));
        return;
    }
    // 1. A working directory for the file's repository.
    CZQString workingDir = record->GetCheckoutWorkDir() ? *record->GetCheckoutWorkDir() : CZQString();
    if (workingDir.IsEmpty()) {
        CZQString question;
        question.SafeFormat("No working directory is set for path \"%s\". Would you like to set one now?",
                            ZQShownName(record->m_repositoryPath).GetSafeStringPtr());
        if (VRAskBox(question, this, QMessageBox::Warning, "&Yes", "&No", nullptr,
                     CZQString("Set Working Directory?"), 0, 1) != 0)
            return;
        CMOXSetWorkingDirectoryDlg set(doc, changed, record->m_repositoryPath, CZQString(),
                                       (record->m_flags & kFlagInheritedWorkDir) != 0, true, CZQString(),
                                       nullptr, this, false);
        if (set.exec() != QDialog::Accepted) return;
        workingDir = set.GetWorkDir();
        if (workingDir.IsEmpty()) return;
        record->SetCheckoutWorkDir(workingDir);
    }
    // 2. The versions: the one before the rolled-back version, and the one
    // to check out.
    const CZQString path = Joined(record->m_repositoryPath, record->m_name);
    CZQString mergeVersion, checkoutVersion;
    const CMOXResult asked =
        MOXGetManualRollbackVersions(*comms, Rollback(), path, record->m_version, mergeVersion, checkoutVersion);
    if (!asked.Ok()) {
        MOXShowFailure(this, CZQString("Could not retrieve versions to use for manual merge: "), asked);
        return;
    }
    // 3. The check-out, saying what it is for.
    QString comment =
        promote ? QStringLiteral("Rollback promote checkout") : QStringLiteral("Rollback rebase checkout");
    comment += QStringLiteral("\nremoving changes made in version ") + ToQString(record->m_version);
    const CZQString localPath =
        CZQStringFromQString(QDir::toNativeSeparators(ToQString(Joined(workingDir, record->m_name))));
    {
        // One file, no progress dialog: its questions come over this dialog.
        CMOXDesktopCheckout checkout(this, doc);
        checkout.options.branch = changed;
        checkout.options.version = checkoutVersion;
        checkout.options.comment = CZQStringFromQString(comment);
        checkout.options.localDirectory = workingDir;
        checkout.options.checkoutType = promote ? kCheckoutRollbackPromote : kCheckoutRollbackRebase;
        checkout.options.sourceBranch = m_source;
        checkout.options.sourceVersion = record->m_version;
        checkout.options.userName = comms->GetUserName();
        const CMOXResult& result = checkout.OneFile(path);
        const uint8_t status = result.status;
        if (status == kAlreadyRolledOut) {
            VRMessageBox(CZQString("The selected version was previously rolled back."), this,
                         QMessageBox::Information);
            RolledBack(*row);
            Resort();
            slotSelectionChanged();
            return;
        }
        if (status != kCmdStatusOK && status != kCheckedOutForRollback &&
            status != kOtherCheckedOutForRollback) {
            MOXShowFailure(this, CZQString("Unable to retrieve the file."),
                           result.text.IsEmpty() ? comms->ResultOf(status) : CMOXResult::Of(status, result.text));
            return;
        }
    }
    // 4. The user's merge takes the version's changes out of the local copy.
    // A tool closed without saving merged nothing: nothing goes in, and the
    // row stays to be merged.
    const int64_t before = ModifiedNs(localPath);
    if (!doc->LaunchMerge(changed, changed, record->m_version, mergeVersion, path, path, localPath,
                          record->m_fileType, false, EncodingFor(*record), this, nullptr, false))
        return;
    if (ModifiedNs(localPath) == before) return;
    // 5. The merged file goes in.
    CMOXDesktopCheckin checkin(this, doc);
    checkin.options.branch = changed;
    checkin.options.repository = record->m_repositoryPath;
    checkin.options.localDirectory = workingDir;
    checkin.options.userName = comms->GetUserName();
    checkin.options.comment = m_comment;
    checkin.options.eolGiven = true;
    checkin.options.eolFormat = doc->GetEOLFormat();
    // The check-in names the version the merge was made against (the one
    // before the rolled-back version). It is given here rather than in the
    // metadata line, whose merged-against version the check-in would take
    // for a merge with an older version of the branch and ask to merge
    // again. Every other option off.
    checkin.options.mergedAgainst = mergeVersion;
    const CMOXResult& result = checkin.Run({record->m_name});
    const uint8_t status = checkin.FirstStatus();
    if (status == kSkippedAtCheckin) return;
    if (status != kCmdStatusOK) {
        MOXShowStatusFailure(
            this, CZQString("Error checking in file: "),
            result.text.IsEmpty() ? comms->ResultOf(status) : CMOXResult::Of(status, result.text));
        return;
    }
    RolledBack(*row);
    slotSelectionChanged();
    comms->DoneWithMultipleTransactions();
    Resort();
}
