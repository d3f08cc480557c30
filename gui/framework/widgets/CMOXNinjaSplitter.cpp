/*
 * Supplies splitter handles that can be dragged but draw nothing, by overriding the handle's paint
 * event and the splitter's handle factory.
 */
#include "gui/framework/widgets/CMOXNinjaSplitter.h"

CMOXNinjaSplitterHandle::CMOXNinjaSplitterHandle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent) {}

void CMOXNinjaSplitterHandle::paintEvent(QPaintEvent*) {}

CMOXNinjaSplitter::CMOXNinjaSplitter(QWidget* parent) : QSplitter(parent), m_orientation(Qt::Horizontal) {}

CMOXNinjaSplitter::CMOXNinjaSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent), m_orientation(orientation) {}

void CMOXNinjaSplitter::setOrientation(Qt::Orientation orientation) {
    // Stored separately because createHandle reads this member for handles made later.
    m_orientation = orientation;
    QSplitter::setOrientation(orientation);
}

QSplitterHandle* CMOXNinjaSplitter::createHandle() { return new CMOXNinjaSplitterHandle(m_orientation, this); }
