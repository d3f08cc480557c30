#include "records/CMOXZQDatabaseConfiguration.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/MOXRecordCopy.h"

CMOXZQDatabaseConfiguration::CMOXZQDatabaseConfiguration() = default;

CMOXZQDatabaseConfiguration::CMOXZQDatabaseConfiguration(const CMOXZQDatabaseConfiguration& other)
    : CItemToTrack() {
    *this = other;
}

CMOXZQDatabaseConfiguration& CMOXZQDatabaseConfiguration::operator=(const CMOXZQDatabaseConfiguration& other) {
    if (&other == this) return *this;
    MOXRecordCopy::CopyMembers(other, *this);
    m_entityType = other.m_entityType;
    return *this;
}

CMOXZQDatabaseConfiguration::~CMOXZQDatabaseConfiguration() = default;

bool CMOXZQDatabaseConfiguration::operator==(const CMOXZQDatabaseConfiguration& other) const {
    return m_connectionName == other.m_connectionName && m_serverAddress == other.m_serverAddress &&
           m_port == other.m_port && m_databaseName == other.m_databaseName && m_databaseID == other.m_databaseID &&
           m_projectUUID == other.m_projectUUID && m_orderNumber == other.m_orderNumber &&
           m_publicKey == other.m_publicKey;
}

bool CMOXZQDatabaseConfiguration::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemToTrack::WriteMembersToReqBuffer(buffer);
    buffer += m_connectionName;
    buffer += m_serverAddress;
    buffer += static_cast<int>(m_port);
    buffer += m_databaseName;
    buffer += static_cast<unsigned int>(m_databaseID);
    buffer += static_cast<unsigned int>(m_orderNumber);
    buffer += m_projectUUID;
    buffer += m_publicKey;
    return true;
}

bool CMOXZQDatabaseConfiguration::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemToTrack::ReadMembersFromReqBuffer(buffer);
    int i = 0;
    unsigned int u = 0;
    ok = buffer.GetDetail(m_connectionName) && ok;
    ok = buffer.GetDetail(m_serverAddress) && ok;
    ok = buffer.GetDetail(&i) && ok;
    m_port = i;
    ok = buffer.GetDetail(m_databaseName) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_databaseID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_orderNumber = u;
    ok = buffer.GetDetail(m_projectUUID) && ok;
    ok = buffer.GetDetail(m_publicKey) && ok;
    return ok;
}

void CMOXZQDatabaseConfiguration::SetZQServerIP(const CZQString& address) { m_serverAddress = address; }
void CMOXZQDatabaseConfiguration::SetZQServerPort(int port) { m_port = port; }
void CMOXZQDatabaseConfiguration::SetZQDatabaseName(const CZQString& name) { m_databaseName = name; }
void CMOXZQDatabaseConfiguration::SetZQDatabaseID(uint32_t id) { m_databaseID = id; }
void CMOXZQDatabaseConfiguration::SetZQProjectUUID(const CZQString& uuid) { m_projectUUID = uuid; }

bool CMOXZQDatabaseConfiguration::IsValid() const {
    if (m_connectionName.IsEmpty() || m_serverAddress.IsEmpty() || m_databaseName.IsEmpty()) return false;
    if ((m_databaseID == 0 || m_databaseID == 0xFFFFFFFFu) && m_projectUUID.IsEmpty()) return false;
    return m_port >= 0;
}

CMOXZQDatabaseConfigurationList::CMOXZQDatabaseConfigurationList() : CMOXItemToTrackList(kEntityType) {
    m_primarySortColumn = 0;
    m_secondarySortColumn = -1;
    m_primarySortDirection = kAscending;
}

CMOXZQDatabaseConfigurationList::~CMOXZQDatabaseConfigurationList() { EmptyListAndDeleteContents(); }

CompareResult CMOXZQDatabaseConfigurationList::Compare(void* a, void* b) const {
    CItemToTrack* left = static_cast<CItemToTrack*>(a);
    CItemToTrack* right = static_cast<CItemToTrack*>(b);
    CompareResult r = CompareItemsBy(m_primarySortColumn, left, right);
    if (r == kCompareEqual) {
        if (m_secondarySortColumn != -1)
            r = CompareItemsBy(m_secondarySortColumn, left, right);
        else if (m_primarySortColumn != kColumnConnectionName)
            r = CompareItemsBy(kColumnConnectionName, left, right);
    }
    return ApplyDirection(r, m_primarySortDirection);
}

void CMOXZQDatabaseConfigurationList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete GetZQDatabaseConfiguration(i);
    RemoveItemsAt(GetCount(), 1);
}

CompareResult CMOXZQDatabaseConfigurationList::CompareItemsBy(int32_t column, CItemToTrack* a,
                                                               CItemToTrack* b) const {
    const auto* left = static_cast<const CMOXZQDatabaseConfiguration*>(a);
    const auto* right = static_cast<const CMOXZQDatabaseConfiguration*>(b);
    if (left == nullptr || right == nullptr)
        return left == right ? kCompareEqual : (left == nullptr ? kCompareLess : kCompareGreater);
    switch (column) {
        case kColumnConnectionName:
            return CompareStrings(left->GetConnectionName(), right->GetConnectionName());
        case kColumnProjectName:
            return CompareStrings(left->GetZQDatabaseName(), right->GetZQDatabaseName());
        case kRecordIDColumn:
            return CompareULongIntegers(left->GetRecordID(), right->GetRecordID());
        default:
            return kCompareEqual;
    }
}

bool CMOXZQDatabaseConfigurationList::AddZQDatabaseConfigurationToList(CMOXZQDatabaseConfiguration* c) {
    if (c == nullptr) return false;
    void* item = static_cast<CItemToTrack*>(c);
    return InsertItemsAt(1, index_Last, &item) != index_Bad;
}

CMOXZQDatabaseConfiguration* CMOXZQDatabaseConfigurationList::GetZQDatabaseConfiguration(uint32_t index) const {
    return static_cast<CMOXZQDatabaseConfiguration*>(GetItemAt(index));
}

bool CMOXZQDatabaseConfigurationList::RemoveAt(uint32_t index) {
    CMOXZQDatabaseConfiguration* c = GetZQDatabaseConfiguration(index);
    if (c == nullptr) return false;
    RemoveItemsAt(1, index);
    delete c;
    return true;
}

bool CMOXZQDatabaseConfigurationList::RemoveZQDatabaseConfiguration(CMOXZQDatabaseConfiguration* c, bool deleteIt) {
    if (c == nullptr) return false;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        if (GetZQDatabaseConfiguration(i) != c) continue;
        RemoveItemsAt(1, i);
        if (deleteIt) delete c;
        return true;
    }
    return false;
}

const char* CMOXZQDatabaseConfiguration::GetDescriptor(CZQString& out) {
    out = m_connectionName;
    return out.GetSafeStringPtr();
}

uint32_t CMOXZQDatabaseConfigurationList::GetConfigIDByName(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXZQDatabaseConfiguration* c = GetZQDatabaseConfiguration(i); c != nullptr && c->GetConnectionName() == name)
            return c->GetRecordID();
    return 0xFFFFFFFFu;
}

CMOXZQDatabaseConfiguration* CMOXZQDatabaseConfigurationList::FetchObjectByProjectUUID(const CZQString& uuid,
                                                                                      uint32_t* index) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXZQDatabaseConfiguration* c = GetZQDatabaseConfiguration(i);
        if (c == nullptr || !(c->GetZQProjectUUID() == uuid)) continue;
        if (index) *index = i;
        return c;
    }
    return nullptr;
}

CMOXZQDatabaseConfiguration* CMOXZQDatabaseConfigurationList::FetchObjectByID(uint32_t id, uint32_t* index) const {
    uint32_t found = 0;
    CItemToTrack* item = FindItemByRecordID(id, &found);
    if (item == nullptr) return nullptr;
    if (index) *index = found;
    return static_cast<CMOXZQDatabaseConfiguration*>(item);
}

CMOXZQDatabaseConfiguration* CMOXZQDatabaseConfigurationList::FetchObjectByName(const CZQString& name,
                                                                               uint32_t* index) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXZQDatabaseConfiguration* c = GetZQDatabaseConfiguration(i);
        if (c == nullptr || !(c->GetConnectionName() == name)) continue;
        if (index) *index = i;
        return c;
    }
    return nullptr;
}

uint32_t CMOXZQDatabaseConfigurationList::GetNextAvailableOrderNum() const {
    uint32_t largest = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXZQDatabaseConfiguration* c = GetZQDatabaseConfiguration(i); c != nullptr && c->GetOrderNumber() > largest)
            largest = c->GetOrderNumber();
    return largest + 1;
}

CMOXZQDatabaseConfiguration* CMOXZQDatabaseConfigurationList::FindByName(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (CMOXZQDatabaseConfiguration* c = GetZQDatabaseConfiguration(i); c != nullptr && c->GetConnectionName().Compare(name, true) == 0)
            return c;
    return nullptr;
}

void CMOXZQDatabaseConfigurationList::SortByOrderNumber() {
    std::vector<CMOXZQDatabaseConfiguration*> rows;
    for (uint32_t i = 1; i <= GetCount(); ++i) rows.push_back(GetZQDatabaseConfiguration(i));
    std::stable_sort(rows.begin(), rows.end(), [](const CMOXZQDatabaseConfiguration* a,
                                                  const CMOXZQDatabaseConfiguration* b) {
        return a != nullptr && b != nullptr && a->GetOrderNumber() < b->GetOrderNumber();
    });
    for (uint32_t i = 1; i <= rows.size(); ++i) AtPut(i, static_cast<CItemToTrack*>(rows[i - 1]));
}

void CMOXZQDatabaseConfigurationList::CopyFrom(const CMOXZQDatabaseConfigurationList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    CZQReqBuffer scratch;
    other.WriteMembersToReqBuffer(scratch);
    scratch.ResetCursor();
    ReadMembersFromReqBuffer(scratch);
}

bool CMOXZQDatabaseConfigurationList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    return MOXWire::WriteEachItem(buffer, *this, &CMOXZQDatabaseConfigurationList::GetZQDatabaseConfiguration);
}

bool CMOXZQDatabaseConfigurationList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (count < 0) return false;
    if (count == 0) return true;
    const uint32_t n = static_cast<uint32_t>(count);
    const uint32_t fit = MOXWire::BoundCount(buffer, n, MOXRecordCopy::MinMembersSize<CMOXZQDatabaseConfiguration>());
    bool ok = fit == n;
    EnsureSpaceForAdditionalItems(fit);
    for (uint32_t i = 0; i < fit; ++i) {
        std::unique_ptr<CMOXZQDatabaseConfiguration> c(new CMOXZQDatabaseConfiguration());
        ok = c->ReadMembersFromReqBuffer(buffer) && ok;
        AddZQDatabaseConfigurationToList(c.release());
    }
    return ok;
}

bool CMOXZQDefectFilter::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_recordID);
    buffer += m_name;
    return true;
}

bool CMOXZQDefectFilter::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return MOXWire::ReadU32(buffer, m_recordID) && buffer.GetDetail(m_name);
}

bool CMOXZQDefectFilterList::AddFilter(uint32_t recordID, const CZQString& name) {
    return AppendRow(new CMOXZQDefectFilter(recordID, name));
}

CMOXZQDefectFilter* CMOXZQDefectFilterList::GetZQDefectFilterByFilterName(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (CMOXZQDefectFilter* filter = RowAt(i); filter && filter->m_name == name) return filter;
    return nullptr;
}

CMOXZQDefectFilter* CMOXZQDefectFilterList::GetZQDefectFilterByRecordID(uint32_t recordID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (CMOXZQDefectFilter* filter = RowAt(i); filter && filter->m_recordID == recordID) return filter;
    return nullptr;
}

uint32_t CMOXZQDefectFilterList::GetFilterRecordIDAtIndex(uint32_t index) const {
    const CMOXZQDefectFilter* filter = RowAt(index);
    return filter ? filter->m_recordID : 0;
}

uint32_t CMOXZQDefectFilterList::GetFilterRecordIDByFilterName(const CZQString& name) const {
    const CMOXZQDefectFilter* filter = GetZQDefectFilterByFilterName(name);
    return filter ? filter->m_recordID : 0;
}

CZQString CMOXZQDefectFilterList::GetFilterNameByRecordID(uint32_t recordID) const {
    const CMOXZQDefectFilter* filter = GetZQDefectFilterByRecordID(recordID);
    return filter ? filter->m_name : CZQString();
}

CZQString CMOXZQDefectFilterList::GetFilterNameAtIndex(uint32_t index) const {
    const CMOXZQDefectFilter* filter = RowAt(index);
    return filter ? filter->m_name : CZQString();
}

void CMOXZQDefectFilterList::Clone(CMOXZQDefectFilterList& target) const {
    if (&target == this) return;
    target.EmptyListAndDeleteContents();
    CZQReqBuffer scratch;
    WriteMembersToReqBuffer(scratch);
    scratch.ResetCursor();
    target.ReadMembersFromReqBuffer(scratch);
}

bool CMOXZQDefectFilterList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    return MOXWire::WriteEachItem(buffer, *this, &CMOXZQDefectFilterList::GetFilter);
}

bool CMOXZQDefectFilterList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    return count <= 0 || ReadRows(buffer, static_cast<uint32_t>(count), MOXRecordCopy::MinMembersSize<CMOXZQDefectFilter>());
}
