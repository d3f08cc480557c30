// The user's rights on the tracker's item types, kept per tracker
// connection: whether the connection requires an electronic signature, and
// per item type (table code) the security list the server last sent. A
// mapping owns the lists it holds; the mapping list owns its mappings.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/records/CZQSecurityInfo.h"

class CMOXZQDbConfigSecurityMapping {
public:
    explicit CMOXZQDbConfigSecurityMapping(uint32_t connectionID = 0xFFFFFFFFu) : m_connectionID(connectionID) {}
    virtual ~CMOXZQDbConfigSecurityMapping() = default;

    uint32_t GetConnectionID() const { return m_connectionID; }
    // Takes ownership, replacing (and deleting) the list held for the type;
    // false, nothing kept, for null.
    bool SetSecurityForType(uint32_t tableCode, CZQSecurityInfoList* security);
    // Null when none is held for the type.
    const CZQSecurityInfoList* GetSecurityForType(uint32_t tableCode) const;
    bool GetSignatureRequired() const { return m_signatureRequired; }
    void SetSignatureRequired(bool required) { m_signatureRequired = required; }

private:
    uint32_t m_connectionID;
    bool m_signatureRequired = false;
    std::map<uint32_t, std::unique_ptr<CZQSecurityInfoList>> m_byType;
};

class CMOXZQDbConfigSecurityMappingList {
public:
    // The mapping of that connection, made empty when there is none.
    CMOXZQDbConfigSecurityMapping& MappingFor(uint32_t connectionID);
    // Null when there is none.
    const CMOXZQDbConfigSecurityMapping* Find(uint32_t connectionID) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_mappings.size()); }

private:
    std::map<uint32_t, std::unique_ptr<CMOXZQDbConfigSecurityMapping>> m_mappings;
};
