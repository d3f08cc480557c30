// Uploads and repository-structure messages against the bytes of their
// definitions, field by field: add and check-in uploads with their replies,
// create, remove, restore, rename, move and copy, comment updates, promote
// and rebase, signature validation and the export of a repository. Events are
// spelled out too (common part, options, local path) so that a mistake shared
// by an event's writer and reader shows.
#include <gtest/gtest.h>

#include <string>

#include "foundation/records/CEmailTemplate.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXReqUpdateComments.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestCopyFile.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "protocol/CMOXRequestValidateSignature.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Date;
using tmoxtest::IdArray;
using tmoxtest::I64;
using tmoxtest::kNoSession;
using tmoxtest::ReadAll;
using tmoxtest::ReplyHead;
using tmoxtest::Str;
using tmoxtest::Text;
using tmoxtest::U16;
using tmoxtest::U32;
using tmoxtest::U8;
using tmoxtest::Written;

// The value an id holds when nothing has set it. It is written as an ordinary 32-bit field, so an
// unset id still takes its place in the message.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// The common part of a changelist event: five texts, no attach actions, four ids.
std::string EventHead(const std::string& branch, const std::string& repository, const std::string& name,
                      const std::string& computer = "", const std::string& version = "",
                      uint32_t id1 = kNone, uint32_t id2 = kNone, uint32_t id3 = kNone, uint32_t id4 = kNone) {
    // The single zero byte between the texts and the ids is the empty list of attach actions. An
    // event that carried actions could not be built with this helper.
    return Str(branch) + Str(repository) + Str(name) + Str(computer) + Str(version) + U8(0) + U32(id1) + U32(id2) +
           U32(id3) + U32(id4);
}

// The options base: the kind as a 16-bit value, then the comment.
std::string OptionsHead(uint16_t kind, const std::string& comment) { return U16(kind) + Str(comment); }

// Upload base fields: file name, local path, i64 size, i64 offset, fork and compressed flags.
std::string UploadHead(const std::string& name, const std::string& path, int64_t size, bool fork, bool compressed) {
    // The offset is fixed at zero, so this helper fits only requests whose offset was left alone.
    // The two flags take a whole byte each, unlike the packed flag bytes of remove and rename.
    return Str(name) + Str(path) + I64(size) + I64(0) + U8(fork ? 1 : 0) + U8(compressed ? 1 : 0);
}

// Download base fields after the response head: file name, an empty local path, i64 size and offset, two flags.
std::string DownloadHead(const std::string& name, int64_t size) {
    // Only the name and the size vary here. The local path is written empty even when the reply
    // object has one, which the upload reply test relies on.
    return Str(name) + Str("") + I64(size) + I64(0) + U8(0) + U8(0);
}

}  // namespace

TEST(FileOperationBytes, AddUploadCarriesItsEventAndTrailingFields) {
    CMOXRequestAddFile add;
    add.SetFileName("a.c");
    add.SetLocalFilename("/w/a.c");
    // The size needs more than 32 bits and each of its low five bytes is different, so a truncated
    // or reordered 64-bit value cannot pass.
    add.SetFileSize(0x0102030405LL);
    add.m_event.m_branch = "Dev";
    add.m_event.m_repository = "Main/src";
    add.m_event.m_name = "a.c";
    add.m_event.m_computer = "host";
    add.m_event.SetComment("first");
    add.m_event.m_checkOutAfterAdd = true;
    add.m_event.m_doNotGetAfterAdd = true;
    add.m_event.m_fileType = 1;
    add.m_event.m_makeWritable = true;
    add.m_event.m_label = "L1";
    add.m_event.m_stateID = 3;
    add.m_event.m_localFilePath = "/w/a.c";
    add.m_attachToIssues = 1;
    // Zero differs from the 0xFFFFFFFF that a new request holds, so the expected bytes prove that
    // the assigned value is written.
    add.m_issueTrackerCookie = 0;
    // The two flags set to true take the first and third byte after the comment. The fourth byte
    // is the end-of-line format, which is 1 without being set here. The file type that follows is
    // 16 bits wide, and the state id 3 comes before two unset ids.
    const std::string options = OptionsHead(1, "first") + U8(1) + U8(0) + U8(1) + U8(1) + U16(1) + Date(false, 0) +
                                U8(0) + U8(1) + U32(0) + Str("L1") + U8(0) + U32(3) + U32(kNone) + U32(kNone);
    // The order is upload fields, event head, options, then the event's local path. After that
    // come the request's own fields, where the second byte is m_attachToIssues and the 32-bit zero
    // is the cookie. The closing zero byte leaves the reader without a signature.
    const std::string request = UploadHead("a.c", "/w/a.c", 0x0102030405LL, false, false) +
                                EventHead("Dev", "Main/src", "a.c", "host") + options + Str("/w/a.c") + U8(0) + U8(1) +
                                U32(0) + U8(0);
    EXPECT_EQ(request, Written(add));

    CMOXRequestAddFile in;
    // The reader gets the hand-built bytes, not the writer's output, so it is checked against the
    // layout even if the writer fails its own comparison above.
    ASSERT_TRUE(ReadAll(request, in));
    EXPECT_EQ("Main/src", Text(in.m_event.m_repository));
    EXPECT_EQ("first", Text(in.m_event.GetComment()));
    EXPECT_TRUE(in.m_event.m_doNotGetAfterAdd);
    EXPECT_FALSE(in.m_event.m_exclusiveCheckOut);
    EXPECT_EQ(1, in.m_event.m_fileType);
    EXPECT_EQ(3u, in.m_event.m_stateID);
    EXPECT_EQ("/w/a.c", Text(in.m_event.m_localFilePath));
    EXPECT_EQ(1, in.m_attachToIssues);
    EXPECT_EQ(0u, in.m_issueTrackerCookie);
    EXPECT_EQ(nullptr, in.GetSignature());
    EXPECT_EQ(0x0102030405LL, in.GetFileSize());

    // A new request: end-of-line format 1, file type 0, cookie 0xFFFFFFFF.
    const std::string fresh = UploadHead("", "", 0, false, false) + EventHead("", "", "") + OptionsHead(1, "") +
                              U8(0) + U8(0) + U8(0) + U8(1) + U16(0) + Date(false, 0) + U8(0) + U8(0) + U32(0) +
                              Str("") + U8(0) + U32(0) + U32(kNone) + U32(kNone) + Str("") + U8(0) + U8(0) +
                              U32(kNone) + U8(0);
    // Comparing an untouched object fixes the defaults on the wire. A changed initial value in the
    // constructor fails here even if every field that the first half sets is still written
    // correctly.
    EXPECT_EQ(fresh, Written(CMOXRequestAddFile()));
}

TEST(FileOperationBytes, CheckinUploadCarriesItsEventAndTrailingFields) {
    CMOXRequestCheckinFile checkin;
    checkin.SetFileName("a.c");
    checkin.SetLocalFilename("/w/a.c");
    checkin.SetFileSize(12);
    // The compressed flag is the last byte of the upload head. The add test leaves it false, so
    // this is where its position is proved.
    checkin.SetCompressed(true);
    checkin.m_event.m_branch = "Dev";
    checkin.m_event.m_repository = "Main/src";
    checkin.m_event.m_name = "a.c";
    checkin.m_event.SetComment("fix");
    checkin.m_event.m_keepCheckedOut = true;
    checkin.m_event.m_eolFormat = 0;
    checkin.m_event.m_updateVersionEvenIfUnchanged = true;
    checkin.m_event.m_removeLocalCopy = true;
    checkin.m_event.m_codeReviewID = 9;
    checkin.m_event.m_localFilePath = "/w/a.c";
    checkin.m_changelistCommit = 1;
    // Four different byte values make a wrong byte order or a shifted field visible.
    checkin.m_issueTrackerCookie = 0x0A0B0C0Du;
    checkin.m_linkedByCaller = 1;
    // A negative value tests the sign: it goes out as the 16-bit pattern 0xFFFE and has to come
    // back as -2, not as 65534.
    checkin.m_value = -2;
    // The layout differs from the options of an add. The first byte after the comment is 1, then a
    // text and a date split the flags, and of the five bytes after the date the second and fifth
    // are 1. The code review id 9 follows a 32-bit zero.
    const std::string options = OptionsHead(5, "fix") + U8(1) + U8(0) + U8(0) + Str("") + Date(false, 0) + U8(0) +
                                U8(1) + U8(0) + U8(0) + U8(1) + U32(0) + U32(9) + Str("") + Str("") + U32(kNone);
    // The tail starts like that of an add, but here the first byte is 1 for m_changelistCommit and
    // the attach byte is 0. m_linkedByCaller and the 16-bit value come between the cookie and the
    // last byte, fields that an add does not have.
    const std::string request = UploadHead("a.c", "/w/a.c", 12, false, true) + EventHead("Dev", "Main/src", "a.c") +
                                options + Str("/w/a.c") + U8(1) + U8(0) + U32(0x0A0B0C0Du) + U8(1) +
                                U16(static_cast<uint16_t>(-2)) + U8(0);
    EXPECT_EQ(request, Written(checkin));

    CMOXRequestCheckinFile in;
    ASSERT_TRUE(ReadAll(request, in));
    EXPECT_TRUE(in.m_event.m_keepCheckedOut);
    EXPECT_FALSE(in.m_event.m_doNotGet);
    EXPECT_EQ(0, in.m_event.m_eolFormat);
    EXPECT_TRUE(in.m_event.m_removeLocalCopy);
    EXPECT_EQ(9u, in.m_event.m_codeReviewID);
    EXPECT_EQ(1, in.m_changelistCommit);
    EXPECT_EQ(0x0A0B0C0Du, in.m_issueTrackerCookie);
    EXPECT_EQ(1, in.m_linkedByCaller);
    EXPECT_EQ(-2, in.m_value);
    EXPECT_TRUE(in.IsCompressed());
}

TEST(FileOperationBytes, UploadRepliesAfterTheDownloadFields) {
    CMOXRequestAddFileResp added;
    added.SetSessionId(7);
    added.SetFileName("a.c");
    // This path must not reach the wire: the expected bytes hold an empty text in its place, and
    // the object read back has an empty local name.
    added.SetLocalFilename("/tmp/recv");
    added.SetFileSize(5);
    added.m_fileReturned = 1;
    added.m_workingDirectory = "/w";
    // Only the first of the reply's two dates is set here, and only the second in the check-in
    // reply below, so the two cases together show which date is written first.
    added.m_modified.SetBaseDateTimeFromDouble(1.5e9);
    added.m_fileText = "t";
    added.m_branchRepoId = 4;
    added.m_firstFileId = 5;
    // The two dates stand side by side after the working directory. The last three numbers are the
    // branch repository id 4, the first file id 5 and the second file id, which was never set and
    // goes out as 0xFFFFFFFF.
    const std::string addBytes = ReplyHead(0, 7) + DownloadHead("a.c", 5) + U8(1) + Str("/w") + Date(true, 1.5e9) +
                                 Date(false, 0) + Str("t") + U32(4) + U32(5) + U32(kNone);
    EXPECT_EQ(addBytes, Written(added));
    CMOXRequestAddFileResp addBack;
    ASSERT_TRUE(ReadAll(addBytes, addBack));
    EXPECT_EQ(1, addBack.m_fileReturned);
    EXPECT_EQ("/w", Text(addBack.m_workingDirectory));
    EXPECT_EQ(4u, addBack.m_branchRepoId);
    EXPECT_EQ(kNone, addBack.m_secondFileId);
    EXPECT_TRUE(addBack.GetLocalFilename().IsEmpty());

    // The check-in reply has a one-byte value where the add reply has the branch repository id.
    CMOXRequestCheckinFileResp checked;
    checked.SetFileName("a.c");
    checked.m_checkedIn.SetBaseDateTimeFromDouble(2.0e9);
    checked.m_fileText = "v2";
    checked.m_value = 3;
    checked.m_secondFileId = 8;
    // No session was set, so the head carries kNoSession. The value 3 takes one byte here, while
    // the request's field of the same name takes two. The first file id is unset this time and the
    // second is 8, the reverse of the add reply.
    const std::string checkBytes = ReplyHead(0, kNoSession) + DownloadHead("a.c", 0) + U8(0) + Str("") + Date(false, 0) +
                                   Date(true, 2.0e9) + Str("v2") + U8(3) + U32(kNone) + U32(8);
    EXPECT_EQ(checkBytes, Written(checked));
    CMOXRequestCheckinFileResp checkBack;
    ASSERT_TRUE(ReadAll(checkBytes, checkBack));
    EXPECT_EQ(3, checkBack.m_value);
    EXPECT_EQ(8u, checkBack.m_secondFileId);
    // Exact comparison of the doubles is sound, because 2.0e9 is a whole number that a double
    // holds without rounding and the date travels as such a value.
    EXPECT_EQ(2.0e9, checkBack.m_checkedIn.GetDateTimeAsDouble());
}

TEST(FileOperationBytes, CreateRemoveRestoreRenameAndMove) {
    CMOXRequestAddRepository create;
    create.m_event.m_branch = "Dev";
    create.m_event.m_repository = "Main";
    create.m_event.m_name = "src";
    create.m_event.SetComment("new");
    // Kind 8 marks a create. Nothing follows the comment, so the message is just the event head
    // and the options base.
    const std::string createBytes = EventHead("Dev", "Main", "src") + OptionsHead(8, "new");
    EXPECT_EQ(createBytes, Written(create));
    CMOXRequestAddRepository createIn;
    ASSERT_TRUE(ReadAll(createBytes, createIn));
    EXPECT_EQ("src", Text(createIn.m_event.m_name));
    EXPECT_EQ("new", Text(createIn.m_event.GetComment()));

    // Destroy and repository set: the flag byte 5, then 0.
    CMOXRequestDeleteFileOrDirectory remove;
    remove.m_event.m_branch = "Dev";
    remove.m_event.m_repository = "Main";
    remove.m_event.m_name = "src";
    remove.m_event.SetComment("gone");
    remove.m_event.m_destroy = true;
    remove.m_event.m_isRepository = true;
    // The flags are packed as bits: 5 is 4 + 1 for destroy and repository, which leaves 2 for the
    // recursive flag that is not set.
    EXPECT_EQ(EventHead("Dev", "Main", "src") + OptionsHead(2, "gone") + U8(5) + U8(0), Written(remove));
    EXPECT_EQ(EventHead("", "", "") + OptionsHead(2, "") + U8(0) + U8(0), Written(CMOXRequestDeleteFileOrDirectory()));
    CMOXRequestDeleteFileOrDirectory removeIn;
    // The value 7 is 4 + 2 + 1, so all three flags must come back true. The second byte is 9 where
    // the writer puts 0, and the read must still succeed.
    ASSERT_TRUE(ReadAll(EventHead("D", "M", "f") + OptionsHead(2, "") + U8(7) + U8(9), removeIn));
    EXPECT_TRUE(removeIn.m_event.m_destroy);
    EXPECT_TRUE(removeIn.m_event.m_forceRecursive);
    EXPECT_TRUE(removeIn.m_event.m_isRepository);

    CMOXRequestUndeleteFileOrDirectory restore;
    restore.m_name = "a.c";
    restore.m_branch = "Dev";
    restore.m_repository = "Main/src";
    restore.m_comment = "back";
    restore.m_recursive = 1;
    // A restore has no event, no kind and no ids. It is four texts and a byte, and the name comes
    // before the branch and repository, unlike in the event head.
    const std::string restoreBytes = Str("a.c") + Str("Dev") + Str("Main/src") + Str("back") + U8(1);
    EXPECT_EQ(restoreBytes, Written(restore));
    CMOXRequestUndeleteFileOrDirectory restoreIn;
    ASSERT_TRUE(ReadAll(restoreBytes, restoreIn));
    EXPECT_EQ("Main/src", Text(restoreIn.m_repository));
    EXPECT_EQ(1, restoreIn.m_recursive);

    // The second constructor fills the event; a new request confirms shares (flag byte 1).
    const CMOXRequestRenameFileOrRepo rename("Dev", "Main/src", "a.c", "b.c", "why", false);
    // The first three arguments go into the event head, the new name follows the options, and the
    // final false clears the flag byte that is 1 in a new request.
    EXPECT_EQ(EventHead("Dev", "Main/src", "a.c") + OptionsHead(3, "why") + Str("b.c") + U8(0), Written(rename));
    EXPECT_EQ(EventHead("", "", "") + OptionsHead(3, "") + Str("") + U8(1), Written(CMOXRequestRenameFileOrRepo()));
    CMOXRequestRenameFileOrRepo renameIn;
    // The flag byte 3 is 2 + 1, so both the first flag and the repository flag must be set after
    // the read.
    ASSERT_TRUE(ReadAll(EventHead("D", "M", "x") + OptionsHead(3, "") + Str("y") + U8(3), renameIn));
    EXPECT_EQ("y", Text(renameIn.m_event.m_text));
    EXPECT_TRUE(renameIn.m_event.m_firstFlag);
    EXPECT_TRUE(renameIn.m_event.m_isRepository);

    CMOXRequestMoveFileOrRepo move;
    move.m_event.m_branch = "Dev";
    move.m_event.m_repository = "Main/src";
    move.m_event.m_name = "lib";
    move.m_event.SetComment("tidy");
    move.m_event.m_isRepository = true;
    move.m_event.m_text = "Main/old";
    // A move puts the flag byte before its text, whereas a rename puts it after. Swapping the two
    // would shift everything after the comment.
    const std::string moveBytes = EventHead("Dev", "Main/src", "lib") + OptionsHead(13, "tidy") + U8(1) + Str("Main/old");
    EXPECT_EQ(moveBytes, Written(move));
    CMOXRequestMoveFileOrRepo moveIn;
    ASSERT_TRUE(ReadAll(moveBytes, moveIn));
    EXPECT_TRUE(moveIn.m_event.m_isRepository);
    EXPECT_EQ("Main/old", Text(moveIn.m_event.m_text));
}

TEST(FileOperationBytes, CopyCheckinAndItsReplyWithoutAFile) {
    // The arguments name the destination first and the source second. The first three fill the
    // event head, the next four become m_texts in the same order, and "copied" becomes the comment
    // in the options.
    const CMOXRequestCopyFile copy("Main", "Main/dst", "a.c", "Dev", "Main/src", "a.c", "4", "copied", true);
    // The first flag byte comes from the constructor's final argument. The second has no argument,
    // so it stays 0 and is read back as false.
    const std::string copyBytes = EventHead("Main", "Main/dst", "a.c") + OptionsHead(12, "copied") + Str("Dev") +
                                  Str("Main/src") + Str("a.c") + Str("4") + U8(1) + U8(0);
    EXPECT_EQ(copyBytes, Written(copy));
    CMOXRequestCopyFile copyIn;
    ASSERT_TRUE(ReadAll(copyBytes, copyIn));
    EXPECT_EQ("4", Text(copyIn.m_event.m_texts[3]));
    EXPECT_TRUE(copyIn.m_event.m_flags[0]);
    EXPECT_FALSE(copyIn.m_event.m_flags[1]);

    CMOXRequestCopyFileResp reply;
    reply.SetSessionId(2);
    // With no file to return, a single zero byte follows the head, and none of the file's fields
    // are written.
    EXPECT_EQ(ReplyHead(0, 2) + U8(0), Written(reply));
    CMOXRequestCopyFileResp back;
    // A refused reply, here with status 12 and a message, still has the presence byte after its
    // head. It must read successfully and leave m_file null.
    ASSERT_TRUE(ReadAll(ReplyHead(12, 0, "denied") + U8(0), back));
    EXPECT_EQ(nullptr, back.m_file);
}

TEST(FileOperationBytes, CommentUpdateAndRepositoryExport) {
    CMOXReqUpdateComments update;
    update.m_eventType = 5;
    update.m_eventRecordID = 0x01020304u;
    update.m_comment = "better";
    update.m_mainline = "Main";
    update.m_branch = "Dev";
    update.m_filePath = "Main/src/a.c";
    // The event type is 16 bits and the record id 32, followed by the four texts. There is no
    // event head here, because the request refers to an event by its number.
    const std::string updateBytes = U16(5) + U32(0x01020304u) + Str("better") + Str("Main") + Str("Dev") +
                                    Str("Main/src/a.c");
    EXPECT_EQ(updateBytes, Written(update));
    CMOXReqUpdateComments updateIn;
    // The values differ from those written above, so the reader cannot pass by returning fixed or
    // leftover contents.
    ASSERT_TRUE(ReadAll(U16(41) + U32(9) + Str("c") + Str("M") + Str("B") + Str("M/f"), updateIn));
    EXPECT_EQ(41, updateIn.m_eventType);
    EXPECT_EQ(9u, updateIn.m_eventRecordID);
    EXPECT_EQ("M/f", Text(updateIn.m_filePath));

    CMOXRequestExportRepositoryToMainline exported;
    exported.m_destination = "NewLine";
    exported.m_sourceBranch = "Dev";
    exported.m_sourceRepository = "Main/src";
    exported.m_comment = "split";
    exported.m_connectionId = 6;
    // The empty second text belongs to a field this test does not set. It is still written, so the
    // source branch is the third text and not the second.
    const std::string exportBytes = Str("NewLine") + Str("") + Str("Dev") + Str("Main/src") + Str("split") + U32(6);
    EXPECT_EQ(exportBytes, Written(exported));
    // A new request has 0xFFFFFFFF as its connection id, not zero.
    EXPECT_EQ(Str("") + Str("") + Str("") + Str("") + Str("") + U32(kNone),
              Written(CMOXRequestExportRepositoryToMainline()));
    CMOXRequestExportRepositoryToMainline exportIn;
    ASSERT_TRUE(ReadAll(exportBytes, exportIn));
    EXPECT_EQ("NewLine", Text(exportIn.m_destination));
    EXPECT_EQ(6u, exportIn.m_connectionId);
}

TEST(FileOperationBytes, PromoteAndRebaseBranchRequestsAndResults) {
    CMOXRequestPromoteBranch promote;
    promote.m_childBranch = "Dev";
    promote.m_repository = "Main/src";
    promote.m_comment = "up";
    promote.m_labelToApply = "R1";
    promote.m_preview = true;
    promote.m_timestamp.SetBaseDateTimeFromDouble(2.0e9);
    // Preview is the only flag set here, yet two of the three flag bytes are 1, so another flag
    // starts out true. The label's name "R1" and its id are separate fields, and the id stays
    // unset.
    const std::string promoteBytes = Str("Dev") + Str("") + Str("Main/src") + Str("up") + Str("R1") + U32(kNone) +
                                     U8(1) + U8(1) + U8(0) + Str("") + Date(true, 2.0e9) + U32(0) + Str("");
    EXPECT_EQ(promoteBytes, Written(promote));
    CMOXRequestPromoteBranch promoteIn;
    // The flag bytes are 0, 0 and 1, the opposite of what was written above, so each of the three
    // must really be taken from the message and not from its default.
    ASSERT_TRUE(ReadAll(Str("D") + Str("M") + Str("r") + Str("") + Str("") + U32(3) + U8(0) + U8(0) + U8(1) +
                            Str("snap") + Date(false, 0) + U32(4) + Str("L"),
                        promoteIn));
    EXPECT_EQ(3u, promoteIn.m_labelToApplyId);
    EXPECT_FALSE(promoteIn.m_serverAutoMerge);
    EXPECT_TRUE(promoteIn.m_ignoreBrokenShare);
    EXPECT_EQ("snap", Text(promoteIn.m_snapshotBranch));
    EXPECT_EQ(4u, promoteIn.m_stateId);
    EXPECT_EQ("L", Text(promoteIn.m_labelSearch));

    // The rebase puts the timestamp and label search right after the branch.
    CMOXRequestRebaseBranch rebase;
    rebase.m_childBranch = "Dev";
    rebase.m_labelSearch = "L";
    rebase.m_repository = "Main";
    rebase.m_stateId = 2;
    rebase.m_labelToApplyId = 7;
    // The state id 2 and the label id 7 stand next to each other after the flags. In a promote the
    // label id comes before the flags and the state id near the end, so the two layouts cannot
    // share one sequence.
    const std::string rebaseBytes = Str("Dev") + Date(false, 0) + Str("L") + Str("Main") + Str("") + Str("") + U8(0) +
                                    U8(1) + U8(0) + U32(2) + U32(7) + Str("");
    EXPECT_EQ(rebaseBytes, Written(rebase));
    CMOXRequestRebaseBranch rebaseIn;
    ASSERT_TRUE(ReadAll(rebaseBytes, rebaseIn));
    EXPECT_EQ("Main", Text(rebaseIn.m_repository));
    EXPECT_EQ(7u, rebaseIn.m_labelToApplyId);

    // Results: four presence bytes with the arrays present, then the branch name for a promote only.
    const std::string results = U8(0) + U8(0) + U8(1) + IdArray({0, 4}) + U8(1) + IdArray({0, 29});
    CMOXRequestPromoteBranchResp promoted;
    // The first two presence bytes are 0, which leaves m_files null. The last two are 1, each
    // followed by an array of two numbers, and these become the actions and the reasons.
    ASSERT_TRUE(ReadAll(ReplyHead() + results + Str("Main"), promoted));
    // These have to stop the test on failure, since the next check dereferences m_actions.
    ASSERT_NE(nullptr, promoted.m_actions);
    ASSERT_NE(nullptr, promoted.m_reasons);
    ASSERT_EQ(2u, promoted.m_actions->GetCount());
    EXPECT_EQ(nullptr, promoted.m_files);
    EXPECT_EQ("Main", Text(promoted.m_destinationBranch));
    // Writing the object that was just read must give the same bytes again, so absent arrays stay
    // absent and do not turn into empty ones.
    EXPECT_EQ(ReplyHead() + results + Str("Main"), Written(promoted));
    CMOXRequestRebaseBranchResp rebased;
    ASSERT_TRUE(ReadAll(ReplyHead() + results, rebased));
    EXPECT_EQ(ReplyHead() + results, Written(rebased));
    // A new reply has none of the arrays, so only four zero bytes follow its head.
    EXPECT_EQ(ReplyHead(0, kNoSession) + U8(0) + U8(0) + U8(0) + U8(0), Written(CMOXRequestRebaseBranchResp()));
}

TEST(FileOperationBytes, PromoteAndRebaseOfChosenFiles) {
    CMOXRequestPromoteFile promote;
    promote.m_items.AddStringToList("Main/src/a.c");
    promote.m_items.AddStringToList("Main/lib");
    promote.m_branch = "Dev";
    promote.m_comment = "up";
    promote.m_labelToApplyId = 4;
    promote.m_recursive = true;
    promote.m_stateId = 2;
    const std::string items = U32(2) + Str("Main/src/a.c") + Str("Main/lib");
    // The chosen paths come first, as a 32-bit count and that many texts. Only m_recursive is set
    // here although two flag bytes are 1, so one flag is true by default. The state id 2 stands
    // after the date.
    const std::string promoteBytes = items + Str("Dev") + Str("") + Str("up") + Str("") + U32(4) + U8(0) + U8(1) +
                                     U8(1) + U8(0) + U8(0) + Str("") + Date(false, 0) + U32(2) + Str("");
    EXPECT_EQ(promoteBytes, Written(promote));
    CMOXRequestPromoteFile promoteIn;
    ASSERT_TRUE(ReadAll(promoteBytes, promoteIn));
    EXPECT_EQ(2u, promoteIn.m_items.GetCount());
    EXPECT_TRUE(promoteIn.m_recursive);
    EXPECT_FALSE(promoteIn.m_retryFromResults);
    EXPECT_EQ(2u, promoteIn.m_stateId);

    CMOXRequestRebaseFile rebase;
    rebase.m_items.AddStringToList("Main/src/a.c");
    rebase.m_branch = "Dev";
    rebase.m_labelSearch = "L";
    rebase.m_retryFromResults = true;
    rebase.m_labelToApply = "R";
    // The date and the label search come before the state id and the comment, and the label's id
    // and name end the message. The retry flag is the only one set, and again a second byte is 1
    // by default.
    const std::string rebaseBytes = U32(1) + Str("Main/src/a.c") + Str("Dev") + Str("") + Date(false, 0) + Str("L") +
                                    U32(0) + Str("") + U8(0) + U8(1) + U8(0) + U8(1) + U8(0) + U32(kNone) + Str("R");
    EXPECT_EQ(rebaseBytes, Written(rebase));
    CMOXRequestRebaseFile rebaseIn;
    ASSERT_TRUE(ReadAll(rebaseBytes, rebaseIn));
    EXPECT_EQ("L", Text(rebaseIn.m_labelSearch));
    EXPECT_TRUE(rebaseIn.m_retryFromResults);
    EXPECT_EQ("R", Text(rebaseIn.m_labelToApply));
}

TEST(FileOperationBytes, SignatureValidationAfterTheScrambledNames) {
    // The two names are salted, so the bytes are built with the scrambler and
    // checked field by field after them.
    CZQReqBuffer names;
    // The order matters: the user name is scrambled first and the password second, and the reader
    // has to take them out in that order.
    EncryptAndAddPasswordStringToRequestBuffer(names, "ann");
    EncryptAndAddPasswordStringToRequestBuffer(names, "pw");
    const std::string request =
        tmoxtest::Details(names) + Str("approved") + Str("Main") + U8(0) + Str("") + Str("") + U32(2);
    CMOXRequestValidateSignature in;
    ASSERT_TRUE(ReadAll(request, in));
    EXPECT_EQ("ann", Text(in.m_userName));
    EXPECT_EQ("pw", Text(in.m_password));
    EXPECT_EQ("approved", Text(in.m_reason));
    EXPECT_EQ(2u, in.m_failedAttempts);
    const std::string written = Written(in);
    const std::string tail = Str("approved") + Str("Main") + U8(0) + Str("") + Str("") + U32(2);
    // Without this check a short result would make the subtraction below wrap round to a huge
    // unsigned offset, and substr would throw. The size must be strictly larger because the two
    // scrambled names stand before the tail.
    ASSERT_GT(written.size(), tail.size());
    // Only the tail is compared, since scrambling the same names again need not give the same
    // bytes. The names themselves were checked through the reader above.
    EXPECT_EQ(tail, written.substr(written.size() - tail.size()));

    // No signature: presence 0, logged off, failed attempts, option.
    CMOXRequestValidateSignatureResp reply;
    reply.m_loggedOff = 1;
    reply.m_failedAttempts = 3;
    const std::string replyBytes = ReplyHead(185, kNoSession) + U8(0) + U8(1) + U32(3) + U8(0);
    // The status has to be set before the reply is written. The expected bytes already have 185 in
    // their head, and they do not depend on this object.
    reply.SetCommandStatus(185);
    EXPECT_EQ(replyBytes, Written(reply));
    CMOXRequestValidateSignatureResp back;
    ASSERT_TRUE(ReadAll(replyBytes, back));
    EXPECT_EQ(nullptr, back.GetSignature());
    EXPECT_EQ(1, back.m_loggedOff);
    EXPECT_EQ(3u, back.m_failedAttempts);
}
