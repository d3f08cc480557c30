// Find-in-files records: the search options a client sends, and the answer's
// file matches (one per file, with the file's item, a relevance score, status
// flags and the matching lines with their matched ranges), with their owning
// lists and wire forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "records/MOXOwnedRowArray.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "foundation/text/ZQRegex.h"

class CZQFile;
class CZQReqBuffer;
class CMOXFileListObj;

// What a file scan looks for in a line, counted in the line's UTF-16 code
// units (as a Qt string of the line indexes it).
class CMOXFindInFilesPattern {
public:
    virtual ~CMOXFindInFilesPattern() = default;
    // Whether the pattern matches the line as a whole.
    virtual bool MatchesWholeLine(const std::u16string& line) const = 0;
    // The first hit at or after from: its start and length; false for none.
    virtual bool FindIn(const std::u16string& line, size_t from, size_t& start, size_t& length) const = 0;
};

// A regular expression (ECMAScript syntax) on the line's characters, with
// or without letter case. A pattern that does not compile finds nothing.
class CMOXFindInFilesRegex : public CMOXFindInFilesPattern {
public:
    CMOXFindInFilesRegex(const CZQString& pattern, bool matchCase);
    bool IsValid() const { return m_valid; }
    bool MatchesWholeLine(const std::u16string& line) const override;
    bool FindIn(const std::u16string& line, size_t from, size_t& start, size_t& length) const override;

private:
    std::wregex m_regex;
    bool m_valid = false;
};

// UTF-8 text as UTF-16 code units (an invalid byte becomes U+FFFD).
std::u16string MOXUtf16FromUtf8(const CZQString& text);

class CMOXFindInFilesSearchOptions {
public:
    static constexpr uint32_t kMinLimit = 50;
    static constexpr uint32_t kMaxLimit = 1000;

    CMOXFindInFilesSearchOptions();
    CMOXFindInFilesSearchOptions(const CMOXFindInFilesSearchOptions&) = delete;
    CMOXFindInFilesSearchOptions& operator=(const CMOXFindInFilesSearchOptions&) = delete;
    virtual ~CMOXFindInFilesSearchOptions();

    void Clear();
    // Keeps the limit within 50..1000.
    void SetSearchLimit(uint32_t limit);
    uint32_t GetSearchLimit() const { return m_resultLimit; }

    // Branch, repository, search text, u32 limit, five u8 flags, then the
    // included, excluded and cloaked lists. Reading appends to the lists.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CMOXFindInFilesSearchOptions* Clone() const;
    // Meant for fresh or cleared records (the lists are appended to).
    void CopyFrom(const CMOXFindInFilesSearchOptions& other);

    CZQString m_branch;
    CZQString m_repository;
    CZQString m_searchText;
    uint8_t m_recursive = 0;
    uint8_t m_matchCase = 0;
    uint8_t m_wildcards = 0;
    uint8_t m_regularExpression = 0;
    uint8_t m_searchCloaked = 0;
    CZQStringList m_includedExtensions;
    CZQStringList m_excludedExtensions;
    CZQStringList m_cloakedRepositories;

private:
    uint32_t m_resultLimit = kMinLimit;
};

class CMOXFindInFilesLineMatch {
public:
    CMOXFindInFilesLineMatch();
    CMOXFindInFilesLineMatch(const CMOXFindInFilesLineMatch&) = delete;
    CMOXFindInFilesLineMatch& operator=(const CMOXFindInFilesLineMatch&) = delete;
    virtual ~CMOXFindInFilesLineMatch();

    void AddOffset(uint32_t start, uint32_t end);
    // Line number 0 and no ranges; the text stays.
    void Clear();
    // u32 line number, text, the starts and the ends (4-byte arrays).
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CMOXFindInFilesLineMatch* Clone() const;
    void CopyFrom(const CMOXFindInFilesLineMatch& other);

    uint32_t m_lineNumber = 0;
    CZQString m_text;
    CAdvDynamicArray m_starts{4};
    CAdvDynamicArray m_ends{4};
};

// Owning lists, 1-based: i32 count (-1 for an absent list), then the members
// of each element.
class CMOXFindInFilesLineMatchList : public MOXOwnedRowArray<CMOXFindInFilesLineMatch> {
public:
    ~CMOXFindInFilesLineMatchList() override;
    bool AddMOXFindInFilesLineMatch(CMOXFindInFilesLineMatch* match) { return AppendRow(match); }
    CMOXFindInFilesLineMatch* FetchMOXFindInFilesLineMatchAt(uint32_t index) const { return RowAt(index); }
    void EmptyListAndDeleteContents() { DeleteRows(); }
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // The count -1 gives false and leaves the list as it was.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // Empties this list and fills it with copies of other's matches.
    void CopyFrom(const CMOXFindInFilesLineMatchList& other);
    CMOXFindInFilesLineMatchList* Clone() const;
};

class CMOXFindInFilesFileMatch {
public:
    // Status bits of a file scan.
    static constexpr uint16_t kLineLimitReached = 0x2;
    static constexpr uint16_t kLineCut = 0x4;
    static constexpr uint16_t kTooManyLines = 0x8;

    CMOXFindInFilesFileMatch();
    CMOXFindInFilesFileMatch(const CMOXFindInFilesFileMatch&) = delete;
    CMOXFindInFilesFileMatch& operator=(const CMOXFindInFilesFileMatch&) = delete;
    virtual ~CMOXFindInFilesFileMatch();

    void Clear();
    uint32_t GetMatchedLinesCount() const;
    CMOXFindInFilesLineMatch* GetFindInFilesLineMatchAt(uint32_t index) const;
    bool AddFindInFilesLineMatch(CMOXFindInFilesLineMatch* match);
    // Takes ownership of item (the previous one is deleted).
    void SetFileListObj(CMOXFileListObj* item);
    // Stores a clone of item.
    void SetFileListObj(const CMOXFileListObj& item);
    const CMOXFileListObj* GetFileListObj() const { return m_file; }

    // u16 flags, i32 relevance, presence byte and the line list, presence
    // byte and the file item's members.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CMOXFindInFilesFileMatch* Clone() const;
    void CopyFrom(const CMOXFindInFilesFileMatch& other);

    // Scans a local file (named by file, not open; opened and closed here)
    // line by line: each line the pattern matches as a whole (whole-line
    // mode) or the ranges it matches in it. At most 100,000 lines and 100
    // matching lines; a cut line sets kLineCut, the line limit
    // kLineLimitReached, more matching lines than recorded (ranges only)
    // kTooManyLines. Null when the file cannot be opened or read from its
    // start, is marked UTF-16 or holds a NUL byte in a line read, or when
    // nothing matched and no flag applies. The caller fills the file item
    // and the relevance.
    static CMOXFindInFilesFileMatch* FindMatchingLinesInFile(CZQFile& file, const CMOXFindInFilesPattern& pattern,
                                                             bool wholeLine);
    // Reads the line at the open file's position into text (UTF-8, without
    // its line end; a line of 1,000 bytes or more keeps its first 1,000 and
    // is marked cut) and leaves the file at the next line. At the end of the
    // file the text stays empty and the file's end-of-file flag is set.
    // False for a line holding a NUL byte (not text).
    static bool ReadLineFromFile(CZQFile& file, CZQString& text, bool& cut);

    static constexpr uint32_t kChunkBytes = 1000;
    static constexpr uint32_t kMaxScannedLines = 100000;
    static constexpr uint32_t kMaxMatchedLines = 100;

    uint16_t m_flags = 0;
    int32_t m_relevance = -1;

private:
    CMOXFindInFilesLineMatchList* m_lines = nullptr;
    CMOXFileListObj* m_file = nullptr;
};

class CMOXFindInFilesFileMatchList : public MOXOwnedRowArray<CMOXFindInFilesFileMatch> {
public:
    ~CMOXFindInFilesFileMatchList() override;
    bool AddMOXFindInFilesFileMatch(CMOXFindInFilesFileMatch* match) { return AppendRow(match); }
    CMOXFindInFilesFileMatch* FetchMOXFindInFilesFileMatchAt(uint32_t index) const { return RowAt(index); }
    void EmptyListAndDeleteContents() { DeleteRows(); }
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // Empties this list and fills it with copies of other's matches.
    void CopyFrom(const CMOXFindInFilesFileMatchList& other);
    CMOXFindInFilesFileMatchList* Clone() const;
};
