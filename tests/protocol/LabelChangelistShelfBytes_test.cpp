// Labelling, label definitions, changelist edits and shelves against their
// literal bytes: what each request writes, what each reply reads from the
// same bytes, and the id-list counts at the bytes that remain and one past.
#include <gtest/gtest.h>

#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestChangelistQueue.h"
#include "protocol/CMOXRequestLabel.h"
#include "protocol/CMOXRequestLabelQuery.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXShelf.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

using namespace tmoxtest;

namespace {

// The value with which id fields that a test leaves unset appear in the expected bytes. Fields
// that default to 0 are written out as U32(0) instead.
const uint32_t kNone = 0xFFFFFFFFu;

// Record id, modified, marked for deletion.
std::string RecordBase(uint32_t id = kNone) { return U32(id) + U8(0) + U8(0); }
// Builds a string list as it goes over the wire: the number of items, then each text. Strings({})
// is therefore just a count of zero.
std::string Strings(std::initializer_list<const char*> items) {
    std::string s = U32(static_cast<uint32_t>(items.size()));
    for (const char* item : items) s += Str(item);
    return s;
}

}  // namespace

TEST(LabelMessageBytes, LabellingByNameAndById) {
    CMOXRequestLabelFileOrDirectory fresh;
    // Stops short of the last byte and the date, because that byte is m_apply and starts at 1,
    // unlike the two flags before it.
    const std::string tail = Str("") + Str("") + Str("") + U32(kNone) + Str("") + Str("") + U8(0) + U8(0);
    EXPECT_EQ(Strings({}) + U32(0) + U32(0) + U32(0) + tail + U8(1) + Date(false, 0), Written(fresh));

    CMOXRequestLabelFileOrDirectory byName;
    byName.m_items.AddStringToList(CZQString("a.c"));
    byName.m_items.AddStringToList(CZQString("/"));
    byName.m_branch = "Dev";
    byName.m_comment = "why";
    byName.m_label = "Rel";
    byName.m_repository = "Main/src";
    byName.m_version = "3";
    byName.m_recursive = 1;
    byName.m_removeFromPreviousVersions = 1;
    byName.m_timestamp.SetBaseDateTimeFromDouble(2.0e9);
    // The five texts behind the lists differ from one another, so two of them written in swapped
    // order would change the bytes.
    const std::string named = Strings({"a.c", "/"}) + U32(0) + U32(0) + U32(0) + Str("Dev") + Str("why") +
                              Str("Rel") + U32(kNone) + Str("Main/src") + Str("3") + U8(1) + U8(1) + U8(1) +
                              Date(true, 2.0e9);
    EXPECT_EQ(named, Written(byName));

    CMOXRequestLabelFileOrDirectory byId;
    byId.m_fileIds = {4, 5};
    byId.m_versions = {1, 2};
    byId.m_labelId = 9;
    byId.m_apply = 0;
    // File ids and versions are separate lists, each with its own count: 2, 4, 5 and then 2, 1, 2.
    // The 9 replaces kNone in the label id's place, and the label name stays empty.
    const std::string ids = Strings({}) + U32(0) + U32(2) + U32(4) + U32(5) + U32(2) + U32(1) + U32(2) +
                            Str("") + Str("") + Str("") + U32(9) + Str("") + Str("") + U8(0) + U8(0) + U8(0) +
                            Date(false, 0);
    EXPECT_EQ(ids, Written(byId));
    CMOXRequestLabelFileOrDirectory back;
    EXPECT_TRUE(ReadAll(ids, back));
    EXPECT_EQ(byId.m_fileIds, back.m_fileIds);
    EXPECT_EQ(byId.m_versions, back.m_versions);
    // A new message starts with m_apply at 1, so finding 0 here proves that the byte was read and
    // not left at its default.
    EXPECT_EQ(0, back.m_apply);
}

TEST(LabelMessageBytes, IdListCountsAtTheBytesThatRemainAndOnePast) {
    // The version list is last: its count may claim exactly the entries that
    // follow, not one more.
    struct Row {
        const char* kind;
        // Three numbers of four bytes follow the count. A count of 3 uses up the 12 bytes; a count
        // of 4 would need 16, so the read returns 1 and keeps no version at all, not the three
        // that were there.
        uint32_t count;
        int rc;
    } rows[] = {{"at the limit", 3, 0}, {"one past", 4, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        CMOXRequestLabelFileOrDirectory m;
        // The bytes end with the version list. At the limit the read still returns 0, so a message
        // that stops before the texts and flags is accepted.
        const std::string bytes = Strings({}) + U32(0) + U32(0) + U32(row.count) + U32(7) + U32(8) + U32(9);
        CZQReqBuffer b;
        b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
        b.ResetCursor();
        // Called directly because the return code itself is under test: 0 is success.
        EXPECT_EQ(row.rc, m.GetRequestDetailsFromBuffer(b));
        EXPECT_EQ(row.rc == 0 ? 3u : 0u, m.m_versions.size());
    }
    // The legacy delete list: count and ids, the mainline after them.
    struct LegacyRow {
        const char* kind;
        uint32_t count;
        size_t kept;
    } legacy[] = {{"at the limit", 2, 2}, {"one past", 3, 0}};
    for (const LegacyRow& row : legacy) {
        SCOPED_TRACE(row.kind);
        CMOXRequestDeleteOldLabelList m;
        // The result of the read is left unchecked, since the mainline that should follow the ids
        // is not in these bytes. What counts is the list: 2 ids fit the 8 bytes, while a claim of
        // 3 needs 12 and leaves it empty.
        ReadAll(U32(row.count) + U32(3) + U32(4), m);
        EXPECT_EQ(row.kept, m.m_labelIds.size());
    }
}

TEST(LabelMessageBytes, DefinitionsSearchAndLists) {
    CMOXRequestUpdateLabel update;
    EXPECT_EQ(U32(kNone) + Str("") + Str("") + Str("") + U32(kNone) + Str("") + U32(kNone) + Str("") + U8(0) +
                  U8(0) + U8(0),
              Written(update));
    update.m_currentName = "old";
    update.m_name = "new";
    update.m_description = "d";
    update.m_mainline = "Main";
    update.m_branch = "Dev";
    update.m_hidden = 1;
    // Set by hand next to the old and the new name. It is the last of the three closing bytes and
    // m_hidden the first; the 0 between them keeps the two apart.
    update.m_nameChanged = 1;
    EXPECT_EQ(U32(kNone) + Str("old") + Str("new") + Str("d") + U32(kNone) + Str("Main") + U32(kNone) +
                  Str("Dev") + U8(1) + U8(0) + U8(1),
              Written(update));

    CMOXRequestUpdateLabelResp made;
    EXPECT_TRUE(ReadAll(ReplyHead() + U32(12), made));
    EXPECT_EQ(12u, made.m_labelId);
    CMOXRequestUpdateLabelResp noId;
    // This reply ends right after its head, so no id is read and the member must show
    // kMOXNoLabelID, not a number that could pass for a label.
    ReadAll(ReplyHead(), noId);
    EXPECT_EQ(kMOXNoLabelID, noId.m_labelId);

    CMOXRequestSearchLabel search;
    search.m_mainline = "Main";
    EXPECT_EQ(U8(0) + Str("Main"), Written(search));
    // Rules read from the wire belong to the message and go with it (the
    // leak check sees a rule left behind); this file sees no rule class.
    const std::string rules =
        U32(1) + U32(8) + RecordBase(0) + U32(0) + U32(0) + U8(0) + U32(12) + Str("Main/sub") + U8(1);
    CMOXRequestSearchLabel withRules;
    EXPECT_TRUE(ReadAll(U8(1) + rules + Str("Main"), withRules));
    EXPECT_TRUE(withRules.m_rules.IsOwned());
    // Writing back what was read must give the same bytes. That covers the parts of the rule that
    // this test cannot look at by name.
    EXPECT_EQ(U8(1) + rules + Str("Main"), Written(withRules));
    CMOXRequestSearchLabelResp found;
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(0), found));
    // With presence 0 the holder stays null, so its content has to be checked before use.
    EXPECT_EQ(nullptr, found.m_labels.Get());

    CMOXRequestGetEnhancedLabelList list;
    list.m_mainline = "Main";
    list.m_file = "a.c";
    EXPECT_EQ(Str("Main") + U32(kNone) + Str("") + Str("a.c"), Written(list));
    CMOXRequestGetEnhancedLabelListResp listed;
    // Labels are absent and mainlines present with two names. The last byte is
    // m_legacyLabelsPending; the 0 before it has no check of its own but is covered when the reply
    // is written back.
    const std::string reply = ReplyHead(0, 3) + U8(0) + U8(1) + Strings({"Main", "Other"}) + U8(0) + U8(1);
    EXPECT_TRUE(ReadAll(reply, listed));
    EXPECT_EQ(nullptr, listed.m_labels.Get());
    ASSERT_NE(nullptr, listed.m_mainlines.Get());
    EXPECT_EQ(2u, listed.m_mainlines.Get()->GetCount());
    EXPECT_EQ(1, listed.m_legacyLabelsPending);
    EXPECT_EQ(reply, Written(listed));
}

TEST(ChangelistMessageBytes, EditsListingAndTheCommitQueue) {
    CMOXRequestAddEditEventInChangelist add;
    add.m_mainline = "Main";
    add.m_changelistId = 5;
    // The id comes before the mainline here, while the move request below starts with the
    // mainline. Each request has its own order.
    EXPECT_EQ(U8(0) + U32(5) + Str("Main"), Written(add));

    CMOXRequestMoveRemoveEventsInChangelist move;
    move.m_mainline = "Main";
    move.m_changelistId = 5;
    move.m_repositoryPaths.AddStringToList(CZQString("Main/src"));
    move.m_fileNames.AddStringToList(CZQString("a.c"));
    // Paths and file names travel as two lists, each with its own count, not as pairs.
    EXPECT_EQ(Str("Main") + U32(5) + U32(kNone) + Strings({"Main/src"}) + Strings({"a.c"}), Written(move));

    CMOXRequestGetChangelists combo;
    combo.m_mainline = "Main";
    combo.m_user = "ann";
    combo.m_computer = "host";
    // Only the mainline, the user and the computer are set. The other values, among them the 1 in
    // the second byte, are defaults, so a changed default shows up here.
    EXPECT_EQ(U8(0) + U8(1) + Str("Main") + Str("ann") + U32(kNone) + U32(0) + U32(0) + Str("") +
                  Str("host") + U32(kNone) + U8(0) + U32(kNone) + U8(0),
              Written(combo));

    CMOXRequestStartChangelistCommitQueue start;
    start.m_mainline = "Main";
    start.m_changelistId = 5;
    EXPECT_EQ(Str("Main") + U32(5), Written(start));
    CMOXRequestEndChangelistCommitQueue end;
    EXPECT_EQ("", Written(end));
    CMOXRequestEndChangelistCommitQueueResp ended;
    // Presence 0 leaves the results null, yet the status 6 and the error text behind it are still
    // read. An attach error can therefore arrive without any results.
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(0) + U8(6) + Str("tracker down"), ended));
    EXPECT_EQ(nullptr, ended.GetResults());
    EXPECT_EQ(6, ended.m_attachStatus);
    EXPECT_EQ("tracker down", Text(ended.m_attachError));
}

TEST(ShelfMessageBytes, ListsShelvesAndShelvedFiles) {
    CMOXRequestGetShelfList ask;
    ask.m_mainline = "Main";
    ask.m_includeShared = 1;
    ask.m_ownerName = "ann";
    EXPECT_EQ(Str("Main") + U32(kNone) + U8(1) + U8(0) + Str("") + Str("ann") + Str(""), Written(ask));
    CMOXRequestGetShelfListResp none;
    // The read succeeds although the reply carries status 6: ReadAll tells whether the bytes could
    // be read, not whether the command worked. The status has to be asked for separately.
    EXPECT_TRUE(ReadAll(ReplyHead(6, 0, "no shelf") + U8(0), none));
    EXPECT_EQ(6, none.GetCommandStatus());
    EXPECT_EQ(nullptr, none.m_shelves.Get());

    CMOXShelf shelf;
    shelf.m_name = "S";
    shelf.m_description = "d";
    CMOXRequestAddEditShelf add;
    add.m_mainline = "Main";
    // The request is pointed at an object on the stack, so it is detached again with Set(nullptr)
    // before either of them goes out of scope. The shelved file below is handled in the same way
    // for two requests.
    add.m_shelf.Set(&shelf);
    add.m_shareWithUsers.AddStringToList(CZQString("bob"));
    const std::string shelfBytes =
        RecordBase() + U32(kNone) + Str("S") + Str("d") + U32(0) + IdArray({}) + U32(0);
    EXPECT_EQ(Str("Main") + U8(1) + shelfBytes + Strings({"bob"}), Written(add));
    add.m_shelf.Set(nullptr);

    CMOXRequestDeleteShelf del;
    del.m_mainline = "Main";
    del.m_shelfName = "S";
    // The shelf is named by mainline and name, so its id stays at kNone.
    EXPECT_EQ(U32(kNone) + Str("Main") + Str("S") + Str(""), Written(del));

    CMOXShelfFile file;
    file.m_repositoryPath = "Main/src";
    file.m_fileName = "a.c";
    file.m_version = "3";
    const std::string fileBytes = RecordBase() + U32(kNone) + U32(kNone) + U32(kNone) + Str("Main/src") +
                                  Str("") + Str("a.c") + Str("3") + U32(0) + Date(false, 0);
    CMOXRequestUnshelveFile unshelve;
    unshelve.m_mainline = "Main";
    unshelve.m_shelfId = 4;
    unshelve.m_shelfFile.Set(&file);
    // Of the two 1 bytes before the file, the second is its presence.
    EXPECT_EQ(Str("Main") + U32(4) + U8(1) + U8(1) + fileBytes, Written(unshelve));
    unshelve.m_shelfFile.Set(nullptr);

    CMOXRequestDeleteShelvedFile remove;
    remove.m_shelfId = 4;
    remove.m_deleteEmptyShelf = 1;
    remove.m_shelfFile.Set(&file);
    // Here the first 1 is m_deleteEmptyShelf and the second the file's presence; two texts that
    // stay empty close the message.
    const std::string removeBytes = U32(4) + U8(1) + U8(1) + fileBytes + Str("") + Str("");
    EXPECT_EQ(removeBytes, Written(remove));
    remove.m_shelfFile.Set(nullptr);
    CMOXRequestDeleteShelvedFile back;
    EXPECT_TRUE(ReadAll(removeBytes, back));
    // This file record was made by the read, not lent by the test, so back needs no Set(nullptr)
    // at the end.
    ASSERT_NE(nullptr, back.m_shelfFile.Get());
    EXPECT_EQ("a.c", Text(back.m_shelfFile.Get()->m_fileName));
}
