#include "gui/admin/login/CMOXBookmarkInformation.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <string>

#include "foundation/files/CZQRegistry.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "records/CMOXAuditLogEvent.h"
#include "records/CMOXHyperlink.h"

namespace {

constexpr uint32_t kNoID = 0xFFFFFFFFu;
constexpr const char* kKeyTotal = "TotalBookmarks";
constexpr const char* kKeyName = "BookmarkName";
constexpr const char* kKeyAddress = "BookmarkAddress";
constexpr const char* kKeyType = "BookmarkType";

// Server record kinds.
enum : uint32_t { kKindBranch = 1, kKindRepository = 2, kKindFile = 3 };

std::string Key(const char* name, uint32_t number) { return std::string(name) + std::to_string(number); }

// Built from empty connection fields: a bookmark is the server's own
// record, and a link without a host opens in the current connection.
CZQString SourceViewLink(const CZQString& branch, const CZQString& path) {
    CZQString link;
    CMOXHyperlink::Build_SourceViewLink(
        link, CMOXHyperlinkData_SourceView(CZQString(), CZQString(), CZQString(), branch, path, CZQString()));
    return link;
}

// A decimal number of the file; false for anything else (or past 32 bits).
bool ParseNumber(const CZQString& text, uint32_t& value) {
    const char* p = text.GetSafeStringPtr();
    if (!*p) return false;
    uint64_t n = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        n = n * 10 + static_cast<uint64_t>(*p - '0');
        if (n > 0xFFFFFFFFull) return false;
    }
    value = static_cast<uint32_t>(n);
    return true;
}

struct Icons {
    QPixmap** menu;
    QPixmap** toolbar;
};

Icons IconsOf(CMOXBookmarkInformation::eBookmarkType type) {
    switch (type) {
    case CMOXBookmarkInformation::kTypeMainline: return {&g_ppixmapBranchMainline, &g_ppixmapBranchMainlineToolbar};
    case CMOXBookmarkInformation::kTypeBranch: return {&g_ppixmapBranch, &g_ppixmapBranchToolbar};
    case CMOXBookmarkInformation::kTypeWorkspace: return {&g_ppixmapBranchWorkspace, &g_ppixmapBranchWorkspaceToolbar};
    case CMOXBookmarkInformation::kTypeSnapshot: return {&g_ppixmapBranchSnapshot, &g_ppixmapBranchSnapshotToolbar};
    case CMOXBookmarkInformation::kTypeRepository: return {&g_ppixmapRepoClosed, &g_ppixmapRepoClosedToolbar};
    case CMOXBookmarkInformation::kTypeCodeReview:
    case CMOXBookmarkInformation::kTypeCodeReviewDetail: return {&g_ppixmapCodeReview, &g_ppixmapCodeReviewToolbar};
    case CMOXBookmarkInformation::kTypeCodeReviewFile:
    case CMOXBookmarkInformation::kTypeCodeReviewFileDetail:
        return {&g_ppixmapCodeReviewFile, &g_ppixmapCodeReviewFileToolbar};
    case CMOXBookmarkInformation::kTypeShelf: return {&g_ppixmapShelves, &g_ppixmapShelvesToolbar};
    default: return {&g_ppixmapFile_Normal, &g_ppixmapFile_NormalToolbar};
    }
}

}  // namespace

// ---------------------------------------------------------------- one bookmark

CMOXBookmarkInformation::CMOXBookmarkInformation(uint32_t number) : m_number(number) {}

CMOXBookmarkInformation::CMOXBookmarkInformation(const CZQString& name, const CZQString& description,
                                                 const CZQString& address, eBookmarkType type)
    : m_name(name), m_description(description), m_address(address), m_type(type) {}

CMOXBookmarkInformation::CMOXBookmarkInformation(const CMOXBookmark& record)
    : m_name(record.m_name),
      m_description(record.m_description),
      m_number(record.m_displayOrder),
      m_recordID(record.GetDBRecordID()) {
    switch (record.m_kind) {
    case kKindBranch:
    case kKindRepository:
    case kKindFile:
        m_address = SourceViewLink(record.m_branch, record.m_path);
        // The server keeps one kind of branch: mainline, workspace and
        // snapshot come back as branches.
        m_type = record.m_kind == kKindBranch ? kTypeBranch
                                              : (record.m_kind == kKindRepository ? kTypeRepository : kTypeFile);
        break;
    case CMOXBookmark::kKindShelf: {
        CZQString mainline;
        unsigned id = kNoID;
        if (CMOXHyperlink::Parse_ShelfPortion(record.m_path, mainline, id))
            CMOXHyperlink::Build_ShelfLink(m_address,
                                           CMOXHyperlinkData_Shelf(CZQString(), CZQString(), CZQString(), mainline, id));
        m_type = kTypeShelf;
        break;
    }
    case CMOXBookmark::kKindCodeReview: {
        CZQString mainline;
        unsigned id = kNoID, fileID = kNoID;
        bool detail = false;
        if (CMOXHyperlink::Parse_CodeReviewPortion(record.m_path, mainline, id, fileID, detail))
            CMOXHyperlink::Build_CodeReviewLink(
                m_address,
                CMOXHyperlinkData_CodeReview(CZQString(), CZQString(), CZQString(), record.m_branch, id, fileID, detail));
        m_type = static_cast<eBookmarkType>(kTypeCodeReview + (fileID != kNoID ? 1 : 0) + (detail ? 2 : 0));
        break;
    }
    default:
        m_type = kTypeNone;
        break;
    }
}

CMOXBookmarkInformation::~CMOXBookmarkInformation() { ClearAction(); }

CMOXBookmark* CMOXBookmarkInformation::CreateMOXBookmark() const {
    CZQString branch, path;
    CMOXHyperlink::ParseFileInfo(m_address, branch, path);
    uint32_t kind = CMOXBookmark::kKindNone;
    if (m_type >= kTypeMainline && m_type <= kTypeSnapshot) {
        kind = kKindBranch;
    } else if (m_type == kTypeRepository) {
        kind = kKindRepository;
    } else if (m_type == kTypeFile) {
        kind = kKindFile;
    } else if (m_type >= kTypeCodeReview && m_type <= kTypeCodeReviewFileDetail) {
        kind = CMOXBookmark::kKindCodeReview;
        branch = CZQString();
        path = CZQString();
        CMOXHyperlink::ParseCodeReviewInfo(m_address, branch, path);
    } else if (m_type == kTypeShelf) {
        kind = CMOXBookmark::kKindShelf;
        branch = CZQString();
        path = CZQString();
        CMOXHyperlink::ParseShelfInfo(m_address, branch, path);
    }
    auto* record = new CMOXBookmark(CMOXBookmark::kUnvalidatedUserID, m_name, m_description, branch, path, kind,
                                    m_number);
    record->SetDBRecordID(m_recordID);
    return record;
}

void CMOXBookmarkInformation::GetShortcutString(CZQString& text) const {
    // The key as this platform writes it, as the bookmark's menu entry shows
    // it: "Ctrl+1" here, the Command sign and the digit on a Mac.
    QKeySequence key;
    GetShortcutKey(key);
    text = CZQStringFromQString(key.toString(QKeySequence::NativeText));
}

void CMOXBookmarkInformation::GetShortcutKey(QKeySequence& key) const {
    key = (m_number >= 1 && m_number <= 9) ? QKeySequence(static_cast<int>(0x04000030u + m_number)) : QKeySequence();
}

QPixmap* CMOXBookmarkInformation::GetPixmapIcon() const { return *IconsOf(m_type).menu; }
QPixmap* CMOXBookmarkInformation::GetPixmapToolbar() const { return *IconsOf(m_type).toolbar; }

void CMOXBookmarkInformation::BuildAction(QObject* receiver) {
    ClearAction();
    const QPixmap* menu = GetPixmapIcon();
    const QPixmap* toolbar = GetPixmapToolbar();
    m_action = new CMOXAction(menu ? QIcon(*menu) : QIcon(), toolbar ? QIcon(*toolbar) : QIcon(), ToShownQString(m_name),
                              nullptr);
    QKeySequence key;
    GetShortcutKey(key);
    m_action->m_pMenuAction->setShortcut(key);
    m_action->m_pMenuAction->setShortcutContext(Qt::ApplicationShortcut);
    m_action->setStatusTip(ToShownQText(m_address, false));
    if (receiver) QObject::connect(m_action, SIGNAL(triggered(bool)), receiver, SLOT(slotactionHandleBookmarks()));
}

void CMOXBookmarkInformation::ClearAction() {
    delete m_action;
    m_action = nullptr;
}

bool CMOXBookmarkInformation::WriteToRegistry(CZQRegistryInd* store) const {
    if (!store || m_number == 0 || m_type == kTypeNone) return false;
    const bool ok = store->SetProperty(Key(kKeyName, m_number).c_str(), m_name.GetSafeStringPtr(), 0) &&
                    store->SetProperty(Key(kKeyAddress, m_number).c_str(), m_address.GetSafeStringPtr(), 0) &&
                    store->SetProperty(Key(kKeyType, m_number).c_str(), std::to_string(m_type).c_str(), 0);
    if (!store->GetOnlyWriteSettingsToCache()) store->SaveProperties();
    return ok;
}

bool CMOXBookmarkInformation::RetrieveFromRegistry(CZQRegistryInd* store) {
    if (!store || m_number == 0) return false;
    if (!store->GetProperty(Key(kKeyName, m_number).c_str(), m_name, 0)) return false;
    if (!store->GetProperty(Key(kKeyAddress, m_number).c_str(), m_address, 0)) return false;
    CZQString type;
    if (!store->GetProperty(Key(kKeyType, m_number).c_str(), type, 0)) return false;
    // The string's own decimal reading: digits after blanks and a sign, up
    // to the first other character ("5x" is 5); text with no number is 0.
    // A type this client does not know is kept as read: it shows the file
    // icon, opens nothing and is written back as it was.
    m_type = static_cast<eBookmarkType>(type.AtoI());
    return true;
}

bool CMOXBookmarkInformation::DeleteFromRegistry(CZQRegistryInd* store, uint32_t number) {
    if (!store) return false;
    bool all = true;
    for (const char* name : {kKeyName, kKeyAddress, kKeyType})
        all = store->DeleteProperty(Key(name, number).c_str(), store->GetOnlyWriteSettingsToCache()) && all;
    if (!store->GetOnlyWriteSettingsToCache()) store->SaveProperties();
    return all;
}

// ---------------------------------------------------------------- the list

CMOXBookmarkInformationList::CMOXBookmarkInformationList() = default;
CMOXBookmarkInformationList::~CMOXBookmarkInformationList() = default;

void CMOXBookmarkInformationList::Renumber() {
    for (size_t i = 0; i < m_items.size(); ++i) m_items[i]->m_number = static_cast<uint32_t>(i + 1);
}

bool CMOXBookmarkInformationList::Add(CMOXBookmarkInformation* bookmark) {
    if (!bookmark || bookmark->m_name.IsEmpty()) return false;
    bookmark->m_number = GetCount() + 1;
    m_items.emplace_back(bookmark);
    return true;
}

bool CMOXBookmarkInformationList::Add(const CZQString& name, const CZQString& description, const CZQString& address,
                                      CMOXBookmarkInformation::eBookmarkType type) {
    if (name.IsEmpty() || address.IsEmpty() || type == CMOXBookmarkInformation::kTypeNone) return false;
    return Add(new CMOXBookmarkInformation(name, description, address, type));
}

bool CMOXBookmarkInformationList::Add(const CMOXBookmark& record) {
    auto bookmark = std::make_unique<CMOXBookmarkInformation>(record);
    auto at = m_items.begin();
    while (at != m_items.end() && (*at)->m_number <= bookmark->m_number) ++at;
    m_items.insert(at, std::move(bookmark));
    return true;
}

CMOXBookmarkInformation* CMOXBookmarkInformationList::GetBookmarkInformation(uint32_t position) const {
    return position >= 1 && position <= GetCount() ? m_items[position - 1].get() : nullptr;
}

CMOXBookmarkInformation* CMOXBookmarkInformationList::GetBookmarkInformation(const CMOXAction* action) const {
    if (!action) return nullptr;
    for (const auto& item : m_items)
        if (item->m_action == action) return item.get();
    return nullptr;
}

bool CMOXBookmarkInformationList::Delete(uint32_t position) {
    if (position < 1 || position > GetCount()) return false;
    m_items.erase(m_items.begin() + (position - 1));
    Renumber();
    return true;
}

void CMOXBookmarkInformationList::Delete(CMOXBookmarkInformation* bookmark) {
    for (size_t i = 0; bookmark && i < m_items.size(); ++i) {
        if (m_items[i].get() != bookmark) continue;
        m_items.erase(m_items.begin() + static_cast<long>(i));
        Renumber();
        return;
    }
}

void CMOXBookmarkInformationList::ReorderList() { Renumber(); }

bool CMOXBookmarkInformationList::Swap(uint32_t first, uint32_t second) {
    if (first == second) return true;
    if (first < 1 || second < 1 || first > GetCount() || second > GetCount()) return false;
    auto& a = m_items[first - 1];
    auto& b = m_items[second - 1];
    std::swap(a->m_number, b->m_number);
    std::swap(a, b);
    return true;
}

void CMOXBookmarkInformationList::MoveUp(uint32_t position) {
    if (position < 2 || position > GetCount()) return;
    Swap(position, position - 1);
}

void CMOXBookmarkInformationList::MoveDown(uint32_t position) {
    if (position < 1 || position >= GetCount()) return;
    Swap(position, position + 1);
}

void CMOXBookmarkInformationList::MoveItem(uint32_t from, uint32_t to) {
    if (from < 1 || from > GetCount()) return;
    std::unique_ptr<CMOXBookmarkInformation> item = std::move(m_items[from - 1]);
    m_items.erase(m_items.begin() + (from - 1));
    uint32_t at = from < to ? to - 1 : to;
    if (at < 1) at = 1;
    if (at > GetCount() + 1) at = GetCount() + 1;
    m_items.insert(m_items.begin() + (at - 1), std::move(item));
    Renumber();
}

void CMOXBookmarkInformationList::ClearActions() {
    for (auto& item : m_items) item->ClearAction();
}

void CMOXBookmarkInformationList::BuildActions(QObject* receiver) {
    for (auto& item : m_items) item->BuildAction(receiver);
}

void CMOXBookmarkInformationList::RebuildBookmarkActions(QObject* receiver) {
    if (IsEmpty()) return;
    ClearActions();
    BuildActions(receiver);
}

void CMOXBookmarkInformationList::BuildBookmarksMenu(QMenu* menu) const {
    if (!menu) return;
    const QList<QAction*> actions = menu->actions();
    for (int i = actions.size() - 1; i >= 2; --i) {
        menu->removeAction(actions[i]);
        // The separator is the menu's own; the bookmarks' actions are theirs.
        if (actions[i]->isSeparator() && actions[i]->parent() == menu) delete actions[i];
    }
    if (IsEmpty()) return;
    menu->addSeparator();
    for (const auto& item : m_items)
        if (item->m_action) menu->addAction(item->m_action->m_pMenuAction);
}

void CMOXBookmarkInformationList::InitFromBookmarkList(const CMOXBookmarkList& records) {
    for (size_t i = m_items.size(); i-- > 0;) {
        if (m_items[i]->m_recordID == CMOXBookmarkInformation::kLocalRecordID) continue;
        m_items.erase(m_items.begin() + static_cast<long>(i));
        Renumber();
    }
    for (uint32_t i = 1; i <= records.GetCount(); ++i)
        if (const CMOXBookmark* record = records.FetchMOXBookmarkAt(i)) Add(*record);
}

void CMOXBookmarkInformationList::BuildBookmarkList(CMOXBookmarkList& records) const {
    records.EmptyListAndDeleteContents();
    for (const auto& item : m_items)
        if (item->m_recordID != CMOXBookmarkInformation::kLocalRecordID) records.AddMOXBookmark(item->CreateMOXBookmark());
}

bool CMOXBookmarkInformationList::Matches(const CMOXBookmarkInformation& bookmark, const CZQString& address,
                                          const CZQString& port) const {
    if (bookmark.m_recordID != CMOXBookmarkInformation::kLocalRecordID) return false;
    CZQString host, linkPort;
    if (!CMOXHyperlink::ParseConnectionInfo(bookmark.m_address, host, linkPort)) return false;
    return !host.IsEmpty() && !linkPort.IsEmpty() && host == address && linkPort == port;
}

bool CMOXBookmarkInformationList::HasOldBookmarksForThisConnectionToBeUpgraded(const CZQString& address,
                                                                               const CZQString& port,
                                                                               CMOXBookmarkList& records) const {
    bool any = false;
    for (const auto& item : m_items) {
        if (!Matches(*item, address, port)) continue;
        records.AddMOXBookmark(item->CreateMOXBookmark());
        any = true;
    }
    return any;
}

void CMOXBookmarkInformationList::MarkOldBookmarksAsUpgraded(const CZQString& address, const CZQString& port) {
    for (auto& item : m_items)
        if (Matches(*item, address, port)) item->m_recordID = CMOXBookmarkInformation::kNewRecordID;
}

bool CMOXBookmarkInformationList::RetrieveFromRegistry(const char* path) {
    CZQRegistry store(CZQRegistryInd::kBookmarks,
                      path ? CZQRegistryInd::kLocationSystem : CZQRegistryInd::kLocationByClientID, path);
    if (!store.Init()) return false;
    CZQString text;
    uint32_t total = 0;
    if (!store.GetProperty(kKeyTotal, text, 0)) return false;
    Empty();
    bool all = ParseNumber(text, total);
    // Each entry takes three keys of the file: a larger total cannot be met,
    // and the rest of it is not looked for.
    const uint32_t pairs = store.GetCache().GetCount();
    if (total > pairs) {
        total = pairs;
        all = false;
    }
    for (uint32_t n = 1; n <= total; ++n) {
        auto bookmark = std::make_unique<CMOXBookmarkInformation>(n);
        if (!bookmark->RetrieveFromRegistry(&store) || bookmark->m_name.IsEmpty()) {
            all = false;
            continue;
        }
        bookmark->m_recordID = CMOXBookmarkInformation::kLocalRecordID;
        bookmark->m_number = GetCount() + 1;
        m_items.push_back(std::move(bookmark));
    }
    return all;
}

bool CMOXBookmarkInformationList::WriteToRegistry(const char* path) const {
    CZQRegistry store(CZQRegistryInd::kBookmarks,
                      path ? CZQRegistryInd::kLocationSystem : CZQRegistryInd::kLocationByClientID, path);
    store.Init();
    // Every change goes to the cache first: the file is replaced once, as a
    // whole, at the end.
    store.SetOnlyWriteSettingsToCache(true);
    uint32_t local = 0;
    for (const auto& item : m_items)
        if (item->m_recordID == CMOXBookmarkInformation::kLocalRecordID) ++local;
    CZQString text;
    uint32_t before = 0;
    if (store.GetProperty(kKeyTotal, text, 0) && ParseNumber(text, before)) {
        const uint32_t pairs = store.GetCache().GetCount();
        for (uint32_t n = before < pairs ? before : pairs; n > local; --n)
            CMOXBookmarkInformation::DeleteFromRegistry(&store, n);
    }
    bool ok = store.SetProperty(kKeyTotal, std::to_string(local).c_str(), 0);
    uint32_t entry = 0;
    for (const auto& item : m_items) {
        if (!ok) break;
        if (item->m_recordID != CMOXBookmarkInformation::kLocalRecordID) continue;
        CMOXBookmarkInformation copy(++entry);
        copy.m_name = item->m_name;
        copy.m_address = item->m_address;
        copy.m_type = item->m_type;
        ok = copy.WriteToRegistry(&store);
    }
    store.SetOnlyWriteSettingsToCache(false);
    return store.SaveProperties() && ok;
}

void CMOXBookmarkInformationList::Empty() { m_items.clear(); }
