// Compressing and inflating request bodies, and the LZW12 file form.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/files/CZQMemFile.h"
#include "protocol/CVRCompressor.h"

namespace {

// Measures the compressor pair on synthetic text held in memory, so no disk time enters the
// results. TextBuffer repeats one 70-byte row and cuts the result to exactly n bytes: for 4096 it
// holds 58 whole rows and 36 bytes of the next. Each benchmark prepares its input before the timed
// loop and reports throughput in uncompressed bytes, which keeps the rates of packing and
// unpacking comparable.
CZQBuffer TextBuffer(size_t n) {
    std::string s;
    while (s.size() < n) s += "main/src/module/file_name.cpp;42;2026-12-17 19:00:00;check-in comment\n";
    s.resize(n);
    CZQBuffer b;
    b.AppendToBuffer(s.data(), static_cast<uint32_t>(s.size()));
    return b;
}

void BM_CompressBuffer(benchmark::State& state) {
    const CZQBuffer in = TextBuffer(static_cast<size_t>(state.range(0)));
    CVRCompressor comp;
    for (auto _ : state) {
        // A new buffer in each pass keeps earlier output from piling up, so growing the output is
        // part of the measured time.
        CZQBuffer out;
        comp.CompressBuffer(in, out);
        benchmark::DoNotOptimize(out.GetData());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompressBuffer)->Arg(4 << 10)->Arg(1 << 20);

void BM_DecompressBuffer(benchmark::State& state) {
    const CZQBuffer in = TextBuffer(static_cast<size_t>(state.range(0)));
    CVRCompressor comp;
    CZQBuffer packed;
    // Packed once before the loop, so only inflating is timed.
    comp.CompressBuffer(in, packed);
    CVRDecompressor dec;
    for (auto _ : state) {
        CZQBuffer out;
        dec.DecompressBuffer(packed, out);
        benchmark::DoNotOptimize(out.GetData());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecompressBuffer)->Arg(4 << 10)->Arg(1 << 20);

void BM_Lzw12RoundTrip(benchmark::State& state) {
    const CZQBuffer text = TextBuffer(static_cast<size_t>(state.range(0)));
    CZQMemFile source;
    source.Open(CZQFile::kOpenWrite);
    source.Write(text.GetData(), text.GetLength());
    source.Close();
    CVRCompressor comp;
    // Only the compressor is given a mode; the decompressor is handed the packed file without one.
    comp.SetMode(compressorModeLZW12);
    CVRDecompressor dec;
    for (auto _ : state) {
        CZQMemFile packed, unpacked;
        comp.CompressFile(source, packed);
        dec.DecompressFile(packed, unpacked);
        benchmark::DoNotOptimize(unpacked.GetContents());
    }
    // A pass covers both directions but counts the text once: 1 MiB per round trip, not 2.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Lzw12RoundTrip)->Arg(1 << 20);

}  // namespace
