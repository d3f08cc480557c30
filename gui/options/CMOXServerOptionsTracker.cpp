// The server options dialog's "Pelcor ALM Integration" and "Issue Tracking
// Integration" pages: the integration switch, the labels of the twelve
// renamable tracker terms (edited, restored to their built-in texts), and
// which one of the server's issue-tracker plug-ins is active. Labels and the
// active plug-in are edited in the dialog's own copies and go back into the
// record at acceptance; only the first fill of the plug-in list and Sync
// talk to the server. Sync takes the labels from a tracker project chosen
// in the tracker connection dialog (preset with the server's first stored
// connection) and is enabled with the integration switch.
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/users/CMOXEditZQFieldLabelDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "gui/issues/CZQDatabaseConfigureAddEditDlg.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "gui/options/MOXServerOptionsWidgets.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXZQDatabaseConfiguration.h"

using namespace moxserveroptions;

namespace {

// Creates a button with its own translated shortcut, set over the one Qt derives from the
// ampersand in the text. Auto-default is off so that Enter in the dialog does not trigger it. The
// caller places the button in a layout.
QPushButton* Button(QWidget* parent, const char* objectName, const char* text, const char* shortcut, const char* name,
                    const char* description) {
    auto* button = Named(new QPushButton(Tr(text), parent), objectName, name, description);
    button->setShortcut(QKeySequence(Tr(shortcut)));
    button->setAutoDefault(false);
    return button;
}

// Gets back the record pointer that the list fillers store in column 0 of a row. The pointer
// travels as void*, so the compiler can't check it: Row has to be the very type that was stored,
// CMOXFieldDisplayName for the label list and CMOXExternalIssuePlugin for the plug-in list. A null
// item, as when no row is selected, gives null.
template <class Row>
Row* RowRecord(const QTreeWidgetItem* item) {
    return item ? static_cast<Row*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

const char* const kUnknown = "<unknown>";

}  // namespace

// Creates the widgets and layouts of both pages. It connects nothing and fills no list:
// InitializeTrackerPages does the first and SetTrackerPagesToDlg the second, in that order.
void CMOXServerOptionsDlg::BuildTrackerPages() {
    // Pelcor ALM Integration
    auto* alm = new QWidget(m_tabwidgetServerOptions);
    alm->setObjectName(QStringLiteral("m_pageBrindelIntegration"));
    m_tabwidgetServerOptions->addTab(alm, Tr("Pelcor ALM Integration"));
    auto* almColumn = new QVBoxLayout(alm);
    m_checkEnableVUDurIntegration =
        Named(new QCheckBox(Tr("Enable Pelcor ALM &integration"), alm), "m_checkEnableVUDurIntegration",
              "enable Pelcor ALM integration check box", "Enable Pelcor ALM integration");
    almColumn->addWidget(m_checkEnableVUDurIntegration);
    // The switch stands above this group and not inside it. The group box itself is not disabled
    // with the integration; its list and buttons are handled one by one, because Edit follows a
    // stricter rule than the others.
    m_groupVUDurFieldLabels = new QGroupBox(Tr("Pelcor ALM Field Labels"), alm);
    m_groupVUDurFieldLabels->setObjectName(QStringLiteral("m_groupVUDurFieldLabels"));
    auto* labelsColumn = new QVBoxLayout(m_groupVUDurFieldLabels);
    auto* explain = new QLabel(Tr("Select a field and click Edit to change the field label. Make sure you use proper "
                                  "capitalization."),
                               m_groupVUDurFieldLabels);
    explain->setObjectName(QStringLiteral("m_labelVUDurFieldLabels"));
    explain->setWordWrap(true);
    labelsColumn->addWidget(explain);
    const char* labelsText =
        "Select a field and click Edit to change the field label Make sure you use proper capitalization";
    m_treewidgetVUDurFieldLabels =
        new CMOXTreeWidget(m_groupVUDurFieldLabels, false);
    m_treewidgetVUDurFieldLabels->setObjectName(QStringLiteral("m_treewidgetVUDurFieldLabels"));
    m_treewidgetVUDurFieldLabels->setAccessibleName(Tr(labelsText) + Tr(" list"));
    m_treewidgetVUDurFieldLabels->setAccessibleDescription(Tr(labelsText));
    // Both trees are used as flat lists, so the space for expand arrows at the left is dropped.
    m_treewidgetVUDurFieldLabels->setRootIsDecorated(false);
    m_treewidgetVUDurFieldLabels->setHeaderLabels({Tr("Description"), Tr("Field Label")});
    labelsColumn->addWidget(m_treewidgetVUDurFieldLabels);
    auto* labelButtons = new QHBoxLayout();
    m_buttonEditFieldLabel = Button(m_groupVUDurFieldLabels, "m_buttonEditFieldLabel", "&Edit...", "Alt+E",
                                    "edit field label push button", "edit field label");
    m_buttonSyncWZQPro = Button(m_groupVUDurFieldLabels, "m_buttonSyncWZQPro", "&Sync With Pelcor ALM", "Alt+S",
                                "sync with Pelcor ALM pro push button", "sync with Pelcor ALM pro");
    m_buttonRestoreFieldLabels = Button(m_groupVUDurFieldLabels, "m_buttonRestoreFieldLabels",
                                        "&Restore Default Values", "Alt+R", "restore default field labels push button",
                                        "restore default field labels");
    labelButtons->addWidget(m_buttonEditFieldLabel);
    labelButtons->addWidget(m_buttonSyncWZQPro);
    labelButtons->addWidget(m_buttonRestoreFieldLabels);
    labelButtons->addStretch(1);
    labelsColumn->addLayout(labelButtons);
    // The stretch factor gives the group, and with it the label list, the spare height of the
    // page.
    almColumn->addWidget(m_groupVUDurFieldLabels, 1);

    // Issue Tracking Integration
    auto* tracking = new QWidget(m_tabwidgetServerOptions);
    tracking->setObjectName(QStringLiteral("m_pageIssueTrackingIntegration"));
    m_tabwidgetServerOptions->addTab(tracking, Tr("Issue Tracking Integration"));
    auto* trackingRow = new QHBoxLayout(tracking);
    auto* available = new QGroupBox(Tr("Available Integrations"), tracking);
    available->setObjectName(QStringLiteral("m_groupAvailableIntegrations"));
    auto* grid = new QGridLayout(available);
    const char* pluginsText = "Select a field and click Set Active to activate that plug-in or Set Inactive to "
                              "deactivate the plugin";
    m_treewidgetIntegrationPlugins =
        Named(new CMOXTreeWidget(available, false), "m_treewidgetIntegrationPlugins", pluginsText, pluginsText);
    m_treewidgetIntegrationPlugins->setRootIsDecorated(false);
    m_treewidgetIntegrationPlugins->setHeaderLabels({Tr("Software"), Tr("Version"), Tr("Integration Status")});
    // The list covers rows 0 to 3 and columns 0 to 2, which leaves column 3 for the button beside
    // it. The details caption follows in row 4 and the details box spans all four columns from row
    // 5.
    grid->addWidget(m_treewidgetIntegrationPlugins, 0, 0, 4, 3);
    m_buttonActivateDeactivatePlugin = Button(available, "m_buttonActivateDeactivatePlugin", "&Activate", "Alt+A",
                                              "activate deactivate button", "activate deactivate button");
    grid->addWidget(m_buttonActivateDeactivatePlugin, 0, 3, Qt::AlignTop);
    auto* detailsLabel = new QLabel(Tr("Integration Details:"), available);
    detailsLabel->setObjectName(QStringLiteral("m_labelIntegrationDetails"));
    grid->addWidget(detailsLabel, 4, 0);
    m_editIntegrationDetails =
        Named(new CVRTextEdit(available), "m_editIntegrationDetails", "Integration details", "Integration details");
    // The box shows text supplied by plug-ins, so it is kept to plain text, and
    // slotIssueTrackingSelectionChanged fills it with setPlainText.
    m_editIntegrationDetails->setAcceptRichText(false);
    // Tab moves on to the next widget instead of going into the text, so keyboard users don't get
    // stuck in the box.
    m_editIntegrationDetails->setTabChangesFocus(true);
    grid->addWidget(m_editIntegrationDetails, 5, 0, 3, 4);
    trackingRow->addWidget(available);
}

// Has to run once, after BuildTrackerPages and before the first fill. A second run would connect
// every slot twice, and one press of the activate button would then run its slot twice.
void CMOXServerOptionsDlg::InitializeTrackerPages() {
    // The labels keep the order of the record's list, while the plug-ins are sorted by the text in
    // their first column. Rows of the plug-in list can therefore move as they are filled, which is
    // why code finds a record through the row's stored pointer and not through its position.
    m_treewidgetVUDurFieldLabels->setSortingEnabled(false);
    m_treewidgetIntegrationPlugins->setSortingEnabled(true);
    m_treewidgetIntegrationPlugins->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // Nothing is selected yet, so there is no plug-in to act on. slotIssueTrackingSelectionChanged
    // enables the button once a row is selected.
    m_buttonActivateDeactivatePlugin->setEnabled(false);
    m_editIntegrationDetails->setEnabled(false);
    connect(m_buttonSyncWZQPro, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotSyncFieldLabelsWithVUDur);
    // Edit depends on the selection and on the switch, so both signals lead to the same slot,
    // which works out the state afresh each time.
    connect(m_treewidgetVUDurFieldLabels, &QTreeWidget::itemSelectionChanged, this,
            &CMOXServerOptionsDlg::slotUpdateEnableVUDurFieldLabelEdit);
    connect(m_checkEnableVUDurIntegration, &QCheckBox::toggled, this,
            &CMOXServerOptionsDlg::slotUpdateEnableVUDurFieldLabelEdit);
    connect(m_buttonEditFieldLabel, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotEditVUDurFieldLabel);
    // Activating a row, for example by double-clicking it, does the same as the Edit button. The
    // slot takes none of the signal's arguments and works on the selected row.
    connect(m_treewidgetVUDurFieldLabels, &QTreeWidget::itemActivated, this,
            &CMOXServerOptionsDlg::slotEditVUDurFieldLabel);
    connect(m_buttonRestoreFieldLabels, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotRestoreFieldLabels);
    connect(m_treewidgetIntegrationPlugins, &QTreeWidget::itemSelectionChanged, this,
            &CMOXServerOptionsDlg::slotIssueTrackingSelectionChanged);
    connect(m_buttonActivateDeactivatePlugin, &QPushButton::clicked, this,
            &CMOXServerOptionsDlg::slotActivateDeactivateIssueTrackingPlugin);
    connect(m_treewidgetIntegrationPlugins, &QTreeWidget::itemActivated, this,
            &CMOXServerOptionsDlg::slotActivateDeactivateIssueTrackingPlugin);
    // These three widgets need only the switch, so its toggled signal drives setEnabled directly.
    // Edit is left out because it also needs a selected row. The list's element type is spelled
    // out because the three pointers have different types and none could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m_treewidgetVUDurFieldLabels, m_buttonSyncWZQPro, m_buttonRestoreFieldLabels})
        connect(m_checkEnableVUDurIntegration, &QCheckBox::toggled, w, &QWidget::setEnabled);
}

// Loads the record into the controls and the dialog's copies. Each call replaces edits made so
// far, but the plug-in list fetched earlier is kept and only its rows are rebuilt.
void CMOXServerOptionsDlg::SetTrackerPagesToDlg(const CMOXOptions& o) {
    {
        // Holds back toggled while the record is loaded, so the connected slot does not run while
        // the list still shows the previous labels. The connected widgets get no signal either,
        // which is why their state is set by hand below.
        const QSignalBlocker blocker(m_checkEnableVUDurIntegration);
        m_checkEnableVUDurIntegration->setChecked(o.GetEnableVUDurIntegration());
    }
    const bool on = m_checkEnableVUDurIntegration->isChecked();
    m_treewidgetVUDurFieldLabels->setEnabled(on);
    m_buttonSyncWZQPro->setEnabled(on);
    m_buttonRestoreFieldLabels->setEnabled(on);
    // The old rows point at entries of this list, so the rows are rebuilt right after the copy.
    // Nothing that reads a row's record may come between the two calls.
    m_fieldLabels.CopyFrom(o.GetDisplayNameList());
    SetVUDurFieldLabelList();
    slotUpdateEnableVUDurFieldLabelEdit();
    // Has to be set before the list is filled, because SetIssueTrackingPluginList compares each
    // plug-in with it to show "Active" or "Inactive".
    m_activePluginUUID = o.GetActiveExternalIssuePluginUUID();
    SetIssueTrackingPluginList();
}

// Counterpart of SetTrackerPagesToDlg. Labels and the active plug-in are written whether or not
// the integration is switched on, so switching it off does not discard them.
void CMOXServerOptionsDlg::GetTrackerPagesFromDlg(CMOXOptions& o) const {
    o.m_enableVUDurIntegration = m_checkEnableVUDurIntegration->isChecked();
    o.m_displayNameList.CopyFrom(m_fieldLabels);
    o.m_activeExternalIssuePluginUUID = m_activePluginUUID;
}

// Rebuilds the rows from m_fieldLabels. Each row holds a bare pointer to its entry there, so this
// has to run again whenever entries are replaced or their texts change. Clearing the tree also
// drops the selection, so callers follow up with slotUpdateEnableVUDurFieldLabelEdit.
void CMOXServerOptionsDlg::SetVUDurFieldLabelList() {
    m_treewidgetVUDurFieldLabels->clear();
    // The list counts from 1, so the last valid index is GetCount() itself. An empty list skips
    // the loop and leaves the tree empty.
    for (uint32_t i = 1; i <= m_fieldLabels.GetCount(); ++i) {
        CMOXFieldDisplayName* entry = m_fieldLabels.GetDisplayNameAt(i);
        if (!entry) continue;
        const MOXRenamableTerm* term = FindMOXRenamableTerm(entry->GetID());
        // An entry whose ID is not a known renamable term gets no row. It stays in m_fieldLabels,
        // though, and goes back into the record with the rest.
        if (!term) continue;
        auto* row = new CMOXTreeWidgetItem(m_treewidgetVUDurFieldLabels);
        // The first column shows the built-in name, which tells the user which term this is even
        // after a rename; the second shows the label now in use.
        row->setText(0, Tr(term->defaultName));
        row->setText(1, ToShownQString(entry->GetDisplayName()));
        row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(entry));
    }
}

void CMOXServerOptionsDlg::slotUpdateEnableVUDurFieldLabelEdit() {
    m_buttonEditFieldLabel->setEnabled(m_checkEnableVUDurIntegration->isChecked() &&
                                       m_treewidgetVUDurFieldLabels->GetSelectedItemsCount() == 1);
}

void CMOXServerOptionsDlg::slotEditVUDurFieldLabel() {
    // The dialog is given the entry itself, so a change it makes lands in m_fieldLabels. With no
    // row selected, no dialog opens and the list is only redrawn.
    if (auto* entry = RowRecord<CMOXFieldDisplayName>(m_treewidgetVUDurFieldLabels->GetFirstSelectedItem())) {
        CMOXEditZQFieldLabelDlg dialog(this, GetClientDoc(), entry);
        dialog.exec();
    }
    // Redrawn without regard to how the dialog ended. The selection is lost with the old rows, so
    // Edit is disabled until the user selects a row again.
    SetVUDurFieldLabelList();
    slotUpdateEnableVUDurFieldLabelEdit();
}

// Sets the labels in the dialog's copy only, so the record is unchanged until
// GetTrackerPagesFromDlg runs. Entries with an unknown ID have no built-in text to return to and
// keep their label.
void CMOXServerOptionsDlg::slotRestoreFieldLabels() {
    for (uint32_t i = 1; i <= m_fieldLabels.GetCount(); ++i) {
        CMOXFieldDisplayName* entry = m_fieldLabels.GetDisplayNameAt(i);
        if (!entry) continue;
        if (const MOXRenamableTerm* term = FindMOXRenamableTerm(entry->GetID()))
            entry->SetDisplayName(CZQString(term->defaultName));
    }
    SetVUDurFieldLabelList();
    slotUpdateEnableVUDurFieldLabelEdit();
}

// Without a connection to the server the method skips straight to redrawing the list. Otherwise
// the user confirms or changes a connection first, and the labels are requested only after the
// dialog is accepted.
void CMOXServerOptionsDlg::slotSyncFieldLabelsWithVUDur() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (comms) {
        CMOXZQDatabaseConfiguration connection;
        CMOXZQDatabaseConfigurationList* stored = nullptr;
        comms->FetchZQDatabaseConfigurationsData(stored);
        // Takes ownership at once, so the list is freed on every path. The pointer stays null if
        // the call delivers no list, and the dialog then opens with nothing preset.
        std::unique_ptr<CMOXZQDatabaseConfigurationList> owned(stored);
        if (owned) {
            // "First" means first by order number, so the sort has to come before entry 1 is read;
            // this list counts from 1 too. Only the name, address and port are preset from it.
            owned->SortByOrderNumber();
            if (const CMOXZQDatabaseConfiguration* first = owned->GetZQDatabaseConfiguration(1)) {
                connection.SetConnectionName(first->GetConnectionName());
                connection.SetZQServerIP(first->GetZQServerIP());
                connection.SetZQServerPort(first->GetZQServerPort());
            }
        }
        owned.reset();
        CZQDatabaseConfigureAddEditDlg dialog(doc, true, &connection, nullptr, this, true);
        // Cancelling leaves m_fieldLabels untouched. On acceptance the call gets the labels by way
        // of m_fieldLabels, the dialog's copy, and its result goes to MOXShowFailure.
        if (dialog.exec() == QDialog::Accepted) {
            MOXShowFailure(this, CZQString(),
                           comms->ResultOf(comms->SyncFieldLabelsWithVUDur(connection, m_fieldLabels)));
        }
    }
    SetVUDurFieldLabelList();
    slotUpdateEnableVUDurFieldLabelEdit();
}

// Fills the rows from a plug-in list that is fetched on first need and then kept in m_pPluginList.
// Later calls, as after each activation, rebuild the rows without asking the server. The rows
// point into that list, so it has to outlive them.
void CMOXServerOptionsDlg::SetIssueTrackingPluginList() {
    m_treewidgetIntegrationPlugins->clear();
    if (!m_pPluginList) {
        CMOXClientDoc* doc = GetClientDoc();
        CMOXComms* comms = doc ? doc->Comms() : nullptr;
        CMOXExternalIssuePluginList* fetched = nullptr;
        if (comms) {
            // The list is kept only if the call succeeded and also delivered one. After any other
            // outcome m_pPluginList stays null and the tree stays empty.
            CMOXResult listed = comms->ResultOf(comms->GetExternalIssuePluginList(false, fetched));
            if (listed.Ok() && fetched) {
                m_pPluginList.reset(fetched);
            } else {
                // A list may have arrived along with a failed status and would leak otherwise.
                // Deleting a null pointer does nothing, so no test is needed.
                delete fetched;
                // Told, so an empty list is not taken for a server without
                // plug-ins; the next refill asks again.
                if (listed.Ok()) listed.status = CMOXCommsStatus::kNoPayload;
                MOXShowFailure(this, CZQString("Error getting the issue tracking plug-ins: "), listed);
            }
        }
    }
    if (!m_pPluginList) return;
    bool anyActive = false;
    // Besides adding the row, it records whether any plug-in matched the active UUID. The check
    // after the loop relies on that to decide whether a row is missing.
    auto addRow = [&](CMOXExternalIssuePlugin* plugin) {
        const bool active = plugin->m_uuid == m_activePluginUUID;
        anyActive = anyActive || active;
        auto* row = new CMOXTreeWidgetItem(m_treewidgetIntegrationPlugins);
        row->setText(0, ToShownQString(plugin->m_provider));
        row->setText(1, ToShownQString(plugin->m_version));
        row->setText(2, active ? Tr("Active") : Tr("Inactive"));
        row->setData(0, Qt::UserRole, QVariant::fromValue<void*>(plugin));
    };
    for (uint32_t i = 1; i <= m_pPluginList->GetCount(); ++i)
        if (CMOXExternalIssuePlugin* plugin = m_pPluginList->FetchIssuePluginAtNonConst(i)) addRow(plugin);
    // Example: the record names plug-in X and the server lists A and B. Neither matches, so
    // anyActive stays false and X gets a row. With no active plug-in the UUID is empty and no row
    // is added.
    if (!anyActive && !m_activePluginUUID.IsEmpty()) {
        // A stored plug-in the server no longer lists keeps a row of its own,
        // so the user sees it is active and can switch it off.
        auto* placeholder = new CMOXExternalIssuePlugin();
        placeholder->m_uuid = m_activePluginUUID;
        placeholder->m_provider = kUnknown;
        placeholder->m_authors = kUnknown;
        placeholder->m_version = kUnknown;
        // Added to the kept list and not only to the tree, so the next refill finds it in the loop
        // and makes no second one. After X is set inactive it is still listed, and the user can
        // set it active again before closing the dialog.
        m_pPluginList->AddIssuePluginToList(placeholder);
        addRow(placeholder);
    }
}

// Brings the details box and the button in line with the selected row. It clears the box first, so
// the details of a plug-in no longer selected never remain.
void CMOXServerOptionsDlg::slotIssueTrackingSelectionChanged() {
    m_editIntegrationDetails->clear();
    const auto* plugin = RowRecord<CMOXExternalIssuePlugin>(m_treewidgetIntegrationPlugins->GetFirstSelectedItem());
    if (!plugin) {
        m_buttonActivateDeactivatePlugin->setEnabled(false);
        return;
    }
    // The button names the action and not the state: "Set Inactive" for the active plug-in, "Set
    // Active" for another. Its text has to follow the same comparison that
    // slotActivateDeactivateIssueTrackingPlugin makes.
    m_buttonActivateDeactivatePlugin->setText(plugin->m_uuid == m_activePluginUUID ? Tr("Set Inactive")
                                                                                    : Tr("Set Active"));
    m_buttonActivateDeactivatePlugin->setEnabled(true);
    const QString details = Tr("Plugin Authors: ") + ToShownQText(plugin->m_authors, false) + QStringLiteral("\r\n") +
                            Tr("Plugin Version:  ") + ToShownQString(plugin->m_version) + QStringLiteral("\r\n") +
                            Tr("Plugin UUID:     ") + ToShownQString(plugin->m_uuid) + QStringLiteral("\r\n") +
                            Tr("Plugin Notes:    ") + ToShownQText(plugin->m_notes, true);
    m_editIntegrationDetails->setPlainText(details);
}

// Toggles the selected plug-in. Only one UUID is held, so activating B while A is active replaces
// A without a separate step, and setting the active one inactive leaves it empty. The server is
// not told here; the choice goes into the record with GetTrackerPagesFromDlg.
void CMOXServerOptionsDlg::slotActivateDeactivateIssueTrackingPlugin() {
    if (const auto* plugin =
            RowRecord<CMOXExternalIssuePlugin>(m_treewidgetIntegrationPlugins->GetFirstSelectedItem())) {
        if (plugin->m_uuid == m_activePluginUUID)
            m_activePluginUUID.Empty(0);
        else
            m_activePluginUUID = plugin->m_uuid;
    }
    // Both rows concerned need new status texts, so the whole list is rebuilt. That drops the
    // selection, and the call below then clears the details and disables the button until a row is
    // selected again.
    SetIssueTrackingPluginList();
    slotIssueTrackingSelectionChanged();
}
