// The main window's Branch Differences through the devserver, from where
// the user starts: the mainline Demo's source view at Demo/src, the
// selection dialog (branch 1 and the path shown, Dev chosen as branch 2),
// then in the results window: a changed file copied across into Dev (Dev
// then holds the mainline's contents), a file removed in the mainline
// restored there, and a differences report previewed with its header and
// padded lines. The selection dialog preselects branch 1's parent and
// refuses branch 1 itself; Cancel sends nothing. The window's
// Differences, View, History, Info and Promote as a table: each on a row of
// one side, the dialog it opens answered, what the devserver then holds and
// the side the window marks changed; Differences through a configured
// tool.
#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QHeaderView>
#include <QtTest>
#include <deque>
#include <map>
#include <memory>

#include "support/qt/EventLoopPoll.h"
#include "support/qt/MainWindowTest.h"
#include "comms/CMOXComms.h"
#include "gui/branchdiff/CMOXBranchDiffDlg.h"
#include "gui/branchdiff/CMOXBranchDiffResultsDlg.h"
#include "gui/branchdiff/CMOXBranchDiffTreeModel.h"
#include "gui/branchdiff/CMOXBranchDiffTreeSortFilterModel.h"
#include "gui/branchdiff/CMOXBranchDiffTreeView.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/operations/CMOXCopyCheckinDlg.h"
#include "gui/operations/CMOXPromoteBranchDlg.h"
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"
#include "gui/operations/CMOXRebaseBranchDlg.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "gui/operations/MOXBranchMoveForm.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/panes/text/CMOXEditFileDlg.h"
#include "gui/framework/views/CVRQFileTextEdit.h"
#include "gui/panes/text/CMOXInternalTextPane.h"
#include "gui/panes/history/CMOXDifferenceReportDlg.h"
#include "gui/panes/reports/CMOXPreview.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXFileListObj.h"
#include "records/MOX_Constants.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/ScriptTool.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;
using Select = CMOXBranchDiffDlg;
using Results = CMOXBranchDiffResultsDlg;

// Demo/src/a.txt at version 2 in the mainline and Dev's own a.txt; gone.txt
// removed in the mainline, Dev holding its own copy of it; b.txt as Dev
// branched it. The extra lines come after (a newer b.txt in the mainline).
class Session {
public:
    explicit Session(std::vector<std::string> extra = {}) {
        m_record = m_dir.file("requests");
        std::vector<std::string> args{
            "--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 1000 one\\n", "--line",
            "file Demo/src/a.txt text 2 2000 two\\n", "--line", "file Demo/src/gone.txt text 1 1000 bye\\n",
            "--line", "file Demo/src/b.txt text 1 1000 bee\\n", "--line", "remove Demo/src/gone.txt", "--line",
            "branch Dev Demo", "--line", "listbranch Dev", "--line", "branchfile Dev Demo/src/a.txt dev\\n",
            "--line", "branchfile Dev Demo/src/gone.txt kept\\n", "--fault", "record=" + m_record};
        for (const std::string& line : extra) args.insert(args.end(), {"--line", line});
        m_started = mainwintest::StartServer(m_server, args);
        if (m_started)
            mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
    }
    bool started() const { return m_started; }
    std::string error() const { return m_server.error(); }
    int Sent(int type) const { return mainwintest::RecordedRequests(QString::fromStdString(m_record), type); }

    // The file's entry in Demo/src as the branch lists it, from another client.
    std::unique_ptr<CMOXFileListObj> Entry(const char* branch, const char* name) const {
        CMOXComms other;
        Connect(other);
        CMOXFileList* raw = nullptr;
        other.GetFile("Demo/src", branch, name, raw, nullptr, CZQString(), false, nullptr, 0);
        std::unique_ptr<CMOXFileList> list(raw);
        other.ServerDisconnect(true);
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            if (const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i))
                if (item->IsFile() && item->m_name.Compare(CZQString(name), true) == 0)
                    return std::unique_ptr<CMOXFileListObj>(item->Clone());
        return nullptr;
    }

    // The bytes of the file's latest version in the branch.
    std::string Contents(const char* branch, const char* name) const {
        const std::unique_ptr<CMOXFileListObj> entry = Entry(branch, name);
        if (!entry) return "-";
        CMOXComms other;
        Connect(other);
        CMOXRequestGetFileResp* got = nullptr;
        CZQString path("Demo/src/");
        path += name;
        other.GetFileToTemp(CZQString(branch), path, kEOLUnix, entry->m_version, got);
        std::unique_ptr<CMOXRequestGetFileResp> reply(got);
        other.ServerDisconnect(true);
        return reply && !reply->GetLocalFilename().IsEmpty()
                   ? tmoxtest::TempDir::read(reply->GetLocalFilename().GetSafeStringPtr())
                   : "?";
    }

private:
    void Connect(CMOXComms& other) const {
        other.SetReplyWaitSeconds(10);
        other.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "demo", "demo", "tests", false,
                                      false, false);
    }

    tmoxtest::TempDir m_dir;
    std::string m_record;
    tmoxtest::DevServer m_server;
    bool m_started = false;
};

// The row whose item has that name in the side's branch (a removed item
// shows "<removed>" there).
QModelIndex Find(const QAbstractItemModel& model, const QString& name, const QModelIndex& parent = QModelIndex(),
               int side = 1) {
    for (int i = 0; i < model.rowCount(parent); ++i) {
        const QModelIndex at = model.index(i, 0, parent);
        const CMOXBranchDiffTreeModelItem* item = CMOXBranchDiffTreeModel::ItemOf(at);
        if (item && item->GetRow() && ToQString(side == 1 ? item->GetRow()->m_name1 : item->GetRow()->m_name2) == name)
            return at;
        const QModelIndex below = Find(model, name, at, side);
        if (below.isValid()) return below;
    }
    return QModelIndex();
}

// Selects the file's row in tree 1 (the user works in the first branch).
bool SelectInTree1(Results& w, const QString& name) {
    w.slotBranchDiffExpandAll();
    CMOXBranchDiffTreeView* tree = w.m_pBranchDiffTreeViewBranch1;
    const QModelIndex at = Find(*tree->model(), name);
    if (!at.isValid()) return false;
    tree->setFocus();
    tree->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return w.GetFocusedSide() == 1;
}

// Selects the file's row in the tree of that side and gives that tree the
// focus (the side the window's commands act on).
bool SelectIn(Results& w, int side, const QString& name) {
    if (side == 1) return SelectInTree1(w, name);
    w.slotBranchDiffExpandAll();
    CMOXBranchDiffTreeView* tree = w.m_pBranchDiffTreeViewBranch2;
    const QModelIndex at = Find(*tree->model(), name, QModelIndex(), 2);
    if (!at.isValid()) return false;
    tree->setFocus();
    tree->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return w.GetFocusedSide() == 2;
}

// Once the window is enabled again (the comparison fetched again after a
// command), reads what it must and closes it; checked from the event loop,
// never from inside the refresh.
void CloseOnceIdle(Results& w, std::function<void()> read) {
    Results* window = &w;
    tmoxqtest::WhenFromTheEventLoop(
        window, [window] { return window->isEnabled(); },
        [window, read](bool) {
            read();
            window->m_buttonClose->click();
        });
}

// Chooses Dev as branch 2 and shows the differences.
std::function<void(Select&)> CompareWithDev(QString* branch1 = nullptr, QString* path = nullptr) {
    return [branch1, path](Select& d) {
        if (branch1) *branch1 = d.m_editBranch1->text();
        if (path) *path = d.m_editRepository->text();
        d.SetBranchSelection("Dev");
        d.m_buttonBranchDiff->click();
    };
}

}  // namespace

class CMOXDocWindowBranchDiffTest : public QObject {
    Q_OBJECT

private slots:
    // Copy >> on the changed a.txt: the copy check-in dialog (Cancel before
    // OK, both sized as buttons), then Dev holds the mainline's version 2.
    void copyAcrossIntoDev() {
        Session session;
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QCOMPARE(session.Contents("Dev", "a.txt"), std::string("dev\n"));
        QString branch1, path, from, to;
        bool copyEnabled = false, changed2 = false, cancelFirst = false, sized = true;
        Driver driver({On<Select>(CompareWithDev(&branch1, &path)), On<Results>([&](Results& w) {
                           if (!SelectInTree1(w, "a.txt")) return w.reject();
                           copyEnabled = w.m_buttonCopyTo2->isEnabled();
                           w.m_buttonCopyTo2->click();
                       }),
                       On<CMOXCopyCheckinDlg>([&](CMOXCopyCheckinDlg& d) {
                           from = d.mpeditBranchFrom->text();
                           to = d.mpeditBranchTo->text();
                           cancelFirst = d.mpbtnCancel->x() < d.mpbtnOK->x();
                           for (QPushButton* button : {d.mpbtnOK, d.mpbtnCancel})
                               sized = sized && button->minimumWidth() >= std::max(52, button->sizeHint().width()) &&
                                       button->minimumHeight() >= 30;
                           d.mpeditComments->setPlainText("bring the mainline's a.txt");
                           d.mpbtnOK->click();
                       }),
                       On<Results>([&](Results& w) { CloseOnceIdle(w, [&] { changed2 = w.IsBranch2Changed(); }); })});
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionBranchDiff->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" / ")));
        QCOMPARE(branch1, QStringLiteral("Demo"));
        QCOMPARE(path, QStringLiteral("Demo/src"));
        QVERIFY(copyEnabled);
        QCOMPARE(from, QStringLiteral("Demo"));
        QCOMPARE(to, QStringLiteral("Dev"));
        // Cancel before OK, both held at least at a button's size, as in
        // every dialog.
        QVERIFY(cancelFirst);
        QVERIFY(sized);
        QVERIFY(changed2);
        QCOMPARE(session.Contents("Dev", "a.txt"), std::string("two\n"));
        // The mainline's own file is untouched.
        QCOMPARE(session.Contents("Demo", "a.txt"), std::string("two\n"));
    }

    // No layout saved: both halves show every column's header and values
    // (the initial widths cut "Versions" and the dates here), with the
    // folders open; the two halves keep the same widths.
    void bothHalvesShowTheirColumnsWhole() {
        Session session;
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        QStringList cut;
        bool same = false;
        Driver driver(
            {On<Select>(CompareWithDev()), On<Results>([&](Results& w) {
                 w.slotBranchDiffExpandAll();
                 CloseOnceIdle(w, [&] {
                     const auto cuts = [&] {
                         QStringList out;
                         for (CMOXBranchDiffTreeView* tree :
                              {w.m_pBranchDiffTreeViewBranch1, w.m_pBranchDiffTreeViewBranch2}) {
                             const QAbstractItemView& values = *tree;
                             for (int column = 0; column < tree->header()->count(); ++column)
                                 if (!tree->isColumnHidden(column) &&
                                     tree->columnWidth(column) <
                                         std::max(tree->header()->sectionSizeHint(column),
                                                  values.sizeHintForColumn(column)))
                                     out << tree->model()->headerData(column, Qt::Horizontal).toString();
                         }
                         return out;
                     };
                     (void)QTest::qWaitFor([&] { return cuts().isEmpty(); }, 5000);
                     cut = cuts();
                     same = true;
                     for (int column = 0; column < w.m_pBranchDiffTreeViewBranch1->header()->count();
                          ++column)
                         same = same && w.m_pBranchDiffTreeViewBranch1->columnWidth(column) ==
                                            w.m_pBranchDiffTreeViewBranch2->columnWidth(column);
                 });
             })});
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionBranchDiff->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        QVERIFY(same);
    }

    // Restore on gone.txt (removed in the mainline, kept in Dev): one
    // restore request with the comment, and the mainline lists it again.
    void restoreRemovedFile() {
        Session session;
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        // The mainline's file list leaves the removed file out.
        QVERIFY(!session.Entry("Demo", "gone.txt"));
        bool restoreEnabled = false, changed1 = false;
        QString items, branch;
        Driver driver({On<Select>(CompareWithDev()), On<Results>([&](Results& w) {
                           if (!SelectInTree1(w, "gone.txt")) return w.reject();
                           restoreEnabled = w.m_buttonRestore->isEnabled();
                           w.m_buttonRestore->click();
                       }),
                       On<CGenericFilesCommentsDlg>([&](CGenericFilesCommentsDlg& d) {
                           items = d.m_peditFiles->text();
                           branch = d.m_peditBranch->text();
                           d.SetCommentsText("back again");
                           d.m_buttonOK->click();
                       }),
                       On<Results>([&](Results& w) { CloseOnceIdle(w, [&] { changed1 = w.IsBranch1Changed(); }); })});
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionBranchDiff->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" / ")));
        QVERIFY(restoreEnabled);
        QCOMPARE(items, QStringLiteral("Demo/src/gone.txt"));
        QCOMPARE(branch, QStringLiteral("Demo"));
        QVERIFY(changed1);
        QCOMPARE(session.Sent(CMOXRequestUndeleteFileOrDirectory::kType), 1);
        std::unique_ptr<CMOXFileListObj> after = session.Entry("Demo", "gone.txt");
        QVERIFY(after);
        QVERIFY(!(after->m_flags & CMOXFileListObj::kFlagRemoved));
        QCOMPARE(session.Contents("Dev", "gone.txt"), std::string("kept\n"));
    }

    // Diff Report on a.txt: the options dialog, then the preview of the
    // header and the file's padded line with the server's differences.
    void differencesReport() {
        Session session;
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        QString report, title;
        Driver driver({On<Select>(CompareWithDev()), On<Results>([&](Results& w) {
                           if (!SelectInTree1(w, "a.txt")) return w.reject();
                           w.m_buttonDiffReport->click();
                       }),
                       On<CMOXDifferenceReportDlg>([](CMOXDifferenceReportDlg& d) { d.m_ppushOK->click(); }),
                       On<CMOXPreviewDlg>([&](CMOXPreviewDlg& d) {
                           (void)QTest::qWaitFor([&] { return !d.GetTextView()->toPlainText().isEmpty(); }, 5000);
                           report = d.GetTextView()->toPlainText();
                           title = d.windowTitle();
                           d.reject();
                       }),
                       On<Results>([](Results& w) { w.m_buttonClose->click(); })});
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionBranchDiff->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        QCOMPARE(title, QStringLiteral("Preview Branch Differences Report"));
        const QString header = QStringLiteral(
            "                    Tavrin MOX Branch Differences Report\n\nBranch 1:    Demo\nBranch 2:    Dev\n\n\n");
        QVERIFY2(report.startsWith(header), qPrintable(report));
        const QString line = QStringLiteral("Demo/src/a.txt") + QString(46, QLatin1Char(' '));
        QVERIFY2(report.mid(header.size()).startsWith(line), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("two")) && report.contains(QStringLiteral("dev")), qPrintable(report));
    }

    // No repository selected in the view: the comparison is of the view's
    // topmost repository, also for a mainline, whose record names no root
    // repository.
    void differencesOfTheTopmostRepositoryWithoutASelection() {
        Session session;
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view && view->GetController());
        CMOXBranchTreeMainlineModelItem* mainline =
            window.ClientCache()->Part<CMOXBranchRepoFileModelManager>().FindMainlineModelItemByName("Demo");
        QVERIFY(mainline && mainline->GetBranch());
        mainline->GetBranch()->m_rootRepositoryPath = CZQString();
        view->m_pRepoTreeView->selectionModel()->clearSelection();
        QVERIFY(view->GetCurrentRepositoryProjectPath().IsEmpty());
        QString path;
        Driver driver({On<Select>([&](Select& d) {
            path = ToQString(d.GetRepositoryPath());
            d.reject();
        })});
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionBranchDiff->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        QCOMPARE(path, QStringLiteral("Demo"));
    }

    // The window's commands on one row, each from the side it acts on: the
    // dialog it opens (what it shows, answered as a user would), then what
    // the devserver holds and the side the window marks changed (0: none).
    void commandsOnARow_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");  // what the dialogs showed
        QTest::addColumn<QString>("held");   // Demo's and Dev's file afterwards
        QTest::addColumn<int>("changed");
        // Differences hands the configured tool branch 1's version, then
        // branch 2's.
        QTest::newRow("Differences") << "Differences" << 1 << "a.txt" << "tool read: two\n|dev\n" << "two\n|dev\n"
                                     << 0;
        QTest::newRow("View, branch 1") << "View" << 1 << "a.txt" << "View File: Demo/src/a.txt: two" << "two\n|dev\n" << 0;
        QTest::newRow("View, branch 2") << "View" << 2 << "a.txt" << "View File: Demo/src/a.txt: dev" << "two\n|dev\n" << 0;
        QTest::newRow("History, branch 1") << "History" << 1 << "a.txt" << "History: Demo/src/a.txt"
                                           << "two\n|dev\n" << 0;
        QTest::newRow("Info, branch 2") << "Info" << 2 << "a.txt" << "Info: Dev Demo/src/a.txt, read only"
                                        << "two\n|dev\n" << 0;
        QTest::newRow("Promote Dev's a.txt") << "Promote" << 2 << "a.txt"
                                             << "Promote Files: Dev; Promote Preview; Promote Status"
                                             << "dev\n|dev\n" << 1;
        // Remove on a file only Dev has: gone from Dev, the mainline never had it.
        QTest::newRow("Remove Dev's extra.txt") << "Remove" << 2 << "extra.txt" << "Remove: Demo/src/extra.txt"
                                                << "-|-" << 2;
        // Rebase brings the mainline's newer b.txt into Dev, which kept the
        // version it branched.
        QTest::newRow("Rebase Dev's b.txt") << "Rebase" << 2 << "b.txt"
                                            << "Rebase Files: Dev; Rebase Preview; Rebase Status"
                                            << "BEE\n|BEE\n" << 2;
    }
    void commandsOnARow() {
        QFETCH(QString, command);
        QFETCH(int, side);
        QFETCH(QString, file);
        QFETCH(QString, shown);
        QFETCH(QString, held);
        QFETCH(int, changed);
        // b.txt moved on in the mainline after Dev branched (Dev kept the
        // version it had); extra.txt is Dev's alone.
        Session session({"branchkeep Dev Demo/src/b.txt", "file Demo/src/b.txt text 2 2000 BEE\\n",
                         "branchfile Dev Demo/src/extra.txt extra\\n"});
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        QStringList seen;
        bool enabled = false;
        int marked = -1;
        const std::map<QString, QPushButton* Results::*> buttons{
            {"Differences", &Results::m_buttonDifferences}, {"View", &Results::m_buttonView},       {"History", &Results::m_buttonHistory},
            {"Info", &Results::m_buttonProperties}, {"Remove", &Results::m_buttonRemove},
            {"Promote", &Results::m_buttonPromote}, {"Rebase", &Results::m_buttonRebase}};
        QPushButton* Results::*button = buttons.at(command);
        tmoxqtest::ScriptTool tool;
        if (command == "Differences")
            tmoxqtest::UseTool(window, "*.txt", true, CMOXDiffMergeSettings::kSelectedApplication,
                               tool.Template(" %1 %2"));
        std::deque<tmoxqtest::Step> steps{On<Select>(CompareWithDev()), On<Results>([&, button](Results& w) {
                                              if (!SelectIn(w, side, file)) return w.reject();
                                              enabled = (w.*button)->isEnabled();
                                              (w.*button)->click();
                                              if (command != "Differences") return;
                                              // No dialog: the tool runs beside the window.
                                              seen << QString::fromStdString("tool read: " +
                                                                             (tool.Ran() ? tool.FileAt(1) + "|" +
                                                                                               tool.FileAt(2)
                                                                                         : std::string("nothing")));
                                              CloseOnceIdle(w, [&] { marked = 0; });
                                          })};
        auto branchMove = [&](const QString& title, MOXBranchMoveForm& form, QLineEdit* branch) {
            seen << title + ": " + branch->text();
            form.editComments->setPlainText("from the comparison");
            form.buttonPreview->click();
        };
        if (command == "View") {
            steps.push_back(On<CMOXEditFileDlg>([&](CMOXEditFileDlg& d) {
                seen << d.windowTitle() + ": " + d.GetPane()->m_texteditViewer->toPlainText().trimmed();
                d.reject();
            }));
        } else if (command == "History") {
            steps.push_back(On<CMOXHistoryDlg>([&](CMOXHistoryDlg& d) {
                auto* pane = qobject_cast<CMOXFileHistoryPane*>(d.GetPane());
                seen << d.windowTitle().section(' ', 0, 0) + ": " + (pane ? pane->m_editFile->text() : "no pane");
                d.reject();
            }));
        } else if (command == "Info") {
            steps.push_back(On<CMOXPropertiesFileDlg>([&](CMOXPropertiesFileDlg& d) {
                seen << d.windowTitle() + ": " + d.m_editBranch->text() + " " + d.m_editFile->text() +
                            (d.m_bReadOnly ? ", read only" : "");
                d.reject();
            }));
        } else if (command == "Remove") {
            steps.push_back(On<CMOXRemoveFilesReposDlg>([&](CMOXRemoveFilesReposDlg& d) {
                seen << "Remove: " + d.m_editFiles->text();
                d.m_editComments->setPlainText("not in Dev");
                d.m_buttonOK->click();
            }));
            steps.push_back(tmoxqtest::Answer("&Remove"));
        } else if (command == "Promote") {
            steps.push_back(On<CMOXPromoteBranchDlg>(
                [&](CMOXPromoteBranchDlg& d) { branchMove(d.windowTitle(), d.m_form, d.m_form.editBranch); }));
        } else if (command == "Rebase") {
            steps.push_back(On<CMOXRebaseBranchDlg>(
                [&](CMOXRebaseBranchDlg& d) { branchMove(d.windowTitle(), d.m_form, d.m_form.editBranch); }));
        }
        if (command == "Promote" || command == "Rebase") {
            steps.push_back(On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                seen << d.windowTitle();
                d.m_buttonDoAll->click();
            }));
            steps.push_back(On<CMOXPromoteRebaseFailedDlg>([&](CMOXPromoteRebaseFailedDlg& d) {
                seen << d.windowTitle();
                d.reject();
            }));
        }
        if (command != "Differences")
            steps.push_back(On<Results>([&](Results& w) {
                CloseOnceIdle(w, [&] { marked = w.IsBranch1Changed() ? 1 : w.IsBranch2Changed() ? 2 : 0; });
            }));
        Driver driver(steps);
        const QStringList boxes = driver.Run([&] { window.GetActions().actionBranchDiff->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(boxes.join(" / ") + " | " + seen.join("; ")));
        // Only a removal asks, once.
        const QStringList asked = command == "Remove"
                                      ? QStringList{"Are you sure you want to remove the selected files?"}
                                      : QStringList{};
        QCOMPARE(boxes, asked);
        QVERIFY(enabled);
        QCOMPARE(seen.join("; "), shown);
        const std::string name = file.toStdString();
        QCOMPARE(QString::fromStdString(session.Contents("Demo", name.c_str()) + "|" +
                                        session.Contents("Dev", name.c_str())),
                 held);
        QCOMPARE(marked, changed);
        if (command == "Differences") {
            QVERIFY(tmoxqtest::ToolsEnded(window));
            QVERIFY(tool.WaitForExit());
        }
    }

    // The dialog on its own: Dev's parent preselected for Dev, branch 1
    // refused as branch 2, Cancel sends no comparison.
    void selectionDialog() {
        Session session;
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        CMOXBranch dev;
        dev.m_name = "Dev";
        dev.SetDBRecordID(500);
        dev.m_parentBranchID = 0;
        dev.m_rootRepositoryPath = "Demo";
        Select dialog(&window, &dev, CZQString("Demo/src"), &window, Qt::AscendingOrder, false, false);
        QCOMPARE(dialog.m_editBranch1->text(), QStringLiteral("Dev"));
        QVERIFY(dialog.m_checkboxRecursive->isChecked());
        QVERIFY(dialog.GetBranch2());
        QCOMPARE(ToQString(dialog.GetBranch2()->m_name), QStringLiteral("Demo"));
        QVERIFY(dialog.m_buttonBranchDiff->isEnabled());
        QVERIFY(!dialog.SetBranchSelection("Dev"));
        QVERIFY(!dialog.m_buttonBranchDiff->isEnabled());
        QVERIFY(dialog.SetBranchSelection("Demo"));
        QCOMPARE(dialog.GetRepositoryPath(), CZQString("Demo/src"));
        dialog.m_buttonClose->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(session.Sent(CMOXRequestGetBranchDiff::kType), 0);
        // Names are told apart by case: "Demo" beside a branch 1 named
        // "demo" is another branch.
        CMOXBranch lower;
        lower.m_name = "demo";
        lower.SetDBRecordID(501);
        lower.m_parentBranchID = 0;
        lower.m_rootRepositoryPath = "Demo";
        Select byCase(&window, &lower, CZQString("Demo/src"), &window, Qt::AscendingOrder, false, false);
        QVERIFY(byCase.SetBranchSelection("Demo"));
        QVERIFY(byCase.GetBranch2());
        QCOMPARE(ToQString(byCase.GetBranch2()->m_name), QStringLiteral("Demo"));
        QVERIFY(byCase.m_buttonBranchDiff->isEnabled());
        byCase.m_buttonClose->click();
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowBranchDiffTest)
#include "CMOXDocWindowBranchDiff_test.moc"
