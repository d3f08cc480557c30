// Writes the labeled files report tree as plain text into a file: a header
// (date, branch, repository, label, recursive) and, depth first, one block
// per repository with its labelled files and versions.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CLabelReportRepoItem;
class CZQFile;

// Line ends of written reports: 0 CR LF, 1 LF, 2 CR.
enum eEOLType : int32_t { kEOLTypeCRLF = 0, kEOLTypeLF = 1, kEOLTypeCR = 2 };
extern const char* const gEOLTypes[3];

class CMOXLabeledFilesReportFormatter {
public:
    // The file slot receives the file object that FormatReport creates (the
    // caller owns it from then on); an empty output path writes a new
    // temporary file.
    CMOXLabeledFilesReportFormatter(const CLabelReportRepoItem* root, const CVRDateTime& reportDate,
                                    const CZQString& branch, const CZQString& label, bool recursive,
                                    bool hideEmptyRepositories, CZQFile*& fileSlot, eEOLType eol,
                                    const CZQString& outputPath);
    CMOXLabeledFilesReportFormatter(const CMOXLabeledFilesReportFormatter&) = delete;
    CMOXLabeledFilesReportFormatter& operator=(const CMOXLabeledFilesReportFormatter&) = delete;

    // True when the report was written and the file closed; false with the
    // reason in GetErrorText(), the file removed and the slot null.
    bool FormatReport();
    const CZQString& GetErrorText() const { return m_errorText; }

private:
    void GenerateReport();
    void GenerateReportRecursively(const CLabelReportRepoItem* item);
    void Fail();
    // Writes text; a short write is remembered and fails the report.
    void Write(const CZQString& text);

    const CLabelReportRepoItem* m_root;
    CVRDateTime m_reportDate;
    CZQString m_branch;
    CZQString m_label;
    bool m_recursive;
    bool m_hideEmpty;
    const char* m_eol;
    CZQFile*& m_file;
    CZQString m_outputPath;
    CZQString m_errorText;
    bool m_writeFailed = false;
};
