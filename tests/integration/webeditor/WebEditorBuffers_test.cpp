// The web editor's buffers at their limits: the 544-byte folder records
// (a name cut to 255 bytes), an empty folder, and the 1024-byte path slots
// read no further than their own slot.
#include <QtTest>

#include <cstring>
#include <string>
#include <vector>

#include "WebEditorSite.h"
#include "support/qt/QtTestMain.h"

namespace {

class WebEditorBuffersTest : public QObject, public webeditortest::Site {
    Q_OBJECT

private slots:
    void cleanup() { m_server.Stop(); }

    // A child's name of 255 bytes fills the record's name whole; one of 256
    // is cut to 255. The record's other fields and the next record are
    // filled as the folder holds them; nothing past the records is touched.
    void folderRecordsKeepTheirNames_data() {
        QTest::addColumn<int>("nameBytes");
        QTest::addColumn<int>("shownBytes");
        QTest::newRow("at the limit") << 255 << 255;
        QTest::newRow("one past") << 256 << 255;
    }
    void folderRecordsKeepTheirNames() {
        QFETCH(int, nameBytes);
        QFETCH(int, shownBytes);
        const std::string name(static_cast<size_t>(nameBytes), 'n');
        QVERIFY(StartSite({"repo Main/long", "file Main/long/" + name + " text 1 1000 twelve bytes", "repo Main/long/z"}));
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        uint8_t status = 71;
        QCOMPARE(adapter.SCS_GetFolderListLength(site, "Main/long", status), 2);
        std::vector<scItemInfo> items(3);
        std::memset(items.data(), '#', sizeof(scItemInfo) * items.size());
        int32_t flags[3] = {-7, -7, -7};
        QVERIFY(adapter.SCS_GetFolderList(site, "Main/long", items.data(), flags, 2, status));
        QCOMPARE(int(status), 0);
        // The server lists the file and the folder; find the file's record.
        const int file = items[0].name[0] == 'n' ? 0 : 1;
        QCOMPARE(int(strnlen(items[file].name, sizeof items[file].name)), shownBytes);
        QCOMPARE(std::string(items[file].name), std::string(static_cast<size_t>(shownBytes), 'n'));
        QCOMPARE(flags[file], 0);
        QCOMPARE(items[file].size, 12);
        QCOMPARE(items[file].type[0], '\0');
        QVERIFY(items[file].month >= 1 && items[file].month <= 12);
        QCOMPARE(std::string(items[1 - file].name), std::string("z"));
        QCOMPARE(flags[1 - file], 1);
        QCOMPARE(items[2].name[0], '#');
        QCOMPARE(flags[2], -7);
        adapter.SCS_Disconnect(site, status);
    }

    // An empty folder has no items: its list fills nothing and succeeds.
    void emptyFolderListsNothing() {
        QVERIFY(StartSite());
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        uint8_t status = 71;
        QCOMPARE(adapter.SCS_GetFolderListLength(site, "Main/empty", status), 0);
        scItemInfo item;
        std::memset(&item, '#', sizeof item);
        int32_t flag = -7;
        QVERIFY(adapter.SCS_GetFolderList(site, "Main/empty", &item, &flag, 1, status));
        QCOMPARE(item.name[0], '#');
        QCOMPARE(flag, -7);
        adapter.SCS_Disconnect(site, status);
    }

    // A path filling its 1024-byte slot to the last byte (no terminator) is
    // read to the slot's end and no further: the next slot's path is not
    // part of it. 1023 bytes and a terminator are read whole.
    void pathSlotsEndAtTheirSize_data() {
        QTest::addColumn<int>("pathBytes");
        QTest::newRow("at the limit") << 1023;
        QTest::newRow("one past (no terminator)") << 1024;
    }
    void pathSlotsEndAtTheirSize() {
        QFETCH(int, pathBytes);
        QVERIFY(StartSite());
        CCommandAndControl_mdw adapter;
        CConnectionContext* site = ConnectHere(adapter);
        QVERIFY(site);
        std::vector<char> local(2 * kMdwPathSlotBytes, 0), remote(2 * kMdwPathSlotBytes, 0);
        local[0] = '/';
        std::memset(&local[1], 'p', static_cast<size_t>(pathBytes - 1));
        std::memcpy(&local[kMdwPathSlotBytes], "/next/slot", 10);
        std::memcpy(remote.data(), "Main/src/p.html", 15);
        uint8_t status = 71;
        QVERIFY(adapter.SCS_Put(site, local.data(), remote.data(), 1, status));
        QCOMPARE(adapter.AddQueue().size(), size_t(1));
        const CZQString& queued = adapter.AddQueue()[0].first;
        QCOMPARE(int(queued.GetLength()), pathBytes);
        QVERIFY(std::strstr(queued.GetSafeStringPtr(), "next") == nullptr);
        adapter.SCS_Disconnect(site, status);
    }
};

}  // namespace

TMOX_QTEST_CLASS(WebEditorBuffersTest)
#include "WebEditorBuffers_test.moc"
