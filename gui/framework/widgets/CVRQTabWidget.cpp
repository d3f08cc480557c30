/*
 * Lets a user drag a tab's page out into its own window, hides and restores tabs, and paints a
 * marker on tabs that hold data. The bar follows the mouse, runs the drag and, if nobody takes the
 * drop, signals the widget, which passes the page to the tear-off handler or opens a window
 * itself. Records in m_tabs are looked up by page pointer, because Qt's index of a tab shifts as
 * others are hidden. A record outlasts hiding and goes when its page is torn off or destroyed. The
 * splitter classes at the end stand apart from all this.
 */
#include "gui/framework/widgets/CVRQTabWidget.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDrag>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QStyleOptionTab>

#include "gui/framework/dialogs/MOXIconSet.h"

// ---- the tab bar ----

CVRQTabBar::CVRQTabBar(QWidget* parent) : QTabBar(parent) {}

// Null when the bar's parent is not a CVRQTabWidget; mouseMoveEvent then leaves dragging to Qt.
CVRQTabWidget* CVRQTabBar::tabWidget() const { return qobject_cast<CVRQTabWidget*>(parentWidget()); }

void CVRQTabBar::tabInserted(int index) {
    QTabBar::tabInserted(index);
    // A new tab starts without the has-data mark. A hidden tab that is shown again also comes
    // through here, so setTabVisible must set the mark after insertTab.
    setTabData(index, false);
}

void CVRQTabBar::mousePressEvent(QMouseEvent* e) {
    m_pressPosition = e->pos();
    // This is -1 when the press hits no tab; CanTearOffTab then finds no page and refuses the
    // drag.
    m_pressedTab = tabAt(m_pressPosition);
    QTabBar::mousePressEvent(e);
}

void CVRQTabBar::mouseMoveEvent(QMouseEvent* e) {
    CVRQTabWidget* owner = tabWidget();
    // A tear-off starts only once the mouse has left the bar, so moves inside it still reach Qt's
    // own tab handling. With a press at (40, 10) and the mouse at (46, -5), the distance is 6 + 15
    // = 21, which passes a start distance of 10, and y = -5 lies outside the bar.
    const bool takeOver = owner && owner->CanTearOffTab(m_pressedTab) && (e->buttons() & Qt::LeftButton) &&
                          !m_pressPosition.isNull() &&
                          (e->pos() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance() &&
                          !rect().contains(e->pos());
    if (!takeOver) {
        QTabBar::mouseMoveEvent(e);
        return;
    }
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("action"), QByteArray("application/tab-detach"));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (QWidget* page = owner->widget(m_pressedTab)) {
        const QPixmap shot = page->grab();
        QPixmap faded(shot.size());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(0.5);
        painter.drawPixmap(0, 0, shot);
        // The painter has to finish before the pixmap it draws on is handed to the drag.
        painter.end();
        drag->setPixmap(faded);
    }
    // exec() returns only when the drag has ended. IgnoreAction means that no drop target accepted
    // it, and the page is then torn off at the mouse position. The signal reaches slotTearOffTab
    // only while tear-off is enabled.
    if (drag->exec(Qt::MoveAction) == Qt::IgnoreAction) emit signalTearOffInitiated(m_pressedTab, QCursor::pos());
    e->accept();
}

const QPixmap* CVRQTabBar::DataIndicatorPixmap(int index) const {
    const bool current = index == currentIndex();
    switch (shape()) {
    case RoundedNorth:
        return current ? g_ppixmapVRTabDataActiveTop : g_ppixmapVRTabDataInactiveTop;
    case RoundedWest:
        return current ? g_ppixmapVRTabDataActiveLeft : g_ppixmapVRTabDataInactiveLeft;
    case RoundedSouth:
        return current ? g_ppixmapVRTabDataActiveBottom : g_ppixmapVRTabDataInactiveBottom;
    // The remaining shapes have no marker picture, and paintEvent then draws nothing for the tab.
    default:
        return nullptr;
    }
}

QPoint CVRQTabBar::GetDataIndicatorDrawLocation(int index, const QPixmap& picture) const {
    QStyleOptionTab option;
    initStyleOption(&option, index);
    const QRect tab = option.rect;
    // The marker is placed from the style's frame width f. For a bottom bar with f = 2, a tab at
    // left 100, 80 wide, with bottom 29, and a 10 by 6 picture, x is 100 + 40 - 5 = 135 and y is
    // 29 - 2 - 6 + 2 = 23.
    const int f = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    switch (shape()) {
    case RoundedWest:
        return QPoint(tab.left() + f - 1, tab.top() + 8);
    case RoundedSouth:
        return QPoint(tab.left() + tab.width() / 2 - picture.width() / 2, tab.bottom() - f - picture.height() + 2);
    default:
        return QPoint(tab.left() + tab.width() / 2 - picture.width() / 2, tab.top() + f - 1);
    }
}

void CVRQTabBar::paintEvent(QPaintEvent* e) {
    // Qt paints the tabs first so that the markers end up on top of them.
    QTabBar::paintEvent(e);
    QPainter painter(this);
    for (int i = 0; i < count(); ++i) {
        if (!tabData(i).toBool()) continue;
        const QPixmap* picture = DataIndicatorPixmap(i);
        if (picture) painter.drawPixmap(GetDataIndicatorDrawLocation(i, *picture), *picture);
    }
}

void CVRQTabBar::SetTabClosable(int index, bool closable) {
    // An index outside the visible tabs is ignored.
    if (index < 0 || index >= count()) return;
    const auto side = static_cast<ButtonPosition>(style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, this));
    if (closable) {
        auto* button = new CVRQTabCloseButton(this);
        connect(button, &QAbstractButton::clicked, this, [this, button]() {
            const auto buttonSide =
                static_cast<ButtonPosition>(style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, this));
            // The tab is searched for at the click rather than captured, since its index changes
            // when tabs are inserted, removed or moved. The signal only asks for the close; the
            // tab stays until a receiver removes it.
            for (int i = 0; i < count(); ++i) {
                if (tabButton(i, buttonSide) == button) {
                    emit tabCloseRequested(i);
                    return;
                }
            }
        });
        setTabButton(index, side, button);
    } else if (QWidget* old = tabButton(index, side)) {
        // The bar lets go of the button before it is deleted, so it keeps no pointer to a dead
        // widget.
        setTabButton(index, side, nullptr);
        delete old;
    }
}

// ---- the close button ----

CVRQTabCloseButton::CVRQTabCloseButton(QWidget* parent) : QAbstractButton(parent) {
    // Clicking the button must not take the keyboard focus away from the page.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolTip(QStringLiteral("Close Tab"));
    // The tab bar reserves room for a tab button by its current size, so the size is set at
    // construction.
    resize(sizeHint());
}

QSize CVRQTabCloseButton::sizeHint() const {
    // Polishing first makes sure that the metrics come from the style as finally applied to this
    // widget.
    ensurePolished();
    return QSize(style()->pixelMetric(QStyle::PM_TabCloseIndicatorWidth, nullptr, this),
                 style()->pixelMetric(QStyle::PM_TabCloseIndicatorHeight, nullptr, this));
}

QSize CVRQTabCloseButton::minimumSizeHint() const { return sizeHint(); }

void CVRQTabCloseButton::enterEvent(QEvent* e) {
    // paintEvent draws the hover state from underMouse(), so entering and leaving need a repaint.
    // A disabled button has no hover look and skips it.
    if (isEnabled()) update();
    QAbstractButton::enterEvent(e);
}

void CVRQTabCloseButton::leaveEvent(QEvent* e) {
    if (isEnabled()) update();
    QAbstractButton::leaveEvent(e);
}

void CVRQTabCloseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_AutoRaise;
    // Raised stands for plain hovering: a pressed or checked button shows its Sunken or On state
    // instead.
    if (isEnabled() && underMouse() && !isChecked() && !isDown()) option.state |= QStyle::State_Raised;
    if (isChecked()) option.state |= QStyle::State_On;
    if (isDown()) option.state |= QStyle::State_Sunken;
    if (auto* bar = qobject_cast<QTabBar*>(parentWidget())) {
        const auto side = static_cast<QTabBar::ButtonPosition>(
            style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
        // The button counts as selected when it sits on the current tab, which lets the style draw
        // it differently there.
        if (bar->tabButton(bar->currentIndex(), side) == this) option.state |= QStyle::State_Selected;
    }
    style()->drawPrimitive(QStyle::PE_IndicatorTabClose, &option, &painter, this);
}

// ---- the tab widget ----

CVRQTabWidget::CVRQTabWidget(QWidget* parent) : QTabWidget(parent) {
    // The bar is installed before any tab is added, as Qt requires of setTabBar(). tabBar() casts
    // without a check and relies on this bar staying in place. The object name is the one Qt gives
    // its own bar, so lookups by that name still work.
    auto* bar = new CVRQTabBar(this);
    bar->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    setTabBar(bar);
}

CVRQTabWidget::~CVRQTabWidget() {
    // The pages are deleted after this (with the widget's children): their
    // going no longer concerns the list.
    while (!m_tabs.isEmpty()) DropTab(m_tabs.size() - 1);
}

void CVRQTabWidget::DropTab(int logicalIndex) {
    // The index must be valid, as takeAt() does not check it. Disconnecting before the delete
    // keeps the page's later destruction from calling back into this widget.
    TabInfo* info = m_tabs.takeAt(logicalIndex);
    disconnect(info->pageGone);
    delete info;
}

CVRQTabBar* CVRQTabWidget::tabBar() const { return static_cast<CVRQTabBar*>(QTabWidget::tabBar()); }

void CVRQTabWidget::SetEnableTabTearOff(bool enable) {
    // Returning on an unchanged value keeps the connection single; a second one would run
    // slotTearOffTab twice for one drop.
    if (enable == m_tearOffEnabled) return;
    m_tearOffEnabled = enable;
    if (enable) {
        connect(tabBar(), SIGNAL(signalTearOffInitiated(int, const QPoint&)), this,
                SLOT(slotTearOffTab(int, const QPoint&)));
    } else {
        disconnect(tabBar(), SIGNAL(signalTearOffInitiated(int, const QPoint&)), this,
                   SLOT(slotTearOffTab(int, const QPoint&)));
    }
}

void CVRQTabWidget::tabInserted(int index) {
    QTabWidget::tabInserted(index);
    QWidget* page = widget(index);
    // A page that setTabVisible puts back is still listed, so it keeps its record and its lock and
    // gets no second one.
    if (logicalIndexOf(page) != -1) return;
    auto* info = new TabInfo;
    info->page = page;
    m_tabs.insert(std::max(0, std::min(index, m_tabs.size())), info);
    // A page its owner deletes (after taking its tab away, say) leaves the
    // list with it, so that no measure reads it afterwards.
    if (page)
        info->pageGone = connect(page, &QObject::destroyed, this, [this, page] {
            const int logical = logicalIndexOf(page);
            if (logical != -1) DropTab(logical);
        });
}

int CVRQTabWidget::logicalIndexOf(QWidget* page) const {
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs.at(i)->page == page) return i;
    }
    return -1;
}

bool CVRQTabWidget::tabVisible(int logicalIndex) const {
    return logicalIndex >= 0 && logicalIndex < m_tabs.size() && m_tabs.at(logicalIndex)->visible;
}

void CVRQTabWidget::setTabVisible(int logicalIndex, bool visible) {
    if (logicalIndex < 0 || logicalIndex >= m_tabs.size()) return;
    TabInfo* info = m_tabs.at(logicalIndex);
    if (info->visible == visible) return;
    int position = 0;
    // Counts the visible tabs ahead of this one to turn the logical index into Qt's. With visible
    // flags 1, 0, 1, 0, showing logical tab 3 gives position 2.
    for (int i = 0; i < logicalIndex; ++i) position += m_tabs.at(i)->visible ? 1 : 0;
    if (visible) {
        insertTab(position, info->page, info->icon, info->title);
        setTabToolTip(position, info->tooltip);
        setTabHasData(position, info->hasData);
    } else {
        const int index = indexOf(info->page);
        if (index == currentIndex()) setCurrentIndex(0);
        // Title, tooltip, icon and mark live in Qt's tab and vanish with it, so they are copied to
        // the record before removeTab. The page itself is not deleted by removeTab.
        info->title = tabText(index);
        info->tooltip = tabToolTip(index);
        info->icon = tabIcon(index);
        info->hasData = tabHasData(index);
        removeTab(index);
    }
    // Changed last, so slots that run during the insertion or removal still see the former state.
    info->visible = visible;
}

void CVRQTabWidget::LockTab(int logicalIndex, bool locked) {
    // The lock only affects CanTearOffTab; it can be set on a hidden tab too.
    if (logicalIndex >= 0 && logicalIndex < m_tabs.size()) m_tabs.at(logicalIndex)->locked = locked;
}

bool CVRQTabWidget::TabLocked(int logicalIndex) const {
    return logicalIndex >= 0 && logicalIndex < m_tabs.size() && m_tabs.at(logicalIndex)->locked;
}

bool CVRQTabWidget::CanTearOffTab(int index) const {
    if (!m_tearOffEnabled) return false;
    // Takes Qt's index, unlike TabLocked, and reaches the record through the page.
    QWidget* page = widget(index);
    if (!page) return false;
    const int logical = logicalIndexOf(page);
    return logical != -1 && !m_tabs.at(logical)->locked;
}

// While a tab is visible its mark is held by the bar; the record's hasData is filled only when the
// tab is hidden.
bool CVRQTabWidget::tabHasData(int index) const { return tabBar()->tabData(index).toBool(); }

void CVRQTabWidget::setTabHasData(int index, bool hasData) { tabBar()->setTabData(index, hasData); }

void CVRQTabWidget::SetTabToolTipForTabPage(QWidget* page, const QString& tooltip) {
    if (page) setTabToolTip(indexOf(page), tooltip);
}

void CVRQTabWidget::SetTabClosable(int index, bool closable) { tabBar()->SetTabClosable(index, closable); }

void CVRQTabWidget::slotTearOffTab(int index, const QPoint& dropPoint) {
    QWidget* page = widget(index);
    if (!CanTearOffTab(index) || !page) return;
    const int logical = logicalIndexOf(page);
    // A handler, if set, replaces the built-in tear-off. It is not owned here. A false result
    // means that the page stayed, so its record is kept.
    const bool tornOff =
        m_tearOffHandler ? m_tearOffHandler->PerformTearOff(page, dropPoint) : PerformTearOff(page, dropPoint);
    if (!tornOff) return;
    // Taking a page from Qt's tabs leaves m_tabs alone, so the record is dropped here, before the
    // signal.
    if (logical != -1) DropTab(logical);
    emit signalTabTornOff(page);
}

bool CVRQTabWidget::PerformTearOff(QWidget* page, const QPoint& dropPoint) {
    if (!page) return false;
    auto* window = new QMainWindow(this->window(), Qt::Window);
    // Read before setCentralWidget, which reparents the page and so takes its tab, and the title
    // with it, away.
    window->setWindowTitle(tabText(indexOf(page)));
    window->setContentsMargins(0, 0, 0, 0);
    window->setCentralWidget(page);
    // Reparenting hides a widget, so the page is shown again.
    page->setVisible(true);
    // A receiver may put the window into an MDI area during this call. The parent is checked
    // straight afterwards: a subwindow is placed in the area's coordinates, a free window in
    // global ones.
    emit signalNewMainWindow(window);
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (sub && area) {
        sub->resize(page->size());
        sub->move(area->mapFromGlobal(dropPoint));
        sub->show();
    } else {
        window->resize(page->size());
        window->move(dropPoint);
        window->show();
    }
    return true;
}

QSize CVRQTabWidget::MyMakeMinimumSizeHint() const {
    QSize size = QTabWidget::minimumSizeHint();
    if (count() == 0) return size;
    int pages = 0;
    // Goes through the records rather than Qt's tabs, so hidden pages count too and showing one
    // does not raise the minimum.
    for (const TabInfo* info : m_tabs) {
        if (info->page) pages = std::max(pages, info->page->minimumSizeHint().height());
    }
    // With page minimums of 90 and 200, a bar 24 high and a largest margin of 9, the height is 200
    // + 24 + 4 = 228. A bar at the side adds no height.
    int wanted = pages;
    if (tabPosition() != West && tabPosition() != East) wanted += tabBar()->minimumSizeHint().height();
    if (QWidget* first = widget(0); first && first->layout()) {
        const QMargins m = first->layout()->contentsMargins();
        wanted += std::max({m.left(), m.top(), m.right(), m.bottom()}) / 2;
    }
    size.setHeight(std::max(size.height(), wanted));
    return size;
}

QSize CVRQTabWidget::minimumSizeHint() const {
    QStyleOption option;
    option.rect = rect();
    option.palette = palette();
    const QSize size = style()->sizeFromContents(QStyle::CT_TabWidget, &option, MyMakeMinimumSizeHint(), this);
    return size.expandedTo(QApplication::globalStrut());
}

// ---- the splitter ----

CVRQSplitterHandle::CVRQSplitterHandle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent) {
    if (g_ppixmapSplitterHorizontal) m_indicator = *g_ppixmapSplitterHorizontal;
}

void CVRQSplitterHandle::EnsureCorrectIndicatorOrientation() {
    if (m_indicatorOrientation == orientation()) return;
    // Turns the picture by 90 degrees, so 30 by 4 becomes 4 by 30. m_indicatorOrientation records
    // how it now lies, which keeps repeated calls from turning it again.
    m_indicator = m_indicator.transformed(QTransform(0, 1, -1, 0, 0, 0));
    m_indicatorOrientation = orientation();
}

QSize CVRQSplitterHandle::sizeHint() const {
    QSize size = QSplitterHandle::sizeHint();
    if (!m_drawCustomIndicator) return size;
    // This method is const and cannot turn the picture, so it swaps width and height when the turn
    // is still due. A 30 by 4 picture with padding 1 gives a thickness of 4 + 2 = 6 either way.
    const bool rotated = m_indicatorOrientation != orientation();
    if (orientation() == Qt::Vertical) {
        const int extent = rotated ? m_indicator.width() : m_indicator.height();
        size.setHeight(extent + 2 * m_padding);
    } else {
        const int extent = rotated ? m_indicator.height() : m_indicator.width();
        size.setWidth(extent + 2 * m_padding);
    }
    return size;
}

void CVRQSplitterHandle::paintEvent(QPaintEvent* e) {
    QSplitterHandle::paintEvent(e);
    if (!m_drawCustomIndicator) return;
    EnsureCorrectIndicatorOrientation();
    QPainter painter(this);
    if (orientation() == Qt::Vertical) {
        // Centred along the handle and padded across it: a 30 wide picture on a 200 wide handle
        // starts at 85.
        painter.drawPixmap(static_cast<int>((width() - m_indicator.width()) * 0.5), m_padding, m_indicator);
    } else {
        painter.drawPixmap(m_padding, static_cast<int>((height() - m_indicator.height()) * 0.5), m_indicator);
    }
}

QSplitterHandle* CVRQSplitter::createHandle() { return new CVRQSplitterHandle(orientation(), this); }
