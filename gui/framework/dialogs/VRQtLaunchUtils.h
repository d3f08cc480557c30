// Opening a web address or a local file with the application the desktop
// associates with it, through the desktop's handler (platform/qt's
// QtDesktopHandler: an argument vector, never a shell); starting an
// application with documents; and the scripts that drive the comparison
// tool Araxis Merge, where the platform can run them.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <functional>

#include "foundation/text/CZQString.h"

class CZQStringList;

// True when the handler started; false with the reason in error when given
// (empty when the handler tells none).
bool VRLaunchAssociatedApplication(const CZQString& target, CZQString* error);

// The same, for editing the file.
bool VREditWithAssociatedApplication(const CZQString& path, CZQString* error);

// Starts an application with up to three documents as its arguments, in
// order, empty ones left out; a document whose name begins with "-" is given
// as "./" and its name, so it cannot be taken for an option. The program is
// the application itself, or for an application bundle (a folder) the
// program inside it (as launchAppBundleWithNSTask finds it). Started from an
// argument vector, never through a shell. False, with the reason in error
// when given and a line in the system log, when it cannot start.
bool VRLaunchApplicationWithDocuments(const CZQString& application, const CZQString& document1,
                                      const CZQString& document2, const CZQString& document3,
                                      CZQString* error = nullptr);
bool VRLaunchApplicationWithDocuments(const CZQString& application, const CZQString& document1,
                                      const CZQString& document2, CZQString* error = nullptr);
bool VRLaunchApplicationWithDocuments(const CZQString& application, const CZQString& document1,
                                      CZQString* error = nullptr);
// The program and arguments such a start uses; false when the application
// names no program that can run.
bool VRApplicationLaunchArguments(const CZQString& application, const CZQString& document1,
                                  const CZQString& document2, const CZQString& document3, CZQString& program,
                                  CZQStringList& arguments);

// Starts the executable of an application bundle as a process of its own:
// the program Contents/Info.plist names as CFBundleExecutable, else
// Contents/MacOS/ and the bundle's name without ".app". True when it
// started; nothing starts for a null path or a bundle without a regular,
// executable program (a link is not followed).
bool launchAppBundleWithNSTask(const char* bundlePath);

// ---- Araxis Merge, driven by a script ----
// The scripts' texts: lines joined by line feeds, none after the last; each
// path goes in as the content of a string literal, every backslash and
// double quote in it preceded by a backslash.
CZQString AraxisInstalledCheckScript();
CZQString AraxisTwoWayCompareScript(const char* left, const char* right);
CZQString AraxisThreeWayCompareScript(const char* first, const char* second, const char* third);
// A path made the content of a script's string literal.
CZQString AraxisEscapedPath(const char* path);

// Runs a script and gives its result text; false when it could not run or
// reported an error. None is set where the platform cannot run such scripts
// (as here), and then every script fails.
using AraxisScriptRunner = std::function<bool(const CZQString& script, CZQString& result)>;
void SetAraxisScriptRunner(AraxisScriptRunner runner);

// True when the check script answers a version of more than one character
// (a missing tool answers the digit 0; a failed run answers nothing).
bool isAraxisInstalledOSX();
// The comparison scripts run; false for a null path or a script that failed.
bool twoWayCompare(const char* left, const char* right);
bool threeWayCompare(const char* first, const char* second, const char* third);

// Runs one comparison's script on a thread of its own while the caller's
// thread waits in an event loop that takes no user input (windows repaint,
// the user cannot act). One wrapper for one comparison, on the stack; the
// paths stay the caller's and valid until the call returns.
class AraxisWorker : public QObject {
    Q_OBJECT

public:
    bool m_result = false;

public slots:
    void doTwoWayCompare(const char* left, const char* right);
    void doThreeWayCompare(const char* first, const char* second, const char* third);

signals:
    void signalCompareDone();
};

class AraxisMacWrapper : public QObject {
    Q_OBJECT

public:
    AraxisMacWrapper() = default;
    // Asks the thread to quit and waits for it; the worker goes with it.
    ~AraxisMacWrapper() override;

    bool TwoWayCompare(const char* left, const char* right);
    bool ThreeWayCompare(const char* first, const char* second, const char* third);

signals:
    void signalPerformTwoWayCompare(const char* left, const char* right);
    void signalPerformThreeWayCompare(const char* first, const char* second, const char* third);

private:
    AraxisWorker* StartWorker();

    QEventLoop m_loop;
    QThread m_thread;
};
