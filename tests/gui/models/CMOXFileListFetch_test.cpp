// File lists fetched end to end through the devserver: the lists of two
// views on one repository go out as one request in one combined exchange
// and both views get the list; a stopped server fails every queued entry
// with the exchange's status (never 0), each view told of it and the
// disconnect raised once; a single fetch builds the repository's list.
#include <signal.h>

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXAdvancedFilterProgressDlg.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXPendingFileListWrapper.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetFilteredFileList.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/qt/ClientDocSupport.h"
#include "FileListSession.h"
#include "support/qt/QtTestMain.h"

namespace {

// A document that is a window, as the main window is.
struct WindowDoc : QWidget, CMOXClientDoc {};

using tmoxtest::Refetch;
using Session = tmoxtest::FileListSession<>;
template <class Doc>
using SessionOf = tmoxtest::FileListSession<Doc>;

// A window's panes on Main/src of branch Main, its file view wanting the list.
struct Panes {
    explicit Panes(CMOXBranchRepoFileModelManager& manager) : controller(&manager, &branches, &repositories) {}
    bool Show(const char* repository, bool recursive, const CMOXNamedFilter* filter = nullptr) {
        if (!controller.SetSelectedBranch("Main", "Main", true, false)) return false;
        controller.SetSelectedRepo(repository, false, 0xFFFFFFFFu);
        controller.SetPendingFileList(
            new CMOXPendingFileListWrapper(filter, &controller, "Main", repository, recursive, false));
        return true;
    }
    CMOXTreeView branches{nullptr, false};
    CMOXTreeView repositories{nullptr, false};
    CMOXCommonBranchRepoFileViewController controller;
};


// Two windows on Main/src of a logged-on session.
struct TwoViews {
    bool Start() {
        return session.Start() && first.Show("Main/src", false) && second.Show("Main/src", false) &&
               (src = first.controller.GetSelectedRepoModelItem()) != nullptr &&
               src == second.controller.GetSelectedRepoModelItem();
    }
    Session session;
    Panes first{session.Manager()};
    Panes second{session.Manager()};
    CMOXRepoTreeModelItem* src = nullptr;
};

// Clicks Stop of the filtered search dialog when it first shows.
struct StopWhenShown : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = dynamic_cast<CMOXAdvancedFilterProgressDlg*>(watched);
        if (dialog && event->type() == QEvent::Show && !dialog->wasCanceled()) {
            ++stops;
            QMetaObject::invokeMethod(dialog->findChild<QPushButton*>(), "click");
        }
        return false;
    }
    int stops = 0;
};

QString Names(const CMOXFileListContainerModelItem* list) {
    QStringList names;
    if (list)
        for (const CMOXFileListModelItem* item : list->GetItems()) names << ToQString(item->GetFileName());
    return names.join(' ');
}

}  // namespace

class CMOXFileListFetchTest : public QObject {
    Q_OBJECT

private slots:
    // A recursive list asked for covers the recursive lists below it, not
    // those of a repository whose name only begins like it: Main/web's
    // leaves Main/webapp's waiting.
    void aListCoversOnlyTheRepositoriesBelowIt() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        manager.ClearPendingFileLists();
        Panes webapp(manager), sub(manager), web(manager);
        const struct {
            Panes& panes;
            const char* repository;
        } asks[] = {{webapp, "Main/webapp"}, {sub, "Main/web/sub"}, {web, "Main/web"}};
        for (const auto& ask : asks) {
            ask.panes.controller.SetPendingFileList(new CMOXPendingFileListWrapper(
                nullptr, &ask.panes.controller, "Main", ask.repository, true, false));
            manager.PreserveFileListForController(&ask.panes.controller);
        }
        QStringList waiting;
        for (const CMOXPendingFileListWrapper* entry : manager.GetPendingFileLists())
            waiting << ToQString(entry->m_repository);
        QCOMPARE(waiting, (QStringList{"Main/webapp", "Main/web"}));
        manager.ClearPendingFileLists();
    }

    void twoViewsOnOneListSendOneRequest() {
        TwoViews v;
        QVERIFY2(v.Start(), v.session.server.error().c_str());
        QSignalSpy failed(&v.first.controller, &CMOXCommonBranchRepoFileViewController::signalErrorDuringUpdate);
        const size_t before = v.session.record.Count(CMOXRequestGetFileList::kType);
        Refetch(v.session.Manager(), v.src, false);
        QCOMPARE(v.session.record.Count(CMOXRequestGetFileList::kType), before + 1);
        QCOMPARE(Names(v.src->GetCurrentFileList()), QStringLiteral("a.c b.c"));
        QCOMPARE(failed.count(), 0);
        QCOMPARE(int(v.first.controller.GetUpdateFailedStatus()), 0);
        QCOMPARE(int(v.second.controller.GetUpdateFailedStatus()), 0);
        // The request is a file view's: recursion off, with check-outs and
        // sub-repositories.
        CMOXRequestGetFileList sent;
        QVERIFY(v.session.record.ReadLast(CMOXRequestGetFileList::kType, sent));
        QVERIFY(sent.m_repository == "Main/src" && sent.m_branch == "Main");
        QCOMPARE(int(sent.m_recursive), 0);
        QCOMPARE(int(sent.m_secondFlag), 1);
        QCOMPARE(int(sent.m_thirdFlag), 1);
        QCOMPARE(int(sent.m_fifthFlag), 1);
        QVERIFY(!sent.m_timestamp.IsDateTimeSet());
    }

    // A view's own fetch of its list sends the request the combined
    // exchange sends for it, field for field (removed entries not asked for).
    void bothRoadsSendTheFileViewsRequest() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        Panes panes(manager);
        QVERIFY(panes.Show("Main/src", false));
        CMOXRepoTreeModelItem* src = panes.controller.GetSelectedRepoModelItem();
        QVERIFY(src);
        const auto fields = [&session] {
            CMOXRequestGetFileList sent;
            if (!session.record.ReadLast(CMOXRequestGetFileList::kType, sent)) return QString("none");
            const auto n = [](unsigned value) { return QString::number(value); };
            return QStringList{n(sent.m_recursive), n(sent.m_secondFlag), n(sent.m_thirdFlag),
                               ToQString(sent.m_repository), ToQString(sent.m_branch), ToQString(sent.m_fileName),
                               n(sent.m_checkedOutOnly), ToQString(sent.m_checkoutUser), ToQString(sent.m_label),
                               n(sent.m_timestamp.IsDateTimeSet()), n(sent.m_fifthFlag), n(sent.m_sixthFlag),
                               n(sent.m_seventhFlag), n(sent.m_eighthFlag), n(sent.m_stateId), n(sent.m_ninthFlag),
                               n(sent.m_tenthFlag), n(sent.m_number)}
                .join('|');
        };
        const QString expected = QStringLiteral("0|1|1|Main/src|Main||0|||0|1|0|0|0|0|0|0|0");
        Refetch(manager, src, false);
        QCOMPARE(fields(), expected);
        QCOMPARE(int(manager.FetchFileListForRepo(src, nullptr, false)), 0);
        QCOMPARE(fields(), expected);
        QCOMPARE(Names(src->GetCurrentFileList()), QStringLiteral("a.c b.c"));
    }

    void aRecursiveListGathersTheSubRepositories() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXBranchRepoFileModelManager& manager = session.Manager();
        Panes panes(manager);
        QVERIFY(panes.Show("Main/src", true));
        CMOXRepoTreeModelItem* src = panes.controller.GetSelectedRepoModelItem();
        QVERIFY(src);
        Refetch(manager, src, true);
        QCOMPARE(Names(src->GetCurrentFileList()), QStringLiteral("a.c b.c"));
        const CMOXFileListContainerModelItem* gathered = src->GetExistingFileListContainerModelItemForFilter(nullptr, true);
        QCOMPARE(Names(gathered), QStringLiteral("a.c b.c c.c"));
        // Gathered, not listed by the server as one list: it has no time of
        // its own, so the next look at it asks again.
        QVERIFY(gathered && !gathered->GetListTime().IsDateTimeSet());
        QCOMPARE(int(manager.FetchFileListForRepo(nullptr, nullptr, false)), 255);
    }

    // A view whose filter the server applies is fetched whole in the bundle
    // and again in parts; the views after it keep their own statuses.
    void filteredViewsDoNotShiftTheOthersStatuses() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXNamedFilter filter;
        auto* rule = new CMOXTextRule(CMOXRule::kFieldFileName);
        rule->m_pattern = "a.*";
        filter.Rules().AddRule(rule);
        QVERIFY(filter.IsFilterUsingServerSideFiltering());
        Panes plain(session.Manager()), filtered(session.Manager()), gone(session.Manager());
        QVERIFY(plain.Show("Main/src", false));
        QVERIFY(filtered.Show("Main/src", false, &filter));
        QVERIFY(gone.Show("Main/gone", false));
        QSignalSpy goneFailed(&gone.controller, &CMOXCommonBranchRepoFileViewController::signalErrorDuringUpdate);
        Refetch(session.Manager(), nullptr, false);
        QCOMPARE(int(plain.controller.GetUpdateFailedStatus()), 0);
        QCOMPARE(int(filtered.controller.GetUpdateFailedStatus()), 0);
        QCOMPARE(int(gone.controller.GetUpdateFailedStatus()), 1);
        QCOMPARE(goneFailed.count(), 1);
        QCOMPARE(session.record.Count(CMOXRequestGetFilteredFileList::kFilteredType), size_t(2));
        CMOXRepoTreeModelItem* src = plain.controller.GetSelectedRepoModelItem();
        QVERIFY(src);
        QCOMPARE(Names(src->GetCurrentFileList()), QStringLiteral("a.c b.c"));
        QCOMPARE(Names(src->GetExistingFileListContainerModelItemForFilter(&filter, false)), QStringLiteral("a.c"));
    }

    // A search in parts under the progress dialog: every part joined in
    // order, or, stopped while the first part runs, the first part's files.
    void aChunkedSearchJoinsItsPartsOrStopsAfterTheFirst_data() {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("names");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("status");
        QTest::newRow("searched to the end") << false << "" << "a.c b.c d.c" << 4 << 0;
        QTest::newRow("stopped in the first part") << true << "" << "a.c" << 2 << 0;
        // A refused part keeps nothing of the search: the view is told instead.
        QTest::newRow("the first part refused") << false << "error-type=1619" << "" << 2 << 16;
        // A part naming the resume point it was asked from ends the search
        // as a failure (told; the list read before stays) instead of asking
        // for it again for ever.
        QTest::newRow("a part that does not move on") << false << "filter-stuck" << "a.c b.c d.c" << 2 << 16;
    }
    void aChunkedSearchJoinsItsPartsOrStopsAfterTheFirst() {
        QFETCH(bool, stop);
        QFETCH(QString, fault);
        QFETCH(QString, names);
        QFETCH(int, requests);
        QFETCH(int, status);
        SessionOf<WindowDoc> session;
        std::vector<std::string> args{"--fault", "filter-chunk=1", "--line", "file Main/src/d.c text 1 1000 d\\n"};
        if (!fault.isEmpty()) args.insert(args.end(), {"--fault", fault.toStdString()});
        QVERIFY2(session.Start(args), session.server.error().c_str());
        CMOXNamedFilter filter;
        auto* rule = new CMOXTextRule(CMOXRule::kFieldFileName);
        rule->m_pattern = "*.c";
        filter.Rules().AddRule(rule);
        Panes panes(session.Manager());
        QVERIFY(panes.Show("Main/src", false, &filter));
        CMOXRepoTreeModelItem* src = panes.controller.GetSelectedRepoModelItem();
        QVERIFY(src);
        StopWhenShown stopper;
        if (stop) qApp->installEventFilter(&stopper);
        Refetch(session.Manager(), src, false);
        qApp->removeEventFilter(&stopper);
        QCOMPARE(stopper.stops, stop ? 1 : 0);
        QCOMPARE(int(panes.controller.GetUpdateFailedStatus()), status);
        QCOMPARE(Names(src->GetExistingFileListContainerModelItemForFilter(&filter, false)), names);
        // One whole request in the combined exchange, then one per part.
        QCOMPARE(session.record.Count(CMOXRequestGetFilteredFileList::kFilteredType), size_t(requests));
        QVERIFY(!g_pprogressAdvancedFilter);
        QVERIFY(!session.doc.Comms()->Progress().advancedFilter);
        QVERIFY(!QApplication::overrideCursor());
    }

    // Rows checked out by the connection's user get the client's mark;
    // another user's check-out does not.
    void checkOutsOfTheUserAreMarked() {
        Session session;
        QVERIFY2(session.Start({"--line", "checkout ann Main Main/src/a.c shared /tmp/ann", "--line",
                                "checkout carl Main Main/src/b.c shared /tmp/carl"}),
                 session.server.error().c_str());
        Panes panes(session.Manager());
        QVERIFY(panes.Show("Main/src", false));
        CMOXRepoTreeModelItem* src = panes.controller.GetSelectedRepoModelItem();
        QVERIFY(src);
        Refetch(session.Manager(), src, false);
        QStringList marks;
        for (const CMOXFileListModelItem* item : src->GetCurrentFileList()->GetItems()) {
            const CMOXFileListObj* file = item->GetFileObj();
            QVERIFY(file && (file->m_flags & CMOXFileListObj::kFlagCheckedOut));
            marks << ToQString(item->GetFileName()) +
                         ((file->m_flags & CMOXFileListObj::kFlagCheckedOutByMe) ? "+" : "-");
        }
        QCOMPARE(marks.join(' '), QStringLiteral("a.c+ b.c-"));
    }

    // A filter the client applies asks for the plain list, then keeps a
    // copy of it under the filter, twice over without growing.
    void aClientSideFilterCopiesThePlainList() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXNamedFilter filter;
        filter.Rules().AddRule(new CMOXLocalFileStatusRule);
        QVERIFY(filter.IsFilterUsingClientSideFiltering() && !filter.IsFilterUsingServerSideFiltering());
        Panes panes(session.Manager());
        QVERIFY(panes.Show("Main/src", false, &filter));
        CMOXRepoTreeModelItem* src = panes.controller.GetSelectedRepoModelItem();
        QVERIFY(src);
        for (int round = 0; round < 2; ++round) {
            Refetch(session.Manager(), src, false);
            QCOMPARE(int(panes.controller.GetUpdateFailedStatus()), 0);
            QCOMPARE(Names(src->GetCurrentFileList()), QStringLiteral("a.c b.c"));
            QCOMPARE(Names(src->GetExistingFileListContainerModelItemForFilter(&filter, false)), QStringLiteral("a.c b.c"));
            QCOMPARE(src->GetFilteredFileLists().size(), 1);
        }
        QCOMPARE(session.record.Count(CMOXRequestGetFilteredFileList::kFilteredType), size_t(0));
    }

    // A filter the client applies, fetched directly: the plain list comes
    // in one request and the fetch ends there, though the call leaves the
    // place a server's search would go on from as it was. Under a
    // deadline: a fetch still asking by then has the server killed, which
    // ends it as a failure.
    void aClientSideFilterFetchedDirectlyEndsAfterOneRequest() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXNamedFilter filter;
        filter.Rules().AddRule(new CMOXLocalFileStatusRule);
        QVERIFY(filter.IsFilterUsingClientSideFiltering() && !filter.IsFilterUsingServerSideFiltering());
        Panes panes(session.Manager());
        QVERIFY(panes.Show("Main/src", false));
        CMOXRepoTreeModelItem* src = panes.controller.GetSelectedRepoModelItem();
        QVERIFY(src);
        const size_t before = session.record.Count(CMOXRequestGetFileList::kType);
        std::mutex lock;
        std::condition_variable done;
        bool fetched = false, killed = false;
        const pid_t server = session.server.pid();
        std::thread deadline([&] {
            std::unique_lock<std::mutex> held(lock);
            if (!done.wait_for(held, std::chrono::seconds(20), [&] { return fetched; })) {
                killed = true;
                ::kill(server, SIGKILL);
            }
        });
        const CmdStatus status = session.Manager().FetchFileListForRepo(src, &filter, false);
        {
            std::lock_guard<std::mutex> held(lock);
            fetched = true;
        }
        done.notify_all();
        deadline.join();
        QVERIFY2(!killed, "the fetch was still asking at the deadline");
        QCOMPARE(int(status), 0);
        QCOMPARE(session.record.Count(CMOXRequestGetFileList::kType), before + 1);
        QCOMPARE(Names(src->GetExistingFileListContainerModelItemForFilter(&filter, false)),
                 QStringLiteral("a.c b.c"));
    }

    void aFailedExchangeFailsEveryEntry() {
        TwoViews v;
        QVERIFY2(v.Start(), v.session.server.error().c_str());
        QSignalSpy firstFailed(&v.first.controller, &CMOXCommonBranchRepoFileViewController::signalErrorDuringUpdate);
        QSignalSpy secondFailed(&v.second.controller, &CMOXCommonBranchRepoFileViewController::signalErrorDuringUpdate);
        QSignalSpy disconnected(&v.session.Manager(), &CMOXBranchRepoFileModelManager::signalServerDisconnect);
        v.session.server.Stop();
        Refetch(v.session.Manager(), v.src, false);
        QCOMPARE(firstFailed.count(), 1);
        QCOMPARE(secondFailed.count(), 1);
        const CmdStatus status = v.first.controller.GetUpdateFailedStatus();
        QVERIFY(status != 0);
        QCOMPARE(int(v.second.controller.GetUpdateFailedStatus()), int(status));
        QCOMPARE(firstFailed.first().first().value<CmdStatus>(), status);
        QVERIFY(!v.src->GetCurrentFileList());
        QVERIFY2(status == 9 || status == 10 || status == 196, QByteArray::number(status).constData());
        QCOMPARE(disconnected.count(), 1);
    }
};
TMOX_QTEST_CLASS(CMOXFileListFetchTest)

#include "CMOXFileListFetch_test.moc"
