#include "integration/dialogs/CZazoUndoCheckoutDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "integration/dialogs/ZazoHostOptionDialog.h"
#include "integration/options/CZazoUndoCheckoutOptions.h"
#include "integration/paths/CZazoLocationData.h"
#include "records/CMOXEventOptions.h"

namespace H = ZazoHostOptionDialog;

namespace {

// The local file choices, in the order of their values.
const char* const kLocalFileTexts[3] = {"Get original version", "Get latest version", "Leave local file"};

}  // namespace

CZazoUndoCheckoutDlg::CZazoUndoCheckoutDlg(QWidget* parent, CMOXClientDoc* doc, int32_t host,
                                           CZazoUndoCheckoutOptions* options, const CZQString& branch,
                                           const CZQStringList* files, const CZQString& filesText)
    : CMOXUndoCheckoutDlg(doc, branch, parent),
      m_host(host),
      m_options(options),
      m_branch(branch),
      m_fileNames(files),
      m_filesText(filesText) {}

void CZazoUndoCheckoutDlg::InitializeCtrls() {
    CMOXUndoCheckoutDlg::InitializeCtrls();
    const CMOXUndoCheckOutEventOptions* undo =
        m_options && m_options->IsValid() ? m_options->GetUndoCheckOutOptions() : nullptr;
    m_checkRecursive->setChecked(undo && undo->m_firstFlag);
    H::SelectChoice(m_comboFileOverwrite, kLocalFileTexts, undo ? undo->m_localFileOption : 0);
    m_checkMakeWritable->setChecked(undo && undo->m_secondFlag);
    H::ShowBranch(m_labelBranch, m_editBranch, m_branch);
    H::ShowFiles(this, m_editFiles, m_filesText, m_fileNames);
    ApplyHostRules();
    adjustSize();
}

void CZazoUndoCheckoutDlg::ApplyHostRules() {
    switch (m_host) {
    case H::kHostBrindel:
        m_checkRecursive->setChecked(false);
        m_checkRecursive->hide();
        break;
    case H::kHostHalvex:
    case H::kHostMicrosoft:
        m_labelFiles->hide();
        m_editFiles->hide();
        m_checkRecursive->hide();
        if (m_host == H::kHostMicrosoft) H::RemoveCancel(this, m_buttonCancel);
        break;
    case H::kHostJBuilder:
    case H::kHostEclipse:
    case H::kHostCodeWarrior:
    case H::kHostFinder:
    case H::kHostJavaCheckOut:
        m_checkRecursive->show();
        break;
    case H::kHostDreamweaver:
        m_checkRecursive->hide();
        H::RemoveCancel(this, m_buttonCancel);
        H::RemoveCloseButton(this);
        if (layout()) layout()->setSizeConstraint(QLayout::SetNoConstraint);
        setMinimumWidth(600);
        break;
    default:
        break;
    }
}

void CZazoUndoCheckoutDlg::accept() { QDialog::accept(); }

void CZazoUndoCheckoutDlg::reject() { QDialog::reject(); }

bool CZazoUndoCheckoutDlg::CopyTo(CZazoActionOptions* options) const {
    auto* set = dynamic_cast<CZazoUndoCheckoutOptions*>(options);
    if (!set) return false;
    CMOXUndoCheckOutEventOptions* undo = set->IsValid() ? set->GetUndoCheckOutOptions() : nullptr;
    if (!undo) return true;
    undo->m_localFileOption = H::ChoiceOfText(m_comboFileOverwrite, kLocalFileTexts);
    undo->m_secondFlag = m_checkMakeWritable->isEnabled() && m_checkMakeWritable->isChecked();
    undo->m_firstFlag = m_checkRecursive->isChecked();
    return true;
}

bool CZazoUndoCheckoutDlg::PromptForOptions(QWidget* parent, CMOXClientDoc* doc, int32_t host,
                                            const CZQString& branch, const CZQStringList& files, int& result,
                                            CZazoActionOptions* options, bool recursiveEnabled) {
    if (!H::IsSetOf<CZazoUndoCheckoutOptions>(options)) return false;
    CZazoUndoCheckoutDlg dialog(parent, doc, host, static_cast<CZazoUndoCheckoutOptions*>(options), branch, &files,
                                CZQString());
    dialog.m_checkRecursive->setEnabled(recursiveEnabled);
    result = H::Run(&dialog);
    return result == QDialog::Accepted && dialog.CopyTo(options);
}

bool CZazoUndoCheckoutDlg::ZQPromptForOptions(QWidget* parent, CMOXClientDoc* doc,
                                              const CZazoLocationDataList& locations, bool* showOnlyOnShift,
                                              int& result, CZazoActionOptions* options) {
    if (!H::IsSetOf<CZazoUndoCheckoutOptions>(options)) return false;
    const CZQStringList noFiles;
    CZazoUndoCheckoutDlg dialog(parent, doc, H::kHostBrindel, static_cast<CZazoUndoCheckoutOptions*>(options),
                                locations.GetBranchNameForDisplay(), &noFiles, H::FilesTextOf(locations));
    dialog.m_checkRecursive->setEnabled(false);
    dialog.m_checkShowOnlyOnShift = H::AddShiftOnlyBox(&dialog, dialog.m_editFiles, showOnlyOnShift);
    result = H::Run(&dialog);
    if (result != QDialog::Accepted) return false;
    const bool copied = dialog.CopyTo(options);
    if (showOnlyOnShift) *showOnlyOnShift = dialog.m_checkShowOnlyOnShift->isChecked();
    return copied;
}
