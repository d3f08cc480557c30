// duplicatechanges (dc): copies the changes of one file, or of the files of
// a committed changelist, an issue or a label, from one branch to another,
// optionally only previewing it, and prints one result row per file.
#pragma once

#include <cstdint>
#include <memory>

#include "cli/CMOXCLICommand.h"
#include "foundation/text/CZQString.h"

class CMOXChangeObjectList;

class CMOXCLIDuplicateChanges : public CMOXCLICommand {
public:
    static const char* const kUsage;

    CMOXCLIDuplicateChanges();
    ~CMOXCLIDuplicateChanges() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    // Parsed values (the library's subclasses fill them directly).
    CZQString m_branchFrom;
    CZQString m_branchTo;
    CZQString m_repository;   // -p: mainline or repository path
    CZQString m_comment;
    CZQString m_label;        // -l: kept, not sent
    CZQString m_filePath;     // -f
    CZQString m_versionFrom;  // -v
    CZQString m_versionTo;
    int16_t m_containerType = -1;              // -s: 0 changelist, 1 issue, 2 label
    uint32_t m_containerId = 0xFFFFFFFFu;
    CZQString m_containerValue;  // the label name of -sLabel
    CZQString m_issueProject;    // the connection name of -sIssue
    bool m_preview = false;      // -r
    CZQString m_labelToApply;    // -m

private:
    // The change of the -f file; false when the file lookup failed.
    bool BuildFileChange();
    // The record id of the -sLabel label.
    bool FindLabelId();
    bool FetchChangeList();
    bool Duplicate();
    void AddFailure(uint8_t status, const CZQString& errorText, const CZQString& path);
    // Empties both buffers after an exchange; true with status 0 when it
    // succeeded, else false with the failure recorded against path.
    bool Answered(const CMOXResult& result, const CZQString& path);

    std::unique_ptr<CMOXChangeObjectList> m_changes;
};
