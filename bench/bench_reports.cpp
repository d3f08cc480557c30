// History and trend reports of many lines: the summary and table forms of a
// history report with 100,000 events (text and HTML, the table sorted by
// path and by user), and a trend report of 100,000 users; each run reports
// the peak resident memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "foundation/files/CZQFile.h"
#include "records/CEventFilter.h"
#include "records/CHistoryReportLineList.h"
#include "records/CMOXEvent.h"
#include "records/CMOXReport.h"
#include "records/CTrendReportLineList.h"
#include "reports/CEventPathRelationList.h"
#include "reports/CMOXSummaryStyleHistoryReportFormatter_Ver4.h"
#include "reports/CMOXTableStyleHistoryReportFormatter.h"
#include "reports/CMOXTrendReportFormatter.h"

namespace {

// n file lines of one event each, users in a scrambled order.
void FillHistory(CHistoryReportLineList& lines, int64_t n) {
    // These two lines come before the file lines, so n = 100000 takes 100002 calls of
    // AddReportLine.
    lines.AddReportLine(CHistoryReportLine::kBranch, "Main");
    lines.AddReportLine(CHistoryReportLine::kRepository, "src", "Main/src");
    for (int64_t i = 0; i < n; ++i) {
        const std::string name = "file" + std::to_string(i) + ".c";
        // The list keeps the line; the pointer is used only to hang the event on it.
        CHistoryReportLine* line =
            lines.AddReportLine(CHistoryReportLine::kFile, name.c_str(), ("Main/src/" + name).c_str(), 2);
        CMOXEvent* event = CMOXEvent::ConstructEventOfType(kMOXEventCheckedIn);
        // 7919 is a prime that does not divide the sizes used here, so each user number from 0 to
        // n - 1 turns up exactly once, far from its neighbours: with n = 100000, file 1 gets
        // user7919 and file 13 gets user2947.
        event->SetUserName(("user" + std::to_string((i * 7919) % n)).c_str());
        event->SetVersion("2");
        event->SetComment("a comment of a few words");
        line->m_events.AddMOXEventToList(event, false);
    }
}

// The value is the highest the whole process has reached so far and never falls, so a small
// benchmark that runs after a large one shows the large one's peak. Linux counts it in KiB: 204800
// becomes 200.
void PeakMemory(benchmark::State& state) {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The process id keeps two runs at the same time from writing the same file. Within one process
// the benchmarks share the path, and each removes the file after its loop.
std::string OutPath() { return "/tmp/tmox-bench-report-" + std::to_string(getpid()); }

void BM_HistorySummary(benchmark::State& state) {
    CHistoryReportLineList lines;
    FillHistory(lines, state.range(0));
    CEventFilter filter;
    filter.SetAllEventsToFilter();
    const std::string out = OutPath();
    for (auto _ : state) {
        // Starts as null and is deleted after the report in any case, as delete does nothing with
        // a null pointer.
        CZQFile* file = nullptr;
        CMOXSummaryStyleHistoryReportFormatter_Ver4 formatter(&lines, file, kEOLTypeLF, CVRDateTime(), filter,
                                                              out.c_str());
        // The second benchmark argument arrives here as a bool: the two registered cases pass 0
        // and 1 over the same 100000 events.
        benchmark::DoNotOptimize(formatter.FormatReport(state.range(1) != 0));
        delete file;
    }
    unlink(out.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    PeakMemory(state);
}
BENCHMARK(BM_HistorySummary)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

// Sorted by path (the order of the lines) or by user (a scrambled order),
// then written as text or HTML.
void BM_HistoryTable(benchmark::State& state) {
    CHistoryReportLineList lines;
    FillHistory(lines, state.range(0));
    CMOXHistoryReport report;
    for (uint32_t column : {1u, 3u, 4u, 5u, 8u}) report.m_arrayFields.AddUInt32(column);
    report.m_eReportFormat = static_cast<int32_t>(state.range(2));
    const std::string out = OutPath();
    for (auto _ : state) {
        // Built anew in each iteration, so the ordering of the events is timed together with the
        // writing. It works on the address of lines, which therefore has to outlive it.
        CEventPathRelationList relations(&lines, false, static_cast<uint32_t>(state.range(1)),
                                         CEventPathRelationList::kAscending, 0xFFFFFFFFu,
                                         CEventPathRelationList::kAscending, nullptr);
        // Has to come before the formatter is run, which gets its rows from these relations and
        // not from lines.
        relations.Initialize();
        CZQFile* file = nullptr;
        CMOXTableStyleHistoryReportFormatter formatter(&relations, "", file, kEOLTypeLF, &report, nullptr,
                                                       out.c_str(), nullptr);
        benchmark::DoNotOptimize(formatter.FormatReport());
        delete file;
    }
    unlink(out.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    PeakMemory(state);
}
// The values are events, sort column and report format. The second and third cases differ only in
// size, so they show how time and memory grow when the events double.
BENCHMARK(BM_HistoryTable)
    ->Args({100000, 1, 0})
    ->Args({100000, 3, 0})
    ->Args({200000, 3, 0})
    ->Args({100000, 1, 2})
    ->Unit(benchmark::kMillisecond);

void BM_TrendByUser(benchmark::State& state) {
    CTrendReportByUserLineList lines;
    // The user numbers are again all different, so no call finds an existing line and each one
    // adds a new one: with 10000 users, i = 2 gives user5838.
    for (int64_t i = 0; i < state.range(0); ++i)
        lines.FindOrAddUserLine(("user" + std::to_string((i * 7919) % state.range(0))).c_str())
            ->SetEventCount(kMOXEventCheckedIn, 3);
    CMOXTrendReport report;
    report.m_eReportFormat = static_cast<int32_t>(state.range(1));
    const std::string out = OutPath();
    // The lines are filled once before the loop and only formatted here, so adding the users is
    // not part of the time.
    for (auto _ : state) {
        CZQFile* file = nullptr;
        CMOXTrendReportFormatter formatter(&lines, "", &report, file, kEOLTypeLF, nullptr, out.c_str());
        benchmark::DoNotOptimize(formatter.FormatReport());
        delete file;
    }
    // Each iteration writes to the same path, so one removal after the loop is enough.
    unlink(out.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    PeakMemory(state);
}
BENCHMARK(BM_TrendByUser)->Args({10000, 0})->Args({10000, 2})->Unit(benchmark::kMillisecond);

}  // namespace
