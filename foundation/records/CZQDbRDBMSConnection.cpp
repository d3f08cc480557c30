#include "foundation/records/CZQDbRDBMSConnection.h"

#include "foundation/wire/ReqCountBounds.h"

namespace {

// A value of the list: u32 data and an empty text at least.
constexpr uint32_t kMinValueBytes = 8;

}  // namespace

void CZQDbRDBMSConnection::SetConnectionByVRDBType(short type) {
    if (type >= 2 && type <= 6) m_rdbmsType = static_cast<int16_t>(type - 2);
}

short CZQDbRDBMSConnection::GetConnectionVRDBType() const {
    return (m_rdbmsType >= 0 && m_rdbmsType <= 4) ? static_cast<short>(m_rdbmsType + 2) : 0;
}

const char* CZQDbRDBMSConnection::GetConnectionTypeString() const {
    static const char* const kNames[] = {"ODBC - SQL Server", "Oracle", "MySQL", "PostgreSQL", "SQLite"};
    return (m_rdbmsType >= 0 && m_rdbmsType <= 4) ? kNames[m_rdbmsType] : "Undefined";
}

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
    m_rdbmsType = static_cast<int16_t>(type);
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

CZQDbRDBMSConnectionList::CZQDbRDBMSConnectionList(const CZQDbRDBMSConnectionList& other) { *this = other; }

CZQDbRDBMSConnectionList& CZQDbRDBMSConnectionList::operator=(const CZQDbRDBMSConnectionList& other) {
    if (this == &other) return *this;
    m_items.clear();
    for (const auto& record : other.m_items) m_items.push_back(std::make_unique<CZQDbRDBMSConnection>(*record));
    return *this;
}

bool CZQDbRDBMSConnectionList::AddDbRDBMSConnection(CZQDbRDBMSConnection* record) {
    if (!record) return false;
    m_items.emplace_back(record);
    return true;
}

CZQDbRDBMSConnection* CZQDbRDBMSConnectionList::FetchDbRDBMSConnectionAt(uint32_t index) const {
    return index >= 1 && index <= m_items.size() ? m_items[index - 1].get() : nullptr;
}

CZQDbRDBMSConnection* CZQDbRDBMSConnectionList::FetchDbRDBMSConnectionByRecordID(uint32_t recordID) const {
    for (const auto& record : m_items)
        if (record->GetDBRecordID() == recordID) return record.get();
    return nullptr;
}

bool CZQDbRDBMSConnectionList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_items.size());
    for (const auto& record : m_items) record->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CZQDbRDBMSConnectionList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    m_items.clear();
    int count = -1;
    if (!buffer.GetDetail(&count)) return false;
    if (count < 0) return true;  // no list
    if (!ZQCountFits(static_cast<uint64_t>(count), CZQDbRDBMSConnection::kMinWireSize, buffer)) return false;
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<CZQDbRDBMSConnection>();
        if (!record->ReadMembersFromReqBuffer(buffer)) {
            m_items.clear();
            return false;
        }
        m_items.push_back(std::move(record));
    }
    return true;
}
