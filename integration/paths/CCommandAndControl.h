// CCommandAndControl: the host-independent base of the integration's
// adapters. It makes and releases connection contexts and resolves a host's
// local folders and files to a branch and repository through the
// working-directory metadata files: the folder's own file, the walk up the
// folder tree, the issue tracker's qualified names (which never touch the
// disk) and the fallback through the host project's folder.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/CZQString.h"
#include "integration/status/CZazoStatusCache.h"

class CConnectionContext;
class CMOXCachedClientHiddenFile;
class CMOXClientDoc;
class CMOXEvent;
class CMOXFileList;
class CMOXProgressDlg;
struct CMOXResult;
class CVRDateTime;
class CZazoActionOptions;
class CZazoAddOptions;
class CZazoGetOptions;
class CZQStringList;
class CZazoLocationDataList;
class QWidget;

class CCommandAndControl {
public:
    CCommandAndControl() = default;
    CCommandAndControl(const CCommandAndControl&) = delete;
    CCommandAndControl& operator=(const CCommandAndControl&) = delete;
    virtual ~CCommandAndControl();

    virtual int64_t getMaxCheckinCommentLength() const { return m_maxCheckinCommentLength; }
    virtual int64_t getMaxCheckoutCommentLength() const { return m_maxCheckoutCommentLength; }
    virtual bool getCheckLocalPaths() const { return m_checkLocalPaths; }
    // 11 without an out-pointer; else a new context for the host in *out.
    virtual uint8_t InitializeContext(void** out, const CZQString& hostName, bool silently);
    // Disconnects a connected context (forced), deletes it, nulls the pointer.
    virtual uint8_t UnInitializeContext(CConnectionContext*& context);

    // Creates a repository on the server, its missing parents first with
    // createParents; 59 for a mainline root.
    virtual uint8_t CreateRepository(QWidget* parent, CMOXClientDoc* document, const CZQString& branch,
                                     const CZQString& repositoryPath, const CZQString& localFolder,
                                     const CZQString& comment, bool createParents);
    // Makes the repository of a local folder whose files are to be added
    // (its missing parents too); a refusal is told on the context's output
    // and the caller goes on.
    void CreateRepositoryForAdd(CConnectionContext* context, QWidget* parent, const CZQString& branch,
                                const CZQString& repository, const CZQString& localFolder, const CZQString& comment);
    // Checks a host's local folder against the known working directories.
    virtual void LocalPathChecking(CConnectionContext* context, QWidget* parent, const CZQString& localFolder);
    // The server's entries under the host's local folders. False when the
    // options are missing or their first host option bit is clear.
    virtual bool ProcessLocalPathList(CConnectionContext* context, QWidget* parent, const CZQStringList& folders,
                                      CZazoActionOptions* options, CZQStringList& branches, CMOXFileList& files,
                                      CZQString& errorText);
    // The server's entries of the server paths on the branch (files, owned
    // by the caller); one path without requestFlag or forceServer is made
    // here without the server. Missing entries are reported and removed
    // unless keepMissing. byLabel asks for removed files too; version is a
    // workflow state. 45 for an empty branch.
    virtual uint8_t FetchFileListForBranch(CConnectionContext* context, const CZQString& branch,
                                           const CZQStringList& localPaths, CMOXFileList*& files, CZQString& text,
                                           uint32_t requestFlag, bool forceServer, bool keepMissing,
                                           const CZQString& label, bool byLabel, const CVRDateTime* timestamp,
                                           uint32_t version);
    // The same per branch of the locations, all entries appended to files.
    // The status of the last server call; 11 when no group had server paths.
    virtual uint8_t FetchFileList(CConnectionContext* context, CZazoLocationDataList& locations,
                                  CMOXFileList& files, uint32_t requestFlag, bool keepMissing,
                                  const CZQString& label, bool byLabel, const CVRDateTime* timestamp,
                                  uint32_t version);
    // Gets the listed entries into their working directories (a file
    // entry's own, else its repository entry's) through the desktop
    // client's get engine, all of them in one bundle and without listing
    // them again, the local copies treated as the options' writable files
    // answer says; a repository entry's missing folder is made.
    // localPaths holds the branch of each entry, or one branch for all (11
    // when the two lists do not match). mainlineId: what a metadata file
    // made there names (the listing's text); workingDirectories false: the
    // folders are not working directories, and no metadata file records the
    // files. Each failed file is told to the host; the first failure's
    // status; result, when given, receives its result (the status with its
    // text), else success.
    virtual uint8_t GetFiles(CConnectionContext* context, QWidget* parent, CMOXProgressDlg* progress,
                             CZazoGetOptions& options, const CZQStringList& localPaths,
                             CMOXFileList& serverFiles, const CZQString& mainlineId,
                             CMOXCachedClientHiddenFile*& hiddenFileCache, bool workingDirectories,
                             CMOXResult* result = nullptr) const;

    // Makes the action's comment meet the mainline's minimum length: 0, or
    // 76 when the user cancels. Actions as CFileActionError's.
    uint8_t PromptForComments(QWidget* parent, CMOXClientDoc* document, int action, CZazoActionOptions& options,
                              const CZQString& mainline) const;
    // The same for a rename comment.
    uint8_t PromptForComments(QWidget* parent, CMOXClientDoc* document, CZQString& comment,
                              const CZQString& mainline) const;
    // Fills in a code review and the prompt-for-issue-link choice when the
    // repositories demand them.
    static void MakeAddOptionsValid(QWidget* parent, CMOXClientDoc* document, CZazoAddOptions& options,
                                    const CZQString& mainline, const CZQString& branch,
                                    const CZQStringList& repositories);
    // The event type's basic description with the renamable field codes
    // replaced by the server's names (empty without an event); returns text.
    static const CZQString& ZAZOGetEventDescription(CConnectionContext* context, const CMOXEvent* event,
                                               CZQString& text);

    // Starts the desktop client where the host's platform has a way to:
    // on this one there is none, so it starts nothing (the Java binding
    // starts the client itself).
    void RunClient() {}

    // True when the path, without trailing "/" and "\", has no "/".
    static bool IsRootRepository(const CZQString& repositoryPath);
    // A local folder's branch and repository. ownFile (when given) tells
    // whether the folder itself holds the metadata file; with create, a
    // folder resolved through another folder's file gets a file of its own.
    static bool DetermineBranchRepository(CConnectionContext* context, const CZQString& folder, CZQString& branch,
                                          CZQString& repository, bool* ownFile, bool create);
    static bool DetermineBranchRepositoryFile(CConnectionContext* context, const CZQString& path, CZQString& branch,
                                              CZQString& repository, CZQString& fileName, bool* ownFile, bool create);
    // The mainline and branch of the first path of the list that resolves.
    static bool DetermineMainlineBranch(CConnectionContext* context, const CZQStringList& paths, CZQString& mainline,
                                        CZQString& branch);
    // Of a folder (the context's project folder when empty).
    static bool DetermineMainlineBranch(CConnectionContext* context, const CZQString& folder, CZQString& mainline,
                                        CZQString& branch);

    // Host paths to parallel lists, one entry per accepted path: branches
    // (the first branch wins; later ones are warned about and not added,
    // except for the issue tracker, which gets every branch), repositories,
    // server paths, file names and local paths. One resolution per folder
    // (a folder resolved through another gets its own metadata file). An
    // unresolved path is reported and dropped, or with keepUnresolved kept
    // as empty entries. With the options of an add that uses no changelist,
    // each resolved file's repository is made on the server first (with the
    // add's comment and its missing parents); a refusal is told and the file
    // goes on. further is one more list that nothing fills or reads. Always
    // true.
    virtual bool ProcessLocalFileList(CConnectionContext* context, QWidget* parent,
                                      const CZQStringList& paths, const CZazoActionOptions* options,
                                      CZQString* mainline, CZQStringList& branches,
                                      CZQStringList* repositories, CZQStringList* serverPaths,
                                      CZQStringList* fileNames, CZQStringList* localPaths,
                                      CZQStringList* further, bool keepUnresolved);
    // One parsed issue-tracker location per qualified name. Always true.
    virtual bool ProcessBrindelFileList(CConnectionContext* context, QWidget* parent, const CZQStringList& names,
                                        CZazoLocationDataList& locations);
    // Removes, reports and deletes every entry whose status is not 0 (the
    // statuses removed with them, 1-based in step with the list).
    virtual void ProcessFileListForMissingFiles(CConnectionContext* context, CMOXFileList* list,
                                                std::vector<uint8_t>* statuses);
    // A folder's files for an add: their absolute paths, names and the
    // folder's server path (repository + "/" + the folder's name) per file;
    // each folder's server path and local path once. Metadata files are
    // never listed; with recursive, sub-folders the same way.
    virtual void ProcessLocalFileListForAdd(const CZQString& folder, const CZQString& repository,
                                            CZQStringList& files, CZQStringList& fileRepositories,
                                            CZQStringList& fileNames, CZQStringList& folderServerPaths,
                                            CZQStringList& localFolders, bool recursive);

    // The issue tracker's hosts, which name files by qualified names.
    static bool IsIssueTrackerHost(const CConnectionContext* context);
    // A folder path with "\" turned into "/", "." and ".." components
    // removed and trailing "/" removed.
    static CZQString NormaliseFolder(const CZQString& folder);

    CZazoStatusCache& GetStatusCache() { return m_statusCache; }
    void SetCheckLocalPaths(bool check) { m_checkLocalPaths = check; }

protected:
    int64_t m_maxCheckinCommentLength = 4096;
    int64_t m_maxCheckoutCommentLength = 4096;
    CZazoStatusCache m_statusCache;
    bool m_checkLocalPaths = true;
};
