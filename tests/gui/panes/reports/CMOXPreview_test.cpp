// The report preview: the size questions of large HTML reports answered by
// script, decoding by file type, Save As onto the report itself under other
// spellings refused with the file kept, no script or network load from the
// report's HTML, printing to PDF, the window's remembered layout.
#include "gui/panes/reports/CMOXPreview.h"

#include <unistd.h>

#include <QFile>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWebFrame>
#include <QtTest>
#include <memory>

#include "foundation/files/CZQFile.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/views/CVRQtWebView.h"
#include "records/MOX_Constants.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Step;

// Truncate drops whatever the file held before. The result is true only if every byte was
// accepted, so a short write fails the caller's QVERIFY instead of giving the preview a cut-off
// report. The QFile closes as it goes out of scope, which puts the bytes on disk before the
// preview opens the path.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, the same as an empty one. The callers compare with
// non-empty contents, so a missing file still fails their check.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An HTML page of exactly size bytes.
QByteArray HtmlOfSize(int64_t size) {
    // head, tail and line are 12, 14 and 19 bytes. size must be at least 26, because head and tail
    // are written whatever it is.
    const QByteArray head("<html><body>"), tail("</body></html>"), line("<p>report line</p>\n");
    QByteArray page = head;
    while (page.size() + line.size() + tail.size() <= size) page += line;
    // Spaces fill what is too short for another line, at most 18 of them. For 1,000,000 bytes the
    // loop adds 52,630 lines and stops at 999,982; with the tail that makes 999,996, so 4 spaces
    // are added. One byte more in size gives 5 spaces, which lets the rows of largeHtmlAsksFirst
    // sit exactly on either side of a limit.
    page += QByteArray(static_cast<int>(size) - page.size() - tail.size(), ' ');
    return page + tail;
}

// What a size question offered: its buttons (sorted) and the default.
struct Question {
    // Both fields stay empty when no question appears, which is what the row without a question
    // expects.
    QStringList buttons;
    QString defaultButton;
};

// Records the box's buttons and clicks the one with this text.
Step AnswerQuestion(Question& seen, const QString& answer) {
    // seen is held by reference and must outlive the driver that runs the step; answer is copied.
    // The step returns false for a modal that is no CVRMessageBox and for a box without the wanted
    // button.
    return [&seen, answer](QWidget* modal) {
        auto* box = qobject_cast<CVRMessageBox*>(modal);
        if (!box) return false;
        QPushButton* chosen = nullptr;
        // Slots count from 1 up to and including kSlots. Absent and hidden buttons are skipped, so
        // the record holds just the buttons a user could press.
        for (int slot = 1; slot <= CVRMessageBox::kSlots; ++slot) {
            QPushButton* button = box->ButtonAt(slot);
            if (!button || button->isHidden()) continue;
            // Texts are appended and never cleared, so a Question serves one box only; the tests
            // make a new one for each preview.
            seen.buttons << button->text();
            if (button->isDefault()) seen.defaultButton = button->text();
            if (button->text() == answer) chosen = button;
        }
        // Sorting makes the comparison independent of the slots the buttons sit in. The ampersand
        // sorts before letters, so "&Cancel" comes first in the expected lists.
        seen.buttons.sort();
        // The click comes after everything is recorded, because it may close the box and the
        // button texts are read from the box.
        if (chosen) chosen->click();
        return chosen != nullptr;
    };
}

// wasOpen turns true only when this step meets a CMOXPreviewDlg. If the preview has closed by
// itself the step has nothing to act on and the flag keeps its false, which is how the tests tell
// the two outcomes apart. The flag is held by reference and must outlive the driver.
Step CloseDialog(bool& wasOpen) {
    return tmoxqtest::On<CMOXPreviewDlg>([&wasOpen](CMOXPreviewDlg& dialog) {
        wasOpen = true;
        dialog.reject();
    });
}

}  // namespace

// The class has no members: each slot builds its own files and previews and can run alone. Only
// the resources loaded by initTestCase are common to them.
class CMOXPreviewTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before the other slots and skips them all if it fails.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    // The rows pin both sides of each limit: no question up to 1,000,000 bytes, the "large" text
    // up to 2,000,000, the "very large" one up to 4,000,000, and beyond that a question without
    // Continue. The default button moves from Continue to Save As at 2,000,001.
    void largeHtmlAsksFirst() {
        const QString large = QStringLiteral("The HTML report is large and may be slow to display. What would you like to do?");
        const QString veryLarge =
            QStringLiteral("The HTML report is very large and will be slow to display. What would you like to do?");
        const QString tooLarge = QStringLiteral(
            "The HTML report is too large to view with the internal viewer. You can save the report and open it in a "
            "browser.\nWhat would you like to do?");
        // In sorted order, as AnswerQuestion leaves the recorded texts.
        const QStringList three{"&Cancel", "Continue", "Save As..."};
        // loaded says whether the text view holds the report afterwards, stays whether the dialog
        // was still open for CloseDialog. They differ only in the last row: cancelling the
        // too-large question leaves the dialog open but empty, while cancelling the other
        // questions closes it.
        const struct {
            const char* name;
            int64_t size;
            const char* answer;  // null: no question
            QString text;
            QStringList buttons;
            QString defaultButton;
            bool loaded, stays;
        } rows[] = {
            {"1,000,000: no question", 1000000, nullptr, QString(), {}, QString(), true, true},
            {"1,000,001 continued", 1000001, "Continue", large, three, "Continue", true, true},
            {"1,000,001 cancelled", 1000001, "&Cancel", large, three, "Continue", false, false},
            {"2,000,000", 2000000, "&Cancel", large, three, "Continue", false, false},
            {"2,000,001", 2000001, "&Cancel", veryLarge, three, "Save As...", false, false},
            {"4,000,000", 4000000, "&Cancel", veryLarge, three, "Save As...", false, false},
            {"4,000,001: only Save As and Cancel", 4000001, "&Cancel", tooLarge, {"&Cancel", "Save As..."},
             "Save As...", false, true},
        };
        for (const auto& row : rows) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("report.html"));
            QVERIFY(WriteAll(path, HtmlOfSize(row.size)));
            CZQFile file(CZQStringFromQString(path));
            // Throughout these tests the first of the four flags is true for an HTML report and
            // false for a text one.
            CMOXPreviewDlg dialog(nullptr, "Preview Report", &file, true, false, false, false,
                                  kMOXFileTypeUTF8Text, nullptr);
            Question seen;
            bool stayed = false;
            // The question must be answered before the close step can reach the dialog. In the
            // rows where Cancel ends the preview the close step is never reached, so stayed
            // remains false.
            std::deque<Step> steps;
            if (row.answer) steps.push_back(AnswerQuestion(seen, QString::fromLatin1(row.answer)));
            steps.push_back(CloseDialog(stayed));
            tmoxqtest::Driver driver(steps);
            const QStringList messages = driver.Run([&] { dialog.exec(); });
            // Exactly one message, or none where answer is null: a second question or an
            // unexpected error box fails here.
            QCOMPARE(messages.size(), row.answer ? 1 : 0);
            // simplified folds line breaks and runs of spaces, so the wording is compared without
            // regard to how the box breaks its lines.
            if (row.answer) QCOMPARE(messages.first().simplified(), row.text.simplified());
            QCOMPARE(seen.buttons, row.buttons);
            QCOMPARE(seen.defaultButton, row.defaultButton);
            QVERIFY2(stayed == row.stays, row.name);
            // The dialog lives on the stack, so its text view can still be read after exec has
            // returned.
            QVERIFY2(dialog.GetTextView()->toPlainText().isEmpty() == !row.loaded, row.name);
        }
    }

    // The window shows the too-large text on three lines and closes.
    void windowClosesAfterTheTooLargeQuestion() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.html"));
        QVERIFY(WriteAll(path, HtmlOfSize(4000001)));
        CZQFile file(CZQStringFromQString(path));
        // The view is made with new because it goes away by itself once the question is cancelled.
        // The QPointer turns null at that moment, and the test waits for that.
        QPointer<CMOXPreviewView> view =
            new CMOXPreviewView(nullptr, nullptr, nullptr, &file, true, false, false, false, kMOXFileTypeText);
        Question seen;
        tmoxqtest::Driver driver({AnswerQuestion(seen, QStringLiteral("&Cancel"))});
        const QStringList messages = driver.Run([&] {
            view->show();
            // Polls while events are processed, so the question can appear, be answered and the
            // window be destroyed. On a timeout the macro returns from the lambda only, and the
            // checks below still run.
            QTRY_VERIFY(view.isNull());
        });
        QCOMPARE(messages.size(), 1);
        // Counted on the raw text, since simplified in the next check removes the line breaks. Two
        // line feeds make three lines.
        QCOMPARE(messages.first().count(QLatin1Char('\n')), 2);
        QCOMPARE(messages.first().simplified(),
                 QStringLiteral("The HTML report is too large to view with the internal viewer. You can save the "
                                "report and open it in a browser. What would you like to do?"));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(seen.buttons, (QStringList{"&Cancel", "Save As..."}));
    }

    // One text in three encodings must come out the same. The two characters outside ASCII show a
    // wrong decoder at once, and the CR LF row must be shown with plain line feeds. The UTF-16 row
    // is the mark FF FE and 15 code units, 32 bytes in all; utf16() gives the machine's own byte
    // order, so the mark fits on a little-endian machine.
    void decodesByFileType() {
        const QString text = QStringLiteral("caf\u00E9 \u4E2D\nline two");
        const struct {
            const char* name;
            uint16_t type;
            QByteArray bytes;
        } rows[] = {
            {"UTF-16 (6)", kMOXFileTypeUTF16Text,
             QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)},
            {"UTF-8 CR LF (10)", kMOXFileTypeUTF8TextCRLF, QString(text).replace("\n", "\r\n").toUtf8()},
            {"UTF-8 LF (11)", kMOXFileTypeUTF8TextLF, text.toUtf8()},
        };
        for (const auto& row : rows) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("report.txt"));
            QVERIFY(WriteAll(path, row.bytes));
            CZQFile file(CZQStringFromQString(path));
            CMOXPreviewDlg dialog(nullptr, nullptr, &file, false, true, false, false, row.type, nullptr);
            // With a null title the dialog makes one from "Preview " and the report's path.
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Preview ") + path);
            bool stayed = false;
            tmoxqtest::Driver({CloseDialog(stayed)}).Run([&] { dialog.exec(); });
            QVERIFY2(stayed, row.name);
            QCOMPARE(dialog.GetTextView()->toPlainText(), text);
        }
    }

    // linked is a symbolic link to the folder real, alias.html one to the report itself.
    // other.html has the same bytes as the report and must still count as another file, so
    // comparing contents would not do. A path with no file behind it is never the report.
    void sameFileUnderAnySpelling() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("real")));
        const QString report = folder.filePath(QStringLiteral("real/report.html"));
        QVERIFY(WriteAll(report, "<p>report</p>"));
        // The first argument is the existing target and the second the link to create.
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("real")), folder.filePath(QStringLiteral("linked"))));
        QVERIFY(QFile::link(report, folder.filePath(QStringLiteral("alias.html"))));
        QVERIFY(WriteAll(folder.filePath(QStringLiteral("other.html")), "<p>report</p>"));
        const struct {
            const char* spelling;
            bool same;
        } rows[] = {{"real/report.html", true},   {"linked/report.html", true}, {"real/./report.html", true},
                    {"linked/../real/report.html", true}, {"alias.html", true}, {"other.html", false},
                    {"missing.html", false}};
        for (const auto& row : rows)
            QVERIFY2(CMOXPreviewReport::IsSameFile(folder.filePath(QString::fromLatin1(row.spelling)), report) ==
                         row.same,
                     row.spelling);
    }

    // Save As onto the report through a linked folder copies nothing and
    // keeps the report when the preview closes; another file gets the copy
    // and the temporary report goes.
    void saveAsOntoItselfIsRefused() {
        // The first two targets name the report itself, one through the linked folder and one with
        // a "./" in the path. copy.html does not exist before the save.
        const struct {
            const char* target;
            bool onItself;
        } rows[] = {{"linked/report.html", true}, {"real/./report.html", true}, {"copy.html", false}};
        const QByteArray contents("<p>the report</p>");
        for (const auto& row : rows) {
            QTemporaryDir folder;
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("real")));
            const QString report = folder.filePath(QStringLiteral("real/report.html"));
            QVERIFY(WriteAll(report, contents));
            QVERIFY(QFile::link(folder.filePath(QStringLiteral("real")), folder.filePath(QStringLiteral("linked"))));
            const QString target = folder.filePath(QString::fromLatin1(row.target));
            {
                // Made with new and not deleted here, and passed with the last two flags true; the
                // other tests pass a file on the stack with both false.
                auto* file = new CZQFile(CZQStringFromQString(report));
                CMOXPreviewDlg dialog(nullptr, "Preview Differences Report", file, true, false, true, true,
                                      kMOXFileTypeUTF8Text, nullptr);
                bool stayed = false;
                // The order follows the nested dialogs: slotSaveAs opens the file chooser from
                // within the preview, the chooser is answered next, and the preview is closed
                // last.
                std::deque<Step> steps{
                    tmoxqtest::On<CMOXPreviewDlg>([](CMOXPreviewDlg& d) { d.slotSaveAs(); }),
                    tmoxqtest::ChooseFile(target)};
                // Only a target that already exists brings up this question. Agreeing to it shows
                // that the refusal comes from the preview and not from the user's answer.
                if (row.onItself) steps.push_back(tmoxqtest::Answer(QStringLiteral("&Yes")));  // overwrite?
                steps.push_back(CloseDialog(stayed));
                tmoxqtest::Driver driver(steps);
                driver.Run([&] { dialog.exec(); });
                QVERIFY2(driver.Done(), row.target);
                // Read while the dialog still exists. A refused save clears the removal on close,
                // because the report would otherwise be lost with no copy made.
                QCOMPARE(dialog.GetReport().RemovesFileOnClose(), !row.onItself);
            }
            // Checked after the scope has ended, because the removal happens by the time the
            // dialog is destroyed.
            QCOMPARE(QFile::exists(report), row.onItself);
            QCOMPARE(ReadAll(target), row.onItself ? contents : contents);
        }
    }

    // Scripts do not run and nothing is fetched, however the HTML asks.
    void htmlLoadsNothingAndRunsNoScript() {
        // Listens on the loopback address at a port the system picks. The test never accepts a
        // connection, so any request from the page would stay pending and be seen below.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // arg puts the port in all three places marked %1: the stylesheet, the image and the
        // frame. The script would change the title from "plain" to "ran", so the title tells
        // whether it ran.
        const QByteArray html = QStringLiteral(
                                    "<html><head><title>plain</title><link rel=\"stylesheet\" href=\"http://127.0.0.1:%1/s.css\">"
                                    "<script>document.title = 'ran';</script></head><body><p id=\"p\">report</p>"
                                    "<img src=\"http://127.0.0.1:%1/i.png\"><iframe src=\"http://127.0.0.1:%1/f\"></iframe>"
                                    "<img src=\"file:///etc/hostname\"></body></html>")
                                    .arg(server.serverPort())
                                    .toUtf8();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.html"));
        QVERIFY(WriteAll(path, html));
        CZQFile file(CZQStringFromQString(path));
        QPointer<CMOXPreviewView> view =
            new CMOXPreviewView(nullptr, nullptr, "Preview Report", &file, true, false, false, false,
                                kMOXFileTypeUTF8Text);
        // The spy is set up before show, so that a load finishing early is not missed.
        QSignalSpy loaded(view->m_webviewHTMLOutput, &QWebView::loadFinished);
        view->show();
        // The load finishes once the page and all it fetches are in (a
        // script runs as the page is read): a fetch from the server would
        // have connected by then.
        QTRY_VERIFY(loaded.count() > 0);
        QCOMPARE(view->m_webviewHTMLOutput->title(), QStringLiteral("plain"));
        // The body text proves that the page really was loaded; without it an empty view would
        // pass the checks on the server.
        QVERIFY(view->m_webviewHTMLOutput->page()->mainFrame()->toPlainText().contains(QStringLiteral("report")));
        QVERIFY(!server.hasPendingConnections());
        // hasPendingConnections sees only what the event loop has already taken in. A wait of 0 ms
        // looks once more for a connection still queued by the system, without delaying the test.
        QVERIFY(!server.waitForNewConnection(0));
        view->close();
        QTRY_VERIFY(view.isNull());
    }

    // Covers both ways to print: a text report from the modal dialog and an HTML report from the
    // window. Only the PDF signature at the start of the file is checked, not the pages.
    void printsToPdf() {
        QTemporaryDir folder;
        const QString text = folder.filePath(QStringLiteral("report.txt"));
        const QString html = folder.filePath(QStringLiteral("report.html"));
        QVERIFY(WriteAll(text, "History report\nline two\n"));
        QVERIFY(WriteAll(html, "<h1>History report</h1><p>a &amp; b</p>"));
        {
            CZQFile file(CZQStringFromQString(text));
            CMOXPreviewDlg dialog(nullptr, "Preview Differences Report", &file, false, false, false, false,
                                  kMOXFileTypeText, nullptr);
            const QString pdf = folder.filePath(QStringLiteral("dialog.pdf"));
            bool stayed = false;
            // slotPrint runs inside the dialog's own event loop and opens the print dialog on top.
            // That one must be finished before the close step can reach the preview.
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXPreviewDlg>([](CMOXPreviewDlg& d) { d.slotPrint(); }),
                                      tmoxqtest::PrintToPdf(pdf), CloseDialog(stayed)});
            driver.Run([&] { dialog.exec(); });
            QVERIFY(driver.Done());
            QCOMPARE(ReadAll(pdf).left(5), QByteArray("%PDF-"));
        }
        CZQFile file(CZQStringFromQString(html));
        QPointer<CMOXPreviewView> view = new CMOXPreviewView(nullptr, nullptr, "Preview Report", &file, true, false,
                                                             false, false, kMOXFileTypeUTF8Text);
        QSignalSpy loaded(view->m_webviewHTMLOutput, &QWebView::loadFinished);
        view->show();
        // Printing must wait for the page to load, or the PDF could be made from an empty view.
        QTRY_VERIFY(loaded.count() > 0);
        const QString pdf = folder.filePath(QStringLiteral("window.pdf"));
        tmoxqtest::Driver driver({tmoxqtest::PrintToPdf(pdf)});
        // The window has no exec, so slotPrint is called directly and the print dialog is the only
        // modal to handle.
        driver.Run([&] { view->slotPrint(); });
        QVERIFY(driver.Done());
        QCOMPARE(ReadAll(pdf).left(5), QByteArray("%PDF-"));
        // The picture is kept among the test's output for people to look at; only the saving is
        // checked.
        QVERIFY(view->grab().toImage().save(tmoxqtest::TestOutputPath(QStringLiteral("report-preview.png"))));
        view->close();
    }

    // The saved text is a version, a size and an optional position, each ended by a bar. The rows
    // run in order on one view, so a row that restores nothing must leave what the first row set:
    // 640 by 480 at 30,40.
    void windowLayoutText() {
        // No such file is needed, since the view is never shown and only its geometry is tested.
        CZQFile file("/nonexistent/report.txt");
        QPointer<CMOXPreviewView> view =
            new CMOXPreviewView(nullptr, nullptr, "Preview Report", &file, false, false, false, false, kMOXFileTypeText);
        CMOXDialogConfiguration_Parts layout(view);
        const struct {
            const char* text;
            QSize size;
            QPoint position;
        } rows[] = {
            {"0|640,480|30,40|", QSize(640, 480), QPoint(30, 40)},
            {"1|700,500|50,60|", QSize(640, 480), QPoint(30, 40)},
            {"0|700,500|", QSize(640, 480), QPoint(30, 40)},
            {"0|700,500|1,2|3,4|", QSize(640, 480), QPoint(30, 40)},
            {"0|720,520|0,90|", QSize(720, 520), QPoint(30, 40)},
        };
        // Differs from every row, so the first row has to change both size and position to pass.
        view->resize(800, 600);
        view->move(10, 10);
        for (const auto& row : rows) {
            // True is expected even for the rows that change nothing, such as version 1 or four
            // segments. Only the empty text below returns false.
            QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString(row.text)));
            QVERIFY2(view->size() == row.size, row.text);
            QVERIFY2(view->pos() == row.position, row.text);
        }
        QVERIFY(!layout.RestoreConfigurationFromRegistryString(CZQString()));
        // The size comes from the last row and the position from the first: the last row's 0,90
        // was not applied.
        QCOMPARE(ToQString(layout.BuildCurrentConfiguration()), QStringLiteral("0|720,520|30,40|"));
        delete view;
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its generated moc code has to be included
// after it.
TMOX_QTEST_CLASS(CMOXPreviewTest)
#include "CMOXPreview_test.moc"
