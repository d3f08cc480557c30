/*
 * Holds the events of code reviews as a two-level tree, with a container for each review and its
 * events below, and supplies their cell texts and sort order. UpdateHistoryForCodeReview finds or
 * makes the container, which then moves the events it lacks out of the caller's list into new
 * rows. An event row owns its event and prepares its date and notes texts when the event is set,
 * so painting does not format them again. A proxy picks out one review by mainline name and id and
 * shows no rows while no review is set.
 */
#include "gui/review/CMOXCodeReviewHistoryModel.h"

#include <QCoreApplication>
#include <string>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "records/CMOXCodeReviewEvent.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewHistory", text); }

// U+2026 and U+200F: what a cut text ends with.
const char kEllipsis[] = "\xE2\x80\xA6\xE2\x80\x8F";

// The newest event kind the history names.
constexpr int32_t kLastEventKind = CMOXCodeReviewEvent::kMoveComment;

QString ActionText(int32_t kind) {
    // Kinds outside the known range give an empty text, so a newer kind shows as a blank action
    // cell. Sorting by action uses the same text.
    if (kind < 0 || kind > kLastEventKind) return QString();
    CZQString text;
    CMOXCodeReviewEvent::GetEventTypeText(kind, text);
    return ToQString(text);
}

}  // namespace

// The column titles, built once.
const QString kHistoryTitles[] = {Tr(CODEREVIEWHISTORYCOL_TIMESTAMP), Tr(CODEREVIEWHISTORYCOL_USER),
                                  Tr(CODEREVIEWHISTORYCOL_ACTION), Tr(CODEREVIEWHISTORYCOL_DUEDATE),
                                  Tr(CODEREVIEWHISTORYCOL_NOTES)};

// ---- containers ----

bool CMOXCodeReviewEventContainerModelItem::IsFor(const CZQString& mainline, uint32_t reviewID) const {
    // Both parts are needed to identify a review, as the lookup treats equal ids under different
    // mainlines as different reviews. The cheap id test runs first.
    return m_reviewID == reviewID && m_mainlineName.Compare(mainline, false) == 0;
}

CMOXCodeReviewEventModelItem* CMOXCodeReviewEventContainerModelItem::FindCodeReviewEventModelItem(
    const CMOXCodeReviewEvent& event) const {
    // A linear search by record id. The cast relies on a container having nothing but event items
    // as children; items without an event are passed over.
    for (int row = 0; row < ChildCount(); ++row) {
        auto* item = static_cast<CMOXCodeReviewEventModelItem*>(ChildItem(row));
        if (item->GetEvent() && item->GetEvent()->GetDBRecordID() == event.GetDBRecordID()) return item;
    }
    return nullptr;
}

void CMOXCodeReviewEventContainerModelItem::UpdateCodeReviewEvents(CMOXCodeReviewEventList& events) {
    // From the last to the first, so that taking one out moves none not yet seen.
    for (uint32_t i = events.GetCount(); i >= 1; --i) {
        // With events 10, 11 and 12 in the list and 11 already shown, 12 is taken, 11 is left and
        // 10 is taken, so the list ends as just 11. If the list holds the same id twice, the later
        // entry gets the row and the earlier one stays behind.
        CMOXCodeReviewEvent* event = events.FetchCodeReviewEventAtNonConst(i);
        if (!event || FindCodeReviewEventModelItem(*event)) continue;
        // The event leaves the list before the new item takes it, so that it has one owner. The
        // item attaches itself to this container, which is why the result of new is not kept.
        events.RemoveItemsAt(1, i);
        new CMOXCodeReviewEventModelItem(this, event);
    }
}

// ---- events ----

CMOXCodeReviewEventModelItem::CMOXCodeReviewEventModelItem(CVRQAbstractModelItem* parent, CMOXCodeReviewEvent* event)
    : CMOXCodeReviewHistoryModelItem_Base(parent, kItemEvent) {
    SetEventObject(event);
}

CMOXCodeReviewEventModelItem::~CMOXCodeReviewEventModelItem() = default;

void CMOXCodeReviewEventModelItem::SetEventObject(CMOXCodeReviewEvent* event) {
    // Takes ownership, so the event must be heap-allocated and have no other owner. The old event
    // is freed here, and the cached texts are cleared at once so that a null event leaves none of
    // its texts behind.
    m_event.reset(event);
    m_timeText.clear();
    m_dueDateText.clear();
    m_notesText.clear();
    m_notesToolTip.clear();
    if (!event) return;
    const CZQString& notes = event->m_notes;
    const std::string bytes(notes.GetSafeStringPtr(), notes.GetLength());
    // Cut at the first carriage return, then what is left at its first line feed.
    size_t cut = bytes.find('\r');
    // Together these lines pick whichever line break comes first. In "ab\r\ncd" the carriage
    // return at 2 comes before the feed at 3, so the cut is 2 and "ab" remains; in "a\nb\rc" the
    // feed at 1 wins over the return at 3. When there is no feed, find gives npos, the largest
    // value, and the cut stays.
    if (cut == std::string::npos) cut = bytes.find('\n');
    else if (const size_t feed = bytes.find('\n'); feed < cut) cut = feed;
    if (cut != std::string::npos) {
        CZQString first(bytes.substr(0, cut).c_str());
        // The notes' first line as it shows, then the client's own mark.
        m_notesText = ToShownQText(first, false) + QStringLiteral(" ") + QString::fromUtf8(kEllipsis);
    } else {
        m_notesText = ToShownQText(notes, false);
    }
    // The whole notes are the cell's tooltip, cut or not.
    m_notesToolTip = ToQString(notes);
    CZQString text;
    // A date that is not set leaves its text empty, giving a blank cell.
    if (event->m_timestamp.IsDateTimeSet()) m_timeText = ToQString(event->m_timestamp.GetShortDateTimeLocal(text));
    if (event->m_dueDate.IsDateTimeSet()) m_dueDateText = ToQString(event->m_dueDate.GetShortDateLocal(text));
}

QVariant CMOXCodeReviewEventModelItem::Data(int column, int role) const {
    if (!m_event) return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (column) {
        case CMOXCodeReviewHistoryModel::kColTimestamp: return m_timeText;
        case CMOXCodeReviewHistoryModel::kColUser: return ToShownQString(m_event->m_user);
        case CMOXCodeReviewHistoryModel::kColAction: return ActionText(m_event->m_kind);
        case CMOXCodeReviewHistoryModel::kColDueDate: return m_dueDateText;
        case CMOXCodeReviewHistoryModel::kColNotes: return m_notesText;
        default: return QVariant();
        }
    }
    // Hands out the bare event pointer, still owned by this item. It is valid until the item is
    // deleted or given another event.
    if (role == Qt::UserRole) return QVariant::fromValue(static_cast<void*>(m_event.get()));
    if (role == Qt::ToolTipRole && column == CMOXCodeReviewHistoryModel::kColNotes && !m_notesToolTip.isEmpty())
        return m_notesToolTip;
    return QVariant();
}

// Compares the date columns by their date values, not by the cell texts, whose order would depend
// on the date format. Notes compare by the first line shown, so a difference further down does not
// count. Zero means no order: an equal value, another kind of item, an item without an event or an
// unknown column.
int CMOXCodeReviewEventModelItem::LessThanByColumn(int column, const CVRQAbstractModelItem* other) const {
    const auto* base = dynamic_cast<const CMOXCodeReviewHistoryModelItem_Base*>(other);
    if (!base || base->GetItemType() != kItemEvent) return 0;
    const auto* that = static_cast<const CMOXCodeReviewEventModelItem*>(other);
    if (!m_event || !that->m_event) return 0;
    switch (column) {
    case CMOXCodeReviewHistoryModel::kColTimestamp:
        return CompareByCVRDateTime(m_event->m_timestamp, that->m_event->m_timestamp, true);
    case CMOXCodeReviewHistoryModel::kColUser: return CompareByString(m_event->m_user, that->m_event->m_user, true);
    case CMOXCodeReviewHistoryModel::kColAction:
        return CompareByQString(ActionText(m_event->m_kind), ActionText(that->m_event->m_kind), Qt::CaseInsensitive);
    case CMOXCodeReviewHistoryModel::kColDueDate:
        return CompareByCVRDateTime(m_event->m_dueDate, that->m_event->m_dueDate, true);
    case CMOXCodeReviewHistoryModel::kColNotes:
        return CompareByQString(m_notesText, that->m_notesText, Qt::CaseInsensitive);
    default: return 0;
    }
}

// ---- the model ----

QVariant CMOXCodeReviewHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The section is checked against the column count because it indexes kHistoryTitles, whose
    // entries must stay in the order of the Column enum.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    if (section < 0 || section >= kColumnCount) return QVariant();
    return kHistoryTitles[section];
}

CMOXCodeReviewEventContainerModelItem* CMOXCodeReviewHistoryModel::FindContainerModelItem(const CZQString& mainline,
                                                                                          uint32_t reviewID) const {
    CVRQRootModelItem* root = GetRootItem();
    // Tolerates a null root, for which it finds nothing. The cast relies on the root having
    // containers as its only children.
    for (int row = 0; root && row < root->ChildCount(); ++row) {
        auto* container = static_cast<CMOXCodeReviewEventContainerModelItem*>(root->ChildItem(row));
        if (container->IsFor(mainline, reviewID)) return container;
    }
    return nullptr;
}

QModelIndex CMOXCodeReviewHistoryModel::GetRootIndexForCodeReview(const CZQString& mainline,
                                                                   uint32_t reviewID) const {
    return GetIndexForModelItem(FindContainerModelItem(mainline, reviewID));
}

QModelIndex CMOXCodeReviewHistoryModel::UpdateHistoryForCodeReview(const CZQString& mainline, uint32_t reviewID,
                                                                    CMOXCodeReviewEventList& events) {
    CMOXCodeReviewEventContainerModelItem* container = FindContainerModelItem(mainline, reviewID);
    if (!container) {
        // The new container is appended, so its row is the current child count. That row has to be
        // announced before the constructor attaches the item to the root.
        const int row = GetRootItem()->ChildCount();
        beginInsertRows(QModelIndex(), row, row);
        container = new CMOXCodeReviewEventContainerModelItem(GetRootItem(), mainline, reviewID);
        endInsertRows();
    }
    container->UpdateCodeReviewEvents(events);
    return GetRootIndexForCodeReview(mainline, reviewID);
}

QModelIndex CMOXCodeReviewHistoryModel::ClearHistoryForCodeReview(const CZQString& mainline, uint32_t reviewID) {
    QModelIndex result;
    if (mainline.IsEmpty() || reviewID == CMOXCodeReviewHistorySortFilterProxyModel::kNoReview) return result;
    CVRQRootModelItem* root = GetRootItem();
    for (int row = 0; row < root->ChildCount();) {
        auto* container = static_cast<CMOXCodeReviewEventContainerModelItem*>(root->ChildItem(row));
        if (!container->IsFor(mainline, reviewID)) {
            // The row advances just when nothing was removed, since after a removal the next
            // container moves up into the same row.
            ++row;
            continue;
        }
        // Read before the removal, while the row still leads to this container.
        result = index(row, 0);
        beginRemoveRows(QModelIndex(), row, row);
        // Detached between the begin and end calls, so the row count changes when views expect it;
        // the container is deleted after they have been told.
        root->TakeChild(row);
        endRemoveRows();
        delete container;
    }
    return result;
}

// ---- the proxy ----

QModelIndex CMOXCodeReviewHistorySortFilterProxyModel::GetSourceRootIndex() {
    // A source of another class gives null and so an invalid index, the same answer as for a
    // review that has not been loaded.
    auto* model = qobject_cast<CMOXCodeReviewHistoryModel*>(sourceModel());
    return model ? model->GetRootIndexForCodeReview(m_mainlineName, m_reviewID) : QModelIndex();
}

bool CMOXCodeReviewHistorySortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // Without this test an unset review would leave the decision to the base class, with an
    // invalid source root index from above.
    if (m_reviewID == kNoReview) return false;
    return CVRQTreeViewSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}
