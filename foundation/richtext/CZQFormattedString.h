// Rich text: UTF-8 plain text plus format runs. A run is the literal text of
// one or more adjacent HTML tags or comments and sits at a byte position of the
// plain text; in the HTML form its bytes are emitted in front of the plain byte
// at that position. Runs are packed end to end into one byte pool.
//
// Only the entities "&lt;", "&gt;", "&amp;" and "&quot;" are decoded, and only
// "<", ">" and "&" are escaped.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CZQStringList;
class CZQStringSortedList;

// One index entry of a packed string list.
class CLFAsciiCharStrIdxInfo {
public:
    CLFAsciiCharStrIdxInfo(uint32_t length = 0, uint32_t offset = 0) : m_length(length), m_offset(offset) {}
    CLFAsciiCharStrIdxInfo(const CLFAsciiCharStrIdxInfo&) = default;
    CLFAsciiCharStrIdxInfo& operator=(const CLFAsciiCharStrIdxInfo&) = default;
    virtual ~CLFAsciiCharStrIdxInfo();

    // False for null; true when length and offset are equal.
    virtual bool Equals(const CLFAsciiCharStrIdxInfo* other) const;

    uint32_t m_length;
    uint32_t m_offset;
};

// Byte strings without terminators packed end to end into one heap pool; the
// index entries are in list order with contiguous, increasing offsets.
template <class IdxInfo>
class CLFAsciiCharStrList {
public:
    CLFAsciiCharStrList() = default;
    CLFAsciiCharStrList(const CLFAsciiCharStrList&) = delete;
    CLFAsciiCharStrList& operator=(const CLFAsciiCharStrList&) = delete;
    virtual ~CLFAsciiCharStrList();

    // Pool size, pool bytes, count, then (length, offset) per string.
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Replaces the contents. Sizes and counts are checked against the bytes
    // that remain; entries that do not lie inside the pool read as empty
    // strings and the pool is repacked so the index stays contiguous. False
    // when the pool or the index could not be read whole (the list is then
    // empty).
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    int GetCount() const { return m_count; }
    uint32_t GetUsedSize() const { return m_used; }
    const char* GetPool() const { return m_pool; }
    // String i (0-based) and its length; null and 0 when there is none.
    const char* GetStrAt(int index, uint32_t& length) const;
    const IdxInfo* GetIdxInfoAt(int index) const;

    // Inserts before entry index (0..count). Nothing for a bad index, a null
    // pointer or a length <= 0. Throws std::bad_alloc when the pool cannot grow.
    void Insert(int index, const char* bytes, int length);
    void RemoveStrAt(int index);
    void Append(const CLFAsciiCharStrList& other);
    // count 0 drops every entry; otherwise the pool is resized to bytes and
    // the index reserves count entries.
    void AllocForContents(int count, uint32_t bytes);
    void Clear(bool keepStorage);
    // Takes over the other's pool and index; the other is left empty.
    void Consume(CLFAsciiCharStrList& other);
    bool Equals(const CLFAsciiCharStrList& other) const;

private:
    void ReservePool(uint32_t bytes);

    char* m_pool = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_used = 0;
    int32_t m_count = 0;
    std::vector<IdxInfo> m_index;
};

using CZQFormatRunList = CLFAsciiCharStrList<CLFAsciiCharStrIdxInfo>;

// Byte order of strings, for the standard ordered containers.
struct CZQStringLess {
    bool operator()(const CZQString& a, const CZQString& b) const { return a.Compare(b) < 0; }
};
using CZQStringSet = std::set<CZQString, CZQStringLess>;

class CZQFormattedString {
public:
    // Escape and unescape tables (single pass: the first entry that matches at
    // a position wins and scanning resumes after the inserted text).
    static const char* const kEscapeSrc[3];
    static const char* const kEscapeDst[3];
    static const int kEscapeLen;
    static const char* const kUnescapeSrc[4];
    static const char* const kUnescapeDst[4];
    static const int kUnescapeLen;

    CZQFormattedString();
    CZQFormattedString(const CZQFormattedString&) = delete;
    CZQFormattedString& operator=(const CZQFormattedString&) = delete;
    virtual ~CZQFormattedString();

    // ---- setting and reading ----
    void Clear(bool keepStorage);
    // Replaces the contents by the parse of an HTML fragment; null leaves it empty.
    void SetHtml(const char* html);
    void SetUnescapedPlainText(const CZQString& text);
    void ConsumeUnescapedPlainText(CZQString& text);
    const CZQString& GetPlainText() const { return m_plain; }
    void GetFormattedText(CZQString& out, bool makeParagraphs) const;
    void GetFormattedTextForQtEdit(CZQString& out, bool makeParagraphs) const {
        GetFormattedText(out, makeParagraphs);
    }
    void AppendFormattedText(CZQString& out, bool makeParagraphs) const;
    uint32_t GetFormattedTextByteLen() const;
    uint32_t GetPlainTextByteLen(bool escaped) const;
    uint32_t GetPlainTextConversionByteLen() const;
    // Copies through the runs wire form.
    void SetFrom(const CZQFormattedString& other);
    void Consume(CZQFormattedString& other);
    bool Equals(const CZQFormattedString& other) const;
    bool HasSameFormattingAs(const CZQFormattedString& other) const;
    bool HasFormatting() const { return m_runs.GetCount() > 0; }

    // ---- editing ----
    void Append(const CZQFormattedString& other);
    void AppendPlainText(const CZQString& text);
    void PrependPlainText(const CZQString& text);
    void EnsureHasFormatting();
    bool ReplaceInPlainText(const CZQString& find, const CZQString& replacement, bool all);

    // ---- positions and formats (byte positions, 0-based run indices) ----
    int GetFragmentFollowing(int pos) const;
    bool GetFormatsIntersectingFragment(int start, int length, int& first, int& last, int& firstPos) const;
    int GetFormattedTextPosition(int pos) const;
    bool AreAllFormatsInline(int first, int last) const;
    static bool AreFormatsInStrInline(const char* bytes, unsigned length);

    // ---- attributes ----
    uint32_t GetTagAttributeStrings(const char* tagName, CZQStringList& out) const;
    static bool GetAttributeValue(const char* attributeText, const char* name, CZQString& value);
    uint32_t GetTagAttributeValues(const char* tagName, const char* attributeName, CZQStringSortedList& out,
                                   bool allowDuplicates) const;
    uint32_t GetUniqueTagAttributeValues(const char* tagName, const char* attributeName,
                                         CZQStringSet& out) const;
    bool AreImgTagsWellFormed() const;

    // ---- image tags (through the tag iterator) ----
    bool ReplaceSrcValue(const CZQString& find, const CZQString& newSource, bool all);
    bool ReplaceSrcValueUsingIterator(const CZQString& find, const CZQString& newSource, bool all,
                                      bool matchEnding);
    bool ReplaceImageTagsSourceAndSize(const CZQString& find, const CZQString& newSource, unsigned width,
                                       unsigned height);
    bool ReplaceImageTagsSourceAndRemoveSize(const CZQString& find, const CZQString& newSource, bool removeAlways,
                                             unsigned maxWidth, unsigned maxHeight);
    bool ApplySizeIfMissing(const CZQString& find, int width, int height);

    // ---- escaping; each returns the size change ----
    static int EscapeStr(CZQString& text);
    static int UnescapeStr(CZQString& text);
    static int EscapeSubString(CZQString& text, int start, int end);
    static int UnescapeSubString(CZQString& text, int start, int end);
    static int GetSubStrSizeDeltaIfEscaped(const char* bytes, int length, int start, int end);
    static int GetSubStrSizeDeltaIfUnescaped(const char* bytes, int length, int start, int end);
    static void ConvertPlainTextToHtml(CZQString& text);

    // ---- wire forms ----
    // asHtml: one string detail (CR LF written as LF); otherwise the runs form.
    bool WriteToReqBuffer(CZQReqBuffer& buffer, bool asHtml) const;
    // Reads the runs form. Runs, gaps and plain text are made consistent:
    // the gap count follows the run count, negative gaps become 0 and the
    // gaps never pass the plain text's length.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    // ---- access for the HTML source over the runs ----
    const CZQFormatRunList& GetRuns() const { return m_runs; }
    const std::vector<int32_t>& GetGaps() const { return m_gaps; }
    int GetRunCount() const { return m_runs.GetCount(); }
    // Position of run i in the plain text; -1 for a bad index.
    int GetRunPosition(int index) const;
    // Replaces the text of run i, keeping its position; false for a bad
    // index. An empty text removes the run (its gap goes to the next run).
    bool ReplaceRunText(int index, const char* bytes, uint32_t length);

    static const char* const* InlineTagNames(int& count);

private:
    // Removes runs first..last; their gaps move to the run after them.
    void RemoveRuns(int first, int last);
    // Inserts a run at index positioned at plain position pos (which must lie
    // at or after the previous run and at or before the following one).
    void InsertRunAt(int index, const char* bytes, uint32_t length, int pos);
    // Makes gaps consistent with the runs and the plain text.
    void Normalize();
    bool Protected_ReplaceInPlainText(const CZQString& find, const CZQString& replacement, uint32_t& cursor);

    CZQFormatRunList m_runs;
    std::vector<int32_t> m_gaps;
    CZQString m_plain;
};

// Owning list of rich texts (1-based).
class CZQFormattedStringList : public LList {
public:
    CZQFormattedStringList();
    CZQFormattedStringList(const CZQFormattedStringList&) = delete;
    CZQFormattedStringList& operator=(const CZQFormattedStringList&) = delete;
    ~CZQFormattedStringList() override;

    // Deletes every rich text and empties the list.
    void Clear() override;
    // Appends and takes ownership; false for null.
    bool AppendString(CZQFormattedString* text);
    CZQFormattedString* FetchStringAt(uint32_t index) const;
    // u32 count, then each rich text in the runs form.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends as many rich texts as the count announces (bounded by the bytes
    // that remain; each needs at least 16).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    void CloneInto(CZQFormattedStringList& target) const;
};
