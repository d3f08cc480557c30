/*
 * Draws a ring of lines whose brightness trails off behind a leading line, and moves that leading
 * line on by one at each timer tick. start shows the widget and runs the timer, rotate advances
 * m_currentCounter and asks for a repaint, and paintEvent derives each line's colour from its
 * distance to the counter. Setters that change the geometry go through updateSize, and those that
 * change the pace through updateTimer, so the widget's size and the timer interval follow the
 * fields.
 */
#include "gui/framework/dialogs/WaitingSpinnerWidget.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

WaitingSpinnerWidget::WaitingSpinnerWidget(QWidget* parent, bool centerOnParent, bool disableParentWhenSpinning)
    : QWidget(parent), m_centerOnParent(centerOnParent), m_disableParentWhenSpinning(disableParentWhenSpinning) {
    initialize();
}

// As a dialog window the widget keeps its parent but is not drawn inside it. The modality is set
// after initialize has hidden the widget, because Qt does not apply a change of modality to a
// visible window.
WaitingSpinnerWidget::WaitingSpinnerWidget(Qt::WindowModality modality, QWidget* parent, bool centerOnParent,
                                           bool disableParentWhenSpinning)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_centerOnParent(centerOnParent),
      m_disableParentWhenSpinning(disableParentWhenSpinning) {
    initialize();
    setWindowModality(modality);
    setAttribute(Qt::WA_TranslucentBackground);
}

// Shared by both constructors. The fields and the timer must be set before updateSize and
// updateTimer, which compute from them.
void WaitingSpinnerWidget::initialize() {
    m_color = QColor(66, 99, 160, 255);
    m_roundness = 20;
    m_minimumTrailOpacity = 15;
    m_trailFadePercentage = 70;
    m_revolutionsPerSecond = 1;
    m_numberOfLines = 12;
    m_lineLength = 19;
    m_lineWidth = 4;
    m_innerRadius = 8;
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &WaitingSpinnerWidget::rotate);
    updateSize();
    updateTimer();
    hide();
}

void WaitingSpinnerWidget::setRoundness(double roundness) { m_roundness = qBound(0.0, roundness, 100.0); }

void WaitingSpinnerWidget::setRevolutionsPerSecond(double revolutions) {
    m_revolutionsPerSecond = revolutions;
    updateTimer();
}

// The counter goes back to 0 because its old value may lie beyond the new number of lines.
void WaitingSpinnerWidget::setNumberOfLines(int lines) {
    m_numberOfLines = lines;
    m_currentCounter = 0;
    updateTimer();
}

void WaitingSpinnerWidget::setLineLength(int length) {
    m_lineLength = length;
    updateSize();
}

void WaitingSpinnerWidget::setLineWidth(int width) {
    m_lineWidth = width;
    updateSize();
}

void WaitingSpinnerWidget::setInnerRadius(int radius) {
    m_innerRadius = radius;
    updateSize();
}

int WaitingSpinnerWidget::timerInterval() const { return m_timer->interval(); }

void WaitingSpinnerWidget::updateSize() {
    // The side is twice the reach of a line from the centre: with length 19 and inner radius 8
    // that is 2 * 27 = 54 pixels.
    const int size = 2 * (m_lineLength + m_innerRadius);
    setFixedSize(size, size);
}

void WaitingSpinnerWidget::updateTimer() {
    // One tick moves one line, so a revolution takes as many ticks as there are lines: 12 lines at
    // 1 revolution per second give int(83.3) = 83 ms. Neither factor may be zero.
    m_timer->setInterval(int(1000.0 / (m_numberOfLines * m_revolutionsPerSecond)));
}

// Works in the parent's coordinates: in a parent 300 wide, a spinner 54 wide goes to x = 150 - 27
// = 123.
void WaitingSpinnerWidget::Centre() {
    if (parentWidget() && m_centerOnParent)
        move(parentWidget()->width() / 2 - width() / 2, parentWidget()->height() / 2 - height() / 2);
}

void WaitingSpinnerWidget::updatePosition() { Centre(); }

void WaitingSpinnerWidget::start() {
    Centre();
    m_isSpinning = true;
    show();
    if (parentWidget() && m_disableParentWhenSpinning) parentWidget()->setEnabled(false);
    // A second start while spinning leaves the timer and the counter alone, so the animation does
    // not jump back.
    if (!m_timer->isActive()) {
        m_timer->start();
        m_currentCounter = 0;
    }
}

void WaitingSpinnerWidget::stop() {
    m_isSpinning = false;
    hide();
    if (parentWidget() && m_disableParentWhenSpinning) parentWidget()->setEnabled(true);
    if (m_timer->isActive()) {
        m_timer->stop();
        m_currentCounter = 0;
    }
}

void WaitingSpinnerWidget::rotate() {
    ++m_currentCounter;
    if (m_currentCounter >= m_numberOfLines) m_currentCounter = 0;
    update();
}

// The leading line has the full colour; lines behind it lose alpha in equal steps up to the
// threshold, and those beyond it have the minimum. With 12 lines, a fade of 70 and a minimum of
// 15, the threshold is ceil(7.7) = 8 and the step 0.85 / 9, about 0.094 for an opaque colour:
// distance 8 has alpha 0.24, distance 9 has 0.15.
QColor WaitingSpinnerWidget::currentLineColor(int distance, int lines, double fadePercentage, double minimumOpacity,
                                              QColor color) {
    if (distance == 0) return color;
    const double minimumAlpha = minimumOpacity / 100.0;
    const int threshold = int(std::ceil((lines - 1) * fadePercentage / 100.0));
    if (distance > threshold) {
        color.setAlphaF(minimumAlpha);
        return color;
    }
    // Dividing by threshold + 1 keeps the last fading line still above the minimum, and avoids a
    // division by zero when the threshold is 0.
    const double step = (color.alphaF() - minimumAlpha) / (threshold + 1);
    color.setAlphaF(qBound(0.0, color.alphaF() - step * distance, 1.0));
    return color;
}

void WaitingSpinnerWidget::paintEvent(QPaintEvent*) {
    // Centring again at each paint lets the spinner follow a parent that was resized while it
    // spins.
    Centre();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    if (m_currentCounter >= m_numberOfLines) m_currentCounter = 0;
    for (int i = 0; i < m_numberOfLines; ++i) {
        painter.save();
        // Moves the origin to the widget's centre, turns it to the line's angle and steps out by
        // the inner radius, so that each line is the same rectangle along the x axis. save and
        // restore keep these moves from adding up over the loop.
        painter.translate(m_innerRadius + m_lineLength, m_innerRadius + m_lineLength);
        painter.rotate(360.0 * i / m_numberOfLines);
        painter.translate(m_innerRadius, 0);
        int distance = m_currentCounter - i;
        if (distance < 0) distance += m_numberOfLines;
        painter.setBrush(QBrush(currentLineColor(distance, m_numberOfLines, m_trailFadePercentage,
                                                 m_minimumTrailOpacity, m_color)));
        painter.drawRoundedRect(QRect(0, -(m_lineWidth / 2), m_lineLength, m_lineWidth), m_roundness, m_roundness,
                                Qt::RelativeSize);
        painter.restore();
    }
}
