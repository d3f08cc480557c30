// The line merge behind the client's own text merge. Each side's changes
// against the common ancestor come as the blocks of a comparison with the
// ancestor (CMOXDifferenceList, ancestor first); the merge walks both lists
// in ancestor order:
//
//   ancestor lines neither side changed -> kept
//   a change of one side only            -> that side's lines
//   the same change on both sides        -> once
//   changes that overlap (or touch) in the ancestor and differ
//                                        -> a conflict: the first side's
//      lines between "<<<<<<< LABEL" and "=======", the second side's between
//      "=======" and ">>>>>>> LABEL", for the user to settle.
//
// Without an ancestor (a two-way merge) every difference between the two
// sides is a conflict: MOXMergeTwoWay takes the blocks of a comparison of the
// first side with the second.
//
// Lines are raw bytes with their line ends, so that a file of any encoding
// comes back as it was outside the conflicts; a side's last line without a
// line end gets one before a marker line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CMOXDifferenceList;

// One change of a comparison: count lines of the older file from start
// (0-based) became count lines of the newer file from newStart.
struct MOXLineChange {
    uint32_t start = 0;
    uint32_t count = 0;
    uint32_t newStart = 0;
    uint32_t newCount = 0;
};

// The blocks as changes, in order.
std::vector<MOXLineChange> MOXLineChangesOf(const CMOXDifferenceList& blocks);

// A file's bytes as lines, each with its line end (LF; a last line may have
// none).
std::vector<std::string> MOXSplitLines(const std::string& bytes);

struct MOXMergeSide {
    const std::vector<std::string>* lines = nullptr;
    std::vector<MOXLineChange> changes;  // against the ancestor (three-way) or the first side (two-way)
    std::string label;                   // after the conflict marker
};

struct MOXMergeResult {
    std::string text;
    uint32_t conflicts = 0;
    // False when a change lies outside its file (the comparison does not
    // fit the lines); the text is then empty.
    bool ok = true;
};

// The conflict markers: "<<<<<<< ", "=======" and ">>>>>>> ".
extern const char* const kMOXConflictStart;
extern const char* const kMOXConflictMiddle;
extern const char* const kMOXConflictEnd;

MOXMergeResult MOXMergeThreeWay(const std::vector<std::string>& ancestor, const MOXMergeSide& first,
                                const MOXMergeSide& second);
// second.changes: the comparison of the first side with the second.
MOXMergeResult MOXMergeTwoWay(const MOXMergeSide& first, const MOXMergeSide& second);
