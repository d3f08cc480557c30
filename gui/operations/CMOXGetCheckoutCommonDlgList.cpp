// The get and check-out engine object: its selection, the final list of a
// run, the local folders of its repositories and the files field.
#include <QLineEdit>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXCreateDirectoryDlg.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "gui/operations/MOXFileOptionForms.h"
#include "gui/models/MOXRepositoryWorkingDir.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"

namespace {

// A local folder the engine may create: absolute, without "." or ".."
// segments or control characters.
bool IsPlainAbsoluteFolder(const CZQString& path) {
    const std::string text = path.GetSafeStringPtr();
    if (text.empty() || text[0] != '/') return false;
    size_t start = 1;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        const std::string segment = text.substr(start, end - start);
        if (segment == "." || segment == "..") return false;
        start = end + 1;
    }
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

// Whether directory lies inside one of the skipped folders.
bool InsideSkipped(const CZQString& directory, const std::vector<CZQString>& skipped) {
    const std::string dir = directory.GetSafeStringPtr();
    for (const CZQString& folder : skipped) {
        const std::string s = folder.GetSafeStringPtr();
        if (!s.empty() && dir.size() > s.size() && dir.compare(0, s.size(), s) == 0 && dir[s.size()] == '/')
            return true;
    }
    return false;
}

CMOXCreateDirHook& CreateDirHook() {
    static CMOXCreateDirHook hook;
    return hook;
}

uint32_t AskCreateDir(CMOXClientDoc* doc, QWidget* parent, const CZQString& directory) {
    if (CreateDirHook()) return CreateDirHook()(directory);
    CMOXCreateDirectoryDlg dialog(doc, parent);
    dialog.SetEditText(&directory);
    if (dialog.exec() != 1) return CMOXCreateDirAnswer::kCancel;
    return dialog.GetSelectedRadio();
}

}  // namespace

CMOXGetCheckoutCommonDlg::CMOXGetCheckoutCommonDlg(const CMOXFileListObj* repositoryItem, const CZQString& branch,
                                                   bool multiRepository, QWidget* parent,
                                                   const CZQString& mainline)
    : CVRDialog(multiRepository),
      m_repositoryItem(repositoryItem),
      m_branch(branch),
      m_parentWidget(parent),
      m_mainlineName(mainline) {}

CMOXGetCheckoutCommonDlg::CMOXGetCheckoutCommonDlg(const CZQString& branch, const CZQString& repositoryFilePath,
                                                   const CZQString& version, const CZQString& defaultLocation,
                                                   QWidget* parent, const CZQString& mainline)
    : CVRDialog(false),
      m_branch(branch),
      m_repositoryMode(false),
      m_historyMode(true),
      m_repositoryFilePath(repositoryFilePath),
      m_versionText(version),
      m_defaultLocation(defaultLocation),
      m_parentWidget(parent),
      m_mainlineName(mainline) {}

CMOXGetCheckoutCommonDlg::~CMOXGetCheckoutCommonDlg() {
    DeleteList(m_labelList);
    DeleteList(m_timestampList);
    DeleteList(m_stateList);
    DisposeOfFileList();
}

void CMOXGetCheckoutCommonDlg::DeleteList(CMOXFileList*& list) {
    if (list) list->EmptyListAndDeleteContents();
    delete list;
    list = nullptr;
}

void CMOXGetCheckoutCommonDlg::DisposeOfFileList() {
    if (m_fileList && !m_ownsList) m_fileList->RemoveItemsAt(m_fileList->GetCount(), 1);
    DeleteList(m_fileList);
    m_ownsList = false;
}

void CMOXGetCheckoutCommonDlg::RemoveEntry(CMOXFileList& list, uint32_t index, bool owned) {
    CMOXFileListObj* item = list.FetchMOXFileListObjAt(index);
    list.RemoveItemsAt(1, index);
    if (owned) delete item;
}

void CMOXGetCheckoutCommonDlg::SetFilesToRetrieve(CMOXFileList* list, bool owns) {
    DisposeOfFileList();
    m_fileList = list;
    m_ownsList = list && owns;
}

CMOXFileList* CMOXGetCheckoutCommonDlg::TakeOwnershipOfFileList(CMOXFileList* list) {
    CMOXFileList* copy = list ? list->Clone() : nullptr;
    if (list == m_fileList) {
        m_fileList = nullptr;
        if (!m_ownsList && list) list->RemoveItemsAt(list->GetCount(), 1);
        DeleteList(list);
    } else if (list) {
        if (!m_ownsList) list->RemoveItemsAt(list->GetCount(), 1);
        DeleteList(list);
    }
    m_ownsList = true;
    return copy;
}

CZQString& CMOXGetCheckoutCommonDlg::GetMainlineName() {
    if (!m_mainlineName.IsEmpty()) return m_mainlineName;
    if (m_repositoryItem) m_mainlineName = MOXMainlineOf(m_repositoryItem->m_repositoryPath);
    else if (!m_repositoryFilePath.IsEmpty()) m_mainlineName = MOXMainlineOf(m_repositoryFilePath);
    return m_mainlineName;
}

void CMOXGetCheckoutCommonDlg::SetCreateDirHook(CMOXCreateDirHook hook) { CreateDirHook() = std::move(hook); }

uint32_t CMOXGetCheckoutCommonDlg::CreateDir(CMOXClientDoc* doc, QWidget* parent, const CZQString& directory,
                                             const CZQString& branch, const CZQString& repository, bool& ask,
                                             bool createSilently, const QPixmap* /*icon*/) {
    if (directory.IsEmpty() || zq_isdir(directory, 'r')) return CMOXCreateDirAnswer::kCreate;
    uint32_t answer = CMOXCreateDirAnswer::kCreate;
    if (!createSilently && ask) {
        answer = AskCreateDir(doc, parent, directory);
        if (answer == CMOXCreateDirAnswer::kSkipAndCloak) {
            if (doc) doc->AddCloakedRepo(branch, repository);
            return CMOXCreateDirAnswer::kSkip;
        }
        if (answer == CMOXCreateDirAnswer::kSkip) return answer;
        if (answer != CMOXCreateDirAnswer::kCreate && answer != CMOXCreateDirAnswer::kCreateAll) {
            ask = false;
            return CMOXCreateDirAnswer::kCancel;
        }
        if (answer == CMOXCreateDirAnswer::kCreateAll) ask = false;
    }
    if (IsPlainAbsoluteFolder(directory) && zq_mkdir(directory, true)) return answer;
    const std::string text = ZQFillPlaceholders(kMOXCreateFolderFailedText, {directory.GetSafeStringPtr()});
    Ask(parent, CZQString::fromUTF8(text.c_str()), {CVRMessageBox::MBOK});
    return CMOXCreateDirAnswer::kCancel;
}

uint8_t CMOXGetCheckoutCommonDlg::FetchSnapshot(CMOXClientDoc* doc, const CZQString& repository,
                                                CMOXFileList*& list, const char* label,
                                                const CVRDateTime* timestamp, uint32_t stateId, bool recursive,
                                                bool includeRemoved, bool snapshot, CZQString* mainlineId) {
    DeleteList(list);
    if (!doc || !doc->Comms()) return kCmdStatusGeneralError;
    if (timestamp)
        return doc->Comms()->GetFileListByTimestamp(repository, m_branch, *timestamp, snapshot, includeRemoved,
                                                    recursive, list, 0);
    return doc->Comms()->GetFileList(CMOXFileListQuery(repository, m_branch, recursive)
                                         .Label(CZQString(label ? label : ""))
                                         .FifthFlag(snapshot)
                                         .IncludeRemoved(includeRemoved)
                                         .State(stateId),
                                     list, mainlineId);
}

uint8_t CMOXGetCheckoutCommonDlg::BuildFinalFileList(CMOXClientDoc* doc, bool& found, const char* label,
                                                     const CVRDateTime* timestamp, uint32_t stateId,
                                                     bool recursive, bool includeRemoved, const CZQString* location,
                                                     bool getFlag, uint32_t securityCommand) {
    found = true;
    if (m_historyMode) {
        const CZQString folder = location && !location->IsEmpty() ? *location : m_defaultLocation;
        return CreateDirHistorical(doc, m_parentWidget, folder);
    }
    uint8_t status = m_repositoryMode
                         ? BuildRepositoryList(doc, found, label, timestamp, stateId, recursive, includeRemoved,
                                               location, getFlag, securityCommand)
                         : BuildSelectionList(doc, found, label, timestamp, stateId, recursive, includeRemoved,
                                              location);
    if (status != kCmdStatusOK) return status;
    return m_fileList ? static_cast<uint8_t>(kCmdStatusOK) : static_cast<uint8_t>(kCmdStatusGeneralError);
}

uint8_t CMOXGetCheckoutCommonDlg::BuildRepositoryList(CMOXClientDoc* doc, bool& found, const char* label,
                                                      const CVRDateTime* timestamp, uint32_t stateId,
                                                      bool recursive, bool includeRemoved,
                                                      const CZQString* location, bool getFlag,
                                                      uint32_t securityCommand) {
    if (!m_fileList) return kCmdStatusGeneralError;
    const CMOXFileListObj* first = m_fileList->FetchMOXFileListObjAt(1);
    if (!first) return kCmdStatusOK;
    if (!doc || !doc->Comms()) return kCmdStatusGeneralError;
    std::unique_ptr<CMOXFileListObj> item(first->Clone());
    const CZQString path = item->m_repositoryPath;
    DisposeOfFileList();
    const bool labelled = label && *label;
    const bool stated = stateId != 0 && stateId != 0xFFFFFFFFu;
    CMOXFileList* list = nullptr;
    uint8_t status = timestamp ? doc->Comms()->GetFileListByTimestamp(path, m_branch, *timestamp, false, includeRemoved,
                                                                      recursive, list, 0)
                               : doc->Comms()->GetFileList(CMOXFileListQuery(path, m_branch, recursive)
                                                               .Label(CZQString(labelled ? label : ""))
                                                               .IncludeRemoved(includeRemoved)
                                                               .State(stateId)
                                                               .LatestVersions(getFlag && !labelled && !stated)
                                                               .ForCommand(securityCommand),
                                                           list, &m_mainlineId);
    if (status != kCmdStatusOK) {
        DeleteList(list);
        return status;
    }
    m_fileList = list;
    m_ownsList = list != nullptr;
    DeleteList(m_labelList);
    DeleteList(m_timestampList);
    DeleteList(m_stateList);
    if (m_fileList) doc->FilterCloakedItemsOutOfList(m_branch, path, m_fileList, true);
    CMOXFileList** snapshot = labelled ? &m_labelList : timestamp ? &m_timestampList : stateId != 0 ? &m_stateList
                                                                                                    : nullptr;
    if (!snapshot) return FilterFileListByDirectories(doc, m_fileList, location, recursive, getFlag);
    found = FetchSnapshot(doc, path, *snapshot, labelled ? label : nullptr, timestamp, labelled ? 0 : stateId,
                          recursive, includeRemoved, true, nullptr) == kCmdStatusOK;
    if (!*snapshot) return kCmdStatusOK;
    doc->FilterCloakedItemsOutOfList(m_branch, path, *snapshot, true);
    return FilterFileListByDirectories(doc, *snapshot, location, recursive, false);
}

uint8_t CMOXGetCheckoutCommonDlg::BuildSelectionList(CMOXClientDoc* doc, bool& found, const char* label,
                                                     const CVRDateTime* timestamp, uint32_t stateId,
                                                     bool recursive, bool /*includeRemoved*/,
                                                     const CZQString* location) {
    const CZQString path = m_repositoryItem ? m_repositoryItem->m_repositoryPath : CZQString();
    const bool labelled = label && *label;
    CMOXFileList** snapshot = labelled ? &m_labelList : timestamp ? &m_timestampList : stateId != 0 ? &m_stateList
                                                                                                    : nullptr;
    if (!snapshot) return FilterFileListByDirectories(doc, m_fileList, location, recursive, false);
    found = FetchSnapshot(doc, path, *snapshot, labelled ? label : nullptr, timestamp, labelled ? 0 : stateId, m_flag,
                          false, false, &m_mainlineId) == kCmdStatusOK;
    if (!found) return kCmdStatusGeneralError;
    return FilterFileListByDirectories(doc, *snapshot, location, recursive, false);
}

uint8_t CMOXGetCheckoutCommonDlg::FilterFileListByDirectories(CMOXClientDoc* doc, CMOXFileList* list,
                                                              const CZQString* location, bool recursive,
                                                              bool skipRemovedRepositories) {
    if (!list) return 1;
    // The snapshot lists always own their items; the file list as the flag says.
    const bool owned = list != m_fileList || m_ownsList;
    if (!m_repositoryMode && m_repositoryItem) {
        void* head = owned ? m_repositoryItem->Clone() : const_cast<CMOXFileListObj*>(m_repositoryItem);
        list->InsertItemsAt(1, 1, &head);
    }
    bool useWorkingDirectories = !location || location->IsEmpty() || *location == kWorkingDirectoryLocation;
    if (!useWorkingDirectories && !MOXRepositoryWorkingDir(m_repositoryItem).IsEmpty() &&
        MOXRepositoryWorkingDir(m_repositoryItem) == *location)
        useWorkingDirectories = true;
    const CZQString mappedRepository = m_repositoryItem ? m_repositoryItem->m_repositoryPath : CZQString();
    std::vector<CZQString> skipped;
    m_skippedRepositories.clear();
    bool skippedSinceKept = false, anySkipped = false, ask = true, cancelled = false;
    const bool silently = doc && doc->GetUserOptions().GetAlwaysCreateLocalDir();
    for (uint32_t i = 1; i <= list->GetCount() && !cancelled;) {
        CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
        if (!entry) break;
        if (!entry->IsRepository()) {
            if (skippedSinceKept) RemoveEntry(*list, i, owned);
            else ++i;
            continue;
        }
        CZQString directory;
        if (useWorkingDirectories) {
            directory = MOXRepositoryWorkingDir(*entry);
        } else if (!MapFullRepositoryIntoClientFullDirectory(entry->m_repositoryPath, mappedRepository, *location,
                                                             directory)) {
            directory = CZQString();
        }
        if (skippedSinceKept && InsideSkipped(directory, skipped)) {
            skipped.push_back(directory);
            m_skippedRepositories.push_back(entry->m_repositoryPath);
            RemoveEntry(*list, i, owned);
            continue;
        }
        const bool offered = !(i != 1 && !recursive) &&
                             !((entry->m_flags & CMOXFileListObj::kFlagRemoved) && skipRemovedRepositories) &&
                             !directory.IsEmpty();
        bool removed = false;
        if (offered) {
            const uint32_t answer = CreateDir(doc, m_parentWidget, directory, m_branch, entry->m_repositoryPath, ask,
                                              silently, g_ppixmapGet);
            if (answer == CMOXCreateDirAnswer::kCancel) {
                cancelled = true;
                break;
            }
            if (answer == CMOXCreateDirAnswer::kSkip) {
                skipped.push_back(directory);
                m_skippedRepositories.push_back(entry->m_repositoryPath);
                skippedSinceKept = anySkipped = removed = true;
            } else {
                skippedSinceKept = false;
            }
        }
        // A metadata file only in a folder that is there.
        if (useWorkingDirectories && !directory.IsEmpty() && zq_isdir(directory, 'r')) {
            CMOXClientHiddenFile meta(directory);
            if (!meta.DoesHiddenFileExist())
                meta.CreateHiddenFile(m_branch, entry->m_repositoryPath, m_mainlineId, entry->m_recordID);
        }
        if (removed) RemoveEntry(*list, i, owned);
        else ++i;
    }
    if (anySkipped && doc) doc->SetSavedOptions(nullptr);
    return cancelled ? static_cast<uint8_t>(kCmdStatusCancelled) : static_cast<uint8_t>(kCmdStatusOK);
}

void CMOXGetCheckoutCommonDlg::BuildAndSetFileListForDisplay(QLineEdit* edit, const CMOXFileList* list,
                                                             bool* containsRepository, bool omitRepositories) {
    CVRDialog::BuildAndSetFileListForDisplay(edit, list, containsRepository, omitRepositories);
}

void CMOXGetCheckoutCommonDlg::BuildAndSetFileListForDisplay(CMOXClientDoc* doc, QLineEdit& edit) {
    if (!m_fileList || m_historyMode) {
        edit.setText(ToQString(m_repositoryFilePath) + QStringLiteral(" (version ") + ToQString(m_versionText) +
                     QStringLiteral(")"));
        return;
    }
    m_repositoryMode = false;
    BuildAndSetFileListForDisplay(&edit, m_fileList, &m_repositoryMode, m_fileList->GetCount() > 1);
    if (m_repositoryMode || m_detailsFetched || !doc || !doc->Comms() || !m_repositoryItem) return;
    CMOXFileList* fetched = nullptr;
    if (doc->Comms()->GetFileList(CMOXFileListQuery(m_repositoryItem->m_repositoryPath, m_branch, m_flag), fetched,
                                  &m_mainlineId) != kCmdStatusOK ||
        !fetched) {
        DeleteList(fetched);
        return;
    }
    m_detailsFetched = true;
    CMOXFileList* copy = m_fileList->Clone();
    DisposeOfFileList();
    m_fileList = copy;
    m_ownsList = true;
    for (uint32_t i = 1; i <= copy->GetCount();) {
        CMOXFileListObj* entry = copy->FetchMOXFileListObjAt(i);
        if (!entry || entry->IsRepository()) {
            ++i;
            continue;
        }
        CMOXFileListObj* current = fetched->FindMOXFileListObj(entry->m_repositoryPath, entry->m_name, true);
        if (!current) {
            RemoveEntry(*copy, i, true);
            continue;
        }
        for (uint32_t k = 1; k <= fetched->GetCount(); ++k)
            if (fetched->FetchMOXFileListObjAt(k) == current) {
                fetched->RemoveItemsAt(1, k);
                break;
            }
        void* replacement = current;
        copy->AssignItemsAt(1, i, &replacement);
        delete entry;
        ++i;
    }
    DeleteList(fetched);
}
