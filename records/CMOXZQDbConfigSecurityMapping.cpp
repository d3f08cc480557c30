/*
 * Answers what the user may do with an item type on a connection by two lookups: connection id to
 * mapping, then item type to one of three slots. The read-only queries go through Find and leave
 * the list unchanged, while the setters and the takeover call GetSecurityMappingForID with create
 * set and so may append a mapping. The slot order is shared by SlotOf and the m_lists array, so a
 * list keeps its index when it moves between mappings.
 */
#include "records/CMOXZQDbConfigSecurityMapping.h"

namespace {
// The index here is also the index into m_lists: 0x74737463 stands at 1, so its list is
// m_lists[1]. A reordering or a fourth entry must be matched in that array and in the loops that
// run to 3.
constexpr uint32_t kItemTypes[3] = {0x64666374u, 0x74737463u, 0x72716D74u};  // defect, test case, requirement
}  // namespace

int CMOXZQDbConfigSecurityMapping::SlotOf(uint32_t itemType) {
    for (int i = 0; i < 3; ++i)
        if (kItemTypes[i] == itemType) return i;
    return -1;
}

bool CMOXZQDbConfigSecurityMapping::IsActionAllowed(uint32_t itemType, int securityType) const {
    const int slot = SlotOf(itemType);
    // The slot test comes first because -1 would index before the array.
    return slot >= 0 && m_lists[slot] && m_lists[slot]->IsActionAllowed(securityType);
}

bool CMOXZQDbConfigSecurityMapping::IsSecuritySetForType(uint32_t itemType) const {
    const int slot = SlotOf(itemType);
    return slot >= 0 && m_lists[slot] != nullptr;
}

bool CMOXZQDbConfigSecurityMapping::SetSecurityForType(uint32_t itemType, CZQSecurityInfoList* security) {
    const int slot = SlotOf(itemType);
    if (slot < 0) return false;
    // The pointer must not be the list already held here, since reset would delete it and then
    // keep its address.
    m_lists[slot].reset(security);
    return true;
}

const CMOXZQDbConfigSecurityMapping* CMOXZQDbConfigSecurityMappingList::Find(uint32_t connectionID) const {
    for (const auto& m : m_mappings)
        if (m->GetConnectionID() == connectionID) return m.get();
    return nullptr;
}

CMOXZQDbConfigSecurityMapping* CMOXZQDbConfigSecurityMappingList::GetSecurityMappingForID(uint32_t connectionID,
                                                                                         bool create) {
    for (auto& m : m_mappings)
        if (m->GetConnectionID() == connectionID) return m.get();
    if (!create) return nullptr;
    m_mappings.push_back(std::make_unique<CMOXZQDbConfigSecurityMapping>(connectionID));
    // The vector may reallocate as it grows, but each mapping has its own heap object, so the
    // pointer returned stays valid.
    return m_mappings.back().get();
}

bool CMOXZQDbConfigSecurityMappingList::IsActionAllowed(uint32_t connectionID, uint32_t itemType,
                                                        int securityType) const {
    const CMOXZQDbConfigSecurityMapping* m = Find(connectionID);
    // The default flips once a mapping exists: an unknown connection allows the action, but after
    // SetElectronicSignatureRequired has made a mapping, its uncached types refuse it.
    return !m || m->IsActionAllowed(itemType, securityType);
}

bool CMOXZQDbConfigSecurityMappingList::IsSecuritySetForType(uint32_t connectionID, uint32_t itemType) const {
    const CMOXZQDbConfigSecurityMapping* m = Find(connectionID);
    return m && m->IsSecuritySetForType(itemType);
}

bool CMOXZQDbConfigSecurityMappingList::SetSecurityForType(uint32_t connectionID, uint32_t itemType,
                                                           CZQSecurityInfoList* security) {
    return GetSecurityMappingForID(connectionID, true)->SetSecurityForType(itemType, security);
}

bool CMOXZQDbConfigSecurityMappingList::IsElectronicSignatureRequired(uint32_t connectionID) const {
    const CMOXZQDbConfigSecurityMapping* m = Find(connectionID);
    return m && m->IsElectronicSignatureRequired();
}

void CMOXZQDbConfigSecurityMappingList::SetElectronicSignatureRequired(uint32_t connectionID, bool required) {
    GetSecurityMappingForID(connectionID, true)->SetElectronicSignatureRequired(required);
}

void CMOXZQDbConfigSecurityMapping::TakeListsFrom(CMOXZQDbConfigSecurityMapping& other) {
    if (&other == this) return;
    // Null slots are skipped because moving a null pointer in would delete the list held here.
    for (int i = 0; i < 3; ++i)
        if (other.m_lists[i]) m_lists[i] = std::move(other.m_lists[i]);
}

void CMOXZQDbConfigSecurityMappingList::StealCachedSecurity(CMOXZQDbConfigSecurityMappingList& other) {
    if (&other == this) return;
    for (auto& m : other.m_mappings)
        if (m) GetSecurityMappingForID(m->GetConnectionID(), true)->TakeListsFrom(*m);
}
