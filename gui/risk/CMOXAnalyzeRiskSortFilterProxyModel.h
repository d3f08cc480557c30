// CMOXAnalyzeRiskSortFilterProxyModel: one risk view's window on the risk
// model: sorted by the view's two-level header, filtered by the local file
// status rules of the view's named filter (the other rules the server
// applied when it built the list), and dragged as a file list that the code
// review lists accept. The filter's recursive flag carries the window's
// "List recursively" option into every list request.
#pragma once

#include <memory>

#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"
#include "records/CMOXNamedFilter.h"

class CMOXAnalyzeRiskModel;
class CMOXAnalyzeRiskModelItem;

class CMOXAnalyzeRiskSortFilterProxyModel : public CVRQTreeViewSortFilterProxyModel {
    Q_OBJECT

public:
    static const char* const kMimeType;

    CMOXAnalyzeRiskSortFilterProxyModel(QObject* parent, CMOXAnalyzeRiskModel* model, QTreeView* view);
    ~CMOXAnalyzeRiskSortFilterProxyModel() override;

    QModelIndex GetSourceRootIndex() override { return QModelIndex(); }
    // Copies the filter; the proxy's recursive flag stays. Re-filters.
    void SetMOXFilter(const CMOXNamedFilter& filter);
    void SetRecursive(bool recursive);
    const CMOXNamedFilter& GetMOXFilter() const { return *m_filter; }
    // The row's item of a proxy index (or of a source index); null when the
    // source is not a risk model.
    CMOXAnalyzeRiskModelItem* GetItemForIndex(const QModelIndex& index) const;
    bool ItemPassesLocalMOXFilter(CMOXAnalyzeRiskModelItem* item) const;

    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    QStringList mimeTypes() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }

private:
    std::unique_ptr<CMOXNamedFilter> m_filter;
};
