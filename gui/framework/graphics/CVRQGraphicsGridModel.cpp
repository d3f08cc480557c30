/*
 * Holds the row labels, column dates and node cells of a grid diagram, and places the nodes and
 * their edges in a scene. The data object owns its three lists, and the nodes too when its
 * ownership flag is set; the scene reads the lists at each layout. Row order gives a node's
 * height, while its column number and the spans of the columns before it give its horizontal
 * place. Changing the data moves nothing until DoLayout runs again.
 */
#include "gui/framework/graphics/CVRQGraphicsGridModel.h"

#include <QGraphicsTextItem>

#include "gui/framework/graphics/CVRQGraphicsItems.h"

CVRQGraphicsGridData::CVRQGraphicsGridData()
    : m_rowInfos(new QList<QVariant>), m_columnInfos(new QList<QPair<QVariant, int> >), m_rowData(new QList<Row>) {}

// Takes over the three lists, which must come from new since the destructor deletes them. Any of
// them may be null; adding to or removing from a missing list does nothing.
CVRQGraphicsGridData::CVRQGraphicsGridData(QList<QVariant>* rowInfos, QList<QPair<QVariant, int> >* columnInfos,
                                           QList<Row>* rowData)
    : m_rowInfos(rowInfos), m_columnInfos(columnInfos), m_rowData(rowData) {}

CVRQGraphicsGridData::~CVRQGraphicsGridData() {
    // Rows go through the remove method so that owned nodes are deleted as well; deleting the list
    // alone would free only the pointers.
    if (m_rowData) {
        while (!m_rowData->isEmpty()) RemoveRowDataItemAtIndex(0);
    }
    delete m_rowInfos;
    delete m_columnInfos;
    delete m_rowData;
}

void CVRQGraphicsGridData::AddRowInfoItem(const QVariant& value) {
    if (m_rowInfos) m_rowInfos->append(value);
}

void CVRQGraphicsGridData::RemoveRowInfoItemAtIndex(int index) {
    if (m_rowInfos && index >= 0 && index < m_rowInfos->size()) m_rowInfos->removeAt(index);
}

void CVRQGraphicsGridData::AddColumnInfoItem(const QVariant& value, int span) {
    AddColumnInfoItem(qMakePair(value, span));
}

void CVRQGraphicsGridData::AddColumnInfoItem(const QPair<QVariant, int>& info) {
    if (m_columnInfos) m_columnInfos->append(info);
}

void CVRQGraphicsGridData::RemoveColumnInfoItemAtIndex(int index) {
    if (m_columnInfos && index >= 0 && index < m_columnInfos->size()) m_columnInfos->removeAt(index);
}

// The row is copied, but its cells still point to the caller's nodes.
void CVRQGraphicsGridData::AddRowDataItem(QList<Cell>& row) {
    if (m_rowData) m_rowData->append(row);
}

// Deletes the row's nodes only if the data owns them, so an owned node may stand in just one cell.
// Empty cells hold null, which delete accepts.
void CVRQGraphicsGridData::RemoveRowDataItemAtIndex(int index) {
    if (!m_rowData || index < 0 || index >= m_rowData->size()) return;
    const Row row = m_rowData->takeAt(index);
    if (!m_ownsNodes) return;
    for (const Cell& cell : row) delete cell.first;
}

// --- the scene ---------------------------------------------------------------

CVRQGraphicsGridModel::CVRQGraphicsGridModel(CVRQGraphicsGridData* data, QObject* parent)
    : QGraphicsScene(parent), m_gridData(data) {}

CVRQGraphicsGridModel::CVRQGraphicsGridModel(CVRQGraphicsGridData* data, const QRectF& sceneRect, QObject* parent)
    : QGraphicsScene(sceneRect, parent), m_gridData(data) {}

CVRQGraphicsGridModel::CVRQGraphicsGridModel(CVRQGraphicsGridData* data, double x, double y, double width,
                                             double height, QObject* parent)
    : QGraphicsScene(x, y, width, height, parent), m_gridData(data) {}

CVRQGraphicsGridModel::~CVRQGraphicsGridModel() { DeletePlaceholder(); }

void CVRQGraphicsGridModel::DeletePlaceholder() {
    if (!m_placeholder) return;
    // The placeholder is in no scene once RemoveItemsFromScene has run, but it must still be
    // deleted.
    if (m_placeholder->scene()) m_placeholder->scene()->removeItem(m_placeholder);
    delete m_placeholder;
    m_placeholder = nullptr;
}

// Adds up the widths of the columns before this one. With spacing 20, width 50 and spans 2, 1 and
// 3, column 2 starts at 140 + 70 + 10 = 220. A number past the end counts all columns; a negative
// one gives 10.
double CVRQGraphicsGridModel::ColumnX(int column) const {
    double x = 0;
    const QList<QPair<QVariant, int> >* infos = m_gridData ? m_gridData->GetColumnInfos() : nullptr;
    const int before = infos ? qMin(column, infos->size()) : 0;
    for (int i = 0; i < before; ++i) x += (m_columnSpacing + m_columnWidth) * infos->at(i).second;
    return x + 10;
}

void CVRQGraphicsGridModel::DoLayout() {
    if (!m_gridData) return;
    DeletePlaceholder();
    m_placeholder = new QGraphicsTextItem(QString());
    m_placeholder->setFont(QFont());
    m_placeholder->setPos(0, 0);
    m_placeholder->setVisible(false);
    addItem(m_placeholder);
    if (!m_gridData->GetRowInfos() || !m_gridData->GetColumnInfos() || !m_gridData->GetRowData()) return;

    QList<CVRQGraphicsEdge*> edges;
    double y = 25;
    for (const CVRQGraphicsGridData::Row& row : *m_gridData->GetRowData()) {
        int previousColumn = -1;
        int run = 1;
        for (const CVRQGraphicsGridData::Cell& cell : row) {
            double x = ColumnX(cell.second);
            // Neighbouring cells of the same column stand side by side, the second one step to the
            // right, the third two. Only the cell just before is compared, so a row must keep the
            // cells of a column together.
            if (cell.second == previousColumn) {
                x += run * (m_columnWidth + m_columnSpacing);
                ++run;
            } else {
                run = 1;
            }
            previousColumn = cell.second;
            // An empty cell has already been counted above and so leaves a gap of one step.
            if (!cell.first) continue;
            cell.first->setPos(x, y);
            if (cell.first->scene() != this) addItem(cell.first);
            edges += cell.first->GetEdges();
        }
        y += m_rowHeight;
    }
    // Edges follow once all nodes are placed. The scene check lets an edge that was collected
    // twice be added only once.
    for (CVRQGraphicsEdge* edge : edges)
        if (edge && edge->scene() != this) addItem(edge);
    const QRectF rect = sceneRect();
    // Leaves room at the right and bottom: 800 by 400 becomes 870 by 425. Once set, the rectangle
    // no longer follows the items by itself.
    setSceneRect(rect.x(), rect.y(), rect.width() + 70, rect.height() + 25);
}

void CVRQGraphicsGridModel::RemoveItemsFromScene() {
    const QList<QGraphicsItem*> snapshot = items(Qt::AscendingOrder);
    // Removing an item takes its children out too, so later entries of the snapshot may already
    // have no scene. Removed items are not deleted; they are left to their owner.
    for (QGraphicsItem* item : snapshot)
        if (item->scene()) removeItem(item);
    // The placeholder is the model's own; it is deleted with the model or the next layout.
}
