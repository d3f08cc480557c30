// The source view window: its saved layout, the error page and the filter
// bar's controls, the filter combo's order and choice, the search text,
// drag payloads and dropped paths, the status texts, a link's names shown
// as plain text; end to end through the devserver: the spinner while the
// branch's tree loads, branch, repository and file selected, a link to a
// branch still loading deferred until its tree arrives, the selection kept
// across a refresh.
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QUrl>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXAsyncComms.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/widgets/MOXDraggedFileList.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/browse/CMOXSourceFileDetailsPane.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/browse/MOXNamedFilterOrder.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXHyperlink.h"
#include "records/CMOXNamedFilter.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/DragPayloads.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// A view of its own document (no main window); never closed, so it lives
// as long as the fixture.
struct Window {
    // Without a document the view gets the fixture's own, unconnected one, which suits tests that
    // need no server; the end to end tests pass the logged-in document of a Session instead. The
    // default sizes are 150, 150 and 170.
    explicit Window(CMOXClientDoc* document = nullptr, int branchWidth = 150, int repoWidth = 150,
                    int fileHeight = 170)
        : doc(document ? document : &ownDoc),
          view(new CMOXSourceView(nullptr, doc, nullptr, branchWidth, true, repoWidth, true, fileHeight)) {}
    // The order of these members matters: ownDoc must exist before the view is built on it, and
    // because members are destroyed in reverse, the view goes before the document it points to.
    CMOXClientDoc ownDoc;
    CMOXClientDoc* doc;
    std::unique_ptr<CMOXSourceView> view;
};

// Allocates with new and deletes nothing itself; the callers hand the pointer straight to a file
// list. Items made without an archiveID share the value 7, so tests must tell them apart by path,
// name or flags.
CMOXFileListObj* Item(const char* path, const char* name, uint32_t flags, uint32_t archiveID = 7) {
    auto* item = new CMOXFileListObj;
    item->m_repositoryPath = path;
    item->m_name = name;
    item->m_flags = flags;
    item->m_archiveID = archiveID;
    return item;
}

// Overwrites the first four bytes of a payload, high byte first: 0x7FFFFFFF becomes 7F FF FF FF
// and -1 becomes FF FF FF FF. The array comes in by value, so the caller's good payload stays
// intact for the next row. It must already hold at least four bytes.
QByteArray WithCount(QByteArray bytes, int32_t count) {
    for (int i = 0; i < 4; ++i) bytes[i] = char((uint32_t(count) >> (8 * (3 - i))) & 0xFF);
    return bytes;
}

// The caller decides who owns the result: some tests pass it directly to a named filter list,
// others keep it in a unique_ptr and lend the bare pointer.
CMOXNamedFilter* Filter(uint32_t id, const char* name) {
    auto* filter = new CMOXNamedFilter;
    filter->SetDBRecordID(id);
    filter->m_name = name;
    return filter;
}

QStringList ComboTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

// Two mainlines; Alpha has files.
struct Session {
    // Starts the server with the seeded lines, then logs the document in; the || skips the login
    // when the server did not start. Extra arguments come last, for example "--fault" with
    // "delay=300" to slow the answers. On false, server.error() gives the text that the tests
    // print.
    bool Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--user", "ann:pw"};
        for (const char* line : {"mainline Alpha", "mainline Beta", "repo Alpha/art", "repo Alpha/web",
                                 "repo Beta/docs", "file Alpha/art/logo.png binary 1 1700000000 PNG",
                                 "file Alpha/art/icon.png binary 1 1700000100 ICON"})
            args.insert(args.end(), {"--line", line});
        args.insert(args.end(), extra.begin(), extra.end());
        if (!server.Start(args) || !tmoxqtest::LogInToDevServer(doc, server)) return false;
        // Comes after the login, when the document already has its connection, so that the
        // asynchronous side used for loading trees and files is brought up to date with it.
        doc.AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
        return true;
    }
    // Declared before the document so that it is destroyed after it: the server is still there
    // while the document goes away.
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
};

// Shown at a size that holds every pane.
void Show(CMOXSourceView& view) {
    // QVERIFY leaves a function by a bare return, which is why this helper returns void. Splitter
    // widths are read after this call, once the window has really been laid out.
    view.resize(1400, 900);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

QString SelectedRepo(const CMOXSourceView& view) { return ToQString(view.GetCurrentRepositoryProjectPath()); }

// Builds a link to a server on the local machine. An empty path makes a link to a branch alone;
// the first and last fields of the record stay empty in both uses.
CZQString SourceViewLink(uint16_t port, const char* branch, const char* path) {
    CMOXHyperlinkData_SourceView record(CZQString(), "127.0.0.1", CZQString(std::to_string(port).c_str()), branch,
                                        path, CZQString());
    CZQString link;
    CMOXHyperlink::Build_SourceViewLink(link, record);
    return link;
}

}  // namespace

// QtTest runs each private slot as a test of its own. The tests build the window or session they
// need themselves, so none depends on what another left behind.
class CMOXSourceViewTest : public QObject {
    Q_OBJECT

private slots:
    void theFormAndTheRememberedSizes() {
        // The first three numbers go to the constructor, the last is the branch tree's width once
        // shown. 200 is kept, 0 and 4097 both fall back to 150, and 1 ends up as 75 on screen. The
        // repository and file numbers lie around their own limits, but here they just have to
        // survive construction and the first show.
        const struct {
            int branch, repo, file;
            int wantBranch;
        } rows[] = {
            {200, 300, 400, 200},
            {0, 0, 74, 150},
            {4097, 4096, 3201, 150},
            {1, 1, 75, 75},
        };
        for (const auto& row : rows) {
            Window window(nullptr, row.branch, row.repo, row.file);
            CMOXSourceView& view = *window.view;
            QCOMPARE(view.windowTitle(), QStringLiteral("Source View"));
            QCOMPARE(view.GetShownPage(), 0);
            // The branch tree keeps its width, the extra room goes right.
            Show(view);
            QCOMPARE(view.m_splitterMain->sizes().value(0), row.wantBranch);
        }
        {
            // A wider window widens the repository tree with the file area.
            Window window(nullptr, 200, 300, 400);
            CMOXSourceView& view = *window.view;
            Show(view);
            const int repo = view.m_splitterRepoFileView->sizes().value(0);
            view.resize(1800, 900);
            // The new sizes may arrive through the event loop, so this waits for them. The branch
            // width is then compared exactly: the 400 added pixels must all go to the right of the
            // main splitter.
            QTRY_VERIFY(view.m_splitterRepoFileView->sizes().value(0) > repo);
            QCOMPARE(view.m_splitterMain->sizes().value(0), 200);
        }
        Window window;
        CMOXSourceView& view = *window.view;
        QCOMPARE(view.m_labelBranch->text(), QStringLiteral("Branch:"));
        QCOMPARE(view.m_checkRecursive->text(), QStringLiteral("List recursively"));
        QCOMPARE(view.m_editFind->placeholderText(), QStringLiteral("Filename Search"));
        QCOMPARE(ComboTexts(view.m_comboFilters), QStringList{QStringLiteral("All Files")});
        QVERIFY(!view.IsFileDetailPaneShown());
        for (QLabel* label : {view.GetLoginLabel(), view.GetSelectionLabel(), view.GetWorkDirLabel()})
            QCOMPARE(label->textFormat(), Qt::PlainText);
        // Hiding the branch tree of a hidden window keeps the remembered width.
        view.HideBranchTree();
        QCOMPARE(view.GetRememberedBranchTreeWidth(), 150);
        // This window was not shown, and Qt reports every child of a hidden window as not visible.
        // The answer therefore has to come from whether the tree itself was hidden, not from
        // isVisible().
        QVERIFY(!view.IsBranchTreeShown());
        view.ShowBranchTree();
        QVERIFY(view.IsBranchTreeShown());
    }

    void layoutStringsRoundTripAndRejectWrongCounts() {
        Window source;
        Show(*source.view);
        source.view->resize(1300, 850);
        // The sizes differ from one splitter to the next, so a pair written in the wrong place
        // would show up in the text.
        source.view->m_splitterMain->setSizes({120, 500});
        source.view->m_splitterRepoFileView->setSizes({140, 360});
        source.view->m_splitterFilePane->setSizes({210, 190});
        source.view->ShowFileDetailPane();
        source.view->m_pFileDetailTabs->GetTabWidget()->setCurrentIndex(2);
        CMOXDialogConfiguration_Parts written(source.view.get());
        const QString text = ToQString(written.BuildCurrentConfiguration());
        QVERIFY2(text.startsWith(QStringLiteral("2|")), qPrintable(text));
        // The expected text uses the sizes the splitters report, not those requested, because
        // QSplitter spreads the available room itself: 120 and 500 do not fill a window 1300 wide.
        // The closing 2 is the tab chosen above.
        const QString splitters = QStringLiteral("%1,%2,|%3,%4,|%5,%6,|2|")
                                      .arg(source.view->m_splitterMain->sizes().value(0))
                                      .arg(source.view->m_splitterMain->sizes().value(1))
                                      .arg(source.view->m_splitterRepoFileView->sizes().value(0))
                                      .arg(source.view->m_splitterRepoFileView->sizes().value(1))
                                      .arg(source.view->m_splitterFilePane->sizes().value(0))
                                      .arg(source.view->m_splitterFilePane->sizes().value(1));
        // The middle of the text, with the window's geometry and the list's columns, is not
        // compared here; the start gives the version and the end the three splitters and the tab.
        QVERIFY2(text.endsWith(splitters), qPrintable(text));
        QCOMPARE(source.view->m_splitterMain->sizes().value(0), 120);

        // These two strings make three segments: two for the window and one for the columns.
        // Version 2 adds three splitters and a tab, seven in all. The six segment row lacks the
        // file pane's splitter, the eight segment row has a 9 too many, and the version 3 row has
        // the right seven but an unknown version.
        const QString size = QStringLiteral("700,400|30,40|");
        const QString columns = QStringLiteral("0,150;Sort0,0;|");
        const struct {
            const char* what;
            QString text;
            bool restored;
            int tab;
        } rows[] = {
            {"the written form", text, true, 2},
            {"version 2, six segments", QStringLiteral("2|") + size + columns + QStringLiteral("120,500,|140,360,|3|"),
             false, 0},
            {"version 2, eight segments",
             QStringLiteral("2|") + size + columns + QStringLiteral("120,500,|140,360,|210,190,|3|9|"), false, 0},
            {"version 1, three widths and a tab",
             QStringLiteral("1|") + size + columns + QStringLiteral("110,200,300|210,190,|4|"), true, 4},
            {"version 0, no tab", QStringLiteral("0|") + size + columns + QStringLiteral("110,200,300|210,190,|"),
             true, 0},
            {"no separator", QStringLiteral("garbage"), false, 0},
            {"version 3", QStringLiteral("3|") + size + columns + QStringLiteral("1,2,|3,4,|5,6,|1|"), false, 0},
        };
        for (const auto& row : rows) {
            Window target;
            CMOXSourceView& view = *target.view;
            Show(view);
            const QSize before = view.size();
            const QList<int> mainBefore = view.m_splitterMain->sizes();
            CMOXDialogConfiguration_Parts layout(&view);
            layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(row.text));
            // The window's size and the main splitter are held to the same flag, so a rejected
            // text must leave both untouched and not stop halfway. 700 by 400 differs from the
            // size set by Show, which makes a restored row visible.
            QVERIFY2((view.size() != before) == row.restored, row.what);
            QVERIFY2((view.m_splitterMain->sizes() != mainBefore) == row.restored, row.what);
            QVERIFY2(view.m_pFileDetailTabs->m_rememberedTabIndex == row.tab, row.what);
        }
        // The written form read back gives the same text.
        Window copy;
        Show(*copy.view);
        CMOXDialogConfiguration_Parts again(copy.view.get());
        again.RestoreConfigurationFromRegistryString(CZQStringFromQString(text));
        // Gives both windows the same room before their branch widths are compared.
        copy.view->resize(source.view->size());
        QCOMPARE(copy.view->m_splitterMain->sizes().value(0), source.view->m_splitterMain->sizes().value(0));
        // Three widths set the main splitter; anything but three integers
        // nothing.
        const struct {
            const char* segment;
            bool main;
        } widths[] = {{"200,0,300", true}, {"200,100,300", true}, {"a,b,c", false}, {"1,2", false}, {"1,2,3,4", false}};
        for (const auto& row : widths) {
            Window target;
            Show(*target.view);
            const QList<int> mainBefore = target.view->m_splitterMain->sizes();
            // Called directly, past the version and segment count checks, so this tests the
            // splitting into integers alone. A middle width of 0 is still accepted; two or four
            // numbers, or letters, leave the splitter as it was.
            target.view->RestoreBranchRepoFileSplitter(row.segment);
            QVERIFY2((target.view->m_splitterMain->sizes() != mainBefore) == row.main, row.segment);
        }
    }

    void errorPagesDisableTheBarUntilReconnection() {
        // The text column is the part placed before the status's default text. A busy server shows
        // that default text alone. The filter bar is disabled for a missing server and a
        // communication error; a general error has the prefix but leaves the bar usable.
        const struct {
            CmdStatus status;
            const char* text;
            bool disabled;
        } rows[] = {
            {kCmdStatusServerNotFound, "Tavrin MOX encountered an error. ", true},
            {kCmdStatusCommunicationError, "Tavrin MOX encountered an error. ", true},
            {kCmdStatusServerBusy, "", false},
            {kCmdStatusGeneralError, "Tavrin MOX encountered an error. ", false},
        };
        for (const auto& row : rows) {
            Window window;
            CMOXSourceView& view = *window.view;
            // Starts on the other page, so that the check for page 0 below proves that the
            // disconnect brought the lists, and with them the error text, to the front.
            view.m_stackedRepoFiles->setCurrentIndex(1);
            // Emitted by the test itself, so no server has to fail. The checks follow without
            // waiting, which means the view must handle the signal before emit returns.
            emit view.GetController()->GetModelManager()->signalServerDisconnect(row.status);
            CZQString statusText;
            MOXGetDefaultErrorTextForCmdStatus(row.status, statusText);
            const QString expected = QString::fromUtf8(row.text) + ToQString(statusText);
            QCOMPARE(view.m_pFileListView->GetErrorLabel()->text(), expected);
            QVERIFY(view.m_pFileListView->IsShowingError());
            QCOMPARE(view.m_pFileDetailTabs->GetErrorLabel()->text(), expected);
            QCOMPARE(view.GetShownPage(), 0);
            // The casts are needed because a braced list in a range for must have a single element
            // type, and the four controls are of different classes.
            for (QWidget* control : {static_cast<QWidget*>(view.m_comboFilters),
                                     static_cast<QWidget*>(view.m_checkRecursive),
                                     static_cast<QWidget*>(view.m_comboBranches),
                                     static_cast<QWidget*>(view.m_editFind)})
                QCOMPARE(control->isEnabled(), !row.disabled);
            // Emitted in every row, including those that left the bar enabled, so a reconnection
            // must also be harmless when there was nothing to enable again.
            emit view.GetController()->GetModelManager()->signalServerReconnect();
            QVERIFY(!view.m_pFileListView->IsShowingError());
            QVERIFY(view.m_comboFilters->isEnabled() && view.m_editFind->isEnabled());
        }
        Window window;
        // An OK status passed to the error slot must not put up an error page.
        window.view->slotEmptyViewsAndDisplayError(kCmdStatusOK);
        QVERIFY(!window.view->m_pFileListView->IsShowingError());
    }

    void theFilterComboFollowsTheSavedOrder() {
        // For "3;1;" filter 3 comes first, then 1, and 2 follows because the order does not
        // mention it. "3;1" lacks the last separator, so it is read as 3 alone; 1 and 2 then
        // follow in list order, which gives the same entries. In "9;2;" no filter has id 9, so it
        // is passed over.
        const struct {
            const char* order;
            QStringList entries;
        } rows[] = {
            {"3;1;", {"All Files", "three", "one", "two"}},
            {"3;1", {"All Files", "three", "one", "two"}},
            {"9;2;", {"All Files", "two", "one", "three"}},
            {"", {"All Files", "one", "two", "three"}},
        };
        for (const auto& row : rows) {
            Window window;
            CMOXSourceView& view = *window.view;
            CMOXNamedFilterList list;
            list.AddMOXNamedFilterToList(Filter(1, "one"), false);
            list.AddMOXNamedFilterToList(Filter(2, "two"), false);
            list.AddMOXNamedFilterToList(Filter(3, "three"), false);
            // The order has to be set before the refill, because the refill is what puts the
            // entries in place.
            view.SetFilterOrder(MOXParseNamedFilterOrder(row.order));
            view.UpdateFilterCombo(&list, CZQString(), false);
            QCOMPARE(ComboTexts(view.m_comboFilters), row.entries);
        }
    }

    void aChosenFilterIsAppliedOnceAndTheAdvancedFindComesAndGoes() {
        Window window;
        CMOXSourceView& view = *window.view;
        CMOXNamedFilterList list;
        list.AddMOXNamedFilterToList(Filter(1, "one"), false);
        view.UpdateFilterCombo(&list, CZQString(), false);
        CMOXCommonBranchRepoFileViewController* controller = view.GetController();
        QVERIFY(!controller->GetCurrentNamedFilter());
        // All Files with nothing applied does nothing.
        view.slotFilterChanged(0);
        QVERIFY(!controller->GetCurrentNamedFilter());
        view.m_comboFilters->setCurrentIndex(1);
        // The slot is called by hand after the index is set, so the test does not depend on which
        // of the combo's signals leads to it.
        view.slotFilterChanged(1);
        QVERIFY(controller->GetCurrentNamedFilter());
        QCOMPARE(controller->GetCurrentNamedFilter()->GetRecordID(), 1u);
        // A refill keeps the applied filter's entry.
        view.UpdateFilterCombo(&list, CZQString(), false);
        QCOMPARE(view.m_comboFilters->currentIndex(), 1);
        // A refill without it falls back to All Files and applies that.
        CMOXNamedFilterList none;
        view.UpdateFilterCombo(&none, CZQString(), false);
        QCOMPARE(view.m_comboFilters->currentIndex(), 0);
        QVERIFY(!controller->GetCurrentNamedFilter());

        // The test keeps ownership, and the same object is passed twice below, so the view must
        // not delete it. The entry carries a fixed label, not the filter's own name "found".
        std::unique_ptr<CMOXNamedFilter> found(Filter(0xFFFFFFFF, "found"));
        view.AppendAdvancedFindToComboBox(found.get());
        QCOMPARE(view.m_comboFilters->currentText(), QStringLiteral("Find files results"));
        view.AppendAdvancedFindToComboBox(found.get());
        // Two entries, All Files and the results: the second call reused the entry already there.
        QCOMPARE(view.m_comboFilters->count(), 2);
        view.m_comboFilters->setCurrentIndex(0);
        view.slotFilterChanged(0);
        // Going back to All Files removes the results entry altogether, so it cannot be chosen
        // again from the combo.
        QCOMPARE(ComboTexts(view.m_comboFilters), QStringList{QStringLiteral("All Files")});
    }

    void theSearchTextIsNormalised() {
        // Outer blanks go first, then one pair of enclosing quotes, or a quote that stands alone.
        // A pair inside the text stays. The row with three quotes loses the outer two and keeps
        // the middle one, so the rule for a single quote is not applied again to what is left.
        const struct {
            const char* text;
            const char* expected;
        } rows[] = {
            {"  logo  ", "logo"},
            {"\"logo\"", "logo"},
            {"lo\"go", "logo"},
            {"a\"b\"c", "a\"b\"c"},
            {"\"a\"b\"", "a\"b"},
            {"  \"x y\"  ", "x y"},
            {"", ""},
        };
        for (const auto& row : rows)
            QCOMPARE(CMOXSourceView::NormaliseSearchText(QString::fromUtf8(row.text)), QString::fromUtf8(row.expected));
    }

    void dragPayloadsAreReadStrictly() {
        CMOXFileList list;
        list.AddMOXFileListObjToList(Item("Alpha/art", "art", CMOXFileListObj::kFlagRepository), false, false);
        list.AddMOXFileListObjToList(Item("Alpha/art", "logo.png", 0), false, false);
        // The payload starts with a four byte count and ends with the branch name, which takes
        // nine bytes for "Alpha": its five letters and four more. The rows below cut and patch
        // this one good payload.
        const QByteArray good = tmoxqtest::FileListDragBytes(list, "Alpha");
        const struct {
            const char* what;
            QByteArray bytes;
            bool ok;
            uint32_t count;
            const char* branch;
        } rows[] = {
            {"whole", good, true, 2, "Alpha"},
            {"no branch name", good.left(good.size() - 9), false, 0, ""},
            {"cut inside the second item", good.left(good.size() - 30), false, 0, ""},
            {"empty", QByteArray(), false, 0, ""},
            {"negative count", WithCount(good, -1), false, 0, ""},
            {"huge count", WithCount(good, 0x7FFFFFFF), false, 0, ""},
            {"one more than the bytes hold", WithCount(good, int32_t(good.size() / CMOXFileListObj::kMinWireSize) + 1),
             false, 0, ""},
            {"count 0", WithCount(good, 0).left(5) + good.right(9), true, 0, "Alpha"},
        };
        for (const auto& row : rows) {
            CMOXFileList read;
            // Filled beforehand, so the failing rows also prove that the name is emptied. The list
            // must be empty as well, even for the payload cut inside its second item, where the
            // first one was still whole.
            CZQString branch("stale");
            QVERIFY2(MOXReadDraggedFileList(row.bytes, read, branch) == row.ok, row.what);
            QVERIFY2(read.GetCount() == row.count, row.what);
            QVERIFY2(ToQString(branch) == QString::fromUtf8(row.branch), row.what);
        }
        CMOXFileList read;
        CZQString branch;
        QVERIFY(MOXReadDraggedFileList(good, read, branch));
        // Positions in this list count from 1: the item at 2 is the second one added.
        QCOMPARE(ToQString(read.FetchMOXFileListObjAt(2)->m_name), QStringLiteral("logo.png"));
    }

    void droppedLocalPathsSkipTheMetadataFile() {
        // The metadata file is matched with its exact letters, so the lower case name is kept as
        // an ordinary file. A folder loses its closing slash, and URLs that are not local files,
        // the empty one included, are left out without an error.
        const struct {
            QList<QUrl> urls;
            QStringList paths;
        } rows[] = {
            {{QUrl::fromLocalFile("/tmp/a.txt"), QUrl::fromLocalFile("/tmp/w/.MyMOXServerInfo")}, {"/tmp/a.txt"}},
            {{QUrl::fromLocalFile("/tmp/w/.MyMOXServerInfo")}, {}},
            {{QUrl::fromLocalFile("/tmp/dir/")}, {"/tmp/dir"}},
            {{QUrl("https://example.invalid/x"), QUrl()}, {}},
            {{QUrl::fromLocalFile("/tmp/w/.mymoxserverinfo")}, {"/tmp/w/.mymoxserverinfo"}},
        };
        for (const auto& row : rows) QCOMPARE(CMOXSourceView::LocalPathsOfDrop(row.urls), row.paths);
    }

    void theWorkingDirectoryTextKeepsItsEnds() {
        const QString fifty = QString(50, QLatin1Char('d'));
        // 51 characters, one more than is shown whole. The first 5 and the last 40 are kept with "
        // ... " between them, 5 + 5 + 40 = 50, and the six x in the middle disappear.
        const QString fiftyOne = QStringLiteral("abcde") + QString(6, QLatin1Char('x')) + QString(40, QLatin1Char('z'));
        const struct {
            QString folder;
            QString expected;
        } rows[] = {
            {QString(), QStringLiteral(" Working Directory: <none>")},
            {fifty, QStringLiteral(" Working Directory: ") + fifty},
            {fiftyOne, QStringLiteral(" Working Directory: abcde ... ") + QString(40, QLatin1Char('z'))},
        };
        for (const auto& row : rows)
            QCOMPARE(CMOXSourceView::WorkingDirectoryText(CZQStringFromQString(row.folder)), row.expected);
    }

    void aLinksNamesAreShownAsPlainText() {
        Window window;
        const CZQString link = SourceViewLink(4900, "<b>Dev</b>", "");
        QStringList texts;
        QList<Qt::TextFormat> formats;
        tmoxqtest::Driver answer({});
        // Takes any modal window that comes up: a message box is recorded and accepted, anything
        // else is reported as not handled.
        answer.Otherwise([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return false;
            texts << box->text().trimmed();
            formats << box->textFormat();
            box->accept();
            return true;
        });
        // Must run before the link is followed, because the message box holds up that call until
        // somebody answers it.
        answer.Start();
        const unsigned result = window.view->GotoHyperlinkAddress(link, false, false, false);
        QCOMPARE(result, 0u);
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.front().contains(QStringLiteral("[<b>Dev</b>]")), qPrintable(texts.front()));
        QCOMPARE(formats.front(), Qt::PlainText);
        // Not a source view link: 0 without a message.
        texts.clear();
        QCOMPARE(window.view->GotoHyperlinkAddress("tmox://h:1/shelf?mainline=A&recordID=1", false, false, false),
                 0u);
        QCOMPARE(window.view->GotoHyperlinkAddress("not a link", false, false, false), 0u);
        // The driver is still listening, so an empty list means that neither call brought up a
        // box.
        QVERIFY(texts.isEmpty());
    }

    void endToEndBranchRepositoryAndFile() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        // Declared after the session, so the window is destroyed first and its document outlives
        // it.
        Window window(&session.doc);
        CMOXSourceView& view = *window.view;
        view.show();
        QVERIFY(view.SetDefaultBranchSelection(CZQString("Alpha"), CZQString("Alpha")));
        // The branch name is current at once, while the tree may still be on its way; the wait for
        // page 0 below is what marks the tree as loaded.
        QCOMPARE(ToQString(view.GetCurrentBranchName()), QStringLiteral("Alpha"));
        QTRY_COMPARE_WITH_TIMEOUT(view.GetShownPage(), 0, 20000);
        QCOMPARE(view.windowTitle(), QStringLiteral("Source View - Alpha"));
        view.SetDefaultRepositorySelection(CZQString("Alpha/art"), true);
        QCOMPARE(SelectedRepo(view), QStringLiteral("Alpha/art"));
        // The two rows are logo.png and icon.png, the files seeded in Alpha/art. They are fetched
        // asynchronously, hence the long wait.
        QTRY_COMPARE_WITH_TIMEOUT(view.m_pFileListView->GetDetailsView()->model()->rowCount(), 2, 20000);
        view.m_pFileListView->SelectAll(true);
        QTRY_COMPARE(view.GetNumberSelectedFiles(), 2);
        // A refresh keeps the selection (files known by archive id).
        view.m_pFileListView->SelectAll(false);
        view.m_pFileListView->GetDetailsView()->setCurrentIndex(
            view.m_pFileListView->GetDetailsView()->model()->index(1, 0));
        CMOXFileListObj* firstRaw = nullptr;
        QCOMPARE(view.GetNumberSelectedFiles(firstRaw), 1);
        // The call hands out an object that the caller must delete. Holding it here also keeps the
        // archive id at hand for the comparison after the refresh.
        std::unique_ptr<CMOXFileListObj> before(firstRaw);
        view.RefreshSelectedRepository();
        QTRY_COMPARE_WITH_TIMEOUT(view.GetNumberSelectedFiles(), 1, 20000);
        QCOMPARE(view.GetNumberSelectedFiles(firstRaw), 1);
        std::unique_ptr<CMOXFileListObj> after(firstRaw);
        // Compared by archive id and not by row, since a refresh may fill the list anew.
        QCOMPARE(after->m_archiveID, before->m_archiveID);
        QVERIFY(!view.GetSelectionLabel()->text().isEmpty());
    }

    // A filter changed on the server drops the cached list; a source view
    // opened before the next refresh still offers the server's filters.
    void aViewOpenedAfterTheFiltersChangedListsThem() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        CMOXClientCacheManager* cache = session.doc.ClientCache();
        // Loads the list first; without this there would be nothing cached for the change below to
        // drop.
        QVERIFY(cache->GetNamedFilterList(nullptr));
        std::unique_ptr<CMOXNamedFilter> filter(Filter(0xFFFFFFFF, "Pictures"));
        filter->m_public = true;
        QCOMPARE(cache->AddNamedFilter(filter.get()), uint8_t(0));
        // Confirms the starting point of the test: the view opened next cannot take its filters
        // from the cache and has to get them from the server.
        QVERIFY(!cache->GetClientCache().GetVisibleNamedFilters());
        Window window(&session.doc);
        // The parentheses around the expected list keep the preprocessor from splitting the
        // macro's arguments at the comma inside the braces.
        QCOMPARE(ComboTexts(window.view->m_comboFilters),
                 (QStringList{QStringLiteral("All Files"), QStringLiteral("Pictures")}));
    }

    // The branch filter's four shortcuts reach the view's branch filter.
    void theBranchFilterShortcuts() {
        Session session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        Window window(&session.doc);
        CMOXSourceView& view = *window.view;
        QVERIFY(view.GetController());
        view.ShowHiddenBranches();
        QVERIFY(view.IsShowingHiddenBranches());
        view.HideHiddenBranches();
        QVERIFY(!view.IsShowingHiddenBranches());
        view.HideSnapshotBranches();
        QVERIFY(view.IsHidingSnapshotBranches());
        view.ShowSnapshotBranches();
        QVERIFY(!view.IsHidingSnapshotBranches());
        // Switched on once more after the snapshot calls, to show that the two settings are
        // independent: hidden branches appear while the snapshot setting stays as it was.
        view.ShowHiddenBranches();
        QVERIFY(view.IsShowingHiddenBranches());
        QVERIFY(!view.IsHidingSnapshotBranches());
    }

    void aLinkToALoadingBranchWaitsForItsTree() {
        Session session;
        // The delay keeps Beta's tree from arriving before the link has been followed; with quick
        // answers the waiting state checked below might be missed.
        QVERIFY2(session.Start({"--fault", "delay=300"}), session.server.error().c_str());
        Window window(&session.doc);
        CMOXSourceView& view = *window.view;
        view.show();
        QVERIFY(view.SetDefaultBranchSelection(CZQString("Alpha"), CZQString("Alpha")));
        QTRY_COMPARE_WITH_TIMEOUT(view.GetShownPage(), 0, 20000);
        const CZQString link = SourceViewLink(session.server.port(), "Beta", "Beta/docs");
        // 4 is the answer for a navigation put off, in contrast to the 0 of a link that leads
        // nowhere. The two checks after it run before the event loop can deliver the tree: the
        // target is remembered and the loading page shows.
        QCOMPARE(view.GotoHyperlinkAddress(link, false, false, false), 4u);
        QVERIFY(view.HasPendingNavigation());
        QCOMPARE(view.GetShownPage(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(SelectedRepo(view), QStringLiteral("Beta/docs"), 20000);
        // Reaching Beta/docs must also clear the remembered target, or a later tree load could
        // navigate there again.
        QVERIFY(!view.HasPendingNavigation());
        QCOMPARE(view.GetShownPage(), 0);
    }
};

TMOX_QTEST_CLASS(CMOXSourceViewTest)
#include "CMOXSourceView_test.moc"
