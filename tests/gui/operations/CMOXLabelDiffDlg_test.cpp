// The label differences dialog through the devserver: counts and rows of
// missing, different and identical files, pages gathered under the progress
// dialog, a failed or cancelled fetch never shown, the show options and the
// file search, the comparison of the two versions with the user's tool, the
// three reports and Save As, the saved layout, the shared recent searches,
// and the labels dialog opening it for two selected labels.
#include "gui/operations/CMOXLabelDiffDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/CZQGrowString.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/operations/CMOXLabelDiffTree.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "protocol/CMOXRequestLabelQuery.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXLabelDiffItem.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/ProgressWatch.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"

namespace {

using Session = tmoxqtest::OperationSession;
using tmoxqtest::Driver;

// The four refusals in compareTwoVersions share this text, so that test also checks the box's icon
// to tell one refusal from another.
const char kSelectOne[] = "You must select one file to perform differences on.";

// A: gone.txt 1, r&d.txt 1, same.txt 1, x.txt 1; B: same.txt 1, x.txt 2.
std::vector<std::string> Seed() {
    // x.txt is the one path with two versions, and each label holds a different one, which gives
    // the single "Version" row. The name r&d.txt is there for the HTML report, which must escape
    // the ampersand. The doubled backslash puts a backslash and an n into the seed line, while
    // compareTwoVersions expects a real line end in the files the tool receives.
    return {"file Main/gone.txt text 1 0 g",
            "file Main/r&d.txt text 1 0 r",
            "file Main/same.txt text 1 0 s",
            "file Main/x.txt text 1 0 one\\n",
            "file Main/x.txt text 2 0 two\\n",
            "label A Main/gone.txt 1",
            "label A Main/r&d.txt 1",
            "label A Main/same.txt 1",
            "label B Main/same.txt 1",
            "label A Main/x.txt 1",
            "label B Main/x.txt 2"};
}

// count files labelled the same in A and B.
std::vector<std::string> SeedSame(int count) {
    // Each file takes three seed lines, so 60 files make 180. Numbering from 1000 keeps the names
    // equally long: 120 files run from f1000.txt to f1119.txt, and text order is also number
    // order. A count of 0 gives no lines and therefore no labels either.
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const std::string path = "Main/f" + std::to_string(1000 + i) + ".txt";
        lines.push_back("file " + path + " text 1 0 x");
        lines.push_back("label A " + path + " 1");
        lines.push_back("label B " + path + " 1");
    }
    return lines;
}

// Looks the label up by name in the server's list for Main, because the dialog is opened with
// record IDs and the seed lines give just names. The result is 0xFFFFFFFF when no list came back
// or the name is not in it.
uint32_t LabelID(Session& s, const char* name) {
    CMOXEnhancedLabelList* raw = nullptr;
    bool pending = false;
    s.doc.Comms()->GetEnhancedLabelList(raw, pending, "Main", CZQString(), CZQString());
    // The unique_ptr frees the list object itself; the labels inside it are deleted by the
    // separate call further down.
    std::unique_ptr<CMOXEnhancedLabelList> labels(raw);
    const CMOXEnhancedLabel* found = labels ? labels->FindMOXLabelByName(name, false) : nullptr;
    // The ID is copied out here because found points into the list, and emptying the list deletes
    // the label behind it.
    const uint32_t id = found ? found->GetDBRecordID() : 0xFFFFFFFFu;
    if (labels) labels->EmptyListAndDeleteContents();
    return id;
}

// The IDs passed are those of A and B whatever names are given, so a test can choose display names
// freely, such as empty ones or ones with markup. The records are fetched inside the dialog's
// constructor, so a driver, progress watch or canceller has to exist before this call. The session
// must outlive the returned dialog, which holds on to its document.
std::unique_ptr<CMOXLabelDiffDlg> Open(Session& s, const char* first = "A", const char* second = "B") {
    return std::unique_ptr<CMOXLabelDiffDlg>(
        new CMOXLabelDiffDlg(&s.doc, nullptr, LabelID(s, "A"), first, LabelID(s, "B"), second, "Main"));
}

// Each shown row as its five cells joined by "|".
QStringList Rows(const CMOXLabelDiffDlg& dialog) {
    // Reading the view's own model means that hidden kinds, the search and the sort order all show
    // in the result. A file missing from the second label leaves the last cell empty, so its row
    // ends in a bar, as in "Missing|Main|Main/gone.txt|1|". Without a model the list is empty.
    QStringList rows;
    const QAbstractItemModel* model = dialog.m_treeviewDifferences->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 5; ++column) cells << model->index(row, column).data().toString();
        rows << cells.join('|');
    }
    return rows;
}

// The order is missing, different, identical. The label texts are compared and not numbers, so the
// wording and the singular form are tested too.
QStringList Counts(const CMOXLabelDiffDlg& dialog) {
    return {dialog.m_labelCountMissing->text(), dialog.m_labelCountDifferent->text(),
            dialog.m_labelCountIdentical->text()};
}

// Selects the shown rows whose file path ends with one of the names.
void SelectFiles(CMOXLabelDiffDlg& dialog, const QStringList& names) {
    // Column 2 holds the file path. The slash put before each name makes it match a whole file
    // name, so "x.txt" would not pick up a path ending in "max.txt". The Rows flag extends the
    // selection from the first cell to the full row.
    QItemSelectionModel* selection = dialog.m_treeviewDifferences->selectionModel();
    // Clearing first lets a test call this repeatedly without adding to the previous selection; an
    // empty name list thus leaves nothing selected.
    selection->clearSelection();
    const QAbstractItemModel* model = dialog.m_treeviewDifferences->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (const QString& name : names)
            if (model->index(row, 2).data().toString().endsWith("/" + name))
                selection->select(model->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The three report builders have the same signature, so the caller passes the one to run as a
// member pointer, for example &CMOXLabelDiffDlg::GetListAsCSV. The result is bytes, which lets the
// tests compare tabs and line ends exactly.
QByteArray Report(const CMOXLabelDiffDlg& dialog, void (CMOXLabelDiffDlg::*build)(CZQGrowString&) const) {
    CZQGrowString text;
    (dialog.*build)(text);
    return QByteArray::fromStdString(tmoxtest::Text(text));
}

// Chooses path in the Save As file dialog with the format's filter.
tmoxqtest::Step SaveAs(const QString& path, const QString& filter) {
    return tmoxqtest::ChooseFileWithFilter(path, filter);
}

// Cancels every visible progress dialog from the event loop.
struct CancelProgress {
    CancelProgress() {
        // The lambda captures nothing and the timer is the sender, so the connection ends when
        // this object and its timer are destroyed. Hidden progress dialogs are passed over.
        QObject::connect(&timer, &QTimer::timeout, [] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* progress = dynamic_cast<CVRProgressDlg*>(widget))
                    if (progress->isVisible()) progress->cancel();
        });
        // A zero interval fires whenever the event loop has worked through its pending events, and
        // the timer repeats, so a progress dialog that appears later is caught too. It depends on
        // the fetch running the event loop while it waits.
        timer.start(0);
    }
    QTimer timer;
};

}  // namespace

// Qt Test runs each private slot as a test of its own. The slots build their own sessions and
// dialogs and keep nothing in the class, so none depends on another having run before it.
class CMOXLabelDiffDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The rows of the three kinds with their versions, the label names over
    // the version columns, and the counts with "s" dropped for one.
    void countsAndRows() {
        Session s(Seed());
        QVERIFY(s.ok);
        // The driver has no steps because no message is expected; Run returns the texts that were
        // shown, and the list has to be empty.
        Driver driver({});
        std::unique_ptr<CMOXLabelDiffDlg> dialog;
        QVERIFY(driver.Run([&] { dialog = Open(s); }).isEmpty());
        QVERIFY(!dialog->IsNotShown());
        QCOMPARE(dialog->windowTitle(), QString("Label Differences"));
        // The expected order is alphabetical by kind and, within the two Missing rows, by path.
        QCOMPARE(Rows(*dialog),
                 (QStringList{"Identical|Main|Main/same.txt|1|1", "Missing|Main|Main/gone.txt|1|",
                              "Missing|Main|Main/r&d.txt|1|", "Version|Main|Main/x.txt|1|2"}));
        QCOMPARE(Counts(*dialog), (QStringList{"2 missing files", "1 different file", "1 identical file"}));
        const QAbstractItemModel* model = dialog->m_treeviewDifferences->model();
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QString("A"));
        QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), QString("B"));
    }

    // Two labels without files: an empty list and the form's counts.
    void noDifferences() {
        // The seed is empty, so the two labels do not exist yet and are created below through the
        // server connection. The IDs start as 0xFFFFFFFF and are used afterwards to open the
        // dialog, so the test relies on UpdateLabel filling them in.
        Session s({});
        QVERIFY(s.ok);
        uint32_t ids[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
        for (int i = 0; i < 2; ++i) {
            CZQString name(i == 0 ? "A" : "B");
            CZQString description;
            QCOMPARE(s.doc.Comms()->UpdateLabel(name, description, "Main", CZQString(), false, ids[i], true,
                                                false, 0xFFFFFFFFu, 0xFFFFFFFFu),
                     uint8_t(0));
        }
        CMOXLabelDiffDlg dialog(&s.doc, nullptr, ids[0], "A", ids[1], "B", "Main");
        QVERIFY(!dialog.IsNotShown());
        // An empty answer still leaves a record list behind. A null list stands for nothing
        // fetched, as the dialog without a document shows further down.
        QVERIFY(dialog.GetRecords());
        QVERIFY(Rows(dialog).isEmpty());
        // The wording differs from "0 missing files" in pagesGathered: with no records the texts
        // of the form stay as they are, and with records they are rewritten.
        QCOMPARE(Counts(dialog), (QStringList{"0 files missing", "0 files different", "0 files identical"}));
        // Without a document nothing is fetched and the empty list shows.
        CMOXLabelDiffDlg alone(nullptr, nullptr, ids[0], "A", ids[1], "B", "Main");
        QVERIFY(!alone.IsNotShown());
        QVERIFY(!alone.GetRecords());
        QVERIFY(Rows(alone).isEmpty());
    }

    // More records than one page: every page asked for in turn, the
    // progress saying how many have come, and all rows shown.
    void pagesGathered() {
        // The rows sit around a page of 50 records: 50 files fit in one request, 51 need a second
        // one for a single record, and 120 take three (50, 50 and 20). There is one progress text
        // fewer than there are requests.
        const struct {
            int files;
            size_t requests;
            QStringList progress;  // the texts after each page but the last
        } rows[] = {
            {50, 1, {}},
            {51, 2, {"50 of 51 records retrieved..."}},
            {120, 3, {"50 of 120 records retrieved...", "100 of 120 records retrieved..."}},
        };
        for (const auto& row : rows) {
            Session s(SeedSame(row.files));
            QVERIFY(s.ok);
            const uint32_t first = LabelID(s, "A"), second = LabelID(s, "B");
            // The watch has to exist before the dialog, since the pages arrive while the dialog is
            // being constructed.
            tmoxqtest::ProgressWatch watch;
            // The count is taken after setup, so the comparison measures the requests of this one
            // dialog.
            const size_t before = s.record.Count(CMOXRequestDiffLabel::kType);
            CMOXLabelDiffDlg dialog(&s.doc, nullptr, first, "A", second, "B", "Main");
            QCOMPARE(s.record.Count(CMOXRequestDiffLabel::kType), before + row.requests);
            QCOMPARE(watch.labels.filter("records retrieved"), row.progress);
            QCOMPARE(Rows(dialog).size(), row.files);
            QCOMPARE(int(dialog.GetRecords()->GetCount()), row.files);
            QCOMPARE(Counts(dialog), (QStringList{"0 missing files", "0 different files",
                                                  QString("%1 identical files").arg(row.files)}));
            QVERIFY(!dialog.IsNotShown());
        }
    }

    // A cancelled fetch (no message) and a failed one (the server's text)
    // leave the dialog unshown: exec returns at once.
    void failureOrCancelNeverShows() {
        for (bool cancel : {true, false}) {
            // Sixty files need two pages, so the fetch cannot finish with the first answer.
            Session s(SeedSame(60));
            QVERIFY(s.ok);
            const uint32_t first = LabelID(s, "A");
            // The seed creates two labels, and 9999 is meant as an ID that belongs to neither,
            // which makes the server refuse the request.
            const uint32_t second = cancel ? LabelID(s, "B") : 9999;
            std::unique_ptr<CancelProgress> canceller(cancel ? new CancelProgress() : nullptr);
            bool shown = false;
            // This step runs if the dialog does appear. It notes the fact and closes the dialog,
            // so a regression ends in a failed check and not in a test that hangs inside exec.
            Driver driver({tmoxqtest::On<CMOXLabelDiffDlg>([&](CMOXLabelDiffDlg& d) {
                shown = true;
                d.reject();
            })});
            // A failing QVERIFY inside the lambda returns from the lambda alone. The value -1 then
            // remains and the comparison with 0, the code of a rejected dialog, fails as well.
            int result = -1;
            const QStringList messages = driver.Run([&] {
                CMOXLabelDiffDlg dialog(&s.doc, nullptr, first, "A", second, "B", "Main");
                QVERIFY(dialog.IsNotShown());
                result = dialog.exec();
            });
            QCOMPARE(messages, cancel ? QStringList()
                                      : QStringList{"Error retrieving label differences: Label not found."});
            QCOMPARE(result, 0);
            QVERIFY(!shown);
        }
    }

    // The show boxes hide their kinds; the search matches file paths, with
    // the quote rules of the field.
    void showOptionsAndSearch() {
        Session s(Seed());
        QVERIFY(s.ok);
        std::unique_ptr<CMOXLabelDiffDlg> dialog = Open(s);
        const struct {
            QCheckBox* box;
            QStringList rows;
        } boxes[] = {
            {dialog->m_checkShowMissing, {"Identical|Main|Main/same.txt|1|1", "Version|Main|Main/x.txt|1|2"}},
            {dialog->m_checkShowVersionDiff,
             {"Identical|Main|Main/same.txt|1|1", "Missing|Main|Main/gone.txt|1|",
              "Missing|Main|Main/r&d.txt|1|"}},
            {dialog->m_checkShowIdentical,
             {"Missing|Main|Main/gone.txt|1|", "Missing|Main|Main/r&d.txt|1|",
              "Version|Main|Main/x.txt|1|2"}},
        };
        for (const auto& row : boxes) {
            // The first click hides the kind and the second brings it back, so each box is tested
            // with the other two still on.
            row.box->click();
            QCOMPARE(Rows(*dialog), row.rows);
            row.box->click();
        }
        QCOMPARE(Rows(*dialog).size(), 4);
        // Spaces around the text and a pair of enclosing quotes are dropped, and case is ignored:
        // "SAME" in quotes finds same.txt. A space inside the quotes counts, so " same" finds
        // nothing. A lone quote within the word does no harm, while quotes around just its first
        // letter find nothing. The search covers the whole path, so main/ matches every row, and
        // an empty search shows the full list again.
        const struct {
            const char* search;
            QStringList files;
        } searches[] = {
            {"x.txt", {"x.txt"}},
            {"  \"SAME\"  ", {"same.txt"}},
            {"\" same\"", {}},
            {"sa\"me", {"same.txt"}},
            {"\"s\"ame", {}},
            {"main/", {"same.txt", "gone.txt", "r&d.txt", "x.txt"}},
            {"", {"same.txt", "gone.txt", "r&d.txt", "x.txt"}},
        };
        for (const auto& row : searches) {
            // The signal is emitted directly, so the test does not depend on how or when the field
            // reacts to typing.
            emit dialog->m_editFind->signalSearchTextEntered(row.search);
            QStringList files;
            // Section 2 between the bars is the path cell, and cutting at the slash drops the
            // branch: "Main/x.txt" becomes "x.txt".
            for (const QString& shown : Rows(*dialog)) files << shown.section('|', 2, 2).section('/', 1);
            QVERIFY2(files == row.files, row.search);
        }
    }

    // Differences: enabled for one "Version" row only; refused without one
    // selected row (warning) or on another kind (no icon); on a "Version"
    // row both versions go to the user's tool.
    void compareTwoVersions() {
        Session s(Seed());
        QVERIFY(s.ok);
        const tmoxqtest::ScriptTool tool;
        tmoxqtest::UseTool(s.doc, "*.txt", true, CMOXDiffMergeSettings::kSelectedApplication,
                           tool.Template(" %1 %2"));
        std::unique_ptr<CMOXLabelDiffDlg> dialog = Open(s);
        const struct {
            QStringList selected;
            bool enabled;
            QMessageBox::Icon icon;  // of the refusal
        } rows[] = {
            {{}, false, QMessageBox::Warning},
            {{"gone.txt"}, false, QMessageBox::NoIcon},
            {{"same.txt"}, false, QMessageBox::NoIcon},
            {{"x.txt", "same.txt"}, false, QMessageBox::Warning},
        };
        for (const auto& row : rows) {
            SelectFiles(*dialog, row.selected);
            QCOMPARE(dialog->m_buttonDiff->isEnabled(), row.enabled);
            QList<QMessageBox::Icon> icons;
            Driver driver({[&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                // Returning false tells the driver that this window was not the message box the
                // step is for.
                if (!box) return false;
                icons << box->icon();
                box->accept();
                return true;
            }});
            // The button is disabled for these selections and a click on it would do nothing, so
            // the slot is called by name to reach the refusal itself.
            const QStringList shown =
                driver.Run([&] { QMetaObject::invokeMethod(dialog.get(), "slotFileDiff"); });
            QCOMPARE(shown, QStringList{kSelectOne});
            QCOMPARE(icons, QList<QMessageBox::Icon>{row.icon});
        }
        // None of the refusals may have started the tool. This must be checked before the real
        // comparison below, which does start it.
        QVERIFY(!tool.Ran(100));
        SelectFiles(*dialog, {"x.txt"});
        QVERIFY(dialog->m_buttonDiff->isEnabled());
        Driver driver({});
        const QStringList shown = driver.Run([&] { dialog->m_buttonDiff->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(tool.Ran());
        QCOMPARE(tool.Arguments().size(), size_t(2));
        // The first argument is the file as labelled in A (version 1) and the second as labelled
        // in B (version 2), matching the order of the version columns.
        QCOMPARE(tool.FileAt(1), std::string("one\n"));
        QCOMPARE(tool.FileAt(2), std::string("two\n"));
        QVERIFY(tmoxqtest::ToolsEnded(s.doc));
    }

    // The three reports cover the shown rows in the shown order, as the
    // bytes below; names and cells are escaped in HTML, a CSV field with a
    // comma is quoted.
    void reports() {
        std::vector<std::string> seed = Seed();
        // This file is labelled in A alone, so it adds a third Missing row, and its comma forces
        // the path to be quoted in the CSV report.
        seed.push_back("file Main/a,b.txt text 1 0 c");
        seed.push_back("label A Main/a,b.txt 1");
        Session s(seed);
        QVERIFY(s.ok);
        // The names hold angle brackets, quotes and an ampersand, each of which must come out
        // escaped in the HTML header cells.
        std::unique_ptr<CMOXLabelDiffDlg> dialog = Open(s, "Q1 <A>", "\"B\" & co");
        // same.txt is hidden from here on and must be absent from the reports.
        dialog->m_checkShowIdentical->click();
        dialog->m_treeviewDifferences->Sort(2, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        // The kind is quoted in every line, the path just where it contains a comma. A Missing row
        // has an empty last field and is followed by a blank line, while the Version row ends with
        // a single line end.
        QCOMPARE(Report(*dialog, &CMOXLabelDiffDlg::GetListAsCSV),
                 QByteArray("\"Missing\", Main, \"Main/a,b.txt\", 1, \n\n"
                            "\"Missing\", Main, Main/gone.txt, 1, \n\n"
                            "\"Missing\", Main, Main/r&d.txt, 1, \n\n"
                            "\"Version\", Main, Main/x.txt, 1, 2\n"));
        emit dialog->m_editFind->signalSearchTextEntered("r&d");
        QCOMPARE(Report(*dialog, &CMOXLabelDiffDlg::GetListAsHTML),
                 QByteArray(
                     "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                     "charset=UTF-8\"><title>Tavrin MOX Label Differences Report</title></head><body>\n"
                     "<h1><center>Tavrin MOX Label Differences Report</center></h1>\n\n"
                     "<table border>\n"
                     "<tr><td><b>Difference</b></td><td><b>Branch</b></td><td><b>File</b></td><td><b>Q1 "
                     "&lt;A&gt;</b></td><td><b>&quot;B&quot; &amp; co</b></td></tr>\n"
                     "<tr><td>Missing</td><td>Main</td><td>Main/r&amp;d.txt</td><td>1</td><td></td></tr>\n\n"
                     "</table>\n\n</body></html>\n"));
        emit dialog->m_editFind->signalSearchTextEntered("x.txt");
        // In the tab-delimited report each cell is followed by a tab, the last one included.
        QCOMPARE(Report(*dialog, &CMOXLabelDiffDlg::GetListAsText),
                 QByteArray("Version\tMain\tMain/x.txt\t1\t2\t\n"));
        // Empty names: empty header cells, while the list falls back.
        std::unique_ptr<CMOXLabelDiffDlg> unnamed = Open(s, "", "");
        QCOMPARE(unnamed->m_treeviewDifferences->model()->headerData(3, Qt::Horizontal).toString(),
                 QString("Version_A"));
        QVERIFY(Report(*unnamed, &CMOXLabelDiffDlg::GetListAsHTML)
                    .contains("<td><b>File</b></td><td><b></b></td><td><b></b></td></tr>\n"));
    }

    // Save As writes the chosen format; a file that cannot be written says
    // so; an existing file is replaced only after the user agrees.
    void saveAs() {
        Session s(Seed());
        QVERIFY(s.ok);
        std::unique_ptr<CMOXLabelDiffDlg> dialog = Open(s);
        emit dialog->m_editFind->signalSearchTextEntered("x.txt");
        tmoxtest::TempDir dir;
        const std::string kept = dir.write("kept.csv", "the user's own\n");
        const struct {
            std::string path;
            const char* filter;
            // These steps follow the choice of the file. After "No" to replacing, the file dialog
            // comes back and needs a step of its own; after "Yes" nothing more is asked.
            std::deque<tmoxqtest::Step> more;
            const char* message;
            std::string contents;
        } rows[] = {
            {dir.file("r.csv"),
             "Comma Separated (*.csv)",
             {},
             nullptr,
             "\"Version\", Main, Main/x.txt, 1, 2\n"},
            {dir.file("r.txt"), "Tab Delimited (*.txt)", {}, nullptr, "Version\tMain\tMain/x.txt\t1\t2\t\n"},
            {kept,
             "Comma Separated (*.csv)",
             {tmoxqtest::Answer("&No"), tmoxqtest::ChooseFile("")},
             nullptr,
             "the user's own\n"},
            {kept,
             "Comma Separated (*.csv)",
             {tmoxqtest::Answer("&Yes")},
             nullptr,
             "\"Version\", Main, Main/x.txt, 1, 2\n"},
            {dir.file("no/such/r.html"),
             "HTML Formatted (*.html *.htm)",
             {},
             "Unable to save the file. Make sure that the file is writable, and that you have permission to "
             "access "
             "it.",
             ""},
        };
        for (const auto& row : rows) {
            std::deque<tmoxqtest::Step> steps{SaveAs(QString::fromStdString(row.path), row.filter)};
            steps.insert(steps.end(), row.more.begin(), row.more.end());
            Driver driver(steps);
            const QStringList shown = driver.Run([&] { dialog->m_buttonSaveAs->click(); });
            // The texts are filtered because other message boxes, such as the question about
            // replacing a file, may be among them.
            QCOMPARE(shown.filter("Unable").size(), row.message ? 1 : 0);
            if (row.message) QCOMPARE(shown.filter("Unable").first(), QString(row.message));
            QCOMPARE(tmoxtest::TempDir::read(row.path), row.contents);
        }
        // Print goes through the print dialog with the HTML report.
        const std::string pdf = dir.file("printed.pdf");
        Driver printing({tmoxqtest::PrintToPdf(QString::fromStdString(pdf))});
        printing.Run([&] { dialog->m_buttonPrint->click(); });
        // The check stops at the PDF marker: it proves that something was printed, not what the
        // pages contain.
        QVERIFY(tmoxtest::Has(tmoxtest::TempDir::read(pdf), "%PDF"));
    }

    // The layout: read only as version 0 with five segments (the boxes set
    // from it), written at hide with each box's state.
    void savedLayout() {
        // The column part already ends with a bar. The first row below therefore reads as version,
        // size, columns and three box states, in the order missing, different, identical. The
        // other rows each break one condition: a version of 1, one box state too few, and one too
        // many.
        const char kColumns[] = "0,100;1,200;2,200;3,50;4,80;Sort0,0;|";
        const struct {
            QString text;
            bool restored;
        } rows[] = {
            {QString("0|700,300|") + kColumns + "1|1|0|", true},
            {QString("1|700,300|") + kColumns + "1|1|0|", false},
            {QString("0|700,300|") + kColumns + "1|1|", false},
            {QString("0|700,300|") + kColumns + "1|1|0|1|", false},
        };
        for (const auto& row : rows) {
            Session s(Seed());
            QVERIFY(s.ok);
            CMOXDialogConfigurationManager& layouts = s.doc.GetDialogConfigurationManager();
            // The layout has to be stored before the dialog is opened, or there would be nothing
            // to restore.
            QVERIFY(layouts.SetSavedConfiguration(kMOXDialogType_LabelDiff, CZQStringFromQString(row.text)));
            std::unique_ptr<CMOXLabelDiffDlg> dialog = Open(s);
            dialog->show();
            // The restored layout ends in 0 for the identical files, which clears that box and
            // leaves three of the four rows. A layout that is not accepted leaves the box checked
            // and all four rows showing.
            QCOMPARE(dialog->m_checkShowIdentical->isChecked(), !row.restored);
            QCOMPARE(Rows(*dialog).size(), row.restored ? 3 : 4);
            QCOMPARE(dialog->height() == 300, row.restored);
            if (!row.restored) continue;
            dialog->m_checkShowMissing->click();
            // Hiding is what writes the layout, so the saved text is read afterwards. With the
            // missing box just cleared, 1|1|0 has become 0|1|0. The six bars follow the version,
            // the size, the columns and the three states; the width is left unchecked.
            dialog->hide();
            const QString saved = ToQString(layouts.GetSavedConfiguration(kMOXDialogType_LabelDiff));
            QVERIFY2(saved.startsWith("0|") && saved.contains(",300|") && saved.endsWith("|0|1|0|") &&
                         saved.count('|') == 6,
                     qPrintable(saved));
        }
    }

    // The recent searches come from the document and go back to it.
    void recentSearchesShared() {
        Session s(Seed());
        QVERIFY(s.ok);
        s.doc.SetLabelFileSearches({"one", "two"});
        {
            // The inner block destroys the dialog before the document's list is read again.
            std::unique_ptr<CMOXLabelDiffDlg> dialog = Open(s);
            QCOMPARE(dialog->m_editFind->GetRecentSearches(), (QStringList{"one", "two"}));
            // With no search entered, the field's text is this prompt.
            QCOMPARE(dialog->m_editFind->text(), QString("Filename Search"));
            dialog->m_editFind->SetRecentSearches({"three", "one"});
        }
        // The dialog's list replaces the document's: "two" is gone and not merged back in.
        QCOMPARE(s.doc.GetLabelFileSearches(), (QStringList{"three", "one"}));
    }

    // The labels dialog: Differences only for two selected labels, which it
    // passes in the order they were selected.
    void openedFromLabelsDialog() {
        Session s(Seed());
        QVERIFY(s.ok);
        CMOXEnhancedLabelList* raw = nullptr;
        bool pending = false;
        s.doc.Comms()->GetEnhancedLabelList(raw, pending, "Main", CZQString(), CZQString());
        CMOXLabelsDlg labels(&s.doc, nullptr, false, "Main", "Main", false, false);
        labels.SetLabelList(raw);
        QTreeWidget* tree = labels.m_treewidgetLabels;
        // value(0) yields null when no row has that name, which the check below turns into a
        // failed test and not a crash.
        auto row = [tree](const char* name) {
            return tree->findItems(name, Qt::MatchExactly, CMOXLabelsDlg::kColumnName).value(0);
        };
        QVERIFY(row("A") && row("B"));
        // B is selected before A on purpose. The opposite of alphabetical order shows that the
        // labels dialog passes on the order of selection.
        row("B")->setSelected(true);
        QVERIFY(!labels.m_buttonDifferences->isEnabled());
        Driver refused({});
        // With one label selected the button is disabled, so the slot is called directly to get
        // the refusal.
        QCOMPARE(refused.Run([&] { labels.slotDiffLabels(); }),
                 QStringList{"You must select two labels to view the differences."});
        row("A")->setSelected(true);
        QVERIFY(labels.m_buttonDifferences->isEnabled());
        QStringList headers;
        int shownRows = -1;
        // The click does not return while the differences dialog is open, so the headers and rows
        // are read inside this step, which then closes the dialog.
        Driver driver({tmoxqtest::On<CMOXLabelDiffDlg>([&](CMOXLabelDiffDlg& d) {
            headers << d.m_treeviewDifferences->model()->headerData(3, Qt::Horizontal).toString()
                    << d.m_treeviewDifferences->model()->headerData(4, Qt::Horizontal).toString();
            shownRows = Rows(d).size();
            d.m_buttonClose->click();
        })});
        const QStringList shown = driver.Run([&] { labels.m_buttonDifferences->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(headers, (QStringList{"B", "A"}));
        // Swapping the labels changes the columns but not the number of rows: one identical, two
        // missing and one with different versions.
        QCOMPARE(shownRows, 4);
    }

    // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Session s(Seed());
        QVERIFY(s.ok);
        std::unique_ptr<CMOXLabelDiffDlg> dialog = Open(s, "Release 1.0", "Release 1.1");
        dialog->show();
        // Selecting the Version row enables the Differences button, so the picture shows it in
        // that state.
        SelectFiles(*dialog, {"x.txt"});
        // save returns false when the file cannot be written, for instance because the folder does
        // not exist, and the test then fails.
        QVERIFY(dialog->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath("label-differences.png")));
    }
};

// The class is declared in this .cpp file, so the .moc include below is needed to bring in its
// meta-object code; without it the test would not link.
TMOX_QTEST_CLASS(CMOXLabelDiffDlgTest)
#include "CMOXLabelDiffDlg_test.moc"
