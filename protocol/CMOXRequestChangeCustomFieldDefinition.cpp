#include "protocol/CMOXRequestChangeCustomFieldDefinition.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

CMOXRequestChangeCustomFieldDefinition::CMOXRequestChangeCustomFieldDefinition() : CZQRequest(kType) {}

CMOXRequestChangeCustomFieldDefinition::CMOXRequestChangeCustomFieldDefinition(const CMOXCustomField* field,
                                                                               bool isNew)
    : CZQRequest(kType), m_isNew(isNew), m_field(field) {}

CMOXRequestChangeCustomFieldDefinition::~CMOXRequestChangeCustomFieldDefinition() = default;

void CMOXRequestChangeCustomFieldDefinition::SetField(const CMOXCustomField* field) {
    m_owned.reset();
    m_field = field;
}

bool CMOXRequestChangeCustomFieldDefinition::ClearRequestDetails() {
    m_isNew = false;
    m_owned.reset();
    m_field = nullptr;
    return true;
}

int CMOXRequestChangeCustomFieldDefinition::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_isNew ? 1 : 0);
    buffer += static_cast<unsigned char>(m_field ? 1 : 0);
    if (m_field) {
        buffer += static_cast<int>(m_field->GetType());
        m_field->WriteMembersToReqBuffer(buffer);
    }
    return 0;
}

int CMOXRequestChangeCustomFieldDefinition::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    m_isNew = ZQReadU8(buffer) != 0;
    if (!ZQReadU8(buffer)) return 0;
    int type = 0;
    if (!buffer.GetDetail(&type)) return 0;
    std::unique_ptr<CMOXCustomField> field(CMOXCustomFieldList::CreateCustomeFieldItem(type));
    if (!field || buffer.GetRemaining() < CMOXCustomField::kMinWireSize) return 0;
    if (!field->ReadMembersFromReqBuffer(buffer)) return 0;
    m_owned = std::move(field);
    m_field = m_owned.get();
    return 0;
}

CMOXRequestSetCustomFieldDeleted::CMOXRequestSetCustomFieldDeleted() : CZQRequest(kType) {}

bool CMOXRequestSetCustomFieldDeleted::ClearRequestDetails() {
    m_fieldIds = CAdvDynamicArray(4);
    m_deleted = false;
    return true;
}

int CMOXRequestSetCustomFieldDeleted::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_fieldIds.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_deleted ? 1 : 0);
    return 0;
}

int CMOXRequestSetCustomFieldDeleted::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    if (!m_fieldIds.ReadFromReqBuffer(buffer) || (m_fieldIds.GetCount() > 0 && m_fieldIds.GetItemSize(1) != 4)) {
        m_fieldIds = CAdvDynamicArray(4);
        return 0;
    }
    m_deleted = ZQReadU8(buffer) != 0;
    return 0;
}

void CMOXRequestSetCustomFieldDeleted::AddFieldID(uint32_t id) {
    m_fieldIds.InsertItemsAt(1, LArray::index_Last, &id, sizeof(id));
}

uint32_t CMOXRequestSetCustomFieldDeleted::GetFieldIDAt(uint32_t index) const {
    uint32_t id = 0;
    m_fieldIds.FetchItemAt(index, &id);
    return id;
}

CMOXRequestSetCustomFieldValues::CMOXRequestSetCustomFieldValues() : CZQRequest(kType) {}

CMOXRequestSetCustomFieldValues::~CMOXRequestSetCustomFieldValues() = default;

int CMOXRequestSetCustomFieldValues::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    m_items.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_repositoryGiven ? 1 : 0);
    buffer += static_cast<unsigned char>(m_recursive ? 1 : 0);
    buffer += static_cast<unsigned char>(m_values ? 1 : 0);
    if (m_values) m_values->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_bulk ? 1 : 0);
    if (m_bulk) m_bulk->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestSetCustomFieldValues::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_ownedValues.reset();
    m_ownedBulk.reset();
    m_values = nullptr;
    m_bulk = nullptr;
    m_branch.Empty(0);
    m_items.EmptyListAndDeleteContents();
    m_repositoryGiven = false;
    m_recursive = false;
    if (!buffer.GetDetail(m_branch) || !m_items.ReadFromReqBuffer(buffer)) {
        m_items.EmptyListAndDeleteContents();
        return 0;
    }
    m_repositoryGiven = ZQReadU8(buffer) != 0;
    m_recursive = ZQReadU8(buffer) != 0;
    if (ZQReadU8(buffer)) {
        auto values = std::make_unique<CMOXCustomFieldValueList>();
        if (!values->ReadFromReqBuffer(buffer)) return 0;
        m_ownedValues = std::move(values);
        m_values = m_ownedValues.get();
    }
    if (ZQReadU8(buffer)) {
        auto bulk = std::make_unique<CMOXBulkCustomFieldValueList>();
        if (!bulk->ReadFromReqBuffer(buffer)) return 0;
        m_ownedBulk = std::move(bulk);
        m_bulk = m_ownedBulk.get();
    }
    return 0;
}

// ---------------------------------------------------------------- 1690

CMOXRequestSetCustomFieldDefinitionsOrder::CMOXRequestSetCustomFieldDefinitionsOrder() : CZQRequest(kType) {}

CMOXRequestSetCustomFieldDefinitionsOrder::~CMOXRequestSetCustomFieldDefinitionsOrder() = default;

bool CMOXRequestSetCustomFieldDefinitionsOrder::ClearRequestDetails() {
    SetDefinitions(nullptr);
    return true;
}

int CMOXRequestSetCustomFieldDefinitionsOrder::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_definitions ? 1 : 0);
    if (m_definitions) m_definitions->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestSetCustomFieldDefinitionsOrder::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    SetDefinitions(nullptr);
    if (!ZQReadU8(buffer)) return 0;
    std::unique_ptr<CMOXCustomFieldList> list(new CMOXCustomFieldList());
    if (!list->ReadFromReqBuffer(buffer)) return 0;
    m_owned = std::move(list);
    m_definitions = m_owned.get();
    return 0;
}
