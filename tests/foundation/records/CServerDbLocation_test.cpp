// Server database locations: validation per database kind, change detection,
// platform support, dropdown and connection conversion.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/records/CServerDbLocation.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Sets only the fields that most checks here depend on; the others keep what the constructor gave
// them. The caller deletes the result.
CServerDbLocation* Make(short type, const char* source, const char* user, const char* password, const char* host,
                        const char* port) {
    auto* l = new CServerDbLocation();
    l->m_type = type;
    l->m_dataSource = source;
    l->m_userName = user;
    l->m_password = password;
    l->m_hostName = host;
    l->m_port = port;
    return l;
}

TEST(CServerDbLocation, ValidateBaseDataTable) {
    const std::string pw64(64, 'p'), pw65(65, 'p');
    const std::string src32(32, 's'), src33(33, 's');
    // Each pair has one string at the length limit and one a single character past it, so a check
    // that is off by one fails a row.
    const std::string name128(128, 'n'), name129(129, 'n');
    struct Row {
        const char* what;
        short type;
        std::string source, user, password, host, port;
        bool ok;
        std::string message;
    };
    // The rules depend on the type. Type 6 passes without a source; type 2 needs a source but
    // accepts an empty user and password; types 3 and 4 also refuse an empty user, and type 4 an
    // empty host or port.
    const Row rows[] = {
        {"legacy native", 1, "x", "", "", "", "", false,
         "The selected database type is invalid. Please select a valid database type."},
        {"sqlite without source", 6, "", "u", "p", "", "", true, ""},
        {"odbc without source", 2, "", "u", "p", "", "", false, ""},
        {"odbc long source", 2, src33, "", "", "", "", false,
         "The data source name must be between 1 and 32 characters. Please enter a valid data source name."},
        {"odbc long password", 2, "dsn", "", pw65, "", "", false,
         "The password cannot be larger than 64 characters. Please enter a valid password."},
        {"odbc no user", 2, "dsn", "", "", "", "", true, ""},
        {"mysql six-digit port", 4, "db", "u", "", "h", "123456", false,
         "The port must be between 1 and 5 characters. Please enter a valid port."},
        {"mysql empty host", 4, "db", "u", "", "", "3306", false,
         "The hostname must be between 1 and 128 characters. Please enter a valid hostname."},
        {"oracle empty user", 3, "svc", "", "", "h", "1521", false,
         "The username must be between 1 and 128 characters. Please enter a valid username."},
        {"postgres ok", 5, "db", "u", "secret", "h", "5432", true, ""},
        // Each length guard at its limit and one past it.
        {"odbc source at 32", 2, src32, "", "", "", "", true, ""},
        {"odbc password at 64", 2, "dsn", "", pw64, "", "", true, ""},
        {"odbc user at 128", 2, "dsn", name128, "", "", "", true, ""},
        {"odbc user at 129", 2, "dsn", name129, "", "", "", false,
         "The username cannot be larger than 128 characters. Please enter a valid username."},
        {"mysql limits", 4, src32, name128, pw64, name128, "12345", true, ""},
        {"mysql host at 129", 4, "db", "u", "", name129, "3306", false,
         "The hostname must be between 1 and 128 characters. Please enter a valid hostname."},
        {"mysql user at 129", 4, "db", name129, "", "h", "3306", false,
         "The username must be between 1 and 128 characters. Please enter a valid username."},
        {"mysql empty port", 4, "db", "u", "", "h", "", false,
         "The port must be between 1 and 5 characters. Please enter a valid port."},
    };
    for (const Row& r : rows) {
        std::unique_ptr<CServerDbLocation> l(Make(r.type, r.source.c_str(), r.user.c_str(), r.password.c_str(),
                                                  r.host.c_str(), r.port.c_str()));
        CZQString errors;
        // The returned flag decides, not the text: "odbc without source" fails and leaves the
        // message empty.
        EXPECT_EQ(l->ValidateBaseData(errors), r.ok) << r.what;
        // The whole message is compared, so a change to its wording must be made in the table too.
        EXPECT_EQ(std::string(errors.GetSafeStringPtr()), r.message) << r.what;
    }
}

TEST(CServerDbLocation, AreDifferentAndWire) {
    std::unique_ptr<CServerDbLocation> a(Make(3, "svc", "u", "p", "h", "1521"));
    std::unique_ptr<CServerDbLocation> b(a->Clone());
    a->m_text6 = "six";
    a->m_text7 = "seven";
    // The clone was taken before m_text6 and m_text7 were set, so the two objects differ there,
    // yet these fields do not count as a change.
    EXPECT_FALSE(CServerDbLocation::AreDifferent(*a, *b, true));
    b->m_password = "P";
    // "p" against "P" is a difference: the password is compared with case, and also when the last
    // argument is false.
    EXPECT_TRUE(CServerDbLocation::AreDifferent(*a, *b, false));
    std::unique_ptr<CServerDbLocation> n1(Make(1, "", "", "", "", ""));
    std::unique_ptr<CServerDbLocation> n2(Make(1, "", "", "", "", ""));
    n1->m_nativeLocation = "/a";
    // For type 1 the last argument decides whether m_nativeLocation counts: the same pair is equal
    // with false and different with true.
    EXPECT_FALSE(CServerDbLocation::AreDifferent(*n1, *n2, false));
    EXPECT_TRUE(CServerDbLocation::AreDifferent(*n1, *n2, true));

    CZQReqBuffer buf;
    a->WriteMembersToReqBuffer(buf);
    // This overload takes the second location from its wire form, so a location can be compared
    // with a buffer directly.
    EXPECT_FALSE(CServerDbLocation::AreDifferent(*a, buf, true));
    // Puts the cursor back to the first value after the header, as the comparison has used the
    // same buffer.
    buf.SetCursor(CZQReqBuffer::kHeaderSize);
    CServerDbLocation r;
    r.ReadMembersFromReqBuffer(buf);
    EXPECT_EQ(r.m_text7, "seven");
    EXPECT_EQ(r.m_password, "p");
    r.Clear();
    // Clear empties the password and sets the type to 0, but m_text7 survives. An object used
    // again after Clear still carries it.
    EXPECT_EQ(r.m_text7, "seven");
    EXPECT_TRUE(r.m_password.IsEmpty());
    EXPECT_EQ(r.m_type, 0);
}

TEST(CServerDbLocation, DropdownAndUtilities) {
    CZQDropdownData drop;
    CServerDbLocation::PopulateDatabaseTypeDropdown(drop, 2, false, false, false, true, true, false);
    // Two of the flags are true, and the dropdown gets two entries.
    ASSERT_EQ(drop.GetCount(), 2u);
    uint32_t data = 0;
    CZQString text;
    drop.GetEntryAt(1, &data, text);
    EXPECT_EQ(data, 5u);
    EXPECT_EQ(text, "PostgreSQL");
    // Entries are counted from 1, so the selected one is the PostgreSQL entry fetched above.
    EXPECT_EQ(drop.GetSelectedIndex(), 1u);

    // The driver name is given in lower case here and is still recognised.
    EXPECT_EQ(CQtDatabaseUtils::GetVRDBTypeForDriverType(CZQString("qpsql")), 5);
    EXPECT_EQ(CQtDatabaseUtils::GetVRDBTypeForDriverType(CZQString("QPrefetchODBC")), 2);
    // 0 stands for a driver with no matching type, the same value m_type has after Clear.
    EXPECT_EQ(CQtDatabaseUtils::GetVRDBTypeForDriverType(CZQString("QDB2")), 0);
    // Support depends on the server kind as well as the type: kind 7 accepts type 4 but neither 6
    // nor 2.
    EXPECT_FALSE(CQtDatabaseUtils::ServerSupportsDBType(7, 6));
    EXPECT_TRUE(CQtDatabaseUtils::ServerSupportsDBType(7, 4));
    EXPECT_FALSE(CQtDatabaseUtils::ServerSupportsDBType(7, 2));
    EXPECT_EQ(CQtDatabaseUtils::DefaultVRDbTypeForServer(6), 2);
    // A number without a vendor gives a fixed text and not null, so the result can be printed
    // directly.
    EXPECT_STREQ(CServerDbLocation::GetDatabaseVendorName(9), "Unknown");
    CZQString out;
    CServerDbLocation::GetServerDbConfigChangedWarning(out, true);
    EXPECT_EQ(std::string(out.GetSafeStringPtr()),
              "Changes made to the server database configuration take effect the next time the server is "
              "restarted.\r\n\r\nDo you want to continue?");
}

TEST(CServerDbLocation, ConnectionConversion) {
    std::unique_ptr<CServerDbLocation> l(Make(4, "db", "u", "p", "h", "3306"));
    CZQDbRDBMSConnection c;
    EXPECT_TRUE(l->MakeRDBMSObjForTesting(c));
    // The connection object numbers its database kinds differently: m_type 4 becomes m_rdbmsType
    // 2, and SetFromRDBMSObj turns it back into 4. Copying the number across without converting it
    // would name another database.
    EXPECT_EQ(c.m_rdbmsType, 2);
    EXPECT_EQ(c.m_password, "p");
    CServerDbLocation back;
    back.SetFromRDBMSObj(c);
    EXPECT_EQ(back.m_type, 4);
    EXPECT_EQ(back.m_vendor, 3);
    // Going to a connection and back loses nothing that AreDifferent compares.
    EXPECT_FALSE(CServerDbLocation::AreDifferent(*l, back, true));
    l->m_type = 1;
    CZQDbRDBMSConnection untouched;
    // Type 1 has no connection form. The call returns false and leaves the target's user name
    // empty, although the location has one.
    EXPECT_FALSE(l->MakeRDBMSObjForTesting(untouched));
    EXPECT_TRUE(untouched.m_userName.IsEmpty());
    l->ClearFieldsDueToTypeChange(1);
    EXPECT_TRUE(l->m_password.IsEmpty());
    // Changing to type 1 empties the password but keeps the host name.
    EXPECT_EQ(l->m_hostName, "h");
}

}  // namespace
