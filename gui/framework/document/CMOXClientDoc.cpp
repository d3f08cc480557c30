#include "gui/framework/document/CMOXClientDoc.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRect>
#include <QScreen>
#include <QUrl>

#include "gui/framework/coreqt/CZQStringQt.h"

#include "gui/framework/document/CVRMDIWindow.h"

bool CMOXClientDoc::OnF1HelpByAlias(const CZQString&, const CZQString&, QWidget*) { return false; }

namespace {

// Schemes compared without regard to case, as URL schemes are.
bool HasKnownScheme(const QString& address) {
    static const char* const kPrefixes[] = {"http://", "https://", "ftp://",   "ftp.",    "file://",    "mailto:",
                                            "telnet://", "news:",  "nntp://",  "tmox://", "zerodedu://"};
    if (address.startsWith(QLatin1Char('\\'))) return true;
    for (const char* prefix : kPrefixes)
        if (address.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

bool CMOXClientDoc::OpenBrowserToAddress(const CZQString& address, QWidget* requester) {
    QString text = ToQString(address);
    if (!HasKnownScheme(text)) text.prepend(QStringLiteral("http://"));
    if (QDesktopServices::openUrl(QUrl(text, QUrl::TolerantMode))) return true;
    // The system's launcher reports no error text of its own.
    QMessageBox::critical(requester, QStringLiteral("Unable to Launch Browser"),
                          QStringLiteral("Unable to launch the browser. Please make sure your browser is configured "
                                         "and working properly."));
    return false;
}

void CMOXClientDoc::GetAvailableGeometryForWindow(CVRMDIWindow* window, QRect& area) const {
    if (!window) return;
    QScreen* screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) area = screen->availableGeometry();
}
