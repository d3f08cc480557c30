// CMOXCLIAdd: "tmox add" puts new local files and directories under version
// control. Each item (a file, a directory, a wildcard pattern or ".") is
// expanded into local paths; every file becomes an add-file request that
// carries its contents, every directory an add-repository request, sent in
// bundles. By default the server's copies of the added files are put back
// into the working directories, read-only, and recorded in their metadata
// files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "comms/CMOXLocalFiles.h"
#include "comms/CMOXTransferEngine.h"
#include "records/MOX_Constants.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/LArray.h"

class CMOXCLITransferChannel;
class CMOXTransferEngine;
struct CMOXTransferEvent;
class CMOXCustomFieldValueList;
class CMOXChangelistEventList;
class CMOXOptions;
class CMOXCLITrackerAttach;
class CMOXExternalIssueAttachmentList;

class CMOXCLIAdd : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    // The largest file when the server options are not available.
    static constexpr int64_t kDefaultMaxFileSize = 536870912000LL;
    // Code review id meaning "none".
    static constexpr int64_t kNoCodeReview = 4294967295LL;

    CMOXCLIAdd();
    ~CMOXCLIAdd() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    // Fetches the mainline's id text once per command.
    bool GetMainlineUUIDFromServer(const CZQString& branch, const CZQString& repository);

    // Parsed settings (read by tests and callers without a command line).
    const CZQStringList& Items() const { return m_items; }
    const CZQString& Branch() const { return m_branch; }
    const CZQString& Repository() const { return m_repository; }
    const CZQString& Comment() const { return m_comment; }
    bool CheckOutAfterAdd() const { return m_checkOutAfterAdd; }
    bool Exclusive() const { return m_exclusive; }
    bool Recursive() const { return m_recursive; }
    enumMOXFileType FileType() const { return m_fileType; }
    bool SkipResults() const { return m_skipResults; }
    bool SkipPrompts() const { return m_skipPrompts; }
    bool Undelete() const { return m_undelete; }
    bool GetAfterAdd() const { return m_getAfterAdd; }
    bool WritableAfterAdd() const { return m_writableAfterAdd; }
    const CZQString& ChangelistName() const { return m_changelistName; }
    const CZQString& Label() const { return m_label; }
    bool ReplaceLabel() const { return m_replaceLabel; }
    uint64_t StateId() const { return m_stateId; }
    int64_t CodeReviewId() const { return m_codeReviewId; }
    const std::vector<int32_t>& CustomFieldIds() const { return m_customFieldIds; }
    const CZQStringList& CustomFieldTexts() const { return m_customFieldTexts; }
    const LArray& IssueNumbers() const { return m_issues; }
    const LArray& RequirementNumbers() const { return m_requirements; }
    const LArray& TestCaseNumbers() const { return m_testCases; }
    const CZQStringList& ExternalIssueIds() const { return m_externalIds; }
    const CZQString& TrackerConnection() const { return m_trackerConnection; }


protected:
    // ---- parsed ----
    CZQStringList m_items;
    CZQString m_branch;
    CZQString m_comment;
    bool m_commentGiven = false;
    CZQString m_repository;
    bool m_checkOutAfterAdd = false;
    bool m_exclusive = false;
    bool m_recursive = false;
    enumMOXFileType m_fileType = kMOXFileTypeAutoDetect;
    bool m_skipResults = false;
    bool m_skipPrompts = false;
    bool m_undelete = false;
    bool m_getAfterAdd = true;
    bool m_writableAfterAdd = false;
    CZQString m_changelistName;
    uint32_t m_changelistId = 0;  // set by callers without a command line; 0 = none
    CZQString m_label;
    bool m_replaceLabel = false;
    CZQString m_trackerConnection;
    CZQString m_trackerUser;
    CZQString m_trackerPassword;
    LArray m_issues;
    LArray m_requirements;
    LArray m_testCases;
    CZQStringList m_externalIds;
    uint64_t m_stateId = 0;
    CZQString m_stateName;
    int64_t m_codeReviewId = kNoCodeReview;
    std::vector<int32_t> m_customFieldIds;
    CZQStringList m_customFieldTexts;

    // ---- one run ----
    using Entry = CMOXAddEntry;
    std::vector<Entry> m_entries;
    CZQString m_mainlineIdText;
    bool m_mainlineIdFetched = false;
    std::unique_ptr<CMOXCustomFieldValueList> m_customValues;
    uint32_t m_runChangelist = 0xFFFFFFFFu;  // none
    CZQString m_changelistMainline;
    std::unique_ptr<CMOXChangelistEventList> m_changelistEvents;
    int64_t m_maxFileSize = kDefaultMaxFileSize;
    std::unique_ptr<CMOXCLITransferChannel> m_channel;
    std::unique_ptr<CMOXTransferEngine> m_engine;
    // The validated signature every add-file request points to.
    std::unique_ptr<CElectronicSignature> m_signature;
    bool m_refusedNames = false;
    // A file the server already holds was not added: the run fails.
    bool m_fileExisted = false;

    bool ExpandItem(const CZQString& item, const CMOXOptions& options);
    void PrepareCustomValues();
    bool ResolveChangelist(const CZQString& mainline);
    // Reports a path the run leaves out; a refused name or an unreadable
    // path fails the run.
    void Skipped(CMOXAddSkip why, const CZQString& path, const CZQString& name);
    // The add run of this command: it reports through Report.
    CMOXTransferEngine& Engine();
    void Report(const CMOXTransferEvent& event);
    // Makes the working directories of added repositories ready.
    void SetUpRepositories(const std::vector<CZQString>& repositories);
    bool SendChangelistEvents();

    // ---- issue-tracker attachments ----
    // The tracker items' connection, items and template actions (once per run).
    bool PrepareTrackerAttachments();
    std::unique_ptr<CMOXCLITrackerAttach> m_tracker;
    bool m_attachPerformed = false;
    // One per -e id; every added file joins each.
    std::unique_ptr<CMOXExternalIssueAttachmentList> m_external;
};
