/*
 * Settles which folder counts as the application's own and gives it to the two places that need
 * it. GetApplicationDirectory finds the folder; PrepareFolders passes it to CMOXApplication during
 * construction, and SetPluginLibraryPaths puts it at the head of Qt's search path. These steps are
 * static, so they can run before an application object exists.
 */
#include "integration/core/CZazoApplication.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

#include "foundation/files/CZQRegistry.h"
#include "gui/framework/coreqt/CZQStringQt.h"

// The call sits in the base initializer because the folder must be set before the CMOXApplication
// constructor runs; in this constructor's body it would come too late.
CZazoApplication::CZazoApplication(int& argc, char** argv, bool owns)
    : CMOXApplication(PrepareFolders(argc), argv), m_madeAsOwner(owns) {}

CZazoApplication::~CZazoApplication() = default;

bool CZazoApplication::notify(QObject* receiver, QEvent* event) { return QApplication::notify(receiver, event); }

int& CZazoApplication::PrepareFolders(int& argc) {
    CZQString folder;
    GetApplicationDirectory(folder);
    CMOXApplication::SetHostedApplicationDirectory(folder);
    return argc;
}

CZQString CZazoApplication::LibraryFolder() {
    Dl_info info{};
    // dladdr returns 0 on failure, and the empty result then becomes the application folder.
    if (dladdr(reinterpret_cast<void*>(&CZazoApplication::LibraryFolder), &info) == 0 || !info.dli_fname)
        return CZQString();
    const QString path = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    CZQString folder;
    Assign(folder, QDir::toNativeSeparators(path));
    return folder;
}

void CZazoApplication::GetApplicationDirectory(CZQString& folder) {
    const CZQString path = CMOXApplication::GetSystemSettingsPath();
    CZQRegistry settings(CZQRegistryInd::kSystemSettings, CZQRegistryInd::kLocationSystem, path.GetSafeStringPtr());
    settings.Init();
    CZQString value;
    if (settings.GetProperty("ApplicationDirectory", value, 0)) {
        folder = value;
        return;
    }
    folder = LibraryFolder();
}

void CZazoApplication::SetPluginLibraryPaths() {
    CZQString folder;
    GetApplicationDirectory(folder);
    // The library's folder first; then Qt's own plug-in folder, where this
    // system keeps the platform plug-ins (never the host program's folder).
    QStringList paths{ToQString(folder)};
    const QString qtPlugins = QLibraryInfo::location(QLibraryInfo::PluginsPath);
    if (!qtPlugins.isEmpty() && !paths.contains(qtPlugins)) paths << qtPlugins;
    // This replaces the whole list, so folders Qt added earlier are dropped.
    QCoreApplication::setLibraryPaths(paths);
}
