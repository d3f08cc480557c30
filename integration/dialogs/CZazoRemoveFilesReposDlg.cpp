#include "integration/dialogs/CZazoRemoveFilesReposDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/dialogs/ZazoHostOptionDialog.h"
#include "integration/options/CZazoRemoveOptions.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXMainlineOptions.h"

namespace H = ZazoHostOptionDialog;

namespace {

bool StoredForceRecursive(const CZazoRemoveOptions* options) {
    const CMOXRemoveEventOptions* remove = options && options->IsValid() ? options->GetRemoveOptions() : nullptr;
    return remove && remove->m_forceRecursive;
}

}  // namespace

CZazoRemoveFilesReposDlg::CZazoRemoveFilesReposDlg(QWidget* parent, CMOXClientDoc* doc, int32_t host,
                                                   CZazoRemoveOptions* options, const CZQString& mainline,
                                                   const CZQString& branch, const CZQStringList* files,
                                                   eRemoveType type, bool destroyAllowed)
    : CVRRemoveFilesReposDlg(doc, parent, mainline, branch, type, destroyAllowed, StoredForceRecursive(options),
                             type == kRemoveRepository),
      m_host(host),
      m_options(options),
      m_fileNames(files) {
    InitializeCtrls();
}

void CZazoRemoveFilesReposDlg::InitializeCtrls() {
    CVRRemoveFilesReposDlg::InitializeCtrls();
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    const std::shared_ptr<CMOXMainlineOptions> mainlineOptions =
        doc->ClientCache()->GetMainlineOptions(m_mainline, true, this);
    const int16_t use = mainlineOptions ? mainlineOptions->GetChangelistUseOption() : 0;
    H::ShowBranch(m_labelBranch, m_editBranch, m_branch);
    const CMOXRemoveEventOptions* remove =
        m_options && m_options->IsValid() ? m_options->GetRemoveOptions() : nullptr;
    SetShownField(m_editComments, remove ? remove->GetComment() : CZQString());
    m_checkRecursive->setChecked(remove && remove->m_forceRecursive);
    m_checkDestroy->setChecked(remove && remove->m_destroy);
    if (m_options && m_options->GetChangelistID() != CZazoActionOptions::kNoChangelist) {
        m_checkCheckInChangelist->setChecked(true);
        m_checkCheckInChangelist->setEnabled(use != 2);
    } else if (mainlineOptions) {
        m_checkCheckInChangelist->setChecked(use == 1);
        m_checkCheckInChangelist->setEnabled(use != 2);
    } else {
        m_checkCheckInChangelist->setChecked(false);
        m_checkCheckInChangelist->setEnabled(true);
    }
    m_checkShowPendingChangelistsAfter->setChecked(m_options && m_options->GetShowPendingChangelists());
    if (use == 2) m_checkShowPendingChangelistsAfter->setEnabled(false);
    ApplyHostRules();
    adjustSize();
}

void CZazoRemoveFilesReposDlg::ApplyHostRules() {
    switch (m_host) {
    case H::kHostHalvex:
    case H::kHostMicrosoft:
        for (QWidget* widget : {static_cast<QWidget*>(m_labelFiles), static_cast<QWidget*>(m_editFiles),
                                static_cast<QWidget*>(m_labelComments), static_cast<QWidget*>(m_editComments),
                                static_cast<QWidget*>(m_comboChangelistName)})
            widget->hide();
        H::RewordChangelistBox(m_checkCheckInChangelist);
        SetDialogType(kMOXDialogType_RemoveZAZO);
        if (m_host == H::kHostMicrosoft) H::RemoveCancel(this, m_buttonCancel);
        break;
    case H::kHostDreamweaver:
        H::RemoveCancel(this, m_buttonCancel);
        H::RemoveCloseButton(this);
        break;
    default:
        break;
    }
}

void CZazoRemoveFilesReposDlg::resizeEvent(QResizeEvent* event) {
    CVRRemoveFilesReposDlg::resizeEvent(event);
    if (m_fileNames) PopulateStringListToEditor(*m_fileNames, m_editFiles);
}

void CZazoRemoveFilesReposDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    const CZQString comment = ShownFieldValue(m_editComments);
    if (!doc->ClientCache()->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, m_mainline,
                                                            kCommentForRemove))
        return;
    if (H::ChoosesChangelistLater(m_host)) {
        m_changelist->m_chosenId = m_checkCheckInChangelist->isChecked() ? 0 : kMOXNoChangelist;
    } else if (Confirm(m_destroyAllowed && m_checkDestroy->isChecked()) == kConfirmCancel ||
               !ProcessChangeListSelection()) {
        QDialog::reject();
        return;
    }
    QDialog::accept();
}

bool CZazoRemoveFilesReposDlg::CopyTo(CZazoActionOptions* options) const {
    auto* set = dynamic_cast<CZazoRemoveOptions*>(options);
    if (!set) return false;
    if (CMOXRemoveEventOptions* remove = set->IsValid() ? set->GetRemoveOptions() : nullptr) {
        remove->SetComment(ShownFieldValue(m_editComments));
        remove->m_forceRecursive = m_checkRecursive->isChecked();
        remove->m_destroy = m_destroyAllowed && m_checkDestroy->isChecked();
    }
    set->SetChangelistID(m_changelist->m_chosenId);
    set->SetShowPendingChangelists(m_checkShowPendingChangelistsAfter->isChecked());
    return true;
}

bool CZazoRemoveFilesReposDlg::PromptForOptions(QWidget* parent, CMOXClientDoc* doc, int32_t host,
                                                const CZQString& mainline, const CZQString& branch,
                                                const CZQStringList& files, eRemoveType type, bool destroyAllowed,
                                                int& result, CZazoActionOptions* options) {
    if (!H::IsSetOf<CZazoRemoveOptions>(options)) return false;
    CZazoRemoveFilesReposDlg dialog(parent, doc, host, static_cast<CZazoRemoveOptions*>(options), mainline, branch,
                                    &files, type, destroyAllowed);
    result = H::Run(&dialog);
    return result == QDialog::Accepted && dialog.CopyTo(options);
}
