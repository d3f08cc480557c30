/*
 * Lets the user pick the branches to which one or more legacy labels are applied, then sends the
 * upgrade request. Opening it through exec loads the mainline's branches and, for a single label,
 * the file count per branch; ShowBranches turns these into a tree. With one label the tree holds
 * only branches that have a count, plus their ancestors; with several it holds every branch and no
 * counts. The branch list is fetched once and kept for the dialog's life, as the rows point into
 * it. The caller owns the labels and reads the request's status after exec returns.
 */
#include "gui/operations/CMOXLegacyLabelUpgradeDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXLegacyLabelDlg.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "records/CMOXBranch.h"
#include "records/CMOXLabel.h"
#include "records/MOXCmdStatus.h"

namespace {

// The parent id of a branch that has no parent; the walk up the ancestors ends here.
constexpr uint32_t kNoBranch = 0xFFFFFFFFu;
// Branches of this type are hidden unless the snapshot check box is ticked.
constexpr int16_t kSnapshotBranchType = 2;

QString Tr(const char* text) { return QCoreApplication::translate("LegacyLabelUpgrade", text); }

void Finish(CVRProgressDlg& progress) {
    if (progress.wasCanceled() || progress.isHidden())
        progress.reset();
    else
        progress.setValue(progress.maximum());
}

// The branch's mainline: its repository path, else its name, up to the
// first "/".
QString MainlineKey(const CMOXBranch& branch) {
    const QString path = ToQString(branch.m_rootRepositoryPath.IsEmpty() ? branch.m_name : branch.m_rootRepositoryPath);
    const int slash = path.indexOf('/');
    return slash < 0 ? path : path.left(slash);
}

// Gives null for a null row and also for a row without branch data, such as the "Retrieving"
// placeholder, so callers need just one null test.
const CMOXBranch* BranchOf(const QTreeWidgetItem* row) {
    return row ? static_cast<const CMOXBranch*>(row->data(0, CMOXLegacyLabelUpgradeDlg::kBranchRole).value<void*>())
               : nullptr;
}

}  // namespace

// The labels are borrowed, not copied, and must outlive the dialog. InitializeCtrls already reads
// m_labels to choose between the one-label and the several-label form. Nothing is fetched here;
// that waits for exec.
CMOXLegacyLabelUpgradeDlg::CMOXLegacyLabelUpgradeDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                                     const CMOXLabelList* labels)
    : CMOXDialog(doc, kMOXDialogType_LegacyLabelUpgradeDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_labels(labels),
      m_mainline(mainline) {
    setModal(true);
    BuildForm();
    InitializeCtrls();
}

// The branch list is a member and is destroyed before the base class deletes the tree widget, so
// rows left in place would point at freed branches.
CMOXLegacyLabelUpgradeDlg::~CMOXLegacyLabelUpgradeDlg() {
    // The rows point into the branch list: they go first.
    m_treeWidgetBranches->clear();
}

void CMOXLegacyLabelUpgradeDlg::BuildForm() {
    setObjectName(QStringLiteral("LegacyLabelUpgrade"));
    setAccessibleName(Tr("Legacy label upgrade dialog"));
    setAccessibleDescription(Tr("Use this dialog to view legacy label upgrade"));
    resize(435, 517);
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    m_editName = WithAccessibleTexts(new QLineEdit(this), "Label Name text", "display label Name");
    m_editName->setObjectName(QStringLiteral("m_editName"));
    m_editDescription =
        WithAccessibleTexts(new QLineEdit(this), "Label description text", "display label description");
    m_editDescription->setObjectName(QStringLiteral("m_editDescription"));
    m_editFileCount = new QLineEdit(this);
    m_editFileCount->setObjectName(QStringLiteral("m_editFileCount"));
    m_labelName = FormLabel(this, "Label name:", m_editName, Qt::AlignRight | Qt::AlignVCenter);
    m_labelDescription = FormLabel(this, "Label description: ", m_editDescription, Qt::AlignRight | Qt::AlignVCenter);
    m_labelFileCount = FormLabel(this, "File count:", m_editFileCount, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_labelName, 0, 0);
    grid->addWidget(m_editName, 0, 1);
    grid->addWidget(m_labelDescription, 1, 0);
    grid->addWidget(m_editDescription, 1, 1);
    grid->addWidget(m_labelFileCount, 2, 0);
    grid->addWidget(m_editFileCount, 2, 1);
    column->addLayout(grid);
    auto* branchRow = new QHBoxLayout();
    m_treeWidgetBranches =
        WithAccessibleTexts(new CMOXTreeWidget(this, true), "Legacy label upgrade list", "Legacy label upgrade");
    m_treeWidgetBranches->setObjectName(QStringLiteral("m_treeWidgetBranches"));
    m_treeWidgetBranches->setSelectionMode(QAbstractItemView::ExtendedSelection);
    branchRow->addWidget(FormLabel(this, "Apply label to files in branches:", m_treeWidgetBranches, Qt::AlignLeft));
    m_checkShowSnapshot = FormCheckBox(this, "Show snapshot branches", "Show snapshot branches check box",
                                       "Show snapshot branches ");
    m_checkShowSnapshot->setObjectName(QStringLiteral("m_checkShowSnapshot"));
    branchRow->addWidget(m_checkShowSnapshot);
    branchRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(branchRow);
    // The stretch of 1 gives the tree the extra height when the dialog grows.
    column->addWidget(m_treeWidgetBranches, 1);
    m_buttonOK = MOXRowButton(this, Tr("OK"), "m_buttonOK", FormText("Ok push button"),
                              FormText("Save changes to legaly label upgrade"));
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), "m_buttonCancel", FormText("Cancel push button"),
                                  FormText("Cancel changes to legacy label upgrade"));
    column->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}));
}

void CMOXLegacyLabelUpgradeDlg::InitializeCtrls() {
    // Despite its name this is also true for a null or empty list: counts 0 and 3 give true, only
    // 1 gives false. The one-label code may therefore rely on a non-null list with exactly one
    // entry.
    m_severalLabels = !m_labels || m_labels->GetCount() != 1;
    setWindowTitle(Tr("Upgrade Legacy Labels"));
    if (g_ppixmapUpgradeLegacyLabel) setWindowIcon(*g_ppixmapUpgradeLegacyLabel);
    const QColor background = palette().color(QPalette::Window);
    // The name is always read-only. The description stays editable, because for a single label
    // slotUpgrade sends its text along.
    SetQtWidgetReadOnly(m_editName, background, true);
    m_treeWidgetBranches->setSortingEnabled(true);
    m_treeWidgetBranches->setRootIsDecorated(true);
    m_treeWidgetBranches->header()->setSortIndicatorShown(true);
    m_treeWidgetBranches->header()->setSectionsClickable(true);
    m_treeWidgetBranches->setColumnCount(2);
    m_treeWidgetBranches->setHeaderLabels({Tr("Branch"), Tr("File Count")});
    // One description or file count cannot stand for several labels, so those fields are hidden.
    // Column 1 is hidden rather than left out, which keeps the tree at two columns in both forms.
    if (m_severalLabels) {
        for (QWidget* widget : {static_cast<QWidget*>(m_labelDescription), static_cast<QWidget*>(m_editDescription),
                                static_cast<QWidget*>(m_labelFileCount), static_cast<QWidget*>(m_editFileCount)})
            widget->hide();
        m_treeWidgetBranches->setColumnHidden(1, true);
    } else {
        SetQtWidgetReadOnly(m_editFileCount, background, true);
    }
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOK);
    SetQtMacSizeFix(m_buttonCancel);
    // OK starts the request instead of closing directly; slotUpgrade calls accept itself once the
    // request is done.
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXLegacyLabelUpgradeDlg::slotUpgrade);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXLegacyLabelUpgradeDlg::reject);
    connect(m_treeWidgetBranches, &QTreeWidget::itemSelectionChanged, this,
            &CMOXLegacyLabelUpgradeDlg::slotUpdateButtonEnables);
    connect(m_checkShowSnapshot, &QCheckBox::toggled, this, &CMOXLegacyLabelUpgradeDlg::slotSnapshotToggled);
}

void CMOXLegacyLabelUpgradeDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Version(0), CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treeWidgetBranches)};
}

// Shows the window first and loads the branches afterwards, so the user sees the dialog during the
// server calls. OK is off until the load is done, and the block drops the wait cursor object
// before the modal loop starts.
int CMOXLegacyLabelUpgradeDlg::exec() {
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        m_buttonOK->setEnabled(false);
        setModal(true);
        show();
        // False means a real load; true would only put up the placeholder row.
        slotRefresh(false);
    }
    m_showSnapshots = m_checkShowSnapshot->isChecked();
    HideShowSnapshotBranches();
    // Needed for the case without a connection, where slotRefresh returns without going through
    // ShowBranches and so leaves the buttons unset.
    slotUpdateButtonEnables();
    return CMOXDialog::exec();
}

// The two vectors run in parallel, and the shorter one bounds the search. With ids {4, 7} and
// counts {12, 3}, branch 7 gives 3 and branch 9 gives -1. Callers depend on the difference between
// -1, not listed, and 0, listed without files of its own.
int32_t CMOXLegacyLabelUpgradeDlg::GetFileCountForBranchID(uint32_t branchId) const {
    if (!m_countBranchIds || !m_fileCounts) return -1;
    for (size_t i = 0; i < m_countBranchIds->size() && i < m_fileCounts->size(); ++i)
        if (static_cast<uint32_t>((*m_countBranchIds)[i]) == branchId) return (*m_fileCounts)[i];
    return -1;
}

// Used here to sort branches, not labels. The ids are compared rather than subtracted, because an
// unsigned difference wraps: 1 - 2 would be 4294967295 and look greater.
CompareResult CompareLabelByDBRecordID(void* a, void* b, void*) {
    const uint32_t first = static_cast<const CItemToTrack*>(a)->GetDBRecordID();
    const uint32_t second = static_cast<const CItemToTrack*>(b)->GetDBRecordID();
    return first < second ? kCompareLess : (first > second ? kCompareGreater : kCompareEqual);
}

// Does no sorting itself: the result has the list's current order, so SortBy must have run before.
// The pointers are borrowed from m_branches.
std::vector<const CMOXBranch*> CMOXLegacyLabelUpgradeDlg::BranchesById() const {
    std::vector<const CMOXBranch*> branches;
    for (uint32_t i = 1; m_branches && i <= m_branches->GetCount(); ++i)
        if (const CMOXBranch* branch = m_branches->FetchMOXBranchAt(i)) branches.push_back(branch);
    return branches;
}

// Adds the missing ancestors of a branch with a count of 0, so that it can be shown in its place
// in the tree. If branch 9 has 5 files, its parent is 4 and the parent of 4 is 0, ids {9} and
// counts {5} become {9, 4, 0} and {5, 0, 0}.
void CMOXLegacyLabelUpgradeDlg::AddParentBranchToFileCountList(const CMOXBranch& start) {
    if (!m_branches) return;
    if (!m_countBranchIds || !m_fileCounts) {
        m_countBranchIds = std::make_unique<std::vector<int32_t>>();
        m_fileCounts = std::make_unique<std::vector<int32_t>>();
    }
    // Each step adds an entry or stops, so a loop of parents ends too.
    const CMOXBranch* branch = &start;
    while (branch->m_parentBranchID != kNoBranch) {
        const CMOXBranch* parent = nullptr;
        for (uint32_t i = 1; !parent && i <= m_branches->GetCount(); ++i) {
            const CMOXBranch* candidate = m_branches->FetchMOXBranchAt(i);
            if (candidate && candidate->GetDBRecordID() == branch->m_parentBranchID) parent = candidate;
        }
        // Stops at a parent that is not in the branch list or already has an entry. The test is >=
        // 0 because an entry of 0 counts as present.
        if (!parent || GetFileCountForBranchID(parent->GetDBRecordID()) >= 0) return;
        m_countBranchIds->push_back(static_cast<int32_t>(parent->GetDBRecordID()));
        m_fileCounts->push_back(0);
        branch = parent;
    }
}

// Takes one of three ways: a placeholder row while waiting, a load from the server, or, without a
// connection, only a fresh look at the snapshot setting. The name and file count fields are filled
// in all three.
void CMOXLegacyLabelUpgradeDlg::slotRefresh(bool showWaitingMsg) {
    if (m_labels) {
        QStringList names;
        for (uint32_t i = 1; i <= m_labels->GetCount(); ++i)
            if (const CMOXLabel* label = m_labels->FetchMOXLabelAt(i)) names << ToShownQString(label->m_name);
        m_editName->setText(names.join(','));
        if (m_labels->GetCount() == 1 && m_labels->FetchMOXLabelAt(1))
            m_editFileCount->setText(QString::number(m_labels->FetchMOXLabelAt(1)->m_fileCount));
    }
    CMOXClientDoc* doc = GetClientDoc();
    if (showWaitingMsg) {
        m_placeholderRow = new CMOXTreeWidgetItem(m_treeWidgetBranches, QStringList{Tr("Retrieving branch list...")});
        VRQt_ResizeQTreeWidgetColumnsToContents(m_treeWidgetBranches, -1);
    } else if (doc && doc->Comms()) {
        // A new list is held here and not put in m_branches at once; ShowBranches stores it after
        // it has cleared the rows.
        std::unique_ptr<CMOXBranchList> fetched;
        // Every branch of the mainline, once per dialog: the branch list
        // (the restore and destroy list holds only removed branches).
        if (!m_branches) {
            CMOXBranchList* branches = nullptr;
            doc->Comms()->GetBranchList(m_mainline, branches);
            fetched.reset(branches);
        }
        std::vector<int32_t> ids, counts;
        const CMOXLabel* label = m_labels && m_labels->GetCount() == 1 ? m_labels->FetchMOXLabelAt(1) : nullptr;
        // Counts are per label, so they are requested only when there is a single label, and only
        // when there are branches to show them for. Unlike the branch list, they are requested
        // again on each load.
        if (!m_severalLabels && label && (m_branches || fetched)) {
            CVRProgressDlg progress(this, CZQString("Legacy Labels"), CZQString("Generating branch list..."), false,
                                    nullptr, g_ppixmapCreateLabel, true);
            progress.show();
            doc->Comms()->GetLegacyLabelBranchList(m_mainline, label->GetDBRecordID(), ids, counts, &progress);
            Finish(progress);
        }
        // Null pointers tell ShowBranches that no counts apply; empty vectors mean that the counts
        // were expected but none came.
        ShowBranches(std::move(fetched), m_severalLabels ? nullptr : &ids, m_severalLabels ? nullptr : &counts);
        return;
    }
    m_showSnapshots = m_checkShowSnapshot->isChecked();
    HideShowSnapshotBranches();
}

void CMOXLegacyLabelUpgradeDlg::ShowBranches(std::unique_ptr<CMOXBranchList> branches,
                                             const std::vector<int32_t>* branchIds,
                                             const std::vector<int32_t>* fileCounts) {
    // The rows must go before m_branches is replaced below, as that destroys the branches they
    // point to.
    m_treeWidgetBranches->clear();
    // The clear has already deleted the placeholder row along with the others, so only the pointer
    // is left to drop.
    m_placeholderRow = nullptr;
    if (branches) m_branches = std::move(branches);
    if (m_branches) {
        // Must come before BranchesById and the row building, both of which depend on the id
        // order.
        m_branches->SortBy(&CompareLabelByDBRecordID, nullptr);
        const std::vector<const CMOXBranch*> ordered = BranchesById();
        if (!m_severalLabels) {
            // Old counts are dropped first. If the new answer is empty, every lookup then gives -1
            // and AddBranchToView leaves out every branch, so the tree stays empty.
            m_countBranchIds.reset();
            m_fileCounts.reset();
            // The answer counts only with both lists.
            if (branchIds && fileCounts && !branchIds->empty() && !fileCounts->empty()) {
                m_countBranchIds = std::make_unique<std::vector<int32_t>>(*branchIds);
                m_fileCounts = std::make_unique<std::vector<int32_t>>(*fileCounts);
                // Loops over the branches and not over the count vectors, because the call appends
                // to those vectors. Only branches with files pull in their ancestors; the zero
                // entries added on the way do not start a walk of their own.
                for (const CMOXBranch* branch : ordered)
                    if (GetFileCountForBranchID(branch->GetDBRecordID()) > 0) AddParentBranchToFileCountList(*branch);
            }
        }
        // In record-id order: a branch goes under its parent's row when that
        // row is already there, else to the top.
        for (const CMOXBranch* branch : ordered) AddBranchToView(FindViewItemForParentOfBranch(*branch), branch);
        m_treeWidgetBranches->expandAll();
    }
    m_treeWidgetBranches->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_showSnapshots = m_checkShowSnapshot->isChecked();
    // Hiding is a property of the single row, so it has to be applied again to rows that were just
    // created.
    HideShowSnapshotBranches();
    slotUpdateButtonEnables();
}

// Searches the rows built so far, so the answer depends on the order in which branches are added.
// Null sends the branch to the top level.
QTreeWidgetItem* CMOXLegacyLabelUpgradeDlg::FindViewItemForParentOfBranch(const CMOXBranch& branch) const {
    if (m_treeWidgetBranches->topLevelItemCount() == 0) return nullptr;
    // A matching parent id is not enough: the mainlines must agree too. The flag of the child
    // branch decides how, so "Main" and "main" match unless that flag is set.
    const Qt::CaseSensitivity sensitivity =
        (branch.m_flags & CMOXBranch::kFlagCaseSensitive) != 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString key = MainlineKey(branch);
    for (QTreeWidgetItemIterator it(m_treeWidgetBranches); *it; ++it) {
        const CMOXBranch* candidate = BranchOf(*it);
        if (candidate && candidate->GetDBRecordID() == branch.m_parentBranchID &&
            MainlineKey(*candidate).compare(key, sensitivity) == 0)
            return *it;
    }
    return nullptr;
}

void CMOXLegacyLabelUpgradeDlg::AddBranchToView(QTreeWidgetItem* parent, const CMOXBranch* branch) {
    if (!branch) return;
    const int32_t count = GetFileCountForBranchID(branch->GetDBRecordID());
    // With one label, -1 means the branch has nothing to do with it and gets no row. An ancestor
    // entered with 0 passes this test and keeps its descendants nested.
    if (!m_severalLabels && count < 0) return;
    const CMOXBranch* parentBranch = BranchOf(parent);
    const bool isMainline = branch->m_parentBranchID == kNoBranch && branch->GetDBRecordID() == 0;
    // Created without a parent, so that exactly one of the two calls below puts it into the tree,
    // which then owns it.
    auto* row = new CMOXTreeWidgetItem();
    row->setText(0, ToShownQString(branch->m_name));
    row->setIcon(0, CMOXBranchTreeModel::GetIconForBranch(*branch));
    // The const is cast away only because the row data holds a plain void*; BranchOf hands the
    // branch out as const again.
    row->setData(0, kBranchRole, QVariant::fromValue(static_cast<void*>(const_cast<CMOXBranch*>(branch))));
    if (!m_severalLabels) row->setInt(1, count);
    if (!isMainline && parentBranch && parentBranch->GetDBRecordID() == branch->m_parentBranchID)
        parent->addChild(row);
    else
        m_treeWidgetBranches->addTopLevelItem(row);
}

// Showing reveals every row, while hiding touches only snapshot rows. Qt does not display the
// children of a hidden row either, so a branch below a snapshot disappears with it.
void CMOXLegacyLabelUpgradeDlg::HideShowSnapshotBranches() {
    if (m_treeWidgetBranches->topLevelItemCount() == 0) return;
    for (QTreeWidgetItemIterator it(m_treeWidgetBranches); *it; ++it) {
        const CMOXBranch* branch = BranchOf(*it);
        if (m_showSnapshots)
            (*it)->setHidden(false);
        else if (branch && branch->m_type == kSnapshotBranchType)
            (*it)->setHidden(true);
    }
}

void CMOXLegacyLabelUpgradeDlg::slotSnapshotToggled() {
    m_showSnapshots = m_checkShowSnapshot->isChecked();
    HideShowSnapshotBranches();
}

// OK needs a selected branch and the same permission as Upgrade in the label dialog. Without a
// document or its cache it stays disabled, while Cancel is always available.
void CMOXLegacyLabelUpgradeDlg::slotUpdateButtonEnables() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    m_buttonOK->setEnabled(!m_treeWidgetBranches->selectedItems().isEmpty() && cache &&
                           cache->CanUserDo(CMOXLegacyLabelDlg::kManageLabelsCommand));
    m_buttonCancel->setEnabled(true);
}

// Collects the distinct ids of the selected branches and of all labels and sends them in a single
// request: 2 labels and 3 branches are one call, not six.
void CMOXLegacyLabelUpgradeDlg::slotUpgrade() {
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && doc->Comms() && m_labels) {
        std::vector<int32_t> branchIds, labelIds;
        for (QTreeWidgetItem* row : m_treeWidgetBranches->selectedItems())
            if (const CMOXBranch* branch = BranchOf(row)) {
                const auto id = static_cast<int32_t>(branch->GetDBRecordID());
                if (std::find(branchIds.begin(), branchIds.end(), id) == branchIds.end()) branchIds.push_back(id);
            }
        for (uint32_t i = 1; i <= m_labels->GetCount(); ++i)
            if (const CMOXLabel* label = m_labels->FetchMOXLabelAt(i)) {
                const auto id = static_cast<int32_t>(label->GetDBRecordID());
                if (std::find(labelIds.begin(), labelIds.end(), id) == labelIds.end()) labelIds.push_back(id);
            }
        // The description goes along only for a single label. With several the field is hidden,
        // and an empty text is sent instead.
        const CZQString description =
            m_labels->GetCount() == 1 ? CZQStringFromQString(m_editDescription->text()) : CZQString();
        CMOXResult result;
        {
            CVRProgressDlg progress(this, CZQString("Legacy Labels"), CZQString("Upgrading labels..."), false, nullptr,
                                    g_ppixmapCreateLabel, true);
            progress.show();
            result = doc->Comms()->ResultOf(
                doc->Comms()->UpgradeLegacyLabels(m_mainline, labelIds, branchIds, description, &progress));
            // Kept in the dialog because the caller asks for it after exec has returned.
            m_upgradeStatus = result.status;
            Finish(progress);
        }
        MOXShowFailure(this, CZQString("Error upgrading: "), result, g_ppixmapUpgradeLegacyLabel);
    }
    // Also reached after a failed request, so an accepted dialog alone does not mean success; the
    // caller must look at UpgradeStatus first.
    accept();
}
