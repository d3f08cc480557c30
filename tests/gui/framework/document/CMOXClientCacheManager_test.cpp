// The cache manager end to end through the devserver: the first connect
// seeds the security and applies the server's default user options once per
// connection; reconnects reuse the connection; logout empties everything.
#include <QtTest>

#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXOptions.h"
#include "records/CMOXUserOptions.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using Cache = CMOXClientCache;


// Writes of another client that change one category on the server.
bool StoreServerOptions(CMOXComms& comms) {
    CMOXOptions* options = nullptr;
    int32_t kind = 0;
    CVRDateTime when;
    if (comms.GetServerOptions(options, kind, when) != 0) return false;
    std::unique_ptr<CMOXOptions> owned(options);
    return comms.SetServerOptions(owned.get()) == 0;
}

bool SwapCustomFieldOrder(CMOXComms& comms) {
    CMOXCustomFieldList* raw = nullptr;
    CVRDateTime when;
    if (comms.GetCustomFieldDefinitions(raw, when) != 0) return false;
    std::unique_ptr<CMOXCustomFieldList> fields(raw);
    if (fields->GetCount() < 2) return false;
    CMOXCustomField* first = fields->FetchCustomFieldAtNonConst(1);
    CMOXCustomField* second = fields->FetchCustomFieldAtNonConst(2);
    const uint32_t order = first->GetOrderNumber();
    first->SetOrderNumber(second->GetOrderNumber());
    second->SetOrderNumber(order);
    return comms.SetCustomFieldDefinitionsOrder(fields.get()) == 0;
}

}  // namespace

class CMOXClientCacheManagerConnectTest : public QObject {
    Q_OBJECT

private slots:
    void initialConnectSeedsSecurityAndDefaults() {
        struct Row {
            const char* name;
            const char* password;
            bool loggedIn;
        };
        const Row rows[] = {{"wrong password", "nope", false}, {"right password", "pw", true}};
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            CMOXClientCacheManager& manager = *doc.ClientCache();
            QCOMPARE(tmoxqtest::PointAtDevServer(doc, server), uint8_t(0));
            doc.Comms()->SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", row.password,
                                                 "tests", false, false, false);
            const uint8_t status = manager.InitialServerConnect(true, doc.GetUserOptions(), 0, CZQString());
            QVERIFY2((status == 0) == row.loggedIn, row.name);
            QVERIFY2(manager.IsLoggedIn() == row.loggedIn, row.name);
            QVERIFY2((manager.GetClientCache().GetSecurity() != nullptr) == row.loggedIn, row.name);
            QVERIFY2(manager.GetClientCache().GetDefaultUserOptionsApplied() == row.loggedIn, row.name);
            QVERIFY2(doc.GetUserOptions().GetReceivedDefaultUserOptions() == row.loggedIn, row.name);
            if (row.loggedIn) doc.Comms()->ServerDisconnect(false);
        }
        // The options remember that the server's defaults were applied: the
        // next session asks only for the required values.
        CMOXClientDoc later;
        QVERIFY(later.GetUserOptions().GetReceivedDefaultUserOptions());
    }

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
        QCOMPARE(manager.ServerConnect(false, doc.GetUserOptions(), applied), uint8_t(0));
        QVERIFY(!applied);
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
        doc.Comms()->ServerDisconnect(false);
        QVERIFY(manager.GetClientCache().GetSecurity() != nullptr);
        doc.ClearMemberVariablesOnLogout();
        QVERIFY(!manager.IsLoggedIn());
        QVERIFY(!manager.GetClientCache().GetSecurity());
        for (int slot = Cache::kMasterSlot; slot < Cache::kSlotCount; ++slot)
            QVERIFY(!manager.GetClientCache().GetStamp(slot).IsDateTimeSet());
    }
};

TMOX_QTEST_CLASS(CMOXClientCacheManagerConnectTest)

class CMOXClientCacheManagerReadTest : public QObject {
    Q_OBJECT

private slots:
    // Each read is served from the cache until another client's write moves
    // its category's stamp on the server; the next reply that carries the
    // stamps drops exactly that category. A list a window still holds stays
    // valid after the drop.
    void readsReusedUntilTheServerChangesTheirStamp() {
        struct Row {
            const char* name;
            bool (*write)(CMOXComms&);
            bool optionsDropped;
            bool fieldsDropped;
        };
        const Row rows[] = {
            {"server options stored", StoreServerOptions, true, false},
            {"custom fields reordered", SwapCustomFieldOrder, false, true},
        };
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXClientDoc doc, other;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        QCOMPARE(tmoxqtest::PointAtDevServer(other, server), uint8_t(0));
        CMOXClientCacheManager& manager = *doc.ClientCache();
        for (const Row& row : rows) {
            std::shared_ptr<CMOXOptions> options = manager.GetServerOptions(nullptr);
            std::shared_ptr<CMOXCustomFieldList> fields = manager.GetCustomFieldDefinitions(nullptr);
            QVERIFY2(manager.IsLoggedIn(), row.name);
            QVERIFY2(options, doc.Comms()->GetLastErrorMessage().GetSafeStringPtr());
            QVERIFY2(fields, doc.Comms()->GetLastErrorMessage().GetSafeStringPtr());
            QVERIFY2(manager.GetServerOptions(nullptr) == options, row.name);
            QVERIFY2(manager.GetCustomFieldDefinitions(nullptr) == fields, row.name);
            const uint32_t fieldCount = fields->GetCount();

            QVERIFY2(row.write(*other.Comms()), row.name);
            QVERIFY2(manager.RefreshUserSummaryList(nullptr, true) != nullptr, row.name);
            QVERIFY2((manager.GetClientCache().GetServerOptions() == nullptr) == row.optionsDropped, row.name);
            QVERIFY2((manager.GetClientCache().GetCustomFieldDefinitions() == nullptr) == row.fieldsDropped,
                     row.name);
            // The held objects outlive the drop.
            QCOMPARE(fields->GetCount(), fieldCount);
            QVERIFY(options->GetMinCommentLengthForCheckin() >= -1);

            const std::shared_ptr<CMOXOptions> optionsAgain = manager.GetServerOptions(nullptr);
            const std::shared_ptr<CMOXCustomFieldList> fieldsAgain = manager.GetCustomFieldDefinitions(nullptr);
            QVERIFY2(optionsAgain && fieldsAgain, row.name);
            QVERIFY2((optionsAgain != options) == row.optionsDropped, row.name);
            QVERIFY2((fieldsAgain != fields) == row.fieldsDropped, row.name);
        }
    }
};

TMOX_QTEST_CLASS(CMOXClientCacheManagerReadTest)
#include "CMOXClientCacheManager_test.moc"
