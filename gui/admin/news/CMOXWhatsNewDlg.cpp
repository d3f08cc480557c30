#include "gui/admin/news/CMOXWhatsNewDlg.h"

#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/views/CVRQtWebView.h"

CMOXWhatsNewDlg::CMOXWhatsNewDlg(QWidget* parent, MOXMainWindowHost* mainWindow, const CZQString& pagePath)
    : CMOXWebPageWindow(parent, mainWindow, kMOXDialogType_WhatsNewDlg, QSize(700, 410)), m_pagePath(pagePath) {
    BuildFrame(QStringLiteral("What's New"));
    Refresh();
}

void CMOXWhatsNewDlg::Refresh() { m_webView->load(QUrl::fromLocalFile(ToQString(m_pagePath))); }

void CMOXWhatsNewDlg::PlaceAtFirstShow() {
    // The top-left corner of the available area (without menu bar and dock)
    // of the screen that holds the window's centre, else of the primary one.
    QScreen* screen = QGuiApplication::screenAt(frameGeometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) move(screen->availableGeometry().topLeft());
}
