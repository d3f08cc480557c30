/*
 * Fills in text forms: a growable byte buffer in which codes are found and overwritten with
 * values. When m_useCache is set and a code begins with kEscape, the search walks an ascending
 * list of the offsets of kEscape bytes; other codes are looked for in the buffer itself, byte by
 * byte if they are single-byte text and through lower-cased copies if not. Edits go through
 * Protected_ReplaceCharsAtOffset, which moves the tail and updates the list, while
 * ReplaceManyOccurrences rebuilds text and list in one go. The list must match the buffer whenever
 * a cached search runs.
 */
#include "foundation/records/CRecordForm.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBlock = 512;

// Callers add their slack first, which turns this into rounding up: 600 + 511 = 1111 gives 1024.
int32_t RoundDown(int64_t n) {
    return static_cast<int32_t>(n - n % kBlock);
}

// True for an empty text as well; text must not be null.
bool IsSingleByteText(const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
        if (*p >= 0x80) return false;
    return true;
}

// Counts up to the first NUL, so a value cannot carry bytes beyond one; null counts as empty.
int32_t Len(const char* text) {
    return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
}

// The caller makes sure that codeLength bytes follow form. The casts matter because tolower is
// undefined for negative char values.
bool SingleByteMatchAt(const char* form, const char* code, int32_t codeLength) {
    for (int32_t i = 0; i < codeLength; ++i)
        if (std::tolower(static_cast<unsigned char>(form[i])) != std::tolower(static_cast<unsigned char>(code[i])))
            return false;
    return true;
}

// Characters that begin among the first n bytes of a text of length bytes,
// decoded as a case change decodes them (an illegal byte is one character).
uint32_t CharsBefore(const char* text, uint32_t length, uint32_t n) {
    uint32_t chars = 0;
    unsigned short unit = 0;
    for (uint32_t i = 0; i < n && i < length; ++chars) {
        const int k = CZQString::UTF8CharToUCS2Char(reinterpret_cast<const unsigned char*>(text + i), length - i,
                                                    &unit);
        // A failed decode still advances by one byte, so the loop always ends. If é takes two
        // bytes, the first three bytes of éab give 2 characters.
        i += k > 0 ? static_cast<uint32_t>(k) : 1u;
    }
    return chars;
}

// Byte offset of the character with the given index, decoded the same way
// (length when past the end).
uint32_t ByteOfChar(const char* text, uint32_t length, uint32_t charIndex) {
    unsigned short unit = 0;
    uint32_t i = 0;
    for (uint32_t chars = 0; i < length && chars < charIndex; ++chars) {
        const int k = CZQString::UTF8CharToUCS2Char(reinterpret_cast<const unsigned char*>(text + i), length - i,
                                                    &unit);
        i += k > 0 ? static_cast<uint32_t>(k) : 1u;
    }
    // The last step may overshoot when a sequence is cut off at the end, hence the clamp.
    return i < length ? i : length;
}

// The wide parameter holds both int and unsigned int without change.
std::string NumberText(long long v) {
    return std::to_string(v);
}

}  // namespace

// ---------------------------------------------------------------------------
// CCharOffsetCache

CCharOffsetCache::CCharOffsetCache() : m_offsets(4) {}

CCharOffsetCache::~CCharOffsetCache() = default;

int32_t CCharOffsetCache::GetOffsetAt(uint32_t index) const {
    // Preset so that an index for which FetchItemAt stores nothing reads as -1, which
    // FindFieldCodeOffset skips.
    int32_t v = -1;
    m_offsets.FetchItemAt(index, &v);
    return v;
}

// The offsets stay in ascending order: each is inserted at its sorted place.
void CCharOffsetCache::AddOffset(int32_t offset) {
    // For an offset above all others LowerBound gives count + 1, which appends it.
    m_offsets.InsertItemsAt(1, LowerBound(offset), &offset);
}

// Empties the array and refills it in one pass from the front, so the result is already sorted. A
// null text leaves it empty, which Detach relies on.
void CCharOffsetCache::Protected_BuildOffsetList(const char* text, int32_t length, CAdvDynamicArray& array) const {
    array.RemoveItemsAt(array.GetCount(), 1);
    for (int32_t i = 0; text != nullptr && i < length; ++i)
        if (text[i] == kEscape) array.InsertItemsAt(1, LArray::index_Last, &i);
}

void CCharOffsetCache::BuildOffsetList(const CRecordForm& form) {
    Protected_BuildOffsetList(form.GetBuffer(), form.GetLength(), m_offsets);
}

// Binary search for the 1-based position of the first offset not below from, or count + 1 when
// there is none. With 3, 10, 20 and from = 10, mid 2 sets high to 2, mid 1 sets low to 2, and the
// result is 2. It needs the list in ascending order.
uint32_t CCharOffsetCache::LowerBound(int32_t from) const {
    uint32_t low = 1;
    uint32_t high = m_offsets.GetCount() + 1;
    while (low < high) {
        uint32_t mid = (low + high) / 2;
        if (GetOffsetAt(mid) < from)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

bool CCharOffsetCache::IsAMatch(const CRecordForm& form, const char* code, int32_t offset) {
    const int32_t codeLength = Len(code);
    if (form.GetLength() == 0 || form.GetBuffer() == nullptr || offset < 0) return false;
    // Added in 64 bits so that a large offset cannot wrap and pass the test.
    if (static_cast<int64_t>(offset) + codeLength > form.GetLength()) return false;
    const char* at = form.GetBuffer() + offset;
    if (IsSingleByteText(code)) return SingleByteMatchAt(at, code, codeLength);
    // Takes as many bytes from the form as the code has. Both scratch strings are overwritten
    // here, so nothing may be kept in them between calls.
    m_scratch1.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(at), static_cast<unsigned>(codeLength));
    m_scratch2 = code;
    return m_scratch1.Compare(m_scratch2, true) == 0;
}

// Looks only at listed offsets, so a code that does not begin with kEscape cannot be found
// elsewhere in the text. The first match at or after from wins; -1 means none.
int32_t CCharOffsetCache::FindFieldCodeOffset(const CRecordForm& form, const char* code, int32_t from) {
    if (code == nullptr) return -1;
    for (uint32_t i = LowerBound(from); i <= m_offsets.GetCount(); ++i) {
        int32_t offset = GetOffsetAt(i);
        if (offset >= 0 && offset >= from && IsAMatch(form, code, offset)) return offset;
    }
    return -1;
}

// Works on the list alone, with at and oldLength in the coordinates before the edit. For offsets
// 2, 8, 15 and four bytes at 8 replaced by six without kEscape, 8 is dropped and 15 becomes 17.
void CCharOffsetCache::UpdateOffsetListAfterReplacement(int32_t at, int32_t oldLength, const char* newText) {
    const int32_t newLength = Len(newText);
    const int32_t delta = newLength - oldLength;
    // Offsets inside the replaced span go; those behind it move by delta,
    // which keeps them in order.
    const uint32_t first = LowerBound(at);
    const uint32_t behind = LowerBound(at + oldLength);
    if (behind > first) m_offsets.RemoveItemsAt(behind - first, first);
    if (delta != 0) {
        // After the removal, first is the position of the first offset behind the span, so the
        // shift starts there.
        for (uint32_t i = first; i <= m_offsets.GetCount(); ++i) *static_cast<int32_t*>(m_offsets.GetItemPtr(i)) += delta;
    }
    // The new text's own kEscape bytes are added after the shift, since their offsets are already
    // final. Counting insertAt up keeps them in order ahead of the moved ones.
    uint32_t insertAt = first;
    for (int32_t k = 0; k < newLength; ++k) {
        if (newText[k] != kEscape) continue;
        int32_t offset = at + k;
        m_offsets.InsertItemsAt(1, insertAt++, &offset);
    }
}

bool CCharOffsetCache::ReplaceFieldCode(CRecordForm& form, const char* code, const char* value) {
    // Searches from the start of the form, so repeated calls replace one occurrence after another,
    // including codes that an earlier value brought in.
    int32_t offset = FindFieldCodeOffset(form, code, 0);
    if (offset < 0) return false;
    return form.Protected_ReplaceCharsAtOffset(offset, Len(code), value, true);
}

bool CCharOffsetCache::Protected_ReplaceFieldCode(CRecordForm& form, const char* code, const char* value,
                                                  int32_t from, int32_t* offsetOut) {
    int32_t offset = FindFieldCodeOffset(form, code, from);
    // A miss stores 0, which is also a valid offset; only the return value tells the two apart.
    if (offsetOut != nullptr) *offsetOut = offset < 0 ? 0 : offset;
    if (offset < 0) return false;
    return form.Protected_ReplaceCharsAtOffset(offset, Len(code), value, true);
}

uint32_t CCharOffsetCache::ReplaceAllFieldCodes(CRecordForm& form, const char* code, const char* value) {
    // An empty code would match at a kEscape byte without removing anything, and the loop would
    // meet that same byte again after every insertion.
    if (code == nullptr || *code == '\0') return 0;
    if (value == nullptr) value = "";
    const int32_t valueLength = Len(value);
    uint32_t count = 0;
    int32_t pos = 0;
    for (;;) {
        int32_t offset = FindFieldCodeOffset(form, code, pos);
        if (offset < 0) break;
        if (!form.Protected_ReplaceCharsAtOffset(offset, Len(code), value, true)) break;
        ++count;
        // Continues behind the inserted value, so a value that contains the code is not expanded
        // again and the loop ends.
        pos = offset + valueLength;
    }
    return count;
}

// ---------------------------------------------------------------------------
// CRecordForm

CRecordForm::CRecordForm() = default;

// With a null text the form has no buffer, and Append reports kNoBuffer until IRecordForm runs.
// Otherwise %25 becomes a percent sign in a single pass: %2525 turns into %25, not into one sign.
CRecordForm::CRecordForm(const char* text) {
    if (text == nullptr) return;
    IRecordForm(text, Len(text), 0);
    ReplaceAll("%25", "%");
}

CRecordForm::~CRecordForm() {
    FreeBuffer();
}

// Storage comes from realloc and so goes back through free. The offset list is left as it was;
// callers that go on using the form must rebuild it.
void CRecordForm::FreeBuffer() {
    std::free(m_buffer);
    m_buffer = nullptr;
    m_capacity = 0;
    m_length = 0;
}

void CRecordForm::GrowTo(int32_t capacity) {
    // At least one byte so that a form always has storage once created.
    void* p = std::realloc(m_buffer, static_cast<size_t>(capacity > 0 ? capacity : 1));
    // The old block is still owned by m_buffer here, so a failed growth loses no text. On success
    // the block may have moved, and pointers from earlier finds are no longer valid.
    if (p == nullptr) throw std::bad_alloc();
    m_buffer = static_cast<char*>(p);
    m_capacity = capacity;
}

void CRecordForm::IRecordForm(const char* source, int32_t sourceLength, int32_t extra) {
    if (sourceLength < 0) sourceLength = 0;
    if (extra < 0) extra = 0;
    // The old buffer is freed before the copy, so source must not point into this form.
    FreeBuffer();
    // Rounds up to whole blocks: 512 bytes stay 512 and 513 become 1024. An exact fit leaves no
    // spare byte; the append and replace methods grow the buffer when they need one.
    GrowTo(RoundDown(static_cast<int64_t>(sourceLength) + extra + 511));
    if (source != nullptr && sourceLength > 0) std::memcpy(m_buffer, source, static_cast<size_t>(sourceLength));
    // A null source still reserves the requested room but leaves the form empty.
    m_length = source != nullptr ? sourceLength : 0;
    if (m_useCache) m_cache.BuildOffsetList(*this);
}

// Replaces oldLength bytes at offset by text; a null text deletes them. A range outside the form
// returns false with nothing changed. text must not point into the buffer, which may move or be
// shifted before the copy.
bool CRecordForm::Protected_ReplaceCharsAtOffset(int32_t offset, int32_t oldLength, const char* text,
                                                 bool updateCache) {
    if (m_buffer == nullptr || offset < 0 || oldLength < 0 || static_cast<int64_t>(offset) + oldLength > m_length)
        return false;
    if (text == nullptr) text = "";
    const int32_t textLength = Len(text);
    const int32_t delta = textLength - oldLength;
    // Growing already at equality keeps the new length below the capacity. A new length of 512
    // gives room for 1024, and 1000 also gives 1024.
    if (static_cast<int64_t>(m_length) + delta >= m_capacity)
        GrowTo(RoundDown(static_cast<int64_t>(m_length) + delta + 512));
    // The tail moves before the new bytes are written, or a longer text would overwrite its start.
    // Source and target may overlap, hence memmove, and m_length must still be the old length
    // here.
    if (delta != 0)
        std::memmove(m_buffer + offset + textLength, m_buffer + offset + oldLength,
                     static_cast<size_t>(m_length - offset - oldLength));
    if (textLength > 0) std::memcpy(m_buffer + offset, text, static_cast<size_t>(textLength));
    if (updateCache) m_cache.UpdateOffsetListAfterReplacement(offset, oldLength, text);
    m_length += delta;
    return true;
}

uint32_t CRecordForm::Append(char c) {
    if (m_buffer == nullptr) return kNoBuffer;
    if (m_length + 1 >= m_capacity) GrowTo(RoundDown(static_cast<int64_t>(m_length) + 513));
    m_buffer[m_length] = c;
    // The index before the increment is the offset of c.
    if (c == CCharOffsetCache::kEscape && m_useCache) m_cache.AddOffset(m_length);
    ++m_length;
    return kDone;
}

uint32_t CRecordForm::Append(const char* text) {
    if (m_buffer == nullptr) return kNoBuffer;
    if (text == nullptr || *text == '\0') return kDone;
    // An insertion at the end that removes nothing, so growth and list upkeep are shared with the
    // replacements.
    Protected_ReplaceCharsAtOffset(m_length, 0, text, m_useCache);
    return kDone;
}

char* CRecordForm::GetFormOutput() {
    if (m_buffer == nullptr) return nullptr;
    // The NUL counts in m_length, and testing the last byte keeps a second call from adding
    // another. Text appended later would stand behind it, so finish the form first.
    if (m_length == 0 || m_buffer[m_length - 1] != '\0') Append('\0');
    return m_buffer;
}

// Ownership passes to the caller, who must release the block with free. The form is left without a
// buffer, and the result is null if it had none.
char* CRecordForm::Detach() {
    char* out = GetFormOutput();
    m_buffer = nullptr;
    m_capacity = 0;
    m_length = 0;
    // With the buffer gone this empties the list, so no offsets of the detached text remain.
    m_cache.BuildOffsetList(*this);
    return out;
}

uint32_t CRecordForm::ReplaceCharsAtOffset(int32_t offset, int32_t length, const char* text) {
    return Protected_ReplaceCharsAtOffset(offset, length, text, m_useCache) ? kDone : kNotFound;
}

// position gives the byte to start from and, after a replacement, receives the one behind the
// inserted value; on a miss it keeps its value. This lets callers loop without searching their own
// insertions.
uint32_t CRecordForm::ReplaceWithFinder(const char* code, const char* value, int32_t* position, bool singleByte) {
    if (code == nullptr) return kNotFound;
    int32_t start = position != nullptr ? *position : 0;
    if (m_buffer == nullptr) return kNoBuffer;
    if (value == nullptr) value = "";
    if (start < 0) start = 0;
    int32_t offset = -1;
    int32_t span = Len(code);
    if (singleByte) {
        const char* p = FindNonUnicodeFieldCode(code, start, false);
        if (p != nullptr) offset = static_cast<int32_t>(p - m_buffer);
    } else if (!FindStringSpan(code, start, false, offset, span)) {
        offset = -1;
    }
    if (offset < 0 || span == 0) return kNotFound;
    Protected_ReplaceCharsAtOffset(offset, span, value, m_useCache);
    if (position != nullptr) *position = offset + Len(value);
    return kDone;
}

uint32_t CRecordForm::Replace(const char* code, const char* value, int32_t* position) {
    // This branch replaces the first occurrence in the form, neither reads nor sets position, and
    // returns kDone whether or not the code occurs.
    if (code != nullptr && m_useCache && code[0] == CCharOffsetCache::kEscape) {
        m_cache.ReplaceFieldCode(*this, code, value);
        return kDone;
    }
    if (code == nullptr) return kNotFound;
    return ReplaceWithFinder(code, value, position, IsSingleByteText(code));
}

uint32_t CRecordForm::Replace(const char* code, int number, int32_t* position) {
    // The temporary string lives until the end of the statement, so its pointer is valid
    // throughout the call.
    return Replace(code, NumberText(number).c_str(), position);
}

uint32_t CRecordForm::Replace(const char* code, unsigned int number, int32_t* position) {
    return Replace(code, NumberText(number).c_str(), position);
}

uint32_t CRecordForm::ReplaceXtoE(const char* code, const char* value) {
    // XtoE runs on a local copy, so the caller's text stays as it is.
    CZQString escaped(value != nullptr ? value : "");
    escaped.XtoE();
    return Replace(code, escaped.GetSafeStringPtr(), nullptr);
}

uint32_t CRecordForm::ReplaceNonUnicodeFieldCode(const char* code, const char* value, int32_t* position) {
    // Forces the byte search even for a code with bytes above 0x7F and never takes the cached
    // branch.
    return ReplaceWithFinder(code, value, position, true);
}

uint32_t CRecordForm::ReplaceAll(const char* code, const char* value) {
    if (code != nullptr && m_useCache && code[0] == CCharOffsetCache::kEscape) {
        m_cache.ReplaceAllFieldCodes(*this, code, value);
        return kDone;
    }
    const bool singleByte = code != nullptr && IsSingleByteText(code);
    int32_t position = 0;
    // Codes that qualify for the cached branch of Replace have returned above, so position is
    // honoured here. The first result is kept apart: a miss now means that the code does not
    // occur.
    uint32_t first = singleByte ? ReplaceNonUnicodeFieldCode(code, value, &position) : Replace(code, value, &position);
    if (first != kDone) return first;
    for (;;) {
        uint32_t r = singleByte ? ReplaceNonUnicodeFieldCode(code, value, &position) : Replace(code, value, &position);
        // A miss after at least one replacement is the normal end and becomes kDone; other results
        // pass through.
        if (r != kDone) return r == kNotFound ? kDone : r;
    }
}

uint32_t CRecordForm::ReplaceAll(const char* code, int number) {
    return ReplaceAll(code, NumberText(number).c_str());
}

uint32_t CRecordForm::ReplaceAll(const char* code, unsigned int number) {
    return ReplaceAll(code, NumberText(number).c_str());
}

uint32_t CRecordForm::ReplaceAllXtoE(const char* code, const char* value) {
    CZQString escaped(value != nullptr ? value : "");
    escaped.XtoE();
    return ReplaceAll(code, escaped.GetSafeStringPtr());
}

uint32_t CRecordForm::ReplaceAllNonUnicodeFieldCode(const char* code, const char* value) {
    int32_t position = 0;
    uint32_t first = ReplaceNonUnicodeFieldCode(code, value, &position);
    if (first != kDone) return first;
    for (;;) {
        uint32_t r = ReplaceNonUnicodeFieldCode(code, value, &position);
        if (r != kDone) return r == kNotFound ? kDone : r;
    }
}

// Compares exact bytes, case included, and assembles the new text in one pass instead of moving
// the tail for every match. Returns the number of replacements.
uint32_t CRecordForm::ReplaceManyOccurrences(const char* code, const char* value) {
    if (code == nullptr || *code == '\0' || m_buffer == nullptr) return 0;
    if (value == nullptr) value = "";
    const int32_t codeLength = Len(code);
    const int32_t valueLength = Len(value);
    std::vector<int32_t> matches;
    for (int32_t i = 0; i + codeLength <= m_length;) {
        if (std::memcmp(m_buffer + i, code, static_cast<size_t>(codeLength)) == 0) {
            matches.push_back(i);
            // Jumping over the match keeps matches from overlapping: aa in aaaaa is found at 0 and
            // 2.
            i += codeLength;
        } else {
            ++i;
        }
    }
    if (matches.empty()) return 0;
    const int64_t n = static_cast<int64_t>(matches.size());
    // Three matches of a 4-byte code with a 6-byte value take 20 bytes to 20 + 3 * 2 = 26.
    const int64_t newLength = m_length + n * (valueLength - codeLength);
    std::string rebuilt;
    rebuilt.reserve(static_cast<size_t>(newLength));
    int32_t from = 0;
    for (int32_t m : matches) {
        rebuilt.append(m_buffer + from, static_cast<size_t>(m - from));
        rebuilt.append(value, static_cast<size_t>(valueLength));
        from = m + codeLength;
    }
    rebuilt.append(m_buffer + from, static_cast<size_t>(m_length - from));
    // An equal or shorter value gives a text no longer than before, which fits the present
    // storage.
    if (valueLength > codeLength) GrowTo(RoundDown(newLength + 512));
    std::memcpy(m_buffer, rebuilt.data(), rebuilt.size());
    m_length = static_cast<int32_t>(newLength);
    // Every offset behind the first match may have changed, so the list is built afresh.
    m_cache.BuildOffsetList(*this);
    return static_cast<uint32_t>(n);
}

char* CRecordForm::FindNonUnicodeFieldCode(const char* code, int32_t from, bool backwards) const {
    if (code == nullptr || m_buffer == nullptr) return nullptr;
    const int32_t codeLength = Len(code);
    // An empty code never matches, which keeps the replace loops from inserting without end.
    if (codeLength == 0 || codeLength > m_length) return nullptr;
    if (!backwards) {
        for (int32_t i = from < 0 ? 0 : from; i + codeLength <= m_length; ++i)
            if (SingleByteMatchAt(m_buffer + i, code, codeLength)) return m_buffer + i;
        return nullptr;
    }
    // Backwards, a match must end at or before from: with from = 10 and a 3-byte code the first
    // try is at 7. The cap keeps the comparison inside the form when from lies beyond it.
    int32_t start = from - codeLength;
    if (start > m_length - codeLength) start = m_length - codeLength;
    for (int32_t i = start; i >= 0; --i)
        if (SingleByteMatchAt(m_buffer + i, code, codeLength)) return m_buffer + i;
    return nullptr;
}

bool CRecordForm::FindStringSpan(const char* code, int32_t from, bool backwards, int32_t& offset,
                                 int32_t& span) const {
    if (code == nullptr || m_buffer == nullptr || m_length == 0) return false;
    CZQString lowerCode(code);
    lowerCode.MakeLower();
    CZQString lowerText;
    // Lowers the whole form on every call, so this search costs more than the single-byte one;
    // Replace and FindStringOffset use it only for codes with other characters.
    lowerText.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(m_buffer), static_cast<unsigned>(m_length));
    lowerText.MakeLower();
    const char* text = lowerText.GetSafeStringPtr();
    const int32_t textLength = static_cast<int32_t>(lowerText.GetLength());
    const char* needle = lowerCode.GetSafeStringPtr();
    const int32_t needleLength = static_cast<int32_t>(lowerCode.GetLength());
    if (needleLength == 0 || needleLength > textLength) return false;
    // The starting byte of the form is found in the lower-cased copy through
    // its character index too: before it, case changes may have altered
    // byte lengths, and a search from the wrong place could find again the
    // text it has just put in.
    const uint32_t formLength = static_cast<uint32_t>(m_length);
    // If the form begins with a three-byte character whose lower case takes one byte, offset 3 is
    // character 1 and becomes offset 1 in the copy.
    if (from > 0)
        from = static_cast<int32_t>(ByteOfChar(text, static_cast<uint32_t>(textLength),
                                               CharsBefore(m_buffer, formLength, static_cast<uint32_t>(from))));
    int32_t found = -1;
    if (!backwards) {
        for (int32_t i = from < 0 ? 0 : from; i + needleLength <= textLength && found < 0; ++i)
            if (std::memcmp(text + i, needle, static_cast<size_t>(needleLength)) == 0) found = i;
    } else {
        int32_t start = from - needleLength;
        if (start > textLength - needleLength) start = textLength - needleLength;
        for (int32_t i = start; i >= 0 && found < 0; --i)
            if (std::memcmp(text + i, needle, static_cast<size_t>(needleLength)) == 0) found = i;
    }
    if (found < 0) return false;
    // Map through character indices: case changes may alter byte lengths.
    const uint32_t lowered = static_cast<uint32_t>(textLength);
    // Goes back from the copy to the form, relying on the case change keeping the number of
    // characters. In the same example, ab found at 1 covers characters 1 and 2, so begin is 3, end
    // is 5 and span is 2.
    uint32_t firstChar = CharsBefore(text, lowered, static_cast<uint32_t>(found));
    uint32_t endChar = CharsBefore(text, lowered, static_cast<uint32_t>(found + needleLength));
    uint32_t begin = ByteOfChar(m_buffer, formLength, firstChar);
    uint32_t end = ByteOfChar(m_buffer, formLength, endChar);
    offset = static_cast<int32_t>(begin);
    span = static_cast<int32_t>(end - begin);
    return true;
}

char* CRecordForm::FindString(const char* code, int32_t from, bool backwards) const {
    int32_t offset = -1;
    int32_t span = 0;
    // The span is dropped here; to overwrite the match use FindStringSpan, as the code's own
    // length may not fit it. The pointer is valid until the buffer next changes.
    return FindStringSpan(code, from, backwards, offset, span) ? m_buffer + offset : nullptr;
}

int32_t CRecordForm::FindStringOffset(const char* code, int32_t from, bool backwards) {
    if (code == nullptr) return -1;
    // The cached search only runs forwards, so backward searches scan the buffer even for codes
    // that begin with kEscape.
    if (!backwards && m_useCache && code[0] == CCharOffsetCache::kEscape)
        return m_cache.FindFieldCodeOffset(*this, code, from);
    const char* p = IsSingleByteText(code) ? FindNonUnicodeFieldCode(code, from, backwards)
                                           : FindString(code, from, backwards);
    return p != nullptr ? static_cast<int32_t>(p - m_buffer) : -1;
}

bool CRecordForm::GetStringAtOffset(int32_t offset, int32_t count, CZQString& out) const {
    out = "";
    // An empty or outside range is no error: out is left empty and the result is still true.
    if (m_buffer == nullptr || offset < 0 || count <= 0 || offset >= m_length) return true;
    // Compared by subtraction, since offset + count could overflow. count is in bytes, so the cut
    // may fall inside a multi-byte character.
    if (count > m_length - offset) count = m_length - offset;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(m_buffer + offset), static_cast<unsigned>(count));
    return true;
}
