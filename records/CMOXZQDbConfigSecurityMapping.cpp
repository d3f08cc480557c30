#include "records/CMOXZQDbConfigSecurityMapping.h"

bool CMOXZQDbConfigSecurityMapping::SetSecurityForType(uint32_t tableCode, CZQSecurityInfoList* security) {
    if (security == nullptr) return false;
    m_byType[tableCode].reset(security);
    return true;
}

const CZQSecurityInfoList* CMOXZQDbConfigSecurityMapping::GetSecurityForType(uint32_t tableCode) const {
    const auto found = m_byType.find(tableCode);
    return found == m_byType.end() ? nullptr : found->second.get();
}

CMOXZQDbConfigSecurityMapping& CMOXZQDbConfigSecurityMappingList::MappingFor(uint32_t connectionID) {
    auto& held = m_mappings[connectionID];
    if (!held) held = std::make_unique<CMOXZQDbConfigSecurityMapping>(connectionID);
    return *held;
}

const CMOXZQDbConfigSecurityMapping* CMOXZQDbConfigSecurityMappingList::Find(uint32_t connectionID) const {
    const auto found = m_mappings.find(connectionID);
    return found == m_mappings.end() ? nullptr : found->second.get();
}
