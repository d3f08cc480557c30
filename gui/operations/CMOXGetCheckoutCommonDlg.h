// CMOXGetCheckoutCommonDlg: what the get and check-out dialogs hold beside
// their forms: the selection a dialog shows.
//
//   the selection (files of one repository item, or the item itself)
//     -> shown in the dialog's files field (repository mode decided there;
//        the server's current records of selected files fetched once)
//     -> handed to the desktop get or check-out (CMOXDesktopGet,
//        CMOXDesktopCheckout, gui/run/) as it stands; their runs list it,
//        leave out the cloaked repositories and make the folders and
//        metadata files, asking through the dialog's hooks.
//
// Everything runs on the GUI thread.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CVRDialog.h"

class CMOXClientDoc;
class CMOXFileList;
class CMOXFileListObj;
class CMOXProgressDlg;
class QLineEdit;
class QWidget;

// Held by the get and check-out dialogs (never their base): the selection
// a dialog shows.
class CMOXGetCheckoutCommonDlg : public CVRDialog {
    friend class CMOXGetFilesDlg;
    friend class CMOXCheckoutFilesDlg;

public:
    // The location that stands for the working directories.
    static constexpr const char* kWorkingDirectoryLocation = "<Working Directory>";

    // A selection of the repository item (borrowed; null for none) of branch.
    CMOXGetCheckoutCommonDlg(const CMOXFileListObj* repositoryItem, const CZQString& branch, bool multiRepository,
                             QWidget* parent, const CZQString& mainline);
    // One historical version of one file (repositoryFilePath: repository
    // and name joined by "/").
    CMOXGetCheckoutCommonDlg(const CZQString& branch, const CZQString& repositoryFilePath, const CZQString& version,
                             const CZQString& defaultLocation, QWidget* parent, const CZQString& mainline);
    ~CMOXGetCheckoutCommonDlg() override;
    CMOXGetCheckoutCommonDlg(const CMOXGetCheckoutCommonDlg&) = delete;
    CMOXGetCheckoutCommonDlg& operator=(const CMOXGetCheckoutCommonDlg&) = delete;

    // Lets go of the current list, then holds list (owned when owns).
    void SetFilesToRetrieve(CMOXFileList* list, bool owns);
    // A deep copy of list for the caller to store; list itself is let go of
    // by the current ownership, and the selection owns from now on.
    CMOXFileList* TakeOwnershipOfFileList(CMOXFileList* list);
    virtual void SetHistoricalFileListObj(const CMOXFileListObj* item) { m_historyItem = item; }
    // The cached mainline, else the root of the item's (or the history
    // file's) repository path.
    CZQString& GetMainlineName();

    using CVRDialog::BuildAndSetFileListForDisplay;
    void BuildAndSetFileListForDisplay(QLineEdit* edit, const CMOXFileList* list, bool* containsRepository,
                                       bool omitRepositories) override;
    // The selection in edit (history mode: "path (version N)"); repository
    // mode decided; the selected files replaced once by the server's current
    // records, those the server no longer has dropped.
    virtual void BuildAndSetFileListForDisplay(CMOXClientDoc* doc, QLineEdit& edit);

    CMOXFileList* GetFileList() const { return m_fileList; }
    bool IsRepositoryMode() const { return m_repositoryMode; }
    bool IsHistoryMode() const { return m_historyMode; }
    bool OwnsFileList() const { return m_ownsList; }
    bool IsMultiRepository() const { return m_flag; }
    const CZQString& GetMainlineId() const { return m_mainlineId; }

protected:
    CZQString m_mainlineId;
    CMOXFileList* m_fileList = nullptr;
    const CMOXFileListObj* m_repositoryItem = nullptr;
    bool m_ownsList = false;
    CZQString m_branch;
    bool m_repositoryMode = true;
    bool m_detailsFetched = false;
    bool m_historyMode = false;
    CZQString m_repositoryFilePath;
    CZQString m_versionText;
    CZQString m_defaultLocation;
    const CMOXFileListObj* m_historyItem = nullptr;
    CZQString m_mainlineName;
    // The repositories whose missing folders were skipped in this dialog's
    // get (a get of them must not make them again).
    std::vector<CZQString> m_skippedRepositories;

private:
    void DisposeOfFileList();
    // Deletes list with its items; null afterwards.
    static void DeleteList(CMOXFileList*& list);
    // Removes entry index of list, deleting it when the selection owns it.
    static void RemoveEntry(CMOXFileList& list, uint32_t index, bool owned);
};
