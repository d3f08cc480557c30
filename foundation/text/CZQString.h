// CZQString: the text type of the system. NUL-terminated UTF-8 bytes in a heap
// block with their byte length, a one-entry cache for conversions out of UTF-8,
// and an optional borrowed (shallow) buffer mode.
//
// Positions and lengths are byte counts unless a name speaks of characters.
// Text of unknown encoding is taken as UTF-8 when it is legal UTF-8, else as
// Windows-1252 when it holds one of the bytes Windows-1252 defines in
// 0x80-0x9F, else as Latin-1.
//
// The const conversion getters write the cache: a string is never used by two
// threads at once without a lock.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "foundation/containers/CZQBuffer.h"

class CZQStringList;
class CZQFile;

// Unicode 3.2 character tables for the Basic Multilingual Plane: general
// categories and simple case mappings, in two-level form.
struct CZQStringUnicodeTables {
    // Category codes.
    enum {
        kUnassigned = 0, kMn, kMc, kMe, kNd, kNl, kNo, kZs, kZl, kZp, kCc, kCf, kCs, kCo, kCn,
        kLu, kLl, kLt, kLm, kLo, kPc, kPd, kPs, kPe, kPi, kPf, kPo, kSm, kSc, kSk, kSo
    };

    // 256-entry page index (high byte -> page number), then the pages of
    // 256 category codes.
    static const uint8_t unicode_info[];
    // 256-entry page index (0 = no page), then the pages of 256 mapped code
    // points (0 = no mapping). Page numbers count from 1.
    static const uint16_t case_info[];

    // Category code of a code point; 0 outside the Basic Multilingual Plane.
    static unsigned Category(uint32_t cp) {
        if (cp > 0xFFFF) return 0;
        return unicode_info[256 + unicode_info[cp >> 8] * 256 + (cp & 0xFF)];
    }
    static uint32_t CaseMapping(uint32_t cp) {
        if (cp > 0xFFFF) return 0;
        unsigned page = case_info[cp >> 8];
        return page ? case_info[page * 256 + (cp & 0xFF)] : 0;
    }
    // 0x09-0x0D, or category Zs, Zl or Zp.
    static bool IsWhiteSpace(uint32_t cp) {
        if (cp >= 0x09 && cp <= 0x0D) return true;
        if (cp < 0x80) return cp == 0x20;
        unsigned c = Category(cp);
        return c == kZs || c == kZl || c == kZp;
    }
    // Lu with a mapping -> the mapping; else unchanged.
    static uint32_t ToLower(uint32_t cp) {
        if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 0x20 : cp;
        if (Category(cp) != kLu) return cp;
        uint32_t m = CaseMapping(cp);
        return m ? m : cp;
    }
    // Ll with a mapping -> the mapping; else unchanged.
    static uint32_t ToUpper(uint32_t cp) {
        if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 0x20 : cp;
        if (Category(cp) != kLl) return cp;
        uint32_t m = CaseMapping(cp);
        return m ? m : cp;
    }
};

class CZQString : public CZQBuffer {
public:
    // Encoding of bytes handed to the typed constructors and ScanFrom.
    enum ConstructorType {
        ctNone = 0,
        ctLatin1 = 1,
        ctUTF8 = 2,
        ctLocal8Bit = 3,
        ctUTF8OrDetect = 4,
        ctWindows1252 = 5
    };

    // Flag word bits.
    enum : uint16_t {
        kCacheLatin1 = 0x01,
        kCacheUCS2 = 0x02,
        kCacheLocal8Bit = 0x04,
        kCacheUTF32 = 0x08,
        kCacheMask = 0x0F,
        kBorrowed = 0x10,   // data pointer belongs to another string
        kShareable = 0x20,  // copies may borrow this string's buffer
    };

    // ---- static values -------------------------------------------------
    static const CZQString kEmptyString;
    static const CZQString kGenericPasswordStr;  // "********"
    static const uint16_t kMaxLenOfULongAsStr;   // 20
    static const uint16_t kMaxLenOfInt16AsStr;   // 5
    static const uint16_t kMaxLenOfInt32AsStr;   // 10
    static constexpr uint16_t GetMaxCharsNeededForRange(uint64_t a, uint64_t b) {
        uint64_t v = a > b ? a : b;
        uint16_t n = 1;
        while (v >= 10) {
            v /= 10;
            ++n;
        }
        return n;
    }

    // Encoding tables (reference UTF conversion code, Windows-1252).
    static const char trailingBytesForUTF8[256];
    static const uint32_t offsetsFromUTF8[6];
    static const uint8_t firstByteMark[7];
    static const bool gbProbableWin1252Char[256];
    static const unsigned char Win1252SpecialChars[128][3];  // rows 0x80-0xFF

    // Escaping tables.
    static const char* const tagsXML[31][2];
    static const char* const fromTagsHTML[4];
    static const char* const toTagsHTML[4];

    // Locale characters, fetched on first use.
    static char cDecimalPointForLocale;
    static char cGroupingForLocale;

    // ---- construction --------------------------------------------------
    CZQString();
    CZQString(const char* text);                     // detection rule
    CZQString(const char* text, unsigned int count);  // detection rule over count bytes
    CZQString(ConstructorType type, const char* text, unsigned int count);  // 0xFFFFFFFF: to NUL
    CZQString(const CZQString& other);
    CZQString(CZQString&& other) noexcept;
    explicit CZQString(char c);
    explicit CZQString(int v);
    explicit CZQString(unsigned int v);
    explicit CZQString(short v);
    explicit CZQString(unsigned short v);
    explicit CZQString(long v);
    explicit CZQString(unsigned long v);
    explicit CZQString(long long v);
    explicit CZQString(unsigned long long v);
    explicit CZQString(double v);
    CZQString(double v, int decimals);
    ~CZQString() override;

    static CZQString fromLatin1(const char* text, unsigned int count = 0xFFFFFFFF);
    static CZQString fromUTF8(const char* text, unsigned int count = 0xFFFFFFFF);
    static CZQString fromLocal8Bit(const char* text, unsigned int count = 0xFFFFFFFF);
    static CZQString fromInt(int v);
    static CZQString fromUInt(unsigned int v);
    static CZQString fromLong(long v);
    static CZQString fromULong(unsigned long v);
    static CZQString fromInt64(long long v);
    static CZQString fromUInt64(unsigned long long v);

    // ---- assignment ----------------------------------------------------
    CZQString& operator=(const CZQString& other);
    CZQString& operator=(CZQString&& other) noexcept;
    CZQString& operator=(const char* text);             // detection rule
    CZQString& operator=(const unsigned char* utf8);    // unchecked
    CZQString& operator=(const unsigned short* ucs2);   // NUL-terminated UTF-16
    CZQString& operator=(char c);
    CZQString& operator=(short v);
    CZQString& operator=(unsigned short v);
    CZQString& operator=(int v);
    CZQString& operator=(unsigned int v);
    CZQString& operator=(long v);
    CZQString& operator=(unsigned long v);
    CZQString& operator=(long long v);
    CZQString& operator=(unsigned long long v);
    CZQString& operator=(double v);

    // ---- setting from an encoding ---------------------------------------
    void SetFromUTF8(const unsigned char* text, unsigned int maxBytes);  // stops at NUL
    void SetFromUTF8(const unsigned char* text);
    void SetFromUTF8WithLength(const unsigned char* text, unsigned int count);  // NULs kept
    void SetFromLatin1(const char* text, unsigned int count);
    void SetFromLatin1(const char* text);
    void SetFromWindows1252(const char* text, unsigned int count);
    void SetFromWindows1252(const char* text);
    void SetFromLocal8Bit(const char* text, unsigned int count);
    void SetFromLocal8Bit(const char* text);
    void SetFromUCS2(const unsigned short* units, unsigned int count, bool byteSwapped);
    void SetFromUCS2(const unsigned short* units);
    void SetFromUTF32(const unsigned int* cps, unsigned int count);
    void SetFromUTF32(const unsigned int* cps);
    void setFromDouble(double v, unsigned int decimals);
    void Initialize(const char* text, unsigned int count);  // detection rule
    void InitializeFromUTF8(const unsigned char* text, unsigned int count);
    void InitializeFromLatin1(const char* text, unsigned int count);
    void InitializeFromWindows1252(const char* text, unsigned int count);
    void InitializeFromLocal8Bit(const char* text, unsigned int count);
    void CopyFrom(const CZQString* other);

    // ---- appending -----------------------------------------------------
    void Append(const CZQString& other);
    void Append(const CZQString* other);
    void Append(const char* text);  // detection rule
    void Append(char c);
    void AppendUTF8(const unsigned char* text);
    void AppendLatin1(const char* text);
    void AppendWindows1252(const char* text);
    void AppendLocal8Bit(const char* text);
    void AppendUCS2(const unsigned short* units);
    void AppendUCS2(unsigned short unit);
    void AppendRawBytes(const char* bytes, int count);  // NULs kept
    CZQString& operator+=(const CZQString& other);
    CZQString& operator+=(const CZQString* other);
    CZQString& operator+=(const char* text);
    CZQString& operator+=(const unsigned char* utf8);
    CZQString& operator+=(const unsigned short* ucs2);
    CZQString& operator+=(char c);
    CZQString& operator+=(short v);
    CZQString& operator+=(unsigned short v);
    CZQString& operator+=(int v);
    CZQString& operator+=(unsigned int v);
    CZQString& operator+=(long v);
    CZQString& operator+=(unsigned long v);
    CZQString& operator+=(long long v);
    CZQString& operator+=(unsigned long long v);
    CZQString& operator+=(double v);

    // ---- access --------------------------------------------------------
    // The UTF-8 text, or "" when there is no buffer.
    const char* GetSafeStringPtr() const {
        return m_data ? reinterpret_cast<const char*>(m_data) : "";
    }
    bool IsEmpty() const { return m_byteLength == 0; }
    // Byte equality of the texts (C strings under the detection rule).
    bool operator==(const CZQString& other) const;
    bool operator!=(const CZQString& other) const { return !(*this == other); }
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }

    // Conversions out, cached until the next change (see the class comment).
    const char* GetLatin1Ptr() const;
    const unsigned short* GetUCS2Ptr() const;
    const unsigned int* GetUTF32Ptr() const;
    const char* GetLocal8BitPtr() const;

    // ---- buffer control ------------------------------------------------
    void ClearBuffer() override;
    void FreeBuffer() override;
    uint32_t GetLength() const override { return m_byteLength; }
    bool GrowTo(uint32_t n, bool keepContents) override;
    void Empty(unsigned int reserve);
    void FreeString();
    void ConvertShallowCopyStringToDeepCopyIfNeeded();
    // Lets copies borrow this buffer; this string must outlive them.
    void SetShareable(bool shareable);
    // Borrows n bytes that another owner keeps, followed there by a NUL, for
    // as long as this string reads them: no copy is made now; a change, or a
    // copy made from this string, copies them first. The owner must outlive
    // every use of this string (and of strings moved from it).
    void BorrowTerminatedBytes(const char* bytes, uint32_t n) {
        // A borrowed text with no conversion cached borrows again in place
        // (a listing's reader does it for each text of each row).
        if ((m_flags & kBorrowed) && !m_cache) {
            m_flags = static_cast<uint16_t>((m_flags & kShareable) | kBorrowed);
            m_data = reinterpret_cast<uint8_t*>(const_cast<char*>(bytes));
            m_length = n + 1;
            m_byteLength = n;
            return;
        }
        BorrowAfterLettingGo(bytes, n);
    }
    bool IsBorrowed() const { return (m_flags & kBorrowed) != 0; }

    void StealCZQStringFromCZQString(CZQString& other);
    void StealCZQStringFromCZQBuffer(CZQBuffer& buffer);

    // Whole text file into the string (built with the file class).
    bool LoadFromFile(const CZQString& path, bool* convertedFromLocal, int* markKind);
    bool LoadFromFile(CZQFile& file, bool* convertedFromLocal, int* markKind);
    // First blank-delimited (or line-long) token of a text.
    void ScanFrom(const char* text, bool toLineEnd, ConstructorType type);

    // ---- UTF-8 helpers -------------------------------------------------
    static bool IsLegalUTF8String(const unsigned char* text, unsigned int count);
    static bool IsLegalUTF8String(const unsigned char* text);
    static bool IsLegalUTF8Sequence(const unsigned char* bytes, unsigned int length);
    static bool IsProbableWindows1252String(const char* text);
    static bool IsProbableWindows1252String(const char* text, unsigned int count);
    // Returns the byte count (1-4) and the code unit, or -1 with U+FFFD.
    static int UTF8CharToUCS2Char(const unsigned char* p, unsigned int available, unsigned short* out);
    static unsigned int CalculateCharLength(const unsigned char* text);
    static void CalculateByteAndCharLengths(const unsigned char* text, unsigned int& bytes, unsigned int& chars);
    static unsigned int CalculateByteIndexForCharIndex(const unsigned char* text, const unsigned int& charIndex);
    static unsigned int CalculateCharIndexForByteIndex(const unsigned char* text, const unsigned int& byteIndex);
    unsigned int GetCharLength() const;
    bool ForceValidUTF8String();
    static unsigned long strnlenCompat(const char* text, unsigned long max);

    // ---- comparison ----------------------------------------------------
    int Compare(const CZQString& other, bool ignoreCase = false) const;
    int Compare(const char* text, bool ignoreCase = false) const;
    int Compare(const unsigned char* utf8, bool ignoreCase = false) const;
    // limit -1: whole texts; else a byte count of the left text. Size 0: length + 1.
    static int CompareUTF8Buffers(const unsigned char* left, const unsigned char* right, int limit,
                                  bool ignoreCase, unsigned int leftSize = 0, unsigned int rightSize = 0);
    int CompareNumeric(const CZQString& other) const;
    static bool CompareIgnoringLinefeedDifferences(const CZQString& a, const CZQString& b);
    int LocaleAwareCompare(const CZQString& other) const;
    static int stricmpLatin1(const char* a, const char* b);
    static int strnicmpLatin1(const char* a, const char* b, int n);
    bool BeginsWith(const CZQString& prefix, bool ignoreCase = false) const;
    bool EndsWith(const CZQString& suffix, bool ignoreCase = false) const;

    // ---- search --------------------------------------------------------
    bool InStr(const char* needle, unsigned int start, unsigned int* pos = nullptr, bool ignoreCase = false) const;
    bool InStr(const CZQString& needle, unsigned int start, unsigned int* pos = nullptr,
               bool ignoreCase = false) const;
    bool InStr(const char* needle, unsigned int* pos, bool ignoreCase = false) const;
    int Find(const CZQString& needle, int start = 0, bool ignoreCase = false) const;
    bool InStrReverse(char c, unsigned int* pos, bool unused = false) const;
    int ReverseFind(char c, bool unused = false) const;
    unsigned int GetCharCount(char c) const;
    char operator[](unsigned int index) const;
    char operator[](int index) const;
    char operator[](short index) const;

    // ---- substrings ----------------------------------------------------
    CZQString* SubStr(unsigned int first, unsigned int count) const;  // caller deletes; null past end
    CZQString SubStrMovedCopy(unsigned int first, unsigned int count) const;
    void GetSubStrInto(CZQString& target, unsigned int start, unsigned int count, bool toEnd) const;
    CZQString Mid(int start, int count) const;
    CZQString Left(int n) const;
    CZQString Right(int n) const;
    void CorrectRangeForMultibyte(unsigned int& start, unsigned int& count) const;

    // ---- splitting -----------------------------------------------------
    bool SplitStringAt(const CZQString& separator, CZQString& before, CZQString& after) const;
    bool SplitStringAt(char separator, CZQString& before, CZQString& after) const;
    // Into a string list (built with the string lists).
    bool Split(const CZQString& separator, CZQStringList& list, bool requireSeparator) const;
    bool Split(char separator, CZQStringList& list, bool keepEmpty) const;

    // ---- cutting -------------------------------------------------------
    bool TruncateAfterByte(unsigned int n);
    bool TruncateAfterChar(unsigned int n);
    bool TruncateWithEllipses(unsigned int n, bool full);
    bool TruncateAtFoundChar(unsigned char c, bool fromEnd, bool keepByte);

    // ---- Base64 --------------------------------------------------------
    static void Base64Encode(const unsigned char* bytes, unsigned int count, CZQString& target);
    void Base64EncodeUTF8(CZQString& target, unsigned int maximum) const;
    static bool Base64Decode(const CZQString& text, CZQBuffer& buffer);
    bool Base64Decode();

    // ---- editing -------------------------------------------------------
    void Insert(const char* text, unsigned int pos);
    void Insert(const CZQString& text, unsigned int pos);
    void Insert(const CZQString* text, unsigned int pos);
    void Insert(char c, unsigned int pos);
    void InsertUTF8(const unsigned char* text, unsigned int pos);
    void InsertLatin1(const char* text, unsigned int pos);
    void InsertWindows1252(const char* text, unsigned int pos);
    void InsertLocal8Bit(const char* text, unsigned int pos);
    void InsertUCS2(const unsigned short* units, unsigned int pos);
    void InsertRaw(const unsigned char* bytes, unsigned int pos);

    // maximum <= 0: all. True only when something was replaced by a longer text.
    bool ReplaceCharSequence(const char* find, const char* replacement, int maximum = 0, unsigned int start = 0);
    bool ReplaceChar(char from, char to, bool unused = false);
    bool ReplaceChar(const char* set, char to);
    bool ReplaceStringsInString(const char** finds, const char** replacements, int count);
    void ReplaceCharsAtByte(unsigned int pos, unsigned int chars, const CZQString& text);
    void ReplaceCharsAt(unsigned int pos, unsigned int chars, const CZQString& text);
    void ReplaceCharsAtChar(unsigned int charPos, unsigned int chars, const CZQString& text);
    void ReplaceRawBytesAtByteWithStr(int pos, int count, const char* text);

    void StripWhiteSpace();
    void TrimLeft();
    void TrimRight();
    void TrimLeftAscii(const char* set);
    void TrimRightAscii(const char* set);
    void RemoveExtraneousWhiteSpace();
    bool HasNonWhitespaceData() const;
    void ConvertNonbreakingSpaces();

    void MakeUpper();
    void MakeLower();
    void MakeLowerAndConvertNonbreakingSpaces();

    void CRtoCR_LF();
    bool CR_LFtoCR();
    void StripNewLines();
    void ConvertNewLinesToCarriageReturns();
    void ConvertNewLinesToSpaces();
    static bool IsNewline(char c);
    static const char* GetOSSpecificEOLChar();

    void AppendMultiple(char c, int count);
    void AppendCommaSeperatedString(const char* text);
    bool AppendDirSeperatorIfNotPresent();

    // ---- escaping and text forms ----------------------------------------
    void EscForPCDATA();
    void EscForCDATAAttrib(bool doubleQuoted);
    void UnescapeForPCDATA();
    void UnescapeCDATAAttrib();
    void StripControlCharacters();
    bool XtoE();
    bool EtoX();
    void RemoveHTMLTags();
    void StripAllTags();
    void RemoveHTMLStyle();
    void RemoveXmlRootTag();
    void EscForCSV(bool enclose);
    void EscForJS();
    void PercentEncodeUTF8ForURI(CZQString& target) const;
    void PercentEncodeUTF8ForURI();
    void ConvertURLHexToNormalStr();
    void PercentDecodeURIToUTF8(CZQString& target) const;
    void PercentDecodeURIToUTF8();
    static unsigned char HexCharFrom2ByteStr(char* digits);
    CZQString* GetStrToHexDigits() const;  // caller deletes
    static CZQString* GetStrToHexDigits(const char* bytes, int count);
    CZQString* GetStrFromHexDigits() const;
    static bool GetStrFromHexDigits(const char* text, int& count, char* target);

    void SetToObscuredPasswordValue();
    bool IsObscuredPasswordValue() const;
    void UpdateIfInParamNotReservedPwdStr(const CZQString& entered);
    bool ValidatePasswordAgainstConfirmation(const CZQString& entered, const CZQString& confirmation,
                                             CZQString* message) const;
    static bool ValidatePasswordAgainstConfirmation(const CZQString& stored, const CZQString& entered,
                                                    const CZQString& confirmation, CZQString* message);
    bool DoMinMaxStrLenValidation(CZQString& message, const char* fieldName, unsigned int minimum,
                                  unsigned int maximum, bool checkMinimum) const;

    // ---- numbers and formatting ------------------------------------------
    void Commatize(uint64_t n);
    void AppendDoubleWithSystemLocale(double v);
    // The locale's decimal mark (one ASCII character; '.' when it has none).
    static char DecimalPointForLocale();

    int AtoI(bool* overflow = nullptr) const;
    static int AtoI(const char* text, bool* overflow = nullptr);
    int SafeAtoI(int defaultValue = 0) const;
    unsigned int AtoUI(bool* overflow = nullptr) const;
    static unsigned int AtoUI(const char* text, bool* overflow = nullptr);
    long AtoL(bool* overflow = nullptr) const;
    static long AtoL(const char* text, bool* overflow = nullptr);
    unsigned long AtoUL(bool* overflow = nullptr) const;
    static unsigned long AtoUL(const char* text, bool* overflow = nullptr);
    long long AtoI64() const;
    static long long AtoI64(const char* text);
    double AtoF() const;
    bool ContainsOnlyNumberCharacters() const;

    // size only sizes the buffer; the whole result is kept. Returns the byte count.
    int Format(unsigned int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
    int SafeFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Upper bound of the formatted byte length, terminator excluded.
    static unsigned int CalculateByteLengthForFormat(const char* format, va_list args);

protected:
    // Replaces [pos, pos+count) (clamped) by exactly the given bytes, NULs included.
    void Protected_ReplaceBytesAtByte(unsigned int pos, unsigned int count, const unsigned char* bytes,
                                      unsigned int byteCount);

    // Deletes the conversion cache and clears its kind bits.
    void DropCache() const;
    // True when p points into this string's buffer or its conversion cache,
    // which a change may move or free.
    bool PointsIntoSelf(const void* p) const;
    // Forgets a borrowed buffer without freeing it (no buffer afterwards).
    void ReleaseBorrowed();
    // BorrowTerminatedBytes once the cache and an own buffer are let go.
    void BorrowAfterLettingGo(const char* bytes, uint32_t n);
    // Drops the cache and makes a borrowed buffer an own copy.
    void PrepareForChange();
    // Replaces the whole text by n bytes (may point into this string's buffer).
    void SetBytes(const void* bytes, uint32_t n);
    // Appends n bytes (may point into this string's buffer).
    void AppendBytes(const void* bytes, uint32_t n);
    // Sets the byte length and writes the terminator (buffer must have room).
    void SetLengthAndTerminate(uint32_t n);
    // Takes a malloc'ed block holding n bytes + NUL as the new buffer.
    void AdoptBlock(uint8_t* block, uint32_t capacity, uint32_t n);
    // The detection rule over count bytes (NUL stops the non-UTF-8 conversions).
    void SetDetected(const char* text, uint32_t count);

    uint32_t m_byteLength = 0;
    mutable uint16_t m_flags = 0;
    mutable CZQBuffer* m_cache = nullptr;

private:
    CZQBuffer& CacheOfKind(uint16_t kind) const;
    void FormatV(unsigned int reserve, const char* format, va_list args);
};
