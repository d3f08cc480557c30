#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CVRMDIWindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>

#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/framework/widgets/VRQtListUtils.h"

namespace {

const struct {
    int type;
    const char* alias;
} kHelpAliases[] = {
    {46, "Annotate"},           {64, "GraphicalHistory"},    {65, "GraphicalBranchTree"},
    {195, "ViewFile"},          {196, "SourceTreeCustomize"}, {205, "CodeReview"},
    {206, "AnalyzeRisk"},       {207, "UsersWindow"},        {208, "SecurityGroupsWindow"},
    {209, "ShelvesWindow"},     {210, "CodeReviewsWindow"},  {211, "ViewCodeReviews"},
    {212, "ReviewFile"},        {213, "ViewUnaddressedComments"}, {214, "Reports"},
    {225, "FindInFilesWindow"},
};

// The room a sub-window takes from its place on: what is left of the area
// below and right of it, but never less than its least size (a window that
// may not shrink to the area: its own size).
QRect RoomFrom(const QMdiSubWindow& sub, const QSize& room, const QPoint& place) {
    const auto* window = qobject_cast<const CVRMDIWindow*>(sub.widget());
    const QSize least = window && window->MayShrinkToArea() ? sub.minimumSizeHint().expandedTo(sub.minimumSize())
                                                            : sub.size();
    const QPoint at(std::max(0, std::min(place.x(), room.width() - least.width())),
                    std::max(0, std::min(place.y(), room.height() - least.height())));
    return QRect(at, QSize(room.width() - at.x(), room.height() - at.y()).expandedTo(least));
}

// Keeps a sub-window fitted to the room it took when the area changes size
// (the Information pane docked after the window opened, the main window
// resized, the area's scroll bars come or gone): while it still reaches the
// area's right and bottom edges, it takes the room from its place again.
class AreaFollower : public QObject {
public:
    AreaFollower(QMdiSubWindow* sub, const QSize& room) : QObject(sub), m_sub(sub), m_room(room) {
        setObjectName(QStringLiteral("tmoxAreaFollower"));
        sub->mdiArea()->viewport()->installEventFilter(this);
    }
    void Fitted(const QSize& room) { m_room = room; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Resize) return QObject::eventFilter(watched, event);
        auto* viewport = static_cast<QWidget*>(watched);
        const QRect at = m_sub->geometry();
        const bool reaches = at.right() + 1 >= m_room.width() && at.bottom() + 1 >= m_room.height();
        m_room = viewport->size();
        // Once the area has settled its scroll bars for the new size.
        if (reaches)
            QMetaObject::invokeMethod(
                this,
                [this, viewport] {
                    if (m_sub->isMaximized() || m_sub->isMinimized()) return;
                    m_room = viewport->size();
                    const QRect fitted = RoomFrom(*m_sub, m_room, m_sub->pos());
                    if (fitted != m_sub->geometry()) m_sub->setGeometry(fitted);
                },
                Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    QMdiSubWindow* m_sub;
    QSize m_room;  // the area's size when last seen
};

// A sub-window opened at its natural size may be larger than the area, or
// placed past its edge by the area's cascade: its far side, with the last
// columns of its lists and its buttons, would be out of reach. It is moved
// in, and shrunk to the area where it is larger (never below its minimum).
void KeepInsideArea(QWidget* frame) {
    auto* sub = qobject_cast<QMdiSubWindow*>(frame);
    if (!sub || !sub->parentWidget() || !sub->parentWidget()->isVisible() || sub->isMaximized() ||
        sub->isMinimized())
        return;
    const QRect area = sub->parentWidget()->rect();
    if (area.isEmpty()) return;
    const QSize size = sub->size().boundedTo(area.size()).expandedTo(sub->minimumSize());
    QPoint at = sub->pos();
    at.setX(qMax(0, qMin(at.x(), area.width() - size.width())));
    at.setY(qMax(0, qMin(at.y(), area.height() - size.height())));
    if (size != sub->size() || at != sub->pos()) sub->setGeometry(QRect(at, size));
}

}  // namespace

CVRMDIWindow::CVRMDIWindow(QWidget* parent, CMOXClientDoc* doc, MOXDialogType type)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                              Qt::MacWindowToolBarButtonHint),
      m_windowType(type),
      m_doc(doc) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_doc) m_doc->newMDIChild(this);
}

CVRMDIWindow::CVRMDIWindow(QWidget* parent, MOXMainWindowHost* mainWindow, MOXDialogType type)
    : CVRMDIWindow(parent, static_cast<CMOXClientDoc*>(mainWindow), type) {
    if (!mainWindow) return;
    connect(
        this, &CVRMDIWindow::signalQMainWindowDeleted, mainWindow->HostWindow(),
        [mainWindow] { mainWindow->slotQMainWindowDeleted(); }, Qt::QueuedConnection);
}

CVRMDIWindow::~CVRMDIWindow() {
    VRQt_DisconnectChildrenFrom(this);
    delete m_configuration;
    if (qobject_cast<QMdiSubWindow*>(parentWidget())) emit signalQMainWindowDeleted();
}

void CVRMDIWindow::SetWindowType(MOXDialogType type) {
    if (type == kMOXDialogType_None || m_windowType == kMOXDialogType_None ||
        (m_windowType == kMOXDialogType_CodeReviewFileWindow && type == kMOXDialogType_ViewUnaddressedComments))
        m_windowType = type;
}

QWidget* CVRMDIWindow::GetGeometryWidget() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return this;
}

void CVRMDIWindow::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) { parts.clear(); }

void CVRMDIWindow::GetF1HelpAlias(CZQString& alias) {
    alias = "";
    for (const auto& row : kHelpAliases)
        if (row.type == m_windowType) alias = row.alias;
}

void CVRMDIWindow::setWindowTitle(const QString& title) {
    QMainWindow::setWindowTitle(title);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(title);
}

void CVRMDIWindow::setWindowIcon(const QIcon& icon) {
    QMainWindow::setWindowIcon(icon);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowIcon(icon);
}

void CVRMDIWindow::SetScrollingCentralWidget(QWidget* pane) {
    SetMayShrinkToArea(true);
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("m_scrollPane"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(pane);
    setCentralWidget(scroller);
}

void CVRMDIWindow::BuildDialogConfigurationIfNeeded() {
    if (!m_configuration) m_configuration = CMOXDialogConfigurationManager::BuildConfigurationObjForWindow(this);
}

void CVRMDIWindow::RestoreLayout() {
    BuildDialogConfigurationIfNeeded();
    if (m_configuration && m_configuration->FindConfigurationForDialog(m_doc)) m_configuration->RestoreConfiguration(m_doc);
}

void CVRMDIWindow::show() {
    // The show state is its creator's for the window's showing; a window
    // shown already is only shown again as it stands.
    const bool shownAlready = isVisible();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub) sub->adjustSize();
    BuildDialogConfigurationIfNeeded();
    const bool saved = m_configuration && m_configuration->FindConfigurationForDialog(m_doc);
    // Opened for the first time in the window area: as much of the area as
    // is left below and right of its place, so that its lists and fields
    // show their texts, and no more (a window larger than the area keeps its
    // own size, or, when it may shrink to the area, its least size).
    if (sub && !saved && sub->mdiArea() && !sub->isMaximized()) {
        const QSize room = sub->mdiArea()->viewport()->size();
        const QPoint place(std::min(sub->x(), room.width() - sub->width()),
                           std::min(sub->y(), room.height() - sub->height()));
        const QRect fitted = RoomFrom(*sub, room, place);
        sub->setGeometry(fitted);
        if (auto* follower = sub->findChild<AreaFollower*>(QStringLiteral("tmoxAreaFollower"),
                                                           Qt::FindDirectChildrenOnly))
            follower->Fitted(room);
        else
            new AreaFollower(sub, room);
    }
    RestoreLayout();
    // Focus is the main window's to settle; a host has none.
    if (!MOXIsHostedLibrary() && !focusWidget() && centralWidget()) {
        centralWidget()->setFocus(Qt::OtherFocusReason);
        centralWidget()->clearFocus();
    }
    auto* host = dynamic_cast<MOXMainWindowHost*>(m_doc);
    if (!host || shownAlready) {
        // Without a main window, shown plainly; a window of its own opens
        // whole on the screen, not cut at its edge.
        QWidget::show();
        if (!sub && isWindow()) QtEnsureWidgetVisibleOnDesktop(this);
        return;
    }
    QWidget* frame = GetGeometryWidget();
    const bool docked = frame != this;
    // Where it stands now: a sub-window kept inside the area, a separate
    // window brought onto the screen once its frame is known.
    auto showInPlace = [this, frame, docked] {
        if (docked) KeepInsideArea(frame);
        QWidget::show();
        frame->show();
        if (!docked) EnsureWindowVisible();
    };
    // The state is the one the window opens in: shown again after a switch
    // of the window mode, it stands as the user left it.
    const int state = m_showState;
    m_showState = kShowNormal;
    switch (state) {
        case kShowMaximized:
            // A separate window leaves the maximized state for the saved
            // rectangle.
            if (!docked && !host->IsDockedUIMode() && m_savedRect.isValid()) setGeometry(m_savedRect);
            if (!docked) {
                QWidget::showMaximized();
                break;
            }
            QWidget::show();
            frame->showMaximized();
            // A sub-window the area maximized before it was shown kept the
            // size it had then: a maximized one covers the whole area.
            if (frame->parentWidget()) frame->setGeometry(frame->parentWidget()->rect());
            break;
        case kShowMinimized:
            if (docked) QWidget::show();
            frame->showMinimized();
            break;
        case kShowSavedRect:
            // A rectangle saved on a larger area or screen is brought into
            // this one, cut to it where it is larger. A separate window's
            // frame is known only once shown: it is brought in after.
            if (m_savedRect.isValid()) {
                frame->setGeometry(m_savedRect);
                // That width stands: the window is not widened for its texts.
                VRQt_WindowSizeIsSaved(this);
            }
            showInPlace();
            break;
        case kShowFullScreen:
            // Full screen is a separate window's; docked, as a plain show.
            if (!docked) {
                QWidget::show();
                QWidget::showFullScreen();
                break;
            }
            [[fallthrough]];
        default:
            showInPlace();
            break;
    }
}

void CVRMDIWindow::showMaximized() {
    RestoreLayout();
    QWidget::showMaximized();
}

void CVRMDIWindow::showFullScreen() {
    RestoreLayout();
    QWidget::showFullScreen();
}

void CVRMDIWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Shown in its place (a sub-window shows its content with itself).
    if (QWidget* first = m_firstFocus.data()) {
        m_firstFocus = nullptr;
        first->setFocus(Qt::OtherFocusReason);
    }
}

void CVRMDIWindow::closeEvent(QCloseEvent* event) {
    // A minimized sub-window is only its title bar: the layout keeps the
    // size and place it has when shown, or the next one opens as that bar.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->isMinimized()) sub->showNormal();
    if (m_configuration) m_configuration->SaveCurrentConfiguration(m_doc);
    QWidget::closeEvent(event);
    m_closed = true;
    emit signalWasClosed();
}

bool CVRMDIWindow::event(QEvent* event) {
    const QEvent::Type type = event->type();
    const bool result = QMainWindow::event(event);
    // Nothing of the window is touched after other events: a deferred
    // delete has deleted it.
    if (type != QEvent::LayoutRequest && type != QEvent::WindowStateChange && type != QEvent::WindowActivate)
        return result;
    // A host's windows are its own to raise.
    if (MOXIsHostedLibrary()) return result;
    if (type == QEvent::WindowActivate) {
        raise();
        return result;
    }
    // Docked, the window is maximized in its sub-window: the main window
    // may not become smaller than its content needs, so a new layout of
    // the content (a pane shown, a field grown) raises the main window's
    // least size. A closed window waits for its deletion and may outlive
    // its document.
    if (m_closed || !GetGeometryWidget()->isMaximized()) return result;
    auto* host = dynamic_cast<MOXMainWindowHost*>(m_doc);
    if (!host || !host->IsDockedUIMode()) return result;
    if (type == QEvent::LayoutRequest) {
        host->AdjustMinimumSizesForMaximizedWindow(true);
    } else {
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const Qt::WindowStates after = windowState();
        if (before != after && before != Qt::WindowActive && after != Qt::WindowActive)
            host->AdjustMinimumSizesForMaximizedWindow(false);
    }
    return result;
}

void CVRMDIWindow::EnsureWindowVisible() {
    if (!m_doc) return;
    QRect area;
    m_doc->GetAvailableGeometryForWindow(this, area);
    if (area.right() < area.left() || area.bottom() < area.top()) return;
    const QRect frame = frameGeometry();
    QRect client = geometry();
    const QRect before = client;
    if (area.width() < frame.width()) {
        client.setLeft(client.left() + area.left() - frame.left());
        client.setRight(client.right() + area.right() - frame.right());
    } else if (frame.left() < area.left()) {
        client.translate(area.left() - frame.left(), 0);
    } else if (frame.right() > area.right()) {
        client.translate(-(frame.right() - area.right()), 0);
    }
    if (area.height() < frame.height()) {
        client.setTop(client.top() + area.top() - frame.top());
        client.setBottom(client.bottom() + area.bottom() - frame.bottom());
    } else if (frame.top() < area.top()) {
        client.translate(0, area.top() - frame.top());
    } else if (frame.bottom() > area.bottom()) {
        client.translate(0, -(frame.bottom() - area.bottom()));
    }
    if (client != before) setGeometry(client);
}

bool CVRMDIWindow::OnSaveAs(CZQString& outputPath, int allowedFormats, int* chosenFormat) {
    // The risk analysis window remembers its folder for the session.
    const bool remembers = m_windowType == kMOXDialogType_AnalyzeRiskWindow && m_doc;
    return VRAskForSaveAsFile(this, outputPath, allowedFormats, chosenFormat, QFileDialog::Options(),
                              remembers ? &m_doc->GetBrowsePathMgr() : nullptr,
                              remembers ? int(CMOXBrowsePathMgr::kUnusedBrowser) : 0);
}
