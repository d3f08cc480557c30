/*
 * Builds and runs the modal dialog that creates a label scoped either to a whole mainline or to
 * one branch of it. The constructor builds the form, then fills and wires it; the scope setters
 * may be called between construction and exec. OK gathers the fields into members, checks them and
 * sends one update request, and the dialog closes as accepted only if that succeeds.
 * CreateLabelForFiles wraps the whole run for callers that already know the branch, and is what
 * gets registered as the label creator.
 */
#include "gui/operations/CMOXCreateLabelDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXBranchBrowser.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/operations/MOXLabelBranchControls.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXBranch.h"
#include "records/MOXCmdStatus.h"

namespace {

// Gives the form and the dialog code one translation context, "CreateLabel".
QString Tr(const char* text) { return QCoreApplication::translate("CreateLabel", text); }

// CheckName refuses a label whose name compares equal to this text.
const char kNewLabelPlaceholder[] = "<New label>";
// Shared by the failure box and the failure line in accept, so both begin alike.
const char kErrorPrefix[] = "Error creating label: ";

}  // namespace

// ---------------------------------------------------------------- form

void Ui_CreateLabel::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("CreateLabel"));
    dialog->setSizeGripEnabled(true);
    vboxLayout = new QVBoxLayout(dialog);
    // The name and description edits come from here, as the hidden box and the OK and Cancel
    // buttons come from AddBottomRow; the tab order below needs all of them to exist.
    AddNameRows(dialog, Tr("label name editable text"), Tr("enter label name"), Tr("label description editable text"),
                Tr("enter label description"));

    m_groupScope = new QGroupBox(dialog);
    gridLayoutScope = new QGridLayout(m_groupScope);
    // Both scope radios have the group box as parent, which makes Qt treat them as auto-exclusive:
    // checking one clears the other, with no button group needed.
    m_radioScopeMainline = new QRadioButton(m_groupScope);
    m_radioScopeMainline->setAccessibleName(Tr("Mainline radio button"));
    m_radioScopeMainline->setAccessibleDescription(Tr("Mainline"));
    m_editMainline = new QLineEdit(m_groupScope);
    m_editMainline->setAccessibleName(Tr("mainline editable text"));
    m_editMainline->setAccessibleDescription(Tr("enter mainline"));
    m_radioScopeBranch = new QRadioButton(m_groupScope);
    m_radioScopeBranch->setAccessibleName(Tr("branch check box"));
    m_radioScopeBranch->setAccessibleDescription(Tr("branch "));
    m_comboBranch = new CMOXBranchComboBox(m_groupScope);
    m_comboBranch->setAccessibleName(Tr("branch combo box"));
    m_comboBranch->setAccessibleDescription(Tr("branch"));
    m_comboBranch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_buttonBrowseBranches = new QPushButton(m_groupScope);
    m_buttonBrowseBranches->setAutoDefault(true);
    m_buttonBrowseBranches->setAccessibleName(Tr("browse branches push button"));
    m_buttonBrowseBranches->setAccessibleDescription(Tr("browse branches"));
    gridLayoutScope->addWidget(m_radioScopeMainline, 0, 0);
    gridLayoutScope->addWidget(m_editMainline, 0, 1, 1, 2);
    gridLayoutScope->addWidget(m_radioScopeBranch, 1, 0);
    gridLayoutScope->addWidget(m_comboBranch, 1, 1);
    gridLayoutScope->addWidget(m_buttonBrowseBranches, 1, 2);
    vboxLayout->addWidget(m_groupScope);
    // Sits between the scope group and the bottom row; accept puts the reason for a failed request
    // here.
    m_labelFailure = MOXMakeFailureLine(dialog);
    vboxLayout->addWidget(m_labelFailure);

    AddBottomRow(dialog, {Tr("Hidden check box"), Tr("Hidden "), Tr("ok push button"), Tr("Save changes to create label"),
                          Tr("cancel  push button"), Tr("cancel changes to create label")});

    // Each call places its second widget right after its first, so the pairs form a chain and must
    // stay in this order. A control added to the form has to be spliced in by changing the pair
    // around it.
    QWidget::setTabOrder(m_editName, m_editDescription);
    QWidget::setTabOrder(m_editDescription, m_radioScopeMainline);
    QWidget::setTabOrder(m_radioScopeMainline, m_editMainline);
    QWidget::setTabOrder(m_editMainline, m_radioScopeBranch);
    QWidget::setTabOrder(m_radioScopeBranch, m_comboBranch);
    QWidget::setTabOrder(m_comboBranch, m_buttonBrowseBranches);
    QWidget::setTabOrder(m_buttonBrowseBranches, m_checkHidden);
    QWidget::setTabOrder(m_checkHidden, m_buttonOK);
    QWidget::setTabOrder(m_buttonOK, m_buttonCancel);
    // Comes last because it sets texts on widgets made above.
    retranslateUi(dialog);
}

// Only sets texts, so it may run again on a built form. The controls' accessible names are set in
// setupUi instead; just the dialog's own are set here.
void Ui_CreateLabel::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Create Label"));
    dialog->setAccessibleName(Tr("Create label dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to create label"));
    m_labelName->setText(Tr("Label name:"));
    m_labelDescription->setText(Tr("Label description:"));
    m_groupScope->setTitle(Tr("Label Scope"));
    m_radioScopeMainline->setText(Tr("Mainline:"));
    m_radioScopeBranch->setText(Tr("Branch:"));
    m_buttonBrowseBranches->setText(Tr("Browse..."));
    m_checkHidden->setText(Tr("Hidden"));
    m_buttonOK->setText(Tr("OK"));
    m_buttonCancel->setText(Tr("Cancel"));
}

// ---------------------------------------------------------------- dialog

CMOXCreateLabelDlg::CMOXCreateLabelDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                       const CZQString& branch, bool fixedBranch, uint32_t /*labelId*/,
                                       uint32_t /*branchId*/)
    : CMOXDialog(doc, kMOXDialogType_CreateLabel, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline), m_branch(branch), m_fixedBranch(fixedBranch), m_givenBranch(branch) {
    setModal(true);
    // The form must exist before InitializeCtrls, which fills its widgets from the members set in
    // the initializer list.
    setupUi(this);
    InitializeCtrls();
}

CMOXCreateLabelDlg::~CMOXCreateLabelDlg() = default;

// Returns true only when the label was created; on cancel, id and name are left untouched.
bool CMOXCreateLabelDlg::CreateLabelForFiles(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                             const CZQString& branch, uint32_t& id, CZQString& name) {
    CMOXCreateLabelDlg dialog(doc, parent, mainline, branch, true);
    // Without a branch only a mainline label makes sense. The constructor has checked the branch
    // radio, so the scope is switched first and the branch controls are locked after.
    if (branch.IsEmpty()) {
        dialog.SetMainlineScope(true);
        dialog.SetOnlyMainlineScopeAllowed();
    }
    if (dialog.exec() != Accepted) return false;
    id = dialog.GetNewLabelID();
    name = dialog.GetLabelName();
    return true;
}

// Lets callers open this dialog through the CMOXLabelCreator opener instead of naming the class.
void CMOXCreateLabelDlg::RegisterAsLabelCreator() {
    MOXOpeners::Install<CMOXLabelCreator>(&CMOXCreateLabelDlg::CreateLabelForFiles);
}

void CMOXCreateLabelDlg::InitializeCtrls() {
    setWindowTitle(Tr("Create Label"));
    // The pixmap pointer may be null, in which case the window keeps its default icon.
    if (g_ppixmapCreateLabel) setWindowIcon(*g_ppixmapCreateLabel);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* button : {m_buttonBrowseBranches, m_buttonOK, m_buttonCancel}) SetQtMacSizeFix(button);
    // One validator serves both edits, so name and description share the same length limit.
    m_validator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, kMOXLabelTextMaxLength);
    m_editName->setValidator(m_validator);
    m_editDescription->setValidator(m_validator);
    // The field is read-only to the user, yet accept reads the mainline back from it, so it has to
    // be filled here.
    SetShownField(m_editMainline, m_mainline);
    SetQtWidgetReadOnly(m_editMainline, QApplication::palette().color(QPalette::Disabled, QPalette::Base), true);
    InitializeBranchControls();
    // Only the choice of branch is locked. The scope radios stay enabled, so the user can still
    // switch to a mainline label.
    if (m_fixedBranch) {
        m_comboBranch->setEnabled(false);
        m_buttonBrowseBranches->setEnabled(false);
    }
    // Branch scope is the default; a caller wanting mainline scope must ask for it after
    // construction.
    m_radioScopeBranch->setChecked(true);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXCreateLabelDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonBrowseBranches, &QPushButton::clicked, this, &CMOXCreateLabelDlg::slotBrowse);
    m_fixedHeight = true;
}

// Needs m_mainline and m_branch set, and the combo bound to its controller before anything is
// selected in it.
void CMOXCreateLabelDlg::InitializeBranchControls() {
    CMOXClientDoc* doc = GetClientDoc();
    m_branchController = MOXBindLabelBranchCombo(doc, m_comboBranch, m_mainline);
    m_comboBranch->SetDisplayCurrentAsSelected(true);
    if (m_comboBranch->GetTree()) m_comboBranch->GetTree()->SetDefaultSelection();
    m_branchBrowser = MOXMakeLabelBranchBrowser(this, doc, m_mainline);
    // Comes after the tree's default selection so that the caller's branch is the one left
    // selected.
    m_comboBranch->SetSelectedBranch(m_branch, m_mainline, true, false);
}

void CMOXCreateLabelDlg::SetLabelHidden(bool hidden) { m_checkHidden->setChecked(hidden); }

void CMOXCreateLabelDlg::SetDescription(const CZQString& description) {
    SetShownTextField(m_editDescription, description);
}

// Moves m_givenBranch along with m_branch, so that CheckBranch measures against the new branch.
// The id is ignored.
void CMOXCreateLabelDlg::SetBranchScope(uint32_t /*branchId*/, const CZQString& branchName) {
    m_branch = m_givenBranch = branchName;
    m_comboBranch->SetSelectedBranch(m_branch, m_mainline, true, false);
    m_radioScopeBranch->setChecked(true);
}

// Passing true also clears the branch radio, as the two are exclusive.
void CMOXCreateLabelDlg::SetMainlineScope(bool on) { m_radioScopeMainline->setChecked(on); }

// Disables the branch controls but does not change which radio is checked, so call
// SetMainlineScope(true) as well.
void CMOXCreateLabelDlg::SetOnlyMainlineScopeAllowed() {
    m_radioScopeBranch->setEnabled(false);
    m_comboBranch->setEnabled(false);
    m_buttonBrowseBranches->setEnabled(false);
}

bool CMOXCreateLabelDlg::GetMainlineScope() const { return m_radioScopeMainline->isChecked(); }

// Empty for mainline scope, and also when the combo has no selected branch; unlike
// SelectedBranchText, it does not fall back to the combo's text. The unique_ptr frees the branch
// object the combo hands over.
CZQString CMOXCreateLabelDlg::GetBranchName() const {
    if (GetMainlineScope()) return CZQString();
    std::unique_ptr<CMOXBranch> branch(m_comboBranch->GetSelectedBranch());
    return branch ? branch->m_name : CZQString();
}

// A cancelled or empty choice leaves m_branch as it was. m_givenBranch is not touched, so browsing
// does not alter what CheckBranch compares with.
void CMOXCreateLabelDlg::slotBrowse() {
    CZQString chosen;
    if (MOXBrowseLabelBranch(m_branchBrowser, m_comboBranch, &chosen) && !chosen.IsEmpty()) m_branch = chosen;
}

// Falls back to the text in the combo when that text has no branch object behind it.
CZQString CMOXCreateLabelDlg::SelectedBranchText() const {
    std::unique_ptr<CMOXBranch> branch(m_comboBranch->GetSelectedBranch());
    return branch ? branch->m_name : CZQStringFromQString(m_comboBranch->currentText());
}

// Applies only when the branch was fixed by the caller and branch scope is checked; a mainline
// label passes whatever the combo holds.
bool CMOXCreateLabelDlg::CheckBranch(const CZQString& selected) {
    if (!m_fixedBranch || !m_radioScopeBranch->isChecked() || selected.BeginsWith(m_givenBranch, false)) return true;
    VRMessageBox(CZQString("A label scoped to a different branch may not be added onto a file."), this,
                 QMessageBox::Warning);
    return false;
}

// Judges m_name, not the edit, so accept must store the trimmed name first. A name of only blanks
// has become empty by then and is refused.
bool CMOXCreateLabelDlg::CheckName() {
    const char* refusal = nullptr;
    if (m_name.IsEmpty())
        refusal = kMOXLabelNeedsName;
    else if (m_name.Compare(kNewLabelPlaceholder, true) == 0)
        refusal = "The label may not be named <New label>.";
    if (!refusal) return true;
    VRMessageBox(CZQString(refusal), this, QMessageBox::Warning);
    return false;
}

// Each early return leaves the dialog open with the user's input. The branch is checked before any
// member is overwritten.
void CMOXCreateLabelDlg::accept() {
    const CZQString selected = SelectedBranchText();
    if (!CheckBranch(selected)) return;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    m_name = CZQStringFromQString(m_editName->text());
    m_name.StripWhiteSpace();
    m_description = ShownFieldValue(m_editDescription);
    m_description.StripWhiteSpace();
    // An empty branch is how a mainline scope is passed to the request.
    m_branch = m_radioScopeBranch->isChecked() ? selected : CZQString();
    m_mainline = ShownFieldValue(m_editMainline);
    m_hidden = m_checkHidden->isChecked();
    // Set again on every try, so a retry after a failure starts from the new-label value and not
    // from whatever the last request left.
    m_newLabelId = kNewLabelID;
    if (!CheckName()) return;
    const CMOXResult result = comms->ResultOf(comms->UpdateLabel(m_name, m_description, m_mainline, m_branch,
                                                                 m_hidden, m_newLabelId, true, false, 0xFFFFFFFFu,
                                                                 0xFFFFFFFFu));
    MOXShowFailure(this, CZQString(kErrorPrefix), result);
    // Makes exec return Accepted, which CreateLabelForFiles waits for before it reads the id and
    // name.
    if (result.Ok()) return QDialog::accept();
    // The dialog stays open: it says why itself, in an outage already told
    // (no box then) too.
    const bool shown = m_labelFailure->isVisible();
    // The line takes up room, so a fixed-height dialog is resized when it first appears. On a
    // second failure in a row it was already visible, and the height stays.
    MOXTellFailureInLine(m_labelFailure, CZQString(kErrorPrefix), result);
    if (!shown && m_labelFailure->isVisible() && IsFixedHeight())
        setFixedHeight(hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height());
}
