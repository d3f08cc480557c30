// File lists of many rows: building, sorting, writing and reading back.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "records/CMOXFileListObj.h"
#include "records/CMOXPackedFileList.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Rows spread over 100 repositories, names in scrambled order and mixed case.
CMOXFileListObj* MakeRow(int i) {
    auto* item = new CMOXFileListObj();
    // Unsigned arithmetic wraps around instead of overflowing, which throws neighbouring rows far
    // apart while the same i still gives the same row in each run: i = 1 gives 2654435761, and i =
    // 2 wraps to 1013904226.
    unsigned scrambled = static_cast<unsigned>(i) * 2654435761u;
    item->m_repositoryPath = ("Main/src/module" + std::to_string(scrambled % 100)).c_str();
    // The factor above is odd, so the low bit follows i: odd rows start with a capital F, even
    // rows with a small f. Row 1 becomes File_427799.cpp in Main/src/module61.
    std::string name = (scrambled & 1 ? "File_" : "file_") + std::to_string(scrambled % 1000003) + ".cpp";
    item->m_name = name.c_str();
    item->m_size = i * 37;
    item->m_version = std::to_string(i % 50 + 1).c_str();
    item->m_archiveID = static_cast<uint32_t>(i);
    item->m_recordID = static_cast<uint32_t>(i);
    item->m_lastModified.SetDateTime(2020, 1, 1, 0, 0, 0);
    return item;
}

void Fill(CMOXFileList& list, int n) {
    list.EnsureSpaceForAdditionalItems(static_cast<uint32_t>(n));
    // The rows come from new and are not deleted here; they are left to the list. They go in as
    // made, in scrambled name order, so that a later Sort has real work to do.
    for (int i = 0; i < n; ++i) list.AddMOXFileListObjToList(MakeRow(i), false, false);
}

void BM_BuildSortWriteRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CMOXFileList list;
        // Making the rows is part of the measured time here, unlike in BM_Sort and BM_WriteRead,
        // which fill their list before the loop.
        Fill(list, n);
        list.Sort();
        CZQReqBuffer buffer(static_cast<unsigned int>(n) * 160u, 1 << 20);
        list.WriteToReqBuffer(buffer);
        // Reading goes on from the cursor, so it has to return to the start before the rows just
        // written can be read back.
        buffer.ResetCursor();
        CMOXFileList back;
        back.ReadFromReqBuffer(buffer);
        benchmark::DoNotOptimize(back.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuildSortWriteRead)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMOXFileList list;
    Fill(list, n);
    for (auto _ : state) {
        // Sorting changes the list itself, so each iteration needs one that is still scrambled.
        // The copying is kept out of the time, but the destruction of the copy at the end of the
        // loop body is counted.
        state.PauseTiming();
        CMOXFileList shuffled;
        // Positions run from 1 up to and including the count. The rows are cloned so that the two
        // lists do not share them and the source stays usable for the next round.
        for (uint32_t i = 1; i <= list.GetCount(); ++i)
            shuffled.AddMOXFileListObjToList(list.FetchMOXFileListObjAt(i)->Clone(), false, false);
        state.ResumeTiming();
        shuffled.Sort();
        benchmark::DoNotOptimize(shuffled.FetchMOXFileListObjAt(1));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Sort)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortedListByKeys(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CMOXSortedFileList list(7, false, 10, true, nullptr, nullptr, false, true);
        // The qualified name calls the base class's version even if the sorted list has one of its
        // own, so the ordering is left to the single Sort below.
        for (int i = 0; i < n; ++i) list.CMOXFileList::AddMOXFileListObjToList(MakeRow(i), false, false);
        list.Sort();
        benchmark::DoNotOptimize(list.FetchMOXFileListObjAt(1));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SortedListByKeys)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMOXFileList list;
    Fill(list, n);
    for (auto _ : state) {
        CZQReqBuffer buffer(static_cast<unsigned int>(n) * 160u, 1 << 20);
        list.WriteToReqBuffer(buffer);
        buffer.ResetCursor();
        CMOXFileList back;
        back.ReadFromReqBuffer(buffer);
        benchmark::DoNotOptimize(back.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WriteRead)->Arg(100000)->Unit(benchmark::kMillisecond);

// What a get does with a listing instead of the rows above: keeps it packed
// (finding where each row starts), then reads each row once into one row.
void BM_PackedIndexAndWalk(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMOXFileList list;
    Fill(list, n);
    CZQReqBuffer written(static_cast<unsigned int>(n) * 160u, 1 << 20);
    list.WriteToReqBuffer(written);
    for (auto _ : state) {
        // The same written buffer serves all iterations, and the read of the round before has
        // moved its cursor.
        written.ResetCursor();
        CMOXPackedFileList packed;
        packed.ReadFromReqBuffer(written);
        CMOXFileListObj row;
        // The sum needs 64 bits: for 100000 rows of i * 37 bytes it comes to 184,998,150,000. It
        // also keeps the fetched rows in use, so that the reads cannot be dropped.
        int64_t bytes = 0;
        for (uint32_t i = 1; i <= packed.GetCount(); ++i)
            if (packed.FetchAt(i, row)) bytes += row.m_size;
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PackedIndexAndWalk)->Arg(100000)->Unit(benchmark::kMillisecond);

// What a get's look-ahead does with each row: reads it into one of a ring of
// rows, its texts borrowed from the row's own block.
void BM_PackedWalkBorrowing(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMOXFileList list;
    Fill(list, n);
    CZQReqBuffer written(static_cast<unsigned int>(n) * 160u, 1 << 20);
    // Has to be set before the list is written, so that it is in force when the texts go into the
    // buffer.
    written.SetUTF8Encoded(true);
    list.WriteToReqBuffer(written);
    written.ResetCursor();
    CMOXPackedFileList packed;
    // Done once before the loop, so only the fetches are timed, without the search for row starts
    // that BM_PackedIndexAndWalk includes.
    packed.ReadFromReqBuffer(written);
    // Keeps a row together with the bytes its texts may point into; both are replaced by the same
    // fetch, and neither may outlive the other.
    struct Slot {
        CMOXFileListObj row;
        std::vector<char> texts;
    };
    std::vector<Slot> ring(2048);
    for (auto _ : state) {
        int64_t bytes = 0;
        for (uint32_t i = 1; i <= packed.GetCount(); ++i) {
            // A row stays intact until its slot comes round again 2048 fetches later: rows 1 and
            // 2049 both use slot 1, and row 2048 uses slot 0.
            Slot& slot = ring[i % ring.size()];
            if (packed.FetchAt(i, slot.row, slot.texts)) bytes += slot.row.m_size;
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PackedWalkBorrowing)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
