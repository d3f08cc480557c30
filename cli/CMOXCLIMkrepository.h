// CMOXCLIMkrepository: "tmox mkrepository" creates a subrepository in a
// branch, at once or as a pending action of a changelist (created on request).
#pragma once

#include <cstdint>

#include "cli/CMOXCLICommand.h"
#include "foundation/text/CZQString.h"

class CMOXChangelistCreateRepositoryEvent;

class CMOXCLIMkrepository : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIMkrepository();
    ~CMOXCLIMkrepository() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    // The repository the command makes, for a parent repository and a name.
    void BuildEvent(const CZQString& branch, const CZQString& parent, const CZQString& name,
                    CMOXChangelistCreateRepositoryEvent& event) const;

    const CZQString& GetSubRepository() const { return m_subRepository; }
    const CZQString& GetBranch() const { return m_branch; }
    const CZQString& GetRepository() const { return m_repository; }
    const CZQString& GetComment() const { return m_comment; }
    const CZQString& GetChangelistName() const { return m_changelistName; }

protected:
    // Finds (or, when the user agrees, creates) the changelist of -x.
    bool ResolveChangelist(const CZQString& mainline, const CZQString& branch);

    CZQString m_subRepository;
    CZQString m_branch;
    CZQString m_repository;
    CZQString m_comment;
    CZQString m_changelistName;
    // The changelist to add the action to; 0xFFFFFFFF: none.
    uint32_t m_changelistId = 0xFFFFFFFFu;
};
