// The AppleSingle / AppleDouble version 2 byte layout: a 28-byte header (magic,
// version, 16 filler bytes, entry count, two zero bytes), a table of 12-byte
// entries (id, offset from the start, length), then the entries' data. All
// numbers big-endian. Plain C++: used by the core and by our fork store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tmoxmac {

const uint32_t kMagicAppleSingle = 0x00051600;
const uint32_t kMagicAppleDouble = 0x00051607;
const uint32_t kVersion2 = 0x00020000;
const size_t kHeaderSize = 28;
const size_t kEntrySize = 12;
const size_t kFinderInfoSize = 32;

enum EntryId : uint32_t {
    kEntryDataFork = 1,
    kEntryResourceFork = 2,
    kEntryRealName = 3,
    kEntryFinderInfo = 9
};

struct PackedEntry {
    uint32_t id;
    uint32_t offset;
    uint32_t length;
};

uint32_t ReadBE32(const uint8_t* p);
uint16_t ReadBE16(const uint8_t* p);
void AppendBE32(std::string& out, uint32_t v);

// At least 28 bytes starting with either magic and version 2.
bool HasPackedHeader(const void* bytes, size_t n);

// Header and entry table of a packed form of n bytes. Every entry's data must
// lie inside the n bytes and the table itself too; false with a reason
// otherwise. Entries are returned in table order.
bool ParsePackedForm(const uint8_t* bytes, size_t n, std::vector<PackedEntry>& entries, std::string* error);

// The first entry with the id, or null.
const PackedEntry* FindEntry(const std::vector<PackedEntry>& entries, uint32_t id);

// Header and table for entries of the given ids and lengths, laid out in that
// order right after the table. False when the total would not fit 32 bits.
bool BuildPackedHeader(uint32_t magic, const std::vector<std::pair<uint32_t, uint64_t>>& idsAndLengths,
                       std::string& out);

// A whole packed form from entries and their data.
bool BuildPackedForm(uint32_t magic, const std::vector<std::pair<uint32_t, std::string>>& entries,
                     std::string& out);

}  // namespace tmoxmac
