// The main window's History command through the devserver, triggered as the
// user does: the focused repository tree's repository in the repository
// history pane, a selected file in the file history pane, and the filters one
// dialog ends with preselected in the next.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QFont>
#include <QHeaderView>
#include <QStyleOptionComboBox>
#include <QStyle>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QFile>
#include <QDir>
#include <QScreen>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceFileDetailsPane.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/panes/history/CMOXAnnotateDlg.h"
#include "gui/panes/history/CMOXAnnotateResults.h"
#include "gui/panes/history/CMOXAnnotateTreeView.h"
#include "gui/framework/views/CVRQHyperlinkLabel.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "records/CMOXAnnotationLine.h"
#include "records/CMOXEvent.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "gui/panes/history/CMOXRepositoryHistoryPane.h"
#include "support/qt/DocumentWindowTest.h"
#include "support/qt/DragDivider.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace historytest {

// The author lines give versions 1 and 2 of main.c their user and comment. The event lines add a
// label on the repository and a promote that becomes version 3 of the file, taken from version 1
// of Dev. This is why file histories list "3,2,1" although only two versions have contents. The
// brackets and ampersands check that comments are shown as plain text.
const char kHistory[] =
    "author Demo/src/main.c 1 demo first <draft> & more\n"
    "author Demo/src/main.c 2 demo second\n"
    "event Demo Demo/src 8 0 carl 400000 REL - labelled & released\n"
    "event Demo Demo/src/main.c 14 3 dana 300000 Dev 1 promoted from Dev\n";

using mainwintest::SelectFile;

// The cells of one column are returned in the order shown, top-level rows only. Rows beneath an
// expanded one need their parent index and are read separately.
inline QStringList Column(QAbstractItemView* view, int column) {
    QAbstractItemModel* model = view->model();
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row) out << model->index(row, column).data().toString();
    return out;
}

// A devserver seeded with Demo/src and its main.c in two versions.
class Seeded {
public:
    // The history file is written first and its path is in the environment only around
    // StartServer, so a server started later does not pick it up by accident. When the start
    // fails, `ok` stays false and no login is saved, so a test must check `ok` before it opens a
    // window.
    explicit Seeded(const std::vector<std::string>& extra = {}) {
        const std::string history = m_files.write("history.txt", kHistory);
        ::setenv("TMOX_DEVSERVER_HISTORY", history.c_str(), 1);
        std::vector<std::string> lines{"--line", "repo Demo/src", "--line",
                                       "file Demo/src/main.c text 1 86400 one\\n", "--line",
                                       "file Demo/src/main.c text 2 172800 two\\n", "--line",
                                       "branch Dev Demo"};
        // Callers pass just the text of a line, such as "branch Bob's Demo"; the "--line" option
        // that goes before each one is added here. Extra lines follow the standard ones, so they
        // can refer to Demo and its files.
        for (const std::string& line : extra) lines.insert(lines.end(), {"--line", line});
        ok = mainwintest::StartServer(server, lines);
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
        // The login is stored with the port of this very server, which lets the main window
        // connect without the test filling in a login dialog.
        if (ok) mainwintest::SaveServer(server.port(), "demo", "demo");
    }
    // Members are destroyed in reverse order, so the directory with the history file outlives the
    // server that was started with it. Keep it declared before `server`.
    tmoxtest::TempDir m_files;
    tmoxtest::DevServer server;
    bool ok = false;
};

}  // namespace historytest

// Most tests seed a server, log a window in, select a file or focus the repository tree, and
// install a ModalAnswerer before triggering a command. The answerer's callback works the dialog
// while the command is still running and notes what it saw, and the checks follow after the
// command has returned. The answerer also collects message texts, so an empty messages() at the
// end means that no unexpected box came up.
class CMOXDocWindowHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void theHistoryCommandShowsTheFocusedRepository() {
        historytest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        // The action is checked before the next line reads its menu action, so a missing command
        // fails the test instead of crashing it.
        QVERIFY(window.GetActions().actionHistory);
        QAction* command = window.GetActions().actionHistory->m_pMenuAction;
        QStringList seen;
        // The answerer has to exist before the trigger, which does not return until the history is
        // closed. A progress dialog is left alone, while any other dialog puts its class name into
        // `seen` and so fails the comparison with a readable reason.
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* history = qobject_cast<CMOXHistoryDlg*>(dialog);
            if (!history) {
                if (qobject_cast<QProgressDialog*>(dialog)) return;  // the history's fetch
                seen << QString::fromUtf8(dialog->metaObject()->className());
                return;
            }
            auto* pane = qobject_cast<CMOXRepositoryHistoryPane*>(history->GetPane());
            seen << history->windowTitle() << (pane ? pane->m_editFile->text() : QStringLiteral("no pane"));
            if (!pane) return;
            seen << historytest::Column(pane->m_treeviewDetails, CMOXRepositoryHistoryModel::kColumnComments);
            // The user keeps the user filter "carl" for the next history.
            pane->m_comboFilterUser->setCurrentIndex(pane->m_comboFilterUser->findText("carl"));
            // Closing the pane is what passes the chosen user on: the window's settings are read
            // after the command and must then hold "carl".
            pane->m_buttonClose->click();
        });
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        // Without the focus the command would not act on the repository tree, so the test waits
        // for it to arrive before it triggers.
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        command->trigger();
        // Three entries mean exactly one history row: the title, the path and the single comment.
        // The promote seeded on main.c must therefore not appear in the history of its repository.
        QVERIFY2(seen == (QStringList{"History", "Demo/src", "labelled & released"}), qPrintable(seen.join("|")));
        QCOMPARE(ToQString(window.GetSettings().defaultUserInHistory), QStringLiteral("carl"));
        // The refresh is held off while a history dialog is open and must be allowed again
        // afterwards.
        QVERIFY(window.IsRefreshAllowed());
        QCOMPARE(answers.messages(), QStringList());
    }

    // A selected file opens its file history: its versions newest first,
    // the promote row expanded into the Dev branch's history beneath it.
    void theHistoryCommandShowsTheSelectedFile() {
        historytest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QAction* command = window.GetActions().actionHistory->m_pMenuAction;
        QStringList seen;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* history = qobject_cast<CMOXHistoryDlg*>(dialog);
            if (!history) {
                if (qobject_cast<QProgressDialog*>(dialog)) return;
                seen << QString::fromUtf8(dialog->metaObject()->className());
                return;
            }
            auto* pane = qobject_cast<CMOXFileHistoryPane*>(history->GetPane());
            seen << history->windowTitle() << (pane ? pane->m_editFile->text() : QStringLiteral("no pane"));
            if (!pane) return;
            CMOXTreeView* tree = pane->m_treeviewDetails;
            seen << historytest::Column(tree, CMOXHistoryEventsModel::kColumnVersion).join(",");
            seen << historytest::Column(tree, CMOXHistoryEventsModel::kColumnComments).join(",");
            QAbstractItemModel* model = tree->model();
            // The row is looked up by its comment every time instead of being kept, because a
            // plain QModelIndex does not follow its row when the model is sorted or filled again.
            const auto promoteRow = [&] {
                for (int row = 0; row < model->rowCount(); ++row)
                    if (model->index(row, CMOXHistoryEventsModel::kColumnComments).data().toString() ==
                        QStringLiteral("promoted from Dev"))
                        return model->index(row, 0);
                return QModelIndex();
            };
            seen << (model->hasChildren(promoteRow()) ? QStringLiteral("expandable") : QStringLiteral("flat"));
            tree->expand(promoteRow());
            // Expanding fetched the branch history and sorted the rows again.
            const QModelIndex promote = promoteRow();
            seen << (tree->isExpanded(promote) ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
            QStringList children;
            // Children are counted and read with the promote row as parent. Their version cells
            // carry the branch, as in "2 (Dev)", which tells them from the versions of the file
            // itself.
            for (int row = 0; row < model->rowCount(promote); ++row)
                children << model->index(row, 0, promote).data().toString();
            seen << children.join(",");
            pane->m_buttonClose->click();
        });
        QVERIFY(historytest::SelectFile(*view, QStringLiteral("main.c")));
        window.activateWindow();
        command->trigger();
        // The callback adds seven entries when it runs to its end: title, path, versions, comments
        // and three about the expanded row. If it left early, this check prints what there is, and
        // the indexes up to seen[6] below are not reached.
        QVERIFY2(seen.size() >= 7, qPrintable(seen.join("|")));
        QCOMPARE(seen.mid(0, 2), (QStringList{"History", "Demo/src/main.c"}));
        QCOMPARE(seen[2], QStringLiteral("3,2,1"));
        QCOMPARE(seen[3], QStringLiteral("promoted from Dev,second,first <draft> & more"));
        QCOMPARE(seen[4], QStringLiteral("expandable"));
        QCOMPARE(seen[5], QStringLiteral("expanded"));
        QCOMPARE(seen[6], QStringLiteral("2 (Dev),1 (Dev)"));
        QCOMPARE(answers.messages(), QStringList());
    }

    // Annotate on a selected file: the dialog, then the results window of
    // the latest version since the first.
    void theAnnotateCommandShowsTheResults() {
        historytest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QStringList seen;
        // The callback leaves everything but the annotate dialog alone. The starting choice is
        // noted before the click on Annotate, so "All" is the dialog's own default and not
        // something the test set.
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* annotate = qobject_cast<CMOXAnnotateDlg*>(dialog);
            if (!annotate) return;
            seen << annotate->m_editFile->text() << annotate->m_comboStartingHistoric->currentText();
            annotate->m_buttonAnnotate->click();
        });
        QVERIFY(historytest::SelectFile(*view, QStringLiteral("main.c")));
        window.activateWindow();
        window.GetActions().actionAnnotate->m_pMenuAction->trigger();
        QCOMPARE(seen, (QStringList{"Demo/src/main.c", "All"}));
        CMOXAnnotateResultsWindow* results = nullptr;
        // The window may be a child of the main window or a top-level window of its own, so both
        // places are searched on each try. The assignments inside the condition leave the one
        // found in `results` for the checks below.
        QTRY_VERIFY_WITH_TIMEOUT((results = window.findChild<CMOXAnnotateResultsWindow*>()) != nullptr ||
                                     [&] {
                                         for (QWidget* top : QApplication::topLevelWidgets())
                                             if ((results = qobject_cast<CMOXAnnotateResultsWindow*>(top))) return true;
                                         return false;
                                     }(),
                                 5000);
        // Version 2 is the latest with contents on the server; the promote numbered 3 exists only
        // in the seeded history and does not change what is annotated.
        QCOMPARE(results->windowTitle(), QStringLiteral("Annotate - main.c (version 2)"));
        QAbstractItemModel* lines = results->m_list->model();
        // The seeded text of version 2 is "two" and a line end. That is one row, so the line end
        // must not produce an empty second one, and "one" from version 1 is gone.
        QCOMPARE(lines->rowCount(), 1);
        QCOMPARE(lines->index(0, CMOXAnnotateListModel::kContent).data().toString(), QStringLiteral("two"));
        QCOMPARE(answers.messages(), QStringList());
        results->close();
    }
    // The annotate dialog at its first size: Label on either side shows that
    // the branch has no labeled files, the entry whole where the screen has
    // the room (a smaller font), else in a dialog as wide as the screen.
    void theAnnotateDialogShowsTheNoLabelsEntryWhole_data() {
        // A point size of 0 leaves the application's font as it is. The other row sets 8 points,
        // which makes the long entry narrow enough to fit on the screen.
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the screen has the room") << 8 << "whole";
        QTest::newRow("the screen is too narrow") << 0 << "as wide as the screen";
    }
    void theAnnotateDialogShowsTheNoLabelsEntryWhole() {
        QFETCH(int, pointSize);
        QFETCH(QString, shown);
        historytest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        // The test is about the first size of the dialog, so the stored dialog settings are
        // removed before the window exists. A size left over from another test would decide the
        // width instead.
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        // The font belongs to the whole application. Its destructor puts the old one back however
        // the test ends, also when a QVERIFY returns early, and `before` is read before a smaller
        // font is set.
        struct Font {
            const QFont before = QApplication::font();
            ~Font() { QApplication::setFont(before); }
        } font;
        if (pointSize > 0) {
            QFont smaller = font.before;
            smaller.setPointSize(pointSize);
            QApplication::setFont(smaller);
        }
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        const QString none = QStringLiteral("<This branch does not contain any labeled files>");
        QStringList seen;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* annotate = qobject_cast<CMOXAnnotateDlg*>(dialog);
            if (!annotate) return;
            // The width is taken before the label combos are brought up, so the later comparison
            // can tell whether the dialog shrank when they appeared.
            const int first = annotate->width();
            const QRect screen = annotate->screen()->availableGeometry();
            // The choice that brings up the labels has a different index in the two combos, 3 for
            // the annotated side and 2 for the starting side. If entries are added or moved in the
            // dialog, these numbers must follow.
            annotate->m_comboAnnotatedVersion->setCurrentIndex(3);
            annotate->m_comboStartingVersion->setCurrentIndex(2);
            for (QComboBox* combo : {annotate->m_comboAnnotatedLabel, annotate->m_comboStartingLabel}) {
                const int text = combo->fontMetrics().horizontalAdvance(none);
                // The text counts as whole when the combo's edit field has room for it; failing
                // that, the dialog must already be as wide as the screen. With 280 pixels of room
                // for a text of 300, in a dialog 500 wide on a screen of 1024, the result is "cut:
                // 280 for 300 in a dialog 500 wide". The wait below depends on that first word.
                const auto shows = [&] {
                    QStyleOptionComboBox option;
                    // The option takes its size and state from the combo, and the style then gives
                    // the rectangle of the edit field alone. The combo's full width would count
                    // the frame and the arrow as room for text.
                    option.initFrom(combo);
                    const int room = combo->style()
                                         ->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, combo)
                                         .width();
                    if (room >= text) return QStringLiteral("whole");
                    // Two pixels of tolerance are allowed: on a screen with 1024 available, a
                    // frame of 1022 counts as full width.
                    if (annotate->frameGeometry().width() >= screen.width() - 2)
                        return QStringLiteral("as wide as the screen");
                    return QStringLiteral("cut: %1 for %2 in a dialog %3 wide").arg(room).arg(text).arg(annotate->width());
                };
                (void)QTest::qWaitFor([&] { return !shows().startsWith(QLatin1String("cut")); }, 5000);
                // The layout may need a few turns of the event loop, so this is read after the
                // wait. If the text is still cut after five seconds, the measured widths end up in
                // `seen` and in the failure message.
                seen << combo->currentText() + QStringLiteral(": ") + shows();
            }
            seen << (annotate->width() >= first ? QStringLiteral("not narrowed") : QStringLiteral("narrowed"));
            // The frame is tested, not just the contents, so a title bar or border that sticks out
            // past the available screen area counts as well.
            seen << (screen.contains(annotate->frameGeometry()) ? QStringLiteral("on the screen")
                                                                : QStringLiteral("past the screen"));
            annotate->m_buttonCancel->click();
        });
        QVERIFY(historytest::SelectFile(*view, QStringLiteral("main.c")));
        window.activateWindow();
        window.GetActions().actionAnnotate->m_pMenuAction->trigger();
        // Both label combos must give the same answer, hence the repeated entry. The last two hold
        // for either font: the dialog does not get narrower and stays on the screen.
        const QStringList wanted{none + ": " + shown, none + ": " + shown, "not narrowed", "on the screen"};
        QVERIFY2(seen == wanted, qPrintable(seen.join("|")));
        QCOMPARE(answers.messages(), QStringList());
    }

    // The results window opened in an area lower than its own height fits
    // the area, its buttons in reach; the size the user leaves it at is the
    // size the next one opens at.
    void theAnnotateResultsFitTheWindowArea() {
        historytest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        // Removing the stored dialog settings makes the first results window open at its default
        // size, which is the case that has to be fitted into the area.
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        // The main window is made small on purpose. The check on the size hint further down
        // confirms that the area really is too low for the results window, since otherwise fitting
        // would prove nothing.
        window.setGeometry(QRect(0, 0, 760, 500));
        QVERIFY(historytest::SelectFile(*view, QStringLiteral("main.c")));
        // Subwindows of a QMdiArea are children of its viewport, so their geometry can be compared
        // with the viewport's rectangle without converting it.
        QWidget* area = window.GetMDIArea()->viewport();
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* annotate = qobject_cast<CMOXAnnotateDlg*>(dialog)) annotate->m_buttonAnnotate->click();
        });
        // The windows open beforehand are remembered, and the wait looks for a results window that
        // is not among them. It returns null if none turns up within five seconds, so callers
        // check the result.
        const auto annotate = [&]() -> CMOXAnnotateResultsWindow* {
            const QList<QWidget*> before = window.GetWindowList();
            window.activateWindow();
            window.GetActions().actionAnnotate->m_pMenuAction->trigger();
            CMOXAnnotateResultsWindow* results = nullptr;
            (void)QTest::qWaitFor(
                [&] {
                    for (QWidget* opened : window.GetWindowList())
                        if (!before.contains(opened) && (results = qobject_cast<CMOXAnnotateResultsWindow*>(opened)))
                            return true;
                    return false;
                },
                5000);
            return results;
        };
        // The description is written before anything is tested, so a failed try always leaves the
        // latest numbers in `seen`. For example, a window at y 20 that is 370 high ends at 390 and
        // is refused in an area 380 high.
        const auto inReach = [&](CMOXAnnotateResultsWindow* results, QString& seen) {
            QWidget* sub = results->parentWidget();
            seen = QStringLiteral("window %1,%2 %3x%4 in an area %5x%6")
                       .arg(sub->x())
                       .arg(sub->y())
                       .arg(sub->width())
                       .arg(sub->height())
                       .arg(area->width())
                       .arg(area->height());
            if (!sub->isVisible() || !area->rect().contains(sub->geometry())) return false;
            const QList<QWidget*> row{results->m_buttonSaveAs, results->m_buttonPrint, results->m_buttonGoTo,
                                      results->m_editFind, results->m_buttonFind};
            // A button's position is relative to its own parent, so its corner is first mapped to
            // the area. The visibility test matters as well, since a hidden button still has a
            // geometry that could lie inside.
            for (QWidget* button : row)
                if (!button->isVisible() || !area->rect().contains(QRect(button->mapTo(area, QPoint(0, 0)),
                                                                         button->size())))
                    return false;
            return true;
        };
        CMOXAnnotateResultsWindow* results = annotate();
        QVERIFY2(results, qPrintable(answers.messages().join("|")));
        // The results widget sits inside a QMdiSubWindow, and it is this outer window, with its
        // frame, that is resized and measured.
        auto* sub = qobject_cast<QMdiSubWindow*>(results->parentWidget());
        QVERIFY(sub);
        // Its own height would take it past the area's bottom.
        QVERIFY2(sub->sizeHint().height() > area->height(),
                 qPrintable(QStringLiteral("%1 in %2").arg(sub->sizeHint().height()).arg(area->height())));
        QString seen;
        QTRY_VERIFY2(inReach(results, seen), qPrintable(seen));
        // Left smaller, closed: the next opens as it was left.
        sub->setGeometry(QRect(sub->pos(), sub->size() - QSize(40, 10)));
        // The size is read back instead of computed, because a minimum size can limit what
        // setGeometry does. The next window has to match the size really reached.
        const QSize left = sub->size();
        results->close();
        // The closed window is really deleted here, so neither `sub` nor the old `results` may be
        // used from now on. The next line gives `results` a new window, and the size check goes
        // through its parent.
        mainwintest::DeleteClosedWindows();
        results = annotate();
        QVERIFY(results);
        QTRY_VERIFY2(inReach(results, seen), qPrintable(seen));
        QCOMPARE(results->parentWidget()->size(), left);
        QCOMPARE(answers.messages(), QStringList());
        results->close();
    }

    // History of a file takes its columns as the source view's own file
    // history shows them now (a divider the user dragged there), not as the
    // layout was last saved.
    void theFileHistoryTakesTheSourceViewsColumns() {
        historytest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        // This pane belongs to the source view and is not the one in the history dialog. The test
        // changes a column here and expects to find the change there.
        CMOXFileHistoryPane* own = view->m_pFileDetailTabs->GetFileHistoryPane();
        QVERIFY(own);
        // The divider is dragged in the header as a user would do it, and nothing is saved
        // afterwards. The dialog can only know 222 if it takes the width from the live pane.
        tmoxqtest::DragDivider(own->m_treeviewDetails->header(), CMOXHistoryEventsModel::kColumnComments,
                               222);
        // The value stays at -1 if the callback never reaches a file history pane, so the
        // comparison below then fails instead of passing by chance.
        int width = -1;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* history = qobject_cast<CMOXHistoryDlg*>(dialog);
            if (!history) return;
            auto* pane = qobject_cast<CMOXFileHistoryPane*>(history->GetPane());
            if (!pane) return;
            width = pane->m_treeviewDetails->header()->sectionSize(CMOXHistoryEventsModel::kColumnComments);
            pane->m_buttonClose->click();
        });
        QVERIFY(historytest::SelectFile(*view, QStringLiteral("main.c")));
        window.activateWindow();
        window.GetActions().actionHistory->m_pMenuAction->trigger();
        QCOMPARE(width, 222);
        QCOMPARE(answers.messages(), QStringList());
        // Saved the same way: the layout stored is the source view's now.
        own->m_treeviewDetails->header()->resizeSection(CMOXHistoryEventsModel::kColumnComments, 233);
        // The width was changed once more to 233 just before saving, so the stored value cannot be
        // mistaken for the 222 of the earlier drag.
        QVERIFY(window.SetSavedOptions());
        const QStringList stored =
            mainwintest::ReadSettings().filter(QStringLiteral("Serv-devserver-DefaultHistoryColumnSettings:"));
        // There must be exactly one stored line with this key, which also makes the front() calls
        // below valid.
        QCOMPARE(stored.size(), 1);
        // The layout is stored as pairs of column and width, each ended by a semicolon. If the
        // comments column had number 5, the text looked for would be "5,233;".
        QVERIFY2(stored.front().contains(QStringLiteral("%1,233;").arg(CMOXHistoryEventsModel::kColumnComments)),
                 qPrintable(stored.front()));
    }

    // Logged off, the file commands that need a source view say nothing:
    // there is nothing to act on until the user logs in.
    void theFileCommandsAreSilentWhileLoggedOff_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("annotate") << "annotate";
        QTest::newRow("graphical history") << "graphical history";
        QTest::newRow("history") << "history";
    }
    // The slots are called directly on a window that never logged in, so no menu action takes
    // part. A row name other than the first two runs the history command, so a new command needs
    // its own branch here.
    void theFileCommandsAreSilentWhileLoggedOff() {
        QFETCH(QString, command);
        CMOXDocWindow window;
        // No callback is needed because no dialog is expected. Should a message box appear, its
        // text is collected and the final comparison fails.
        mainwintest::ModalAnswerer answers;
        if (command == "annotate")
            window.slotactionAnnotate();
        else if (command == "graphical history")
            window.slotactionGraphicalHistory();
        else
            window.slotactionHistory();
        QCOMPARE(answers.messages(), QStringList());
    }

    // The automatic refresh stays off while the annotate dialog is open and
    // comes back once it is gone.
    void theAnnotateDialogHoldsTheRefreshOff() {
        historytest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QStringList seen;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (!qobject_cast<CMOXAnnotateDlg*>(dialog)) return;
            // The state is read while the dialog is open, then the dialog is rejected, so that the
            // check after the command also covers the way out by cancelling.
            seen << (window.IsRefreshAllowed() ? "allowed" : "held");
            dialog->reject();
        });
        QVERIFY(historytest::SelectFile(*view, QStringLiteral("main.c")));
        window.activateWindow();
        window.GetActions().actionAnnotate->m_pMenuAction->trigger();
        // A single entry also shows that the annotate dialog came up exactly once.
        QCOMPARE(seen, QStringList{"held"});
        QVERIFY(window.IsRefreshAllowed());
        QCOMPARE(answers.messages(), QStringList());
    }

    // Annotate on a snapshot branch annotates the file in the snapshot's
    // parent (here the mainline), at the version the server finds there; a
    // refused lookup is told and annotates nothing.
    void annotateOnASnapshotLooksInItsParent_data() {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QStringList>("messages");
        // The window stands on Snap, yet the dialog must name Demo as its branch. That difference
        // is what shows that the lookup went to the parent.
        QTest::newRow("found") << false << QStringList{"CMOXAnnotateDlg", "Demo", "Demo/src/main.c"}
                               << QStringList();
        QTest::newRow("refused") << true << QStringList()
                                 << QStringList{"Annotate error: Related lookup refused."};
    }
    void annotateOnASnapshotLooksInItsParent() {
        QFETCH(bool, refused);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, messages);
        // The refusal is seeded for main.c in the second row only. Its text comes back as part of
        // the expected message, after "Annotate error:".
        historytest::Seeded seeded(refused ? std::vector<std::string>{"refuse 1742 Demo/src/main.c Related lookup "
                                                                      "refused."}
                                           : std::vector<std::string>{});
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        {
            // A second connection creates the branch and is closed before the main window logs in,
            // so the window finds Snap there from the start. The reply wait is limited to ten
            // seconds so that a silent server cannot hang the test.
            CMOXComms other;
            other.SetReplyWaitSeconds(10);
            other.SetConnectionParameters("127.0.0.1", seeded.server.port(), CZQString(), "demo", "demo", "tests",
                                          false, false, false);
            CMOXRequestAddBranch add("Snap");
            add.m_repository = "Demo";
            add.m_branchType = 2;
            QCOMPARE(int(other.CreateBranch(add, nullptr)), 0);
            other.ServerDisconnect(true);
        }
        CMOXDocWindow window;
        {
            // Logging in gets an answerer of its own, gone by the end of the block. Boxes from the
            // login therefore do not turn up in the messages compared at the end.
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        // The default branch has to be set after the login and before ViewMOXSource, since the
        // view opens on it. This is why the steps are written out here and the usual login helper
        // is not used.
        window.GetSourceViewDefaults().defaultBranch = "Demo/Snap";
        window.show();
        CMOXSourceView* view = window.ViewMOXSource(false, false);
        QVERIFY(view);
        // The branch is loaded in the background. The repository is selected only once Snap is
        // current, and then the test waits a second time until that selection has taken effect.
        QTRY_VERIFY_WITH_TIMEOUT(ToQString(view->GetCurrentBranchName()) == QStringLiteral("Snap"), 20000);
        view->SetDefaultRepositorySelection(CZQString("Demo/src"), true);
        QTRY_VERIFY_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()) == QStringLiteral("Demo/src"),
                                 20000);
        QStringList shown;
        // The refused row expects nothing in `shown` but one text in messages(): an error box is
        // reported through the messages and does not reach this callback.
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            shown << QString::fromUtf8(dialog->metaObject()->className());
            if (auto* annotate = qobject_cast<CMOXAnnotateDlg*>(dialog))
                shown << annotate->m_editBranch->text() << annotate->m_editFile->text();
        });
        QVERIFY(historytest::SelectFile(*view, QStringLiteral("main.c")));
        window.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), 5000);
        window.GetActions().actionAnnotate->m_pMenuAction->trigger();
        QCOMPARE(shown, seen);
        QCOMPARE(answers.messages(), messages);
        QVERIFY(window.IsRefreshAllowed());
    }

    // A promote link in the annotation asks the server for the file in the
    // other branch and opens the annotate dialog there at the link's branch
    // version, under the branch's own name whatever characters the link
    // encodes; a branch the server does not know says so and opens nothing.
    void aPromoteLinkAnnotatesInTheRelatedBranch_data() {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Dev") << "Dev" << QStringList{"CMOXAnnotateDlg", "Dev", "Demo/src/main.c", "1"}
                             << QStringList();
        QTest::newRow("a branch named with a quote")
            << "Bob's" << QStringList{"CMOXAnnotateDlg", "Bob's", "Demo/src/main.c", "1"} << QStringList();
        // The name itself contains a percent code. Decoded once too often it would become x'y, a
        // branch the server does not have, so the link must encode the percent sign and be decoded
        // exactly once.
        QTest::newRow("a branch named with a percent code")
            << "x%27y" << QStringList{"CMOXAnnotateDlg", "x%27y", "Demo/src/main.c", "1"} << QStringList();
        QTest::newRow("unknown branch") << "Nope" << QStringList()
                                        << QStringList{"Annotate error: Branch not found: Nope"};
    }
    void aPromoteLinkAnnotatesInTheRelatedBranch() {
        QFETCH(QString, branch);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, messages);
        // Dev is already among the standard lines, so just the two odd names are added. "Nope" is
        // left out on purpose for the row with the unknown branch.
        historytest::Seeded seeded({"branch Bob's Demo", "branch x%27y Demo"});
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        // The results window is filled by hand instead of through an annotate command, so each row
        // can put any branch name into the link. It is declared after the main window it points to
        // and is therefore destroyed first.
        CMOXAnnotateResultsWindow results(nullptr, &window);
        auto* lines = new CMOXAnnotationLineList;
        lines->AddAnnotationLineToList(new CMOXAnnotationLine(CZQString("two"), 3, 2));
        auto* events = new CMOXAnnotationEventDataList;
        // This is the promote from the seeded history once more, with type 14, user dana, version
        // 3 and branch version 1. Only the branch name changes from row to row.
        CMOXEvent* promote = CMOXEvent::ConstructEventOfType(14);
        promote->SetUserName(CZQString("dana"));
        promote->SetVersion(CZQString("3"));
        promote->SetBranchName(CZQStringFromQString(branch));
        promote->SetBranchVersion(CZQString("1"));
        events->AddAnnotationEventDataToList(new CMOXAnnotationEventData(promote, true));
        results.SetAnnotationData(CZQString("Demo"), CZQString("Demo/src/main.c"), lines, events);
        results.show();
        // The link is a widget placed on the cell, which indexWidget returns only after the data
        // has been set. A cell without such a widget gives null and fails the check below.
        auto* cell = dynamic_cast<CVRQHyperlinkTreeViewCell*>(
            results.m_list->indexWidget(results.m_list->model()->index(0, CMOXAnnotateListModel::kEventType)));
        QVERIFY(cell);
        QStringList shown;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            shown << QString::fromUtf8(dialog->metaObject()->className());
            if (auto* annotate = qobject_cast<CMOXAnnotateDlg*>(dialog)) {
                shown << annotate->m_editBranch->text() << annotate->m_editFile->text();
                // All entries of the version combo are noted, not only the current one, so the
                // expected list ending in "1" also rules out further versions.
                for (int i = 0; i < annotate->m_comboAnnotatedHistoric->count(); ++i)
                    shown << annotate->m_comboAnnotatedHistoric->itemText(i);
            }
        });
        // The click below needs real positions, and the cell has its final size only once the
        // window has been laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&results));
        // A click on the link's text, so the target is the one Qt reads from the cell.
        QSignalSpy clicked(cell, &QLabel::linkActivated);
        // A point four pixels inside the left margin, at half height, lies on the text even for a
        // short link. The middle of the cell could be past its end, where a click activates
        // nothing.
        const QPoint onText(cell->contentsMargins().left() + 4, cell->height() / 2);
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, onText);
        // One activation must be counted before the dialogs are compared. Without it, the row for
        // the unknown branch could not tell a click that missed from a lookup that failed.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(shown, seen);
        QCOMPARE(answers.messages(), messages);
        results.close();
    }

    // A link naming a version: the history of the file it selects, with that
    // version's event chosen; a link to a repository, or without a version,
    // opens no history.
    void aVersionLinkOpensTheHistoryAtItsVersion_data() {
        // The target is the tail of the link. The version after "?ver=" must come back as the
        // selected row, and the two rows with an empty `selected` each lack one of the two things
        // needed, a version or a file.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("selected");  // empty: no history opens
        QTest::newRow("file, version 2") << "Demo/src/main.c?ver=2" << "2";
        QTest::newRow("file, version 1") << "Demo/src/main.c?ver=1" << "1";
        QTest::newRow("file, no version") << "Demo/src/main.c" << "";
        QTest::newRow("repository, version 2") << "Demo/src?ver=2" << "";
    }
    void aVersionLinkOpensTheHistoryAtItsVersion() {
        QFETCH(QString, target);
        QFETCH(QString, selected);
        historytest::Seeded seeded;
        QVERIFY2(seeded.ok, seeded.server.error().c_str());
        CMOXDocWindow window;
        // The view starts at Demo and not at Demo/src, so the link itself has to lead to the
        // file's repository before the history can open.
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QStringList seen;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* history = qobject_cast<CMOXHistoryDlg*>(dialog);
            if (!history) return;
            auto* pane = qobject_cast<CMOXFileHistoryPane*>(history->GetPane());
            // A failed check in here marks the test as failed but returns only from the callback.
            // The test function goes on to its own checks.
            QVERIFY(pane);
            seen << pane->m_editFile->text();
            // Each selected row adds its version to `seen`, so the comparison fails if no row is
            // selected and also if more than one is.
            for (const QModelIndex& row : pane->m_treeviewDetails->selectionModel()->selectedRows(
                     CMOXHistoryEventsModel::kColumnVersion))
                seen << row.data().toString();
            QVERIFY(!window.IsRefreshAllowed());
            pane->m_buttonClose->click();
        });
        // The link is built at run time because the server's port differs from run to run. Double
        // slashes separate the server, the name Demo and the target, while the path inside the
        // target uses single ones.
        const QString link = QStringLiteral("tmox://127.0.0.1:%1//Demo//%2").arg(seeded.server.port()).arg(target);
        window.GotoHyperlinkAddress(CZQStringFromQString(link), false, false, true, false);
        QCOMPARE(answers.messages(), QStringList());
        // For an empty `selected` the whole list must be empty, so no history dialog may have
        // opened at all. Otherwise it holds the file's path followed by exactly one version.
        QCOMPARE(seen, selected.isEmpty() ? QStringList() : (QStringList{"Demo/src/main.c", selected}));
        QVERIFY(window.IsRefreshAllowed());
    }
};

// As with any test class declared in a source file, its moc output has to be included after the
// class, at the end of this file.
TMOX_QTEST_CLASS(CMOXDocWindowHistoryTest)
#include "CMOXDocWindowHistory_test.moc"
