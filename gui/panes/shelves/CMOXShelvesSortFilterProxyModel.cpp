/*
 * Narrows the shelves model to one mainline's subtree and to the rows that pass the search, and
 * decides which drops reach the base class. The view's settings are plain public fields: assigning
 * them triggers nothing here, and only SetShelfSearch re-filters by itself. The root index is
 * looked up from these fields at each call, while the search keeps a compiled expression tied to
 * its pattern text.
 */
#include "gui/panes/shelves/CMOXShelvesSortFilterProxyModel.h"

#include <QMimeData>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/panes/shelves/CMOXShelvesModel.h"
#include "records/CMOXShelf.h"

const char* const CMOXShelvesSortFilterProxyModel::kFileListMimeType =
    "application/tavrinmoxfilelistCZQREQUEST_PROTOCOL_VERSION_clientMOXGUI";

CMOXShelvesSortFilterProxyModel::CMOXShelvesSortFilterProxyModel(QObject* parent, CMOXShelvesModel* model,
                                                                 QTreeView* view)
    : CVRQTreeViewSortFilterProxyModel(parent, model, view) {
    m_fallbackSortCol = 0;
}

// Members are destroyed in reverse order of declaration, so the expression goes before the pattern
// it refers to; keep the two declared in that order.
CMOXShelvesSortFilterProxyModel::~CMOXShelvesSortFilterProxyModel() = default;

QModelIndex CMOXShelvesSortFilterProxyModel::GetSourceRootIndex() {
    auto* model = qobject_cast<CMOXShelvesModel*>(sourceModel());
    // With no source model, or one of another type, the cast gives null and the result is an
    // invalid index.
    return model ? model->GetRootIndexForMainline(mainlineName, filterOption) : QModelIndex();
}

bool CMOXShelvesSortFilterProxyModel::PassesOwnerFilter(const CMOXShelf& shelf) const {
    switch (filterOption) {
        case CMOXShelvesModel::eMyShelves:
            return shelf.m_ownerUserID == currentUserID;
        case CMOXShelvesModel::eMyAndSharedShelves: {
            if (shelf.m_ownerUserID == currentUserID || shelf.m_sharingMode == CMOXShelf::kSharedWithAll) return true;
            // The id list counts whatever the sharing mode says.
            for (uint32_t i = 1; i <= shelf.m_sharedUserIDs.GetCount(); ++i) {
                // Positions run from 1 to GetCount() inclusive. With user 7 and the list 5, 7, the
                // second round returns true; a position that cannot be fetched is passed over.
                uint32_t id = 0;
                if (shelf.m_sharedUserIDs.FetchItemAt(i, &id) && id == currentUserID) return true;
            }
            return false;
        }
        case CMOXShelvesModel::eAllShelves:
            return true;
        default:
            return false;
    }
}

void CMOXShelvesSortFilterProxyModel::SetShelfSearch(const CZQString& text) {
    if (text.IsEmpty()) {
        m_searchExpression.reset();
        m_searchPattern = CZQString();
    } else {
        // The expression refers to the pattern: it goes before the text changes.
        m_searchExpression.reset();
        // The stars let the text match anywhere: "fix" becomes "*fix*". The text goes in
        // unescaped, so wildcards typed by the user keep working.
        m_searchPattern = "*";
        m_searchPattern.Append(text);
        m_searchPattern.Append("*");
        m_searchExpression = std::make_unique<CVRWildcardExp>(m_searchPattern, false, true);
    }
    invalidate();
}

bool CMOXShelvesSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // A row the base rejects stays hidden; the search can only narrow further.
    if (!CVRQTreeViewSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent)) return false;
    if (!sourceModel() || !m_searchExpression || m_searchPattern.IsEmpty()) return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const auto* item = dynamic_cast<const CMOXShelfModelItem*>(GetItemForIndex(index));
    // Rows that carry no shelf are kept, whatever the search says.
    if (!item || !item->shelf) return true;
    return m_searchExpression->IsMatch(item->shelf->m_description) || m_searchExpression->IsMatch(item->shelf->m_name) ||
           m_searchExpression->IsMatch(CZQStringFromQString(item->branchText)) ||
           m_searchExpression->IsMatch(CZQStringFromQString(item->ownerText)) ||
           m_searchExpression->IsMatch(CZQStringFromQString(item->sharedWithText));
}

Qt::ItemFlags CMOXShelvesSortFilterProxyModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = CVRQTreeViewSortFilterProxyModel::flags(index);
    // Only the item's type counts here: a shelf item takes drops even while its shelf pointer is
    // null.
    if (dynamic_cast<const CMOXShelfModelItem*>(GetItemForIndex(index))) flags |= Qt::ItemIsDropEnabled;
    return flags;
}

Qt::DropActions CMOXShelvesSortFilterProxyModel::supportedDropActions() const {
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

QStringList CMOXShelvesSortFilterProxyModel::mimeTypes() const {
    // These are the two forms dropMimeData tests for, so change both together.
    return {QStringLiteral("text/uri-list"), QString::fromUtf8(kFileListMimeType)};
}

bool CMOXShelvesSortFilterProxyModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                                   const QModelIndex& parent) {
    if (!data || (!data->hasUrls() && !data->hasFormat(QString::fromUtf8(kFileListMimeType)))) return false;
    if (action == Qt::LinkAction) return false;
    // An ignored drop of an accepted type counts as handled with nothing done; copies and moves go
    // on to the base.
    if (action == Qt::IgnoreAction) return true;
    return CVRQTreeViewSortFilterProxyModel::dropMimeData(data, action, row, column, parent);
}
