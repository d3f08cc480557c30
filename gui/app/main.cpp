// TavrinMOXClient: the desktop client.
#include <QApplication>

#include "gui/app/CMOXStartup.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXApplication.h"

// Sets up the desktop client: high-DPI scaling goes before the application object, name and
// version after it, then MOXRunDesktopClient supplies the exit code.
int main(int argc, char** argv) {
    VRQt_EnableHighDPI();
    CMOXApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin MOX Client"));
    QApplication::setApplicationVersion(QStringLiteral(TMOX_VERSION));
    return MOXRunDesktopClient(app);
}
