// Reads arbitrary bytes as a working folder's metadata file twice: as they
// are, and grown past the size the cached reader holds whole by lines of
// filler put in after the first four lines (the most a header takes), so
// that the reader takes the file a run of lines at a time and keeps copies
// of its records' texts. The second read must give the same header and the
// same records, with the filler's own records where the filler lies.
//
// The first two input bytes say how long the one short filler line is, so
// that where the runs end falls at other places of the lines after it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/FuzzMetadataLines.h"
#include "fuzz/FuzzTempFolder.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXClientHiddenFile.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

const std::string& Folder() { return fuzztmp::Folder("fuzz_metadata_runs"); }

struct Record {
    std::string name, version, merge;
    uint64_t checksum = 0;
    int64_t seconds = 0;
    bool hasTime = false;
    uint32_t archiveId = 0, secondFileId = 0;
    bool operator==(const Record& o) const {
        return name == o.name && version == o.version && merge == o.merge && checksum == o.checksum &&
               hasTime == o.hasTime && (!hasTime || seconds == o.seconds) && archiveId == o.archiveId &&
               secondFileId == o.secondFileId;
    }
};

struct Read {
    std::vector<Record> records;
    bool exists = false, upgrade = false, heldWhole = false;
    std::string branch, repository, mainline;
    uint32_t branchRepoId = 0;
};

std::string Bytes(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

Read ReadFile(const std::string& bytes) {
    fuzztmp::WriteFile(Folder() + "/" + CMOXClientHiddenFile::kHiddenFileName, bytes);
    CMOXCachedClientHiddenFile cache(CZQString(Folder().c_str()), false, 0);
    Read r;
    r.exists = cache.DoesHiddenFileExist();
    r.heldWhole = cache.HasReadBytes();
    r.upgrade = cache.DoesHiddenFileNeedUpgrade();
    CZQString branch, repository, mainline;
    cache.GetMOXBranchAndRepositoryAndIDs(branch, repository, mainline, r.branchRepoId);
    r.branch = Bytes(branch);
    r.repository = Bytes(repository);
    r.mainline = Bytes(mainline);
    for (uint32_t i = 1; i <= cache.GetRecordCount(); ++i) {
        const CMOXCachedClientHiddenFile::CHiddenFileCacheRecord* c = cache.GetRecordAt(i);
        Record rec;
        rec.name = c->m_fileName.Bytes();
        rec.version = c->m_version.Bytes();
        rec.merge = c->m_localMergeVersion.Bytes();
        rec.checksum = c->m_checksum;
        rec.hasTime = c->m_hasModified;
        rec.seconds = c->m_modifiedSeconds;
        rec.archiveId = c->m_archiveId;
        rec.secondFileId = c->m_secondFileId;
        r.records.push_back(std::move(rec));
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t shortLine = (static_cast<size_t>(data[0]) << 8 | data[1]) % 4000;
    const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);

    size_t at = 0;
    if (!fuzzmeta::EndOfFourthLine(body, at)) return 0;
    const char last = body[at - 1];
    // Filler lines end as the fourth line does. A line ends at a CR only
    // where no line feed follows it: then none follows in the whole file,
    // and a line feed among the filler lines would join the CR-ended lines
    // before it into one.
    const char end = last;

    const Read small = ReadFile(body);
    // The records of the first four lines alone.
    const Read head = ReadFile(body.substr(0, at));
    const size_t before = head.records.size();
    Check(before <= small.records.size());
    for (size_t i = 0; i < before; ++i) Check(head.records[i] == small.records[i]);

    std::string filler;
    std::vector<std::string> names;
    const std::string version(4000, 'v');
    for (uint32_t i = 0; filler.size() <= CMOXCachedClientHiddenFile::kKeptReadBytes; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "zzfill%06u.c", i);
        names.push_back(name);
        filler += names.back() + ";1;" + (i == 1 ? std::string(shortLine, 'w') : version) + ";3;|4|5" + end;
    }
    const Read large = ReadFile(body.substr(0, at) + filler + body.substr(at));

    Check(small.exists && large.exists);
    Check(!large.heldWhole);
    Check(small.upgrade == large.upgrade && small.branch == large.branch &&
          small.repository == large.repository && small.mainline == large.mainline &&
          small.branchRepoId == large.branchRepoId);
    Check(large.records.size() == small.records.size() + names.size());
    for (size_t i = 0; i < before; ++i) Check(large.records[i] == small.records[i]);
    for (size_t i = 0; i < names.size(); ++i) {
        const Record& f = large.records[before + i];
        Check(f.name == names[i] && f.checksum == 1 && f.archiveId == 4 && f.secondFileId == 5);
    }
    for (size_t i = before; i < small.records.size(); ++i)
        Check(large.records[i + names.size()] == small.records[i]);
    return 0;
}
