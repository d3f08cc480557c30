#include "gui/mainframe/CMOXDockWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include <algorithm>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/MOXMenuWindow.h"

namespace {

constexpr int kLargestWidgetSize = 16777215;

// Takes the text before the next "," (or the whole rest when no "," follows)
// off rest; false when nothing is left.
bool TakeField(QString& rest, int& value) {
    if (rest.isEmpty()) return false;
    const int comma = rest.indexOf(QLatin1Char(','));
    value = rest.left(comma).toInt();
    rest = comma < 0 ? QString() : rest.mid(comma + 1);
    return true;
}

}  // namespace

CMOXDockWidgetContainer::CMOXDockWidgetContainer(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags) {}

void CMOXDockWidgetContainer::closeEvent(QCloseEvent* event) {
    QDockWidget::closeEvent(event);
    emit signalWasClosed();
}

CMOXDockWidget::CMOXDockWidget(const QString& title, CMOXDocWindow* mainWindow, QWidget* centralWidget,
                               const CZQString& geometry)
    : QMainWindow(nullptr, Qt::WindowFlags()), m_mainWindow(mainWindow) {
    setWindowTitle(title);
    MOXSetMainProgramIcon(this);
    if (centralWidget) setCentralWidget(centralWidget);
    if (!geometry.IsEmpty()) SetWindowGeometryFromString(geometry);
    m_geometrySaved = !geometry.IsEmpty();
}

CMOXDockWidget::~CMOXDockWidget() {
    if (m_container && parentWidget() == m_container) {
        m_container->setWidget(nullptr);
        setParent(nullptr);
    }
    delete m_container;
}

void CMOXDockWidget::SetWindowGeometryFromString(const CZQString& text) {
    int left = 0, top = 0, width = 0, height = 0;
    QString rest = ToQString(text);
    int fields = 0;
    int* targets[] = {&left, &top, &width, &height};
    // Text without any "," is a dock area alone; otherwise up to four
    // numbers come first (the last may end the text), and only what
    // remains after four of them is the dock area.
    if (rest.contains(QLatin1Char(',')))
        while (fields < 4 && TakeField(rest, *targets[fields])) ++fields;
    if (!rest.isEmpty()) {
        m_dockArea = rest.toInt();
        if (!IsValidDockArea(m_dockArea)) {
            // No area (floating, or a top-level session): the container
            // floats at this rectangle when the window docks.
            m_floating = true;
            m_dockArea = 8;
        }
    }
    // Fields the text lacks keep the empty rectangle's values.
    QRect rect(QPoint(left, top), QPoint(left + width - 1, top + height - 1));
    if (fields < 3) rect.setRight(-1);
    if (fields < 4) rect.setBottom(-1);
    rect.setLeft(std::max(rect.left(), geometry().left() - frameGeometry().left()));
    rect.setTop(std::max(rect.top(), geometry().top() - frameGeometry().top()));
    setGeometry(rect);
}

CZQString CMOXDockWidget::GetWindowGeometryString() const {
    const bool docked = m_mainWindow && m_mainWindow->IsDockedUIMode();
    const QRect rect = (m_container && docked) ? m_container->geometry() : geometry();
    const int area = (docked && IsValidDockArea(m_dockArea)) ? m_dockArea : -1;
    const QString text = QStringLiteral("%1,%2,%3,%4,%5")
                             .arg(rect.left())
                             .arg(rect.top())
                             .arg(rect.right() - rect.left() + 1)
                             .arg(rect.bottom() - rect.top() + 1)
                             .arg(area);
    return CZQStringFromQString(text);
}

void CMOXDockWidget::BuildDockWidgetContainer() {
    if (m_container) return;
    m_container = new CMOXDockWidgetContainer(windowTitle(), m_mainWindow, Qt::WindowFlags());
    connect(m_container, &CMOXDockWidgetContainer::signalWasClosed, this, &CMOXDockWidget::signalWasClosed);
    m_container->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                             QDockWidget::DockWidgetFloatable);
    m_container->setObjectName(objectName() + QStringLiteral("_dock"));
    m_container->setMinimumSize(400, 150);
    if (IsValidDockArea(m_dockArea) && m_mainWindow)
        m_mainWindow->addDockWidget(static_cast<Qt::DockWidgetArea>(m_dockArea), m_container);
    m_container->setGeometry(geometry());
}

void CMOXDockWidget::ConnectContainer(bool on) {
    if (on) {
        connect(m_container, &QDockWidget::dockLocationChanged, this, &CMOXDockWidget::slotDockLocationChanged);
        connect(m_container, &QDockWidget::topLevelChanged, this, &CMOXDockWidget::slotTopLevelChanged);
    } else {
        disconnect(m_container, &QDockWidget::dockLocationChanged, this, &CMOXDockWidget::slotDockLocationChanged);
        disconnect(m_container, &QDockWidget::topLevelChanged, this, &CMOXDockWidget::slotTopLevelChanged);
    }
}

bool CMOXDockWidget::MainWindowShowsATab() const {
    return m_mainWindow && (m_mainWindow->IsShowingActivityLog() || m_mainWindow->IsShowingPendingChangelists());
}

void CMOXDockWidget::SetDockedUIMode() {
    BuildDockWidgetContainer();
    if (parentWidget() != m_container) {
        if (m_floating) {
            m_container->setFloating(true);
            m_container->setGeometry(geometry());
        } else if (IsValidDockArea(m_dockArea) && m_mainWindow) {
            // Docked at the size it was left at (the saved rectangle this
            // window carries until it goes into the container), never under
            // its least. Left to the dock layout, a saved size would give way
            // to its contents' preferred size and grow at each start.
            const QRect rect = geometry();
            m_mainWindow->addDockWidget(static_cast<Qt::DockWidgetArea>(m_dockArea), m_container);
            const bool across = m_dockArea == Qt::TopDockWidgetArea || m_dockArea == Qt::BottomDockWidgetArea;
            const int least = across ? m_container->minimumHeight() : m_container->minimumWidth();
            // Never sized (a first start): a quarter of the main window,
            // never under its least, so that the window area keeps the room.
            const int main = across ? m_mainWindow->height() : m_mainWindow->width();
            const int left = m_geometrySaved ? (across ? rect.height() : rect.width()) : main / 4;
            m_mainWindow->resizeDocks({m_container}, {std::max(left, least)},
                                      across ? Qt::Vertical : Qt::Horizontal);
        }
        // Docked, the menu bar answers Alt and F10 itself.
        MOXStopReachingMenusFrom(*this);
        setParent(m_container);
        m_container->setWidget(this);
        ConnectContainer(true);
    }
    if (!MainWindowShowsATab()) {
        m_container->hide();
        return;
    }
    m_container->show();
    QMainWindow::show();
}

void CMOXDockWidget::SetTopLevelUIMode() {
    // The container is the docked mode's: a window of its own needs none,
    // and one left in the menu window would show there empty.
    if (m_container) {
        if (parentWidget() == m_container) {
            // A window of its own where the docked pane was on the screen.
            const QRect rect(m_container->mapToGlobal(QPoint(0, 0)), m_container->size());
            m_container->setWidget(nullptr);
            setParent(nullptr);
            setGeometry(rect);
        }
        m_container->hide();
        ConnectContainer(false);
        delete m_container;
        m_container = nullptr;
    }
    // A window of its own, as the document windows are: the keyboard
    // reaches the menus from it.
    if (m_mainWindow) MOXReachMenusFrom(*this, *m_mainWindow);
    if (MainWindowShowsATab())
        QMainWindow::show();
    else
        QMainWindow::hide();
}

void CMOXDockWidget::slotTopLevelChanged(bool floating) {
    m_floating = floating;
    if (floating) m_dockArea = -1;
    if (m_mainWindow && m_mainWindow->IsDockedUIMode()) m_mainWindow->AdjustMinimumSizesForMaximizedWindow(true);
    if (floating) {
        setMaximumSize(kLargestWidgetSize, kLargestWidgetSize);
        if (m_container) m_container->setMaximumSize(kLargestWidgetSize, kLargestWidgetSize);
    } else if (m_container) {
        const QPoint inside = mapTo(m_container, QPoint(0, 0));
        m_offsetX = inside.x();
        m_offsetY = inside.y();
        // Docked again by the user from its own window, which is gone: the
        // main window it is part of again takes the activation, and with it
        // the focus the commands follow. It asks even when it counts as
        // active still: the platform may hand the focus of the window that
        // went to no window at all (X without a window manager does), which
        // it tells only afterwards; then it asks once more.
        if (m_mainWindow && m_mainWindow->IsDockedUIMode()) {
            m_mainWindow->activateWindow();
            QTimer::singleShot(0, m_mainWindow, [main = m_mainWindow] {
                if (main->IsDockedUIMode() && !QApplication::activeWindow()) main->activateWindow();
            });
        }
    }
}

void CMOXDockWidget::slotDockLocationChanged(Qt::DockWidgetArea area) { m_dockArea = static_cast<int>(area); }

void CMOXDockWidget::show() {
    if (m_container && m_mainWindow && m_mainWindow->IsDockedUIMode()) {
        m_container->show();
        m_mainWindow->AdjustMinimumSizesForMaximizedWindow(true);
    }
    QMainWindow::show();
}

void CMOXDockWidget::hide() {
    if (m_container) m_container->hide();
    if (m_mainWindow) m_mainWindow->AdjustMinimumSizesForMaximizedWindow(true);
    QMainWindow::hide();
}

void CMOXDockWidget::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    emit signalWasClosed();
}

int CMOXDockWidget::GetCurrentDockArea() const {
    if (!m_container || !m_mainWindow || !m_mainWindow->IsDockedUIMode()) return 0;
    return static_cast<int>(m_mainWindow->dockWidgetArea(m_container));
}

QSize CMOXDockWidget::MinimumSizeHint() const {
    if (m_container && m_mainWindow && m_mainWindow->IsDockedUIMode()) return m_container->minimumSizeHint();
    return minimumSizeHint();
}

void CMOXDockWidget::SetMaximumWidth(int width, bool resize) {
    width -= m_offsetX;
    width = std::max(width, minimumSizeHint().width());
    if (width < minimumWidth()) {
        setFixedWidth(width);
        return;
    }
    if (width == maximumWidth()) return;
    setMaximumWidth(width);
    if (resize) QMainWindow::resize(width, height());
}

void CMOXDockWidget::SetMaximumHeight(int height, bool resize) {
    height -= m_offsetY;
    height = std::max(height, minimumSizeHint().height());
    if (height < minimumHeight()) {
        setFixedHeight(height);
        return;
    }
    if (height == maximumHeight()) return;
    setMaximumHeight(height);
    if (resize) QMainWindow::resize(width(), height);
}
