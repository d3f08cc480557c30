// The destroy removed mainline dialog from the main window's Destroy
// Mainline Branch command through the devserver: the server database's
// connection selected at the start with its removed mainlines offered, the
// warning (No destroys nothing), a destroy and the list that remains, and a
// refused destroy that keeps the mainline offered.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/database/CMOXDestroyMainlineDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// Shown before every destroy attempt, whatever the server answers later. The whole text is
// compared.
const QString kWarning =
    "Destroying a removed mainline will permanently delete all data in the mainline and you will not be able to "
    "recover it.\n\nAre you sure you want to continue?";

// Returns the entries in the order shown. A placeholder text counts as an entry, so an empty
// choice appears as one item and not as an empty list.
QStringList Items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

}  // namespace

// Both tests remove mainlines through the comms object first, because the dialog offers removed
// mainlines and not those still in use.
class CMOXDestroyMainlineDlgTest : public QObject {
    Q_OBJECT

private slots:
    void fromTheCommand() {
        // The whole scenario runs twice on a new server and window, once with destroys carried out
        // and once with the server refusing them. The clicks are the same, so the differences come
        // from the server's answer.
        for (bool refused : {false, true}) {
            // Declared before the server, so it is destroyed after it and the directory outlives
            // the process that writes the request record there.
            tmoxtest::TempDir dir;
            const std::string record = dir.file("requests");
            tmoxtest::DevServer server;
            std::vector<std::string> args{"--line", "mainline Old", "--line", "mainline Older", "--fault",
                                          "record=" + record};
            // The fault is tied to the destroy request's type, so the login and the two removals
            // below still succeed in the refused run.
            if (refused)
                args.insert(args.end(), {"--fault", "error-type=" + std::to_string(CMOXRequestDestroyMainline::kType)});
            QVERIFY(mainwintest::StartServer(server, args));
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            {
                // The answerer's scope ends with the login, so it is gone before the Driver below
                // takes over the dialogs.
                mainwintest::ModalAnswerer login;
                QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
            }
            // Both must be removed before the command runs; a nonzero result would mean the dialog
            // has less to offer than the test expects.
            QCOMPARE(int(window.Comms()->RemoveBaseRepo("Old", CZQString())), 0);
            QCOMPARE(int(window.Comms()->RemoveBaseRepo("Older", CZQString())), 0);
            QStringList before, afterNo, afterYes, connections;
            bool destroyOn = false;
            // Three destroy clicks match the three answers: No for the entry selected at the
            // start, Yes for Older, and Yes for whatever is selected after that.
            Driver driver({On<CMOXDestroyMainlineDlg>([&](CMOXDestroyMainlineDlg& d) {
                               for (int i = 0; i < d.m_treewidgetRDBMSConnections->topLevelItemCount(); ++i)
                                   connections << d.m_treewidgetRDBMSConnections->topLevelItem(i)->text(0) +
                                                      (d.m_treewidgetRDBMSConnections->topLevelItem(i)->isSelected()
                                                           ? "*"
                                                           : "");
                               before = Items(d.m_comboMainlineName);
                               d.m_buttonDestroy->click();
                               // Read between the clicks, so it shows the list after No and before
                               // a destroy was sent.
                               afterNo = Items(d.m_comboMainlineName);
                               d.m_comboMainlineName->setCurrentText("Older");
                               d.m_buttonDestroy->click();
                               // No entry is chosen before this click: after a successful destroy,
                               // the dialog must have selected the remaining mainline by itself.
                               d.m_buttonDestroy->click();
                               afterYes = Items(d.m_comboMainlineName);
                               // Read before Close, while the dialog still shows its state after
                               // the last destroy.
                               destroyOn = d.m_buttonDestroy->isEnabled();
                               d.m_buttonClose->click();
                           }),
                           Answer("No"), Answer("Yes"), Answer("Yes")});
            const QStringList shown =
                driver.Run([&] { window.GetActions().actionDestroyMainline->trigger(); });
            QVERIFY(driver.Done());
            // The asterisk marks a selected row, so this checks both that there is one connection
            // and that it is selected without a click.
            QCOMPARE(connections, QStringList{"ServerDatabase*"});
            QCOMPARE(before, (QStringList{"Old", "Older"}));
            QCOMPARE(afterNo, before);
            if (refused) {
                // The first warning is answered No and brings no error. The two Yes answers each
                // give a warning and then an error, which makes 1 + 2 + 2 = 5 messages with the
                // errors at indexes 2 and 4.
                QCOMPARE(shown.size(), 5);
                QVERIFY2(shown[4].startsWith("Error destroying mainline: "), qPrintable(shown[4]));
                QVERIFY2(shown[2].startsWith("Error destroying mainline: "), qPrintable(shown[2]));
                // A refusal takes nothing off the list, and the button stays enabled so the
                // destroy can be tried again.
                QCOMPARE(afterYes, before);
                QVERIFY(destroyOn);
            } else {
                // Three warnings and nothing else: a successful destroy is not announced.
                QCOMPARE(shown, (QStringList{kWarning, kWarning, kWarning}));
                QCOMPARE(afterYes, QStringList{"<There are no mainlines at this connection>"});
                QVERIFY(!destroyOn);
                // Two requests for three clicks, which shows that the click answered No never
                // reached the server.
                QCOMPARE(mainwintest::RecordedRequests(QString::fromStdString(record),
                                                       CMOXRequestDestroyMainline::kType),
                         2);
            }
        }
    }

    // The command needs a login, not an open connection: after the idle
    // connection was closed (the delayed disconnect) the dialog still opens
    // and lists the removed mainline; logged off, nothing opens.
    void opensAfterTheIdleConnectionClosed() {
        tmoxtest::DevServer server;
        QVERIFY(mainwintest::StartServer(server, {"--line", "mainline Old"}));
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        QCOMPARE(int(window.Comms()->RemoveBaseRepo("Old", CZQString())), 0);
        // Drops the connection without ending the login, so the dialog has to reconnect to fill
        // its list.
        window.Comms()->ServerDisconnect(true);
        QVERIFY(!window.Comms()->IsConnected());
        QStringList offered;
        Driver driver({On<CMOXDestroyMainlineDlg>([&](CMOXDestroyMainlineDlg& d) {
            offered = Items(d.m_comboMainlineName);
            d.m_buttonClose->click();
        })});
        const QStringList shown = driver.Run([&] { window.GetActions().actionDestroyMainline->trigger(); });
        QVERIFY(driver.Done());
        // No message may appear, neither about the lost connection nor about the reconnect. On
        // failure the messages are printed, joined by a bar.
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(offered, QStringList{"Old"});
        // Refreshing must be allowed again once the command has returned.
        QVERIFY(window.IsRefreshAllowed());
    }
};

// The moc output follows because the Q_OBJECT class is defined in this source file and needs its
// meta-object code compiled with it.
TMOX_QTEST_CLASS(CMOXDestroyMainlineDlgTest)
#include "CMOXDestroyMainlineDlg_test.moc"
