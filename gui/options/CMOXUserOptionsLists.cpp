// The user options dialog's list pages: the diff and merge tools, the
// viewers and editors (with the built-in viewer's font, tab width and syntax
// highlighting), and the add-file filters. Each list is a working copy shown
// whole after every change; Add and Edit go through the tool dialogs, which
// change the working copy only on OK. The catch-all rows can be edited but
// never deleted; rows the server made required cannot be chosen.
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/options/CMOXUserOptionsDlg.h"
#include "gui/options/CMOXUserOptionsToolDlgs.h"

namespace {

// Each page rebuilds its tree from its working list and stores the row's address in every item it
// adds. The slots read the selection, turn it back into rows through those addresses, change the
// list and then run the page's Update method, which clears the tree and draws it again. Item
// addresses are therefore good only until the list changes, and a rebuild must follow before they
// are used again. Each rebuild ends with the page's enables slot, because clearing the tree also
// drops the selection that the buttons depend on.
QString Tr(const char* text) { return QCoreApplication::translate("UserOptions", text); }

// These texts are passed to IsCatchAll as they stand, without translation, so they act as keys
// that tell the catch-all rows apart and are not just display words.
const char kTextFiles[] = "All other text files";
const char kBinaryFiles[] = "All other binary files";
const char kGraphicFiles[] = "All other graphic files";

// The pointer comes back from a void*, so nothing checks its type: Row must be the type that was
// handed to AddItem for the same list. A null item gives a null row, which lets callers pass
// FirstSelected's result straight in.
template <class Row>
Row* RowOf(QTreeWidgetItem* item) {
    return item ? static_cast<Row*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// The first selected item in list order, or null.
QTreeWidgetItem* FirstSelected(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) return list->topLevelItem(i);
    return nullptr;
}

// The tree owns the new item through its constructor. The row is only pointed at and stays the
// property of the working list, so clearing the tree leaves the rows alone.
QTreeWidgetItem* AddItem(CMOXTreeWidget* list, const QString& a, const QString& b, const QString& c, void* row) {
    auto* item = new CMOXTreeWidgetItem(list);
    item->setText(0, a);
    item->setText(1, b);
    item->setText(2, c);
    item->setData(0, Qt::UserRole, QVariant::fromValue(row));
    return item;
}

bool ProtectedDiffMerge(const CMOXDiffMergeSettings& row) { return row.IsAnyCatchAll(); }

// The graphic catch-all is protected only as a viewer row. An edit row for the same files can be
// deleted, while the text and binary catch-alls are protected in both roles.
bool ProtectedViewEdit(const CMOXViewEditSettings& row) {
    return row.IsCatchAll(kTextFiles) || row.IsCatchAll(kBinaryFiles) ||
           (row.IsCatchAll(kGraphicFiles) && row.m_viewer);
}

// Finds a row by address, not by content, so two rows with equal settings are still told apart.
// The lists count from 1, which leaves 0 free to mean that the row is not in the list.
template <class List, class Row>
uint32_t IndexOfRow(const List& list, const Row* row) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (list.RowAt(i) == row) return i;
    return 0;
}

}  // namespace

// ---- Diff/Merge ----

void CMOXUserOptionsDlg::SetDiffMergeSettings(const CMOXDiffMergeSettingsList& list) {
    // The items still hold addresses from before the copy, so the tree is rebuilt at once.
    m_diffMerge.CopyFrom(list);
    UpdateDiffMergeSettings();
}

void CMOXUserOptionsDlg::UpdateDiffMergeSettings() {
    m_listDiffMergeApps->clear();
    for (uint32_t i = 1; i <= m_diffMerge.GetCount(); ++i) {
        // The non-const row is needed because its address goes into the item and slotDiffMergeEdit
        // later writes through it.
        CMOXDiffMergeSettings* row = m_diffMerge.FetchSettingsAtNonConst(i);
        if (!row) continue;
        QString application;
        // The column shows the two-way tool only; a merge row's three-way choice does not appear
        // in the list.
        switch (row->m_twoWayType) {
            case CMOXDiffMergeSettings::kNotSet: application = Tr("<not set>"); break;
            case CMOXDiffMergeSettings::kBinaryComparison: application = Tr("Binary comparison"); break;
            case CMOXDiffMergeSettings::kGuiffy: application = Tr("Guiffy"); break;
            case CMOXDiffMergeSettings::kIntegratedImageCompare: application = Tr("Integrated image compare"); break;
            case CMOXDiffMergeSettings::kIntegratedText:
                application = Tr(row->m_isDiff ? "Integrated text compare" : "Integrated text merge");
                break;
            case CMOXDiffMergeSettings::kSelectedApplication:
                application = ToShownQText(row->m_twoWayApp, false);
                break;
            case CMOXDiffMergeSettings::kMicrosoftWord:
                application = Tr("Microsoft Word") + (row->m_isDiff ? Tr(" Compare") : Tr(" Merge"));
                break;
            case CMOXDiffMergeSettings::kAraxisMerge: application = Tr("Araxis Merge"); break;
            // A type without a case leaves the application column empty, and the row is still
            // listed.
            default: break;
        }
        QTreeWidgetItem* item = AddItem(m_listDiffMergeApps, ToShownQText(row->m_fileExtensions, false),
                                        row->m_isDiff ? Tr("Diff") : Tr("Merge"), application, row);
        // A diff row is locked by its two-way flag alone, a merge row only when both flags are
        // set. A merge row with the two-way tool required and the three-way tool free stays
        // enabled, so that the free half can still be edited.
        const bool locked = row->m_isDiff ? row->m_twoWayRequired : (row->m_twoWayRequired && row->m_threeWayRequired);
        // Qt does not let the user select a disabled item, which keeps a locked row away from the
        // Edit and Delete slots.
        if (locked) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    VRQt_ResizeQTreeWidgetColumnsToContents(m_listDiffMergeApps, -1);
    // Sorting reorders the items but not m_diffMerge, so an item's position says nothing about its
    // row's index. This is why the slots go through the stored address and IndexOfRow.
    VRQt_ResortQTreeWidgetContents(m_listDiffMergeApps);
    slotUpdateDiffMergeEnables();
}

// Both buttons start off, so an empty selection needs no case of its own. With several rows
// selected the first one in the tree decides, and slotDiffMergeDelete therefore tests every row
// again.
void CMOXUserOptionsDlg::slotUpdateDiffMergeEnables() {
    m_buttonDiffMergeEdit->setEnabled(false);
    m_buttonDiffMergeDelete->setEnabled(false);
    const CMOXDiffMergeSettings* row = RowOf<CMOXDiffMergeSettings>(FirstSelected(m_listDiffMergeApps));
    if (!row) return;
    m_buttonDiffMergeEdit->setEnabled(true);
    m_buttonDiffMergeDelete->setEnabled(!ProtectedDiffMerge(*row) && !row->IsRequired());
}

void CMOXUserOptionsDlg::slotDiffMergeAdd() {
    CMOXUserOptionsDiffMergeDlg dialog(GetClientDoc(), nullptr, this, &m_diffMerge, IsDefaultOptionsMode());
    if (dialog.exec() != QDialog::Accepted) return;
    // The list gets a heap copy because the dialog that holds the settings ends with this slot.
    m_diffMerge.AddSettings(new CMOXDiffMergeSettings(dialog.GetSettings()));
    UpdateDiffMergeSettings();
}

// Edits the first selected row only. The new settings are assigned over the old row, so its
// address and its index in m_diffMerge stay as they were and just the tree has to be redrawn.
void CMOXUserOptionsDlg::slotDiffMergeEdit() {
    CMOXDiffMergeSettings* row = RowOf<CMOXDiffMergeSettings>(FirstSelected(m_listDiffMergeApps));
    if (!row) return;
    CMOXUserOptionsDiffMergeDlg dialog(GetClientDoc(), row, this, &m_diffMerge, IsDefaultOptionsMode());
    if (dialog.exec() != QDialog::Accepted) return;
    *row = dialog.GetSettings();
    UpdateDiffMergeSettings();
}

void CMOXUserOptionsDlg::slotDiffMergeDelete() {
    if (!AskDeleteSettings("settings")) return;
    // Rows leave m_diffMerge while their items stay in the tree, but each item is visited once,
    // and the rebuild after the loop drops the old addresses.
    for (QTreeWidgetItem* item : m_listDiffMergeApps->selectedItems()) {
        const CMOXDiffMergeSettings* row = RowOf<CMOXDiffMergeSettings>(item);
        if (!row || ProtectedDiffMerge(*row) || row->IsRequired()) continue;
        // The index is looked up anew for each row because a removal shifts the rows behind it:
        // with rows 2 and 4 selected, taking out row 2 first moves the other to index 3.
        m_diffMerge.RemoveRowAt(IndexOfRow(m_diffMerge, row));
    }
    UpdateDiffMergeSettings();
}

// The caller's word is placed in the question, so "settings" asks about "the selected settings".
// Any answer other than Yes counts as a refusal.
bool CMOXUserOptionsDlg::AskDeleteSettings(const char* what) {
    CZQString text("Are you sure you want to delete the selected ");
    text += what;
    text += "?\nThere is no undo available.";
    CVRMessageBox box(text, this, g_ppixmapMain, CVRMessageBox::MBNo, CVRMessageBox::MBYes);
    return box.exec() == CVRMessageBox::MBYes;
}

// ---- View/Edit File ----

void CMOXUserOptionsDlg::SetViewEditSettings(const CMOXViewEditSettingsList& list) {
    m_viewEdit.CopyFrom(list);
    UpdateViewEditSettings();
}

void CMOXUserOptionsDlg::UpdateViewEditSettings() {
    m_listViewEditApps->clear();
    for (uint32_t i = 1; i <= m_viewEdit.GetCount(); ++i) {
        CMOXViewEditSettings* row = m_viewEdit.FetchSettingAtNonConst(i);
        if (!row) continue;
        QString application;
        switch (row->m_choice) {
            case CMOXViewEditSettings::kInternal:
                application = row->m_viewer ? Tr("<Internal viewer>") : Tr("<Internal editor>");
                break;
            case CMOXViewEditSettings::kSelected: application = ToShownQText(row->m_selected, false); break;
            case CMOXViewEditSettings::kAssociated: application = Tr("<Associated application>"); break;
            // Drawing the list can change the data here: a choice that matches none of the cases
            // above is set to kNoDefault in the working copy, so it no longer holds a value that
            // the page cannot name.
            default:
                application = Tr("<no default>");
                row->m_choice = CMOXViewEditSettings::kNoDefault;
                break;
        }
        QTreeWidgetItem* item = AddItem(m_listViewEditApps, ToShownQText(row->m_fileTypes, false),
                                        row->m_viewer ? Tr("View") : Tr("Edit"), application, row);
        // A view or edit row has a single required flag, so there is no half-locked state as with
        // merge rows.
        if (row->m_required) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    VRQt_ResizeQTreeWidgetColumnsToContents(m_listViewEditApps, -1);
    VRQt_ResortQTreeWidgetContents(m_listViewEditApps);
    slotUpdateViewEditEnables();
}

// Serves the highlighting controls as well as the list buttons. The checkbox part does not depend
// on a selected row, so it has to come before the early return.
void CMOXUserOptionsDlg::slotUpdateViewEditEnables() {
    m_buttonViewEditEdit->setEnabled(false);
    m_buttonViewEditDelete->setEnabled(false);
    m_checkboxUseSyntaxHighlighting->setEnabled(true);
    const bool highlighting = m_checkboxUseSyntaxHighlighting->isChecked();
    m_checkboxSyntaxHighlightingFileSizeCheck->setEnabled(highlighting);
    // The size field needs both boxes ticked. With highlighting off it is disabled even if the
    // size check is still ticked, and the tick is kept for when highlighting comes back on.
    m_lineEditSyntaxHighlightMaxFileSize->setEnabled(highlighting &&
                                                     m_checkboxSyntaxHighlightingFileSizeCheck->isChecked());
    const CMOXViewEditSettings* row = RowOf<CMOXViewEditSettings>(FirstSelected(m_listViewEditApps));
    if (!row) return;
    m_buttonViewEditEdit->setEnabled(true);
    m_buttonViewEditDelete->setEnabled(!ProtectedViewEdit(*row) && !row->m_required);
}

void CMOXUserOptionsDlg::slotViewEditAdd() {
    CMOXUserOptionsViewEditDlg dialog(GetClientDoc(), nullptr, this, &m_viewEdit, IsDefaultOptionsMode());
    if (dialog.exec() != QDialog::Accepted) return;
    // Here the dialog builds the row itself and the pointer goes into the list without a copy.
    // When it has no new row to give, the list and the tree stay untouched.
    if (CMOXViewEditSettings* row = dialog.TakeNewRow()) {
        m_viewEdit.AddSetting(row);
        UpdateViewEditSettings();
    }
}

void CMOXUserOptionsDlg::slotViewEditEdit() {
    CMOXViewEditSettings* row = RowOf<CMOXViewEditSettings>(FirstSelected(m_listViewEditApps));
    if (!row) return;
    CMOXUserOptionsViewEditDlg dialog(GetClientDoc(), row, this, &m_viewEdit, IsDefaultOptionsMode());
    // The dialog was given the row itself and changes it on OK, so there is nothing to assign here
    // and only the tree is redrawn.
    if (dialog.exec() == QDialog::Accepted) UpdateViewEditSettings();
}

void CMOXUserOptionsDlg::slotViewEditDelete() {
    if (!AskDeleteSettings("settings")) return;
    for (QTreeWidgetItem* item : m_listViewEditApps->selectedItems()) {
        const CMOXViewEditSettings* row = RowOf<CMOXViewEditSettings>(item);
        // Delete was enabled by looking at the first selected row alone, so protected and required
        // rows further down the selection are passed over here.
        if (!row || ProtectedViewEdit(*row) || row->m_required) continue;
        m_viewEdit.RemoveRowAt(IndexOfRow(m_viewEdit, row));
    }
    UpdateViewEditSettings();
}

// Takes the text form that QFont::toString writes. The text is kept unchanged in m_font as the
// setting, while the field shows a readable form in the font itself, for example "Courier, 10pt".
void CMOXUserOptionsDlg::SetViewerEditorQFont(const QString& description) {
    m_font = description;
    QFont font;
    font.fromString(description);
    m_editViewEditFont->setFont(font);
    m_editViewEditFont->setText(font.family() + QStringLiteral(", ") + QString::number(font.pointSize()) +
                                QStringLiteral("pt"));
}

void CMOXUserOptionsDlg::slotChooseViewEditFont() {
    QFont font;
    font.fromString(m_font);
    QFontDialog dialog(font, this);
    // Qt's own dialog is used because its key presses arrive as Qt events. A native dialog would
    // handle F1 itself, and eventFilter would not see it.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(Tr("Select Font"));
    dialog.installEventFilter(this);
    if (dialog.exec() == QDialog::Accepted) SetViewerEditorQFont(dialog.selectedFont().toString());
}

void CMOXUserOptionsDlg::SetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(long long kilobytes) {
    m_lineEditSyntaxHighlightMaxFileSize->setText(QString::number(kilobytes));
}

// Gives -1 when the field is empty, is not a whole number or does not fit a long long. The base is
// fixed at 10, so "010" reads as 10 and not as octal.
long long CMOXUserOptionsDlg::GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize() const {
    bool ok = false;
    const long long value = m_lineEditSyntaxHighlightMaxFileSize->text().toLongLong(&ok, 10);
    return ok ? value : -1;
}

// ---- Add/Find In Files Extensions ----

void CMOXUserOptionsDlg::SetExtensionFilters(const CMOXExtensionFilterList& list) {
    m_filters.CopyFrom(list);
    UpdateAddFileExtensionFilters();
}

void CMOXUserOptionsDlg::UpdateAddFileExtensionFilters() {
    m_listAddFileExtensions->clear();
    for (uint32_t i = 1; i <= m_filters.GetCount(); ++i) {
        CMOXExtensionFilter* filter = m_filters.FetchFilterAtNonConst(i);
        if (!filter) continue;
        QTreeWidgetItem* item = AddItem(m_listAddFileExtensions, ToShownQText(filter->m_description, false),
                                        ToShownQText(filter->m_fileExtensions, false), QString(), filter);
        if (filter->m_required) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    // No sorting follows, unlike on the other two pages: the order of the filters is the user's
    // own and is changed with the move buttons. It also keeps list index n at tree position n - 1
    // as long as no row was skipped, which SelectFilterRows relies on.
    VRQt_ResizeQTreeWidgetColumnsToContents(m_listAddFileExtensions, -1);
    slotUpdateAddExtensionsEnables();
}

// Returns list indexes counted from 1, in tree order and so ascending; slotAddExtFilterDelete
// needs that order to work from the back. An item whose row is not found gives index 0 and is left
// out.
std::vector<uint32_t> CMOXUserOptionsDlg::SelectedFilterIndexes() const {
    std::vector<uint32_t> indexes;
    for (int i = 0; i < m_listAddFileExtensions->topLevelItemCount(); ++i)
        if (m_listAddFileExtensions->topLevelItem(i)->isSelected())
            if (const uint32_t index =
                    IndexOfRow(m_filters, RowOf<CMOXExtensionFilter>(m_listAddFileExtensions->topLevelItem(i))))
                indexes.push_back(index);
    return indexes;
}

// Puts the selection back after a rebuild has cleared it. An index past the end gives no item and
// selects nothing.
void CMOXUserOptionsDlg::SelectFilterRows(const std::vector<uint32_t>& indexes) {
    for (uint32_t index : indexes)
        if (QTreeWidgetItem* item = m_listAddFileExtensions->topLevelItem(static_cast<int>(index) - 1))
            item->setSelected(true);
    slotUpdateAddExtensionsEnables();
}

// Every selected row adds to the move buttons, so they can be on with several rows selected; the
// move slots then return without doing anything, since they need exactly one.
void CMOXUserOptionsDlg::slotUpdateAddExtensionsEnables() {
    for (QPushButton* b : {m_buttonAddEdit, m_buttonAddDelete, m_buttonAddTop, m_buttonAddMoveUp, m_buttonAddMoveDown,
                           m_buttonAddBottom})
        b->setEnabled(false);
    const int count = m_listAddFileExtensions->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = m_listAddFileExtensions->topLevelItem(i);
        if (!item->isSelected()) continue;
        const CMOXExtensionFilter* filter = RowOf<CMOXExtensionFilter>(item);
        // This is set again for each selected row, so the last one in the list decides;
        // slotAddExtFilterDelete checks each row for itself.
        m_buttonAddDelete->setEnabled(!(filter && filter->m_required));
        m_buttonAddEdit->setEnabled(true);
        // A single row has nowhere to go, so the four move buttons stay off while Edit and Delete
        // still work.
        if (count == 1) continue;
        const bool first = i == 0, last = i == count - 1;
        // With three rows and the first selected, only Move Down and Bottom come on; with the
        // middle one selected, all four do.
        if (!first) {
            m_buttonAddTop->setEnabled(true);
            m_buttonAddMoveUp->setEnabled(true);
        }
        if (!last) {
            m_buttonAddMoveDown->setEnabled(true);
            m_buttonAddBottom->setEnabled(true);
        }
    }
}

void CMOXUserOptionsDlg::slotAddExtFilterAdd() {
    CMOXUserOptionsFilterExtensionsDlg dialog(GetClientDoc(), nullptr, this, &m_filters);
    if (dialog.exec() != QDialog::Accepted) return;
    m_filters.AddFilter(new CMOXExtensionFilter(dialog.GetFilter()));
    UpdateAddFileExtensionFilters();
}

void CMOXUserOptionsDlg::slotAddExtFilterEdit() {
    const std::vector<uint32_t> selected = SelectedFilterIndexes();
    if (selected.empty()) return;
    // The first selected filter is edited in place through this pointer, so no assignment follows
    // OK.
    CMOXExtensionFilter* filter = m_filters.FetchFilterAtNonConst(selected.front());
    CMOXUserOptionsFilterExtensionsDlg dialog(GetClientDoc(), filter, this, &m_filters);
    if (dialog.exec() != QDialog::Accepted) return;
    UpdateAddFileExtensionFilters();
}

void CMOXUserOptionsDlg::slotAddExtFilterDelete() {
    const std::vector<uint32_t> selected = SelectedFilterIndexes();
    // The selection is tested first, so the question is not asked when there is nothing to delete.
    if (selected.empty() || !AskDeleteSettings("file extension settings")) return;
    // From the last, so that the earlier indexes stay right.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const CMOXExtensionFilter* filter = m_filters.FetchFilterAt(*it);
        if (filter && !filter->m_required) m_filters.RemoveFilterAt(*it);
    }
    UpdateAddFileExtensionFilters();
}

void CMOXUserOptionsDlg::slotAddExtFilterTop() {
    const std::vector<uint32_t> selected = SelectedFilterIndexes();
    if (selected.size() != 1) return;
    m_filters.MoveToTop(selected.front());
    UpdateAddFileExtensionFilters();
    SelectFilterRows({1});
    // The row is now first, where Top and Move Up are disabled, so the focus goes to a button that
    // can still be used.
    m_buttonAddMoveDown->setFocus();
}

// On the first row Move Up moves nothing and selects that row again; on the
// last row Move Down moves nothing and leaves no row selected (the list has
// no row past its end).
void CMOXUserOptionsDlg::slotAddExtFilterMoveUp() {
    const std::vector<uint32_t> selected = SelectedFilterIndexes();
    if (selected.size() != 1) return;
    // Selected indexes start at 1, so the subtraction cannot wrap below zero. Row 3 goes to 2, and
    // row 1 gives 0, which is raised back to 1.
    const uint32_t to = std::max<uint32_t>(selected.front() - 1, 1);
    m_filters.Swap(selected.front(), to);
    UpdateAddFileExtensionFilters();
    // Selecting the row also refreshes the buttons, and the focus choice below reads their new
    // state: a row moved from 2 to 1 has Move Up disabled, so the focus passes to Move Down.
    SelectFilterRows({to});
    (m_buttonAddMoveUp->isEnabled() ? m_buttonAddMoveUp : m_buttonAddMoveDown)->setFocus();
}

void CMOXUserOptionsDlg::slotAddExtFilterMoveDown() {
    const std::vector<uint32_t> selected = SelectedFilterIndexes();
    if (selected.size() != 1) return;
    m_filters.Swap(selected.front(), selected.front() + 1);
    UpdateAddFileExtensionFilters();
    SelectFilterRows({selected.front() + 1});
    (m_buttonAddMoveDown->isEnabled() ? m_buttonAddMoveDown : m_buttonAddMoveUp)->setFocus();
}

void CMOXUserOptionsDlg::slotAddExtFilterBottom() {
    const std::vector<uint32_t> selected = SelectedFilterIndexes();
    if (selected.size() != 1) return;
    m_filters.MoveToBottom(selected.front());
    UpdateAddFileExtensionFilters();
    // After the move the row stands last, so its index equals the number of filters.
    SelectFilterRows({m_filters.GetCount()});
    m_buttonAddMoveUp->setFocus();
}

// ---- keys ----

bool CMOXUserOptionsDlg::HandleDeleteKeyPressed() {
    if (m_listDiffMergeApps->hasFocus() && m_buttonDiffMergeDelete->isEnabled()) {
        slotDiffMergeDelete();
        return true;
    }
    if (m_listViewEditApps->hasFocus() && m_buttonViewEditDelete->isEnabled()) {
        slotViewEditDelete();
        return true;
    }
    if (m_listAddFileExtensions->hasFocus() && m_buttonAddDelete->isEnabled()) {
        slotAddExtFilterDelete();
        return true;
    }
    if (m_listwidgetPluginDirectories->hasFocus() && m_buttonDeletePluginDirectory->isEnabled()) {
        slotDeletePluginDirectory();
        return true;
    }
    return false;
}

// Gives the font dialog its F1 help; slotChooseViewEditFont installs this filter on it. The key is
// consumed even when there is no document to show help with, and all other events go on to the
// base class.
bool CMOXUserOptionsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (qobject_cast<QFontDialog*>(watched) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (CMOXClientDoc* doc = GetClientDoc()) doc->OnF1HelpByAlias(CZQString("SelectFont"), this);
        return true;
    }
    return CMOXDialog::eventFilter(watched, event);
}
