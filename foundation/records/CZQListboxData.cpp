/*
 * Keeps the entries of a list box in three parallel lists, where one 1-based index selects an
 * entry's data value, its selection flag and its text. Every insertion ends in the same
 * AddEntryAt, and removals take the same index out of all three lists, since an index means
 * nothing once they differ in length or order. Entries can be filled from a dropdown or from a
 * request buffer, whose form is a count followed by the entries.
 */
#include "foundation/records/CZQListboxData.h"

#include "foundation/containers/USortedList.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {
// u32 data, u16 selection, u32 text length.
constexpr uint32_t kMinEntryBytes = 10;
}  // namespace

// The arguments are element sizes in bytes and must match the uint32_t and uint16_t whose
// addresses are passed to these arrays.
CZQListboxData::CZQListboxData() : m_data(4), m_selected(2) {}

CZQListboxData::~CZQListboxData() = default;

int CZQListboxData::AddEntryAt(int index, uint32_t data, uint16_t selected, const CZQString& text) {
    uint32_t count = GetCount();
    // A negative index or one past the end appends, and 0 is moved to the front. With three
    // entries, -1 and 9 both give position 4, while 3 inserts before the third entry.
    uint32_t at = (index < 0 || static_cast<uint32_t>(index) > count) ? count + 1 : static_cast<uint32_t>(index);
    if (at == 0) at = 1;
    m_data.InsertItemsAt(1, at, &data);
    m_selected.InsertItemsAt(1, at, &selected);
    m_texts.AddStringToList(text, at);
    return static_cast<int>(at);
}

int CZQListboxData::AddEntryAt(int index, uint32_t data, uint16_t selected, const char* text) {
    return AddEntryAt(index, data, selected, CZQString(text != nullptr ? text : ""));
}

// Binary search that relies on the entries already being in CompareStrings order. Positions 0 and
// count + 1 are bounds that are never probed. An equal text moves the lower bound up, so a new
// entry lands after its equals: adding d to b, d, d, f probes 2, 3 and 4 and inserts at 4.
int CZQListboxData::AddEntrySortedByText(uint32_t data, uint16_t selected, const CZQString& text) {
    uint32_t low = 0;
    uint32_t high = GetCount() + 1;
    while (high - low > 1) {
        uint32_t probe = (low + high) / 2;
        const CZQString* probed = m_texts.GetStringAt(probe);
        if (CompareStrings(&text, probed) < 0)
            high = probe;
        else
            low = probe;
    }
    return AddEntryAt(static_cast<int>(high), data, selected, text);
}

// Either pointer may be null when that value is not wanted. The text is changed only when a string
// exists at the index.
bool CZQListboxData::GetEntryAt(uint32_t index, uint32_t* data, uint16_t* selected, CZQString& text) const {
    if (index == 0 || index > GetCount()) return false;
    if (data != nullptr && !m_data.FetchItemAt(index, data)) return false;
    if (selected != nullptr && !m_selected.FetchItemAt(index, selected)) return false;
    const CZQString* t = m_texts.GetStringAt(index);
    if (t != nullptr) text = *t;
    return true;
}

// The entry keeps its position, so a changed text can break the order that AddEntrySortedByText
// depends on.
bool CZQListboxData::SetTextAt(uint32_t index, const CZQString& text) {
    CZQString* t = m_texts.GetNonConstStringAt(index);
    if (t == nullptr) return false;
    *t = text;
    return true;
}

void CZQListboxData::ClearEntries() {
    m_data.RemoveItemsAt(m_data.GetCount(), 1);
    m_selected.RemoveItemsAt(m_selected.GetCount(), 1);
    m_texts.EmptyListAndDeleteContents();
}

// Removes only the first entry with this value; later duplicates stay. Returning at once also
// means the loop never continues over shifted indices.
void CZQListboxData::RemoveEntryByData(uint32_t data) {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        uint32_t d = 0;
        m_data.FetchItemAt(i, &d);
        if (d != data) continue;
        m_data.RemoveItemsAt(1, i);
        m_selected.RemoveItemsAt(1, i);
        m_texts.DeleteStringAt(i);
        return;
    }
}

// Rewrites every flag instead of adding to the selection: an entry whose value is not in the list
// is deselected, and an empty list deselects all. The list must hold 32-bit values.
void CZQListboxData::SetSelectionFromDataList(const LArray& dataList) {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        uint32_t d = 0;
        m_data.FetchItemAt(i, &d);
        uint16_t selected = 0;
        for (uint32_t k = 1; k <= dataList.GetCount() && selected == 0; ++k) {
            uint32_t v = 0;
            dataList.FetchItemAt(k, &v);
            if (v == d) selected = 1;
        }
        m_selected.AssignItemsAt(1, i, &selected);
    }
}

void CZQListboxData::InitFromDropdownData(const CZQDropdownData& dropdown, const LArray* selection) {
    ClearEntries();
    for (uint32_t i = 1; i <= dropdown.GetCount(); ++i) {
        uint32_t data = 0;
        CZQString text;
        dropdown.GetEntryAt(i, &data, text);
        AddEntryAt(-1, data, dropdown.GetSelectedIndex() == i ? 1 : 0, text);
    }
    // A given selection list replaces the flag taken from the dropdown's selected index, even when
    // that list is empty.
    if (selection != nullptr) SetSelectionFromDataList(*selection);
}

void CZQListboxData::ReplaceCharSequence(const CZQString& from, const CZQString& to, bool wholeTextsOnly) {
    for (uint32_t i = 1; i <= m_texts.GetCount(); ++i) {
        CZQString* t = m_texts.GetNonConstStringAt(i);
        if (t == nullptr) continue;
        if (wholeTextsOnly) {
            if (*t == from) *t = to;
        } else {
            t->ReplaceCharSequence(from.GetSafeStringPtr(), to.GetSafeStringPtr());
        }
    }
}

void CZQListboxData::ReplaceCharSequence(const char* from, const char* to, bool wholeTextsOnly) {
    // An empty search text changes nothing, and a null replacement counts as empty text.
    if (from == nullptr || *from == '\0') return;
    ReplaceCharSequence(CZQString(from), CZQString(to != nullptr ? to : ""), wholeTextsOnly);
}

bool CZQListboxData::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    int count = static_cast<int>(GetCount());
    buffer += count;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        uint32_t data = 0;
        uint16_t selected = 0;
        m_data.FetchItemAt(i, &data);
        m_selected.FetchItemAt(i, &selected);
        buffer += data;
        buffer += selected;
        const CZQString* t = m_texts.GetStringAt(i);
        // A missing text is written as an empty one, so each entry still has the three values the
        // reader expects.
        buffer += (t != nullptr ? *t : CZQString());
    }
    return true;
}

// Appends to the entries already present, so a caller who wants only the buffer's content clears
// first. A count of zero or less is a successful read of nothing.
bool CZQListboxData::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    buffer.GetDetail(&count);
    if (count <= 0) return true;
    // Tested before the loop, so a refused count leaves the list box unchanged.
    if (!ZQCountFits(static_cast<uint32_t>(count), kMinEntryBytes, buffer)) return false;
    for (int i = 0; i < count; ++i) {
        uint32_t data = 0;
        uint16_t selected = 0;
        CZQString text;
        buffer.GetDetail(&data);
        buffer.GetDetail(&selected);
        buffer.GetDetail(text);
        AddEntryAt(-1, data, selected, text);
    }
    return true;
}

CZQListboxData* CZQListboxData::Clone() const {
    return TClone(*this);
}

// ---------------------------------------------------------------------------
// Request-buffer stream operators for list boxes

CZQReqBuffer& CZQReqBuffer::operator+=(const CZQListboxData& value) {
    value.WriteToReqBuffer(*this);
    return *this;
}

bool CZQReqBuffer::GetDetail(CZQListboxData& value) {
    return value.ReadFromReqBuffer(*this);
}

// On success the caller owns the new box. On failure the pointer is set to null, and in both cases
// its earlier value is overwritten without being deleted.
bool CZQReqBuffer::GetDetail(CZQListboxData** value) {
    if (value == nullptr) return false;
    auto* box = new CZQListboxData();
    if (!box->ReadFromReqBuffer(*this)) {
        delete box;
        *value = nullptr;
        return false;
    }
    *value = box;
    return true;
}
