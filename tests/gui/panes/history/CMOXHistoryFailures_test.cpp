// The file history pane's failures against the devserver: the server's
// refusal reaches the user in one box with its own reason, the pane stays
// empty and nothing else is shown.
#include <QtTest>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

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
        QCOMPARE(int(m_doc.Comms()->GetFile("Main", "Main", "a.txt", raw, nullptr, CZQString(), false, nullptr, 0)),
                 0);
        m_list.reset(raw);
        QVERIFY(m_list && m_list->FetchMOXFileListObjAt(1) && m_list->FetchMOXFileListObjAt(2));
    }

    void historyRefused_data() {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("box");
        QTest::newRow("file not on the server") << "Main"
                                                << "b.txt"
                                                << "Error getting history: File not found: Main/b.txt";
        QTest::newRow("branch not on the server") << "Nope"
                                                  << "a.txt"
                                                  << "Error getting history: Branch not found.";
    }

    void historyRefused() {
        QFETCH(QString, branch);
        QFETCH(QString, file);
        QFETCH(QString, box);
        std::unique_ptr<CMOXFileListObj> item(m_list->FetchMOXFileListObjAt(2)->Clone());
        // Asked by name, not by the listed file's record.
        item->m_name = CZQString(file.toUtf8().constData());
        item->m_recordID = CMOXFileHistoryQuery::kNoRecordID;
        CMOXFileHistoryPane pane(&m_doc, nullptr, true, false, false, false);
        bool shown = true;
        tmoxqtest::Driver driver({});
        const QStringList boxes = driver.Run([&] {
            shown = pane.SetItemToHistory(CZQString(branch.toUtf8().constData()), false,
                                          m_list->FetchMOXFileListObjAt(1), item.get());
        });
        QVERIFY(!shown);
        QCOMPARE(boxes, QStringList{box});
        QVERIFY(!pane.GetEventsModel()->GetRootHistoryResponseData());
        QCOMPARE(pane.m_treeviewDetails->model()->rowCount(), 0);
    }

private:
    tmoxtest::DevServer m_server;
    CMOXClientDoc m_doc{true};
    std::unique_ptr<CMOXFileList> m_list;
};

TMOX_QTEST_CLASS(CMOXHistoryFailuresTest)
#include "CMOXHistoryFailures_test.moc"
