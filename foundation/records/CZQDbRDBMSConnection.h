// The connection record of a relational server database: its kind and the
// credentials and address used to reach it, and the server's owning list of
// such records. The password is kept in memory only for the connection; it is
// never logged or shown.
//
// Wire form of a record: the record base (u32 record id, u8 modified, u8
// marked for deletion), i32 type, host, port, data source, user, password,
// i32 maximum and i32 minimum connections, the port again, a text, then a
// list of further values (u32 count, u32 selected index, per value u32 data
// and a text). The list: i32 count (-1: no list), then each record.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/LArray.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQDbRDBMSConnection : public CItemWithDBRecordId {
public:
    static constexpr int32_t kDefaultMaxConnections = 999;
    static constexpr int32_t kDefaultMinConnections = 1;
    // The smallest wire form: the base, three 32-bit numbers, seven texts of
    // 4 bytes each and the two counts of an empty value list.
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 3 * 4 + 7 * 4 + 2 * 4;
    // The kind of database, in the order of the type list, held in 32 bits;
    // any other value is undefined and kept as read.
    enum RDBMSConnectionType : int32_t {
        kODBC = 0,
        kOracle = 1,
        kMySQL = 2,
        kPostgreSQL = 3,
        kSQLite = 4,
        kUndefined = 5,
    };
    // Limits of the fields ValidateData checks, in characters.
    static constexpr uint32_t kMaxNameChars = 32;
    static constexpr uint32_t kMaxHostChars = 128;
    static constexpr uint32_t kMaxUserChars = 128;
    static constexpr uint32_t kMaxPasswordChars = 64;
    static constexpr int32_t kMaxPoolConnections = 999;

    struct Value {
        uint32_t data = 0;
        CZQString text;
    };

    // Common database-type code 2..6 to RDBMS type 0..4; other codes change nothing.
    void SetConnectionByVRDBType(short type);
    // RDBMS type + 2, or 0 when the RDBMS type is above 4.
    short GetConnectionVRDBType() const;
    // Common database-type code of an RDBMS type (type + 2 for 0..4, else 0)
    // and back (code - 2 for 2..6, else undefined).
    static short GetVRDBTypeFromRDBMSType(RDBMSConnectionType type);
    static RDBMSConnectionType GetRDBMSTypeFromVRDBType(short code);
    // "ODBC - SQL Server", "Oracle", "MySQL", "PostgreSQL", "SQLite", else "Undefined".
    static const char* GetConnectionTypeString(RDBMSConnectionType type);
    static void GetConnectionTypeString(RDBMSConnectionType type, CZQString& text);
    const char* GetConnectionTypeString() const;
    void GetConnectionTypeString(CZQString& text) const;
    // The data source for types 0 to 3 (empty for the others); for Oracle
    // with "::" and the user (the schema) appended when withService is set.
    void GetConnectionSourceString(CZQString& text, bool withService) const;
    CZQString GetConnectionSourceString(bool withService) const;
    // True when the connection may be saved; otherwise the first failed
    // check's message is appended to message.
    bool ValidateData(CZQString& message) const;
    // Whether other names the same database: type and name (exact for
    // PostgreSQL, else ignoring case); host (ignoring case) and port for
    // Oracle, MySQL and PostgreSQL; user (ignoring case) and password for
    // types 0 to 3.
    bool DoesConnectionInfoMatch(const CZQDbRDBMSConnection& other) const;
    // The same by parts (type is an RDBMS type): type and name; user, host
    // and port for Oracle, MySQL and PostgreSQL; no password.
    bool DoesConnectionInfoMatch(short type, const CZQString& name, const CZQString& userName,
                                 const CZQString& hostName, const CZQString& port) const;
    // A new record owned by the caller, every field copied.
    CZQDbRDBMSConnection* Clone() const { return new CZQDbRDBMSConnection(*this); }
    // Every field, the record base included.
    void CopyFrom(const CZQDbRDBMSConnection& other) { *this = other; }

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // False when the record is cut; the value count is bounded by the bytes
    // that remain.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    // The protected form: the members with an empty password field, then the
    // password scrambled. The reader puts the password back into its field.
    void WriteMembersWithProtectedPassword(CZQReqBuffer& buffer) const;
    bool ReadMembersWithProtectedPassword(CZQReqBuffer& buffer);

    RDBMSConnectionType m_rdbmsType = kMySQL;
    CZQString m_userName;
    CZQString m_password;
    CZQString m_dataSource;
    CZQString m_hostName;
    CZQString m_port;
    int32_t m_maxConnections = kDefaultMaxConnections;
    int32_t m_minConnections = kDefaultMinConnections;
    CZQString m_text;
    uint32_t m_selectedValue = 0;
    std::vector<Value> m_values;
};

// The owning list of connections: pointer items in insertion order, 1-based.
class CZQDbRDBMSConnectionList : public LList {
public:
    CZQDbRDBMSConnectionList() = default;
    // Copies every record.
    CZQDbRDBMSConnectionList(const CZQDbRDBMSConnectionList& other);
    CZQDbRDBMSConnectionList& operator=(const CZQDbRDBMSConnectionList& other);
    ~CZQDbRDBMSConnectionList() override;

    // Appends and owns; false for null.
    bool AddDbRDBMSConnection(CZQDbRDBMSConnection* record);
    bool AddDbRDBMSConnectionToList(CZQDbRDBMSConnection* record) { return AddDbRDBMSConnection(record); }
    // 1-based; null past the end.
    CZQDbRDBMSConnection* FetchDbRDBMSConnectionAt(uint32_t index) const;
    // Null when absent.
    CZQDbRDBMSConnection* FetchDbRDBMSConnectionByRecordID(uint32_t recordID) const;
    // The n-th record (from 1) not marked for deletion; null for n < 1 or
    // when fewer remain.
    CZQDbRDBMSConnection* FetchDbRDBMSConnectionAtIndexIgnoringDeleted(int n) const;
    // The first record whose name (data source) is exactly name, and the
    // one whose user is also exactly userName; null when none.
    CZQDbRDBMSConnection* FetchDbRDBMSConnectionByName(const CZQString& name) const;
    CZQDbRDBMSConnection* FetchDbRDBMSConnectionByNameAndUser(const CZQString& name,
                                                              const CZQString& userName) const;
    // Every password becomes the placeholder "********".
    void SetAllPasswordsToObscuredValues();
    // Whether a stored record (not a new one) holds the placeholder.
    bool HasAnyObscuredPasswordValues() const;
    // Deletes every connection and empties the list.
    void EmptyListAndDeleteContents();

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the connections read to those the list holds. True for a
    // count of -1 (no list: the list stays as it was) and for a whole list;
    // false for a count the bytes cannot hold (nothing is read) or a cut
    // record (none of this read's records is kept).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    // Deletes the records from position first on and takes them out.
    void DeleteFrom(uint32_t first);
};
