/*
 * Holds repository events as a flat list of rows, turns them into column texts and decides which
 * rows a view shows and in what order. AddEventsToModel moves the containers out of a fetched list
 * into row items and gathers the users and event types offered as filters. The proxy holds the
 * chosen filters, but the tests live in the row item, which reads them back from the proxy. User
 * filtering and most sorting compare the text that Text returns, so a change there changes them
 * too.
 */
#include "gui/panes/history/CMOXRepositoryHistoryModel.h"

#include <vector>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventContainer.h"
#include "records/CMOXEventKinds.h"

// Doubles as a value: the proxy starts with it, and NeedToShowItem treats exactly this text, like
// an empty one, as no user filter.
const char* const g_pszAllUsers = "All Users";

namespace {

// Must stay in the order of the column constants, since headerData picks a title by section
// number.
const char* const kColumnTitles[CMOXRepositoryHistoryModel::kColumnCount] = {
    "Timestamp", "User",          "Repository Path",    "File Name",     "Version", "Action",
    "Comments",  "Changelist",    "Destination Branch", "Source Branch", "Label"};

QString BranchOf(const CMOXEvent& event) {
    if (auto* to = dynamic_cast<const CMOXEventAddedToBranch*>(&event)) return ToShownQString(to->GetBranchName());
    if (auto* from = dynamic_cast<const CMOXEventAddedFromBranch*>(&event)) return ToShownQString(from->GetBranchName());
    return QString();
}

QString DestinationBranch(const CMOXEvent& event) {
    const int type = event.GetEventType();
    return type == 2 || type == 12 ? BranchOf(event) : QString();
}

QString SourceBranch(const CMOXEvent& event) {
    // The cast is checked as well as the type because BranchOf also accepts an added to branch
    // event, whose branch is a destination and would be wrong in this column.
    switch (event.GetEventType()) {
        case 3: case 5: case 6: case 13: case 14: case 35:
            return dynamic_cast<const CMOXEventAddedFromBranch*>(&event) ? BranchOf(event) : QString();
        default:
            return QString();
    }
}

}  // namespace

// The row takes ownership of the container, and with it of the event that GetEvent hands out.
CMOXRepositoryHistoryModelItem::CMOXRepositoryHistoryModelItem(CVRQAbstractModelItem* parent,
                                                               CMOXEventContainer* container)
    : CVRQAbstractModelItem(parent), m_container(container) {}

CMOXRepositoryHistoryModelItem::~CMOXRepositoryHistoryModelItem() = default;

const CMOXEvent* CMOXRepositoryHistoryModelItem::GetEvent() const {
    return m_container ? m_container->GetEvent() : nullptr;
}

// A row without an event is blank in every column, even in the path and file name that come from
// the container.
QString CMOXRepositoryHistoryModelItem::Text(int column) const {
    const CMOXEvent* event = GetEvent();
    if (!event) return QString();
    switch (column) {
        case CMOXRepositoryHistoryModel::kColumnTimestamp: {
            CZQString when;
            return ToQString(event->GetTimestamp().GetShortDateTimeLocal(when));
        }
        case CMOXRepositoryHistoryModel::kColumnUser:
            return ToShownQString(event->GetUserName());
        case CMOXRepositoryHistoryModel::kColumnRepositoryPath:
            return ToShownQString(m_container->GetRepository());
        case CMOXRepositoryHistoryModel::kColumnFileName:
            return ToShownQString(m_container->GetFileName());
        case CMOXRepositoryHistoryModel::kColumnVersion:
            // Version "0" is shown as blank, though sorting still counts it as 0.
            return event->GetVersion() == "0" ? QString() : ToShownQString(event->GetVersion());
        case CMOXRepositoryHistoryModel::kColumnAction:
            return QString::fromUtf8(CMOXEvent::GetBasicDescription(event->GetEventType(), false));
        case CMOXRepositoryHistoryModel::kColumnComments: {
            return ToShownQLine(event->GetComment()).trimmed();
        }
        case CMOXRepositoryHistoryModel::kColumnChangelist:
            return ToShownQString(event->GetChangelistName());
        case CMOXRepositoryHistoryModel::kColumnDestinationBranch:
            return DestinationBranch(*event);
        case CMOXRepositoryHistoryModel::kColumnSourceBranch:
            return SourceBranch(*event);
        case CMOXRepositoryHistoryModel::kColumnLabel:
            return ToShownQString(event->GetLabel());
        default:
            return QString();
    }
}

QVariant CMOXRepositoryHistoryModelItem::Data(int column, int role) const {
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return Text(column);
        case Qt::UserRole:
            // Both pointers are stored as void*, so a reader must take out a void* and cast it to
            // the type that belongs to the role. The row keeps ownership.
            return QVariant::fromValue<void*>(const_cast<CMOXEventContainer*>(m_container.get()));
        case Qt::UserRole + 1:
            return QVariant::fromValue<void*>(const_cast<CMOXEvent*>(GetEvent()));
        default:
            return QVariant();
    }
}

// Both filters must pass. For the action, -1 lets everything through, 0 means events that change a
// file, and any other number must equal the event type, so 12 keeps only type 12. A row without an
// event passes any action but is hidden by a user filter, because its user text is empty.
bool CMOXRepositoryHistoryModelItem::NeedToShowItem(const CVRQAbstractSortFilterProxyModel* base) {
    auto* proxy = dynamic_cast<const CMOXRepositoryHistorySortFilterProxyModel*>(base);
    if (!proxy) return false;
    const QString& user = proxy->GetUserFilter();
    if (!user.isEmpty() && user != QLatin1String(g_pszAllUsers) &&
        Text(CMOXRepositoryHistoryModel::kColumnUser).compare(user, Qt::CaseInsensitive) != 0)
        return false;
    const int action = proxy->GetActionFilter();
    const CMOXEvent* event = GetEvent();
    if (action == -1 || !event) return true;
    if (action == 0) return m_container->GetFileID() != CMOXEventContainer::kNoID && event->EventTypeCausesFileChange();
    return static_cast<int>(event->GetEventType()) == action;
}

// Returns a comparison result, not a yes or no: 0 when there is nothing to compare, 1 when the
// other item is not a history row. The limit 10 is the last of the eleven columns, so a new column
// needs it raised to be sortable.
int CMOXRepositoryHistoryModelItem::LessThanByColumn(int column, const CVRQAbstractModelItem* base) const {
    if (column > 10 || !base) return 0;
    auto* other = dynamic_cast<const CMOXRepositoryHistoryModelItem*>(base);
    if (!other) return 1;
    const CMOXEvent* mine = GetEvent();
    const CMOXEvent* theirs = other->GetEvent();
    // Dates are compared as dates because their shown text need not sort by time. A row without an
    // event takes part with a default date.
    if (column == CMOXRepositoryHistoryModel::kColumnTimestamp)
        return CompareByCVRDateTime(mine ? mine->GetTimestamp() : CVRDateTime(),
                                    theirs ? theirs->GetTimestamp() : CVRDateTime(), true);
    // Compared as numbers, since as text "10" would come before "9".
    if (column == CMOXRepositoryHistoryModel::kColumnVersion)
        return CompareByInteger(mine ? mine->GetVersion().AtoI() : 0, theirs ? theirs->GetVersion().AtoI() : 0);
    return CompareByQString(Text(column), other->Text(column), Qt::CaseInsensitive);
}

CMOXRepositoryHistoryModel::CMOXRepositoryHistoryModel(QObject* parent) : CVRQAbstractModel(parent) {}

int CMOXRepositoryHistoryModel::columnCount(const QModelIndex&) const { return kColumnCount; }

QVariant CMOXRepositoryHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The section test also guards the title array against an index outside it.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return QVariant();
    return QString::fromUtf8(kColumnTitles[section]);
}

// Adds to the rows already there; a caller that wants a fresh list calls Clear first. The
// containers are taken out of the list passed in, and the returned index is always invalid.
QModelIndex CMOXRepositoryHistoryModel::AddEventsToModel(CMOXEventContainerList& containers) {
    // The containers first, the last first: the views are told of the rows
    // that come, not of the list's empty places.
    std::vector<CMOXEventContainer*> taken;
    taken.reserve(containers.GetCount());
    // Places in the list count from 1, so A, B, C become the rows C, B, A. A place that yields
    // null is skipped.
    for (uint32_t i = containers.GetCount(); i >= 1; --i)
        if (CMOXEventContainer* container = containers.TakeEventContainerAt(i)) taken.push_back(container);
    const int count = static_cast<int>(taken.size());
    // Qt wants the exact first and last new row: with 5 rows present and 3 taken, that is 5 to 7.
    // With none taken there is no valid range, hence the test here and at the end.
    if (count > 0) beginInsertRows(QModelIndex(), rowCount(), rowCount() + count - 1);
    for (CMOXEventContainer* container : taken) {
        if (const CMOXEvent* event = container->GetEvent()) {
            // As the user column shows it, which the user filter compares.
            const QString user = ToShownQString(event->GetUserName());
            // Ignores case as the filter does, so a user is offered once, in the spelling met
            // first. Prepending puts the latest found in front: ann, bob, Ann gives bob, ann.
            if (!m_users.contains(user, Qt::CaseInsensitive)) m_users.prepend(user);
            const int type = static_cast<int>(event->GetEventType());
            if (!m_eventTypes.contains(type)) m_eventTypes.prepend(type);
        }
        new CMOXRepositoryHistoryModelItem(GetRootItem(), container);
    }
    if (count > 0) endInsertRows();
    return QModelIndex();
}

// The invalid index stands for the root, so this drops the whole list rather than one row.
void CMOXRepositoryHistoryModel::Clear() { DeleteNodeAtIndex(QModelIndex()); }

CMOXRepositoryHistorySortFilterProxyModel::CMOXRepositoryHistorySortFilterProxyModel(
    QObject* parent, CMOXRepositoryHistoryModel* source, QTreeView* view)
    : CVRQTreeViewSortFilterProxyModel(parent, source, view),
      m_historyModel(source),
      m_userFilter(QString::fromUtf8(g_pszAllUsers)) {}

// Drawn from the model, not from the rows that pass the filter, so the other users remain on offer
// while one is selected.
QStringList CMOXRepositoryHistorySortFilterProxyModel::GetFilterableUserList() const {
    return m_historyModel ? m_historyModel->GetUserList() : QStringList();
}

QList<int> CMOXRepositoryHistorySortFilterProxyModel::GetFilterableActionList() const {
    return m_historyModel ? m_historyModel->GetEventTypeList() : QList<int>();
}
