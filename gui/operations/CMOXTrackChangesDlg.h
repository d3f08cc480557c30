// CMOXTrackChangesDlg: on which branches of a mainline the file changes of
// one subject appear, and how many of them. The subject is a committed
// changelist, a tracker defect, a label, or the files the caller hands in
// (the source view's selection, or one file's version range from its
// history). The server's answer shows as a tree: one row per branch with
// "N of T" (its changes that name a version, of the answer's total) and one
// child row per change. The list saves as HTML, comma-separated or
// tab-delimited text (every branch or the selected ones), or prints.
//
// Modal, built on the caller's stack and run once with exec; exec returns 0
// without showing anything when the tracking the constructor runs failed or
// was stopped. The caller keeps the branch and the file changes.
// GUI thread only; server calls are synchronous.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/operations/MOXChangeSubjects.h"

class CMOXBranch;
class CMOXBranchComboBox;
class CMOXBrowsePathMgr;
class CMOXChangeObject;
class CMOXChangeObjectList;
class CMOXCommonBranchRepoFileViewController;
class CMOXEnhancedLabelList;
class CMOXFileListObj;
class CMOXTreeWidget;
class CZQStringList;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;

class CMOXTrackChangesDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The subject kinds; the duplicate changes dialog hands its own kind in
    // with the same values.
    enum SelectByType : int32_t {
        kSelectChangelist = 0,  // id: the changelist's record id
        kSelectDefect = 1,      // id: the item number
        kSelectLabel = 2,       // id: the label's record id
        kSelectFiles = 3,       // the file changes given
        kSelectFile = 4,        // one file's changes given
    };
    static constexpr uint32_t kNoSubject = 0xFFFFFFFFu;
    static constexpr uint32_t kDefectItemType = 0x64666374u;  // "dfct"

    // branch may be null: branchName then names the branch of the mainline
    // (the repository path up to its first slash). changes: the files of
    // kinds 3 and 4 (may be null). subjectText: the item's entry text
    // (tracker database name, ":", number) for kind 1.
    CMOXTrackChangesDlg(CMOXClientDoc* doc, const CMOXBranch* branch, const CZQString& repositoryPath,
                        QWidget* parent, const CZQString& branchName, SelectByType kind, uint32_t subjectId,
                        CMOXChangeObjectList* changes, const CZQString& subjectText);
    ~CMOXTrackChangesDlg() override;

    // The file history pane's Track Changes: the dialog over the pane's
    // file for the selected version range (registered at start).
    static void RegisterAsHistoryTrackChangesOpener();
    // The change the history pane's selection names: the file (its share
    // base when shared) from the version before to the selected one for a
    // text file, from the start for others; null when to is 0.
    static CMOXChangeObject* MakeHistoryChange(const CMOXFileListObj& item, const CZQString& mainline,
                                               uint32_t fromVersion, uint32_t toVersion);

    // 0 at once when the first tracking failed or was stopped.
    int exec() override;

    // Fills the tree from the answer's rows (branch name, carriage return,
    // change text; others skipped): a branch row per run of rows of one
    // branch with "N of T", N its changes naming a version, then sorts it.
    // The first branch row made, or null.
    static QTreeWidgetItem* DisplayBranchesList(CMOXTreeWidget& tree, const CZQStringList& rows, uint32_t total);

    // The list in each export format, from the tree as it shows (every
    // branch row, or the selected ones, each with its change rows).
    void GetListAsHTML(CZQString& text) const;
    void GetListAsCSV(CZQString& text) const;
    void GetListAsText(CZQString& text) const;

    const CZQString& GetMainline() const { return m_mainline; }
    uint32_t GetSubjectId() const { return m_subjectId; }
    // The size and the result tree's columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    CMOXBranchComboBox* m_pcomboBranch = nullptr;
    QComboBox* m_pcomboSelectContainer = nullptr;
    QComboBox* m_pcomboSelectValue = nullptr;
    QPushButton* m_buttonOpenBrowseFor = nullptr;
    CMOXTreeWidget* m_pBranchesWithChangesTree = nullptr;
    QGroupBox* m_groupSavePrint = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    QPushButton* m_buttonPrint = nullptr;
    QRadioButton* m_radioAllBranches = nullptr;
    QRadioButton* m_radioSelectedBranches = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void slotSelectByTypeChanged(int index);
    void slotSelectByItemChanged(int index);
    void slotOpenBrowseForButtonClicked();
    void slotBranchChanged();
    void slotUpdateEnabling();
    void slotButtonSaveAs();
    void slotButtonPrint();

private:
    void BuildForm();
    void InitializeCtrls();
    void TakeFromSelection();
    // The subjects of the kind on the branch, into the value box.
    void ListSubjects(bool includeHidden = false);
    // The subject handed in, looked up in the value box or added to it,
    // with the box's signals blocked: its entry (wasCurrent: it was the
    // current entry already), or -1 with "<Select>" shown when it is not
    // to be found.
    int HandedInSubjectEntry(bool& wasCurrent);
    void BuildAndDisplayBranchesList();
    // The branch rows to export, in tree order.
    QList<const QTreeWidgetItem*> ExportedBranchRows() const;
    CZQString SubjectDescription() const;

    std::unique_ptr<CMOXBranch> m_branch;
    std::unique_ptr<CMOXBranch> m_originBranch;
    CZQString m_mainline;
    int32_t m_kind;
    uint32_t m_subjectId;
    CMOXChangeObjectList* m_changes;  // the caller's
    CZQString m_subjectText;
    bool m_integrationEnabled = true;
    std::unique_ptr<CZQStringList> m_rows;
    uint32_t m_total = 0;
    std::unique_ptr<MOXChangeSubjectChooser> m_subjects;
    std::unique_ptr<CMOXCommonBranchRepoFileViewController> m_controller;
    CMOXBrowsePathMgr* m_browsePaths = nullptr;
    bool m_failedAtStart = false;
};
