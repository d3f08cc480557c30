// The document's rollback services (a change rolled back, after the
// server's question when it has one), the progress estimate of a
// repository history read, the differences of a code review file, and the
// mainline's conflicting workflow data and a file's custom field values
// passed to the server.
#include <climits>
#include <cstdlib>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXFileVersionToTemp.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/ZQShownName.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXContentDifference.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXRollbackChangePreview.h"
#include "records/MOXCmdStatus.h"

namespace {

const char kRollbackTitle[] = "Rollback Change";
const char kMergeRollbackTitle[] = "Rollback Changes";
const char kMergeFetchError[] = "Error retrieving file for local merge: ";

// The version before a decimal version text: its number less one. A first
// version gives "0", a version the server does not have: the merge's fetch
// of it is refused, and the refusal told.
CZQString VersionBefore(const CZQString& version) {
    // Text that does not begin with a number reads as 0 and so gives "-1", while "7" gives "6".
    const long long number = std::strtoll(version.GetSafeStringPtr(), nullptr, 10);
    // The lowest value is kept as it is, because subtracting one from it would overflow.
    return CZQString::fromInt64(number > LLONG_MIN ? number - 1 : number);
}

// The fetched copy of a merge rollback: removed from disk and forgotten on
// every way out.
class MergeCopy {
public:
    explicit MergeCopy(const CZQString& path) : m_file(new CZQFile(path)) {}
    // Two objects for one path would each remove the file, so copying is ruled out.
    MergeCopy(const MergeCopy&) = delete;
    MergeCopy& operator=(const MergeCopy&) = delete;
    ~MergeCopy() {
        // Closed first, so the file is no longer open through this object when it is removed.
        m_file->Close();
        m_file->Remove();
    }
    // Still owned by this object: the pointer must not be deleted or kept beyond it.
    CZQFile* File() { return m_file.get(); }
    const CZQString& Path() const { return m_file->GetFileName(); }

private:
    std::unique_ptr<CZQFile> m_file;
};

}  // namespace

// Uses nothing of the document; the percentage comes entirely from the three times.
int CMOXClientDoc::EstimateProgressForRepoHistory(const CVRDateTime& now, const CVRDateTime& start,
                                                  const CVRDateTime& earliest) {
    return MOXRepositoryHistoryPercentRead(now, start, earliest);
}

// Sends the request unconfirmed first. A cancelled status with a message is the server's question,
// and only the user's Continue sends it again with the confirmation flag set. Any other status is
// returned as it came, after showing a message if there is one.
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
        // The first answer's preview is deleted before the second request fills the same pointer,
        // or it would leak. If the user cancels instead, whatever the first request left there
        // remains the caller's.
        delete preview;
        preview = nullptr;
        CZQString second;
        return comms->RollbackChanges(branch, changelistId, eventId, text, preview, true, second, wantResultList);
    }
    if (!message.IsEmpty()) VRMessageBox(message, parent, QMessageBox::Warning, nullptr, CZQString(kRollbackTitle));
    return status;
}

// Rolls back one change by letting the user merge it out of the current version, then sends the
// merged file. Nothing is sent for the rollback until the merge has succeeded and the user has
// confirmed that conflicts are resolved. Failures to list or fetch the file are shown here and
// returned as a cancel, so the caller need not report them again.
uint8_t CMOXClientDoc::RollbackChangesWithMerge(QWidget* parent, const CZQString& branch,
                                                uint32_t changelistId, const CMOXRollbackChangePreview* item,
                                                const CZQString& text,
                                                CMOXRollbackChangePreviewList*& preview,
                                                bool wantResultList) {
    if (!item) return kCmdStatusMissingParameter;
    CMOXComms* comms = Comms();
    if (!comms) return kCmdStatusCancelled;
    // A failure that left no status of its own is still told.
    auto fetchFailed = [&](CMOXResult result) {
        result.status = MOXFailureStatus(result.status);
        MOXShowStatusFailure(parent, CZQString(kMergeFetchError), result);
        return uint8_t(kCmdStatusCancelled);
    };
    CMOXFileList* raw = nullptr;
    const CMOXResult listed = comms->ResultOf(comms->GetFile(item->m_repository, item->m_branch, item->m_itemName,
                                                             raw, nullptr, CZQString(), false, nullptr, 0));
    // Takes the list even when the request failed, so a partly filled answer is freed.
    std::unique_ptr<CMOXFileList> list(raw);
    // Picks the last entry; the list counts from 1, so with three entries it is number 3. The
    // pointer leads into the list, which must therefore live until the file type has been used
    // below.
    const CMOXFileListObj* entry = listed.Ok() && list && list->GetCount() > 0
                                       ? list->FetchMOXFileListObjAt(list->GetCount())
                                       : nullptr;
    // Also reached when the request succeeded but gave no usable file, which is why the failure
    // helper has to supply a status.
    if (!entry || entry->IsRepository()) return fetchFailed(listed);
    CZQString repoFilePath;
    GetFullFilePathnameFromDirectoryAndFilename(item->m_repository, item->m_itemName, repoFilePath);
    // The event's version acts as the ancestor and the one before it as their version. For event
    // version 5 the merge applies the step from 5 back to 4 onto the current version, say 8, which
    // undoes that one change and keeps 6 to 8. Swapping the two would apply the change again.
    const CZQString eventVersion = item->GetChangelistEventVersion();
    const CZQString previousVersion = VersionBefore(eventVersion);
    MOXFetchedVersion fetched;
    // The merge target is a fetched copy of the current version, so the user's working file is not
    // touched.
    const CMOXResult got =
        MOXFetchFileVersion(*comms, item->m_branch, repoFilePath, GetEOLFormat(), item->m_currentVersion, fetched);
    if (!got.Ok()) return fetchFailed(got);
    // The copy is this call's, removed on every way out.
    MergeCopy copy(fetched.path);
    // Both versions come from the item's own branch and path, and automatic merging is off, so the
    // user sees the merge.
    if (!LaunchMerge(item->m_branch, item->m_branch, eventVersion, previousVersion, repoFilePath,
                     repoFilePath, copy.Path(), entry->m_fileType, false, CZQString(), parent, nullptr,
                     false))
        return kCmdStatusCancelled;
    // A successful launch says only that the tool finished well, not that every conflict was
    // settled, so the user is asked before anything is sent.
    CZQString question;
    question.SafeFormat("Have all merge conflicts with \"%s\" been resolved?",
                        ZQShownName(repoFilePath).GetSafeStringPtr());
    if (VRAskBox(question, parent, QMessageBox::Warning, "&Yes, continue rollback", "&No, cancel rollback",
                 nullptr, CZQString(kMergeRollbackTitle), 0, 1) != 0)
        return kCmdStatusCancelled;
    // The request must finish while the copy exists, since its destructor removes the file as this
    // method returns.
    return comms->RollbackChangesWithMerge(branch, changelistId, item->GetChangelistEventID(), text, preview,
                                           copy.File(), wantResultList);
}

// On true the caller owns the list of differences. On false the pointer is null and the error has
// been shown, except when there is no connection object, which returns false silently.
bool CMOXClientDoc::GetDifferencesInfoForReviewFile(QWidget* parent, const CZQString& mainline,
                                                    const CMOXCodeReviewFile& file,
                                                    CMOXContentDifferenceList*& differences,
                                                    const CZQString& firstVersion, const CZQString& secondVersion,
                                                    const structEdScriptGenOptions& options) {
    // Cleared before any return, so a list from an earlier call cannot be mistaken for a new one.
    differences = nullptr;
    CMOXComms* comms = Comms();
    if (!comms) return false;
    // The plain progress dialog: this one shows no window icon.
    CVRProgressDlg progress(parent, CZQString(), CZQString("Getting file differences..."), false, nullptr, nullptr,
                            false);
    progress.show();
    CMOXContentDifferenceList* got = nullptr;
    const uint8_t status = comms->GetContentDifferencesForReviewFile(mainline, file.GetDBRecordID(), got,
                                                                     firstVersion, secondVersion, options);
    // An OK status without a list is treated as a failure too, so true always comes with a list.
    if (status == kCmdStatusOK && got) {
        differences = got;
        return true;
    }
    delete got;
    CMOXResult result = comms->ResultOf(status);
    result.status = MOXFailureStatus(result.status);
    // The message belongs to the progress dialog while that is visible, since it lies over the
    // parent; if it was closed, the parent is used.
    MOXShowFailure(progress.isVisible() ? &progress : parent, CZQString("Error getting differences: "), result);
    return false;
}

// Passes the request straight on. Without a connection object both list pointers are left as the
// caller set them, so they should be initialised before the call.
uint8_t CMOXClientDoc::GetConflictingStatesAndWorkflowsForMainline(CMOXStateList*& states,
                                                                   CMOXWorkflowList*& workflows,
                                                                   const CZQString& mainline, bool locationGiven) {
    CMOXComms* comms = Comms();
    if (!comms) return kCmdStatusClientFailure;
    return comms->GetConflictingStatesAndWorkflowsForMainline(states, workflows, CZQString(mainline), locationGiven);
}

// The custom field counterpart of the call above, with the same rule for its list pointer.
uint8_t CMOXClientDoc::GetConflictingCustomFieldsForMainline(CMOXCustomFieldList*& fields,
                                                             const CZQString& mainline, bool locationGiven) {
    CMOXComms* comms = Comms();
    if (!comms) return kCmdStatusClientFailure;
    return comms->GetConflictingCustomFieldsForMainline(fields, CZQString(mainline), locationGiven);
}

// Goes through the client cache rather than directly to the connection, so it is the absence of
// the cache that gives kCmdStatusClientFailure here.
uint8_t CMOXClientDoc::SetCustomFieldValues(const CZQString& branch, const CZQString& path,
                                            const CMOXCustomFieldValueList* values) {
    CMOXClientCacheManager* cache = ClientCache();
    if (!cache) return kCmdStatusClientFailure;
    return cache->SetCustomFieldValues(CZQString(branch), CZQString(path), values);
}
