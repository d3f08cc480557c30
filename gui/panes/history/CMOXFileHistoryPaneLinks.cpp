// What the file history pane's commands of other parts of the client (code
// reviews, the issue trackers, labels) read of the pane: its rows' events
// and history responses, and its item's branch.
#include <QModelIndex>
#include <memory>

#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "records/CMOXBranch.h"

const CMOXEvent* CMOXFileHistoryPane::EventAt(const QModelIndex& index) {
    return static_cast<const CMOXEvent*>(index.data(kHistoryRoleEvent).value<void*>());
}

const CMOXFileHistory* CMOXFileHistoryPane::ResponseAt(const QModelIndex& index) {
    return static_cast<const CMOXFileHistory*>(index.data(kHistoryRoleResponse).value<void*>());
}

std::unique_ptr<CMOXBranch> CMOXFileHistoryPane::FindPaneBranch() const {
    CMOXClientCacheManager* cache = m_pClientDoc ? m_pClientDoc->ClientCache() : nullptr;
    const CMOXBranchTreeModel* branches = cache ? cache->GetModelManager().GetBranchTreeModel() : nullptr;
    if (!branches || !m_eventsModel) return nullptr;
    return std::unique_ptr<CMOXBranch>(branches->FindMOXBranchByName(m_eventsModel->GetBranch(), m_mainline));
}

void CMOXFileHistoryPane::ChangeMadeElsewhere() {
    m_changesMade = true;
    emit signalChangeMade();
}
