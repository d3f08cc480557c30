// CMOXShelfDiffDlg: the second side of a shelved file's comparison: the
// server version it was shelved from, the copy in the working directory of
// a branch the user picks (only branches that can take the file), or the
// file on another branch (as the server lists them). Differences hands the
// choice to the client document's comparison and closes.
//
// Layout under "ShelfDiff": "1|W,H|columns|" (the size, the branched-file
// tree's columns); version 0 "0|W,H|" holds the size alone.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/panes/shelves/CMOXShelfListShared.h"

class CMOXBranchComboBox;
class CMOXCommonBranchRepoFileViewController;
class CMOXTreeWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CMOXShelfDiffDlg : public CMOXDialog {
    Q_OBJECT

public:
    // Neither the shelf nor the file is owned; both outlive the dialog.
    CMOXShelfDiffDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXShelf& shelf, const CMOXShelfFile& file);
    ~CMOXShelfDiffDlg() override;
    CZQString GetF1HelpAlias() override { return "DifferencesShelvedFile"; }
    // The size and the branched files' columns, as the saved layout holds them (version 1; version 0 held the
    // size only).
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    QGroupBox* m_groupFirstFile = nullptr;
    QLineEdit* m_editShelf = nullptr;
    QLineEdit* m_editFile = nullptr;
    QGroupBox* m_groupSecondFile = nullptr;
    QRadioButton* m_radioServerFile = nullptr;
    QLineEdit* m_editServerFile = nullptr;
    QRadioButton* m_radioWorkingDirFile = nullptr;
    CMOXBranchComboBox* m_comboBranches = nullptr;
    QLineEdit* m_editWorkingDirFile = nullptr;
    QRadioButton* m_radioBranchedFile = nullptr;
    QPushButton* m_buttonDifferences = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void accept() override;
    void slotRadioOptionChanged();
    void slotWorkingDirBranchChanged();

private:
    void BuildForm();
    void InitializeCtrls();
    // The local copy of the file in the branch's working directory; empty
    // when none is set.
    CZQString WorkingDirPath(uint32_t branchId) const;
    CZQString MainlineName() const;

    const CMOXShelf& m_shelf;
    const CMOXShelfFile& m_file;
    CMOXShelfFileListShared m_oneFile;  // the branch filter reads it
    CMOXTreeWidget* m_treewidgetBranchedFile = nullptr;
    CMOXCommonBranchRepoFileViewController* m_branchController = nullptr;
};
