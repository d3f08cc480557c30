// File checksums: the CRC-32 and the line-end-independent text CRC-32.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQCrc32.h"

namespace {

// Measures checksum throughput over in-memory bytes, with two kinds of input: patterned text for
// the CZQFile functions and pseudo-random bytes for the three plain CRC-32 routes. TextBytes makes
// 60-byte lines, 59 letters and a newline, so the text CRC has line ends to handle. The letter
// follows the overall index, so lines differ: the second starts at index 60, 60 % 26 = 8, an 'i'.
// Input is built before each timed loop, and each pass starts from a fresh checksum state.
std::string TextBytes(size_t n) {
    std::string s;
    for (size_t i = 0; s.size() < n; ++i) s += (i % 60 == 59) ? '\n' : static_cast<char>('a' + i % 26);
    return s;
}

void BM_CRC32(benchmark::State& state) {
    std::string bytes = TextBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // Reset in each pass, so every iteration computes the same checksum over the same input.
        // The length goes in as an int, so a size added below must stay under 2 GiB.
        unsigned int crc = 0;
        benchmark::DoNotOptimize(CZQFile::baseCRC32(bytes.data(), static_cast<int>(bytes.size()), crc));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CRC32)->Arg(8192)->Arg(32768)->Arg(1 << 20);

// The same CRC three ways, side by side: zlib's crc32, the sliced tables and
// the entry point the transfers use (folded with the carry-less multiply
// where the processor has it, label "clmul").
std::vector<unsigned char> RandomBytes(size_t n) {
    // The fixed seed gives equal bytes for equal sizes, so the three routes checksum identical
    // data.
    std::mt19937 rng(7);
    std::vector<unsigned char> out(n);
    for (auto& b : out) b = static_cast<unsigned char>(rng());
    return out;
}

void BM_CRC32Zlib(benchmark::State& state) {
    const std::vector<unsigned char> bytes = RandomBytes(static_cast<size_t>(state.range(0)));
    // crc32_z takes a size_t length, so the size needs no narrowing here.
    for (auto _ : state)
        benchmark::DoNotOptimize(::crc32_z(0L, bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
// Keep these sizes equal to those of the two benchmarks below, or the routes can no longer be
// compared row by row.
BENCHMARK(BM_CRC32Zlib)->Arg(64)->Arg(8192)->Arg(1 << 20)->Arg(16 << 20);

void BM_CRC32SliceBy16(benchmark::State& state) {
    const std::vector<unsigned char> bytes = RandomBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ZQCrc32UpdatePortable(0, bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CRC32SliceBy16)->Arg(64)->Arg(8192)->Arg(1 << 20)->Arg(16 << 20);

void BM_CRC32Update(benchmark::State& state) {
    const std::vector<unsigned char> bytes = RandomBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ZQCrc32Update(0, bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    // Set after the loop, outside the timing; it tells apart results from processors that take
    // different paths.
    state.SetLabel(ZQCrc32HasCarrylessMultiply() ? "clmul" : "sliced");
}
BENCHMARK(BM_CRC32Update)->Arg(64)->Arg(8192)->Arg(1 << 20)->Arg(16 << 20);

void BM_TextCRC32(benchmark::State& state) {
    std::string bytes = TextBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        unsigned int crc = 0;
        // The context is passed along with the checksum, so it too restarts in each pass;
        // otherwise a pass could depend on how the one before ended.
        CZQFile::textcrcContext ctx = CZQFile::tcNormal;
        benchmark::DoNotOptimize(CZQFile::baseTextCRC32(bytes.data(), static_cast<int>(bytes.size()), ctx, crc));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_TextCRC32)->Arg(32768)->Arg(1 << 20);

// Gets both checksums from one call and counts the bytes once, so its 1 MiB rate can be set
// against BM_CRC32 and BM_TextCRC32 at that size to see what the combined call saves.
void BM_CRC32AndTextCRC32(benchmark::State& state) {
    std::string bytes = TextBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        unsigned int crc = 0, text = 0;
        CZQFile::textcrcContext ctx = CZQFile::tcNormal;
        CZQFile::baseCRC32andTextCRC32(bytes.data(), static_cast<int>(bytes.size()), crc, ctx, text);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CRC32AndTextCRC32)->Arg(1 << 20);

}  // namespace
