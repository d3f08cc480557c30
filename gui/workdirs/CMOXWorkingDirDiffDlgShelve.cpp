// The comparison dialog's Shelve: the changed files of the selection, or a
// repository alone, to the shelve dialog.
//
//   a repository among several rows: nothing (the message below)
//   a repository alone: a copy of it; one only here (status 7) only when
//     this computer maps it recursively, then renamed below the nearest
//     folder that exists on the server
//   files changed (2, 3, 4, 8): themselves; only here (7): themselves, or a
//     copy named below the nearest folder that exists on the server
//   nothing left: "None of the selected files can be shelved."
#include <QPushButton>
#include <memory>
#include <QTreeView>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXShelveFilesDlg.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "gui/workdirs/CMOXWorkingDirDiffModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

namespace {

// The nearest ancestor of the row that is not only here.
const CMOXWorkingDirDiffModelItem* NearestOnServer(const CMOXWorkingDirDiffModelItem& item) {
    auto* up = dynamic_cast<const CMOXWorkingDirDiffModelItem*>(item.GetParent());
    while (up && up->GetStatus() == kWorkingDirDiffMissingServer)
        up = dynamic_cast<const CMOXWorkingDirDiffModelItem*>(up->GetParent());
    return up;
}

// The part of a path below the ancestor's path of that length, without the
// "/" between them (the shelve dialog takes names relative to the folder).
CZQString Below(const CZQString& path, uint32_t ancestorLength) {
    const std::string all(path.GetSafeStringPtr(), path.GetLength());
    size_t start = ancestorLength;
    if (start < all.size() && all[start] == '/') ++start;
    return CZQString(start < all.size() ? all.substr(start).c_str() : "");
}

// The text cut to length.

CZQString Cut(const CZQString& text, uint32_t length) {
    const std::string all(text.GetSafeStringPtr(), text.GetLength());
    return CZQString(all.substr(0, length).c_str());
}

// A copy of the record placed in the ancestor: its repository path and
// local folder cut to the ancestor's, and name the rest of its path.
CMOXFileListObj* PlacedIn(const CMOXFileListObj& record, const CMOXFileListObj& ancestor, const CZQString& name) {
    CMOXFileListObj* copy = record.Clone();
    copy->m_name = name;
    copy->m_repositoryPath = Cut(record.m_repositoryPath, ancestor.m_repositoryPath.GetLength());
    copy->SetCheckoutWorkDir(Cut(MOXLocalFolderOf(record), MOXLocalFolderOf(ancestor).GetLength()));
    return copy;
}

}  // namespace

bool CMOXWorkingDirDiffDlg::IsMappedRecursively(const CZQString& repository) const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    CZQString folder;
    bool recursive = false;
    return cache && m_pBranch &&
           cache->GetLocalWorkingDirectory(repository, true, m_pBranch->GetDBRecordID(), folder, nullptr,
                                           &recursive) &&
           recursive;
}

void CMOXWorkingDirDiffDlg::GetShelveSelection(ShelveSelection& selection) const {
    QList<CMOXWorkingDirDiffModelItem*> items;
    GetSelectedFileList(items, nullptr);
    for (const CMOXWorkingDirDiffModelItem* item : items) {
        CMOXFileListObj* record = item->GetRecord();
        const int32_t status = item->GetStatus();
        if (record->IsRepository()) {
            if (items.size() > 1) {
                selection.files.Forget();
                selection.single.reset();
                return;
            }
            if (status != kWorkingDirDiffMissingServer) {
                selection.single.reset(record->Clone());
            } else if (IsMappedRecursively(record->m_repositoryPath)) {
                const CMOXWorkingDirDiffModelItem* up = NearestOnServer(*item);
                if (const CMOXFileListObj* ancestor = up ? up->GetRecord() : nullptr)
                    selection.single.reset(PlacedIn(
                        *record, *ancestor, Below(record->m_repositoryPath, ancestor->m_repositoryPath.GetLength())));
            }
        } else if (status == kWorkingDirDiffDifferent || status == kWorkingDirDiffTimestamp ||
                   status == kWorkingDirDiffContents || status == kWorkingDirDiffVersionsChanged) {
            selection.files.AddMOXFileListObjToList(record, true, true);
        } else if (status == kWorkingDirDiffMissingServer) {
            const CMOXWorkingDirDiffModelItem* up = NearestOnServer(*item);
            const CMOXFileListObj* ancestor = up ? up->GetRecord() : nullptr;
            if (ancestor && ancestor->m_repositoryPath != record->m_repositoryPath) {
                CZQString name = Below(record->m_repositoryPath, ancestor->m_repositoryPath.GetLength());
                name += "/";
                name += record->m_name;
                CMOXFileListObj* copy = PlacedIn(*record, *ancestor, name);
                if (!selection.copies.AddMOXFileListObjToList(copy, true, true)) {
                    delete copy;
                    continue;
                }
                selection.files.AddMOXFileListObjToList(copy, true, true);
            } else {
                selection.files.AddMOXFileListObjToList(record, true, true);
            }
        }
    }
}

void CMOXWorkingDirDiffDlg::slotShelve() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !GetActiveView() || !m_pBranch || !m_pRepository) return;
    ShelveSelection selection;
    GetShelveSelection(selection);
    if (selection.files.GetCount() == 0 && !selection.single) {
        VRMessageBox("None of the selected files can be shelved.", this, QMessageBox::NoIcon);
        return;
    }
    CZQString mainline;
    GetRootFromRepoPath(m_pRepository->m_repositoryPath, mainline);
    std::unique_ptr<CMOXShelveFilesDlg> shelve(
        selection.single
            ? new CMOXShelveFilesDlg(this, doc, mainline, m_pBranch, selection.single.get(), false, nullptr)
            : new CMOXShelveFilesDlg(this, doc, mainline, m_pBranch, true, &selection.files, false, nullptr));
    if (shelve->exec() == QDialog::Accepted && shelve->m_bShelfChanged) m_bShelvesChanged = true;
}
