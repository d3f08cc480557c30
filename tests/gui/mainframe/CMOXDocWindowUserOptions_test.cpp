// The main window's User Options and Preferences commands, from the command
// to the client settings file: a changed General and Source Tree option is
// stored, the automatic refresh timer follows the choice, OK without edits
// leaves the stored values as they were, before logging in and after.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QListWidget>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/options/CMOXUserOptionsDlg.h"
#include "gui/options/CMOXUserOptionsToolDlgs.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::ChooseFile;
using tmoxqtest::Driver;
using tmoxqtest::On;

// The value of a settings line "key:value", or a null string.
QString Setting(const QString& key) {
    for (const QString& line : mainwintest::ReadSettings())
        if (line.startsWith(key + ":")) return line.mid(key.size() + 1);
    return QString();
}

// Runs the command with the dialog edited by act and OK clicked; the folder
// questions (no Java runtime on this machine) answered Yes. The boxes shown.
QStringList RunOptions(QAction* command, std::function<void(CMOXUserOptionsDlg&)> act, bool ok = true) {
    Driver driver({On<CMOXUserOptionsDlg>([act, ok](CMOXUserOptionsDlg& d) {
                       if (act) act(d);
                       if (ok)
                           d.m_buttonOK->click();
                       else
                           d.m_buttonCancel->click();
                   }),
                   Answer("&Yes"), Answer("&Yes")});
    return driver.Run([&] { command->trigger(); });
}

const QStringList kKeys = {"Compression", "AutoRefresh", "AutoRefreshMin", "ShowHiddenBranches",
                           "HideSnapshotBranches", "DoubleClickFileView", "GuiffyClientHeapSize"};

QStringList Stored() {
    QStringList values;
    for (const QString& key : kKeys) values << key + "=" + Setting(key);
    return values;
}

}  // namespace

class CMOXDocWindowUserOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MOXLoadAllResources(); }

    // Before logging in: the changes reach the file, the timer starts and
    // stops with the choice; Cancel and OK without edits change nothing.
    void storesOptionsBeforeLogin() {
        mainwintest::SaveServer(4900, "demo", "demo", true,
                                {"AutoRefresh:false", "AutoRefreshMin:1500", "DoubleClickFileView:7"});
        CMOXDocWindow window;
        QVERIFY(!window.IsLoggedIn());
        QVERIFY(window.GetActions().actionUserOptions->m_pMenuAction->isEnabled());
        QString presetUser;

        // OK without edits: values no control can show are stored as the
        // controls show them (the interval's upper end, the first choice).
        const QStringList plain = RunOptions(window.GetActions().actionUserOptions->m_pMenuAction,
                                             [&](CMOXUserOptionsDlg& d) { presetUser = d.m_editUsername->text(); });
        // Only the folder questions: this machine has no Java runtime.
        for (const QString& text : plain) QVERIFY2(text.contains("appears to be incorrect"), qPrintable(text));
        QCOMPARE(presetUser, QString("demo"));
        QCOMPARE(Setting("AutoRefreshMin"), QString("999"));
        QCOMPARE(Setting("DoubleClickFileView"), QString("0"));
        const QStringList before = Stored();

        // Cancel with edits: nothing.
        RunOptions(window.GetActions().actionUserOptions->m_pMenuAction,
                   [](CMOXUserOptionsDlg& d) { d.m_checkCompressTransactions->click(); }, false);
        QCOMPARE(Stored(), before);

        // A General and a Source Tree change.
        const bool compress = Setting("Compression") == "on";
        RunOptions(window.GetActions().actionUserOptions->m_pMenuAction, [](CMOXUserOptionsDlg& d) {
            d.m_checkCompressTransactions->click();
            d.m_checkAutoRefresh->click();
            d.m_spinAutoRefreshMin->setValue(3);
        });
        QCOMPARE(Setting("Compression"), QString(compress ? "off" : "on"));
        QCOMPARE(Setting("AutoRefresh"), QString("true"));
        QCOMPARE(Setting("AutoRefreshMin"), QString("3"));
        QCOMPARE(Setting("DoubleClickFileView"), QString("0"));
        QVERIFY(window.GetAutoRefreshTimer() && window.GetAutoRefreshTimer()->isActive());
        QCOMPARE(window.GetAutoRefreshTimer()->interval(), 3 * 60000);
        QCOMPARE(window.GetUserOptions().GetCompressTransactions(), !compress);

        // Turned off: the timer stops.
        RunOptions(window.GetActions().actionUserOptions->m_pMenuAction,
                   [](CMOXUserOptionsDlg& d) { d.m_checkAutoRefresh->click(); });
        QCOMPARE(Setting("AutoRefresh"), QString("false"));
        QVERIFY(!window.GetAutoRefreshTimer()->isActive());
        QVERIFY(window.IsRefreshAllowed());
    }

    // A tool row and a filter added through their dialogs reach the
    // settings file; a cancelled add leaves nothing.
    void toolRowsReachTheSettingsFile() {
        mainwintest::SaveServer(4900, "demo", "demo");
        CMOXDocWindow window;
        const int rows = int(window.GetUserOptions().GetDiffMergeSettings().GetCount());
        const int filters = int(window.GetUserOptions().GetExtensionFilters().GetCount());
        Driver driver({On<CMOXUserOptionsDlg>([](CMOXUserOptionsDlg& d) {
                           d.ShowCategory("Diff/Merge");
                           d.m_buttonDiffMergeAdd->click();  // cancelled by the step below
                           d.m_buttonDiffMergeAdd->click();
                           d.ShowCategory("Add/Find In Files Extensions");
                           d.m_buttonAddAdd->click();
                           d.m_buttonOK->click();
                       }),
                       On<CMOXUserOptionsDiffMergeDlg>([](CMOXUserOptionsDiffMergeDlg& d) {
                           d.m_editFileExtensions->setText("*.never");
                           d.m_buttonCancel->click();
                       }),
                       On<CMOXUserOptionsDiffMergeDlg>([](CMOXUserOptionsDiffMergeDlg& d) {
                           d.m_editFileExtensions->setText("*.cpp; *.hpp");
                           d.m_combo2Way->setCurrentText("Selected application");
                           d.slotChange2Way();
                           d.m_edit2WayApp->setText("\"/usr/bin/meld\" \"%1\" \"%2\"");
                           d.m_buttonOK->click();
                       }),
                       On<CMOXUserOptionsFilterExtensionsDlg>([](CMOXUserOptionsFilterExtensionsDlg& d) {
                           d.m_editDescription->setText("C++ sources");
                           d.m_editFileExtensions->setText("*.cpp; *.hpp");
                           d.m_buttonOK->click();
                       }),
                       Answer("&Yes"), Answer("&Yes")});
        // The folder questions this machine asks are answered; what was stored
        // shows the dialogs were driven through.
        driver.Run([&] { window.GetActions().actionUserOptions->m_pMenuAction->trigger(); });
        const QStringList lines = mainwintest::ReadSettings();
        QCOMPARE(Setting("DiffMerge_Count").toInt(), rows + 1);
        const QString n = Setting("DiffMerge_Count");
        QCOMPARE(Setting("DiffMerge_Files" + n), QString("*.cpp; *.hpp"));
        QCOMPARE(Setting("DiffMerge_2WayType" + n), QString("5"));
        QCOMPARE(Setting("DiffMerge_2WayApp" + n), QString("\"/usr/bin/meld\" \"%1\" \"%2\""));
        QVERIFY(!lines.join("\n").contains("*.never"));
        QCOMPARE(Setting("AddFileExtensions_Count").toInt(), filters + 1);
        QCOMPARE(Setting("AddFileExtensions_Desc" + Setting("AddFileExtensions_Count")), QString("C++ sources"));
        QCOMPARE(window.GetUserOptions().GetDiffMergeSettings().GetCount(), uint32_t(n.toInt()));
    }

    // The menu pages show the main window's command texts; a moved entry
    // reaches the settings file as the menu's numbers, OK without edits
    // leaves only the menu at its reference layout stored empty, and the
    // window keeps the layout it will build its menus from.
    void contextMenuLayoutReachesTheSettingsFile() {
        mainwintest::SaveServer(4900, "demo", "demo");
        CMOXDocWindow window;
        QStringList texts;
        RunOptions(window.GetActions().actionUserOptions->m_pMenuAction, [&](CMOXUserOptionsDlg& d) {
            for (QListWidget* list : {d.m_listwidgetCurrentBranchMenuItems, d.m_listwidgetAvailableBranchMenuItems,
                                      d.m_listwidgetAvailableFileMenuItems})
                for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        });
        QVERIFY2(texts.contains("Create Branch...") && texts.contains("Freeze/Unfreeze Branch"),
                 qPrintable(texts.join("|")));
        QVERIFY(texts.contains("Branch Attributes") && texts.contains("Info") && texts.contains("Open Local File"));
        QVERIFY(texts.contains("<separator>"));
        // OK without edits: the branch menu, at its reference layout, stays
        // the default; the repository and file list defaults are not their
        // reference layouts and are stored as their numbers.
        QVERIFY(Setting("ContextMenuDefaultItems_Branch").isEmpty());
        QCOMPARE(Setting("ContextMenuDefaultItems_File"),
                 QString("3;5;4;26;6;12;0;10;25;11;22;28;0;13;14;15;16;24;21;0;17;0;18;19;"));

        RunOptions(window.GetActions().actionUserOptions->m_pMenuAction, [](CMOXUserOptionsDlg& d) {
            d.ShowCategory("Branch Menu");
            d.m_listwidgetCurrentBranchMenuItems->item(14)->setSelected(true);  // Info
            d.m_buttonBranchMenuTop->click();
        });
        QCOMPARE(Setting("ContextMenuDefaultItems_Branch"), QString("16;5;6;0;7;8;0;9;10;11;12;19;0;14;0;"));
        QCOMPARE(Setting("ContextMenuDefaultItems_Repository"),
                 QString("4;6;5;26;7;0;11;12;0;13;14;15;16;18;24;0;19;20;0;22;"));
        QCOMPARE(window.GetUserOptions().GetContextMenuItems()->GetBranchItems().GetCount(), 15u);
    }

    // Logged in with the connection released: the Proxy Server page
    // connects for the server's proxies and releases the connection again;
    // a proxy chosen there and an added plug-in folder reach the settings
    // file. (No proxy is used, so the window keeps talking to the server
    // itself.)
    void proxyAndPluginFolderAreStored() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow());
        }
        QVERIFY(window.IsLoggedIn());
        CMOXComms& comms = window.ClientCache()->GetComms();
        comms.ServerDisconnect(true);
        QVERIFY(!comms.IsConnected());
        QTemporaryDir plugins;
        QStringList listed;
        bool released = false;
        Driver driver({On<CMOXUserOptionsDlg>([&](CMOXUserOptionsDlg& d) {
                           d.ShowCategory("Proxy Server");
                           for (int i = 0; i < d.m_comboProxySpecific->count(); ++i)
                               listed << d.m_comboProxySpecific->itemText(i);
                           released = window.ClientCache()->GetComms().IsNotConnectedOrIsWaitingForDelayedDisconnect();
                           d.m_radioProxyNone->click();
                           d.m_comboProxySpecific->setCurrentText("LocalProxy");
                           d.ShowCategory("Plug-ins");
                           d.m_buttonAddPluginDirectory->click();
                           d.m_buttonOK->click();
                       }),
                       ChooseFile(plugins.path()), Answer("&Yes"), Answer("&Yes")});
        driver.Run([&] { window.GetActions().actionUserOptions->m_pMenuAction->trigger(); });
        QCOMPARE(listed, QStringList{"LocalProxy"});
        QVERIFY(released);
        QCOMPARE(Setting("ProxyUserOption"), QString("2"));
        QCOMPARE(Setting("ProxySpecificName"), QString("LocalProxy"));
        QCOMPARE(Setting("PluginDirectories"), plugins.path() + ";");
        QVERIFY(window.IsLoggedIn());
    }

    // Opened with the connection released and no proxy stored, the page has
    // nothing to choose from; the proxies it fetches on entering can be
    // chosen, and the choice reaches the settings file.
    void proxiesFetchedOnThePageCanBeChosen() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow());
        }
        QVERIFY(window.IsLoggedIn());
        window.ClientCache()->GetComms().ServerDisconnect(true);
        QVERIFY(!window.ClientCache()->GetComms().IsConnected());
        bool choosableAtOpening = true, choosableOnThePage = false, chosen = false;
        Driver driver({On<CMOXUserOptionsDlg>([&](CMOXUserOptionsDlg& d) {
                           choosableAtOpening = d.m_radioProxySpecific->isEnabled();
                           d.ShowCategory("Proxy Server");
                           choosableOnThePage = d.m_radioProxySpecific->isEnabled();
                           d.m_radioProxySpecific->click();
                           chosen = d.m_radioProxySpecific->isChecked() && d.m_comboProxySpecific->isEnabled();
                           d.m_comboProxySpecific->setCurrentText("LocalProxy");
                           d.m_buttonOK->click();
                       }),
                       Answer("&Yes"), Answer("&Yes")});
        driver.Run([&] { window.GetActions().actionUserOptions->m_pMenuAction->trigger(); });
        QVERIFY(!choosableAtOpening);
        QVERIFY(choosableOnThePage);
        QVERIFY(chosen);
        QCOMPARE(Setting("ProxyUserOption"), QString("1"));
        QCOMPARE(Setting("ProxySpecificName"), QString("LocalProxy"));
    }

    // Settings without a proxy name: OK on the Proxy Server page, nothing
    // touched, stores the proxy the combo shows, the server's first.
    void proxyNameOfSettingsWithoutOne() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow());
        }
        QVERIFY(window.IsLoggedIn());
        QCOMPARE(Setting("ProxySpecificName"), QString());
        QString shown;
        RunOptions(window.GetActions().actionUserOptions->m_pMenuAction, [&](CMOXUserOptionsDlg& d) {
            d.ShowCategory("Proxy Server");
            shown = d.m_comboProxySpecific->currentText();
        });
        QCOMPARE(shown, QString("LocalProxy"));
        QCOMPARE(Setting("ProxyUserOption"), QString("0"));
        QCOMPARE(Setting("ProxySpecificName"), QString("LocalProxy"));
        QCOMPARE(ToQString(window.GetUserOptions().GetSpecificProxyName()), QString("LocalProxy"));
    }

    // Preferences, logged in: the branch display choice is stored and the
    // saved login follows the General page.
    void preferencesWhileLoggedIn() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow());
        }
        QVERIFY(window.IsLoggedIn());
        const bool hidden = window.GetUserOptions().GetShowHiddenBranches();
        RunOptions(window.GetActions().actionPreferences, [](CMOXUserOptionsDlg& d) {
            d.m_checkShowHiddenBranches->click();
            d.m_checkAlwaysUser->setChecked(false);
            d.slotSetEnables();
        });
        QCOMPARE(Setting("ShowHiddenBranches"), QString(hidden ? "false" : "true"));
        QCOMPARE(window.GetUserOptions().GetShowHiddenBranches(), !hidden);
        bool saveLogon = true;
        CMOXClientDoc::GetSavedConnectionConfig(&saveLogon, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr, false);
        QVERIFY(!saveLogon);
        QVERIFY(window.IsLoggedIn());
        QVERIFY(window.IsRefreshAllowed());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowUserOptionsTest)
#include "CMOXDocWindowUserOptions_test.moc"
