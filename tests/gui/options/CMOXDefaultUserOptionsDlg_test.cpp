// The default user options dialog: the selectors and the controls they
// enable, what it hides, the stored defaultness it cannot show, the menu
// checks on OK, and the round trip from the main window's Default User
// Options command through the devserver.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/options/CMOXDefaultUserOptionsDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXDefaultUserOptions.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/UsersWindowTest.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;
using G = CMOXDefaultUserOptions;

bool Enabled(QWidget* dialog, const char* name) {
    QWidget* w = dialog->findChild<QWidget*>(QString::fromLatin1(name));
    return w && w->isEnabled();
}

QStringList Categories(CMOXDefaultUserOptionsDlg& d) {
    QStringList titles;
    for (QTreeWidgetItemIterator it(d.m_pListViewForTabs); *it; ++it) titles << (*it)->text(0);
    return titles;
}

std::unique_ptr<CMOXDefaultUserOptions> Fetch(CMOXDocWindow& window) {
    CMOXDefaultUserOptions* options = nullptr;
    if (window.Comms()->GetDefaultUserOptions(options) != 0) {
        delete options;
        return nullptr;
    }
    return std::unique_ptr<CMOXDefaultUserOptions>(options);
}

}  // namespace

class CMOXDefaultUserOptionsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MOXLoadAllResources();
        QVERIFY2(mainwintest::StartServer(m_server), m_server.error().c_str());
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_owned = std::make_unique<CMOXDocWindow>();
        QVERIFY(userswindowtest::LogIn(m_window()));
    }

    void cleanupTestCase() { m_owned.reset(); }

    // Every group starts disabled with "<no default>"; a selector at
    // "Default" or "Required" enables its own group alone, and back at
    // "<no default>" its controls and dependent buttons are off again.
    void selectorsEnableTheirGroups() {
        CMOXDefaultUserOptions options(true);
        CMOXDefaultUserOptionsDlg d(&m_window(), &m_window());
        d.SetDefaultUserOptions(options);
        QCOMPARE(d.windowTitle(), QString("Default User Options"));
        struct Row {
            int row;
            const char* control;
        } rows[] = {{1, "m_checkCompressTransactions"}, {3, "m_radioUnixFmt"},
                    {4, "m_comboComparison"},           {6, "m_buttonDiffMergeAdd"},
                    {10, "m_buttonViewEditAdd"},        {11, "m_spinViewEditTabWidth"},
                    {12, "m_checkPerformChangelist"},   {16, "m_checkGet_Recursive"},
                    {17, "m_comboCheckin_HandleLocalFiles"}, {21, "m_buttonAddAdd"},
                    {22, "m_checkShelve_Recursive"},    {23, "m_checkAutoRefresh"},
                    {29, "m_listwidgetCurrentBranchMenuItems"}, {32, "m_radioProxyNone"},
                    {34, "m_editFileManagerCommand"}};
        for (const Row& r : rows) {
            QVERIFY2(d.Selector(r.row), qPrintable(QString::number(r.row)));
            QVERIFY2(!Enabled(&d, r.control), r.control);
        }
        for (int value : {1, 2}) {
            for (const Row& r : rows) {
                d.Selector(r.row)->setCurrentIndex(value);
                QVERIFY2(Enabled(&d, r.control), r.control);
                for (const Row& other : rows)
                    if (other.row != r.row) QVERIFY2(!Enabled(&d, other.control), other.control);
                d.Selector(r.row)->setCurrentIndex(0);
                QVERIFY2(!Enabled(&d, r.control), r.control);
            }
        }
        // The tab width follows its own selector, not the viewer list's.
        d.Selector(11)->setCurrentIndex(1);
        d.Selector(10)->setCurrentIndex(1);
        d.Selector(10)->setCurrentIndex(0);
        QVERIFY(Enabled(&d, "m_spinViewEditTabWidth") && !Enabled(&d, "m_buttonViewEditAdd"));
    }

    // The pop-up rows: without a default the show check box is cleared and
    // the details group (with its selector) disabled; with one, setting the
    // box enables the group again while its check boxes wait for their own
    // selector.
    void popUpRows() {
        CMOXDefaultUserOptions options(true);
        options.SetPolicy(G::kShowPopUpFileInformation, 1);
        CMOXDefaultUserOptionsDlg d(&m_window(), &m_window());
        d.SetDefaultUserOptions(options);
        auto* show = d.findChild<QCheckBox*>("m_checkShowTooltips");
        auto* group = d.findChild<QGroupBox*>("m_groupTooltipText");
        QVERIFY(show && group);
        show->setChecked(true);
        QVERIFY(group->isEnabled() && d.Selector(28)->isEnabled());
        QVERIFY(!Enabled(&d, "m_checkTooltipFilename"));
        d.Selector(27)->setCurrentIndex(0);
        QVERIFY(!show->isChecked() && !show->isEnabled());
        QVERIFY(!group->isEnabled());
    }

    // What the dialog does not show, and values it keeps: the hidden
    // controls, no Integration page, a defaultness it cannot show written
    // back as stored until its selector changes.
    void hiddenAndKept() {
        CMOXDefaultUserOptions options(true);
        options.SetPolicy(G::kGetFiles, 7);
        options.SetPolicy(G::kAddFiles, -1);
        options.SetPolicy(G::kProxyServer, 2);
        CMOXDefaultUserOptionsDlg d(&m_window(), &m_window());
        d.SetDefaultUserOptions(options);
        d.show();
        for (const char* name : {"m_editUsername", "m_editPassword", "m_checkAlwaysUser", "m_checkUseExAuth", "m_editOverrideHostname",
                                 "m_editJavaRuntimePath", "m_editGuiffyPath", "m_editViewEditFont",
                                 "m_checkCheckin_SkipAutoMerge"}) {
            QWidget* w = d.findChild<QWidget*>(name);
            QVERIFY2(w && w->isHidden(), name);
        }
        QVERIFY(!Categories(d).contains("Integration"));
        QVERIFY(Categories(d).contains("Branch Menu"));
        QCOMPARE(d.Selector(16)->currentIndex(), 0);
        QCOMPARE(d.Selector(20)->currentIndex(), 0);
        QCOMPARE(d.Selector(32)->currentIndex(), 2);
        CMOXDefaultUserOptions back(true);
        d.GetDefaultUserOptions(back);
        QCOMPARE(back.GetPolicy(G::kGetFiles), 7);
        QCOMPARE(back.GetPolicy(G::kAddFiles), -1);
        QCOMPARE(back.GetPolicy(G::kProxyServer), 2);
        d.Selector(16)->setCurrentIndex(1);
        d.Selector(16)->setCurrentIndex(0);
        d.GetDefaultUserOptions(back);
        QCOMPARE(back.GetPolicy(G::kGetFiles), 0);
        d.hide();
    }

    // OK with a supplied menu that holds no command is refused and shows its
    // page; the branch menu is told before the repository menu; without a
    // default the empty menu is no obstacle.
    void emptyMenusOnOk() {
        CMOXDefaultUserOptions options(true);
        options.SetPolicy(G::kBranchMenu, 2);
        options.SetPolicy(G::kRepositoryMenu, 1);
        CMOXDefaultUserOptionsDlg d(&m_window(), &m_window());
        d.SetDefaultUserOptions(options);
        d.m_listwidgetCurrentBranchMenuItems->clear();
        d.m_listwidgetCurrentRepoMenuItems->clear();
        bool stayed = false;
        Driver refused({});
        const QStringList told = refused.Run([&] {
            d.show();
            d.accept();
            stayed = d.isVisible() && d.result() != QDialog::Accepted;
        });
        QVERIFY(stayed);
        QCOMPARE(told, QStringList{"No actions have been specified for the branch menu.\n"
                                   "You must specify at least one branch menu action before saving."});
        d.Selector(29)->setCurrentIndex(0);
        d.Selector(30)->setCurrentIndex(0);
        Driver closes({});
        QVERIFY(closes.Run([&] { d.accept(); }).isEmpty());
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // From the command: a group changed in the dialog is sent (1793) and
    // read back (1792), the Word comparison choice with it; Cancel sends
    // nothing. The automatic refresh waits while the dialog is open and runs
    // again after either answer.
    void roundTripFromCommand() {
        QAction* command = m_window().GetActions().actionDefaultUserOptions->m_pMenuAction;
        QVERIFY(command->isEnabled());
        bool held = false;
        Driver change({On<CMOXDefaultUserOptionsDlg>([&](CMOXDefaultUserOptionsDlg& d) {
            held = !m_window().IsRefreshAllowed();
            QCOMPARE(d.Selector(18)->currentIndex(), 0);
            d.Selector(18)->setCurrentIndex(2);
            d.findChild<QCheckBox*>("m_checkCheckOut_Exclusive")->setChecked(true);
            auto* word = d.findChild<QComboBox*>("m_comboMSWordConfigDefault");
            auto* sideBySide = d.findChild<QRadioButton*>("m_radioSideBySide");
            QVERIFY(word && sideBySide);
            QVERIFY(!sideBySide->isChecked());
            word->setCurrentIndex(1);
            QVERIFY(sideBySide->isEnabled());
            sideBySide->setChecked(true);
            d.accept();
        })});
        QVERIFY(change.Run([&] { command->trigger(); }).isEmpty());
        QVERIFY(change.Done());
        QVERIFY(held);
        QVERIFY(m_window().IsRefreshAllowed());
        std::unique_ptr<CMOXDefaultUserOptions> stored = Fetch(m_window());
        QVERIFY(stored);
        QCOMPARE(stored->GetPolicy(G::kCheckOutFiles), 2);
        QCOMPARE(stored->GetPolicy(G::kMSWordConfiguration), 1);
        QVERIFY(stored->GetMSWordSideBySide());
        int seen = -1;
        held = false;
        Driver cancel({On<CMOXDefaultUserOptionsDlg>([&](CMOXDefaultUserOptionsDlg& d) {
            held = !m_window().IsRefreshAllowed();
            seen = d.Selector(18)->currentIndex();
            QVERIFY(d.findChild<QRadioButton*>("m_radioSideBySide")->isChecked());
            QVERIFY(Enabled(&d, "m_checkCheckOut_Exclusive"));
            d.Selector(18)->setCurrentIndex(0);
            d.reject();
        })});
        cancel.Run([&] { command->trigger(); });
        QCOMPARE(seen, 2);
        QVERIFY(held);
        QVERIFY(m_window().IsRefreshAllowed());
        QCOMPARE(Fetch(m_window())->GetPolicy(G::kCheckOutFiles), 2);
    }

private:
    CMOXDocWindow& m_window() { return *m_owned; }

    tmoxtest::DevServer m_server;
    std::unique_ptr<CMOXDocWindow> m_owned;
};

TMOX_QTEST_CLASS(CMOXDefaultUserOptionsDlgTest)
#include "CMOXDefaultUserOptionsDlg_test.moc"
