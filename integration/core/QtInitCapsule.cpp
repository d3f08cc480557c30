#include "integration/core/QtInitCapsule.h"

#include <QApplication>
#include <QPointer>

#include "comms/VRExternalAuth.h"
#include "gui/app/MOXDocumentParts.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/framework/views/QFreeImageHandler.h"
#include "integration/core/CZazoApplication.h"
#include "integration/dialogs/ZazoDialogOpeners.h"

namespace {

// The application every capsule shares; a QPointer, so that a host that
// deletes its own application is never left with a dangling pointer here.
// Never destroyed: a capsule that is itself a static object (made before
// this record, so ended after it) still reads it at exit.
QPointer<QCoreApplication>& SharedApp() {
    static auto* app = new QPointer<QCoreApplication>;
    return *app;
}
bool gLibraryMade = false;
int gIconUses = 0;

// Qt keeps a reference to the argument count for the application's life.
int gArgc = 0;
char gArg0[] = "";
char* gArgv[] = {gArg0, nullptr};

void FreeIcons() {
    gIconUses = 0;
    MOXUnloadAllResources();
}

}  // namespace

QCoreApplication* QtInitCapsule::SharedApplication() { return SharedApp().data(); }

bool QtInitCapsule::LibraryMadeApplication() { return SharedApp() && gLibraryMade; }

int QtInitCapsule::IconUses() { return gIconUses; }

bool QtInitCapsule::isinit() const { return !SharedApp().isNull(); }

void QtInitCapsule::init(bool owns, bool) {
    // The host's standard error is not ours: the external authentication
    // loader, which the application runs as it is made, stays quiet.
    VRExternalAuth::SetQuiet(true);
    if (SharedApp().isNull() && !QCoreApplication::instance()) {
        VRQtCommonOverrideMessageHandler();
        CZazoApplication::SetPluginLibraryPaths();
        gArgc = 0;
        VRQt_EnableHighDPI();
        // Qt then leaves the host's own menu bar alone.
        QCoreApplication::setAttribute(Qt::AA_PluginApplication, true);
        SharedApp() = new CZazoApplication(gArgc, gArgv, owns);
        // Qt adds the program's own folder (the host's) as it starts: set again.
        CZazoApplication::SetPluginLibraryPaths();
        gLibraryMade = true;
        m_useCount = 1;
        FIQT_Register(true);
        m_owns = true;
    } else {
        if (SharedApp().isNull()) {
            SharedApp() = QCoreApplication::instance();
            gLibraryMade = false;
        }
        ++m_useCount;
        // Only an application the library made can be owned: the host's
        // own is never deleted. A capsule that owns keeps owning.
        if (owns && gLibraryMade) {
            m_owns = true;
            m_useCount = 1;
        }
    }
    m_lastInit = owns;
    // The desktop classes run hosted: no main window (dialogs centred in
    // their screen), the hosted layouts and commands.
    MOXSetHostedLibrary(true);
    // The dialogs the host dialogs reach through openers ("<New changelist>",
    // attach, labels, code reviews, the comparison) are the desktop client's,
    // and so are the connection's parts and the windows a document opens.
    ZazoRegisterDialogOpeners();
    MOXInstallDocumentParts();
    if (isinit()) {
        if (gIconUses == 0) MOXLoadAllResources();
        ++gIconUses;
    }
}

void QtInitCapsule::uninit(bool) {
    if (isinit() && gIconUses > 0 && --gIconUses == 0) MOXUnloadAllResources();
    const int before = m_useCount--;
    if (before > 1) return;
    m_useCount = 0;
    if (isinit() && m_owns && gLibraryMade) {
        QApplication::closeAllWindows();
        FreeIcons();
        delete SharedApp().data();
        SharedApp() = nullptr;
        gLibraryMade = false;
        CMOXApplication::SetHostedApplicationDirectory(CZQString());
    }
}

QtInitCapsule::~QtInitCapsule() {
    if (SharedApp().isNull()) return;
    if (m_owns && gLibraryMade) {
        FreeIcons();
        delete SharedApp().data();
        SharedApp() = nullptr;
        gLibraryMade = false;
        CMOXApplication::SetHostedApplicationDirectory(CZQString());
    } else if (!gLibraryMade) {
        // The host's application: forget it, never delete it.
        SharedApp() = nullptr;
    }
}
