// The changelists pane's Save As and Print through the devserver: the three
// renderings as bytes (all changelists, the selected ones with every action,
// only action rows selected, cells holding separators and markup), the file
// chosen and its extension by filter, an existing file kept or replaced, an
// unwritable path, and the printed report.
#include "gui/changelists/CMOXChangelistsPane.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Pane = CMOXChangelistsPane;
using tmoxqtest::Driver;

const char kHeader[] =
    "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>"
    "Tavrin MOX Changelists Report</title></head><body>\n"
    "<h1><center>Tavrin MOX Changelists Report</center></h1>\n";
const char kFooter[] = "</table>\n\n</body></html>\n";

// ann's three pending changelists; names and comments with separators,
// quotes and markup.
std::vector<std::string> Seed() {
    return {"file Main/a.txt text 1 0 alpha\\n",
            "changelist Main Main ann pending 1600000000 Fix, \"parser\" <b>",
            "changelistaction add Main/new.txt local=/home/ann/work/new.txt comment=a, b \"c\" <i>&",
            "changelistaction remove Main/old repo",
            "changelist Main Main ann pending 1600000100 Docs",
            "changelistaction checkin Main/a.txt version=5 comment=doc",
            "changelist Main Main ann pending 1600000200 Third"};
}

bool Ready(Session& s) { return s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server); }

QTreeWidgetItem* Row(const Pane& pane, const QString& name) {
    CMOXTreeWidget* tree = pane.GetTreeWidget();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == name) return tree->topLevelItem(i);
    return nullptr;
}

std::string Render(const Pane& pane, void (Pane::*render)(CZQString&) const) {
    CZQString text("left over");
    (pane.*render)(text);
    return tmoxtest::Text(text);
}

// A changelist's id and comment cells in a literal: %ID(name) and %C(name).
std::string Fill(const Pane& pane, std::string text) {
    for (const char* name : {"Docs", "Fix, \"parser\" <b>", "Third"}) {
        const QTreeWidgetItem* row = Row(pane, QString::fromUtf8(name));
        if (!row) return "no row " + std::string(name);
        for (const auto& [key, column] : {std::pair<std::string, int>{"%ID(", Pane::kColumnID},
                                          std::pair<std::string, int>{"%C(", Pane::kColumnComment}}) {
            const std::string mark = key + name + ")";
            const std::string cell = row->text(column).toStdString();
            for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), cell);
        }
    }
    return text;
}

// The CSV of all three changelists.
const char kAllCSV[] =
    "\"Docs\", %ID(Docs), %C(Docs), Main, ann\n"
    "\"Main/a.txt\", Check In (Version: 5), doc\n"
    "\n"
    "\"Fix, \"\"parser\"\" <b>\", %ID(Fix, \"parser\" <b>), %C(Fix, \"parser\" <b>), Main, ann\n"
    "\"/home/ann/work/new.txt\", Add, \"a, b \"\"c\"\" <i>&\"\n"
    "\"Main/old\", Remove, \n"
    "\n"
    "\"Third\", %ID(Third), %C(Third), Main, ann\n";

}  // namespace

class CMOXChangelistsPaneExportTest : public QObject {
    Q_OBJECT

private slots:
    // Every changelist with its actions in each format; cells keep to their
    // column (quoted, blanked or as entities); empty cells of the report
    // keep their borders; collapsed changelists count.
    void allChangelists() {
        Session s(Seed());
        QVERIFY(Ready(s));
        Pane pane(&s.doc, "Main", true, nullptr);
        QVERIFY(pane.m_radioAllChangelists->isChecked());
        QVERIFY(Row(pane, "Docs"));
        Row(pane, "Docs")->setExpanded(false);
        Row(pane, "Third")->setText(Pane::kColumnBranch, QString());
        Row(pane, "Docs")->child(0)->setText(Pane::kColumnComment, "doc\tmore\nline");

        std::string csv = kAllCSV;
        csv.replace(csv.find("doc\n"), 4, "\"doc\tmore\nline\"\n");
        csv.replace(csv.find("Main, ann\n", csv.find("\"Third\"")), 10, ", ann\n");
        QCOMPARE(Render(pane, &Pane::GetListAsCSV), Fill(pane, csv));
        QCOMPARE(Render(pane, &Pane::GetListAsText),
                 Fill(pane,
                      "Docs\tID #%ID(Docs)\t%C(Docs)\tMain\tann\n"
                      "Main/a.txt\tCheck In (Version: 5)\tdoc more line\n"
                      "\n"
                      "Fix, \"parser\" <b>\tID #%ID(Fix, \"parser\" <b>)\t%C(Fix, \"parser\" <b>)\tMain\tann\n"
                      "/home/ann/work/new.txt\tAdd\ta, b \"c\" <i>&\n"
                      "Main/old\tRemove\t\n"
                      "\n"
                      "Third\tID #%ID(Third)\t%C(Third)\t\tann\n"));
        const std::string heading =
            "<tr><td><b>File</b></td><td><b>Action</b></td><td colspan=3><b>Comment</b></td></tr>\n\n";
        QCOMPARE(Render(pane, &Pane::GetListAsHTML),
                 Fill(pane, std::string(kHeader) + "<table border>\n" +
                                "<tr><td>Docs</td><td>ID #%ID(Docs)</td><td>%C(Docs)</td><td>Main</td><td>ann</td></tr>\n" +
                                heading +
                                "<tr><td>Main/a.txt</td><td>Check In (Version: 5)</td><td colspan=3>doc\tmore\nline"
                                "</td></tr>\n\n"
                                "</table>\n<br><br>\n\n<table border>\n"
                                "<tr><td>Fix, &quot;parser&quot; &lt;b&gt;</td><td>ID #%ID(Fix, \"parser\" <b>)</td>"
                                "<td>%C(Fix, \"parser\" <b>)</td><td>Main</td><td>ann</td></tr>\n" +
                                heading +
                                "<tr><td>/home/ann/work/new.txt</td><td>Add</td><td colspan=3>a, b &quot;c&quot; "
                                "&lt;i&gt;&amp;</td></tr>\n\n"
                                "<tr><td>Main/old</td><td>Remove</td><td colspan=3>&nbsp;</td></tr>\n\n"
                                "</table>\n<br><br>\n\n<table border>\n"
                                "<tr><td>Third</td><td>ID #%ID(Third)</td><td>%C(Third)</td><td>&nbsp;</td>"
                                "<td>ann</td></tr>\n" +
                                heading + kFooter));
    }

    // Selected changelists bring all their actions, selected or not, in tree
    // order; selected action rows alone export nothing but the report's
    // frame; an empty tree gives the frame alone too.
    void selectedChangelists() {
        Session s(Seed());
        QVERIFY(Ready(s));
        Pane pane(&s.doc, "Main", true, nullptr);
        CMOXTreeWidget* tree = pane.GetTreeWidget();
        tree->clearSelection();
        Row(pane, "Third")->setSelected(true);
        Row(pane, "Docs")->setSelected(true);
        pane.m_radioSelectedChangelists->setChecked(true);  // a new selection checks All again
        QCOMPARE(Render(pane, &Pane::GetListAsCSV),
                 Fill(pane,
                      "\"Docs\", %ID(Docs), %C(Docs), Main, ann\n"
                      "\"Main/a.txt\", Check In (Version: 5), doc\n"
                      "\n"
                      "\"Third\", %ID(Third), %C(Third), Main, ann\n"));

        tree->clearSelection();
        Row(pane, "Docs")->child(0)->setSelected(true);
        pane.m_radioSelectedChangelists->setChecked(true);
        QCOMPARE(Render(pane, &Pane::GetListAsCSV), std::string());
        QCOMPARE(Render(pane, &Pane::GetListAsText), std::string());
        QCOMPARE(Render(pane, &Pane::GetListAsHTML), std::string(kHeader) + kFooter);

        tree->clear();
        pane.m_radioAllChangelists->setChecked(true);
        QCOMPARE(Render(pane, &Pane::GetListAsCSV), std::string());
        QCOMPARE(Render(pane, &Pane::GetListAsHTML), std::string(kHeader) + kFooter);
    }

    // The file by the dialog's filter: the extension added only to a name
    // without a dot (a dot in a folder does not count), the format by the
    // filter; an existing file of the user's kept on No (the default) and
    // replaced on Yes; a path that cannot be written says so; a cancelled
    // dialog writes nothing.
    void saveAs() {
        Session s(Seed());
        QVERIFY(Ready(s));
        Pane pane(&s.doc, "Main", true, nullptr);
        tmoxtest::TempDir dir;
        const std::string csv = Fill(pane, kAllCSV);
        CZQString html;
        pane.GetListAsHTML(html);
        const std::string own = dir.write("kept.csv", "the user's own\n");
        dir.write("dir.d/placeholder", "");
        const char kCSV[] = "Comma Separated (*.csv)";
        const char kText[] = "Tab Delimited (*.txt)";
        const char kHTML[] = "HTML Formatted (*.html *.htm)";
        const char kUnable[] =
            "Unable to save the file. Make sure that the file is writable, and that you have permission to access it.";
        const struct {
            std::string chosen;
            const char* filter;
            std::vector<tmoxqtest::Step> more;
            std::string written;  // where the file lands
            std::string contents;
            QStringList shown;
        } rows[] = {
            {dir.file("report"), kCSV, {}, dir.file("report.csv"), csv, {}},
            {dir.file("report.txt"), kHTML, {}, dir.file("report.txt"), tmoxtest::Text(html), {}},
            {dir.file("plain"), kHTML, {}, dir.file("plain.html"), tmoxtest::Text(html), {}},
            {dir.file("dot."), kCSV, {}, dir.file("dot."), csv, {}},
            {dir.file("dir.d/list"), kText, {}, dir.file("dir.d/list.txt"), Render(pane, &Pane::GetListAsText), {}},
            {own,
             kCSV,
             {tmoxqtest::Answer("&No")},
             own,
             "the user's own\n",
             {QString::fromStdString(own) + " already exists.\nDo you want to replace it?"}},
            {own,
             kCSV,
             {tmoxqtest::Answer("&Yes")},
             own,
             csv,
             {QString::fromStdString(own) + " already exists.\nDo you want to replace it?"}},
            {dir.file("no/such/r.csv"), kCSV, {}, dir.file("no/such/r.csv"), "", {kUnable}},
            {"", kCSV, {}, dir.file("Untitled.html"), "", {}},
        };
        for (const auto& row : rows) {
            std::deque<tmoxqtest::Step> steps{
                row.chosen.empty() ? tmoxqtest::ChooseFile(QString())
                                   : tmoxqtest::ChooseFileWithFilter(QString::fromStdString(row.chosen), row.filter)};
            steps.insert(steps.end(), row.more.begin(), row.more.end());
            Driver driver(steps);
            const QStringList shown = driver.Run([&] { pane.m_buttonSaveAs->click(); });
            QVERIFY(driver.Done());
            QCOMPARE(shown, row.shown);
            QCOMPARE(tmoxtest::TempDir::read(row.written), row.contents);
        }
    }

    // Print hands the report to the print dialog.
    void print() {
        Session s(Seed());
        QVERIFY(Ready(s));
        Pane pane(&s.doc, "Main", true, nullptr);
        tmoxtest::TempDir dir;
        const std::string pdf = dir.file("printed.pdf");
        Driver printing({tmoxqtest::PrintToPdf(QString::fromStdString(pdf))});
        printing.Run([&] { pane.m_buttonPrint->click(); });
        QVERIFY(printing.Done());
        QVERIFY(tmoxtest::Has(tmoxtest::TempDir::read(pdf), "%PDF"));
    }
};

TMOX_QTEST_CLASS(CMOXChangelistsPaneExportTest)

#include "CMOXChangelistsPaneExport_test.moc"
