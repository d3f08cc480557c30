// CMOXDocumentParts: what a document and its cache manager own or open that
// the floors above the framework build. The program that makes documents
// installs them once at start (the desktop client's start, the
// integration's, a test program's main: MOXInstallDocumentParts in
// gui/app/), before its first document:
// - the makers of a connection's parts (the branch, repository and file
//   models, the shelves and code review controllers), which each cache
//   manager calls, in the order installed, as it is made; it frees them in
//   the reverse order before its connection goes;
// - the runs and windows the document opens (the openers below, installed
//   through MOXOpeners): Edit File's check-out and get of one file, the
//   internal text viewer and editor, the annotate results window, the
//   tracker item view and the working folder dialog.
// A connection part asked for but never installed is a fault of the
// program's start: the program stops, naming it. A run not installed
// answers a client failure; a window not installed shows nothing.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/files/CZQFile.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/document/MOXOpeners.h"

class CMOXAnnotationEventDataList;
class CMOXAnnotationLineList;
class CMOXBranch;
class CMOXBranchListList;
class CMOXClientCacheManager;
class CMOXClientDoc;
class CMOXFileListObj;
class CMOXProgressDlg;
class CVRDateTimeList;
class QDialog;
class QBuffer;
class QWidget;

// One piece a cache manager keeps for its connection.
class CMOXCachePart {
public:
    virtual ~CMOXCachePart() = default;
    // At logout, before the cache empties: the connection's data forgotten.
    virtual void ClearForLogout() = 0;
};

// The branch tree of a connection as the document and its cache read it.
class CMOXBranchStructure : public CMOXCachePart {
public:
    // The first connect's branch lists and mainline timestamps, taken (freed
    // without a branch model), then the tree's structure built.
    virtual void InitializeFrom(CMOXBranchListList* branchLists, CVRDateTimeList* mainlineTimestamps) = 0;
    // The mainline's branches read again (a new mainline added).
    virtual void RefreshMainline(const CZQString& mainline) = 0;
    virtual void RefreshCloakingForAllBranches() = 0;
    // Copies the caller owns; null without a match.
    virtual CMOXBranch* FindBranchByName(const CZQString& branch, const CZQString& mainline) const = 0;
    virtual CMOXBranch* FindBranchByID(uint32_t id, const CZQString& mainline) const = 0;
    // Empty without a match.
    virtual CZQString FindBranchNameByID(uint32_t id, const CZQString& mainline) const = 0;
    // Whether the tree holds a row for the branch's repository.
    virtual bool HasRepositoryRow(const CZQString& branch, const CZQString& repositoryPath) const = 0;
    // A copy of that row's record; null without a row or a record.
    virtual std::unique_ptr<CMOXFileListObj> FindRepository(const CZQString& branch,
                                                            const CZQString& repositoryPath) const = 0;
    // The unique id of the mainline of that name; empty without a match.
    virtual CZQString FindMainlineUUIDByName(const CZQString& mainline) const = 0;
};

// What Edit File asks a desktop operation to fetch: one file of a branch at
// a version (empty: the current one); a check-out's comment and local
// folder, a get's local path.
struct CMOXEditFileStep {
    CZQString repositoryFilePath;
    CZQString branch;
    CZQString version;
    CZQString comment;
    CZQString localDirectory;
    CZQString localPath;
};

class CMOXDocumentParts {
public:
    using PartMaker = std::function<std::unique_ptr<CMOXCachePart>(CMOXClientDoc* doc, CMOXClientCacheManager* cache)>;
    using PartMakers = std::vector<std::pair<std::type_index, PartMaker>>;
    // A kind installed again keeps its first maker.
    static void AddCachePart(std::type_index kind, PartMaker maker);
    static const PartMakers& CacheParts();
};

// The check-out of one file under the progress dialog; the version checked
// out (empty: none) in checkedOutVersion.
struct CMOXCheckOutForEditOpener
    : MOXOpenerKind<CMOXResult(CMOXClientDoc& doc, QWidget* parent, CMOXProgressDlg* progress,
                               const CMOXEditFileStep& step, CZQString& checkedOutVersion)> {};
// The get of one file into the step's local path, made writable.
struct CMOXGetForEditOpener
    : MOXOpenerKind<CMOXResult(CMOXClientDoc& doc, QWidget* parent, const CMOXEditFileStep& step)> {};
// The internal viewer (view) or editor of the text, run modally.
struct CMOXInternalTextOpener
    : MOXOpenerKind<void(CMOXClientDoc& doc, QWidget* parent, const QString& text, bool view, const CZQString& branch,
                         const CMOXFileListObj* file, const CZQString& path, bool convertedFromLocal,
                         CZQFile::fileBOM bom, bool* checkedOut, const CZQString& title)> {};
// A new annotate results window holding the annotation (taken; freed when
// no maker is installed), not shown yet.
struct CMOXAnnotateResultsMaker
    : MOXOpenerKind<QWidget*(CMOXClientDoc& doc, const CZQString& branch, const CZQString& filePath,
                             CMOXAnnotationLineList* lines, CMOXAnnotationEventDataList* events)> {
    static QWidget* NotDone(CMOXClientDoc&, const CZQString&, const CZQString&, CMOXAnnotationLineList* lines,
                            CMOXAnnotationEventDataList* events);
};
// The tracker item view built from the form package and the item's data;
// null when the forms cannot be built.
struct CMOXItemViewMaker
    : MOXOpenerKind<std::unique_ptr<QDialog>(CMOXClientDoc& doc, QWidget* parent, QBuffer* forms, QBuffer* data)> {};
// The working folder dialog for the repository, run modally; true when the
// user set one.
struct CMOXWorkingFolderOpener
    : MOXOpenerKind<bool(CMOXClientDoc& doc, QWidget* parent, const CZQString& branch,
                         const CZQString& repositoryPath, const CZQString& folder, bool inherited)> {};
