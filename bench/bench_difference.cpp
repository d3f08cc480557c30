// Difference blocks of two local text files: an N-line file against a copy
// with 10 lines changed, and one where every line changed. The time of the
// first should grow with N (a linear complexity fit), never with its square.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "records/CMOXContentDifference.h"
#include "records/CMOXGenerateEdScript.h"

namespace {

struct Files {
    std::string folder, first, second;

    Files(int64_t lines, int64_t changes) {
        char tmpl[] = "/tmp/tmox-bench-diffXXXXXX";
        folder = ::mkdtemp(tmpl);
        first = folder + "/first";
        second = folder + "/second";
        std::ofstream a(first), b(second);
        const int64_t step = changes > 0 ? lines / changes : 0;
        for (int64_t i = 0; i < lines; ++i) {
            const std::string line = "line " + std::to_string(i) + " of the generated text file\n";
            a << line;
            b << ((step > 0 && i % step == step / 2) ? "changed " + line : line);
        }
    }
    ~Files() {
        ::unlink(first.c_str());
        ::unlink(second.c_str());
        ::rmdir(folder.c_str());
    }
};

void Compare(benchmark::State& state, int64_t lines, int64_t changes) {
    Files files(lines, changes);
    int64_t blocks = 0;
    for (auto _ : state) {
        CMOXContentDifference difference(CMOXContentDifference::kScope, 1, 2);
        if (!difference.BuildFromFiles(files.first.c_str(), files.second.c_str(), files.folder.c_str(),
                                       structEdScriptGenOptions())) {
            state.SkipWithError("comparison failed");
            break;
        }
        blocks = difference.m_blocks.GetCount();
    }
    state.counters["blocks"] = static_cast<double>(blocks);
    state.SetComplexityN(lines);
}

void BM_FewChanges(benchmark::State& state) { Compare(state, state.range(0), 10); }
void BM_EveryLineChanged(benchmark::State& state) { Compare(state, state.range(0), state.range(0)); }

}  // namespace

BENCHMARK(BM_FewChanges)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_EveryLineChanged)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
