#include "gui/framework/widgets/CVRQListWidgetItem.h"

#include <QDateTime>

namespace {

const int kSortValueRole = Qt::UserRole + 1;

}  // namespace

bool CVRQListWidgetItem::operator<(const QListWidgetItem& other) const {
    const QVariant a = data(kSortValueRole), b = other.data(kSortValueRole);
    if (!a.isNull() && a.userType() == b.userType()) {
        switch (a.userType()) {
        case QMetaType::Int:
            return a.toInt() < b.toInt();
        case QMetaType::UInt:
            return a.toUInt() < b.toUInt();
        case QMetaType::QDate:
            return a.toDate() < b.toDate();
        case QMetaType::QDateTime:
            return a.toDateTime() < b.toDateTime();
        default:
            break;
        }
    }
    const QString left = text(), right = other.text();
    const int folded = left.toLower().compare(right.toLower());
    if (folded != 0) return folded < 0;
    return left < right;
}
