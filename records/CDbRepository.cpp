/*
 * Moves database records to and from the wire, keeps them in an owning list that can be ordered by
 * list order or by name, and answers questions about the analyzer's option names. The list's items
 * are the record pointers themselves, so fetching, inserting and comparing all work with the
 * address of a pointer. Reading builds every record aside before the list takes any of them. The
 * option tables decide which names are valid and which group they belong to, while the default
 * checks are a separate array whose names must also stand in those tables.
 */
#include "records/CDbRepository.h"

#include <memory>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/USortedList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"

namespace {

// The standard analysis, in the order the server has always been sent it.
const char* const kDefaultChecks[] = {"Shares",
                                      "FilenameConflicts",
                                      "OrphanedCheckouts",
                                      "UndestroyedRepos",
                                      "CurrentVersions",
                                      "InvalidTipVersions",
                                      "MergeEvents",
                                      "VacuumNeeded",
                                      "DuplicateRootRepo",
                                      "OrphanedFilters",
                                      "MissingCheckoutComputer",
                                      "OrphanedChangelists",
                                      "MismarkedRevisions"};

// A comparator is given the address of a list item, and the item is itself a pointer, so one
// dereference yields the record. The result is null both for a null address and for an item that
// holds null.
const CDbRepository* RecordAt(const void* item) {
    return item ? *static_cast<const CDbRepository* const*>(item) : nullptr;
}

// One match is enough. Names in the list that the table lacks are ignored, and an empty list gives
// false.
bool InTable(const RDBMSAnalyzerOptionEntry* table, int32_t count, const CZQStringList& list) {
    for (int32_t i = 0; i < count; ++i)
        if (list.IsStringInList(table[i].optionName, true)) return true;
    return false;
}

bool NamedInTable(const RDBMSAnalyzerOptionEntry* table, int32_t count, const CZQString& name) {
    for (int32_t i = 0; i < count; ++i)
        if (name.Compare(table[i].optionName, true) == 0) return true;
    return false;
}

}  // namespace

const RDBMSAnalyzerOptionEntry listDynamicAnalyzeOnlyOptions[] = {
    {"Perform CHECKDB (SQL Server only)", "Checkdb"},
};
// The count is taken here because the header declares the array without a size; sizeof needs the
// initializer in view. A row added to the table is counted by itself.
const int32_t kNumDynamicAnalyzeOnlyOptions =
    static_cast<int32_t>(sizeof(listDynamicAnalyzeOnlyOptions) / sizeof(listDynamicAnalyzeOnlyOptions[0]));

// Each text must fit its array with the terminating zero, which leaves 69 characters for the
// display text and 29 for the option name.
const RDBMSAnalyzerOptionEntry listDynamicAnalyzeAndRepairOptions[] = {
    {"Check for share corruption", "Shares"},
    {"Check for duplicate filename conflicts", "FilenameConflicts"},
    {"Check for orphaned check outs", "OrphanedCheckouts"},
    {"Check for missing check out computer", "MissingCheckoutComputer"},
    {"Check for orphaned changelists", "OrphanedChangelists"},
    {"Check for undestroyed repositories", "UndestroyedRepos"},
    {"Check for inconsistent current versions", "CurrentVersions"},
    {"Check for invalid tip versions", "InvalidTipVersions"},
    {"Check for undestroyed merge events", "MergeEvents"},
    {"Check for branches with duplicate root repositories", "DuplicateRootRepo"},
    {"Check for orphaned filters", "OrphanedFilters"},
    {"Check for mismarked revision records", "MismarkedRevisions"},
    {"Check if VACUUM needed (PostgreSQL only)", "VacuumNeeded"},
};
const int32_t kNumDynamicAnalyzeAndRepairOptions = static_cast<int32_t>(
    sizeof(listDynamicAnalyzeAndRepairOptions) / sizeof(listDynamicAnalyzeAndRepairOptions[0]));

const RDBMSAnalyzerOptionEntry listDynamicRepairOnlyOptions[] = {
    {"Force reindex", "REINDEX"},
};
const int32_t kNumDynamicRepairOnlyOptions =
    static_cast<int32_t>(sizeof(listDynamicRepairOnlyOptions) / sizeof(listDynamicRepairOnlyOptions[0]));

CDbRepository* CDbRepository::Clone() const { return new CDbRepository(*this); }

void CDbRepository::CopyFrom(const CDbRepository& other) {
    if (this != &other) *this = other;
}

// The casts pick the width of each field on the wire, and the order must match
// ReadMembersFromReqBuffer. Beyond the base record the smallest form is 24 bytes: three string
// lengths of 4, then 2, 1, 1, 4 and 4. A field added here also belongs in kMinWireSize, which the
// list reader uses to judge a count.
bool CDbRepository::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += m_text;
    buffer += static_cast<short>(m_listOrder);
    buffer += static_cast<unsigned char>(m_active);
    buffer += static_cast<unsigned char>(m_flag);
    buffer += static_cast<unsigned int>(m_loadState);
    buffer += static_cast<unsigned int>(m_number);
    buffer += m_otherText;
    return true;
}

// The chain stops at the first field that fails, and the numeric members are assigned regardless.
// The locals start at the members' own defaults, so if m_name fails, m_active becomes 1 and
// m_number 0xFFFFFFFF instead of keeping older values.
bool CDbRepository::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    short listOrder = 0;
    unsigned char active = 1, flag = 0;
    unsigned int loadState = 0, number = 0xFFFFFFFFu;
    const bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer) && buffer.GetDetail(m_name) &&
                    buffer.GetDetail(m_text) && buffer.GetDetail(&listOrder) && buffer.GetDetail(&active) &&
                    buffer.GetDetail(&flag) && buffer.GetDetail(&loadState) && buffer.GetDetail(&number) &&
                    buffer.GetDetail(m_otherText);
    m_listOrder = listOrder;
    m_active = active;
    m_flag = flag;
    m_loadState = loadState;
    m_number = number;
    return ok;
}

int32_t CDbRepositoryListOrderComparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    const CDbRepository* first = RecordAt(a);
    const CDbRepository* second = RecordAt(b);
    if (!first || !second) return 0;
    // The signs are turned round to put the highest first: list orders 7 and 3 give -1, so 7 comes
    // before 3.
    if (first->m_listOrder > second->m_listOrder) return -1;
    return first->m_listOrder < second->m_listOrder ? 1 : 0;
}

// Unlike Compare, which gives 0 when a record is missing, this never calls a missing record equal
// to another.
bool CDbRepositoryListOrderComparator::IsEqualTo(const void* a, const void* b, uint32_t, uint32_t) const {
    const CDbRepository* first = RecordAt(a);
    const CDbRepository* second = RecordAt(b);
    return first && second && first->m_listOrder == second->m_listOrder;
}

// Created on the first call and kept until the process ends, so lists can hold the pointer without
// owning it.
CDbRepositoryListOrderComparator* CDbRepositoryListOrderComparator::GetComparator() {
    static CDbRepositoryListOrderComparator* shared = new CDbRepositoryListOrderComparator();
    return shared;
}

int32_t CDbRepositoryListNameComparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    const CDbRepository* first = RecordAt(a);
    const CDbRepository* second = RecordAt(b);
    if (!first || !second) return 0;
    return CompareStrings(first->m_name, second->m_name);
}

bool CDbRepositoryListNameComparator::IsEqualTo(const void* a, const void* b, uint32_t, uint32_t) const {
    const CDbRepository* first = RecordAt(a);
    const CDbRepository* second = RecordAt(b);
    return first && second && CompareStrings(first->m_name, second->m_name) == 0;
}

CDbRepositoryListNameComparator* CDbRepositoryListNameComparator::GetComparator() {
    static CDbRepositoryListNameComparator* shared = new CDbRepositoryListNameComparator();
    return shared;
}

CDbRepositoryList::~CDbRepositoryList() { EmptyListAndDeleteContents(); }

void CDbRepositoryList::EmptyListAndDeleteContents() {
    // The records are deleted while their pointers can still be fetched; removing the items first
    // would lose them. RemoveItemsAt takes the number of items and then the first position.
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchDbRepositoryAt(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

bool CDbRepositoryList::AddDbRepositoryToList(CDbRepository* record, bool append) {
    if (!record) return false;
    uint32_t at = m_itemCount + 1;
    // Walks back from the end past each higher list order. With 1, 3, 3, 5 held and a new 3, the
    // position goes from 5 to 4 and stops there, behind the equal ones. This relies on the list
    // being in ascending order already, which it is not after SortByListOrder has put the highest
    // first.
    if (!append)
        while (at > 1 && FetchDbRepositoryAt(at - 1)->m_listOrder > record->m_listOrder) --at;
    void* item = record;
    if (InsertItemsAt(1, at > m_itemCount ? uint32_t(index_Last) : at, &item) == index_Bad) {
        // The record is taken over even when the insertion fails, so a caller must not use or
        // delete it after passing it in.
        delete record;
        return false;
    }
    return true;
}

CDbRepository* CDbRepositoryList::FetchDbRepositoryAt(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    CDbRepository* record = nullptr;
    FetchItemAt(index, &record);
    return record;
}

bool CDbRepositoryList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    // The count covers every position, but an empty one writes no record, so false means that
    // fewer records follow than the count says.
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CDbRepository* record = FetchDbRepositoryAt(i);
        if (record)
            record->WriteMembersToReqBuffer(buffer);
        else
            ok = false;
    }
    return ok;
}

bool CDbRepositoryList::WriteToReqBuffer(const CDbRepositoryList* list, CZQReqBuffer& buffer) {
    if (list) return list->WriteToReqBuffer(buffer);
    // ReadFromReqBuffer answers false to this -1 just as it does to cut data, so a caller that
    // must tell the two apart has to look at the count itself.
    buffer += -1;
    return true;
}

bool CDbRepositoryList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = -1;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // The count comes from the wire, so it is held against the remaining bytes before it sizes the
    // reserve below.
    if (!ZQCountFits(static_cast<uint64_t>(count), CDbRepository::kMinWireSize, buffer)) return false;
    // The records wait here until all have been read; an early return frees them and leaves the
    // list untouched.
    std::vector<std::unique_ptr<CDbRepository>> read;
    read.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<CDbRepository>();
        if (!record->ReadMembersFromReqBuffer(buffer)) return false;
        read.push_back(std::move(record));
    }
    for (auto& record : read) AddDbRepositoryToList(record.release(), true);
    return true;
}

void CDbRepositoryList::SortWith(LComparator* comparator) {
    // The sorted flag speaks for the previous comparator, so it is cleared before another one is
    // set.
    SetIsSorted(false);
    SetComparator(comparator);
    // The comparator is shared by the whole process; a list that owned and deleted it would leave
    // other lists with a dangling pointer.
    SetOwnsComparator(false);
    Sort();
}

void CDbRepositoryList::SortByListOrder() { SortWith(CDbRepositoryListOrderComparator::GetComparator()); }

void CDbRepositoryList::SortByName() { SortWith(CDbRepositoryListNameComparator::GetComparator()); }

void CMOXRDBMSAnalyzerOptions::InitOptionsListWithDefaults(CZQStringList& list) {
    list.EmptyListAndDeleteContents();
    for (const char* name : kDefaultChecks) list.AddStringToList(CZQString(name));
}

bool CMOXRDBMSAnalyzerOptions::IsAnyForceRepairOptionSet(const CZQStringList& list) {
    return InTable(listDynamicRepairOnlyOptions, kNumDynamicRepairOnlyOptions, list);
}

// The default checks give true here and false in IsAnyForceRepairOptionSet; a list with only
// REINDEX gives the reverse.
bool CMOXRDBMSAnalyzerOptions::IsAnyAnalyzeOptionSet(const CZQStringList& list) {
    return InTable(listDynamicAnalyzeOnlyOptions, kNumDynamicAnalyzeOnlyOptions, list) ||
           InTable(listDynamicAnalyzeAndRepairOptions, kNumDynamicAnalyzeAndRepairOptions, list);
}

// Accepts a name from any of the three tables, so a new row becomes valid without a change here.
bool CMOXRDBMSAnalyzerOptions::IsValidAnalyzerOption(const CZQString& name) {
    return NamedInTable(listDynamicAnalyzeOnlyOptions, kNumDynamicAnalyzeOnlyOptions, name) ||
           NamedInTable(listDynamicAnalyzeAndRepairOptions, kNumDynamicAnalyzeAndRepairOptions, name) ||
           NamedInTable(listDynamicRepairOnlyOptions, kNumDynamicRepairOnlyOptions, name);
}
