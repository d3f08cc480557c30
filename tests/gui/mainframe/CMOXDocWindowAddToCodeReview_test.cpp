// The main window's Add to Code Review command through the devserver: with
// the repository tree focused it opens the dialog for the selected
// repository, with the file list focused for the selected files; OK adds
// them to the chosen review.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QScopeGuard>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "gui/review/CMOXCodeReviewListDlg.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "records/CMOXCodeReview.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

// Runs the command in a real main window that logs in to a devserver started for each test.
// Triggering the action blocks while its modal dialogs are open, so the dialogs are worked from
// ModalAnswerer callbacks that store what they see in locals of the test, and the checks follow
// once the command has returned. The first test then asks the server what the review holds; the
// second opens the review selector from inside the first dialog and measures its columns. The
// server is declared before the window in both, so the window is destroyed while the server still
// exists.
class CMOXDocWindowAddToCodeReviewTest : public QObject {
    Q_OBJECT

private slots:
    // The focus is put on the repository tree, so the command takes Demo/src as a whole: both
    // seeded files, a.txt and b.txt, have to end up in the review.
    void theCommandAddsTheRepositoryOrTheSelectedFiles() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                   "file Demo/src/a.txt text 1 0 a", "--line",
                                                   "file Demo/src/b.txt text 1 0 b"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        {
            // This answerer lives only for the login; it is gone before the one that fills in the
            // Add to Code Review dialog is installed.
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow());
        }
        QVERIFY(window.IsLoggedIn());
        CMOXCodeReview review;
        review.m_name = "R";
        review.m_authors.AddUInt32(2);
        // Filled in by CreateCodeReview and used again below to fetch the same review from the
        // server.
        uint32_t id = CMOXCodeReviewAddItemDlg::kNoReview;
        QCOMPARE(int(window.Comms()->CreateCodeReview("Demo", review, id)), 0);
        window.GetSourceViewDefaults().defaultBranch = "Demo";
        window.show();
        CMOXSourceView* view = window.ViewMOXSource(false, false);
        QVERIFY(view);
        view->SetDefaultRepositorySelection(CZQString("Demo/src"), true);
        // The selection may take effect after the call above has returned, so the path is polled;
        // triggering sooner could run the command on another repository or on none.
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/src"),
                                  20000);
        QStringList opened;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* add = qobject_cast<CMOXCodeReviewAddItemDlg*>(dialog);
            if (!add) return;
            // One entry is added per dialog shown, so the comparison with a one-entry list below
            // also proves that the dialog opened exactly once.
            opened << add->m_labelFiles->text() + " " + add->m_editFiles->text();
            add->m_comboCodeReview->setCurrentIndex(add->m_comboCodeReview->findText("R"));
            add->m_buttonOK->click();
        });
        QVERIFY(window.GetActions().actionAddToCodeReview);
        QAction* command = window.GetActions().actionAddToCodeReview->m_pMenuAction;
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        // The focus decides what the command adds, and it arrives through events after the window
        // is activated. It has to be in place before the trigger.
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        command->trigger();
        QCOMPARE(opened, QStringList{"Repository: Demo/src"});
        // A refresh held off while the dialog was open must be allowed again once the command is
        // over.
        QVERIFY(window.IsRefreshAllowed());
        CMOXCodeReview* held = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        // Both pointers are set by the call and the objects belong to this test, hence the two
        // deletes below.
        QCOMPARE(int(window.Comms()->GetCodeReview("Demo", id, held, files)), 0);
        QVERIFY(files);
        QCOMPARE(files->GetCount(), 2u);
        delete held;
        delete files;
        QCOMPARE(answers.messages(), QStringList());
    }

    // Select... of the Add to Code Review dialog, on a review awaiting
    // review: the Select Code Review dialog shows every column whole (the
    // status "Awaiting review" with it), the dialog wide enough that its
    // list needs no horizontal scroll bar (or as wide as its screen).
    void selectCodeReviewShowsItsColumnsWhole() {
        // As the client starts.
        CMOXCodeReviewListDlg::RegisterAsCodeReviewSelector();
        // A small font, so that this test screen has the room the list's
        // columns need, as a desktop's wider screen has for the usual one.
        const QFont usual = QApplication::font();
        QFont small = usual;
        small.setPixelSize(7);
        QApplication::setFont(small);
        // Declared before the server and the window, so it runs after both are destroyed, and also
        // when a failed check returns early. The application font is shared by the whole process
        // and would otherwise stay small for later tests.
        const auto restore = qScopeGuard([&] { QApplication::setFont(usual); });
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(
                     server, {"--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 0 a", "--line",
                              "codereview Demo 2 A review of the source folder"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        QStringList cut, statuses;
        // Starts as true so that the last check fails if the selector dialog never opened; the
        // empty status list fails for the same reason.
        bool scrolls = true;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* add = qobject_cast<CMOXCodeReviewAddItemDlg*>(dialog);
            if (!add) return;
            // The click on the select button does not return until the inner dialog closes, so its
            // answerer must be installed before the click. Any other dialog is rejected to let the
            // click come back.
            mainwintest::ModalAnswerer select([&](QDialog* inner) {
                auto* list = qobject_cast<CMOXCodeReviewListDlg*>(inner);
                if (!list) return inner->reject();
                CMOXTreeView* tree = list->GetPane()->m_treeviewCodeReviews;
                // QTreeView overrides sizeHintForColumn as protected, while it is public in
                // QAbstractItemView, so it is called through a reference to the base class.
                const QAbstractItemView& values = *tree;
                // Names the visible columns narrower than the larger of their header's and their
                // cells' wanted width. With a header needing 60, cells needing 90 and a column 80
                // wide, the column counts as cut.
                const auto cuts = [&] {
                    QStringList out;
                    for (int column = 0; column < tree->header()->count(); ++column)
                        if (!tree->isColumnHidden(column) &&
                            tree->columnWidth(column) < std::max(tree->header()->sectionSizeHint(column),
                                                                 values.sizeHintForColumn(column)))
                            out << tree->model()->headerData(column, Qt::Horizontal).toString();
                    return out;
                };
                // No list scrolled sideways, unless the dialog is as wide as
                // its screen already.
                const auto scrolling = [&] {
                    // The last 2 pixels are tolerance: on a screen with 1024 available, a dialog
                    // 1022 or more wide counts as full width, and its list may then scroll.
                    return tree->header()->length() > tree->viewport()->width() &&
                           list->frameGeometry().width() < list->screen()->availableGeometry().width() - 2;
                };
                (void)QTest::qWaitFor(
                    [&] {
                        // The rows arrive after the dialog has opened and change the widths
                        // needed. The result of the wait is dropped because the same values are
                        // read again just below.
                        return tree->model()->rowCount(tree->rootIndex()) > 0 && cuts().isEmpty() && !scrolling();
                    },
                    5000);
                // The values are only stored here. A failing QVERIFY would return from this
                // callback alone and leave both dialogs open.
                cut = cuts();
                for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row)
                    statuses << tree->model()
                                    ->index(row, kCodeReviewColStatus, tree->rootIndex())
                                    .data()
                                    .toString();
                scrolls = scrolling();
                if (scrolls)
                    qWarning() << "columns" << tree->header()->length() << "in" << tree->viewport()->width()
                               << "of a dialog" << list->frameGeometry().width() << "wide";
                list->reject();
            });
            add->m_buttonSelectCodeReview->click();
            add->reject();
        });
        window.activateWindow();
        // The command becomes available some time after the file is selected, and triggering a
        // disabled action does nothing.
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionAddToCodeReview->isEnabled(), 5000);
        window.GetActions().actionAddToCodeReview->m_pMenuAction->trigger();
        QCOMPARE(answers.messages(), QStringList());
        QVERIFY2(statuses.join("|").contains("Awaiting"), qPrintable(statuses.join("|")));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        QVERIFY(!scrolls);
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowAddToCodeReviewTest)
#include "CMOXDocWindowAddToCodeReview_test.moc"
