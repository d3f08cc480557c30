// Where a metadata file's fourth line ends, for the targets that put lines
// of their own after the lines a header takes at most.
#pragma once

#include <cstddef>
#include <string>

namespace fuzzmeta {

// The offset after the fourth line of bytes, split as the metadata readers
// split a file (each line ends at the next line feed, or where none follows,
// at the next CR); false when bytes end before that line has its end.
inline bool EndOfFourthLine(const std::string& bytes, size_t& at) {
    at = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= bytes.size()) return false;
        size_t lineEnd = bytes.find('\n', at);
        if (lineEnd == std::string::npos) lineEnd = bytes.find('\r', at);
        at = lineEnd == std::string::npos ? bytes.size() : lineEnd + 1;
    }
    return bytes[at - 1] == '\n' || bytes[at - 1] == '\r';
}

}  // namespace fuzzmeta
