// The list of a comparison of two labels: a flat model over the dialog's
// label difference records (five columns: the difference, the branch, the
// file and the file's version in each label; rows tinted by kind), the proxy
// that sorts its columns and hides rows by kind and by a search of the file
// path, and the view with its widths and two-level header sorting.
//
// Rows point at the records; the list and its records belong to the owner,
// which keeps them alive for the model's lifetime.
#pragma once

#include <QAbstractItemModel>
#include <QList>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"
#include "gui/operations/CMOXLabelTreeView.h"

class CMOXLabelDiffDlg;
class CMOXLabelDiffItem;
class CMOXLabelDiffItemList;

// One node: the invisible root (no record; its data are the header texts)
// or one record's row. Only the root has children, which it owns.
class CMOXLabelDiffTreeModelItem {
public:
    enum Column { kColumnDifference, kColumnBranch, kColumnFile, kColumnFirstVersion, kColumnSecondVersion };
    static constexpr int kColumnCount = 5;

    CMOXLabelDiffTreeModelItem() = default;
    CMOXLabelDiffTreeModelItem(CMOXLabelDiffItem* record, CMOXLabelDiffTreeModelItem* parent);
    virtual ~CMOXLabelDiffTreeModelItem();
    CMOXLabelDiffTreeModelItem(const CMOXLabelDiffTreeModelItem&) = delete;
    CMOXLabelDiffTreeModelItem& operator=(const CMOXLabelDiffTreeModelItem&) = delete;

    // Takes ownership.
    void appendChild(CMOXLabelDiffTreeModelItem* child);
    // Null outside 0 to childCount() - 1.
    CMOXLabelDiffTreeModelItem* child(int row) const;
    int childCount() const;
    int columnCount() const { return kColumnCount; }
    QVariant data(int column, int role) const;
    // The index among the parent's children; 0 for the root, -1 when the
    // parent does not hold this node.
    int row() const;
    CMOXLabelDiffTreeModelItem* parent() const { return m_parent; }
    CMOXLabelDiffItem* record() const { return m_record; }

private:
    QList<CMOXLabelDiffTreeModelItem*> m_children;
    CMOXLabelDiffItem* m_record = nullptr;
    CMOXLabelDiffTreeModelItem* m_parent = nullptr;
};

class CMOXLabelDiffTreeModel : public QAbstractItemModel {
public:
    // One row per non-null record of records (null allowed), in list order.
    CMOXLabelDiffTreeModel(const CZQString& firstLabel, const CZQString& secondLabel,
                           CMOXLabelDiffItemList* records, QObject* parent);
    ~CMOXLabelDiffTreeModel() override;

    // Rows under item for the model's records; nothing for a null item or
    // list.
    void SetupModel(CMOXLabelDiffTreeModelItem* item);
    // Moves the records of more onto the model's list and its rows, under
    // one reset; more keeps its count with empty positions. A null argument
    // only resets the model.
    void AppendItemsToModel(CMOXLabelDiffItemList* more);
    // The record of a source index (null for the root or an invalid index).
    static CMOXLabelDiffItem* RecordAt(const QModelIndex& index);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

private:
    CMOXLabelDiffTreeModelItem* NodeOf(const QModelIndex& index) const;

    CZQString m_firstLabel;
    CZQString m_secondLabel;
    CMOXLabelDiffTreeModelItem* m_root;
    CMOXLabelDiffItemList* m_records;
};

// Sorting by the view's header keys (the difference as its text, branch
// and file ignoring case, versions as numbers with an empty one first), the
// three show options and a case-insensitive search of the file path, set by
// the owner with setFilterFixedString.
class CMOXLabelDiffTreeProxyModel : public CVRQTreeViewSortFilterProxyModel {
public:
    // view: the view whose header gives the sort keys (not owned); without
    // one the proxy sorts by the column asked for.
    explicit CMOXLabelDiffTreeProxyModel(QObject* parent, QTreeView* view = nullptr);

    void SetFilterOptions(bool showMissing, bool showDifferent, bool showIdentical);

protected:
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool m_showMissing = true;
    bool m_showDifferent = true;
    bool m_showIdentical = true;
};

// The view of the label differences dialog.
class CMOXLabelDiffTreeView : public CMOXLabelTreeView {
    Q_OBJECT

public:
    explicit CMOXLabelDiffTreeView(QWidget* parent) : CMOXLabelTreeView(parent) {}

    void SetLabelDiffWindow(CMOXLabelDiffDlg* dialog) { m_dialog = dialog; }

private:
    CMOXLabelDiffDlg* m_dialog = nullptr;
};
