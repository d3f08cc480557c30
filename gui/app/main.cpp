// TavrinMOXClient: the desktop client's start-up.
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

#include <clocale>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/views/QFreeImageHandler.h"

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    CMOXApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin MOX Client"));
    QApplication::setApplicationVersion(QStringLiteral(TMOX_VERSION));
    // Qt sets the C library's locale from the environment; the core's texts
    // and numbers expect the C locale, and take the user's conventions from Qt.
    std::setlocale(LC_ALL, "C");
    ZQInstallQtLocaleNumberHooks();
    if (!MOXLoadAllResources()) {
        QMessageBox::critical(nullptr, QApplication::applicationName(),
                              QStringLiteral("There was an error loading the resources.  It is possible that your "
                                             "executable has become corrupt."));
    }

    if (!FIQT_Register(true)) {
        QMessageBox::critical(nullptr, QApplication::applicationName(),
                              QStringLiteral("There was an error loading the image processing library.  Viewing of "
                                             "images and thumbnails may not work correctly."));
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tavrin MOX"));
    window.setMinimumSize(500, 375);
    // Until the document window exists: the program's name and version.
    auto* label = new QLabel(QApplication::applicationName() + QStringLiteral(" ") +
                             QApplication::applicationVersion());
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.show();
    const int status = app.exec();
    MOXUnloadAllResources();
    return status;
}
