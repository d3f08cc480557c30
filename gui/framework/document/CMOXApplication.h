// CMOXApplication: the desktop client's application object. It publishes
// itself through the process-wide pointer moxApp (null before it exists and
// after it is destroyed) and remembers whether Shift and Control are held,
// as every key event passes through notify. Header clicks read the Shift
// state (a Shift-click sets a second sort key). It names the application and
// install folders, keeps the external authentication library of the
// application folder loaded for its life, finds a "tmox://" link among the
// arguments, and hands the links that later starts send over (link-open
// events) to the main window through sendURLToDocWindow.
#pragma once

#include <QApplication>

#include <memory>

#include "foundation/text/CZQString.h"

class QtLinkEventServer;
class VRExternalAuthPlugin;

class CMOXApplication : public QApplication {
    Q_OBJECT

public:
    CMOXApplication(int& argc, char** argv);
    ~CMOXApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    bool IsShiftKeyHeld() const { return m_shiftHeld; }
    bool IsControlKeyHeld() const { return m_controlHeld; }
    // Clears both key flags (a dialog may have swallowed the key release).
    void ResetKeyState();
    // Qt's application folder in native separators; a path inside an
    // application bundle (".app" after its first character) is cut to the
    // folder that holds the bundle. Ask only while the application object exists.
    static void GetApplicationDirectory(CZQString& folder);
    // The bundle cut of GetApplicationDirectory on a native path.
    static QString FolderOutsideBundle(const QString& path);
    // A library hosted in another program names its own folder here; while
    // it is set, GetApplicationDirectory gives it instead of Qt's
    // application folder (the host's). Empty: Qt's folder again.
    static void SetHostedApplicationDirectory(const CZQString& folder);
    // "ApplicationDirectory" of the system-wide settings when present (even
    // when no such folder exists), else Qt's application folder.
    static void GetInstallDirectory(CZQString& folder);
    // Qt's library search path becomes the install folder alone (useInstall)
    // or the application folder alone.
    static void SetPluginLibraryPaths(bool useInstall);
    // The system-wide settings file ("/etc/vrmox.conf" unless set, for tests).
    static void SetSystemSettingsPath(const CZQString& path);
    static CZQString GetSystemSettingsPath();

    // The first argument after the program name that begins with "tmox://"
    // (case-sensitive); false, and link untouched, when none does.
    bool GetHyperlinkCommandLineParameter(CZQString& link) const;
    // The same over a list of arguments whose first is the program.
    static bool FindHyperlinkArgument(const QStringList& arguments, CZQString& link);

    // The external authentication library, or null when the application
    // folder's "client_authentication" holds none that could be loaded.
    VRExternalAuthPlugin* GetExternalAuthPlugin() const { return m_externalAuth.get(); }
    // Looks for that library in the application folder again, in place of
    // the one loaded (the construction looks once).
    void LoadExternalAuthPlugin();

    // Starts taking links from later starts; false when the link socket
    // cannot be used (links then come only on the command line).
    bool RegisterURLEventHandler();
    void UnregisterURLEventHandler();
    // Emits sendURLToDocWindow with the link.
    void ApplicationCalledWithURL(const QString& link);

signals:
    void sendURLToDocWindow(const QString& link);

private:
    // A link another start sent, handed on as it came (the main window tells
    // a text that is no link of ours).
    void URLHandler(const QString& link);

    bool m_controlHeld = false;
    bool m_shiftHeld = false;
    std::unique_ptr<VRExternalAuthPlugin> m_externalAuth;
    QtLinkEventServer* m_linkEvents = nullptr;
};

extern CMOXApplication* moxApp;
