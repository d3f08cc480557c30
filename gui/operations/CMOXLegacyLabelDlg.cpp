/*
 * Shows the old-style labels of one mainline in a sortable table and lets the user delete or
 * upgrade the selected ones. The constructor builds the widgets, then fills the table through
 * slotRefresh, which fetches the label list from the server and gives each row a raw pointer into
 * it. The list is owned by the dialog and replaced on each refresh, so rows and label pointers are
 * good only until the next one. Delete sends the selected record ids and reloads; Upgrade hands
 * cloned labels to a second dialog and, on success, marks the rows in place without a new fetch.
 */
#include "gui/operations/CMOXLegacyLabelDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/operations/CMOXLegacyLabelUpgradeDlg.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "records/CMOXLabel.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("LegacyLabel", text); }

// Ends a progress dialog in one of two ways: one already cancelled or hidden is only reset, while
// one still on screen is moved to its maximum, which completes the bar.
void Finish(CVRProgressDlg& progress) {
    if (progress.wasCanceled() || progress.isHidden())
        progress.reset();
    else
        progress.setValue(progress.maximum());
}

}  // namespace

// BuildForm must run first, since InitializeCtrls dereferences the widgets it creates.
// InitializeCtrls also loads the list, so the server is asked while the dialog is still being
// constructed and not yet visible. The method is virtual, but called from here it is this class's
// version that runs, not an override in a derived class.
CMOXLegacyLabelDlg::CMOXLegacyLabelDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline)
    : CMOXDialog(doc, kMOXDialogType_LegacyLabelDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline) {
    setModal(true);
    BuildForm();
    InitializeCtrls();
}

// Members such as m_labels are destroyed before the QWidget base deletes its child widgets.
// Without the clear, the tree would outlive the labels and its rows would hold dangling pointers.
CMOXLegacyLabelDlg::~CMOXLegacyLabelDlg() {
    // The rows point into the list: they go first.
    m_treeWidgetOldLabels->clear();
}

void CMOXLegacyLabelDlg::BuildForm() {
    setObjectName(QStringLiteral("LegacyLabel"));
    setAccessibleName(Tr("Legacy Label Dialog"));
    setAccessibleDescription(Tr("Use this dialog to view legacy labels"));
    resize(625, 325);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    m_treeWidgetOldLabels =
        WithAccessibleTexts(new CMOXTreeWidget(this, true), "Legacy labels list", "Legacy labels");
    m_treeWidgetOldLabels->setObjectName(QStringLiteral("m_treeWidgetOldLabels"));
    m_treeWidgetOldLabels->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(m_treeWidgetOldLabels, 0, 0, 1, 4);
    m_buttonUpgrade =
        WithAccessibleTexts(new QPushButton(Tr("Upgrade"), this), "upgrade push button", "Upgrade legacy label");
    m_buttonUpgrade->setObjectName(QStringLiteral("m_buttonUpgrade"));
    m_buttonDelete =
        WithAccessibleTexts(new QPushButton(Tr("Delete"), this), "Delete push button", "Delete legacy label");
    m_buttonDelete->setObjectName(QStringLiteral("m_buttonDelete"));
    m_buttonCancel = WithAccessibleTexts(new QPushButton(Tr("Close"), this), "Cancel push button",
                                         "Cancel changes to legacy label");
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    grid->addWidget(m_buttonUpgrade, 1, 0);
    grid->addWidget(m_buttonDelete, 1, 1);
    // The expanding spacer takes the spare width, which keeps Upgrade and Delete at the left and
    // Close at the right edge.
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addWidget(m_buttonCancel, 1, 3);
}

void CMOXLegacyLabelDlg::InitializeCtrls() {
    setWindowTitle(Tr("Legacy Labels"));
    if (g_ppixmapUpgradeLegacyLabel) setWindowIcon(*g_ppixmapUpgradeLegacyLabel);
    m_treeWidgetOldLabels->setSortingEnabled(true);
    m_treeWidgetOldLabels->setRootIsDecorated(false);
    m_treeWidgetOldLabels->header()->setSortIndicatorShown(true);
    m_treeWidgetOldLabels->header()->setSectionsClickable(true);
    m_treeWidgetOldLabels->setColumnCount(5);
    m_treeWidgetOldLabels->setHeaderLabels(
        {Tr("Label Name"), Tr("First Applied By"), Tr("File Count"), Tr("Creation Date"), Tr("Upgraded")});
    for (QPushButton* button : {m_buttonUpgrade, m_buttonDelete, m_buttonCancel}) SetQtMacSizeFix(button);
    connect(m_buttonUpgrade, &QPushButton::clicked, this, &CMOXLegacyLabelDlg::slotUpgrade);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXLegacyLabelDlg::reject);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CMOXLegacyLabelDlg::slotDelete);
    connect(m_treeWidgetOldLabels, &QTreeWidget::itemSelectionChanged, this,
            &CMOXLegacyLabelDlg::slotUpdateButtonEnables);
    // The table must have its columns and connections by now. The fetch comes before the column
    // fit so that the widths follow real rows and not just the headers.
    slotRefresh();
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treeWidgetOldLabels, -1);
    // Without a saved layout the first size is the size hint both ways; the
    // list's hint is taken from its fitted columns and its rows, so that the
    // dialog opens with no column cut.
    m_treeWidgetOldLabels->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    m_horizontalResizeMode = kResizeSizeHint;
    m_verticalResizeMode = kResizeSizeHint;
}

void CMOXLegacyLabelDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Version(0), CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treeWidgetOldLabels)};
}

// The first load runs from the constructor, when this dialog is not visible yet, so its progress
// dialog is parented to the window behind; later reloads use this dialog itself.
QWidget* CMOXLegacyLabelDlg::ProgressParent() { return isVisible() ? this : parentWidget(); }

// Reads the labels back from the selected rows, skipping rows without a label and repeated labels.
// The pointers are borrowed from m_labels: use them before the next slotRefresh, which destroys
// the labels.
std::vector<CMOXLabel*> CMOXLegacyLabelDlg::SelectedLabels() const {
    std::vector<CMOXLabel*> labels;
    for (QTreeWidgetItem* row : m_treeWidgetOldLabels->selectedItems())
        if (auto* label = static_cast<CMOXLabel*>(row->data(0, kLabelRole).value<void*>()))
            if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
    return labels;
}

void CMOXLegacyLabelDlg::slotRefresh() {
    // Rows go before the list they point into; the other order would leave them with dangling
    // pointers for a moment.
    m_treeWidgetOldLabels->clear();
    m_labels.reset();
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && doc->Comms()) {
        CVRProgressDlg progress(ProgressParent(), CZQString("Legacy Labels"),
                                CZQString("Generating legacy label list..."), false, nullptr, g_ppixmapCreateLabel,
                                true);
        progress.show();
        CMOXLabelList* fetched = nullptr;
        const uint8_t status = doc->Comms()->GetLegacyLabelList(m_mainline, fetched, &progress);
        // The dialog takes ownership before looking at the status, so a list that came back
        // together with an error is freed as well.
        m_labels.reset(fetched);
        if (status != kCmdStatusOK) {
            MOXShowFailure(&progress, CZQString("Failed to retrieve list of legacy labels: "),
                           doc->Comms()->ResultOf(status));
            // After a failure the list is dropped, which makes the loop below add no rows: the
            // table is empty rather than partly filled.
            m_labels.reset();
        }
        // List positions count from 1, so the last valid one is GetCount() itself.
        for (uint32_t i = 1; m_labels && i <= m_labels->GetCount(); ++i) {
            CMOXLabel* label = m_labels->FetchMOXLabelAt(i);
            if (!label) continue;
            auto* row = new CMOXTreeWidgetItem(m_treeWidgetOldLabels);
            row->setText(0, ToShownQString(label->m_name));
            // The pointer is stored as void*, so readers must cast it back to exactly CMOXLabel*,
            // as SelectedLabels and slotUpgrade do.
            row->setData(0, kLabelRole, QVariant::fromValue(static_cast<void*>(label)));
            row->setText(1, ToShownQString(label->m_firstAppliedBy));
            row->setInt(2, label->m_fileCount);
            row->setDateTime(3, label->m_created, true, CZQString());
            row->setText(4, label->m_upgraded ? Tr("Yes") : Tr("No"));
        }
        Finish(progress);
    }
    // Runs without a connection too: the table has just been emptied, so both command buttons end
    // up disabled.
    slotUpdateButtonEnables();
}

// The two commands have separate permissions: a user allowed only kDeleteLabelsCommand gets Delete
// but not Upgrade. Without a document or cache both stay disabled.
void CMOXLegacyLabelDlg::slotUpdateButtonEnables() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    const bool selected = !m_treeWidgetOldLabels->selectedItems().isEmpty() && doc;
    m_buttonUpgrade->setEnabled(selected && cache && cache->CanUserDo(kManageLabelsCommand));
    m_buttonDelete->setEnabled(selected && cache && cache->CanUserDo(kDeleteLabelsCommand));
}

void CMOXLegacyLabelDlg::slotDelete() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    if (m_treeWidgetOldLabels->selectedItems().isEmpty()) {
        VRMessageBox(CZQString("You must select a label to delete."), this, QMessageBox::Warning);
        return;
    }
    // Only the answer 0, the first button (Yes), goes on; any other result leaves everything
    // untouched.
    if (VRAskBox(CZQString("There is no way to retrieve any information about a deleted legacy label, and no undo "
                           "is available.\n\nAre you sure you want to delete the selected legacy label?"),
                 this, QMessageBox::Warning, "&Yes", "&No", nullptr, CZQString("Delete Legacy Label"), 1, 1) != 0)
        return;
    // The ids are copied out as plain numbers before the request, so nothing after it depends on
    // the label objects that the reload destroys.
    std::vector<int32_t> ids;
    for (const CMOXLabel* label : SelectedLabels()) ids.push_back(static_cast<int32_t>(label->GetDBRecordID()));
    CMOXResult result;
    {
        // The block ends the progress dialog before any failure message appears; result is
        // declared outside so that it outlives the block.
        CVRProgressDlg progress(this, CZQString("Legacy Labels"), CZQString("Deleting legacy labels..."), false,
                                nullptr, g_ppixmapCreateLabel, true);
        progress.show();
        result = doc->Comms()->ResultOf(doc->Comms()->DeleteLegacyLabelList(m_mainline, &ids, &progress));
        Finish(progress);
    }
    // A refused deletion is told; the reload shows what is left either way.
    MOXShowFailure(this, CZQString("Failed to delete legacy labels: "), result, g_ppixmapUpgradeLegacyLabel);
    slotRefresh();
}

void CMOXLegacyLabelDlg::slotUpgrade() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) {
        slotRefresh();
        return;
    }
    // Holds clones, so the upgrade dialog does not depend on m_labels. It is declared outside the
    // dialog's block because that dialog keeps only a pointer to it.
    CMOXLabelList chosen;
    for (const CMOXLabel* label : SelectedLabels()) {
        CMOXLabel* copy = label->Clone();
        // A clone the list did not accept still belongs to this method and is deleted here.
        if (!chosen.AddMOXLabelToList(copy, true)) delete copy;
    }
    if (chosen.GetCount() == 0) {
        VRMessageBox(CZQString("You must select a label to upgrade."), this, QMessageBox::Warning);
        slotRefresh();
        return;
    }
    int result = QDialog::Rejected;
    uint8_t status = kCmdStatusOK;
    {
        CMOXLegacyLabelUpgradeDlg upgrade(doc, this, m_mainline, &chosen);
        result = upgrade.exec();
        // The status has to be read before the block destroys the upgrade dialog.
        status = upgrade.UpgradeStatus();
    }
    // The status is tested before the dialog result, because the upgrade dialog also closes as
    // accepted when the request failed. In that case the list is fetched again so that the
    // Upgraded column shows what the server holds.
    if (status != kCmdStatusOK) {
        slotRefresh();
    } else if (result == QDialog::Accepted) {
        // On success both the label and its row are changed, so the two agree without another
        // fetch. A cancelled dialog reaches neither branch and leaves the table as it is.
        for (QTreeWidgetItem* row : m_treeWidgetOldLabels->selectedItems()) {
            if (auto* label = static_cast<CMOXLabel*>(row->data(0, kLabelRole).value<void*>())) label->m_upgraded = true;
            row->setText(4, Tr("Yes"));
        }
    }
}
