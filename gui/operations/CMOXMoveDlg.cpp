/*
 * Lets the user pick a destination repository for some files or for one whole repository, and
 * starts the move. The constructor copies the items, creates the widgets, ties the changelist
 * controls to m_changelist and lets InitializeCtrls set up one of two modes, chosen by
 * IsRepositoryMove. The tree's selection decides whether OK is enabled. OK leads to accept, which
 * tests destination, comment and changelist in that order, hands everything to the document's
 * ProcessMove and closes. Changelists take part in file moves only.
 */
#include "gui/operations/CMOXMoveDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

const char* const kMOXMoveNoDestinationText = "Please select a destination repository.";
const char* const kMOXMoveWithinItselfText =
    "The repository cannot be moved within itself. Please select a valid destination repository.";

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Move", text); }

// "main/src/gui" gives "main/src"; a path without a slash, such as "main", has no parent and gives
// a null string.
QString ParentOf(const QString& path) {
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? QString() : path.left(slash);
}

}  // namespace

// The items are cloned, so the caller may drop its list once the dialog exists; the branch is kept
// as the pointer passed in and has to stay valid as long as the dialog is used.
CMOXMoveDlg::CMOXMoveDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, const CMOXBranch* branch,
                         const CZQString& preselect, const CMOXFileList* items)
    : CMOXDialog(doc, kMOXDialogType_MoveFiles, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_branch(branch),
      m_items(items ? items->Clone() : nullptr) {
    setModal(true);
    BuildForm();
    // Has to stand between the two calls: the group is given widgets that BuildForm creates, and
    // InitializeCtrls already uses the group.
    m_changelist.reset(new CMOXChangelistOptionGroup(doc, m_checkMoveChangelist, m_comboChangelistName,
                                                     m_checkShowPendingChangelistsAfter, m_frameChangelist));
    InitializeCtrls(preselect);
}

CMOXMoveDlg::~CMOXMoveDlg() = default;

void CMOXMoveDlg::BuildForm() {
    setObjectName(QStringLiteral("Move"));
    setWindowTitle(Tr("Move Files"));
    setAccessibleName(Tr("Move dialog"));
    setAccessibleDescription(Tr("Use this dialog to move files or a repository"));
    setSizeGripEnabled(true);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    auto* grid = new QGridLayout();
    m_editBranch = WithAccessibleTexts(new QLineEdit(this), "Branch text", "display branch");
    m_editFileOrRepo = WithAccessibleTexts(new QLineEdit(this), "Files text", "display files");
    m_labelBranch = FormLabel(this, "Branch:", m_editBranch, Qt::AlignRight);
    m_labelFileOrRepo = FormLabel(this, "Files:", m_editFileOrRepo, Qt::AlignRight);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelFileOrRepo, 1, 0);
    grid->addWidget(m_editFileOrRepo, 1, 1);
    column->addLayout(grid);
    m_treeviewDestinationRepo = WithAccessibleTexts(new CMOXRepoTreeView(this), "Destination repository tree",
                                                    "Select the destination repository");
    m_labelDestinationRepo = FormLabel(this, "Destination Repository:", m_treeviewDestinationRepo, Qt::AlignLeft);
    column->addWidget(m_labelDestinationRepo);
    // Stretch 3 here against 1 for the comments: of 400 spare pixels in height the tree gets about
    // 300 and the comments about 100.
    column->addWidget(m_treeviewDestinationRepo, 3);
    m_editComments = WithAccessibleTexts(new QTextEdit(this), "Comments text", "Enter comments");
    m_labelComments = FormLabel(this, "&Comments:", m_editComments, Qt::AlignLeft);
    column->addWidget(m_labelComments);
    column->addWidget(m_editComments, 1);

    m_frameChangelist = new CMOXProgressiveDisclosureControl(this, "m_frameChangelist", Tr("Changelist options"));
    m_frameChangelist->setFocusPolicy(Qt::TabFocus);
    auto* section = new QGridLayout(m_frameChangelist);
    m_checkMoveChangelist = FormCheckBox(m_frameChangelist, "&Move as part of the following changelist:",
                                         "move as part of changelist check box", "move as part of changelist");
    m_comboChangelistName =
        WithAccessibleTexts(new QComboBox(m_frameChangelist), "changelist combo box", "select changelist");
    m_checkShowPendingChangelistsAfter =
        FormCheckBox(m_frameChangelist, "View &pending changelists after move", "view pending changelists check box",
                     "view pending changelists");
    section->addWidget(m_checkMoveChangelist, 0, 0);
    section->addWidget(m_comboChangelistName, 0, 1);
    section->addWidget(m_checkShowPendingChangelistsAfter, 1, 0, 1, 2);
    column->addWidget(m_frameChangelist);

    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, FormText("ok push button"), FormText("move"));
    m_buttonOK->setDefault(true);
    m_buttonCancel =
        MOXRowButton(this, Tr("Cancel"), nullptr, FormText("cancel push button"), FormText("cancel the move"));
    column->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}));
}

// True only for a list of exactly one item that is a repository; two repositories, or a repository
// among files, count as a file move. Positions start at 1. A true result also proves that item 1
// exists, which callers rely on when they use it untested.
bool CMOXMoveDlg::IsRepositoryMove() const {
    return m_items && m_items->GetCount() == 1 && m_items->FetchMOXFileListObjAt(1) &&
           m_items->FetchMOXFileListObjAt(1)->IsRepository();
}

// The repository all items lie in, or empty when they differ. Case counts only if the branch is
// case sensitive: otherwise "main/src" and "Main/Src" agree, and the first item's spelling is
// returned. InitializeCtrls makes the result unselectable, as moving files to where they are
// changes nothing; with items from several repositories no destination is ruled out this way.
CZQString CMOXMoveDlg::CommonRepository() const {
    const bool caseSensitive = m_branch && (m_branch->m_flags & CMOXBranch::kFlagCaseSensitive);
    QString common;
    for (uint32_t i = 1; m_items && i <= m_items->GetCount(); ++i) {
        const CMOXFileListObj* item = m_items->FetchMOXFileListObjAt(i);
        if (!item) continue;
        const QString repository = ToQString(item->m_repositoryPath);
        // A null string means that no item has been seen yet, so the first item found sets the
        // path that the others are compared with.
        if (common.isNull()) common = repository;
        else if (common.compare(repository, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
            return CZQString();
    }
    return CZQStringFromQString(common);
}

void CMOXMoveDlg::InitializeCtrls(const CZQString& preselect) {
    CMOXClientDoc* doc = GetClientDoc();
    // Leaves the dialog without a tree and without connected buttons. exec refuses to run under
    // the same conditions, so such a dialog is not shown through it.
    if (!doc || !m_branch || !m_items || !m_items->GetCount()) return;
    m_treeController.reset(new CMOXRepoTreeViewController(&doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>(),
                                                          m_treeviewDestinationRepo));
    const CMOXFileListObj* first = m_items->FetchMOXFileListObjAt(1);
    if (IsRepositoryMove()) {
        setWindowTitle(Tr("Move Repository"));
        if (g_ppixmapMoveRepository) setWindowIcon(*g_ppixmapMoveRepository);
        SetDialogType(kMOXDialogType_MoveRepo);
        // More than looks: ProcessChangelistSelection takes a hidden section to mean that no
        // changelist is wanted.
        m_frameChangelist->hide();
    } else {
        setWindowTitle(Tr("Move Files"));
        if (g_ppixmapMoveFiles) setWindowIcon(*g_ppixmapMoveFiles);
    }
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, true);
    SetQtWidgetReadOnly(m_editFileOrRepo, background, true);
    VRQT_SetTextEditForComments(m_editComments);
    m_editBranch->setText(ToShownQString(m_branch->m_name));
    PopulateFileListToEditor(m_items.get(), m_editFileOrRepo);
    m_frameChangelist->Init(Tr("Changelist options"), this);
    m_changelist->SetUp(m_mainline);
    // Connected after SetUp, so a change SetUp might make to the box does not reach the slot. The
    // direct call that follows brings the dependent controls in line with the box and loads the
    // list with the first selection.
    connect(m_checkMoveChangelist, &QCheckBox::toggled, this, [this] { slotMoveChangelistToggled(0xFFFFFFFFu); });
    slotMoveChangelistToggled(m_changelist->FirstSelection());
    m_buttonOK->setEnabled(false);
    m_treeviewDestinationRepo->SetDragAndDropEnabled(false);
    m_treeController->SetRepoTreeOnView(m_branch->m_name, m_mainline);
    // The filters act on the tree's proxy, which the tree's first showing makes.
    if (IsRepositoryMove()) {
        // For "main/src/gui" the repository itself is hidden, and its parent "main/src" cannot be
        // chosen because the repository already lies there. The item needs no test for null, as
        // IsRepositoryMove has just made sure of it.
        m_treeController->SetHiddenRepoPath(first->m_repositoryPath);
        m_treeController->SetUnselectableRepoPath(CZQStringFromQString(ParentOf(ToQString(first->m_repositoryPath))));
    }
    else if (!CommonRepository().IsEmpty())
        m_treeController->SetUnselectableRepoPath(CommonRepository());
    connect(m_treeController.get(), &CMOXCommonBranchRepoFileViewController::signalRepoSelectionChanged, this,
            &CMOXMoveDlg::slotUpdateButtonEnables);
    // Comes after the filters and the connection, so the preselected repository is subject to the
    // same rules as a click and its selection signal is heard.
    if (!preselect.IsEmpty()) m_treeviewDestinationRepo->SetSelectedRepo(preselect);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOK);
    SetQtMacSizeFix(m_buttonCancel);
    // accept is virtual, so although QDialog's is named here, the click runs CMOXMoveDlg::accept
    // with all its tests.
    connect(m_buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    slotUpdateButtonEnables();
}

void CMOXMoveDlg::slotMoveChangelistToggled(uint32_t select) {
    // Unchecking is always allowed here, also where changelists are required.
    const bool on = m_checkMoveChangelist->isChecked();
    // Cleared as well as disabled, because accept looks only at whether this box is checked; a
    // leftover tick would open the viewer after a move without a changelist.
    if (!on) m_checkShowPendingChangelistsAfter->setChecked(false);
    m_checkShowPendingChangelistsAfter->setEnabled(on);
    m_comboChangelistName->setEnabled(on);
    // The list is fetched the first time, whatever the box, so that the
    // remembered changelist is current when the user checks it later.
    if (m_branch) m_changelist->Load(m_branch->m_name, m_mainline, select);
}

void CMOXMoveDlg::slotUpdateButtonEnables() {
    // The view has no selection model until it has been given a model, hence the test; OK then
    // stays disabled.
    const QItemSelectionModel* selection = m_treeviewDestinationRepo->selectionModel();
    m_buttonOK->setEnabled(selection && !selection->selectedIndexes().isEmpty());
}

// Selects the destination and freezes the tree so that the user cannot change it. If the path is
// empty or cannot be selected, the selection is cleared, OK is disabled and the tree stays usable
// for a choice by hand.
void CMOXMoveDlg::ForceTargetRepository(const CZQString& path) {
    if (path.IsEmpty() || !m_treeviewDestinationRepo->SetSelectedRepo(path, false, 0xFFFFFFFFu)) {
        m_treeviewDestinationRepo->clearSelection();
        slotUpdateButtonEnables();
        return;
    }
    m_treeviewDestinationRepo->setEnabled(false);
    QPalette colours = m_treeviewDestinationRepo->palette();
    // A disabled tree would also grey out its selected row. The background is therefore taken from
    // the disabled colours, while the selection keeps its active ones, and all three groups get
    // the same set so that the look does not depend on focus. The colours are read before the loop
    // overwrites them.
    const QColor base = colours.color(QPalette::Disabled, QPalette::Base);
    const QColor highlight = colours.color(QPalette::Active, QPalette::Highlight);
    const QColor text = colours.color(QPalette::Active, QPalette::HighlightedText);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, base);
        colours.setColor(group, QPalette::Highlight, highlight);
        colours.setColor(group, QPalette::HighlightedText, text);
    }
    m_treeviewDestinationRepo->setPalette(colours);
    slotUpdateButtonEnables();
}

void CMOXMoveDlg::SetEditChangelistEvent(uint32_t changelistId) {
    if (m_branch) m_changelist->LockTo(changelistId, m_branch->m_name, m_mainline);
}

// Settles which changelist the move goes into and leaves its id in m_changelist->m_chosenId. False
// tells accept to stop and keep the dialog open.
bool CMOXMoveDlg::ProcessChangelistSelection() {
    if (!m_checkMoveChangelist->isChecked() || m_frameChangelist->isHidden()) {
        // Set explicitly, so that an id chosen in an earlier attempt does not survive after the
        // user unchecks the box.
        m_changelist->m_chosenId = kMOXNoChangelist;
        return true;
    }
    if (!m_branch) return false;
    CMOXChangelistSettleRules rules;
    rules.mainline = m_mainline;
    rules.branch = m_branch->m_name;
    rules.parent = this;
    rules.offerAttach = true;
    // GetSelectedRepo hands over an object that the caller must free, here and in accept.
    std::unique_ptr<CMOXFileListObj> destination(m_treeviewDestinationRepo->GetSelectedRepo());
    if (destination) rules.attachRepository = destination->m_repositoryPath;
    rules.conflictTitle = CZQStringFromQString(windowTitle());
    // An existing changelist is taken as it stands, without a look at the
    // repositories' tracker settings.
    rules.checkAttachActions = false;
    // Index 0, or -1 for no entry, counts as a changelist made now; from 1 on it is an existing
    // one. Read before Settle, which could change the combo box, and used after it, since actions
    // are sent only for a new changelist.
    const bool made = m_comboChangelistName->currentIndex() <= 0;
    if (!m_changelist->Settle(rules)) return false;
    if (made) m_changelist->SendNewActionsAtOnce();
    return true;
}

// Whether a repository would land in itself or below itself; false for file moves. The slash added
// to both paths makes whole names match: with "main/src" moved, "main/src" and "main/src/gui" are
// within it, but "main/srcold" is not.
bool CMOXMoveDlg::IsWithinMovedRepository(const CZQString& destination) const {
    if (!IsRepositoryMove()) return false;
    const bool caseSensitive = m_branch && (m_branch->m_flags & CMOXBranch::kFlagCaseSensitive);
    const QString moved = ToQString(m_items->FetchMOXFileListObjAt(1)->m_repositoryPath) + '/';
    const QString target = ToQString(destination) + '/';
    return target.startsWith(moved, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void CMOXMoveDlg::Warn(const char* text) {
    VRMessageBox(CZQString(text), this, QMessageBox::Warning, nullptr, CZQStringFromQString(windowTitle()));
}

int CMOXMoveDlg::exec() {
    CMOXClientDoc* doc = GetClientDoc();
    // Returns 0, the value of QDialog::Rejected, without showing anything, so callers see the same
    // result as after Cancel.
    if (!doc || !doc->Comms() || !m_branch || !m_items || !m_items->GetCount()) return 0;
    return CMOXDialog::exec();
}

// Runs the tests and then the move. Each failed test returns before QDialog::accept, so the dialog
// stays open with all that was entered.
void CMOXMoveDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    std::unique_ptr<CMOXFileListObj> destination(m_treeviewDestinationRepo->GetSelectedRepo());
    if (!destination || !m_items || !m_items->GetCount()) {
        Warn(kMOXMoveNoDestinationText);
        return;
    }
    if (IsWithinMovedRepository(destination->m_repositoryPath)) {
        Warn(kMOXMoveWithinItselfText);
        return;
    }
    // Trimmed at both ends before the check, so a comment of blanks alone counts as empty.
    const CZQString comment = CZQStringFromQString(m_editComments->toPlainText().trimmed());
    if (doc && doc->ClientCache() &&
        !doc->ClientCache()->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, m_mainline,
                                                             kCommentForMove)) {
        m_editComments->setFocus();
        return;
    }
    const bool repository = IsRepositoryMove();
    // Comes after the destination and comment tests on purpose: this step can make a new
    // changelist, which should not happen for a move those tests still turn back.
    if (!repository && !ProcessChangelistSelection()) return;
    // m_chosenId is meaningful only once ProcessChangelistSelection has returned true, which the
    // line above ensures for file moves.
    const uint32_t changelist = repository ? kMOXNoChangelist : m_changelist->m_chosenId;
    const bool moved = doc && doc->ProcessMove(this, m_branch, destination.get(), m_items.get(), comment, changelist);
    if (moved && m_checkShowPendingChangelistsAfter->isChecked() && !repository)
        MOXOpeners::Ask<CMOXChangelistsViewer>(doc, this, m_mainline, changelist);
    // Reached whether or not ProcessMove succeeded; moved decides only about opening the viewer,
    // so an accepted dialog does not prove that the files were moved.
    QDialog::accept();
}

bool CMOXMoveDlg::event(QEvent* event) {
    // Tied to hiding rather than to accept, so the changelist choices are remembered after Cancel
    // too. Events can already arrive while the constructor runs, before m_changelist is set, hence
    // the test.
    if (GetConfiguration() && event->type() == QEvent::Hide && m_changelist) m_changelist->Remember();
    return CMOXDialog::event(event);
}

void CMOXMoveDlg::resizeEvent(QResizeEvent* event) {
    CMOXDialog::resizeEvent(event);
    m_treeviewDestinationRepo->ResizeHeader();
}

void CMOXMoveDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Once sized, the chosen destination is scrolled into view.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_frameChangelist),
             CMOXLayoutPart::AfterRestore([this] {
                 // With no destination chosen the current index is invalid and the tree keeps its
                 // scroll position.
                 if (m_treeviewDestinationRepo->currentIndex().isValid())
                     m_treeviewDestinationRepo->scrollTo(m_treeviewDestinationRepo->currentIndex());
             })};
}
