// The file history pane's failures against the devserver: the server's
// refusal reaches the user in one box with the status's own text (whatever
// the server said), the pane's line says the same, the pane stays empty and
// nothing else is shown.
#include <QLabel>
#include <QtTest>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "protocol/CMOXRequestHistory.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

// Drives a file history pane into refusals through two data-driven tests and compares the box
// shown, the pane's failure label and the emptiness of its models. The set-up starts one server,
// logs a document in to it and keeps a file list, from which both tests take their repository and
// file entries. One test asks that shared server for a file or branch it does not have. The other
// starts a server of its own for each row, told to fail history requests with a given status.
class CMOXHistoryFailuresTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(MOXLoadAllResources());
        QVERIFY2(m_server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line",
                                 "file Main/a.txt text 1 86400 alpha\\n"}),
                 m_server.error().c_str());
        QVERIFY(tmoxqtest::LogInToDevServer(m_doc, m_server));
        CMOXFileList* raw = nullptr;
        // The list comes back through a raw pointer, which m_list owns from the reset on.
        QCOMPARE(int(m_doc.Comms()->GetFile("Main", "Main", "a.txt", raw, nullptr, CZQString(), false, nullptr, 0)),
                 0);
        m_list.reset(raw);
        // Places count from 1: the tests pass entry 1 as the repository and entry 2 as the file.
        // Checking both here lets them use the entries without a null check.
        QVERIFY(m_list && m_list->FetchMOXFileListObjAt(1) && m_list->FetchMOXFileListObjAt(2));
    }

    void historyRefused_data() {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("box");
        // Each row has just one wrong part: here the branch exists and the file does not, in the
        // next row the file name is good and the branch is not.
        QTest::newRow("file not on the server") << "Main"
                                                << "b.txt"
                                                << "Error getting history: Record not found; the selected item may not exist.";
        QTest::newRow("branch not on the server") << "Nope"
                                                  << "a.txt"
                                                  << "Error getting history: Invalid branch.";
    }

    void historyRefused() {
        QFETCH(QString, branch);
        QFETCH(QString, file);
        QFETCH(QString, box);
        // A clone takes the changes below, because later rows and the other test read the same
        // entry of m_list again.
        std::unique_ptr<CMOXFileListObj> item(m_list->FetchMOXFileListObjAt(2)->Clone());
        // Asked by name, not by the listed file's record.
        item->m_name = CZQString(file.toUtf8().constData());
        item->m_recordID = CMOXFileHistoryQuery::kNoRecordID;
        CMOXFileHistoryPane pane(&m_doc, nullptr, true, false, false, false);
        // Starts as true, so the check for false passes only if the call really ran and reported
        // failure.
        bool shown = true;
        tmoxqtest::Driver driver({});
        const QStringList boxes = driver.Run([&] {
            shown = pane.SetItemToHistory(CZQString(branch.toUtf8().constData()), false,
                                          m_list->FetchMOXFileListObjAt(1), item.get());
        });
        QVERIFY(!shown);
        // Comparing with a list of one text fails when no box came up as well as when a second one
        // followed.
        QCOMPARE(boxes, QStringList{box});
        QCOMPARE(pane.m_labelFailure->text(), box);
        QVERIFY(!pane.GetEventsModel()->GetRootHistoryResponseData());
        QCOMPARE(pane.m_treeviewDetails->model()->rowCount(), 0);
    }

    // A history request the server refuses with a text of its own (and one
    // that ends the session): the box and the line give the status's text.
    void historyRefusedWithAText_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("box");
        QTest::newRow("refused") << "16" << "Error getting history: General error.";
        QTest::newRow("session ended") << "17" << "Error getting history: Not logged in.";
    }
    void historyRefusedWithAText() {
        QFETCH(QString, status);
        QFETCH(QString, box);
        tmoxtest::DevServer server;
        // The fault is tied to the history request's type, since the log-in to this same server
        // must still succeed. The two content lines repeat those of m_server, so the entries in
        // m_list name a file that this server has too.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line",
                               "file Main/a.txt text 1 86400 alpha\\n", "--fault",
                               "error-type=" + std::to_string(CMOXRequestHistory::kType), "--fault",
                               "error-status=" + status.toStdString()}),
                 server.error().c_str());
        // Declared after the server and before the pane, so it is destroyed after the pane that
        // was given its address and before the server it is logged in to.
        CMOXClientDoc doc(true);
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        CMOXFileHistoryPane pane(&doc, nullptr, true, false, false, false);
        tmoxqtest::Driver driver({});
        bool shown = true;
        const QStringList boxes = driver.Run([&] {
            shown = pane.SetItemToHistory("Main", false, m_list->FetchMOXFileListObjAt(1),
                                          m_list->FetchMOXFileListObjAt(2));
        });
        QVERIFY(!shown);
        QCOMPARE(boxes, QStringList{box});
        QCOMPARE(pane.m_labelFailure->text(), box);
        QCOMPARE(pane.m_treeviewDetails->model()->rowCount(), 0);
    }

private:
    // Members are destroyed in reverse order: the list first, then the document, and the server
    // last.
    tmoxtest::DevServer m_server;
    CMOXClientDoc m_doc{true};
    std::unique_ptr<CMOXFileList> m_list;
};

TMOX_QTEST_CLASS(CMOXHistoryFailuresTest)
#include "CMOXHistoryFailures_test.moc"
