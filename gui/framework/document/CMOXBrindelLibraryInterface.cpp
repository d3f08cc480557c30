/*
 * Loads the tracker's integration library at run time and translates requests into calls through
 * the function table that the library supplies. Loading settles on interface version 1, 4 or 5 and
 * keeps a table only if it reports that same version. The operations look at the table's version
 * first, because record layouts and function signatures depend on it, and answer
 * kZQResultNoSession when no table is usable. Memory goes back to the side that allocated it: the
 * library's table and lists through its own release functions, the client's item arrays through
 * delete[]. Teardown must release the table before the library is unloaded.
 */
#include "gui/framework/document/CMOXBrindelLibraryInterface.h"

#include <QWidget>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "comms/VRExternalAuth.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXZQDatabaseConfiguration.h"

const ZQAPIVersion kAPIVersion_1 = {1, 0, 0};
const ZQAPIVersion kAPIVersion_4 = {4, 0, 0};
const ZQAPIVersion kAPIVersion_5 = {5, 0, 0};

namespace {

const char kInstalledLibraryPath[] =
    "/Library/Application Support/Corvane/BrindelIntegration.framework/libzqintegration.dylib";
constexpr uint32_t kNoRecordID = 0xFFFFFFFFu;
constexpr uint32_t kConnectionMask = 0x0000FFFFu;

// The function-local static is built on first use, so the setting does not depend on the
// initialisation order of other globals. All interface objects share it.
CZQString& LibraryPathSetting() {
    static CZQString path;
    return path;
}

// Deep binding keeps the library's own symbols first; the address
// sanitizer's run time refuses it, so sanitized builds load without it.
QLibrary::LoadHints LoadHints() {
#if defined(__SANITIZE_ADDRESS__)
    // PreventUnloadHint is given in all builds: the library's code stays mapped after unload(),
    // and its static data is not set up afresh by a later load.
    return QLibrary::PreventUnloadHint;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return QLibrary::PreventUnloadHint;
#else
    return QLibrary::PreventUnloadHint | QLibrary::DeepBindHint;
#endif
#else
    return QLibrary::PreventUnloadHint | QLibrary::DeepBindHint;
#endif
}

// Dereferences parent unchecked, so callers test it for null first. winId() creates a native
// window if the widget has none yet.
uint64_t WindowHandle(QWidget* parent) { return static_cast<uint64_t>(parent->winId()); }

// An item list of one entry in a new array, freed with the list.
struct OneItemList {
    _mixedItemIDList_v1 list;
    OneItemList(uint32_t itemType, uint32_t recordID) {
        list.count = 1;
        list.items = new _mixedItemID_v1[1];
        list.items[0].itemType = itemType;
        list.items[0].recordID = recordID;
    }
    ~OneItemList() { delete[] list.items; }
    // A copy would share the array and delete it a second time.
    OneItemList(const OneItemList&) = delete;
    OneItemList& operator=(const OneItemList&) = delete;
};

// The strings of one connection record, alive while the record is used.
struct ConnectionTexts {
    CZQString user, password;
    bool sso = false, exAuth = false;
};

// A template because the version 1 and version 4 records are separate types with these field names
// in common. The user and password fields receive pointers into texts, so texts has to outlive the
// connect call.
template <typename Record>
void FillCommon(Record& record, const CMOXZQDatabaseConfiguration& config, const ConnectionTexts& texts) {
    record.server = config.GetZQServerIP().GetSafeStringPtr();
    // Only the low 16 bits fit the record: 65537 would become 1.
    record.port = static_cast<uint16_t>(config.GetZQServerPort() & 0xFFFF);
    record.user = texts.user.GetSafeStringPtr();
    record.password = texts.password.GetSafeStringPtr();
    record.singleSignOn = texts.sso ? 1 : 0;
    record.mask = kConnectionMask;
    record.projectUUID = config.GetZQProjectUUID().GetSafeStringPtr();
    record.projectID = config.GetZQDatabaseID();
    record.projectName = config.GetZQDatabaseName().GetSafeStringPtr();
}

}  // namespace

CMOXBrindelLibraryInterface::CMOXBrindelLibraryInterface(bool noLoad) : m_noLoad(noLoad) { LoadZQLibrary(); }

CMOXBrindelLibraryInterface::~CMOXBrindelLibraryInterface() { UnloadZQLibrary(); }

// Frees the entry array but not the list structure, which stays with the caller. Clearing the
// pointer makes a second call on the same list harmless; count keeps its old value.
void CMOXBrindelLibraryInterface::FreeItemListEntries(_mixedItemIDList_v1* items) {
    if (items == nullptr) return;
    delete[] items->items;
    items->items = nullptr;
}

// The path is read when a library is loaded, and the constructor loads at once, so a path set
// later does not affect an interface already built until it loads again.
void CMOXBrindelLibraryInterface::SetLibraryPath(const CZQString& path) { LibraryPathSetting() = path; }

CZQString CMOXBrindelLibraryInterface::GetLibraryPath() {
    return LibraryPathSetting().IsEmpty() ? CZQString(kInstalledLibraryPath) : LibraryPathSetting();
}

// Each step depends on the one before, and a failure returns without storing a table. Callers get
// no error here; they notice it when an operation answers kZQResultNoSession.
void CMOXBrindelLibraryInterface::LoadZQLibrary() {
    if (m_noLoad) return;
    if (m_library.isLoaded()) UnloadZQLibrary();
    const CZQString path = GetLibraryPath();
    // Tested before load(), because loading a shared library already runs its initialisation code.
    if (!OSUtils::isSafeLibraryFile(path)) return;
    m_library.setFileName(ToQString(path));
    m_library.setLoadHints(LoadHints());
    if (!m_library.load()) return;
    auto initialize = reinterpret_cast<ZQInitializeFunc>(m_library.resolve(ZQ_EXPORT_INITIALIZE));
    if (!initialize || initialize(5, 0) != 0) return;
    // Preset for a library that does not export the version query: it is treated as version 1.
    m_version = kAPIVersion_1;
    if (auto version = reinterpret_cast<ZQGetAPIVersionFunc>(m_library.resolve(ZQ_EXPORT_API_VERSION)))
        version(&m_version);
    // Rounds down to a version this code has records for: 7 becomes 5, 4 stays 4, and 2 or 3
    // becomes 1.
    m_version = m_version.version >= 5 ? kAPIVersion_5 : m_version.version == 4 ? kAPIVersion_4 : kAPIVersion_1;
    auto get = reinterpret_cast<ZQGetInterfaceFunc>(m_library.resolve(ZQ_EXPORT_GET_INTERFACE));
    auto release = reinterpret_cast<ZQFreeInterfaceFunc>(m_library.resolve(ZQ_EXPORT_FREE_INTERFACE));
    // The release function is required before a table is requested, so that no table is obtained
    // that could not be given back.
    if (!get || !release) return;
    ZQInterfaceTable* table = get(m_version.version);
    if (!table) return;
    // The table's own version decides how its entries are cast later, so one that differs from the
    // version asked for is handed straight back.
    if (table->version == m_version.version)
        m_table = table;
    else
        release(table);
}

void CMOXBrindelLibraryInterface::ReleaseTable() {
    if (!m_table) return;
    if (auto release = reinterpret_cast<ZQFreeInterfaceFunc>(m_library.resolve(ZQ_EXPORT_FREE_INTERFACE)))
        release(m_table);
    // With the pointer cleared, UsableVersion() gives 0 and later operations stop before touching
    // the released table.
    m_table = nullptr;
}

void CMOXBrindelLibraryInterface::UnloadZQLibrary() {
    if (!m_library.isLoaded()) return;
    // The table goes first, then the library's own shutdown, then the unload: both functions are
    // resolved from the library and need it loaded.
    ReleaseTable();
    if (auto deinitialize = reinterpret_cast<ZQDeinitializeFunc>(m_library.resolve(ZQ_EXPORT_DEINITIALIZE)))
        deinitialize();
    m_library.unload();
}

const ZQInterfaceTable* CMOXBrindelLibraryInterface::TableOfVersion(uint32_t version) const {
    return m_table != nullptr && m_table->version == version ? m_table : nullptr;
}

// A result of 0 means no call may be made. Any other result also guarantees a non-null table,
// which Entry() relies on.
uint32_t CMOXBrindelLibraryInterface::UsableVersion() const {
    if (!m_table) return 0;
    const uint32_t v = m_table->version;
    return v == 1 || v == 4 || v == 5 ? v : 0;
}

template <typename Func>
Func CMOXBrindelLibraryInterface::Entry(int index) const {
    // The cast is unchecked: the caller must name the function type that fits both the index and
    // the table's version. An empty slot comes back as null, which callers test.
    return reinterpret_cast<Func>(m_table->entries[index]);
}

uint32_t CMOXBrindelLibraryInterface::ZQConnect(CMOXClientDoc* doc, const CMOXZQDatabaseConfiguration& config) {
    const uint32_t version = UsableVersion();
    if (version == 0 || doc == nullptr || doc->Comms() == nullptr) return kZQResultNoSession;
    auto connect = Entry<ZQConnectFunc>(kZQEntryConnect);
    if (!connect) return kZQResultNoSession;
    ConnectionTexts texts;
    doc->ClientCache()->GetBrindelUsername(texts.user, true);
    doc->ClientCache()->GetBrindelPassword(texts.password, true);
    // The sign-on modes of the product connection count only when no tracker user name is
    // available. With a name, both flags stay false and the name and password are used.
    if (texts.user.IsEmpty()) {
        const CMOXConnectionParameters product = CMOXConnectionParameters::From(*doc->Comms());
        texts.sso = product.useSSO;
        texts.exAuth = product.useExAuth;
    }
    if (version == 1) {
        // The braces zero the record, so fields that FillCommon does not set reach the library as
        // 0 or null.
        ZQConnectionRecord_v1 record{};
        FillCommon(record, config, texts);
        return connect(&record, nullptr);
    }
    // Versions 4 and 5 share this record. It adds the public key and the external authentication
    // flag, which a version 1 library is never told about.
    ZQConnectionRecord_v4 record{};
    FillCommon(record, config, texts);
    record.publicKey = config.GetRSAPublicKey().GetSafeStringPtr();
    record.externalAuthentication = texts.exAuth ? 1 : 0;
    return connect(&record, nullptr);
}

void CMOXBrindelLibraryInterface::ZQDisconnect() {
    if (UsableVersion() == 0) return;
    if (auto disconnect = Entry<ZQDisconnectFunc>(kZQEntryDisconnect)) disconnect(nullptr);
}

uint32_t CMOXBrindelLibraryInterface::ShowItems(QWidget* parent, uint32_t itemType, uint32_t recordID,
                                                int32_t edit) {
    const uint32_t version = UsableVersion();
    // The version is tested before Entry(), which would otherwise dereference a null table.
    auto show = version != 0 ? Entry<ZQShowItemsFunc>(kZQEntryShowItems) : nullptr;
    if (!show || parent == nullptr) return kZQResultNoSession;
    OneItemList items(itemType, recordID);
    if (version == 5) {
        // Version 5 takes the whole 64-bit window handle, while the older record has a 32-bit
        // field, hence two window types for one call.
        const ZQWindowRecord_v5 window = {1, WindowHandle(parent)};
        return show(&items.list, edit, edit, &window, nullptr);
    }
    const ZQWindowRecord_v1 window = {1, static_cast<uint32_t>(WindowHandle(parent))};
    return show(&items.list, edit, edit, &window, nullptr);
}

uint32_t CMOXBrindelLibraryInterface::ViewBrindelItem(QWidget* parent, uint32_t itemType, uint32_t recordID) {
    return ShowItems(parent, itemType, recordID, 0);
}

uint32_t CMOXBrindelLibraryInterface::EditBrindelItem(QWidget* parent, uint32_t itemType, uint32_t recordID) {
    return ShowItems(parent, itemType, recordID, 1);
}

uint32_t CMOXBrindelLibraryInterface::AddBrindelItem(QWidget* parent, uint32_t itemType, CAdvDynamicArray* ids) {
    const uint32_t version = UsableVersion();
    // The slot is tested as a raw pointer because its function type is only chosen in the branches
    // below.
    if (version == 0 || parent == nullptr || !m_table->entries[kZQEntryAddItem]) return kZQResultNoSession;
    uint32_t newID = 0;
    uint32_t code = 0;
    if (version == 5) {
        ZQAddRecord_v4 add{};
        add.itemType = itemType;
        code = Entry<ZQAddItemFunc_v5>(kZQEntryAddItem)(&add, WindowHandle(parent), &newID, nullptr);
    } else if (version == 4) {
        // Version 4 combines the newer add record with the older function type and its 32-bit
        // window argument, so it can share a branch with neither neighbour.
        ZQAddRecord_v4 add{};
        add.itemType = itemType;
        code = Entry<ZQAddItemFunc_v1>(kZQEntryAddItem)(&add, static_cast<uint32_t>(WindowHandle(parent)), &newID,
                                                        nullptr);
    } else {
        ZQAddRecord_v1 add{};
        add.itemType = itemType;
        code = Entry<ZQAddItemFunc_v1>(kZQEntryAddItem)(&add, static_cast<uint32_t>(WindowHandle(parent)), &newID,
                                                        nullptr);
    }
    // newID is meaningful only after success; an id already in the array is not added twice.
    if (code == kZQResultOK && ids != nullptr) ids->AddItemIfUnique(&newID);
    return code;
}

uint32_t CMOXBrindelLibraryInterface::UnLockBrindelItems(QWidget* parent, _mixedItemIDList_v1* items,
                                                         uint32_t& itemType, uint32_t& recordID) {
    // The destructor frees the caller's entries on every way out, including the early return
    // below, so it is set up before the checks. A null list is accepted.
    struct TakenEntries {
        _mixedItemIDList_v1* list;
        ~TakenEntries() { CMOXBrindelLibraryInterface::FreeItemListEntries(list); }
    } taken{items};
    const uint32_t version = UsableVersion();
    if (version == 0 || parent == nullptr || items == nullptr || !m_table->entries[kZQEntryUnlockItems])
        return kZQResultNoSession;
    _mixedItemIDList_v1* locked = nullptr;
    const uint64_t window = WindowHandle(parent);
    const uint32_t code =
        version == 5 ? Entry<ZQUnlockItemsFunc_v5>(kZQEntryUnlockItems)(items, &locked, window, nullptr)
                     : Entry<ZQUnlockItemsFunc_v1>(kZQEntryUnlockItems)(items, &locked, static_cast<uint32_t>(window),
                                                                       nullptr);
    // Only the first remaining item is reported: with (2, 17) and (1, 9) still locked, the outputs
    // become 2 and 17. The code is not consulted, so a failed call without a list also yields
    // kNoRecordID.
    if (locked != nullptr && locked->items != nullptr && locked->count != 0) {
        itemType = locked->items[0].itemType;
        recordID = locked->items[0].recordID;
    } else {
        recordID = kNoRecordID;
    }
    // This list came from the library and goes back through its release function, after the values
    // were copied out.
    if (auto release = Entry<ZQFreeItemListFunc>(kZQEntryFreeItemList)) release(locked);
    return code;
}

uint32_t CMOXBrindelLibraryInterface::GetBrindelItemSecurity(uint32_t itemType, uint32_t recordID, bool& add,
                                                             bool& edit, bool& view) {
    // Cleared before anything can fail, so a missing table or entry denies all three rights.
    add = edit = view = false;
    auto security = UsableVersion() != 0 ? Entry<ZQGetItemSecurityFunc>(kZQEntryGetItemSecurity) : nullptr;
    if (!security) return kZQResultNoSession;
    ZQSecurityNode* list = nullptr;
    const uint32_t code = security(itemType, recordID, &list, nullptr);
    for (const ZQSecurityNode* node = list; node != nullptr; node = node->next) {
        // A node with value 0 grants nothing and cannot withdraw a right granted by another node.
        // For example, (kind 0, value 0) followed by (kind 1, value 1) leaves only view true.
        // Kinds above 2 are ignored.
        if (node->value == 0) continue;
        if (node->kind == 0) add = true;
        if (node->kind == 1) view = true;
        if (node->kind == 2) edit = true;
    }
    // Released only after the walk, since the nodes belong to the library's list.
    if (list != nullptr)
        if (auto release = Entry<ZQFreeSecurityListFunc>(kZQEntryFreeSecurityList)) release(list);
    return code;
}
