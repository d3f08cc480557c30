// Field definitions: list serialisation, copying and comparison through the
// wire form, custom id allocation, and filling a record form.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/records/CRecordForm.h"
#include "foundation/records/CZQFieldDefinitionList.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Times four operations on field definitions, three of which start from a list that FillList
// builds before the timed loop. FillList numbers the definitions from 0 and hands each one over to
// the list. The round trip writes that list into a new buffer, moves the cursor to just past the
// header and reads it into an empty list. The record form benchmark needs no definitions and works
// on a text of its own.
void FillList(CZQFieldDefinitionList& list, int n) {
    for (int i = 0; i < n; ++i) {
        auto* d = new CZQFieldDefinition();
        d->SetDBRecordID(static_cast<uint32_t>(i));
        d->m_tableID = 0x64666374;
        // Field ids run from 300 to 399 and then start over under the next owner, so that owner
        // and field id together stay distinct: i = 250 gives field id 350 under owner 2.
        d->m_fieldID = static_cast<int16_t>(300 + i % 100);
        d->m_ownerID = static_cast<uint32_t>(i / 100);
        d->m_fieldName = ("Field " + std::to_string(i)).c_str();
        d->m_longLabel = ("Long label of field " + std::to_string(i)).c_str();
        d->m_fieldCode = ("CF_" + std::to_string(i)).c_str();
        d->SetRequired(true, 3);
        list.AddFieldDefinitionToList(d);
    }
}

void BM_FieldDefinitionListRoundTrip(benchmark::State& state) {
    CZQFieldDefinitionList list;
    FillList(list, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CZQReqBuffer b;
        list.WriteToReqBuffer(b);
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        CZQFieldDefinitionList read;
        read.ReadFromReqBuffer(b);
        benchmark::DoNotOptimize(read.GetCount());
    }
}
BENCHMARK(BM_FieldDefinitionListRoundTrip)->Arg(100)->Arg(1000);

void BM_FieldDefinitionCloneAndCompare(benchmark::State& state) {
    CZQFieldDefinitionList list;
    FillList(list, 1);
    // Positions count from 1, so this is the one definition FillList added.
    const CZQFieldDefinition& d = *list.GetDefinitionAt(1);
    for (auto _ : state) {
        CZQFieldDefinition copy(d);
        benchmark::DoNotOptimize(copy == d);
    }
}
BENCHMARK(BM_FieldDefinitionCloneAndCompare);

void BM_NextCustomFieldID(benchmark::State& state) {
    CZQFieldDefinitionList list;
    FillList(list, 1000);
    for (auto _ : state) benchmark::DoNotOptimize(list.GetNextCustomFieldID(3));
}
BENCHMARK(BM_NextCustomFieldID);

void BM_RecordFormReplaceAll(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "Item %NAME% has %COUNT% entries, 100%25 done.\n";
    for (auto _ : state) {
        // A new form per iteration, because the replacements use up the placeholders and a kept
        // form would have none left to replace.
        CRecordForm form(text.c_str());
        form.ReplaceAll("%NAME%", "a fairly long replacement value");
        form.ReplaceAll("%COUNT%", 42);
        benchmark::DoNotOptimize(form.GetFormOutput());
    }
}
BENCHMARK(BM_RecordFormReplaceAll);

}  // namespace
