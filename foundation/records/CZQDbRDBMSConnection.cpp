#include "foundation/records/CZQDbRDBMSConnection.h"

#include <cerrno>
#include <cstdlib>

#include "foundation/wire/ReqCountBounds.h"

namespace {

// A value of the list: u32 data and an empty text at least.
constexpr uint32_t kMinValueBytes = 8;

const char* const kTypeNames[] = {"ODBC - SQL Server", "Oracle", "MySQL", "PostgreSQL", "SQLite"};

bool IsKnownType(int32_t type) { return type >= CZQDbRDBMSConnection::kODBC && type <= CZQDbRDBMSConnection::kSQLite; }

// The port as a decimal number: leading blanks and a sign allowed, reading
// stops at the first other character, no digits give 0.
long PortNumber(const CZQString& port) {
    errno = 0;
    const long value = std::strtol(port.GetSafeStringPtr(), nullptr, 10);
    return errno == ERANGE ? -1 : value;
}

bool Equal(const CZQString& a, const CZQString& b, bool ignoreCase) { return a.Compare(b, ignoreCase) == 0; }

}  // namespace

short CZQDbRDBMSConnection::GetVRDBTypeFromRDBMSType(RDBMSConnectionType type) {
    return IsKnownType(type) ? static_cast<short>(type + 2) : 0;
}

CZQDbRDBMSConnection::RDBMSConnectionType CZQDbRDBMSConnection::GetRDBMSTypeFromVRDBType(short code) {
    return code >= 2 && code <= 6 ? static_cast<RDBMSConnectionType>(code - 2) : kUndefined;
}

const char* CZQDbRDBMSConnection::GetConnectionTypeString(RDBMSConnectionType type) {
    return IsKnownType(type) ? kTypeNames[type] : "Undefined";
}

void CZQDbRDBMSConnection::GetConnectionTypeString(RDBMSConnectionType type, CZQString& text) {
    text = CZQString(GetConnectionTypeString(type));
}

void CZQDbRDBMSConnection::GetConnectionTypeString(CZQString& text) const {
    GetConnectionTypeString(m_rdbmsType, text);
}

void CZQDbRDBMSConnection::SetConnectionByVRDBType(short type) {
    if (type >= 2 && type <= 6) m_rdbmsType = static_cast<RDBMSConnectionType>(type - 2);
}

short CZQDbRDBMSConnection::GetConnectionVRDBType() const { return GetVRDBTypeFromRDBMSType(m_rdbmsType); }

const char* CZQDbRDBMSConnection::GetConnectionTypeString() const { return GetConnectionTypeString(m_rdbmsType); }

void CZQDbRDBMSConnection::GetConnectionSourceString(CZQString& text, bool withService) const {
    text.Empty(0);
    if (m_rdbmsType < 0 || m_rdbmsType > 3) return;
    text = m_dataSource;
    if (withService && m_rdbmsType == kOracle) {
        text.Append("::");
        text.Append(m_userName);
    }
}

CZQString CZQDbRDBMSConnection::GetConnectionSourceString(bool withService) const {
    CZQString text;
    GetConnectionSourceString(text, withService);
    return text;
}

bool CZQDbRDBMSConnection::ValidateData(CZQString& message) const {
    auto fail = [&message](const char* text) {
        message.Append(text);
        return false;
    };
    const uint32_t name = m_dataSource.GetCharLength(), host = m_hostName.GetCharLength();
    bool checkPort = false;
    switch (m_rdbmsType) {
    case kMySQL:
    case kPostgreSQL:
        if (m_hostName.IsEmpty()) return fail("You must enter a host name");
        if (host > kMaxHostChars) return fail("The host name cannot be larger than 128 characters in length.");
        if (m_dataSource.IsEmpty()) return fail("You must enter a database name.");
        if (name > kMaxNameChars) return fail("The database name cannot be larger than 32 characters in length.");
        checkPort = true;
        break;
    case kOracle:
        if (m_dataSource.IsEmpty()) return fail("You must enter a service name.");
        if (name > kMaxNameChars) return fail("The service name cannot be larger than 32 characters in length.");
        if (m_hostName.IsEmpty()) return fail("You must enter a host name");
        if (host > kMaxHostChars) return fail("The host name cannot be larger than 128 characters in length.");
        checkPort = true;
        break;
    case kODBC:
    case kSQLite:
        if (m_dataSource.IsEmpty()) return fail("You must enter a data source name.");
        if (name > kMaxNameChars)
            return fail("The data source name cannot be larger than 32 characters in length.");
        break;
    default:
        return fail("Select a connection type from Connection Type list.");
    }
    if (checkPort) {
        const long port = PortNumber(m_port);
        if (port < 1 || port > 65535) return fail("The port must be a valid number between 1 and 65535.");
    }
    if (m_userName.GetCharLength() > kMaxUserChars)
        return fail("The username cannot be larger than 128 characters in length.");
    if (m_password.GetCharLength() > kMaxPasswordChars)
        return fail("The password cannot be larger than 64 characters in length.");
    if (m_minConnections < 0)
        return fail("The minimum number of connections must be a valid number between 0 and 999.");
    if (m_minConnections > m_maxConnections)
        return fail("The minimum number of connections cannot be greater than the maximum.");
    if (m_maxConnections < 1 || m_maxConnections > kMaxPoolConnections)
        return fail("The maximum number of connections must be a valid number between 1 and 999.");
    return true;
}

bool CZQDbRDBMSConnection::DoesConnectionInfoMatch(const CZQDbRDBMSConnection& other) const {
    const bool postgres = m_rdbmsType == kPostgreSQL;
    if (m_rdbmsType != other.m_rdbmsType || !Equal(m_dataSource, other.m_dataSource, !postgres)) return false;
    if (m_rdbmsType == kOracle || m_rdbmsType == kMySQL || postgres) {
        if (!Equal(m_hostName, other.m_hostName, true) || !Equal(m_port, other.m_port, false)) return false;
    }
    if (m_rdbmsType > kPostgreSQL || m_rdbmsType < kODBC) return true;
    return Equal(m_userName, other.m_userName, true) && Equal(m_password, other.m_password, false);
}

bool CZQDbRDBMSConnection::DoesConnectionInfoMatch(short type, const CZQString& name, const CZQString& userName,
                                                   const CZQString& hostName, const CZQString& port) const {
    const bool postgres = m_rdbmsType == kPostgreSQL;
    if (type != m_rdbmsType || !Equal(m_dataSource, name, !postgres)) return false;
    if (m_rdbmsType == kOracle || m_rdbmsType == kMySQL || postgres)
        return Equal(m_userName, userName, true) && Equal(m_hostName, hostName, true) && Equal(m_port, port, false);
    return true;
}

bool CZQDbRDBMSConnection::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<int>(m_rdbmsType);
    buffer += m_hostName;
    buffer += m_port;
    buffer += m_dataSource;
    buffer += m_userName;
    buffer += m_password;
    buffer += static_cast<int>(m_maxConnections);
    buffer += static_cast<int>(m_minConnections);
    buffer += m_port;
    buffer += m_text;
    buffer += static_cast<unsigned int>(m_values.size());
    buffer += static_cast<unsigned int>(m_selectedValue);
    for (const Value& v : m_values) {
        buffer += static_cast<unsigned int>(v.data);
        buffer += v.text;
    }
    return true;
}

bool CZQDbRDBMSConnection::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    m_values.clear();
    int type = 0, maximum = kDefaultMaxConnections, minimum = kDefaultMinConnections;
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    ok = ok && buffer.GetDetail(&type) && buffer.GetDetail(m_hostName) && buffer.GetDetail(m_port);
    ok = ok && buffer.GetDetail(m_dataSource) && buffer.GetDetail(m_userName) && buffer.GetDetail(m_password);
    ok = ok && buffer.GetDetail(&maximum) && buffer.GetDetail(&minimum);
    ok = ok && buffer.GetDetail(m_port) && buffer.GetDetail(m_text);  // the second port text is the one kept
    m_rdbmsType = static_cast<RDBMSConnectionType>(type);
    m_maxConnections = maximum;
    m_minConnections = minimum;
    unsigned int count = 0, selected = 0;
    ok = ok && buffer.GetDetail(&count) && buffer.GetDetail(&selected);
    if (!ok || !ZQCountFits(count, kMinValueBytes, buffer)) return false;
    m_selectedValue = selected;
    for (unsigned int i = 0; i < count; ++i) {
        Value v;
        unsigned int data = 0;
        if (!buffer.GetDetail(&data) || !buffer.GetDetail(v.text)) return false;
        v.data = data;
        m_values.push_back(v);
    }
    return true;
}

void CZQDbRDBMSConnection::WriteMembersWithProtectedPassword(CZQReqBuffer& buffer) const {
    CZQDbRDBMSConnection blank(*this);
    blank.m_password.Empty(0);
    blank.WriteMembersToReqBuffer(buffer);
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_password);
}

bool CZQDbRDBMSConnection::ReadMembersWithProtectedPassword(CZQReqBuffer& buffer) {
    const bool ok = ReadMembersFromReqBuffer(buffer);
    m_password.Empty(0);
    if (!ok) return false;
    const uint32_t before = buffer.GetCursor();
    GetAndDecryptPasswordStringFromRequestBuffer(buffer, m_password);
    return buffer.GetCursor() != before;
}

// ---------------------------------------------------------------------------

CZQDbRDBMSConnectionList::CZQDbRDBMSConnectionList(const CZQDbRDBMSConnectionList& other) : LList() {
    *this = other;
}

CZQDbRDBMSConnectionList& CZQDbRDBMSConnectionList::operator=(const CZQDbRDBMSConnectionList& other) {
    if (this == &other) return *this;
    EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const CZQDbRDBMSConnection* record = other.FetchDbRDBMSConnectionAt(i))
            AddDbRDBMSConnection(new CZQDbRDBMSConnection(*record));
    return *this;
}

CZQDbRDBMSConnectionList::~CZQDbRDBMSConnectionList() { EmptyListAndDeleteContents(); }

void CZQDbRDBMSConnectionList::DeleteFrom(uint32_t first) {
    const uint32_t count = GetCount();
    if (first < 1 || first > count) return;
    for (uint32_t i = first; i <= count; ++i) delete FetchDbRDBMSConnectionAt(i);
    RemoveItemsAt(count - first + 1, first);
}

void CZQDbRDBMSConnectionList::EmptyListAndDeleteContents() { DeleteFrom(1); }

bool CZQDbRDBMSConnectionList::AddDbRDBMSConnection(CZQDbRDBMSConnection* record) {
    if (!record) return false;
    void* item = record;
    return InsertItemsAt(1, index_Last, &item) != index_Bad;
}

CZQDbRDBMSConnection* CZQDbRDBMSConnectionList::FetchDbRDBMSConnectionAt(uint32_t index) const {
    // The last-item index of the arrays is no index here.
    void* item = nullptr;
    if (index < 1 || index > GetCount() || !FetchItemAt(index, &item)) return nullptr;
    return static_cast<CZQDbRDBMSConnection*>(item);
}

CZQDbRDBMSConnection* CZQDbRDBMSConnectionList::FetchDbRDBMSConnectionAtIndexIgnoringDeleted(int n) const {
    if (n < 1) return nullptr;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CZQDbRDBMSConnection* record = FetchDbRDBMSConnectionAt(i);
        if (record && !record->IsMarkedForDeletion() && --n == 0) return record;
    }
    return nullptr;
}

CZQDbRDBMSConnection* CZQDbRDBMSConnectionList::FetchDbRDBMSConnectionByName(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CZQDbRDBMSConnection* record = FetchDbRDBMSConnectionAt(i);
        if (record && Equal(record->m_dataSource, name, false)) return record;
    }
    return nullptr;
}

CZQDbRDBMSConnection* CZQDbRDBMSConnectionList::FetchDbRDBMSConnectionByNameAndUser(const CZQString& name,
                                                                                   const CZQString& userName) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CZQDbRDBMSConnection* record = FetchDbRDBMSConnectionAt(i);
        if (record && Equal(record->m_dataSource, name, false) && Equal(record->m_userName, userName, false))
            return record;
    }
    return nullptr;
}

void CZQDbRDBMSConnectionList::SetAllPasswordsToObscuredValues() {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (CZQDbRDBMSConnection* record = FetchDbRDBMSConnectionAt(i))
            record->m_password.SetToObscuredPasswordValue();
}

bool CZQDbRDBMSConnectionList::HasAnyObscuredPasswordValues() const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CZQDbRDBMSConnection* record = FetchDbRDBMSConnectionAt(i);
        if (record && !record->IsNewDBRecordID() && record->m_password.IsObscuredPasswordValue()) return true;
    }
    return false;
}

CZQDbRDBMSConnection* CZQDbRDBMSConnectionList::FetchDbRDBMSConnectionByRecordID(uint32_t recordID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CZQDbRDBMSConnection* record = FetchDbRDBMSConnectionAt(i);
        if (record && record->GetDBRecordID() == recordID) return record;
    }
    return nullptr;
}

bool CZQDbRDBMSConnectionList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CZQDbRDBMSConnection* record = FetchDbRDBMSConnectionAt(i);
        if (!record) return false;
        record->WriteMembersToReqBuffer(buffer);
    }
    return true;
}

bool CZQDbRDBMSConnectionList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = -1;
    if (!buffer.GetDetail(&count)) return false;
    if (count < 0) return true;  // no list: the list stays as it was
    if (!ZQCountFits(static_cast<uint64_t>(count), CZQDbRDBMSConnection::kMinWireSize, buffer)) return false;
    const uint32_t before = GetCount();
    AdjustAllocation(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        auto* record = new CZQDbRDBMSConnection();
        if (!record->ReadMembersFromReqBuffer(buffer)) {
            delete record;
            DeleteFrom(before + 1);
            return false;
        }
        AddDbRDBMSConnection(record);
    }
    return true;
}
