// The changelist and issue-link operations, driven as a host adapter drives
// them, against the development server.
#include <QAction>
#include <QComboBox>
#include <QMap>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include <sys/stat.h>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/StringUtils.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "integration/core/ZazoRequestFactory.h"
#include "integration/dialogs/CZazoSelectChangelistDlg.h"
#include "integration/operations/ZazoIssueLinkText.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestZQItemQueries.h"
#include "protocol/CZQRequestFactory.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXOptions.h"
#include "support/RecordedRequests.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using namespace zazotest;

namespace {

// The details text prints this value in decimal, so the literal "Type: 1684431732;" in the
// expectations below is tied to it. Changing the constant breaks the byte-for-byte comparisons in
// itemDetailsText and checkinLinksEachFile.
constexpr uint32_t kDefect = CMOXAttachAction::kItemKindDefect;
// The host name decides what an operation sends: a context opened under this name gets links and
// detach records through, while one opened as "Eclipse" does not. The same string is also passed
// as the caller name and then appears on the last line of the details text, so both uses have to
// stay in step.
const char* const kTrackerHost = "Corvane BrindelPro2011";

// A server with Main, two files, the tracker switched on and the seed lines
// given (and further server arguments); the login saved for ann.
bool StartServer(tmoxtest::DevServer& server, const QStringList& lines, const QStringList& extra = {}) {
    // Seeded state shared by the server tests. Both files start at version 1, which is why a
    // successful check-in of a.c is expected to report version 2, and their contents "alpha" and
    // "beta" are what the get tests compare against.
    std::vector<std::string> args = {"--user", "ann:pw",
                                     "--line", "mainline Main MID-1",
                                     "--line", "file Main/a.c text 1 1000 alpha",
                                     "--line", "file Main/b.c text 1 1000 beta",
                                     "--line", "serveroption tracker"};
    for (const QString& line : lines) {
        // Each seed goes in as its own "--line" pair and the order is kept. That matters twice:
        // changelists are numbered from 1 in the order they are seeded, and a changelistaction
        // line belongs to the changelist line before it.
        args.push_back("--line");
        args.push_back(line.toStdString());
    }
    // Extra arguments are passed on raw, without "--line", so a switch and its value must be two
    // list entries, as in {"--fault", "error-type=1652"}.
    for (const QString& arg : extra) args.push_back(arg.toStdString());
    if (!server.Start(args)) return false;
    // The saved name and password must match the "--user ann:pw" argument above. On a failed start
    // nothing is saved, and the caller prints server.error().
    SaveLogin(server, "ann", "pw");
    return true;
}

// Reads the count without connecting, so it can be called before and after an operation to see
// whether each connection taken was given back. The value -1 means that the document has no comms
// object, which keeps that case apart from a real count of 0.
int UseCount(CConnectionContext& context) {
    CMOXComms* comms = context.GetDocument().Comms();
    return comms ? comms->GetUseCount() : -1;
}

// The use count of the context's connection at rest: made once and given
// back (the connection lingers for the next operation).
int AtRest(CConnectionContext& context) {
    // The connection has to be made once before the baseline is read, since a context that never
    // connected may have no comms object to count on. Disconnect(false) lets the connection
    // linger; Disconnect(true) is what the tests call when they are finished with a context.
    if (context.Connect(nullptr, false, false) != 0) return -1;
    context.Disconnect(false);
    return UseCount(context);
}

// The server's record of one changelist (null when it has none).
std::unique_ptr<CMOXChangelistList> Fetch(CConnectionContext& context, uint32_t id) {
    // Comms() is dereferenced unchecked, so the context must have been connected before. The
    // status of the call is ignored: a failure shows as a list that is still null. The returned
    // pointer owns the list object, while the records inside are released by the caller with
    // EmptyListAndDeleteContents.
    CMOXChangelistList* list = nullptr;
    context.GetDocument().Comms()->GetSingleChangelist(list, CZQString("Main"), false, id, 1);
    return std::unique_ptr<CMOXChangelistList>(list);
}

// Builds a one-entry list on the heap because ProcessChangelistAttachToDefect takes the list over
// and frees it, whether or not it links anything. The caller must neither delete the result nor
// use it after the call. Each call therefore needs a fresh list.
CMOXAttachActionList* LinkTo(uint32_t itemRecordID) {
    auto* list = new CMOXAttachActionList();
    auto* action = new CMOXAttachAction();
    action->m_itemKind = kDefect;
    action->m_itemRecordID = itemRecordID;
    action->m_itemNumber = 1;
    action->m_mainline = CZQString("Main");
    list->AddAttachActionToList(action);
    return list;
}

// Counts the links the server itself holds, by fetching the changelist again. A changelist that
// cannot be fetched gives 0xFFFFFFFF, so a comparison with 0 links cannot pass by mistake when the
// record is absent. The count is copied out before the list is emptied, because the record lives
// inside that list. FetchChangelistAt counts from 1.
uint32_t LinkCount(CConnectionContext& context, uint32_t changelist) {
    std::unique_ptr<CMOXChangelistList> list = Fetch(context, changelist);
    const CMOXChangelist* record = list ? list->FetchChangelistAt(1) : nullptr;
    const uint32_t count = record ? record->m_attachActions.GetCount() : 0xFFFFFFFFu;
    if (list) list->EmptyListAndDeleteContents();
    return count;
}

// The seed line that checks Main/a.c out to folder on this computer.
QString CheckedOutHere(const QString& folder) {
    // The computer name must be this machine's own, as the check-in tests then edit and check in
    // the copy from here. The folder comes last on the space-separated line.
    return "checkout ann Main Main/a.c exclusive computer=" + QSysInfo::machineHostName() + " " + folder;
}

// Main/a.c (checked out to folder) got there by the tracker add-in's own
// get and edited; paths holds its local path.
bool EditCheckedOut(TestAdapter& adapter, const QString& folder, CZQStringList& paths) {
    // The mainline, server path and local folder are packed into one qualified name, which is the
    // form in which the get below is told both what to fetch and where to put it.
    CZQString qualified;
    if (!ConstructTavrinToVIZor5QualifiedFilenameWithLocalPath(CZQString("Main"), CZQString("Main/a.c"), Z(folder),
                                                               qualified))
        return false;
    // A context of its own, always under the tracker's name, keeps this preparation apart from the
    // context under test: the test's use count and recorded lines are not touched, and the get
    // works the same in the row where the test itself poses as another host.
    CConnectionContext getter(CZQString(kTrackerHost), true);
    CZazoGetOptions get{CZQString()};
    const uint8_t got = adapter.GetHistoricalFile(&getter, nullptr, qualified, CZQString(), get, CZQString());
    // Disconnected before the result is looked at, so the connection is dropped on the failure
    // path too.
    getter.Disconnect(true);
    if (got != 0) return false;
    QFile file(folder + "/a.c");
    // The fetched copy may be read-only, and opening it for writing would then fail. The owner's
    // write bit is added to the permissions the file already has.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    if (!file.open(QIODevice::WriteOnly)) return false;
    FillList(paths, {folder + "/a.c"});
    // "alpha 2" is 7 bytes, so a short write makes the helper return false. The QFile is a local
    // and closes on return, which puts the edit on disk before the caller checks the file in.
    return file.write("alpha 2") == 7;
}

// The check-in requests the server was sent.
size_t CheckinsSent(const tmoxtest::RequestRecord& record) {
    // Counts what arrived at the server since it started, not what the client reported. A refused
    // check-in is recorded as well, so a count of 0 means that none was even tried.
    return record.All(CMOXRequestCheckinFile::kType).size();
}

// Get options as the get dialog's defaults set them.
struct DefaultGetOptions {
    CMOXDialogDefaults defaults;
    CZazoGetOptions options{defaults};
};

}  // namespace

// Each test that needs a server starts its own with its own seeds, so no test depends on what
// another left behind. The usual course is to take the use count at rest, run one operation, check
// status, host lines and server records, and then check that the count is back where it was. A
// QCOMPARE or QVERIFY that fails returns from the function at once, so anything that must be
// undone regardless belongs in a destructor.
class ZazoChangelistOperationsTest : public QObject {
    Q_OBJECT

private slots:
    // The item details text, byte for byte.
    void itemDetailsText() {
        // The full text is five lines, each ended by a semicolon and a newline, the last one
        // included. The kind is written as a decimal number, not as characters.
        QCOMPARE(Q(ZazoItemDetailsText(CZQString("Crash"), CZQString("On save"), kDefect, CZQString("Defect"),
                                       CZQString(kTrackerHost))),
                 QStringLiteral("Defect Summary: Crash;\nDefect Description: On save;\nType: 1684431732;\n"
                                "Type Name: Defect;\nCaller Name: Corvane BrindelPro2011;\n"));
        // A changelist's link: the host's own text for a caller named
        // Brindel (case-sensitive), else the last three lines.
        const CZQString host("the host's own;\n");
        // The caller name only has to contain the name, not equal it: "Corvane BrindelPro"
        // matches, and the host's text comes back unchanged with the kind and type name left out
        // of it.
        QCOMPARE(Q(ZazoChangelistItemDetailsText(kDefect, CZQString("Defect"),
                                                 CZQString("Corvane BrindelPro"), host)),
                 QStringLiteral("the host's own;\n"));
        // "Brin Del" has a space in the middle, so it does not match; the host's text is dropped
        // and the three lines are built from the arguments instead.
        QCOMPARE(Q(ZazoChangelistItemDetailsText(7, CZQString("Bug"), CZQString("Brin Del"), host)),
                 QStringLiteral("Type: 7;\nType Name: Bug;\nCaller Name: Brin Del;\n"));
        // The lower-case spelling does not match either. The largest 32-bit value shows that the
        // kind is printed unsigned, as a signed format would give -1, and an empty type name still
        // keeps its line.
        QCOMPARE(Q(ZazoChangelistItemDetailsText(4294967295u, CZQString(), CZQString("brindel"), host)),
                 QStringLiteral("Type: 4294967295;\nType Name: ;\nCaller Name: brindel;\n"));
    }

    // Without a context each operation that returns a status answers 71, before it needs any of
    // its other arguments: the document, status and version pointers may be null here, and the
    // lists are empty. GetFileObject returns an object rather than a status, so it answers null.
    void withoutContext() {
        TestAdapter adapter;
        CMOXDialogDefaults defaults;
        CZazoCheckinOptions checkin(defaults);
        CZazoGetOptions get(defaults);
        CZQStringList a, b, c;
        bool flag = true;
        QCOMPARE(int(adapter.CheckinFilesAndLinkWithDefect(
                     nullptr, nullptr, checkin, CZQString("Main"), a, 1, 2, CZQString("t"), 1, CZQString("d"),
                     CZQString(), CZQString(), kDefect, CZQString(), CZQString(), nullptr, nullptr)),
                 71);
        QCOMPARE(int(adapter.AttachChangelist(nullptr, nullptr, a, b, c, 1, 2, CZQString("t"), 1, CZQString(),
                                              CZQString("d"), CZQString(), CZQString(), &flag, kDefect,
                                              CZQString(), CZQString())),
                 71);
        // The same flag is passed through three calls, and the check follows ViewChangelist. With
        // a context, IsChangelistCommitted leaves its flag alone for an unknown id and a cancelled
        // AttachChangelist leaves it alone too, whereas viewChangelist sees it reset.
        QCOMPARE(int(adapter.IsChangelistCommitted(nullptr, nullptr, CZQString("Main"), 1, &flag)), 71);
        QCOMPARE(int(adapter.CommitChangelist(nullptr, nullptr, CZQString("Main"), 1)), 71);
        QCOMPARE(int(adapter.ViewChangelist(nullptr, nullptr, CZQString("Main"), 1, &flag)), 71);
        QVERIFY(!flag);  // cleared before anything else
        QCOMPARE(int(adapter.DetachChangelist(nullptr, nullptr, a, b, kDefect, nullptr, 1, 2, CZQString("t"),
                                              1, CZQString("d"))),
                 71);
        QCOMPARE(int(adapter.GetChangelist(nullptr, nullptr, get, CZQString("Main"), 1)), 71);
        QVERIFY(!adapter.GetFileObject(nullptr, CZQString("Main"), CZQString("Main"), CZQString("a.c"), false,
                                       nullptr));
        // The lists are the operation's: freed without a context too.
        adapter.ProcessChangelistAttachToDefect(nullptr, 3, LinkTo(101), new CMOXFixDefectActionList());
    }

    // Links stamped with a changelist reach the server; the none value
    // links nothing; detaching takes the link off again.
    void attachStampAndDetach() {
        tmoxtest::DevServer server;
        QVERIFY2(StartServer(server, {"changelist Main Main ann committed 1000 Done"}),
                 server.error().c_str());
        CConnectionContext context(CZQString(kTrackerHost), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        // This connection is held for the whole test, since LinkCount reads through the context's
        // comms object. The baseline taken next therefore includes it, and the operations must
        // come back to that number rather than to the count at rest.
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        const int start = UseCount(context);

        // 0xFFFFFFFF is the value for no changelist. Changelist 1 is the one that exists, so its
        // count must stay 0: the links must not land on it merely because the id given is
        // unusable.
        adapter.ProcessChangelistAttachToDefect(&context, 0xFFFFFFFFu, LinkTo(101),
                                                new CMOXFixDefectActionList());
        QCOMPARE(LinkCount(context, 1), 0u);
        // Either list missing: nothing is linked, the other is still freed.
        adapter.ProcessChangelistAttachToDefect(&context, 1, LinkTo(101), nullptr);
        QCOMPARE(LinkCount(context, 1), 0u);
        // An empty second list is enough, as long as it is not null. The changelist is already
        // committed and still takes the link, going from 0 to 1.
        adapter.ProcessChangelistAttachToDefect(&context, 1, LinkTo(101), new CMOXFixDefectActionList());
        QCOMPARE(LinkCount(context, 1), 1u);

        // The changelist id is handed over as decimal text, so "1" here is the same changelist
        // that LinkCount asks for by number.
        CZQStringList ids, texts;
        FillList(ids, {"1"});
        FillList(texts, {"Main"});
        QCOMPARE(int(adapter.DetachChangelist(&context, nullptr, ids, texts, kDefect, nullptr, 1, 101,
                                              CZQString("tracker.example"), 80, CZQString("Tracker Sample"))),
                 0);
        QCOMPARE(LinkCount(context, 1), 0u);
        QCOMPARE(UseCount(context), start);
        // A host other than the tracker's add-in sends no detach records:
        // the server refuses the empty request and its text reaches the host.
        CConnectionContext other(CZQString("Eclipse"), true);
        TextOutRecorder::Attach(other);
        // The second context has its own baseline, because it was not connected yet and does not
        // share the count of the first. The call that follows has the same arguments as the one
        // that succeeded, which leaves the host name as the difference.
        const int otherStart = AtRest(other);
        QCOMPARE(int(adapter.DetachChangelist(&other, nullptr, ids, texts, kDefect, nullptr, 1, 101,
                                              CZQString("tracker.example"), 80, CZQString("Tracker Sample"))),
                 11);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList{"Malformed detach request."});
        QCOMPARE(UseCount(other), otherStart);
        other.Disconnect(true);
        context.Disconnect(true);
    }

    // Committed or not, then commit: 0 once, 255 when nothing was left to
    // commit.
    void committedQueryAndCommit() {
        tmoxtest::DevServer server;
        QVERIFY2(StartServer(server, {"changelist Main Main ann committed 1000 Old"}),
                 server.error().c_str());
        CConnectionContext context(CZQString(kTrackerHost), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        const CZQString main("Main");
        // Apart from giving the baseline, this call makes the connection and leaves it lingering.
        // The comms object fetched below is used directly on the strength of that, without a
        // Connect in between.
        const int start = AtRest(context);
        // Changelist 2: made here, removing b.c.
        CMOXComms& comms = *context.GetDocument().Comms();
        uint32_t made = 0xFFFFFFFFu;
        QCOMPARE(int(comms.NewChangelist("Main", "Work", made, "Main")), 0);
        // The seeded changelist took id 1, so the next one is 2. The id started as 0xFFFFFFFF,
        // which shows that the call wrote it.
        QCOMPARE(made, 2u);
        CMOXChangelistEventList events;
        auto* removal = new CMOXChangelistRemoveEvent();
        removal->m_branch = removal->m_repository = main;
        removal->m_name = CZQString("b.c");
        // The event is recorded under this client's own description, so the changelist counts as
        // made on this computer. The removed file is b.c, one of the two that the server starts
        // with.
        removal->m_computer = comms.GetClientDescription();
        events.AddEvent(removal);
        QCOMPARE(int(comms.AddEventsToChangelist(made, &events)), 0);

        // Before each query the flag is set to the opposite of the expected answer. If the
        // operation returned 0 without writing it, the check would fail.
        bool committed = true;
        QCOMPARE(int(adapter.IsChangelistCommitted(&context, nullptr, main, 2, &committed)), 0);
        QVERIFY(!committed);
        QCOMPARE(UseCount(context), start);
        committed = false;
        QCOMPARE(int(adapter.IsChangelistCommitted(&context, nullptr, main, 1, &committed)), 0);
        QVERIFY(committed);
        // No changelist of that id: the flag is not written.
        bool untouched = true;
        QCOMPARE(int(adapter.IsChangelistCommitted(&context, nullptr, main, 77, &untouched)), 0);
        QVERIFY(untouched);

        int result = -1;
        // A driver without steps expects no dialog at all. Run returns the texts of the boxes that
        // came up while the call was running, so an empty list shows that the commit asked and
        // reported nothing on screen.
        const QStringList boxes =
            tmoxqtest::Driver({}).Run([&] { result = adapter.CommitChangelist(&context, nullptr, main, 2); });
        QCOMPARE(boxes, QStringList());
        QCOMPARE(result, 0);
        QCOMPARE(UseCount(context), start);
        committed = false;
        QCOMPARE(int(adapter.IsChangelistCommitted(&context, nullptr, main, 2, &committed)), 0);
        QVERIFY(committed);
        // Nothing pending of that id any more, or none at all: 255, no text.
        QCOMPARE(int(adapter.CommitChangelist(&context, nullptr, main, 2)), 255);
        // Three ways to have nothing to commit end in the same 255: changelist 2 has just been
        // committed, 1 was seeded as committed, and 77 does not exist. None of them writes an
        // error line to the host, which sets them apart from the failure in commitServerFailure.
        QCOMPARE(int(adapter.CommitChangelist(&context, nullptr, main, 1)), 255);
        QCOMPARE(int(adapter.CommitChangelist(&context, nullptr, main, 77)), 255);
        QCOMPARE(UseCount(context), start);
        QVERIFY(TextOutRecorder::OfKind(kZazoTextError).isEmpty());
        context.Disconnect(true);
    }

    // A committed changelist's files come back; the result is that of the
    // last action. Actions recorded on another computer name paths that mean
    // nothing here: their files go to this computer's working folder of the
    // repository, never to the recorded path, and without one nothing is
    // fetched.
    void getCommittedChangelist_data() {
        QTest::addColumn<bool>("workingFolder");
        QTest::newRow("working folder here") << true;
        QTest::newRow("no working folder here") << false;
    }
    // Two changelists hold the same two actions in opposite order, to show that the last one
    // decides the result. In the first, a.c is fetched and then the removal gives 6, so 6 is
    // returned although a file came. In the second, the check-in comes last and gives 0 with a
    // working folder, or 11 when there is nowhere to put the file.
    void getCommittedChangelist() {
        QFETCH(bool, workingFolder);
        QTemporaryDir folder, elsewhere;
        QVERIFY(folder.isValid() && elsewhere.isValid());
        // The recorded path lies in a folder that really exists. A file written there by mistake
        // would succeed and be found by the check at the end, instead of failing quietly for want
        // of a folder.
        const QString recorded = elsewhere.filePath("a.c");
        // The action lines name no computer, so their local paths do not count as this machine's.
        // Each changelist's actions must stay directly under its own line.
        QStringList seed = {"changelist Main Main ann committed 1000 Removal last",
                            "changelistaction checkin Main/a.c version=1 local=" + recorded,
                            "changelistaction remove Main/b.c",
                            "changelist Main Main ann committed 1000 Check-in last",
                            "changelistaction remove Main/b.c",
                            "changelistaction checkin Main/a.c version=1 local=" + recorded};
        if (workingFolder)
            seed << "workdiron " + QSysInfo::machineHostName() + " ann Main Main " + folder.path();
        tmoxtest::DevServer server;
        QVERIFY2(StartServer(server, seed), server.error().c_str());
        CConnectionContext context(CZQString(kTrackerHost), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        DefaultGetOptions get;
        const int start = AtRest(context);
        QCOMPARE(int(adapter.GetChangelist(&context, nullptr, get.options, CZQString("Main"), 1)), 6);
        QCOMPARE(UseCount(context), start);
        QCOMPARE(QFile::exists(folder.filePath("a.c")), workingFolder);
        // QFile::remove returns true when there was a file to remove, so this both repeats the
        // check and clears the folder. Without it, the copy from changelist 1 could pass for the
        // result of changelist 2.
        QVERIFY(QFile::remove(folder.filePath("a.c")) == workingFolder);
        QCOMPARE(int(adapter.GetChangelist(&context, nullptr, get.options, CZQString("Main"), 2)),
                 workingFolder ? 0 : 11);
        QCOMPARE(UseCount(context), start);
        if (workingFolder) {
            QFile got(folder.filePath("a.c"));
            QVERIFY(got.open(QIODevice::ReadOnly));
            QCOMPARE(got.readAll(), QByteArray("alpha"));
        }
        QVERIFY(!QFile::exists(recorded));
        context.Disconnect(true);
    }

    // A committed changelist of three check-ins, two of whose files the
    // server refuses to hand out, each with a text of its own: each refused
    // file gets its own line with its own text, the other file is fetched
    // and is no failure, the refused files' local copies stay as the user
    // left them (edited or not, writable or not), and the run fails with the
    // last refusal, also when the file after it came.
    void eachRefusedGetOfAChangelistHasItsOwnText_data() {
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        // The two patterns differ in what follows the last refusal. In the first, c.c is refused
        // last; in the second, a.c and b.c are refused and c.c is still fetched, which must not
        // turn the result of the run back into success.
        const QStringList around{"a.c", "c.c"}, first{"a.c", "b.c"};
        QTest::newRow("first and last, as fetched, read-only") << around << false << false;
        QTest::newRow("first and last, as fetched, writable") << around << false << true;
        QTest::newRow("first and last, edited, writable") << around << true << true;
        QTest::newRow("first and last, edited, read-only") << around << true << false;
        QTest::newRow("first two, edited, writable") << first << true << true;
    }
    // Each refusal is paired with its own text to catch one message being repeated for all files.
    // For refused files a.c and c.c, the host must get one line for a.c ending in "Archived
    // offline." and then one for c.c ending in "Under legal hold.", in that order.
    void eachRefusedGetOfAChangelistHasItsOwnText() {
        QFETCH(QStringList, refused);
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // QMap hands out its keys sorted, so the actions seeded from it run a.c, b.c, c.c. The
        // expected lines are built in the order of the refused list, which must therefore be
        // sorted too; otherwise both the comparison of the lines and the last refusal's text would
        // be off.
        const QMap<QString, QByteArray> held{{"a.c", "alpha"}, {"b.c", "beta"}, {"c.c", "gamma"}};
        const QStringList texts{"Archived offline.", "Under legal hold."};
        QStringList seed{"file Main/c.c text 1 1000 gamma",
                         "workdiron " + QSysInfo::machineHostName() + " ann Main Main " + folder.path(),
                         "changelist Main Main ann committed 1000 Three"};
        for (const QString& name : held.keys())
            seed << "changelistaction checkin Main/" + name + " version=1 local=" + folder.filePath(name);
        QStringList expected;
        for (int i = 0; i < refused.size(); ++i) {
            // The seed and the expected line are built from the same pair, so they cannot drift
            // apart. The host's line puts the file name in front of the server's text, while
            // GetLastReported, checked further down, holds the bare text.
            seed << "refuse 1558 Main/" + refused[i] + " " + texts[i];
            expected << "Error on Get with file \"Main/" + refused[i] + "\": " + texts[i];
        }
        tmoxtest::DevServer server;
        QVERIFY2(StartServer(server, seed), server.error().c_str());
        QMap<QString, QByteArray> copies;
        // Local copies are laid down for the refused files and for no others. The remaining file
        // is absent before the run, so finding it afterwards with the server's content proves that
        // it was fetched.
        for (const QString& name : refused) {
            const QString path = folder.filePath(name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            copies[name] = edited ? "the user's edit of " + name.toUtf8() : held[name];
            file.write(copies[name]);
            file.close();
            // The mode is set after the file has been written and closed, since a file that is
            // already read-only could not be opened for writing.
            QVERIFY(::chmod(path.toUtf8().constData(), writable ? 0644 : 0444) == 0);
        }
        CConnectionContext context(CZQString(kTrackerHost), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        DefaultGetOptions get;
        const int start = AtRest(context);
        int status = -1;
        const QStringList boxes = tmoxqtest::Driver({}).Run(
            [&] { status = adapter.GetChangelist(&context, nullptr, get.options, CZQString("Main"), 1); });
        QCOMPARE(boxes, QStringList());
        // The last refusal's own status (the server's 16 here).
        QCOMPARE(status, 16);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), expected);
        QCOMPARE(Q(context.GetLastReported().text), texts.last());
        QCOMPARE(UseCount(context), start);
        for (const QString& name : held.keys()) {
            QFile file(folder.filePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            // A refused file must still hold what was put there above, and the other must hold the
            // server's content. In the unedited rows the two contents are equal for a refused
            // file, so there it is the read-only check below that can show a change.
            QCOMPARE(file.readAll(), refused.contains(name) ? copies[name] : held[name]);
            if (refused.contains(name))
                QCOMPARE(tmoxtest::IsReadOnly(folder.filePath(name).toStdString()), !writable);
        }
        context.Disconnect(true);
    }

    // An action recorded on this computer keeps its local path.
    void getChangelistMadeHere() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        tmoxtest::DevServer server;
        QVERIFY2(StartServer(server, {}), server.error().c_str());
        const QString local = folder.filePath("n.c");
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("new file");
        file.close();
        CConnectionContext context(CZQString(kTrackerHost), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        const int start = AtRest(context);
        // The setup talks to the server through the comms object itself, so it takes a connection
        // and gives it back below. The baseline was read before this, and the operations are
        // measured against it.
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CMOXComms& comms = *context.GetDocument().Comms();
        uint32_t made = 0xFFFFFFFFu;
        QCOMPARE(int(comms.NewChangelist("Main", "New file", made, "Main")), 0);
        CMOXChangelistEventList events;
        auto* add = new CMOXChangelistAddEvent();
        add->m_branch = add->m_repository = CZQString("Main");
        add->m_name = CZQString("n.c");
        // This must be the client's own description: it is what marks the action as recorded on
        // this computer, and only then is the local path below used for the get. For another
        // computer's action the path would be passed over, as getCommittedChangelist shows.
        add->m_computer = comms.GetClientDescription();
        add->m_localFilePath = Z(local);
        events.AddEvent(add);
        QCOMPARE(int(comms.AddEventsToChangelist(made, &events)), 0);
        context.Disconnect(false);
        int committed = -1;
        const QStringList boxes = tmoxqtest::Driver({}).Run(
            [&] { committed = adapter.CommitChangelist(&context, nullptr, CZQString("Main"), made); });
        QCOMPARE(boxes, QStringList());
        QCOMPARE(committed, 0);
        // The original has to go before the get, or the content check would be satisfied by the
        // file that was never deleted.
        QVERIFY(QFile::remove(local));
        DefaultGetOptions get;
        QCOMPARE(int(adapter.GetChangelist(&context, nullptr, get.options, CZQString("Main"), made)), 0);
        QFile got(local);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), QByteArray("new file"));
        QCOMPARE(UseCount(context), start);
        context.Disconnect(true);
    }

    // A pending changelist's files come from the server's current versions
    // into the working directory.
    void getPendingChangelist() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        tmoxtest::DevServer server;
        QVERIFY2(StartServer(server,
                             {"workdiron " + QSysInfo::machineHostName() + " ann Main Main " + folder.path(),
                              "changelist Main Main ann pending 1000 Work",
                              "changelistaction checkin Main/a.c version=1 local=" + folder.filePath("a.c")}),
                 server.error().c_str());
        CConnectionContext context(CZQString(kTrackerHost), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        DefaultGetOptions get;
        const int start = AtRest(context);
        QCOMPARE(int(adapter.GetChangelist(&context, nullptr, get.options, CZQString("Main"), 1)), 0);
        QCOMPARE(UseCount(context), start);
        QFile got(folder.filePath("a.c"));
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), QByteArray("alpha"));
        QVERIFY(TextOutRecorder::OfKind(kZazoTextError).isEmpty());
        context.Disconnect(true);
    }

    void fileObject() {
        tmoxtest::DevServer server;
        QVERIFY2(StartServer(server, {"file Main/sub/c.c text 1 1000 gamma"}), server.error().c_str());
        CConnectionContext context(CZQString("Eclipse"), true);
        TestAdapter adapter;
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        // Only the last component of the file path counts.
        std::unique_ptr<CMOXFileListObj> item(adapter.GetFileObject(
            &context, CZQString("Main"), CZQString("/Main/"), CZQString("some\\where/a.c"), false, nullptr));
        QVERIFY(item);
        QCOMPARE(Q(item->m_name), QStringLiteral("a.c"));
        QVERIFY(!adapter.GetFileObject(&context, CZQString("Main"), CZQString("Main"), CZQString("none.c"),
                                       false, nullptr));
        // A folder is listed from its parent: the listing's first entry, a
        // repository.
        std::unique_ptr<CMOXFileListObj> folder(adapter.GetFileObject(
            &context, CZQString("Main"), CZQString("Main/sub/"), CZQString("sub"), true, nullptr));
        QVERIFY(folder);
        QVERIFY(folder->IsRepository());
        context.Disconnect(true);
    }

    // The local files of committed changelists' actions, where this
    // machine has a working directory of their repository.
    void changedFilesList() {
        tmoxtest::DevServer server;
        QVERIFY2(StartServer(server,
                             {"workdiron " + QSysInfo::machineHostName() + " ann Main Main /work/tmp/main"}),
                 server.error().c_str());
        CConnectionContext context(CZQString("Eclipse"), true);
        TestAdapter adapter;
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        // The list is built in memory and the server supplies only the working directories. The
        // two events differ in nothing but the repository, and just Main has a directory here, so
        // one path is expected: the directory joined with the event's name.
        CMOXChangelistList list;
        auto* changelist = new CMOXChangelist();
        for (const char* repository : {"Main", "Elsewhere"}) {
            auto* event = new CMOXChangelistCheckInEvent();
            event->m_branch = CZQString("Main");
            event->m_repository = CZQString(repository);
            event->m_name = CZQString("a.c");
            changelist->AddEventToList(event);
        }
        list.AddChangelist(changelist);
        CZQStringList stale;
        FillList(stale, {"/old"});
        // An older entry is put in first to show that the update replaces the list. If it
        // appended, the count below would be 2 rather than 1.
        context.SetFileStatusesToUpdate(stale);
        adapter.UpdateChangedFilesList(&context, list);
        QCOMPARE(context.GetFileStatusesToUpdate().GetCount(), 1u);
        QCOMPARE(Q(*context.GetFileStatusesToUpdate().GetStringAt(1)), QStringLiteral("/work/tmp/main/a.c"));
        // None of them with a working directory: the list ends empty.
        changelist->GetEventAtNonConst(1)->m_repository = CZQString("Elsewhere");
        adapter.UpdateChangedFilesList(&context, list);
        QCOMPARE(context.GetFileStatusesToUpdate().GetCount(), 0u);
        // The changelist was allocated above and handed to the list, so its contents are released
        // here explicitly.
        list.EmptyListAndDeleteContents();
        context.Disconnect(true);
    }

    // The chooser links the item to the chosen changelist and hands its id,
    // name and branch back.
    void attachChangelist() {
        tmoxtest::DevServer server;
        QVERIFY2(StartServer(server, {"changelist Main Main ann pending 1000 Work"}), server.error().c_str());
        CConnectionContext context(CZQString(kTrackerHost), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        CZQStringList ids, names, branches;
        bool committed = true;
        const int start = AtRest(context);
        // A starting value that none of the expected results uses, so a call that never assigned
        // its status cannot look like success.
        uint8_t status = 0xEE;
        // The step runs while AttachChangelist is waiting in its dialog. OK must be off until a
        // row is selected; clicking it is what makes the link and fills the three lists.
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CZazoSelectChangelistDlg>([](CZazoSelectChangelistDlg& dialog) {
                CMOXTreeWidget* tree = dialog.GetPane()->GetTreeWidget();
                QVERIFY(!dialog.GetOKButton()->isEnabled());
                QVERIFY(tree->topLevelItemCount() > 0);
                tree->topLevelItem(0)->setSelected(true);
                QVERIFY(dialog.GetOKButton()->isEnabled());
                dialog.GetOKButton()->click();
            })});
        driver.Run([&] {
            status = adapter.AttachChangelist(
                &context, nullptr, ids, names, branches, 1, 101, CZQString("tracker.example"), 80,
                CZQString(), CZQString("Tracker Sample"), CZQString("details"), CZQString(), &committed,
                kDefect, CZQString("Defect"), CZQString("Brin Del"));
        });
        QVERIFY(driver.Done());
        QCOMPARE(int(status), 0);
        QCOMPARE(UseCount(context), start);
        // Each list gets one entry for the one changelist chosen, and the id comes back as text.
        // Positions count from 1. The entries at the same position in the three lists belong
        // together.
        QCOMPARE(ids.GetCount(), 1u);
        QCOMPARE(Q(*ids.GetStringAt(1)), QStringLiteral("1"));
        QCOMPARE(Q(*names.GetStringAt(1)), QStringLiteral("Work"));
        QCOMPARE(Q(*branches.GetStringAt(1)), QStringLiteral("Main"));
        QVERIFY(!committed);  // chosen under "My Pending"
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        QCOMPARE(LinkCount(context, 1), 1u);
        context.Disconnect(true);
    }

    // A server failure is its status with the server's text, not 255.
    void commitServerFailure() {
        tmoxtest::DevServer server;
        QVERIFY2(StartServer(server, {}, {"--fault", "error-type=1652"}), server.error().c_str());
        CConnectionContext context(CZQString(kTrackerHost), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        const int start = AtRest(context);
        QCOMPARE(int(adapter.CommitChangelist(&context, nullptr, CZQString("Main"), 1)), 16);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError),
                 QStringList{"Fault switch: error reply for request type 1652."});
        QCOMPARE(UseCount(context), start);
        context.Disconnect(true);
    }

    // The changelist shown for the host, closed again: nothing changed.
    void viewChangelist() {
        tmoxtest::DevServer server;
        QVERIFY2(StartServer(server, {"changelist Main Main ann committed 1000 Old"}),
                 server.error().c_str());
        CConnectionContext context(CZQString(kTrackerHost), true);
        TestAdapter adapter;
        const int start = AtRest(context);
        // The stale entry shows that viewing clears the list of files to update even when the user
        // changes nothing. The flag starts as true for the same reason: it must be written as
        // false.
        CZQStringList stale;
        FillList(stale, {"/old"});
        context.SetFileStatusesToUpdate(stale);
        bool changed = true;
        int result = -1;
        QString title;
        // The step accepts any QDialog, so the title is kept and compared afterwards to make sure
        // that the right window was closed. Rejecting it is necessary, since ViewChangelist does
        // not return while the dialog is open.
        tmoxqtest::Driver driver({tmoxqtest::On<QDialog>([&title](QDialog& dialog) {
            title = dialog.windowTitle();
            dialog.reject();
        })});
        driver.Run(
            [&] { result = adapter.ViewChangelist(&context, nullptr, CZQString("Main"), 1, &changed); });
        QVERIFY(driver.Done());
        QCOMPARE(title, QStringLiteral("Changelists"));
        QCOMPARE(result, 0);
        QVERIFY(!changed);
        QCOMPARE(context.GetFileStatusesToUpdate().GetCount(), 0u);
        QCOMPARE(UseCount(context), start);
        context.Disconnect(true);
    }

    // The three lists must fit the host's buffers: a measure of 255 passes,
    // 256 keeps the chooser open with empty lists.
    void chooserBufferLimit_data() {
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<bool>("accepted");
        // ids "3+1+3" and branches "3+4+3" stay small; names: 3 + length + 3.
        QTest::newRow("255") << 249 << true;
        QTest::newRow("256") << 250 << false;
    }
    // The dialog is run directly, without AttachChangelist around it. That shows that the chooser
    // itself checks the size, fills the lists and makes the link, and that a refused selection
    // leaves both the lists and the server untouched.
    void chooserBufferLimit() {
        QFETCH(int, nameLength);
        QFETCH(bool, accepted);
        tmoxtest::DevServer server;
        QVERIFY2(StartServer(server, {}), server.error().c_str());
        CConnectionContext context(CZQString(kTrackerHost), true);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        // The changelist is made through a request rather than seeded, with a name of exactly the
        // length under test. It is the only one on this server, so it is the first row in the
        // tree.
        uint32_t made = 0xFFFFFFFFu;
        QCOMPARE(int(context.GetDocument().Comms()->NewChangelist("Main", Z(QString(nameLength, 'n')), made,
                                                                  "Main")),
                 0);
        CMOXZQDatabaseConfiguration connection;
        CZQStringList ids, names, branches;
        CZazoSelectChangelistDlg dialog(&context.GetDocument(), nullptr, connection, kDefect,
                                        CZQString("Defect"), 101, 1, ids, names, branches,
                                        CZQString("Crash"));
        bool stayedOpen = false;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CZazoSelectChangelistDlg>([&](CZazoSelectChangelistDlg& shown) {
                shown.GetPane()->GetTreeWidget()->topLevelItem(0)->setSelected(true);
                shown.GetOKButton()->click();
                // An accepted dialog is hidden by the time click returns. Over the limit it is
                // still visible, and then it has to be rejected here, because exec would otherwise
                // never come back.
                stayedOpen = shown.isVisible();
                if (stayedOpen) shown.reject();
            })});
        int answer = -1;
        const QStringList boxes = driver.Run([&] { answer = dialog.exec(); });
        // 1 and 0 are what exec returns for an accepted and a rejected QDialog. In the refused row
        // the 0 comes from the reject in the step above, not from the failed OK.
        QCOMPARE(answer, accepted ? 1 : 0);
        QCOMPARE(stayedOpen, !accepted);
        QCOMPARE(ids.GetCount(), accepted ? 1u : 0u);
        QCOMPARE(names.GetCount(), accepted ? 1u : 0u);
        QCOMPARE(boxes, accepted ? QStringList()
                                 : QStringList{"Unable to attach selected item. Buffer limit exceeded."});
        QCOMPARE(LinkCount(context, made), accepted ? 1u : 0u);
        context.Disconnect(true);
    }

    // Runs without a document or server, since the filter box and the answer drawn from it need
    // neither. The answer follows the filter's setting and not the rows: it changes with the
    // filter although nothing is selected. This is how AttachChangelist can tell its caller
    // whether the chosen changelist was committed.
    void chooserCommittedFilter() {
        CMOXZQDatabaseConfiguration connection;
        CZQStringList ids, names, branches;
        CZazoSelectChangelistDlg dialog(nullptr, nullptr, connection, kDefect, CZQString("Defect"), 101, 1,
                                        ids, names, branches, CZQString());
        QComboBox* filter = dialog.GetPane()->m_comboFilterChangelistsBy;
        QCOMPARE(filter->itemText(0), QStringLiteral("My Pending"));
        // findText gives -1 for an entry that is not there, so the chooser must not offer to list
        // another user's pending changelists.
        QCOMPARE(filter->findText(QStringLiteral("Pending for user...")), -1);
        QVERIFY(!dialog.AreSelectedChangelistsCommitted());
        filter->setCurrentIndex(filter->findText(QStringLiteral("My Committed")));
        QVERIFY(dialog.AreSelectedChangelistsCommitted());
        QVERIFY(!dialog.GetOKButton()->isEnabled());
        QCOMPARE(dialog.GetPane()->m_buttonClose->text(), QStringLiteral("Cancel"));
    }

    // OK wants a changelist row; details, the button and the pane's command
    // alike, exactly one. An action row alone is no changelist.
    void chooserEnablesBySelection_data() {
        QTest::addColumn<QList<int>>("changelistRows");
        QTest::addColumn<bool>("actionRow");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("details");
        QTest::newRow("none") << QList<int>{} << false << false << false;
        QTest::newRow("one changelist") << QList<int>{0} << false << true << true;
        // Two changelists may be attached together, so OK stays on, but details can be shown for
        // one at a time.
        QTest::newRow("two changelists") << QList<int>{0, 1} << false << true << false;
        QTest::newRow("an action row alone") << QList<int>{} << true << false << false;
    }
    void chooserEnablesBySelection() {
        QFETCH(QList<int>, changelistRows);
        QFETCH(bool, actionRow);
        QFETCH(bool, ok);
        QFETCH(bool, details);
        CMOXZQDatabaseConfiguration connection;
        CZQStringList ids, names, branches;
        CZazoSelectChangelistDlg dialog(nullptr, nullptr, connection, kDefect, CZQString("Defect"), 101, 1,
                                        ids, names, branches, CZQString());
        CMOXTreeWidget* tree = dialog.GetPane()->GetTreeWidget();
        // With no document the tree is empty, so the rows are made by hand: two at the top level
        // standing for changelists and one below the first standing for an action. The depth alone
        // tells them apart here, as the rows carry only text. The tree owns them and deletes them
        // with the dialog.
        auto* first = new QTreeWidgetItem(tree, QStringList{"Work"});
        new QTreeWidgetItem(tree, QStringList{"Other"});
        auto* action = new QTreeWidgetItem(first, QStringList{"a.txt"});
        for (int row : changelistRows) tree->topLevelItem(row)->setSelected(true);
        if (actionRow) action->setSelected(true);
        // The button and the pane's command are two separate objects for the same thing, so both
        // are checked; enabling one without the other would leave a way to open details for the
        // wrong selection.
        QCOMPARE(dialog.GetOKButton()->isEnabled(), ok);
        QCOMPARE(dialog.GetPane()->m_buttonDetails->isEnabled(), details);
        QCOMPARE(dialog.GetPane()->GetActions()->actionCLDetails->isEnabled(), details);
    }

    // A tracker server that cannot be reached leaves the project unknown;
    // the chooser still opens, and a cancelled one changes nothing.
    void attachChangelistTrackerUnreachable() {
        // The call is given port 0 for the tracker, so looking up the project cannot succeed. That
        // must stay invisible: the chooser still opens, no error line is written, and cancelling
        // gives status 0 rather than a failure.
        tmoxtest::DevServer server;
        QVERIFY2(StartServer(server, {"changelist Main Main ann pending 1000 Work"}), server.error().c_str());
        CConnectionContext context(CZQString(kTrackerHost), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        const int start = AtRest(context);
        CZQStringList ids, names, branches;
        bool committed = true;
        bool opened = false;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CZazoSelectChangelistDlg>([&opened](CZazoSelectChangelistDlg& dialog) {
                opened = true;
                dialog.reject();
            })});
        uint8_t status = 0xEE;
        driver.Run([&] {
            status = adapter.AttachChangelist(
                &context, nullptr, ids, names, branches, 1, 101, CZQString("tracker.example"), 0, CZQString(),
                CZQString("Tracker Sample"), CZQString("details"), CZQString(), &committed, kDefect,
                CZQString("Defect"), CZQString(kTrackerHost));
        });
        QVERIFY(opened);
        QCOMPARE(int(status), 0);
        // The flag was set to true beforehand and must still be true, because a cancelled choice
        // writes none of the caller's results. The sum of the three counts below is 0 only if each
        // list is empty.
        QVERIFY(committed);
        QCOMPARE(ids.GetCount() + names.GetCount() + branches.GetCount(), 0u);
        QVERIFY(TextOutRecorder::OfKind(kZazoTextError).isEmpty());
        QCOMPARE(UseCount(context), start);
        QCOMPARE(LinkCount(context, 1), 0u);
        context.Disconnect(true);
    }

    // Each file checked in carries its link to the host's item (from the
    // tracker add-in only), with the item's numbers and details text; no
    // attach dialog opens whatever the option set asks, and the set keeps
    // its own links. The caller's statuses and new versions get one entry
    // per file.
    void checkinLinksEachFile_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("links");
        QTest::newRow("tracker add-in") << QString(kTrackerHost) << 1;
        QTest::newRow("another host") << QStringLiteral("Eclipse") << 0;
    }
    // Checks the request as the server received it, then the caller's own objects. The link is
    // added for this one check-in, and the option set, which already has a link of its own, must
    // come out with exactly that one.
    void checkinLinksEachFile() {
        QFETCH(QString, host);
        QFETCH(int, links);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        tmoxtest::DevServer server;
        tmoxtest::RequestRecord record;
        QStringList recording;
        // The recorder supplies the server arguments that make it write down its requests. They
        // have to be given at the start, as raw arguments and not as seed lines.
        for (const std::string& arg : record.ServerArgs()) recording << QString::fromStdString(arg);
        QVERIFY2(StartServer(server, {CheckedOutHere(folder.path())}, recording), server.error().c_str());
        QVERIFY(MakeWorkingDirectory(folder.path(), "Main", "Main"));
        CConnectionContext context(Z(host), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        CZQStringList paths;
        QVERIFY(EditCheckedOut(adapter, folder.path(), paths));
        CMOXDialogDefaults defaults;
        CZazoCheckinOptions options(defaults);
        // This would normally ask for an attach dialog. With no step in the driver, a dialog that
        // opened anyway would appear among the boxes checked below.
        options.SetPromptForIntegration(true);
        CMOXAttachActionList own;
        own.AddAttachActionToList(new CMOXAttachAction(CZQString("Main::Main/own.c"), 7));
        // The options keep a copy of the list. Emptying the original right afterwards is therefore
        // allowed, and the checks at the end still find the entry for own.c.
        options.SetAttachActionList(own);
        own.EmptyListAndDeleteContents();
        CAdvDynamicArray statuses;
        statuses.AddUInt32(99);  // the caller's entries stay in front
        CZQStringList versions;
        const int start = AtRest(context);
        uint8_t status = 99;
        tmoxqtest::Driver driver({});
        const QStringList boxes = driver.Run([&] {
            status = adapter.CheckinFilesAndLinkWithDefect(
                &context, nullptr, options, CZQString("Main"), paths, 1, 101, CZQString("tracker.example"), 80,
                CZQString("Tracker Sample"), CZQString("Crash"), CZQString("On save"), kDefect,
                CZQString("Defect"), Z(host), &statuses, &versions);
        });
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join("|")));
        QCOMPARE(int(status), 0);
        QCOMPARE(CheckinsSent(record), size_t(1));
        CMOXRequestCheckinFile sent;
        QVERIFY(record.ReadLast(CMOXRequestCheckinFile::kType, sent));
        QCOMPARE(int(sent.m_event.m_attachActions.GetCount()), links);
        // The flag on the request follows the link: 1 for the tracker's host and 0 for another, so
        // the server is not told to attach something that was not sent.
        QCOMPARE(int(sent.m_attachToIssues), links);
        if (links) {
            const CMOXAttachAction* link = sent.m_event.m_attachActions.GetAttachAction(1);
            QCOMPARE(Q(link->m_qualifiedFileName), QStringLiteral("Main::Main/a.c"));
            QCOMPARE(link->m_itemKind, kDefect);
            QCOMPARE(link->m_itemNumber, 1);
            QCOMPARE(link->m_itemRecordID, 101u);
            QCOMPARE(Q(link->m_comment),
                     QStringLiteral("Defect Summary: Crash;\nDefect Description: On save;\n"
                                    "Type: 1684431732;\nType Name: Defect;\n"
                                    "Caller Name: Corvane BrindelPro2011;\n"));
            // One name argument fills both the connection name and the database name, so the two
            // expectations are the same on purpose.
            QCOMPARE(Q(link->m_trackerDatabase.GetConnectionName()), QStringLiteral("Tracker Sample"));
            QCOMPARE(Q(link->m_trackerDatabase.GetZQDatabaseName()), QStringLiteral("Tracker Sample"));
            QCOMPARE(Q(link->m_trackerDatabase.GetZQServerIP()), QStringLiteral("tracker.example"));
            QCOMPARE(link->m_trackerDatabase.GetZQServerPort(), 80);
        }
        // The option set is as the caller left it.
        QVERIFY(options.GetPromptForIntegration());
        QCOMPARE(options.GetAttachActionList().GetCount(), 1u);
        QCOMPARE(Q(options.GetAttachActionList().GetAttachAction(1)->m_qualifiedFileName),
                 QStringLiteral("Main::Main/own.c"));
        // One entry of the caller's plus one for the file checked in makes 2. The 99 stays at
        // position 1 and the new status 0 follows it, so a caller that reuses its array must start
        // reading after its own entries.
        QCOMPARE(statuses.GetCount(), 2u);
        QCOMPARE(statuses.GetUInt32At(1), 99u);
        QCOMPARE(statuses.GetUInt32At(2), 0u);
        QCOMPARE(versions.GetCount(), 1u);
        // The new version is returned as text. The file was seeded at version 1, so the check-in
        // makes it 2.
        QCOMPARE(Q(*versions.GetStringAt(1)), QStringLiteral("2"));
        QCOMPARE(UseCount(context), start);
        context.Disconnect(true);
    }

    // The files are listed once, and the check-in takes that list: one
    // file-list request, and each line the listing writes (a file the
    // server does not hold) reaches the host once; the new versions come
    // from the check-in itself, with no listing after it.
    void checkinListsTheFilesOnce_data() {
        QTest::addColumn<bool>("withVersions");
        QTest::newRow("statuses only") << false;
        QTest::newRow("with new versions") << true;
    }
    void checkinListsTheFilesOnce() {
        QFETCH(bool, withVersions);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        tmoxtest::DevServer server;
        tmoxtest::RequestRecord record;
        QStringList recording;
        for (const std::string& arg : record.ServerArgs()) recording << QString::fromStdString(arg);
        QVERIFY2(StartServer(server, {CheckedOutHere(folder.path())}, recording), server.error().c_str());
        QVERIFY(MakeWorkingDirectory(folder.path(), "Main", "Main"));
        CConnectionContext context(CZQString(kTrackerHost), true);
        TestAdapter adapter;
        CZQStringList paths;
        QVERIFY(EditCheckedOut(adapter, folder.path(), paths));
        // c.c is neither on the server nor on disk, unlike a.c, which is checked out and edited.
        // The listing must write one line about it, and a second listing would write that line
        // again.
        paths.AddStringToList(Z(folder.filePath("c.c")));
        // Counted beforehand because fetching the file during the preparation may have listed
        // files as well. The difference afterwards belongs to the check-in alone.
        const size_t listedBefore = record.All(1659).size();
        TextOutRecorder::Attach(context);
        CMOXDialogDefaults defaults;
        CZazoCheckinOptions options(defaults);
        CAdvDynamicArray statuses;
        CZQStringList versions;
        const uint8_t status = adapter.CheckinFilesAndLinkWithDefect(
            &context, nullptr, options, CZQString("Main"), paths, 1, 101, CZQString("tracker.example"), 80,
            CZQString("Tracker Sample"), CZQString("Crash"), CZQString("On save"), kDefect, CZQString("Defect"),
            CZQString(kTrackerHost), &statuses, withVersions ? &versions : nullptr);
        // The missing file does not make the run fail. It gets no status entry either: two paths
        // go in, one status comes out, so the statuses cannot be matched to the paths by position
        // when a file was not found.
        QCOMPARE(int(status), 0);
        QCOMPARE(record.All(1659).size() - listedBefore, size_t(1));
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError),
                 QStringList{"File \"Main/c.c\" could not be found in Tavrin: (CmdStatus=6), Record not found; the "
                             "selected item may not exist."});
        // The host is told the new version in both rows, even when the caller passes no list for
        // it.
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextInformation), QStringList{"New Version=2"});
        QCOMPARE(statuses.GetCount(), 1u);
        QCOMPARE(statuses.GetUInt32At(1), 0u);
        if (withVersions) QCOMPARE(versions.GetCount(), 1u);
        if (withVersions) QCOMPARE(Q(*versions.GetStringAt(1)), QStringLiteral("2"));
        context.Disconnect(true);
    }

    // Asked to show the changelists afterwards, the link-and-check-in shows
    // the mainline's changelists once, none chosen, even where the option
    // set names a changelist: after a check-in, and also when the folders
    // it was given hold no files.
    void checkinShowsTheChangelistsNoneChosen_data() {
        QTest::addColumn<bool>("folders");
        QTest::newRow("a file checked in") << false;
        QTest::newRow("folders without files") << true;
    }
    void checkinShowsTheChangelistsNoneChosen() {
        QFETCH(bool, folders);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        tmoxtest::DevServer server;
        tmoxtest::RequestRecord record;
        QStringList recording;
        for (const std::string& arg : record.ServerArgs()) recording << QString::fromStdString(arg);
        // The ids follow the order of the seeds: "Alpha work" is 1 and "Zed work" is 2. Both start
        // without actions, so a single action in changelist 2 at the end can only be the check-in.
        QVERIFY2(StartServer(server, {"changelist Main Main ann pending 1000 Alpha work",
                                      "changelist Main Main ann pending 1000 Zed work", CheckedOutHere(folder.path())},
                             recording),
                 server.error().c_str());
        QVERIFY(MakeWorkingDirectory(folder.path(), "Main", "Main"));
        CConnectionContext context(CZQString(kTrackerHost), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        CZQStringList paths;
        // The folder variant passes a mapped but empty folder in place of a file. There is nothing
        // to check in, yet the changelists must still be shown and the status must still be 0.
        if (folders) {
            QVERIFY(QDir(folder.path()).mkpath("empty"));
            QVERIFY(MakeWorkingDirectory(folder.filePath("empty"), "Main", "Main/empty"));
            FillList(paths, {folder.filePath("empty")});
        } else {
            QVERIFY(EditCheckedOut(adapter, folder.path(), paths));
        }
        CMOXDialogDefaults defaults;
        CZazoCheckinOptions options(defaults);
        options.SetShowPendingChangelists(true);
        options.SetChangelistID(2);
        if (folders) options.SetHostOptionBits(0x1);
        const int start = AtRest(context);
        // Both values start as failures. If the dialog never fills, rows stays at -1 and
        // namedOneSelected stays true, so the checks after the run cannot pass by default.
        int shown = 0, rows = -1;
        bool namedOneSelected = true;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXChangelistsDlg>([&](CMOXChangelistsDlg& dialog) {
            ++shown;
            CMOXTreeWidget* tree = dialog.GetPane() ? dialog.GetPane()->GetTreeWidget() : nullptr;
            // The tree may still be filling when the dialog appears, so the step waits up to ten
            // seconds for both rows before it looks at the selection. Looking too early would find
            // nothing selected simply because nothing was there.
            if (tree && QTest::qWaitFor([tree] { return tree->topLevelItemCount() > 1; }, 10000)) {
                rows = tree->topLevelItemCount();
                namedOneSelected = false;
                for (int i = 0; i < rows; ++i) {
                    const CMOXChangelist* changelist = CMOXChangelistsPane::ChangelistOfRow(tree->topLevelItem(i));
                    if (changelist && changelist->GetDBRecordID() == 2 && tree->topLevelItem(i)->isSelected())
                        namedOneSelected = true;
                }
            }
            // Rejected whatever was found, since the check-in call is waiting for the dialog to
            // close.
            dialog.reject();
        })});
        uint8_t status = 99;
        driver.Run([&] {
            status = adapter.CheckinFilesAndLinkWithDefect(
                &context, nullptr, options, CZQString("Main"), paths, 1, 101, CZQString("tracker.example"), 80,
                CZQString("Tracker Sample"), CZQString("Crash"), CZQString("On save"), kDefect, CZQString("Defect"),
                CZQString(kTrackerHost), nullptr, nullptr);
        });
        QVERIFY(driver.Done());
        QCOMPARE(int(status), 0);
        if (folders) {
            QCOMPARE(CheckinsSent(record), size_t(0));
        } else {
            // The check-in went into the changelist the option set names.
            std::unique_ptr<CMOXChangelistList> named = Fetch(context, 2);
            const CMOXChangelist* changelist = named ? named->FetchChangelistAt(1) : nullptr;
            QVERIFY(changelist);
            QCOMPARE(changelist->GetEventCount(), 1u);
            named->EmptyListAndDeleteContents();
        }
        QCOMPARE(shown, 1);
        QCOMPARE(rows, 2);
        QVERIFY(!namedOneSelected);
        // The run works with the setting but must not change it in the caller's option set, even
        // though the dialog has already been shown.
        QVERIFY(options.GetShowPendingChangelists());
        QCOMPARE(UseCount(context), start);
        context.Disconnect(true);
    }

    // A mainline that asks for check-in comments: the prompt comes once.
    // Cancelled, nothing is checked in and the connection goes back;
    // answered, the check-in sends that comment, also for an option set of
    // another kind (a host's text the run ignores), which is left as it was
    // afterwards.
    void checkinCommentAskedOnce_data() {
        QTest::addColumn<bool>("ownKind");
        QTest::addColumn<bool>("answer");
        QTest::newRow("cancelled") << true << false;
        QTest::newRow("answered") << true << true;
        QTest::newRow("another kind, cancelled") << false << false;
        QTest::newRow("another kind, answered") << false << true;
    }
    void checkinCommentAskedOnce() {
        QFETCH(bool, ownKind);
        QFETCH(bool, answer);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        tmoxtest::DevServer server;
        tmoxtest::RequestRecord record;
        QStringList recording;
        for (const std::string& arg : record.ServerArgs()) recording << QString::fromStdString(arg);
        QVERIFY2(StartServer(server, {CheckedOutHere(folder.path())}, recording), server.error().c_str());
        QVERIFY(MakeWorkingDirectory(folder.path(), "Main", "Main"));
        CConnectionContext context(CZQString(kTrackerHost), true);
        // The minimum comment length is a server option, so it is set through a connection of its
        // own before the baseline is taken. The current options are copied and one field is
        // changed, which leaves the others as they were; the cache is then refreshed so that the
        // check-in reads the new value.
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CMOXClientCacheManager* cache = context.ClientCache();
        std::shared_ptr<CMOXOptions> current = cache->GetServerOptions(nullptr);
        QVERIFY(current);
        CMOXOptions options(*current);
        options.m_minCommentLengthForCheckin = 7;
        QCOMPARE(int(cache->SetServerOptions(&options)), 0);
        cache->RefreshServerOptions(nullptr);
        context.Disconnect(false);
        TestAdapter adapter;
        CZQStringList paths;
        QVERIFY(EditCheckedOut(adapter, folder.path(), paths));
        const int start = AtRest(context);
        CMOXDialogDefaults defaults;
        CZazoCheckinOptions checkin(defaults);
        // "4;" is text that the check-in options do not accept: FromString returns false and the
        // set counts as invalid from then on. The run goes ahead with it all the same, and the
        // check at the end confirms that it was not turned into a valid one on the way.
        if (!ownKind) QVERIFY(!checkin.FromString(CZQString("4;")));
        QCOMPARE(checkin.IsValid(), ownKind);
        int asked = 0;
        tmoxqtest::Driver driver({});
        // Called for a modal window that no step claims. Only the comments dialog is counted and
        // answered; returning false says that any other window was not handled here.
        driver.Otherwise([&](QWidget* modal) {
            auto* dialog = qobject_cast<CGenericFilesCommentsDlg*>(modal);
            if (!dialog) return false;
            ++asked;
            // The text is typed in both cases, so the cancelled rows also show that a comment
            // already entered is dropped. Its 13 characters satisfy the minimum of 7 set above.
            dialog->m_peditComments->setPlainText("fixed at last");
            tmoxqtest::ActFromTheEventLoop(dialog, [dialog, answer] { answer ? dialog->accept() : dialog->reject(); });
            return true;
        });
        uint8_t status = 0;
        driver.Run([&] {
            status = adapter.CheckinFilesAndLinkWithDefect(
                &context, nullptr, checkin, CZQString("Main"), paths, 1, 101, CZQString("tracker.example"),
                80, CZQString("Tracker Sample"), CZQString(), CZQString(), kDefect, CZQString("Defect"),
                CZQString(kTrackerHost), nullptr, nullptr);
        });
        QCOMPARE(asked, 1);
        // Cancelling gives 76 and sends no check-in at all, so the file stays checked out with the
        // user's edit. The status started as 0, which means that the 76 was really returned.
        QCOMPARE(int(status), answer ? 0 : 76);
        QCOMPARE(CheckinsSent(record), size_t(answer ? 1 : 0));
        if (answer) {
            CMOXRequestCheckinFile sent;
            QVERIFY(record.ReadLast(CMOXRequestCheckinFile::kType, sent));
            QCOMPARE(Q(sent.m_event.GetComment()), QStringLiteral("fixed at last"));
        }
        QCOMPARE(checkin.IsValid(), ownKind);
        QCOMPARE(UseCount(context), start);
        context.Disconnect(true);
    }

    // Nothing the host named is on the server: no check-in, the list
    // step's status.
    void checkinNothingToLink() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        tmoxtest::DevServer server;
        tmoxtest::RequestRecord record;
        QStringList recording;
        for (const std::string& arg : record.ServerArgs()) recording << QString::fromStdString(arg);
        QVERIFY2(StartServer(server, {}, recording), server.error().c_str());
        QVERIFY(MakeWorkingDirectory(folder.path(), "Main", "Main"));
        CConnectionContext context(CZQString(kTrackerHost), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        CMOXDialogDefaults defaults;
        CZazoCheckinOptions options(defaults);
        CZQStringList paths;
        // The file exists neither on disk nor on the server, so the listing finds nothing and the
        // run ends there. No status entry is added, since those are written per file that was
        // found.
        FillList(paths, {folder.filePath("none.c")});
        const int start = AtRest(context);
        CAdvDynamicArray statuses;
        adapter.CheckinFilesAndLinkWithDefect(&context, nullptr, options, CZQString("Main"), paths, 1, 101,
                                              CZQString("tracker.example"), 80, CZQString("Tracker Sample"),
                                              CZQString(), CZQString(), kDefect, CZQString("Defect"),
                                              CZQString(kTrackerHost), &statuses, nullptr);
        QCOMPARE(CheckinsSent(record), size_t(0));
        QCOMPARE(statuses.GetCount(), 0u);
        QCOMPARE(UseCount(context), start);
        context.Disconnect(true);
    }

    // A check-in and link the server refuses: the caller reports it (a line
    // to the host) and the check-in shows no box of its own.
    void checkinAndLinkRefusedShowsNoBoxOfItsOwn() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        tmoxtest::DevServer server;
        tmoxtest::RequestRecord record;
        // The fault goes in front of the recorder's arguments, and both reach the server raw. The
        // request is still recorded although it is refused, which is what lets the test read it
        // back below.
        QStringList extra{"--fault", "member-error-type=1577"};
        for (const std::string& arg : record.ServerArgs()) extra << QString::fromStdString(arg);
        QVERIFY2(StartServer(server, {"checkout ann Main Main/a.c exclusive computer=" +
                                      QSysInfo::machineHostName() + " " + folder.path()}, extra),
                 server.error().c_str());
        QVERIFY(MakeWorkingDirectory(folder.path(), "Main", "Main"));
        CConnectionContext context(CZQString(kTrackerHost), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        CMOXDialogDefaults defaults;
        CZQString qualified;
        QVERIFY(ConstructTavrinToVIZor5QualifiedFilenameWithLocalPath(
            CZQString("Main"), CZQString("Main/a.c"), Z(folder.path()), qualified));
        CZQStringList paths;
        FillList(paths, {Q(qualified)});
        CZazoGetOptions get{CZQString()};
        // GetStringAt returns a pointer that may be null, so it is checked before it is
        // dereferenced. The get brings a.c into the folder, where the edit below turns it into
        // something worth checking in.
        QCOMPARE(int(adapter.GetHistoricalFile(&context, nullptr,
                                               paths.GetStringAt(1) ? *paths.GetStringAt(1) : CZQString(),
                                               CZQString(), get, CZQString())),
                 0);
        QFile file(folder.filePath("a.c"));
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        file.write("alpha 2");
        file.close();
        // Lines written by the get are dropped here, so that an error found afterwards must come
        // from the check-in.
        TextOutRecorder::Lines().clear();
        CZazoCheckinOptions options(defaults);
        CAdvDynamicArray statuses;
        uint8_t status = 0;
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] {
            status = adapter.CheckinFilesAndLinkWithDefect(
                &context, nullptr, options, CZQString("Main"), paths, 1, 101, CZQString("tracker.example"), 80,
                CZQString("Tracker Sample"), CZQString("Crash"), CZQString("On save"), kDefect,
                CZQString("Defect"), CZQString(kTrackerHost), &statuses, nullptr);
        });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("\n")));
        QVERIFY(status != 0);
        // A refused file still gets its entry, unlike one that was not found: the caller sees one
        // status for it, and that status is not 0.
        QCOMPARE(statuses.GetCount(), 1u);
        QVERIFY(statuses.GetUInt32At(1) != 0u);
        QVERIFY(!TextOutRecorder::OfKind(kZazoTextError).isEmpty());
        CMOXRequestCheckinFile sent;
        QVERIFY(record.ReadLast(CMOXRequestCheckinFile::kType, sent));
        // This mark travels in the request and tells the server that the caller does the linking
        // itself. It is sent with a check-in that fails just as with one that succeeds.
        QCOMPARE(int(sent.m_linkedByCaller), 1);
        // The user's edit stays.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("alpha 2"));
        file.close();
        context.Disconnect(true);
    }

    // A tracker check-in links every file to the item; other hosts link none.
    // Its check-ins tell the server that the caller links them.
    void checkinLinkedToItem() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        tmoxtest::DevServer server;
        tmoxtest::RequestRecord record;
        QStringList recording;
        for (const std::string& arg : record.ServerArgs()) recording << QString::fromStdString(arg);
        QVERIFY2(StartServer(server, {"checkout ann Main Main/a.c exclusive computer=" +
                                      QSysInfo::machineHostName() + " " + folder.path()}, recording),
                 server.error().c_str());
        QVERIFY(MakeWorkingDirectory(folder.path(), "Main", "Main"));
        CConnectionContext context(CZQString(kTrackerHost), true);
        TextOutRecorder::Attach(context);
        TestAdapter adapter;
        CMOXDialogDefaults defaults;
        // The tracker's add-in names files by qualified names.
        CZQString qualified;
        QVERIFY(ConstructTavrinToVIZor5QualifiedFilenameWithLocalPath(
            CZQString("Main"), CZQString("Main/a.c"), Z(folder.path()), qualified));
        CZQStringList paths;
        // Unlike the tests that pass a plain local path, this one passes the qualified name, and
        // the same string serves for both the get and the check-in.
        FillList(paths, {Q(qualified)});
        // Checked out to this folder, got by the host's own get, then edited.
        CZazoGetOptions get{CZQString()};
        const uint8_t got = adapter.GetHistoricalFile(
            &context, nullptr, paths.GetStringAt(1) ? *paths.GetStringAt(1) : CZQString(), CZQString(), get,
            CZQString());
        QCOMPARE(int(got), 0);
        QFile file(folder.filePath("a.c"));
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        file.write("alpha 2");
        file.close();
        TextOutRecorder::Lines().clear();
        CZazoCheckinOptions options(defaults);
        CAdvDynamicArray statuses;
        CZQStringList versions;
        // Taken after the get, which has already used this context, so that the comparison below
        // covers the check-in alone.
        const int start = AtRest(context);
        const uint8_t status = adapter.CheckinFilesAndLinkWithDefect(
            &context, nullptr, options, CZQString("Main"), paths, 1, 101, CZQString("tracker.example"), 80,
            CZQString("Tracker Sample"), CZQString("Crash"), CZQString("On save"), kDefect,
            CZQString("Defect"), CZQString(kTrackerHost), &statuses, &versions);
        QCOMPARE(UseCount(context), start);
        QCOMPARE(int(status), 0);
        QCOMPARE(statuses.GetCount(), 1u);
        QCOMPARE(statuses.GetUInt32At(1), 0u);
        QCOMPARE(Q(*versions.GetStringAt(1)), QStringLiteral("2"));
        CMOXRequestCheckinFile sent;
        QVERIFY(record.ReadLast(CMOXRequestCheckinFile::kType, sent));
        QCOMPARE(int(sent.m_linkedByCaller), 1);
        QCOMPARE(int(sent.m_attachToIssues), 1);
        // The mark was on the request but must not stay on the caller's options; otherwise a later
        // ordinary check-in with the same set would claim to be linked by its caller.
        QVERIFY(!options.GetLinkedByCaller());
        // The option set keeps its own links.
        QCOMPARE(options.GetAttachActionList().GetCount(), 0u);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextInformation), QStringList{"New Version=2"});
        // The server holds the link of the new version to the item (number 1).
        // The integration itself never reads an item's linked files (that
        // reply is left out of its message factory): for this check the
        // reply is read as the desktop client reads it.
        using Reply = CMOXRequestGetChangeObjectListForZQCoreItemResp;
        const uint16_t replyType = CMOXRequestGetChangeObjectListForZQCoreItem::kType;
        // Confirms that the reply is indeed one that the integration leaves out. If that ever
        // changes, this fails first and shows that the registration below is no longer needed.
        QVERIFY(MOXZazoIsRemovedRequestType(true, replyType));
        // The registration lives as long as this object. The factory is shared by the whole
        // process, so it has to be put back even when a failing comparison leaves the function
        // early, and the destructor sees to that. The object must exist before the request below
        // is sent, or its reply could not be built.
        struct ReadAsDesktop {
            uint16_t type;
            explicit ReadAsDesktop(uint16_t t) : type(t) {
                CZQRequestFactory::Register(CZQRequestFactory::kResponse, type,
                                            []() -> CZQRequest* { return new Reply(); });
            }
            ~ReadAsDesktop() { CZQRequestFactory::Unregister(CZQRequestFactory::kResponse, type); }
        } readAsDesktop(replyType);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CMOXChangeObjectList* raw = nullptr;
        QCOMPARE(int(context.GetDocument().Comms()->GetChangeObjectListForZQCoreItem(
                     CZQString("Main"), CZQString(), kDefect, 1, raw)),
                 0);
        // The raw pointer comes from the call, and from here on the unique_ptr owns the list. The
        // objects inside are released separately with EmptyListAndDeleteContents.
        std::unique_ptr<CMOXChangeObjectList> changes(raw);
        QVERIFY(changes);
        // The query uses item number 1, the number given to the check-in, not the record id 101.
        // Exactly one entry is expected, and its end version 2 ties the link to the version just
        // checked in rather than to the one that was checked out.
        QCOMPARE(changes->GetCount(), 1u);
        QVERIFY(Q(changes->FetchChangeObjectAt(1)->m_filePath).endsWith(QStringLiteral("Main/a.c")));
        QCOMPARE(changes->FetchChangeObjectAt(1)->m_endVersion, 2u);
        changes->EmptyListAndDeleteContents();
        context.Disconnect(true);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included here, after the class. Without it the meta-object code would be missing, and
// with it the private slots that QtTest runs as tests.
TMOX_QTEST_CLASS(ZazoChangelistOperationsTest)
#include "ZazoChangelistOperations_test.moc"
