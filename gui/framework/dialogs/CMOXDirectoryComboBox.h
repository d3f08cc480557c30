// CMOXDirectoryComboBox: the "Look in" combo box of the folder browser. It
// lists the file-system root and then every folder on the way down to the
// shown folder, one level deeper each; each entry carries its full path
// (native separators) as Qt::UserRole and its level as Qt::UserRole + 1. The
// open list indents each entry by its level (one icon width a level).
#pragma once

#include <QList>
#include <QString>

#include "gui/framework/dialogs/CMOXComboBox.h"

class QListWidgetItem;

class CMOXDirectoryComboBox : public CMOXComboBox {
    Q_OBJECT

public:
    static constexpr int kPathRole = Qt::UserRole;
    static constexpr int kLevelRole = Qt::UserRole + 1;

    explicit CMOXDirectoryComboBox(QWidget* parent = nullptr);
    ~CMOXDirectoryComboBox() override;

    // Rebuilds the entries for the path and selects the path's own entry (the
    // last folder before an empty component; the root's for a path outside
    // every root). Always true.
    bool SetPath(const QString& path);
    // The current entry's path.
    QString GetPath() const;

private:
    // Adds the root item when there is none.
    void Init();
    // Appends an entry and gives it its level; its row.
    int AddEntry(const QIcon& icon, const QString& text, const QString& path, int level);

    // Templates of the root entries; owned.
    QList<QListWidgetItem*> m_rootItems;
};

// Indents each entry of the open list by its level.
class CMOXDirectoryComboBoxItemDelegate : public CMOXComboBoxListWidgetDelegate {
    Q_OBJECT

public:
    CMOXDirectoryComboBoxItemDelegate(QAbstractItemView* view, QObject* parent)
        : CMOXComboBoxListWidgetDelegate(view, parent) {}

    // The indent of an entry for the option's decoration width.
    static int IndentFor(const QStyleOptionViewItem& option, const QModelIndex& index);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
