// CVRRemoveFilesReposDlg: the removal of files and repositories from a
// branch. HandleRemoveFiles is the engine every caller runs with a prepared
// item list: one delete request per item, or one remove event per item added
// to a pending changelist in one request. Removal is a server operation only:
// no working file is touched.
//
// Per-item refusals 5, 69 and 70 are reported while stop-on-errors is on;
// Skip and Skip All go on with the next item, Skip All turning the reports
// off. The result list always records each item's real status, so a skipped
// item is never taken for a removed one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"

class CAdvDynamicArray;
class CMOXFileList;
class CMOXFileListObj;
class CMOXProgressDlg;
class CMOXRemoveEventOptions;
class CMOXChangelistRemoveEvent;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class CVRRemoveFilesReposDlg : public CMOXDialog {
    Q_OBJECT

public:
    enum eRemoveType : int32_t { kRemoveFiles = 0, kRemoveRepository = 1, kRemoveFilesAndRepos = 2 };
    // Confirm's answers.
    enum : int { kConfirmYes = 0x4000, kConfirmYesToAll = 0x8000, kConfirmCancel = 0x400000 };

    CVRRemoveFilesReposDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                           const CZQString& branch, eRemoveType type, bool destroyAllowed,
                           bool recursiveDefault, bool recursiveEnabled);
    ~CVRRemoveFilesReposDlg() override;

    // progress: the caller's, shown; stopOnErrors: in-out, null for on;
    // results: one status per visited item is appended. 255 without a
    // document or items. outcome, when given, receives the status returned
    // with the text of the removal or changelist step that failed (listed
    // when an item's refusal box already told it); itemResults, when given,
    // receives the same visited items' results (a refusal with the server's
    // text of it).
    static uint8_t HandleRemoveFiles(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                                     const CMOXFileList* items, const CMOXRemoveEventOptions& options,
                                     uint32_t changelistId, CMOXProgressDlg* progress, bool* stopOnErrors,
                                     bool cancelAllowed, CAdvDynamicArray* results, CMOXResult* outcome = nullptr,
                                     std::vector<CMOXResult>* itemResults = nullptr);
    // Removes one item as event describes it (its repository and name set
    // from the item); status 255 without an item or a document.
    static CMOXResult HandleFileOnRemove(CMOXClientDoc* doc, const CMOXFileListObj* item,
                                         CMOXChangelistRemoveEvent& event, CMOXProgressDlg* progress);
    // The repository (text 2) and name (text 3) an item is removed as.
    static void ItemTexts(const CMOXFileListObj& item, CZQString& repository, CZQString& name);

    eRemoveType GetRemoveType() const { return m_removeType; }

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFiles = nullptr;
    QLineEdit* m_editFiles = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_editComments = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QCheckBox* m_checkDestroy = nullptr;
    CMOXProgressiveDisclosureControl* m_frameChangelist = nullptr;
    QCheckBox* m_checkCheckInChangelist = nullptr;
    QComboBox* m_comboChangelistName = nullptr;
    QCheckBox* m_checkShowPendingChangelistsAfter = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

    // The changelist group over the changelist controls: the chosen id
    // (0xFFFFFFFF none) and the branch's pending changelists, fetched once.
    std::unique_ptr<CMOXChangelistOptionGroup> m_changelist;

public slots:
    virtual void slotRecursiveToggle(bool checked);
    // Loads the changelists once (select's entry made current) and enables
    // the changelist controls by the box.
    virtual void slotRemoveChangelistToggled(uint32_t select = kMOXNoChangelist);

public:
    virtual void InitializeCtrls();
    virtual int Confirm(bool destroy);
    // The changelist the removal joins, made first for "<New changelist>";
    // false keeps the dialog open.
    virtual bool ProcessChangeListSelection();
    bool event(QEvent* event) override;

protected:
    CZQString GetF1HelpAlias() override;

    CZQString m_mainline;
    CZQString m_branch;
    eRemoveType m_removeType;
    bool m_destroyAllowed;
    bool m_recursiveDefault;
    bool m_recursiveEnabled;
    CMOXFileList* m_items = nullptr;  // the subclass's

private:
    void BuildForm();
};
