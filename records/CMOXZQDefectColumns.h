// How the tracker presents its item list: the user's columns with widths,
// sort column and order and the item-number column, and the tracker's own
// labels for the Summary and Description fields. Names compare byte for
// byte. Column list: i32 count, then each column's name and i16 width.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "records/MOXOwnedRowArray.h"

class CZQReqBuffer;

// Summary label, Description label; either may be empty.
class CMOXZQDefectRenamableFields {
public:
    virtual ~CMOXZQDefectRenamableFields() = default;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // False when cut short.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CZQString m_summaryLabel;
    CZQString m_descriptionLabel;
};

class CMOXZQDefectColumn {
public:
    CMOXZQDefectColumn() = default;
    CMOXZQDefectColumn(const CZQString& name, int16_t width) : m_name(name), m_width(width) {}
    virtual ~CMOXZQDefectColumn() = default;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CZQString m_name;
    int16_t m_width = 0;
};

class CMOXZQDefectColumnList : public MOXOwnedRowArray<CMOXZQDefectColumn> {
public:
    bool AddZQDefectColumnToList(CMOXZQDefectColumn* column) { return AppendRow(column); }
    CMOXZQDefectColumn* GetZQDefectColumn(uint32_t index) const { return RowAt(index); }
    // The first column of exactly that name; null for none.
    CMOXZQDefectColumn* GetZQDefectColumnByColumnName(const CZQString& name) const;
    // 0 for no such column.
    int16_t GetColumnWidthAtIndex(uint32_t index) const;
    int16_t GetColumnWidthByColumnName(const CZQString& name) const;
    // Empty for an index out of range.
    CZQString GetColumnNameAtIndex(uint32_t index) const;
    // Makes target a copy of this list (through a request buffer); nothing
    // when target is this list.
    void Clone(CMOXZQDefectColumnList& target) const;
    void EmptyListAndDeleteContents() { DeleteRows(); }
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends; false, reading nothing, when the count passes what the bytes
    // that remain can hold, or when cut short.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
};

// Primary sort column, i16 sort order (1 ascending, 2 descending), the
// columns, item-number column.
class CMOXZQDefectColumnUserSettings {
public:
    virtual ~CMOXZQDefectColumnUserSettings() = default;
    bool AddColumnToList(CMOXZQDefectColumn* column) { return m_columns.AddZQDefectColumnToList(column); }
    // 1-based positions of the named columns; 0 for none.
    uint32_t GetIndexOfPrimarySortColumn() const;
    uint32_t GetIndexOfDefectNumberColumn() const;
    // Writes these settings and reads them into target: its names and sort
    // order replaced, the columns appended to its own.
    void Clone(CMOXZQDefectColumnUserSettings& target) const;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    CZQString m_primarySortColumn;
    int16_t m_sortOrder = 1;
    CMOXZQDefectColumnList m_columns;
    CZQString m_itemNumberColumn;
};
