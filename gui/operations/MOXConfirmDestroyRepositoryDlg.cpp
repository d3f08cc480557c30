/*
 * Asks whether a repository is to be destroyed alone or also excluded from its branch's template,
 * and carries out the exclusion. The dialog destroys nothing itself; it only holds the answer,
 * which GetSelectedRadio reads from the radio buttons. MOXIsTemplatedBranch answers from the
 * client's branch tree, while MOXExcludeRepositoryFromTemplate fetches the template through
 * CMOXComms, adds the path and sends the edited template back through the client cache.
 */
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/operations/MOXConfirmDestroyRepositoryDlg.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXFileListObj.h"

namespace {

// The context is a fixed string that does not match the class name, so tr() would look the texts
// up under another context and miss them.
QString Tr(const char* text) { return QCoreApplication::translate("ConfirmDestroyRepositoryDlg", text); }

// Kept untranslated and passed through Tr() when shown, since translators are not installed yet
// while statics are initialized.
const char kRootNotExcluded[] =
    "Error excluding repository: Could not exclude a root repository.  Edit the template via the branch "
    "properties or branch maintenance dialog.";

}  // namespace

MOXConfirmDestroyRepositoryDlg::MOXConfirmDestroyRepositoryDlg(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_CreateDirectoryDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    setObjectName(QStringLiteral("ConfirmDestroyRepositoryDlg"));
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Destroy Repository"));
    setAccessibleDescription(Tr("Use this dialog to confirm repository destruction"));
    auto* layout = new QVBoxLayout(this);
    buttonGroup = new QGroupBox(Tr("Are you sure you want to destroy the selected repository?"), this);
    auto* radios = new QVBoxLayout(buttonGroup);
    // Both radio buttons have the group box as parent, which makes them exclusive: checking one
    // unchecks the other.
    m_pradioDestroy = new QRadioButton(Tr("Destroy repository"), buttonGroup);
    m_pradioDestroy->setShortcut(QKeySequence(QStringLiteral("Alt+D")));
    m_pradioDestroyExclude = new QRadioButton(Tr("Destroy repository and exclude from branch template"), buttonGroup);
    m_pradioDestroyExclude->setShortcut(QKeySequence(QStringLiteral("Alt+E")));
    radios->addWidget(m_pradioDestroy);
    radios->addWidget(m_pradioDestroyExclude);
    layout->addWidget(buttonGroup);
    layout->addLayout(MOXQuestionButtonRow(this, Tr("&Destroy"), Tr("&Cancel"), m_pbuttonOK, m_pbuttonCancel));
    // The calls chain pairs, the second widget of one being the first of the next, so their order
    // matters. They come after MOXQuestionButtonRow, which sets the two button pointers.
    QWidget::setTabOrder(m_pradioDestroy, m_pradioDestroyExclude);
    QWidget::setTabOrder(m_pradioDestroyExclude, m_pbuttonOK);
    QWidget::setTabOrder(m_pbuttonOK, m_pbuttonCancel);
    // Comes last because it uses the radio buttons and push buttons made above. Called from a
    // constructor, it runs this class's version even if a derived class overrides it.
    InitializeCtrls();
}

void MOXConfirmDestroyRepositoryDlg::InitializeCtrls() {
    setWindowTitle(Tr("Destroy Repository"));
    // The answer that leaves the template alone is preselected, so one button is checked from the
    // start.
    m_pradioDestroy->setChecked(true);
    for (QPushButton* button : {m_pbuttonOK, m_pbuttonCancel}) SetQtMinimumWidthToSizeHint(button, false);
    MOXSettleOkCancel(this, m_pbuttonOK, m_pbuttonCancel);
    m_fixedHeight = true;
}

uint32_t MOXConfirmDestroyRepositoryDlg::GetSelectedRadio() const {
    // One test is enough, as the buttons exclude each other and one starts checked.
    return m_pradioDestroy->isChecked() ? kDestroy : kDestroyAndExclude;
}

bool MOXIsTemplatedBranch(CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch) {
    CMOXBranchTreeModel* tree =
        doc ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    // The tree hands out a record that is owned and freed here. Without a document, a tree or a
    // matching branch the answer is false.
    std::unique_ptr<CMOXBranch> record(tree ? tree->FindMOXBranchByName(branch, mainline) : nullptr);
    return record && (record->m_flags & CMOXBranch::kFlagTemplated) != 0;
}

CMOXResult MOXExcludeRepositoryFromTemplate(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                            const CZQString& branch, const CMOXFileList* items) {
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    // Nothing to work on counts as success, so the caller has no failure to report.
    if (!comms || !items) return CMOXResult::Of(kCmdStatusOK);
    CMOXBranchTemplate* raw = nullptr;
    const uint8_t fetched = comms->GetTemplateForBranch(mainline, branch, 0xFFFFFFFFu, raw);
    std::unique_ptr<CMOXBranchTemplate> held(raw);
    if (fetched != kCmdStatusOK) return comms->ResultOf(fetched);
    // Reached only after a successful fetch: no template, or a count other than one, needs no
    // edit.
    if (!held || items->GetCount() != 1) return CMOXResult::Of(kCmdStatusOK);
    const CMOXFileListObj* item = items->FetchMOXFileListObjAt(1);
    if (!item) return CMOXResult::Of(kCmdStatusOK);
    const CZQString& path = item->m_repositoryPath;
    // Tested before the included list, so a repository that is already excluded ends quietly
    // without the warning below.
    if (held->IsRepoExcludedByTemplate(path)) return CMOXResult::Of(kCmdStatusOK);
    if (held->IsPathInIncludedList(path)) {
        VRMessageBox(CZQStringFromQString(Tr(kRootNotExcluded)), parent, QMessageBox::Warning);
        return CMOXResult::Of(kCmdStatusOK);
    }
    // The repository's archive id in the template's branch, as the shared
    // branch tree holds it; none when the tree is not loaded or lacks it.
    uint32_t archiveId = 0xFFFFFFFFu;
    CMOXBranchTreeModel* tree = doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
    // A template without a branch name of its own is looked up under the branch passed in.
    const CMOXRepoTreeModelItem* node =
        tree ? tree->FindModelItemForRepo(held->m_name.IsEmpty() ? branch : held->m_name, path) : nullptr;
    if (node && node->GetRepository()) archiveId = node->GetRepository()->m_archiveID;
    // A path already listed is not added twice, but the template is still sent.
    if (!held->IsPathInExcludedList(path)) held->AddExcludedPath(path, archiveId);
    // Only lends the template; held still owns it and frees it on return.
    const uint8_t edited =
        doc->ClientCache()->EditBranchTemplate(mainline, branch, 0xFFFFFFFFu, CZQString(), held.get());
    return edited == kCmdStatusOK ? CMOXResult::Of(kCmdStatusOK) : comms->ResultOf(edited);
}
