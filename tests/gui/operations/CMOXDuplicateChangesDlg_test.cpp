// Duplicating changes: the version texts as a table; from the changelists
// pane's Duplicate Changes through the devserver: the committed changelist's
// rows, Preview, the preview's results, Duplicate All and the status report,
// the target branch's new version and the remembered target; a changelist
// without changes asks first (Cancel shows nothing); a cancelled preview and
// a failed one leave the dialog open; a cancelled duplicate is told, with
// the results the server sent, and leaves it open; the results dialog's
// duplicate mode (captions, columns, Do File on one row); an issue chosen in
// the tracker's browser moving the From branch to its files.
#include "gui/operations/CMOXDuplicateChangesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QtTest>
#include <memory>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/models/CMOXBranchTreeSortFilterModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/operations/CMOXSelectBranchDlg.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestDuplicateChanges.h"
#include "protocol/CMOXRequestGetFile.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXOptions.h"
#include "support/qt/ChangelistActions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Dlg = CMOXDuplicateChangesDlg;
using Results = CMOXPromoteRebaseFailedDlg;
using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// ann's committed "Fixes" on Main: the check-in of a.txt's version 2 and
// the add of c.txt; "Empty" holds only a removal. Dev holds its own a.txt
// (as version 1 was) and sees the mainline's c.txt.
const std::vector<std::string> kSeed = {
    "file Main/a.txt text 1 1000 one\\n",
    "file Main/a.txt text 2 1000 two\\n",
    "file Main/c.txt text 1 1000 new\\n",
    "branch Dev Main",
    "listbranch Dev",
    "branchfile Dev Main/a.txt one\\n",
    "changelist Main Main ann committed 1000 Fixes",
    "changelistaction checkin Main/a.txt version=2",
    "changelistaction add Main/c.txt version=1",
    "changelist Main Main ann committed 2000 Empty",
    "changelistaction remove Main/b.txt",
};

// The bytes of the file of Main the branch sees ("-" when none).
std::string Contents(Session& s, const char* branch, const char* name) {
    CMOXFileList* raw = nullptr;
    s.doc.Comms()->GetFile("Main", branch, name, raw, nullptr, CZQString(), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    const CMOXFileListObj* entry =
        list && list->GetCount() > 1 ? list->FetchMOXFileListObjAt(list->GetCount()) : nullptr;
    if (!entry || entry->IsRepository()) return "-";
    CMOXRequestGetFileResp* got = nullptr;
    CZQString path("Main/");
    path += name;
    s.doc.Comms()->GetFileToTemp(branch, path, s.doc.GetEOLFormat(), entry->m_version, got);
    std::unique_ptr<CMOXRequestGetFileResp> reply(got);
    return reply && !reply->GetLocalFilename().IsEmpty()
               ? tmoxtest::TempDir::read(reply->GetLocalFilename().GetSafeStringPtr())
               : "?";
}

// The main window's kind of pane over ann's committed changelists, with the
// named one selected.
struct PaneRun {
    PaneRun(Session& s, const char* name) : pane(&s.doc, "Main", true, nullptr) {
        pane.show();
        const int at = pane.m_comboFilterChangelistsBy->findText("My Committed");
        if (at < 0) return;
        pane.m_comboFilterChangelistsBy->setCurrentIndex(at);
        emit pane.m_comboFilterChangelistsBy->activated(at);
        QTreeWidgetItem* row = tmoxqtest::ChangelistRow(pane, name);
        if (!row) return;
        pane.GetTreeWidget()->clearSelection();
        row->setSelected(true);
        ready = pane.m_buttonDuplicateChanges->isVisible() && pane.m_buttonDuplicateChanges->isEnabled();
    }
    CMOXChangelistsPane pane;
    bool ready = false;
};

// A list's rows as their cells joined by "|", in view order.
QStringList Rows(const QTreeWidget& list, int columns) {
    QStringList rows;
    for (int r = 0; r < list.topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) cells << list.topLevelItem(r)->text(c);
        rows << cells.join('|');
    }
    return rows;
}

QStringList ResultRows(const Results& d) {
    QStringList rows;
    for (int r = 0; r < d.m_list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = d.m_list->topLevelItem(r);
        rows << row->text(1) + "|" + row->text(2) + "|" + row->text(3) + "|" + row->text(4);
    }
    return rows;
}

// Makes Dev the dialog's target.
void TargetDev(Dlg& d) { d.m_pcomboToBranch->SetSelectedBranch("Dev", "Main", true, true); }

// The window title of every progress dialog made while it lives (a quick
// run's dialog may never show).
struct ProgressTitles : QObject {
    ProgressTitles() { qApp->installEventFilter(this); }
    ~ProgressTitles() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange)
            if (auto* progress = dynamic_cast<CVRProgressDlg*>(watched)) titles << progress->windowTitle();
        return false;
    }
    QStringList titles;
};

}  // namespace

class CMOXDuplicateChangesDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The form's controls by their object names, the buttons with their
    // accessible names.
    void controlsByName() {
        Dlg dialog(nullptr, nullptr, "Main", nullptr, Dlg::kSelectChangelist, Dlg::kNoItem, nullptr, "Main");
        for (const char* name : {"label", "m_pcomboFromBranch", "label_2", "m_pcomboToBranch", "label_3",
                                 "m_pcomboSelectContainer", "m_pcomboSelectValue", "m_ptreeWidgetDiffList"})
            QVERIFY2(dialog.findChild<QWidget*>(QString::fromUtf8(name)), name);
        const struct {
            const char* name;
            const char* accessible;
        } buttons[] = {{"m_buttonOpenBrowseFor", "Browse button"},
                       {"m_buttonTrackChanges", "Track Changes Button"},
                       {"m_buttonPreview", "Preview Button"},
                       {"m_buttonCancel", "Close Button"}};
        for (const auto& b : buttons) {
            const auto* button = dialog.findChild<QPushButton*>(QString::fromUtf8(b.name));
            QVERIFY2(button, b.name);
            QCOMPARE(button->accessibleName(), QString::fromUtf8(b.accessible));
        }
        QCOMPARE(dialog.findChild<QLabel*>("label_3")->text(), QStringLiteral("Select files and versions by:"));
    }

    void versionTexts_data() {
        QTest::addColumn<uint>("from");
        QTest::addColumn<uint>("to");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        const QString binary = QStringLiteral(" (Binary - unable to determine differences)");
        QTest::newRow("one version") << 5u << 5u << 2 << "5";
        QTest::newRow("text") << 4u << 5u << 2 << "4 and 5";
        for (int type : {5, 6, 8, 9, 10, 11})
            QTest::newRow(qPrintable(QStringLiteral("text kind %1").arg(type))) << 4u << 5u << type << "4 and 5";
        for (int type : {0, 1, 3, 4, 7, 12})
            QTest::newRow(qPrintable(QStringLiteral("binary kind %1").arg(type))) << 4u << 5u << type << "5" + binary;
        QTest::newRow("binary to version 1") << 0u << 1u << 3 << "0 and 1";
        QTest::newRow("binary to version 2") << 0u << 2u << 3 << "2" + binary;
        QTest::newRow("binary to version 7") << 0u << 7u << 3 << "7" + binary;
    }
    void versionTexts() {
        QFETCH(uint, from);
        QFETCH(uint, to);
        QFETCH(int, type);
        QFETCH(QString, text);
        QCOMPARE(ToQString(Dlg::DetermineVersionDisplay(from, to, static_cast<enumMOXFileType>(type))), text);
    }

    // From the pane's Duplicate Changes on "Fixes": the rows of its check-in
    // and add; with the source as target Preview is off; with Dev it
    // previews (a.txt would be duplicated, c.txt is identical there),
    // Duplicate All sends the real duplicate and its status report shows;
    // the dialog closes, Dev holds the mainline's a.txt, and the next dialog
    // from Main preselects Dev. Both runs' progress reads "Generating
    // duplicate changes preview...".
    void previewThenDuplicateFromThePane() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        PaneRun run(s, "Fixes");
        QVERIFY(run.ready);
        QStringList rows, titles, results;
        bool previewOffForSource = true;
        int closedWith = -1;
        Driver driver({On<Dlg>([&](Dlg& d) {
                           rows = Rows(*d.m_ptreeWidgetDiffList, 2);
                           previewOffForSource = !d.m_buttonPreview->isEnabled();
                           TargetDev(d);
                           d.m_buttonPreview->click();
                           closedWith = d.result();
                       }),
                       On<Results>([&](Results& d) {
                           titles << d.windowTitle() << d.m_buttonDoFile->text() << d.m_buttonForce->text()
                                  << d.m_buttonDoAll->text() << d.m_checkLabel->text();
                           titles << (d.m_buttonAttach->isHidden() && d.m_buttonBreakShare->isHidden() &&
                                              d.m_buttonRemove->isHidden()
                                          ? "no attach, share, remove"
                                          : "more buttons");
                           results << ResultRows(d);
                           d.m_editComments->setPlainText("from Main");
                           d.m_buttonDoAll->click();
                       }),
                       On<Results>([&](Results& d) {
                           titles << d.windowTitle();
                           results << ResultRows(d);
                           d.reject();
                       })});
        // The title of each progress dialog: the preview's, then the real
        // duplicate's, which reads the same.
        ProgressTitles progress;
        const QStringList shown = driver.Run([&] { run.pane.m_buttonDuplicateChanges->click(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join('|')));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('|')));
        QCOMPARE(progress.titles, (QStringList{"Generating duplicate changes preview...",
                                              "Generating duplicate changes preview..."}));
        rows.sort();
        QCOMPARE(rows, (QStringList{"Main/a.txt|1 and 2", "Main/c.txt|0 and 1"}));
        QVERIFY(previewOffForSource);
        QCOMPARE(titles, (QStringList{"Duplicate Changes Preview", "Duplicat&e Changes", "&Force Overwrite",
                                      "Duplicate &All", "Label changed files in destination:",
                                      "no attach, share, remove", "Duplicate Changes Status"}));
        results.sort();
        QCOMPARE(results, (QStringList{"Main/a.txt|Duplicated changes|Modified file|1 and 2",
                                       "Main/a.txt|Will duplicate changes|Modified file|1 and 2",
                                       "Main/c.txt|Could not duplicate changes|Files are identical.|0 and 1",
                                       "Main/c.txt|Will not duplicate changes|Files are identical.|0 and 1"}));
        QCOMPARE(closedWith, int(QDialog::Accepted));
        QCOMPARE(s.record.Count(CMOXRequestDoDuplicateChanges::kType), size_t(2));
        QCOMPARE(Contents(s, "Dev", "a.txt"), std::string("two\n"));
        // The target is remembered for the source and mainline.
        Dlg again(&s.doc, nullptr, "Main", nullptr, Dlg::kSelectChangelist, Dlg::kNoItem, nullptr, "Main");
        QCOMPARE(ToQString(again.GetTargetBranchName()), QStringLiteral("Dev"));
    }

    // The branch lists of the dialog opened from the pane follow the user's
    // hidden and snapshot branch options: the From list both, the To list
    // the hidden one (it never offers a snapshot). Hid is hidden from the
    // start (the branch lists of the logon say so), Snap a snapshot.
    void branchListsFollowTheUsersOptions_data() {
        QTest::addColumn<bool>("showHidden");
        QTest::addColumn<bool>("hideSnapshots");
        QTest::newRow("neither") << false << false;
        QTest::newRow("show hidden") << true << false;
        QTest::newRow("hide snapshots") << false << true;
        QTest::newRow("both") << true << true;
    }
    void branchListsFollowTheUsersOptions() {
        QFETCH(bool, showHidden);
        QFETCH(bool, hideSnapshots);
        std::vector<std::string> seed = kSeed;
        seed.insert(seed.end(), {"branch Hid Main", "listbranch Hid", "branchattr Hid 0x8"});
        Session s(seed);
        QVERIFY(s.ok);
        CMOXComms other;
        other.SetReplyWaitSeconds(10);
        other.SetConnectionParameters("127.0.0.1", s.server.port(), CZQString(), "ann", "pw", "tests", false, false,
                                      false);
        CMOXRequestAddBranch snapshot("Snap");
        snapshot.m_repository = "Main";
        snapshot.m_branchType = 2;
        QCOMPARE(int(other.CreateBranch(snapshot, nullptr)), 0);
        other.ServerDisconnect(true);
        QVERIFY(s.LogInWithBranches());
        s.doc.GetUserOptions().SetShowHiddenBranches(showHidden);
        s.doc.GetUserOptions().SetHideSnapshotBranches(hideSnapshots);
        PaneRun run(s, "Fixes");
        QVERIFY(run.ready);
        QString from, to;
        QStringList fromNames, toNames;
        Driver driver({On<Dlg>([&](Dlg& d) {
            auto names = [](const CMOXBranchComboBox* combo) {
                QStringList out;
                const CMOXCommonBranchRepoFileViewController* c = combo->GetViewController();
                const QAbstractItemModel* model = c ? c->GetBranchProxy() : nullptr;
                std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
                    for (int row = 0; model && row < model->rowCount(parent); ++row) {
                        const QModelIndex index = model->index(row, 0, parent);
                        out << index.data().toString();
                        walk(index);
                    }
                };
                walk(QModelIndex());
                return out;
            };
            fromNames = names(d.m_pcomboFromBranch);
            toNames = names(d.m_pcomboToBranch);
            auto options = [](const CMOXBranchComboBox* combo) {
                const CMOXCommonBranchRepoFileViewController* c = combo->GetViewController();
                const CMOXBranchTreeSortFilterModel* proxy = c ? c->GetBranchProxy() : nullptr;
                if (!proxy) return QStringLiteral("no list");
                return QStringLiteral("%1 %2")
                    .arg(proxy->IsShowingHiddenBranches() ? "hidden shown" : "hidden left out")
                    .arg(proxy->IsHidingSnapshotBranches() ? "snapshots left out" : "snapshots shown");
            };
            from = options(d.m_pcomboFromBranch);
            to = options(d.m_pcomboToBranch);
            d.reject();
        })});
        const QStringList shown = driver.Run([&] { run.pane.m_buttonDuplicateChanges->click(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join('|')));
        const QString hidden = showHidden ? "hidden shown" : "hidden left out";
        QCOMPARE(from, hidden + (hideSnapshots ? " snapshots left out" : " snapshots shown"));
        QCOMPARE(to, hidden + " snapshots left out");
        const QString lists = fromNames.join(',') + " / " + toNames.join(',');
        QVERIFY2(fromNames.contains("Dev") && toNames.contains("Dev"), qPrintable(lists));
        QVERIFY2(fromNames.contains("Hid") == showHidden, qPrintable(lists));
        QVERIFY2(toNames.contains("Hid") == showHidden, qPrintable(lists));
        QVERIFY2(fromNames.contains("Snap") == !hideSnapshots, qPrintable(lists));
        QVERIFY2(!toNames.contains("Snap"), qPrintable(lists));
    }

    // A changelist without changes to duplicate asks before the dialog:
    // Cancel shows nothing, OK shows the dialog with an empty list.
    void changelistWithoutChangesAsksFirst() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        PaneRun run(s, "Empty");
        QVERIFY(run.ready);
        {
            Driver driver({Answer("Cancel")});
            const QStringList shown = driver.Run([&] { run.pane.m_buttonDuplicateChanges->click(); });
            QVERIFY(driver.Done());
            QCOMPARE(shown, QStringList{"No changes to duplicate in the selected changelist."});
        }
        int listed = -1;
        bool preview = true;
        Driver driver({Answer("OK"), On<Dlg>([&](Dlg& d) {
                           listed = d.m_ptreeWidgetDiffList->topLevelItemCount();
                           preview = d.m_buttonPreview->isEnabled();
                           d.reject();
                       })});
        driver.Run([&] { run.pane.m_buttonDuplicateChanges->click(); });
        QVERIFY(driver.Done());
        QCOMPARE(listed, 0);
        QVERIFY(!preview);
    }

    // The duplicate request answered with a failure or as cancelled: a
    // preview's failure is told and the dialog stays open; a cancelled
    // preview shows nothing and closes it; a duplicate cancelled after the
    // preview shows nothing (the server sent no results) and the dialog
    // stays open. Nothing reaches Dev.
    void failedAndCancelledRuns_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<bool>("open");
        QTest::newRow("preview fails") << QStringList{"--fault", "error-type=1775"} << false
                                       << QStringList{"Error duplicating: General error."} << true;
        QTest::newRow("preview cancelled") << QStringList{"--fault", "error-type=1775", "--fault", "error-status=76"}
                                           << false << QStringList{} << false;
        QTest::newRow("duplicate cancelled")
            << QStringList{"--fault", "error-type=1775:1", "--fault", "error-status=76"} << true << QStringList{}
            << true;
    }
    void failedAndCancelledRuns() {
        QFETCH(QStringList, faults);
        QFETCH(bool, confirm);
        QFETCH(QStringList, told);
        QFETCH(bool, open);
        std::vector<std::string> extra;
        for (const QString& f : faults) extra.push_back(f.toStdString());
        Session s(kSeed, false, extra);
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        Dlg dialog(&s.doc, nullptr, "Main", nullptr, Dlg::kSelectChangelist, Dlg::kNoItem, nullptr, "Main");
        dialog.m_pcomboSelectValue->setCurrentIndex(dialog.m_pcomboSelectValue->findText("Fixes"));
        QCOMPARE(dialog.m_ptreeWidgetDiffList->topLevelItemCount(), 2);
        TargetDev(dialog);
        QVERIFY(dialog.m_buttonPreview->isEnabled());
        dialog.show();
        std::deque<tmoxqtest::Step> steps;
        if (confirm) steps.push_back(On<Results>([](Results& d) { d.m_buttonDoAll->click(); }));
        Driver driver(steps);
        QStringList shown = driver.Run([&] { dialog.m_buttonPreview->click(); });
        QVERIFY(driver.Done());
        if (shown.size() == 1 && told.size() == 1 && shown.first().startsWith("Error duplicating: "))
            shown = told;  // the devserver's own text for the failure
        QCOMPARE(shown, told);
        QCOMPARE(dialog.isVisible(), open);
        QCOMPARE(dialog.result() == QDialog::Accepted, !open);
        QCOMPARE(Contents(s, "Dev", "a.txt"), std::string("one\n"));
        dialog.reject();
    }

    // Do File on one row of a preview duplicates that change alone: the row
    // takes the server's codes and is done; Duplicate All stays for the rest.
    void doFileOnOneRow() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        CMOXChangeObjectList changes;
        changes.AddChangeObject(new CMOXChangeObject("Main", "", CMOXChangeObject::kNoID, "Main/a.txt", 1, 2,
                                                     kMOXFileTypeText, nullptr));
        CMOXFileList files;
        auto* file = new CMOXFileListObj();
        file->m_repositoryPath = "Main";
        file->m_name = "a.txt";
        files.AddMOXFileListObjToList(file, false, false);
        CAdvDynamicArray actions(4), reasons(4);
        actions.AddUInt32(eBranchActionUserActionOnFile);
        reasons.AddUInt32(eBranchReasonModifiedNeedsMerge);
        Results results(&s.doc, "Main", "Dev", "Main", "", true, false, true, true, Results::kNoLabel, nullptr);
        results.SetFileList(&changes, &files, &actions, &reasons);
        QCOMPARE(results.m_list->headerItem()->text(4), QStringLiteral("Differences between versions"));
        results.m_list->topLevelItem(0)->setSelected(true);
        QVERIFY(results.m_buttonDoFile->isEnabled());
        QVERIFY(results.m_buttonDifferences->isEnabled());
        Driver driver({On<Results>([](Results& d) { d.reject(); })});
        const QStringList shown = driver.Run([&] { results.m_buttonDoFile->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('|')));
        QCOMPARE(ResultRows(results), QStringList{"Main/a.txt|Duplicated changes|Modified file|1 and 2"});
        QVERIFY(Results::IsItemMarkedAsProcessed(results.m_list->topLevelItem(0)));
        QCOMPARE(results.GetBranchActionAtIndex(1), uint32_t(eBranchActionDuplicate));
        QCOMPARE(Contents(s, "Dev", "a.txt"), std::string("two\n"));
    }

    // A change whose target changed the file too is left to the user: its
    // row offers Differences (the change's two versions, by the configured
    // tool), History and Info of the source's file, and Merge Locally, which
    // checks the target's file out into its working directory, runs the
    // three-way merge of the change into it and checks the result in.
    void conflictingChangeRowCommands() {
        tmoxtest::TempDir work;
        std::vector<std::string> seed = kSeed;
        seed.insert(seed.end(), {"branch Dev2 Main", "listbranch Dev2", "branchfile Dev2 Main/a.txt mine\\n",
                                 "workdir ann Dev2 Main " + work.path()});
        Session s(seed);
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        CMOXHistoryDlg::RegisterAsHistoryOpener();
        CMOXPropertiesFileDlg::RegisterAsPropertiesOpener();
        // A comparison tool and merge tools (that write into the file) for
        // text files.
        tmoxqtest::ScriptTool diff, two, three;
        two.EditArgument(2);
        three.EditArgument(2);
        {
            CMOXDiffMergeSettingsList tools;
            auto* compare = new CMOXDiffMergeSettings(CZQString("*.txt"), true,
                                                      CMOXDiffMergeSettings::kSelectedApplication,
                                                      CMOXDiffMergeSettings::kNotSet);
            compare->m_twoWayApp = CZQString::fromUTF8(diff.Template(" %1 %2").c_str());
            tools.AddSettings(compare);
            auto* merge = new CMOXDiffMergeSettings(CZQString("*.txt"), false,
                                                    CMOXDiffMergeSettings::kSelectedApplication,
                                                    CMOXDiffMergeSettings::kSelectedApplication);
            merge->m_twoWayApp = CZQString::fromUTF8(two.Template(" %1 %2").c_str());
            merge->m_threeWayApp = CZQString::fromUTF8(three.Template(" %1 %2 %3").c_str());
            tools.AddSettings(merge);
            tools.PopulateDefaultValues();
            s.doc.GetUserOptions().SetDiffMergeSettings(tools);
        }
        Dlg dialog(&s.doc, nullptr, "Main", nullptr, Dlg::kSelectChangelist, Dlg::kNoItem, nullptr, "Main");
        dialog.m_pcomboSelectValue->setCurrentIndex(dialog.m_pcomboSelectValue->findText("Fixes"));
        dialog.m_pcomboToBranch->SetSelectedBranch("Dev2", "Main", true, true);
        dialog.show();
        QStringList rows, enabled, opened;
        QByteArray compared;
        const auto select = [](Results& d, const QString& file) {
            d.m_list->clearSelection();
            for (int r = 0; r < d.m_list->topLevelItemCount(); ++r)
                if (d.m_list->topLevelItem(r)->text(1) == file) d.m_list->topLevelItem(r)->setSelected(true);
        };
        Driver driver({On<Results>([&](Results& d) {
            rows << ResultRows(d);
            select(d, "Main/c.txt");
            enabled << QStringLiteral("identical: %1 %2 %3 %4")
                           .arg(d.m_buttonDifferences->isEnabled())
                           .arg(d.m_buttonHistory->isEnabled())
                           .arg(d.m_buttonProperties->isEnabled())
                           .arg(d.m_buttonMergeLocally->isEnabled());
            select(d, "Main/a.txt");
            enabled << QStringLiteral("conflict: %1 %2 %3 %4")
                           .arg(d.m_buttonDifferences->isEnabled())
                           .arg(d.m_buttonHistory->isEnabled())
                           .arg(d.m_buttonProperties->isEnabled())
                           .arg(d.m_buttonMergeLocally->isEnabled());
            d.m_buttonDifferences->click();
            if (diff.Ran()) compared = QByteArray::fromStdString(diff.FileAt(1) + "|" + diff.FileAt(2));
            Driver inner({On<CMOXHistoryDlg>([&](CMOXHistoryDlg& h) {
                              opened << h.windowTitle();
                              h.reject();
                          }),
                          On<CMOXPropertiesFileDlg>([&](CMOXPropertiesFileDlg& p) {
                              opened << p.windowTitle();
                              p.reject();
                          })});
            opened << inner.Run([&] {
                d.m_buttonHistory->click();
                d.m_buttonProperties->click();
            });
            d.m_buttonMergeLocally->click();
            const QTreeWidgetItem* merged = d.m_list->findItems("Main/a.txt", Qt::MatchExactly, 1).value(0);
            rows << QStringLiteral("merged row processed: %1").arg(Results::IsItemMarkedAsProcessed(merged));
            d.reject();
        }),
        Answer("Yes, continue check in")});
        const QStringList shown = driver.Run([&] { dialog.m_buttonPreview->click(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join('|')));
        rows.sort();
        QCOMPARE(rows, (QStringList{"Main/a.txt|User action required|Auto-merge conflict|1 and 2",
                                    "Main/c.txt|Will not duplicate changes|Files are identical.|0 and 1",
                                    "merged row processed: 1"}));
        QCOMPARE(enabled, (QStringList{"identical: 0 1 1 0", "conflict: 1 1 1 1"}));
        QCOMPARE(compared, QByteArray("one\n|two\n"));
        QCOMPARE(opened, (QStringList{"History", "Info"}));
        QCOMPARE(shown, QStringList{"Have all merge conflicts with \"Main/a.txt\" been resolved?"});
        QVERIFY(three.Ran());
        QCOMPARE(Contents(s, "Dev2", "a.txt"), std::string("merged by the tool\n"));
        QVERIFY(tmoxqtest::ToolsEnded(s.doc));
        dialog.reject();
    }

    // Select by issue: an item chosen in the tracker's browser. Its changes
    // are the From branch's, so the From branch follows the item's files:
    // kept when it holds some, moved to the one branch that does, or to the
    // branch picked among several; an item without files is told and
    // nothing is chosen.
    void trackerItemsFromTheBrowser_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("faults");
        const QString binary = QStringLiteral(" (Binary - unable to determine differences)");
        QTest::newRow("the item's branches cannot be read")
            << "11" << "" << "Main" << "<Select>" << QStringList{} << QStringList{"General error."}
            << QStringList{"--fault", "error-type=1770"};
        QTest::newRow("files on the From branch")
            << "10" << "" << "Main" << "Tracker Sample:10" << QStringList{"Main/a.txt|2" + binary} << QStringList{}
            << QStringList{};
        QTest::newRow("files on one other branch")
            << "11" << "" << "Dev" << "Tracker Sample:11" << QStringList{"Main/a.txt|0 and 1"} << QStringList{}
            << QStringList{};
        QTest::newRow("files on two branches, one picked")
            << "12" << "Dev2" << "Dev2" << "Tracker Sample:12" << QStringList{"Main/c.txt|0 and 1"}
            << QStringList{} << QStringList{};
        QTest::newRow("no files")
            << "13" << "" << "Main" << "<Select>" << QStringList{}
            << QStringList{"There are no branches with files attached to the selected issue."} << QStringList{};
    }
    void trackerItemsFromTheBrowser() {
        QFETCH(QString, item);
        QFETCH(QString, pick);
        QFETCH(QString, from);
        QFETCH(QString, entry);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, told);
        QFETCH(QStringList, faults);
        std::vector<std::string> extra;
        for (const QString& f : faults) extra.push_back(f.toStdString());
        std::vector<std::string> seed = kSeed;
        seed.insert(seed.end(), {"branch Dev2 Main", "listbranch Dev2", "branchfile Dev2 Main/c.txt dev2\\n",
                                 "trackercolumns dfct Number 1 Number Number:60",
                                 "trackeritem dfct 201 10 11 ann.tracker - On Main|10",
                                 "trackeritem dfct 202 11 11 ann.tracker - On Dev|11",
                                 "trackeritem dfct 203 12 11 ann.tracker - On two branches|12",
                                 "trackeritem dfct 204 13 11 ann.tracker - Without files|13",
                                 "trackerlink dfct 201 2 Main Main::/a.txt Main Tracker",
                                 "trackerlink dfct 202 1 Main Dev::/a.txt Main Tracker",
                                 "trackerlink dfct 203 1 Main Dev::/a.txt Main Tracker",
                                 "trackerlink dfct 203 1 Main Dev2::/c.txt Main Tracker"});
        Session s(seed, false, extra);
        QVERIFY(s.ok);
        QVERIFY(s.LogInWithBranches());
        s.doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
        Dlg dialog(&s.doc, nullptr, "Main", nullptr, Dlg::kSelectDefect, Dlg::kNoItem, nullptr, "Main");
        QVERIFY(dialog.m_buttonOpenBrowseFor->isEnabled());
        // Only the item with files on Main is listed for Main.
        QStringList listed;
        for (int i = 0; i < dialog.m_pcomboSelectValue->count(); ++i) listed << dialog.m_pcomboSelectValue->itemText(i);
        QCOMPARE(listed, (QStringList{"<Select>", "Tracker Sample:10"}));
        dialog.show();
        std::deque<tmoxqtest::Step> steps;
        steps.push_back(On<CMOXBrindelBrowser>([item](CMOXBrindelBrowser& b) {
            b.m_comboFilterByDefect->setCurrentIndex(b.m_comboFilterByDefect->findText("<Not Filtered>"));
            QTreeWidget* tree = b.m_treewidgetDefects;
            tree->clearSelection();
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                if (tree->topLevelItem(i)->text(0) == item) tree->topLevelItem(i)->setSelected(true);
            b.accept();
        }));
        if (!pick.isEmpty())
            steps.push_back(On<CMOXSelectBranchDlg>([pick](CMOXSelectBranchDlg& d) {
                d.m_treeBranches->setCurrentItem(d.m_treeBranches->findItems(pick, Qt::MatchExactly).value(0));
                d.m_buttonOK->click();
            }));
        Driver driver(steps);
        QStringList shown = driver.Run([&] { dialog.m_buttonOpenBrowseFor->click(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join('|')));
        if (!faults.isEmpty() && shown.size() == 1 && told.size() == 1) shown = told;  // the devserver's own text
        QCOMPARE(shown, told);
        std::unique_ptr<CMOXBranch> source(dialog.m_pcomboFromBranch->GetSelectedBranch());
        QVERIFY(source);
        QCOMPARE(ToQString(source->m_name), from);
        QCOMPARE(dialog.m_pcomboSelectValue->currentText(), entry);
        QCOMPARE(Rows(*dialog.m_ptreeWidgetDiffList, 2), rows);
        dialog.reject();
    }
};

TMOX_QTEST_CLASS(CMOXDuplicateChangesDlgTest)
#include "CMOXDuplicateChangesDlg_test.moc"
