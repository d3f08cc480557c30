// Branch Maintenance from the main window through the devserver: the
// branches of the mainline in their tree; freeze, hide, remove, restore and
// destroy as the server then lists them; a workspace branch made a baseline
// through Change Type; a remove whose second request fails stops before the
// third and is told once; a template given up through Edit Template; an
// index page refreshed by its timer's slot until the branch is indexed;
// Save As starting in, and remembering, its own folder; the saved layout
// carried into the next opening, and layouts of the wrong shape refused.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/containers/LArray.h"
#include "gui/branchmaint/CMOXBranchIndexDetailsDlg.h"
#include "gui/branchmaint/CMOXBranchMaintenanceDlg.h"
#include "gui/branchmaint/CMOXBranchMaintenanceTreeView.h"
#include "gui/operations/CMOXBranchTemplateFrame.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/workdirs/CChangeBranchTypeDlg.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "support/DevServer.h"
#include "protocol/CMOXRequestGetBranchTemplate.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::On;

// Test data for one branch, handed to MakeBranches through Session. An empty parent places the
// branch directly under the mainline Demo; type 0 is listed as Workspace and type 1 as Baseline.
// So {"Feature", "Rel", 1, false} later shows up as ">>Feature:Baseline", two levels below Demo.
struct NewBranch {
    const char* name;
    const char* parent;
    int16_t type;
    bool templated;
    // The template's repositories (templated only); none: Demo/src and
    // Demo/doc.
    std::vector<const char*> included = {};
};

// Branches made through the server in order, each under its parent.
bool MakeBranches(const tmoxtest::DevServer& server, std::initializer_list<NewBranch> branches) {
    // The branches are made over a connection of their own, because the main window does not exist
    // yet when Session calls this.
    CMOXComms other;
    other.SetReplyWaitSeconds(10);
    other.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "demo", "demo", "tests", false, false,
                                  false);
    // Each branch is a separate request, so a parent has to stand before its children in the list:
    // "Rel" before "Feature", "Beta" before "Kid".
    for (const NewBranch& b : branches) {
        CMOXRequestAddBranch add(b.name);
        add.m_repository = "Demo";
        add.m_parentBranch = b.parent;
        add.m_branchType = b.type;
        if (b.templated) {
            // An empty list means the two default repositories, not an empty template. The list is
            // looked at only when templated is set, so paths given for a plain branch have no
            // effect.
            const std::vector<const char*> paths = b.included.empty() ? std::vector<const char*>{"Demo/src", "Demo/doc"}
                                                                       : b.included;
            for (const char* path : paths) add.m_template.AddIncludedPath(path, 0xFFFFFFFFu);
        }
        // The first failure ends the whole run. Session::ok then stays false and the test stops at
        // its first QVERIFY instead of working on half a tree.
        if (other.CreateBranch(add, nullptr) != 0) return false;
    }
    other.ServerDisconnect(true);
    return true;
}

// The rows in tree order: indent, name, type and the state columns.
QStringList Rows(const CMOXBranchMaintenanceDlg& dialog) {
    QStringList rows;
    for (CMOXBranchMaintenanceTreeViewItem* row : dialog.m_treewidgetBranches->AllItems()) {
        int depth = 0;
        // Depth is the number of parents above the row: Demo has none, Rel has one and Feature
        // under Rel has two, giving the prefixes "", ">" and ">>".
        for (QTreeWidgetItem* up = row->parent(); up; up = up->parent()) ++depth;
        QStringList cells;
        // The row class has a text() of its own, which Select calls without a column, so the base
        // class is named here to read a given column. An empty template column leaves two colons
        // together, as in "Rel:Baseline::frozen:active:visible". Columns not in this list can
        // change without failing the comparisons.
        for (int column : {0, 1, 2, 4, 5, 7}) cells << row->QTreeWidgetItem::text(column);
        // The suffix reports whether the tree widget hides the row, which is separate from the
        // branch's own hidden state in column 7. A row can have both: "Old" ends as
        // "...:active:hidden (hidden)".
        rows << QString(depth, QLatin1Char('>')) + cells.join(QLatin1Char(':')) + (row->isHidden() ? " (hidden)" : "");
    }
    return rows;
}

// Makes the named rows the whole selection and tells whether each name was matched once. A missing
// name or two rows of the same name make the counts differ and give false. Names are compared
// exactly, including case.
bool Select(CMOXBranchMaintenanceDlg& dialog, const QStringList& names) {
    // Without this, rows chosen by an earlier step would stay selected, and the next button would
    // act on them as well.
    dialog.m_treewidgetBranches->clearSelection();
    int found = 0;
    for (CMOXBranchMaintenanceTreeViewItem* row : dialog.m_treewidgetBranches->AllItems())
        if (names.contains(row->text())) {
            row->setSelected(true);
            ++found;
        }
    return found == names.size();
}

// Builds the step that fills in and accepts the comments dialog. The title and the branch field
// are noted before OK closes it, for instance "Remove Branch Feature". Both pointers are kept
// until the step runs, so the text and the list must outlive the driver's run.
tmoxqtest::Step Comment(const char* text, QStringList* seen = nullptr) {
    return On<CGenericFilesCommentsDlg>([text, seen](CGenericFilesCommentsDlg& d) {
        if (seen) *seen << d.windowTitle() + " " + d.m_peditBranch->text();
        d.m_peditComments->setPlainText(QString::fromUtf8(text));
        d.m_buttonOK->click();
    });
}

// The branches the server lists for maintenance: name, type, and "frozen",
// "hidden", "removed" and "templated" where they apply.
QStringList ServerBranches(CMOXDocWindow& window) {
    // The call hands the list back through the raw pointer, and the unique_ptr then owns it and
    // frees it on return. If the pointer stays null, the loop below does not run and the result is
    // an empty list, which fails the caller's comparison instead of crashing.
    CMOXBranchList* raw = nullptr;
    window.Comms()->GetBranchListForRestoreDestroy(raw, nullptr);
    std::unique_ptr<CMOXBranchList> list(raw);
    QStringList out;
    // Positions in a CMOXBranchList are counted from 1, so the last valid one is GetCount()
    // itself.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXBranch* b = list->FetchMOXBranchAt(i);
        QString line = ToQString(b->m_name) + ":" + QString::number(b->m_type);
        if (b->m_flags & CMOXBranch::kFlagFrozen) line += " frozen";
        if (b->m_flags & CMOXBranch::kFlagHidden) line += " hidden";
        if (b->m_flags & CMOXBranch::kFlagTemplated) line += " templated";
        // Removal is asked through IsMarkedForDeletion and added last, so a branch with several
        // marks reads in the order frozen, hidden, templated, removed. A removed but not destroyed
        // branch is still listed, as "Alpha:1 removed".
        if (b->IsMarkedForDeletion()) line += " removed";
        out << line;
    }
    // Sorting makes the result independent of the order the server answers in. Expected lists in
    // the tests must therefore be written in sorted order.
    out.sort();
    return out;
}

// The show boxes in the order of the saved layout.
std::vector<QCheckBox*> Boxes(const CMOXBranchMaintenanceDlg& d) {
    // The layout test relies on these positions: its chosen and started lists are indexed the same
    // way, and the last five segments of the saved text follow the same order.
    return {d.m_checkShowHidden, d.m_checkShowInactive, d.m_checkShowRemoved, d.m_checkShowAllPrivate,
            d.m_checkIgnoreBranchSecurity};
}

// The widget's picture into TMOX_SCREENSHOT_DIR when that is set.
void Picture(QWidget& widget, const char* name) {
    // An unset variable and an empty one both give an empty string, and then nothing is written.
    // The result of save() is not looked at, so a picture that cannot be written does not fail a
    // test.
    const QString folder = qEnvironmentVariable("TMOX_SCREENSHOT_DIR");
    if (!folder.isEmpty()) widget.grab().save(folder + "/" + QString::fromUtf8(name));
}

// One server with its branches and a logged-in main window, made afresh for each test. Members are
// destroyed in reverse order, so the window goes before the server it talks to, and the server
// before the record of its requests. Keep that order when adding members.
struct Session {
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    bool ok = false;
    // On an early return the window is still null and ok is false, so a test must check ok before
    // it touches window or command().
    Session(std::initializer_list<NewBranch> branches, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = record.ServerArgs();
        // These two files give Demo the repositories Demo/src and Demo/doc, the same two that a
        // templated branch includes by default. Each description needs its own "--line" in front
        // of it.
        for (const char* line : {"file Demo/src/main.c text 1 0 int main;", "file Demo/doc/read.txt text 1 0 read"})
            args.insert(args.end(), {"--line", line});
        args.insert(args.end(), extra.begin(), extra.end());
        // The branches have to be in place before the window is created and logs in, so that no
        // test depends on the window noticing them afterwards.
        if (!mainwintest::StartServer(server, args) || !MakeBranches(server, branches)) return;
        mainwintest::SaveServer(server.port(), "demo", "demo");
        window.reset(new CMOXDocWindow);
        ok = mainwintest::LogInWithSourceViewAt(*window, "Demo") != nullptr;
    }
    // Follows the window pointer without a check, so it may be called only after ok was found
    // true.
    QAction* command() { return window->GetActions().actionBranchMaintenance->m_pMenuAction; }
};

}  // namespace

// Each private slot is run by Qt Test as a test of its own. The tests share a pattern: a list of
// steps is given to the driver, Run triggers the command, and each step works on the modal dialog
// then in front. A maintenance step after a comment or warning step sees the same dialog again,
// now with the result. Values are gathered in locals and mostly compared after Run.
class CMOXDocWindowBranchMaintenanceTest : public QObject {
    Q_OBJECT

private slots:
    void freezeHideRemoveRestoreDestroy() {
        // Made in the order Rel, Old, Feature, Mine, but the tree lists siblings by name. The rows
        // are therefore Demo 0, Mine 1, Old 2, Rel 3 and Feature 4, and the checks further down
        // index them by these numbers.
        Session s({{"Rel", "", 1, false}, {"Old", "", 1, false}, {"Feature", "Rel", 1, false}, {"Mine", "", 0, false}});
        QVERIFY(s.ok);
        // Polls for up to five seconds while events are processed, since the command need not be
        // enabled at the moment the login returns.
        QTRY_VERIFY_WITH_TIMEOUT(s.command()->isEnabled(), 5000);
        QStringList listed, afterFreeze, afterHide, afterRemove, afterRestore, afterDestroy, afterType, comments;
        bool removeOffForMainline = false, destroyedLeftSelection = false;
        tmoxqtest::Driver driver({
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                listed = Rows(d);
                Picture(d, "branch-maintenance-test.png");
                // Inside a step QVERIFY returns from the lambda only. The failure is recorded, but
                // the buttons below it are not clicked and the test function itself goes on.
                QVERIFY(Select(d, {"Demo"}));
                removeOffForMainline = !d.m_buttonRemove->isEnabled() && !d.m_buttonDestroy->isEnabled();
                QVERIFY(Select(d, {"Rel"}));
                // The click comes last in the step because it brings up the warning answered next.
                // Its effect is read at the start of the following maintenance step.
                d.m_buttonToggleFrozen->click();
            }),
            // The attribute warnings' buttons have no mnemonics.
            Answer("Yes"),
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                afterFreeze = Rows(d);
                QVERIFY(Select(d, {"Old"}));
                d.m_buttonToggleHidden->click();
            }),
            Answer("Yes"),
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                afterHide = Rows(d);
                QVERIFY(Select(d, {"Feature"}));
                d.m_buttonRemove->click();
            }),
            Comment("not needed", &comments),
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                afterRemove = Rows(d);
                // No new Select is made here: Feature must still be selected after its removal,
                // and Restore must have become available for it.
                QVERIFY(d.m_buttonRestore->isEnabled());
                d.m_buttonRestore->click();
            }),
            Comment("needed after all", &comments),
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                afterRestore = Rows(d);
                QVERIFY(Select(d, {"Old"}));
                d.m_buttonDestroy->click();
            }),
            Answer("&Yes"),
            Comment("gone", &comments),
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                afterDestroy = Rows(d);
                LArray selectedRows(sizeof(void*));
                // Read before the next Select, which would replace the selection and hide a
                // leftover row.
                destroyedLeftSelection =
                    d.m_treewidgetBranches->GetSelectedItems(selectedRows) == 0 && !d.m_buttonDestroy->isEnabled();
                QVERIFY(Select(d, {"Mine"}));
                QVERIFY(d.m_buttonChangeType->isEnabled());
                d.m_buttonChangeType->click();
            }),
            On<CChangeBranchTypeDlg>([](CChangeBranchTypeDlg& d) {
                d.m_comboType->setCurrentIndex(d.m_comboType->findText("Baseline"));
                // Qt sends activated only for a choice made by the user, not for setCurrentIndex,
                // so the signal is emitted by hand to let the dialog react as it would to a real
                // choice.
                emit d.m_comboType->activated(d.m_comboType->currentIndex());
                d.m_editComments->setPlainText("shared now");
                d.m_buttonOK->click();
            }),
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                afterType = Rows(d);
                d.m_buttonClose->click();
            }),
        });
        const QStringList boxes = driver.Run([&] { s.command()->trigger(); });
        QVERIFY(driver.Done());
        // The list is exact and in order: freeze, hide and destroy each ask once, while remove,
        // restore and the type change bring up no message box.
        QCOMPARE(boxes, (QStringList{g_cpszFreezeBranchWarning, g_cpszHiddenBranchWarning,
                                     "Are you sure you want to destroy the selected branches?\nThere is no undo "
                                     "available."}));
        QVERIFY(removeOffForMainline);
        // Name, type, template, frozen, active, hidden.
        const QStringList start{"Demo:Mainline::unfrozen:active:visible", ">Mine:Workspace::unfrozen:active:visible",
                                ">Old:Baseline::unfrozen:active:visible", ">Rel:Baseline::unfrozen:active:visible",
                                ">>Feature:Baseline::unfrozen:active:visible"};
        QCOMPARE(listed, start);
        // Only the row that was acted on is compared after each action; the index is its place in
        // the starting list.
        QCOMPARE(afterFreeze[3], QStringLiteral(">Rel:Baseline::frozen:active:visible"));
        QCOMPARE(afterHide[2], QStringLiteral(">Old:Baseline::unfrozen:active:hidden"));
        // A removed branch keeps its row and type, but its frozen, active and hidden columns all
        // read N/A until it is restored.
        QCOMPARE(afterRemove[4], QStringLiteral(">>Feature:Baseline::N/A:N/A:N/A"));
        QCOMPARE(afterRestore[4], QStringLiteral(">>Feature:Baseline::unfrozen:active:visible"));
        // The destroyed branch's row is only hidden and stays in the tree, so the rows after it
        // keep their numbers. Its state columns still show the values from before.
        QCOMPARE(afterDestroy[2], QStringLiteral(">Old:Baseline::unfrozen:active:hidden (hidden)"));
        // The destroyed row is no longer selected, so Destroy cannot send it again.
        QVERIFY(destroyedLeftSelection);
        QCOMPARE(afterType[1], QStringLiteral(">Mine:Baseline::unfrozen:active:visible"));
        QCOMPARE(comments, (QStringList{"Remove Branch Feature", "Restore Branch Feature", "Destroy Branch Old"}));
        // The server's view confirms the rows: Old is gone, Feature is back without "removed",
        // Mine has gone from type 0 to 1, and Rel alone is frozen.
        QCOMPARE(ServerBranches(*s.window),
                 (QStringList{"Demo:1", "Feature:1", "Mine:1", "Rel:1 frozen"}));
    }

    // Three branches removed in tree order: the second has a child, which
    // the server refuses; the third is never sent and the refusal is told
    // once.
    void aFailedRequestStopsTheRest() {
        // Kid under Beta is what makes the server refuse Beta. Alpha sorts before Beta and Gamma
        // after it, so there is one request before the refusal and one that must not follow it.
        Session s({{"Alpha", "", 1, false}, {"Beta", "", 1, false}, {"Kid", "Beta", 1, false}, {"Gamma", "", 1, false}});
        QVERIFY(s.ok);
        QTRY_VERIFY_WITH_TIMEOUT(s.command()->isEnabled(), 5000);
        QStringList after;
        tmoxqtest::Driver driver({
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                QVERIFY(Select(d, {"Alpha", "Beta", "Gamma"}));
                QVERIFY(d.m_buttonRemove->isEnabled());
                // One comments dialog serves all three selected branches, which is why a single
                // Comment step follows.
                d.m_buttonRemove->click();
            }),
            Comment("tidy"),
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                after = Rows(d);
                d.m_buttonClose->click();
            }),
        });
        const QStringList boxes = driver.Run([&] { s.command()->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(boxes, QStringList{"Error removing branch: The branch has child branches."});
        // Two requests reached the server: Alpha, accepted, and Beta, refused. Three would mean
        // the removal had carried on to Gamma.
        QCOMPARE(s.record.All(CMOXRequestRemoveBranch::kType).size(), size_t(2));
        // What was done before the failure stands and is shown: Alpha reads N/A, while Beta, Kid
        // and Gamma keep their states.
        QCOMPARE(after, (QStringList{"Demo:Mainline::unfrozen:active:visible", ">Alpha:Baseline::N/A:N/A:N/A",
                                     ">Beta:Baseline::unfrozen:active:visible",
                                     ">>Kid:Baseline::unfrozen:active:visible",
                                     ">Gamma:Baseline::unfrozen:active:visible"}));
        QCOMPARE(ServerBranches(*s.window), (QStringList{"Alpha:1 removed", "Beta:1", "Demo:1", "Gamma:1", "Kid:1"}));
    }

    // A templated branch given up for its template's root: Modify, "Do not
    // use template", OK; the row and the server lose the template, and the
    // repositories the root adds are offered for a rebase.
    void editTemplate() {
        Session s({{"Part", "", 1, true}});
        QVERIFY(s.ok);
        QTRY_VERIFY_WITH_TIMEOUT(s.command()->isEnabled(), 5000);
        QStringList listedTemplate, after;
        QString helpAlias;
        bool modifyFirst = false, groupOffBeforeModify = false, decorated = false;
        // Starts at -1 so that the range check at the end fails if the step never measured
        // anything.
        int modifyOffCentre = -1;
        tmoxqtest::Driver driver({
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                QVERIFY(Select(d, {"Part"}));
                QVERIFY(d.m_buttonTemplate->isEnabled());
                d.m_buttonTemplate->click();
            }),
            On<CMOXBranchTemplateDlg>([&](CMOXBranchTemplateDlg& d) {
                helpAlias = QString::fromUtf8(d.GetF1HelpAlias().GetSafeStringPtr());
                CMOXBranchTemplateFrame* frame = d.m_branchTemplateFrame;
                for (int i = 0; i < frame->m_treeTemplateItems->topLevelItemCount(); ++i)
                    listedTemplate << frame->m_treeTemplateItems->topLevelItem(i)->text(0);
                modifyFirst = frame->m_buttonModify->isEnabled() && frame->m_radioUseTemplate->isChecked();
                // Modify sits in the middle of the template group's row; the
                // repositories keep the tree's indentation.
                modifyOffCentre = std::abs(frame->m_buttonModify->geometry().center().y() -
                                           frame->m_pGroupUseTemplates->geometry().center().y());
                decorated = frame->m_treeTemplateItems->rootIsDecorated();
                Picture(d, "branch-template.png");
                // Has to be read before the click on Modify, as it records the state the frame
                // opens in.
                groupOffBeforeModify = !frame->m_pGroupUseTemplates->isEnabled();
                // Modify comes before the radio button because click() does nothing on a disabled
                // button, and the template group is off when the frame opens.
                frame->m_buttonModify->click();
                frame->m_radioNoTemplate->click();
                d.m_buttonOk->click();
            }),
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                after = Rows(d);
                d.m_buttonClose->click();
            }),
        });
        const QStringList boxes = driver.Run([&] { s.command()->trigger(); });
        QVERIFY(driver.Done());
        // The paths were added as src, then doc; the frame lists them by name.
        QCOMPARE(listedTemplate, (QStringList{"Demo/doc", "Demo/src"}));
        // The branch's own template was asked for by its record id alone.
        QStringList asked;
        for (const std::string& hex : s.record.All(CMOXRequestGetBranchTemplate::kType)) {
            CMOXRequestGetBranchTemplate fetch;
            QVERIFY(tmoxtest::RequestRecord::ReadHex(hex, fetch));
            // Requests with a nonzero m_wantList are left out. For the rest, 0 and 0xFFFFFFFF both
            // count as "no id".
            if (fetch.m_wantList == 0)
                asked << ToQString(fetch.m_mainline) + "|" + ToQString(fetch.m_branch) + "|" +
                             (fetch.m_branchId != 0xFFFFFFFFu && fetch.m_branchId != 0 ? "id" : "no id");
        }
        // Reads as mainline Demo, an empty branch name and a real id. The single entry also shows
        // that the template was fetched just once.
        QCOMPARE(asked, QStringList{"Demo||id"});
        // The frame reads the branch without its indexing information, as
        // does every other reader here.
        QStringList read;
        for (const std::string& hex : s.record.All(CMOXRequestGetBranchProperties::kType)) {
            CMOXRequestGetBranchProperties properties;
            QVERIFY(tmoxtest::RequestRecord::ReadHex(hex, properties));
            if (ToQString(properties.m_branch) == QStringLiteral("Part"))
                read << QString::number(properties.m_indexDetails);
        }
        // Without this check the next one would pass even if no request for Part had been recorded
        // at all.
        QVERIFY(!read.isEmpty());
        QCOMPARE(read.count(QStringLiteral("1")), 0);
        QCOMPARE(helpAlias, QStringLiteral("BranchTemplateBranchMaintenance"));
        QVERIFY(modifyFirst);
        QVERIFY(groupOffBeforeModify);
        // One pixel is allowed because centres are whole numbers and round when a height is even.
        QVERIFY2(modifyOffCentre >= 0 && modifyOffCentre <= 1, qPrintable(QString::number(modifyOffCentre)));
        QVERIFY(decorated);
        // value() gives an empty string when the row is missing, so the comparison fails with a
        // message where [] would stop the program. The empty third column shows that the template
        // is gone.
        QCOMPARE(after.value(1), QStringLiteral(">Part:Baseline::unfrozen:active:visible"));
        QCOMPARE(ServerBranches(*s.window), (QStringList{"Demo:1", "Part:1"}));
        // The root takes in Demo's other repositories: the rebase is offered
        // (and declined).
        QCOMPARE(boxes, QStringList{"Additional repositories have been included in the branch. Do you want to rebase "
                                    "them now?"});
    }

    // A template the server holds that is no valid template (one of its
    // repositories lies inside the other) names no root of its own: given
    // up, the branch takes the root its row in the branch tree names.
    void aTemplateWithoutItsOwnRootTakesTheBranchsRoot() {
        // Demo/src/lib lies inside Demo/src, which is what makes this template invalid although
        // the server accepts and keeps it.
        Session s({{"Nested", "", 1, true, {"Demo/src", "Demo/src/lib"}}});
        QVERIFY(s.ok);
        QTRY_VERIFY_WITH_TIMEOUT(s.command()->isEnabled(), 5000);
        bool accepted = false;
        tmoxqtest::Driver driver({
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                QVERIFY(Select(d, {"Nested"}));
                d.m_buttonTemplate->click();
            }),
            On<CMOXBranchTemplateDlg>([&](CMOXBranchTemplateDlg& d) {
                CMOXBranchTemplateFrame* frame = d.m_branchTemplateFrame;
                frame->m_buttonModify->click();
                frame->m_radioNoTemplate->click();
                d.m_buttonOk->click();
                // Read right after the click: a dialog that had turned OK down would still have
                // its initial result, which is not Accepted.
                accepted = d.result() == QDialog::Accepted;
            }),
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) { d.m_buttonClose->click(); }),
        });
        driver.Run([&] { s.command()->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY(accepted);
        CMOXRequestEditBranchTemplate sent;
        QVERIFY(s.record.ReadLast(CMOXRequestEditBranchTemplate::kType, sent));
        QCOMPARE(ToQString(sent.m_branch), QStringLiteral("Nested"));
        // The edit request carries the new root in m_comment. Here it is Demo, the mainline the
        // branch hangs under, and m_template is null because no template is to be used.
        QCOMPARE(ToQString(sent.m_comment), QStringLiteral("Demo"));
        QVERIFY(!sent.m_template);
        QCOMPARE(ServerBranches(*s.window), (QStringList{"Demo:1", "Nested:1"}));
    }

    // The mainline waiting to be indexed, then in progress, then indexed:
    // each run of the refresh timer's slot reads the branch again, and the
    // timer stops with the indexed page.
    void indexDetailsRefreshUntilIndexed() {
        // The three groups after "branchindex Demo" appear as the three pages below: 0:10 as
        // Waiting at 10, 1:50 as in progress at 50, and the last, with 523, as the indexed page
        // showing 523 MB.
        Session s({}, {"--line", "branchattr Demo 0x80", "--line", "branchindex Demo 0:10 1:50 2:100:523:125:0"});
        QVERIFY(s.ok);
        QTRY_VERIFY_WITH_TIMEOUT(s.command()->isEnabled(), 5000);
        QStringList pages;
        QString status;
        tmoxqtest::Driver driver({
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                d.m_tabBar->setCurrentIndex(1);
                QVERIFY(Select(d, {"Demo"}));
                // The mainline is the first row, so front() is Demo. Column 9 holds the indexing
                // status and, like the columns in Rows, is read through the base class.
                status = d.m_treewidgetBranches->AllItems().front()->QTreeWidgetItem::text(9);
                d.m_buttonIndexDetails->click();
            }),
            On<CMOXBranchIndexDetailsDlg>([&](CMOXBranchIndexDetailsDlg& d) {
                // Takes one snapshot as stack page, label, progress and timer. A missing timer and
                // a stopped one both read "stopped"; a running one gives its interval in
                // milliseconds.
                auto page = [&] {
                    QTimer* timer = d.GetRefreshTimer();
                    pages << QString::number(d.m_stackDetails->currentIndex()) + ":" + d.labelInProgress->text() + ":" +
                                 QString::number(d.progressBarInProgress->value()) + ":" +
                                 (timer && timer->isActive() ? QString::number(timer->interval()) : "stopped");
                };
                page();
                // The slot is called directly, so the test need not wait ten seconds for the
                // timer. The snapshot before it shows what the dialog loaded on opening.
                d.Populate();
                page();
                Picture(d, "branch-index-details.png");
                d.Populate();
                page();
                pages << d.labelCompleteSizeDetail->text() + ", " + d.labelCompleteIndexingTimeDetail->text() + ", " +
                             d.labelCompleteHealthDetail->text() + ", " + d.lineEditBranch->text() + ", " +
                             d.lineEditBranchType->text();
                d.buttonClose->click();
            }),
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) { d.m_buttonClose->click(); }),
        });
        driver.Run([&] { s.command()->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(status, QStringLiteral("10%  (Waiting...)"));
        // On the third snapshot the label and bar still say "Indexing in progress" and 50: they
        // belong to the page no longer shown and keep their last values. Only the page number and
        // the stopped timer tell that indexing is done.
        QCOMPARE(pages, (QStringList{"1:Waiting:10:10000", "1:Indexing in progress:50:10000",
                                     "2:Indexing in progress:50:stopped", "523 MB, 2 min, Healthy, Demo, Mainline"}));
    }

    // Save As twice: the first starts in the home folder and its file's
    // folder is remembered under the dialog's own browse key, where the
    // second starts; the tab-delimited list is written.
    void saveAsRemembersItsOwnFolder() {
        Session s({{"Rel", "", 1, false}});
        QVERIFY(s.ok);
        QTRY_VERIFY_WITH_TIMEOUT(s.command()->isEnabled(), 5000);
        // The folder is deleted when this object goes out of scope, so the file must be read back
        // within this test.
        QTemporaryDir folder;
        const QString file = folder.filePath("branches.txt");
        QStringList starts;
        auto chooseRecordingStart = [&](const QString& path) -> tmoxqtest::Step {
            // The path is captured by copy because the step runs long after this helper has
            // returned. An empty path means the dialog is cancelled once its folder is noted.
            return [&starts, path](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (!dialog) return false;
                // Must come before the file is chosen, since selecting a file elsewhere moves the
                // dialog to that folder.
                starts << dialog->directory().absolutePath();
                if (path.isEmpty()) {
                    dialog->reject();
                    return true;
                }
                // The text has to match a filter the dialog offers. The tab-separated content
                // checked at the end depends on this choice.
                dialog->selectNameFilter("Tab Delimited (*.txt)");
                tmoxqtest::SelectFileIn(*dialog, path);
                // Queued so that the dialog closes after the step has returned and not underneath
                // it. The call goes by name because accept() is protected in QFileDialog.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                return true;
            };
        };
        tmoxqtest::Driver driver({
            On<CMOXBranchMaintenanceDlg>([](CMOXBranchMaintenanceDlg& d) { d.m_buttonSaveAs->click(); }),
            chooseRecordingStart(file),
            On<CMOXBranchMaintenanceDlg>([](CMOXBranchMaintenanceDlg& d) { d.m_buttonSaveAs->click(); }),
            chooseRecordingStart(QString()),
            On<CMOXBranchMaintenanceDlg>([](CMOXBranchMaintenanceDlg& d) { d.m_buttonClose->click(); }),
        });
        const QStringList boxes = driver.Run([&] { s.command()->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" / ")));
        QCOMPARE(CMOXBrowsePathMgr::GetRegKeyNameForBrowser(CMOXBrowsePathMgr::kBranchMaintSaveAs),
                 QStringLiteral("BrowsePath_BranchMaintSaveAs"));
        const QString remembered = QDir(folder.path()).absolutePath();
        // The second start proves that the folder was remembered. That second dialog is cancelled,
        // so the check after this one also shows that cancelling leaves the stored folder alone.
        QCOMPARE(starts, (QStringList{QDir::homePath(), remembered}));
        QCOMPARE(s.window->GetBrowsePathMgr().GetPathForBrowse(CMOXBrowsePathMgr::kBranchMaintSaveAs), remembered);
        // Other kinds keep their own folders.
        QVERIFY(s.window->GetBrowsePathMgr().GetPathForBrowse(CMOXBrowsePathMgr::kReportSaveAs) != remembered);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        // Two tabs follow Mainline because the template column between them is empty. In the next
        // check Rel, one level down, is indented by three spaces and set off by a blank line.
        QVERIFY2(text.startsWith("Demo\tMainline\t\t Frozen: unfrozen"), qPrintable(text));
        QVERIFY2(text.contains("\n\n   Rel\tBaseline\t\t Frozen: unfrozen"), qPrintable(text));
    }

    // The layout: list view and Show hidden chosen in one opening come back
    // in the next (written when the dialog hides); a text of another shape
    // (seven or nine segments, another version) changes nothing, not even
    // the size, while a well-formed one sets size, view and boxes.
    void layoutIsKeptAndWrongShapesAreRefused() {
        Session s({{"Rel", "", 1, false}});
        QVERIFY(s.ok);
        QTRY_VERIFY_WITH_TIMEOUT(s.command()->isEnabled(), 5000);
        QString written;
        QList<bool> started;
        // Each flag starts as the opposite of what is expected, so a second opening that never ran
        // cannot pass for a success.
        bool listBack = false, hiddenBack = false, inactiveBack = true;
        QStringList refusals;
        QString accepted;
        tmoxqtest::Driver driver({
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                for (QCheckBox* box : Boxes(d)) started << box->isChecked();
                d.m_radioListView->click();
                // In the order of Boxes: only Show hidden is on. Together with list view this
                // makes the saved text end in "1|1|0|0|0|0|".
                const bool chosen[] = {true, false, false, false, false};
                for (int i = 0; i < 5; ++i) Boxes(d)[i]->setChecked(chosen[i]);
                CMOXDialogConfiguration_Parts layout(&d);
                written = ToQString(layout.BuildCurrentConfiguration());
                d.m_buttonClose->click();
            }),
            On<CMOXBranchMaintenanceDlg>([&](CMOXBranchMaintenanceDlg& d) {
                // The restored state is read before anything else in this step, because the
                // layouts tried below change the same controls.
                listBack = d.m_radioListView->isChecked();
                hiddenBack = d.m_checkShowHidden->isChecked();
                inactiveBack = d.m_checkShowInactive->isChecked();
                CMOXDialogConfiguration_Parts layout(&d);
                const QString now = ToQString(layout.BuildCurrentConfiguration());
                const QStringList parts = now.split('|');
                // Differs from the 845 by 560 in every text below, so a size taken from a refused
                // layout would be noticed.
                d.resize(700, 420);
                const QSize before = d.size();
                // After the version, a proper text has eight segments: size, columns, view and
                // five boxes. The first two rows have one box too few and one too many; the third
                // differs only in its version. The columns are copied from the current layout, so
                // they cannot be the cause of a refusal.
                const struct {
                    const char* name;
                    QString text;
                } wrong[] = {
                    {"seven segments", "0|845,560|" + parts.value(2) + "|0|0|1|1|0|"},
                    {"nine segments", "0|845,560|" + parts.value(2) + "|0|0|1|1|0|0|1|"},
                    {"version 1", "1|845,560|" + parts.value(2) + "|0|0|1|1|0|0|"},
                };
                for (const auto& row : wrong) {
                    layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(row.text));
                    // List view is on and Show inactive is off at this point, while each text asks
                    // for the reverse of both. A layout applied even in part therefore changes one
                    // of the three values, and its name is noted.
                    if (d.size() != before || !d.m_radioListView->isChecked() || d.m_checkShowInactive->isChecked())
                        refusals << row.name;
                }
                // The same values in the proper shape must be taken, which shows that the shape
                // alone caused the refusals. The flags 0|0|1|1|0|0 mean tree view, with inactive
                // and removed shown.
                layout.RestoreConfigurationFromRegistryString(
                    CZQStringFromQString("0|845,560|" + parts.value(2) + "|0|0|1|1|0|0|"));
                accepted = QString("%1x%2 list:%3 hidden:%4 inactive:%5 removed:%6")
                               .arg(d.width())
                               .arg(d.height())
                               .arg(d.m_radioListView->isChecked())
                               .arg(d.m_checkShowHidden->isChecked())
                               .arg(d.m_checkShowInactive->isChecked())
                               .arg(d.m_checkShowRemoved->isChecked());
                // The boxes and view as they started, for later openings.
                for (int i = 0; i < 5 && i < started.size(); ++i) Boxes(d)[i]->setChecked(started[i]);
                d.m_radioTreeView->setChecked(true);
                d.m_buttonClose->click();
            }),
        });
        // Both openings belong to one run because the steps span them: the first closes and saves
        // its layout before the second trigger opens the dialog again.
        driver.Run([&] {
            s.command()->trigger();
            s.command()->trigger();
        });
        QVERIFY(driver.Done());
        // Version, size, the tree's columns, then list view and the five boxes.
        QVERIFY2(QRegularExpression("^0\\|\\d+,\\d+\\|[^|]+\\|1\\|1\\|0\\|0\\|0\\|0\\|$").match(written).hasMatch(),
                 qPrintable(written));
        QVERIFY(listBack);
        QVERIFY(hiddenBack);
        QVERIFY(!inactiveBack);
        // The list holds the names of layouts that changed something, so empty means each wrong
        // shape was refused.
        QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join(", ")));
        QCOMPARE(accepted, QStringLiteral("845x560 list:0 hidden:0 inactive:1 removed:1"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its .moc has to be included after the class for
// the slots to be found and the program to link.
TMOX_QTEST_CLASS(CMOXDocWindowBranchMaintenanceTest)
#include "CMOXDocWindowBranchMaintenance_test.moc"
