#include "foundation/records/CZQFieldDefinitionList.h"

#include <algorithm>
#include <map>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CApplicationSpecifics.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

using DefVector = std::vector<const CZQFieldDefinition*>;

bool BelongsWithLinkSharing(const CZQFieldDefinition& d, uint32_t table, uint32_t owner) {
    return d.m_ownerID == owner && (d.m_tableID == table || CZQFieldDefinition::IsLinkOwner(d.m_ownerID));
}

bool BelongsStrictly(const CZQFieldDefinition& d, uint32_t table, uint32_t owner) {
    return d.m_tableID == table && d.m_ownerID == owner;
}

template <class Pred>
const CZQFieldDefinition* FindFirst(const DefVector& items, Pred pred) {
    for (const CZQFieldDefinition* d : items)
        if (d != nullptr && pred(*d)) return d;
    return nullptr;
}

DefVector ItemsOf(const CZQFieldDefinitionList& list) {
    DefVector v;
    v.reserve(list.GetCount());
    for (uint32_t i = 1; i <= list.GetCount(); ++i) v.push_back(list.GetDefinitionAt(i));
    return v;
}

const CZQFieldDefinition* FetchByFieldID(const DefVector& items, uint32_t table, uint32_t owner, int16_t fieldID,
                                         bool skipDeleted) {
    return FindFirst(items, [&](const CZQFieldDefinition& d) {
        return d.m_fieldID == fieldID && BelongsWithLinkSharing(d, table, owner) &&
               !(skipDeleted && d.IsMarkedForDeletion());
    });
}

const CZQFieldDefinition* FetchByRecordID(const DefVector& items, uint32_t table, uint32_t recordID) {
    return FindFirst(items, [&](const CZQFieldDefinition& d) {
        return d.m_tableID == table && d.GetDBRecordID() == recordID;
    });
}

const CZQFieldDefinition* FetchByPosition(const DefVector& items, uint32_t table, uint32_t owner,
                                          uint32_t position) {
    return FindFirst(items, [&](const CZQFieldDefinition& d) {
        return d.m_position == position && BelongsWithLinkSharing(d, table, owner);
    });
}

// Table T or a link owner, and the owner when one is given.
const CZQFieldDefinition* FetchByText(const DefVector& items, uint32_t table, const uint32_t* owner,
                                      const CZQString& text, bool longLabel) {
    return FindFirst(items, [&](const CZQFieldDefinition& d) {
        if (d.m_tableID != table && !CZQFieldDefinition::IsLinkOwner(d.m_ownerID)) return false;
        if (owner != nullptr && d.m_ownerID != *owner) return false;
        return (longLabel ? d.m_longLabel : d.GetShortName()) == text;
    });
}

uint16_t CountCustom(const DefVector& items, uint32_t table, uint32_t owner) {
    uint16_t n = 0;
    for (const CZQFieldDefinition* d : items)
        if (d != nullptr && BelongsStrictly(*d, table, owner) && d->IsCustomField()) ++n;
    return n;
}

int16_t NextCustomFieldID(const DefVector& items, uint32_t owner) {
    std::vector<int16_t> ids;
    for (const CZQFieldDefinition* d : items)
        if (d != nullptr && !d->IsMarkedForDeletion() && d->m_ownerID == owner && d->IsCustomField())
            ids.push_back(d->m_fieldID);
    std::sort(ids.begin(), ids.end());
    int candidate = 300;
    for (int16_t id : ids) {
        if (id == candidate)
            ++candidate;
        else if (id > candidate)
            break;
        if (candidate > 399) return -1;
    }
    return static_cast<int16_t>(candidate);
}

bool CheckUniqueness(const DefVector& items, const CZQFieldDefinition* definition,
                     CZQFDefUniquenessCheckResults& results, uint32_t excludeRecordID) {
    if (definition == nullptr) return false;
    results = CZQFDefUniquenessCheckResults();
    for (const CZQFieldDefinition* d : items) {
        if (d == nullptr || d == definition || d->IsMarkedForDeletion()) continue;
        if (excludeRecordID != 0 && d->GetDBRecordID() == excludeRecordID) continue;
        if (d->GetShortName().Compare(definition->GetShortName(), true) == 0) results.m_fieldNameUnique = false;
        if (d->m_longLabel.Compare(definition->m_longLabel, true) == 0) results.m_longLabelUnique = false;
        if (d->m_fieldCode.Compare(definition->m_fieldCode, true) == 0) results.m_fieldCodeUnique = false;
    }
    return results.AllUnique();
}

int Sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

int CompareU32(uint32_t a, uint32_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// CZQFieldDefinitionSortHelper

int CZQFieldDefinitionSortHelper::CompareByPosition(const CZQFieldDefinition* a, const CZQFieldDefinition* b) {
    if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? 1 : -1);
    if (a->m_ownerID != b->m_ownerID) {
        if (a->m_ownerID == 0) return -1;
        if (b->m_ownerID == 0) return 1;
        return CompareU32(a->m_ownerID, b->m_ownerID);
    }
    if (a->m_ownerID == 0) {
        bool ac = a->IsCustomField();
        bool bc = b->IsCustomField();
        if (ac != bc) return ac ? 1 : -1;
        if (!ac) return Sign(a->m_longLabel.Compare(b->m_longLabel, true));
    }
    return CompareU32(a->m_position, b->m_position);
}

int CZQFieldDefinitionSortHelper::CompareFieldDefinitions(const CZQFieldDefinition* a,
                                                          const CZQFieldDefinition* b) const {
    int r = 0;
    if (m_mode == kByPosition) {
        r = CompareByPosition(a, b);
    } else if (a == nullptr || b == nullptr) {
        r = a == b ? 0 : (a == nullptr ? 1 : -1);
    } else if (m_mode == kByLongLabel) {
        r = Sign(a->m_longLabel.Compare(b->m_longLabel, true));
    } else if (m_mode == kByFieldID) {
        r = a->m_fieldID < b->m_fieldID ? -1 : (a->m_fieldID > b->m_fieldID ? 1 : 0);
    } else {
        if (m_mode == kByCompositeIDTextImportExport && a->m_ownerID != b->m_ownerID) {
            auto rank = [](uint32_t owner) -> uint64_t {
                return owner == 0 ? 0 : (owner == 1001 ? 1 : static_cast<uint64_t>(owner) + 2);
            };
            uint64_t ra = rank(a->m_ownerID);
            uint64_t rb = rank(b->m_ownerID);
            if (ra != rb) r = ra < rb ? -1 : 1;
        }
        if (r == 0) {
            int32_t ca = static_cast<int32_t>(a->GetCompositeID());
            int32_t cb = static_cast<int32_t>(b->GetCompositeID());
            r = ca < cb ? -1 : (ca > cb ? 1 : 0);
        }
    }
    return m_ascending ? r : -r;
}

// ---------------------------------------------------------------------------
// CZQFieldDefinitionList

CZQFieldDefinitionList::CZQFieldDefinitionList(uint32_t scope) : m_scope(scope) {}
CZQFieldDefinitionList::~CZQFieldDefinitionList() = default;

CItemWithDBRecordId* CZQFieldDefinitionList::CreateNewItem() {
    return new CZQFieldDefinition();
}

bool CZQFieldDefinitionList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(&m_scope);
    return CItemWithDBRecordIdList::ReadFromReqBuffer(buffer);
}

bool CZQFieldDefinitionList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_scope;
    return CItemWithDBRecordIdList::WriteToReqBuffer(buffer);
}

CZQFieldDefinitionList* CZQFieldDefinitionList::NewEmptyList() const {
    return new CZQFieldDefinitionList();
}

CZQFieldDefinition* CZQFieldDefinitionList::CopyForCloneFrom(const CZQFieldDefinition& source) const {
    return source.Clone();
}

CZQFieldDefinitionList* CZQFieldDefinitionList::Clone() const {
    CZQFieldDefinitionList* copy = NewEmptyList();
    CComputeDetailSizeReqBuffer measure;
    WriteToReqBuffer(measure);
    CZQReqBuffer buffer(measure.GetComputedSizeForNoReallocs(), 1024);
    WriteToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    copy->ReadFromReqBuffer(buffer);
    return copy;
}

bool CZQFieldDefinitionList::CloneFrom(const CZQFieldDefinitionList* source) {
    if (source == nullptr) return false;
    for (uint32_t i = 1; i <= source->GetCount(); ++i) {
        const CZQFieldDefinition* d = source->GetDefinitionAt(i);
        if (d == nullptr) continue;
        CItemWithDBRecordId* copy = CopyForCloneFrom(*d);
        AddItem(&copy);
    }
    return true;
}

bool CZQFieldDefinitionList::CloneFrom(const CZQFieldDefinitionList* source, uint32_t table, uint32_t owner) {
    if (source == nullptr) return false;
    for (uint32_t i = 1; i <= source->GetCount(); ++i) {
        const CZQFieldDefinition* d = source->GetDefinitionAt(i);
        if (d == nullptr || !BelongsWithLinkSharing(*d, table, owner)) continue;
        CItemWithDBRecordId* copy = CopyForCloneFrom(*d);
        AddItem(&copy);
    }
    return true;
}

bool CZQFieldDefinitionList::AddFieldDefinitionToList(CZQFieldDefinition* definition) {
    if (definition == nullptr || !IsCompositeFieldIDAcceptedByApplication(definition->GetCompositeID())) return false;
    Insert(definition);
    return true;
}

CZQFieldDefinition* CZQFieldDefinitionList::FetchFieldDefinition(uint32_t table, uint32_t owner, int16_t fieldID,
                                                                 bool skipDeleted) const {
    return const_cast<CZQFieldDefinition*>(FetchByFieldID(ItemsOf(*this), table, owner, fieldID, skipDeleted));
}

CZQFieldDefinition* CZQFieldDefinitionList::FetchFieldDefinition(uint32_t table, uint32_t composite) const {
    CZQCompositeFieldID id(composite);
    return FetchFieldDefinition(table, id.m_ownerID, id.m_fieldID, false);
}

CZQFieldDefinition* CZQFieldDefinitionList::FetchFieldDefinitionByDBRecordID(uint32_t table,
                                                                             uint32_t recordID) const {
    return const_cast<CZQFieldDefinition*>(FetchByRecordID(ItemsOf(*this), table, recordID));
}

CZQFieldDefinition* CZQFieldDefinitionList::FetchFieldDefinitionByFieldPosition(uint32_t table, uint32_t owner,
                                                                                uint32_t position) const {
    return const_cast<CZQFieldDefinition*>(FetchByPosition(ItemsOf(*this), table, owner, position));
}

CZQFieldDefinition* CZQFieldDefinitionList::FetchFieldDefinitionByFieldName(uint32_t table,
                                                                            const CZQString& name) const {
    return const_cast<CZQFieldDefinition*>(FetchByText(ItemsOf(*this), table, nullptr, name, false));
}

CZQFieldDefinition* CZQFieldDefinitionList::FetchFieldDefinitionByFieldName(uint32_t table, uint32_t owner,
                                                                            const CZQString& name) const {
    return const_cast<CZQFieldDefinition*>(FetchByText(ItemsOf(*this), table, &owner, name, false));
}

CZQFieldDefinition* CZQFieldDefinitionList::FetchFieldDefinitionByFieldLongName(uint32_t table, uint32_t owner,
                                                                                const CZQString& label) const {
    return const_cast<CZQFieldDefinition*>(FetchByText(ItemsOf(*this), table, &owner, label, true));
}

CZQFieldDefinition* CZQFieldDefinitionList::FetchFieldDefinitionByFieldLongName(uint32_t table,
                                                                                const CZQString& label) const {
    return const_cast<CZQFieldDefinition*>(FetchByText(ItemsOf(*this), table, nullptr, label, true));
}

bool CZQFieldDefinitionList::GetFieldName(uint32_t table, uint32_t owner, int16_t fieldID, CZQString& name,
                                          bool skipDeleted) const {
    const CZQFieldDefinition* d = FetchFieldDefinition(table, owner, fieldID, skipDeleted);
    if (d == nullptr) return false;
    name = d->GetShortName();
    return true;
}

uint32_t CZQFieldDefinitionList::GetFieldRecordIDByFieldID(uint32_t table, uint32_t owner, int16_t fieldID) const {
    const CZQFieldDefinition* d = FetchFieldDefinition(table, owner, fieldID, false);
    return d != nullptr ? d->GetDBRecordID() : 0xFFFFFFFFu;
}

int16_t CZQFieldDefinitionList::FetchFieldIDByFieldCode(const CZQString& code, bool stripDelimiters, bool& found,
                                                        uint32_t* owner) const {
    found = false;
    CZQString wanted(code);
    if (stripDelimiters) {
        if (wanted.GetLength() < 2) return 0;
        wanted = code.Mid(1, static_cast<int>(code.GetLength()) - 2);
    }
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CZQFieldDefinition* d = GetDefinitionAt(i);
        if (d == nullptr || d->IsMarkedForDeletion() || !d->m_active || d->m_fieldCode != wanted) continue;
        found = true;
        if (owner != nullptr) *owner = d->m_ownerID;
        return d->m_fieldID;
    }
    return 0;
}

int16_t CZQFieldDefinitionList::GetMaximumFieldID() const {
    int16_t best = 0;
    bool any = false;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CZQFieldDefinition* d = GetDefinitionAt(i);
        if (d == nullptr) continue;
        if (!any || d->m_fieldID > best) best = d->m_fieldID;
        any = true;
    }
    return best;
}

uint16_t CZQFieldDefinitionList::GetCustomFieldDefinitionCount(uint32_t table, uint32_t owner) const {
    return CountCustom(ItemsOf(*this), table, owner);
}

int16_t CZQFieldDefinitionList::GetNextCustomFieldID(uint32_t owner) const {
    return NextCustomFieldID(ItemsOf(*this), owner);
}

void CZQFieldDefinitionList::SortByFieldID() {
    SortBy(
        [](void* a, void* b, void*) -> CompareResult {
            CZQFieldDefinitionSortHelper h(CZQFieldDefinitionSortHelper::kByFieldID, true);
            return static_cast<CompareResult>(h.CompareFieldDefinitions(static_cast<const CZQFieldDefinition*>(a),
                                                                        static_cast<const CZQFieldDefinition*>(b)));
        },
        nullptr);
}

void CZQFieldDefinitionList::SortByOwnerThenPosition() {
    SortBy(
        [](void* a, void* b, void*) -> CompareResult {
            const auto* x = static_cast<const CZQFieldDefinition*>(a);
            const auto* y = static_cast<const CZQFieldDefinition*>(b);
            if (x == nullptr || y == nullptr) return x == y ? kCompareEqual : (x == nullptr ? kCompareGreater : kCompareLess);
            CompareResult r = CompareULongIntegers(x->m_ownerID, y->m_ownerID);
            return r != kCompareEqual ? r : CompareULongIntegers(x->m_position, y->m_position);
        },
        nullptr);
}

bool CZQFieldDefinitionList::CheckFieldUniqueness(const CZQFieldDefinition* definition,
                                                  CZQFDefUniquenessCheckResults& results,
                                                  uint32_t excludeRecordID) const {
    return CheckUniqueness(ItemsOf(*this), definition, results, excludeRecordID);
}

bool CZQFieldDefinitionList::AreFieldMembersUnique(const CZQFieldDefinition* definition,
                                                   const CZQFieldDefinitionReadOnlyList* readOnly, CZQString& errors,
                                                   uint32_t excludeRecordID) const {
    if (definition == nullptr) return true;
    CZQFDefUniquenessCheckResults own;
    CheckFieldUniqueness(definition, own, excludeRecordID);
    CZQFDefUniquenessCheckResults other;
    if (readOnly != nullptr) readOnly->CheckFieldUniqueness(definition, other, 0);
    bool labelDup = !own.m_longLabelUnique || !other.m_longLabelUnique;
    bool codeDup = !own.m_fieldCodeUnique || !other.m_fieldCodeUnique;
    if (own.m_fieldNameUnique && !labelDup && !codeDup) return true;

    const uint32_t t = definition->m_tableID;
    const char* scope = "";
    if (t == ZQFourCC("covv"))
        scope = "%CVGL_L% fields, and %TCLS_L% and %TRLS_L% custom and workflow event fields";
    else if (t == ZQFourCC("dfct") || t == ZQFourCC("rdmt") || t == ZQFourCC("rqmt"))
        scope = "custom and workflow event fields for this item type";
    else if (t == ZQFourCC("tstc") || t == ZQFourCC("tstr"))
        scope = "custom and workflow event fields for this item type, and %CVGL_L% fields";
    if (!own.m_fieldNameUnique) errors += "\n* The field name must be unique in custom fields for this item type.";
    CZQString line;
    if (labelDup) {
        line.SafeFormat("\n* The long label must be unique in %s.", scope);
        errors += line;
    }
    if (codeDup) {
        line.SafeFormat("\n* The field code must be unique in %s.", scope);
        errors += line;
    }
    return false;
}

bool CZQFieldDefinitionList::AreCustomFieldPositionsContiguous() const {
    std::map<uint32_t, std::vector<uint32_t>> byOwner;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CZQFieldDefinition* d = GetDefinitionAt(i);
        if (d == nullptr || d->IsMarkedForDeletion() || !d->IsCustomField()) continue;
        byOwner[d->m_ownerID].push_back(d->m_position);
    }
    for (auto& entry : byOwner) {
        std::vector<uint32_t>& positions = entry.second;
        std::sort(positions.begin(), positions.end());
        for (size_t k = 0; k < positions.size(); ++k)
            if (positions[k] != k + 1) return false;  // a gap, a repeat or a 0
    }
    return true;
}

bool CZQFieldDefinitionList::IsSubtypeInUse(uint32_t table, uint32_t subtype) const {
    if (subtype == 0) return true;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CZQFieldDefinition* d = GetDefinitionAt(i);
        if (d == nullptr || d->m_tableID != table || !d->m_subtypeSpecific) continue;
        if (d->GetSubtypeFieldDefinition(table, subtype, true) != nullptr) return true;
    }
    return false;
}

void CZQFieldDefinitionList::CreateSubtype(uint32_t table, uint32_t subtype) {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CZQFieldDefinition* d = GetDefinitionAt(i);
        if (d == nullptr || d->m_tableID != table || !d->m_subtypeSpecific) continue;
        d->SetRequiredAndDefaultValue(d->IsRequired(0), d->GetDefaultValue(0), subtype, false);
        d->SetModified(true);
    }
}

void CZQFieldDefinitionList::DeleteSubtype(uint32_t table, uint32_t subtype, bool remove) {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CZQFieldDefinition* d = GetDefinitionAt(i);
        if (d == nullptr || d->m_tableID != table || !d->m_subtypeSpecific) continue;
        d->DeleteSubtypeFieldDefinition(table, subtype, remove);
        if (!remove) d->SetModified(true);
    }
}

// ---------------------------------------------------------------------------
// CZQFieldDefinitionEditObj

CZQFieldDefinitionEditObj::CZQFieldDefinitionEditObj() = default;

CZQFieldDefinitionEditObj::CZQFieldDefinitionEditObj(const CZQFieldDefinition& definition) {
    CopyThroughBuffer(definition);
    ResetEditMembers();
}

CZQFieldDefinitionEditObj::~CZQFieldDefinitionEditObj() = default;

void CZQFieldDefinitionEditObj::ResetEditMembers() {
    m_usedInHistoricalInfo = false;
    m_usedInReports = false;
    m_usedInFilters = false;
    m_usage4 = false;
    m_usage5 = true;
    m_windowPlacement = 1;
    m_byte1 = 0;
    m_idSet1.clear();
    m_idSet2.clear();
    m_cached.reset();
    m_byte2 = 0;
}

void CZQFieldDefinitionEditObj::Clear() {
    CZQFieldDefinition::Clear();
    m_usedInHistoricalInfo = false;
    m_usedInReports = false;
    m_usedInFilters = false;
    m_usage4 = false;
    m_usage5 = true;
}

bool CZQFieldDefinitionEditObj::IsNewDBRecordID() const {
    return (m_recordID & 0x80000000u) != 0;
}

bool CZQFieldDefinitionEditObj::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    WriteBaseMembersToReqBuffer(buffer, false);
    buffer += m_usedInHistoricalInfo;
    buffer += m_usedInReports;
    buffer += m_usedInFilters;
    buffer += m_usage4;
    buffer += m_usage5;
    buffer += static_cast<int>(m_windowPlacement);
    for (const std::set<uint32_t>* set : {&m_idSet1, &m_idSet2}) {
        buffer += static_cast<uint32_t>(set->size());
        for (uint32_t v : *set) buffer += v;
    }
    return true;
}

bool CZQFieldDefinitionEditObj::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    ReadBaseMembersFromReqBuffer(buffer);
    buffer.GetDetail(&m_usedInHistoricalInfo);
    buffer.GetDetail(&m_usedInReports);
    buffer.GetDetail(&m_usedInFilters);
    buffer.GetDetail(&m_usage4);
    buffer.GetDetail(&m_usage5);
    int placement = 0;
    buffer.GetDetail(&placement);
    m_windowPlacement = placement;
    for (std::set<uint32_t>* set : {&m_idSet1, &m_idSet2}) {
        uint32_t count = 0;
        buffer.GetDetail(&count);
        if (!ZQCountFits(count, 4, buffer)) return false;
        for (uint32_t k = 0; k < count; ++k) {
            uint32_t v = 0;
            buffer.GetDetail(&v);
            set->insert(v);
        }
    }
    return true;
}

CZQFieldDefinition* CZQFieldDefinitionEditObj::Clone() const {
    return new CZQFieldDefinitionEditObj(static_cast<const CZQFieldDefinition&>(*this));
}

bool CZQFieldDefinitionEditObj::CanFieldBeDeleted() const {
    return !m_usedInHistoricalInfo && !m_usedInReports && !m_usedInFilters;
}

void CZQFieldDefinitionEditObj::GetFieldCannotBeDeletedErrStr(CZQString& out) const {
    CZQStringList uses;
    if (m_usedInHistoricalInfo) {
        const uint32_t t = m_tableID;
        if (t == ZQFourCC("dfct"))
            uses.AddStringToList("historical %DFLS_L% info");
        else if (t == ZQFourCC("rdmt"))
            uses.AddStringToList("historical %RDLS_L% info");
        else if (t == ZQFourCC("rqmt"))
            uses.AddStringToList("historical %RQLS_L% info");
        else if (t == ZQFourCC("tstc"))
            uses.AddStringToList("historical %TCLS_L% info");
        else if (t == ZQFourCC("tstr"))
            uses.AddStringToList("historical %TRLS_L% info");
    }
    if (m_usedInFilters) uses.AddStringToList("filters");
    if (m_usedInReports) uses.AddStringToList("reports");
    out += "This field cannot be deleted because it is being used in ";
    CZQString joined;
    uses.MakeCommaStringFromElements(joined, true);
    out += joined;
    out += ".";
}

void CZQFieldDefinitionEditObj::GetNoMultiSelectDueToFieldRelationshipParentError(CZQString& out) {
    out = "This field cannot be made multi-select because it is a parent in a field relationship.";
}

void CZQFieldDefinitionEditObj::CacheCurrentValues() {
    m_cached.reset(new Cached{m_fieldName, m_type, m_format, m_optionFlags, m_listReference});
}

bool CZQFieldDefinitionEditObj::DidShortNameChange() const {
    return m_cached == nullptr || m_cached->fieldName != m_fieldName;
}

bool CZQFieldDefinitionEditObj::IsOriginalShortName(const CZQString& name) const {
    return m_cached != nullptr && m_cached->fieldName == name;
}

bool CZQFieldDefinitionEditObj::NeedToClearPopupReferences() const {
    if (m_cached == nullptr) return false;
    auto isList = [](int16_t t) { return t == 1 || (t >= 5 && t <= 12) || (t >= 14 && t <= 16); };
    if (isList(m_type)) {
        if (m_cached->type != m_type) return true;
        return m_cached->listReference != m_listReference;
    }
    return isList(m_cached->type);
}

// ---------------------------------------------------------------------------
// CZQFieldDefinitionListEditObj

CZQFieldDefinitionListEditObj::CZQFieldDefinitionListEditObj(uint32_t scope) : CZQFieldDefinitionList(scope) {}
CZQFieldDefinitionListEditObj::~CZQFieldDefinitionListEditObj() = default;

CItemWithDBRecordId* CZQFieldDefinitionListEditObj::CreateNewItem() {
    return new CZQFieldDefinitionEditObj();
}

CZQFieldDefinitionList* CZQFieldDefinitionListEditObj::NewEmptyList() const {
    return new CZQFieldDefinitionListEditObj();
}

CZQFieldDefinition* CZQFieldDefinitionListEditObj::CopyForCloneFrom(const CZQFieldDefinition& source) const {
    return new CZQFieldDefinitionEditObj(source);
}

bool CZQFieldDefinitionListEditObj::CloneFrom(const CZQFieldDefinitionList* source) {
    return CZQFieldDefinitionList::CloneFrom(source);
}

bool CZQFieldDefinitionListEditObj::CloneFrom(const CZQFieldDefinitionList* source, uint32_t table,
                                              uint32_t owner) {
    return CZQFieldDefinitionList::CloneFrom(source, table, owner);
}

bool CZQFieldDefinitionListEditObj::AddFieldDefinitionToList(CZQFieldDefinitionEditObj* definition) {
    if (definition == nullptr) return false;
    Insert(definition);
    return true;
}

CZQFieldDefinitionEditObj* CZQFieldDefinitionListEditObj::FetchFieldDefinitionEditObjByDBRecordID(
    uint32_t table, uint32_t recordID) const {
    return static_cast<CZQFieldDefinitionEditObj*>(FetchFieldDefinitionByDBRecordID(table, recordID));
}

CZQFieldDefinitionEditObj* CZQFieldDefinitionListEditObj::FetchFieldDefinitionEditObjByFieldID(
    uint32_t table, uint32_t owner, int16_t fieldID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CZQFieldDefinitionEditObj* d = GetEditObjAt(i);
        if (d != nullptr && BelongsStrictly(*d, table, owner) && d->m_fieldID == fieldID) return d;
    }
    return nullptr;
}

CZQFieldDefinitionEditObj* CZQFieldDefinitionListEditObj::FetchFieldDefinitionEditObjByFieldName(
    uint32_t table, uint32_t owner, const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CZQFieldDefinitionEditObj* d = GetEditObjAt(i);
        if (d != nullptr && BelongsStrictly(*d, table, owner) && d->GetShortName() == name) return d;
    }
    return nullptr;
}

CZQFieldDefinitionEditObj* CZQFieldDefinitionListEditObj::FetchFieldDefinitionEditObjByFieldPosition(
    uint32_t table, uint32_t owner, uint32_t position) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CZQFieldDefinitionEditObj* d = GetEditObjAt(i);
        if (d != nullptr && !d->IsMarkedForDeletion() && BelongsStrictly(*d, table, owner) &&
            d->m_position == position)
            return d;
    }
    return nullptr;
}

void CZQFieldDefinitionListEditObj::UpdateOwnerIDs(uint32_t oldOwner, uint32_t newOwner) {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CZQFieldDefinitionEditObj* d = GetEditObjAt(i);
        if (d != nullptr && d->m_ownerID == oldOwner) d->m_ownerID = newOwner;
    }
}

bool CZQFieldDefinitionListEditObj::FieldNameExistsInList(const CZQString& name, uint32_t skipIndex) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        if (i == skipIndex) continue;
        const CZQFieldDefinitionEditObj* d = GetEditObjAt(i);
        if (d != nullptr && !d->IsMarkedForDeletion() && d->GetShortName() == name) return true;
    }
    return false;
}

uint32_t CZQFieldDefinitionListEditObj::GetNonDeletedCustomFieldCount(bool allOwners) const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CZQFieldDefinitionEditObj* d = GetEditObjAt(i);
        if (d != nullptr && !d->IsMarkedForDeletion() && d->IsCustomField() && (allOwners || d->m_ownerID == 0))
            ++n;
    }
    return n;
}

uint32_t CZQFieldDefinitionListEditObj::GetCountOfFieldsOnMainWindow() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CZQFieldDefinitionEditObj* d = GetEditObjAt(i);
        if (d != nullptr && !d->IsMarkedForDeletion() && d->m_windowPlacement == 0) ++n;
    }
    return n;
}

void CZQFieldDefinitionListEditObj::ReOrder() {
    uint32_t position = 1;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CZQFieldDefinitionEditObj* d = GetEditObjAt(i);
        if (d != nullptr && !d->IsMarkedForDeletion() && d->IsCustomField()) d->m_position = position++;
    }
}

void CZQFieldDefinitionListEditObj::FieldOrderValueChanged(CZQFieldDefinitionEditObj* definition,
                                                           uint32_t previousPosition) {
    if (definition == nullptr) return;
    const uint32_t now = definition->m_position;
    if (now == previousPosition) return;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CZQFieldDefinitionEditObj* d = GetEditObjAt(i);
        if (d == nullptr || d == definition || d->IsMarkedForDeletion() || !d->IsCustomField() ||
            d->m_ownerID != definition->m_ownerID)
            continue;
        uint32_t p = d->m_position;
        if (now < previousPosition && p >= now && p < previousPosition) {
            d->m_position = p + 1;
            d->SetModified(true);
        } else if (now > previousPosition && p > previousPosition && p <= now) {
            d->m_position = p - 1;
            d->SetModified(true);
        }
    }
}

// ---------------------------------------------------------------------------
// CZQFieldDefinitionReadOnlyList

CZQFieldDefinitionReadOnlyList::CZQFieldDefinitionReadOnlyList() : m_items(false) {}

CZQFieldDefinitionReadOnlyList::~CZQFieldDefinitionReadOnlyList() {
    Clear();
}

void CZQFieldDefinitionReadOnlyList::Clear() {
    if (m_items.OwnsItems()) m_items.DeleteItems();
    m_items.clear();
}

bool CZQFieldDefinitionReadOnlyList::ReadFromReqBuff(CZQReqBuffer& buffer) {
    Clear();
    uint32_t count = 0;
    buffer.GetDetail(&count);
    if (count == 0) return true;
    m_items.SetOwnsItems(true);
    if (!ZQCountFits(count, CItemWithDBRecordId::kBaseWireSize, buffer)) return false;
    m_items.reserve(count);
    for (uint32_t i = 0; i < count && buffer.GetRemaining() > 0; ++i) {
        auto* d = new CZQFieldDefinition();
        d->ReadFromReqBuffer(buffer);
        // One the application refuses is read past and dropped.
        if (!IsCompositeFieldIDAcceptedByApplication(d->GetCompositeID())) {
            delete d;
            continue;
        }
        m_items.push_back(d);
    }
    return true;
}

bool CZQFieldDefinitionReadOnlyList::WriteToReqBuff(CZQReqBuffer& buffer) const {
    uint32_t countPosition = buffer.GetCursor();
    buffer += static_cast<uint32_t>(m_items.size());
    uint32_t written = 0;
    for (const CZQFieldDefinition* d : m_items) {
        if (d == nullptr) continue;
        d->WriteMembersToReqBuffer(buffer);
        ++written;
    }
    if (written != m_items.size()) buffer.SetUIntAt(countPosition, written);
    return true;
}

bool CZQFieldDefinitionReadOnlyList::AddFieldDefinitionToList(const CZQFieldDefinition* definition) {
    if (definition == nullptr || !IsCompositeFieldIDAcceptedByApplication(definition->GetCompositeID())) return false;
    m_items.push_back(definition);
    return true;
}

bool CZQFieldDefinitionReadOnlyList::FetchItemAt(uint32_t index, const CZQFieldDefinition*& out) const {
    if (index == LArray::index_Last) index = GetCount();
    if (index == 0 || index > GetCount()) return false;
    out = m_items[index - 1];
    return true;
}

const CZQFieldDefinition* CZQFieldDefinitionReadOnlyList::At(uint32_t index) const {
    const CZQFieldDefinition* d = nullptr;
    FetchItemAt(index, d);
    return d;
}

void CZQFieldDefinitionReadOnlyList::ReserveSpaceForAdditionalItems(uint32_t n) {
    m_items.reserve(m_items.size() + n);
}

uint32_t CZQFieldDefinitionReadOnlyList::InsertItemsAt(uint32_t, uint32_t index, const CZQFieldDefinition* item) {
    if (index == 0) index = 1;
    if (index > GetCount()) {
        m_items.push_back(item);
        return GetCount();
    }
    m_items.insert(m_items.begin() + (index - 1), item);
    return index;
}

void CZQFieldDefinitionReadOnlyList::RemoveItemsAt(uint32_t count, uint32_t start) {
    if (start == LArray::index_Last) start = GetCount();
    if (start == 0 || start > GetCount() || count == 0) return;
    uint32_t n = std::min<uint32_t>(count, GetCount() - start + 1);
    m_items.erase(m_items.begin() + (start - 1), m_items.begin() + (start - 1 + n));
}

const CZQFieldDefinition* CZQFieldDefinitionReadOnlyList::FetchFieldDefinitionByDBRecordID(uint32_t table,
                                                                                          uint32_t recordID) const {
    return FetchByRecordID(m_items, table, recordID);
}

const CZQFieldDefinition* CZQFieldDefinitionReadOnlyList::FetchFieldDefinition(uint32_t table, uint32_t owner,
                                                                               int16_t fieldID,
                                                                               bool skipDeleted) const {
    return FetchByFieldID(m_items, table, owner, fieldID, skipDeleted);
}

const CZQFieldDefinition* CZQFieldDefinitionReadOnlyList::FetchFieldDefinition(uint32_t table,
                                                                               uint32_t composite) const {
    CZQCompositeFieldID id(composite);
    return FetchByFieldID(m_items, table, id.m_ownerID, id.m_fieldID, false);
}

const CZQFieldDefinition* CZQFieldDefinitionReadOnlyList::FetchFieldDefinitionByFieldPosition(
    uint32_t table, uint32_t owner, uint32_t position) const {
    return FetchByPosition(m_items, table, owner, position);
}

uint16_t CZQFieldDefinitionReadOnlyList::GetCustomFieldDefinitionCount(uint32_t table, uint32_t owner) const {
    return CountCustom(m_items, table, owner);
}

const CZQFieldDefinition* CZQFieldDefinitionReadOnlyList::FetchFieldDefinitionByFieldName(
    uint32_t table, const CZQString& name) const {
    return FetchByText(m_items, table, nullptr, name, false);
}

const CZQFieldDefinition* CZQFieldDefinitionReadOnlyList::FetchFieldDefinitionByFieldLongName(
    uint32_t table, uint32_t owner, const CZQString& label) const {
    return FetchByText(m_items, table, &owner, label, true);
}

bool CZQFieldDefinitionReadOnlyList::GetFieldName(uint32_t table, uint32_t owner, int16_t fieldID, CZQString& name,
                                                  bool skipDeleted) const {
    const CZQFieldDefinition* d = FetchFieldDefinition(table, owner, fieldID, skipDeleted);
    if (d == nullptr) return false;
    name = d->GetShortName();
    return true;
}

uint32_t CZQFieldDefinitionReadOnlyList::GetFieldRecordIDByFieldID(uint32_t table, uint32_t owner,
                                                                   int16_t fieldID) const {
    const CZQFieldDefinition* d = FetchFieldDefinition(table, owner, fieldID, false);
    return d != nullptr ? d->GetDBRecordID() : 0xFFFFFFFFu;
}

int16_t CZQFieldDefinitionReadOnlyList::GetNextCustomFieldID(uint32_t owner) const {
    return NextCustomFieldID(m_items, owner);
}

void CZQFieldDefinitionReadOnlyList::Sort(const CZQFieldDefinitionSortHelper& helper) {
    std::stable_sort(m_items.begin(), m_items.end(), helper);
}

void CZQFieldDefinitionReadOnlyList::SortByFieldPosition() {
    Sort(CZQFieldDefinitionSortHelper(CZQFieldDefinitionSortHelper::kByPosition, true));
}

void CZQFieldDefinitionReadOnlyList::SortByLongName() {
    Sort(CZQFieldDefinitionSortHelper(CZQFieldDefinitionSortHelper::kByLongLabel, true));
}

void CZQFieldDefinitionReadOnlyList::SortByFieldID() {
    Sort(CZQFieldDefinitionSortHelper(CZQFieldDefinitionSortHelper::kByFieldID, true));
}

void CZQFieldDefinitionReadOnlyList::SortByCompositeFieldID() {
    Sort(CZQFieldDefinitionSortHelper(CZQFieldDefinitionSortHelper::kByCompositeID, true));
}

void CZQFieldDefinitionReadOnlyList::SortByCompositeFieldIDTextImportExport() {
    Sort(CZQFieldDefinitionSortHelper(CZQFieldDefinitionSortHelper::kByCompositeIDTextImportExport, true));
}

bool CZQFieldDefinitionReadOnlyList::CheckFieldUniqueness(const CZQFieldDefinition* definition,
                                                          CZQFDefUniquenessCheckResults& results,
                                                          uint32_t excludeRecordID) const {
    return CheckUniqueness(m_items, definition, results, excludeRecordID);
}
