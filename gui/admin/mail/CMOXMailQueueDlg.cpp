/*
 * Shows the unsent mail held by the server and lets the user delete or resend selected messages.
 * slotRefresh fetches a message list, which m_messages owns, and makes a row for each message with
 * a plain pointer into that list. Selecting rows fills the recipient and error panes from the
 * first selected message and switches the two action buttons. Process sends the record ids of the
 * selected messages to the server and, on success, fetches the queue again. Since the rows do not
 * own their messages, they must be cleared before the list behind them is freed.
 */
#include "gui/admin/mail/CMOXMailQueueDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CZQMailMessage.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("MailQueue", text); }

// The shortcut comes from the ampersand in the text, which the QPushButton constructor turns into
// a mnemonic.
QPushButton* Button(QWidget* parent, const char* objectName, const char* text, const char* name,
                    const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setMinimumSize(80, 25);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    return button;
}

}  // namespace

// The order matters: BuildForm creates the widgets, InitializeCtrls sets headers and connects
// signals, and slotRefresh then loads the queue. The columns are fitted last, when there are rows
// to measure. The first fetch thus runs before the dialog is shown.
CMOXMailQueueDlg::CMOXMailQueueDlg(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_MailQueueDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    BuildForm();
    setWindowTitle(Tr("Mail Queue"));
    InitializeCtrls();
    slotRefresh();
    VRQt_ResizeQTreeWidgetColumnsToContents(m_listMessages, -1);
    VRQt_ResizeQTreeWidgetColumnsToContents(m_listRecipients, -1);
}

// Members are destroyed after this body but before the QWidget base deletes its child widgets.
// Without the clear, the rows would for a while hold pointers to messages that m_messages had
// already freed.
CMOXMailQueueDlg::~CMOXMailQueueDlg() {
    // The rows point into the list.
    if (m_listMessages) m_listMessages->clear();
}

// Lays out a grid of two columns, lists and error text on the left and buttons on the right. The
// widgets have to exist before InitializeCtrls, which uses them without testing for null.
void CMOXMailQueueDlg::BuildForm() {
    setModal(true);
    setObjectName(QStringLiteral("MailQueue"));
    resize(644, 448);
    setMinimumSize(500, 350);
    setFocusPolicy(Qt::ClickFocus);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Mail Queue dialog"));
    setAccessibleDescription(Tr("Use this dialog to view mail Queue"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_listMessages = new CMOXTreeWidget(this, false);
    m_listMessages->setObjectName(QStringLiteral("m_listMessages"));
    m_listMessages->setAccessibleName(Tr("messages list"));
    m_listMessages->setAccessibleDescription(Tr("messages not sent"));
    m_listMessages->setColumnCount(4);
    m_listMessages->setIndentation(0);
    m_listMessages->setRootIsDecorated(false);
    m_listMessages->setSortingEnabled(true);
    // Several messages can be picked at once, and Process acts on all of them, while the panes
    // below show the first one.
    m_listMessages->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listMessages->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_labelMessages = new QLabel(Tr("The following messages have not been sent:"), this);
    m_labelMessages->setObjectName(QStringLiteral("m_labelMessages"));
    m_labelMessages->setBuddy(m_listMessages);
    grid->addWidget(m_labelMessages, 0, 0);
    // The list spans grid rows 1 to 3, beside Delete, Reattempt and a spacer that keeps those two
    // at the top.
    grid->addWidget(m_listMessages, 1, 0, 3, 1);
    m_buttonDelete =
        Button(this, "m_buttonDelete", "&Delete", "delete push button", "delete the selected messages");
    m_buttonReattempt = Button(this, "m_buttonReattempt", "R&eattempt", "reattempt push button",
                               "send the selected messages again");
    grid->addWidget(m_buttonDelete, 1, 1);
    grid->addWidget(m_buttonReattempt, 2, 1);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    m_listRecipients = new CMOXTreeWidget(this, false);
    m_listRecipients->setObjectName(QStringLiteral("m_listRecipients"));
    m_listRecipients->setAccessibleName(Tr("recipients list"));
    m_listRecipients->setAccessibleDescription(Tr("recipients of the selected message"));
    m_listRecipients->setColumnCount(3);
    m_listRecipients->setIndentation(0);
    m_listRecipients->setRootIsDecorated(false);
    // The recipients and the error text are for reading, so they take no keyboard focus and Tab
    // passes them by.
    m_listRecipients->setFocusPolicy(Qt::NoFocus);
    m_labelRecipients = new QLabel(Tr("Recipients:"), this);
    m_labelRecipients->setObjectName(QStringLiteral("m_labelRecipients"));
    grid->addWidget(m_labelRecipients, 4, 0);
    grid->addWidget(m_listRecipients, 5, 0);
    auto* errors = new QLabel(Tr("Errors:"), this);
    errors->setObjectName(QStringLiteral("textLabel1"));
    grid->addWidget(errors, 6, 0);
    m_editErrorText = new QTextEdit(this);
    m_editErrorText->setObjectName(QStringLiteral("m_editErrorText"));
    m_editErrorText->setAccessibleName(Tr("errors"));
    m_editErrorText->setAccessibleDescription(Tr("last error of the selected message"));
    m_editErrorText->setFocusPolicy(Qt::NoFocus);
    m_editErrorText->setTabChangesFocus(true);
    // The error text spans rows 7 to 9, beside a spacer that pushes Refresh and Close to the
    // bottom.
    grid->addWidget(m_editErrorText, 7, 0, 3, 1);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 1);
    m_buttonRefresh =
        Button(this, "m_buttonRefresh", "&Refresh", "refresh push button", "read the queue again");
    m_buttonClose = Button(this, "m_buttonClose", "&Close", "close push button", "close the mail queue");
    m_buttonClose->setDefault(true);
    m_buttonClose->setAutoDefault(true);
    grid->addWidget(m_buttonRefresh, 8, 1);
    grid->addWidget(m_buttonClose, 9, 1);
    QWidget::setTabOrder(m_buttonDelete, m_buttonReattempt);
    QWidget::setTabOrder(m_buttonReattempt, m_buttonRefresh);
    QWidget::setTabOrder(m_buttonRefresh, m_buttonClose);
}

void CMOXMailQueueDlg::InitializeCtrls() {
    setWindowTitle(Tr("Mail Queue"));
    if (g_ppixmapEmailQueue) setWindowIcon(*g_ppixmapEmailQueue);
    // The two read-only panes are handed the dialog's own window colour, taken from the current
    // palette.
    const QColor window = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editErrorText, window, false);
    SetQtWidgetReadOnly(m_listRecipients, window, false);
    m_listMessages->setHeaderLabels({Tr("Send Date"), Tr("Last Attempted Date"), Tr("Status"), Tr("Subject")});
    m_listRecipients->setHeaderLabels({Tr("Name"), Tr("Address"), Tr("Mail Type")});
    m_listRecipients->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_listMessages->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_listRecipients->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    for (QPushButton* button : {m_buttonDelete, m_buttonReattempt, m_buttonRefresh, m_buttonClose})
        SetQtMacSizeFix(button);
    // The close button's own shortcut besides its mnemonic.
    m_buttonClose->setShortcut(QKeySequence(Tr("Alt+C")));
    // Both slots run once by hand, since an empty list sends no selection signal: the action
    // buttons start disabled and the panes empty.
    slotUpdateButtonEnables();
    slotUpdateRecipients();
    connect(m_listMessages, &QTreeWidget::itemSelectionChanged, this, &CMOXMailQueueDlg::slotUpdateButtonEnables);
    connect(m_listMessages, &QTreeWidget::itemSelectionChanged, this, &CMOXMailQueueDlg::slotUpdateRecipients);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CMOXMailQueueDlg::slotDelete);
    connect(m_buttonReattempt, &QPushButton::clicked, this, &CMOXMailQueueDlg::slotReattempt);
    connect(m_buttonRefresh, &QPushButton::clicked, this, &CMOXMailQueueDlg::slotRefresh);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    m_horizontalResizeMode = kResizeSizeHint;
    m_verticalResizeMode = kResizeSizeHint;
}

// Reads back the pointer that slotRefresh stored in column 0. The result is null for a null row or
// one without that data. It is valid only until the next refresh, which frees the messages, so it
// must not be kept.
const CZQMailMessage* CMOXMailQueueDlg::MessageOf(const QTreeWidgetItem* row) {
    return row ? static_cast<const CZQMailMessage*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

int CMOXMailQueueDlg::GetNumberSelectedMessages() const {
    return m_listMessages ? m_listMessages->GetSelectedItemsCount() : 0;
}

// Empties the rows, frees the old messages, fetches the new ones and builds the rows again. The
// rows go first because they point into the old list. As the rows are new, the earlier selection
// is lost, so both action buttons end up disabled until the user selects again. Without a document
// or connection object the lists are simply left empty.
void CMOXMailQueueDlg::slotRefresh() {
    m_listMessages->clear();
    m_editErrorText->clear();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    m_messages.reset();
    CZQMailMessageList* fetched = nullptr;
    uint8_t status = kCmdStatusOK;
    {
        // The inner block ends the life of the wait cursor object before a failure box can open.
        CVRChangeCursor wait(Qt::WaitCursor);
        status = comms->GetMailMessageList(fetched);
    }
    // Ownership is taken before the status is tested, so a list returned along with a failure is
    // freed too.
    m_messages.reset(fetched);
    if (status != kCmdStatusOK) {
        // An empty list alone would read as an empty queue.
        QWidget* owner = isVisible() ? static_cast<QWidget*>(this) : parentWidget();
        MOXShowFailure(owner, CZQString("Error retrieving the mail queue: "), comms->ResultOf(status),
                       g_ppixmapEmailQueue);
        m_messages.reset();
    }
    // Messages count from 1. The test of m_messages covers both a failed fetch, after which it was
    // reset, and a call that gave no list.
    for (uint32_t i = 1; m_messages && i <= m_messages->GetCount(); ++i) {
        const CZQMailMessage* message = m_messages->FetchMailMessageAt(i);
        if (!message) continue;
        auto* row = new CMOXTreeWidgetItem(m_listMessages);
        row->setDateTime(0, message->m_sendDate, true, CZQString());
        row->setDateTime(1, message->m_lastAttempt, true, CZQString());
        // The state is derived from the last error: an empty text, or one of blanks and line
        // breaks alone, reads as Queued, anything else as Error.
        row->setText(2, ToQString(message->m_lastError).trimmed().isEmpty() ? Tr("Queued") : Tr("Error"));
        row->setText(3, ToShownQText(message->m_subject, false));
        // QVariant holds a plain void pointer, so const is cast away here; MessageOf puts it back,
        // and the rows do not change the message.
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<CZQMailMessage*>(message))));
    }
    m_listMessages->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    slotUpdateButtonEnables();
    slotUpdateRecipients();
}

void CMOXMailQueueDlg::slotUpdateButtonEnables() {
    const bool any = GetNumberSelectedMessages() > 0;
    m_buttonDelete->setEnabled(any);
    m_buttonReattempt->setEnabled(any);
}

// Both panes are emptied first, so each early return leaves them blank rather than showing the
// previous message. With several rows selected, the details are those of the one
// GetFirstSelectedItem returns.
void CMOXMailQueueDlg::slotUpdateRecipients() {
    m_listRecipients->clear();
    m_editErrorText->clear();
    if (m_listMessages->topLevelItemCount() == 0) return;
    const CZQMailMessage* message = MessageOf(m_listMessages->GetFirstSelectedItem());
    if (!message) return;
    for (uint32_t i = 1; i <= message->CountRecipients(); ++i) {
        const CZQMailRecipient& recipient = *message->GetRecipient(i);
        auto* row = new CMOXTreeWidgetItem(m_listRecipients);
        row->setText(0, ToShownQString(recipient.m_name));
        row->setText(1, ToShownQString(recipient.m_address));
        row->setText(2, QString::fromUtf8(CZQMailRecipient::GetRecipientTypeName(recipient.m_recipientType)));
    }
    m_listRecipients->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_editErrorText->setPlainText(ToShownQText(message->m_lastError, true).trimmed());
}

// Shared by Delete and Reattempt, which differ in the flag. On failure the rows and the selection
// stay, so the user can try again; on success the queue is read again. An empty selection does not
// get here from the buttons or the Delete key, as both depend on the buttons being enabled.
void CMOXMailQueueDlg::Process(bool deleteThem) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    CAdvDynamicArray ids(4);
    // The ids are copied out of the messages before the refresh frees them. Selecting the rows of
    // records 12 and 15 sends those two numbers, whatever places they have in the sorted list.
    for (QTreeWidgetItem* row : m_listMessages->selectedItems())
        if (const CZQMailMessage* message = MessageOf(row)) ids.AddUInt32(message->GetDBRecordID());
    uint8_t status = kCmdStatusOK;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        status = comms->ProcessMailMessageList(ids, deleteThem);
    }
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, CZQString(), comms->ResultOf(status), g_ppixmapEmailQueue);
    } else {
        slotRefresh();
    }
    if (deleteThem) m_editErrorText->clear();
}

void CMOXMailQueueDlg::slotDelete() { Process(true); }

void CMOXMailQueueDlg::slotReattempt() { Process(false); }

// The key acts only with the focus in the message list and Delete enabled, which requires a
// selection. Otherwise it returns false and leaves the queue alone.
bool CMOXMailQueueDlg::HandleDeleteKeyPressed() {
    if (!m_listMessages->hasFocus() || !m_buttonDelete->isEnabled()) return false;
    slotDelete();
    return true;
}

bool CMOXMailQueueDlg::HandleF5Refresh() {
    slotRefresh();
    return true;
}

// Both list pointers are used here, so BuildForm must have run before this is called.
void CMOXMailQueueDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_listMessages), CMOXLayoutPart::Columns(m_listRecipients)};
}
