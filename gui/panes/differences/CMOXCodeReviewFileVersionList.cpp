/*
 * Builds and serves the list of file versions that a review pane offers in its version boxes. The
 * controller holds the single source model, and each registered view or combo box reads it through
 * its own proxy, so sorting and filtering are per view while the rows are shared. Choosing a file
 * only stores its identity; the next UpdateDataForView empties the model, looks up the file, asks
 * for its history and adds one row per version. Comment states are cached per version number
 * beside the rows and laid over them afterwards, which lets the icons change without another
 * history request. A document must be present for the rows to be built.
 */
#include "gui/panes/differences/CMOXCodeReviewFileVersionList.h"

#include <QBrush>
#include <QComboBox>
#include <QFont>
#include <QListView>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXUserDetail.h"

namespace {

constexpr int kDefectTypeCode = 1684431732;  // "dfct"

// Trims before converting, so " 12 " gives 12. Text that is empty or not a number gives 0, which
// stands for no version.
unsigned VersionNumber(const CZQString& text) { return ToQString(text).trimmed().toUInt(); }

}  // namespace

// ---- item ----

QVariant CMOXCodeReviewFileVersionListModelItem::Data(int column, int role) const {
    if (column != 0) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(m_version);
    case Qt::DecorationRole:
        // A state whose icon has not been loaded falls through to an empty QVariant, so the row is
        // shown without an icon.
        if (m_commentState == kVersionHasUnaddressed && g_ppixmapComment) return *g_ppixmapComment;
        if (m_commentState == kVersionAllAddressed && g_ppixmapCommentAddressed) return *g_ppixmapCommentAddressed;
        return QVariant();
    case Qt::ToolTipRole:
        return m_toolTip;
    case Qt::FontRole: {
        QFont font;
        font.setItalic(m_completed);
        return font;
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return QBrush(m_underReview ? Qt::black : Qt::gray);
    // UserRole hands out the bare number and the role after it the review flag, so callers need
    // not parse the display text.
    case Qt::UserRole:
        return m_version;
    case Qt::UserRole + 1:
        return m_underReview;
    default:
        return QVariant();
    }
}

// Decides per proxy, because the filter flag lives on the proxy and not on the shared model. With
// the flag off every row passes. With it on, versions 3 to 6 with an unaddressed comment on 4
// leave 4 and 6: the largest version stays even without comments. A proxy of another class shows
// nothing.
bool CMOXCodeReviewFileVersionListModelItem::NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) {
    const auto* versions = dynamic_cast<const CMOXCodeReviewFileVersionListSortFilterProxyModel*>(proxy);
    if (!versions) return false;
    if (!versions->m_viewUnaddressedComments || m_commentState == kVersionHasUnaddressed) return true;
    const auto* model = dynamic_cast<const CMOXCodeReviewFileVersionListModel*>(GetModel());
    return model && m_version == model->GetMaxVersion();
}

int CMOXCodeReviewFileVersionListModelItem::LessThanByColumn(int, const CVRQAbstractModelItem* other) const {
    const auto* item = dynamic_cast<const CMOXCodeReviewFileVersionListModelItem*>(other);
    if (!item) return 1;
    // The other item's number is passed first, which reverses the comparison; swapping the
    // arguments would put the oldest version on top.
    return CompareByInteger(int(item->m_version), int(m_version));
}

void CMOXCodeReviewFileVersionListModelItem::SetVersionData(unsigned version, bool completed, bool underReview) {
    m_version = version;
    m_completed = completed;
    m_underReview = underReview;
}

// Turns an event comment into one short line and resolves its type fields. "Defect added; Type:
// 123; Type Name: Task" is cut at "Type: " (index 14) to "Defect added; ", the code 123 is not the
// defect code, and the name replaces "Defect", giving "Task added; ". With the defect code, no
// "Type Name: " or an empty name, the text before "Type: " is returned as it is.
QString CMOXCodeReviewFileVersionListModelItem::CommentLine(const QString& comment) {
    QString text = comment;
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    text = text.trimmed();
    // The cut comes before the search for the type fields, so only fields within the first 80
    // characters are recognised.
    if (text.size() > 80) text = text.left(80) + QStringLiteral("...");
    const int typeAt = text.indexOf(QStringLiteral("Type: "));
    if (typeAt < 0) return text;
    const QString rest = text.mid(typeAt + 6);
    const QString code = rest.section(QLatin1Char(';'), 0, 0).trimmed();
    text = text.left(typeAt);
    bool isNumber = false;
    const int typeCode = code.toInt(&isNumber);
    if (isNumber && typeCode == kDefectTypeCode) return text;
    const int nameAt = rest.indexOf(QStringLiteral("Type Name: "));
    if (nameAt < 0) return text;
    const QString name = rest.mid(nameAt + 11).section(QLatin1Char(';'), 0, 0);
    if (!name.isEmpty()) text.replace(QStringLiteral("Defect"), name);
    return text;
}

// A null event leaves the present tool-tip untouched. The detailed description is used only when
// it is not empty and a document is at hand to replace its renamable field codes; otherwise the
// basic description of the event type stands in.
void CMOXCodeReviewFileVersionListModelItem::SetEventTooltip(const CMOXEvent* event, CMOXClientDoc* doc) {
    if (!event) return;
    QString tip = QStringLiteral("Version ") + ToShownQString(event->GetVersion()) + QLatin1Char('\n') +
                  ToShownQString(event->GetUserName()) + QStringLiteral(": ");
    CZQString description;
    event->GetDetailedEventDescription(description);
    if (doc && !description.IsEmpty()) {
        QtReplaceRenamableFieldCodesInCZQString(description, doc);
        tip += ToShownQText(description, false);
    } else {
        tip += QString::fromUtf8(CMOXEvent::GetBasicDescription(event->GetEventType(), false));
    }
    if (!event->GetComment().IsEmpty()) tip += QStringLiteral("\n-") + CommentLine(ToShownQText(event->GetComment(), true));
    m_toolTip = tip;
}

// ---- model ----

QVariant CMOXCodeReviewFileVersionListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) return QStringLiteral("Version");
    return QVariant();
}

// The reset signals enclose the clearing so that attached proxies drop their indexes to the
// deleted rows. UpdateDataForView calls this before each refill, otherwise the versions of two
// files would end up in one list.
void CMOXCodeReviewFileVersionListModel::EmptyModel() {
    beginResetModel();
    if (GetRootItem()) GetRootItem()->ClearChildList();
    m_maxVersion = 0;
    endResetModel();
}

void CMOXCodeReviewFileVersionListModel::AddFileVersionToModel(unsigned version, bool completed, bool underReview,
                                                               const CMOXEvent* event, CMOXClientDoc* doc) {
    CVRQRootModelItem* root = GetRootItem();
    if (!root) return;
    // The row is counted before the item exists, since beginInsertRows needs the position the new
    // last row will take. The item gets its parent on construction, the only place it is tied to
    // the root here, so that step must stay between the begin and end calls.
    const int row = root->ChildCount();
    beginInsertRows(QModelIndex(), row, row);
    auto* item = new CMOXCodeReviewFileVersionListModelItem(root);
    item->SetVersionData(version, completed, underReview);
    item->SetEventTooltip(event, doc);
    endInsertRows();
    // Both maxima are kept by comparison and so do not depend on the order in which versions are
    // added.
    if (m_maxVersion < version) m_maxVersion = version;
    if (completed && m_maxCompletedVersion < version) m_maxCompletedVersion = version;
}

// Sets the state of every row, so a version missing from the map loses an icon it had before. The
// cast relies on AddFileVersionToModel being what fills the root.
void CMOXCodeReviewFileVersionListModel::UpdateIcons(const std::map<unsigned, int>& states) {
    CVRQRootModelItem* root = GetRootItem();
    if (!root) return;
    for (int row = 0; row < root->ChildCount(); ++row) {
        auto* item = static_cast<CMOXCodeReviewFileVersionListModelItem*>(root->ChildItem(row));
        const auto it = states.find(item->m_version);
        item->m_commentState = it == states.end() ? kVersionNoComments : it->second;
    }
    // An empty list has no last row to name, so the signal is sent only when there are rows.
    // Limiting it to the decoration role spares views from re-reading the other data.
    if (root->ChildCount() > 0)
        emit dataChanged(index(0, 0), index(root->ChildCount() - 1, 0), {Qt::DecorationRole});
}

// Searches row by row and returns null for a version that is not listed; the two queries below
// then answer false.
const CMOXCodeReviewFileVersionListModelItem* CMOXCodeReviewFileVersionListModel::ItemForVersion(
    unsigned version) const {
    CVRQRootModelItem* root = GetRootItem();
    for (int row = 0; root && row < root->ChildCount(); ++row) {
        auto* item = static_cast<const CMOXCodeReviewFileVersionListModelItem*>(root->ChildItem(row));
        if (item->m_version == version) return item;
    }
    return nullptr;
}

bool CMOXCodeReviewFileVersionListModel::HasVersionBeenReviewed(unsigned version) const {
    const CMOXCodeReviewFileVersionListModelItem* item = ItemForVersion(version);
    return item && item->m_completed;
}

bool CMOXCodeReviewFileVersionListModel::IsVersionUnderReview(unsigned version) const {
    const CMOXCodeReviewFileVersionListModelItem* item = ItemForVersion(version);
    return item && item->m_underReview;
}

// ---- controller ----

void CMOXCodeReviewFileVersionListController::SetClientDoc(CMOXClientDoc* doc) {
    if (doc && !m_doc) m_doc = doc;
}

void CMOXCodeReviewFileVersionListController::RegisterView(QAbstractItemView* view) {
    if (!view) return;
    // The view is passed as the proxy's parent, and m_model is shared as the source. The model is
    // set before the base class registers the view, so the view is complete by then.
    view->setModel(new CMOXCodeReviewFileVersionListSortFilterProxyModel(view, &m_model));
    CVRQAbstractController::RegisterView(view);
}

void CMOXCodeReviewFileVersionListController::RegisterComboBox(QComboBox* box) {
    if (!box) return;
    auto* view = new QListView(box);
    box->setView(view);
    box->setModel(new CMOXCodeReviewFileVersionListSortFilterProxyModel(view, &m_model));
    box->setModelColumn(0);
    // The base class registers item views, and a QComboBox is not one, so the list view inside the
    // box is registered in its place.
    CVRQAbstractController::RegisterView(box->view());
}

// Only records which file is wanted. The branch and file ID are reset because they become known
// when UpdateDataForCodeReviewFile finds the review file. Comment states are keyed by version
// number alone, so they must be cleared here or they would show on the next file; cache new ones
// after this call.
void CMOXCodeReviewFileVersionListController::SetCodeReviewFile(const CZQString& mainline, unsigned reviewID,
                                                                unsigned reviewFileID) {
    m_mode = kModeCodeReviewFile;
    m_mainline = mainline;
    m_reviewID = reviewID;
    m_reviewFileID = reviewFileID;
    m_branch = CZQString();
    m_fileID = kNone;
    m_fileVersion = 0;
    m_commentStates.clear();
    m_needsRefresh = true;
}

// Looks the ID up within m_mainline, so that member must be set first. The name is empty when the
// document, its cache or the branch tree is absent.
CZQString CMOXCodeReviewFileVersionListController::BranchNameOf(unsigned branchID) const {
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    CMOXBranchTreeModel* branches =
        cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    return branches ? branches->FindBranchNameByID(branchID, m_mainline) : CZQString();
}

void CMOXCodeReviewFileVersionListController::SetBranchFile(unsigned branchID, const CMOXFileListObj& file) {
    m_mode = kModeBranchFile;
    // Fills m_mainline from the repository path, which BranchNameOf reads a few lines below; the
    // order matters.
    GetRootFromRepoPath(file.m_repositoryPath, m_mainline);
    m_reviewID = kNone;
    m_reviewFileID = kNone;
    m_branch = BranchNameOf(branchID);
    m_fileID = file.m_recordID;
    m_fileVersion = VersionNumber(file.m_version);
    m_commentStates.clear();
    m_needsRefresh = true;
}

QModelIndex CMOXCodeReviewFileVersionListController::UpdateDataForView(QAbstractItemView* view) {
    if (!view) return QModelIndex();
    // Without a document the data stays marked stale and a later refresh tries again. Once a
    // document is there the mark is cleared even if the fill returned early, so an empty list
    // stays until another file is set.
    if (m_needsRefresh && m_doc) {
        m_model.EmptyModel();
        if (m_mode == kModeCodeReviewFile) UpdateDataForCodeReviewFile();
        else if (m_mode == kModeBranchFile) UpdateDataForBranchFile();
        m_needsRefresh = false;
    }
    m_model.UpdateIcons(m_commentStates);
    return QModelIndex();
}

void CMOXCodeReviewFileVersionListController::CacheCommentData(unsigned version, bool addressed) {
    // A version seen for the first time starts at kVersionNoComments, the zero that operator[]
    // inserts. Addressed, unaddressed, addressed gives the states 2, 1, 1: once unaddressed, later
    // calls cannot lower it.
    int& state = m_commentStates[version];
    if (state != kVersionHasUnaddressed) state = addressed ? kVersionAllAddressed : kVersionHasUnaddressed;
}

// The event list counts from 1. If several events carry the same version, the last one wins. The
// map holds plain pointers into the history, so the list must outlive it; a null history gives an
// empty map.
std::map<unsigned, const CMOXEvent*> CMOXCodeReviewFileVersionListController::EventsByVersion(
    const CMOXEventList* history) {
    std::map<unsigned, const CMOXEvent*> events;
    for (uint32_t i = 1; history && i <= history->GetCount(); ++i) {
        const CMOXEvent* event = history->FetchMOXEventAt(i);
        if (event && event->EventTypeCausesNewVersion()) events[VersionNumber(event->GetVersion())] = event;
    }
    return events;
}

namespace {

CMOXCodeReviewFileVersionListController::ReviewFileFinder& Finder() {
    // One finder is shared by all controllers. As a local static it is built on first use, so it
    // can be set at any time during start-up; while it is empty, the review file mode lists
    // nothing.
    static CMOXCodeReviewFileVersionListController::ReviewFileFinder finder;
    return finder;
}

}  // namespace

void CMOXCodeReviewFileVersionListController::SetReviewFileFinder(ReviewFileFinder finder) {
    Finder() = std::move(finder);
}

void CMOXCodeReviewFileVersionListController::UpdateDataForCodeReviewFile() {
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    const CMOXCodeReviewFile* file =
        cache && Finder() ? Finder()(*cache, m_mainline, m_reviewID, m_reviewFileID) : nullptr;
    if (!file) return;
    // The file ID and branch must be stored before GetHistoryForCurrentFile runs, because it
    // builds its query from these members.
    m_fileID = file->m_branchFile;
    m_branch = BranchNameOf(file->m_branch);
    uint32_t oldest = 0, newest = 0;
    file->GetOldestAndNewestVersions(oldest, newest);
    // A file without versions has nothing to list (version 0 is no version).
    if (newest == 0) return;
    const std::shared_ptr<CMOXUserDetail> me = cache->GetCurrentUserSummary(nullptr);
    // Without a current user this is 0, so no version counts as completed.
    const unsigned lastCompleted = me ? file->GetLastCompletedVersionForUser(me->GetDBRecordID()) : 0;
    // Adds the version before the first reviewed one. With versions 3 and 5 under review, the list
    // runs from 2 to 5, and 2 and 4 are grey; if 3 was the last completed, 2 and 3 are italic. An
    // oldest version of 1 has no predecessor and stays.
    if (oldest >= 2) --oldest;
    const std::unique_ptr<CMOXEventList> history(GetHistoryForCurrentFile());
    const std::map<unsigned, const CMOXEvent*> events = EventsByVersion(history.get());
    auto underReview = [file](unsigned v) {
        for (uint32_t i = 1; i <= file->m_versions.GetCount(); ++i)
            if (file->m_versions.GetUInt32At(i) == v) return true;
        return false;
    };
    for (unsigned v = oldest; v <= newest && v >= oldest; ++v) {
        const auto it = events.find(v);
        m_model.AddFileVersionToModel(v, v <= lastCompleted, underReview(v), it == events.end() ? nullptr : it->second,
                                      m_doc);
        // At the largest unsigned value ++v would wrap to 0, so the loop leaves before the
        // increment.
        if (v == 0xFFFFFFFFu) break;
    }
}

// Lists versions 1 up to the file's own version, and none when that is 0. No review applies here:
// nothing is completed, and every version is passed as under review so that none turns grey.
void CMOXCodeReviewFileVersionListController::UpdateDataForBranchFile() {
    const std::unique_ptr<CMOXEventList> history(GetHistoryForCurrentFile());
    const std::map<unsigned, const CMOXEvent*> events = EventsByVersion(history.get());
    for (unsigned v = 1; v <= m_fileVersion; ++v) {
        const auto it = events.find(v);
        m_model.AddFileVersionToModel(v, false, true, it == events.end() ? nullptr : it->second, m_doc);
    }
}

CMOXEventList* CMOXCodeReviewFileVersionListController::GetHistoryForCurrentFile() {
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    if (!comms) return nullptr;
    CMOXFileHistoryQuery query;
    query.mainline = m_mainline;
    query.branch = m_branch;
    query.recordID = m_fileID;
    query.historyOption = 0;
    std::unique_ptr<CMOXFileHistory> history;
    if (!MOXGetFileHistory(*comms, query, history).Ok() || !history) return nullptr;
    // Detaches the event list from the history object, which is destroyed on return; both callers
    // put the pointer straight into a unique_ptr.
    return history->m_events.release();
}
