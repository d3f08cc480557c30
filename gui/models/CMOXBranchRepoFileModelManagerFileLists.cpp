// The model manager's file lists: fetching one repository's list, queueing
// the lists of the open views during a rebuild and fetching them again in
// one combined exchange, where every queued entry takes the status of its
// own reply, or the exchange's status when the exchange failed.
#include <QWidget>

#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXBrowseBundles.h"
#include "gui/framework/dialogs/CMOXAdvancedFilterProgressDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXPendingFileListWrapper.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"

namespace {

// path starts with prefix (letter case as asked).
bool StartsWith(const CZQString& path, const CZQString& prefix, bool ignoreCase) {
    return path.GetLength() >= prefix.GetLength() &&
           path.Left(int(prefix.GetLength())).Compare(prefix, ignoreCase) == 0;
}

// path is a repository below parent ("Main/web/app" below "Main/web", not
// "Main/webapp").
bool IsBelow(const CZQString& path, const CZQString& parent) {
    return path.GetLength() > parent.GetLength() && StartsWith(path, parent, false) &&
           path[static_cast<int>(parent.GetLength())] == '/';
}

}  // namespace

CmdStatus CMOXBranchRepoFileModelManager::FetchFileListForRepo(CMOXRepoTreeModelItem* item,
                                                                CMOXNamedFilter* filter, bool recursive) {
    CMOXComms* comms = m_document ? m_document->Comms() : nullptr;
    const CMOXBranch* branch = item ? item->GetMyMOXBranch() : nullptr;
    const CMOXFileListObj* repository = item ? item->GetRepository() : nullptr;
    if (!m_branchTreeModel || !comms || !branch || !repository) return kCmdStatusClientFailure;
    CMOXFileList* list = nullptr;
    CVRDateTime when;
    CmdStatus status = kCmdStatusOK;
    if (!filter) {
        // The same request as a view's list in the combined exchange.
        status = static_cast<CmdStatus>(
            comms->GetFileList(CMOXFileListQuery(repository->m_repositoryPath, branch->m_name, recursive).FifthFlag(),
                               list, nullptr, &when));
    } else {
        status = FetchFilteredFileList(*comms, *branch, *repository, *filter, recursive, list, when);
    }
    std::unique_ptr<CMOXFileList> owned(list);
    if (status != kCmdStatusOK) {
        ReportServerFailure(status);
        return status;
    }
    ReportServerReachable();
    if (owned) m_branchTreeModel->BuildFileListModelForRepoTreeModelItem(item, filter, owned.release(), when, recursive);
    return kCmdStatusOK;
}

bool CMOXBranchRepoFileModelManager::IsFileCheckedOutByMe(const CMOXFileListObj* file) const {
    return m_document && m_document->IsFileCheckedOutByMe(file);
}

// A filter the server applies is searched in parts: each request hands back
// where the search goes on (empty at the end). The progress dialog gathers
// the files the server reports while it searches; they come before the
// files of the request's reply. A cancelled search keeps what was found, a
// failed one nothing.
CmdStatus CMOXBranchRepoFileModelManager::FetchFilteredFileList(CMOXComms& comms, const CMOXBranch& branch,
                                                                 const CMOXFileListObj& repository,
                                                                 CMOXNamedFilter& filter, bool recursive,
                                                                 CMOXFileList*& list, CVRDateTime& when) {
    delete g_pprogressAdvancedFilter;
    g_pprogressAdvancedFilter = nullptr;
    if (auto* window = dynamic_cast<QWidget*>(m_document))
        g_pprogressAdvancedFilter = new CMOXAdvancedFilterProgressDlg(CZQString(g_cpszWorking), window);
    CMOXAdvancedFilterProgressDlg* dialog = g_pprogressAdvancedFilter;
    comms.Progress().advancedFilter = dialog;
    filter.m_recursive = recursive;
    CZQString continuation = repository.m_repositoryPath;
    uint32_t counter = 0;
    CMOXFileList* gathered = nullptr;
    bool cancelled = false;
    CmdStatus status = kCmdStatusOK;
    do {
        CMOXFileList* part = nullptr;
        status = static_cast<CmdStatus>(comms.GetFilteredFileList(part, &when, branch.m_name,
                                                                  repository.m_repositoryPath, filter, true,
                                                                  &continuation, &counter));
        // A filter applied on the client gives the whole plain list at once.
        if (!filter.IsFilterUsingServerSideFiltering()) continuation = CZQString();
        if (dialog) {
            cancelled = dialog->wasCanceled();
            MOXJoinFileLists(gathered, dialog->TakeAsyncResults());
        }
        MOXJoinFileLists(gathered, part);
        if (dialog && status == kCmdStatusOK && !continuation.IsEmpty() && !dialog->isVisible() && !cancelled) dialog->show();
    } while (status == kCmdStatusOK && !cancelled && !continuation.IsEmpty());
    comms.Progress().advancedFilter = nullptr;
    if (dialog) dialog->hide();
    delete dialog;
    g_pprogressAdvancedFilter = nullptr;
    std::unique_ptr<CMOXFileList> owned(gathered);
    list = status == kCmdStatusOK ? owned.release() : nullptr;
    return status;
}

CMOXRepoTreeModelItem* CMOXBranchRepoFileModelManager::AddReplaceRepo(CMOXRepoTreeModelItem* start,
                                                                      const CMOXFileListObj* repository,
                                                                      const CMOXNamedFilter* filter, bool flag,
                                                                      const CVRDateTime& time, bool caseSensitive) {
    const CMOXFileListObj* own = start ? start->GetRepository() : nullptr;
    if (!repository || !own) return nullptr;
    const CZQString& path = repository->m_repositoryPath;
    const CZQString& startPath = own->m_repositoryPath;
    const bool ignoreCase = !caseSensitive;
    if (!StartsWith(path, startPath, ignoreCase && !(time == start->GetLastUpdate()))) return nullptr;
    if (path.GetLength() == startPath.GetLength()) {
        start->ReplaceRepository(repository->Clone());
        start->SetLastUpdate(time, false);
        const QList<CMOXFileListContainerModelItem*> held = start->GetFilteredFileLists();
        for (int i = held.size() - 1; i >= 0; --i)
            if (held[i]->DoesFilterMatchContainer(filter)) start->RemoveExistingFileList(held[i]);
        if (start->GetCurrentFileList() && start->GetCurrentFileList()->DoesFilterMatchContainer(filter))
            start->RemoveExistingFileList(start->GetCurrentFileList());
        return start;
    }
    const int cut = int(startPath.GetLength());
    if (path.GetSafeStringPtr()[cut] != '/') return nullptr;
    for (int row = 0; row < start->childCount(); ++row) {
        CMOXRepoTreeModelItem* child = start->child(row);
        const CMOXFileListObj* childRepo = child ? child->GetRepository() : nullptr;
        if (!childRepo) continue;
        const CZQString& childPath = childRepo->m_repositoryPath;
        if (!StartsWith(path, childPath, ignoreCase)) continue;
        const char next = path.GetLength() > childPath.GetLength() ? path.GetSafeStringPtr()[childPath.GetLength()] : 0;
        if (next == 0 || next == '/') return AddReplaceRepo(child, repository, filter, flag, time, caseSensitive);
    }
    if (path.ReverseFind('/') != cut) return nullptr;
    auto* node = new CMOXRepoTreeModelItem(start, repository->Clone(), this);
    start->appendChild(node);
    node->SetLastUpdate(time, false);
    return node;
}

void CMOXBranchRepoFileModelManager::SetRepoItemInFileListUpdate(CMOXRepoTreeModelItem* item, bool recursive) {
    m_repoItemInFileListUpdate = item;
    m_fileListUpdateRecursive = recursive;
}

void CMOXBranchRepoFileModelManager::BeginUpdateFileListModel() {
    ClearPendingFileLists();
    CMOXRepoTreeModelItem* item = m_repoItemInFileListUpdate;
    for (CMOXCommonBranchRepoFileViewController* controller : m_controllers) {
        const CMOXPendingFileListWrapper* pending = controller->GetPendingFileList();
        CMOXRepoTreeModelItem* selected = controller->GetSelectedRepoModelItem();
        const bool recursive = pending && pending->m_recursive;
        bool concerned = item && selected == item;
        if (!concerned && item && selected && recursive) concerned = item->IsItemMyAncestorRepo(selected);
        if (!concerned && item && selected && m_fileListUpdateRecursive) concerned = selected->IsItemMyAncestorRepo(item);
        if (!concerned && item && selected && recursive && !pending->GetFilter()) {
            const CMOXBranch* a = selected->GetMyMOXBranch();
            const CMOXBranch* b = item->GetMyMOXBranch();
            concerned = a && b && a->GetDBRecordID() == b->GetDBRecordID();
        }
        if (!item) concerned = pending != nullptr;
        if (!concerned) continue;
        m_controllersInFileListUpdate.append(controller);
        controller->BeginUpdate();
        emit controller->signalResetViewsAndRemoveErrors();
        controller->SaveFileViewState();
        PreserveFileListForController(controller);
        controller->slotClearFileListSavedModelItems();
    }
}

void CMOXBranchRepoFileModelManager::EndUpdateFileListModel() {
    ProcessPendingFileLists();
    const ControllerList updated = m_controllersInFileListUpdate;
    m_controllersInFileListUpdate.clear();
    for (CMOXCommonBranchRepoFileViewController* controller : updated) {
        if (IsViewControllerRegistered(controller)) FinishFileViewUpdate(controller);
    }
}

void CMOXBranchRepoFileModelManager::FinishFileViewUpdate(CMOXCommonBranchRepoFileViewController* controller) {
    if (const CmdStatus failed = controller->GetUpdateFailedStatus()) {
        emit controller->signalErrorDuringUpdate(failed);
    } else {
        controller->UpdateRootFileListModel();
        controller->RestoreFileViewState();
    }
    controller->EndUpdate();
}

void CMOXBranchRepoFileModelManager::PreserveFileListForController(CMOXCommonBranchRepoFileViewController* controller) {
    const CMOXPendingFileListWrapper* wanted = controller ? controller->GetPendingFileList() : nullptr;
    if (!wanted) return;
    const CMOXPendingFileListWrapper* earlier = nullptr;
    QList<CMOXPendingFileListWrapper*> covered;
    for (CMOXPendingFileListWrapper* entry : m_pendingFileLists) {
        if (!(entry->m_branch == wanted->m_branch) || !(entry->m_repository == wanted->m_repository)) {
            if (entry->m_branch == wanted->m_branch && IsBelow(entry->m_repository, wanted->m_repository) &&
                wanted->m_recursive && entry->m_recursive && entry->DoesFilterMatch(wanted->GetFilter()))
                covered.append(entry);
            continue;
        }
        if (!entry->DoesFilterMatch(wanted->GetFilter()) || entry->m_recursive != wanted->m_recursive) continue;
        earlier = entry;
        break;
    }
    auto* queued = new CMOXPendingFileListWrapper(wanted->GetFilter(), controller, wanted->m_branch,
                                                  wanted->m_repository, wanted->m_recursive, earlier != nullptr);
    queued->m_earlier = earlier;
    m_pendingFileLists.append(queued);
    for (CMOXPendingFileListWrapper* entry : covered) {
        m_pendingFileLists.removeAll(entry);
        for (CMOXPendingFileListWrapper* other : m_pendingFileLists)
            if (other->m_earlier == entry) other->m_earlier = nullptr;
        delete entry;
    }
}

void CMOXBranchRepoFileModelManager::ClearPendingFileLists() {
    while (!m_pendingFileLists.isEmpty()) delete m_pendingFileLists.takeLast();
}

MOXFileViewListAsk CMOXBranchRepoFileModelManager::FileListAskFor(const CMOXPendingFileListWrapper& entry) const {
    MOXFileViewListAsk ask;
    ask.branch = entry.m_branch;
    ask.repository = entry.m_repository;
    ask.recursive = entry.m_recursive;
    if (entry.DoesContainServerSideFilter()) ask.filter = entry.GetFilter();
    return ask;
}

void CMOXBranchRepoFileModelManager::ProcessPendingFileLists() {
    CMOXComms* comms = m_document ? m_document->Comms() : nullptr;
    if (!comms || m_pendingFileLists.isEmpty()) return;
    // A lookup below may fetch a tree whose own bracket refills the queue:
    // this walk works on the entries taken out now.
    QList<CMOXPendingFileListWrapper*> queue;
    queue.swap(m_pendingFileLists);
    std::vector<MOXFileViewListAsk> asks;
    QList<CMOXPendingFileListWrapper*> sent;
    for (int i = queue.size() - 1; i >= 0; --i) {
        if (queue[i]->m_duplicate) continue;
        asks.push_back(FileListAskFor(*queue[i]));
        sent.append(queue[i]);
    }
    std::vector<MOXFileViewListAnswer> answers;
    CmdStatus exchange = kCmdStatusOK;
    if (!asks.empty()) {
        exchange = static_cast<CmdStatus>(MOXGetFileViewListsInBundle(*comms, asks, answers).status);
        if (exchange != kCmdStatusOK)
            ReportServerFailure(exchange);
        else
            ReportServerReachable();
    }
    if (m_branchTreeModel && exchange == kCmdStatusOK) m_branchTreeModel->UpdateFileListModel(asks, answers);
    for (int i = queue.size() - 1; i >= 0; --i) {
        CMOXPendingFileListWrapper* entry = queue[i];
        if (entry->m_duplicate || !entry->DoesContainServerSideFilter()) continue;
        FetchServerSideFileListForPendingRequest(entry);
    }
    // Each entry that sent a request takes its own reply's status, or the
    // exchange's when the exchange failed.
    for (int position = 0; position < sent.size(); ++position) {
        CMOXPendingFileListWrapper* entry = sent[position];
        if (entry->DoesContainServerSideFilter()) continue;
        if (exchange != kCmdStatusOK) {
            entry->m_status = exchange;
            continue;
        }
        entry->m_status = size_t(position) < answers.size() ? answers[size_t(position)].status : kCmdStatusGeneralError;
    }
    for (int i = queue.size() - 1; i >= 0; --i) {
        CMOXPendingFileListWrapper* entry = queue[i];
        if (entry->NeedToDisplayError()) {
            if (entry->m_controller && IsViewControllerRegistered(entry->m_controller)) {
                CmdStatus status = entry->m_status;
                for (const CMOXPendingFileListWrapper* e = entry->m_earlier; status == kCmdStatusOK && e;
                     e = e->m_earlier)
                    status = e->m_status;
                entry->m_controller->SetUpdateFailedStatus(status);
            }
        } else if (CMOXRepoTreeModelItem* item =
                       m_branchTreeModel ? m_branchTreeModel->FindModelItemForRepo(entry->m_branch, entry->m_repository)
                                         : nullptr) {
            const CMOXNamedFilter* filter = entry->GetFilter();
            const bool clientSide = filter && filter->IsFilterUsingClientSideFiltering() &&
                                    !filter->IsFilterUsingServerSideFiltering();
            if (entry->m_recursive) {
                item->RemoveExistingFileList(item->GetExistingFileListContainerModelItemForFilter(filter, true));
                if (clientSide) item->RecursiveCloneFileListsForFilter(filter, true, true);
                // Gathered from the lists just fetched, with no time of its
                // own: the next look at it asks again.
                delete item->SetFileList(
                    new CMOXFileListContainerModelItem(item, nullptr, filter, this, CVRDateTime(), true), true);
            } else if (clientSide) {
                item->RecursiveCloneFileListsForFilter(filter, false, true);
            }
        }
    }
    qDeleteAll(queue);
}

void CMOXBranchRepoFileModelManager::FetchServerSideFileListForPendingRequest(CMOXPendingFileListWrapper* entry) {
    if (!entry) return;
    CMOXRepoTreeModelItem* item =
        m_branchTreeModel ? m_branchTreeModel->FindModelItemForRepo(entry->m_branch, entry->m_repository) : nullptr;
    std::unique_ptr<CMOXNamedFilter> filter(entry->GetFilter() ? entry->GetFilter()->Clone() : nullptr);
    const CmdStatus status = FetchFileListForRepo(item, filter.get(), entry->m_recursive);
    entry->m_status = status;
    if (entry->m_controller && IsViewControllerRegistered(entry->m_controller))
        entry->m_controller->SetUpdateFailedStatus(status);
}
