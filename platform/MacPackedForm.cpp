/*
 * Reads and builds the packed layout on plain byte buffers, with no file access. ParsePackedForm
 * checks the header, then the table, then each entry's range, so callers may use the returned
 * offsets on the same buffer without checking again. BuildPackedForm has BuildPackedHeader lay out
 * the offsets, then appends the data in the same order.
 */
#include "platform/MacPackedForm.h"

namespace tmoxmac {

uint32_t ReadBE32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

uint16_t ReadBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

void AppendBE32(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

bool HasPackedHeader(const void* bytes, size_t n) {
    if (!bytes || n < kHeaderSize) return false;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    uint32_t magic = ReadBE32(p);
    return (magic == kMagicAppleSingle || magic == kMagicAppleDouble) && ReadBE32(p + 4) == kVersion2;
}

bool ParsePackedForm(const uint8_t* bytes, size_t n, std::vector<PackedEntry>& entries, std::string* error) {
    entries.clear();
    auto fail = [&](const char* why) {
        if (error) *error = why;
        entries.clear();
        return false;
    };
    if (!HasPackedHeader(bytes, n)) return fail("not a packed Mac file (bad header)");
    size_t count = ReadBE16(bytes + 24);
    // HasPackedHeader has made sure of at least 28 bytes, so the subtraction cannot wrap. With n
    // 60, 32 / 12 admits at most 2 entries.
    if (count > (n - kHeaderSize) / kEntrySize) return fail("entry table runs past the end of the data");
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = bytes + kHeaderSize + i * kEntrySize;
        PackedEntry pe{ReadBE32(e), ReadBE32(e + 4), ReadBE32(e + 8)};
        // Testing offset first keeps n - offset from wrapping, and no 32-bit sum of offset and
        // length is formed that could.
        if (pe.offset > n || pe.length > n - pe.offset) return fail("entry data runs past the end of the data");
        entries.push_back(pe);
    }
    return true;
}

// The pointer goes into entries, so it lasts until that vector is changed or destroyed.
const PackedEntry* FindEntry(const std::vector<PackedEntry>& entries, uint32_t id) {
    for (const auto& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

bool BuildPackedHeader(uint32_t magic, const std::vector<std::pair<uint32_t, uint64_t>>& idsAndLengths,
                       std::string& out) {
    out.clear();
    if (idsAndLengths.size() > 0xFFFF) return false;
    // With two entries the data starts at 28 + 24 = 52; if the first holds 32 bytes, the second
    // starts at 84.
    uint64_t offset = kHeaderSize + kEntrySize * idsAndLengths.size();
    AppendBE32(out, magic);
    AppendBE32(out, kVersion2);
    out.append(16, '\0');
    out.push_back(static_cast<char>(idsAndLengths.size() >> 8));
    out.push_back(static_cast<char>(idsAndLengths.size()));
    out.append(2, '\0');
    for (const auto& e : idsAndLengths) {
        // The length is tested first so that the sum stays well within 64 bits.
        if (e.second > 0xFFFFFFFFull || offset + e.second > 0xFFFFFFFFull) {
            out.clear();
            return false;
        }
        AppendBE32(out, e.first);
        AppendBE32(out, static_cast<uint32_t>(offset));
        AppendBE32(out, static_cast<uint32_t>(e.second));
        offset += e.second;
    }
    return true;
}

bool BuildPackedForm(uint32_t magic, const std::vector<std::pair<uint32_t, std::string>>& entries,
                     std::string& out) {
    std::vector<std::pair<uint32_t, uint64_t>> lengths;
    for (const auto& e : entries) lengths.emplace_back(e.first, e.second.size());
    if (!BuildPackedHeader(magic, lengths, out)) return false;
    for (const auto& e : entries) out += e.second;
    return true;
}

}  // namespace tmoxmac
