// Texts that fit where the screen has room, from the commands a user
// starts, in both window modes: History (its Timestamp column beside the
// empty Comments column), Branch Differences (both trees' columns), Merge
// and Differences (the local file's path), Changelists (a check-in
// action's column), Reports with no report yet (the Public/Private title),
// Workflow (the Signature Required title), Shadow Folders (an end-of-line
// format), Void Check Out (the Checked Out To title), and a separate Source
// View's branch box. Each list shows every column's title and values and
// ends within its edge, each field its whole text, unless the window
// already spans its screen (800 pixels wide here). A size the user left
// stays: Workflow opened again after the user made it narrower keeps that
// width.
#include <QAction>
#include <QApplication>
#include <QFont>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/admin/shadow/CShadowFoldersDlg.h"
#include "gui/admin/workflow/CMOXWorkflowDlg.h"
#include "gui/branchdiff/CMOXBranchDiffDlg.h"
#include "gui/branchdiff/CMOXBranchDiffResultsDlg.h"
#include "gui/branchdiff/CMOXBranchDiffTreeView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/CMOXVoidCheckoutDlg.h"
#include "gui/panes/history/CMOXAbstractHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/reports/CMOXReportsDlg.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/MainWindowTest.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/NarrowColumns.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/TextsFit.h"

namespace {

using tmoxqtest::AtTheScreensWidth;

// What of the lists and fields the window does not show whole, while it
// could still widen.
QStringList Cuts(const QWidget* window, const std::vector<QWidget*>& shown) {
    QStringList cuts;
    const bool room = !AtTheScreensWidth(window);
    for (QWidget* widget : shown) {
        if (!widget || !widget->isVisible()) continue;
        if (auto* list = qobject_cast<QTreeView*>(widget)) {
            cuts << tmoxqtest::NarrowColumns(list, 400);
            if (room) cuts << tmoxqtest::ColumnsPastTheEdge(list);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (room && !tmoxqtest::LineEditCut(edit).isEmpty()) cuts << tmoxqtest::LineEditCut(edit);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            if (room && !tmoxqtest::ComboCut(combo).isEmpty()) cuts << tmoxqtest::ComboCut(combo);
        }
    }
    return cuts;
}

// The lists and fields of the dialog a command opened whose texts must fit;
// empty for another dialog.
std::vector<QWidget*> Shown(QDialog* dialog) {
    if (auto* history = qobject_cast<CMOXHistoryDlg*>(dialog))
        return {history->GetPane()->m_editFile, history->GetPane()->m_treeviewDetails};
    if (auto* results = qobject_cast<CMOXBranchDiffResultsDlg*>(dialog))
        return {results->m_pBranchDiffTreeViewBranch1, results->m_pBranchDiffTreeViewBranch2};
    if (auto* diff = qobject_cast<CMOXAdvancedDiffDlg*>(dialog))
        return {diff->m_editFile, diff->m_editSelectedFile};
    if (auto* changelists = qobject_cast<CMOXChangelistsDlg*>(dialog))
        return {changelists->GetPane()->GetTreeWidget()};
    if (auto* reports = qobject_cast<CMOXReportsDlg*>(dialog)) return {reports->m_listReports};
    if (auto* workflow = qobject_cast<CMOXWorkflowDlg*>(dialog)) return {workflow->m_listStates};
    if (auto* shadow = qobject_cast<CShadowFoldersDlg*>(dialog)) return {shadow->m_listShadowFolders};
    if (auto* voids = qobject_cast<CMOXVoidCheckoutDlg*>(dialog)) return {voids->m_treewidgetFiles};
    return {};
}

// Rows the lists must show once filled.
bool Filled(QDialog* dialog) {
    if (auto* history = qobject_cast<CMOXHistoryDlg*>(dialog))
        return history->GetPane()->m_treeviewDetails->model()->rowCount() > 0;
    if (auto* changelists = qobject_cast<CMOXChangelistsDlg*>(dialog)) {
        const CMOXTreeWidget* tree = changelists->GetPane()->GetTreeWidget();
        return tree->topLevelItemCount() > 0 && tree->topLevelItem(0)->childCount() > 0 &&
               tree->topLevelItem(0)->isExpanded();
    }
    if (auto* shadow = qobject_cast<CShadowFoldersDlg*>(dialog))
        return shadow->m_listShadowFolders->topLevelItemCount() > 0;
    return true;
}

// A step on the dialog whose texts are checked (Shown): act runs on it
// from the event loop.
tmoxqtest::Step Check(std::function<void(QDialog&, const std::vector<QWidget*>&)> act) {
    return [act](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        const std::vector<QWidget*> shown = dialog ? Shown(dialog) : std::vector<QWidget*>();
        if (shown.empty()) return false;
        tmoxqtest::ActFromTheEventLoop(dialog, [act, dialog, shown] { act(*dialog, shown); });
        return true;
    };
}

// The mainline Demo with readme.txt checked out by demo to a working folder
// of a long name (its copy edited), a branch Dev of its own readme.txt, and
// a pending changelist checking readme.txt in; then the extra lines.
class Session {
public:
    explicit Session(bool docked, const std::vector<std::string>& extra = {}) {
        m_folder = m_dir.path() + QStringLiteral("/a-working-folder-with-a-rather-long-name");
        QDir().mkpath(m_folder);
        QFile copy(m_folder + QStringLiteral("/readme.txt"));
        if (!copy.open(QIODevice::WriteOnly) || copy.write("Hello, edited.\n") < 0) return;
        copy.close();
        const std::string folder = m_folder.toStdString();
        std::vector<std::string> args;
        for (const std::string& line :
             {std::string("file Demo/readme.txt text 1 0 Hello\\n"), "workdir demo Demo Demo " + folder,
              "checkout demo Demo Demo/readme.txt exclusive " + folder, std::string("branch Dev Demo"),
              std::string("listbranch Dev"), std::string("branchfile Dev Demo/readme.txt dev\\n"),
              std::string("changelist Demo Demo demo pending 0 Fix one"),
              "changelistaction checkin Demo/readme.txt version=1 file=1 local=" + folder +
                  "/readme.txt comment=fixed the greeting"})
            args.insert(args.end(), {"--line", line});
        for (const std::string& line : extra) args.insert(args.end(), {"--line", line});
        if (!mainwintest::StartServer(m_server, args)) return;
        QStringList settings;
        if (!docked) settings << QStringLiteral("IsDockedUIMode:false");
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, settings);
        window = std::make_unique<CMOXDocWindow>();
        view = mainwintest::LogInWithSourceViewAt(*window, "Demo");
    }
    std::string error() const { return m_server.error(); }

    std::unique_ptr<CMOXDocWindow> window;
    CMOXSourceView* view = nullptr;

private:
    QTemporaryDir m_dir;
    QString m_folder;
    tmoxtest::DevServer m_server;
};

// The main window's command of that member name.
CMOXAction* Command(CMOXActions& commands, const QString& name) {
    static const std::map<QString, CMOXAction* CMOXActions::*> kCommands = {
        {"actionHistory", &CMOXActions::actionHistory},
        {"actionBranchDiff", &CMOXActions::actionBranchDiff},
        {"actionMerge", &CMOXActions::actionMerge},
        {"actionDifferences", &CMOXActions::actionDifferences},
        {"actionChangelists", &CMOXActions::actionChangelists},
        {"actionReports", &CMOXActions::actionReports},
        {"actionWorkflow", &CMOXActions::actionWorkflow},
        {"actionShadowFolders", &CMOXActions::actionShadowFolders},
        {"actionVoidCheckOut", &CMOXActions::actionVoidCheckOut},
    };
    const auto found = kCommands.find(name);
    return found == kCommands.end() ? nullptr : commands.*(found->second);
}

}  // namespace

class CMOXDocWindowTextsFitTest : public QObject {
    Q_OBJECT

private slots:
    void theCommandsShowTheirTextsWhole_data() {
        QTest::addColumn<bool>("docked");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        const struct {
            const char* name;
            const char* command;
            const char* file;
        } rows[] = {
            {"History", "actionHistory", "readme.txt"},
            {"Branch Differences", "actionBranchDiff", ""},
            {"Merge", "actionMerge", "readme.txt"},
            {"Differences", "actionDifferences", "readme.txt"},
            {"Changelists", "actionChangelists", ""},
            {"Reports", "actionReports", ""},
            {"Workflow", "actionWorkflow", ""},
            {"Shadow Folders", "actionShadowFolders", ""},
            {"Void Check Out", "actionVoidCheckOut", "readme.txt"},
        };
        for (bool docked : {true, false})
            for (const auto& row : rows)
                QTest::newRow(qPrintable(QString(docked ? "docked, " : "top-level, ") + row.name))
                    << docked << QString::fromUtf8(row.command) << QString::fromUtf8(row.file);
    }

    void theCommandsShowTheirTextsWhole() {
        QFETCH(bool, docked);
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        Session session(docked);
        QVERIFY2(session.view, session.error().c_str());
        CMOXDocWindow& window = *session.window;
        if (!file.isEmpty()) QVERIFY(mainwintest::SelectFile(*session.view, file));
        CMOXAction* action = Command(window.GetActions(), command);
        QVERIFY2(action, qPrintable(command));
        QStringList cuts;
        int checked = 0;
        std::deque<tmoxqtest::Step> steps;
        if (command == QStringLiteral("actionBranchDiff"))
            steps.push_back(tmoxqtest::On<CMOXBranchDiffDlg>([](CMOXBranchDiffDlg& select) {
                select.SetBranchSelection("Dev");
                select.m_buttonBranchDiff->click();
            }));
        steps.push_back(Check([&](QDialog& dialog, const std::vector<QWidget*>& shown) {
            ++checked;
            (void)QTest::qWaitFor([&] { return Filled(&dialog) && Cuts(&dialog, shown).isEmpty(); }, 10000);
            cuts << Cuts(&dialog, shown);
            dialog.reject();
        }));
        tmoxqtest::Driver driver(std::move(steps));
        QTRY_VERIFY_WITH_TIMEOUT(action->isEnabled(), 10000);
        const QStringList messages = driver.Run([&] { action->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(messages.join(" / ")));
        QCOMPARE(messages, QStringList());
        QCOMPARE(checked, 1);
        QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(" | ")));
    }

    // A source view of its own (top-level mode) on a branch of a longer name
    // widens, where the screen has room, to show its branch whole. The font
    // is a desktop's smaller one here, so that the test's 800-pixel screen
    // leaves the window that room. (Docked, the view takes the width of the
    // main window's area.)
    void aSeparateSourceViewShowsItsBranch() {
        struct SmallerFont {
            QFont before = QApplication::font();
            SmallerFont() {
                QFont smaller = before;
                smaller.setPointSizeF(before.pointSizeF() * 0.75);
                QApplication::setFont(smaller);
            }
            ~SmallerFont() { QApplication::setFont(before); }
        } font;
        Session session(false, {"branch Release-2-Fixes Demo", "listbranch Release-2-Fixes"});
        QVERIFY2(session.view, session.error().c_str());
        CMOXDocWindow& window = *session.window;
        window.GetSourceViewDefaults().defaultBranch = "Demo/Release-2-Fixes";
        CMOXSourceView* view = window.ViewMOXSource(false, false);
        QVERIFY(view && view->isWindow());
        QTRY_COMPARE_WITH_TIMEOUT(view->m_comboBranches->currentText(), QStringLiteral("Release-2-Fixes"),
                                  10000);
        QTRY_COMPARE_WITH_TIMEOUT(tmoxqtest::ComboCut(view->m_comboBranches), QString(), 10000);
        QCOMPARE(tmoxqtest::ComboCut(view->m_comboFilters), QString());
    }

    // Made narrower by the user and closed, Workflow opens again at that
    // width, its columns past the edge: the saved size wins.
    void aSizeTheUserLeftStays() {
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        Session session(true);
        QVERIFY2(session.view, session.error().c_str());
        CMOXAction* action = Command(session.window->GetActions(), QStringLiteral("actionWorkflow"));
        QVERIFY(action);
        std::vector<int> widths;
        QStringList past;
        const auto open = [&](std::function<void(QDialog&)> act) {
            tmoxqtest::Driver driver({Check([&](QDialog& dialog, const std::vector<QWidget*>&) {
                act(dialog);
                widths.push_back(dialog.width());
                dialog.reject();
            })});
            const QStringList messages = driver.Run([&] { action->m_pMenuAction->trigger(); });
            return driver.Done() && messages.isEmpty();
        };
        // Widened for its columns, then made narrower by the user.
        QVERIFY(open([](QDialog& dialog) {
            (void)QTest::qWaitFor([&] { return Cuts(&dialog, Shown(&dialog)).isEmpty(); }, 10000);
            dialog.resize(560, dialog.height());
        }));
        QVERIFY(open([&](QDialog& dialog) {
            QVERIFY(tmoxqtest::AfterQueuedWork());
            past = tmoxqtest::ColumnsPastTheEdge(qobject_cast<CMOXWorkflowDlg*>(&dialog)->m_listStates);
        }));
        QCOMPARE(widths, (std::vector<int>{560, 560}));
        QVERIFY(!past.isEmpty());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowTextsFitTest)
#include "CMOXDocWindowTextsFit_test.moc"
