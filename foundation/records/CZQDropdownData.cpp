/*
 * Keeps the entries of drop-down lists as parallel arrays, a 32-bit value and a string pointer at
 * the same 1-based position, and turns them into HTML options, a wire form and a script object
 * text, and back from the last two. Every insert and removal has to touch the arrays at one
 * position, so the sorted and appending adds all go through AddEntryAt. Position 0 means no
 * selection or not found. The plain class owns its strings, the extended class adds a third array
 * of values, and the pointer class only borrows the caller's strings. A list class owns whole
 * dropdowns and copies them through their wire form.
 */
#include "foundation/records/CZQDropdownData.h"

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/CZQStringSortedList.h"
#include "foundation/containers/USortedList.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Bytes that every entry takes on the wire: the value and the string length.
const uint32_t kMinEntryWireSize = 8;

// Takes the length from the string instead of looking for a terminator, so zero bytes inside the
// text are kept.
std::string Bytes(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

void SetUTF8(CZQString& out, const std::string& s) {
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned int>(s.size()));
}

// The text escaped for HTML content and double-quoted attributes.
std::string EscapedHTML(const CZQString& text) {
    // XtoE changes a string in place, so the work is done on a copy and the stored entry keeps its
    // text.
    CZQString copy(text);
    copy.XtoE();
    // Escape a bare ampersand as well: "&" followed by an entity we wrote
    // stays, any other becomes "&amp;".
    std::string in = Bytes(copy), out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '&') {
            out += in[i];
            continue;
        }
        // Only these five spellings count as entities. In this loop "&lt;" keeps its ampersand,
        // while "a & b" becomes "a &amp; b" and "&nbsp;" becomes "&amp;nbsp;".
        static const char* const kEntities[] = {"&amp;", "&quot;", "&gt;", "&lt;", "&#39;"};
        bool entity = false;
        for (const char* e : kEntities) {
            // Near the end of the text compare sees only the bytes that are left, so a cut entity
            // such as "&am" does not match and its ampersand is escaped.
            if (in.compare(i, std::char_traits<char>::length(e), e) == 0) entity = true;
        }
        out += entity ? "&" : "&amp;";
    }
    return out;
}

// Option values are written signed: 0xFFFFFFFF gives "-1". The longest result has 11 characters,
// which fits the buffer with its terminator.
std::string SignedDecimal(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", static_cast<int32_t>(v));
    return buf;
}

// The script form writes the same value unsigned: 0xFFFFFFFF gives "4294967295", not the "-1" of
// the HTML form.
std::string UnsignedDecimal(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u", v);
    return buf;
}

// A text as the body of a single-quoted script string.
std::string EscapedScriptString(const std::string& in) {
    std::string out;
    out.reserve(in.size() + 8);
    // The unsigned type matters: as signed chars the bytes of multi-byte UTF-8 characters would be
    // negative, fall under the 0x20 test and be escaped instead of copied.
    for (unsigned char c : in) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\'': out += "\\'"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            // Angle brackets are written as hex escapes so that a text holding "</script>" cannot
            // end the script element around it.
            case '<': out += "\\x3C"; break;
            case '>': out += "\\x3E"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    // Always two hex digits, because ParseName takes exactly two after the x. Byte
                    // 1 becomes "\x01".
                    std::snprintf(buf, sizeof buf, "\\x%02X", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

// Gives -1 for a character that is no hex digit; ParseName tests for this before it combines two
// digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A fixed ASCII set, independent of the locale, that also takes negative char values, which
// isspace does not allow.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Strip(const std::string& s) {
    // The kept part is the half-open range a to b. For a text of blanks only, a reaches b and the
    // result is empty.
    size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a])) ++a;
    while (b > a && IsBlank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// Splits at the separator outside quoted parts (quotes with backslash escapes).
std::vector<std::string> SplitOutsideQuotes(const std::string& s, char separator, bool firstOnly) {
    // Returns at least one part. With a comma, "a,'b,c'" gives "a" and "'b,c'"; with a colon and
    // firstOnly, "k:1:2" gives "k" and "1:2". Quotes and escapes stay in the parts, since
    // ParseName decodes them later. An unclosed quote takes the rest of the text into the last
    // part.
    std::vector<std::string> parts;
    std::string cur;
    char quote = 0;
    bool split = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            cur += c;
            // A backslash is copied together with the character after it, so an escaped quote does
            // not close the quoted part.
            if (c == '\\' && i + 1 < s.size()) {
                cur += s[++i];
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        // A quote opens only at the start of a part, with nothing but blanks before it. The
        // apostrophe in a bare "it's" is therefore an ordinary character and does not hide later
        // separators.
        if ((c == '\'' || c == '"') && Strip(cur).empty()) {
            quote = c;
            cur += c;
            continue;
        }
        if (c == separator && !(firstOnly && split)) {
            parts.push_back(cur);
            cur.clear();
            split = true;
            continue;
        }
        cur += c;
    }
    // The last part is added even when it is empty, so "a," gives "a" and "".
    parts.push_back(cur);
    return parts;
}

// The name of a key/value piece: a quoted, escaped text, or a bare text
// trimmed of quotes at both ends.
std::string ParseName(const std::string& raw) {
    // Undoes EscapedScriptString: the quoted 'It\'s' gives It's. Anything after the closing quote
    // is ignored.
    std::string s = Strip(raw);
    if (s.size() >= 2 && (s[0] == '\'' || s[0] == '"')) {
        char q = s[0];
        std::string out;
        size_t i = 1;
        for (; i < s.size(); ++i) {
            char c = s[i];
            if (c == q) break;
            // A backslash that is the very last character has nothing to escape and is kept as it
            // is.
            if (c != '\\' || i + 1 >= s.size()) {
                out += c;
                continue;
            }
            char e = s[++i];
            switch (e) {
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'x':
                    // Here i stands on the x, so both digits must lie within the text. "\x3C"
                    // gives 3 * 16 + 12 = 60, the "<" sign.
                    if (i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
                        char v = static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
                        // An escaped zero byte is dropped, but its two digits are still skipped,
                        // so no zero gets into the name.
                        if (v != 0) out += v;
                        i += 2;
                    } else {
                        // Without two valid digits only the x is kept, and the characters after it
                        // are read as ordinary ones.
                        out += 'x';
                    }
                    break;
                default: out += e;
            }
        }
        if (i < s.size()) return out;  // closed quote
    }
    // Reached for bare texts and for a quote that never closes. The latter loses its outer quote
    // but keeps its backslashes undecoded, so "'ab" gives "ab".
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == '\'' || s[a] == '"')) ++a;
    while (b > a && (s[b - 1] == '\'' || s[b - 1] == '"')) --b;
    return s.substr(a, b - a);
}

}  // namespace

// ---------------------------------------------------------------------------
// CZQDropdownData

CZQDropdownData::CZQDropdownData() : m_data(4), m_texts() {}

// Deletes whatever m_texts still holds. A derived class that does not own its strings has to empty
// m_texts in its own destructor, which runs before this one.
CZQDropdownData::~CZQDropdownData() {
    for (uint32_t i = 1; i <= m_texts.GetCount(); ++i) delete TextAt(i);
    m_texts.Clear();
}

// Null stands both for a position that cannot be fetched and for an entry without a string, so
// callers test the result before using it.
const CZQString* CZQDropdownData::TextAt(uint32_t index) const {
    CZQString* p = nullptr;
    if (!m_texts.FetchItemAt(index, &p)) return nullptr;
    return p;
}

// Needed after edits that change string lengths in place, since the running total is otherwise
// adjusted only per entry. The sum is made in 64 bits and capped at INT32_MAX; ReallocHTMLStr uses
// it as an estimate only.
void CZQDropdownData::RecountTotal() {
    int64_t total = 0;
    for (uint32_t i = 1; i <= m_texts.GetCount(); ++i) {
        const CZQString* t = TextAt(i);
        if (t != nullptr) total += t->GetLength();
    }
    m_totalTextLength = total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

// Drops the pointers without deleting the strings. An owning class must delete them first, as
// ClearEntries does; the borrowing class calls this directly.
void CZQDropdownData::ForgetEntries() {
    m_texts.Clear();
    m_data.Clear();
    m_selectedIndex = 0;
    m_totalTextLength = 0;
}

// Takes the entry out of both arrays and hands its string back in text, leaving the decision to
// delete it to the caller. kAppend stands for the last entry; on an empty list it becomes 0 and
// the call fails.
bool CZQDropdownData::DetachEntryAt(uint32_t index, const CZQString*& text) {
    if (index == kAppend) index = GetCount();
    if (index == 0 || index > GetCount()) return false;
    if (m_selectedIndex == index) m_selectedIndex = 0;
    text = TextAt(index);
    m_data.RemoveItemsAt(1, index);
    m_texts.RemoveItemsAt(1, index);
    // The length is read here because the string still exists; the owning RemoveEntryAt deletes it
    // right after this call.
    if (text != nullptr) m_totalTextLength -= static_cast<int32_t>(text->GetLength());
    return true;
}

void CZQDropdownData::ClearEntries() {
    for (uint32_t i = 1; i <= m_texts.GetCount(); ++i) delete TextAt(i);
    ForgetEntries();
}

bool CZQDropdownData::RemoveEntryAt(uint32_t index) {
    const CZQString* t = nullptr;
    if (!DetachEntryAt(index, t)) return false;
    delete t;
    return true;
}

// Returns the 1-based position of the new entry. If either insertion throws, the copy is deleted
// and the arrays are put back to equal length.
uint32_t CZQDropdownData::AddEntryAt(uint32_t index, uint32_t data, const CZQString& text) {
    CZQString* copy = new CZQString(text);
    uint32_t at;
    try {
        at = m_data.InsertItemsAt(1, index, &data);
        try {
            // Uses the position the first insertion returned rather than index, so kAppend is
            // resolved once and value and text end up side by side.
            m_texts.InsertItemsAt(1, at, &copy);
        } catch (...) {
            // The value is already in place when the text insertion fails. Left there, it would
            // shift every later value against its text.
            m_data.RemoveItemsAt(1, at);
            throw;
        }
    } catch (...) {
        delete copy;
        throw;
    }
    // Counted only once both insertions have succeeded, so a failed add leaves the total
    // unchanged.
    m_totalTextLength += static_cast<int32_t>(copy->GetLength());
    return at;
}

uint32_t CZQDropdownData::AddEntry(uint32_t data, const CZQString& text) {
    return AddEntryAt(kAppend, data, text);
}

// Binary search for the insertion position, which needs a list already in CompareStrings order. lo
// and hi lie just outside the open range, and the result is the position after any equal texts.
// For "a", "c", "c", "e" and a new "c", mid runs through 2, 3 and 4, and 4 is returned.
uint32_t CZQDropdownData::SortedIndexByText(const CZQString& text) const {
    uint32_t n = GetCount();
    if (n == 0) return 1;
    uint32_t lo = 0, hi = n + 1;
    while (lo < hi - 1) {
        uint32_t mid = lo + (hi - lo) / 2;
        const CZQString* t = TextAt(mid);
        if (t == nullptr) break;
        if (CompareStrings(text, *t) == kCompareLess)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

// The same search over the values, compared unsigned, so 0xFFFFFFFF sorts last. With 5 and 9
// stored, a new 9 gets position 3, after the equal one.
uint32_t CZQDropdownData::SortedIndexByData(uint32_t data) const {
    uint32_t n = GetCount();
    if (n == 0) return 1;
    uint32_t lo = 0, hi = n + 1;
    while (lo < hi - 1) {
        uint32_t mid = lo + (hi - lo) / 2;
        uint32_t v = 0;
        if (!m_data.FetchItemAt(mid, &v)) break;
        if (v > data)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

uint32_t CZQDropdownData::AddEntrySortedByText(uint32_t data, const CZQString& text) {
    return AddEntryAt(SortedIndexByText(text), data, text);
}

uint32_t CZQDropdownData::AddEntrySortedByData(uint32_t data, const CZQString& text) {
    return AddEntryAt(SortedIndexByData(data), data, text);
}

// Both parts are fetched before anything is written, so text and data stay untouched on failure.
// data may be null when only the text is wanted.
bool CZQDropdownData::GetEntryAt(uint32_t index, uint32_t* data, CZQString& text) const {
    const CZQString* t = TextAt(index);
    uint32_t v = 0;
    if (t == nullptr || !m_data.FetchItemAt(index, &v)) return false;
    text = *t;
    if (data != nullptr) *data = v;
    return true;
}

bool CZQDropdownData::GetEntryDataAt(uint32_t index, uint32_t* data) const {
    if (data == nullptr) return false;
    uint32_t v = 0;
    if (!m_data.FetchItemAt(index, &v)) return false;
    *data = v;
    return true;
}

// Hands out the stored string itself, not a copy, so it must not be deleted or used once the entry
// is gone. Unlike the data getter, it sets the output to null on failure.
bool CZQDropdownData::GetEntryTextPtrAt(uint32_t index, const CZQString** text) const {
    if (text == nullptr) return false;
    *text = nullptr;
    const CZQString* t = TextAt(index);
    if (t == nullptr) return false;
    *text = t;
    return true;
}

// The value array speaks for all entries, which holds only while every insert and removal changes
// both arrays.
uint32_t CZQDropdownData::GetCount() const {
    return m_data.GetCount();
}

// Writes the entry count, the selected index, then a value and a text for each entry. It is
// separate from WriteToReqBuffer so that the dropdown list can write an extended dropdown without
// its extra values.
bool CZQDropdownData::WriteBaseForm(CZQReqBuffer& buffer) const {
    uint32_t n = GetCount();
    buffer += n;
    buffer += m_selectedIndex;
    for (uint32_t i = 1; i <= n; ++i) {
        uint32_t v = 0;
        m_data.FetchItemAt(i, &v);
        buffer += v;
        const CZQString* t = TextAt(i);
        if (t != nullptr)
            buffer += *t;
        else
            buffer += static_cast<const char*>(nullptr);
    }
    return true;
}

bool CZQDropdownData::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteBaseForm(buffer);
}

// Appends to the entries already held; clear first to replace them. Only a cut count or selected
// index gives false. An entry list shorter than its count is accepted with the entries that could
// be read.
bool CZQDropdownData::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0, selected = 0;
    bool ok = buffer.GetDetail(&count);
    ok = buffer.GetDetail(&selected) && ok;
    if (!ok) return false;
    // Taken as read, without comparing it to the count. An index that matches no entry leaves no
    // option selected when HTML is generated.
    m_selectedIndex = selected;
    // A damaged count reserves no more than the remaining bytes can hold.
    uint32_t reserve = ZQBoundCount(count, kMinEntryWireSize, buffer);
    m_data.EnsureSpaceForAdditionalItems(reserve);
    m_texts.EnsureSpaceForAdditionalItems(reserve);
    for (uint32_t i = 0; i < count; ++i) {
        // The count alone does not bound the loop: with a count of a million and bytes for two
        // entries, it stops once the bytes are used up.
        if (buffer.GetRemaining() == 0) break;
        unsigned int v = 0;
        CZQString text;
        uint32_t before = buffer.GetCursor();
        buffer.GetDetail(&v);
        buffer.GetDetail(text);
        if (buffer.GetCursor() == before) break;  // too few bytes for an entry
        AddEntry(v, text);
    }
    return true;
}

// Merges each entry at its sorted text position, so this list should already be in text order. The
// other list's selection is not taken over.
void CZQDropdownData::AppendDropdownData(const CZQDropdownData* other) {
    if (other == nullptr) return;
    // Inserting while walking the same list would move entries under the loop and raise its end
    // with each step, so a copy is merged instead.
    if (other == this) {
        CZQDropdownData* copy = Clone();
        AppendDropdownData(copy);
        delete copy;
        return;
    }
    for (uint32_t i = 1; i <= other->GetCount(); ++i) {
        uint32_t v = 0;
        const CZQString* t = other->TextAt(i);
        if (t == nullptr || !other->m_data.FetchItemAt(i, &v)) continue;
        AddEntrySortedByText(v, *t);
    }
}

// Searches from the front, so duplicates give the first match, while the text searches run from
// the back and give the last. For values 7, 8, 7 the result for 7 is 1.
uint32_t CZQDropdownData::FindIndexOfData(uint32_t data) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        uint32_t v = 0;
        if (m_data.FetchItemAt(i, &v) && v == data) return i;
    }
    return 0;
}

uint32_t CZQDropdownData::FindIndexOfText(const CZQString& text) const {
    // The unsigned counter ends the loop at 0, which is also why an empty list goes straight to
    // the not-found result.
    for (uint32_t i = GetCount(); i >= 1; --i) {
        const CZQString* t = TextAt(i);
        if (t != nullptr && CompareStrings(*t, text) == kCompareEqual) return i;
    }
    return 0;
}

uint32_t CZQDropdownData::FindIndexOfDataAndText(uint32_t data, const CZQString& text) const {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        const CZQString* t = TextAt(i);
        uint32_t v = 0;
        if (t != nullptr && m_data.FetchItemAt(i, &v) && v == data && CompareStrings(*t, text) == kCompareEqual)
            return i;
    }
    return 0;
}

uint32_t CZQDropdownData::GetSelectedIndex() const {
    return m_selectedIndex;
}

void CZQDropdownData::SetSelectedIndex(uint32_t index) {
    m_selectedIndex = index;
}

void CZQDropdownData::ClearSelectedIndex() {
    m_selectedIndex = 0;
}

// Converts the value with SwapLong before the lookup. A value already in the stored form belongs
// in GetTextForData.
bool CZQDropdownData::GetTextForUnswappedData(uint32_t data, CZQString& text) const {
    int v = static_cast<int>(data);
    SwapLong(&v);
    return GetTextForData(static_cast<uint32_t>(v), text);
}

bool CZQDropdownData::GetTextForData(uint32_t data, CZQString& text) const {
    uint32_t i = FindIndexOfData(data);
    const CZQString* t = TextAt(i);
    if (i == 0 || t == nullptr) return false;
    text = *t;
    return true;
}

// When several entries share the text, the value of the last one is returned, as FindIndexOfText
// searches backwards.
bool CZQDropdownData::GetDataForText(const CZQString& text, uint32_t* data) const {
    uint32_t i = FindIndexOfText(text);
    if (i == 0 || data == nullptr) return false;
    return m_data.FetchItemAt(i, data);
}

// An existing string is overwritten in place, so pointers from GetEntryTextPtrAt stay valid and
// show the new text. The entry keeps its position, even in a sorted list.
bool CZQDropdownData::SetTextAt(uint32_t index, const CZQString& text) {
    if (index == 0 || index > GetCount()) return false;
    CZQString** slot = static_cast<CZQString**>(m_texts.GetItemPtr(index));
    if (*slot == nullptr) {
        *slot = new CZQString(text);
    } else {
        // The old length has to be subtracted before the assignment overwrites it. Replacing 3
        // bytes by 5 changes the total by -3 + 5 = 2.
        m_totalTextLength -= static_cast<int32_t>((*slot)->GetLength());
        **slot = text;
    }
    m_totalTextLength += static_cast<int32_t>((*slot)->GetLength());
    return true;
}

bool CZQDropdownData::SetDataAt(uint32_t index, uint32_t data) {
    if (index == 0 || index > GetCount()) return false;
    m_data.SetItemAt(index, &data);
    return true;
}

void CZQDropdownData::GenerateHTML(CZQString& out, CZQString* selectedText, bool onlySelected,
                                   bool withValues) const {
    GenerateOptionList(out, selectedText, onlySelected, withValues, nullptr);
}

void CZQDropdownData::GenerateHTMLwithOptionGroup(CZQString& out, CZQString* selectedText, bool onlySelected,
                                                  bool withValues, uint32_t groupMarker) const {
    GenerateOptionList(out, selectedText, onlySelected, withValues, &groupMarker);
}

// Options without a value attribute make the browser submit their text instead.
void CZQDropdownData::GenerateHTMLnoValues(CZQString& out, CZQString* selectedText, bool onlySelected) const {
    GenerateOptionList(out, selectedText, onlySelected, false, nullptr);
}

// Replaces out; both outputs are left empty for an empty list. selectedText receives the text
// already escaped for HTML. An entry whose value equals the marker becomes a group heading: with
// marker 0, the entries (0, A), (1, x), (0, B), (2, y) give group A with option x and group B with
// option y.
void CZQDropdownData::GenerateOptionList(CZQString& out, CZQString* selectedText, bool onlySelected,
                                         bool withValues, const uint32_t* groupMarker) const {
    out = "";
    if (selectedText != nullptr) *selectedText = "";
    uint32_t n = GetCount();
    if (n == 0) return;
    std::string html;
    ReallocHTMLStr(html, 0, 0);
    bool groupOpen = false;
    for (uint32_t i = 1; i <= n; ++i) {
        if (i > 1) ReallocHTMLStr(html, 0, i - 1);
        const CZQString* text = TextAt(i);
        if (text == nullptr) continue;
        // Tested before the group marker, so with onlySelected the group headings of other entries
        // are left out too.
        if (onlySelected && i != m_selectedIndex) continue;
        uint32_t v = 0;
        m_data.FetchItemAt(i, &v);
        std::string t = EscapedHTML(*text);
        if (groupMarker != nullptr && v == *groupMarker) {
            // Groups cannot nest, so a new heading first closes the open one; the last group is
            // closed after the loop.
            if (groupOpen) html += "</optgroup>";
            html += "<optgroup label=\"";
            html += t;
            html += "\">";
            groupOpen = true;
            continue;
        }
        if (withValues) {
            html += "<option value=\"";
            html += SignedDecimal(v);
            html += "\"";
        } else {
            html += "<option";
        }
        if (i == m_selectedIndex) {
            html += " selected>";
            if (selectedText != nullptr) SetUTF8(*selectedText, t);
        } else {
            html += ">";
        }
        html += t;
        html += "</option>\n";
    }
    if (groupOpen) html += "</optgroup>";
    SetUTF8(out, html);
}

// Only reserves capacity and never changes the content. It is called with written 0 before the
// first entry and then before each further one.
void CZQDropdownData::ReallocHTMLStr(std::string& html, size_t startLength, uint32_t written) const {
    const uint32_t n = GetCount();
    if (n == 0) return;
    if (written == 0) {
        const size_t total = m_totalTextLength > 0 ? static_cast<size_t>(m_totalTextLength) : 0;
        // First guess from the text alone: 4 entries with 42 bytes in total reserve 4 * 10 + 1 =
        // 41 bytes. The markup is not counted; the later calls make up for it.
        html.reserve(html.size() + size_t(n) * (total / n) + 1);
        return;
    }
    if (written >= n || html.size() < startLength) return;
    // Later guesses use the real average, markup included. With 10 entries, 4 written and 200
    // bytes, the average is 50; if 250 bytes would reach the capacity, 200 + 6 * 50 + 1 = 501 are
    // reserved.
    const size_t average = (html.size() - startLength) / written;
    if (html.size() + average < html.capacity()) return;
    html.reserve(html.size() + size_t(n - written) * average + 1);
}

// The last argument has no effect: values are always written.
void CZQDropdownData::GenerateHTML(CZQString& out, const LArray* selectedValues, bool) const {
    GenerateAndAppendHTML(out, selectedValues, nullptr, true, nullptr);
}

// Despite its name it replaces out. With selectedValues filled, every entry whose value occurs
// there is marked and m_selectedIndex is ignored; a null or empty array falls back to
// m_selectedIndex. The colour marker and the id prefix apply to all options alike, the prefix only
// together with values.
void CZQDropdownData::GenerateAndAppendHTML(CZQString& out, const LArray* selectedValues,
                                            const uint32_t* colourMarker, bool withValues,
                                            const char* idPrefix) const {
    out = "";
    uint32_t n = GetCount();
    if (n == 0) return;
    std::string prefix;
    if (idPrefix != nullptr) prefix = EscapedHTML(CZQString(idPrefix));
    bool noSelectedValues = selectedValues == nullptr || selectedValues->GetCount() == 0;
    std::string html;
    ReallocHTMLStr(html, 0, 0);
    for (uint32_t i = 1; i <= n; ++i) {
        if (i > 1) ReallocHTMLStr(html, 0, i - 1);
        const CZQString* text = TextAt(i);
        if (text == nullptr) continue;
        uint32_t v = 0;
        m_data.FetchItemAt(i, &v);
        if (withValues) {
            html += "<option value=\"";
            html += SignedDecimal(v);
            if (idPrefix != nullptr) {
                html += "\" id=\"";
                html += prefix;
                html += "_";
                html += SignedDecimal(v);
                // Values of zero or below, taken as signed, also get a name. Prefix p and value 5
                // give id p_5; value 0 gives id p_0 and name IRIDp.
                if (static_cast<int32_t>(v) <= 0) {
                    html += "\" name=\"IRID";
                    html += prefix;
                }
            }
            html += "\"";
        } else {
            html += "<option";
        }
        if (colourMarker != nullptr && *colourMarker == 2) html += " style=\"color: #666666\"";
        bool selected;
        if (noSelectedValues) {
            selected = i == m_selectedIndex;
        } else {
            selected = false;
            // Each item is fetched into a 4-byte variable, so an array with items of another size
            // is not read at all and no option is selected.
            if (selectedValues->GetItemSize(1) == 4) {
                for (uint32_t k = 1; k <= selectedValues->GetCount() && !selected; ++k) {
                    uint32_t s = 0;
                    if (selectedValues->FetchItemAt(k, &s) && s == v) selected = true;
                }
            }
        }
        html += selected ? " selected>" : ">";
        html += EscapedHTML(*text);
        html += "</option>\n";
    }
    SetUTF8(out, html);
}

// Rewrites the stored strings themselves. The cast is needed because TextAt returns a const
// pointer, and the recount because escaping changes the lengths.
bool CZQDropdownData::XtoE() {
    for (uint32_t i = 1; i <= m_texts.GetCount(); ++i) {
        CZQString* t = const_cast<CZQString*>(TextAt(i));
        if (t != nullptr) t->XtoE();
    }
    RecountTotal();
    return true;
}

bool CZQDropdownData::EtoX() {
    for (uint32_t i = 1; i <= m_texts.GetCount(); ++i) {
        CZQString* t = const_cast<CZQString*>(TextAt(i));
        if (t != nullptr) t->EtoX();
    }
    RecountTotal();
    return true;
}

// True when at least one text changed. The assignment comes after the call, so every text is
// converted even when an earlier one has already changed.
bool CZQDropdownData::CR_LFtoCR() {
    bool changed = false;
    for (uint32_t i = 1; i <= m_texts.GetCount(); ++i) {
        CZQString* t = const_cast<CZQString*>(TextAt(i));
        if (t != nullptr && t->CR_LFtoCR()) changed = true;
    }
    RecountTotal();
    return changed;
}

bool CZQDropdownData::ReplaceCharSequence(const CZQString& from, const CZQString& to) {
    return ReplaceCharSequence(from.GetSafeStringPtr(), to.GetSafeStringPtr());
}

// An empty search text is refused, as there would be nothing to find; a null replacement removes
// the matches.
bool CZQDropdownData::ReplaceCharSequence(const char* from, const char* to) {
    if (from == nullptr || *from == '\0') return false;
    if (to == nullptr) to = "";
    bool changed = false;
    for (uint32_t i = 1; i <= m_texts.GetCount(); ++i) {
        CZQString* t = const_cast<CZQString*>(TextAt(i));
        if (t != nullptr && t->ReplaceCharSequence(from, to, 0, 0)) changed = true;
    }
    RecountTotal();
    return changed;
}

// The caller owns the result. If copying throws, the half-filled object is deleted before the
// exception goes on.
CZQDropdownData* CZQDropdownData::Clone() const {
    CZQDropdownData* copy = new CZQDropdownData();
    try {
        Clone(copy);
    } catch (...) {
        delete copy;
        throw;
    }
    return copy;
}

// Copies through the wire form, so exactly what WriteToReqBuffer writes is carried over, the
// selection included. The target is cleared first because reading appends; cloning onto itself
// returns early, before that would wipe the source.
bool CZQDropdownData::Clone(CZQDropdownData* target) const {
    if (target == nullptr) return false;
    if (target == this) return true;
    target->ClearEntries();
    CZQReqBuffer buffer;
    WriteToReqBuffer(buffer);
    // The cursor is moved to just behind the buffer's header, where the written details start.
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    return target->ReadFromReqBuffer(buffer);
}

uint32_t CZQDropdownData::AddEntry(uint32_t data, const char* text) {
    return AddEntry(data, CZQString(text));
}

uint32_t CZQDropdownData::AddEntryAt(uint32_t index, uint32_t data, const char* text) {
    return AddEntryAt(index, data, CZQString(text));
}

uint32_t CZQDropdownData::AddEntrySortedByText(uint32_t data, const char* text) {
    return AddEntrySortedByText(data, CZQString(text));
}

uint32_t CZQDropdownData::FindIndexOfText(const char* text) const {
    return FindIndexOfText(CZQString(text));
}

bool CZQDropdownData::SetTextAt(uint32_t, const char*) {
    return false;
}

// Appends to out instead of replacing it, and adds nothing at all for an empty list. Names are
// single-quoted, which a script accepts but strict JSON does not: (1, a) and (2, b) give
// {'a':1,'b':2}.
void CZQDropdownData::ToJSON(CZQString& out) const {
    uint32_t n = GetCount();
    if (n == 0) return;
    std::string json;
    size_t room = 2;
    for (uint32_t i = 1; i <= n; ++i) {
        const CZQString* t = TextAt(i);
        uint32_t v = 0;
        if (t == nullptr || !m_data.FetchItemAt(i, &v)) continue;
        // The 4 covers two quotes, the colon and a comma or brace. Escapes may need more, in which
        // case the string grows by itself.
        room += UnsignedDecimal(v).size() + t->GetLength() + 4;
    }
    json.reserve(room);
    bool first = true;
    for (uint32_t i = 1; i <= n; ++i) {
        const CZQString* t = TextAt(i);
        uint32_t v = 0;
        if (t == nullptr || !m_data.FetchItemAt(i, &v)) continue;
        json += first ? "{'" : ",'";
        first = false;
        json += EscapedScriptString(Bytes(*t));
        json += "':";
        json += UnsignedDecimal(v);
    }
    if (first) return;
    json += "}";
    CZQString add;
    SetUTF8(add, json);
    out += add;
}

// Replaces all entries and resets the selection. It also changes its argument, which comes back
// without outer blanks and braces. "{'a':1,'b':2}" is cut to "'a':1,'b':2", split at the comma,
// and each piece is split at its first colon outside quotes.
void CZQDropdownData::FromJSON(CZQString& text) {
    ClearEntries();
    std::string s = Strip(Bytes(text));
    if (!s.empty() && s.front() == '{') s.erase(0, 1);
    if (!s.empty() && s.back() == '}') s.pop_back();
    SetUTF8(text, s);
    if (Strip(s).empty()) return;
    for (const std::string& piece : SplitOutsideQuotes(s, ',', false)) {
        std::vector<std::string> kv = SplitOutsideQuotes(piece, ':', true);
        if (kv.size() < 2) continue;  // no colon: not an entry
        std::string name = ParseName(kv[0]);
        std::string value = Strip(kv[1]);
        CZQString nameText;
        SetUTF8(nameText, name);
        AddEntry(CZQString::AtoUI(value.c_str()), nameText);
    }
}

// Appends to what is there. Every entry gets value 0, so entries differ only by text and position.
// If selected occurs more than once, the last match wins; if it does not occur, the selection
// stays as it was.
void CZQDropdownData::FromStringList(const CZQStringList& list, const CZQString* selected) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CZQString* s = list.GetStringAt(i);
        if (s == nullptr) continue;
        uint32_t at = AddEntry(0, *s);
        if (selected != nullptr && *s == *selected) m_selectedIndex = at;
    }
}

void CZQDropdownData::FromStringList(const CZQStringSortedList& list, const CZQString* selected) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CZQString* s = list.GetAt(i);
        if (s == nullptr) continue;
        uint32_t at = AddEntry(0, *s);
        if (selected != nullptr && *s == *selected) m_selectedIndex = at;
    }
}

// ---------------------------------------------------------------------------
// CZQDropdownDataExtended

CZQDropdownDataExtended::CZQDropdownDataExtended() : CZQDropdownData(), m_extended(4) {}

CZQDropdownDataExtended::~CZQDropdownDataExtended() = default;

void CZQDropdownDataExtended::ClearEntries() {
    CZQDropdownData::ClearEntries();
    m_extended.Clear();
}

// kAppend is resolved here because the base call shortens the list; afterwards the last position
// would be a different one and the extended value of another entry would go.
bool CZQDropdownDataExtended::RemoveEntryAt(uint32_t index) {
    if (index == kAppend) index = GetCount();
    if (!CZQDropdownData::RemoveEntryAt(index)) return false;
    m_extended.RemoveItemsAt(1, index);
    return true;
}

uint32_t CZQDropdownDataExtended::AddEntryAt(uint32_t index, uint32_t data, const CZQString& text) {
    return AddEntryAt(index, data, text, 0u);
}

uint32_t CZQDropdownDataExtended::AddEntryAt(uint32_t index, uint32_t data, const char* text) {
    return AddEntryAt(index, data, CZQString(text), 0u);
}

// The base call returns the real position, and the extended value goes in at the same place to
// keep all three arrays in step.
uint32_t CZQDropdownDataExtended::AddEntryAt(uint32_t index, uint32_t data, const CZQString& text,
                                             uint32_t extended) {
    uint32_t at = CZQDropdownData::AddEntryAt(index, data, text);
    m_extended.InsertItemsAt(1, at, &extended);
    return at;
}

uint32_t CZQDropdownDataExtended::AddEntry(uint32_t data, const CZQString& text, uint32_t extended) {
    return AddEntryAt(kAppend, data, text, extended);
}

uint32_t CZQDropdownDataExtended::AddEntrySortedByText(uint32_t data, const CZQString& text, uint32_t extended) {
    return AddEntryAt(SortedIndexByText(text), data, text, extended);
}

uint32_t CZQDropdownDataExtended::AddEntrySortedByData(uint32_t data, const CZQString& text, uint32_t extended) {
    return AddEntryAt(SortedIndexByData(data), data, text, extended);
}

// Fills each output that is not null on its own, so after a false result some of them may already
// have been written. With all outputs null it is a plain range check.
bool CZQDropdownDataExtended::GetEntryAt(uint32_t index, uint32_t* data, CZQString* text,
                                         uint32_t* extended) const {
    bool ok = true;
    if (data != nullptr) ok = GetEntryDataAt(index, data) && ok;
    if (text != nullptr) {
        const CZQString* t = TextAt(index);
        if (t != nullptr)
            *text = *t;
        else
            ok = false;
    }
    if (extended != nullptr) ok = GetEntryExtendedDataAt(index, extended) && ok;
    return ok && index >= 1 && index <= GetCount();
}

bool CZQDropdownDataExtended::GetEntryExtendedDataAt(uint32_t index, uint32_t* extended) const {
    if (extended == nullptr) return false;
    uint32_t v = 0;
    if (!m_extended.FetchItemAt(index, &v)) return false;
    *extended = v;
    return true;
}

bool CZQDropdownDataExtended::SetExtendedDataAt(uint32_t index, uint32_t extended) {
    if (index == 0 || index > m_extended.GetCount()) return false;
    m_extended.SetItemAt(index, &extended);
    return true;
}

// The base form comes first, followed by a count and the extended values, so the front part can be
// read like a plain dropdown.
bool CZQDropdownDataExtended::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    WriteBaseForm(buffer);
    uint32_t m = m_extended.GetCount();
    buffer += m;
    for (uint32_t i = 1; i <= m; ++i) buffer += m_extended.GetUInt32At(i);
    return true;
}

bool CZQDropdownDataExtended::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    uint32_t before = GetCount();
    if (!CZQDropdownData::ReadFromReqBuffer(buffer)) return false;
    // Reading appends, so the extended values belong to the new entries only. With 2 entries
    // before and 3 added, value 1 goes to entry 3 and value 3 to entry 5.
    uint32_t added = GetCount() - before;
    unsigned int m = 0;
    if (!buffer.GetDetail(&m)) return true;  // lenient: the values read as 0
    for (uint32_t i = 1; i <= m; ++i) {
        if (buffer.GetRemaining() < 4) break;
        unsigned int v = 0;
        buffer.GetDetail(&v);
        // Surplus values are still read, to move the cursor past them, but not stored.
        if (i <= added) SetExtendedDataAt(before + i, v);
    }
    return true;
}

// The result is an extended dropdown behind a base pointer, owned by the caller.
CZQDropdownData* CZQDropdownDataExtended::Clone() const {
    CZQDropdownDataExtended* copy = new CZQDropdownDataExtended();
    try {
        Clone(copy);
    } catch (...) {
        delete copy;
        throw;
    }
    return copy;
}

bool CZQDropdownDataExtended::Clone(CZQDropdownData* target) const {
    return CZQDropdownData::Clone(target);
}

bool CZQDropdownDataExtended::Clone(CZQDropdownDataExtended* target) const {
    return CZQDropdownData::Clone(static_cast<CZQDropdownData*>(target));
}

uint32_t CZQDropdownDataExtended::AddEntry(uint32_t data, const char* text, uint32_t extended) {
    return AddEntry(data, CZQString(text), extended);
}

uint32_t CZQDropdownDataExtended::AddEntryAt(uint32_t index, uint32_t data, const char* text, uint32_t extended) {
    return AddEntryAt(index, data, CZQString(text), extended);
}

uint32_t CZQDropdownDataExtended::AddEntrySortedByText(uint32_t data, const char* text, uint32_t extended) {
    return AddEntrySortedByText(data, CZQString(text), extended);
}

// ---------------------------------------------------------------------------
// CZQDropdownData_UsingPtrs

CZQDropdownData_UsingPtrs::CZQDropdownData_UsingPtrs() : CZQDropdownData() {}

// Has to empty the array here: the base destructor runs next and would delete every string it
// still finds.
CZQDropdownData_UsingPtrs::~CZQDropdownData_UsingPtrs() {
    m_texts.Clear();  // the strings belong to the caller
}

// The strings belong to the caller: entries are let go, never deleted.
void CZQDropdownData_UsingPtrs::ClearEntries() { ForgetEntries(); }

// The detached pointer is dropped without a delete, since the string remains the caller's.
bool CZQDropdownData_UsingPtrs::RemoveEntryAt(uint32_t index) {
    const CZQString* t = nullptr;
    return DetachEntryAt(index, t);
}

// Stores the address of text, not a copy, so the string must outlive the entry and must not be a
// temporary. The cast only fits the pointer to the array's item type.
uint32_t CZQDropdownData_UsingPtrs::AddEntryAt(uint32_t index, uint32_t data, const CZQString& text) {
    CZQString* p = const_cast<CZQString*>(&text);
    uint32_t at = m_data.InsertItemsAt(1, index, &data);
    try {
        m_texts.InsertItemsAt(1, at, &p);
    } catch (...) {
        m_data.RemoveItemsAt(1, at);
        throw;
    }
    m_totalTextLength += static_cast<int32_t>(text.GetLength());
    return at;
}

// Searches from the back, unlike the base class: for values 7, 8, 7 the result for 7 is 3 here.
uint32_t CZQDropdownData_UsingPtrs::FindIndexOfData(uint32_t data) const {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        uint32_t v = 0;
        if (m_data.FetchItemAt(i, &v) && v == data) return i;
    }
    return 0;
}

uint32_t CZQDropdownData_UsingPtrs::FindIndexOfText(const CZQString& text) const {
    return CZQDropdownData::FindIndexOfText(text);
}

// Appending the list to itself does nothing, where the base class merges a clone; Clone gives null
// in this class.
void CZQDropdownData_UsingPtrs::AppendDropdownData(const CZQDropdownData* other) {
    if (other == nullptr || other == this) return;
    for (uint32_t i = 1; i <= other->GetCount(); ++i) {
        const CZQString* t = nullptr;
        uint32_t v = 0;
        if (!other->GetEntryTextPtrAt(i, &t) || !other->GetEntryDataAt(i, &v)) continue;
        AddEntrySortedByText(v, *t);
    }
}

// Strings read from a buffer would have no owner here, as this class deletes none. Nothing is
// taken from the buffer.
bool CZQDropdownData_UsingPtrs::ReadFromReqBuffer(CZQReqBuffer&) {
    return false;
}

// Refused, like the other text edits below, because it would change strings that belong to the
// caller.
bool CZQDropdownData_UsingPtrs::SetTextAt(uint32_t, const CZQString&) {
    return false;
}

bool CZQDropdownData_UsingPtrs::SetTextAt(uint32_t, const char*) {
    return false;
}

bool CZQDropdownData_UsingPtrs::XtoE() {
    return false;
}

bool CZQDropdownData_UsingPtrs::EtoX() {
    return false;
}

bool CZQDropdownData_UsingPtrs::CR_LFtoCR() {
    return false;
}

bool CZQDropdownData_UsingPtrs::ReplaceCharSequence(const CZQString&, const CZQString&) {
    return false;
}

bool CZQDropdownData_UsingPtrs::ReplaceCharSequence(const char*, const char*) {
    return false;
}

// Callers must expect null here, unlike with the owning classes.
CZQDropdownData* CZQDropdownData_UsingPtrs::Clone() const {
    return nullptr;
}

bool CZQDropdownData_UsingPtrs::Clone(CZQDropdownData*) const {
    return false;
}

// A C string would first need a temporary CZQString, whose stored address would be left dangling.
// Position 0 tells that no entry was added; the two adds below follow the same rule.
uint32_t CZQDropdownData_UsingPtrs::AddEntry(uint32_t, const char*) {
    return 0;
}

uint32_t CZQDropdownData_UsingPtrs::AddEntryAt(uint32_t, uint32_t, const char*) {
    return 0;
}

uint32_t CZQDropdownData_UsingPtrs::AddEntrySortedByText(uint32_t, const char*) {
    return 0;
}

uint32_t CZQDropdownData_UsingPtrs::FindIndexOfText(const char*) const {
    return 0;
}

// ---------------------------------------------------------------------------
// CZQDropdownDataList

CZQDropdownDataList::CZQDropdownDataList() : LList() {}

CZQDropdownDataList::~CZQDropdownDataList() {
    EmptyListAndDeleteContents();
}

void CZQDropdownDataList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchDropdownDataAt(i);
    Clear();
}

// Writes the other list to a buffer before emptying this one. The records are rebuilt as plain
// dropdowns, so extended values are not carried over. The early return keeps a self-assignment
// from needlessly rebuilding every record.
CZQDropdownDataList& CZQDropdownDataList::operator=(const CZQDropdownDataList& other) {
    if (&other == this) return *this;
    CZQReqBuffer buffer;
    other.WriteItemsToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    EmptyListAndDeleteContents();
    ReadItemsFromReqBuffer(buffer);
    return *this;
}

// On success the list owns the dropdown and deletes it later; after false it still belongs to the
// caller.
bool CZQDropdownDataList::AddDropdownDataToList(CZQDropdownData* dropdown) {
    if (dropdown == nullptr) return false;
    return InsertItemsAt(1, index_Last, &dropdown) != 0;
}

CZQDropdownData* CZQDropdownDataList::FetchDropdownDataAt(uint32_t index) const {
    CZQDropdownData* p = nullptr;
    if (!FetchItemAt(index, &p)) return nullptr;
    return p;
}

// Writes the count and then the base form of each dropdown, even of an extended one, because the
// reader creates plain dropdowns and would take extra values for the next record. A null item ends
// the writing with false.
bool CZQDropdownDataList::WriteItemsToReqBuffer(CZQReqBuffer& buffer) const {
    uint32_t n = GetCount();
    buffer += n;
    for (uint32_t i = 1; i <= n; ++i) {
        CZQDropdownData* d = FetchDropdownDataAt(i);
        if (d == nullptr) return false;
        d->WriteBaseForm(buffer);
    }
    return true;
}

bool CZQDropdownDataList::ReadItemsFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // The entry size fits here too: the smallest dropdown is a count and a selected index, also 8
    // bytes.
    EnsureSpaceForAdditionalItems(ZQBoundCount(count, kMinEntryWireSize, buffer));
    for (uint32_t i = 0; i < count; ++i) {
        if (buffer.GetRemaining() == 0) break;
        CZQDropdownData* d = new CZQDropdownData();
        uint32_t before = buffer.GetCursor();
        // A dropdown that is cut in its header, or that moves the cursor nowhere, is deleted and
        // ends the loop. Those read before it stay in the list, and the result is still true.
        if (!d->ReadFromReqBuffer(buffer) || buffer.GetCursor() == before) {
            delete d;
            break;
        }
        AddDropdownDataToList(d);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Request-buffer details of dropdowns

CZQReqBuffer& CZQReqBuffer::operator+=(const CZQDropdownData& value) {
    value.WriteToReqBuffer(*this);
    return *this;
}

CZQReqBuffer& CZQReqBuffer::operator+=(const CZQDropdownDataExtended& value) {
    value.WriteToReqBuffer(*this);
    return *this;
}

// Adds to the entries the dropdown already holds, as its reader appends.
bool CZQReqBuffer::GetDetail(CZQDropdownData& value) {
    return value.ReadFromReqBuffer(*this);
}

bool CZQReqBuffer::GetDetail(CZQDropdownDataExtended& value) {
    return value.ReadFromReqBuffer(*this);
}

namespace {

// Creates the object and passes ownership to the caller through value. When reading fails or
// throws, the object is deleted and the pointer set to null, so the caller never holds a deleted
// one. Whatever value pointed to before is overwritten, not deleted.
template <class T>
bool ReadNewDropdown(CZQReqBuffer& buffer, T** value) {
    if (value == nullptr) return false;
    T* d = new T();
    bool ok;
    try {
        ok = d->ReadFromReqBuffer(buffer);
    } catch (...) {
        delete d;
        *value = nullptr;
        throw;
    }
    if (!ok) {
        delete d;
        d = nullptr;
    }
    *value = d;
    return d != nullptr;
}

}  // namespace

bool CZQReqBuffer::GetDetail(CZQDropdownData** value) {
    return ReadNewDropdown(*this, value);
}

bool CZQReqBuffer::GetDetail(CZQDropdownDataExtended** value) {
    return ReadNewDropdown(*this, value);
}
