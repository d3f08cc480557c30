/*
 * Lists the custom field definitions in a tree widget and lets the user add, edit, delete, restore
 * and reorder them. BuildDisplay is the hub: it fetches an owned copy of the definitions into
 * m_definitions, creates rows that hold raw pointers into that copy, settles the selection and
 * refreshes the buttons. The slots get a definition back from a row through FieldOf, send the
 * change through the client cache manager and call BuildDisplay again, so no field pointer may be
 * used after that call. The move slots renumber the copy in place and share SendOrder. The caption
 * of the Delete button is state as well as text: it tells whether the selection would be deleted
 * or restored.
 */
#include "gui/admin/customfields/CMOXEditCustomFieldsDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/admin/customfields/CMOXAddEditCustomFieldDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQTreeWidgetItem.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXCustomFieldDefinition.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("EditCustomFields", text); }

// The texts arrive untranslated and go through Tr here. The icon may be null, either because the
// button has none or because the global pixmap pointer is null.
QPushButton* Button(QWidget* parent, const char* objectName, const char* text, QPixmap* icon, const char* name,
                    const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    if (icon) button->setIcon(*icon);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the
    // list could then click one of them as well as activate the row.
    button->setAutoDefault(false);
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    SetQtMacSizeFix(button);
    return button;
}

// Builds the text of the last column. GetType alone decides which subclass the pointer is cast to,
// with no runtime check, so each case has to name the class that belongs to its type code. A type
// without a case gives an empty cell.
QString DefaultValueText(const CMOXCustomField* field) {
    switch (field->GetType()) {
    case kMOXCustomFieldTypeText:
        return ToShownQText(static_cast<const CMOXCustomTextField*>(field)->m_defaultText, false);
    case kMOXCustomFieldTypeList: return ToShownQString(static_cast<const CMOXCustomListField*>(field)->m_defaultItem);
    case kMOXCustomFieldTypeMOXUser:
        return ToShownQString(static_cast<const CMOXCustomMOXUserField*>(field)->m_defaultUser);
    case kMOXCustomFieldTypeInteger: {
        const auto* number = static_cast<const CMOXCustomIntField*>(field);
        // IsDefaultValueSet keeps a default of 0 apart from no default at all: the first shows
        // "0", the second an empty cell.
        return number->IsDefaultValueSet() ? QString::number(number->m_default) : QString();
    }
    case kMOXCustomFieldTypeFloat: {
        const auto* number = static_cast<const CMOXCustomFloatField*>(field);
        if (!number->IsDefaultValueSet()) return QString();
        CZQString text;
        // The system locale decides the decimal separator, so a default of 1.5 may show as "1,5";
        // QString::number would ignore the locale.
        text.AppendDoubleWithSystemLocale(number->m_default);
        return ToQString(text);
    }
    case kMOXCustomFieldTypeDateTime: {
        const auto* date = static_cast<const CMOXCustomDateTimeField*>(field);
        // The default is stored as a rule, not as a fixed date, so the rule produces the text
        // itself; the field's m_includeTime is handed along with it.
        return ToQString(date->m_defaultRule.GenerateValueDisplayString(date->m_includeTime, kSummaryContextNow));
    }
    case kMOXCustomFieldTypeCheckBox:
        return static_cast<const CMOXCustomCheckBoxField*>(field)->m_defaultChecked ? Tr("Checked")
                                                                                     : Tr("Not checked");
    default: return QString();
    }
}

}  // namespace

CMOXEditCustomFieldsDlg::CMOXEditCustomFieldsDlg(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_CustomFieldsDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    m_requestedWidth = 600;
    m_requestedHeight = 350;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    setModal(true);
    // BuildForm has to run before Init, which connects and fills the widgets created there.
    BuildForm();
    Init();
}

// Without this, m_definitions would be freed first and the QWidget base would delete the list
// later, leaving rows with dangling pointers in between.
CMOXEditCustomFieldsDlg::~CMOXEditCustomFieldsDlg() {
    // The rows point into the copy: take them away first.
    m_ptreewidgetCustomFields->clear();
}

void CMOXEditCustomFieldsDlg::BuildForm() {
    setObjectName(QStringLiteral("EditCustomFields"));
    setWindowTitle(Tr("Custom Fields"));
    if (g_ppixmapCustomFields) setWindowIcon(*g_ppixmapCustomFields);
    resize(600, 350);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Custom fields dialog"));
    setAccessibleDescription(Tr("Use this dialog to edit custom fields"));
    auto* grid = new QGridLayout(this);
    m_ptreewidgetCustomFields = new CMOXTreeWidget(this, false);
    m_ptreewidgetCustomFields->setObjectName(QStringLiteral("m_ptreewidgetCustomFields"));
    m_ptreewidgetCustomFields->setColumnCount(4);
    m_ptreewidgetCustomFields->setHeaderLabels(
        {Tr("Field Name"), Tr("Field Format"), Tr("Field Code"), Tr("Default Value")});
    m_ptreewidgetCustomFields->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Row order is the definitions' own order and the move buttons are enabled by row index, so
    // neither sorting nor a click on a header may rearrange the rows.
    m_ptreewidgetCustomFields->setSortingEnabled(false);
    m_ptreewidgetCustomFields->setRootIsDecorated(false);
    m_ptreewidgetCustomFields->header()->setSortIndicatorShown(false);
    m_ptreewidgetCustomFields->header()->setSectionsClickable(false);
    m_ptreewidgetCustomFields->setAccessibleName(Tr("Custom fields list"));
    m_ptreewidgetCustomFields->setAccessibleDescription(Tr("Custom fields"));
    grid->addWidget(m_ptreewidgetCustomFields, 0, 0);

    auto* bottom = new QHBoxLayout();
    m_pbuttonAdd = Button(this, "m_pbuttonAdd", "&Add...", g_ppixmapAdd, "add push button", "add");
    m_pbuttonEdit = Button(this, "m_pbuttonEdit", "&Edit...", g_ppixmapEdit, "edit push button", "edit");
    m_pbuttonDelete = Button(this, "m_pbuttonDelete", "&Delete", g_ppixmapDelete, "delete push button", "delete");
    m_pcheckboxShowDeleted = new QCheckBox(Tr("&Show deleted custom fields"), this);
    m_pcheckboxShowDeleted->setObjectName(QStringLiteral("m_pcheckboxShowDeleted"));
    m_pcheckboxShowDeleted->setAccessibleName(Tr("show deleted check box"));
    m_pcheckboxShowDeleted->setAccessibleDescription(Tr("show deleted custom fields"));
    bottom->addWidget(m_pbuttonAdd);
    bottom->addWidget(m_pbuttonEdit);
    bottom->addWidget(m_pbuttonDelete);
    bottom->addStretch(1);
    bottom->addWidget(m_pcheckboxShowDeleted);
    grid->addLayout(bottom, 1, 0);

    auto* right = new QVBoxLayout();
    right->setContentsMargins(0, 0, 0, 0);
    m_pbuttonTop = Button(this, "m_pbuttonTop", "&Top", nullptr, "top push button", "move to the top");
    m_pbuttonMoveUp = Button(this, "m_pbuttonMoveUp", "Move &Up", nullptr, "move up push button", "move up");
    m_pbuttonMoveDown =
        Button(this, "m_pbuttonMoveDown", "&Move Down", nullptr, "move down push button", "move down");
    m_pbuttonBottom = Button(this, "m_pbuttonBottom", "&Bottom", nullptr, "bottom push button", "move to the bottom");
    m_pbuttonClose = Button(this, "m_pbuttonClose", "&Close", nullptr, "close push button", "close");
    right->addWidget(m_pbuttonTop);
    right->addWidget(m_pbuttonMoveUp);
    right->addWidget(m_pbuttonMoveDown);
    right->addWidget(m_pbuttonBottom);
    right->addStretch(1);
    right->addWidget(m_pbuttonClose);
    // The right-hand column spans both grid rows, so the stretch above Close pushes it down level
    // with the bottom row of buttons.
    grid->addLayout(right, 0, 1, 2, 1);

    // The tab order is a chain of pairs. A new widget has to be linked to both its neighbours to
    // take its place in the sequence.
    QWidget::setTabOrder(m_ptreewidgetCustomFields, m_pbuttonAdd);
    QWidget::setTabOrder(m_pbuttonAdd, m_pbuttonEdit);
    QWidget::setTabOrder(m_pbuttonEdit, m_pbuttonDelete);
    QWidget::setTabOrder(m_pbuttonDelete, m_pcheckboxShowDeleted);
    QWidget::setTabOrder(m_pcheckboxShowDeleted, m_pbuttonTop);
    QWidget::setTabOrder(m_pbuttonTop, m_pbuttonMoveUp);
    QWidget::setTabOrder(m_pbuttonMoveUp, m_pbuttonMoveDown);
    QWidget::setTabOrder(m_pbuttonMoveDown, m_pbuttonBottom);
    QWidget::setTabOrder(m_pbuttonBottom, m_pbuttonClose);
}

void CMOXEditCustomFieldsDlg::Init() {
    connect(m_pbuttonAdd, &QPushButton::clicked, this, &CMOXEditCustomFieldsDlg::slotAddCustomField);
    connect(m_pbuttonEdit, &QPushButton::clicked, this, &CMOXEditCustomFieldsDlg::slotEditCustomField);
    connect(m_pbuttonDelete, &QPushButton::clicked, this, &CMOXEditCustomFieldsDlg::slotDeleteOrUndeleteCustomField);
    connect(m_pbuttonTop, &QPushButton::clicked, this, &CMOXEditCustomFieldsDlg::slotMoveToTop);
    connect(m_pbuttonMoveUp, &QPushButton::clicked, this, &CMOXEditCustomFieldsDlg::slotMoveUp);
    connect(m_pbuttonMoveDown, &QPushButton::clicked, this, &CMOXEditCustomFieldsDlg::slotMoveDown);
    connect(m_pbuttonBottom, &QPushButton::clicked, this, &CMOXEditCustomFieldsDlg::slotMoveToBottom);
    connect(m_pbuttonClose, &QPushButton::clicked, this, &QDialog::reject);
    // QCheckBox::clicked is emitted for a user's click but not for setChecked, so code that sets
    // the box has to rebuild the list itself.
    connect(m_pcheckboxShowDeleted, &QCheckBox::clicked, this,
            &CMOXEditCustomFieldsDlg::slotShowDeletedCustomFieldsToggled);
    // This signal also fires for selections made in code, so slotUpdateButtonEnables can run while
    // BuildDisplay is still placing its selection.
    connect(m_ptreewidgetCustomFields, &QTreeWidget::itemSelectionChanged, this,
            &CMOXEditCustomFieldsDlg::slotUpdateButtonEnables);
    connect(m_ptreewidgetCustomFields, &QTreeWidget::itemActivated, this,
            &CMOXEditCustomFieldsDlg::slotEditCustomField);
    // The first fill selects the top row. The columns are fitted afterwards because their widths
    // come from the row texts.
    BuildDisplay(false, false);
    VRQt_ResizeQTreeWidgetColumnsToContents(m_ptreewidgetCustomFields, -1);
}

void CMOXEditCustomFieldsDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // The AfterRestore step rebuilds the rows because Init filled the list before any restored
    // state of the check box was known.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_ptreewidgetCustomFields),
             CMOXLayoutPart::Check(m_pcheckboxShowDeleted),
             CMOXLayoutPart::AfterRestore([this] { BuildDisplay(true, false); })};
}

// Returns true whenever the list has the focus, even if nothing could be deleted, so the key
// counts as handled there. With the focus elsewhere it returns false and leaves the key to the
// caller.
bool CMOXEditCustomFieldsDlg::HandleDeleteKeyPressed() {
    if (!m_ptreewidgetCustomFields->hasFocus()) return false;
    slotHandleDeleteKeyPressed();
    return true;
}

// The pointer is borrowed from m_definitions and lives no longer than that copy. It is read back
// as void*, the type BuildDisplay stored; another type in the QVariant would yield null.
CMOXCustomField* CMOXEditCustomFieldsDlg::FieldOf(const QTreeWidgetItem* row) {
    return row ? static_cast<CMOXCustomField*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Walks the rows from the top because selectedItems() promises no row order. Returns null when
// nothing is selected.
CMOXCustomField* CMOXEditCustomFieldsDlg::FirstSelected() const {
    for (int i = 0; i < m_ptreewidgetCustomFields->topLevelItemCount(); ++i)
        if (m_ptreewidgetCustomFields->topLevelItem(i)->isSelected())
            return FieldOf(m_ptreewidgetCustomFields->topLevelItem(i));
    return nullptr;
}

void CMOXEditCustomFieldsDlg::BuildDisplay(bool keepSelection, bool selectLast) {
    // The selection is remembered by record ID, since the field pointers die with the old copy. A
    // definition that is no longer listed simply finds no match below.
    std::set<uint32_t> kept;
    if (keepSelection)
        for (const QTreeWidgetItem* row : m_ptreewidgetCustomFields->selectedItems())
            if (const CMOXCustomField* field = FieldOf(row)) kept.insert(field->GetDBRecordID());
    // The rows go before the copy they point into. The reverse order would leave them dangling
    // while clear() may still emit selection signals.
    m_ptreewidgetCustomFields->clear();
    m_definitions.reset();
    CMOXClientDoc* doc = GetClientDoc();
    // The call hands over a copy that this dialog owns, so the slots can renumber or edit it
    // freely without touching the cache's own data. With no document or connection the list stays
    // empty.
    if (doc && doc->Comms()) m_definitions.reset(doc->ClientCache()->GetCustomFieldDefinitionsCopyForEdit(this));
    if (m_definitions) {
        m_definitions->SortByOrderNumber(true);
        const bool showDeleted = m_pcheckboxShowDeleted->isChecked();
        int live = 0;
        // The definition list counts from 1, whereas the rows of the tree widget count from 0.
        for (uint32_t i = 1; i <= m_definitions->GetCount(); ++i) {
            CMOXCustomField* field = m_definitions->FetchCustomFieldAtNonConst(i);
            if (!field || (field->IsMarkedForDeletion() && !showDeleted)) continue;
            auto* row = new CVRQTreeWidgetItem();
            row->setText(0, ToShownQString(field->GetName()));
            row->setText(1, ToQString(field->GetCustomFieldFormatNameForType()));
            row->setText(2, ToShownQString(field->GetFieldCodeWithPrePostfix()));
            row->setText(3, DefaultValueText(field));
            row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(field)));
            if (field->IsMarkedForDeletion()) {
                for (int c = 0; c < 4; ++c) row->setForeground(c, QBrush(Qt::gray));
                m_ptreewidgetCustomFields->addTopLevelItem(row);
            } else {
                // Live rows are inserted at the running live count and deleted ones appended,
                // which keeps all live rows in front. For A, B (deleted), C the list grows as [A],
                // [A, B], [A, C, B]. slotUpdateButtonEnables relies on this when it compares a row
                // index with the number of live definitions.
                m_ptreewidgetCustomFields->insertTopLevelItem(live++, row);
            }
        }
    }
    bool selected = false;
    for (int i = 0; i < m_ptreewidgetCustomFields->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_ptreewidgetCustomFields->topLevelItem(i);
        if (kept.count(FieldOf(row)->GetDBRecordID())) {
            // The first kept row becomes the current one. NoUpdate is needed because a plain
            // setCurrentItem would also change the selection that is being rebuilt here.
            if (!selected) m_ptreewidgetCustomFields->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            row->setSelected(true);
            selected = true;
        }
    }
    // Fallback when nothing was kept: the top row, or with selectLast the last live row, which is
    // where a newly added definition lands. If all rows are deleted ones, the top row stays the
    // choice.
    if (!selected && m_ptreewidgetCustomFields->topLevelItemCount() > 0) {
        QTreeWidgetItem* pick = m_ptreewidgetCustomFields->topLevelItem(0);
        if (selectLast)
            for (int i = 0; i < m_ptreewidgetCustomFields->topLevelItemCount(); ++i)
                if (!FieldOf(m_ptreewidgetCustomFields->topLevelItem(i))->IsMarkedForDeletion())
                    pick = m_ptreewidgetCustomFields->topLevelItem(i);
        m_ptreewidgetCustomFields->setCurrentItem(pick);
        pick->setSelected(true);
    }
    // Called directly because an empty list need not emit a selection signal, and the buttons
    // would keep their old state.
    slotUpdateButtonEnables();
}

void CMOXEditCustomFieldsDlg::slotUpdateButtonEnables() {
    // The Delete look is put back first, so the branches below only have to change it for a
    // selection made up of deleted definitions.
    m_pbuttonDelete->setText(Tr("&Delete"));
    m_pbuttonDelete->setIcon(g_ppixmapDelete ? QIcon(*g_ppixmapDelete) : QIcon());
    std::vector<const CMOXCustomField*> fields;
    int row = -1;
    for (int i = 0; i < m_ptreewidgetCustomFields->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_ptreewidgetCustomFields->topLevelItem(i);
        if (!item->isSelected()) continue;
        if (fields.empty()) row = i;
        fields.push_back(FieldOf(item));
    }
    auto restoreLook = [this] {
        m_pbuttonDelete->setText(Tr("&Restore"));
        m_pbuttonDelete->setIcon(g_ppixmapRestore ? QIcon(*g_ppixmapRestore) : QIcon());
    };
    bool top = false, up = false, down = false, bottom = false;
    if (fields.size() == 1) {
        const bool deleted = fields[0]->IsMarkedForDeletion();
        m_pbuttonEdit->setEnabled(!deleted);
        m_pbuttonDelete->setEnabled(true);
        if (deleted) restoreLook();
        const int live = m_definitions ? int(m_definitions->GetNonDeletedCount()) : 0;
        // Live rows occupy 0 to live - 1, so the row index alone tells what is possible. With
        // three live definitions, row 0 can only go down, row 1 both ways and row 2 only up. A
        // deleted definition, or a single live one, cannot be moved.
        if (!deleted && live >= 2) {
            top = up = row != 0;
            down = bottom = row != live - 1;
        }
    } else if (fields.size() > 1) {
        m_pbuttonEdit->setEnabled(false);
        const auto deletedCount = std::count_if(fields.begin(), fields.end(),
                                                [](const CMOXCustomField* f) { return f->IsMarkedForDeletion(); });
        if (deletedCount == long(fields.size())) restoreLook();
        // Delete and restore go out as one call with one flag, so a selection that mixes live and
        // deleted definitions disables the button.
        m_pbuttonDelete->setEnabled(deletedCount == 0 || deletedCount == long(fields.size()));
    } else {
        m_pbuttonEdit->setEnabled(false);
        m_pbuttonDelete->setEnabled(false);
    }
    m_pbuttonTop->setEnabled(top);
    m_pbuttonMoveUp->setEnabled(up);
    m_pbuttonMoveDown->setEnabled(down);
    m_pbuttonBottom->setEnabled(bottom);
}

void CMOXEditCustomFieldsDlg::slotAddCustomField() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    CMOXAddEditCustomFieldDlg dialog(doc, this, CMOXAddEditCustomFieldDlg::eAdd, nullptr);
    if (dialog.exec() != QDialog::Accepted || !dialog.GetCustomFieldToAdd()) return;
    // The dialog keeps its own field object; a clone is numbered and sent.
    std::unique_ptr<CMOXCustomField> clone(dialog.GetCustomFieldToAdd()->Clone());
    // The count includes deleted definitions even while they are hidden. With 5 live and 2 deleted
    // ones the new field gets order number 8.
    clone->SetOrderNumber(m_definitions ? m_definitions->GetCount() + 1 : 1);
    const uint8_t status = doc->ClientCache()->ChangeCustomFieldDefinition(clone.get(), true);
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, CZQString("Error adding custom field: "), doc->Comms()->ResultOf(status));
    }
    // Rebuilt after a failure too, so the list shows what the cache now holds and not what was
    // attempted.
    BuildDisplay(false, true);
    m_changesSent = true;
}

void CMOXEditCustomFieldsDlg::slotEditCustomField() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXCustomField* field = FirstSelected();
    if (!doc || !doc->Comms() || !field || field->IsMarkedForDeletion()) return;
    // The field belongs to m_definitions, and the same object is sent after the dialog closes.
    // BuildDisplay then replaces the copy, so a rejected edit does not linger in the list.
    CMOXAddEditCustomFieldDlg dialog(doc, this, CMOXAddEditCustomFieldDlg::eEdit, field);
    if (dialog.exec() != QDialog::Accepted) return;
    const uint8_t status = doc->ClientCache()->ChangeCustomFieldDefinition(field, false);
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, CZQString("Error editing custom field: "), doc->Comms()->ResultOf(status));
    }
    BuildDisplay(true, false);
    m_changesSent = true;
}

void CMOXEditCustomFieldsDlg::slotDeleteOrUndeleteCustomField() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    // The caption decides the direction, as set by slotUpdateButtonEnables. Both places must use
    // the same translated text, otherwise a delete would be taken for a restore.
    const bool deleting = m_pbuttonDelete->text() == Tr("&Delete");
    CAdvDynamicArray ids(4);
    std::set<uint32_t> taken;
    bool asked = false;
    for (int i = 0; i < m_ptreewidgetCustomFields->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_ptreewidgetCustomFields->topLevelItem(i);
        const CMOXCustomField* field = row->isSelected() ? FieldOf(row) : nullptr;
        if (!field) continue;
        // The question comes once, at the first live definition. The button is disabled for mixed
        // selections, so a restore never asks, and a refusal comes before any ID has been
        // collected.
        if (!field->IsMarkedForDeletion() && !asked) {
            asked = true;
            if (VRAskBox(CZQString("Are you sure you want to delete the selected custom field definitions?"), this,
                         QMessageBox::Warning, "&Yes", "&No", nullptr, CZQString(kMOXProductName), 0, 1) != 0)
                break;
        }
        if (taken.insert(field->GetDBRecordID()).second) ids.AddUInt32(field->GetDBRecordID());
    }
    // An empty set means that the user said no or that nothing was selected; no request is sent
    // then, but the list is still rebuilt.
    if (!taken.empty()) {
        const uint8_t status = doc->ClientCache()->SetCustomFieldDeleted(ids, deleting);
        MOXShowStatusFailure(this, CZQString("Error deleting custom field: "), CMOXResult::Of(status));
        m_changesSent = true;
    }
    BuildDisplay(true, false);
}

void CMOXEditCustomFieldsDlg::slotHandleDeleteKeyPressed() {
    // The key deletes but never restores: with deleted rows selected the caption differs and the
    // key does nothing.
    if (m_pbuttonDelete->isEnabled() && m_pbuttonDelete->text() == Tr("&Delete")) slotDeleteOrUndeleteCustomField();
}

void CMOXEditCustomFieldsDlg::slotShowDeletedCustomFieldsToggled() { BuildDisplay(true, false); }

// The caller must have checked the document, its connection and m_definitions, which are used here
// without a test. Field pointers the caller holds are invalid on return.
void CMOXEditCustomFieldsDlg::SendOrder(QPushButton* focus, QPushButton* otherwise) {
    CMOXClientDoc* doc = GetClientDoc();
    const uint8_t status = doc->ClientCache()->SetCustomFieldDefinitionsOrder(m_definitions.get());
    MOXShowStatusFailure(this, CZQString("Error setting custom field order: "), CMOXResult::Of(status));
    BuildDisplay(true, false);
    m_changesSent = true;
    // Tested after the rebuild, which has just updated the enabled states. A definition moved up
    // to row 0 disables Move Up, so the focus passes to Move Down and the keyboard user keeps a
    // usable button.
    if (focus->isEnabled() || !otherwise) focus->setFocus();
    else otherwise->setFocus();
}

void CMOXEditCustomFieldsDlg::slotMoveToTop() {
    CMOXCustomField* selected = FirstSelected();
    CMOXClientDoc* doc = GetClientDoc();
    if (!selected || !m_definitions || !doc || !doc->Comms()) return;
    // Everything in front of the selected definition shifts back by one to free number 1. With
    // numbers 1, 2, 3, 4 and the third selected, 1 and 2 become 2 and 3, the selected one becomes
    // 1 and 4 stays.
    const uint32_t at = selected->GetOrderNumber();
    for (uint32_t i = 1; i <= m_definitions->GetCount(); ++i) {
        CMOXCustomField* field = m_definitions->FetchCustomFieldAtNonConst(i);
        if (field && field->GetOrderNumber() < at) field->SetOrderNumber(field->GetOrderNumber() + 1);
    }
    selected->SetOrderNumber(1);
    SendOrder(m_pbuttonMoveDown, nullptr);
}

void CMOXEditCustomFieldsDlg::slotMoveToBottom() {
    CMOXCustomField* selected = FirstSelected();
    CMOXClientDoc* doc = GetClientDoc();
    if (!selected || !m_definitions || !doc || !doc->Comms() || m_definitions->GetCount() == 0) return;
    const uint32_t at = selected->GetOrderNumber();
    // Read before the loop, because the loop lowers the number of this last definition too. With
    // 1, 2, 3, 4 and the second selected, 3 and 4 become 2 and 3, and the selected one gets 4.
    const uint32_t last = m_definitions->FetchCustomFieldAt(m_definitions->GetCount())->GetOrderNumber();
    for (uint32_t i = 1; i <= m_definitions->GetCount(); ++i) {
        CMOXCustomField* field = m_definitions->FetchCustomFieldAtNonConst(i);
        if (field && field->GetOrderNumber() > at) field->SetOrderNumber(field->GetOrderNumber() - 1);
    }
    selected->SetOrderNumber(last);
    SendOrder(m_pbuttonMoveUp, nullptr);
}

void CMOXEditCustomFieldsDlg::slotMoveUp() {
    CMOXCustomField* selected = FirstSelected();
    CMOXClientDoc* doc = GetClientDoc();
    if (!selected || !m_definitions || !doc || !doc->Comms()) return;
    uint32_t position = 0;
    m_definitions->FindCustomFieldWithFieldID(selected->GetDBRecordID(), &position);
    // Looks back for the nearest live definition and swaps numbers with it, so that one click
    // moves the row by one visible step. With A = 1, B = 2 (deleted) and C = 3, moving C up gives
    // C = 1 and A = 3 and leaves B alone. A position of 0 or 1 skips the loop.
    for (uint32_t i = position; i > 1; --i) {
        CMOXCustomField* other = m_definitions->FetchCustomFieldAtNonConst(i - 1);
        if (!other || other->IsMarkedForDeletion()) continue;
        const uint32_t order = other->GetOrderNumber();
        other->SetOrderNumber(selected->GetOrderNumber());
        selected->SetOrderNumber(order);
        break;
    }
    SendOrder(m_pbuttonMoveUp, m_pbuttonMoveDown);
}

void CMOXEditCustomFieldsDlg::slotMoveDown() {
    CMOXCustomField* selected = FirstSelected();
    CMOXClientDoc* doc = GetClientDoc();
    if (!selected || !m_definitions || !doc || !doc->Comms()) return;
    uint32_t position = 0;
    m_definitions->FindCustomFieldWithFieldID(selected->GetDBRecordID(), &position);
    // The mirror of slotMoveUp, searching towards the end. The test on position keeps a definition
    // that was not found, position 0, from starting the search at the first entry.
    for (uint32_t i = position + 1; position && i <= m_definitions->GetCount(); ++i) {
        CMOXCustomField* other = m_definitions->FetchCustomFieldAtNonConst(i);
        if (!other || other->IsMarkedForDeletion()) continue;
        const uint32_t order = other->GetOrderNumber();
        other->SetOrderNumber(selected->GetOrderNumber());
        selected->SetOrderNumber(order);
        break;
    }
    SendOrder(m_pbuttonMoveDown, m_pbuttonMoveUp);
}
