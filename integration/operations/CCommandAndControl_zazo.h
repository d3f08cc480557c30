// CCommandAndControl_zazo: the source-control operations the integration's
// host adapters run. Each host family's adapter derives from it and calls
// these virtual operations with a connection context, a parent widget for
// dialogs (may be null), a ready-made option set and the host's local paths;
// every operation returns a one-byte command status (71 without a context).
// Operations reach one another through their virtual slots, so an adapter
// that overrides one changes the composite operations that call it too.
//
// The shared frame of the file operations: nothing to act on returns 0; the
// context's files to update are cleared; one Connect, and one Disconnect on
// every exit after a successful connect (a cancelled prompt too); failed
// files go to the host as CFileActionError lines; a non-zero status with a
// server error text sends that text to the host's text output as an error.
//
// The operations are grouped by source file: CCommandAndControl_zazo.cpp
// (the object, closing a project, adds), ...RemoveRename.cpp, ...Get.cpp,
// ...Checkout.cpp (check-out, check-in, undo), ...Viewing.cpp,
// ...Status.cpp and ...Changelists.cpp (changelists and issue links).
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "integration/paths/CCommandAndControl.h"

class CAdvDynamicArray;
class CConnectionContext;
class CMOXAttachActionList;
class CMOXCachedClientHiddenFile;
class CMOXChangelistList;
class CMOXFileListObj;
class CMOXFixDefectActionList;
class CZazoAddOptions;
class CZazoCheckinOptions;
class CZazoCheckoutOptions;
class CZazoDifferencesOptions;
class CZazoGetOptions;
class CZazoHistoryOptions;
class CZazoPropertiesOptions;
struct CMOXResult;
class CZazoRemoveOptions;
class CZazoUndoCheckoutOptions;
class QObject;
class QWidget;
namespace zazocheckin {
struct Listing;
}

class CCommandAndControl_zazo : public CCommandAndControl {
public:
    CCommandAndControl_zazo() = default;
    // Frees the cached metadata reader.
    ~CCommandAndControl_zazo() override;

    // --- The object, closing a project, adds -------------------------------
    // Forwards to UnInitializeContext through its slot.
    virtual uint8_t Uninitialize(CConnectionContext*& context);
    // Disconnects a connected context, forgets its project, clears the
    // document's server cache. Always 0.
    virtual uint8_t CloseProject(CConnectionContext* context);
    // Resolves the local paths and runs the ten-argument AddFiles.
    virtual uint8_t AddFiles(CConnectionContext* context, QWidget* parent, CZazoAddOptions& options,
                             const CZQString& mainline, const CZQStringList& localPaths,
                             CMOXAttachActionList* attachActions, CMOXFixDefectActionList* fixActions);
    // The three lists are parallel, one entry per file.
    virtual uint8_t AddFiles(CConnectionContext* context, QWidget* parent, CZazoAddOptions& options,
                             const CZQString& mainline, const CZQString& branch, const CZQStringList& repositories,
                             const CZQStringList& localPaths, const CZQStringList& fileNames,
                             CMOXAttachActionList* attachActions, CMOXFixDefectActionList* fixActions);
    // Creates the repositories (full repository paths) in bundles; the second
    // list gives the count and each of its entries must be present.
    virtual uint8_t AddRepositories(CConnectionContext* context, QWidget* parent, CZazoAddOptions& options,
                                    const CZQString& branch, const CZQStringList& repositoryPaths,
                                    const CZQStringList& entries);

    // --- Remove and rename -------------------------------------------------
    virtual uint8_t RemoveFiles(CConnectionContext* context, QWidget* parent, CZazoRemoveOptions& options,
                                const CZQString& mainline, const CZQStringList& localPaths);
    // Repository file paths: each the repository path joined with the name.
    virtual uint8_t RemoveFiles(CConnectionContext* context, QWidget* parent, CZazoRemoveOptions& options,
                                const CZQString& mainline, const CZQString& branch,
                                const CZQStringList& repositoryFilePaths);
    virtual uint8_t RemoveRepository(CConnectionContext* context, QWidget* parent, CZazoRemoveOptions& options,
                                     const CZQString& mainline, const CZQString& branch,
                                     const CZQString& repositoryPath);
    // newLocalPath: in, the wanted path or empty; out, the new name when it
    // was empty and the rename succeeded.
    virtual uint8_t RenameLocalFile(CConnectionContext* context, QWidget* parent, const CZQString& localPath,
                                    CZQString& newLocalPath, const CZQString& comment);
    // newName: in, the new name or empty; out, the name entered in the dialog.
    // result, when given, receives how the rename ended (a refusal with the
    // server's text of it).
    virtual uint8_t RenameFileRepository(CConnectionContext* context, QWidget* parent, const CZQString& branch,
                                         const CZQString& repositoryPath, CZQString& newName,
                                         const CZQString& comment, bool isRepository,
                                         CMOXResult* result = nullptr);

    // --- Get -----------------------------------------------------------------
    using CCommandAndControl::GetFiles;
    // A non-empty target directory receives every fetched item instead of
    // its working directory.
    virtual uint8_t GetFiles(CConnectionContext* context, QWidget* parent, CZazoGetOptions& options,
                             const CZQStringList& localPaths, const CZQString& targetDirectory);
    virtual uint8_t GetRepository(CConnectionContext* context, QWidget* parent, CZazoGetOptions& options,
                                  const CZQStringList& localPaths);
    // version: decimal text, or empty for the tip.
    virtual uint8_t GetHistoricalFile(CConnectionContext* context, QWidget* parent, const CZQString& localPath,
                                      const CZQString& version, const CZazoGetOptions& options,
                                      const CZQString& targetDirectory);

    // --- Check-out, check-in, undo check-out --------------------------------
    // statuses (may be null) receives one appended entry per file.
    virtual uint8_t CheckoutFiles(CConnectionContext* context, QWidget* parent, CZazoCheckoutOptions& options,
                                  const CZQStringList& localPaths, bool unused, CAdvDynamicArray* statuses,
                                  CMOXAttachActionList* attachActions, CMOXFixDefectActionList* fixActions);
    virtual uint8_t CheckinFiles(CConnectionContext* context, QWidget* parent, CZazoCheckinOptions& options,
                                 const CZQString& mainline, const CZQStringList& localPaths,
                                 CAdvDynamicArray* statuses, CMOXAttachActionList* attachActions,
                                 CMOXFixDefectActionList* fixActions);
    virtual uint8_t UncheckoutFiles(CConnectionContext* context, QWidget* parent,
                                    CZazoUndoCheckoutOptions& options, const CZQStringList& localPaths,
                                    CAdvDynamicArray* statuses);

    // --- Viewing -------------------------------------------------------------
    virtual uint8_t Annotate(CConnectionContext* context, QWidget* parent, const CZQString& localPath);
    virtual uint8_t History(CConnectionContext* context, QWidget* parent, const CZQString& localPath,
                            CZazoHistoryOptions& options, bool* changed, bool isFolder);
    // An empty file name shows the repository's history.
    // result, when given, receives how the item's fetch ended (a failure
    // with the server's text), as for ShowProperties.
    virtual uint8_t ShowHistory(CConnectionContext* context, QWidget* parent, bool* changed,
                                const CZQString& branch, const CZQString& repository, const CZQString& fileName,
                                CMOXResult* result = nullptr);
    virtual uint8_t Properties(CConnectionContext* context, QWidget* parent, const CZQString& localPath,
                               CZazoPropertiesOptions& options, bool* changed, bool isFolder);
    virtual uint8_t ShowProperties(CConnectionContext* context, QWidget* parent, bool* changed,
                                   const CZQString& branch, const CZQString& repository,
                                   const CZQString& fileName, CMOXResult* result = nullptr);
    virtual uint8_t ShowChangelists(CConnectionContext* context, QWidget* parent, const CZQString& localPath,
                                    bool* changed, bool useProjectData);
    // "LOCAL" anywhere in the first version means the local working file.
    virtual uint8_t Differences(CConnectionContext* context, QWidget* parent, const CZQString& localPath,
                                CZazoDifferencesOptions& options, const CZQString& firstVersion,
                                const CZQString& secondVersion, int* returnCode, bool isFolder);
    // Either output may be null. Always 0.
    virtual uint8_t SilentlyDiffFile(CConnectionContext* context, QWidget* parent, const CZQString& localPath,
                                     bool* timeDiffers, bool* contentsDiffer);

    // --- Status queries ----------------------------------------------------
    // One status word per path, in path order, in a caller-allocated array.
    virtual uint8_t QueryFileStatus(CConnectionContext* context, QWidget* parent, const CZQStringList& localPaths,
                                    int64_t* statuses, bool viaCache);
    virtual uint8_t QueryDirStatus(CConnectionContext* context, QWidget* parent, const CZQStringList& folders,
                                   int64_t* statuses, bool last);

    // --- Changelists and issue links ---------------------------------------
    // The first item id is the number users see for the tracker item and the
    // second its record id, each as wide as the attach and detach records
    // hold them.
    virtual uint8_t CheckinFilesAndLinkWithDefect(
        CConnectionContext* context, QWidget* parent, CZazoCheckinOptions& options, const CZQString& mainline,
        const CZQStringList& localPaths, int32_t firstItemId, uint32_t secondItemId,
        const CZQString& serverAddress, int port, const CZQString& databaseName, const CZQString& summary,
        const CZQString& description, uint32_t itemType, const CZQString& typeName,
        const CZQString& callerName, CAdvDynamicArray* statuses, CZQStringList* newVersions);
    virtual uint8_t AttachChangelist(CConnectionContext* context, QWidget* parent,
                                     CZQStringList& changelistIds, CZQStringList& changelistNames,
                                     CZQStringList& changelistTexts, int32_t firstItemId,
                                     uint32_t secondItemId, const CZQString& serverAddress, int port,
                                     const CZQString& serverPublicKey, const CZQString& databaseName,
                                     const CZQString& details, const CZQString& unused, bool* committed,
                                     uint32_t itemType, const CZQString& typeName,
                                     const CZQString& callerName);
    virtual uint8_t IsChangelistCommitted(CConnectionContext* context, QWidget* parent, const CZQString& mainline,
                                          uint32_t changelistId, bool* committed);
    // 255 when nothing was committed.
    virtual uint8_t CommitChangelist(CConnectionContext* context, QWidget* parent, const CZQString& mainline,
                                     uint32_t changelistId);
    virtual uint8_t ViewChangelist(CConnectionContext* context, QWidget* parent, const CZQString& mainline,
                                   uint32_t changelistId, bool* changed);
    virtual uint8_t DetachChangelist(CConnectionContext* context, QWidget* parent,
                                     const CZQStringList& changelistIds, const CZQStringList& texts,
                                     uint32_t itemType, uint8_t* unused, int32_t firstNumber,
                                     int32_t secondNumber, const CZQString& serverAddress, int port,
                                     const CZQString& databaseName);
    virtual uint8_t GetChangelist(CConnectionContext* context, QWidget* parent, CZazoGetOptions& options,
                                  const CZQString& mainline, uint32_t changelistId);
    // Only the last component of filePath is used. A new object owned by the
    // caller, or null; result, when given, receives how the fetch ended (a
    // failure with the server's text).
    virtual CMOXFileListObj* GetFileObject(CConnectionContext* context, const CZQString& branch,
                                           const CZQString& repositoryPath, const CZQString& filePath,
                                           bool isFolder, const CZazoGetOptions* options,
                                           CMOXResult* result = nullptr);

    // Stamps the changelist id (unless it is the none value) on each attach
    // action and processes the pending links. Takes both lists over and
    // frees them in every case.
    void ProcessChangelistAttachToDefect(CConnectionContext* context, uint32_t changelistId,
                                         CMOXAttachActionList* attachActions, CMOXFixDefectActionList* fixActions);
    // Tells the host which local files the committed changelists changed.
    void UpdateChangedFilesList(CConnectionContext* context, const CMOXChangelistList& changelists);

protected:
    // The files of a check-in, listed once: the host's folders expanded when
    // bit 0x1 of its option bits says the paths name folders, else the paths
    // resolved and their items listed on the first branch. Returns the
    // listing's status.
    uint8_t ListCheckinFiles(CConnectionContext* context, QWidget* parent, CZazoCheckinOptions& options,
                             const CZQStringList& localPaths, zazocheckin::Listing& listing);
    // Checks the listed files in (pathCount: the host's paths, for the
    // progress), the issue links as the option set asks; tells the host a
    // failed run, each refused file and each new version; appends each
    // file's status to statuses and its new version (empty for none) to
    // newVersions, each when given. Returns how the run ended.
    CMOXResult CheckinListing(CConnectionContext* context, QWidget* parent, CZazoCheckinOptions& options,
                              const CZQString& mainline, uint32_t pathCount, zazocheckin::Listing& listing,
                              CAdvDynamicArray* statuses, CZQStringList* newVersions);

    // Made by the get and check-out engines on first use; freed as each
    // operation says and when the object goes.
    CMOXCachedClientHiddenFile* m_cachedHiddenFile = nullptr;
};

// Kept for hosts of the Microsoft source-code-control interface: nothing in
// this library creates one and it adds no operation. One holds a reference
// on the hosted Qt runtime for its lifetime.
class CCommandAndControl_msscci : public CCommandAndControl_zazo {
public:
    CCommandAndControl_msscci();
    ~CCommandAndControl_msscci() override;

protected:
    QObject* m_ownedFirst = nullptr;
    QObject* m_ownedSecond = nullptr;
};
