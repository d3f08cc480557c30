// CMOXCLIGet: "tmox get" fetches read-only copies of files or whole
// repositories from a branch into local folders, in bundles of get-file
// requests, and records what it placed in the folders' metadata files.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLILocalFiles.h"
#include "records/MOXOptionEnums.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"

class CMOXFileListObj;
class CMOXRequestBundledRequests;
class CMOXHiddenFileRecorder;

class CMOXCLIGet : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    // A bundle is sent once it holds more members or more listed bytes.
    static constexpr uint32_t kBundleMaxMembers = 44;
    static constexpr int64_t kBundleMaxBytes = 6000000;

    CMOXCLIGet();
    ~CMOXCLIGet() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // For callers without a command line: one item and the main settings.
    void SetArgs(const CZQString& item, const CZQString& branch, const CZQString& repository, bool recursive,
                 bool quiet);
    // Receives the server version when an item yields a single file.
    virtual void SetReturnedVersion(const CZQString& /*version*/) {}

protected:
    bool ProcessItem(const CZQString& item);
    bool ProcessBundledFileGets();
    bool DeleteLocalFiles();
    // Places one received file; false with a message.
    bool PlaceReceivedFile(size_t index, class CMOXRequestGetFileResp& reply);
    // A file queued to be compared before asking: true when the local copy
    // holds the received bytes, which is then recorded as current.
    bool IsLocalCopyTheReceivedOne(size_t index, class CMOXRequestGetFileResp& reply);
    // The recorder of the bundle's working folder; the previous folder's
    // metadata file is compacted first. Null when the bundle updates none.
    CMOXHiddenFileRecorder* Recorder(const CZQString& folder);
    // Drops the blanked lines of the folder last recorded in.
    bool CompactMetadata();
    // Whether a folder lies inside the item's root folder and is reached
    // through no symbolic link below it.
    bool IsInsideTargetRoot(const CZQString& folder) const;
    // Whether the run must stop: interrupted, a folder cannot be written, or
    // the connection failed.
    bool Stopping() const;
    // Comparison method and proxy choice from the client settings.
    void ReadTransferSettings();

    CZQStringList m_items;
    CZQString m_branch;
    CZQString m_repository;
    bool m_recursive = false;
    FileDate m_fileDate = kFileDateCurrent;
    CZQString m_version;
    CZQString m_localDirectory;
    bool m_quiet = false;
    WritableFileOperation m_writableOperation = kWritableFilePrompt;
    bool m_writableGiven = false;
    bool m_force = false;
    bool m_editable = false;
    bool m_eolGiven = false;
    bool m_includeRemoved = false;
    bool m_historicName = false;
    CZQString m_label;
    CVRDateTime m_timestamp;
    uint64_t m_stateId = 0;
    int m_selector = 0;  // 0 none, 1 version, 2 label, 3 timestamp, 4 state
    bool m_displayVersion = false;

    // ---- one run ----
    CMOXCLILocalFiles m_local;
    int32_t m_comparisonMethod = 0;
    bool m_useProxy = true;
    CZQString m_proxyName;
    CZQString m_workingBranch;
    CZQString m_lastAnnounced;
    bool m_wholeRepository = false;
    bool m_newTarget = false;
    CZQString m_targetRoot;  // the working folder that placed files must stay inside
    std::unique_ptr<CMOXRequestBundledRequests> m_bundle;
    struct Pending {
        CZQString localPath;
        CZQString version;
        bool checkedOutHere = false;
        // Compared with the received bytes before the question is asked.
        bool verify = false;
        bool modified = false;
        std::string line;  // its result line, ended once the comparison is made
    };
    std::vector<Pending> m_pending;
    int64_t m_bundleBytes = 0;
    CZQString m_bundleMetadataDir;
    std::unique_ptr<CMOXHiddenFileRecorder> m_recorder;
    int64_t m_runStartNs = 0;
    std::set<std::string> m_tempChecked;  // folders cleared of a killed run's temporary files
    bool m_cannotWrite = false;  // a folder or metadata file refused a write
    bool m_exchangeFailed = false;  // a bundle got no usable reply
};
