// Bookmarks and their list: numbering after deletes and moves, the
// shortcuts of the first nine, server records to bookmarks and back, the
// Bookmarks menu, the local file of older clients (missing keys, a total
// past the file, the write of what is still local) and which local
// bookmarks belong to a connection.
#include <QAction>
#include <QMenu>
#include <QtTest>
#include <fstream>
#include <memory>
#include <sstream>

#include "gui/admin/login/CMOXBookmarkInformation.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "records/CMOXAuditLogEvent.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using B = CMOXBookmarkInformation;

// "name:number" of every bookmark, in order.
QStringList Order(const CMOXBookmarkInformationList& list) {
    QStringList out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        out << ToQString(list.GetBookmarkInformation(i)->m_name) + ":" +
                   QString::number(list.GetBookmarkInformation(i)->m_number);
    return out;
}

void Fill(CMOXBookmarkInformationList& list, int count) {
    for (int i = 1; i <= count; ++i)
        list.Add(CZQString(("b" + std::to_string(i)).c_str()), CZQString(), CZQString("tmox:////Main//Main"),
                 B::kTypeBranch);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

class CMOXBookmarkInformationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void listOperationsRenumber_data() {
        QTest::addColumn<int>("op");  // 0 delete, 1 up, 2 down, 3 move item, 4 swap, 5 top, 6 bottom
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("delete 2 of 4") << 0 << 2 << 0 << QStringList{"b1:1", "b3:2", "b4:3"};
        QTest::newRow("delete past the end") << 0 << 5 << 0 << QStringList{"b1:1", "b2:2", "b3:3", "b4:4"};
        QTest::newRow("up 1 changes nothing") << 1 << 1 << 0 << QStringList{"b1:1", "b2:2", "b3:3", "b4:4"};
        QTest::newRow("up 3") << 1 << 3 << 0 << QStringList{"b1:1", "b3:2", "b2:3", "b4:4"};
        QTest::newRow("down the last changes nothing") << 2 << 4 << 0 << QStringList{"b1:1", "b2:2", "b3:3", "b4:4"};
        QTest::newRow("down 1") << 2 << 1 << 0 << QStringList{"b2:1", "b1:2", "b3:3", "b4:4"};
        QTest::newRow("move 2 to 4 lands at 3") << 3 << 2 << 4 << QStringList{"b1:1", "b3:2", "b2:3", "b4:4"};
        QTest::newRow("move 4 to 1") << 3 << 4 << 1 << QStringList{"b4:1", "b1:2", "b2:3", "b3:4"};
        QTest::newRow("swap 1 and 4") << 4 << 1 << 4 << QStringList{"b4:1", "b2:2", "b3:3", "b1:4"};
        QTest::newRow("swap with 0 refused") << 4 << 0 << 2 << QStringList{"b1:1", "b2:2", "b3:3", "b4:4"};
        QTest::newRow("top") << 5 << 3 << 0 << QStringList{"b3:1", "b1:2", "b2:3", "b4:4"};
        QTest::newRow("bottom") << 6 << 1 << 0 << QStringList{"b2:1", "b3:2", "b4:3", "b1:4"};
    }
    void listOperationsRenumber() {
        QFETCH(int, op);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QStringList, order);
        CMOXBookmarkInformationList list;
        Fill(list, 4);
        const uint32_t x = static_cast<uint32_t>(a), y = static_cast<uint32_t>(b);
        switch (op) {
        case 0: list.Delete(x); break;
        case 1: list.MoveUp(x); break;
        case 2: list.MoveDown(x); break;
        case 3: list.MoveItem(x, y); break;
        case 4: list.Swap(x, y); break;
        case 5: list.MoveToTop(x); break;
        default: list.MoveToBottom(x); break;
        }
        QCOMPARE(Order(list), order);
    }

    void addRefusesWhatOpensNothing() {
        CMOXBookmarkInformationList list;
        QVERIFY(!list.Add(nullptr));
        // Refused, the bookmark stays the caller's.
        std::unique_ptr<B> unnamed(new B(CZQString(), CZQString(), CZQString("tmox:////M//M"), B::kTypeBranch));
        QVERIFY(!list.Add(unnamed.get()));
        QVERIFY(!list.Add(CZQString("n"), CZQString(), CZQString(), B::kTypeBranch));
        QVERIFY(!list.Add(CZQString("n"), CZQString(), CZQString("tmox:////M//M"), B::kTypeNone));
        QVERIFY(list.Add(CZQString("n"), CZQString(), CZQString("tmox:////M//M"), B::kTypeBranch));
        QCOMPARE(list.GetCount(), 1u);
    }

    // Only 1 to 9 get Ctrl (Command) and the digit.
    void shortcutsForTheFirstNine_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("0") << 0 << QString() << QKeySequence();
        // The text as the platform writes the key, as the menu entry shows it.
        QTest::newRow("1") << 1 << QStringLiteral("Ctrl+1") << QKeySequence(Qt::CTRL | Qt::Key_1);
        QTest::newRow("9") << 9 << QStringLiteral("Ctrl+9") << QKeySequence(Qt::CTRL | Qt::Key_9);
        QTest::newRow("10") << 10 << QString() << QKeySequence();
    }
    void shortcutsForTheFirstNine() {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(QKeySequence, key);
        B bookmark(static_cast<uint32_t>(number));
        CZQString shown;
        bookmark.GetShortcutString(shown);
        QCOMPARE(ToQString(shown), text);
        QKeySequence made;
        bookmark.GetShortcutKey(made);
        QCOMPARE(made, key);
        bookmark.m_name = "x";
        bookmark.BuildAction(nullptr);
        QCOMPARE(bookmark.m_action->m_pMenuAction->shortcut(), key);
    }

    void serverRecordsInsertByDisplayOrder() {
        CMOXBookmarkInformationList list;
        for (uint32_t order : {3u, 1u, 2u, 1u}) {
            CMOXBookmark record(7, CZQString(("r" + std::to_string(order)).c_str()), CZQString(), CZQString("Main"),
                                CZQString("Main/src"), 2, order);
            record.SetDBRecordID(100 + order);
            QVERIFY(list.Add(record));
        }
        // A record whose order equals a number goes after it.
        QCOMPARE(Order(list), (QStringList{"r1:1", "r1:1", "r2:2", "r3:3"}));
    }

    // Server records to bookmarks (type and address) and back (kind,
    // branch, path).
    void recordsAndBack_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("address");
        QTest::newRow("branch") << 1 << "Dev" << "Main" << 2 << "tmox:////Dev//Main";
        QTest::newRow("repository") << 2 << "Dev" << "Main/src" << 5 << "tmox:////Dev//Main/src";
        QTest::newRow("file") << 3 << "Dev" << "Main/src/a.c" << 6 << "tmox:////Dev//Main/src/a.c";
        QTest::newRow("code review") << 4 << "Main" << "mainline=Main&recordID=5" << 7
                                     << "tmox:///codereview?mainline=Main&recordID=5";
        QTest::newRow("code review file in detail")
            << 4 << "Main" << "mainline=Main&recordID=5&branchFileID=9&mode=detail" << 10
            << "tmox:///codereview?mainline=Main&recordID=5&branchFileID=9&mode=detail";
        QTest::newRow("shelf") << 5 << "Main" << "mainline=Main&recordID=3" << 11
                               << "tmox:///shelf?mainline=Main&recordID=3";
        QTest::newRow("unknown kind") << 9 << "Main" << "x" << 0 << "";
    }
    void recordsAndBack() {
        QFETCH(int, kind);
        QFETCH(QString, branch);
        QFETCH(QString, path);
        QFETCH(int, type);
        QFETCH(QString, address);
        CMOXBookmark record(7, CZQString("name"), CZQString("about"), CZQStringFromQString(branch),
                            CZQStringFromQString(path), static_cast<uint32_t>(kind), 4);
        record.SetDBRecordID(42);
        B bookmark(record);
        QCOMPARE(int(bookmark.m_type), type);
        QCOMPARE(ToQString(bookmark.m_address), address);
        QCOMPARE(bookmark.m_number, 4u);
        QCOMPARE(bookmark.m_recordID, 42u);
        if (type == 0) return;
        std::unique_ptr<CMOXBookmark> back(bookmark.CreateMOXBookmark());
        QCOMPARE(int(back->m_kind), kind);
        QCOMPARE(ToQString(back->m_branch), branch);
        QCOMPARE(ToQString(back->m_path), path);
        QCOMPARE(ToQString(back->m_description), QStringLiteral("about"));
        QCOMPARE(back->m_displayOrder, 4u);
        QCOMPARE(back->GetDBRecordID(), 42u);
        QCOMPARE(back->m_userID, CMOXBookmark::kUnvalidatedUserID);
    }

    // The menu keeps its two fixed entries; the bookmarks follow a
    // separator, rebuilt without doubling.
    void bookmarksMenu() {
        QMenu menu;
        menu.addAction("Add Bookmark...");
        menu.addAction("Manage Bookmarks...");
        CMOXBookmarkInformationList list;
        list.BuildBookmarksMenu(&menu);
        QCOMPARE(menu.actions().size(), 2);
        Fill(list, 2);
        for (int pass = 0; pass < 2; ++pass) {
            list.RebuildBookmarkActions(nullptr);
            list.BuildBookmarksMenu(&menu);
            QCOMPARE(menu.actions().size(), 5);
            QVERIFY(menu.actions().at(2)->isSeparator());
            QCOMPARE(menu.actions().at(3)->text(), QStringLiteral("b1"));
            QCOMPARE(menu.actions().at(4)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
            QCOMPARE(menu.actions().at(4)->statusTip(), QStringLiteral("tmox:////Main//Main"));
        }
        list.Empty();
        list.BuildBookmarksMenu(&menu);
        QCOMPARE(menu.actions().size(), 2);
    }

    // Reading the local file: gaps closed up, a missing key drops its
    // entry (and the result is false), a total past the file is not met.
    void localFileReading_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("order");
        const QString three = "BookmarkName1:one\nBookmarkAddress1:tmox://h:1//M//M\nBookmarkType1:1\n"
                              "BookmarkName2:two\nBookmarkType2:2\n"
                              "BookmarkName3:three\nBookmarkAddress3:tmox://h:1//M//M\nBookmarkType3:5\n";
        QTest::newRow("entry 2 without its address") << "TotalBookmarks:3\n" + three << false
                                                     << QStringList{"one:1", "three:2"};
        QTest::newRow("no total: nothing read") << three << false << QStringList{"old:1"};
        QTest::newRow("a total past the file")
            << "TotalBookmarks:4294967295\n" + three << false << QStringList{"one:1", "three:2"};
        QTest::newRow("a total past 32 bits") << "TotalBookmarks:4294967296\n" + three << false << QStringList{};
        QTest::newRow("all there")
            << "TotalBookmarks:1\nBookmarkName1:one\nBookmarkAddress1:tmox://h:1//M//M\nBookmarkType1:1\n" << true
            << QStringList{"one:1"};
    }
    void localFileReading() {
        QFETCH(QString, file);
        QFETCH(bool, result);
        QFETCH(QStringList, order);
        tmoxtest::TempDir dir;
        const std::string path = dir.write("vrmoxbookmarks.conf", file.toStdString());
        CMOXBookmarkInformationList list;
        list.Add(CZQString("old"), CZQString(), CZQString("tmox:////M//M"), B::kTypeBranch);
        QCOMPARE(list.RetrieveFromRegistry(path.c_str()), result);
        QCOMPARE(Order(list), order);
        for (uint32_t i = 1; i <= list.GetCount() && order.value(0) != "old:1"; ++i)
            QCOMPARE(list.GetBookmarkInformation(i)->m_recordID, B::kLocalRecordID);
    }

    // Five local bookmarks, two of them of the server h:4900 (one more
    // of another port): the two are collected and, marked, leave the file,
    // which keeps the other three in order.
    void upgradeOfLocalBookmarks() {
        tmoxtest::TempDir dir;
        const std::string path = dir.write(
            "vrmoxbookmarks.conf",
            "TotalBookmarks:5\n"
            "BookmarkName1:a\nBookmarkAddress1:tmox://h:4900//Main//Main/src\nBookmarkType1:5\n"
            "BookmarkName2:b\nBookmarkAddress2:tmox://h:4901//Main//Main\nBookmarkType2:1\n"
            "BookmarkName3:c\nBookmarkAddress3:tmox://h:4900//Main//Main\nBookmarkType3:1\n"
            "BookmarkName4:d\nBookmarkAddress4:tmox://H:4900//Main//Main\nBookmarkType4:2\n"
            "BookmarkName5:e\nBookmarkAddress5:tmox:////Main//Main\nBookmarkType5:2\n");
        CMOXBookmarkInformationList list;
        QVERIFY(list.RetrieveFromRegistry(path.c_str()));
        CMOXBookmarkList records;
        QVERIFY(!list.HasOldBookmarksForThisConnectionToBeUpgraded(CZQString("h"), CZQString("1"), records));
        QVERIFY(list.HasOldBookmarksForThisConnectionToBeUpgraded(CZQString("h"), CZQString("4900"), records));
        QCOMPARE(records.GetCount(), 2u);
        QCOMPARE(ToQString(records.FetchMOXBookmarkAt(1)->m_name), QStringLiteral("a"));
        QCOMPARE(ToQString(records.FetchMOXBookmarkAt(1)->m_path), QStringLiteral("Main/src"));
        QCOMPARE(records.FetchMOXBookmarkAt(1)->m_kind, 2u);
        QCOMPARE(ToQString(records.FetchMOXBookmarkAt(2)->m_name), QStringLiteral("c"));
        list.MarkOldBookmarksAsUpgraded(CZQString("h"), CZQString("4900"));
        CMOXBookmarkList again;
        QVERIFY(!list.HasOldBookmarksForThisConnectionToBeUpgraded(CZQString("h"), CZQString("4900"), again));
        QVERIFY(list.WriteToRegistry(path.c_str()));
        const std::string text = ReadAll(path);
        QVERIFY2(text.find("TotalBookmarks:3\n") != std::string::npos, text.c_str());
        QVERIFY2(text.find("BookmarkName1:b\n") != std::string::npos, text.c_str());
        QVERIFY2(text.find("BookmarkName2:d\n") != std::string::npos, text.c_str());
        QVERIFY2(text.find("BookmarkName3:e\n") != std::string::npos, text.c_str());
        for (const char* key : {"BookmarkName4", "BookmarkAddress4", "BookmarkType4", "BookmarkName5"})
            QVERIFY2(text.find(key) == std::string::npos, text.c_str());
        CMOXBookmarkInformationList reread;
        QVERIFY(reread.RetrieveFromRegistry(path.c_str()));
        QCOMPARE(Order(reread), (QStringList{"b:1", "d:2", "e:3"}));
    }

    // The type is read with the string's decimal reading (digits up to the
    // first other character); a type this client does not know is kept as
    // read, shows the file icon and is written back as read, so the entries
    // after it stay in the file; a type that is no number reads as 0.
    void unknownTypesGoBackAsRead_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("written");  // null: the write ends at it
        QTest::newRow("11, the last known") << "11" << 11 << "11";
        QTest::newRow("12") << "12" << 12 << "12";
        QTest::newRow("2147483647") << "2147483647" << 2147483647 << "2147483647";
        // Past 31 bits the reading wraps, to another type no client knows.
        QTest::newRow("2147483648") << "2147483648" << int(-2147483647 - 1) << "-2147483648";
        QTest::newRow("5x") << "5x" << 5 << "5";
        QTest::newRow("-3") << "-3" << -3 << "-3";
        QTest::newRow("not a number") << "x1" << 0 << QString();
    }
    void unknownTypesGoBackAsRead() {
        QFETCH(QString, type);
        QFETCH(int, read);
        QFETCH(QString, written);
        tmoxtest::TempDir dir;
        const std::string path = dir.write(
            "vrmoxbookmarks.conf",
            "TotalBookmarks:2\nBookmarkName1:odd\nBookmarkAddress1:tmox://h:1//M//M\nBookmarkType1:" +
                type.toStdString() + "\nBookmarkName2:next\nBookmarkAddress2:tmox://h:1//M//M\nBookmarkType2:2\n");
        CMOXBookmarkInformationList list;
        QVERIFY(list.RetrieveFromRegistry(path.c_str()));
        QCOMPARE(int(list.GetBookmarkInformation(1)->m_type), read);
        if (read > 11 || read < 0)
            QCOMPARE(list.GetBookmarkInformation(1)->GetPixmapIcon(), g_ppixmapFile_Normal);
        QCOMPARE(list.WriteToRegistry(path.c_str()), !written.isNull());
        if (written.isNull()) return;
        const std::string text = ReadAll(path);
        QVERIFY2(text.find("BookmarkType1:" + written.toStdString() + "\n") != std::string::npos,
                 text.c_str());
        QVERIFY2(text.find("BookmarkName2:next\n") != std::string::npos, text.c_str());
    }

    // A bookmark of type 0 cannot be written: the file's write ends there.
    void typeNoneEndsTheWrite() {
        tmoxtest::TempDir dir;
        const std::string path = dir.file("vrmoxbookmarks.conf");
        CMOXBookmarkInformationList list;
        for (int type : {1, 0, 2}) {
            auto* bookmark = new B(CZQString("n"), CZQString(), CZQString("tmox:////M//M"), static_cast<B::eBookmarkType>(type));
            bookmark->m_recordID = B::kLocalRecordID;
            list.Add(bookmark);
        }
        QVERIFY(!list.WriteToRegistry(path.c_str()));
        const std::string text = ReadAll(path);
        QVERIFY2(text.find("BookmarkType1:1\n") != std::string::npos, text.c_str());
        QVERIFY2(text.find("BookmarkName3") == std::string::npos, text.c_str());
    }
};

TMOX_QTEST_CLASS(CMOXBookmarkInformationTest)
#include "CMOXBookmarkInformation_test.moc"
