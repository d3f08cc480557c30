// The tree model base of the client's list and tree panes: a tree of
// CVRQAbstractModelItem nodes under one invisible CVRQRootModelItem.
//
// Every index carries its node as internal pointer; the invalid index
// stands for the root, and no index carries it. The model keeps no per-row
// caches: each answer is read from the tree when asked. The nodes answer
// what only the concrete pane knows: a cell's value (Data), whether the row
// passes a proxy's filter (NeedToShowItem) and how two rows compare on a
// column (LessThanByColumn: -1, 0 or 1, always ascending).
//
// Rows hang off column 0: a cell of another column has no children, and the
// invalid index (the root) has no flags, as Qt's model rules require.
//
// Node operations tell no model: a caller changing a shown tree wraps the
// change in the model's insert, remove or reset notifications.
#pragma once

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CVRQAbstractModel;
class CVRQAbstractSortFilterProxyModel;

class CVRQAbstractModelItem {
public:
    // With a parent, the node appends itself to it.
    explicit CVRQAbstractModelItem(CVRQAbstractModelItem* parent = nullptr);
    CVRQAbstractModelItem(const CVRQAbstractModelItem&) = delete;
    CVRQAbstractModelItem& operator=(const CVRQAbstractModelItem&) = delete;
    // Deletes the children, the last one first.
    virtual ~CVRQAbstractModelItem();

    virtual QVariant Data(int column, int role) const = 0;
    virtual bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) = 0;
    virtual int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const = 0;
    virtual bool HasChildren() const;
    // The parent's model; only the root answers from a field of its own.
    virtual CVRQAbstractModel* GetModel() const;

    CVRQAbstractModelItem* GetParent() const { return m_parent; }
    CVRQAbstractModelItem* ChildItem(int row) const;
    int ChildCount() const { return m_children.size(); }
    // 0 without a parent; -1 when the parent does not list the node.
    int Row() const;
    // Moves a child listed under another parent; a child already listed
    // here, or null, changes nothing.
    void AppendChild(CVRQAbstractModelItem* child);
    void InsertChild(int position, CVRQAbstractModelItem* child);
    // The caller owns the child; its parent field is left as it was.
    CVRQAbstractModelItem* TakeChild(int row);
    void ClearChildList();
    bool IsItemMyAncestor(const CVRQAbstractModelItem* item) const;

    // Comparison helpers for LessThanByColumn: -1, 0 or 1.
    static int CompareByString(const CZQString& a, const CZQString& b, bool ignoreCase);
    static int CompareByQString(const QString& a, const QString& b, Qt::CaseSensitivity sensitivity);
    static int CompareByUTF8Buffers(const unsigned char* a, const unsigned char* b, int limit, bool ignoreCase,
                                    unsigned sizeA, unsigned sizeB);
    static int CompareByInteger(int a, int b);
    static int CompareByUnsignedInteger(unsigned a, unsigned b);
    static int CompareByInteger64(qint64 a, qint64 b);
    static int CompareByUnsignedInteger64(quint64 a, quint64 b);
    // NaN sorts after every number and equals NaN, so the order is the same
    // whichever side asks.
    static int CompareByDouble(double a, double b);
    static int CompareByCVRDateTime(const CVRDateTime& a, const CVRDateTime& b, bool toTheSecond);
    static int CompareByQDate(const QDate& a, const QDate& b);
    static int CompareByQDateTime(const QDateTime& a, const QDateTime& b);

private:
    void Adopt(int position, CVRQAbstractModelItem* child);

    CVRQAbstractModelItem* m_parent = nullptr;
    QList<CVRQAbstractModelItem*> m_children;
};

class CVRQRootModelItem : public CVRQAbstractModelItem {
public:
    explicit CVRQRootModelItem(CVRQAbstractModel* model) : m_model(model) {}

    QVariant Data(int, int) const override { return QVariant(); }
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel*) override { return true; }
    int LessThanByColumn(int, const CVRQAbstractModelItem*) const override { return 0; }
    CVRQAbstractModel* GetModel() const override { return m_model; }

private:
    CVRQAbstractModel* m_model;
};

class CVRQAbstractModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit CVRQAbstractModel(QObject* parent = nullptr);
    ~CVRQAbstractModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Invalid index: the root; an index of another model: null.
    CVRQAbstractModelItem* GetItemForIndex(const QModelIndex& index) const;
    // Null and the root: the invalid index.
    QModelIndex GetIndexForModelItem(const CVRQAbstractModelItem* item) const;
    // Appends under a valid parent index of this model (not at the top).
    bool InsertItemAtIndex(CVRQAbstractModelItem* item, QModelIndex& parent);
    // A valid index: removes and deletes its node; invalid: empties the model.
    void DeleteNodeAtIndex(QModelIndex index);
    void DeleteNodeForModelItem(CVRQAbstractModelItem* item);
    void InitializeModel();
    CVRQRootModelItem* GetRootItem() const { return m_root; }

protected:
    // The node of a parent index: the root for the invalid index, null for
    // an index of another model.
    CVRQAbstractModelItem* NodeOf(const QModelIndex& parent) const;
    // As NodeOf, but rows hang off column 0 only: a cell of another column
    // has no children (Qt's rule for tree models).
    CVRQAbstractModelItem* ChildParentOf(const QModelIndex& parent) const;

private:
    CVRQRootModelItem* m_root;
};
