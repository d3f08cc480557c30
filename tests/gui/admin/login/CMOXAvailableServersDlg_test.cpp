// The available servers dialog against a loopback responder: the scan runs
// off the user-interface thread, a server found shows its saved connection's
// name (Edit) or none (Add); adding one saves it at the end and closes the
// dialog; the saved servers dialog's Find selects the new connection.
#include <memory>

#include <QCheckBox>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>

#include "gui/admin/login/CMOXAvailableServersDlg.h"
#include "gui/admin/login/CMOXEditServerDlg.h"
#include "gui/admin/login/CMOXSetupServerDlg.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "LoginDialogsTest.h"

using logintest::SaveConnections;
using logintest::StoredConnections;

class CMOXAvailableServersDlgTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheServersThatAnswer_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("button");
        QTest::newRow("not saved") << false << "&Add";
        QTest::newRow("saved") << true << "&Edit";
    }
    void showsTheServersThatAnswer() {
        QFETCH(bool, saved);
        QFETCH(QString, button);
        logintest::LoopbackResponder responder(false, {"4950"});
        CMOXAvailableServersDlg::SetDiscoveryTarget(logintest::LoopbackTarget(responder.port()));
        CMOXAvailableServersDlg::SetLookupBudget(0);
        if (saved)
            SaveConnections({{"Lab", "127.0.0.2", 4950, ""}});
        else
            SaveConnections({});
        CMOXClientDoc doc;
        CMOXAvailableServersDlg dialog(&doc, nullptr, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Available Tavrin MOX Servers"));
        // The scan runs while the dialog is already there (the interface
        // thread is not held for it), under the busy cursor.
        QVERIFY(dialog.Scan().IsRunning());
        QVERIFY(!dialog.m_buttonAdd->isEnabled());
        QCOMPARE(dialog.cursor().shape(), Qt::BusyCursor);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.m_listviewServers->topLevelItemCount(), 1, 5000);
        QCOMPARE(dialog.cursor().shape(), Qt::ArrowCursor);
        QTreeWidgetItem* row = dialog.m_listviewServers->topLevelItem(0);
        QCOMPARE(row->text(0), QString("127.0.0.2"));
        QCOMPARE(row->text(2), QString("4950"));
        QCOMPARE(row->text(3), saved ? QString("Lab") : QString());
        QCOMPARE(dialog.m_buttonAdd->text(), button);
        CZQString address;
        int port = 0;
        dialog.GetSelectedServer(address, port);
        QCOMPARE(port, 4950);
    }

    void addingSavesAndCloses() {
        logintest::LoopbackResponder responder(false, {"4951"});
        CMOXAvailableServersDlg::SetDiscoveryTarget(logintest::LoopbackTarget(responder.port()));
        CMOXAvailableServersDlg::SetLookupBudget(0);
        SaveConnections({{"Main", "main.example", 4900, ""}});
        CMOXClientDoc doc;
        CMOXSetupServerDlg setup(&doc, nullptr, nullptr);
        bool addressFixed = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXAvailableServersDlg>([](CMOXAvailableServersDlg& found) {
                                      QTRY_COMPARE_WITH_TIMEOUT(found.m_listviewServers->topLevelItemCount(),
                                                                1, 5000);
                                      found.m_buttonAdd->click();
                                  }),
                                  tmoxqtest::On<CMOXEditServerDlg>([&](CMOXEditServerDlg& editor) {
                                      addressFixed = editor.m_lineeditAddress->isReadOnly();
                                      editor.m_lineeditName->setText("Lab");
                                      editor.m_buttonOk->click();
                                  })});
        driver.Run([&] { setup.m_buttonFind->click(); });
        QVERIFY(driver.Done());
        QVERIFY(addressFixed);
        QCOMPARE(StoredConnections(), (QStringList{"Main@main.example:4900", "Lab@127.0.0.2:4951"}));
        QCOMPARE(setup.m_listwidgetServers->currentRow(), 1);
    }

    // The remembered layout: the size, then the list's columns; a saved text
    // of another version or another number of segments changes nothing.
    void layoutKeepsSizeAndColumns_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("applied");
        QTest::newRow("built") << QString() << true;
        QTest::newRow("version 1") << "1|" << false;
        QTest::newRow("size only") << "0|510,390|" << false;
        QTest::newRow("three segments") << "0|510,390|0,80;|1,2|" << false;
        QTest::newRow("empty") << "" << false;
    }
    void layoutKeepsSizeAndColumns() {
        QFETCH(QString, text);
        QFETCH(bool, applied);
        logintest::LoopbackResponder responder(false, {});
        CMOXAvailableServersDlg::SetDiscoveryTarget(logintest::LoopbackTarget(responder.port()));
        CMOXAvailableServersDlg::SetLookupBudget(0);
        SaveConnections({});
        CMOXClientDoc doc;
        CMOXAvailableServersDlg source(&doc, nullptr, nullptr);
        source.resize(510, 390);
        source.m_listviewServers->setColumnWidth(1, 123);
        std::unique_ptr<CMOXDialogConfiguration> built(
            CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(&source));
        QVERIFY(dynamic_cast<CMOXDialogConfiguration_Parts*>(built.get()));
        const QString saved = QString::fromUtf8(built->BuildCurrentConfiguration().GetSafeStringPtr());
        QVERIFY2(saved.startsWith("0|510,390|") && saved.contains(";1,123;") && saved.endsWith("|"), qPrintable(saved));
        if (text.isNull()) text = saved;

        CMOXAvailableServersDlg target(&doc, nullptr, nullptr);
        target.resize(300, 200);
        const int width = target.m_listviewServers->columnWidth(1);
        CMOXDialogConfiguration_Parts layout(&target);
        QCOMPARE(layout.RestoreConfigurationFromRegistryString(CZQString(text.toUtf8().constData())), !text.isEmpty());
        QCOMPARE(target.size(), applied ? QSize(510, 390) : QSize(300, 200));
        QCOMPARE(target.m_listviewServers->columnWidth(1), applied ? 123 : width);
    }
};

TMOX_QTEST_CLASS(CMOXAvailableServersDlgTest)
#include "CMOXAvailableServersDlg_test.moc"
