// The file history pane's Details and Differences Report against the
// devserver, driven as the user does: the details dialog's navigation and a
// comment edited on the server; a report over three versions shown in the
// preview (its file gone afterwards), one whose file cannot take a pair's
// differences (stopped with a message, nothing shown, the file gone); and
// the report options in file and branch mode.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>
#include <csignal>
#include <memory>
#include <string>
#include <sys/resource.h>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQFile.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/panes/history/CMOXDifferenceReportDlg.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDetailsDlg.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "gui/panes/reports/CMOXPreview.h"
#include "protocol/CMOXRequestGetFileVersionDiff.h"
#include "protocol/CZQRequestFactory.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"
#include "HistoryServer.h"

namespace {

using Model = CMOXHistoryEventsModel;

// Each version changes one line of the one before: beta becomes gamma in version 2, alpha becomes
// delta in version 3. The report tests rely on this, since "+gamma" can only come from 1 to 2 and
// "+delta" only from 2 to 3.
class Server : public HistoryServer {
public:
    // The doubled backslashes pass a backslash and an "n" on to the server, so each file entry
    // stays on a single line; the author entries end in real line breaks.
    Server()
        : HistoryServer("author Main/a.txt 1 ann one\n"
                        "author Main/a.txt 2 ann two\n"
                        "author Main/a.txt 3 ann three\n",
                        {"file Main/a.txt text 1 86400 alpha\\nbeta\\n", "file Main/a.txt text 2 172800 alpha\\ngamma\\n",
                         "file Main/a.txt text 3 259200 delta\\ngamma\\n"}) {}
};

// Reads through the model the view uses, so the values come in the order the user sees, with the
// newest version first.
QStringList Column(CMOXFileHistoryPane& pane, int column) {
    QAbstractItemModel* model = pane.m_treeviewDetails->model();
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row) out << model->index(row, column).data().toString();
    return out;
}

// The rows are those of the view, so row 0 is version 3. The old selection is cleared first, and
// the Rows flag widens the index in column 0 to the whole row.
void SelectRows(CMOXFileHistoryPane& pane, const QList<int>& rows) {
    QItemSelectionModel* selection = pane.m_treeviewDetails->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(pane.m_treeviewDetails->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The file size limit of this process for as long as it lives (writes past
// it fail instead of raising a signal).
class FileSizeLimit {
public:
    // The order matters: the old limit is read first so it can be put back, and the signal is
    // ignored before the limit drops, because SIGXFSZ ends the process by default. Only the soft
    // limit is lowered; the hard limit is kept, so the destructor can raise the soft one again
    // without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse: the limit goes back up before the old signal handling returns, so no
    // write can meet the low limit with the default handler in place.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

}  // namespace

// Each test that needs a server starts its own, so a comment edited in one test is not seen by the
// next. The server is declared before the pane and so outlives it, as the pane works on the
// server's document.
class CMOXFileHistoryCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    // The context menu's commands reach the pane's handlers; none is left
    // without one.
    void commandsReachTheirHandlers() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        const CMOXActions& commands = *pane.GetActions();
        // An empty list is expected; a command that has lost its handler shows up by name in the
        // failure message.
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(commands), QStringList());
        SelectRows(pane, {0});
        QString version;
        // The step runs while the modal dialog blocks inside Run. The dialog is gone when Run
        // returns, so the version is copied out here and checked afterwards.
        tmoxqtest::Driver details({tmoxqtest::On<CMOXHistoryDetailsDlg>([&](CMOXHistoryDetailsDlg& dialog) {
            version = dialog.m_peditVersion->text();
            dialog.reject();
        })});
        QCOMPARE(details.Run([&] { commands.actionHistoryDetails->trigger(); }), QStringList());
        QCOMPARE(version, QString("3"));
        bool asked = false;
        tmoxqtest::Driver report({tmoxqtest::On<CMOXDifferenceReportDlg>([&](CMOXDifferenceReportDlg& dialog) {
            asked = true;
            dialog.reject();
        })});
        // QAction::trigger() does nothing while the action is disabled, so it is enabled by hand;
        // the point here is that the command reaches its handler, not when it is offered.
        commands.actionHistoryDifferencesReport->setEnabled(true);
        report.Run([&] { commands.actionHistoryDifferencesReport->trigger(); });
        // Without this flag a command that opened no dialog at all would pass.
        QVERIFY(asked);
    }

    void detailsWalkTheRowsAndEditTheComment() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        SelectRows(pane, {0});
        QVERIFY(pane.m_buttonDetails->isEnabled());
        QStringList seen;
        // The dialog opens on version 3, the top row. The walk goes to 2, to 1 and back to 2,
        // where the comment is edited. Values are gathered in seen and compared after Run, because
        // a failing check inside the lambda would only leave the lambda.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXHistoryDetailsDlg>([&](CMOXHistoryDetailsDlg& dialog) {
            seen << dialog.m_peditVersion->text() << dialog.m_peditComments->toPlainText()
                 << (dialog.m_buttonNext->isEnabled() ? "next" : "no next")
                 << (dialog.m_buttonPrevious->isEnabled() ? "previous" : "no previous");
            // Previous means the older version, one row further down in the list. Two clicks lead
            // from 3 to 1, where the button has to be disabled.
            dialog.m_buttonPrevious->click();
            dialog.m_buttonPrevious->click();
            seen << dialog.m_peditVersion->text() << (dialog.m_buttonPrevious->isEnabled() ? "previous" : "no previous")
                 << dialog.m_labelFile->text() << dialog.m_peditFile->text();
            dialog.m_buttonNext->click();
            // The demo user may edit the comments of its own events.
            if (!dialog.m_buttonEditOK->isEnabled()) {
                // The marker makes the comparison of seen fail with a readable reason, and the
                // reject lets Run return instead of leaving the dialog open.
                seen << "not editable";
                dialog.reject();
                return;
            }
            // The button has two uses. The first click starts editing, which is why the captions
            // read next are "OK" and "Cancel"; the second click stores the text.
            dialog.m_buttonEditOK->click();
            seen << dialog.m_buttonEditOK->text() << dialog.m_buttonClose->text();
            // "<", "&" and a non-ASCII letter show that the comment gets to the server and back
            // unchanged, without escaping or loss of characters.
            dialog.m_peditComments->setPlainText(QStringLiteral("b < a & \u00fcber"));
            dialog.m_buttonEditOK->click();
        })});
        const QStringList boxes = driver.Run([&] { pane.slotDetails(); });
        QCOMPARE(boxes, QStringList());
        QCOMPARE(seen, (QStringList{"3", "three", "no next", "previous", "1", "no previous", "File:", "Main/a.txt",
                                    "OK", "Cancel"}));
        // The comment reached the server and the history was read again.
        QVERIFY(pane.WereChangesMade());
        // Only the middle row, version 2, has changed, so the edit went to the event the dialog
        // had moved to and not to the row that was selected when it opened.
        QCOMPARE(Column(pane, Model::kColumnComments), (QStringList{"three", "b < a & \u00fcber", "one"}));
    }

    void reportOverThreeVersionsInThePreview() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        QVERIFY(pane.m_buttonDifferenceReport->isEnabled());
        QString shown, path;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CMOXDifferenceReportDlg>([](CMOXDifferenceReportDlg& dialog) {
                 // The choice is set explicitly in each report test, because the dialog remembers
                 // the options of the last report that was accepted.
                 dialog.m_pradioAllVersions->setChecked(true);
                 dialog.m_pcheckReportHeader->setChecked(true);
                 dialog.m_plineContextLines->setText(QStringLiteral("1"));
                 dialog.m_ppushOK->click();
             }),
             tmoxqtest::On<CMOXPreviewDlg>([&](CMOXPreviewDlg& preview) {
                 shown = preview.GetTextView()->toPlainText();
                 // The name has to be taken while the preview is open; once slotDifferencesReport
                 // returns the pane no longer holds the file, and there would be nothing to ask.
                 if (pane.GetDiffReportFile()) path = ToQString(pane.GetDiffReportFile()->GetFileName());
                 preview.reject();
             })});
        const QStringList boxes = driver.Run([&] { pane.slotDifferencesReport(); });
        QCOMPARE(boxes, QStringList());
        // The comparison stops right after "Report Date: ", since what follows changes with every
        // run.
        QVERIFY2(shown.startsWith(QString(30, ' ') + QStringLiteral("Tavrin MOX Differences Report\n\nReport Date: ")),
                 qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("\nBranch:      Main\nFile:        Main/a.txt\n\n\n")));
        // Version 1 to 2, then 2 to 3.
        const int first = shown.indexOf(QStringLiteral("+gamma"));
        const int second = shown.indexOf(QStringLiteral("+delta"));
        QVERIFY2(first > 0 && second > first, qPrintable(shown));
        // The file went with the preview.
        QVERIFY(!path.isEmpty());
        QVERIFY(!QFile::exists(path));
        QVERIFY(!pane.GetDiffReportFile());
    }

    // Hosted in another program the report has no preview, and its file
    // goes all the same: the pane holds none afterwards.
    void hostedReportLeavesNoFile() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        bool previewed = false;
        // The preview step stays in the list although no preview should come: if one does, it is
        // recorded and closed, and the test fails instead of waiting on an open dialog.
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CMOXDifferenceReportDlg>([](CMOXDifferenceReportDlg& dialog) {
                 dialog.m_pradioAllVersions->setChecked(true);
                 dialog.m_ppushOK->click();
             }),
             tmoxqtest::On<CMOXPreviewDlg>([&](CMOXPreviewDlg& preview) {
                 previewed = true;
                 preview.reject();
             })});
        // The hosted flag is global to the program. It is reset straight after Run and before the
        // first check, because a failing QCOMPARE leaves the function at once and the flag would
        // stay set for later tests.
        MOXSetHostedLibrary(true);
        const QStringList boxes = driver.Run([&] { pane.slotDifferencesReport(); });
        MOXSetHostedLibrary(false);
        QCOMPARE(boxes, QStringList());
        QVERIFY(!previewed);
        QVERIFY(!pane.GetDiffReportFile());
    }

    // A pair's differences the file cannot take stop the report: nothing is
    // shown as if complete, and the file goes.
    void reportWhoseFileCannotTakeAPair() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        bool previewed = false;
        // Declared outside the dialog step so that the limit outlasts it: it is set as the dialog
        // closes and must still hold while the pane writes the report.
        std::unique_ptr<FileSizeLimit> limit;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CMOXDifferenceReportDlg>([&](CMOXDifferenceReportDlg& dialog) {
                 dialog.m_pradioAllVersions->setChecked(true);
                 // Without the header no heading text is written ahead of the differences, so it
                 // is the pair's own text that meets the limit.
                 dialog.m_pcheckReportHeader->setChecked(false);
                 // The settings are written first; the report's file then
                 // takes a few bytes at most.
                 dialog.accept();
                 // Four bytes are fewer than any pair's differences need. The pane writes only
                 // after this step has returned and the dialog's loop has ended, so the limit is
                 // in place by then.
                 limit.reset(new FileSizeLimit(4));
             }),
             tmoxqtest::On<CMOXPreviewDlg>([&](CMOXPreviewDlg& preview) {
                 previewed = true;
                 preview.reject();
             })});
        const QStringList boxes = driver.Run([&] { pane.slotDifferencesReport(); });
        // The limit applies to every file the process writes, a test log included, so it is lifted
        // before the first check can print anything.
        limit.reset();
        QCOMPARE(boxes, QStringList{"Failed to write the differences report file."});
        QVERIFY(!previewed);
        QVERIFY(!pane.GetDiffReportFile());
    }

    // A pair's differences answered by a reply of another class (read here
    // as a plain reply) stop the report with a failure: no pair is written
    // as if its versions did not differ.
    void reportWhoseDifferenceComesAsAnotherReply() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        // The response class is taken out of the factory for the length of this test only. The
        // destructor puts it back on every way out, also when a failing check returns early;
        // otherwise later difference requests in this process would be misread as well.
        struct ReadPlain {
            ReadPlain() { CZQRequestFactory::Unregister(CZQRequestFactory::kResponse, kType); }
            ~ReadPlain() {
                CZQRequestFactory::Register(CZQRequestFactory::kResponse, kType,
                                            []() -> CZQRequest* { return new CMOXRequestGetFileVersionDiffResp(); });
            }
            // Members are initialised before the constructor's body runs and destroyed after the
            // destructor's body, so kType can be used in both although it is declared last.
            const uint16_t kType = CMOXRequestGetFileVersionDiff::kType;
        } readPlain;
        bool previewed = false;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CMOXDifferenceReportDlg>([](CMOXDifferenceReportDlg& dialog) {
                 dialog.m_pradioAllVersions->setChecked(true);
                 dialog.m_ppushOK->click();
             }),
             tmoxqtest::On<CMOXPreviewDlg>([&](CMOXPreviewDlg& preview) {
                 previewed = true;
                 preview.reject();
             })});
        const QStringList boxes = driver.Run([&] { pane.slotDifferencesReport(); });
        QCOMPARE(boxes, QStringList{"Error getting file diff: The server's reply to request type 1682 was not of the "
                                    "expected kind. General error."});
        QVERIFY(!previewed);
        QVERIFY(!pane.GetDiffReportFile());
    }

    void reportOptionsInFileAndBranchMode() {
        const CZQString branch("main");
        CZQStringList versions;
        for (const char* v : {"1", "2", "3", "4"}) versions.AddStringToList(CZQString(v));
        // The versions that exist, newest first per branch. A selected version counts for "to
        // previous" only if its number less one is listed here on the same branch: 5 on main
        // qualifies through 4, while 6 on dev does not, as there is no 5 on dev.
        const CMOXVersionBranchList all{{"4", "main"}, {"3", "main"}, {"2", "main"}, {"1", "main"}, {"6", "dev"}};
        const struct {
            // "To selected" joins neighbours in the order of selection, so 4, 3, 2 gives 4 to 3
            // and 3 to 2. A single selected version gives no pair, which leaves the text empty and
            // the choice disabled.
            CMOXVersionBranchList selected;
            const char* toSelected;
            const char* toPrevious;
            bool selectedEnabled, previousEnabled;
            // The remembered choice is "selected". Where that is disabled the dialog falls back to
            // "previous", and where that is disabled too to "all", as the row with version 1 alone
            // shows.
            const char* checked;
        } rows[] = {
            {{{"5", "main"}, {"6", "main"}}, "From version 5 in <main> to 6 in <main>",
             "From version 4 in <main> to 5 in <main>", true, true, "selected"},
            // No selected version has its previous one listed.
            {{{"1", "main"}, {"6", "dev"}}, "From version 1 in <main> to 6 in <dev>", "", true, false, "selected"},
            {{{"4", "main"}}, "", "From version 3 in <main> to 4 in <main>", false, true, "previous"},
            {{{"1", "main"}}, "", "", false, false, "all"},
            {{{"4", "main"}, {"3", "main"}, {"2", "main"}, {"6", "dev"}},
             "From version 4 in <main> to 3 in <main>, 3 in <main> to 2 in <main>, ...",
             "From version 3 in <main> to 4 in <main>, 2 in <main> to 3 in <main>, ...", true, true, "selected"},
            // Two pairs listed: any selected pair after them is hinted at,
            // even one without a previous version; none after, no hint.
            {{{"3", "main"}, {"4", "main"}, {"1", "main"}},
             "From version 3 in <main> to 4 in <main>, 4 in <main> to 1 in <main>",
             "From version 2 in <main> to 3 in <main>, 3 in <main> to 4 in <main>, ...", true, true, "selected"},
            {{{"3", "main"}, {"4", "main"}}, "From version 3 in <main> to 4 in <main>",
             "From version 2 in <main> to 3 in <main>, 3 in <main> to 4 in <main>", true, true, "selected"},
        };
        // The choice remembered from the last report: selected to selected.
        {
            // This dialog must be accepted before the loop starts, since accepting is what stores
            // the choice. The dialogs in the loop are never accepted, so each row starts from the
            // same remembered choice.
            const CMOXVersionBranchList two{{"2", "main"}, {"1", "main"}};
            CMOXDifferenceReportDlg first(nullptr, nullptr, &branch, &versions, &two, &all);
            first.m_pradioToSelectedVersion->setChecked(true);
            first.accept();
        }
        for (const auto& row : rows) {
            CMOXDifferenceReportDlg dialog(nullptr, nullptr, &branch, &versions, &row.selected, &all);
            QVERIFY(dialog.IsFileMode());
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Generate File Differences Report"));
            QCOMPARE(dialog.m_plabelToSelectedVersion->text(), QString::fromUtf8(row.toSelected));
            QCOMPARE(dialog.m_plabelToPreviousVersion->text(), QString::fromUtf8(row.toPrevious));
            QCOMPARE(dialog.m_pradioToSelectedVersion->isEnabled(), row.selectedEnabled);
            QCOMPARE(dialog.m_pradioToPreviousVersion->isEnabled(), row.previousEnabled);
            const QString checked = dialog.m_pradioAllVersions->isChecked()        ? "all"
                                    : dialog.m_pradioToPreviousVersion->isChecked() ? "previous"
                                                                                    : "selected";
            QCOMPARE(checked, QString::fromUtf8(row.checked));
            // Versions 1 to 4 make three pairs. Two are written out and the dots stand for 3 to 4;
            // the text is the same in every row because it does not depend on the selection.
            QCOMPARE(dialog.m_plabelAllVersions->text(),
                     QStringLiteral("From version 1 in <main> to 2 in <main>, 2 in <main> to 3 in <main>, ..."));
            QVERIFY(dialog.m_pcheckMaximumDifferences->isHidden());
        }
        // Branch mode: the options alone, set and read back, kept at OK.
        CMOXDifferenceReportDlg branchMode(nullptr, nullptr);
        QVERIFY(!branchMode.IsFileMode());
        QCOMPARE(branchMode.windowTitle(), QStringLiteral("Generate Branch Differences Report"));
        QVERIFY(branchMode.m_pgroupVersions->isHidden());
        QVERIFY(branchMode.m_pcheckReportHeader->isHidden());
        // ignoreWhitespace is left alone and must read back as false, so an option that was not
        // set does not pick up the value of its neighbour.
        structDiffReportOptions given;
        given.ignoreCase = true;
        given.limitDifferences = true;
        given.maxDifferences = 250;
        given.contextLines = 7;
        given.unifiedFormat = false;
        branchMode.SetReportOptions(given);
        structDiffReportOptions read;
        branchMode.GetReportOptions(read);
        QVERIFY(read.ignoreCase && !read.ignoreWhitespace && read.limitDifferences && !read.unifiedFormat);
        QCOMPARE(read.maxDifferences, uint64_t(250));
        QCOMPARE(read.contextLines, 7);
        // Accepting stores the options, and the dialog created next has to start with them: ignore
        // case on, context format, 7 lines of context and a maximum of 250.
        branchMode.accept();
        CMOXDifferenceReportDlg again(nullptr, nullptr);
        QVERIFY(again.m_pcheckIgnoreCase->isChecked());
        // The context button is the other side of unifiedFormat, which was given as false.
        QVERIFY(again.m_pradioContext->isChecked());
        QCOMPARE(again.GetContextLines(), 7u);
        QCOMPARE(again.GetMaxDiffNum(), 250ul);
    }
};

TMOX_QTEST_CLASS(CMOXFileHistoryCommandsTest)
#include "CMOXFileHistoryCommands_test.moc"
