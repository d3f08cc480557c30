// The file history's workflow states against the devserver: the State column
// names each version's state from the file's properties (an unanswered
// lookup leaves it empty and the history loads), and Set State opens the
// change-state dialog at the chosen version's state, or says why it cannot.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/operations/CMOXChangeStateDlg.h"
#include "gui/operations/MOXPaneOperationOpeners.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "HistoryServer.h"

namespace {

using Model = CMOXHistoryEventsModel;

// Main/a.txt in three versions, the file in state 2 ("In Review").
class StateServer : public HistoryServer {
public:
    explicit StateServer(const std::vector<std::string>& faults)
        : HistoryServer("author Main/a.txt 1 ann one\n"
                        "author Main/a.txt 2 ann two\n"
                        "author Main/a.txt 3 ann three\n",
                        {"file Main/a.txt text 1 86400 one\\n", "file Main/a.txt text 2 172800 two\\n",
                         "file Main/a.txt text 3 259200 three\\n", "state Main/a.txt 2"},
                        CZQString("a.txt"), faults) {}
};

QStringList Column(CMOXFileHistoryPane& pane, int column) {
    QAbstractItemModel* model = pane.m_treeviewDetails->model();
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row) out << model->index(row, column).data().toString();
    return out;
}

void SelectRow(CMOXFileHistoryPane& pane, int row) {
    QItemSelectionModel* selection = pane.m_treeviewDetails->selectionModel();
    selection->clearSelection();
    selection->select(pane.m_treeviewDetails->model()->index(row, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The requests of the type the server recorded so far.
int Requests(const tmoxtest::TempDir& dir, uint16_t type) {
    const std::string prefix = std::to_string(type) + " ";
    int count = 0;
    for (const QString& line : QString::fromStdString(tmoxtest::TempDir::read(dir.file("requests"))).split('\n'))
        if (line.startsWith(QString::fromStdString(prefix)) || line == QString::number(type)) ++count;
    return count;
}

}  // namespace

class CMOXFileHistoryStateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(MOXLoadAllResources());
        MOXRegisterPaneOperationDialogs();
    }

    // The newest version is in the file's state, the older ones in the
    // default state; without the properties the column stays empty.
    void theStateColumnNamesEachVersionsState_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("states");
        QTest::newRow("answered") << "" << QStringList{"In Review", "New", "New"};
        QTest::newRow("properties refused") << "error-type=1580" << QStringList{"", "", ""};
    }
    void theStateColumnNamesEachVersionsState() {
        QFETCH(QString, fault);
        QFETCH(QStringList, states);
        StateServer server(fault.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{fault.toStdString()});
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        QCOMPARE(Column(pane, Model::kColumnVersion), (QStringList{"3", "2", "1"}));
        QCOMPARE(Column(pane, Model::kColumnState), states);
    }

    // Each load asks the server once for the item's properties, for a
    // repository's history as for a file's.
    void eachLoadAsksForTheProperties_data() {
        QTest::addColumn<bool>("repository");
        QTest::newRow("file") << false;
        QTest::newRow("repository") << true;
    }
    void eachLoadAsksForTheProperties() {
        QFETCH(bool, repository);
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        StateServer server({"record=" + record});
        QVERIFY2(server.ok, server.error().c_str());
        QVERIFY(server.doc.ClientCache()->GetStateList(nullptr));
        // The devserver reads no repository history through this request,
        // so the pane is handed the file's events as the repository's.
        std::unique_ptr<CMOXFileHistory> history;
        CMOXFileHistoryQuery query;
        query.mainline = "Main";
        query.branch = "Main";
        query.repositoryPath = server.file->m_repositoryPath;
        query.fileName = server.file->m_name;
        QVERIFY(MOXGetFileHistory(*server.doc.Comms(), query, history).Ok() && history);
        const int before = Requests(dir, CMOXRequestProperty::kType);
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        const CMOXFileListObj* item = repository ? server.repository : server.file;
        const QStringList boxes = tmoxqtest::MessagesDuring(
            [&] { QVERIFY(pane.SetItemToHistory("Main", false, server.repository, item, history.release())); });
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" / ")));
        QVERIFY(pane.m_treeviewDetails->model()->rowCount() > 0);
        QCOMPARE(Requests(dir, CMOXRequestProperty::kType) - before, 1);
    }

    // Set State starts from the state of the chosen version.
    void setStateStartsAtTheVersionsState_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("current");
        QTest::newRow("version 3") << 0 << "In Review";
        QTest::newRow("version 1") << 2 << "New";
    }
    void setStateStartsAtTheVersionsState() {
        QFETCH(int, row);
        QFETCH(QString, current);
        StateServer server({});
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        SelectRow(pane, row);
        QString shown;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXChangeStateDlg>([&](CMOXChangeStateDlg& dialog) {
            shown = dialog.m_comboNewState->currentText();
            dialog.reject();
        })});
        QCOMPARE(driver.Run([&] { pane.slotSetState(); }), QStringList());
        QCOMPARE(shown, current);
        QVERIFY(!pane.WereChangesMade());
    }

    // Set State is offered for a repository whose workflow the connection
    // knows, not for one it does not.
    void setStateFollowsTheRepositorysWorkflow_data() {
        QTest::addColumn<bool>("unknown");
        QTest::addColumn<bool>("offered");
        QTest::newRow("the server's workflow") << false << true;
        QTest::newRow("a workflow the server does not know") << true << false;
    }
    void setStateFollowsTheRepositorysWorkflow() {
        QFETCH(bool, unknown);
        QFETCH(bool, offered);
        StateServer server({});
        QVERIFY2(server.ok, server.error().c_str());
        if (unknown) server.repository->m_stateID = 0x7777;
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        SelectRow(pane, 1);
        QVERIFY(pane.m_buttonDetails->isEnabled());
        QCOMPARE(pane.m_buttonSetState->isEnabled(), offered);
        QCOMPARE(pane.GetActions()->actionHistorySetState->isEnabled(), offered);
    }

    // The properties refused when Set State asks: the server's reason, no
    // dialog.
    void setStateSaysWhyItCannot() {
        // The history's own lookup is answered, the next one refused.
        StateServer server({"error-type=1580:1"});
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        QCOMPARE(Column(pane, Model::kColumnState).first(), QStringLiteral("In Review"));
        SelectRow(pane, 0);
        bool opened = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXChangeStateDlg>([&](CMOXChangeStateDlg& dialog) {
            opened = true;
            dialog.reject();
        })});
        const QStringList boxes = driver.Run([&] { pane.slotSetState(); });
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QStringLiteral("Error getting file property: ")), qPrintable(boxes.first()));
        QVERIFY(!opened);
    }
};

TMOX_QTEST_CLASS(CMOXFileHistoryStateTest)
#include "CMOXFileHistoryState_test.moc"
