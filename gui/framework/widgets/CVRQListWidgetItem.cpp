/*
 * Orders two list items by their typed sort values, falling back to their texts.
 */
#include "gui/framework/widgets/CVRQListWidgetItem.h"

#include <QDateTime>

#include "gui/framework/widgets/models/MOXSortKeys.h"

namespace {

const int kSortValueRole = Qt::UserRole + 1;

}  // namespace

bool CVRQListWidgetItem::operator<(const QListWidgetItem& other) const {
    // A list has its one column.
    const auto compare = [this, &other](int) {
        const QVariant a = data(kSortValueRole), b = other.data(kSortValueRole);
        // Both types must match exactly: a signed and an unsigned number are compared by text. The
        // values 9 and 10 sort numerically when both are signed, while as texts "10" comes before
        // "9".
        if (!a.isNull() && a.userType() == b.userType()) {
            switch (a.userType()) {
            case QMetaType::Int:
                return MOXOrderOf(a.toInt(), b.toInt());
            case QMetaType::UInt:
                return MOXOrderOf(a.toUInt(), b.toUInt());
            case QMetaType::QDate:
                return MOXOrderOf(a.toDate(), b.toDate());
            case QMetaType::QDateTime:
                return MOXOrderOf(a.toDateTime(), b.toDateTime());
            default:
                break;
            }
        }
        const QString left = text(), right = other.text();
        const int folded = left.toLower().compare(right.toLower());
        if (folded != 0) return folded < 0 ? -1 : 1;
        // Reached only when the texts differ at most in case; comparing them unfolded gives such
        // pairs a fixed order.
        return MOXOrderOf(left, right);
    };
    return MOXCompareOnColumn(0, compare) < 0;
}
