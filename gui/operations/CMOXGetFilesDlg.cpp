#include "gui/operations/CMOXGetFilesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <unistd.h>

#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "comms/CMOXFileListQuery.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/run/CMOXDesktopGet.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

const char* const kMOXGetNoRepositoryText =
    "The dialog cannot be displayed because you have not selected a valid repository.";
const char* const kMOXGetNothingSelectedText = "You must select at least one file or repository before proceeding";
const char* const kMOXGetNoLocationText = "You must select a location to get files to before proceeding.";
const char* const kMOXGetNoLabelsText =
    "Unable to to retrieve a list of valid labels from the server. \nYou will not be able to Get by label.";
const char* const kMOXGetLabelNotFoundText = "The label you specified could not be found.";
const char* const kMOXGetErrorPrefix = "Error getting files: ";
const char* const kMOXGetNoDirectoryText =
    "You did not specify a directory and there is no working directory for the following file: \n%s \nTo Get "
    "files, you must either select a local directory or set a working directory.";
const char* const kMOXGetNotInLabelText = "The selected label does not exist for the file %s.";
const char* const kMOXGetNotAtTimestampText = "The file %s does not exist at the selected timestamp.";
const char* const kMOXGetHistoricalAccessText =
    "An error occurred while copying the files \n\t%s \nto the local directory due to a lack of security access.";

namespace {

CZQString Joined(const CZQString& folder, const CZQString& name) {
    CZQString path = folder;
    if (!path.IsEmpty() && path.Right(1) != "/") path += "/";
    path += name;
    return path;
}

CZQString FullPath(const CMOXFileListObj& entry) { return Joined(entry.m_repositoryPath, entry.m_name); }

CZQString WithPath(const char* text, const CZQString& path) {
    CZQString out;
    out.SafeFormat(text, path.GetSafeStringPtr());
    return out;
}

int ComboValue(const QComboBox* combo, const char* const* texts, int count) {
    for (int i = 0; i < count; ++i)
        if (combo->currentText() == FormText(texts[i])) return i;
    return 0;
}

// Skip, Skip All and Cancel, or OK alone while the run counts one entry.
std::vector<CVRMessageBox::ButtonId> SkipButtons(const CMOXProgressDlg& progress) {
    if (progress.Maximum() <= 1) return {CVRMessageBox::MBOK};
    return {CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
}

}  // namespace

CMOXGetFilesDlg::CMOXGetFilesDlg(CMOXClientDoc* doc, const CMOXFileListObj* repositoryItem, const CZQString& branch,
                                 bool multiRepository, QWidget* parent, uint32_t securityBranchId)
    : CVRGetFilesDlg(parent, doc),
      m_common(repositoryItem, branch, multiRepository, this,
                               MOXMainlineOf(repositoryItem ? repositoryItem->m_repositoryPath : CZQString())),
      m_securityBranchId(securityBranchId) {
    m_mainline = MOXMainlineOf(repositoryItem ? repositoryItem->m_repositoryPath : CZQString());
    CVRGetFilesDlg::m_branch = branch;
}

CMOXGetFilesDlg::CMOXGetFilesDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& repositoryFilePath,
                                 const CZQString& version, const CZQString& defaultLocation, QWidget* parent)
    : CVRGetFilesDlg(parent, doc),
      m_common(branch, repositoryFilePath, version, defaultLocation, this,
                               MOXMainlineOf(repositoryFilePath)) {
    m_mainline = MOXMainlineOf(repositoryFilePath);
    CVRGetFilesDlg::m_branch = branch;
}

CMOXGetFilesDlg::~CMOXGetFilesDlg() { m_common.SetFilesToRetrieve(nullptr, false); }

void CMOXGetFilesDlg::SetFilesToRetrieve(CMOXFileList* list, bool owns) {
    m_common.SetFilesToRetrieve(list, owns);
    const CMOXFileListObj* only = list && list->GetCount() == 1 ? list->FetchMOXFileListObjAt(1) : nullptr;
    if (only) m_filePath = FullPath(*only);
}

void CMOXGetFilesDlg::InitializeCtrls() {
    CVRGetFilesDlg::InitializeCtrls();
    if (m_common.m_historyMode) m_frameGetBasedOn->hide();
    CZQString location;
    if (m_common.m_flag) {
        location = CMOXGetCheckoutCommonDlg::kWorkingDirectoryLocation;
    } else if (!m_common.m_historyMode && !MOXRepositoryWorkingDir(m_common.m_repositoryItem).IsEmpty()) {
        location = MOXRepositoryWorkingDir(m_common.m_repositoryItem);
    } else if (m_common.m_defaultLocation.IsEmpty()) {
        if (CMOXClientDoc* doc = GetClientDoc())
            location = CZQStringFromQString(
                doc->GetBrowsePathMgr().GetStoredDefaultOpenDir(CMOXBrowsePathMgr::kGetFileBrowse));
    } else {
        location = m_common.m_defaultLocation;
    }
    SetShownTextField(m_editLocation, location);
    m_editBranch->setText(ToShownQString(m_common.m_branch));
    m_common.BuildAndSetFileListForDisplay(GetClientDoc(), *m_editFiles);
    m_checkRecursive->setEnabled(m_common.m_repositoryMode);
}

int CMOXGetFilesDlg::exec() {
    InitializeCtrls();
    if (!m_common.m_repositoryItem && !m_common.m_historyMode && !m_common.m_flag) {
        VRMessageBox(CZQString(kMOXGetNoRepositoryText), this, QMessageBox::NoIcon);
        return -1;
    }
    if ((m_common.m_fileList && m_common.m_fileList->GetCount() > 0) || m_common.m_historyMode) return CMOXDialog::exec();
    show();
    CZQString text;
    MOXGetDefaultErrorTextForCmdStatus(kCmdStatusRecordNotFound, text);
    VRMessageBox(text, this, QMessageBox::Warning);
    return 1;
}

void CMOXGetFilesDlg::accept() {
    if (!m_common.m_historyMode && (!m_common.m_fileList || m_common.m_fileList->GetCount() == 0)) {
        VRMessageBox(CZQString(kMOXGetNothingSelectedText), this, QMessageBox::NoIcon);
        return;
    }
    const CZQString location = ShownFieldValue(m_editLocation);
    if (location.IsEmpty() && !m_common.m_flag) {
        VRMessageBox(CZQString(kMOXGetNoLocationText), this, QMessageBox::NoIcon);
        return;
    }
    const int kind = m_common.m_historyMode ? 0 : m_comboGetByType->currentIndex();
    m_labelName = CZQString();
    m_labelNotFound = false;
    m_stateId = 0;
    m_includeRemoved = kind != 0 && m_checkIncludeRemoved->isChecked();
    const bool historicNames = (kind == 1 || kind == 2) && m_checkGetWithHistoricName->isChecked();
    if (kind == 1) {
        QDateTime local = m_dtTimestamp->dateTime();
        local.setTime(QTime(local.time().hour(), local.time().minute(), local.time().second()));
        m_timestamp = CVRDateTimeFromQDateTime(local.toUTC());
    } else if (kind == 2) {
        if (!m_comboLabel->isEnabled() || m_comboLabel->currentText().isEmpty()) {
            VRMessageBox(CZQString(kMOXGetNoLabelsText), this, QMessageBox::Warning);
            return;
        }
        m_labelName = CurrentRawName(*m_comboLabel);
    } else if (kind == 3) {
        const auto* state = static_cast<const CMOXState*>(m_comboState->currentData().value<void*>());
        m_stateId = state ? state->GetDBRecordID() : 0;
    }
    CMOXClientDoc* doc = GetClientDoc();
    CZQString errorText;
    CMOXConnectionScope connection(doc);
    uint8_t status = connection.Status();
    if (!connection.IsConnected() && doc && doc->Comms()) errorText = doc->Comms()->ResultOf(status).text;
    if (connection.IsConnected()) {
        // Every kind of local failure is told again in this run, whatever
        // an earlier run's Skip All turned off.
        g_fReportCopyErrors = g_fReportRenameErrors = g_fReportRemoveErrors = g_fReportCleanupErrors = true;
        // The listing, the folders and their metadata files are the get's
        // own; only a historical file's target folder is made first. Under
        // "<Working Directory>" it has none: none is made (the get then
        // says so).
        if (m_common.m_historyMode && !(location == CMOXGetCheckoutCommonDlg::kWorkingDirectoryLocation))
            status = CMOXDesktopTransfer::CreateDirHistorical(doc, this, location.IsEmpty() ? m_common.m_defaultLocation : location);
        if (status == kCmdStatusOK && (m_common.m_fileList || m_common.m_historyMode)) {
            CMOXLocalFilePolicies policies;
            policies.writable = policies.checkedOut = policies.modified = policies.removedModified =
                static_cast<WritableFileOperation>(ComboValue(m_comboWritableFiles, kMOXWritableFileTexts, 3));
            const auto fileDate = static_cast<FileDate>(ComboValue(m_comboFileTimestamp, kMOXFileDateTexts, 3));
            CMOXProgressDlg progress(this, CZQString("Getting Files..."), true, g_ppixmapGet);
            progress.SetLabelText(CZQString("Getting Files..."));
            progress.m_transferDirection = CMOXCommsChannel::kReceiving;
            // A repository's bar follows its listing; a selection counts its
            // entries and the repository entry before them; one file's
            // transfer is followed in bytes (a historical file's likewise,
            // in GetFiles).
            int maximum = m_common.m_historyMode ? 1 : m_common.m_repositoryMode ? 2 : static_cast<int>(SelectionEntries());
            progress.SetRange(0, maximum);
            if (!m_common.m_historyMode && !m_common.m_repositoryMode) progress.SetSingleFileMode(m_common.m_fileList->GetFileCount() == 1);
            progress.show();
            bool inWorkingDirectory;
            if (m_common.m_flag) inWorkingDirectory = location.IsEmpty() || location == CMOXGetCheckoutCommonDlg::kWorkingDirectoryLocation;
            else if (m_common.m_repositoryItem)
                inWorkingDirectory = !MOXRepositoryWorkingDir(m_common.m_repositoryItem).IsEmpty() &&
                                     MOXRepositoryWorkingDir(m_common.m_repositoryItem).Compare(location, true) == 0;
            else inWorkingDirectory = m_common.m_defaultLocation.Compare(location, true) == 0;
            m_getRan = true;
            status = GetFiles(progress, policies, fileDate, inWorkingDirectory, errorText,
                              m_checkRecursive->isChecked(), historicNames);
        }
        connection.Release();
    }
    // A label the server could not list its files by: said in its own
    // words, and the get ends there.
    if (m_labelNotFound) {
        VRMessageBox(CZQString(kMOXGetLabelNotFoundText), this, QMessageBox::NoIcon);
        status = kCmdStatusOK;
        errorText = CZQString();
    }
    if (!m_common.m_historyMode && status == kCmdStatusOK && !m_common.m_fileList) {
        status = kCmdStatusGeneralError;
        if (errorText.IsEmpty()) errorText = "Unknown error.";
    }
    const CMOXResult result = CMOXResult::Of(status, errorText);
    // The failure is told over the dialog, which then closes.
    MOXShowFailure(this, CZQString(kMOXGetErrorPrefix), result);
    if (result.Ok() || result.Cancelled()) QDialog::accept();
    else reject();
}

uint8_t CMOXGetFilesDlg::GetFiles(CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies, FileDate fileDate,
                                  bool locationIsWorkingDirectory, CZQString& errorText, bool recursive,
                                  bool historicNames) {
    uint8_t status;
    const int kind = m_comboGetByType->currentIndex();
    if (m_common.m_historyMode) {
        progress.SetSingleFileMode(true);
        status = GetHistoricalFile(progress, policies, fileDate, locationIsWorkingDirectory, errorText);
    } else if (kind == 2 && !m_comboLabel->currentText().isEmpty()) {
        status = GetFilesByLabel(progress, policies, fileDate, locationIsWorkingDirectory, errorText, historicNames);
    } else if (kind == 1) {
        status =
            GetFilesByTimestamp(progress, policies, fileDate, locationIsWorkingDirectory, errorText, historicNames);
    } else if (kind == 3) {
        status = GetFilesByState(progress, policies, fileDate, locationIsWorkingDirectory, errorText);
    } else {
        status = WalkSelection(Walk::kLatest, progress, policies, fileDate, locationIsWorkingDirectory,
                               recursive || m_common.m_flag, errorText);
    }
    if (progress.WasCancelled() || !progress.IsVisible()) progress.reset();
    else progress.SetValue(progress.Maximum());
    if (CMOXClientDoc* doc = GetClientDoc()) doc->AddActivityLogBlankLine();
    return status;
}

uint8_t CMOXGetFilesDlg::GetFilesByLabel(CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies,
                                         FileDate fileDate, bool locationIsWorkingDirectory, CZQString& errorText,
                                         bool historicNames) {
    m_historicNames = historicNames;
    const uint8_t status = WalkSelection(Walk::kLabel, progress, policies, fileDate, locationIsWorkingDirectory,
                                         m_checkRecursive->isChecked() || m_common.m_flag, errorText);
    m_historicNames = false;
    return status;
}

uint8_t CMOXGetFilesDlg::GetFilesByTimestamp(CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies,
                                             FileDate fileDate, bool locationIsWorkingDirectory,
                                             CZQString& errorText, bool historicNames) {
    m_historicNames = historicNames;
    const uint8_t status = WalkSelection(Walk::kTimestamp, progress, policies, fileDate,
                                         locationIsWorkingDirectory, m_checkRecursive->isChecked() || m_common.m_flag,
                                         errorText);
    m_historicNames = false;
    return status;
}

uint8_t CMOXGetFilesDlg::GetFilesByState(CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies,
                                         FileDate fileDate, bool locationIsWorkingDirectory, CZQString& errorText) {
    return WalkSelection(Walk::kState, progress, policies, fileDate, locationIsWorkingDirectory,
                         m_checkRecursive->isChecked() || m_common.m_flag, errorText);
}

uint8_t CMOXGetFilesDlg::GetHistoricalFile(CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies,
                                           FileDate fileDate, bool locationIsWorkingDirectory,
                                           CZQString& errorText) {
    if (!m_common.m_historyMode) return kCmdStatusClientFailure;
    progress.SetLabelText(ZQShownName(m_common.m_repositoryFilePath));
    progress.ProcessEvents();
    CZQString location = ShownFieldValue(m_editLocation);
    if (location == CMOXGetCheckoutCommonDlg::kWorkingDirectoryLocation) location = CZQString();
    uint8_t status = kCmdStatusOK;
    if (location.IsEmpty()) {
        VRMessageBox(WithPath(kMOXGetNoDirectoryText, m_common.m_repositoryFilePath), &progress, QMessageBox::Warning);
    } else {
        const int slash = m_common.m_repositoryFilePath.ReverseFind('/');
        const CZQString name = slash < 0 ? m_common.m_repositoryFilePath : m_common.m_repositoryFilePath.Right(static_cast<int>(m_common.m_repositoryFilePath.GetLength()) - slash - 1);
        const CZQString localPath = Joined(location, name);
        // The engine places the file in the repository's working directory
        // when told the location is it, so it is told only when it is.
        CZQString workDir;
        CMOXClientDoc* doc = GetClientDoc();
        CMOXBranchTreeModel* branches =
            doc ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
        const uint32_t branchId =
            branches ? branches->FindBranchIDByName(m_common.m_branch, m_mainline) : 0xFFFFFFFFu;
        locationIsWorkingDirectory =
            locationIsWorkingDirectory && doc &&
            doc->ClientCache()->GetLocalWorkingDirectory(m_common.m_repositoryFilePath.Left(slash), false, branchId, workDir) &&
            workDir.Compare(location, true) == 0;
        // Chosen before the transfer, which may set the range to its bytes.
        const std::vector<CVRMessageBox::ButtonId> buttons = SkipButtons(progress);
        CMOXDesktopGet get(&progress, GetClientDoc(), &progress);
        get.options.branch = m_common.m_branch;
        get.options.version = m_common.m_versionText;
        get.options.fileDate = fileDate;
        get.options.editable = m_checkMakeWritable->isChecked();
        get.options.force = m_checkForce->isChecked();
        const CMOXResult& got =
            get.OneFile(m_common.m_repositoryFilePath, localPath, policies.writable, locationIsWorkingDirectory);
        status = got.status;
        errorText = got.text;
        if (status == kCmdStatusErrorCopyingFiles) {
            const bool writable = ::access(localPath.GetSafeStringPtr(), W_OK) == 0;
            const int answer = CMOXDesktopPrompt::Warn(
                &progress, WithPath(writable ? kMOXGetCopyFailedText : kMOXGetHistoricalAccessText, name), buttons);
            status = answer == CVRMessageBox::MBCancel ? kCmdStatusCancelled : kCmdStatusOK;
        }
    }
    progress.SetValue(progress.Value() + 1);
    return status;
}

bool CMOXGetFilesDlg::MayGet(const CZQString& repository) {
    if (m_securityBranchId == kNoSecurityBranch) return true;
    CMOXClientDoc* doc = GetClientDoc();
    const std::shared_ptr<CMOXNewSecurity> security = doc ? doc->ClientCache()->GetSecurity(this, false) : nullptr;
    return security && security->CanUserDo(repository, m_securityBranchId, kGetFileCommand);
}

CZQString CMOXGetFilesDlg::TargetFolder(const CZQString& repository, bool locationIsWorkingDirectory) const {
    const CZQString location = ShownFieldValue(m_editLocation);
    if (locationIsWorkingDirectory || location.IsEmpty() || location == CMOXGetCheckoutCommonDlg::kWorkingDirectoryLocation) return CZQString();
    CZQString folder;
    if (!m_common.m_repositoryItem ||
        !MapFullRepositoryIntoClientFullDirectory(repository, m_common.m_repositoryItem->m_repositoryPath, location, folder))
        return location;
    return folder;
}

bool CMOXGetFilesDlg::AskNoDirectory(const CZQString& path, bool& ask, const CMOXProgressDlg& progress) {
    if (!ask) return true;
    const int answer = CMOXDesktopPrompt::Warn(const_cast<CMOXProgressDlg*>(&progress),
                                               WithPath(kMOXGetNoDirectoryText, path), SkipButtons(progress));
    if (answer == CVRMessageBox::MBSkipAll) ask = false;
    return answer != CVRMessageBox::MBCancel;
}

uint32_t CMOXGetFilesDlg::SelectionEntries() const {
    if (!m_common.m_fileList) return 0;
    const CMOXFileListObj* head = m_common.m_fileList->FetchMOXFileListObjAt(1);
    return m_common.m_fileList->GetCount() + (m_common.m_repositoryItem && (!head || !head->IsRepository()) ? 1 : 0);
}

uint8_t CMOXGetFilesDlg::Transfer(Walk walk, CMOXProgressDlg& progress, const CZQString& repository,
                                  const std::vector<CZQString>& names, const CZQString& folder, bool recursive,
                                  CMOXLocalFilePolicies& policies, FileDate fileDate, CZQString& errorText) {
    if (names.empty()) return kCmdStatusOK;
    CMOXGetOptions options;
    options.branch = m_common.m_branch;
    options.repository = repository;
    options.recursive = recursive;
    options.fileDate = fileDate;
    options.localDirectory = folder;
    options.writable = policies.writable;
    options.force = m_checkForce->isChecked();
    options.editable = m_checkMakeWritable->isChecked();
    options.includeRemoved = m_includeRemoved;
    options.historicNames = m_historicNames && (walk == Walk::kLabel || walk == Walk::kTimestamp);
    switch (walk) {
        case Walk::kLabel:
            options.basis = CMOXGetBasis::kLabel;
            options.label = m_labelName;
            break;
        case Walk::kTimestamp:
            options.basis = CMOXGetBasis::kTimestamp;
            options.timestamp = m_timestamp;
            break;
        case Walk::kState:
            options.basis = CMOXGetBasis::kState;
            options.stateId = m_stateId;
            break;
        default:
            break;
    }
    CMOXClientDoc* doc = GetClientDoc();
    CMOXGetHooks hooks;
    // Every missing folder of the listing is asked about before its files
    // come (Create, Create all, Skip, Skip and cloak, Cancel); a skipped one
    // is not asked about again in this get, and is kept with the options.
    bool ask = true;
    const bool silently = doc && doc->GetUserOptions().GetAlwaysCreateLocalDir();
    hooks.foldersFirst = true;
    hooks.askFolder = [&](const CZQString& target, const CZQString& repositoryPath) {
        for (const CZQString& passed : m_common.m_skippedRepositories)
            if (passed == repositoryPath) return CMOXFolderAnswer::kSkip;
        const uint32_t answer = CMOXDesktopTransfer::CreateDir(doc, this, target, options.branch, repositoryPath, ask, silently,
                                          g_ppixmapGet);
        if (answer == CMOXCreateDirAnswer::kCancel) return CMOXFolderAnswer::kCancel;
        if (answer != CMOXCreateDirAnswer::kSkip) return CMOXFolderAnswer::kCreate;
        m_common.m_skippedRepositories.push_back(repositoryPath);
        return CMOXFolderAnswer::kSkip;
    };
    if (m_securityBranchId != kNoSecurityBranch)
        hooks.mayGet = [this](const CZQString& repositoryPath) { return MayGet(repositoryPath); };
    // A selected file the label or time stamp lacks is asked about (Skip,
    // Skip All, Cancel, under the get icon); one a state lacks is passed
    // over.
    hooks.notFound = [&](const CZQString& folderPath, const CZQString& name) {
        if (walk == Walk::kState || !m_askMissing) return true;
        const int answer = CMOXDesktopPrompt::Ask(&progress,
                               WithPath(walk == Walk::kLabel ? kMOXGetNotInLabelText : kMOXGetNotAtTimestampText,
                                        Joined(folderPath, name)),
                               {CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel}, 1,
                               g_ppixmapGet);
        if (answer == CVRMessageBox::MBSkipAll) m_askMissing = false;
        return answer != CVRMessageBox::MBCancel;
    };
    hooks.listingDecides = m_common.m_repositoryMode;
    if (m_common.m_repositoryMode) hooks.stepsBeyondListing = 2;
    const size_t skippedBefore = m_common.m_skippedRepositories.size();
    CMOXDesktopGet get(&progress, doc, &progress);
    get.options = options;
    get.policies = policies;
    get.autoMerge = m_checkAutoMergeFirst->isChecked();
    if (walk == Walk::kLatest) get.labels = &m_labels;
    const CMOXResult& result = get.Run(names, &hooks);
    if (walk == Walk::kLabel && hooks.listingRefused) m_labelNotFound = true;
    policies = get.policies;
    errorText = result.text;
    if (m_common.m_skippedRepositories.size() != skippedBefore && doc) doc->SetSavedOptions(nullptr);
    return result.status;
}

uint8_t CMOXGetFilesDlg::GetRepository(Walk walk, CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies,
                                       FileDate fileDate, bool locationIsWorkingDirectory, bool recursive,
                                       CZQString& errorText) {
    const CZQString repository = m_common.m_repositoryItem ? m_common.m_repositoryItem->m_repositoryPath : CZQString();
    if (!MayGet(repository)) return kCmdStatusOK;
    const CZQString folder = TargetFolder(repository, locationIsWorkingDirectory);
    if (folder.IsEmpty() && MOXRepositoryWorkingDir(m_common.m_repositoryItem).IsEmpty())
        return GetWithoutWorkingDirectory(walk, progress, policies, fileDate, recursive, errorText);
    // The get passes over the sub-repositories the user may not get files
    // of, each on its own.
    return Transfer(walk, progress, repository, {CZQString("/")}, folder, recursive, policies, fileDate, errorText);
}

uint8_t CMOXGetFilesDlg::GetWithoutWorkingDirectory(Walk walk, CMOXProgressDlg& progress,
                                                    CMOXLocalFilePolicies& policies, FileDate fileDate,
                                                    bool recursive, CZQString& errorText) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !m_common.m_repositoryItem) return kCmdStatusClientFailure;
    CMOXFileListQuery query;
    query.repository = m_common.m_repositoryItem->m_repositoryPath;
    query.branch = m_common.m_branch;
    query.recursive = recursive;
    query.includeRemoved = m_includeRemoved;
    query.command = kGetFileCommand;
    if (walk == Walk::kLabel) query.label = m_labelName;
    if (walk == Walk::kTimestamp) query.timestamp = m_timestamp;
    if (walk == Walk::kState) query.stateId = m_stateId;
    CMOXFileList* raw = nullptr;
    const uint8_t listed = doc->Comms()->GetFileList(query, raw);
    const std::unique_ptr<CMOXFileList> list(raw);
    if (listed != kCmdStatusOK) {
        // The server refusing the label's listing is the label not found;
        // a connection lost is told as the failure it is.
        if (walk == Walk::kLabel && !CMOXServerOutage::IsOutOfReach(listed)) m_labelNotFound = true;
        errorText = doc->Comms()->ResultOf(listed).text;
        return listed;
    }
    uint8_t status = kCmdStatusOK;
    bool ask = true, mayGet = true;
    CZQString folder;
    for (uint32_t i = 1; status == kCmdStatusOK && !progress.WasCancelled() && list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
        if (!entry) continue;
        if (entry->IsRepository()) {
            // The repository got has none; one below it may have its own.
            const bool top = entry->m_repositoryPath == query.repository;
            mayGet = MayGet(entry->m_repositoryPath);
            folder = top ? CZQString() : MOXRepositoryWorkingDir(*entry);
            if (mayGet && !folder.IsEmpty())
                status = Transfer(walk, progress, entry->m_repositoryPath, {CZQString("/")}, CZQString(), false,
                                  policies, fileDate, errorText);
            continue;
        }
        if (!mayGet || !folder.IsEmpty()) continue;
        if (!AskNoDirectory(FullPath(*entry), ask, progress)) status = kCmdStatusCancelled;
    }
    return status;
}

uint8_t CMOXGetFilesDlg::WalkSelection(Walk walk, CMOXProgressDlg& progress, CMOXLocalFilePolicies& policies,
                                       FileDate fileDate, bool locationIsWorkingDirectory, bool recursive,
                                       CZQString& errorText) {
    if (!m_common.m_fileList) return kCmdStatusClientFailure;
    m_labels = CMOXProgressLabels();
    m_labels.entries = m_common.m_repositoryMode ? 0 : SelectionEntries();
    m_labels.force = m_checkForce->isChecked();
    // Folders skipped while a caller built the final list stay skipped.
    m_askMissing = true;
    if (m_common.m_repositoryMode)
        return GetRepository(walk, progress, policies, fileDate, locationIsWorkingDirectory, recursive, errorText);
    // Each repository entry stands before its files; the files of one
    // repository go to the get together, which lists each of them by the
    // basis.
    uint8_t status = kCmdStatusOK;
    bool mayGet = true, askDirectory = true;
    CZQString repository, folder;
    std::vector<CZQString> names;
    auto enter = [&](const CMOXFileListObj& item) {
        repository = item.m_repositoryPath;
        mayGet = MayGet(repository);
        folder = TargetFolder(repository, locationIsWorkingDirectory);
        if (folder.IsEmpty()) folder = MOXRepositoryWorkingDir(item);
    };
    const CMOXFileListObj* head = m_common.m_fileList->FetchMOXFileListObjAt(1);
    if (m_common.m_repositoryItem && (!head || !head->IsRepository())) enter(*m_common.m_repositoryItem);
    auto flush = [&]() {
        const uint8_t sent = Transfer(walk, progress, repository, names, folder, false, policies, fileDate, errorText);
        names.clear();
        return sent;
    };
    for (uint32_t i = 1; status == kCmdStatusOK && !progress.WasCancelled() && i <= m_common.m_fileList->GetCount(); ++i) {
        const CMOXFileListObj* entry = m_common.m_fileList->FetchMOXFileListObjAt(i);
        if (!entry) break;
        if (entry->IsRepository()) {
            status = flush();
            enter(*entry);
            continue;
        }
        if (!mayGet) continue;
        if (folder.IsEmpty()) {
            if (!AskNoDirectory(FullPath(*entry), askDirectory, progress)) status = kCmdStatusCancelled;
            continue;
        }
        names.push_back(entry->m_name);
    }
    if (status == kCmdStatusOK && !progress.WasCancelled()) status = flush();
    return status;
}

void CMOXGetFilesDlg::resizeEvent(QResizeEvent* event) {
    CVRGetFilesDlg::resizeEvent(event);
    if (m_editFiles) m_common.BuildAndSetFileListForDisplay(GetClientDoc(), *m_editFiles);
}
