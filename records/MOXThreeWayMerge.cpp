/*
 * Merges line lists by walking sorted changes in ancestor order and appending to one result text.
 * MOXSplitLines supplies the lines and MOXLineChangesOf the changes, both with 0-based positions.
 * Either merge first checks the changes with Fits, since the later steps index lines without
 * bounds checks. The three-way merge then gathers changes that meet into a cluster, builds each
 * side's version of it with SideText and writes one version or a conflict; the two-way merge makes
 * each change a conflict.
 */
#include "records/MOXThreeWayMerge.h"

#include <algorithm>

#include "records/CMOXContentDifference.h"

const char* const kMOXConflictStart = "<<<<<<< ";
const char* const kMOXConflictMiddle = "=======";
const char* const kMOXConflictEnd = ">>>>>>> ";

namespace {

using Lines = std::vector<std::string>;
using Changes = std::vector<MOXLineChange>;

// The changes lie inside their files, in order, none overlapping.
bool Fits(const Changes& changes, size_t oldLines, size_t newLines) {
    // 64-bit ends keep start + count from wrapping around and passing the range test. A change may
    // begin exactly where the previous one ended.
    uint64_t oldEnd = 0, newEnd = 0;
    for (const MOXLineChange& c : changes) {
        if (c.start < oldEnd || c.newStart < newEnd) return false;
        oldEnd = uint64_t(c.start) + c.count;
        newEnd = uint64_t(c.newStart) + c.newCount;
        if (oldEnd > oldLines || newEnd > newLines) return false;
    }
    return true;
}

void Append(std::string& out, const Lines& lines, uint64_t from, uint64_t to) {
    for (uint64_t i = from; i < to; ++i) out += lines[i];
}

std::string Joined(const Lines& lines, uint64_t from, uint64_t to) {
    std::string text;
    Append(text, lines, from, to);
    return text;
}

// A marker line, after a line end for a text that lacks its last one.
void Marker(std::string& out, const char* marker, const std::string& label) {
    // Marker lines end in a bare LF, even among CRLF lines.
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += marker;
    out += label;
    out += '\n';
}

void Conflict(MOXMergeResult& result, const std::string& first, const std::string& firstLabel,
              const std::string& second, const std::string& secondLabel) {
    Marker(result.text, kMOXConflictStart, firstLabel);
    result.text += first;
    Marker(result.text, kMOXConflictMiddle, std::string());
    result.text += second;
    Marker(result.text, kMOXConflictEnd, secondLabel);
    ++result.conflicts;
}

// Whether a change belongs to the cluster of ancestor lines [lo, hi): it
// overlaps it, or touches it where either is an insertion.
bool Joins(const MOXLineChange& c, uint32_t lo, uint32_t hi) {
    // For a cluster [3, 5), a replacement starting at 5 stays separate but an insertion at 5
    // joins. Relies on c.start >= lo, which holds because the cluster is seeded with the earliest
    // remaining change.
    return c.start < hi || (c.start == hi && (c.count == 0 || lo == hi));
}

// What one side made of the ancestor lines [lo, hi), given its changes
// [from, to) inside them (none: the ancestor's own lines).
std::string SideText(const MOXMergeSide& side, size_t from, size_t to, const Lines& ancestor, uint32_t lo,
                     uint32_t hi) {
    if (from == to) return Joined(ancestor, lo, hi);
    const MOXLineChange& first = side.changes[from];
    const MOXLineChange& last = side.changes[to - 1];
    // Lines of the cluster outside the side's changes count one for one in both files. For [2, 6)
    // and a change of 1 line at 3 into 2 lines at new 4, begin is 4 - 1 = 3 and end is 4 + 2 + 2 =
    // 8.
    const uint64_t begin = uint64_t(first.newStart) - (first.start - lo);
    const uint64_t end = uint64_t(last.newStart) + last.newCount + (hi - (uint64_t(last.start) + last.count));
    return Joined(*side.lines, begin, end);
}

}  // namespace

std::vector<MOXLineChange> MOXLineChangesOf(const CMOXDifferenceList& blocks) {
    std::vector<MOXLineChange> changes;
    int64_t shift = 0;
    for (uint32_t k = 1; k <= blocks.GetCount(); ++k) {
        const CMOXDifferenceBlock* block = blocks.FetchDifferenceBlockAt(k);
        if (!block) continue;
        // Block offsets count from 1. With offset 5 and a shift of 2 from earlier blocks, start is
        // 4 and newStart 6, so shift may grow only after this block is converted.
        const int64_t at = int64_t(block->GetOffset()) - 1;
        MOXLineChange c;
        c.start = uint32_t(std::max<int64_t>(at, 0));
        c.count = block->GetBlockType() == CMOXDifferenceBlock::kAdded ? 0 : uint32_t(std::max(block->GetLineCount(), 0));
        c.newStart = uint32_t(std::max<int64_t>(at + shift, 0));
        c.newCount = uint32_t(std::max(block->GetLineCountAfter(), 0));
        changes.push_back(c);
        shift += block->GetLineOffset();
    }
    return changes;
}

std::vector<std::string> MOXSplitLines(const std::string& bytes) {
    Lines lines;
    size_t start = 0;
    while (start < bytes.size()) {
        // The line end stays with its line, so joining the lines gives the input back: "a\nb"
        // becomes "a\n" and "b", "a\n" a single line, and empty input none.
        const size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

MOXMergeResult MOXMergeThreeWay(const std::vector<std::string>& ancestor, const MOXMergeSide& first,
                                const MOXMergeSide& second) {
    MOXMergeResult result;
    if (!first.lines || !second.lines || !Fits(first.changes, ancestor.size(), first.lines->size()) ||
        !Fits(second.changes, ancestor.size(), second.lines->size())) {
        result.ok = false;
        return result;
    }
    const Changes& a = first.changes;
    const Changes& b = second.changes;
    size_t i = 0, j = 0;
    uint32_t copied = 0;  // ancestor lines up to here are in the text
    while (i < a.size() || j < b.size()) {
        // The earlier start seeds the cluster; on a tie the first side does.
        const bool fromFirst = j >= b.size() || (i < a.size() && a[i].start <= b[j].start);
        const MOXLineChange& seed = fromFirst ? a[i] : b[j];
        uint32_t lo = seed.start, hi = seed.start + seed.count;
        const size_t firstFrom = i, secondFrom = j;
        // Repeats because growth from one side can reach more changes of the other. With first [2,
        // 6), [7, 9) and second [1, 3), [5, 8), the first pass reaches 8 and the second takes in
        // [7, 9). The seed joins its own cluster, so i or j advances and the outer loop ends.
        for (bool grew = true; grew;) {
            grew = false;
            for (; i < a.size() && Joins(a[i], lo, hi); ++i, grew = true) hi = std::max(hi, a[i].start + a[i].count);
            for (; j < b.size() && Joins(b[j], lo, hi); ++j, grew = true) hi = std::max(hi, b[j].start + b[j].count);
        }
        Append(result.text, ancestor, copied, lo);
        const std::string mine = SideText(first, firstFrom, i, ancestor, lo, hi);
        const std::string theirs = SideText(second, secondFrom, j, ancestor, lo, hi);
        // An untouched side yields the ancestor's lines, so the other side's text wins, even when
        // it is empty (a deletion).
        if (firstFrom == i || mine == theirs) result.text += theirs;
        else if (secondFrom == j) result.text += mine;
        else Conflict(result, mine, first.label, theirs, second.label);
        copied = hi;
    }
    Append(result.text, ancestor, copied, ancestor.size());
    return result;
}

MOXMergeResult MOXMergeTwoWay(const MOXMergeSide& first, const MOXMergeSide& second) {
    MOXMergeResult result;
    // The first side stands in for the ancestor here, and its own changes list is not read.
    if (!first.lines || !second.lines || !Fits(second.changes, first.lines->size(), second.lines->size())) {
        result.ok = false;
        return result;
    }
    uint32_t copied = 0;
    for (const MOXLineChange& c : second.changes) {
        Append(result.text, *first.lines, copied, c.start);
        Conflict(result, Joined(*first.lines, c.start, uint64_t(c.start) + c.count), first.label,
                 Joined(*second.lines, c.newStart, uint64_t(c.newStart) + c.newCount), second.label);
        copied = c.start + c.count;
    }
    Append(result.text, *first.lines, copied, first.lines->size());
    return result;
}
