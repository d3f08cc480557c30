#include "protocol/VRConnectionInfo.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/ZQShownName.h"

const CZQString g_zqstringTotalConnections("TotalConnection");
const CZQString g_zqstringConnectionName("ConnectionName");
const CZQString g_zqstringConnectionAddress("ConnectionAddress");
const CZQString g_zqstringConnectionPort("ConnectionPort");
const CZQString g_zqstringConnectionOrder("ConnectionOrder");
const CZQString g_zqstringConnectionDefaultSSO("ConnectionSSO");
const CZQString g_zqstringConnectionPublicKey("ConnectionPublicKey");

namespace {

std::unique_ptr<CZQRegistry> OpenUserStore(bool* loaded) {
    std::unique_ptr<CZQRegistry> store(new CZQRegistry(
        static_cast<CZQRegistryInd::ClientID>(CVRConnectionInfo::GetClientIDForRegAccess()),
        CZQRegistryInd::kLocationByClientID, nullptr));
    const bool ok = store->Init();
    if (loaded) *loaded = ok;
    return store;
}

// "ConnectionName" + 3 -> "ConnectionName3"
std::string SlotKey(const CZQString& name, uint32_t number) {
    return std::string(name.GetSafeStringPtr()) + std::to_string(number);
}

std::string Decimal(uint32_t v) { return std::to_string(v); }

bool ReadKey(CZQRegistryInd& store, const std::string& key, CZQString& value) {
    return store.GetProperty(key.c_str(), value, 0);
}

// A name the settings file would not give back as it is (a line end, blanks
// around it, bytes that are not UTF-8, which a UTF-16 file cannot hold) is
// written under "ConnectionName"n as its one-line shown form, which every
// client reads, and its own bytes as hexadecimal under
// "ConnectionNameBytes"n. A file without that key reads as it always did.
const char kNameBytesKey[] = "ConnectionNameBytes";

bool StoresAsItIs(const CZQString& name) {
    const char* p = name.GetSafeStringPtr();
    const size_t n = name.GetLength();
    if (std::memchr(p, '\n', n) || std::memchr(p, '\r', n) || std::memchr(p, 0, n)) return false;
    if (!CZQString::IsLegalUTF8String(reinterpret_cast<const unsigned char*>(p), static_cast<unsigned int>(n)))
        return false;
    CZQString stripped;
    ZQSetBytes(stripped, p, n);
    stripped.StripWhiteSpace();
    return stripped.GetLength() == n;
}

// The "ConnectionName"n text of a name that does not store as it is, as it
// reads back.
std::string NameLine(const CZQString& name) {
    CZQString shown = ZQShownName(name);
    shown.StripWhiteSpace();
    return std::string(shown.GetSafeStringPtr(), shown.GetLength());
}

std::string Hex(const CZQString& bytes) {
    const std::unique_ptr<CZQString> hex(
        CZQString::GetStrToHexDigits(bytes.GetSafeStringPtr(), static_cast<int>(bytes.GetLength())));
    return hex ? std::string(hex->GetSafeStringPtr(), hex->GetLength()) : std::string();
}

// False for anything but pairs of hexadecimal digits.
bool FromHex(const CZQString& text, CZQString& bytes) {
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    const char* p = text.GetSafeStringPtr();
    const uint32_t n = text.GetLength();
    if (n == 0 || n % 2 != 0) return false;
    std::string out;
    for (uint32_t i = 0; i < n; i += 2) {
        const int high = digit(p[i]), low = digit(p[i + 1]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high << 4 | low);
    }
    ZQSetBytes(bytes, out.data(), out.size());
    return true;
}

// The six keys of a slot (and the name's bytes where it needs them) set in
// the store; stops at the first refused key. Nothing is saved here.
bool WriteSlot(CZQRegistryInd& store, const CVRConnectionInfo& c) {
    const std::string port = Decimal(c.m_port);
    const std::string order = Decimal(c.m_order);
    const std::string sso = Decimal(c.m_singleSignOn);
    const bool plainName = StoresAsItIs(c.m_name);
    const std::string nameLine = plainName ? std::string() : NameLine(c.m_name);
    const struct {
        const CZQString& name;
        const char* value;
    } writes[] = {
        {g_zqstringConnectionName, plainName ? c.m_name.GetSafeStringPtr() : nameLine.c_str()},
        {g_zqstringConnectionAddress, c.m_address.GetSafeStringPtr()},
        {g_zqstringConnectionPublicKey, c.m_publicKey.GetSafeStringPtr()},
        {g_zqstringConnectionPort, port.c_str()},
        {g_zqstringConnectionOrder, order.c_str()},
        {g_zqstringConnectionDefaultSSO, sso.c_str()},
    };
    for (const auto& w : writes)
        if (!store.SetProperty(SlotKey(w.name, c.m_number).c_str(), w.value, 0)) return false;
    const std::string bytesKey = SlotKey(CZQString(kNameBytesKey), c.m_number);
    CZQString before;
    if (!plainName) return store.SetProperty(bytesKey.c_str(), Hex(c.m_name).c_str(), 0);
    if (ReadKey(store, bytesKey, before)) store.DeleteProperty(bytesKey.c_str(), true);
    return true;
}

// Takes slot n's keys out of the store; false when one of the six was not
// there. Nothing is saved here.
bool RemoveSlot(CZQRegistryInd& store, uint32_t number) {
    bool ok = true;
    for (const CZQString* name : {&g_zqstringConnectionName, &g_zqstringConnectionAddress,
                                  &g_zqstringConnectionPublicKey, &g_zqstringConnectionPort,
                                  &g_zqstringConnectionOrder, &g_zqstringConnectionDefaultSSO}) {
        if (!store.DeleteProperty(SlotKey(*name, number).c_str(), true)) ok = false;
    }
    const std::string bytesKey = SlotKey(CZQString(kNameBytesKey), number);
    CZQString bytes;
    if (ReadKey(store, bytesKey, bytes)) store.DeleteProperty(bytesKey.c_str(), true);
    return ok;
}

// Makes every change of one step in a copy of the settings read from the
// file and saves that copy once, through a temporary file renamed into
// place: the file takes all of the step or none of it. False, the file as
// it was, when it cannot be read, a change is refused or the save fails.
bool SaveWhole(const std::function<bool(CZQRegistryInd&)>& changes) {
    bool loaded = false;
    std::unique_ptr<CZQRegistry> store = OpenUserStore(&loaded);
    if (!loaded) return false;
    store->SetOnlyWriteSettingsToCache(true);
    const bool ok = changes(*store) && store->SaveProperties();
    // A copy that could not be saved is dropped, not written on the way out.
    store->SetOnlyWriteSettingsToCache(false);
    return ok;
}

// The stored total, less one.
bool LowerTotal(CZQRegistryInd& store) {
    CZQString total;
    if (!store.GetProperty(g_zqstringTotalConnections.GetSafeStringPtr(), total, 0)) return false;
    const uint32_t count = total.AtoUI();
    return store.SetProperty(g_zqstringTotalConnections.GetSafeStringPtr(), Decimal(count ? count - 1 : 0).c_str(),
                             0);
}

}  // namespace

// ---------------------------------------------------------------------------
// CVRConnectionInfo

CVRConnectionInfo::CVRConnectionInfo() = default;

CVRConnectionInfo::CVRConnectionInfo(uint32_t number) : m_number(number) {}

CVRConnectionInfo::CVRConnectionInfo(const CZQString& name, const CZQString& address, uint16_t port,
                                     const CZQString& publicKey, uint32_t order, uint32_t number,
                                     uint32_t singleSignOn)
    : m_name(name),
      m_address(address),
      m_publicKey(publicKey),
      m_port(port),
      m_order(order),
      m_number(number),
      m_singleSignOn(singleSignOn) {}

CVRConnectionInfo::~CVRConnectionInfo() = default;

bool CVRConnectionInfo::Add() {
    std::unique_ptr<CZQRegistry> store = OpenUserStore(nullptr);
    CZQString total;
    uint32_t number = 1;
    if (store->GetProperty(g_zqstringTotalConnections.GetSafeStringPtr(), total, 0) && !total.IsEmpty())
        number = total.AtoUI() + 1;
    if (!store->SetProperty(g_zqstringTotalConnections.GetSafeStringPtr(), Decimal(number).c_str(), 0)) {
        store->SaveProperties();
        return false;
    }
    m_number = number;
    return Update(store.get());
}

bool CVRConnectionInfo::Update(CZQRegistryInd* given) {
    std::unique_ptr<CZQRegistry> own;
    CZQRegistryInd* store = given;
    if (!store) {
        own = OpenUserStore(nullptr);
        store = own.get();
    }
    const bool wasCacheOnly = store->GetOnlyWriteSettingsToCache();
    store->SetOnlyWriteSettingsToCache(true);
    bool ok = WriteSlot(*store, *this);
    store->SetOnlyWriteSettingsToCache(wasCacheOnly);
    if (!store->SaveProperties()) ok = false;
    return ok;
}

bool CVRConnectionInfo::Retrieve(CZQRegistryInd& store) {
    if (store.GetCache().GetCount() == 0) return true;
    CZQString value;
    if (!ReadKey(store, SlotKey(g_zqstringConnectionName, m_number), value)) return false;
    m_name = value;
    // The name's own bytes, unless the name was changed since by a client
    // that keeps only "ConnectionName"n.
    CZQString hex, bytes;
    if (ReadKey(store, SlotKey(CZQString(kNameBytesKey), m_number), hex) && FromHex(hex, bytes) &&
        NameLine(bytes) == std::string(value.GetSafeStringPtr(), value.GetLength()))
        m_name = bytes;
    if (!ReadKey(store, SlotKey(g_zqstringConnectionAddress, m_number), value)) return false;
    m_address = value;
    if (!ReadKey(store, SlotKey(g_zqstringConnectionPort, m_number), value)) return false;
    m_port = static_cast<uint16_t>(value.AtoUI());
    if (!ReadKey(store, SlotKey(g_zqstringConnectionOrder, m_number), value)) return false;
    m_order = value.AtoUI();
    if (!ReadKey(store, SlotKey(g_zqstringConnectionDefaultSSO, m_number), value)) return false;
    m_singleSignOn = value.AtoUI();
    if (ReadKey(store, SlotKey(g_zqstringConnectionPublicKey, m_number), value)) m_publicKey = value;
    return true;
}

bool CVRConnectionInfo::Delete() {
    bool removed = true;
    const bool saved = SaveWhole([this, &removed](CZQRegistryInd& store) {
        if (!LowerTotal(store)) return false;
        removed = RemoveSlot(store, m_number);
        return true;
    });
    return saved && removed;
}

// ---------------------------------------------------------------------------
// CVRConnectionInfoList

CVRConnectionInfoList::CVRConnectionInfoList(bool startEmpty) {
    if (!startEmpty) Retrieve();
}

CVRConnectionInfoList::~CVRConnectionInfoList() = default;

void CVRConnectionInfoList::Empty() { m_items.clear(); }

bool CVRConnectionInfoList::Retrieve() {
    bool loaded = false;
    std::unique_ptr<CZQRegistry> store = OpenUserStore(&loaded);
    if (!loaded) return false;
    CZQString total;
    if (!store->GetProperty(g_zqstringTotalConnections.GetSafeStringPtr(), total, 0)) return false;
    Empty();
    const uint32_t count = total.AtoUI();
    bool ok = true;
    // Every slot needs its own keys, so the count cannot outgrow the file.
    const uint32_t limit = store->GetCache().GetCount();
    for (uint32_t i = 1; i <= count && i <= limit; ++i) {
        std::unique_ptr<CVRConnectionInfo> item(new CVRConnectionInfo(i));
        if (!item->Retrieve(*store)) ok = false;
        m_items.push_back(std::move(item));
    }
    if (count > limit) ok = false;
    SortList();
    return ok;
}

void CVRConnectionInfoList::SortList() {
    const size_t n = m_items.size();
    auto insertionPass = [this, n](size_t gap) {
        for (size_t i = gap; i < n; ++i) {
            std::unique_ptr<CVRConnectionInfo> item = std::move(m_items[i]);
            size_t j = i;
            while (j >= gap && m_items[j - gap]->m_order > item->m_order) {
                m_items[j] = std::move(m_items[j - gap]);
                j -= gap;
            }
            m_items[j] = std::move(item);
        }
    };
    if (n < 18) {
        insertionPass(1);
        return;
    }
    size_t gap = 4;
    while (gap < n / 9) gap = gap * 3 + 1;
    for (; gap >= 1; gap /= 3) insertionPass(gap);
}

bool CVRConnectionInfoList::Add(CVRConnectionInfo* connection, bool assignOrder, bool save) {
    if (!connection) return true;
    std::unique_ptr<CVRConnectionInfo> item(connection);
    if (assignOrder) {
        uint32_t largest = 0;
        for (const auto& existing : m_items)
            if (existing->m_order > largest) largest = existing->m_order;
        item->m_order = largest + 1;
    }
    const bool ok = save ? item->Add() : true;
    m_items.push_back(std::move(item));
    return ok;
}

CVRConnectionInfo* CVRConnectionInfoList::Find(const CZQString& name) const {
    for (const auto& item : m_items)
        if (item->m_name.Compare(name, true) == 0) return item.get();
    return nullptr;
}

uint32_t CVRConnectionInfoList::FindIndex(const CZQString& name) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->m_name.Compare(name, true) == 0) return static_cast<uint32_t>(i + 1);
    return 0;
}

CVRConnectionInfo* CVRConnectionInfoList::Find(uint32_t number) const {
    for (const auto& item : m_items)
        if (item->m_number == number) return item.get();
    return nullptr;
}

CVRConnectionInfo* CVRConnectionInfoList::Find(const CZQString& address, uint16_t port) const {
    for (const auto& item : m_items)
        if (item->m_address == address && item->m_port == port) return item.get();
    return nullptr;
}

CVRConnectionInfo* CVRConnectionInfoList::Find(const CZQString& address, uint16_t port,
                                               const CZQString& publicKey) const {
    for (const auto& item : m_items)
        if (item->m_address == address && item->m_port == port && item->m_publicKey == publicKey) return item.get();
    return nullptr;
}

bool CVRConnectionInfoList::IsDuplicate(const CZQString& name) const {
    CZQString trimmed(name);
    trimmed.TrimLeft();
    trimmed.TrimRight();
    if (trimmed.IsEmpty()) return false;
    for (const auto& item : m_items)
        if (item->m_name == trimmed) return true;
    return false;
}

CVRConnectionInfo* CVRConnectionInfoList::GetAt(uint32_t index) const {
    if (index == 0 || index > m_items.size()) return nullptr;
    return m_items[index - 1].get();
}

bool CVRConnectionInfoList::Update() {
    bool ok = true;
    for (const auto& item : m_items)
        if (!item->Update()) ok = false;
    return ok;
}

bool CVRConnectionInfoList::Update(uint32_t index) {
    if (index == 0) return true;
    CVRConnectionInfo* item = GetAt(index);
    return item && item->Update();
}

bool CVRConnectionInfoList::Delete(uint32_t index) {
    CVRConnectionInfo* victim = GetAt(index);
    if (!victim) return false;
    const uint32_t count = GetCount();
    // The slots above the victim's move down one, the highest slot goes.
    std::vector<CVRConnectionInfo*> later;
    for (uint32_t j = victim->m_number + 1; j <= count; ++j) {
        CVRConnectionInfo* entry = Find(j);
        if (!entry) return false;
        later.push_back(entry);
    }
    for (CVRConnectionInfo* entry : later) --entry->m_number;
    const bool saved = SaveWhole([&](CZQRegistryInd& store) {
        if (!LowerTotal(store)) return false;
        RemoveSlot(store, count);
        for (CVRConnectionInfo* entry : later)
            if (!WriteSlot(store, *entry)) return false;
        return true;
    });
    if (!saved) {
        for (CVRConnectionInfo* entry : later) ++entry->m_number;
        return false;
    }
    m_items.erase(m_items.begin() + (index - 1));
    SortList();
    return true;
}

bool CVRConnectionInfoList::Swap(uint32_t a, uint32_t b) {
    if (a == b) return true;
    if (a == 0 || b == 0 || a > GetCount() || b > GetCount()) return false;
    const auto exchange = [this, a, b] {
        std::swap(m_items[a - 1], m_items[b - 1]);
        std::swap(m_items[a - 1]->m_order, m_items[b - 1]->m_order);
    };
    exchange();
    if (SaveWhole([this, a, b](CZQRegistryInd& store) {
            return WriteSlot(store, *m_items[a - 1]) && WriteSlot(store, *m_items[b - 1]);
        }))
        return true;
    exchange();
    return false;
}

bool CVRConnectionInfoList::MoveItemTo(uint32_t from, uint32_t to, bool save) {
    if (from == 0 || from > GetCount() || !m_items[from - 1]) return true;
    std::vector<CVRConnectionInfo*> before;
    for (const auto& item : m_items) before.push_back(item.get());
    std::unique_ptr<CVRConnectionInfo> item = std::move(m_items[from - 1]);
    m_items.erase(m_items.begin() + (from - 1));
    uint32_t position = from < to ? to - 1 : to;
    if (position == 0) position = 1;
    if (position > m_items.size()) {
        m_items.push_back(std::move(item));
    } else {
        m_items.insert(m_items.begin() + (position - 1), std::move(item));
    }
    if (ReorderList(save)) return true;
    // The settings keep the old order: so does the list.
    for (auto& slot : m_items) slot.release();
    for (size_t i = 0; i < before.size(); ++i) m_items[i].reset(before[i]);
    return false;
}

bool CVRConnectionInfoList::MoveToTop(uint32_t index, bool save) { return MoveItemTo(index, 1, save); }

bool CVRConnectionInfoList::MoveToBottom(uint32_t index, bool save) { return MoveItemTo(index, 0x7FFFFFFF, save); }

bool CVRConnectionInfoList::ReorderList(bool save) {
    std::vector<std::pair<CVRConnectionInfo*, uint32_t>> changed;  // with the old order
    for (size_t i = 0; i < m_items.size(); ++i) {
        const uint32_t position = static_cast<uint32_t>(i + 1);
        if (m_items[i]->m_order != position) {
            changed.emplace_back(m_items[i].get(), m_items[i]->m_order);
            m_items[i]->m_order = position;
        }
    }
    if (!save || changed.empty()) return true;
    if (SaveWhole([&changed](CZQRegistryInd& store) {
            for (const auto& entry : changed)
                if (!WriteSlot(store, *entry.first)) return false;
            return true;
        }))
        return true;
    for (const auto& entry : changed) entry.first->m_order = entry.second;
    return false;
}
