// Shelf records and shelf messages: wire forms, paths, lookups and copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXShelf.h"
#include "protocol/CMOXRequestShelf.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

namespace {

CMOXShelfFile* MakeFile(const char* repo, const char* rel, const char* name, uint32_t base) {
    auto* f = new CMOXShelfFile();
    f->SetDBRecordID(7);
    f->m_branchID = 3;
    f->m_passThroughID = 99;
    f->m_baseFileID = base;
    f->SetRepositoryPath(repo);
    f->SetRelativeRepoPath(rel);
    f->m_fileName = name;
    f->m_version = "4";
    f->m_fileType = 2;
    f->m_dateShelved.SetDateTimeFromSeconds(1700000000);
    return f;
}

CMOXShelf* MakeShelf(const char* name, int files) {
    auto* s = new CMOXShelf();
    s->SetDBRecordID(12);
    s->m_ownerUserID = 2;
    s->m_name = name;
    s->m_description = "work in progress";
    CAdvDynamicArray ids(4);
    ids.AddUInt32(3);
    ids.AddUInt32(4);
    s->SetSharedUserIDs(ids);
    for (int i = 0; i < files; ++i)
        s->m_files.AddMOXShelfFile(MakeFile("Main", "", ("f" + std::to_string(i) + ".c").c_str(), 10u + i));
    return s;
}

std::string Members(const CItemWithDBRecordId& r) {
    CZQReqBuffer b;
    r.WriteMembersToReqBuffer(b);
    return tmoxtest::Details(b);
}

TEST(ShelfRecords, NewShelfReadsBackWithItsDefaults) {
    CMOXShelf fresh;
    CZQReqBuffer b;
    fresh.WriteMembersToReqBuffer(b);
    b.ResetCursor();
    CMOXShelf read;
    read.m_name = "old";
    read.m_files.AddMOXShelfFile(new CMOXShelfFile());
    ASSERT_TRUE(read.ReadMembersFromReqBuffer(b));
    EXPECT_EQ(0u, b.GetRemaining());
    EXPECT_EQ(0xFFFFFFFFu, read.GetDBRecordID());
    EXPECT_EQ(0xFFFFFFFFu, read.m_ownerUserID);
    EXPECT_TRUE(read.m_name.IsEmpty());
    EXPECT_EQ(0, read.m_sharingMode);
    EXPECT_EQ(0u, read.m_sharedUserIDs.GetCount());
    EXPECT_EQ(0u, read.m_files.GetCount());
    // Record base (6), owner (4), two empty strings (8), mode (4), id array
    // (8), empty file list (4).
    EXPECT_EQ(34u, tmoxtest::Details(b).size());
}

TEST(ShelfRecords, PathsAreStoredInNormalFormAndJoined) {
    CMOXShelfFile f;
    f.SetRepositoryPath(" \\Main\\src/ ");
    EXPECT_STREQ("Main/src", f.m_repositoryPath.GetSafeStringPtr());
    f.SetRelativeRepoPath("/");
    EXPECT_TRUE(f.m_relativeRepoPath.IsEmpty());
    f.m_fileName = "a.c";
    EXPECT_STREQ("Main/src/a.c", f.GetFullFilePath().GetSafeStringPtr());
    EXPECT_STREQ("Main/src", f.GetFullRepoPath().GetSafeStringPtr());
    f.SetRepositoryPath("Main");
    f.SetRelativeRepoPath("sub/dir");
    f.m_fileName = "x.txt";
    EXPECT_STREQ("Main/sub/dir/x.txt", f.GetFullFilePath().GetSafeStringPtr());
    CMOXShelfFile bare;
    bare.m_fileName = "only.txt";
    EXPECT_STREQ("only.txt", bare.GetFullFilePath().GetSafeStringPtr());
    EXPECT_STREQ("New file", bare.GetChangeKindText());
    bare.m_baseFileID = 5;
    EXPECT_STREQ("Content change", bare.GetChangeKindText());
}

TEST(ShelfRecords, ListLookupsAndOrder) {
    CMOXShelfList list;
    list.AddMOXShelf(MakeShelf("Work", 0));
    list.AddMOXShelf(MakeShelf("Beta", 0));
    EXPECT_EQ(nullptr, list.FetchMOXShelfByName("work"));
    ASSERT_NE(nullptr, list.FetchMOXShelfByName("Work"));
    EXPECT_EQ(nullptr, list.FetchMOXShelfAt(0));
    EXPECT_EQ(nullptr, list.FetchMOXShelfAt(3));
    CMOXShelf alpha, beta;
    alpha.m_name = "alpha";
    beta.m_name = "Beta";
    EXPECT_EQ(kCompareLess, list.Compare(static_cast<CItemWithDBRecordId*>(&alpha), static_cast<CItemWithDBRecordId*>(&beta)));
    EXPECT_EQ(kCompareEqual, list.Compare(nullptr, static_cast<CItemWithDBRecordId*>(&beta)));
    CAdvDynamicArray none(4);
    CMOXShelf s;
    s.SetSharedUserIDs(none);
    EXPECT_EQ(2, s.m_sharingMode);
}

TEST(ShelfRecords, CloneIsDeepAndEqualOnTheWire) {
    std::unique_ptr<CMOXShelf> source(MakeShelf("S", 3));
    const std::string before = Members(*source);
    std::unique_ptr<CMOXShelf> copy(source->Clone());
    source.reset();
    ASSERT_EQ(3u, copy->m_files.GetCount());
    EXPECT_EQ(before, Members(*copy));
    EXPECT_EQ(99u, copy->m_files.FetchMOXShelfFileAt(2)->m_passThroughID);
    CMOXShelfList list;
    list.AddMOXShelf(copy.release());
    std::unique_ptr<CMOXShelfList> listCopy(list.Clone());
    EXPECT_EQ(1u, listCopy->GetCount());
}

TEST(ShelfRecords, HostileCountsReadOnlyWhatTheBytesHold) {
    // A list announcing four billion shelves with a few bytes behind it.
    CZQReqBuffer b;
    b += static_cast<unsigned int>(0xFFFFFFF0u);
    b += static_cast<unsigned int>(1);
    b.ResetCursor();
    CMOXShelfList list;
    EXPECT_FALSE(list.ReadFromReqBuffer(b));
    EXPECT_EQ(0u, list.GetCount());
    // A cut shelf file list inside a shelf.
    std::unique_ptr<CMOXShelf> shelf(MakeShelf("S", 2));
    CZQReqBuffer whole;
    shelf->WriteMembersToReqBuffer(whole);
    const std::string details = tmoxtest::Details(whole);
    CZQReqBuffer cut;
    cut.AddDetail(details.data(), static_cast<unsigned>(details.size() - 20));
    cut.ResetCursor();
    CMOXShelf read;
    EXPECT_FALSE(read.ReadMembersFromReqBuffer(cut));
    EXPECT_LE(read.m_files.GetCount(), 2u);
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

TEST(ShelfMessages, RoundTrips) {
    const tmoxtest::RoundTripRow rows[] = {
        Row<CMOXRequestGetShelfList>("get shelf list",
                                     [](CMOXRequestGetShelfList& m) {
                                         m.m_mainline = "Main";
                                         m.m_includeShared = 1;
                                         m.m_shelfName = "S";
                                         m.m_ownerName = "ann";
                                         m.m_branch = "B";
                                     }),
        Row<CMOXRequestGetShelfListResp>("get shelf list reply",
                                         [](CMOXRequestGetShelfListResp& m) {
                                             auto* list = new CMOXShelfList();
                                             list->AddMOXShelf(MakeShelf("S", 2));
                                             m.m_shelves.Adopt(list);
                                         }),
        Row<CMOXRequestGetShelfListResp>("empty reply", [](CMOXRequestGetShelfListResp&) {}),
        Row<CMOXRequestAddEditShelf>("add shelf",
                                     [](CMOXRequestAddEditShelf& m) {
                                         m.m_mainline = "Main";
                                         m.m_shelf.Adopt(MakeShelf("S", 1));
                                         m.m_shareWithUsers.AddStringToList("bob");
                                     }),
        Row<CMOXRequestDeleteShelf>("delete shelf",
                                    [](CMOXRequestDeleteShelf& m) {
                                        m.m_mainline = "Main";
                                        m.m_shelfName = "S";
                                        m.m_ownerName = "ann";
                                    }),
        Row<CMOXRequestShelveFile>("shelve file",
                                   [](CMOXRequestShelveFile& m) {
                                       m.m_shelfId = 4;
                                       m.m_repositoryPath = "Main/src";
                                       m.m_relativePath = "sub";
                                       m.m_shelfFileName = "a.c";
                                       m.m_versionText = "3";
                                       m.m_eolFormat = 1;
                                       m.m_fileType = 2;
                                       m.m_getLatest = 1;
                                       m.m_replace = 1;
                                   }),
        Row<CMOXRequestShelveFileResp>("shelve reply",
                                       [](CMOXRequestShelveFileResp& m) {
                                           m.m_versionText = "5";
                                           m.m_fileType = 7;
                                           m.m_firstFileId = 1;
                                           m.m_secondFileId = 2;
                                       }),
        Row<CMOXRequestUnshelveFile>("unshelve file",
                                     [](CMOXRequestUnshelveFile& m) {
                                         m.m_mainline = "Main";
                                         m.m_shelfId = 4;
                                         m.m_shelfFile.Adopt(MakeFile("Main", "x", "a.c", 3));
                                     }),
        Row<CMOXRequestUnshelveFileResp>("unshelve reply",
                                         [](CMOXRequestUnshelveFileResp& m) {
                                             m.m_localDirectory = "/tmp/w";
                                             m.m_firstFileId = 8;
                                         }),
        Row<CMOXRequestDeleteShelvedFile>("delete shelved file",
                                          [](CMOXRequestDeleteShelvedFile& m) {
                                              m.m_shelfId = 4;
                                              m.m_deleteEmptyShelf = 1;
                                              m.m_shelfFile.Adopt(MakeFile("Main", "", "a.c", 3));
                                              m.m_mainline = "Main";
                                              m.m_versionText = "3";
                                          }),
    };
    tmoxtest::ExpectRoundTrips(rows);
}

TEST(ShelfMessages, DefaultsAndFieldOrder) {
    CMOXRequestUnshelveFile unshelve;
    EXPECT_EQ(1, unshelve.m_eolFormat);
    // The delete-shelf request writes the id before the mainline.
    CMOXRequestDeleteShelf del;
    del.m_mainline = "M";
    CZQReqBuffer b;
    del.GetRequestDetailsIntoBuffer(b);
    const std::string d = tmoxtest::Details(b);
    ASSERT_GE(d.size(), 9u);
    EXPECT_EQ(std::string("\xFF\xFF\xFF\xFF", 4), d.substr(0, 4));
    EXPECT_EQ(std::string("\x01\x00\x00\x00M", 5), d.substr(4, 5));
    // A shelf list reply announcing a list that is not there keeps none.
    CZQReqBuffer head;
    CMOXRequestGetShelfListResp empty;
    empty.GetRequestDetailsIntoBuffer(head);
    std::string bytes = tmoxtest::Details(head);
    ASSERT_EQ('\0', bytes.back());
    bytes.back() = '\1';
    CZQReqBuffer cut;
    cut.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    cut.ResetCursor();
    CMOXRequestGetShelfListResp read;
    read.GetRequestDetailsFromBuffer(cut);
    EXPECT_EQ(nullptr, read.m_shelves.Get());
}

}  // namespace
