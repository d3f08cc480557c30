#include "gui/admin/news/CMOXWhatsNewDlg.h"

#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <algorithm>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/views/CVRQtWebView.h"
#include "gui/framework/document/MOXMainWindowHost.h"

CMOXWhatsNewDlg::CMOXWhatsNewDlg(QWidget* parent, MOXMainWindowHost* mainWindow, const CZQString& pagePath)
    : CMOXWebPageWindow(parent, mainWindow, kMOXDialogType_WhatsNewDlg, QSize(700, 410)), m_pagePath(pagePath) {
    BuildFrame(QStringLiteral("What's New"));
    Refresh();
}

void CMOXWhatsNewDlg::Refresh() { m_webView->load(QUrl::fromLocalFile(ToQString(m_pagePath))); }

void CMOXWhatsNewDlg::PlaceAtFirstShow() {
    // Over the main window, centred, as a window of its own: never over the
    // main window's menus in a screen corner.
    const QWidget* main = m_mainWindow ? m_mainWindow->HostWindow() : nullptr;
    const QWidget* over = main && main->isVisible() ? main : nullptr;
    QScreen* screen = QGuiApplication::screenAt(over ? over->frameGeometry().center() : frameGeometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(over ? over->frameGeometry().center() : area.center());
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width())));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height())));
    move(frame.topLeft() + (pos() - frameGeometry().topLeft()));
}
