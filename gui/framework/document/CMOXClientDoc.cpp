#include "gui/framework/document/CMOXClientDoc.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include "gui/framework/document/CVRMDIWindow.h"

bool CMOXClientDoc::OnF1HelpByAlias(const CZQString&, const CZQString&, QWidget*) { return false; }

void CMOXClientDoc::GetAvailableGeometryForWindow(CVRMDIWindow* window, QRect& area) const {
    if (!window) return;
    QScreen* screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) area = screen->availableGeometry();
}
