// The shown columns of a list (from firstColumn on) narrower than their
// title or than the values of the rows shown, up to cap, as
// "title: width < wanted": what a list fitted to its values must not have.
#pragma once

#include <QAbstractItemView>
#include <QHeaderView>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

namespace tmoxqtest {

inline QStringList NarrowColumns(QTreeView* view, int cap, int firstColumn = 0) {
    QStringList narrow;
    QHeaderView* header = view->header();
    const QAbstractItemView* values = view;
    for (int column = firstColumn; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int wanted = std::min(cap, std::max(header->sectionSizeHint(column), values->sizeHintForColumn(column)));
        if (header->sectionSize(column) < wanted)
            narrow << QStringLiteral("%1: %2 < %3")
                          .arg(view->model()->headerData(column, Qt::Horizontal).toString())
                          .arg(header->sectionSize(column))
                          .arg(wanted);
    }
    return narrow;
}

}  // namespace tmoxqtest
