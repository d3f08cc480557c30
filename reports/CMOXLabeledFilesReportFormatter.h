// Writes the labeled files report tree as plain text into a file: a header
// (date, branch, repository, label, recursive) and, depth first, one block
// per repository with its labelled files and versions.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "reports/CMOXReportFormatterFrame.h"

class CLabelReportRepoItem;
class CZQFile;

class CMOXLabeledFilesReportFormatter : public CMOXReportFormatterFrame {
public:
    // The file slot receives the file object that FormatReport creates (the
    // caller owns it from then on); an empty output path writes a new
    // temporary file.
    CMOXLabeledFilesReportFormatter(const CLabelReportRepoItem* root, const CVRDateTime& reportDate,
                                    const CZQString& branch, const CZQString& label, bool recursive,
                                    bool hideEmptyRepositories, CZQFile*& fileSlot, eEOLType eol,
                                    const CZQString& outputPath);
    // True when the report was written and the file closed; false with the
    // reason in GetErrorText(), the file removed and the slot null.
    bool FormatReport();

private:
    void GenerateReport();
    void GenerateReportRecursively(const CLabelReportRepoItem* item);

    const CLabelReportRepoItem* m_root;
    CVRDateTime m_reportDate;
    CZQString m_branch;
    CZQString m_label;
    bool m_recursive;
    bool m_hideEmpty;
    const char* m_eol;
};
