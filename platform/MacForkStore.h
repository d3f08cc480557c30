// Resource forks and Finder information on a file system that has neither.
// They are kept beside the file in an AppleDouble file named "._" + the file's
// name (the convention Mac OS uses on foreign volumes), holding a Finder
// information entry (32 bytes) and a resource fork entry. A file without such
// a companion has no resource fork and zero Finder information.
#pragma once

#include <cstdint>
#include <string>

namespace tmoxmac {

struct ForkInfo {
    uint64_t dataSize = 0;
    uint64_t resourceSize = 0;
    // Finder information then extended Finder information, as stored
    // (eight big-endian 32-bit values).
    uint8_t finderInfo[32] = {};
};

// The companion's path: the folder part, "._", the last component.
std::string CompanionPath(const std::string& path);

// Sizes and Finder information of a regular file (links followed). False when
// the file cannot be read as one, or its companion is damaged or not a plain
// file; error receives the reason.
bool GetForkInfo(const std::string& path, ForkInfo& info, std::string* error);

// The whole resource fork (empty when there is none).
bool ReadResourceFork(const std::string& path, std::string& fork, std::string* error);

// Replaces the companion (written beside it and renamed into place, with the
// file's permission bits). An empty fork with zero Finder information removes
// the companion instead.
bool WriteForkInfo(const std::string& path, const uint8_t finderInfo[32], const std::string& resourceFork,
                   std::string* error);
bool SetFinderInfo(const std::string& path, const uint8_t finderInfo[32], std::string* error);
bool SetResourceFork(const std::string& path, const std::string& resourceFork, std::string* error);

// Removes the companion; true when none is left.
bool RemoveForkInfo(const std::string& path);

// The largest companion read (resource forks are far smaller).
const uint64_t kMaxCompanionSize = 64ull * 1024 * 1024;

}  // namespace tmoxmac
