// The user options dialog's Integration, Proxy Server and Plug-ins pages on
// their own: the proxy choice and name as loaded and stored, the plug-in
// folder list, and the Finder box over each state of the desktop services
// (a folder of the test's stands for the system's places), written by OK before
// its folder questions and its failure told.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CVRTabViewByListView.h"
#include "gui/options/CMOXUserOptionsDlg.h"
#include "gui/options/MOXDesktopServices.h"
#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXPluginFolderCheck.h"
#include "records/CMOXUserOptions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using Group = CMOXDefaultUserOptions::Group;
using tmoxqtest::Answer;
using tmoxqtest::ChooseFile;
using tmoxqtest::Driver;

QByteArray Wire(const CMOXBaseUserOptions& o) {
    CZQReqBuffer b;
    o.WriteMembersToReqBuffer(b, false);
    return QByteArray(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize,
                      static_cast<int>(b.GetLength() - CZQReqBuffer::kHeaderSize));
}

QByteArray ThroughDialog(const CMOXUserOptions& source, const std::function<void(CMOXUserOptionsDlg&)>& edit = {}) {
    CMOXUserOptionsDlg dialog(nullptr, nullptr);
    dialog.SetUserOptions(source, false);
    if (edit) edit(dialog);
    CMOXUserOptions target(true);
    CZQReqBuffer b;
    source.WriteMembersToReqBuffer(b, false);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    target.ReadMembersFromReqBuffer(b);
    dialog.GetUserOptions(target);
    return Wire(target);
}

const char* const kServices[] = {"Add", "Check In", "Check Out", "Get", "Undo Check Out"};

QString ServiceKey(const char* service) {
    return QString("com.corvane.TavrinMOX.TavrinMOXFinderServices - Tavrin MOX/%1 - ServiceRequest").arg(service);
}

QString StatusFile(const QString& root) { return root + "/Library/Preferences/pbs.plist"; }

void InstallServices(const QString& root) { QDir().mkpath(root + "/Library/Services/TavrinMOXFinderServices.app"); }

// The services status file with these services disabled (both keys 0) and
// one entry of another program, which must survive.
void WriteStatus(const QString& root, const QStringList& disabled) {
    QSettings file(StatusFile(root), QSettings::NativeFormat);
    QVariantMap status;
    for (const QString& service : disabled)
        status.insert(ServiceKey(service.toLatin1().constData()),
                      QVariantMap{{"enabled_context_menu", 0}, {"enabled_services_menu", 0}});
    status.insert("org.other.Service", QVariantMap{{"enabled_context_menu", 1}});
    file.setValue("NSServicesStatus", status);
    file.setValue("OtherSetting", "kept");
}

QVariantMap ReadStatus(const QString& root) {
    QSettings file(StatusFile(root), QSettings::NativeFormat);
    return file.value("NSServicesStatus").toMap();
}

// This thread as an ordinary user (nobody) while it lives, where the tests
// run as root, who writes into a folder whatever its mode. Only this
// thread's ids change (the system call itself: glibc's setresuid changes
// every thread's); the saved id stays root's to give them back. An ordinary
// user running the tests stays as they are.
class OrdinaryUserThread {
public:
    OrdinaryUserThread() {
        if (::geteuid() != 0) return;
        const struct passwd* nobody = ::getpwnam("nobody");
        m_dropped = ::syscall(SYS_setresuid, nobody ? nobody->pw_uid : 65534, nobody ? nobody->pw_uid : 65534, 0) == 0;
    }
    ~OrdinaryUserThread() {
        if (m_dropped) ::syscall(SYS_setresuid, 0, 0, 0);
    }
    bool Ordinary() const { return ::geteuid() != 0; }

private:
    bool m_dropped = false;
};

void MakeToolFolders(const QString& root) {
    QDir().mkpath(root + "/bin");
    QFile java(root + "/bin/java");
    java.open(QIODevice::WriteOnly);
    QFile jar(root + "/CorvaneGuiffy.jar");
    jar.open(QIODevice::WriteOnly);
}

}  // namespace

class CMOXUserOptionsLaterPagesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        MOXDesktopServices::SetRootFolder(QString());
        MOXDesktopServices::ResetOlderSystem();
    }

    // Older systems: the contextual menu plug-in and its preference domain.
    // A missing preference counts as on and is written so; a click changes
    // only the preference (other entries kept) and only at OK; without the
    // plug-in the box is off and disabled.
    void finderPluginOnOlderSystems_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("click");
        QTest::addColumn<QString>("after");
        QTest::newRow("not installed") << false << "true" << false << false << "true";
        QTest::newRow("missing: on, written") << true << "" << true << false << "true";
        QTest::newRow("on") << true << "true" << true << false << "true";
        QTest::newRow("off") << true << "false" << false << false << "false";
        QTest::newRow("turned off") << true << "true" << true << true << "false";
        QTest::newRow("turned on") << true << "false" << false << true << "true";
    }
    void finderPluginOnOlderSystems() {
        QFETCH(bool, installed);
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        QFETCH(bool, click);
        QFETCH(QString, after);
        QTemporaryDir root;
        MOXDesktopServices::SetRootFolder(root.path());
        MOXDesktopServices::SetOlderSystemForTests(true);
        if (installed) QDir().mkpath(root.path() + "/Library/Contextual Menu Items/TavrinCMPlugin.plugin");
        // Services of the current kind are present too: they must not count.
        InstallServices(root.path());
        const QString domain = root.path() + "/Library/Preferences/ByHost/com.corvane.TavrinCMPlugin.plist";
        {
            QSettings file(domain, QSettings::NativeFormat);
            file.setValue("OtherSetting", "kept");
            if (!stored.isEmpty()) file.setValue("pluginEnabled", stored == "true");
        }
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        QCOMPARE(dialog.m_checkFinderAddin->isChecked(), shown);
        QCOMPARE(dialog.m_checkFinderAddin->isEnabled(), installed);
        if (click) {
            dialog.m_checkFinderAddin->click();
            QSettings before(domain, QSettings::NativeFormat);
            QCOMPARE(before.value("pluginEnabled").toBool(), shown);
        }
        QVERIFY(dialog.SetMacIntegrationOptions());
        QSettings file(domain, QSettings::NativeFormat);
        QCOMPARE(file.value("pluginEnabled").toBool() ? QString("true") : QString("false"), after);
        QCOMPARE(file.value("OtherSetting").toString(), QString("kept"));
        QVERIFY(!QFile::exists(StatusFile(root.path())));
    }

    void pagesAndFixedControls() {
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        for (const char* page : {"Integration", "Proxy Server", "Plug-ins"}) {
            dialog.ShowCategory(page);
            QString shown;
            dialog.GetPageSwitcher()->GetSelectedListViewText(shown);
            QCOMPARE(shown, QString(page));
        }
        dialog.ShowCategory("File Manager Settings");
        QString shown;
        QVERIFY(!dialog.GetPageSwitcher()->GetSelectedListViewText(shown) || shown != "File Manager Settings");
        QVERIFY(dialog.m_checkTMOXProtocol->isChecked() && !dialog.m_checkTMOXProtocol->isEnabled());
        QVERIFY(!dialog.m_checkOfficeAddin->isVisibleTo(&dialog) && !dialog.m_checkZAZODefault->isVisibleTo(&dialog));
        // This machine has no Finder services: the box is off and locked.
        QVERIFY(!dialog.m_checkFinderAddin->isChecked() && !dialog.m_checkFinderAddin->isEnabled());
        QVERIFY(!dialog.m_groupPluginStatus->isVisibleTo(&dialog));
        QVERIFY(dialog.m_labelPluginDirectories->text().contains("\"Application Directory/plugins\""));
    }

    // Every field of the pages away from its default reads back the same;
    // values no control shows survive OK without edits.
    void recordsReadBack_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("name");
        QTest::newRow("defaults") << 0 << "";
        QTest::newRow("named proxy the list lacks") << 1 << "FarProxy";
        QTest::newRow("no proxy, a name kept") << 2 << "FarProxy";
        // A choice no radio button stands for goes back as 0, the default.
        QTest::newRow("option 7") << 7 << "";
        QTest::newRow("option -1") << -1 << "x";
    }
    void recordsReadBack() {
        QFETCH(int, option);
        QFETCH(QString, name);
        CMOXUserOptions source(true);
        source.SetProxyServerUserOption(static_cast<eProxyUserOption>(option));
        source.SetSpecificProxyName(CZQStringFromQString(name));
        if (option != 0) {
            source.SetCompressProxyFileTransfers(true);
            source.SetFileManagerCommand(CZQString("/usr/bin/nautilus %1"));
            source.SetOpenHyperlinksInExistingWindow(true);
            CMOXPluginDirectoryList folders;
            folders.AddPluginDir(new CMOXPluginDirectory(CZQString("/opt/plugins")));
            folders.AddPluginDir(new CMOXPluginDirectory(CZQString("/home/ann/plugins")));
            source.SetPluginDirectories(folders);
        }
        const QByteArray read = ThroughDialog(source);
        if (option < 0 || option > 2) source.SetProxyServerUserOption(kProxyUseDefault);
        QCOMPARE(read, Wire(source));
    }

    // A stored name the list lacks goes first with the reason, shown while
    // the named choice is on; choosing another entry hides it.
    void proxyNameTheServerLacks() {
        CMOXUserOptions source(true);
        source.SetProxyServerUserOption(kProxyUseNamed);
        source.SetSpecificProxyName(CZQString("FarProxy"));
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.m_comboProxySpecific->addItems({"Alpha", "Beta"});
        dialog.SetUserOptions(source, false);
        QVERIFY(dialog.m_radioProxySpecific->isChecked());
        QCOMPARE(dialog.m_comboProxySpecific->itemText(0), QString("FarProxy"));
        QCOMPARE(dialog.m_comboProxySpecific->currentIndex(), 0);
        QCOMPARE(dialog.m_labelProxyError->text(), QString("The specified proxy does not exist on this server."));
        QVERIFY(!dialog.m_labelProxyError->isHidden());
        dialog.m_comboProxySpecific->setCurrentIndex(2);
        QVERIFY(!!dialog.m_labelProxyError->isHidden());
        dialog.m_comboProxySpecific->setCurrentIndex(0);
        QVERIFY(!dialog.m_labelProxyError->isHidden());
        dialog.m_radioProxyNone->click();
        QVERIFY(!!dialog.m_labelProxyError->isHidden());
        QVERIFY(!dialog.m_comboProxySpecific->isEnabled());
        dialog.m_comboProxySpecific->setCurrentIndex(1);
        CMOXUserOptions target(true);
        dialog.GetUserOptions(target);
        QCOMPARE(int(target.GetProxyServerUserOption()), int(kProxyUseNone));
        QCOMPARE(ToQString(target.GetSpecificProxyName()), QString("Alpha"));
    }

    // The proxy name saved is the combo's current text, whichever choice is
    // checked: a record without a name saves the first listed proxy server.
    void proxyNameSavedAsShown_data() {
        QTest::addColumn<int>("use");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("saved");
        const QStringList two{"Alpha", "Beta"};
        QTest::newRow("no name, no proxy") << int(kProxyUseNone) << "" << two << -1 << "Alpha";
        QTest::newRow("no name, the administrator's") << int(kProxyUseDefault) << "" << two << -1 << "Alpha";
        QTest::newRow("no name, nothing listed") << int(kProxyUseNone) << "" << QStringList() << -1 << "";
        QTest::newRow("a listed name") << int(kProxyUseNone) << "Beta" << two << -1 << "Beta";
        QTest::newRow("a name not listed") << int(kProxyUseNamed) << "Far" << two << -1 << "Far";
        QTest::newRow("no name, another picked") << int(kProxyUseNamed) << "" << two << 1 << "Beta";
    }
    void proxyNameSavedAsShown() {
        QFETCH(int, use);
        QFETCH(QString, stored);
        QFETCH(QStringList, listed);
        QFETCH(int, picked);
        QFETCH(QString, saved);
        CMOXUserOptions source(true);
        source.SetProxyServerUserOption(static_cast<eProxyUserOption>(use));
        source.SetSpecificProxyName(CZQStringFromQString(stored));
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.m_comboProxySpecific->addItems(listed);
        dialog.SetUserOptions(source, false);
        if (picked >= 0) dialog.m_comboProxySpecific->setCurrentIndex(picked);
        CMOXUserOptions target(true);
        dialog.GetUserOptions(target);
        QCOMPARE(int(target.GetProxyServerUserOption()), use);
        QCOMPARE(ToQString(target.GetSpecificProxyName()), saved);
    }

    void proxyEnablingAndRequired() {
        CMOXUserOptions source(true);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(source, false);
        // Nothing listed: the named choice cannot be taken.
        QVERIFY(!dialog.m_radioProxySpecific->isEnabled());
        QVERIFY(dialog.m_radioProxyDefault->isChecked());

        source.GetRequiredOptions().Set(Group::kProxyServer, true);
        source.GetRequiredOptions().Set(Group::kCompressProxyTransfers, true);
        CMOXUserOptionsDlg locked(nullptr, nullptr);
        locked.m_comboProxySpecific->addItem("Alpha");
        locked.SetUserOptions(source, false);
        locked.slotUpdateProxyEnables();
        for (QWidget* w : std::initializer_list<QWidget*>{locked.m_radioProxyDefault, locked.m_radioProxySpecific,
                                                          locked.m_radioProxyNone, locked.m_comboProxySpecific,
                                                          locked.m_checkProxyCompress})
            QVERIFY(!w->isEnabled());
    }

    // Adding keeps one entry per exact path; a required folder can be
    // neither chosen nor deleted; Delete asks and No keeps everything.
    void pluginFolders() {
        QTemporaryDir root;
        const QString a = root.path() + "/a", upper = root.path() + "/A";
        QDir().mkpath(a);
        QDir().mkpath(upper);
        CMOXUserOptions source(true);
        CMOXPluginDirectoryList folders;
        auto* required = new CMOXPluginDirectory(CZQString("/srv/plugins"));
        required->m_required = true;
        folders.AddPluginDir(required);
        source.SetPluginDirectories(folders);
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(source, false);
        QListWidget* list = dialog.m_listwidgetPluginDirectories;
        QCOMPARE(list->item(0)->flags(), Qt::NoItemFlags);
        QVERIFY(!dialog.m_buttonDeletePluginDirectory->isEnabled());

        for (const QString& path : {a, a, upper, QString()}) {
            Driver driver({ChooseFile(path)});
            driver.Run([&] { dialog.m_buttonAddPluginDirectory->click(); });
        }
        QCOMPARE(list->count(), 3);
        QCOMPARE(dialog.GetWorkingPluginDirectories().GetCount(), 3u);
        list->selectAll();
        QVERIFY(!list->item(0)->isSelected());
        QVERIFY(dialog.m_buttonDeletePluginDirectory->isEnabled());
        Driver no({Answer("&No")});
        const QStringList asked = no.Run([&] { dialog.m_buttonDeletePluginDirectory->click(); });
        QCOMPARE(asked, QStringList{"Are you sure you want to delete the selected plug-in directories?\n"
                                    "There is no undo available."});
        QCOMPARE(list->count(), 3);
        list->clearSelection();
        list->item(1)->setSelected(true);
        Driver yes({Answer("&Yes")});
        yes.Run([&] { dialog.m_buttonDeletePluginDirectory->click(); });
        QCOMPARE(list->count(), 2);
        CMOXUserOptions target(true);
        dialog.GetUserOptions(target);
        const CMOXPluginDirectoryList& stored = target.GetPluginDirectories();
        QCOMPARE(stored.GetCount(), 2u);
        QCOMPARE(ToQString(stored.FetchPluginDirAtNonConst(1)->m_path), QString("/srv/plugins"));
        QVERIFY(stored.FetchPluginDirAtNonConst(1)->m_required);
        QCOMPARE(ToQString(stored.FetchPluginDirAtNonConst(2)->m_path), QDir::toNativeSeparators(upper));
    }

    // The startup log's link with the log gone: the folder it was in is
    // called read only only when no file can be made in it. A file of the
    // probe's usual name left there (edited or not: the user's own) neither
    // makes a writable folder read only nor is touched, and the probe leaves
    // nothing behind.
    void missingLogTellsWhetherItsFolderCanBeWritten() {
        const struct {
            const char* name;
            bool writable;
            const char* left;  // bytes of a "_temp_.log" already there, or none
        } rows[] = {
            {"writable", true, nullptr},
            {"writable, an empty _temp_.log left", true, ""},
            {"writable, the user's _temp_.log", true, "my notes\n"},
            {"read only", false, nullptr},
            {"read only, the user's _temp_.log", false, "my notes\n"},
        };
        for (const auto& row : rows) {
            QTemporaryDir root;
            QVERIFY(root.isValid());
            const QString folder = root.path() + "/logs/";
            QVERIFY(QDir().mkpath(folder));
            const QString left = folder + "_temp_.log";
            if (row.left) {
                QFile file(left);
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(row.left) == qint64(qstrlen(row.left)));
            }
            const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            // Other users may pass through the temporary folder to the logs.
            ::chmod(QFile::encodeName(root.path()).constData(), 0755);
            if (!row.writable) ::chmod(QFile::encodeName(folder).constData(), 0555);
            const QString log = folder + "MOXPluginErrorLog.txt";
            CMOXUserOptionsDlg dialog(nullptr, nullptr);
            QStringList shown;
            {
                std::unique_ptr<OrdinaryUserThread> user(row.writable ? nullptr : new OrdinaryUserThread);
                QVERIFY2(!user || user->Ordinary(), "no ordinary user to run as");
                shown = Driver({}).Run([&] { dialog.slotHandlePluginErrorLinkClicked(log); });
            }
            ::chmod(QFile::encodeName(folder).constData(), 0700);
            const QString expected =
                row.writable ? "Cannot find the plug-in startup log: " + log
                             : "Cannot find the plug-in startup log. The log directory is read only: " + folder;
            QVERIFY2(shown == QStringList{expected}, qPrintable(QString(row.name) + ": " + shown.join('|')));
            QVERIFY2(QDir(folder).entryList(QDir::Files | QDir::Hidden) == before, row.name);
            if (row.left) {
                QFile file(left);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY2(file.readAll() == QByteArray(row.left), row.name);
            }
        }
    }

    // A folder of the server's that was not taken is listed with why, can be
    // neither chosen nor deleted, and never becomes a folder of the options
    // (a folder added or deleted beside it included).
    void refusedServerPluginFolderListedNotKept() {
        QTemporaryDir root;
        MOXSetClientPluginFolder(CZQString("/app/plugins"));
        CMOXDefaultUserOptions defaults(false);
        CMOXPluginDirectoryList imposed;
        imposed.AddPluginDir(new CMOXPluginDirectory(CZQString("/srv/elsewhere")));
        defaults.SetPluginDirectories(imposed);
        defaults.SetPolicy(CMOXDefaultUserOptions::kPluginDirectories, kUserOptionRequired);
        CMOXUserOptions source(true);
        CMOXPluginDirectoryList own;
        own.AddPluginDir(new CMOXPluginDirectory(CZQString("/home/ann/plugins")));
        source.SetPluginDirectories(own);
        source.ApplyDefaultUserOptions(&defaults, kUserOptionRequired);
        MOXSetClientPluginFolder(CZQString());

        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        dialog.SetUserOptions(source, false);
        QListWidget* list = dialog.m_listwidgetPluginDirectories;
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(),
                 QString("/srv/elsewhere (not taken: the server names it outside the client's plug-in folder)"));
        QCOMPARE(list->item(1)->flags(), Qt::NoItemFlags);
        Driver driver({ChooseFile(root.path())});
        driver.Run([&] { dialog.m_buttonAddPluginDirectory->click(); });
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(1)->text(), QDir::toNativeSeparators(root.path()));
        list->selectAll();
        QVERIFY(!list->item(2)->isSelected());
        list->item(1)->setSelected(false);
        Driver yes({Answer("&Yes")});
        yes.Run([&] { dialog.m_buttonDeletePluginDirectory->click(); });
        QCOMPARE(list->count(), 2);
        CMOXUserOptions target(true);
        dialog.GetUserOptions(target);
        const CMOXPluginDirectoryList& stored = target.GetPluginDirectories();
        QCOMPARE(stored.GetCount(), 1u);
        QCOMPARE(ToQString(stored.FetchPluginDirAtNonConst(1)->m_path), QDir::toNativeSeparators(root.path()));
    }

    // The Finder box over the services' states, and what OK writes.
    void finderServices_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("disabled");  // services with both keys at load
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("click");
        QTest::addColumn<int>("writtenEntries");  // -1: the file is not written
        QTest::addColumn<bool>("keysLeft");
        const QStringList all = {"Add", "Check In", "Check Out", "Get", "Undo Check Out"};
        QTest::newRow("not installed") << false << QStringList{} << false << false << -1 << false;
        QTest::newRow("no entries: on") << true << QStringList{} << true << false << -1 << false;
        QTest::newRow("all disabled: off") << true << all << false << false << -1 << false;
        QTest::newRow("one left on: on") << true << QStringList(all.mid(1)) << true << false << -1 << false;
        QTest::newRow("turned off: every service made") << true << QStringList{} << true << true << 5 << true;
        QTest::newRow("turned on: entries kept, keys gone") << true << all << false << true << 5 << false;
    }
    void finderServices() {
        QFETCH(bool, installed);
        QFETCH(QStringList, disabled);
        QFETCH(bool, shown);
        QFETCH(bool, click);
        QFETCH(int, writtenEntries);
        QFETCH(bool, keysLeft);
        QTemporaryDir root;
        MOXDesktopServices::SetRootFolder(root.path());
        if (installed) InstallServices(root.path());
        WriteStatus(root.path(), disabled);
        const QByteArray before = [&] {
            QFile f(StatusFile(root.path()));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        QCOMPARE(dialog.m_checkFinderAddin->isChecked(), shown);
        QCOMPARE(dialog.m_checkFinderAddin->isEnabled(), installed);
        if (click) dialog.m_checkFinderAddin->click();
        QVERIFY(dialog.SetMacIntegrationOptions());
        QFile f(StatusFile(root.path()));
        f.open(QIODevice::ReadOnly);
        if (writtenEntries < 0) {
            QCOMPARE(f.readAll(), before);
            return;
        }
        const QVariantMap status = ReadStatus(root.path());
        QVERIFY(status.contains("org.other.Service"));
        int services = 0;
        for (const char* service : kServices) {
            if (!status.contains(ServiceKey(service))) continue;
            ++services;
            const QVariantMap entry = status.value(ServiceKey(service)).toMap();
            QCOMPARE(entry.contains("enabled_context_menu"), keysLeft);
            QCOMPARE(entry.contains("enabled_services_menu"), keysLeft);
            if (keysLeft) QCOMPARE(entry.value("enabled_context_menu").toInt(), 0);
        }
        QCOMPARE(services, writtenEntries);
        QSettings file(StatusFile(root.path()), QSettings::NativeFormat);
        QCOMPARE(file.value("OtherSetting").toString(), QString("kept"));
        QCOMPARE(MOXDesktopServices::ReadEnabled(), !keysLeft);
    }

    // The change is made by OK once the menus and the login pass, before the
    // folder questions: an OK that the Java runtime question stops (asked
    // with the program's main icon, answered No) keeps the dialog open on
    // "Application Settings" with the services changed, and Cancel then does
    // not put them back; a file that cannot be written is told.
    void finderChangeMadeBeforeTheFolderQuestions() {
        MOXLoadAllResources();
        QTemporaryDir root;
        MOXDesktopServices::SetRootFolder(root.path());
        InstallServices(root.path());
        WriteStatus(root.path(), {});
        {
            CMOXUserOptionsDlg dialog(nullptr, nullptr);
            dialog.m_checkFinderAddin->click();
            dialog.m_editJavaRuntimePath->setText(root.path() + "/missing");
            bool openAfterNo = false;
            QString category;
            QImage icon;
            const tmoxqtest::Step no = Answer("&No");
            QStringList shown;
            tmoxqtest::ExecWith(dialog,
                                [&] {
                                    dialog.m_buttonOK->click();
                                    openAfterNo = dialog.isVisible();
                                    dialog.GetPageSwitcher()->GetSelectedListViewText(category);
                                    dialog.m_buttonCancel->click();
                                },
                                {[&](QWidget* modal) {
                                    icon = modal->windowIcon().pixmap(32).toImage();
                                    return no(modal);
                                }},
                                &shown);
            QCOMPARE(shown, QStringList{"The selected path for the Java runtime appears to be incorrect.\n"
                                        "Would you like to continue anyway?"});
            QVERIFY(openAfterNo);
            QCOMPARE(category, QString("Application Settings"));
            QVERIFY(icon == QIcon(*g_ppixmapMain).pixmap(32).toImage());
        }
        QVERIFY(!MOXDesktopServices::ReadEnabled());
        WriteStatus(root.path(), {});
        QVERIFY(MOXDesktopServices::ReadEnabled());
        // A status file that cannot be written (tests may run as root, so a
        // folder stands in its place rather than a read-only file).
        QFile::remove(StatusFile(root.path()));
        QDir().mkpath(StatusFile(root.path()));
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        MakeToolFolders(root.path() + "/tools");
        dialog.m_editJavaRuntimePath->setText(root.path() + "/tools");
        dialog.m_editGuiffyPath->setText(root.path() + "/tools");
        dialog.m_checkFinderAddin->click();
        QStringList shown;
        const int result = tmoxqtest::ExecWith(
            dialog,
            [&] {
                dialog.m_buttonOK->click();
                if (dialog.isVisible()) dialog.reject();
            },
            {}, &shown);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().startsWith("The file manager plug-in setting was not changed.\n"), qPrintable(shown.front()));
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(MOXDesktopServices::ReadEnabled());
    }

    // A change written by an OK that a later question stopped is what the
    // box is then compared with: the box put back and OK again writes the
    // services back as they were, where the dialog, accepted, shows them.
    void finderChangePutBackBeforeTheLastOkIsWritten() {
        MOXLoadAllResources();
        QTemporaryDir root;
        MOXDesktopServices::SetRootFolder(root.path());
        InstallServices(root.path());
        WriteStatus(root.path(), {});
        MakeToolFolders(root.path() + "/tools");
        CMOXUserOptionsDlg dialog(nullptr, nullptr);
        QVERIFY(dialog.m_checkFinderAddin->isChecked());
        bool afterStoppedOk = true;
        QStringList shown;
        const int result = tmoxqtest::ExecWith(
            dialog,
            [&] {
                dialog.m_checkFinderAddin->click();
                dialog.m_editJavaRuntimePath->setText(root.path() + "/missing");
                dialog.m_buttonOK->click();
                afterStoppedOk = MOXDesktopServices::ReadEnabled();
                dialog.m_checkFinderAddin->click();
                dialog.m_editJavaRuntimePath->setText(root.path() + "/tools");
                dialog.m_editGuiffyPath->setText(root.path() + "/tools");
                dialog.m_buttonOK->click();
                if (dialog.isVisible()) dialog.reject();
            },
            {Answer("&No")}, &shown);
        QCOMPARE(shown, QStringList{"The selected path for the Java runtime appears to be incorrect.\n"
                                    "Would you like to continue anyway?"});
        QVERIFY(!afterStoppedOk);
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(dialog.m_checkFinderAddin->isChecked());
        QVERIFY(MOXDesktopServices::ReadEnabled());
    }
};

TMOX_QTEST_CLASS(CMOXUserOptionsLaterPagesTest)
#include "CMOXUserOptionsLaterPages_test.moc"
