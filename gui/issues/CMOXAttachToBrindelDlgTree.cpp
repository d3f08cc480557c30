// The attach dialog's pending attachments tree and its buttons, and the Fix
// button with its server checks and the per-connection event cache.
#include <QCoreApplication>

#include <algorithm>
#include <QDate>
#include <QPushButton>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQTreeWidgetItem.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/framework/document/CMOXBrindelBrowserConfiguration.h"
#include "gui/framework/document/CMOXBrindelIntegrationManager.h"
#include "gui/issues/CMOXBrindelItemDetailsPane.h"
#include "gui/issues/CMOXExternalIssueFixDlg.h"
#include "gui/issues/CMOXExternalIssueViewDetailsDlg.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/framework/widgets/MOXChangelistEventRows.h"
#include "protocol/CAttachItemIdentifierList.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFixDefectActionList.h"

namespace {

// Shows the items and external issues to be attached as a tree with one top-level row per item
// type or issue provider, and runs the buttons that work on it. Item and issue rows hold raw
// pointers to entries of m_pendingItems and m_pendingExternalIssues, so changes go to those lists
// first, and the tree is then rebuilt by PopulatePendingAttachments or pruned by RemoveRow. Each
// selection change recomputes which buttons are enabled. Entering a fix gathers the selected rows,
// asks the server about each item, and stores one fix action per item; the event fetched for a
// connection is cached under its name.
QString Tr(const char* text) { return QCoreApplication::translate("AttachToBrindel", text); }

// View and Edit refuse an item whose record ID has this value, because they look the item up by
// that ID.
constexpr uint32_t kNoRecordID = 0xFFFFFFFFu;

// Packs a type number into a pointer so that a container row can keep it in the same Qt::UserRole
// slot where item rows keep a real pointer. The result is good for comparing and casting back; it
// must not be dereferenced.
void* Code(uint32_t type) { return reinterpret_cast<void*>(static_cast<uintptr_t>(type)); }

// What the pointer means depends on the row's depth: a type code on a top-level row, a record or
// an issue on a second-level row. Callers must settle the level before casting. A null row, or a
// row without data, gives null.
void* DataOf(const QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).value<void*>() : nullptr; }

// Used for the container rows. Every type other than test case and requirement falls through to
// the defect icon, and the global may be null, which is why the caller tests the result.
QPixmap* PlainIcon(uint32_t type) {
    return type == CMOXAttachToBrindelDlg::kTypeTestCase      ? g_ppixmapZQTestCase
           : type == CMOXAttachToBrindelDlg::kTypeRequirement ? g_ppixmapZQRequirement
                                                              : g_ppixmapZQDefect;
}

// The counterpart of PlainIcon for the item rows themselves, with the same fallback to the defect
// icon.
QPixmap* AttachedIcon(uint32_t type) {
    return type == CMOXAttachToBrindelDlg::kTypeTestCase      ? g_ppixmapZQTestCaseAttached
           : type == CMOXAttachToBrindelDlg::kTypeRequirement ? g_ppixmapZQRequirementAttached
                                                              : g_ppixmapZQDefectAttached;
}

// A record ID does not identify an item by itself: record 7 of one connection and record 7 of
// another are different items, and so are a defect and a test case that share an ID. All three
// parts must match.
bool SameItem(const CMOXExpandedZQRecordWithConfig& a, const CMOXExpandedZQRecordWithConfig& b) {
    return a.m_connection.GetDBRecordID() == b.m_connection.GetDBRecordID() && a.m_itemType == b.m_itemType &&
           a.m_recordId == b.m_recordId;
}

}  // namespace

// ------------------------------------------------------------ row helpers

bool CMOXAttachToBrindelDlg::IsItemContainer(const QTreeWidgetItem* item) { return item && !item->parent(); }

// True for the second level exactly. Changelist and file rows hang below item rows, so they are
// neither containers nor items, and the pointer lookups below return null for them.
bool CMOXAttachToBrindelDlg::IsItem(const QTreeWidgetItem* item) {
    return item && item->parent() && !item->parent()->parent();
}

// A container yields its stored code and an external issue takes its type from its parent, so the
// recursion goes up one level and ends there. Null and the changelist or file rows also yield
// kTypeDefect; that answer alone does not prove that the row holds a defect.
uint32_t CMOXAttachToBrindelDlg::GetItemTypeFromItem(const QTreeWidgetItem* item) const {
    if (!item) return kTypeDefect;
    if (IsItemContainer(item)) return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(DataOf(item)));
    if (IsItem(item) && GetItemTypeFromItem(item->parent()) == kTypeExternal) return kTypeExternal;
    if (const CMOXExpandedZQRecordWithConfig* record = GetExpandedZQRecordFromItem(item)) return record->m_itemType;
    return kTypeDefect;
}

// The parent's type is checked before the cast because a row under an external container points to
// a CMOXExternalIssueItem instead. The record belongs to the pending list, not to the row, so
// callers must not delete it.
CMOXExpandedZQRecordWithConfig* CMOXAttachToBrindelDlg::GetExpandedZQRecordFromItem(const QTreeWidgetItem* item) const {
    if (!IsItem(item) || GetItemTypeFromItem(item->parent()) == kTypeExternal) return nullptr;
    return static_cast<CMOXExpandedZQRecordWithConfig*>(DataOf(item));
}

// The mirror of GetExpandedZQRecordFromItem. For a given row at most one of the two returns a
// pointer, so callers can try them one after the other.
CMOXExternalIssueItem* CMOXAttachToBrindelDlg::IssueOf(const QTreeWidgetItem* item) const {
    if (!IsItem(item) || GetItemTypeFromItem(item->parent()) != kTypeExternal) return nullptr;
    return static_cast<CMOXExternalIssueItem*>(DataOf(item));
}

// Containers are made on demand, when the first record of their type is placed, so a type without
// items has no row. Null comes back for a null record and for types outside the three Brindel
// ones, and PopulatePendingAttachments then leaves the record out.
QTreeWidgetItem* CMOXAttachToBrindelDlg::FindParentTreeWidgetItem(const CMOXExpandedZQRecordWithConfig* record) {
    if (!record) return nullptr;
    const uint32_t type = record->m_itemType;
    if (type != kTypeDefect && type != kTypeTestCase && type != kTypeRequirement) return nullptr;
    CMOXTreeWidget* tree = m_treewidgetPendingAttachments;
    // The match is on the type code and not on the caption, which is display text from TermPlural.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (DataOf(tree->topLevelItem(i)) == Code(type)) return tree->topLevelItem(i);
    auto* container = new CMOXTreeWidgetItem(tree);
    container->setText(0, TermPlural(type));
    if (QPixmap* icon = PlainIcon(type)) container->setIcon(0, QIcon(*icon));
    container->setData(0, Qt::UserRole, QVariant::fromValue(Code(type)));
    container->setExpanded(true);
    return container;
}

// All external containers carry the same type code, so the shown provider name is what tells them
// apart. Two plugins that show the same provider name therefore share one container. The
// comparison uses the shown form because that is what the row's text holds.
QTreeWidgetItem* CMOXAttachToBrindelDlg::ExternalContainer(const CZQString& name) {
    CMOXTreeWidget* tree = m_treewidgetPendingAttachments;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (DataOf(tree->topLevelItem(i)) == Code(kTypeExternal) && tree->topLevelItem(i)->text(0) == ToShownQString(name))
            return tree->topLevelItem(i);
    auto* container = new CMOXTreeWidgetItem(tree);
    container->setText(0, ToShownQString(name));
    container->setData(0, Qt::UserRole, QVariant::fromValue(Code(kTypeExternal)));
    container->setExpanded(true);
    return container;
}

// The row keeps the record's address and does not own it, so the record must outlive the row.
void CMOXAttachToBrindelDlg::AddItemRow(QTreeWidgetItem* parent, CMOXExpandedZQRecordWithConfig* record) {
    auto* row = new CMOXTreeWidgetItem(parent, static_cast<QTreeWidgetItem*>(nullptr));
    row->setText(0, TermSingular(record->m_itemType) + QStringLiteral(" #") + QString::number(record->m_itemNumber));
    // The bare number is stored as the sort value, since as text "#10" would sort before "#9".
    row->setData(0, kVRQSortValueRole, record->m_itemNumber);
    if (QPixmap* icon = AttachedIcon(record->m_itemType)) row->setIcon(0, QIcon(*icon));
    row->setText(1, ToShownQString(record->m_connection.GetConnectionName()));
    // The third column stays empty for a defect without a fix action. With one, it shows the
    // connection's event name, which may need a server call the first time that connection is
    // used. Other item types cannot take a fix event and show N/A.
    if (record->m_itemType == kTypeDefect) {
        if (m_fixActions->GetFixDefectAction(record->m_connection.GetDBRecordID(), record->m_itemNumber))
            row->setText(2, GetEventDisplayNameForZQDbConfig(record->m_connection));
    } else {
        row->setText(2, Tr("N/A"));
    }
    row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(record)));
}

// Whether the issue is fixed is not kept in the issue itself. It is looked up in
// m_externalAttachments by connection name and issue ID, so a rebuild after the fix dialog picks
// up the new state.
void CMOXAttachToBrindelDlg::AddIssueRow(QTreeWidgetItem* parent, CMOXExternalIssueItem* issue) {
    auto* row = new CMOXTreeWidgetItem(parent, static_cast<QTreeWidgetItem*>(nullptr));
    row->setText(0, ToShownQText(issue->m_summary, false));
    row->setText(1, ToShownQString(issue->m_connectionName));
    if (m_externalAttachments->IsIssueFixed(issue->m_connectionName, issue->m_issueID)) row->setText(2, Tr("Fix"));
    row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(issue)));
}

// Events of types other than 1 and 5 get no row, and the false result lets
// AddExistingAttachmentRows know that nothing was shown. The row carries no user data, so code
// that asks it for a record or an issue gets null.
bool CMOXAttachToBrindelDlg::AddChangelistEventToTreeView(QTreeWidgetItem* parent,
                                                          const CMOXChangelistEvent* event) {
    if (!parent || !event || (event->GetType() != 1 && event->GetType() != 5)) return false;
    auto* row = new CMOXTreeWidgetItem(parent, static_cast<QTreeWidgetItem*>(nullptr));
    const bool pending = m_changelist && m_changelist->m_pending;
    row->setText(0, ToShownQText(MOXChangelistEventShownPath(event, pending), false));
    if (const QPixmap* icon = MOXChangelistEventIcon(event)) row->setIcon(0, QIcon(*icon));
    return true;
}

// Returns true once the changelist row exists, even if none of its events produced a row beneath
// it.
bool CMOXAttachToBrindelDlg::AddChangelistToTreeView(QTreeWidgetItem* parent) {
    if (!parent || !m_changelist) return false;
    auto* row = new CMOXTreeWidgetItem(parent, static_cast<QTreeWidgetItem*>(nullptr));
    row->setText(0, ToShownQString(m_changelist->m_name));
    if (g_ppixmapChangelist) row->setIcon(0, QIcon(*g_ppixmapChangelist));
    for (const CMOXChangelistEvent* event : FileEvents()) AddChangelistEventToTreeView(row, event);
    row->setExpanded(true);
    return true;
}

// Under an item row: the changelist or events its existing attach actions
// name, else the whole subject.
void CMOXAttachToBrindelDlg::AddExistingAttachmentRows(QTreeWidgetItem* row,
                                                       const CMOXExpandedZQRecordWithConfig* record) {
    row->setExpanded(true);
    const std::vector<const CMOXChangelistEvent*> events = FileEvents();
    const bool changelistSubject = m_subject == Subject::kChangelist;
    // Two flags are needed: added says that some existing link was shown, while changelistAdded
    // keeps the changelist from appearing twice when several actions name it.
    bool added = false, changelistAdded = false;
    // The record lists here count from 1, hence the start at 1 and the inclusive end. An action
    // belongs to this row only if type, item number and connection all agree.
    for (uint32_t i = 1; i <= m_attachActions->GetCount(); ++i) {
        const CMOXAttachAction* action = m_attachActions->GetAttachAction(i);
        if (action->m_itemKind != record->m_itemType || action->m_itemNumber != record->m_itemNumber ||
            action->m_trackerDatabase.GetDBRecordID() != record->m_connection.GetDBRecordID())
            continue;
        // A link to a changelist other than the dialog's own adds no row and leaves both flags as
        // they were.
        if (action->m_changelistAttach) {
            if (changelistSubject && m_changelist && action->m_changelistID == m_changelist->GetRecordID())
                if (!changelistAdded) changelistAdded = AddChangelistToTreeView(row);
            added = added || changelistAdded;
            continue;
        }
        // GetFileName hands over a string that must be freed, which the unique_ptr does. An action
        // without a name matches no event, and the search stops at the first event with the same
        // name.
        std::unique_ptr<CZQString> name(action->GetFileName());
        for (const CMOXChangelistEvent* event : events)
            if (name && event->m_name == *name) {
                added = AddChangelistEventToTreeView(row, event) || added;
                break;
            }
    }
    // An item that is not new shows just its existing links: if it is linked to one of three
    // files, that one file appears beneath it. A new item goes on to the code below, because OK
    // will link it to the whole subject.
    const bool isNew = std::find(m_newItems.begin(), m_newItems.end(), record) != m_newItems.end();
    if (added && !isNew) return;
    // For a changelist subject the whole changelist is one subtree, so it is added here unless the
    // loop has already done so.
    if (changelistSubject) {
        if (!changelistAdded) AddChangelistToTreeView(row);
    } else {
        for (const CMOXChangelistEvent* event : events) AddChangelistEventToTreeView(row, event);
    }
}

// Rebuilds the whole tree from the pending lists. Every QTreeWidgetItem pointer and the selection
// are lost, so a caller that wants rows selected must do so afterwards, through
// SelectPendingZQAttachments or SelectPendingExtIssues. The pending lists must already be up to
// date.
void CMOXAttachToBrindelDlg::PopulatePendingAttachments() {
    CMOXTreeWidget* tree = m_treewidgetPendingAttachments;
    tree->setUpdatesEnabled(false);
    {
        // Clearing the tree changes the selection. The block keeps that from reaching listeners
        // while the rows are going away; slotItemSelectionChanged is called directly further down
        // instead.
        const QSignalBlocker quiet(tree->selectionModel());
        tree->clear();
    }
    // Remembers what already has a row, so that an item held twice in the pending list is shown
    // once. The comparison is by identity of the item, not by address.
    std::vector<const CMOXExpandedZQRecordWithConfig*> shown;
    for (uint32_t i = 1; i <= m_pendingItems.GetCount(); ++i) {
        CMOXExpandedZQRecordWithConfig* record = m_pendingItems.GetZQRecordWithConfig(i);
        bool seen = false;
        for (const CMOXExpandedZQRecordWithConfig* other : shown)
            if (SameItem(*other, *record)) seen = true;
        QTreeWidgetItem* parent = seen ? nullptr : FindParentTreeWidgetItem(record);
        // Null here means either a repeated item or a type that has no container; both are
        // skipped.
        if (!parent) continue;
        shown.push_back(record);
        AddItemRow(parent, record);
        if (m_existingMixed) AddExistingAttachmentRows(parent->child(parent->childCount() - 1), record);
    }
    // The call fills a raw pointer that is owned from the next lines on. Without a connection to
    // the server there is no plugin list, and then no external issue gets a row, although the
    // issues remain in m_pendingExternalIssues.
    CMOXExternalIssuePluginList* raw = nullptr;
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (comms) comms->GetExternalIssuePluginList(false, raw);
    std::unique_ptr<CMOXExternalIssuePluginList> plugins(raw);
    // Pending issues 1 to attached are paired by index with the attachments, so both lists have to
    // keep the same order. Later ones have no attachment yet. With 2 attachments and 5 pending
    // issues, issues 3 to 5 are the new ones.
    const uint32_t attached = m_externalAttachments->GetCount();
    const CZQString own = GetClientDoc() ? GetClientDoc()->GetExternalIssuePluginUUID() : CZQString();
    for (uint32_t p = 1; plugins && p <= plugins->GetCount(); ++p) {
        const CMOXExternalIssuePlugin* plugin = plugins->FetchIssuePluginAt(p);
        // An issue without an attachment carries no plugin ID to go by, so it is placed under the
        // client's own plugin. The count test avoids creating an empty container.
        if (plugin->m_uuid == own && m_pendingExternalIssues.GetCount() > attached) {
            QTreeWidgetItem* container = ExternalContainer(plugin->m_provider);
            for (uint32_t i = attached + 1; i <= m_pendingExternalIssues.GetCount(); ++i)
                AddIssueRow(container, m_pendingExternalIssues.FetchIssueItemAtNonConst(i));
        }
        // An issue that has an attachment goes under the plugin named there, which may differ from
        // the client's own. The second bound keeps the index inside the pending list if it is the
        // shorter one.
        for (uint32_t i = 1; i <= attached && i <= m_pendingExternalIssues.GetCount(); ++i)
            if (m_externalAttachments->FetchIssueAttachmentAt(i)->m_pluginUUID.Compare(plugin->m_uuid, true) == 0)
                AddIssueRow(ExternalContainer(plugin->m_provider), m_pendingExternalIssues.FetchIssueItemAtNonConst(i));
    }
    // Nothing is selected at this point, so this empties the details pane and disables the
    // buttons, in place of the signal that was blocked above.
    slotItemSelectionChanged();
    tree->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    tree->ScrollToSelectedAfterSort();
    tree->setUpdatesEnabled(true);
}

// Adds to the current selection without clearing it. Rows are matched by item identity, so the
// given records need not be the very objects in the pending list, but none of them may be null.
void CMOXAttachToBrindelDlg::SelectPendingZQAttachments(
    const std::vector<const CMOXExpandedZQRecordWithConfig*>& records) {
    CMOXTreeWidget* tree = m_treewidgetPendingAttachments;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* container = tree->topLevelItem(i);
        // Children of external containers hold issues and are handled by SelectPendingExtIssues.
        if (DataOf(container) == Code(kTypeExternal)) continue;
        for (int c = 0; c < container->childCount(); ++c) {
            const CMOXExpandedZQRecordWithConfig* record = GetExpandedZQRecordFromItem(container->child(c));
            for (const CMOXExpandedZQRecordWithConfig* wanted : records)
                if (record && SameItem(*record, *wanted)) container->child(c)->setSelected(true);
        }
    }
}

// No check of the container's type is needed, since IssueOf returns null for rows under a Brindel
// container. An issue is recognised by connection name together with its ID.
void CMOXAttachToBrindelDlg::SelectPendingExtIssues(const CMOXExternalIssueItemList& issues) {
    CMOXTreeWidget* tree = m_treewidgetPendingAttachments;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* container = tree->topLevelItem(i);
        for (int c = 0; c < container->childCount(); ++c)
            if (const CMOXExternalIssueItem* issue = IssueOf(container->child(c)))
                if (issues.ConstainsItemByConnectionWithID(issue->m_connectionName, issue->m_issueID))
                    container->child(c)->setSelected(true);
    }
}

// ------------------------------------------------------------ Add

void CMOXAttachToBrindelDlg::slotAddPendingAttachments() {
    // Lets the user choose items and issues in the browser and merges them into the pending lists.
    // Anything already pending is not added twice.
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    CMOXExpandedZQRecordWithConfigList chosen;
    CMOXExternalIssueItemList chosenIssues;
    // The browser may be opened while this dialog is still hidden. A hidden window is no useful
    // parent, so the dialog's own parent is used then.
    CMOXBrindelBrowser browser(doc, isVisible() ? static_cast<QWidget*>(this) : parentWidget(), chosen, chosenIssues,
                               CMOXBrindelBrowser::eModeAttach);
    // The default connection, the excluded types and the external connections have to be set
    // before exec, which runs the browser to its end.
    browser.m_strDefaultConnection = m_defaultConnection;
    browser.SetAllowOverrideDefaultConnection(m_connectionMayChange);
    browser.m_ExcludedItemTypes = m_disallowedTypes;
    browser.SetExternalIssueConnectionList(m_externalConnections.get());
    browser.m_bExternalConnectionsFailed = m_externalConnectionsFailed;
    CMOXClientCacheManager* cache = doc->ClientCache();
    // The flag governs restoring alone. The filters and columns are saved at the end in either
    // case, provided there is a cache manager.
    if (cache && m_restoreBrowserState) {
        cache->GetBrindelBrowserConfiguration().RestoreLastFilters(&browser);
        cache->GetBrindelBrowserConfiguration().RestoreColumns(&browser);
    }
    if (browser.exec() == QDialog::Accepted) {
        CVRChangeCursor wait(Qt::WaitCursor);
        std::vector<const CMOXExpandedZQRecordWithConfig*> select;
        // Counting down with an unsigned index is fine because the lists start at 1: the loop ends
        // at 0 and does not wrap, and an empty list is skipped. New entries are thus appended in
        // reverse, so A, B, C are added as C, B, A.
        for (uint32_t i = chosen.GetCount(); i >= 1; --i) {
            const CMOXExpandedZQRecordWithConfig* record = chosen.GetZQRecordWithConfig(i);
            CMOXExpandedZQRecordWithConfig* held =
                m_pendingItems.FindZQRecord(record->m_connection, record->m_itemType, record->m_recordId);
            // The chosen list dies with this method, so held must point to the entry inside
            // m_pendingItems. After an add that entry is fetched as the last one, which counts on
            // AddZQRecordToList appending.
            if (!held) {
                m_pendingItems.AddZQRecordToList(*record, record->m_connection);
                held = m_pendingItems.GetZQRecordWithConfig(m_pendingItems.GetCount());
            }
            // An item that was attached before the dialog opened is chosen
            // again for this subject: it becomes new, so that OK links it to
            // the subject's files too (links it holds already are dropped as
            // duplicates).
            if (std::find(m_newItems.begin(), m_newItems.end(), held) == m_newItems.end())
                m_newItems.push_back(held);
            select.push_back(held);
        }
        // The issue list is given a new copy of its own, because the browser's results are local
        // to this method. A repeat is recognised by connection name and issue ID.
        for (uint32_t i = chosenIssues.GetCount(); i >= 1; --i) {
            const CMOXExternalIssueItem* issue = chosenIssues.FetchIssueItemAt(i);
            if (!m_pendingExternalIssues.ConstainsItemByConnectionWithID(issue->m_connectionName, issue->m_issueID))
                m_pendingExternalIssues.AddIssueItemToList(new CMOXExternalIssueItem(*issue));
        }
        // This comes before the rebuild because PopulatePendingAttachments runs
        // slotItemSelectionChanged, which reads the security cache.
        m_securityCache.StealCachedSecurity(browser.GetSecurityCache());
        PopulatePendingAttachments();
        UpdateWindowTitle();
        // If both kinds were chosen, just the Brindel items are selected. A mixed selection would
        // leave Remove as the sole enabled button.
        if (!select.empty())
            SelectPendingZQAttachments(select);
        else
            SelectPendingExtIssues(chosenIssues);
    } else {
        // Permissions the browser looked up remain useful after a cancel as well.
        m_securityCache.StealCachedSecurity(browser.GetSecurityCache());
    }
    // Runs after OK and after Cancel alike, so the browser's last state is remembered either way.
    // The last connection is stored only if the browser reports one.
    if (cache) {
        if (const CMOXZQDatabaseConfiguration* current = browser.GetCurrentConnection())
            cache->GetBrindelBrowserConfiguration().SetLastConnection(current->GetConnectionName(),
                                                                      m_defaultConnectionRepository);
        cache->GetBrindelBrowserConfiguration().SaveLastFilters(&browser);
        cache->GetBrindelBrowserConfiguration().SaveColumns(&browser);
    }
}

// ------------------------------------------------------------ Remove

void CMOXAttachToBrindelDlg::RemoveBrindelItem(CMOXExpandedZQRecordWithConfig* record) {
    // Walks backwards so that taking out entry a does not shift the entries still to be visited.
    // RemoveItemsAt takes a count and then a position and leaves the action to be deleted here.
    for (uint32_t a = m_attachActions->GetCount(); a >= 1; --a) {
        const CMOXAttachAction* action = m_attachActions->GetAttachAction(a);
        if (action->m_trackerDatabase.GetDBRecordID() == record->m_connection.GetDBRecordID() &&
            action->m_itemKind == record->m_itemType && action->m_itemRecordID == record->m_recordId)
            m_attachActions->RemoveItemsAt(1, a), delete action;
    }
    // A fix entered for the item goes with it: it would be sent for an item
    // no longer attached.
    if (record->m_itemType == kTypeDefect)
        delete m_fixActions->RemoveFixDefectAction(record->m_connection.GetDBRecordID(), record->m_itemNumber);
    // m_newItems holds plain pointers to the same records. The record must leave it before it
    // leaves m_pendingItems, or a later search or OK would work with a stale pointer. The steps
    // above also still read the record, so its removal comes last.
    for (auto it = m_newItems.begin(); it != m_newItems.end();)
        it = *it == record ? m_newItems.erase(it) : it + 1;
    m_pendingItems.RemoveZQRecord(record);
}

// Attachments are matched by connection name and issue ID, and a fix entered for the issue goes
// with its attachment. Removing from both lists also keeps the index pairing that
// PopulatePendingAttachments relies on.
void CMOXAttachToBrindelDlg::RemoveExternalIssue(CMOXExternalIssueItem* issue) {
    for (uint32_t a = m_externalAttachments->GetCount(); a >= 1; --a) {
        const CMOXExternalIssueAttachment* attachment = m_externalAttachments->FetchIssueAttachmentAt(a);
        if (attachment->m_connectionName == issue->m_connectionName && attachment->m_issueID == issue->m_issueID)
            m_externalAttachments->RemoveRowAt(a);
    }
    // Here the match is by address, since the row points to this very entry. The loop has to stop
    // after the removal because the issue must not be used any more.
    for (uint32_t i = 1; i <= m_pendingExternalIssues.GetCount(); ++i)
        if (m_pendingExternalIssues.FetchIssueItemAt(i) == issue) {
            m_pendingExternalIssues.RemoveRowAt(i);
            break;
        }
}

// Removes the data behind a row, then the row with everything beneath it. The lookups depend on
// the row's parent and so come before the delete. If this was the parent's last child, the parent
// is deleted too, and callers must not touch it afterwards.
void CMOXAttachToBrindelDlg::RemoveRow(QTreeWidgetItem* row) {
    if (CMOXExpandedZQRecordWithConfig* record = GetExpandedZQRecordFromItem(row)) RemoveBrindelItem(record);
    if (CMOXExternalIssueItem* issue = IssueOf(row)) RemoveExternalIssue(issue);
    QTreeWidgetItem* parent = row->parent();
    delete row;
    if (parent && parent->childCount() == 0) delete parent;
}

// Works in two passes: first whole containers that are selected, then selected rows inside the
// containers that remain. Both go backwards because containers can disappear on the way.
void CMOXAttachToBrindelDlg::slotRemovePendingAttachments() {
    CMOXTreeWidget* tree = m_treewidgetPendingAttachments;
    {
        // Without the block, each deleted row could start the selection handler in the middle of
        // the removal. It is called once after the block ends.
        const QSignalBlocker quiet(tree->selectionModel());
        for (int i = tree->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* container = tree->topLevelItem(i);
            if (!container->isSelected()) continue;
            for (int c = container->childCount() - 1; c >= 0; --c) RemoveRow(container->child(c));
            // RemoveRow has normally deleted the container together with its last child, so the
            // pointer may be stale. It is only compared with what now stands at index i, not
            // dereferenced; the delete is reached for a container that had no children to begin
            // with.
            if (i < tree->topLevelItemCount() && tree->topLevelItem(i) == container) delete container;
        }
        for (int i = tree->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* container = tree->topLevelItem(i);
            for (int c = container->childCount() - 1; c >= 0; --c)
                if (container->child(c)->isSelected()) {
                    // Must be read before RemoveRow, which deletes the container along with its
                    // last child. With two selected children, index 1 goes while the count is 2;
                    // at index 0 the count is 1, so the loop breaks and leaves the deleted
                    // container alone.
                    const bool last = container->childCount() == 1;
                    RemoveRow(container->child(c));
                    if (last) break;
                }
        }
    }
    slotItemSelectionChanged();
    UpdateWindowTitle();
}

// ------------------------------------------------------------ View and Edit

void CMOXAttachToBrindelDlg::ShowViewError() {
    ShowMessage(Replaced("Error: Unable to display View %DFUS_L% dialog."));
}

// Looks at the first selected row and relies on the button's enabled state for the checks made in
// slotItemSelectionChanged. A row that is neither a viewable item nor an issue ends in the error
// message.
void CMOXAttachToBrindelDlg::slotViewPendingAttachment() {
    const QList<QTreeWidgetItem*> selected = m_treewidgetPendingAttachments->selectedItems();
    CMOXClientDoc* doc = GetClientDoc();
    const CMOXExpandedZQRecordWithConfig* record =
        selected.isEmpty() ? nullptr : GetExpandedZQRecordFromItem(selected.first());
    // Without the library loaded, defects are the one Brindel type that can be viewed;
    // slotItemSelectionChanged applies the same rule to the button.
    if (doc && m_buttonView->isEnabled() && record && record->m_recordId != kNoRecordID &&
        (IsLibraryLoaded() || record->m_itemType == kTypeDefect)) {
        doc->GetBrindelIntegrationManager().ViewBrindelItem(this, record->m_itemType, record->m_recordId,
                                                           record->m_connection);
        return;
    }
    const CMOXExternalIssueItem* issue = selected.isEmpty() ? nullptr : IssueOf(selected.first());
    if (doc && m_buttonView->isEnabled() && issue) {
        CMOXExternalIssueViewDetailsDlg details(doc, this);
        details.LoadIssueDetails(issue->m_issueID, issue->m_connectionName);
        details.exec();
        return;
    }
    ShowViewError();
}

// Opens the editor for one defect and, once it reports success, reads the record again from the
// server so that the pane shows the stored values.
void CMOXAttachToBrindelDlg::slotEditPendingAttachment() {
    const QList<QTreeWidgetItem*> selected = m_treewidgetPendingAttachments->selectedItems();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXExpandedZQRecordWithConfig* record =
        selected.isEmpty() ? nullptr : GetExpandedZQRecordFromItem(selected.first());
    if (!doc || !doc->Comms() || !m_buttonEdit->isEnabled() || !IsLibraryLoaded() || !record ||
        record->m_itemType != kTypeDefect || record->m_recordId == kNoRecordID) {
        ShowViewError();
        return;
    }
    if (!doc->GetBrindelIntegrationManager().EditBrindelItem(this, kTypeDefect, record->m_recordId,
                                                             record->m_connection))
        return;
    CZQString user, password;
    TrackerCredentials(user, password);
    CAttachItemIdentifierList ids;
    ids.AppendIdentifier(record->m_itemType, record->m_recordId);
    CMOXExpandedZQCoreItemRecordList fetched;
    // If this read fails, the method ends without a message and the pending record keeps the
    // values it had before the edit.
    if (doc->Comms()->ConvertItemIDListToExpandedZQCoreItemRecordList(user, password, ids, record->m_connection,
                                                                      fetched) != 0)
        return;
    if (const CMOXExpandedZQCoreItemRecord* fresh =
            fetched.GetZQItemRecordByRecordID(record->m_itemType, record->m_recordId)) {
        // Assigns just the core part into the existing record. The object stays at its address, so
        // the pointers held by the tree row and by m_newItems remain valid.
        static_cast<CMOXExpandedZQCoreItemRecord&>(*record) = *fresh;
        m_groupDetails->DisplayFieldsForRecord(record);
    }
}

// ------------------------------------------------------------ selection

void CMOXAttachToBrindelDlg::slotItemSelectionChanged() {
    // The pane is emptied first and is filled again only if exactly one item or one suitable issue
    // is selected.
    m_groupDetails->DisplayFieldsForRecord(nullptr);
    const QList<QTreeWidgetItem*> selected = m_treewidgetPendingAttachments->selectedItems();
    const bool library = IsLibraryLoaded();
    // The flags start out as permissive as the number of rows allows, and each row can then only
    // switch them off. With two rows selected, view and edit are false from the start, while
    // remove and fix are still open.
    bool remove = !selected.isEmpty(), view = selected.size() == 1, edit = view && library, fix = remove;
    const CMOXZQDatabaseConfiguration* connection = nullptr;
    uint32_t lastType = kTypeDefect;
    bool brindel = false, external = false;
    const CZQString provider = GetClientDoc() ? GetClientDoc()->GetExternalIssuePluginProvider() : CZQString();
    std::vector<const CMOXExternalIssueItem*> issues;
    CMOXExternalIssueItem shownIssue;
    CMOXExpandedZQCoreItemRecord issueRecord;
    for (QTreeWidgetItem* row : selected) {
        // Once all four flags are off, no further row can change the outcome.
        if (!remove && !view && !edit && !fix) break;
        lastType = GetItemTypeFromItem(row);
        if (IsItemContainer(row)) {
            // A selected container leaves Remove as the only choice.
            view = edit = fix = false;
        } else if (const CMOXExternalIssueItem* issue = IssueOf(row)) {
            external = true;
            // The container shows the provider's name as names show.
            if (!(ToShownQString(provider) == row->parent()->text(0))) {
                // An issue from a provider other than the client's own can be removed, but neither
                // viewed nor fixed here.
                view = edit = fix = false;
            } else {
                // Two issues on the same connection would go into one fix dialog, so that
                // connection must support fixing in bulk. Issues on different connections do not
                // restrict each other, as EnterExternalFixes opens a dialog for each connection.
                if (!issue->m_canFix) fix = false;
                for (const CMOXExternalIssueItem* other : issues)
                    if (m_externalConnections && other->m_connectionName == issue->m_connectionName &&
                        !m_externalConnections->DoesConnSupportBulkFixEvents(issue->m_connectionName))
                        fix = false;
                issues.push_back(issue);
                if (selected.size() == 1) {
                    issueRecord.m_summary = issue->m_summary;
                    issueRecord.m_description = issue->m_description;
                    m_groupDetails->DisplayFieldsForRecord(&issueRecord);
                }
            }
        } else if (const CMOXExpandedZQRecordWithConfig* record = GetExpandedZQRecordFromItem(row)) {
            brindel = true;
            // The first item sets the connection against which the later ones are compared.
            if (!connection) connection = &record->m_connection;
            // Test cases and requirements can be neither edited nor fixed here, and viewing them
            // needs the library.
            if (record->m_itemType != kTypeDefect) {
                edit = fix = false;
                if (!library) view = false;
            } else if (record->m_connection.GetDBRecordID() != connection->GetDBRecordID() ||
                       m_securityCache.IsElectronicSignatureRequired(record->m_connection.GetDBRecordID())) {
                fix = false;
            }
            if (selected.size() == 1) m_groupDetails->DisplayFieldsForRecord(record);
        } else {
            // A changelist or file row beneath an item is neither record nor issue. It stands for
            // no attachment that could be acted on, so every button goes off.
            remove = view = edit = fix = false;
        }
    }
    // Items and issues selected together have no common view or fix, which leaves Remove.
    if (brindel && external) {
        m_buttonView->setText(Tr("View"));
        view = edit = fix = false;
    } else if (brindel) {
        m_buttonView->setText(Tr("View"));
        if (fix && connection) {
            // The name comes from the connection's configured event. If it cannot be obtained the
            // button is hidden, since there would be no event to enter.
            const QString name = GetEventDisplayNameForZQDbConfig(*connection);
            m_buttonEnterEvent->setVisible(!name.isEmpty());
            if (!name.isEmpty()) m_buttonEnterEvent->setText(name + QStringLiteral("..."));
        }
    } else if (external) {
        m_buttonView->setText(Tr("View"));
        edit = false;
        if (fix) {
            // An earlier selection may have hidden the button for want of an event name, so it has
            // to be shown again.
            m_buttonEnterEvent->show();
            m_buttonEnterEvent->setText(Tr("Fix"));
        }
    }
    // The permission is asked for last, and only if the button would otherwise be enabled. View
    // and edit survive only with a single selected row, so lastType is the type of that very row.
    if (connection && brindel) {
        if (edit) edit = m_securityCache.IsActionAllowed(connection->GetDBRecordID(), lastType, 2);
        if (view) view = m_securityCache.IsActionAllowed(connection->GetDBRecordID(), lastType, 1);
    }
    m_buttonRemove->setEnabled(remove);
    m_buttonView->setEnabled(view);
    m_buttonEdit->setEnabled(edit);
    m_buttonEnterEvent->setEnabled(fix);
}

// ------------------------------------------------------------ fix events

CMOXZQProEventWithDisplayInfoPlus* CMOXAttachToBrindelDlg::GetZQEventInfoForConfiguration(
    const CMOXZQDatabaseConfiguration& connection) {
    // The cache is keyed by connection name. The returned pointer belongs to m_eventCache, so
    // callers may use it but must not delete it.
    const QString key = ToQString(connection.GetConnectionName());
    const auto cached = m_eventCache.find(key);
    if (cached != m_eventCache.end()) return cached->second.get();
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return nullptr;
    CZQString user, password, error;
    TrackerCredentials(user, password);
    CMOXZQProEventWithDisplayInfo* raw = nullptr;
    uint8_t flag = 0;
    uint32_t number = 0;
    const uint8_t status = doc->Comms()->FetchMOXZQProEventWithDisplayInfo(user, password, connection, raw, error,
                                                                           flag, number);
    // Ownership is taken before the status check, so the early return also frees whatever the call
    // delivered.
    std::unique_ptr<CMOXZQProEventWithDisplayInfo> info(raw);
    // A failure is not cached, so the next request for this connection asks the server again.
    if (status != kCmdStatusOK || !info) return nullptr;
    auto plus = std::make_unique<CMOXZQProEventWithDisplayInfoPlus>(info.release(), number, flag != 0);
    CMOXZQProEvent& event = plus->m_event->m_event;
    const QDate date = QDate::currentDate();
    CVRDateTime today;
    today.SetGMTDateTimeFromLocal(static_cast<short>(date.year()), static_cast<short>(date.month()),
                                  static_cast<short>(date.day()), 0, 0, 0);
    // A preset date is moved to today unless the returned flag is set. An event without a date
    // keeps none.
    if (event.m_date.IsDateTimeSet() && flag == 0) event.m_date = today;
    CZQString todayText;
    today.GetDateTime16CharFormatGMT(todayText);
    const CMOXZQProFieldDefinitionList& fields = plus->m_event->m_fieldDefinitions;
    for (uint32_t f = 1; f <= fields.GetCount(); ++f) {
        const CMOXZQProFieldDefinition* field = fields.FetchFieldDefinitionAt(f);
        // Narrows the search to fields of type 4 whose display format is not 3; the matching
        // custom values of the event are then found by field ID.
        if (!field || field->m_fieldType != 4 || field->m_displayFormat == 3) continue;
        for (uint32_t v = 1; v <= event.m_customValues.GetCount(); ++v) {
            auto* value = const_cast<CMOXZQProCustomValue*>(event.m_customValues.FetchValueAt(v));
            // An empty value stays empty; today's date replaces only text that was already there.
            if (value && value->m_customFieldID == field->GetDBRecordID() && !value->m_text.IsEmpty())
                value->m_text = todayText;
        }
    }
    // The pointer is taken before the move, because plus is empty afterwards.
    CMOXZQProEventWithDisplayInfoPlus* held = plus.get();
    m_eventCache[key] = std::move(plus);
    return held;
}

// Gives an empty string if there is no event information. slotItemSelectionChanged uses that to
// hide the button.
QString CMOXAttachToBrindelDlg::GetEventDisplayNameForZQDbConfig(const CMOXZQDatabaseConfiguration& connection) {
    const CMOXZQProEventWithDisplayInfoPlus* info = GetZQEventInfoForConfiguration(connection);
    return info && info->m_event ? ToShownQString(info->m_event->m_eventName) : QString();
}

// The return value tells whether the server could be asked, not whether the event is permitted.
// That answer is in allowed.m_allowed, so callers must check both. On any status other than
// kCmdStatusOK, allowed is left as it was.
uint8_t CMOXAttachToBrindelDlg::IsEnteringEventAllowedByBrindel(const CMOXExpandedZQRecordWithConfig* record,
                                                                CMOXFixDefectAllowed& allowed) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !record) return kCmdStatusGeneralError;
    CZQString user, password, error;
    TrackerCredentials(user, password);
    uint8_t flag = 0;
    CVRDate first, second;
    CListOfFieldDropdownList* values = nullptr;
    const uint8_t status = doc->Comms()->FetchDefectSpecificData(user, password, record->m_connection,
                                                                 record->m_itemNumber, flag, first, second, values,
                                                                 error);
    std::unique_ptr<CListOfFieldDropdownList> owned(values);
    if (status == kCmdStatusOK) {
        // Each successful call overwrites the whole answer. After a walk over several items,
        // allowed therefore holds the dates and dropdown values of the last one.
        allowed.m_itemNumber = record->m_itemNumber;
        allowed.m_connectionName = record->m_connection.GetConnectionName();
        allowed.m_allowed = flag != 0;
        allowed.m_earliestDate = first;
        allowed.m_latestDate = second;
        allowed.m_fieldDropdowns = std::move(owned);
        return status;
    }
    // This status is passed back without a message. For an outage the message comes from
    // MOXTellServerOutage, and its true result prevents a second one from the code below.
    if (status == kCmdStatusUnsupportedCommand) return status;
    if (MOXTellServerOutage(doc, this, CMOXResult::Of(status, error))) return status;
    CZQString text;
    if (status == kCmdStatusInvalidRepository) {
        text = "The Pelcor ALM Connection you have configured for the selected project is invalid.";
    } else if (status == kCmdStatusUnknownUser || status == kCmdStatusInvalidPassword) {
        text = "The username and password are not valid for the selected Pelcor ALM Connection.";
    } else if (!error.IsEmpty()) {
        // A communication error is shown in its own words. Other server text is quoted inside a
        // sentence and cut to 512 characters, so a long reply cannot swell the message box.
        if (status == kCmdStatusCommunicationError) {
            text = error;
        } else {
            QString reported = ToShownQText(error, false);
            reported.truncate(512);
            text = CZQStringFromQString(QStringLiteral("An error was encountered while trying to retrieve data from the "
                                            "corresponding Pelcor ALM Server. \nThe server reported: \"") +
                             reported + QStringLiteral("\""));
        }
    } else {
        // Reached when the status is none of those above and the server gave no error text.
        text = "Unable to communicate with the server in the currently selected Pelcor ALM Connection.\nMake sure "
               "the corresponding Pelcor ALM Server is running and that it is compatible with Tavrin MOX.";
    }
    ShowMessage(text);
    return status;
}

// The issue gets an attachment before it is collected, because SetFixForAttachments later stores
// the fix on attachments. An issue reached twice, through its container and through its own row,
// is collected once. One that cannot be fixed is left alone.
void CMOXAttachToBrindelDlg::JoinExternalFix(CMOXExternalIssueItem* issue,
                                             std::vector<CMOXExternalIssueItem*>& issues) {
    if (!issue || !issue->m_canFix) return;
    AddExternalAttachmentIfNew(*issue);
    for (const CMOXExternalIssueItem* held : issues)
        if (held == issue) return;
    issues.push_back(issue);
}

// Sorts the selection into Brindel items and external issues. The result says only whether the
// Brindel fix may go ahead; issues collected before the walk ended are there for the caller even
// if it is false.
bool CMOXAttachToBrindelDlg::GatherFixSelection(std::vector<CMOXExpandedZQRecordWithConfig*>& items,
                                                CMOXFixDefectAction*& shared, bool& sharesOne,
                                                CMOXFixDefectAllowed& allowed,
                                                std::vector<CMOXExternalIssueItem*>& issues) {
    bool lastWasItem = false;
    bool haveConnection = false;
    uint32_t connectionID = 0;
    sharesOne = true;
    // A Brindel item: false ends the walk without a Brindel fix.
    auto handleItem = [&](CMOXExpandedZQRecordWithConfig* record) {
        // The first item fixes the connection. All items receive copies of one event, and events
        // are configured per connection, so an item from another connection is refused.
        if (!haveConnection) {
            haveConnection = true;
            connectionID = record->m_connection.GetDBRecordID();
        } else if (record->m_connection.GetDBRecordID() != connectionID) {
            ShowMessage(Replaced("Unable to enter events for the selected %DFUP_L%: The selected %DFUP_L% exist in "
                                 "different Pelcor ALM Connections."));
            return false;
        }
        items.push_back(record);
        // A single item that has a fix gives shared, and the dialog can reopen that fix. If items
        // 12 and 15 each have their own, shared is the one from 12, the one from 15 differs, and
        // sharesOne becomes false, so the dialog starts from a fresh event.
        CMOXFixDefectAction* existing = m_fixActions->GetFixDefectAction(connectionID, record->m_itemNumber);
        if (!shared && existing)
            shared = existing;
        else if (shared && existing != shared)
            sharesOne = false;
        // The server is asked about every item in turn. A failed request has been dealt with
        // inside the call, so the walk just ends here.
        if (IsEnteringEventAllowedByBrindel(record, allowed) != 0) return false;
        if (!allowed.m_allowed) {
            ShowMessage(Replaced("Entering an event for this %DFUS_L% is not allowed by Pelcor ALM. Check to ensure "
                                 "that the %DFUS_L% is not locked, and the configured event is valid for the project "
                                 "workflow."));
            return false;
        }
        return true;
    };
    bool goOn = true;
    for (QTreeWidgetItem* row : m_treewidgetPendingAttachments->selectedItems()) {
        if (!goOn) break;
        if (IsItemContainer(row)) {
            const uint32_t type = GetItemTypeFromItem(row);
            // Selecting a container stands for selecting all its children. Containers of test
            // cases or requirements end the walk, since their items take no fix event.
            goOn = type == kTypeDefect || type == kTypeExternal;
            if (!goOn) break;
            for (int c = 0; c < row->childCount() && goOn; ++c) {
                if (type == kTypeExternal) {
                    JoinExternalFix(IssueOf(row->child(c)), issues);
                } else if (CMOXExpandedZQRecordWithConfig* record = GetExpandedZQRecordFromItem(row->child(c))) {
                    lastWasItem = true;
                    goOn = handleItem(record);
                }
            }
        } else if (CMOXExternalIssueItem* issue = IssueOf(row)) {
            JoinExternalFix(issue, issues);
        } else if (CMOXExpandedZQRecordWithConfig* record = GetExpandedZQRecordFromItem(row)) {
            lastWasItem = true;
            goOn = handleItem(record) && record->m_itemType == kTypeDefect;
        } else {
            lastWasItem = false;
        }
    }
    // A selection made up of external issues alone returns false because items is empty, yet
    // leaves issues filled for EnterExternalFixes.
    return goOn && lastWasItem && !items.empty();
}

// Shows the editor once for all items and then gives each item its own copy of the result. Needs a
// non-empty list from a single connection, which GatherFixSelection ensures.
void CMOXAttachToBrindelDlg::EnterBrindelFix(const std::vector<CMOXExpandedZQRecordWithConfig*>& items,
                                             CMOXFixDefectAction* shared, bool sharesOne,
                                             const CMOXFixDefectAllowed& allowed) {
    CMOXZQProEventWithDisplayInfoPlus* info = GetZQEventInfoForConfiguration(items.back()->m_connection);
    if (!info) return;
    std::unique_ptr<CMOXFixDefectAction> made;
    // A common fix is edited in place. Otherwise a temporary action is made, owned by made and
    // freed on return.
    CMOXFixDefectAction* templateAction = shared && sharesOne ? shared : nullptr;
    if (!templateAction) {
        if (!info->m_event) return;
        made = std::make_unique<CMOXFixDefectAction>();
        made->m_event = std::make_unique<CZQEvent>();
        // The cached event is copied, so that what the user enters does not change the starting
        // values for the next fix on this connection.
        info->m_event->m_event.CopyTo(*made->m_event);
        templateAction = made.get();
    }
    // The fix event dialog is supplied by whoever registered it.
    if (!FixEventEditorHook() || !FixEventEditorHook()(GetClientDoc(), this, *info, *templateAction, allowed)) return;
    std::vector<const CMOXExpandedZQRecordWithConfig*> select;
    for (CMOXExpandedZQRecordWithConfig* record : items) {
        const uint32_t connectionID = record->m_connection.GetDBRecordID();
        auto* action = new CMOXFixDefectAction();
        // Every action gets its own clone, since each one owns its event and gets a record ID of
        // its own set below.
        if (templateAction->m_event) action->m_event.reset(static_cast<CZQEvent*>(templateAction->m_event->Clone()));
        action->m_connection = record->m_connection;
        action->m_itemNumber = record->m_itemNumber;
        action->m_itemRecordID = static_cast<int32_t>(record->m_recordId);
        if (action->m_event) action->m_event->SetDBRecordID(record->m_recordId);
        // The old action may be the template itself: replace it only now.
        std::unique_ptr<CMOXFixDefectAction> previous(
            m_fixActions->RemoveFixDefectAction(connectionID, record->m_itemNumber));
        // If item 12's existing fix was the template, it has just left the list and previous would
        // delete it at the end of this pass. Handing it to made, which is empty in that case,
        // keeps it alive for the remaining clones and frees it when the method returns.
        if (previous.get() == templateAction) {
            previous.release();
            made.reset(templateAction);
        }
        // Added after the old action is out, because removal goes by connection and item number,
        // and the new action would match those as well.
        m_fixActions->AddFixDefectActionToList(action);
        select.push_back(record);
    }
    PopulatePendingAttachments();
    SelectPendingZQAttachments(select);
}

// The external fixes are offered even if the Brindel part was refused or cancelled. The collected
// pointers lead to list entries and not to tree rows, so they survive the rebuild inside
// EnterBrindelFix.
void CMOXAttachToBrindelDlg::slotEnterEventData() {
    std::vector<CMOXExpandedZQRecordWithConfig*> items;
    std::vector<CMOXExternalIssueItem*> issues;
    CMOXFixDefectAction* shared = nullptr;
    bool sharesOne = true;
    CMOXFixDefectAllowed allowed;
    if (GatherFixSelection(items, shared, sharesOne, allowed, issues)) EnterBrindelFix(items, shared, sharesOne, allowed);
    EnterExternalFixes(issues);
    PopulatePendingAttachments();
}

// Each pass takes the first issue's connection, handles all issues on it and erases them, whether
// the dialog was accepted or not, so the loop always ends. Issues on connections A, B, A take two
// dialogs: one for both on A, then one for B.
void CMOXAttachToBrindelDlg::EnterExternalFixes(std::vector<CMOXExternalIssueItem*>& issues) {
    // One fix dialog per external connection, for all its selected issues.
    while (!issues.empty()) {
        const CZQString connection = issues.front()->m_connectionName;
        CZQStringList ids;
        for (const CMOXExternalIssueItem* issue : issues)
            if (issue->m_connectionName == connection) ids.AddStringToList(issue->m_issueID);
        {
            CMOXExternalIssueFixDlg dialog(connection, &ids, GetClientDoc(), this);
            // Earlier values are restored for a single issue only, as several issues may hold
            // different ones and the dialog shows a single set.
            if (ids.GetCount() == 1) {
                const CMOXExternalIssueAttachment* attachment =
                    m_externalAttachments->FindIssueAttachment(connection, *ids.GetStringAt(1));
                if (attachment && attachment->m_fixed) dialog.RestoreCustomFieldValues(&attachment->m_fixValues);
            }
            if (dialog.exec() == QDialog::Accepted) {
                // The field list returned by the dialog is owned here. If there is none, no fix is
                // recorded even though the dialog was accepted.
                std::unique_ptr<CMOXExternalIssueCustomFieldList> values(dialog.getCustomFieldsFromDialog());
                if (values) m_externalAttachments->SetFixForAttachments(connection, ids, *values, 1);
            }
        }
        issues.erase(std::remove_if(issues.begin(), issues.end(),
                                    [&](const CMOXExternalIssueItem* issue) {
                                        return issue->m_connectionName == connection;
                                    }),
                     issues.end());
    }
}
