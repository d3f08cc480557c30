#include "records/CMOXCachedClientHiddenFile.h"

#include <strings.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "records/MOX_Constants.h"
#include "foundation/files/ZQPathHelpers.h"

namespace {

const char kKeyBranch[] = "MOXBranch=";
const char kKeyRepository[] = "MOXRepository=";
const char kKeyMainline[] = "MOXMainlineUUID=";
const char kKeyBranchRepoId[] = "MOXBranchRepositoryID=";
const char kInvalidVersion[] = "4294967295";
// The most records reserved up front, whatever the caller expects.
const uint32_t kMaxReserve = 1u << 20;

CZQString FileNameOf(const CZQString& path) {
    CZQString name;
    GetFilenameFromFullFilePathname(path, name);
    return name;
}

}  // namespace

CMOXCachedClientHiddenFile::CMOXCachedClientHiddenFile(const CZQString& workingDir, bool consumeMatches,
                                                       uint32_t expectedFileCount, int folderFd,
                                                       CMOXCachedClientHiddenFile* storageOf)
    : CMOXClientHiddenFile(workingDir), m_directory(workingDir), m_consumeMatches(consumeMatches) {
    if (storageOf && storageOf != this) {
        // Its records go; their blocks, the list's room and the text's room stay.
        storageOf->CleanCache();
        m_pool.swap(storageOf->m_pool);
        m_records.swap(storageOf->m_records);
        m_text.swap(storageOf->m_text);
        m_readBytes.swap(storageOf->m_readBytes);
        // So do its header values' buffers (a folder's header is about as
        // long as the one before), emptied.
        for (auto value : {&CMOXCachedClientHiddenFile::m_branch, &CMOXCachedClientHiddenFile::m_repository,
                           &CMOXCachedClientHiddenFile::m_mainlineId}) {
            this->*value = std::move(storageOf->*value);
            ZQSetBytes(this->*value, "", 0);
        }
    }
    m_directory.TrimRightAscii("/\\");
    if (!m_directory.IsEmpty()) Load(expectedFileCount, folderFd);
    m_filesToDelete = GetRecordCount();
}

CMOXCachedClientHiddenFile::~CMOXCachedClientHiddenFile() = default;

// ---------------------------------------------------------------- a record's texts

void CMOXCachedClientHiddenFile::RecordText::Free() {
    if (m_own) std::free(const_cast<char*>(m_bytes));
    m_own = 0;
}

void CMOXCachedClientHiddenFile::RecordText::Own(const char* bytes, uint32_t n) {
    // Copied before the old text goes: the new one may be read from it. Its
    // length must fit the 31 bits it is kept in.
    if (n >= (1u << 31)) throw std::length_error("a metadata text of 2 GB or more");
    char* copy = nullptr;
    if (n != 0) {
        copy = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
        if (!copy) throw std::bad_alloc();
        std::memcpy(copy, bytes, n);
        copy[n] = 0;
    }
    Free();
    m_bytes = copy;
    m_length = n;
    m_own = copy != nullptr ? 1 : 0;
}

CMOXCachedClientHiddenFile::RecordText& CMOXCachedClientHiddenFile::RecordText::operator=(
    const CZQString& text) {
    Own(text.GetSafeStringPtr(), text.GetLength());
    return *this;
}

CMOXCachedClientHiddenFile::RecordText& CMOXCachedClientHiddenFile::RecordText::operator=(const char* text) {
    Own(text ? text : "", text ? static_cast<uint32_t>(std::strlen(text)) : 0);
    return *this;
}

CZQString CMOXCachedClientHiddenFile::RecordText::Str() const {
    CZQString out;
    ZQSetBytes(out, GetSafeStringPtr(), m_length);
    return out;
}

CZQString CMOXCachedClientHiddenFile::RecordText::View() const {
    CZQString out;
    if (m_length) out.BorrowTerminatedBytes(m_bytes, m_length);
    return out;
}

bool CMOXCachedClientHiddenFile::RecordText::operator==(const CZQString& other) const {
    return m_length == other.GetLength() &&
           (m_length == 0 || std::memcmp(m_bytes, other.GetSafeStringPtr(), m_length) == 0);
}

CVRDateTime CMOXCachedClientHiddenFile::CHiddenFileCacheRecord::Modified() const {
    CVRDateTime when;
    if (m_hasModified) when.SetDateTimeFromSeconds(static_cast<long>(m_modifiedSeconds));
    return when;
}

// ---------------------------------------------------------------- loading

CMOXCachedClientHiddenFile::CHiddenFileCacheRecord* CMOXCachedClientHiddenFile::NewRecord() {
    while (m_poolIndex < m_pool.size() && m_poolUsed == m_pool[m_poolIndex].size) {
        ++m_poolIndex;
        m_poolUsed = 0;
    }
    if (m_poolIndex == m_pool.size()) {
        PoolBlock block;
        block.size = m_pool.empty() ? (m_poolFirst ? m_poolFirst : 16) : std::min<size_t>(m_pool.back().size * 2, 1024);
        block.records.reset(new CHiddenFileCacheRecord[block.size]);
        m_pool.push_back(std::move(block));
        m_poolUsed = 0;
    }
    PoolBlock& block = m_pool[m_poolIndex];
    CHiddenFileCacheRecord* rec = &block.records[m_poolUsed++];
    if (m_poolUsed > block.everUsed) {
        block.everUsed = m_poolUsed;
        return rec;
    }
    // Used before: as new (its texts may borrow a text that is gone).
    rec->m_checksum = 0;
    rec->m_modifiedSeconds = 0;
    rec->m_hasModified = false;
    rec->m_fileName.Clear();
    rec->m_version.Clear();
    rec->m_localMergeVersion.Clear();
    rec->m_archiveId = rec->m_secondFileId = 0;
    rec->m_notSeen = true;
    return rec;
}

void CMOXCachedClientHiddenFile::CleanCache() {
    m_records.clear();
    m_text.clear();
    m_texts.clear();
    m_textsUsed = m_textsRoom = 0;
    m_readBytes.clear();
    m_haveReadBytes = false;
    m_poolIndex = m_poolUsed = 0;
    m_mainlineId = "";
    m_branchRepoId = kNoId;
    m_upgradeKnown = false;
    m_upgradeNeeded = false;
    m_fileRead = false;
}

namespace {

// What the one pass over a line does with each byte.
enum : uint8_t { kByteField = 0, kByteSemicolon = 1, kByteBar = 2, kByteFeed = 3, kByteOther = 4 };
struct LineByteClasses {
    uint8_t of[256];
    constexpr LineByteClasses() : of() {
        for (int c = 0; c < 256; ++c) of[c] = c < 0x20 || c >= 0x7F ? kByteOther : kByteField;
        of[static_cast<unsigned char>(';')] = kByteSemicolon;
        of[static_cast<unsigned char>('|')] = kByteBar;
        of[static_cast<unsigned char>('\n')] = kByteFeed;
    }
};
constexpr LineByteClasses kLineBytes;

// The decimal digits at s + i, which a line feed before end ends: how
// many, and their value, which holds while there are at most 18. Eight at a
// time where eight bytes can be read.
inline size_t DigitRun(const char* s, size_t i, size_t end, uint64_t& value) {
    constexpr uint64_t kZeros = 0x3030303030303030ULL, kHigh = 0x8080808080808080ULL;
    uint64_t v = 0;
    size_t k = i;
    while (end - k >= 8) {
        uint64_t w;
        std::memcpy(&w, s + k, 8);
        const uint64_t d = w - kZeros;
        // A byte that is not a digit: below "0" (the subtraction borrows
        // into it or it has its high bit) or above "9" (adding 0x76 reaches
        // the high bit). Only the first such byte counts.
        const uint64_t other = (d | (d + 0x7676767676767676ULL) | w) & kHigh;
        const unsigned n = other ? static_cast<unsigned>(__builtin_ctzll(other)) >> 3 : 8;
        if (n == 0) break;
        // The n digits, the first in the highest place, combined pairwise.
        uint64_t x = n == 8 ? d : (d << (8 * (8 - n)));
        x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFULL;
        x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFULL;
        x = (x * 10000 + (x >> 32)) & 0xFFFFFFFFULL;
        static const uint64_t kScale[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        v = v * kScale[n] + x;
        k += n;
        if (n < 8) {
            value = v;
            return k - i;
        }
    }
    for (unsigned d; k < end && (d = static_cast<unsigned char>(s[k] - '0')) <= 9; ++k) v = v * 10 + d;
    value = v;
    return k - i;
}

const size_t kSureDigits = 18;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a mark's place is its byte's");

// Eight bytes of a line, each byte that is not a field's own (a ";", a "|",
// a control byte, DEL or above) marked by its high bit, exactly.
inline uint64_t WordMarks(const unsigned char* p) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kHigh = 0x8080808080808080ULL, kOne = 0x0101010101010101ULL;
    auto equal = [](uint64_t w, uint64_t c) {
        const uint64_t d = w ^ c;
        return ~(((d & kLow7) + kLow7) | d) & kHigh;
    };
    uint64_t w;
    std::memcpy(&w, p, 8);
    const uint64_t low = w & kLow7;
    return (~((low + kOne * 0x60) | w) & kHigh) | (((low + kOne) | w) & kHigh) | equal(w, kOne * ';') |
           equal(w, kOne * '|');
}

}  // namespace

bool CMOXCachedClientHiddenFile::SplitCommonLine(const char* line, size_t avail, size_t& take, FileLineFields& out,
                                                 bool& matches) {
    // The common line: printable ASCII up to its line feed, four ";" (the
    // name then ends at the first), a name that neither begins with "."
    // nor holds "/", and numbers of at most 18 digits. Its fields are then
    // where the general split puts them: each separator is the first of its
    // kind after the one before (digits are neither), the ids' bars the
    // first two after the fourth ";". Any other line is left to it.
    const unsigned char* const p = reinterpret_cast<const unsigned char*>(line);
    size_t semicolons[4];
    size_t bars[2];
    unsigned nSemicolons = 0, nBars = 0;
    // A marked byte: 1 for the line feed, -1 for a byte the common form
    // has not, else 0 (its place noted).
    auto mark = [&](size_t at) {
        const uint8_t c = kLineBytes.of[p[at]];
        if (c == kByteFeed) return 1;
        if (c == kByteOther) return -1;
        if (c == kByteSemicolon) {
            if (nSemicolons == 4) return -1;
            semicolons[nSemicolons++] = at;
        } else if (nSemicolons == 4 && nBars < 2) {
            bars[nBars++] = at;
        }
        return 0;
    };
    size_t i = 0;
    bool ended = false;
#if defined(__SSE2__)
    if (avail >= 64) {
        // A line that ends within sixty-four bytes (most do) is taken whole:
        // a mask of each kind of byte, one bit a byte, read below its feed.
        uint64_t feeds = 0, others = 0, semis = 0, barsAt = 0;
        for (unsigned k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            auto bitsOf = [k](__m128i m) {
                return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(m))) << (16 * k);
            };
            feeds |= bitsOf(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
            // A signed byte below " " is a control byte (the feed too) or one above DEL.
            others |= bitsOf(_mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)),
                                          _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F))));
            semis |= bitsOf(_mm_cmpeq_epi8(v, _mm_set1_epi8(';')));
            barsAt |= bitsOf(_mm_cmpeq_epi8(v, _mm_set1_epi8('|')));
        }
        if (feeds) {
            const unsigned end = static_cast<unsigned>(__builtin_ctzll(feeds));
            const uint64_t before = (uint64_t(1) << end) - 1;
            if (others & before) return false;
            uint64_t left = semis & before;
            for (; nSemicolons < 4; ++nSemicolons, left &= left - 1) {
                if (!left) return false;
                semicolons[nSemicolons] = static_cast<unsigned>(__builtin_ctzll(left));
            }
            if (left) return false;
            // The bars after the fourth ";" (which lies below the feed, so
            // the shift stays inside the word).
            left = barsAt & before & ~((uint64_t(2) << semicolons[3]) - 1);
            for (; left && nBars < 2; left &= left - 1) bars[nBars++] = static_cast<unsigned>(__builtin_ctzll(left));
            i = end;
            ended = true;
        }
    }
#endif
    while (!ended) {
        const size_t base = i;
        // Each marked byte has its bit (the lowest for the first byte) and
        // one byte's width: eight bits in a word's marks, one in a vector's.
        uint64_t marks = 0;
        unsigned shift = 3;
        if (avail - i >= 16) {
#if defined(__SSE2__)
            // Sixteen at a time: a signed byte below " " is a control byte
            // or one above DEL.
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i other = _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)),
                                               _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
            const __m128i separators =
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(';')), _mm_cmpeq_epi8(v, _mm_set1_epi8('|')));
            marks = static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(other, separators)));
            shift = 0;
            i += 16;
#else
            marks = WordMarks(p + i);
            i += 8;
#endif
        } else if (avail - i >= 8) {
            marks = WordMarks(p + i);
            i += 8;
        } else {
            if (i >= avail) return false;
            for (size_t k = 0; i < avail; ++k, ++i)
                if (kLineBytes.of[p[i]] != kByteField) marks |= 0x80ULL << (8 * k);
        }
        for (; marks; marks &= marks - 1) {
            const size_t at = base + (static_cast<unsigned>(__builtin_ctzll(marks)) >> shift);
            const int r = mark(at);
            if (r < 0) return false;
            if (r > 0) {
                i = at;
                ended = true;
                break;
            }
        }
    }
    if (nSemicolons != 4) return false;
    const size_t p0 = semicolons[0];
    if (p0 == 0 || line[0] == '.' || std::memchr(line, '/', p0) != nullptr) return false;
    take = i + 1;
    out = FileLineFields();
    out.nameEnd = p0;
    uint64_t u = 0;
    size_t digits = DigitRun(line, p0 + 1, take, u);
    if (digits > kSureDigits) return false;
    if ((out.hasChecksum = digits != 0)) out.checksum = u;
    size_t at = semicolons[2] + 1;
    const bool negative = line[at] == '-';
    if (negative || line[at] == '+') ++at;
    digits = DigitRun(line, at, take, u);
    if (digits > kSureDigits) return false;
    if ((out.hasTime = digits != 0)) out.seconds = negative ? -static_cast<int64_t>(u) : static_cast<int64_t>(u);
    out.versionBegin = semicolons[1] + 1;
    out.versionEnd = semicolons[2];
    out.mergeBegin = semicolons[3] + 1;
    if (nBars == 0) {
        // No ids: the merge version runs to the line end.
        out.mergeEnd = i;
        out.hasArchiveId = out.hasSecondFileId = true;
        matches = true;
        return true;
    }
    out.mergeEnd = bars[0];
    digits = DigitRun(line, bars[0] + 1, take, u);
    if (digits > kSureDigits) return false;
    if (nBars == 1) {
        // One bar: the line does not match.
        matches = false;
        return true;
    }
    if ((out.hasArchiveId = digits != 0)) out.archiveId = static_cast<uint32_t>(u);
    digits = DigitRun(line, bars[1] + 1, take, u);
    if (digits > kSureDigits) return false;
    if ((out.hasSecondFileId = digits != 0)) out.secondFileId = static_cast<uint32_t>(u);
    matches = true;
    return true;
}

bool CMOXCachedClientHiddenFile::TakeReadBytes(std::string& bytes, struct stat& status) {
    if (!m_haveReadBytes) return false;
    bytes.swap(m_readBytes);
    m_readBytes.clear();
    status = m_readStatus;
    m_haveReadBytes = false;
    return true;
}

void CMOXCachedClientHiddenFile::RefreshCache(uint32_t expectedFileCount) { Load(expectedFileCount, -1); }

void CMOXCachedClientHiddenFile::Load(uint32_t expectedFileCount, int folderFd) {
    uint32_t c = m_records.empty() ? expectedFileCount : GetRecordCount();
    CleanCache();
    m_records.reserve(c == 0 ? 50 : (c < kMaxReserve ? c + 2 : kMaxReserve));
    // A file that exists but cannot be read counts as read, and empty; only
    // a failed read asks whether there is one.
    std::string& bytes = m_text;
    SettleBeforeReading(folderFd);
    struct stat st;
    LoadResult loaded = kLoadOK;
    const int fd = OpenForReading(folderFd, GetHiddenFilename(), st, loaded);
    if (fd >= 0 && static_cast<uint64_t>(st.st_size) > kKeptReadBytes) {
        // A large file is read a run of lines at a time, never whole: its
        // records' texts are copied out of each run.
        m_readStatus = st;
        m_fileRead = true;
        if (m_pool.empty()) m_poolFirst = 1024;
        RunReader runs;
        runs.Adopt(fd, st);
        std::string_view run;
        uint64_t offset = 0;
        bool first = true;
        while (runs.Next(run, offset)) {
            size_t pos = 0;
            if (first) {
                first = false;
                if (!ReadHeader(run, pos)) break;
            }
            ReadLines(run.data(), nullptr, pos, run.size());
        }
        if (runs.Failed()) {
            // As a file that cannot be read: read, and empty.
            CleanCache();
            ZQSetBytes(m_branch, "", 0);
            ZQSetBytes(m_repository, "", 0);
            m_fileRead = true;
            m_upgradeKnown = true;
            m_upgradeNeeded = true;
        }
        return;
    }
    if (fd >= 0) loaded = ReadOpened(fd, st, bytes);
    if (loaded == kLoadOK) m_readStatus = st;
    if (loaded == kLoadOK && bytes.size() <= kKeptReadBytes) {
        m_readBytes.assign(bytes);
        m_haveReadBytes = true;
    }
    if (loaded == kLoadMissing ||
        (loaded != kLoadOK && !CMOXClientHiddenFile::DoesHiddenFileExistIn(folderFd)))
        return;
    m_fileRead = true;
    // The first block holds a record for every line feed but one (two or
    // four of them end the header lines), up to the largest block.
    // (Blocks kept from an earlier load serve first.)
    if (m_pool.empty()) {
        size_t feeds = 0;
        for (const char* p = bytes.data(); (p = static_cast<const char*>(
                                                std::memchr(p, '\n', bytes.data() + bytes.size() - p))) != nullptr;
             ++p)
            ++feeds;
        m_poolFirst = feeds > 1 ? std::min<size_t>(feeds - 1, 1024) : 1;
    }
    size_t pos = 0;
    if (!ReadHeader(bytes, pos)) return;
    // A plain (ASCII) line is split where it lies, and its record's strings
    // borrow its fields from m_text: the byte after each field (the ";",
    // "|" or line end that closes it, or the text's own terminator) becomes
    // a NUL.
    ReadLines(bytes.data(), &bytes[0], pos, bytes.size());
}

bool CMOXCachedClientHiddenFile::ReadHeader(std::string_view bytes, size_t& end) {
    // The header lines, read where they lie.
    LineReader reader(bytes);
    size_t from = 0, take = 0;
    auto header = [&](const char* key, CZQString& value) {
        return reader.NextAt(from, take) && HeaderValueAt(bytes.data() + from, take, key, value);
    };
    header(kKeyBranch, m_branch);
    if (header(kKeyRepository, m_repository)) {
        m_repository.TrimLeftAscii("/\\");
        m_repository.TrimRightAscii("/\\");
    }
    m_upgradeKnown = true;
    m_upgradeNeeded = true;
    end = reader.Position();
    if (reader.AtEnd()) return false;
    const size_t mark = reader.Position();
    if (header(kKeyMainline, m_mainlineId)) {
        reader.NextAt(from, take);
        std::string converted;
        const char* line = bytes.data() + from;
        size_t length = take;
        if (!IsPlainText(line, length)) {
            converted = LineText(std::string(line, length));
            line = converted.data();
            length = converted.size();
        }
        const size_t keyLength = sizeof kKeyBranchRepoId - 1;
        if (length >= keyLength && std::memcmp(line, kKeyBranchRepoId, keyLength) == 0)
            m_branchRepoId = static_cast<uint32_t>(
                static_cast<uint64_t>(ReadSignedDecimal(line + keyLength, length - keyLength)));
        m_upgradeNeeded = false;
    } else {
        reader.SetPosition(mark);
    }
    end = reader.Position();
    return true;
}

const char* CMOXCachedClientHiddenFile::KeepText(const char* bytes, size_t n) {
    // Blocks of 64 KB (a longer text in one of its own), never moved: the
    // records borrow from them.
    constexpr size_t kBlockBytes = 64u << 10;
    if (m_texts.empty() || m_textsUsed + n + 1 > m_textsRoom) {
        const size_t room = std::max(kBlockBytes, n + 1);
        m_texts.emplace_back(new char[room]);
        m_textsRoom = room;
        m_textsUsed = 0;
    }
    char* const kept = m_texts.back().get() + m_textsUsed;
    std::memcpy(kept, bytes, n);
    kept[n] = 0;
    m_textsUsed += n + 1;
    return kept;
}

void CMOXCachedClientHiddenFile::ReadLines(const char* text, char* own, size_t pos, size_t size) {
    // The file lines, each as the line reader would hand it out. A plain
    // line's fields are borrowed where they lie when the text is the
    // cache's own (own), else kept in blocks of their own; a line that needs
    // converting is converted and its fields copied.
    FileLine f;
    FileLineFields at;
    auto borrow = [&](RecordText& field, size_t from, size_t to, size_t lineAt, size_t take) {
        if (own) {
            // At the end of the text the terminator is already there.
            if (to < take) own[lineAt + to] = 0;
            field.Borrow(own + lineAt + from, static_cast<uint32_t>(to - from));
        } else {
            field.Borrow(KeepText(text + lineAt + from, to - from), static_cast<uint32_t>(to - from));
        }
    };
    auto borrowFields = [&](size_t lineAt, size_t take) {
        CHiddenFileCacheRecord* rec = NewRecord();
        rec->m_checksum = at.checksum;
        if (at.hasTime) rec->SetModified(static_cast<long>(at.seconds));
        rec->m_archiveId = at.archiveId;
        rec->m_secondFileId = at.secondFileId;
        borrow(rec->m_fileName, 0, at.nameEnd, lineAt, take);
        if (at.versionEnd > at.versionBegin)
            borrow(rec->m_version, at.versionBegin, at.versionEnd, lineAt, take);
        if (at.mergeEnd > at.mergeBegin)
            borrow(rec->m_localMergeVersion, at.mergeBegin, at.mergeEnd, lineAt, take);
        m_records.push_back(rec);
    };
    while (pos < size) {
        const char* const line = text + pos;
        const size_t lineAt = pos;
        size_t take = 0;
        bool matches = false;
        if (SplitCommonLine(line, size - pos, take, at, matches)) {
            pos += take;
            if (matches) borrowFields(lineAt, take);
            continue;
        }
        const char* feed = static_cast<const char*>(std::memchr(line, '\n', size - pos));
        if (!feed) feed = static_cast<const char*>(std::memchr(line, '\r', size - pos));
        take = feed ? static_cast<size_t>(feed - line) + 1 : size - pos;
        pos += take;
        if (IsPlainText(line, take)) {
            if (ParseFileLineAt(line, take, at)) borrowFields(lineAt, take);
            continue;
        }
        // A file's name as its bytes stand, whatever their encoding: the name
        // the client placed the file under, which it looks the file up by.
        if (!ParseFileLine(std::string(line, take), f)) continue;
        CHiddenFileCacheRecord* rec = NewRecord();
        rec->m_fileName = f.name;
        rec->m_checksum = f.checksum;
        if (f.hasTime) rec->SetModified(static_cast<long>(f.seconds));
        rec->m_version = f.version;
        rec->m_localMergeVersion = f.localMergeVersion;
        rec->m_archiveId = f.archiveId;
        rec->m_secondFileId = f.secondFileId;
        m_records.push_back(rec);
    }
}

// ---------------------------------------------------------------- answers from memory

bool CMOXCachedClientHiddenFile::DoesHiddenFileExist() {
    return m_fileRead || CMOXClientHiddenFile::DoesHiddenFileExist();
}

bool CMOXCachedClientHiddenFile::DoesHiddenFileNeedUpgrade() { return m_upgradeKnown && m_upgradeNeeded; }

bool CMOXCachedClientHiddenFile::GetMOXBranchAndRepository(CZQString& branch, CZQString& repository) {
    branch = m_branch;
    repository = m_repository;
    return true;
}

bool CMOXCachedClientHiddenFile::GetMOXBranchAndRepositoryAndIDs(CZQString& branch, CZQString& repository,
                                                                 CZQString& mainlineId, uint32_t& branchRepoId) {
    branch = m_branch;
    repository = m_repository;
    mainlineId = m_mainlineId;
    branchRepoId = m_branchRepoId;
    return true;
}

bool CMOXCachedClientHiddenFile::GetMOXMainlineUUIDAndBranchRepoID(CZQString& mainlineId, uint32_t& branchRepoId) {
    mainlineId = m_mainlineId;
    branchRepoId = m_branchRepoId;
    return true;
}

bool CMOXCachedClientHiddenFile::GetMOXFileInfo(const CZQString& file, uint64_t& checksum, CVRDateTime* modified,
                                                CZQString* version, CZQString* localMergeVersion,
                                                uint32_t* archiveId, uint32_t* secondFileId) {
    CZQString name = FileNameOf(file);
    for (auto& rec : m_records) {
        if (rec->m_fileName != name || (m_consumeMatches && !rec->m_notSeen)) continue;
        if (m_consumeMatches) rec->m_notSeen = false;
        checksum = rec->m_checksum;
        if (modified)
            modified->SetDateTimeFromSeconds(static_cast<long>(rec->Modified().GetSecondsSince1970GMT()));
        if (version) *version = rec->m_version.Str();
        if (localMergeVersion) *localMergeVersion = rec->m_localMergeVersion.Str();
        if (archiveId) *archiveId = rec->m_archiveId;
        if (secondFileId) *secondFileId = rec->m_secondFileId;
        return true;
    }
    return false;
}

bool CMOXCachedClientHiddenFile::GetMOXOldFileNameInfoByArchiveID(uint32_t archiveId, const CZQString& currentName,
                                                                  uint64_t& checksum, CZQString* oldName,
                                                                  CVRDateTime* modified, CZQString* version,
                                                                  CZQString* localMergeVersion,
                                                                  uint32_t* secondFileId) {
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        const CHiddenFileCacheRecord& rec = **it;
        if (rec.m_archiveId != archiveId || rec.m_fileName == currentName) continue;
        checksum = rec.m_checksum;
        if (oldName) *oldName = rec.m_fileName.Str();
        if (modified) *modified = rec.Modified();
        if (version) *version = rec.m_version.Str();
        if (localMergeVersion) *localMergeVersion = rec.m_localMergeVersion.Str();
        if (secondFileId) *secondFileId = rec.m_secondFileId;
        return true;
    }
    return false;
}

bool CMOXCachedClientHiddenFile::DoesFileExist(const CZQString& file) const {
    if (file.IsEmpty()) return false;
    for (const auto& rec : m_records) {
        if (rec->m_fileName == file) return true;
    }
    return false;
}

bool CMOXCachedClientHiddenFile::IsForBranchAndRepo(const CZQString& branch, const CZQString& repository) {
    return m_branch.Compare(branch, true) == 0 && m_repository.Compare(repository, true) == 0;
}

bool CMOXCachedClientHiddenFile::IsForBranchAndRepo(const CZQString& mainlineId, uint32_t branchRepoId) {
    return m_mainlineId.Compare(mainlineId, true) == 0 && m_branchRepoId == branchRepoId;
}

bool CMOXCachedClientHiddenFile::IsForWorkingDir(const CZQString& folder) {
    // The same bytes (a walk asks with the folder it switched to) are the
    // same folder in any case; only others are compared ignoring case.
    const char* bytes = folder.GetSafeStringPtr();
    size_t n = folder.GetLength();
    while (n > 0 && (bytes[n - 1] == '/' || bytes[n - 1] == '\\')) --n;
    if (n == m_directory.GetLength() && std::memcmp(bytes, m_directory.GetSafeStringPtr(), n) == 0) return true;
    // ASCII on both sides: equal ignoring case only with the same length.
    if (IsPlainText(bytes, n) && IsPlainText(m_directory.GetSafeStringPtr(), m_directory.GetLength()))
        return n == m_directory.GetLength() && ::strncasecmp(bytes, m_directory.GetSafeStringPtr(), n) == 0;
    CZQString f(folder);
    f.TrimRightAscii("/\\");
    return f.Compare(m_directory, true) == 0;
}

bool CMOXCachedClientHiddenFile::IsBranchAndRepoNotSet() { return m_branch.IsEmpty() && m_repository.IsEmpty(); }

bool CMOXCachedClientHiddenFile::IsForBranchAndRepoUpdateIfNeeded(const CZQString& branch,
                                                                  const CZQString& repository,
                                                                  const CZQString& mainlineId,
                                                                  uint32_t branchRepoId) {
    if (branch.IsEmpty() || repository.IsEmpty()) return false;
    if (branchRepoId == kNoId || mainlineId.IsEmpty()) return IsForBranchAndRepo(branch, repository);
    if (HasIds()) {
        if (m_mainlineId != mainlineId || m_branchRepoId != branchRepoId) return false;
        if (m_branch.Compare(branch, true) != 0 || m_repository.Compare(repository, true) != 0)
            UpdateHiddenFilePaths(branch, repository);
        return true;
    }
    if (m_branch.Compare(branch, true) != 0 || m_repository.Compare(repository, true) != 0) return false;
    UpdateHiddenFileIDs(mainlineId, branchRepoId);
    return true;
}

// ---------------------------------------------------------------- changes

bool CMOXCachedClientHiddenFile::RemoveFile(const CZQString& file) {
    if (file.IsEmpty()) return true;
    CZQString name = FileNameOf(file);
    // The file loses every line of that name, so the cache loses every record.
    size_t before = m_records.size();
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [&](const CHiddenFileCacheRecord* rec) {
                                       return rec->m_fileName == name;
                                   }),
                    m_records.end());
    return m_records.size() == before ? true : CMOXClientHiddenFile::RemoveFile(name);
}

bool CMOXCachedClientHiddenFile::Remove() {
    if (!CMOXClientHiddenFile::Remove()) return false;
    CleanCache();
    return true;
}

bool CMOXCachedClientHiddenFile::UpdateHiddenFilePaths(const CZQString& branch, const CZQString& repository) {
    if (!CMOXClientHiddenFile::UpdateHiddenFilePaths(branch, repository)) return false;
    m_branch = branch;
    m_repository = repository;
    return true;
}

bool CMOXCachedClientHiddenFile::UpdateHiddenFileIDs(const CZQString& mainlineId, uint32_t branchRepoId) {
    if (!CMOXClientHiddenFile::UpdateHiddenFileIDs(mainlineId, branchRepoId)) return false;
    m_mainlineId = mainlineId;
    m_branchRepoId = branchRepoId;
    return true;
}

bool CMOXCachedClientHiddenFile::UpdateHiddenFilePathsAndIDs(const CZQString& branch, const CZQString& repository,
                                                             const CZQString& mainlineId, uint32_t branchRepoId) {
    if (!CMOXClientHiddenFile::UpdateHiddenFilePathsAndIDs(branch, repository, mainlineId, branchRepoId))
        return false;
    m_branch = branch;
    m_repository = repository;
    m_mainlineId = mainlineId;
    m_branchRepoId = branchRepoId;
    return true;
}

bool CMOXCachedClientHiddenFile::SetWorkingDirectorySwitch(const CZQString& branch, const CZQString& repository,
                                                           const CZQString& mainlineId, uint32_t branchRepoId) {
    if (!DoesHiddenFileExist()) return CreateHiddenFile(branch, repository, mainlineId, branchRepoId);
    bool clearIds;
    if (HasIds()) {
        if (m_mainlineId.Compare(mainlineId, true) != 0) {
            clearIds = true;
        } else if (m_branch != branch || m_repository != repository || m_branchRepoId != branchRepoId) {
            clearIds = false;
        } else {
            return true;
        }
    } else {
        if (m_branch != branch || m_repository != repository) {
            clearIds = true;
        } else {
            return UpdateHiddenFileIDs(mainlineId, branchRepoId);
        }
    }
    FolderLock lock(*this);
    if (!CMOXClientHiddenFile::SetWorkingDirectorySwitch(branch, repository, mainlineId, branchRepoId)) return false;
    m_branch = branch;
    m_repository = repository;
    m_mainlineId = mainlineId;
    m_branchRepoId = branchRepoId;
    return UpdateConflictingHiddenFileContents(clearIds);
}

bool CMOXCachedClientHiddenFile::WriteFromCache(bool invalidate, bool clearIds) {
    if (!IsStorableHeaderValue(m_branch) || !IsStorableHeaderValue(m_repository) ||
        !IsStorableHeaderValue(m_mainlineId))
        return false;
    std::string out;
    AppendHeader(out, kKeyBranch, m_branch);
    AppendHeader(out, kKeyRepository, m_repository);
    AppendHeader(out, kKeyMainline, m_mainlineId);
    AppendHeader(out, kKeyBranchRepoId, CZQString::fromInt(static_cast<int32_t>(m_branchRepoId)));
    const std::string eol = Bytes(g_zqstringEndOfLine);
    char num[48];
    for (auto& rec : m_records) {
        if (invalidate) {
            rec->m_version = kInvalidVersion;
            rec->m_localMergeVersion = "";
            if (clearIds) rec->m_archiveId = rec->m_secondFileId = kNoId;
        }
        out += rec->m_fileName.Bytes();
        std::snprintf(num, sizeof num, ";%" PRIu64 ";", rec->m_checksum);
        out += num;
        if (IsStorableFieldValue(rec->m_version.View())) out += rec->m_version.Bytes();
        std::snprintf(num, sizeof num, ";%" PRId64 ";", rec->Modified().GetSecondsSince1970GMT());
        out += num;
        if (IsStorableFieldValue(rec->m_localMergeVersion.View())) out += rec->m_localMergeVersion.Bytes();
        out += '|';
        if (rec->m_archiveId != 0) out += std::to_string(rec->m_archiveId);
        out += '|';
        if (rec->m_secondFileId != 0) out += std::to_string(rec->m_secondFileId);
        out += eol;
    }
    FolderLock lock(*this);
    return lock.Held() && WriteBytes(out);
}

bool CMOXCachedClientHiddenFile::UpdateHiddenFileContents() { return WriteFromCache(false, false); }

bool CMOXCachedClientHiddenFile::UpdateConflictingHiddenFileContents(bool clearIds) {
    return WriteFromCache(true, clearIds);
}

// ---------------------------------------------------------------- local-deletion bookkeeping

void CMOXCachedClientHiddenFile::UpdateNumberOfFilesToDeleteLocally(const CZQString& file) {
    if (m_filesToDelete == 0 || file.IsEmpty()) return;
    for (auto& rec : m_records) {
        if (rec->m_fileName == file) {
            rec->m_notSeen = false;
            --m_filesToDelete;
            return;
        }
    }
}

bool CMOXCachedClientHiddenFile::GetFirstFileNotSourceControlled(CZQString& file) const {
    for (const auto& rec : m_records) {
        if (rec->m_notSeen) {
            file = rec->m_fileName.Str();
            return true;
        }
    }
    return false;
}
