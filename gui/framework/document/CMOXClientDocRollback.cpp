// The document's rollback services (a change rolled back, after the
// server's question when it has one), the progress estimate of a
// repository history read, the differences of a code review file, and the
// mainline's conflicting workflow data and a file's custom field values
// passed to the server.
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXContentDifference.h"
#include "records/CMOXRollbackChangePreview.h"
#include "records/MOXCmdStatus.h"

namespace {

const char kRollbackTitle[] = "Rollback Change";

}  // namespace

int CMOXClientDoc::EstimateProgressForRepoHistory(const CVRDateTime& now, const CVRDateTime& start,
                                                  const CVRDateTime& earliest) {
    return MOXRepositoryHistoryPercentRead(now, start, earliest);
}

uint8_t CMOXClientDoc::RollbackChanges(QWidget* parent, const CZQString& branch, uint32_t changelistId,
                                       uint32_t eventId, const CZQString& text,
                                       CMOXRollbackChangePreviewList*& preview, bool wantResultList) {
    CMOXComms* comms = Comms();
    if (!comms) return kCmdStatusClientFailure;
    CZQString message;
    const uint8_t status =
        comms->RollbackChanges(branch, changelistId, eventId, text, preview, false, message, wantResultList);
    if (status == kCmdStatusCancelled) {
        // The server asks first; Continue sends the request again, confirmed.
        if (VRAskBox(message, parent, QMessageBox::Warning, "Continue", "Cancel", nullptr, CZQString(kRollbackTitle),
                     0, 1) != 0)
            return kCmdStatusCancelled;
        delete preview;
        preview = nullptr;
        CZQString second;
        return comms->RollbackChanges(branch, changelistId, eventId, text, preview, true, second, wantResultList);
    }
    if (!message.IsEmpty()) VRMessageBox(message, parent, QMessageBox::Warning, nullptr, CZQString(kRollbackTitle));
    return status;
}

bool CMOXClientDoc::GetDifferencesInfoForReviewFile(QWidget* parent, const CZQString& mainline,
                                                    const CMOXCodeReviewFile& file,
                                                    CMOXContentDifferenceList*& differences,
                                                    const CZQString& firstVersion, const CZQString& secondVersion,
                                                    const structEdScriptGenOptions& options) {
    differences = nullptr;
    CMOXComms* comms = Comms();
    if (!comms) return false;
    CMOXProgressDlg progress(parent, CZQString(), false);
    progress.SetLabelText(CZQString("Getting file differences..."));
    progress.show();
    CMOXContentDifferenceList* got = nullptr;
    const uint8_t status = comms->GetContentDifferencesForReviewFile(mainline, file.GetDBRecordID(), got,
                                                                     firstVersion, secondVersion, options);
    if (status == kCmdStatusOK && got) {
        differences = got;
        return true;
    }
    delete got;
    const CZQString why = comms->GetLastErrorMessage();
    VRMessageIfErrorBox(status == kCmdStatusOK ? uint8_t(kCmdStatusGeneralError) : status,
                        CZQString("Error getting differences: "), progress.isVisible() ? &progress : parent, nullptr,
                        &why);
    return false;
}

uint8_t CMOXClientDoc::GetConflictingStatesAndWorkflowsForMainline(CMOXStateList*& states,
                                                                   CMOXWorkflowList*& workflows,
                                                                   const CZQString& mainline, bool locationGiven) {
    CMOXComms* comms = Comms();
    if (!comms) return kCmdStatusClientFailure;
    return comms->GetConflictingStatesAndWorkflowsForMainline(states, workflows, CZQString(mainline), locationGiven);
}

uint8_t CMOXClientDoc::GetConflictingCustomFieldsForMainline(CMOXCustomFieldList*& fields,
                                                             const CZQString& mainline, bool locationGiven) {
    CMOXComms* comms = Comms();
    if (!comms) return kCmdStatusClientFailure;
    return comms->GetConflictingCustomFieldsForMainline(fields, CZQString(mainline), locationGiven);
}

uint8_t CMOXClientDoc::SetCustomFieldValues(const CZQString& branch, const CZQString& path,
                                            const CMOXCustomFieldValueList* values) {
    CMOXClientCacheManager* cache = ClientCache();
    if (!cache) return kCmdStatusClientFailure;
    return cache->SetCustomFieldValues(CZQString(branch), CZQString(path), values);
}
