// A text template in a raw byte buffer whose field codes (keywords beginning
// with "%") are replaced by values, and the cache of the byte offsets of every
// "%" in it, kept right across each replacement. A literal "%" is stored in
// the source text as "%25". Offsets and lengths are byte counts.
#pragma once

#include <cstdint>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"

class CRecordForm;

class CCharOffsetCache {
public:
    static constexpr char kEscape = '%';

    CCharOffsetCache();
    CCharOffsetCache(const CCharOffsetCache&) = delete;
    CCharOffsetCache& operator=(const CCharOffsetCache&) = delete;
    virtual ~CCharOffsetCache();

    void AddOffset(int32_t offset);
    void BuildOffsetList(const CRecordForm& form);
    void Protected_BuildOffsetList(const char* text, int32_t length, CAdvDynamicArray& array) const;
    bool IsAMatch(const CRecordForm& form, const char* code, int32_t offset);
    // First cached offset at or after from where the code matches; -1 if none.
    int32_t FindFieldCodeOffset(const CRecordForm& form, const char* code, int32_t from);
    void UpdateOffsetListAfterReplacement(int32_t at, int32_t oldLength, const char* newText);
    bool ReplaceFieldCode(CRecordForm& form, const char* code, const char* value);
    bool Protected_ReplaceFieldCode(CRecordForm& form, const char* code, const char* value, int32_t from,
                                    int32_t* offsetOut);
    // Returns the number replaced; text put in is not searched again.
    uint32_t ReplaceAllFieldCodes(CRecordForm& form, const char* code, const char* value);

    uint32_t GetCount() const { return m_offsets.GetCount(); }
    int32_t GetOffsetAt(uint32_t index) const;

private:
    // Index of the first offset not below from (count + 1 when none).
    uint32_t LowerBound(int32_t from) const;

    CAdvDynamicArray m_offsets;
    CZQString m_scratch1;
    CZQString m_scratch2;
};

class CRecordForm {
public:
    enum Result : uint32_t { kDone = 0, kNotFound = 2, kNoBuffer = 3 };

    CRecordForm();
    // The text copied in with "%25" turned into "%"; null: as the default form.
    explicit CRecordForm(const char* text);
    CRecordForm(const CRecordForm&) = delete;
    CRecordForm& operator=(const CRecordForm&) = delete;
    virtual ~CRecordForm();

    void IRecordForm(const char* source, int32_t sourceLength, int32_t extra);
    uint32_t Append(char c);
    uint32_t Append(const char* text);
    // NUL-terminated text (the NUL counts in the length); null without buffer.
    char* GetFormOutput();
    // As GetFormOutput, then the caller owns the buffer (free it with free()).
    char* Detach();
    // 2 (and no change) when the span lies outside the form.
    uint32_t ReplaceCharsAtOffset(int32_t offset, int32_t length, const char* text);
    uint32_t Replace(const char* code, const char* value, int32_t* position);
    uint32_t Replace(const char* code, int number, int32_t* position);
    uint32_t Replace(const char* code, unsigned int number, int32_t* position);
    uint32_t ReplaceXtoE(const char* code, const char* value);
    uint32_t ReplaceNonUnicodeFieldCode(const char* code, const char* value, int32_t* position);
    uint32_t ReplaceAll(const char* code, const char* value);
    uint32_t ReplaceAll(const char* code, int number);
    uint32_t ReplaceAll(const char* code, unsigned int number);
    uint32_t ReplaceAllXtoE(const char* code, const char* value);
    uint32_t ReplaceAllNonUnicodeFieldCode(const char* code, const char* value);
    // Exact, case-sensitive, non-overlapping; returns the number replaced.
    uint32_t ReplaceManyOccurrences(const char* code, const char* value);
    int32_t FindStringOffset(const char* code, int32_t from, bool backwards);
    char* FindNonUnicodeFieldCode(const char* code, int32_t from, bool backwards) const;
    char* FindString(const char* code, int32_t from, bool backwards) const;
    bool GetStringAtOffset(int32_t offset, int32_t count, CZQString& out) const;
    bool Protected_ReplaceCharsAtOffset(int32_t offset, int32_t oldLength, const char* text, bool updateCache);

    const char* GetBuffer() const { return m_buffer; }
    int32_t GetLength() const { return m_length; }
    int32_t GetCapacity() const { return m_capacity; }
    const CCharOffsetCache& GetCache() const { return m_cache; }

private:
    void FreeBuffer();
    // Grows the allocation to capacity bytes; throws std::bad_alloc.
    void GrowTo(int32_t capacity);
    // Byte offset and span of a multi-byte code found ignoring case; false if none.
    bool FindStringSpan(const char* code, int32_t from, bool backwards, int32_t& offset, int32_t& span) const;
    uint32_t ReplaceWithFinder(const char* code, const char* value, int32_t* position, bool singleByte);

    char* m_buffer = nullptr;
    int32_t m_capacity = 0;
    int32_t m_length = 0;
    bool m_useCache = true;
    CCharOffsetCache m_cache;
};
