// The main window's report windows: a labelled-files report and a code
// review report in a preview window that removes the report when it closes;
// an HTML code review report in the browser when the user wishes so (its
// name given ".html" once, the address "file://" once, never replacing
// another file); the kept copy of the last report dropped at logout.
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "support/qt/DocumentWindowTest.h"
#include "support/qt/MainWindowTest.h"
#include "foundation/files/CZQFile.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/panes/reports/CMOXPreview.h"
#include "records/CMOXReport.h"
#include "support/qt/DesktopHandlerStandIn.h"
#include "support/qt/QtTestMain.h"

namespace {

// A report file named name in folder holding text, as the caller's object.
CZQFile* Report(const QTemporaryDir& folder, const char* name, const QByteArray& text) {
    const QString path = folder.filePath(QString::fromUtf8(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return nullptr;
    file.write(text);
    file.close();
    return new CZQFile(CZQStringFromQString(path));
}

CMOXPreviewView* OnlyPreview(CMOXDocWindow& main) {
    const QList<QWidget*> windows = main.GetWindowList();
    return windows.size() == 1 ? qobject_cast<CMOXPreviewView*>(windows.front()) : nullptr;
}

}  // namespace

class CMOXDocWindowReportsTest : public QObject {
    Q_OBJECT

private slots:
    // Both kinds open in a preview window, maximized when nothing else is
    // open; closing it removes the report file.
    void reportsInAPreviewWindow() {
        const struct {
            const char* name;
            bool labelled;
            const char* text;
            const char* title;
            bool html;
        } rows[] = {
            {"labelled files", true, "Label Rel\nDemo/src/main.c 1\n", "Preview Labeled Files Report", false},
            {"code review, text", false, "Review 1\n", "Preview Code Review Report", false},
            {"code review, html", false, "<!doctype HTML><html><body>r</body></html>", "Preview Code Review Report",
             true},
        };
        for (const auto& row : rows) {
            mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true")});
            CMOXDocWindow main;
            main.show();
            QTemporaryDir folder;
            CZQFile* report = Report(folder, "report.txt", row.text);
            QVERIFY(report);
            const QString path = ToQString(report->GetFileName());
            if (row.labelled)
                main.DisplayLabeledFilesReport(report);
            else
                main.DisplayCodeReviewReport(report);
            CMOXPreviewView* preview = OnlyPreview(main);
            QVERIFY2(preview, row.name);
            QCOMPARE(preview->windowTitle(), QString(row.title));
            QVERIFY2(preview->GetReport().IsHTML() == row.html, row.name);
            QVERIFY2(preview->GetReport().RemovesFileOnClose(), row.name);
            QVERIFY2(qobject_cast<QMdiSubWindow*>(preview->parentWidget())->isMaximized(), row.name);
            preview->close();
            mainwintest::DeleteClosedWindows();
            QVERIFY2(!QFile::exists(path), row.name);
        }
        CMOXDocWindow main;
        main.DisplayLabeledFilesReport(nullptr);  // nothing
        QVERIFY(main.GetWindowList().isEmpty());
    }

    // With the browser option on, an HTML review report goes to the browser.
    void htmlReviewReportInTheBrowser() {
        const struct {
            const char* name;
            const char* file;
            bool otherHtmlThere;
            const char* opened;  // the file's name as the browser gets it; null: a preview window
        } rows[] = {
            {"plain name", "review.txt", false, "review.txt.html"},
            {"already .html", "review.HTML", false, "review.HTML"},
            {"another file has the .html name", "review.txt", true, nullptr},
        };
        for (const auto& row : rows) {
            mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true")});
            CMOXDocWindow main;
            main.GetUserOptions().SetViewHTMLReportsInExternalBrowser(true);
            QTemporaryDir folder;
            if (row.otherHtmlThere) {
                QFile other(folder.filePath(QString(row.file) + ".html"));
                QVERIFY(other.open(QIODevice::WriteOnly));
                other.write("someone else's page");
            }
            CZQFile* report = Report(folder, row.file, "<html><body>review</body></html>");
            tmoxqtest::DesktopHandlerStandIn handler;
            main.DisplayCodeReviewReport(report);
            if (!row.opened) {
                QVERIFY2(OnlyPreview(main), row.name);
                QFile other(folder.filePath(QString(row.file) + ".html"));
                QVERIFY(other.open(QIODevice::ReadOnly));
                QCOMPARE(other.readAll(), QByteArray("someone else's page"));
                continue;
            }
            const QString opened = folder.filePath(row.opened);
            const QList<QStringList> starts = handler.Starts(1);
            QVERIFY2(starts.size() == 1, row.name);
            QCOMPARE(starts.front().last(), QStringLiteral("file://") + opened);
            QVERIFY2(QFile::exists(opened), row.name);
            QVERIFY2(main.GetWindowList().isEmpty(), row.name);
        }
    }

    // The kept copy of the last report run goes at logout.
    void lastReportDroppedAtLogout() {
        CMOXDocWindow main;
        CMOXHistoryReport report;
        main.SaveCopyOfLastReportRun(&report);
        std::unique_ptr<CMOXReport> copy(main.GetCopyOfLastReportRun());
        QVERIFY(copy);
        main.ClearMemberVariablesOnLogout();
        QVERIFY(!std::unique_ptr<CMOXReport>(main.GetCopyOfLastReportRun()));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowReportsTest)
#include "CMOXDocWindowReports_test.moc"
