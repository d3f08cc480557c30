// CZQString hot paths: construction, append, comparison and conversions.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/text/CZQGrowString.h"
#include "foundation/text/CZQString.h"

namespace {

// Appends whole pieces in turn until there are at least n bytes, so no multi-byte character is cut
// and the result can be longer than asked. For n = 16 the first three pieces give 6 + 6 + 11 = 23
// bytes.
std::string MixedText(size_t n) {
    std::string s;
    const char* pieces[] = {"alpha ", "B\xC3\xA9ta ", "\xD0\x93\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0 ", "delta/", "\xE2\x82\xAC"};
    for (size_t i = 0; s.size() < n; ++i) s += pieces[i % 5];
    return s;
}

void BM_ConstructFromCString(benchmark::State& state) {
    std::string text = MixedText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        CZQString s(text.c_str());
        benchmark::DoNotOptimize(s.GetSafeStringPtr());
    }
    // Counts text.size() and not the argument, since MixedText can overshoot it.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConstructFromCString)->Arg(16)->Arg(256)->Arg(65536);

void BM_AppendPieces(benchmark::State& state) {
    for (auto _ : state) {
        CZQString s;
        for (int i = 0; i < 1000; ++i) s += "piece ";
        benchmark::DoNotOptimize(s.GetLength());
    }
}
BENCHMARK(BM_AppendPieces);

void BM_GrowStringAppendPieces(benchmark::State& state) {
    for (auto _ : state) {
        CZQGrowString s;
        // The same 1000 pieces of 6 bytes as in BM_AppendPieces, so the two results can be
        // compared directly.
        for (int i = 0; i < 1000; ++i) s += "piece ";
        benchmark::DoNotOptimize(s.GetLength());
    }
}
BENCHMARK(BM_GrowStringAppendPieces);

void BM_Compare(benchmark::State& state) {
    std::string text = MixedText(256);
    // Two separate strings with equal text, so no early difference can end the comparison.
    CZQString a(text.c_str()), b(text.c_str());
    const bool ignoreCase = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(a.Compare(b, ignoreCase));
}
BENCHMARK(BM_Compare)->Arg(0)->Arg(1);

void BM_ToUCS2(benchmark::State& state) {
    std::string text = MixedText(static_cast<size_t>(state.range(0)));
    CZQString s(text.c_str());
    for (auto _ : state) {
        s.Append('x');  // a change drops the cache, so every round converts
        benchmark::DoNotOptimize(s.GetUCS2Ptr());
        // Takes the added byte off again, so the text has the same length in every round.
        s.TruncateAfterByte(s.GetLength() - 1);
    }
}
BENCHMARK(BM_ToUCS2)->Arg(256)->Arg(65536);

void BM_FromLatin1(benchmark::State& state) {
    // In Latin-1 each of these bytes is a non-ASCII letter that needs two bytes in UTF-8.
    std::string text(static_cast<size_t>(state.range(0)), '\xE9');
    CZQString s;
    for (auto _ : state) {
        s.SetFromLatin1(text.c_str());
        benchmark::DoNotOptimize(s.GetSafeStringPtr());
    }
}
BENCHMARK(BM_FromLatin1)->Arg(256)->Arg(65536);

void BM_MakeLower(benchmark::State& state) {
    std::string text = MixedText(4096);
    for (auto _ : state) {
        // Built anew each round because MakeLower works in place; a reused string would already be
        // lower case from the second round on. The construction is therefore part of the time.
        CZQString s(text.c_str());
        s.MakeLower();
        benchmark::DoNotOptimize(s.GetSafeStringPtr());
    }
}
BENCHMARK(BM_MakeLower);

void BM_SafeFormat(benchmark::State& state) {
    CZQString s;
    for (auto _ : state) {
        s.SafeFormat("%s:%d:%u:%.15g", "name", -42, 7u, 3.25);
        benchmark::DoNotOptimize(s.GetSafeStringPtr());
    }
}
BENCHMARK(BM_SafeFormat);

}  // namespace
