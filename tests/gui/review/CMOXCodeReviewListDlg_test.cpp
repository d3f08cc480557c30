// The code review list dialogs through the devserver: the selection kind as
// the check-in and add dialogs' review selector (the review chosen handed
// back into their review box, Cancel keeping it; the filter it starts on),
// the file kind listing the reviews of a file version, their saved layouts,
// and a picture.
#include "gui/review/CMOXCodeReviewListDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "support/qt/CodeReviewListSession.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::ReviewListSession;
using tmoxqtest::TopRows;

// Alpha and Beta are ann's unapproved reviews, Gamma her approved one and
// Delta Carl's: the selector's filter lists Alpha and Beta. Alpha holds
// a.txt 1, Beta a.txt 2, Gamma a.txt 1 and b.txt.
struct Reviews {
    explicit Reviews(ReviewListSession& s)
        : alpha(s.MakeReview("Alpha", CMOXCodeReview::kWorkInProgress)),
          beta(s.MakeReview("Beta", CMOXCodeReview::kAwaitingReview)),
          gamma(s.MakeReview("Gamma", CMOXCodeReview::kApproved)),
          delta(s.MakeReview("Delta", CMOXCodeReview::kWorkInProgress, {tmoxqtest::kCarlID})) {
        s.AddFile(alpha, "a.txt", tmoxqtest::kFileA, {1});
        s.AddFile(beta, "a.txt", tmoxqtest::kFileA, {2});
        s.AddFile(gamma, "a.txt", tmoxqtest::kFileA, {1});
        s.AddFile(gamma, "b.txt", tmoxqtest::kFileB, {1});
    }
    uint32_t alpha, beta, gamma, delta;
};

}  // namespace

class CMOXCodeReviewListDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init() { CMOXCodeReviewListDlg::RegisterAsCodeReviewSelector(); }
    void cleanup() { MOXOpeners::Install<CMOXCodeReviewSelector>(nullptr); }

    // The check-in dialog's "Select...": the dialog opens on the review in
    // the box, lists the user's unapproved reviews with only Create, Select
    // and Cancel; Select takes one review row only; the chosen review comes
    // back into the box. Cancel leaves the box as it was.
    void selectorHandsBackTheReview() {
        ReviewListSession s;
        QVERIFY(s.ok);
        const Reviews r(s);
        QCheckBox box;
        box.setChecked(true);
        QComboBox combo;
        QPushButton select;
        CMOXCodeReviewOptionGroup group(&s.session.doc, &box, &combo, &select, "Main");
        group.PopulateCodeReviewComboBox(r.beta);
        QCOMPARE(combo.currentText(), QString("Beta"));
        for (bool accept : {true, false}) {
            QString seen;
            Driver driver({tmoxqtest::On<CMOXCodeReviewListDlg>([&](CMOXCodeReviewListDlg& dialog) {
                CMOXCodeReviewListPane& pane = *dialog.GetPane();
                CMOXTreeView& tree = *pane.m_treeviewCodeReviews;
                const CMOXCodeReview* preset = pane.GetSingleSelectedCodeReview();
                seen = dialog.windowTitle() + "|" + TopRows(tree).join(",") + "|" +
                       (preset ? QString::fromUtf8(preset->m_name.GetSafeStringPtr()) : QString()) +
                       "|" + QString::number(pane.m_frameFilters->isHidden()) +
                       QString::number(pane.m_buttonOpenReview->isHidden()) +
                       QString::number(pane.m_buttonDelete->isHidden()) +
                       QString::number(pane.m_groupReportOn->isHidden()) +
                       QString::number(pane.m_buttonCreateReview->isHidden()) +
                       QString::number(pane.m_buttonSelect->isHidden());
                QVERIFY(pane.m_buttonSelect->isEnabled());
                tree.expand(tmoxqtest::RowOf(tree, "Alpha"));
                tree.setCurrentIndex(tmoxqtest::RowOf(tree, "Alpha", "a.txt"));
                QVERIFY(!pane.m_buttonSelect->isEnabled());
                tree.setCurrentIndex(tmoxqtest::RowOf(tree, "Alpha"));
                QVERIFY(pane.m_buttonSelect->isEnabled());
                // Activating the row does not accept the dialog.
                pane.slotItemDoubleClicked(tmoxqtest::RowOf(tree, "Alpha"));
                QVERIFY(dialog.isVisible());
                (accept ? pane.m_buttonSelect : pane.m_buttonCancel)->click();
            })});
            driver.Run([&] { group.SelectCodeReview(nullptr); });
            QVERIFY(driver.Done());
            // The first run opens on Beta and chooses Alpha; the second opens
            // on Alpha and is cancelled.
            QCOMPARE(seen, QString("Select Code Review|Alpha,Beta|%1|111100").arg(accept ? "Beta" : "Alpha"));
            QCOMPARE(combo.currentText(), QString("Alpha"));
            QCOMPARE(combo.currentData().toUInt(), r.alpha);
        }
        // Through the opener: Cancel answers false and chooses nothing.
        Driver cancel({tmoxqtest::On<CMOXCodeReviewListDlg>([](CMOXCodeReviewListDlg& d) { d.reject(); })});
        CZQString mainline;
        uint32_t id = 0xFFFFFFFFu;
        bool chosen = true;
        cancel.Run([&] { chosen = MOXOpeners::Ask<CMOXCodeReviewSelector>(&s.session.doc, nullptr, "Main", r.alpha,
                                                                         mainline, id,
                                                                         CMOXCodeReviewSelector::kFilterMine); });
        QVERIFY(!chosen);
        QCOMPARE(id, 0xFFFFFFFFu);
    }

    // The filter the selector starts on: the add to code review dialog's
    // Select... asks for all unapproved reviews when the user may edit
    // others' reviews, else for the user's own; the check-in dialog's always
    // for the user's own. Bob, in one group, authors none of the reviews.
    void selectorStartingFilter() {
        const struct Row {
            const char* what;
            const char* commands;  // of bob's group
            bool addDialog;
            uint32_t filter;
            QString shown;
        } rows[] = {
            {"add dialog, with the right", "9,93", true, 3, "Alpha,Beta,Delta"},
            {"add dialog, without it", "9,92", true, 1, ""},
            {"check-in dialog, with the right", "9,93", false, 1, ""},
        };
        for (const Row& row : rows) {
            ReviewListSession s({std::string("group Devs bob ") + row.commands});
            QVERIFY2(s.ok, row.what);
            const Reviews r(s);
            s.session.doc.ClientCache()->LogoutAndClearCache();
            QVERIFY(tmoxqtest::LogInToDevServer(s.session.doc, s.session.server, "bob"));
            uint32_t filter = 0;
            QString shown;
            Driver driver({tmoxqtest::On<CMOXCodeReviewListDlg>([&](CMOXCodeReviewListDlg& dialog) {
                filter = dialog.GetPane()->GetCurrentFilterID();
                shown = TopRows(*dialog.GetPane()->m_treeviewCodeReviews).join(",");
                dialog.reject();
            })});
            CMOXBranch branch;
            branch.m_name = "Main";
            branch.SetDBRecordID(CMOXBranch::kMainlineRecordID);
            CMOXFileList files;
            CMOXCodeReviewAddItemDlg adder(nullptr, &s.session.doc, &branch, &files, false);
            QCheckBox box;
            box.setChecked(true);
            QComboBox combo;
            QPushButton select;
            CMOXCodeReviewOptionGroup group(&s.session.doc, &box, &combo, &select, "Main");
            driver.Run([&] {
                if (row.addDialog)
                    adder.m_buttonSelectCodeReview->click();
                else
                    group.SelectCodeReview(nullptr);
            });
            QVERIFY2(driver.Done(), row.what);
            QVERIFY2(filter == row.filter, row.what);
            QVERIFY2(shown == row.shown, qPrintable(QString(row.what) + ": " + shown));
        }
    }

    // The file kind: the reviews holding the file, of the version when one
    // is given; nothing to act on but Close; an empty list for a file in no
    // review.
    void fileKind() {
        ReviewListSession s;
        QVERIFY(s.ok);
        const Reviews r(s);
        const struct Row {
            const char* name;
            uint32_t file;
            const char* version;
            QString title;
            QStringList shown;
        } rows[] = {
            {"a.txt", tmoxqtest::kFileA, "", "View Code Reviews - Main/a.txt", {"Alpha", "Beta", "Gamma"}},
            {"a.txt", tmoxqtest::kFileA, "2", "View Code Reviews - Main/a.txt (Version 2)", {"Beta"}},
            {"a.txt", tmoxqtest::kFileA, "1", "View Code Reviews - Main/a.txt (Version 1)", {"Alpha", "Gamma"}},
            {"c.txt", tmoxqtest::kFileC, "", "View Code Reviews - Main/c.txt", {}},
        };
        for (const Row& row : rows) {
            const std::unique_ptr<CMOXFileListObj> owned = tmoxqtest::MainFile(row.name, row.file);
            const CMOXFileListObj& file = *owned;
            CMOXCodeReviewListDlg dialog(nullptr, &s.session.doc, "Main", "Main", file, row.version);
            CMOXCodeReviewListPane& pane = *dialog.GetPane();
            QCOMPARE(dialog.windowTitle(), row.title);
            QCOMPARE(TopRows(*pane.m_treeviewCodeReviews), row.shown);
            QCOMPARE(dialog.IsCodeReviewListEmpty(), row.shown.isEmpty());
            QVERIFY(!dialog.IsSelectionKind());
            QVERIFY(pane.m_frameButtons->isHidden());
            QVERIFY(pane.m_groupReportOn->isHidden());
            QVERIFY(pane.m_frameFilters->isHidden());
            QCOMPARE(pane.m_treeviewCodeReviews->selectionMode(), QAbstractItemView::NoSelection);
            QCOMPARE(pane.GetCurrentFilterID(), 0u);
            QVERIFY(pane.IsViewCodeReviewsForFile("Main", "Main", &file, row.version));
            QVERIFY(!pane.IsViewCodeReviewsForFile("Main", "Main", &file, "9"));
            QVERIFY(!pane.IsViewCodeReviewsForFile("Main", "Main", nullptr, ""));
            dialog.show();
            dialog.GetCloseButton()->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
    }

    // The layout of both kinds: "0|W,H|columns|" written at hide and read
    // only as version 0 with two segments.
    void savedLayout() {
        const QString columns = "0,220;4,90;Sort4,1;|";
        const struct Row {
            QString text;
            bool restored;
        } rows[] = {
            {"0|700,420|" + columns, true},
            {"1|700,420|" + columns, false},
            {"0|700,420|", false},
            {"0|700,420|" + columns + "x|", false},
        };
        for (bool selection : {true, false}) {
            const MOXDialogType type =
                selection ? kMOXDialogType_CodeReviewSelectDlg : kMOXDialogType_CodeReviewsForFileDlg;
            for (const Row& row : rows) {
                ReviewListSession s;
                QVERIFY(s.ok);
                const Reviews r(s);
                CMOXDialogConfigurationManager& layouts = s.session.doc.GetDialogConfigurationManager();
                QVERIFY(layouts.SetSavedConfiguration(type, CZQStringFromQString(row.text)));
                std::unique_ptr<CMOXCodeReviewListDlg> dialog(
                    selection ? new CMOXCodeReviewListDlg(nullptr, &s.session.doc, "Main", 1)
                              : new CMOXCodeReviewListDlg(nullptr, &s.session.doc, "Main", "Main",
                                                          *tmoxqtest::MainFile("a.txt", tmoxqtest::kFileA), ""));
                dialog->show();
                QHeaderView* header = dialog->GetPane()->m_treeviewCodeReviews->header();
                QCOMPARE(header->isSectionHidden(2), row.restored);
                QCOMPARE(dialog->size() == QSize(700, 420), row.restored);
                if (!row.restored) continue;
                QCOMPARE(header->sectionSize(0), 220);
                QCOMPARE(dialog->GetPane()->m_treeviewCodeReviews->GetSortHeader()->m_primarySortCol, 4);
                dialog->resize(720, 430);
                dialog->hide();
                const QString saved = ToQString(layouts.GetSavedConfiguration(type));
                QVERIFY2(saved.startsWith("0|720,430|0,220;") && saved.endsWith("Sort4,1;|") && saved.count('|') == 3,
                         qPrintable(saved));
            }
        }
    }

    // A picture of the selection dialog when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        ReviewListSession s;
        QVERIFY(s.ok);
        const Reviews r(s);
        CMOXCodeReviewListDlg dialog(nullptr, &s.session.doc, "Main", 1);
        dialog.SetSelectedCodeReviewByID("Main", r.alpha);
        dialog.show();
        QVERIFY(dialog.grab().save(QDir(folder).filePath("select-code-review.png")));
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewListDlgTest)
#include "CMOXCodeReviewListDlg_test.moc"
