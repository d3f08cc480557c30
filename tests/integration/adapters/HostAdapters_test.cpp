// The services helper and the plug-in bundle with the real library
// installed in the application data folder, against the devserver.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>
#include <QtTest>

#include <memory>
#include <string>

#include "integration/core/ZazoTrace.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using zazotest::MakeWorkingDirectory;
using zazotest::SaveLogin;

class HostAdaptersTest : public QObject {
    Q_OBJECT

    tmoxtest::DevServer m_server;
    std::unique_ptr<tmoxtest::TempDir> m_dir;
    std::string m_work;
    QString m_support;

    bool Start() {
        if (!m_server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line", "repo Main/src", "--line",
                             "file Main/src/a.html text 1 1000 a"})) {
            qWarning("%s", m_server.error().c_str());
            return false;
        }
        SaveLogin(m_server, "ann", "pw");
        if (QTest::currentTestFailed()) return false;
        m_dir = std::make_unique<tmoxtest::TempDir>();
        m_work = m_dir->path() + "/site";
        m_dir->write("site/new.html", "new\n");
        m_dir->write("site/a.html", "a\n");
        if (!MakeWorkingDirectory(QString::fromStdString(m_work), "Main", "Main/src", "MID-1")) return false;
        // One installation in the maker's folder serves both adapters.
        m_support = QString::fromStdString(m_dir->path()) + "/support";
        const QString framework = m_support + "/corvane/TavrinMOXSCCI.framework";
        if (!QDir().mkpath(framework) || !QFile::link(TMOX_SCCI_LIBRARY, framework + "/TavrinMOXSCCI")) return false;
        return WriteZazoDWRegistrySettings("Site", m_work.c_str());
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        env.insert("TMOX_BOOT_VOLUME_NAME", "Macintosh HD");
        env.insert("TMOX_APPLICATION_SUPPORT", m_support);
        return env;
    }

private slots:
    void cleanup() { m_server.Stop(); }

    // The editor loads the bundle (also into the global scope, as some hosts
    // do); the put series reaches the devserver through the library.
    void putThroughTheBundle_data() {
        QTest::addColumn<bool>("global");
        QTest::newRow("local") << false;
        QTest::newRow("global") << true;
    }
    void putThroughTheBundle() {
        QFETCH(bool, global);
        QVERIFY(Start());
        QVERIFY(!zazotest::ServerListsName("Main/src", "new.html"));
        QProcessEnvironment env = Environment();
        if (global) {
            env.insert("LD_PRELOAD", TMOX_DREAMWEAVER_BUNDLE);
            env.insert("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0");
        }
        std::string hfs = "Macintosh HD" + m_work + "/new.html";
        for (size_t i = std::string("Macintosh HD").size(); i < hfs.size(); ++i)
            if (hfs[i] == '/') hfs[i] = ':';
        // The end of the put series shows the host add dialog: the dialog
        // driver accepts it.
        const std::string script = m_dir->write("driver.script", "CZazoAddFilesDlg\taccept\n");
        env.insert("TMOX_DIALOG_SCRIPT", QString::fromStdString(script));
        env.insert("TMOX_DIALOG_MESSAGES", QString::fromStdString(m_dir->file("messages.txt")));
        QProcess host;
        host.setProcessEnvironment(env);
        host.setWorkingDirectory(QString::fromStdString(m_dir->path()));
        host.start(TMOX_WEBEDITOR_HOST, {TMOX_DREAMWEAVER_BUNDLE, TMOX_DIALOG_DRIVER, "put", "Site",
                                         QString::fromStdString(hfs), "Main/src/new.html"});
        QVERIFY(host.waitForFinished(120000));
        const QByteArray out = host.readAllStandardOutput();
        QVERIFY2(out.contains("put=1"), (out + host.readAllStandardError()).constData());
        QVERIFY(zazotest::ServerListsName("Main/src", "new.html"));
    }

    // The helper asks the library for the actions of a file nobody has
    // checked out: undoing a check-out is refused with the library's bits.
    void helperAsksTheLibrary() {
        QVERIFY(Start());
        QProcess helper;
        helper.setProcessEnvironment(Environment());
        helper.start(TMOX_FINDER_SERVICES, {"undocheckout"});
        helper.write(QUrl::fromLocalFile(QString::fromStdString(m_work + "/a.html")).toEncoded() + "\n");
        helper.closeWriteChannel();
        QVERIFY(helper.waitForFinished(120000));
        QCOMPARE(QString::fromUtf8(helper.readAllStandardError()).trimmed(),
                 QString("Unable to Undo Check Out. The selected files are not checked out."));
        QCOMPARE(helper.exitCode(), 2);
    }
};

}  // namespace

TMOX_QTEST_CLASS(HostAdaptersTest)
#include "HostAdapters_test.moc"
