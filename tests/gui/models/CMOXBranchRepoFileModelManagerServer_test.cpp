// The model manager and its view controllers end to end through the
// devserver: branch lists refreshed in one combined exchange (mainlines added
// and removed on the server), a stopped server raising the disconnect signal
// once with every view told of the failure and a restarted one the
// reconnect, a selected branch's repository tree fetched in the background
// (once for two views), and an unloaded repository expanded once.
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/models/CMOXRepoTreeSortFilterModel.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// More repositories one level down than a tree request's number (500)
// takes, so that the second level arrives unloaded.
std::vector<std::string> ServerArgs(const tmoxtest::RequestRecord& record) {
    std::vector<std::string> args = record.ServerArgs();
    for (const char* line : {"mainline Main MID-1", "mainline Second MID-2", "repo Main/src/lib", "repo Main/doc"})
        args.insert(args.end(), {"--line", line});
    for (int i = 0; i < 510; ++i) args.insert(args.end(), {"--line", "repo Main/big/r" + std::to_string(i)});
    args.insert(args.end(), {"--user", "ann:pw"});
    return args;
}

// A document logged on to the server, its branch model built, its
// background connections pointed there as the login does.
bool LogOn(CMOXClientDoc& doc, const tmoxtest::DevServer& server) {
    if (!tmoxqtest::LogInToDevServer(doc, server)) return false;
    doc.AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
    return true;
}

// A request of its own on a second connection (the other user's change).
uint8_t SendFromElsewhere(const tmoxtest::DevServer& server, CZQRequest& request) {
    CMOXComms comms;
    comms.SetReplyWaitSeconds(10);
    comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "pw", "tests", false, false, false);
    uint8_t status = comms.ServerConnect(false);
    if (status != 0) return status;
    CZQRequestResponse* reply = nullptr;
    status = comms.ProcessRequestWithResponse(&request, reply);
    delete reply;
    comms.ServerDisconnect(false);
    return status;
}

// A window's branch and repository panes with their controller.
struct Panes {
    explicit Panes(CMOXBranchRepoFileModelManager& manager)
        : controller(&manager, &branches, &repositories) {}
    bool SelectBranch(const char* name) { return controller.SetSelectedBranch(name, name, true, false); }
    // The repository tree rows: "path" for each row below the top, depth first.
    QStringList Rows(const QModelIndex& parent = QModelIndex()) const {
        QStringList rows;
        const QAbstractItemModel* model = controller.GetRepoTreeModel();
        for (int row = 0; model && row < model->rowCount(parent); ++row) {
            const QModelIndex at = model->index(row, 0, parent);
            const auto* repo = static_cast<const CMOXFileListObj*>(at.data(Qt::UserRole + 1).value<void*>());
            rows << (repo ? ToQString(repo->m_repositoryPath) : QString());
            if (rows.size() < 8) rows << Rows(at);
        }
        return rows;
    }
    CMOXTreeView branches{nullptr, false};
    CMOXTreeView repositories{nullptr, false};
    CMOXCommonBranchRepoFileViewController controller;
};

// A devserver with the seed above and a document logged on to it.
struct Session {
    bool Start() { return server.Start(ServerArgs(record)) && LogOn(doc, server); }
    CMOXBranchRepoFileModelManager& Manager() { return doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>(); }
    size_t Trees() const { return record.Count(CMOXRequestGetRepositoryTree::kType); }

    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
};

QStringList MainlineRows(const CMOXBranchTreeModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        std::unique_ptr<CMOXBranch> branch(CMOXBranchTreeModel::GetMOXBranchForIndex(model.index(row, 0)));
        rows << (branch ? ToQString(branch->m_name) : QString());
    }
    return rows;
}

}  // namespace

class CMOXBranchRepoFileModelManagerServerTest : public QObject {
    Q_OBJECT

private slots:
    void aRefreshShowsMainlinesAddedAndRemovedOnTheServer() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        Panes panes(manager);
        QVERIFY(panes.SelectBranch("Main"));
        QCOMPARE(MainlineRows(*manager.GetBranchTreeModel()),
                 QStringList({QStringLiteral("Main"), QStringLiteral("Second")}));

        CMOXRequestAddBaseRepository add;
        add.m_mainline = "Third";
        add.m_comment = "new";
        add.m_existingInRDBMS = 0;
        add.m_connectionId = 0;
        QCOMPARE(SendFromElsewhere(session.server, add), uint8_t(0));
        CMOXRequestRemoveBaseRepository remove;
        remove.m_mainline = "Second";
        remove.m_comment = "gone";
        QCOMPARE(SendFromElsewhere(session.server, remove), uint8_t(0));
        // The server's cache stamps would tell the client that the mainline
        // list changed; the devserver's move every second.
        session.doc.ClientCache()->GetClientCache().FreeMainlineCache();
        const size_t bundlesBefore = session.record.Count(1601);
        manager.RefreshAllBranches();
        QCOMPARE(MainlineRows(*manager.GetBranchTreeModel()),
                 QStringList({QStringLiteral("Main"), QStringLiteral("Third")}));
        QVERIFY(manager.FindMainlineModelItemByName("Third")->GetBranchListTime().IsDateTimeSet());
        // The branch lists came in one combined exchange, and the view has
        // its branch again.
        QVERIFY(session.record.Count(1601) > bundlesBefore);
        std::unique_ptr<CMOXBranch> selected(panes.controller.GetSelectedBranch());
        QVERIFY(selected && selected->m_name == "Main");
        QVERIFY(!panes.controller.IsUpdating());
    }

    void aStoppedServerIsAnnouncedOnceAndARestartedOneAgain() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        manager.SetForceSynchronousFetch(true);
        Panes panes(manager);
        QVERIFY(panes.SelectBranch("Main"));
        QVERIFY(panes.controller.GetSelectedRepoModelItem());
        QSignalSpy lost(&manager, &CMOXBranchRepoFileModelManager::signalServerDisconnect);
        QSignalSpy back(&manager, &CMOXBranchRepoFileModelManager::signalServerReconnect);
        QSignalSpy failed(&panes.controller, &CMOXCommonBranchRepoFileViewController::signalErrorDuringUpdate);

        session.server.Stop();
        // Both ways of failing: the mainline list from the cache (the
        // combined exchange fails) and fetched anew.
        manager.RefreshAllBranches();
        session.doc.ClientCache()->GetClientCache().FreeMainlineCache();
        manager.RefreshAllBranches();
        QCOMPARE(lost.count(), 1);
        const auto serverGone = [](CmdStatus status) {
            return status == kCmdStatusServerNotFound || status == kCmdStatusCommunicationError;
        };
        const CmdStatus status = lost.at(0).at(0).value<CmdStatus>();
        QVERIFY2(serverGone(status), qPrintable(QString::number(status)));
        QCOMPARE(failed.count(), 2);
        for (const QList<QVariant>& error : failed) QVERIFY(serverGone(error.at(0).value<CmdStatus>()));
        QCOMPARE(panes.controller.GetUpdateFailedStatus(), failed.at(1).at(0).value<CmdStatus>());
        QCOMPARE(back.count(), 0);
        // The rows stay as they were.
        QCOMPARE(manager.GetBranchTreeModel()->rowCount(), 2);

        QVERIFY2(session.server.Start(ServerArgs(session.record)), session.server.error().c_str());
        CMOXComms& comms = *session.doc.Comms();
        QCOMPARE(tmoxqtest::PointAtDevServer(session.doc, session.server), uint8_t(0));
        // The document logs on again; the manager hears of it at its next
        // successful fetch.
        QCOMPARE(session.doc.ServerConnect(false), uint8_t(0));
        comms.ServerDisconnect(false);
        QCOMPARE(back.count(), 0);
        manager.RefreshAllBranches();
        QCOMPARE(back.count(), 1);
        QCOMPARE(lost.count(), 1);
        QCOMPARE(manager.GetDisconnectStatus(), kCmdStatusOK);
        QCOMPARE(panes.controller.GetUpdateFailedStatus(), kCmdStatusOK);
        // The view's tree came back in the end step's combined request.
        CMOXRequestGetRepositoryTree sent;
        QVERIFY(session.record.ReadLast(CMOXRequestGetRepositoryTree::kType, sent));
        QVERIFY(sent.m_branch == "Main" && sent.m_repository == "Main" && sent.m_firstFlag == 1);
        QVERIFY(panes.controller.GetSelectedRepoModelItem());
        QCOMPARE(panes.controller.GetRepoTreeModel()->rowCount(), 1);
    }

    // A view that shows its branch with no repository selected or open asks
    // for no tree at a refresh: its tree stays as it is, and the view, whose
    // current row is a row of that tree, reads no row of a replaced one.
    void aViewWithoutASelectedRepositoryAsksForNoTree() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        manager.SetForceSynchronousFetch(true);
        Panes panes(manager);
        QVERIFY(panes.SelectBranch("Main"));
        QVERIFY(panes.controller.GetSelectedRepoModelItem());
        panes.repositories.selectionModel()->clearSelection();
        panes.repositories.collapseAll();
        QVERIFY(!panes.controller.GetSelectedRepoModelItem());
        const size_t trees = session.Trees();
        manager.RefreshAllBranches();
        QCOMPARE(session.Trees(), trees);
        std::unique_ptr<CMOXBranch> selected(panes.controller.GetSelectedBranch());
        QVERIFY(selected && selected->m_name == "Main");
        QCOMPARE(panes.controller.GetRepoTreeModel()->rowCount(), 1);
    }

    void aSingleMainlineRefreshKeepsItsRowAndAnnouncesTheServerState() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        manager.SetForceSynchronousFetch(true);
        Panes panes(manager);
        QVERIFY(panes.SelectBranch("Main"));
        CMOXBranchTreeMainlineModelItem* main = manager.FindMainlineModelItemByName("Main");
        const size_t trees = session.Trees();
        manager.RefreshMainline("Main");
        QCOMPARE(manager.FindMainlineModelItemByName("Main"), main);
        // The view's tree came back with the end step, its selection too.
        QCOMPARE(session.Trees(), trees + 1);
        QCOMPARE(panes.controller.GetSelectedRepoModelItem(), main->GetTopmostRepoTreeModelItem());
        // The repository rows as the manager finds them.
        QCOMPARE(manager.FindModelItemForRepo("Main", "Main"), main->GetTopmostRepoTreeModelItem());
        QVERIFY(!manager.FindModelItemForRepo("Main", "Main/none"));
        QVERIFY(!manager.FindModelItemForRepo("Nowhere", "Main"));
        manager.RefreshBranchesRepositories("Main", "Main");
        QCOMPARE(session.Trees(), trees + 2);

        // An unknown mainline keeps its placeholder row; the server's
        // refusal is no disconnection.
        QSignalSpy lost(&manager, &CMOXBranchRepoFileModelManager::signalServerDisconnect);
        QSignalSpy back(&manager, &CMOXBranchRepoFileModelManager::signalServerReconnect);
        manager.RefreshMainline("Nowhere");
        QVERIFY(manager.FindMainlineModelItemByName("Nowhere"));
        QCOMPARE(lost.count(), 0);
        session.server.Stop();
        manager.RefreshMainline("Main");
        manager.RefreshMainline("Second");
        QCOMPARE(lost.count(), 1);
        QCOMPARE(manager.FindMainlineModelItemByName("Main"), main);
        QVERIFY2(session.server.Start(ServerArgs(session.record)), session.server.error().c_str());
        QCOMPARE(tmoxqtest::PointAtDevServer(session.doc, session.server), uint8_t(0));
        manager.RefreshMainline("Main");
        QCOMPARE(back.count(), 1);
        QCOMPARE(lost.count(), 1);
    }

    void aSelectedBranchGetsItsTreeInTheBackgroundOnceForTwoViews() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        Panes first(manager);
        Panes second(manager);
        QSignalSpy changed(&first.controller, &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged);
        QVERIFY(first.SelectBranch("Main"));
        CMOXBranchTreeModelItem* main = manager.FindMainlineModelItemByName("Main");
        // Queued, not fetched: the branch is marked as loading and the view
        // shows no tree yet.
        QVERIFY(main->GetBranch()->m_flags & CMOXBranch::kFlagLoading);
        QVERIFY(!main->GetTopmostRepoTreeModelItem());
        QVERIFY(second.SelectBranch("Main"));
        // A bound for a fetch that never arrives, not the time it takes.
        QTRY_VERIFY_WITH_TIMEOUT(main->GetTopmostRepoTreeModelItem() != nullptr, 120000);
        QVERIFY(!(main->GetBranch()->m_flags & CMOXBranch::kFlagLoading));
        QCOMPARE(session.Trees(), size_t(1));
        for (Panes* panes : {&first, &second}) {
            QCOMPARE(panes->controller.GetRepoTreeModel()->GetRoot(), main->GetTopmostRepoTreeModelItem());
            QVERIFY(panes->controller.GetSelectedRepoModelItem() == main->GetTopmostRepoTreeModelItem());
        }
        QVERIFY(changed.count() >= 2);  // the selection, then the tree's arrival
        // Three repositories below the root, their own children not loaded.
        CMOXRepoTreeTopmostModelItem* tree = main->GetTopmostRepoTreeModelItem();
        QCOMPARE(tree->childCount(), 3);
        const struct {
            const char* path;
            bool subRepositories;
        } rows[] = {{"Main/big", true}, {"Main/doc", false}, {"Main/src", true}};
        for (int row = 0; row < 3; ++row) {
            QVERIFY(tree->child(row)->GetRepository()->m_repositoryPath == rows[row].path);
            QCOMPARE(tree->child(row)->childCount(), 0);
            QCOMPARE(tree->child(row)->hasChildren(), rows[row].subRepositories);
        }
    }

    // A branch picked in a combo with no repository tree beside it asks
    // for no tree.
    void aComboOnlyViewFetchesNoTree() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        CMOXBranchComboBox combo;
        CMOXCommonBranchRepoFileViewController controller(&manager, nullptr, nullptr, nullptr, &combo, nullptr);
        QSignalSpy changed(&controller, &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged);
        QVERIFY(combo.SetSelectedBranch("Second", "Second", true, false));
        QCOMPARE(changed.count(), 1);
        std::unique_ptr<CMOXBranch> picked(controller.GetSelectedBranch());
        QVERIFY(picked && picked->m_name == "Second");
        CMOXBranchTreeModelItem* second = manager.FindMainlineModelItemByName("Second");
        QVERIFY(second);
        // Nothing queued (a queued fetch marks the branch at once).
        QVERIFY(!(second->GetBranch()->m_flags & CMOXBranch::kFlagLoading));
        QVERIFY(!second->GetTopmostRepoTreeModelItem());
        QCOMPARE(session.Trees(), size_t(0));
    }

    void anUnloadedRepositoryIsFetchedOnceWhenExpanded() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        manager.SetForceSynchronousFetch(true);
        Panes panes(manager);
        QVERIFY(panes.SelectBranch("Main"));
        CMOXBranchTreeModelItem* main = manager.FindMainlineModelItemByName("Main");
        QVERIFY(main->GetTopmostRepoTreeModelItem());  // synchronous: there at once
        const size_t trees = session.Trees();
        CMOXRepoTreeModel* model = panes.controller.GetRepoTreeModel();
        const QModelIndex src = model->FindModelIndexForProjectPath("Main/src");
        QCOMPARE(session.Trees(), trees);  // src itself was loaded
        const QModelIndex shown = panes.controller.GetRepoProxy()->mapFromSource(src);
        panes.repositories.expand(shown);
        QCOMPARE(session.Trees(), trees + 1);
        CMOXRepoTreeModelItem* item = manager.FindRepoTreeModelItem(main->GetTopmostRepoTreeModelItem(), "Main/src");
        QCOMPARE(item->childCount(), 1);
        QCOMPARE(model->rowCount(model->FindModelIndexForProjectPath("Main/src")), 1);
        panes.repositories.collapse(panes.controller.GetRepoProxy()->mapFromSource(
            model->FindModelIndexForProjectPath("Main/src")));
        panes.repositories.expand(panes.controller.GetRepoProxy()->mapFromSource(
            model->FindModelIndexForProjectPath("Main/src")));
        QCOMPARE(session.Trees(), trees + 1);
        // A lookup below an unloaded repository loads the level on the way.
        QVERIFY(manager.FindRepoTreeModelItem(main->GetTopmostRepoTreeModelItem(), "Main/big/r7"));
        QCOMPARE(session.Trees(), trees + 2);
        CMOXRequestGetRepositoryTree sent;
        QVERIFY(session.record.ReadLast(CMOXRequestGetRepositoryTree::kType, sent));
        QCOMPARE(int(sent.m_firstFlag), 0);
        QCOMPARE(sent.m_number, 500);
        QVERIFY(sent.m_repository == "Main/big");
    }

    // The tree announces a row about to open (its own expand, "+" and Right)
    // before Qt opens it: the sub-tree is there by then, and asked for once.
    void anUnloadedRepositoryIsFetchedBeforeItOpens() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        manager.SetForceSynchronousFetch(true);
        Panes panes(manager);
        QVERIFY(panes.SelectBranch("Main"));
        const size_t trees = session.Trees();
        CMOXRepoTreeModel* model = panes.controller.GetRepoTreeModel();
        const QModelIndex shown =
            panes.controller.GetRepoProxy()->mapFromSource(model->FindModelIndexForProjectPath("Main/src"));
        QVERIFY(shown.isValid());
        emit panes.repositories.signalAboutToExpand(shown);
        QCOMPARE(session.Trees(), trees + 1);
        QVERIFY(!panes.repositories.isExpanded(shown));
        QCOMPARE(model->rowCount(model->FindModelIndexForProjectPath("Main/src")), 1);
        panes.repositories.expand(
            panes.controller.GetRepoProxy()->mapFromSource(model->FindModelIndexForProjectPath("Main/src")));
        QCOMPARE(session.Trees(), trees + 1);
    }
};
TMOX_QTEST_CLASS(CMOXBranchRepoFileModelManagerServerTest)

#include "CMOXBranchRepoFileModelManagerServer_test.moc"
