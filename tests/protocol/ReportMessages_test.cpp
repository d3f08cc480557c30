// Named filter and stored report messages against the bytes their
// definitions give, and what a cut or hostile reply leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "protocol/CMOXRequestNamedFilter.h"
#include "protocol/CMOXRequestReport.h"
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

}  // namespace
