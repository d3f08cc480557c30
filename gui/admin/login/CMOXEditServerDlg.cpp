/*
 * Adds a server connection or edits a stored one, with settings typed in or imported from an XML
 * file. The position picks the mode: 0 adds, another value is the 1-based entry in the list from
 * WorkingList(). InitializeCtrls fills the fields from a tree row, from the entry or with
 * defaults, and accept() checks them and writes them to the list. The public key itself is kept in
 * m_trustedKey while its field shows a fingerprint, so code that changes the key has to call
 * UpdateKeyFingerprint() afterwards.
 */
#include "gui/admin/login/CMOXEditServerDlg.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <memory>

#include "foundation/records/CQtXMLTreeParser.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "protocol/CVRPublicKeyCrypt.h"
#include "protocol/VRConnectionInfo.h"

namespace {

constexpr int kMaxFieldLength = 255;
// Used both for a file that yields no tree and for one with an unknown root element.
constexpr const char* kNotParsed = "The settings file could not be parsed.";

QString Tr(const char* text) { return QCoreApplication::translate("ServerEdit", text); }

QLabel* BuddyLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    return label;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    return edit;
}

QPushButton* Button(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

// The shortcut is set after the text because setText replaces it with the one the ampersand
// defines.
void SetButton(QPushButton* button, const char* text, const char* shortcut, const char* name,
               const char* description) {
    button->setText(Tr(text));
    button->setShortcut(QKeySequence(Tr(shortcut)));
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
}

void Warn(QWidget* parent, const char* text) {
    VRMessageBox(CZQString(text), parent, QMessageBox::Warning, nullptr, CZQString(kMOXProductName));
}

CZQString Trimmed(const QLineEdit* edit) {
    CZQString text = CZQStringFromQString(edit->text());
    text.StripWhiteSpace();
    return text;
}

// A server name of the row: its own bytes, or the text of a row that keeps
// none.
CZQString RowName(const QTreeWidgetItem* row, int column) {
    if (row->data(column, kShownNameRawRole).isValid()) return RawNameOf(row, column);
    return CZQStringFromQString(row->text(column));
}

}  // namespace

// The fingerprint field is one column narrower than the others to leave room for Remove.
// setTabOrder links pairs, so a widget inserted into the chain needs a link from its predecessor
// and one to its successor. The texts are set last, when the widgets exist.
void Ui_ServerEdit::setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("ServerEdit"));
    dialog->resize(627, 373);
    dialog->setMinimumSize(QSize(300, 145));
    dialog->setSizeGripEnabled(true);
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(11, 11, 11, 11);
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_labelName = BuddyLabel(dialog, "m_labelName");
    m_lineeditName = Edit(dialog, "m_lineeditName");
    m_labelAddress = BuddyLabel(dialog, "m_labelAddress");
    m_lineeditAddress = Edit(dialog, "m_lineeditAddress");
    m_labelPort = BuddyLabel(dialog, "m_labelPort");
    m_lineeditPort = Edit(dialog, "m_lineeditPort");
    m_labelRSAKey = BuddyLabel(dialog, "m_labelRSAKey");
    m_lineeditRSAKey = Edit(dialog, "m_lineeditRSAKey");
    m_buttonRemove = Button(dialog, "m_buttonRemove");
    gridLayout->addWidget(m_labelName, 0, 0);
    gridLayout->addWidget(m_lineeditName, 0, 1, 1, 2);
    gridLayout->addWidget(m_labelAddress, 1, 0);
    gridLayout->addWidget(m_lineeditAddress, 1, 1, 1, 2);
    gridLayout->addWidget(m_labelPort, 2, 0);
    gridLayout->addWidget(m_lineeditPort, 2, 1, 1, 2);
    gridLayout->addWidget(m_labelRSAKey, 3, 0);
    gridLayout->addWidget(m_lineeditRSAKey, 3, 1);
    gridLayout->addWidget(m_buttonRemove, 3, 2);
    vboxLayout->addLayout(gridLayout);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonImport = Button(dialog, "m_buttonImport");
    hboxLayout->addWidget(m_buttonImport);
    hboxLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonOk = Button(dialog, "m_buttonOk");
    m_buttonOk->setAutoDefault(true);
    m_buttonOk->setDefault(true);
    hboxLayout->addWidget(m_buttonOk);
    m_buttonCancel = Button(dialog, "m_buttonCancel");
    m_buttonCancel->setAutoDefault(true);
    hboxLayout->addWidget(m_buttonCancel);
    vboxLayout->addLayout(hboxLayout);
    m_labelName->setBuddy(m_lineeditName);
    m_labelAddress->setBuddy(m_lineeditAddress);
    m_labelPort->setBuddy(m_lineeditPort);
    m_labelRSAKey->setBuddy(m_lineeditRSAKey);
    QWidget::setTabOrder(m_lineeditName, m_lineeditAddress);
    QWidget::setTabOrder(m_lineeditAddress, m_lineeditPort);
    QWidget::setTabOrder(m_lineeditPort, m_lineeditRSAKey);
    QWidget::setTabOrder(m_lineeditRSAKey, m_buttonRemove);
    QWidget::setTabOrder(m_buttonRemove, m_buttonImport);
    QWidget::setTabOrder(m_buttonImport, m_buttonOk);
    QWidget::setTabOrder(m_buttonOk, m_buttonCancel);
    retranslateUi(dialog);
}

void Ui_ServerEdit::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Edit Tavrin MOX Server"));
    dialog->setAccessibleName(Tr("Edit tavrin mox server dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to edit tavrin mox server"));
    m_labelName->setText(Tr("Server &name:"));
    m_lineeditName->setAccessibleName(Tr("Server name editable text"));
    m_lineeditName->setAccessibleDescription(Tr("Enter server name"));
    m_labelAddress->setText(Tr("Server &address:"));
    m_lineeditAddress->setAccessibleName(Tr("Server address editable text"));
    m_lineeditAddress->setAccessibleDescription(Tr("Enter server address"));
    m_labelPort->setText(Tr("Server &port:"));
    m_lineeditPort->setAccessibleName(Tr("Server port editable text"));
    m_lineeditPort->setAccessibleDescription(Tr("Enter server port"));
    m_labelRSAKey->setText(Tr("Public key fingerprint:"));
    m_lineeditRSAKey->setAccessibleName(Tr("Server RSA public key fingerprint"));
    m_lineeditRSAKey->setAccessibleDescription(Tr("Server RSA public key fingerprintt"));
    SetButton(m_buttonRemove, "&Remove", "Alt+R", "remove push button", "Remove RSA public key");
    SetButton(m_buttonImport, "&Import...", "Alt+I", "import push button",
              "Import server connection settings from file");
    SetButton(m_buttonOk, "&OK", "Alt+O", "ok push button", "Save changes to tavrin mox server");
    SetButton(m_buttonCancel, "&Cancel", "Alt+C", "cancel push button", "cancel changes to tavrin mox server");
}

// A null list makes the dialog work on the document's own list. A row, which may also be null,
// supplies starting values and is updated after a successful save. The members have to be set
// before InitializeCtrls runs, as it reads the position, the row and the list.
CMOXEditServerDlg::CMOXEditServerDlg(CMOXClientDoc* doc, QWidget* parent, unsigned long position,
                                     QTreeWidgetItem* row, CVRConnectionInfoList* list)
    : CMOXDialog(doc, kMOXDialogType_EditServerDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_position(position),
      m_row(row),
      m_nameValidator(nullptr, CVRLineEditValidator::TypeAnyText, kMaxFieldLength),
      m_addressValidator(nullptr, CVRLineEditValidator::TypeAnyText, kMaxFieldLength),
      m_portValidator(nullptr, 0, 65535),
      m_list(list) {
    setModal(true);
    setupUi(this);
    if (g_ppixmapMain) setWindowIcon(*g_ppixmapMain);
    InitializeCtrls();
}

// The list given to the constructor takes precedence over the document's. The result is null when
// there is neither, so callers have to test it.
CVRConnectionInfoList* CMOXEditServerDlg::WorkingList() const {
    if (m_list) return m_list;
    return GetClientDoc() ? GetClientDoc()->GetConnectionInfoList() : nullptr;
}

// The starting values depend on row and position. With both, address, port and saved name come
// from the row and the key from the list entry. A row alone proposes its computer name for a new
// connection and makes address and port read-only. A position alone takes the values from the
// entry, and with neither the fields are empty except for port 4900.
void CMOXEditServerDlg::InitializeCtrls() {
    setWindowTitle(Tr(m_position ? "Edit Tavrin MOX Server" : "Add Tavrin MOX Server"));
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    for (QPushButton* button : {m_buttonOk, m_buttonCancel, m_buttonRemove, m_buttonImport}) SetQtMacSizeFix(button);
    m_buttonOk->setAutoDefault(true);
    m_buttonCancel->setAutoDefault(true);
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXEditServerDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonRemove, &QPushButton::clicked, this, &CMOXEditServerDlg::slotRemovePK);
    connect(m_buttonImport, &QPushButton::clicked, this, &CMOXEditServerDlg::slotImport);

    for (QLineEdit* edit : {m_lineeditName, m_lineeditAddress, m_lineeditPort, m_lineeditRSAKey}) edit->clear();
    m_lineeditName->setValidator(&m_nameValidator);
    m_lineeditAddress->setValidator(&m_addressValidator);
    m_lineeditPort->setValidator(&m_portValidator);
    // Read-only because the field shows a fingerprint, from which the key cannot be regained; the
    // key is changed through Remove and Import.
    SetQtWidgetReadOnly(m_lineeditRSAKey, QColor(), true);

    CVRConnectionInfoList* list = WorkingList();
    CVRConnectionInfo* entry = (m_position && list) ? list->GetAt(static_cast<uint32_t>(m_position)) : nullptr;
    if (m_row) {
        m_lineeditAddress->setText(m_row->text(kColumnAddress));
        m_lineeditPort->setText(m_row->text(kColumnPort));
        if (m_position) {
            SetShownField(m_lineeditName, RowName(m_row, kColumnSavedName));
            // The key is not read from the row. If the list has no entry at this position, it
            // stays empty and the fingerprint field blank.
            if (entry) m_trustedKey = entry->m_publicKey;
            UpdateKeyFingerprint();
        } else {
            SetShownField(m_lineeditName, RowName(m_row, kColumnComputerName));
            SetQtWidgetReadOnly(m_lineeditAddress, QColor(), true);
            SetQtWidgetReadOnly(m_lineeditPort, QColor(), true);
        }
    } else if (m_position) {
        if (entry) {
            SetShownField(m_lineeditName, entry->m_name);
            m_lineeditAddress->setText(ToQString(entry->m_address));
            m_lineeditPort->setText(QString::number(entry->m_port));
            m_trustedKey = entry->m_publicKey;
            UpdateKeyFingerprint();
        } else if (!list) {
            m_lineeditPort->setText(QStringLiteral("4900"));
        }
    } else {
        m_lineeditPort->setText(QStringLiteral("4900"));
    }

    ResizeBeforeShow(kResizeRequested, kResizeRequested, 375, -1);
    m_fixedHeight = true;
}

// Keeping the entry's own name is allowed: if entry 2 is called Build and the name is left as
// Build, the early return gives false before IsDuplicate could find that entry itself. With
// position 0 there is no own entry and IsDuplicate decides alone. The names come from a list
// object created here, not from WorkingList().
bool CMOXEditServerDlg::IsConnectionNameDuplicate(const CZQString& name) {
    CVRConnectionInfoList stored(false);
    if (m_position) {
        const CVRConnectionInfo* own = stored.GetAt(static_cast<uint32_t>(m_position));
        if (own && own->m_name.Compare(name, false) == 0) return false;
    }
    return stored.IsDuplicate(name);
}

// Shows nothing for an empty key, a notice for a key that does not load, and otherwise the
// fingerprint. It changes the display alone; m_trustedKey keeps its text.
void CMOXEditServerDlg::UpdateKeyFingerprint() {
    if (m_trustedKey.IsEmpty()) {
        m_lineeditRSAKey->setText(QString());
        return;
    }
    CVRRSAKeyExchanger holder(true);
    if (!holder.SetPublicKeyFromString(m_trustedKey)) {
        m_lineeditRSAKey->setText(Tr("Invalid public key"));
        return;
    }
    CZQString fingerprint;
    holder.GetPublicKeyFingerPrint(fingerprint);
    m_lineeditRSAKey->setText(ToQString(fingerprint));
}

// field may be null. The void return lets accept() write "return Refuse(...)", which leaves it
// before QDialog::accept() and so keeps the dialog open for a correction.
void CMOXEditServerDlg::Refuse(const char* message, QWidget* field) {
    VRMessageBox(CZQString(message), this, QMessageBox::Critical, nullptr, CZQString(kMOXProductName));
    if (field) field->setFocus();
}

// The field checks come before the list is touched, so a refused value changes nothing in it. The
// tree row is updated and the dialog closed after the list has reported success, which keeps the
// row from showing values that were not stored.
void CMOXEditServerDlg::accept() {
    // The name as it showed is the name's own bytes.
    CZQString name = ShownFieldValue(m_lineeditName);
    // Stripped before the tests, so a name of blanks counts as empty and Build followed by a space
    // is compared as Build.
    name.StripWhiteSpace();
    if (name.IsEmpty()) return Refuse("Server name cannot be blank.", m_lineeditName);
    if (IsConnectionNameDuplicate(name)) {
        CZQString message("A server name ");
        message += ZQShownName(name);
        message += " already exists. You must use a unique name.";
        return Refuse(message.GetSafeStringPtr(), m_lineeditName);
    }
    const CZQString address = Trimmed(m_lineeditAddress);
    if (address.IsEmpty()) return Refuse("Server address cannot be blank.", m_lineeditAddress);
    const CZQString portText = Trimmed(m_lineeditPort);
    const int port = portText.AtoI();
    // The validator's range begins at 0, so a port of 0 can be typed and is refused here.
    if (portText.IsEmpty() || port <= 0) return Refuse("Server port must be a positive number.", m_lineeditPort);

    CVRConnectionInfoList* list = WorkingList();
    if (list) {
        // Null for a new server and also when the list has no entry at this position; both cases
        // take the Add branch below.
        CVRConnectionInfo* entry = m_position ? list->GetAt(static_cast<uint32_t>(m_position)) : nullptr;
        bool stored;
        if (entry) {
            // The entry is changed in memory first and Update then stores it. If storing fails,
            // the list already holds the new values, which is why Retrieve has to reload it below;
            // do not use entry after that, as the reload may replace it.
            entry->m_name = name;
            entry->m_address = address;
            entry->m_port = static_cast<uint16_t>(port);
            entry->m_publicKey = m_trustedKey;
            stored = list->Update(static_cast<uint32_t>(m_position));
        } else {
            stored = list->Add(new CVRConnectionInfo(name, address, static_cast<uint16_t>(port), m_trustedKey, 0, 0, 0),
                               true, true);
        }
        if (!stored) {
            // The list goes back to what the settings hold.
            list->Retrieve();
            return Refuse("The server connection could not be saved in the settings.", m_lineeditName);
        }
        // The available-servers row shows what the settings now hold.
        if (m_row) {
            SetShownName(m_row, kColumnSavedName, name);
            // An edited row also gets the new address and port. For an added server these two
            // columns supplied the fields' starting values and are left as they are.
            if (m_position) {
                m_row->setText(kColumnAddress, ToQString(address));
                m_row->setText(kColumnPort, ToQString(portText));
            }
        }
    }
    QDialog::accept();
}

// Empties the dialog's copy of the key. The stored key is replaced when OK saves the entry, and
// Cancel leaves it in place.
void CMOXEditServerDlg::slotRemovePK() {
    m_trustedKey = CZQString();
    UpdateKeyFingerprint();
}

// The file's values replace address, port and key in the dialog, and nothing is stored until OK.
// The strings start empty, so an element missing from the file clears its value: a file with
// address and port but no publicKey drops the current key. The server name is left alone.
void CMOXEditServerDlg::slotImport() {
    // Qt does not support exceptions that leave a slot and pass through its event loop, so they
    // end here whatever their type.
    try {
        QString address, port, key;
        if (!GetSettingsFromXML(this, address, port, key)) return;
        m_lineeditAddress->setText(address);
        m_lineeditPort->setText(port);
        m_trustedKey = CZQStringFromQString(key);
        UpdateKeyFingerprint();
    } catch (...) {
        VRMessageBox(CZQString("An error occurred while attempting to import server settings."), this,
                     QMessageBox::NoIcon, nullptr, CZQString(kMOXProductName));
    }
}

// A cancelled file choice gives an empty path and returns false without a message.
// ReadSettingsFile does the rest and can also run on a path that is already known.
bool CMOXEditServerDlg::GetSettingsFromXML(QWidget* parent, QString& address, QString& port, QString& publicKey) {
    const QString path = QFileDialog::getOpenFileName(parent, Tr("Browser Application?:"), QString(), QString());
    if (path.isEmpty()) return false;
    return ReadSettingsFile(parent, path, address, port, publicKey);
}

// True means that the root element was the expected one, not that the values are complete: an
// output whose element is missing keeps what the caller put in it. On false the outputs are
// unchanged and a warning has been shown.
bool CMOXEditServerDlg::ReadSettingsFile(QWidget* parent, const QString& path, QString& address, QString& port,
                                         QString& publicKey) {
    CQtXMLTreeParser parser;
    // root owns the tree. The nodes looked up below point into it, so their texts are copied into
    // the outputs before it goes out of scope.
    std::unique_ptr<CQtXMLTreeNode> root(parser.parseFile(CZQStringFromQString(path)));
    if (!root) {
        Warn(parent, kNotParsed);
        return false;
    }
    // Tested before the general check, so that a settings file for the other kind of server gets
    // its own message instead of the one for a file that could not be parsed.
    if (root->GetName().Compare("zqserver", false) == 0) {
        Warn(parent, "The specified file contains settings for a Pelcor ALM server.");
        return false;
    }
    if (root->GetName().Compare("tmoxserver", false) != 0) {
        Warn(parent, kNotParsed);
        return false;
    }
    const CQtXMLTreeNode* addressNode = root->FirstChildWithType(CZQString("address"));
    const CQtXMLTreeNode* portNode = root->FirstChildWithType(CZQString("port"));
    const CQtXMLTreeNode* keyNode = root->FirstChildWithType(CZQString("publicKey"));
    // Each text as the file holds it: OK checks the address and port, and a
    // key that does not load shows as such.
    if (addressNode) address = ToQString(addressNode->GetText());
    if (portNode) port = ToQString(portNode->GetText());
    if (keyNode) publicKey = ToQString(keyNode->GetText());
    return true;
}
