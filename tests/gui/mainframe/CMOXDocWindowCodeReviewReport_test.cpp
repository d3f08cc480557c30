// The code review report from the main window through the devserver: the
// list's Report On opens "Code Review Report"; Run writes the report and the
// main window shows it in its preview window (the style sheets are the
// server's, the reviews, files, comments and file contents too); Cancel
// shows nothing, and so does a report cancelled while it is written.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "support/qt/DocumentWindowTest.h"
#include "support/qt/MainWindowTest.h"
#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/panes/reports/CMOXPreview.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "gui/review/CMOXCodeReviewListWindow.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/review/CMOXCodeReviewReportDlg.h"
#include "records/CMOXCodeReview.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// The user id Session writes as the author of both the review and its comment.
constexpr uint32_t kDemo = 2;

// Filters the main window's open windows by type, so the review list window that Session opens is
// skipped. The result is empty when no report has been shown. The pointers are borrowed from the
// window.
QList<CMOXPreviewView*> Previews(CMOXDocWindow& window) {
    QList<CMOXPreviewView*> found;
    for (QWidget* open : window.GetWindowList())
        if (auto* preview = qobject_cast<CMOXPreviewView*>(open)) found << preview;
    return found;
}

// A logged-in main window whose server holds one review "Demo <review>" of
// a.txt (version 1) with a comment on its second line, and the review list
// open on all reviews with it selected.
struct Session {
    // A constructor has no result to return, so each failed step leaves ok false, sets stage to
    // its own number and returns. Tests must check ok before anything else, since window, list and
    // pane may still be null after an early return.
    Session() {
        ok = mainwintest::StartServer(server,
                                      {"--line", "file Demo/a.txt text 1 0 first\\nsecond line\\nthird"});
        if (!ok) {
            stage = 1;
            return;
        }
        // The settings and the server entry are stored before the window is built, so that they
        // are in place when it starts up and logs in.
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true")});
        mainwintest::SaveServer(server.port(), "demo", "demo");
        window = std::make_unique<CMOXDocWindow>();
        {
            mainwintest::ModalAnswerer login;
            ok = window->InitAfterShow() && window->IsLoggedIn();
        }
        if (!ok) {
            stage = 2;
            return;
        }
        CMOXComms& comms = *window->Comms();
        CMOXCodeReview record;
        // The angle brackets make the HTML report escape the name, and the line break in the notes
        // lets the text summary be checked for "two lines" on one line.
        record.m_name = "Demo <review>";
        record.m_notes = "two\nlines";
        record.m_authors.AddUInt32(kDemo);
        ok = comms.CreateCodeReview("Demo", record, id) == 0;
        CAdvDynamicArray one(4);
        one.AddUInt32(1);
        // Zero means success for these calls. The chain with ok skips the later calls once one has
        // failed, in which case held and files stay null.
        ok = ok && comms.AddFileToCodeReview("Demo", id, 0, 11, "Demo", "a.txt", one) == 0;
        CMOXCodeReview* held = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        ok = ok && comms.GetCodeReview("Demo", id, held, files) == 0 && files && files->GetCount() == 1;
        // Both results are owned before ok is tested, so the early return frees them too. The
        // plain files pointer stays usable below because ownedFiles lives to the end of the
        // constructor.
        std::unique_ptr<CMOXCodeReview> ownedReview(held);
        std::unique_ptr<CMOXCodeReviewFileList> ownedFiles(files);
        if (!ok) {
            stage = 3;
            return;
        }
        CMOXCodeReviewComment comment;
        comment.SetDBRecordID(0xFFFFFFFFu);
        comment.m_author = kDemo;
        comment.m_text = "look <here>";
        comment.m_version = 1;
        comment.m_startLine = 2;
        comment.m_startColumn = 1;
        comment.m_endLine = 2;
        comment.m_endColumn = 7;
        // The comment is attached to the file's record in the review, not to the review's id. The
        // list counts from 1, so index 1 is its single file.
        ok = comms.AddEditCodeReviewComment("Demo", files->FetchCodeReviewFileAtNonConst(1)->GetDBRecordID(),
                                            comment) == 0;
        if (!ok) {
            stage = 4;
            return;
        }
        window->show();
        mainwintest::ModalAnswerer answers({}, true);
        window->GetActions().actionViewCodeReviews->m_pMenuAction->trigger();
        list = qobject_cast<CMOXCodeReviewListWindow*>(
            window->ViewMOXCodeReviews(false, false, CZQString(), CZQString(), nullptr));
        ok = list != nullptr;
        if (!ok) {
            stage = 5;
            return;
        }
        pane = list->GetPane();
        // The filter is widened first so that the new review is in the list when it is selected by
        // id.
        pane->SelectFilterAllReviews();
        pane->SetSelectedCodeReviewByID("Demo", id, true);
        // The button becoming enabled is the sign that the selection has taken effect. The wait
        // keeps events running for up to 10 seconds, and a timeout is reported as stage 99.
        ok = QTest::qWaitFor([this] { return pane->m_buttonReportOn->isEnabled(); }, 10000);
        if (!ok) stage = 99;
    }

    // Members are destroyed in reverse order, so with the server declared first the window is gone
    // before its server stops.
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    CMOXCodeReviewListWindow* list = nullptr;
    CMOXCodeReviewListPane* pane = nullptr;
    uint32_t id = 0;
    bool ok = false;
    int stage = 0;
};

}  // namespace

// Every test builds its own Session, so no reviews or windows carry over. The static
// s_firstProgressMs does outlive a test, and the test that changes it puts it back.
class CMOXDocWindowCodeReviewReportTest : public QObject {
    Q_OBJECT

private slots:
    // The registrations the client makes at start-up.
    void init() {
        // Qt Test calls init before each test function, so these registrations are repeated within
        // one run.
        CMOXCodeReviewReportDlg::RegisterAsCodeReviewReporter();
        CMOXDocWindow::RegisterAsCodeReviewReportDisplay();
    }

    // Both styles in both formats from Report On, shown in the preview
    // window; the report file goes with the window.
    void reportOnShowsTheReport() {
        const struct {
            const char* name;
            bool html;
            bool detail;
            QStringList shown;
        } rows[] = {
            {"summary, text",
             false,
             false,
             {"Tavrin MOX Code Review Report", "Mainline: Demo", "Demo <review>",
              "Work in progress   (1 unapproved "
              "file)",
              "two lines"}},
            {"detail, text",
             false,
             true,
             {"Review name: Demo <review>", "File: Demo/a.txt", "look <here>", "[2]second line",
              "Status: Work in progress   (1 unaddressed comment)"}},
            {"summary, html",
             true,
             false,
             {"Code Review Report", "Demo <review>", "Review Name", "font-family: sans-serif"}},
            {"detail, html",
             true,
             true,
             {"Review name: </b>Demo <review>", "look <here>", "<strong>second</strong>",
              "font-family: sans-serif"}},
        };
        for (const auto& row : rows) {
            // A new server and window for each row keeps the count of previews at one.
            Session s;
            QVERIFY2(s.ok, (s.server.error() + " at " + std::to_string(s.stage)).c_str());
            QString label, help;
            bool stylesheetEnabled = false;
            // The steps are set up before the click, because they have to act while the dialog is
            // open. A failed QCOMPARE inside the lambda returns from the lambda only, so values
            // needed later are copied out and compared after Run.
            tmoxqtest::Driver driver(
                {tmoxqtest::On<CMOXCodeReviewReportDlg>([&](CMOXCodeReviewReportDlg& dialog) {
                    label = dialog.m_labelSummary->text();
                    help = ToQString(dialog.GetF1HelpAlias());
                    // The remembered layout: the size, then one more "|".
                    dialog.resize(700, 500);
                    std::unique_ptr<CMOXDialogConfiguration> layout(
                        CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(&dialog));
                    QCOMPARE(QString::fromUtf8(layout->BuildCurrentConfiguration().GetSafeStringPtr()),
                             QString("0|700,500||"));
                    // The server's style sheets, for HTML only.
                    QCOMPARE(dialog.m_comboStylesheet->count(), 1);
                    dialog.m_comboFormat->setCurrentIndex(row.html ? 0 : 1);
                    stylesheetEnabled = dialog.m_comboStylesheet->isEnabled();
                    (row.detail ? dialog.m_radioDetail : dialog.m_radioSummary)->click();
                    // Sorting and context lines apply to the detail style only, in either format.
                    QCOMPARE(dialog.m_comboSortBy->isEnabled(), row.detail);
                    QCOMPARE(dialog.m_spinboxContextLines->isEnabled(), row.detail);
                    dialog.m_spinboxContextLines->setValue(0);
                    dialog.m_buttonRun->click();
                })});
            const QStringList messages =
                driver.Run([&] { QTest::mouseClick(s.pane->m_buttonReportOn, Qt::LeftButton); });
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
            QVERIFY2(driver.Done(), row.name);
            QCOMPARE(label, QStringLiteral("Reporting on 1 selected code review"));
            QCOMPARE(help, QStringLiteral("CodeReviewReport"));
            QCOMPARE(stylesheetEnabled, row.html);
            const QList<CMOXPreviewView*> previews = Previews(*s.window);
            QVERIFY2(previews.size() == 1, row.name);
            CMOXPreviewView* preview = previews.front();
            QCOMPARE(preview->windowTitle(), QStringLiteral("Preview Code Review Report"));
            QCOMPARE(preview->GetReport().IsHTML(), row.html);
            // The path is copied out now because it is still needed after the preview has been
            // deleted.
            const QString path = ToQString(preview->GetReport().GetFile()->GetFileName());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The HTML report's values are escaped: compare them unescaped.
            QString text = QString::fromUtf8(file.readAll());
            file.close();
            // The ampersand is replaced last so that nothing is unescaped twice: "&amp;lt;" ends
            // as "&lt;", not "<". Real tags are untouched, so the strong tags can still be
            // matched.
            if (row.html)
                text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
            for (const QString& expected : row.shown)
                QVERIFY2(text.contains(expected),
                         qPrintable(QString(row.name) + ": " + expected + "\n" + text));
            if (row.detail)
                QVERIFY2(!text.contains(QStringLiteral("[1]first")), row.name);  // no context lines
            // Closing alone is not enough for the check: the closed window is deleted first, and
            // only then must its file be gone.
            preview->close();
            mainwintest::DeleteClosedWindows();
            QVERIFY2(!QFile::exists(path), row.name);
        }
    }

    // Cancel writes and shows nothing.
    void cancelledReport() {
        Session s;
        QVERIFY2(s.ok, (s.server.error() + " at " + std::to_string(s.stage)).c_str());
        tmoxqtest::Driver cancel({tmoxqtest::On<CMOXCodeReviewReportDlg>(
            [](CMOXCodeReviewReportDlg& dialog) { dialog.m_buttonCancel->click(); })});
        QVERIFY(cancel.Run([&] { QTest::mouseClick(s.pane->m_buttonReportOn, Qt::LeftButton); }).isEmpty());
        // Without this check the test would also pass if the dialog had never opened, since there
        // would be no preview then either.
        QVERIFY(cancel.Done());
        QVERIFY(Previews(*s.window).isEmpty());
    }

    // A report cancelled in its progress dialog is removed and not shown.
    void cancelledInTheProgressDialog() {
        Session s;
        QVERIFY2(s.ok, (s.server.error() + " at " + std::to_string(s.stage)).c_str());
        // Zero makes the progress dialog due at once instead of after the usual delay.
        CMOXCodeReviewReportDlg::s_firstProgressMs = 0;
        CMOXCodeReviewReportDlg* seen = nullptr;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CMOXCodeReviewReportDlg>([&](CMOXCodeReviewReportDlg& dialog) {
                // Used only to show that the step ran. It is not dereferenced after Run, when the
                // dialog may no longer exist.
                seen = &dialog;
                // The progress dialog exists from the first review on; it is
                // cancelled before the report runs so that the first check stops.
                dialog.m_progress =
                    new CVRProgressDlg(&dialog, CZQString("Code Review Report"),
                                       CZQString("Generating report..."), true, nullptr, nullptr, true);
                dialog.m_progress->cancel();
                dialog.m_buttonRun->click();
            })});
        const QStringList messages =
            driver.Run([&] { QTest::mouseClick(s.pane->m_buttonReportOn, Qt::LeftButton); });
        // Restored before the checks below, because a failing QVERIFY returns at once and would
        // leave the zero in place for later tests.
        CMOXCodeReviewReportDlg::s_firstProgressMs = 3000;
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
        QVERIFY(seen);
        QVERIFY(Previews(*s.window).isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included after
// it.
TMOX_QTEST_CLASS(CMOXDocWindowCodeReviewReportTest)
#include "CMOXDocWindowCodeReviewReport_test.moc"
