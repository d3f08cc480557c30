/*
 * Runs the small form that picks the second branch of a comparison, fetches the differences and
 * opens the results window on them. The combo box and the branch picker both end in
 * slotBranchSelectionChanged, which takes over a branch clone, settles the repository path and
 * updates the buttons. slotDoBranchDiff then hands that clone and the result list to the results
 * window, so both leave this dialog's ownership once the server call has succeeded. m_ownsBranch2
 * records who deletes the clone. The combo box must already show a branch when a clone is offered,
 * since an empty text refuses it.
 */
#include "gui/branchdiff/CMOXBranchDiffDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/branchdiff/CMOXBranchDiffResultsDlg.h"
#include "gui/browse/CMOXBranchBrowser.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("BranchDiff", text); }

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
// In milliseconds, so a comparison that ends within four seconds shows no progress box.
constexpr int kProgressDelayMs = 4000;

void Describe(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

// The branch lists are filtered by mainline, which is the root of the repository path being
// compared.
CZQString MainlineOf(const CZQString& path) {
    CZQString root;
    GetRootFromRepoPath(path, root);
    return root;
}

}  // namespace

CMOXBranchDiffDlg::CMOXBranchDiffDlg(MOXMainWindowHost* window, const CMOXBranch* branch1,
                                     const CZQString& repositoryPath, QWidget* parent, Qt::SortOrder order,
                                     bool hideSnapshotBranches, bool showHiddenBranches)
    : CMOXDialog(window, kMOXDialogType_BranchDiff, parent, kWindowFlags),
      m_window(window),
      m_branch1(branch1),
      m_initialRepositoryPath(repositoryPath),
      m_order(order),
      m_hideSnapshotBranches(hideSnapshotBranches),
      m_showHiddenBranches(showHiddenBranches) {
    setModal(true);
    m_requestedWidth = 478;
    m_horizontalResizeMode = kResizeRequested;
    BuildForm();
    setWindowTitle(Tr("Branch Differences"));
    InitializeCtrls();
}

CMOXBranchDiffDlg::~CMOXBranchDiffDlg() {
    // The controller was handed the combo box, so it goes first, while that child widget still
    // exists.
    m_controller.reset();
    // Still set when the caller did not take the report file and null the pointer. It is closed
    // before it is removed because Windows does not delete an open file.
    if (m_reportFile) {
        m_reportFile->Close();
        m_reportFile->Remove();
        delete m_reportFile;
    }
    DropBranch2();
}

// Leaves m_branch2 null in either case, but deletes the object just when this dialog still owns
// it.
void CMOXBranchDiffDlg::DropBranch2() {
    if (m_ownsBranch2) delete m_branch2;
    m_branch2 = nullptr;
}

void CMOXBranchDiffDlg::BuildForm() {
    setObjectName(QStringLiteral("BranchDiff"));
    resize(478, 130);
    setAccessibleName(Tr("Branch differences dialog"));
    setAccessibleDescription(Tr("Use this dialog to view branch differences"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    m_labelBranch1 = new QLabel(Tr("Branch 1:"), this);
    m_editBranch1 = new QLineEdit(this);
    m_editBranch1->setObjectName(QStringLiteral("m_editBranch1"));
    Describe(m_editBranch1, "Branch 1 text ", "display branch 1");
    m_labelBranch1->setBuddy(m_editBranch1);
    grid->addWidget(m_labelBranch1, 0, 0);
    grid->addWidget(m_editBranch1, 0, 1, 1, 2);

    m_labelRepository = new QLabel(Tr("Repository:"), this);
    m_editRepository = new QLineEdit(this);
    m_editRepository->setObjectName(QStringLiteral("m_editRepository"));
    Describe(m_editRepository, "Repository text ", "display the repository");
    m_labelRepository->setBuddy(m_editRepository);
    grid->addWidget(m_labelRepository, 1, 0);
    grid->addWidget(m_editRepository, 1, 1, 1, 2);

    m_labelBranch2 = new QLabel(Tr("Branch 2:"), this);
    m_comboBranch2 = new CMOXBranchComboBox(this);
    m_comboBranch2->setObjectName(QStringLiteral("m_comboBranch2"));
    m_comboBranch2->setMinimumSize(140, 22);
    Describe(m_comboBranch2, "Branch 2 combo box", "Select branch 2 ");
    m_labelBranch2->setBuddy(m_comboBranch2);
    m_buttonBrowse = new QPushButton(Tr("&Browse..."), this);
    m_buttonBrowse->setObjectName(QStringLiteral("m_buttonBrowse"));
    m_buttonBrowse->setShortcut(QKeySequence(Tr("Alt+B")));
    Describe(m_buttonBrowse, "browse push button", "browse branch for difference");
    grid->addWidget(m_labelBranch2, 2, 0);
    grid->addWidget(m_comboBranch2, 2, 1);
    grid->addWidget(m_buttonBrowse, 2, 2);

    m_checkboxRecursive = new QCheckBox(Tr("&Recursive"), this);
    m_checkboxRecursive->setObjectName(QStringLiteral("m_checkboxRecursive"));
    m_checkboxRecursive->setShortcut(QKeySequence(Tr("Alt+R")));
    m_checkboxRecursive->setWhatsThis(Tr("recursive_checkbox"));
    Describe(m_checkboxRecursive, "recursive check box", "recursive");
    m_buttonBranchDiff = new QPushButton(Tr("Show &Differences"), this);
    m_buttonBranchDiff->setObjectName(QStringLiteral("m_buttonBranchDiff"));
    m_buttonBranchDiff->setShortcut(QKeySequence(Tr("Alt+D")));
    m_buttonBranchDiff->setDefault(true);
    Describe(m_buttonBranchDiff, "show differences push button", "show differences");
    m_buttonClose = new QPushButton(Tr("Cancel"), this);
    m_buttonClose->setObjectName(QStringLiteral("m_buttonClose"));
    Describe(m_buttonClose, "cancel push button", "cancel changes to Branch differences");
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(m_buttonBranchDiff);
    buttons->addWidget(m_buttonClose);
    grid->addWidget(m_checkboxRecursive, 3, 0, 1, 2);
    grid->addLayout(buttons, 3, 1, 1, 2);
}

void CMOXBranchDiffDlg::InitializeCtrls() {
    if (g_ppixmapBranchDiff) setWindowIcon(QIcon(*g_ppixmapBranchDiff));
    // An empty path falls back to branch 1's root path here, before the mainline and both branch
    // filters are derived from it.
    if (m_initialRepositoryPath.IsEmpty() && m_branch1) m_initialRepositoryPath = m_branch1->m_rootRepositoryPath;
    m_repositoryPath = m_initialRepositoryPath;
    m_mainline = MainlineOf(m_initialRepositoryPath);
    const CZQString name1 = m_branch1 ? m_branch1->m_name : CZQString();

    CMOXClientCacheManager* cache = m_window ? m_window->ClientCache() : nullptr;
    if (cache) {
        // The controller is what feeds the combo box its branches, so without a client cache the
        // list has no source and the preselection below is skipped.
        m_controller = std::make_unique<CMOXCommonBranchRepoFileViewController>(
            &cache->Part<CMOXBranchRepoFileModelManager>(), nullptr, nullptr, nullptr, m_comboBranch2, nullptr);
        m_controller->SetBranchTreeViewFilterMainline(m_mainline);
        m_controller->SetBranchTreeViewFilterOnlyIfContainsRepoPath(m_repositoryPath);
        m_controller->SetBranchTreeViewFilterUnselectableBranchName(name1);
        m_controller->SetBranchTreeViewFilterOptions(m_showHiddenBranches, m_hideSnapshotBranches, true, true, false,
                                                     false);
        m_controller->SetBranchTreeViewFilterSortOrder(m_order);
        m_comboBranch2->SetDisplayCurrentAsSelected(true);
    }
    if (m_window) {
        // The picker gets the same mainline, path, filter options, sort order and unselectable
        // name as the combo box. A change to one set needs the same change in the other, or the
        // picker would offer branches the list does not hold.
        m_browser = new CMOXBranchBrowser(this, m_window, nullptr);
        m_browser->SetCurrentMainline(m_mainline);
        m_browser->SetOnlyIfContainsRepoPath(m_repositoryPath);
        m_browser->SetSelectedBranchToParentOfBranch(name1, m_mainline, true);
        m_browser->SetUnselectableBranchName(name1);
        m_browser->SetFilterOptions(m_showHiddenBranches, m_hideSnapshotBranches, true, true, false, false);
        m_browser->SetSortOrder(m_order);
    }

    m_editBranch1->setText(ToShownQString(name1));
    m_editRepository->setText(ToShownQString(m_repositoryPath));
    SetQtWidgetReadOnly(m_editBranch1, palette().color(QPalette::Window), false);
    SetQtWidgetReadOnly(m_editRepository, palette().color(QPalette::Window), false);
    m_checkboxRecursive->setChecked(m_recursive);

    // Tries the parent of branch 1 first. If it cannot be selected, branch 1's own row is tried,
    // then the whole list is expanded, and the tree's default selection is applied in both of
    // these cases.
    if (cache && !m_comboBranch2->SetSelectedBranchToParentOfBranch(name1, m_mainline, false, true)) {
        if (!m_comboBranch2->SetSelectedBranch(name1, m_mainline, false, true)) m_comboBranch2->ExpandAllItems();
        if (m_comboBranch2->GetTree()) m_comboBranch2->GetTree()->SetDefaultSelection();
    }

    SwapQtOkCancelButtonsOnMac(m_buttonBranchDiff, m_buttonClose);
    for (QWidget* button : {static_cast<QWidget*>(m_buttonBrowse), static_cast<QWidget*>(m_buttonBranchDiff),
                            static_cast<QWidget*>(m_buttonClose)})
        SetQtMacSizeFix(button);
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXBranchDiffDlg::reject);
    connect(m_buttonBrowse, &QPushButton::clicked, this, &CMOXBranchDiffDlg::slotBrowse);
    connect(m_buttonBranchDiff, &QPushButton::clicked, this, &CMOXBranchDiffDlg::slotDoBranchDiff);
    connect(m_comboBranch2, &CMOXComboBox::signalComboBoxSelectionChanged, this,
            QOverload<QModelIndex&>::of(&CMOXBranchDiffDlg::slotBranchSelectionChanged));
    // The selection above was made before the signal was connected, so the slot is called once by
    // hand to take over the preselected branch.
    slotBranchSelectionChanged(m_comboBranch2->GetSelectedBranch());

    // The height is pinned to what the form needs, which leaves the width as the one direction
    // that can be resized.
    setFixedHeight(sizeHint().height());
    slotUpdateButtonEnables();
}

// Takes the branch over directly and then reports whether it was accepted. A name the combo box
// can select still gives false when the acceptance test refuses it, as with an inactive branch.
bool CMOXBranchDiffDlg::SetBranchSelection(const CZQString& name) {
    if (!m_comboBranch2->SetSelectedBranch(name, m_mainline, true, false)) return false;
    slotBranchSelectionChanged(m_comboBranch2->GetSelectedBranch());
    return m_branch2 != nullptr;
}

void CMOXBranchDiffDlg::slotBranchSelectionChanged(QModelIndex& index) {
    // A copy, ours from here.
    slotBranchSelectionChanged(CMOXBranchTreeModel::GetMOXBranchForIndex(index));
}

// Owns the clone from the call on: it is either kept as m_branch2 or deleted here. The old branch
// 2 is deleted first, so the argument must be a fresh clone and not the current m_branch2. Refused
// are null, an empty combo box text, an inactive branch and a branch with branch 1's name. After a
// refusal m_branch2 is null and Show Differences is disabled.
void CMOXBranchDiffDlg::slotBranchSelectionChanged(CMOXBranch* branch) {
    DropBranch2();
    const bool accepted = branch && !m_comboBranch2->currentText().isEmpty() &&
                          (branch->m_flags & CMOXBranch::kFlagInactive) == 0 && m_branch1 &&
                          branch->m_name.Compare(m_branch1->m_name) != 0;
    if (accepted) {
        m_branch2 = branch;
        m_ownsBranch2 = true;
        // The longer of the two paths wins, being the narrower one. With an initial path of 8
        // characters, "main/src", and a branch root of 4, "main", the comparison runs on
        // "main/src". Equal lengths take the branch's path.
        m_repositoryPath = m_initialRepositoryPath.GetLength() > branch->m_rootRepositoryPath.GetLength()
                               ? m_initialRepositoryPath
                               : branch->m_rootRepositoryPath;
        m_editRepository->setText(ToShownQString(m_repositoryPath));
    } else {
        delete branch;
    }
    slotUpdateButtonEnables();
}

void CMOXBranchDiffDlg::slotUpdateButtonEnables() {
    m_buttonBrowse->setEnabled(true);
    m_buttonClose->setEnabled(true);
    m_buttonBranchDiff->setEnabled(m_branch1 && m_branch2);
}

void CMOXBranchDiffDlg::slotBrowse() {
    if (!m_browser) return;
    // GetSelectedBranch returns a clone the caller must delete, which the unique_ptr does. A
    // branch without a root path serves as its own mainline, so its name is used instead.
    if (std::unique_ptr<CMOXBranch> selected{m_comboBranch2->GetSelectedBranch()}) {
        CZQString mainline = MainlineOf(selected->m_rootRepositoryPath);
        if (selected->m_rootRepositoryPath.IsEmpty()) mainline = selected->m_name;
        m_browser->SetSelectedBranch(selected->m_name, mainline, false);
    }
    m_browser->PrepareDialogForShow();
    if (m_browser->exec() != QDialog::Accepted) return;
    CMOXBranch* chosen = m_browser->GetSelectedBranch();
    if (!chosen) return;
    // The combo box is set before the clone is offered, because the slot refuses a branch while
    // the combo box text is empty. The explicit call then makes the picker's clone the one that is
    // kept.
    m_comboBranch2->SetSelectedBranch(chosen->m_name, m_mainline, true, false);
    slotBranchSelectionChanged(chosen);
}

void CMOXBranchDiffDlg::slotDoBranchDiff() {
    m_recursive = m_checkboxRecursive->isChecked();
    if (!m_window) return;
    CMOXComms* comms = m_window->Comms();
    // Starts as a client failure, so that without a connection object the dialog neither compares
    // nor closes as if it had succeeded.
    CMOXResult result = CMOXResult::Of(kCmdStatusClientFailure);
    if (comms) result = comms->ResultOf(comms->ServerConnect(false));
    CMOXBranchDiffResultsList* results = nullptr;
    if (comms && result.Ok() && m_branch1 && m_branch2) {
        CVRProgressDlg progress(this, CZQString("Branch Differences"), CZQString("Retrieving branch differences..."),
                                true, nullptr, g_ppixmapBranchDiff, true);
        progress.setMinimumDuration(kProgressDelayMs);
        result = comms->ResultOf(comms->GetBranchDiff(m_branch1->m_name, m_branch2->m_name, m_repositoryPath,
                                                      m_recursive, results, &progress));
        // The connection is released before the results window opens, so it is not held while the
        // user works there.
        comms->ServerDisconnect(false);
        progress.close();
        if (result.Ok()) {
            // The results window deletes branch 2 from now on.
            m_ownsBranch2 = false;
            // The window's destructor deletes this object at the end of the inner block. m_branch2
            // still holds the old address until it is cleared right after that block.
            CMOXBranch* branch2 = m_branch2;
            {
                // The parent is this dialog's own parent, as this dialog is hidden while the
                // window runs. The window takes the result list too, hence the null on the next
                // line, which keeps the cleanup below from freeing it again.
                CMOXBranchDiffResultsDlg window(m_window, m_branch1, branch2, m_repositoryPath, m_recursive,
                                                results, parentWidget());
                results = nullptr;
                hide();
                window.exec();
                m_branch1Changed = window.IsBranch1Changed();
                short type = 0;
                bool html = false;
                if (CZQFile* file = window.StealDiffReportFile(type, html)) {
                    m_reportFile = file;
                    m_reportFileType = type;
                    m_reportHtml = html;
                }
            }
            // From here GetBranch2 returns null, and the flag is set back so that a later clone is
            // deleted by this dialog again.
            m_branch2 = nullptr;
            m_ownsBranch2 = true;
        }
    }
    // Reached with a list when the server call produced one but did not succeed. The entries are
    // deleted first, then the list itself.
    if (results) {
        results->EmptyListAndDeleteContents();
        delete results;
    }
    if (comms) MOXShowFailure(this, CZQString("Error during branch difference operation: "), result);
    // Other failures leave the dialog open, so the user can change the choice and try again.
    if (result.Ok() || result.Cancelled()) accept();
}
