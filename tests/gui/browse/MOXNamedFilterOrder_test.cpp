// The named filter order of a server: its text read strictly (an id whose
// ";" is missing ignored), the filters put in the saved order with the rest
// after them, and the setting kept per saved server.
#include <QtTest>
#include <map>
#include <string>

#include "foundation/text/CZQString.h"
#include "gui/browse/MOXNamedFilterOrder.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXNamedFilter.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

QString Ids(const QList<uint32_t>& ids) {
    QStringList out;
    for (uint32_t id : ids) out << QString::number(id);
    return out.join(' ');
}

// A document connected to the saved server "Build Server-2" (key name
// BuildServer2), or to an address no saved server has.
void PointAt(CMOXClientDoc& doc, bool saved) {
    doc.Comms()->SetConnectionParameters(saved ? "vcs.example.com" : "other.example.com", 4912, CZQString(), "ann",
                                         "pw", "tests", false, false, false);
    doc.GetConnectionInfoList()->Add(
        new CVRConnectionInfo("Build Server-2", "vcs.example.com", 4912, CZQString(), 1, 1, 0), false, false);
}

}  // namespace

class MOXNamedFilterOrderTest : public QObject {
    Q_OBJECT

private slots:
    void orderTexts() {
        const struct {
            const char* text;
            const char* ids;
        } cases[] = {
            {"3;1;", "3 1"},
            {"3;1", "3"},
            {"", ""},
            {"x;2;;-1;", "2"},
            {"4294967295;", "4294967295"},
            {"4294967296;7;", "7"},
        };
        for (const auto& c : cases) QCOMPARE(Ids(MOXParseNamedFilterOrder(c.text)), QString(c.ids));
        QCOMPARE(ToQString(MOXFormatNamedFilterOrder({3, 1})), QStringLiteral("3;1;"));
        QVERIFY(MOXFormatNamedFilterOrder({}).IsEmpty());
    }

    void filtersInTheSavedOrder() {
        CMOXNamedFilterList list;
        for (uint32_t id : {1u, 2u, 3u}) {
            auto* filter = new CMOXNamedFilter;
            filter->SetDBRecordID(id);
            QVERIFY(list.AddMOXNamedFilterToList(filter, false));
        }
        const struct {
            QList<uint32_t> order;
            const char* ids;
        } cases[] = {
            {{3, 1}, "3 1 2"},
            {{9, 2}, "2 1 3"},
            {{}, "1 2 3"},
            {{2, 2, 3, 1}, "2 3 1"},
        };
        for (const auto& c : cases) {
            QList<uint32_t> ids;
            for (const CMOXNamedFilter* filter : MOXOrderNamedFilters(list, c.order)) ids << filter->GetDBRecordID();
            QCOMPARE(Ids(ids), QString(c.ids));
        }
    }

    void keptPerSavedServer() {
        QVERIFY(tmoxqtest::WriteClientSettings(""));
        CZQString value("unchanged");
        {
            CMOXClientDoc doc;
            PointAt(doc, true);
            QVERIFY(!doc.ReadFilterOrder(value));
            QVERIFY(doc.WriteFilterOrder("3;1;"));
            QVERIFY(doc.ReadFilterOrder(value));
            QCOMPARE(ToQString(value), QStringLiteral("3;1;"));
        }
        std::map<std::string, std::string> pairs = tmoxtest::SettingsPairs(tmoxqtest::ClientSettingsPath());
        QCOMPARE(pairs["Serv-BuildServer2-NamedFilters_ListOrder"], std::string("3;1;"));
        // A server that is not a saved one has no order.
        CMOXClientDoc other;
        PointAt(other, false);
        value = "unchanged";
        QVERIFY(!other.ReadFilterOrder(value));
        QVERIFY(!other.WriteFilterOrder("2;"));
        QCOMPARE(ToQString(value), QStringLiteral("unchanged"));
    }
};

TMOX_QTEST_CLASS(MOXNamedFilterOrderTest)
#include "MOXNamedFilterOrder_test.moc"
