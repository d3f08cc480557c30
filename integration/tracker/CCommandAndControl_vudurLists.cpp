// The issue-tracker adapter: the add-in's pickers (branches, files of a
// branch and repository, the files a command applies to) and its
// changelists (attach, list, query, commit, view, get, detach).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/StringUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/tracker/CCommandAndControl_vudur.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// Result for a null context. PopulateList, PopulateChangelist and QueryChangelist return it before
// they try to connect.
constexpr uint8_t kNoContext = 71;
constexpr uint8_t kNoMetadataFile = 80;
// The status word is a set of bits, so one file can carry several at once: 0x3 is under version
// control and checked out. Test the bits with a mask, not with ==. A word of 0 has none of them,
// which Included treats as a case of its own.
constexpr int64_t kUnderVersionControl = 0x1;
constexpr int64_t kCheckedOut = 0x2;
constexpr int64_t kDeleted = 0x40;

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Owns the record lists the server calls hand back as raw pointers. The records are deleted first,
// then the list itself. The template lets the same deleter serve file, branch and changelist
// lists.
struct ListDeleter {
    template <class List>
    void operator()(List* list) const {
        if (!list) return;
        list->EmptyListAndDeleteContents();
        delete list;
    }
};

// One row for the host's list: a path, its status word and a flag that says whether the command
// applies to the file. Excluded files are still reported, with the flag at 0, so the host can tell
// them from files that were never looked at.
void Report(CConnectionContext* context, CCommandAndControl_vudur::PopListFunction callback, void* callerData,
            const CZQString& path, int64_t status, bool include) {
    context->WriteToPopList(callback, callerData, path.GetSafeStringPtr(), static_cast<long>(status),
                            include ? 1 : 0);
}

// Writes the message only and sets no status. PopulateList decides what follows: with the project
// folder the whole call fails, with a list of folders the next one is tried.
void MissingMetadata(CConnectionContext* context, const CZQString& folder) {
    context->WriteToTextOut(
        CZQString::fromUTF8(("Unable to determine a repository for " + Str(folder) + " because of missing hidden file.")
                                .c_str()),
        kZazoTextError);
}

// Tells whether a command applies to a file in a given state. With status 0x1 the default case
// gives true, since the file is controlled and not checked out; with 0x3 it gives false, while
// commands 2 and 3 give true. Commands above 10 take any file.
bool Included(int32_t command, int64_t status) {
    if (command > 10) return true;
    switch (command) {
        case 2:
        case 3: return (status & kCheckedOut) != 0;
        // A file with no status bits or a deleted one qualifies: 0 and 0x41 give true, 0x1 gives
        // false.
        case 4: return status == 0 || (status & kDeleted) != 0;
        default: return (status & kUnderVersionControl) != 0 && (status & kCheckedOut) == 0;
    }
}

// Check-out, check-in, undo check-out and add apply to the files the host
// names: they list no server files of their own.
bool ListsServerFiles(int32_t command) { return command < 1 || command > 4; }

bool EqualsIgnoringCase(const CZQString& a, const CZQString& b) {
    return a.GetLength() == b.GetLength() && a.Compare(b, true) == 0;
}

using OwnedFileList = std::unique_ptr<CMOXFileList, ListDeleter>;

// Each file of a server list by its "\" path: a repository row sets the
// folder of the files after it; hidden metadata files are left out.
template <class Each>
void ForEachBackslashPath(const CMOXFileList& list, const CZQString& repository, Each each) {
    // Files that come before the first repository row belong to the folder asked for. With
    // repository "$/A", the rows x.c, repository "$/A/B", y.c give "$/A\x.c" and then "$/A/B\y.c",
    // so the result depends on the order of the rows.
    CZQString folder = repository;
    // These lists count from 1, so the last valid position is GetCount() itself.
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXFileListObj* item = list.FetchMOXFileListObjAt(i);
        if (!item) continue;
        if (item->IsRepository()) {
            folder = item->m_repositoryPath;
            continue;
        }
        if (IsHiddenFile(item->m_name)) continue;
        CZQString name = folder;
        name += "\\";
        name += item->m_name;
        each(name);
    }
}

}  // namespace

// Connects, then picks one source for the list. The tests are ordered and the first match wins:
// 0x4 (branches) beats 0x8, which beats 0x2, so flags 0x6 list branches only. An empty name list
// with a project folder comes next, then 0x1, and what is left is treated as a list of files.
uint8_t CCommandAndControl_vudur::PopulateList(CConnectionContext* context, int32_t command,
                                               const CZQStringList& files, PopListFunction callback,
                                               void* callerData, int64_t* statuses, int64_t optionFlags) {
    if (!context) return kNoContext;
    // The scope is a local of the whole function, so the connection is held until the chosen
    // listing has finished. When it cannot be made, its own status is the result.
    CMOXConnectionScope connection = context->ConnectScope(nullptr, true, false);
    if (!connection.IsConnected()) return connection.Status();
    uint8_t status = 0;
    // The bit switches recursion off, so flags without 0x20 list subfolders too. The 0x1 case and
    // FilterGivenList do not use this value: the first lists single folders, the second lists the
    // whole project.
    const bool recursive = (optionFlags & 0x20) == 0;
    const uint32_t count = files.GetCount();
    const CZQString first = count >= 1 ? *files.GetStringAt(1) : CZQString();
    if (optionFlags & 0x4) {
        status = PopulateBranches(context, callerData, callback);
    } else if (optionFlags & 0x8) {
        // Here the first name is the branch and the second the repository. If either is missing it
        // stays empty, and PopulateFromRepositoryForVIZor5 answers 2 without asking the server.
        const CZQString second = count >= 2 ? *files.GetStringAt(2) : CZQString();
        status = PopulateFromRepositoryForVIZor5(context, callerData, command, first, second, recursive, callback,
                                                 false, false);
    } else if (optionFlags & 0x2) {
        const bool lookUp = (optionFlags & 0x10) != 0;
        if (count >= 2) {
            status = PopulateFromRepositoryForVIZor5(context, callerData, command, first, *files.GetStringAt(2),
                                                     recursive, callback, true, lookUp);
        } else if (!m_mainlines) {
            // The mainline cache is filled by PopulateBranches. Without it there is no repository
            // to try, and the empty one makes the call answer 2.
            status = PopulateFromRepositoryForVIZor5(context, callerData, command, first, CZQString(), recursive,
                                                     callback, true, lookUp);
        } else if (m_mainlines->GetCount() == 0) {
            status = 1;
        } else if (m_mainlines->GetCount() == 1) {
            status = PopulateFromRepositoryForVIZor5(context, callerData, command, first,
                                                     *m_mainlines->GetStringAt(1), recursive, callback, true, lookUp);
        } else {
            // A branch name alone does not say which mainline it belongs to, so the mainlines are
            // tried in turn until one answers 0. If the first of three fails and the second
            // answers 0, the third is not asked. A failed try reports no rows, so the host's list
            // holds those of the successful one. When none succeeds, the last status is returned.
            // The branch lookup is on here whatever 0x10 says.
            for (uint32_t i = 1; i <= m_mainlines->GetCount(); ++i) {
                status = PopulateFromRepositoryForVIZor5(context, callerData, command, first,
                                                         *m_mainlines->GetStringAt(i), recursive, callback, true,
                                                         true);
                if (status == 0) break;
            }
        }
    } else if (count == 0 && !context->GetLocalProjPath().IsEmpty()) {
        CZQString branch, repository;
        // With no names given, the project folder's own metadata supplies the branch and
        // repository.
        if (DetermineBranchRepository(context, context->GetLocalProjPath(), branch, repository, nullptr, false)) {
            status = PopulateFromRepositoryForVIZor5(context, callerData, command, branch, repository, recursive,
                                                     callback, false, false);
        } else {
            MissingMetadata(context, context->GetLocalProjPath());
            status = kNoMetadataFile;
        }
    } else if ((optionFlags & 0x1) && count > 0) {
        status = 0;
        // Each name is a local folder, listed without its subfolders. A folder whose metadata is
        // missing is reported and skipped, and leaves status as it was; the result is that of the
        // last folder that could be resolved.
        for (uint32_t i = 1; i <= count; ++i) {
            const CZQString& folder = *files.GetStringAt(i);
            CZQString branch, repository;
            if (!DetermineBranchRepository(context, folder, branch, repository, nullptr, false)) {
                MissingMetadata(context, folder);
                continue;
            }
            status = PopulateFromRepository(context, callerData, command, branch, repository, false, callback);
        }
    } else {
        status = FilterGivenList(context, nullptr, callerData, command, files, statuses, callback);
    }
    return status;
}

// Refreshes the mainline cache and reports the branches of each mainline. The cached names outlive
// the call, because PopulateList needs them later when the host names a branch without its
// repository.
uint8_t CCommandAndControl_vudur::PopulateBranches(CConnectionContext* context, void* callerData,
                                                   PopListFunction callback) {
    if (!context || !callback) return 2;
    // The old lists are let go before the members are pointed at new ones. This happens ahead of
    // the cache test, so a call that ends in 255 has dropped the earlier mainlines as well.
    ClearMainlineCache();
    CMOXClientCacheManager* cache = context->ClientCache();
    if (!cache) return 255;
    CZQStringList* names = nullptr;
    CVRDateTimeList* dates = nullptr;
    cache->GetBaseRepositoryList(false, names, dates);
    m_mainlines = names;
    m_mainlineTimestamps = dates;
    if (!m_mainlines) return 255;
    CMOXComms* comms = context->GetDocument().Comms();
    // Without a server object the loop does not run, yet the mainlines are already cached and the
    // result is still 0.
    for (uint32_t i = 1; comms && i <= m_mainlines->GetCount(); ++i) {
        const CZQString& mainline = *m_mainlines->GetStringAt(i);
        CMOXBranchList* raw = nullptr;
        const uint8_t status = comms->GetBranchList(mainline, raw);
        // Ownership is taken before the status is tested, so a list handed over along with an
        // error is freed too.
        std::unique_ptr<CMOXBranchList, ListDeleter> branches(raw);
        // One mainline that cannot be read does not spoil the picker: the others are still listed.
        if (status != 0 || !branches) continue;
        for (uint32_t b = 1; b <= branches->GetCount(); ++b) {
            const CMOXBranch* branch = branches->FetchMOXBranchAt(b);
            if (!branch || branch->m_type == 2 || (branch->m_flags & 0x20000)) continue;
            CZQString name;
            // A branch with a record ID is qualified by its mainline, so equal branch names on two
            // mainlines stay apart: "Dev" on "Main" becomes "Main::Dev". A branch with ID 0 is
            // shown by its bare name.
            if (branch->GetDBRecordID() != 0) {
                name = mainline;
                name += "::";
                name += branch->m_name;
            } else {
                name = branch->m_name;
            }
            Report(context, callback, callerData, name, 0, true);
        }
    }
    return 0;
}

// Asks the server for the files a command can work on. The caller owns the list left in files.
// Commands 1 to 4 end with 11 and a null list, which PopulateList and FilterGivenList pass on as
// their result.
uint8_t CCommandAndControl_vudur::FetchFileListBasedOnCommandType(CConnectionContext* context, int32_t command,
                                                                  const CZQString& repository,
                                                                  const CZQString& branch, bool recursive,
                                                                  CMOXFileList*& files, int64_t& statusWord,
                                                                  bool includeRepositories) {
    // This return comes before files is touched, so a caller must set its pointer to null
    // beforehand.
    if (!context || repository.IsEmpty() || branch.IsEmpty()) return 2;
    files = nullptr;
    statusWord = kUnderVersionControl;
    if (!ListsServerFiles(command)) return 11;
    CMOXComms* comms = context->GetDocument().Comms();
    if (!comms) return 11;
    CMOXFileListQuery query(repository, branch, recursive);
    // The repositories' own rows come with the files.
    query.FifthFlag(includeRepositories);
    return comms->GetFileList(query, files);
}

namespace {

// The command's file list, owned.
uint8_t FetchOwnedFileList(CCommandAndControl_vudur& self, CConnectionContext* context, int32_t command,
                           const CZQString& repository, const CZQString& branch, bool recursive, OwnedFileList& list,
                           int64_t& statusWord, bool includeRepositories) {
    // Must start as null: the fetch can return 2 without writing to it, and the owner below would
    // then take over a wild pointer.
    CMOXFileList* raw = nullptr;
    const uint8_t status = self.FetchFileListBasedOnCommandType(context, command, repository, branch, recursive, raw,
                                                                statusWord, includeRepositories);
    // Taken over whatever the status is, so callers may test status alone without leaking a list.
    list.reset(raw);
    return status;
}

}  // namespace

// Reports files as "/" paths built from the repository path each row carries, where
// PopulateFromRepository uses "\" and the folder of the last repository row. Rows are reported
// only after a successful fetch, which the mainline loop in PopulateList depends on.
uint8_t CCommandAndControl_vudur::PopulateFromRepositoryForVIZor5(CConnectionContext* context, void* callerData,
                                                                  int32_t command, const CZQString& branch,
                                                                  const CZQString& repository, bool recursive,
                                                                  PopListFunction callback,
                                                                  bool includeRepositories, bool lookUpBranch) {
    if (!context || !callback || branch.IsEmpty() || repository.IsEmpty()) return 2;
    CZQString path = repository;
    if (lookUpBranch) {
        CMOXComms* comms = context->GetDocument().Comms();
        CMOXBranch* properties = nullptr;
        uint32_t security = 0;
        // The branch's root folder replaces the given repository only when the lookup succeeds and
        // names one; otherwise the listing goes on with the path as given. With repository "Main"
        // and root "Main/Lib", the files of "Main/Lib" are listed.
        if (comms && comms->GetBranchProperties(repository, branch, properties, security, false) == 0 && properties &&
            !properties->m_rootRepositoryPath.IsEmpty())
            path = properties->m_rootRepositoryPath;
        // The properties belong to this function even when the lookup failed. Deleting null does
        // nothing.
        delete properties;
    }
    OwnedFileList list;
    int64_t statusWord = kUnderVersionControl;
    const uint8_t status = FetchOwnedFileList(*this, context, command, path, branch, recursive, list, statusWord,
                                              includeRepositories);
    if (status == 0 && list) {
        for (uint32_t i = 1; i <= list->GetCount(); ++i) {
            const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
            if (!item) continue;
            if (item->IsRepository()) {
                // A repository row is never treated as a file. It is reported as a bare path if
                // the caller asked for such rows, and dropped otherwise.
                if (includeRepositories) Report(context, callback, callerData, item->m_repositoryPath, statusWord, true);
                continue;
            }
            CZQString name = item->m_repositoryPath;
            name += "/";
            name += item->m_name;
            Report(context, callback, callerData, name, statusWord, true);
        }
    }
    return status;
}

// The "\" variant, used for local folders. It leaves repository rows out of the query and hidden
// metadata files out of the report.
uint8_t CCommandAndControl_vudur::PopulateFromRepository(CConnectionContext* context, void* callerData,
                                                         int32_t command, const CZQString& branch,
                                                         const CZQString& repository, bool recursive,
                                                         PopListFunction callback) {
    if (!context || !callback || branch.IsEmpty() || repository.IsEmpty()) return 2;
    OwnedFileList list;
    int64_t statusWord = kUnderVersionControl;
    const uint8_t status =
        FetchOwnedFileList(*this, context, command, repository, branch, recursive, list, statusWord, false);
    if (status == 0 && list)
        ForEachBackslashPath(*list, repository, [&](const CZQString& name) {
            Report(context, callback, callerData, name, statusWord, true);
        });
    return status;
}

// Works in two steps: it reports the given files with their queried status, then adds the
// project's server files that were not among them.
uint8_t CCommandAndControl_vudur::FilterGivenList(CConnectionContext* context, QWidget*, void* callerData,
                                                  int32_t command, const CZQStringList& files, int64_t* statuses,
                                                  PopListFunction callback) {
    const uint32_t count = files.GetCount();
    if (count == 0 || !context || !callback) return 11;
    std::vector<int64_t> own;
    // When the host passes no array, a local one takes its place. The vector is declared outside
    // this block because statuses points into it until the function ends. Entry i - 1 of the array
    // belongs to name i of the list.
    if (!statuses) {
        own.assign(count, 0);
        statuses = own.data();
    }
    uint8_t status = QueryFileStatus(context, nullptr, files, statuses, false);
    for (uint32_t i = 1; i <= count; ++i)
        Report(context, callback, callerData, *files.GetStringAt(i), statuses[i - 1], Included(command, statuses[i - 1]));

    // The project folder's server files join the list, and the result is then
    // the fetch's: commands that list no server files answer 11 here.
    CZQString branch, repository;
    const CZQString& project = context->GetLocalProjPath();
    // Without a project folder, or without its metadata, the given files are the whole answer and
    // the result is that of the status query.
    if (project.IsEmpty() ||
        !DetermineBranchRepository(context, project, branch, repository, nullptr, false))
        return status;
    OwnedFileList list;
    int64_t statusWord = kUnderVersionControl;
    status = FetchOwnedFileList(*this, context, command, repository, branch, true, list, statusWord, false);
    if (status != 0 || !list) return status;
    ForEachBackslashPath(*list, repository, [&](const CZQString& name) {
        bool given = false;
        // Keeps a file from being reported twice. Case is ignored, so a given "$/A\X.c" suppresses
        // the server's "$/A\x.c", but the given name must use the same "\" form to match.
        for (uint32_t f = 1; f <= count && !given; ++f) given = EqualsIgnoringCase(name, *files.GetStringAt(f));
        if (!given) Report(context, callback, callerData, name, kUnderVersionControl, true);
    });
    return status;
}

uint8_t CCommandAndControl_vudur::AttachChangelist(CConnectionContext* context, QWidget* parent, CZQStringList& ids,
                                                   CZQStringList& names, CZQStringList& branches,
                                                   uint64_t firstItemId, uint64_t secondItemId,
                                                   const CZQString& trackerAddress, uint64_t trackerPort,
                                                   const CZQString& projectName, const CZQString& summary,
                                                   const CZQString& description, bool* allCommitted,
                                                   uint32_t itemType, const CZQString& typeName,
                                                   const CZQString& trackerName) {
    // Checked before the casts below, which would silently turn one item into another: 4294967301
    // cast to uint32_t is 5. The limit passed here matches the uint32_t that the second ID
    // becomes.
    if (!ItemIdsFit(context, firstItemId, secondItemId, UINT32_MAX)) return kCmdStatusInvalidParameter;
    return CCommandAndControl_zazo::AttachChangelist(
        context, parent, ids, names, branches, static_cast<int32_t>(firstItemId),
        static_cast<uint32_t>(secondItemId), trackerAddress, static_cast<int>(trackerPort), CZQString(),
        projectName, summary, description, allCommitted, itemType, typeName, trackerName);
}

uint8_t CCommandAndControl_vudur::DetachChangelist(CConnectionContext* context, QWidget* parent,
                                                   const CZQStringList& ids, const CZQStringList& texts,
                                                   uint32_t itemType, uint8_t* itemBytes,
                                                   uint64_t firstItemId, uint64_t secondItemId,
                                                   const CZQString& trackerAddress, uint64_t trackerPort,
                                                   const CZQString& projectName) {
    // The limit is lower than in AttachChangelist because the second ID is handed on as int32_t:
    // 3000000000 is within the other limit but not this one.
    if (!ItemIdsFit(context, firstItemId, secondItemId, INT32_MAX)) return kCmdStatusInvalidParameter;
    return CCommandAndControl_zazo::DetachChangelist(
        context, parent, ids, texts, itemType, itemBytes, static_cast<int32_t>(firstItemId),
        static_cast<int32_t>(secondItemId), trackerAddress, static_cast<int>(trackerPort), projectName);
}

namespace {

// The changelist with that id on that mainline, its fetch status in status.
std::unique_ptr<CMOXChangelistList, ListDeleter> FetchChangelist(CConnectionContext* context,
                                                                 const CZQString& mainline, uint32_t id,
                                                                 uint8_t& status) {
    CMOXChangelistList* raw = nullptr;
    CMOXComms* comms = context->GetDocument().Comms();
    // Without a server object the status is 11 and the returned list is null. Callers test both
    // status and list before they read the first changelist.
    status = comms ? comms->GetSingleChangelist(raw, mainline, false, id, 1) : 11;
    return std::unique_ptr<CMOXChangelistList, ListDeleter>(raw);
}

}  // namespace

// Reports one row for each event of the changelist: the qualified file name and the version. A
// fetch that succeeds but holds no changelist gives no rows and status 0.
uint8_t CCommandAndControl_vudur::PopulateChangelist(CConnectionContext* context, const CZQString& mainline,
                                                     uint32_t changelistId, ChangelistListFunction callback,
                                                     void* callerData, int64_t) {
    if (!context) return kNoContext;
    CMOXConnectionScope connection = context->ConnectScope(nullptr, true, false);
    if (!connection.IsConnected()) return connection.Status();
    uint8_t status = 0;
    auto list = FetchChangelist(context, mainline, changelistId, status);
    const CMOXChangelist* changelist = status == 0 && list ? list->FetchChangelistAt(1) : nullptr;
    if (changelist) {
        for (uint32_t i = 1; i <= changelist->GetEventCount(); ++i) {
            const CMOXChangelistEvent* event = changelist->GetEventAt(i);
            if (!event) continue;
            CZQString name;
            // The name is built from the event's own branch and repository rather than from the
            // mainline argument.
            ConstructTavrinToVIZor5QualifiedFilename(event->m_branch, event->m_repository, event->m_name, name);
            context->WriteToPopList(callback, callerData, name.GetSafeStringPtr(), event->m_version.GetSafeStringPtr());
        }
    }
    // The changelist and its events live in the list, so the pointers taken above must not be used
    // past this line.
    list.reset();
    return status;
}

uint8_t CCommandAndControl_vudur::QueryChangelist(CConnectionContext* context, QWidget*, CZQString& branch,
                                                  const CZQString& mainline, uint32_t changelistId) {
    if (!context) return kNoContext;
    CMOXConnectionScope connection = context->ConnectScope(nullptr, true, false);
    if (!connection.IsConnected()) return connection.Status();
    uint8_t status = 0;
    auto list = FetchChangelist(context, mainline, changelistId, status);
    const CMOXChangelist* changelist = status == 0 && list ? list->FetchChangelistAt(1) : nullptr;
    // Assigned only when a changelist was found; otherwise the caller's branch keeps its value. It
    // has to happen before the list is released, since m_branch belongs to it.
    if (changelist) branch = changelist->m_branch;
    list.reset();
    return status;
}

uint8_t CCommandAndControl_vudur::GetChangelist(CConnectionContext* context, QWidget* parent,
                                                const CZQString& mainline, uint32_t changelistId) {
    CMOXDialogDefaults defaults;
    defaults.PopulateDefaultValues();
    // The user's saved dialog settings replace the general defaults, and they are loaded first so
    // that the current ones are used. Without a context the general defaults go on to the base
    // class.
    if (context) {
        context->LoadUserOptions();
        defaults = context->GetUserOptions().GetDialogDefaults();
    }
    CZazoGetOptions options{defaults};
    return CCommandAndControl_zazo::GetChangelist(context, parent, options, mainline, changelistId);
}
