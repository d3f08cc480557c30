// File labelling: label attaches a label to versions of files or whole
// repositories (a label that does not exist yet is created by the server),
// unlabel takes it off again, and labeledfilesreport prints the files and
// versions that carry a label, repository by repository.
#pragma once

#include <cstdint>
#include <string>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CMOXRequestLabelFileOrDirectory;

// What label and unlabel share: the items, the options both know, the
// prompts, and building and sending the request.
class CMOXCLILabelCommand : public CMOXCLIAdminCommand {
public:
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;
    bool ProcessCommand() override;

    CZQStringList m_items;
    CZQString m_branch;
    CZQString m_comment;
    CZQString m_label;
    CZQString m_repository;
    bool m_recursive = false;

protected:
    explicit CMOXCLILabelCommand(bool apply);
    // The grammar of both commands; extra parses the options of one of them
    // (kOptionUnknown for a letter it does not know).
    bool ParseLabelCommand(const CZQStringList& list, const char* usage, const std::string& help,
                           const OptionHandler& extra, const char* labelPrompt, const char* commentPrompt);
    // Fills the fields only label sets (version, timestamp, overwrite).
    virtual void FillRequest(CMOXRequestLabelFileOrDirectory& /*request*/) const {}

    bool m_apply;
    bool m_commentGiven = false;
};

class CMOXCLILabel : public CMOXCLILabelCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLILabel();
    bool Parse(const CZQStringList& list) override;

    CZQString m_version;
    bool m_removeFromPreviousVersions = false;
    CVRDateTime m_timestamp;
    int32_t m_versionChoice = 0;  // 0 none, 1 version given, 2 timestamp given

protected:
    void FillRequest(CMOXRequestLabelFileOrDirectory& request) const override;
};

class CMOXCLIUnLabel : public CMOXCLILabelCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIUnLabel();
    bool Parse(const CZQStringList& list) override;
};

class CMOXCLILabeledFilesReport : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLILabeledFilesReport();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // True when the report can run (the missing branch and repository are
    // taken from the working-directory metadata file); else one text.
    bool PerformExtensiveChecks();

    CZQString m_repository;
    CZQString m_branch;
    CZQString m_label;
    CZQString m_outputPath;  // empty: standard output
    bool m_includeAllRepositories = true;
    bool m_recursive = false;
    bool m_hiddenFileExists = false;
    CZQString m_hiddenRepository;
    CZQString m_hiddenBranch;

private:
    bool Fail();
};
