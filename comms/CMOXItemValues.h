// What the desktop views ask of one file or repository, as values: its
// properties, its history and the thumbnails of its versions, each read
// through the comms object by a function below, so that a view keeps
// records and never a reply; and the item restore those views send (a
// branch's removal is CMOXComms::RemoveBranch). Each returns the result with the failure's text as the
// exchange gave it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CRepositoryObj.h"
#include "records/structDiffReportOptions.h"

class CMOXAnnotationEventDataList;
class CMOXAnnotationLineList;
class CMOXAnnotationParameters;
class CMOXComms;
class CMOXEventContainerList;
class CMOXFindInFilesFileMatchList;
class CMOXFindInFilesSearchOptions;
class CMOXFindInFilesUnprocessedMatchList;
class CMOXEventList;
class CMOXBranchDiffResultsList;
class CMOXTransferChannel;
class CMOXRequestHistoryResp;
class CRepositoryFile;
class CRepositoryObjStub;
class CVRThumbnail;
class CVRThumbnailList;

// The properties of a file or repository in a branch.
struct CMOXItemProperties {
    CMOXItemProperties();
    ~CMOXItemProperties();
    CMOXItemProperties(CMOXItemProperties&&) noexcept;
    CMOXItemProperties& operator=(CMOXItemProperties&&) noexcept;

    // Either may be null when the reply carried none.
    std::unique_ptr<CRepositoryFile> file;
    std::unique_ptr<CRepositoryObjStub> repository;
    // False when the reply was cut short.
    bool complete = true;
    // Where the item is got to on this computer, when it has a working folder.
    CZQString workingDirectory;
    // The repository the server answered for (the item's own, or the one
    // holding it).
    CZQString repositoryPath;
    // The branch the server answered for.
    CZQString branch;
    // The comments a repository's files and sub-repositories were removed
    // with, by their 1-based position in its lists (empty for an item
    // without one, and past the end).
    std::vector<CZQString> removedFileComments;
    std::vector<CZQString> removedRepositoryComments;
};

// What a properties save changes of a file or repository: each part whose
// set-flag is false is left as the server has it.
struct CMOXItemPropertyChanges {
    bool setFileType = false;
    int32_t fileType = 0;
    bool setKeywordExpansion = false;
    int32_t keywordExpansion = 0;
    // The issue tracker link: the parent's, or the record below.
    bool setIntegration = false;
    bool integrationUsesParent = false;
    CMOXZQProRepositoryIntegration integration;
    // The workflow: its mode (none, the parent's, a template) and, for a
    // template, its id.
    bool setWorkflow = false;
    uint8_t workflowMode = 0;
    uint32_t workflowTemplateId = 0;
    // Code review: the parent's settings, or the modes below.
    bool setCodeReview = false;
    bool codeReviewUsesParent = true;
    CMOXCodeReviewRepoSettings codeReview;
    // Which parts of the issue tracker link and of the code review settings
    // a change names; a part it does not name stays as the server has it.
    bool connectionNameGiven = true;
    bool issueModeGiven = true;
    bool testCaseModeGiven = true;
    bool requirementModeGiven = true;
    bool canOverrideGiven = true;
    bool onCheckinGiven = true;
    bool onAddGiven = true;

    bool Any() const { return setFileType || setKeywordExpansion || setIntegration || setWorkflow || setCodeReview; }
};

// The history of a file or repository in a branch: its events and where
// the item is now.
class CMOXFileHistory {
public:
    CMOXFileHistory();
    ~CMOXFileHistory();
    CMOXFileHistory(const CMOXFileHistory&) = delete;
    CMOXFileHistory& operator=(const CMOXFileHistory&) = delete;

    // Null when the reply carried none.
    CMOXEventList* GetEventList() const { return m_events.get(); }
    const CVRThumbnailList* GetThumbnails() const { return m_thumbnails.get(); }

    std::unique_ptr<CMOXEventList> m_events;
    CZQString m_fullPath;
    CZQString m_branch;
    CZQString m_workingDirectory;
    uint8_t m_flag = 0;
    std::unique_ptr<CVRThumbnailList> m_thumbnails;
    CZQString m_repositoryPath;
};

// What GetFileHistory asks: an item by its name in a repository, or by its
// record id (kNoRecordID: by name).
struct CMOXFileHistoryQuery {
    static constexpr uint32_t kNoRecordID = 0xFFFFFFFFu;

    CZQString mainline;
    CZQString branch;
    CZQString repositoryPath;
    CZQString fileName;
    uint32_t recordID = kNoRecordID;
    bool isRepository = false;
    // The version whose own history is expanded (a branch event), and the
    // branch it was read in.
    CZQString expandVersion;
    CZQString parentBranch;
    // The history option sent: 1 for an item's history, 0 for the
    // expansion of a branch event.
    uint8_t historyOption = 1;
};

// What one page of a repository's history asks: the repository by its path
// or by its record id, the events from earliest on (file events and the
// sub-repositories' only when asked), and where the page starts (the
// cursors of the oldest event of the page before; kFirstPageCursor for the
// first). pageSize kUnlimitedPage: the server's own page.
struct CMOXRepositoryHistoryQuery {
    static constexpr uint32_t kNoRecordID = 0xFFFFFFFFu;
    static constexpr uint32_t kFirstPageCursor = 0x7FFFFFFFu;
    static constexpr int32_t kUnlimitedPage = 0x7FFFFFFF;

    CZQString mainline;
    CZQString branch;
    CZQString repositoryPath;
    uint32_t repositoryRecordID = kNoRecordID;
    CVRDateTime earliest;
    bool includeFileEvents = false;
    bool recursive = false;
    int32_t pageSize = kUnlimitedPage;
    uint32_t recordCursor = kFirstPageCursor;
    uint32_t secondCursor = kFirstPageCursor;
};

// One page of a repository's history: its events (null when none came),
// the start of the range the server holds, and whether more pages follow.
struct CMOXRepositoryHistoryPage {
    CMOXRepositoryHistoryPage();
    ~CMOXRepositoryHistoryPage();
    CMOXRepositoryHistoryPage(CMOXRepositoryHistoryPage&&) noexcept;
    CMOXRepositoryHistoryPage& operator=(CMOXRepositoryHistoryPage&&) noexcept;

    std::unique_ptr<CMOXEventContainerList> containers;
    CVRDateTime rangeStart;
    bool more = false;
};

// What a comparison of a file may be made against: its current version,
// where it is got to, its copies in other branches and its earlier versions.
struct CMOXDiffDetails {
    struct BranchedCopy {
        CZQString branch;
        CZQString version;
        CZQString path;
    };

    CZQString currentVersion;
    CZQString workingDirectory;  // empty when it has none
    std::vector<BranchedCopy> branchedCopies;
    std::vector<CZQString> historicVersions;
};

// The thumbnails of file versions, one per full repository path and version
// asked (the same index names one file version).
class CMOXThumbnails {
public:
    CMOXThumbnails();
    ~CMOXThumbnails();
    CMOXThumbnails(const CMOXThumbnails&) = delete;
    CMOXThumbnails& operator=(const CMOXThumbnails&) = delete;

    uint32_t GetCount() const { return m_paths.GetCount(); }
    // 1-based; false out of range. The thumbnail may be null.
    bool GetAt(uint32_t index, CZQString& path, CZQString& version, const CVRThumbnail*& thumbnail) const;
    // Whether any thumbnail came.
    bool Any() const;

    CZQStringList m_paths;
    CZQStringList m_versions;
    std::unique_ptr<CVRThumbnailList> m_thumbnails;
};

// The difference between two versions of a file (secondFile: the second's
// path, when it was moved), through a transfer channel. text takes the
// difference, from the reply or the file it came in; replyStatus is the
// status the answering reply names.
struct CMOXVersionDiffQuery {
    CZQString file;
    CZQString secondFile;
    CZQString firstBranch;
    CZQString firstVersion;
    CZQString secondBranch;
    CZQString secondVersion;
    uint8_t eolFormat = 1;
    structDiffReportOptions options;
};
CMOXResult MOXGetVersionDifference(CMOXTransferChannel& channel, const CMOXVersionDiffQuery& query,
                                   CZQString& text, uint8_t& replyStatus);
// One page of the comparison of two branches' repository; continuation,
// done and total carry the server's place from page to page.
struct CMOXBranchDiffPage {
    CMOXBranchDiffPage();
    ~CMOXBranchDiffPage();
    // Null when the reply carried none.
    std::unique_ptr<CMOXBranchDiffResultsList> results;
    CZQString continuation;
    uint32_t done = 0;
    uint32_t total = 0;
};
CMOXResult MOXGetBranchDiffPage(CMOXTransferChannel& channel, const CZQString& firstBranch,
                                const CZQString& secondBranch, const CZQString& repository, bool recursive,
                                CMOXBranchDiffPage& page);

// The properties of a file or repository (itemName "/" for the repository
// named by repository); with branchLocation, where the branch keeps it;
// without includeFiles, a repository's record without its files. A reply
// of another class leaves out empty.
CMOXResult MOXGetItemProperties(CMOXComms& comms, const CZQString& repository, const CZQString& branch,
                                const CZQString& itemName, CMOXItemProperties& out, bool branchLocation = false,
                                bool includeFiles = true);
// The same through a transfer channel (the command line's road).
CMOXResult MOXGetItemProperties(CMOXTransferChannel& channel, const CZQString& repository, const CZQString& branch,
                                const CZQString& itemName, CMOXItemProperties& out, bool branchLocation = false,
                                bool includeFiles = true);
// Saves the changes of a file or repository (itemName "/" for the
// repository named by repository).
CMOXResult MOXSetItemProperties(CMOXComms& comms, const CZQString& repository, const CZQString& branch,
                                const CZQString& itemName, const CMOXItemPropertyChanges& changes);
// The properties of a file or repository as one request with the changes
// (none: a look-up) leaves them, through a transfer channel.
CMOXResult MOXChangeItemProperties(CMOXTransferChannel& channel, const CZQString& repository, const CZQString& branch,
                                   const CZQString& itemName, const CMOXItemPropertyChanges& changes,
                                   CMOXItemProperties& out);
// The comparison choices of the file name in repository; the branched
// copies and the earlier versions only when asked for. details stays empty
// when no reply of the kind came.
CMOXResult MOXGetDiffDetails(CMOXComms& comms, const CZQString& repository, const CZQString& branch,
                             const CZQString& fileName, bool branchedCopies, bool historicVersions,
                             CMOXDiffDetails& details);
// The history of a file or repository; history stays null when the reply
// was of another class.
CMOXResult MOXGetFileHistory(CMOXComms& comms, const CMOXFileHistoryQuery& query,
                             std::unique_ptr<CMOXFileHistory>& history);
// The same through a transfer channel (the command line's road).
CMOXResult MOXGetFileHistory(CMOXTransferChannel& channel, const CMOXFileHistoryQuery& query,
                             std::unique_ptr<CMOXFileHistory>& history);
// One page of a repository's history; page is emptied first.
CMOXResult MOXGetRepositoryHistoryPage(CMOXTransferChannel& channel, const CMOXRepositoryHistoryQuery& query,
                                       CMOXRepositoryHistoryPage& page);
// The lines of a file version with the events that brought each, between
// the versions parameters names; either list stays null when the reply
// carried none.
CMOXResult MOXGetAnnotation(CMOXTransferChannel& channel, const CZQString& branch, const CZQString& filePath,
                            CMOXAnnotationParameters& parameters, std::unique_ptr<CMOXAnnotationLineList>& lines,
                            std::unique_ptr<CMOXAnnotationEventDataList>& events);
// One page of a search of the files' contents: unprocessed holds what the
// page before left to search (null for the first page) and becomes what
// this page leaves; more says whether another page follows.
CMOXResult MOXFindInFiles(CMOXTransferChannel& channel, const CMOXFindInFilesSearchOptions& options,
                          std::unique_ptr<CMOXFindInFilesUnprocessedMatchList>& unprocessed,
                          std::unique_ptr<CMOXFindInFilesFileMatchList>& matches, bool& more);
// The values of a history reply (its lists taken over).
std::unique_ptr<CMOXFileHistory> MOXFileHistoryOf(CMOXRequestHistoryResp& reply);
// The thumbnails of the versions (paths and versions pair by index).
CMOXResult MOXGetThumbnails(CMOXComms& comms, const CZQString& branch, const CZQStringList& paths,
                            const CZQStringList& versions, CMOXThumbnails& out);
// Restores a removed file or repository (recursive: its removed contents
// too); the text is the reply's refusal, when one came.
CMOXResult MOXRestoreFileOrDirectory(CMOXComms& comms, const CZQString& branch, const CZQString& repository,
                                     const CZQString& name, const CZQString& comment, bool recursive);
CMOXResult MOXRestoreFileOrDirectory(CMOXTransferChannel& channel, const CZQString& branch,
                                     const CZQString& repository, const CZQString& name, const CZQString& comment,
                                     bool recursive);
