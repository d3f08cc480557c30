#include "records/CMOXAttachAction.h"

#include <memory>

#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Splits a qualified file name at its first "::"; false when there is none.
bool SplitQualified(const CZQString& name, CZQString& branch, CZQString& path) {
    return name.SplitStringAt(CZQString("::"), branch, path);
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXAttachAction

CMOXAttachAction::CMOXAttachAction() = default;

CMOXAttachAction::CMOXAttachAction(const CZQString& qualifiedFileName, int32_t itemRecordID)
    : m_itemRecordID(static_cast<uint32_t>(itemRecordID)), m_qualifiedFileName(qualifiedFileName) {}

CMOXAttachAction::CMOXAttachAction(uint32_t changelistID, int32_t itemRecordID, const CZQString& mainline)
    : m_itemRecordID(static_cast<uint32_t>(itemRecordID)),
      m_mainline(mainline),
      m_changelistID(changelistID),
      m_changelistAttach(true) {}

CMOXAttachAction::CMOXAttachAction(const CMOXAttachAction& other) { *this = other; }

CMOXAttachAction& CMOXAttachAction::operator=(const CMOXAttachAction& other) {
    if (&other == this) return *this;
    m_itemKind = other.m_itemKind;
    m_itemRecordID = other.m_itemRecordID;
    m_itemNumber = other.m_itemNumber;
    m_trackerDatabase = other.m_trackerDatabase;
    m_trackerUserName = other.m_trackerUserName;
    m_trackerPassword = other.m_trackerPassword;
    m_qualifiedFileName = other.m_qualifiedFileName;
    m_version = other.m_version;
    m_timestamp = other.m_timestamp;
    m_comment = other.m_comment;
    m_mainline = other.m_mainline;
    m_changelistID = other.m_changelistID;
    m_changelistAttach = other.m_changelistAttach;
    m_attachmentID = other.m_attachmentID;
    m_eventID = other.m_eventID;
    return *this;
}

CMOXAttachAction::~CMOXAttachAction() = default;

CMOXAttachAction* CMOXAttachAction::Clone() const { return new CMOXAttachAction(*this); }

void CMOXAttachAction::SetChangelistID(uint32_t id) {
    m_changelistID = id;
    m_changelistAttach = true;
}

CZQString* CMOXAttachAction::GetBranchName() const {
    CZQString branch, path;
    if (!SplitQualified(m_qualifiedFileName, branch, path)) return nullptr;
    return new CZQString(branch);
}

CZQString* CMOXAttachAction::GetRepositoryName() const {
    CZQString branch, path;
    if (!SplitQualified(m_qualifiedFileName, branch, path)) return nullptr;
    auto out = std::make_unique<CZQString>();
    unsigned int slash = 0;
    if (path.InStrReverse('/', &slash)) out->SetFromUTF8WithLength(
        reinterpret_cast<const unsigned char*>(path.GetSafeStringPtr()), slash);
    return out.release();
}

CZQString* CMOXAttachAction::GetFileName() const {
    CZQString branch, path;
    if (!SplitQualified(m_qualifiedFileName, branch, path)) return nullptr;
    auto out = std::make_unique<CZQString>();
    GetFilenameFromFullFilePathname(path, *out);
    return out.release();
}

bool CMOXAttachAction::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_itemKind);
    buffer += static_cast<unsigned int>(m_itemRecordID);
    buffer += static_cast<int>(m_itemNumber);
    m_trackerDatabase.WriteMembersToReqBuffer(buffer);
    buffer += m_trackerUserName;
    buffer += m_trackerPassword;
    buffer += m_qualifiedFileName;
    buffer += static_cast<int>(m_version);
    buffer += m_timestamp;
    buffer += m_comment;
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_changelistID);
    buffer += static_cast<unsigned char>(m_changelistAttach ? 1 : 0);
    buffer += static_cast<unsigned int>(m_attachmentID);
    buffer += static_cast<unsigned int>(m_eventID);
    return true;
}

bool CMOXAttachAction::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    int i = 0;
    unsigned char b = 0;
    bool ok = buffer.GetDetail(&u);
    m_itemKind = u;
    ok = buffer.GetDetail(&u) && ok;
    m_itemRecordID = u;
    ok = buffer.GetDetail(&i) && ok;
    m_itemNumber = i;
    ok = m_trackerDatabase.ReadMembersFromReqBuffer(buffer) && ok;
    ok = buffer.GetDetail(m_trackerUserName) && ok;
    ok = buffer.GetDetail(m_trackerPassword) && ok;
    ok = buffer.GetDetail(m_qualifiedFileName) && ok;
    ok = buffer.GetDetail(&i) && ok;
    m_version = i;
    ok = buffer.GetDetail(m_timestamp) && ok;
    ok = buffer.GetDetail(m_comment) && ok;
    ok = buffer.GetDetail(m_mainline) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_changelistID = u;
    ok = buffer.GetDetail(&b) && ok;
    m_changelistAttach = b != 0;
    ok = buffer.GetDetail(&u) && ok;
    m_attachmentID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_eventID = u;
    return ok;
}

// ---------------------------------------------------------------------------
// CMOXAttachActionList

CMOXAttachActionList::CMOXAttachActionList() = default;

CMOXAttachActionList::~CMOXAttachActionList() { EmptyListAndDeleteContents(); }

bool CMOXAttachActionList::AddAttachActionToList(CMOXAttachAction* action) {
    if (action == nullptr) return false;
    void* p = action;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

bool CMOXAttachActionList::AddAttachActionToListIfUnique(CMOXAttachAction* action) {
    if (action == nullptr) return false;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXAttachAction* a = GetAttachAction(i);
        if (a == nullptr) continue;
        if (a->m_trackerDatabase.GetDBRecordID() == action->m_trackerDatabase.GetDBRecordID() &&
            a->m_itemKind == action->m_itemKind && a->m_itemRecordID == action->m_itemRecordID &&
            a->m_changelistID == action->m_changelistID && a->m_mainline == action->m_mainline &&
            a->m_qualifiedFileName == action->m_qualifiedFileName)
            return false;
    }
    return AddAttachActionToList(action);
}

bool CMOXAttachActionList::AddAttachActionListToList(const CMOXAttachActionList& other) {
    if (&other == this) {
        CMOXAttachActionList copy;
        copy.CopyFrom(other);
        return AddAttachActionListToList(copy);
    }
    bool ok = true;
    for (uint32_t i = 1; i <= other.GetCount(); ++i) {
        const CMOXAttachAction* a = other.GetAttachAction(i);
        if (a == nullptr) {
            ok = false;
            continue;
        }
        ok = AddAttachActionToList(a->Clone()) && ok;
    }
    return ok;
}

CMOXAttachAction* CMOXAttachActionList::GetAttachAction(uint32_t index) const {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXAttachAction*>(p);
}

bool CMOXAttachActionList::AddCommentToAttachAction(uint32_t index, const CZQString& comment) {
    CMOXAttachAction* a = GetAttachAction(index);
    if (a == nullptr) return false;
    a->m_comment = comment;
    return true;
}

bool CMOXAttachActionList::AddFixedRevToAttachAction(uint32_t index, int32_t version) {
    CMOXAttachAction* a = GetAttachAction(index);
    if (a == nullptr) return false;
    a->m_version = version;
    return true;
}

bool CMOXAttachActionList::AddTimestampToAttachAction(uint32_t index, const CVRBaseDateTime& timestamp) {
    CMOXAttachAction* a = GetAttachAction(index);
    if (a == nullptr) return false;
    a->m_timestamp = CVRDateTime(timestamp);
    return true;
}

CMOXAttachAction* CMOXAttachActionList::FindAttachAction(const CMOXZQDatabaseConfiguration& database,
                                                         uint32_t itemKind, uint32_t itemRecordID) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXAttachAction* a = GetAttachAction(i);
        if (a != nullptr && a->m_trackerDatabase.GetDBRecordID() == database.GetDBRecordID() &&
            a->m_itemKind == itemKind && a->m_itemRecordID == itemRecordID)
            return a;
    }
    return nullptr;
}

void CMOXAttachActionList::FilterForChangelist(uint32_t changelistID) {
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        CMOXAttachAction* a = GetAttachAction(i);
        if (a != nullptr && a->m_changelistID == changelistID) continue;
        RemoveItemsAt(1, i);
        delete a;
    }
}

bool CMOXAttachActionList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXAttachAction* a = GetAttachAction(i);
        if (a == nullptr) {
            CMOXAttachAction().WriteMembersToReqBuffer(buffer);  // keeps the count honest
            ok = false;
            continue;
        }
        a->WriteMembersToReqBuffer(buffer);
    }
    return ok;
}

bool CMOXAttachActionList::WriteMembersToReqBuffer(const CMOXAttachActionList* list, CZQReqBuffer& buffer) {
    if (list == nullptr) {
        buffer += -1;
        return true;
    }
    return list->WriteMembersToReqBuffer(buffer);
}

bool CMOXAttachActionList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (count == -1) return false;
    if (count < 0) return false;
    uint32_t n = MOXWire::BoundCount(buffer, static_cast<uint32_t>(count),
                                      MOXRecordCopy::MinMembersSize<CMOXAttachAction>());
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto a = std::make_unique<CMOXAttachAction>();
        if (!a->ReadMembersFromReqBuffer(buffer)) return false;
        AddAttachActionToList(a.release());
    }
    return n == static_cast<uint32_t>(count);
}

void CMOXAttachActionList::CopyFrom(const CMOXAttachActionList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    MOXRecordCopy::CopyMembers(other, *this);
}

void CMOXAttachActionList::Clone(CMOXAttachActionList& target) const {
    if (&target == this) return;
    target.CopyFrom(*this);
}

CMOXAttachActionList* CMOXAttachActionList::Clone() const {
    auto copy = std::make_unique<CMOXAttachActionList>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXAttachActionList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete GetAttachAction(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

// ---------------------------------------------------------------------------
// CMOXArchiveObjLocationData

CMOXArchiveObjLocationData::CMOXArchiveObjLocationData() = default;
CMOXArchiveObjLocationData::~CMOXArchiveObjLocationData() = default;

bool CMOXArchiveObjLocationData::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_branchFileID);
    buffer += static_cast<unsigned int>(m_branchRepositoryID);
    buffer += static_cast<unsigned int>(m_branchID);
    buffer += static_cast<unsigned int>(m_fourthID);
    buffer += m_repositoryPath;
    buffer += m_fileName;
    buffer += static_cast<unsigned char>(m_flag);
    buffer += static_cast<unsigned int>(m_fifthValue);
    buffer += m_secondText;
    return true;
}

bool CMOXArchiveObjLocationData::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    unsigned char b = 0;
    bool ok = buffer.GetDetail(&u);
    m_branchFileID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_branchRepositoryID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_branchID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_fourthID = u;
    ok = buffer.GetDetail(m_repositoryPath) && ok;
    ok = buffer.GetDetail(m_fileName) && ok;
    ok = buffer.GetDetail(&b) && ok;
    m_flag = b;
    ok = buffer.GetDetail(&u) && ok;
    m_fifthValue = u;
    ok = buffer.GetDetail(m_secondText) && ok;
    return ok;
}

CMOXArchiveObjLocationData* CMOXArchiveObjLocationData::Clone() const {
    auto copy = std::make_unique<CMOXArchiveObjLocationData>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXArchiveObjLocationData::CopyFrom(const CMOXArchiveObjLocationData& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// ---------------------------------------------------------------------------
// CMOXArchiveObjLocationDataList

CMOXArchiveObjLocationDataList::CMOXArchiveObjLocationDataList() = default;

CMOXArchiveObjLocationDataList::~CMOXArchiveObjLocationDataList() { EmptyListAndDeleteContents(); }

CompareResult CMOXArchiveObjLocationDataList::Compare(void* a, void* b) const {
    if (a == nullptr || b == nullptr) return USortedList::Compare(a, b);
    return CompareULongIntegers(static_cast<CMOXArchiveObjLocationData*>(a)->m_branchID,
                                static_cast<CMOXArchiveObjLocationData*>(b)->m_branchID);
}

bool CMOXArchiveObjLocationDataList::AddArchiveObjLocationDataToList(CMOXArchiveObjLocationData* location) {
    if (location == nullptr) return false;
    uint32_t before = m_itemCount;
    Insert(location);
    return m_itemCount == before + 1;
}

const CMOXArchiveObjLocationData* CMOXArchiveObjLocationDataList::FetchArchiveObjLocationDataAt(
    uint32_t index) const {
    return static_cast<const CMOXArchiveObjLocationData*>(At(index));
}

CMOXArchiveObjLocationData* CMOXArchiveObjLocationDataList::FetchArchiveObjLocationDataAtNonConst(uint32_t index) {
    return static_cast<CMOXArchiveObjLocationData*>(At(index));
}

CMOXArchiveObjLocationData* CMOXArchiveObjLocationDataList::FindByBranchId(uint32_t branchID) const {
    CMOXArchiveObjLocationData key;
    key.m_branchID = branchID;
    uint32_t index = GetItemIndex(&key);
    return index == 0 ? nullptr : static_cast<CMOXArchiveObjLocationData*>(At(index));
}

CMOXArchiveObjLocationData* CMOXArchiveObjLocationDataList::LinearSearchForBranchFileId(uint32_t id) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        auto* l = static_cast<CMOXArchiveObjLocationData*>(At(i));
        if (l != nullptr && l->m_branchFileID == id) return l;
    }
    return nullptr;
}

CMOXArchiveObjLocationData* CMOXArchiveObjLocationDataList::LinearSearchForBranchRepoId(uint32_t id) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        auto* l = static_cast<CMOXArchiveObjLocationData*>(At(i));
        if (l != nullptr && l->m_branchRepositoryID == id) return l;
    }
    return nullptr;
}

bool CMOXArchiveObjLocationDataList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_headerValue);
    buffer += static_cast<unsigned char>(m_headerByte);
    uint32_t present = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i)
        if (At(i) != nullptr) ++present;
    buffer += static_cast<unsigned int>(present);
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const auto* l = FetchArchiveObjLocationDataAt(i);
        if (l != nullptr) l->WriteMembersToReqBuffer(buffer);
    }
    return true;
}

bool CMOXArchiveObjLocationDataList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    unsigned char b = 0;
    bool ok = buffer.GetDetail(&u);
    m_headerValue = u;
    ok = buffer.GetDetail(&b) && ok;
    m_headerByte = b;
    ok = buffer.GetDetail(&u) && ok;
    if (!ok) return false;
    uint32_t n = MOXWire::BoundCount(buffer, u, MOXRecordCopy::MinMembersSize<CMOXArchiveObjLocationData>());
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto l = std::make_unique<CMOXArchiveObjLocationData>();
        if (!l->ReadMembersFromReqBuffer(buffer)) return false;
        AddArchiveObjLocationDataToList(l.release());
    }
    return n == u;
}

void CMOXArchiveObjLocationDataList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete static_cast<CMOXArchiveObjLocationData*>(At(i));
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}
