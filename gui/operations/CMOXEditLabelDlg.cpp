// The edit label dialog's form, its setting up and its saved layout; the
// loading and the commands are in CMOXEditLabelDlgActions.cpp.
#include "gui/operations/CMOXEditLabelDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/containers/CZQStringList.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/operations/CMOXLabelFilesTree.h"
#include "gui/operations/MOXLabelBranchControls.h"
#include "records/CMOXEnhancedLabel.h"

namespace {

// Builds the label dialog's widgets in code, fills them from the label given to the constructor,
// and names the parts of its layout to be saved. The constructor runs setupUi first and
// InitializeCtrls after it. InitializeCtrls locks down view mode, binds the branch controls,
// prepares the two lists, shows the label and only then connects the change signals, so showing a
// label does not reach slotNeedsUpdate through those connections. The recent file searches come
// from the client document and are handed back to it in the destructor.
QString Tr(const char* text) { return QCoreApplication::translate("EditLabel", text); }

// ShowLabel compares the start of a label's branch text with this to recognize mainline scope. It
// is matched against data, so it does not go through Tr.
const char kGlobalBranchPrefix[] = "Global for mainline";

// Naming the hints explicitly replaces Qt's default set for a dialog: title, system menu and close
// button are requested, minimize, maximize and help buttons are not.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Returns the widget it was given with its own type, so that creating, naming and storing a widget
// fit in one expression. A null description leaves the accessible description unset.
template <typename T>
T* Accessible(T* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    if (description) widget->setAccessibleDescription(Tr(description));
    return widget;
}

// Passes the base color of the disabled palette group. InitializeCtrls uses the same color for the
// fields it locks in view mode, so both kinds of locked field match.
void ReadOnly(QLineEdit* edit) {
    SetQtWidgetReadOnly(edit, QApplication::palette().color(QPalette::Disabled, QPalette::Base), true);
}

void SetUpSortableList(QTreeView* view) {
    // Switching sorting on makes Qt sort at once by the header's current section, which is why
    // InitializeLists sets its own sort keys after this helper has run.
    view->setSortingEnabled(true);
    view->header()->setSortIndicatorShown(true);
    view->header()->setSectionsClickable(true);
    // Lets Qt measure one row and reuse its height, which keeps long lists fast. It holds only
    // while all rows have the same height.
    view->setUniformRowHeights(true);
    view->setRootIsDecorated(false);
}

}  // namespace

// ---------------------------------------------------------------- form

void Ui_EditLabel::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("EditLabel"));
    // Only a starting size. The constructor requests 640 by 540 afterwards through the resize
    // modes.
    dialog->resize(620, 520);
    dialog->setSizeGripEnabled(true);
    vboxLayout = new QVBoxLayout(dialog);

    // The name and description fields and their captions are not created in this method itself, so
    // this call has to come before the tab order and retranslateUi, which use them.
    AddNameRows(dialog, Tr("Label Name editable text "), Tr("enter Label Name"), Tr("Label description editable text "),
                Tr("enter Label description"));

    m_groupScope = new QGroupBox(dialog);
    gridLayoutScope = new QGridLayout(m_groupScope);
    // Both scope radio buttons have the group box as parent, and Qt makes radio buttons with the
    // same parent exclusive. Moving one to another parent would allow both to be checked.
    m_radioScopeMainline = Accessible(new QRadioButton(m_groupScope), "Mainline radio button", nullptr);
    m_editMainline = Accessible(new QLineEdit(m_groupScope), "Mainline editable text ",
                                "Enter Mainline the label is scoped to");
    m_radioScopeBranch = Accessible(new QRadioButton(m_groupScope), "Branch radio button", "Branch");
    m_stackBranches = new QStackedWidget(m_groupScope);
    // Created without a parent because adding the page to the stack below gives it one, and with
    // it an owner. The fixed branch page and the two tab pages work the same way.
    m_pageAllBranches = new QWidget();
    auto* allBranches = new QHBoxLayout(m_pageAllBranches);
    allBranches->setContentsMargins(0, 0, 0, 0);
    m_comboBranch =
        Accessible(new CMOXBranchComboBox(m_pageAllBranches), "Branch combox box", "Select branch ");
    m_comboBranch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_buttonBrowseBranches =
        Accessible(new QPushButton(m_pageAllBranches), "browse branches push button", "browse branches");
    // Enter presses this button while it has the focus.
    m_buttonBrowseBranches->setAutoDefault(true);
    allBranches->addWidget(m_comboBranch);
    allBranches->addWidget(m_buttonBrowseBranches);
    m_pageFixedBranch = new QWidget();
    auto* fixedBranch = new QHBoxLayout(m_pageFixedBranch);
    fixedBranch->setContentsMargins(0, 0, 0, 0);
    m_editFixedBranch =
        Accessible(new QLineEdit(m_pageFixedBranch), "Branch name editable text ", "Enter Branch ");
    fixedBranch->addWidget(m_editFixedBranch);
    m_stackBranches->addWidget(m_pageAllBranches);
    m_stackBranches->addWidget(m_pageFixedBranch);
    // A page has to be in the stack before it can be made current, so this follows both addWidget
    // calls. The form starts on the page with the plain branch field, not on the one with the
    // combo box.
    m_stackBranches->setCurrentWidget(m_pageFixedBranch);
    m_stackBranches->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gridLayoutScope->addWidget(m_radioScopeMainline, 0, 0);
    gridLayoutScope->addWidget(m_editMainline, 0, 1);
    gridLayoutScope->addWidget(m_radioScopeBranch, 1, 0);
    gridLayoutScope->addWidget(m_stackBranches, 1, 1);
    vboxLayout->addWidget(m_groupScope);

    m_tabwidgetAddOptions = new QTabWidget(dialog);
    m_tabFiles = new QWidget();
    auto* files = new QGridLayout(m_tabFiles);
    m_editFind = Accessible(new CVRQSearchLineEdit(m_tabFiles, Tr("Repository/Filename Search")),
                            "find editable text", "enter filename search");
    m_buttonRemoveFile = Accessible(new QPushButton(m_tabFiles), "remove file push button", "remove file");
    m_labelFileCounts = new QLabel(m_tabFiles);
    m_labelFileCounts->setFrameShape(QFrame::StyledPanel);
    m_labelFileCounts->setFrameShadow(QFrame::Sunken);
    m_treeviewFiles = Accessible(new CMOXLabelFilesTreeView(m_tabFiles), "Files list", "Files ");
    // Several files can be selected together, with Shift and Ctrl.
    m_treeviewFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeviewFiles->setRootIsDecorated(false);
    files->addWidget(m_editFind, 0, 0);
    files->addWidget(m_buttonRemoveFile, 0, 2);
    // Column 1 holds nothing in the top row and takes the spare width, so the search field stays
    // at the left and Remove at the right edge. The list and the counts span all three columns.
    files->setColumnStretch(1, 1);
    files->addWidget(m_treeviewFiles, 1, 0, 1, 3);
    files->addWidget(m_labelFileCounts, 2, 0, 1, 3);
    // The tab gets its title in retranslateUi, which finds it by its page.
    m_tabwidgetAddOptions->addTab(m_tabFiles, QString());
    m_tabHistory = new QWidget();
    auto* history = new QVBoxLayout(m_tabHistory);
    m_treewidgetHistory =
        Accessible(new CMOXTreeWidget(m_tabHistory, true), "Label History list", "Label history");
    m_treewidgetHistory->setRootIsDecorated(false);
    history->addWidget(m_treewidgetHistory);
    m_tabwidgetAddOptions->addTab(m_tabHistory, QString());
    m_tabwidgetAddOptions->setCurrentWidget(m_tabFiles);
    // The stretch factor of 1 gives the tabs the extra height when the dialog grows; the other
    // rows are added without one.
    vboxLayout->addWidget(m_tabwidgetAddOptions, 1);

    auto* ownerRow = new QHBoxLayout();
    m_editOwner =
        Accessible(new QLineEdit(dialog), "Label Owner text ", "display User who created the label");
    m_labelOwner = new QLabel(dialog);
    m_labelOwner->setBuddy(m_editOwner);
    m_editCreationDate =
        Accessible(new QLineEdit(dialog), "Creation date text ", "display Date the label was created");
    m_labelCreationDate = new QLabel(dialog);
    m_labelCreationDate->setBuddy(m_editCreationDate);
    ownerRow->addWidget(m_labelOwner);
    ownerRow->addWidget(m_editOwner);
    ownerRow->addWidget(m_labelCreationDate);
    ownerRow->addWidget(m_editCreationDate);
    vboxLayout->addLayout(ownerRow);

    // Supplies the Hidden check box and the OK and Cancel buttons, which the tab order and
    // retranslateUi need.
    AddBottomRow(dialog, {Tr("Hidden check box"), Tr("Hidden "), Tr("ok push button"), Tr("Save changes to edit label"),
                          Tr("cancel push button"), Tr("cancel changes to edit label")});

    QWidget* order[] = {m_editName,         m_editDescription,  m_radioScopeMainline,   m_editMainline,
                        m_radioScopeBranch, m_comboBranch,      m_buttonBrowseBranches, m_tabwidgetAddOptions,
                        m_editFind,         m_treeviewFiles,    m_buttonRemoveFile,     m_treewidgetHistory,
                        m_editOwner,        m_editCreationDate, m_checkHidden,          m_buttonOK,
                        m_buttonCancel,     m_editFixedBranch};
    // Links each widget to the one before it, so the 18 entries take 17 calls. Qt expects the
    // pairs in chain order: first name to description, then description to the mainline radio
    // button, and so on. A new field belongs in the array at its place in the sequence.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    retranslateUi(dialog);
}

// Sets the visible texts and the dialog's own accessible texts; the widgets keep the accessible
// names given in setupUi. All widgets must exist by now. InitializeCtrls changes the title and the
// Cancel text for view mode later, so calling this again afterwards would bring back "Edit Label"
// and "Cancel".
void Ui_EditLabel::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Edit Label"));
    dialog->setAccessibleName(Tr("Edit label dialog"));
    dialog->setAccessibleDescription(Tr("Use ths dialog to edit label"));
    m_labelName->setText(Tr("Label name:"));
    m_labelDescription->setText(Tr("Label description: "));
    m_groupScope->setTitle(Tr("Label Scope"));
    m_radioScopeMainline->setText(Tr("Mainline:"));
    m_radioScopeBranch->setText(Tr("Branch:"));
    m_buttonBrowseBranches->setText(Tr("Browse..."));
    // The index is looked up from the page, so the titles stay right if the tabs are reordered.
    m_tabwidgetAddOptions->setTabText(m_tabwidgetAddOptions->indexOf(m_tabFiles), Tr("Files"));
    m_tabwidgetAddOptions->setTabText(m_tabwidgetAddOptions->indexOf(m_tabHistory), Tr("History"));
    m_buttonRemoveFile->setText(Tr("Remove"));
    m_labelFileCounts->setText(Tr("%d of %d files selected"));
    m_labelOwner->setText(Tr("Owner:"));
    m_labelCreationDate->setText(Tr("Creation Date:"));
    m_checkHidden->setText(Tr("Hidden"));
    m_buttonOK->setText(Tr("OK"));
    m_buttonCancel->setText(Tr("Cancel"));
}

// ---------------------------------------------------------------- setting up

CMOXEditLabelDlg::CMOXEditLabelDlg(CMOXClientDoc* doc, QWidget* parent, bool editMode,
                                   CMOXEnhancedLabel* label)
    : CMOXDialog(doc, kMOXDialogType_EditLabel, parent, kWindowFlags), m_editMode(editMode), m_label(label) {
    setModal(true);
    setupUi(this);
    // Wide enough for the four file columns.
    m_horizontalResizeMode = kResizeRequested;
    m_requestedWidth = 640;
    m_verticalResizeMode = kResizeRequested;
    m_requestedHeight = 540;
    InitializeCtrls();
}

CMOXEditLabelDlg::~CMOXEditLabelDlg() {
    // The search field is a child widget and still exists here, since Qt deletes children only
    // after this body has run. Without a client document the searches are not kept.
    if (CMOXClientDoc* doc = GetClientDoc()) doc->SetLabelFileSearches(m_editFind->GetRecentSearches());
    m_pendingRemoves.clear();
    // The model is dropped before DeleteFiles runs, so that the view is not left with a model over
    // files that are going away.
    DropFilesModel();
    DeleteHistory();
    DeleteFiles();
    // Released while the combo box it was bound to still exists.
    m_branchController.reset();
}

void CMOXEditLabelDlg::InitializeCtrls() {
    m_dirty = false;
    const QColor readOnly = QApplication::palette().color(QPalette::Disabled, QPalette::Base);
    if (m_editMode) {
        setWindowTitle(Tr("Edit Label"));
    } else {
        setWindowTitle(Tr("View Label"));
        // View mode locks these fields, disables the branch choice and hides Remove and OK,
        // leaving one button that reads "Close".
        for (QLineEdit* edit : {m_editName, m_editDescription, m_editFixedBranch})
            SetQtWidgetReadOnly(edit, readOnly, true);
        m_comboBranch->setEnabled(false);
        m_buttonBrowseBranches->setEnabled(false);
        m_buttonRemoveFile->hide();
        m_buttonOK->hide();
        m_buttonCancel->setText(Tr("Close"));
    }
    // Mainline, owner and creation date are for display in both modes.
    for (QLineEdit* edit : {m_editMainline, m_editOwner, m_editCreationDate}) ReadOnly(edit);
    if (g_ppixmapManageLabels) setWindowIcon(*g_ppixmapManageLabels);
    // One validator serves both fields and limits each to kMOXLabelTextMaxLength. A line edit does
    // not take ownership of its validator, so the dialog is made its parent.
    m_validator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, kMOXLabelTextMaxLength);
    m_editName->setValidator(m_validator);
    m_editDescription->setValidator(m_validator);

    m_editFind->slotResetSearchText();
    if (CMOXClientDoc* doc = GetClientDoc()) m_editFind->SetRecentSearches(doc->GetLabelFileSearches());
    // A direct connection runs the slot inside the emit, before the search field continues.
    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this,
            &CMOXEditLabelDlg::slotSearchTextEntered, Qt::DirectConnection);
    InitializeBranchControls();
    InitializeLists();
    // The branch controls and lists must be ready by now, because ShowLabel selects a branch in
    // the combo box and loads the data. Without a label the fields are left as they are.
    if (m_label) ShowLabel();
    // Called by hand because the scope radio button is connected to this slot only further down,
    // so the choice made in ShowLabel has not triggered it.
    slotUpdateButtonEnables();

    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* button : {m_buttonOK, m_buttonCancel, m_buttonBrowseBranches, m_buttonRemoveFile})
        SetQtMacSizeFix(button);

    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXEditLabelDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonRemoveFile, &QPushButton::clicked, this, &CMOXEditLabelDlg::slotRemoveFile);
    connect(m_buttonBrowseBranches, &QPushButton::clicked, this, &CMOXEditLabelDlg::slotBrowse);
    // Only the mainline button is connected: the two are exclusive, so switching from either scope
    // to the other toggles it.
    connect(m_radioScopeMainline, &QRadioButton::toggled, this, &CMOXEditLabelDlg::slotUpdateButtonEnables);
    connect(m_radioScopeMainline, &QRadioButton::toggled, this, &CMOXEditLabelDlg::slotNeedsUpdate);
    connect(m_checkHidden, &QCheckBox::toggled, this, &CMOXEditLabelDlg::slotNeedsUpdate);
    connect(m_editName, &QLineEdit::textChanged, this, &CMOXEditLabelDlg::slotNeedsUpdate);
    connect(m_editDescription, &QLineEdit::textChanged, this, &CMOXEditLabelDlg::slotNeedsUpdate);
    if (m_branchController)
        connect(m_branchController.get(),
                &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged, this,
                &CMOXEditLabelDlg::slotBranchSelectionChanged);
}

// Empty without a label; the branch combo box and the branch browser are then both set up with an
// empty mainline.
CZQString CMOXEditLabelDlg::LabelMainline() const { return m_label ? m_label->m_mainline : CZQString(); }

void CMOXEditLabelDlg::InitializeBranchControls() {
    CMOXClientDoc* doc = GetClientDoc();
    // The member keeps the controller alive for the dialog's lifetime. It can be null, so
    // InitializeCtrls tests it before connecting its signal.
    m_branchController = MOXBindLabelBranchCombo(doc, m_comboBranch, LabelMainline());
    if (m_editMode) {
        m_comboBranch->SetDisplayCurrentAsSelected(true);
        if (m_comboBranch->GetTree()) m_comboBranch->GetTree()->SetDefaultSelection();
    }
    m_branchBrowser = MOXMakeLabelBranchBrowser(this, doc, LabelMainline());
}

void CMOXEditLabelDlg::InitializeLists() {
    SetUpSortableList(m_treeviewFiles);
    m_treeviewFiles->SetLabelFilesWindow(this);
    // The sort keys need the model's columns.
    InstallFilesModel();
    // Files are ordered by repository and, within the same repository, by file name.
    m_treeviewFiles->Sort(CMOXLabelFilesTreeModelItem::kColumnRepository, Qt::AscendingOrder,
                          CMOXLabelFilesTreeModelItem::kColumnFilename, Qt::AscendingOrder);

    SetUpSortableList(m_treewidgetHistory);
    // The column count has to match the five header labels that follow.
    m_treewidgetHistory->setColumnCount(5);
    m_treewidgetHistory->setHeaderLabels(
        {Tr("Timestamp"), Tr("User"), Tr("Action"), Tr("Number of Files"), Tr("Comments")});
    // Puts the latest timestamp first; -1 stands where the files list passes its second sort
    // column.
    m_treewidgetHistory->Sort(kHistoryTimestamp, Qt::DescendingOrder, -1, Qt::AscendingOrder);
}

// Needs a label; InitializeCtrls checks for one before calling.
void CMOXEditLabelDlg::ShowLabel() {
    SetShownField(m_editName, m_label->m_name);
    SetShownTextField(m_editDescription, m_label->m_description);
    m_editOwner->setText(ToShownQString(m_label->m_owner));
    CZQString created;
    m_editCreationDate->setText(ToQString(m_label->m_created.GetShortDateLocal(created)));
    m_checkHidden->setChecked(m_label->m_hidden);
    m_editMainline->setText(ToShownQString(m_label->m_mainline));
    slotLoadData();
    // Either sign is enough for mainline scope: the global branch ID or the branch text. A branch
    // text of "Global for mainline X" checks the mainline button even with another ID, and the
    // combo box is left alone. A text such as "dev" with an ordinary ID checks the branch button
    // and is selected in the combo box, together with the label's mainline.
    if (m_label->m_branchID == CMOXEnhancedLabel::kGlobalBranchID ||
        m_label->m_branch.BeginsWith(CZQString(kGlobalBranchPrefix), false)) {
        m_radioScopeMainline->setChecked(true);
    } else {
        m_radioScopeBranch->setChecked(true);
        m_comboBranch->SetSelectedBranch(m_label->m_branch, m_label->m_mainline, true, false);
    }
}

// ---------------------------------------------------------------- saved layout

void CMOXEditLabelDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Replaces whatever the vector held with the dialog's size and the columns of both lists.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treeviewFiles),
             CMOXLayoutPart::Columns(m_treewidgetHistory)};
}
