#include "records/CMOXVersionInfo.h"

#include <memory>

#include "records/CMOXEvent.h"
#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

uint32_t LocalNumber(const CZQString& text) { return static_cast<uint32_t>(text.AtoI()); }

}  // namespace

// ---------------------------------------------------------------------------
// CMOXVersionInfo

CMOXVersionInfo::~CMOXVersionInfo() = default;

bool CMOXVersionInfo::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_localVersion);
    buffer += m_internalVersion;
    buffer += static_cast<unsigned int>(m_versionRecordID);
    buffer += m_date;
    buffer += static_cast<unsigned short>(m_flags);
    buffer += m_alternateVersion;
    buffer += static_cast<unsigned int>(m_alternateBranchID);
    buffer += static_cast<unsigned int>(m_inheritedFromBranchID);
    buffer += static_cast<unsigned int>(m_promotedToBranchID);
    buffer += static_cast<unsigned int>(m_internalVersionNumber);
    buffer += static_cast<unsigned int>(m_stateID);
    return true;
}

bool CMOXVersionInfo::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    unsigned short flags = 0;
    bool ok = buffer.GetDetail(&u);
    m_localVersion = u;
    ok = buffer.GetDetail(m_internalVersion) && ok;
    u = 0xFFFFFFFFu;
    ok = buffer.GetDetail(&u) && ok;
    m_versionRecordID = static_cast<int32_t>(u);
    ok = MOXReadDateTime(buffer, m_date) && ok;
    ok = buffer.GetDetail(&flags) && ok;
    m_flags = flags;
    ok = buffer.GetDetail(m_alternateVersion) && ok;
    uint32_t* ids[] = {&m_alternateBranchID, &m_inheritedFromBranchID, &m_promotedToBranchID,
                       &m_internalVersionNumber, &m_stateID};
    for (uint32_t* id : ids) {
        u = 0;
        ok = buffer.GetDetail(&u) && ok;
        *id = u;
    }
    return ok;
}

CMOXVersionInfo* CMOXVersionInfo::Clone() const {
    auto copy = std::make_unique<CMOXVersionInfo>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXVersionInfo::CopyFrom(const CMOXVersionInfo& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

void CMOXVersionInfo::ClearFlagsAfterRollingBackRebase() {
    m_flags &= static_cast<uint16_t>(~(kPromoteNoMerge | kPromoteWithMerge | kRebaseNoMerge | kRebaseWithMerge |
                                       kCreatedByRebase));
    m_alternateVersion = "";
    m_flags |= kRolledBack;
    MarkChanged();
}

void CMOXVersionInfo::ClearPromoteToFlagsAfterRollingBackPromote() {
    m_flags &= static_cast<uint16_t>(~kPromotedOnward);
    m_flags |= kRolledBack;
    m_promotedToBranchID = kNoID;
    MarkChanged();
}

void CMOXVersionInfo::ClearPromoteFromFlagsAfterRollingBackPromote() {
    m_flags &= static_cast<uint16_t>(~(kPromoteNoMerge | kPromoteWithMerge | kRebaseNoMerge | kRebaseWithMerge));
    m_alternateVersion = "";
    MarkChanged();
}

// ---------------------------------------------------------------------------
// CMOXVersionInfoList

CMOXVersionInfoList::~CMOXVersionInfoList() { EmptyListAndDeleteContents(); }

void CMOXVersionInfoList::EmptyListAndDeleteContents() {
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        delete FetchMOXVersionInfoAt(i);
        RemoveItemsAt(1, i);
    }
}

bool CMOXVersionInfoList::AddMOXVersionInfoToList(CMOXVersionInfo* info) {
    if (info == nullptr) return false;
    void* p = info;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

CMOXVersionInfo* CMOXVersionInfoList::FetchMOXVersionInfoAt(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    CMOXVersionInfo* p = nullptr;
    FetchItemAt(index, &p);
    return p;
}

CMOXVersionInfo* CMOXVersionInfoList::FetchMOXVersionInfoForLocalVersion(const CZQString& localVersion) const {
    uint32_t n = LocalNumber(localVersion);
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        CMOXVersionInfo* v = FetchMOXVersionInfoAt(i);
        if (v != nullptr && v->m_localVersion == n) return v;
    }
    return nullptr;
}

CMOXVersionInfo* CMOXVersionInfoList::FetchMOXVersionInfoForLocalVersion(uint32_t localVersion) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXVersionInfo* v = FetchMOXVersionInfoAt(i);
        if (v != nullptr && v->m_localVersion == localVersion) return v;
    }
    return nullptr;
}

CMOXVersionInfo* CMOXVersionInfoList::FetchMOXVersionInfoForInternalVersion(const CZQString& internalVersion) const {
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        CMOXVersionInfo* v = FetchMOXVersionInfoAt(i);
        if (v != nullptr && v->m_internalVersion == internalVersion) return v;
    }
    return nullptr;
}

bool CMOXVersionInfoList::GetInternalVersionForLocalVersion(const CZQString& localVersion,
                                                            CZQString& internalVersion,
                                                            uint32_t* internalVersionNumber) const {
    const CMOXVersionInfo* v = FetchMOXVersionInfoForLocalVersion(localVersion);
    if (v == nullptr) return false;
    internalVersion = v->m_internalVersion;
    if (internalVersionNumber != nullptr) *internalVersionNumber = v->m_internalVersionNumber;
    return true;
}

bool CMOXVersionInfoList::GetLocalVersionForInternalVersion(const CZQString& internalVersion,
                                                            CZQString& localVersion) const {
    const CMOXVersionInfo* v = FetchMOXVersionInfoForInternalVersion(internalVersion);
    if (v == nullptr) return false;
    localVersion = CZQString::fromUInt(v->m_localVersion);
    return true;
}

bool CMOXVersionInfoList::GetStateIDForLocalVersion(const CZQString& localVersion, uint32_t& stateID) const {
    const CMOXVersionInfo* v = FetchMOXVersionInfoForLocalVersion(localVersion);
    if (v == nullptr) return false;
    stateID = v->m_stateID;
    return true;
}

CMOXVersionInfo* CMOXVersionInfoList::FindLatestVersionInfoForStateID(uint32_t stateID) const {
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        CMOXVersionInfo* v = FetchMOXVersionInfoAt(i);
        if (v != nullptr && v->m_stateID == stateID && !v->m_internalVersion.IsEmpty()) return v;
    }
    return nullptr;
}

bool CMOXVersionInfoList::GetLatestLocalVersionForStateID(uint32_t stateID, CZQString& localVersion) const {
    const CMOXVersionInfo* v = FindLatestVersionInfoForStateID(stateID);
    if (v == nullptr) return false;
    localVersion = CZQString::fromInt(static_cast<int>(v->m_localVersion));
    return true;
}

CMOXVersionInfo* CMOXVersionInfoList::FindVersionInfoForTimestamp(const CVRBaseDateTime& date) const {
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        CMOXVersionInfo* v = FetchMOXVersionInfoAt(i);
        if (v != nullptr && CompareDates(v->m_date, date, true) != kCompareGreater) return v;
    }
    return nullptr;
}

bool CMOXVersionInfoList::GetNextLocalVersionValue(CZQString& out) const {
    if (m_itemCount == 0) {
        out = "1";
        return true;
    }
    const CMOXVersionInfo* v = FetchMOXVersionInfoAt(m_itemCount);
    if (v == nullptr) return false;
    out.Format(16, "%d", static_cast<int>(v->m_localVersion + 1));
    return true;
}

CMOXVersionInfo* CMOXVersionInfoList::GetMostRecentInheritedOrRebasedInternalVersion(CZQString& internalVersion,
                                                                                     CVRDateTime& date) const {
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        CMOXVersionInfo* v = FetchMOXVersionInfoAt(i);
        if (v == nullptr) continue;
        bool inherited = v->IsInherited() && !v->IsRolledBack();
        if (inherited || v->HasFlag(CMOXVersionInfo::kRebaseNoMerge | CMOXVersionInfo::kRebaseWithMerge |
                                    CMOXVersionInfo::kPromoteNoMerge)) {
            internalVersion = inherited ? v->m_internalVersion : v->m_alternateVersion;
            date = v->m_date;
            return v;
        }
    }
    return nullptr;
}

CMOXVersionInfo* CMOXVersionInfoList::FindAltInternalVersionForPromote(const CZQString& internalVersion) const {
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        CMOXVersionInfo* v = FetchMOXVersionInfoAt(i);
        if (v != nullptr && v->HasFlag(CMOXVersionInfo::kPromoteNoMerge | CMOXVersionInfo::kPromoteWithMerge) &&
            v->m_alternateVersion == internalVersion)
            return v;
    }
    return nullptr;
}

CMOXVersionInfo* CMOXVersionInfoList::GetVersionBeforeVersionToRollback(uint32_t index) const {
    const CMOXVersionInfo* target = FetchMOXVersionInfoAt(index);
    if (target == nullptr || target->IsRolledBack() || index == 1) return nullptr;
    for (uint32_t i = index - 1; i >= 1; --i) {
        CMOXVersionInfo* v = FetchMOXVersionInfoAt(i);
        if (v != nullptr && !v->m_internalVersion.IsEmpty() && !v->IsRolledBack()) return v;
    }
    return nullptr;
}

CMOXVersionInfo* CMOXVersionInfoList::FetchCommonAncestorMOXVersionInfo(const CMOXVersionInfoList* other,
                                                                        const CMOXVersionInfo* start,
                                                                        bool* viaOther) const {
    if (viaOther != nullptr) *viaOther = false;
    if (other == nullptr) return nullptr;
    uint32_t k = other->GetCount();
    if (start != nullptr && k > 0) {
        uint32_t found = 0;
        for (uint32_t i = k; i >= 1 && found == 0; --i) {
            const CMOXVersionInfo* o = other->FetchMOXVersionInfoAt(i);
            if (o != nullptr && o->m_localVersion == start->m_localVersion) found = i;
        }
        if (found == 0) return nullptr;
        k = found;
    }
    for (uint32_t i = k; i >= 1; --i) {
        CMOXVersionInfo* p = other->FetchMOXVersionInfoAt(i);
        if (p == nullptr) continue;
        if (p->IsInherited() && !p->IsRolledBack()) {
            CMOXVersionInfo* r = FetchMOXVersionInfoForInternalVersion(p->m_internalVersion);
            if (r != nullptr) return r;
        } else if (p->HasFlag(CMOXVersionInfo::kPromoteNoMerge | CMOXVersionInfo::kPromoteWithMerge)) {
            if (FetchMOXVersionInfoForInternalVersion(p->m_alternateVersion) != nullptr) {
                if (viaOther != nullptr) *viaOther = true;
                return p;
            }
        } else if (p->HasFlag(CMOXVersionInfo::kRebaseNoMerge | CMOXVersionInfo::kRebaseWithMerge)) {
            CMOXVersionInfo* r = FetchMOXVersionInfoForInternalVersion(p->m_alternateVersion);
            if (r != nullptr) return r;
        }
    }
    return nullptr;
}

bool CMOXVersionInfoList::AddNew(uint32_t localVersion, int32_t versionRecordID, const CZQString& internalVersion,
                                 uint32_t internalVersionNumber, const CVRBaseDateTime& date, uint16_t flags,
                                 uint32_t stateID, CMOXVersionInfo** made) {
    auto v = std::make_unique<CMOXVersionInfo>();
    v->m_localVersion = localVersion;
    v->m_versionRecordID = versionRecordID;
    v->m_internalVersion = internalVersion;
    v->m_internalVersionNumber = internalVersionNumber;
    v->m_date = CVRDateTime(date);
    v->m_flags = flags;
    v->m_stateID = stateID;
    if (made != nullptr) *made = v.get();
    if (!AddMOXVersionInfoToList(v.get())) return false;
    v.release();
    return true;
}

bool CMOXVersionInfoList::AddNonInheritedSimpleVersionInfo(const CZQString& localVersion, int32_t versionRecordID,
                                                           const CZQString& internalVersion,
                                                           uint32_t internalVersionNumber,
                                                           const CVRBaseDateTime& date, uint32_t stateID) {
    return AddNew(LocalNumber(localVersion), versionRecordID, internalVersion, internalVersionNumber, date, 0,
                  stateID);
}

bool CMOXVersionInfoList::AddInheritedSimpleVersionInfo(const CZQString& localVersion, int32_t versionRecordID,
                                                        const CZQString& internalVersion,
                                                        uint32_t internalVersionNumber, const CVRBaseDateTime& date,
                                                        uint32_t inheritedFrom, uint32_t stateID) {
    CMOXVersionInfo* v = nullptr;
    if (!AddNew(LocalNumber(localVersion), versionRecordID, internalVersion, internalVersionNumber, date,
                CMOXVersionInfo::kInherited, stateID, &v))
        return false;
    v->m_inheritedFromBranchID = inheritedFrom;
    return true;
}

bool CMOXVersionInfoList::AddInheritedSimpleVersionInfoPlus(int32_t versionRecordID, const CZQString& localVersion,
                                                            const CZQString& internalVersion,
                                                            uint32_t internalVersionNumber,
                                                            const CVRBaseDateTime& date, uint32_t inheritedFrom,
                                                            uint32_t stateID) {
    return AddInheritedSimpleVersionInfo(localVersion, versionRecordID, internalVersion, internalVersionNumber, date,
                                         inheritedFrom, stateID);
}

bool CMOXVersionInfoList::AddNonInheritedVersionInfoForRebaseNoAltVers(const CZQString& localVersion,
                                                                       int32_t versionRecordID,
                                                                       const CZQString& internalVersion,
                                                                       uint32_t internalVersionNumber,
                                                                       const CVRBaseDateTime& date,
                                                                       uint32_t stateID) {
    return AddNew(LocalNumber(localVersion), versionRecordID, internalVersion, internalVersionNumber, date,
                  CMOXVersionInfo::kCreatedByRebase, stateID);
}

bool CMOXVersionInfoList::AddNonInheritedVersionInfoForRebaseWithAltVers(
    const CZQString& localVersion, int32_t versionRecordID, const CZQString& internalVersion,
    uint32_t internalVersionNumber, const CVRBaseDateTime& date, bool withMerge, uint32_t alternateBranchID,
    const CZQString& alternateVersion, uint32_t stateID) {
    uint16_t flags = static_cast<uint16_t>(
        (withMerge ? CMOXVersionInfo::kRebaseWithMerge : CMOXVersionInfo::kRebaseNoMerge) |
        CMOXVersionInfo::kCreatedByRebase);
    CMOXVersionInfo* v = nullptr;
    if (!AddNew(LocalNumber(localVersion), versionRecordID, internalVersion, internalVersionNumber, date, flags,
                stateID, &v))
        return false;
    v->m_alternateBranchID = alternateBranchID;
    v->m_alternateVersion = alternateVersion;
    return true;
}

bool CMOXVersionInfoList::AddInheritedVersionInfoForRebase(const CZQString& localVersion, int32_t versionRecordID,
                                                           const CZQString& internalVersion,
                                                           uint32_t internalVersionNumber,
                                                           const CVRBaseDateTime& date, uint32_t inheritedFrom,
                                                           uint32_t stateID) {
    CMOXVersionInfo* v = nullptr;
    if (!AddNew(LocalNumber(localVersion), versionRecordID, internalVersion, internalVersionNumber, date,
                CMOXVersionInfo::kInherited | CMOXVersionInfo::kCreatedByRebase, stateID, &v))
        return false;
    v->m_inheritedFromBranchID = inheritedFrom;
    return true;
}

bool CMOXVersionInfoList::AddInheritedVersionInfoForPromote(const CZQString& localVersion, int32_t versionRecordID,
                                                            const CZQString& internalVersion,
                                                            uint32_t internalVersionNumber,
                                                            const CVRBaseDateTime& date, uint32_t inheritedFrom,
                                                            uint32_t promotedTo, uint32_t stateID) {
    CMOXVersionInfo* v = nullptr;
    if (!AddNew(LocalNumber(localVersion), versionRecordID, internalVersion, internalVersionNumber, date,
                CMOXVersionInfo::kInherited | CMOXVersionInfo::kPromotedOnward, stateID, &v))
        return false;
    v->m_inheritedFromBranchID = inheritedFrom;
    v->m_promotedToBranchID = promotedTo;
    return true;
}

bool CMOXVersionInfoList::AddNonInheritedVersionInfoForPromoteNoAltVers(const CZQString& localVersion,
                                                                        int32_t versionRecordID,
                                                                        const CZQString& internalVersion,
                                                                        uint32_t internalVersionNumber,
                                                                        const CVRBaseDateTime& date,
                                                                        uint32_t promotedTo, uint32_t stateID) {
    CMOXVersionInfo* v = nullptr;
    if (!AddNew(LocalNumber(localVersion), versionRecordID, internalVersion, internalVersionNumber, date,
                CMOXVersionInfo::kPromotedOnward, stateID, &v))
        return false;
    v->m_promotedToBranchID = promotedTo;
    return true;
}

bool CMOXVersionInfoList::AddVersionInfoToList(uint32_t localVersion, const CZQString& internalVersion,
                                               uint32_t internalVersionNumber, const CVRBaseDateTime& date,
                                               uint16_t flags, const CZQString& alternateVersion,
                                               uint32_t inheritedFrom, const CZQString&, uint32_t promotedTo,
                                               uint32_t stateID) {
    CMOXVersionInfo* v = nullptr;
    if (!AddNew(localVersion, -1, internalVersion, internalVersionNumber, date, flags, stateID, &v)) return false;
    v->m_alternateVersion = alternateVersion;
    v->m_inheritedFromBranchID = inheritedFrom;
    v->m_promotedToBranchID = promotedTo;
    return true;
}

bool CMOXVersionInfoList::AddVersionInfoToList(const CZQString& localVersion, const CZQString& internalVersion,
                                               uint32_t internalVersionNumber, const CVRBaseDateTime& date,
                                               uint16_t flags, const CZQString& alternateVersion,
                                               uint32_t inheritedFrom, const CZQString& unused, uint32_t promotedTo,
                                               uint32_t stateID) {
    return AddVersionInfoToList(LocalNumber(localVersion), internalVersion, internalVersionNumber, date, flags,
                                alternateVersion, inheritedFrom, unused, promotedTo, stateID);
}

bool CMOXVersionInfoList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    return MOXWire::WriteEachItem(buffer, *this, &CMOXVersionInfoList::FetchMOXVersionInfoAt);
}

bool CMOXVersionInfoList::WriteToReqBuffer(const CMOXVersionInfoList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

bool CMOXVersionInfoList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    uint32_t n = static_cast<uint32_t>(count);
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, n, CMOXVersionInfo::kMinWireSize));
    for (uint32_t i = 0; i < n; ++i) {
        auto v = std::make_unique<CMOXVersionInfo>();
        if (!v->ReadMembersFromReqBuffer(buffer)) return false;
        AddMOXVersionInfoToList(v.release());
    }
    return true;
}

// ---------------------------------------------------------------------------
// CMOXVerBranch, CMOXVerBranchList

CMOXVerBranch::~CMOXVerBranch() = default;

CMOXVerBranchList::~CMOXVerBranchList() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXVerBranch* p = nullptr;
        FetchItemAt(i, &p);
        delete p;
    }
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

bool CMOXVerBranchList::IsVerBranchUnique(const CZQString& version, const CZQString& branch) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXVerBranch* p = nullptr;
        if (FetchItemAt(i, &p) && p != nullptr && p->IsSameVerBranch(version, branch)) return false;
    }
    return true;
}

bool CMOXVerBranchList::AddCMOXVerBranchIfUnique(const CZQString& version, const CZQString& branch) {
    if (!IsVerBranchUnique(version, branch)) return false;
    auto pair = std::make_unique<CMOXVerBranch>(version, branch);
    void* p = pair.get();
    if (InsertItemsAt(1, 1, &p) == index_Bad) return false;
    pair.release();
    return true;
}

bool CMOXVerBranchList::GetCMOXVerBranchAtIndex(uint32_t index, CMOXVerBranch*& out) const {
    if (index < 1 || index > m_itemCount) return false;
    return FetchItemAt(index, &out);
}
