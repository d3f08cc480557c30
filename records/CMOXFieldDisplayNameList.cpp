/*
 * Keeps the display names of renamable terms, sorted by id, and puts them into texts in place of
 * codes such as %DFUS_L%. A fixed table ties each id to its code and default name; the list holds
 * the names in use, and a term without an entry falls back to its default. Names reach the list
 * from a request buffer, from the defaults or from another list, and the list deletes its entries.
 */
#include "records/CMOXFieldDisplayNameList.h"

#include <memory>

#include "records/MOXWireLists.h"
#include "foundation/text/ZQShownName.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Each word has four rows, singular and plural, capitalised and lower case, so that a text can
// pick the form its sentence needs. The array size comes from kMOXRenamableTermCount: raise it
// together with new rows, since a larger size alone would leave zero-filled rows that the loops
// still visit.
const MOXRenamableTerm kTerms[kMOXRenamableTermCount] = {
    {26001, "%DFUS_L%", "Issue"},        {26002, "%DFLS_L%", "issue"},
    {26003, "%DFUP_L%", "Issues"},       {26004, "%DFLP_L%", "issues"},
    {26036, "%TCUS_L%", "Test Case"},    {26037, "%TCLS_L%", "test case"},
    {26038, "%TCUP_L%", "Test Cases"},   {26039, "%TCLP_L%", "test cases"},
    {26063, "%RQUS_L%", "Requirement"},  {26064, "%RQLS_L%", "requirement"},
    {26065, "%RQUP_L%", "Requirements"}, {26066, "%RQLP_L%", "requirements"},
};

// u32 id and an empty string.
constexpr uint32_t kMinEntryBytes = 4 + MOXWire::kStringMin;

}  // namespace

// The table has no end marker; a caller walking it must stop after kMOXRenamableTermCount rows.
const MOXRenamableTerm* GetMOXRenamableTerms() { return kTerms; }

const MOXRenamableTerm* FindMOXRenamableTerm(uint32_t id) {
    for (const MOXRenamableTerm& term : kTerms)
        if (term.id == id) return &term;
    return nullptr;
}

// ---------------------------------------------------------------------------

bool CMOXFieldDisplayName::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(&m_id);
    return buffer.GetDetail(m_displayName) && ok;
}

bool CMOXFieldDisplayName::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_id;
    buffer += m_displayName;
    return true;
}

void CMOXFieldDisplayName::CopyFrom(const CMOXFieldDisplayName& other) {
    if (&other == this) return;
    CZQReqBuffer buffer;
    other.WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    ReadFromReqBuffer(buffer);
}

// The result points into the fixed table and must not be freed: 26037 gives "%TCLS_L%", an id
// outside the table gives null.
const char* CMOXFieldDisplayName::GetFieldCodeByID(uint32_t id) {
    const MOXRenamableTerm* term = FindMOXRenamableTerm(id);
    return term != nullptr ? term->fieldCode : nullptr;
}

// ---------------------------------------------------------------------------

CMOXFieldDisplayNameList::~CMOXFieldDisplayNameList() { EmptyListAndDeleteContents(); }

CompareResult CMOXFieldDisplayNameList::Compare(void* a, void* b) const {
    return CompareULongIntegers(static_cast<CMOXFieldDisplayName*>(a)->m_id,
                                static_cast<CMOXFieldDisplayName*>(b)->m_id);
}

void CMOXFieldDisplayNameList::EmptyListAndDeleteContents() {
    for (uint32_t i = GetCount(); i >= 1; --i) delete GetDisplayNameAt(i);
    Clear();
}

void CMOXFieldDisplayNameList::AddDisplayName(CMOXFieldDisplayName* entry) {
    if (entry != nullptr) Insert(entry);
}

// Adds to whatever the list already holds, without emptying it or looking for ids already present.
void CMOXFieldDisplayNameList::AddDefaultNames() {
    for (const MOXRenamableTerm& term : kTerms)
        AddDisplayName(new CMOXFieldDisplayName(term.id, term.defaultName));
}

bool CMOXFieldDisplayNameList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    // Entries are used without a null check, which relies on AddDisplayName turning null away.
    for (uint32_t i = 1; i <= GetCount(); ++i) GetDisplayNameAt(i)->WriteToReqBuffer(buffer);
    return true;
}

bool CMOXFieldDisplayNameList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    uint32_t count = 0;
    if (!buffer.GetDetail(&count)) return false;
    uint32_t fit = MOXWire::BoundCount(buffer, count, kMinEntryBytes);
    for (uint32_t i = 0; i < fit; ++i) {
        auto entry = std::make_unique<CMOXFieldDisplayName>();
        if (!entry->ReadFromReqBuffer(buffer)) return false;
        Insert(entry.release());
    }
    // When the bound lowered the count, the entries that fit stay in the list but the result is
    // false.
    return fit == count;
}

void CMOXFieldDisplayNameList::CopyFrom(const CMOXFieldDisplayNameList& other) {
    if (&other == this) return;
    CZQReqBuffer buffer;
    other.WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    // The reader empties this list first, so the names are replaced, not merged.
    ReadFromReqBuffer(buffer);
}

CMOXFieldDisplayName* CMOXFieldDisplayNameList::GetDisplayNameByID(uint32_t id) const {
    // Compare looks only at the id, so a key with an empty name is enough. Index 0 means not
    // found, as entries start at 1.
    CMOXFieldDisplayName key(id, CZQString());
    uint32_t index = GetItemIndex(&key);
    return index != 0 ? GetDisplayNameAt(index) : nullptr;
}

void CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(CZQString& text,
                                                                     const CMOXFieldDisplayNameList* list,
                                                                     bool shownNames) {
    // Every code in the table starts with a percent sign, so a text without one has nothing to
    // replace.
    if (text.IsEmpty() || !text.InStr("%", 0u)) return;
    for (const MOXRenamableTerm& term : kTerms) {
        // A null list gives every term its default: "Open %DFLP_L%" becomes "Open issues". With an
        // entry 26004 named "bugs" and shownNames false it becomes "Open bugs".
        const CMOXFieldDisplayName* entry = list != nullptr ? list->GetDisplayNameByID(term.id) : nullptr;
        if (entry == nullptr) {
            text.ReplaceCharSequence(term.fieldCode, term.defaultName);
        } else if (shownNames) {
            const CZQString shown = ZQShownName(entry->m_displayName);
            text.ReplaceCharSequence(term.fieldCode, shown.GetSafeStringPtr());
        } else {
            text.ReplaceCharSequence(term.fieldCode, entry->m_displayName.GetSafeStringPtr());
        }
    }
}
