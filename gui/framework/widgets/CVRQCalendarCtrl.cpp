/*
 * Builds a date field whose value lives in the picker's edit and check box, while the popup
 * calendar works on a copy. The popup takes that copy in showEvent, changes it as the user clicks
 * or types, and gives it back through SetDate only on a release over a cell or on Space, Return or
 * Enter. Dates from the popup and from callers meet in putValue, which keeps the check box in step
 * with the edit. The cell geometry is computed when the popup is shown, and painting, hit testing
 * and partial repaints depend on it. Tab moves through the picker's own children first and then
 * leaves to the window.
 */
#include "gui/framework/widgets/CVRQCalendarCtrl.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <functional>

#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"

// ---- the edit ----

CVRQDateTimeEdit::CVRQDateTimeEdit(QWidget* parent) : QDateTimeEdit(parent) {
    setMinimumDate(QDate(1753, 1, 1));
}

void CVRQDateTimeEdit::wheelEvent(QWheelEvent* event) {
    if (hasFocus()) {
        QDateTimeEdit::wheelEvent(event);
    } else {
        // An ignored wheel event goes on to the parent, so a surrounding scroll area can scroll.
        event->ignore();
    }
}

void CVRQDateTimeEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && event->modifiers().testFlag(Qt::KeypadModifier)) {
        // The base class gets a copy of the event without the keypad flag. Qt looks at the
        // original event to decide whether a parent sees the key too, so the copy's accepted state
        // is carried back.
        QKeyEvent plain(event->type(), key, event->modifiers() & ~Qt::KeypadModifier, event->text(),
                        event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QDateTimeEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

// ---- the popup calendar ----

CVRQPopupCalendar::CVRQPopupCalendar(CVRQCalendarCtrl* parent)
    : QFrame(parent, Qt::Popup), m_picker(parent), m_forwardArrow(this), m_backArrow(this) {
    // The font must be set before setFixedSize, because sizeHint measures with it, and the size
    // before the arrows, whose height is an eighth of the popup's. A font set in pixels reports a
    // point size of -1 and stays as it is.
    m_calendarFont = font();
    if (m_calendarFont.pointSize() > 9) {
        m_calendarFont.setPointSize(m_calendarFont.pointSize() - 2);
        m_calendarFont.setWeight(75);
    }
    setFixedSize(sizeHint());
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    QPalette pal = palette();
    pal.setBrush(backgroundRole(), QBrush(pal.color(QPalette::Light)));
    setPalette(pal);
    const std::pair<CVRQClickableLabel*, QPixmap*> arrows[] = {{&m_forwardArrow, g_ppixmapArrowRight},
                                                               {&m_backArrow, g_ppixmapArrowLeft}};
    for (const auto& [arrow, picture] : arrows) {
        // Without a picture the arrow is an empty raised box that still takes clicks.
        if (picture) arrow->setPixmap(*picture);
        arrow->setFixedSize(18, height() / 8 - 1);
        arrow->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        arrow->setLineWidth(2);
        arrow->setFocusPolicy(Qt::NoFocus);
    }
    connect(&m_forwardArrow, &CVRQClickableLabel::clicked, this, &CVRQPopupCalendar::OnForwardClick);
    connect(&m_backArrow, &CVRQClickableLabel::clicked, this, &CVRQPopupCalendar::OnPreviousClick);
}

// Room for 7 columns and 8 rows: title, weekday names and six weeks. With "Wed" 30 wide and a line
// height of 15 the popup is 232 by 149.
QSize CVRQPopupCalendar::sizeHint() const {
    const QFontMetrics fm(m_calendarFont);
    const double w = fm.horizontalAdvance(tr("Wed"));
    const double h = fm.height();
    return QSize(static_cast<int>(7 * w * 1.1 + 1), static_cast<int>(8 * h * 1.2 + 5));
}

// Qt counts Monday as 1 and Sunday as 7, so going back by the weekday number lands on the Sunday
// before: 1 May 2024 is a Wednesday (3), which gives 28 April. A first day on a Sunday stays put,
// otherwise a whole week would precede it. At most 6 leading days and 31 month days make 37, so
// the 42 cells hold any month.
QDate CVRQPopupCalendar::GridStart(const QDate& date) {
    const QDate first(date.year(), date.month(), 1);
    const int weekday = first.dayOfWeek();
    return weekday == Qt::Sunday ? first : first.addDays(-weekday);
}

// 31 January 2023 moved to month 2 gives min(31, 28), the 28th. The year and month must form a
// real date.
QDate CVRQPopupCalendar::ChangeMonth(const QDate& date, int year, int month) {
    const int days = QDate(year, month, 1).daysInMonth();
    return QDate(year, month, std::min(date.day(), days));
}

// Moves the selected day, not just the view, and leaves the picker's date alone. addMonths
// shortens the day where needed and does not restore it: 31 January, 28 February, then 28 March.
// Dropping the mouse date lets the shown month follow the selection.
void CVRQPopupCalendar::OnForwardClick() {
    m_selectedDate = m_selectedDate.addMonths(1);
    ResetMouseMoveDate();
    update();
}

void CVRQPopupCalendar::OnPreviousClick() {
    m_selectedDate = m_selectedDate.addMonths(-1);
    ResetMouseMoveDate();
    update();
}

// Must run before painting or hit testing, since the fields start at 0; showEvent does it. A popup
// of 232 by 149 gets rows of 18, columns of 32 and a grid top of 41.
void CVRQPopupCalendar::ComputeCalendarDimensions() {
    m_innerWidth = width() - 2;
    m_innerHeight = height() - 5;
    m_rowHeight = m_innerHeight / 8;
    m_columnWidth = m_innerWidth / 7;
    m_gridTop = 2 * m_rowHeight + 5;
}

// Neighbouring boxes touch without sharing a pixel: with columns of 32, column 0 covers x 2 to 33
// and column 1 starts at 34. The last column has no neighbour and ends one pixel earlier, at 224.
// GetPaintRect's arithmetic depends on these edges.
QRect CVRQPopupCalendar::ComputeBoundingBoxforDayAt(int column, int row) const {
    const int top = m_gridTop + row * m_rowHeight;
    const int right = (column + 1) * m_columnWidth + (column <= 5 ? 1 : 0);
    return QRect(QPoint(column * m_columnWidth + 2, top + 1), QPoint(right, top + m_rowHeight));
}

// While a mouse button is held after a press, m_mouseMoveDate pins the month, so the grid stays
// still even when the selected day belongs to a neighbouring month. Otherwise the selected day's
// month is shown.
QDate CVRQPopupCalendar::shownMonth() const { return m_mouseMoveDate.isValid() ? m_mouseMoveDate : m_selectedDate; }

// Tests the same boxes that paintEvent draws, so what is clicked is what is seen. Points on the
// title, the weekday row or outside the grid give an invalid date, which the mouse handlers take
// as no day.
QDate CVRQPopupCalendar::calculateDateFromMouseEvent(const QPointF& position) const {
    const QDate month = shownMonth();
    if (!month.isValid()) return {};
    const QPoint point = position.toPoint();
    const QDate start = GridStart(month);
    for (int cell = 0; cell < 42; ++cell) {
        if (ComputeBoundingBoxforDayAt(cell % 7, cell / 7).contains(point)) return start.addDays(cell);
    }
    return {};
}

// Where the popup goes: below the picker, 15 pixels in; above it when the
// bottom would leave the screen.
void CVRQPopupCalendar::showEvent(QShowEvent* event) {
    if (m_picker) {
        QPoint place = m_picker->mapToGlobal(QPoint(15, m_picker->height()));
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && place.y() + height() - 1 > screen->availableGeometry().bottom()) {
            place = m_picker->mapToGlobal(QPoint(15, -height()));
        }
        move(place);
    }
    m_backArrow.move(5, 3);
    m_forwardArrow.move(width() - 22, 3);
    // GetDate is invalid while the picker's box is unchecked. The date chosen here is only the
    // popup's copy; closing without a choice leaves the picker as it was.
    m_selectedDate = m_picker ? m_picker->GetDate() : QDate();
    // An unset picker opens on today.
    if (!m_selectedDate.isValid()) m_selectedDate = QDate::currentDate();
    ComputeCalendarDimensions();
    ResetMouseMoveDate();
    QFrame::showEvent(event);
}

// Besides drawing, this records where the selected cell is, which GetPaintRect needs for the next
// key.
void CVRQPopupCalendar::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QDate month = shownMonth();
    if (!month.isValid()) return;
    QPainter p(this);
    p.setClipRegion(event->region());
    p.setFont(m_calendarFont);
    const QPalette& pal = palette();
    const QPen defaultPen = p.pen();
    p.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)));
    p.fillRect(QRect(QPoint(1, 1), QPoint(m_innerWidth, m_rowHeight + 5)), pal.color(QPalette::Highlight));
    for (const CVRQClickableLabel* arrow : {&m_backArrow, &m_forwardArrow}) {
        p.fillRect(arrow->geometry().adjusted(2, 2, -2, -2), pal.color(QPalette::Button));
    }
    p.setPen(pal.color(QPalette::HighlightedText));
    p.drawText(QRect(QPoint(1, 1), QPoint(m_innerWidth - 1, m_rowHeight + 4)), Qt::AlignCenter,
               QLocale().toString(month, QStringLiteral("MMMM, yyyy")));
    p.setPen(defaultPen);
    const QDate start = GridStart(month);
    for (int i = 0; i < 7; ++i) {
        const QRect box(QPoint(i * m_columnWidth + 1, m_rowHeight + 6),
                        QPoint((i + 1) * m_columnWidth, 2 * m_rowHeight + 4));
        // The first grid row starts on a Sunday, so its own dates supply the weekday names in the
        // user's language.
        p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, QLocale().toString(start.addDays(i), QStringLiteral("ddd")));
    }
    p.drawLine(0, 2 * m_rowHeight + 3, m_innerWidth, 2 * m_rowHeight + 3);
    const QDate today = QDate::currentDate();
    for (int cell = 0; cell < 42; ++cell) {
        const QDate day = start.addDays(cell);
        const QRect box = ComputeBoundingBoxforDayAt(cell % 7, cell / 7);
        const QRect textBox(QPoint(box.left(), box.top() + 1), QPoint(box.left() + m_columnWidth - 1, box.top() + m_rowHeight));
        const bool inMonth = day.month() == month.month() && day.year() == month.year();
        if (day == m_selectedDate) {
            const QRect selection(QPoint(box.left() + 1, box.top() + 1), QPoint(box.right(), box.bottom() + 1));
            // These edges are those of the last painted selection. After a key moves the day they
            // still describe the old cell until the repaint.
            m_selLeft = selection.left();
            m_selTop = selection.top();
            m_selRight = selection.right();
            m_selBottom = selection.bottom();
            p.fillRect(selection, pal.color(QPalette::Highlight));
            p.setPen(pal.color(QPalette::HighlightedText));
        } else if (inMonth) {
            p.setPen(defaultPen);
        } else {
            p.setPen(pal.color(QPalette::Mid));
        }
        p.drawText(textBox, Qt::AlignHCenter | Qt::AlignTop, QString::number(day.day()));
        // Today gets its red frame only within the shown month, not when it appears as a greyed
        // leading or trailing day. The frame is drawn over a selection too.
        if (day == today && inMonth) {
            p.setPen(QColor(255, 0, 0));
            p.drawRect(box);
        }
    }
}

// Only the centred title text reacts, not the whole bar: a text 80 wide in a popup 232 wide covers
// x 76 to 155.
QRect CVRQPopupCalendar::titleHitRect() const {
    const QFontMetrics fm(font());
    const int width = fm.horizontalAdvance(QLocale().toString(m_selectedDate, QStringLiteral("MMMM, yyyy")));
    return QRect((this->width() - width) / 2, 1, width, fm.height());
}

void CVRQPopupCalendar::openMonthMenu(const QPoint& globalPos) {
    // The flag is shared by every popup calendar. menu.exec runs its own event loop, so another
    // press could arrive here while a menu is still open.
    static bool bCurrentlyDisplayed = false;
    if (bCurrentlyDisplayed) return;
    const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
    QMenu menu(this);
    for (const char* name : names) menu.addAction(tr(name));
    bCurrentlyDisplayed = true;
    const QAction* chosen = menu.exec(globalPos);
    bCurrentlyDisplayed = false;
    // The actions were added in month order, so index 2 is March, month 3. A dismissed menu
    // returns null, which is not in the list: -1 + 1 gives 0 and the date stays.
    const int month = menu.actions().indexOf(const_cast<QAction*>(chosen)) + 1;
    if (month >= 1) m_selectedDate = ChangeMonth(m_selectedDate, m_selectedDate.year(), month);
    ResetMouseMoveDate();
    update();
}

void CVRQPopupCalendar::mousePressEvent(QMouseEvent* event) {
    if (titleHitRect().contains(event->pos())) {
        openMonthMenu(event->globalPos());
        return;
    }
    // Pins the month before the selection changes. With May 2024 shown, a press on the first cell
    // selects 28 April; if the grid then switched to April, its first cell would be 31 March and
    // the release at the same spot would pick that day instead.
    m_mouseMoveDate = m_selectedDate;
    const QDate day = calculateDateFromMouseEvent(event->localPos());
    if (day.isValid()) {
        m_selectedDate = day;
        update();
    }
    // The base class closes a popup when the press falls outside it.
    QFrame::mousePressEvent(event);
}

void CVRQPopupCalendar::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) return;
    const QDate day = calculateDateFromMouseEvent(event->localPos());
    // Dragging off the grid keeps the last day that was under the pointer.
    if (day.isValid()) {
        m_selectedDate = day;
        update();
    }
}

// Only a release over a cell hands the day over and closes the popup. Elsewhere the popup stays
// open with its selection and just unpins the month. SetDate also checks the picker's box if it
// was unchecked.
void CVRQPopupCalendar::mouseReleaseEvent(QMouseEvent* event) {
    const QDate day = calculateDateFromMouseEvent(event->localPos());
    if (day.isValid()) {
        m_selectedDate = day;
        if (m_picker) m_picker->SetDate(day);
        hide();
    }
    ResetMouseMoveDate();
}

// Works out the neighbouring cell from the old selection's edges, so one rectangle covers the cell
// left and the cell entered. With columns of 32, column 2 is selected from x 67 to 97; Left starts
// at 2 * 67 - 97 - 3 = 34, the left edge of column 1. Keys that can jump farther repaint
// everything.
QRect CVRQPopupCalendar::GetPaintRect(int key) const {
    const int l = m_selLeft, t = m_selTop, r = m_selRight, b = m_selBottom;
    const int w = width(), h = height();
    switch (key) {
    case Qt::Key_Left:
        // From column 0 the day before is at the end of the row above: with edges 3 and 33 the sum
        // is -30, so two full-width rows are repainted. Right does the same from the last column,
        // with the row below.
        if (2 * l - r - 3 < 0) return QRect(QPoint(0, 2 * t - b - 3), QPoint(w - 1, b));
        return QRect(QPoint(2 * l - r - 3, t - 1), QPoint(r, b));
    case Qt::Key_Up:
        return QRect(QPoint(l - 1, 2 * t - b - 3), QPoint(r, b));
    case Qt::Key_Right:
        if (2 * r - l + 4 > w - 1) return QRect(QPoint(0, t - 1), QPoint(w - 1, 2 * b - t + 2));
        return QRect(QPoint(l - 1, t - 1), QPoint(2 * r - l + 2, b));
    case Qt::Key_Down:
        return QRect(QPoint(l - 1, t - 1), QPoint(r, 2 * b - t + 2));
    default:
        return QRect(0, 0, w, h);
    }
}

void CVRQPopupCalendar::keyPressEvent(QKeyEvent* event) {
    const QDate before = m_selectedDate;
    QDate after = before;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_picker) m_picker->SetDate(m_selectedDate);
        hide();
        return;
    case Qt::Key_Home: after = QDate(before.year(), before.month(), 1); break;
    case Qt::Key_End: after = QDate(before.year(), before.month(), before.daysInMonth()); break;
    case Qt::Key_Left: after = before.addDays(-1); break;
    case Qt::Key_Right: after = before.addDays(1); break;
    case Qt::Key_Up: after = before.addDays(-7); break;
    case Qt::Key_Down: after = before.addDays(7); break;
    case Qt::Key_PageUp: after = before.addMonths(-1); break;
    case Qt::Key_PageDown: after = before.addMonths(1); break;
    default:
        // Escape ends up here, and the base class closes the popup without touching the picker.
        QFrame::keyPressEvent(event);
        return;
    }
    m_selectedDate = after;
    ResetMouseMoveDate();
    // Another month changes the whole grid and title. Within the month only the old and new cells
    // need painting, and the rectangle is right because the recorded edges are still the old
    // cell's.
    if (after.month() != before.month() || after.year() != before.year()) {
        update();
    } else {
        update(GetPaintRect(event->key()));
    }
}

// ---- the picker ----

QString CVRQCalendarCtrl::defaultDateFormat;
QString CVRQCalendarCtrl::defaultTimeFormat;
bool CVRQCalendarCtrl::initializeDefaults = false;

// Runs once per process, from the first picker. Formats assigned after that are kept and serve
// later pickers; a later change of the default locale has no effect.
void CVRQCalendarCtrl::setupDefaultFormats() {
    if (initializeDefaults) return;
    initializeDefaults = true;
    defaultTimeFormat = QLocale().timeFormat(QLocale::ShortFormat);
    defaultDateFormat = QLocale().dateFormat(QLocale::ShortFormat);
}

// The child widgets are members, so they are destroyed before the QFrame base and take themselves
// off its child list; Qt does not delete them a second time. The edit gets its first value before
// the signals are connected, so construction announces no change.
CVRQCalendarCtrl::CVRQCalendarCtrl(QWidget* parent)
    : QFrame(parent), m_checkBox(this), m_edit(this), m_button(QStringLiteral("..."), this), m_popup(this) {
    setupDefaultFormats();
    m_checkBox.setChecked(true);
    m_checkBox.setFocusPolicy(Qt::ClickFocus);
    QtFixNoTextCheckBoxSize(&m_checkBox);
    m_checkBox.setMinimumSize(m_checkBox.sizeHint());
    m_edit.setDateTime(QDateTime::currentDateTime());
    m_edit.setDisplayFormat(defaultDateFormat);
    m_edit.setFocusPolicy(Qt::ClickFocus);
    // Lets eventFilter see the edit's keys before the edit does.
    m_edit.installEventFilter(this);
    m_edit.setContextMenuPolicy(Qt::NoContextMenu);
    m_button.setFocusPolicy(Qt::NoFocus);
    m_button.setDefault(false);
    // In a dialog, push buttons are auto-default; without this, Return could open the calendar
    // instead of pressing the dialog's default button.
    m_button.setAutoDefault(false);
    m_button.setFixedSize(52, 34);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(&m_checkBox, 0, Qt::AlignVCenter);
    row->addWidget(&m_edit, 1);
    row->addWidget(&m_button, 0);
    // clicked, unlike toggled, fires only for the user's action, so setChecked does not run
    // applyEnabling twice.
    connect(&m_checkBox, &QCheckBox::clicked, this, &CVRQCalendarCtrl::CheckClicked);
    connect(&m_button, &QPushButton::clicked, this, &CVRQCalendarCtrl::ButtonClicked);
    connect(&m_edit, &QDateTimeEdit::dateChanged, this, &CVRQCalendarCtrl::InternalDateChanged);
    connect(&m_edit, &QDateTimeEdit::timeChanged, this, &CVRQCalendarCtrl::InternalTimeChanged);
    // The control itself takes the Tab focus, while its children start without it; focusInEvent
    // passes the focus inward.
    setFocusPolicy(Qt::WheelFocus);
}

// Emits on each call, even if the state is the same as before, so callers that want no repeat must
// check first, as putValue does.
void CVRQCalendarCtrl::applyEnabling() {
    const bool active = m_checkBox.isChecked() && m_checkBox.isEnabled();
    m_edit.setEnabled(active);
    m_button.setEnabled(active);
    emit stateChanged(active);
}

void CVRQCalendarCtrl::CheckClicked() { applyEnabling(); }

void CVRQCalendarCtrl::setChecked(bool checked) {
    m_checkBox.setChecked(checked);
    applyEnabling();
}

void CVRQCalendarCtrl::setCheckable(bool checkable) {
    m_checkable = checkable;
    m_checkBox.setVisible(checkable);
    // Without a visible check box the user could not enable the field, so the edit and button are
    // then enabled whatever the box holds.
    const bool enabled = !checkable || m_checkBox.isChecked();
    m_edit.setEnabled(enabled);
    m_button.setEnabled(enabled);
}

void CVRQCalendarCtrl::setIncludeTime(bool includeTime) {
    m_includeTime = includeTime;
    if (!includeTime) {
        m_edit.setDisplayFormat(defaultDateFormat);
        return;
    }
    m_edit.setDisplayFormat(defaultDateFormat + QLatin1Char(' ') + defaultTimeFormat);
    // Switching the time on puts in the current time, so a caller with its own time must call
    // SetDateTime afterwards.
    m_edit.setTime(QTime::currentTime());
}

void CVRQCalendarCtrl::setReadOnly(bool readOnly) {
    // A read-only edit stays enabled, so it would keep its normal background; the disabled colour
    // is put into every colour group to make it look locked.
    QPalette pal = palette();
    const QColor base = readOnly ? pal.color(QPalette::Disabled, QPalette::Base) : pal.color(QPalette::Active, QPalette::Base);
    pal.setBrush(QPalette::Base, QBrush(base));
    m_edit.setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    m_checkBox.setEnabled(!readOnly);
    m_button.setEnabled(!readOnly);
    m_edit.setReadOnly(readOnly);
    m_edit.setPalette(pal);
}

void CVRQCalendarCtrl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) m_edit.setReadOnly(!isEnabled());
    QFrame::changeEvent(event);
}

void CVRQCalendarCtrl::setAccessibleName(const QString& name) {
    // Assistive tools read the child that has the focus, so each part carries the name. The
    // qualified call reaches QWidget's version; for this object the plain name would mean this
    // method again.
    for (QWidget* w : std::initializer_list<QWidget*>{&m_checkBox, &m_edit, &m_button, this}) {
        w->QWidget::setAccessibleName(name);
    }
}

void CVRQCalendarCtrl::setAccessibleDescription(const QString& description) {
    for (QWidget* w : std::initializer_list<QWidget*>{&m_checkBox, &m_edit, &m_button, this}) {
        w->QWidget::setAccessibleDescription(description);
    }
}

void CVRQCalendarCtrl::ButtonClicked() {
    m_popup.show();
    // Keys go to the popup while it is open; the button then has the focus once it closes.
    m_button.setFocus();
}

bool CVRQCalendarCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_edit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        m_popup.show();
        m_button.setFocus();
        // Consumed, so the edit does not also treat the space as input.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void CVRQCalendarCtrl::InternalDateChanged(const QDate&) { emit dateChanged(m_edit.date()); }
void CVRQCalendarCtrl::InternalTimeChanged(const QTime&) { emit timeChanged(m_edit.time()); }

QDate CVRQCalendarCtrl::GetDate() const { return m_checkBox.isChecked() ? m_edit.date() : QDate(); }

// The leading :: is needed because the member functions named SetDate hide the global one.
bool CVRQCalendarCtrl::GetDate(CVRDate& date) const { return ::SetDate(date, GetDate()); }

QDateTime CVRQCalendarCtrl::GetDateTime() const { return m_checkBox.isChecked() ? m_edit.dateTime() : QDateTime(); }

bool CVRQCalendarCtrl::GetDateTime(CVRDateTime& dateTime) const { return SetFromLocalQDateTime(dateTime, GetDateTime()); }

// An invalid value leaves the edit's date in place, so checking the box again brings it back. A
// valid one is put in before the box is checked: a slot on dateChanged that runs then gets the new
// date as its argument, while GetDate() is still invalid until the box is checked.
void CVRQCalendarCtrl::putValue(bool valid, const std::function<void()>& put) {
    if (!valid) {
        if (m_checkBox.isChecked()) setChecked(false);
        return;
    }
    put();
    if (!m_checkBox.isChecked()) setChecked(true);
}

void CVRQCalendarCtrl::SetDate(const QDate& date) {
    putValue(date.isValid(), [&] { m_edit.setDate(date); });
}

void CVRQCalendarCtrl::SetDate(const CVRDate& date) {
    // Starts out invalid, and a value that is still invalid after the conversion unchecks the box.
    QDate value;
    GetQDate(date, value);
    SetDate(value);
}

void CVRQCalendarCtrl::SetDateTime(const QDateTime& dateTime) {
    putValue(dateTime.isValid(), [&] { m_edit.setDateTime(dateTime); });
}

void CVRQCalendarCtrl::SetDateTime(const CVRDateTime& dateTime) {
    QDateTime value;
    GetQDateTimeLocal(dateTime, value);
    SetDateTime(value);
}

QSize CVRQCalendarCtrl::sizeHint() const { return QWidget::sizeHint(); }

// Focus order inside: check box (while checkable), edit, button (each while
// enabled); past either end the window's own chain takes over.
bool CVRQCalendarCtrl::focusNextPrevChild(bool next) {
    QList<QWidget*> chain;
    if (m_checkable) chain << &m_checkBox;
    if (m_edit.isEnabled()) chain << &m_edit;
    if (m_button.isEnabled()) chain << &m_button;
    QWidget* focused = QApplication::focusWidget();
    const int at = chain.indexOf(focused);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    // The focus comes from outside or sits on the control itself: enter at the first child, or at
    // the last when going backwards.
    if (at < 0 && !chain.isEmpty() && (focused == this || !isAncestorOf(focused))) {
        (next ? chain.first() : chain.last())->setFocus(reason);
        return true;
    }
    const int to = at + (next ? 1 : -1);
    if (at < 0 || to < 0 || to >= chain.size()) {
        // The control takes the focus first, so that the window's chain continues from it and not
        // from a child. The guard keeps focusInEvent from sending the focus straight back inside.
        m_focusPassGuard = true;
        setFocus(reason);
        const bool moved = QFrame::focusNextPrevChild(next);
        // focusInEvent clears the guard as well, but it does not run if the control already had
        // the focus.
        m_focusPassGuard = false;
        return moved;
    }
    chain[to]->setFocus(reason);
    // Going backwards enters the edit at its last section, so further Backtabs walk through the
    // sections in reverse; with day, month and year shown that is index 2.
    if (!next && focused == &m_button && chain[to] == &m_edit) {
        m_edit.setCurrentSectionIndex(m_edit.sectionCount() - 1);
        m_edit.setSelectedSection(m_edit.currentSection());
    }
    return true;
}

// Keyboard focus, a shortcut or the window's activation is passed on to a child, since the frame
// itself has nothing to edit. Other reasons, such as a mouse click, leave the focus on the frame.
void CVRQCalendarCtrl::focusInEvent(QFocusEvent* event) {
    if (m_focusPassGuard) {
        QFrame::focusInEvent(event);
        m_focusPassGuard = false;
        return;
    }
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::ShortcutFocusReason: focusNextPrevChild(true); break;
    case Qt::BacktabFocusReason: focusNextPrevChild(false); break;
    default: break;
    }
}
