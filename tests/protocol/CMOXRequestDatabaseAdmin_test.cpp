// The database lock and analysis messages and the database record list:
// literal bytes, and cut or hostile replies.
#include "protocol/CMOXRequestDatabaseAdmin.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::ReadAll;
using tmoxtest::ReplyHead;
using tmoxtest::Str;
using tmoxtest::Text;
using tmoxtest::U16;
using tmoxtest::U32;
using tmoxtest::U8;
using tmoxtest::Written;

// Bytes of one database record as the lock reply carries it. Only the name, active byte and load
// state vary; the other fields stay at fixed values, so a difference between two records comes
// from the arguments.
std::string Database(const std::string& name, uint8_t active, uint32_t loadState) {
    // The base record (a new record id, both flags clear) comes first.
    return U32(0xFFFFFFFFu) + U8(0) + U8(0) + Str(name) + Str("") + U16(0) + U8(active) + U8(0) + U32(loadState) +
           U32(0xFFFFFFFFu) + Str("");
}

}  // namespace

// Written gives the bytes a message writes, so each expectation fixes field order and field widths
// together: an integer of the wrong width would shift everything after it.
TEST(DatabaseAdminMessageBytes, RequestsWriteTheirFieldsInOrder) {
    CMOXRequestLockDatabase lock;
    lock.m_databaseName = "Demo";
    lock.m_action = CMOXRequestLockDatabase::kActionLock;
    // The action goes last as a 16-bit number, 1 for lock and 2 for unlock, after the one-byte
    // all-databases flag.
    EXPECT_EQ(Written(lock), Str("Demo") + Str("") + U8(0) + U16(1));
    // Clearing empties the database name, so the same object can be filled again; the next
    // expectation starts with two empty texts.
    lock.ClearRequestDetails();
    lock.m_allDatabases = 1;
    lock.m_action = CMOXRequestLockDatabase::kActionUnlock;
    EXPECT_EQ(Written(lock), Str("") + Str("") + U8(1) + U16(2));

    CMOXRequestAnalyzeDb analyze;
    analyze.m_repair = 1;
    analyze.m_connectionName = "Main DB";
    analyze.m_options.AddStringToList(CZQString("Shares"));
    analyze.m_options.AddStringToList(CZQString("REINDEX"));
    // The option list is a 32-bit count, here 2, followed by the texts in the order they were
    // added.
    EXPECT_EQ(Written(analyze), U8(1) + Str("Main DB") + U32(2) + Str("Shares") + Str("REINDEX"));

    CMOXRequestAnalyzeDbStatus status;
    status.m_position = 7;
    status.m_cancel = 1;
    EXPECT_EQ(Written(status), U32(7) + U8(1) + U8(0));
    CMOXRequestAnalyzeDbStatus read;
    // The two flag bytes are the reverse of those written above, 0 then 1 instead of 1 then 0, so
    // a reader that swaps cancel and query-only is caught.
    ASSERT_TRUE(ReadAll(U32(9) + U8(0) + U8(1), read));
    EXPECT_EQ(9u, read.m_position);
    EXPECT_EQ(1, read.m_queryOnly);
}

// Each reply is read from literal bytes and then written again. The second step also covers fields
// without a check of their own, because a lost value would change the output.
TEST(DatabaseAdminMessageBytes, RepliesReadTheirFields) {
    CMOXRequestAnalyzeDbResp started;
    const std::string startBytes = ReplyHead() + Str("Analyzing") + U32(1) + U32(0);
    ASSERT_TRUE(ReadAll(startBytes, started));
    EXPECT_EQ("Analyzing", Text(started.m_output));
    EXPECT_EQ(1u, started.m_position);
    EXPECT_EQ(Written(started), startBytes);

    CMOXRequestAnalyzeDbStatusResp progress;
    const std::string progressBytes =
        ReplyHead() + Str("line") + U32(2) + U32(1) + Str("Main DB") + U32(1) + Str("Shares");
    ASSERT_TRUE(ReadAll(progressBytes, progress));
    EXPECT_EQ(CMOXRequestAnalyzeDbStatusResp::kRunning, progress.m_state);
    EXPECT_EQ("Main DB", Text(progress.m_connectionName));
    EXPECT_EQ(1u, progress.m_options.GetCount());
    EXPECT_EQ(Written(progress), progressBytes);

    // Three texts, then two database records and two lock texts, each list behind its own count.
    // The records differ in active byte and load state, so mixing them up shows.
    const std::string lockBytes = ReplyHead() + Str("Locked by ann") + Str("note") + Str("") + U32(2) +
                                  Database("Demo", 1, 0) + Database("Web", 0, 6) + U32(2) + Str("Locked") + Str("");
    CMOXRequestLockDatabaseResp locks;
    ASSERT_TRUE(ReadAll(lockBytes, locks));
    ASSERT_TRUE(locks.IsComplete());
    EXPECT_EQ("Locked by ann", Text(locks.m_serverLock));
    ASSERT_EQ(2u, locks.m_databases.GetCount());
    EXPECT_EQ("Web", Text(locks.m_databases.FetchDbRepositoryAt(2)->m_name));
    EXPECT_EQ(0, locks.m_databases.FetchDbRepositoryAt(2)->m_active);
    EXPECT_EQ(6u, locks.m_databases.FetchDbRepositoryAt(2)->m_loadState);
    // Positions run from 1, so 3 is past the end of a list of two and gives null instead of a
    // record.
    EXPECT_EQ(nullptr, locks.m_databases.FetchDbRepositoryAt(3));
    EXPECT_EQ(Written(locks), lockBytes);
}

// A reply that cannot be read to its end must leave both lists empty, even when some records were
// read in full before the bytes ran out.
TEST(DatabaseAdminMessageBytes, CutAndHostileListsHandNothingOver) {
    const std::string head = ReplyHead() + Str("") + Str("") + Str("");
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"no list", head + U32(0xFFFFFFFFu) + U32(0)},
        {"count beyond the bytes", head + U32(0x7FFFFFFF) + Database("Demo", 1, 0)},
        {"record cut", head + U32(1) + Database("Demo", 1, 0).substr(0, 10)},
        {"lock texts cut", head + U32(1) + Database("Demo", 1, 0) + U32(1)},
    };
    // The record cut at 10 bytes ends inside the name, since the id and two flags before it take
    // 6. In the last row the database is whole, but one promised lock text is absent, and the
    // database is dropped with it.
    for (const Row& r : rows) {
        CMOXRequestLockDatabaseResp locks;
        ReadAll(r.bytes, locks);
        EXPECT_FALSE(locks.IsComplete()) << r.name;
        EXPECT_EQ(0u, locks.m_databases.GetCount()) << r.name;
        EXPECT_EQ(0u, locks.m_locks.GetCount()) << r.name;
    }
    // Exactly as many records as the bytes hold is read.
    CMOXRequestLockDatabaseResp exact;
    // A lock text count of 0 is a proper end of the reply, so one database without lock texts is
    // complete.
    ASSERT_TRUE(ReadAll(head + U32(1) + Database("Demo", 1, 0) + U32(0), exact));
    EXPECT_TRUE(exact.IsComplete());
    EXPECT_EQ(1u, exact.m_databases.GetCount());
}
