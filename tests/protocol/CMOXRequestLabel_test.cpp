#include "protocol/CMOXRequestLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXRule.h"
#include "protocol/CMOXRequestLabeledFilesReport.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Writes a message's details and reads them into another of the same class.
template <class T>
void Reread(const T& out, T& in, CZQReqBuffer* keep = nullptr) {
    CZQReqBuffer buffer;
    out.GetRequestDetailsIntoBuffer(buffer);
    buffer.ResetCursor();
    EXPECT_EQ(0, in.GetRequestDetailsFromBuffer(buffer));
    EXPECT_EQ(0u, buffer.GetRemaining());
    if (keep) {
        keep->ResetCursor();
        out.GetRequestDetailsIntoBuffer(*keep);
    }
}

template <class T>
tmoxtest::RoundTripRow Row(const char* kind, std::function<void(T&)> fill) {
    return {kind,
            [fill](CZQReqBuffer& b) {
                T m;
                fill(m);
                m.GetRequestDetailsIntoBuffer(b);
            },
            [](CZQReqBuffer& in, CZQReqBuffer& out) {
                T m;
                m.GetRequestDetailsFromBuffer(in);
                m.GetRequestDetailsIntoBuffer(out);
            }};
}

CMOXEnhancedLabelList* TwoLabels() {
    auto* list = new CMOXEnhancedLabelList();
    list->AddMOXLabelToList(new CMOXEnhancedLabel(7, 0, 0xFFFFFFFFu, false, CZQString("Rel"), CZQString("d")),
                            true);
    list->AddMOXLabelToList(new CMOXEnhancedLabel(8, 0, 3, true, CZQString("Beta"), CZQString()), true);
    return list;
}

}  // namespace

TEST(LabelMessages, EveryMessageReadsBackWhatItWrote) {
    const tmoxtest::RoundTripRow rows[] = {
        Row<CMOXRequestLabelFileOrDirectory>("apply",
                                             [](CMOXRequestLabelFileOrDirectory& m) {
                                                 m.m_items.AddStringToList(CZQString("a.c"));
                                                 m.m_items.AddStringToList(CZQString("/"));
                                                 m.m_fileIds = {4, 5};
                                                 m.m_versions = {1, 2};
                                                 m.m_branch = "Dev";
                                                 m.m_comment = "why";
                                                 m.m_label = "Rel";
                                                 m.m_repository = "Main/sub";
                                                 m.m_version = "3";
                                                 m.m_recursive = 1;
                                                 m.m_apply = 0;
                                                 m.m_timestamp.SetDateTimeFromSeconds(1000000);
                                             }),
        Row<CMOXRequestUpdateLabel>("update",
                                    [](CMOXRequestUpdateLabel& m) {
                                        m.m_currentName = "old";
                                        m.m_name = "new";
                                        m.m_mainline = "Main";
                                        m.m_branch = "Dev";
                                        m.m_nameChanged = 1;
                                    }),
        Row<CMOXRequestUpdateLabelResp>("update reply",
                                        [](CMOXRequestUpdateLabelResp& m) { m.m_labelId = 9; }),
        Row<CMOXRequestDeleteLabel>("delete",
                                    [](CMOXRequestDeleteLabel& m) {
                                        m.m_name = "Rel";
                                        m.m_mainline = "Main";
                                    }),
        Row<CMOXRequestGetEnhancedLabelList>("list",
                                             [](CMOXRequestGetEnhancedLabelList& m) {
                                                 m.m_mainline = "Main/sub";
                                                 m.m_branch = "Dev";
                                             }),
        Row<CMOXRequestGetEnhancedLabelListResp>("list reply",
                                                 [](CMOXRequestGetEnhancedLabelListResp& m) {
                                                     m.m_labels.Adopt(TwoLabels());
                                                     m.m_legacyLabelsPending = 1;
                                                 }),
        Row<CMOXRequestSearchLabelResp>("search reply",
                                        [](CMOXRequestSearchLabelResp& m) { m.m_labels.Adopt(TwoLabels()); }),
        Row<CMOXRequestLabeledFilesReport>("report",
                                           [](CMOXRequestLabeledFilesReport& m) {
                                               m.m_repository = "Main";
                                               m.m_label = "Rel";
                                               m.m_recursive = 0;
                                           }),
    };
    tmoxtest::ExpectRoundTrips(rows);
}

TEST(LabelMessages, DefaultsAsSentWithoutChanges) {
    CMOXRequestLabelFileOrDirectory apply;
    CZQReqBuffer b;
    apply.GetRequestDetailsIntoBuffer(b);
    b.ResetCursor();
    int count = -1;
    unsigned int reserved = 1, ids = 1, versions = 1;
    ASSERT_TRUE(b.GetDetail(&count));
    EXPECT_EQ(0, count);  // no items
    ASSERT_TRUE(b.GetDetail(&reserved) && b.GetDetail(&ids) && b.GetDetail(&versions));
    EXPECT_EQ(0u, reserved);
    EXPECT_EQ(0u, ids);
    EXPECT_EQ(0u, versions);
    EXPECT_EQ(1, apply.m_apply);
    EXPECT_EQ(0, apply.m_recursive);
    EXPECT_FALSE(apply.m_timestamp.IsDateTimeSet());

    CMOXRequestUpdateLabel update;
    EXPECT_EQ(0xFFFFFFFFu, update.m_labelId);
    EXPECT_EQ(0xFFFFFFFFu, update.m_mainlineId);
    EXPECT_EQ(0xFFFFFFFFu, update.m_branchId);
    CMOXRequestUpdateLabelResp reply, back;
    Reread(reply, back);
    EXPECT_EQ(0xFFFFFFFFu, back.m_labelId);
    CMOXRequestGetEnhancedLabelList list;
    EXPECT_EQ(0xFFFFFFFFu, list.m_reserved);
    CMOXRequestLabeledFilesReport report;
    EXPECT_EQ(1, report.m_recursive);
}

TEST(LabelMessages, SearchRulesIncludingTheBranchAndRepositoryRuleTravel) {
    CMOXRuleList rules;
    auto* text = new CMOXTextRule(0);
    text->m_pattern = "a.c";
    rules.AddRule(text);
    auto* where = new CMOXBranchRepoRule();
    where->m_branchID = 12;
    where->m_repository = "Main/sub";
    where->m_recursive = 1;
    rules.AddRule(where);
    CMOXRequestSearchLabel search, back;
    search.m_rules.Set(&rules);
    search.m_mainline = "Main";
    Reread(search, back);
    search.m_rules.Set(nullptr);
    ASSERT_NE(nullptr, back.m_rules.Get());
    ASSERT_EQ(2u, back.m_rules.Get()->GetCount());
    const auto* rule = dynamic_cast<const CMOXBranchRepoRule*>(back.m_rules.Get()->FetchRuleAt(2));
    ASSERT_NE(nullptr, rule);
    EXPECT_EQ(12u, rule->m_branchID);
    EXPECT_EQ("Main/sub", Text(rule->m_repository));
    EXPECT_EQ(1, rule->m_recursive);
    EXPECT_EQ("Main", Text(back.m_mainline));
    EXPECT_EQ("in branch [<Unknown Branch>] and repository [Main/sub] [recursively]",
              Text(rule->GetSummaryText(CZQString(), false)));
}

TEST(LabelMessages, HostileCountsAreRefusedBeforeAnythingIsAllocated) {
    struct Case {
        const char* kind;
        std::function<void(CZQReqBuffer&)> write;
        std::function<int(CZQReqBuffer&)> read;
    } cases[] = {
        {"id list count",
         [](CZQReqBuffer& b) {
             b += 0;  // no items
             b += 0u;
             b += 0x7FFFFFFF;  // file ids announced, none follow
         },
         [](CZQReqBuffer& b) {
             CMOXRequestLabelFileOrDirectory m;
             return m.GetRequestDetailsFromBuffer(b);
         }},
        {"rule count",
         [](CZQReqBuffer& b) {
             b += static_cast<unsigned char>(1);
             b += 0x10000000;
         },
         [](CZQReqBuffer& b) {
             CMOXRequestSearchLabel m;
             const int rc = m.GetRequestDetailsFromBuffer(b);
             EXPECT_EQ(nullptr, m.m_rules.Get());
             return rc;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CZQReqBuffer b;
        c.write(b);
        b.ResetCursor();
        EXPECT_NE(0, c.read(b));
    }
    // A report tree whose child count passes the bytes: no tree at all.
    CZQReqBuffer b;
    CZQRequestResponse base(CMOXRequestLabeledFilesReport::kType);
    base.GetRequestDetailsIntoBuffer(b);
    b += static_cast<unsigned char>(1);
    b += CZQString("Main");
    b += 0u;           // files
    b += 0x00FFFFFFu;  // children announced, none follow
    b.ResetCursor();
    CMOXRequestLabeledFilesReportResp reply;
    reply.GetRequestDetailsFromBuffer(b);
    EXPECT_EQ(nullptr, reply.m_tree.Get());
}
