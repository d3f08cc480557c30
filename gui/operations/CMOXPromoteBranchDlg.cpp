#include "gui/operations/CMOXPromoteBranchDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/MOXBranchMoveRun.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"

uint32_t CMOXPromoteBranchDlg::m_idLabelToApply = 0xFFFFFFFFu;

namespace {

constexpr uint32_t kNoLabel = 0xFFFFFFFFu;
constexpr int16_t kSnapshotType = 2;
constexpr uint32_t kRestricted = CMOXBranch::kFlagRestricted;

QString MainlineDescriptor(uint32_t flags) {
    if (flags & 0x4) return QStringLiteral(" (mainline - inactive)");
    if ((flags & 0x1000000) && (flags & 0x20000))
        return QStringLiteral(" (mainline - old non-RDBMS database)");
    if (flags & 0x1000000) return QStringLiteral(" (mainline - non-RDBMS database)");
    if (flags & 0x20000) return QStringLiteral(" (mainline - old database)");
    if (flags & 0x40000) return QStringLiteral(" (mainline - error loading)");
    return QStringLiteral(" (mainline)");
}

bool IsMainline(const CMOXBranch& branch) {
    return branch.m_parentBranchID == 0xFFFFFFFFu && branch.GetDBRecordID() == 0;
}

}  // namespace

CMOXPromoteBranchDlg::CMOXPromoteBranchDlg(CMOXClientDoc* doc, const CMOXBranch* branch,
                                           const CZQString& repositoryPath, bool files, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_PromoteBranch, parent),
      m_branch(branch),
      m_repositoryPath(repositoryPath),
      m_files(files) {
    static const bool registered = CMOXDialogConfigurationManager::RegisterDialogMaker(
        kMOXDialogType_PromoteBranch, &CMOXDialogConfiguration_Parts::Make);
    (void)registered;
    setModal(true);
    setObjectName(QStringLiteral("PromoteBranch"));
    setAccessibleName(QStringLiteral("Promote branch dialog"));
    setAccessibleDescription(QStringLiteral("Use this dialog to promote branch"));
    setWindowTitle(QStringLiteral("Promote Branch"));
    m_form.BuildTop(this);
    m_labelAncestor = new QLabel(QStringLiteral("&Ancestor to promote to:"), this);
    m_comboAncestor = new QComboBox(this);
    SetQtAccessibleNames(m_comboAncestor, "m_comboAncestor", "Ancestor to promote to");
    m_labelAncestor->setBuddy(m_comboAncestor);
    m_form.grid->addWidget(m_labelAncestor, 2, 0);
    m_form.grid->addWidget(m_comboAncestor, 2, 1);
    auto* warning = new QHBoxLayout();
    m_labelWarningIcon = new QLabel(this);
    if (g_ppixmapFindInFilesSmallWarning) m_labelWarningIcon->setPixmap(*g_ppixmapFindInFilesSmallWarning);
    m_labelWarning = new QLabel(
        QStringLiteral("The parent of the source branch is a snapshot branch and has been skipped."), this);
    QFont bold = m_labelWarning->font();
    bold.setBold(true);
    m_labelWarning->setFont(bold);
    warning->addWidget(m_labelWarningIcon);
    warning->addWidget(m_labelWarning, 1);
    m_form.grid->addLayout(warning, 3, 1);
    m_form.BuildRest(this, files ? "Promote files based on" : "Promote branch based on");
    GetRootFromRepoPath(m_repositoryPath, m_mainline);
    InitializeCtrls();
}

CMOXPromoteBranchDlg::~CMOXPromoteBranchDlg() {
    ReleaseFiles();
    delete m_labels;
}

void CMOXPromoteBranchDlg::ReleaseFiles() {
    if (!m_fileList) return;
    if (m_ownsItems)
        m_fileList->EmptyListAndDeleteContents();
    else
        m_fileList->RemoveItemsAt(m_fileList->GetCount(), 1);
    delete m_fileList;
    m_fileList = nullptr;
}

void CMOXPromoteBranchDlg::InitializeCtrls() {
    m_idLabelToApply = kNoLabel;
    m_labelWarningIcon->hide();
    m_labelWarning->hide();
    setWindowTitle(m_files ? QStringLiteral("Promote Files") : QStringLiteral("Promote Branch"));
    if (QPixmap* icon = m_files ? g_ppixmapPromoteFile : g_ppixmapPromoteBranch) setWindowIcon(*icon);
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !m_branch) return;
    m_form.FillBasisItems();
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        CMOXComms* comms = doc->Comms();
        bool warn = false;
        if (CMOXConnectionScope connection(doc); connection.IsConnected()) {
            CMOXBranchList* branches = nullptr;
            comms->GetBranchList(m_repositoryPath, branches);
            if (branches) warn = WalkAncestors(*branches);
            delete branches;
        }
        if (warn) {
            m_labelWarningIcon->show();
            m_labelWarning->show();
        }
        if (CMOXConnectionScope connection(doc); connection.IsConnected()) {
            CMOXBranchList* branches = nullptr;
            comms->GetBranchList(m_repositoryPath, branches);
            m_form.FillSnapshotsAndStates(doc, branches, m_branch->GetDBRecordID());
            delete branches;
        }
    }
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_form.editBranch, background, true);
    m_form.editBranch->setText(ToQString(m_branch->m_name));
    if (m_files) {
        SetQtWidgetReadOnly(m_form.editFiles, background, true);
    } else {
        m_form.labelFiles->hide();
        m_form.editFiles->hide();
        m_form.checkRecursive->hide();
    }
    resize(width(), minimumSizeHint().height());
    connect(m_form.buttonPreview, &QPushButton::clicked, this, &CMOXPromoteBranchDlg::slotButtonPreview);
    connect(m_form.buttonCancel, &QPushButton::clicked, this, &CMOXPromoteBranchDlg::reject);
    connect(m_form.comboBasis, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXPromoteBranchDlg::slotPromoteBasedOnTypeChanged);
    connect(m_form.buttonSelectLabel, &QPushButton::clicked, this, &CMOXPromoteBranchDlg::slotSelectLabel);
    connect(m_comboAncestor, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
        m_labelWarningIcon->hide();
        m_labelWarning->hide();
    });
}

bool CMOXPromoteBranchDlg::WalkAncestors(const CMOXBranchList& branches) {
    const CMOXBranch* current = m_branch;
    bool warn = false;
    for (int step = 0; current && !IsMainline(*current) && step <= static_cast<int>(branches.GetCount());
         ++step) {
        const CMOXBranch* found = nullptr;
        for (uint32_t i = 1; i <= branches.GetCount() && !found; ++i) {
            const CMOXBranch* b = branches.FetchMOXBranchAt(i);
            if (b && b->GetDBRecordID() == current->m_parentBranchID) found = b;
        }
        if (!found) break;
        QString text;
        if (found->m_type == kSnapshotType) {
            if (step == 0) warn = true;
        } else if (IsMainline(*found)) {
            text = ToQString(found->m_name) + MainlineDescriptor(found->m_flags);
        } else if ((found->m_flags & kRestricted) == 0) {
            text = ToQString(found->m_name);
        }
        if (!text.isEmpty()) {
            const int at = m_comboAncestor->count() == 0 ? 0 : m_comboAncestor->count() - 1;
            m_comboAncestor->insertItem(at, CMOXBranchTreeModel::GetIconForBranch(*found), text,
                                        ToQString(found->m_name));
        }
        current = found;
    }
    if (m_comboAncestor->count() > 0) m_comboAncestor->setCurrentIndex(m_comboAncestor->count() - 1);
    return warn;
}

void CMOXPromoteBranchDlg::SetFilesToPromote(CMOXFileList* files, bool ownsItems) {
    ReleaseFiles();
    m_fileList = files;
    m_ownsItems = ownsItems;
    if (!files) return;
    PopulateFileListToEditor(files, m_form.editFiles);
    const CMOXFileListObj* first = files->FetchMOXFileListObjAt(1);
    m_form.checkRecursive->setEnabled(!first || first->IsRepository());
}

void CMOXPromoteBranchDlg::SetBranchToPromoteTo(const CMOXBranch* destination) {
    if (!destination) return;
    m_destination = destination->m_name;
    m_comboAncestor->disconnect();
    m_comboAncestor->clear();
    m_comboAncestor->addItem(CMOXBranchTreeModel::GetIconForBranch(*destination),
                             ToQString(destination->m_name), ToQString(destination->m_name));
    m_comboAncestor->setEnabled(false);
    m_comboAncestor->setFocusPolicy(Qt::ClickFocus);
}

void CMOXPromoteBranchDlg::PopulateLabelCombo(bool includeHidden) {
    m_form.FillLabels(GetClientDoc(), m_mainline, m_branch ? m_branch->m_name : CZQString(), includeHidden,
                      m_labels);
}

void CMOXPromoteBranchDlg::slotPromoteBasedOnTypeChanged(int index) {
    m_form.pages->setCurrentIndex(index);
    if (index == MOXBranchMoveForm::kLabel) {
        PopulateLabelCombo(false);
        m_form.buttonPreview->setEnabled(m_form.comboLabel->isEnabled());
    } else {
        m_form.buttonPreview->setEnabled(true);
    }
}

void CMOXPromoteBranchDlg::slotSelectLabel() {
    const CMOXLabelChoice choice = CMOXOperationDialogs::SelectLabel(
        GetClientDoc(), this, m_mainline, m_branch ? m_branch->m_name : CZQString(),
        m_labels ? m_labels->Clone() : nullptr);
    if (choice.accepted) {
        int found = m_form.comboLabel->findText(ToQString(choice.name));
        if (found < 0) {
            PopulateLabelCombo(true);
            found = m_form.comboLabel->findText(ToQString(choice.name));
        }
        if (found >= 0) m_form.comboLabel->setCurrentIndex(found);
    } else if (choice.changed) {
        PopulateLabelCombo(false);
    }
}

void CMOXPromoteBranchDlg::slotButtonPreview() {
    if (DoPromote(true)) QDialog::accept();
}

void CMOXPromoteBranchDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    const CZQString comments = m_form.Comments();
    if (doc && !doc->ClientCache()->VerifyAndReportRequiredComments(comments.GetSafeStringPtr(), this,
                                                                    m_mainline, kCommentForPromoteRebase))
        return;
    if (DoPromote(false)) QDialog::accept();
}

bool CMOXPromoteBranchDlg::DoPromote(bool preview) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !m_branch) return false;
    const bool skip = m_form.checkSkipAutoMerge->isChecked();
    if (!preview && skip &&
        !VRMessageBoxYesNo(
            CZQString("Skipping the server auto-merge will overwrite the files in the parent branch "
                      "with the files from the current branch.\nAre you sure you want to do this?"),
            this, false, CZQString(kMOXProductName), QMessageBox::Warning))
        return false;
    const CZQString destination = m_comboAncestor->count() > 0
                                      ? CZQStringFromQString(m_comboAncestor->currentData().toString())
                                      : CZQString();
    const CZQString comments = m_form.Comments();
    if (!preview && !doc->ClientCache()->VerifyAndReportRequiredComments(
                        comments.GetSafeStringPtr(), this, m_mainline, kCommentForPromoteRebase))
        return false;
    const MOXBranchMoveBasis basis = m_form.Take();
    bool accepted = false;
    const bool result = HandlePromote(
        preview, m_files, m_branch->m_name, destination, m_repositoryPath, basis.snapshot, basis.timestamp,
        basis.label, basis.stateId, comments, !skip, false, m_form.checkRecursive->isChecked(), m_fileList,
        doc, this, accepted, m_bForceLogoff, false, m_idLabelToApply, nullptr, nullptr, nullptr, nullptr);
    if (accepted && result) accept();
    return result;
}

// ---------------------------------------------------------------- the handler

bool CMOXPromoteBranchDlg::HandlePromote(bool preview, bool files, const CZQString& source,
                                         const CZQString& destination, const CZQString& repositoryPath,
                                         const CZQString& snapshot, const CVRDateTime& timestamp,
                                         const CZQString& label, unsigned stateId, const CZQString& comments,
                                         bool autoMerge, bool brokenShareOverride, bool recursive,
                                         const CMOXFileList* fileList, CMOXClientDoc* doc, QWidget* parent,
                                         bool& accepted, bool& forceLogoff, bool fromResults,
                                         unsigned& labelToApply, CMOXFileList** sourceOut,
                                         CMOXFileList** destinationOut, CAdvDynamicArray** actionsOut,
                                         CAdvDynamicArray** reasonsOut) {
    MOXBranchMoveAsk ask;
    ask.kind = MOXBranchMoveKind::kPromote;
    ask.preview = preview;
    ask.files = files;
    ask.branch = source;
    ask.other = destination;
    ask.repositoryPath = repositoryPath;
    ask.basis = MOXBranchMoveBasis{snapshot, timestamp, label, stateId};
    ask.comments = comments;
    ask.autoMerge = autoMerge;
    ask.brokenShareOverride = brokenShareOverride;
    ask.recursive = recursive;
    ask.fileList = fileList;
    ask.fromResults = fromResults;
    ask.labelToApply = labelToApply;
    MOXBranchMoveReply reply;
    const bool result = MOXRunBranchMove(ask, doc, parent, accepted, forceLogoff, &reply);
    reply.HandOut(sourceOut, destinationOut, actionsOut, reasonsOut);
    return result;
}

// ---------------------------------------------------------------- layout

void CMOXPromoteBranchDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_form.section)};
}
