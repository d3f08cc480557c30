#include "records/CMOXChangeObject.h"

#include <memory>

#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"

// ---------------------------------------------------------------------------
// CMOXChangeObject

CMOXChangeObject::CMOXChangeObject() = default;

CMOXChangeObject::CMOXChangeObject(const CZQString& mainline, const CZQString& branch, uint32_t branchFileID,
                                   const CZQString& filePath, uint32_t startVersion, uint32_t endVersion,
                                   enumMOXFileType fileType, const CAdvDynamicArray* versionsToIgnore)
    : m_mainline(mainline), m_branch(branch), m_branchFileID(branchFileID), m_filePath(filePath),
      m_startVersion(startVersion), m_endVersion(endVersion), m_fileType(fileType) {
    if (versionsToIgnore != nullptr) m_versionsToIgnore = new CAdvDynamicArray(*versionsToIgnore);
}

CMOXChangeObject::~CMOXChangeObject() { delete m_versionsToIgnore; }

CMOXChangeObject* CMOXChangeObject::Clone() const {
    return new CMOXChangeObject(m_mainline, m_branch, m_branchFileID, m_filePath, m_startVersion, m_endVersion,
                                m_fileType, m_versionsToIgnore);
}

void CMOXChangeObject::CopyFrom(const CMOXChangeObject& other) {
    if (&other == this) return;
    m_mainline = other.m_mainline;
    m_branch = other.m_branch;
    m_branchFileID = other.m_branchFileID;
    m_filePath = other.m_filePath;
    m_startVersion = other.m_startVersion;
    m_endVersion = other.m_endVersion;
    m_fileType = other.m_fileType;
    delete m_versionsToIgnore;
    m_versionsToIgnore = nullptr;
    if (other.m_versionsToIgnore != nullptr) m_versionsToIgnore = new CAdvDynamicArray(*other.m_versionsToIgnore);
}

void CMOXChangeObject::SetVersionToIgnoreWhenTrackingChanges(uint32_t version) {
    if (m_versionsToIgnore == nullptr) m_versionsToIgnore = new CAdvDynamicArray(4);
    if (!IsVersionToIgnoreWhenTrackingChanges(version)) m_versionsToIgnore->AddUInt32(version);
}

void CMOXChangeObject::UnSetVersionToIgnoreWhenTrackingChanges(uint32_t version) {
    if (m_versionsToIgnore == nullptr) return;
    for (uint32_t i = m_versionsToIgnore->GetCount(); i >= 1; --i)
        if (m_versionsToIgnore->GetUInt32At(i) == version) m_versionsToIgnore->RemoveItemsAt(1, i);
}

bool CMOXChangeObject::IsVersionToIgnoreWhenTrackingChanges(uint32_t version) const {
    if (m_versionsToIgnore == nullptr) return false;
    for (uint32_t i = 1; i <= m_versionsToIgnore->GetCount(); ++i)
        if (m_versionsToIgnore->GetUInt32At(i) == version) return true;
    return false;
}

bool CMOXChangeObject::IsAnyVersionToIgnoreWhenTrackingChanges() const {
    return m_versionsToIgnore != nullptr && m_versionsToIgnore->GetCount() > 0;
}

bool CMOXChangeObject::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_branch;
    buffer += static_cast<unsigned int>(m_branchFileID);
    buffer += m_filePath;
    buffer += static_cast<unsigned int>(m_startVersion);
    buffer += static_cast<unsigned int>(m_endVersion);
    buffer += static_cast<unsigned char>(m_versionsToIgnore != nullptr ? 1 : 0);
    if (m_versionsToIgnore != nullptr) m_versionsToIgnore->WriteToReqBuffer(buffer);
    buffer += static_cast<short>(m_fileType);
    return true;
}

bool CMOXChangeObject::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    bool ok = buffer.GetDetail(m_mainline);
    ok = buffer.GetDetail(m_branch) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_branchFileID = u;
    ok = buffer.GetDetail(m_filePath) && ok;
    u = kNoID;
    ok = buffer.GetDetail(&u) && ok;
    m_startVersion = u;
    u = kNoID;
    ok = buffer.GetDetail(&u) && ok;
    m_endVersion = u;
    delete m_versionsToIgnore;
    m_versionsToIgnore = nullptr;
    unsigned char present = 0;
    ok = buffer.GetDetail(&present) && ok;
    if (present == 1) {
        m_versionsToIgnore = new CAdvDynamicArray(4);
        ok = m_versionsToIgnore->ReadFromReqBuffer(buffer) && ok;
    }
    short type = 0;
    ok = buffer.GetDetail(&type) && ok;
    m_fileType = static_cast<enumMOXFileType>(type);
    return ok;
}

// ---------------------------------------------------------------------------
// CMOXChangeObjectList

CMOXChangeObjectList::CMOXChangeObjectList() : LArray(sizeof(void*)) {}

CMOXChangeObjectList::~CMOXChangeObjectList() { EmptyListAndDeleteContents(); }

void CMOXChangeObjectList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchChangeObjectAtNonConst(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

bool CMOXChangeObjectList::AddChangeObject(CMOXChangeObject* change) {
    if (change == nullptr) return false;
    void* p = change;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

const CMOXChangeObject* CMOXChangeObjectList::FetchChangeObjectAt(uint32_t index) const {
    return FetchChangeObjectAtNonConst(index);
}

CMOXChangeObject* CMOXChangeObjectList::FetchChangeObjectAtNonConst(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    CMOXChangeObject* p = nullptr;
    FetchItemAt(index, &p);
    return p;
}

const CMOXChangeObject* CMOXChangeObjectList::FetchChangeObjectByBranchfileId(uint32_t id) const {
    return FetchChangeObjectByBranchfileIdNonConst(id);
}

CMOXChangeObject* CMOXChangeObjectList::FetchChangeObjectByBranchfileIdNonConst(uint32_t id) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXChangeObject* c = FetchChangeObjectAtNonConst(i);
        if (c != nullptr && c->m_branchFileID == id) return c;
    }
    return nullptr;
}

bool CMOXChangeObjectList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXChangeObject* c = FetchChangeObjectAt(i);
        if (c != nullptr)
            c->WriteToReqBuffer(buffer);
        else
            CMOXChangeObject().WriteToReqBuffer(buffer);
    }
    return true;
}

bool CMOXChangeObjectList::WriteToReqBuffer(const CMOXChangeObjectList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

bool CMOXChangeObjectList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    uint32_t n = static_cast<uint32_t>(count);
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, n, CMOXChangeObject::kMinWireSize));
    for (uint32_t i = 0; i < n; ++i) {
        auto c = std::make_unique<CMOXChangeObject>();
        if (!c->ReadFromReqBuffer(buffer)) return false;
        AddChangeObject(c.release());
    }
    return true;
}

CMOXChangeObjectList* CMOXChangeObjectList::Clone() const {
    auto copy = std::make_unique<CMOXChangeObjectList>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXChangeObjectList::CopyFrom(const CMOXChangeObjectList& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyWhole(other, *this);
}
