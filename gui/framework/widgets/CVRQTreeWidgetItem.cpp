#include "gui/framework/widgets/CVRQTreeWidgetItem.h"

#include <QDate>
#include <QDateTime>
#include <QIcon>
#include <QLocale>
#include <QTreeWidget>

#include <cmath>

#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/models/MOXSortKeys.h"

// ---- item data helpers ----

void ZQQt_SetTreeItemDataVoidPtr(QTreeWidgetItem* item, void* value) {
    if (item) item->setData(0, Qt::UserRole, QVariant::fromValue(value));
}

void* ZQQt_GetTreeItemDataVoidPtr(const QTreeWidgetItem* item) {
    if (!item) return nullptr;
    const QVariant v = item->data(0, Qt::UserRole);
    if (v.userType() == QMetaType::VoidStar) return v.value<void*>();
    QVariant converted = v;
    if (!converted.convert(QMetaType::VoidStar)) return nullptr;
    return converted.value<void*>();
}

void ZQQt_SetTreeItemDataRecordID(QTreeWidgetItem* item, unsigned value) {
    if (item) item->setData(0, Qt::UserRole, QVariant(value));
}

void ZQQt_SetTreeItemDataUInt(QTreeWidgetItem* item, unsigned value) { ZQQt_SetTreeItemDataRecordID(item, value); }

unsigned ZQQt_GetTreeItemDataRecordID(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toUInt() : 0xFFFFFFFFu;
}

unsigned ZQQt_GetTreeItemDataUInt(const QTreeWidgetItem* item, unsigned defaultValue) {
    return item ? item->data(0, Qt::UserRole).toUInt() : defaultValue;
}

void ZQQt_SetTreeItemDataInt(QTreeWidgetItem* item, int value) {
    if (item) item->setData(0, Qt::UserRole, QVariant(value));
}

int ZQQt_GetTreeItemDataInt(const QTreeWidgetItem* item, int defaultValue) {
    return item ? item->data(0, Qt::UserRole).toInt() : defaultValue;
}

void ZQQt_SetTreeItemDataCZQString(QTreeWidgetItem* item, const CZQString& value) {
    if (item) item->setData(0, Qt::UserRole, ToQString(value));
}

void ZQQt_GetTreeItemDataCZQString(const QTreeWidgetItem* item, CZQString& out) {
    out = CZQString();
    if (item) out = CZQStringFromQString(item->data(0, Qt::UserRole).toString());
}

// ---- construction ----

CVRQTreeWidgetItem::CVRQTreeWidgetItem(int type) : QTreeWidgetItem(type) {}

CVRQTreeWidgetItem::CVRQTreeWidgetItem(QTreeWidget* tree, int type) : QTreeWidgetItem(type) {
    if (tree) tree->addTopLevelItem(this);
}

CVRQTreeWidgetItem::CVRQTreeWidgetItem(QTreeWidget* tree, QTreeWidgetItem* preceding, int type)
    : QTreeWidgetItem(type) {
    if (!tree) return;
    if (!preceding || tree->isSortingEnabled()) {
        tree->addTopLevelItem(this);
    } else {
        tree->insertTopLevelItem(tree->indexOfTopLevelItem(preceding) + 1, this);
    }
}

CVRQTreeWidgetItem::CVRQTreeWidgetItem(QTreeWidgetItem* parent, QTreeWidgetItem* preceding, int type)
    : QTreeWidgetItem(type) {
    if (!parent) return;
    QTreeWidget* tree = parent->treeWidget();
    if (!preceding || (tree && tree->isSortingEnabled())) {
        parent->addChild(this);
        return;
    }
    // Reading the child index makes the parent carry out a pending sort first.
    const int at = parent->indexOfChild(preceding);
    parent->insertChild(at >= 0 ? at + 1 : 0, this);
}

CVRQTreeWidgetItem::CVRQTreeWidgetItem(QTreeWidget* tree, const QStringList& texts, int type)
    : QTreeWidgetItem(type) {
    for (int i = 0; i < texts.size(); ++i) setData(i, Qt::DisplayRole, texts.at(i));
    if (tree) tree->addTopLevelItem(this);
}

CVRQTreeWidgetItem::CVRQTreeWidgetItem(QTreeWidgetItem* parent, const QStringList& texts, int type)
    : QTreeWidgetItem(type) {
    for (int i = 0; i < texts.size(); ++i) setData(i, Qt::DisplayRole, texts.at(i));
    if (parent) parent->addChild(this);
}

// ---- values ----

void CVRQTreeWidgetItem::SetSortValue(int col, const QVariant& value) { setData(col, kVRQSortValueRole, value); }

void CVRQTreeWidgetItem::setText(int col, const QString& text) { setData(col, Qt::DisplayRole, text); }

void CVRQTreeWidgetItem::setText(int col, const QString& text, int sortValue) {
    setText(col, text);
    SetSortValue(col, QVariant(sortValue));
}

void CVRQTreeWidgetItem::setText(int col, const QString& text, unsigned sortValue) {
    setText(col, text);
    SetSortValue(col, QVariant(sortValue));
}

void CVRQTreeWidgetItem::setText(int col, const QString& text, const QString& sortText) {
    setText(col, text);
    SetSortValue(col, QVariant(sortText));
}

void CVRQTreeWidgetItem::setULong(int col, unsigned value) { setText(col, QString::number(value), value); }

void CVRQTreeWidgetItem::setInt(int col, int value) { setText(col, QString::number(value), value); }

void CVRQTreeWidgetItem::setDouble(int col, double value) {
    setText(col, QString::number(value, 'g', 6));
    SetSortValue(col, QVariant(value));
}

void CVRQTreeWidgetItem::setPixmap(int col, const QPixmap& pixmap) {
    setData(col, Qt::DecorationRole, QIcon(pixmap));
    SetSortValue(col, QVariant(static_cast<qint64>(pixmap.cacheKey())));
}

void CVRQTreeWidgetItem::setDateTime(int col, const CVRDateTime& value, bool withTime, const CZQString& text) {
    if (value.IsDateTimeSet()) {
        QDateTime local;
        GetQDateTimeLocal(value, local);
        SetSortValue(col, local);
        if (text.GetLength() != 0) {
            setText(col, ToQString(text));
        } else if (withTime) {
            setText(col, QLocale::system().toString(local, QLocale::ShortFormat));
        } else {
            setText(col, QLocale::system().toString(local.date(), QLocale::ShortFormat));
        }
    } else if (text.GetLength() != 0) {
        setText(col, ToQString(text));
    }
}

void CVRQTreeWidgetItem::setDate(int col, const CVRDate& value, const CZQString& text) {
    if (value.IsDateTimeSet()) {
        QDate date;
        GetQDate(value, date);
        SetSortValue(col, date);
        setText(col, text.GetLength() != 0 ? ToQString(text) : QLocale::system().toString(date, QLocale::ShortFormat));
    } else if (text.GetLength() != 0) {
        setText(col, ToQString(text));
    }
}

void CVRQTreeWidgetItem::setSortOrder(int col, int sortValue) { SetSortValue(col, QVariant(sortValue)); }

// ---- pseudo-disabled rows ----

void CVRQTreeWidgetItem::setPsuedoDisabled(bool on) {
    for (int col = 0; col < columnCount(); ++col) setData(col, kVRQPsuedoDisabledRole, on);
    SetGray(on);
}

bool CVRQTreeWidgetItem::isPsuedoDisabled() const { return data(0, kVRQPsuedoDisabledRole).toBool(); }

void CVRQTreeWidgetItem::SetGray(bool gray) {
    QColor colour(Qt::black);
    if (gray) {
        colour = QColor(Qt::gray);
    } else if (treeWidget()) {
        colour = treeWidget()->palette().color(QPalette::Active, QPalette::Text);
    }
    for (int col = 0; col < columnCount(); ++col) setForeground(col, QBrush(colour));
}

// ---- ordering ----

namespace {

// Ascending, NaN after every number and equal to itself.
int CompareDoubles(double a, double b) {
    const bool nanA = std::isnan(a), nanB = std::isnan(b);
    if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? 1 : -1);
    return a < b ? -1 : (a == b ? 0 : 1);
}

// -1, 0 or 1 when the two sort values settle the order; 2 when they do not.
int CompareSortValues(const QVariant& a, const QVariant& b) {
    if (a.isNull() || a.userType() != b.userType()) return 2;
    switch (a.userType()) {
    case QMetaType::Int: {
        const int x = a.toInt(), y = b.toInt();
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    case QMetaType::UInt: {
        const unsigned x = a.toUInt(), y = b.toUInt();
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    case QMetaType::Double:
        return CompareDoubles(a.toDouble(), b.toDouble());
    case QMetaType::QString: {
        const int r = a.toString().compare(b.toString(), Qt::CaseSensitive);
        return r < 0 ? -1 : (r == 0 ? 0 : 1);
    }
    case QMetaType::QDate: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    case QMetaType::QDateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    default:
        return 2;
    }
}

// -1, 0 or 1 by the first value's type; texts case folded, then exactly.
int DisplayOrder(const QVariant& a, const QVariant& b) {
    switch (a.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return MOXOrderOf(a.toLongLong(), b.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return MOXOrderOf(a.toULongLong(), b.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const int r = CompareDoubles(a.toDouble(), b.toDouble());
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    case QMetaType::QDate:
        return MOXOrderOf(a.toDate(), b.toDate());
    case QMetaType::QDateTime:
        return MOXOrderOf(a.toDateTime(), b.toDateTime());
    default: {
        const QString x = a.toString(), y = b.toString();
        const int folded = x.toLower().compare(y.toLower(), Qt::CaseSensitive);
        if (folded != 0) return folded < 0 ? -1 : 1;
        const int exact = x.compare(y, Qt::CaseSensitive);
        return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
    }
    }
}

}  // namespace

bool CVRQTreeWidgetItem::operator<(const QTreeWidgetItem& other) const {
    // A detached item has no sort column of its own: column 0.
    const int col = treeWidget() ? treeWidget()->sortColumn() : 0;
    const auto compare = [this, &other](int column) {
        const int bySortValue =
            CompareSortValues(data(column, kVRQSortValueRole), other.data(column, kVRQSortValueRole));
        if (bySortValue != 2) return bySortValue;
        return DisplayOrder(data(column, Qt::DisplayRole), other.data(column, Qt::DisplayRole));
    };
    return MOXCompareOnColumn(col, compare) < 0;
}
