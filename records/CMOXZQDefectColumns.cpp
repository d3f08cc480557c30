/*
 * Writes and reads the column layout and the renamed labels field by field, and finds columns by
 * name. The name lookups share IndexOfName, whose positions start at 1, so its 0 for no match can
 * be passed on as an index that finds no column. Reading a column list appends to what is there,
 * which is why the list's Clone empties its target first. Writers and readers must keep the same
 * field order, as nothing in the bytes names a field.
 */
#include "records/CMOXZQDefectColumns.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"
#include "records/MOXRecordCopy.h"

namespace {
// Reads through a local short, so value keeps its old content when the buffer runs out.
bool ReadShort(CZQReqBuffer& buffer, int16_t& value) {
    short v = 0;
    if (!buffer.GetDetail(&v)) return false;
    value = v;
    return true;
}

// The lowest position wins when a name occurs twice: for columns A, B, A a search for A gives 1.
uint32_t IndexOfName(const CMOXZQDefectColumnList& columns, const CZQString& name) {
    for (uint32_t i = 1; i <= columns.GetCount(); ++i)
        if (const CMOXZQDefectColumn* c = columns.GetZQDefectColumn(i); c && c->m_name.Compare(name, false) == 0)
            return i;
    return 0;
}
}  // namespace

bool CMOXZQDefectRenamableFields::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_summaryLabel;
    buffer += m_descriptionLabel;
    return true;
}

bool CMOXZQDefectRenamableFields::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // Reading stops at the first failure, so the summary label may already be replaced when the
    // answer is false.
    return buffer.GetDetail(m_summaryLabel) && buffer.GetDetail(m_descriptionLabel);
}

bool CMOXZQDefectColumn::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_name;
    buffer += static_cast<short>(m_width);
    return true;
}

bool CMOXZQDefectColumn::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return buffer.GetDetail(m_name) && ReadShort(buffer, m_width);
}

CMOXZQDefectColumn* CMOXZQDefectColumnList::GetZQDefectColumnByColumnName(const CZQString& name) const {
    return GetZQDefectColumn(IndexOfName(*this, name));
}

int16_t CMOXZQDefectColumnList::GetColumnWidthAtIndex(uint32_t index) const {
    const CMOXZQDefectColumn* column = GetZQDefectColumn(index);
    return column ? column->m_width : 0;
}

int16_t CMOXZQDefectColumnList::GetColumnWidthByColumnName(const CZQString& name) const {
    return GetColumnWidthAtIndex(IndexOfName(*this, name));
}

CZQString CMOXZQDefectColumnList::GetColumnNameAtIndex(uint32_t index) const {
    const CMOXZQDefectColumn* column = GetZQDefectColumn(index);
    return column ? column->m_name : CZQString();
}

void CMOXZQDefectColumnList::Clone(CMOXZQDefectColumnList& target) const {
    if (&target == this) return;
    // Without this the copied rows would follow the ones target already had.
    target.EmptyListAndDeleteContents();
    CZQReqBuffer scratch;
    WriteMembersToReqBuffer(scratch);
    // Puts the cursor back to the start, so that the read begins with the bytes just written.
    scratch.ResetCursor();
    target.ReadMembersFromReqBuffer(scratch);
}

bool CMOXZQDefectColumnList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    return MOXWire::WriteEachItem(buffer, *this, &CMOXZQDefectColumnList::GetZQDefectColumn);
}

bool CMOXZQDefectColumnList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // A zero or negative count is taken as an empty list: it succeeds and leaves the existing rows
    // alone.
    if (count <= 0) return true;
    const uint32_t size = MOXRecordCopy::MinMembersSize<CMOXZQDefectColumn>();
    // The bound is tested before a row is made, so a huge count in a short buffer fails at once.
    // At size bytes for the smallest column, 1,000 columns need at least 1,000 times size bytes
    // left.
    if (!ZQCountFits(static_cast<uint32_t>(count), size, buffer)) return false;
    return ReadRows(buffer, static_cast<uint32_t>(count), size);
}

uint32_t CMOXZQDefectColumnUserSettings::GetIndexOfPrimarySortColumn() const {
    return IndexOfName(m_columns, m_primarySortColumn);
}

uint32_t CMOXZQDefectColumnUserSettings::GetIndexOfDefectNumberColumn() const {
    return IndexOfName(m_columns, m_itemNumberColumn);
}

void CMOXZQDefectColumnUserSettings::Clone(CMOXZQDefectColumnUserSettings& target) const {
    if (&target == this) return;
    CZQReqBuffer scratch;
    WriteMembersToReqBuffer(scratch);
    scratch.ResetCursor();
    // The target's columns are not emptied first: a target with 2 columns that receives 3 ends up
    // with 5.
    target.ReadMembersFromReqBuffer(scratch);
}

bool CMOXZQDefectColumnUserSettings::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_primarySortColumn;
    buffer += static_cast<short>(m_sortOrder);
    const bool ok = m_columns.WriteMembersToReqBuffer(buffer);
    // Written even if the column list reported failure; the result still tells the caller so.
    buffer += m_itemNumberColumn;
    return ok;
}

bool CMOXZQDefectColumnUserSettings::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return buffer.GetDetail(m_primarySortColumn) && ReadShort(buffer, m_sortOrder) &&
           m_columns.ReadMembersFromReqBuffer(buffer) && buffer.GetDetail(m_itemNumberColumn);
}
