/*
 * Edits a toolbar's arrangement as two lists, leaving the toolbar itself untouched. The
 * constructor fills the left list from the delegate's allowed identifiers and the right one from
 * what the toolbar shows now. Each row displays a readable label but carries its identifier under
 * Qt::UserRole, and the slots and GetArrangement work from that identifier. The slots change only
 * the right list, whose row order is the result. OK and Cancel just close the dialog, so a caller
 * reads GetArrangement afterwards and can hand it to SetArrangement.
 */
#include "gui/commands/CVRQToolbarCustomizeDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "gui/commands/CVRQToolbarManager.h"

CVRQToolbarCustomizeDlg::CVRQToolbarCustomizeDlg(CVRQMacToolbar* toolbar, QWidget* parent)
    : QDialog(parent), m_toolbar(toolbar), m_allowed(new QListWidget), m_arrangement(new QListWidget) {
    setWindowTitle(QStringLiteral("Customize Toolbar"));
    auto* grid = new QGridLayout(this);
    auto* buttons = new QVBoxLayout;
    const struct {
        const char* text;
        void (CVRQToolbarCustomizeDlg::*slot)();
    } rows[] = {{"&Add", &CVRQToolbarCustomizeDlg::slotAdd},
                {"&Remove", &CVRQToolbarCustomizeDlg::slotRemove},
                {"&Up", &CVRQToolbarCustomizeDlg::slotMoveUp},
                {"&Down", &CVRQToolbarCustomizeDlg::slotMoveDown},
                {"Default &Set", &CVRQToolbarCustomizeDlg::slotDefaultSet}};
    for (const auto& row : rows) {
        auto* button = new QPushButton(QString::fromUtf8(row.text));
        connect(button, &QPushButton::clicked, this, row.slot);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(m_allowed, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(m_arrangement, 0, 2);
    grid->addWidget(box, 1, 0, 1, 3);
    // Without a toolbar or a delegate the left list stays empty; the right list needs only the
    // toolbar.
    QToolBar* native = toolbar ? toolbar->GetNativeToolbar() : nullptr;
    CVRQMacToolbarDelegate* delegate = toolbar ? toolbar->GetDelegate() : nullptr;
    if (delegate)
        for (const QString& identifier : delegate->toolbarAllowedItemIdentifiers(native)) {
            // Passing the list to the item's constructor appends the row and gives the list
            // ownership of it.
            auto* entry = new QListWidgetItem(LabelFor(identifier), m_allowed);
            entry->setData(Qt::UserRole, identifier);
        }
    if (toolbar) ShowArrangement(toolbar->CurrentItemIdentifiers());
}

// Looks the identifier up among the toolbar's allowed items and falls back to the raw identifier
// when there is no toolbar, delegate or matching item, so a row always has some text.
QString CVRQToolbarCustomizeDlg::LabelFor(const QString& identifier) const {
    CVRQMacToolbarDelegate* delegate = m_toolbar ? m_toolbar->GetDelegate() : nullptr;
    const CVRQMacToolbarItem* item =
        delegate ? delegate->toolbarItemForIdentifier(identifier, m_toolbar->GetNativeToolbar()) : nullptr;
    if (!item) return identifier;
    switch (item->GetStandardKind()) {
    case CVRQMacToolbarItem::SeparatorItem: return QStringLiteral("Separator");
    case CVRQMacToolbarItem::SpaceItem: return QStringLiteral("Space");
    case CVRQMacToolbarItem::FlexibleSpaceItem: return QStringLiteral("Flexible Space");
    default: break;
    }
    if (item->GetAction()) return item->GetLabel();
    // An item hosting a widget has no label of its own, so it gets a fixed one. Standard kinds
    // without a case above have neither action nor widget and show their identifier.
    return item->GetWidget() ? QStringLiteral("Address") : identifier;
}

void CVRQToolbarCustomizeDlg::ShowArrangement(const QStringList& identifiers) {
    m_arrangement->clear();
    for (const QString& identifier : identifiers) {
        auto* entry = new QListWidgetItem(LabelFor(identifier), m_arrangement);
        entry->setData(Qt::UserRole, identifier);
    }
}

QStringList CVRQToolbarCustomizeDlg::GetArrangement() const {
    QStringList identifiers;
    for (int row = 0; row < m_arrangement->count(); ++row)
        identifiers.append(m_arrangement->item(row)->data(Qt::UserRole).toString());
    return identifiers;
}

void CVRQToolbarCustomizeDlg::slotAdd() {
    const QListWidgetItem* chosen = m_allowed->currentItem();
    if (!chosen) return;
    const QString identifier = chosen->data(Qt::UserRole).toString();
    CVRQMacToolbarDelegate* delegate = m_toolbar->GetDelegate();
    const CVRQMacToolbarItem* item = delegate->toolbarItemForIdentifier(identifier, m_toolbar->GetNativeToolbar());
    // Standard items may repeat; any other identifier already on the right makes the slot return
    // without a change.
    const bool repeatable = item && item->GetStandardKind() != CVRQMacToolbarItem::NoStandardItem;
    if (!repeatable && GetArrangement().contains(identifier)) return;
    auto* entry = new QListWidgetItem(chosen->text());
    entry->setData(Qt::UserRole, identifier);
    const int at = m_arrangement->currentRow();
    // The new row goes below the selected one: with row 1 selected it lands at index 2. With no
    // selection currentRow is -1 and it goes to the end.
    m_arrangement->insertItem(at < 0 ? m_arrangement->count() : at + 1, entry);
    m_arrangement->setCurrentItem(entry);
}

// takeItem hands ownership to the caller, hence the delete. With no current row it returns null,
// and deleting null does nothing.
void CVRQToolbarCustomizeDlg::slotRemove() { delete m_arrangement->takeItem(m_arrangement->currentRow()); }

void CVRQToolbarCustomizeDlg::slotMoveUp() {
    const int row = m_arrangement->currentRow();
    if (row <= 0) return;
    QListWidgetItem* entry = m_arrangement->takeItem(row);
    m_arrangement->insertItem(row - 1, entry);
    // Reselecting the moved row lets repeated clicks carry the same entry further.
    m_arrangement->setCurrentItem(entry);
}

void CVRQToolbarCustomizeDlg::slotMoveDown() {
    const int row = m_arrangement->currentRow();
    if (row < 0 || row + 1 >= m_arrangement->count()) return;
    QListWidgetItem* entry = m_arrangement->takeItem(row);
    // Taking the row out shifts later rows up by one, so row + 1 is the place after the old
    // neighbour: in A, B, C, moving A takes it out, leaves B, C and inserts at 1, giving B, A, C.
    m_arrangement->insertItem(row + 1, entry);
    m_arrangement->setCurrentItem(entry);
}

void CVRQToolbarCustomizeDlg::slotDefaultSet() {
    ShowArrangement(m_toolbar->GetDelegate()->toolbarDefaultItemIdentifiers(m_toolbar->GetNativeToolbar()));
}
