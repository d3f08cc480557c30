// Writing and reading many request-buffer details.
#include <benchmark/benchmark.h>

#include <cstring>

#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// One record-like group of details: id, flags, a count, a time and two strings.
void WriteRecord(CZQReqBuffer& b, const CZQString& name, const CZQString& comment, int i) {
    // The order and types appended here are the layout that BM_ReadDetails takes apart again: int,
    // bool, short, long long, double and two strings. A change on one side needs the same change
    // on the other.
    b += static_cast<unsigned int>(i);
    b += true;
    // The mask keeps the low 15 bits, so the value fits a short and is not negative: 32767 stays
    // 32767 and 32768 becomes 0.
    b += static_cast<short>(i & 0x7FFF);
    // The cast comes before the multiplication, so the product is formed in long long and cannot
    // overflow int.
    b += static_cast<long long>(i) * 1000;
    b += 1.5 * i;
    b += name;
    b += comment;
}

void BM_WriteDetails(benchmark::State& state) {
    const CZQString name("branch/feature/some-file-name.cpp");
    const CZQString comment("A comment of moderate length, as a check-in would carry it.");
    for (auto _ : state) {
        CZQReqBuffer b;
        for (int i = 0; i < state.range(0); ++i) WriteRecord(b, name, comment, i);
        benchmark::DoNotOptimize(b.GetData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteDetails)->Arg(100)->Arg(10000);

void BM_ReadDetails(benchmark::State& state) {
    const CZQString name("branch/feature/some-file-name.cpp");
    const CZQString comment("A comment of moderate length, as a check-in would carry it.");
    CZQReqBuffer b;
    // Filled once, ahead of the timed loop, so only the reading is measured.
    for (int i = 0; i < state.range(0); ++i) WriteRecord(b, name, comment, i);
    CZQString s1, s2;
    for (auto _ : state) {
        // Each round starts again at the first detail behind the header; otherwise the second
        // round would begin where the first one stopped.
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        for (int i = 0; i < state.range(0); ++i) {
            int id;
            bool flag;
            short sh;
            long long ll;
            double d;
            b.GetDetail(&id);
            b.GetDetail(&flag);
            b.GetDetail(&sh);
            b.GetDetail(&ll);
            b.GetDetail(&d);
            b.GetDetail(s1);
            b.GetDetail(s2);
            benchmark::DoNotOptimize(id + ll + d);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadDetails)->Arg(100)->Arg(10000);

void BM_WriteReadInts(benchmark::State& state) {
    CZQReqBuffer b;
    for (auto _ : state) {
        b.ClearBuffer();
        for (int i = 0; i < state.range(0); ++i) b += i;
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        int sum = 0;
        for (int i = 0; i < state.range(0); ++i) {
            int v;
            b.GetDetail(&v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Four bytes per int, counted once although each is both written and read: 100000 ints count
    // as 400000 bytes a round.
    state.SetBytesProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_WriteReadInts)->Arg(100000);

void BM_Checksum(benchmark::State& state) {
    CZQReqBuffer b;
    std::string bytes(static_cast<size_t>(state.range(0)), '\x5A');
    b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    for (auto _ : state) benchmark::DoNotOptimize(b.GetChecksum());
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Checksum)->Arg(1 << 20);

}  // namespace
