/*
 * Lets the user add, edit, delete, reorder and find server connections, shown as one row per entry
 * of a list object. WorkingList picks that object: the one handed to the constructor or else the
 * document's. Row r of the widget stands for entry r + 1, since the widget counts from 0 and the
 * list from 1. Moves by one place shift a single row, while the other changes rebuild the rows
 * through PopulateServersToList. A new current row leads to slotUpdateButtonEnables, and a delete
 * or move that could not be saved goes through NotSaved, which reloads the list.
 */
#include "gui/admin/login/CMOXSetupServerDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/admin/login/CMOXAvailableServersDlg.h"
#include "gui/admin/login/CMOXEditServerDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "protocol/VRConnectionInfo.h"

namespace {

// Where no translation is found for this context, translate returns the text itself, so the
// English shows.
QString Tr(const char* text) { return QCoreApplication::translate("ServerSetup", text); }

const char kOrderNotSaved[] = "The new order of the server connections could not be saved in the settings.";

// The text is set before the shortcut because QAbstractButton::setText replaces the shortcut with
// the one from the text's ampersand, and would drop the explicit one if it ran later. The button
// belongs to parent.
QPushButton* Button(QWidget* parent, const char* name, const char* text, const char* shortcut,
                    const char* accessibleName, const char* description) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setText(Tr(text));
    button->setShortcut(QKeySequence(Tr(shortcut)));
    button->setAccessibleName(Tr(accessibleName));
    button->setAccessibleDescription(Tr(description));
    return button;
}

}  // namespace

// Creates the widgets behind the member pointers, which are null until then. In the group box,
// grid row 0 holds the label, row 1 the list with the move buttons beside it, and row 2 the edit
// buttons; Find and Close sit below the box.
void Ui_ServerSetup::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("ServerSetup"));
    dialog->resize(377, 338);
    dialog->setSizeGripEnabled(true);
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(11, 11, 11, 11);
    groupBox = new QGroupBox(dialog);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    gridLayout = new QGridLayout(groupBox);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    m_labelDescription = new QLabel(groupBox);
    m_labelDescription->setObjectName(QStringLiteral("m_labelDescription"));
    m_labelDescription->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    gridLayout->addWidget(m_labelDescription, 0, 0, 1, 2);
    m_listwidgetServers = new QListWidget(groupBox);
    m_listwidgetServers->setObjectName(QStringLiteral("m_listwidgetServers"));
    gridLayout->addWidget(m_listwidgetServers, 1, 0);
    moveLayout = new QVBoxLayout();
    moveLayout->setSpacing(6);
    m_buttonTop = Button(groupBox, "m_buttonTop", "&Top", "Alt+T", "top push button", "top");
    m_buttonUp = Button(groupBox, "m_buttonUp", "Move &Up", "Alt+U", "move up push button", "move up");
    m_buttonDown = Button(groupBox, "m_buttonDown", "Move Dow&n", "Alt+N", "move down push button", "move down");
    m_buttonBottom = Button(groupBox, "m_buttonBottom", "&Bottom", "Alt+B", "bottom push button", "bottom");
    for (QPushButton* button : {m_buttonTop, m_buttonUp, m_buttonDown, m_buttonBottom}) moveLayout->addWidget(button);
    // The stretching spacer takes the spare height, so the four move buttons stay together at the
    // top.
    moveLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    gridLayout->addLayout(moveLayout, 1, 1);
    editLayout = new QHBoxLayout();
    editLayout->setSpacing(6);
    m_buttonAdd = Button(groupBox, "m_buttonAdd", "&Add...", "Alt+A", "add push button", "add");
    m_buttonEdit = Button(groupBox, "m_buttonEdit", "&Edit...", "Alt+E", "edit push button", "edit");
    m_buttonDelete = Button(groupBox, "m_buttonDelete", "&Delete", "Alt+D", "delete push button", "delete");
    for (QPushButton* button : {m_buttonAdd, m_buttonEdit, m_buttonDelete}) editLayout->addWidget(button);
    editLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(editLayout, 2, 0, 1, 2);
    vboxLayout->addWidget(groupBox);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonFind = Button(dialog, "m_buttonFind", "&Find", "Alt+F", "find push button", "find");
    hboxLayout->addWidget(m_buttonFind);
    hboxLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonClose = Button(dialog, "m_buttonClose", "&Close", "Alt+C", "close push button",
                           "close setup tavrin mox servers dialog");
    hboxLayout->addWidget(m_buttonClose);
    vboxLayout->addLayout(hboxLayout);
    // The ampersand in the label's text marks a mnemonic; with the list as buddy, that key moves
    // the focus to the list.
    m_labelDescription->setBuddy(m_listwidgetServers);
    QWidget* order[] = {m_listwidgetServers, m_buttonTop,  m_buttonUp,     m_buttonDown, m_buttonBottom,
                        m_buttonAdd,         m_buttonEdit, m_buttonDelete, m_buttonFind, m_buttonClose};
    // Each call puts the second widget right after the first in the tab chain, so the pairs must
    // run from the front of the array: list and Top, Top and Up, and so on to Close.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    retranslateUi(dialog);
}

// Button has already set the button texts, so they are not touched here. InitializeCtrls later
// puts its own window title over this one; calling this again by itself would bring this title
// back.
void Ui_ServerSetup::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Setup Tavrin MOX Servers"));
    dialog->setAccessibleName(Tr("Setup tavrin MOX servers dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to setup tavrin mox servers"));
    m_labelDescription->setText(Tr("Use this dialog to add, edit, delete or re-order Tavrin MOX &servers."));
    m_listwidgetServers->setAccessibleName(Tr("Tavrin MOX Server list"));
    m_listwidgetServers->setAccessibleDescription(Tr("Tavrin MOX server"));
}

// list may be null, and WorkingList then falls back to the document. The pointer is kept but not
// owned, so the list must outlive the dialog. setupUi has to come before InitializeCtrls, which
// uses the widgets it creates.
CMOXSetupServerDlg::CMOXSetupServerDlg(CMOXClientDoc* doc, QWidget* parent, CVRConnectionInfoList* list)
    : CMOXDialog(doc, kMOXDialogType_SetupServerDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_list(list) {
    setModal(true);
    setupUi(this);
    InitializeCtrls();
}

CMOXSetupServerDlg::~CMOXSetupServerDlg() = default;

// The result is null when no list was given and there is no document, or the document returns
// none, so callers test it before use.
CVRConnectionInfoList* CMOXSetupServerDlg::WorkingList() const {
    if (m_list) return m_list;
    return GetClientDoc() ? GetClientDoc()->GetConnectionInfoList() : nullptr;
}

void CMOXSetupServerDlg::InitializeCtrls() {
    setWindowTitle(Tr("Setup Server Connections"));
    if (g_ppixmapMain) setWindowIcon(*g_ppixmapMain);
    if (g_ppixmapAdd) m_buttonAdd->setIcon(*g_ppixmapAdd);
    if (g_ppixmapEdit) m_buttonEdit->setIcon(*g_ppixmapEdit);
    if (g_ppixmapDelete) m_buttonDelete->setIcon(*g_ppixmapDelete);
    for (QPushButton* button : {m_buttonTop, m_buttonUp, m_buttonDown, m_buttonBottom, m_buttonAdd, m_buttonEdit,
                                m_buttonDelete, m_buttonClose})
        SetQtMacSizeFix(button);
    for (QPushButton* button : {m_buttonTop, m_buttonUp, m_buttonDown, m_buttonBottom, m_buttonAdd, m_buttonEdit,
                                m_buttonDelete, m_buttonFind, m_buttonClose})
        button->setAutoDefault(true);
    // With auto default on, a focused button takes the Return key; Edit is the default when no
    // such button has the focus.
    m_buttonEdit->setDefault(true);
    m_listwidgetServers->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows are filled before the signals are connected, so making row 0 current does not reach
    // slotUpdateButtonEnables yet. The direct call at the end sets the buttons for it.
    PopulateServersToList(0);
    connect(m_buttonAdd, &QPushButton::clicked, this, &CMOXSetupServerDlg::slotAddServer);
    connect(m_buttonEdit, &QPushButton::clicked, this, &CMOXSetupServerDlg::slotEditServer);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CMOXSetupServerDlg::slotDeleteServer);
    connect(m_buttonTop, &QPushButton::clicked, this, &CMOXSetupServerDlg::slotMoveTopServer);
    connect(m_buttonUp, &QPushButton::clicked, this, &CMOXSetupServerDlg::slotMoveUpServer);
    connect(m_buttonDown, &QPushButton::clicked, this, &CMOXSetupServerDlg::slotMoveDownServer);
    connect(m_buttonBottom, &QPushButton::clicked, this, &CMOXSetupServerDlg::slotMoveBottomServer);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonFind, &QPushButton::clicked, this, &CMOXSetupServerDlg::slotFindServers);
    connect(m_listwidgetServers, &QListWidget::currentRowChanged, this, &CMOXSetupServerDlg::slotUpdateButtonEnables);
    connect(m_listwidgetServers, &QListWidget::itemActivated, this, &CMOXSetupServerDlg::slotEditServer);
    slotUpdateButtonEnables();
}

// Rebuilds the rows and makes row current if it exists. A row out of range is allowed: deleting
// the first entry passes -1, and then no row is chosen here.
void CMOXSetupServerDlg::PopulateServersToList(int row) {
    {
        // Clearing could otherwise emit currentRowChanged and update the buttons in the middle of
        // the rebuild. The blocker ends with its block, so the setCurrentRow below is heard again.
        const QSignalBlocker quiet(m_listwidgetServers);
        m_listwidgetServers->clearSelection();
        m_listwidgetServers->clear();
    }
    CVRConnectionInfoList* list = WorkingList();
    if (!list) return;
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        auto* item = new QListWidgetItem(m_listwidgetServers);
        SetShownName(item, list->GetAt(i)->m_name);
    }
    // setCurrentRow updates the buttons through currentRowChanged; without it no such signal
    // comes, so the other branch calls the update itself.
    if (row >= 0 && row < m_listwidgetServers->count())
        m_listwidgetServers->setCurrentRow(row);
    else
        slotUpdateButtonEnables();
}

// With three rows and row 2 current, Top and Up are on, while Down and Bottom are off because 2 +
// 1 is not below 3. With no current row, row is -1 and all six buttons go off; the row >= 0 test
// is needed there, as -1 + 1 would still be below the count.
void CMOXSetupServerDlg::slotUpdateButtonEnables() {
    const int row = m_listwidgetServers->currentRow();
    const int count = m_listwidgetServers->count();
    m_buttonTop->setEnabled(row > 0);
    m_buttonUp->setEnabled(row > 0);
    m_buttonDown->setEnabled(row >= 0 && row + 1 < count);
    m_buttonBottom->setEnabled(row >= 0 && row + 1 < count);
    m_buttonEdit->setEnabled(row >= 0);
    m_buttonDelete->setEnabled(row >= 0);
}

void CMOXSetupServerDlg::slotAddServer() {
    // The old count is the row an entry added at the end gets: with three rows, the new one is row
    // 3.
    const int before = m_listwidgetServers->count();
    CMOXEditServerDlg editor(GetClientDoc(), this, 0, nullptr, m_list);
    if (editor.exec() == QDialog::Accepted) PopulateServersToList(before);
}

void CMOXSetupServerDlg::slotEditServer() {
    const int row = m_listwidgetServers->currentRow();
    if (row < 0) return;
    CMOXEditServerDlg editor(GetClientDoc(), this, static_cast<unsigned long>(row) + 1, nullptr, m_list);
    if (editor.exec() == QDialog::Accepted) PopulateServersToList(row);
}

void CMOXSetupServerDlg::slotDeleteServer() {
    if (!VRMessageBoxYesNo(CZQString("Are you sure you want to delete the server connection?\nThere is no undo available."),
                           this, true, CZQString("Delete Tavrin MOX Server"), QMessageBox::Warning))
        return;
    // The row is read after the question is answered, so it is the one current at the moment of
    // deletion.
    const int row = m_listwidgetServers->currentRow();
    CVRConnectionInfoList* list = WorkingList();
    if (!list || row < 0) return;
    if (!list->Delete(static_cast<uint32_t>(row) + 1))
        return NotSaved("The server connection could not be deleted from the settings.", row);
    // The row above the deleted one becomes current: after deleting row 2, row 1.
    PopulateServersToList(row - 1);
}

// The rows are rebuilt before the box opens, so the user reads the message with the reloaded list
// behind it.
void CMOXSetupServerDlg::NotSaved(const char* message, int row) {
    // The rows show what the settings file holds.
    if (CVRConnectionInfoList* list = WorkingList()) list->Retrieve();
    PopulateServersToList(row);
    VRMessageBox(CZQString(message), this, QMessageBox::Critical, nullptr, CZQString(kMOXProductName));
}

// A move to the top shifts every row above the old place, so the rows are rebuilt: with row 2 of
// a, b, c, d current, the order becomes c, a, b, d. The focus then goes to Down, since Top and Up
// are off at row 0.
void CMOXSetupServerDlg::slotMoveTopServer() {
    CVRConnectionInfoList* list = WorkingList();
    const int row = m_listwidgetServers->currentRow();
    if (list && row >= 0) {
        if (list->MoveToTop(static_cast<uint32_t>(row) + 1, true))
            PopulateServersToList(0);
        else
            NotSaved(kOrderNotSaved, row);
    }
    m_buttonDown->setFocus();
}

void CMOXSetupServerDlg::slotMoveBottomServer() {
    CVRConnectionInfoList* list = WorkingList();
    const int row = m_listwidgetServers->currentRow();
    const int count = m_listwidgetServers->count();
    if (list && row >= 0) {
        if (list->MoveToBottom(static_cast<uint32_t>(row) + 1, true))
            PopulateServersToList(count - 1);
        else
            NotSaved(kOrderNotSaved, row);
    }
    m_buttonUp->setFocus();
}

// Moves one row to a neighbouring place, in the widget first and then in the list. from and to
// must be adjacent, because taking a row out and putting it back equals the list's Swap only for
// neighbours. Moving row 1 of a, b, c to 2 leaves a, c, gives a, c, b on insertion, and swaps
// entries 2 and 3. Past either end, or with no current row, nothing happens.
void CMOXSetupServerDlg::MoveRow(int from, int to) {
    CVRConnectionInfoList* list = WorkingList();
    if (!list || from < 0 || to < 0 || to >= m_listwidgetServers->count()) return;
    // takeItem hands the item to the caller, and insertItem gives it back to the widget.
    QListWidgetItem* item = m_listwidgetServers->takeItem(from);
    m_listwidgetServers->insertItem(to, item);
    m_listwidgetServers->setCurrentRow(to);
    if (!list->Swap(static_cast<uint32_t>(from) + 1, static_cast<uint32_t>(to) + 1)) NotSaved(kOrderNotSaved, from);
}

void CMOXSetupServerDlg::slotMoveUpServer() {
    const int row = m_listwidgetServers->currentRow();
    MoveRow(row, row - 1);
    // MoveRow has already updated the buttons through the change of current row, so Up is off here
    // once the row has reached 0, and the focus moves to a button that still works.
    if (!m_buttonUp->isEnabled()) m_buttonDown->setFocus();
}

void CMOXSetupServerDlg::slotMoveDownServer() {
    const int row = m_listwidgetServers->currentRow();
    MoveRow(row, row + 1);
    if (!m_buttonDown->isEnabled()) m_buttonUp->setFocus();
}

void CMOXSetupServerDlg::slotFindServers() {
    if (!m_list && !GetClientDoc()) return;
    int row = m_listwidgetServers->currentRow();
    CVRConnectionInfoList* list = WorkingList();
    const uint32_t before = list ? list->GetCount() : 0;
    CMOXAvailableServersDlg found(GetClientDoc(), this, m_list);
    found.setMinimumSize(400, 300);
    found.exec();
    const uint32_t after = list ? list->GetCount() : 0;
    // A longer list means servers were added, and the last entry becomes current: growing from 2
    // to 4 selects row 3. Otherwise the earlier row is kept.
    if (after > before) row = static_cast<int>(after) - 1;
    PopulateServersToList(row);
}
