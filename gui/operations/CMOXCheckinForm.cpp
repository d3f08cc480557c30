/*
 * Builds the modal check-in dialog and keeps the list of files it acts on. The constructor lays
 * out the widgets, hands them to option group objects for changelist, label, state, code review
 * and attachments, and then fills everything from the user's defaults. Files arrive either through
 * SetFilesToCheckin, which clones a caller's list, or through BuildFileList, which asks the server
 * in recursive mode; both end in ShowFiles. The form owns m_fileList and its rows, whose positions
 * start at 1, while the repository item remains the caller's. Mainline and Repository fall back on
 * the first row, so what they answer can change once a list is set.
 */
#include "gui/operations/CMOXCheckinForm.h"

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
#include "comms/CMOXFileListQuery.h"
#include "comms/CMOXLocalFiles.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/text/CZQGrowString.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRDialog.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/run/CMOXDesktopCheckin.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXState.h"
#include "records/CRepositoryObj.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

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
// The position in this array becomes the combo box index that slotHandleLocalFilesOptionChanged
// compares with kKeepCheckedOut and kRemoveLocalCopy, so a reordered or inserted text has to be
// matched there. The texts also serve as the key by which the saved default is found again in
// InitializeCtrls.
const char* const kMOXCheckInHandleLocalTexts[4] = {"Get file after check in", "Keep checked out",
                                                    "Leave local copy as is", "Remove local copy"};

namespace {

// Texts are looked up under the context "CheckIn". When no translation is installed for a text, Qt
// gives back the source text itself, so rewording a literal silently drops its translation.
QString Tr(const char* text) { return QCoreApplication::translate("CheckIn", text); }

// The object name is passed on untranslated while the title goes through Tr. TabFocus makes the
// section reachable with the Tab key without a mouse click moving the focus to it.
CMOXProgressiveDisclosureControl* Section(QWidget* parent, const char* name, const char* title) {
    auto* section = new CMOXProgressiveDisclosureControl(parent, name, Tr(title));
    section->setFocusPolicy(Qt::TabFocus);
    return section;
}

}  // namespace

// The repository item is stored as a bare pointer and read again by later calls such as
// BuildFileList and ShowFiles, so it has to outlive the form. It may be null, in which case the
// file list supplies the repository and mainline.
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
    // The option groups below receive widget pointers, so the widgets must exist first;
    // InitializeCtrls in turn calls into the groups and therefore comes last.
    BuildForm();
    // This group gets no mainline here: it is handed one with the later SetUp and Load calls. The
    // label and code review groups take theirs at construction, which is why SetFilesToCheckin has
    // to create those two anew when the mainline becomes known late.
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

// The rows are deleted before the list object that holds them. Widgets need no deletion here
// because each has a Qt parent inside the dialog, and the repository item is left alone because it
// belongs to the caller.
CMOXCheckinForm::~CMOXCheckinForm() {
    if (m_fileList) m_fileList->EmptyListAndDeleteContents();
    delete m_fileList;
}

// Lays the form out on one grid: rows 0 and 1 show branch and files, 2 and 3 the comments, 4 the
// apply-to-all box, 5 to 8 the four collapsible sections and 9 the buttons. A new row means
// renumbering those after it, including the stretch on row 3 and the row used in
// BuildAdvancedSection.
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
    // Tab moves on to the next control instead of inserting a tab character, and with rich text
    // refused below, pasted text loses its formatting.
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
    // Page 0 is an empty widget and page 1 holds the check box. Switching pages instead of hiding
    // the box keeps the height of the row, since a stacked widget is sized for its largest page,
    // and the dialog does not jump.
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
    // Row 3 holds the comments field, which takes the spare height when the dialog grows.
    grid->setRowStretch(3, 1);

    // Qt's default tab order follows the order of creation, so the controls of the bottom row are
    // made after the sections above them.
    m_checkRecursive = FormCheckBox(this, "&Recursive", "recursive check box", "recursive");
    m_buttonDiff = WithAccessibleTexts(new QPushButton(Tr("&Differences"), this), "differences push button",
                                       "Show the differences of the file");
    // %INTG_L% is a field code, not text to show; InitializeCtrls has it replaced through
    // QtReplaceIntegrationFieldCode.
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
    // The state check box and its combo box share one container, so that a single hide() in
    // InitializeCtrls removes both when the mainline does not allow a state change at check-in.
    // Its margins are zeroed below to line it up with the other rows.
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

// Resolves the mainline in a fixed order: the one given or adopted earlier, then the repository
// item's, then that of the first row in the list. With none of them it is empty, as happens during
// construction when neither a mainline nor a repository item was passed, because no list exists
// yet.
CZQString CMOXCheckinForm::Mainline() const {
    if (!m_mainline.IsEmpty()) return m_mainline;
    if (m_repositoryItem) return MOXMainlineOf(m_repositoryItem->m_repositoryPath);
    const CMOXFileListObj* first = m_fileList ? m_fileList->FetchMOXFileListObjAt(1) : nullptr;
    return first ? MOXMainlineOf(first->m_repositoryPath) : CZQString();
}

// Follows the same fallback as Mainline but answers with the full repository path. For a list
// spanning several repositories this is just the first row's; ListedRepositories gathers them all.
CZQString CMOXCheckinForm::Repository() const {
    if (m_repositoryItem) return m_repositoryItem->m_repositoryPath;
    const CMOXFileListObj* first = m_fileList ? m_fileList->FetchMOXFileListObjAt(1) : nullptr;
    return first ? first->m_repositoryPath : CZQString();
}

void CMOXCheckinForm::InitializeCtrls() {
    setWindowTitle(Tr("Check In Files"));
    if (g_ppixmapCheckIn) setWindowIcon(*g_ppixmapCheckIn);
    // The texts are added before the signal is connected, because the first item added to an empty
    // combo box changes its current index and would run the slot before the defaults are loaded.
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
    // Missing options count as a refusal: with no document, or when the options cannot be had, the
    // state controls are hidden.
    if (!mainlineOptions || !mainlineOptions->GetAllowStateChangeOnCheckin()) m_widgetWorkflow->hide();
    QtReplaceIntegrationFieldCode(m_buttonIntegrateWithZQ, doc);
    if (!AttachOffered()) m_buttonIntegrateWithZQ->hide();
    m_checkRecursive->setEnabled(m_recursiveMode);
    // Stands when there is no document; otherwise the user's saved default replaces it a few lines
    // below.
    m_checkApplyCommentsToAll->setChecked(true);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, true);
    SetQtWidgetReadOnly(m_editFiles, background, true);
    m_editBranch->setText(ToShownQString(m_branch));
    if (doc) {
        const CMOXDialogDefaults& defaults = doc->GetUserOptions().GetDialogDefaults();
        m_checkApplyCommentsToAll->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInApplyToAll));
        // Must be set before the local file choice below. If the saved choice is "Keep checked
        // out", selecting it runs the slot, which looks at this box to decide whether the tick was
        // the user's own or forced.
        m_checkMakeWritable->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInMakeWritable));
        m_checkAllowNULLCheckIn->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInAllowNull));
        m_checkSkipServerAutoMerge->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInSkipAutoMerge));
        m_checkAddToCodeReview->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInCodeReview));
        const int local = m_comboHandleLocalFiles->findText(ToQString(defaults.GetCheckInHandleLocal()));
        // findText gives -1 when the saved text matches no entry, and the first entry is then
        // used. Selecting index 0 emits no signal, as it is already current, so the slot is called
        // directly at the end of this method.
        m_comboHandleLocalFiles->setCurrentIndex(local < 0 ? 0 : local);
        m_changelist->SetUp(Mainline());
    }
    m_codeReview->PopulateCodeReviewComboBox(m_codeReview->RemembersLast() && doc
                                                 ? doc->GetSettings().rememberLastCodeReviewID
                                                 : 0xFFFFFFFFu);
    connect(m_checkAddToCodeReview, &QCheckBox::toggled, this, &CMOXCheckinForm::slotAddToCodeReviewToggled);
    // The default was ticked before the signal was connected, so the controls that depend on the
    // box are brought into line by hand.
    slotAddToCodeReviewToggled();
    if (g_ppixmapDifferences) m_buttonDiff->setIcon(QIcon(*g_ppixmapDifferences));
    // The button stays away until SetFilesToCheckin finds exactly one file, the one case in which
    // it is shown.
    m_buttonDiff->hide();
    m_buttonDiff->setEnabled(false);
    connect(m_checkCheckInChangelist, &QCheckBox::toggled, this,
            [this](bool) { slotCheckInChangelistToggled(kMOXNoChangelist); });
    slotCheckInChangelistToggled(m_changelist->FirstSelection());
    // The flag is read at each toggle, not at connection time, so clearing m_stateFollowsBox later
    // stops the box from refilling the states.
    connect(m_checkChangeState, &QCheckBox::toggled, this, [this](bool) {
        if (m_stateFollowsBox) ChangeStateToggled();
    });
    slotCheckInChangeStateToggled();
    m_label->SetUp(this);
    connect(m_checkLabel, &QCheckBox::toggled, this, &CMOXCheckinForm::slotCheckInLabelToggled);
    connect(m_buttonSelectLabel, &QPushButton::clicked, this, &CMOXCheckinForm::slotSelectLabel);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* button : {m_buttonOK, m_buttonCancel}) SetQtMacSizeFix(button);
    // accept and reject are virtual in QDialog, so an override is reached through these
    // connections as well.
    connect(m_buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    slotHandleLocalFilesOptionChanged(m_comboHandleLocalFiles->currentIndex());
}

// Keeps the writable box consistent with the local file choice. Keeping files checked out needs
// them writable, so the box is ticked and locked; removing the local copy makes the question
// pointless, so the box is cleared and the empty page shown. The remaining choices unlock it.
// Index -1, which Qt sends for an emptied combo box, is ignored.
void CMOXCheckinForm::slotHandleLocalFilesOptionChanged(int item) {
    if (item < 0 || item > kRemoveLocalCopy) return;
    if (item == kKeepCheckedOut) {
        // Remembers that the tick was not the user's. Example: with the box clear, "Keep checked
        // out" ticks it and sets the flag, and "Leave local copy as is" then clears it again. Had
        // the user ticked it, the flag would stay false and the tick would survive. A second call
        // with the same choice finds the box ticked and leaves the flag as it was.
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
    // The entries are loaded for the branch and mainline before Toggled adjusts the controls to
    // them. Toggling the box passes kMOXNoChangelist, whereas the first call from InitializeCtrls
    // passes the group's own first selection.
    m_changelist->Load(m_branch, Mainline(), select);
    m_changelist->Toggled(false, CZQString(), this);
}

void CMOXCheckinForm::slotCheckInLabelToggled() { m_label->Toggled(); }

void CMOXCheckinForm::slotSelectLabel() { m_label->SelectLabel(this); }

void CMOXCheckinForm::slotAddToCodeReviewToggled() { m_codeReview->Toggled(); }

void CMOXCheckinForm::slotSelectCodeReview() { m_codeReview->SelectCodeReview(this); }

// Fills the state combo box when its check box is ticked and empties it when it is cleared.
// Recursive mode asks for the override states of the list; otherwise the valid destination states
// are asked for, together with a current state to preselect. Without a document or list, the group
// is set up with no states.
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
    } else if (doc && doc->Comms() && m_fileList) {
        // The repository's row in front of the files names their workflow.
        std::unique_ptr<CMOXFileList> fetched;
        const CMOXFileListObj* repository = m_repositoryItem;
        if (!repository) {
            CMOXFileList* raw = nullptr;
            if (doc->Comms()->GetRepository(Repository(), m_branch, raw) == kCmdStatusOK) fetched.reset(raw);
            else delete raw;
            repository = fetched ? fetched->FetchMOXFileListObjAt(1) : nullptr;
        }
        // The repository row is lent to the file list just for this query and taken out straight
        // afterwards. Left in, it would be counted among the rows and deleted with the list,
        // although it belongs to the caller or to the fetched list.
        if (repository) m_fileList->InsertItemsAt(1, 1, &repository);
        states = doc->GetValidDestStates(m_fileList, CMOXClientDoc::kStateOfEachFile, &current, true);
        if (repository) m_fileList->RemoveItemsAt(1, 1);
        // Has to follow the removal above, otherwise m_fileList would hold a pointer to a deleted
        // row.
        if (fetched) fetched->EmptyListAndDeleteContents();
    }
    uint32_t position = 0;
    if (states) states->FindStateWithStateID(current, &position);
    // Positions start at 1 and combo box indexes at 0, so a state at position 3 selects index 2. A
    // position still at 0 selects the first entry.
    m_state->SetUp(states, position > 0 ? static_cast<int>(position) - 1 : 0);
    m_state->Toggled();
}

void CMOXCheckinForm::slotRecursiveToggle() {
    // The list is rebuilt first because the state choices that follow are computed from it.
    BuildFileList();
    slotCheckInChangeStateToggled();
    EnableAttach();
}

namespace {

// Whether the file in the folder is there and differs from what its
// metadata line records (a file without a line counts as changed).
bool ChangedInFolder(const CZQString& folder, const CMOXFileListObj& file) {
    CZQString path;
    // Anything that cannot be read as a plain file inside the folder counts as unchanged: an empty
    // folder, a name the checks refuse, or a file that is absent. BuildFileList relies on this to
    // drop files that have no working directory.
    if (folder.IsEmpty() || !ZQIsSafeRelativeName(file.m_name, false) ||
        !CMOXLocalFiles::JoinInsideWithoutLinks(folder, file.m_name, path, true) || !zq_isfile(path, 'r'))
        return false;
    uint64_t crc = 0;
    CVRDateTime recorded;
    CMOXClientHiddenFile metadata(folder);
    // With no recorded line there is nothing to compare with, so the file is offered rather than
    // silently left out.
    if (!metadata.GetMOXFileInfo(file.m_name, crc, &recorded)) return true;
    return !MOXHoldsRecordedBytes(path, recorded.GetSecondsSince1970GMT(), static_cast<uint32_t>(crc));
}

}  // namespace

// Replaces the list with the server's answer for the repository and branch, then strips the rows
// that cannot be checked in. Outside recursive mode it touches nothing and reports whether
// SetFilesToCheckin left a list. On failure m_fileList is null and ShowFiles falls back on the
// repository's name.
bool CMOXCheckinForm::BuildFileList() {
    if (!m_recursiveMode) return m_fileList != nullptr;
    if (m_fileList) m_fileList->EmptyListAndDeleteContents();
    delete m_fileList;
    // Cleared at once because the early returns below call ShowFiles, which reads this pointer.
    m_fileList = nullptr;
    m_buttonDiff->hide();
    m_buttonDiff->setEnabled(false);
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !m_repositoryItem) {
        ShowFiles();
        return false;
    }
    CVRChangeCursor wait(Qt::WaitCursor);
    const std::shared_ptr<CMOXMainlineOptions> options =
        doc->ClientCache()->GetMainlineOptions(Mainline(), true, this);
    CMOXFileListQuery query(Repository(), m_branch, m_checkRecursive->isChecked());
    // Files that are not checked out are asked for just when the mainline allows checking them in.
    // If its options cannot be read, the stricter query is used.
    query.checkedOutOnly = !(options && options->GetAllowCheckinWithoutCheckout());
    CMOXFileList* list = nullptr;
    const bool listed = doc->Comms()->GetFileList(query, list) == kCmdStatusOK && list;
    if (!listed) {
        if (list) list->EmptyListAndDeleteContents();
        delete list;
        ShowFiles();
        return false;
    }
    doc->FilterCloakedItemsOutOfList(Mainline(), Repository(), list, true);
    // From the end, so that a repository entry is judged by what is left
    // after it.
    for (uint32_t i = list ? list->GetCount() : 0; i >= 1; --i) {
        CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
        bool drop = !item || (item->m_flags & CMOXFileListObj::kFlagChangePending);
        if (!drop && item->IsRepository()) {
            const CMOXFileListObj* next = i < list->GetCount() ? list->FetchMOXFileListObjAt(i + 1) : nullptr;
            // A repository row goes when no file is left under it. Example: in R1, a, R2, b with b
            // unchanged, b is dropped at 4, so R2 at 3 has nothing after it and goes too; a at 2
            // keeps its place. Row 1 stays even when it has no files, so the list still names its
            // repository.
            drop = i > 1 && (!next || next->IsRepository());
        } else if (!drop) {
            const bool checkedOut = (item->m_flags & CMOXFileListObj::kFlagCheckedOut) != 0;
            // A file with a checkout location that is not held by someone else is kept as it is.
            // One without a location, or checked out by another user, has to prove itself by a
            // changed copy in the working directory.
            if (item->m_checkoutLocation.IsEmpty() || (checkedOut && !doc->IsFileCheckedOutByMe(item))) {
                // Checked in from its repository's working directory, when it
                // is there and changed.
                const CMOXFileListObj* repository = nullptr;
                // Files follow their repository's row, so the nearest repository row above is the
                // candidate. The path comparison below guards against a file whose own row is
                // absent: the folder then stays empty and the file is dropped.
                for (uint32_t j = i - 1; j >= 1 && !repository; --j) {
                    const CMOXFileListObj* above = list->FetchMOXFileListObjAt(j);
                    if (above && above->IsRepository()) repository = above;
                }
                CZQString folder;
                if (repository && repository->m_repositoryPath.Compare(item->m_repositoryPath, true) == 0)
                    folder = MOXRepositoryWorkingDir(repository);
                if (!folder.IsEmpty()) {
                    item->m_checkoutLocation = folder;
                    item->m_flags |= CMOXFileListObj::kFlagCheckedOut;
                }
                drop = !ChangedInFolder(folder, *item);
            }
        }
        if (!drop) continue;
        // Removing a row from the list does not delete the object, so both steps are needed. Going
        // from the end means the positions still to be visited do not shift.
        delete item;
        list->RemoveItemsAt(1, i);
    }
    m_fileList = list;
    ShowFiles();
    return true;
}

void CMOXCheckinForm::EnableAttach() {
    // Recursive turned on enables Attach; turned off, attaching disabled for
    // every kind disables it again.
    if (m_checkRecursive->isChecked())
        m_buttonIntegrateWithZQ->setEnabled(true);
    else if (m_attachPoliciesAllDisabled)
        m_buttonIntegrateWithZQ->setEnabled(false);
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
    // SetFilesToCheckin reads this flag to keep files it would otherwise remove, so a pending
    // check-in has to be declared here before its files are handed over.
    m_editingPendingCheckin = true;
    m_changelist->LockTo(changelistId, m_branch, Mainline());
    m_attach->AttachActions().CopyFrom(actions);
    m_buttonIntegrateWithZQ->hide();
}

void CMOXCheckinForm::slotExternalProcessComplete() {
    if (GetClientDoc()) GetClientDoc()->KillExternalProcess();
}

// Attaching is offered when either the built-in integration or an external issue plugin is active.
// Without a document it is not, and InitializeCtrls hides the button.
bool CMOXCheckinForm::AttachOffered() const {
    CMOXClientDoc* doc = GetClientDoc();
    return doc && (doc->IsVUDurIntegrationEnabled() || doc->IsExternalIssuePluginActive());
}

bool CMOXCheckinForm::event(QEvent* event) {
    // A dialog is hidden on OK and on Cancel alike, so the groups are told to remember their
    // choices in both cases. The check on m_changelist covers events that arrive before the groups
    // are created.
    if (GetConfiguration() && event->type() == QEvent::Hide && m_changelist) {
        m_changelist->Remember();
        m_codeReview->Remember();
    }
    const bool handled = CMOXDialog::event(event);
    // The files field is cut to its width, which follows the dialog's
    // (unless a caller wrote a text of its own there).
    if (event->type() == QEvent::Resize && m_editFiles && m_editFiles->text() == m_filesShown) ShowFiles();
    return handled;
}

bool CMOXCheckinForm::WasDoneRecursively() const { return m_checkRecursive->isChecked(); }

// Repository rows are left out, so this can be smaller than the list's own count. A missing list
// gives 0.
uint32_t CMOXCheckinForm::FileCount() const {
    uint32_t files = 0;
    for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i)) files += item->IsFile() ? 1 : 0;
    return files;
}

// Works on a clone, so the caller keeps its own list and the changes made to rows here do not
// reach it. Files the user has not checked out are either mapped to a working directory or
// removed, and the controls that depend on the number of files are then updated. Null empties the
// form.
void CMOXCheckinForm::SetFilesToCheckin(const CMOXFileList* list) {
    if (m_fileList) m_fileList->EmptyListAndDeleteContents();
    delete m_fileList;
    m_fileList = list ? list->Clone() : nullptr;
    // Mainline() already answers from the new list here. Once m_mainline is set the condition
    // fails, so this happens at most once, and a later list from another mainline does not change
    // the groups.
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
        // The selected review's id is read from the combo box before the call refills it, so the
        // earlier choice is passed on to the new group.
        m_codeReview->PopulateCodeReviewComboBox(m_comboCodeReview->currentData().toUInt());
        m_codeReview->Toggled();
    }
    m_missingWorkingDirectory = false;
    CMOXClientDoc* doc = GetClientDoc();
    // Counted before any file is removed. Comparing it with the later count tells a list that was
    // emptied here, which sets m_noFiles, from one that had no files to begin with.
    const uint32_t given = FileCount();
    if (doc && m_fileList) {
        // The mainline's options and the branch are read for the first file
        // that another user holds.
        bool asked = false, withoutCheckout = false;
        uint32_t branchId = 0xFFFFFFFFu;
        // Runs backwards so that removing row i leaves the rows still to be visited in place.
        // Repository rows and the user's own checkouts pass untouched.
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
            // The working directory is looked up just when the mainline allows check-in without
            // checkout; otherwise a file not held by the user is removed, unless a pending
            // check-in is being edited.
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
            // A pending check-in being edited shows what it records.
            if (m_editingPendingCheckin) continue;
            // Set when the mainline would have allowed the file and it lacked a working directory.
            // Files removed because checkout is required do not raise it.
            m_missingWorkingDirectory = m_missingWorkingDirectory || withoutCheckout;
            delete item;
            m_fileList->RemoveItemsAt(1, i);
        }
    }
    const uint32_t files = FileCount();
    m_noFiles = given > 0 && files == 0;
    // With a single file there is nothing else to apply the comments to, while Differences needs
    // exactly one, so the two are enabled in opposite cases.
    m_checkApplyCommentsToAll->setEnabled(files != 1);
    m_buttonDiff->setVisible(files == 1);
    m_buttonDiff->setEnabled(files == 1);
    ShowFiles();
}

// Gives the file when the list holds exactly one, whatever repository rows surround it, and null
// for none or several. The pointer belongs to m_fileList and dies when the list is replaced.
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

// Writes the field and keeps a copy in m_filesShown. The resize handler compares the two and
// redraws just when they are equal, so any path that sets the text here has to update the copy
// too.
void CMOXCheckinForm::ShowFiles() {
    if (m_recursiveMode && m_repositoryItem && FileCount() == 0) {
        m_editFiles->setText(ToShownQString(m_repositoryItem->m_name.IsEmpty() ? m_repositoryItem->m_repositoryPath
                                                                           : m_repositoryItem->m_name) +
                             " Repository");
        m_filesShown = m_editFiles->text();
        return;
    }
    // The files' paths, cut with "..." where the field ends.
    QStringList names;
    for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i))
            if (item->IsFile())
                names << ToShownQString(item->m_repositoryPath) + "/" + ToShownQString(item->m_name);
    QString text;
    for (int i = 0; i < names.size(); ++i) {
        text += names[i];
        // The last argument says whether more names follow: for three files it is true, true,
        // false. The first text that does not fit ends the loop, so the remaining names are never
        // measured.
        if (!CVRDialog::MeasureStringFit(m_editFiles, text, i + 1 < names.size())) break;
    }
    m_editFiles->setText(text);
    m_filesShown = text;
}

void CMOXCheckinForm::ListedRepositories(CZQStringList& repositories) const {
    for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i))
            if (!repositories.IsStringInList(item->m_repositoryPath, true))
                repositories.AddStringToList(item->m_repositoryPath);
    // With no rows to draw on, the form's own repository stands in, provided the caller's list
    // came in empty.
    if (repositories.GetCount() == 0) repositories.AddStringToList(Repository());
}

// Describes which parts of the dialog's layout are saved and restored. The first entries are the
// present form; the last one reads a layout of version 0. The callback captures this, so the parts
// must not be used after the form is gone.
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
                             // Of the three old segments, the second opens the local file section,
                             // and either the first or the third opens the advanced one. For
                             // example 1, 0, 0 opens advanced alone, while 0, 1, 0 opens local
                             // files alone.
                             if (m_frameHandleLocal) m_frameHandleLocal->SetExpanded(open(segments[1]));
                             if (m_frameAdvanced)
                                 m_frameAdvanced->SetExpanded(open(segments[2]) || open(segments[0]));
                         })})};
}
