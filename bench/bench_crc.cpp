// File checksums: the CRC-32 and the line-end-independent text CRC-32.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQCrc32.h"

namespace {

std::string TextBytes(size_t n) {
    std::string s;
    for (size_t i = 0; s.size() < n; ++i) s += (i % 60 == 59) ? '\n' : static_cast<char>('a' + i % 26);
    return s;
}

void BM_CRC32(benchmark::State& state) {
    std::string bytes = TextBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        unsigned int crc = 0;
        benchmark::DoNotOptimize(CZQFile::baseCRC32(bytes.data(), static_cast<int>(bytes.size()), crc));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CRC32)->Arg(8192)->Arg(32768)->Arg(1 << 20);

// The table and zlib form the folding one replaces: the ratio of the two is
// what the carry-less multiply gives on this machine.
void BM_CRC32Portable(benchmark::State& state) {
    std::string bytes = TextBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ZQCrc32UpdatePortable(0, bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CRC32Portable)->Arg(8192)->Arg(1 << 20);

void BM_TextCRC32(benchmark::State& state) {
    std::string bytes = TextBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        unsigned int crc = 0;
        CZQFile::textcrcContext ctx = CZQFile::tcNormal;
        benchmark::DoNotOptimize(CZQFile::baseTextCRC32(bytes.data(), static_cast<int>(bytes.size()), ctx, crc));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_TextCRC32)->Arg(32768)->Arg(1 << 20);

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
