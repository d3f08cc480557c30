// CVRQGraphicsGridData: a diagram described as a grid. Row infos are the
// row labels, column infos are (header value, span in node slots), and each
// row of row data lists (node, column index) pairs. The data owns its lists;
// with owns-nodes set (the default) removing a row, or destroying the data,
// deletes the row's nodes too.
//
// CVRQGraphicsGridModel: the scene that lays grid data out. DoLayout puts a
// node of column c on row r at x = 10 + (column width + column spacing) x
// (spans of the columns before c), y = 25 + r x row height; nodes sharing a
// column step one slot right each. Edges follow the nodes into the scene.
// The model never owns the data; the scene owns the placed items until
// RemoveItemsFromScene hands them back.
#pragma once

#include <QGraphicsScene>
#include <QList>
#include <QPair>
#include <QVariant>

class CVRQGraphicsNode;
class QGraphicsTextItem;

class CVRQGraphicsGridData {
public:
    using Cell = QPair<CVRQGraphicsNode*, int>;
    using Row = QList<Cell>;

    CVRQGraphicsGridData();
    // Adopts the three lists, which it then deletes.
    CVRQGraphicsGridData(QList<QVariant>* rowInfos, QList<QPair<QVariant, int> >* columnInfos,
                         QList<Row>* rowData);
    virtual ~CVRQGraphicsGridData();
    CVRQGraphicsGridData(const CVRQGraphicsGridData&) = delete;
    CVRQGraphicsGridData& operator=(const CVRQGraphicsGridData&) = delete;

    void AddRowInfoItem(const QVariant& value);
    void RemoveRowInfoItemAtIndex(int index);
    void AddColumnInfoItem(const QVariant& value, int span);
    void AddColumnInfoItem(const QPair<QVariant, int>& info);
    void RemoveColumnInfoItemAtIndex(int index);
    void AddRowDataItem(QList<Cell>& row);
    void RemoveRowDataItemAtIndex(int index);

    bool GetOwnsNodes() const { return m_ownsNodes; }
    void SetOwnsNodes(bool owns) { m_ownsNodes = owns; }

    QList<QVariant>* GetRowInfos() const { return m_rowInfos; }
    QList<QPair<QVariant, int> >* GetColumnInfos() const { return m_columnInfos; }
    QList<Row>* GetRowData() const { return m_rowData; }

private:
    QList<QVariant>* m_rowInfos;
    QList<QPair<QVariant, int> >* m_columnInfos;
    QList<Row>* m_rowData;
    bool m_ownsNodes = true;
};

class CVRQGraphicsGridModel : public QGraphicsScene {
    Q_OBJECT

public:
    CVRQGraphicsGridModel(CVRQGraphicsGridData* data, QObject* parent = nullptr);
    CVRQGraphicsGridModel(CVRQGraphicsGridData* data, const QRectF& sceneRect, QObject* parent = nullptr);
    CVRQGraphicsGridModel(CVRQGraphicsGridData* data, double x, double y, double width, double height,
                          QObject* parent = nullptr);
    ~CVRQGraphicsGridModel() override;

    void DoLayout();
    // Takes every item out of the scene without deleting it.
    void RemoveItemsFromScene();

    double GetColumnSpacing() const { return m_columnSpacing; }
    void SetColumnSpacing(double spacing) { m_columnSpacing = spacing; }
    double GetRowHeight() const { return m_rowHeight; }
    void SetRowHeight(double height) { m_rowHeight = height; }
    double GetColumnWidth() const { return m_columnWidth; }
    void SetColumnWidth(double width) { m_columnWidth = width; }
    CVRQGraphicsGridData* GetGridData() const { return m_gridData; }
    void SetGridData(CVRQGraphicsGridData* data) { m_gridData = data; }

    // The x of the first node of column `column`: 10 past the slots of the
    // column infos before it (a column beyond them counts only those there).
    double ColumnX(int column) const;

private:
    void DeletePlaceholder();

    double m_columnSpacing = 35;
    double m_rowHeight = 70;
    double m_columnWidth = 70;
    CVRQGraphicsGridData* m_gridData;
    QGraphicsTextItem* m_placeholder = nullptr;
};
