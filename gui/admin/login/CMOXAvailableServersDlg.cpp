#include "gui/admin/login/CMOXAvailableServersDlg.h"

#include <arpa/inet.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <chrono>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CFoundServer.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/admin/login/CMOXEditServerDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQTreeWidgetItem.h"
#include "protocol/CZQSocketInd.h"
#include "protocol/VRConnectionInfo.h"

namespace {

CLSDiscoveryTarget g_target;
int g_lookupBudget = 5000;

QString Tr(const char* text) { return QCoreApplication::translate("AvailableServers", text); }

QPushButton* Button(QWidget* parent, const char* objectName, const char* text, const char* shortcut,
                    const char* name, const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setShortcut(QKeySequence(Tr(shortcut)));
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    return button;
}

}  // namespace

void CMOXAvailableServersDlg::SetDiscoveryTarget(const CLSDiscoveryTarget& target) { g_target = target; }

void CMOXAvailableServersDlg::SetLookupBudget(int milliseconds) { g_lookupBudget = milliseconds; }

CMOXAvailableServersDlg::CMOXAvailableServersDlg(CMOXClientDoc* doc, QWidget* parent, CVRConnectionInfoList* list)
    : CMOXDialog(doc, kMOXDialogType_AvailableServersDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_list(list ? list : (doc ? doc->GetConnectionInfoList() : nullptr)) {
    setModal(true);
    setObjectName(QStringLiteral("AvailableServers"));
    resize(452, 323);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Available Tavrin MOX Servers dialog"));
    setAccessibleDescription(Tr("Use this dialog to view Available Tavrin MOX Servers dialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    auto* group = new QGroupBox(this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setSpacing(6);
    groupLayout->setContentsMargins(11, 11, 11, 11);
    textLabel1 = new QLabel(Tr("Tavrin MOX servers on the local subnet:"), group);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    groupLayout->addWidget(textLabel1);
    m_listviewServers = new CMOXTreeWidget(group, true);
    m_listviewServers->setObjectName(QStringLiteral("m_listviewServers"));
    m_listviewServers->setAccessibleName(Tr("Tavrin MOX servers on the local subnet list"));
    m_listviewServers->setAccessibleDescription(Tr("Tavrin MOX servers on the local subnet"));
    textLabel1->setBuddy(m_listviewServers);
    groupLayout->addWidget(m_listviewServers);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    m_buttonAdd =
        Button(group, "m_buttonAdd", "&Add...", "Alt+A", "add Tavrin MOX push button", "add Tavrin MOX Server");
    row->addWidget(m_buttonAdd);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_checkboxIncludeIPv6 = new QCheckBox(Tr("Include IPv6 in scan"), group);
    m_checkboxIncludeIPv6->setObjectName(QStringLiteral("m_checkboxIncludeIPv6"));
    row->addWidget(m_checkboxIncludeIPv6);
    m_buttonRefresh = Button(group, "m_buttonRefresh", "&Refresh", "Alt+R",
                             "refresh Available tavrin MOX servers push button",
                             "refresh available tavrin MOX servers ");
    row->addWidget(m_buttonRefresh);
    groupLayout->addLayout(row);
    layout->addWidget(group);
    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(6);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonClose = Button(this, "m_buttonClose", "&Close", "Alt+C", "close push button",
                           "close Available Tavrin MOX Servers dialog");
    bottom->addWidget(m_buttonClose);
    layout->addLayout(bottom);
    QWidget::setTabOrder(m_buttonAdd, m_checkboxIncludeIPv6);
    QWidget::setTabOrder(m_checkboxIncludeIPv6, m_buttonRefresh);
    QWidget::setTabOrder(m_buttonRefresh, m_buttonClose);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::accept);

    setWindowTitle(Tr("Available Tavrin MOX Servers"));
    if (g_ppixmapAdd) m_buttonAdd->setIcon(*g_ppixmapAdd);
    if (g_ppixmapRefresh) m_buttonRefresh->setIcon(*g_ppixmapRefresh);
    for (QPushButton* button : {m_buttonAdd, m_buttonRefresh, m_buttonClose}) SetQtMacSizeFix(button);
    m_listviewServers->setRootIsDecorated(false);
    m_listviewServers->setColumnCount(4);
    m_listviewServers->setHeaderLabels({Tr("IP Address"), Tr("Computer Name"), Tr("Port #"), Tr("Server Name")});
    slotRefresh();
    for (int column = 0; column < 4; ++column) m_listviewServers->resizeColumnToContents(column);
    connect(m_buttonAdd, &QPushButton::clicked, this, &CMOXAvailableServersDlg::slotAddEditServer);
    connect(m_listviewServers, &QTreeWidget::itemActivated, this, &CMOXAvailableServersDlg::slotAddEditServer);
    connect(m_listviewServers, &QTreeWidget::itemSelectionChanged, this, &CMOXAvailableServersDlg::slotEnableButton);
    connect(m_buttonRefresh, &QPushButton::clicked, this, &CMOXAvailableServersDlg::slotRefresh);
    connect(m_checkboxIncludeIPv6, &QCheckBox::stateChanged, this, &CMOXAvailableServersDlg::slotRefresh);
}

bool CMOXAvailableServersDlg::HandleF5Refresh() {
    slotRefresh();
    return true;
}

CMOXAvailableServersDlg::~CMOXAvailableServersDlg() = default;

void CMOXAvailableServersDlg::slotRefresh() {
    // The scan holds this thread, bounded by the discovery's timings and the
    // look-up budget; the wait cursor shows while the discovery runs.
    const short family = m_checkboxIncludeIPv6 && m_checkboxIncludeIPv6->isChecked() ? 0 : 4;
    CLSRespondingServerList responders;
    CLSBroadcastHandler handler(family, g_target);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    handler.FindServers(responders, 2);
    QApplication::restoreOverrideCursor();

    if (!m_found)
        m_found = std::make_unique<CFoundServerList>();
    else
        m_found->EmptyListAndDeleteContents();
    // New host-name look-ups start only within the budget; one that has
    // started runs to its end.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_lookupBudget);
    for (uint32_t i = 1; i <= responders.GetCount(); ++i) {
        const CLSRespondingServer* server = responders.FetchServerAt(i);
        CZQString name;
        if (std::chrono::steady_clock::now() < end &&
            !CZQSocketInd::GetHostNameStrForIPAddr(server->m_address, name))
            name = CZQString();
        m_found->AddServerToList(new CFoundServer(name, server->m_address, server->m_port));
    }

    PopulateServersToListview();
    if (m_listviewServers->topLevelItemCount() > 0)
        m_listviewServers->setCurrentItem(m_listviewServers->topLevelItem(0));
    slotEnableButton();
    for (int column = 0; column < 4; ++column) m_listviewServers->resizeColumnToContents(column);
}

void CMOXAvailableServersDlg::PopulateServersToListview() {
    m_listviewServers->clear();
    if (!m_found) return;
    for (uint32_t i = 1; i <= m_found->GetCount(); ++i) {
        const CFoundServer* server = m_found->FetchServerAt(i);
        if (!server) continue;
        auto* item = new CVRQTreeWidgetItem(m_listviewServers);
        const char* address = server->m_address.GetSafeStringPtr();
        item->setText(0, QString::fromLatin1(address), static_cast<unsigned>(inet_addr(address)));
        SetShownName(item, 1, server->m_name);
        item->setText(2, QString::number(server->m_port));
        const CVRConnectionInfo* saved =
            m_list ? m_list->Find(server->m_address, static_cast<uint16_t>(server->m_port)) : nullptr;
        if (saved) SetShownName(item, 3, saved->m_name);
    }
    m_listviewServers->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

void CMOXAvailableServersDlg::slotEnableButton() {
    QTreeWidgetItem* item = m_listviewServers->GetFirstSelectedItem();
    const bool edit = item && !item->text(3).isEmpty();
    m_buttonAdd->setEnabled(item != nullptr);
    m_buttonAdd->setText(Tr(edit ? "&Edit" : "&Add"));
    QPixmap* icon = edit ? g_ppixmapEdit : g_ppixmapAdd;
    if (icon) m_buttonAdd->setIcon(*icon);
}

void CMOXAvailableServersDlg::GetSelectedServer(CZQString& address, int& port) const {
    address = CZQString("");
    port = -1;
    QTreeWidgetItem* item = m_listviewServers->GetFirstSelectedItem();
    if (!item) return;
    address = CZQStringFromQString(item->text(0));
    port = item->text(2).toInt();
}

void CMOXAvailableServersDlg::slotAddEditServer() {
    QTreeWidgetItem* item = m_listviewServers->GetFirstSelectedItem();
    if (!item) return;
    if (m_buttonAdd->text() != Tr("&Add")) {
        const unsigned long position = m_list ? m_list->FindIndex(RawNameOf(item, 3)) : 0;
        CMOXEditServerDlg editor(GetClientDoc(), this, position, item, m_list);
        if (editor.exec() == QDialog::Accepted) slotEnableButton();
        return;
    }
    CMOXEditServerDlg editor(GetClientDoc(), this, 0, item, m_list);
    if (editor.exec() == QDialog::Accepted) accept();
}

void CMOXAvailableServersDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_listviewServers)};
}
