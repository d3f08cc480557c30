/*
 * Builds and runs the modal form that creates a branch below a parent branch, from the latest
 * versions, a timestamp, a label or a workflow state. Construction lays out the widgets, fills the
 * combos from the client cache and the server, and connects the slots only after that. The
 * repository path is shared state: picking or editing a template can move it, which refills the
 * template combo and changes the mainline that later requests name. Combo rows carry ids or list
 * positions as item data, so a list and its combo have to be rebuilt together. OK validates the
 * input, packs it into one request, sends it, and closes the dialog only when the server reports
 * success.
 */
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/operations/CMOXCreateBranchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "comms/MOXBranchChanges.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/operations/CMOXEditBranchTemplateDlg.h"
#include "gui/operations/CMOXSelectBranchDlg.h"
#include "gui/operations/MOXBranchMoveForm.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "records/MOX_Constants.h"

namespace {

// The context string has to stay equal to the one the translations are filed under; changing it
// makes each lookup fall back to the source text.
QString Tr(const char* text) { return QCoreApplication::translate("CreateBranch", text); }

// Passed where the template list request and AddIncludedPath want an id and this dialog has none
// to give.
constexpr uint32_t kNoID = 0xFFFFFFFFu;
// These three rights decide in FillBranchTypes which branch types the user is offered.
constexpr uint32_t kRightCreateBaseline = 34;
constexpr uint32_t kRightCreateWorkspace = 35;
constexpr uint32_t kRightCreateSnapshot = 36;
// Must agree with the 0 that FillBranchTypes and accept pass to GetBranchTypeNameFromType.
constexpr int16_t kWorkspaceType = 0;
constexpr int kMaxNameLength = 255;

const char kTitle[] = "Create Branch";
const char kNoLabelsEntry[] = "<There are no labels for this branch>";
// Matched against the start of a label's branch text in PopulateLabelCombo. It is compared as it
// stands and must not be run through Tr.
const char kGlobalLabelPrefix[] = "Global for mainline";
const char kErrorPrefix[] = "Error creating branch: ";

// Compare takes the opposite sense of the flag, hence the negation: caseSensitive true asks it not
// to fold case.
bool SamePath(const CZQString& a, const CZQString& b, bool caseSensitive) { return a.Compare(b, !caseSensitive) == 0; }

// The stack owns the page, and the order of calls fixes the page index, which the slots rely on.
QWidget* Page(QStackedWidget* stack, const char* name) {
    auto* page = new QWidget(stack);
    page->setObjectName(QString::fromUtf8(name));
    stack->addWidget(page);
    return page;
}

}  // namespace

// The texts below are the refusals accept shows; each one leaves the dialog open with the input
// intact.
const char* const CMOXCreateBranchDlg::kNoName = "You must give the new branch a name.";
const char* const CMOXCreateBranchDlg::kNoLabel = "You must select a label.";
const char* const CMOXCreateBranchDlg::kNoLabels =
    "Unable to to retrieve a list of valid labels from the server. \nYou will not be able to Create Branch by label.";
const char* const CMOXCreateBranchDlg::kFutureTimestamp = "You must select a date/time that is current or in the past.";
const char* const CMOXCreateBranchDlg::kBadCharacters =
    "A branch name cannot contain the characters\n  \"  or  :\nPlease revise the branch name.";
const char* const CMOXCreateBranchDlg::kNoType = "You are not allowed to create a branch of any type here.";

// ---------------------------------------------------------------- form

void Ui_CreateBranch::setupUi(QDialog* dialog) {
    // Widgets are created here without visible text; retranslateUi supplies it at the end. Each
    // widget gets a parent at creation, so Qt deletes it with the dialog.
    dialog->setObjectName(QStringLiteral("CreateBranch"));
    dialog->setSizeGripEnabled(true);
    dialog->setModal(true);
    vboxLayout = new QVBoxLayout(dialog);
    gridLayout = new QGridLayout();
    const auto edit = [dialog](const char* name, const char* accessible, const char* description) {
        auto* e = new QLineEdit(dialog);
        e->setObjectName(QString::fromUtf8(name));
        e->setAccessibleName(Tr(accessible));
        e->setAccessibleDescription(Tr(description));
        return e;
    };
    // Null for either accessibility text leaves that property unset, as for the timestamp field,
    // which has no description.
    const auto named = [](QWidget* w, const char* name, const char* accessible, const char* description) {
        w->setObjectName(QString::fromUtf8(name));
        if (accessible) w->setAccessibleName(Tr(accessible));
        if (description) w->setAccessibleDescription(Tr(description));
    };
    m_labelParentBranch = new QLabel(dialog);
    m_editParentBranch = edit("m_editParentBranch", "Parent branch text", "display parent branch");
    m_labelParentBranch->setBuddy(m_editParentBranch);
    m_labelRepo = new QLabel(dialog);
    m_editRepo = edit("m_editRepo", "Repository text", "display repository");
    m_labelRepo->setBuddy(m_editRepo);
    label = new QLabel(dialog);
    m_comboTemplate = new QComboBox(dialog);
    named(m_comboTemplate, "m_comboTemplate", "Template Combobox", "Select a template");
    m_comboTemplate->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_buttonTemplateSelect = new QPushButton(dialog);
    named(m_buttonTemplateSelect, "m_buttonTemplateSelect", "Select button",
          "Select a template not listed in the combo box");
    m_buttonTemplateModify = new QPushButton(dialog);
    named(m_buttonTemplateModify, "m_buttonTemplateModify", "Modify Button", "Modify selected template");
    auto* templateRow = new QHBoxLayout();
    templateRow->addWidget(m_comboTemplate, 1);
    templateRow->addWidget(m_buttonTemplateSelect);
    templateRow->addWidget(m_buttonTemplateModify);
    templateRow->addStretch(0);
    m_labelNewBranch = new QLabel(dialog);
    m_editNewBranch = edit("m_editNewBranch", "New branch editable text", "Enter New branch ");
    m_labelNewBranch->setBuddy(m_editNewBranch);
    gridLayout->addWidget(m_labelParentBranch, 0, 0);
    gridLayout->addWidget(m_editParentBranch, 0, 1);
    gridLayout->addWidget(m_labelRepo, 1, 0);
    gridLayout->addWidget(m_editRepo, 1, 1);
    gridLayout->addWidget(label, 2, 0);
    gridLayout->addLayout(templateRow, 2, 1);
    gridLayout->addWidget(m_labelNewBranch, 3, 0);
    gridLayout->addWidget(m_editNewBranch, 3, 1);
    vboxLayout->addLayout(gridLayout);

    m_labelComments = new QLabel(dialog);
    m_editComments = new QTextEdit(dialog);
    named(m_editComments, "m_editComments", "Comments editable text", "Enter comments");
    // Plain text only, because accept reads the field with toPlainText and formatting would be
    // lost.
    m_editComments->setAcceptRichText(false);
    // Tab leaves the field instead of typing a tab character, which keeps the tab chain below
    // usable from the keyboard.
    m_editComments->setTabChangesFocus(true);
    m_labelComments->setBuddy(m_editComments);
    vboxLayout->addWidget(m_labelComments);
    vboxLayout->addWidget(m_editComments, 1);

    auto* typeRow = new QHBoxLayout();
    m_labelBranchType = new QLabel(dialog);
    m_comboBranchType = new QComboBox(dialog);
    named(m_comboBranchType, "m_comboBranchType", "Branch type combo box", "Select branch type");
    m_labelBranchType->setBuddy(m_comboBranchType);
    typeRow->addWidget(m_labelBranchType);
    typeRow->addWidget(m_comboBranchType);
    typeRow->addStretch(1);
    vboxLayout->addLayout(typeRow);

    m_frameCreateBasedOn = new CMOXProgressiveDisclosureControl(dialog, "m_frameCreateBasedOn");
    m_frameCreateBasedOn->setFocusPolicy(Qt::TabFocus);
    auto* basedOnGrid = new QGridLayout(m_frameCreateBasedOn);
    basedOnGrid->setContentsMargins(11, 11, 11, 11);
    m_comboCreateBasedOnType = new QComboBox(m_frameCreateBasedOn);
    named(m_comboCreateBasedOnType, "m_comboCreateBasedOnType", "create based on combo box",
          "select create based on");
    m_stackCreateBasedOnType = new QStackedWidget(m_frameCreateBasedOn);
    m_stackCreateBasedOnType->setObjectName(QStringLiteral("m_stackCreateBasedOnType"));
    // The page order has to match the entry order of m_comboCreateBasedOnType, since the combo
    // index is used directly as the page index: 0 latest version, 1 timestamp, 2 label, 3 state.
    m_pageLatestVersion = Page(m_stackCreateBasedOnType, "m_pageLatestVersion");
    m_pageByTimestamp = Page(m_stackCreateBasedOnType, "m_pageByTimestamp");
    m_pageByLabel = Page(m_stackCreateBasedOnType, "m_pageByLabel");
    m_pageByState = Page(m_stackCreateBasedOnType, "m_pageByState");
    auto* timestampRow = new QHBoxLayout(m_pageByTimestamp);
    timestampRow->setContentsMargins(0, 0, 0, 0);
    m_dtTimestamp = new QDateTimeEdit(m_pageByTimestamp);
    named(m_dtTimestamp, "m_dtTimestamp", "Create Date time edit", nullptr);
    m_dtTimestamp->setCalendarPopup(true);
    m_dtTimestamp->setMinimumWidth(125);
    timestampRow->addWidget(m_dtTimestamp);
    timestampRow->addStretch(1);
    auto* labelRow = new QHBoxLayout(m_pageByLabel);
    labelRow->setContentsMargins(0, 0, 0, 0);
    m_comboLabel = new QComboBox(m_pageByLabel);
    named(m_comboLabel, "m_comboLabel", "label combo box", "select Label");
    m_buttonSelectLabel = new QPushButton(m_pageByLabel);
    named(m_buttonSelectLabel, "m_buttonSelectLabel", "select label push button", "select label");
    labelRow->addWidget(m_comboLabel, 1);
    labelRow->addWidget(m_buttonSelectLabel);
    auto* stateRow = new QHBoxLayout(m_pageByState);
    stateRow->setContentsMargins(0, 0, 0, 0);
    m_comboState = new QComboBox(m_pageByState);
    named(m_comboState, "m_comboState", "latest version in state combobox", "select Latest version in state");
    m_comboState->setMinimumWidth(140);
    stateRow->addWidget(m_comboState);
    stateRow->addStretch(1);
    m_stackIncludeRemoved = new QStackedWidget(m_frameCreateBasedOn);
    m_stackIncludeRemoved->setObjectName(QStringLiteral("m_stackIncludeRemoved"));
    // Page 0 goes with the latest version basis, page 1 with the other three.
    m_pageEmpty = Page(m_stackIncludeRemoved, "m_pageEmpty");
    m_pageIncludeRemoved = Page(m_stackIncludeRemoved, "m_pageIncludeRemoved");
    // The frame is the parent, not m_pageIncludeRemoved, so turning the stack's pages does not
    // hide or show the check box.
    m_checkIncludeRemoved = new QCheckBox(m_frameCreateBasedOn);
    named(m_checkIncludeRemoved, "m_checkIncludeRemoved", "include removed files checkbox", "include removed files");
    basedOnGrid->addWidget(m_comboCreateBasedOnType, 0, 0);
    basedOnGrid->addWidget(m_stackCreateBasedOnType, 0, 1);
    basedOnGrid->addWidget(m_stackIncludeRemoved, 1, 0);
    // Shares grid row 1 with the stack above and spans both columns.
    basedOnGrid->addWidget(m_checkIncludeRemoved, 1, 0, 1, 2);
    basedOnGrid->setColumnStretch(1, 1);
    vboxLayout->addWidget(m_frameCreateBasedOn);

    m_frameCustomFieldOptions = new CMOXProgressiveDisclosureControl(dialog, "m_frameCustomFieldOptions");
    m_frameCustomFieldOptions->setFocusPolicy(Qt::TabFocus);
    // Starts folded, unlike the section for the basis.
    m_frameCustomFieldOptions->m_expandedByDefault = false;
    auto* fieldsBox = new QVBoxLayout(m_frameCustomFieldOptions);
    fieldsBox->setContentsMargins(11, 11, 11, 11);
    m_radioSetDefault = new QRadioButton(m_frameCustomFieldOptions);
    named(m_radioSetDefault, "m_radioSetDefault", "set custom fields to their default values radio button",
          "set custom fields to their default values");
    m_radioCopyAll = new QRadioButton(m_frameCustomFieldOptions);
    named(m_radioCopyAll, "m_radioCopyAll", "copy custom field values from the parent branch radio button",
          "copy custom field values from the parent branch");
    fieldsBox->addWidget(m_radioSetDefault);
    fieldsBox->addWidget(m_radioCopyAll);
    vboxLayout->addWidget(m_frameCustomFieldOptions);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_buttonOK = new QPushButton(dialog);
    named(m_buttonOK, "m_buttonOK", "ok push button", "Save changes to create branch");
    m_buttonOK->setDefault(true);
    m_buttonCancel = new QPushButton(dialog);
    named(m_buttonCancel, "m_buttonCancel", "cancel push button", "Cancel changes to create branch");
    buttons->addWidget(m_buttonOK);
    buttons->addWidget(m_buttonCancel);
    vboxLayout->addLayout(buttons);

    // The keyboard order from top to bottom. A new input widget has to be entered here at its
    // place, or Tab reaches it out of turn.
    QWidget* order[] = {m_editParentBranch, m_editRepo,       m_comboTemplate,          m_buttonTemplateSelect,
                        m_buttonTemplateModify, m_editNewBranch, m_editComments,     m_comboBranchType,
                        m_frameCreateBasedOn, m_comboCreateBasedOnType, m_dtTimestamp, m_comboState,
                        m_comboLabel,          m_buttonSelectLabel, m_checkIncludeRemoved, m_frameCustomFieldOptions,
                        m_radioSetDefault,     m_radioCopyAll,   m_buttonOK,               m_buttonCancel};
    // setTabOrder links two widgets at a time, so the loop starts at 1 and chains each entry to
    // the one before it.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // Comes last because it writes to the labels, buttons and boxes created above.
    retranslateUi(dialog);
}

// An ampersand in a label makes a shortcut that moves the focus to the label's buddy, so Alt+B
// reaches the new branch field through m_labelNewBranch. Keep the letters distinct when adding
// texts.
void Ui_CreateBranch::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Create Branch"));
    dialog->setAccessibleName(Tr("Create branch dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to create a branch"));
    m_labelParentBranch->setText(Tr("Parent branch:"));
    m_labelRepo->setText(Tr("Repository:"));
    label->setText(Tr("Template:"));
    m_buttonTemplateSelect->setText(Tr("Select..."));
    m_buttonTemplateModify->setText(Tr("Modify..."));
    m_labelNewBranch->setText(Tr("New &branch:"));
    m_labelComments->setText(Tr("&Comments:"));
    m_labelBranchType->setText(Tr("Branch &type:"));
    m_buttonSelectLabel->setText(Tr("Select..."));
    m_checkIncludeRemoved->setText(Tr("Include r&emoved files"));
    m_radioSetDefault->setText(Tr("&Set custom fields to their default values"));
    m_radioCopyAll->setText(Tr("C&opy custom field values from the parent branch"));
    m_buttonOK->setText(Tr("OK"));
    m_buttonCancel->setText(Tr("Cancel"));
}

// ---------------------------------------------------------------- dialog

CMOXCreateBranchDlg::CMOXCreateBranchDlg(CMOXClientDoc* doc, const CZQString& parentBranch, BranchType parentType,
                                         const CZQString& repositoryPath, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_CreateBranch, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_parentBranch(parentBranch), m_parentType(parentType), m_repositoryPath(repositoryPath) {
    setModal(true);
    // Has to run before InitializeCtrls, which uses the widget pointers without checking them.
    setupUi(this);
    setWindowTitle(Tr(kTitle));
    InitializeCtrls();
}

CMOXCreateBranchDlg::~CMOXCreateBranchDlg() = default;

// The assignment replaces whatever the list held. The sections are passed by pointer, so setupUi
// must have run before.
void CMOXCreateBranchDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_frameCreateBasedOn),
             CMOXLayoutPart::Section(m_frameCustomFieldOptions)};
}

// Worked out afresh from m_repositoryPath on each call, so that it follows a path changed by a
// template. Do not cache the result.
CZQString CMOXCreateBranchDlg::Mainline() const {
    CZQString mainline;
    GetRootFromRepoPath(m_repositoryPath, mainline);
    return mainline;
}

// Fills the controls first and connects them afterwards, so that filling the type and basis combos
// runs no slot. The state those slots would have set is then established by the explicit calls at
// the end.
void CMOXCreateBranchDlg::InitializeCtrls() {
    setWindowTitle(Tr(kTitle));
    if (g_ppixmapCreateBranch) setWindowIcon(*g_ppixmapCreateBranch);
    m_frameCreateBasedOn->m_expandedByDefault = true;
    m_frameCreateBasedOn->Init(Tr("Create branch based on"), this);
    m_frameCustomFieldOptions->Init(Tr("Custom field options"), this);
    m_frameCustomFieldOptions->SetExpanded(false);
    // Entry order is the basis number that accept and slotCreateBasedOnTypeChanged test, and also
    // the page index of the stack.
    m_comboCreateBasedOnType->addItems(
        {Tr("Latest version"), Tr("Timestamp"), Tr("Label"), Tr("Latest version in state")});
    // Only a placeholder: labels are fetched when the label basis is first chosen, which spares a
    // server request for users who never choose it.
    m_comboLabel->addItem(Tr(kNoLabelsEntry));
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editParentBranch, background, false);
    SetQtWidgetReadOnly(m_editRepo, background, false);
    m_editParentBranch->setText(ToShownQString(m_parentBranch));
    m_editRepo->setText(ToShownQString(m_repositoryPath));
    m_dtTimestamp->setDateTime(QDateTime::currentDateTime());
    // At least 125 pixels, more if the style needs it: a hint of 160 gives 160, a hint of 100
    // stays at 125.
    m_dtTimestamp->setMinimumWidth(std::max(125, m_dtTimestamp->sizeHint().width()));
    // Without a document the type combo stays empty, so accept can get no further than the kNoType
    // refusal.
    if (GetClientDoc()) {
        PopulateTemplateCombo();
        // Called by hand to set the Modify button, because a fill that leaves the current entry
        // unchanged emits no signal.
        slotSelectedTemplateChanged(0);
        CVRChangeCursor wait(Qt::WaitCursor);
        FillBranchTypes();
        FillStates();
    } else {
        m_buttonTemplateModify->setEnabled(false);
    }
    // Has to precede the slotBranchTypeChanged call at the end, which may switch the choice to
    // copying for a snapshot.
    m_radioSetDefault->setChecked(true);
    m_validator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, kMaxNameLength);
    m_editNewBranch->setValidator(m_validator);
    m_editNewBranch->setMaxLength(kMaxNameLength);
    m_editComments->setAcceptRichText(false);
    SetQtMacSizeFix(m_buttonOK);
    SetQtMacSizeFix(m_buttonCancel);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    m_checkIncludeRemoved->setChecked(true);
    // The slot is given the text, not the row: the user's rights decide which types are listed, so
    // a row number identifies no type.
    connect(m_comboBranchType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { slotBranchTypeChanged(m_comboBranchType->itemText(index)); });
    connect(m_comboCreateBasedOnType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCreateBranchDlg::slotCreateBasedOnTypeChanged);
    connect(m_buttonSelectLabel, &QPushButton::clicked, this, &CMOXCreateBranchDlg::slotSelectLabel);
    connect(m_comboTemplate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCreateBranchDlg::slotSelectedTemplateChanged);
    connect(m_buttonTemplateSelect, &QPushButton::clicked, this, &CMOXCreateBranchDlg::slotSelectTemplate);
    connect(m_buttonTemplateModify, &QPushButton::clicked, this, &CMOXCreateBranchDlg::slotModifyTemplate);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXCreateBranchDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The combo may already stand on this entry and then emits nothing, so both stacks are set by
    // hand as well.
    m_comboCreateBasedOnType->setCurrentIndex(kBasisLatest);
    m_stackCreateBasedOnType->setCurrentIndex(0);
    m_stackIncludeRemoved->setCurrentIndex(0);
    m_buttonOK->setEnabled(true);
    m_checkIncludeRemoved->setEnabled(true);
    // The first type was selected before the signal was connected; this applies its rules to the
    // custom field choice.
    slotBranchTypeChanged(m_comboBranchType->currentText());
    m_editNewBranch->setFocus();
}

// Offers the types the user has the right to create. Below a workspace parent only a workspace is
// possible, so a user with all three rights sees one entry there and three elsewhere. With no
// matching right the combo stays empty and accept refuses with kNoType.
void CMOXCreateBranchDlg::FillBranchTypes() {
    CMOXClientCacheManager* cache = GetClientDoc()->ClientCache();
    const bool workspaceParent = m_parentType == kWorkspaceType;
    if (cache->CanUserDo(kRightCreateBaseline) && !workspaceParent)
        m_comboBranchType->addItem(g_ppixmapBranch ? QIcon(*g_ppixmapBranch) : QIcon(),
                                   ToQString(GetBranchTypeNameFromType(1)));
    if (cache->CanUserDo(kRightCreateSnapshot) && !workspaceParent)
        m_comboBranchType->addItem(g_ppixmapBranchSnapshot ? QIcon(*g_ppixmapBranchSnapshot) : QIcon(),
                                   ToQString(GetBranchTypeNameFromType(2)));
    if (cache->CanUserDo(kRightCreateWorkspace))
        m_comboBranchType->addItem(g_ppixmapBranchWorkspace ? QIcon(*g_ppixmapBranchWorkspace) : QIcon(),
                                   ToQString(GetBranchTypeNameFromType(0)));
    if (m_comboBranchType->count() > 0) m_comboBranchType->setCurrentIndex(0);
}

// Lists the states of the default workflow, in workflow order. If the connection fails the combo
// stays empty, and accept then sends state id 0 for the state basis.
void CMOXCreateBranchDlg::FillStates() {
    CMOXClientDoc* doc = GetClientDoc();
    // A successful connect is paired with the disconnect at the end, so that both list reads
    // happen in between. Do not return early after this point without disconnecting.
    if (doc->ServerConnect(false) != 0) return;
    CMOXClientCacheManager* cache = doc->ClientCache();
    const std::shared_ptr<CMOXStateList> states = cache->GetStateList(this);
    const std::shared_ptr<CMOXWorkflowList> workflows = cache->GetWorkflowList(this);
    // Either list may come back null; the combo is then left empty instead of failing.
    const CMOXWorkflow* workflow =
        workflows ? workflows->FindWorkflowWithID(workflows->GetDefaultWorkflowID()) : nullptr;
    if (states && workflow) {
        const CMOXWorkflowStateList& references = workflow->GetStates();
        // Lists are counted from 1 here, hence the inclusive upper bound.
        for (uint32_t i = 1; i <= references.GetCount(); ++i) {
            const CMOXWorkflowState* reference = references.FetchWorkflowStateAt(i);
            // The workflow holds only references by id. One whose state is not in the state list,
            // or is marked for deletion, is left out.
            const CMOXState* state = reference ? states->FindStateWithStateID(reference->GetStateID()) : nullptr;
            if (!state || state->IsMarkedForDeletion()) continue;
            // The state id travels as item data, which accept reads back; the text is for display.
            AddShownName(*m_comboState, state->GetName(), state->GetStateID());
            // The entry just added is the last row, so count minus 1 selects it. If the default
            // state was skipped, the first row stays selected.
            if (state->GetStateID() == workflow->GetDefaultStateID())
                m_comboState->setCurrentIndex(m_comboState->count() - 1);
        }
    }
    if (doc->Comms()) doc->Comms()->ServerDisconnect(false);
}

// Yields kTemplateNone, kTemplateOwn or the position, from 1, of a template in m_templates. accept
// takes any value above 0 for a position, so the two constants must never be positive. An empty
// combo counts as no template.
int CMOXCreateBranchDlg::SelectedTemplateValue() const {
    return m_comboTemplate->currentIndex() < 0 ? kTemplateNone : m_comboTemplate->currentData().toInt();
}

// Rebuilds m_templates and the combo, listing only templates rooted at the current repository
// path. It returns false only if the server request fails; the two fixed entries are present even
// then.
bool CMOXCreateBranchDlg::PopulateTemplateCombo() {
    int index = m_comboTemplate->currentIndex();
    // Clearing and refilling would otherwise run the slot on a half-built combo.
    disconnect(m_comboTemplate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &CMOXCreateBranchDlg::slotSelectedTemplateChanged);
    // Each way out below has to call this, or the Modify button stops following the selection.
    const auto reconnect = [this] {
        connect(m_comboTemplate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXCreateBranchDlg::slotSelectedTemplateChanged);
    };
    m_comboTemplate->clear();
    m_comboTemplate->addItem(Tr("<none>"), kTemplateNone);
    m_comboTemplate->addItem(Tr("<New template>"), kTemplateOwn);
    // Only the two fixed rows exist at this point, so the old row is limited to 0 or 1: -1 becomes
    // 0, 1 stays 1, and a listed template at row 4 falls back to row 1. A caller that wants a
    // listed template selected must look it up again afterwards.
    index = index < 0 ? 0 : (index > 1 ? 1 : index);
    m_comboTemplate->setCurrentIndex(index);
    // The old list goes only after the combo was cleared, so no row refers to a position in a list
    // that is gone.
    m_templates.reset();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (comms) {
        CMOXBranchTemplateList* list = nullptr;
        // The list arrives through a raw pointer that this method has to free: deleted on failure,
        // handed to m_templates on success.
        if (comms->GetTemplateListForBranch(Mainline(), m_parentBranch, kNoID, list) != 0) {
            delete list;
            reconnect();
            return false;
        }
        m_templates.reset(list);
    }
    // No connection object, or a successful answer without a list, counts as success with the
    // fixed entries alone.
    if (!m_templates) {
        reconnect();
        return true;
    }
    // The list owns its comparator.
    m_templates->SetComparator(new CMOXBranchTemplateListComparator());
    // Must happen before the loop, since each row stores its position in the sorted list. Sorting
    // again later would make the rows point at other templates.
    m_templates->Sort();
    for (uint32_t i = 1; i <= m_templates->GetCount(); ++i) {
        const CMOXBranchTemplate* branchTemplate = m_templates->FetchMOXBranchTemplateAt(i);
        CZQString root;
        if (!branchTemplate || !branchTemplate->GetBranchRootPath(root)) continue;
        // The template's own flag decides whether case matters in comparing the two paths.
        if (SamePath(root, m_repositoryPath, branchTemplate->m_caseSensitive))
            AddShownName(*m_comboTemplate, branchTemplate->m_name, static_cast<int>(i));
    }
    reconnect();
    m_comboTemplate->setCurrentIndex(index);
    return true;
}

// The argument is ignored and the combo is read instead, so direct callers may pass any number.
void CMOXCreateBranchDlg::slotSelectedTemplateChanged(int) {
    m_buttonTemplateModify->setEnabled(SelectedTemplateValue() != kTemplateNone);
}

void CMOXCreateBranchDlg::slotSelectTemplate() {
    CMOXSelectBranchTemplateDlg dialog(GetClientDoc(), this, m_parentBranch, m_templates.get());
    if (dialog.exec() != QDialog::Accepted) return;
    CMOXBranchTemplate chosen;
    dialog.getBranchTemplate(chosen);
    // Goes before the search below, because it may replace both m_templates and the rows of the
    // combo.
    UpdateRepositoryPathBasedOnTemplate(chosen);
    if (!m_templates) return;
    // Rows 0 and 1 are the fixed entries. Names are compared through the stored raw bytes, since
    // the displayed text can differ from the real name; without a match the selection stays as it
    // is.
    for (int i = 2; i < m_comboTemplate->count(); ++i)
        if (ToQString(RawNameFromBytes(m_comboTemplate->itemData(i, kShownNameRawRole).toByteArray()))
                .compare(ToQString(chosen.m_name), Qt::CaseInsensitive) == 0) {
            m_comboTemplate->setCurrentIndex(i);
            return;
        }
}

// Edits a copy of the selected template and keeps the outcome in m_ownTemplate. It returns true
// only if m_ownTemplate was rewritten; no template selected, a cancelled editor, an invalid result
// and an unchanged one all give false.
bool CMOXCreateBranchDlg::modifyBranchTemplate() {
    const int value = SelectedTemplateValue();
    if (value == kTemplateNone) return false;
    CMOXBranchTemplate starting;
    if (value == kTemplateOwn) {
        // Earlier edits are taken up again; the first time, the editor starts from the current
        // repository path alone.
        if (m_ownTemplate.m_included.GetCount() > 0)
            starting.CopyFrom(m_ownTemplate);
        else if (!starting.IsPathInIncludedList(m_repositoryPath))
            starting.AddIncludedPath(m_repositoryPath, kNoID);
    } else if (m_templates) {
        // Copied, so that editing leaves the listed template as it was. A position without a
        // template leaves the start empty.
        if (const CMOXBranchTemplate* listed = m_templates->FetchMOXBranchTemplateAt(static_cast<uint32_t>(value)))
            starting.CopyFrom(*listed);
    }
    CMOXEditBranchTemplateDlg editor(this, GetClientDoc(), m_parentBranch, m_repositoryPath, false, &starting);
    if (editor.exec() != QDialog::Accepted) return false;
    CMOXBranchTemplate edited;
    editor.GetBranchTemplate(edited);
    if (!edited.IsValid()) return false;
    // An unchanged listed template needs no own copy. The second condition covers a first use of
    // the new template: accepting the proposed path unchanged equals the start, yet m_ownTemplate
    // is still empty and has to be filled.
    if (!edited.HasSameInclusionsAndExclusions(starting) ||
        (value == kTemplateOwn && m_ownTemplate.m_included.GetCount() == 0)) {
        // Emptied first, so that no old path can remain beside the new ones whatever way CopyFrom
        // fills the lists.
        m_ownTemplate.m_included.ClearEntries();
        m_ownTemplate.m_excluded.ClearEntries();
        m_ownTemplate.CopyFrom(edited);
        return true;
    }
    return false;
}

void CMOXCreateBranchDlg::slotModifyTemplate() {
    // Row 1 is the new template entry: changing a listed template moves the selection to the
    // user's own version of it.
    if (modifyBranchTemplate()) m_comboTemplate->setCurrentIndex(1);
    // Also reached when the editor was cancelled; an own template that is valid and selected then
    // still determines the repository path.
    if (m_ownTemplate.IsValid() && SelectedTemplateValue() == kTemplateOwn)
        UpdateRepositoryPathBasedOnTemplate(m_ownTemplate);
}

// Makes the template's root the repository of the new branch and brings the field and the template
// combo into line with it.
void CMOXCreateBranchDlg::UpdateRepositoryPathBasedOnTemplate(const CMOXBranchTemplate& branchTemplate) {
    CZQString root;
    branchTemplate.GetBranchRootPath(root);
    // An unchanged path needs no new request, and the selected row survives.
    if (SamePath(root, m_repositoryPath, branchTemplate.m_caseSensitive)) return;
    // Set before the refill, which filters templates by this path and derives the mainline from
    // it.
    m_repositoryPath = root;
    m_editRepo->setText(ToShownQString(m_repositoryPath));
    PopulateTemplateCombo();
    // The refill keeps the slot disconnected while it clears the combo, so the Modify button is
    // updated here.
    slotSelectedTemplateChanged(m_comboTemplate->currentIndex());
}

// Fetches the labels and lists those usable for the parent branch. An empty answer is recorded by
// disabling the combo, which slotCreateBasedOnTypeChanged and accept read as "no labels"; the
// return value is not what they go by.
bool CMOXCreateBranchDlg::PopulateLabelCombo(bool includeHidden) {
    m_comboLabel->clear();
    m_labels.reset();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return true;
    CMOXEnhancedLabelList* list = nullptr;
    bool pending = false;
    // As with the templates, the raw list must be freed on failure and is owned by m_labels on
    // success.
    if (comms->GetEnhancedLabelList(list, pending, Mainline(), m_parentBranch, CZQString()) != 0) {
        delete list;
        return false;
    }
    m_labels.reset(list);
    if (!list) return true;
    if (list->GetCount() == 0) {
        // The placeholder takes row 0, so the combo has a selection here although nothing can be
        // chosen. That is why accept also tests whether it is enabled.
        m_comboLabel->addItem(Tr(kNoLabelsEntry));
        m_comboLabel->setCurrentIndex(0);
        m_comboLabel->setEnabled(false);
        m_buttonSelectLabel->setEnabled(false);
        return false;
    }
    // Undoes the disabling from an earlier empty answer.
    m_comboLabel->setEnabled(true);
    m_buttonSelectLabel->setEnabled(true);
    if (!m_labelEntries) m_labelEntries.reset(new CZQDropdownData());
    m_labelEntries->ClearEntries();
    const QString global = QString::fromUtf8(kGlobalLabelPrefix);
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        const CMOXEnhancedLabel* label = list->FetchMOXLabelAt(i);
        // Hidden labels are listed only on request, which slotSelectLabel makes when the chosen
        // label is not among the visible ones.
        if (!label || (label->m_hidden && !includeHidden)) continue;
        const QString branch = ToQString(label->m_branch);
        // Keeps labels whose branch text begins with the global prefix or equals the parent branch
        // exactly, case included. For parent "Main", a label on "main" or "Main2" is dropped.
        if (!branch.startsWith(global) && branch != ToQString(m_parentBranch)) continue;
        m_labelEntries->AddEntry(label->GetDBRecordID(), label->m_name);
    }
    AddShownNames(m_comboLabel, *m_labelEntries);
    // Labels exist but none fits this branch: the combo stays enabled with nothing selected, so
    // accept answers with kNoLabel, not kNoLabels.
    if (m_labelEntries->GetCount() == 0) m_comboLabel->setCurrentIndex(-1);
    return true;
}

void CMOXCreateBranchDlg::slotSelectLabel() {
    // The selector gets a clone, so m_labels stays with this dialog whatever happens to the other
    // list.
    const CMOXLabelChoice choice = MOXOpeners::Ask<CMOXLabelSelector>(GetClientDoc(), this, Mainline(),
                                                                     m_parentBranch, m_labels ? m_labels->Clone() : nullptr);
    // A cancelled selector may still have changed labels, so the combo is then read again.
    if (!choice.accepted) {
        if (choice.changed) PopulateLabelCombo(false);
        return;
    }
    uint32_t index = m_labelEntries ? m_labelEntries->FindIndexOfText(choice.name) : 0;
    // Position 0 means not found. The label may be hidden or newer than the list, so the combo is
    // refilled with hidden labels included and searched once more.
    if (index == 0) {
        PopulateLabelCombo(true);
        index = m_labelEntries ? m_labelEntries->FindIndexOfText(choice.name) : 0;
    }
    // Positions count from 1 and rows from 0: position 3 selects row 2. A label still not found
    // gives -1, which clears the selection and makes accept refuse.
    m_comboLabel->setCurrentIndex(static_cast<int>(index) - 1);
}

void CMOXCreateBranchDlg::slotCreateBasedOnTypeChanged(int index) {
    m_stackCreateBasedOnType->setCurrentIndex(index);
    m_stackIncludeRemoved->setCurrentIndex(index == kBasisLatest ? 0 : 1);
    // Labels are read anew each time this basis is chosen.
    if (index == kBasisLabel) PopulateLabelCombo(false);
    // Evaluated after the fill, which sets the enabled state. Only the label basis can block OK,
    // so changing to another basis frees it again.
    const bool blocked = index == kBasisLabel && !m_comboLabel->isEnabled();
    m_buttonOK->setEnabled(!blocked);
    m_checkIncludeRemoved->setEnabled(!blocked);
}

void CMOXCreateBranchDlg::slotBranchTypeChanged(const QString& type) {
    // A snapshot must copy the custom fields, so that choice is set and both buttons are locked.
    // Going back to another type unlocks them but leaves copying selected.
    if (type == ToQString(GetBranchTypeNameFromType(2))) {
        m_radioCopyAll->setChecked(true);
        m_radioSetDefault->setEnabled(false);
        m_radioCopyAll->setEnabled(false);
    } else {
        m_radioSetDefault->setEnabled(true);
        m_radioCopyAll->setEnabled(true);
    }
}

// Replaces QDialog::accept. Each failed check returns without calling the base class, which keeps
// the dialog open; the checks come first, so nothing is sent for refused input.
void CMOXCreateBranchDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    QString typed = m_editNewBranch->text().trimmed();
    const CZQString name = CZQStringFromQString(typed);
    CZQString comments = CZQStringFromQString(m_editComments->toPlainText());
    // Only trailing spaces go, so a comment of nothing but spaces counts as empty in the required
    // comment check.
    comments.TrimRightAscii(" ");
    const int basis = m_comboCreateBasedOnType->currentIndex();
    // Returns nothing, which lets each check show its message and leave accept in a single
    // statement.
    const auto refuse = [this](const char* text) { VRMessageBox(CZQString(text), this, QMessageBox::Warning); };
    if (typed.isEmpty()) return refuse(kNoName);
    if (basis == kBasisLabel && m_comboLabel->currentIndex() < 0) return refuse(kNoLabel);
    if (basis == kBasisLabel && !m_comboLabel->isEnabled()) return refuse(kNoLabels);
    QDateTime entered = m_dtTimestamp->dateTime();
    // Drops the milliseconds, so 10:15:30.400 is compared as 10:15:30, the same whole seconds that
    // go into the request below.
    entered.setTime(QTime(entered.time().hour(), entered.time().minute(), entered.time().second()));
    if (basis == kBasisTimestamp && entered > QDateTime::currentDateTime()) return refuse(kFutureTimestamp);
    if (typed.contains(QLatin1Char(':')) || typed.contains(QLatin1Char('"'))) return refuse(kBadCharacters);
    // Nothing to send without a type the user may create.
    if (m_comboBranchType->currentIndex() < 0) return refuse(kNoType);
    // The check tells the user itself, so no further message is shown here.
    if (doc && !doc->ClientCache()->VerifyAndReportRequiredComments(comments.GetSafeStringPtr(), this, Mainline(),
                                                                    kCommentForBranchActions))
        return;
    // Set only after the checks, so their message boxes do not appear under a wait cursor.
    CVRChangeCursor wait(Qt::WaitCursor);
    CMOXNewBranch branch;
    branch.name = name;
    branch.parentBranch = m_parentBranch;
    branch.comment = comments;
    const QString type = m_comboBranchType->currentText();
    // Decided by name, since rows depend on rights: a user who may create only snapshots and
    // workspaces has type 2 in row 0 and type 0 in row 1. Any other name counts as type 1.
    branch.branchType = type == ToQString(GetBranchTypeNameFromType(2)) ? 2
                        : type == ToQString(GetBranchTypeNameFromType(0)) ? 0
                                                                           : 1;
    branch.copyCustomFields = m_radioCopyAll->isChecked();
    // Fills only the field of the chosen basis. For the latest version the request keeps its
    // initial values, including the one for removed files.
    switch (basis) {
        case kBasisTimestamp: {
            const QDate d = entered.date();
            const QTime t = entered.time();
            // The field shows local time; the request carries GMT.
            branch.timestamp.SetGMTDateTimeFromLocal(
                static_cast<short>(d.year()), static_cast<short>(d.month()), static_cast<short>(d.day()),
                static_cast<short>(t.hour()), static_cast<short>(t.minute()), static_cast<short>(t.second()));
            branch.includeRemovedFiles = m_checkIncludeRemoved->isChecked();
            break;
        }
        case kBasisLabel:
            // The raw name is sent, not the displayed text, which can differ from it.
            branch.label = CurrentRawName(*m_comboLabel);
            branch.includeRemovedFiles = m_checkIncludeRemoved->isChecked();
            break;
        case kBasisState:
            // None selected (the states could not be read): 0.
            branch.stateId = m_comboState->currentIndex() < 0 ? 0 : m_comboState->currentData().toUInt();
            branch.includeRemovedFiles = m_checkIncludeRemoved->isChecked();
            break;
        default:
            break;
    }
    const int templateValue = SelectedTemplateValue();
    // This pointer refers into m_templates, so the template combo must not be refilled between
    // here and the end of the create call.
    if (templateValue > 0 && m_templates) {
        branch.branchTemplate = m_templates->FetchMOXBranchTemplateAt(static_cast<uint32_t>(templateValue));
    } else if (templateValue == kTemplateOwn) {
        // The new template entry was selected but never edited, so the editor is opened now. The
        // wait cursor is lifted while it is shown.
        if (m_ownTemplate.m_included.GetCount() == 0) {
            wait.UnsetOverrideCursor();
            // Without a template to use, the user returns to the dialog and nothing is sent.
            if (!modifyBranchTemplate()) return;
            wait.SetOverrideCursor(Qt::WaitCursor);
            UpdateRepositoryPathBasedOnTemplate(m_ownTemplate);
        }
        branch.branchTemplate = &m_ownTemplate;
    }
    // Read only now, because the template step above can still change the path.
    branch.repository = m_repositoryPath;
    CMOXProgressDlg progress(this, CZQString(kTitle), false, g_ppixmapCreateBranch);
    progress.setLabelText(Tr("Creating branch..."));
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // A missing connection object is turned into a general error, so it takes the same reporting
    // path as a refusal by the server.
    const CMOXResult result =
        comms ? MOXCreateBranch(*comms, branch, &progress) : CMOXResult::Of(kCmdStatusGeneralError);
    // The progress window and the wait cursor both end before any failure message opens.
    MOXCloseBranchMoveProgress(progress);
    wait.UnsetOverrideCursor();
    // A failure with its own text is told here and ends the attempt; one without text goes on to
    // the status message below.
    if (!result.Ok() && !result.text.IsEmpty()) {
        MOXTellFailureText(doc, this, result.text, result, QMessageBox::Warning);
        return;
    }
    MOXShowStatusFailure(this, CZQString(kErrorPrefix), result);
    if (!result.Ok()) return;
    // A good result needs a connection object and therefore a document, so the pointer needs no
    // check here.
    doc->ClientCache()->GetSecurity(this, true);
    // Stored only after success, so a name from a failed attempt is never recorded.
    m_resultName = name;
    QDialog::accept();
}
