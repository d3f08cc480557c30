#include "gui/admin/news/CMOXWebPageWindow.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/views/CVRQtWebView.h"
#include "gui/framework/document/MOXMainWindowHost.h"

CMOXWebPageWindow::CMOXWebPageWindow(QWidget* parent, MOXMainWindowHost* mainWindow, MOXDialogType type,
                                     const QSize& firstSize)
    : CVRMDIWindow(parent, mainWindow, type), m_mainWindow(mainWindow), m_firstSize(firstSize) {}

QVBoxLayout* CMOXWebPageWindow::BuildFrame(const QString& title) {
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    setCentralWidget(frame);
    setContentsMargins(6, 6, 6, 6);
    MOXSetMainProgramIcon(this);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(frame);
    m_webView = new CVRQtWebView(frame, false, true, false);
    m_webView->DocWindow = m_mainWindow;
    layout->addWidget(m_webView);
    return layout;
}

void CMOXWebPageWindow::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Position()};
}

void CMOXWebPageWindow::show() {
    CVRMDIWindow::show();
    BuildDialogConfigurationIfNeeded();
    if (GetConfiguration() && GetConfiguration()->FindConfigurationForDialog(GetClientDoc())) return;
    if (m_mainWindow && m_mainWindow->IsDockedUIMode()) {
        // A sub-window the area maximized (its other windows are) fills it
        // as they do: given the first size, it would lose its frame and
        // title and still hold its window at the area's size, drawn over
        // the windows beside it and cut at that size.
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (sub && !sub->isMaximized()) sub->setGeometry(QRect(QPoint(0, 0), m_firstSize));
        return;
    }
    resize(m_firstSize);
    PlaceAtFirstShow();
}

void CMOXWebPageWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && (event->key() == Qt::Key_Insert || event->key() == Qt::Key_C)) {
        m_webView->CopySelectionToClipboard();
        return;
    }
    if (event->key() == Qt::Key_F5) Refresh();
    CVRMDIWindow::keyPressEvent(event);
}
