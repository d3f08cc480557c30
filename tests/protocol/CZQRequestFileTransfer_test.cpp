/*
 * Drives the file-transfer request and its responses through validation, the wire form,
 * compression and clean-up, using real files in a temporary directory. A message is given a local
 * path, ValidateRequest measures the file and settles flag 0x10, which tells whether contents
 * follow, and AttemptToCompressFileForTransfer may then put a smaller copy beside it. ToBuffer and
 * ConvertBufferToRequest take a message to bytes and back. Some tests end a message in an inner
 * scope, because its destructor decides which files leave the disk and the checks can only come
 * afterwards.
 */
#include "protocol/CZQRequestFileTransfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQMemFile.h"
#include "protocol/CMOXRequestLogon.h"
#include "protocol/CVRCompressor.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

// Repeats a 34-byte line until at least n bytes are there, then cuts to exactly n. Text(1000)
// builds 30 lines, 1020 bytes, and drops the last 20, so the text may end in the middle of a line.
std::string Text(size_t n) {
    std::string s;
    while (s.size() < n) s += "line of text that compresses well\n";
    s.resize(n);
    return s;
}

// The fixed seed gives the same bytes on every run, so whether they compress cannot vary from run
// to run. Each byte is the low eight bits of one draw.
std::string Random(size_t n) {
    std::mt19937 rng(3);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

using tmoxtest::Exists;

// The conversion hands back a buffer that the caller must free, and the unique_ptr takes that
// over. EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    EXPECT_EQ(0, r.ConvertRequestToBuffer(&b, true));
    return std::unique_ptr<CZQReqBuffer>(b);
}

// GoogleTest builds a new fixture object for each test, so each test has its own directory. Path
// only forms a name inside it, while WriteFile also creates the file; tests use Path for files
// that must be missing.
class FileTransfer : public ::testing::Test {
protected:
    CZQString Path(const std::string& name) { return CZQString(dir.file(name).c_str()); }
    CZQString WriteFile(const std::string& name, const std::string& bytes) {
        return CZQString(dir.write(name, bytes).c_str());
    }
    tmoxtest::TempDir dir;
};

}  // namespace

TEST_F(FileTransfer, RequestValidationCompletesTheSize) {
    struct Row {
        const char* name;
        bool create;
        int64_t size, offset;
        int64_t expectedSize;
        bool fileFollows;
    };
    // The size is filled in only when both size and offset are 0: the 1000-byte file gives 1000, a
    // preset 300 stays, and an offset of 10 leaves the size at 0. A missing file is still valid,
    // but its size goes to 0, even from 500, and flag 0x10 is cleared.
    const Row rows[] = {
        {"existing file", true, 0, 0, 1000, true},
        {"size already set", true, 300, 0, 300, true},
        {"offset set", true, 0, 10, 0, true},
        {"missing file", false, 0, 0, 0, false},
        {"missing file with size", false, 500, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CZQRequestFileTransfer req(1556);
        // The flag is on from construction, so validation only ever has to take it away.
        EXPECT_TRUE(req.HasRequestFlags(0x10));
        req.SetLocalFilename(row.create ? WriteFile("f", Text(1000)) : Path("absent"));
        req.SetFileSize(row.size);
        req.SetFileOffset(row.offset);
        EXPECT_TRUE(req.ValidateRequest());
        EXPECT_EQ(row.expectedSize, req.GetFileSize());
        EXPECT_EQ(row.fileFollows, req.HasRequestFlags(0x10));
        // Even the missing-file rows get a file object, and the message owns it.
        ASSERT_NE(nullptr, req.GetLocalFile());
        EXPECT_TRUE(req.GetOwnsLocalFile());
        unlink(dir.file("f").c_str());
    }
    // With no local name at all the request is valid as well and goes out without contents.
    CZQRequestFileTransfer empty(1556);
    EXPECT_TRUE(empty.ValidateRequest());
    EXPECT_FALSE(empty.HasRequestFlags(0x10));
}

// A local file that is there but may not be read (mode 0200, run as an
// ordinary user: root reads every file) fails the request's validation with
// the file named and the system's reason, instead of going out without
// contents as an empty file; a folder fails alike, not measured as a file;
// a missing file still goes out without contents, a readable one with its
// size.
TEST_F(FileTransfer, RequestValidationFailsForAFileThatCannotBeRead) {
    // The name comes back from WriteFile with the file already on disk; its mode is changed
    // afterwards, since the content could not be prepared under the mode being tested by every
    // kind of user.
    const CZQString unreadable = WriteFile("unreadable.txt", "seven!\n");
    const CZQString folder = Path("folder");
    ASSERT_EQ(0, ::mkdir(folder.GetSafeStringPtr(), 0755));
    ASSERT_EQ(0, ::chmod(unreadable.GetSafeStringPtr(), 0200));
    const CZQString readable = WriteFile("readable.txt", "seven!\n");
    const uid_t nobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        // Ownership moves to the ordinary user so that the owner bits decide: 0200 lets the owner
        // write but not read, which is the case under test.
        for (const char* name : {"", "unreadable.txt", "readable.txt"})
            ASSERT_EQ(0, ::chown((dir.path() + (*name ? "/" : "") + name).c_str(), nobody, nobody));
        // The raw system call changes only the calling thread, where the C library's wrapper would
        // change the whole process. The third argument keeps the saved user id at 0, and that is
        // what permits the switch back to root below.
        ASSERT_EQ(0, ::syscall(SYS_setresuid, nobody, nobody, 0)) << "this thread cannot become an ordinary user";
    }
    struct Row {
        const char* name;
        CZQString path;
        bool valid;
        int64_t size;
        bool fileFollows;
    } rows[] = {
        {"unreadable file", unreadable, false, 0, true},
        {"readable file", readable, true, 7, true},
        {"missing file", Path("absent"), true, 0, false},
        {"folder", folder, false, 0, true},
    };
    // The count must be a compile-time constant because it sizes the plain arrays that collect the
    // results.
    constexpr int count = static_cast<int>(sizeof rows / sizeof rows[0]);
    std::string texts[count];
    bool valid[count], follows[count];
    int64_t sizes[count];
    // The loop only records results. A failed ASSERT here would return from the test while the
    // thread is still the ordinary user, so the checks wait until the root identity is back.
    for (int i = 0; i < count; ++i) {
        CZQRequestFileTransfer req(1556);
        req.SetLocalFilename(rows[i].path);
        valid[i] = req.ValidateRequest();
        sizes[i] = req.GetFileSize();
        follows[i] = req.HasRequestFlags(0x10);
        texts[i] = req.UnreadableLocalFileText().GetSafeStringPtr();
    }
    if (root) {
        // This succeeds only because the saved user id stayed 0 during the first switch.
        ASSERT_EQ(0, ::syscall(SYS_setresuid, 0, 0, 0));
    }
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(rows[i].valid, valid[i]);
        EXPECT_EQ(rows[i].size, sizes[i]);
        EXPECT_EQ(rows[i].fileFollows, follows[i]);
    }
    // Indexes 0 and 3 are the unreadable file and the folder, so these two lines depend on the
    // order of the rows. The text ends with the system's own wording for the error.
    EXPECT_EQ("Could not read the local file " + dir.file("unreadable.txt") + ": Permission denied", texts[0]);
    EXPECT_EQ("Could not read the local file " + dir.file("folder") + ": Is a directory", texts[3]);
}

// A folder named as the file a response sends is refused as the request
// refuses it, not measured as a file of the folder's size; the MIME response
// validates as the file-transfer response does.
TEST_F(FileTransfer, ResponseValidationFailsForAFolder) {
    const CZQString folder = Path("folder");
    ASSERT_EQ(0, ::mkdir(folder.GetSafeStringPtr(), 0755));
    struct Row {
        const char* name;
        CZQString path;
        int64_t presetSize;
        bool valid;
        int64_t size;
        bool fileFollows;
    };
    // A failed validation leaves the message as it was: the folder with a preset size of 10 keeps
    // 10, and flag 0x10 stays set. A missing file is no failure, so there the preset 10 becomes 0
    // and the flag is cleared.
    const Row rows[] = {
        {"folder", folder, 0, false, 0, true},
        {"folder with a size given", folder, 10, false, 10, true},
        {"readable file", WriteFile("readable.txt", "seven!\n"), 0, true, 7, true},
        {"missing file with a size given", Path("absent"), 10, true, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CZQRequestFileTransferResponse resp(1558);
        CZQRequestFileTransferWithMIMEResponse mime;
        mime.SetRequestType(1700);
        // The cast gives both list elements one pointer type, without which the braced list would
        // not compile. Both responses then go through the same steps by way of the base class.
        for (CZQRequestFileTransferResponse* r : {&resp, static_cast<CZQRequestFileTransferResponse*>(&mime)}) {
            r->SetLocalFilename(row.path);
            r->SetFileSize(row.presetSize);
            EXPECT_EQ(row.valid, r->ValidateRequest());
            EXPECT_EQ(row.size, r->GetFileSize());
            EXPECT_EQ(row.fileFollows, r->HasRequestFlags(0x10));
            if (!row.valid) {
                EXPECT_EQ("Could not read the local file " + dir.file("folder") + ": Is a directory",
                          std::string(r->UnreadableLocalFileText().GetSafeStringPtr()));
            }
        }
    }
}

TEST_F(FileTransfer, ResponseValidation) {
    CZQRequestFileTransferResponse resp(1558);
    resp.SetLocalFilename(WriteFile("r", Text(700)));
    EXPECT_TRUE(resp.ValidateRequest());
    EXPECT_EQ(700, resp.GetFileSize());
    EXPECT_TRUE(resp.HasRequestFlags(0x10));

    CZQRequestFileTransferResponse missing(1558);
    missing.SetLocalFilename(Path("absent"));
    // The preset 10 shows that validation resets the size for a missing file instead of trusting
    // the number given.
    missing.SetFileSize(10);
    EXPECT_TRUE(missing.ValidateRequest());
    EXPECT_EQ(0, missing.GetFileSize());
    EXPECT_FALSE(missing.HasRequestFlags(0x10));
}

TEST_F(FileTransfer, RequestRoundTrip) {
    CZQRequestFileTransfer req(1556);
    req.SetSessionId(8);
    req.SetFileName(CZQString("main/src/a.c"));
    req.SetLocalFilename(CZQString("/home/u/a.c"));
    // The value needs 33 bits, so it would come back changed if the size were written in four
    // bytes.
    req.SetFileSize(0x123456789LL);
    req.SetFileOffset(7);
    req.SetResourceForkFile(true);
    req.SetCompressed(true);
    auto b = ToBuffer(req);
    // Adds up to 64 bytes: the 11-byte head, the session id, two texts of 12 and 11 characters
    // behind 4-byte lengths, 8 bytes each for size and offset, and one byte for each of the two
    // flags.
    EXPECT_EQ(11u + 4 + (4 + 12) + (4 + 11) + 8 + 8 + 1 + 1, b->GetLength());
    CZQRequestFileTransfer back;
    back.ConvertBufferToRequest(*b);
    EXPECT_STREQ("main/src/a.c", back.GetFileName().GetSafeStringPtr());
    EXPECT_STREQ("/home/u/a.c", back.GetLocalFilename().GetSafeStringPtr());
    EXPECT_EQ(0x123456789LL, back.GetFileSize());
    EXPECT_EQ(7, back.GetFileOffset());
    EXPECT_TRUE(back.IsResourceForkFile());
    EXPECT_TRUE(back.IsCompressed());
}

TEST_F(FileTransfer, ResponseNeverSendsOrTakesALocalPath) {
    struct Row {
        uint16_t type;
        size_t sizeBytes;
    };
    // Type 490 writes size and offset in 4 bytes each, type 1558 in 8, so the same class has two
    // layouts chosen by its type number.
    for (const Row& row : {Row{490, 4}, Row{1558, 8}}) {
        SCOPED_TRACE(row.type);
        CZQRequestFileTransferResponse resp(row.type);
        resp.SetFileName(CZQString("x"));
        resp.SetLocalFilename(CZQString("/secret/local/path"));
        resp.SetFileSize(70000);
        resp.SetFileOffset(0);
        auto b = ToBuffer(resp);
        // status, session, error text, file name, empty local path, size ...
        const uint8_t* d = b->GetData() + 11 + 4 + 1 + 4 + 4 + 4 + 1;
        // Here d stands on the length of the local path. Four zero bytes mean an empty text,
        // although a path was set above.
        EXPECT_EQ(0, std::memcmp(d, "\0\0\0\0", 4));
        // 70000 is 0x00011170, lowest byte first: 70 11 01 00. With 8-byte sizes four more zero
        // bytes follow.
        EXPECT_EQ(0, std::memcmp(d + 4, "\x70\x11\x01\x00", 4));
        if (row.sizeBytes == 8) {
            EXPECT_EQ(0, std::memcmp(d + 8, "\0\0\0\0", 4));
        }
        // Behind the path length come size, offset and two flag bytes, and nothing else. For type
        // 490 that is 4 + 8 + 2 bytes after d, for type 1558 it is 4 + 16 + 2.
        EXPECT_EQ(d + 4 + 2 * row.sizeBytes + 2, b->GetData() + b->GetLength());

        // A hostile peer names a local path: it is dropped.
        CZQReqBuffer wire(1, row.type, 0x411);
        wire += 5u;
        wire += static_cast<unsigned char>(0);
        wire += 5u;
        wire += CZQString("");
        wire += CZQString("name");
        wire += CZQString("/home/victim/.ssh/id_rsa");
        // The operand's type picks how many bytes are appended: an unsigned int adds 4, a long
        // long adds 8. The casts therefore matter, as a plain 12 would not give the layout that
        // type 1558 reads.
        if (row.sizeBytes == 4) {
            wire += 12u;
            wire += 0u;
        } else {
            wire += static_cast<long long>(12);
            wire += static_cast<long long>(0);
        }
        // The second of the two flags is the compressed one, as the check on IsCompressed shows;
        // different values reveal a swapped order.
        wire += false;
        wire += true;
        CZQRequestFileTransferResponse back(row.type);
        back.ConvertBufferToRequest(wire);
        EXPECT_TRUE(back.GetLocalFilename().IsEmpty());
        EXPECT_STREQ("name", back.GetFileName().GetSafeStringPtr());
        EXPECT_EQ(12, back.GetFileSize());
        EXPECT_TRUE(back.IsCompressed());
    }
}

TEST_F(FileTransfer, MIMEResponseAddsTwoStrings) {
    // Unlike the other messages here, this one starts with type 0, so a type must be set before it
    // is written; the reader then takes 1700 from the head.
    CZQRequestFileTransferWithMIMEResponse resp;
    EXPECT_EQ(0, resp.GetRequestType());
    EXPECT_TRUE(resp.HasRequestFlags(0x411));
    resp.SetRequestType(1700);
    resp.SetMIMEType(CZQString("text/plain"));
    resp.SetMIMEInfo(CZQString("charset=utf-8"));
    resp.SetFileSize(3);
    auto b = ToBuffer(resp);
    CZQRequestFileTransferWithMIMEResponse back;
    back.ConvertBufferToRequest(*b);
    EXPECT_EQ(1700, back.GetRequestType());
    EXPECT_EQ(3, back.GetFileSize());
    EXPECT_STREQ("text/plain", back.GetMIMEType().GetSafeStringPtr());
    EXPECT_STREQ("charset=utf-8", back.GetMIMEInfo().GetSafeStringPtr());
}

TEST_F(FileTransfer, CompressionAttempt) {
    struct Row {
        const char* name;
        std::string bytes;
        int64_t offset;
        bool resourceFork;
        bool compressed;
    };
    // Compression needs more than 512 bytes, offset 0, no resource fork and a result that is
    // smaller than the file. The 512 and 513 rows sit on both sides of the limit, and the PNG row
    // is refused for its leading bytes although the text behind them would shrink.
    const Row rows[] = {
        {"512 bytes never", Text(512), 0, false, false},
        {"513 bytes of text", Text(513), 0, false, true},
        {"large text", Text(100000), 0, false, true},
        {"random does not pay", Random(20000), 0, false, false},
        {"offset", Text(100000), 5, false, false},
        {"resource fork", Text(100000), 0, true, false},
        {"png", std::string("\x89PNG\r\n", 6) + Text(5000), 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared outside the block so that the name of the compressed copy outlives the message
        // that deletes it.
        std::string copyPath;
        {
            CZQRequestFileTransfer req(1556);
            req.SetLocalFilename(WriteFile("c", row.bytes));
            req.SetResourceForkFile(row.resourceFork);
            // Runs before the offset is set, because validation leaves the size at 0 when the
            // offset is not 0. The offset row is thus refused for its offset, not for a missing
            // size.
            req.ValidateRequest();
            req.SetFileOffset(row.offset);
            CVRCompressor comp;
            comp.SetMaxCompressedSize(77);
            EXPECT_EQ(row.compressed, req.AttemptToCompressFileForTransfer(&comp));
            EXPECT_EQ(77u, comp.GetMaxCompressedSize());  // the socket's limit is left as it was
            EXPECT_EQ(row.compressed, req.IsCompressed());
            EXPECT_TRUE(req.WasCompressionTried());
            if (row.compressed) {
                ASSERT_NE(nullptr, req.GetCompressedCopy());
                copyPath = req.GetCompressedCopy()->GetFileName().GetSafeStringPtr();
                // After a success the message's size is that of the compressed copy, no longer
                // that of the local file.
                EXPECT_EQ(tmoxtest::TempDir::read(copyPath).size(), size_t(req.GetFileSize()));
                EXPECT_LT(req.GetFileSize(), int64_t(row.bytes.size()));
                // The copy inflates back to the file.
                CZQFile copy(CZQString(copyPath.c_str()));
                CZQMemFile out;
                CVRDecompressor dec;
                ASSERT_EQ(0, dec.DecompressFile(copy, out));
                EXPECT_EQ(row.bytes, std::string(reinterpret_cast<const char*>(out.GetContents()),
                                                 static_cast<size_t>(out.GetLength64())));
            } else {
                EXPECT_EQ(nullptr, req.GetCompressedCopy());
            }
            // Only the first attempt counts.
            req.SetFileOffset(0);
            // Offset and fork no longer stand in the way, yet the rows they ruled out must still
            // answer false: the first result is remembered.
            req.SetResourceForkFile(false);
            EXPECT_EQ(row.compressed, req.AttemptToCompressFileForTransfer(nullptr));
        }
        if (!copyPath.empty()) {
            EXPECT_FALSE(Exists(copyPath));  // removed with the message
        }
        EXPECT_TRUE(Exists(dir.file("c")));                        // the local file stays
    }
}

TEST_F(FileTransfer, ResponseCompressesAMemoryFileInMemory) {
    CZQRequestFileTransferResponse resp(1558);
    CZQMemFile* mem = new CZQMemFile();
    mem->Open(CZQFile::kOpenWrite);
    const std::string text = Text(4000);
    mem->Write(text.data(), static_cast<unsigned>(text.size()));
    mem->Close();
    // Passing true gives the file to the response, so the test does not delete it.
    resp.SetLocalFile(mem, true);
    // Set by hand because ValidateRequest is not called here; 4000 is above the 512-byte limit.
    resp.SetFileSize(4000);
    EXPECT_TRUE(resp.AttemptToCompressFileForTransfer(nullptr));
    ASSERT_NE(nullptr, resp.GetCompressedCopy());
    EXPECT_TRUE(resp.GetCompressedCopy()->IsMemFile());
}

TEST_F(FileTransfer, TemporaryReceivedFileIsRemovedUnlessKept) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        const CZQString path = WriteFile("received", "data");
        {
            CZQRequestFileTransferResponse resp(1558);
            resp.SetLocalFile(new CZQFile(path), true);
            resp.SetLocalFilename(path);
            resp.SetLocalFileIsTemporary(true);
            // Forgetting the local name before the message ends is how a caller keeps a received
            // file.
            if (keep) resp.ClearLocalFilename();
        }
        EXPECT_EQ(keep, Exists(path.GetSafeStringPtr()));
    }
    // The support file's reply leaves its received file to its caller.
    {
        const CZQString path = WriteFile("support", "data");
        {
            CMOXRequestGetSupportFileResp resp;
            resp.SetLocalFile(new CZQFile(path), true);
            resp.SetLocalFilename(path);
            resp.SetLocalFileIsTemporary(true);
        }
        EXPECT_TRUE(Exists(path.GetSafeStringPtr()));
    }
    // A local path changed after the mark is not removed.
    const CZQString temp = WriteFile("temp", "t");
    const CZQString working = WriteFile("working", "w");
    {
        CZQRequestFileTransferResponse resp(1558);
        // The temporary mark belongs to the name that was set when it was made. Naming the working
        // file afterwards must not carry the mark over to it.
        resp.SetLocalFilename(temp);
        resp.SetLocalFileIsTemporary(true);
        resp.SetLocalFilename(working);
    }
    EXPECT_TRUE(Exists(working.GetSafeStringPtr()));
    // A file the message did not create is never removed.
    const CZQString mine = WriteFile("mine", "data");
    {
        CZQRequestFileTransferResponse resp(1558);
        resp.SetLocalFilename(mine);
        resp.ValidateRequest();
    }
    EXPECT_TRUE(Exists(mine.GetSafeStringPtr()));
}

TEST_F(FileTransfer, ClearRequestDetailsReleasesFiles) {
    CZQRequestFileTransfer req(1556);
    req.SetLocalFilename(WriteFile("c", Text(5000)));
    req.ValidateRequest();
    ASSERT_TRUE(req.AttemptToCompressFileForTransfer(nullptr));
    const std::string copyPath = req.GetCompressedCopy()->GetFileName().GetSafeStringPtr();
    req.SetFileCRC(9);
    // The compressed copy goes at once, not only when the message is destroyed, and the tried mark
    // is reset, so a cleared request can attempt compression afresh.
    EXPECT_TRUE(req.ClearRequestDetails());
    EXPECT_FALSE(Exists(copyPath));
    EXPECT_EQ(nullptr, req.GetLocalFile());
    EXPECT_EQ(nullptr, req.GetCompressedCopy());
    EXPECT_EQ(0, req.GetFileSize());
    EXPECT_EQ(0u, req.GetFileCRC());
    EXPECT_FALSE(req.IsCompressed());
    EXPECT_FALSE(req.WasCompressionTried());
    EXPECT_TRUE(Exists(dir.file("c")));
}
