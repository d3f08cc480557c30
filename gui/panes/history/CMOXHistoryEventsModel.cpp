/*
 * Turns file history replies into a tree of rows for a Qt view, with a proxy that sorts and
 * filters them. RequestItemHistory hangs the top history on a hidden root item, and
 * ExpandChildItemHistory hangs the history of a source branch on the row the user opens. An item
 * owns the reply its children's events live in, so the children must go before the reply does. The
 * proxy gets at items, events and replies through custom roles and shares the helpers that produce
 * the cell texts. Reading the thumbnail roles can signal that an image is needed, and
 * FetchMoreThumbnails fills such images in.
 */
#include "gui/panes/history/CMOXHistoryEventsModel.h"

#include <QColor>
#include <QHeaderView>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CVRThumbnailQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXState.h"
#include "records/CRepositoryFile.h"
#include "records/CMOXUserDetail.h"
#include "records/CVRThumbnailList.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// Also what GetAuthorIDForVersion returns when it finds nobody, so its callers must test for it
// before they use the id.
constexpr uint32_t kNoUser = 0xFFFFFFFFu;
// Width and height both at this value mark a thumbnail that still has to be fetched.
constexpr uint32_t kNoThumbnail = 0xFFFFFFFFu;
// The filter texts are compared with these exactly, case included; any other text counts as a
// user's name or a particular action.
const char kAllUsers[] = "All Users";
const char kAllActions[] = "All Actions";
const char kFileContentsChanged[] = "File contents changed";

int TypeOf(const CMOXEvent& event) { return static_cast<int>(event.GetEventType()); }

// The three sets nest. Types 3, 5, 6, 13 and 14 can be opened into their source branch; 35 names a
// source branch but has no children; 12 has a branch version, although its branch is the
// destination.
bool ComesFromBranch(int type) { return type == 3 || type == 5 || type == 6 || type == 13 || type == 14; }
bool HasSourceBranch(int type) { return ComesFromBranch(type) || type == 35; }
bool HasBranchVersion(int type) { return HasSourceBranch(type) || type == 12; }

// Null for an event of another class. Callers test the type as well, because the same class serves
// events whose branch is the source and events whose branch is the destination.
const CMOXEventAddedFromBranch* FromBranch(const CMOXEvent& event) {
    return dynamic_cast<const CMOXEventAddedFromBranch*>(&event);
}

QString SourceBranch(const CMOXEvent& event) {
    const CMOXEventAddedFromBranch* from = FromBranch(event);
    return from && HasSourceBranch(TypeOf(event)) ? ToShownQString(from->GetBranchName()) : QString();
}

// Type 12 keeps its destination in the field that holds the source for other types, while type 2
// has a class of its own. For the rest the text is empty.
QString DestinationBranch(const CMOXEvent& event) {
    if (TypeOf(event) == 12)
        if (const CMOXEventAddedFromBranch* from = FromBranch(event)) return ToShownQString(from->GetBranchName());
    if (TypeOf(event) == 2)
        if (const auto* to = dynamic_cast<const CMOXEventAddedToBranch*>(&event))
            return ToShownQString(to->GetBranchName());
    return QString();
}

QString BranchVersion(const CMOXEvent& event) {
    const CMOXEventAddedFromBranch* from = FromBranch(event);
    return from && HasBranchVersion(TypeOf(event)) ? ToShownQString(from->GetBranchVersion()) : QString();
}

// Used for sorting. Only a state change event has a name here, so rows whose state was looked up
// by the model compare as empty.
QString StateName(const CMOXEvent& event) {
    const auto* state = dynamic_cast<const CMOXEventStateChanged*>(&event);
    return state ? ToShownQString(state->GetStateName()) : QString();
}

// The name after the last '/' or '\', as names are shown.
QString LastComponent(const CZQString& path) {
    // Steps back over raw bytes from the end: "a/b\c.txt" gives "c.txt". A path without a
    // separator comes back whole, and one that ends in a separator gives an empty name.
    const char* const bytes = path.GetSafeStringPtr();
    size_t start = path.GetLength();
    while (start > 0 && bytes[start - 1] != '/' && bytes[start - 1] != '\\') --start;
    return ToShownQString(bytes + start, path.GetLength() - start);
}

// Each line break character becomes one space, so "\r\n" inside the text leaves two; only the ends
// are trimmed.
QString OneLine(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.trimmed();
}

// The text before separator in first, after it in second; unchanged when
// the separator is missing.
bool SplitAt(const QString& text, const QString& separator, QString& first, QString& second) {
    // Only the first occurrence splits: "a: b: c" at ": " gives "a" and "b: c".
    const int at = text.indexOf(separator);
    if (at < 0) {
        first = text;
        second.clear();
        return false;
    }
    first = text.left(at);
    second = text.mid(at + separator.size());
    return true;
}

// The issue tracker's own name of its defect kind in an attach comment.
QString TypeNameOf(const QString& text) {
    // "Type: 7; Type Name: Bug; more" gives "Bug". Without the marker the result is empty, which
    // callers take as no name.
    QString before, after;
    if (!SplitAt(text, QStringLiteral("Type Name: "), before, after)) return QString();
    QString name, rest;
    // When no ';' follows, SplitAt leaves the whole remainder in name, so the name may also end
    // the text.
    SplitAt(after, QStringLiteral(";"), name, rest);
    return name;
}

// Null entries are skipped and the first match wins; null means that nobody has this name now.
const CMOXUserDetail* UserByName(const std::vector<CMOXUserDetail*>& users, const CZQString& name) {
    for (const CMOXUserDetail* user : users)
        if (user && user->m_userName.Compare(name, true) == 0) return user;
    return nullptr;
}

// An event keeps the name its user had at the time. This finds the user who went by that name
// earlier, so the event can be tied to the present name.
const CMOXUserDetail* UserByFormerName(const std::vector<CMOXUserDetail*>& users, const CZQString& name) {
    for (const CMOXUserDetail* user : users)
        if (user && user->DoesOldUsernameExist(name)) return user;
    return nullptr;
}

// The image stays null if GetQImage puts nothing into it; callers test isNull() to mark the row as
// having no image.
QImage ImageOf(const CVRThumbnail& thumbnail) {
    QImage image;
    GetQImage(thumbnail, image);
    return image;
}

}  // namespace

// ---- item ----

CMOXHistoryEventsModelItem::CMOXHistoryEventsModelItem(CMOXHistoryEventsModelItem* parent, const CMOXEvent* event,
                                                       CMOXClientDoc* doc)
    : m_parent(parent), m_event(event), m_doc(doc ? doc : (parent ? parent->GetDocument() : nullptr)) {
    // The comment and action texts are built once here, as the view asks for them again and again.
    // m_doc is already set by then, which the action text needs to replace field codes. The root
    // and message rows have no event and skip this.
    if (event) CacheProcessedDisplayStrings();
}

// Clearing by hand settles the order; left to the members' own destruction, it would depend on how
// the header declares them.
CMOXHistoryEventsModelItem::~CMOXHistoryEventsModelItem() {
    // The children's events live in this item's response.
    m_children.clear();
}

// Climbs until an item has a document. The constructor already copies the parent's, so the climb
// usually ends at the item itself.
CMOXClientDoc* CMOXHistoryEventsModelItem::GetDocument() const {
    for (const CMOXHistoryEventsModelItem* item = this; item; item = item->m_parent)
        if (item->m_doc) return item->m_doc;
    return nullptr;
}

CMOXHistoryEventsModelItem* CMOXHistoryEventsModelItem::child(int row) const {
    // A row out of range gives null, which the model's index() turns into an invalid index.
    return row >= 0 && row < childCount() ? m_children[static_cast<size_t>(row)].get() : nullptr;
}

// Searches the parent's children by address, so no stored row numbers need updating when rows are
// added or removed. The root answers 0, and an item its parent doesn't hold answers -1.
int CMOXHistoryEventsModelItem::row() const {
    if (!m_parent) return 0;
    for (int i = 0; i < m_parent->childCount(); ++i)
        if (m_parent->m_children[static_cast<size_t>(i)].get() == this) return i;
    return -1;
}

// The reply that this item's own event came from. It hangs on the parent; the item's m_response is
// the history opened below it, a different one.
CMOXFileHistory* CMOXHistoryEventsModelItem::GetMyHistoryResponseData() const {
    return m_parent ? m_parent->m_response.get() : nullptr;
}

// Takes ownership and deletes the reply held before. Children that point into the old reply must
// be removed first.
void CMOXHistoryEventsModelItem::SetHistoryResponse(CMOXFileHistory* response) { m_response.reset(response); }

void CMOXHistoryEventsModelItem::SetThumbnailData(const QImage& image, bool hasThumbnail, bool needsDownload,
                                                  bool noImage) {
    m_thumbnail = image;
    m_hasThumbnail = hasThumbnail;
    m_needsDownload = needsDownload;
    m_noImage = noImage;
}

// Answers from the event alone, before anything is fetched, so the view can offer to open a row
// whose history has not been asked for yet.
bool CMOXHistoryEventsModelItem::hasChildren() const {
    if (!m_event || !ComesFromBranch(TypeOf(*m_event))) return false;
    const CMOXEventAddedFromBranch* from = FromBranch(*m_event);
    if (!from || from->GetBranchName().IsEmpty()) return false;
    // Never into the branch of a history that already encloses this one.
    for (const CMOXHistoryEventsModelItem* ancestor = m_parent; ancestor && ancestor->m_parent;
         ancestor = ancestor->m_parent) {
        // The reply on the ancestor's parent is the history that ancestor stands in. If "main" is
        // open and a row in it has been opened into "dev", a row of "dev" that came from "main"
        // answers false here; otherwise the user could open the two into each other without end.
        const CMOXFileHistory* response = ancestor->m_parent->m_response.get();
        if (!response) break;
        if (from->GetBranchName().Compare(response->m_branch, false) == 0) return false;
    }
    return true;
}

void CMOXHistoryEventsModelItem::CacheProcessedDisplayStrings() {
    CacheCommentString();
    CacheEventNameString();
}

void CMOXHistoryEventsModelItem::CacheCommentString() {
    if (!m_event) {
        m_commentText.clear();
        return;
    }
    QString comment = ToShownQLine(m_event->GetComment());
    // For type 9 the word "Defect" gives way to the tracker's own type name, provided there is
    // text on both sides of "Type: ". "Defect 12 Type: 7; Type Name: Bug" becomes "Bug 12 Type: 7;
    // Type Name: Bug". Without a type name the comment stays as written.
    if (TypeOf(*m_event) == 9) {
        QString before, after;
        if (SplitAt(comment, QStringLiteral("Type: "), before, after) && !before.isEmpty() && !after.isEmpty()) {
            const QString name = TypeNameOf(comment);
            if (!name.isEmpty() && name != QStringLiteral("Defect"))
                comment.replace(QStringLiteral("Defect"), name);
        }
    }
    m_commentText = OneLine(comment);
}

void CMOXHistoryEventsModelItem::CacheEventNameString() {
    if (!m_event) {
        m_actionText.clear();
        return;
    }
    CZQString name(CMOXEvent::GetBasicDescription(m_event->GetEventType(), false));
    // A rollback's name is extended by its sub-description, which only the event's own class can
    // supply.
    if (TypeOf(*m_event) == 39)
        if (const auto* rollback = dynamic_cast<const CMOXEventRollbackChanges*>(m_event))
            rollback->GetBasicDescriptionWithSubDescription(name);
    // The description may hold codes for fields that can be renamed. The result is cached, so a
    // later rename shows only once this method has run again.
    if (CMOXClientDoc* doc = GetDocument()) QtReplaceRenamableFieldCodesInCZQString(name, doc);
    m_actionText = ToQString(name);
}

// Built anew on each call, unlike the cached action text, and without the addition a rollback gets
// there.
CZQString CMOXHistoryEventsModelItem::GetAttachEventNameString() const {
    if (!m_event) return CZQString();
    CZQString name(CMOXEvent::GetBasicDescription(m_event->GetEventType(), false));
    if (CMOXClientDoc* doc = GetDocument()) QtReplaceRenamableFieldCodesInCZQString(name, doc);
    return name;
}

QString CMOXHistoryEventsModelItem::ToolTip() const {
    // A message row has no event; its own text is the tip, which helps when the column is too
    // narrow for it.
    if (!m_event) return m_text;
    QString tip = QStringLiteral("Version ") + ToShownQString(m_event->GetVersion()) + QLatin1Char('\n') +
                  ToShownQString(m_event->GetUserName()) + QStringLiteral(": ");
    CZQString detail;
    m_event->GetDetailedEventDescription(detail);
    // The detailed description is preferred; an event that has none falls back to the basic one
    // for its type.
    if (!detail.IsEmpty()) {
        QtReplaceRenamableFieldCodesInCZQString(detail, GetDocument());
        tip += ToShownQText(detail, false);
    } else {
        tip += QString::fromUtf8(CMOXEvent::GetBasicDescription(m_event->GetEventType(), false));
    }
    if (m_event->GetComment().IsEmpty()) return tip;
    QString summary = OneLine(ToShownQLine(m_event->GetComment()));
    // A longer summary keeps its first 80 characters and gets three dots. The cut comes before the
    // split below, so only a "Type: " within those characters is found.
    if (summary.size() > 80) summary = summary.left(80) + QStringLiteral("...");
    QString before, after;
    if (SplitAt(summary, QStringLiteral("Type: "), before, after)) {
        summary = before;
        QString code, rest;
        // Without a ';' SplitAt puts everything into code and empties rest, so rest gets the whole
        // text back for the name search.
        if (!SplitAt(after, QStringLiteral(";"), code, rest)) rest = after;
        // For this one code the word "Defect" stays. Text that isn't a number converts to 0 and so
        // counts as a different code.
        if (code.toLongLong() != 1684431732LL) {
            const QString name = TypeNameOf(rest);
            if (!name.isEmpty()) summary.replace(QStringLiteral("Defect"), name);
        }
    }
    return tip + QStringLiteral("\n-") + summary;
}

QString CMOXHistoryEventsModelItem::DisplayText(const CMOXHistoryEventsModel* model, int column) const {
    // A message row puts its text in the first column and leaves the others empty.
    if (!m_event) return column == 0 ? m_text : QString();
    const CMOXEvent& event = *m_event;
    const CMOXFileHistory* holder = GetMyHistoryResponseData();
    const int type = TypeOf(event);
    switch (column) {
        case CMOXHistoryEventsModel::kColumnVersion: {
            QString text = ToShownQString(event.GetVersion());
            // True only below the top level, where the parent is not the root. Version 3 in an
            // opened branch "dev" shows as "3 (dev)", in the top history as "3"; otherwise equal
            // numbers from different branches would look alike.
            if (m_parent && m_parent->m_parent && holder)
                text += QStringLiteral(" (") + ToShownQString(holder->m_branch) + QLatin1Char(')');
            return text;
        }
        case CMOXHistoryEventsModel::kColumnUser: return ToShownQString(event.GetUserName());
        case CMOXHistoryEventsModel::kColumnTimestamp: {
            CZQString text;
            event.GetTimestamp().GetShortDateTimeLocal(text, false, false);
            return ToQString(text);
        }
        case CMOXHistoryEventsModel::kColumnAction: return m_actionText;
        case CMOXHistoryEventsModel::kColumnChangelist: return ToShownQString(event.GetChangelistName());
        case CMOXHistoryEventsModel::kColumnLabel: return type == 8 ? ToShownQString(event.GetLabel()) : QString();
        case CMOXHistoryEventsModel::kColumnComments: return m_commentText;
        case CMOXHistoryEventsModel::kColumnBranch: return holder ? ToShownQString(holder->m_branch) : QString();
        case CMOXHistoryEventsModel::kColumnFileName: return holder ? LastComponent(holder->m_fullPath) : QString();
        case CMOXHistoryEventsModel::kColumnSourceBranch: return SourceBranch(event);
        case CMOXHistoryEventsModel::kColumnDestinationBranch: return DestinationBranch(event);
        case CMOXHistoryEventsModel::kColumnBranchVersion: return BranchVersion(event);
        case CMOXHistoryEventsModel::kColumnState: {
            // Any other event shows the state that the model looked up for its version, if it
            // found one.
            if (type != 31) return m_stateText;
            const auto* state = dynamic_cast<const CMOXEventStateChanged*>(&event);
            if (!state) return m_stateText;
            return (state->GetChangeKind() == 2 ? QStringLiteral("Override: ") : QString()) +
                   ToShownQString(state->GetStateName());
        }
        default: break;
    }
    // A custom field column: the new value of a custom field change.
    const CMOXCustomFieldList* fields = model ? model->GetCustomFields() : nullptr;
    const auto* change = dynamic_cast<const CMOXEventCustomFieldChanged*>(&event);
    if (!fields || !change || type != 30 || !change->GetNewValues()) return QString();
    // The fixed columns are 0 to 12 and the list counts from 1, so column 13 is field 1 and column
    // 15 is field 3.
    const CMOXCustomField* field = fields->FetchCustomFieldAt(static_cast<uint32_t>(column - 12));
    if (!field) return QString();
    const CMOXCustomFieldValue* value = change->GetNewValues()->FindCustomFieldValueWithFieldID(field->GetDBRecordID());
    // The value comes from the event but the field from the current definitions. If their types
    // differ, the cell stays empty instead of showing a value that doesn't fit the column.
    if (!value || value->GetType() != field->GetType() || !CMOXCustomFieldValue::IsKnownType(value->GetType()))
        return QString();
    switch (static_cast<int>(value->GetType())) {
        // HasDatum tells a value that was never set, shown as nothing, from a real zero, shown as
        // "0".
        case 2: return value->HasDatum() ? QString::number(value->GetInteger()) : QString();
        case 3: {
            if (!value->HasDatum()) return QString();
            CZQString text;
            text.AppendDoubleWithSystemLocale(value->GetDouble());
            return ToQString(text);
        }
        case 6: {
            if (!value->HasDatum() || !value->GetDateTime().IsDateTimeSet()) return QString();
            const auto* dated = dynamic_cast<const CMOXCustomDateTimeField*>(field);
            CZQString text;
            // The field's definition decides whether the time of day is shown; without a date-time
            // definition only the date is.
            if (dated && dated->IncludesTime())
                value->GetDateTime().GetShortDateTimeLocal(text, false, false);
            else
                value->GetDateTime().GetShortDateLocal(text);
            return ToQString(text);
        }
        // A box that isn't checked shows nothing, just like a field without a value.
        case 7: return value->IsChecked() ? QStringLiteral("Yes") : QString();
        default: return value->HasDatum() ? ToShownQText(value->GetText(), false) : QString();
    }
}

// Serves the view's ordinary roles as well as the custom ones through which the proxy reaches the
// objects behind a row.
QVariant CMOXHistoryEventsModelItem::data(const CMOXHistoryEventsModel* model, int column, int role) const {
    switch (role) {
        case Qt::DisplayRole: return DisplayText(model, column);
        case Qt::ForegroundRole:
            // Gray sets a looked-up state apart from one that the event itself set.
            if (column == CMOXHistoryEventsModel::kColumnState && m_event && TypeOf(*m_event) != 31)
                return QColor(Qt::gray);
            return QVariant();
        case Qt::ToolTipRole:
        case kHistoryRoleCaption: return ToolTip();
        case kHistoryRoleThumbnail:
        case kHistoryRoleNoImage:
            // Reading either role asks for a missing image, and the present placeholder is
            // returned without waiting. The request is repeated on each read until
            // SetThumbnailData clears the flag. A null model keeps a read from asking. The cast is
            // needed because data() is const.
            if (model && m_needsDownload) const_cast<CMOXHistoryEventsModel*>(model)->EmitSignalNeedToDownloadThumbnails(this);
            return role == kHistoryRoleThumbnail ? QVariant(m_thumbnail) : QVariant(m_noImage);
        case kHistoryRoleItem:
            // These pointers travel as void*, so the reader must cast back to exactly the type put
            // in here. They are borrowed and end with the tree, so don't keep them across a model
            // reset.
            return QVariant::fromValue(static_cast<void*>(const_cast<CMOXHistoryEventsModelItem*>(this)));
        case kHistoryRoleEvent: return QVariant::fromValue(static_cast<void*>(const_cast<CMOXEvent*>(m_event)));
        case kHistoryRoleResponse: {
            CMOXFileHistory* response = GetMyHistoryResponseData();
            return response ? QVariant::fromValue(static_cast<void*>(response)) : QVariant();
        }
        default: return QVariant();
    }
}

// ---- model ----

CMOXHistoryEventsModel::CMOXHistoryEventsModel(CMOXClientDoc* doc, QObject* parent)
    : QAbstractItemModel(parent), m_doc(doc) {}

CMOXHistoryEventsModel::~CMOXHistoryEventsModel() = default;

// Resetting the root frees all items and their replies. The reset notices around it make views and
// the proxy give up their indexes, whose internal pointers would otherwise lead to deleted items.
void CMOXHistoryEventsModel::DropTree() {
    beginResetModel();
    m_root.reset();
    endResetModel();
}

// Takes ownership of repository and item and fetches nothing yet. Neither may be the object the
// model already holds, because reset() would delete it.
void CMOXHistoryEventsModel::SetItemToModel(const CZQString& mainline, const CZQString& branch,
                                            CMOXFileListObj* repository, CMOXFileListObj* item) {
    DropTree();
    m_mainline = mainline;
    m_branch = branch;
    m_repository.reset(repository);
    m_item.reset(item);
}

// Drops the item too, so RequestItemHistory fails until SetItemToModel has supplied another.
void CMOXHistoryEventsModel::EmptyModel() {
    DropTree();
    m_repository.reset();
    m_item.reset();
}

// Keeps the item and the branches, so the same history can be requested again.
void CMOXHistoryEventsModel::EmptyHistoryResponse() { DropTree(); }

CMOXHistoryEventsModelItem* CMOXHistoryEventsModel::ItemOf(const QModelIndex& index) const {
    // The internal pointer means something only in an index this model made; an index of the proxy
    // has to be mapped to the source first.
    if (!index.isValid() || index.model() != this || !m_root) return nullptr;
    return static_cast<CMOXHistoryEventsModelItem*>(index.internalPointer());
}

namespace {

// Depth-first search by address. The wanted item is only compared and never dereferenced, so a
// pointer kept from earlier can be checked this way. The parent itself is not considered.
CMOXHistoryEventsModelItem* FindBelow(CMOXHistoryEventsModelItem* parent, const CMOXHistoryEventsModelItem* item) {
    for (int row = 0; row < parent->childCount(); ++row) {
        CMOXHistoryEventsModelItem* child = parent->child(row);
        if (child == item) return child;
        if (CMOXHistoryEventsModelItem* found = FindBelow(child, item)) return found;
    }
    return nullptr;
}

}  // namespace

CMOXHistoryEventsModelItem* CMOXHistoryEventsModel::FindItem(const CMOXHistoryEventsModelItem* item) const {
    // Null also when nothing is loaded. The root is never returned, as the search covers only what
    // lies below it.
    return item && m_root ? FindBelow(m_root.get(), item) : nullptr;
}

CMOXFileHistory* CMOXHistoryEventsModel::GetRootHistoryResponseData() const {
    return m_root ? m_root->GetHistoryResponse() : nullptr;
}

// False as well while no history is loaded.
bool CMOXHistoryEventsModel::IsRepositoryObj() const {
    const CMOXFileHistory* response = GetRootHistoryResponseData();
    return response && response->m_flag != 0;
}

CMOXResult CMOXHistoryEventsModel::RequestItemHistory(CMOXComms* comms, CMOXFileHistory* given) {
    // Owned from the start, so a history handed in is freed on the early returns too.
    std::unique_ptr<CMOXFileHistory> history(given);
    // The old tree goes before the request, so a failed request leaves the model empty and not
    // with rows of an earlier history.
    if (m_root) DropTree();
    if (!comms || !m_repository || !m_item) return CMOXResult::Of(kCmdStatusClientFailure);
    // A history handed in spares the request to the server.
    if (!history) {
        CMOXFileHistoryQuery query;
        query.mainline = m_mainline;
        query.branch = m_branch;
        // With a record id the server finds the file by that alone; without one it needs the path
        // and the name.
        if (m_item->m_recordID == CMOXFileHistoryQuery::kNoRecordID) {
            query.repositoryPath = m_item->m_repositoryPath;
            query.fileName = m_item->m_name;
        } else {
            query.recordID = m_item->m_recordID;
        }
        query.isRepository = m_item->IsRepository();
        const CMOXResult result = MOXGetFileHistory(*comms, query, history);
        if (!result.Ok()) return result;
    }
    // A good status without a reply is passed on as success, but the model then has no root and
    // shows no rows.
    if (!history) return CMOXResult();
    beginResetModel();
    // The root has neither parent nor event and is never shown; it only holds the top reply and
    // the top rows. It must be in m_root before the next call, which compares its item with m_root
    // to recognise the top level.
    m_root.reset(new CMOXHistoryEventsModelItem(nullptr, nullptr, m_doc));
    InitializeItemWithNewResponse(QModelIndex(), m_root.get(), history.release(), comms);
    endResetModel();
    return CMOXResult();
}

// Hands the reply to the item and adds one child for each event. States and thumbnails are filled
// in only for the top history. comms may be null, as it is when a branch is opened below a row;
// the state lookup is then skipped.
void CMOXHistoryEventsModel::InitializeItemWithNewResponse(const QModelIndex&, CMOXHistoryEventsModelItem* item,
                                                           CMOXFileHistory* response, CMOXComms* comms) {
    if (!item || !response) return;
    if (!response->GetEventList()) {
        item->SetHistoryResponse(response);  // the item owns it all the same
        return;
    }
    // The workflow state of each version comes from the file's properties;
    // without a state list or a usable answer the State column stays empty.
    std::shared_ptr<CMOXStateList> states;
    // stateFile points into this object, so it has to live until the loop below is done.
    CMOXItemProperties lookup;
    const CRepositoryFile* stateFile = nullptr;
    // The lookup needs the connection, the document and the item together. If one is missing,
    // cache stays null and the rest of the lookup falls away.
    CMOXClientCacheManager* cache = comms && m_doc && m_item ? m_doc->ClientCache() : nullptr;
    if (cache) states = cache->GetStateList(nullptr);
    if (states) {
        if (MOXGetItemProperties(*comms, m_item->m_repositoryPath, m_branch, m_item->m_name, lookup).Ok())
            stateFile = lookup.file.get();
        // The fresh properties replace m_item only if the archive id agrees, so a different file
        // that now has this name and path isn't taken for it. The new object is built before
        // reset() deletes the old one, whose path it reads.
        if (stateFile && static_cast<uint32_t>(stateFile->m_archiveFileID) == m_item->m_archiveID)
            m_item.reset(new CMOXFileListObj(stateFile, m_item->m_repositoryPath, comms->GetUserName(), true));
    }
    // The item must own the reply before children are added that point to its events.
    item->SetHistoryResponse(response);
    const CMOXEventList* events = response->GetEventList();
    const bool root = item == m_root.get();
    const CVRThumbnailList* thumbnails = response->GetThumbnails();
    int previous = 0;
    for (uint32_t i = 1; i <= events->GetCount(); ++i) {
        const CMOXEvent* event = events->FetchMOXEventAt(i);
        if (!event) continue;
        // The event stays in the reply's ownership and the child only borrows it. With no document
        // given, the child takes its parent's.
        auto* child = new CMOXHistoryEventsModelItem(item, event, nullptr);
        item->appendChild(child);
        if (root && stateFile) {
            // A version the file doesn't list, or a state id the state list doesn't know, leaves
            // the row without a state text.
            uint32_t stateID = 0;
            if (stateFile->GetVersions().GetStateIDForLocalVersion(event->GetVersion(), stateID))
                if (const CMOXState* state = states->FindStateWithStateID(stateID))
                    child->SetStateText(ToShownQString(state->GetName()));
        }
        if (!root || !thumbnails) continue;
        const int version = event->GetVersion().AtoI();
        // Within a run of rows with the same version only the first gets the thumbnail: versions
        // 3, 3, 2 put images on the first and third row. A version text that doesn't give a
        // positive number gets none.
        if (version <= 0 || version == previous) continue;
        previous = version;
        const CVRThumbnail* thumbnail = thumbnails->GetThumbnailAt(static_cast<uint32_t>(version));
        // No entry, or one with both sizes at the marker value, means that the image is still to
        // be fetched. The three flags say that the row has a thumbnail, needs a download and has
        // no image so far.
        if (!thumbnail || (thumbnail->m_width == kNoThumbnail && thumbnail->m_height == kNoThumbnail)) {
            child->SetThumbnailData(QImage(), true, true, true);
        } else if (thumbnail->m_data.empty()) {
            // The entry is there but without data, so the row shows as having no image and none is
            // requested.
            child->SetThumbnailData(QImage(), true, false, true);
        } else {
            const QImage image = ImageOf(*thumbnail);
            child->SetThumbnailData(image, true, false, image.isNull());
        }
    }
}

// Opens the source branch's history below a row. A row that already has its reply returns at once,
// so opening it again costs no request. After a failure no reply is stored and a single message
// row tells the reason, so the next attempt asks the server again.
uint8_t CMOXHistoryEventsModel::ExpandChildItemHistory(const QModelIndex& index, CMOXComms* comms) {
    CMOXHistoryEventsModelItem* item = ItemOf(index);
    if (!item) return kCmdStatusClientFailure;
    if (item->GetHistoryResponse()) return kCmdStatusOK;
    const CMOXFileHistory* holder = item->GetMyHistoryResponseData();
    // The row must be able to open a branch and stand inside a loaded history; message rows fail
    // this, as they have no event.
    if (!comms || !item->hasChildren() || !item->parent() || !holder || !item->GetEvent() || !m_item)
        return kCmdStatusClientFailure;
    CMOXFileHistoryQuery query;
    query.mainline = m_mainline;
    query.branch = m_branch;
    query.recordID = m_item->m_recordID;
    query.isRepository = m_item->IsRepository();
    // The version and the branch are those of the row being opened. For a nested row the branch is
    // the one its history was read from, which differs from m_branch, the branch of the top
    // history.
    query.expandVersion = item->GetEvent()->GetVersion();
    query.parentBranch = holder->m_branch;
    if (m_repository) query.repositoryPath = m_repository->m_repositoryPath;
    query.fileName = m_item->m_name;
    query.historyOption = 0;
    std::unique_ptr<CMOXFileHistory> response;
    const CMOXResult result = MOXGetFileHistory(*comms, query, response);
    const uint8_t status = result.status;
    if (result.Ok()) {
        if (response && response->GetEventList()) {
            // Clears away the message row of an earlier failure. The test matters because the last
            // row is given inclusively and would be -1 for an empty item.
            if (item->childCount() > 0) {
                beginRemoveRows(index, 0, item->childCount() - 1);
                item->RemoveChildren();
                endRemoveRows();
            }
            // The rows come without insert notices: the pane re-filters
            // and re-sorts its proxy at once.
            InitializeItemWithNewResponse(index, item, response.release(), nullptr);
        }
        return kCmdStatusOK;
    }
    // A repeated failure replaces the old message, so the messages don't pile up.
    if (item->childCount() > 0) {
        beginRemoveRows(index, 0, item->childCount() - 1);
        item->RemoveChildren();
        endRemoveRows();
    }
    const QString branch = SourceBranch(*item->GetEvent());
    CZQString error = result.text;
    QString message;
    // A missing file and an unavailable branch get texts of their own; any other status gets the
    // general one.
    if (status == kCmdStatusRecordNotFound) {
        message = QStringLiteral("  File not found in branch <") + branch + QStringLiteral(">. ");
    } else if (status == kCmdStatusInvalidBranch || status == kCmdStatusBranchNotLoadedAction) {
        message = QStringLiteral("  Branch <") + branch +
                  QStringLiteral("> is not available because it was destroyed or is another user's workspace "
                                 "branch. ");
    } else {
        message = QStringLiteral("  Error fetching file history from branch <") + branch + QStringLiteral(">. ");
        // Only this general case needs a reason from elsewhere when the server sent no text; the
        // other two messages already explain themselves.
        if (error.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, error);
    }
    message += ToShownQText(error, false);
    // Any earlier children are gone by now, so the message is always row 0.
    beginInsertRows(index, 0, 0);
    // Without an event the row can't be opened and is not subject to the user and action filters.
    auto* row = new CMOXHistoryEventsModelItem(item, nullptr, nullptr);
    row->SetText(message);
    item->appendChild(row);
    endInsertRows();
    return status;
}

// The first event in the list that changed the file at this version names the author. Other events
// on the same version are passed over, since someone else may have caused them. An event with no
// user id doesn't end the search.
uint32_t CMOXHistoryEventsModel::GetAuthorIDForVersion(const CZQString& version) const {
    const CMOXFileHistory* response = GetRootHistoryResponseData();
    const CMOXEventList* events = response ? response->GetEventList() : nullptr;
    for (uint32_t i = 1; events && i <= events->GetCount(); ++i) {
        const CMOXEvent* event = events->FetchMOXEventAt(i);
        if (event && event->EventTypeCausesFileChange() && event->GetVersion().Compare(version, false) == 0 &&
            event->GetUserID() != kNoUser)
            return event->GetUserID();
    }
    return kNoUser;
}

// Lists each user of the top history once, in the order of the events. With the user list, former
// names turn into the present one: if "sam1" is now "sam2", events under both names give the
// single entry "sam2". A name nobody has or had stays as the event spells it.
QStringList CMOXHistoryEventsModel::GetListOfUsersForFilter(const std::vector<CMOXUserDetail*>* users) const {
    QStringList out;
    const CMOXFileHistory* response = GetRootHistoryResponseData();
    const CMOXEventList* events = response ? response->GetEventList() : nullptr;
    for (uint32_t i = 1; events && i <= events->GetCount(); ++i) {
        const CMOXEvent* event = events->FetchMOXEventAt(i);
        if (!event) continue;
        QString name = ToShownQString(event->GetUserName());
        // Tested here to spare the user search for a name already listed, and again after the
        // search, which may have turned the name into another.
        if (out.contains(name)) continue;
        if (users) {
            const CMOXUserDetail* user = UserByName(*users, event->GetUserName());
            if (!user) user = UserByFormerName(*users, event->GetUserName());
            if (user) name = ToShownQString(user->m_userName);
            if (out.contains(name)) continue;
        }
        out << name;
    }
    return out;
}

// Gathers the event types of the top history and of each branch opened below it, each type once,
// so the filter offers only actions that occur.
QList<int> CMOXHistoryEventsModel::GetListOfActionsForFilter() const {
    QList<int> out;
    std::vector<const CMOXHistoryEventsModelItem*> pending;
    if (m_root) pending.push_back(m_root.get());
    // Depth first in row order.
    while (!pending.empty()) {
        const CMOXHistoryEventsModelItem* item = pending.back();
        pending.pop_back();
        const CMOXFileHistory* response = item->GetHistoryResponse();
        const CMOXEventList* events = response ? response->GetEventList() : nullptr;
        bool labelled = false;
        for (uint32_t i = 1; events && i <= events->GetCount(); ++i) {
            const CMOXEvent* event = events->FetchMOXEventAt(i);
            if (!event) continue;
            if (!out.contains(TypeOf(*event))) out << TypeOf(*event);
            // An event of another type can carry a label too. Type 8 is then offered as well,
            // because the proxy's filter for 8 lets such rows through.
            if (TypeOf(*event) != 8 && !event->GetLabel().IsEmpty()) labelled = true;
        }
        if (labelled && !out.contains(8)) out << 8;
        // Pushed from the last row to the first, as pending is a stack: rows 1 and 4 go in as 4, 1
        // and come out as 1, 4. Rows without a reply of their own have no events to add.
        for (int row = item->childCount() - 1; row >= 0; --row)
            if (item->child(row)->GetHistoryResponse()) pending.push_back(item->child(row));
    }
    return out;
}

// Fetches the images for several rows in one request and stores them in the items. It fails
// without a connection or without a single row that has an event.
uint8_t CMOXHistoryEventsModel::FetchMoreThumbnails(const QList<CMOXHistoryEventsModelItem*>& items, CMOXComms* comms) {
    if (!comms || items.isEmpty()) return kCmdStatusClientFailure;
    CZQString path;
    if (m_repository && m_item)
        GetFullFilePathnameFromDirectoryAndFilename(m_repository->m_repositoryPath, m_item->m_name, path);
    CZQStringList paths, versions;
    for (const CMOXHistoryEventsModelItem* item : items) {
        if (item && item->GetEvent()) {
            // Path and version are added together, because entry n of one list belongs to entry n
            // of the other. The path is the same each time, as all rows belong to one file.
            paths.AddStringToList(path);
            versions.AddStringToList(item->GetEvent()->GetVersion());
        }
    }
    if (paths.GetCount() == 0) return kCmdStatusClientFailure;
    CMOXThumbnails reply;
    const uint8_t status = MOXGetThumbnails(*comms, m_branch, paths, versions, reply).status;
    if (status != kCmdStatusOK || !reply.Any()) return status;
    for (uint32_t i = 1; i <= reply.GetCount(); ++i) {
        CZQString itemPath, version;
        const CVRThumbnail* thumbnail = nullptr;
        if (!reply.GetAt(i, itemPath, version, thumbnail)) continue;
        for (CMOXHistoryEventsModelItem* item : items) {
            // Reply entries are matched by version and not by position. The first item with that
            // version takes the image, so each entry fills one row.
            if (!item || !item->GetEvent() || item->GetEvent()->GetVersion().Compare(version, false) != 0) continue;
            const QImage image = thumbnail ? ImageOf(*thumbnail) : QImage();
            // The download flag is cleared even if no image came, or each further read would
            // request it again.
            item->SetThumbnailData(image, true, false, image.isNull());
            break;
        }
    }
    // One notice covers all top rows, whichever of them changed; rows below them get no
    // thumbnails. The row count is tested so that the last index is valid.
    if (m_root && m_root->childCount() > 0)
        emit dataChanged(index(0, 0), index(m_root->childCount() - 1, 0),
                         {kHistoryRoleThumbnail, kHistoryRoleNoImage});
    return status;
}

QImage CMOXHistoryEventsModel::GetThumbnailImageForVersion(int version) const {
    QImage found;
    for (int row = 0; m_root && row < m_root->childCount(); ++row) {
        const CMOXHistoryEventsModelItem* item = m_root->child(row);
        if (!item->HasThumbnail() || !item->GetEvent() || item->GetEvent()->GetVersion().AtoI() != version) continue;
        // Read with a null model, so an image that isn't there yet doesn't set off a download. If
        // several rows have one for this version, the last counts.
        const QImage image = item->data(nullptr, 0, kHistoryRoleThumbnail).value<QImage>();
        if (!image.isNull()) found = image;
    }
    return found;
}

// Clones the definitions, so the caller keeps its list; null takes the custom columns away. A full
// reset is used because the number of columns can change.
void CMOXHistoryEventsModel::slotCustomFieldDefinitionsChanged(const CMOXCustomFieldList* definitions) {
    beginResetModel();
    // The former list lives until the function returns, after the views have been told of the
    // reset.
    std::unique_ptr<CMOXCustomFieldList> old(m_customFields.release());
    if (definitions) {
        m_customFields.reset(new CMOXCustomFieldList);
        for (uint32_t i = 1; i <= definitions->GetCount(); ++i)
            if (const CMOXCustomField* field = definitions->FetchCustomFieldAt(i))
                m_customFields->AddCustomField(field->Clone());
    }
    endResetModel();
}

// All columns of a row share the item's pointer; only the column number in the index tells them
// apart. No index is made for a row that doesn't exist or for a parent from another model.
QModelIndex CMOXHistoryEventsModel::index(int row, int column, const QModelIndex& parent) const {
    if (!m_root || (parent.isValid() && parent.model() != this)) return QModelIndex();
    const CMOXHistoryEventsModelItem* item = parent.isValid() ? ItemOf(parent) : m_root.get();
    CMOXHistoryEventsModelItem* child = item ? item->child(row) : nullptr;
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex CMOXHistoryEventsModel::parent(const QModelIndex& index) const {
    const CMOXHistoryEventsModelItem* item = ItemOf(index);
    CMOXHistoryEventsModelItem* parent = item ? item->parent() : nullptr;
    // The root is hidden from views, so top rows report an invalid parent, as Qt expects.
    if (!parent || parent == m_root.get()) return QModelIndex();
    // A parent index is always in column 0, which agrees with rowCount and hasChildren: they give
    // children to that column only.
    return createIndex(parent->row(), 0, parent);
}

int CMOXHistoryEventsModel::rowCount(const QModelIndex& parent) const {
    if (!m_root) return 0;
    if (parent.isValid() && parent.column() > 0) return 0;
    const CMOXHistoryEventsModelItem* item = parent.isValid() ? ItemOf(parent) : m_root.get();
    return item ? item->childCount() : 0;
}

// Custom field columns come after the fixed ones, and only for a file's history: 13 fixed columns
// and two definitions make 15.
int CMOXHistoryEventsModel::columnCount(const QModelIndex&) const {
    int count = kPremadeColumnCount;
    if (m_bIsFile && m_customFields) count += static_cast<int>(m_customFields->GetCount());
    return count;
}

bool CMOXHistoryEventsModel::hasChildren(const QModelIndex& parent) const {
    // The invalid index stands for the root, so this is true once a history is loaded, even one
    // without rows.
    if (!parent.isValid()) return m_root != nullptr;
    // Only a row's first column holds its children.
    if (parent.column() > 0) return false;
    const CMOXHistoryEventsModelItem* item = ItemOf(parent);
    if (!item) return false;
    // A row that can be opened answers true while its row count is still 0, which is how the user
    // gets to open it. Rows that are already there count too.
    return item->hasChildren() || item->childCount() > 0;
}

QVariant CMOXHistoryEventsModel::data(const QModelIndex& index, int role) const {
    const CMOXHistoryEventsModelItem* item = ItemOf(index);
    return item ? item->data(this, index.column(), role) : QVariant();
}

QVariant CMOXHistoryEventsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    // The order must match the column constants, because the section number is the index here.
    static const char* const kHeaders[kPremadeColumnCount] = {
        "Version", "User", "Timestamp", "Action", "Changelist", "Label", "Comments", "Branch", "File Name",
        "Source Branch", "Destination Branch", "Branch Version", "State"};
    if (section >= 0 && section < kPremadeColumnCount) return QString::fromUtf8(kHeaders[section]);
    // Uses the same offset as the cells, so section 13 is named after field 1.
    if (section >= kPremadeColumnCount && m_bIsFile && m_customFields)
        if (const CMOXCustomField* field = m_customFields->FetchCustomFieldAt(static_cast<uint32_t>(section - 12)))
            return ToShownQString(field->GetName());
    return QVariant();
}

Qt::ItemFlags CMOXHistoryEventsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// ---- proxy ----

CMOXHistorySortFilterModel::CMOXHistorySortFilterModel(QObject* parent, CMOXHistoryEventsModel* model,
                                                       CMOXTreeView* view)
    : CMOXSortFilterProxyModel(parent, view), m_model(model) {}

// Qt's own version looks for rows that pass the filter, so a row whose branch hasn't been fetched
// would seem to have no children and couldn't be opened. The question therefore goes straight to
// the source model.
bool CMOXHistorySortFilterModel::hasChildren(const QModelIndex& parent) const {
    if (!sourceModel()) return false;
    return sourceModel()->hasChildren(mapToSource(parent));
}

// Reads through the index's own model, so it takes indexes of the proxy and of the source alike.
// The event belongs to its reply and must not be kept across a reset.
const CMOXEvent* CMOXHistorySortFilterModel::GetEventForIndexNonStatic(const QModelIndex& index) const {
    if (!m_model || !index.isValid()) return nullptr;
    return static_cast<const CMOXEvent*>(index.model()->data(index, kHistoryRoleEvent).value<void*>());
}

// A row has to pass each filter in turn. Branch rows and top rows are judged alike, by their own
// event.
bool CMOXHistorySortFilterModel::filterAcceptsRow(int row, const QModelIndex& parent) const {
    if (!sourceModel()) return true;
    const QModelIndex source = sourceModel()->index(row, 0, parent);
    const auto* item =
        source.isValid() ? static_cast<const CMOXHistoryEventsModelItem*>(source.data(kHistoryRoleItem).value<void*>())
                         : nullptr;
    if (!item) return true;
    // Tested before the event, so in thumbnail mode message rows go too, along with repeated rows
    // of the same version.
    if (m_thumbnails && !item->HasThumbnail()) return false;
    const CMOXEvent* event = item->GetEvent();
    // A message row stays visible whatever the user and action filters say, so a failed branch
    // still shows its reason.
    if (!event) return true;
    // The filter holds a name as the user list shows it: a name's shown form
    // is its own (no two names show alike), so the names compare shown.
    if (!m_user.isEmpty() && m_user != QLatin1String(kAllUsers) &&
        m_user.compare(ToShownQString(event->GetUserName()), Qt::CaseInsensitive) != 0) {
        // The filter holds a present name but the event may hold a former one. With "sam2" chosen,
        // an event by "sam1" passes if the user list says that "sam2" was once "sam1". Without a
        // user list only a direct match counts.
        CMOXClientDoc* doc = item->GetDocument();
        CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
        const auto users = cache ? cache->GetUserSummaryList(nullptr, false) : nullptr;
        const CMOXUserDetail* user = users ? UserByFormerName(*users, event->GetUserName()) : nullptr;
        if (!user || m_user.compare(ToShownQString(user->m_userName), Qt::CaseInsensitive) != 0) return false;
    }
    if (!m_action.isEmpty() && m_action != QLatin1String(kAllActions)) {
        if (m_action == QLatin1String(kFileContentsChanged)) {
            // This choice is no single type but a group, and the event itself knows whether it
            // belongs to it.
            if (!event->EventTypeCausesFileChange()) return false;
        } else if (m_actionType > 0 && TypeOf(*event) != m_actionType) {
            // A filter for type 8 also keeps events of other types that carry a label, in step
            // with GetListOfActionsForFilter.
            if (!(m_actionType == 8 && !event->GetLabel().IsEmpty())) return false;
        }
    }
    // These switches apply on top of the action filter. If type 30 is chosen as the action while
    // m_showCustomField is off, no such row is left.
    if (TypeOf(*event) == 30 && !m_showCustomField) return false;
    if (TypeOf(*event) == 31 && !m_showWorkflow) return false;
    if (TypeOf(*event) == 8 && !m_showLabel) return false;
    return true;
}

namespace {

// Works through the role, and gives null for a message row or an invalid index.
const CMOXEvent* EventAt(const QModelIndex& index) {
    return static_cast<const CMOXEvent*>(index.data(kHistoryRoleEvent).value<void*>());
}

}  // namespace

std::optional<int> CMOXHistorySortFilterModel::CompareRows(int column, const QModelIndex& left,
                                                           const QModelIndex& right) const {
    const CMOXEvent* a = EventAt(left);
    const CMOXEvent* b = EventAt(right);
    // Without two events there is nothing to compare by, so the decision goes back to the caller.
    if (!a || !b) return std::nullopt;
    return CompareColumn(column, left, right, *a, *b);
}

// The version, the time, the record.
int CMOXHistorySortFilterModel::BreakTie(int, bool primary, const QModelIndex& left,
                                         const QModelIndex& right) const {
    // Only the primary sort column gets the tie-break. It gives rows with equal cells a fixed
    // order: two events by one user on version 4 are ordered by time, and by record id if the
    // times are equal too. Both rows must have an event.
    if (!primary) return 0;
    const CMOXEvent& a = *EventAt(left);
    const CMOXEvent& b = *EventAt(right);
    int result = CompareByInteger(a.GetVersion().AtoI(), b.GetVersion().AtoI());
    if (result == 0) result = CompareByCVRDateTime(a.GetTimestamp(), b.GetTimestamp(), true);
    if (result == 0) result = CompareByUnsignedInteger(a.GetDBRecordID(), b.GetDBRecordID());
    return result;
}

// Returns a negative, zero or positive result in ascending order. Most columns compare the event's
// own data and not the cell's text, so numbers and dates sort by value.
int CMOXHistorySortFilterModel::CompareColumn(int column, const QModelIndex& left, const QModelIndex& right,
                                              const CMOXEvent& a, const CMOXEvent& b) const {
    const auto text = [](const QString& x, const QString& y, bool ignoreCase) {
        const int c = QString::compare(x, y, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    const auto holder = [](const QModelIndex& index) {
        return static_cast<const CMOXFileHistory*>(index.data(kHistoryRoleResponse).value<void*>());
    };
    switch (column) {
        case CMOXHistoryEventsModel::kColumnVersion:
            // Compared as numbers, so version 10 comes after 9; as text it would come before.
            return CompareByInteger(a.GetVersion().AtoI(), b.GetVersion().AtoI());
        case CMOXHistoryEventsModel::kColumnUser: return CompareByString(a.GetUserName(), b.GetUserName(), true);
        case CMOXHistoryEventsModel::kColumnTimestamp: {
            const int c = CompareByCVRDateTime(a.GetTimestamp(), b.GetTimestamp(), true);
            // Events recorded at the same moment are ordered by their record ids.
            return c != 0 ? c : CompareByUnsignedInteger(a.GetDBRecordID(), b.GetDBRecordID());
        }
        case CMOXHistoryEventsModel::kColumnAction:
            // Sorts by the basic description, before field codes are replaced and without the
            // addition a rollback's cell shows.
            return text(QString::fromUtf8(CMOXEvent::GetBasicDescription(a.GetEventType(), false)),
                        QString::fromUtf8(CMOXEvent::GetBasicDescription(b.GetEventType(), false)), false);
        case CMOXHistoryEventsModel::kColumnChangelist:
            return CompareByString(a.GetChangelistName(), b.GetChangelistName(), true);
        case CMOXHistoryEventsModel::kColumnLabel: return CompareByString(a.GetLabel(), b.GetLabel(), true);
        case CMOXHistoryEventsModel::kColumnComments: return CompareByString(a.GetComment(), b.GetComment(), true);
        case CMOXHistoryEventsModel::kColumnBranch: {
            const CMOXFileHistory* x = holder(left);
            const CMOXFileHistory* y = holder(right);
            // A row whose history can't be found compares as equal and leaves the order to the
            // tie-break.
            return x && y ? CompareByString(x->m_branch, y->m_branch, true) : 0;
        }
        case CMOXHistoryEventsModel::kColumnFileName: {
            const CMOXFileHistory* x = holder(left);
            const CMOXFileHistory* y = holder(right);
            return x && y ? text(LastComponent(x->m_fullPath), LastComponent(y->m_fullPath), true) : 0;
        }
        case CMOXHistoryEventsModel::kColumnSourceBranch: return text(SourceBranch(a), SourceBranch(b), true);
        case CMOXHistoryEventsModel::kColumnDestinationBranch:
            return text(DestinationBranch(a), DestinationBranch(b), true);
        case CMOXHistoryEventsModel::kColumnBranchVersion:
            // toInt() gives 0 for an empty text, so rows without a branch version sort together
            // below versions 1 and up.
            return CompareByInteger(BranchVersion(a).toInt(), BranchVersion(b).toInt());
        case CMOXHistoryEventsModel::kColumnState: return text(StateName(a), StateName(b), true);
        default: break;
    }
    // Custom field columns.
    const CMOXCustomFieldList* fields = m_model ? m_model->GetCustomFields() : nullptr;
    const auto* x = dynamic_cast<const CMOXEventCustomFieldChanged*>(&a);
    const auto* y = dynamic_cast<const CMOXEventCustomFieldChanged*>(&b);
    // The indexes may stand in another column, so the shown texts are taken from the siblings in
    // the sorted one. They serve as the fallback when the values themselves can't be compared.
    const QString shownA = left.sibling(left.row(), column).data().toString();
    const QString shownB = right.sibling(right.row(), column).data().toString();
    if (!fields || !x || !y || !x->GetNewValues() || !y->GetNewValues() || x->GetNewValues()->GetCount() == 0 ||
        y->GetNewValues()->GetCount() == 0)
        return text(shownA, shownB, false);
    const CMOXCustomField* field = fields->FetchCustomFieldAt(static_cast<uint32_t>(column - 12));
    if (!field) return 1;
    const int type = static_cast<int>(field->GetType());
    // A type outside 1 to 7 has no comparison below, so its shown text decides.
    if (type < 1 || type > 7) return text(shownA, shownB, false);
    const CMOXCustomFieldValue* va = x->GetNewValues()->FindCustomFieldValueWithFieldID(field->GetDBRecordID());
    const CMOXCustomFieldValue* vb = y->GetNewValues()->FindCustomFieldValueWithFieldID(field->GetDBRecordID());
    // A row without a value for this field comes before one that has it; two rows without one are
    // equal.
    if (!va && vb) return -1;
    if (va && !vb) return 1;
    // Values are read only when both have the field's current type, since the switch below picks
    // the getter by that type.
    if (!va || !vb || va->GetType() != field->GetType() || vb->GetType() != field->GetType()) return 0;
    switch (type) {
        case 2:
        // Both kinds compare as integers, so 10 comes after 9 and a checked box is told from an
        // unchecked one by its number.
        case 7: return CompareByInteger(va->GetInteger(), vb->GetInteger());
        case 3: return CompareByDouble(va->GetDouble(), vb->GetDouble());
        case 6: {
            const auto* dated = dynamic_cast<const CMOXCustomDateTimeField*>(field);
            // Only the date-time definition says whether the time counts; without it the rows
            // compare as equal.
            if (!dated) return 0;
            return CompareByCVRDateTime(va->GetDateTime(), vb->GetDateTime(), dated->IncludesTime());
        }
        default: return CompareByString(va->GetText(), vb->GetText(), false);
    }
}
