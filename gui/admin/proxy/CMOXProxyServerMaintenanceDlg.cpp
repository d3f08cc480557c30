/*
 * Lists proxy servers in a sortable tree with a read-only summary of the selected one, and sends
 * additions, edits and deletions through the document's comms object. PopulateProxyList is the
 * hub: the constructor and the add, edit, delete and refresh slots go through it, and it ends in
 * slotProxySelectionChanged, which sets the buttons and refills the summary. Tree rows carry raw
 * pointers to records owned by m_list, so rows have to go before that list is replaced or
 * destroyed. BuildForm has to run before anything else touches a widget.
 */
#include "gui/admin/proxy/CMOXProxyServerMaintenanceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cstdio>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/admin/proxy/CMOXAddEditProxyServerDlg.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXProxyServerItem.h"

namespace {

// The context string is part of the lookup key: if it changes, existing translations are no longer
// found and Qt falls back to the source text.
QString Tr(const char* text) { return QCoreApplication::translate("ProxyServerMaintenance", text); }

// Hands the widget back with its concrete type, so that creating, naming and assigning it to a
// member fit in one expression without a cast.
template <typename T>
T* Named(T* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
    return widget;
}

// A number as text without trailing zeros or point: 0.5, 500.
QString NumberText(double value) { return ToQString(CZQString(value)); }

}  // namespace

// The list is filled before the signals are connected, so the opening state of the buttons and the
// summary comes from PopulateProxyList calling slotProxySelectionChanged itself, not from a
// selection signal.
CMOXProxyServerMaintenanceDlg::CMOXProxyServerMaintenanceDlg(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_ProxyServerMaintenanceDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    BuildForm();
    setWindowTitle(Tr("Proxy Server Maintenance"));
    // The icons are global pointers that can be null, hence the test before each dereference here
    // and below.
    if (g_ppixmapProxyMaintenance) setWindowIcon(*g_ppixmapProxyMaintenance);
    m_treeProxy->setRootIsDecorated(false);
    m_treeProxy->setHeaderLabels({Tr("Proxy Name"), Tr("Last Connected"), Tr("Cached Files"), Tr("Disk Space Used")});
    m_treeProxy->m_allowSecondarySort = true;
    m_treeProxy->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // No row exists yet, so there is no selection to restore: the dialog opens with Edit and
    // Delete disabled and an empty summary.
    PopulateProxyList(CZQString());
    if (g_ppixmapAdd) m_buttonAddProxy->setIcon(*g_ppixmapAdd);
    if (g_ppixmapEdit) m_buttonEditProxy->setIcon(*g_ppixmapEdit);
    if (g_ppixmapDelete) m_buttonDeleteProxy->setIcon(*g_ppixmapDelete);
    const QColor window = palette().color(QPalette::Window);
    for (QLineEdit* edit : {m_editProxyAddress, m_editProxyPort, m_editMinFileSize, m_editRefresh,
                            m_editMaxCacheSpace, m_editAgeLimit})
        SetQtWidgetReadOnly(edit, window, true);
    SetQtWidgetReadOnly(m_texteditDefaultUsers, window, true);
    // Check boxes have no read-only mode in Qt, so these controls are disabled instead.
    // PopulateSummary can still set their state from code.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_checkMaxCacheSpace, m_checkAgeLimit, m_checkPreCache,
                                                           m_comboPreCache, m_labelAt, m_timeeditPreCache,
                                                           m_checkEncryptMaster, m_checkEncryptClients,
                                                           m_checkCompressMaster})
        widget->setEnabled(false);
    // Closing has nothing to save, because additions, edits and deletions are sent to the server
    // as soon as they are confirmed.
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonAddProxy, &QPushButton::clicked, this, &CMOXProxyServerMaintenanceDlg::slotAddProxy);
    connect(m_buttonEditProxy, &QPushButton::clicked, this, &CMOXProxyServerMaintenanceDlg::slotEditProxy);
    // Qt drops the item and column that this signal carries. The slot works from the tree's
    // selection, not from the row that was activated.
    connect(m_treeProxy, &QTreeWidget::itemActivated, this, &CMOXProxyServerMaintenanceDlg::slotEditProxy);
    connect(m_buttonDeleteProxy, &QPushButton::clicked, this, &CMOXProxyServerMaintenanceDlg::slotRemoveProxy);
    connect(m_treeProxy, &QTreeWidget::itemSelectionChanged, this,
            &CMOXProxyServerMaintenanceDlg::slotProxySelectionChanged);
}

// The rows go while m_list is still alive. Members are destroyed right after this body, but the
// tree, as a child widget, is deleted later by the base class and would until then hold rows with
// dangling record pointers.
CMOXProxyServerMaintenanceDlg::~CMOXProxyServerMaintenanceDlg() {
    if (m_treeProxy) m_treeProxy->clear();
}

// Creates and places the widgets without any server data. They are parented to the dialog or to
// the summary group, so Qt deletes them and the member pointers own nothing.
void CMOXProxyServerMaintenanceDlg::BuildForm() {
    setModal(true);
    setObjectName(QStringLiteral("ProxyServerMaintenance"));
    resize(602, 681);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Proxy server maintenance dialog"));
    setAccessibleDescription(Tr("Use this dialog to add, edit and delete proxy servers"));
    auto* grid = new QGridLayout(this);
    m_treeProxy = Named(new CMOXTreeWidget(this, true), "proxy servers list", "proxy servers");
    m_treeProxy->setObjectName(QStringLiteral("m_treeProxy"));
    m_treeProxy->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeProxy->setColumnCount(4);
    m_treeProxy->setSortingEnabled(true);
    // The tree spans grid rows 0 to 4 beside the three buttons in rows 0 to 2. The summary follows
    // in row 5 and Close in row 6.
    grid->addWidget(m_treeProxy, 0, 0, 5, 1);
    m_buttonAddProxy = Named(new QPushButton(Tr("&Add"), this), "add push button", "add a proxy server");
    m_buttonEditProxy = Named(new QPushButton(Tr("&Edit"), this), "edit push button", "edit the proxy server");
    m_buttonDeleteProxy =
        Named(new QPushButton(Tr("&Delete"), this), "delete push button", "delete the proxy servers");
    grid->addWidget(m_buttonAddProxy, 0, 1);
    grid->addWidget(m_buttonEditProxy, 1, 1);
    grid->addWidget(m_buttonDeleteProxy, 2, 1);
    // Row 4 holds no button, so giving it the spare height keeps Add, Edit and Delete together at
    // the top.
    grid->setRowStretch(4, 1);
    m_groupSummary = new QGroupBox(Tr("Summary"), this);
    auto* summary = new QGridLayout(m_groupSummary);
    int row = 0;
    // Adds one label and field pair and moves row on. The label is a plain QWidget so that a check
    // box can stand in for it; a buddy is set just for a real QLabel. The field spans columns 1 to
    // 3, matching the combo, "at" and time row below. Six calls use rows 0 to 5, so the pre-cache
    // box lands in row 6 and its combo in row 7.
    auto line = [&](QWidget* label, QLineEdit*& edit, const char* name) {
        edit = Named(new QLineEdit(m_groupSummary), name, name);
        if (auto* text = qobject_cast<QLabel*>(label)) text->setBuddy(edit);
        summary->addWidget(label, row, 0);
        summary->addWidget(edit, row++, 1, 1, 3);
    };
    line(new QLabel(Tr("Proxy server address:"), m_groupSummary), m_editProxyAddress, "proxy server address");
    line(new QLabel(Tr("Proxy server port:"), m_groupSummary), m_editProxyPort, "proxy server port");
    line(new QLabel(Tr("Minimum file size for cache:"), m_groupSummary), m_editMinFileSize,
         "minimum file size for cache");
    line(new QLabel(Tr("Refresh interval:"), m_groupSummary), m_editRefresh, "refresh interval");
    m_checkMaxCacheSpace = new QCheckBox(Tr("Maximum cache disk space:"), m_groupSummary);
    line(m_checkMaxCacheSpace, m_editMaxCacheSpace, "maximum cache disk space");
    m_checkAgeLimit = new QCheckBox(Tr("Age limit:"), m_groupSummary);
    line(m_checkAgeLimit, m_editAgeLimit, "age limit");
    m_checkPreCache = new QCheckBox(Tr("Auto pre-cache recently requested files"), m_groupSummary);
    summary->addWidget(m_checkPreCache, row++, 0, 1, 4);
    m_comboPreCache = Named(new QComboBox(m_groupSummary), "pre-cache frequency", "pre-cache frequency");
    m_comboPreCache->setEditable(true);
    m_comboPreCache->setMinimumWidth(120);
    m_labelAt = new QLabel(Tr("at"), m_groupSummary);
    m_timeeditPreCache = Named(new QTimeEdit(m_groupSummary), "pre-cache time", "pre-cache time of day");
    summary->addWidget(m_comboPreCache, row, 1);
    summary->addWidget(m_labelAt, row, 2);
    summary->addWidget(m_timeeditPreCache, row++, 3);
    m_checkEncryptMaster =
        new QCheckBox(Tr("Encrypt transactions between proxy server and master server"), m_groupSummary);
    m_checkEncryptClients = new QCheckBox(Tr("Encrypt transactions between proxy server and clients"), m_groupSummary);
    m_checkCompressMaster =
        new QCheckBox(Tr("Compress transactions between proxy server and master server"), m_groupSummary);
    summary->addWidget(m_checkEncryptMaster, row++, 0, 1, 4);
    summary->addWidget(m_checkEncryptClients, row++, 0, 1, 4);
    summary->addWidget(m_checkCompressMaster, row++, 0, 1, 4);
    m_texteditDefaultUsers = Named(new QTextEdit(m_groupSummary), "default users", "default users");
    auto* usersLabel = new QLabel(Tr("Default users:"), m_groupSummary);
    usersLabel->setBuddy(m_texteditDefaultUsers);
    summary->addWidget(usersLabel, row, 0, Qt::AlignTop);
    summary->addWidget(m_texteditDefaultUsers, row, 1, 1, 3);
    grid->addWidget(m_groupSummary, 5, 0, 1, 2);
    m_buttonClose = Named(new QPushButton(Tr("&Close"), this), "close push button", "close proxy server maintenance");
    grid->addWidget(m_buttonClose, 6, 1, Qt::AlignRight);
    for (QPushButton* button : {m_buttonAddProxy, m_buttonEditProxy, m_buttonDeleteProxy, m_buttonClose})
        SetQtMacSizeFix(button);
}

// Null without a document, or when the document has no comms object, so callers test the result
// before use.
CMOXComms* CMOXProxyServerMaintenanceDlg::Comms() const {
    CMOXClientDoc* doc = GetClientDoc();
    return doc ? doc->Comms() : nullptr;
}

// Reads back the pointer PopulateProxyList stored under Qt::UserRole in column 0. It stays valid
// just until m_list is replaced. A null row, or a row without that data, gives null.
CMOXProxyServerItem* CMOXProxyServerMaintenanceDlg::RecordOf(const QTreeWidgetItem* row) {
    return row ? static_cast<CMOXProxyServerItem*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// The date part stays empty when no connection time is set. A proxy that is not connected then
// reads "Not Connected"; with a time it reads as that time followed by " (proxy stopped)".
QString CMOXProxyServerMaintenanceDlg::LastConnectedText(const CMOXProxyServerItem& proxy) {
    CZQString date;
    if (proxy.m_lastConnected.IsDateTimeSet()) proxy.m_lastConnected.GetShortDateTimeLocal(date, true);
    const QString text = ToQString(date);
    switch (proxy.m_connectionState) {
        case CMOXProxyServerItem::kNotConnected:
            return text.isEmpty() ? Tr("Not Connected") : text + Tr(" (proxy stopped)");
        case CMOXProxyServerItem::kConnectionLost: return text + Tr(" (lost connection)");
        default: return text;
    }
}

// The limits are strict, so an exact limit stays in the smaller unit: 1024 gives "1024.0K", 1536
// gives "1.5M", 1048576 gives "1024.0M" and 2097152 gives "2.0G". snprintf cuts an overlong number
// instead of writing past the buffer.
QString CMOXProxyServerMaintenanceDlg::DiskSpaceText(double kilobytes) {
    char text[64];
    if (kilobytes > 1048576.0) {
        std::snprintf(text, sizeof text, "%.1lfG", kilobytes / 1048576.0);
    } else if (kilobytes > 1024.0) {
        std::snprintf(text, sizeof text, "%.1lfM", kilobytes / 1024.0);
    } else {
        std::snprintf(text, sizeof text, "%.1lfK", kilobytes);
    }
    return QString::fromLatin1(text);
}

void CMOXProxyServerMaintenanceDlg::PopulateProxyList(const CZQString& name) {
    CVRChangeCursor wait(Qt::WaitCursor);
    // Record ids are collected before the rows are cleared, because the record pointers die with
    // the old list while an id can be matched again in the new one.
    QSet<uint32_t> selected;
    if (name.IsEmpty())
        for (QTreeWidgetItem* row : m_treeProxy->selectedItems())
            if (const CMOXProxyServerItem* proxy = RecordOf(row)) selected.insert(proxy->GetDBRecordID());
    // The rows point into the list: they go first.
    m_treeProxy->clear();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // Deletes the old records and takes ownership of the new list. Without a document or cache
    // m_list becomes null, the loop below does not run and the tree stays empty.
    m_list.reset(cache ? cache->GetProxyServerList(this) : nullptr);
    // The list counts from 1, so the last valid index is GetCount() itself.
    for (uint32_t i = 1; m_list && i <= m_list->GetCount(); ++i) {
        CMOXProxyServerItem* proxy = m_list->FetchProxyServerItemAt(i);
        if (!proxy) continue;
        // Passing the tree to the constructor inserts the row at once. The selection further down
        // needs that, since an item outside a tree cannot be selected.
        auto* row = new CMOXTreeWidgetItem(m_treeProxy);
        row->setText(0, ToShownQString(proxy->m_proxyName));
        const QString connected = LastConnectedText(*proxy);
        if (proxy->m_lastConnected.IsDateTimeSet())
            row->setDateTime(1, proxy->m_lastConnected, true, CZQStringFromQString(connected));
        else
            row->setText(1, connected);
        row->setText(2, QString::number(proxy->m_cachedFiles));
        row->setText(3, DiskSpaceText(proxy->m_diskSpaceUsed));
        // The row borrows the record; m_list remains the owner.
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(proxy)));
        // With a name given, the ids collected above play no part and the match is on the name
        // alone.
        const bool pick = name.IsEmpty() ? selected.contains(proxy->GetDBRecordID())
                                         : proxy->m_proxyName.Compare(name) == 0;
        if (pick) row->setSelected(true);
    }
    m_treeProxy->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treeProxy, -1);
    // Called directly so that buttons and summary match the new rows even when no selection signal
    // reaches the slot, as during construction.
    slotProxySelectionChanged();
}

// Edit needs exactly one row because its dialog works on one record, while Delete takes any number
// above zero. With three rows selected, Edit is off, Delete is on and the summary is blank.
void CMOXProxyServerMaintenanceDlg::slotProxySelectionChanged() {
    const int selected = m_treeProxy->selectedItems().size();
    m_buttonAddProxy->setEnabled(true);
    m_buttonEditProxy->setEnabled(selected == 1);
    m_buttonDeleteProxy->setEnabled(selected > 0);
    PopulateSummary();
}

void CMOXProxyServerMaintenanceDlg::PopulateSummary() {
    const QList<QTreeWidgetItem*> selected = m_treeProxy->selectedItems();
    // With no row or several rows selected there is no single record to describe, so the fields go
    // back to their empty state.
    if (selected.size() != 1) {
        for (QLineEdit* edit : {m_editProxyAddress, m_editProxyPort, m_editMinFileSize, m_editRefresh,
                                m_editMaxCacheSpace, m_editAgeLimit})
            edit->clear();
        m_texteditDefaultUsers->clear();
        for (QCheckBox* box : {m_checkMaxCacheSpace, m_checkAgeLimit, m_checkPreCache, m_checkEncryptMaster,
                               m_checkEncryptClients, m_checkCompressMaster})
            box->setChecked(false);
        m_comboPreCache->setEditText(Tr("Every refresh"));
        m_timeeditPreCache->setTime(QTime());
        return;
    }
    const CMOXProxyServerItem* proxy = RecordOf(selected.first());
    if (!proxy) return;
    m_editProxyAddress->setText(ToShownQString(proxy->m_address));
    m_editProxyPort->setText(QString::number(proxy->m_port));
    m_editMinFileSize->setText(NumberText(proxy->m_minFileSizeForCache) + Tr(" Kb"));
    m_editRefresh->setText(NumberText(proxy->m_refreshInterval) + Tr(" Hours"));
    // A value that formats as "0" is shown as an unchecked box with an empty field; 500 gives a
    // checked box and "500 Mb". The age limit below follows the same pattern.
    const QString maxCache = NumberText(proxy->m_maxCacheDiskSpace);
    m_checkMaxCacheSpace->setChecked(maxCache != QLatin1String("0"));
    m_editMaxCacheSpace->setText(maxCache != QLatin1String("0") ? maxCache + Tr(" Mb") : QString());
    const QString age = NumberText(proxy->m_ageLimit);
    m_checkAgeLimit->setChecked(age != QLatin1String("0"));
    m_editAgeLimit->setText(age != QLatin1String("0") ? age + Tr(" days") : QString());
    m_checkPreCache->setChecked(proxy->m_autoPreCache != 0);
    // Frequency 1 means daily and brings up the time of day. Any other value reads "Every refresh"
    // and hides the "at" label and the time.
    const bool daily = proxy->m_preCacheFrequency == 1;
    m_comboPreCache->setEditText(daily ? Tr("Every day") : Tr("Every refresh"));
    m_labelAt->setVisible(daily);
    m_timeeditPreCache->setVisible(daily);
    if (daily) {
        QDateTime time;
        // The time of day is taken in UTC, so the field shows the stored GMT time and not one
        // shifted to the local zone.
        if (GetQDateTimeGMT(proxy->m_preCacheTime, time)) m_timeeditPreCache->setTime(time.toUTC().time());
    }
    m_checkEncryptMaster->setChecked(proxy->m_encryptMaster != 0);
    m_checkEncryptClients->setChecked(proxy->m_encryptClients != 0);
    m_checkCompressMaster->setChecked(proxy->m_compressMaster != 0);
    // The names are gathered in a local list so that sorting does not reorder the record's own
    // list.
    CZQStringList users;
    for (uint32_t n = 1; n <= proxy->m_defaultUsers.GetCount(); ++n)
        users.AddStringToList(*proxy->m_defaultUsers.GetStringAt(n));
    users.SortAscending();
    QStringList names;
    for (uint32_t n = 1; n <= users.GetCount(); ++n) names << ToShownQString(*users.GetStringAt(n));
    m_texteditDefaultUsers->setPlainText(names.join(QStringLiteral(", ")));
}

// A null record makes the dialog create one. Cancelling returns before the list is read again, so
// the rows and their selection stay as they are.
void CMOXProxyServerMaintenanceDlg::slotAddProxy() {
    CMOXComms* comms = Comms();
    if (!comms) return;
    CMOXAddEditProxyServerDlg dialog(this, GetClientDoc(), m_list.get(), nullptr);
    if (dialog.exec() != QDialog::Accepted) return;
    // The record from the dialog is owned here and is freed after it has been passed to the
    // server; the row for it comes from the new read below.
    std::unique_ptr<CMOXProxyServerItem> added(dialog.GetRecord());
    if (added) {
        const uint8_t status = comms->AddProxyServerItem(added.get());
        MOXShowFailure(this, CZQString("Error adding proxy server: "), comms->ResultOf(status));
    }
    PopulateProxyList(CZQString());
}

// Also reached by activating a row while several are selected, when the Edit button is disabled;
// the first selected item is then the one edited.
void CMOXProxyServerMaintenanceDlg::slotEditProxy() {
    CMOXComms* comms = Comms();
    const QList<QTreeWidgetItem*> selected = m_treeProxy->selectedItems();
    if (!comms || selected.isEmpty()) return;
    CMOXProxyServerItem* proxy = RecordOf(m_treeProxy->GetFirstSelectedItem());
    if (!proxy) return;
    // The dialog gets the record inside m_list, not a copy. The pointer must not be used once
    // PopulateProxyList has run, as that frees it.
    CMOXAddEditProxyServerDlg dialog(this, GetClientDoc(), m_list.get(), proxy);
    if (dialog.exec() == QDialog::Accepted) {
        const uint8_t status = comms->EditProxyServerItem(proxy);
        MOXShowFailure(this, CZQString("Error editing proxy server: "), comms->ResultOf(status));
    }
    // Read again either way: the list shows what the server holds now.
    PopulateProxyList(CZQString());
}

// Serves both the Delete button and the Delete key. The question comes before the ids are
// gathered, so the selection at the time of the answer is what gets deleted.
void CMOXProxyServerMaintenanceDlg::slotRemoveProxy() {
    CMOXComms* comms = Comms();
    if (!comms) return;
    if (!VRMessageBoxYesNo(CZQString("Are you sure you want to delete the selected items?\nThere is no undo available."),
                           this, false, CZQString("Delete Proxy Server"), QMessageBox::Warning))
        return;
    CAdvDynamicArray ids(4);
    // Holds the ids already taken, so that none is sent twice, and also tells whether there is
    // anything to send.
    QSet<uint32_t> seen;
    for (QTreeWidgetItem* row : m_treeProxy->selectedItems()) {
        const CMOXProxyServerItem* proxy = RecordOf(row);
        if (!proxy || seen.contains(proxy->GetDBRecordID())) continue;
        seen.insert(proxy->GetDBRecordID());
        ids.AddUInt32(proxy->GetDBRecordID());
    }
    if (seen.isEmpty()) return;
    // The selected proxies go out in one request, so there is one status to report for the whole
    // group.
    const uint8_t status = comms->RemoveProxyServerItems(ids);
    MOXShowFailure(this, CZQString("Error removing proxy servers: "), comms->ResultOf(status));
    PopulateProxyList(CZQString());
}

// Without comms the rows on screen are left as they are, not cleared and read again.
void CMOXProxyServerMaintenanceDlg::slotRefresh() {
    if (Comms()) PopulateProxyList(CZQString());
}

// Returning false leaves the key unhandled. The focus test keeps Delete pressed in another control
// from starting a deletion, and the button's state stands for "at least one row selected".
bool CMOXProxyServerMaintenanceDlg::HandleDeleteKeyPressed() {
    if (!m_buttonDeleteProxy->isEnabled() || !m_treeProxy->hasFocus()) return false;
    slotRemoveProxy();
    return true;
}

// Reports the key as handled even when slotRefresh had no comms and did nothing.
bool CMOXProxyServerMaintenanceDlg::HandleF5Refresh() {
    slotRefresh();
    return true;
}

// Assigns the vector, so whatever the caller had in it is replaced, not extended.
void CMOXProxyServerMaintenanceDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treeProxy)};
}
