/*
 * Checks file records, the lists that hold them and the display rows built from them: which parts
 * the wire format and the copies carry, how lookups and sorting behave, and which rollback action
 * a version history leads to. Small builders make version, checkout and file records whose numbers
 * are derived from one another, so an expected value tells which record it came from. Heap records
 * pass to the file or list that accepts them, or to a unique_ptr in the test. Wire tests write
 * into a buffer and rewind its cursor before they read it back.
 */
#include "records/CRepositoryFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CRepositoryObj.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

// The length is passed along, so the copy does not stop at an embedded null byte. As a
// std::string, the text is compared by content and printed by gtest when a check fails.
std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// The ids are offset from the local version by different amounts: version 2 gets record id 102,
// internal number 1002 and state 12. Expectations in several tests use these sums, so a changed
// offset has to be carried through to them.
CMOXVersionInfo* Version(uint32_t local, const char* internal, uint16_t flags = 0, uint32_t promotedTo = 0xFFFFFFFFu) {
    auto* v = new CMOXVersionInfo();
    v->m_localVersion = local;
    v->m_internalVersion = internal;
    v->m_flags = flags;
    v->m_promotedToBranchID = promotedTo;
    v->m_versionRecordID = static_cast<int32_t>(100 + local);
    v->m_internalVersionNumber = 1000 + local;
    v->m_stateID = 10 + local;
    return v;
}

// The directory follows from the user name, so "ann" works in "/wd/ann". The version text is the
// same for everyone and names version 2, the current version of the file that FullFile builds.
CMOXCheckoutInfo* Checkout(const char* user, uint32_t userID, int day, uint8_t flags = 0) {
    auto* c = new CMOXCheckoutInfo();
    c->m_user = user;
    c->m_userID = userID;
    c->m_date.SetDateTime(2020, 1, static_cast<short>(day), 0, 0, 0);
    c->m_directory = (std::string("/wd/") + user).c_str();
    c->m_computer = "pc";
    c->m_version = "2";
    c->m_flags = flags;
    return c;
}

// Fills the plain members and the optional parts with values of their own, so that a member lost
// in reading would come out differently when the file is written again. The caller owns the
// result.
CRepositoryFile* FullFile() {
    auto* f = new CRepositoryFile();
    f->SetDBRecordID(77);
    f->m_fileFlags = CRepositoryFile::kFlagShare | 0x10;
    f->m_name = "main.c";
    f->m_fileType = 5;
    f->m_keywordExpansion = 2;
    f->m_size = 1234567;
    f->m_lastModified.SetDateTime(2021, 1, 1, 1, 1, 1);
    f->m_lastCheckin.SetDateTime(2021, 2, 2, 2, 2, 2);
    f->m_currentVersion = "2";
    f->GetVersions().AddMOXVersionInfoToList(Version(1, "1.1"));
    f->GetVersions().AddMOXVersionInfoToList(Version(2, "1.2"));
    f->AddCheckoutInfo(Checkout("ann", 5, 3));
    f->AddCheckoutInfo(Checkout("bob", 6, 2, 0x41));
    f->AddToSharedFileList(CZQString("Main/base/main.c"));
    f->AddToSharedFileList(CZQString("Main/other/main.c"));
    f->UpdateExtendedInfo(CZQString("old.c"), CVRDateTime(2020, 6, 6, 6, 6, 6));
    auto* v = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 1001);
    v->SetText(CZQString("note"));
    f->AddCustomFieldValue(v);
    // Differs from the 12 that version 2 carries, so a test can tell whether a state came from
    // this field or from the current version. Stubs and shares made from this file end up with 12.
    f->m_stateID = 3;
    f->m_archiveFileID = 88;
    // Equals 100 + 2, the record id that Version gives to local version 2, so this field agrees
    // with m_currentVersion.
    f->m_currentVersionRecordID = 102;
    return f;
}

}  // namespace

// A row needs just a writer for the first bytes. The two reread lambdas decode them into a new
// object and encode that object again, so a read that loses nothing gives the same bytes twice.
TEST(CRepositoryFile, RoundTripsOfEveryKind) {
    using Row = tmoxtest::RoundTripRow;
    auto rereadFile = [](CZQReqBuffer& in, CZQReqBuffer& out) {
        CRepositoryFile x;
        EXPECT_TRUE(x.ReadMembersFromReqBuffer(in));
        x.WriteMembersToReqBuffer(out);
    };
    auto rereadList = [](CZQReqBuffer& in, CZQReqBuffer& out) {
        CRepositoryFileList x;
        EXPECT_TRUE(x.ReadFromReqBuffer(in));
        x.WriteToReqBuffer(out);
    };
    Row rows[] = {
        {"full file", [](CZQReqBuffer& b) { std::unique_ptr<CRepositoryFile>(FullFile())->WriteMembersToReqBuffer(b); },
         rereadFile},
        {"default file", [](CZQReqBuffer& b) { CRepositoryFile().WriteMembersToReqBuffer(b); }, rereadFile},
        {"stub",
         [](CZQReqBuffer& b) {
             std::unique_ptr<CRepositoryFile> full(FullFile());
             // The stub's bytes go through rereadFile, which reads them as an ordinary
             // CRepositoryFile, so both types have to keep one wire layout.
             CRepositoryFileStub stub;
             stub.CopyFrom(*full);
             stub.WriteMembersToReqBuffer(b);
         },
         rereadFile},
        {"file list",
         [](CZQReqBuffer& b) {
             CRepositoryFileList list;
             list.m_caseSensitive = true;
             list.AddRepositoryFileToList(FullFile(), true);
             list.AddRepositoryFileToList(new CRepositoryFile(), true);
             list.WriteToReqBuffer(b);
         },
         rereadList},
        {"empty file list", [](CZQReqBuffer& b) { CRepositoryFileList().WriteToReqBuffer(b); }, rereadList},
    };
    tmoxtest::ExpectRoundTrips(rows);

    CZQReqBuffer none;
    // A null list is written as the four bytes of -1. Reading this returns false, whereas the
    // empty list in the table above reads back with true, so a caller can tell "no list" from "no
    // files".
    CRepositoryFileList::WriteToReqBuffer(nullptr, none);
    EXPECT_EQ(Details(none), std::string("\xFF\xFF\xFF\xFF", 4));
    none.ResetCursor();
    CRepositoryFileList absent;
    EXPECT_FALSE(absent.ReadFromReqBuffer(none));
}

TEST(CRepositoryFile, WireDetailsAndCopies) {
    // An existing but empty shared-file list travels as presence byte 0.
    CRepositoryFile plain, withEmptyShares;
    withEmptyShares.AddToSharedFileList(CZQString("x"));
    withEmptyShares.DeleteFromSharedFileList(CZQString("x"));
    // Deleting the last name leaves an empty list, not a null one. Without this check the
    // comparison of the bytes below could pass simply because both files had no list at all.
    ASSERT_NE(withEmptyShares.GetSharedFileList(), nullptr);
    CZQReqBuffer a, b;
    plain.WriteMembersToReqBuffer(a);
    withEmptyShares.WriteMembersToReqBuffer(b);
    EXPECT_EQ(Details(a), Details(b));
    // A default file has empty texts and none of the optional parts, so its length is the minimum
    // size of a record. A new member on the wire has to be added to kMinWireSize too.
    EXPECT_EQ(a.GetDetailLength(), CRepositoryFile::kMinWireSize);

    std::unique_ptr<CRepositoryFile> full(FullFile());
    // Sets two members that Clone does not carry over: the marks come back as 0 and the base
    // record id as its unset value, 0xFFFFFFFF.
    full->m_localMarks = CRepositoryFile::kMarkClearedInCopies;
    full->m_baseRecordID = 9;
    std::unique_ptr<CRepositoryFile> copy(full->Clone());
    EXPECT_EQ(copy->m_localMarks, 0);
    EXPECT_EQ(copy->m_baseRecordID, 0xFFFFFFFFu);  // not on the wire
    EXPECT_EQ(copy->GetVersions().GetCount(), 2u);
    EXPECT_EQ(copy->GetCheckoutInfoList()->GetCount(), 2u);
    // The copy has a checkout list of its own. One shared list would have two owners once both
    // files are destroyed.
    EXPECT_NE(copy->GetCheckoutInfoList(), full->GetCheckoutInfoList());

    // A stub has no versions in which a state could be looked up, so CopyFrom has to put the
    // current version's state into the field. Here m_currentVersion "2" leads to 10 + 2 = 12, not
    // to the 3 that FullFile sets.
    CRepositoryFileStub stub;
    stub.CopyFrom(*full);
    EXPECT_EQ(stub.GetVersions().GetCount(), 0u);
    EXPECT_EQ(stub.m_currentVersionRecordID, 102);
    EXPECT_EQ(stub.m_stateID, 12u);  // the state of version 2
    EXPECT_EQ(stub.m_localMarks & CRepositoryFile::kMarkStub, CRepositoryFile::kMarkStub);
    EXPECT_EQ(stub.GetCheckoutInfoList()->GetCount(), 2u);
    EXPECT_EQ(S(stub.GetExtendedInfo()->m_archiveName), "old.c");

    // The copy is meant to become a new record, so the record id is unset and the versions,
    // checkouts and custom field values are gone. Called with true, it still keeps both
    // shared-file names.
    std::unique_ptr<CRepositoryFile> branchCopy(full->CloneForBranchCreate(true));
    EXPECT_EQ(branchCopy->GetDBRecordID(), 0xFFFFFFFFu);
    EXPECT_EQ(branchCopy->GetVersions().GetCount(), 0u);
    EXPECT_EQ(branchCopy->GetCheckoutInfoList(), nullptr);
    EXPECT_EQ(branchCopy->GetCustomFieldValues(), nullptr);
    EXPECT_EQ(branchCopy->GetSharedFileList()->GetCount(), 2u);
}

// The history's count: at its limit the file reads, one past it or -1 the
// read fails (the record is not taken as whole).
TEST(CRepositoryFile, HistoryCountGuard) {
    CRepositoryFile without, with;
    without.m_name = with.m_name = "main.c";
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(kMOXEventCheckedIn);
    event->SetVersion(CZQString("1"));
    with.AddEvent(event);
    CZQReqBuffer a, b;
    without.WriteMembersToReqBuffer(a);
    with.WriteMembersToReqBuffer(b);
    const std::string plain = Details(a), held = Details(b);
    // Finds the history without knowing the layout before it. The two files differ in their
    // history alone, so their bytes are equal up to the presence byte, where the loop stops.
    size_t at = 0;
    while (at < plain.size() && plain[at] == held[at]) ++at;
    // The presence byte at this offset and the four count bytes after it must lie inside the text,
    // because memcpy below overwrites the count in place.
    ASSERT_LT(at + 5, held.size());
    ASSERT_EQ(held[at], '\x01');  // the history's presence, then its count
    for (int32_t count : {1, 2, -1}) {
        std::string bytes = held;
        // The file holds one event, so 1 is the true count and restores the original bytes. memcpy
        // writes in the host's byte order, so the test needs a host whose order matches the wire.
        memcpy(&bytes[at + 1], &count, 4);
        CZQReqBuffer in;
        in.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
        in.ResetCursor();
        CRepositoryFile read;
        EXPECT_EQ(read.ReadMembersFromReqBuffer(in), count == 1) << count;
        if (count == 1) {
            EXPECT_EQ(read.GetEventListCount(), 1u);
        }
    }
}

TEST(CRepositoryFile, ExtendedInfoStatesAndShares) {
    CRepositoryFile f;
    f.UpdateExtendedInfo(CZQString("arch.c"), CVRDateTime(2020, 1, 1, 0, 0, 0));
    // This overload takes an archive file id. With an unset date it drops the extended info
    // altogether; with a real date, as for 43 below, it makes a new one, whose archive name is
    // empty because "arch.c" went with the first.
    EXPECT_TRUE(f.UpdateExtendedInfo(42, CVRDateTime()));
    EXPECT_EQ(f.GetExtendedInfo(), nullptr);  // the archive name is lost with it
    EXPECT_EQ(f.m_archiveFileID, 42);
    EXPECT_FALSE(f.GetDateTimeLastRenamed().IsDateTimeSet());
    f.UpdateExtendedInfo(43, CVRDateTime(2022, 2, 2, 0, 0, 0));
    ASSERT_NE(f.GetExtendedInfo(), nullptr);
    EXPECT_TRUE(f.GetExtendedInfo()->m_archiveName.IsEmpty());

    // States: the field without versions, else the version's state.
    EXPECT_EQ(f.GetFileState(CZQString()), 1u);
    f.GetVersions().AddMOXVersionInfoToList(Version(1, "1.1"));
    f.m_currentVersion = "1";
    // An empty version text means the current version, so the result is now 10 + 1 = 11 from
    // version 1 and no longer the field's 1. A version that does not exist, such as "7", gives
    // 0xFFFFFFFF.
    EXPECT_EQ(f.GetFileState(CZQString()), 11u);
    EXPECT_EQ(f.GetFileState(CZQString("7")), 0xFFFFFFFFu);
    // The empty text means the current version here as well: the new state lands in version 1 and
    // is found there by name.
    f.SetFileState(30, CZQString());
    EXPECT_EQ(f.GetFileState(CZQString("1")), 30u);

    // With no shared-file list yet there is neither a base path to change nor a name to delete,
    // and both calls return false.
    EXPECT_FALSE(f.ModifyBaseFilePath(CZQString("a")));
    EXPECT_FALSE(f.DeleteFromSharedFileList(CZQString("a")));
    f.AddToSharedFileList(CZQString("A"));
    f.AddToSharedFileList(CZQString("a"));
    f.AddToSharedFileList(CZQString("a"));
    // One delete brings the list down to a single entry. So case tells "A" from "a", while the
    // repeated "a" does not survive as an extra entry.
    EXPECT_TRUE(f.DeleteFromSharedFileList(CZQString("a")));
    EXPECT_EQ(f.GetSharedFileList()->GetCount(), 1u);
    EXPECT_TRUE(f.ModifyBaseFilePath(CZQString("B")));
    EXPECT_EQ(S(*f.GetBaseFilePath()), "B");

    EXPECT_FALSE(f.RemoveCheckoutInfo(5u));
    f.AddCheckoutInfo(Checkout("ann", 5, 1));
    f.AddCheckoutInfo(Checkout("ANN", 5, 2));  // refused duplicate, not leaked
    // User names match without regard to case. Removing the last checkout drops the list as well,
    // so the getter gives null again, unlike the shared-file list, which stays when it is emptied.
    EXPECT_TRUE(f.RemoveCheckoutInfo(CZQString("Ann")));
    EXPECT_EQ(f.GetCheckoutInfoList(), nullptr);
    EXPECT_FALSE(f.AddCustomFieldValue(nullptr));
}

TEST(CRepositoryFile, SharesFollowTheirBase) {
    std::unique_ptr<CRepositoryFile> base(FullFile());
    // FullFile marks its file as a share, so the flags are replaced to make it the base that the
    // other file follows.
    base->m_fileFlags = CRepositoryFile::kFlagShareBase;
    CRepositoryFile share;
    share.m_fileFlags = CRepositoryFile::kFlagShare;
    // The result tells whether the share changed. The first call copies and returns true, a repeat
    // finds nothing new and returns false, and a different size in the base is enough for one more
    // true.
    EXPECT_TRUE(share.UpdateSharedDataFromBaseFileIfNeeded(*base));
    EXPECT_EQ(S(share.m_currentVersion), "2");
    EXPECT_EQ(share.m_stateID, 12u);
    EXPECT_EQ(share.m_baseRecordID, 77u);
    EXPECT_EQ(S(share.GetExtendedInfo()->m_archiveName), "old.c");
    EXPECT_FALSE(share.UpdateSharedDataFromBaseFileIfNeeded(*base));
    base->m_size = 1;
    EXPECT_TRUE(share.UpdateSharedDataFromBaseFileIfNeeded(*base));
    EXPECT_FALSE(share.UpdateSharedDataFromBaseFileIfNeeded(*base));

    // Checkouts are not part of the data update above: this call still finds a difference, copies
    // both of them and returns true. Callers that need a share fully up to date have to make both
    // calls.
    EXPECT_TRUE(share.SyncSharedCheckoutListWithBaseFileIfNeeded(*base));
    EXPECT_EQ(share.GetCheckoutInfoList()->GetCount(), 2u);
    EXPECT_FALSE(share.SyncSharedCheckoutListWithBaseFileIfNeeded(*base));
}

// Builds a history for each row, oldest version first, and expects an action plus the local
// version of the record it applies to. Rebase rows turn on kCreatedByRebase. Promote rows turn on
// kPromotedOnward together with a target equal to the branch id 4 that the loop passes, so the row
// with target 9 counts as not promoted here.
TEST(CRepositoryFile, RollbackAnalysis) {
    using F = CMOXVersionInfo;
    struct Row {
        const char* what;
        // The values follow the order of Version's parameters. An empty internal version matters:
        // before a rebased version 2, a first version with "1.1" gives kRollbackChanges, while one
        // with "" gives kRollbackRemove.
        std::vector<std::tuple<uint32_t, const char*, uint16_t, uint32_t>> versions;
        bool removed;
        bool share;
        bool promote;
        eRollbackResult expected;
        int expectedLocal;  // 0: no record
    } rows[] = {
        {"rebase: single rebased record", {{1, "1.1", F::kCreatedByRebase, 0}}, false, false, false,
         kRollbackRemove, 1},
        {"rebase: removed file", {{1, "1.1", F::kCreatedByRebase, 0}}, true, false, false, kRollbackRestore, 1},
        {"rebase: removed, newest not rebased", {{1, "1.1", 0, 0}}, true, false, false, kRollbackNotChanged, 0},
        {"rebase: share", {{1, "1.1", F::kCreatedByRebase, 0}}, false, true, false, kRollbackNotChanged, 0},
        {"rebase: no versions", {}, false, false, false, kRollbackUnrecoverable, 0},
        {"rebase: newest rebased after a real version",
         {{1, "1.1", 0, 0}, {2, "1.2", F::kCreatedByRebase, 0}}, false, false, false,
         kRollbackChanges, 2},
        {"rebase: newest rebased after an empty version",
         {{1, "", 0, 0}, {2, "1.2", F::kCreatedByRebase, 0}}, false, false, false, kRollbackRemove, 2},
        {"rebase: none rebased", {{1, "1.1", 0, 0}, {2, "1.2", 0, 0}}, false, false, false,
         kRollbackNotChanged, 0},
        {"rebase: older empty rebased record", {{1, "", F::kCreatedByRebase, 0}, {2, "1.2", 0, 0}}, false, false,
         false, kRollbackResetFlag, 1},
        {"rebase: older rebased, own record", {{1, "1.1", F::kCreatedByRebase, 0}, {2, "1.2", 0, 0}}, false, false,
         false, kRollbackChanges, 1},
        {"rebase: older inherited rebased, then a change",
         {{1, "1.1", F::kCreatedByRebase | F::kInherited, 0}, {2, "1.2", 0, 0}}, false, false, false,
         kRollbackForceRemove, 1},
        {"promote: never promoted here", {{1, "1.1", F::kPromotedOnward, 9}}, false, false, true,
         kRollbackNotChanged, 0},
        {"promote: single record", {{1, "1.1", F::kPromotedOnward, 4}}, false, false, true,
         kRollbackRemove, 1},
        {"promote: newest own record", {{1, "1.1", 0, 0}, {2, "1.2", F::kPromotedOnward, 4}}, false, false, true,
         kRollbackChanges, 2},
        {"promote: newest inherited after empty",
         {{1, "", 0, 0}, {2, "1.2", F::kPromotedOnward | F::kInherited, 4}}, false, false, true,
         kRollbackRemove, 2},
        {"promote: older first record", {{1, "1.1", F::kPromotedOnward, 4}, {2, "1.2", 0, 0}}, false, false, true,
         kRollbackForceRemove, 1},
        {"promote: removed file", {{1, "1.1", F::kPromotedOnward, 4}}, true, false, true, kRollbackNotChanged, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CRepositoryFile f;
        for (const auto& [local, internal, flags, to] : r.versions)
            f.GetVersions().AddMOXVersionInfoToList(Version(local, internal, flags, to));
        f.SetMarkedForDeletion(r.removed);
        if (r.share) f.m_fileFlags = CRepositoryFile::kFlagShare;
        const CMOXVersionInfo* out = nullptr;
        // No row expects kRollbackDone, so a call that leaves the result untouched fails its row.
        eRollbackResult result = kRollbackDone;
        if (r.promote)
            f.GetRollbackPromoteActionForFile(4, out, result);
        else
            f.GetRollbackRebaseActionForFile(out, result);
        EXPECT_EQ(result, r.expected);
        if (r.expectedLocal == 0) {
            EXPECT_EQ(out, nullptr);
        } else {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(out->m_localVersion, static_cast<uint32_t>(r.expectedLocal));
        }
    }

    // The file's version is inherited, so a checkin has to branch the file first. Once
    // kFlagBranched is set the answer is no, although the version itself still has its inherited
    // flag.
    CRepositoryFile inherited;
    inherited.GetVersions().AddMOXVersionInfoToList(Version(1, "1.1", F::kInherited));
    EXPECT_TRUE(inherited.ShouldFileBeBranchedOnCheckin());
    inherited.m_fileFlags = CRepositoryFile::kFlagBranched;
    EXPECT_FALSE(inherited.ShouldFileBeBranchedOnCheckin());
}

TEST(CRepositoryFileList, SortingAndLookups) {
    // Version texts compare byte by byte: "10" before "9".
    CRepositoryFileList byVersion;
    // The key is set before the files go in, because adding with false places a file by the
    // current key.
    byVersion.m_primaryKey = CRepositoryFileList::kKeyVersion;
    for (const char* v : {"9", "10", "2"}) {
        auto* f = new CRepositoryFile();
        f->m_name = (std::string("f") + v).c_str();
        f->m_currentVersion = v;
        byVersion.AddRepositoryFileToList(f, false);
    }
    // Positions start at 1. The order is "10", "2", "9", so the first and the third entry show
    // that the texts are not compared as numbers.
    EXPECT_EQ(S(byVersion.FetchRepositoryFileAt(1)->m_currentVersion), "10");
    EXPECT_EQ(S(byVersion.FetchRepositoryFileAt(3)->m_currentVersion), "9");

    // Many files appended in reverse order: the list is not sorted, so a
    // lookup must not use the binary search.
    CRepositoryFileList appended, sorted;
    for (int i = 30; i >= 1; --i) {
        auto* f = new CRepositoryFile();
        char name[16];
        std::snprintf(name, sizeof name, "File%02d", i);
        f->m_name = name;
        f->SetDBRecordID(static_cast<uint32_t>(i));
        f->m_archiveFileID = 500 + i;
        appended.AddRepositoryFileToList(f, true);
        // A list takes over the file it accepts, so the second list gets a clone. The same pointer
        // in both would be destroyed twice.
        sorted.AddRepositoryFileToList(f->Clone(), false);
    }
    EXPECT_EQ(appended.m_primaryDirection, CRepositoryFileList::kNotSorted);
    EXPECT_EQ(sorted.m_primaryDirection, CRepositoryFileList::kAscending);
    // Runs the same lookups on both lists, so the search for unsorted lists and the one for sorted
    // lists have to give the same answers.
    for (CRepositoryFileList* list : {&appended, &sorted}) {
        uint32_t index = 0;
        EXPECT_NE(list->FindRepositoryFile(CZQString("file07"), &index), nullptr);
        // Since positions start at 1, a 0 here would mean that the lookup found the file without
        // reporting where.
        EXPECT_NE(index, 0u);
        EXPECT_EQ(list->FindRepositoryFile(CZQString("File31")), nullptr);
        EXPECT_EQ(list->FindRepositoryFile(CZQString("")), nullptr);
        EXPECT_NE(list->FindRepositoryFileByBranchFileID(12), nullptr);
        EXPECT_EQ(list->FindRepositoryFileByBranchFileID(99), nullptr);
        EXPECT_NE(list->FindRepositoryFileByArchiveFileID(520), nullptr);
        // These files have no extended info, so the archive name falls back to the file's own
        // name, compared without case: "FILE03" finds File03. An empty name matches nothing.
        EXPECT_EQ(list->FindRepositoryFileByArchiveName(CZQString()), nullptr);
        EXPECT_NE(list->FindRepositoryFileByArchiveName(CZQString("FILE03")), nullptr);
    }
    EXPECT_FALSE(sorted.AddRepositoryFileToList(nullptr, false));
    // "file01" equals the File01 in the list when case is ignored. A refused file stays with the
    // caller, hence get() and not release().
    std::unique_ptr<CRepositoryFile> dup(new CRepositoryFile());
    dup->m_name = "file01";
    EXPECT_FALSE(sorted.AddRepositoryFileToList(dup.get(), false));
    // Setting the key does not move the entries, which are still in name order. Sort has to follow
    // before a lookup by id can rely on the order.
    sorted.m_primaryKey = CRepositoryFileList::kKeyBranchFileID;
    sorted.Sort();
    EXPECT_EQ(sorted.FindRepositoryFileByBranchFileID(17)->GetDBRecordID(), 17u);
    EXPECT_EQ(sorted.FindRepositoryFileByBranchFileID(0), nullptr);

    // Hostile count.
    CZQReqBuffer b;
    // Claims 2147483647 files, but no file data follows the list's own few fields. The read still
    // returns true, and the small bound shows that the list is not filled up to the claimed count.
    b += 0x7FFFFFFF;
    b += static_cast<unsigned char>(0);
    b += 1;
    b.ResetCursor();
    CRepositoryFileList read;
    EXPECT_TRUE(read.ReadFromReqBuffer(b));
    EXPECT_LE(read.GetCount(), 4u);
}

// The file has two checkouts and m_checkedOutBy holds one name, so the user passed in decides
// which is shown. A match regardless of case wins, so "ANN" gives ann; an empty name, "*" and the
// unknown "carl" give bob.
TEST(CRepositoryFile, FileListRowShowsTheRightCheckout) {
    std::unique_ptr<CRepositoryFile> f(FullFile());  // ann (day 3), bob (day 2, flags 0x41)
    struct Row {
        const char* user;
        const char* shown;
        // Bits in neither mask are left unchecked, such as 0x400 in the "*" row. 0x40000 is
        // expected just where bob asks about his own checkout; the other rows that show bob must
        // lack it.
        uint32_t flagsSet;
        uint32_t flagsClear;
    } rows[] = {
        {"", "bob", 0x100 | 0x200, 0x400 | 0x20000 | 0x40000},
        {"*", "bob", 0x100 | 0x200, 0x20000 | 0x40000},
        {"ANN", "ann", 0x100 | 0x400, 0x200 | 0x20000 | 0x40000},
        {"bob", "bob", 0x100 | 0x200 | 0x40000, 0x20000},
        {"carl", "bob", 0x100 | 0x200, 0x20000 | 0x40000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.user);
        CMOXFileListObj row(f.get(), CZQString("Main/src"), CZQString(r.user), true);
        EXPECT_EQ(S(row.m_checkedOutBy), r.shown);
        EXPECT_EQ(row.m_flags & r.flagsSet, r.flagsSet);
        EXPECT_EQ(row.m_flags & r.flagsClear, 0u);
    }
    CMOXFileListObj row(f.get(), CZQString("Main/src"), CZQString(), true);
    EXPECT_EQ(row.m_flags & 0x1000, 0x1000u);
    EXPECT_EQ(S(*row.GetSharedBaseName()), "Main/base/main.c");
    // These three come from version 2, the current one: 100 + 2, 1000 + 2 and 10 + 2. The state is
    // therefore not the 3 in the file's own field.
    EXPECT_EQ(row.m_versionRecordID, 102u);
    EXPECT_EQ(row.m_internalVersionNumber, 1002);
    EXPECT_EQ(row.m_stateID, 12u);
    EXPECT_EQ(row.m_recordID, 77u);
    ASSERT_NE(row.GetCustomFieldValues(), nullptr);
    CMOXFileListObj noFields(f.get(), CZQString("Main/src"), CZQString(), false);
    EXPECT_EQ(noFields.GetCustomFieldValues(), nullptr);

    std::unique_ptr<CMOXVersionInfo> v(Version(7, "1.7"));
    // The version text comes from the local version 7, not from the internal "1.7". The size is
    // taken from the version too, and Version sets none, hence 0.
    row.UpdateFromVersionInfo(v.get());
    EXPECT_EQ(S(row.m_version), "7");
    EXPECT_EQ(row.m_size, 0);
    // The cast selects the constructor for repositories, which accepts null. Such a row does not
    // show a file, so version data leaves its version text empty.
    CMOXFileListObj repoRow(static_cast<const CRepositoryObj*>(nullptr), CZQString("Main"));
    repoRow.UpdateFromVersionInfo(v.get());
    EXPECT_TRUE(repoRow.m_version.IsEmpty());
}
