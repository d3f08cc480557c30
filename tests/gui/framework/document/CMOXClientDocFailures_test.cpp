// The document's operations refused by the devserver: each tells the user
// once, in one box, the operation's prefix and the server's own reason. A
// move into a changelist that collected nothing to move is refused before
// anything is sent, and told the same way. A move's progress stands at the
// item being moved while its request is on its way.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestGetAnnotation.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "protocol/CMOXRequestWorkflow.h"
#include "records/CMOXAnnotationParameters.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkflow.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

std::string Refusal(uint16_t type) {
    return "Fault switch: error reply for request type " + std::to_string(type) + ".";
}

// Moves Main/a.txt into Main/sub, outside a changelist.
bool MoveOneFile(CMOXClientDoc& doc, QWidget* parent) {
    CMOXBranch branch;
    branch.m_name = "Main";
    CMOXFileListObj destination;
    destination.m_flags = CMOXFileListObj::kFlagRepository;
    destination.m_repositoryPath = "Main/sub";
    CMOXFileList items;
    items.AddMOXFileListObjToList(tmoxqtest::FileItem("a.txt", kMOXFileTypeText), false, false);
    return doc.ProcessMove(parent, &branch, &destination, &items, CZQString("tidy"), 0xFFFFFFFFu);
}

void Release(const std::string& path) { QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly); }

// The value of the progress dialog on screen (-1 before one is set); -2
// when none shows.
int ShownProgress() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = dynamic_cast<CVRProgressDlg*>(w);
        if (dialog && dialog->isVisible()) return dialog->value();
    }
    return -2;
}

}  // namespace

class CMOXClientDocFailuresTest : public QObject {
    Q_OBJECT

private slots:
    void refusalsToldOnceWithTheServersReason() {
        struct Row {
            const char* name;
            uint16_t refused;
            std::function<void(CMOXClientDoc&, QWidget*)> run;
            std::string shown;
        };
        const Row rows[] = {
            {"annotation", CMOXRequestGetAnnotation::kType,
             [](CMOXClientDoc& doc, QWidget* parent) {
                 CMOXAnnotationParameters parameters;
                 QVERIFY(!doc.LaunchAnnotateResultsWindow(parent, "Main", "Main/a.txt", &parameters));
             },
             "Error creating annotation: " + Refusal(CMOXRequestGetAnnotation::kType)},
            {"move", CMOXRequestMoveFileOrRepo::kType,
             [](CMOXClientDoc& doc, QWidget* parent) { QVERIFY(!MoveOneFile(doc, parent)); },
             "An error occurred while moving files: " + Refusal(CMOXRequestMoveFileOrRepo::kType)},
            {"working directory list", CMOXRequestGetWorkingDirectories::kType,
             [](CMOXClientDoc& doc, QWidget* parent) {
                 QVERIFY(!doc.ClientCache()->GetWorkingDirectoriesForLocalMachine(parent));
             },
             "Error getting working directory list: " + Refusal(CMOXRequestGetWorkingDirectories::kType)},
            {"workflow diagram", CMOXRequestGraphWorkflow::kType,
             [](CMOXClientDoc& doc, QWidget* parent) {
                 const std::shared_ptr<CMOXWorkflowList> workflows = doc.ClientCache()->GetWorkflowList(nullptr);
                 QVERIFY(workflows && workflows->GetCount() > 0);
                 doc.LaunchWorkflowDiagramViewer(parent, workflows->FetchWorkflowAt(1));
             },
             "Error diagramming workflow: " + Refusal(CMOXRequestGraphWorkflow::kType)},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 a\\n", "repo Main/sub"}, false,
                      {"--fault", "error-type=" + std::to_string(row.refused)});
            QVERIFY2(s.ok, row.name);
            QVERIFY2(tmoxqtest::LogInToDevServer(s.doc, s.server), row.name);
            QWidget parent;
            tmoxqtest::Driver driver({});
            const QStringList shown = driver.Run([&] { row.run(s.doc, &parent); });
            QVERIFY2(shown == QStringList{QString::fromStdString(row.shown)},
                     qPrintable(QString(row.name) + ": " + shown.join("|")));
        }
    }

    // Two items moved outside a changelist, the server holding the answer to
    // one move: meanwhile the bar stands at that item's index (of 2), a
    // repository passed over among several items counted as well.
    void aMoveShowsTheItemBeingMoved() {
        const uint16_t move = CMOXRequestMoveFileOrRepo::kType;
        const struct Row {
            const char* name;
            bool repositoryFirst;
            size_t held;  // the move request whose answer waits
            int shown;
            size_t moves;
        } rows[] = {
            {"the first of two files", false, 1, 1, 2},
            {"the second of two files", false, 2, 2, 2},
            {"a file after a repository passed over", true, 1, 2, 1},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir dir;
            const std::string release = dir.file("release");
            Session s({"file Main/a.txt text 1 1000 a\n", "file Main/b.txt text 1 1000 b\n", "repo Main/one",
                       "repo Main/sub"},
                      false, {"--fault", "hold-nth=" + std::to_string(move) + ":" + std::to_string(row.held) + ":" +
                                             release});
            QVERIFY2(s.ok, row.name);
            QVERIFY2(tmoxqtest::LogInToDevServer(s.doc, s.server), row.name);
            CMOXBranch branch;
            branch.m_name = "Main";
            const std::unique_ptr<CMOXFileListObj> destination = tmoxqtest::RepositoryItem("Main/sub", "");
            CMOXFileList items;
            if (row.repositoryFirst)
                items.AddMOXFileListObjToList(tmoxqtest::RepositoryItem("Main/one", "").release(), false, false);
            items.AddMOXFileListObjToList(tmoxqtest::FileItem("a.txt", kMOXFileTypeText), false, false);
            if (!row.repositoryFirst)
                items.AddMOXFileListObjToList(tmoxqtest::FileItem("b.txt", kMOXFileTypeText), false, false);
            // Once the held request has reached the server, the bar is read
            // and the answer let go; should that never happen, the answer is
            // let go all the same (the test fails on the value).
            bool read = false;
            int shown = -2;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (read || s.record.Count(move) < row.held) return;
                read = true;
                shown = ShownProgress();
                Release(release);
            });
            watch.start(5);
            QTimer letGo;
            letGo.setSingleShot(true);
            QObject::connect(&letGo, &QTimer::timeout, [&] { Release(release); });
            letGo.start(20000);
            bool moved = false;
            tmoxqtest::Driver driver({});
            const QStringList boxes = driver.Run([&] {
                moved = s.doc.ProcessMove(nullptr, &branch, destination.get(), &items, CZQString("tidy"),
                                          0xFFFFFFFFu);
            });
            QVERIFY2(moved, qPrintable(QString(row.name) + ": " + boxes.join("|")));
            QVERIFY2(shown == row.shown, qPrintable(QString("%1: %2").arg(row.name).arg(shown)));
            QCOMPARE(s.record.Count(move), row.moves);
        }
    }

    // Moves recorded in a pending changelist: a file's move is added in one
    // request, without a box; two repositories (each passed over among
    // several) leave no move to add, and the empty list is refused before
    // anything is sent: told with the changelist prefix, and false.
    void aMoveIntoAChangelistWithNothingCollectedIsTold() {
        const struct Row {
            const char* name;
            bool repositories;
            bool moved;
            size_t added;
            QStringList shown;
        } rows[] = {
            {"a file", false, true, 1, {}},
            {"two repositories", true, false, 0,
             {"An error occurred when adding the move to the changelist: Missing parameter."}},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 a\\n", "repo Main/one", "repo Main/two", "repo Main/sub"});
            QVERIFY2(s.ok, row.name);
            QVERIFY2(tmoxqtest::LogInToDevServer(s.doc, s.server), row.name);
            uint32_t id = 0;
            QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", id, "Main")), 0);
            CMOXBranch branch;
            branch.m_name = "Main";
            const std::unique_ptr<CMOXFileListObj> destination = tmoxqtest::RepositoryItem("Main/sub", "");
            CMOXFileList items;
            if (row.repositories) {
                items.AddMOXFileListObjToList(tmoxqtest::RepositoryItem("Main/one", "").release(), false, false);
                items.AddMOXFileListObjToList(tmoxqtest::RepositoryItem("Main/two", "").release(), false, false);
            } else {
                items.AddMOXFileListObjToList(tmoxqtest::FileItem("a.txt", kMOXFileTypeText), false, false);
            }
            QWidget parent;
            bool moved = !row.moved;
            tmoxqtest::Driver driver({});
            QStringList shown = driver.Run([&] {
                moved = s.doc.ProcessMove(&parent, &branch, destination.get(), &items, CZQString("tidy"), id);
            });
            for (QString& text : shown) text = text.section('\n', 0, 0);
            QCOMPARE(moved, row.moved);
            QCOMPARE(shown, row.shown);
            QCOMPARE(s.record.Count(CMOXRequestAddEditEventInChangelist::kType), row.added);
            QCOMPARE(s.record.Count(CMOXRequestMoveFileOrRepo::kType), size_t(0));
        }
    }

    // A document of its own (a host's, without a main window): its
    // connection tells the outage when the server cannot be reached and when
    // it answers again, so that the next outage is told again.
    void aDocumentsConnectionEndsTheOutage() {
        CMOXServerOutage& outage = CMOXServerOutage::Instance();
        outage.End();
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main"}), server.error().c_str());
        const uint16_t port = server.port();
        CMOXClientDoc doc;
        QCOMPARE(int(tmoxqtest::PointAtDevServer(doc, server)), 0);
        server.Stop();
        QVERIFY(doc.Comms()->ServerConnect(false) != 0);
        QTRY_VERIFY(outage.IsHeld());
        QVERIFY2(server.Restart({"--user", "ann:pw", "--line", "mainline Main"}), server.error().c_str());
        QCOMPARE(server.port(), port);
        QCOMPARE(int(doc.Comms()->ServerConnect(false)), 0);
        doc.Comms()->ServerDisconnect(false);
        QTRY_VERIFY(!outage.IsHeld());
    }
};
TMOX_QTEST_CLASS(CMOXClientDocFailuresTest)

#include "CMOXClientDocFailures_test.moc"
