// The file history pane's code review and label commands against the
// devserver, from the pane's buttons: Add to Code Review hands the selected
// versions once each with their authors; View Code Reviews on a version in
// no review and Show Labels on a version in no label say so; Show Labels on
// a labelled version opens the labels dialog with its title; Review Changes
// opens "Review Changes" on the chosen versions, where a comment on the
// branch file first puts the file into a review (the add-to-review dialog),
// then is stored there and the pane shows the review file. View Attached of
// an external issue stays disabled (its dialog is not built).
#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/panes/differences/CMOXDifferencesPaneText.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/issues/MOXFileHistoryIssueCommands.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/operations/MOXFileHistoryLabelCommands.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "gui/review/CMOXCodeReviewFileDlg.h"
#include "gui/review/CMOXCodeReviewCommentDlg.h"
#include "gui/review/CMOXCodeReviewFilePane.h"
#include "gui/review/MOXFileHistoryReviewCommands.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include <QTextEdit>
#include "records/CMOXCodeReview.h"
#include "records/CMOXUserDetail.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "HistoryServer.h"

namespace {

// Drives the file history pane's buttons against a devserver and checks the dialogs, messages and
// stored records that result. Each test slot builds its own server, opens a pane on a.txt in Main,
// selects versions through SelectVersions and clicks a button inside Driver::Run. The click opens
// modal dialogs, so the steps given to the Driver read and close them while the click is still in
// progress, and the checks on the captured values follow once Run has returned. Most tests share
// this Server, whose three versions are all by ann and whose label Release sits on version 2
// alone.
class Server : public HistoryServer {
public:
    Server()
        : HistoryServer("author Main/a.txt 1 ann one\n"
                        "author Main/a.txt 2 ann two\n"
                        "author Main/a.txt 3 ann three\n",
                        {"file Main/a.txt text 1 86400 alpha\\n", "file Main/a.txt text 2 172800 beta\\n",
                         "file Main/a.txt text 3 259200 gamma\\n", "label Release Main/a.txt 2"}) {}
};

// Selects the top-level rows of these versions.
void SelectVersions(CMOXFileHistoryPane& pane, const QStringList& versions) {
    // Rows are matched by the exact text of the version column, so "1" would not pick a version
    // 10, and a version that is not listed is passed over silently. Rows are selected in the
    // model's order, whatever the order of the list passed in.
    QAbstractItemModel* model = pane.m_treeviewDetails->model();
    QItemSelectionModel* selection = pane.m_treeviewDetails->selectionModel();
    selection->clearSelection();
    for (int row = 0; row < model->rowCount(); ++row)
        if (versions.contains(model->index(row, CMOXHistoryEventsModel::kColumnVersion).data().toString()))
            selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Refreshes the buttons for the new selection before a test reads isEnabled() or clicks.
    // click() on a disabled QPushButton does nothing, so a stale state would leave the Driver's
    // steps unrun.
    pane.slotUpdateButtonEnables();
}

// Copies the array into a QList so that it can be sorted and compared. CAdvDynamicArray counts
// from 1, so the loop runs up to and including GetCount(), and an empty array gives an empty list.
QList<uint32_t> Values(const CAdvDynamicArray& list) {
    QList<uint32_t> values;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) values << list.GetUInt32At(i);
    return values;
}

}  // namespace

class CMOXFileHistoryLinksTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots, so the resources and the three command
    // registrations hold for all of them. If the resource check fails, QtTest runs none of the
    // tests.
    void initTestCase() {
        QVERIFY(MOXLoadAllResources());
        MOXRegisterFileHistoryReviewCommands();
        MOXRegisterFileHistoryIssueCommands();
        MOXRegisterFileHistoryLabelCommands();
    }

    void addToCodeReviewHandsEachVersionOnceWithItsAuthor() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        SelectVersions(pane, {"3", "1"});
        QVERIFY(pane.m_buttonAddToCodeReview->isEnabled());
        QList<uint32_t> versions, authors;
        // The arrays are copied out while the dialog is open, since the checks run only after the
        // click has returned. Rejecting the dialog ends the command without adding anything.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXCodeReviewAddItemDlg>([&](CMOXCodeReviewAddItemDlg& dialog) {
            versions = Values(dialog.GetVersions());
            authors = Values(dialog.GetAuthors());
            dialog.reject();
        })});
        driver.Run([&] { pane.m_buttonAddToCodeReview->click(); });
        QVERIFY(driver.Done());
        // Sorted because only the set of versions matters here, not the order in which the pane
        // hands them over. A version handed twice would still show, as {1, 1, 3}.
        std::sort(versions.begin(), versions.end());
        QCOMPARE(versions, (QList<uint32_t>{1, 3}));
        // One author (ann) for both versions, never 0, -1 or -5.
        QCOMPARE(authors.size(), 1);
        // The ids are unsigned, so a negative marker arrives as a large number, -1 as 0xFFFFFFFF.
        // The casts bring the sign back for the comparison.
        QVERIFY(authors[0] != 0 && int32_t(authors[0]) != -1 && int32_t(authors[0]) != -5);
        // A cancelled add must not mark the pane as changed, whereas Review Changes does so even
        // when its dialog is merely closed.
        QVERIFY(!pane.WereChangesMade());
    }

    // One version n compares n - 1 with n (version 1 alone is shown whole);
    // two compare the lower with the higher, in either order of selection.
    void reviewChangesOpensTheDialogOnTheVersions() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        // Each row gives the selection, the expected title and the two sides of the comparison.
        // The title names the higher version: 3 alone gives 2 to 3, while 3 with 1 gives 1 to 3
        // under the same title.
        const struct {
            QStringList selected;
            const char* title;
            const char* from;
            const char* to;
        } rows[] = {
            {{"3"}, "Review Changes - a.txt (Version 3)", "2", "3"},
            {{"3", "1"}, "Review Changes - a.txt (Version 3)", "1", "3"},
            {{"1"}, "Review Changes - a.txt (Version 1)", "", "1"},
        };
        for (const auto& row : rows) {
            SelectVersions(pane, row.selected);
            QVERIFY(pane.m_buttonReviewChanges->isEnabled());
            QString title, from, to, help;
            // A fresh Driver for each row expects exactly one file dialog. The title, help alias
            // and versions are read before the close click ends that dialog.
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCodeReviewFileDlg>([&](CMOXCodeReviewFileDlg& dialog) {
                title = dialog.windowTitle();
                help = ToQString(dialog.GetF1HelpAlias());
                from = ToQString(dialog.m_paneContent->GetFromVersion());
                to = ToQString(dialog.m_paneContent->GetToVersion());
                // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
                const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
                // The loop variable is a reference into rows, so comparing addresses picks out the
                // first row, and only that case is saved as a picture.
                if (!folder.isEmpty() && &row == &rows[0])
                    dialog.grab().save(QDir(QString::fromUtf8(folder)).filePath("review-changes.png"));
                dialog.m_buttonClose->click();
            })});
            const QStringList messages = driver.Run([&] { pane.m_buttonReviewChanges->click(); });
            // Run returns the texts of the messages shown during the click, so an unexpected
            // message fails here with its text.
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
            QVERIFY(driver.Done());
            QCOMPARE(title, QString(row.title));
            // F1's topic is the dialog's, not its title's.
            QCOMPARE(help, QString("ReviewChanges"));
            QCOMPARE(to, QString(row.to));
            // An empty from in the table means there is no earlier version to compare with, and
            // the pane's value is then left unchecked.
            if (*row.from) QCOMPARE(from, QString(row.from));
        }
        // Opening Review Changes and closing it again is enough to mark the pane as changed.
        QVERIFY(pane.WereChangesMade());
    }

    // The comparison Review Changes shows runs the document's diff program
    // with GNU diff's short options in their order: -a -e, then -i, -w and
    // -b as chosen in the Options menu, then -d (minimal) or -H (fast), then
    // "--" and the two versions' files.
    void reviewChangesRunsTheDiffProgramWithItsOptions() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        tmoxtest::TempDir tools;
        const std::string log = tools.file("runs");
        // Stands in for diff and logs one line per run: the options before "--", each with a
        // leading space, then the argument it stopped at and the number of arguments left. A
        // correct call logs " -a -e|--|3", where 3 counts "--" and the two files. It prints
        // nothing and exits with 0, which is how diff reports equal files.
        const std::string program =
            tools.write("recording-diff", "#!/bin/sh\nline=\"\"\n"
                                          "while [ $# -gt 0 ] && [ \"$1\" != \"--\" ]; do line=\"$line $1\"; shift; done\n"
                                          "printf '%s|%s|%s\\n' \"$line\" \"$1\" \"$#\" >> \"" +
                                              log + "\"\nexit 0\n");
        ::chmod(program.c_str(), 0755);
        // Set before the dialog opens, so that its very first comparison already goes through the
        // script.
        server.doc.GetSettings().diffProgram = CZQString(program.c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        SelectVersions(pane, {"3", "1"});
        QStringList runs;
        // Gives the newest line of the log, or an empty string when the program has not run yet.
        // The trailing newline leaves an empty part, which SkipEmptyParts drops.
        const auto lastRun = [&] {
            const QStringList all = QString::fromStdString(tmoxtest::TempDir::read(log)).split('\n', Qt::SkipEmptyParts);
            return all.isEmpty() ? QString() : all.last();
        };
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXCodeReviewFileDlg>([&](CMOXCodeReviewFileDlg& dialog) {
            // This first entry is the comparison made on opening, before any option has been
            // touched.
            runs << lastRun();
            CMOXActions* options = dialog.m_paneContent->m_paneDifferencesText->GetActions();
            // The choices build on one another. Minimal adds -d, ignore case puts -i before it,
            // and fast replaces -d with -H because the algorithms exclude each other. The two
            // whitespace choices then add -w and -b, and normal drops -H while keeping -i, -w and
            // -b.
            for (QAction* choice : {options->actionDiffAlgorithmMinimal, options->actionDiffIgnoreCase,
                                    options->actionDiffAlgorithmFast, options->actionDiffIgnoreWS,
                                    options->actionDiffIgnoreWSAmount, options->actionDiffAlgorithmNormal}) {
                // The log is read straight after the trigger, so the new comparison must have run
                // by the time trigger() returns. If it had not, the previous line would be
                // recorded again and the final list would differ.
                choice->trigger();
                runs << lastRun();
            }
            dialog.m_buttonClose->click();
        })});
        const QStringList messages = driver.Run([&] { pane.m_buttonReviewChanges->click(); });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
        QVERIFY(driver.Done());
        // Seven entries are expected, one for opening and one for each of the six choices, so
        // order and spacing of the options are checked as well as their presence.
        QCOMPARE(runs, (QStringList{" -a -e|--|3", " -a -e -d|--|3", " -a -e -i -d|--|3", " -a -e -i -H|--|3",
                                    " -a -e -i -w -H|--|3", " -a -e -i -w -b -H|--|3", " -a -e -i -w -b|--|3"}));
    }

    // Review Changes on versions 7 and 4 hands the authors of 7, 6 and 5 on
    // (to the add-to-review dialog of a first comment), each once, in the
    // order first met from the newest.
    void reviewChangesNamesEachAuthorOnce() {
        // With "dana carl carl", version 7 gives carl, 6 repeats him and 5 adds dana. With "carl
        // dana carl", 7 gives carl, 6 adds dana and 5 is the repeat. Both therefore expect
        // "carl,dana", which going from the oldest version would get wrong in the second row's
        // case.
        const struct {
            const char* authors;  // of versions 5, 6 and 7
            const char* handed;
        } rows[] = {
            {"carl carl carl", "carl"},
            {"dana carl carl", "carl,dana"},
            {"carl dana carl", "carl,dana"},
        };
        for (const auto& row : rows) {
            const QStringList by = QString(row.authors).split(' ');
            // Version 4 is the lower side of the comparison and not part of the changes, so ann
            // must not turn up among the authors handed on.
            std::string history = "author Main/a.txt 4 ann four\n";
            std::vector<std::string> lines;
            for (int version = 1; version <= 7; ++version)
                lines.push_back("file Main/a.txt text " + std::to_string(version) + " " +
                                std::to_string(86400 * version) + " v" + std::to_string(version) + "\\n");
            // The names are indexed from version 5, so by[0] belongs to version 5 and by[2] to
            // version 7.
            for (int version = 5; version <= 7; ++version)
                history += "author Main/a.txt " + std::to_string(version) + " " + by[version - 5].toStdString() +
                           " c\n";
            HistoryServer server(history, lines);
            QVERIFY2(server.ok, server.error().c_str());
            // Fetched up front so that the step below can turn author ids back into user names.
            const auto users = server.doc.ClientCache()->GetUserSummaryList(nullptr, false);
            QVERIFY(users);
            CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
            QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
            SelectVersions(pane, {"7", "4"});
            QStringList handed;
            tmoxqtest::Driver driver({
                tmoxqtest::On<CMOXCodeReviewFileDlg>([](CMOXCodeReviewFileDlg& dialog) {
                    // This click opens the add dialog and returns only after the second step has
                    // cancelled it. The close click on the next line must therefore come second.
                    dialog.m_paneContent->m_buttonAddComment->click();
                    dialog.m_buttonClose->click();
                }),
                tmoxqtest::On<CMOXCodeReviewAddItemDlg>([&](CMOXCodeReviewAddItemDlg& add) {
                    // The ids form the outer loop, so the names come out in the order handed over
                    // and not in that of the user list. An id handed twice would also appear
                    // twice.
                    for (uint32_t id : Values(add.GetAuthors()))
                        for (const CMOXUserDetail* user : *users)
                            if (user && user->GetDBRecordID() == id) handed << ToQString(user->m_userName).toLower();
                    add.m_buttonCancel->click();
                }),
            });
            const QStringList messages = driver.Run([&] { pane.m_buttonReviewChanges->click(); });
            QVERIFY2(driver.Done(), qPrintable(messages.join("|")));
            QCOMPARE(handed.join(","), QString(row.handed));
        }
    }

    // Add Comment in Review Changes, on a file in no review: the version
    // shown goes into the review chosen, the comment into that review file,
    // and the pane then shows the review file. A cancelled add stores nothing.
    void aCommentOnTheBranchFileGoesIntoAReview() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        const std::shared_ptr<CMOXUserDetail> me = server.doc.ClientCache()->GetCurrentUserSummary(nullptr);
        QVERIFY(me);
        // The review has to exist before the add dialog opens, since the test picks it there by
        // name. The current user is its only author, and reviewID receives the id used later to
        // read the review back.
        CMOXCodeReview made;
        made.m_name = "Sprint";
        made.m_authors.AddUInt32(me->GetDBRecordID());
        uint32_t reviewID = 0;
        QCOMPARE(int(server.doc.Comms()->CreateCodeReview("Main", made, reviewID)), 0);
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        SelectVersions(pane, {"3"});
        // The starting values would fail the later checks or be overwritten by the first step;
        // 0xFFFFFFFF is the id the pane reports while its file is in no review.
        bool addEnabled = false, cancelledAdd = true;
        uint32_t shownReviewFile = 0xFFFFFFFFu;
        QString offered;
        // The steps are met in the order the dialogs come up, not one after another in time: both
        // add dialogs and the comment dialog open from clicks made inside the first step. After
        // the comment is accepted, the last step meets a file dialog again and reads the id it now
        // shows.
        tmoxqtest::Driver driver({
            tmoxqtest::On<CMOXCodeReviewFileDlg>([&](CMOXCodeReviewFileDlg& dialog) {
                addEnabled = dialog.m_paneContent->m_buttonAddComment->isEnabled();
                // First cancelled, then done.
                dialog.m_paneContent->m_buttonAddComment->click();
                // The first click has returned by now, its add dialog cancelled, so the pane must
                // still have no review file.
                cancelledAdd = dialog.m_paneContent->GetCodeReviewFileID() == 0xFFFFFFFFu;
                dialog.m_paneContent->m_buttonAddComment->click();
            }),
            tmoxqtest::On<CMOXCodeReviewAddItemDlg>([](CMOXCodeReviewAddItemDlg& add) { add.m_buttonCancel->click(); }),
            tmoxqtest::On<CMOXCodeReviewAddItemDlg>([&](CMOXCodeReviewAddItemDlg& add) {
                offered = add.windowTitle();
                // Matches on the start of the entry, so text following the name in the combo box
                // does no harm. When nothing matches, findText gives -1 and the current choice is
                // left alone.
                const int at = add.m_comboCodeReview->findText("Sprint", Qt::MatchStartsWith);
                if (at >= 0) add.m_comboCodeReview->setCurrentIndex(at);
                add.m_buttonOK->click();
            }),
            tmoxqtest::On<CMOXCodeReviewCommentDlg>([](CMOXCodeReviewCommentDlg& comment) {
                comment.m_editComment->setPlainText("looks fine");
                comment.m_buttonOK->click();
            }),
            tmoxqtest::On<CMOXCodeReviewFileDlg>([&](CMOXCodeReviewFileDlg& dialog) {
                shownReviewFile = dialog.m_paneContent->GetCodeReviewFileID();
                dialog.m_buttonClose->click();
            }),
        });
        const QStringList messages = driver.Run([&] { pane.m_buttonReviewChanges->click(); });
        QVERIFY2(driver.Done(), qPrintable(messages.join("|")));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
        QVERIFY(addEnabled);
        QVERIFY(cancelledAdd);
        QVERIFY(!offered.isEmpty());
        // On the server: a.txt's version 3 in Sprint, with the comment on it.
        CMOXCodeReview* review = nullptr;
        CMOXCodeReviewFileList* raw = nullptr;
        // Reads the review back from the server, so the checks cover what was stored and not just
        // what the pane shows. Zero means success, and the caller owns both objects: the review is
        // deleted at once and the file list goes into a unique_ptr.
        QCOMPARE(int(server.doc.Comms()->GetCodeReview("Main", reviewID, review, raw)), 0);
        delete review;
        std::unique_ptr<CMOXCodeReviewFileList> files(raw);
        // Exactly one file also shows that the cancelled add left nothing behind.
        QVERIFY(files && files->GetCount() == 1);
        const CMOXCodeReviewFile* file = files->FetchCodeReviewFileAtNonConst(1);
        QCOMPARE(ToQString(file->m_fileName), QStringLiteral("a.txt"));
        // Ties the stored record to the pane: the id shown after the comment is that of the file
        // in Sprint.
        QCOMPARE(file->GetDBRecordID(), shownReviewFile);
        QCOMPARE(file->m_comments.GetCount(), 1u);
        const CMOXCodeReviewComment* comment = file->m_comments.FetchCodeReviewCommentAtNonConst(1);
        QCOMPARE(ToQString(comment->m_text), QStringLiteral("looks fine"));
        // The comment is stored against version 3, the one selected in the history, and not
        // against version 2 on the other side of the comparison.
        QCOMPARE(comment->m_version, 3u);
    }

    void viewCodeReviewsAndShowLabels() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));

        SelectVersions(pane, {"3"});
        QVERIFY(pane.m_buttonViewCodeReviews->isEnabled());
        QVERIFY(pane.m_buttonShowLabel->isEnabled());
        // A Driver without steps expects no dialog, so the whole outcome is the list of messages
        // that Run returns.
        tmoxqtest::Driver reviews({});
        QCOMPARE(reviews.Run([&] { pane.m_buttonViewCodeReviews->click(); }),
                 QStringList{"The selected file version does not exist in any code reviews."});
        tmoxqtest::Driver none({});
        QCOMPARE(none.Run([&] { pane.m_buttonShowLabel->click(); }),
                 QStringList{"The selected file version does not exist in any labels."});

        // Version 2 carries the label Release, so the same button now opens the dialog instead of
        // giving the message.
        SelectVersions(pane, {"2"});
        QString title;
        // Starts at -1 so that a step that never ran can be told from a dialog with no labels.
        int labels = -1;
        tmoxqtest::Driver found({tmoxqtest::On<CMOXLabelsDlg>([&](CMOXLabelsDlg& dialog) {
            title = dialog.windowTitle();
            CMOXEnhancedLabelList shown;
            // The labels are copied into a list of the test's own and counted before the dialog is
            // rejected.
            dialog.copyLabelListContentsInto(&shown);
            labels = int(shown.GetCount());
            dialog.reject();
        })});
        QCOMPARE(found.Run([&] { pane.m_buttonShowLabel->click(); }), QStringList{});
        QVERIFY(found.Done());
        QCOMPARE(title, QStringLiteral("Show Labels - a.txt (Version 2)"));
        QCOMPARE(labels, 1);
        // Viewing reviews and labels only reads, so the pane must not report changes after any of
        // the three clicks.
        QVERIFY(!pane.WereChangesMade());
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included
// here, after the class definition, for the meta-object code to be compiled.
TMOX_QTEST_CLASS(CMOXFileHistoryLinksTest)

#include "CMOXFileHistoryLinks_test.moc"
