// The difference details, common ancestor, related-branch file, comment
// update and risk analysis messages, and the content differences a file
// version difference reply carries: literal bytes and hostile lists.
#include "protocol/CMOXRequestDiffDetails.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXReqUpdateComments.h"
#include "protocol/CMOXRequestAnalyzeRisk.h"
#include "protocol/CMOXRequestGetFileInRelatedBranch.h"
#include "protocol/CMOXRequestGetFileVersionDiff.h"
#include "records/CMOXContentDifference.h"
#include "support/TestSupport.h"
#include "support/WireRoundTrip.h"

namespace {

using tmoxtest::Text;

// The written details as a byte string, to be compared with literal bytes; this fixes the wire
// format itself, which a round trip cannot do.
template <class T>
std::string DetailsOf(const T& message) {
    CZQReqBuffer b;
    message.GetRequestDetailsIntoBuffer(b);
    return tmoxtest::Details(b);
}

// Round trip through the details alone. The check for zero remaining bytes catches a reader that
// stops early even when the fields compared later happen to match.
template <class T>
void Reread(const T& out, T& in) {
    CZQReqBuffer b;
    out.GetRequestDetailsIntoBuffer(b);
    b.ResetCursor();
    in.GetRequestDetailsFromBuffer(b);
    EXPECT_EQ(0u, b.GetRemaining());
}

// A string on the wire: u32 length, the bytes.
std::string S(const std::string& s) {
    // The length is copied in the byte order of the machine, like the numbers in the helpers
    // below. The empty string is therefore four zero bytes, not nothing.
    uint32_t n = static_cast<uint32_t>(s.size());
    return std::string(reinterpret_cast<const char*>(&n), 4) + s;
}
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string I16(int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
// The response header of a successful reply: status 0, no session, no text.
const std::string kOkHeader = std::string(1, '\0') + U32(0xFFFFFFFFu) + S("");

}  // namespace

// Each request is compared with its complete bytes, so a field that is added, dropped or moved
// fails here. Fields a test leaves unset still take their place on the wire.
TEST(HistoryDifferenceMessages, RequestsAreTheirFieldsInTableOrder) {
    CMOXRequestDiffDetails details;
    details.m_repository = "Main/src";
    details.m_branch = "Dev";
    details.m_fileName = "a.c";
    // Both trailing flag bytes are 1 without being set, so a new request asks for everything by
    // default.
    EXPECT_EQ(S("Main/src") + S("Dev") + S("a.c") + "\x01\x01", DetailsOf(details));
    details.m_wantHistoricVersions = 0;
    // The length 2 is needed because the literal holds a zero byte and would otherwise end after
    // the first flag. The second byte is the historic versions flag.
    EXPECT_EQ(S("Main/src") + S("Dev") + S("a.c") + std::string("\x01\x00", 2), DetailsOf(details));

    CMOXRequestGetCommonAncestor ancestor;
    ancestor.m_firstFile = "Main/a.c";
    ancestor.m_firstBranch = "Main";
    ancestor.m_secondFile = "Main/a.c";
    ancestor.m_secondBranch = "Dev";
    ancestor.m_secondVersion = "4";
    // The third text was never set and appears as an empty string, which keeps the second file at
    // its fixed place.
    EXPECT_EQ(S("Main/a.c") + S("Main") + S("") + S("Main/a.c") + S("Dev") + S("4"), DetailsOf(ancestor));
    ancestor.ClearRequestDetails();
    // Six empty texts at 4 length bytes each make 24 zero bytes, so clearing has emptied all six.
    EXPECT_EQ(std::string(24, '\0'), DetailsOf(ancestor));

    CMOXReqUpdateComments comments;
    comments.m_eventType = 2;
    comments.m_eventRecordID = 0x01020304;
    comments.m_comment = "fixed";
    comments.m_mainline = "Main";
    comments.m_branch = "Dev";
    comments.m_filePath = "Main/a.c";
    // The 16-bit event type is followed by the 32-bit record id, low byte first: 0x01020304 is
    // written as 04 03 02 01.
    EXPECT_EQ(I16(2) + "\x04\x03\x02\x01" + S("fixed") + S("Main") + S("Dev") + S("Main/a.c"), DetailsOf(comments));
    CMOXReqUpdateComments commentsBack;
    Reread(comments, commentsBack);
    EXPECT_EQ(0x01020304u, commentsBack.m_eventRecordID);
    EXPECT_EQ("Main/a.c", Text(commentsBack.m_filePath));

    CMOXRequestGetFileInRelatedBranch related;
    related.m_branch = "Snap";
    related.m_filePath = "Main/a.c";
    related.m_version = "1";
    related.m_relatedBranch = "Main";
    EXPECT_EQ(S("Snap") + S("Main/a.c") + S("1") + S("Main"), DetailsOf(related));
}

// Starts from one valid row and empties one text at a time, so each rejection can be put down to a
// single field.
TEST(HistoryDifferenceMessages, RelatedBranchRequestNeedsAllFourTexts) {
    struct Row {
        const char* branch;
        const char* path;
        const char* version;
        const char* related;
        bool valid;
    } rows[] = {{"Snap", "Main/a.c", "1", "Main", true},
                {"", "Main/a.c", "1", "Main", false},
                {"Snap", "", "1", "Main", false},
                {"Snap", "Main/a.c", "", "Main", false},
                {"Snap", "Main/a.c", "1", "", false}};
    for (const Row& r : rows) {
        CMOXRequestGetFileInRelatedBranch request;
        request.m_branch = r.branch;
        request.m_filePath = r.path;
        request.m_version = r.version;
        request.m_relatedBranch = r.related;
        EXPECT_EQ(r.valid, request.ValidateRequestDetails()) << r.branch << "|" << r.path << "|" << r.version;
        // The check of the whole request must agree with the check of its details, both when it
        // accepts and when it refuses.
        EXPECT_EQ(r.valid, request.ValidateRequest());
    }
}

TEST(HistoryDifferenceMessages, RepliesReadTheirLiteralBytes) {
    // Difference details: two texts and four string lists.
    auto list = [](std::initializer_list<const char*> items) {
        // Builds the bytes of a string list with the list's own writer, so the literal reply below
        // does not depend on the list format.
        CZQStringList l;
        for (const char* s : items) l.AddStringToList(CZQString(s));
        CZQReqBuffer b;
        l.WriteToReqBuffer(b);
        return tmoxtest::Details(b);
    };
    CZQReqBuffer details;
    // The pointer and size form adds the bytes as they are, without a length in front. Header and
    // body therefore lie next to each other exactly as in a received reply.
    details.AddDetail(reinterpret_cast<const unsigned char*>(kOkHeader.data()), kOkHeader.size());
    const std::string body = S("7") + S("/home/u/work") + list({"Dev", "Rel"}) + list({"3", "5"}) +
                             list({"Main/a.c", "Main/b.c"}) + list({"1", "2", "3"});
    details.AddDetail(reinterpret_cast<const unsigned char*>(body.data()), body.size());
    details.ResetCursor();
    CMOXRequestDiffDetailsResp diff;
    diff.GetRequestDetailsFromBuffer(details);
    EXPECT_EQ(0u, details.GetRemaining());
    EXPECT_EQ("7", Text(diff.m_currentVersion));
    EXPECT_EQ("/home/u/work", Text(diff.m_workingDirectory));
    ASSERT_EQ(2u, diff.m_branchedBranches.GetCount());
    EXPECT_EQ("Rel", Text(*diff.m_branchedBranches.GetStringAt(2)));
    EXPECT_EQ("Main/b.c", Text(*diff.m_branchedPaths.GetStringAt(2)));
    EXPECT_EQ(3u, diff.m_historicVersions.GetCount());
    // Writing the parsed reply must give back the header and body unchanged, which also covers the
    // lists that were not looked at one by one.
    EXPECT_EQ(kOkHeader + body, DetailsOf(diff));

    // Common ancestor: five texts.
    CMOXRequestGetCommonAncestorResp ancestor;
    ancestor.m_ancestorFile = "Main/a.c";
    ancestor.m_ancestorBranch = "Main";
    ancestor.m_ancestorVersion = "2";
    ancestor.m_secondVersionFound = "4";
    // The fourth text is left unset and goes out empty, so the version set last still comes fifth.
    EXPECT_EQ(kOkHeader + S("Main/a.c") + S("Main") + S("2") + S("") + S("4"), DetailsOf(ancestor));
    CMOXRequestGetCommonAncestorResp ancestorBack;
    Reread(ancestor, ancestorBack);
    EXPECT_EQ("2", Text(ancestorBack.m_ancestorVersion));

    // Related branch: version, presence 0, branch name.
    CMOXRequestGetFileInRelatedBranchResp related;
    related.m_relatedVersion = "12";
    related.m_relatedBranchName = "Main";
    // Without a file record the presence byte is 0 and the branch name follows at once; with a
    // record, the byte announces it and its data lies between the two.
    EXPECT_EQ(kOkHeader + S("12") + std::string(1, '\0') + S("Main"), DetailsOf(related));
    // The holder takes over the new record, and nothing in this test deletes it.
    related.m_file.Adopt(new CMOXFileListObj());
    related.m_file.Get()->m_name = "a.c";
    CMOXRequestGetFileInRelatedBranchResp relatedBack;
    Reread(related, relatedBack);
    ASSERT_NE(nullptr, relatedBack.m_file.Get());
    EXPECT_EQ("a.c", Text(relatedBack.m_file.Get()->m_name));
    EXPECT_EQ("Main", Text(relatedBack.m_relatedBranchName));
}

// The reply is built by hand from the bytes of one without differences, so the reader meets blocks
// in an order the writer would not produce.
TEST(HistoryDifferenceMessages, ContentDifferenceBlocksOfAFileDifferenceReply) {
    // Kind 1; three blocks written out of order: removed 20+3, added 10+2,
    // modified 4: 1 line replaced by 3; versions 2 and 5.
    const std::string blocks = U32(3) + I16(3) + U32(20) + U32(3) + I16(1) + U32(10) + U32(2) + I16(2) + U32(4) +
                               U32(1) + U32(3);
    // Kind, block list, then the two versions. A modified block carries one number more than the
    // others: the offset 4, the 1 line replaced and the 3 lines that replace it.
    const std::string difference = I16(1) + blocks + U32(2) + U32(5);
    CMOXRequestGetFileVersionDiffResp reply;
    reply.m_differenceText = "diff";
    CZQReqBuffer b;
    {
        CMOXRequestGetFileVersionDiffResp noBlocks;
        noBlocks.m_differenceText = "diff";
        noBlocks.GetRequestDetailsIntoBuffer(b);
    }
    // Replace the trailing absent byte by a present one and the record.
    std::string wire = tmoxtest::Details(b);
    // The last byte of a reply without a difference must be its presence byte, or the change on
    // the next line would damage some other field.
    ASSERT_EQ('\0', wire.back());
    wire.back() = '\x01';
    wire += difference;
    CZQReqBuffer in;
    in.AddDetail(reinterpret_cast<const unsigned char*>(wire.data()), wire.size());
    in.ResetCursor();
    reply.GetRequestDetailsFromBuffer(in);
    EXPECT_EQ(0u, in.GetRemaining());
    EXPECT_EQ("diff", Text(reply.m_differenceText));
    const CMOXContentDifference* d = reply.m_contentDifference.Get();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(CMOXContentDifference::kScope, d->m_kind);
    EXPECT_EQ(2u, d->m_firstVersion);
    EXPECT_EQ(5u, d->m_secondVersion);
    ASSERT_EQ(3u, d->m_blocks.GetCount());
    // Kept by offset: 4, 10, 20.
    EXPECT_EQ(CMOXDifferenceBlock::kModified, d->m_blocks.FetchDifferenceBlockAt(1)->GetBlockType());
    // For a modified block the line offset is new lines less old ones: 3 - 1 = 2.
    EXPECT_EQ(2, d->m_blocks.FetchDifferenceBlockAt(1)->GetLineOffset());
    EXPECT_EQ(10, d->m_blocks.FetchDifferenceBlockAt(2)->GetOffset());
    EXPECT_EQ(20, d->m_blocks.FetchDifferenceBlockAt(3)->GetOffset());
    // Line shifts past the blocks: +2 (modified), +2 (added), -3 (removed).
    EXPECT_EQ(0, d->m_blocks.GetLineCountOffset(4));
    // The added block that starts at 10 already counts at its own offset: 2 + 2 = 4. The modified
    // block at 4 does not yet count at 4.
    EXPECT_EQ(4, d->m_blocks.GetLineCountOffset(10));
    EXPECT_EQ(1, d->m_blocks.GetLineCountOffset(25));
    // Written back, the blocks follow their offsets, 4, 10, 20, although they were read as 20, 10,
    // 4. The bytes before the difference are unchanged, which is why the wire is cut there and
    // reused.
    EXPECT_EQ(wire.substr(0, wire.size() - difference.size()) + I16(1) + U32(3) + I16(2) + U32(4) + U32(1) +
                  U32(3) + I16(1) + U32(10) + U32(2) + I16(3) + U32(20) + U32(3) + U32(2) + U32(5),
              DetailsOf(reply));
    // A second read frees the first record.
    CZQReqBuffer none;
    CMOXRequestGetFileVersionDiffResp().GetRequestDetailsIntoBuffer(none);
    none.ResetCursor();
    // Reading into a filled reply replaces its content: the new bytes hold no difference, so the
    // holder must end up null instead of keeping the old record.
    reply.GetRequestDetailsFromBuffer(none);
    EXPECT_EQ(nullptr, reply.m_contentDifference.Get());
}

// A count is compared with the bytes left before entries are read. This keeps a huge count from
// starting a long loop or a large allocation.
TEST(HistoryDifferenceMessages, HostileBlockCountsAndUnknownBlockTypes) {
    // An entry takes at least its 2-byte type: 5 entries fit the 10 bytes
    // that follow, 6 are past them; 2 fit but run out inside the second.
    struct Row {
        uint32_t count;
        bool ok;
        uint32_t kept;
    } rows[] = {{1, true, 1}, {2, false, 1}, {5, false, 1}, {6, false, 0}, {0xFFFFFFFFu, false, 0}};
    for (const Row& r : rows) {
        // One complete entry of 2 + 4 + 4 = 10 bytes stands behind each count, whatever the count
        // claims.
        const std::string wire = U32(r.count) + I16(1) + U32(3) + U32(1);
        CZQReqBuffer b;
        b.AddDetail(reinterpret_cast<const unsigned char*>(wire.data()), wire.size());
        b.ResetCursor();
        CMOXDifferenceList list;
        // A failed read can still leave entries in the list: with a count of 5 the first entry
        // uses up all 10 bytes and is kept, and the second finds nothing. Callers have to go by
        // the result, not by the number of entries.
        EXPECT_EQ(r.ok, list.ReadFromReqBuffer(b)) << r.count;
        EXPECT_EQ(r.kept, list.GetCount()) << r.count;
    }
    // An unknown type is skipped without reading fields for it.
    const std::string wire = U32(2) + I16(9) + I16(3) + U32(7) + U32(1) + std::string(4, '\0');
    CZQReqBuffer b;
    b.AddDetail(reinterpret_cast<const unsigned char*>(wire.data()), wire.size());
    b.ResetCursor();
    CMOXDifferenceList list;
    // Type 9 takes up just its own 2 bytes, so the next entry begins at type 3 with offset 7 and
    // count 1. The read succeeds with one block although the wire announced two.
    EXPECT_TRUE(list.ReadFromReqBuffer(b));
    ASSERT_EQ(1u, list.GetCount());
    EXPECT_EQ(CMOXDifferenceBlock::kRemoved, list.FetchDifferenceBlockAt(1)->GetBlockType());

    // A content-difference list keeps one of two equal records, kind 1 first.
    CMOXContentDifferenceList differences;
    CZQReqBuffer l;
    // The count is written by hand and must match the number of records in the loop, duplicates
    // included.
    l += 3u;
    for (auto kv : {std::pair<int16_t, uint32_t>{2, 3}, {2, 3}, {1, 9}}) {
        // The second version is the first plus one, so the kind 1 record holds versions 9 and 10
        // and the equal pair holds 3 and 4.
        CMOXContentDifference d(kv.first, kv.second, kv.second + 1);
        d.WriteMembersToReqBuffer(l);
    }
    l.ResetCursor();
    EXPECT_TRUE(differences.ReadFromReqBuffer(l));
    // Three records were sent and two remain, because the second is equal to the first in kind and
    // versions.
    ASSERT_EQ(2u, differences.GetCount());
    uint32_t first = 0, second = 0;
    // The versions come from the kind 1 record although it was sent last, behind two records of
    // kind 2.
    ASSERT_TRUE(differences.GetScopeVersions(first, second));
    EXPECT_EQ(9u, first);
    EXPECT_EQ(10u, second);
    EXPECT_EQ(0u, differences.GetIgnoredBlockCount());
}

// The request extends the filtered file list request, and the reply's items extend the plain file
// record. Both are therefore compared with the bytes of the base part followed by the added
// fields.
TEST(HistoryDifferenceMessages, RiskAnalysisRequestAndScoredFiles) {
    CMOXRequestAnalyzeRisk request;
    EXPECT_EQ(CMOXRequestAnalyzeRisk::kAnalyzeType, request.GetRequestType());
    request.m_repository = "Main/src";
    request.m_branch = "Dev";
    request.m_issueRestriction = 2;
    request.m_trackerUserName = "u";
    request.m_externalConnection = "jira";
    // The filtered file list fields come first, then the analysis's own.
    CMOXRequestGetFilteredFileList base;
    base.m_repository = "Main/src";
    base.m_branch = "Dev";
    CZQReqBuffer tail;
    // The value is taken from the request itself, so the expectation does not depend on what a new
    // request holds there. For the literals below, the type of each operand selects how it is
    // written, so false and 2 must keep their types.
    tail += request.m_since;
    tail += false;
    tail += 2;
    tail += CZQString("u");
    tail += CZQString("");
    request.m_connection.WriteMembersToReqBuffer(tail);
    // The four bytes of 0xFFFFFFFF are the issue filter id, which was not set; the read-back below
    // confirms that this is its default. The connection name and an empty text close the request.
    EXPECT_EQ(DetailsOf(base) + tmoxtest::Details(tail) + U32(0xFFFFFFFFu) + S("jira") + S(""), DetailsOf(request));
    CMOXRequestAnalyzeRisk back;
    Reread(request, back);
    EXPECT_EQ("jira", Text(back.m_externalConnection));
    EXPECT_EQ(0xFFFFFFFFu, back.m_issueFilterID);

    CMOXRequestAnalyzeRiskResp reply;
    // Adopt returns the list it has taken over, so the list can be filled while the reply already
    // owns it.
    auto* files = reply.m_files.Adopt(new CMOXAnalyzeRiskFileList());
    auto* item = new CMOXAnalyzeRiskFileListObj();
    item->m_name = "a.c";
    item->m_recordID = 77;
    // The item passes to the list and is not deleted here. It is read again below, so the reply
    // has to stay alive until then.
    files->AddMOXFileListObjToList(item, false, false);
    files->SetRiskScoreForIndex(1, 0.75);
    // Count, the item, scored byte, the double; no case flag.
    CZQReqBuffer itemBytes;
    // Called through the base type to get the bytes of the plain file record; the scored byte and
    // the score are added separately in the expectation.
    static_cast<const CMOXFileListObj*>(item)->WriteMembersToReqBuffer(itemBytes);
    const double score = 0.75;
    EXPECT_EQ(kOkHeader + "\x01" + U32(1) + tmoxtest::Details(itemBytes) + "\x01" +
                  std::string(reinterpret_cast<const char*>(&score), 8),
              DetailsOf(reply));
    CMOXRequestAnalyzeRiskResp replyBack;
    Reread(reply, replyBack);
    ASSERT_NE(nullptr, replyBack.m_files.Get());
    EXPECT_EQ(77u, replyBack.m_files.Get()->GetBranchFileIDForIndex(1));
    // 0.75 has an exact binary form and travels as its 8 raw bytes, so comparing for equality
    // without a tolerance is right.
    EXPECT_EQ(0.75, replyBack.m_files.Get()->FetchMOXAnalyzeRiskFileListObjAt(1)->m_riskScore);
    // A position past the end gives the id 0xFFFFFFFF, which stands for no file, instead of
    // failing.
    EXPECT_EQ(0xFFFFFFFFu, replyBack.m_files.Get()->GetBranchFileIDForIndex(2));

    CMOXAnalyzeRiskFileList hostile;
    tmoxtest::ExpectHostileCountsRefused(hostile, nullptr);
}
