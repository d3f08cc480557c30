// The stand-in Java development environment of the Java host tests: a
// devserver with a mainline, a repository of two files and the working
// directory of a local folder, the saved login, and the run of the Java
// program (host/TMOXJavaHost.java) on one scenario for one host name.
#pragma once

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "tests/integration/support/ZazoOperationsSupport.h"

namespace javahost {

struct JavaRun {
    QTemporaryDir work;
    tmoxtest::DevServer server;
    std::string workingDirectory;  // the program's, when not this one's

    QString Folder() const { return work.path() + "/demo"; }

    // extraLines: more seed directives for the server.
    bool Start(const std::vector<std::string>& extraLines = {}) {
        std::vector<std::string> args = {
            "--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
            "file Demo/src/a.txt text 1 0 one\\n", "--line", "file Demo/src/b.txt text 1 0 two\\n", "--line",
            "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Demo Demo/src " + Folder().toStdString()};
        for (const std::string& line : extraLines) {
            args.push_back("--line");
            args.push_back(line);
        }
        if (!server.Start(args)) {
            qWarning("%s", server.error().c_str());
            return false;
        }
        zazotest::SaveLogin(server, "ann", "pw");
        if (QTest::currentTestFailed()) return false;
        QDir().mkpath(Folder());
        return zazotest::MakeWorkingDirectory(Folder(), "Demo", "Demo/src");
    }

    // Runs the Java host on a scenario; true when it ran every check. The
    // options go to the Java VM.
    tmoxtest::ProgramResult Run(const char* scenario, const char* host = "IntelliJ IDEA",
                                const std::vector<std::string>& vmOptions = {}) {
        std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen"};
        const std::string preload = TMOX_JAVA_HOST_PRELOAD;
        if (!preload.empty()) {
            env.push_back("LD_PRELOAD=" + preload);
            // The VM handles its own SIGSEGV and keeps its heap to the end;
            // the child takes these in place of this program's own.
            qputenv("ASAN_OPTIONS", "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1");
        }
        std::vector<std::string> args = vmOptions;
        for (const std::string& arg : {std::string("-Xcheck:jni"), std::string("-cp"),
                                       std::string(TMOX_JAVA_HOST_CLASSPATH), std::string("TMOXJavaHost"),
                                       std::string(scenario), std::string(TMOX_SCCI_LIBRARY),
                                       std::string(TMOX_DIALOG_CLOSER), Folder().toStdString(), std::string(host)})
            args.push_back(arg);
        if (workingDirectory.empty()) return tmoxtest::RunProgram(TMOX_JAVA_EXECUTABLE, args, std::string(), env);
        // Started in its own folder (where its trace file goes).
        std::vector<std::string> shell = {"-c", "cd \"$0\" && exec \"$@\"", workingDirectory, TMOX_JAVA_EXECUTABLE};
        shell.insert(shell.end(), args.begin(), args.end());
        return tmoxtest::RunProgram("/bin/sh", shell, std::string(), env);
    }
};

inline bool Passed(const tmoxtest::ProgramResult& run) {
    const bool jniWarnings = run.out.find("WARNING in native method") != std::string::npos ||
                             run.err.find("WARNING in native method") != std::string::npos ||
                             run.out.find("FATAL ERROR in native method") != std::string::npos;
    if (run.exitCode != 0 || run.out.find("DONE") == std::string::npos || jniWarnings) {
        qWarning("exit %d\n--- out\n%s\n--- err\n%s", run.exitCode, run.out.c_str(), run.err.c_str());
        return false;
    }
    return true;
}

inline QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace javahost
