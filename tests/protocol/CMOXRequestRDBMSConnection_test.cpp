// The RDBMS connection record and list, the connection, conversion-end and
// indexing server messages: literal bytes, the protected password, and counts
// at the bytes that remain and one past them.
#include "protocol/CMOXRequestRDBMSConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestIndexingServer.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "protocol/CZQRequestFactory.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Details;
using tmoxtest::kNoSession;
using tmoxtest::ReadAll;
using tmoxtest::ReplyHead;
using tmoxtest::Str;
using tmoxtest::Text;
using tmoxtest::U32;
using tmoxtest::U8;
using tmoxtest::Written;

// No other test value contains this text, so a search for it in written bytes can only find the
// password.
const char kSecret[] = "Tiger-Pass-91";

// One record's members, field by field, with no further values.
std::string Record(uint32_t id, int32_t type, const std::string& host, const std::string& port,
                   const std::string& source, const std::string& user, const std::string& password,
                   int32_t maximum = 999, int32_t minimum = 1) {
    // The port is written twice, after the host and again behind the connection limits, and the
    // maximum comes before the minimum. With empty strings this adds up to 54 bytes: 10 up to the
    // type, 20 for five strings, 8 for the limits, 8 for two more strings and 8 for the last two
    // numbers.
    return U32(id) + U8(0) + U8(0) + U32(static_cast<uint32_t>(type)) + Str(host) + Str(port) + Str(source) +
           Str(user) + Str(password) + U32(static_cast<uint32_t>(maximum)) + U32(static_cast<uint32_t>(minimum)) +
           Str(port) + Str("") + U32(0) + U32(0);
}

CZQDbRDBMSConnection Oracle() {
    CZQDbRDBMSConnection c;
    c.SetDBRecordID(4);
    // The value given here is not the one on the wire: 3 selects Oracle, which the record stores
    // as type 1. The tests below therefore pass 1 to Record.
    c.SetConnectionByVRDBType(3);
    c.m_hostName = "db.example";
    c.m_port = "1521";
    c.m_dataSource = "ORCL";
    c.m_userName = "scott";
    c.m_password = kSecret;
    c.m_minConnections = 2;
    c.m_maxConnections = 40;
    return c;
}

// The scrambled password as the request framework writes it.
std::string Scrambled(const char* password) {
    // Goes through the same function as the framework. Because of the salt, two calls give
    // different bytes, so callers may use only the size of the result.
    CZQReqBuffer b;
    EncryptAndAddPasswordStringToRequestBuffer(b, CZQString(password));
    return Details(b);
}

}  // namespace

TEST(RDBMSConnectionBytes, RecordWritesItsMembersAndReadsThemBack) {
    // The last two arguments are maximum and then minimum, so 40 and 2 match the limits set in
    // Oracle().
    const std::string bytes = Record(4, 1, "db.example", "1521", "ORCL", "scott", kSecret, 40, 2);
    CZQReqBuffer out;
    Oracle().WriteMembersToReqBuffer(out);
    EXPECT_EQ(bytes, Details(out));

    CZQReqBuffer in;
    in.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    in.ResetCursor();
    CZQDbRDBMSConnection back;
    ASSERT_TRUE(back.ReadMembersFromReqBuffer(in));
    // Nothing may be left over: a reader that stopped early would leave bytes that the next field
    // of a message would take as its own.
    EXPECT_EQ(0u, in.GetRemaining());
    EXPECT_EQ(4u, back.GetDBRecordID());
    // The stored type 1 is translated back to 3, the value that Oracle() was given.
    EXPECT_EQ(3, back.GetConnectionVRDBType());
    EXPECT_STREQ("Oracle", back.GetConnectionTypeString());
    // With true the user name is joined to the data source by "::", with false only the source is
    // returned.
    EXPECT_EQ("ORCL::scott", Text(back.GetConnectionSourceString(true)));
    EXPECT_EQ("ORCL", Text(back.GetConnectionSourceString(false)));
    EXPECT_EQ(2, back.m_minConnections);
    EXPECT_EQ(40, back.m_maxConnections);
}

TEST(RDBMSConnectionBytes, TypeNamesAndSourceTexts) {
    struct Row {
        int16_t type;
        const char* name;
        const char* withService;
    } rows[] = {
        {0, "ODBC - SQL Server", "DSN"}, {1, "Oracle", "DSN::u"}, {2, "MySQL", "DSN"},
        {3, "PostgreSQL", "DSN"},        {4, "SQLite", ""},       {5, "Undefined", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CZQDbRDBMSConnection c;
        // The type is set directly, not through SetConnectionByVRDBType, so the table can use the
        // stored numbers 0 to 5, the undefined one included.
        c.m_rdbmsType = static_cast<CZQDbRDBMSConnection::RDBMSConnectionType>(r.type);
        c.m_dataSource = "DSN";
        c.m_userName = "u";
        EXPECT_STREQ(r.name, c.GetConnectionTypeString());
        // Of these types only Oracle adds the user. SQLite and the undefined type give an empty
        // text even though a data source is set.
        EXPECT_EQ(r.withService, Text(c.GetConnectionSourceString(true)));
    }
}

// The value list's count against the bytes after it (8 per value at least),
// and the connection list's count against the smallest record (54 bytes).
TEST(RDBMSConnectionBytes, CountsAtTheBytesThatRemainAndOnePast) {
    // Drops the last two numbers of the smallest record, eight bytes in all, so that each row
    // below can supply its own value count and the number after it.
    const std::string head = Record(1, 3, "", "", "", "", "").substr(0, 54 - 8);
    // The arithmetic around it rests on 54 bytes. If the record gains a field, the test stops here
    // and not with misleading failures further down.
    ASSERT_EQ(Record(1, 3, "", "", "", "", "").size(), 54u);
    struct ValueRow {
        const char* what;
        std::string bytes;
        bool read;
        size_t values;
    } valueRows[] = {
        {"two values in sixteen bytes", head + U32(2) + U32(1) + U32(7) + Str("") + U32(8) + Str(""), true, 2},
        {"two values in fifteen bytes", head + U32(2) + U32(1) + U32(7) + Str("") + U32(8) + "\0\0\0", false, 0},
    };
    for (const ValueRow& r : valueRows) {
        SCOPED_TRACE(r.what);
        CZQReqBuffer in;
        in.AddDetail(r.bytes.data(), static_cast<unsigned>(r.bytes.size()));
        in.ResetCursor();
        CZQDbRDBMSConnection c;
        // A value takes at least eight bytes, a number and a string length, so a count of 2 needs
        // 16 bytes behind it. When the bytes do not suffice, the read returns false and m_values
        // stays empty.
        EXPECT_EQ(r.read, c.ReadMembersFromReqBuffer(in));
        EXPECT_EQ(r.values, c.m_values.size());
    }

    const std::string smallest = Record(1, 3, "", "", "", "", "");
    struct ListRow {
        const char* what;
        std::string after;  // the bytes after a count of 2
        bool complete;
        uint32_t connections;
        // In the short row 54 + 53 = 107 bytes stay unread. The count of 2 would need 108, so it
        // is refused before the first record is touched, although that record is whole.
        uint32_t left;  // bytes not read
    } listRows[] = {
        {"two smallest records", smallest + smallest, true, 2, 0},
        {"one byte short of two", smallest + std::string(53, '\0'), false, 0, 107},
    };
    for (const ListRow& r : listRows) {
        SCOPED_TRACE(r.what);
        const std::string bytes = ReplyHead() + U32(2) + r.after;
        CZQReqBuffer b;
        b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
        b.ResetCursor();
        CMOXRequestGetRDBMSConnectionListResp list;
        list.GetRequestDetailsFromBuffer(b);
        EXPECT_EQ(r.complete, list.IsComplete());
        EXPECT_EQ(r.connections, list.m_connections.GetCount());
        EXPECT_EQ(r.left, b.GetRemaining());
    }
}

TEST(RDBMSConnectionBytes, ConnectionListReplyWithNamesAndWithoutAList) {
    CMOXRequestGetRDBMSConnectionListResp list;
    // The list gets a heap copy and nothing here deletes it, so the list has to take it over.
    auto* c = new CZQDbRDBMSConnection(Oracle());
    // The expected bytes below hold an empty password, so it is removed from the copy before the
    // copy joins the list.
    c->m_password.Empty(0);
    list.m_connections.AddDbRDBMSConnection(c);
    list.m_dataSourceNames.AddStringToList(CZQString("ORCL"));
    const std::string bytes = ReplyHead(0, kNoSession) + U32(1) +
                              Record(4, 1, "db.example", "1521", "ORCL", "scott", "", 40, 2) + U32(1) + Str("ORCL");
    EXPECT_EQ(bytes, Written(list));

    // -1: no list; the names still follow.
    CMOXRequestGetRDBMSConnectionListResp none;
    // A count of 0xFFFFFFFF is a marker here and not a number of records: the reader takes no
    // connections and goes on with the names. A count such as 2 without enough bytes makes the
    // reply incomplete instead.
    ASSERT_TRUE(ReadAll(ReplyHead() + U32(0xFFFFFFFFu) + U32(1) + Str("dsn"), none));
    EXPECT_TRUE(none.IsComplete());
    EXPECT_EQ(0u, none.m_connections.GetCount());
    EXPECT_EQ(1u, none.m_dataSourceNames.GetCount());

    // The list copies its records.
    CZQDbRDBMSConnectionList copy = list.m_connections;
    // Changes the first record of the copy only. If the two lists shared records, the original
    // would now read "OTHER".
    copy.FetchDbRDBMSConnectionAt(1)->m_dataSource = "OTHER";
    EXPECT_EQ("ORCL", Text(list.m_connections.FetchDbRDBMSConnectionAt(1)->m_dataSource));
    // There is one record, at position 1, and a position past the end gives null.
    EXPECT_EQ(nullptr, copy.FetchDbRDBMSConnectionAt(2));
    // The search by record id has nothing to do with the position: the record at position 1 has id
    // 4.
    EXPECT_NE(nullptr, copy.FetchDbRDBMSConnectionByRecordID(4));
    EXPECT_EQ(nullptr, copy.FetchDbRDBMSConnectionByRecordID(5));
}

// The add or edit request carries the record with an empty password field,
// then the scrambled password (salted: its length is fixed, its bytes are
// not), padded past 250 bytes; the password never travels in clear, and a
// reader takes it back and skips the padding.
TEST(RDBMSConnectionBytes, AddEditCarriesTheProtectedPasswordAndPads) {
    const std::string record = Record(4, 1, "db.example", "1521", "ORCL", "scott", "", 40, 2);
    // Only the length is kept, because scrambling the same password again gives other bytes.
    const size_t scrambled = Scrambled(kSecret).size();
    CMOXRequestAddEditRDBMSConnection add;
    add.m_connection = Oracle();
    CMOXRequestChangeConvertServerDB change;
    change.m_connection = Oracle();
    struct Row {
        const char* what;
        std::string written;
        std::string before;  // the bytes before the scrambled password
    } rows[] = {
        {"add or edit", Written(add), record},
        {"server database change", Written(change), U8(0) + U8(1) + U8(0) + record},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Both messages end at the same length although the second starts with three extra bytes,
        // so its padding is three bytes shorter.
        ASSERT_EQ(251u, r.written.size());
        EXPECT_EQ(r.before, r.written.substr(0, r.before.size()));
        // The record takes 81 bytes: the 54 of the smallest one, 10 for the host, twice 4 for the
        // port, 4 for the source and 5 for the user. That leaves 170 bytes for the scrambled
        // password and the zeros after it, or 167 in the second row.
        EXPECT_EQ(std::string(251 - r.before.size() - scrambled, '\0'), r.written.substr(r.before.size() + scrambled));
        EXPECT_EQ(std::string::npos, r.written.find(kSecret));
    }
    // The password is left out of the written record only; the object that was sent still has it.
    EXPECT_EQ(kSecret, Text(add.m_connection.m_password));

    CMOXRequestAddEditRDBMSConnection in;
    ASSERT_TRUE(ReadAll(rows[0].written, in));
    EXPECT_TRUE(in.IsComplete());
    EXPECT_EQ(kSecret, Text(in.m_connection.m_password));
    EXPECT_EQ("scott", Text(in.m_connection.m_userName));
    CMOXRequestAddEditRDBMSConnection cut;
    // The bytes end right after the record, where the scrambled password would start. A whole
    // record alone must not count as a whole request.
    ReadAll(record, cut);
    EXPECT_FALSE(cut.IsComplete());
}

TEST(RDBMSConnectionBytes, FetchDeleteTestAndEndConversion) {
    CMOXRequestGetRDBMSConnection get;
    // An id that was not set is written as 0xFFFFFFFF, not as 0, and the empty string after it
    // still takes its four bytes.
    EXPECT_EQ(U32(0xFFFFFFFFu) + Str(""), Written(get));
    get.m_recordId = 3;
    EXPECT_EQ(U32(3) + Str(""), Written(get));
    CMOXRequestGetRDBMSConnectionResp got;
    // The type 2 inside the record is the stored number, which the name table above gives as
    // MySQL. The list of names follows the record with its own count.
    ASSERT_TRUE(ReadAll(ReplyHead() + Record(3, 2, "h", "3306", "db", "u", "") + U32(1) + Str("x"), got));
    EXPECT_TRUE(got.IsComplete());
    EXPECT_STREQ("MySQL", got.m_connection.GetConnectionTypeString());
    EXPECT_EQ(1u, got.m_names.GetCount());

    CMOXRequestDeleteRDBMSConnection remove;
    remove.m_recordId = 7;
    EXPECT_EQ(U32(7), Written(remove));

    CMOXRequestTestRDBMSConnection test;
    test.m_connection = Oracle();
    EXPECT_EQ(Record(4, 1, "db.example", "1521", "ORCL", "scott", kSecret, 40, 2), Written(test));

    // A reply not yet read reports failure.
    CMOXRequestTestRDBMSConnectionResp result;
    EXPECT_EQ(1u, result.m_result);
    EXPECT_EQ(ReplyHead(0, kNoSession) + U32(1) + Str(""), Written(result));
    ASSERT_TRUE(ReadAll(ReplyHead() + U32(0) + Str("Connected."), result));
    // The same object is read into again, so the 0 must replace the failing default of 1.
    EXPECT_EQ(0u, result.m_result);
    EXPECT_EQ("Connected.", Text(result.m_resultsText));

    // A new record is a MySQL connection (type 2).
    CMOXRequestEndConvertServerDBProcess end;
    // The defaults of a new record show here: id 0xFFFFFFFF, at most 999 connections and at least
    // 1. The byte in front is m_switchToNewLocation, which starts at 0.
    EXPECT_EQ(U8(0) + Record(0xFFFFFFFFu, 2, "", "", "", "", "", 999, 1), Written(end));
    CMOXRequestEndConvertServerDBProcess endIn;
    ASSERT_TRUE(ReadAll(U8(1) + Record(2, 3, "h", "5432", "pg", "u", ""), endIn));
    EXPECT_EQ(1, endIn.m_switchToNewLocation);
    EXPECT_EQ(2u, endIn.m_destination.GetDBRecordID());
}

TEST(RDBMSConnectionBytes, IndexingServerMessages) {
    // The two requests for info and log carry no details of their own, so their type alone says
    // what is wanted.
    EXPECT_EQ("", Written(CMOXRequestGetIndexingServerInfo()));
    EXPECT_EQ("", Written(CMOXRequestGetIndexingServerLog()));
    CMOXRequestIndexingServerControl control;
    EXPECT_EQ(U8(0), Written(control));
    control.m_start = 1;
    EXPECT_EQ(U8(1), Written(control));
    // The reply to the control request is the base fields and nothing more.
    EXPECT_EQ(ReplyHead(0, kNoSession), Written(CMOXRequestIndexingServerControlResp()));

    CMOXRequestGetIndexingServerInfoResp info;
    // The order is the running flag in one byte, the two sizes in four bytes each, and the version
    // text. 64 and 12 differ, so swapped sizes would be noticed.
    ASSERT_TRUE(ReadAll(ReplyHead() + U8(1) + U32(64) + U32(12) + Str("1.0"), info));
    EXPECT_EQ(1, info.m_running);
    EXPECT_EQ(64u, info.m_memoryUsageMB);
    EXPECT_EQ(12u, info.m_indexSizeMB);
    EXPECT_EQ("1.0", Text(info.m_version));
}

TEST(RDBMSConnectionBytes, FactoryBuildsEveryClass) {
    // The type number alone does not name a class: 1737, for example, stands for a request and for
    // its reply. Number and direction together form the key.
    struct Row {
        uint16_t type;
        bool response;
        const char* name;
    } rows[] = {
        {1736, false, typeid(CMOXRequestAddEditRDBMSConnection).name()},
        {1737, false, typeid(CMOXRequestGetRDBMSConnection).name()},
        {1737, true, typeid(CMOXRequestGetRDBMSConnectionResp).name()},
        {1739, false, typeid(CMOXRequestDeleteRDBMSConnection).name()},
        {1740, false, typeid(CMOXRequestTestRDBMSConnection).name()},
        {1740, true, typeid(CMOXRequestTestRDBMSConnectionResp).name()},
        {1746, false, typeid(CMOXRequestEndConvertServerDBProcess).name()},
        {1824, false, typeid(CMOXRequestGetIndexingServerInfo).name()},
        {1824, true, typeid(CMOXRequestGetIndexingServerInfoResp).name()},
        {1825, false, typeid(CMOXRequestGetIndexingServerLog).name()},
        {1825, true, typeid(CMOXRequestGetIndexingServerLogResp).name()},
        {1826, false, typeid(CMOXRequestIndexingServerControl).name()},
        {1826, true, typeid(CMOXRequestIndexingServerControlResp).name()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CZQRequestCreator create =
            CZQRequestFactory::Find(r.response ? CZQRequestFactory::kResponse : CZQRequestFactory::kRequest, r.type);
        // Find may have no creator for the pair. The test has to stop before the call in that
        // case, since calling a null function pointer would crash the whole run.
        ASSERT_NE(nullptr, create);
        std::unique_ptr<CZQRequest> built(create());
        // typeid on the object behind the base pointer gives the class that was really built, and
        // the names are compared as text.
        EXPECT_STREQ(r.name, typeid(*built).name());
    }
}
