// The tree widget item of the widget library and the item data helpers.
//
// The helpers keep one value per QTreeWidgetItem in column 0 under the user
// role (a pointer, a record id, a number or a text). A getter given no item
// returns its default; an item without a value gives 0 (or an empty text).
//
// CVRQTreeWidgetItem keeps a typed sort value per column (user role + 1), so
// numbers, dates and texts sort by value rather than by their display text,
// and can mark a row pseudo-disabled (user role + 4): drawn grey, still
// selectable. operator< is the ascending order Qt's sorting uses; a double
// sort value compares by value, NaN after every number.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

enum : int {
    kVRQSortValueRole = Qt::UserRole + 1,
    kVRQPsuedoDisabledRole = Qt::UserRole + 4,
};

void ZQQt_SetTreeItemDataVoidPtr(QTreeWidgetItem* item, void* value);
void* ZQQt_GetTreeItemDataVoidPtr(const QTreeWidgetItem* item);
void ZQQt_SetTreeItemDataRecordID(QTreeWidgetItem* item, unsigned value);
void ZQQt_SetTreeItemDataUInt(QTreeWidgetItem* item, unsigned value);
// No item: 0xFFFFFFFF.
unsigned ZQQt_GetTreeItemDataRecordID(const QTreeWidgetItem* item);
unsigned ZQQt_GetTreeItemDataUInt(const QTreeWidgetItem* item, unsigned defaultValue);
void ZQQt_SetTreeItemDataInt(QTreeWidgetItem* item, int value);
int ZQQt_GetTreeItemDataInt(const QTreeWidgetItem* item, int defaultValue);
void ZQQt_SetTreeItemDataCZQString(QTreeWidgetItem* item, const CZQString& value);
void ZQQt_GetTreeItemDataCZQString(const QTreeWidgetItem* item, CZQString& out);

class CVRQTreeWidgetItem : public QTreeWidgetItem {
public:
    explicit CVRQTreeWidgetItem(int type = Type);
    CVRQTreeWidgetItem(QTreeWidget* tree, int type = Type);
    CVRQTreeWidgetItem(QTreeWidget* tree, QTreeWidgetItem* preceding, int type = Type);
    CVRQTreeWidgetItem(QTreeWidgetItem* parent, QTreeWidgetItem* preceding, int type = Type);
    CVRQTreeWidgetItem(QTreeWidget* tree, const QStringList& texts, int type = Type);
    CVRQTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& texts, int type = Type);

    void setText(int col, const QString& text);
    void setText(int col, const QString& text, int sortValue);
    void setText(int col, const QString& text, unsigned sortValue);
    void setText(int col, const QString& text, const QString& sortText);
    void setULong(int col, unsigned value);
    void setInt(int col, int value);
    void setDouble(int col, double value);
    void setPixmap(int col, const QPixmap& pixmap);
    // A set value becomes the local-time sort value; the display text is
    // `text`, or the system locale's short date (and time) form. An unset
    // value only takes a non-empty `text` as display text.
    void setDateTime(int col, const CVRDateTime& value, bool withTime, const CZQString& text);
    void setDate(int col, const CVRDate& value, const CZQString& text);
    void setSortOrder(int col, int sortValue);

    void setPsuedoDisabled(bool on);
    bool isPsuedoDisabled() const;
    // Grey text in every column, or the tree's palette text colour (black
    // without a tree).
    void SetGray(bool gray);

    bool operator<(const QTreeWidgetItem& other) const override;

    bool m_bActive = true;

private:
    void SetSortValue(int col, const QVariant& value);
};
