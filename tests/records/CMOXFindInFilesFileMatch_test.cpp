#include "records/CMOXFindInFilesFileMatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXFileListObj.h"
#include "records/CMOXFindInFilesUnprocessedMatch.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

CMOXFindInFilesFileMatch* Match(const char* repo, const char* name, int lines) {
    auto* m = new CMOXFindInFilesFileMatch();
    m->m_flags = CMOXFindInFilesFileMatch::kLineCut;
    m->m_relevance = 70;
    for (int i = 1; i <= lines; ++i) {
        auto* line = new CMOXFindInFilesLineMatch();
        line->m_lineNumber = static_cast<uint32_t>(i);
        line->m_text = CZQString("abcabc");
        line->AddOffset(0, 3);
        line->AddOffset(3, 6);
        m->AddFindInFilesLineMatch(line);
    }
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = CZQString(repo);
    item->m_name = CZQString(name);
    m->SetFileListObj(item);
    return m;
}

}  // namespace

TEST(CMOXFindInFilesSearchOptions, LimitIsKeptInRangeAndEveryFieldTravels) {
    struct Row {
        uint32_t given, kept;
    } rows[] = {{0, 50}, {49, 50}, {50, 50}, {1000, 1000}, {1001, 1000}, {70, 70}};
    for (const Row& row : rows) {
        CMOXFindInFilesSearchOptions o;
        o.SetSearchLimit(row.given);
        EXPECT_EQ(row.kept, o.GetSearchLimit()) << row.given;
    }
    CMOXFindInFilesSearchOptions out;
    out.m_branch = "Main";
    out.m_repository = "Main/src";
    out.m_searchText = "lgpl";
    out.SetSearchLimit(200);
    out.m_recursive = 1;
    out.m_regularExpression = 1;
    out.m_includedExtensions.AddStringToList(CZQString(".c"));
    out.m_excludedExtensions.AddStringToList(CZQString(".o"));
    out.m_cloakedRepositories.AddStringToList(CZQString("Main/src/old"));
    std::unique_ptr<CMOXFindInFilesSearchOptions> copy(out.Clone());
    EXPECT_EQ("Main/src", Text(copy->m_repository));
    EXPECT_EQ(200u, copy->GetSearchLimit());
    EXPECT_EQ(1, copy->m_regularExpression);
    EXPECT_EQ(0, copy->m_wildcards);
    ASSERT_EQ(1u, copy->m_cloakedRepositories.GetCount());
    // Reading appends to the lists.
    copy->CopyFrom(out);
    EXPECT_EQ(2u, copy->m_includedExtensions.GetCount());
    copy->Clear();
    EXPECT_EQ(0u, copy->m_includedExtensions.GetCount());
    EXPECT_EQ(50u, copy->GetSearchLimit());
}

TEST(CMOXFindInFilesFileMatch, WireFormsRoundTrip) {
    const tmoxtest::RoundTripRow rows[] = {
        {"file match list",
         [](CZQReqBuffer& b) {
             CMOXFindInFilesFileMatchList list;
             list.AddMOXFindInFilesFileMatch(Match("Main", "a.c", 2));
             list.AddMOXFindInFilesFileMatch(new CMOXFindInFilesFileMatch());
             list.WriteToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXFindInFilesFileMatchList list;
             EXPECT_TRUE(list.ReadFromReqBuffer(in));
             ASSERT_EQ(2u, list.GetCount());
             const CMOXFindInFilesFileMatch* m = list.FetchMOXFindInFilesFileMatchAt(1);
             EXPECT_EQ(2u, m->GetMatchedLinesCount());
             EXPECT_EQ(2u, m->GetFindInFilesLineMatchAt(2)->m_lineNumber);
             EXPECT_EQ("a.c", Text(m->GetFileListObj()->m_name));
             EXPECT_EQ(nullptr, list.FetchMOXFindInFilesFileMatchAt(3));
             std::unique_ptr<CMOXFindInFilesFileMatchList> copy(list.Clone());
             copy->WriteToReqBuffer(out);
         }},
        {"unprocessed matches",
         [](CZQReqBuffer& b) {
             CMOXFindInFilesUnprocessedMatchList list;
             for (uint32_t id : {7u, 3u, 4000000000u}) {
                 auto* m = new CMOXFindInFilesUnprocessedMatch();
                 m->m_branchFileId = id;
                 m->m_version = 2;
                 list.AddMOXFindInFilesUnprocessedMatch(m);
             }
             list.WriteToReqBuffer(b);
             EXPECT_EQ(4u + 3u * 13u, b.GetDetailLength());
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXFindInFilesUnprocessedMatchList list;
             EXPECT_TRUE(list.ReadFromReqBuffer(in));
             std::unique_ptr<CMOXFindInFilesUnprocessedMatchList> copy(list.Clone());
             copy->WriteToReqBuffer(out);
         }},
    };
    tmoxtest::ExpectRoundTrips(rows);

    // An empty match: flags, relevance and two absent parts.
    CZQReqBuffer empty;
    CMOXFindInFilesFileMatch().WriteMembersToReqBuffer(empty);
    EXPECT_EQ(std::string("\x00\x00\xff\xff\xff\xff\x00\x00", 8), tmoxtest::Details(empty));
}

TEST(CMOXFindInFilesFileMatch, AbsentOrOversizedListsReadNothing) {
    CZQReqBuffer absent;
    absent += -1;
    absent.ResetCursor();
    CMOXFindInFilesFileMatchList files;
    EXPECT_FALSE(files.ReadFromReqBuffer(absent));
    EXPECT_EQ(0u, files.GetCount());
    // A count far beyond the bytes that remain reserves nothing for it.
    CZQReqBuffer huge;
    huge += 100000000;
    huge += 5;
    huge.ResetCursor();
    CMOXFindInFilesUnprocessedMatchList pending;
    EXPECT_FALSE(pending.ReadFromReqBuffer(huge));
    EXPECT_EQ(0u, pending.GetCount());
}

TEST(CMOXFindInFilesUnprocessedMatchList, SortsAndFindsByBranchFileID) {
    CMOXFindInFilesUnprocessedMatchList list;
    for (uint32_t id : {7u, 3u, 4000000000u}) {
        auto* m = new CMOXFindInFilesUnprocessedMatch();
        m->m_branchFileId = id;
        list.AddMOXFindInFilesUnprocessedMatch(m);
    }
    EXPECT_EQ(nullptr, list.FindByBranchFileID(5));
    list.SortOnBranchFileID();
    ASSERT_EQ(3u, list.GetCount());
    EXPECT_EQ(3u, list.FetchMOXFindInFilesUnprocessedMatchAt(1)->m_branchFileId);
    EXPECT_EQ(7u, list.FetchMOXFindInFilesUnprocessedMatchAt(2)->m_branchFileId);
    EXPECT_EQ(4000000000u, list.FetchMOXFindInFilesUnprocessedMatchAt(3)->m_branchFileId);
    EXPECT_EQ(nullptr, list.FindByBranchFileID(5));
    EXPECT_EQ(list.FetchMOXFindInFilesUnprocessedMatchAt(2), list.FindByBranchFileID(7));
}
