// The cache manager end to end through the devserver: the first connect
// seeds the security and applies the server's default user options once per
// connection; reconnects reuse the connection; logout empties everything.
#include <QtTest>

#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXUserOptions.h"
#include "support/DevServer.h"
#include "support/qt/QtTestMain.h"

namespace {

using Cache = CMOXClientCache;

// A document pointed at a running devserver as the given user.
uint8_t PointAt(CMOXClientDoc& doc, const tmoxtest::DevServer& server, const char* password) {
    doc.Comms()->SetReplyWaitSeconds(10);
    return doc.Comms()->SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", password, "tests",
                                                false, false, false);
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
            QCOMPARE(PointAt(doc, server, row.password), uint8_t(0));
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
        QCOMPARE(PointAt(doc, server, "pw"), uint8_t(0));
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
        QCOMPARE(PointAt(doc, server, "pw"), uint8_t(0));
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
#include "CMOXClientCacheManager_test.moc"
