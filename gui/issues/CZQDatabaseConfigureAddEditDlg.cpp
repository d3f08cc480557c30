/*
 * Edits one tracker connection: name, server address, port, public key and a project picked from a
 * list the server delivers. The constructor lays out the form, fills it from the record and, when
 * the record already names a server, fetches its projects at once. The fetch sets whether the
 * project box and OK can be used; address edits, key removal and import adjust OK afterwards. On
 * OK the fields go into a copy, which replaces the record only when it passes the checks. The key
 * is held in a member, since its field shows just a fingerprint.
 */
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/issues/CZQDatabaseConfigureAddEditDlg.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXPublicKeyFingerprint.h"
#include "foundation/records/CQtXMLTreeParser.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXZQDatabaseConfiguration.h"

namespace {

// Qt finds a translation by context and source text together, so a literal changed here without
// its translation falls back to the English text.
QString Tr(const char* text) { return QCoreApplication::translate("ZQDatabaseConfigEdit", text); }
QIcon IconOf(const QPixmap* pixmap) { return pixmap ? QIcon(*pixmap) : QIcon(); }

constexpr const char* kNotParsed = "The settings file could not be parsed.";

void Tell(QWidget* parent, const char* text, QMessageBox::Icon icon = QMessageBox::NoIcon) {
    VRMessageBox(CZQString(text), parent, icon, nullptr, CZQString(kMOXProductName));
}

// The & in the text becomes a shortcut only once the label has a buddy, which BuildForm sets.
QLabel* Label(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// The record stays the caller's and accept writes into it, so it must outlive the dialog, as must
// the list of existing connections. Either may be null.
CZQDatabaseConfigureAddEditDlg::CZQDatabaseConfigureAddEditDlg(CMOXClientDoc* doc, bool editable,
                                                               CMOXZQDatabaseConfiguration* record,
                                                               const CMOXZQDatabaseConfigurationList* existing,
                                                               QWidget* parent, bool syncMode)
    : CMOXDialog(doc, kMOXDialogType_ZQDatabaseConfigureAddEditDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_record(record),
      m_existing(existing),
      m_editable(editable),
      m_syncMode(syncMode) {
    setModal(true);
    setWindowTitle(Tr("Add/Edit Connection"));
    // The validators are only made here; Initialize attaches them after the fields are filled.
    m_nameValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, 128);
    m_addressValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, 512);
    m_portValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeUnsignedInteger, 5);
    BuildForm();
    Initialize();
}

// The two lists come from the fetch and belong to the dialog; the record does so only when
// Initialize made it.
CZQDatabaseConfigureAddEditDlg::~CZQDatabaseConfigureAddEditDlg() {
    delete m_projects;
    delete m_projectUUIDs;
    if (m_ownsRecord) delete m_record;
}

void CZQDatabaseConfigureAddEditDlg::BuildForm() {
    setObjectName(QStringLiteral("ZQDatabaseConfigEdit"));
    resize(591, 492);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    // This label and the name row are both laid out; Initialize shows one and hides the other,
    // depending on the mode.
    m_labelSyncInstructions = new QLabel(
        Tr("You can retrieve field label values from a Pelcor ALM project. If the values change in Pelcor ALM, you "
           "will need to sync with the project again."),
        this);
    m_labelSyncInstructions->setObjectName(QStringLiteral("m_labelSyncInstructions"));
    m_labelSyncInstructions->setWordWrap(true);
    grid->addWidget(m_labelSyncInstructions, 0, 0, 1, 4);

    m_labelZQDBName = Label(this, "m_labelZQDBName", "Connection &name:");
    m_peditZQDatabaseName = Edit(this, "m_peditZQDatabaseName");
    m_labelZQDBName->setBuddy(m_peditZQDatabaseName);
    grid->addWidget(m_labelZQDBName, 1, 0);
    grid->addWidget(m_peditZQDatabaseName, 1, 1, 1, 3);

    m_labelAddress = Label(this, "m_labelAddress", "Server &address:");
    m_peditServerAddress = Edit(this, "m_peditServerAddress");
    QSizePolicy stretch(QSizePolicy::Expanding, QSizePolicy::Fixed);
    stretch.setHorizontalStretch(99);
    m_peditServerAddress->setSizePolicy(stretch);
    m_labelAddress->setBuddy(m_peditServerAddress);
    grid->addWidget(m_labelAddress, 2, 0);
    grid->addWidget(m_peditServerAddress, 2, 1);
    auto* portRow = new QHBoxLayout();
    m_labelPort = Label(this, "m_labelPort", "&Port:");
    m_peditServerPort = Edit(this, "m_peditServerPort");
    m_peditServerPort->setMinimumWidth(65);
    m_labelPort->setBuddy(m_peditServerPort);
    portRow->addWidget(m_labelPort);
    portRow->addWidget(m_peditServerPort);
    grid->addLayout(portRow, 2, 2, 1, 2);

    m_labelPublicKey = Label(this, "m_labelPublicKey", "Public &key fingerprint:");
    m_peditPublicKey = Edit(this, "m_peditPublicKey");
    m_peditPublicKey->setReadOnly(true);
    m_labelPublicKey->setBuddy(m_peditPublicKey);
    m_buttonRemove = Button(this, "m_buttonRemove", "&Remove");
    grid->addWidget(m_labelPublicKey, 3, 0);
    grid->addWidget(m_peditPublicKey, 3, 1, 1, 2);
    grid->addWidget(m_buttonRemove, 3, 3);

    m_labelDatabase = Label(this, "m_labelDatabase", "P&roject:");
    m_pcomboboxDatabase = new QComboBox(this);
    m_pcomboboxDatabase->setObjectName(QStringLiteral("m_pcomboboxDatabase"));
    // The box stays off until a fetch succeeds.
    m_pcomboboxDatabase->setEnabled(false);
    m_labelDatabase->setBuddy(m_pcomboboxDatabase);
    m_pbuttonFetch = Button(this, "m_pbuttonFetch", "&Get Projects");
    m_pbuttonFetch->setMinimumSize(100, 25);
    grid->addWidget(m_labelDatabase, 4, 0);
    grid->addWidget(m_pcomboboxDatabase, 4, 1, 1, 2);
    grid->addWidget(m_pbuttonFetch, 4, 3);

    auto* buttons = new QHBoxLayout();
    m_buttonImport = Button(this, "m_buttonImport", "&Import...");
    m_pbuttonOK = Button(this, "m_pbuttonOK", "OK");
    m_pbuttonOK->setMinimumSize(80, 25);
    m_pbuttonOK->setEnabled(false);
    m_pbuttonCancel = Button(this, "m_pbuttonCancel", "Cancel");
    m_pbuttonCancel->setMinimumSize(80, 25);
    buttons->addWidget(m_buttonImport);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_pbuttonOK);
    buttons->addWidget(m_pbuttonCancel);
    grid->addLayout(buttons, 5, 0, 1, 4);

    // Each call puts its second widget right behind its first, so the pairs must be set in chain
    // order; a later call that moved an earlier widget would break the chain.
    QWidget::setTabOrder(m_peditZQDatabaseName, m_peditServerAddress);
    QWidget::setTabOrder(m_peditServerAddress, m_peditServerPort);
    QWidget::setTabOrder(m_peditServerPort, m_peditPublicKey);
    QWidget::setTabOrder(m_peditPublicKey, m_buttonRemove);
    QWidget::setTabOrder(m_buttonRemove, m_pcomboboxDatabase);
    QWidget::setTabOrder(m_pcomboboxDatabase, m_pbuttonFetch);
    QWidget::setTabOrder(m_pbuttonFetch, m_buttonImport);
    QWidget::setTabOrder(m_buttonImport, m_pbuttonOK);
    QWidget::setTabOrder(m_pbuttonOK, m_pbuttonCancel);
}

void CZQDatabaseConfigureAddEditDlg::Initialize() {
    // A connection counts as existing when it has a name and an order number other than 0. Its
    // name is then fixed: accept sees the read-only field and takes the name from the record.
    const bool existing = m_record && !m_record->GetConnectionName().IsEmpty() && m_record->GetOrderNumber() != 0;
    if (existing) {
        setWindowTitle(Tr("Edit Connection"));
        m_peditZQDatabaseName->setEnabled(false);
        m_peditZQDatabaseName->setReadOnly(true);
        // Without the & the label offers no shortcut to the field, which is disabled here.
        m_labelZQDBName->setText(Tr("Connection name:"));
    } else {
        setWindowTitle(Tr("Add Connection"));
    }
    setWindowIcon(IconOf(g_ppixmapZQLogo));
    // With no record the dialog edits a new one of its own, so the code below and the slots can
    // use m_record without a null check.
    if (!m_record) {
        m_record = new CMOXZQDatabaseConfiguration();
        m_ownsRecord = true;
    }
    // Comes before the enabling below, because it may run slotFetch, which sets the states of the
    // project box and OK.
    PopulateControls();
    const QColor background = palette().color(QPalette::Window);
    if (!m_editable) {
        SetQtWidgetReadOnly(m_peditZQDatabaseName, background, false);
        SetQtWidgetReadOnly(m_peditServerAddress, background, false);
        SetQtWidgetReadOnly(m_peditServerPort, background, false);
    }
    // Applies to an editable dialog too: the fingerprint is derived from m_publicKey and is never
    // read back.
    SetQtWidgetReadOnly(m_peditPublicKey, background, false);
    m_peditZQDatabaseName->setValidator(m_nameValidator);
    m_peditServerAddress->setValidator(m_addressValidator);
    m_peditServerPort->setValidator(m_portValidator);
    // PopulateControls has just written the record's port, so this must follow it. A record
    // without a name shows 99 whatever port it holds.
    if (m_record->GetConnectionName().IsEmpty()) m_peditServerPort->setText(QStringLiteral("99"));
    // The widget's present state is what the fetch left, or off when none ran. The condition can
    // only narrow it: a read-only dialog turns it off, an editable one does not turn it on.
    m_pcomboboxDatabase->setEnabled(m_editable && m_pcomboboxDatabase->isEnabled());
    m_pbuttonOK->setEnabled(m_editable && m_pbuttonOK->isEnabled());
    m_pbuttonFetch->setEnabled(m_editable);
    m_buttonRemove->setEnabled(m_editable);
    m_buttonImport->setEnabled(m_editable);
    (m_editable ? m_pbuttonOK : m_pbuttonCancel)->setDefault(true);
    // The sync title replaces the add or edit title set above, so this block must come after them.
    // The name row can be hidden because accept uses the server address as the name in this mode.
    if (m_syncMode) {
        setWindowTitle(Tr("Sync with Pelcor ALM Project"));
        m_labelSyncInstructions->show();
        m_labelZQDBName->hide();
        m_peditZQDatabaseName->hide();
    } else {
        m_labelSyncInstructions->hide();
        m_labelZQDBName->show();
        m_peditZQDatabaseName->show();
    }
    SetQtMinimumWidthToSizeHint(m_pbuttonFetch, false);
    SetQtMinimumWidthToSizeHint(m_pcomboboxDatabase, false);
    SwapQtOkCancelButtonsOnMac(m_pbuttonOK, m_pbuttonCancel);
    for (QPushButton* button : {m_pbuttonFetch, m_pbuttonOK, m_pbuttonCancel, m_buttonRemove, m_buttonImport})
        SetQtMacSizeFix(button);
    SetQtWidthToSizeHint(this, false);
    connect(m_pbuttonFetch, &QPushButton::clicked, this, &CZQDatabaseConfigureAddEditDlg::slotFetch);
    connect(m_buttonRemove, &QPushButton::clicked, this, &CZQDatabaseConfigureAddEditDlg::slotRemovePK);
    connect(m_buttonImport, &QPushButton::clicked, this, &CZQDatabaseConfigureAddEditDlg::slotImport);
    connect(m_pbuttonOK, &QPushButton::clicked, this, &CZQDatabaseConfigureAddEditDlg::accept);
    connect(m_pbuttonCancel, &QPushButton::clicked, this, &CZQDatabaseConfigureAddEditDlg::reject);
    // textEdited reports the user's typing but not setText, so filling the form or importing an
    // address does not reach slotAddressChanged.
    connect(m_peditServerAddress, &QLineEdit::textEdited, this, &CZQDatabaseConfigureAddEditDlg::slotAddressChanged);
    m_fixedHeight = true;
    ResizeBeforeShow(kResizeRequested, kResizeSizeHint, 550, -1);
}

// The name and address are written through SetShownField, so they must be read back through
// ShownFieldValue and not through text().
void CZQDatabaseConfigureAddEditDlg::PopulateControls() {
    CVRChangeCursor wait(Qt::WaitCursor);
    // Left as they show, the fields give back the connection's own bytes.
    SetShownField(m_peditZQDatabaseName, m_record->GetConnectionName());
    SetShownField(m_peditServerAddress, m_record->GetZQServerIP());
    m_peditServerPort->setText(QString::number(m_record->GetZQServerPort()));
    // The key itself is kept here, and this member is what slotFetch sends and accept saves.
    m_publicKey = m_record->GetRSAPublicKey();
    UpdateKeyFingerprint();
    // This runs inside the constructor, so a failed fetch is reported before the dialog appears.
    // With an empty address or port 0 no fetch is made, and the project box and OK stay off as
    // BuildForm left them.
    if (!m_record->GetZQServerIP().IsEmpty() && m_record->GetZQServerPort() > 0) slotFetch();
}

// Must be called after each change of m_publicKey, or the field shows the fingerprint of the
// former key. An empty key clears the field.
void CZQDatabaseConfigureAddEditDlg::UpdateKeyFingerprint() {
    if (m_publicKey.IsEmpty()) {
        m_peditPublicKey->clear();
        return;
    }
    CZQString fingerprint;
    m_peditPublicKey->setText(MOXPublicKeyFingerprint(m_publicKey, fingerprint) ? ToQString(fingerprint)
                                                                                 : Tr("Invalid public key"));
}

// Asks with the values in the fields, not those of the record, so a new address can be tried
// before it is saved. The results of the last fetch are dropped first, so after a failure accept
// has no old projects to match against.
void CZQDatabaseConfigureAddEditDlg::slotFetch() {
    CVRChangeCursor wait(Qt::WaitCursor);
    m_pcomboboxDatabase->clear();
    // An empty fetched address stands for "no successful fetch"; slotAddressChanged then leaves OK
    // alone.
    m_fetchedAddress = CZQString();
    delete m_projects;
    // Set to null because the failure path and the destructor delete the pointer again, and accept
    // takes null as "no list fetched".
    m_projects = nullptr;
    delete m_projectUUIDs;
    m_projectUUIDs = nullptr;
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    // This value stands when there is no document or no comms object, so that case is told as a
    // communication error.
    CMOXResult fetched = CMOXResult::Of(kCmdStatusCommunicationError);
    if (comms)
        fetched = comms->ResultOf(comms->FetchZQDatabasesFromZQServer(
            ShownFieldValue(m_peditServerAddress), CZQStringFromQString(m_peditServerPort->text()),
            m_publicKey, m_projects, m_projectUUIDs));
    const uint8_t status = fetched.status;
    // An OK status without both lists is a failure as well, told below as a general error, and a
    // list that did arrive is freed. The record's project name goes into the disabled box so that
    // the stored choice stays visible.
    if (status != kCmdStatusOK || !m_projects || !m_projectUUIDs) {
        delete m_projects;
        m_projects = nullptr;
        delete m_projectUUIDs;
        m_projectUUIDs = nullptr;
        AddShownName(*m_pcomboboxDatabase, m_record->GetZQDatabaseName());
        m_pcomboboxDatabase->setEnabled(false);
        m_pbuttonOK->setEnabled(false);
        // The server out of reach is told as the outage it is, not as the
        // tracker server's.
        if (MOXTellServerOutage(GetClientDoc(), this, fetched)) return;
        // The most specific account wins: the text that came with the result, then a message for
        // the status, then the general one.
        if (!fetched.text.IsEmpty())
            MOXTellFailureText(GetClientDoc(), this, fetched.text, fetched, QMessageBox::NoIcon);
        else if (status == kCmdStatusCommunicationError)
            Tell(this,
                 "An error occurred while trying to connect to the Pelcor ALM Server.  Please see your Tavrin MOX "
                 "administrator to determine the exact nature of the error.");
        else if (status == kCmdStatusServerNotFound)
            Tell(this,
                 "Error getting projects.  Make sure the Pelcor ALM Server is running and that the entered Server "
                 "address and port number are correct.");
        else
            VRErrorMessageBox(status == kCmdStatusOK ? uint8_t(kCmdStatusGeneralError) : status, this, nullptr);
        return;
    }
    // Stored in the form ShownFieldValue gives, since slotAddressChanged compares in that form.
    m_fetchedAddress = ShownFieldValue(m_peditServerAddress);
    m_pcomboboxDatabase->setEnabled(m_editable);
    m_pbuttonOK->setEnabled(m_editable);
    // An empty list is still a successful fetch. The box then has no current entry, which accept
    // turns into project id 0 and an empty name.
    if (m_projects->GetCount() == 0) {
        Tell(this, "No databases were found at the given Pelcor ALM Server.");
        return;
    }
    // The projects as they show, each keeping its own name.
    QString found;
    // Entries count from 1. The stored project is matched by id, so a rename on the server is
    // followed: with id 7 stored as "Alpha" and listed as "Beta", found becomes "Beta" and that
    // entry is selected.
    for (uint32_t i = 1; i <= m_projects->GetCount(); ++i) {
        uint32_t id = 0;
        CZQString name;
        if (!m_projects->GetEntryAt(i, &id, name)) continue;
        AddShownName(*m_pcomboboxDatabase, name);
        if (found.isEmpty() && id == m_record->GetZQDatabaseID()) found = ToShownQString(name);
    }
    m_pcomboboxDatabase->setCurrentIndex(0);
    // No listed entry gave a name for the stored id. The stored name is added at the end and
    // selected, so confirming the dialog does not move the connection to the first project in the
    // list.
    if (found.isEmpty() && !m_record->GetZQDatabaseName().IsEmpty()) {
        found = ToShownQString(m_record->GetZQDatabaseName());
        AddShownName(*m_pcomboboxDatabase, m_record->GetZQDatabaseName());
    }
    if (!found.isEmpty()) {
        const int index = m_pcomboboxDatabase->findText(found, Qt::MatchFixedString);
        if (index >= 0) m_pcomboboxDatabase->setCurrentIndex(index);
    }
}

// The listed projects belong to the fetched address, so OK follows the comparison with it. After a
// fetch from "hostA", typing "hostAB" turns OK off, and deleting the "B" turns it on again.
void CZQDatabaseConfigureAddEditDlg::slotAddressChanged(const QString&) {
    if (m_fetchedAddress.IsEmpty()) return;
    m_pbuttonOK->setEnabled(ShownFieldValue(m_peditServerAddress) == m_fetchedAddress);
}

// OK is turned on only if there was a key to remove, as otherwise nothing changed. The record
// keeps its key until accept stores the copy.
void CZQDatabaseConfigureAddEditDlg::slotRemovePK() {
    if (!m_publicKey.IsEmpty()) m_pbuttonOK->setEnabled(true);
    m_publicKey = CZQString();
    UpdateKeyFingerprint();
}

// The catch-all keeps exceptions inside the slot, since Qt does not support throwing them through
// its event loop.
void CZQDatabaseConfigureAddEditDlg::slotImport() {
    try {
        const QString path = QFileDialog::getOpenFileName(this, Tr("Browser Application?:"), QString(), QString());
        if (path.isEmpty()) return;
        QString address, port, key;
        // The results land in locals first, so a cancelled or failed import leaves the fields and
        // the key as they were.
        if (!ReadSettingsFile(this, path, address, port, key)) return;
        m_peditServerAddress->setText(address);
        m_peditServerPort->setText(port);
        // A file without a key gives an empty one here, which replaces the present key.
        const CZQString imported = CZQStringFromQString(key);
        if (!(imported == m_publicKey)) m_pbuttonOK->setEnabled(true);
        m_publicKey = imported;
        UpdateKeyFingerprint();
    } catch (...) {
        Tell(this, "An error occurred while attempting to import server settings.");
    }
}

// Returns true once the root is "zqserver"; a missing child gives an empty string, not a failure.
// When it returns false the outputs are untouched.
bool CZQDatabaseConfigureAddEditDlg::ReadSettingsFile(QWidget* parent, const QString& path, QString& address,
                                                      QString& port, QString& publicKey) {
    CQtXMLTreeParser parser;
    // The tree is owned here and the child nodes belong to it, so their texts are converted to
    // QString before root goes out of scope.
    std::unique_ptr<CQtXMLTreeNode> root(parser.parseFile(CZQStringFromQString(path)));
    if (!root) {
        Tell(parent, kNotParsed, QMessageBox::Warning);
        return false;
    }
    // Tested before the general check, so that a settings file for the other kind of server gets
    // its own message.
    if (root->GetName() == CZQString("tmoxserver")) {
        Tell(parent, "The specified file contains settings for a Tavrin MOX server.", QMessageBox::Warning);
        return false;
    }
    if (!(root->GetName() == CZQString("zqserver"))) {
        Tell(parent, kNotParsed, QMessageBox::Warning);
        return false;
    }
    const CQtXMLTreeNode* addressNode = root->FirstChildWithType(CZQString("address"));
    const CQtXMLTreeNode* portNode = root->FirstChildWithType(CZQString("port"));
    const CQtXMLTreeNode* keyNode = root->FirstChildWithType(CZQString("publicKey"));
    address = addressNode ? ToQString(addressNode->GetText()) : QString();
    port = portNode ? ToQString(portNode->GetText()) : QString();
    publicKey = keyNode ? ToQString(keyNode->GetText()) : QString();
    return true;
}

// All edits go into a copy, so a refused save leaves the record as it was. The dialog stays open
// on a refusal, because the base class's accept is then not called.
void CZQDatabaseConfigureAddEditDlg::accept() {
    CVRChangeCursor wait(Qt::WaitCursor);
    CMOXZQDatabaseConfiguration copy(*m_record);
    bool changed = false;
    CZQString name;
    if (m_syncMode) {
        name = ShownFieldValue(m_peditServerAddress);
        changed = true;
    } else if (m_peditZQDatabaseName->isReadOnly()) {
        name = m_record->GetConnectionName();
    } else {
        // A name that can be typed counts as a change without being compared, so a new connection
        // always goes through the duplicate check below.
        name = ShownFieldValue(m_peditZQDatabaseName);
        changed = true;
    }
    name.TrimRightAscii(" ");
    copy.SetConnectionName(name);
    const CZQString address = ShownFieldValue(m_peditServerAddress);
    copy.SetZQServerIP(address);
    changed |= !(address == m_record->GetZQServerIP());
    const QString portText = m_peditServerPort->text();
    // An empty field and text that is not a number both give port 0.
    const int port = portText.isEmpty() ? 0 : portText.toInt();
    copy.SetZQServerPort(port);
    changed |= port != m_record->GetZQServerPort();
    copy.SetRSAPublicKey(m_publicKey);
    changed |= !(m_publicKey == m_record->GetRSAPublicKey());
    // Without a fetched list the copy keeps the record's project. An index below 0 means an empty
    // box, as after a fetch that found no projects.
    if (m_projects) {
        if (m_pcomboboxDatabase->currentIndex() < 0) {
            copy.SetZQDatabaseID(0);
            copy.SetZQDatabaseName(CZQString());
            changed |= m_record->GetZQDatabaseID() != 0 || !m_record->GetZQDatabaseName().IsEmpty();
        } else {
            // The raw name is compared, not the shown text, and the first entry with it wins. A
            // stored project that slotFetch added itself normally matches no entry; the loop then
            // changes nothing and the copy keeps its id, name and UUID.
            const CZQString selected = CurrentRawName(*m_pcomboboxDatabase);
            for (uint32_t i = 1; i <= m_projects->GetCount(); ++i) {
                uint32_t id = 0;
                CZQString projectName;
                if (!m_projects->GetEntryAt(i, &id, projectName) || !(projectName == selected)) continue;
                CZQString uuid;
                // A project without a listed UUID is saved with an empty one, and the duplicate
                // check then goes by name and address.
                if (m_projectUUIDs && !m_projectUUIDs->GetTextForData(id, uuid)) uuid = CZQString();
                copy.SetZQDatabaseID(id);
                copy.SetZQDatabaseName(projectName);
                copy.SetZQProjectUUID(uuid);
                changed |= id != m_record->GetZQDatabaseID() || !(projectName == m_record->GetZQDatabaseName()) ||
                           !(uuid == m_record->GetZQProjectUUID());
                break;
            }
        }
    }
    m_hasChanged = changed;
    const char* kInvalid =
        "The Pelcor ALM Connection cannot be saved because information is missing or incorrect.  Make sure you "
        "entered the correct information in all fields.";
    // With nothing to write, a valid record closes the dialog as accepted, without the duplicate
    // check and without an assignment to the record.
    if (!changed) {
        if (copy.IsValid()) return CMOXDialog::accept();
        return Tell(this, kInvalid);
    }
    if (!copy.IsValid()) return Tell(this, kInvalid);
    // The list counts from 1, and a null list gives no pass. The entry with the copy's own record
    // id is skipped, or an edited connection would collide with itself.
    for (uint32_t i = 1; m_existing && i <= m_existing->GetCount(); ++i) {
        const CMOXZQDatabaseConfiguration* other = m_existing->GetZQDatabaseConfiguration(i);
        if (!other || other->GetDBRecordID() == copy.GetDBRecordID()) continue;
        // UUIDs decide when both sides have one, so two projects named "Alpha" at one address stay
        // distinct if their UUIDs differ. If either lacks one, name and address must both match:
        // "Alpha" at "hostA" and "Alpha" at "hostB" are no duplicates.
        const bool same = !copy.GetZQProjectUUID().IsEmpty() && !other->GetZQProjectUUID().IsEmpty()
                              ? other->GetZQProjectUUID() == copy.GetZQProjectUUID()
                              : other->GetZQDatabaseName() == copy.GetZQDatabaseName() &&
                                    other->GetZQServerIP() == copy.GetZQServerIP();
        if (!same) continue;
        CZQString message(
            "The Pelcor ALM Connection cannot be saved because the project already has a connection defined for it.");
        message += " [";
        message += other->GetConnectionName();
        message += "]";
        VRMessageBox(message, this, QMessageBox::NoIcon, nullptr, CZQString(kMOXProductName));
        return;
    }
    *m_record = copy;
    // Called after the record has been replaced, so whoever reacts to the accepted dialog finds
    // the new values in it.
    CMOXDialog::accept();
}

CZQString CZQDatabaseConfigureAddEditDlg::GetF1HelpAlias() {
    return m_syncMode ? CZQString("SyncWithBrindel") : CMOXDialog::GetF1HelpAlias();
}
