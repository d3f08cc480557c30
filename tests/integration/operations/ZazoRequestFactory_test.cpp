// The integration's build of the message factory: the removed types take
// the fallbacks (a plain or status response, an undefined request), and
// every reply type the integration's operations read still builds its own
// class.
#include <QtTest>

#include <memory>
#include <typeinfo>

#include "foundation/wire/CZQReqBuffer.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoRequestFactory.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestFactory.h"
#include "protocol/CZQRequestStatusResponse.h"
#include "support/qt/QtTestMain.h"

namespace {

constexpr uint32_t kRequestFlags = 0x400;
constexpr uint32_t kResponseFlags = 0x401;
constexpr uint32_t kInterimResponseFlags = 0x405;

std::unique_ptr<CZQRequest> Build(uint16_t type, uint32_t flags, uint8_t status = 0, const char* text = nullptr) {
    CZQReqBuffer b(77, type, flags);
    b += 0xABCDu;  // session id
    if (flags & 0x1) {
        // A response's own fields: command status, session id, error text.
        b += static_cast<unsigned char>(status);
        b += 0xABCDu;
        b.AddDetail(CZQString(text ? text : ""));
    }
    return std::unique_ptr<CZQRequest>(CZQRequest::ConstructRequestFromBuffer(b));
}

bool IsFallback(const CZQRequest& built) {
    return typeid(built) == typeid(CZQRequestResponse) || typeid(built) == typeid(CZQRequestStatusResponse);
}

// The replies the operations read: the connect and logon sequence, server
// and mainline options, branch and file lists, get, add, check-out and
// check-in, working directories, bundles, status queries and changelists.
// (Repository creation, 1570, and issue links, 1670, have plain replies in
// every build.)
const uint16_t kOperationReplies[] = {
    1556, 1557, 1558, 1567, 1574, 1576, 1577, 1590, 1601, 1652,
};

}  // namespace

class ZazoRequestFactoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Every context applies the restriction; twice changes nothing.
        CConnectionContext context(CZQString("Test Host"), false);
        MOXZazoRestrictRequestFactory();
    }

    void removedTypesTakeTheFallbacks_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shelf list reply") << 1786 << int(kResponseFlags) << "plain";
        QTest::newRow("shelf list interim reply") << 1786 << int(kInterimResponseFlags) << "status";
        QTest::newRow("RDBMS connection reply") << 1736 << int(kResponseFlags) << "plain";
        QTest::newRow("RDBMS connection interim reply") << 1736 << int(kInterimResponseFlags) << "status";
        QTest::newRow("RDBMS delete interim reply") << 1739 << int(kInterimResponseFlags) << "status";
        QTest::newRow("external report interim reply") << 492 << int(kInterimResponseFlags) << "status";
        QTest::newRow("mail process interim reply stays plain") << 92 << int(kInterimResponseFlags) << "plain";
        QTest::newRow("mainline upgrade request") << 1602 << int(kRequestFlags) << "undefined";
        QTest::newRow("branch timestamps reply") << 1839 << int(kResponseFlags) << "plain";
        QTest::newRow("support file request") << 1841 << int(kRequestFlags) << "undefined";
    }
    void removedTypesTakeTheFallbacks() {
        QFETCH(int, type);
        QFETCH(int, flags);
        QFETCH(QString, expected);
        std::unique_ptr<CZQRequest> built = Build(uint16_t(type), uint32_t(flags), 52, "Refused here");
        QVERIFY(built);
        if (expected == "undefined") {
            QCOMPARE(typeid(*built).name(), typeid(CZQRequestUndefined).name());
            QCOMPARE(int(built->GetRequestType()), 0);
            return;
        }
        const std::type_info& want =
            expected == "status" ? typeid(CZQRequestStatusResponse) : typeid(CZQRequestResponse);
        QCOMPARE(typeid(*built).name(), want.name());
        auto* response = dynamic_cast<CZQRequestResponse*>(built.get());
        QVERIFY(response);
        QCOMPARE(int(response->GetRequestType()), type);
        if (expected == "plain") {
            // The status and error text still reach the caller.
            QCOMPARE(int(response->GetCommandStatus()), 52);
            CZQString text;
            response->GetErrorText(text);
            QCOMPARE(QString::fromUtf8(text.GetSafeStringPtr()), QString("Refused here"));
        }
    }

    void removedTypesHaveNoClass() {
        // The removed ones have no class; the halves are as the table says.
        for (uint32_t t = 0; t <= 0xFFFF; ++t) {
            const uint16_t type = uint16_t(t);
            if (MOXZazoIsRemovedRequestType(false, type))
                QVERIFY2(!CZQRequestFactory::Find(CZQRequestFactory::kRequest, type), qPrintable(QString::number(t)));
            if (MOXZazoIsRemovedRequestType(true, type)) {
                QVERIFY2(!CZQRequestFactory::Find(CZQRequestFactory::kResponse, type),
                         qPrintable(QString::number(t)));
                QVERIFY2(!CZQRequestFactory::IsPlainResponseType(type), qPrintable(QString::number(t)));
            }
        }
        // Requests whose reply the build still knows.
        for (uint16_t type : {1713, 1749, 1752, 1753, 1785, 1787})
            QVERIFY2(!MOXZazoIsRemovedRequestType(true, type) && MOXZazoIsRemovedRequestType(false, type),
                     qPrintable(QString::number(type)));
        QVERIFY(!MOXZazoIsRemovedRequestType(true, 1601));
        QVERIFY(!MOXZazoIsRemovedRequestType(false, 1601));
    }

    void theOperationsRepliesKeepTheirClasses() {
        for (uint16_t type : kOperationReplies) {
            const QString name = QString::number(type);
            QVERIFY2(!MOXZazoIsRemovedRequestType(true, type), qPrintable(name));
            QVERIFY2(CZQRequestFactory::Find(CZQRequestFactory::kResponse, type), qPrintable(name));
            std::unique_ptr<CZQRequest> built = Build(type, kResponseFlags);
            QVERIFY2(built && !IsFallback(*built), qPrintable(name));
            QCOMPARE(int(built->GetRequestType()), int(type));
        }
        // The bundle reply is the bundled response, as in the full factory.
        std::unique_ptr<CZQRequest> bundle = Build(1601, kResponseFlags);
        QVERIFY(dynamic_cast<CMOXRequestBundledRequestsResp*>(bundle.get()));
    }
};

TMOX_QTEST_CLASS(ZazoRequestFactoryTest)
#include "ZazoRequestFactory_test.moc"
