// The risk window without a connection: its default columns, the column,
// analysis and filter settings strings read and written (the cases of the
// saved layouts users have), the saved layout's pieces, the exported list
// (escaped header and cells, no icon column), and the enabling of a window
// without a branch (Review File on one file of an unknown branch does
// nothing).
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/risk/CMOXAnalyzeRiskController.h"
#include "gui/risk/CMOXAnalyzeRiskModel.h"
#include "gui/risk/CMOXAnalyzeRiskSortFilterProxyModel.h"
#include "gui/risk/CMOXAnalyzeRiskWindow.h"
#include "records/CMOXAnalyzeRiskFileList.h"
#include "records/CMOXCustomFieldValue.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// The bytes are read as UTF-8, so a string is compared as characters whatever the platform's local
// encoding is.
QString Text(const CZQString& text) { return QString::fromUtf8(text.GetSafeStringPtr()); }

// The shown columns in display order, as "column:width".
QString Shown(CMOXAnalyzeRiskWindow& window) {
    // Walks display positions and maps each to its logical column, because a moved column keeps
    // its logical number. A layout that puts column 2 before column 1 gives "2:250 1:80". Hidden
    // sections still count as positions and have to be skipped.
    QStringList shown;
    QHeaderView* header = window.m_treeFiles->header();
    for (int position = 0; position < header->count(); ++position) {
        const int column = header->logicalIndex(position);
        if (!header->isSectionHidden(column)) shown << QStringLiteral("%1:%2").arg(column).arg(header->sectionSize(column));
    }
    return shown.join(QLatin1Char(' '));
}

// Gives the primary column and order, then the secondary column and order. Order 1 is descending
// and 0 ascending, so "1,1 2,0" means column 1 from high to low, ties broken by column 2 from low
// to high. Column -1 means that level has no sort.
QString Sort(CMOXAnalyzeRiskWindow& window) {
    const CVRQCustSortHeaderView* sort = window.m_treeFiles->GetSortHeader();
    return QStringLiteral("%1,%2 %3,%4")
        .arg(sort->m_primarySortCol)
        .arg(int(sort->m_primarySortOrder))
        .arg(sort->m_secondarySortCol)
        .arg(int(sort->m_secondarySortOrder));
}

// Puts one scored file straight into the model, with no analysis run. The record ID comes from the
// score (2.5 gives 25, 1.0 gives 10), so files added by one test need different scores to get
// different IDs. The list ends with this function while the tests read the rows later, so the rows
// must not depend on the list itself.
void AddFile(CMOXAnalyzeRiskWindow& window, CMOXDocWindow& doc, const char* name, double score) {
    CMOXAnalyzeRiskFileList list;
    auto* r = new CMOXAnalyzeRiskFileListObj();
    r->m_name = name;
    r->m_repositoryPath = "Demo";
    r->m_scored = true;
    r->m_riskScore = score;
    r->m_recordID = uint32_t(score * 10);
    list.AddMOXFileListObjToList(r, false, false);
    window.GetController()->GetModel().AddAnalyzeRiskObjectsToModel(list, &doc);
}

// A main window that notes the files it is asked to show.
class ViewingDoc : public CMOXDocWindow {
public:
    // Opens nothing and reports success, so a test can count requests without a file window
    // appearing. A call with no file, or one to edit and not to view, is answered the same way but
    // leaves no entry.
    bool LaunchEditFile(const CZQString&, const CMOXFileListObj* file, const CZQString&, const CZQString&,
                        bool view, bool, QWidget*, bool*, bool*, const CZQString* = nullptr,
                        const CZQString& = CZQString()) override {
        if (file && view) shown << Text(file->m_name);
        return true;
    }
    QStringList shown;
};

}  // namespace

// Tests that use a main window declare it before the risk window. Locals are destroyed in reverse
// order, so the main window is still there while the risk window, which was given its address, is
// torn down.
class CMOXAnalyzeRiskWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The saved text is a "v_0;" prefix, then "column,width;" for each shown column in display
    // order, then up to two "Sortcolumn,order;" parts, primary first. Each row gives the text to
    // load, the columns and sort expected from it, and the text written back, which need not equal
    // the text loaded.
    void columnSettings_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("written");
        // Four of the 14 columns show by default, each 100 wide, sorted by column 1 descending and
        // then by column 2 descending.
        const QString defaults = QStringLiteral("0:100 1:100 2:100 12:100");
        const QString defaultSort = QStringLiteral("1,1 2,1");
        const QString defaultText = QStringLiteral("v_0;0,100;1,100;2,100;12,100;Sort1,1;Sort2,1;");
        QTest::newRow("empty: the default layout") << "" << defaults << defaultSort << defaultText;
        QTest::newRow("another version: the default layout") << "v_1;1,80;Sort1,0;" << defaults << defaultSort
                                                             << defaultText;
        QTest::newRow("nothing after the prefix") << "v_0;" << defaults << defaultSort << defaultText;
        // The one row with both sort levels in its text, so what is written back equals what was
        // loaded.
        QTest::newRow("order, widths and two sort levels")
            << "v_0;2,250;1,80;5,60;Sort1,1;Sort2,0;" << "2:250 1:80 5:60" << "1,1 2,0"
            << "v_0;2,250;1,80;5,60;Sort1,1;Sort2,0;";
        // A primary sort column of -1 is not kept: it becomes column 0, descending, although the
        // text asks for order 0. The secondary "2,1" is not in the text either; it is left from
        // the window's default sort.
        QTest::newRow("a lone column, sorted by column -1")
            << "v_0;1,80;Sort-1,0;" << "1:80" << "0,1 2,1" << "v_0;1,80;Sort0,1;Sort2,1;";
        // The skipped tokens have, in turn, a column that is no number, no width, no column, a
        // column past the last one (13), and a name that matches no column here. None of them
        // takes up a display position, so column 4 comes first.
        QTest::newRow("bad tokens skipped without a gap")
            << "v_0;x,10;3,;,5;99,40;cf77,30;4,70;Sort4,0;" << "4:70" << "4,0 2,1" << "v_0;4,70;Sort4,0;Sort2,1;";
        // The "3,0" expected here comes from the layout that the test loads first, not from this
        // row's text.
        QTest::newRow("no sort part: the sort stays")
            << "v_0;2,120;" << "2:120" << "3,0 2,1" << "v_0;2,120;Sort3,0;Sort2,1;";
    }
    void columnSettings() {
        QFETCH(QString, saved);
        QFETCH(QString, shown);
        QFETCH(QString, sort);
        QFETCH(QString, written);
        CMOXDocWindow doc;
        CMOXAnalyzeRiskWindow window(nullptr, &doc);
        // The widths as written (a lone column would stretch to the view).
        window.m_treeFiles->header()->setStretchLastSection(false);
        // From a layout other than the default (its secondary sort kept).
        window.SetColumnSettingsFromSaveFormat("v_0;3,50;4,50;Sort3,0;");
        // Starting from columns 3 and 4 tells a real reset from a load that did nothing: an empty
        // or "v_1" text must bring back 0, 1, 2 and 12, not leave 3 and 4 showing. With
        // "v_0;2,120;" the columns change to 2 alone while the sort stays "3,0".
        window.SetColumnSettingsFromSaveFormat(CZQString::fromUTF8(saved.toStdString().c_str()));
        QCOMPARE(Shown(window), shown);
        QCOMPARE(Sort(window), sort);
        QCOMPARE(Text(window.GetColumnSettingsInSaveFormat()), written);
    }

    void noPrimarySortWritesRiskScoreAscending() {
        CMOXDocWindow doc;
        CMOXAnalyzeRiskWindow window(nullptr, &doc);
        // Column -1 takes the primary sort away. The saved text still has to name a sort, so it
        // gets "Sort1,0;", and the default secondary sort on column 2 is not written.
        window.m_treeFiles->GetSortHeader()->SetPrimarySortCol(-1);
        QCOMPARE(Text(window.GetColumnSettingsInSaveFormat()),
                 QStringLiteral("v_0;0,100;1,100;2,100;12,100;Sort1,0;"));
    }

    // A column toggled from the header menu: the primary sort column moves
    // to the first other column in display order whether it is being hidden
    // or shown again, with no secondary sort; another column leaves the sort.
    void headerMenuToggleMovesThePrimarySort_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sort");
        // Column 1 goes away and column 2, the first one left, takes over the sort. The primary
        // order stays descending, and the secondary column becomes -1.
        QTest::newRow("hiding the primary sort column")
            << "v_0;1,80;2,90;Sort1,1;Sort2,0;" << "Risk Score" << "2:90" << "2,1 -1,0";
        // A layout may sort by a column it does not show. Showing column 1 again moves the sort
        // off it to column 2, and the column comes in at width 100 in second place, between 2 and
        // 3.
        QTest::newRow("showing the hidden primary sort column")
            << "v_0;2,90;3,70;Sort1,1;Sort2,0;" << "Risk Score" << "2:90 1:100 3:70" << "2,1 -1,0";
        // Version is column 3, which is no part of the sort, so both levels survive. It too comes
        // in at width 100 in second place.
        QTest::newRow("another column: the sort stays")
            << "v_0;1,80;2,90;Sort1,1;Sort2,0;" << "Version" << "1:80 3:100 2:90" << "1,1 2,0";
    }
    void headerMenuToggleMovesThePrimarySort() {
        QFETCH(QString, saved);
        QFETCH(QString, entry);
        QFETCH(QString, shown);
        QFETCH(QString, sort);
        CMOXDocWindow doc;
        CMOXAnalyzeRiskWindow window(nullptr, &doc);
        window.m_treeFiles->header()->setStretchLastSection(false);
        window.SetColumnSettingsFromSaveFormat(CZQString::fromUTF8(saved.toStdString().c_str()));
        // Stretching is switched off again after the layout is applied, and once more after the
        // toggle, in case either step turned it on: a stretched last column would report the width
        // left in the view and not its own.
        window.m_treeFiles->header()->setStretchLastSection(false);
        // What opening the menu does before it shows.
        window.UpdateCustomContextMenuForHeader();
        // The header menu is not reachable by name, so the entry is looked up by its text in the
        // window's menus. Asking for a checkable action keeps out a plain command with the same
        // text.
        QAction* action = nullptr;
        for (QMenu* menu : window.findChildren<QMenu*>())
            for (QAction* a : menu->actions())
                if (a->text() == entry && a->isCheckable()) action = a;
        QVERIFY2(action, qPrintable(entry));
        // Triggering a checkable action flips its check mark and runs its handler as a click in
        // the menu would, without the menu being opened.
        action->trigger();
        window.m_treeFiles->header()->setStretchLastSection(false);
        QCOMPARE(Shown(window), shown);
        QCOMPARE(Sort(window), sort);
    }

    void analysisAndFilterSettings() {
        CMOXDocWindow doc;
        CMOXAnalyzeRiskWindow window(nullptr, &doc);
        // The fields after the version are the connection, the issue filter, the position in the
        // time list and the expanded history flag.
        QCOMPARE(Text(window.GetAnalysisInSaveFormat()), QStringLiteral("v_0;All Connections;Not Filtered;0;0;"));
        // The fields are the filter's ID and the recursive flag. 4294967295 is 0xFFFFFFFF, the ID
        // written when no filter is chosen.
        QCOMPARE(Text(window.GetMOXFilterSettingsInSaveFormat()), QStringLiteral("v_0;4294967295;0;"));
        // With All Connections there is no single connection whose issue filters could be offered,
        // so the box is disabled.
        QVERIFY(!window.m_comboIssueFilter->isEnabled());
        window.SetAnalysisSettingsFromSaveFormat("v_0;All Connections;Not Filtered;2;1;");
        QCOMPARE(window.m_comboTimeRestriction->currentText(), QStringLiteral("last year"));
        QVERIFY(window.m_checkExpandedHistory->isChecked());
        // The setting has to reach the controller as well as the check box, since the two are read
        // separately.
        QVERIFY(window.GetController()->GetSearchExpandedHistory());
        QCOMPARE(Text(window.GetAnalysisInSaveFormat()), QStringLiteral("v_0;All Connections;Not Filtered;2;1;"));
        // A connection no longer offered leaves the current one; a position
        // past the list selects none (all time).
        window.SetAnalysisSettingsFromSaveFormat("v_0;Gone;Gone;9;0;");
        QCOMPARE(window.m_comboConnection->currentText(), QStringLiteral("All Connections"));
        QCOMPARE(window.m_comboTimeRestriction->currentIndex(), -1);
        QVERIFY(!window.m_checkExpandedHistory->isChecked());
        // Another version, or empty fields, change nothing.
        window.SetAnalysisSettingsFromSaveFormat("v_1;All Connections;Not Filtered;1;1;");
        // The fields of the "v_1" text would select position 1 and check the box, so the unchanged
        // -1 and unchecked box show that it was ignored. An empty position is not read as 0
        // either, which would have selected the first entry.
        window.SetAnalysisSettingsFromSaveFormat("v_0;;;;;");
        QCOMPARE(window.m_comboTimeRestriction->currentIndex(), -1);
        QVERIFY(!window.m_checkExpandedHistory->isChecked());
        // No filter with ID 12 exists here, so the choice falls back to All Files and is written
        // back as 4294967295. The recursive flag in the same text is still applied, to the check
        // box and to the proxy's filter.
        window.SetMOXFilterSettingsFromSaveFormat("v_0;12;1;");
        QVERIFY(window.m_checkRecursive->isChecked());
        QVERIFY(window.GetProxy()->GetMOXFilter().m_recursive);
        QCOMPARE(window.m_comboFilter->currentText(), QStringLiteral("All Files"));
        QCOMPARE(Text(window.GetMOXFilterSettingsInSaveFormat()), QStringLiteral("v_0;4294967295;1;"));
    }

    void savedLayout() {
        CMOXDocWindow doc;
        CMOXAnalyzeRiskWindow window(nullptr, &doc);
        std::vector<CMOXLayoutPart> parts;
        window.DeclareLayoutParts(parts);
        // The number of parts is part of the saved format: a text with fewer pieces than this is
        // not restored, as the two-piece case below shows.
        QCOMPARE(parts.size(), size_t(3));
        CMOXDialogConfiguration_Parts layout(&window);
        // The text is the version "0", then the parts in declared order, each closed by "|". The
        // column settings come last, which is why the end of the text can be checked exactly while
        // the pieces before it are left open.
        const CZQString text = layout.BuildCurrentConfiguration();
        QVERIFY2(Text(text).startsWith(QLatin1String("0|")), qPrintable(Text(text)));
        QVERIFY2(Text(text).endsWith(QLatin1String("|v_0;0,100;1,100;2,100;12,100;Sort1,1;Sort2,1;|")),
                 qPrintable(Text(text)));
        // Both layouts below show a single column, which is also the last one and would otherwise
        // stretch over the view and hide its saved width.
        window.m_treeFiles->header()->setStretchLastSection(false);
        // Two pieces after the version restore nothing.
        window.SetColumnSettingsFromSaveFormat("v_0;5,70;Sort5,0;");
        layout.RestoreConfigurationFromRegistryString("0|707,428|20,40|");
        QCOMPARE(Shown(window), QStringLiteral("5:70"));
        // With the third piece present the text is accepted, and its column part replaces 5:70
        // with 2:90.
        layout.RestoreConfigurationFromRegistryString("0|707,428|20,40|v_0;2,90;Sort2,0;|");
        QCOMPARE(Shown(window), QStringLiteral("2:90"));
    }

    void exportsTheShownColumns() {
        CMOXDocWindow doc;
        CMOXAnalyzeRiskWindow window(nullptr, &doc);
        // One name has the characters that HTML must escape, the other a comma that CSV must
        // quote. Each name also goes through the formats that have to leave it alone.
        AddFile(window, doc, "a&b<c>.txt", 2.5);
        AddFile(window, doc, "x, y.txt", 1.0);
        // Column 0 is shown but does not appear in any export, so rows start with the score.
        // Sorting by score descending puts 2.5 before 1, and 1.0 is written as "1".
        window.SetColumnSettingsFromSaveFormat("v_0;0,20;1,80;2,200;Sort1,1;");
        window.SetVisibleColumns();
        CZQString html, csv, text;
        window.GetListAsHTML(html);
        window.GetListAsCSV(csv);
        window.GetListAsText(text);
        const QString page = Text(html);
        QVERIFY(page.startsWith(QLatin1String("<!DOCTYPE")));
        QVERIFY(page.contains(QLatin1String("<title>Tavrin MOX Risk Analysis Report</title>")));
        QVERIFY(page.contains(QLatin1String("<h1><center>Tavrin MOX Risk Analysis Report</center></h1>\n")));
        QVERIFY2(page.contains(QLatin1String("<table border>\n<tr><th>Risk Score</th><th>Filename</th></tr>\n"
                                             "<tr><td>2.5</td><td>a&amp;b&lt;c&gt;.txt</td></tr>\n"
                                             "<tr><td>1</td><td>x, y.txt</td></tr>\n</table>\n")),
                 qPrintable(page));
        // CSV fields are joined by a comma and a blank, and just the name with a comma in it is
        // quoted. Neither CSV nor text has a header row.
        QCOMPARE(Text(csv), QStringLiteral("2.5, a&b<c>.txt\n1, \"x, y.txt\"\n"));
        QCOMPARE(Text(text), QStringLiteral("2.5\ta&b<c>.txt\n1\tx, y.txt\n"));
        // An empty list: no rows, the HTML frame and header stay.
        window.GetController()->GetModel().EmptyModel();
        // The string still holds the rows from before, so an empty result also shows that the call
        // replaces the old text and does not append to it.
        window.GetListAsCSV(csv);
        window.GetListAsHTML(html);
        QCOMPARE(Text(csv), QString());
        QVERIFY(Text(html).contains(QLatin1String("<tr><th>Risk Score</th><th>Filename</th></tr>\n</table>")));
    }

    // Save As writes the chosen format; a target that cannot be written
    // says so and a user's file that is not to be replaced keeps its text.
    void saveFileList() {
        CMOXDocWindow doc;
        CMOXAnalyzeRiskWindow window(nullptr, &doc);
        AddFile(window, doc, "x, y.txt", 1.0);
        window.SetColumnSettingsFromSaveFormat("v_0;1,80;2,200;Sort1,1;");
        tmoxtest::TempDir dir;
        // Stands for a file that existed before the export; its text must be the same after the
        // overwrite question is answered with No.
        const std::string own = dir.write("own.csv", "the user's own\n");
        const QString kUnable = QStringLiteral(
            "Unable to save the file. Make sure that the file is writable, and that you have permission to access it.");
        struct Row {
            // The name typed in the file dialog. It may lack an extension, which then comes from
            // the chosen filter.
            std::string chosen;
            QString filter;
            // Answers for the dialogs that follow the first file choice, in the order they come
            // up.
            std::deque<tmoxqtest::Step> more;
            // The path to read back, which can differ from the chosen one: "list" with the CSV
            // filter is written as "list.csv".
            std::string written;
            // Empty for the target in a missing folder, where no file is created.
            std::string contents;
            // The message boxes expected, in order. File dialogs are not among them, so a plain
            // save expects an empty list.
            QStringList shown;
        } rows[] = {
            {dir.file("list"), "Comma Separated (*.csv)", {}, dir.file("list.csv"), "1, \"x, y.txt\"\n", {}},
            {dir.file("list.txt"), "Tab Delimited (*.txt)", {}, dir.file("list.txt"), "1\tx, y.txt\n", {}},
            {own,
             "Comma Separated (*.csv)",
             {tmoxqtest::Answer("&No"), tmoxqtest::ChooseFile(QString())},  // No asks again: cancelled
             own,
             "the user's own\n",
             {QString::fromStdString(own) + " already exists.\nDo you want to overwrite it?"}},
            {dir.file("no/such/r.csv"),
             "Comma Separated (*.csv)",
             {},
             dir.file("no/such/r.csv"),
             "",
             {kUnable}},
        };
        // The rows share one window and one folder, so files from earlier rows are still there.
        // Each row has its own target name; reusing one would bring up an overwrite question that
        // the row does not expect.
        for (const Row& row : rows) {
            std::deque<tmoxqtest::Step> steps{
                tmoxqtest::ChooseFileWithFilter(QString::fromStdString(row.chosen), row.filter)};
            steps.insert(steps.end(), row.more.begin(), row.more.end());
            tmoxqtest::Driver driver(steps);
            const QStringList shown = driver.Run([&] { window.SaveFileList(); });
            QVERIFY(driver.Done());
            QCOMPARE(shown, row.shown);
            QCOMPARE(tmoxtest::TempDir::read(row.written), row.contents);
        }
    }

    void withoutBranchNothingIsEnabled() {
        CMOXDocWindow doc;
        CMOXAnalyzeRiskWindow window(nullptr, &doc);
        // With no branch to analyze, a refresh leaves the list empty and Analyze disabled.
        window.RefreshView();
        QVERIFY(!window.m_buttonAnalyze->isEnabled());
        QCOMPARE(window.GetController()->GetModel().rowCount(), 0);
        AddFile(window, doc, "a.txt", 1.0);
        // The buttons follow the selection, so the row has to be selected before they are checked.
        window.m_treeFiles->selectAll();
        QVERIFY(window.m_buttonViewFile->isEnabled());
        QVERIFY(window.m_buttonViewProperties->isEnabled());
        QVERIFY(window.m_buttonAddToCodeReview->isEnabled());
        // Not logged in: no rights.
        QVERIFY(!window.m_buttonViewHistory->isEnabled());
        QVERIFY(!window.m_buttonChangeState->isEnabled());
        // Review File asks for one file alone; without a branch tree to find
        // the branch in, it opens nothing and asks nothing.
        QVERIFY(window.m_buttonReviewFile->isEnabled());
        // The command is offered both as a button and as a list action, and the two must be
        // enabled and disabled together.
        QVERIFY(window.GetListActions()->actionRiskReviewFile->isEnabled());
        const int windows = doc.GetWindowList().size();
        tmoxqtest::Driver driver({});
        // No answers are scripted, and the empty list means that no message box came up. The
        // window count before and after the click covers the other outcome, a review window
        // opening.
        QCOMPARE(driver.Run([&] { window.m_buttonReviewFile->click(); }), QStringList());
        QCOMPARE(doc.GetWindowList().size(), windows);
        AddFile(window, doc, "b.txt", 2.0);
        window.m_treeFiles->selectAll();
        QVERIFY(!window.m_buttonReviewFile->isEnabled());
        QVERIFY(!window.GetListActions()->actionRiskReviewFile->isEnabled());
        // The two rows were put into the model by hand. A refresh without a branch clears them
        // instead of leaving a list that belongs to no analysis.
        window.RefreshView();
        QCOMPARE(window.GetController()->GetModel().rowCount(), 0);
    }

    // Activating a row views the first selected file, whatever the count
    // of the selection; the View File button asks for one file alone.
    void activatingARowViewsTheFirstSelectedFile() {
        ViewingDoc doc;
        CMOXAnalyzeRiskWindow window(nullptr, &doc);
        AddFile(window, doc, "a.txt", 2.0);
        AddFile(window, doc, "b.txt", 1.0);
        window.m_treeFiles->selectAll();
        // Two files are selected, so the button is disabled; activation below has to work all the
        // same.
        QVERIFY(!window.m_buttonViewFile->isEnabled());
        // The second row is activated on purpose: the file viewed must come from the top of the
        // selection, not from the activated row.
        const QModelIndex current = window.m_treeFiles->model()->index(1, 0);
        // Emitting the signal stands in for a double click or Enter, whose effect depends on the
        // platform's style.
        emit window.m_treeFiles->activated(current);
        QCOMPARE(doc.shown.size(), 1);
        // The expected name is read from the view's first row, so the check holds whichever way
        // the two files are sorted.
        QCOMPARE(doc.shown.first(),
                 window.m_treeFiles->model()->index(0, ANALYZERISKCOL_FILENAME).data().toString());
    }

    void controllerWithoutMainWindow() {
        CMOXAnalyzeRiskController controller(nullptr);
        // Column numbers run from 0 to 13, which is why 99 in a saved layout is skipped.
        QCOMPARE(controller.GetModel().columnCount(), 14);
        QTreeView plain;
        // A plain tree view is turned away without an error and gets no model; the application's
        // own tree view gets the sorting proxy.
        controller.RegisterView(&plain);
        QVERIFY(!plain.model());
        CMOXTreeView tree(nullptr, true);
        controller.RegisterView(&tree);
        QVERIFY(qobject_cast<CMOXAnalyzeRiskSortFilterProxyModel*>(tree.model()));
        // With no rows there is no current entry to report, so the index is invalid, and an
        // invalid index in turn gives a null file object.
        QVERIFY(!controller.UpdateDataForView(&tree).isValid());
        QVERIFY(!CMOXAnalyzeRiskController::GetFileListObjForIndex(QModelIndex()));
        controller.SetExternalIssueRestriction("Jira", "Open");
        // An external issue restriction is kind 2. Clearing brings back kind 0, the issue filter
        // ID 0xFFFFFFFF and an empty external connection.
        QCOMPARE(controller.GetRestrictionKind(), 2);
        controller.ClearIntegrationRestrictions();
        QCOMPARE(controller.GetRestrictionKind(), 0);
        QCOMPARE(controller.GetIssueFilterID(), 0xFFFFFFFFu);
        QVERIFY(controller.GetExternalConnection().IsEmpty());
        // The tree was declared after the controller and is destroyed first, so it is taken off
        // the controller while it still exists.
        controller.UnregisterView(&tree);
    }
};

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// below, after the class, for the slots to be found and linked.
TMOX_QTEST_CLASS(CMOXAnalyzeRiskWindowTest)

#include "CMOXAnalyzeRiskWindow_test.moc"
