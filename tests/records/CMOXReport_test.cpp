// Report definitions and report plug-in records against the bytes their
// definitions give: each kind's members, the typed list, copies and lookups.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXReport.h"
#include "records/CVRReportPluginInfo.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Date;
using tmoxtest::IdArray;
using tmoxtest::Str;
using tmoxtest::Text;
using tmoxtest::U16;
using tmoxtest::U32;
using tmoxtest::U8;

// Members every definition starts with: record base, name, public, owner,
// rule count, type, format, server value, style sheet.
std::string Base(int32_t type, int32_t format, const std::string& name = "", uint32_t id = 0xFFFFFFFFu) {
    // With empty texts these members take 35 bytes: 4 for the ID, 2 single bytes, 4 for the name's
    // length, 1 for public, 4 for the owner's length, then 4 each for rule count, type, format,
    // server value and style sheet length. The rule count therefore starts at offset 15. The
    // bounds test for report lists relies on both numbers, so a change here must be carried over
    // there.
    return U32(id) + U8(0) + U8(0) + Str(name) + U8(1) + Str("") + U32(0) + U32(static_cast<uint32_t>(type)) +
           U32(static_cast<uint32_t>(format)) + U32(0xFFFFFFFFu) + Str("");
}

// Gives the bytes a definition writes for itself, without the type that a list puts in front of
// it. The tests treat two definitions as equal when these bytes match.
std::string Members(const CMOXReport& report) {
    CZQReqBuffer b;
    report.WriteMembersToReqBuffer(b);
    return tmoxtest::Details(b);
}

// Reads the bytes into a fresh definition of the type; null when the read fails.
std::unique_ptr<CMOXReport> ReadBack(int32_t type, const std::string& bytes) {
    CZQReqBuffer b;
    b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    // Puts the cursor on the first byte of the ID, where the member read has to begin.
    b.ResetCursor();
    // The factory returns a raw pointer that the caller owns, and null for a type without a class,
    // so the pointer is tested before the read. When the read fails, the unique_ptr frees the
    // half-filled definition.
    std::unique_ptr<CMOXReport> report(CMOXReportList::CreateNewReportItem(type));
    if (!report || !report->ReadMembersFromReqBuffer(b)) return nullptr;
    return report;
}

// Compares each kind's default bytes with literal ones, then takes them through a read and a
// clone. The literals pin the defaults as well as the order, so a changed default in a constructor
// fails here even if reading and writing still agree with each other.
TEST(CMOXReport, EachKindWritesItsMembersBehindTheBase) {
    CMOXWorkflowReport dated;
    dated.m_bHasBeginDate = dated.m_bHasEndDate = true;
    dated.m_dateBegin.SetDate(2026, 1, 2);
    dated.m_dateEnd.SetDate(2026, 3, 4);
    // The expected date bytes come from the buffer's own date operator instead of being spelled
    // out. Both dates are written in a row and split after 9 bytes, the length of one date.
    CZQReqBuffer dates;
    dates += dated.m_dateBegin;
    dates += dated.m_dateEnd;
    const std::string begin = tmoxtest::Details(dates).substr(0, 9), end = tmoxtest::Details(dates).substr(9);
    CMOXSecurityGroupReport security;
    CMOXHistoryReport history;
    // The IDs go in as 4, 1 and are expected back as 4, 1: the column order is kept, not sorted.
    history.m_arrayFields.AddUInt32(4);
    history.m_arrayFields.AddUInt32(1);
    // make returns either a new object or the address of one of the three locals above, which were
    // set up beforehand. The loop has to tell the two apart before it takes ownership.
    struct Row {
        const char* kind;
        std::function<CMOXReport*()> make;
        std::string own;
    } rows[] = {
        {"history", [&] { return &history; },
         U8(1) + U8(1) + U32(1) + U8(1) + U8(0) + U32(0xFFFFFFFFu) + U8(0) + U8(0) + IdArray({4, 1}) + U8(0) +
             U8(1) + U8(1) + U8(1) + U8(1) + U8(1) + U32(100) + U32(3) + U8(1)},
        {"trend", [] { return new CMOXTrendReport(); }, U32(0) + U8(1)},
        {"list", [] { return new CMOXListReport(); },
         U32(0) + U8(1) + U8(0) + U32(0xFFFFFFFFu) + U8(0) + U8(0) + IdArray({})},
        {"workflow without dates", [] { return new CMOXWorkflowReport(); }, U8(1) + U8(0) + U16(2) + U8(0) + U8(0)},
        {"workflow with dates", [&] { return &dated; }, U8(1) + U8(0) + U16(2) + U8(1) + begin + U8(1) + end},
        {"external", [] { return new CMOXExternalReport(); }, Str("") + Str("") + Str("") + Str("") + Str("") + U32(0)},
        {"security group", [&] { return &security; }, U8(0) + U8(0) + U8(0) + U8(1)},
        {"code review coverage", [] { return new CMOXCodeReviewCoverageReport(); },
         U32(0) + U8(1) + U32(0xFFFFFFFFu) + U8(0) + U8(0) + U8(0) + IdArray({})},
        {"audit trail", [] { return new CMOXAuditLogReport(); },
         U32(1) + U8(1) + U32(0xFFFFFFFFu) + U8(0) + U8(0) + IdArray({})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        CMOXReport* report = row.make();
        // The three locals are destroyed with the test, so owned stays null for them; deleting one
        // would free stack memory. A further row that returns a local has to be added to this
        // condition.
        std::unique_ptr<CMOXReport> owned(report == &history || report == &dated || report == &security ? nullptr
                                                                                                          : report);
        const int32_t type = report->GetReportType();
        // The external kind has its own default format; the other kinds in the table start out as
        // HTML.
        const int32_t format = type == kReportTypeExternal ? kReportFormatExternal : kReportFormatHTML;
        const std::string bytes = Base(type, format) + row.own;
        EXPECT_EQ(bytes, Members(*report));
        std::unique_ptr<CMOXReport> back = ReadBack(type, bytes);
        // Stops the test before back is dereferenced, since ReadBack reports a failed read as
        // null.
        ASSERT_NE(nullptr, back);
        EXPECT_EQ(bytes, Members(*back));
        // Every member but the last is needed: one byte short does not read whole.
        EXPECT_EQ(nullptr, ReadBack(type, bytes.substr(0, bytes.size() - 1)));
        // Clone is called through the base pointer and returns a new object that the caller owns;
        // equal bytes show that the members of the derived kind came along too.
        std::unique_ptr<CMOXReport> clone(report->Clone());
        EXPECT_EQ(bytes, Members(*clone));
    }
}

// Each convenience constructor gives the definition a default one would be
// with those members set by hand: compared by their wire members.
TEST(CMOXReport, ConstructorsFromTheirMembers) {
    const CZQString name("R"), owner("ann");
    // The same two IDs serve the rows that pass fields, in descending order, so a constructor that
    // sorted or dropped them would give other bytes than the copy made by hand.
    CAdvDynamicArray fields(4);
    fields.AddUInt32(3);
    fields.AddUInt32(1);
    // Sets the five base members that the constructors share. The format is a parameter because
    // the rows use different ones, and because the external kind takes none from its caller.
    auto common = [&](CMOXReport& r, int32_t format) {
        r.m_strName = name;
        r.m_bPublic = false;
        r.m_strOwner = owner;
        r.m_nServerValue = 9;
        r.m_eReportFormat = format;
    };
    CVRDate begin;
    begin.SetDate(2026, 1, 2);
    // Both functions build a new object on each call and leave it to the caller. made goes through
    // the constructor under test, byHand through the default constructor and assignments.
    const struct Row {
        const char* what;
        std::function<CMOXReport*()> made;
        std::function<CMOXReport*()> byHand;
    } rows[] = {
        {"history, common", [&] { return new CMOXHistoryReport(name, false, owner, 9, 1); },
         [&] {
             // Members beyond the five common ones keep their defaults on both sides, so this row
             // shows that the short constructor leaves them alone.
             auto* r = new CMOXHistoryReport();
             common(*r, 1);
             return r;
         }},
        {"history, every member",
         [&] {
             return new CMOXHistoryReport(name, false, owner, 9, 1, false, false, 4, false, true, 5, true, true,
                                          fields, true, false, false, false, false, false, 7, 8, false);
         },
         [&] {
             auto* r = new CMOXHistoryReport();
             common(*r, 1);
             r->m_bSummaryStyle = r->m_bHideReposWithoutActions = r->m_bPrimaryAscending = false;
             r->m_nPrimarySortField = 4;
             r->m_bGroupByPrimary = r->m_bSecondaryAscending = r->m_bGroupBySecondary = true;
             r->m_nSecondarySortField = 5;
             r->m_arrayFields = fields;
             r->m_bIncludeDifferences = true;
             r->m_bDiffIgnoreCase = r->m_bDiffIgnoreWhiteSpace = r->m_bDiffIgnoreWhiteSpaceChanges = false;
             r->m_bDiffIgnoreBlankLines = r->m_bDiffLimitDifferences = r->m_bDiffUnifiedFormat = false;
             r->m_nDiffMaxDifferences = 7;
             r->m_nDiffContextLines = 8;
             return r;
         }},
        {"trend, common", [&] { return new CMOXTrendReport(name, false, owner, 9, 0); },
         [&] {
             auto* r = new CMOXTrendReport();
             common(*r, 0);
             return r;
         }},
        {"trend, every member", [&] { return new CMOXTrendReport(name, false, owner, 9, 0, kGroupByWeek, false); },
         [&] {
             // The long trend constructor adds the grouping and the one-event flag behind the
             // format, and the two assignments below mirror these arguments in the same order.
             auto* r = new CMOXTrendReport();
             common(*r, 0);
             r->m_eGroupBy = kGroupByWeek;
             r->m_bOneEventTypePerUserPerFile = false;
             return r;
         }},
        {"list, every member",
         [&] { return new CMOXListReport(name, false, owner, 9, 2, 3, false, true, 4, true, true, fields); },
         [&] {
             // The arguments after format 2 are sort field, ascending and group flag for the
             // primary key, the same three for the secondary key, then the columns. Hence 3,
             // false, true and 4, true, true.
             auto* r = new CMOXListReport();
             common(*r, 2);
             r->m_nPrimarySortField = 3;
             r->m_bPrimaryAscending = false;
             r->m_bGroupByPrimary = r->m_bSecondaryAscending = r->m_bGroupBySecondary = true;
             r->m_nSecondarySortField = 4;
             r->m_arrayFields = fields;
             return r;
         }},
        {"workflow, common", [&] { return new CMOXWorkflowReport(name, false, owner, 9, 1); },
         [&] {
             auto* r = new CMOXWorkflowReport();
             common(*r, 1);
             return r;
         }},
        {"workflow, a begin date and no end date",
         [&] { return new CMOXWorkflowReport(name, false, owner, 9, 1, begin, CVRDate(), 3, false, true); },
         [&] {
             // The constructor has no argument for the two date flags; it derives them from the
             // dates. A date that was set turns its flag on, while a default CVRDate leaves
             // m_bHasEndDate false, so no end date bytes are written. By hand the flag has to be
             // set along with the date.
             auto* r = new CMOXWorkflowReport();
             common(*r, 1);
             r->m_bHasBeginDate = true;
             r->m_dateBegin = begin;
             r->m_nInterval = 3;
             r->m_bHideUnusedStates = false;
             r->m_bHideNoState = true;
             return r;
         }},
        {"security group, common", [&] { return new CMOXSecurityGroupReport(name, false, owner, 9, 1); },
         [&] {
             auto* r = new CMOXSecurityGroupReport();
             common(*r, 1);
             return r;
         }},
        {"code review coverage, every member",
         [&] { return new CMOXCodeReviewCoverageReport(name, false, owner, 9, 1, 2, false, 3, true, true, true, fields); },
         [&] {
             // Coverage has no group flags: 2, false is the primary key and 3, true the secondary
             // one. The two flags that follow are the current version and fully reviewed ones,
             // then come the columns.
             auto* r = new CMOXCodeReviewCoverageReport();
             common(*r, 1);
             r->m_nPrimarySortField = 2;
             r->m_bPrimaryAscending = false;
             r->m_nSecondarySortField = 3;
             r->m_bSecondaryAscending = r->m_bCurrentVersionOnly = r->m_bHideFullyReviewedFiles = true;
             r->m_arrayFields = fields;
             return r;
         }},
        {"audit trail, every member",
         [&] { return new CMOXAuditLogReport(name, false, owner, 9, 1, 2, false, 3, true, true, fields); },
         [&] {
             // This differs from the coverage constructor by one flag: a single true for the
             // current version stands between the secondary key and the columns.
             auto* r = new CMOXAuditLogReport();
             common(*r, 1);
             r->m_nPrimarySortField = 2;
             r->m_bPrimaryAscending = false;
             r->m_nSecondarySortField = 3;
             r->m_bSecondaryAscending = r->m_bCurrentVersionOnly = true;
             r->m_arrayFields = fields;
             return r;
         }},
        {"external, four texts",
         [&] { return new CMOXExternalReport(name, false, owner, 9, "a", "b", "c", "d", 2); },
         [&] {
             // The external constructors take no report format; they set kReportFormatExternal
             // themselves, which is why common gets that constant here. The trailing 2 is the
             // output type, not a format.
             auto* r = new CMOXExternalReport();
             common(*r, kReportFormatExternal);
             r->m_info.m_name = "a";
             r->m_info.m_text2 = "b";
             r->m_info.m_text3 = "c";
             r->m_info.m_text4 = "d";
             r->m_nOutputType = 2;
             return r;
         }},
        {"external, a descriptor",
         [&] {
             return new CMOXExternalReport(name, false, owner, 9, CMOXExternalReportInfo("a", "b", "c", "d", "t"), 2);
         },
         [&] {
             // Passing a descriptor is the way to give a title at construction. The other four
             // texts match the row above, so the title is the one difference between the two.
             auto* r = new CMOXExternalReport();
             common(*r, kReportFormatExternal);
             r->m_info.m_name = "a";
             r->m_info.m_text2 = "b";
             r->m_info.m_text3 = "c";
             r->m_info.m_text4 = "d";
             r->m_info.m_title = "t";
             r->m_nOutputType = 2;
             return r;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each pair is freed at the end of its turn, which also holds when an expectation fails.
        const std::unique_ptr<CMOXReport> made(row.made()), byHand(row.byHand());
        EXPECT_EQ(byHand->GetReportType(), made->GetReportType());
        EXPECT_EQ(Members(*byHand), Members(*made));
    }
    // Checks the members directly, apart from the comparison by bytes: type and format come from
    // the constructor, and the title stays empty when four texts are given.
    CMOXExternalReport external(name, false, owner, 9, "a", "b", "c", "d", 2);
    EXPECT_EQ(kReportTypeExternal, external.GetReportType());
    EXPECT_EQ(kReportFormatExternal, external.m_eReportFormat);
    EXPECT_TRUE(external.m_info.m_title.IsEmpty());
}

TEST(CMOXReport, FactoryMakesOnlyReportTypes) {
    // The types with a class run from 0 to 6 and then go on with 8. The 7 lies in that gap, so a
    // plain range check from 0 to 8 would not do in the factory.
    for (int32_t type : {-1, 7, 9, 100}) EXPECT_EQ(nullptr, CMOXReportList::CreateNewReportItem(type)) << type;
    for (int32_t type : {0, 1, 2, 3, 4, 5, 6, 8}) {
        std::unique_ptr<CMOXReport> report(CMOXReportList::CreateNewReportItem(type));
        ASSERT_NE(nullptr, report) << type;
        EXPECT_EQ(type, report->GetReportType());
        // A definition starts out public, which is the 1 that Base writes behind the name.
        EXPECT_TRUE(report->m_bPublic);
    }
    EXPECT_STREQ("Workflow Progress", MOXReportTypeName(kReportTypeWorkflow));
    // The external type can be created but has no entry in the name table, so it gets an empty
    // text, as an unknown type does. An empty name is therefore no proof that a type is invalid.
    EXPECT_STREQ("", MOXReportTypeName(kReportTypeExternal));
}

TEST(CMOXReport, TypeNamesInTheirOfferedOrder) {
    const std::pair<const char*, int32_t> expected[] = {
        {"Audit Trail", 8}, {"Code Review Coverage", 6}, {"History", 0},       {"List", 2},
        {"Trend", 1},       {"Workflow Progress", 3},    {"Security Group", 5}};
    // Has to hold before the loop, which indexes the table directly from 0 to 6. The order is part
    // of what is tested: it follows neither the type numbers nor the alphabet, since Security
    // Group comes last.
    ASSERT_EQ(7u, sizeof reportTypeNameData / sizeof reportTypeNameData[0]);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_STREQ(expected[i].first, reportTypeNameData[i].name) << i;
        EXPECT_EQ(expected[i].second, reportTypeNameData[i].type) << i;
        EXPECT_STREQ(expected[i].first, MOXReportTypeName(expected[i].second)) << i;
    }
    // Of these, 4 has a class but no name, while 7, 9 and -1 have neither. The lookup answers with
    // an empty text, not with null, so callers can use the result as a string.
    for (int32_t none : {4, 7, 9, -1}) EXPECT_STREQ("", MOXReportTypeName(none)) << none;
}

TEST(CMOXReport, ColumnTablesAndTheFileFieldsTheyShow) {
    const struct {
        const char* name;
        const char* const* table;
        size_t count;
        const char* first;
        const char* last;
    } tables[] = {
        {"history", gslistHistoryReportColumns, 17, "Branch", "Share Name"},
        {"list", gslistListReportColumns, 13, "Filename", "Check Out Date"},
        {"coverage", gslistCoverageReportColumns, 12, "Repository", "Code Reviews"},
        {"audit", gslistAuditLogReportColumns, 13, "Repository", "Signed Full Name"},
    };
    for (const auto& t : tables) {
        EXPECT_STREQ(t.first, t.table[0]) << t.name;
        EXPECT_STREQ(t.last, t.table[t.count - 1]) << t.name;
        // The tables end with a null pointer that count leaves out: the history table has 17 names
        // at 0 to 16 and the null at 17. Code that walks a table stops there, so a new column goes
        // in front of it.
        EXPECT_EQ(nullptr, t.table[t.count]) << t.name;
    }
    // The table holds the placeholder as literal text; nothing has been put in its place at this
    // point.
    EXPECT_STREQ("%DFUS_L% Number", gslistHistoryReportColumns[13]);

    // Column -> file field; 1000 is a custom field column, returned as it is.
    const struct {
        // The same column number means different fields in the three reports: column 3 is field 5
        // in a list, 7 in coverage and 11 in an audit trail. A number without a mapping comes back
        // unchanged, as 13 does in all three.
        uint32_t column, list, coverage, audit;
    } rows[] = {
        {0, 4, 12, 12},  {1, 10, 4, 4},   {2, 7, 10, 10},  {3, 5, 7, 11},   {4, 9, 5, 4},
        {5, 18, 9, 5},   {6, 15, 8, 6},   {7, 19, 11, 7},  {8, 8, 8, 8},    {9, 12, 9, 9},
        {10, 11, 10, 10}, {11, 11, 11, 11}, {12, 26, 12, 12}, {13, 13, 13, 13}, {1000, 1000, 1000, 1000},
    };
    for (const auto& row : rows) {
        // List columns 10 and 11 both give field 11, so a field cannot be turned back into one
        // certain column.
        EXPECT_EQ(row.list, CMOXListReport::GetMOXFileFieldFromListReportField(row.column)) << row.column;
        EXPECT_EQ(row.coverage, CMOXCodeReviewCoverageReport::GetMOXFileFieldFromCoverageReportField(row.column))
            << row.column;
        // The audit trail function carries the same name as the coverage one but has its own
        // mapping: column 1 gives 4 in both, column 2 gives 10 in both, column 4 gives 4 here and
        // 5 there.
        EXPECT_EQ(row.audit, CMOXAuditLogReport::GetMOXFileFieldFromCoverageReportField(row.column)) << row.column;
    }
}

TEST(CMOXReport, CopyReplacesRulesAndRefusesAnotherKind) {
    CMOXListReport source, target;
    source.m_strName = "Files";
    auto* rule = new CMOXBranchRepoRule();
    rule->m_branchID = 3;
    rule->m_repository = "$/Main";
    source.m_listRules.AddRule(rule);
    // The target starts with two rules and the source has one. A count of 1 after the copy shows
    // that the old rules were dropped and not added to.
    target.m_listRules.AddRule(new CMOXBranchRepoRule());
    target.m_listRules.AddRule(new CMOXBranchRepoRule());
    ASSERT_TRUE(target.CopyFrom(source));
    ASSERT_EQ(1u, target.m_listRules.GetCount());
    // Rule positions count from 1. The cast holds because the one rule in the source was added as
    // a CMOXBranchRepoRule.
    EXPECT_EQ(3u, static_cast<const CMOXBranchRepoRule*>(target.m_listRules.FetchRuleAt(1))->m_branchID);
    EXPECT_EQ("Files", Text(target.m_strName));
    CMOXTrendReport other;
    // The kind is checked before anything is copied: a trend definition refuses a list definition
    // and keeps its empty name, so a false result leaves the target as it was.
    EXPECT_FALSE(other.CopyFrom(source));
    EXPECT_EQ("", Text(other.m_strName));
}

TEST(CMOXReport, DeletedCustomFieldsOnlyThroughItsRules) {
    CMOXCustomFieldList definitions;
    definitions.AddCustomField(new CMOXCustomField(1005, kMOXCustomFieldTypeText, "Kept"));
    definitions.AddCustomField(new CMOXCustomField(1006, kMOXCustomFieldTypeText, "Deleted"));
    // Marking leaves the definition in the list with a flag set. That is what tells a deleted
    // field, 1006, from one that has no definition at all, 1007.
    definitions.FindCustomFieldWithFieldID(1006)->SetMarkedForDeletion(true);
    const CMOXCustomFieldList none;
    struct Row {
        // ruleFields become text rules and columns become report columns. In the first row the
        // deleted field stands second, behind field 4, so the search has to go on past a rule that
        // does not match.
        const char* what;
        std::vector<uint32_t> ruleFields;
        std::vector<uint32_t> columns;
        const CMOXCustomFieldList* definitions;
        bool contains;
    } rows[] = {
        {"a rule on a deleted field", {4, 1006}, {}, &definitions, true},
        {"no definitions", {1006}, {}, nullptr, false},
        {"empty definitions", {1006}, {}, &none, false},
        {"a field kept", {1005}, {}, &definitions, false},
        {"a definition missing altogether", {1007}, {}, &definitions, false},
        {"no rules: the columns are not examined", {}, {1006}, &definitions, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CMOXListReport report;
        for (uint32_t field : row.ruleFields) report.m_listRules.AddRule(new CMOXTextRule(field));
        for (uint32_t column : row.columns) report.m_arrayFields.AddUInt32(column);
        EXPECT_EQ(row.contains, report.GetDoesReportContainDeletedCustomFields(row.definitions));
        // The rule list is asked directly as well, because the report's answer has to agree with
        // that of its rules.
        EXPECT_EQ(row.contains, report.m_listRules.GetDoesRuleListContainDeletedCustomFields(row.definitions));
    }
}

TEST(CMOXReportList, TypedListFindAndNextRecordIds) {
    CMOXReportList list;
    CZQReqBuffer empty;
    // An empty list is written as its count alone, four zero bytes.
    list.WriteToReqBuffer(empty);
    EXPECT_EQ(U32(0), tmoxtest::Details(empty));

    // The list numbers the definitions it is given from 1 in the order they are added, in place of
    // the 0xFFFFFFFF that a new definition carries. Here the trend gets 1 and the security group
    // 2.
    list.AddReportAndSetRecordID(new CMOXTrendReport());
    auto* second = new CMOXSecurityGroupReport();
    second->m_strName = "Groups";
    list.AddReportAndSetRecordID(second);
    EXPECT_EQ(1u, list.FetchReportAt(1)->GetDBRecordID());
    EXPECT_EQ(2u, list.FetchReportAt(2)->GetDBRecordID());
    // Starts at 9, a value the search cannot give for a list of two, so the checks show that
    // position is written both times: with the place counted from 1 when found, and with 0 when
    // not.
    uint32_t position = 9;
    EXPECT_EQ(second, list.FindReportWithID(2, &position));
    EXPECT_EQ(2u, position);
    EXPECT_EQ(nullptr, list.FindReportWithID(5, &position));
    EXPECT_EQ(0u, position);
    EXPECT_EQ(nullptr, list.FetchReportAt(3));

    // The type stands in the bytes twice for each definition: first in front, where the list reads
    // it to pick the class, then inside the base members. The record IDs 1 and 2 are the first
    // member of each base.
    const std::string bytes = U32(2) + U32(1) + Base(1, 2, "", 1) + U32(0) + U8(1) + U32(5) +
                              Base(5, 2, "Groups", 2) + U8(0) + U8(0) + U8(0) + U8(1);
    CZQReqBuffer b;
    list.WriteToReqBuffer(b);
    EXPECT_EQ(bytes, tmoxtest::Details(b));
    std::unique_ptr<CMOXReportList> copy(list.Clone());
    ASSERT_EQ(2u, copy->GetCount());
    EXPECT_EQ("Groups", Text(copy->FetchReportAt(2)->m_strName));
    // The counter is not copied.
    copy->AddReportAndSetRecordID(new CMOXListReport());
    // Numbering in the copy starts over, so the definition at position 3 gets ID 1. Position and
    // record ID are not interchangeable.
    EXPECT_EQ(1u, copy->FetchReportAt(3)->GetDBRecordID());
}

TEST(CMOXReportList, CountsBoundedAndUnknownTypesStopTheRead) {
    // A security group definition behind its type: 43 bytes. The bound lets in
    // as many definitions as 39 bytes each (type and base members) can hold.
    const std::string security = U32(5) + Base(5, 2) + U8(0) + U8(0) + U8(0) + U8(1);
    ASSERT_EQ(43u, security.size());
    // The bound is checked on the bytes behind the count. With 43 + 35 = 78 bytes a count of 2
    // just passes, as 2 * 39 = 78; the second read then runs short and leaves the first definition
    // in the list. With 43 + 34 = 77 bytes it is refused before any definition is read, so 77
    // remain. Type 7 stops after its own 4 bytes, leaving 39 of 43.
    struct Row {
        const char* name;
        std::string bytes;
        bool ok;
        uint32_t count;
        uint32_t remaining;
    } rows[] = {
        {"one report", U32(1) + security, true, 1, 0},
        {"count at the limit", U32(2) + security + std::string(35, '\0'), false, 1, 0},
        {"count one past the limit", U32(2) + security + std::string(34, '\0'), false, 0, 77},
        {"type without a class", U32(1) + U32(7) + std::string(39, '\0'), false, 0, 39},
        // A rule count of -1 is no rules.
        {"no rule list", U32(1) + U32(5) + Base(5, 2).replace(15, 4, U32(0xFFFFFFFFu)) + std::string(4, '\0'), true, 1, 0},
        {"huge count", U32(0xFFFFFFFFu) + security, false, 0, 43},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXReportList list;
        CZQReqBuffer b;
        b.AddDetail(row.bytes.data(), static_cast<unsigned>(row.bytes.size()));
        b.ResetCursor();
        EXPECT_EQ(row.ok, list.ReadFromReqBuffer(b));
        EXPECT_EQ(row.count, list.GetCount());
        // A 0 in a failing row means the rest is not checked: that read stops partway through a
        // definition. In a succeeding row the 0 is real and says that the bytes were used up.
        if (row.remaining || row.ok) {
            EXPECT_EQ(row.remaining, b.GetRemaining());
        }
    }
}

TEST(CVRReportPluginInfo, WireFormListAndGuids) {
    CVRReportPluginInfo info;
    info.m_guid = "{G}";
    info.m_name = "Charts";
    // Output types are pairs of a number and a text. The number 2 is a key, not a position, which
    // is why the record below has count 1 followed by key 2.
    info.m_outputTypes.SetStr(2, "PDF");
    const std::string record = Str("{G}") + Str("") + Str("Charts") + Str("") + U32(1) + U32(2) + Str("PDF");
    CZQReqBuffer b;
    info.WriteMembersToReqBuffer(b);
    EXPECT_EQ(record, tmoxtest::Details(b));

    CVRReportPluginInfoList list;
    b.ResetCursor();
    {
        CZQReqBuffer two;
        const std::string bytes = U32(2) + record + record;
        two.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
        two.ResetCursor();
        // A repeated GUID is no read error: the call returns true although one of the two
        // announced records is not kept. The count after a read can thus be lower than the one on
        // the wire.
        ASSERT_TRUE(list.ReadMembersFromReqBuffer(two));
    }
    // The second record with the same GUID is discarded.
    ASSERT_EQ(1u, list.GetCount());
    EXPECT_TRUE(list.FetchAt(1)->IsEqualTo(info));
    // GUIDs are compared as exact text, so a different letter case finds nothing.
    EXPECT_EQ(nullptr, list.FindPluginInfoByGUID("{g}"));
    ASSERT_NE(nullptr, list.FindPluginInfoByGUID("{G}"));
    EXPECT_EQ("PDF", Text(list.FindPluginInfoByGUID("{G}")->m_outputTypes.GetStr(2)));
    std::unique_ptr<CVRReportPluginInfoList> clone(list.Clone());
    EXPECT_EQ(1u, clone->GetCount());
    list.RemovePluginInfoByGUID("{G}");
    EXPECT_EQ(0u, list.GetCount());
}

TEST(CVRReportPluginInfo, CountsBoundedByTheBytesThatRemain) {
    // A record is at least 20 bytes; an output type at least 8.
    const std::string head = Str("") + Str("") + Str("") + Str("");
    // list picks the reader: true gives the bytes to the plug-in list, false to a single record.
    // Zero bytes do as filler because 20 of them are a whole record of four empty texts and no
    // output types, and 8 are an output type with key 0 and empty text.
    struct Row {
        const char* name;
        bool list;
        std::string bytes;
        bool ok;
    } rows[] = {
        {"records at the limit", true, U32(1) + std::string(20, '\0'), true},
        {"records one past", true, U32(2) + std::string(39, '\0'), false},
        {"output types at the limit", false, head + U32(1) + std::string(8, '\0'), true},
        {"output types one past", false, head + U32(2) + std::string(15, '\0'), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CZQReqBuffer b;
        b.AddDetail(row.bytes.data(), static_cast<unsigned>(row.bytes.size()));
        b.ResetCursor();
        if (row.list) {
            CVRReportPluginInfoList list;
            EXPECT_EQ(row.ok, list.ReadMembersFromReqBuffer(b));
        } else {
            CVRReportPluginInfo info;
            EXPECT_EQ(row.ok, info.ReadMembersFromReqBuffer(b));
            // A count of 2 needs 16 bytes and 15 are there. The refusal comes before the first
            // pair is read, so the list stays empty although one pair would have fitted.
            EXPECT_EQ(row.ok ? 1u : 0u, info.m_outputTypes.GetCount());
        }
    }
}

}  // namespace
