// The form the promote and rebase dialogs share: the branch and files rows,
// the comments, the "based on" section (latest, timestamp, label, latest in
// a workflow state, snapshot), the skip auto-merge and recursive boxes and
// the Preview and Cancel buttons; with the basis values read from it.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CMOXBranchList;
class CMOXFileList;
class CVRProgressDlg;
class CZQStringList;
class CMOXClientDoc;
class CMOXDialog;
class CMOXEnhancedLabelList;
class CMOXProgressiveDisclosureControl;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QWidget;

extern const char* const kMOXNoLabelsForBranch;  // "<There are no labels for this branch>"

struct MOXBranchMoveBasis {
    CZQString snapshot;
    CVRDateTime timestamp;
    CZQString label;
    uint32_t stateId = 0;
};

class MOXBranchMoveForm {
public:
    enum Basis { kLatest = 0, kTimestamp = 1, kLabel = 2, kState = 3, kSnapshot = 4 };

    // The grid with the branch and files rows (0 and 1); the caller adds
    // its own rows from firstFreeRow on, then BuildRest the others.
    void BuildTop(CMOXDialog* dialog);
    void BuildRest(CMOXDialog* dialog, const char* sectionHeader, const char* skipAutoMergeCaption);
    // The basis items and the single no-labels entry.
    void FillBasisItems();
    // The snapshot children of parentId in the list, and every workflow state.
    void FillSnapshotsAndStates(CMOXClientDoc* doc, const CMOXBranchList* branches, uint32_t parentId);
    // The labels of the mainline's branch into the combo (record id as the
    // item data), hidden ones too when asked; kept in labels. With
    // emptyAsChoice an empty list is shown as the no-labels choice. False
    // when the fetch failed (the combo left empty).
    bool FillLabels(CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch,
                    bool includeHidden, CMOXEnhancedLabelList*& labels);
    MOXBranchMoveBasis Take() const;
    int BasisIndex() const;
    CZQString Comments() const;  // trailing blanks removed

    QGridLayout* grid = nullptr;
    int firstFreeRow = 2;
    QLabel* labelBranch = nullptr;
    QLineEdit* editBranch = nullptr;
    QLabel* labelFiles = nullptr;
    QLineEdit* editFiles = nullptr;
    QLabel* labelComments = nullptr;
    QTextEdit* editComments = nullptr;
    CMOXProgressiveDisclosureControl* section = nullptr;
    QComboBox* comboBasis = nullptr;
    QStackedWidget* pages = nullptr;
    QDateTimeEdit* editTimestamp = nullptr;
    QComboBox* comboLabel = nullptr;
    QPushButton* buttonSelectLabel = nullptr;
    QComboBox* comboState = nullptr;
    QComboBox* comboSnapshot = nullptr;
    QCheckBox* checkSkipAutoMerge = nullptr;
    QCheckBox* checkRecursive = nullptr;
    QPushButton* buttonPreview = nullptr;
    QPushButton* buttonCancel = nullptr;
};

// The items' full repository paths (a repository's own path, a file's
// repository path and name), missing items skipped.
void MOXFillBranchMovePaths(const CMOXFileList* files, CZQStringList& paths);
// Closes a run's progress dialog: reset when cancelled or hidden, else full.
void MOXCloseBranchMoveProgress(CVRProgressDlg& progress);
