// Rewrites arbitrary bytes as a working folder's metadata file through the
// batch that records a get's files, twice: as they are, and grown past the
// size the batch holds whole by lines of filler put in after the first four
// lines (the most a header takes), so that it looks lines up through its
// index of where they lie and rewrites the file a run of lines at a time.
// Both must answer the same about every name asked of them, flush alike,
// and write the same file but for the filler, which stays as it was.
//
// The input: a count of operations (one byte), then each as a kind byte, a
// length byte and that many bytes of its name (mapped onto letters, digits,
// "-", ".", "_" and the Latin-1 byte 0xE9, queued as the bytes stand: names
// a get records, all after the filler's, which start with "!"), then the
// file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "comms/CMOXLocalFiles.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/ZQPathHelpers.h"
#include "fuzz/FuzzMetadataLines.h"
#include "fuzz/FuzzTempFolder.h"
#include "records/CMOXClientHiddenFile.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

const std::string& Folder() { return fuzztmp::Folder("fuzz_metadata_batch"); }

std::string Path() { return Folder() + "/" + CMOXClientHiddenFile::kHiddenFileName; }

// A name's bytes as they stand, as a listing gives them.
CZQString Bytes(const std::string& name) {
    CZQString out;
    ZQSetBytes(out, name.data(), name.size());
    return out;
}

struct Op {
    uint8_t kind = 0;
    std::string name;
};

struct Outcome {
    std::vector<int> answers;  // HasLine and MayRecordTime, in the order asked
    bool flushed = false;
    std::string written;
};

Outcome Run(const std::string& bytes, const std::vector<Op>& ops, bool lookFirst) {
    fuzztmp::WriteFile(Path(), bytes);
    Outcome out;
    {
        CMOXHiddenFileBatch batch(CZQString(Folder().c_str()));
        if (lookFirst) out.answers.push_back(batch.HasLine("-"));
        CVRDateTime when;
        for (const Op& op : ops) {
            const CZQString name = Bytes(op.name);
            switch (op.kind % 6) {
                case 0:
                    when.SetDateTimeFromSeconds(1000 + op.kind);
                    out.answers.push_back(batch.Queue(
                        name, op.kind, when, CZQString(std::to_string(op.kind).c_str()), op.kind, 7));
                    break;
                case 1:
                    batch.Drop(name);
                    break;
                case 2:
                    batch.Unsettle(name);
                    break;
                case 3:
                    batch.Restore(name);
                    break;
                case 4:
                    out.answers.push_back(batch.HasLine(name));
                    break;
                default:
                    out.answers.push_back(batch.MayRecordTime(name, op.kind * 7));
                    break;
            }
        }
        out.flushed = batch.Flush();
        for (const Op& op : ops) out.answers.push_back(batch.HasLine(Bytes(op.name)));
    }
    out.written = fuzztmp::ReadFile(Path());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char kNameBytes[] = "abcdefghijklmnopqrstuvwxyz0123456789-._\xE9";
    size_t at = 0;
    if (size < 1) return 0;
    const size_t count = data[at++] % 9;
    std::vector<Op> ops;
    bool lookFirst = false;
    for (size_t i = 0; i < count; ++i) {
        if (at + 2 > size) return 0;
        Op op;
        op.kind = data[at++];
        lookFirst = lookFirst || (op.kind & 0x80) != 0;
        const size_t length = 1 + data[at++] % 8;
        if (at + length > size) return 0;
        for (size_t k = 0; k < length; ++k) op.name += kNameBytes[data[at++] % (sizeof kNameBytes - 1)];
        ops.push_back(std::move(op));
    }
    const std::string body(reinterpret_cast<const char*>(data) + at, size - at);

    size_t split = 0;
    if (!fuzzmeta::EndOfFourthLine(body, split)) return 0;
    // The filler's lines end as the fourth line does (a CR-ended line has no
    // line feed after it, which a filler of line feeds would bring).
    const char end = body[split - 1];
    std::string filler;
    const std::string version(4000, 'v');
    for (uint32_t i = 0; filler.size() <= CMOXHiddenFileBatch::kHeldWholeBytes; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "!fill%06u", i);
        filler += std::string(name) + ";1;" + version + ";3;|4|5" + end;
    }

    const Outcome small = Run(body, ops, lookFirst);
    const Outcome large = Run(body.substr(0, split) + filler + body.substr(split), ops, lookFirst);
    Check(small.answers == large.answers);
    Check(small.flushed == large.flushed);
    // The filler stays whole, in one piece (a rewrite gives CR-ended lines
    // a line feed); without it the file is the same.
    std::string ended;
    for (const char c : filler) {
        ended += c;
        if (c == '\r') ended += '\n';
    }
    size_t kept = large.written.find(filler);
    size_t length = filler.size();
    if (kept == std::string::npos) {
        kept = large.written.find(ended);
        length = ended.size();
    }
    Check(kept != std::string::npos);
    std::string without = large.written;
    without.erase(kept, length);
    Check(without == small.written);
    return 0;
}
