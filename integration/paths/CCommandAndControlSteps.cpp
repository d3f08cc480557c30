// The base class's shared steps: the server's file lists for host folders
// and paths, the get of a prepared file list through the desktop get
// (CMOXDesktopGet, one bundle), the comment prompt that enforces the mainline's minimum
// comment lengths, the code review and issue-link demands of an add, and a
// history event's description for a host.
#include "integration/paths/CCommandAndControl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXFileListQuery.h"
#include "comms/CMOXResult.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQFileSystem.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/run/CMOXDesktopGet.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/review/CMOXCodeReviewListDlg.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/CFileActionError.h"
#include "integration/options/CZazoActionOptions.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/paths/CZazoLocationData.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CRepositoryObj.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

constexpr uint32_t kNoCodeReview = 0xFFFFFFFFu;

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str(), static_cast<unsigned int>(s.size())); }

void Tell(CConnectionContext* context, const std::string& text, long kind, const uint8_t* status = nullptr) {
    if (context) context->WriteToTextOut(Z(text), kind, status);
}

// "Error on Get: " and the status's own text, the status on the trace.
void ReportGetFailure(CConnectionContext* context, uint8_t status) {
    if (status == kCmdStatusOK || status == kCmdStatusCancelled) return;
    CZQString text;
    MOXGetDefaultErrorTextForCmdStatus(status, text);
    Tell(context, "Error on Get: " + Str(text), kZazoTextError, &status);
}

// The comment rule of each prompted action: the event options it reads,
// the dialog type whose own check matches it, the minimum and the name.
struct CommentRule {
    int32_t optionsType;
    CGenericFilesCommentsDlg::eDlgType dialogType;
    int16_t (CMOXMainlineOptions::*minimum)() const;
    const char* name;
};

bool RuleFor(int action, CommentRule& rule) {
    using Dlg = CGenericFilesCommentsDlg;
    switch (action) {
        case CFileActionError::FileAdd:
            rule = {kEventOptionsAdd, static_cast<Dlg::eDlgType>(7), &CMOXMainlineOptions::GetMinCommentLengthForAdd,
                    "Add"};
            return true;
        case CFileActionError::FileRemove:
            rule = {kEventOptionsRemove, static_cast<Dlg::eDlgType>(3),
                    &CMOXMainlineOptions::GetMinCommentLengthForRemove, "Remove"};
            return true;
        case CFileActionError::FileRename:
            rule = {kEventOptionsRename, static_cast<Dlg::eDlgType>(9),
                    &CMOXMainlineOptions::GetMinCommentLengthForRename, "Rename"};
            return true;
        case CFileActionError::FileCheckin:
            rule = {kEventOptionsCheckIn, Dlg::kDlgTypeCheckIn, &CMOXMainlineOptions::GetMinCommentLengthForCheckin,
                    "Check In"};
            return true;
        default:
            return false;
    }
}

// The minimum of the rule for the mainline; 0 without its options.
int MinimumFor(CMOXClientDoc* document, const CZQString& mainline, const CommentRule& rule, QWidget* parent) {
    CMOXClientCacheManager* cache = document ? document->ClientCache() : nullptr;
    if (!cache) return 0;
    const std::shared_ptr<CMOXMainlineOptions> options = cache->GetMainlineOptions(mainline, true, parent);
    if (!options) return 0;
    return ((*options).*rule.minimum)();
}

// Asks for a comment of at least minimum bytes, starting from comment: 0
// with the comment in place, 76 when the user cancels. The dialog shows the
// comment box and its buttons alone.
uint8_t AskForComment(QWidget* parent, CMOXClientDoc* document, const CZQString& mainline, const CommentRule& rule,
                      int minimum, CZQString& comment) {
    if (static_cast<int>(comment.GetLength()) >= minimum) return kCmdStatusOK;
    CZQString title;
    title.SafeFormat("Comments of length %d are required for %s", minimum, rule.name);
    CGenericFilesCommentsDlg dialog(mainline, document, rule.dialogType, parent);
    dialog.setWindowTitle(ToShownQText(title, false));
    if (g_ppixmapMain) dialog.setWindowIcon(QIcon(*g_ppixmapMain));
    for (QWidget* field : {static_cast<QWidget*>(dialog.m_labelBranch), static_cast<QWidget*>(dialog.m_peditBranch),
                           static_cast<QWidget*>(dialog.m_labelFiles), static_cast<QWidget*>(dialog.m_peditFiles),
                           static_cast<QWidget*>(dialog.m_labelComments)})
        if (field) field->hide();
    dialog.HideOptionalCheckbox();
    dialog.SetCommentsText(comment);
    CZQString text = comment;
    while (static_cast<int>(text.GetLength()) < minimum) {
        if (dialog.exec() != QDialog::Accepted) return kCmdStatusCancelled;
        dialog.GetCommentsText(text);
    }
    comment = text;
    return kCmdStatusOK;
}

// The working directory of a file entry of branch: its own, else that of
// the repository entry of its repository listed before it, else the folder
// this computer maps its repository onto.
CZQString WorkingDirectoryOf(CMOXClientDoc& document, const CMOXFileListObj& entry, const CZQString& branch,
                             const std::map<std::string, const CMOXFileListObj*>& repositories) {
    if (const CZQString* own = entry.GetCheckoutWorkDir())
        if (!own->IsEmpty()) return *own;
    const auto found = repositories.find(Str(entry.m_repositoryPath));
    const CZQString* folder = found == repositories.end() ? nullptr : found->second->GetCheckoutWorkDir();
    if (folder && !folder->IsEmpty()) return *folder;
    return CMOXDesktopTransfer::MappedWorkingFolder(document, entry.m_repositoryPath, branch);
}

CMOXGetOptions EngineOptions(const CZazoGetOptions& options) {
    CMOXGetOptions engine;
    if (const CMOXGetEventOptions* get = options.GetGetOptions()) {
        engine.fileDate = static_cast<FileDate>(get->m_fileTimestamp);
        engine.editable = get->m_makeWritable;
        engine.force = get->m_forceFetch;
        // The entries were listed as of the label, moment or state: the get
        // takes the same versions.
        switch (get->m_getBy) {
            case CMOXGetEventOptions::kGetByLabel:
                engine.basis = CMOXGetBasis::kLabel;
                engine.label = get->m_label;
                engine.includeRemoved = get->m_historic;
                break;
            case CMOXGetEventOptions::kGetByTimestamp:
                engine.basis = CMOXGetBasis::kTimestamp;
                engine.timestamp = get->m_timestamp;
                engine.includeRemoved = get->m_historic;
                break;
            case CMOXGetEventOptions::kGetByVersion:
                engine.basis = CMOXGetBasis::kState;
                engine.stateId = get->m_versionNumber;
                engine.includeRemoved = get->m_historic;
                break;
            default:
                break;
        }
    }
    return engine;
}

}  // namespace

uint8_t CCommandAndControl::GetFiles(CConnectionContext* context, QWidget* parent, CMOXProgressDlg* progress,
                                     CZazoGetOptions& options, const CZQStringList& localPaths,
                                     CMOXFileList& serverFiles, const CZQString& mainlineId,
                                     CMOXCachedClientHiddenFile*& /*hiddenFileCache*/,
                                     bool workingDirectories, CMOXResult* outcome) const {
    CMOXResult unused;
    CMOXResult& result = outcome ? *outcome : unused;
    result = CMOXResult::Of(kCmdStatusInvalidParameter);
    const uint32_t entries = serverFiles.GetCount();
    const uint32_t paths = localPaths.GetCount();
    if (paths != 1 && paths != entries) return result.status;
    if (!context) return result.status;
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    if (!connection.IsConnected()) return (result = context->ResultOf(connection.Status())).status;

    if (progress) {
        progress->SetRange(0, static_cast<int>(entries));
        if (entries > 1) progress->Show();
    }
    // The entries are listed already: every file goes to the desktop get as
    // it stands, with its own branch, repository, version and folder, and
    // all of them travel in one bundle, without a listing of their own.
    std::vector<CMOXListedFile> files;
    std::map<std::string, const CMOXFileListObj*> repositories;
    for (uint32_t n = 1; n <= entries; ++n) {
        const CMOXFileListObj* entry = serverFiles.FetchMOXFileListObjAt(n);
        if (!entry) continue;
        // One branch given stands for every entry.
        const CZQString& branch = *localPaths.GetStringAt(paths == 1 ? 1 : n);
        if (entry->IsRepository()) {
            repositories[Str(entry->m_repositoryPath)] = entry;
            const CZQString* folder = entry->GetCheckoutWorkDir();
            if (folder && !folder->IsEmpty() && !zq_isdir(*folder, 'r')) zq_mkdir(*folder, true);
            continue;
        }
        if (branch.IsEmpty()) continue;
        if (progress) {
            progress->SetLabelText(entry->m_name);
            progress->ProcessEvents();
        } else {
            QCoreApplication::processEvents();
        }
        CMOXListedFile file;
        file.row = entry;
        file.branch = branch;
        file.folder = WorkingDirectoryOf(context->GetDocument(), *entry, branch, repositories);
        file.workingFolder = workingDirectories;
        file.mainlineId = mainlineId;
        const auto repository = repositories.find(Str(entry->m_repositoryPath));
        if (repository != repositories.end()) file.branchRepoId = repository->second->m_recordID;
        if (!file.folder.IsEmpty() && !zq_isdir(file.folder, 'r')) zq_mkdir(file.folder, true);
        files.push_back(std::move(file));
        if (progress) progress->SetValue(progress->Value() + 1);
    }

    result = CMOXResult();
    if (!files.empty()) {
        CMOXDesktopGet get(parent, context, progress);
        const CMOXGetEventOptions* getOptions = options.GetGetOptions();
        get.autoMerge = getOptions && getOptions->m_autoMergeFirst;
        get.policies.writable = get.policies.checkedOut = get.policies.modified =
            get.policies.removedModified =
                static_cast<WritableFileOperation>(options.GetWritableFilesAnswer());
        get.options = EngineOptions(options);
        const CMOXResult& got = get.Run(files);
        // Each file that failed is told; the first failure is the result,
        // whatever became of the others. A cancel ends the get and is not
        // told.
        for (const CMOXListedOutcome& file : get.Outcomes()) {
            ReportGetFailure(context, file.status);
            if (result.Ok() && file.status != kCmdStatusOK) result = CMOXResult::Of(file.status, file.text);
        }
        // A failure no file had (a metadata file not written) fails it too.
        if (result.Ok() && !got.Ok()) {
            ReportGetFailure(context, got.status);
            result = got;
        }
    }
    if (progress) progress->SetValue(progress->Maximum());
    return result.status;
}

uint8_t CCommandAndControl::PromptForComments(QWidget* parent, CMOXClientDoc* document, int action,
                                              CZazoActionOptions& options, const CZQString& mainline) const {
    CommentRule rule{};
    if (!RuleFor(action, rule)) return kCmdStatusOK;
    const int minimum = MinimumFor(document, mainline, rule, parent);
    if (minimum <= 0) return kCmdStatusOK;
    CMOXEventOptions* record = options.GetEventOptions();
    if (record && record->GetType() != rule.optionsType) record = nullptr;
    CZQString comment = record ? record->GetComment() : CZQString();
    if (static_cast<int>(comment.GetLength()) >= minimum) return kCmdStatusOK;
    const uint8_t status = AskForComment(parent, document, mainline, rule, minimum, comment);
    if (status != kCmdStatusOK) return status;
    if (record) record->SetComment(comment);
    return kCmdStatusOK;
}

uint8_t CCommandAndControl::PromptForComments(QWidget* parent, CMOXClientDoc* document, CZQString& comment,
                                              const CZQString& mainline) const {
    CommentRule rule{};
    RuleFor(CFileActionError::FileRename, rule);
    const int minimum = MinimumFor(document, mainline, rule, parent);
    if (minimum <= 0) return kCmdStatusOK;
    return AskForComment(parent, document, mainline, rule, minimum, comment);
}

void CCommandAndControl::MakeAddOptionsValid(QWidget* parent, CMOXClientDoc* document, CZazoAddOptions& options,
                                             const CZQString& mainline, const CZQString& branch,
                                             const CZQStringList& repositories) {
    CMOXComms* comms = document ? document->Comms() : nullptr;
    if (!comms) return;
    CMOXAddEventOptions* add = options.GetAddOptions();
    if (!add || add->m_codeReviewID == 0 || add->m_codeReviewID == kNoCodeReview) {
        CZQStringList texts;
        CMOXCodeReviewRepoSettingsList* raw = nullptr;
        const uint8_t status = comms->GetRepositoryCodeReviewSettings(mainline, repositories, texts, raw);
        std::unique_ptr<CMOXCodeReviewRepoSettingsList> settings(raw);
        for (uint32_t i = 1; status == kCmdStatusOK && settings && i <= settings->GetCount(); ++i) {
            const CMOXCodeReviewRepoSettings* setting = settings->FetchCodeReviewRepoSettingsAt(i);
            if (!setting || setting->m_onAddFiles != CMOXCodeReviewRepoSettings::kRequire) continue;
            CMOXCodeReviewListDlg dialog(parent, document, mainline, CMOXCodeReviewSelector::kFilterMine);
            CZQString chosen;
            uint32_t id = kNoCodeReview;
            if (dialog.exec() == QDialog::Accepted && dialog.GetSelectedCodeReviewID(chosen, id) &&
                chosen.Compare(mainline, true) == 0 && add)
                add->m_codeReviewID = id;
            break;
        }
    }
    if (options.GetPromptForIntegration()) return;
    CZQStringList strings;
    CMOXZQProRepositoryIntegrationList* raw = nullptr;
    // The link settings are the branch's (the review settings are the mainline's).
    const uint8_t status = comms->GetRepoVUDurIntegrationSettings(branch, repositories, strings, raw);
    std::unique_ptr<CMOXZQProRepositoryIntegrationList> settings(raw);
    if (status != kCmdStatusOK || !settings) return;
    for (uint32_t i = 1; i <= settings->GetCount(); ++i) {
        const CMOXZQProRepositoryIntegration* link = settings->GetAt(i);
        if (!link) continue;
        using Link = CMOXZQProRepositoryIntegration;
        if (link->m_defectMode == Link::kRequired || link->m_testCaseMode == Link::kRequired ||
            link->m_requirementMode == Link::kRequired) {
            if (options.IsValid()) options.SetPromptForIntegration(true);
            return;
        }
    }
}

const CZQString& CCommandAndControl::ZAZOGetEventDescription(CConnectionContext* context, const CMOXEvent* event,
                                                        CZQString& text) {
    if (!event) {
        text = CZQString("");
        return text;
    }
    text = CZQString(CMOXEvent::GetBasicDescription(event->GetEventType(), false));
    QtReplaceRenamableFieldCodesInCZQString(text, context);
    return text;
}

// ---- file lists ----

namespace {

// Moves every entry of from to the end of to; an entry to refuses is deleted.
void MoveEntries(CMOXFileList& from, CMOXFileList& to) {
    while (from.GetCount() > 0) {
        CMOXFileListObj* entry = from.FetchMOXFileListObjAt(1);
        from.RemoveItemsAt(1, 1);
        if (entry && !to.AddMOXFileListObjToList(entry, false, false)) delete entry;
    }
}

std::vector<uint8_t> StatusesOf(const CAdvDynamicArray* values) {
    std::vector<uint8_t> statuses;
    for (uint32_t i = 1; values && i <= values->GetCount(); ++i)
        statuses.push_back(static_cast<uint8_t>(values->GetUInt32At(i)));
    return statuses;
}

// The entries of the server paths on the branch, the missing ones removed
// and reported unless keepMissing.
uint8_t SelectFileList(CCommandAndControl& base, CConnectionContext* context, const CZQString& branch,
                       const CZQStringList& paths, CMOXFileList*& files, CZQString& text, uint32_t requestFlag,
                       bool keepMissing, const CZQString& label, bool byLabel, const CVRDateTime* timestamp,
                       uint32_t version) {
    files = nullptr;
    CMOXComms* comms = context ? context->Comms() : nullptr;
    if (!comms) return kCmdStatusInvalidParameter;
    CAdvDynamicArray* raw = nullptr;
    const uint8_t status = comms->GetSelectFileList(files, raw, text, branch, paths, nullptr, false, CZQString(""),
                                                    requestFlag != 0, false, label, byLabel, false, timestamp,
                                                    version);
    std::unique_ptr<CAdvDynamicArray> values(raw);
    if (!keepMissing && files && values) {
        std::vector<uint8_t> statuses = StatusesOf(values.get());
        base.ProcessFileListForMissingFiles(context, files, &statuses);
    }
    return status;
}

}  // namespace

bool CCommandAndControl::ProcessLocalPathList(CConnectionContext* context, QWidget* /*parent*/,
                                              const CZQStringList& folders, CZazoActionOptions* options,
                                              CZQStringList& branches, CMOXFileList& files, CZQString& errorText) {
    if (!options || (options->GetHostOptionBits() & 1) == 0) return false;
    const bool recursive = (options->GetHostOptionBits() & 2) != 0;
    CMOXComms* comms = context ? context->Comms() : nullptr;
    const CMOXGetEventOptions* get = nullptr;
    if (auto* getOptions = dynamic_cast<CZazoGetOptions*>(options)) get = getOptions->GetGetOptions();
    CZQString accepted;
    for (uint32_t i = 1; i <= folders.GetCount(); ++i) {
        const CZQString& folder = *folders.GetStringAt(i);
        CZQString branch, repository;
        if (!DetermineBranchRepository(context, folder, branch, repository, nullptr, false)) continue;
        if (accepted.IsEmpty()) {
            accepted = branch;
            branches.AddStringToList(branch);
        } else if (branch.Compare(accepted, true) != 0) {
            Tell(context, "Branch \"" + Str(branch) + "\" found for local path \"" + Str(folder) +
                              "\" does not match previous branch name \"" + Str(accepted) +
                              "\" found so it will be ignored.",
                 kZazoTextWarning);
            continue;
        }
        CMOXFileListQuery query(repository, accepted, recursive);
        if (get) {
            switch (get->m_getBy) {
                case CMOXGetEventOptions::kGetByLabel:
                    query.Label(get->m_label).IncludeRemoved(get->m_historic);
                    break;
                case CMOXGetEventOptions::kGetByTimestamp:
                    query.At(get->m_timestamp).IncludeRemoved(get->m_historic);
                    break;
                case CMOXGetEventOptions::kGetByVersion:
                    query.State(get->m_versionNumber).IncludeRemoved(get->m_historic);
                    break;
                default:
                    break;
            }
        }
        CMOXFileList* raw = nullptr;
        const uint8_t status =
            comms ? comms->GetFileList(query, raw, &errorText) : uint8_t(kCmdStatusInvalidParameter);
        std::unique_ptr<CMOXFileList> listed(raw);
        if (status != kCmdStatusOK) {
            Tell(context, "The Branch: \"" + Str(accepted) + "\", Repository: \"" + Str(repository) +
                              "\" associated with the local directory \"" + Str(folder) +
                              "\" could not be found in Tavrin MOX.",
                 kZazoTextError);
            break;
        }
        if (listed) MoveEntries(*listed, files);
    }
    return true;
}

uint8_t CCommandAndControl::FetchFileListForBranch(CConnectionContext* context, const CZQString& branch,
                                                   const CZQStringList& localPaths, CMOXFileList*& files,
                                                   CZQString& text, uint32_t requestFlag, bool forceServer,
                                                   bool keepMissing, const CZQString& label, bool byLabel,
                                                   const CVRDateTime* timestamp, uint32_t version) {
    if (branch.IsEmpty()) return kCmdStatusInvalidBranch;
    if (localPaths.GetCount() == 1 && requestFlag == 0 && !forceServer) {
        // One path: its entry is made here, without the server.
        const std::string path = Str(*localPaths.GetStringAt(1));
        const size_t cut = path.find_last_of("/\\");
        auto* entry = new CMOXFileListObj();
        entry->m_repositoryPath = Z(cut == std::string::npos ? std::string() : path.substr(0, cut));
        entry->m_name = Z(cut == std::string::npos ? path : path.substr(cut + 1));
        files = new CMOXFileList();
        files->AddMOXFileListObjToList(entry, false, false);
        return kCmdStatusOK;
    }
    return SelectFileList(*this, context, branch, localPaths, files, text, requestFlag, keepMissing, label, byLabel,
                          timestamp, version);
}

uint8_t CCommandAndControl::FetchFileList(CConnectionContext* context, CZazoLocationDataList& locations,
                                          CMOXFileList& files, uint32_t requestFlag, bool keepMissing,
                                          const CZQString& label, bool byLabel, const CVRDateTime* timestamp,
                                          uint32_t version) {
    CZazoLocationDataGroupedByBranch groups;
    locations.GetLocationDataGroupedByBranch(groups);
    uint8_t status = kCmdStatusInvalidParameter;
    for (uint32_t i = 1; i <= groups.GetCount(); ++i) {
        const CZazoLocationDataListShared* group = groups.FetchZazoLocationDataListAt(i);
        if (!group) continue;
        CZQStringList paths;
        group->GetServerPathsList(paths);
        if (paths.GetCount() == 0) continue;
        CMOXFileList* raw = nullptr;
        CZQString text("");
        status = SelectFileList(*this, context, group->GetBranchNameForDisplay(), paths, raw, text, requestFlag,
                                keepMissing, label, byLabel, timestamp, version);
        std::unique_ptr<CMOXFileList> listed(raw);
        if (listed) MoveEntries(*listed, files);
    }
    return status;
}
