// The main window's Promote Branch, Rebase Branch, Promote File and Rebase
// File through the devserver, from where the user starts: the dialog over
// the selected branch, Preview, the results dialog's rows, Do All (or Do
// File on one row) and the status report of the real run; the versions the
// ancestor holds afterwards and the requests sent (a preview, then the real
// one); the label chosen in the preview, Break Share on a shared file; the
// refusals that open nothing.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <deque>
#include <memory>

#include "support/qt/MainWindowTest.h"
#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/MOXOpeners.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXChangeStateDlg.h"
#include "gui/operations/CMOXCreateLabelDlg.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/operations/CMOXPromoteBranchDlg.h"
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"
#include "gui/operations/CMOXRebaseBranchDlg.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "protocol/CMOXRequestSetState.h"
#include "protocol/CMOXRequestShareFile.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/MOXCmdStatus.h"
#include "records/MOXOptionEnums.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"
#include "support/qt/SignatureSteps.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

// A devserver with mainline Demo (Demo/src with a.txt and b.txt), the
// baseline branch Dev holding its own a.txt, and Feat below Dev holding its
// own b.txt while the mainline's b.txt moved on; the main window logged in
// with a source view on branch (Demo/src selected).
class Session {
public:
    explicit Session(std::vector<std::string> extra = {}) {
        m_record = m_dir.file("requests");
        std::vector<std::string> args{"--line",  "repo Demo/src",
                                      "--line",  "file Demo/src/a.txt text 1 1000 one\\n",
                                      "--line",  "file Demo/src/b.txt text 1 1000 bee\\n",
                                      "--line",  "branch Dev Demo",
                                      "--line",  "childbranch Feat Dev",
                                      "--line",  "listbranch Dev",
                                      "--line",  "listbranch Feat",
                                      "--line",  "branchfile Dev Demo/src/a.txt one\\nDEV\\n",
                                      "--line",  "branchfile Feat Demo/src/b.txt feat\\n",
                                      "--line",  "file Demo/src/b.txt text 2 2000 bee\\nMAIN\\n",
                                      "--fault", "record=" + m_record};
        args.insert(args.end(), extra.begin(), extra.end());
        m_started = mainwintest::StartServer(m_server, args);
        if (m_started)
            mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
    }

    CMOXSourceView* Open(CMOXDocWindow& window, const char* branch) {
        if (!m_started) return nullptr;
        {
            mainwintest::ModalAnswerer login;
            if (!window.InitAfterShow() || !window.IsLoggedIn()) return nullptr;
        }
        window.GetSourceViewDefaults().defaultBranch = CZQStringFromQString(QStringLiteral("Demo/") + branch);
        window.show();
        CMOXSourceView* view = window.ViewMOXSource(false, false);
        if (!view) return nullptr;
        const QString wanted = QString::fromUtf8(branch);
        if (!QTest::qWaitFor(
                [&] {
                    if (ToQString(view->GetCurrentBranchName()) == wanted) return true;
                    view->SetDefaultBranchSelection(CZQString("Demo"), CZQString(branch));
                    return false;
                },
                20000))
            return nullptr;
        view->SetDefaultRepositorySelection(CZQString("Demo/src"), true);
        if (!QTest::qWaitFor([&] { return ToQString(view->GetCurrentRepositoryProjectPath()) == "Demo/src"; },
                             20000))
            return nullptr;
        window.activateWindow();
        return view;
    }

    int Sent(int type) const { return mainwintest::RecordedRequests(QString::fromStdString(m_record), type); }
    // Reads the last request of that type the devserver received.
    bool LastSent(uint16_t type, CZQRequest& request) const {
        return tmoxtest::RequestRecord::ReadHex(tmoxtest::LastRecordedOfType(m_record, type), request);
    }
    std::string error() const { return m_server.error(); }

    // Hides the mainline's label of that name, from another client.
    bool HideLabel(const char* name) const {
        std::unique_ptr<CMOXComms> other = Other();
        CMOXEnhancedLabelList* raw = nullptr;
        bool pending = false;
        other->GetEnhancedLabelList(raw, pending, "Demo", "Dev", CZQString());
        std::unique_ptr<CMOXEnhancedLabelList> labels(raw);
        const CMOXEnhancedLabel* label = labels ? labels->FindMOXLabelByName(name, false) : nullptr;
        bool done = false;
        if (label) {
            CZQString labelName = label->m_name, description = label->m_description;
            uint32_t id = label->GetDBRecordID();
            done = other->UpdateLabel(labelName, description, "Demo", CZQString(), true, id, false, false,
                                      label->m_mainlineID, label->m_branchID) == kCmdStatusOK;
        }
        other->ServerDisconnect(true);
        return done;
    }

    // Another client of the devserver.
    std::unique_ptr<CMOXComms> Other() const {
        auto other = std::make_unique<CMOXComms>();
        other->SetReplyWaitSeconds(10);
        other->SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "demo", "demo", "tests",
                                       false, false, false);
        return other;
    }

    // The file's row as the branch lists it, from another client (null
    // without one).
    std::unique_ptr<CMOXFileListObj> FileIn(const char* branch, const char* repository, const char* name) const {
        std::unique_ptr<CMOXComms> other = Other();
        CMOXFileList* raw = nullptr;
        other->GetFile(repository, branch, name, raw, nullptr, CZQString(), false, nullptr, 0);
        std::unique_ptr<CMOXFileList> list(raw);
        other->ServerDisconnect(true);
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            if (const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i))
                if (item->IsFile()) return std::unique_ptr<CMOXFileListObj>(item->Clone());
        return nullptr;
    }

    // The version of the file of Demo/src the branch sees, from another client.
    QString VersionIn(const char* branch, const char* name) const {
        std::unique_ptr<CMOXFileListObj> item = FileIn(branch, "Demo/src", name);
        return item ? ToQString(item->m_version) : QStringLiteral("<none>");
    }

    // Whether the mainline lists the file as shared (a share or the base).
    bool SharedInMainline(const char* repository, const char* name) const {
        std::unique_ptr<CMOXFileListObj> item = FileIn("Demo", repository, name);
        return item && (item->m_flags & (CMOXFileListObj::kFlagShared | CMOXFileListObj::kFlagShareBase));
    }

    // Shares the mainline's file of the repository into another one.
    bool Share(const char* from, const char* to, const char* name) const {
        std::unique_ptr<CMOXComms> other = Other();
        CMOXRequestShareFile share;
        share.m_sourceRepository = from;
        share.m_destinationRepository = to;
        share.m_branch = "Demo";
        share.m_files.AddStringToList(name);
        CZQString text;
        const bool done = other->ExchangeForText(share, false, text) == kCmdStatusOK;
        other->ServerDisconnect(true);
        return done;
    }

    // The label's files as "branch:path@version", sorted.
    QStringList LabelFiles(uint32_t labelId) const {
        std::unique_ptr<CMOXComms> other = Other();
        CMOXEnhancedLabelFileList* raw = nullptr;
        uint32_t position = 0, total = 0;
        other->GetLabelFileList(raw, labelId, "Demo", position, total);
        std::unique_ptr<CMOXEnhancedLabelFileList> list(raw);
        other->ServerDisconnect(true);
        QStringList files;
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            if (const CMOXEnhancedLabelFile* f = list->FetchMOXLabelFileAt(i))
                files << ToQString(f->m_branch) + ":" + ToQString(f->m_repository) + "/" + ToQString(f->m_fileName) +
                             "@" + QString::number(f->m_version);
        files.sort();
        return files;
    }

private:
    tmoxtest::TempDir m_dir;
    std::string m_record;
    tmoxtest::DevServer m_server;
    bool m_started = false;
};

// The rows of a results dialog as "file|action|reason".
QStringList Rows(const CMOXPromoteRebaseFailedDlg& dialog) {
    QStringList rows;
    for (int r = 0; r < dialog.m_list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = dialog.m_list->topLevelItem(r);
        rows << row->text(1) + "|" + row->text(2) + "|" + row->text(3);
    }
    return rows;
}

struct Seen {
    QStringList titles;
    QStringList rows;
    QString ancestors;
    QString parent;
    QString skipCaption;        // the dialog's check box that skips the server's auto-merge
};

}  // namespace

class CMOXDocWindowPromoteTest : public QObject {
    Q_OBJECT

private slots:
    // Dev's a.txt promoted: the dialog lists the mainline as the ancestor,
    // Preview shows the row, Do All sends the real promote and the status
    // report; the mainline then holds a new version of a.txt.
    void promoteBranchPreviewThenDoAll() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window, "Dev");
        QVERIFY2(view, session.error().c_str());
        Seen seen;
        Driver driver({On<CMOXPromoteBranchDlg>([&](CMOXPromoteBranchDlg& d) {
                           seen.titles << d.windowTitle();
                           for (int i = 0; i < d.m_comboAncestor->count(); ++i)
                               seen.ancestors += d.m_comboAncestor->itemText(i) + ";";
                           seen.skipCaption = d.m_form.checkSkipAutoMerge->text();
                           d.m_form.editComments->setPlainText("to the mainline");
                           d.m_form.buttonPreview->click();
                       }),
                       On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                           seen.titles << d.windowTitle();
                           seen.rows << Rows(d);
                           d.m_buttonDoAll->click();
                       }),
                       On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                           seen.titles << d.windowTitle();
                           seen.rows << Rows(d);
                           d.reject();
                       })});
        const QStringList boxes =
            driver.Run([&] { window.GetActions().actionPromoteBranch->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(boxes.join(" / ")));
        QCOMPARE(seen.titles, (QStringList{"Promote Branch", "Promote Preview", "Promote Status"}));
        QCOMPARE(seen.skipCaption, QStringLiteral("&Skip server auto-merge"));
        QCOMPARE(seen.ancestors, QStringLiteral("Demo (mainline);"));
        QCOMPARE(seen.rows, (QStringList{"Demo/src/a.txt|Will promote|Modified file",
                                         "Demo/src/a.txt|Promoted|Modified file"}));
        QCOMPARE(session.Sent(CMOXRequestPromoteBranch::kType), 2);
        QCOMPARE(session.VersionIn("Demo", "a.txt"), QStringLiteral("2"));
    }

    // A log-off asked in a results dialog: the promote's last results dialog
    // decides. One asked in the preview's results and not in the real run's
    // is dropped (the session stays); one the real run's results ask for
    // logs off.
    void theLastResultsDialogDecidesTheLogOff_data() {
        QTest::addColumn<bool>("previewAsks");
        QTest::addColumn<bool>("realAsks");
        QTest::addColumn<bool>("loggedOff");
        QTest::newRow("asked in the preview, cleared in the real results") << true << false << false;
        QTest::newRow("asked in the real results") << false << true << true;
    }
    void theLastResultsDialogDecidesTheLogOff() {
        QFETCH(bool, previewAsks);
        QFETCH(bool, realAsks);
        QFETCH(bool, loggedOff);
        Session session;
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Dev"), session.error().c_str());
        QStringList titles;
        Driver driver({On<CMOXPromoteBranchDlg>([&](CMOXPromoteBranchDlg& d) {
                           d.m_form.editComments->setPlainText("to the mainline");
                           d.m_form.buttonPreview->click();
                       }),
                       On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                           titles << d.windowTitle();
                           d.m_bForceLogoff = previewAsks;
                           d.m_buttonDoAll->click();
                       }),
                       On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                           titles << d.windowTitle();
                           d.m_bForceLogoff = realAsks;
                           d.reject();
                       })});
        const QStringList boxes =
            driver.Run([&] { window.GetActions().actionPromoteBranch->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(boxes.join(" / ")));
        QCOMPARE(titles, (QStringList{"Promote Preview", "Promote Status"}));
        QCOMPARE(session.Sent(CMOXRequestPromoteBranch::kType), 2);
        // The log-off comes queued: a marker queued after it has run once it has.
        bool settled = false;
        QMetaObject::invokeMethod(&window, [&] { settled = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(settled);
        QTRY_COMPARE(window.IsLoggedIn(), !loggedOff);
    }

    // A promote the server answers as cancelled (76): the connection's text
    // about it is shown in a box of its own, a bare cancel shows nothing;
    // either way the dialog closes and no results dialog opens. The real run
    // (the preview answered as usual, Do All) cancelled shows nothing, text
    // or not.
    void aCancelledPromoteShowsOnlyTheConnectionsText_data() {
        QTest::addColumn<QString>("errorType");
        QTest::addColumn<bool>("withText");
        QTest::addColumn<int>("resultsDialogs");
        QTest::addColumn<QStringList>("boxes");
        const QString preview = QString::number(CMOXRequestPromoteBranch::kType);
        const QString real = preview + ":1";
        QTest::newRow("preview cancelled with a text")
            << preview << true << 0
            << QStringList{"Fault switch: error reply for request type 1568."};
        QTest::newRow("preview cancelled without a text") << preview << false << 0 << QStringList{};
        QTest::newRow("real run cancelled with a text") << real << true << 1 << QStringList{};
        QTest::newRow("real run cancelled without a text") << real << false << 1 << QStringList{};
    }
    void aCancelledPromoteShowsOnlyTheConnectionsText() {
        QFETCH(QString, errorType);
        QFETCH(bool, withText);
        QFETCH(int, resultsDialogs);
        QFETCH(QStringList, boxes);
        std::vector<std::string> faults{"--fault", "error-type=" + errorType.toStdString(), "--fault",
                                        "error-status=76"};
        if (!withText) faults.insert(faults.end(), {"--fault", "error-silent"});
        Session session(faults);
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Dev"), session.error().c_str());
        int promoteDialogs = 0, results = 0;
        std::deque<tmoxqtest::Step> steps{On<CMOXPromoteBranchDlg>([&](CMOXPromoteBranchDlg& d) {
            ++promoteDialogs;
            d.m_form.editComments->setPlainText("to the mainline");
            d.m_form.buttonPreview->click();
        })};
        if (resultsDialogs)
            steps.push_back(On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                ++results;
                d.m_buttonDoAll->click();
            }));
        Driver driver(steps);
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionPromoteBranch->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        QCOMPARE(shown.join(" / "), boxes.join(" / "));
        QCOMPARE(promoteDialogs, 1);
        QCOMPARE(results, resultsDialogs);
        // The command came back: the dialog is closed.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<CMOXPromoteBranchDlg*>(w) || !w->isVisible());
        QCOMPARE(session.Sent(CMOXRequestPromoteBranch::kType), resultsDialogs ? 2 : 1);
        QVERIFY(window.IsLoggedIn());
    }

    // A rebase preview the server answers as cancelled (76): with the
    // connection's text the box shows it and the dialog stays open for
    // another try; a bare cancel shows nothing and closes it.
    void aCancelledRebasePreviewShowsOnlyTheConnectionsText_data() {
        QTest::addColumn<bool>("withText");
        QTest::addColumn<int>("rebaseDialogsMet");
        QTest::addColumn<QString>("boxes");
        QTest::newRow("with a text") << true << 2 << "Fault switch: error reply for request type 1569.";
        QTest::newRow("without a text") << false << 1 << "";
    }
    void aCancelledRebasePreviewShowsOnlyTheConnectionsText() {
        QFETCH(bool, withText);
        QFETCH(int, rebaseDialogsMet);
        QFETCH(QString, boxes);
        std::vector<std::string> faults{"--fault", "error-type=" + std::to_string(CMOXRequestRebaseBranch::kType),
                                        "--fault", "error-status=76"};
        if (!withText) faults.insert(faults.end(), {"--fault", "error-silent"});
        Session session(faults);
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Feat"), session.error().c_str());
        int met = 0;
        std::deque<tmoxqtest::Step> steps{On<CMOXRebaseBranchDlg>([&](CMOXRebaseBranchDlg& d) {
            ++met;
            d.m_form.buttonPreview->click();
        })};
        if (rebaseDialogsMet > 1)
            steps.push_back(On<CMOXRebaseBranchDlg>([&](CMOXRebaseBranchDlg& d) {
                ++met;
                d.reject();
            }));
        Driver driver(steps);
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionRebaseBranch->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        QCOMPARE(shown.join(" / "), boxes);
        QCOMPARE(met, rebaseDialogsMet);
        QCOMPARE(session.Sent(CMOXRequestRebaseBranch::kType), 1);
    }

    // The mainline is refused before any dialog, for both commands.
    void mainlineRefused() {
        Session session;
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Demo"), session.error().c_str());
        for (QAction* command : {window.GetActions().actionPromoteBranch->m_pMenuAction,
                                 window.GetActions().actionRebaseBranch->m_pMenuAction}) {
            mainwintest::ModalAnswerer answerer;
            command->trigger();
            QCOMPARE(answerer.dialogsSeen(), 0);
            QCOMPARE(answerer.messages().size(), 1);
        }
        QCOMPARE(session.Sent(CMOXRequestPromoteBranch::kType) + session.Sent(CMOXRequestRebaseBranch::kType),
                 0);
    }

    // Feat's b.txt against the mainline's newer one: the rebase preview shows
    // the parent and the conflict; Do All sends the real rebase, which
    // changes nothing the user must merge.
    void rebaseBranchShowsTheConflict() {
        Session session;
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Feat"), session.error().c_str());
        Seen seen;
        Driver driver({On<CMOXRebaseBranchDlg>([&](CMOXRebaseBranchDlg& d) {
                           seen.titles << d.windowTitle();
                           seen.parent = d.m_editParent->text();
                           seen.skipCaption = d.m_form.checkSkipAutoMerge->text();
                           d.m_form.buttonPreview->click();
                       }),
                       On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                           seen.titles << d.windowTitle();
                           seen.rows << Rows(d);
                           d.m_buttonDoAll->click();
                       }),
                       On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                           seen.titles << d.windowTitle();
                           d.reject();
                       })});
        const QStringList boxes =
            driver.Run([&] { window.GetActions().actionRebaseBranch->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(boxes.join(" / ")));
        QCOMPARE(seen.parent, QStringLiteral("Dev"));
        QCOMPARE(seen.skipCaption, QStringLiteral("Skip server auto-&merge"));
        QCOMPARE(seen.titles, (QStringList{"Rebase Branch", "Rebase Preview", "Rebase Status"}));
        QCOMPARE(seen.rows, (QStringList{"Demo/src/b.txt|User action required|Auto-merge conflict"}));
        QCOMPARE(session.Sent(CMOXRequestRebaseBranch::kType), 2);
        QCOMPARE(session.VersionIn("Feat", "b.txt"), QStringLiteral("1.1"));
    }

    // The Timestamp basis: a time in the current second (with 999 ms the edit
    // does not show) is not in the future and goes to the server; the next
    // second is refused with the warning and nothing is sent. The steps start
    // in the first half of a second, so the clock cannot reach the next one
    // between setting the edit and the check.
    void rebaseTimestampUpToTheCurrentSecond() {
        const struct {
            const char* name;
            int secondsOn;
            int msec;
            QString boxes;
            int sent;
        } rows[] = {
            {"the current second, 999 ms", 0, 999, "", 1},
            {"the next second", 1, 0, "You must select a date/time that is current or in the past.", 0},
        };
        for (const auto& row : rows) {
            Session session;
            CMOXDocWindow window;
            QVERIFY2(session.Open(window, "Feat"), session.error().c_str());
            bool early = false;
            std::deque<tmoxqtest::Step> steps{On<CMOXRebaseBranchDlg>([&](CMOXRebaseBranchDlg& d) {
                QElapsedTimer deadline;
                deadline.start();
                while (QTime::currentTime().msec() >= 500 && deadline.elapsed() < 2000) QThread::yieldCurrentThread();
                const QDateTime now = QDateTime::currentDateTime();
                early = now.time().msec() < 500;
                QDateTime chosen = now.addSecs(row.secondsOn);
                chosen.setTime(QTime(chosen.time().hour(), chosen.time().minute(), chosen.time().second(), row.msec));
                d.m_form.comboBasis->setCurrentIndex(MOXBranchMoveForm::kTimestamp);
                d.m_form.editTimestamp->setDateTime(chosen);
                d.m_form.buttonPreview->click();
            })};
            if (row.sent)
                steps.push_back(On<CMOXPromoteRebaseFailedDlg>([](CMOXPromoteRebaseFailedDlg& d) { d.reject(); }));
            else
                steps.push_back(On<CMOXRebaseBranchDlg>([](CMOXRebaseBranchDlg& d) { d.reject(); }));
            Driver driver(steps);
            const QStringList shown =
                driver.Run([&] { window.GetActions().actionRebaseBranch->m_pMenuAction->trigger(); });
            QVERIFY2(early, row.name);
            QVERIFY2(driver.Done(), qPrintable(QString(row.name) + ": " + shown.join(" / ")));
            QVERIFY2(shown.join(" / ") == row.boxes, qPrintable(QString(row.name) + ": " + shown.join(" / ")));
            QVERIFY2(session.Sent(CMOXRequestRebaseBranch::kType) == row.sent, row.name);
        }
    }

    // The rebase run as the results dialog's commands call it: a preview of
    // Feat shows its results and hands the reply's four payloads to the
    // caller, who owns them; with no outputs asked for, they are freed.
    void handleRebaseHandsTheReplyOut() {
        Session session;
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Feat"), session.error().c_str());
        QStringList titles;
        Driver driver({On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                           titles << d.windowTitle();
                           d.reject();
                       }),
                       On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                           titles << d.windowTitle();
                           d.reject();
                       })});
        CMOXFileList *source = nullptr, *destination = nullptr;
        CAdvDynamicArray *actions = nullptr, *reasons = nullptr;
        bool accepted = true, forceLogoff = false, done = false, again = false;
        const QStringList boxes = driver.Run([&] {
            done = CMOXRebaseBranchDlg::HandleRebase(true, false, "Feat", "Dev", "Demo", CZQString(), CVRDateTime(),
                                                     CZQString(), 0, CZQString(), true, false, false, nullptr,
                                                     &window, &window, accepted, forceLogoff, false, 0xFFFFFFFFu,
                                                     &source, &destination, &actions, &reasons);
            bool unused = false;
            again = CMOXRebaseBranchDlg::HandleRebase(true, false, "Feat", "Dev", "Demo", CZQString(),
                                                      CVRDateTime(), CZQString(), 0, CZQString(), true, false, false,
                                                      nullptr, &window, &window, unused, forceLogoff, false,
                                                      0xFFFFFFFFu, nullptr, nullptr, nullptr, nullptr);
        });
        std::unique_ptr<CMOXFileList> sourceOwned(source), destinationOwned(destination);
        std::unique_ptr<CAdvDynamicArray> actionsOwned(actions), reasonsOwned(reasons);
        QVERIFY2(driver.Done(), qPrintable(boxes.join(" / ")));
        QVERIFY(done && again);
        QVERIFY(!accepted && !forceLogoff);
        QCOMPARE(titles, (QStringList{"Rebase Preview", "Rebase Preview"}));
        QVERIFY(source && destination && actions && reasons);
        QCOMPARE(int(source->GetCount()), 1);
        QCOMPARE(ToQString(source->FetchMOXFileListObjAt(1)->m_name), QStringLiteral("b.txt"));
        QCOMPARE(actions->GetUInt32At(1), uint32_t(eBranchActionUserActionRequired));
        QCOMPARE(reasons->GetUInt32At(1), uint32_t(eBranchReasonMergeConflict));
        QCOMPARE(session.Sent(CMOXRequestRebaseBranch::kType), 2);
    }

    // An accepted rebase that leaves Feat's topmost repository where it was:
    // Rebase File reloads the branch (and the activity log) but not the
    // mainline, Rebase Branch the mainline; the repository the user had
    // selected stays selected rather than the view's default one.
    void acceptedRebaseWithTheTopmostRepositoryUnchanged() {
        struct Row {
            const char* name;
            bool files;
            bool mainlineRefreshed;
        };
        const Row rows[] = {
            {"rebase file", true, false},
            {"rebase branch", false, true},
        };
        for (const Row& row : rows) {
            Session session;
            CMOXDocWindow window;
            CMOXSourceView* view = session.Open(window, "Feat");
            QVERIFY2(view, session.error().c_str());
            if (row.files) QVERIFY(mainwintest::SelectFile(*view, "b.txt"));
            int lists = -1, trees = -1;
            Driver driver({On<CMOXRebaseBranchDlg>([&](CMOXRebaseBranchDlg& d) { d.m_form.buttonPreview->click(); }),
                           On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                               d.m_buttonDoAll->click();
                           }),
                           On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                               // What the dialogs sent is behind; the refresh comes next.
                               lists = session.Sent(CMOXRequestGetBranchList::kType);
                               trees = session.Sent(CMOXRequestGetRepositoryTree::kType);
                               d.reject();
                           })});
            CMOXAction* command =
                row.files ? window.GetActions().actionRebaseFile : window.GetActions().actionRebaseBranch;
            QTRY_VERIFY_WITH_TIMEOUT(command->m_pMenuAction->isEnabled(), 5000);
            const QStringList boxes = driver.Run([&] { command->m_pMenuAction->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(QString(row.name) + ": " + boxes.join(" / ")));
            QVERIFY2(lists >= 0, row.name);
            QVERIFY2((session.Sent(CMOXRequestGetBranchList::kType) > lists) == row.mainlineRefreshed,
                     qPrintable(QString(row.name) + ": " + QString::number(lists) + " -> " +
                                QString::number(session.Sent(CMOXRequestGetBranchList::kType))));
            QVERIFY2(session.Sent(CMOXRequestGetRepositoryTree::kType) > trees, row.name);
            QCOMPARE(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/src"));
        }
    }

    // Promote File and Rebase File over the focused repository tree's
    // repository (Demo/src): Recursive is offered, and the preview's request
    // carries the recursive flag as the box is checked or not.
    void filesOfARepositoryGoRecursiveAsAsked() {
        struct Row {
            const char* name;
            bool promote;
            bool recursive;
        };
        const Row rows[] = {
            {"promote, recursive", true, true},
            {"promote, not recursive", true, false},
            {"rebase, recursive", false, true},
            {"rebase, not recursive", false, false},
        };
        for (const Row& row : rows) {
            Session session;
            CMOXDocWindow window;
            CMOXSourceView* view = session.Open(window, row.promote ? "Dev" : "Feat");
            QVERIFY2(view, session.error().c_str());
            QVERIFY(view->SetFocusToRepo());
            QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
            bool offered = false;
            const auto choose = [&](auto& d) {
                offered = d.m_form.checkRecursive->isVisible() && d.m_form.checkRecursive->isEnabled();
                d.m_form.checkRecursive->setChecked(row.recursive);
                d.m_form.buttonPreview->click();
                if (d.isVisible()) d.reject();
            };
            std::deque<tmoxqtest::Step> steps;
            if (row.promote)
                steps.push_back(On<CMOXPromoteBranchDlg>([&](CMOXPromoteBranchDlg& d) { choose(d); }));
            else
                steps.push_back(On<CMOXRebaseBranchDlg>([&](CMOXRebaseBranchDlg& d) { choose(d); }));
            // The preview's results are closed, then the dialog itself.
            steps.push_back(On<CMOXPromoteRebaseFailedDlg>([](CMOXPromoteRebaseFailedDlg& d) { d.reject(); }));
            Driver driver(steps);
            CMOXAction* command =
                row.promote ? window.GetActions().actionPromoteFile : window.GetActions().actionRebaseFile;
            QTRY_VERIFY_WITH_TIMEOUT(command->m_pMenuAction->isEnabled(), 5000);
            const QStringList boxes = driver.Run([&] { command->m_pMenuAction->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(QString(row.name) + ": " + boxes.join(" / ")));
            QVERIFY2(offered, row.name);
            if (row.promote) {
                CMOXRequestPromoteFile sent;
                QVERIFY2(session.LastSent(CMOXRequestPromoteFile::kType, sent), row.name);
                QVERIFY2(sent.m_recursive == row.recursive, row.name);
                QVERIFY2(sent.m_items.GetCount() == 1 &&
                             ToQString(*sent.m_items.GetStringAt(1)).startsWith("Demo/src"),
                         row.name);
            } else {
                CMOXRequestRebaseFile sent;
                QVERIFY2(session.LastSent(CMOXRequestRebaseFile::kType, sent), row.name);
                QVERIFY2(sent.m_recursive == row.recursive, row.name);
                QVERIFY2(sent.m_items.GetCount() == 1 &&
                             ToQString(*sent.m_items.GetStringAt(1)).startsWith("Demo/src"),
                         row.name);
            }
        }
    }

    // Based on a label picked through Select Label: the label chosen in the
    // labels dialog is the one in the combo and the preview searches by;
    // hidden there first, it joins the combo all the same.
    void labelChosenThroughSelectLabel() {
        struct Row {
            const char* name;
            bool promote;
            bool hide;
        };
        const Row rows[] = {
            {"promote, label", true, false},
            {"promote, label hidden in the labels dialog", true, true},
            {"rebase, label", false, false},
            {"rebase, label hidden in the labels dialog", false, true},
        };
        // The labels dialog picks, as the client's start-up makes it.
        CMOXLabelsDlg::RegisterAsLabelSelector();
        for (const Row& row : rows) {
            Session session({"--line", "label Release Demo/src/b.txt 1", "--line", "label Old Demo/src/b.txt 1"});
            CMOXDocWindow window;
            QVERIFY2(session.Open(window, row.promote ? "Dev" : "Feat"), session.error().c_str());
            QString chosen, title;
            QStringList inBox;
            // Either dialog, through the base they share.
            std::deque<tmoxqtest::Step> steps{On<CMOXBranchMoveDlg>([&](CMOXBranchMoveDlg& d) {
                title = d.windowTitle();
                d.m_form.comboBasis->setCurrentIndex(MOXBranchMoveForm::kLabel);
                d.m_form.buttonSelectLabel->click();
                chosen = d.m_form.comboLabel->currentText();
                for (int i = 0; i < d.m_form.comboLabel->count(); ++i) inBox << d.m_form.comboLabel->itemText(i);
                d.m_form.buttonPreview->click();
                if (d.isVisible()) d.reject();
            })};
            bool listed = false, addOffered = false;
            steps.push_back(On<CMOXLabelsDlg>([&](CMOXLabelsDlg& l) {
                // The promote may make a new label there; the rebase picks
                // one that exists (neither the button nor the command).
                addOffered = !l.m_buttonAdd->isHidden() || (l.GetActions() && l.m_contextMenu &&
                                                             l.m_contextMenu->actions().contains(
                                                                 l.GetActions()->actionLabelsAdd));
                if (!l.m_checkShowHidden->isChecked()) l.m_checkShowHidden->click();
                const auto pick = [&](const QString& name) {
                    for (int i = 0; i < l.m_treewidgetLabels->topLevelItemCount(); ++i) {
                        QTreeWidgetItem* item = l.m_treewidgetLabels->topLevelItem(i);
                        if (item->text(CMOXLabelsDlg::kColumnName) != name) continue;
                        l.m_treewidgetLabels->clearSelection();
                        l.m_treewidgetLabels->setCurrentItem(item);
                        item->setSelected(true);
                        return true;
                    }
                    return false;
                };
                listed = pick("Release");
                if (row.hide) {
                    // Two hidden labels: Old, then the one chosen.
                    pick("Old");
                    l.m_buttonToggleHidden->click();
                    pick("Release");
                    l.m_buttonToggleHidden->click();
                    pick("Release");
                }
                l.m_buttonSelect->click();
            }));
            // The preview's results, when there are any, are closed.
            steps.push_back([](QWidget* modal) {
                auto* results = qobject_cast<CMOXPromoteRebaseFailedDlg*>(modal);
                if (results) results->reject();
                return results != nullptr;
            });
            Driver driver(steps);
            CMOXAction* command =
                row.promote ? window.GetActions().actionPromoteBranch : window.GetActions().actionRebaseBranch;
            const QStringList boxes = driver.Run([&] { command->m_pMenuAction->trigger(); });
            QVERIFY2(listed, qPrintable(QString(row.name) + ": " + boxes.join(" / ")));
            QVERIFY2(addOffered == row.promote, row.name);
            QCOMPARE(title, QString(row.promote ? "Promote Branch" : "Rebase Branch"));
            QVERIFY2(chosen == "Release", qPrintable(QString(row.name) + ": " + chosen + " / " + boxes.join(" / ")));
            // A hidden label chosen: the promote's box lists the hidden
            // labels with it, the rebase's gains the chosen one alone.
            QVERIFY2(inBox.contains("Release") && inBox.contains("Old") == (!row.hide || row.promote),
                     qPrintable(QString(row.name) + ": " + inBox.join(",")));
            CZQString searched;
            if (row.promote) {
                CMOXRequestPromoteBranch sent;
                QVERIFY2(session.LastSent(CMOXRequestPromoteBranch::kType, sent), row.name);
                QVERIFY2(sent.m_preview, row.name);
                searched = sent.m_labelSearch;
            } else {
                CMOXRequestRebaseBranch sent;
                QVERIFY2(session.LastSent(CMOXRequestRebaseBranch::kType, sent), row.name);
                QVERIFY2(sent.m_preview, row.name);
                searched = sent.m_labelSearch;
            }
            QVERIFY2(ToQString(searched) == "Release", qPrintable(QString(row.name) + ": " + ToQString(searched)));
        }
    }

    // Opening Promote Branch reads the mainline's branch list twice, for the
    // ancestors and then for the source branch's snapshots; Rebase Branch
    // reads it once for the parent and its snapshots.
    void openingReadsTheBranchList() {
        const struct {
            const char* name;
            bool promote;
            int reads;
        } rows[] = {{"promote", true, 2}, {"rebase", false, 1}};
        for (const auto& row : rows) {
            Session session;
            CMOXDocWindow window;
            QVERIFY2(session.Open(window, row.promote ? "Dev" : "Feat"), session.error().c_str());
            CMOXAction* command =
                row.promote ? window.GetActions().actionPromoteBranch : window.GetActions().actionRebaseBranch;
            QTRY_VERIFY_WITH_TIMEOUT(command->m_pMenuAction->isEnabled(), 5000);
            const int before = session.Sent(CMOXRequestGetBranchList::kType);
            int reads = -1;
            QString ancestors;
            Driver driver({On<CMOXBranchMoveDlg>([&](CMOXBranchMoveDlg& d) {
                reads = session.Sent(CMOXRequestGetBranchList::kType) - before;
                if (auto* promote = qobject_cast<CMOXPromoteBranchDlg*>(&d))
                    ancestors = promote->m_comboAncestor->currentText();
                d.reject();
            })});
            const QStringList boxes = driver.Run([&] { command->m_pMenuAction->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(QString(row.name) + ": " + boxes.join(" / ")));
            QVERIFY2(reads == row.reads, qPrintable(QString(row.name) + ": " + QString::number(reads)));
            if (row.promote) QCOMPARE(ancestors, QStringLiteral("Demo (mainline)"));
        }
    }

    // A label made and chosen in the labels dialog that Select... opens:
    // the box did not hold it, so it is filled again with the hidden labels
    // too, and the new label is the one chosen and searched by.
    void aLabelMadeInTheLabelsDialogIsChosen() {
        CMOXLabelsDlg::RegisterAsLabelSelector();
        Session session({"--line", "label Release Demo/src/b.txt 1", "--line", "label Old Demo/src/b.txt 1"});
        QVERIFY(session.HideLabel("Old"));
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Dev"), session.error().c_str());
        QStringList before, after;
        QString chosen;
        const auto items = [](const QComboBox& box) {
            QStringList names;
            for (int i = 0; i < box.count(); ++i) names << box.itemText(i);
            return names;
        };
        Driver driver({On<CMOXPromoteBranchDlg>([&](CMOXPromoteBranchDlg& d) {
                           d.m_form.comboBasis->setCurrentIndex(MOXBranchMoveForm::kLabel);
                           before = items(*d.m_form.comboLabel);
                           d.m_form.buttonSelectLabel->click();
                           after = items(*d.m_form.comboLabel);
                           chosen = d.m_form.comboLabel->currentText();
                           d.m_form.buttonPreview->click();
                           if (d.isVisible()) d.reject();
                       }),
                       On<CMOXLabelsDlg>([](CMOXLabelsDlg& l) {
                           Driver add({On<CMOXCreateLabelDlg>([](CMOXCreateLabelDlg& c) {
                               c.m_editName->setText("Fresh");
                               c.m_buttonOK->click();
                           })});
                           add.Run([&] { l.m_buttonAdd->click(); });
                           l.m_buttonSelect->click();
                       }),
                       [](QWidget* modal) {
                           auto* results = qobject_cast<CMOXPromoteRebaseFailedDlg*>(modal);
                           if (results) results->reject();
                           return results != nullptr;
                       }});
        const QStringList boxes =
            driver.Run([&] { window.GetActions().actionPromoteBranch->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(boxes.join(" / ")));
        QCOMPARE(before, QStringList{"Release"});
        after.sort();
        QCOMPARE(after, (QStringList{"Fresh", "Old", "Release"}));
        QCOMPARE(chosen, QStringLiteral("Fresh"));
        CMOXRequestPromoteBranch sent;
        QVERIFY(session.LastSent(CMOXRequestPromoteBranch::kType, sent));
        QVERIFY(sent.m_preview);
        QCOMPARE(ToQString(sent.m_labelSearch), QStringLiteral("Fresh"));
    }

    // Info over a row of the preview opens the file's properties dialog;
    // a state change there that needs a signature, refused until the server
    // ended the session, closes the properties and the results, and the
    // main window logs off. A state change signed leaves the results open
    // and the user logged in.
    void infoEndingTheSessionLogsOff() {
        const struct {
            const char* name;
            std::vector<const char*> passwords;
            bool loggedOff;
        } rows[] = {
            {"signature refused until logged off", {"bad", "bad", "bad"}, true},
            {"signed", {"demo"}, false},
        };
        for (const auto& row : rows) {
            tmoxqtest::SignatureStates states;
            Session session;
            CMOXDocWindow window;
            QVERIFY2(session.Open(window, "Dev"), session.error().c_str());
            CMOXPropertiesFileDlg::RegisterAsPropertiesOpener();
            struct Uninstall {
                ~Uninstall() { MOXOpeners::Install<CMOXPropertiesOpener>({}); }
            } uninstall;
            QStringList seen;
            bool resultsOpen = false;
            std::deque<tmoxqtest::Step> steps{
                On<CMOXPromoteBranchDlg>([&](CMOXPromoteBranchDlg& d) {
                    d.m_form.editComments->setPlainText("to the mainline");
                    d.m_form.buttonPreview->click();
                    if (d.isVisible()) d.reject();
                }),
                On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                    d.m_list->topLevelItem(0)->setSelected(true);
                    d.m_buttonProperties->click();
                    resultsOpen = d.isVisible();
                    if (resultsOpen) d.reject();
                }),
                On<CMOXPropertiesFileDlg>([&](CMOXPropertiesFileDlg& p) {
                    seen << p.m_editFile->text();
                    // The row names no workflow: the states are offered past it.
                    p.m_checkOverrideWorkflow->click();
                    p.m_comboState->setCurrentIndex(p.m_comboState->findText(QStringLiteral("Approved")));
                    seen << p.m_comboState->currentText();
                    p.m_buttonOK->click();
                    if (p.isVisible()) p.reject();
                }),
                On<CMOXChangeStateDlg>([&](CMOXChangeStateDlg& c) { c.m_buttonOk->click(); }),
            };
            for (const char* password : row.passwords) steps.push_back(tmoxqtest::SignAs("demo", password));
            Driver driver(steps);
            const QStringList boxes =
                driver.Run([&] { window.GetActions().actionPromoteBranch->m_pMenuAction->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(QString(row.name) + ": " + boxes.join(" / ")));
            QVERIFY2(seen == (QStringList{"Demo/src/a.txt", "Approved"}), qPrintable(seen.join("|")));
            QVERIFY2(resultsOpen == !row.loggedOff, row.name);
            QTRY_VERIFY2(window.IsLoggedIn() == !row.loggedOff, row.name);
            // The signature dialog's refusals, the last one ending the session.
            QVERIFY2(boxes.size() == (row.loggedOff ? 3 : 0), qPrintable(boxes.join(" / ")));
            if (row.loggedOff)
                QVERIFY2(boxes.last().endsWith("you have been logged off."), qPrintable(boxes.last()));
            QCOMPARE(session.Sent(CMOXRequestSetState::kType), row.loggedOff ? 0 : 1);
        }
    }

    // Promote File over a.txt: Do File on its row promotes it at once (the
    // run's own status report), the row is processed and Do All is off.
    void promoteFileDoFile() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window, "Dev");
        QVERIFY2(view, session.error().c_str());
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        Seen seen;
        bool doAllAfter = true;
        Driver driver({On<CMOXPromoteBranchDlg>([&](CMOXPromoteBranchDlg& d) {
                           seen.titles << d.windowTitle();
                           seen.ancestors = d.m_form.editFiles->text();
                           d.m_form.buttonPreview->click();
                       }),
                       On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                           seen.titles << d.windowTitle();
                           d.m_list->topLevelItem(0)->setSelected(true);
                           d.m_buttonDoFile->click();
                           seen.rows << Rows(d);
                           doAllAfter = d.m_buttonDoAll->isEnabled();
                           d.reject();
                       }),
                       On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                           seen.titles << d.windowTitle();
                           d.reject();
                       })});
        const QStringList boxes =
            driver.Run([&] { window.GetActions().actionPromoteFile->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(boxes.join(" / ")));
        QCOMPARE(seen.titles, (QStringList{"Promote Files", "Promote Preview", "Promote Status"}));
        QCOMPARE(seen.ancestors, QStringLiteral("Demo/src/a.txt"));
        QCOMPARE(seen.rows, (QStringList{"Demo/src/a.txt|Promoted|Modified file"}));
        QVERIFY(!doAllAfter);
        QCOMPARE(session.Sent(CMOXRequestPromoteFile::kType), 2);
        QCOMPARE(session.VersionIn("Demo", "a.txt"), QStringLiteral("2"));
    }

    // A file changed on both sides: Merge Locally checks the mainline's
    // a.txt out into its working directory, runs the merge tool on it and
    // checks the merged file in once the user says the conflicts are
    // resolved; the row reads as promoted.
    void promoteFileMergedLocally() {
        tmoxtest::TempDir work;
        Session session({"--line", "file Demo/src/a.txt text 2 2000 one\\nMAIN\\n", "--line",
                         "workdir demo Demo Demo/src " + work.path()});
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window, "Dev");
        QVERIFY2(view, session.error().c_str());
        tmoxqtest::ScriptTool two, three;
        tmoxqtest::UseMergeTools(window, two, three, true);
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        Seen seen;
        bool mergeEnabled = false;
        Driver driver(
            {On<CMOXPromoteBranchDlg>([&](CMOXPromoteBranchDlg& d) { d.m_form.buttonPreview->click(); }),
             On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                 seen.rows << Rows(d);
                 d.m_list->topLevelItem(0)->setSelected(true);
                 mergeEnabled = d.m_buttonMergeLocally->isEnabled();
                 d.m_editComments->setPlainText("merged here");
                 d.m_buttonMergeLocally->click();
                 seen.rows << Rows(d);
                 d.reject();
             }),
             tmoxqtest::Answer("Yes, continue check in")});
        const QStringList boxes =
            driver.Run([&] { window.GetActions().actionPromoteFile->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(boxes.join(" / ")));
        QVERIFY(mergeEnabled);
        QCOMPARE(boxes, QStringList{"Have all merge conflicts with \"Demo/src/a.txt\" been resolved?"});
        QCOMPARE(seen.rows, (QStringList{"Demo/src/a.txt|User action required|Auto-merge conflict",
                                         "Demo/src/a.txt|Promoted|Modified requiring merge"}));
        QVERIFY(three.Ran() || two.Ran());
        QCOMPARE(session.VersionIn("Demo", "a.txt"), QStringLiteral("3"));
        QCOMPARE(QByteArray::fromStdString(tmoxtest::TempDir::read(work.file("a.txt"))),
                 QByteArray("merged by the tool\n"));
        // The check-out is a promote's and names where the change comes
        // from: Dev's version of the file.
        CMOXRequestCheckoutFile checkedOut;
        QVERIFY(session.LastSent(CMOXRequestCheckoutFile::kType, checkedOut));
        QCOMPARE(int(checkedOut.m_checkoutType), 2);
        QCOMPARE(ToQString(checkedOut.m_branch), QString("Demo"));
        QCOMPARE(ToQString(checkedOut.m_sourceBranch), QString("Dev"));
        QCOMPARE(ToQString(checkedOut.m_sourceVersion), QString("1.1"));
        // The check-in goes as a merge against the mainline's version the
        // metadata line now names: no server auto-merge.
        CMOXRequestCheckinFile checkedIn;
        QVERIFY(session.LastSent(CMOXRequestCheckinFile::kType, checkedIn));
        QVERIFY(checkedIn.m_event.m_skipServerAutoMerge);
        QCOMPARE(ToQString(checkedIn.m_event.m_unnamedText1), QString("2"));
        QVERIFY(tmoxqtest::ToolsEnded(window));
    }

    // The label chosen in the preview goes on the versions the promote
    // writes: Dev's a.txt, version 2 of the mainline, joins the label's
    // b.txt at version 1.
    void promoteAppliesTheChosenLabel() {
        Session session({"--line", "label Release Demo/src/b.txt 1"});
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Dev"), session.error().c_str());
        bool labelBox = false;
        uint32_t labelId = 0;
        QStringList rows;
        Driver driver({On<CMOXPromoteBranchDlg>([&](CMOXPromoteBranchDlg& d) {
                           d.m_form.editComments->setPlainText("release");
                           d.m_form.buttonPreview->click();
                       }),
                       On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                           labelBox = d.m_checkLabel->isEnabled();
                           d.m_checkLabel->click();
                           d.m_comboLabel->setCurrentIndex(d.m_comboLabel->findText("Release"));
                           labelId = d.m_comboLabel->currentData().toUInt();
                           d.m_buttonDoAll->click();
                       }),
                       On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                           rows << Rows(d);
                           d.reject();
                       })});
        const QStringList boxes =
            driver.Run([&] { window.GetActions().actionPromoteBranch->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(boxes.join(" / ")));
        QVERIFY(labelBox);
        QVERIFY(labelId != 0 && labelId != 0xFFFFFFFFu);
        QCOMPARE(rows, QStringList{"Demo/src/a.txt|Promoted|Modified file"});
        QCOMPARE(session.VersionIn("Demo", "a.txt"), QStringLiteral("2"));
        QCOMPARE(session.LabelFiles(labelId), (QStringList{"Demo:Demo/src/a.txt@2", "Demo:Demo/src/b.txt@1"}));
    }

    // Dev's own a.txt while the mainline's a.txt is shared with Demo/lib:
    // the preview leaves the row to the user, and Break Share there breaks
    // the share in the mainline (the row then reads as done); nothing is
    // promoted, and a preview without the share promotes as before.
    void breakShareFromThePreview() {
        Session session({"--line", "repo Demo/lib"});
        QVERIFY(session.Share("Demo/src", "Demo/lib", "a.txt"));
        QVERIFY(session.SharedInMainline("Demo/src", "a.txt"));
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Dev"), session.error().c_str());
        QStringList rows;
        bool breakShare = false, doFile = true;
        Driver driver({On<CMOXPromoteBranchDlg>([&](CMOXPromoteBranchDlg& d) { d.m_form.buttonPreview->click(); }),
                       On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                           rows << Rows(d);
                           d.m_list->topLevelItem(0)->setSelected(true);
                           breakShare = d.m_buttonBreakShare->isEnabled();
                           doFile = d.m_buttonDoFile->isEnabled();
                           d.m_editComments->setPlainText("apart");
                           d.m_buttonBreakShare->click();
                           rows << Rows(d);
                           d.reject();
                       })});
        const QStringList boxes =
            driver.Run([&] { window.GetActions().actionPromoteBranch->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(boxes.join(" / ")));
        QVERIFY(breakShare);
        QVERIFY(!doFile);
        QCOMPARE(rows, (QStringList{"Demo/src/a.txt|User action required|Child share broken",
                                    "Demo/src/a.txt|Promoted|Broke parent share"}));
        QCOMPARE(session.Sent(CMOXRequestBreakShareFile::kType), 1);
        QVERIFY(!session.SharedInMainline("Demo/src", "a.txt"));
        QVERIFY(!session.SharedInMainline("Demo/lib", "a.txt"));
        QCOMPARE(session.VersionIn("Demo", "a.txt"), QStringLiteral("1"));
        QCOMPARE(session.Sent(CMOXRequestPromoteBranch::kType), 1);

        rows.clear();
        Driver again({On<CMOXPromoteBranchDlg>([&](CMOXPromoteBranchDlg& d) { d.m_form.buttonPreview->click(); }),
                      On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                          rows << Rows(d);
                          d.reject();
                      })});
        again.Run([&] { window.GetActions().actionPromoteBranch->m_pMenuAction->trigger(); });
        QVERIFY(again.Done());
        QCOMPARE(rows, QStringList{"Demo/src/a.txt|Will promote|Modified file"});
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowPromoteTest)
#include "CMOXDocWindowPromote_test.moc"
