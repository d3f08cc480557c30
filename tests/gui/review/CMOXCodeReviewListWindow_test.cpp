// The code review list windows through the devserver: the file window's
// status bar count, title and options, the mainline window's options and
// link selection, and the saved layout of both kinds.
#include "gui/review/CMOXCodeReviewListWindow.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>
#include <memory>

#include "support/qt/CodeReviewListSession.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::ReviewListSession;
using tmoxqtest::TopRows;

// As the mainline window's starting filter this must list Alpha and leave the approved Gamma out,
// otherwise the link in mainlineWindow would have nothing hidden to find.
constexpr uint32_t kAllUnapproved = 3;

QString Text(const CZQString& s) { return QString::fromUtf8(s.GetSafeStringPtr()); }

}  // namespace

// Each slot starts its own ReviewListSession, and savedLayout one for each row and kind, so no
// reviews or stored layouts carry over from one case to the next.
class CMOXCodeReviewListWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The file window: its title, the file label and the count of the
    // reviews holding the file (the approved ones apart); Open and the
    // report stay, the rest is hidden; single selection. A file in no
    // review counts 0 and 0.
    void fileWindowCount() {
        ReviewListSession s;
        QVERIFY(s.ok);
        const uint32_t alpha = s.MakeReview("Alpha", CMOXCodeReview::kWorkInProgress);
        const uint32_t gamma = s.MakeReview("Gamma", CMOXCodeReview::kApproved);
        const uint32_t other = s.MakeReview("Other", CMOXCodeReview::kWorkInProgress);
        // Alpha and Gamma hold the same file id at different versions, and Other holds another
        // file. For a.txt that makes two reviews, of which only Alpha is unapproved: "2 code
        // reviews (1 unapproved)".
        s.AddFile(alpha, "a.txt", tmoxqtest::kFileA, {1});
        s.AddFile(gamma, "a.txt", tmoxqtest::kFileA, {2});
        s.AddFile(other, "b.txt", tmoxqtest::kFileB, {1});
        const struct Row {
            const char* name;
            uint32_t file;
            QStringList shown;
            QString count;
        } rows[] = {
            {"a.txt", tmoxqtest::kFileA, {"Alpha", "Gamma"}, "2 code reviews (1 unapproved)"},
            {"c.txt", tmoxqtest::kFileC, {}, "0 code reviews (0 unapproved)"},
        };
        for (const Row& row : rows) {
            const std::unique_ptr<CMOXFileListObj> file = tmoxqtest::MainFile(row.name, row.file);
            // The window takes the file by reference. The file is declared first, so it is
            // destroyed after the window.
            CMOXCodeReviewListWindow window(nullptr, &s.session.doc, "Main", "Main", *file);
            CMOXCodeReviewListPane& pane = *window.GetPane();
            QCOMPARE(window.windowTitle(), QString("View Code Reviews - Main/") + row.name);
            QCOMPARE(TopRows(*pane.m_treeviewCodeReviews), row.shown);
            QCOMPARE(window.GetCountLabel()->text(), row.count);
            QCOMPARE(window.IsCodeReviewListEmpty(), row.shown.isEmpty());
            auto* fileLabel = window.statusBar()->findChild<QLabel*>("m_labelFile");
            QVERIFY(fileLabel);
            QCOMPARE(fileLabel->text(), QString("Main::Main/") + row.name);
            // isHidden() is used because this window is never shown: isVisible() would be false
            // for every widget, while isHidden() tells which ones were hidden explicitly.
            QVERIFY(pane.m_buttonCreateReview->isHidden() && pane.m_buttonStartReview->isHidden() &&
                    pane.m_buttonDelete->isHidden() && pane.m_buttonAddFiles->isHidden());
            QVERIFY(!pane.m_buttonOpenReview->isHidden() && !pane.m_groupReportOn->isHidden());
            QVERIFY(pane.m_frameSelectCancel->isHidden());
            QCOMPARE(pane.m_treeviewCodeReviews->selectionMode(), QAbstractItemView::SingleSelection);
            QVERIFY(!window.IsViewAllCodeReviews());
            // Mainline, branch and file must all match: another branch or a null file is refused
            // here, while the mainline window below accepts a null file.
            QVERIFY(window.IsViewCodeReviewsForFile("Main", "Main", file.get()));
            QVERIFY(!window.IsViewCodeReviewsForFile("Main", "Other", file.get()));
            QVERIFY(!window.IsViewCodeReviewsForFile("Main", "Main", nullptr));
            CZQString help;
            window.GetF1HelpAlias(help);
            QCOMPARE(Text(help), QString("ViewCodeReviews"));
        }
        // A review that gains the file shows after a refresh, and the count follows.
        const std::unique_ptr<CMOXFileListObj> file = tmoxqtest::MainFile("b.txt", tmoxqtest::kFileB);
        // The window opens while only Other holds b.txt. Adding the file to the approved Gamma
        // then raises the total from 1 to 2 and leaves the unapproved count at 1.
        CMOXCodeReviewListWindow window(nullptr, &s.session.doc, "Main", "Main", *file);
        QCOMPARE(window.GetCountLabel()->text(), QString("1 code reviews (1 unapproved)"));
        s.AddFile(gamma, "b.txt", tmoxqtest::kFileB, {1});
        window.RefreshView();
        QCOMPARE(window.GetCountLabel()->text(), QString("2 code reviews (1 unapproved)"));
    }

    // The mainline window: its options, no count, its filter id, and a link
    // that switches to "All reviews" to find a review the filter hides.
    void mainlineWindow() {
        ReviewListSession s;
        QVERIFY(s.ok);
        s.MakeReview("Alpha", CMOXCodeReview::kWorkInProgress);
        const uint32_t gamma = s.MakeReview("Gamma", CMOXCodeReview::kApproved);
        // A number as the fourth argument selects the mainline kind of window; a branch name and a
        // file select the file kind.
        CMOXCodeReviewListWindow window(nullptr, &s.session.doc, "Main", kAllUnapproved);
        CMOXCodeReviewListPane& pane = *window.GetPane();
        QCOMPARE(window.windowTitle(), QString("Code Reviews"));
        QVERIFY(!window.GetCountLabel());
        QVERIFY(!pane.m_buttonCreateReview->isHidden() && !pane.m_buttonDelete->isHidden());
        QVERIFY(pane.m_frameSelectCancel->isHidden());
        QVERIFY(window.IsViewAllCodeReviews());
        QVERIFY(window.IsViewCodeReviewsForFile("Main", "Main", nullptr));
        QCOMPARE(Text(window.GetMainlineName()), QString("Main"));
        QCOMPARE(window.GetCurrentFilterID(), kAllUnapproved);
        QCOMPARE(TopRows(*pane.m_treeviewCodeReviews), QStringList{"Alpha"});
        int gained = 0;
        connect(&window, &CMOXCodeReviewListWindow::signalCodeReviewTreeGainedSelection, [&] { ++gained; });
        // Gamma is hidden by the current filter, so the selection can succeed only after the
        // filter changes, and it must do so without a message. The 0xFFFFFFFF passed as the file
        // comes back from PopulateSelectedData below.
        const QStringList shown = tmoxqtest::MessagesDuring([&] { window.SelectFromHyperlink("Main", gamma, 0xFFFFFFFFu); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(pane.m_comboFilter->currentText(), QString("All reviews"));
        QCOMPARE(Text(window.GetSelectionName()), QString("Gamma"));
        QVERIFY(gained > 0);
        CZQString mainline;
        // Starting from 0 means the 0xFFFFFFFF expected in file must have been written by the
        // call.
        uint32_t review = 0, file = 0;
        window.PopulateSelectedData(mainline, review, file);
        QCOMPARE(review, gamma);
        QCOMPARE(file, 0xFFFFFFFFu);
        // The filter already stands at "All reviews" from the link above, so a review missing here
        // is missing altogether, and the message names its ID.
        QCOMPARE(tmoxqtest::MessagesDuring([&] { window.SelectFromHyperlink("Main", 999, 0xFFFFFFFFu); }),
                 QStringList{"Cannot find a code review on the Main mainline branch with ID 999."});
    }

    // The layout of both kinds: "0|W,H|X,Y|columns|" written at close, read
    // only as version 0 with three segments; Filename and Repository stay
    // hidden whatever the string says.
    void savedLayout() {
        // Entries are a column and its width, so "0,210;" gives column 0 a width of 210. Column 2
        // is left out on purpose: it ends up hidden only if the text was applied. Columns 11 and
        // 12 are listed on purpose, to show that they stay hidden all the same.
        const QString columns = "0,210;11,80;12,80;3,90;Sort3,0;|";
        const struct Row {
            QString text;
            bool restored;
        } rows[] = {
            {"0|810,460|30,40|" + columns, true},
            {"2|810,460|30,40|" + columns, false},
            {"0|810,460|" + columns, false},
        };
        for (bool fileKind : {false, true}) {
            const MOXDialogType type =
                fileKind ? kMOXDialogType_ViewCodeReviewsWindow : kMOXDialogType_CodeReviewListWindow;
            for (const Row& row : rows) {
                ReviewListSession s;
                QVERIFY(s.ok);
                s.MakeReview("Alpha", CMOXCodeReview::kWorkInProgress);
                CMOXDialogConfigurationManager& layouts = s.session.doc.GetDialogConfigurationManager();
                // The layout is stored before the window is created, so it is in place whenever
                // the window reads it.
                QVERIFY(layouts.SetSavedConfiguration(type, CZQStringFromQString(row.text)));
                const std::unique_ptr<CMOXFileListObj> file = tmoxqtest::MainFile("a.txt", tmoxqtest::kFileA);
                auto* window = fileKind ? new CMOXCodeReviewListWindow(nullptr, &s.session.doc, "Main", "Main", *file)
                                        : new CMOXCodeReviewListWindow(nullptr, &s.session.doc, "Main", 6);
                // The unique_ptr below owns the window and the test still uses it after close();
                // deletion on close would free it a second time.
                window->setAttribute(Qt::WA_DeleteOnClose, false);
                std::unique_ptr<CMOXCodeReviewListWindow> owned(window);
                window->show();
                QHeaderView* header = window->GetPane()->m_treeviewCodeReviews->header();
                QCOMPARE(header->isSectionHidden(2), row.restored);
                QVERIFY(header->isSectionHidden(11) && header->isSectionHidden(12));
                QCOMPARE(window->size() == QSize(810, 460), row.restored);
                // This size differs from the 810,460 in the rows, so finding 830,470 afterwards
                // proves that closing wrote a new text instead of leaving the stored one.
                window->resize(830, 470);
                window->close();
                const QString saved = ToQString(layouts.GetSavedConfiguration(type));
                // Four bars are the version, size, position and columns, each closed by one. The
                // position's value is not compared.
                QVERIFY2(saved.startsWith("0|830,470|") && saved.count('|') == 4 && saved.contains("Sort"),
                         qPrintable(saved));
                QVERIFY2(!saved.contains(";11,") && !saved.contains(";12,"), qPrintable(saved));
                // With 11 and 12 dropped, "0,210;" is followed directly by column 3. Rows that
                // were not restored have no known width to compare.
                if (row.restored) QVERIFY2(saved.contains("|0,210;3,"), qPrintable(saved));
            }
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included here, after
// the definition.
TMOX_QTEST_CLASS(CMOXCodeReviewListWindowTest)
#include "CMOXCodeReviewListWindow_test.moc"
