// The desktop client started for a Java host: the bundle of the client
// settings' application path runs, else the client program built with the
// library; without a context nothing starts.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <cerrno>

#include <dlfcn.h>
#include <signal.h>

#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoClientProgram.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "support/RunProgram.h"
#include "support/qt/QtTestMain.h"

namespace {

// An executable script at path that writes its process id into marker.pid,
// then its own name into marker.
bool WriteStarter(const QString& path, const QString& marker) {
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)) return false;
    script.write(QStringLiteral("#!/bin/sh\necho $$ > '%1.pid'\necho \"$0\" > '%1'\n").arg(marker).toUtf8());
    script.close();
    return script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace

class RunClientTest : public QObject {
    Q_OBJECT
private slots:
    // The settings hold the client's bundle, quoted for the blank in its
    // name; its program runs.
    void startsTheSettingsBundle() {
        const QString command = QStringLiteral("\"%1/My Client.app\"");
        const QString program = QStringLiteral("My Client.app/Contents/MacOS/My Client");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString marker = dir.filePath("started");
        QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(program)).path()));
        QVERIFY(WriteStarter(dir.filePath(program), marker));
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        adapter.GetContext()->GetDocument().GetSettings().applicationDirectoryPath =
            CZQString::fromUTF8(command.arg(dir.path()).toUtf8().constData());
        adapter.RunClient();
        QTRY_VERIFY_WITH_TIMEOUT(QFile(marker).size() > 0, 20000);
        QFile written(marker);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()).trimmed(), dir.filePath(program));
    }

    // Without a setting the client built with the library starts: a
    // stand-in program in its place beside the library. The lookup goes by
    // the library's folder, so the test runs itself again from a folder of
    // its own holding links to the program and the library (when that is a
    // shared one) and the stand-in; the build tree is left as it is.
    void withoutTheSettingTheBuiltClientStarts() {
        const QByteArray childMarker = qgetenv("TMOX_RUN_CLIENT_MARKER");
        if (!childMarker.isEmpty()) {
            CCommandAndControl_jni adapter;
            QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
            adapter.GetContext()->GetDocument().GetSettings().applicationDirectoryPath = CZQString();
            adapter.RunClient();
            QTRY_VERIFY_WITH_TIMEOUT(QFile(QString::fromUtf8(childMarker)).size() > 0, 20000);
            // The launch's process object goes when its program has ended and
            // been collected; this run ends only then, so that the leak check
            // at its exit does not find it still waiting.
            QFile pidFile(QString::fromUtf8(childMarker) + ".pid");
            QVERIFY(pidFile.open(QIODevice::ReadOnly));
            const pid_t starter = static_cast<pid_t>(pidFile.readAll().trimmed().toLong());
            QVERIFY(starter > 0);
            QTRY_VERIFY_WITH_TIMEOUT(::kill(starter, 0) != 0 && errno == ESRCH, 20000);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
        }
        Dl_info info{};
        QVERIFY(dladdr(reinterpret_cast<void*>(&ZazoClientLaunchCommand), &info) && info.dli_fname);
        const QFileInfo library(QString::fromUtf8(info.dli_fname));
        const QFileInfo self(QCoreApplication::applicationFilePath());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath("lib");
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + "/" + self.fileName();
        QVERIFY(QFile::link(self.absoluteFilePath(), program));
        std::vector<std::string> env;
        if (library.canonicalFilePath() != self.canonicalFilePath()) {
            QVERIFY(QFile::link(library.canonicalFilePath(), folder + "/" + library.fileName()));
            env.push_back("LD_LIBRARY_PATH=" + folder.toStdString());
        }
        const QString marker = dir.filePath("started");
        const QString client = folder + "/TavrinMOXClient";
        QVERIFY(WriteStarter(client, marker));
        env.push_back("TMOX_RUN_CLIENT_MARKER=" + marker.toStdString());
        const tmoxtest::ProgramResult run = tmoxtest::RunProgram(
            program.toStdString(), {"RunClientTest", "withoutTheSettingTheBuiltClientStarts"}, std::string(), env);
        QVERIFY2(run.exitCode == 0, (run.out + run.err).c_str());
        QFile written(marker);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()).trimmed(), client);
    }

    void withoutContextNothingStarts() {
        CCommandAndControl_jni adapter;
        adapter.RunClient();
        QVERIFY(!adapter.GetContext());
    }
};

TMOX_QTEST_CLASS(RunClientTest)
#include "RunClient_test.moc"
