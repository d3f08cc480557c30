/*
 * Presets an add form from a host's option set, reshapes it for that host and, once it is
 * accepted, writes the choices back into the set. PromptForOptions runs the whole cycle: it checks
 * the set's class, builds the dialog, runs it and calls CopyTo. The constructor ends in
 * InitializeCtrls, which reads the set and hides or disables controls by host number. On OK,
 * accept settles the code review, label and changelist first, so that CopyTo reads finished values
 * from the controls. The set and the file list belong to the caller and are only pointed to, so
 * both must outlive the dialog.
 */
#include "integration/dialogs/CZazoAddFilesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <memory>

#include "gui/panes/customfields/CMOXSetCustomFieldValuesPane.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/VRQtLayoutUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXCreateLabelDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/review/CMOXCodeReviewCreateDlg.h"
#include "integration/dialogs/ZazoDialogOpeners.h"
#include "integration/dialogs/ZazoHostOptionDialog.h"
#include "integration/dialogs/ZazoIntegrationPromptBox.h"
#include "integration/options/CZazoAddOptions.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXState.h"

namespace H = ZazoHostOptionDialog;

namespace {

// The file type names the form lists, by file type number; anything else
// is "Auto Detect" (1).
const struct {
    int32_t type;
    const char* name;
} kFileTypes[] = {{2, "Text"},       {8, "Text (CR/LF)"}, {9, "Text (LF)"},           {3, "Binary"},
                  {4, "Mac Binary"}, {5, "UTF-8 Text"},   {10, "UTF-8 Text (CR/LF)"}, {11, "UTF-8 Text (LF)"},
                  {6, "UTF-16 Text"}};
const char* const kAutoDetect = "Auto Detect";

// A type without a row falls back to the last return: 8 gives "Text (CR/LF)", while 1 or 7 gives
// "Auto Detect".
const char* NameOfFileType(int32_t type) {
    for (const auto& entry : kFileTypes)
        if (entry.type == type) return entry.name;
    return kAutoDetect;
}

// The reverse lookup compares the whole text exactly, so the combo box entries must be spelled as
// in kFileTypes. "Text (LF)" gives 9; a text that matches no row gives 1.
int32_t FileTypeOfName(const QString& name) {
    for (const auto& entry : kFileTypes)
        if (name == QString::fromUtf8(entry.name)) return entry.type;
    return 1;
}

}  // namespace

CZazoAddFilesDlg::CZazoAddFilesDlg(QWidget* parent, CMOXClientDoc* doc, int32_t host,
                                   CZazoAddOptions* options, const CZQString& mainline,
                                   const CZQString& branch, const CZQString& repository,
                                   const CZQStringList* files)
    : CVRAddFilesDlg(parent, doc, mainline, branch, repository),
      m_host(host),
      m_options(options),
      m_files(files) {
    ZazoRegisterDialogOpeners();
    // Called here because a virtual call made in the base constructor would not reach this
    // override, and m_host, m_options and m_files, which it reads, would not be set yet.
    InitializeCtrls();
}

bool CZazoAddFilesDlg::PromptForOptions(QWidget* parent, CMOXClientDoc* doc, int32_t host,
                                        const CZQString& mainline, const CZQString& branch,
                                        const CZQString& repository, const CZQStringList& files, int& result,
                                        CZazoActionOptions* options) {
    // This test must come before the static_cast below, which checks nothing itself.
    if (!H::IsSetOf<CZazoAddOptions>(options)) return false;
    CZazoAddFilesDlg dialog(parent, doc, host, static_cast<CZazoAddOptions*>(options), mainline, branch,
                            repository, &files);
    result = H::Run(&dialog);
    // After a cancel the function returns false too, but result has been set by then, so a caller
    // can tell that case from a set of the wrong class.
    return result == QDialog::Accepted && dialog.CopyTo(options);
}

void CZazoAddFilesDlg::ShowFiles() {
    if (m_files) PopulateStringListToEditor(*m_files, m_editRepo);
}

// Every resize writes the list again, whatever the host, so a host whose case in InitializeCtrls
// does not call ShowFiles still gets it here. A null m_files leaves the field as it is.
void CZazoAddFilesDlg::resizeEvent(QResizeEvent* event) {
    CVRAddFilesDlg::resizeEvent(event);
    ShowFiles();
}

void CZazoAddFilesDlg::InitializeCtrls() {
    CVRAddFilesDlg::InitializeCtrls();
    CMOXClientDoc* doc = GetClientDoc();
    std::shared_ptr<CMOXMainlineOptions> mainlineOptions;
    if (doc && doc->ClientCache())
        mainlineOptions = doc->ClientCache()->GetMainlineOptions(m_mainline, true, this);

    // The add options are read only from a valid set. Without them the comment is empty, the boxes
    // that depend on them are unchecked and the file type is "Auto Detect".
    const bool valid = m_options && m_options->IsValid();
    const CMOXAddEventOptions* add = valid ? m_options->GetAddOptions() : nullptr;
    SetShownField(m_texteditComments, add ? add->GetComment() : CZQString());
    m_checkMakeWritable->setChecked(add && add->m_makeWritable);
    m_checkExclusive->setChecked(add && add->m_exclusiveCheckOut);
    m_checkCheckOutFiles->setChecked(add && add->m_checkOutAfterAdd);
    m_checkRestoreIfDeleted->setChecked(add && add->m_overwriteIfFoundRemoved);
    // The option is stored negated: m_doNotGetAfterAdd false checks the box, and CopyTo turns it
    // round again. Without add options the box is unchecked, not checked.
    m_checkGetFiles->setChecked(add && !add->m_doNotGetAfterAdd);
    m_checkRecursive->setChecked(m_options && m_options->GetRecursive());

    // The entry of the set's file type is made current, so that accepting
    // unchanged gives the same type back.
    const int row = m_comboFileType->findText(QString::fromUtf8(NameOfFileType(add ? add->m_fileType : 1)));
    if (row >= 0) m_comboFileType->setCurrentIndex(row);

    if (add && m_paneCustomFields && add->GetCustomFieldValues().GetCount() > 0)
        m_paneCustomFields->SetCustomFieldValuesPaneFromList(&add->GetCustomFieldValues());

    // A changelist already in the set checks the box whatever the mainline says; without one, only
    // use option 1 does. Option 2 disables the box but does not change its check mark, so option 2
    // with no changelist shows it unchecked and disabled. Missing mainline options count as 0.
    const int16_t changelistUse = mainlineOptions ? mainlineOptions->GetChangelistUseOption() : 0;
    const uint32_t changelistId = m_options ? m_options->GetChangelistID() : kMOXNoChangelist;
    m_checkCheckInChangelist->setChecked(changelistId == kMOXNoChangelist ? changelistUse == 1 : true);
    m_checkCheckInChangelist->setEnabled(changelistUse != 2);
    m_checkShowPendingChangelistsAfter->setChecked(m_options && m_options->GetShowPendingChangelists());
    m_stackFileSelectionGroup->hide();

    if (!m_branch.IsEmpty()) {
        m_editBranch->setText(ToShownQString(m_branch));
    } else {
        m_labelBranch->hide();
        m_editBranch->hide();
    }
    m_labelRepo->setText(tr("Files:"));

    // Runs after the general presets, so that a host's case can override them, as with the
    // enabling of m_checkRecursive.
    switch (m_host) {
        case H::kHostHalvex:
        case H::kHostMicrosoft:
            H::RewordChangelistBox(m_checkCheckInChangelist);
            m_comboChangelistName->hide();
            m_labelRepo->hide();
            m_editRepo->hide();
            m_checkRecursive->setEnabled(false);
            // QTabWidget::removeTab takes the page out without deleting it, so the comment field
            // still exists when CopyTo reads it.
            m_tabwidgetAddOptions->removeTab(m_tabwidgetAddOptions->indexOf(m_tabComments));
            if (m_host == H::kHostMicrosoft) H::RemoveCancel(this, m_buttonCancel);
            break;
        case H::kHostJBuilder:
        case H::kHostEclipse:
        case H::kHostDreamweaver:
        case H::kHostCodeWarrior:
            m_checkRecursive->setEnabled(false);
            ShowFiles();
            break;
        case H::kHostFinder:
            m_buttonAttachToDefect->hide();
            break;
        case H::kHostJavaCheckOut:
            m_checkRecursive->setEnabled(true);
            ShowFiles();
            break;
        default:
            break;
    }

    // CopyTo reads this box when the set is valid, so it is created for every host, not just in
    // some cases above.
    m_checkPromptForIntegration =
        ZazoMakeIntegrationPromptBox(this, doc, m_options && m_options->GetPromptForIntegration());
    VRQt_InsertWidgetIntoRowAfterWidget(m_checkPromptForIntegration, m_editBranch);

    m_buttonAttachToDefect->hide();
    m_buttonOK->setEnabled(true);
    // Comes last so that the size is worked out from the controls left visible. A change of size
    // also leads to resizeEvent, which writes the file list again.
    adjustSize();
}

// Each step that opens a dialog returns when that dialog is cancelled, which leaves this form open
// with its entries. The end calls CMOXDialog::accept directly, so whatever CVRAddFilesDlg::accept
// does is skipped and the host can add the files itself.
void CZazoAddFilesDlg::accept() {
    const bool valid = m_options && m_options->IsValid();
    // Only the entry whose data is 0xFFFFFFFF leads to the creation dialog. An empty combo box
    // gives an invalid QVariant, which toUInt turns into 0, so nothing is created then.
    if (m_checkAddToCodeReview->isChecked() && m_comboCodeReview->currentData().toUInt() == 0xFFFFFFFFu) {
        CMOXCodeReviewCreateDlg create(this, GetClientDoc(), m_mainline);
        create.SetDefaultCreationNotes(valid ? ToQString(m_options->GetAddOptions()->GetComment())
                                             : QString());
        create.ForceCurrentUserAsAuthor();
        if (create.exec() != QDialog::Accepted) return;
        if (m_codeReview) m_codeReview->PopulateCodeReviewComboBox(create.GetNewCodeReviewID());
    }
    if (m_checkLabel->isChecked() && !m_comboLabel->currentText().isEmpty() &&
        IsNewLabelEntry(*m_comboLabel, QStringLiteral("<New label>"))) {
        CMOXCreateLabelDlg create(GetClientDoc(), this, m_mainline, m_branch, true, 0xFFFFFFFFu, 0xFFFFFFFFu);
        if (create.exec() != QDialog::Accepted) return;
        // The new label is appended and made current because CopyTo takes the label from the
        // current entry.
        AddShownName(*m_comboLabel, create.GetLabelName(), QVariant(uint(create.GetNewLabelID())));
        m_comboLabel->setCurrentIndex(m_comboLabel->count() - 1);
    }
    // A host that chooses its changelist later skips ProcessChangeListSelection and gets id 0 if
    // the box is checked; otherwise the id is left alone. For the other hosts a false result keeps
    // the form open.
    if (!H::ChoosesChangelistLater(m_host)) {
        if (!ProcessChangeListSelection()) return;
    } else if (m_checkCheckInChangelist->isChecked()) {
        m_changelist->m_chosenId = 0;
    }
    CMOXDialog::accept();
}

// Writes to the set passed in, which need not be m_options. With an invalid set only the recursive
// flag, the changelist id and the show-pending flag are written, and the result is still true.
bool CZazoAddFilesDlg::CopyTo(CZazoActionOptions* options) {
    if (!H::IsSetOf<CZazoAddOptions>(options)) return false;
    auto* set = static_cast<CZazoAddOptions*>(options);
    const bool valid = set->IsValid();
    CMOXAddEventOptions* add = valid ? set->GetAddOptions() : nullptr;
    if (add) {
        add->m_doNotGetAfterAdd = !m_checkGetFiles->isChecked();
        add->m_makeWritable = m_checkMakeWritable->isChecked();
        add->m_checkOutAfterAdd = m_checkCheckOutFiles->isChecked();
        add->m_exclusiveCheckOut = m_checkExclusive->isChecked();
        add->m_overwriteIfFoundRemoved = m_checkRestoreIfDeleted->isChecked();
    }
    set->SetRecursive(m_checkRecursive->isChecked());
    if (add) {
        set->SetPromptForIntegration(m_checkPromptForIntegration->isChecked());
        add->SetComment(ShownFieldValue(m_texteditComments));
    }
    // The order of the conditions matters: the pane builds its new list first, and only then is
    // that list fetched and copied. If building fails, the set keeps its earlier values.
    if (m_paneCustomFields && m_paneCustomFields->BuildNewCustomFieldValueList() &&
        m_paneCustomFields->GetNewCustomFieldValueList() && add)
        add->GetCustomFieldValues().CopyFrom(*m_paneCustomFields->GetNewCustomFieldValueList());
    // With the box unchecked or the name empty, the set's label and its update flag stay as they
    // were; they are not cleared.
    if (m_checkLabel->isChecked() && !m_comboLabel->currentText().isEmpty() && add) {
        add->m_label = CurrentRawName(*m_comboLabel);
        add->m_updateLabelWithVersion = m_checkReplaceLabel->isChecked();
    }
    if (add) add->m_fileType = FileTypeOfName(m_comboFileType->currentText());
    set->SetChangelistID(GetChosenChangelistId());
    set->SetShowPendingChangelists(m_checkShowPendingChangelistsAfter->isChecked());
    // The entry's data holds a CMOXState pointer as void*. No current entry or a null pointer
    // leaves m_stateID unchanged.
    if (m_checkState->isChecked() && add && m_comboState->currentIndex() >= 0) {
        if (const auto* state = static_cast<const CMOXState*>(m_comboState->currentData().value<void*>()))
            add->m_stateID = state->GetDBRecordID();
    }
    if (m_checkAddToCodeReview->isChecked() && add)
        add->m_codeReviewID = m_comboCodeReview->currentData().toUInt();
    return true;
}
