// The cache manager end to end through the devserver: the first connect
// seeds the security and applies the server's default user options once per
// connection; reconnects reuse the connection; logout empties everything.
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXOptions.h"
#include "records/CMOXProxyServerItem.h"
#include "records/CMOXUserOptions.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using Cache = CMOXClientCache;


// Writes of another client that change one category on the server.
bool StoreServerOptions(CMOXComms& comms) {
    // GetServerOptions reports through its out-parameters and returns 0 on success. The options it
    // hands back belong to the caller, so they go straight into a unique_ptr and are freed whether
    // or not the store succeeds.
    CMOXOptions* options = nullptr;
    int32_t kind = 0;
    CVRDateTime when;
    if (comms.GetServerOptions(options, kind, when) != 0) return false;
    std::unique_ptr<CMOXOptions> owned(options);
    // The options go back exactly as they were read. The write alone is expected to move the
    // server's stamp for this category, so no field has to change for a test to see the drop.
    return comms.SetServerOptions(owned.get()) == 0;
}

// The filter lives on the stack and is passed by address, so it stays owned here and is gone when
// the function returns.
bool AddPublicFilter(CMOXComms& comms) {
    CMOXNamedFilter filter;
    filter.m_name = CZQString("Everything");
    return comms.AddNamedFilter(&filter) == 0;
}

}  // namespace

// These tests go through real connections, and each one starts its own server. Connects and
// disconnects have to balance, because the tests also read the use count. Q_OBJECT in a .cpp file
// needs the .moc include at the end of the file, or the meta-object code is missing at link time.
class CMOXClientCacheManagerConnectTest : public QObject {
    Q_OBJECT

private slots:
    void initialConnectSeedsSecurityAndDefaults() {
        struct Row {
            const char* name;
            const char* password;
            bool loggedIn;
        };
        // The failing row has to run first. A successful login records in the saved settings that
        // the defaults were applied, and a document created after it starts with that flag set, so
        // the "wrong password" row would then fail its check for false.
        const Row rows[] = {{"wrong password", "nope", false}, {"right password", "pw", true}};
        // A first start: no settings saved by an earlier session of this
        // process (whose connects recorded the server's defaults as applied).
        QVERIFY(tmoxqtest::WriteClientSettings(""));
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        for (const Row& row : rows) {
            // Each row gets a fresh document, so a cache filled or left empty by one login attempt
            // cannot affect the next.
            CMOXClientDoc doc;
            CMOXClientCacheManager& manager = *doc.ClientCache();
            QCOMPARE(tmoxqtest::PointAtDevServer(doc, server), uint8_t(0));
            // This comes after PointAtDevServer so that the row's own password is the one used for
            // the connect.
            doc.Comms()->SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", row.password,
                                                 "tests", false, false, false);
            const uint8_t status = manager.InitialServerConnect(true, doc.GetUserOptions(), 0, CZQString());
            // A status of 0 means connected. This check and the ones below compare against
            // loggedIn instead of asserting true, so the failing row also proves that a refused
            // login leaves no security, no applied defaults and no received flag behind.
            QVERIFY2((status == 0) == row.loggedIn, row.name);
            QVERIFY2(manager.IsLoggedIn() == row.loggedIn, row.name);
            QVERIFY2((manager.GetClientCache().GetSecurity() != nullptr) == row.loggedIn, row.name);
            QVERIFY2(manager.GetClientCache().GetDefaultUserOptionsApplied() == row.loggedIn, row.name);
            QVERIFY2(doc.GetUserOptions().GetReceivedDefaultUserOptions() == row.loggedIn, row.name);
            // A successful connect keeps one use of the connection open, which has to be released
            // before the document goes away. The refused row has no use to give back.
            if (row.loggedIn) doc.Comms()->ServerDisconnect(false);
        }
        // The options remember that the server's defaults were applied: the
        // next session asks only for the required values.
        CMOXClientDoc later;
        // This document never connects, so a true flag here can come only from the saved settings.
        QVERIFY(later.GetUserOptions().GetReceivedDefaultUserOptions());
    }

    // The saved settings are not cleared here. The first connect must therefore report the
    // defaults as applied even if an earlier test already recorded them: the rule is per
    // connection, not per saved flag.
    void defaultsAppliedOncePerConnection() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXClientDoc doc;
        CMOXClientCacheManager& manager = *doc.ClientCache();
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, server), uint8_t(0));
        bool applied = false;
        QCOMPARE(manager.ServerConnect(true, doc.GetUserOptions(), applied), uint8_t(0));
        QVERIFY(applied);
        QVERIFY(doc.GetUserOptions().GetReceivedDefaultUserOptions());
        // The variable still holds true from the first connect, so the check below passes only if
        // ServerConnect actively writes false when it reuses the connection.
        QCOMPARE(manager.ServerConnect(false, doc.GetUserOptions(), applied), uint8_t(0));
        QVERIFY(!applied);
        // Each successful connect adds one use, even on a connection that is already open: two
        // connects give 2. The disconnect below takes it to 1, the document's own ServerConnect
        // brings it back to 2, and the last two disconnects release both.
        QCOMPARE(doc.Comms()->GetUseCount(), 2);
        doc.Comms()->ServerDisconnect(false);
        QCOMPARE(doc.ServerConnect(false), uint8_t(0));
        QCOMPARE(doc.Comms()->GetUseCount(), 2);
        doc.Comms()->ServerDisconnect(false);
        doc.Comms()->ServerDisconnect(false);
    }

    void logoutEmptiesEverything() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXClientDoc doc;
        CMOXClientCacheManager& manager = *doc.ClientCache();
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, server), uint8_t(0));
        QCOMPARE(manager.InitialServerConnect(true, doc.GetUserOptions(), 0, CZQString()), uint8_t(0));
        // Releasing the connection does not touch the cache: the security is still there on the
        // next line. That makes the logout call the step that empties it.
        doc.Comms()->ServerDisconnect(false);
        QVERIFY(manager.GetClientCache().GetSecurity() != nullptr);
        doc.ClearMemberVariablesOnLogout();
        QVERIFY(!manager.IsLoggedIn());
        QVERIFY(!manager.GetClientCache().GetSecurity());
        // The loop runs over the slot range instead of naming categories, so a slot added before
        // kSlotCount is checked without a change here.
        for (int slot = Cache::kMasterSlot; slot < Cache::kSlotCount; ++slot)
            QVERIFY(!manager.GetClientCache().GetStamp(slot).IsDateTimeSet());
    }
};

TMOX_QTEST_CLASS(CMOXClientCacheManagerConnectTest)

class CMOXClientCacheManagerReadTest : public QObject {
    Q_OBJECT

private slots:
    // Every category reads through the devserver, and a second Get is served
    // from the cache.
    void everyCategoryReads() {
        using Read = std::function<const void*(CMOXClientCacheManager&)>;
        // The getters return shared pointers to different types, so each reader reduces its result
        // to a const void* to fit one table. The temporary shared pointer is gone when the lambda
        // returns, so the address may be compared but must not be dereferenced.
        struct Row {
            const char* name;
            Read read;
        };
        const Row rows[] = {
            {"server options", [](CMOXClientCacheManager& m) -> const void* { return m.GetServerOptions(nullptr).get(); }},
            {"mainline options", [](CMOXClientCacheManager& m) -> const void* {
                 return m.GetMainlineOptions(CZQString("Main"), true, nullptr).get();
             }},
            {"security", [](CMOXClientCacheManager& m) -> const void* { return m.GetSecurity(nullptr, false).get(); }},
            {"current user",
             [](CMOXClientCacheManager& m) -> const void* { return m.GetCurrentUserSummary(nullptr).get(); }},
            {"users", [](CMOXClientCacheManager& m) -> const void* { return m.GetUserSummaryList(nullptr, true).get(); }},
            {"security groups",
             [](CMOXClientCacheManager& m) -> const void* { return m.GetSecurityGroupSummaryList(nullptr).get(); }},
            {"named filters", [](CMOXClientCacheManager& m) -> const void* { return m.GetNamedFilterList(nullptr).get(); }},
            {"custom fields",
             [](CMOXClientCacheManager& m) -> const void* { return m.GetCustomFieldDefinitions(nullptr).get(); }},
            {"workflows", [](CMOXClientCacheManager& m) -> const void* { return m.GetWorkflowList(nullptr).get(); }},
            {"states", [](CMOXClientCacheManager& m) -> const void* { return m.GetStateList(nullptr).get(); }},
            {"working directories", [](CMOXClientCacheManager& m) -> const void* {
                 return m.GetWorkingDirectoriesForLocalMachine(nullptr).get();
             }},
        };
        tmoxtest::DevServer server;
        // The server is started with a mainline called Main because the mainline options row asks
        // for that name.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1"}), server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        CMOXClientCacheManager& manager = *doc.ClientCache();
        for (const Row& row : rows) {
            const void* first = row.read(manager);
            // A null first read fails with the row name and the last communication error, which
            // tells a server refusal apart from a broken cache.
            QVERIFY2(first, qPrintable(QString(row.name) + ": " + doc.Comms()->GetLastErrorMessage().GetSafeStringPtr()));
            // The same address on the second call means the cached object was handed out again and
            // not loaded anew.
            QVERIFY2(row.read(manager) == first, row.name);
        }
        // The proxy list comes back as a raw pointer that the caller must free. It is therefore
        // read apart from the table, whose rows expect the cache to keep the object.
        std::unique_ptr<CMOXProxyServerItemList> proxies(manager.GetProxyServerList(nullptr));
        QVERIFY2(proxies, doc.Comms()->GetLastErrorMessage().GetSafeStringPtr());
        // Zero uses left means the login helper and each read gave back the connection they took.
        QCOMPARE(doc.Comms()->GetUseCount(), 0);
    }

    // Each read is served from the cache until another client's write moves
    // its category's stamp on the server; the next reply that carries the
    // stamps drops exactly that category. A list a window still holds stays
    // valid after the drop.
    void readsReusedUntilTheServerChangesTheirStamp() {
        // One write by another client, and which of the three watched categories it must drop.
        // Exactly one flag is true per row, so a drop that reaches too far fails as surely as a
        // missing one.
        struct Row {
            const char* name;
            bool (*write)(CMOXComms&);
            bool optionsDropped;
            bool fieldsDropped;
            bool filtersDropped;
        };
        const Row rows[] = {
            {"server options stored", StoreServerOptions, true, false, false},
            {"custom fields reordered", tmoxqtest::SwapCustomFieldOrder, false, true, false},
            {"named filter added", AddPublicFilter, false, false, true},
        };
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        // The second document stands for another client. Its writes go through its own connection
        // object, so the first document's cache learns of them only from a server reply.
        CMOXClientDoc doc, other;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        QCOMPARE(tmoxqtest::PointAtDevServer(other, server), uint8_t(0));
        CMOXClientCacheManager& manager = *doc.ClientCache();
        for (const Row& row : rows) {
            // The same document serves all rows, so these calls also refill anything an earlier
            // row dropped. Holding the results keeps the old objects alive for the address
            // comparisons further down.
            std::shared_ptr<CMOXOptions> options = manager.GetServerOptions(nullptr);
            std::shared_ptr<CMOXCustomFieldList> fields = manager.GetCustomFieldDefinitions(nullptr);
            std::shared_ptr<CMOXNamedFilterList> filters = manager.GetNamedFilterList(nullptr);
            QVERIFY2(filters, row.name);
            QVERIFY2(manager.IsLoggedIn(), row.name);
            QVERIFY2(options, doc.Comms()->GetLastErrorMessage().GetSafeStringPtr());
            QVERIFY2(fields, doc.Comms()->GetLastErrorMessage().GetSafeStringPtr());
            QVERIFY2(manager.GetServerOptions(nullptr) == options, row.name);
            QVERIFY2(manager.GetCustomFieldDefinitions(nullptr) == fields, row.name);
            // Taken before the write, to compare with the held list after its category may have
            // been dropped.
            const uint32_t fieldCount = fields->GetCount();

            QVERIFY2(row.write(*other.Comms()), row.name);
            // The request asks for users, a category none of the rows changes. Its reply brings
            // the new stamps, so any drop seen below comes from comparing stamps and not from
            // reloading the category itself.
            QVERIFY2(manager.RefreshUserSummaryList(nullptr, true) != nullptr, row.name);
            // These checks look at the store directly. The manager's own getters would load a
            // missing category again and hide the drop. For "server options stored", the options
            // must be null here while fields and filters are still set.
            QVERIFY2((manager.GetClientCache().GetServerOptions() == nullptr) == row.optionsDropped, row.name);
            QVERIFY2((manager.GetClientCache().GetCustomFieldDefinitions() == nullptr) == row.fieldsDropped,
                     row.name);
            QVERIFY2((manager.GetClientCache().GetVisibleNamedFilters() == nullptr) == row.filtersDropped, row.name);
            // The held objects outlive the drop.
            QCOMPARE(fields->GetCount(), fieldCount);
            // The bound is loose on purpose: what counts is that a member of the held options can
            // still be read after the cache let go of them.
            QVERIFY(options->GetMinCommentLengthForCheckin() >= -1);

            const std::shared_ptr<CMOXOptions> optionsAgain = manager.GetServerOptions(nullptr);
            const std::shared_ptr<CMOXCustomFieldList> fieldsAgain = manager.GetCustomFieldDefinitions(nullptr);
            QVERIFY2(optionsAgain && fieldsAgain, row.name);
            // A dropped category must come back as a new object and an untouched one as the same
            // object. Because the old object is still held, a new one cannot be allocated at its
            // address, so different pointers reliably mean a reload.
            QVERIFY2((optionsAgain != options) == row.optionsDropped, row.name);
            QVERIFY2((fieldsAgain != fields) == row.fieldsDropped, row.name);
            QVERIFY2((manager.GetNamedFilterList(nullptr) != filters) == row.filtersDropped, row.name);
        }
    }

    // The user's own summary keeps the users' stamp of its reply, so that a
    // reply after another client's write elsewhere leaves it cached.
    void theCurrentUserKeepsTheStampOfItsReply() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXClientDoc doc, other;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        QCOMPARE(tmoxqtest::PointAtDevServer(other, server), uint8_t(0));
        CMOXClientCacheManager& manager = *doc.ClientCache();
        // Drops whatever user data the login left in the cache, so that the next call has to fetch
        // the user's summary from the server.
        manager.GetClientCache().FreeUserDetailList();
        const std::shared_ptr<CMOXUserDetail> me = manager.GetCurrentUserSummary(nullptr);
        QVERIFY2(me, doc.Comms()->GetLastErrorMessage().GetSafeStringPtr());
        // The stamp must be stored along with the summary. Without it, the next reply's users'
        // stamp would have nothing equal to match.
        QVERIFY(manager.GetClientCache().GetStamp(Cache::kUsersSlot).IsDateTimeSet());
        QVERIFY(StoreServerOptions(*other.Comms()));
        // Refreshing the server options brings a reply with stamps but does not request users, so
        // the summary can survive only because its stamp still matches.
        QVERIFY(manager.RefreshServerOptions(nullptr));
        QVERIFY(manager.GetClientCache().GetCurrentUserDetail() == me);
    }
};

TMOX_QTEST_CLASS(CMOXClientCacheManagerReadTest)

namespace {

// The numbers passed in are arbitrary. The store tests depend on whether two stamps are equal or
// different, not on the time they represent.
CVRDateTime Stamp(double seconds) {
    CVRDateTime stamp;
    stamp.SetBaseDateTimeFromDouble(seconds);
    return stamp;
}

// Returns a raw object that the caller passes on to a list; the tests never delete it themselves.
CMOXUserDetail* User(uint32_t id, const char* name) {
    auto* user = new CMOXUserDetail();
    user->SetDBRecordID(id);
    user->m_userName = CZQString(name);
    return user;
}

// Ownership passes on as with User above. The owner is a user record ID, which the visibility test
// matches against the cached users.
CMOXNamedFilter* Filter(const char* name, bool isPublic, uint32_t owner) {
    auto* filter = new CMOXNamedFilter();
    filter->m_name = CZQString(name);
    filter->m_public = isPublic;
    filter->m_ownerUserID = owner;
    return filter;
}

QStringList Names(const CMOXNamedFilterList* list) {
    QStringList names;
    // List positions start at 1 and run up to and including the count. The null check sits in the
    // loop condition, so a missing list gives no names instead of a crash.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) names << list->FetchMOXNamedFilterAt(i)->m_name.GetSafeStringPtr();
    return names;
}

}  // namespace

// The store operations and lookups, without a server.
class CMOXClientCacheManagerStoreTest : public QObject {
    Q_OBJECT

private slots:
    void userSummariesSortedWithTheSpecialEntryFirstOrLeftOut() {
        CMOXClientDoc doc;
        CMOXClientCacheManager& manager = *doc.ClientCache();
        auto* users = new CMOXUserDetailList();
        users->AddMOXUserDetailToList(User(4, "dana"));
        // The special entry is recognised by its record ID. Its name would sort last, so finding
        // it first cannot be a result of the name order.
        users->AddMOXUserDetailToList(User(CMOXClientCache::kLeftOutUserRecordId, "zed"));
        users->AddMOXUserDetailToList(User(2, "ann"));
        // The manager takes over the list, so it is not deleted here. With the cache filled, the
        // getters below need no server.
        manager.SetUserSummaryListCache(users, Stamp(5));
        const auto withSpecial = manager.GetUserSummaryList(nullptr, true);
        const auto without = manager.GetUserSummaryList(nullptr, false);
        QVERIFY(withSpecial && without);
        QCOMPARE(withSpecial->size(), size_t(3));
        QCOMPARE((*withSpecial)[0]->GetDBRecordID(), CMOXClientCache::kLeftOutUserRecordId);
        // Added as dana, zed, ann, the lists come out as zed, ann, dana with the special entry and
        // as ann, dana without it.
        QCOMPARE(without->size(), size_t(2));
        QCOMPARE(QString((*without)[0]->m_userName.GetSafeStringPtr()), QString("ann"));
        QCOMPARE(QString((*without)[1]->m_userName.GetSafeStringPtr()), QString("dana"));
        // Both lists hold the same user objects.
        QVERIFY((*withSpecial)[1] == (*without)[0] && (*withSpecial)[2] == (*without)[1]);
        // A drop leaves the held rows valid.
        manager.GetClientCache().FreeUserDetailList();
        // The row is reached through the list still held here, which shares ownership of the user
        // objects with the cache.
        QCOMPARE(QString((*without)[1]->m_userName.GetSafeStringPtr()), QString("dana"));
    }

    void namedFiltersVisibleToTheirOwnerOnly() {
        struct Row {
            bool keepAll;
            QStringList visible;
            QStringList all;
        };
        // The visible names are sorted, while the full list keeps the order in which the filters
        // arrived. Without keepAll no full list is stored, and Names turns that into an empty
        // result.
        const Row rows[] = {{false, {"Mine", "Shared"}, {}}, {true, {"Mine", "Shared"}, {"Shared", "Mine", "Theirs"}}};
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            CMOXClientCacheManager& manager = *doc.ClientCache();
            // No connection is made; the call just sets the user name that decides which filters
            // are visible. "Ann" against the cached "ann" also shows that the match ignores case.
            doc.Comms()->SetConnectionParameters("127.0.0.1", 1, CZQString(), "Ann", "pw", "tests", false, false,
                                                 false);
            auto* users = new CMOXUserDetailList();
            users->AddMOXUserDetailToList(User(2, "ann"));
            // The users have to be cached before the filters, because the current user's name is
            // turned into record ID 2 through this list when the filters are sorted out.
            manager.SetUserSummaryListCache(users, Stamp(5));
            auto* incoming = new CMOXNamedFilterList();
            // Shared belongs to user 7 but is public, so Ann sees it. Mine is private and owned by
            // her ID 2, so she sees it too. Theirs is private and owned by 7, so it stays out of
            // the visible list.
            incoming->AddMOXNamedFilterToList(Filter("Shared", true, 7), false);
            incoming->AddMOXNamedFilterToList(Filter("Mine", false, 2), false);
            incoming->AddMOXNamedFilterToList(Filter("Theirs", false, 7), false);
            // The spy must exist before the cache is set, since it counts only signals sent after
            // its creation.
            QSignalSpy combo(&manager, &CMOXClientCacheManager::signalUpdateFilterCombo);
            manager.SetNamedFilterCache(incoming, Stamp(6), row.keepAll);
            QCOMPARE(combo.count(), 1);
            const std::shared_ptr<CMOXNamedFilterList> visible = manager.GetNamedFilterList(nullptr);
            QCOMPARE(Names(visible.get()), row.visible);
            QCOMPARE(Names(manager.GetClientCache().GetAllNamedFilters().get()), row.all);
            // The visible list a window holds outlives the drop.
            manager.GetClientCache().FreeNamedFilterList();
            QCOMPARE(Names(visible.get()), row.visible);
        }
    }

    void signalsOnlyForChangedStamps() {
        CMOXClientDoc doc;
        CMOXClientCacheManager& manager = *doc.ClientCache();
        QSignalSpy security(&manager, &CMOXClientCacheManager::signalSecurityChanged);
        QSignalSpy fields(&manager, &CMOXClientCacheManager::signalCustomFieldDefinitionsChanged);
        manager.SetSecurityCache(new CMOXNewSecurity(), Stamp(10));
        // A new object with the same stamp sends no signal. The count goes to 1 for the first
        // stamp 10, stays there for the second, and reaches 2 with stamp 11.
        manager.SetSecurityCache(new CMOXNewSecurity(), Stamp(10));
        QCOMPARE(security.count(), 1);
        manager.SetSecurityCache(new CMOXNewSecurity(), Stamp(11));
        QCOMPARE(security.count(), 2);
        manager.SetCustomFieldCache(new CMOXCustomFieldList(), Stamp(3));
        // Custom fields behave differently from security: storing them again with stamp 3 signals
        // a second time, so the count is 2 although the stamp did not change.
        manager.SetCustomFieldCache(new CMOXCustomFieldList(), Stamp(3));
        QCOMPARE(fields.count(), 2);
    }

    void mainlineOptionsFallBackToThePlaceholderOnlyWhenAsked() {
        CMOXClientDoc doc;
        CMOXClientCacheManager& manager = *doc.ClientCache();
        auto* list = new CMOXMainlineOptionsList();
        auto* main = new CMOXMainlineOptions();
        main->SetMainlineName(CZQString("Main"));
        list->AddOptionsToList(main);
        auto* placeholder = new CMOXMainlineOptions();
        // The fallback entry is an ordinary list entry found by this reserved name, so the
        // spelling has to match what the lookup expects.
        placeholder->SetMainlineName(CZQString("/dummymainlineoptions/"));
        list->AddOptionsToList(placeholder);
        manager.SetMainlineOptionsCache(list, 2, Stamp(9));
        // "main" finds the entry stored as "Main", so the lookup ignores case, and an exact entry
        // is found without the fallback.
        QVERIFY(manager.GetMainlineOptions(CZQString("main"), false, nullptr).get() == main);
        QVERIFY(!manager.GetMainlineOptions(CZQString("Other"), false, nullptr));
        // The second argument allows the fallback. For the unknown name "Other", false gives null
        // and true gives the placeholder entry.
        const std::shared_ptr<CMOXMainlineOptions> fallback = manager.GetMainlineOptions(CZQString("Other"), true, nullptr);
        QVERIFY(fallback.get() == placeholder);
        // Starts at 0 so that the 2 checked below must have come from the value stored together
        // with the list.
        int32_t kind = 0;
        manager.GetMainlineOptionsList(nullptr, &kind);
        QCOMPARE(kind, 2);
        // The entry a caller holds keeps its list alive.
        manager.ResetCacheForActivatedMainline();
        // The reset empties the store, so from here on the held fallback pointer is what keeps the
        // entry readable.
        QVERIFY(!manager.GetClientCache().GetMainlineOptions());
        QCOMPARE(QString(fallback->GetMainlineName().GetSafeStringPtr()), QString("/dummymainlineoptions/"));
    }
};

TMOX_QTEST_CLASS(CMOXClientCacheManagerStoreTest)
#include "CMOXClientCacheManager_test.moc"
