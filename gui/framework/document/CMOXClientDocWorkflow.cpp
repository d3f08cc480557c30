// The client document's workflow state services: the states a selection of
// files may move to next or be forced into, the states a repository's
// workflow offers, and a repository's properties record. The state
// computations read only the cache manager's state and workflow lists.
//
// A selection is a file list in which each repository row (its state field
// holding the repository's workflow id) comes before the file rows that
// belong to it.
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "records/CRepositoryObj.h"

namespace {

// No state id: nothing is spared.
constexpr uint32_t kNoSparedState = 0xFFFFFFFFu;

// Removes and deletes the state at the 1-based position.
void RemoveStateAt(CMOXStateList& list, uint32_t index) {
    CMOXState* state = list.FetchStateAt(index);
    list.RemoveItemsAt(1, index);
    delete state;
}

// A copy of the cached states without those marked deleted (the state
// spared stays whatever its mark).
std::unique_ptr<CMOXStateList> LiveStates(const CMOXStateList& cached, uint32_t spared) {
    std::unique_ptr<CMOXStateList> list(new CMOXStateList());
    for (uint32_t i = 1; i <= cached.GetCount(); ++i)
        if (const CMOXState* state = cached.FetchStateAt(i))
            if (!state->IsMarkedForDeletion() || state->GetStateID() == spared) list->AddState(state->Clone());
    return list;
}

// Keeps the states the workflow references (and the spared one), the
// referenced ones first in the workflow's order.
void NarrowToWorkflow(CMOXStateList& list, const CMOXWorkflow& workflow, uint32_t spared) {
    const CMOXWorkflowStateList& references = workflow.GetStates();
    for (uint32_t i = list.GetCount(); i >= 1; --i) {
        const uint32_t id = list.FetchStateAt(i)->GetStateID();
        if (id != spared && !references.FindWorkflowStateByReferenceID(id)) RemoveStateAt(list, i);
    }
    uint32_t position = 1;
    for (uint32_t r = 1; r <= references.GetCount(); ++r) {
        uint32_t index = 0;
        if (!list.FindStateWithStateID(references.FetchWorkflowStateAt(r)->GetStateID(), &index)) continue;
        if (index != position) list.MoveItem(index, position);
        ++position;
    }
}

// The workflow a repository row names: null for none (0) or one the list
// does not hold.
const CMOXWorkflow* RowWorkflow(const CMOXFileListObj& row, const CMOXWorkflowList& workflows) {
    return row.m_stateID != 0 ? workflows.FindWorkflowWithID(row.m_stateID) : nullptr;
}

// The list, or null when it is empty.
CMOXStateList* NullWhenEmpty(std::unique_ptr<CMOXStateList> list) {
    return list->GetCount() > 0 ? list.release() : nullptr;
}

}  // namespace

CMOXStateList* CMOXClientDoc::GetValidDestStates(const CMOXFileList* files, uint32_t stateID, uint32_t* fileStateID,
                                                 bool keepCurrent) {
    CMOXClientCacheManager* cache = ClientCache();
    const std::shared_ptr<CMOXStateList> states = cache ? cache->GetStateList(nullptr) : nullptr;
    const std::shared_ptr<CMOXWorkflowList> workflows = cache ? cache->GetWorkflowList(nullptr) : nullptr;
    if (!states || !workflows || !files) return nullptr;
    const uint32_t count = files->GetCount();
    if (count < 2 && !(count == 1 && keepCurrent)) return nullptr;
    // An empty intersection is an empty list (nothing to choose), not null
    // (no answer): the change-state dialog tells the two apart.
    std::unique_ptr<CMOXStateList> list = LiveStates(*states, stateID);
    const CMOXWorkflow* workflow = nullptr;
    for (uint32_t i = 1; i <= count && list->GetCount() > 0; ++i) {
        const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
        if (!item) continue;
        if (item->IsRepository()) {
            workflow = RowWorkflow(*item, *workflows);
            if (workflow) NarrowToWorkflow(*list, *workflow, stateID);
            continue;
        }
        uint32_t from = stateID;
        if (stateID == kStateOfWorkflowInitial && workflow) from = workflow->GetDefaultStateID();
        else if (stateID == kStateOfEachFile) from = item->m_stateID;
        if (fileStateID) *fileStateID = from;
        const CMOXState* current = states->FindStateWithStateID(from);
        const bool live = current && !current->IsMarkedForDeletion() && workflow;
        for (uint32_t s = list->GetCount(); s >= 1; --s) {
            const uint32_t to = list->FetchStateAt(s)->GetStateID();
            if (live && workflow->IsTransitionAllowed(from, to)) continue;
            if (keepCurrent && to == from) continue;
            RemoveStateAt(*list, s);
        }
    }
    return list.release();
}

CMOXStateList* CMOXClientDoc::GetValidOverrideStates(const CMOXFileList* files, uint32_t stateID) {
    CMOXClientCacheManager* cache = ClientCache();
    const std::shared_ptr<CMOXStateList> states = cache ? cache->GetStateList(nullptr) : nullptr;
    const std::shared_ptr<CMOXWorkflowList> workflows = cache ? cache->GetWorkflowList(nullptr) : nullptr;
    if (!states || !workflows || !files || files->GetCount() == 0) return nullptr;
    std::unique_ptr<CMOXStateList> list = LiveStates(*states, kNoSparedState);
    for (uint32_t i = 1; i <= files->GetCount(); ++i) {
        if (list->GetCount() == 0) return nullptr;
        const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
        if (!item || !item->IsRepository()) continue;
        if (item->m_stateID == 0) {
            if (stateID == kStateOfEachFile || !list->FindStateWithStateID(stateID)) return nullptr;
            std::unique_ptr<CMOXStateList> only(new CMOXStateList());
            only->AddState(list->FindStateWithStateID(stateID)->Clone());
            return only.release();
        }
        if (const CMOXWorkflow* workflow = RowWorkflow(*item, *workflows)) NarrowToWorkflow(*list, *workflow, stateID);
    }
    return NullWhenEmpty(std::move(list));
}

CMOXStateList* CMOXClientDoc::GetValidStatesForRepo(const CZQString& branch, const CZQString& repositoryPath,
                                                    int* initialIndex) {
    std::unique_ptr<CMOXStateList> list(new CMOXStateList());
    CMOXClientCacheManager* cache = ClientCache();
    const CMOXBranchStructure* tree = cache ? cache->BranchStructure() : nullptr;
    // A copy: reading the states and workflows may replace the tree.
    const std::unique_ptr<CMOXFileListObj> repository = tree ? tree->FindRepository(branch, repositoryPath) : nullptr;
    const std::shared_ptr<CMOXStateList> states = repository ? cache->GetStateList(nullptr) : nullptr;
    const std::shared_ptr<CMOXWorkflowList> workflows = states ? cache->GetWorkflowList(nullptr) : nullptr;
    const CMOXWorkflow* workflow = workflows ? RowWorkflow(*repository, *workflows) : nullptr;
    if (!workflow) return list.release();
    const CMOXWorkflowStateList& references = workflow->GetStates();
    for (uint32_t r = 1; r <= references.GetCount(); ++r) {
        const CMOXState* state = states->FindStateWithStateID(references.FetchWorkflowStateAt(r)->GetStateID());
        if (!state || state->IsMarkedForDeletion()) continue;
        if (initialIndex && state->GetStateID() == workflow->GetDefaultStateID())
            *initialIndex = static_cast<int>(list->GetCount());
        list->AddState(state->Clone());
    }
    return list.release();
}

CMOXStateList* CMOXClientDoc::GetValidStatesForRepo(const CZQString& branch, const CZQString& repositoryPath) {
    return GetValidStatesForRepo(branch, repositoryPath, nullptr);
}

CRepositoryObjStub* CMOXClientDoc::GetRepositoryObject(const CZQString& branch, const CZQString& repositoryPath,
                                                       bool includeFiles) {
    CMOXComms* comms = Comms();
    if (!comms || branch.IsEmpty() || repositoryPath.IsEmpty()) return nullptr;
    CMOXItemProperties properties;
    const CMOXResult result =
        MOXGetItemProperties(*comms, repositoryPath, branch, CZQString("/"), properties, false, includeFiles);
    if (!result.Ok() || !properties.repository) return nullptr;
    return properties.repository.release();
}
