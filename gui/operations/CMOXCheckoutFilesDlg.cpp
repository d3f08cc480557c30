#include "gui/operations/CMOXCheckoutFilesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

#include <unistd.h>

#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/issues/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/MOXFileOptionForms.h"
#include "gui/models/MOXRepositoryWorkingDir.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/MOXCmdStatus.h"

const char* const kMOXCheckoutNoRepositoryText =
    "The dialog cannot be displayed because you have not selected a valid repository.";
const char* const kMOXCheckoutNoWorkingDirectoryText =
    "The files cannot be checked out because a working directory is not specified. \nYou must set a working "
    "directory before you check out the files.";
const char* const kMOXCheckoutNothingSelectedText = "You must select at least one file or repository before proceeding";
const char* const kMOXCheckoutCommentTooLongText = "Comments must be less than %d characters long.";
const char* const kMOXCheckoutErrorPrefix = "An error occurred during check out: ";
const char* const kMOXCheckoutAttachFixFailedText =
    "Attaching the files to %DFLP_L% was successful, but there was an error attempting to fix %DFLP_L%:\n";
const char* const kMOXCheckoutCopyDeniedText =
    "An error occurred while copying the files \n\t%s \nto the working directory due to a lack of security access. "
    "\nThe file was still checked out from the repository, but you may encounter problems when trying to work with "
    "it.";

namespace {

int ComboValue(const QComboBox* combo, const char* const* texts, int count) {
    for (int i = 0; i < count; ++i)
        if (combo->currentText() == FormText(texts[i])) return i;
    return 0;
}

CZQString TrimmedRight(CZQString text) {
    while (!text.IsEmpty() && (text.Right(1) == " " || text.Right(1) == "\t"))
        text = text.Left(static_cast<int>(text.GetLength()) - 1);
    return text;
}

void Warn(const char* text, QWidget* parent) {
    VRMessageBox(CZQString(text), parent, QMessageBox::Warning, g_ppixmapCheckOut);
}

CZQString WithPath(const char* text, const CZQString& path) {
    CZQString out;
    out.SafeFormat(text, path.GetSafeStringPtr());
    return out;
}

}  // namespace

CMOXCheckoutFilesDlg::CMOXCheckoutFilesDlg(CMOXClientDoc* doc, const CMOXFileListObj* repositoryItem,
                                           const CZQString& branch, const CZQString& mainline,
                                           bool multiRepository, QWidget* parent)
    : CVRCheckoutFilesDlg(parent, doc),
      m_common(repositoryItem, branch, multiRepository, this, mainline) {}

CMOXCheckoutFilesDlg::CMOXCheckoutFilesDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& mainline,
                                           const CZQString& repositoryFilePath, const CZQString& version,
                                           const CZQString& localDirectory, QWidget* parent)
    : CVRCheckoutFilesDlg(parent, doc),
      m_common(branch, repositoryFilePath, version, localDirectory, this, mainline) {}

CMOXCheckoutFilesDlg::~CMOXCheckoutFilesDlg() { m_common.SetFilesToRetrieve(nullptr, false); }

bool CMOXCheckoutFilesDlg::HasTextFileOrRepository() const {
    if (!m_common.m_fileList) return false;
    for (uint32_t i = 1; i <= m_common.m_fileList->GetCount(); ++i) {
        const CMOXFileListObj* item = m_common.m_fileList->FetchMOXFileListObjAt(i);
        if (item && (item->IsRepository() || MOXIsTextFileType(item->m_fileType))) return true;
    }
    return false;
}

void CMOXCheckoutFilesDlg::InitializeCtrls() {
    CVRCheckoutFilesDlg::InitializeCtrls(m_common.GetMainlineName());
    m_checkoutCancelled = false;
    m_workingFolder = m_common.m_historyMode ? m_common.m_defaultLocation : MOXRepositoryWorkingDir(m_common.m_repositoryItem);
    // Binary files are always checked out exclusively.
    if (!m_common.m_historyMode && !HasTextFileOrRepository()) {
        m_checkExclusiveCheckout->setChecked(true);
        m_checkExclusiveCheckout->setEnabled(false);
    }
    m_editBranch->setText(ToQString(m_common.m_branch));
    m_common.BuildAndSetFileListForDisplay(GetClientDoc(), *m_editFiles);
    m_checkRecursive->setEnabled(m_common.m_repositoryMode);
    m_texteditComments->setAcceptRichText(false);
    connect(m_checkCheckInChangelist, &QCheckBox::toggled, this,
            [this](bool) { slotCheckInChangelistToggled(kMOXNoChangelist); });
    slotCheckInChangelistToggled(m_changelist->FirstSelection());
    m_buttonOK->setFocus();
    m_comboChangelistName->setFixedWidth(200);
}

int CMOXCheckoutFilesDlg::exec() {
    InitializeCtrls();
    if (!m_common.m_historyMode && !m_common.m_repositoryItem && !m_common.m_flag) {
        VRMessageBox(CZQString(kMOXCheckoutNoRepositoryText), this, QMessageBox::NoIcon);
        return 0;
    }
    if (!m_common.m_historyMode && (!m_common.m_fileList || m_common.m_fileList->GetCount() == 0)) {
        CZQString text;
        MOXGetDefaultErrorTextForCmdStatus(kCmdStatusRecordNotFound, text);
        VRMessageBox(text, this, QMessageBox::Warning);
        return 1;
    }
    CMOXClientDoc* doc = GetClientDoc();
    CMOXBranchTreeModel* branches = doc ? doc->ClientCache()->GetModelManager().GetBranchTreeModel() : nullptr;
    if (m_common.m_fileList && branches) {
        const uint32_t branchId = branches->FindBranchIDByName(m_common.m_branch, m_common.GetMainlineName());
        bool anySet = branchId == 0xFFFFFFFFu;
        for (uint32_t i = 1; !anySet && i <= m_common.m_fileList->GetCount(); ++i) {
            const CMOXFileListObj* item = m_common.m_fileList->FetchMOXFileListObjAt(i);
            anySet = item && doc->ClientCache()->IsWorkingDirectorySet(branchId, item->m_repositoryPath);
        }
        if (!anySet) {
            Warn(kMOXCheckoutNoWorkingDirectoryText, this);
            return 0;
        }
    }
    return CMOXDialog::exec();
}

CZQString CMOXCheckoutFilesDlg::ChangelistMainline() const {
    if (m_common.m_repositoryItem) return MOXMainlineOf(m_common.m_repositoryItem->m_repositoryPath);
    const CMOXFileListObj* first = m_common.m_fileList ? m_common.m_fileList->FetchMOXFileListObjAt(1) : nullptr;
    if (first) return MOXMainlineOf(first->m_repositoryPath);
    return MOXMainlineOf(m_common.m_repositoryFilePath);
}

void CMOXCheckoutFilesDlg::slotCheckInChangelistToggled(uint32_t select) {
    m_changelist->Load(m_common.m_branch, ChangelistMainline(), select);
    m_changelist->Toggled(false, CZQString(), this);
}

bool CMOXCheckoutFilesDlg::ProcessChangeListSelection(CZQString mainline) {
    const bool wantsNew = m_checkCheckInChangelist->isChecked() && m_comboChangelistName->currentIndex() <= 0;
    if (wantsNew && mainline.IsEmpty()) {
        const CMOXFileListObj* first = m_common.m_fileList ? m_common.m_fileList->FetchMOXFileListObjAt(1) : nullptr;
        if (m_common.m_repositoryItem) mainline = MOXMainlineOf(m_common.m_repositoryItem->m_repositoryPath);
        else if (first) mainline = MOXMainlineOf(first->m_repositoryPath);
        else return false;
    }
    CMOXChangelistSettleRules rules;
    rules.mainline = mainline;
    rules.branch = m_common.m_branch;
    rules.parent = this;
    rules.offerAttach = true;
    rules.newNeedsLocalDirectory = true;
    rules.hasLocalDirectory = !m_workingFolder.IsEmpty();
    rules.files = m_common.m_fileList;
    rules.checkEveryRecord = true;
    rules.conflictTitle = "Check Out Files";
    for (uint32_t i = 1; m_common.m_fileList && i <= m_common.m_fileList->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_common.m_fileList->FetchMOXFileListObjAt(i))
            rules.integrationRepositories.AddStringToList(item->m_repositoryPath);
    if (m_common.m_historyMode) {
        const int slash = m_common.m_repositoryFilePath.ReverseFind('/');
        if (slash > 0) rules.integrationRepositories.AddStringToList(m_common.m_repositoryFilePath.Left(slash));
    }
    return m_changelist->Settle(rules);
}

void CMOXCheckoutFilesDlg::accept() {
    if (!m_common.m_historyMode && (!m_common.m_fileList || m_common.m_fileList->GetCount() == 0)) {
        VRMessageBox(CZQString(kMOXCheckoutNothingSelectedText), this, QMessageBox::Warning);
        return;
    }
    const CZQString comment = CZQStringFromQString(m_texteditComments->toPlainText().trimmed());
    if (comment.GetLength() >= static_cast<uint32_t>(kCommentLimit)) {
        std::string text = kMOXCheckoutCommentTooLongText;
        text.replace(text.find("%d"), 2, std::to_string(kCommentLimit));
        VRMessageBox(CZQString::fromUTF8(text.c_str()), this, QMessageBox::Warning);
        m_texteditComments->setFocus();
        return;
    }
    const CZQString mainline = MOXMainlineOf(m_common.m_historyMode ? m_common.m_repositoryFilePath
                                      : m_common.m_repositoryItem ? m_common.m_repositoryItem->m_repositoryPath
                                                         : CZQString());
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    CMOXConnectionScope connection(*doc);
    if (!connection.IsConnected()) {
        const uint8_t status = connection.Status();
        MOXShowFailure(this, CZQString(), doc->Comms() ? doc->Comms()->ResultOf(status) : CMOXResult::Of(status));
        return;
    }
    g_fReportCopyErrors = true;
    bool found = true;
    uint8_t status = m_common.BuildFinalFileList(doc, found, nullptr, nullptr, 0, m_checkRecursive->isChecked(), false,
                                        nullptr, false, 0);
    // Staying open, the selection is left as it was for the next try.
    if (status != kCmdStatusOK) {
        TakeOffRepositoryEntry();
        const CMOXResult listed = doc->Comms()->ResultOf(status);
        connection.Release();
        MOXShowFailure(this, CZQString(kMOXCheckoutErrorPrefix), listed, g_ppixmapCheckOut);
        return;
    }
    if (!ProcessChangeListSelection(m_common.m_historyMode ? mainline : CZQString())) {
        TakeOffRepositoryEntry();
        return;
    }
    CMOXCheckOutEventOptions options;
    options.SetComment(comment);
    options.m_exclusive = m_checkExclusiveCheckout->isChecked();
    options.m_forceFetch = m_checkForce->isChecked();
    options.m_recursive = m_checkRecursive->isChecked();
    options.m_writableFileOperation = ComboValue(m_comboWritableFiles, kMOXWritableFileTexts, 3);
    options.m_fileTimestamp = ComboValue(m_comboFileTimestamp, kMOXFileDateTexts, 3);
    CZQString errorText;
    {
        CMOXProgressDlg progress(this, CZQString("Checking Out Files..."), true, g_ppixmapCheckOut);
        progress.SetLabelText(CZQString("Getting Files..."));
        progress.m_transferDirection = CMOXCommsChannel::kReceiving;
        int maximum = m_common.m_historyMode ? 1 : static_cast<int>(m_common.m_fileList ? m_common.m_fileList->GetCount() : 0);
        if (m_common.m_repositoryMode && !m_common.m_historyMode) ++maximum;
        progress.SetRange(0, maximum);
        // As the get: one file's transfer is followed in bytes, a list of
        // files counted.
        progress.SetSingleFileMode(m_common.m_historyMode || (m_common.m_fileList && m_common.m_fileList->GetFileCount() == 1));
        progress.show();
        status = CheckoutFiles(progress, options, errorText);
        if (status == kCmdStatusOK) SendNewChangelistActions();
    }
    connection.Release();
    if (status == kCmdStatusCancelled) {
        m_checkoutCancelled = true;
        QDialog::accept();
        return;
    }
    if (status == kCmdStatusNoWorkingDirectory) {
        Warn(kMOXCheckoutNoWorkingDirectoryText, this);
        reject();
        return;
    }
    if (status == kCmdStatusOK && m_checkShowPendingChangelistsAfter->isChecked())
        CMOXOperationDialogs::ShowChangelists(doc, this, ChangelistMainline(), m_changelist->m_chosenId);
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, CZQString(kMOXCheckoutErrorPrefix), CMOXResult::Of(status, errorText), g_ppixmapCheckOut);
        reject();
        return;
    }
    QDialog::accept();
}

void CMOXCheckoutFilesDlg::SendNewChangelistActions() {
    CMOXAttachActionList* attach = m_changelist->GetNewAttachActions();
    CMOXFixDefectActionList* fix = m_changelist->GetNewFixActions();
    if (m_changelist->m_chosenId == kMOXNoChangelist || !attach || !fix) return;
    for (uint32_t i = 1; i <= attach->GetCount(); ++i)
        if (CMOXAttachAction* action = attach->GetAttachAction(i)) action->m_changelistID = m_changelist->m_chosenId;
    CMOXClientDoc* doc = GetClientDoc();
    uint8_t attachStatus = 0;
    CZQString attachError;
    const CMOXResult sent =
        doc->Comms()->ResultOf(doc->Comms()->AttachToBrindel(*attach, *fix, attachStatus, attachError, 0));
    if (sent.Ok()) return;
    CZQString prefix(kMOXCheckoutAttachFixFailedText);
    QtReplaceRenamableFieldCodesInCZQString(prefix, doc);
    MOXShowFailure(this, prefix, sent);
}

void CMOXCheckoutFilesDlg::TakeOffRepositoryEntry() {
    if (m_common.m_repositoryMode || !m_common.m_repositoryItem || !m_common.m_fileList) return;
    CMOXFileListObj* head = m_common.m_fileList->FetchMOXFileListObjAt(1);
    if (!head || !head->IsRepository()) return;
    m_common.m_fileList->RemoveItemsAt(1, 1);
    if (m_common.m_ownsList) delete head;
}

uint8_t CMOXCheckoutFilesDlg::CheckoutFiles(CMOXProgressDlg& progress, const CMOXCheckOutEventOptions& options,
                                            CZQString& errorText) {
    if (m_workingFolder.IsEmpty() && !m_common.m_flag) return kCmdStatusNoWorkingDirectory;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXCheckoutOptions run;
    run.branch = m_common.m_branch;
    run.comment = TrimmedRight(options.GetComment());
    run.exclusive = options.m_exclusive;
    run.force = options.m_forceFetch;
    run.fileDate = static_cast<FileDate>(options.m_fileTimestamp);
    CMOXLocalFilePolicies policies;
    policies.writable = policies.modified = policies.checkedOut =
        static_cast<WritableFileOperation>(options.m_writableFileOperation);
    uint8_t status = kCmdStatusOK;
    if (m_common.m_historyMode) {
        progress.SetLabelText(m_common.m_repositoryFilePath);
        run.version = m_common.m_versionText;
        run.localDirectory = m_workingFolder;
        const int maximum = progress.Maximum();
        status = CMOXGetCheckoutCommonDlg::HandleCheckoutOnSingleFile(&progress, doc, &progress, m_common.m_repositoryFilePath, run, policies,
                                            m_changelist->m_chosenId, nullptr, errorText);
        if (status == kCmdStatusCancelled) return status;
        if (status != kCmdStatusOK) status = ReportHistoricalFailure(status, progress, maximum, errorText);
    } else if (m_common.m_fileList) {
        if (m_common.m_fileList->GetCount() == 0) return kCmdStatusOK;
        CZQStringList branches;
        branches.AddStringToList(m_common.m_branch);
        status = ProcessCheckout(&progress, doc, progress, branches, m_common.m_fileList, options, m_common.m_mainlineId, errorText,
                                 m_changelist->m_chosenId, CZQString());
        TakeOffRepositoryEntry();
    } else {
        return kCmdStatusClientFailure;
    }
    progress.SetValue(progress.Maximum());
    return status;
}

uint8_t CMOXCheckoutFilesDlg::ReportHistoricalFailure(uint8_t status, CMOXProgressDlg& progress, int maximum,
                                                      const CZQString& errorText) {
    CZQString text;
    if (status == kCmdStatusErrorCopyingFiles) {
        const int slash = m_common.m_repositoryFilePath.ReverseFind('/');
        CZQString localPath = m_workingFolder;
        if (localPath.Right(1) != "/") localPath += "/";
        localPath += m_common.m_repositoryFilePath.Mid(slash + 1, static_cast<int>(m_common.m_repositoryFilePath.GetLength()) - slash - 1);
        const bool writable = ::access(localPath.GetSafeStringPtr(), W_OK) == 0;
        text = WithPath(writable ? kMOXCheckoutCopyFailedText : kMOXCheckoutCopyDeniedText, m_common.m_repositoryFilePath);
    } else {
        CZQString why = GetClientDoc() && GetClientDoc()->Comms() ? GetClientDoc()->Comms()->GetLastErrorMessage()
                                                                 : CZQString();
        if (why.IsEmpty()) why = errorText;
        text = CMOXGetCheckoutCommonDlg::CheckoutRefusalText(status, m_common.m_repositoryFilePath, why);
    }
    std::vector<CVRMessageBox::ButtonId> buttons = {CVRMessageBox::MBOK};
    if (maximum > 1) buttons = {CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
    return CMOXGetCheckoutCommonDlg::Ask(&progress, text, buttons) == CVRMessageBox::MBCancel ? kCmdStatusCancelled : kCmdStatusOK;
}

void CMOXCheckoutFilesDlg::resizeEvent(QResizeEvent* event) {
    CVRCheckoutFilesDlg::resizeEvent(event);
    if (m_editFiles) m_common.BuildAndSetFileListForDisplay(GetClientDoc(), *m_editFiles);
}
