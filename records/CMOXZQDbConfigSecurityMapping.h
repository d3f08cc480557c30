// The user's rights on the tracker's item types, kept per tracker
// connection: whether the connection requires an electronic signature, and
// for defects, test cases and requirements the security list the server
// last sent (no other item type has one). A mapping owns the lists it
// holds; the mapping list holds at most one mapping per connection id, in
// the order they were added, and owns them. Memory only: never serialised.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/records/CZQSecurityInfo.h"

class CMOXZQDbConfigSecurityMapping {
public:
    explicit CMOXZQDbConfigSecurityMapping(uint32_t connectionID) : m_connectionID(connectionID) {}
    virtual ~CMOXZQDbConfigSecurityMapping() = default;

    uint32_t GetConnectionID() const { return m_connectionID; }
    // False for another item type or an uncached list.
    bool IsActionAllowed(uint32_t itemType, int securityType) const;
    bool IsSecuritySetForType(uint32_t itemType) const;
    // For the three item types: replaces (deleting) the cached list, takes
    // ownership, true; null leaves the type uncached. For another code
    // nothing is kept and the caller keeps the list (false).
    bool SetSecurityForType(uint32_t itemType, CZQSecurityInfoList* security);
    bool IsElectronicSignatureRequired() const { return m_signatureRequired; }
    void SetElectronicSignatureRequired(bool required) { m_signatureRequired = required; }
    // Moves each list other holds here (deleting the one held for that
    // type); other keeps its flag and the types it had not cached, and so
    // does this mapping.
    void TakeListsFrom(CMOXZQDbConfigSecurityMapping& other);

private:
    // The list's position for an item type; -1 for another code.
    static int SlotOf(uint32_t itemType);

    uint32_t m_connectionID;
    bool m_signatureRequired = false;
    std::unique_ptr<CZQSecurityInfoList> m_lists[3];  // defects, test cases, requirements
};

class CMOXZQDbConfigSecurityMappingList {
public:
    // The connection's mapping; without one, a new empty one appended when
    // create is set, else null.
    CMOXZQDbConfigSecurityMapping* GetSecurityMappingForID(uint32_t connectionID, bool create);
    // True when the connection has no mapping.
    bool IsActionAllowed(uint32_t connectionID, uint32_t itemType, int securityType) const;
    bool IsSecuritySetForType(uint32_t connectionID, uint32_t itemType) const;
    // Appends a mapping for a new connection id (kept also when the type
    // is refused), then as the mapping's SetSecurityForType.
    bool SetSecurityForType(uint32_t connectionID, uint32_t itemType, CZQSecurityInfoList* security);
    bool IsElectronicSignatureRequired(uint32_t connectionID) const;
    void SetElectronicSignatureRequired(uint32_t connectionID, bool required);
    uint32_t GetCount() const { return static_cast<uint32_t>(m_mappings.size()); }
    // Takes over other's cached lists, mapping by mapping in other's order
    // (a mapping appended here for a connection id this list lacks starts
    // with the flag clear); other keeps its mappings without those lists.
    void StealCachedSecurity(CMOXZQDbConfigSecurityMappingList& other);

private:
    const CMOXZQDbConfigSecurityMapping* Find(uint32_t connectionID) const;

    std::vector<std::unique_ptr<CMOXZQDbConfigSecurityMapping>> m_mappings;
};
