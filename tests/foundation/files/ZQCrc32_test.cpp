#include "foundation/files/ZQCrc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "foundation/files/CZQFile.h"

namespace {

uint32_t Zlib(uint32_t crc, const unsigned char* p, size_t n) {
    return static_cast<uint32_t>(::crc32(crc, p, static_cast<uInt>(n)));
}

std::vector<unsigned char> RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<unsigned char> out(n);
    for (auto& b : out) b = static_cast<unsigned char>(rng());
    return out;
}

// Every length around the folding steps (64-byte lanes, 16-byte tail
// blocks), at every alignment of a 16-byte load, from a zero and a running
// CRC: the same value as zlib's.
TEST(ZQCrc32, MatchesZlibOnLengthsAndAlignments) {
    const std::vector<unsigned char> bytes = RandomBytes(70000, 1);
    const size_t lengths[] = {0, 1, 2, 15, 16, 17, 31, 32, 48, 63, 64, 65, 79, 80, 95, 127, 128, 129,
                              191, 192, 255, 256, 257, 1000, 4095, 4096, 8191, 8192, 8193, 65536};
    for (size_t length : lengths) {
        for (size_t offset = 0; offset < 17; ++offset) {
            for (uint32_t start : {0u, 0xFFFFFFFFu, 0x1234ABCDu}) {
                const unsigned char* p = bytes.data() + offset;
                EXPECT_EQ(ZQCrc32Update(start, p, length), Zlib(start, p, length))
                    << "length " << length << " offset " << offset << " start " << start;
                EXPECT_EQ(ZQCrc32UpdatePortable(start, p, length), Zlib(start, p, length));
            }
        }
    }
}

// Every length from 0 to 300 (each sliced step and byte tail, each fold
// lane count) at odd and even alignments, from a zero and a running CRC;
// each form gives zlib's value.
TEST(ZQCrc32, MatchesZlibOnEveryShortLength) {
    const std::vector<unsigned char> bytes = RandomBytes(300 + 16, 4);
    for (size_t length = 0; length <= 300; ++length) {
        for (size_t offset : {0u, 1u, 3u, 7u, 8u, 13u}) {
            for (uint32_t start : {0u, 0xDEADBEEFu}) {
                const unsigned char* p = bytes.data() + offset;
                const uint32_t expected = Zlib(start, p, length);
                EXPECT_EQ(ZQCrc32Update(start, p, length), expected) << "length " << length << " offset " << offset;
                EXPECT_EQ(ZQCrc32UpdatePortable(start, p, length), expected)
                    << "length " << length << " offset " << offset;
            }
        }
    }
}

// Patterns where a wrong fold constant or a lost carry would show: all
// zeros, all ones, one bit set.
TEST(ZQCrc32, MatchesZlibOnPatterns) {
    for (unsigned char fill : {0x00, 0xFF, 0x80}) {
        const std::vector<unsigned char> bytes(4096 + 3, fill);
        for (size_t length : {64u, 80u, 1024u, 4099u})
            EXPECT_EQ(ZQCrc32Update(0, bytes.data(), length), Zlib(0, bytes.data(), length)) << int(fill);
    }
    std::vector<unsigned char> bit(1024, 0);
    for (size_t i = 0; i < bit.size() * 8; i += 97) {
        bit[i / 8] = static_cast<unsigned char>(1u << (i % 8));
        EXPECT_EQ(ZQCrc32Update(0, bit.data(), bit.size()), Zlib(0, bit.data(), bit.size())) << i;
        bit[i / 8] = 0;
    }
}

// A large buffer whole, and the same in pieces of uneven sizes as a
// transfer feeds it: one value.
TEST(ZQCrc32, LargeBufferWholeAndInPieces) {
    const std::vector<unsigned char> bytes = RandomBytes(8u << 20, 2);
    const uint32_t whole = Zlib(0, bytes.data(), bytes.size());
    EXPECT_EQ(ZQCrc32Update(0, bytes.data(), bytes.size()), whole);
    std::mt19937 rng(3);
    uint32_t crc = 0;
    for (size_t done = 0; done < bytes.size();) {
        size_t step = rng() % 20000;
        if (step > bytes.size() - done) step = bytes.size() - done;
        crc = ZQCrc32Update(crc, bytes.data() + done, step);
        done += step;
    }
    EXPECT_EQ(crc, whole);
    // The file checksum entry point gives the same.
    unsigned int viaFile = 0;
    CZQFile::baseCRC32(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), viaFile);
    EXPECT_EQ(viaFile, whole);
}

// The check value of the standard CRC-32.
TEST(ZQCrc32, CheckValue) {
    const char* text = "123456789";
    EXPECT_EQ(ZQCrc32Update(0, text, 9), 0xCBF43926u);
    EXPECT_EQ(ZQCrc32Update(0, nullptr, 0), 0u);
}

}  // namespace
