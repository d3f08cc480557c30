// Status words: the server's flags to the host's word, and one status query
// for a list of files against tmox-devserver.
#include <QtTest>

#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/CConnectionContext.h"
#include "integration/status/CZazoStatusCache.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// A list owned by the caller's full expression.
std::unique_ptr<CZQStringList> Owned(std::initializer_list<const char*> texts) {
    // Each test passes *Owned(...) straight into a call: the temporary pointer lives until that
    // full expression ends, so a reference to the list kept past the statement would dangle.
    auto list = std::make_unique<CZQStringList>();
    for (const char* t : texts) list->AddStringToList(t);
    return list;
}

}  // namespace

// The first test checks the flag-to-word mapping alone, row by row; the second checks the same
// words as they come back from a running server.
class CZazoStatusCacheTest : public QObject {
    Q_OBJECT

private slots:
    void words_data() {
        // Column names and types must match the QFETCH lines in words() exactly, hence the
        // qint64(...) casts and the u suffixes in the rows.
        QTest::addColumn<qint64>("caller");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<qint64>("word");
        // 0x1003 is 0x1, found in the word of a known file, plus 0x1002 for flag 0x2; without that
        // flag the next row gets 0x4 instead.
        QTest::newRow("out by the asking user") << qint64(0) << false << 0x3u << qint64(0x1003);
        QTest::newRow("out by someone else") << qint64(0) << false << 0x1u << qint64(0x5);
        // Both flags show up separately: 0x1 + 0x8 + 0x10 = 0x19.
        QTest::newRow("several, exclusive") << qint64(0) << false << 0xCu << qint64(0x19);
        // Flag 0x10 overrides the rest: neither the caller's 0x800 nor the 0x1 that flag 0x1
        // otherwise brings survives.
        QTest::newRow("removed drops the caller's bits") << qint64(0x800) << false << 0x11u << qint64(0x40);
        // The caller's bits are merged in: 0x800 + 0x20 + 0x1 = 0x821.
        QTest::newRow("locally changed, out of date") << qint64(0x800) << false << 0x40u << qint64(0x821);
        QTest::newRow("flag 0x80") << qint64(0) << false << 0x80u << qint64(0x4001);
        QTest::newRow("known only") << qint64(0) << false << 0x20u << qint64(0x1);
        QTest::newRow("flags 0") << qint64(0x800) << false << 0x0u << qint64(0);
        // Failure wins over the flags, which would otherwise give 0x1003, and clears the caller's
        // 0x800 too.
        QTest::newRow("failed") << qint64(0x800) << true << 0x3u << qint64(0);
    }
    void words() {
        QFETCH(qint64, caller);
        QFETCH(bool, failed);
        QFETCH(uint, flags);
        QFETCH(qint64, word);
        QCOMPARE(qint64(ZazoStatusWordFromServer(caller, failed, flags)), word);
    }

    void queriedOfTheServer() {
        // Declared before the context, so it is destroyed after it, also when a failed check
        // returns early.
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                               "file Main/a.c text 1 1000 a", "--line", "file Main/b.c text 1 1000 b", "--line",
                               "file Main/c.c text 1 1000 c", "--line", "checkout ann Main Main/a.c exclusive /tmp/ann",
                               "--line", "checkout bob Main Main/b.c shared /tmp/bob"}),
                 server.error().c_str());
        // The port is known only once the server has started, so the settings are written after
        // that.
        const std::string port = std::to_string(server.port());
        QVERIFY(tmoxqtest::WriteClientSettings("TotalConnection:1\nConnectionName1:dev\nConnectionAddress1:127.0.0.1\n"
                                               "ConnectionPublicKey1:\nConnectionPort1:" + port +
                                               "\nConnectionOrder1:1\nConnectionSSO1:0\n"));
        const CZQString address("127.0.0.1"), key, user("ann"), password("pw");
        const long serverPort = server.port();
        const bool save = true;
        // The login has to be saved before the connect below, which is passed neither user nor
        // password.
        QVERIFY(CMOXClientDoc::SetSavedConnectionConfig(&save, nullptr, nullptr, &user, &password, &address,
                                                        &serverPort, &key));
        CConnectionContext context(CZQString("Eclipse"), true);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CZazoStatusCache cache;

        // One branch for three files; the third changed locally.
        int64_t words[3] = {0, 0, 0x800};
        // The words array is both input and output: the caller's local bits go in and the merged
        // status comes out, by file position.
        QCOMPARE(int(cache.QueryFileStatus(&context, *Owned({"Main"}), *Owned({"Main/a.c", "Main/b.c", "Main/c.c"}),
                                           *Owned({}), 3, words, true)),
                 0);
        // 0x1003 as in the table, plus 0x8 for the exclusive check-out.
        QCOMPARE(words[0], int64_t(0x100B));  // out by ann, exclusively
        QCOMPARE(words[1], int64_t(0x5));     // out by bob
        QCOMPARE(words[2], int64_t(0x801));   // under control, changed here

        // A branch per file: the one without a branch keeps its word; a
        // file the branch does not hold answers 0.
        int64_t mixed[3] = {7, 0x800, 0x800};
        QCOMPARE(int(cache.QueryFileStatusFromBackEnd(&context, *Owned({"Main", "", "Main"}),
                                                      *Owned({"Main/c.c", "Main/a.c", "Main/none.c"}),
                                                      *Owned({"1"}), 3, mixed)),
                 0);
        // The known bit 0x1 is already part of 7, so merging leaves it unchanged.
        QCOMPARE(mixed[0], int64_t(0x7));
        // Without a branch not even 0x1 is added, although ann has a.c checked out.
        QCOMPARE(mixed[1], int64_t(0x800));
        QCOMPARE(mixed[2], int64_t(0));

        // An empty server path (one that did not resolve) is asked too,
        // and the server's refusal of it makes its word 0.
        int64_t unresolved[2] = {0, 0x800};
        // One refused path does not fail the call: it still returns 0 and the other file gets its
        // word.
        QCOMPARE(int(cache.QueryFileStatusFromBackEnd(&context, *Owned({"Main"}), *Owned({"Main/a.c", ""}),
                                                      *Owned({}), 2, unresolved)),
                 0);
        QCOMPARE(unresolved[0], int64_t(0x100B));
        QCOMPARE(unresolved[1], int64_t(0));

        // Lengths that do not fit: 11, nothing asked, nothing changed.
        int64_t kept[3] = {5, 6, 7};
        // Two branches for three files is neither one shared branch nor one per file.
        QCOMPARE(int(cache.QueryFileStatusFromBackEnd(&context, *Owned({"Main", "Main"}),
                                                      *Owned({"Main/a.c", "Main/b.c", "Main/c.c"}), *Owned({}), 3, kept)),
                 11);
        // The single branch would fit here, but two paths fall short of the count of 3.
        QCOMPARE(int(cache.QueryFileStatusFromBackEnd(&context, *Owned({"Main"}), *Owned({"Main/a.c", "Main/b.c"}),
                                                      *Owned({}), 3, kept)),
                 11);
        QCOMPARE(kept[0] + kept[1] + kept[2], int64_t(18));
        context.Disconnect(true);
    }
};

// A Q_OBJECT class defined in a .cpp needs its generated .moc included at the end of the same
// file.
TMOX_QTEST_CLASS(CZazoStatusCacheTest)
#include "CZazoStatusCache_test.moc"
