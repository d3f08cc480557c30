// Custom field changes: adding or changing one definition (1688), marking
// definitions deleted or restoring them (1689), and setting field values on
// files or a repository (1691). All are answered by a plain reply.
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXBulkCustomFieldValue.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "foundation/containers/CZQStringList.h"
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
    bool ValidateRequestDetails() override { return true; }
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

// Type 1690: u8 presence and every definition with its new order number.
// A list set by the sender is borrowed; one read from a buffer is owned and
// dropped when it does not read completely.
class CMOXRequestSetCustomFieldDefinitionsOrder : public CZQRequest {
public:
    static constexpr uint16_t kType = 1690;

    CMOXRequestSetCustomFieldDefinitionsOrder();
    ~CMOXRequestSetCustomFieldDefinitionsOrder() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    void SetDefinitions(const CMOXCustomFieldList* list) { m_owned.reset(); m_definitions = list; }
    const CMOXCustomFieldList* GetDefinitions() const { return m_definitions; }

private:
    const CMOXCustomFieldList* m_definitions = nullptr;
    std::unique_ptr<CMOXCustomFieldList> m_owned;
};

// Type 1691: branch, the item paths (a string list), u8 repository given,
// u8 recursive, u8 presence and the values, u8 presence and the bulk
// changes. Lists set by the sender are borrowed; lists read from a buffer are
// owned. A list that does not read completely is dropped.
class CMOXRequestSetCustomFieldValues : public CZQRequest {
public:
    static constexpr uint16_t kType = 1691;

    CMOXRequestSetCustomFieldValues();
    ~CMOXRequestSetCustomFieldValues() override;
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    void SetValues(const CMOXCustomFieldValueList* values) { m_ownedValues.reset(); m_values = values; }
    void SetBulkValues(const CMOXBulkCustomFieldValueList* bulk) { m_ownedBulk.reset(); m_bulk = bulk; }
    const CMOXCustomFieldValueList* GetValues() const { return m_values; }
    const CMOXBulkCustomFieldValueList* GetBulkValues() const { return m_bulk; }

    CZQString m_branch;
    CZQStringList m_items;
    bool m_repositoryGiven = false;
    bool m_recursive = false;

private:
    const CMOXCustomFieldValueList* m_values = nullptr;
    const CMOXBulkCustomFieldValueList* m_bulk = nullptr;
    std::unique_ptr<CMOXCustomFieldValueList> m_ownedValues;
    std::unique_ptr<CMOXBulkCustomFieldValueList> m_ownedBulk;
};
