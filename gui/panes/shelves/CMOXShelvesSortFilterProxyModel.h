// CMOXShelvesSortFilterProxyModel: one shelves view's window on the
// connection's shelves model: the subtree of one mainline, the shelves that
// pass the view's owner filter and search, sorted by the view's two-level
// header, and drops of local files or the client's file lists on a shelf row
// (reported through signalDroppedData).
//
// Owner filter: 0 the user's own shelves; 1 those and the shelves shared
// with the user (with all users, or listing the user in the shelf's id list,
// whatever its sharing mode says); 2 all shelves; any other value hides every
// shelf.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CVRComparisonString.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

class CMOXShelf;
class CMOXShelvesModel;

class CMOXShelvesSortFilterProxyModel : public CVRQTreeViewSortFilterProxyModel {
    Q_OBJECT

public:
    // The client's drag type for file lists.
    static const char* const kFileListMimeType;

    CMOXShelvesSortFilterProxyModel(QObject* parent, CMOXShelvesModel* model, QTreeView* view);
    ~CMOXShelvesSortFilterProxyModel() override;

    QModelIndex GetSourceRootIndex() override;
    // "*text*", ignoring ASCII case, backslash escapes honoured; empty
    // clears. Re-filters.
    void SetShelfSearch(const CZQString& text);
    bool PassesOwnerFilter(const CMOXShelf& shelf) const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    uint32_t currentUserID = 0xFFFFFFFFu;
    CZQString mainlineName;
    int filterOption = 0;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    CZQString m_searchPattern;
    std::unique_ptr<CVRWildcardExp> m_searchExpression;  // refers to m_searchPattern
};
