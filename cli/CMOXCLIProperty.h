// CMOXCLIProperty: "tmox property" shows the properties of one file or
// repository in a branch and can change, in the same request, a file's type
// and keyword expansion and a repository's issue-tracker and code review
// settings.
#pragma once

#include <cstdint>

#include "cli/CMOXCLICommand.h"
#include "records/MOXOptionEnums.h"
#include "records/MOX_Constants.h"
#include "foundation/text/CZQString.h"

struct CMOXItemProperties;
struct CMOXItemPropertyChanges;

class CMOXCLIProperty : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIProperty();
    ~CMOXCLIProperty() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    void AddNoRepositoryMessage() override;
    // Result hooks: write the file or repository block.
    virtual void ProcessFileResult(CMOXItemProperties* properties);
    virtual void ProcessRepoResult(CMOXItemProperties* properties);

    // The changes the parsed options ask for (none: a look-up).
    void BuildChanges(CMOXItemPropertyChanges& changes) const;

    const CZQString& GetItem() const { return m_item; }

protected:
    CZQString m_item;
    CZQString m_branch;
    CZQString m_repository;
    bool m_fileTypeGiven = false;
    enumMOXFileType m_fileType = kMOXFileTypeUnknown;
    bool m_keywordGiven = false;
    FileKeywordOption m_keyword = kFileKeywordDefault;
    bool m_listDeleted = false;
    bool m_extendedInfo = false;
    bool m_trackerGiven = false;
    bool m_inheritTracker = false;
    bool m_overrideAllowed = true;
    bool m_overrideGiven = false;
    CZQString m_connectionName;
    int32_t m_attachIssues = 0;
    int32_t m_attachTestCases = 0;
    int32_t m_attachRequirements = 0;
    bool m_codeReviewGiven = false;
    bool m_inheritCodeReview = false;
    int32_t m_reviewOnCheckin = 0;
    int32_t m_reviewOnAdd = 0;
};
