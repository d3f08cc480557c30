/*
 * Sets up the client's application object, loads the external authentication library and turns
 * links into the sendURLToDocWindow signal. The constructor loads the library at once, so a folder
 * given to SetHostedApplicationDirectory counts for that first look only if it was set before;
 * after a later change LoadExternalAuthPlugin has to run again. The hosted folder and the settings
 * path are process-wide values behind the static folder methods. The link server exists from
 * RegisterURLEventHandler until UnregisterURLEventHandler or the destructor.
 */
#include "gui/framework/document/CMOXApplication.h"

#include <QDir>
#include <QKeyEvent>

#include "comms/VRExternalAuth.h"
#include "foundation/files/CZQRegistry.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "platform/qt/QtLinkEvents.h"

CMOXApplication* moxApp = nullptr;

namespace {

const char kLinkScheme[] = "tmox://";

// Held in a function so that it is constructed at first use and can be set before an application
// object exists. Empty means the default path.
CZQString& SystemSettingsPath() {
    static CZQString path;
    return path;
}

CZQString& HostedApplicationDirectory() {
    static CZQString folder;
    return folder;
}

}  // namespace

CMOXApplication::CMOXApplication(int& argc, char** argv) : QApplication(argc, argv) {
    moxApp = this;
    LoadExternalAuthPlugin();
}

// The old library is released before the search, so a failed search leaves none loaded. The plugin
// object is dropped again when its library did not load, which lets GetExternalAuthPlugin answer
// with a plain null test.
void CMOXApplication::LoadExternalAuthPlugin() {
    m_externalAuth.reset();
    CZQString folder;
    GetApplicationDirectory(folder);
    const CZQString pluginFolder = VRExternalAuth::ApplicationPluginFolder(folder);
    if (VRExternalAuth::isPluginPresent(pluginFolder)) {
        m_externalAuth = std::make_unique<VRExternalAuthPlugin>(pluginFolder);
        if (!m_externalAuth->IsLoaded()) m_externalAuth.reset();
    }
}

// The link server and the library go while the QApplication base still exists.
CMOXApplication::~CMOXApplication() {
    UnregisterURLEventHandler();
    m_externalAuth.reset();
    if (moxApp == this) moxApp = nullptr;
}

// The flags take the state of the event and are not toggled, so the same key event passing through
// for more than one receiver does no harm. The event itself always goes on to Qt.
bool CMOXApplication::notify(QObject* receiver, QEvent* event) {
    if (event && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const bool press = event->type() == QEvent::KeyPress;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Shift) m_shiftHeld = press;
        if (key == Qt::Key_Control) m_controlHeld = press;
    }
    return QApplication::notify(receiver, event);
}

void CMOXApplication::ResetKeyState() {
    m_controlHeld = false;
    m_shiftHeld = false;
}

void CMOXApplication::SetHostedApplicationDirectory(const CZQString& folder) { HostedApplicationDirectory() = folder; }

void CMOXApplication::GetApplicationDirectory(CZQString& folder) {
    if (!HostedApplicationDirectory().IsEmpty()) {
        folder = HostedApplicationDirectory();
        return;
    }
    Assign(folder, FolderOutsideBundle(QDir::toNativeSeparators(QCoreApplication::applicationDirPath())));
}

// "/opt/Client.app/Contents/MacOS" has ".app" at index 11; the last slash at or before it is at 4,
// which leaves "/opt". A path without ".app", or starting with it, comes back whole.
QString CMOXApplication::FolderOutsideBundle(const QString& path) {
    const int bundle = path.indexOf(QLatin1String(".app"));
    if (bundle <= 0) return path;
    return path.left(qMax(0, path.lastIndexOf(QLatin1Char('/'), bundle)));
}

void CMOXApplication::SetSystemSettingsPath(const CZQString& path) { SystemSettingsPath() = path; }

CZQString CMOXApplication::GetSystemSettingsPath() {
    return SystemSettingsPath().IsEmpty() ? CZQString("/etc/vrmox.conf") : SystemSettingsPath();
}

// The settings file is read anew at each call. The fallback is Qt's folder without the bundle cut
// that GetApplicationDirectory makes.
void CMOXApplication::GetInstallDirectory(CZQString& folder) {
    const CZQString path = GetSystemSettingsPath();
    CZQRegistry settings(CZQRegistryInd::kSystemSettings, CZQRegistryInd::kLocationSystem, path.GetSafeStringPtr());
    settings.Init();
    CZQString value;
    if (settings.GetProperty("ApplicationDirectory", value, 0)) {
        folder = value;
        return;
    }
    Assign(folder, QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

void CMOXApplication::SetPluginLibraryPaths(bool useInstall) {
    CZQString folder;
    if (useInstall) GetInstallDirectory(folder);
    else GetApplicationDirectory(folder);
    QCoreApplication::setLibraryPaths(QStringList{ToQString(folder)});
}

bool CMOXApplication::GetHyperlinkCommandLineParameter(CZQString& link) const {
    return FindHyperlinkArgument(QCoreApplication::arguments(), link);
}

bool CMOXApplication::FindHyperlinkArgument(const QStringList& args, CZQString& link) {
    // Starts at 1 because the first entry is the program itself.
    for (int i = 1; i < args.size(); ++i) {
        if (!args[i].startsWith(QLatin1String(kLinkScheme), Qt::CaseSensitive)) continue;
        Assign(link, args[i]);
        return true;
    }
    return false;
}

bool CMOXApplication::RegisterURLEventHandler() {
    // The server is created and connected once, so repeated calls do not deliver a link twice. It
    // is kept when Listen fails, and the next call tries again.
    if (!m_linkEvents) {
        m_linkEvents = new QtLinkEventServer(this);
        connect(m_linkEvents, &QtLinkEventServer::linkReceived, this, &CMOXApplication::URLHandler);
    }
    return m_linkEvents->IsListening() || m_linkEvents->Listen();
}

void CMOXApplication::UnregisterURLEventHandler() {
    // Deleting it also takes it off this object's list of Qt children; the null pointer lets
    // RegisterURLEventHandler build a new one.
    delete m_linkEvents;
    m_linkEvents = nullptr;
}

void CMOXApplication::URLHandler(const QString& link) { emit sendURLToDocWindow(link); }

void CMOXApplication::ApplicationCalledWithURL(const QString& link) { emit sendURLToDocWindow(link); }
