// The get and check-out dialogs' selection and its files field.
#include <QLineEdit>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"

CMOXGetCheckoutCommonDlg::CMOXGetCheckoutCommonDlg(const CMOXFileListObj* repositoryItem, const CZQString& branch,
                                                   bool multiRepository, QWidget* /*parent*/,
                                                   const CZQString& mainline)
    : CVRDialog(multiRepository),
      m_repositoryItem(repositoryItem),
      m_branch(branch),
      m_mainlineName(mainline) {}

CMOXGetCheckoutCommonDlg::CMOXGetCheckoutCommonDlg(const CZQString& branch, const CZQString& repositoryFilePath,
                                                   const CZQString& version, const CZQString& defaultLocation,
                                                   QWidget* /*parent*/, const CZQString& mainline)
    : CVRDialog(false),
      m_branch(branch),
      m_repositoryMode(false),
      m_historyMode(true),
      m_repositoryFilePath(repositoryFilePath),
      m_versionText(version),
      m_defaultLocation(defaultLocation),
      m_mainlineName(mainline) {}

CMOXGetCheckoutCommonDlg::~CMOXGetCheckoutCommonDlg() {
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

void CMOXGetCheckoutCommonDlg::BuildAndSetFileListForDisplay(QLineEdit* edit, const CMOXFileList* list,
                                                             bool* containsRepository, bool omitRepositories) {
    CVRDialog::BuildAndSetFileListForDisplay(edit, list, containsRepository, omitRepositories);
}

void CMOXGetCheckoutCommonDlg::BuildAndSetFileListForDisplay(CMOXClientDoc* doc, QLineEdit& edit) {
    if (!m_fileList || m_historyMode) {
        edit.setText(ToShownQString(m_repositoryFilePath) + QStringLiteral(" (version ") +
                     ToShownQString(m_versionText) + QStringLiteral(")"));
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
