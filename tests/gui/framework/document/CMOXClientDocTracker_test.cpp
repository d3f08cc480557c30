// The document's issue-tracker state, read from the cached server options:
// the display names, the Brindel integration, the external plug-in and its
// provider (read from the devserver's plug-in list and remembered).
#include <QtTest>

#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

QString Q(const CZQString& text) { return ToQString(text); }

}  // namespace

// The tracker state is derived from the server options in the document's cache, so most steps here
// work by replacing, dropping or editing those options and asking again. A document that has none
// and is not logged in answers with built-in names and everything switched off.
class CMOXClientDocTrackerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds this function by its name and runs the test once for each row. The last row
    // switches on both trackers to show that neither hides the other.
    void stateFromTheServerOptions_data() {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("brindel");
        QTest::addColumn<QString>("plugin");
        QTest::newRow("no server options") << false << false << "";
        QTest::newRow("nothing switched on") << true << false << "";
        QTest::newRow("Brindel") << true << true << "";
        QTest::newRow("plug-in") << true << false << tmoxqtest::kDevPluginUUID;
        QTest::newRow("both") << true << true << tmoxqtest::kDevPluginUUID;
    }
    void stateFromTheServerOptions() {
        QFETCH(bool, cached);
        QFETCH(bool, brindel);
        QFETCH(QString, plugin);
        CMOXClientDoc doc;
        if (cached) {
            CMOXOptions* options = tmoxqtest::CacheServerOptions(doc);
            options->m_enableVUDurIntegration = brindel;
            options->m_activeExternalIssuePluginUUID = CZQStringFromQString(plugin);
            // Renames the field in all cached rows, so the expected text depends on whether
            // options exist and not on which tracker is active.
            options->SetDisplayNameValue(26002, CZQString("defect"));
        }
        QCOMPARE(doc.IsVUDurIntegrationEnabled(), brindel);
        QCOMPARE(doc.IsExternalIssuePluginActive(), !plugin.isEmpty());
        QCOMPARE(Q(doc.GetExternalIssuePluginUUID()), plugin);
        const CMOXFieldDisplayNameList* names = doc.GetFieldDisplayNameList();
        // Without cached options there is no list at all, and the check below is skipped; the
        // built-in name then comes from the replacement call instead.
        QCOMPARE(names != nullptr, cached);
        if (names) QCOMPARE(Q(names->GetDisplayNameByID(26002)->GetDisplayName()), QStringLiteral("defect"));
        CZQString text("Attach to %DFLS_L%");
        QCOMPARE(Q(doc.ReplaceRenamableFieldCodesInCZQString(text)),
                 cached ? QStringLiteral("Attach to defect") : QStringLiteral("Attach to issue"));
    }

    // A logged-in document without cached options reads the server's; one
    // that is not logged in keeps the built-in names.
    void serverOptionsReadWhenMissing() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        {
            // This first document changes the options on the server and goes away, so the second
            // one cannot get the new name from anything but the server.
            CMOXClientDoc admin;
            QVERIFY(tmoxqtest::LogInToDevServer(admin, server));
            CMOXOptions* options = nullptr;
            int32_t kind = 0;
            CVRDateTime when;
            QCOMPARE(admin.Comms()->GetServerOptions(options, kind, when), uint8_t(0));
            // The call hands back a raw pointer, which is wrapped at once so that the object is
            // released on every way out of the block.
            std::unique_ptr<CMOXOptions> owned(options);
            QVERIFY(owned);
            owned->SetDisplayNameValue(26002, CZQString("defect"));
            owned->m_enableVUDurIntegration = true;
            // Sends back the set that was read with two values changed, so the server's other
            // options keep their values.
            QCOMPARE(admin.Comms()->SetServerOptions(owned.get()), uint8_t(0));
        }
        CMOXClientDoc doc;
        CZQString text("Attach to %DFLS_L%");
        // The replacement gets a copy, which leaves the code in the original text for the second
        // attempt after the login.
        CZQString before = text;
        QCOMPARE(Q(doc.ReplaceRenamableFieldCodesInCZQString(before)), QStringLiteral("Attach to issue"));
        QVERIFY(!doc.IsVUDurIntegrationEnabled());
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        // Drops any options the login may have cached, so the next call has to fetch them; the
        // last check shows that they were cached again.
        doc.ClientCache()->GetClientCache().FreeServerOptions();
        QCOMPARE(Q(doc.ReplaceRenamableFieldCodesInCZQString(text)), QStringLiteral("Attach to defect"));
        QVERIFY(doc.IsVUDurIntegrationEnabled());
        QVERIFY(doc.ClientCache()->GetClientCache().GetServerOptions() != nullptr);
    }

    // The provider comes from the server's list once and is remembered for
    // the same plug-in; no active plug-in names no provider, even with one
    // remembered.
    void providerOfTheActivePlugin() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXClientDoc doc;
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, server), uint8_t(0));
        // The server is reachable, but no plug-in is active, so the provider is empty.
        QCOMPARE(Q(doc.GetExternalIssuePluginProvider()), QString());
        tmoxqtest::CacheServerOptions(doc)->m_activeExternalIssuePluginUUID = tmoxqtest::kDevPluginUUID;
        QCOMPARE(Q(doc.GetExternalIssuePluginProvider()), QStringLiteral("Jira"));
        // From here on the list cannot be fetched, so a provider named below can only be the
        // remembered one.
        server.Stop();
        // Puts options without an active plug-in in the cache. The remembered provider must not
        // show through, and it must survive this, because the same plug-in is activated again
        // next.
        tmoxqtest::CacheServerOptions(doc);
        QCOMPARE(Q(doc.GetExternalIssuePluginProvider()), QString());
        tmoxqtest::CacheServerOptions(doc)->m_activeExternalIssuePluginUUID = tmoxqtest::kDevPluginUUID;
        QCOMPARE(Q(doc.GetExternalIssuePluginProvider()), QStringLiteral("Jira"));
    }
};

TMOX_QTEST_CLASS(CMOXClientDocTrackerTest)
#include "CMOXClientDocTracker_test.moc"
