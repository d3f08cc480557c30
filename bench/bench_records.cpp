// Record serialisation: writing and reading record lists, cloning through a
// measured buffer, and dropdown round trips.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Times the passage of records through a wire buffer, in lists and one at a time, and the copying
// and HTML output of dropdown data. NamedRecord adds a name and a number to the base record, and
// its two methods must handle the base part, the name and the number in the same order, or the
// values read back would be mixed up. The write benchmark takes a new buffer per iteration, while
// the read benchmark fills one beforehand and rewinds it.
class NamedRecord : public CItemWithDBRecordId {
public:
    bool WriteMembersToReqBuffer(CZQReqBuffer& b) const override {
        CItemWithDBRecordId::WriteMembersToReqBuffer(b);
        b += m_name;
        b += m_value;
        return true;
    }
    bool ReadMembersFromReqBuffer(CZQReqBuffer& b) override {
        CItemWithDBRecordId::ReadMembersFromReqBuffer(b);
        b.GetDetail(m_name);
        b.GetDetail(&m_value);
        return true;
    }
    CZQString m_name;
    int m_value = 0;
};

class NamedList : public CItemWithDBRecordIdList {
public:
    // Gives the list an empty record of the derived class to read into; the base list cannot know
    // that class by itself.
    CItemWithDBRecordId* CreateNewItem() override { return new NamedRecord(); }
};

void FillList(NamedList& list, int n) {
    for (int i = 0; i < n; ++i) {
        NamedRecord* r = new NamedRecord();
        r->SetDBRecordID(static_cast<uint32_t>(i));
        r->m_name = ("record number " + std::to_string(i)).c_str();
        r->m_value = i;
        // AddItem takes the address of a base class pointer, and the address of r has another type
        // that does not convert to it, hence the second variable. The record is not deleted here
        // and is left to the list.
        CItemWithDBRecordId* p = r;
        list.AddItem(&p);
    }
}

void BM_RecordListWrite(benchmark::State& state) {
    NamedList list;
    FillList(list, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new buffer each time keeps the output from piling up, and its growth from empty is
        // part of what is measured.
        CZQReqBuffer b;
        list.WriteToReqBuffer(b);
        benchmark::DoNotOptimize(b.GetLength());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordListWrite)->Arg(100)->Arg(10000);

void BM_RecordListRead(benchmark::State& state) {
    NamedList list;
    FillList(list, static_cast<int>(state.range(0)));
    CZQReqBuffer b;
    list.WriteToReqBuffer(b);
    for (auto _ : state) {
        // The read before has moved the cursor to the end of the list, so it goes back to the
        // first position after the header.
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        NamedList back;
        back.ReadFromReqBuffer(b);
        benchmark::DoNotOptimize(back.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordListRead)->Arg(100)->Arg(10000);

void BM_RecordClone(benchmark::State& state) {
    NamedRecord r;
    r.m_name = "a record with a name of moderate length";
    for (auto _ : state) {
        NamedRecord* copy = TClone(r);
        benchmark::DoNotOptimize(copy);
        // The copy belongs to the caller. Freeing it here is part of the measured time and keeps
        // memory level over many iterations.
        delete copy;
    }
}
BENCHMARK(BM_RecordClone);

void BM_DropdownRoundTrip(benchmark::State& state) {
    CZQDropdownData d;
    for (int i = 0; i < state.range(0); ++i) d.AddEntry(static_cast<uint32_t>(i), ("entry " + std::to_string(i)).c_str());
    for (auto _ : state) {
        CZQDropdownData* copy = d.Clone();
        benchmark::DoNotOptimize(copy->GetCount());
        delete copy;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DropdownRoundTrip)->Arg(1000);

void BM_DropdownHTML(benchmark::State& state) {
    CZQDropdownData d;
    // The angle brackets have a meaning of their own in HTML, so the labels are not just plain
    // text to be copied.
    for (int i = 0; i < state.range(0); ++i) d.AddEntry(static_cast<uint32_t>(i), ("entry <" + std::to_string(i) + ">").c_str());
    d.SetSelectedIndex(2);
    for (auto _ : state) {
        // Starts empty in each iteration, so the length does not build up from one round to the
        // next.
        CZQString html;
        d.GenerateHTML(html, nullptr, false, true);
        benchmark::DoNotOptimize(html.GetLength());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DropdownHTML)->Arg(1000);

}  // namespace
