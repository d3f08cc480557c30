// The document's cloaked repositories for the connection's user, credential
// changes reaching the connections and the saved connection, the server's
// connection settings and key pair, and what a logout keeps.
#include <QtTest>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/PasswordScrambler.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "protocol/CMOXRequestSession.h"
#include "records/CMOXEventContainer.h"
#include "records/CMOXFileListObj.h"
#include "records/MOX_Constants.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxtest::Text;

using tmoxqtest::ClientSettingsPath;

// A document whose connection belongs to user.
struct UserDoc {
    // Public, since the tests reach through it to the connection and the cloak calls.
    CMOXClientDoc doc;
    // Setting the name on the connection is enough for the cloak calls, which go by the
    // connection's user: no log-on and no server is needed.
    explicit UserDoc(const char* user) { doc.Comms()->SetUserName(CZQString(user)); }
};

// The row is allocated here and handed over raw. Once a list has taken it, the list deletes it,
// unless a filter call removes it without deleting; then the caller must.
CMOXFileListObj* Row(const char* repository, const char* name) {
    auto* row = new CMOXFileListObj();
    row->m_repositoryPath = CZQString(repository);
    row->m_name = CZQString(name);
    return row;
}

// List positions count from 1, so the loop runs up to and including GetCount(). The names come
// back in list order, which lets a test compare order and content at once.
std::vector<std::string> Names(const CMOXFileList& list) {
    std::vector<std::string> names;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) names.push_back(Text(list.FetchMOXFileListObjAt(i)->m_name));
    return names;
}

// What the first background connection would log on with.
void AsyncCredentials(CMOXClientDoc& doc, CZQString& user, CZQString& password) {
    // Holders count from 0, unlike the record lists. A failed QVERIFY returns from this helper
    // only and leaves user and password empty, so the caller's comparison with the expected user
    // name then fails as well.
    CMOXAsyncCommsHolder* holder = doc.AsyncCommsManager()->HolderAt(0);
    QVERIFY(holder);
    // The holder stays locked until ReleaseCommsLock() below. No checking macro may stand between
    // the two, because its early return would leave the lock held.
    CMOXAsyncComms* comms = holder->GetAndLockComms();
    CZQString address, key, description;
    int64_t port = 0;
    bool sso = false, exAuth = false, compress = false;
    comms->GetConnectionParameters(address, port, key, user, password, description, sso, exAuth, compress);
    holder->ReleaseCommsLock();
}

}  // namespace

// The slots share no members: each builds its own documents, and those that need a server's
// answers start a DevServer of their own. What documents do share is the settings file, and the
// repository tree test uses that to carry a cloak from one document to another.
class CMOXClientDocSessionTest : public QObject {
    Q_OBJECT

private slots:
    // Walks one cloak list through adding, lookup, listing and removal, switching the connection's
    // user midway to show that entries belong to the user who made them.
    void cloakedRepositoriesOfTheConnectionsUser() {
        UserDoc ann("ann");
        QVERIFY(!ann.doc.DoesUserHaveCloakedItems(CZQString("Main")));
        // The slashes at both ends are deliberate: the entry is matched and listed below as
        // Main/src/lib, without them.
        QVERIFY(ann.doc.AddCloakedRepo(CZQString("Main"), CZQString("/Main/src/lib/")));
        QVERIFY(ann.doc.AddCloakedRepo(CZQString("Main"), CZQString("Main/doc")));
        // Starts as true so that the false checked below must have been written by the call.
        // Main/src/lib/a is cloaked only through its parent, hence not an exact match.
        bool exact = true;
        QVERIFY(ann.doc.IsRepoCloaked(CZQString("Main"), CZQString("Main/src/lib/a"), &exact));
        QVERIFY(!exact);
        // A cloak covers whole path parts, not a text prefix: Main/src/libx begins with
        // Main/src/lib but is a different repository.
        QVERIFY(!ann.doc.IsRepoCloaked(CZQString("Main"), CZQString("Main/src/libx")));
        QVERIFY(ann.doc.DoesUserHaveCloakedItems(CZQString("Main")));
        CZQStringList below;
        // Of the two cloaks only Main/src/lib lies under Main/src; Main/doc must stay out, so the
        // count is 1.
        ann.doc.BuildCloakedRepoListForRepo(CZQString("Main"), CZQString("Main/src"), below);
        QCOMPARE(below.GetCount(), 1u);
        QCOMPARE(Text(*below.GetStringAt(1)), std::string("Main/src/lib"));
        // Another user of the same list sees none of ann's.
        ann.doc.Comms()->SetUserName(CZQString("bob"));
        QVERIFY(!ann.doc.IsRepoCloaked(CZQString("Main"), CZQString("Main/src/lib")));
        QVERIFY(!ann.doc.DoesUserHaveCloakedItems(CZQString("Main")));
        // The refusal must also leave ann's entry in place, which her own successful removal two
        // lines on confirms.
        QVERIFY(!ann.doc.RemoveCloakedRepo(CZQString("Main"), CZQString("Main/doc")));
        ann.doc.Comms()->SetUserName(CZQString("ann"));
        QVERIFY(ann.doc.RemoveCloakedRepo(CZQString("Main"), CZQString("Main/doc")));
        QVERIFY(!ann.doc.IsRepoCloaked(CZQString("Main"), CZQString("Main/doc")));
    }

    void cloakedItemsFilteredOutOfAList() {
        const struct {
            const char* name;
            const char* user;  // the connection's user
            const char* repository;
            bool deleteRemoved;
            std::vector<std::string> kept;
        } rows[] = {
            // The second and fourth rows lie in cloaked repositories.
            {"second and fourth cloaked", "ann", "Main", true, {"a", "c", "e"}},
            {"removed rows left to the caller", "ann", "Main", false, {"a", "c", "e"}},
            {"the repository itself cloaked", "ann", "Main/src/lib", true, {"a", "b", "c", "d", "e"}},
            {"another user's cloaks", "bob", "Main", true, {"a", "b", "c", "d", "e"}},
        };
        // Each row gets a fresh document, so no cloak carries over from the row before.
        for (const auto& row : rows) {
            UserDoc doc("ann");
            QVERIFY(doc.doc.AddCloakedRepo(CZQString("Main"), CZQString("Main/src/lib")));
            QVERIFY(doc.doc.AddCloakedRepo(CZQString("Main"), CZQString("Main/tools")));
            // The switch comes after the cloaks are added, so they are ann's in every row and the
            // bob row filters with none of his own.
            doc.doc.Comms()->SetUserName(CZQString(row.user));
            auto* list = new CMOXFileList();
            // With ann connected and Main listed, b is in a cloaked repository and d is below one.
            // The others are near misses: c is in the parent of a cloak, and e is in Main/toolsx,
            // which only shares its beginning with Main/tools. The pointers are kept because rows
            // taken out of the list can't be reached through it any more.
            std::vector<CMOXFileListObj*> made = {Row("Main", "a"), Row("Main/src/lib", "b"), Row("Main/src", "c"),
                                                  Row("Main/tools/x", "d"), Row("Main/toolsx", "e")};
            for (CMOXFileListObj* item : made) QVERIFY(list->AddMOXFileListObjToList(item, false, false));
            std::unique_ptr<CMOXFileList> owned(list);
            // The result is true in every row, also where nothing is taken out. Listing
            // Main/src/lib itself keeps all five rows, even b, although that repository is
            // cloaked.
            QVERIFY2(doc.doc.FilterCloakedItemsOutOfList(CZQString("Main"), CZQString(row.repository), list,
                                                         row.deleteRemoved),
                     row.name);
            QVERIFY2(Names(*list) == row.kept, row.name);
            // Without deleting, the removed rows are the caller's (ASan checks both ways).
            if (!row.deleteRemoved && row.kept.size() == 3) {
                // Positions 1 and 3 are b and d, the two rows the filter took out. Where all five
                // are kept the list still owns them, and deleting here would free them twice.
                delete made[1];
                delete made[3];
            }
        }
        UserDoc doc("ann");
        CMOXFileList* none = nullptr;
        // A null list is accepted as nothing to filter: the call succeeds and the pointer stays
        // null.
        QVERIFY(doc.doc.FilterCloakedItemsOutOfList(CZQString("Main"), CZQString("Main"), none, true));
        QVERIFY(!none);
    }

    // Another window's cloak reaches the repository trees when the saved
    // options are read again.
    void cloakingOfTheRepositoryTreesFollowsTheSettings() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line", "repo Main/src/lib"}),
                 server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        CMOXBranchRepoFileModelManager& manager = doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>();
        // The lookup that follows expects its item at once, so the fetch must not be left to the
        // background.
        manager.SetForceSynchronousFetch(true);
        CMOXRepoTreeModelItem* item = manager.GetBranchTreeModel()->FindModelItemForRepo(CZQString("Main"), CZQString("Main/src/lib"));
        QVERIFY(item);
        // This is the state before the change. The same item pointer is asked again at the end, so
        // reading the options has to update the existing tree item.
        QVERIFY(!item->IsCloaked());
        // The stored stamp has whole seconds: the other write comes in a later one.
        for (CZQString now; CVRDateTime(kDateTimeNowGMT).GetShortDateTimeGMT(now, true) ==
                            doc.GetCloakedRepoList().GetTimestamp();)
            QTest::qWait(50);
        {
            // Plays the other window. It never logs on; it needs only the same user name, as
            // cloaks count per user. The block ends its life before the first document reads the
            // options.
            UserDoc other("ann");
            // Cloaks the parent, not the item's own repository, so Main/src/lib has to turn
            // cloaked through Main/src.
            QVERIFY(other.doc.AddCloakedRepo(CZQString("Main"), CZQString("Main/src")));
            QVERIFY(other.doc.SetSavedOptions(nullptr));
        }
        // Until this read the first document knows nothing of the cloak; its list and its tree are
        // both expected to follow from this one call.
        QVERIFY(doc.GetSavedOptions(nullptr));
        QVERIFY(doc.IsRepoCloaked(CZQString("Main"), CZQString("Main/src/lib")));
        QVERIFY(item->IsCloaked());
    }

    void credentialChangesReachTheConnectionsAndTheSettings() {
        const struct {
            const char* name;
            bool password;  // else the user name
            const char* stored;
            bool kept;
        } rows[] = {
            {"password", true, "", true},
            {"password, logons not saved", true, "SaveLogonSettings:false\n", false},
            {"user name", false, "SaveLogonSettings:true\n", true},
            {"user name, logons not saved", false, "SaveLogonSettings:false\n", false},
        };
        const CZQString secret("n3w s3cret"), name("carol");
        for (const auto& row : rows) {
            // Written before the document is made, so it can't start from the previous row's
            // settings.
            QVERIFY(tmoxqtest::WriteClientSettings(row.stored));
            CMOXClientDoc doc;
            QVERIFY(doc.Comms()->SetConnectionParameters("127.0.0.1", 4900, CZQString(), "ann", "old", "tests", false,
                                                         false, false) == 0);
            // Gives the background connections ann and old to start from, so the checks below can
            // also compare the half of the credentials that a change leaves alone.
            doc.AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
            QVERIFY2(row.password ? doc.ChangeOurPassword(secret) : doc.ChangeOurUsername(name), row.name);
            CZQString user, password;
            AsyncCredentials(doc, user, password);
            QCOMPARE(Text(user), std::string(row.password ? "ann" : "carol"));
            QCOMPARE(Text(password), std::string(row.password ? "n3w s3cret" : "old"));
            CZQString mainPassword, mainUser, address, key, description;
            int64_t port = 0;
            bool sso, exAuth, compress;
            doc.Comms()->GetConnectionParameters(address, port, key, mainUser, mainPassword, description, sso, exAuth,
                                                 compress);
            QCOMPARE(Text(mainUser), Text(user));
            QCOMPARE(Text(mainPassword), Text(password));

            std::map<std::string, std::string> pairs = tmoxtest::SettingsPairs(ClientSettingsPath());
            // Searches the raw file for a part of the new password, so it would be found under
            // whichever key it was written in plain text.
            QVERIFY2(!tmoxtest::Has(tmoxtest::TempDir::read(ClientSettingsPath()), "s3cret"), row.name);
            if (row.password) {
                // The key is present and filled even when logons are not saved, so only decrypting
                // the value tells the two password rows apart.
                QVERIFY(pairs.count("Password") && !pairs["Password"].empty());
                QVERIFY(!pairs.count("Username"));
                CZQString plain;
                DecryptString(pairs["Password"].c_str(), plain, kSettingsPasswordKey);
                QCOMPARE(Text(plain), std::string(row.kept ? "n3w s3cret" : ""));
            } else {
                // A change of name writes the name alone; the password in use, old, must not reach
                // the file along with it.
                QVERIFY(!pairs.count("Password"));
                QCOMPARE(pairs["Username"], std::string(row.kept ? "carol" : ""));
            }
        }
    }

    // The server's connection settings and a new key pair: each refusal,
    // also a session the server ended, is told with the prefix and the
    // server's reason (no log-off follows to tell it), and the call fails.
    void connectionSettingsAndKeyPairThroughTheServer() {
        // The fault switches take the request type as text. The expected messages below spell the
        // same numbers out, 1830 for settings and 1831 for the key pair, so a changed kType needs
        // those texts changed too.
        const std::string settings = std::to_string(CMOXRequestGetConnectionSettingsXML::kType);
        const std::string keyPair = std::to_string(CMOXRequestRegenKeyPair::kType);
        const struct {
            const char* name;
            // Extra arguments for the server. The last two rows add error-status=17 to the same
            // error reply and still expect the same message as the plain refusals.
            std::vector<std::string> faults;
            bool keyPair;
            const char* shown;  // the box's text; none on success
        } rows[] = {
            {"settings", {}, false, nullptr},
            {"key pair", {}, true, nullptr},
            {"settings refused",
             {"--fault", "error-type=" + settings},
             false,
             "Error retrieving connection settings: Fault switch: error reply for request type 1830."},
            {"key pair refused",
             {"--fault", "error-type=" + keyPair},
             true,
             "Error generating new key pair: Fault switch: error reply for request type 1831."},
            {"settings, the session ended",
             {"--fault", "error-type=" + settings, "--fault", "error-status=17"},
             false,
             "Error retrieving connection settings: Fault switch: error reply for request type 1830."},
            {"key pair, the session ended",
             {"--fault", "error-type=" + keyPair, "--fault", "error-status=17"},
             true,
             "Error generating new key pair: Fault switch: error reply for request type 1831."},
        };
        for (const auto& row : rows) {
            std::vector<std::string> args = {"--user", "ann:pw"};
            args.insert(args.end(), row.faults.begin(), row.faults.end());
            // Faults are given on the command line, so each row needs a server of its own. They
            // name a single request type, which lets the log-on below still succeed.
            tmoxtest::DevServer server;
            QVERIFY2(server.Start(args), server.error().c_str());
            CMOXClientDoc doc;
            QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
            CZQString text;
            bool ok = false;
            const QStringList shown = tmoxqtest::MessagesDuring([&] {
                ok = row.keyPair ? doc.GenerateNewServerKeyPair(nullptr, text) : doc.GetConnectionSettingsXML(nullptr, text);
            });
            QCOMPARE(ok, row.shown == nullptr);
            if (ok) {
                QVERIFY2(shown.isEmpty(), row.name);
                // Looks for a fixed piece of the answer only; the rest of the key or the settings
                // may vary.
                QVERIFY2(Text(text).find(row.keyPair ? "devserver-public-key-" : "<ServerSettings>") != std::string::npos,
                         row.name);
                continue;
            }
            // Exactly one box is expected. row.shown can't be null here: the comparison of ok with
            // it above would have ended the test.
            QVERIFY2(shown == QStringList{row.shown}, qPrintable(QString(row.name) + ": " + shown.join("|")));
        }
    }

    // A history asked for without a repository is refused with a reason the
    // history pane can show, before any progress is shown.
    void repositoryHistoryWithoutARepositoryGivesItsReason() {
        CMOXClientDoc doc;
        CMOXEventContainerList* events = nullptr;
        // Starts with leftover text and a status of 0, so both the reason and the 11 checked below
        // must come from the call.
        CZQString error("left from before");
        uint8_t status = 0;
        const QStringList shown = tmoxqtest::MessagesDuring([&] {
            status = doc.GetRepositoryHistory(nullptr, CZQString("Main"), CZQString("Main"), nullptr, CVRDateTime(),
                                              true, false, events, error);
        });
        QCOMPARE(int(status), 11);
        QCOMPARE(Text(error), std::string("Invalid repository."));
        QVERIFY(!events);
        QVERIFY(shown.isEmpty());
    }

    // Fills in both kinds of state, what belongs to the user and what came from the server, then
    // clears once and checks that only the second kind is gone.
    void logoutKeepsTheUsersOwnState() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        doc.GetUserOptions().SetCompressTransactions(true);
        QVERIFY(doc.AddCloakedRepo(CZQString("Main"), CZQString("Main/src")));
        doc.AddActivityLogLine("got Main/src");
        auto* saved = new CVRConnectionInfo();
        saved->m_name = CZQString("dev");
        saved->m_address = CZQString("127.0.0.1");
        saved->m_port = server.port();
        QVERIFY(doc.GetConnectionInfoList()->Add(saved, true, false));
        // Without cached server options the null check after the logout would pass without showing
        // anything.
        tmoxqtest::CacheServerOptions(doc);

        doc.ClearMemberVariablesOnLogout();

        QVERIFY(!doc.ClientCache()->GetClientCache().GetServerOptions());
        QVERIFY(!doc.Comms()->IsLoggedOn());
        QVERIFY(doc.GetUserOptions().GetCompressTransactions());
        QVERIFY(doc.IsRepoCloaked(CZQString("Main"), CZQString("Main/src")));
        // The line was added without a line end; the log supplies it.
        QCOMPARE(Text(CZQString(doc.GetActivityLog())), std::string("got Main/src\n"));
        QCOMPARE(doc.GetConnectionInfoList()->GetCount(), 1u);
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output must be included here, after the
// class definition.
TMOX_QTEST_CLASS(CMOXClientDocSessionTest)
#include "CMOXClientDocSession_test.moc"
