// tmox lsreport (alias lr) lists the report definitions saved on the
// server; tmox runreport (alias rr) runs one of them by its id and writes
// the formatted report to the -o file or to standard output.
#pragma once

#include <cstdint>
#include <memory>

#include "cli/CMOXCLICommand.h"
#include "foundation/text/CZQString.h"

class CMOXBranchList;
class CMOXReport;
class CVRReportPluginInfoList;
class CZQFile;
class CReportLineList;

class CMOXCLILsReport : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLILsReport();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

private:
    // The type, branch and repository texts of one report.
    void Describe(const CMOXReport& report, const CVRReportPluginInfoList* plugins, CZQString& type,
                  CZQString& branch, CZQString& repository);

    std::unique_ptr<CMOXBranchList> m_branches;
    bool m_branchesFetched = false;
};

class CMOXCLIRunReport : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIRunReport();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

private:
    // Prints the written file line by line on standard output and removes it.
    void PrintAndRemove(CZQFile& file);

    CZQString m_branch;
    bool m_branchGiven = false;
    CZQString m_repository;
    bool m_repositoryGiven = false;
    CZQString m_outputPath;
    bool m_outputPathGiven = false;
    uint32_t m_reportId = 0xFFFFFFFFu;
    bool m_reportIdGiven = false;
};

// The command line's report output: formats the line list by its type into
// the output path (empty: a new temporary file), every line ended with a
// line feed. True when the file was written; the slot then holds it.
bool MOXGenerateFormattedReportOutput(CMOXCLICommand* command, const CMOXReport* report,
                                      const CReportLineList* lines, const CZQString& text, CZQString& errorText,
                                      CZQFile*& fileSlot, const CZQString& outputPath);
