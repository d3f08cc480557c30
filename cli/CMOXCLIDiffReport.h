// CMOXCLIDiffReport: "tmox diffreport" (alias "dr") writes a text report of
// the differences between versions of one text file. It chooses the pairs of
// versions from the file's history, asks the server for the difference of
// each pair, collects the answers in a temporary file and prints it or moves
// it to the -o file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/CMOXCLICommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CZQFile;
struct structDiffReportOptions;

class CMOXCLIDiffReport : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    static const char* const kClosing;

    CMOXCLIDiffReport();
    ~CMOXCLIDiffReport() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // Fetches the difference of one pair and appends it to the report file;
    // false (message set) when the server refused.
    bool AddDiffInfoIntoReport(const CZQString& firstVersion, const CZQString& firstBranch,
                               const CZQString& secondVersion, const CZQString& secondBranch,
                               const CZQString& path, const structDiffReportOptions& options);

    // ---- parsed settings ----
    const CZQString& GetFile() const { return m_file; }
    const CZQString& GetBranch() const { return m_branch; }
    const CZQString& GetRepository() const { return m_repository; }
    const CZQStringList& GetVersions() const { return m_versions; }
    const CZQString& GetReportPath() const { return m_reportPath; }
    bool GetIncludeHeader() const { return m_includeHeader; }
    bool GetBetweenListedVersions() const { return m_betweenListed; }
    bool GetIgnoreWhitespaceAmount() const { return m_ignoreWhitespaceAmount; }
    bool GetIgnoreCase() const { return m_ignoreCase; }
    bool GetIgnoreBlankLines() const { return m_ignoreBlankLines; }
    bool GetIgnoreAllWhitespace() const { return m_ignoreAllWhitespace; }
    bool GetUnified() const { return m_unified; }
    int32_t GetContextLines() const { return m_contextLines; }

private:
    void SetHelpText();
    static std::string HelpText();
    // Deletes the report file and frees its object.
    void DiscardReport();

    CZQString m_file;
    CZQString m_branch;
    CZQString m_repository;
    CZQStringList m_versions;
    CZQString m_reportPath;
    bool m_includeHeader = false;
    bool m_betweenListed = false;
    bool m_ignoreWhitespaceAmount = false;
    bool m_ignoreCase = false;
    bool m_ignoreBlankLines = false;
    bool m_ignoreAllWhitespace = false;
    bool m_unified = true;
    int32_t m_contextLines = 3;
    std::unique_ptr<CZQFile> m_report;
};
