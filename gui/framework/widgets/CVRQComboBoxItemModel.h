// CVRQComboBoxItem: one node of the multi-function combo box's entry tree
// (text, icon, data id, check state, depth, separator/disabled/visible
// flags, font and colours). An item owns its children.
//
// CVRQComboBoxItemModel: the tree as a one-column item model for the combo
// box's views. Its answers follow the owner's control mode: in the grouped
// mode the root item itself is the one top row; the check state is shown
// only in the check-box presentation (check-box mode, or grouped with
// multiple selection). Data id 0 is the "<not set>" entry, data id
// 0x80000002 a group or separator row that is never selectable in the list
// presentations.
#pragma once

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QVariant>

#include <cstdint>

class CVRQComboBoxItemModel;
class CVRQMultiFunctionComboBox;

enum : uint32_t { kVRQComboGroupDataId = 0x80000002u };
enum : int { kVRQComboVisibleRole = Qt::UserRole + 1 };

class CVRQComboBoxItem {
public:
    CVRQComboBoxItem(const CVRQComboBoxItemModel* model, const CVRQComboBoxItem* parent, int depth);
    virtual ~CVRQComboBoxItem();
    CVRQComboBoxItem(const CVRQComboBoxItem&) = delete;
    CVRQComboBoxItem& operator=(const CVRQComboBoxItem&) = delete;

    void clear();
    void removeChild(int row);
    // The caller owns the returned item; null outside the list.
    CVRQComboBoxItem* takeChild(int row);
    // The row of the first direct child with the data id, or -1.
    int indexOfChild(unsigned dataId) const;
    void sortChildren();
    // Depth-first, pre-order over the descendants (not the item itself).
    CVRQComboBoxItem* findByData(unsigned dataId) const;
    CVRQComboBoxItem* findByText(const QString& text, Qt::CaseSensitivity cs) const;
    QVariant data(int role);
    bool setData(const QVariant& value, int role);
    void determineCheckStateFromChildren();

    int rowInParent() const;

    const CVRQComboBoxItemModel* const m_model;
    const CVRQComboBoxItem* m_parent;
    QList<CVRQComboBoxItem*> m_children;
    QString m_text;
    QIcon m_icon;
    uint32_t m_dataId = 0;
    int m_checkState = Qt::Unchecked;
    int m_depth;
    bool m_separator = false;
    bool m_disabled = false;
    bool m_visible = true;
    QVariant m_font, m_background, m_foreground;
};

// Lower-cased texts in UTF-16 order.
bool itemLessThan(const CVRQComboBoxItem* a, const CVRQComboBoxItem* b);

class CVRQComboBoxItemModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit CVRQComboBoxItemModel(CVRQMultiFunctionComboBox& owner);
    ~CVRQComboBoxItemModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Sorts without layout signals (the combo box re-sorts its proxy).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    bool setText(const QModelIndex& index, const QString& text);
    int depth(const QModelIndex& index) const;
    QModelIndex insertTopLevel(int row, unsigned dataId, const QString& text);
    void removeTopLevel(int row);
    QSize determineMaxItemSize(const QFontMetrics& fm) const;
    void clear();
    void setCheckStateForChildren(const QModelIndex& index, Qt::CheckState state);
    QModelIndex findByText(const QString& text, Qt::CaseSensitivity cs) const;
    QModelIndex findByData(unsigned dataId) const;
    int findInsertRow(const QString& text) const;
    QModelIndex itemAbove(const QModelIndex& index) const;
    QModelIndex itemBelow(const QModelIndex& index) const;
    bool itemsHaveCheckBox() const;

    CVRQComboBoxItem* itemFromIndex(const QModelIndex& index) const;
    QModelIndex indexOfItem(const CVRQComboBoxItem* item) const;
    CVRQComboBoxItem& root() { return m_root; }

private:
    CVRQComboBoxItem* parentItem(const QModelIndex& parent) const;
    bool grouped() const;

    mutable CVRQComboBoxItem m_root;
    CVRQMultiFunctionComboBox* m_owner;
};
