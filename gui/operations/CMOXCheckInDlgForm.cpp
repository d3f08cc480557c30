// The check-in dialog's form, set-up and run; the engine is CMOXCheckInDlg.cpp.
#include <QCheckBox>
#include <QIcon>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTextEdit>

#include <string>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXCheckinForm.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/MOXRepositoryWorkingDir.h"
#include "gui/run/CMOXDesktopCheckin.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXState.h"
#include "records/CRepositoryObj.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

const char* const kMOXCheckInAttachChangelistErrorPrefix = "Error attaching changelist to %DFLS_L%: ";
const char* const kMOXCheckInNoFilesText = "There are no files to check in.";
const char* const kMOXCheckInSkipAutoMergeQuestion =
    "If a file has been simultaneously checked out by multiple users, the server auto-merge attempts to merge "
    "your changes. \nSkipping the server auto-merge may result in other users' changes being discarded. \nAre you "
    "sure you want to do this?";
const char* const kMOXCheckInNoWorkingDirectoryText =
    "The selected files cannot be checked in because a working directory is not set.";
const char* const kMOXCheckInSomeWithoutWorkingDirectoryQuestion =
    "Some of the selected files will not be checked in because a working directory is not set. Do you want to "
    "continue?";
const char* const kMOXCheckInNothingToAttachText = "There are no files to attach to.";
const char* const kMOXCheckInOtherLocationQuestion =
    "The file was checked out from a different location.\n\nFile:                          %s\nChecked out from:   "
    "%s\nChecking in from:     %s\n\nDo you want to continue?";
const char* const kMOXCheckInOtherComputerQuestion =
    "The file was checked out from a different computer.\n\nFile:                          %s\nChecked out from:   "
    "%s on %s\nChecking in from:     %s on %s\n\nDo you want to continue?";
const char* const kMOXCheckInOtherLocationAndComputerQuestion =
    "The file was checked out from a different location on a different computer.\n\nFile:                          "
    "%s\nChecked out from:   %s on %s\nChecking in from:     %s on %s\n\nDo you want to continue?";
const char* const kMOXCheckInHandleLocalTexts[4] = {"Get file after check in", "Keep checked out",
                                                    "Leave local copy as is", "Remove local copy"};

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CheckIn", text); }

// The security command of changing a file's workflow state.
constexpr uint32_t kMOXChangeStateCommand = 72;

CMOXProgressiveDisclosureControl* Section(QWidget* parent, const char* name, const char* title) {
    auto* section = new CMOXProgressiveDisclosureControl(parent, name, Tr(title));
    section->setFocusPolicy(Qt::TabFocus);
    return section;
}

}  // namespace

CMOXCheckinForm::CMOXCheckinForm(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                                 const CMOXFileListObj* repositoryItem, bool multiRepository,
                                 const CZQString& mainline)
    : CMOXDialog(doc, kMOXDialogType_CheckIn, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_branch(branch),
      m_repositoryItem(repositoryItem),
      m_multiRepository(multiRepository) {
    setModal(true);
    BuildForm();
    m_changelist.reset(new CMOXChangelistOptionGroup(doc, m_checkCheckInChangelist, m_comboChangelistName,
                                                     m_checkShowPendingChangelistsAfter, m_frameChangelist));
    m_label.reset(new CMOXLabelOptionGroup(doc, m_checkLabel, m_comboLabel, m_buttonSelectLabel, m_checkReplaceLabel,
                                           Mainline(), m_branch));
    m_state.reset(new CMOXStateOptionGroup(m_widgetWorkflow, m_checkChangeState, m_comboState));
    m_codeReview.reset(new CMOXCodeReviewOptionGroup(doc, m_checkAddToCodeReview, m_comboCodeReview,
                                                     m_buttonSelectCodeReview, Mainline()));
    m_attach.reset(new CMOXAttachOptionGroup(doc, m_buttonIntegrateWithZQ));
    InitializeCtrls();
}

CMOXCheckinForm::~CMOXCheckinForm() {
    if (m_fileList) m_fileList->EmptyListAndDeleteContents();
    delete m_fileList;
}

CMOXCheckInDlg::CMOXCheckInDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                               const CMOXFileListObj* repositoryItem, bool multiRepository,
                               const CZQString& mainline)
    : CMOXCheckinForm(parent, doc, branch, repositoryItem, multiRepository, mainline) {
    if (AttachOffered())
        connect(m_buttonIntegrateWithZQ, &QPushButton::clicked, this, &CMOXCheckInDlg::slotIntegrateWithVUDur);
    connect(m_buttonSelectCodeReview, &QPushButton::clicked, this, &CMOXCheckInDlg::slotSelectCodeReview);
    connect(m_buttonDiff, &QPushButton::clicked, this, &CMOXCheckInDlg::slotDoDiff);
    connect(m_checkRecursive, &QCheckBox::toggled, this, &CMOXCheckInDlg::slotRecursiveToggle);
}

CMOXCheckInDlg::~CMOXCheckInDlg() = default;

void CMOXCheckinForm::BuildForm() {
    setObjectName(QStringLiteral("CheckIn"));
    setAccessibleName(Tr("Check in dialog"));
    setAccessibleDescription(Tr("Use this dialog to check in files"));
    resize(648, 732);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_editBranch = WithAccessibleTexts(new QLineEdit(this), "Branch text", "display the branch");
    m_editFiles = WithAccessibleTexts(new QLineEdit(this), "Files text", "display files");
    m_labelBranch = FormLabel(this, "Branch:", m_editBranch, Qt::AlignRight);
    m_labelFiles = FormLabel(this, "Files:", m_editFiles, Qt::AlignRight);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelFiles, 1, 0);
    grid->addWidget(m_editFiles, 1, 1);
    m_editComments = WithAccessibleTexts(new QTextEdit(this), "Comments editable text", "Enter comments");
    m_editComments->setTabChangesFocus(true);
    m_editComments->setAcceptRichText(false);
    m_labelComments = FormLabel(this, "&Comments:", m_editComments, Qt::AlignLeft);
    grid->addWidget(m_labelComments, 2, 0, 1, 2);
    grid->addWidget(m_editComments, 3, 0, 1, 2);
    m_checkApplyCommentsToAll = FormCheckBox(this, "&Apply comments to all", "apply comments to all check box",
                                             "apply comments to all files");
    grid->addWidget(m_checkApplyCommentsToAll, 4, 0, 1, 2);

    m_frameChangelist = Section(this, "m_frameChangelist", "Changelist options");
    QGridLayout* changelistGrid = SectionGrid(m_frameChangelist, "gridLayoutChangelist");
    changelistGrid->setColumnStretch(1, 1);
    m_checkCheckInChangelist = FormCheckBox(m_frameChangelist, "Chec&k in as part of the following changelist:",
                                            "check in as part of the following changelist check box",
                                            "Check in as part of the following changelist");
    m_comboChangelistName = WithAccessibleTexts(new QComboBox(m_frameChangelist),
                                                "check in as part of the following changelist combo box",
                                                "Select changelist");
    m_checkShowPendingChangelistsAfter =
        FormCheckBox(m_frameChangelist, "View &pending changelists after check in",
                     "view pending changelists after check in check box", "View pending changelists after check in");
    changelistGrid->addWidget(m_checkCheckInChangelist, 0, 0);
    changelistGrid->addWidget(m_comboChangelistName, 0, 1);
    changelistGrid->addWidget(m_checkShowPendingChangelistsAfter, 1, 0, 1, 2);
    grid->addWidget(m_frameChangelist, 5, 0, 1, 2);

    m_frameCodeReview = Section(this, "m_frameCodeReview", "Code review options");
    QGridLayout* reviewGrid = SectionGrid(m_frameCodeReview, "gridLayoutCodeReview");
    reviewGrid->setColumnStretch(1, 1);
    m_checkAddToCodeReview = FormCheckBox(m_frameCodeReview, "Add new version to code review:",
                                          "add new version to code review check box", "Add to code review");
    m_comboCodeReview = WithAccessibleTexts(new CMOXComboBox(m_frameCodeReview), "code review combo box",
                                            "Select code review");
    m_buttonSelectCodeReview = WithAccessibleTexts(new QPushButton(Tr("Select..."), m_frameCodeReview),
                                                   "select code review push button", "Select a code review");
    reviewGrid->addWidget(m_checkAddToCodeReview, 0, 0);
    reviewGrid->addWidget(m_comboCodeReview, 0, 1);
    reviewGrid->addWidget(m_buttonSelectCodeReview, 0, 2);
    grid->addWidget(m_frameCodeReview, 6, 0, 1, 2);

    m_frameHandleLocal = Section(this, "m_frameHandleLocal", "Local file options");
    QGridLayout* localGrid = SectionGrid(m_frameHandleLocal, "gridLayoutLocal");
    m_comboHandleLocalFiles = WithAccessibleTexts(new QComboBox(m_frameHandleLocal), "handle local files combo box",
                                                  "what happens to the local files");
    m_labelHandleLocalFiles = FormLabel(m_frameHandleLocal, "&Handle local files:", m_comboHandleLocalFiles,
                                        Qt::AlignLeft);
    m_stackMakeWritable = new QStackedWidget(m_frameHandleLocal);
    m_stackMakeWritable->addWidget(new QWidget(m_stackMakeWritable));
    m_checkMakeWritable = FormCheckBox(m_stackMakeWritable, "Make files &writable", "make files writable check box",
                                       "make files writable");
    m_stackMakeWritable->addWidget(m_checkMakeWritable);
    m_stackMakeWritable->setCurrentIndex(1);
    localGrid->addWidget(m_labelHandleLocalFiles, 0, 0);
    localGrid->addWidget(m_comboHandleLocalFiles, 0, 1);
    localGrid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    localGrid->addWidget(m_stackMakeWritable, 1, 0, 1, 3);
    grid->addWidget(m_frameHandleLocal, 7, 0, 1, 2);

    BuildAdvancedSection(grid);
    grid->setRowStretch(3, 1);

    m_checkRecursive = FormCheckBox(this, "&Recursive", "recursive check box", "recursive");
    m_buttonDiff = WithAccessibleTexts(new QPushButton(Tr("&Differences"), this), "differences push button",
                                       "Show the differences of the file");
    m_buttonIntegrateWithZQ = WithAccessibleTexts(new QPushButton(Tr("Attach t&o %INTG_L%..."), this),
                                                  "attach push button", "Attach the files to issues");
    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, FormText("ok push button"), FormText("Check in files"));
    m_buttonOK->setDefault(true);
    m_buttonCancel =
        MOXRowButton(this, Tr("Cancel"), nullptr, FormText("cancel push button"), FormText("Cancel the check in"));
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kSpacer,
                                 {m_checkRecursive, m_buttonDiff, m_buttonIntegrateWithZQ}),
                    9, 0, 1, 2);
}

void CMOXCheckinForm::BuildAdvancedSection(QGridLayout* grid) {
    m_frameAdvanced = Section(this, "m_frameAdvanced", "Advanced options");
    QGridLayout* advancedGrid = SectionGrid(m_frameAdvanced, "gridLayoutAdvanced");
    advancedGrid->setColumnStretch(1, 1);
    m_widgetWorkflow = new QWidget(m_frameAdvanced);
    m_widgetWorkflow->setObjectName(QStringLiteral("m_widgetWorkflow"));
    auto* workflow = new QHBoxLayout(m_widgetWorkflow);
    workflow->setContentsMargins(0, 0, 0, 0);
    m_checkChangeState = FormCheckBox(m_widgetWorkflow, "Change s&tate when version updated:",
                                      "change state check box", "change the state when the version is updated");
    m_comboState = WithAccessibleTexts(new QComboBox(m_widgetWorkflow), "state combo box", "Select state");
    workflow->addWidget(m_checkChangeState);
    workflow->addWidget(m_comboState, 1);
    m_checkLabel = FormCheckBox(m_frameAdvanced, "&Label:", "label check box", "label the new versions");
    m_comboLabel = WithAccessibleTexts(new QComboBox(m_frameAdvanced), "label combo box", "Select label");
    m_comboLabel->setEditable(false);
    m_buttonSelectLabel = WithAccessibleTexts(new QPushButton(Tr("&Select..."), m_frameAdvanced),
                                              "select label push button", "Select a label");
    m_checkReplaceLabel = FormCheckBox(m_frameAdvanced, "Updat&e label with selected version",
                                       "update label check box", "move the label to the new version");
    m_checkSkipServerAutoMerge = FormCheckBox(m_frameAdvanced, "Sk&ip server auto-merge",
                                              "skip server auto-merge check box", "skip server auto-merge");
    m_checkAllowNULLCheckIn =
        FormCheckBox(m_frameAdvanced, "&Update version even if no change is made",
                     "update version even if no change is made check box", "update version even if unchanged");
    advancedGrid->addWidget(m_widgetWorkflow, 0, 0, 1, 3);
    advancedGrid->addWidget(m_checkLabel, 1, 0);
    advancedGrid->addWidget(m_comboLabel, 1, 1);
    advancedGrid->addWidget(m_buttonSelectLabel, 1, 2);
    advancedGrid->addWidget(m_checkReplaceLabel, 2, 0, 1, 3);
    advancedGrid->addWidget(m_checkSkipServerAutoMerge, 3, 0, 1, 3);
    advancedGrid->addWidget(m_checkAllowNULLCheckIn, 4, 0, 1, 3);
    grid->addWidget(m_frameAdvanced, 8, 0, 1, 2);
}

CZQString CMOXCheckinForm::Mainline() const {
    if (!m_mainline.IsEmpty()) return m_mainline;
    if (m_repositoryItem) return MOXMainlineOf(m_repositoryItem->m_repositoryPath);
    const CMOXFileListObj* first = m_fileList ? m_fileList->FetchMOXFileListObjAt(1) : nullptr;
    return first ? MOXMainlineOf(first->m_repositoryPath) : CZQString();
}

CZQString CMOXCheckinForm::Repository() const {
    if (m_repositoryItem) return m_repositoryItem->m_repositoryPath;
    const CMOXFileListObj* first = m_fileList ? m_fileList->FetchMOXFileListObjAt(1) : nullptr;
    return first ? first->m_repositoryPath : CZQString();
}

void CMOXCheckinForm::InitializeCtrls() {
    setWindowTitle(Tr("Check In Files"));
    if (g_ppixmapCheckIn) setWindowIcon(*g_ppixmapCheckIn);
    for (const char* text : kMOXCheckInHandleLocalTexts) m_comboHandleLocalFiles->addItem(Tr(text));
    connect(m_comboHandleLocalFiles, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCheckinForm::slotHandleLocalFilesOptionChanged);
    m_frameChangelist->Init(Tr("Changelist options"), this);
    m_frameCodeReview->Init(Tr("Code review options"), this);
    m_frameHandleLocal->Init(Tr("Local file options"), this);
    m_frameAdvanced->Init(Tr("Advanced options"), this);
    CMOXClientDoc* doc = GetClientDoc();
    const std::shared_ptr<CMOXMainlineOptions> mainlineOptions =
        doc ? doc->ClientCache()->GetMainlineOptions(Mainline(), true, this) : nullptr;
    if (!mainlineOptions || !mainlineOptions->GetAllowStateChangeOnCheckin()) m_widgetWorkflow->hide();
    QtReplaceIntegrationFieldCode(m_buttonIntegrateWithZQ, doc);
    if (!AttachOffered()) m_buttonIntegrateWithZQ->hide();
    m_checkRecursive->setEnabled(m_recursiveMode);
    m_checkApplyCommentsToAll->setChecked(true);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, true);
    SetQtWidgetReadOnly(m_editFiles, background, true);
    m_editBranch->setText(ToShownQString(m_branch));
    if (doc) {
        const CMOXDialogDefaults& defaults = doc->GetUserOptions().GetDialogDefaults();
        m_checkApplyCommentsToAll->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInApplyToAll));
        m_checkMakeWritable->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInMakeWritable));
        m_checkAllowNULLCheckIn->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInAllowNull));
        m_checkSkipServerAutoMerge->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInSkipAutoMerge));
        m_checkAddToCodeReview->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInCodeReview));
        const int local = m_comboHandleLocalFiles->findText(ToQString(defaults.GetCheckInHandleLocal()));
        m_comboHandleLocalFiles->setCurrentIndex(local < 0 ? 0 : local);
        m_changelist->SetUp(Mainline());
    }
    m_codeReview->PopulateCodeReviewComboBox(m_codeReview->RemembersLast() && doc
                                                 ? doc->GetSettings().rememberLastCodeReviewID
                                                 : 0xFFFFFFFFu);
    connect(m_checkAddToCodeReview, &QCheckBox::toggled, this, &CMOXCheckinForm::slotAddToCodeReviewToggled);
    slotAddToCodeReviewToggled();
    if (g_ppixmapDifferences) m_buttonDiff->setIcon(QIcon(*g_ppixmapDifferences));
    m_buttonDiff->hide();
    m_buttonDiff->setEnabled(false);
    connect(m_checkCheckInChangelist, &QCheckBox::toggled, this,
            [this](bool) { slotCheckInChangelistToggled(kMOXNoChangelist); });
    slotCheckInChangelistToggled(m_changelist->FirstSelection());
    connect(m_checkChangeState, &QCheckBox::toggled, this, [this](bool) {
        if (m_stateFollowsBox) ChangeStateToggled();
    });
    slotCheckInChangeStateToggled();
    m_label->SetUp(this);
    connect(m_checkLabel, &QCheckBox::toggled, this, &CMOXCheckinForm::slotCheckInLabelToggled);
    connect(m_buttonSelectLabel, &QPushButton::clicked, this, &CMOXCheckinForm::slotSelectLabel);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* button : {m_buttonOK, m_buttonCancel}) SetQtMacSizeFix(button);
    connect(m_buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    slotHandleLocalFilesOptionChanged(m_comboHandleLocalFiles->currentIndex());
}

void CMOXCheckinForm::slotHandleLocalFilesOptionChanged(int item) {
    if (item < 0 || item > kRemoveLocalCopy) return;
    if (item == kKeepCheckedOut) {
        if (!m_checkMakeWritable->isChecked()) m_makeWritableForced = true;
        m_checkMakeWritable->setChecked(true);
        m_checkMakeWritable->setEnabled(false);
        m_stackMakeWritable->setCurrentIndex(1);
        return;
    }
    if (item == kRemoveLocalCopy) {
        m_checkMakeWritable->setChecked(false);
        m_stackMakeWritable->setCurrentIndex(0);
    } else {
        m_stackMakeWritable->setCurrentIndex(1);
        if (m_makeWritableForced) m_checkMakeWritable->setChecked(false);
    }
    m_makeWritableForced = false;
    m_checkMakeWritable->setEnabled(true);
}

void CMOXCheckinForm::slotCheckInChangelistToggled(uint32_t select) {
    m_changelist->Load(m_branch, Mainline(), select);
    m_changelist->Toggled(false, CZQString(), this);
}

void CMOXCheckinForm::slotCheckInLabelToggled() { m_label->Toggled(); }

void CMOXCheckinForm::slotSelectLabel() { m_label->SelectLabel(this); }

void CMOXCheckinForm::slotAddToCodeReviewToggled() { m_codeReview->Toggled(); }

void CMOXCheckinForm::slotSelectCodeReview() { m_codeReview->SelectCodeReview(this); }

void CMOXCheckinForm::slotCheckInChangeStateToggled() {
    if (!m_checkChangeState->isChecked()) {
        m_comboState->clear();
        m_comboState->setEnabled(false);
        return;
    }
    CMOXClientDoc* doc = GetClientDoc();
    uint32_t current = 0;
    CMOXStateList* states = nullptr;
    if (doc && m_recursiveMode) {
        states = doc->GetValidOverrideStates(m_fileList, CMOXClientDoc::kStateOfEachFile);
    } else if (doc && m_fileList) {
        // The repository's row in front of the files names their workflow.
        std::unique_ptr<CMOXFileList> fetched;
        const CMOXFileListObj* repository = m_repositoryItem;
        if (!repository) {
            CMOXFileList* raw = nullptr;
            if (doc->Comms()->GetRepository(Repository(), m_branch, raw) == kCmdStatusOK) fetched.reset(raw);
            else delete raw;
            repository = fetched ? fetched->FetchMOXFileListObjAt(1) : nullptr;
        }
        if (repository) m_fileList->InsertItemsAt(1, 1, &repository);
        states = doc->GetValidDestStates(m_fileList, CMOXClientDoc::kStateOfEachFile, &current, true);
        if (repository) m_fileList->RemoveItemsAt(1, 1);
        if (fetched) fetched->EmptyListAndDeleteContents();
    }
    uint32_t position = 0;
    if (states) states->FindStateWithStateID(current, &position);
    m_state->SetUp(states, position > 0 ? static_cast<int>(position) - 1 : 0);
    m_state->Toggled();
}

void CMOXCheckinForm::slotRecursiveToggle() {
    if (m_recursiveMode) ShowFiles();
    slotCheckInChangeStateToggled();
    EnableAttach();
}

void CMOXCheckinForm::EnableAttach() {
    m_buttonIntegrateWithZQ->setEnabled(!m_attachPoliciesAllDisabled || m_checkRecursive->isChecked());
}

void CMOXCheckInDlg::slotIntegrateWithVUDur() {
    if (FileCount() == 0 && !m_recursiveMode) {
        VRMessageBox(CZQString(kMOXCheckInNothingToAttachText), this, QMessageBox::NoIcon);
        return;
    }
    if (!m_attach->Attach(this, m_branch, Repository(), m_fileList, m_editComments, CZQString("Cancel Check In")))
        reject();
}

void CMOXCheckinForm::SetLabelControls(const CZQString& label, unsigned char replace) { m_label->Preset(label, replace); }

void CMOXCheckinForm::SetStateControls(uint32_t stateId) {
    // Checking the box fills the states before one is chosen.
    m_checkChangeState->setChecked(stateId != 0 && stateId != 0xFFFFFFFFu);
    m_state->Preset(stateId);
}

void CMOXCheckinForm::SetCodeReviewControls(uint32_t id) {
    m_codeReview->Preset(id);
    m_codeReview->Toggled();
}

void CMOXCheckinForm::SetEditChangelistEvent(uint32_t changelistId, const CMOXAttachActionList& actions) {
    m_changelist->LockTo(changelistId, m_branch, Mainline());
    m_attach->AttachActions().CopyFrom(actions);
    m_buttonIntegrateWithZQ->hide();
}

void CMOXCheckinForm::slotExternalProcessComplete() {
    if (GetClientDoc()) GetClientDoc()->KillExternalProcess();
}

bool CMOXCheckinForm::AttachOffered() const {
    CMOXClientDoc* doc = GetClientDoc();
    return doc && (doc->IsVUDurIntegrationEnabled() || doc->IsExternalIssuePluginActive());
}

bool CMOXCheckinForm::event(QEvent* event) {
    if (GetConfiguration() && event->type() == QEvent::Hide && m_changelist) {
        m_changelist->Remember();
        m_codeReview->Remember();
    }
    return CMOXDialog::event(event);
}

bool CMOXCheckinForm::WasDoneRecursively() const { return m_checkRecursive->isChecked(); }

uint32_t CMOXCheckinForm::FileCount() const {
    uint32_t files = 0;
    for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i)) files += item->IsFile() ? 1 : 0;
    return files;
}

void CMOXCheckinForm::SetFilesToCheckin(const CMOXFileList* list) {
    if (m_fileList) m_fileList->EmptyListAndDeleteContents();
    delete m_fileList;
    m_fileList = list ? list->Clone() : nullptr;
    if (m_mainline.IsEmpty() && !m_repositoryItem && !Mainline().IsEmpty()) {
        // The label and code review groups were set up without a mainline:
        // they take the first file's.
        m_mainline = Mainline();
        m_comboLabel->clear();
        m_label.reset(new CMOXLabelOptionGroup(GetClientDoc(), m_checkLabel, m_comboLabel, m_buttonSelectLabel,
                                               m_checkReplaceLabel, m_mainline, m_branch));
        m_label->SetUp(this);
        m_codeReview.reset(new CMOXCodeReviewOptionGroup(GetClientDoc(), m_checkAddToCodeReview, m_comboCodeReview,
                                                         m_buttonSelectCodeReview, m_mainline));
        m_codeReview->PopulateCodeReviewComboBox(m_comboCodeReview->currentData().toUInt());
        m_codeReview->Toggled();
    }
    m_missingWorkingDirectory = false;
    CMOXClientDoc* doc = GetClientDoc();
    const uint32_t given = FileCount();
    if (doc && m_fileList) {
        // The mainline's options and the branch are read for the first file
        // that another user holds.
        bool asked = false, withoutCheckout = false;
        uint32_t branchId = 0xFFFFFFFFu;
        for (uint32_t i = m_fileList->GetCount(); i >= 1; --i) {
            CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i);
            if (!item || item->IsRepository() || doc->IsFileCheckedOutByMe(item)) continue;
            if (!asked) {
                asked = true;
                const std::shared_ptr<CMOXMainlineOptions> options =
                    doc->ClientCache()->GetMainlineOptions(Mainline(), true, this);
                withoutCheckout = options && options->GetAllowCheckinWithoutCheckout();
                CMOXBranchTreeModel* branches =
                    doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
                if (branches) branchId = branches->FindBranchIDByName(m_branch, Mainline());
            }
            CZQString folder;
            const bool mapped = withoutCheckout &&
                                doc->ClientCache()->GetLocalWorkingDirectory(item->m_repositoryPath, false, branchId,
                                                                             folder) &&
                                !folder.IsEmpty();
            if (mapped) {
                // Checked in as if checked out to the repository's working directory.
                item->m_checkoutLocation = folder;
                item->m_flags |= CMOXFileListObj::kFlagCheckedOut;
                continue;
            }
            m_missingWorkingDirectory = m_missingWorkingDirectory || withoutCheckout;
            delete item;
            m_fileList->RemoveItemsAt(1, i);
        }
    }
    const uint32_t files = FileCount();
    m_noFiles = given > 0 && files == 0;
    m_checkApplyCommentsToAll->setEnabled(files != 1);
    m_buttonDiff->setVisible(files == 1);
    m_buttonDiff->setEnabled(files == 1);
    ShowFiles();
}

const CMOXFileListObj* CMOXCheckinForm::SingleFile() const {
    const CMOXFileListObj* single = nullptr;
    for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i) {
        const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i);
        if (!item || !item->IsFile()) continue;
        if (single) return nullptr;
        single = item;
    }
    return single;
}

void CMOXCheckInDlg::slotDoDiff() {
    CMOXClientDoc* doc = GetClientDoc();
    const CMOXFileListObj* file = SingleFile();
    if (!doc || !file) return;
    // The current location, else the check-out folder, else the repository's.
    CZQString folder = file->GetCheckoutWorkDir() ? *file->GetCheckoutWorkDir() : file->m_checkoutLocation;
    if (folder.IsEmpty()) folder = MOXRepositoryWorkingDir(m_repositoryItem);
    CZQString serverPath = file->m_repositoryPath;
    serverPath += "/";
    serverPath += file->m_name;
    CZQString encoding;
    const std::shared_ptr<CMOXMainlineOptions> options =
        doc->ClientCache()->GetMainlineOptions(MOXMainlineOf(file->m_repositoryPath), true, this);
    if (options) options->GetEncodingForFileType(file->m_fileType, encoding);
    CMOXAdvancedDiffDlg diff(doc, m_branch, serverPath, file->m_version, false, folder, false, file->m_fileType,
                             encoding, this);
    diff.DoQuickDiff();
    m_editComments->setFocus();
}

void CMOXCheckinForm::ShowFiles() {
    if (m_recursiveMode && m_repositoryItem) {
        m_editFiles->setText(ToShownQString(m_repositoryItem->m_name.IsEmpty() ? m_repositoryItem->m_repositoryPath
                                                                           : m_repositoryItem->m_name) +
                             " Repository");
        return;
    }
    QStringList names;
    for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i))
            if (item->IsFile())
                names << ToShownQString(item->m_repositoryPath) + "/" + ToShownQString(item->m_name);
    m_editFiles->setText(names.join(", "));
}

int CMOXCheckInDlg::exec() {
    const bool noFiles = !m_fileList || m_fileList->GetCount() == 0;
    if (noFiles && !m_repositoryItem) {
        const bool unmapped = m_missingWorkingDirectory && m_noFiles;
        VRMessageBox(CZQString(unmapped ? kMOXCheckInNoWorkingDirectoryText : kMOXCheckInNoFilesText), this,
                     QMessageBox::NoIcon);
        return 0;
    }
    CMOXClientDoc* doc = GetClientDoc();
    if (noFiles) {
        m_recursiveMode = true;
        m_checkRecursive->setEnabled(true);
        if (doc)
            m_checkRecursive->setChecked(
                doc->GetUserOptions().GetDialogDefaults().GetFlag(CMOXDialogDefaults::kCheckInRecursive));
    }
    ShowFiles();
    if (!ApplyRepositoryPolicies()) return 0;
    CMOXBranchTreeModel* branches =
        doc ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    if (branches && branches->FindBranchIDByName(m_branch, Mainline()) != 0xFFFFFFFFu &&
        !doc->ClientCache()->CanUserDo(Repository(), m_branch, kMOXChangeStateCommand)) {
        m_widgetWorkflow->setEnabled(false);
        m_stateFollowsBox = false;
    }
    if (m_missingWorkingDirectory && m_noFiles) {
        VRMessageBox(CZQString(kMOXCheckInNoWorkingDirectoryText), this, QMessageBox::NoIcon);
        return 0;
    }
    if (m_missingWorkingDirectory &&
        CMOXDesktopPrompt::Ask(this, CZQString(kMOXCheckInSomeWithoutWorkingDirectoryQuestion),
                                      {CVRMessageBox::MBYes, CVRMessageBox::MBNo}) != CVRMessageBox::MBYes)
        return 0;
    if (m_noFiles) {
        VRMessageBox(CZQString(kMOXCheckInNoFilesText), this, QMessageBox::NoIcon);
        return 0;
    }
    ApplyCodeReviewRequirement();
    return CMOXDialog::exec();
}

void CMOXCheckinForm::ListedRepositories(CZQStringList& repositories) const {
    for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i))
            if (!repositories.IsStringInList(item->m_repositoryPath, true))
                repositories.AddStringToList(item->m_repositoryPath);
    if (repositories.GetCount() == 0) repositories.AddStringToList(Repository());
}

void CMOXCheckInDlg::ApplyCodeReviewRequirement() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    CZQStringList repositories;
    ListedRepositories(repositories);
    int32_t requirement = CMOXCodeReviewRepoSettings::kEnable;
    if (!doc->DetermineCodeReviewRequirementForCheckIn(m_branch, repositories, requirement))
        requirement = CMOXCodeReviewRepoSettings::kDisable;
    if (requirement == CMOXCodeReviewRepoSettings::kDisable || requirement == CMOXCodeReviewRepoSettings::kRequire)
        m_codeReview->SetUp(requirement);
}

uint8_t CMOXCheckInDlg::SendNewChangelistActions() {
    return SendChangelistTrackerActions(this, GetClientDoc(), Mainline(), *m_changelist);
}

uint8_t CMOXCheckInDlg::SendChangelistTrackerActions(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                                     const CMOXChangelistOptionGroup& changelist) {
    CMOXAttachActionList* attach = changelist.GetNewAttachActions();
    CMOXFixDefectActionList* fix = changelist.GetNewFixActions();
    if (!doc || changelist.m_chosenId == kMOXNoChangelist || !attach || !fix) return kCmdStatusOK;
    for (uint32_t i = 1; i <= attach->GetCount(); ++i)
        if (CMOXAttachAction* action = attach->GetAttachAction(i)) action->m_changelistID = changelist.m_chosenId;
    doc->ProcessPendingAttachments(parent, *attach, CMOXFixDefectActionList(), 0);
    if (fix->GetCount() == 0) return kCmdStatusOK;
    const CMOXResult result = doc->Comms()->SaveBrindelEventActionsToChangelist(fix, mainline, changelist.m_chosenId);
    CZQString prefix(kMOXCheckInAttachChangelistErrorPrefix);
    MOXShowFailure(parent, doc->ReplaceRenamableFieldCodesInCZQString(prefix), result);
    return result.status;
}

bool CMOXCheckInDlg::ApplyRepositoryPolicies() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return true;
    std::unique_ptr<CRepositoryObjStub> policies;
    CMOXConnectionScope connection(*doc);
    CMOXResult result = doc->Comms()->ResultOf(connection.Status());
    if (connection.IsConnected()) {
        result = doc->Comms()->GetRepositoryPolicies(Repository(), m_branch, policies);
        connection.Release();
    }
    if (!result.Ok()) {
        MOXShowFailure(this, CZQString(kMOXCheckInErrorPrefix), result);
        return false;
    }
    const CRepositoryObjStub* repository = policies.get();
    if (!repository || m_multiRepository) return true;
    const CMOXZQProRepositoryIntegration& integration = repository->GetVUDurIntegrationSettings();
    m_attachPoliciesAllDisabled = integration.m_defectMode == CMOXZQProRepositoryIntegration::kDisabled &&
                                  integration.m_testCaseMode == CMOXZQProRepositoryIntegration::kDisabled &&
                                  integration.m_requirementMode == CMOXZQProRepositoryIntegration::kDisabled;
    EnableAttach();
    const int32_t policy = repository->GetCodeReviewSettings().m_onCheckin;
    if (policy == CMOXCodeReviewRepoSettings::kDisable || policy == CMOXCodeReviewRepoSettings::kRequire)
        m_codeReview->SetUp(policy);
    return true;
}

bool CMOXCheckInDlg::CommentsAccepted(const CZQString& comment) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return true;
    CMOXClientCacheManager* cache = doc->ClientCache();
    const char* text = comment.GetSafeStringPtr();
    const uint32_t files = FileCount();
    if (m_checkApplyCommentsToAll->isChecked() || files == 1) {
        VerifyCommentLengthOption operation = kCommentForCheckin;
        const CMOXFileListObj* single = SingleFile();
        // A single file's check-out of either marked kind takes the rules of
        // codes 8 (0x20000) and 9 (0x40000).
        if (single && (single->m_flags & CMOXFileListObj::kFlagUserCheckoutModified))
            operation = kCommentForPromoteRebase;
        else if (single && (single->m_flags & CMOXFileListObj::kFlagUserCheckoutFlag40))
            operation = kCommentForDuplicateChanges;
        if (!cache->VerifyAndReportRequiredComments(text, this, Mainline(), operation)) return false;
    }
    if (m_checkChangeState->isChecked() &&
        !cache->VerifyAndReportRequiredComments(text, this, Mainline(), kCommentForStateChange))
        return false;
    return !m_checkLabel->isChecked() || cache->VerifyAndReportRequiredComments(text, this, Mainline(), kCommentForLabel);
}

void CMOXCheckInDlg::accept() {
    const CZQString comment = CZQStringFromQString(m_editComments->toPlainText().trimmed());
    if (!m_recursiveMode && (!m_fileList || m_fileList->GetCount() == 0)) {
        VRMessageBox(CZQString(kMOXCheckInNoFilesText), this, QMessageBox::NoIcon);
        reject();
        return;
    }
    if (!CommentsAccepted(comment)) return;
    if (m_checkSkipServerAutoMerge->isChecked() && m_checkSkipServerAutoMerge->isEnabled() &&
        CMOXDesktopPrompt::Ask(this, CZQString(kMOXCheckInSkipAutoMergeQuestion),
                                      {CVRMessageBox::MBYes, CVRMessageBox::MBNo}) != CVRMessageBox::MBYes)
        return;
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    CMOXConnectionScope connection(*doc);
    CMOXResult result = doc->Comms()->ResultOf(connection.Status());
    uint8_t& status = result.status;
    std::vector<uint8_t> statuses;
    uint32_t codeReview = 0xFFFFFFFFu;
    if (status == kCmdStatusOK) {
        CZQString label;
        bool replaceLabel = false;
        CMOXChangelistSettleRules rules;
        rules.mainline = Mainline();
        rules.branch = m_branch;
        rules.parent = this;
        rules.files = m_fileList;
        rules.offerAttach = m_buttonIntegrateWithZQ->isVisibleTo(this) && m_buttonIntegrateWithZQ->isEnabled();
        rules.attachRepository = Repository();
        ListedRepositories(rules.integrationRepositories);
        rules.checkEveryRecord = true;
        rules.conflictTitle = "Check In Files";
        if (!m_codeReview->Settle(this, comment, codeReview) || !m_label->Settle(this, label, replaceLabel) ||
            !m_changelist->Settle(rules))
            return;
        const int local = m_comboHandleLocalFiles->currentIndex();
        CMOXCheckinOptions options;
        options.branch = m_branch;
        options.repository = Repository();
        options.recursive = m_recursiveMode && m_checkRecursive->isChecked();
        options.userName = doc->Comms()->GetUserName();
        options.comment = comment;
        options.checkinLabel = label;
        options.overwriteLabel = replaceLabel;
        options.keepCheckedOut = local == kKeepCheckedOut;
        options.getAfterCheckin = local == kGetAfterCheckIn || local == kKeepCheckedOut;
        options.removeLocalCopy = local == kRemoveLocalCopy;
        options.makeWritable = m_checkMakeWritable->isChecked();
        options.updateVersionIfUnchanged = m_checkAllowNULLCheckIn->isChecked();
        options.skipServerAutoMerge = m_checkSkipServerAutoMerge->isChecked() && m_checkSkipServerAutoMerge->isEnabled();
        options.stateId = m_checkChangeState->isChecked() ? m_state->StateId() : 0;
        options.codeReviewId = codeReview;
        const std::shared_ptr<CMOXMainlineOptions> mainlineOptions =
            doc->ClientCache()->GetMainlineOptions(Mainline(), true, this);
        options.withoutCheckout = mainlineOptions && mainlineOptions->GetAllowCheckinWithoutCheckout();
        if (m_attach->AttachActions().GetCount() > 0) options.attachActions = &m_attach->AttachActions();
        if (m_attach->ExternalAttachments().GetCount() > 0)
            options.externalAttachments = &m_attach->ExternalAttachments();
        options.otherFolder = [this](const CMOXOtherFolderQuestion& question) { return AskOtherLocation(question); };
        std::vector<CZQString> items;
        if (m_recursiveMode) items.push_back(CZQString("/"));
        for (uint32_t i = 1; !m_recursiveMode && m_fileList && i <= m_fileList->GetCount(); ++i)
            if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i))
                if (item->IsFile()) items.push_back(item->m_name);
        CMOXProgressDlg progress(this, CZQString("Checking In Files..."), true, g_ppixmapCheckIn);
        progress.SetLabelText(CZQString("Checking In Files..."));
        progress.SetRange(0, static_cast<int>(items.size()) + (m_recursiveMode ? 1 : 0));
        progress.show();
        CMOXDesktopCheckin checkin(this, doc, &progress);
        checkin.options = options;
        checkin.changelistId = m_changelist->m_chosenId;
        checkin.applyCommentsToAll = m_checkApplyCommentsToAll->isChecked() || FileCount() == 1;
        checkin.fixActions = &m_attach->FixActions();
        result = checkin.Run(items);
        for (const CMOXCheckinFileResult& file : checkin.Files()) statuses.push_back(file.status);
        progress.close();
        if (status == kCmdStatusOK && m_recursiveMode && checkin.NothingCheckedOut()) {
            // The repository holds no file of the user's to check in.
            connection.Release();
            VRMessageBox(CZQString(kMOXCheckInNoFilesText), this, QMessageBox::NoIcon);
            reject();
            return;
        }
        // A refused tracker action is told where it is sent.
        if (status == kCmdStatusOK) status = SendNewChangelistActions();
        connection.Release();
    }
    // A check-in that came with the server's message shows it alone.
    MOXShowFailure(this,
                   CZQString(status == CMOXTransferEngine::kStatusCheckedInWithMessage ? "" : kMOXCheckInErrorPrefix),
                   result);
    m_keptCheckedOut = status == kCmdStatusOK && m_comboHandleLocalFiles->currentIndex() == kKeepCheckedOut;
    if (status == kCmdStatusOK && m_checkShowPendingChangelistsAfter->isChecked())
        MOXOpeners::Ask<CMOXChangelistsViewer>(doc, this, Mainline(), m_changelist->m_chosenId);
    if (status == kCmdStatusOK || status == kCmdStatusUnresolvedMergeConflicts || status == kCmdStatusCancelled ||
        status == kCmdStatusCannotEditHiddenFile || status == CMOXTransferEngine::kStatusCheckedInWithMessage) {
        if (codeReview != 0xFFFFFFFFu && doc->ClientCache())
            doc->ClientCache()->Part<CMOXCodeReviewListController>().RefreshDataForCodeReview(Mainline(), codeReview,
                                                                                              nullptr);
        QDialog::accept();
    } else if (status == kCmdStatusNotLoggedIn) {
        m_sessionEnded = true;
        reject();
    } else if (PruneCheckedIn(statuses)) {
        m_filesRemoved = true;
        ShowFiles();
    }
}

CMOXTransferAnswer CMOXCheckInDlg::AskOtherLocation(const CMOXOtherFolderQuestion& question) {
    const bool computer = !question.checkoutComputer.IsEmpty();
    std::string text = !computer                ? kMOXCheckInOtherLocationQuestion
                       : question.otherFolder ? kMOXCheckInOtherLocationAndComputerQuestion
                                              : kMOXCheckInOtherComputerQuestion;
    const std::string serverPath = question.serverPath.GetSafeStringPtr();
    const std::string checkoutDir = question.checkoutDir.GetSafeStringPtr();
    const std::string workDir = question.workDir.GetSafeStringPtr();
    if (computer)
        text = ZQFillPlaceholders(text, {serverPath, checkoutDir, question.checkoutComputer.GetSafeStringPtr(),
                                         question.otherFolder ? workDir : checkoutDir,
                                         question.thisComputer.GetSafeStringPtr()});
    else
        text = ZQFillPlaceholders(text, {serverPath, checkoutDir, workDir});
    switch (CMOXDesktopPrompt::Ask(this, CZQString::fromUTF8(text.c_str()),
                                          {CVRMessageBox::MBYes, CVRMessageBox::MBYesAll, CVRMessageBox::MBNo,
                                           CVRMessageBox::MBNoAll, CVRMessageBox::MBCancel})) {
        case CVRMessageBox::MBYes: return CMOXTransferAnswer::kYes;
        case CVRMessageBox::MBYesAll: return CMOXTransferAnswer::kYesToAll;
        case CVRMessageBox::MBNo: return CMOXTransferAnswer::kNo;
        case CVRMessageBox::MBNoAll: return CMOXTransferAnswer::kNoToAll;
        default: return CMOXTransferAnswer::kCancel;
    }
}

bool CMOXCheckInDlg::PruneCheckedIn(const std::vector<uint8_t>& statuses) {
    if (!m_fileList || m_recursiveMode) return false;
    // statuses has one position per file item, in list order.
    std::vector<uint32_t> fileRows;
    for (uint32_t i = 1; i <= m_fileList->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i))
            if (item->IsFile()) fileRows.push_back(i);
    bool removed = false;
    for (size_t k = fileRows.size(); k-- > 0;) {
        if (k >= statuses.size() || statuses[k] != kCmdStatusOK) continue;
        delete m_fileList->FetchMOXFileListObjAt(fileRows[k]);
        m_fileList->RemoveItemsAt(1, fileRows[k]);
        removed = true;
    }
    for (uint32_t i = m_fileList->GetCount(); i > 1; --i) {
        const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i);
        const CMOXFileListObj* next = i < m_fileList->GetCount() ? m_fileList->FetchMOXFileListObjAt(i + 1) : nullptr;
        if (item && item->IsRepository() && (!next || next->IsRepository())) {
            delete item;
            m_fileList->RemoveItemsAt(1, i);
            removed = true;
        }
    }
    return removed;
}

void CMOXCheckinForm::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    const auto open = [](const CZQString* segment) { return segment->Compare("1") == 0; };
    parts = {CMOXLayoutPart::Version(1),
             CMOXLayoutPart::Size(),
             CMOXLayoutPart::Section(m_frameChangelist),
             CMOXLayoutPart::Section(m_frameCodeReview),
             CMOXLayoutPart::Section(m_frameHandleLocal),
             CMOXLayoutPart::Section(m_frameAdvanced),
             CMOXLayoutPart::Earlier(
                 0, {CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_frameChangelist),
                     CMOXLayoutPart::Segments(
                         3, nullptr, [this, open](const std::vector<const CZQString*>& segments) {
                             if (m_frameHandleLocal) m_frameHandleLocal->SetExpanded(open(segments[1]));
                             if (m_frameAdvanced)
                                 m_frameAdvanced->SetExpanded(open(segments[2]) || open(segments[0]));
                         })})};
}
