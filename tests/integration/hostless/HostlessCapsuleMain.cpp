// A host program without a Qt application of its own (a plain C program or
// a Java VM, say): the capsules make the hosted application on first use,
// take turns owning it, delete it with the owner's last use or at their own
// destruction, and load the external authentication library from the
// library's folder. Prints each failed check and exits 1 when one failed.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "comms/VRExternalAuth.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/framework/document/CMOXApplication.h"
#include "integration/core/CZazoApplication.h"
#include "integration/core/QtInitCapsule.h"

namespace {

int gFailures = 0;

void Check(bool ok, const char* what, int line) {
    if (ok) return;
    std::fprintf(stderr, "line %d: %s\n", line, what);
    ++gFailures;
}
#define CHECK(x) Check((x), #x, __LINE__)

bool NoApplication() { return QCoreApplication::instance() == nullptr && moxApp == nullptr; }

// A folder named in the system-wide settings as "ApplicationDirectory",
// holding the stand-in external authentication library.
std::string PrepareApplicationFolder() {
    char pattern[] = "/tmp/tmox-hostless-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) return std::string();
    const std::string folder = made;
    ::mkdir((folder + "/client_authentication").c_str(), 0700);
    const QString library = QString::fromStdString(folder + "/client_authentication/libcorvane_client_xauth.so");
    QFile::copy(QStringLiteral(TMOX_XAUTH_TEST_LIBRARY), library);
    ::chmod(library.toLocal8Bit().constData(), 0700);
    const std::string settings = folder + "/vrmox.conf";
    if (FILE* f = std::fopen(settings.c_str(), "w")) {
        std::fprintf(f, "ApplicationDirectory:%s\n", folder.c_str());
        std::fclose(f);
    }
    CMOXApplication::SetSystemSettingsPath(CZQString(settings.c_str()));
    return folder;
}

// The file in the library's place that is no library, checked in a fresh
// process (see main).
void CheckAFileThatIsNoLibrary(const std::string& folder) {
    const std::string library = folder + "/client_authentication/libcorvane_client_xauth.so";
    ::unlink(library.c_str());
    if (FILE* f = std::fopen(library.c_str(), "w")) {
        std::fputs("not a library\n", f);
        std::fclose(f);
    }
    ::chmod(library.c_str(), 0700);
    CHECK(VRExternalAuth::isPluginPresent(CZQString((folder + "/client_authentication").c_str())));
    std::fflush(stderr);
    int pipeEnds[2] = {-1, -1};
    CHECK(::pipe(pipeEnds) == 0);
    const int savedError = ::dup(2);
    ::dup2(pipeEnds[1], 2);
    ::close(pipeEnds[1]);
    QtInitCapsule capsule;
    capsule.init(true);
    const bool held = moxApp && moxApp->GetExternalAuthPlugin() != nullptr;
    std::unique_ptr<CZQString> label(VRExternalAuth::authenticationLabel(nullptr));
    std::unique_ptr<CZQString> credentials(VRExternalAuth::promptForCredentials(nullptr));
    std::fflush(stderr);
    ::dup2(savedError, 2);
    ::close(savedError);
    ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    char buffer[4096];
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
    ::close(pipeEnds[0]);
    if (got > 0) {
        buffer[got] = '\0';
        std::fprintf(stderr, "written to standard error: %s\n", buffer);
    }
    CHECK(got <= 0);
    CHECK(VRExternalAuth::IsQuiet());
    CHECK(!held);
    CHECK(label && label->IsEmpty() && credentials && credentials->IsEmpty());
    capsule.uninit();
    CHECK(NoApplication());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--no-library") {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        CMOXApplication::SetSystemSettingsPath(CZQString((std::string(argv[2]) + "/vrmox.conf").c_str()));
        CheckAFileThatIsNoLibrary(argv[2]);
        return gFailures == 0 ? 0 : 1;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string folder = PrepareApplicationFolder();
    CHECK(!folder.empty());
    CHECK(NoApplication());

    {
        // Made by the first init, which owns it; a second capsule borrows.
        QtInitCapsule a, b;
        CHECK(!a.isinit());
        a.init(true);
        CHECK(a.isinit() && a.IsOwner() && a.UseCount() == 1);
        CHECK(QtInitCapsule::LibraryMadeApplication());
        CHECK(qobject_cast<CZazoApplication*>(QCoreApplication::instance()) != nullptr);
        CHECK(moxApp == QCoreApplication::instance());
        CHECK(QCoreApplication::testAttribute(Qt::AA_PluginApplication));
        CHECK(!QCoreApplication::libraryPaths().isEmpty() &&
              QCoreApplication::libraryPaths().first() == QString::fromStdString(folder));
        CHECK(!QCoreApplication::libraryPaths().contains(QCoreApplication::applicationDirPath()));
        CHECK(QCoreApplication::arguments().isEmpty());
        // External authentication comes from the library's folder.
        CHECK(moxApp && moxApp->GetExternalAuthPlugin() != nullptr);
        CZQString appFolder;
        CMOXApplication::GetApplicationDirectory(appFolder);
        CHECK(appFolder == CZQString(folder.c_str()));
        CHECK(g_ppixmapConnect != nullptr);
        CHECK(MOXIsHostedLibrary() && CMOXDialog::IsCentredInScreen());
        {
            // No Shift state is kept: a Shift-click on a header is a plain click.
            QWidget target;
            QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
            QCoreApplication::sendEvent(&target, &shift);
            CHECK(!moxApp->IsShiftKeyHeld());
        }
        b.init(false);
        CHECK(!b.IsOwner() && b.UseCount() == 1);
        b.uninit();
        CHECK(!NoApplication());
        // The nested use ended; the outer one still has its icons.
        CHECK(g_ppixmapConnect != nullptr);
        a.uninit();
        CHECK(NoApplication());
        CHECK(!a.isinit() && !b.isinit());
        CHECK(g_ppixmapConnect == nullptr);
        CZQString after;
        CMOXApplication::SetSystemSettingsPath(CZQString("/nonexistent/vrmox.conf"));
        CZazoApplication::GetApplicationDirectory(after);
        CHECK(after == CZazoApplication::LibraryFolder());
        CHECK(!after.IsEmpty());
        CMOXApplication::SetSystemSettingsPath(CZQString((folder + "/vrmox.conf").c_str()));
    }
    {
        // An init with the owner flag takes the application over: its next
        // uninit deletes it, whatever the maker's count.
        QtInitCapsule a, b;
        a.init(false);
        CHECK(a.IsOwner() && a.UseCount() == 1);
        a.init(false);
        CHECK(a.IsOwner() && a.UseCount() == 2);
        b.init(true);
        CHECK(b.IsOwner() && b.UseCount() == 1 && b.LastInitFlag());
        b.uninit();
        CHECK(NoApplication());
        CHECK(!a.isinit());
        a.uninit();
        a.uninit();
        CHECK(a.UseCount() == 0);
        CHECK(NoApplication());
    }
    {
        // A capsule destroyed while it owns the application deletes it (the
        // library's unload).
        QtInitCapsule a;
        a.init(true);
        a.init(false);
        CHECK(!NoApplication());
    }
    CHECK(NoApplication());
    {
        // A borrowing capsule destroyed first leaves the application to its owner.
        QtInitCapsule owner;
        owner.init(true);
        {
            QtInitCapsule borrower;
            borrower.init(false);
        }
        CHECK(owner.isinit());
        owner.uninit();
        CHECK(NoApplication());
    }
    // A file in the library's place that passes the owner and mode checks
    // but is no library: the hosted loader writes nothing to the host's
    // standard error, holds no library, and the two questions to a missing
    // library answer empty in silence. In a process of its own: a library
    // once loaded stays loaded until its process ends, so this one would
    // still hold the real library loaded from the same place above.
    if (const pid_t child = ::fork(); child == 0) {
        ::execl("/proc/self/exe", "integration_hostless_capsule", "--no-library", folder.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    } else {
        int status = -1;
        CHECK(child > 0 && ::waitpid(child, &status, 0) == child);
        CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    if (!folder.empty()) {
        const std::string command = "rm -rf '" + folder + "'";
        if (std::system(command.c_str()) != 0) ++gFailures;
    }
    if (gFailures == 0) std::printf("hostless capsule: all checks passed\n");
    return gFailures == 0 ? 0 : 1;
}
