// The item browser's filter and column lookups: exact (case-sensitive)
// names, 0 or empty for what is not there (a missing filter name gives the
// same 0 as a filter whose id is 0), copies through the wire form, settings
// copied into settings that hold columns doubling them, and a column list
// read from a count of 0 or below left as it was.
#include <gtest/gtest.h>

#include <type_traits>

#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CMOXZQDefectColumns.h"

namespace {

std::string Text(const CZQString& s) { return s.GetSafeStringPtr(); }

}  // namespace

// A filter is made empty, from a record id and a name, or as a copy; it
// can be deleted through a base pointer of a derived record.
TEST(ZQDefectFilterLookups, FilterConstructors) {
    static_assert(std::has_virtual_destructor<CMOXZQDefectFilter>::value, "virtual destructor");
    const CMOXZQDefectFilter empty;
    EXPECT_EQ(0u, empty.m_recordID);
    EXPECT_EQ("", Text(empty.m_name));
    const CMOXZQDefectFilter made(7, CZQString("Mine"));
    const CMOXZQDefectFilter copy(made);
    EXPECT_EQ(7u, copy.m_recordID);
    EXPECT_EQ("Mine", Text(copy.m_name));
}

TEST(ZQDefectFilterLookups, ByNameRecordIdAndIndex) {
    CMOXZQDefectFilterList filters;
    EXPECT_FALSE(filters.AddZQDefectFilterToList(nullptr));
    filters.AddFilter(0, CZQString("All"));
    filters.AddFilter(7, CZQString("Mine"));
    filters.AddFilter(9, CZQString("Mine"));
    EXPECT_EQ(filters.GetFilter(2), filters.GetZQDefectFilterByFilterName(CZQString("Mine")));
    EXPECT_EQ(nullptr, filters.GetZQDefectFilterByFilterName(CZQString("mine")));
    EXPECT_EQ(filters.GetFilter(3), filters.GetZQDefectFilterByRecordID(9));
    EXPECT_EQ(nullptr, filters.GetZQDefectFilterByRecordID(8));
    EXPECT_EQ(7u, filters.GetFilterRecordIDByFilterName(CZQString("Mine")));
    EXPECT_EQ(0u, filters.GetFilterRecordIDByFilterName(CZQString("Gone")));
    EXPECT_EQ(0u, filters.GetFilterRecordIDByFilterName(CZQString("All")));
    struct Row {
        uint32_t index;
        uint32_t id;
        const char* name;
    };
    for (const Row& row : {Row{0, 0, ""}, Row{1, 0, "All"}, Row{3, 9, "Mine"}, Row{4, 0, ""}}) {
        EXPECT_EQ(row.id, filters.GetFilterRecordIDAtIndex(row.index)) << row.index;
        EXPECT_EQ(row.name, Text(filters.GetFilterNameAtIndex(row.index))) << row.index;
    }
    EXPECT_EQ("Mine", Text(filters.GetFilterNameByRecordID(9)));
    EXPECT_EQ("", Text(filters.GetFilterNameByRecordID(8)));
    CMOXZQDefectFilterList copy;
    copy.AddFilter(1, CZQString("old"));
    filters.Clone(copy);
    ASSERT_EQ(3u, copy.GetCount());
    EXPECT_EQ("All", Text(copy.GetFilterNameAtIndex(1)));
    EXPECT_EQ(9u, copy.GetFilterRecordIDAtIndex(3));
    filters.Clone(filters);
    EXPECT_EQ(3u, filters.GetCount());
}

TEST(ZQDefectColumnLookups, WidthsNamesAndCopies) {
    CMOXZQDefectColumnList columns;
    columns.AddZQDefectColumnToList(new CMOXZQDefectColumn(CZQString("Number"), 60));
    columns.AddZQDefectColumnToList(new CMOXZQDefectColumn(CZQString("Summary"), 240));
    EXPECT_EQ(240, columns.GetColumnWidthByColumnName(CZQString("Summary")));
    EXPECT_EQ(0, columns.GetColumnWidthByColumnName(CZQString("summary")));
    EXPECT_EQ(60, columns.GetColumnWidthAtIndex(1));
    EXPECT_EQ(0, columns.GetColumnWidthAtIndex(3));
    EXPECT_EQ("Summary", Text(columns.GetColumnNameAtIndex(2)));
    EXPECT_EQ("", Text(columns.GetColumnNameAtIndex(0)));
    CMOXZQDefectColumnList copy;
    copy.AddZQDefectColumnToList(new CMOXZQDefectColumn(CZQString("Old"), 1));
    columns.Clone(copy);
    ASSERT_EQ(2u, copy.GetCount());
    EXPECT_EQ(240, copy.GetColumnWidthAtIndex(2));

    // A count of 0 or below reads nothing and keeps the columns.
    for (const int count : {0, -3}) {
        CZQReqBuffer buffer;
        buffer += count;
        buffer.ResetCursor();
        EXPECT_TRUE(copy.ReadMembersFromReqBuffer(buffer));
        EXPECT_EQ(2u, copy.GetCount());
    }
}

TEST(ZQDefectColumnLookups, SettingsCopiesAppendTheirColumns) {
    CMOXZQDefectColumnUserSettings settings;
    settings.m_primarySortColumn = "Summary";
    settings.m_sortOrder = 2;
    settings.m_itemNumberColumn = "Number";
    settings.AddColumnToList(new CMOXZQDefectColumn(CZQString("Number"), 60));
    settings.AddColumnToList(new CMOXZQDefectColumn(CZQString("Summary"), 240));
    CMOXZQDefectColumnUserSettings target;
    settings.Clone(target);
    EXPECT_EQ(2, target.m_sortOrder);
    EXPECT_EQ("Summary", Text(target.m_primarySortColumn));
    EXPECT_EQ(2u, target.GetIndexOfPrimarySortColumn());
    EXPECT_EQ(1u, target.GetIndexOfDefectNumberColumn());
    ASSERT_EQ(2u, target.m_columns.GetCount());
    settings.Clone(target);
    EXPECT_EQ(4u, target.m_columns.GetCount());
    target.m_columns.EmptyListAndDeleteContents();
    settings.Clone(target);
    EXPECT_EQ(2u, target.m_columns.GetCount());
    // No column of the item-number name (empty here): position 0.
    CMOXZQDefectColumnUserSettings unnamed;
    unnamed.AddColumnToList(new CMOXZQDefectColumn(CZQString("Number"), 60));
    EXPECT_EQ(0u, unnamed.GetIndexOfDefectNumberColumn());
}
