// The web editor's calls that ask the server connect for the call alone:
// after each of them, asked again and again and for items the server has
// and has not, the site's connection holds only the use its delayed
// disconnect keeps.
#include <QtTest>

#include <functional>
#include <string>
#include <vector>

#include "WebEditorSite.h"
#include "support/qt/QtTestMain.h"

namespace {

using webeditortest::SlotArray;

// Qt Test runs each private slot as a test, apart from cleanup. The table of calls shares one
// adapter and one site, so a use left behind by any entry would still be counted when the next one
// runs; checking after every call pins it on the entry that left it.
class WebEditorConnectionUseTest : public QObject, public webeditortest::Site {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, also when a failed QVERIFY has returned early,
    // so the server stops on every path.
    void cleanup() { m_server.Stop(); }

    void everyCallGivesItsUseBack() {
        QVERIFY(StartSite({}, true));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        const int resting = site->Comms()->GetUseCount();
        // Pins the baseline itself: if connecting left 2 uses, comparing later counts with that 2
        // would hide the extra one.
        QCOMPARE(resting, 1);

        const std::vector<char> local = SlotArray({Local("a.html")});
        const std::vector<char> remote = SlotArray({"Main/src/a.html"});
        const std::vector<char> strayLocal = SlotArray({"/nowhere/a.html"});
        struct Call {
            const char* name;
            std::function<void(uint8_t& status)> run;
        };
        // Two slots in each buffer, matching the 2 passed to the checkout list call.
        char names[2 * kMdwNameSlotBytes] = {}, emails[2 * kMdwNameSlotBytes] = {};
        scItemInfo items[4];
        int32_t folders[4] = {};
        int32_t newer[1] = {};
        // The lambdas hold the adapter, site and buffers by reference, so the table must not
        // outlive this function's locals.
        const std::vector<Call> calls = {
            {"folder list length", [&](uint8_t& s) { adapter.SCS_GetFolderListLength(site, "Main/src", s); }},
            {"folder list length, no folder",
             [&](uint8_t& s) { adapter.SCS_GetFolderListLength(site, "Main/none", s); }},
            {"folder list", [&](uint8_t& s) { adapter.SCS_GetFolderList(site, "Main/src", items, folders, 4, s); }},
            {"item exists", [&](uint8_t& s) { adapter.SCS_ItemExists(site, "Main/src/a.html", s); }},
            {"item exists, none", [&](uint8_t& s) { adapter.SCS_ItemExists(site, "Main/src/none.html", s); }},
            {"checked out count", [&](uint8_t& s) { adapter.SCS_GetNumCheckedOut(site, "Main/src/a.html", s); }},
            {"checked out count, none",
             [&](uint8_t& s) { adapter.SCS_GetNumCheckedOut(site, "Main/src/none.html", s); }},
            {"checkout list",
             [&](uint8_t& s) { adapter.SCS_GetFileCheckoutList(site, "Main/src/a.html", names, emails, 2, s); }},
            {"can check out", [&](uint8_t& s) { adapter.SCS_canCheckout(site, remote.data(), local.data(), 1, s); }},
            {"can check out, no working directory",
             [&](uint8_t& s) { adapter.SCS_canCheckout(site, remote.data(), strayLocal.data(), 1, s); }},
            {"can check in", [&](uint8_t& s) { adapter.SCS_canCheckin(site, local.data(), remote.data(), 1, s); }},
            {"can undo check out",
             [&](uint8_t& s) { adapter.SCS_canUndoCheckout(site, remote.data(), local.data(), 1, s); }},
            {"remote newer",
             [&](uint8_t& s) { adapter.SCS_IsRemoteNewer(site, remote.data(), local.data(), newer, 1, s); }},
        };
        for (const Call& call : calls) {
            // A call that kept one use would read 2 against the resting 1 and fail in round 1;
            // rounds 2 and 3 catch one that differs only when repeated.
            for (int round = 1; round <= 3; ++round) {
                // Set afresh for each call and not checked afterwards, since only the use count
                // matters here.
                uint8_t status = 71;
                call.run(status);
                // Built before the check because QVERIFY2 takes a plain char pointer, which this
                // string must keep alive.
                const std::string where = std::string(call.name) + ", call " + std::to_string(round) + ": " +
                                          std::to_string(site->Comms()->GetUseCount()) + " uses";
                QVERIFY2(site->Comms()->GetUseCount() == resting, where.c_str());
            }
        }
        // The count alone does not show that the connection is still open.
        QVERIFY(site->Comms()->IsConnected());
        uint8_t status = 71;
        adapter.SCS_Disconnect(site, status);
    }
};

}  // namespace

// The class is declared in a .cpp, so its moc output is included below.
TMOX_QTEST_CLASS(WebEditorConnectionUseTest)
#include "WebEditorConnectionUse_test.moc"
