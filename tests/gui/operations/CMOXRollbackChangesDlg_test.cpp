// Rolling back a committed changelist: the preview rows' texts and rules as
// a table; from the changelists pane's Rollback Changes through the
// devserver: Rollback All and Rollback Change (the server's question
// answered), the pane reloaded after; trigger refusals answered Skip then
// Cancel, and another failure, which stop the run and reload the preview;
// Merge Locally through a script merge tool; the exports' bytes and a Save
// As that cannot be written.
#include "gui/operations/CMOXRollbackChangesDlg.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/operations/CMOXRollbackChangesPreviewModel.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestRollbackChange.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXRollbackChangePreview.h"
#include "support/qt/ChangelistActions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Pane = CMOXChangelistsPane;
using Dlg = CMOXRollbackChangesDlg;
using Preview = CMOXRollbackChangePreview;
using Item = CMOXRollbackChangesPreviewModelItem;

// ann's committed "Fixes": a.txt's latest change (version 2 of 2), b.txt's
// change 2 of 3 (not the latest: the server asks first) and the add of
// c.txt.
const std::vector<std::string> kSeed = {
    "file Main/a.txt text 1 1000 one\\n",
    "file Main/a.txt text 2 1000 two\\n",
    "file Main/b.txt text 1 1000 one\\n",
    "file Main/b.txt text 2 1000 two\\n",
    "file Main/b.txt text 3 1000 three\\n",
    "file Main/c.txt text 1 1000 new\\n",
    "changelist Main Main ann committed 1000 Fixes",
    "changelistaction checkin Main/a.txt version=2",
    "changelistaction checkin Main/b.txt version=2",
    "changelistaction add Main/c.txt version=1",
};

// The latest version of a file of Main and its bytes ("-" when the server
// lists no such file).
std::string Latest(Session& s, const char* name) {
    // Filled by GetFile and owned by the caller, so the unique_ptr below takes it over whether or
    // not a list came back.
    CMOXFileList* raw = nullptr;
    s.doc.Comms()->GetFile("Main", "Main", name, raw, nullptr, CZQString(), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    // A list of one entry or none counts as no such file, and the last entry, counted from 1, is
    // the one used. A repository entry or a file flagged as removed also reads as "-", so an add
    // that was rolled back looks the same as a file the server does not know.
    const CMOXFileListObj* entry =
        list && list->GetCount() > 1 ? list->FetchMOXFileListObjAt(list->GetCount()) : nullptr;
    if (!entry || entry->IsRepository() || (entry->m_flags & CMOXFileListObj::kFlagRemoved)) return "-";
    CMOXRequestGetFileResp* got = nullptr;
    CZQString path("Main/");
    path += name;
    // Asks for the very version that was just listed, so number and bytes belong together: version
    // 3 holding "one" reads as "3:one" and a line end.
    s.doc.Comms()->GetFileToTemp("Main", path, s.doc.GetEOLFormat(), entry->m_version, got);
    std::unique_ptr<CMOXRequestGetFileResp> reply(got);
    // "?" marks a reply that is missing or has no local file name, so that a failed fetch is not
    // mistaken for an empty file.
    const std::string bytes = reply && !reply->GetLocalFilename().IsEmpty()
                                  ? tmoxtest::TempDir::read(reply->GetLocalFilename().GetSafeStringPtr())
                                  : "?";
    return std::string(entry->m_version.GetSafeStringPtr()) + ":" + bytes;
}

// The main window's kind of pane, listing ann's committed changelists, with
// "Fixes" selected.
struct PaneRun {
    // Stops with ready still false when the filter entry or the row is missing, and also leaves it
    // false when the button is hidden or disabled. Callers check ready before they touch the pane.
    // The pane is shown first because a child of a hidden window does not count as visible.
    explicit PaneRun(Session& s) : pane(&s.doc, "Main", true, nullptr) {
        pane.show();
        const int at = pane.m_comboFilterChangelistsBy->findText("My Committed");
        if (at < 0) return;
        pane.m_comboFilterChangelistsBy->setCurrentIndex(at);
        // Qt sends activated for a user's choice and not for setCurrentIndex, so the signal is
        // emitted by hand. Without it a pane that listens for activated would keep its former list
        // and the "Fixes" row might not be found.
        emit pane.m_comboFilterChangelistsBy->activated(at);
        QTreeWidgetItem* row = tmoxqtest::ChangelistRow(pane, "Fixes");
        if (!row) return;
        pane.GetTreeWidget()->clearSelection();
        row->setSelected(true);
        ready = pane.m_buttonRollbackChanges->isVisible() && pane.m_buttonRollbackChanges->isEnabled();
    }
    // Holds a pointer to the session's document, so the Session has to outlive this struct. The
    // tests declare the Session first, and locals are destroyed in reverse order.
    Pane pane;
    bool ready = false;
};

// The dialog's rows as "file:status:resolution:reason", in view order.
QStringList Rows(Dlg& d) {
    QStringList rows;
    QAbstractItemModel* model = d.m_treeEvents->model();
    for (int r = 0; model && r < model->rowCount(); ++r) {
        QStringList cells;
        const QModelIndex first = model->index(r, 0);
        // The status is read from the record behind the row, not from a cell's text, and -1 marks
        // a row without a record.
        const auto* record = CMOXRollbackChangesController::RecordOf(first);
        cells << model->index(r, Item::kColumnFile).data().toString();
        cells << QString::number(record ? record->m_status : -1);
        cells << model->index(r, Item::kColumnResolution).data().toString();
        cells << model->index(r, Item::kColumnReason).data().toString();
        // An empty reason still leaves its colon, so a ready check-in row reads "a.txt:0:Rollback
        // change:" with nothing after it.
        rows << cells.join(':');
    }
    return rows;
}

// Selects the rows of the files, in view order.
void Select(Dlg& d, const QStringList& files) {
    // Cleared first, so the selection ends up as exactly the named files. A name that is not in
    // the view is passed over without an error, so the tests check the buttons or the outcome
    // afterwards.
    d.m_treeEvents->clearSelection();
    QAbstractItemModel* model = d.m_treeEvents->model();
    // Rows are added one at a time to the selection, which lets several files build up. The Rows
    // flag widens the single index to the whole row, as a click in the view would.
    for (int r = 0; r < model->rowCount(); ++r)
        if (files.contains(model->index(r, Item::kColumnFile).data().toString()))
            d.m_treeEvents->selectionModel()->select(model->index(r, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// A preview record for the rules table.
std::unique_ptr<Preview> Record(int32_t type, bool repository, bool destroy, uint32_t fileID,
                                const char* name, int16_t resolution, int16_t status, uint16_t flags) {
    std::unique_ptr<CMOXChangelistEvent> event;
    // The event class follows the type, and a type outside the listed cases becomes a check-in.
    // The repository flag has an effect for remove and move events and the destroy flag for remove
    // events; for the others both are ignored.
    switch (type) {
        case kEventOptionsRemove: {
            auto* e = new CMOXChangelistRemoveEvent();
            e->m_isRepository = repository;
            e->m_destroy = destroy;
            event.reset(e);
            break;
        }
        case kEventOptionsMove: {
            auto* e = new CMOXChangelistMoveEvent();
            e->m_isRepository = repository;
            event.reset(e);
            break;
        }
        case kEventOptionsCreateRepository:
            event.reset(new CMOXChangelistCreateRepositoryEvent());
            break;
        case kEventOptionsAdd:
            event.reset(new CMOXChangelistAddEvent());
            break;
        default:
            event.reset(new CMOXChangelistCheckInEvent());
            break;
    }
    event->m_fileID = fileID;
    event->m_version = "10";
    std::unique_ptr<Preview> p(new Preview());
    // Passed as a plain pointer: the unique_ptr above keeps ownership and frees the event when
    // this function returns.
    p->SetChangelistEvent(event.get());
    p->m_branch = "Main";
    p->m_repository = "Main/src";
    p->m_itemName = name;
    p->m_resolution = resolution;
    p->m_status = status;
    p->m_reasonFlags = flags;
    p->m_fileType = 2;
    return p;
}

}  // namespace

// Each test starts its own Session, so a rollback made in one cannot be seen in another. Those
// that go through the dialog look at the result from up to three sides: the rows as Rows reads
// them, the requests counted in s.record, and the server's files as Latest fetches them. The
// seeded version numbers matter, since a successful rollback shows up as the next version.
// Changing kSeed therefore means going through the expected versions, rows and export lines as
// well.
class CMOXRollbackChangesDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots and skips them if it fails, so the resources
    // are loaded by the time the row icons are checked.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    // Each record as a row of the model: its cells, its rules, its export
    // lines (a comma, a quote, "&" and "<" kept in one cell).
    void previewRows() {
        // No files are seeded because the records are made by Record and not by the server. The
        // session supplies the logged-in document that the model takes.
        Session s({});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        // Only *.txt can be merged: one merge row and no catch-all rows.
        const tmoxqtest::ScriptTool tool;
        CMOXDiffMergeSettingsList tools;
        auto* txt =
            new CMOXDiffMergeSettings(CZQString("*.txt"), false, CMOXDiffMergeSettings::kSelectedApplication,
                                      CMOXDiffMergeSettings::kNotSet);
        txt->m_twoWayApp = CZQString::fromUTF8(tool.Template(" %1 %2").c_str());
        tools.AddSettings(txt);
        // Replaces the user's merge tools with the one *.txt entry, so whether a row can be merged
        // depends on its file name and not on the tools a machine happens to have.
        s.doc.GetUserOptions().SetDiffMergeSettings(tools);
        constexpr uint32_t kNoID = 0xFFFFFFFFu;
        // Resolution 9 becomes "Merge locally" when there is both a tool and a file id. a.txt with
        // id 7 has both. a.bin has no tool and a.txt with kNoID has no id, so these two read
        // "Rollback file", can go back to the version only, and get "not latest version" added to
        // their reason, although all three rows carry the same flags 0x10.
        const struct Row {
            const char* what;
            int32_t type;
            bool repository, destroy;
            uint32_t fileID;
            const char* name;
            int16_t resolution, status;
            // Bits can be combined and their texts are joined with a comma: 0x800 | 0x80 reads
            // "New file added, not latest version". With no bit set the reason is empty.
            uint16_t flags;
            const char* file;  // the File and Repository cells
            // For a repository the File cell stays empty and the item's name is joined to its
            // parent here, so "Main/src" and "lib" give "Main/src/lib". For a file this is the
            // parent alone.
            const char* repo;
            const char* resolutionText;
            const char* reason;
            // The first three say which of the dialog's rollback ways the row allows, the last
            // whether the view lets the row be picked. The two do not follow from each other:
            // status 3 (already rolled back) is disabled, while the row with status 2 stays
            // enabled although none of the three ways is open to it.
            bool change, toVersion, merge, enabled;
        } rows[] = {
            {"binary needs merge", 5, false, false, 7, "a.bin", 9, 0, 0x10, "a.bin", "Main/src",
             "Rollback file", "Binary file changed, not latest version", false, true, false, true},
            {"text needs merge", 5, false, false, 7, "a.txt", 9, 0, 0x10, "a.txt", "Main/src",
             "Merge locally", "Auto-merge conflict", false, true, true, true},
            {"no file id", 5, false, false, kNoID, "a.txt", 9, 1, 0x10, "a.txt", "Main/src", "Rollback file",
             "Auto-merge conflict, not latest version", false, true, false, true},
            {"rolled back", 5, false, false, 7, "a.txt", 0, 3, 0x1, "a.txt", "Main/src",
             "No resolution required", "Already rolled back", false, false, false, false},
            {"nothing to do", 5, false, false, 7, "a.txt", 0, 2, 0, "a.txt", "Main/src",
             "No resolution available", "", false, false, false, true},
            {"repository moved", 13, true, false, kNoID, "lib", 2, 0, 0x8 | 0x1000, "", "Main/src/lib",
             "Move repository", "Repository different than moved to repository, contains locked files", true,
             false, false, true},
            {"repository made", 8, false, false, kNoID, "new", 4, 0, 0x40, "", "Main/src/new",
             "Remove repository", "Repository not found", true, false, false, true},
            {"file destroyed", 2, false, true, 7, "x,y \"z\" & <w>.txt", 7, 1, 0x2, "x,y \"z\" & <w>.txt",
             "Main/src", "Restore file", "File destroyed", true, false, false, true},
            {"new file", 1, false, false, 7, "n.txt", 3, 0, 0x800 | 0x80, "n.txt", "Main/src", "Remove file",
             "New file added, not latest version", true, false, false, true},
        };
        for (const Row& row : rows) {
            std::unique_ptr<Preview> record = Record(row.type, row.repository, row.destroy, row.fileID,
                                                     row.name, row.resolution, row.status, row.flags);
            CMOXRollbackChangePreviewList list;
            // release gives the record up to the list, so it must not be used or freed here
            // afterwards. List, model and proxy are all local to this turn of the loop, so one
            // row's record cannot leak into the next row's checks.
            list.AddPreview(record.release());
            CMOXRollbackChangesPreviewModel model;
            // Declared after the model it is built on, so it is destroyed before it.
            CMOXRollbackChangesPreviewSortFilterProxyModel proxy(nullptr, &model, nullptr);
            model.AddPreviewListToModel(&list, &s.doc);
            QCOMPARE(model.rowCount(), 1);
            const Item* item = model.RowAt(0);
            // With rights granted, the three checks further down turn on the record and the merge
            // tool. A user without rights on one row is covered by
            // rollbackAllTakesOnlyTheRowsThatCanBeRolledBack.
            QVERIFY2(item->IsSecurityGranted(), row.what);
            const QModelIndex at = model.index(0, 0);
            QCOMPARE(model.index(0, Item::kColumnFile).data().toString(), QString::fromUtf8(row.file));
            QCOMPARE(model.index(0, Item::kColumnRepository).data().toString(), QString::fromUtf8(row.repo));
            QCOMPARE(model.index(0, Item::kColumnVersion).data().toString(), QString("10"));
            QCOMPARE(model.index(0, Item::kColumnResolution).data().toString(),
                     QString::fromUtf8(row.resolutionText));
            QCOMPARE(model.index(0, Item::kColumnReason).data().toString(), QString::fromUtf8(row.reason));
            QVERIFY2(item->CanRollbackChange() == row.change, row.what);
            QVERIFY2(item->CanRollbackFile() == row.toVersion, row.what);
            QVERIFY2(item->CanMergeLocally() == row.merge, row.what);
            QVERIFY2(!at.data(Qt::DecorationRole).value<QIcon>().isNull(), row.what);
            // An index belongs to the model that made it, so the source index is mapped before the
            // proxy is asked for flags. The proxy is what is asked here because it decides which
            // rows are enabled.
            const QModelIndex shown = proxy.mapFromSource(at);
            QVERIFY2(bool(proxy.flags(shown) & Qt::ItemIsEnabled) == row.enabled, row.what);
        }
        // The exports of the destroyed file's row over three columns.
        std::unique_ptr<Preview> record = Record(2, false, true, 7, "x,y \"z\" & <w>.txt", 7, 1, 0x2);
        CMOXRollbackChangePreviewList list;
        list.AddPreview(record.release());
        CMOXRollbackChangesPreviewModel model;
        model.AddPreviewListToModel(&list, &s.doc);
        // The order of this list is the order of the exported cells, which lets the view's own
        // column order carry over into a report.
        const QList<int> columns = {Item::kColumnStatus, Item::kColumnFile, Item::kColumnAction};
        CZQString csv, text, html;
        model.RowAt(0)->AppendOutputAsCSV(csv, columns);
        model.RowAt(0)->AppendOutputAsText(text, columns);
        model.RowAt(0)->AppendOutputAsHTML(html, columns);
        // The name is quoted because of its comma and quotes, and each quote inside it is doubled,
        // while the plain cells stay bare. Status 1 is exported as "Warning".
        QCOMPARE(ToQString(csv), QString("Warning, \"x,y \"\"z\"\" & <w>.txt\", Remove\n"));
        // Plain text separates the cells with tabs and leaves the name as it is, since neither the
        // comma nor the quotes can be confused with a tab.
        QCOMPARE(ToQString(text), QString("Warning\tx,y \"z\" & <w>.txt\tRemove\n"));
        QCOMPARE(
            ToQString(html),
            QString(
                "<tr><td>Warning</td><td>x,y &quot;z&quot; &amp; &lt;w&gt;.txt</td><td>Remove</td></tr>\n"));
        // Versions sort as numbers; a row without record sorts first by status.
        QCOMPARE(model.headerData(Item::kColumnAction, Qt::Horizontal).toString(),
                 QString("Changelist Action"));
        // kColumnCount is one past the last column, so it has no header, and the rows have no
        // headers of their own.
        QVERIFY(!model.headerData(Item::kColumnCount, Qt::Horizontal).isValid());
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    }

    // From the pane's button: the rows of "Fixes"; Rollback All sends the
    // two status-0 rows without a question; Rollback Change on b.txt asks
    // the server's question (Continue). The rows end rolled back, the server
    // holds the contents before each change, and the pane reloads.
    void rollbackFromThePane() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        PaneRun run(s);
        QVERIFY(run.ready);
        QStringList before, after, enabledAll;
        // Counted after PaneRun has filled the list, so a higher count at the end can come only
        // from the pane loading its changelists again.
        const size_t listed = s.record.Count(CMOXRequestGetChangelists::kType);
        // Rollback Change raises the server's question while the dialog's step is still running,
        // so the second step answers from inside the first. Everything read from the dialog is
        // copied into locals, as the dialog is gone once the click on the pane's button returns.
        tmoxqtest::Driver driver({tmoxqtest::On<Dlg>([&](Dlg& d) {
                                      before = Rows(d);
                                      QTest::mouseClick(d.m_buttonRollbackAll, Qt::LeftButton);
                                      Select(d, {"b.txt"});
                                      // a.txt and c.txt are done by now and b.txt has status 1,
                                      // which Rollback All does not take. That leaves "change"
                                      // enabled for the selected row and nothing for "all".
                                      enabledAll << (d.m_buttonRollbackChange->isEnabled() ? "change" : "")
                                                 << (d.m_buttonRollbackAll->isEnabled() ? "all" : "");
                                      QTest::mouseClick(d.m_buttonRollbackChange, Qt::LeftButton);
                                      after = Rows(d);
                                      QTest::mouseClick(d.m_buttonClose, Qt::LeftButton);
                                  }),
                                  tmoxqtest::Answer("Continue")});
        const QStringList shown =
            driver.Run([&] { QTest::mouseClick(run.pane.m_buttonRollbackChanges, Qt::LeftButton); });
        QVERIFY2(driver.Done(), qPrintable(shown.join('|')));
        QCOMPARE(shown, QStringList{"The change is not the latest version of b.txt. Roll it back anyway?"});
        // Sorted because the view's row order is not what is tested here.
        before.sort();
        QCOMPARE(before,
                 QStringList({"a.txt:0:Rollback change:", "b.txt:1:Rollback change:Not latest version",
                              "c.txt:0:Remove file:New file added"}));
        QCOMPARE(enabledAll, QStringList({"change", ""}));
        after.sort();
        QCOMPARE(after, QStringList({"a.txt:3:No resolution required:Already rolled back",
                                     "b.txt:3:No resolution required:Already rolled back",
                                     "c.txt:3:No resolution required:Already rolled back"}));
        // a.txt and c.txt take one request each from Rollback All, and b.txt takes two, which
        // makes four.
        QCOMPARE(s.record.Count(CMOXRequestRollbackChange::kType), size_t(4));  // b.txt asked, then confirmed
        // A rollback adds a version and keeps the old ones. a.txt goes from 2 to 3 with the bytes
        // of version 1. b.txt goes from 3 to 4, also with the bytes of version 1, so confirming
        // the question gives up the later change "three" too. c.txt was added by the changelist,
        // so undoing that removes it.
        QCOMPARE(Latest(s, "a.txt"), std::string("3:one\n"));
        QCOMPARE(Latest(s, "b.txt"), std::string("4:one\n"));
        QCOMPARE(Latest(s, "c.txt"), std::string("-"));
        QVERIFY(s.record.Count(CMOXRequestGetChangelists::kType) > listed);
    }

    // Rollback All as bob, who may check in below Main but not in
    // Main/locked: both rows of "Fixes" preview as ready, yet only a.txt's
    // can be rolled back by him, and only it is sent; l.txt keeps its
    // version. Nothing is left for Rollback All then.
    void rollbackAllTakesOnlyTheRowsThatCanBeRolledBack() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 1000 two\\n",
                   "file Main/locked/l.txt text 1 1000 one\\n", "file Main/locked/l.txt text 2 1000 two\\n",
                   "changelist Main Main bob committed 1000 Fixes",
                   "changelistaction checkin Main/a.txt version=2",
                   "changelistaction checkin Main/locked/l.txt version=2",
                   "group Rollers bob 25,26,27,28,43,87", "grouprepo Rollers 0 Main/locked 0x9"});
        QVERIFY(s.ok);
        // The changelist is seeded as bob's, so the "My Committed" filter in PaneRun finds it
        // under this login.
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server, "bob"));
        PaneRun run(s);
        QVERIFY(run.ready);
        QStringList before, after;
        // Both start as the opposite of what is expected, so the checks fail if the dialog's step
        // did not run.
        bool allBefore = false, allAfter = true;
        tmoxqtest::Driver driver({tmoxqtest::On<Dlg>([&](Dlg& d) {
            before = Rows(d);
            allBefore = d.m_buttonRollbackAll->isEnabled();
            QTest::mouseClick(d.m_buttonRollbackAll, Qt::LeftButton);
            after = Rows(d);
            allAfter = d.m_buttonRollbackAll->isEnabled();
            QTest::mouseClick(d.m_buttonClose, Qt::LeftButton);
        })});
        const QStringList shown =
            driver.Run([&] { QTest::mouseClick(run.pane.m_buttonRollbackChanges, Qt::LeftButton); });
        QVERIFY2(driver.Done(), qPrintable(shown.join('|')));
        // No message box may appear: the row bob has no right to is left out without a question or
        // an error.
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('|')));
        before.sort();
        QCOMPARE(before, QStringList({"a.txt:0:Rollback change:", "l.txt:0:Rollback change:"}));
        QVERIFY(allBefore);
        after.sort();
        QCOMPARE(after, QStringList({"a.txt:3:No resolution required:Already rolled back",
                                     "l.txt:0:Rollback change:"}));
        // l.txt still has status 0, yet the button is off. Its state follows the rows this user
        // can roll back, not the rows whose preview is ready.
        QVERIFY(!allAfter);
        QCOMPARE(s.record.Count(CMOXRequestRollbackChange::kType), size_t(1));
        QCOMPARE(Latest(s, "a.txt"), std::string("3:one\n"));
        CMOXFileList* raw = nullptr;
        // Latest looks in Main alone, so the file in the locked subfolder is fetched here by the
        // same rule: the last entry of a list with more than one.
        s.doc.Comms()->GetFile("Main/locked", "Main", "l.txt", raw, nullptr, CZQString(), false, nullptr, 0);
        std::unique_ptr<CMOXFileList> list(raw);
        const CMOXFileListObj* entry =
            list && list->GetCount() > 1 ? list->FetchMOXFileListObjAt(list->GetCount()) : nullptr;
        QVERIFY(entry);
        QCOMPARE(std::string(entry->m_version.GetSafeStringPtr()), std::string("2"));
    }

    // Every rollback refused by a trigger (147): Skip sends the next row,
    // Cancel remaining items stops before the third; another failure stops
    // at once. A stopped run asks for the preview again.
    void refusalsStopTheRun() {
        const struct Row {
            const char* what;
            const char* status;
            // Empty for the other failure, whose box needs no chosen button; its text still comes
            // back from Run and is compared with firstText.
            std::deque<tmoxqtest::Step> answers;
            size_t sent;
            QString firstText;
        } rows[] = {
            {"trigger",
             "147",
             {tmoxqtest::Answer("&Skip this item"), tmoxqtest::Answer("Cancel remaining items")},
             2,
             "Cannot rollback changes for item:\nMain/a.txt\n"},
            {"other failure", "16", {}, 1, "Failed to rollback change: "},
        };
        for (const Row& row : rows) {
            // The fault options make the server answer one type of request with the row's status.
            // The login, the changelist list and the preview still succeed, so the run gets as far
            // as the first rollback.
            Session s(kSeed, false,
                      {"--fault", "error-type=1814", "--fault", std::string("error-status=") + row.status});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            PaneRun run(s);
            QVERIFY(run.ready);
            // The pane serves only to look up the changelist's id. The dialog is then made
            // directly, so it is still there to be asked for WereChangesMade after the run.
            const uint32_t id =
                Pane::ChangelistOfRow(tmoxqtest::ChangelistRow(run.pane, "Fixes"))->GetDBRecordID();
            Dlg dialog(nullptr, &s.doc);
            // Set before the dialog is shown and before Select, which needs the preview rows to be
            // there.
            dialog.SetChangelist("Main", id);
            dialog.show();
            Select(dialog, {"a.txt", "b.txt", "c.txt"});
            QVERIFY(dialog.m_buttonRollbackChange->isEnabled());
            // Counted after the first preview has been loaded, so the one extra request expected
            // below is the reload made by the stopped run.
            const size_t previews = s.record.Count(CMOXRequestRollbackChangePreview::kType);
            std::deque<tmoxqtest::Step> steps = row.answers;
            tmoxqtest::Driver driver(steps);
            const QStringList shown =
                driver.Run([&] { QTest::mouseClick(dialog.m_buttonRollbackChange, Qt::LeftButton); });
            QVERIFY2(driver.Done(), row.what);
            QVERIFY2(!shown.isEmpty() && shown.first().startsWith(row.firstText),
                     qPrintable(shown.join('|')));
            // Three rows are selected. In the trigger case the first is refused and skipped and
            // the second is refused and cancelled, so two requests go out and the third row is not
            // tried. The other failure ends the run after one.
            QCOMPARE(s.record.Count(CMOXRequestRollbackChange::kType), row.sent);
            QCOMPARE(s.record.Count(CMOXRequestRollbackChangePreview::kType), previews + 1);
            QVERIFY(dialog.WereChangesMade());  // told to the opener whatever the outcome
            // The refused rollback left no trace: a.txt still has its two seeded versions and the
            // bytes of the second.
            QCOMPARE(Latest(s, "a.txt"), std::string("2:two\n"));
        }
    }

    // Merge Locally on b.txt (not its latest change): the script tool saves
    // the copy, Yes sends it, and it becomes version 4.
    void mergeLocally() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const tmoxqtest::ScriptTool two, three;
        // Installs script tools in place of real merge programs, so the merge ends without a user
        // and its result has known bytes.
        tmoxqtest::UseMergeTools(s.doc, two, three, true);
        PaneRun run(s);
        QVERIFY(run.ready);
        // The committed list's context menu command this time.
        QAction* command = run.pane.GetActions() ? run.pane.GetActions()->actionCLRollbackChanges : nullptr;
        QVERIFY(command && command->isEnabled());
        bool oneOnly = false, merge = false;
        QStringList after;
        tmoxqtest::Driver driver({tmoxqtest::On<Dlg>([&](Dlg& d) {
                                      // Merging takes a single row: the button is off with a.txt
                                      // and b.txt selected and on with b.txt alone.
                                      Select(d, {"a.txt", "b.txt"});
                                      oneOnly = !d.m_buttonMergeLocally->isEnabled();
                                      Select(d, {"b.txt"});
                                      merge = d.m_buttonMergeLocally->isEnabled();
                                      // Filled in before the click, because the merged file is
                                      // sent while the click is being handled.
                                      d.m_editComment->setPlainText("merged back");
                                      // The click comes back after the tool has ended, the
                                      // question has been answered and the row has been updated,
                                      // so Rows can be read right after it.
                                      QTest::mouseClick(d.m_buttonMergeLocally, Qt::LeftButton);
                                      after = Rows(d);
                                      d.accept();
                                  }),
                                  tmoxqtest::Answer("&Yes, continue rollback")});
        driver.Run([&] { command->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY(oneOnly && merge);
        // These are the bytes the script wrote, which shows that the merged copy was sent and not
        // an earlier version as in a plain rollback. b.txt had three versions, so this is the
        // fourth.
        QCOMPARE(Latest(s, "b.txt"), std::string("4:merged by the tool\n"));
        QVERIFY2(after.contains("b.txt:3:No resolution required:Already rolled back"),
                 qPrintable(after.join('|')));
        // Checked while the two ScriptTool objects still exist, since they are destroyed when the
        // slot returns.
        QVERIFY(tmoxqtest::ToolsEnded(s.doc));
    }

    // The exports follow the view's columns (a hidden one left out); the
    // HTML report has its header row; a Save As into a folder that does not
    // exist is told.
    void exports() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        PaneRun run(s);
        QVERIFY(run.ready);
        const uint32_t id =
            Pane::ChangelistOfRow(tmoxqtest::ChangelistRow(run.pane, "Fixes"))->GetDBRecordID();
        Dlg dialog(nullptr, &s.doc);
        dialog.SetChangelist("Main", id);
        dialog.show();
        for (int c : {Item::kColumnRepository, Item::kColumnVersion, Item::kColumnResolution})
            dialog.m_treeEvents->header()->setSectionHidden(c, true);
        // Sorting by file gives the export lines a fixed order, a.txt, b.txt, c.txt, so they can
        // be compared as one string.
        dialog.m_treeEvents->Sort(Item::kColumnFile, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        // Called after the sections are hidden, so that the exports pick up the reduced set of
        // columns. Called earlier, it would see the hidden ones as still shown.
        dialog.SetVisibleColumns();
        CZQString csv, html;
        dialog.GetListAsCSV(csv);
        dialog.GetListAsHTML(html);
        // a.txt has no reason, so its line ends with a comma and a space: an empty cell is kept
        // and each line has the same four columns. In the HTML report the same empty cell holds a
        // non-breaking space.
        QCOMPARE(ToQString(csv), QString("Preview OK, a.txt, Check In, \n"
                                         "Warning, b.txt, Check In, Not latest version\n"
                                         "Preview OK, c.txt, Add, New file added\n"));
        QVERIFY(ToQString(html).startsWith(
            "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=UTF-8\">"
            "<title>Tavrin MOX Rollback Changes Report</title></head><body>\n"
            "<h1><center>Tavrin MOX Rollback Changes Report</center></h1>\n<table border>\n"
            "<tr><th>Status</th><th>File</th><th>Changelist Action</th><th>Reason</th></tr>\n"
            "<tr><td>Preview OK</td><td>a.txt</td><td>Check In</td><td>&nbsp;</td></tr>\n"));
        QVERIFY(ToQString(html).endsWith("</table>\n</body></html>\n"));
        tmoxtest::TempDir dir;
        // The temporary folder exists but its "missing" subfolder is not created, so the file
        // cannot be opened even by a user who may write everywhere.
        const QString path = QString::fromStdString(dir.file("missing/report.txt"));
        tmoxqtest::Driver driver({tmoxqtest::ChooseFile(path)});
        const QStringList shown =
            driver.Run([&] { QTest::mouseClick(dialog.m_buttonSaveAs, Qt::LeftButton); });
        // Searched for within the joined texts, as the save dialog itself may be among what the
        // driver saw.
        QVERIFY(shown.join('|').contains("Unable to save the file."));
    }
};

TMOX_QTEST_CLASS(CMOXRollbackChangesDlgTest)
#include "CMOXRollbackChangesDlg_test.moc"
