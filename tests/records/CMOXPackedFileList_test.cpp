#include "records/CMOXPackedFileList.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/ZQByteTotal.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/CZQSpooledBody.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXFileListObj.h"
#include "support/TestSupport.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

// The wire form of one row, as a list row writes it.
std::string RowBytes(const CMOXFileListObj& row) {
    CZQReqBuffer b;
    row.WriteMembersToReqBuffer(b);
    return Details(b);
}

// A listing with a repository, a file with every optional member, a file
// renamed since, and a plain file; utf8: the frame's string encoding.
void WriteListing(CZQReqBuffer& b, bool utf8) {
    b.SetUTF8Encoded(utf8);
    CMOXFileList list(true);
    auto* repo = new CMOXFileListObj();
    repo->m_flags = CMOXFileListObj::kFlagRepository;
    repo->m_repositoryPath = "Main/src";
    repo->SetCheckoutWorkDir(CZQString("/home/ann/wd"));
    repo->m_recordID = 9;
    list.AddMOXFileListObjToList(repo, false, false);
    auto* full = new CMOXFileListObj();
    full->m_flags = 0x20001900u;
    full->m_repositoryPath = "Main/src";
    full->m_name = "f\xC3\xBC.c";
    full->m_archiveID = 17;
    full->m_fileType = 11;
    full->m_size = 0x123456789LL;
    full->m_lastModified.SetDateTime(2020, 5, 6, 7, 8, 9);
    full->m_version = "12";
    full->m_checkedOutBy = "ann";
    full->m_checkoutLocation = "/home/ann/wd";
    full->m_checkoutComputer = "box";
    full->m_checkedOutVersion = "11";
    full->m_lastCheckin.SetDateTime(2020, 5, 5, 1, 2, 3);
    full->SetSharedBaseName(CZQString("Main/base/f.c"));
    auto* values = new CMOXCustomFieldValueList();
    auto* v = new CMOXCustomFieldValue(kMOXCustomFieldTypeInteger, 1001);
    v->SetInteger(5);
    values->AddCustomFieldValue(v);
    full->SetCustomFieldValues(values);
    full->m_versionRecordID = 7;
    full->m_checkoutDate.SetDateTime(2020, 1, 1, 0, 0, 1);
    list.AddMOXFileListObjToList(full, false, false);
    auto* renamed = new CMOXFileListObj();
    renamed->m_flags = CMOXFileListObj::kFlagHistoricName;
    renamed->m_repositoryPath = "Main/src/sub";
    renamed->m_name = "new.c";
    renamed->SetSharedBaseName(CZQString("old.c"));
    renamed->m_size = 3;
    list.AddMOXFileListObjToList(renamed, false, false);
    auto* plain = new CMOXFileListObj();
    plain->m_repositoryPath = "Main/src/sub";
    plain->m_name = "b.txt";
    plain->m_size = 4096;
    plain->m_version = "1";
    list.AddMOXFileListObjToList(plain, false, false);
    list.WriteToReqBuffer(b);
    // What follows the list in a reply.
    b += CZQString("result text");
}

// The first n bytes of a buffer, as a received frame (n counts the header).
std::unique_ptr<CZQReqBuffer> Cut(const CZQReqBuffer& whole, uint32_t n) {
    CZQBuffer block(n);
    std::memcpy(block.GetData(), whole.GetData(), n);
    auto cut = std::make_unique<CZQReqBuffer>();
    cut->AdoptBuffer(block);
    return cut;
}

// The rows a CMOXFileList reads, the cursor after them and whether a list was read.
struct Read {
    bool listed = false;
    uint32_t cursor = 0;
    std::vector<std::string> rows;
};

Read ReadAsList(CZQReqBuffer& b) {
    Read r;
    CMOXFileList list;
    r.listed = list.ReadFromReqBuffer(b);
    r.cursor = b.GetCursor();
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        r.rows.push_back(RowBytes(*list.FetchMOXFileListObjAt(i)));
    return r;
}

// The same through a packed list, with its cheap accessors checked against
// the rows it reads.
Read ReadPacked(CMOXPackedFileList& packed, bool listed, uint32_t cursor) {
    Read r;
    r.listed = listed;
    r.cursor = cursor;
    CMOXFileListObj row;  // one row for all, as a walk reads them
    // And one whose texts are borrowed from one block for all.
    CMOXFileListObj borrowing;
    std::vector<char> texts;
    uint32_t files = 0;
    int64_t bytes = 0;
    for (uint32_t i = 1; i <= packed.GetCount(); ++i) {
        EXPECT_TRUE(packed.FetchAt(i, row));
        r.rows.push_back(RowBytes(row));
        EXPECT_TRUE(packed.FetchAt(i, borrowing, texts));
        EXPECT_EQ(r.rows.back(), RowBytes(borrowing)) << i;
        if (!row.IsRepository()) {
            ++files;
            bytes = ZQAddByteCount(bytes, row.m_size);
        }
        EXPECT_EQ(row.m_flags, packed.FlagsAt(i)) << i;
        EXPECT_EQ(row.IsRepository(), packed.IsRepositoryAt(i)) << i;
        EXPECT_EQ(row.m_size, packed.SizeAt(i)) << i;
        CZQString path;
        EXPECT_TRUE(packed.RepositoryPathAt(i, path));
        EXPECT_EQ(row.m_repositoryPath, path) << i;
    }
    // The files and their sizes, as counted when the rows were indexed.
    uint32_t countedFiles = 0;
    int64_t countedBytes = 0;
    packed.CountFiles(countedFiles, countedBytes);
    EXPECT_EQ(files, countedFiles);
    EXPECT_EQ(bytes, countedBytes);
    return r;
}

void ExpectSame(const Read& want, const Read& got) {
    EXPECT_EQ(want.listed, got.listed);
    EXPECT_EQ(want.cursor, got.cursor);
    ASSERT_EQ(want.rows.size(), got.rows.size());
    for (size_t i = 0; i < want.rows.size(); ++i) EXPECT_EQ(want.rows[i], got.rows[i]) << "row " << i + 1;
}

}  // namespace

// A listing cut at every byte (a frame that ends early, rows read badly),
// in both string encodings, read by copy and by taking the frame: the same
// rows as the list of rows reads, and the cursor where it leaves it.
TEST(CMOXPackedFileList, ReadsTheRowsAListReadsWhereverTheBytesEnd) {
    for (bool utf8 : {true, false}) {
        CZQReqBuffer whole;
        WriteListing(whole, utf8);
        for (uint32_t n = CZQReqBuffer::kHeaderSize; n <= whole.GetLength(); ++n) {
            SCOPED_TRACE(std::string(utf8 ? "utf-8 " : "8-bit ") + "cut at " + std::to_string(n));
            auto forList = Cut(whole, n);
            const Read want = ReadAsList(*forList);

            auto forCopy = Cut(whole, n);
            CMOXPackedFileList copied;
            const bool listed = copied.ReadFromReqBuffer(*forCopy);
            const uint32_t cursor = forCopy->GetCursor();
            forCopy.reset();  // the copy outlives the frame
            ExpectSame(want, ReadPacked(copied, listed, cursor));

            auto forTake = Cut(whole, n);
            forTake->SetStorageMayBeTaken(true);
            CMOXPackedFileList taken;
            const bool indexed = taken.Index(*forTake);
            const uint32_t after = forTake->GetCursor();
            CZQString trailing;
            forTake->GetDetail(trailing);  // the reply's later fields are read first
            taken.KeepBytesOf(*forTake);
            if (taken.GetCount()) {
                EXPECT_EQ(nullptr, forTake->GetData());
            }
            forTake.reset();
            ExpectSame(want, ReadPacked(taken, indexed, after));
        }
    }
}

// A strict frame (whose underrun throws) cut at every byte: the packed list
// throws where the list of rows throws, and otherwise reads its rows.
TEST(CMOXPackedFileList, AStrictFrameThrowsWhereTheListThrows) {
    CZQReqBuffer whole;
    WriteListing(whole, true);
    for (uint32_t n = CZQReqBuffer::kHeaderSize; n <= whole.GetLength(); ++n) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        auto forList = Cut(whole, n);
        forList->SetStrict(true);
        bool listThrew = false;
        Read want;
        try {
            want = ReadAsList(*forList);
        } catch (int) {
            listThrew = true;
        }
        auto forPacked = Cut(whole, n);
        forPacked->SetStrict(true);
        CMOXPackedFileList packed;
        bool packedThrew = false;
        bool listed = false;
        try {
            listed = packed.ReadFromReqBuffer(*forPacked);
        } catch (int) {
            packedThrew = true;
        }
        EXPECT_EQ(listThrew, packedThrew);
        if (!listThrew && !packedThrew) ExpectSame(want, ReadPacked(packed, listed, forPacked->GetCursor()));
    }
}

TEST(CMOXPackedFileList, HostileCountsAndAnEmptyList) {
    // A negative count reads nothing more; a count beyond the bytes reads
    // the rows there are.
    for (int count : {-1, 0, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        CZQReqBuffer b;
        b += count;
        b += static_cast<unsigned char>(1);
        b.ResetCursor();
        auto copy = Cut(b, b.GetLength());
        CMOXPackedFileList packed;
        const bool listed = packed.ReadFromReqBuffer(b);
        ExpectSame(ReadAsList(*copy), ReadPacked(packed, listed, b.GetCursor()));
        EXPECT_EQ(count >= 0, listed);
        EXPECT_EQ(0u, packed.GetCount());
        CMOXFileListObj row;
        row.m_name = "kept";
        EXPECT_FALSE(packed.FetchAt(1, row));
        EXPECT_EQ("kept", std::string(row.m_name.GetSafeStringPtr()));
        EXPECT_EQ(0u, packed.FlagsAt(0));
        EXPECT_EQ(0, packed.SizeAt(1));
    }
}

// Unpacked, written and packed again, a listing keeps its bytes; rows can be
// dropped in one pass.
TEST(CMOXPackedFileList, UnpackWriteAndRemove) {
    CZQReqBuffer whole;
    WriteListing(whole, true);
    whole.ResetCursor();
    CMOXPackedFileList packed;
    ASSERT_TRUE(packed.ReadFromReqBuffer(whole));
    ASSERT_EQ(4u, packed.GetCount());
    EXPECT_TRUE(packed.IsCaseSensitive());

    std::unique_ptr<CMOXFileList> list = packed.Unpack();
    ASSERT_EQ(4u, list->GetCount());
    EXPECT_TRUE(list->IsCaseSensitive());
    CZQReqBuffer fromList, fromPacked;
    list->WriteToReqBuffer(fromList);
    packed.WriteToReqBuffer(fromPacked);
    EXPECT_EQ(Details(fromList), Details(fromPacked));

    CMOXPackedFileList again;
    again.Pack(*list);
    CZQReqBuffer repacked;
    again.WriteToReqBuffer(repacked);
    EXPECT_EQ(Details(fromList), Details(repacked));

    // An 8-bit frame written into a UTF-8 one: each row re-encoded, as
    // the rows a list reads write themselves.
    CZQReqBuffer latin;
    WriteListing(latin, false);
    latin.ResetCursor();
    auto latinCopy = Cut(latin, latin.GetLength());
    CMOXPackedFileList fromLatin;
    ASSERT_TRUE(fromLatin.ReadFromReqBuffer(latin));
    CMOXFileList latinList;
    ASSERT_TRUE(latinList.ReadFromReqBuffer(*latinCopy));
    CZQReqBuffer rewritten, rewrittenList;
    fromLatin.WriteToReqBuffer(rewritten);
    latinList.WriteToReqBuffer(rewrittenList);
    EXPECT_EQ(Details(rewrittenList), Details(rewritten));

    packed.RemoveRows([](uint32_t i) { return i == 1 || i == 3; });
    ASSERT_EQ(2u, packed.GetCount());
    CMOXFileListObj row;
    ASSERT_TRUE(packed.FetchAt(1, row));
    EXPECT_EQ(RowBytes(*list->FetchMOXFileListObjAt(2)), RowBytes(row));
    ASSERT_TRUE(packed.FetchAt(2, row));
    EXPECT_EQ(RowBytes(*list->FetchMOXFileListObjAt(4)), RowBytes(row));
    packed.RemoveRows([](uint32_t) { return true; });
    EXPECT_EQ(0u, packed.GetCount());
}

namespace {

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// A listing longer than a window of a spooled body: many plain rows, one row
// whose name alone is longer than a window, the rows with every member, and
// what follows the list in a reply.
void WriteLongListing(CZQReqBuffer& b) {
    CMOXFileList list(false);
    for (int i = 0; i < 4000; ++i) {
        auto* row = new CMOXFileListObj();
        row->m_repositoryPath = CZQString(("Main/d" + std::to_string(i / 50)).c_str());
        row->m_name = CZQString(("file-" + std::to_string(i) + ".txt").c_str());
        row->m_size = i;
        row->m_flags = static_cast<uint32_t>(i % 3);
        row->m_version = "1";
        list.AddMOXFileListObjToList(row, false, false);
        if (i == 10) {
            // Every text there, one byte each, and both optional ones: the
            // most texts a row's bytes are copied for.
            auto* every = new CMOXFileListObj();
            every->m_repositoryPath = "M";
            every->m_name = "n";
            every->m_version = "3";
            every->m_checkedOutBy = "u";
            every->m_checkoutLocation = "l";
            every->m_checkoutComputer = "c";
            every->m_checkedOutVersion = "2";
            every->SetCheckoutWorkDir(CZQString("w"));
            every->SetSharedBaseName(CZQString("b"));
            list.AddMOXFileListObjToList(every, false, false);
        }
        if (i == 2100) {
            auto* wide = new CMOXFileListObj();
            wide->m_repositoryPath = "Main/wide";
            wide->m_name = CZQString(std::string(300 * 1024, 'w').c_str());
            list.AddMOXFileListObjToList(wide, false, false);
        }
    }
    list.WriteToReqBuffer(b);
    // The rows with every member (custom values too) after them, read
    // member by member.
    CZQReqBuffer rich;
    WriteListing(rich, true);
    rich.ResetCursor();
    int count = 0;
    unsigned char flag = 0;
    rich.GetDetail(&count);
    rich.GetDetail(&flag);
    b.AddDetail(rich.GetData() + rich.GetCursor(), rich.GetLength() - rich.GetCursor());
    uint32_t total = 4002 + static_cast<uint32_t>(count);
    b.SetUIntAt(CZQReqBuffer::kHeaderSize, total);
}

}  // namespace

// A listing received into a file reads, a window at a time, the rows the same
// listing held whole reads, wherever its bytes end (within a row, at a
// window's edge, within the row longer than a window, after the rows), and
// its rows go back in any order, are dropped and unpacked as they are.
TEST(CMOXPackedFileList, ASpooledListingReadsTheRowsOfOneHeldWhole) {
    tmoxtest::TempDir temp;
    CZQReqBuffer whole;
    WriteLongListing(whole);
    const uint32_t length = whole.GetLength();
    const uint32_t window = 256 * 1024;
    for (uint32_t n : {length, length - 40, length - 1, window + 11 - 1, window + 11, window + 11 + 1,
                       length / 2, length - 600}) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        auto forList = Cut(whole, n);
        const Read want = ReadAsList(*forList);

        std::shared_ptr<CZQSpooledBody> body = CZQSpooledBody::Create(CZQString(temp.path().c_str()));
        ASSERT_NE(nullptr, body);
        ASSERT_TRUE(body->Append(whole.GetData(), n));
        auto first = Cut(whole, 64);  // the first bytes the reply is built from
        CMOXPackedFileList spooled;
        uint64_t end = 0;
        const bool listed = spooled.IndexSpooled(*first, body, end);
        body.reset();  // the list holds the body
        EXPECT_TRUE(spooled.IsSpooled());
        ExpectSame(want, ReadPacked(spooled, listed, static_cast<uint32_t>(end)));

        CMOXFileListObj row;
        for (uint32_t i = spooled.GetCount(); i >= 1; i -= 97) {
            ASSERT_TRUE(spooled.FetchAt(i, row));
            EXPECT_EQ(want.rows[i - 1], RowBytes(row)) << i;
            if (i <= 97) break;
        }
        std::unique_ptr<CMOXFileList> unpacked = spooled.Unpack();
        ASSERT_EQ(want.rows.size(), unpacked->GetCount());
        EXPECT_EQ(want.rows.back(), RowBytes(*unpacked->FetchMOXFileListObjAt(unpacked->GetCount())));
        spooled.RemoveRows([](uint32_t i) { return i % 2 == 1; });
        ASSERT_EQ(want.rows.size() / 2, spooled.GetCount());
        {
            // Counted again over the rows left.
            uint32_t files = 0, counted = 0;
            int64_t bytes = 0, countedBytes = 0;
            for (uint32_t i = 1; i <= spooled.GetCount(); ++i) {
                if (spooled.IsRepositoryAt(i)) continue;
                ++files;
                bytes = ZQAddByteCount(bytes, spooled.SizeAt(i));
            }
            spooled.CountFiles(counted, countedBytes);
            EXPECT_EQ(files, counted);
            EXPECT_EQ(bytes, countedBytes);
        }
        for (uint32_t i = 1; i <= spooled.GetCount(); i += 211) {
            ASSERT_TRUE(spooled.FetchAt(i, row));
            EXPECT_EQ(want.rows[2 * i - 1], RowBytes(row)) << i;
        }
        // Removed again (every third of those left), then all of them.
        spooled.RemoveRows([](uint32_t i) { return i % 3 == 0; });
        for (uint32_t i = 1; i <= spooled.GetCount(); i += 101) {
            ASSERT_TRUE(spooled.FetchAt(i, row));
            const uint32_t left = i + (i - 1) / 2;  // the i-th row not a multiple of three
            EXPECT_EQ(want.rows[2 * left - 1], RowBytes(row)) << i;
        }
        spooled.RemoveRows([](uint32_t) { return true; });
        EXPECT_EQ(0u, spooled.GetCount());
        EXPECT_FALSE(spooled.FetchAt(1, row));
    }
    // The file has no name: nothing of it is in the folder.
    EXPECT_EQ(std::vector<std::string>{}, Entries(temp.path()));
}

// Only every 64th row's start is kept for a listing received into a file:
// the rows between are found by passing over those before them. Whatever
// the order rows are asked for in (in order, across marks, back, at random,
// after a partial read that leaves a row's end unknown), each reads as the
// listing held whole reads it, at window edges and past the row longer
// than a window alike.
TEST(CMOXPackedFileList, ASpooledListingReadsAnyRowInAnyOrder) {
    tmoxtest::TempDir temp;
    CZQReqBuffer whole;
    WriteLongListing(whole);
    auto forList = Cut(whole, whole.GetLength());
    const Read want = ReadAsList(*forList);
    std::shared_ptr<CZQSpooledBody> body = CZQSpooledBody::Create(CZQString(temp.path().c_str()));
    ASSERT_NE(nullptr, body);
    ASSERT_TRUE(body->Append(whole.GetData(), whole.GetLength()));
    auto first = Cut(whole, 64);
    CMOXPackedFileList spooled;
    uint64_t end = 0;
    ASSERT_TRUE(spooled.IndexSpooled(*first, body, end));
    const uint32_t count = spooled.GetCount();
    ASSERT_EQ(want.rows.size(), count);

    struct Order {
        const char* name;
        std::vector<uint32_t> indexes;
    };
    std::vector<Order> orders;
    Order steps{"steps of 1, 63, 64, 65 and 2", {}};
    const uint32_t step[] = {1, 63, 64, 65, 2};
    for (uint32_t i = 1, k = 0; i <= count; i += step[k++ % 5]) steps.indexes.push_back(i);
    orders.push_back(steps);
    Order back{"backwards", {}};
    for (uint32_t i = count; i >= 1; --i) back.indexes.push_back(i);
    orders.push_back(back);
    Order random{"at random", {}};
    uint32_t seed = 12345;
    for (int k = 0; k < 3000; ++k) {
        seed = seed * 1103515245u + 12345u;
        random.indexes.push_back(1 + (seed >> 8) % count);
    }
    orders.push_back(random);
    // Around the row longer than a window, and the last rows.
    orders.push_back({"the wide row and the end", {2101, 2102, 2103, 2104, 2103, 2102, count - 1, count, 1, count}});

    CMOXFileListObj row;
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        // A copy of a borrowed text keeps its bytes when the row is read again.
        CMOXFileListObj borrowing;
        std::vector<char> texts;
        CZQString kept;
        uint32_t keptOf = 0;
        for (size_t k = 0; k < order.indexes.size(); ++k) {
            const uint32_t i = order.indexes[k];
            ASSERT_TRUE(spooled.FetchAt(i, borrowing, texts)) << i;
            ASSERT_EQ(want.rows[i - 1], RowBytes(borrowing)) << "row " << i;
            if (keptOf) {
                ASSERT_TRUE(spooled.FetchAt(keptOf, row));
                ASSERT_EQ(row.m_name, kept) << keptOf;
            }
            kept = borrowing.m_name;
            keptOf = i;
            // Before every other row, the size of the one before it is
            // looked at (its end is not read), or its own.
            const bool peek = k % 2 == 1;
            const uint32_t peeked = peek && i > 1 && k % 4 == 1 ? i - 1 : i;
            const int64_t size = peek ? spooled.SizeAt(peeked) : 0;
            ASSERT_TRUE(spooled.FetchAt(i, row)) << i;
            ASSERT_EQ(want.rows[i - 1], RowBytes(row)) << "row " << i;
            if (peek && peeked == i) {
                EXPECT_EQ(row.m_size, size) << i;
            }
        }
    }
}

// A listing whose sizes add up past the largest signed 64-bit value: the
// total stops there (a negative size adds nothing), read whole or spooled.
TEST(CMOXPackedFileList, ATotalPastTheLargestSizeStopsThere) {
    const int64_t most = INT64_MAX;
    struct Row {
        std::vector<int64_t> sizes;
        int64_t total;
    } rows[] = {
        {{most - 1, 1}, most},                  // at the limit
        {{most - 1, 1, 1}, most},               // one past it
        {{most, most, most}, most},
        {{5, -7, 3}, 8},                        // a negative size counts as none
        {{INT64_MIN, 2}, 2},
    };
    for (const Row& row : rows) {
        CMOXFileList list(true);
        for (int64_t size : row.sizes) {
            auto* file = new CMOXFileListObj();
            file->m_repositoryPath = "Main";
            file->m_name = "f";
            file->m_size = size;
            list.AddMOXFileListObjToList(file, false, false);
        }
        CZQReqBuffer b;
        list.WriteToReqBuffer(b);
        b.ResetCursor();
        CMOXPackedFileList packed;
        ASSERT_TRUE(packed.ReadFromReqBuffer(b));
        uint32_t files = 0;
        int64_t bytes = 0;
        packed.CountFiles(files, bytes);
        EXPECT_EQ(files, row.sizes.size());
        EXPECT_EQ(bytes, row.total) << row.sizes.size();
        // Counted again after a row is dropped: the rows' own sum.
        packed.RemoveRows([](uint32_t i) { return i == 1; });
        packed.CountFiles(files, bytes);
        int64_t rest = 0;
        for (size_t i = 1; i < row.sizes.size(); ++i) rest = ZQAddByteCount(rest, row.sizes[i]);
        EXPECT_EQ(bytes, rest);
    }
}

// The sums and shares the progress of a get shows, at the edges.
TEST(ZQByteTotal, SumsStopAtTheLargestValueAndSharesNeverOverflow) {
    const int64_t most = INT64_MAX;
    EXPECT_EQ(ZQAddByteCount(most - 1, 1), most);
    EXPECT_EQ(ZQAddByteCount(most, 1), most);
    EXPECT_EQ(ZQAddByteCount(1, most), most);
    EXPECT_EQ(ZQAddByteCount(10, -3), 10);
    EXPECT_EQ(ZQAddByteCount(-5, 3), 3);
    struct Row {
        int64_t done, total;
        int percent;
    } rows[] = {{0, 0, 0},          {5, 0, 0},          {1, 4, 25},        {-1, 4, 0},
                {5, 4, 100},        {most / 2, most, 49}, {most - 1, most, 99}, {most, most, 100},
                {most / 100 + 1, most, 1}};
    for (const Row& row : rows) EXPECT_EQ(ZQPercentOf(row.done, row.total), row.percent) << row.done;
}
