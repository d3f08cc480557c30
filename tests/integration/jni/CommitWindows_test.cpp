// The windows of a Java host's commit of changes, against tmox-devserver:
// the dialogs are parented to a window titled after the host, except that
// the IntelliJ IDEA 6 and 7 hosts name it after their commit window; the
// add shows its progress only for more than one file.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXFileListQuery.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "integration/core/CConnectionContext.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/support/ZazoOperationsSupport.h"

using tmoxqtest::Driver;
using tmoxqtest::On;

namespace {

// Notes whether the add's progress dialog was ever shown.
struct ProgressWatch : QObject {
    bool shown = false;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* progress = dynamic_cast<CMOXProgressDlg*>(object))
                if (progress->windowTitle() == QLatin1String("Adding files")) shown = true;
        return false;
    }
};

}  // namespace

class CommitWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void parentAndProgress_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("parentTitle");
        QTest::addColumn<bool>("progressShown");
        QTest::newRow("IntelliJ IDEA 7, one file") << "IntelliJ IDEA 7.0" << 1 << "Commit Changes" << false;
        QTest::newRow("IntelliJ IDEA 6, two files") << "IntelliJ IDEA 6" << 2 << "Commit Changes" << true;
        QTest::newRow("IntelliJ IDEA 8") << "IntelliJ IDEA 8" << 2 << "IntelliJ IDEA 8" << true;
        // The match is case-sensitive.
        QTest::newRow("intellij idea 7") << "intellij idea 7" << 1 << "intellij idea 7" << false;
    }
    void parentAndProgress() {
        QFETCH(QString, host);
        QFETCH(int, files);
        QFETCH(QString, parentTitle);
        QFETCH(bool, progressShown);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString folder = work.path() + "/demo";
        QVERIFY(QDir().mkpath(folder));
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
                               "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Demo Demo/src " +
                                   folder.toStdString()}),
                 server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(folder, "Demo", "Demo/src"));
        CZQStringList adds;
        for (int i = 1; i <= files; ++i) {
            const QString path = folder + QStringLiteral("/new %1.txt").arg(i);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("new\n") == 4);
            adds.AddStringToList(zazotest::Z(path));
        }

        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize(host.toUtf8().constData(), 0, 0));
        // The pending changelists are asked for after the commit.
        CZazoCheckinOptions options(CZQString("0;0;0;0;0;0;0;0;1;1;;"), true);
        QString seenParent = QStringLiteral("<none shown>");
        ProgressWatch watch;
        qApp->installEventFilter(&watch);
        Driver driver({On<CMOXChangelistsDlg>([&](CMOXChangelistsDlg& shown) {
            seenParent = shown.parentWidget() ? shown.parentWidget()->windowTitle() : QStringLiteral("<no parent>");
            shown.reject();
        })});
        const CZQStringList none;
        uint8_t status = 255;
        driver.Run([&] {
            status = adapter.jniZazoCommitChanges(nullptr, options, adds, none, "new files", nullptr, nullptr);
        });
        qApp->removeEventFilter(&watch);
        QCOMPARE(int(status), 0);
        QVERIFY(driver.Done());
        QCOMPARE(seenParent, parentTitle);
        QCOMPARE(watch.shown, progressShown);
        // The files are on the server.
        CConnectionContext asker(CZQString("Dreamweaver"), false);
        QCOMPARE(int(asker.Connect(nullptr, false, false)), 0);
        CMOXFileList* raw = nullptr;
        QCOMPARE(int(asker.Comms()->GetFileList(CMOXFileListQuery(CZQString("Demo/src"), CZQString("Demo")), raw)), 0);
        std::unique_ptr<CMOXFileList> listed(raw);
        asker.Disconnect(true);
        QVERIFY(listed);
        int listedFiles = 0;
        for (uint32_t i = 1; i <= listed->GetCount(); ++i)
            if (listed->FetchMOXFileListObjAt(i)->IsFile()) ++listedFiles;
        QCOMPARE(listedFiles, files);
    }
};

TMOX_QTEST_CLASS(CommitWindowsTest)
#include "CommitWindows_test.moc"
