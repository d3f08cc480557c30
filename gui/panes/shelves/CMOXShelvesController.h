// CMOXShelvesController: the shelves of one connection, which every shelves
// view of it shares. The connection's cache manager owns it and empties it
// at logout. It holds the one shelves model; each registered tree view gets
// a proxy of its own (carrying the current user's id), and a refresh of a
// view fetches its mainline's shelves with its owner filter when they are
// missing, were fetched with a narrower filter, or were marked stale.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CMOXDocumentParts.h"
#include "gui/framework/widgets/models/CVRQAbstractController.h"
#include "gui/panes/shelves/CMOXShelvesModel.h"

class CMOXClientCacheManager;

class CMOXShelvesController : public CVRQAbstractController, public CMOXCachePart {
    Q_OBJECT

public:
    // The manager is not owned.
    explicit CMOXShelvesController(CMOXClientCacheManager* cacheManager);
    ~CMOXShelvesController() override;

    CMOXClientCacheManager* GetCacheManager() const { return m_cacheManager; }
    CMOXShelvesModel& GetModel() { return m_model; }

    // Only a CMOXTreeView registers: it gets a new shelves proxy as model.
    void RegisterView(QAbstractItemView* view) override;
    QModelIndex UpdateDataForView(QAbstractItemView* view) override;

    // The mainline's shelves fetched again at each view's next refresh.
    void ForceUpdateForMainline(const CZQString& mainline);
    // The mainline's shelves gone; the views rooted there lose their root.
    void ClearShelvesForMainline(const CZQString& mainline);
    // Empties the model.
    void ClearModel();
    void ClearForLogout() override { ClearModel(); }

private:
    CMOXClientCacheManager* m_cacheManager;
    CMOXShelvesModel m_model;
};
