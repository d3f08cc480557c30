/*
 * Turns the events of one file, read branch by branch, into graphics items: a row of version nodes
 * per branch, bands inside a row and arrows between rows. Events are moved out of the file record
 * into nodes, which own them from then on, so a row can take a newer file record and simply grow
 * at its end. Version numbers rise strictly along a row, and the searches by version rely on that.
 * Arrows are requested by the row where they end but created and owned by the row where they
 * start, so the rows involved must be loaded before arrows are built. The row list is sorted by
 * branch record id, which is how an event's source branch is matched to its row.
 */
#include "gui/graphhistory/CMOXGraphicalHistoryItems.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QTextDocument>
#include <QToolTip>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "gui/branchtree/CMOXGraphicalBranchTreeModel.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXVersionInfo.h"
#include "records/CRepositoryFile.h"
#include "records/CVRThumbnailList.h"

namespace {
// A null result means the node is drawn without an icon. kMOXEventRollbackChanges has no case here
// because PopulateNodeData first replaces it with the type of its resolution event, where there is
// one.
QPixmap* IconForType(int type) {
    switch (type) {
        case kMOXEventAddedToRepository:
        case kMOXEventAddedFromBranch:
            return g_ppixmapAdd;
        case kMOXEventCheckedIn:
            return g_ppixmapCheckIn;
        case kMOXEventRebased:
        case kMOXEventRebasedWithMerge:
            return g_ppixmapRebaseFile;
        case kMOXEventPromoted:
        case kMOXEventPromotedFromBranchWithMerge:
        case kMOXEventPromotedFromBranchWithoutMerge:
            return g_ppixmapPromoteFile;
        case kMOXEventDeleted:
            return g_ppixmapRemoveFiles;
        case kMOXEventUndeleted:
            return g_ppixmapRestore;
        case kMOXEventRollbackRebase:
        case kMOXEventRollbackPromote:
        case kMOXEventRollbackFile:
            return g_ppixmapRollback;
        case kMOXEventDuplicateChanges:
            return g_ppixmapDuplicateChanges;
        default:
            return nullptr;
    }
}

// Versions arrive as text and are compared as numbers, so that "10" ranks above "9".
int VersionOf(const CZQString& text) { return text.AtoI(); }
}  // namespace

// ---------------------------------------------------------------- node

CMOXGraphicalHistoryNode::CMOXGraphicalHistoryNode(CMOXEvent* event, CMOXVersionInfo* info,
                                                   CMOXGraphicalHistoryBranchItem* item)
    : m_event(event), m_versionInfo(info), m_branchItem(item) {
    InitNode();
    PopulateNodeData();
}

// Edges are not released here although they point at the node; ClearNodeList removes the row's own
// edges before it deletes nodes.
CMOXGraphicalHistoryNode::~CMOXGraphicalHistoryNode() {
    delete m_event;
    delete m_versionInfo;
    delete m_thumbnail;
}

void CMOXGraphicalHistoryNode::SetThumbnail(CVRThumbnail* thumbnail) {
    // Passing the thumbnail already held must do nothing, since the delete below would otherwise
    // leave the node with a dangling pointer.
    if (thumbnail == m_thumbnail) return;
    delete m_thumbnail;
    m_thumbnail = thumbnail;
}

int CMOXGraphicalHistoryNode::GetVersionNumber() const { return m_event ? VersionOf(m_event->GetVersion()) : 0; }

void CMOXGraphicalHistoryNode::InitNode() {
    VRQStyleDiagramBox(*this, 80);
    SetTextPen(QPen(QColor(0xFF525252u), 2));
}

QString CMOXGraphicalHistoryNode::ActionText(const CMOXEvent& event) {
    // A rollback of changes carries a second event that says how it was resolved, so its text
    // comes from the record itself. If the record is not of that class, the general description of
    // the type is used instead.
    if (event.GetEventType() == kMOXEventRollbackChanges)
        if (const auto* rollback = dynamic_cast<const CMOXEventRollbackChanges*>(&event)) {
            CZQString text;
            rollback->GetBasicDescriptionWithSubDescription(text);
            return ToQString(text);
        }
    return QString::fromUtf8(CMOXEvent::GetBasicDescription(event.GetEventType(), false));
}

QString CMOXGraphicalHistoryNode::ToolTipText(const CMOXEvent& event, const QFont& font) {
    // The comment is wrapped by measuring it in the given font, so the caller must pass the font
    // the tip is shown in; PopulateNodeData passes the tool tip font.
    const QString comment =
        CMOXGraphicalBranchTreeNode::WrapComment(ToShownQText(event.GetComment(), true), QFontMetrics(font), 384);
    return QStringLiteral("Version: ") + ToShownQString(event.GetVersion()) + QLatin1Char('\n') +
           QStringLiteral("Action: ") + ActionText(event) + QLatin1Char('\n') + QStringLiteral("User: ") +
           ToShownQString(event.GetUserName()) + QLatin1Char('\n') + QStringLiteral("- ") + comment;
}

void CMOXGraphicalHistoryNode::PopulateNodeData() {
    if (!m_event) return;
    SetText(ToShownQString(m_event->GetVersion()));
    setToolTip(VRQPlainToolTip(ToolTipText(*m_event, QToolTip::font())));
    // For a rollback of changes the icon follows the resolution event: if that event is a
    // check-in, the node gets the check-in icon. Without a resolution event the type stays as it
    // is and no icon is set.
    int type = m_event->GetEventType();
    if (type == kMOXEventRollbackChanges)
        if (const auto* rollback = dynamic_cast<const CMOXEventRollbackChanges*>(m_event))
            if (rollback->GetResolutionEvent()) type = rollback->GetResolutionEvent()->GetEventType();
    if (QPixmap* icon = IconForType(type)) SetIcon(icon->toImage());
}

// ---------------------------------------------------------------- branch row

CMOXGraphicalHistoryBranchItem::CMOXGraphicalHistoryBranchItem(CRepositoryFile* file, CMOXBranch* branch)
    : m_branch(branch), m_file(file) {
    // A null file is allowed and gives a row without nodes, which FindBranchItemByID uses for its
    // search key.
    BuildNodeList();
}

CMOXGraphicalHistoryBranchItem::~CMOXGraphicalHistoryBranchItem() {
    ClearNodeList();
    delete m_branch;
    delete m_file;
}

void CMOXGraphicalHistoryBranchItem::UpdateBranchItem(CRepositoryFile* file, CMOXBranch* branch) {
    // The nodes hold their own events and version records: they stay (and
    // so do the arrows of other rows that end at them), and the new file's
    // newer versions are added after them.
    delete m_branch;
    // The old objects are deleted before the new ones are stored, so the arguments must not be the
    // branch or file the row already holds.
    delete m_file;
    m_branch = branch;
    m_file = file;
    BuildNodeList();
}

// Works both for the first fill and for later growth. Without a file or an event list it returns
// at once and leaves the reload flag unchanged.
void CMOXGraphicalHistoryBranchItem::BuildNodeList() {
    if (!m_file || !m_file->GetEventList()) return;
    CMOXEventList events;
    // Moving the events into a local list lets the nodes take them over one by one, independent of
    // the file record's lifetime.
    events.StealEventsFromList(*m_file->GetEventList());
    m_file->SetEventList(nullptr);
    // Starting from the last node kept from an earlier call makes the first new version join it
    // with a band.
    CMOXGraphicalHistoryNode* previous = m_nodes.isEmpty() ? nullptr : m_nodes.last();
    for (uint32_t i = 1; i <= events.GetCount(); ++i) {
        CMOXEvent* event = events.FetchMOXEventAt(i);
        if (!event || !event->EventTypeCausesNewVersion()) continue;
        const int version = VersionOf(event->GetVersion());
        // Skips versions the row already has, as well as repeated or out-of-order ones. If the row
        // ends at version 4 and the file brings 3, 4, 5 and 6, only 5 and 6 become nodes. This
        // check is what keeps the numbers strictly rising.
        if (previous && version <= previous->GetVersionNumber()) continue;
        // The version record belongs to the file, which UpdateBranchItem may delete while the node
        // lives on, so the node gets its own clone. A version without a record gets null.
        const CMOXVersionInfo* info = m_file->GetVersions().FetchMOXVersionInfoForLocalVersion(event->GetVersion());
        events.AtPut(i, nullptr);  // the node takes it
        auto* node = new CMOXGraphicalHistoryNode(event, info ? info->Clone() : nullptr, this);
        QDateTime when;
        GetQDateTimeLocal(event->GetTimestamp(), when);
        // Counts by local calendar day: a new date starts at zero, so two versions made on the
        // same day leave 2 under that date.
        ++m_nodesPerDate[when.date()];
        if (previous) CreateHorizontalEdge(previous, node);
        m_nodes.append(node);
        previous = node;
    }
    // Frees the events that became no node; the slots of those handed over were set to null above
    // and are not freed twice.
    events.EmptyListAndDeleteContents();
    m_needsReload = false;
}

// Removes only arrows that start in this row. Arrows from other rows that end at its nodes belong
// to those rows and are left alone.
void CMOXGraphicalHistoryBranchItem::ClearCrossBranchEdgeList() {
    while (!m_crossBranchEdges.isEmpty()) {
        CVRQGraphicsEdge* edge = m_crossBranchEdges.takeLast();
        // The start node also lists the edge, so the entry must go before the delete or the node
        // would keep a dangling pointer.
        if (edge->GetSourceNode()) edge->GetSourceNode()->GetEdges().removeAll(edge);
        if (edge->scene()) edge->scene()->removeItem(edge);
        delete edge;
    }
}

// Edges go before nodes because detaching an edge reads its start node. The file's events were
// already consumed, so the row stays empty until UpdateBranchItem supplies a newly read file.
void CMOXGraphicalHistoryBranchItem::ClearNodeList() {
    ClearCrossBranchEdgeList();
    while (!m_horizontalEdges.isEmpty()) {
        CVRQGraphicsEdge* edge = m_horizontalEdges.takeLast();
        if (edge->GetSourceNode()) edge->GetSourceNode()->GetEdges().removeAll(edge);
        if (edge->scene()) edge->scene()->removeItem(edge);
        delete edge;
    }
    while (!m_nodes.isEmpty()) {
        CMOXGraphicalHistoryNode* node = m_nodes.takeLast();
        if (node->scene()) node->scene()->removeItem(node);
        delete node;
    }
    // The counts must be reset with the nodes, or a later rebuild would add to the old numbers.
    m_nodesPerDate.clear();
}

void CMOXGraphicalHistoryBranchItem::ClearNodeSelection() {
    for (CMOXGraphicalHistoryNode* node : m_nodes) node->setSelected(false);
}

CVRQGraphicsEdge* CMOXGraphicalHistoryBranchItem::CreateHorizontalEdge(CMOXGraphicalHistoryNode* from,
                                                                      CMOXGraphicalHistoryNode* to) {
    if (!from || !to) return nullptr;
    auto* edge = new CVRQGraphicsEdge(from, to);
    edge->SetArrowStyle(1);  // no head
    edge->SetLineKind(0);
    const QColor colour(0xFFFEEED9u);
    edge->setBrush(QBrush(colour));
    edge->setPen(QPen(colour, 14));
    // The negative Z value puts the band beneath items at the default Z of 0, so it does not cover
    // them.
    edge->setZValue(-2);
    // The edge is entered both on its start node and in the row's list; ClearNodeList undoes both,
    // and the row's list is the one that owns it.
    from->AddEdge(edge);
    m_horizontalEdges.append(edge);
    return edge;
}

CVRQGraphicsEdge* CMOXGraphicalHistoryBranchItem::CreateCrossBranchEdge(int sourceVersion,
                                                                       CMOXGraphicalHistoryNode* target,
                                                                       eCrossBranchEdgeType type) {
    if (sourceVersion < 1 || m_nodes.size() < sourceVersion || !target) return nullptr;
    // Numbers rise strictly, so counting from version 1, a version stands at index number minus
    // one or earlier if there are gaps. With nodes 1, 3 and 4 and source version 3, the search
    // starts at index 2 (version 4) and steps back to index 1.
    int at = sourceVersion - 1;
    while (at > 0 && m_nodes.at(at)->GetVersionNumber() > sourceVersion) --at;
    CMOXGraphicalHistoryNode* source = m_nodes.at(at);
    // The search stops at the nearest version not above the wanted one, which may be a different
    // one: with nodes 1, 3 and 4, a request for 2 ends at version 1 and draws no arrow.
    if (source->GetVersionNumber() != sourceVersion) return nullptr;
    // The style is settled before the edge is allocated, so an unknown kind returns with nothing
    // to free.
    Qt::PenStyle style;
    switch (type) {
        case kCrossBranchEdgePromote:
            style = Qt::SolidLine;
            break;
        case kCrossBranchEdgeAddFromBranch:
            style = Qt::DotLine;
            break;
        case kCrossBranchEdgeDuplicateChanges:
            style = Qt::DashDotLine;
            break;
        default:
            return nullptr;
    }
    auto* edge = new CVRQGraphicsEdge(source, target);
    edge->SetArrowStyle(0);
    edge->SetLineKind(1);
    edge->SetLineStyle(style);
    edge->setPen(QPen(QColor(0xFF828282u), 2));
    source->AddEdge(edge);
    m_crossBranchEdges.append(edge);
    return edge;
}

// Only types that name a version on another branch as their origin yield an arrow.
// kMOXEventPromoted therefore has an icon but gives -1 here.
int CMOXGraphicalHistoryBranchItem::CrossBranchEdgeTypeOf(int eventType) {
    switch (eventType) {
        case kMOXEventAddedFromBranch:
        case kMOXEventRebased:
        case kMOXEventRebasedWithMerge:
            return kCrossBranchEdgeAddFromBranch;
        case kMOXEventPromotedFromBranchWithMerge:
        case kMOXEventPromotedFromBranchWithoutMerge:
            return kCrossBranchEdgePromote;
        case kMOXEventDuplicateChanges:
            return kCrossBranchEdgeDuplicateChanges;
        default:
            return -1;
    }
}

uint32_t CMOXGraphicalHistoryBranchItem::GetSourceBranchIdForCrossBranchEvent(const CMOXBranchList* branches,
                                                                             const CMOXBranch* branch,
                                                                             const CMOXEvent* event,
                                                                             const CMOXVersionInfo* info) {
    constexpr uint32_t kNone = 0xFFFFFFFFu;
    if (!event) return kNone;
    switch (event->GetEventType()) {
        case kMOXEventAddedFromBranch:
        case kMOXEventRebased:
        case kMOXEventRebasedWithMerge:
            if (!branch || !dynamic_cast<const CMOXEventAddedFromBranch*>(event)) return kNone;
            // Additions from a branch and rebases are taken to come from the parent, so the id is
            // read from the node's own branch and not from the event.
            return branch->m_parentBranchID;
        case kMOXEventPromotedFromBranchWithMerge:
        case kMOXEventPromotedFromBranchWithoutMerge: {
            const auto* from = dynamic_cast<const CMOXEventAddedFromBranch*>(event);
            if (!from) return kNone;
            // A marked version record gives the other branch by id, and this takes precedence over
            // the name search below.
            if (info && info->HasFlag(CMOXVersionInfo::kPromotedOnward)) return info->m_alternateBranchID;
            // The event itself holds only a branch name, so the first branch with that name wins.
            // The caller passes the full branch list here, and whether the branch is checked is
            // tested afterwards.
            for (uint32_t i = 1; branches && i <= branches->GetCount(); ++i) {
                const CMOXBranch* candidate = branches->FetchMOXBranchAt(i);
                if (candidate && candidate->m_name.Compare(from->GetBranchName(), false) == 0)
                    return candidate->GetDBRecordID();
            }
            return kNone;
        }
        case kMOXEventDuplicateChanges: {
            const auto* duplicate = dynamic_cast<const CMOXEventDuplicateChanges*>(event);
            return duplicate ? duplicate->GetSourceBranchID() : kNone;
        }
        default:
            return kNone;
    }
}

namespace {
bool ListHoldsBranch(const CMOXBranchList* list, uint32_t id) {
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
        if (const CMOXBranch* branch = list->FetchMOXBranchAt(i))
            if (branch->GetDBRecordID() == id) return true;
    return false;
}
}  // namespace

// Existing arrows are not looked for, so a second call without clearing would draw them twice.
// Since the new arrows land in other rows, call ClearCrossBranchEdgeList on the rows before the
// first of these calls, not in between, or arrows just made are lost.
void CMOXGraphicalHistoryBranchItem::BuildCrossBranchEdges(const CMOXGraphicalHistoryBranchItemList* items,
                                                           const CMOXBranchList* checked,
                                                           const CMOXBranchList* allBranches) {
    if (!items || !checked || !allBranches) return;
    for (CMOXGraphicalHistoryNode* node : m_nodes) {
        const CMOXEvent* event = node->GetEvent();
        if (!event) continue;
        const int type = CrossBranchEdgeTypeOf(event->GetEventType());
        if (type < 0) continue;
        const uint32_t source =
            GetSourceBranchIdForCrossBranchEvent(allBranches, m_branch, event, node->GetVersionInfo());
        // An arrow needs both ends on the diagram, so a source that is unknown or not checked is
        // passed over.
        if (source == 0xFFFFFFFFu || !ListHoldsBranch(checked, source)) continue;
        CMOXGraphicalHistoryBranchItem* row = items->FindBranchItemByID(source);
        if (!row) continue;
        // The duplicate kind needs its own record; the other kinds share theirs.
        if (type == kCrossBranchEdgeDuplicateChanges ? !dynamic_cast<const CMOXEventDuplicateChanges*>(event)
                                                     : !dynamic_cast<const CMOXEventAddedFromBranch*>(event))
            continue;
        const auto* from = static_cast<const CMOXEventAddedFromBranch*>(event);
        // The source row makes and keeps the arrow. If this node was promoted from version "3" of
        // another branch, that branch's row draws it from its node 3 to this node; without such a
        // node nothing is drawn.
        row->CreateCrossBranchEdge(VersionOf(from->GetBranchVersion()), node, static_cast<eCrossBranchEdgeType>(type));
    }
}

void CMOXGraphicalHistoryBranchItem::GetListOfNodesMissingThumbnails(CZQStringList& versions) const {
    versions.EmptyListAndDeleteContents();
    for (const CMOXGraphicalHistoryNode* node : m_nodes)
        if (node->GetEvent() && !node->GetThumbnail()) versions.AddStringToList(node->GetEvent()->GetVersion());
}

// Entry i of one list belongs to entry i of the other, and the loop ends with the shorter list.
// Entries with a missing text or thumbnail, or a version below 1, are skipped.
void CMOXGraphicalHistoryBranchItem::SetThumbnailsFromList(const CVRThumbnailList& thumbnails,
                                                           const CZQStringList& versions) {
    for (uint32_t i = 1; i <= thumbnails.GetCount() && i <= versions.GetCount(); ++i) {
        const CZQString* text = versions.GetStringAt(i);
        const int version = text ? VersionOf(*text) : 0;
        const CVRThumbnail* thumbnail = thumbnails.GetThumbnailAt(i);
        if (version <= 0 || m_nodes.size() < version || !thumbnail) continue;
        CMOXGraphicalHistoryNode* node = m_nodes.at(version - 1);
        // Confirms the number, so that a thumbnail never lands on the node of another version.
        if (node->GetVersionNumber() != version) continue;
        // The node deletes its thumbnail, while the incoming list is const and keeps its own, so
        // the node must be given a separate copy.
        auto* copy = new CVRThumbnail;
        thumbnail->Clone(*copy);
        node->SetThumbnail(copy);
    }
}

// ---------------------------------------------------------------- list

CMOXGraphicalHistoryBranchItemList::CMOXGraphicalHistoryBranchItemList() = default;

CMOXGraphicalHistoryBranchItemList::~CMOXGraphicalHistoryBranchItemList() { EmptyListAndDeleteContents(); }

// The record id is the sort and search key, so UpdateBranchItem on a listed row must bring a
// branch with the same id, or the order no longer fits. Items lacking a branch fall back to the
// base comparison.
CompareResult CMOXGraphicalHistoryBranchItemList::Compare(void* a, void* b) const {
    auto* left = static_cast<CMOXGraphicalHistoryBranchItem*>(a);
    auto* right = static_cast<CMOXGraphicalHistoryBranchItem*>(b);
    if (!left || !right || !left->GetBranch() || !right->GetBranch()) return USortedList::Compare(a, b);
    return CompareULongIntegers(left->GetBranch()->GetDBRecordID(), right->GetBranch()->GetDBRecordID());
}

// Success is judged by whether the count grew by one. On false the list has not taken the item,
// and it remains the caller's to delete.
bool CMOXGraphicalHistoryBranchItemList::AddBranchItemToList(CMOXGraphicalHistoryBranchItem* item) {
    if (!item) return false;
    const uint32_t before = m_itemCount;
    Insert(item);
    return m_itemCount == before + 1;
}

const CMOXGraphicalHistoryBranchItem* CMOXGraphicalHistoryBranchItemList::FetchBranchItemAt(uint32_t index) const {
    return static_cast<const CMOXGraphicalHistoryBranchItem*>(At(index));
}

CMOXGraphicalHistoryBranchItem* CMOXGraphicalHistoryBranchItemList::FetchNonConstBranchItemAt(uint32_t index) const {
    return static_cast<CMOXGraphicalHistoryBranchItem*>(At(index));
}

CMOXGraphicalHistoryBranchItem* CMOXGraphicalHistoryBranchItemList::FindBranchItemByID(uint32_t branchID) const {
    // The search needs a whole row as its key. The branch is allocated on the heap because the
    // probe's destructor deletes it, and the null file keeps the probe from building nodes.
    auto* probeBranch = new CMOXBranch;
    probeBranch->SetDBRecordID(branchID);
    CMOXGraphicalHistoryBranchItem probe(nullptr, probeBranch);
    const uint32_t index = GetItemIndex(&probe);
    // Indexes start at 1, so 0 means that no row has this branch id.
    return index == 0 ? nullptr : FetchNonConstBranchItemAt(index);
}

void CMOXGraphicalHistoryBranchItemList::EmptyListAndDeleteContents() {
    // The list stores untyped pointers, so the rows must be cast back for their destructors to run
    // and release nodes, edges, branch and file.
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete static_cast<CMOXGraphicalHistoryBranchItem*>(At(i));
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}
