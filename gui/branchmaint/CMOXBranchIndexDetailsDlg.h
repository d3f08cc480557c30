// CMOXBranchIndexDetailsDlg, "Branch Index Details": the index state of the
// branch behind one row of the branch maintenance tree, fetched again from
// the server: indexing off, waiting or in progress (refreshed every 10
// seconds while it stays so), indexed (size, times, health, last update,
// location) or not indexed. Previous and Next move to the visible row above
// or below without touching the tree's selection. The row and its branch
// belong to the maintenance dialog and must outlive this dialog.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXBranch;
class CMOXBranchMaintenanceTreeViewItem;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;

class CMOXBranchIndexDetailsDlg : public CMOXDialog {
    Q_OBJECT

public:
    enum Page { kPageIndexingOff = 0, kPageInProgress = 1, kPageComplete = 2, kPageNotIndexed = 3 };
    static constexpr int kRefreshMilliseconds = 10000;

    CMOXBranchIndexDetailsDlg(CMOXClientDoc* doc, QWidget* parent, CMOXBranchMaintenanceTreeViewItem* item);
    ~CMOXBranchIndexDetailsDlg() override;

    CMOXBranchMaintenanceTreeViewItem* GetItem() const { return m_pItem; }
    QTimer* GetRefreshTimer() const { return m_pRefreshTimer; }
    void Populate_Private(CMOXBranch* branch);

    QLineEdit* lineEditBranch = nullptr;
    QLineEdit* lineEditBranchType = nullptr;
    QStackedWidget* m_stackDetails = nullptr;
    QLabel* labelInProgress = nullptr;
    QProgressBar* progressBarInProgress = nullptr;
    QLabel* labelCompleteStatusPixmap = nullptr;
    QLabel* labelCompleteStatusDetail = nullptr;
    QLabel* labelCompleteStateDetail = nullptr;
    QLabel* labelCompleteSizeDetail = nullptr;
    QLabel* labelCompleteIndexingTimeDetail = nullptr;
    QLabel* labelCompleteHealthPixmap = nullptr;
    QLabel* labelCompleteHealthDetail = nullptr;
    QLabel* labelCompleteAverageSearchTimeDetail = nullptr;
    QLabel* labelCompleteLastUpdateDetail = nullptr;
    QPlainTextEdit* textEditCompleteLocationDetail = nullptr;
    QPushButton* buttonPrevious = nullptr;
    QPushButton* buttonNext = nullptr;
    QPushButton* buttonClose = nullptr;

public slots:
    void Populate();
    void slotPrevious();
    void slotNext();

private:
    void BuildForm();
    void StopTimer();
    void MoveTo(bool above);

    CMOXBranchMaintenanceTreeViewItem* m_pItem;
    QTimer* m_pRefreshTimer = nullptr;
};
