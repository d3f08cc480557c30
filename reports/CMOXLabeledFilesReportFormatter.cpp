#include "reports/CMOXLabeledFilesReportFormatter.h"

#include <cstdio>
#include <exception>

#include "records/CLabelReportItem.h"
#include "foundation/files/CZQFile.h"

namespace {
const char* const kUnknownError =
    "An unknown error occurred while attempting to format the labeled files report.";
}  // namespace

CMOXLabeledFilesReportFormatter::CMOXLabeledFilesReportFormatter(
    const CLabelReportRepoItem* root, const CVRDateTime& reportDate, const CZQString& branch,
    const CZQString& label, bool recursive, bool hideEmptyRepositories, CZQFile*& fileSlot, eEOLType eol,
    const CZQString& outputPath)
    : CMOXReportFormatterFrame(fileSlot, eol, outputPath, kUnknownError),
      m_root(root),
      m_reportDate(reportDate),
      m_branch(branch),
      m_label(label),
      m_recursive(recursive),
      m_hideEmpty(hideEmptyRepositories),
      m_eol(Eol()) {}

bool CMOXLabeledFilesReportFormatter::FormatReport() {
    return RunFrame([this] { GenerateReport(); });
}

void CMOXLabeledFilesReportFormatter::GenerateReport() {
    CZQString text;
    text.Append("                       Tavrin MOX Labeled Files Report");
    text.Append(m_eol);
    text.Append(m_eol);
    text.Append("Date: ");
    Write(text);
    CZQString date;
    m_reportDate.GetLongDateTimeLocal(date, false, false);
    Write(date);
    text = CZQString();
    text.Append(m_eol);
    text.Append("Branch: ");
    text.Append(m_branch);
    text.Append(m_eol);
    text.Append("Repository: ");
    if (m_root) text.Append(m_root->m_repository);
    text.Append(m_eol);
    text.Append("Label: ");
    text.Append(m_label);
    text.Append(m_eol);
    text.Append("Recursive: ");
    text.Append(m_recursive ? "Yes" : "No");
    text.Append(m_eol);
    Write(text);
    GenerateReportRecursively(m_root);
}

void CMOXLabeledFilesReportFormatter::GenerateReportRecursively(const CLabelReportRepoItem* item) {
    if (!item) return;
    if (item->m_files.GetCount() > 0 || !m_hideEmpty) {
        CZQString block;
        block.Append(m_eol);
        block.Append(item->m_repository);
        block.Append("/");
        block.Append(m_eol);
        for (uint32_t i = 1; i <= item->m_files.GetCount(); ++i) {
            const CLabelReportFileItem* file = item->m_files.FetchFileItemAt(i);
            if (!file) continue;
            block.Append(file->m_name);
            block.Append(" version ");
            block.Append(file->m_version);
            if (!file->m_currentName.IsEmpty()) {
                block.Append(" (renamed: current name ");
                block.Append(file->m_currentName);
                block.Append(")");
            }
            block.Append(m_eol);
        }
        Write(block);
    }
    for (uint32_t i = 1; i <= item->m_repositories.GetCount(); ++i)
        GenerateReportRecursively(item->m_repositories.FetchRepoItemAt(i));
}
