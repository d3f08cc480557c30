/*
 * Hosts a CMOXChangelistsPane in a modal dialog, for looking through changelists or for choosing
 * one. The pane's close buttons reject the dialog, while its Select button runs accept, which
 * turns the tree's current or selected row into m_selectedChangelist. The registered openers build
 * the dialog on the stack and read that pointer before it goes away. The configuration class at
 * the end saves and restores the tree's columns as the third piece of a layout text.
 */
#include "gui/changelists/CMOXChangelistsDlg.h"

#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"

namespace {

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

}  // namespace

CMOXChangelistsDlg::CMOXChangelistsDlg(CMOXClientDoc* doc, const CZQString& mainline, QWidget* parent,
                                       uint32_t preselectedChangelistID, bool allMainlines, bool committedOnly,
                                       const CZQString& branch)
    : CMOXDialog(doc, kMOXDialogType_ChangelistsDlg, parent, kWindowFlags) {
    // Called for each dialog, though the static inside Register makes the registration happen
    // once.
    CMOXDialogConfiguration_ChangelistsDlg::Register();
    setModal(true);
    setWindowTitle(QStringLiteral("Changelists"));
    if (g_ppixmapChangelist) setWindowIcon(QIcon(*g_ppixmapChangelist));
    setSizeGripEnabled(true);
    m_pane = new CMOXChangelistsPane(doc, mainline, true, this, preselectedChangelistID, allMainlines, committedOnly,
                                     branch);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->setSpacing(6);
    layout->addWidget(m_pane);
    // The pane's own margins are removed so that the 9 pixels set above are not added to twice.
    if (m_pane->layout()) m_pane->layout()->setContentsMargins(0, 0, 0, 0);
    CMOXTreeWidget* tree = m_pane->GetTreeWidget();
    // This selects the first row without making it current, so accept may find it only through its
    // search of the selected rows.
    if (tree && tree->topLevelItemCount() > 0)
        tree->topLevelItem(0)->setSelected(true);
    // The dialog widens, where the screen has room, for the columns the
    // list fits to its changelists and their actions.
    if (tree) VRQt_WidenQTreeViewColumnsWhenFilled(tree, kVRQtWidestDefaultColumn, 0, true);
    // Both close buttons reject, which leaves m_selectedChangelist untouched.
    connect(m_pane->m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pane->m_buttonSelectClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pane->m_buttonSelect, &QPushButton::clicked, this, &CMOXChangelistsDlg::accept);
    m_horizontalResizeMode = kResizeSizeHint;
}

CMOXChangelistsDlg::~CMOXChangelistsDlg() = default;

bool CMOXChangelistsDlg::WasChangeToFilesMade() const { return m_pane && m_pane->GetFilesChanged(); }

void CMOXChangelistsDlg::updateSelection(uint32_t changelistID) {
    if (m_pane) m_pane->updateSelectionView(changelistID);
}

// Tries the current row, then its parent if that is selected, then the first selected top-level
// row. If the current row is an action of changelist 4 and changelists 2 and 4 are selected, the
// result is 4; if only 2 is selected, it is 2.
void CMOXChangelistsDlg::accept() {
    CMOXTreeWidget* tree = m_pane ? m_pane->GetTreeWidget() : nullptr;
    QTreeWidgetItem* current = tree ? tree->currentItem() : nullptr;
    CMOXChangelist* chosen = current ? CMOXChangelistsPane::ChangelistOfRow(current) : nullptr;
    // The current row can be an action row after a modifier-click: its
    // changelist's row counts when selected, else the first selected one.
    if (!chosen && current && current->parent() && current->parent()->isSelected())
        chosen = CMOXChangelistsPane::ChangelistOfRow(current->parent());
    for (int i = 0; tree && !chosen && i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->isSelected()) chosen = CMOXChangelistsPane::ChangelistOfRow(tree->topLevelItem(i));
    // With no changelist found the dialog is still accepted and the pointer keeps its value, so
    // callers have to test the pointer as well as the result.
    if (chosen) m_selectedChangelist = chosen;
    CMOXDialog::accept();
}

// The committed-only test comes first and wins when the pane also shows all mainlines.
CZQString CMOXChangelistsDlg::GetF1HelpAlias() {
    if (m_pane && m_pane->IsCommittedOnly()) return CZQString("SelectChangelist");
    if (m_pane && m_pane->IsAllMainlines()) return CZQString("SelectChangelistFromBrindel");
    return CZQString("Changelists");
}

// Starts the removal only while the tree has the focus; in every other case it returns false and
// does nothing.
bool CMOXChangelistsDlg::HandleDeleteKeyPressed() {
    if (!m_pane || !m_pane->GetTreeWidget() || !m_pane->GetTreeWidget()->hasFocus()) return false;
    m_pane->slotactionCLRemoveCL();
    return true;
}

void CMOXChangelistsDlg::RegisterAsChangelistsViewer() {
    MOXOpeners::Install<CMOXChangelistsViewer>(
        [](CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, uint32_t selected) {
            CMOXChangelistsDlg dialog(doc, mainline, parent);
            // The selection is set after construction here, while the chooser below passes the id
            // to the constructor.
            dialog.updateSelection(selected);
            dialog.exec();
        });
}

void CMOXChangelistsDlg::RegisterAsChangelistChooser() {
    MOXOpeners::Install<CMOXChangelistShower>(
        [](CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, uint32_t changelist) {
            CMOXChangelistsDlg dialog(doc, mainline, parent, changelist, false, false, CZQString());
            CMOXTreeWidget* tree = dialog.GetPane() ? dialog.GetPane()->GetTreeWidget() : nullptr;
            // With no changelists to show, the dialog is never opened and the caller gets false.
            if (!tree || tree->topLevelItemCount() == 0) return false;
            dialog.exec();
            return true;
        });
    MOXOpeners::Install<CMOXCommittedChangelistChooser>([](CMOXClientDoc* doc, QWidget* parent,
                                                           const CZQString& mainline, const CZQString& branch,
                                                           const CMOXChangelistChosen& chosen) {
        CMOXChangelistsDlg dialog(doc, mainline, parent, kMOXNoChangelist, false, true, branch);
        // Accepting without a changelist counts as no choice, the same as cancelling.
        if (dialog.exec() != QDialog::Accepted || !dialog.m_selectedChangelist) return false;
        // The callback runs while the dialog still exists, because the changelist comes from a row
        // of its pane. An empty callback is skipped, and the result is still true.
        if (chosen) chosen(*dialog.m_selectedChangelist);
        return true;
    });
}

CMOXDialogConfiguration* CMOXDialogConfiguration_ChangelistsDlg::Make(CMOXDialog* dialog) {
    return new CMOXDialogConfiguration_ChangelistsDlg(dialog);
}

void CMOXDialogConfiguration_ChangelistsDlg::Register() {
    // A function-local static is initialized on the first call only, so later calls do not
    // register the maker again.
    static const bool registered =
        CMOXDialogConfigurationManager::RegisterDialogMaker(kMOXDialogType_ChangelistsDlg, &Make);
    (void)registered;
}

// layout is both input and output: its first two pieces are kept and the columns are written anew.
// With the pieces "0", "640,480" and old columns, the result is "0|640,480|" and the current
// columns. Any other number of pieces starts again from "0|-1,-1".
void CMOXDialogConfiguration_ChangelistsDlg::BuildCurrentConfigurationUsingCMOXTreeWidget(CMOXTreeWidget* tree,
                                                                                         CZQString& layout) {
    if (!tree) return;
    CZQStringList pieces;
    CMOXDialogConfiguration::SegmentRegistryString(layout, pieces);
    CZQString text;
    // The pieces count from 1, so piece 3 is the old column text, which is dropped here.
    if (pieces.GetCount() == 3) {
        text = *pieces.GetStringAt(1);
        text += g_pszSaveFormatSeperatorPipe;
        text += *pieces.GetStringAt(2);
    } else {
        text = "0|-1,-1";
    }
    text += g_pszSaveFormatSeperatorPipe;
    CMOXDialogConfiguration::AppendCMOXTreeWidgetConfiguration(tree, text);
    layout = text;
}

void CMOXDialogConfiguration_ChangelistsDlg::RestoreChangelistsColumnConfigurationToCMOXTreeWidget(
    const CZQString& layout, CMOXTreeWidget* tree) {
    if (!tree) return;
    CZQStringList pieces;
    CMOXDialogConfiguration::SegmentRegistryString(layout, pieces);
    // A text without exactly three pieces is ignored, and the tree keeps the columns it has.
    if (pieces.GetCount() == 3)
        CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeWidget(*pieces.GetStringAt(3), tree);
}

void CMOXChangelistsDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Cleared first, so that a dialog without a pane declares no parts. The size stands before the
    // columns, in the same order as in the saved text.
    parts.clear();
    if (GetPane()) parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(GetPane()->GetTreeWidget())};
}
