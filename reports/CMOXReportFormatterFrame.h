// What every report formatter shares: the output file (a given path, whose
// old file is removed first, or a new temporary file), the line end, the
// writer chosen by the report format, and the failure path that closes and
// removes a partly written file and empties the caller's slot ("Memory
// allocation failure." when no file object can be made). Every write
// is checked: a report that could not be written whole fails with
// "Failed to write file." and leaves no file. An output path naming a
// device, pipe or socket is written into as it is: it is never removed.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/text/CZQString.h"

class CZQFile;

// Line ends of written reports: 0 CR LF, 1 LF, 2 CR.
enum eEOLType : int32_t { kEOLTypeCRLF = 0, kEOLTypeLF = 1, kEOLTypeCR = 2 };
extern const char* const gEOLTypes[3];

class CMOXReportFormatterFrame {
public:
    // The slot receives the file object that RunFrame creates (the caller
    // owns it from then on); unknownError names the formatter's report.
    CMOXReportFormatterFrame(CZQFile*& fileSlot, eEOLType eol, const CZQString& outputPath,
                             const char* unknownError);
    CMOXReportFormatterFrame(const CMOXReportFormatterFrame&) = delete;
    CMOXReportFormatterFrame& operator=(const CMOXReportFormatterFrame&) = delete;
    virtual ~CMOXReportFormatterFrame();

    const CZQString& GetErrorText() const { return m_errorText; }

protected:
    // Chooses and opens the file, runs writer, closes the file. True when
    // the report was written whole; false with the reason in the error text,
    // the file removed and the slot null.
    bool RunFrame(const std::function<void()>& writer);
    // RunFrame with the writer of the format: 1 tabs, 0 spaces, anything
    // else HTML; nothing is written without data (the file stays empty).
    bool RunFormat(int32_t format, bool haveData, const std::function<void()>& spaces,
                   const std::function<void()>& tabs, const std::function<void()>& html);
    // The writer of a report format: 1 tabs, 0 spaces, anything else HTML.
    static bool IsTabs(int32_t format) { return format == 1; }
    static bool IsSpaces(int32_t format) { return format == 0; }
    // Appends the text to the file; a short write fails the report.
    void Write(const CZQString& text);
    const char* Eol() const { return m_eol; }

private:
    void Fail();

    CZQFile*& m_file;
    const char* m_eol;
    CZQString m_outputPath;
    const char* m_unknownError;
    CZQString m_errorText;
    bool m_writeFailed = false;
    // The file at the output path is the frame's to remove on failure.
    bool m_madeFile = true;
};
