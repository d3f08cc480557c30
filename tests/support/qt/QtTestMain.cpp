#include "support/qt/QtTestMain.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "gui/app/MOXDocumentParts.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "support/TestSupport.h"

namespace tmoxqtest {
namespace {

std::map<std::string, Factory>& Classes() {
    static std::map<std::string, Factory> classes;
    return classes;
}

std::string gHome;
AppFactory gAppFactory = nullptr;

// The XDG folders inside the HOME; the runtime folder is 0700 as Qt wants it.
bool MakeHomeFolders() {
    const std::pair<const char*, const char*> dirs[] = {{"XDG_CONFIG_HOME", "/.config"},
                                                        {"XDG_CACHE_HOME", "/.cache"},
                                                        {"XDG_DATA_HOME", "/.local"},
                                                        {"XDG_RUNTIME_DIR", "/.runtime"}};
    setenv("HOME", gHome.c_str(), 1);
    for (const auto& [var, sub] : dirs) {
        std::string path = gHome + sub;
        if (mkdir(path.c_str(), 0700) != 0) return false;
        setenv(var, path.c_str(), 1);
    }
    return true;
}

// A temporary HOME with the XDG folders inside it.
bool MakeTempHome() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tmox-qtest-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return false;
    gHome = buf.data();
    return MakeHomeFolders();
}

// The same HOME emptied, as a class run alone finds it: the settings and
// layouts one class saved there never reach the next.
bool EmptyTempHome() {
    return tmoxtest::RemoveTree(gHome) && mkdir(gHome.c_str(), 0700) == 0 && MakeHomeFolders();
}

int RunClass(const std::string& name, Factory factory, const QStringList& args) {
    std::unique_ptr<QObject> test(factory());
    QStringList argv = args;
    argv.prepend(QString::fromStdString(name));
    return QTest::qExec(test.get(), argv);
}

}  // namespace

int Register(const char* name, Factory factory) {
    Classes()[name] = factory;
    return 0;
}

int RegisterApplication(AppFactory factory) {
    gAppFactory = factory;
    return 0;
}

const char* TempHomePath() { return gHome.c_str(); }

QString TestOutputPath(const QString& name) {
    const QDir dir(QString::fromLocal8Bit(TMOX_BUILD_DIR) + QStringLiteral("/test-output"));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(name);
}

}  // namespace tmoxqtest

int main(int argc, char** argv) {
    using namespace tmoxqtest;
    if (argc == 2 && std::strcmp(argv[1], "--list-classes") == 0) {
        for (const auto& entry : Classes()) std::printf("%s\n", entry.first.c_str());
        return 0;
    }
    // QtTest's watchdog thread reads the environment while tests run; with
    // TZ already set, a test's ScopedTZ only replaces its value instead of
    // adding or removing the variable under that thread. This value is the
    // C library's and Qt's own default zone.
    if (!std::getenv("TZ")) setenv("TZ", ":/etc/localtime", 1);
    if (!MakeTempHome()) {
        std::fprintf(stderr, "cannot make a temporary HOME\n");
        return 2;
    }
    int status = 0;
    {
        int appArgc = 1;
        std::unique_ptr<QApplication> app(gAppFactory ? gAppFactory(appArgc, argv)
                                                      : new QApplication(appArgc, argv));
        // Qt took the environment's locale for the C library; the core expects
        // UTF-8 text and C number formats, as in the other test programs.
        std::setlocale(LC_ALL, "C.UTF-8");
        // The documents the tests make have their parts, as in the client.
        MOXInstallDocumentParts();
        QStringList rest;
        for (int i = 2; i < argc; ++i) rest << QString::fromLocal8Bit(argv[i]);
        if (argc >= 2) {
            auto it = Classes().find(argv[1]);
            if (it == Classes().end()) {
                std::fprintf(stderr, "no test class %s\n", argv[1]);
                status = 2;
            } else {
                status = RunClass(it->first, it->second, rest);
            }
        } else {
            // The pictures a class loads and leaves are unloaded before the
            // next, which loads its own as it does alone.
            const bool picturesAtStart = g_ppixmapUsers != nullptr;
            bool first = true;
            for (const auto& entry : Classes()) {
                if (!first && !picturesAtStart) MOXUnloadAllResources();
                if (!first && !EmptyTempHome()) {
                    std::fprintf(stderr, "cannot empty the temporary HOME\n");
                    status = 2;
                    break;
                }
                first = false;
                status += RunClass(entry.first, entry.second, rest);
            }
        }
    }
    tmoxtest::RemoveTree(gHome);
    return status == 0 ? 0 : 1;
}
