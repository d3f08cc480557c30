// The graphical version history: the rows' nodes (only rising versions),
// the bands and the cross-branch arrows (only to source versions that have
// a node), the source branch of each kind of event, the date columns of the
// grid, the details and the commands' enabling; then from where the user
// starts: Graphical History on a file with versions in the mainline and a
// branch, the filter's check marks, Get, Show Source Version, Save As and
// the refreshes, through the devserver.
#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "support/qt/MainWindowTest.h"
#include "support/qt/ScriptTool.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/graphics/CVRQGraphicsBanners.h"
#include "gui/framework/graphics/CVRQGraphicsGridModel.h"
#include "gui/framework/graphics/CVRQGraphicsView.h"
#include "gui/framework/widgets/CVRQTabWidget.h"
#include "gui/graphhistory/CMOXGraphicalHistoryItems.h"
#include "gui/graphhistory/CMOXGraphicalHistoryWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "gui/options/CMOXUserOptionsDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXVersionInfo.h"
#include "records/CRepositoryFile.h"
#include "records/CVRThumbnailList.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// Notes the size and place changes of a window in the order they come.
class EventRecorder : public QObject {
public:
    // The recorder keeps a reference, not a copy, so the caller's list has to outlive it; the
    // caller reads the result from its own list.
    explicit EventRecorder(QStringList& seen) : m_seen(seen) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        (void)watched;
        if (event->type() == QEvent::Resize) {
            m_seen << "size";
        } else if (event->type() == QEvent::Move) {
            m_seen << "place";
        }
        // Returning false lets the event travel on to the watched window. With true Qt would stop
        // it here, and the window would not process its own resize or move.
        return false;
    }

private:
    QStringList& m_seen;
};

// Seconds in one day. An event at second 10 falls on 1970-01-01 and one at kDay + 5 on 1970-01-02,
// so the tests choose a date column by adding multiples of this.
constexpr long kDay = 86400;

// One event in short form, so that a history can be written as a table. A null otherBranch or
// otherVersion means that MakeEvent leaves the field of the event unset, which is not the same as
// naming an empty one.
struct Ev {
    int type;
    const char* version;
    long seconds;
    const char* otherBranch;
    const char* otherVersion;
};

// Returns a new event that the caller has to place: the tests put it in a unique_ptr or, through
// FileWith, in an event list. The type goes through the factory, so the object is of the class for
// that kind and may be cast to it, as the test for type 35 does. The user is fixed as "ann", which
// the tool tip test expects to read back.
CMOXEvent* MakeEvent(const Ev& e) {
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(static_cast<int16_t>(e.type));
    event->SetVersion(CZQString(e.version));
    CVRDateTime when;
    when.SetDateTimeFromSeconds(e.seconds);
    event->SetTimestamp(when);
    event->SetUserName(CZQString("ann"));
    // The two fields are set independently, so an event can carry a source version without a
    // branch name, as {3, "4", 40, nullptr, "1"} does.
    if (e.otherBranch) event->SetBranchName(CZQString(e.otherBranch));
    if (e.otherVersion) event->SetBranchVersion(CZQString(e.otherVersion));
    return event;
}

// Builds a file whose event list holds the events in the order written; nothing is sorted here, so
// a table can put version 2 after version 3 on purpose. The list is handed to the file and the
// file is meant to be handed to a branch item, which takes the events out of it.
CRepositoryFile* FileWith(std::initializer_list<Ev> events) {
    auto* file = new CRepositoryFile;
    file->m_name = "a.txt";
    auto* list = new CMOXEventList;
    for (const Ev& e : events) list->AddMOXEventToList(MakeEvent(e), false);
    file->SetEventList(list);
    return file;
}

// Makes a branch without a server. Passing CMOXBranch::kNoBranchID as the parent makes it a
// mainline; Main has id 0 in these tests, so 0 as a parent means a child of Main and not "no
// parent".
CMOXBranch* BranchOf(const char* name, uint32_t id, uint32_t parent) {
    auto* branch = new CMOXBranch;
    branch->m_name = CZQString(name);
    branch->SetDBRecordID(id);
    branch->m_parentBranchID = parent;
    return branch;
}

// Reads the version from the event behind each node, in node order, so three nodes give "1,2,3"
// and a row without nodes gives an empty string.
QString Versions(const CMOXGraphicalHistoryBranchItem& row) {
    QStringList out;
    for (const CMOXGraphicalHistoryNode* node : row.GetNodes()) out << ToQString(node->GetEvent()->GetVersion());
    return out.join(",");
}

// "source>target" for each arrow starting on the row, by version.
QString Arrows(const CMOXGraphicalHistoryBranchItem& row) {
    // Arrows are kept by the row they start on, so a promote from Main to Dev is looked up on
    // Main's row. The entries come in the order of the row's edge list: "2>3,1>4" says that the
    // arrow from version 2 was added first.
    QStringList out;
    for (const CVRQGraphicsEdge* edge : row.GetCrossBranchEdges())
        out << QStringLiteral("%1>%2").arg(edge->GetSourceNode()->GetText(), edge->GetTargetNode()->GetText());
    return out.join(",");
}

// Finds a node by branch name and version text, and returns null when the row or the version is
// not there. The search covers the rows held by the control, drawn or not, so a node found here
// need not be in the current drawing.
CMOXGraphicalHistoryNode* NodeOf(CMOXGraphicalHistoryControl* control, const QString& branch, const QString& version) {
    CMOXGraphicalHistoryBranchItemList* rows = control->GetBranchItems();
    // The list counts from 1, so the loop runs up to and including GetCount().
    for (uint32_t i = 1; i <= rows->GetCount(); ++i) {
        CMOXGraphicalHistoryBranchItem* row = rows->FetchNonConstBranchItemAt(i);
        if (ToQString(row->GetBranch()->m_name) != branch) continue;
        for (CMOXGraphicalHistoryNode* node : row->GetNodes())
            if (node->GetText() == version) return node;
    }
    return nullptr;
}

// The rows drawn, as "branch:v,v" joined by " ", in row order.
QString Drawn(CMOXGraphicalHistoryControl* control) {
    // Reads the grid that the scene was given, not painted pixels. "-" stands for no grid data at
    // all, while an empty string means a grid without rows; the tests compare with the empty
    // string where a grid was built but has nothing to show.
    auto* model = qobject_cast<CVRQGraphicsGridModel*>(control->GetMainView()->scene());
    if (!model || !model->GetGridData()) return QStringLiteral("-");
    QStringList rows;
    const QList<QVariant>* names = model->GetGridData()->GetRowInfos();
    const QList<CVRQGraphicsGridData::Row>* data = model->GetGridData()->GetRowData();
    // Names and cells are parallel lists with one entry per row. The number after "@" is the
    // column index from 0, so "4@2" is version 4 in the third date column.
    for (int r = 0; r < names->size(); ++r) {
        QStringList cells;
        for (const CVRQGraphicsGridData::Cell& cell : data->at(r))
            cells << QStringLiteral("%1@%2").arg(cell.first->GetText()).arg(cell.second);
        rows << names->at(r).toString() + QLatin1Char(':') + cells.join(",");
    }
    return rows.join(" ");
}

// Gives each date column as date and width in versions: "1970-01-01x3" is a day on which three
// places are kept side by side. As in Drawn, "-" means that there is no grid data.
QString Columns(CMOXGraphicalHistoryControl* control) {
    auto* model = qobject_cast<CVRQGraphicsGridModel*>(control->GetMainView()->scene());
    if (!model || !model->GetGridData()) return QStringLiteral("-");
    QStringList out;
    for (const auto& info : *model->GetGridData()->GetColumnInfos())
        out << QStringLiteral("%1x%2").arg(info.first.toDate().toString(Qt::ISODate)).arg(info.second);
    return out.join(",");
}

// Picks the history windows out of the open windows of all kinds. Tests compare the size of this
// list before they call first(), which must not be called on an empty list.
QList<CMOXGraphicalHistoryWindow*> HistoryWindows(CMOXDocWindow& window) {
    QList<CMOXGraphicalHistoryWindow*> out;
    for (QWidget* open : window.GetWindowList())
        if (auto* history = qobject_cast<CMOXGraphicalHistoryWindow*>(open)) out << history;
    return out;
}

// Finds a branch in the filter tree by its displayed name. The search goes depth first, a parent
// before its children, and the first match wins; an invalid index means that no row has the name.
QModelIndex FilterRow(CMOXGraphicalHistoryControl* control, const QString& name) {
    QAbstractItemModel* model = control->GetFilterView()->model();
    // The lambda calls itself for the children, so it needs a declared std::function type; with
    // auto it could not name itself inside its own body.
    std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) -> QModelIndex {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex at = model->index(row, 0, parent);
            if (at.data().toString() == name) return at;
            const QModelIndex below = find(at);
            if (below.isValid()) return below;
        }
        return QModelIndex();
    };
    // An invalid index stands for the root of a Qt model, so the search starts at the top-level
    // rows.
    return find(QModelIndex());
}

// Mainline Demo with a.txt in two versions on day 0, branch Dev (id 500)
// with a version of its own, promoted there from the mainline's version 2
// on day 2; the source view on Dev with a.txt selected. More history
// directives may follow.
class Session {
public:
    // Starts a server with the fixed data. The default fault "record" becomes "record=" plus a
    // file path, which PropertyReads and Count read. Any other value goes to the server as
    // written, so such a session has no record to count from unless alsoFault asks for one. A
    // failed start is not reported here: Open returns null and error() gives the text.
    explicit Session(const std::string& fault = "record", const std::string& moreHistory = "",
                     const std::string& alsoFault = "") {
        // The time 172800 is 2 * 86400, so the promote lands on 1970-01-03. The doubled backslash
        // leaves the two characters backslash and n in the file, which come back as a line break
        // in the comment. moreHistory is appended after a finished line, so it has to consist of
        // whole lines itself.
        const std::string history = m_files.write(
            "history.txt", "event Dev Demo/src/a.txt 14 3 carl 172800 Demo 2 promoted\\nhere\n" + moreHistory);
        ::setenv("TMOX_DEVSERVER_HISTORY", history.c_str(), 1);
        m_record = QString::fromStdString(m_files.path() + "/requests.txt");
        std::vector<std::string> args{"--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 1000 one\\n",
                                      "--line", "file Demo/src/a.txt text 2 2000 two\\n", "--line",
                                      "file Demo/src/b.png binary 1 1000 png", "--line", "branch Dev Demo", "--line",
                                      "listbranch Dev", "--line", "branchfile Dev Demo/src/a.txt dev\\n", "--fault",
                                      fault == "record" ? "record=" + m_record.toStdString() : fault};
        // A second fault can stand beside the recording, so a test can let a reply fail and still
        // count the requests.
        if (!alsoFault.empty()) args.insert(args.end(), {"--fault", alsoFault});
        // The server is started while the environment variable is set, and the variable is removed
        // straight afterwards so that the next server started by this process does not inherit
        // this history.
        m_started = mainwintest::StartServer(m_server, args);
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
        // The settings need the port of a running server, so they are written only after a
        // successful start. They also ask for no reopened windows, so that the window lists the
        // tests count hold what the test itself opened.
        if (m_started)
            mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
    }

    // Logs in and brings the source view to a.txt on Dev in Demo/src. The steps build on each
    // other: branch, then project, then file. Null is returned at the first one that fails, so
    // callers check the view with QVERIFY2 before using it.
    CMOXSourceView* Open(CMOXDocWindow& window) {
        if (!m_started) return nullptr;
        {
            // The answerer lives just for the login. Once the block ends, later dialogs are left
            // to the answerers that the tests set up themselves.
            mainwintest::ModalAnswerer login;
            if (!window.InitAfterShow() || !window.IsLoggedIn()) return nullptr;
        }
        window.GetSourceViewDefaults().defaultBranch = CZQString("Demo/Dev");
        window.show();
        CMOXSourceView* view = window.ViewMOXSource(false, false);
        if (!view) return nullptr;
        // The condition does work as well as checking: as long as the current branch is not Dev it
        // asks for the selection again. A single request could come before the branch list is
        // ready; repeated ones succeed once it is, or the wait gives up after 20 seconds.
        if (!QTest::qWaitFor(
                [&] {
                    if (ToQString(view->GetCurrentBranchName()) == QStringLiteral("Dev")) return true;
                    view->SetDefaultBranchSelection(CZQString("Demo"), CZQString("Dev"));
                    return false;
                },
                20000))
            return nullptr;
        // Here one request is enough and the wait just polls, because the branch is already
        // settled.
        view->SetDefaultRepositorySelection(CZQString("Demo/src"), true);
        if (!QTest::qWaitFor([&] { return ToQString(view->GetCurrentRepositoryProjectPath()) == "Demo/src"; }, 20000))
            return nullptr;
        return mainwintest::SelectFile(*view, QStringLiteral("a.txt")) ? view : nullptr;
    }

    // Counts add up from the start of the session, including the requests made while opening.
    // Tests therefore take a number first and compare later counts with it, as in reads + 2 after
    // a full refresh.
    int PropertyReads() const { return mainwintest::RecordedRequests(m_record, 1580); }
    int Count(int type) const { return mainwintest::RecordedRequests(m_record, type); }
    std::string error() const { return m_server.error(); }

private:
    // Members are destroyed in reverse order, so the server goes before the directory with its
    // history and record files. Declaring this one after the server would remove the files while
    // the server still runs.
    tmoxtest::TempDir m_files;
    tmoxtest::DevServer m_server;
    QString m_record;
    // Stays false when the server did not start; Open checks it first, so no login is tried
    // without a server.
    bool m_started = false;
};

}  // namespace

// Works on rows, lists, the control and a window without a file, all built from hand-made events.
// No server is started, so a failure here points at the items themselves and not at loading.
class CMOXGraphicalHistoryItemsTest : public QObject {
    Q_OBJECT

private slots:
    // Only events that make a version higher than the last node's become
    // nodes; bands join consecutive nodes; days count their nodes.
    void nodesOnlyForRisingVersions_data() {
        // The data rows carry just a number, and the test function's switch turns it into a file.
        // A new data row therefore needs a matching case; an unknown number falls into the
        // default, a file without an event list.
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("versions");
        QTest::addColumn<int>("bands");
        QTest::addColumn<QString>("days");
        // The third event repeats version 2 and makes no node, so four events give three nodes.
        // Two bands join them, and the last node falls on the next day because of kDay + 5.
        QTest::newRow("add, check-ins, a label") << 0 << "1,2,3" << 2 << "1970-01-01x2,1970-01-02x1";
        // The events carry 1, 3, 2, 3. Version 2 is below 3 and the second 3 is not higher than
        // the first, so two nodes and one band remain.
        QTest::newRow("a repeated older version") << 1 << "1,3" << 1 << "1970-01-01x2";
        // Here the kind of event decides: version 1 would be higher than nothing, yet neither
        // event becomes a node.
        QTest::newRow("no version-making events") << 2 << "" << 0 << "";
        QTest::newRow("empty history") << 3 << "" << 0 << "";
    }
    void nodesOnlyForRisingVersions() {
        QFETCH(int, table);
        QFETCH(QString, versions);
        QFETCH(int, bands);
        QFETCH(QString, days);
        CRepositoryFile* file = nullptr;
        switch (table) {
            case 0:
                file = FileWith({{1, "1", 10, nullptr, nullptr},
                                 {4, "2", 20, nullptr, nullptr},
                                 {8, "2", 30, nullptr, nullptr},
                                 {4, "3", kDay + 5, nullptr, nullptr}});
                break;
            case 1:
                file = FileWith({{1, "1", 10, nullptr, nullptr},
                                 {4, "3", 20, nullptr, nullptr},
                                 {4, "2", 30, nullptr, nullptr},
                                 {4, "3", 40, nullptr, nullptr}});
                break;
            case 2:
                file = FileWith({{8, "1", 10, nullptr, nullptr}, {31, "1", 20, nullptr, nullptr}});
                break;
            default:
                file = new CRepositoryFile;
        }
        // The row is handed the file and the branch as raw pointers, and the test deletes neither
        // of them afterwards.
        CMOXGraphicalHistoryBranchItem row(file, BranchOf("Main", 0, CMOXBranch::kNoBranchID));
        QCOMPARE(Versions(row), versions);
        QCOMPARE(row.GetHorizontalEdges().size(), bands);
        QStringList counted;
        for (const auto& day : row.GetNodesPerDate())
            counted << QStringLiteral("%1x%2").arg(day.first.toString(Qt::ISODate)).arg(day.second);
        QCOMPARE(counted.join(","), days);
        // The file's events went to the nodes or were dropped.
        QVERIFY(!row.GetFile()->GetEventList());
        QVERIFY(!row.GetNeedsReload());
        // A negative z value puts a band beneath items left at Qt's default of 0. The band must
        // also be listed on the node it starts from; the const_cast is there only because that
        // list holds non-const pointers, and nothing is changed through it.
        for (const CVRQGraphicsEdge* band : row.GetHorizontalEdges()) {
            QCOMPARE(band->zValue(), -2.0);
            QCOMPARE(band->pen().width(), 14);
            QVERIFY(band->GetSourceNode()->GetEdges().contains(const_cast<CVRQGraphicsEdge*>(band)));
        }
    }

    // An arrow starts only at a node carrying exactly the source version.
    void crossBranchEdgeNeedsTheSourceNode_data() {
        // The column "from" holds the version of the node the arrow should start on; an empty text
        // means that no arrow may be made.
        QTest::addColumn<QString>("rowVersions");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("from");
        // Version 2 is also the second node here, so number and position agree.
        QTest::newRow("found in place") << "1,2,3" << 2 << "2";
        // The third node carries version 4, so position and version differ by one and the match is
        // the node before it.
        QTest::newRow("found after stepping back") << "2,3,4" << 3 << "3";
        // Version 1 has no node in this row. The arrow must not fall back to the nearest one,
        // version 2, as that would show a wrong source.
        QTest::newRow("inherited version 1, first node 2") << "2,3,4" << 1 << "";
        // A version beyond the last node gives no arrow either, instead of one from version 3.
        QTest::newRow("three nodes, version 5") << "1,2,3" << 5 << "";
        // The source equals the number of nodes, which is the last position still inside the row
        // when counting from 1.
        QTest::newRow("three nodes, version 3 (the limit)") << "1,2,3" << 3 << "3";
        // The version lies between the first and last node and still has none of its own: the
        // second node is version 3, not 2.
        QTest::newRow("a gap") << "1,3,4" << 2 << "";
        QTest::newRow("version 0") << "1,2,3" << 0 << "";
    }
    void crossBranchEdgeNeedsTheSourceNode() {
        QFETCH(QString, rowVersions);
        QFETCH(int, source);
        QFETCH(QString, from);
        auto* events = new CMOXEventList;
        long t = 10;
        // The times rise from 10 by one second, so the events stay in order and on one day. The
        // temporary from toLatin1() lives until the end of the whole statement, long enough for
        // MakeEvent to copy the text into the event.
        for (const QString& v : rowVersions.split(','))
            events->AddMOXEventToList(MakeEvent({4, v.toLatin1().constData(), t++, nullptr, nullptr}), false);
        auto* file = new CRepositoryFile;
        file->SetEventList(events);
        CMOXGraphicalHistoryBranchItem row(file, BranchOf("Main", 0, CMOXBranch::kNoBranchID));
        // The target is version 7 on another branch's row. The "Main" and "2" in its event play no
        // part in this test: CreateCrossBranchEdge is told the source version directly, and the
        // data rows vary it.
        CMOXGraphicalHistoryBranchItem other(FileWith({{14, "7", 99, "Main", "2"}}), BranchOf("Dev", 500, 0));
        CMOXGraphicalHistoryNode* target = other.GetNodes().first();
        CVRQGraphicsEdge* edge = row.CreateCrossBranchEdge(source, target, kCrossBranchEdgePromote);
        // A missing edge is turned into a null QString, which compares equal to the empty text of
        // the data row, so one comparison covers both outcomes.
        QCOMPARE(edge ? edge->GetSourceNode()->GetText() : QString(), from);
        // A null target is refused, even in the data rows where version 2 exists as a source.
        QVERIFY(!row.CreateCrossBranchEdge(2, nullptr, kCrossBranchEdgePromote));
        // Data rows that expect no arrow end here; the checks below need the edge.
        if (!edge) return;
        QCOMPARE(edge->GetTargetNode(), static_cast<CVRQGraphicsNode*>(target));
        QCOMPARE(edge->GetArrowStyle(), 0);
        QCOMPARE(edge->GetLineKind(), 1);
        QCOMPARE(edge->GetLineStyle(), int(Qt::SolidLine));
        QCOMPARE(edge->pen().color(), QColor(0x82, 0x82, 0x82));
        // Clearing takes it off its start node too.
        row.ClearCrossBranchEdgeList();
        QVERIFY(row.GetCrossBranchEdges().isEmpty());
        // The one edge left on a node is the band that starts there. Bands are listed on their
        // start node, so in "1,2,3" the first two nodes keep one edge and the last has none. A
        // leftover arrow would raise a count, or leave a freed edge in the list.
        for (const CMOXGraphicalHistoryNode* node : row.GetNodes())
            QCOMPARE(node->GetEdges().size(), node == row.GetNodes().last() ? 0 : 1);
    }

    // Which branch a cross-branch event came from, per kind.
    void sourceBranchOfEachKind() {
        // Dev and dev differ only in case and have the ids 500 and 501, so the result tells which
        // of the two a lookup by name has found.
        std::unique_ptr<CMOXBranchList> branches(new CMOXBranchList);
        branches->AddMOXBranchToList(BranchOf("Main", 0, CMOXBranch::kNoBranchID));
        branches->AddMOXBranchToList(BranchOf("Dev", 500, 0));
        branches->AddMOXBranchToList(BranchOf("dev", 501, 0));
        // Feat is a child of Dev, so the kinds that go by the parent give 500.
        std::unique_ptr<CMOXBranch> feat(BranchOf("Feat", 502, 500));
        // Builds an event, asks for its source branch and frees the event again. The result is a
        // plain id, so nothing refers to the event afterwards. Without a third argument the event
        // is taken to have happened on Feat.
        auto id = [&](const Ev& e, const CMOXVersionInfo* info = nullptr, const CMOXBranch* on = nullptr) {
            std::unique_ptr<CMOXEvent> event(MakeEvent(e));
            return CMOXGraphicalHistoryBranchItem::GetSourceBranchIdForCrossBranchEvent(branches.get(),
                                                                                        on ? on : feat.get(),
                                                                                        event.get(), info);
        };
        // The value returned when an event has no source branch or the branch cannot be found.
        const uint32_t none = 0xFFFFFFFFu;
        QCOMPARE(id({3, "4", 1, "Dev", "2"}), 500u);  // add from branch: the parent
        QCOMPARE(id({5, "4", 1, "Dev", "2"}), 500u);
        QCOMPARE(id({6, "4", 1, "Dev", "2"}), 500u);
        QCOMPARE(id({14, "4", 1, "Dev", "2"}), 500u);  // promote: by name, byte for byte
        QCOMPARE(id({13, "4", 1, "dev", "2"}), 501u);
        QCOMPARE(id({14, "4", 1, "DEV", "2"}), none);
        // With the flag set, the alternate branch id of the version wins over the name in the
        // event: the event says Dev, which would be 500, and the answer is 501.
        CMOXVersionInfo marked;
        marked.m_flags = CMOXVersionInfo::kPromotedOnward;
        marked.m_alternateBranchID = 501;
        QCOMPARE(id({14, "4", 1, "Dev", "2"}, &marked), 501u);
        // The same alternate id without the flag is ignored, and the name decides again.
        CMOXVersionInfo unmarked;
        unmarked.m_alternateBranchID = 501;
        QCOMPARE(id({14, "4", 1, "Dev", "2"}, &unmarked), 500u);
        // This kind carries the id of its source branch itself, so 501 is returned although the
        // event names Dev. The id has to be set on the concrete class, which is why the test makes
        // the event here and does not go through the helper.
        std::unique_ptr<CMOXEvent> duplicate(MakeEvent({35, "4", 1, "Dev", "2"}));
        static_cast<CMOXEventDuplicateChanges*>(duplicate.get())->SetSourceBranchID(501);
        QCOMPARE(CMOXGraphicalHistoryBranchItem::GetSourceBranchIdForCrossBranchEvent(branches.get(), feat.get(),
                                                                                     duplicate.get(), nullptr),
                 501u);
        QCOMPARE(id({4, "4", 1, "Dev", "2"}), none);  // a check-in draws none
        QCOMPARE(id({7, "4", 1, "Dev", "2"}), none);
        std::unique_ptr<CMOXBranch> mainline(BranchOf("Main", 0, CMOXBranch::kNoBranchID));
        // The event names Dev, which is in the list, and still the answer is none. This shows that
        // the kind looks at the parent alone and does not fall back to the name.
        QCOMPARE(id({3, "4", 1, "Dev", "2"}, nullptr, mainline.get()), none);  // no parent
    }

    // Arrows only to shown branches with a row; rebuilding does not stack them.
    void crossBranchEdgesOnlyForShownRows() {
        // Holds both branches and is used to look up where an event came from. The second argument
        // of BuildCrossBranchEdges is the list of shown branches, which decides whether the arrow
        // is made.
        std::unique_ptr<CMOXBranchList> all(new CMOXBranchList);
        all->AddMOXBranchToList(BranchOf("Main", 0, CMOXBranch::kNoBranchID));
        all->AddMOXBranchToList(BranchOf("Dev", 500, 0));
        CMOXGraphicalHistoryBranchItemList rows;
        auto* main = new CMOXGraphicalHistoryBranchItem(
            FileWith({{1, "1", 10, nullptr, nullptr}, {4, "2", 20, nullptr, nullptr}}), BranchOf("Main", 0, CMOXBranch::kNoBranchID));
        // Version 3 is a promote of Main's 2. Version 4 names no branch and has source version 1,
        // so it depends on the parent. Version 5 is a promote of Main's 9, which Main's row does
        // not have.
        auto* dev = new CMOXGraphicalHistoryBranchItem(
            FileWith({{14, "3", 30, "Main", "2"}, {3, "4", 40, nullptr, "1"}, {14, "5", 50, "Main", "9"}}),
            BranchOf("Dev", 500, 0));
        QVERIFY(rows.AddBranchItemToList(dev));
        QVERIFY(rows.AddBranchItemToList(main));
        QVERIFY(!rows.AddBranchItemToList(nullptr));
        // Dev was added first and Main is still found at position 1: the list keeps an order of
        // its own, not that of insertion.
        QCOMPARE(rows.FetchBranchItemAt(1), main);
        QCOMPARE(rows.FindBranchItemByID(500), dev);
        QVERIFY(!rows.FindBranchItemByID(7));
        // Positions run from 1 to 2 here; one past the end gives null.
        QVERIFY(!rows.FetchBranchItemAt(3));
        std::unique_ptr<CMOXBranchList> onlyDev(new CMOXBranchList);
        onlyDev->AddMOXBranchToList(BranchOf("Dev", 500, 0));
        // Main has a row but is not among the shown branches, so no arrow is made from it.
        dev->BuildCrossBranchEdges(&rows, onlyDev.get(), all.get());
        QCOMPARE(Arrows(*main), QString());
        std::unique_ptr<CMOXBranchList> both(new CMOXBranchList);
        both->AddMOXBranchToList(BranchOf("Main", 0, CMOXBranch::kNoBranchID));
        both->AddMOXBranchToList(BranchOf("Dev", 500, 0));
        dev->BuildCrossBranchEdges(&rows, both.get(), all.get());
        // The promote of 2 and the add of 1; version 9 has no node.
        QCOMPARE(Arrows(*main), QStringLiteral("2>3,1>4"));
        // The second arrow, 1>4, comes from the add and is dotted, while a promote is drawn solid.
        // The line style is how the two can be told apart.
        QCOMPARE(main->GetCrossBranchEdges().at(1)->GetLineStyle(), int(Qt::DotLine));
        // The arrows built by dev are stored on main, so it is main that has to be cleared before
        // dev builds again; clearing dev would not remove them.
        main->ClearCrossBranchEdgeList();
        dev->BuildCrossBranchEdges(&rows, both.get(), all.get());
        QCOMPARE(Arrows(*main), QStringLiteral("2>3,1>4"));
    }

    // A row read again keeps its nodes and adds the newer versions after
    // them: the arrows of other rows that end at its nodes still end there.
    void aRowReadAgainKeepsItsNodes() {
        CMOXGraphicalHistoryBranchItemList rows;
        auto* main = new CMOXGraphicalHistoryBranchItem(
            FileWith({{1, "1", 10, nullptr, nullptr}, {14, "2", 30, "Dev", "1"}}),
            BranchOf("Main", 0, CMOXBranch::kNoBranchID));
        auto* dev = new CMOXGraphicalHistoryBranchItem(FileWith({{3, "1", 20, nullptr, "1"}}), BranchOf("Dev", 500, 0));
        QVERIFY(rows.AddBranchItemToList(main));
        QVERIFY(rows.AddBranchItemToList(dev));
        // Runs from Dev's version 1 to Main's version 2, the node at index 1. Dev's row holds this
        // edge, while the node it ends at belongs to Main's row, which is about to be read again.
        CVRQGraphicsEdge* arrow = dev->CreateCrossBranchEdge(1, main->GetNodes().at(1), kCrossBranchEdgePromote);
        QVERIFY(arrow);
        // Copies the pointers, so that the comparison further down checks that the nodes are the
        // same objects and not just nodes with equal versions.
        const QList<CMOXGraphicalHistoryNode*> before = main->GetNodes();
        // Set by hand so that the update can be seen to clear it.
        main->SetNeedsReload(true);
        // The new file repeats versions 1 and 2 and adds version 3 on the next day. The first two
        // must be recognised as already present; the third should bring one node, one band and one
        // more date.
        main->UpdateBranchItem(FileWith({{1, "1", 10, nullptr, nullptr},
                                         {14, "2", 30, "Dev", "1"},
                                         {4, "3", kDay + 40, nullptr, nullptr}}),
                               BranchOf("Main", 0, CMOXBranch::kNoBranchID));
        QCOMPARE(Versions(*main), QStringLiteral("1,2,3"));
        QCOMPARE(main->GetNodes().mid(0, 2), before);
        // If the row had made new nodes, the arrow would still point at a deleted one. The cast is
        // needed because an edge knows its ends as general graphics nodes.
        QVERIFY(main->GetNodes().contains(static_cast<CMOXGraphicalHistoryNode*>(arrow->GetTargetNode())));
        QCOMPARE(Arrows(*dev), QStringLiteral("1>2"));
        // Three nodes need two bands; a higher number would mean that the old band had been built
        // a second time.
        QCOMPARE(main->GetHorizontalEdges().size(), 2);
        QStringList counted;
        for (const auto& day : main->GetNodesPerDate())
            counted << QStringLiteral("%1x%2").arg(day.first.toString(Qt::ISODate)).arg(day.second);
        QCOMPARE(counted.join(","), QStringLiteral("1970-01-01x2,1970-01-02x1"));
        QVERIFY(!main->GetNeedsReload());
        // The same versions again add nothing.
        main->UpdateBranchItem(FileWith({{1, "1", 10, nullptr, nullptr}, {4, "3", kDay + 40, nullptr, nullptr}}),
                               BranchOf("Main", 0, CMOXBranch::kNoBranchID));
        // The last file listed just versions 1 and 3. Version 2 stays all the same, so an update
        // adds nodes but does not remove those missing from the new history.
        QCOMPARE(Versions(*main), QStringLiteral("1,2,3"));
    }

    // Tool tips are plain text, the comment cut to eight lines.
    void toolTipAndThumbnails() {
        std::unique_ptr<CMOXEvent> event(MakeEvent({4, "2", 10, nullptr, nullptr}));
        event->SetComment(CZQString("l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10"));
        const QString tip = CMOXGraphicalHistoryNode::ToolTipText(*event, QApplication::font());
        QVERIFY(tip.startsWith(QStringLiteral("Version: 2\nAction: Check in\nUser: ann\n- l1\n")));
        // Cut three characters before the eighth line break.
        QVERIFY(tip.endsWith(QStringLiteral("\nl7...")));
        // Three line breaks follow the version, action and user lines, and six separate l1 to l7.
        // The text up to the eighth break ends in "l7", a break and "l8"; dropping three
        // characters removes the break and "l8", and the dots are put after "l7".
        QCOMPARE(tip.count(QLatin1Char('\n')), 3 + 6);
        // Eight lines have only seven line breaks, so this comment is at the limit and stays
        // whole.
        event->SetComment(CZQString("l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8"));
        QVERIFY(CMOXGraphicalHistoryNode::ToolTipText(*event, QApplication::font()).endsWith(QStringLiteral("l8")));
        event->SetComment(CZQString("<b>bold</b>"));
        CMOXGraphicalHistoryBranchItem row(FileWith({{4, "1", 10, nullptr, nullptr}, {4, "2", 20, nullptr, nullptr}}),
                                           BranchOf("Main", 0, CMOXBranch::kNoBranchID));
        // Thumbnails land on the node of exactly that version.
        CZQStringList missing;
        row.GetListOfNodesMissingThumbnails(missing);
        QCOMPARE(missing.GetCount(), 2u);
        CVRThumbnailList thumbnails;
        CZQStringList versions;
        // Thumbnails and versions belong together by position, so both lists are filled in the
        // same pass. The row has nodes 1 and 2: the entries for 7 and 0 match nothing and must be
        // passed over without landing on another node.
        for (const char* v : {"2", "7", "0"}) {
            auto* thumbnail = new CVRThumbnail;
            thumbnail->SetThumbData("x", 1);
            thumbnails.AddThumbnailToList(thumbnail);
            versions.AddStringToList(CZQString(v));
        }
        row.SetThumbnailsFromList(thumbnails, versions);
        QVERIFY(!row.GetNodes().at(0)->GetThumbnail());
        QVERIFY(row.GetNodes().at(1)->GetThumbnail());
        // The same list object is used again and now counts 1, not 3, so the call refills the list
        // instead of adding to it.
        row.GetListOfNodesMissingThumbnails(missing);
        QCOMPARE(missing.GetCount(), 1u);
        QCOMPARE(ToQString(*missing.GetStringAt(1)), QStringLiteral("1"));
    }

    // Columns: one per date of a shown row, as wide as the most versions
    // one shown branch has that day; no shown branch, no columns.
    void gridColumnsAndRows() {
        // The control works without a window or a server: rows are put straight into its list and
        // BuildNewDataModel draws them.
        CMOXGraphicalHistoryControl control;
        CMOXGraphicalHistoryBranchItemList* rows = control.GetBranchItems();
        rows->AddBranchItemToList(new CMOXGraphicalHistoryBranchItem(
            FileWith({{1, "1", 10, nullptr, nullptr}, {4, "2", 20, nullptr, nullptr}, {4, "3", 30, nullptr, nullptr},
                      {4, "4", 2 * kDay, nullptr, nullptr}}),
            BranchOf("Main", 0, CMOXBranch::kNoBranchID)));
        rows->AddBranchItemToList(new CMOXGraphicalHistoryBranchItem(
            FileWith({{4, "4", 40, nullptr, nullptr}, {4, "5", kDay, nullptr, nullptr}}), BranchOf("Dev", 500, 0)));
        CMOXBranchList none;
        control.BuildNewDataModel(&none);
        // Empty text and not "-": a grid was built, it just has no columns.
        QCOMPARE(Columns(&control), QString());
        QCOMPARE(Drawn(&control), QString());
        CMOXBranchList both;
        both.AddMOXBranchToList(BranchOf("Dev", 500, 0));
        both.AddMOXBranchToList(BranchOf("Main", 0, CMOXBranch::kNoBranchID));
        control.BuildNewDataModel(&both);
        // On the first day Main has three versions and Dev one. The width is the larger number, 3,
        // and not the sum. The second day comes from Dev alone and the third from Main alone.
        QCOMPARE(Columns(&control), QStringLiteral("1970-01-01x3,1970-01-02x1,1970-01-03x1"));
        // Rows in the checked list's order.
        QCOMPARE(Drawn(&control), QStringLiteral("Dev:4@0,5@1 Main:1@0,2@0,3@0,4@2"));
        // Dev's version 5 lies a day after Main's version 2, so it has to stand further to the
        // right although it is in another row.
        CMOXGraphicalHistoryNode* dev5 = NodeOf(&control, "Dev", "5");
        CMOXGraphicalHistoryNode* main2 = NodeOf(&control, "Main", "2");
        QVERIFY(dev5->pos().x() > main2->pos().x());
        // One node: Get and View File; two: Differences only.
        main2->setSelected(true);
        QVERIFY(control.GetGetAction()->isEnabled());
        QVERIFY(control.GetViewFileAction()->isEnabled());
        QVERIFY(!control.GetDiffAction()->isEnabled());
        // A check-in comes from no other branch, so there is no source version to go to.
        QVERIFY(!control.GetShowSourceAction()->isEnabled());
        QCOMPARE(control.GetInfoBanner()->GetLabel()->text(), QStringLiteral("Version 2 (Main)"));
        QCOMPARE(control.GetDetails()->m_editVersion->text(), QStringLiteral("2"));
        QCOMPARE(control.GetDetails()->m_editAction->text(), QStringLiteral("Check in"));
        QCOMPARE(control.GetDetails()->m_editBranch->text(), QStringLiteral("Main"));
        // Selecting an item in code does not clear the others, so two nodes are selected from here
        // on.
        dev5->setSelected(true);
        QVERIFY(!control.GetGetAction()->isEnabled());
        QVERIFY(!control.GetViewFileAction()->isEnabled());
        QVERIFY(control.GetDiffAction()->isEnabled());
        // With two versions selected there is no single one to describe, so the details are
        // emptied.
        QCOMPARE(control.GetDetails()->m_editVersion->text(), QString());
        // Dropping Dev keeps Main's node selected and deselects Dev's.
        CMOXBranchList onlyMain;
        onlyMain.AddMOXBranchToList(BranchOf("Main", 0, CMOXBranch::kNoBranchID));
        control.BuildNewDataModel(&onlyMain);
        // The column of 1970-01-02 held just Dev's version 5 and goes away with it. Main's version
        // 4 therefore moves from column 2 to column 1.
        QCOMPARE(Drawn(&control), QStringLiteral("Main:1@0,2@0,3@0,4@1"));
        QVERIFY(main2->isSelected());
        // Dev is no longer drawn, but its row stays in the control's list, so the node still
        // exists and can be asked.
        QVERIFY(!dev5->isSelected());
        QVERIFY(control.GetGetAction()->isEnabled());
    }

    // The window's layout: five segments or nothing restored.
    void windowWithoutFile() {
        // Without a file the window title has no name appended, and the control's title ends after
        // its dash.
        CMOXGraphicalHistoryWindow window(nullptr, nullptr, nullptr, 0, CZQString("Demo"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Graphical History"));
        QCOMPARE(window.m_GraphicalHistoryControl->GetTitleText(), QStringLiteral("Graphical Version History - "));
        std::vector<CMOXLayoutPart> parts;
        window.DeclareLayoutParts(parts);
        QCOMPARE(int(parts.size()), 5);
        // A saved layout of the shown window: the size, then the place.
        window.show();
        // The window has to be on screen before the recorder is installed; otherwise events from
        // showing it could mix with those of the restore.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList seen;
        EventRecorder recorder(seen);
        window.installEventFilter(&recorder);
        CMOXDialogConfiguration_Parts layout(&window);
        // After the leading 0 come five segments, one for each declared part: size, place and
        // three further lists.
        QVERIFY(layout.RestoreConfigurationFromRegistryString("0|907,628|30,40|50,60,|70,80,|90,110,|"));
        window.removeEventFilter(&recorder);
        // One change can bring several events of the same kind. Dropping the repeats keeps the
        // first of each, and that order is what matters: size before place.
        seen.removeDuplicates();
        QCOMPARE(seen, QStringList({"size", "place"}));
        QCOMPARE(window.size(), QSize(907, 628));
        QCOMPARE(window.pos(), QPoint(30, 40));
        // Four segments restore nothing.
        QVERIFY(layout.RestoreConfigurationFromRegistryString("0|500,300|60,70|50,60,|70,80,|"));
        // The call reports success, yet the 500 by 300 in the string is not applied: a layout with
        // the wrong number of segments is ignored as a whole, not used as far as it goes.
        QCOMPARE(window.size(), QSize(907, 628));
        // Forwarding with nothing loaded does nothing.
        window.RefreshView();
        window.SoftRefresh();
        window.PerformDiffAction();
    }
};

// Runs the real window against a server of its own in each test. The tests look at two things:
// what is drawn, and how many requests of a kind were made to get there.
class CMOXGraphicalHistoryWindowTest : public QObject {
    Q_OBJECT

private slots:
    // One long walk through a single window. The blocks lean on the selection and the counts left
    // by those before them; for example, Dev's version 3 has to be selected again before
    // Differences is tried with one version. Moving a block means setting up its selection anew.
    void fromTheCommandThroughTheServer() {
        // Declared before the window, so it is destroyed after it and the server is still there
        // while the window closes.
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        QAction* command = window.GetActions().actionGraphicalHistory->m_pMenuAction;
        QVERIFY(command->isEnabled());
        command->trigger();
        QCOMPARE(HistoryWindows(window).size(), 1);
        CMOXGraphicalHistoryWindow* history = HistoryWindows(window).first();
        QCOMPARE(history->windowTitle(), QStringLiteral("Graphical History - a.txt"));
        CMOXGraphicalHistoryControl* control = history->m_GraphicalHistoryControl;
        QCOMPARE(control->GetTitleText(), QStringLiteral("Graphical Version History - a.txt"));
        QVERIFY(!control->IsGraphicFile());
        QVERIFY(control->GetDetails()->m_labelThumbnail->isHidden());
        // Dev and its ancestor Demo: the mainline's two versions, then on
        // Dev the promote of Demo's version 2 as version 3, with its arrow.
        QCOMPARE(Drawn(control), QStringLiteral("Demo:1@0,2@0 Dev:1@0,2@0,3@1"));
        // Nothing happened on 1970-01-02, and no empty column is kept for it. The first column is
        // two wide because each row has versions 1 and 2 on that day.
        QCOMPARE(Columns(control), QStringLiteral("1970-01-01x2,1970-01-03x1"));
        CMOXGraphicalHistoryNode* promoted = NodeOf(control, "Dev", "3");
        QVERIFY(promoted);
        QCOMPARE(Arrows(*NodeOf(control, "Demo", "2")->GetBranchItem()), QStringLiteral("2>3"));
        promoted->setSelected(true);
        QCOMPARE(control->GetInfoBanner()->GetLabel()->text(), QStringLiteral("Version 3 (Dev)"));
        QCOMPARE(control->GetDetails()->m_editUser->text(), QStringLiteral("carl"));
        QCOMPARE(control->GetDetails()->m_editComment->toPlainText(), QStringLiteral("promoted\nhere"));
        QVERIFY(control->GetShowSourceAction()->isEnabled());

        // Get opens the get dialog for that version; its cancel changes nothing.
        {
            // The command returns after its dialog has closed, so the callback has to reject it
            // from inside; the list can then be checked straight after the trigger.
            QStringList seen;
            mainwintest::ModalAnswerer answer([&](QDialog* dialog) {
                seen << dialog->metaObject()->className();
                dialog->reject();
            });
            control->GetGetAction()->trigger();
            QCOMPARE(seen, QStringList{"CMOXGetFilesDlg"});
            QVERIFY(answer.messages().isEmpty());
        }
        // Control+G is Get too.
        {
            QStringList seen;
            mainwintest::ModalAnswerer answer([&](QDialog* dialog) {
                seen << dialog->metaObject()->className();
                dialog->reject();
            });
            QTest::keyClick(control, Qt::Key_G, Qt::ControlModifier);
            QCOMPARE(seen, QStringList{"CMOXGetFilesDlg"});
        }
        // A node dragged onto another compares the two: both versions are
        // fetched and shown in the comparison tool of text files (here the
        // client's own comparison window).
        {
            // Sets the tool for text files, so that the drop opens the client's own window and
            // does not depend on a program installed on the machine.
            tmoxqtest::UseTool(window, "*.txt", true, CMOXDiffMergeSettings::kIntegratedText, "");
            QStringList opened;
            mainwintest::ModalAnswerer answer([&](QDialog* dialog) { opened << dialog->metaObject()->className(); });
            // The selected node takes the place of the dragged one and the argument of
            // slotDropEvent is the node dropped on. Exactly one node may therefore be selected:
            // Demo's version 2.
            promoted->setSelected(false);
            NodeOf(control, "Demo", "2")->setSelected(true);
            const int fetches = session.Count(1558);
            control->slotDropEvent(NodeOf(control, "Demo", "1"));
            // One fetch for each of the two versions compared.
            QCOMPARE(session.Count(1558), fetches + 2);
            QCOMPARE(answer.messages(), QStringList{});
            QCOMPARE(opened, QStringList{"CMOXTextDiffDlg"});
            // The drop must leave the selection as it was and not add the target to it.
            QVERIFY(NodeOf(control, "Demo", "2")->isSelected());
            QVERIFY(!NodeOf(control, "Demo", "1")->isSelected());
            NodeOf(control, "Demo", "2")->setSelected(false);
            promoted->setSelected(true);
        }
        // Differences with one version selected says how many to pick.
        {
            mainwintest::ModalAnswerer answer;
            // Called directly, since the menu action is enabled for two selected versions and not
            // for one. The method has to check the number itself.
            history->PerformDiffAction();
            QCOMPARE(answer.messages(), QStringList{"Error: Incorrect number of versions selected. Please select only 2 "
                                                    "version for this operation."});
        }

        // Each branch's mark is its own (no parent or child follows it):
        // clearing Demo's leaves Dev drawn alone, its node still selected;
        // checking Demo again draws both from the rows already read.
        QAbstractItemModel* filter = control->GetFilterView()->model();
        const int reads = session.PropertyReads();
        QVERIFY(filter->setData(FilterRow(control, "Demo"), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(FilterRow(control, "Dev").data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(Drawn(control), QStringLiteral("Dev:1@0,2@0,3@1"));
        QVERIFY(NodeOf(control, "Dev", "3") && NodeOf(control, "Dev", "3")->isSelected());
        QVERIFY(filter->setData(FilterRow(control, "Demo"), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(Drawn(control), QStringLiteral("Demo:1@0,2@0 Dev:1@0,2@0,3@1"));
        // Unchecking and checking a branch redraws from the rows in memory; the number of property
        // requests has not changed.
        QCOMPARE(session.PropertyReads(), reads);
        // Show Source Version selects the promote's source branch in the filter.
        promoted->setSelected(true);
        control->GetShowSourceAction()->trigger();
        const QModelIndexList chosen = control->GetFilterView()->selectionModel()->selectedRows();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().data().toString(), QStringLiteral("Demo"));
        // The drawing has been rebuilt twice by now, and the arrow is still there once.
        QCOMPARE(Arrows(*NodeOf(control, "Demo", "2")->GetBranchItem()), QStringLiteral("2>3"));
        // A version that came from no branch has no source version to show.
        NodeOf(control, "Dev", "2")->setSelected(true);
        promoted->setSelected(false);
        QVERIFY(!control->GetShowSourceAction()->isEnabled());
        {
            mainwintest::ModalAnswerer answer;
            // The action is disabled for this version, so the slot is called directly to reach its
            // own check and the message.
            control->slotActionShowSourceVersion();
            QCOMPARE(answer.messages(), QStringList{"Unable to locate the source branch because it no longer exists, "
                                                    "you do not have permission or some other reason."});
        }
        // A soft refresh reads no row; a full one every shown row.
        history->SoftRefresh();
        QCOMPARE(session.PropertyReads(), reads);
        history->RefreshView();
        // Two more requests, one for each shown row, Demo and Dev.
        QCOMPARE(session.PropertyReads(), reads + 2);
        QCOMPARE(Drawn(control), QStringLiteral("Demo:1@0,2@0 Dev:1@0,2@0,3@1"));

        // The timer's refresh soft-refreshes it: its file's places are read
        // again (once), its rows are kept.
        const int places = session.Count(1772);
        // Calls what the timer would call, so the test does not have to wait for it.
        window.slotactionAutoRefresh();
        QCOMPARE(session.Count(1772), places + 1);
        QCOMPARE(Drawn(control), QStringLiteral("Demo:1@0,2@0 Dev:1@0,2@0,3@1"));

        // Save As: the diagram with its headers, no selection marks, the
        // selection back afterwards.
        NodeOf(control, "Dev", "3")->setSelected(true);
        QTemporaryDir dir;
        const QString png = dir.filePath("history.png");
        QString title;
        {
            mainwintest::ModalAnswerer answer([&](QDialog* dialog) {
                auto* files = qobject_cast<QFileDialog*>(dialog);
                if (!files) return;
                title = files->windowTitle();
                tmoxqtest::SelectFileIn(*files, png);
                // QFileDialog declares accept() as protected, so it is invoked by name through the
                // meta object.
                QMetaObject::invokeMethod(files, "accept");
            });
            QTest::mouseClick(history->m_buttonSaveAs, Qt::LeftButton);
            QVERIFY(answer.messages().isEmpty());
        }
        QCOMPARE(title, QStringLiteral("Save graphical history"));
        QImage image(png);
        QVERIFY(!image.isNull());
        const QRectF main = control->GetMainView()->scene()->sceneRect();
        QVERIFY(image.width() >= int(main.width()));
        // The bottom right pixel must be filled with white; an image that was not filled before
        // painting would show something else there.
        QCOMPARE(QColor(image.pixel(image.width() - 1, image.height() - 1)), QColor(Qt::white));
        // No node of the image carries the selected look: no strong orange.
        bool orange = false;
        for (int y = 0; y < image.height() && !orange; ++y)
            for (int x = 0; x < image.width() && !orange; ++x) {
                // Counts as orange with red above 240, green from 171 to 199 and blue below 60.
                // Both loops stop at the first such pixel.
                const QColor c(image.pixel(x, y));
                orange = c.red() > 240 && c.green() > 170 && c.green() < 200 && c.blue() < 60;
            }
        QVERIFY(!orange);
        // The marks are taken off for the image only; the user's selection must be back
        // afterwards.
        QVERIFY(NodeOf(control, "Dev", "3")->isSelected());

        // Print opens the print preview of the diagram.
        {
            int previews = 0;
            mainwintest::ModalAnswerer answer([&](QDialog* dialog) {
                if (qobject_cast<QPrintPreviewDialog*>(dialog)) ++previews;
                dialog->reject();
            });
            QTest::mouseClick(history->m_buttonPrint, Qt::LeftButton);
            QCOMPARE(previews, 1);
        }

        // A second request opens a second window.
        auto* area = window.findChild<QMdiArea*>();
        QVERIFY(area);
        // The command works on the active view, and by now that is the history window. The source
        // view has to be made active and its file selected before the command can be used again.
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->GetGeometryWidget()));
        QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("a.txt")));
        command->trigger();
        QCOMPARE(HistoryWindows(window).size(), 2);
    }

    // Refresh (F5) reads every shown row again and keeps each row's nodes:
    // an arrow from Dev into the mainline, whose row is read first, still
    // ends at a node of the mainline's row, and nothing is drawn twice.
    void refreshKeepsTheRowsAndTheirArrows() {
        // The extra line promotes Dev's version 3 back to Demo as version 3 at 259200 seconds,
        // which is 3 * 86400 or 1970-01-04. The two rows now have arrows in both directions, so
        // whichever is read first holds the end of an arrow from the other.
        Session session("record", "event Demo Demo/src/a.txt 14 3 carl 259200 Dev 3 back\n");
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        window.GetActions().actionGraphicalHistory->m_pMenuAction->trigger();
        QCOMPARE(HistoryWindows(window).size(), 1);
        CMOXGraphicalHistoryWindow* history = HistoryWindows(window).first();
        CMOXGraphicalHistoryControl* control = history->m_GraphicalHistoryControl;
        // The dates are 1, 3 and 4 January, so Dev's version 3 is in column 1 and Demo's in column
        // 2.
        const QString drawn = QStringLiteral("Demo:1@0,2@0,3@2 Dev:1@0,2@0,3@1");
        QCOMPARE(Drawn(control), drawn);
        CMOXGraphicalHistoryBranchItem* mainline = NodeOf(control, "Demo", "3")->GetBranchItem();
        CMOXGraphicalHistoryBranchItem* dev = NodeOf(control, "Dev", "3")->GetBranchItem();
        QCOMPARE(Arrows(*dev), QStringLiteral("3>3"));
        QCOMPARE(Arrows(*mainline), QStringLiteral("2>3"));
        // Pointers of the nodes in both rows, compared after the refresh to show that the same
        // objects are still in use.
        const QList<CMOXGraphicalHistoryNode*> nodes = mainline->GetNodes() + dev->GetNodes();
        // The refresh command goes to the active view. Without this check, a refresh of the source
        // view could pass for one of the history.
        QVERIFY(window.GetActiveView() == history);
        const int reads = session.PropertyReads();
        window.GetActions().actionHardRefresh->m_pMenuAction->trigger();
        QCOMPARE(session.PropertyReads(), reads + 2);
        QCOMPARE(Drawn(control), drawn);
        QCOMPARE(mainline->GetNodes() + dev->GetNodes(), nodes);
        QCOMPARE(Arrows(*dev), QStringLiteral("3>3"));
        QCOMPARE(Arrows(*mainline), QStringLiteral("2>3"));
        QVERIFY(mainline->GetNodes().contains(
            static_cast<CMOXGraphicalHistoryNode*>(dev->GetCrossBranchEdges().first()->GetTargetNode())));
    }

    // A refresh whose places of the file do not arrive keeps the branch
    // filter as it was and rebuilds the drawing from the checked rows
    // without the old places: no row is read again through them.
    void aRefreshWithoutThePlacesDropsTheOldOnes() {
        // The recording stays on beside the failing request, because the test has to count
        // property reads. The window still opens with its full drawing, so the failure meets the
        // refresh and not the opening.
        Session session("record", "", "error-type=1772:1");
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        window.GetActions().actionGraphicalHistory->m_pMenuAction->trigger();
        QCOMPARE(HistoryWindows(window).size(), 1);
        CMOXGraphicalHistoryWindow* history = HistoryWindows(window).first();
        CMOXGraphicalHistoryControl* control = history->m_GraphicalHistoryControl;
        QCOMPARE(Drawn(control), QStringLiteral("Demo:1@0,2@0 Dev:1@0,2@0,3@1"));
        QVERIFY(window.GetActiveView() == history);
        const int reads = session.PropertyReads();
        window.GetActions().actionHardRefresh->m_pMenuAction->trigger();
        QVERIFY(FilterRow(control, "Dev").isValid());
        QCOMPARE(FilterRow(control, "Dev").data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // No row is read again through places the refresh did not get.
        QCOMPARE(session.PropertyReads(), reads);
    }

    // Closing the user options with OK soft-refreshes the open histories:
    // the file's places read again, the rows kept.
    void userOptionsSoftRefresh() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        window.slotactionGraphicalHistory();
        QCOMPARE(HistoryWindows(window).size(), 1);
        const int places = session.Count(1772);
        // Three dialogs come in this order: the options themselves, closed with OK, then two
        // questions answered with Yes. They are modal, so the driver has to be ready before the
        // action is triggered, which is why the trigger runs inside Run.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXUserOptionsDlg>([](CMOXUserOptionsDlg& d) { d.m_buttonOK->click(); }),
                                  tmoxqtest::Answer("&Yes"), tmoxqtest::Answer("&Yes")});
        driver.Run([&] { window.GetActions().actionUserOptions->m_pMenuAction->trigger(); });
        // Once by its soft refresh, once as the active view when the views
        // are refreshed after the source view took the options.
        QCOMPARE(session.Count(1772), places + 2);
        QCOMPARE(Drawn(HistoryWindows(window).first()->m_GraphicalHistoryControl),
                 QStringLiteral("Demo:1@0,2@0 Dev:1@0,2@0,3@1"));
    }

    // The splitters' layout is remembered under GraphicalHistoryWindow.
    void layoutRememberedAcrossWindows() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        window.slotactionGraphicalHistory();
        QCOMPARE(HistoryWindows(window).size(), 1);
        CMOXGraphicalHistoryWindow* first = HistoryWindows(window).first();
        QSplitter* upper = first->m_GraphicalHistoryControl->GetUpperSplitter();
        // The starting sizes serve twice: they give the total to divide, and they prove later that
        // the layout has changed.
        const QList<int> initial = upper->sizes();
        const int total = initial.at(0) + initial.at(1);
        // With more than 300 in total and more than 150 on the left, the split into 150 and the
        // rest is a real change and leaves the right side the larger one.
        QVERIFY(total > 300);
        QVERIFY(initial.at(0) > 150);
        upper->setSizes({150, total - 150});
        // Read back instead of assumed, because the splitter may adjust the request to the minimum
        // sizes of its widgets.
        const QList<int> set = upper->sizes();
        // Without a change the last comparison would also hold for a window that remembered
        // nothing.
        QVERIFY(set != initial);
        first->close();
        // Closing may remove the window from the list later than the call itself, so the test
        // waits until it is gone. The next window is then the only one, and first() cannot return
        // the old one.
        QVERIFY(QTest::qWaitFor([&] { return HistoryWindows(window).isEmpty(); }, 5000));
        auto* area = window.findChild<QMdiArea*>();
        QVERIFY(area);
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->GetGeometryWidget()));
        QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("a.txt")));
        window.slotactionGraphicalHistory();
        QCOMPARE(HistoryWindows(window).size(), 1);
        QCOMPARE(HistoryWindows(window).first()->m_GraphicalHistoryControl->GetUpperSplitter()->sizes(), set);
    }

    // A properties reply cut short is not taken: no row, nothing drawn, the
    // filter still there; nothing else breaks.
    void cutReplyRefusedCleanly() {
        // This fault takes the place of the recording, so the test checks the state of the window
        // and makes no use of request counts.
        Session session("cut-type=1580");
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        // Stays in place to the end of the test, so a message caused by the refused reply cannot
        // block it. The test does not prescribe which messages appear.
        mainwintest::ModalAnswerer answer;
        window.slotactionGraphicalHistory();
        QCOMPARE(HistoryWindows(window).size(), 1);
        CMOXGraphicalHistoryControl* control = HistoryWindows(window).first()->m_GraphicalHistoryControl;
        // A reply that was cut short must not leave a half-filled row behind; the list is empty,
        // not short.
        QCOMPARE(control->GetBranchItems()->GetCount(), 0u);
        QCOMPARE(Drawn(control), QString());
        QVERIFY(FilterRow(control, "Dev").isValid());
        // The branch is still checked although it has no row, so the filter does not depend on the
        // rows having been read.
        QCOMPARE(FilterRow(control, "Dev").data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    // First two files, which give a message and no window, then a single image in the same
    // session. The refused request must leave nothing behind that stops the next one.
    void oneFileOrAMessage() {
        Session session;
        CMOXDocWindow window;
        CMOXSourceView* view = session.Open(window);
        QVERIFY2(view, session.error().c_str());
        QVERIFY(mainwintest::SelectFiles(*view, {QStringLiteral("a.txt"), QStringLiteral("b.png")}));
        {
            mainwintest::ModalAnswerer answer;
            window.slotactionGraphicalHistory();
            QCOMPARE(answer.messages(), QStringList{"You must select one file before continuing."});
        }
        QVERIFY(HistoryWindows(window).isEmpty());
        // An image shows its thumbnail row in the details.
        QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("b.png")));
        window.slotactionGraphicalHistory();
        QCOMPARE(HistoryWindows(window).size(), 1);
        CMOXGraphicalHistoryControl* control = HistoryWindows(window).first()->m_GraphicalHistoryControl;
        QVERIFY(control->IsGraphicFile());
        QVERIFY(!control->GetDetails()->m_labelThumbnail->isHidden());
        // The server was given b.png in Demo alone, in one version; Dev shows the same version as
        // inherited.
        QCOMPARE(Drawn(control), QStringLiteral("Demo:1@0 Dev:1@0"));
    }
};

TMOX_QTEST_CLASS(CMOXGraphicalHistoryItemsTest)
TMOX_QTEST_CLASS(CMOXGraphicalHistoryWindowTest)

#include "CMOXGraphicalHistory_test.moc"
