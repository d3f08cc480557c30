// CMOXCLICheckin: "tmox checkin" sends the local changes of checked-out files
// to the server, ends (or keeps) the check-outs and brings the working
// directory up to date, in one run of the transfer engine; the command keeps
// its options, prompts, texts, the changelist, tracker and code-review
// checks, and prints the engine's events.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/containers/CZQStringList.h"

class CMOXCLITrackerAttach;
class CMOXExternalIssueAttachmentList;

class CMOXCLICheckin : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    static const char* const kDescriptionTail;
    static constexpr uint32_t kNoCodeReview = 0xFFFFFFFFu;

    CMOXCLICheckin();
    ~CMOXCLICheckin() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    // Parsed settings (read by tests and callers without a command line).
    const CZQStringList& Items() const { return m_items; }
    const CZQString& Branch() const { return m_branch; }
    const CZQString& Comment() const { return m_comment; }
    const CZQString& Repository() const { return m_repository; }
    const CZQString& Label() const { return m_label; }
    const CZQString& ChangelistName() const { return m_changelistName; }
    const CZQString& TrackerConnection() const { return m_trackerConnection; }
    const CZQStringList& ExternalIssueIds() const { return m_externalIssueIds; }
    bool Recursive() const { return m_recursive; }
    bool KeepCheckedOut() const { return m_keepCheckedOut; }
    bool SkipResults() const { return m_skipResults; }
    bool SkipPrompts() const { return m_skipPrompts; }
    bool OverwriteLabel() const { return m_overwriteLabel; }
    bool Force() const { return m_force; }
    bool GetAfterCheckin() const { return m_getAfterCheckin; }
    bool MakeWritable() const { return m_makeWritable; }
    bool UpdateVersionIfUnchanged() const { return m_updateVersionIfNoChanges; }
    bool DeleteLocalFile() const { return m_deleteLocalFileOnCheckin; }
    uint32_t StateId() const { return m_stateId; }
    uint32_t CodeReviewId() const { return m_codeReviewId; }
    size_t TrackerNumberCount() const;

protected:
    // Finds or creates the -x changelist; false with a message (none when the
    // user declined to create it).
    bool ResolveChangelist();
    // One check-in run over the items, with its follow-up requests (the
    // attachments committed, the external issues, the end of the run).
    bool RunCheckin();
    void Report(const CMOXTransferEvent& event);
    // Names the files the run left unsent, in the message buffer.
    void TellNotSent();
    // Asks the check-out directory question: 'y', 'Y' (yes to all), 'n',
    // 'N' (no to all) or 'c' (cancel).
    virtual char AskCheckoutDirectory(const CZQString& serverPath, const CZQString& checkoutDir,
                                      const CZQString& workDir);
    bool AskOverwriteSinceMerge(const CZQString& fileName);

    CZQStringList m_items;
    CZQString m_branch;
    CZQString m_comment;
    bool m_commentGiven = false;
    CZQString m_repository;
    bool m_recursive = false;
    bool m_keepCheckedOut = false;
    bool m_skipResults = false;
    bool m_skipPrompts = false;
    CZQString m_label;
    bool m_overwriteLabel = false;
    CZQString m_trackerConnection;
    CZQString m_trackerUser, m_trackerPassword;
    LArray m_defects, m_requirements, m_testCases;
    bool m_force = false;
    bool m_getAfterCheckin = true;
    bool m_makeWritable = false;
    CZQString m_changelistName;
    uint32_t m_changelistId = 0;  // set by callers without a command line; 0 = none
    uint32_t m_stateId = 0;
    CZQString m_stateName;  // set by callers without a command line
    // Set by callers without a command line: the folder the files are taken
    // from; empty: the working directories the server records.
    CZQString m_localDirectory;
    CZQStringList m_externalIssueIds;
    uint32_t m_codeReviewId = kNoCodeReview;

    // ---- one run ----
    uint32_t m_runChangelist = 0xFFFFFFFFu;  // none
    CZQString m_mainline;
    // The validated signature every check-in request points to.
    std::unique_ptr<CElectronicSignature> m_signature;
    // The tracker items' settings, connection and template actions.
    std::unique_ptr<CMOXCLITrackerAttach> m_tracker;
    // One per -e id; every checked-in file joins each.
    std::unique_ptr<CMOXExternalIssueAttachmentList> m_external;
    // An item named files none of which were checked out: the run fails.
    bool m_nothingCheckedOut = false;
    // A checked-out file had no local copy to check in (named): the run did
    // not do all it was asked.
    bool m_fileMissing = false;
    // The checked-out files a stopped run never sent (server paths), named
    // once it is over: the run did not do all it was asked.
    std::vector<CZQString> m_notSent;
    // The last message written ended without a line end.
    bool m_messageLineOpen = false;

    // The settings of a repository met in the run against the options.
    bool CheckTrackerRepository(const CZQString& repository, const CZQString& branch);
};
