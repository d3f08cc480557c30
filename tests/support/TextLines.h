// The lines of a text file as a test reads them back.
#pragma once

#include <string>
#include <vector>

namespace tmoxtest {

// The lines of a text that end in "\n", without it (an unfinished last line
// is left out).
inline std::vector<std::string> EndedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    return lines;
}

}  // namespace tmoxtest
