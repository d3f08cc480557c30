// The connection scope against the devserver: however a scope is left (its
// end, an early return, an exception, an early release) the use it took is
// given back once, a use held outside it stays held, and a connect that
// failed gives back nothing.
#include <QtTest>

#include <stdexcept>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "records/MOXCmdStatus.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

enum class Leave { kEnd, kEarlyReturn, kException, kRelease };

// One command's body: connects, runs a request, and leaves as told; the use
// count seen inside the scope.
int RunCommand(CMOXClientDoc& doc, Leave leave) {
    CMOXConnectionScope connection(doc);
    if (!connection.IsConnected()) return -1;
    const int inside = doc.Comms()->GetUseCount();
    CMOXUserSummaryEntry* user = nullptr;
    CVRDateTime when;
    if (doc.Comms()->GetCurrentUserSummary(user, when) != kCmdStatusOK) return -2;
    delete user;
    if (leave == Leave::kEarlyReturn) return inside;
    if (leave == Leave::kException) throw std::runtime_error("thrown inside the scope");
    if (leave == Leave::kRelease) {
        connection.Release();
        connection.Release();
    }
    return inside;
}

}  // namespace

class CMOXConnectionScopeTest : public QObject {
    Q_OBJECT

private slots:
    void everyWayOutGivesTheUseBack() {
        struct Row {
            const char* name;
            Leave leave;
            bool outerUse;  // a use held around the scope
        };
        const Row rows[] = {
            {"end", Leave::kEnd, false},
            {"early return", Leave::kEarlyReturn, false},
            {"exception", Leave::kException, false},
            {"release twice, then the end", Leave::kRelease, false},
            {"early return inside an outer use", Leave::kEarlyReturn, true},
            {"exception inside an outer use", Leave::kException, true},
        };
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
            if (row.outerUse) QCOMPARE(doc.ServerConnect(false), uint8_t(kCmdStatusOK));
            const int before = doc.Comms()->GetUseCount();
            int inside = 0;
            bool thrown = false;
            try {
                inside = RunCommand(doc, row.leave);
            } catch (const std::runtime_error&) {
                thrown = true;
            }
            QVERIFY2(thrown == (row.leave == Leave::kException), row.name);
            if (!thrown) QVERIFY2(inside == before + 1, row.name);
            QVERIFY2(doc.Comms()->GetUseCount() == before, row.name);
            QVERIFY2(doc.Comms()->IsConnected() == row.outerUse, row.name);
            if (row.outerUse) doc.Comms()->ServerDisconnect(false);
        }
    }

    void aFailedConnectGivesBackNothing() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        QCOMPARE(doc.ServerConnect(false), uint8_t(kCmdStatusOK));
        {
            CMOXConnectionScope refused(*doc.Comms(), [] { return uint8_t(kCmdStatusNotLoggedIn); });
            QVERIFY(!refused.IsConnected());
            QCOMPARE(refused.Status(), uint8_t(kCmdStatusNotLoggedIn));
            refused.Release();
        }
        {
            CMOXConnectionScope none(static_cast<CMOXClientDoc*>(nullptr), false, kCmdStatusGeneralError);
            QVERIFY(!none.IsConnected());
            QCOMPARE(none.Status(), uint8_t(kCmdStatusGeneralError));
        }
        QCOMPARE(doc.Comms()->GetUseCount(), 1);
        QVERIFY(doc.Comms()->IsConnected());
        doc.Comms()->ServerDisconnect(false);
        QVERIFY(!doc.Comms()->IsConnected());

        // A server that is gone: the connect fails and nothing is counted.
        CMOXClientDoc lost;
        QCOMPARE(tmoxqtest::PointAtDevServer(lost, server), uint8_t(0));
        server.Stop();
        {
            CMOXConnectionScope connection(lost);
            QVERIFY(!connection.IsConnected());
            QVERIFY(connection.Status() != kCmdStatusOK);
        }
        QCOMPARE(lost.Comms()->GetUseCount(), 0);
    }

    // A document whose connection object is gone connects nothing: the
    // status is the one given for no document, and the cache manager's
    // connection takes no use.
    void aDocumentWithoutItsConnectionObjectConnectsNothing() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        tmoxqtest::DroppingCommsDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        doc.DropComms();
        {
            CMOXConnectionScope given(&doc, false, kCmdStatusGeneralError);
            QVERIFY(!given.IsConnected());
            QCOMPARE(given.Status(), uint8_t(kCmdStatusGeneralError));
            CMOXConnectionScope byReference(doc);
            QVERIFY(!byReference.IsConnected());
            QCOMPARE(byReference.Status(), uint8_t(kCmdStatusClientFailure));
        }
        QCOMPARE(doc.KeptComms().GetUseCount(), 0);
        QVERIFY(!doc.KeptComms().IsConnected());
    }
};

TMOX_QTEST_CLASS(CMOXConnectionScopeTest)
#include "CMOXConnectionScope_test.moc"
