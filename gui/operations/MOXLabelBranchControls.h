// What the create and edit label dialogs share: the text limits of a label's
// name and description, the refusal of an empty name, the controls of their
// forms with the name rows and the bottom row, and the branch scope controls
// (the combo bound to the connection's branch tree and the branch browser,
// both limited to the label's mainline; hidden branches shown, snapshots
// kept).
#pragma once

#include <memory>

#include "foundation/text/CZQString.h"

class CMOXBranchBrowser;
class CMOXBranchComboBox;
class CMOXClientDoc;
class CMOXCommonBranchRepoFileViewController;
class QCheckBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QString;
class QVBoxLayout;
class QWidget;

// Characters a label's name and description may hold.
constexpr int kMOXLabelTextMaxLength = 255;
// Shown when OK finds the name empty.
extern const char kMOXLabelNeedsName[];

// The controls both label forms hold; the texts are set by each form's
// retranslateUi.
struct MOXLabelFormControls {
    // Into vboxLayout: the name and description rows (each edit its label's
    // buddy), with the edits' accessible names and descriptions.
    void AddNameRows(QDialog* dialog, const QString& nameName, const QString& nameDescription,
                     const QString& descriptionName, const QString& descriptionDescription);
    // Into vboxLayout: Hidden at the left, OK (the default button) and Cancel
    // at the right, with their accessible names and descriptions.
    void AddBottomRow(QDialog* dialog, const QString (&accessible)[6]);

    QVBoxLayout* vboxLayout = nullptr;
    QGridLayout* gridLayoutFields = nullptr;
    QLabel* m_labelName = nullptr;
    QLineEdit* m_editName = nullptr;
    QLabel* m_labelDescription = nullptr;
    QLineEdit* m_editDescription = nullptr;
    QGroupBox* m_groupScope = nullptr;
    QGridLayout* gridLayoutScope = nullptr;
    QRadioButton* m_radioScopeMainline = nullptr;
    QLineEdit* m_editMainline = nullptr;
    QRadioButton* m_radioScopeBranch = nullptr;
    CMOXBranchComboBox* m_comboBranch = nullptr;
    QPushButton* m_buttonBrowseBranches = nullptr;
    QHBoxLayout* hboxLayoutButtons = nullptr;
    QCheckBox* m_checkHidden = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

// The combo's controller over the document's branch tree; null without a document.
std::unique_ptr<CMOXCommonBranchRepoFileViewController> MOXBindLabelBranchCombo(CMOXClientDoc* doc,
                                                                                CMOXBranchComboBox* combo,
                                                                                const CZQString& mainline);
// A child dialog of parent, reused by every Browse.
CMOXBranchBrowser* MOXMakeLabelBranchBrowser(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline);
// Runs the browser on the combo's branch (nothing without one); when it is
// accepted with a branch the combo selects that branch, whose name goes to
// chosen. True when the browser was accepted.
bool MOXBrowseLabelBranch(CMOXBranchBrowser* browser, CMOXBranchComboBox* combo, CZQString* chosen);
