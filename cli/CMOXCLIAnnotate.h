// CMOXCLIAnnotate: "tmox annotate" prints a file line by line, each line
// preceded by the user and version of the change that last touched it (with
// -o also the time, event type, change type and line number), as a table
// whose column widths follow the longest value.
#pragma once

#include <cstdint>
#include <string>

#include "cli/CMOXCLICommand.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQGrowString.h"
#include "foundation/text/CZQString.h"

class CAdvDynamicArray;
class CMOXAnnotationLine;
class CMOXAnnotationLineList;
class CMOXAnnotationEventData;
class CMOXAnnotationEventDataList;
class CMOXAnnotationParameterData;

class CMOXCLIAnnotate : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIAnnotate();
    ~CMOXCLIAnnotate() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    void AddNoRepositoryMessage() override;
    void AddNoCurrentDirectoryMessage() override;

    // Writes the whole table into the help-out buffer.
    void BuildAnnotationOutput(CMOXAnnotationLineList* lines, CMOXAnnotationEventDataList* events);
    // Seven 32-bit widths, 1-based, each with two spaces of separation.
    void InitializeColumnWidthsForHeader(CAdvDynamicArray& widths) const;
    void UpdateColumnWidthsForEventData(CAdvDynamicArray& widths, const CMOXAnnotationEventData* data) const;
    void PopulateHeaderToOutput(CZQGrowString& out, const CAdvDynamicArray& widths) const;
    void PopulateLineToOutput(CZQGrowString& out, const CAdvDynamicArray& widths, unsigned& lineNumber,
                              const CMOXAnnotationLine* line, const CMOXAnnotationEventData* data) const;

    // The parameter value of one end (null when nothing selects it).
    static CMOXAnnotationParameterData* MakeParameterData(const CZQString& version, const CZQString& label,
                                                          const CZQString& stateId, const CVRDateTime& timestamp);
    // Same kind and equal value.
    static bool AreSameParameter(const CMOXAnnotationParameterData* a, const CMOXAnnotationParameterData* b);

    // ---- parsed settings ----
    const CZQString& GetFile() const { return m_file; }
    const CZQString& GetBranch() const { return m_branch; }
    const CZQString& GetRepository() const { return m_repository; }
    const CZQString& GetAnnotateVersion() const { return m_annotateVersion; }
    const CZQString& GetAnnotateLabel() const { return m_annotateLabel; }
    const CZQString& GetAnnotateState() const { return m_annotateState; }
    const CVRDateTime& GetAnnotateTime() const { return m_annotateTime; }
    const CZQString& GetSinceVersion() const { return m_sinceVersion; }
    const CZQString& GetSinceLabel() const { return m_sinceLabel; }
    const CZQString& GetSinceState() const { return m_sinceState; }
    const CVRDateTime& GetSinceTime() const { return m_sinceTime; }
    bool GetOutputAllColumns() const { return m_allColumns; }
    void SetOutputAllColumns(bool on) { m_allColumns = on; }

private:
    // The syntax and description, backquotes shown as double quotes.
    static std::string HelpText();

    CZQString m_file;
    CZQString m_branch;
    CZQString m_repository;
    CZQString m_annotateVersion;
    CZQString m_annotateLabel;
    CZQString m_annotateState;
    CVRDateTime m_annotateTime;
    CZQString m_sinceVersion;
    CZQString m_sinceLabel;
    CZQString m_sinceState;
    CVRDateTime m_sinceTime;
    bool m_allColumns = false;
};
