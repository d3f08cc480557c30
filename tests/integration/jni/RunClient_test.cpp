// The desktop client started for a Java host: the bundle of the client
// settings' application path runs, else the client program built with the
// library; without a context nothing starts.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>

#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoClientProgram.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "support/qt/QtTestMain.h"

namespace {

// An executable script at path that writes its own name into marker.
bool WriteStarter(const QString& path, const QString& marker) {
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)) return false;
    script.write(QStringLiteral("#!/bin/sh\necho \"$0\" > '%1'\n").arg(marker).toUtf8());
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
    // stand-in program in its place beside the library (the build tree's
    // own client, if built, lies one folder over and is not started).
    void withoutTheSettingTheBuiltClientStarts() {
        Dl_info info{};
        QVERIFY(dladdr(reinterpret_cast<void*>(&ZazoClientLaunchCommand), &info) && info.dli_fname);
        const QString program = QFileInfo(QString::fromUtf8(info.dli_fname)).absolutePath() + "/TavrinMOXClient";
        if (QFile::exists(program)) QSKIP("a client program already lies beside the library");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString marker = dir.filePath("started");
        QVERIFY(WriteStarter(program, marker));
        struct Removed {
            QString path;
            ~Removed() { QFile::remove(path); }
        } removed{program};
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        adapter.GetContext()->GetDocument().GetSettings().applicationDirectoryPath = CZQString();
        adapter.RunClient();
        QTRY_VERIFY_WITH_TIMEOUT(QFile(marker).size() > 0, 20000);
        QFile written(marker);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()).trimmed(), program);
    }

    void withoutContextNothingStarts() {
        CCommandAndControl_jni adapter;
        adapter.RunClient();
        QVERIFY(!adapter.GetContext());
    }
};

TMOX_QTEST_CLASS(RunClientTest)
#include "RunClient_test.moc"
