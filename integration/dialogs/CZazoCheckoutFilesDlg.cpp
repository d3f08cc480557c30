/*
 * Shows the check-out form preset from a CZazoCheckoutOptions set and, once accepted, writes the
 * choices back into that set. The constructor presets the widgets and applies the host's rules;
 * the two static prompts then adjust a few widgets, run the dialog and call CopyTo. The pending
 * changelist is shared state in m_changelist: toggling the box reloads its list, accept settles
 * m_chosenId, and CopyTo stores that id. CopyTo settles nothing itself, so it has to follow a
 * successful accept.
 */
#include "integration/dialogs/CZazoCheckoutFilesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/dialogs/ZazoHostOptionDialog.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/paths/CZazoLocationData.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXMainlineOptions.h"

namespace H = ZazoHostOptionDialog;

namespace {

const char* const kCommentTooLongText = "Comments must be less than %d characters long.";

}  // namespace

// options and files are kept as plain pointers, so both must outlive the dialog.
CZazoCheckoutFilesDlg::CZazoCheckoutFilesDlg(QWidget* parent, CMOXClientDoc* doc, int32_t host,
                                             CZazoCheckoutOptions* options, const CZQString& mainline,
                                             const CZQString& branch, const CZQStringList* files,
                                             const CZQString& filesText)
    : CVRCheckoutFilesDlg(parent, doc),
      m_host(host),
      m_options(options),
      m_mainline(mainline),
      m_branch(branch),
      m_files(files),
      m_filesText(filesText) {
    // InitializeCtrls is virtual, but during construction the call resolves to this class, so an
    // override in a derived class would not run here.
    InitializeCtrls();
}

void CZazoCheckoutFilesDlg::InitializeCtrls() {
    // The form's own setup goes first, because the presets below replace its defaults and test
    // whether it locked the exclusive box.
    CVRCheckoutFilesDlg::InitializeCtrls(m_mainline);
    CMOXClientDoc* doc = GetClientDoc();
    const std::shared_ptr<CMOXMainlineOptions> mainlineOptions =
        doc ? doc->ClientCache()->GetMainlineOptions(m_mainline, true, this) : nullptr;
    const int16_t use = mainlineOptions ? mainlineOptions->GetChangelistUseOption() : 0;
    const CMOXCheckOutEventOptions* checkout =
        m_options && m_options->IsValid() ? m_options->GetCheckOutOptions() : nullptr;
    // A set without its record shows every box cleared.
    m_checkRecursive->setChecked(checkout && checkout->m_recursive);
    // A mainline without shared check-outs keeps the form's locked exclusive box.
    if (m_checkExclusiveCheckout->isEnabled()) m_checkExclusiveCheckout->setChecked(checkout && checkout->m_exclusive);
    m_checkForce->setChecked(checkout && checkout->m_forceFetch);
    SetShownField(m_texteditComments, checkout ? checkout->GetComment() : CZQString());
    if (checkout) {
        H::SelectChoice(m_comboWritableFiles, kMOXWritableFileTexts, checkout->m_writableFileOperation);
        H::SelectChoice(m_comboFileTimestamp, kMOXFileDateTexts, checkout->m_fileTimestamp);
    }
    const bool useFlag = m_options && m_options->GetUseChangelist();
    const bool stored = m_options && m_options->GetChangelistID() != CZazoActionOptions::kNoChangelist;
    // One reason out of three ticks the box: a stored changelist, a mainline use option of 1, or
    // the set's own flag. With no stored id, use 1 and the flag clear, it still starts ticked.
    m_checkCheckInChangelist->setChecked(stored || use == 1 || useFlag);
    // Where users cannot use changelists the box can only be switched off
    // (the form closed the whole section for that rule).
    const bool boxEnabled = !(mainlineOptions && use == 2) || useFlag;
    m_checkCheckInChangelist->setEnabled(boxEnabled);
    // A Qt widget cannot be enabled inside a disabled parent, so the contents box has to be
    // enabled too or the check box would stay dead.
    if (boxEnabled && m_frameChangelist->GetContentsBox()) m_frameChangelist->GetContentsBox()->setEnabled(true);
    m_checkShowPendingChangelistsAfter->setChecked(m_options && m_options->GetShowPendingChangelists());
    if (use == 2) m_checkShowPendingChangelistsAfter->setEnabled(false);
    H::ShowBranch(m_labelBranch, m_editBranch, m_branch);
    H::ShowFiles(this, m_editFiles, m_filesText, m_files);
    ApplyHostRules();
    // Connected only now, so the presets above do not fire it. The lambda drops the bool: passed
    // straight to the slot, a ticked box would convert to changelist id 1.
    connect(m_checkCheckInChangelist, &QCheckBox::toggled, this,
            [this](bool) { slotCheckInChangelistToggled(kMOXNoChangelist); });
    // No toggle has fired since the connect, so the list is filled once by hand, here with the
    // changelist's first selection.
    slotCheckInChangelistToggled(m_changelist->FirstSelection());
    m_buttonOK->setFocus();
    adjustSize();
}

void CZazoCheckoutFilesDlg::ApplyHostRules() {
    switch (m_host) {
    case H::kHostBrindel:
        // Cleared as well as hidden, since CopyTo reads the box whether it shows or not.
        m_checkRecursive->setChecked(false);
        m_checkRecursive->hide();
        break;
    case H::kHostHalvex:
    case H::kHostMicrosoft:
        // Hiding the comment also exempts it from CommentFits, while CopyTo still writes back the
        // preset text.
        for (QWidget* widget : {static_cast<QWidget*>(m_labelFiles), static_cast<QWidget*>(m_editFiles),
                                static_cast<QWidget*>(m_labelComments), static_cast<QWidget*>(m_texteditComments),
                                static_cast<QWidget*>(m_comboChangelistName)})
            widget->hide();
        H::RewordChangelistBox(m_checkCheckInChangelist);
        m_checkRecursive->setEnabled(false);
        SetDialogType(kMOXDialogType_CheckOutZAZO);
        m_fixedHeight = true;
        if (m_host == H::kHostMicrosoft) H::RemoveCancel(this, m_buttonCancel);
        break;
    case H::kHostJBuilder:
    case H::kHostEclipse:
    case H::kHostCodeWarrior:
    case H::kHostJavaCheckOut:
        m_checkRecursive->setEnabled(true);
        break;
    case H::kHostDreamweaver:
        m_checkRecursive->setEnabled(false);
        H::RemoveCancel(this, m_buttonCancel);
        H::RemoveCloseButton(this);
        break;
    default:
        break;
    }
}

// select names the changelist to make current: a user's toggle passes kMOXNoChangelist, while a
// settled choice passes its id.
void CZazoCheckoutFilesDlg::slotCheckInChangelistToggled(uint32_t select) {
    m_changelist->Load(m_branch, m_mainline, select);
    m_changelist->Toggled(false, CZQString(), this);
}

bool CZazoCheckoutFilesDlg::ProcessChangeListSelection() {
    CMOXChangelistSettleRules rules;
    rules.mainline = m_mainline;
    rules.branch = m_branch;
    rules.parent = this;
    rules.offerAttach = m_host != H::kHostBrindel;
    rules.checkEveryRecord = true;
    rules.conflictTitle = "Check Out Files";
    rules.integrationRepositories.AddStringToList(m_mainline);
    if (!m_changelist->Settle(rules)) return false;
    // The controls follow the choice: a changelist made just now is listed
    // and current.
    const uint32_t chosen = m_changelist->m_chosenId;
    if (chosen != kMOXNoChangelist) {
        m_changelist->Reload(m_branch, m_mainline, chosen);
        slotCheckInChangelistToggled(chosen);
    }
    return true;
}

// The comment's characters count, without the white space at its ends (the
// comment is still stored as typed). A value the box shows escaped counts as
// the value it stands for.
bool CZazoCheckoutFilesDlg::CommentFits() {
    // A hidden or disabled comment passes unchecked, as the user could not shorten it. isVisibleTo
    // looks only at hiding below the dialog, so the answer does not depend on the dialog being on
    // screen.
    if (!m_texteditComments->isEnabled() || !m_texteditComments->isVisibleTo(this)) return true;
    // UCS-4 counts code points: an emoji that takes two UTF-16 units counts once. 4096 letters
    // followed by a line break pass, 4097 letters do not.
    if (ToQString(ShownFieldValue(m_texteditComments)).trimmed().toUcs4().size() <= kMaxCommentCharacters)
        return true;
    VRMessageBox(
        CZQString(QString::asprintf(kCommentTooLongText, kMaxCommentCharacters + 1).toUtf8().constData()), this,
        QMessageBox::NoIcon);
    m_texteditComments->setFocus();
    return false;
}

// The comment is tested first because settling may create a changelist, which a later refusal
// would leave behind. Each early return keeps the dialog open.
void CZazoCheckoutFilesDlg::accept() {
    if (!CommentFits()) return;
    if (H::ChoosesChangelistLater(m_host)) {
        // These hosts settle nothing here: 0 stands for a changelist still to be picked,
        // kMOXNoChangelist for none.
        m_changelist->m_chosenId = m_checkCheckInChangelist->isChecked() ? 0 : kMOXNoChangelist;
    } else {
        if (!ProcessChangeListSelection()) return;
        CMOXAttachActionList* attach = m_changelist->GetNewAttachActions();
        CMOXFixDefectActionList* fix = m_changelist->GetNewFixActions();
        const uint32_t id = m_changelist->m_chosenId;
        if (attach && fix && id != kMOXNoChangelist && GetClientDoc()) {
            // The list counts from 1. The final id is known only after settling, so each action
            // gets it here, before the attachments are processed.
            for (uint32_t i = 1; i <= attach->GetCount(); ++i)
                if (CMOXAttachAction* action = attach->GetAttachAction(i)) action->m_changelistID = id;
            GetClientDoc()->ProcessPendingAttachments(this, *attach, *fix, m_host == H::kHostBrindel ? 1 : 0);
        }
    }
    QDialog::accept();
}

void CZazoCheckoutFilesDlg::reject() { QDialog::reject(); }

// A null set fails the cast and gives false, like one of another class. A set without a valid
// record still receives the changelist id and the two flags, and the result is true.
bool CZazoCheckoutFilesDlg::CopyTo(CZazoActionOptions* options) const {
    auto* set = dynamic_cast<CZazoCheckoutOptions*>(options);
    if (!set) return false;
    if (CMOXCheckOutEventOptions* checkout = set->IsValid() ? set->GetCheckOutOptions() : nullptr) {
        checkout->m_recursive = m_checkRecursive->isChecked();
        checkout->m_exclusive = m_checkExclusiveCheckout->isChecked();
        checkout->m_forceFetch = m_checkForce->isChecked();
        checkout->SetComment(ShownFieldValue(m_texteditComments));
        checkout->m_writableFileOperation = H::ChoiceOfText(m_comboWritableFiles, kMOXWritableFileTexts);
        set->SetWritableFilesAnswer(checkout->m_writableFileOperation);
        checkout->m_fileTimestamp = H::ChoiceOfText(m_comboFileTimestamp, kMOXFileDateTexts);
    }
    set->SetChangelistID(m_changelist->m_chosenId);
    set->SetShowPendingChangelists(m_checkShowPendingChangelistsAfter->isChecked());
    set->SetUseChangelist(m_checkCheckInChangelist->isChecked());
    return true;
}

bool CZazoCheckoutFilesDlg::PromptForOptions(QWidget* parent, CMOXClientDoc* doc, int32_t host,
                                             const CZQString& branch, const CZQStringList& files, int& result,
                                             CZazoActionOptions* options, bool recursiveEnabled,
                                             const CZQString& mainline) {
    // The class test comes before the static_cast that relies on it; when it fails, result is not
    // written.
    if (!H::IsSetOf<CZazoCheckoutOptions>(options)) return false;
    CZazoCheckoutFilesDlg dialog(parent, doc, host, static_cast<CZazoCheckoutOptions*>(options), mainline, branch,
                                 &files, CZQString());
    // Set after construction, so the caller's value wins over the host rules: for Halvex, which
    // disables the box, true enables it again.
    dialog.m_checkRecursive->setEnabled(recursiveEnabled);
    result = H::Run(&dialog);
    return result == QDialog::Accepted && dialog.CopyTo(options);
}

bool CZazoCheckoutFilesDlg::ZQPromptForOptions(QWidget* parent, CMOXClientDoc* doc,
                                               const CZazoLocationDataList& locations, bool* showOnlyOnShift,
                                               int& result, CZazoActionOptions* options) {
    if (!H::IsSetOf<CZazoCheckoutOptions>(options)) return false;
    // The dialog keeps a pointer to this list, so it is declared first and destroyed last.
    const CZQStringList noFiles;
    CZazoCheckoutFilesDlg dialog(parent, doc, H::kHostBrindel, static_cast<CZazoCheckoutOptions*>(options),
                                 locations.GetUniqueMainlineName(), locations.GetBranchNameForDisplay(), &noFiles,
                                 H::FilesTextOf(locations));
    if (!locations.IsSameMainline() || !locations.IsSameBranch()) {
        // One changelist cannot hold files of several branches.
        dialog.m_frameChangelist->SetExpanded(false);
        dialog.m_frameChangelist->setEnabled(false);
    }
    dialog.m_checkRecursive->setEnabled(false);
    dialog.m_checkShowOnlyOnShift = H::AddShiftOnlyBox(&dialog, dialog.m_texteditComments, showOnlyOnShift);
    result = H::Run(&dialog);
    if (result != QDialog::Accepted) return false;
    const bool copied = dialog.CopyTo(options);
    if (showOnlyOnShift) *showOnlyOnShift = dialog.m_checkShowOnlyOnShift->isChecked();
    return copied;
}
