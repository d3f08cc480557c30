// CMOXCLIRename: "tmox rename" gives a file or repository a new name within
// its repository. CMOXCLIMove: "tmox move" moves a file or repository to
// another repository of the same branch. Both act on the server only, or
// record the change in a pending changelist; without -b and -p they take the
// branch and repository from the current folder's metadata file, which must
// then be their working directory.
#pragma once

#include <cstdint>

#include "cli/CMOXCLIRm.h"

class CMOXCLIRename : public CMOXCLIFileOpCommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    static const char* const kSharedQuestion;

    CMOXCLIRename();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    const CZQString& Branch() const { return m_branch; }
    const CZQString& Repository() const { return m_repository; }
    const CZQString& CurrentName() const { return m_currentName; }
    const CZQString& NewName() const { return m_newName; }
    const CZQString& Comment() const { return m_comment; }
    const CZQString& ChangelistName() const { return m_changelistName; }
    bool Quiet() const { return m_quiet; }
    bool TakenFromMetadata() const { return m_takenFromMetadata; }

protected:
    // Fills branch and repository from the metadata file where the options
    // leave them out; false with a message.
    bool PerformExtensiveChecks();

    CZQString m_branch;
    CZQString m_repository;
    CZQString m_currentName;
    CZQString m_newName;
    CZQString m_comment;
    CZQString m_changelistName;
    uint32_t m_changelistId = 0xFFFFFFFFu;  // set by callers without a command line
    bool m_quiet = false;
    bool m_metadataPresent = false;
    CZQString m_metadataRepository;
    CZQString m_metadataBranch;
    bool m_takenFromMetadata = false;
    // The repository is the current folder's: the current name is an item
    // relative to the current folder then.
    bool m_repositoryFromMetadata = false;
};

class CMOXCLIMove : public CMOXCLIFileOpCommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIMove();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    const CZQString& Item() const { return m_item; }
    const CZQString& Branch() const { return m_branch; }
    const CZQString& SourceRepository() const { return m_sourceRepository; }
    const CZQString& DestinationRepository() const { return m_destinationRepository; }
    const CZQString& Comment() const { return m_comment; }
    const CZQString& ChangelistName() const { return m_changelistName; }
    bool Quiet() const { return m_quiet; }
    bool TakenFromMetadata() const { return m_takenFromMetadata; }

protected:
    bool PerformExtensiveChecks();

    CZQString m_item;
    CZQString m_branch;
    CZQString m_sourceRepository;
    CZQString m_destinationRepository;
    CZQString m_comment;
    CZQString m_changelistName;
    bool m_moveOptionFlag = false;  // set by callers without a command line
    uint32_t m_changelistId = 0xFFFFFFFFu;  // set by callers without a command line
    bool m_takenFromMetadata = false;
    // The source repository is the current folder's: the item is relative
    // to the current folder then.
    bool m_repositoryFromMetadata = false;
    bool m_quiet = false;
};
