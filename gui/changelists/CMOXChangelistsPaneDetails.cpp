// The changelists pane's Details command: the details dialog on the first
// selected row, and the helpers the dialog calls back to step through the
// tree's rows.
#include <QPushButton>
#include <QTreeWidgetItemIterator>

#include <vector>

#include "foundation/text/ZQShownName.h"
#include "gui/changelists/CMOXChangelistDetailsDlg.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/MOXChangelistEventRows.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"

namespace {

// Every row of the tree in tree order (depth first, collapsed rows too).
std::vector<QTreeWidgetItem*> RowsInOrder(QTreeWidget* tree) {
    // The rows come back in the order the tree shows them: a changelist, then its actions, then
    // the next changelist. A position in this list is the row index that the dialog receives and
    // hands back to ResetDetails and GetFilenamesForChangelistDetails, so those three methods must
    // count rows the same way.
    std::vector<QTreeWidgetItem*> rows;
    if (!tree) return rows;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) rows.push_back(*it);
    return rows;
}

// Clears a flag for the life of a scope.
class FlagHold {
public:
    // The flag becomes true at the end whatever it held before, so this suits a flag that is true
    // outside the scope. The flag is held by reference and must outlive the hold.
    explicit FlagHold(bool& flag) : m_flag(flag) { m_flag = false; }
    ~FlagHold() { m_flag = true; }
    FlagHold(const FlagHold&) = delete;
    FlagHold& operator=(const FlagHold&) = delete;

private:
    bool& m_flag;
};

}  // namespace

void CMOXChangelistsPane::slotactionCLDetails() {
    // Refreshes wait while the dialog runs: its rows point at the pane's
    // records.
    FlagHold hold(m_refreshAllowed);
    if (!m_listChangelists || m_listChangelists->topLevelItemCount() == 0) return;
    const std::vector<QTreeWidgetItem*> rows = RowsInOrder(m_listChangelists);
    // An action row needs its changelist and that changelist's text too, so both are carried along
    // from the last changelist row passed.
    const CMOXChangelist* lastChangelist = nullptr;
    CZQString displayText;
    for (size_t i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem* row = rows[i];
        const bool isLast = i + 1 == rows.size();
        if (!row->parent()) {
            const CMOXChangelist* changelist = ChangelistOfRow(row);
            if (!changelist) continue;
            lastChangelist = changelist;
            displayText = CMOXChangelistDetailsDlg::BuildDisplayText(*changelist);
            if (!row->isSelected()) continue;
            // The dialog is modal and takes the row's position, not the row itself. The return
            // after exec means that further selected rows open no dialog of their own.
            CMOXChangelistDetailsDlg dialog(m_doc, this, static_cast<int>(i));
            dialog.PopulateChangelistToDialog(changelist, displayText, isLast);
            dialog.exec();
            return;
        }
        const CMOXChangelistEvent* event = EventOfRow(row);
        if (!row->isSelected() || !event) continue;
        CMOXChangelistDetailsDlg dialog(m_doc, this, static_cast<int>(i));
        dialog.PopulateEventToDialog(lastChangelist, event, displayText, isLast);
        dialog.exec();
        return;
    }
}

// Refills an open dialog for the row at a new index. The buttons are set first, so an index out of
// range leaves the dialog's earlier content with Next disabled, and Previous too for an index
// below 1.
void CMOXChangelistsPane::ResetDetails(int index, CMOXChangelistDetailsDlg* dialog) {
    if (!dialog) return;
    dialog->m_buttonNext->setEnabled(false);
    if (index < 1) dialog->m_buttonPrevious->setEnabled(false);
    if (!m_listChangelists || m_listChangelists->topLevelItemCount() == 0) return;
    const std::vector<QTreeWidgetItem*> rows = RowsInOrder(m_listChangelists);
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) return;
    const CMOXChangelist* lastChangelist = nullptr;
    CZQString displayText;
    // Walks the rows before the index to find the changelist an action row belongs to. With rows
    // C, a, b, D and index 2, the walk covers C and a and leaves C's record and text for b.
    for (int i = 0; i < index; ++i) {
        const CMOXChangelist* changelist = ChangelistOfRow(rows[i]);
        if (!changelist) continue;
        lastChangelist = changelist;
        displayText = CMOXChangelistDetailsDlg::BuildDisplayText(*changelist);
    }
    QTreeWidgetItem* row = rows[index];
    // With 5 rows, index 4 is the last one, since 4 + 1 equals the row count.
    const bool isLast = static_cast<size_t>(index) + 1 == rows.size();
    if (row->parent()) {
        const CMOXChangelistEvent* event = EventOfRow(row);
        if (event) dialog->PopulateEventToDialog(lastChangelist, event, displayText, isLast);
        return;
    }
    const CMOXChangelist* changelist = ChangelistOfRow(row);
    if (changelist)
        dialog->PopulateChangelistToDialog(changelist, CMOXChangelistDetailsDlg::BuildDisplayText(*changelist),
                                           isLast);
}

CZQString CMOXChangelistsPane::GetFilenamesForChangelistDetails(int index) const {
    CZQString names;
    if (!m_listChangelists || m_listChangelists->topLevelItemCount() == 0) return names;
    const std::vector<QTreeWidgetItem*> rows = RowsInOrder(m_listChangelists);
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) return names;
    // The pane's own kind of list is the fallback; the changelist's record decides when the row
    // has one.
    bool pending = m_showingPending;
    if (const CMOXChangelist* changelist = ChangelistOfRow(rows[index])) pending = changelist->m_pending;
    bool first = true;
    // Takes the action rows after the index and stops at the next row without a parent, which is
    // the next changelist. With rows C, a, b, D and index 0 this joins a and b; a changelist
    // without actions gives an empty text.
    for (size_t i = static_cast<size_t>(index) + 1; i < rows.size() && rows[i]->parent(); ++i) {
        const CMOXChangelistEvent* event = EventOfRow(rows[i]);
        if (!event) continue;
        if (!first) names += ", ";
        names += ZQShownName(MOXChangelistEventShownPath(event, pending));
        first = false;
    }
    return names;
}

CZQString CMOXChangelistsPane::GetDefectDisplayFromAttachActionList(const CMOXAttachActionList* list) {
    CZQString numbers;
    bool first = true;
    // The list counts from 1. A null list is caught by the loop condition and gives an empty text.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXAttachAction* action = list->GetAttachAction(i);
        if (!action) continue;
        if (!first) numbers += " ,";
        numbers += static_cast<int>(action->m_itemNumber);
        first = false;
    }
    return numbers;
}
