// Small shared text helpers: trimming C strings, character checks for the HTML
// scanners, replacing several strings in one pass, expanding %NAME% field
// codes, column-limited wire strings, qualified file names and the client version.
#pragma once

#include <cstdint>

#include "foundation/text/CZQGrowString.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// Trimming in place; the blank is the space character only.
void StripWhiteSpaceBeforeAndAfter(char* s);
void StripWhiteSpaceAfter(char* s);
void StripWhiteSpaceBefore(char* s);
// A leading double quote, and then a trailing one, are removed.
void StripQuotesBeforeAndAfter(char* s);

// Writes text as one string detail of at most maxChars characters, cutting
// with an ellipsis.
void WriteColLengthLimitedString(CZQReqBuffer& buffer, const CZQString& text, uint32_t maxChars);

// Qualified file names: branch "::" path [ "::" local path ].
extern const char* const g_cpszZAZOCorvaneBranchSeperator;
bool ConstructTavrinToVIZor5QualifiedFilename(const CZQString& branch, const CZQString& path, CZQString& out);
bool ConstructTavrinToVIZor5QualifiedFilename(const CZQString& branch, const CZQString& directory,
                                             const CZQString& file, CZQString& out);
bool DestructTavrinToVIZor5QualifiedFilename(const CZQString& name, CZQString& branch, CZQString& path);
bool DestructTavrinToVIZor5QualifiedFilename(const CZQString& name, CZQString& branch, CZQString& directory,
                                            CZQString& file);
// Appends to what out holds.
bool ConstructTavrinToVIZor5QualifiedFilenameWithLocalPath(const CZQString& branch, const CZQString& path,
                                                          CZQString& out);
bool ConstructTavrinToVIZor5QualifiedFilenameWithLocalPath(const CZQString& branch, const CZQString& path,
                                                          const CZQString& localPath, CZQString& out);
bool DestructTavrinToVIZor5QualifiedFilenameWithLocalPath(const CZQString& name, CZQString& branch, CZQString& path,
                                                         CZQString& localPath);
bool DestructTavrinToVUDur47FilenameWithLocalPath(const CZQString& name, CZQString& branch, CZQString& path);

namespace StringUtils {

// The text being rewritten by the field-code expansion.
class CZQRenamableFieldCodeStringAdaptor {
public:
    virtual ~CZQRenamableFieldCodeStringAdaptor();
    virtual uint32_t GetLength() const = 0;
    virtual void ReplaceCharactersAt(uint32_t position, uint32_t count, const char* text) = 0;
    virtual void FinalizeReplacement() = 0;
    virtual char GetCharAt(uint32_t index) const = 0;
};

// Works on a private copy: the target is empty until FinalizeReplacement.
class CZQRenamableFieldCodeCZQStringAdaptor : public CZQRenamableFieldCodeStringAdaptor {
public:
    explicit CZQRenamableFieldCodeCZQStringAdaptor(CZQString& target);
    ~CZQRenamableFieldCodeCZQStringAdaptor() override;
    uint32_t GetLength() const override;
    void ReplaceCharactersAt(uint32_t position, uint32_t count, const char* text) override;
    void FinalizeReplacement() override;
    char GetCharAt(uint32_t index) const override;

private:
    CZQString& m_target;
    CZQGrowString m_work;
};

class CVRRenamableFieldCodeLookupInterface {
public:
    virtual ~CVRRenamableFieldCodeLookupInterface();
    // code includes both percent signs; an empty answer means unknown.
    virtual const CZQString& LookupFieldCode(const char* code) const = 0;
};

bool IsHtmlCommentStart(const char* p);
bool IsHtmlCommentEnd(const char* p);
bool IsQuoteChar(const char* p, char* outQuote = nullptr);
bool IsUnescapedQuoteChar(const char* text, int32_t pos, char* outQuote = nullptr);
bool IsUnescapedMatchingQuoteChar(const char* text, int32_t pos, char quote);
bool IsWhitespace(const char* p);
bool IsEscapeChar(const char* p);
bool IsTagBegin(const char* p);
bool IsTagEnd(const char* p);
bool IsNewLine(const char* p);

bool DoesCurPosMatchAsciiStr(const char* data, int32_t length, int32_t pos, const CZQString& s, bool caseSensitive);
bool DoesPosMatchAnyInAsciiCZQStringArray(const char* data, int32_t length, int32_t pos, const CZQString* strings,
                                          int32_t count, int32_t& outIndex, bool caseSensitive);
int32_t FindIndexOfInStr(const CZQString& text, const CZQString& s, bool caseSensitive, int32_t start);
// Replaces within [start, end) in one pass; returns the change of the byte length.
int32_t ReplaceStrsInSubStr(CZQString& text, int32_t start, int32_t end, const CZQString* from, const CZQString* to,
                            int32_t count);
int32_t GetSizeDeltaIfReplaced(const char* data, int32_t length, int32_t start, int32_t end, const CZQString* from,
                               const CZQString* to, int32_t count);

CZQString& CreateHMTimePeriodString(CZQString& out, uint32_t minutes);
bool RemoveQuotesAroundStringIfNeeded(CZQString& s);
bool CleanupTokenStringForTextImport(CZQString& s);
void GetDuplicatedNameValue(const CZQString& name, CZQString& out, short n, short maxLength);
uint32_t LeadingDigitCount(const char* data, uint32_t length);
void ReplaceFieldCodesInString(CZQRenamableFieldCodeStringAdaptor& adaptor,
                               const CVRRenamableFieldCodeLookupInterface& lookup);

}  // namespace StringUtils

class NVersionInfo {
public:
    static void GetACUVersion(CZQString& out);
    static bool VerifyVersionMajorMinorRelease(const CZQString& version);
};
