// Find In Files: the results tree (stars, bold ranges, relevance and name
// sorting, the file name filter, appended pages), the reply's match list,
// the exports, and the window from its command through the devserver:
// search, more results, a re-sort on the server, the preview and Save As.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QHeaderView>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "gui/admin/findinfiles/CMOXFindInFilesTreeView.h"
#include "gui/admin/findinfiles/CMOXFindInFilesWindow.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/views/CVRQFileTextEdit.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestFindInFiles.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFindInFilesFileMatch.h"
#include "records/CMOXFindInFilesUnprocessedMatch.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Driver;

CMOXFindInFilesFileMatch* Match(const char* repository, const char* name, int relevance,
                                std::initializer_list<const char*> lines) {
    auto* match = new CMOXFindInFilesFileMatch();
    match->m_relevance = relevance;
    uint32_t number = 1;
    for (const char* text : lines) {
        auto* line = new CMOXFindInFilesLineMatch();
        line->m_lineNumber = number++;
        line->m_text = CZQString(text);
        match->AddFindInFilesLineMatch(line);
    }
    auto* file = new CMOXFileListObj();
    file->m_repositoryPath = CZQString(repository);
    file->m_name = CZQString(name);
    file->m_recordID = number * 100 + static_cast<uint32_t>(relevance);
    match->SetFileListObj(file);
    return match;
}

// The proxy's top-level file names, in order.
QStringList Names(const QAbstractItemModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) names << model.index(row, 0).data().toString();
    return names;
}

QStringList LineTexts(const QAbstractItemModel& model, int fileRow) {
    QStringList texts;
    const QModelIndex file = model.index(fileRow, 0);
    for (int row = 0; row < model.rowCount(file); ++row) texts << model.index(row, 0, file).data().toString();
    return texts;
}

QImage Image(const QVariant& value) { return value.value<QPixmap>().toImage(); }

QAction* Command(CMOXDocWindow& window, CMOXAction* CMOXActions::*command) {
    return (window.GetActions().*command)->m_pMenuAction;
}

// Seed lines of files Demo/fNN.c (0..count-1) holding the phrase, the file
// fNN holding it NN % 5 + 1 times.
std::vector<std::string> Seed(int count) {
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d.c", i);
        std::string text = "int x;";
        for (int k = 0; k <= i % 5; ++k) text += "\\nneedle <b> & \\\"q\\\" " + std::to_string(k);
        args.insert(args.end(), {"--line", std::string("file Demo/") + name + " text 1 0 " + text});
    }
    return args;
}

// The window of the command, with the phrase typed and every extension.
CMOXFindInFilesWindow* OpenWindow(CMOXDocWindow& window, const char* phrase) {
    Command(window, &CMOXActions::actionViewFindInFiles)->trigger();
    auto* find = qobject_cast<CMOXFindInFilesWindow*>(window.GetFindInFilesWindow());
    if (!find) return nullptr;
    find->m_comboBoxExtensionsIncluded->setCurrentIndex(0);
    find->m_lineEditSearchPhrase->setText(phrase);
    return find;
}

void ClickHeader(CMOXFindInFilesWindow& find, int column) {
    QHeaderView* header = find.m_treeViewResults->header();
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace

class CMOXFindInFilesTreeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    // The relevance bands: star value and picture at each band's edges.
    void relevanceBands() {
        const struct {
            int score;
            float stars;
            QPixmap* const* picture;
        } rows[] = {{91, 5.0f, &g_ppixmapFindInFilesResult5YellowStars},
                    {90, 4.5f, &g_ppixmapFindInFileResult4Yellow1SplitStars},
                    {81, 4.5f, &g_ppixmapFindInFileResult4Yellow1SplitStars},
                    {80, 4.0f, &g_ppixmapFindInFilesResult4Yellow1GrayStars},
                    {11, 1.0f, &g_ppixmapFindInFilesResult1Yellow4GrayStars},
                    {10, 0.5f, &g_ppixmapFindInFilesResult1Split4GrayStars},
                    {6, 0.5f, &g_ppixmapFindInFilesResult1Split4GrayStars},
                    {5, 0.0f, &g_ppixmapFindInFilesResult5GrayStars},
                    {0, 0.0f, &g_ppixmapFindInFilesResult5GrayStars},
                    {-1, 0.0f, nullptr}};
        for (const auto& row : rows) {
            const QByteArray where = QByteArray::number(row.score);
            QVERIFY2(CMOXFindInFilesTreeProxyModel::MapRelevanceToStarValue(row.score) == row.stars, where);
            const QVariant image = CMOXFindInFilesTreeModelItem::GetRelevanceImageForScore(row.score);
            if (!row.picture) {
                QVERIFY2(!image.isValid(), where);
                continue;
            }
            QVERIFY2(*row.picture && Image(image) == (*row.picture)->toImage(), where);
        }
    }

    // A line row: the prefix, the ranges in bold, everything escaped;
    // ranges past the line are cut to it.
    void lineTextMarksRangesOverEscapedText() {
        const struct {
            const char* text;
            std::vector<std::pair<uint32_t, uint32_t>> ranges;
            QString shown;
        } rows[] = {{"abc< def", {{0, 3}, {5, 7}}, "Line (7): <b>abc</b>&lt; <b>de</b>f"},
                    {"a<b & \"c\"", {}, "Line (7): a&lt;b &amp; &quot;c&quot;"},
                    {"x<y", {{1, 2}}, "Line (7): x<b>&lt;</b>y"},
                    {"abc", {{1, 99}}, "Line (7): a<b>bc</b>"}};
        for (const auto& row : rows) {
            CMOXFindInFilesLineMatch line;
            line.m_lineNumber = 7;
            line.m_text = CZQString(row.text);
            for (const auto& range : row.ranges) line.AddOffset(range.first, range.second);
            QCOMPARE(CMOXFindInFilesTreeModelItem::GenerateDisplayText(line), row.shown);
        }
    }

    // Relevance sorts by band (82 and 89 are equal and keep their order);
    // names sorted descending reverse the files but not their lines; a
    // filter matching a repository keeps its files with all their lines.
    void sortingAndFiltering() {
        CMOXFindInFilesFileMatchList list;
        list.AddMOXFindInFilesFileMatch(Match("Demo/src", "b.c", 89, {"one", "two"}));
        list.AddMOXFindInFilesFileMatch(Match("Demo/src", "a.c", 82, {"three"}));
        list.AddMOXFindInFilesFileMatch(Match("Demo/lib", "c.c", 80, {"four", "five"}));
        CMOXFindInFilesTreeModel model(CZQString("Demo"), &list, nullptr);
        CMOXFindInFilesTreeProxyModel proxy(nullptr);
        proxy.setSourceModel(&model);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Relevance"));

        proxy.sort(2, Qt::AscendingOrder);
        QCOMPARE(Names(proxy), (QStringList{"c.c", "b.c", "a.c"}));
        proxy.sort(0, Qt::DescendingOrder);
        QCOMPARE(Names(proxy), (QStringList{"c.c", "b.c", "a.c"}));
        QCOMPARE(LineTexts(proxy, 1), (QStringList{"Line (1): one", "Line (2): two"}));
        proxy.sort(0, Qt::AscendingOrder);
        QCOMPARE(Names(proxy), (QStringList{"a.c", "b.c", "c.c"}));

        proxy.setFilterFixedString("lib");
        QCOMPARE(Names(proxy), QStringList{"c.c"});
        QCOMPARE(LineTexts(proxy, 0), (QStringList{"Line (1): four", "Line (2): five"}));
        proxy.setFilterFixedString("B.C");
        QCOMPARE(Names(proxy), QStringList{"b.c"});
    }

    // A further page's matches move into the model's list: the page keeps
    // empty slots only and its deletion leaves the rows intact.
    void appendedPageMovesItsMatches() {
        CMOXFindInFilesFileMatchList list;
        list.AddMOXFindInFilesFileMatch(Match("Demo", "a.c", 50, {"one"}));
        CMOXFindInFilesTreeModel model(CZQString("Demo"), &list, nullptr);
        auto* page = new CMOXFindInFilesFileMatchList();
        page->AddMOXFindInFilesFileMatch(Match("Demo", "b.c", 50, {"two", "three"}));
        model.AppendItemsToModel(page);
        QCOMPARE(page->GetCount(), 1u);
        QVERIFY(!page->FetchMOXFindInFilesFileMatchAt(1));
        delete page;
        QCOMPARE(list.GetCount(), 2u);
        QCOMPARE(Names(model), (QStringList{"a.c", "b.c"}));
        QCOMPARE(LineTexts(model, 1), (QStringList{"Line (1): two", "Line (2): three"}));
        model.AppendItemsToModel(nullptr);
        QCOMPARE(model.rowCount(), 2);
    }

    // The reply's match list is read only when its count fits the bytes:
    // a count past what follows (or below -1) leaves no list at all.
    void replyMatchCountsAreChecked() {
        const struct {
            int count;
            int written;
            int read;  // -1: no list
        } rows[] = {{2, 2, 2}, {0, 0, 0}, {3, 2, -1}, {-2, 0, -1}, {1000000, 1, -1}};
        for (const auto& row : rows) {
            CZQReqBuffer buffer;
            buffer += static_cast<unsigned char>(0);
            buffer += 7u;
            buffer.AddDetail(CZQString());
            buffer += static_cast<unsigned char>(1);
            buffer += static_cast<unsigned char>(1);
            buffer += row.count;
            for (int i = 0; i < row.written; ++i) {
                std::unique_ptr<CMOXFindInFilesFileMatch> match(Match("Demo", "a.c", 10, {"x"}));
                match->WriteMembersToReqBuffer(buffer);
            }
            buffer += static_cast<unsigned char>(0);
            buffer.ResetCursor();
            CMOXRequestFindInFilesResp reply;
            reply.GetRequestDetailsFromBuffer(buffer);
            const QByteArray where = QByteArray::number(row.count);
            if (row.read < 0)
                QVERIFY2(!reply.m_matches.Get(), where);
            else
                QVERIFY2(reply.m_matches.Get() && int(reply.m_matches.Get()->GetCount()) == row.read, where);
        }
    }

    // The exports: HTML escapes names, paths and lines and shows stars or
    // a blank; CSV encloses and doubles quotes, an empty line stays empty.
    void exportsEscapeTheirCells() {
        CMOXFindInFilesFileMatchList list;
        CMOXFindInFilesFileMatch* first = Match("Demo/<x>", "a&b.c", 85, {"if (a < b) \"q\""});
        first->GetFindInFilesLineMatchAt(1)->AddOffset(0, 2);
        list.AddMOXFindInFilesFileMatch(first);
        list.AddMOXFindInFilesFileMatch(Match("Demo", "n.c", -1, {""}));
        list.AddMOXFindInFilesFileMatch(Match("Demo", "none.c", 100, {}));
        CZQString html;
        CMOXFindInFilesWindow::generateHTMLResults(&list, html);
        QCOMPARE(ToQString(html),
                 QString("<!DOCTYPE html><html><head><title>Find in Files Results</title>"
                         "<style> h3 { padding: 0px; margin: 0px; } h4 { padding: 0px; margin: 0px; } "
                         "td.des { vertical-align: top; padding-top:3px; padding-right:3px;  padding-left:3px; "
                         "padding-bottom:0px;} "
                         "td.match { vertical-align: top; padding-top:0px; padding-right:3px;  padding-left:3px; "
                         "padding-bottom:3px; } </style>"
                         "</head><body><table><tr><th>Filename</th><th>Repository</th><th>Relevance</th></tr>"
                         "<tr><td class=\"des\"><h3>a&amp;b.c</h3></td><td class=\"des\"><h3>Demo/&lt;x&gt;</h3>"
                         "</td><td class=\"des\"><h4>4.5</h4></td></tr><tr><td colspan=3 class=\"match\"><ul>"
                         "<li>Line (1): <b>if</b> (a &lt; b) &quot;q&quot;</li></ul></td></tr>"
                         "<tr><td class=\"des\"><h3>n.c</h3></td><td class=\"des\"><h3>Demo</h3></td>"
                         "<td class=\"des\"><h4>&nbsp;</h4></td></tr><tr><td colspan=3 class=\"match\"><ul>"
                         "<li>Line (1): </li></ul></td></tr>"
                         "<tr><td class=\"des\"><h3>none.c</h3></td><td class=\"des\"><h3>Demo</h3></td>"
                         "<td class=\"des\"><h4>5</h4></td></tr><tr><td colspan=3 class=\"match\"><ul>"
                         "</ul></td></tr></table></body></html>"));
        CZQString csv;
        CMOXFindInFilesWindow::generateCSVResults(&list, csv);
        QCOMPARE(ToQString(csv), QString("\"a&b.c\",\"Demo/<x>\",\"1\",\"if (a < b) \"\"q\"\"\"\n"
                                         "\"n.c\",\"Demo\",\"1\",\n"));
        CZQString empty("kept");
        CMOXFindInFilesFileMatchList none;
        CMOXFindInFilesWindow::generateHTMLResults(&none, empty);
        QCOMPARE(ToQString(empty), QString("kept"));
    }
};

class CMOXDocWindowFindInFilesTest : public QObject {
    Q_OBJECT

private slots:
    // The maker the client's start-up registers.
    void init() {
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_FindInFilesWindow, &CMOXFindInFilesWindow::Make);
    }
    void cleanup() { CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_FindInFilesWindow, {}); }

    // Find In Files from its command: a page of 50 of 55 files, more
    // results appended, the rows expanded, the label counting files.
    void searchAndShowMoreResults() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed(55)), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo"));
        CMOXFindInFilesWindow* find = OpenWindow(window, "needle");
        QVERIFY(find);
        QCOMPARE(find->m_lineEditLocation->text(), QString("Demo::Demo"));
        QVERIFY(find->m_buttonSearch->isEnabled());
        find->m_buttonSearch->click();
        QAbstractItemModel* rows = find->m_treeViewResults->model();
        QCOMPARE(rows->rowCount(), 50);
        QCOMPARE(find->m_labelShowingResults->text(), QString("Showing 50 results"));
        QVERIFY(find->m_buttonShowMoreResults->isEnabled());
        QVERIFY(find->GetUnprocessedMatches() && find->GetUnprocessedMatches()->GetCount() == 5);
        QCOMPARE(LineTexts(*rows, 0).size(), 1);
        QVERIFY(find->m_treeViewResults->isExpanded(rows->index(0, 0)));

        // A collapsed file stays collapsed when the next page comes.
        find->m_treeViewResults->collapse(rows->index(0, 0));
        find->m_buttonShowMoreResults->click();
        rows = find->m_treeViewResults->model();
        QCOMPARE(rows->rowCount(), 55);
        QVERIFY(!find->m_buttonShowMoreResults->isEnabled());
        QVERIFY(!find->m_treeViewResults->isExpanded(rows->index(0, 0)));
        QVERIFY(find->m_treeViewResults->isExpanded(rows->index(54, 0)));
        // Only the visible files count once filtered; the label says "result".
        find->m_lineEditResultsSearch->setText("f54");
        emit find->m_lineEditResultsSearch->signalSearchTextEntered("f54");
        QCOMPARE(find->m_labelShowingResults->text(), QString("Showing 1 result"));
        // The command again raises the same window.
        Command(window, &CMOXActions::actionViewFindInFiles)->trigger();
        QCOMPARE(window.GetFindInFilesWindow(), static_cast<CVRMDIWindow*>(find));
        // With no source view to take a location from, the window keeps its
        // own and searches there.
        for (QWidget* open : window.GetWindowList())
            if (qobject_cast<CMOXSourceView*>(open)) open->close();
        QTRY_VERIFY(!window.GetAnySourceView());
        Command(window, &CMOXActions::actionViewFindInFiles)->trigger();
        QCOMPARE(window.GetFindInFilesWindow(), static_cast<CVRMDIWindow*>(find));
        find->m_lineEditResultsSearch->setText(QString());
        emit find->m_lineEditResultsSearch->signalSearchTextEntered(QString());
        QCOMPARE(find->m_lineEditLocation->text(), QString("Demo::Demo"));
        QVERIFY(find->m_buttonSearch->isEnabled());
        mainwintest::ModalAnswerer answers;
        find->m_buttonSearch->click();
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(find->m_treeViewResults->model()->rowCount(), 50);
    }

    // A search whose request fails after a page that had more: the box
    // tells it, the results are empty, and "Show more results" and the
    // buttons that act on rows are off, so no click promises what cannot
    // come; a header click sorts locally.
    void aFailedSearchLeavesNothingToShowMoreOf() {
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        std::vector<std::string> args = Seed(55);
        const std::string type = std::to_string(CMOXRequestFindInFiles::kType);
        args.insert(args.end(), {"--fault", "error-type=" + type + ":1", "--fault", "record=" + record});
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, args), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo"));
        CMOXFindInFilesWindow* find = OpenWindow(window, "needle");
        QVERIFY(find);
        find->m_buttonSearch->click();
        QCOMPARE(find->m_treeViewResults->model()->rowCount(), 50);
        const QList<QPushButton*> onRows = {find->m_buttonShowMoreResults, find->m_buttonExpandAll,
                                            find->m_buttonCollapseAll, find->m_buttonSaveAs};
        for (QPushButton* button : onRows) QVERIFY2(button->isEnabled(), qPrintable(button->text()));
        QStringList shown;
        {
            mainwintest::ModalAnswerer answers;
            find->m_buttonSearch->click();
            shown = answers.messages();
        }
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("Error during search: "), qPrintable(shown.first()));
        QCOMPARE(find->m_treeViewResults->model()->rowCount(), 0);
        QCOMPARE(find->m_labelShowingResults->text(), QString("Showing 0 results"));
        for (QPushButton* button : onRows + QList<QPushButton*>{find->m_buttonOpen, find->m_buttonGoToFile})
            QVERIFY2(!button->isEnabled(), qPrintable(button->text()));
        // A header click now sorts the empty rows on hand: nothing is sent.
        const int searches =
            mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestFindInFiles::kType);
        ClickHeader(*find, 0);
        QCOMPARE(mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestFindInFiles::kType),
                 searches);
    }

    // Search and Show More Results with the main window's connection object
    // gone: nothing sent, no box, the results shown stay, and the window
    // still searches its location once the object is back.
    void withoutTheConnectionObjectNothingIsSearched() {
        class DroppingDocWindow : public CMOXDocWindow {
        public:
            CMOXComms* Comms() override { return dropped ? nullptr : CMOXDocWindow::Comms(); }
            bool dropped = false;
        };
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        std::vector<std::string> args = Seed(55);
        args.insert(args.end(), {"--fault", "record=" + record});
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, args), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        DroppingDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo"));
        CMOXFindInFilesWindow* find = OpenWindow(window, "needle");
        QVERIFY(find);
        find->m_buttonSearch->click();
        QCOMPARE(find->m_treeViewResults->model()->rowCount(), 50);
        QVERIFY(find->m_buttonShowMoreResults->isEnabled());
        for (QPushButton* button : {find->m_buttonSearch, find->m_buttonShowMoreResults}) {
            qInfo("%s", qPrintable(button->text()));
            const std::string sent = tmoxtest::TempDir::read(record);
            window.dropped = true;
            QStringList shown;
            {
                mainwintest::ModalAnswerer answers;
                button->click();
                shown = answers.messages();
            }
            window.dropped = false;
            QCOMPARE(shown, QStringList());
            QCOMPARE(tmoxtest::TempDir::read(record), sent);
            QCOMPARE(find->m_treeViewResults->model()->rowCount(), 50);
            QCOMPARE(find->m_labelShowingResults->text(), QString("Showing 50 results"));
        }
        // The window keeps its location: with the object back it searches there.
        const int searches =
            mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestFindInFiles::kType);
        find->m_buttonSearch->click();
        QCOMPARE(mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestFindInFiles::kType),
                 searches + 1);
        QCOMPARE(find->m_treeViewResults->model()->rowCount(), 50);
        QCOMPARE(find->m_lineEditLocation->text(), QString("Demo::Demo"));
    }

    // Opened with no source view to take a location from, the window offers
    // no "Do not use index" box: no index is usable there.
    void noIndexChoiceWithoutALocation() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed(1)), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        QVERIFY(!window.GetAnySourceView());
        CMOXFindInFilesWindow* find = OpenWindow(window, "needle");
        QVERIFY(find);
        QCOMPARE(find->m_lineEditLocation->text(), QString());
        QVERIFY(!find->m_checkBoxForceUnindexed->isVisibleTo(find));
    }

    // While the server holds more, a header click searches again in the
    // new order with every match sent back; without more it sorts locally.
    void headerClickResortsOnTheServer() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed(55)), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo"));
        CMOXFindInFilesWindow* find = OpenWindow(window, "needle");
        QVERIFY(find);
        find->m_buttonSearch->click();
        QCOMPARE(find->m_treeViewResults->model()->rowCount(), 50);
        ClickHeader(*find, 0);
        bool ascending = false;
        if (find->GetPrimarySortColumn(&ascending) == kFindInFilesSortFileName && ascending) ClickHeader(*find, 0);
        QCOMPARE(find->GetPrimarySortColumn(&ascending), int(kFindInFilesSortFileName));
        QVERIFY(!ascending);
        QAbstractItemModel* rows = find->m_treeViewResults->model();
        QCOMPARE(rows->rowCount(), 50);
        // The server's first page in descending order starts at the last file.
        QCOMPARE(rows->index(0, 0).data().toString(), QString("f54.c"));
        QCOMPARE(rows->index(49, 0).data().toString(), QString("f05.c"));
        QVERIFY(find->m_buttonShowMoreResults->isEnabled());
        find->m_buttonShowMoreResults->click();
        rows = find->m_treeViewResults->model();
        QCOMPARE(rows->rowCount(), 55);
        QCOMPARE(rows->index(54, 0).data().toString(), QString("f00.c"));
        // No more on the server: the click sorts the rows on hand.
        ClickHeader(*find, 0);
        QCOMPARE(find->m_treeViewResults->model()->rowCount(), 55);
        QCOMPARE(find->m_treeViewResults->model()->index(0, 0).data().toString(), QString("f00.c"));
    }

    // The preview shows the selected match's file with its line selected,
    // only once opened; Previous and Next step through the lines; Save As
    // writes the visible results as HTML, and as CSV without a suffix.
    void previewAndSaveAs() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, Seed(3)), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo"));
        CMOXFindInFilesWindow* find = OpenWindow(window, "needle");
        QVERIFY(find);
        find->show();
        find->m_buttonSearch->click();
        QAbstractItemModel* rows = find->m_treeViewResults->model();
        QCOMPARE(rows->rowCount(), 3);
        // The first row is selected; the closed preview fetched nothing.
        QCOMPARE(find->m_labelPreviewFile->text(), QString("File: Demo/f00.c"));
        QCOMPARE(find->m_labelPreviewSize->text(), QString("Size: 1 KB"));
        QCOMPARE(find->m_labelPreviewMatches->text(), QString("Matches: 1"));
        QVERIFY(find->m_textEditPreview->toPlainText().isEmpty());
        QVERIFY(!find->m_buttonPreviewPrevious->isEnabled());
        QVERIFY(find->m_buttonPreviewNext->isEnabled());

        // Opening the pane fills it; the file's first match is the selection.
        find->m_splitterResults->setSizes({300, 300});
        QTRY_VERIFY(find->IsPreviewPaneVisible());
        find->m_treeViewResults->SelectItemAndEnsureVisible(rows->index(2, 0));
        QCOMPARE(find->m_stackPreviewContainer->currentWidget(), find->pagePreviewAvailable);
        QVERIFY(find->m_textEditPreview->toPlainText().startsWith("int x;\nneedle <b> & \"q\" 0"));
        QCOMPARE(find->m_textEditPreview->textCursor().selectedText(), QString("needle <b> & \"q\" 0"));
        // The window shows its own read-only copy; the fetched file is gone
        // (each preview would else leave one in the temporary folder).
        QStringList fetched, copies;
        CMOXFindInFilesTreeModelItem* root = find->GetResultsModel()->GetRootItem();
        for (int i = 0; root && i < root->childCount(); ++i) {
            const QString copy = ToQString(root->child(i)->GetPreviewCopyPath());
            if (copy.isEmpty()) continue;
            copies << copy;
            fetched << copy.left(copy.lastIndexOf('_'));
        }
        QVERIFY(!fetched.isEmpty());
        for (const QString& path : copies) QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        for (const QString& path : fetched) QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        find->m_buttonPreviewNext->click();
        find->m_buttonPreviewNext->click();
        QCOMPARE(find->m_textEditPreview->textCursor().selectedText(), QString("needle <b> & \"q\" 1"));
        QVERIFY(find->m_buttonPreviewPrevious->isEnabled());
        find->m_buttonPreviewNext->click();
        QCOMPARE(find->m_textEditPreview->textCursor().selectedText(), QString("needle <b> & \"q\" 2"));
        QVERIFY(!find->m_buttonPreviewNext->isEnabled());

        QTemporaryDir folder;
        const QString html = folder.filePath("found");
        Driver driver({[&](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) return false;
            tmoxqtest::SelectFileIn(*files, html);
            QMetaObject::invokeMethod(files, "accept");
            return true;
        }});
        const QStringList shown = driver.Run([&] { find->m_buttonSaveAs->click(); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QFile written(html + ".html");
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray page = written.readAll();
        QVERIFY(page.startsWith("<!DOCTYPE html>"));
        QVERIFY(page.contains("<li>Line (2): <b>needle</b> &lt;b&gt; &amp; &quot;q&quot; 0</li>"));
        QVERIFY(find->WriteExport(folder.filePath("found"), false));
        QFile csv(folder.filePath("found.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll().split('\n').first(), QByteArray("\"f00.c\",\"Demo\",\"2\",\"needle <b> & \"\"q\"\" 0\""));
        // A folder that cannot be written gives the message, not a success.
        Driver refused({tmoxqtest::Answer("OK")});
        bool saved = true;
        const QStringList failed =
            refused.Run([&] { saved = find->WriteExport(folder.filePath("missing/found.csv"), false); });
        QVERIFY(!saved);
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.first().contains("Unable to save the file."));
        // Closed, the window leaves none of its copies behind.
        QPointer<CMOXFindInFilesWindow> closing(find);
        find->close();
        QTRY_VERIFY(!closing);
        for (const QString& path : copies) QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    }
};

TMOX_QTEST_CLASS(CMOXFindInFilesTreeTest)
TMOX_QTEST_CLASS(CMOXDocWindowFindInFilesTest)
#include "CMOXDocWindowFindInFiles_test.moc"
