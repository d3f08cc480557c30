// Named filter and stored report messages against the bytes their
// definitions give, and what a cut or hostile reply leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "protocol/CMOXRequestGetExternalReportList.h"
#include "protocol/CMOXRequestNamedFilter.h"
#include "protocol/CMOXRequestReport.h"
#include "records/CListReportLineList.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::kNoSession;
using tmoxtest::ReadAll;
using tmoxtest::ReplyHead;
using tmoxtest::Str;
using tmoxtest::Text;
using tmoxtest::U16;
using tmoxtest::U32;
using tmoxtest::U8;
using tmoxtest::Written;

// Members of a default list report named "Files" with record id 4: record
// base, name, public, owner, no rules, type 2, HTML, server value, no style
// sheet; then the list report's sort fields and an empty column array.
const std::string kListReport = U32(4) + U8(0) + U8(0) + Str("Files") + U8(1) + Str("ann") + U32(0) + U32(2) +
                                U32(2) + U32(0xFFFFFFFFu) + Str("") + U32(0) + U8(1) + U8(0) + U32(0xFFFFFFFFu) +
                                U8(0) + U8(0) + U32(4) + U32(0);

CMOXListReport* MakeListReport() {
    auto* report = new CMOXListReport();
    report->SetDBRecordID(4);
    report->m_strName = "Files";
    report->m_strOwner = "ann";
    return report;
}

// Lines of a stand-in list type: a u32 count and one u32 per line.
class NumberLines : public CReportLineList {
public:
    NumberLines() : CReportLineList(kList) {}
    void EmptyListAndDeleteContents() override { m_values.clear(); }
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override {
        buffer += static_cast<unsigned int>(m_values.size());
        for (uint32_t v : m_values) buffer += static_cast<unsigned int>(v);
        return true;
    }
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer& buffer) override {
        unsigned int count = 0;
        if (!buffer.GetDetail(&count) || count > buffer.GetRemaining() / 4) return false;
        m_values.assign(count, 0);
        for (auto& v : m_values) buffer.GetDetail(&v);
        return true;
    }
    std::vector<unsigned int> m_values;
};

// A named filter: the record base (id, modified, marked for deletion), name,
// u32 owner, public, recursive, then the rules as an i32 count (none here).
const std::string kFilter = U32(7) + U8(0) + U8(0) + Str("Mine") + U32(3) + U8(0) + U8(1) + U32(0);

CMOXNamedFilter* MakeFilter() {
    auto* filter = new CMOXNamedFilter();
    filter->SetDBRecordID(7);
    filter->m_name = "Mine";
    filter->m_ownerUserID = 3;
    filter->m_public = false;
    filter->m_recursive = true;
    return filter;
}

TEST(ReportMessages, NamedFilterFetchAddEditAndDelete) {
    CMOXRequestGetNamedFilter get;
    get.m_filterId = 0x01020304u;
    EXPECT_EQ(U32(0x01020304u) + Str(""), Written(get));
    CMOXRequestGetNamedFilter getIn;
    ASSERT_TRUE(ReadAll(U32(9) + Str("t"), getIn));
    EXPECT_EQ(9u, getIn.m_filterId);
    EXPECT_EQ("t", Text(getIn.m_text));

    CMOXRequestGetNamedFilterResp reply;
    reply.m_filter.Adopt(MakeFilter());
    EXPECT_EQ(ReplyHead(0, kNoSession) + U8(1) + kFilter, Written(reply));
    EXPECT_EQ(ReplyHead(0, kNoSession) + U8(0), Written(CMOXRequestGetNamedFilterResp()));
    CMOXRequestGetNamedFilterResp replyIn;
    ASSERT_TRUE(ReadAll(ReplyHead() + U8(1) + kFilter, replyIn));
    ASSERT_NE(nullptr, replyIn.m_filter.Get());
    EXPECT_TRUE(replyIn.m_filter.IsOwned());
    EXPECT_EQ("Mine", Text(replyIn.m_filter.Get()->m_name));
    EXPECT_EQ(3u, replyIn.m_filter.Get()->m_ownerUserID);
    EXPECT_TRUE(replyIn.m_filter.Get()->m_recursive);
    // A filter cut short is not kept.
    CMOXRequestGetNamedFilterResp cut;
    ReadAll(ReplyHead() + U8(1) + kFilter.substr(0, kFilter.size() - 2), cut);
    EXPECT_EQ(nullptr, cut.m_filter.Get());

    // The sender's filter stays the sender's.
    std::unique_ptr<CMOXNamedFilter> mine(MakeFilter());
    {
        CMOXRequestAddEditNamedFilter add;
        add.m_filter.Set(mine.get());
        EXPECT_EQ(U8(1) + kFilter, Written(add));
    }
    EXPECT_EQ("Mine", Text(mine->m_name));
    EXPECT_EQ(U8(0), Written(CMOXRequestAddEditNamedFilter()));
    CMOXRequestAddEditNamedFilter addIn;
    ASSERT_TRUE(ReadAll(U8(1) + kFilter, addIn));
    ASSERT_NE(nullptr, addIn.m_filter.Get());
    EXPECT_TRUE(addIn.m_filter.IsOwned());
    EXPECT_EQ(7u, addIn.m_filter.Get()->GetDBRecordID());

    // The ids as an array of 4-byte items: item size, count, ids.
    CMOXRequestDeleteNamedFilter remove;
    remove.m_filterIds.AddUInt32(7);
    remove.m_filterIds.AddUInt32(0x0A0B0C0Du);
    EXPECT_EQ(U32(4) + U32(2) + U32(7) + U32(0x0A0B0C0Du), Written(remove));
    EXPECT_EQ(U32(4) + U32(0), Written(CMOXRequestDeleteNamedFilter()));
    CMOXRequestDeleteNamedFilter removeIn;
    ASSERT_TRUE(ReadAll(U32(4) + U32(1) + U32(5), removeIn));
    ASSERT_EQ(1u, removeIn.m_filterIds.GetCount());
    EXPECT_EQ(5u, removeIn.m_filterIds.GetUInt32At(1));
}

TEST(ReportMessages, DeleteReportAndStyleSheets) {
    CMOXRequestDeleteReport remove;
    EXPECT_EQ(U32(0xFFFFFFFFu), Written(remove));
    remove.m_reportId = 0x0102u;
    EXPECT_EQ(U32(0x0102u), Written(remove));
    CMOXRequestDeleteReport removeIn;
    ASSERT_TRUE(ReadAll(U32(12), removeIn));
    EXPECT_EQ(12u, removeIn.m_reportId);

    CMOXRequestGetStylesheetsForReportType sheets;
    sheets.m_reportType = 7;
    sheets.m_withIdentifiers = 1;
    EXPECT_EQ(U16(7) + U8(1), Written(sheets));
    EXPECT_EQ(U16(0) + U8(0), Written(CMOXRequestGetStylesheetsForReportType()));
    CMOXRequestGetStylesheetsForReportType sheetsIn;
    ASSERT_TRUE(ReadAll(U16(2) + U8(0), sheetsIn));
    EXPECT_EQ(2, sheetsIn.m_reportType);
    EXPECT_EQ(0, sheetsIn.m_withIdentifiers);

    // Names and identifiers: each a presence byte and an i32-counted list.
    CMOXRequestGetStylesheetsForReportTypeResp reply;
    reply.m_names.Adopt(new CZQStringList())->AddStringToList("Plain");
    reply.m_identifiers.Adopt(new CZQStringList())->AddStringToList("xsl-1");
    const std::string bytes = U8(1) + U32(1) + Str("Plain") + U8(1) + U32(1) + Str("xsl-1");
    EXPECT_EQ(ReplyHead(0, kNoSession) + bytes, Written(reply));
    EXPECT_EQ(ReplyHead(0, kNoSession) + U8(0) + U8(0), Written(CMOXRequestGetStylesheetsForReportTypeResp()));
    CMOXRequestGetStylesheetsForReportTypeResp replyIn;
    ASSERT_TRUE(ReadAll(ReplyHead() + U8(1) + U32(2) + Str("A") + Str("B") + U8(0), replyIn));
    ASSERT_NE(nullptr, replyIn.m_names.Get());
    ASSERT_EQ(2u, replyIn.m_names.Get()->GetCount());
    EXPECT_EQ("B", Text(*replyIn.m_names.Get()->GetStringAt(2)));
    EXPECT_EQ(nullptr, replyIn.m_identifiers.Get());
}

TEST(ReportMessages, ReportListAndAddEdit) {
    EXPECT_EQ("", Written(CMOXRequestGetReportList()));
    CMOXRequestGetReportListResp reply;
    reply.m_reports.Adopt(new CMOXReportList())->AddReport(MakeListReport());
    EXPECT_EQ(ReplyHead(0, kNoSession) + U8(1) + U32(1) + U32(2) + kListReport, Written(reply));
    EXPECT_EQ(ReplyHead(0, kNoSession) + U8(0), Written(CMOXRequestGetReportListResp()));
    CMOXRequestGetReportListResp replyIn;
    ASSERT_TRUE(ReadAll(ReplyHead() + U8(1) + U32(1) + U32(2) + kListReport, replyIn));
    ASSERT_NE(nullptr, replyIn.m_reports.Get());
    ASSERT_EQ(1u, replyIn.m_reports.Get()->GetCount());
    EXPECT_EQ("ann", Text(replyIn.m_reports.Get()->FetchReportAt(1)->m_strOwner));
    // A list cut short is not kept.
    CMOXRequestGetReportListResp cut;
    ReadAll(ReplyHead() + U8(1) + U32(1) + U32(2) + kListReport.substr(0, kListReport.size() - 1), cut);
    EXPECT_EQ(nullptr, cut.m_reports.Get());

    std::unique_ptr<CMOXReport> mine(MakeListReport());
    {
        CMOXRequestAddEditReport add;
        add.m_isNew = 1;
        add.m_report.Set(mine.get());
        EXPECT_EQ(U8(1) + U8(1) + U32(2) + kListReport, Written(add));
    }
    EXPECT_EQ("Files", Text(mine->m_strName));
    EXPECT_EQ(U8(0) + U8(0), Written(CMOXRequestAddEditReport()));
    CMOXRequestAddEditReport addIn;
    ASSERT_TRUE(ReadAll(U8(0) + U8(1) + U32(2) + kListReport, addIn));
    ASSERT_NE(nullptr, addIn.m_report.Get());
    EXPECT_TRUE(addIn.m_report.IsOwned());
    EXPECT_EQ(kReportTypeList, addIn.m_report.Get()->GetReportType());
    CMOXRequestAddEditReport unknown;
    ReadAll(U8(0) + U8(1) + U32(7) + kListReport, unknown);
    EXPECT_EQ(nullptr, unknown.m_report.Get());
}

TEST(ReportMessages, GenerateStoredAndQuickReports) {
    // A stored report: the id, no definition, the two location strings.
    CMOXRequestGenerateReport stored;
    stored.m_reportId = 4;
    stored.m_currentBranch = "dev";
    EXPECT_EQ(U32(4) + U8(0) + Str("dev") + Str(""), Written(stored));
    EXPECT_EQ(U32(0) + U8(0) + Str("") + Str(""), Written(CMOXRequestGenerateReport()));
    std::unique_ptr<CMOXReport> mine(MakeListReport());
    CMOXRequestGenerateReport quick;
    quick.m_reportId = CMOXRequestGenerateReport::kQuickReportId;
    quick.m_report.Set(mine.get());
    const std::string quickBytes = U32(0xFFFFFFFFu) + U8(1) + U32(2) + kListReport + Str("") + Str("$/Main");
    quick.m_currentRepository = "$/Main";
    EXPECT_EQ(quickBytes, Written(quick));
    CMOXRequestGenerateReport quickIn;
    ASSERT_TRUE(ReadAll(quickBytes, quickIn));
    ASSERT_NE(nullptr, quickIn.m_report.Get());
    EXPECT_EQ("$/Main", Text(quickIn.m_currentRepository));

    // Lines behind their presence byte and type, then the report text.
    CMOXRequestGenerateReportResp reply;
    static_cast<NumberLines*>(reply.m_lines.Adopt(new NumberLines()))->m_values = {7, 9};
    reply.m_reportText = "sheet";
    EXPECT_EQ(ReplyHead(0, kNoSession) + U8(1) + U32(4) + U32(2) + U32(7) + U32(9) + Str("sheet"), Written(reply));
    EXPECT_EQ(ReplyHead(0, kNoSession) + U8(0) + Str(""), Written(CMOXRequestGenerateReportResp()));
    // A list report's lines: a count, then per line its branch and item.
    CListReportLineList sent;
    sent.AddLine(new CListReportLine("Main", new CMOXFileListObj()));
    CZQReqBuffer body;
    sent.WriteToReqBuffer(body);
    const std::string lines = U8(1) + U32(4) + tmoxtest::Details(body) + Str("sheet");
    CMOXRequestGenerateReportResp replyIn;
    ASSERT_TRUE(ReadAll(ReplyHead() + lines, replyIn));
    ASSERT_NE(nullptr, replyIn.m_lines.Get());
    EXPECT_EQ(CReportLineList::kList, replyIn.m_lines.Get()->GetReportLineListType());
    EXPECT_EQ(1u, static_cast<CListReportLineList*>(replyIn.m_lines.Get())->GetCount());
    EXPECT_EQ("sheet", Text(replyIn.m_reportText));
    // Types outside 1 to 7 read as no lines.
    for (uint32_t type : {0u, 8u, 0xFFFFFFFFu}) {
        CMOXRequestGenerateReportResp other;
        ReadAll(ReplyHead() + U8(1) + U32(type) + U32(0) + Str(""), other);
        EXPECT_EQ(nullptr, other.m_lines.Get()) << type;
    }
    // Lines cut short are not kept.
    CMOXRequestGenerateReportResp cut;
    ReadAll(ReplyHead() + U8(1) + U32(4) + U32(2) + U32(7), cut);
    EXPECT_EQ(nullptr, cut.m_lines.Get());
}

TEST(ReportMessages, ReportingServicesAndExternalReports) {
    EXPECT_EQ("", Written(CMOXRequestGetReportingServiceList()));
    const std::string record = Str("{G}") + Str("") + Str("Charts") + Str("d") + U32(1) + U32(1) + Str("PDF");
    CMOXRequestGetReportingServiceListResp services;
    auto* info = new CVRReportPluginInfo();
    info->m_guid = "{G}";
    info->m_name = "Charts";
    info->m_description = "d";
    info->m_outputTypes.SetStr(1, "PDF");
    services.m_services.InsertPluginInfo(info);
    EXPECT_EQ(ReplyHead(0, kNoSession) + U32(1) + record, Written(services));
    CMOXRequestGetReportingServiceListResp servicesIn;
    ASSERT_TRUE(ReadAll(ReplyHead() + U32(1) + record, servicesIn));
    ASSERT_EQ(1u, servicesIn.m_services.GetCount());
    EXPECT_EQ("Charts", Text(servicesIn.m_services.FetchAt(1)->m_name));

    CMOXRequestGetReportPluginInfoResp one;
    one.m_info.CopyFrom(*info);
    EXPECT_EQ(ReplyHead(0, kNoSession) + record, Written(one));
    CMOXRequestGetReportPluginInfoResp oneIn;
    ASSERT_TRUE(ReadAll(ReplyHead() + record, oneIn));
    EXPECT_EQ("{G}", Text(oneIn.m_info.m_guid));

    CMOXRequestGetExternalReportListResp reports;
    const std::string descriptor = Str("a") + Str("b") + Str("c") + Str("d") + Str("e");
    CMOXRequestGetExternalReportListResp reportsIn;
    ASSERT_TRUE(ReadAll(ReplyHead() + U32(1) + descriptor, reportsIn));
    ASSERT_EQ(1u, reportsIn.m_reports.GetCount());
    EXPECT_EQ("e", Text(reportsIn.m_reports.FetchAt(1)->m_title));
    EXPECT_EQ(ReplyHead(0, kNoSession) + U32(0), Written(reports));
    CMOXRequestGetExternalReportListResp cut;
    ReadAll(ReplyHead() + U32(2) + descriptor, cut);
    EXPECT_EQ(0u, cut.m_reports.GetCount());
}

TEST(ReportMessages, HistoryReportRequestAndLines) {
    // Branch, path, the filter (42 flags, users, two date-times), then the
    // include-all, recursive and third flag.
    std::string flags(42, '\0');
    flags[3] = 1;
    const std::string filter = flags + U32(0) + tmoxtest::Date(false, 0) + tmoxtest::Date(false, 0);
    CMOXRequestHistoryReport ask("Main", "Main/src");
    ask.m_filter.AddEventToFilter(3);
    ask.m_includeAllRepositories = 0;
    EXPECT_EQ(Str("Main") + Str("Main/src") + filter + U8(0) + U8(1) + U8(1), Written(ask));
    CMOXRequestHistoryReport askIn;
    ASSERT_TRUE(ReadAll(Str("B") + Str("P") + filter + U8(1) + U8(0) + U8(1), askIn));
    EXPECT_TRUE(askIn.m_filter.IsEventIncludedInFilter(3));
    EXPECT_EQ(0, askIn.m_recursive);

    // A line: item type, name, path, the events (none: count 0), file type.
    const std::string line = U32(3) + Str("a.c") + Str("Main/src/a.c") + U32(0) + U16(2);
    CMOXRequestHistoryReportResp reply;
    reply.m_lines.Adopt(new CHistoryReportLineList())->AddReportLine(3, "a.c", "Main/src/a.c", 2);
    EXPECT_EQ(ReplyHead(0, kNoSession) + U8(1) + U32(1) + line, Written(reply));
    struct Row {
        const char* name;
        std::string body;
        uint32_t lines;
    } rows[] = {
        {"one line", U32(1) + line, 1},
        // A line is at least 18 bytes; an event count of -1 is no list.
        {"count at the limit", U32(1) + U32(1) + Str("") + Str("") + U32(0xFFFFFFFFu) + U16(0), 1},
        {"count one past", U32(2) + std::string(35, '\0'), 0},
        {"line cut short", U32(1) + line.substr(0, line.size() - 1), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXRequestHistoryReportResp in;
        ReadAll(ReplyHead() + U8(1) + row.body, in);
        EXPECT_EQ(row.lines, in.m_lines.Get() ? in.m_lines.Get()->GetCount() : 0u);
    }
    // The generate reply builds history lines by their type.
    CMOXRequestGenerateReportResp generated;
    ASSERT_TRUE(ReadAll(ReplyHead() + U8(1) + U32(1) + U32(1) + line + Str(""), generated));
    auto* history = dynamic_cast<CHistoryReportLineList*>(generated.m_lines.Get());
    ASSERT_NE(nullptr, history);
    EXPECT_EQ("Main/src/a.c", Text(history->GetHistoryReportLineAt(1)->m_path));
    EXPECT_EQ(1u, history->GetItemTypeCount(CHistoryReportLine::kFile));
}

}  // namespace
