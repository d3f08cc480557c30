// CMOXCLIShareFile: "tmox share" links files of a source repository (or the
// whole repository) into a destination repository of the same branch.
// CMOXCLIBreakShare: "tmox breakshare" breaks such links; the files then
// stand on their own in the repository named. Nothing local changes.
#pragma once

#include "cli/CMOXCLIRm.h"
#include "foundation/containers/CZQStringList.h"

class CMOXCLIShareFile : public CMOXCLIFileOpCommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIShareFile();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    const CZQStringList& Files() const { return m_files; }
    const CZQString& Branch() const { return m_branch; }
    const CZQString& SourceRepository() const { return m_sourceRepository; }
    const CZQString& DestinationRepository() const { return m_destinationRepository; }
    const CZQString& Comment() const { return m_comment; }
    bool Recursive() const { return m_recursive; }

protected:
    CZQStringList m_files;
    CZQString m_branch;
    CZQString m_sourceRepository;
    CZQString m_destinationRepository;
    CZQString m_comment;
    bool m_recursive = false;
};

class CMOXCLIBreakShare : public CMOXCLIFileOpCommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIBreakShare();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    const CZQStringList& Files() const { return m_files; }
    const CZQString& Branch() const { return m_branch; }
    const CZQString& Repository() const { return m_repository; }
    const CZQString& Comment() const { return m_comment; }
    bool Recursive() const { return m_recursive; }

protected:
    CZQStringList m_files;
    CZQString m_branch;
    CZQString m_repository;
    CZQString m_comment;
    bool m_recursive = false;
};
