#include "gui/admin/news/CMOXWhatsNewDlg.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/views/CVRQtWebView.h"
#include "gui/mainframe/CMOXDocWindow.h"

namespace {

constexpr int kFirstWidth = 700;
constexpr int kFirstHeight = 410;

}  // namespace

CMOXWhatsNewDlg::CMOXWhatsNewDlg(QWidget* parent, CMOXDocWindow* mainWindow, const CZQString& pagePath)
    : CVRMDIWindow(parent, mainWindow, kMOXDialogType_WhatsNewDlg), m_mainWindow(mainWindow), m_pagePath(pagePath) {
    CMOXDialogConfigurationManager::RegisterWindowMaker(kMOXDialogType_WhatsNewDlg,
                                                        &CMOXDialogConfiguration_Parts::MakeForWindow);
    InitializeCtrls();
}

void CMOXWhatsNewDlg::InitializeCtrls() {
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    setCentralWidget(frame);
    setContentsMargins(6, 6, 6, 6);
    MOXSetMainProgramIcon(this);
    setWindowTitle(QStringLiteral("What's New"));
    auto* layout = new QVBoxLayout(frame);
    m_webView = new CVRQtWebView(frame, false, true, false);
    m_webView->DocWindow = m_mainWindow;
    layout->addWidget(m_webView);
    Refresh();
}

void CMOXWhatsNewDlg::Refresh() { m_webView->load(QUrl::fromLocalFile(ToQString(m_pagePath))); }

void CMOXWhatsNewDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Position()};
}

void CMOXWhatsNewDlg::show() {
    CVRMDIWindow::show();
    BuildDialogConfigurationIfNeeded();
    if (GetConfiguration() && GetConfiguration()->FindConfigurationForDialog(GetClientDoc())) return;
    if (m_mainWindow && m_mainWindow->IsDockedUIMode()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setGeometry(0, 0, kFirstWidth, kFirstHeight);
        return;
    }
    resize(kFirstWidth, kFirstHeight);
    // The top-left corner of the usable area of the screen it is on.
    QScreen* screen = QGuiApplication::screenAt(frameGeometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) move(screen->availableGeometry().topLeft());
}

void CMOXWhatsNewDlg::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && (event->key() == Qt::Key_Insert || event->key() == Qt::Key_C)) {
        m_webView->CopySelectionToClipboard();
        return;
    }
    if (event->key() == Qt::Key_F5) Refresh();
    CVRMDIWindow::keyPressEvent(event);
}
