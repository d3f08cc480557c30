// Round trips of the difference, annotation and find-in-files messages.
#include "protocol/CMOXRequestGetFileVersionDiff.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXAnnotationParameters.h"
#include "records/structDiffReportOptions.h"
#include "protocol/CMOXRequestFindInFiles.h"
#include "protocol/CMOXRequestGetAnnotation.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Gives the written fields as a string, so two messages can be compared byte for byte without
// reading each field.
template <class T>
std::string DetailsOf(const T& message) {
    CZQReqBuffer b;
    message.GetRequestDetailsIntoBuffer(b);
    return tmoxtest::Details(b);
}

// Writes a message's details and reads them into a fresh one.
template <class T>
void Reread(const T& out, T& in) {
    CZQReqBuffer b;
    out.GetRequestDetailsIntoBuffer(b);
    // The same buffer was just written, so reading must start again from its first byte.
    b.ResetCursor();
    in.GetRequestDetailsFromBuffer(b);
    // Leftover bytes mean that the reader knows fewer fields than the writer.
    EXPECT_EQ(0u, b.GetRemaining());
}

}  // namespace

TEST(CMOXRequestGetFileVersionDiff, DefaultsAndOptionsOnTheWire) {
    CMOXRequestGetFileVersionDiff request;
    // Five empty strings, then the defaults.
    const std::string strings(20, '\0');
    // The explicit lengths are needed because the literals hold zero bytes: without the 10, the
    // string would end after its first byte. An empty string is a four-byte zero length, so five
    // make the 20 bytes in front, and the whole message is 20 + 10 + 4 + 5 = 39 bytes.
    EXPECT_EQ(strings + std::string("\x01\x00\x00\x00\x00\x03\x00\x00\x00\x01", 10) + std::string(4, '\0') +
                  std::string(5, '\0'),
              DetailsOf(request));
    structDiffReportOptions options;
    options.ignoreCase = true;
    options.ignoreBlankLines = true;
    // A negative number shows that the sign survives the wire.
    options.contextLines = -2;
    options.unifiedFormat = false;
    // The options are spread over separate fields of the request, where true becomes 1 and false
    // 0. That is why the checks below read them one by one. ignoreWhitespace is not set above and
    // arrives as 0.
    request.SetReportOptions(options);
    request.m_filePath = "Main/a.txt";
    request.m_secondVersion = "3";
    CMOXRequestGetFileVersionDiff in;
    Reread(request, in);
    EXPECT_EQ("Main/a.txt", Text(in.m_filePath));
    EXPECT_EQ("3", Text(in.m_secondVersion));
    EXPECT_EQ(1, in.m_ignoreCase);
    EXPECT_EQ(0, in.m_ignoreWhitespace);
    EXPECT_EQ(1, in.m_ignoreBlankLines);
    EXPECT_EQ(-2, in.m_contextLines);
    EXPECT_EQ(0, in.m_unified);

    CMOXRequestGetFileVersionDiffResp reply;
    reply.m_differenceText = "@@ -1 +1 @@";
    CMOXRequestGetFileVersionDiffResp back;
    Reread(reply, back);
    EXPECT_EQ("@@ -1 +1 @@", Text(back.m_differenceText));
    // The reply was given text only, so the other form of the difference stays null after the
    // read.
    EXPECT_EQ(nullptr, back.m_contentDifference.Get());
}

TEST(CMOXRequestGetAnnotation, ParametersAreRequiredAndStayTheCallers) {
    // One stack object serves every request in this test, so no request may delete it. The two
    // data objects made with new are left to it.
    CMOXAnnotationParameters parameters(1, new CMOXAnnotationParameterData_HistoricVersion(4),
                                        new CMOXAnnotationParameterData_Label(CZQString("L")));
    // The first row is complete and each later row lacks one thing: the path, the branch or the
    // parameters. A request is valid only with all three.
    struct Row {
        const char* path;
        const char* branch;
        bool withParameters;
        bool valid;
    } rows[] = {{"Main/a.txt", "Main", true, true},
                {"", "Main", true, false},
                {"Main/a.txt", "", true, false},
                {"Main/a.txt", "Main", false, false}};
    for (const Row& row : rows) {
        CMOXRequestGetAnnotation request;
        request.m_filePath = row.path;
        request.m_branch = row.branch;
        // Skipped in the last row, which leaves the request without parameters.
        if (row.withParameters) request.SetParameters(&parameters);
        EXPECT_EQ(row.valid, request.ValidateRequestDetails()) << row.path << "|" << row.branch;
    }
    CMOXRequestGetAnnotation request;
    request.m_filePath = "Main/a.txt";
    request.m_branch = "Main";
    request.SetParameters(&parameters);
    CMOXRequestGetAnnotation in;
    Reread(request, in);
    // No parameters were set on this message, so the object was built by the read and is not the
    // one above.
    ASSERT_NE(nullptr, in.GetParameters());
    EXPECT_EQ("L", Text(in.GetParameters()->GetLabelForStartingData()));
    // Writing the copy again and comparing bytes covers the parts of the parameters that have no
    // check of their own.
    EXPECT_EQ(DetailsOf(request), DetailsOf(in));

    CMOXRequestGetAnnotationResp reply;
    auto* lines = new CMOXAnnotationLineList();
    lines->AddAnnotationLineToList(new CMOXAnnotationLine(CZQString("one"), 1, 1));
    // The holder takes over the list, and the list its line, so neither is deleted here.
    reply.m_lines.Adopt(lines);
    // An empty list still counts as present and must not come back as null.
    reply.m_events.Adopt(new CMOXAnnotationEventDataList());
    CMOXRequestGetAnnotationResp back;
    Reread(reply, back);
    ASSERT_NE(nullptr, back.m_lines.Get());
    ASSERT_NE(nullptr, back.m_events.Get());
    EXPECT_EQ("one", Text(back.m_lines.Get()->FetchAnnotationLineAt(1)->m_content));
    // A reply without the lists reads as none.
    CMOXRequestGetAnnotationResp none, noneBack;
    Reread(none, noneBack);
    EXPECT_EQ(nullptr, noneBack.m_lines.Get());
}

TEST(CMOXRequestFindInFiles, PagingStateTravelsBothWays) {
    CMOXFindInFilesUnprocessedMatchList pending;
    auto* p = new CMOXFindInFilesUnprocessedMatch();
    p->m_branchFileId = 42;
    pending.AddMOXFindInFilesUnprocessedMatch(p);
    CMOXRequestFindInFiles request;
    request.m_options.m_searchText = "abc";
    request.m_options.SetSearchLimit(60);
    request.m_continue = 1;
    // The message borrows the list, which is on the stack and declared first.
    request.SetUnprocessedMatches(&pending);
    CMOXRequestFindInFiles in;
    Reread(request, in);
    EXPECT_EQ("abc", Text(in.m_options.m_searchText));
    EXPECT_EQ(60u, in.m_options.GetSearchLimit());
    EXPECT_EQ(1, in.m_continue);
    // Never set above, so 1 is the default that travels.
    EXPECT_EQ(1, in.m_primaryAscending);
    ASSERT_NE(nullptr, in.GetUnprocessedMatches());
    EXPECT_EQ(42u, in.GetUnprocessedMatches()->FetchMOXFindInFilesUnprocessedMatchAt(1)->m_branchFileId);
    // Detaches the list before the count is checked: the entry must still be there, as the request
    // never owned it.
    request.SetUnprocessedMatches(nullptr);
    EXPECT_EQ(1u, pending.GetCount());

    CMOXRequestFindInFilesResp reply;
    reply.m_more = 1;
    reply.m_matches.Adopt(new CMOXFindInFilesFileMatchList());
    CMOXRequestFindInFilesResp back;
    Reread(reply, back);
    EXPECT_EQ(1, back.m_more);
    ASSERT_NE(nullptr, back.m_matches.Get());
    // Left out of the reply, so it stays null although the matches beside it are present.
    EXPECT_EQ(nullptr, back.m_unprocessed.Get());
    // Take hands the list to the caller, who must free it, and leaves the holder empty.
    std::unique_ptr<CMOXFindInFilesFileMatchList> taken(back.m_matches.Take());
    EXPECT_EQ(nullptr, back.m_matches.Get());
}
