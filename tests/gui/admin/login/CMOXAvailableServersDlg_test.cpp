// The available servers dialog against a loopback responder: the dialog
// opens with the first scan's results, the wait cursor shows while a scan
// asks, Refresh scans again at once; a server found shows its saved
// connection's name (Edit) or none (Add); adding one saves it at the end and
// closes the dialog; the saved servers dialog's Find selects the new
// connection.
#include <atomic>
#include <memory>

#include <QApplication>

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
        // The dialog's thread is held inside the scan while a request is
        // answered: the cursor it shows then is the one the user sees.
        std::atomic<int> cursorWhileAsked{-1};
        logintest::LoopbackResponder responder(false, {"4950"}, 0, [&cursorWhileAsked]() {
            const QCursor* cursor = QApplication::overrideCursor();
            cursorWhileAsked = cursor ? int(cursor->shape()) : -2;
        });
        CMOXAvailableServersDlg::SetDiscoveryTarget(logintest::LoopbackTarget(responder.port()));
        CMOXAvailableServersDlg::SetLookupBudget(0);
        if (saved)
            SaveConnections({{"Lab", "127.0.0.2", 4950, ""}});
        else
            SaveConnections({});
        CMOXClientDoc doc;
        CMOXAvailableServersDlg dialog(&doc, nullptr, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Available Tavrin MOX Servers"));
        // The first scan ran while the dialog was built: it opens with its
        // results, the first row chosen, and the wait cursor is gone again.
        QCOMPARE(responder.requests(), 1);
        QCOMPARE(cursorWhileAsked.load(), int(Qt::WaitCursor));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(dialog.m_listviewServers->topLevelItemCount(), 1);
        QTreeWidgetItem* row = dialog.m_listviewServers->topLevelItem(0);
        QCOMPARE(dialog.m_listviewServers->currentItem(), row);
        QCOMPARE(row->text(0), QString("127.0.0.2"));
        QCOMPARE(row->text(1), QString());
        QCOMPARE(row->text(2), QString("4950"));
        QCOMPARE(row->text(3), saved ? QString("Lab") : QString());
        QVERIFY(dialog.m_buttonAdd->isEnabled());
        QCOMPARE(dialog.m_buttonAdd->text(), button);
        CZQString address;
        int port = 0;
        dialog.GetSelectedServer(address, port);
        QCOMPARE(port, 4950);

        // Refresh scans again before it returns, under the wait cursor.
        cursorWhileAsked = -1;
        dialog.m_buttonRefresh->click();
        QCOMPARE(responder.requests(), 2);
        QCOMPARE(cursorWhileAsked.load(), int(Qt::WaitCursor));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(dialog.m_listviewServers->topLevelItemCount(), 1);
        QCOMPARE(dialog.m_buttonAdd->text(), button);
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
                                      QCOMPARE(found.m_listviewServers->topLevelItemCount(), 1);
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
        // Each dialog scans while it is built; nothing answers, and the
        // silence is not waited for.
        logintest::LoopbackResponder responder(false, {});
        CLSDiscoveryTarget silent = logintest::LoopbackTarget(responder.port());
        silent.waitMilliseconds = silent.passMilliseconds = silent.idleMilliseconds = 1;
        CMOXAvailableServersDlg::SetDiscoveryTarget(silent);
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
