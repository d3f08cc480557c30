// Issue-tracker items named by (table code, record id), as the item requests
// carry them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CZQReqBuffer;

struct CAttachItemIdentifier {
    uint32_t m_tableCode = 0;
    uint32_t m_recordId = 0xFFFFFFFFu;
};

// Owning, 1-based. Wire form: u32 count, then per identifier u32 table code
// and u32 record id.
class CAttachItemIdentifierList {
public:
    void Empty() { m_items.clear(); }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    bool AppendIdentifier(uint32_t tableCode, uint32_t recordId);
    // Appends the identifier, which the list then owns (null appends nothing).
    void AppendIdentifier(std::unique_ptr<CAttachItemIdentifier> identifier);
    bool IsIdentifierInList(uint32_t tableCode, uint32_t recordId) const;
    bool IsTableInList(uint32_t tableCode) const;
    // Null outside the list.
    const CAttachItemIdentifier* GetIdentifierAt(uint32_t index) const;

    void WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the identifiers read to those the list holds (an owner that
    // wants only them empties the list first); false, and the list as it
    // was, when the count cannot fit in the bytes that remain.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    std::vector<CAttachItemIdentifier> m_items;
};
