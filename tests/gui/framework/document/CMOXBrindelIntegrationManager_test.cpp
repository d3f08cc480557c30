// The issue tracker's integration library through our stand-in: which
// interface version is driven and what keeps a library from loading, the
// tracker connection of a document (opened by the first operation, kept
// while nothing changes, closed at logout), the operations with and without
// a usable library, and the texts of the result codes.
#include <QtTest>

#include <QWidget>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXBrindelIntegrationManager.h"
#include "gui/framework/document/CMOXBrindelLibraryInterface.h"
#include "protocol/CMOXRequestUser.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ZQStandIn.h"

namespace {

using tmoxqtest::StandIn;

const char* const kLibrary = tmoxqtest::kZQStandInLibrary;
constexpr uint32_t kDefect = kZQItemDefect;
constexpr uint32_t kTestCase = kZQItemTestCase;
constexpr uint32_t kRequirement = kZQItemRequirement;

// Two calls with the same server give equal records, and the session manager has to take them for
// the same connection. Most of these values come back in the text of ConnectLine(), so a change
// here needs the same change there.
CMOXZQDatabaseConfiguration Connection(const char* server = "alm.example") {
    CMOXZQDatabaseConfiguration c;
    c.SetConnectionName(CZQString("ALM"));
    c.SetZQServerIP(CZQString(server));
    c.SetZQServerPort(8443);
    c.SetZQDatabaseName(CZQString("Project"));
    c.SetZQDatabaseID(12);
    c.SetZQProjectUUID(CZQString("uuid-12"));
    c.SetRSAPublicKey(CZQString("KEY"));
    return c;
}

QString ConnectLine(int version, const char* server = "alm.example", const char* password = "accepted") {
    const QString key = version == 1 ? QStringLiteral("-") : QStringLiteral("KEY");
    const int exAuth = version == 1 ? -1 : 0;
    // Each arg() call fills the lowest numbered places still open: version goes to %1, the pair of
    // server and password to %2 and %3, exAuth to %4 and key to %5. The calls must therefore stay
    // in the order of the numbers.
    return QStringLiteral("connect %1 server=%2 port=8443 user=ann.tracker password=%3 sso=0 exauth=%4 key=%5 "
                          "mask=ffff project=uuid-12 id=12 name=Project\n")
        .arg(version)
        .arg(QString::fromUtf8(server), QString::fromUtf8(password))
        .arg(exAuth)
        .arg(key);
}

// A document that records the issues it was asked to show itself.
struct RecordingDoc : CMOXClientDoc {
    // Ids in the order of the calls, so a test can check which issues were asked for and also that
    // no further call came.
    std::vector<uint32_t> viewed;
    // Takes the place of the document's own defect window. When the library cannot show a defect,
    // the operation ends here as an entry in viewed and no window opens.
    void LaunchMOXViewZQDefectDlg(QWidget* /*parent*/, uint32_t recordID,
                                  const CMOXZQDatabaseConfiguration* /*config*/) override {
        viewed.push_back(recordID);
    }
};

// A window with a child the operations are started from.
struct Window {
    QWidget top;
    // top is declared before child because members are built in that order and child needs its
    // parent. top deletes child, so nothing here does.
    QWidget* child = new QWidget(&top);
    // The operations are handed child, but the library is expected to get the top-level window, so
    // the handle is that of top.
    QString Handle() { return QString::number(static_cast<qulonglong>(top.winId())); }
};

QString ShowLine(uint32_t type, uint32_t id, int edit, Window& window) {
    const char* name = type == kDefect ? "dfct" : type == kTestCase ? "tstc" : "rqmt";
    return QStringLiteral("show 1 %1:%2 edit=%3,%3 window=%4\n").arg(QString::fromLatin1(name)).arg(id).arg(edit).arg(
        window.Handle());
}

// ann's document logged in to a devserver, with the stand-in loaded (its
// options set before Open) and its call log emptied.
struct LoggedIn {
    // Members are destroyed in reverse order, so doc goes before standIn and server. The document
    // can then still close its connection and release the library while both exist.
    tmoxtest::DevServer server;
    StandIn standIn;
    std::unique_ptr<RecordingDoc> doc;
    Window window;

    // Stops at the first step that fails and returns false; the tests then print server.error().
    // What the library reports while it loads, such as its version, has to be set on standIn
    // before this call.
    bool Open() {
        if (!server.Start({"--user", "ann:pw"})) return false;
        doc = std::make_unique<RecordingDoc>();
        if (!tmoxqtest::LogInToDevServer(*doc, server)) return false;
        // The library is loaded by now and has logged its initialize, version and table lines.
        // Without this they would stand in front of the first operation's lines in a test's first
        // Take().
        standIn.Clear();
        return true;
    }
    // doc is null before Open() and again after doc.reset(), so this may be called only in
    // between.
    CMOXBrindelIntegrationManager& manager() { return doc->GetBrindelIntegrationManager(); }
};

}  // namespace

class CMOXBrindelLibraryInterfaceTest : public QObject {
    Q_OBJECT

private slots:
    // Each row loads and unloads the library once and compares the log of both halves. Versions 1,
    // 4 and 5 have a table: a reported 2 or 3 is driven as 1, and a reported 7, above the highest,
    // as 5.
    void drivesTheVersionTheLibraryReports() {
        struct Row {
            const char* name;
            // reported is the version the library gives. table steers its answer to the request
            // for a table: 0 hands out the one asked for, 1 none, 2 one of another version. A
            // nonzero initialize makes the first call fail.
            int32_t reported, table, initialize;
            uint32_t driven;  // 0: no table
            const char* loadLog;
            const char* unloadLog;
        };
        // A table of the wrong version is given back during the load already ("free table 6"), so
        // that row has no free line at unload. deinitialize is expected in every row, even after a
        // failed initialize.
        const Row rows[] = {
            {"zero", 0, 0, 0, 1, "initialize 5 0\nversion\ntable 1\n", "free table 1\ndeinitialize\n"},
            {"two", 2, 0, 0, 1, "initialize 5 0\nversion\ntable 1\n", "free table 1\ndeinitialize\n"},
            {"three", 3, 0, 0, 1, "initialize 5 0\nversion\ntable 1\n", "free table 1\ndeinitialize\n"},
            {"four", 4, 0, 0, 4, "initialize 5 0\nversion\ntable 4\n", "free table 4\ndeinitialize\n"},
            {"five", 5, 0, 0, 5, "initialize 5 0\nversion\ntable 5\n", "free table 5\ndeinitialize\n"},
            {"seven", 7, 0, 0, 5, "initialize 5 0\nversion\ntable 5\n", "free table 5\ndeinitialize\n"},
            {"table of another version", 5, 2, 0, 0, "initialize 5 0\nversion\ntable 5\nfree table 6\n",
             "deinitialize\n"},
            {"no table", 5, 1, 0, 0, "initialize 5 0\nversion\ntable 5\n", "deinitialize\n"},
            {"initialisation fails", 5, 0, 1, 0, "initialize 5 0\n", "deinitialize\n"},
        };
        for (const Row& row : rows) {
            StandIn standIn;
            QVERIFY(standIn.ready());
            standIn.Set("version", row.reported);
            standIn.Set("table", row.table);
            standIn.Set("initialize", row.initialize);
            {
                // The constructor loads the library at once when its no-load flag is false, so the
                // options had to be set before this line. The inner block ends the object, which
                // gives the unload lines checked after it.
                CMOXBrindelLibraryInterface library(false);
                QVERIFY2(standIn.Take() == QString::fromUtf8(row.loadLog), row.name);
                QVERIFY2(library.HasInterface() == (row.driven != 0), row.name);
                QVERIFY2((library.GetInterface_V1() != nullptr) == (row.driven == 1), row.name);
                QVERIFY2((library.GetInterface_V4() != nullptr) == (row.driven == 4), row.name);
                QVERIFY2((library.GetInterface_V5() != nullptr) == (row.driven == 5), row.name);
                bool add = true, edit = true, view = true;
                // An operation has to agree with the getters: it answers kZQResultNoSession
                // exactly when no table was accepted, whichever version is driven.
                const uint32_t code = library.GetBrindelItemSecurity(kDefect, 1, add, edit, view);
                QVERIFY2((code == kZQResultNoSession) == (row.driven == 0), row.name);
                // Drops whatever the security query logged, so that the comparison after the block
                // sees the destructor's calls alone.
                standIn.Clear();
            }
            QVERIFY2(standIn.Take() == QString::fromUtf8(row.unloadLog), row.name);
        }
    }

    void noLoadFlagLeavesTheLibraryAlone() {
        StandIn standIn;
        {
            CMOXBrindelLibraryInterface library(true);
            QVERIFY(!library.HasInterface());
            // The flag also has to hold for an outright load request, not just for the
            // constructor. The empty log below shows that not even initialize was called.
            library.LoadZQLibrary();
            QVERIFY(!library.HasInterface());
        }
        QCOMPARE(standIn.Log(), QString());
    }

    // The first row shows that the copy does load. A refusal in a later row thus comes from what
    // that row changes and not from a broken copy.
    void loadsOnlyASafelyKeptLibraryFile() {
        tmoxtest::TempDir dir;
        const std::string copy = dir.file("libzqintegration.so");
        {
            std::ifstream in(kLibrary, std::ios::binary);
            // The output stream is a temporary that is closed at the end of this statement, so the
            // whole copy is on disk before the first load.
            std::ofstream(copy, std::ios::binary) << in.rdbuf();
        }
        struct Row {
            const char* name;
            std::string path;
            mode_t mode;
            bool loads;
        };
        // 0775 adds the write bit of the group to 0755, and 0757 that of the others; either one is
        // enough for a refusal. The rows with another path keep 0755, so the mode cannot be what
        // stops them.
        const Row rows[] = {
            {"owner writable only", copy, 0755, true},
            {"group writable", copy, 0775, false},
            {"others writable", copy, 0757, false},
            {"relative path", "libzqintegration.so", 0755, false},
            {"a folder", dir.path(), 0755, false},
            {"missing", dir.file("none.so"), 0755, false},
        };
        for (const Row& row : rows) {
            // chmod sets exactly this mode, whatever the umask gave the copy when it was written.
            QCOMPARE(::chmod(copy.c_str(), row.mode), 0);
            StandIn standIn(row.path);
            CMOXBrindelLibraryInterface library(false);
            QVERIFY2(library.HasInterface() == row.loads, row.name);
        }
    }
};

// Tests the operations through a document's manager. The cases that need a tracker connection go
// through LoggedIn, the others do without a log-in.
class CMOXBrindelIntegrationManagerTest : public QObject {
    Q_OBJECT

private slots:
    // Codes 0 and 8 have an empty text, and DisplayErrorForCode() must then show no box at all
    // rather than one with the bare prefix. A code without a text of its own, such as 5 or 11,
    // gives "Unknown error."
    void resultCodeTexts() {
        struct Row {
            uint32_t code;
            const char* text;
        };
        const Row rows[] = {
            {0, ""},
            {1, "Cannot communicate with the server specified in the Pelcor ALM connection."},
            {2, "Unknown error."},
            {3, "Invalid parameter."},
            {4, "You do not have the appropriate Pelcor ALM security permissions."},
            {5, "Unknown error."},
            {6, "An unknown exception occurred."},
            {7, "The Pelcor ALM integration library version is not compatible with the Pelcor ALM Server."},
            {8, ""},
            {9, "This action is not supported by the Pelcor ALM integration library version."},
            {10, "Unknown error."},
            {11, "Unknown error."},
        };
        QWidget parent;
        for (const Row& row : rows) {
            QCOMPARE(tmoxtest::Text(CMOXBrindelIntegrationManager::ErrorTextForCode(row.code)),
                     std::string(row.text));
            const QStringList shown = tmoxqtest::MessagesDuring([&]() {
                CMOXBrindelIntegrationManager::DisplayErrorForCode(&parent, CZQString("Prefix: "), row.code);
            });
            // An empty text starts with its terminating zero, so *row.text is false for it and the
            // expected list is empty.
            const QStringList expected =
                *row.text ? QStringList{QStringLiteral("Prefix: ") + QString::fromUtf8(row.text)} : QStringList{};
            QCOMPARE(shown, expected);
        }
    }

    // The path names no file, so there is no interface to work with. Viewing a defect is the one
    // operation with a way out, as the document shows it itself; the others report an error or
    // withhold the rights.
    void withoutALibraryEveryOperationFails() {
        StandIn standIn("/nonexistent/libzqintegration.so");
        RecordingDoc doc;
        Window window;
        CMOXBrindelIntegrationManager& manager = doc.GetBrindelIntegrationManager();
        const CMOXZQDatabaseConfiguration c = Connection();
        QStringList shown = tmoxqtest::MessagesDuring([&]() { manager.ViewBrindelItem(window.child, kDefect, 7, c); });
        QCOMPARE(shown, QStringList());
        QCOMPARE(doc.viewed, std::vector<uint32_t>{7});

        struct Row {
            const char* name;
            std::function<void()> run;
            const char* shown;
        };
        bool edited = true;
        CAdvDynamicArray ids;
        const Row rows[] = {
            {"view a test case", [&]() { manager.ViewBrindelItem(window.child, kTestCase, 8, c); },
             "Cannot view the Pelcor ALM item: Unknown error."},
            {"add", [&]() { manager.AddBrindelItem(window.child, kRequirement, c, &ids); },
             "Cannot add a Pelcor ALM item: Unknown error."},
            {"edit", [&]() { edited = manager.EditBrindelItem(window.child, kDefect, 7, c); },
             "Cannot edit the Pelcor ALM item: Unknown error."},
        };
        for (const Row& row : rows) {
            shown = tmoxqtest::MessagesDuring(row.run);
            QVERIFY2(shown == QStringList{QString::fromUtf8(row.shown)}, row.name);
        }
        // The failed edit has to set edited to false, as it starts as true. viewed still has just
        // the defect from above, so the test case was not passed to the document.
        QVERIFY(!edited);
        QCOMPARE(ids.GetCount(), 0u);
        QCOMPARE(doc.viewed.size(), size_t(1));

        // The array is given up to the call: items.items must be null afterwards even though
        // nothing could be unlocked, so the test does not delete it. type and id start at values
        // that are not in the list, which shows that a failure leaves them untouched.
        _mixedItemIDList_v1 items{2, new _mixedItemID_v1[2]{{kDefect, 7}, {kDefect, 9}}};
        uint32_t type = kTestCase, id = 42;
        QCOMPARE(manager.UnLockBrindelItems(window.child, &items, type, id, c), kZQResultNoSession);
        QVERIFY(items.items == nullptr);
        QCOMPARE(type, kTestCase);
        QCOMPARE(id, 42u);

        for (const uint32_t kind : {kDefect, kTestCase, kRequirement}) {
            // For a defect each flag starts at the opposite of what is expected, so the call has
            // to write all three. View stays allowed for a defect alone, the kind the document can
            // show itself.
            bool add = true, edit = true, view = false;
            manager.GetBrindelItemSecurity(kind, 0, add, edit, view, c);
            QVERIFY(!add && !edit);
            QCOMPARE(view, kind == kDefect);
        }
    }

    void logoutClosesTheOpenTrackerConnection() {
        LoggedIn ann;
        QVERIFY2(ann.Open(), ann.server.error().c_str());
        CMOXBrindelLibrarySessionManager& sessions = ann.manager().GetSessionManager();

        ann.manager().ViewBrindelItem(ann.window.child, kTestCase, 7, Connection());
        QCOMPARE(ann.standIn.Take(), ConnectLine(5) + ShowLine(kTestCase, 7, 0, ann.window));
        QVERIFY(sessions.IsConnected());
        // A session lasts for one operation and the connection outlives it: after the view there
        // is no active session, yet the manager is still connected.
        QVERIFY(sessions.GetActiveSession() == nullptr);
        // The windows are made inert while the tracker window is open, so both must take input
        // again once the operation is over.
        QVERIFY(ann.window.top.isEnabled() && ann.window.child->isEnabled());
        QVERIFY(!ann.window.top.testAttribute(Qt::WA_TransparentForMouseEvents));

        // The same connection and log-in: no second connect.
        QVERIFY(ann.manager().EditBrindelItem(ann.window.child, kDefect, 9, Connection()));
        QCOMPARE(ann.standIn.Take(), ShowLine(kDefect, 9, 1, ann.window));

        ann.doc->ClearMemberVariablesOnLogout();
        QCOMPARE(ann.standIn.Take(), QStringLiteral("disconnect\n"));
        QVERIFY(!sessions.IsConnected());
        // A second logout, with nothing open, says nothing to the library.
        ann.doc->ClearMemberVariablesOnLogout();
        QCOMPARE(ann.standIn.Log(), QString());
    }

    void anOperationStartedWhileAnotherRunsGetsNoSession() {
        LoggedIn ann;
        QVERIFY2(ann.Open(), ann.server.error().c_str());
        // Holds a session open for the rest of the test, as an operation still under way would. It
        // is declared after ann and so ends before the document whose session manager it uses.
        CMOXBrindelLibrarySession running(ann.manager().GetSessionManager(), ann.doc.get(), Connection());
        QVERIFY(running.IsActive());
        ann.standIn.Clear();
        QStringList shown = tmoxqtest::MessagesDuring(
            [&]() { ann.manager().ViewBrindelItem(ann.window.child, kDefect, 5, Connection()); });
        // The defect goes to the document without a message, as it does without a library, while
        // the test case further down has no such way out and reports an error.
        QCOMPARE(shown, QStringList());
        QCOMPARE(ann.doc->viewed, std::vector<uint32_t>{5});
        shown = tmoxqtest::MessagesDuring(
            [&]() { ann.manager().ViewBrindelItem(ann.window.child, kTestCase, 6, Connection()); });
        QCOMPARE(shown, QStringList{QStringLiteral("Cannot view the Pelcor ALM item: Unknown error.")});
        // Neither attempt may reach the library, and the running session must come through both
        // unharmed.
        QCOMPARE(ann.standIn.Log(), QString());
        QVERIFY(running.IsActive());
    }

    // The helper gets the innermost widget and has to work its way up through the parents to the
    // window. The second pass, with false, shows that it takes back both settings.
    void theWindowChainIsInertWhileTheTrackerWindowIsOpen() {
        Window window;
        QWidget* grandchild = new QWidget(window.child);
        for (const bool on : {true, false}) {
            CMOXBrindelIntegrationManager::QtCocoaModalityHelper(grandchild, on);
            for (QWidget* w : {grandchild, window.child, &window.top}) {
                // A widget in a disabled parent counts as disabled too, so this check alone would
                // pass if only the window were changed. The mouse attribute is not inherited and
                // shows that each widget was set.
                QCOMPARE(w->isEnabled(), !on);
                QCOMPARE(w->testAttribute(Qt::WA_TransparentForMouseEvents), on);
            }
        }
    }

    void logoutWithoutASessionIsQuiet() {
        StandIn standIn;
        CMOXClientDoc doc;
        // Makes sure that the library is loaded. Otherwise the empty log at the end would prove
        // nothing about the logout.
        QVERIFY(doc.GetBrindelIntegrationManager().GetSessionManager().GetInterface().HasInterface());
        standIn.Clear();
        doc.ClearMemberVariablesOnLogout();
        QCOMPARE(standIn.Log(), QString());
    }

    // Three changes in turn: the server's address, the tracker password and single sign-on. The
    // same view follows each one and has to log a disconnect, a new connect and the show line.
    void aChangedConnectionOrLoginReconnects() {
        LoggedIn ann;
        QVERIFY2(ann.Open(), ann.server.error().c_str());
        ann.manager().ViewBrindelItem(ann.window.child, kTestCase, 7, Connection());
        ann.standIn.Clear();

        // Only the case of the server address differs.
        ann.manager().ViewBrindelItem(ann.window.child, kTestCase, 7, Connection("ALM.example"));
        QCOMPARE(ann.standIn.Take(),
                 QStringLiteral("disconnect\n") + ConnectLine(5, "ALM.example") + ShowLine(kTestCase, 7, 0, ann.window));

        // The server stores the new tracker password first; the refresh of the user summary then
        // brings the change to the document. The connection record stays the same, so the
        // reconnect that follows is due to the password alone.
        CMOXRequestSetUserInfo change;
        change.m_userName = CZQString("ann");
        change.m_trackerPasswordSet = true;
        change.m_trackerPassword = CZQString("t-changed");
        QCOMPARE(ann.doc->Comms()->SetUserInfo(change), uint8_t(0));
        QVERIFY(ann.doc->ClientCache()->RefreshCurrentUserSummary(nullptr));
        ann.manager().ViewBrindelItem(ann.window.child, kTestCase, 7, Connection("ALM.example"));
        QCOMPARE(ann.standIn.Take(), QStringLiteral("disconnect\n") + ConnectLine(5, "ALM.example", "other") +
                                     ShowLine(kTestCase, 7, 0, ann.window));

        // Single sign-on switched on for the product log-in closes the
        // connection too; with a tracker user name it is still sent as 0.
        ann.doc->Comms()->SetUseSSO(true);
        ann.manager().ViewBrindelItem(ann.window.child, kTestCase, 7, Connection("ALM.example"));
        QCOMPARE(ann.standIn.Take(), QStringLiteral("disconnect\n") + ConnectLine(5, "ALM.example", "other") +
                                         ShowLine(kTestCase, 7, 0, ann.window));
    }

    // The reason follows the operation's own prefix. Code 8 has an empty text, so that connect
    // fails without a message.
    void aFailedConnectSaysWhy() {
        struct Row {
            int32_t code;
            const char* shown;  // null: nothing
        };
        const Row rows[] = {
            {1, "Cannot add a Pelcor ALM item: Cannot communicate with the server specified in the Pelcor ALM "
                "connection."},
            {7, "Cannot add a Pelcor ALM item: The Pelcor ALM integration library version is not compatible with "
                "the Pelcor ALM Server."},
            {8, nullptr},
        };
        for (const Row& row : rows) {
            LoggedIn ann;
            // This fails the tracker's connect and not the log-in to the devserver, so Open()
            // still succeeds and the failure comes with the add.
            ann.standIn.Set("connect", row.code);
            QVERIFY2(ann.Open(), ann.server.error().c_str());
            CAdvDynamicArray ids;
            const QStringList shown = tmoxqtest::MessagesDuring(
                [&]() { ann.manager().AddBrindelItem(ann.window.child, kDefect, Connection(), &ids); });
            QCOMPARE(shown, row.shown ? QStringList{QString::fromUtf8(row.shown)} : QStringList{});
            QVERIFY(!ann.manager().GetSessionManager().IsConnected());
            QCOMPARE(ids.GetCount(), 0u);
        }
    }

    void itemOperationsOnAnOpenConnection() {
        LoggedIn ann;
        QVERIFY2(ann.Open(), ann.server.error().c_str());
        StandIn& standIn = ann.standIn;
        Window& window = ann.window;
        CMOXBrindelIntegrationManager& manager = ann.manager();
        const CMOXZQDatabaseConfiguration c = Connection();

        // An added item's id is kept once; a refused add keeps nothing and
        // shows nothing.
        CAdvDynamicArray ids;
        manager.AddBrindelItem(window.child, kRequirement, c, &ids);
        manager.AddBrindelItem(window.child, kRequirement, c, &ids);
        QCOMPARE(ids.GetCount(), 1u);
        // Positions in the array count from 1.
        QCOMPARE(ids.GetUInt32At(1), 1001u);
        standIn.Set("result", kZQResultNoPermission);
        // A new id, because 1001 is in the list already: a refused add that was kept by mistake
        // would go unnoticed as a duplicate.
        standIn.Set("newid", 1002);
        QCOMPARE(tmoxqtest::MessagesDuring([&]() { manager.AddBrindelItem(window.child, kRequirement, c, &ids); }),
                 QStringList());
        QVERIFY(!manager.EditBrindelItem(window.child, kDefect, 7, c));
        QCOMPARE(ids.GetCount(), 1u);
        // Back to success, so that the refusal does not carry over to the unlock rows, which
        // expect 0.
        standIn.Set("result", 0);

        struct Unlock {
            int32_t locked;
            uint32_t type, id;
            const char* freed;
        };
        // With locked 0 the caller's type stays and id changes from 42 to 0xFFFFFFFF. With locked
        // 1 both name an item of the list, defect 7. The list the library returns is handed back
        // to it in either case, null or not.
        for (const Unlock& row : {Unlock{0, kTestCase, 0xFFFFFFFFu, "free items null\n"},
                                  Unlock{1, kDefect, 7, "free items list\n"}}) {
            standIn.Set("locked", row.locked);
            standIn.Clear();
            _mixedItemIDList_v1 items{2, new _mixedItemID_v1[2]{{kDefect, 7}, {kDefect, 9}}};
            uint32_t type = kTestCase, id = 42;
            QCOMPARE(manager.UnLockBrindelItems(window.child, &items, type, id, c), 0u);
            QVERIFY(items.items == nullptr);
            QCOMPARE(type, row.type);
            QCOMPARE(id, row.id);
            // The unlock line gives the length of the list and its first item, so two items
            // starting with defect 7 read "unlock 2 dfct:7".
            QCOMPARE(standIn.Take(),
                     QStringLiteral("unlock 2 dfct:7 window=%1\n").arg(window.Handle()) + QString::fromUtf8(row.freed));
        }

        struct Rights {
            int32_t kinds;
            bool add, edit, view;
        };
        // kinds is a set of bits: 1 is add, 2 is view and 4 is edit, so 7 grants all three. The
        // bits do not follow the order of the fields add, edit, view.
        for (const Rights& row : {Rights{7, true, true, true}, Rights{1, true, false, false},
                                  Rights{2, false, false, true}, Rights{4, false, true, false},
                                  Rights{0, false, false, false}}) {
            standIn.Set("security", row.kinds);
            // Each flag starts at the opposite of its expected value, so a flag the call leaves
            // alone fails the row.
            bool add = !row.add, edit = !row.edit, view = !row.view;
            manager.GetBrindelItemSecurity(kTestCase, 0, add, edit, view, c);
            QCOMPARE(add, row.add);
            QCOMPARE(edit, row.edit);
            QCOMPARE(view, row.view);
        }
        // The log holds the lines of all five queries; the check is on the last one, whose result
        // must be freed after use.
        QVERIFY(standIn.Take().endsWith(QStringLiteral("security tstc:0\nfree security\n")));

        // The document gone: the connection closed, the library released.
        ann.doc.reset();
        // The order counts: first the connection, then the table, then the library. manager refers
        // into the destroyed document from here on and must not be used.
        QCOMPARE(standIn.Take(), QStringLiteral("disconnect\nfree table 5\ndeinitialize\n"));
    }

    void aVersionOneLibraryGetsTheShortRecords() {
        LoggedIn ann;
        // Set before Open(), because the version is read while the library loads.
        ann.standIn.Set("version", 1);
        QVERIFY2(ann.Open(), ann.server.error().c_str());
        ann.manager().ViewBrindelItem(ann.window.child, kTestCase, 7, Connection());
        QCOMPARE(ann.standIn.Take(), ConnectLine(1) + ShowLine(kTestCase, 7, 0, ann.window));
    }
};

// The Q_OBJECT classes stand in a .cpp file, so the .moc file has to be included at the end;
// without it their meta-object code would be missing at link time.
TMOX_QTEST_CLASS(CMOXBrindelLibraryInterfaceTest)
TMOX_QTEST_CLASS(CMOXBrindelIntegrationManagerTest)
#include "CMOXBrindelIntegrationManager_test.moc"
