// Server database connection records: the checks before saving (order,
// texts, limits at and one past), matching two connections, the type
// conversions, the lookups of the list and the password placeholder.
#include "foundation/records/CZQDbRDBMSConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

using C = CZQDbRDBMSConnection;

std::unique_ptr<C> Make(int32_t type, const std::string& name, const std::string& host, const std::string& port,
                        const std::string& user = "mox", const std::string& password = "pw") {
    auto c = std::make_unique<C>();
    c->m_rdbmsType = static_cast<C::RDBMSConnectionType>(type);
    c->m_dataSource = name.c_str();
    c->m_hostName = host.c_str();
    c->m_port = port.c_str();
    c->m_userName = user.c_str();
    c->m_password = password.c_str();
    return c;
}

std::string Repeat(const std::string& unit, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += unit;
    return out;
}

std::string Validate(const C& c) {
    CZQString message;
    const bool ok = c.ValidateData(message);
    const std::string text = message.GetSafeStringPtr();
    EXPECT_EQ(ok, text.empty()) << text;
    return text;
}

const char kPort[] = "The port must be a valid number between 1 and 65535.";
const char kHost[] = "You must enter a host name";

TEST(CZQDbRDBMSConnection, NewRecordDefaults) {
    C c;
    EXPECT_EQ(c.m_rdbmsType, C::kMySQL);
    EXPECT_EQ(c.m_minConnections, 1);
    EXPECT_EQ(c.m_maxConnections, 999);
    EXPECT_TRUE(c.IsNewDBRecordID());
    EXPECT_EQ(Validate(c), kHost);
}

TEST(CZQDbRDBMSConnection, ValidateDataTable) {
    const std::string name32 = Repeat("n", 32), name33 = Repeat("n", 33), wide32 = Repeat("\xC3\xA9", 32);
    const std::string host128 = Repeat("h", 128), host129 = Repeat("h", 129);
    const std::string user128 = Repeat("u", 128), user129 = Repeat("u", 129);
    const std::string pw64 = Repeat("p", 64), pw65 = Repeat("p", 65);
    struct Row {
        const char* what;
        int16_t type;
        std::string name, host, port, user, password;
        int32_t minimum, maximum;
        std::string message;
    } rows[] = {
        {"undefined type", 5, "db", "h", "1", "", "", 1, 999, "Select a connection type from Connection Type list."},
        {"negative type", -1, "db", "h", "1", "", "", 1, 999, "Select a connection type from Connection Type list."},
        // MySQL and PostgreSQL: host first, then the database name, then the port.
        {"mysql no host", C::kMySQL, "", "", "", "", "", 1, 999, kHost},
        {"mysql host 128", C::kMySQL, "db", host128, "3306", "", "", 1, 999, ""},
        {"mysql host 129", C::kMySQL, "db", host129, "3306", "", "", 1, 999,
         "The host name cannot be larger than 128 characters in length."},
        {"postgres no name", C::kPostgreSQL, "", "h", "", "", "", 1, 999, "You must enter a database name."},
        {"postgres name 32", C::kPostgreSQL, name32, "h", "5432", "", "", 1, 999, ""},
        {"postgres name 32 wide", C::kPostgreSQL, wide32, "h", "5432", "", "", 1, 999, ""},
        {"postgres name 33", C::kPostgreSQL, name33, "h", "5432", "", "", 1, 999,
         "The database name cannot be larger than 32 characters in length."},
        {"mysql port 65535", C::kMySQL, "db", "h", "65535", "", "", 1, 999, ""},
        {"mysql port 65536", C::kMySQL, "db", "h", "65536", "", "", 1, 999, kPort},
        {"mysql port 1", C::kMySQL, "db", "h", "1", "", "", 1, 999, ""},
        {"mysql port 0", C::kMySQL, "db", "h", "0", "", "", 1, 999, kPort},
        {"mysql empty port", C::kMySQL, "db", "h", "", "", "", 1, 999, kPort},
        {"mysql port with blanks and tail", C::kMySQL, "db", "h", "  3306x", "", "", 1, 999, ""},
        {"mysql negative port", C::kMySQL, "db", "h", "-3306", "", "", 1, 999, kPort},
        {"mysql huge port", C::kMySQL, "db", "h", "99999999999999999999", "", "", 1, 999, kPort},
        // Oracle: the service name first, then the host.
        {"oracle no service", C::kOracle, "", "", "", "", "", 1, 999, "You must enter a service name."},
        {"oracle service 33", C::kOracle, name33, "", "", "", "", 1, 999,
         "The service name cannot be larger than 32 characters in length."},
        {"oracle no host", C::kOracle, "svc", "", "", "", "", 1, 999, kHost},
        {"oracle host 129", C::kOracle, "svc", host129, "1521", "", "", 1, 999,
         "The host name cannot be larger than 128 characters in length."},
        {"oracle no port", C::kOracle, "svc", "h", "", "", "", 1, 999, kPort},
        {"oracle ok", C::kOracle, "svc", "h", "1521", "", "", 1, 999, ""},
        // ODBC and SQLite: neither host nor port is looked at.
        {"odbc no name", C::kODBC, "", "", "", "", "", 1, 999, "You must enter a data source name."},
        {"sqlite name 33", C::kSQLite, name33, "", "", "", "", 1, 999,
         "The data source name cannot be larger than 32 characters in length."},
        {"odbc without host or port", C::kODBC, name32, "", "", "", "", 1, 999, ""},
        // The common checks.
        {"user 128", C::kODBC, "dsn", "", "", user128, "", 1, 999, ""},
        {"user 129", C::kODBC, "dsn", "", "", user129, "", 1, 999,
         "The username cannot be larger than 128 characters in length."},
        {"password 64", C::kSQLite, "dsn", "", "", "", pw64, 1, 999, ""},
        {"password 65", C::kSQLite, "dsn", "", "", "", pw65, 1, 999,
         "The password cannot be larger than 64 characters in length."},
        {"minimum -1", C::kODBC, "dsn", "", "", "", "", -1, 999,
         "The minimum number of connections must be a valid number between 0 and 999."},
        {"minimum above maximum", C::kODBC, "dsn", "", "", "", "", 5, 3,
         "The minimum number of connections cannot be greater than the maximum."},
        {"maximum 0", C::kODBC, "dsn", "", "", "", "", 0, 0,
         "The maximum number of connections must be a valid number between 1 and 999."},
        {"maximum 999", C::kODBC, "dsn", "", "", "", "", 0, 999, ""},
        {"maximum 1000", C::kODBC, "dsn", "", "", "", "", 0, 1000,
         "The maximum number of connections must be a valid number between 1 and 999."},
        {"minimum 1000", C::kODBC, "dsn", "", "", "", "", 1000, 999,
         "The minimum number of connections cannot be greater than the maximum."},
    };
    for (const Row& r : rows) {
        auto c = Make(r.type, r.name, r.host, r.port, r.user, r.password);
        c->m_minConnections = r.minimum;
        c->m_maxConnections = r.maximum;
        EXPECT_EQ(Validate(*c), r.message) << r.what;
    }
    // The message is appended to what the caller passed.
    auto c = Make(C::kODBC, "", "", "");
    CZQString message("before: ");
    EXPECT_FALSE(c->ValidateData(message));
    EXPECT_STREQ(message.GetSafeStringPtr(), "before: You must enter a data source name.");
}

TEST(CZQDbRDBMSConnection, MatchingWholeRecords) {
    struct Row {
        const char* what;
        std::unique_ptr<C> a, b;
        bool match;
    };
    Row rows[] = {
        {"postgres names differ in case", Make(C::kPostgreSQL, "Db", "h", "5432"),
         Make(C::kPostgreSQL, "db", "h", "5432"), false},
        {"mysql names differ in case", Make(C::kMySQL, "Db", "Host", "3306", "Mox"),
         Make(C::kMySQL, "db", "host", "3306", "mox"), true},
        {"mysql ports differ", Make(C::kMySQL, "db", "h", "3306"), Make(C::kMySQL, "db", "h", "3307"), false},
        {"mysql hosts differ", Make(C::kMySQL, "db", "h1", "3306"), Make(C::kMySQL, "db", "h2", "3306"), false},
        {"types differ", Make(C::kMySQL, "db", "h", "1"), Make(C::kPostgreSQL, "db", "h", "1"), false},
        {"odbc passwords differ", Make(C::kODBC, "dsn", "", "", "u", "a"), Make(C::kODBC, "dsn", "", "", "u", "b"),
         false},
        {"odbc hosts differ", Make(C::kODBC, "dsn", "x", "1"), Make(C::kODBC, "dsn", "y", "2"), true},
        {"oracle users differ", Make(C::kOracle, "svc", "h", "1", "a"), Make(C::kOracle, "svc", "h", "1", "b"), false},
        {"sqlite users and passwords differ", Make(C::kSQLite, "f", "", "", "a", "x"),
         Make(C::kSQLite, "F", "", "", "b", "y"), true},
    };
    for (const Row& r : rows) EXPECT_EQ(r.a->DoesConnectionInfoMatch(*r.b), r.match) << r.what;
}

TEST(CZQDbRDBMSConnection, MatchingByParts) {
    auto odbc = Make(C::kODBC, "dsn", "", "", "u", "a");
    EXPECT_TRUE(odbc->DoesConnectionInfoMatch(C::kODBC, "DSN", "other", "host", "9"));
    EXPECT_FALSE(odbc->DoesConnectionInfoMatch(C::kODBC + 2, "dsn", "u", "", ""));  // a VRDB code is not a type
    auto postgres = Make(C::kPostgreSQL, "db", "Host", "5432", "Mox");
    EXPECT_TRUE(postgres->DoesConnectionInfoMatch(C::kPostgreSQL, "db", "mox", "host", "5432"));
    EXPECT_FALSE(postgres->DoesConnectionInfoMatch(C::kPostgreSQL, "DB", "mox", "host", "5432"));
    EXPECT_FALSE(postgres->DoesConnectionInfoMatch(C::kPostgreSQL, "db", "other", "host", "5432"));
    EXPECT_FALSE(postgres->DoesConnectionInfoMatch(C::kPostgreSQL, "db", "mox", "host", "5433"));
}

TEST(CZQDbRDBMSConnection, TypeConversionsAndTexts) {
    const struct {
        int32_t type;
        short code;
        const char* text;
    } rows[] = {{0, 2, "ODBC - SQL Server"}, {1, 3, "Oracle"},     {2, 4, "MySQL"},
                {3, 5, "PostgreSQL"},        {4, 6, "SQLite"},     {5, 0, "Undefined"},
                {-1, 0, "Undefined"},        {65538, 0, "Undefined"}};
    for (const auto& r : rows) {
        const auto type = static_cast<C::RDBMSConnectionType>(r.type);
        EXPECT_EQ(C::GetVRDBTypeFromRDBMSType(type), r.code) << r.type;
        CZQString text;
        C::GetConnectionTypeString(type, text);
        EXPECT_STREQ(text.GetSafeStringPtr(), r.text);
        if (r.code != 0) {
            EXPECT_EQ(C::GetRDBMSTypeFromVRDBType(r.code), r.type);
        }
    }
    for (short code : {0, 1, 7, -2}) EXPECT_EQ(C::GetRDBMSTypeFromVRDBType(code), C::kUndefined) << code;
    C c;
    c.m_rdbmsType = C::kPostgreSQL;
    for (short code : {1, 7}) {
        c.SetConnectionByVRDBType(code);
        EXPECT_EQ(c.m_rdbmsType, C::kPostgreSQL) << code;
    }
    c.SetConnectionByVRDBType(3);
    EXPECT_EQ(c.m_rdbmsType, C::kOracle);
}

// The type is a 32-bit value: one the client does not know is read as it
// stands, named "Undefined" and written back unchanged.
TEST(CZQDbRDBMSConnection, UnknownWideTypeKept) {
    for (const int32_t type : {int32_t(C::kSQLite), 65538, -65536}) {
        C c;
        c.m_rdbmsType = static_cast<C::RDBMSConnectionType>(type);
        CZQReqBuffer b;
        ASSERT_TRUE(c.WriteMembersToReqBuffer(b));
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        C back;
        ASSERT_TRUE(back.ReadMembersFromReqBuffer(b)) << type;
        EXPECT_EQ(back.m_rdbmsType, type);
        EXPECT_STREQ(back.GetConnectionTypeString(), type == C::kSQLite ? "SQLite" : "Undefined") << type;
        CZQReqBuffer again;
        ASSERT_TRUE(back.WriteMembersToReqBuffer(again));
        again.SetCursor(CZQReqBuffer::kHeaderSize);
        C twice;
        ASSERT_TRUE(twice.ReadMembersFromReqBuffer(again));
        EXPECT_EQ(twice.m_rdbmsType, type);
    }
}

TEST(CZQDbRDBMSConnection, SourceText) {
    auto oracle = Make(C::kOracle, "svc", "h", "1", "scott");
    EXPECT_STREQ(oracle->GetConnectionSourceString(true).GetSafeStringPtr(), "svc::scott");
    EXPECT_STREQ(oracle->GetConnectionSourceString(false).GetSafeStringPtr(), "svc");
    EXPECT_STREQ(Make(C::kSQLite, "file", "", "")->GetConnectionSourceString(true).GetSafeStringPtr(), "");
    EXPECT_STREQ(Make(C::kMySQL, "db", "h", "1")->GetConnectionSourceString(true).GetSafeStringPtr(), "db");
}

TEST(CZQDbRDBMSConnectionList, LookupsAndPlaceholders) {
    CZQDbRDBMSConnectionList list;
    auto add = [&](const char* name, const char* user, uint32_t id, bool deleted) {
        C* c = Make(C::kOracle, name, "h", "1", user).release();
        c->SetDBRecordID(id);
        c->SetMarkedForDeletion(deleted);
        EXPECT_TRUE(list.AddDbRDBMSConnectionToList(c));
        return c;
    };
    C* first = add("svc", "a", 1, true);
    C* second = add("svc", "b", 2, false);
    C* third = add("Other", "a", C::kNewRecordID, false);
    EXPECT_FALSE(list.AddDbRDBMSConnectionToList(nullptr));
    EXPECT_EQ(list.FetchDbRDBMSConnectionAtIndexIgnoringDeleted(1), second);
    EXPECT_EQ(list.FetchDbRDBMSConnectionAtIndexIgnoringDeleted(2), third);
    EXPECT_EQ(list.FetchDbRDBMSConnectionAtIndexIgnoringDeleted(3), nullptr);
    EXPECT_EQ(list.FetchDbRDBMSConnectionAtIndexIgnoringDeleted(0), nullptr);
    EXPECT_EQ(list.FetchDbRDBMSConnectionAtIndexIgnoringDeleted(-1), nullptr);
    EXPECT_EQ(list.FetchDbRDBMSConnectionByName("svc"), first);
    EXPECT_EQ(list.FetchDbRDBMSConnectionByName("SVC"), nullptr);  // exact
    EXPECT_EQ(list.FetchDbRDBMSConnectionByName("other"), nullptr);
    EXPECT_EQ(list.FetchDbRDBMSConnectionByNameAndUser("svc", "b"), second);
    EXPECT_EQ(list.FetchDbRDBMSConnectionByNameAndUser("svc", "B"), nullptr);
    EXPECT_EQ(list.FetchDbRDBMSConnectionByNameAndUser("Other", "a"), third);

    // Only stored records count for the placeholder.
    EXPECT_FALSE(list.HasAnyObscuredPasswordValues());
    third->m_password.SetToObscuredPasswordValue();
    EXPECT_FALSE(list.HasAnyObscuredPasswordValues());
    second->m_password.SetToObscuredPasswordValue();
    EXPECT_TRUE(list.HasAnyObscuredPasswordValues());
    list.SetAllPasswordsToObscuredValues();
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        EXPECT_STREQ(list.FetchDbRDBMSConnectionAt(i)->m_password.GetSafeStringPtr(), "********");

    // A clone is the caller's and equal in every field.
    std::unique_ptr<C> clone(second->Clone());
    EXPECT_NE(clone.get(), second);
    EXPECT_EQ(clone->GetDBRecordID(), 2u);
    EXPECT_TRUE(clone->DoesConnectionInfoMatch(*second));
}

// The list is an LList of connection pointers in insertion order: its
// iterators walk them, an index past the end (the arrays' last-item index
// too) names none, and assignment replaces the contents with copies.
TEST(CZQDbRDBMSConnectionList, PointerItemsInOrder) {
    CZQDbRDBMSConnectionList list;
    std::vector<C*> added;
    for (const char* name : {"b", "a", "c"}) {
        added.push_back(Make(C::kMySQL, name, "h", "1").release());
        ASSERT_TRUE(list.AddDbRDBMSConnectionToList(added.back()));
    }
    LList& base = list;
    LListIterator walk(base);
    std::vector<C*> walked;
    void* item = nullptr;
    while (walk.Next(&item)) walked.push_back(static_cast<C*>(item));
    EXPECT_EQ(walked, added);
    EXPECT_EQ(list.FetchDbRDBMSConnectionAt(3), added[2]);
    for (uint32_t index : {0u, 4u, uint32_t(LArray::index_Last)})
        EXPECT_EQ(list.FetchDbRDBMSConnectionAt(index), nullptr) << index;

    CZQDbRDBMSConnectionList other;
    other.AddDbRDBMSConnectionToList(Make(C::kOracle, "gone", "h", "1").release());
    other = list;
    ASSERT_EQ(other.GetCount(), 3u);
    for (uint32_t i = 1; i <= 3; ++i) {
        EXPECT_NE(other.FetchDbRDBMSConnectionAt(i), added[i - 1]);
        EXPECT_STREQ(other.FetchDbRDBMSConnectionAt(i)->m_dataSource.GetSafeStringPtr(),
                     added[i - 1]->m_dataSource.GetSafeStringPtr());
    }
    other = other;
    EXPECT_EQ(other.GetCount(), 3u);
    const CZQDbRDBMSConnectionList copy(list);
    EXPECT_EQ(copy.GetCount(), 3u);
    list.EmptyListAndDeleteContents();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_STREQ(copy.FetchDbRDBMSConnectionAt(2)->m_dataSource.GetSafeStringPtr(), "a");
}

// A list read appends to what the list holds; a count of -1 leaves it as
// it was; a cut record takes back this read's records only.
TEST(CZQDbRDBMSConnectionList, ReadAppends) {
    auto written = [](int count, bool cut) {
        CZQReqBuffer b;
        b += count;
        for (int i = 0; i < count; ++i) Make(C::kPostgreSQL, "src" + std::to_string(i), "h", "1")->WriteMembersToReqBuffer(b);
        const uint32_t detail = b.GetLength() - CZQReqBuffer::kHeaderSize - (cut ? 3 : 0);
        auto back = std::make_unique<CZQReqBuffer>();
        back->AddDetail(b.GetData() + CZQReqBuffer::kHeaderSize, detail);
        back->ResetCursor();
        return back;
    };
    const struct {
        int count;
        bool cut, ok;
        uint32_t held;  // after the read, beside the one already there
    } rows[] = {{2, false, true, 3}, {-1, false, true, 1}, {0, false, true, 1}, {2, true, false, 1}};
    for (const auto& row : rows) {
        CZQDbRDBMSConnectionList list;
        list.AddDbRDBMSConnectionToList(Make(C::kOracle, "C", "h", "1").release());
        std::unique_ptr<CZQReqBuffer> b = written(row.count, row.cut);
        EXPECT_EQ(list.ReadFromReqBuffer(*b), row.ok) << row.count << row.cut;
        EXPECT_EQ(list.GetCount(), row.held) << row.count << row.cut;
        EXPECT_STREQ(list.FetchDbRDBMSConnectionAt(1)->m_dataSource.GetSafeStringPtr(), "C");
    }
}

}  // namespace
