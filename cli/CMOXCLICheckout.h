// CMOXCLICheckout: "tmox checkout" checks files out on the server and puts
// the server versions into the recorded working directories as writable
// files, in bundles of check-out requests; a current local copy is reported
// to the server so that its contents do not travel again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "comms/CMOXLocalFiles.h"
#include "records/MOXOptionEnums.h"
#include "foundation/containers/CZQStringList.h"

class CMOXRequestBundledRequests;
class CMOXRequestCheckoutFile;
class CMOXRequestCheckoutFileResp;

class CMOXCLICheckout : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    // A bundle is sent once it holds more members or more listed bytes.
    static constexpr uint32_t kBundleMaxMembers = 44;
    static constexpr int64_t kBundleMaxBytes = 6000000;

    CMOXCLICheckout();
    ~CMOXCLICheckout() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // Parsed settings (read by tests and callers without a command line).
    const CZQStringList& Items() const { return m_items; }
    const CZQString& Branch() const { return m_branch; }
    const CZQString& Repository() const { return m_repository; }
    const CZQString& Comment() const { return m_comment; }
    const CZQString& Version() const { return m_version; }
    const CZQString& ChangelistName() const { return m_changelistName; }
    bool Recursive() const { return m_recursive; }
    bool Exclusive() const { return m_exclusive; }
    bool Force() const { return m_force; }
    bool SkipResults() const { return m_skipResults; }
    bool SkipPrompts() const { return m_skipPrompts; }
    FileDate GetFileDate() const { return m_fileDate; }
    WritableFileOperation GetWritableOperation() const { return m_writableOperation; }

protected:
    bool ProcessItem(const CZQString& item);
    // Sends the pending bundle and handles its replies; false when any member
    // failed.
    bool ProcessBundledFileCheckouts();

    CZQStringList m_items;
    CZQString m_branch;
    CZQString m_repository;
    bool m_recursive = false;
    FileDate m_fileDate = kFileDateCurrent;
    CZQString m_comment;
    bool m_commentGiven = false;
    bool m_exclusive = false;
    CZQString m_version;
    bool m_skipResults = false;
    bool m_skipPrompts = false;
    WritableFileOperation m_writableOperation = kWritableFilePrompt;
    bool m_force = false;
    CZQString m_changelistName;
    uint32_t m_changelistId = 0;  // set by callers without a command line; 0 = none
    CZQString m_lastAnnounced;

    // Finds or creates the -x changelist; false with a message (none when the
    // user declined to create it).
    bool ResolveChangelist();
    // Adds a check-in action for a checked-out file to the run's changelist.
    bool AddToChangelist(const CMOXRequestCheckoutFile& request, const CZQString& localPath);

    // ---- one run ----
    uint32_t m_runChangelist = 0xFFFFFFFFu;  // none
    CZQString m_changelistMainline;
    CMOXLocalFiles m_local;
    int32_t m_comparisonMethod = 0;
    CZQString m_workingBranch;
    std::unique_ptr<CMOXRequestBundledRequests> m_bundle;
    struct Pending {
        CZQString localPath;
        CZQString workingDir;
    };
    std::vector<Pending> m_pending;
    // Places the contents of one reply (or keeps the local file) and queues
    // its metadata line; false with a message.
    bool HandleReturnedFile(const Pending& pending, CMOXRequestCheckoutFileResp& reply);
    int64_t m_bundleBytes = 0;
    std::unique_ptr<CMOXHiddenFileBatch> m_metadata;
};
