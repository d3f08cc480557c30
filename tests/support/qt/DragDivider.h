// A column divider of a list dragged by the user: the column resized while
// the mouse is down on the header, as a drag does, so that a list fitting
// its columns takes the width as the user's.
#pragma once

#include <QHeaderView>
#include <QPoint>
#include <QtTest>

namespace tmoxqtest {

inline void DragDivider(QHeaderView* header, int column, int width) {
    QWidget* dividers = header->viewport();
    QTest::mousePress(dividers, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    header->resizeSection(column, width);
    QTest::mouseRelease(dividers, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

}  // namespace tmoxqtest
