// The desktop client started for a Java host: the bundle of the client
// settings' application path runs; without a context nothing starts.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/CConnectionContext.h"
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

    void withoutContextNothingStarts() {
        CCommandAndControl_jni adapter;
        adapter.RunClient();
        QVERIFY(!adapter.GetContext());
    }
};

TMOX_QTEST_CLASS(RunClientTest)
#include "RunClient_test.moc"
