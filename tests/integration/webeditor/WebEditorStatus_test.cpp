// The web editor's questions about files, against the devserver: who has a
// file checked out (the count and the 64-byte name slots), whether the
// server holds newer versions, and the tests that enable check-out,
// check-in and undo check-out for the selection's file states.
#include <QtTest>

#include <cstring>
#include <string>
#include <vector>

#include "WebEditorSite.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXMainlineOptions.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using webeditortest::SlotArray;

// Lines of the devserver's request record of that type.
int RequestsOfType(const std::string& record, const char* type) {
    int count = 0;
    const std::string head = std::string(type) + " ";
    size_t at = 0;
    while (at < record.size()) {
        const size_t end = record.find('\n', at);
        if (record.compare(at, head.size(), head) == 0) ++count;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return count;
}

class WebEditorStatusTest : public QObject, public webeditortest::Site {
    Q_OBJECT

private slots:
    void cleanup() { m_server.Stop(); }

    // Two users have a.html checked out. The count is asked first; the list
    // that follows reuses its record (no second property request) and
    // fills at most the slots given, each name kept to its 64-byte slot;
    // the user's own name comes back as the user spells it.
    void checkoutListOfRealCheckouts_data() {
        QTest::addColumn<QString>("other");  // the other user's name
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");  // "#" when the slot is left alone
        const QString name63(63, 'u'), name64(64, 'v');
        QTest::newRow("room for both") << "bob" << 2 << "bob" << "ann";
        QTest::newRow("room for one") << "bob" << 1 << "bob" << "#";
        QTest::newRow("name at the limit") << name63 << 2 << name63 << "ann";
        QTest::newRow("name one past") << name64 << 2 << QString(63, 'v') << "ann";
    }
    void checkoutListOfRealCheckouts() {
        QFETCH(QString, other);
        QFETCH(int, room);
        tmoxtest::TempDir scratch;
        const std::string requests = scratch.file("requests.txt");
        QVERIFY(StartSite({"checkout " + other.toStdString() + " Main Main/src/a.html shared /elsewhere",
                           "checkout ANN Main Main/src/a.html shared /mine"},
                          false, {"--fault", "record=" + requests}));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        uint8_t status = 71;
        QCOMPARE(adapter.SCS_GetNumCheckedOut(site, "Main/src/a.html", status), 2);
        QCOMPARE(int(status), 0);
        const int asked = RequestsOfType(tmoxtest::TempDir::read(requests), "1580");
        QCOMPARE(asked, 1);
        std::vector<char> names(2 * kMdwNameSlotBytes + 8, '#'), emails(2 * kMdwNameSlotBytes + 8, '#');
        status = 71;
        QVERIFY(adapter.SCS_GetFileCheckoutList(site, "Main/src/a.html", names.data(), emails.data(), room, status));
        QCOMPARE(int(status), 0);
        QCOMPARE(RequestsOfType(tmoxtest::TempDir::read(requests), "1580"), asked);
        QTEST(QString::fromUtf8(names.data()), "first");
        QCOMPARE(emails[0], '\0');
        const QString second = names[kMdwNameSlotBytes] == '#' ? QString("#")
                                                                 : QString::fromUtf8(&names[kMdwNameSlotBytes]);
        QTEST(second, "second");
        QCOMPARE(names[2 * kMdwNameSlotBytes], '#');
        adapter.SCS_Disconnect(site, status);
    }

    // A file nobody has checked out counts 0 and lists nothing; a file the
    // server does not hold counts -1.
    void checkoutCountOfFreeAndMissingFiles() {
        QVERIFY(StartSite());
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        uint8_t status = 71;
        QCOMPARE(adapter.SCS_GetNumCheckedOut(site, "Main/src/b.html", status), 0);
        char names[kMdwNameSlotBytes] = "#";
        QVERIFY(adapter.SCS_GetFileCheckoutList(site, "Main/src/b.html", names, nullptr, 1, status));
        QCOMPARE(names[0], '#');
        QCOMPARE(adapter.SCS_GetNumCheckedOut(site, "Main/src/none.html", status), -1);
        QVERIFY(status != 0);
        QCOMPARE(adapter.SCS_GetNumCheckedOut(nullptr, "Main/src/b.html", status), -1);
        adapter.SCS_Disconnect(site, status);
    }

    // Newer on the server: the local copy of c.html records version 1 while
    // the server holds 2; b.html is the latest; none.html is only local.
    void remoteNewerMarksExactlyTheOlderCopies() {
        QVERIFY(StartSite({"file Main/src/c.html text 1 1000 c1", "file Main/src/c.html text 2 2000 c2"}, true));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        QVERIFY(GetHere(adapter, site, {"b.html", "c.html"}));
        {
            CMOXClientHiddenFile metadata{CZQString::fromUTF8(m_work.c_str())};
            uint64_t checksum = 0;
            CVRDateTime modified;
            CZQString version;
            QVERIFY(metadata.GetMOXFileInfo(CZQString("c.html"), checksum, &modified, &version));
            QCOMPARE(QString(version.GetSafeStringPtr()), QString("2"));
            const CZQString older("1");
            QVERIFY(metadata.UpdateServerFileInfo(CZQString("c.html"), checksum, modified, &older));
        }
        m_dir->write("site/none.html", "only here\n");
        const std::vector<char> local = SlotArray({Local("b.html"), Local("c.html"), Local("none.html")});
        const std::vector<char> remote = SlotArray({"Main/src/b.html", "Main/src/c.html", "Main/src/none.html"});
        int32_t results[4] = {-7, -7, -7, -7};
        uint8_t status = 71;
        QVERIFY(adapter.SCS_IsRemoteNewer(site, remote.data(), local.data(), results, 3, status));
        QCOMPARE(int(status), 0);
        QCOMPARE(results[0], 0);
        QCOMPARE(results[1], 1);
        QCOMPARE(results[2], 0);
        QCOMPARE(results[3], -7);
        status = 0;
        QVERIFY(!adapter.SCS_IsRemoteNewer(nullptr, remote.data(), local.data(), results, 3, status));
        adapter.SCS_Disconnect(site, status);
    }

    // What the editor may offer for one file in each state (and for an
    // empty selection): check out a controlled file that is not the user's
    // check-out, check in and undo the user's own check-out, and check in a
    // controlled file without a check-out only where the mainline allows it.
    void capabilitiesFollowTheFileState_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("allowWithout");
        QTest::addColumn<bool>("canCheckout");
        QTest::addColumn<bool>("canCheckin");
        QTest::addColumn<bool>("canUndo");
        QTest::newRow("only local") << "local" << false << false << false << false;
        QTest::newRow("got") << "got" << false << true << false << false;
        QTest::newRow("got, check-in without check-out allowed") << "got" << true << true << true << false;
        QTest::newRow("checked out by the user") << "mine" << false << false << true << true;
        QTest::newRow("checked out by another") << "other" << false << true << false << false;
        QTest::newRow("no files") << "none" << false << true << false << false;
    }
    void capabilitiesFollowTheFileState() {
        QFETCH(QString, state);
        QFETCH(bool, allowWithout);
        std::vector<std::string> extra;
        if (state == "other") extra.push_back("checkout bob Main Main/src/b.html exclusive /elsewhere");
        QVERIFY(StartSite(extra, true));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        const char* name = state == "local" ? "new.html" : "b.html";
        if (state != "local" && state != "none") QVERIFY(GetHere(adapter, site, {"b.html"}));
        if (state == "mine") QVERIFY(CheckOutHere(adapter, site, "b.html"));
        if (allowWithout)
            tmoxqtest::CacheMainMainlineOptions(*site, [](CMOXMainlineOptions& options) {
                options.GetOverridesNonConst().Set(CMOXOptionsOverrides::kAllowCheckinWithoutCheckout, true);
                options.m_allowCheckinWithoutCheckout = true;
            });
        const int count = state == "none" ? 0 : 1;
        const std::vector<char> local = SlotArray({Local(name)});
        const std::vector<char> remote = SlotArray({std::string("Main/src/") + name});
        uint8_t status = 71;
        QTEST(adapter.SCS_canCheckout(site, remote.data(), local.data(), count, status), "canCheckout");
        QCOMPARE(int(status), 0);
        QTEST(adapter.SCS_canCheckin(site, local.data(), remote.data(), count, status), "canCheckin");
        QTEST(adapter.SCS_canUndoCheckout(site, local.data(), local.data(), count, status), "canUndo");
        adapter.SCS_Disconnect(site, status);
    }

    // Without a site every test answers false with 71.
    void capabilitiesWithoutASite() {
        CCommandAndControl_mdw adapter;
        const std::vector<char> slot = SlotArray({"/w/a.html"});
        uint8_t status = 0;
        QVERIFY(!adapter.SCS_canCheckout(nullptr, slot.data(), slot.data(), 1, status));
        QVERIFY(!adapter.SCS_canCheckin(nullptr, slot.data(), slot.data(), 1, status));
        QVERIFY(!adapter.SCS_canUndoCheckout(nullptr, slot.data(), slot.data(), 1, status));
        status = 0;
        QVERIFY(!adapter.SCS_canPut(nullptr, slot.data(), slot.data(), 1, status));
        QCOMPARE(int(status), 71);
    }
};

}  // namespace

TMOX_QTEST_CLASS(WebEditorStatusTest)
#include "WebEditorStatus_test.moc"
