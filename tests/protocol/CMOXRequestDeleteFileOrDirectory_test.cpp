// Remove, restore, rename, move, rollback, share and break-share messages.
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "protocol/CMOXRequestAddRepository.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestGetArchiveObjLocationDataList.h"
#include "protocol/CMOXRequestShareFile.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Writes a message's details and reads them into a fresh one; every byte
// written must be read.
template <class T>
void Reread(const T& out, T& in) {
    // Only the details are written, without the outer request conversion, so the message class
    // itself is under test. Bytes left over at the end mean that its reader and writer disagree
    // about the fields.
    CZQReqBuffer b;
    out.GetRequestDetailsIntoBuffer(b);
    b.ResetCursor();
    in.GetRequestDetailsFromBuffer(b);
    EXPECT_EQ(0u, b.GetRemaining());
}

}  // namespace

// Remove, rename and move all keep their data in m_event. The test checks which event member
// carries which option, because a value put in the wrong member would still travel without an
// error.
TEST(FileOperationMessages, EventMessagesKeepTheirPlaceAndOptions) {
    CMOXRequestDeleteFileOrDirectory remove, removeBack;
    remove.m_event.m_branch = "Dev";
    remove.m_event.m_repository = "Main/src";
    remove.m_event.m_name = "a.c";
    remove.m_event.SetComment("gone");
    remove.m_event.m_destroy = true;
    remove.m_event.m_forceRecursive = true;
    Reread(remove, removeBack);
    EXPECT_EQ("Main/src", Text(removeBack.m_event.m_repository));
    EXPECT_EQ("a.c", Text(removeBack.m_event.m_name));
    EXPECT_EQ("gone", Text(removeBack.m_event.GetComment()));
    EXPECT_TRUE(removeBack.m_event.m_destroy);
    EXPECT_TRUE(removeBack.m_event.m_forceRecursive);
    // This flag was never set, so it must arrive false although the two flags set above arrive
    // true; a reader that shifts the flags by one would fail here.
    EXPECT_FALSE(removeBack.m_event.m_isRepository);

    // The shares question is on unless the sender turns it off.
    CMOXRequestRenameFileOrRepo fresh, freshBack;
    // Checked before any transfer, so this is the constructor's own default. The same object is
    // sent further down to show that the default also survives the wire.
    EXPECT_TRUE(fresh.m_event.m_firstFlag);
    // The old name goes to m_name and the new one to m_text. The last argument turns the flag off,
    // the opposite of the default, so a reader that ignores the byte is caught.
    CMOXRequestRenameFileOrRepo rename("Main", "Main/src", "a.c", "b.c", "why", false), renameBack;
    Reread(rename, renameBack);
    EXPECT_EQ("a.c", Text(renameBack.m_event.m_name));
    EXPECT_EQ("b.c", Text(renameBack.m_event.m_text));
    EXPECT_EQ("why", Text(renameBack.m_event.GetComment()));
    EXPECT_FALSE(renameBack.m_event.m_firstFlag);
    Reread(fresh, freshBack);
    EXPECT_TRUE(freshBack.m_event.m_firstFlag);

    CMOXRequestMoveFileOrRepo move, moveBack;
    move.m_event.m_repository = "Main/src";
    move.m_event.m_name = "sub";
    // A move uses m_text for the target repository, the same member that holds the new name in a
    // rename.
    move.m_event.m_text = "Main/dst";
    move.m_event.m_isRepository = true;
    Reread(move, moveBack);
    EXPECT_EQ("Main/dst", Text(moveBack.m_event.m_text));
    EXPECT_EQ("sub", Text(moveBack.m_event.m_name));
    EXPECT_TRUE(moveBack.m_event.m_isRepository);
}

// These two requests hold their fields directly instead of in an event. Texts carry no tag on the
// wire, so a reader with two of them swapped would succeed with wrong values; that is why the
// order is read back by hand as well as through the class.
TEST(FileOperationMessages, PlainFieldsGoInWireOrder) {
    // Restore: name, branch, repository, comment, recursive byte.
    CMOXRequestUndeleteFileOrDirectory restore, restoreBack;
    restore.m_name = "a.c";
    restore.m_branch = "Main";
    restore.m_repository = "Main/src";
    restore.m_comment = "back";
    restore.m_recursive = 1;
    CZQReqBuffer b;
    // Taking single texts out of the buffer shows the wire order without relying on the message's
    // own reader. A round trip alone would also pass if writer and reader shared the same wrong
    // order.
    restore.GetRequestDetailsIntoBuffer(b);
    b.ResetCursor();
    CZQString s;
    b.GetDetail(s);
    EXPECT_EQ("a.c", Text(s));
    b.GetDetail(s);
    EXPECT_EQ("Main", Text(s));
    // Reread fills a buffer of its own, so the cursor left in the middle of b does not matter.
    Reread(restore, restoreBack);
    EXPECT_EQ("Main/src", Text(restoreBack.m_repository));
    EXPECT_EQ("back", Text(restoreBack.m_comment));
    EXPECT_EQ(1, restoreBack.m_recursive);

    // Rollback: file name, repository, branch, comment, version.
    CMOXRequestRollbackFile rollback, rollbackBack;
    rollback.m_fileName = "a.c";
    rollback.m_repository = "Main/src";
    rollback.m_branch = "Dev";
    rollback.m_comment = "undo";
    rollback.m_version = "3";
    CZQReqBuffer r;
    rollback.GetRequestDetailsIntoBuffer(r);
    r.ResetCursor();
    // The five values are all different, so any two fields that change places give a mismatch.
    const char* order[] = {"a.c", "Main/src", "Dev", "undo", "3"};
    for (const char* expected : order) {
        r.GetDetail(s);
        EXPECT_EQ(expected, Text(s));
    }
    Reread(rollback, rollbackBack);
    EXPECT_EQ("3", Text(rollbackBack.m_version));
}

// Covers the share request and the break-share request, which both carry a file list among their
// texts. The list has to end exactly where the writer ended it, or the comment after it would be
// misread.
TEST(FileOperationMessages, ShareSendsItsFlagAfterTheComment) {
    CMOXRequestShareFile share, shareBack;
    share.m_recursive = 1;
    share.m_sourceRepository = "Main/src";
    share.m_destinationRepository = "Main/dst";
    share.m_branch = "Main";
    share.m_files.AddStringToList("a.c");
    share.m_files.AddStringToList("b.c");
    share.m_comment = "link";
    CZQReqBuffer b;
    share.GetRequestDetailsIntoBuffer(b);
    b.ResetCursor();
    CZQString s;
    b.GetDetail(s);
    // The source repository comes first although the recursive flag was set before it: the wire
    // order is independent of the order of the assignments.
    EXPECT_EQ("Main/src", Text(s));
    Reread(share, shareBack);
    EXPECT_EQ("Main/dst", Text(shareBack.m_destinationRepository));
    ASSERT_EQ(2u, shareBack.m_files.GetCount());
    // Positions start at 1, so 2 is the last of the two files and shows that the order of adding
    // is kept.
    EXPECT_EQ("b.c", Text(*shareBack.m_files.GetStringAt(2)));
    EXPECT_EQ("link", Text(shareBack.m_comment));
    EXPECT_EQ(1, shareBack.m_recursive);
    // The last byte on the wire is the recursive flag.
    CZQReqBuffer again;
    share.GetRequestDetailsIntoBuffer(again);
    again.ResetCursor();
    CMOXRequestShareFile plain;
    // A fresh message must consume the buffer to its last byte, with two files in the list and the
    // flag set.
    plain.GetRequestDetailsFromBuffer(again);
    EXPECT_EQ(0u, again.GetRemaining());

    CMOXRequestBreakShareFile breakShare, breakBack;
    breakShare.m_repository = "Main/dst";
    breakShare.m_branch = "Main";
    breakShare.m_comment = "own";
    // No files and no recursive flag are set here. The empty list must still be written in a form
    // the reader can step over, or the comment behind it would not arrive as "own".
    Reread(breakShare, breakBack);
    EXPECT_EQ("Main/dst", Text(breakBack.m_repository));
    EXPECT_EQ(0u, breakBack.m_files.GetCount());
    EXPECT_EQ("own", Text(breakBack.m_comment));
    EXPECT_EQ(0, breakBack.m_recursive);
}

// Clearing a request of these kinds changes none of its fields: only the
// destroy, convert and upgrade requests reset fields of their own (their
// tests are with the mainline messages).
TEST(FileOperationMessages, ClearingKeepsTheFieldsOfRequestsWithoutAResetOfTheirOwn) {
    // One request kind: a label that names the row in a failure, and a function that builds a new
    // filled request which the caller must delete.
    struct Row {
        const char* what;
        std::function<CZQRequest*()> make;
    };
    // Fields are given values that differ from empty or zero, because a reset of a field that is
    // already empty would leave the same bytes and go unnoticed. A field added to one of these
    // requests should get such a value here too. Each lambda returns its own request type, which
    // std::function converts to the common base pointer.
    const Row rows[] = {
        {"1548 remove mainline",
         [] {
             auto* r = new CMOXRequestRemoveBaseRepository();
             r->m_mainline = "Main";
             r->m_comment = "old";
             return r;
         }},
        {"1819 export",
         [] {
             auto* r = new CMOXRequestExportRepositoryToMainline();
             r->m_destination = "Other";
             r->m_destinationRepository = "Other/in";
             r->m_sourceBranch = "Main";
             r->m_sourceRepository = "Main/src";
             r->m_comment = "copy";
             // A number takes part beside the texts, so a reset that touches only numeric fields
             // would show as well.
             r->m_connectionId = 7;
             return r;
         }},
        {"1570 create repository",
         [] {
             auto* r = new CMOXRequestAddRepository();
             r->m_event.m_repository = "Main";
             r->m_event.m_name = "new";
             r->m_event.SetComment("made");
             return r;
         }},
        {"1571 remove",
         [] {
             auto* r = new CMOXRequestDeleteFileOrDirectory();
             r->m_event.m_repository = "Main/src";
             r->m_event.m_name = "a.c";
             r->m_event.m_destroy = true;
             r->m_event.m_forceRecursive = true;
             r->m_event.m_isRepository = true;
             return r;
         }},
        {"1572 restore",
         [] {
             auto* r = new CMOXRequestUndeleteFileOrDirectory();
             r->m_name = "a.c";
             r->m_branch = "Main";
             r->m_repository = "Main/src";
             r->m_comment = "back";
             r->m_recursive = 1;
             // The constructor arguments fill the event; the final false differs from the default
             // of true, so a reset to defaults would change the bytes.
             return r;
         }},
        {"1623 rename", [] { return new CMOXRequestRenameFileOrRepo("Main", "Main/src", "a.c", "b.c", "why", false); }},
        {"1771 move",
         [] {
             auto* r = new CMOXRequestMoveFileOrRepo();
             r->m_event.m_repository = "Main/src";
             r->m_event.m_name = "sub";
             r->m_event.m_text = "Main/dst";
             r->m_event.m_isRepository = true;
             return r;
         }},
        {"1615 rollback",
         [] {
             auto* r = new CMOXRequestRollbackFile();
             r->m_fileName = "a.c";
             r->m_repository = "Main/src";
             r->m_branch = "Dev";
             r->m_comment = "undo";
             r->m_version = "3";
             return r;
         }},
        {"1598 share",
         [] {
             auto* r = new CMOXRequestShareFile();
             r->m_recursive = 1;
             r->m_sourceRepository = "Main/a";
             r->m_destinationRepository = "Main/b";
             r->m_branch = "Main";
             // The list needs an entry, since clearing an empty list could not be seen.
             r->m_files.AddStringToList(CZQString("x.c"));
             r->m_comment = "shared";
             return r;
         }},
        {"1603 break share",
         [] {
             auto* r = new CMOXRequestBreakShareFile();
             r->m_repository = "Main/b";
             r->m_branch = "Main";
             r->m_files.AddStringToList(CZQString("x.c"));
             r->m_comment = "apart";
             r->m_recursive = 1;
             return r;
         }},
        {"1680 break share everywhere",
         [] {
             auto* r = new CMOXRequestBreakShareAcrossAllBranches();
             r->m_repository = "Main/b";
             r->m_branch = "Main";
             r->m_files.AddStringToList(CZQString("x.c"));
             r->m_comment = "apart";
             return r;
         }},
        {"1772 locations",
         [] {
             auto* r = new CMOXRequestGetArchiveObjLocationDataList();
             r->m_mainline = "Main";
             r->m_fileId = 12;
             r->m_secondId = 13;
             r->m_option = 1;
             return r;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The request is used and deleted through the base class, so the calls below reach each
        // kind's own override.
        std::unique_ptr<CZQRequest> request(row.make());
        CZQReqBuffer before, after;
        // The comparison goes through the written details, which lets one loop serve every kind
        // without knowing its members. It covers just the fields that reach the wire.
        request->GetRequestDetailsIntoBuffer(before);
        // Clearing the details reports success even though it changes nothing. ClearRequest then
        // runs on the same object, and a single comparison afterwards covers both calls.
        EXPECT_TRUE(request->ClearRequestDetails());
        request->ClearRequest();
        request->GetRequestDetailsIntoBuffer(after);
        // The strings are built with an explicit length because the details contain zero bytes,
        // for instance in length fields, and a plain C string would end at the first of them.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(before.GetData()), before.GetLength()),
                  std::string(reinterpret_cast<const char*>(after.GetData()), after.GetLength()));
    }
}
