// The file lines of a working folder's metadata file, by name, as the
// tests read them to check what a line says about its file.
#pragma once

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/files/ZQCrc32.h"
#include "support/TestSupport.h"

namespace tmoxtest {

struct MetadataLine {
    uint64_t crc = 0;
    std::string version;
    int64_t seconds = 0;
};

// The lines after the four header lines of folder's metadata file (a name
// without ";" in it; the first line of a name counts).
inline std::map<std::string, MetadataLine> ReadMetadataLines(const std::string& folder) {
    std::map<std::string, MetadataLine> lines;
    std::istringstream in(TempDir::read(folder + "/.MyMOXServerInfo"));
    std::string line;
    for (int i = 0; i < 4 && std::getline(in, line); ++i) {
    }
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string part;
        while (std::getline(fields, part, ';')) f.push_back(part);
        if (f.size() >= 4 && !lines.count(f[0])) lines[f[0]] = {std::stoull(f[1]), f[2], std::stoll(f[3])};
    }
    return lines;
}

inline uint32_t CrcOf(const std::string& bytes) { return ZQCrc32Update(0, bytes.data(), bytes.size()); }

}  // namespace tmoxtest
