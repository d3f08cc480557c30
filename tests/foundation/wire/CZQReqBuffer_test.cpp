#include "foundation/wire/CZQReqBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "foundation/text/CZQString.h"
#include "support/TestSupport.h"

namespace {

// The bytes of a buffer from offset 0 up to its used length.
std::string Used(const CZQReqBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength());
}

std::string Details(const CZQReqBuffer& b) { return Used(b).substr(CZQReqBuffer::kHeaderSize); }

// A buffer loaded with the given bytes as received from a peer.
void LoadBytes(CZQReqBuffer& b, const std::string& bytes) {
    CZQBuffer src(static_cast<uint32_t>(bytes.size()));
    std::memcpy(src.GetData(), bytes.data(), bytes.size());
    ASSERT_EQ(b.LoadBufferFromBuffer(src), bytes.size());
}

std::string Header() {
    CZQReqBuffer b;
    return Used(b);
}

TEST(CZQReqBuffer, NewBufferHoldsTheDefaultHeader) {
    CZQReqBuffer b;
    EXPECT_EQ(b.GetLength(), 11u);
    EXPECT_EQ(b.GetDetailLength(), 0u);
    EXPECT_EQ(b.GetCursor(), 11u);
    EXPECT_EQ(b.GetAllocatedLength(), 512u);
    EXPECT_EQ(b.GetBlockSize(), 1024u);
    EXPECT_FALSE(b.IsStrict());
    EXPECT_EQ(Used(b), std::string("\x67\0\0\0\0\0\0\0\x04\0\0", 11));
    EXPECT_EQ(b.GetHeaderRequestVersion(), 0x67);
    EXPECT_EQ(b.GetHeaderRequestId(), 0u);
    EXPECT_EQ(b.GetHeaderRequestType(), 0u);
    EXPECT_EQ(b.GetHeaderRequestFlags(), 0x400u);
    EXPECT_TRUE(b.IsUTF8Encoded());
    EXPECT_FALSE(b.IsResponse());
    EXPECT_EQ(b.GetChecksum(), 1u);
    // The whole storage starts zeroed.
    for (uint32_t i = 11; i < b.GetAllocatedLength(); ++i) ASSERT_EQ(b.GetData()[i], 0) << i;
}

TEST(CZQReqBuffer, ConstructorSizesAndBlocks) {
    struct Row {
        unsigned size, block, wantSize, wantBlock;
    } rows[] = {
        {0, 0, 512, 1024},     {11, 2048, 512, 2048}, {12, 1024, 12, 1024},
        {100, 1025, 100, 1025}, {4096, 1024, 4096, 1024}, {0x7FFFFFFF, 0x7FFFFFFF, 512, 1024},
        {600, 0x7FFFFFFE, 600, 0x7FFFFFFE},
    };
    for (const Row& r : rows) {
        CZQReqBuffer b(r.size, r.block);
        EXPECT_EQ(b.GetAllocatedLength(), r.wantSize) << r.size;
        EXPECT_EQ(b.GetBlockSize(), r.wantBlock) << r.block;
        EXPECT_EQ(Used(b), Header());
    }
}

TEST(CZQReqBuffer, HeaderFieldsAreLittleEndian) {
    CZQReqBuffer b(0x01020304u, 0x0A0Bu, 0x80000449u);
    EXPECT_EQ(Used(b), std::string("\x67\x04\x03\x02\x01\x0B\x0A\x49\x04\x00\x80", 11));
    EXPECT_EQ(b.GetHeaderRequestId(), 0x01020304u);
    EXPECT_EQ(b.GetHeaderRequestType(), 0x0A0Bu);
    EXPECT_TRUE(b.IsResponse());
    EXPECT_TRUE(b.DoesClientSupportAES());
    b.SetUTF8Encoded(false);
    b.SetClientSupportsAES(false);
    EXPECT_EQ(b.GetHeaderRequestFlags(), 0x80000041u);
    b.SetUTF8Encoded(true);
    EXPECT_EQ(b.GetHeaderRequestFlags(), 0x80000441u);
    b.ClearBuffer();
    EXPECT_EQ(Used(b), Header());

    // A buffer without storage answers the defaults and grows on a header write.
    b.FreeBuffer();
    EXPECT_EQ(b.GetHeaderRequestVersion(), '0');
    EXPECT_EQ(b.GetHeaderRequestFlags(), 0u);
    EXPECT_FALSE(b.IsUTF8Encoded());
    b.SetUTF8Encoded(true);
    EXPECT_GE(b.GetAllocatedLength(), 11u);
    EXPECT_EQ(b.GetHeaderRequestFlags(), 0x400u);
}

TEST(CZQReqBuffer, EveryDetailKindHasItsWireForm) {
    CZQReqBuffer b;
    b += 'A';
    b += static_cast<unsigned char>(0xFE);
    b += true;
    b += static_cast<short>(-2);
    b += static_cast<unsigned short>(0xBEEF);
    b += -3;
    b += 0xDEADBEEFu;
    b += -4L;
    b += 0x0102030405060708UL;
    b += -5LL;
    b += 1.5;
    b.WriteEnumAsInt(7);
    b += "hi";
    b += CZQString("\xC3\xA9");
    b.AddDetail("raw", 3);
    b.AddDetailWithLen("xy", 2);
    b.AddRawStringDetail("z", 1);
    const std::string want = std::string("A\xFE\x01", 3) + std::string("\xFE\xFF", 2) + std::string("\xEF\xBE", 2) +
                             std::string("\xFD\xFF\xFF\xFF", 4) + std::string("\xEF\xBE\xAD\xDE", 4) +
                             std::string("\xFC\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8) +
                             std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8) +
                             std::string("\xFB\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8) +
                             std::string("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8) + std::string("\x07\0\0\0", 4) +
                             std::string("\x02\0\0\0hi", 6) + std::string("\x02\0\0\0\xC3\xA9", 6) + "raw" +
                             std::string("\x02\0\0\0xy", 6) + std::string("\x01\0\0\0z", 5);
    EXPECT_EQ(Details(b), want);

    for (bool strict : {false, true}) {
        b.SetStrict(strict);
        b.SetCursor(11);
        char c;
        unsigned char uc;
        bool flag;
        short s;
        unsigned short us;
        int i;
        unsigned int ui;
        long l;
        unsigned long ul;
        long long ll;
        double d;
        CZQString str1, str2, str3, str4;
        char raw[3];
        EXPECT_TRUE(b.GetDetail(&c));
        EXPECT_TRUE(b.GetDetail(&uc));
        EXPECT_TRUE(b.GetDetail(&flag));
        EXPECT_TRUE(b.GetDetail(&s));
        EXPECT_TRUE(b.GetDetail(&us));
        EXPECT_TRUE(b.GetDetail(&i));
        EXPECT_TRUE(b.GetDetail(&ui));
        EXPECT_TRUE(b.GetDetail(&l));
        EXPECT_TRUE(b.GetDetail(&ul));
        EXPECT_TRUE(b.GetDetail(&ll));
        EXPECT_TRUE(b.GetDetail(&d));
        EXPECT_EQ(b.GetDetailEnumAsInt(), 7);
        EXPECT_TRUE(b.GetDetail(str1));
        EXPECT_TRUE(b.GetDetail(str2));
        EXPECT_TRUE(b.GetDetail(raw, 3));
        EXPECT_TRUE(b.GetDetail(str3));
        EXPECT_TRUE(b.GetDetail(str4));
        EXPECT_EQ(c, 'A');
        EXPECT_EQ(uc, 0xFE);
        EXPECT_TRUE(flag);
        EXPECT_EQ(s, -2);
        EXPECT_EQ(us, 0xBEEF);
        EXPECT_EQ(i, -3);
        EXPECT_EQ(ui, 0xDEADBEEFu);
        EXPECT_EQ(l, -4L);
        EXPECT_EQ(ul, 0x0102030405060708UL);
        EXPECT_EQ(ll, -5LL);
        EXPECT_EQ(d, 1.5);
        EXPECT_STREQ(str1.GetSafeStringPtr(), "hi");
        EXPECT_STREQ(str2.GetSafeStringPtr(), "\xC3\xA9");
        EXPECT_EQ(std::string(raw, 3), "raw");
        EXPECT_STREQ(str3.GetSafeStringPtr(), "xy");
        EXPECT_STREQ(str4.GetSafeStringPtr(), "z");
        EXPECT_EQ(b.GetCursor(), b.GetLength());
        EXPECT_EQ(b.GetRemaining(), 0u);
    }
}

TEST(CZQReqBuffer, AnyNonZeroByteReadsAsTrue) {
    CZQReqBuffer b;
    LoadBytes(b, Header() + std::string("\x02\x00\xFF", 3));
    bool v = false;
    EXPECT_TRUE(b.GetDetail(&v));
    EXPECT_TRUE(v);
    EXPECT_TRUE(b.GetDetail(&v));
    EXPECT_FALSE(v);
    EXPECT_TRUE(b.GetDetail(&v));
    EXPECT_TRUE(v);
}

// One detail written, then read back from every truncation of it.
struct TruncRow {
    const char* name;
    std::function<void(CZQReqBuffer&)> write;
    // Reads one detail; returns true when it gave the default value.
    std::function<bool(CZQReqBuffer&)> readGivesDefault;
    // Where the cursor stands after a failed read of a detail cut after n bytes.
    std::function<uint32_t(uint32_t)> cursorAfterFailure;
};

uint32_t Stays(uint32_t) { return 11; }
uint32_t StringCursor(uint32_t cut) { return cut >= 4 ? 15 : 11; }

TEST(CZQReqBuffer, TruncatedDetailsReadAsDefaultsOrThrowInStrictMode) {
    const TruncRow rows[] = {
        {"char", [](CZQReqBuffer& b) { b += 'x'; },
         [](CZQReqBuffer& b) { char v = 'q'; b.GetDetail(&v); return v == 0; }, Stays},
        {"bool", [](CZQReqBuffer& b) { b += true; },
         [](CZQReqBuffer& b) { bool v = true; b.GetDetail(&v); return !v; }, Stays},
        {"short", [](CZQReqBuffer& b) { b += static_cast<short>(0x1234); },
         [](CZQReqBuffer& b) { short v = 9; b.GetDetail(&v); return v == 0; }, Stays},
        {"int", [](CZQReqBuffer& b) { b += 0x12345678; },
         [](CZQReqBuffer& b) { int v = 9; b.GetDetail(&v); return v == 0; }, Stays},
        {"enum", [](CZQReqBuffer& b) { b.WriteEnumAsInt(5); },
         [](CZQReqBuffer& b) { return b.GetDetailEnumAsInt() == 0; }, Stays},
        {"long long", [](CZQReqBuffer& b) { b += 0x1122334455667788LL; },
         [](CZQReqBuffer& b) { long long v = 9; b.GetDetail(&v); return v == 0; }, Stays},
        {"double", [](CZQReqBuffer& b) { b += 2.25; },
         [](CZQReqBuffer& b) { double v = 9; b.GetDetail(&v); return v == 0.0; }, Stays},
        {"raw", [](CZQReqBuffer& b) { b.AddDetail("abcde", 5); },
         [](CZQReqBuffer& b) {
             char v[5] = {'q', 'q', 'q', 'q', 'q'};
             b.GetDetail(v, 5);
             return std::string(v, 5) == std::string(5, '\0');
         },
         Stays},
        {"string", [](CZQReqBuffer& b) { b += "hello"; },
         [](CZQReqBuffer& b) { CZQString v("old"); b.GetDetail(v); return v.IsEmpty(); }, StringCursor},
    };
    for (const TruncRow& row : rows) {
        CZQReqBuffer full;
        row.write(full);
        const std::string bytes = Used(full);
        for (size_t cut = 11; cut < bytes.size(); ++cut) {
            SCOPED_TRACE(std::string(row.name) + " cut after " + std::to_string(cut - 11));
            CZQReqBuffer b;
            LoadBytes(b, bytes.substr(0, cut));
            EXPECT_TRUE(row.readGivesDefault(b));
            EXPECT_EQ(b.GetCursor(), row.cursorAfterFailure(static_cast<uint32_t>(cut - 11)));

            CZQReqBuffer s;
            LoadBytes(s, bytes.substr(0, cut));
            s.SetStrict(true);
            try {
                row.readGivesDefault(s);
                ADD_FAILURE() << "no exception";
            } catch (int e) {
                EXPECT_EQ(e, 0);
            }
            EXPECT_EQ(s.GetCursor(), row.cursorAfterFailure(static_cast<uint32_t>(cut - 11)));
        }
        // The whole detail reads back in both modes.
        for (bool strict : {false, true}) {
            CZQReqBuffer b;
            LoadBytes(b, bytes);
            b.SetStrict(strict);
            EXPECT_FALSE(row.readGivesDefault(b)) << row.name;
            EXPECT_EQ(b.GetCursor(), bytes.size()) << row.name;
        }
    }
}

TEST(CZQReqBuffer, StrictBoolReadThrowsBeforeTouchingItsOutput) {
    CZQReqBuffer b;
    b.SetStrict(true);
    bool v = true;
    EXPECT_THROW(b.GetDetail(&v), int);
    EXPECT_TRUE(v);
}

TEST(CZQReqBuffer, HostileStringLengthsNeverReadPastTheData) {
    // Lengths chosen so that cursor + length wraps around in 32 bits.
    const uint32_t lengths[] = {7, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFF5u, 0xFFFFFFF6u, 0xFFFFFFFFu};
    for (uint32_t length : lengths) {
        SCOPED_TRACE(length);
        std::string wire = Header();
        wire.append(reinterpret_cast<const char*>(&length), 4);
        wire += "abcdef";  // 6 bytes follow
        for (bool strict : {false, true}) {
            CZQReqBuffer b;
            LoadBytes(b, wire);
            b.SetStrict(strict);
            CZQString s("old");
            if (strict) EXPECT_THROW(b.GetDetail(s), int);
            else EXPECT_FALSE(b.GetDetail(s));
            EXPECT_TRUE(s.IsEmpty());
            EXPECT_EQ(b.GetCursor(), 15u);
            // The bytes after the length stay readable.
            char rest[6];
            EXPECT_TRUE(b.GetDetail(rest, 6));
            EXPECT_EQ(std::string(rest, 6), "abcdef");
        }
    }
    // A raw read of a huge length, and reads from a cursor set past the end.
    CZQReqBuffer b;
    LoadBytes(b, Header() + "abcd");
    char tooLong[10];
    std::memset(tooLong, 'q', sizeof tooLong);
    EXPECT_FALSE(b.GetDetail(tooLong, sizeof tooLong));
    EXPECT_EQ(std::string(tooLong, sizeof tooLong), std::string(sizeof tooLong, '\0'));
    EXPECT_EQ(b.GetCursor(), 11u);
    b.SetCursor(0xFFFFFFF0u);
    int i = 1;
    EXPECT_FALSE(b.GetDetail(&i));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(b.GetRemaining(), 0u);
}

TEST(CZQReqBuffer, StringDetailOfLengthZeroIsEmpty) {
    CZQReqBuffer b;
    b.AddDetailWithLen("ignored", 0);
    EXPECT_EQ(Details(b), std::string(4, '\0'));
    b += static_cast<const char*>(nullptr);
    EXPECT_EQ(Details(b), std::string(8, '\0'));
    b.SetCursor(11);
    b.SetStrict(true);
    CZQString s("x");
    EXPECT_TRUE(b.GetDetail(s));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(b.GetCursor(), 15u);
    // Into a string never set, a longer one, and one that already read empty.
    CZQString fresh;
    CZQString held("a much longer text than one byte");
    for (CZQString* target : {&fresh, &held, &s}) {
        b.SetCursor(11);
        EXPECT_TRUE(b.GetDetail(*target));
        EXPECT_TRUE(target->IsEmpty());
        EXPECT_STREQ("", target->GetSafeStringPtr());
        EXPECT_EQ(b.GetCursor(), 15u);
    }
}

TEST(CZQReqBuffer, StringsWithoutTheUTF8Flag) {
    // Strict mode takes the bytes as Latin-1.
    CZQReqBuffer b;
    b.SetUTF8Encoded(false);
    b.AddRawStringDetail("\xE9t\xE9", 3);
    b.SetCursor(11);
    b.SetStrict(true);
    CZQString s;
    EXPECT_TRUE(b.GetDetail(s));
    EXPECT_STREQ(s.GetSafeStringPtr(), "\xC3\xA9t\xC3\xA9");

    // Lenient mode: the local 8-bit form written and read back.
    CZQReqBuffer l;
    l.SetUTF8Encoded(false);
    CZQString plain("plain text");
    l += plain;
    l += "c string";
    EXPECT_EQ(Details(l), std::string("\x0A\0\0\0plain text\x08\0\0\0c string", 26));
    l.SetCursor(11);
    CZQString r1, r2;
    EXPECT_TRUE(l.GetDetail(r1));
    EXPECT_TRUE(l.GetDetail(r2));
    EXPECT_TRUE(r1 == plain);
    EXPECT_STREQ(r2.GetSafeStringPtr(), "c string");
}

TEST(CZQReqBuffer, AddStringConvertsLineEndsOnlyWhenAsked) {
    CZQReqBuffer b;
    CZQString text("a\r\nb");
    b.AddString(text, true);
    b.AddString(text, false);
    EXPECT_EQ(Details(b), std::string("\x03\0\0\0a\nb\x04\0\0\0a\r\nb", 15));
    EXPECT_STREQ(text.GetSafeStringPtr(), "a\r\nb");
}

TEST(CZQReqBuffer, StringsKeepEmbeddedNulsAndExactBytes) {
    CZQReqBuffer b;
    b.AddDetailWithLen("a\0b", 3);
    b.SetCursor(11);
    CZQString s;
    ASSERT_TRUE(b.GetDetail(s));
    EXPECT_EQ(s.GetLength(), 3u);
    CZQReqBuffer back;
    back += s;
    EXPECT_EQ(Details(back), std::string("\x03\0\0\0a\0b", 7));
}

TEST(CZQReqBuffer, GrowsByWholeBlocks) {
    struct Row {
        uint32_t cursor, bytes, wantSize;
        bool withLength;
    } rows[] = {
        {510, 1, 512, false},  {511, 1, 1536, false}, {508, 4, 1536, false}, {507, 4, 512, false},
        {507, 1, 1536, true},  {506, 1, 512, true},   {11, 3000, 3584, false}, {11, 1525, 2560, false},
        {11, 501, 1536, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.cursor << "+" << r.bytes << (r.withLength ? "+4" : ""));
        CZQReqBuffer b;
        std::string filler(r.cursor - 11, 'f');
        b.AddDetail(filler.data(), static_cast<unsigned>(filler.size()));
        ASSERT_EQ(b.GetCursor(), r.cursor);
        std::string data(r.bytes, 'd');
        if (r.withLength) b.AddDetailWithLen(data.data(), r.bytes);
        else b.AddDetail(data.data(), r.bytes);
        EXPECT_EQ(b.GetAllocatedLength(), r.wantSize);
        EXPECT_EQ(b.GetLength(), r.cursor + r.bytes + (r.withLength ? 4 : 0));
        EXPECT_EQ(Details(b), filler + (r.withLength ? std::string(reinterpret_cast<const char*>(&r.bytes), 4) : "") +
                                  data);
    }

    // A larger block, and many small writes keep every byte.
    CZQReqBuffer big(64, 4096);
    std::string want;
    for (int i = 0; i < 5000; ++i) {
        big += i;
        want.append(reinterpret_cast<const char*>(&i), 4);
    }
    EXPECT_EQ(Details(big), want);
    EXPECT_EQ((big.GetAllocatedLength() - 64) % 4096, 0u);

    // GrowByBlock leaves a storage larger than the target alone.
    CZQReqBuffer g;
    EXPECT_TRUE(g.GrowByBlock(100, 1024));
    EXPECT_EQ(g.GetAllocatedLength(), 512u);
    EXPECT_TRUE(g.GrowByBlock(512, 100));
    EXPECT_EQ(g.GetAllocatedLength(), 612u);
}

TEST(CZQReqBuffer, AZeroLengthWriteOnlySetsTheUsedLength) {
    CZQReqBuffer b;
    b += 1;
    b += 2;
    b.SetCursor(13);
    b.AddDetail("x", 0);
    EXPECT_EQ(b.GetLength(), 13u);
    EXPECT_EQ(b.GetCursor(), 13u);
}

TEST(CZQReqBuffer, SetUIntAtStaysWithinTheUsedLength) {
    CZQReqBuffer b;
    b += 0u;   // a count at 11
    b += 'x';  // used length 16
    struct Row {
        uint32_t position;
        bool ok;
    } rows[] = {{11, true}, {12, true}, {13, false}, {0, true}, {15, false}, {16, false},
                {0xFFFFFFFEu, false}, {0xFFFFFFFFu, false}};
    for (const Row& r : rows) {
        CZQReqBuffer c;
        c.LoadBufferFromBuffer(b);
        const std::string before = Used(c);
        EXPECT_EQ(c.SetUIntAt(r.position, 0xA1B2C3D4u), r.ok) << r.position;
        if (r.ok) {
            std::string want = before;
            want.replace(r.position, 4, "\xD4\xC3\xB2\xA1");
            EXPECT_EQ(Used(c), want);
        } else {
            EXPECT_EQ(Used(c), before);
        }
    }
    EXPECT_TRUE(b.SetULongAt(11, 3));
    b.SetCursor(11);
    EXPECT_EQ(b.GetDetailEnumAsInt(), 3);

    CZQReqBuffer none;
    none.FreeBuffer();
    EXPECT_FALSE(none.SetUIntAt(0, 1));
}

TEST(CZQReqBuffer, AddDetailFromBufferAppendsTheOtherDetails) {
    CZQReqBuffer a, other;
    a += 'a';
    other += 0x01020304;
    other += "s";
    a.AddDetailFromBuffer(other);
    EXPECT_EQ(Details(a), "a" + Details(other));

    CZQReqBuffer empty;
    a.AddDetailFromBuffer(empty);
    EXPECT_EQ(Details(a), "a" + Details(other));

    // Appending a buffer to itself, also when that moves the storage.
    CZQReqBuffer self;
    std::string fill(501, 'z');
    self.AddDetail(fill.data(), 501);
    self.AddDetailFromBuffer(self);
    EXPECT_EQ(Details(self), fill + fill);
}

TEST(CZQReqBuffer, LoadingReceivedBuffers) {
    CZQReqBuffer b;
    b += 42;
    const std::string before = Used(b);

    CZQBuffer shortSource(10);
    std::memset(shortSource.GetData(), 0x67, 10);
    EXPECT_EQ(b.LoadBufferFromBuffer(shortSource), 0u);
    EXPECT_EQ(Used(b), before);

    CZQBuffer wrongVersion(11);
    std::memset(wrongVersion.GetData(), 0, 11);
    wrongVersion.GetData()[0] = 0x68;
    EXPECT_EQ(b.LoadBufferFromBuffer(wrongVersion), 0u);
    EXPECT_EQ(b.GetLength(), 11u);
    EXPECT_EQ(b.GetData()[0], 0x68);

    CZQReqBuffer source;
    source += 7;
    CZQReqBuffer copy;
    EXPECT_EQ(copy.LoadBufferFromBuffer(source), 512u);
    EXPECT_EQ(copy.GetLength(), 15u);
    EXPECT_EQ(copy.GetCursor(), 11u);
    EXPECT_EQ(copy.GetDetailEnumAsInt(), 7);
}

// A received block taken over rather than copied reads as a loaded copy,
// and the source is left empty; a block under a header is left alone.
TEST(CZQReqBuffer, AdoptingReceivedBuffers) {
    CZQReqBuffer b;
    b += 42;
    const std::string before = Used(b);
    CZQBuffer shortSource(10);
    std::memset(shortSource.GetData(), 0x67, 10);
    EXPECT_EQ(b.AdoptBuffer(shortSource), 0u);
    EXPECT_EQ(Used(b), before);
    EXPECT_EQ(shortSource.GetAllocatedLength(), 10u);

    CZQReqBuffer sent;
    sent += 7;
    sent.AddDetail("abc", 3);
    CZQBuffer block;
    block.AppendToBuffer(sent.GetData(), sent.GetLength());
    const uint8_t* data = block.GetData();
    CZQReqBuffer adopted;
    EXPECT_EQ(adopted.AdoptBuffer(block), sent.GetLength());
    EXPECT_EQ(adopted.GetData(), data) << "the block itself, not a copy";
    EXPECT_EQ(block.GetData(), nullptr);
    EXPECT_EQ(block.GetAllocatedLength(), 0u);
    EXPECT_EQ(Used(adopted), Used(sent));
    EXPECT_EQ(adopted.GetCursor(), 11u);
    EXPECT_EQ(adopted.GetDetailEnumAsInt(), 7);
    EXPECT_EQ(adopted.GetChecksum(), sent.GetChecksum());

    CZQBuffer wrongVersion(11);
    std::memset(wrongVersion.GetData(), 0, 11);
    wrongVersion.GetData()[0] = 0x68;
    EXPECT_EQ(adopted.AdoptBuffer(wrongVersion), 0u);
    EXPECT_EQ(adopted.GetLength(), 11u);
}

TEST(CZQReqBuffer, ChecksumCountsOddBytesUpToTheUsedLength) {
    CZQReqBuffer b;
    EXPECT_EQ(b.GetChecksum(), 1u);
    b.AddDetail("\x01\x02\x03\xFF\xFE", 5);
    EXPECT_EQ(b.GetChecksum(), 4u);
    std::string odd(1000, '\x01');
    b.AddDetail(odd.data(), 1000);
    EXPECT_EQ(b.GetChecksum(), 1004u);
    b.FreeBuffer();
    EXPECT_EQ(b.GetChecksum(), 0u);
}

// Long buffers are counted in blocks of 255 words: every length around a
// block's end, all-odd bytes (each counter at its largest) and mixed bytes.
TEST(CZQReqBuffer, ChecksumOfLongBuffersMatchesACountByByte) {
    const uint32_t blockBytes = 255 * 8;
    const uint32_t lengths[] = {0, 7, 8, 9, blockBytes - 11 - 1, blockBytes - 11, blockBytes - 11 + 1,
                                2 * blockBytes + 3, 100000};
    for (uint32_t detail : lengths) {
        for (int fill = 0; fill < 2; ++fill) {
            std::string bytes(detail, '\xFF');
            if (fill == 1)
                for (uint32_t i = 0; i < detail; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
            CZQReqBuffer b;
            if (detail) b.AddDetail(bytes.data(), detail);
            uint32_t expected = 0;
            for (uint32_t i = 0; i < b.GetLength(); ++i) expected += b.GetData()[i] & 1u;
            EXPECT_EQ(b.GetChecksum(), expected) << "detail " << detail << " fill " << fill;
        }
    }
}

TEST(CZQReqBuffer, PaddingReachesOneMoreThanTheMinimum) {
    CZQReqBuffer b;
    std::string hundred(100, 'h');
    b.AddDetail(hundred.data(), 100);
    PadRequestBufferToMinLengthOf(b, 250);
    EXPECT_EQ(b.GetDetailLength(), 251u);
    EXPECT_EQ(Details(b), hundred + std::string(151, '\0'));
    PadRequestBufferToMinLengthOf(b, 250);
    EXPECT_EQ(b.GetDetailLength(), 251u);
    PadRequestBufferToMinLengthOf(b, 10);
    EXPECT_EQ(b.GetDetailLength(), 251u);
}

TEST(CZQReqBuffer, WritesChainAndAWriteAfterMovingTheCursorBackTruncates) {
    CZQReqBuffer b;
    (b += 1) += static_cast<short>(2);
    EXPECT_EQ(b.GetDetailLength(), 6u);
    b.SetCursor(11);
    b += 'x';
    EXPECT_EQ(b.GetLength(), 12u);
}

TEST(CZQReqBuffer, PasswordsTravelScrambled) {
    CZQReqBuffer b;
    EncryptAndAddPasswordStringToRequestBuffer(b, CZQString("s3cret pass"));
    EncryptAndAddPasswordStringToRequestBuffer(b, CZQString());
    EXPECT_EQ(Details(b).find("s3cret"), std::string::npos);
    b.SetCursor(11);
    CZQString first("x"), second("x");
    GetAndDecryptPasswordStringFromRequestBuffer(b, first);
    GetAndDecryptPasswordStringFromRequestBuffer(b, second);
    EXPECT_STREQ(first.GetSafeStringPtr(), "s3cret pass");
    EXPECT_TRUE(second.IsEmpty());
    // Past the end the password is empty.
    CZQString none("x");
    GetAndDecryptPasswordStringFromRequestBuffer(b, none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(CZQReqBuffer, LoadingFromFiles) {
    tmoxtest::TempDir dir;
    CZQReqBuffer written;
    written += 0x11223344;
    written += "text";
    const std::string whole = dir.write("whole", Used(written));
    const std::string details = dir.write("details", Details(written));
    const std::string tiny = dir.write("tiny", std::string("\x67\0\0", 3));

    {
        CZQFile f(whole.c_str());
        ASSERT_TRUE(f.OpenReadOnly());
        CZQReqBuffer b;
        EXPECT_EQ(b.LoadBufferFromFile(f, 10), 0u);
        EXPECT_EQ(b.LoadBufferFromFile(f, 1000), written.GetLength());
        EXPECT_EQ(Used(b), Used(written));
        EXPECT_EQ(b.GetCursor(), 11u);
        EXPECT_EQ(b.GetDetailEnumAsInt(), 0x11223344);
    }
    {
        CZQFile f(tiny.c_str());
        ASSERT_TRUE(f.OpenReadOnly());
        CZQReqBuffer b;
        EXPECT_EQ(b.LoadBufferFromFile(f, 100), 0u);
        EXPECT_EQ(b.GetLength(), 3u);
        int v = 5;
        EXPECT_FALSE(b.GetDetail(&v));
    }
    {
        CZQFile f(details.c_str());
        ASSERT_TRUE(f.OpenReadOnly());
        CZQReqBuffer b(7, 0x0102, 0x400);
        EXPECT_EQ(b.LoadDetailFromFile(f, 1000), written.GetDetailLength());
        EXPECT_EQ(b.GetHeaderRequestId(), 7u);
        EXPECT_EQ(Details(b), Details(written));
        EXPECT_EQ(b.GetCursor(), 11u);
    }
}

}  // namespace
