/*
 * Holds the request and answer records of a find-in-files search, moves them through a
 * CZQReqBuffer, and scans a local file to fill an answer. Copying uses the same wire code: the
 * source is written to a temporary buffer, the cursor is reset and the target reads it back, so a
 * field missing from the write or read method is missing from copies too. A scan takes one line at
 * a time from ReadLineFromFile, converts it to UTF-16 and hands it to the pattern; the hits end up
 * in a file match that owns its line list and file item. Recorded offsets count UTF-16 code units,
 * while the regex works on characters, so FindIn translates between the two.
 */
#include "records/CMOXFindInFilesFileMatch.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "records/CMOXFileListObj.h"
#include "foundation/files/CZQFile.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// The terms follow the order in which a line match is written: line number, text, starts, ends.
// Change them together with WriteMembersToReqBuffer.
constexpr uint32_t kLineMatchMinBytes = 4 + 4 + 8 + 8;
// Flags, relevance and the two presence bytes, which is a match with neither lines nor a file
// item: 8 bytes.
constexpr uint32_t kFileMatchMinBytes = 2 + 4 + 1 + 1;

template <class T>
void CopyThroughBuffer(const T& source, T& target) {
    CZQReqBuffer buffer;
    source.WriteMembersToReqBuffer(buffer);
    // The cursor has to go back to the start here, so that the target reads from the first field
    // the source wrote.
    buffer.ResetCursor();
    target.ReadMembersFromReqBuffer(buffer);
}

// Writes count then each element; false when a slot is empty (a default
// element keeps the count true).
template <class List, class T>
bool WriteList(const List& list, CZQReqBuffer& buffer, T* (List::*fetch)(uint32_t) const) {
    buffer += static_cast<int>(list.GetCount());
    return MOXWire::WriteEachItem(buffer, list, fetch);
}

}  // namespace

// ---------------------------------------------------------------------------
// Search options

CMOXFindInFilesSearchOptions::CMOXFindInFilesSearchOptions() { Clear(); }

CMOXFindInFilesSearchOptions::~CMOXFindInFilesSearchOptions() = default;

void CMOXFindInFilesSearchOptions::Clear() {
    m_branch.Empty(0);
    m_repository.Empty(0);
    m_searchText.Empty(0);
    m_resultLimit = kMinLimit;
    m_recursive = m_matchCase = m_wildcards = m_regularExpression = m_searchCloaked = 0;
    m_includedExtensions.EmptyListAndDeleteContents();
    m_excludedExtensions.EmptyListAndDeleteContents();
    m_cloakedRepositories.EmptyListAndDeleteContents();
}

void CMOXFindInFilesSearchOptions::SetSearchLimit(uint32_t limit) {
    // For example, 10 becomes 50, 400 stays 400 and 5000 becomes 1000.
    m_resultLimit = limit < kMinLimit ? kMinLimit : (limit > kMaxLimit ? kMaxLimit : limit);
}

// The order of fields is the wire contract, and ReadMembersFromReqBuffer takes them back by
// position. The five flags carry no tags, so swapping two of them here without swapping them there
// would exchange their meaning unnoticed.
bool CMOXFindInFilesSearchOptions::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    buffer += m_repository;
    buffer += m_searchText;
    buffer += static_cast<unsigned int>(m_resultLimit);
    buffer += static_cast<unsigned char>(m_recursive);
    buffer += static_cast<unsigned char>(m_matchCase);
    buffer += static_cast<unsigned char>(m_wildcards);
    buffer += static_cast<unsigned char>(m_regularExpression);
    buffer += static_cast<unsigned char>(m_searchCloaked);
    m_includedExtensions.WriteToReqBuffer(buffer);
    m_excludedExtensions.WriteToReqBuffer(buffer);
    m_cloakedRepositories.WriteToReqBuffer(buffer);
    return true;
}

// Reading stops at the first field that fails, but the limit and flags are assigned even then. If
// the branch cannot be read, the record ends up with limit 50, all five flags 0 and its lists
// untouched, and the result is false.
bool CMOXFindInFilesSearchOptions::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int limit = kMinLimit;
    unsigned char flags[5] = {0, 0, 0, 0, 0};
    bool ok = buffer.GetDetail(m_branch) && buffer.GetDetail(m_repository) && buffer.GetDetail(m_searchText) &&
              buffer.GetDetail(&limit);
    // Once ok is false no further flag is read, and the remaining ones keep their 0.
    for (unsigned char& f : flags) ok = ok && buffer.GetDetail(&f);
    // The limit is kept as sent; a peer's value outside the range is clamped.
    SetSearchLimit(limit);
    m_recursive = flags[0];
    m_matchCase = flags[1];
    m_wildcards = flags[2];
    m_regularExpression = flags[3];
    m_searchCloaked = flags[4];
    ok = ok && m_includedExtensions.ReadFromReqBuffer(buffer);
    ok = ok && m_excludedExtensions.ReadFromReqBuffer(buffer);
    ok = ok && m_cloakedRepositories.ReadFromReqBuffer(buffer);
    return ok;
}

CMOXFindInFilesSearchOptions* CMOXFindInFilesSearchOptions::Clone() const {
    auto* copy = new CMOXFindInFilesSearchOptions();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXFindInFilesSearchOptions::CopyFrom(const CMOXFindInFilesSearchOptions& other) {
    // Reading appends to the string lists, so without this test copying a record onto itself would
    // double their entries.
    if (&other != this) CopyThroughBuffer(other, *this);
}

// ---------------------------------------------------------------------------
// Line match

CMOXFindInFilesLineMatch::CMOXFindInFilesLineMatch() = default;
CMOXFindInFilesLineMatch::~CMOXFindInFilesLineMatch() = default;

// The two arrays run in parallel: entry n of m_starts and entry n of m_ends form one range, so
// both must grow together. The end is exclusive; a hit of 3 units at 5 is stored as 5 and 8.
void CMOXFindInFilesLineMatch::AddOffset(uint32_t start, uint32_t end) {
    m_starts.AddUInt32(start);
    m_ends.AddUInt32(end);
}

void CMOXFindInFilesLineMatch::Clear() {
    m_lineNumber = 0;
    // The 4 is the element size in bytes and has to match the uint32_t values that AddOffset
    // stores.
    m_starts = CAdvDynamicArray(4);
    m_ends = CAdvDynamicArray(4);
}

bool CMOXFindInFilesLineMatch::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_lineNumber);
    buffer += m_text;
    m_starts.WriteToReqBuffer(buffer);
    m_ends.WriteToReqBuffer(buffer);
    return true;
}

bool CMOXFindInFilesLineMatch::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int line = 0;
    bool ok = buffer.GetDetail(&line) && buffer.GetDetail(m_text);
    m_lineNumber = line;
    ok = ok && m_starts.ReadFromReqBuffer(buffer);
    ok = ok && m_ends.ReadFromReqBuffer(buffer);
    return ok;
}

CMOXFindInFilesLineMatch* CMOXFindInFilesLineMatch::Clone() const {
    auto* copy = new CMOXFindInFilesLineMatch();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXFindInFilesLineMatch::CopyFrom(const CMOXFindInFilesLineMatch& other) {
    if (&other != this) CopyThroughBuffer(other, *this);
}

CMOXFindInFilesLineMatchList::~CMOXFindInFilesLineMatchList() = default;

bool CMOXFindInFilesLineMatchList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteList(*this, buffer, &CMOXFindInFilesLineMatchList::FetchMOXFindInFilesLineMatchAt);
}

bool CMOXFindInFilesLineMatchList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    // A negative count is refused before the cast, since -1 would turn into 4294967295 rows.
    if (!buffer.GetDetail(&count) || count < 0) return false;
    return ReadRows(buffer, static_cast<uint32_t>(count), kLineMatchMinBytes);
}

// ---------------------------------------------------------------------------
// File match

CMOXFindInFilesFileMatch::CMOXFindInFilesFileMatch() = default;

CMOXFindInFilesFileMatch::~CMOXFindInFilesFileMatch() { Clear(); }

// Deletes the owned line list and file item. The pointers are set to null, so it can run again, or
// be followed by the destructor, without deleting anything twice.
void CMOXFindInFilesFileMatch::Clear() {
    m_flags = 0;
    m_relevance = -1;
    delete m_lines;
    m_lines = nullptr;
    delete m_file;
    m_file = nullptr;
}

uint32_t CMOXFindInFilesFileMatch::GetMatchedLinesCount() const { return m_lines ? m_lines->GetCount() : 0; }

CMOXFindInFilesLineMatch* CMOXFindInFilesFileMatch::GetFindInFilesLineMatchAt(uint32_t index) const {
    return m_lines ? m_lines->FetchMOXFindInFilesLineMatchAt(index) : nullptr;
}

// The list is made on the first match, so a match without lines keeps m_lines null and is written
// with presence byte 0. The list takes ownership of the match; a null match is refused before a
// list is made.
bool CMOXFindInFilesFileMatch::AddFindInFilesLineMatch(CMOXFindInFilesLineMatch* match) {
    if (!match) return false;
    if (!m_lines) m_lines = new CMOXFindInFilesLineMatchList();
    return m_lines->AddMOXFindInFilesLineMatch(match);
}

void CMOXFindInFilesFileMatch::SetFileListObj(CMOXFileListObj* item) {
    // Setting the item already held must do nothing, since the delete below would otherwise free
    // the very object about to be stored. Null is allowed and just drops the old item.
    if (item == m_file) return;
    delete m_file;
    m_file = item;
}

// The clone is made before the pointer overload deletes the old item, so even a reference to the
// item held now can be passed.
void CMOXFindInFilesFileMatch::SetFileListObj(const CMOXFileListObj& item) { SetFileListObj(item.Clone()); }

bool CMOXFindInFilesFileMatch::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned short>(m_flags);
    buffer += static_cast<int>(m_relevance);
    bool ok = true;
    buffer += static_cast<unsigned char>(m_lines ? 1 : 0);
    if (m_lines) ok = m_lines->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_file ? 1 : 0);
    // The item is written before ok is looked at, so a failure in the line list does not leave the
    // announced item out of the buffer.
    if (m_file) ok = m_file->WriteMembersToReqBuffer(buffer) && ok;
    return ok;
}

bool CMOXFindInFilesFileMatch::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The pointers below are overwritten with new objects, so what they hold now has to be deleted
    // first or it would leak.
    Clear();
    unsigned short flags = 0;
    int relevance = -1;
    if (!buffer.GetDetail(&flags) || !buffer.GetDetail(&relevance)) return false;
    m_flags = flags;
    m_relevance = relevance;
    unsigned char present = 0;
    if (!buffer.GetDetail(&present)) return false;
    if (present) {
        // The list is stored in m_lines before it is read, so after a failed read it still has an
        // owner and goes with the next Clear or the destructor.
        m_lines = new CMOXFindInFilesLineMatchList();
        if (!m_lines->ReadFromReqBuffer(buffer)) return false;
    }
    if (!buffer.GetDetail(&present)) return false;
    if (present) {
        // The item stays in the unique_ptr until it has been read in full; a failed read frees it
        // and leaves m_file null.
        std::unique_ptr<CMOXFileListObj> item(new CMOXFileListObj());
        if (!item->ReadMembersFromReqBuffer(buffer)) return false;
        m_file = item.release();
    }
    return true;
}

CMOXFindInFilesFileMatch* CMOXFindInFilesFileMatch::Clone() const {
    auto* copy = new CMOXFindInFilesFileMatch();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXFindInFilesFileMatch::CopyFrom(const CMOXFindInFilesFileMatch& other) {
    if (&other != this) CopyThroughBuffer(other, *this);
}

CMOXFindInFilesFileMatchList::~CMOXFindInFilesFileMatchList() = default;

bool CMOXFindInFilesFileMatchList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteList(*this, buffer, &CMOXFindInFilesFileMatchList::FetchMOXFindInFilesFileMatchAt);
}

bool CMOXFindInFilesFileMatchList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    return ReadRows(buffer, static_cast<uint32_t>(count), kFileMatchMinBytes);
}

void CMOXFindInFilesLineMatchList::CopyFrom(const CMOXFindInFilesLineMatchList& other) {
    // This test has to come before DeleteRows, which would otherwise empty the source of a self
    // copy before it is written.
    if (&other == this) return;
    DeleteRows();
    CZQReqBuffer buffer(150 * (other.GetCount() + 1), 1024);
    other.WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    ReadFromReqBuffer(buffer);
}

CMOXFindInFilesLineMatchList* CMOXFindInFilesLineMatchList::Clone() const {
    auto* copy = new CMOXFindInFilesLineMatchList();
    copy->CopyFrom(*this);
    return copy;
}

// A deep copy: the wire form of a file match includes its line list and file item, so the copies
// share no pointers with other.
void CMOXFindInFilesFileMatchList::CopyFrom(const CMOXFindInFilesFileMatchList& other) {
    if (&other == this) return;
    DeleteRows();
    CZQReqBuffer buffer(150 * (other.GetCount() + 1), 1024);
    other.WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    ReadFromReqBuffer(buffer);
}

CMOXFindInFilesFileMatchList* CMOXFindInFilesFileMatchList::Clone() const {
    auto* copy = new CMOXFindInFilesFileMatchList();
    copy->CopyFrom(*this);
    return copy;
}

// ---------------------------------------------------------------- patterns

namespace {

// The code points of UTF-16 text, with the code unit each one starts at
// (and one more entry: the length).
std::wstring CodePoints(const std::u16string& text, std::vector<size_t>& unitOf) {
    // For the units 0061 D83D DE00 0062 the result has three characters and unitOf becomes 0, 1,
    // 3, 4: the pair takes one entry, and the 4 is the length.
    std::wstring out;
    unitOf.clear();
    for (size_t i = 0; i < text.size();) {
        unitOf.push_back(i);
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            out.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
            i += 2;
        } else {
            // A surrogate without its partner lands here too and is kept as a character of its
            // own, so no unit of the text is lost.
            out.push_back(static_cast<wchar_t>(c));
            ++i;
        }
    }
    // The extra entry lets a hit that reaches the end of the text look up its end like any other.
    unitOf.push_back(text.size());
    return out;
}

// The reverse of the pairing in CodePoints: 0x1F600 less 0x10000 is 0xF600, whose upper bits give
// D83D and whose lower ten bits give DE00. The caller has to rule out values above 0x10FFFF and
// surrogates.
void AppendUtf16(std::u16string& out, uint32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// The bytes of a line as text: UTF-8 when they are, else Windows-1252 when
// they look like it, else the local 8-bit encoding.
CZQString DecodeLine(const char* bytes, unsigned int count) {
    CZQString text;
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes);
    if (count == 0) return text;
    if (CZQString::IsLegalUTF8String(raw, count))
        text.SetFromUTF8WithLength(raw, count);
    else if (CZQString::IsProbableWindows1252String(bytes, count))
        text.SetFromWindows1252(bytes, count);
    else
        text.SetFromLocal8Bit(bytes, count);
    return text;
}

}  // namespace

// Decodes one sequence per pass. C3 A9 has one further byte: the lead gives 3, and (3 << 6) | 0x29
// is 0xE9. A sequence that breaks off, at the end of the text or at a byte that is no
// continuation, counts as invalid.
std::u16string MOXUtf16FromUtf8(const CZQString& text) {
    std::u16string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.GetSafeStringPtr());
    const size_t n = text.GetLength();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        // The 9 marks a byte that cannot start a sequence, such as a stray continuation byte; the
        // test for extra <= 3 then rejects it.
        size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra <= 3;
        for (size_t k = 1; ok && k <= extra; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\xFFFD');
            // Only the one byte is skipped, so the next is tried as a new start. E2 41 gives
            // U+FFFD and then the letter A, and the surrogate ED A0 80 gives three U+FFFD.
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += extra + 1;
    }
    return out;
}

// The pattern goes through the same conversion as the lines, so both are compared in the same kind
// of characters. A syntax error is caught here and only recorded in m_valid, which the two search
// methods test before they use m_regex.
CMOXFindInFilesRegex::CMOXFindInFilesRegex(const CZQString& pattern, bool matchCase) {
    std::vector<size_t> units;
    const std::wstring wide = CodePoints(MOXUtf16FromUtf8(pattern), units);
    try {
        auto flags = std::regex_constants::ECMAScript;
        if (!matchCase) flags |= std::regex_constants::icase;
        m_regex.assign(wide, flags);
        m_valid = true;
    } catch (const std::regex_error&) {
        m_valid = false;
    }
}

bool CMOXFindInFilesRegex::MatchesWholeLine(const std::u16string& line) const {
    if (!m_valid) return false;
    std::vector<size_t> units;
    const std::wstring wide = CodePoints(line, units);
    // The expression has to cover the line from end to end: foo matches the line foo but not foo
    // bar.
    return std::regex_match(wide, m_regex);
}

// Both from and the results count UTF-16 units, while the search runs on characters. With unitOf
// 0, 1, 3, 4 and from 3, the search starts at character 2; a hit of one character there gives
// start 3 and length 4 - 3 = 1. A from equal to the line's size is allowed and searches the empty
// rest.
bool CMOXFindInFilesRegex::FindIn(const std::u16string& line, size_t from, size_t& start, size_t& length) const {
    if (!m_valid || from > line.size()) return false;
    std::vector<size_t> unitOf;
    const std::wstring wide = CodePoints(line, unitOf);
    // A from that falls inside a surrogate pair moves on to the next whole character.
    const size_t first = static_cast<size_t>(std::lower_bound(unitOf.begin(), unitOf.end(), from) - unitOf.begin());
    std::wsmatch hit;
    // When the search starts inside the line, the flag tells the regex that a character stands
    // before it. Word boundaries are then judged against that character, and ^ does not take the
    // middle of the line for its start.
    const auto flags = first > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
    if (!std::regex_search(wide.begin() + static_cast<std::ptrdiff_t>(first), wide.end(), hit, m_regex, flags))
        return false;
    // The position in hit is relative to where the search began, hence the added first.
    const size_t at = first + static_cast<size_t>(hit.position(0));
    start = unitOf[at];
    length = unitOf[at + static_cast<size_t>(hit.length(0))] - start;
    return true;
}

// ---------------------------------------------------------------- scanning

bool CMOXFindInFilesFileMatch::ReadLineFromFile(CZQFile& file, CZQString& text, bool& cut) {
    // A chunk usually reaches past the line's end, so the line's start and the bytes it used are
    // tracked and the file is set back to start + length. For "ab\r\n" at position 10, length
    // becomes 4, the text is "ab" and the file is left at 14.
    const long long start = file.GetPosition64();
    text = CZQString();
    cut = false;
    long long length = 0;
    for (;;) {
        char buffer[kChunkBytes + 1];
        std::memset(buffer, 0, sizeof buffer);
        // A read error reads nothing and leaves its text on the file.
        const unsigned int got = file.Read(buffer, kChunkBytes);
        if (got == 0) return true;
        // The count stops at the first NUL, and the newline is looked for only before it. A NUL
        // after the newline therefore does not spoil this line; the call that reads the next line
        // meets it.
        const size_t textBytes = ::strnlen(buffer, got);
        if (const char* newline = static_cast<const char*>(std::memchr(buffer, '\n', textBytes))) {
            const size_t before = static_cast<size_t>(newline - buffer);
            length += static_cast<long long>(before) + 1;
            // A cut line already has its text from the first chunk; later chunks only serve to
            // find the newline.
            if (!cut) {
                size_t keep = before;
                // One carriage return belongs to the line end. The test on keep protects an empty
                // line, where there is no byte before the newline.
                if (keep >= 1 && buffer[keep - 1] == '\r') --keep;
                text = DecodeLine(buffer, static_cast<unsigned int>(keep));
            }
            file.SeekTo64(start + length);
            return true;
        }
        length += got;
        if (textBytes < got) {
            file.SeekTo64(start + length);
            return false;
        }
        if (!cut) text = DecodeLine(buffer, got);
        // A short chunk is the file's last line, without a newline; the
        // short read marked the end of the file.
        if (got < kChunkBytes) return true;
        // A full chunk without a newline marks the line as cut even if the newline is the very
        // next byte: 1,000 bytes of text keep their text whole but still count as cut.
        cut = true;
    }
}

CMOXFindInFilesFileMatch* CMOXFindInFilesFileMatch::FindMatchingLinesInFile(CZQFile& file,
                                                                             const CMOXFindInFilesPattern& pattern,
                                                                             bool wholeLine) {
    // A file that is already open is turned down and left open, since closing it is up to whoever
    // opened it.
    if (file.IsOpen() || !file.Open(CZQFile::kOpenReadOnly)) return nullptr;
    const CZQFile::fileBOM mark = file.GetFileBOM();
    // The scan splits at single newline bytes and takes a NUL for a sign of non-text, and UTF-16
    // has a zero byte in each ASCII character, so marked files are refused before the first line
    // is read.
    if (mark == CZQFile::fbUTF16LE || mark == CZQFile::fbUTF16BE || !file.SeekToBegin()) {
        file.Close();
        return nullptr;
    }
    std::unique_ptr<CMOXFindInFilesFileMatch> result;
    // Creates the result on first need, so a file with nothing to report never gets one and the
    // method returns null.
    auto made = [&result]() {
        if (!result) result.reset(new CMOXFindInFilesFileMatch());
        return result.get();
    };
    bool anyCut = false, lineLimit = false;
    uint32_t number = 0;
    while (file.GetErrorText().IsEmpty() && !file.IsEOF()) {
        CZQString text;
        bool cut = false;
        if (!ReadLineFromFile(file, text, cut)) {
            // Not a text file: nothing it matched counts.
            result.reset();
            break;
        }
        // A cut line is still searched, but only in the part that was kept.
        if (cut) anyCut = true;
        if (++number > kMaxScannedLines) {
            lineLimit = true;
            break;
        }
        const std::u16string line = MOXUtf16FromUtf8(text);
        if (wholeLine) {
            if (pattern.MatchesWholeLine(line)) {
                auto* match = new CMOXFindInFilesLineMatch();
                match->m_lineNumber = number;
                match->m_text = text;
                made()->AddFindInFilesLineMatch(match);
            }
            // Whole-line mode stops as soon as the 100th match is stored. It has not looked
            // further, so it cannot tell whether more would follow and sets no flag.
            if (result && result->GetMatchedLinesCount() >= kMaxMatchedLines) break;
            continue;
        }
        std::unique_ptr<CMOXFindInFilesLineMatch> match;
        size_t from = 0, at = 0, length = 0;
        // An empty hit ends the search of this line, because from would not move and the same hit
        // would come back forever.
        while (pattern.FindIn(line, from, at, length) && length > 0) {
            if (!match) {
                match.reset(new CMOXFindInFilesLineMatch());
                match->m_lineNumber = number;
                match->m_text = text;
            }
            // The range counts units of the UTF-16 line although m_text keeps the UTF-8 text. In
            // "é=1" the digit is stored as 2 and 3, even though it is byte 3 of the text.
            match->AddOffset(static_cast<uint32_t>(at), static_cast<uint32_t>(at + length));
            // Going on behind the hit keeps ranges from overlapping: aa in aaaa gives 0 to 2 and 2
            // to 4.
            from = at + length;
            // Hits of at least one unit that do not overlap cannot outnumber the units of the
            // line, so this bounds the loop whatever the pattern returns.
            if (match->m_starts.GetCount() >= line.size()) break;
        }
        if (!match) continue;
        // Tested only once a further line has matched, so the flag means that a 101st matching
        // line exists. That line is not stored, and the unique_ptr frees it.
        if (result && result->GetMatchedLinesCount() >= kMaxMatchedLines) {
            result->m_flags |= kTooManyLines;
            break;
        }
        made()->AddFindInFilesLineMatch(match.release());
    }
    file.Close();
    // A flag alone is worth reporting, so here a result can come into being that holds no lines.
    if (anyCut) made()->m_flags |= kLineCut;
    if (lineLimit) made()->m_flags |= kLineLimitReached;
    return result.release();
}
