#include "protocol/CMOXRequestGetFilteredFileList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "support/TestSupport.h"

namespace {

std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    EXPECT_EQ(0, r.ConvertRequestToBuffer(&b, true));
    return std::unique_ptr<CZQReqBuffer>(b);
}

using tmoxtest::Text;

CMOXNamedFilter* NameFilter(const char* pattern) {
    auto* filter = new CMOXNamedFilter();
    filter->m_recursive = true;
    auto* rule = new CMOXTextRule(CMOXRule::kFieldFileName);
    rule->m_pattern = CZQString(pattern);
    filter->Rules().AddRule(rule);
    return filter;
}

}  // namespace

TEST(CMOXRequestGetFilteredFileList, RequestKeepsTheListFieldsThenItsOwn) {
    struct Row {
        const char* name;
        bool withFilter;
    } rows[] = {{"with a filter", true}, {"without a filter", false}};
    for (const Row& row : rows) {
        CMOXRequestGetFilteredFileList out;
        out.m_recursive = 1;
        out.m_repository = "Main/src";
        out.m_branch = "Main";
        out.m_fileName = "*.c";
        out.m_checkedOutOnly = 1;
        out.m_checkoutUser = "ann";
        out.m_fifthFlag = 1;
        out.m_filterRepository = "Main/src";
        out.m_secondNumber = 2;
        out.m_progressCount = 9;
        out.m_text = "Mine";
        if (row.withFilter) out.SetFilter(NameFilter("*.c"));
        auto b = ToBuffer(out);
        CZQRequestCreator create = CZQRequestFactory::Find(CZQRequestFactory::kRequest,
                                                           CMOXRequestGetFilteredFileList::kFilteredType);
        ASSERT_NE(nullptr, create);
        std::unique_ptr<CZQRequest> made(create());
        auto* in = dynamic_cast<CMOXRequestGetFilteredFileList*>(made.get());
        ASSERT_NE(nullptr, in) << row.name;
        in->ConvertBufferToRequest(*b);
        EXPECT_EQ("Main/src", Text(in->m_repository)) << row.name;
        EXPECT_EQ("*.c", Text(in->m_fileName));
        EXPECT_EQ(1, in->m_checkedOutOnly);
        EXPECT_EQ("ann", Text(in->m_checkoutUser));
        EXPECT_EQ(1, in->m_fifthFlag);
        EXPECT_EQ("Main/src", Text(in->m_filterRepository));
        EXPECT_EQ(0, in->m_firstNumber);
        EXPECT_EQ(2, in->m_secondNumber);
        EXPECT_EQ(9u, in->m_progressCount);
        EXPECT_EQ("Mine", Text(in->m_text));
        ASSERT_EQ(row.withFilter, in->GetFilter() != nullptr) << row.name;
        if (row.withFilter) {
            EXPECT_TRUE(in->GetFilter()->m_recursive);
            ASSERT_EQ(1u, in->GetFilter()->Rules().GetCount());
            EXPECT_EQ(CMOXRule::kRuleText, in->GetFilter()->Rules().FetchRuleAt(1)->GetRuleType());
        }
        EXPECT_EQ(0u, b->GetRemaining());
    }
}

TEST(CMOXRequestGetFilteredFileList, ReplyCarriesFilesResumePointAndFilter) {
    CMOXRequestGetFilteredFileListResp out;
    auto* list = new CMOXFileList();
    auto* file = new CMOXFileListObj();
    file->m_repositoryPath = "Main";
    file->m_name = "a.c";
    list->AddMOXFileListObjToList(file, false, false);
    out.SetFileList(list);
    out.m_resultText = "MID-7";
    out.m_hasResumePoint = true;
    out.m_resumePoint = "Main/src/b";
    out.m_progressCount = 3;
    out.SetFilter(NameFilter("a*"));
    CZQReqBuffer b;
    out.GetRequestDetailsIntoBuffer(b);
    b.ResetCursor();
    CZQRequestCreator create =
        CZQRequestFactory::Find(CZQRequestFactory::kResponse, CMOXRequestGetFilteredFileList::kFilteredType);
    ASSERT_NE(nullptr, create);
    std::unique_ptr<CZQRequest> made(create());
    EXPECT_NE(nullptr, dynamic_cast<CMOXRequestGetFilteredFileListResp*>(made.get()));
    CMOXRequestGetFilteredFileListResp in;
    in.GetRequestDetailsFromBuffer(b);
    ASSERT_NE(nullptr, in.GetFileList());
    EXPECT_EQ(1u, in.GetFileList()->GetCount());
    EXPECT_EQ("MID-7", Text(in.m_resultText));
    EXPECT_TRUE(in.m_hasResumePoint);
    EXPECT_EQ("Main/src/b", Text(in.m_resumePoint));
    EXPECT_EQ(3u, in.m_progressCount);
    ASSERT_NE(nullptr, in.GetFilter());
    EXPECT_EQ(0u, b.GetRemaining());

    // A filter cut short is dropped; the rest of the reply stays.
    CZQReqBuffer cut;
    out.GetRequestDetailsIntoBuffer(cut);
    CZQReqBuffer shorter;
    shorter.AddDetail(cut.GetData() + CZQReqBuffer::kHeaderSize, cut.GetDetailLength() - 3);
    shorter.ResetCursor();
    CMOXRequestGetFilteredFileListResp partial;
    partial.GetRequestDetailsFromBuffer(shorter);
    EXPECT_EQ(nullptr, partial.GetFilter());
    EXPECT_EQ("Main/src/b", Text(partial.m_resumePoint));

    // Any presence byte but 0 says the record follows.
    CZQReqBuffer whole;
    out.GetRequestDetailsIntoBuffer(whole);
    std::string bytes(reinterpret_cast<const char*>(whole.GetData()) + CZQReqBuffer::kHeaderSize,
                      whole.GetDetailLength());
    const std::string resume = std::string("\x0a\0\0\0", 4) + "Main/src/b" + std::string("\x03\0\0\0", 4);
    const size_t at = bytes.find(resume);
    ASSERT_NE(std::string::npos, at);
    ASSERT_EQ(1, bytes[at - 1]);
    ASSERT_EQ(1, bytes[at + resume.size()]);
    bytes[at - 1] = 2;
    bytes[at + resume.size()] = 2;
    CZQReqBuffer twos;
    twos.AddDetail(bytes.data(), static_cast<unsigned int>(bytes.size()));
    twos.ResetCursor();
    CMOXRequestGetFilteredFileListResp marked;
    marked.GetRequestDetailsFromBuffer(twos);
    EXPECT_TRUE(marked.m_hasResumePoint);
    EXPECT_EQ("Main/src/b", Text(marked.m_resumePoint));
    EXPECT_EQ(3u, marked.m_progressCount);
    EXPECT_NE(nullptr, marked.GetFilter());
}
