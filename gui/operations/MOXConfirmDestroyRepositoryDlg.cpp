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
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXFileListObj.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ConfirmDestroyRepositoryDlg", text); }

const char kRootNotExcluded[] =
    "The repository %1 is a root repository of the branch template and cannot be excluded from it.";
const char kExcludeFailed[] = "Error excluding the repository from the branch template: ";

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
    m_pradioDestroy = new QRadioButton(Tr("Destroy repository"), buttonGroup);
    m_pradioDestroy->setShortcut(QKeySequence(QStringLiteral("Alt+D")));
    m_pradioDestroyExclude = new QRadioButton(Tr("Destroy repository and exclude from branch template"), buttonGroup);
    m_pradioDestroyExclude->setShortcut(QKeySequence(QStringLiteral("Alt+E")));
    radios->addWidget(m_pradioDestroy);
    radios->addWidget(m_pradioDestroyExclude);
    layout->addWidget(buttonGroup);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_pbuttonOK = new QPushButton(Tr("&Destroy"), this);
    m_pbuttonOK->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
    m_pbuttonOK->setDefault(true);
    m_pbuttonOK->setAutoDefault(true);
    m_pbuttonCancel = new QPushButton(Tr("&Cancel"), this);
    m_pbuttonCancel->setShortcut(QKeySequence(QStringLiteral("Alt+C")));
    for (QPushButton* button : {m_pbuttonOK, m_pbuttonCancel}) button->setFocusPolicy(Qt::StrongFocus);
    buttons->addWidget(m_pbuttonOK);
    buttons->addWidget(m_pbuttonCancel);
    layout->addLayout(buttons);
    QWidget::setTabOrder(m_pradioDestroy, m_pradioDestroyExclude);
    QWidget::setTabOrder(m_pradioDestroyExclude, m_pbuttonOK);
    QWidget::setTabOrder(m_pbuttonOK, m_pbuttonCancel);
    InitializeCtrls();
}

void MOXConfirmDestroyRepositoryDlg::InitializeCtrls() {
    setWindowTitle(Tr("Destroy Repository"));
    m_pradioDestroy->setChecked(true);
    for (QPushButton* button : {m_pbuttonOK, m_pbuttonCancel}) {
        SetQtMinimumWidthToSizeHint(button, false);
        SetQtMacSizeFix(button);
    }
    SwapQtOkCancelButtonsOnMac(m_pbuttonOK, m_pbuttonCancel);
    connect(m_pbuttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pbuttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_fixedHeight = true;
}

uint32_t MOXConfirmDestroyRepositoryDlg::GetSelectedRadio() const {
    return m_pradioDestroy->isChecked() ? kDestroy : kDestroyAndExclude;
}

bool MOXIsTemplatedBranch(CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch) {
    CMOXBranchTreeModel* tree =
        doc ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    std::unique_ptr<CMOXBranch> record(tree ? tree->FindMOXBranchByName(branch, mainline) : nullptr);
    return record && (record->m_flags & CMOXBranch::kFlagTemplated) != 0;
}

bool MOXExcludeRepositoriesFromTemplate(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                        const CZQString& branch, const CMOXFileList* items) {
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms || !items) return false;
    CMOXBranchTemplate* raw = nullptr;
    uint8_t status = comms->GetTemplateForBranch(mainline, branch, 0xFFFFFFFFu, raw);
    std::unique_ptr<CMOXBranchTemplate> held(raw);
    if (status != kCmdStatusOK || !held) {
        MOXShowFailure(parent, CZQString(kExcludeFailed),
                       CMOXResult::Of(status != kCmdStatusOK ? status : uint8_t(kCmdStatusGeneralError)));
        return false;
    }
    bool all = true, changed = false;
    for (uint32_t i = 1; i <= items->GetCount(); ++i) {
        const CMOXFileListObj* item = items->FetchMOXFileListObjAt(i);
        if (!item || !item->IsRepository()) continue;
        const CZQString& path = item->m_repositoryPath;
        if (held->IsPathInIncludedList(path)) {
            VRMessageBox(CZQStringFromQString(Tr(kRootNotExcluded).arg(ToShownQString(path))), parent,
                         QMessageBox::Warning);
            all = false;
            continue;
        }
        if (held->IsRepoExcludedByTemplate(path)) continue;
        held->AddExcludedPath(path, item->m_archiveID);
        changed = true;
    }
    if (!changed) return all;
    CZQString root;
    held->GetBranchRootPath(root);
    status = comms->EditBranchTemplate(mainline, branch, 0xFFFFFFFFu, root, held.get());
    if (status != kCmdStatusOK) {
        MOXShowFailure(parent, CZQString(kExcludeFailed), comms->ResultOf(status));
        return false;
    }
    return all;
}
