// The client document's issue-tracker services: the renamable term codes and
// the state of the Brindel integration and of the external issue plug-in,
// all read from the cached server options (read from the server first, with
// no message, when none are cached and the document is logged in); the
// attachments made after an operation, the user's tracker logins, the
// repositories' code review rules, the workflow diagram viewer and the
// tracker item view (the tracker's form package and the item's data).
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/MOXIssueTrackerValues.h"
#include "comms/MOXUserChanges.h"
#include "foundation/text/ZQWholeCharacters.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXDocumentParts.h"
#include "gui/framework/views/CMOXViewGraphicDlg.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXOptions.h"
#include "records/CMOXWorkflow.h"
#include "records/CRepositoryObj.h"

const char* const kMOXAttachToPelcorErrorPrefix = "An error occurred while attaching the files to Pelcor ALM: ";
const char* const kMOXAttachToPelcorFixErrorPrefix =
    "Attaching the files to Pelcor ALM was successful, but there was an error attempting to fix %DFLP_L%:\n";
const char* const kMOXWorkflowDiagramErrorPrefix = "Error diagramming workflow: ";
const char* const kMOXWorkflowDiagramNoViewerText = "Could not launch internal viewer.";
const char* const kMOXWorkflowDiagramTitle = "View Workflow Diagram";
const char* const kMOXDefectViewErrorPrefix = "Error retrieving dialog information: ";
const char* const kMOXDefectViewUnsupportedText =
    "Error creating View %DFUS_L% dialog: This feature is not available for the version of Pelcor Issue "
    "Management you are using.";
const uint8_t kMOXDefectViewUnsupportedStatus = kCmdStatusUnsupportedCommand;

namespace {

// At most five failure lines of 80 bytes ("..." after the first 77 of a
// longer one, fewer when the 77th byte is inside a character), then one
// count line for the rest.
constexpr uint32_t kListedFailures = 5;
constexpr size_t kFailureLineLimit = 80;
constexpr size_t kFailureLineKept = 77;
// The single failure's message is formatted into this many bytes (the
// last for the end of the text), whole characters kept.
constexpr size_t kSingleFailureBytes = 256;

std::string Formatted(size_t bytes, const char* format, const char* a, const char* b, const char* c,
                      const char* d = "") {
    const int n = std::snprintf(nullptr, 0, format, a, b, c, d);
    if (n < 0) return std::string();
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&out[0], out.size(), format, a, b, c, d);
    out.resize(static_cast<size_t>(n));
    return ZQWholeCharacters(out, bytes - 1);
}

std::string FailureLine(const CMOXExternalIssueFailedAttachment& failed) {
    std::string line = "   " + std::string(failed.m_issueID.GetSafeStringPtr()) + " on " +
                       failed.m_connectionName.GetSafeStringPtr() + ": " + failed.m_errorText.GetSafeStringPtr();
    if (line.size() > kFailureLineLimit) line = ZQWholeCharacters(line, kFailureLineKept) + "...";
    return line + "\n";
}

}  // namespace

CZQString MOXExternalAttachmentFailureText(const CZQString& provider,
                                           const CMOXExternalIssueFailedAttachmentList& failed) {
    const uint32_t count = failed.GetCount();
    if (count == 1) {
        const CMOXExternalIssueFailedAttachment& only = *failed.FetchFailedAttachmentAt(1);
        return CZQString(Formatted(kSingleFailureBytes,
                                   "%s reported the following error when trying to attach to %s on %s:\n\n%s",
                                   provider.GetSafeStringPtr(), only.m_issueID.GetSafeStringPtr(),
                                   only.m_connectionName.GetSafeStringPtr(), only.m_errorText.GetSafeStringPtr())
                             .c_str());
    }
    std::string text = std::string(provider.GetSafeStringPtr()) + " failed to attach to the following items:\n";
    for (uint32_t i = 1; i <= count && i <= kListedFailures; ++i) text += FailureLine(*failed.FetchFailedAttachmentAt(i));
    if (count > kListedFailures) text += "and " + std::to_string(count - kListedFailures) + " more.";
    return CZQString(text.c_str());
}

std::shared_ptr<CMOXOptions> CMOXClientDoc::CachedServerOptions() {
    CMOXClientCacheManager* manager = ClientCache();
    return manager != nullptr ? manager->GetServerOptions(nullptr) : nullptr;
}

void CMOXClientDoc::LaunchMOXViewZQDefectDlg(QWidget* parent, uint32_t recordID,
                                             const CMOXZQDatabaseConfiguration* config) {
    CMOXComms* comms = Comms();
    CMOXClientCacheManager* cache = ClientCache();
    if (!comms || !cache || !config) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    CZQString user, password;
    cache->GetBrindelUsername(user, true);
    cache->GetBrindelPassword(password, true);
    MOXTrackerItemView view;
    const CMOXResult result = MOXGetTrackerItemView(*comms, recordID, user, password, *config, view);
    if (!result.Ok()) {
        wait.UnsetOverrideCursor();
        if (result.status == kMOXDefectViewUnsupportedStatus) {
            CZQString text(kMOXDefectViewUnsupportedText);
            VRMessageBox(ReplaceRenamableFieldCodesInCZQString(text), parent, QMessageBox::NoIcon);
        } else {
            CZQString text(kMOXDefectViewErrorPrefix);
            text += result.text;
            VRMessageBox(text, parent, QMessageBox::NoIcon);
        }
        return;
    }
    QByteArray formBytes(view.formPackage.GetSafeStringPtr(), static_cast<int>(view.formPackage.GetLength()));
    QByteArray dataBytes(view.itemData.GetSafeStringPtr(), static_cast<int>(view.itemData.GetLength()));
    view = MOXTrackerItemView();
    QBuffer forms(&formBytes);
    QBuffer data(&dataBytes);
    forms.open(QIODevice::ReadOnly);
    data.open(QIODevice::ReadOnly);
    if (std::unique_ptr<QDialog> dialog = MOXOpeners::Ask<CMOXItemViewMaker>(*this, parent, &forms, &data)) {
        wait.UnsetOverrideCursor();
        dialog->exec();
    }
}

CZQString& CMOXClientDoc::ReplaceRenamableFieldCodesInCZQString(CZQString& text) {
    // The labels the server names show as names do, wherever they stand.
    CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(text, GetFieldDisplayNameList(), true);
    return text;
}

QString& CMOXClientDoc::ReplaceRenamableFieldCodesInQString(QString& text) {
    if (!text.contains(QLatin1Char('%'))) return text;
    CZQString bytes = CZQStringFromQString(text);
    text = ToQString(ReplaceRenamableFieldCodesInCZQString(bytes));
    return text;
}

const CMOXFieldDisplayNameList* CMOXClientDoc::GetFieldDisplayNameList() {
    const std::shared_ptr<CMOXOptions> options = CachedServerOptions();
    return options != nullptr ? &options->GetDisplayNameList() : nullptr;
}

bool CMOXClientDoc::IsVUDurIntegrationEnabled() {
    const std::shared_ptr<CMOXOptions> options = CachedServerOptions();
    return options != nullptr && options->GetEnableVUDurIntegration();
}

CZQString CMOXClientDoc::GetExternalIssuePluginUUID() {
    const std::shared_ptr<CMOXOptions> options = CachedServerOptions();
    return options != nullptr ? options->GetActiveExternalIssuePluginUUID() : CZQString();
}

bool CMOXClientDoc::IsExternalIssuePluginActive() { return !GetExternalIssuePluginUUID().IsEmpty(); }

CZQString CMOXClientDoc::GetExternalIssuePluginProvider() {
    const CZQString active = GetExternalIssuePluginUUID();
    if (active.IsEmpty()) return CZQString();
    CMOXComms* comms = Comms();
    if ((!m_externalIssuePlugin || m_externalIssuePlugin->m_uuid != active) && comms != nullptr) {
        m_externalIssuePlugin.reset();
        CMOXExternalIssuePluginList* plugins = nullptr;
        comms->GetExternalIssuePluginList(true, plugins);
        std::unique_ptr<CMOXExternalIssuePluginList> owned(plugins);
        if (owned && owned->GetCount() == 1) m_externalIssuePlugin.reset(owned->FetchIssuePluginAt(1)->Clone());
    }
    return m_externalIssuePlugin ? m_externalIssuePlugin->m_provider : CZQString();
}

void CMOXClientDoc::GetMOXZQProRepoIntegrationAndCodeReviewRepoSettings(
    const CZQString& branch, const CZQString& repositoryPath, CMOXZQProRepositoryIntegration** integration,
    CMOXCodeReviewRepoSettings** codeReview) {
    std::unique_ptr<CRepositoryObjStub> repository(GetRepositoryObject(branch, repositoryPath, false));
    if (!repository) return;
    if (integration) *integration = new CMOXZQProRepositoryIntegration(repository->GetVUDurIntegrationSettings());
    if (codeReview) *codeReview = repository->GetCodeReviewSettings().Clone();
}

bool CMOXClientDoc::ProcessPendingAttachments(QWidget* parent, const CMOXAttachActionList& attachActions,
                                              const CMOXFixDefectActionList& fixActions, uint8_t flag) {
    CMOXComms* comms = Comms();
    if (!comms) return false;
    if (attachActions.GetCount() == 0 && fixActions.GetCount() == 0) return true;
    uint8_t fixStatus = kCmdStatusOK;
    CZQString fixError;
    const CMOXResult result =
        comms->ResultOf(comms->AttachToBrindel(attachActions, fixActions, fixStatus, fixError, flag));
    MOXShowFailure(parent, CZQString(kMOXAttachToPelcorErrorPrefix), result);
    if (result.Ok() && fixStatus != kCmdStatusOK) {
        CZQString prefix(kMOXAttachToPelcorFixErrorPrefix);
        MOXShowFailure(parent, ReplaceRenamableFieldCodesInCZQString(prefix), CMOXResult::Of(fixStatus, fixError));
    }
    return result.Ok();
}

bool CMOXClientDoc::ProcessExternalIssueAttachments(const CMOXExternalIssueAttachmentList* attachments,
                                                    const CZQString& target, QWidget* parent, uint32_t value,
                                                    uint8_t flag) {
    CMOXComms* comms = Comms();
    CMOXClientCacheManager* cache = ClientCache();
    if (!attachments || attachments->GetCount() == 0) return true;
    if (!comms || !cache) return false;
    CZQString user, password, errorText;
    cache->GetExternalIssueUsername(user);
    cache->GetExternalIssuePassword(password);
    CMOXExternalIssueFailedAttachmentList* raw = nullptr;
    const CMOXResult result = comms->ResultOf(
        comms->ExternalIssueProcessAttachments(user, password, target, attachments, raw, errorText, value, flag));
    std::unique_ptr<CMOXExternalIssueFailedAttachmentList> failed(raw);
    if (!result.Ok()) {
        if (errorText.IsEmpty()) errorText = result.text;
        VRMessageBox(errorText, parent, QMessageBox::NoIcon);
        return false;
    }
    if (failed && failed->GetCount() > 0)
        VRMessageBox(MOXExternalAttachmentFailureText(GetExternalIssuePluginProvider(), *failed), parent,
                     QMessageBox::NoIcon);
    return true;
}

bool CMOXClientDoc::SetTrackerLogin(bool external, const CZQString& userName, const CZQString& password) {
    CMOXComms* comms = Comms();
    if (!comms) return false;
    MOXUserInfoChange change;
    change.userName = comms->GetUserName();
    if (external) {
        change.externalUser = userName;
        change.externalPassword = password;
    } else {
        change.trackerUser = userName;
        change.trackerPassword = password;
    }
    if (!MOXSetUserInfo(*comms, change).Ok()) return false;
    if (CMOXClientCacheManager* cache = ClientCache()) cache->GetClientCache().FreeUserDetailList();
    return true;
}

bool CMOXClientDoc::SetBrindelLoginSettings(const CZQString& userName, const CZQString& password) {
    return SetTrackerLogin(false, userName, password);
}

bool CMOXClientDoc::SetExternalIssueLoginSettings(const CZQString& userName, const CZQString& password) {
    return SetTrackerLogin(true, userName, password);
}

bool CMOXClientDoc::DetermineCodeReviewRequirement(bool forAdd, const CZQString& branch,
                                                   const CZQStringList& repositories, int32_t& option) {
    option = CMOXCodeReviewRepoSettings::kEnable;
    CMOXComms* comms = Comms();
    if (!comms) return true;
    CZQStringList names;
    CMOXCodeReviewRepoSettingsList* raw = nullptr;
    const uint8_t status = comms->GetRepositoryCodeReviewSettings(branch, repositories, names, raw);
    std::unique_ptr<CMOXCodeReviewRepoSettingsList> settings(raw);
    if (status != kCmdStatusOK || !settings) return true;
    for (uint32_t i = 1; i <= settings->GetCount(); ++i) {
        const CMOXCodeReviewRepoSettings* one = settings->FetchCodeReviewRepoSettingsAt(i);
        if (!one) continue;
        const int32_t value = forAdd ? one->m_onAddFiles : one->m_onCheckin;
        if (value != CMOXCodeReviewRepoSettings::kRequire && value != CMOXCodeReviewRepoSettings::kDisable) continue;
        if (option != CMOXCodeReviewRepoSettings::kEnable && option != value) return false;
        option = value;
    }
    return true;
}

bool CMOXClientDoc::DetermineCodeReviewRequirementForAdd(const CZQString& branch, const CZQStringList& repositories,
                                                         int32_t& option) {
    return DetermineCodeReviewRequirement(true, branch, repositories, option);
}

bool CMOXClientDoc::DetermineCodeReviewRequirementForCheckIn(const CZQString& branch,
                                                             const CZQStringList& repositories, int32_t& option) {
    return DetermineCodeReviewRequirement(false, branch, repositories, option);
}

void CMOXClientDoc::LaunchWorkflowDiagramViewer(QWidget* parent, const CMOXWorkflow* workflow) {
    CMOXComms* comms = Comms();
    if (!workflow || !comms) return;
    CZQString path;
    MOXShowFailure(parent, CZQString(kMOXWorkflowDiagramErrorPrefix),
                   comms->ResultOf(comms->GenerateWorkflowDiagram(workflow, path)));
    if (path.IsEmpty()) return;
    {
        CMOXViewGraphicDlg dialog(this, parent);
        dialog.setWindowTitle(QString::fromUtf8(kMOXWorkflowDiagramTitle));
        if (dialog.LoadImageFile(path) != CMOXViewGraphicPane::IMAGELOADERROR_NOERROR) {
            CZQString text(kMOXWorkflowDiagramErrorPrefix);
            text += kMOXWorkflowDiagramNoViewerText;
            VRMessageBox(text, parent, QMessageBox::NoIcon);
        } else {
            dialog.exec();
        }
    }
    ::chmod(path.GetSafeStringPtr(), S_IRUSR | S_IWUSR);
    ::unlink(path.GetSafeStringPtr());
}
