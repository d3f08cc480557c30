// Custom field definition changes: adding or changing one definition (1688)
// and marking definitions deleted or restoring them (1689). Both are answered
// by a plain reply.
#pragma once

#include <cstdint>
#include <memory>

#include "client/CMOXCustomFieldDefinition.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CZQRequest.h"

// Type 1688: u8 new field, u8 presence, then the definition's i32 type code
// and its own wire form. A definition set by the sender is borrowed; one read
// from a buffer is owned.
class CMOXRequestChangeCustomFieldDefinition : public CZQRequest {
public:
    static constexpr uint16_t kType = 1688;

    CMOXRequestChangeCustomFieldDefinition();
    CMOXRequestChangeCustomFieldDefinition(const CMOXCustomField* field, bool isNew);
    ~CMOXRequestChangeCustomFieldDefinition() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    // A type code outside 1 to 7, or a definition that does not read
    // completely, leaves no definition.
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    const CMOXCustomField* GetField() const { return m_field; }
    void SetField(const CMOXCustomField* field);

    bool m_isNew = false;

private:
    const CMOXCustomField* m_field = nullptr;
    std::unique_ptr<CMOXCustomField> m_owned;
};

// Type 1689: the record ids (an array of 4-byte items), u8 deleted.
class CMOXRequestSetCustomFieldDeleted : public CZQRequest {
public:
    static constexpr uint16_t kType = 1689;

    CMOXRequestSetCustomFieldDeleted();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    // An array of another item size reads as empty.
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    void AddFieldID(uint32_t id);
    uint32_t GetFieldIDAt(uint32_t index) const;  // 1-based

    CAdvDynamicArray m_fieldIds{4};
    bool m_deleted = false;
};
