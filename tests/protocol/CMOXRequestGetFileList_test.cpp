/*
 * Checks the file list messages: plain and selected requests, replies with and without a list, and
 * replies cut short or carrying an impossible count. Most checks turn a message into a buffer with
 * ToBuffer and read it into a blank one. The truncation and count checks build their buffers by
 * hand from part of a converted reply. The last test follows one reply through its two forms,
 * first as packed bytes and then as a list of rows, and expects the same output from both.
 */
#include "protocol/CMOXRequestGetFileList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "records/CMOXFileListObj.h"
#include "records/CMOXPackedFileList.h"
#include "protocol/CMOXRequestGetFile.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    // The fatal ASSERT form cannot be used in a function that returns a value. After a failure the
    // test runs on, and the callers dereference whatever pointer comes back.
    EXPECT_EQ(0, r.ConvertRequestToBuffer(&b, true));
    return std::unique_ptr<CZQReqBuffer>(b);
}

using tmoxtest::Text;

}  // namespace

TEST(CMOXRequestGetFileList, RequestRoundTripKeepsEveryField) {
    CMOXRequestGetFileList out;
    out.m_recursive = 1;
    out.m_secondFlag = 1;
    out.m_repository = "Main/src";
    out.m_branch = "Main";
    out.m_fileName = "a.c";
    out.m_label = "L1";
    out.m_stateId = 77;
    out.m_tenthFlag = 1;
    out.m_number = 27;
    auto b = ToBuffer(out);
    CMOXRequestGetFileList in;
    in.ConvertBufferToRequest(*b);
    EXPECT_EQ(1, in.m_recursive);
    EXPECT_EQ(1, in.m_secondFlag);
    // Never set on the sending side, so a zero here shows that its neighbours' ones did not slide
    // into it.
    EXPECT_EQ(0, in.m_thirdFlag);
    EXPECT_EQ("Main/src", Text(in.m_repository));
    EXPECT_EQ("Main", Text(in.m_branch));
    EXPECT_EQ("a.c", Text(in.m_fileName));
    EXPECT_EQ("L1", Text(in.m_label));
    EXPECT_EQ(77u, in.m_stateId);
    EXPECT_EQ(1, in.m_tenthFlag);
    EXPECT_EQ(27u, in.m_number);
}

TEST(CMOXRequestGetFileList, ResponseCarriesTheListOrNothing) {
    CMOXRequestGetFileListResp out;
    auto* list = new CMOXFileList();
    auto* repo = new CMOXFileListObj();
    repo->m_flags = CMOXFileListObj::kFlagRepository;
    repo->m_repositoryPath = "Main";
    repo->SetCheckoutWorkDir("/tmp/w");
    list->AddMOXFileListObjToList(repo, false, false);
    auto* file = new CMOXFileListObj();
    file->m_repositoryPath = "Main";
    file->m_name = "a.txt";
    file->m_version = "3";
    list->AddMOXFileListObjToList(file, false, false);
    // The reply takes over the list made with new, and the list its entries; nothing here deletes
    // them.
    out.SetFileList(list);
    out.m_resultText = "mainline-id";
    auto b = ToBuffer(out);
    CMOXRequestGetFileListResp in;
    in.ConvertBufferToRequest(*b);
    ASSERT_NE(nullptr, in.GetFileList());
    ASSERT_EQ(2u, in.GetFileList()->GetCount());
    EXPECT_EQ("a.txt", Text(in.GetFileList()->FetchMOXFileListObjAt(2)->m_name));
    // The work directory comes back through a pointer, unlike the plain fields. Only the first
    // entry, the repository, was given one.
    EXPECT_EQ("/tmp/w", Text(*in.GetFileList()->FetchMOXFileListObjAt(1)->GetCheckoutWorkDir()));
    EXPECT_EQ("mainline-id", Text(in.m_resultText));

    CMOXRequestGetFileListResp empty, back;
    // With no list set, the reply must read back as a null list, not as an empty one.
    auto e = ToBuffer(empty);
    back.ConvertBufferToRequest(*e);
    EXPECT_EQ(nullptr, back.GetFileList());
}

TEST(CMOXRequestGetFileList, TruncatedResponseReadsWithoutCrashing) {
    CMOXRequestGetFileListResp out;
    auto* list = new CMOXFileList();
    for (int i = 0; i < 3; ++i) {
        auto* file = new CMOXFileListObj();
        file->m_name = "f";
        list->AddMOXFileListObjToList(file, false, false);
    }
    out.SetFileList(list);
    auto b = ToBuffer(out);
    // The list ends before the empty result text and the unset time (13 bytes).
    const uint32_t listEnd = b->GetLength() - 13;
    // The cut takes the values 11, 18, 25 and so on, and part gets the cut - 11 bytes from offset
    // 11: first 0, then 7, then 14. The first pass therefore reads an empty buffer, and since cut
    // stays below the full length, at least one byte is missing every time.
    for (uint32_t cut = 11; cut < b->GetLength(); cut += 7) {
        CZQReqBuffer part;
        part.AddDetail(b->GetData() + 11, cut - 11);
        CMOXRequestGetFileListResp in;
        in.ConvertBufferToRequest(part);
        // A cut list keeps the files whose bytes arrived, never more; all of
        // them once the cut lies past the list.
        const uint32_t files = in.GetFileList() ? in.GetFileList()->GetCount() : 0;
        EXPECT_LE(files, 3u) << "cut at " << cut;
        // The 13 bytes after the list are 4 for the zero length of the text and 9 for the time, a
        // flag and an 8-byte double. From listEnd on only those are short, so all three files must
        // be there.
        if (cut >= listEnd) {
            EXPECT_EQ(3u, files) << "cut at " << cut;
        }
    }
}

TEST(CMOXRequestGetSelectFileList, NamesAndValuesTravelAndAHostileCountIsRefused) {
    CMOXRequestGetSelectFileList out;
    out.m_repository = "Main";
    out.m_selectedFiles->AddStringToList("a.c");
    out.m_selectedFiles->AddStringToList("b.c");
    auto b = ToBuffer(out);
    CMOXRequestGetSelectFileList in;
    in.ConvertBufferToRequest(*b);
    ASSERT_EQ(2u, in.m_selectedFiles->GetCount());
    // String positions count from 1, so 2 is the second name added.
    EXPECT_EQ("b.c", Text(*in.m_selectedFiles->GetStringAt(2)));
    EXPECT_EQ("Main", Text(in.m_repository));

    CMOXRequestGetSelectFileListResp none;
    auto nb = ToBuffer(none);
    CMOXRequestGetSelectFileListResp noneBack;
    noneBack.ConvertBufferToRequest(*nb);
    EXPECT_EQ(nullptr, noneBack.m_values.get());

    CMOXRequestGetSelectFileListResp resp;
    resp.m_values.reset(new CAdvDynamicArray(4));
    // Inserting one item at count + 1 appends it. The positions are 1, 2 and 3, so the array ends
    // as 7, -1, 9.
    for (int32_t v : {7, -1, 9}) resp.m_values->InsertItemsAt(1, resp.m_values->GetCount() + 1, &v);
    auto rb = ToBuffer(resp);
    CMOXRequestGetSelectFileListResp back;
    back.ConvertBufferToRequest(*rb);
    ASSERT_NE(nullptr, back.m_values.get());
    ASSERT_EQ(3u, back.m_values->GetCount());
    int32_t v = 0;
    // The item is copied into v, which starts at 0 so that a fetch that wrote nothing would fail
    // the check.
    back.m_values->FetchItemAt(2, &v);
    EXPECT_EQ(-1, v);

    // A count far beyond the bytes that follow reads as no array.
    CZQReqBuffer hostile;
    CMOXRequestGetFileListResp plain;
    auto pb = ToBuffer(plain);
    // A selected-files reply starts with the same fields as the plain reply, so these bytes are a
    // valid beginning and the read gets as far as the values.
    hostile.AddDetail(pb->GetData() + 11, pb->GetLength() - 11);
    // Appends a count of 2147483647 with no item behind it. The reader has to hold the count
    // against the bytes that are left before it makes an array.
    hostile += 0x7FFFFFFF;
    CMOXRequestGetSelectFileListResp h;
    h.ConvertBufferToRequest(hostile);
    EXPECT_EQ(nullptr, h.m_values.get());
}

// A received frame (the transport lets a message keep it): the reply keeps
// the frame itself, the fields after the list are read as before, the rows
// read one at a time are those of the list of rows, and the reply writes the
// bytes it was read from. The same frame read from a buffer that must stay
// (a copy) reads the same.
TEST(CMOXRequestGetFileList, AReceivedListIsKeptInItsFrame) {
    CMOXRequestGetSelectFileListResp out;
    auto* list = new CMOXFileList(true);
    for (const char* name : {"a.c", "b.c", "c.c"}) {
        auto* file = new CMOXFileListObj();
        file->m_repositoryPath = "Main/src";
        file->m_name = name;
        file->m_size = 10;
        list->AddMOXFileListObjToList(file, false, false);
    }
    out.SetFileList(list);
    out.m_resultText = "mainline-id";
    out.m_values.reset(new CAdvDynamicArray(4));
    const int32_t value = 42;
    out.m_values->InsertItemsAt(1, 1, &value);
    auto b = ToBuffer(out);
    // Kept as a string, since b is the source for both passes and every later output is compared
    // with these bytes.
    const std::string sent(reinterpret_cast<const char*>(b->GetData()), b->GetLength());

    for (bool frame : {true, false}) {
        SCOPED_TRACE(frame ? "received frame" : "kept buffer");
        // Each pass gets its own block, because the reply may take the storage away; b stays
        // intact for the next pass.
        CZQBuffer block(b->GetLength());
        std::memcpy(block.GetData(), b->GetData(), b->GetLength());
        CZQReqBuffer in;
        in.AdoptBuffer(block);
        // Has to be set before the conversion, which is when the reply decides between keeping the
        // block and copying from it.
        in.SetStorageMayBeTaken(frame);
        CMOXRequestGetSelectFileListResp back;
        back.ConvertBufferToRequest(in);
        // A null pointer means the storage has moved into the reply. In the second pass the buffer
        // must still hold its bytes.
        EXPECT_EQ(frame, in.GetData() == nullptr);
        EXPECT_EQ("mainline-id", Text(back.m_resultText));
        ASSERT_NE(nullptr, back.m_values.get());
        EXPECT_EQ(1u, back.m_values->GetCount());

        CMOXPackedFileList* rows = back.GetPackedFileList();
        ASSERT_NE(nullptr, rows);
        ASSERT_EQ(3u, rows->GetCount());
        // The true given to the list's constructor travels with it.
        EXPECT_TRUE(rows->IsCaseSensitive());
        CMOXFileListObj row;
        // One row object is filled on request from the packed bytes, at a position counted from 1,
        // without building the whole list.
        ASSERT_TRUE(rows->FetchAt(3, row));
        EXPECT_EQ("c.c", Text(row.m_name));
        auto again = ToBuffer(back);
        // No row list has been asked for yet, so this output comes from the packed form.
        EXPECT_EQ(sent, std::string(reinterpret_cast<const char*>(again->GetData()), again->GetLength()));

        // Asked for as rows, the list is built from the kept bytes.
        ASSERT_NE(nullptr, back.GetFileList());
        ASSERT_EQ(3u, back.GetFileList()->GetCount());
        EXPECT_EQ("b.c", Text(back.GetFileList()->FetchMOXFileListObjAt(2)->m_name));
        auto rowsAgain = ToBuffer(back);
        // The list now exists as rows, and writing it must still give the bytes first received.
        EXPECT_EQ(sent, std::string(reinterpret_cast<const char*>(rowsAgain->GetData()), rowsAgain->GetLength()));
        // The caller owns the released list, hence the unique_ptr. Afterwards the reply has
        // neither form left, so both getters return null.
        std::unique_ptr<CMOXFileList> released(back.ReleaseFileList());
        EXPECT_EQ(3u, released->GetCount());
        EXPECT_EQ(nullptr, back.GetFileList());
        EXPECT_EQ(nullptr, back.GetPackedFileList());
    }
}
