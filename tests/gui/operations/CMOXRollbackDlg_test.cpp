// Roll Back File from the file history pane's Rollback File through the
// devserver: the dialog shows the branch, the path and the selected event's
// version; OK sends the file name and repository apart and the comment
// trimmed, the server makes the new version and the pane reads its history
// again. A trigger's failure and an unrolled state are warnings that still
// close the dialog; another failure keeps it open; Cancel changes nothing.
#include "gui/operations/CMOXRollbackDlg.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestHistory.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// Main/a.txt in three versions, its history, and a document logged in as
// ann; faults: more devserver arguments (after the seed's).
struct Server {
    explicit Server(const std::vector<std::string>& faults = {}) {
        const std::string history = files.write("history.txt",
                                                "author Main/a.txt 1 ann one\n"
                                                "author Main/a.txt 2 ann two\n"
                                                "author Main/a.txt 3 bob three\n");
        ::setenv("TMOX_DEVSERVER_HISTORY", history.c_str(), 1);
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:pw", "--line", "mainline Main", "--line",
                                 "file Main/a.txt text 1 86400 alpha\\n", "--line",
                                 "file Main/a.txt text 2 172800 beta\\n", "--line",
                                 "file Main/a.txt text 3 259200 gamma\\n"});
        // After the seed: faults, and seed lines that name its files.
        args.insert(args.end(), faults.begin(), faults.end());
        ok = server.Start(args);
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
        if (!ok) return;
        ok = tmoxqtest::LogInToDevServer(doc, server);
        CMOXFileList* raw = nullptr;
        if (ok)
            ok = doc.Comms()->GetFile("Main", "Main", "a.txt", raw, nullptr, CZQString(), false, nullptr,
                                      0) == 0;
        list.reset(raw);
        repository = list ? list->FetchMOXFileListObjAt(1) : nullptr;
        file = list ? list->FetchMOXFileListObjAt(2) : nullptr;
        ok = ok && repository && file;
    }
    // The server's latest version of a.txt and its bytes.
    std::string Latest() {
        CMOXFileList* raw = nullptr;
        doc.Comms()->GetFile("Main", "Main", "a.txt", raw, nullptr, CZQString(), false, nullptr, 0);
        std::unique_ptr<CMOXFileList> now(raw);
        const CMOXFileListObj* entry = now ? now->FetchMOXFileListObjAt(2) : nullptr;
        if (!entry) return "-";
        CMOXRequestGetFileResp* got = nullptr;
        doc.Comms()->GetFileToTemp("Main", "Main/a.txt", doc.GetEOLFormat(), entry->m_version, got);
        std::unique_ptr<CMOXRequestGetFileResp> reply(got);
        return std::string(entry->m_version.GetSafeStringPtr()) + ":" +
               (reply && !reply->GetLocalFilename().IsEmpty()
                    ? tmoxtest::TempDir::read(reply->GetLocalFilename().GetSafeStringPtr())
                    : "?");
    }

    tmoxtest::TempDir files;
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    CMOXClientDoc doc{true};
    std::unique_ptr<CMOXFileList> list;
    CMOXFileListObj* repository = nullptr;
    CMOXFileListObj* file = nullptr;
    bool ok = false;
};

// With TMOX_TEST_PICTURES set (a folder), the dialog as shown, for a look.
void SavePicture(QWidget& dialog, const char* name) {
    const QByteArray folder = qgetenv("TMOX_TEST_PICTURES");
    if (folder.isEmpty()) return;
    // Drawn once its window shows.
    if (!QTest::qWaitForWindowExposed(dialog.window())) return;
    dialog.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

// Selects the pane's row of version 1 (the oldest, last).
bool SelectOldest(CMOXFileHistoryPane& pane) {
    QAbstractItemModel* model = pane.m_treeviewDetails->model();
    if (!model || model->rowCount() != 3) return false;
    pane.m_treeviewDetails->selectionModel()->select(
        model->index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

}  // namespace

class CMOXRollbackDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { CMOXRollbackDlg::RegisterAsHistoryRollbackOpener(); }

    // Rollback is offered for an older version whatever the file's
    // check-outs and the repository's working directory (the server rolls
    // back), not for the newest version listed: with bob's version 3
    // filtered out, ann's version 2 is the newest one shown.
    void offeredWhateverTheFilesCheckOuts() {
        const struct Row {
            const char* what;
            std::vector<std::string> seed;
            bool workDir;
            const char* version;  // selected
            const char* user;     // the user filter, or all users
            bool offered;
        } rows[] = {
            {"not checked out", {}, true, "1", nullptr, true},
            {"checked out by ann",
             {"--line", "checkout ann Main Main/a.txt shared /home/ann/w"},
             true,
             "1",
             nullptr,
             true},
            {"checked out exclusively by bob",
             {"--user", "bob:pw", "--line", "checkout bob Main Main/a.txt exclusive /home/bob/w"},
             true,
             "1",
             nullptr,
             true},
            {"no working directory", {}, false, "1", nullptr, true},
            {"the newest version", {}, true, "3", nullptr, false},
            {"an older version of all", {}, true, "2", nullptr, true},
            {"the newest version listed", {}, true, "2", "ann", false},
            {"an older version listed", {}, true, "1", "ann", true},
        };
        for (const Row& row : rows) {
            Server s(row.seed);
            QVERIFY2(s.ok, s.server.error().c_str());
            s.repository->m_checkoutLocation = row.workDir ? s.files.path().c_str() : "";
            CMOXFileHistoryPane pane(&s.doc, nullptr, true, false, false, false);
            QVERIFY(pane.SetItemToHistory("Main", false, s.repository, s.file));
            const CMOXFileListObj* item = pane.GetEventsModel()->GetItem();
            QVERIFY2(item && bool(item->m_flags & CMOXFileListObj::kFlagCheckedOut) == !row.seed.empty(), row.what);
            if (row.user) {
                const int user = pane.m_comboFilterUser->findText(QString::fromUtf8(row.user));
                QVERIFY2(user > 0, row.what);
                pane.m_comboFilterUser->setCurrentIndex(user);
            }
            QAbstractItemModel* model = pane.m_treeviewDetails->model();
            QModelIndex chosen;
            for (int r = 0; r < model->rowCount(); ++r)
                if (model->index(r, 0).data().toString() == QString::fromUtf8(row.version))
                    chosen = model->index(r, 0);
            QVERIFY2(chosen.isValid(), row.what);
            pane.m_treeviewDetails->selectionModel()->select(
                chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            QVERIFY2(pane.m_buttonDetails->isEnabled(), row.what);
            QVERIFY2(pane.m_buttonRollback->isEnabled() == row.offered, row.what);
            QVERIFY2(pane.GetActions()->actionHistoryRollbackFile->isEnabled() == row.offered, row.what);
        }
    }

    // The answers of the server as rows: what the dialog says, whether it
    // closed, whether the history was read again and what the server holds.
    void fromTheHistoryPane() {
        const struct Row {
            const char* what;
            std::vector<std::string> faults;
            bool cancel;
            QString message;  // the start of the one box shown; empty: none
            bool closed;
            const char* latest;
        } rows[] = {
            {"rolled back", {}, false, "", true, "4:alpha\n"},
            {"trigger",
             {"--fault", "error-type=1615", "--fault", "error-status=147"},
             false,
             "",
             true,
             "3:gamma\n"},
            {"state",
             {"--fault", "error-type=1615", "--fault", "error-status=18"},
             false,
             "Warning rolling back files: Unable to rollback state.",
             true,
             "3:gamma\n"},
            {"refused",
             {"--fault", "error-type=1615"},
             false,
             "Error rolling back files: Fault switch: error reply for request type 1615.",
             false,
             "3:gamma\n"},
            // The server ended the session: told as any refusal, with the
            // server's text; the dialog stays open.
            {"session ended",
             {"--fault", "error-type=1615", "--fault", "error-status=17"},
             false,
             "Error rolling back files: Fault switch: error reply for request type 1615.",
             false,
             "3:gamma\n"},

            {"cancelled", {}, true, "", false, "3:gamma\n"},
        };
        for (const Row& row : rows) {
            Server s(row.faults);
            QVERIFY2(s.ok, s.server.error().c_str());
            CMOXFileHistoryPane pane(&s.doc, nullptr, true, false, false, false);
            QVERIFY(pane.SetItemToHistory("Main", false, s.repository, s.file));
            QVERIFY(SelectOldest(pane));
            QVERIFY2(pane.m_buttonRollback->isEnabled(), row.what);
            const size_t histories = s.record.Count(CMOXRequestHistory::kType);
            QStringList fields;
            bool stillOpen = false;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXRollbackDlg>([&](CMOXRollbackDlg& d) {
                fields << d.m_editBranch->text() << d.m_editFilePath->text() << d.m_editVersion->text()
                       << d.windowTitle();
                d.m_editComments->setPlainText(" \n back to one \n");
                if (!row.cancel && row.faults.empty()) SavePicture(d, "rollback-file");
                if (row.cancel) return (void)QTest::mouseClick(d.m_buttonCancel, Qt::LeftButton);
                QTest::mouseClick(d.m_buttonOK, Qt::LeftButton);
                stillOpen = d.isVisible();
                if (stillOpen) QTest::mouseClick(d.m_buttonCancel, Qt::LeftButton);
            })});
            const QStringList shown =
                driver.Run([&] { QTest::mouseClick(pane.m_buttonRollback, Qt::LeftButton); });
            QVERIFY2(driver.Done(), row.what);
            QCOMPARE(fields, QStringList({"Main", "Main/a.txt", "1", "Rollback File"}));
            if (row.message.isEmpty() && QString(row.what) != "trigger")
                QCOMPARE(shown, QStringList());
            else if (QString(row.what) == "trigger")
                QCOMPARE(shown.size(), 1);
            else
                QCOMPARE(shown, QStringList{row.message});
            QVERIFY2(stillOpen == (!row.closed && !row.cancel), row.what);
            QCOMPARE(pane.WereChangesMade(), row.closed);
            QCOMPARE(s.record.Count(CMOXRequestHistory::kType) > histories, row.closed);
            QCOMPARE(s.Latest(), std::string(row.latest));
            const std::vector<std::string> sent = s.record.All(CMOXRequestRollbackFile::kType);
            QCOMPARE(sent.size(), size_t(row.cancel ? 0 : 1));
            if (!sent.empty()) {
                CMOXRequestRollbackFile request;
                QVERIFY(tmoxtest::RequestRecord::ReadHex(sent[0], request));
                QCOMPARE(QString::fromUtf8(request.m_fileName.GetSafeStringPtr()), QString("a.txt"));
                QCOMPARE(QString::fromUtf8(request.m_repository.GetSafeStringPtr()), QString("Main"));
                QCOMPARE(QString::fromUtf8(request.m_comment.GetSafeStringPtr()), QString("back to one"));
                QCOMPARE(QString::fromUtf8(request.m_version.GetSafeStringPtr()), QString("1"));
            }
        }
    }
};

TMOX_QTEST_CLASS(CMOXRollbackDlgTest)
#include "CMOXRollbackDlg_test.moc"
