/*
 * Runs the check-in dialog that the integration layer shows for a host application. Two static
 * entry points each build the dialog on the stack, adjust it, run it modally and, once it is
 * accepted, copy the choices back into the caller's CZazoCheckinOptions. Construction seeds the
 * controls from that set and then applies the rules for the host, so what an entry point changes
 * afterwards overrides both. Questions that can still stop the check-in, such as an overlong
 * comment, a label to create or a changelist to settle, are dealt with in accept() while the
 * dialog is open. CopyTo() then reads the controls together with the results held by the shared
 * changelist and attach helpers.
 */
#include "integration/dialogs/CZazoCheckInDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "comms/CMOXFileListQuery.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtLayoutUtils.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/CMOXCreateLabelDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/review/CMOXCodeReviewCreateDlg.h"
#include "gui/review/CMOXCodeReviewListDlg.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/dialogs/ZazoDialogOpeners.h"
#include "integration/dialogs/ZazoHostOptionDialog.h"
#include "integration/dialogs/ZazoIntegrationPromptBox.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "integration/paths/CCommandAndControl.h"
#include "integration/paths/CZazoLocationData.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXState.h"

// The number is filled in from kCommentLimit in accept(), so the text needs exactly one integer
// placeholder.
const char* const kZazoCommentsTooLongText = "Comments must be less than %d characters long.";
// PopulateLabelCombo() compares the branch name with this text. A dialog opened with it as its
// branch offers labels for the whole mainline instead of one branch.
const char* const kZazoMultipleBranches = "<Multiple branches>";

namespace H = ZazoHostOptionDialog;

namespace {

// Has to match the entry text in the label combo: PopulateLabelCombo() finds the entry again by
// this text, and accept() and CopyTo() use it to tell a label still to be created from an existing
// one.
const char* const kNewLabel = "<New label>";

}  // namespace

// The context, the options and the local path list are kept by address, so they must outlive the
// dialog. InitializeCtrls() already reads all three, which is why it runs after the members have
// been set.
CZazoCheckInDlg::CZazoCheckInDlg(QWidget* parent, CConnectionContext& context, int32_t host,
                                 CZazoCheckinOptions& options, const CZQString& mainline,
                                 const CZQString& branch, const CZQStringList& localPaths,
                                 const CZQString& filesText)
    : CMOXCheckinForm(parent, &context, branch, nullptr, false, mainline),
      m_host(host),
      m_context(&context),
      m_options(&options),
      m_localPaths(&localPaths),
      m_filesText(filesText),
      m_mainlineName(mainline),
      m_branchName(branch) {
    ZazoRegisterDialogOpeners();
    InitializeCtrls();
}

CZazoCheckInDlg::~CZazoCheckInDlg() {
    // The smart pointer frees the list object itself; the records in it are deleted here first,
    // while the list still exists.
    if (m_integrationFiles) m_integrationFiles->EmptyListAndDeleteContents();
}

// Returns true only when the user accepted and the choices were copied into options. The result
// argument receives the dialog's own code, so it can say Accepted while the return value is false.
// When options is not a check-in set, the call returns before touching result.
bool CZazoCheckInDlg::PromptForOptions(QWidget* parent, CConnectionContext& context, int32_t host,
                                       const CZQString& mainline, const CZQString& branch,
                                       const CZQStringList& localPaths, int& result,
                                       CZazoActionOptions* options, bool folderSelection,
                                       CMOXFileList* files) {
    // Guards the static_cast below, which does no type check of its own.
    if (!H::IsSetOf<CZazoCheckinOptions>(options)) return false;
    CZazoCheckInDlg dialog(parent, context, host, *static_cast<CZazoCheckinOptions*>(options), mainline,
                           branch, localPaths, CZQString());
    // Set after construction, so InitializeCtrls() cannot depend on it. The Differences slot reads
    // it to decide whether the path is resolved as a folder or as a file.
    dialog.m_folderSelection = folderSelection;
    // Whatever the host's rules did, a folder selection may be checked in
    // recursively, and nothing else can be (a hidden box stays hidden).
    dialog.m_checkRecursive->setEnabled(folderSelection);
    if (files) {
        dialog.SetFilesToCheckin(files);
        // Comes after the files are set, because the states on offer are read for those files.
        dialog.PerformRefreshOfStateComboBox();
    } else {
        dialog.HideWorkflowGroup();
    }
    dialog.PopulateLabelCombo(false);
    result = H::Run(&dialog);
    // The order matters: CopyTo() is skipped for a cancelled dialog, leaving the set's values
    // alone, and it runs while the dialog and its controls are still alive.
    return result == QDialog::Accepted && dialog.CopyTo(options);
}

// Follows the same return contract as PromptForOptions(), but starts from locations instead of
// local paths and always uses one fixed host kind. The files text is therefore built from the
// locations and the path list stays empty.
bool CZazoCheckInDlg::ZQPromptForOptions(QWidget* parent, CConnectionContext& context,
                                         const CZazoLocationDataList& locations, CMOXFileList* files,
                                         const CZQString& comment, int& result, CZazoActionOptions* options) {
    if (!H::IsSetOf<CZazoCheckinOptions>(options)) return false;
    const CZQString mainline = locations.GetUniqueMainlineName();
    const CZQString branch = locations.GetBranchNameForDisplay();
    // The dialog keeps the address of this list, so it is a named local declared before the dialog
    // and destroyed after it. A temporary would leave the pointer dangling.
    const CZQStringList noPaths;
    CZazoCheckInDlg dialog(parent, context, eConnectedAppBrindel, *static_cast<CZazoCheckinOptions*>(options),
                           mainline, branch, noPaths, H::FilesTextOf(locations));
    // The location list counts from 1. Each repository is collected once, so three locations in
    // two repositories give two entries. accept() uses this list as it stands and only works
    // repositories out from local paths when it is empty.
    for (uint32_t i = 1; i <= locations.GetCount(); ++i)
        if (const CZazoLocationData* location = locations.FetchZazoLocationDataAt(i)) {
            CZQString repository = location->GetRepository();
            if (!dialog.m_repositories.IsStringInList(repository, true))
                dialog.m_repositories.AddStringToList(repository);
        }
    // A changelist is settled in accept() for a single mainline and branch, so the section is
    // usable only when all locations share both.
    const bool oneBranch = locations.IsSameMainline() && locations.IsSameBranch();
    // Only the section's box: its header still opens and closes.
    if (!oneBranch && dialog.m_frameChangelist && dialog.m_frameChangelist->GetContentsBox())
        dialog.m_frameChangelist->GetContentsBox()->setEnabled(false);
    dialog.m_checkRecursive->setEnabled(false);
    dialog.m_folderSelection = false;
    SetShownField(dialog.m_editComments, comment);
    // The label group is built for one mainline name. With several mainlines the label controls
    // are disabled and the combo is not filled.
    if (!locations.IsSameMainline()) {
        dialog.m_checkLabel->setEnabled(false);
        dialog.m_comboLabel->setEnabled(false);
        dialog.m_buttonSelectLabel->setEnabled(false);
    } else {
        dialog.PopulateLabelCombo(false);
    }
    if (files) {
        // The states are read once, for the files; the box only enables them.
        dialog.m_statesReadOnce = true;
        dialog.SetFilesToCheckin(files);
        // PerformRefreshOfStateComboBox() stops early when this box is unticked, so it is ticked
        // just long enough for the set's saved state to be selected. Unticking it afterwards
        // leaves the state change for the user to ask for.
        dialog.m_checkChangeState->setChecked(true);
        dialog.PerformRefreshOfStateComboBox();
        dialog.m_checkChangeState->setChecked(false);
        dialog.SetFilesToCheckin(nullptr);
        // With a single file there are no others for the comment to apply to.
        if (files->GetCount() == 1) dialog.m_checkApplyCommentsToAll->setEnabled(false);
    } else {
        dialog.HideWorkflowGroup();
    }
    result = H::Run(&dialog);
    return result == QDialog::Accepted && dialog.CopyTo(options);
}

// Works in layers, each overriding the one before: values from the option set, the mainline's
// changelist setting, then the rules of the host. Called from the constructor, so changes made by
// the entry points come later still.
void CZazoCheckInDlg::InitializeCtrls() {
    const CZazoCheckinOptions& options = *m_options;
    // Stays null when the set is not valid. The boxes below then start unticked, apart from the
    // replace-label box, which starts ticked.
    const CMOXCheckInEventOptions* checkin = options.IsValid() ? options.GetCheckInOptions() : nullptr;
    m_checkApplyCommentsToAll->setChecked(options.GetApplyCommentToAll());
    // Before the host's own Recursive slot is connected (below), the form's
    // answers the set's choice.
    m_checkRecursive->setChecked(options.GetRecursive());
    if (m_checkRecursive->isChecked()) slotRecursiveToggle();
    m_checkAllowNULLCheckIn->setChecked(checkin && checkin->m_updateVersionEvenIfUnchanged);
    m_checkSkipServerAutoMerge->setChecked(checkin && checkin->m_skipServerAutoMerge);
    m_checkMakeWritable->setChecked(checkin && checkin->m_makeWritable);
    m_checkReplaceLabel->setChecked(checkin ? checkin->m_updateLabelWithVersion : true);
    if (checkin && !checkin->m_label.IsEmpty()) {
        m_checkLabel->setChecked(true);
        m_comboLabel->setCurrentIndex(FindLabelName(*m_comboLabel, checkin->m_label));
    }
    SelectLocalFilesItem();

    CMOXClientDoc* doc = GetClientDoc();
    std::shared_ptr<CMOXMainlineOptions> mainlineOptions;
    if (doc && doc->ClientCache())
        mainlineOptions = doc->ClientCache()->GetMainlineOptions(m_mainlineName, true, this);
    // With no mainline options available the setting counts as 0, which leaves the choice to the
    // option set.
    const int16_t changelistUse = mainlineOptions ? mainlineOptions->GetChangelistUseOption() : 0;
    // A changelist already named in the set ticks the box first, then a mainline setting of 1, and
    // only then the set's own preference. For example, with no changelist named, setting 1 and a
    // preference of false, the box starts ticked and can still be unticked.
    if (options.GetChangelistID() != kMOXNoChangelist)
        m_checkCheckInChangelist->setChecked(true);
    else if (changelistUse == 1)
        m_checkCheckInChangelist->setChecked(true);
    else
        m_checkCheckInChangelist->setChecked(options.GetUseChangelist());
    if (changelistUse == 2 && !options.GetUseChangelist()) m_checkCheckInChangelist->setEnabled(false);
    m_checkShowPendingChangelistsAfter->setChecked(options.GetShowPendingChangelists());

    H::ShowBranch(m_labelBranch, m_editBranch, m_branchName);
    // Differences compares the first local path only, so its button is offered just when there is
    // exactly one.
    const bool onePath = m_localPaths->GetCount() == 1;
    m_buttonDiff->setVisible(onePath);
    m_buttonDiff->setEnabled(onePath);
    H::ShowFiles(this, m_editFiles, m_filesText, m_localPaths);

    // The host's own Differences, Recursive, code review selection and attach.
    connect(m_buttonDiff, &QPushButton::clicked, this, &CZazoCheckInDlg::slotZazoDoDiff);
    connect(m_checkRecursive, &QCheckBox::toggled, this, &CZazoCheckInDlg::slotZazoRecursiveToggle);
    connect(m_buttonSelectCodeReview, &QPushButton::clicked, this,
            &CZazoCheckInDlg::slotZazoSelectCodeReview);
    if (AttachOffered())
        connect(m_buttonIntegrateWithZQ, &QPushButton::clicked, this, &CZazoCheckInDlg::slotZazoAttach);

    // Shared by the hosts that show neither files nor comments. The widgets are hidden before the
    // size is taken, and the height is then fixed to what remains, so a row added later would get
    // no extra room. That is why the prompt box is inserted before this is called.
    const auto cutFilesAndComments = [this] {
        for (QWidget* widget :
             {static_cast<QWidget*>(m_labelFiles), static_cast<QWidget*>(m_editFiles),
              static_cast<QWidget*>(m_labelComments), static_cast<QWidget*>(m_editComments)})
            widget->hide();
        SetDialogType(kMOXDialogType_CheckInZAZO);
        adjustSize();
        setFixedHeight(sizeHint().height());
        // Recursive ends up unticked and disabled whatever the host's case set earlier.
        // PromptForOptions() may enable it again for a folder selection.
        m_checkRecursive->setChecked(false);
        m_checkRecursive->setEnabled(false);
    };
    // The slots are connected by now, so a setChecked() below that really changes the Recursive
    // box also runs slotZazoRecursiveToggle(). That slot keeps the attach button as shown or
    // hidden as it found it.
    switch (m_host) {
        case eConnectedAppBrindel:
            m_checkRecursive->setChecked(false);
            m_checkRecursive->hide();
            m_buttonDiff->hide();
            m_buttonIntegrateWithZQ->setEnabled(false);
            m_buttonIntegrateWithZQ->hide();
            break;
        case eConnectedAppHalvex:
        case eConnectedAppMSSCCI:
            m_checkRecursive->setChecked(options.GetRecursive());
            AddIntegrationPromptBox();
            H::RewordChangelistBox(m_checkCheckInChangelist);
            m_comboChangelistName->hide();
            cutFilesAndComments();
            m_buttonDiff->hide();
            m_buttonIntegrateWithZQ->hide();
            if (m_host == eConnectedAppMSSCCI) H::RemoveCancel(this, m_buttonCancel);
            break;
        case eConnectedAppDreamweaver:
            // The comment goes to all files with no choice for the user. The case then falls
            // through so that Recursive is switched off as well.
            m_checkApplyCommentsToAll->setChecked(true);
            m_checkApplyCommentsToAll->setEnabled(false);
            [[fallthrough]];
        case eConnectedAppJBuilder:
        case eConnectedAppCodeWarrior:
            m_checkRecursive->setChecked(false);
            m_checkRecursive->setEnabled(false);
            break;
        case kConnectedAppJavaAdvancedCheckin: {
            // Created for this host only. For the others the pointer stays unset, and CopyTo()
            // tests it before storing the choice.
            m_checkOverwrite = new QCheckBox(tr("Overwrite files if found removed"), m_frameHandleLocal);
            m_checkOverwrite->setObjectName(QStringLiteral("m_checkOverwrite"));
            m_checkOverwrite->setChecked(options.GetOverwriteIfRemoved());
            // The make-writable box sits in a stacked widget: the new box
            // goes beside that, in the local file options' grid (placed
            // after the box itself it would join no layout and lie over
            // the Branch row).
            VRQt_InsertWidgetIntoColumnAfterWidget(m_checkOverwrite, m_stackMakeWritable, false);
            m_checkRecursive->setChecked(options.GetRecursive());
            AddIntegrationPromptBox();
            H::RewordChangelistBox(m_checkCheckInChangelist);
            m_checkApplyCommentsToAll->hide();
            m_checkRecursive->hide();
            cutFilesAndComments();
            m_buttonDiff->hide();
            m_buttonIntegrateWithZQ->hide();
            H::RemoveCancel(this, m_buttonCancel);
            m_checkChangeState->setChecked(options.GetChangeState());
            const CMOXChangelistList* list = m_changelist->GetList();
            // Row 0 carries no changelist, and row n matches entry n of the list, which counts
            // from 1. Each row is selected before it is compared, so leaving the loop on a match
            // keeps that row selected.
            if (m_checkCheckInChangelist->isChecked() && list) {
                for (int row = 0; row < m_comboChangelistName->count(); ++row) {
                    m_comboChangelistName->setCurrentIndex(row);
                    const CMOXChangelist* changelist =
                        row > 0 ? list->FetchChangelistAt(static_cast<uint32_t>(row)) : nullptr;
                    if (changelist && changelist->GetDBRecordID() == options.GetChangelistID()) break;
                }
            }
            SelectLocalFilesItem();
            break;
        }
        case kConnectedAppFileBrowserShell:
            AddIntegrationPromptBox();
            m_buttonIntegrateWithZQ->hide();
            break;
        case eConnectedAppEclipse:
        case 10:
            // Starts unticked whatever the set says. PromptForOptions() later decides from the
            // kind of selection whether the user can tick it.
            m_checkRecursive->setChecked(false);
            m_checkRecursive->setEnabled(true);
            break;
        default:
            break;
    }
}

// Folds three flags into one combo row. Keeping the files checked out wins, then not getting them,
// and the remove flag counts only together with the latter: doNotGet and removeLocalCopy both true
// give kRemoveLocalCopy, while removeLocalCopy alone gives kGetAfterCheckIn. The constants serve
// directly as row indexes, so their values must follow the order of the combo's items. CopyTo()
// does the reverse and has to change along with this.
void CZazoCheckInDlg::SelectLocalFilesItem() {
    const CMOXCheckInEventOptions* checkin = m_options->IsValid() ? m_options->GetCheckInOptions() : nullptr;
    int item = kLeaveAsIs;
    if (checkin) {
        if (checkin->m_keepCheckedOut)
            item = kKeepCheckedOut;
        else if (checkin->m_doNotGet)
            item = checkin->m_removeLocalCopy ? kRemoveLocalCopy : kLeaveAsIs;
        else
            item = kGetAfterCheckIn;
    }
    m_comboHandleLocalFiles->setCurrentIndex(item);
}

void CZazoCheckInDlg::AddIntegrationPromptBox() {
    // Keeps a second call from adding another box. Hosts that never come here have no box, and
    // CopyTo() then leaves the set's prompt value as it is.
    if (m_checkPromptForIntegration) return;
    m_checkPromptForIntegration =
        ZazoMakeIntegrationPromptBox(this, GetClientDoc(), m_options->GetPromptForIntegration());
    VRQt_InsertWidgetIntoRowAfterWidget(m_checkPromptForIntegration, m_checkApplyCommentsToAll);
}

// Refills the labels and then restores a selection, since the refill can lose it. The label named
// in the option set comes first, then the new-label entry if it was selected, then the label
// chosen before. A user's choice therefore does not survive a refill while the set names a label.
void CZazoCheckInDlg::PopulateLabelCombo(bool includeHidden) {
    if (m_branchName == kZazoMultipleBranches) {
        // The labels of the whole mainline: the group asks without a branch.
        m_comboLabel->clear();
        m_label.reset(new CMOXLabelOptionGroup(GetClientDoc(), m_checkLabel, m_comboLabel,
                                               m_buttonSelectLabel, m_checkReplaceLabel, m_mainlineName,
                                               CZQString()));
        m_label->SetUp(this);
    }
    // Both values have to be read before the refill below, while the combo still shows the earlier
    // choice.
    const bool keepNew = IsNewLabelEntry(*m_comboLabel, QLatin1String(kNewLabel));
    const CZQString keep = m_comboLabel->currentText().isEmpty() ? CZQString() : CurrentRawName(*m_comboLabel);
    m_label->PopulateLabelCombo(includeHidden);
    const CMOXCheckInEventOptions* checkin = m_options->IsValid() ? m_options->GetCheckInOptions() : nullptr;
    if (checkin && !checkin->m_label.IsEmpty())
        m_comboLabel->setCurrentIndex(FindLabelName(*m_comboLabel, checkin->m_label));
    else if (keepNew)
        m_comboLabel->setCurrentIndex(m_comboLabel->findText(QLatin1String(kNewLabel), Qt::MatchFixedString));
    else if (!keep.IsEmpty())
        m_comboLabel->setCurrentIndex(FindLabelName(*m_comboLabel, keep));
}

// Lets the form's slot update the state list first, then selects the state whose ID the option set
// holds. When no row has that ID, the selection is left as the form made it.
void CZazoCheckInDlg::PerformRefreshOfStateComboBox() {
    slotCheckInChangeStateToggled();
    if (!m_checkChangeState->isChecked()) return;
    for (int row = 0; row < m_comboState->count(); ++row) {
        // The rows carry the state as a void pointer, so the value has to be read as exactly that
        // type; rows without one are skipped.
        const auto* state = static_cast<const CMOXState*>(m_comboState->itemData(row).value<void*>());
        if (state && state->GetDBRecordID() == m_options->GetStateID()) {
            m_comboState->setCurrentIndex(row);
            break;
        }
    }
}

void CZazoCheckInDlg::HideWorkflowGroup() { m_widgetWorkflow->hide(); }

void CZazoCheckInDlg::HideLabelGroup() {
    // Works on the group as a whole: if one of the four controls is absent, none is hidden.
    if (!m_checkLabel || !m_comboLabel || !m_buttonSelectLabel || !m_checkReplaceLabel) return;
    for (QWidget* widget :
         {static_cast<QWidget*>(m_checkLabel), static_cast<QWidget*>(m_comboLabel),
          static_cast<QWidget*>(m_buttonSelectLabel), static_cast<QWidget*>(m_checkReplaceLabel)})
        widget->hide();
}

// Once the states have been read up front, ticking the box only enables or disables the combo, so
// the rows and the selection prepared by ZQPromptForOptions() stay in place. Otherwise the form's
// own handling applies.
void CZazoCheckInDlg::ChangeStateToggled() {
    if (m_statesReadOnce) m_comboState->setEnabled(m_checkChangeState->isChecked());
    else CMOXCheckinForm::ChangeStateToggled();
}

// Each check that fails, and each prompt the user declines, returns without closing, so the dialog
// stays open with its entries intact. The option set is not written here; that is left to
// CopyTo().
void CZazoCheckInDlg::accept() {
    // Hosts that hide the comment field skip the length check. isHidden() looks at the field's own
    // state and does not depend on whether its parents are on screen.
    if (m_editComments->isEnabled() && !m_editComments->isHidden()) {
        // The limit is measured on the trimmed text in UTF-8 bytes, so a letter outside ASCII
        // counts as two or more, and a length equal to the limit is already refused. Trimming
        // serves the count alone: CopyTo() stores the text as it was entered.
        const QByteArray bytes = ToQString(ShownFieldValue(m_editComments)).trimmed().toUtf8();
        if (bytes.size() >= kCommentLimit) {
            VRMessageBox(
                CZQString(QString::asprintf(kZazoCommentsTooLongText, kCommentLimit).toUtf8().constData()),
                this, QMessageBox::Warning);
            m_editComments->setFocus();
            return;
        }
    }
    CMOXClientDoc* doc = GetClientDoc();
    if (m_checkLabel->isChecked() && IsNewLabelEntry(*m_comboLabel, QLatin1String(kNewLabel))) {
        CMOXCreateLabelDlg create(doc, this, m_mainlineName, m_branchName, true);
        if (create.exec() != QDialog::Accepted) return;
        // The new label is appended and selected in place of the new-label entry. If a later step
        // sends the user back to the dialog, the next attempt finds a real label and does not ask
        // for one again.
        AddShownName(*m_comboLabel, create.GetLabelName(), QVariant(uint(create.GetNewLabelID())));
        m_comboLabel->setCurrentIndex(m_comboLabel->count() - 1);
    }
    // The value 0xFFFFFFFF marks the row that asks for a new review. After creation the combo is
    // filled again with the new ID, because CopyTo() takes the review ID from the current row.
    if (m_checkAddToCodeReview->isChecked() && m_comboCodeReview &&
        m_comboCodeReview->currentData().toUInt() == 0xFFFFFFFFu) {
        CMOXCodeReviewCreateDlg create(this, doc, m_mainlineName);
        create.SetDefaultCreationNotes(ToQString(ShownFieldValue(m_editComments)));
        create.ForceCurrentUserAsAuthor();
        if (create.exec() != QDialog::Accepted) return;
        m_codeReview->PopulateCodeReviewComboBox(create.GetNewCodeReviewID());
    }
    if (m_checkSkipServerAutoMerge->isChecked() &&
        !VRMessageBoxYesNo(CZQString(kMOXCheckInSkipAutoMergeQuestion), this, false))
        return;
    if (!H::ChoosesChangelistLater(m_host)) {
        CMOXChangelistSettleRules rules;
        rules.mainline = m_mainlineName;
        rules.branch = m_branchName;
        rules.parent = this;
        rules.offerAttach = m_attach->IsOffered();
        // Empty when the dialog was opened with local paths. The repositories are then worked out
        // from those paths, each kept once, and paths that cannot be resolved are skipped. The
        // result stays in the member, so a further attempt at accepting reuses it.
        if (m_repositories.GetCount() == 0) {
            for (uint32_t i = 1; i <= m_localPaths->GetCount(); ++i) {
                CZQString branch, repository, fileName;
                const CZQString* path = m_localPaths->GetStringAt(i);
                if (path &&
                    CCommandAndControl::DetermineBranchRepositoryFile(m_context, *path, branch, repository,
                                                                      fileName, nullptr, false) &&
                    !m_repositories.IsStringInList(repository, true))
                    m_repositories.AddStringToList(repository);
            }
        }
        rules.integrationRepositories.AddStringListToList(m_repositories);
        // Attachments go to the first repository in the list; when none was found, the rule keeps
        // its default.
        if (const CZQString* first = m_repositories.GetStringAt(1)) rules.attachRepository = *first;
        rules.checkEveryRecord = true;
        rules.conflictTitle = "Check In Files";
        // Has to come before the code below and before CopyTo(), as both use the chosen changelist
        // ID. A refusal keeps the dialog open.
        if (!m_changelist->Settle(rules)) return;
        CMOXAttachActionList* attach = m_changelist->GetNewAttachActions();
        CMOXFixDefectActionList* fix = m_changelist->GetNewFixActions();
        // Pending attachments are processed here only when there is at least one and a real
        // changelist was chosen. Each action is given that changelist's ID first, so that it is in
        // place when the document processes them.
        if (attach && fix && attach->GetCount() > 0 && m_changelist->m_chosenId != kMOXNoChangelist && doc) {
            for (uint32_t i = 1; i <= attach->GetCount(); ++i)
                if (CMOXAttachAction* action = attach->GetAttachAction(i))
                    action->SetChangelistID(m_changelist->m_chosenId);
            const bool tracker = ZazoHostName::ContainsExact(m_context->GetCallerApp(), "Corvane BrindelPro");
            doc->ProcessPendingAttachments(this, *attach, *fix, tracker ? 1 : 0);
        }
    } else if (m_checkCheckInChangelist->isChecked()) {
        // For these hosts no changelist is settled in the dialog. CopyTo() passes this 0 on
        // together with the ticked box.
        m_changelist->m_chosenId = 0;
    }
    // Names CMOXDialog directly, so an accept() belonging to the CMOXCheckinForm base would not
    // run.
    CMOXDialog::accept();
}

// Writes the controls back into the set, the counterpart of InitializeCtrls(). It returns false
// for a set of another type or when creating a label is declined; in the second case the values
// stored before that point have already changed.
bool CZazoCheckInDlg::CopyTo(CZazoActionOptions* options) {
    if (!H::IsSetOf<CZazoCheckinOptions>(options)) return false;
    auto* set = static_cast<CZazoCheckinOptions*>(options);
    set->SetApplyCommentToAll(m_checkApplyCommentsToAll->isChecked());
    set->SetRecursive(m_checkRecursive->isChecked());
    CMOXCheckInEventOptions* checkin = set->IsValid() ? set->GetCheckInOptions() : nullptr;
    if (checkin) {
        checkin->m_updateLabelWithVersion = m_checkReplaceLabel->isChecked();
        checkin->m_skipServerAutoMerge = m_checkSkipServerAutoMerge->isChecked();
        checkin->m_updateVersionEvenIfUnchanged = m_checkAllowNULLCheckIn->isChecked();
        checkin->m_makeWritable = m_checkMakeWritable->isChecked();
        checkin->SetComment(ShownFieldValue(m_editComments));
    }
    if (m_checkLabel->isChecked() && !m_comboLabel->currentText().isEmpty()) {
        // accept() normally has replaced this entry with the created label. If it is still
        // selected, the label is created now, so that the placeholder text is never stored as a
        // label name.
        if (IsNewLabelEntry(*m_comboLabel, QLatin1String(kNewLabel))) {
            CMOXCreateLabelDlg create(GetClientDoc(), this, m_mainlineName, m_branchName, true);
            if (create.exec() != QDialog::Accepted) return false;
            AddShownName(*m_comboLabel, create.GetLabelName(), QVariant(uint(create.GetNewLabelID())));
            m_comboLabel->setCurrentIndex(m_comboLabel->count() - 1);
        }
        if (checkin) checkin->m_label = CurrentRawName(*m_comboLabel);
    }
    if (checkin) {
        // Splits the combo row into the three flags that SelectLocalFilesItem() folds together.
        // kRemoveLocalCopy gives keep false, doNotGet true and remove true; kLeaveAsIs differs
        // only in remove being false; kKeepCheckedOut sets keep alone; kGetAfterCheckIn clears all
        // three.
        const int local = m_comboHandleLocalFiles->currentIndex();
        checkin->m_keepCheckedOut = local == kKeepCheckedOut;
        checkin->m_doNotGet = local != kGetAfterCheckIn && local != kKeepCheckedOut;
        checkin->m_removeLocalCopy = local == kRemoveLocalCopy;
    }
    set->SetChangelistID(m_changelist->m_chosenId);
    set->SetShowPendingChangelists(m_checkShowPendingChangelistsAfter->isChecked());
    set->SetUseChangelist(m_checkCheckInChangelist->isChecked());
    if (m_checkChangeState->isChecked() && m_comboState->currentIndex() >= 0) {
        // The state ID is stored twice, in the set and in the event options, and the two have to
        // stay equal.
        if (const auto* state = static_cast<const CMOXState*>(m_comboState->currentData().value<void*>())) {
            set->SetChangeState(true);
            set->SetStateID(state->GetDBRecordID());
            if (checkin) checkin->m_stateID = state->GetDBRecordID();
        }
    }
    // This box and the overwrite box exist for certain hosts only. Without them the set keeps the
    // values it came with.
    if (m_checkPromptForIntegration) set->SetPromptForIntegration(m_checkPromptForIntegration->isChecked());
    if (m_checkOverwrite) set->SetOverwriteIfRemoved(m_checkOverwrite->isChecked());
    set->SetAttachActionList(m_attach->AttachActions());
    set->SetFixDefectActionList(m_attach->FixActions());
    set->SetExternalIssueAttachmentList(m_attach->ExternalAttachments());
    if (m_checkAddToCodeReview->isChecked() && checkin)
        checkin->m_codeReviewID = m_comboCodeReview->currentData().toUInt();
    return true;
}

// The form's slot may change whether the attach button is shown, so its state is saved before the
// call and put back after it. isHidden() is used because this can run during construction, when
// isVisible() would report false for every child widget.
void CZazoCheckInDlg::slotZazoRecursiveToggle() {
    const bool attachShown = !m_buttonIntegrateWithZQ->isHidden();
    slotRecursiveToggle();
    if (m_host == eConnectedAppEclipse) H::ShowFiles(this, m_editFiles, CZQString(), m_localPaths);
    m_buttonIntegrateWithZQ->setVisible(attachShown);
}

void CZazoCheckInDlg::slotZazoSelectCodeReview() {
    // JDeveloper needs the review list's classes made once before the
    // selection opens.
    if (ZazoHostName::Contains(m_context->GetCallerApp(), "Oracle JDeveloper")) {
        // Built and destroyed without being shown; constructing it is all that is needed here.
        CMOXCodeReviewListDlg prepare(this, m_context, m_mainlineName,
                                      CMOXCodeReviewSelector::kFilterMine);
    }
    slotSelectCodeReview();
}

// Compares the first local path with the server. A folder opens the working directory comparison,
// and a file opens the file comparison with the version recorded locally.
void CZazoCheckInDlg::slotZazoDoDiff() {
    const CZQString* path = m_localPaths->GetStringAt(1);
    if (!path) return;
    CZQString branch, repository, fileName;
    // Only the file variant fills in fileName; for a folder it stays empty.
    const bool resolved = m_folderSelection
                              ? CCommandAndControl::DetermineBranchRepository(m_context, *path, branch,
                                                                              repository, nullptr, false)
                              : CCommandAndControl::DetermineBranchRepositoryFile(
                                    m_context, *path, branch, repository, fileName, nullptr, false);
    if (!resolved) {
        VRMessageBox(CZQString(QString::asprintf(
                                   "Unable to determine a repository for %s because of missing hidden file.",
                                   path->GetSafeStringPtr())
                                   .toUtf8()
                                   .constData()),
                     this, QMessageBox::NoIcon, g_ppixmapCheckIn);
        return;
    }
    // The scope object lives until the slot returns, so it spans the server calls and the dialogs
    // below.
    CMOXConnectionScope connection = m_context->ConnectScope(this, true, false);
    if (!connection.IsConnected()) return;
    CZQString folder;
    GetDirectoryFromFullFilePathname(*path, folder);
    // Remains empty when the folder has no hidden file, and is passed to the file comparison in
    // that form.
    CZQString version;
    CMOXClientHiddenFile metadata(folder);
    if (metadata.DoesHiddenFileExist()) {
        uint64_t checksum = 0;
        metadata.GetMOXFileInfo(fileName, checksum, nullptr, &version);
    }
    // Joins repository and file name with a slash: Main/src and a.cpp give Main/src/a.cpp. The
    // folder comparison does not use it.
    CZQString serverPath = repository;
    serverPath += "/";
    serverPath += fileName;
    if (m_folderSelection) {
        // A folder: its working directory compared with the server's
        // repository in the branch, whose properties the server gives.
        CMOXFileList* raw = nullptr;
        m_context->Comms()->GetRepository(repository, branch, raw);
        // Takes over the list but not the records in it. Those are deleted at the end of this
        // branch, after the dialog has closed, because object points at one of them.
        std::unique_ptr<CMOXFileList> objects(raw);
        const CMOXFileListObj* object = objects ? objects->FetchMOXFileListObjAt(1) : nullptr;
        if (object) {
            CMOXBranch* read = nullptr;
            uint32_t security = 0;
            CMOXComms& comms = *m_context->Comms();
            const CZQString mainline = MOXMainlineOf(repository);
            const uint8_t status = comms.GetBranchProperties(mainline, branch, read, security, false);
            const std::unique_ptr<CMOXBranch> properties(read);
            if (status == kCmdStatusOK && properties) {
                CMOXWorkingDirDiffDlg diff(this, m_context, properties.get(), object);
                diff.exec();
            } else {
                // The call can report success and still hand back no properties. That case is
                // turned into a general error, so the failure box is never given a success code.
                const uint8_t failed = status != kCmdStatusOK ? status : uint8_t(kCmdStatusGeneralError);
                MOXShowFailure(this, CZQString(), comms.ResultOf(failed), g_ppixmapCheckIn);
            }
        }
        if (objects) objects->EmptyListAndDeleteContents();
    } else {
        // Compared as text, in the text encoding the mainline sets for text.
        CZQString encoding;
        if (CMOXClientCacheManager* cache = m_context->ClientCache()) {
            const std::shared_ptr<CMOXMainlineOptions> mainlineOptions =
                cache->GetMainlineOptions(MOXMainlineOf(repository), true, this);
            // File type 2 is used both for this lookup and for the comparison dialog below, so the
            // two values must change together. Without a cache or mainline options the encoding
            // stays empty.
            if (mainlineOptions) mainlineOptions->GetEncodingForFileType(2, encoding);
        }
        CMOXAdvancedDiffDlg diff(m_context, branch, serverPath, version, true, folder, false, 2, encoding, this,
                                 false, CZQString(), CZQString());
        if (m_host == eConnectedAppEclipse)
            diff.exec();
        else
            diff.DoQuickDiff();
    }
}

// Collects the server records for the local paths, on the first attach only. The flag is set
// before the work starts, so paths that fail are not tried again, and the Recursive choice counts
// as it stood at that moment.
void CZazoCheckInDlg::BuildIntegrationDialog() {
    if (m_integrationFilesBuilt) return;
    m_integrationFilesBuilt = true;
    CVRChangeCursor wait(Qt::WaitCursor);
    m_integrationFiles.reset(new CMOXFileList());
    for (uint32_t i = 1; i <= m_localPaths->GetCount(); ++i) {
        const CZQString* path = m_localPaths->GetStringAt(i);
        CZQString branch, repository, fileName;
        // A path that cannot be resolved, or for which no connection is made, is left out, and the
        // remaining paths are still handled.
        if (!path || !CCommandAndControl::DetermineBranchRepositoryFile(m_context, *path, branch, repository,
                                                                        fileName, nullptr, false))
            continue;
        CMOXConnectionScope connection = m_context->ConnectScope(this, true, false);
        if (!connection.IsConnected()) continue;
        CMOXFileList* found = nullptr;
        if (m_context->Comms()->GetFileListObj(repository, branch, fileName, found) == 0 && found &&
            found->GetCount() > 0) {
            const uint32_t pick = found->GetCount() == 2 ? 2 : 1;
            CMOXFileListObj* object = found->FetchMOXFileListObjAt(pick);
            if (object && object->IsFile()) {
                // The arguments are a count and then a position. Taking the record out of found
                // first keeps the cleanup below from deleting it. If the target list does not
                // accept it, it has no owner left and is deleted here.
                found->RemoveItemsAt(1, pick);
                if (!m_integrationFiles->AddMOXFileListObjToList(object, false, true)) delete object;
            } else if (object) {
                // A folder: its files, each once, in sorted order.
                CMOXFileListQuery query;
                // The folder's full path is its parent path plus its name: Main and src give
                // Main/src.
                query.repository = object->m_repositoryPath;
                query.repository += "/";
                query.repository += object->m_name;
                query.branch = branch;
                query.recursive = m_checkRecursive->isChecked();
                CMOXFileList* listed = nullptr;
                if (m_context->Comms()->GetFileList(query, listed) == 0 && listed) {
                    // Goes from the last row to the first, because removing a row shifts those
                    // after it. With three files it removes row 3, then 2, then 1, and no row is
                    // missed. Rows count from 1, so the unsigned counter stops at 0 without
                    // wrapping.
                    for (uint32_t row = listed->GetCount(); row >= 1; --row) {
                        CMOXFileListObj* item = listed->FetchMOXFileListObjAt(row);
                        if (!item || !item->IsFile()) continue;
                        listed->RemoveItemsAt(1, row);
                        if (!m_integrationFiles->AddMOXFileListObjToList(item, true, true)) delete item;
                    }
                }
                // Deletes what was not moved, such as subfolders, and then the list itself. The
                // files already moved belong to m_integrationFiles.
                if (listed) listed->EmptyListAndDeleteContents();
                delete listed;
            }
        }
        if (found) found->EmptyListAndDeleteContents();
        delete found;
    }
}

// Opens the attach step for the collected files, passing on the repository of the first one, or an
// empty name when there are none. Cancelling the whole operation there also rejects the check-in
// dialog.
void CZazoCheckInDlg::slotZazoAttach() {
    BuildIntegrationDialog();
    CZQString repository;
    if (m_integrationFiles && m_integrationFiles->GetCount() > 0)
        if (const CMOXFileListObj* first = m_integrationFiles->FetchMOXFileListObjAt(1))
            repository = first->m_repositoryPath;
    // This host opens the attach dialog itself so that the event button can be hidden. With no
    // files collected it takes the common route below, like the others.
    if (m_host == kConnectedAppJavaCmisCheckin && m_integrationFiles && m_integrationFiles->GetCount() > 0) {
        // The content-management host records no fix events.
        CMOXAttachToBrindelDlg attach(GetClientDoc(), this, m_branchName, m_integrationFiles.get(),
                                      m_attach->AttachActions(), m_attach->FixActions(),
                                      m_attach->ExternalAttachments());
        attach.m_buttonEnterEvent->hide();
        attach.ShowCancelOperationButton(tr("Cancel Check In"));
        // Closing the attach dialog without accepting returns to the check-in; only the
        // cancel-operation button ends both.
        if (attach.exec() != QDialog::Accepted && attach.IsOperationCancelled()) reject();
        return;
    }
    if (!m_attach->Attach(this, m_branchName, repository, m_integrationFiles.get(), m_editComments,
                          CZQString("Cancel Check In")))
        reject();
}
