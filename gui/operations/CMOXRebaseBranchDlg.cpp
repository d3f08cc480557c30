#include "gui/operations/CMOXRebaseBranchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QGridLayout>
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
#include "gui/operations/CMOXPromoteBranchDlg.h"
#include "gui/operations/MOXBranchMoveRun.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"

uint32_t CMOXRebaseBranchDlg::m_idLabelToApply = 0xFFFFFFFFu;

namespace {

constexpr uint32_t kNoLabel = 0xFFFFFFFFu;

}  // namespace

CMOXRebaseBranchDlg::CMOXRebaseBranchDlg(CMOXClientDoc* doc, const CMOXBranch* branch,
                                         const CZQString& repositoryPath, bool files, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_RebaseBranch, parent),
      m_branch(branch),
      m_repositoryPath(repositoryPath),
      m_files(files) {
    static const bool registered = CMOXDialogConfigurationManager::RegisterDialogMaker(
        kMOXDialogType_RebaseBranch, &CMOXDialogConfiguration_Parts::Make);
    (void)registered;
    setModal(true);
    setObjectName(QStringLiteral("RebaseBranch"));
    setAccessibleName(QStringLiteral("Rebase branch dialog"));
    setAccessibleDescription(QStringLiteral("Use this dialog to rebase branch"));
    setWindowTitle(QStringLiteral("Rebase Branch"));
    m_form.BuildTop(this);
    m_labelParent = new QLabel(QStringLiteral("Parent branch:"), this);
    m_editParent = new QLineEdit(this);
    SetQtAccessibleNames(m_editParent, "m_editParent", "Parent branch");
    m_labelParent->setBuddy(m_editParent);
    m_form.grid->addWidget(m_labelParent, 2, 0);
    m_form.grid->addWidget(m_editParent, 2, 1);
    m_form.BuildRest(this, files ? "Rebase files based on" : "Rebase branch based on");
    GetRootFromRepoPath(m_repositoryPath, m_mainline);
    InitializeCtrls();
}

CMOXRebaseBranchDlg::~CMOXRebaseBranchDlg() {
    ReleaseFiles();
    delete m_labels;
}

void CMOXRebaseBranchDlg::ReleaseFiles() {
    if (!m_fileList) return;
    if (m_ownsItems)
        m_fileList->EmptyListAndDeleteContents();
    else
        m_fileList->RemoveItemsAt(m_fileList->GetCount(), 1);
    delete m_fileList;
    m_fileList = nullptr;
}

void CMOXRebaseBranchDlg::InitializeCtrls() {
    m_idLabelToApply = kNoLabel;
    setWindowTitle(m_files ? QStringLiteral("Rebase Files") : QStringLiteral("Rebase Branch"));
    if (QPixmap* icon = m_files ? g_ppixmapRebaseFile : g_ppixmapRebaseBranch) setWindowIcon(*icon);
    const QColor background = palette().color(QPalette::Window);
    if (m_files) {
        SetQtWidgetReadOnly(m_form.editFiles, background, true);
    } else {
        m_form.labelFiles->hide();
        m_form.editFiles->hide();
        m_form.checkRecursive->hide();
    }
    m_form.FillBasisItems();
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        CMOXConnectionScope connection(doc);
        if (m_branch && connection.IsConnected()) {
            CMOXComms* comms = doc->Comms();
            CMOXBranchList* branches = nullptr;
            comms->GetBranchList(m_repositoryPath, branches);
            if (branches) {
                m_parentBranch = CZQString();
                for (uint32_t i = 1; i <= branches->GetCount(); ++i) {
                    const CMOXBranch* b = branches->FetchMOXBranchAt(i);
                    if (!b || b->GetDBRecordID() != m_branch->m_parentBranchID) continue;
                    m_parentBranch = b->m_name;
                    m_form.FillSnapshotsAndStates(nullptr, branches, b->GetDBRecordID());
                    break;
                }
            }
            delete branches;
            m_form.FillSnapshotsAndStates(doc, nullptr, 0);
        }
    }
    SetQtWidgetReadOnly(m_form.editBranch, background, true);
    m_form.editBranch->setText(m_branch ? ToQString(m_branch->m_name) : QString());
    SetQtWidgetReadOnly(m_editParent, background, true);
    m_editParent->setText(ToQString(m_parentBranch));
    connect(m_form.comboBasis, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXRebaseBranchDlg::slotRebaseBasedOnTypeChanged);
    connect(m_form.buttonSelectLabel, &QPushButton::clicked, this, &CMOXRebaseBranchDlg::slotSelectLabel);
    connect(m_form.buttonPreview, &QPushButton::clicked, this, &CMOXRebaseBranchDlg::slotButtonPreview);
    connect(m_form.buttonCancel, &QPushButton::clicked, this, &CMOXRebaseBranchDlg::reject);
}

void CMOXRebaseBranchDlg::SetFilesToRebase(CMOXFileList* files, bool ownsItems) {
    ReleaseFiles();
    m_fileList = files;
    m_ownsItems = ownsItems;
    if (!files) return;
    PopulateFileListToEditor(files, m_form.editFiles);
    const CMOXFileListObj* first = files->FetchMOXFileListObjAt(1);
    m_form.checkRecursive->setEnabled(!first || first->IsRepository());
}

void CMOXRebaseBranchDlg::SetOnlyAllowRebaseToLatest() {
    m_form.comboBasis->setCurrentIndex(MOXBranchMoveForm::kLatest);
    m_form.comboBasis->setEnabled(false);
    m_form.pages->setEnabled(false);
}

bool CMOXRebaseBranchDlg::PopulateLabelCombo(bool includeHidden) {
    return m_form.FillLabels(GetClientDoc(), m_mainline, m_parentBranch, includeHidden, m_labels);
}

uint32_t CMOXRebaseBranchDlg::AddHiddenLabelToCombo(const CZQString& name) {
    if (name.IsEmpty() || !m_labels) return 0;
    const CMOXEnhancedLabel* label = m_labels->FindMOXLabelByName(name, false);
    if (!label || !label->m_hidden) return 0;
    m_form.comboLabel->addItem(ToQString(label->m_name), label->GetDBRecordID());
    return static_cast<uint32_t>(m_form.comboLabel->count());
}

void CMOXRebaseBranchDlg::slotRebaseBasedOnTypeChanged(int index) {
    m_form.pages->setCurrentIndex(index);
    if (index == MOXBranchMoveForm::kLabel) {
        PopulateLabelCombo(false);
        m_form.buttonPreview->setEnabled(m_form.comboLabel->isEnabled());
    } else {
        m_form.buttonPreview->setEnabled(true);
    }
}

void CMOXRebaseBranchDlg::slotSelectLabel() {
    const CMOXLabelChoice choice = CMOXOperationDialogs::SelectLabel(
        GetClientDoc(), this, m_mainline, m_parentBranch, m_labels ? m_labels->Clone() : nullptr);
    if (choice.changed) PopulateLabelCombo(false);
    if (!choice.accepted) return;
    int found = m_form.comboLabel->findText(ToQString(choice.name));
    if (found < 0) found = static_cast<int>(AddHiddenLabelToCombo(choice.name)) - 1;
    if (found >= 0) m_form.comboLabel->setCurrentIndex(found);
}

void CMOXRebaseBranchDlg::slotButtonPreview() {
    if (DoRebase(true)) QDialog::accept();
}

void CMOXRebaseBranchDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    const CZQString comments = m_form.Comments();
    if (doc && !doc->ClientCache()->VerifyAndReportRequiredComments(comments.GetSafeStringPtr(), this,
                                                                    m_mainline, kCommentForPromoteRebase))
        return;
    if (DoRebase(false)) QDialog::accept();
}

bool CMOXRebaseBranchDlg::DoRebase(bool preview) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !m_branch) return false;
    const auto warn = [this](const char* text) {
        VRMessageBox(CZQString(text), this, QMessageBox::Warning);
        return false;
    };
    const int basis = m_form.BasisIndex();
    if (basis == MOXBranchMoveForm::kSnapshot && m_form.comboSnapshot->currentIndex() < 0)
        return warn("You must select a snapshot branch.");
    if (basis == MOXBranchMoveForm::kLabel && m_form.comboLabel->currentIndex() < 0)
        return warn("You must select a label.");
    if (basis == MOXBranchMoveForm::kLabel && !m_form.comboLabel->isEnabled())
        return warn(
            "Unable to to retrieve a list of valid labels from the server. \nYou will not be able to Rebase "
            "by label.");
    if (basis == MOXBranchMoveForm::kTimestamp) {
        const QDateTime chosen = m_form.editTimestamp->dateTime();
        QDateTime now = QDateTime::currentDateTime();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        if (chosen > now) return warn("You must select a date/time that is current or in the past.");
    }
    const bool skip = m_form.checkSkipAutoMerge->isChecked();
    if (!preview && skip &&
        !VRMessageBoxYesNo(
            CZQString("Skipping the server auto-merge will overwrite the files in the current branch "
                      "with the files from the parent branch.\nAre you sure you want to do this?"),
            this, false, CZQString(kMOXProductName), QMessageBox::Warning))
        return false;
    const MOXBranchMoveBasis values = m_form.Take();
    const CZQString comments = m_form.Comments();
    if (!preview && !doc->ClientCache()->VerifyAndReportRequiredComments(
                        comments.GetSafeStringPtr(), this, m_mainline, kCommentForPromoteRebase))
        return false;
    bool accepted = false;
    const bool result =
        HandleRebase(preview, m_files, m_branch->m_name, m_parentBranch, m_repositoryPath, values.snapshot,
                     values.timestamp, values.label, values.stateId, comments, !skip, false,
                     m_form.checkRecursive->isChecked(), m_fileList, doc, this, accepted, m_bForceLogoff,
                     false, m_idLabelToApply, nullptr, nullptr, nullptr, nullptr);
    if (accepted && result) accept();
    return result;
}

bool CMOXRebaseBranchDlg::HandleRebase(bool preview, bool files, const CZQString& branch,
                                       const CZQString& parentBranch, const CZQString& repositoryPath,
                                       const CZQString& snapshot, const CVRDateTime& timestamp,
                                       const CZQString& label, unsigned stateId, const CZQString& comments,
                                       bool autoMerge, bool brokenShareOverride, bool recursive,
                                       const CMOXFileList* fileList, CMOXClientDoc* doc, QWidget* parent,
                                       bool& accepted, bool& forceLogoff, bool fromResults,
                                       unsigned labelToApply, CMOXFileList** sourceOut,
                                       CMOXFileList** destinationOut, CAdvDynamicArray** actionsOut,
                                       CAdvDynamicArray** reasonsOut) {
    MOXBranchMoveAsk ask;
    ask.kind = MOXBranchMoveKind::kRebase;
    ask.preview = preview;
    ask.files = files;
    ask.branch = branch;
    ask.other = parentBranch;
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

void CMOXRebaseBranchDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_form.section)};
}
