// cpfile: copies one file version from one branch into another branch of
// the same server (optionally renamed, into another repository, over an
// existing file) and links the new version to issue-tracker items. Nothing
// on the local disk changes.
#pragma once

#include <memory>

#include "cli/CMOXCLICommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"

class CMOXAttachActionList;

class CMOXCLICpFile : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kHelp;

    CMOXCLICpFile();
    ~CMOXCLICpFile() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_sourceBranch;
    CZQString m_sourceRepository;
    CZQString m_fileName;
    CZQString m_version;
    CZQString m_destinationBranch;
    CZQString m_destinationPath;
    CZQString m_comment;
    bool m_needComment = true;
    bool m_overwrite = false;
    CZQString m_connection;
    CZQString m_trackerUser;
    CZQString m_trackerPassword;
    bool m_trackerUserGiven = false;
    CAdvDynamicArray m_issues{4};
    CAdvDynamicArray m_requirements{4};
    CAdvDynamicArray m_testCases{4};
    CZQStringList m_externalIds;
    bool m_hiddenFilePresent = false;
    CZQString m_hiddenRepository;
    CZQString m_hiddenBranch;

private:
    bool PerformExtensiveChecks(bool branchGiven, bool repositoryGiven, bool trackerGiven);
    // The tracker path: settings, consistency, connection and the attach
    // actions of the items found. False with the message on a failure.
    bool PrepareAttachActions(const CZQString& repository, CMOXAttachActionList& actions);
    bool HasItemNumbers() const;
};
