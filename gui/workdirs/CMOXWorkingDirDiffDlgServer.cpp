// The comparison dialog's operations on the server's side of the selection:
// Get (one repository alone, or files with their repositories), Check In
// (checking out first what this user has not checked out) and Remove of
// rows missing locally.
//
//   the selected rows in display order
//     -> a repository among several rows stops the action
//     -> the list handed to the operation's dialog (the model's own rows,
//        never copied; the dialogs copy what they keep)
//     -> accepted: the comparison fetched again, the view state kept.
#include <QPushButton>
#include <QTreeView>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/workdirs/CMOXFileListShared.h"
#include "gui/workdirs/CMOXWorkingDirDiffController.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "gui/workdirs/CMOXWorkingDirDiffModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNewSecurity.h"

namespace {

constexpr uint32_t kRightDestroyFile = 49;

// The id a row's files carry as their repository: a repository's own, a
// file's parent's.
uint32_t RepositoryIdOf(const CMOXFileListObj& record) {
    return record.IsRepository() ? record.m_recordID : record.m_parentID;
}

CZQString MainlineOf(const CZQString& path) {
    CZQString mainline;
    GetRootFromRepoPath(path, mainline);
    return mainline;
}

// Takes null and adds nothing, so the result of RepositoryOf can be passed in unchecked.
void AddShared(CMOXFileList& list, CMOXFileListObj* record) {
    if (record) list.AddMOXFileListObjToList(record, true, true);
}

}  // namespace

// Null when the model has no repository row for the file, so callers must test the result.
// Otherwise it points to that row's own record.
CMOXFileListObj* CMOXWorkingDirDiffDlg::RepositoryOf(const CMOXFileListObj& file) const {
    CMOXWorkingDirDiffModelItem* item = m_controller->GetModel()->FindRepoItemForMOXFileObject(&file, nullptr);
    return item ? item->GetRecord() : nullptr;
}

// Answers false when the document, its cache, the security data or the branch is missing, so the
// right is never assumed.
bool CMOXWorkingDirDiffDlg::MayDestroy(const CZQString& path) const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    const std::shared_ptr<CMOXNewSecurity> security = cache ? cache->GetSecurity(nullptr, false) : nullptr;
    return security && m_pBranch && security->CanUserDo(path, m_pBranch->GetDBRecordID(), kRightDestroyFile);
}

// One pass over the rows picks the dialog's target and builds the list. The target stays the
// files' common repository while they share one; otherwise it falls back to m_pRepository.
void CMOXWorkingDirDiffDlg::slotGet() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXWorkingDirDiffSortFilterProxyModel* proxy = GetActiveProxy();
    if (!doc || !m_buttonGet->isEnabled() || !proxy || !m_pBranch) return;
    QList<CMOXWorkingDirDiffModelItem*> items;
    GetSelectedFileList(items, nullptr);
    const bool recursive = proxy->m_recursive;
    std::unique_ptr<CMOXFileListShared> list(new CMOXFileListShared());
    const CMOXFileListObj* target = nullptr;
    const CMOXFileListObj* previous = nullptr;
    bool several = false;
    for (const CMOXWorkingDirDiffModelItem* item : items) {
        CMOXFileListObj* record = item->GetRecord();
        if (record->IsRepository() && items.size() > 1) return;
        if (!target) {
            if (record->IsRepository())
                target = record;
            else
                target = recursive ? RepositoryOf(*record) : m_pRepository;
        } else if (record->IsFile() && record->m_parentID != target->m_recordID) {
            // For example, files with parent ids 5, 5 and 7 in a recursive view: the first sets
            // repository 5 as the target, the third differs and switches to m_pRepository. The
            // flag then stays set, whatever rows follow.
            target = m_pRepository;
            several = true;
        }
        // A file's repository is added when it differs from the previous row's, so parents 5, 5, 7
        // add repository 5 once and repository 7 once.
        if (record->IsFile() && (!previous || RepositoryIdOf(*previous) != record->m_parentID))
            AddShared(*list, RepositoryOf(*record));
        AddShared(*list, record);
        previous = record;
    }
    if (!target || list->GetCount() == 0) return;
    // A lone leading repository is not fetched with the files of one
    // repository.
    const CMOXFileListObj* first = list->FetchMOXFileListObjAt(1);
    // Two files of one repository make a list of three, and dropping the first entry leaves the
    // files. The count test keeps a repository selected by itself, where the list holds nothing
    // else.
    if (!several && list->GetCount() >= 2 && first && first->IsRepository()) list->RemoveItemsAt(1, 1);
    CMOXGetFilesDlg get(doc, target, m_pBranch->m_name, several, this, m_pBranch->GetDBRecordID());
    // release() gives up the list here; on the returns above, the unique_ptr still frees it.
    get.SetFilesToRetrieve(list.release(), false);
    if (get.exec() == QDialog::Accepted) HandleF5Refresh();
}

// Sorts the rows into those ready to check in and those to check out first, runs the check-outs,
// then opens the dialog on the ready rows plus the ones just checked out.
void CMOXWorkingDirDiffDlg::slotCheckIn() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !m_buttonCheckIn->isEnabled() || !GetActiveView() || !m_pBranch || !m_pRepository) return;
    const CZQString mainline = MainlineOf(m_pRepository->m_repositoryPath);
    // Stays false when the cache or the options cannot be had, so files not checked out by this
    // user then go through a check-out.
    bool withoutCheckOut = false;
    if (CMOXClientCacheManager* cache = doc->ClientCache())
        if (const std::shared_ptr<CMOXMainlineOptions> options = cache->GetMainlineOptions(mainline, true, nullptr))
            withoutCheckOut = options->GetAllowCheckinWithoutCheckout();

    QList<CMOXWorkingDirDiffModelItem*> items;
    GetSelectedFileList(items, nullptr);
    CZQStringList versions;
    std::vector<CMOXFileListObj*> toCheckOut, checkedOut;
    CMOXFileListShared toCheckIn;
    bool several = false, haveRepository = false;
    uint32_t firstRepository = 0;
    // Notes the first record's parent id and compares later ones with it. The separate flag marks
    // that an id has been noted, so no id value has to stand for "none yet".
    auto checkIn = [&](CMOXFileListObj* record) {
        AddShared(toCheckIn, record);
        if (!haveRepository) {
            haveRepository = true;
            firstRepository = record->m_parentID;
        } else if (record->m_parentID != firstRepository) {
            several = true;
        }
    };
    for (const CMOXWorkingDirDiffModelItem* item : items) {
        CMOXFileListObj* record = item->GetRecord();
        if (record->IsRepository()) {
            if (items.size() > 1) return;
            // Without this option a lone repository adds nothing, and the slot ends in the message
            // that nothing can be checked in.
            if (withoutCheckOut) checkIn(record);
        } else if (withoutCheckOut || (record->m_flags & CMOXFileListObj::kFlagCheckedOutByMe)) {
            checkIn(record);
        } else {
            CZQString version;
            uint64_t checksum = 0;
            CMOXCachedClientHiddenFile* metadata = item->GetHiddenFile();
            // Without metadata the version stays empty but is still added below, because
            // ProcessCheckOuts refuses lists of unequal length.
            if (metadata && metadata->DoesHiddenFileExist())
                metadata->GetMOXFileInfo(record->m_name, checksum, nullptr, &version);
            toCheckOut.push_back(record);
            versions.AddStringToList(version);
        }
    }
    // The null progress means no labels or steps are shown, and the boxes for refused files have
    // this dialog as their parent.
    if (!toCheckOut.empty()) ProcessCheckOuts(nullptr, versions, toCheckOut, checkedOut);
    // Only records reported as checked out join the list, so a refused file is left out of the
    // check-in.
    for (CMOXFileListObj* record : checkedOut) AddShared(toCheckIn, record);
    if (toCheckIn.GetCount() == 0) {
        VRMessageBox("None of the selected files can be checked in.", this, QMessageBox::NoIcon);
        return;
    }
    CMOXCheckInDlg checkInDialog(this, doc, m_pBranch->m_name, nullptr, several, mainline);
    // The dialog gets a pointer to a local list, which is declared before it and so outlives it.
    checkInDialog.SetFilesToCheckin(&toCheckIn);
    if (checkInDialog.exec() == QDialog::Accepted) {
        HandleF5Refresh();
    } else if (checkInDialog.GetSessionEnded()) {
        // Set before reject(), so the flag is already in place when this dialog closes.
        m_bNotLoggedIn = true;
        reject();
    }
}

// Relies on slotRemove for its checks: the branch is not null, as it is dereferenced here, and a
// repository comes only as the single selected row.
void CMOXWorkingDirDiffDlg::RemoveOnServer(const QList<const CMOXWorkingDirDiffModelItem*>& items) {
    CMOXFileListShared list;
    for (const CMOXWorkingDirDiffModelItem* item : items) AddShared(list, item->GetRecord());
    const CMOXFileListObj* first = list.FetchMOXFileListObjAt(1);
    if (!first) return;
    CMOXRemoveOnServerRequest request;
    request.doc = GetClientDoc();
    request.branch = m_pBranch->m_name;
    request.mainline = MainlineOf(m_pBranch->m_rootRepositoryPath);
    request.parent = this;
    request.removeKind = list.GetCount() == 1 && first->IsRepository() ? 1 : 0;
    CZQString path = first->m_repositoryPath;
    // For a repository the right is asked on its parent: "main/src/ui" becomes "main/src", and a
    // path without a slash becomes empty. For files it is asked on the first one's repository
    // path.
    if (request.removeKind == 1) {
        const std::string text(path.GetSafeStringPtr(), path.GetLength());
        const size_t slash = text.rfind('/');
        path = CZQString(slash == std::string::npos ? "" : text.substr(0, slash).c_str());
    }
    request.mayDestroy = MayDestroy(path);
    // Points to a list on this method's stack, so the request must not be used after the method
    // returns.
    request.items = &list;
    if (MOXOpeners::Ask<CMOXRemoveOnServerOpener>(request)) HandleF5Refresh();
}
