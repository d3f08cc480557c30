/*
 * Carries the path common to the promote and rebase dialogs, from construction to the sent move.
 * The constructor builds the top rows, a subclass adds its own, and FinishBuild completes the
 * form, reads the branch list and connects the signals. Preview enters DoMove, which packs the
 * form into an ask for RunMove; when that reports the results as accepted, accept() enters DoMove
 * again for the real move. The label lookups and comment checks share the mainline name worked out
 * in FinishBuild, so they depend on it having run.
 */
#include "gui/operations/CMOXBranchMoveDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"

namespace {

constexpr uint32_t kNoLabel = 0xFFFFFFFFu;

}  // namespace

// Keeps a reference to texts and a bare pointer to branch, so both must outlive the dialog.
// ReadBranches is pure virtual and the subclass does not exist yet at this point, which is why the
// branch list is read in FinishBuild.
CMOXBranchMoveDlg::CMOXBranchMoveDlg(const MOXBranchMoveDlgTexts& texts, CMOXClientDoc* doc,
                                     const CMOXBranch* branch, const CZQString& repositoryPath, bool files,
                                     QWidget* parent)
    : CMOXDialog(doc, texts.dialogType, parent),
      m_texts(texts),
      m_branch(branch),
      m_repositoryPath(repositoryPath),
      m_files(files) {
    setModal(true);
    setObjectName(QString::fromUtf8(texts.objectName));
    setAccessibleName(QString::fromUtf8(texts.accessibleName));
    setAccessibleDescription(QString::fromUtf8(texts.accessibleDescription));
    setWindowTitle(QString::fromUtf8(texts.titleBranch));
    m_form.BuildTop(this);
}

CMOXBranchMoveDlg::~CMOXBranchMoveDlg() {
    ReleaseFiles();
    delete m_labels;
}

void CMOXBranchMoveDlg::FinishBuild() {
    m_form.BuildRest(this, m_files ? m_texts.basedOnFiles : m_texts.basedOnBranch, m_texts.skipAutoMergeCaption);
    GetRootFromRepoPath(m_repositoryPath, m_mainline);
    m_idLabelToApply = kNoLabel;
    setWindowTitle(QString::fromUtf8(m_files ? m_texts.titleFiles : m_texts.titleBranch));
    // The texts row holds the address of a pixmap pointer, so the pointer is looked up now and not
    // when the row was set up. A null one leaves the window icon alone.
    if (QPixmap* icon = *(m_files ? m_texts.iconFiles : m_texts.iconBranch)) setWindowIcon(*icon);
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
    // Without a document or a branch the form still opens, but DoMove then refuses to run.
    if (doc && m_branch) {
        CVRChangeCursor wait(Qt::WaitCursor);
        if (m_texts.kind == MOXBranchMoveKind::kPromote)
            ReadAncestorsThenSnapshots(*doc);
        else
            ReadParentAndSnapshots(*doc);
    }
    SetQtWidgetReadOnly(m_form.editBranch, background, true);
    m_form.editBranch->setText(m_branch ? ToShownQString(m_branch->m_name) : QString());
    // Only the promote dialog takes its minimum height when filled.
    if (m_texts.kind == MOXBranchMoveKind::kPromote) resize(width(), minimumSizeHint().height());
    // Connected after FillBasisItems, so filling the basis box cannot start slotBasedOnTypeChanged
    // on a half-built form.
    connect(m_form.buttonPreview, &QPushButton::clicked, this, &CMOXBranchMoveDlg::slotButtonPreview);
    connect(m_form.buttonCancel, &QPushButton::clicked, this, &CMOXBranchMoveDlg::reject);
    connect(m_form.comboBasis, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXBranchMoveDlg::slotBasedOnTypeChanged);
    connect(m_form.buttonSelectLabel, &QPushButton::clicked, this, &CMOXBranchMoveDlg::slotSelectLabel);
}

// The mainline's branch list, read within one use of the connection taken
// here; false (nothing read) when no use could be taken.
bool CMOXBranchMoveDlg::ReadBranchList(CMOXClientDoc& doc, std::unique_ptr<CMOXBranchList>& branches) const {
    CMOXConnectionScope connection(&doc);
    if (!connection.IsConnected()) return false;
    CMOXBranchList* read = nullptr;
    doc.Comms()->GetBranchList(m_repositoryPath, read);
    // The caller's pointer takes over the list. It may be null although true is returned, so
    // callers test the pointer as well as the answer.
    branches.reset(read);
    return true;
}

// The rebase reads the list once: the parent found there names whose
// snapshots are offered.
void CMOXBranchMoveDlg::ReadParentAndSnapshots(CMOXClientDoc& doc) {
    std::unique_ptr<CMOXBranchList> branches;
    if (!ReadBranchList(doc, branches)) return;
    // No list and no answer from the subclass both end as nullopt. The form is then given a null
    // list, and the 0 from value_or is only a filler beside it.
    const std::optional<uint32_t> snapshotsOf = branches ? ReadBranches(*branches) : std::nullopt;
    m_form.FillSnapshotsAndStates(&doc, snapshotsOf ? branches.get() : nullptr, snapshotsOf.value_or(0));
}

// The promote walks the ancestors in one use of the connection, then reads
// the list afresh in another for the source branch's own snapshots and the
// states (none of either when that use cannot be taken).
void CMOXBranchMoveDlg::ReadAncestorsThenSnapshots(CMOXClientDoc& doc) {
    std::unique_ptr<CMOXBranchList> branches;
    // The answer of ReadBranches is dropped, because the promote offers the snapshots of m_branch
    // itself. The list is freed right after, so a subclass must not keep pointers into it.
    if (ReadBranchList(doc, branches) && branches) ReadBranches(*branches);
    branches.reset();
    if (ReadBranchList(doc, branches))
        m_form.FillSnapshotsAndStates(&doc, branches.get(), m_branch->GetDBRecordID());
}

void CMOXBranchMoveDlg::ReleaseFiles() {
    if (!m_fileList) return;
    // Items owned elsewhere go through RemoveItemsAt instead of the deleting call, because their
    // owner still holds them.
    if (m_ownsItems)
        m_fileList->EmptyListAndDeleteContents();
    else
        m_fileList->RemoveItemsAt(m_fileList->GetCount(), 1);
    delete m_fileList;
    // Cleared so that a later SetFiles or the destructor does not release the same list twice.
    m_fileList = nullptr;
}

void CMOXBranchMoveDlg::SetFiles(CMOXFileList* files, bool ownsItems) {
    // The list held so far is released first, so files must be a different object. Null just drops
    // the old list.
    ReleaseFiles();
    m_fileList = files;
    m_ownsItems = ownsItems;
    if (!files) return;
    PopulateFileListToEditor(files, m_form.editFiles);
    const CMOXFileListObj* first = files->FetchMOXFileListObjAt(1);
    // The first item, at position 1, decides alone: a list that starts with a file disables the
    // box even if repositories follow. An empty list, where first is null, leaves it enabled.
    m_form.checkRecursive->setEnabled(!first || first->IsRepository());
}

bool CMOXBranchMoveDlg::PopulateLabelCombo(bool includeHidden) {
    return m_form.FillLabels(GetClientDoc(), m_mainline, LabelBranch(), includeHidden, m_labels);
}

uint32_t CMOXBranchMoveDlg::AddHiddenLabelToCombo(const CZQString& name) {
    if (name.IsEmpty() || !m_labels) return 0;
    const CMOXEnhancedLabel* label = m_labels->FindMOXLabelByName(name, false);
    if (!label || !label->m_hidden) return 0;
    AddShownName(*m_form.comboLabel, label->m_name, label->GetDBRecordID());
    // The new row is the last, so the count is its 1-based position: a box of 4 labels grows to 5
    // and 5 is returned, which slotSelectLabel turns into index 4.
    return static_cast<uint32_t>(m_form.comboLabel->count());
}

void CMOXBranchMoveDlg::slotBasedOnTypeChanged(int index) {
    // The combo index is used as the page index, so the pages must stand in the same order as the
    // basis items.
    m_form.pages->setCurrentIndex(index);
    if (index == MOXBranchMoveForm::kLabel) {
        PopulateLabelCombo(false);
        // Preview follows the enabled state in which PopulateLabelCombo left the label box.
        m_form.buttonPreview->setEnabled(m_form.comboLabel->isEnabled());
    } else {
        m_form.buttonPreview->setEnabled(true);
    }
}

void CMOXBranchMoveDlg::slotSelectLabel() {
    // The selector works on a clone, so m_labels changes only through PopulateLabelCombo.
    CMOXEnhancedLabelList* copy = m_labels ? m_labels->Clone() : nullptr;
    const CMOXLabelChoice choice =
        !OffersAddLabel() && MOXOpeners::Installed<CMOXLabelSelectorWithoutAdd>()
            ? MOXOpeners::Ask<CMOXLabelSelectorWithoutAdd>(GetClientDoc(), this, m_mainline, LabelBranch(), copy)
            : MOXOpeners::Ask<CMOXLabelSelector>(GetClientDoc(), this, m_mainline, LabelBranch(), copy);
    const bool promote = m_texts.kind == MOXBranchMoveKind::kPromote;
    // The rebase takes a changed list in before it looks; the promote only
    // when the labels dialog was cancelled, and otherwise looks in the box
    // as it was.
    if (choice.changed && (!choice.accepted || !promote)) PopulateLabelCombo(false);
    if (!choice.accepted) return;
    int found = FindShownName(*m_form.comboLabel, choice.name);
    // A label the box lacks is hidden, new or the box was never filled: the
    // promote lists the hidden labels with it, the rebase adds it alone.
    if (found < 0 && promote) {
        PopulateLabelCombo(true);
        found = FindShownName(*m_form.comboLabel, choice.name);
    } else if (found < 0) {
        // The 0 for "not added" becomes -1, the same value as a failed lookup, and the current
        // selection then stays.
        found = static_cast<int>(AddHiddenLabelToCombo(choice.name)) - 1;
    }
    if (found >= 0) m_form.comboLabel->setCurrentIndex(found);
}

void CMOXBranchMoveDlg::slotButtonPreview() {
    // Calls the base accept, because the override would send the move once more.
    if (DoMove(true)) QDialog::accept();
}

void CMOXBranchMoveDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    const CZQString comments = m_form.Comments();
    if (doc && !doc->ClientCache()->VerifyAndReportRequiredComments(comments.GetSafeStringPtr(), this, m_mainline,
                                                                    kCommentForPromoteRebase))
        return;
    if (DoMove(false)) QDialog::accept();
}

bool CMOXBranchMoveDlg::DoMove(bool preview) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !m_branch) return false;
    if (!CheckBasis()) return false;
    const bool skip = m_form.checkSkipAutoMerge->isChecked();
    // Only the real move asks about the skipped auto-merge and checks the comments; a preview
    // passes both by. A refusal returns before anything is sent.
    if (!preview && skip &&
        !VRMessageBoxYesNo(CZQString(m_texts.skipAutoMergeQuestion), this, false, CZQString(kMOXProductName),
                           QMessageBox::Warning))
        return false;
    const CZQString comments = m_form.Comments();
    if (!preview && !doc->ClientCache()->VerifyAndReportRequiredComments(comments.GetSafeStringPtr(), this,
                                                                         m_mainline, kCommentForPromoteRebase))
        return false;
    // Built anew on each pass, so the real move picks up a label stored in m_idLabelToApply since
    // the preview.
    MOXBranchMoveAsk ask;
    ask.kind = m_texts.kind;
    ask.preview = preview;
    ask.files = m_files;
    ask.branch = m_branch->m_name;
    ask.other = OtherBranch();
    ask.repositoryPath = m_repositoryPath;
    ask.basis = m_form.Take();
    ask.comments = comments;
    // The box is worded the other way round: checked means autoMerge is false.
    ask.autoMerge = !skip;
    ask.recursive = m_form.checkRecursive->isChecked();
    ask.fileList = m_fileList;
    ask.labelToApply = m_idLabelToApply;
    bool accepted = false;
    const bool result = RunMove(ask, accepted);
    // Runs the real move inside the preview's call, before the preview returns. Since accepted
    // starts as false, a RunMove override that leaves it alone never gets here.
    if (accepted && result) accept();
    return result;
}

bool CMOXBranchMoveDlg::RunMove(const MOXBranchMoveAsk& ask, bool& accepted) {
    return MOXRunBranchMove(ask, GetClientDoc(), this, accepted, m_bForceLogoff, nullptr);
}

void CMOXBranchMoveDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Replaces whatever the vector held, so an override that adds parts must call this first and
    // append afterwards.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_form.section)};
}
