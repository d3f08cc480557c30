/*
 * Turns the item lists of three context menus into settings text, plain numeric text or wire form
 * and back. Settings text is cut at each ";": numbers go straight into the list, while other
 * tokens are looked up through the installed plug-in host and stored as 100 plus a place in that
 * menu's m_plugins. A number from 100 up therefore means something only together with the
 * m_plugins of the same record, which is why copying takes both. The host pointer is shared by all
 * records and must be installed before a record is built if that record is to read the user's
 * settings.
 */
#include "records/CMOXContextMenuItems.h"

#include "records/MOX_Constants.h"
#include "records/MOXWireLists.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/wire/CZQReqBuffer.h"

#include <string>

namespace {

// Indexes count from 1. The value starts at 0, which as an item number is a separator.
int32_t ItemAt(const LArray& list, uint32_t index) {
    int32_t v = 0;
    list.FetchItemAt(index, &v);
    return v;
}

void Append(LArray& list, int32_t v) { list.InsertItemsAt(1, LArray::index_Last, &v); }

// Returns a reference to the pointer itself, so InstallPluginHost can assign through it. It is
// null until a host is installed.
const CMOXContextMenuItems::PluginHost*& Host() {
    static const CMOXContextMenuItems::PluginHost* host = nullptr;
    return host;
}

// A plug-in command's text is one token of the settings form: its ";" are
// kept as the character 7.
constexpr char kEscapedSemicolon = 7;

// A sign or blank makes the answer false, so "-5" and "1 2" do not count as numbers; neither does
// an empty token.
bool AllDigits(const char* p, uint32_t n) {
    if (n == 0) return false;
    for (uint32_t i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

void WriteList(CZQReqBuffer& buffer, const LArray& list) {
    buffer += static_cast<unsigned int>(list.GetCount());
    for (uint32_t i = 1; i <= list.GetCount(); ++i) buffer += static_cast<int>(ItemAt(list, i));
}

bool ReadList(CZQReqBuffer& buffer, LArray& list) {
    list.Clear();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // Four bytes per item: a count beyond the data is an error, not a reservation.
    if (count > buffer.GetRemaining() / 4) {
        // Skipping to the end keeps the next list from taking this list's leftover items for its
        // own count.
        buffer.SetCursor(buffer.GetCursor() + buffer.GetRemaining());
        return false;
    }
    list.AdjustAllocation(count);
    for (unsigned int i = 0; i < count; ++i) {
        int v = 0;
        buffer.GetDetail(&v);
        Append(list, v);
    }
    return true;
}

}  // namespace

// The struct is not copied: it must stay alive for as long as it is installed.
void CMOXContextMenuItems::InstallPluginHost(const PluginHost* host) { Host() = host; }

const CMOXContextMenuItems::PluginHost* CMOXContextMenuItems::GetPluginHost() { return Host(); }

CMOXContextMenuItems::CMOXContextMenuItems() : m_branch(4), m_repository(4), m_file(4) {
    // The desktop client's record without a window reads the user's
    // layouts too; the command-line client's starts empty.
    if (Host()) ReadUserSettings();
}

CMOXContextMenuItems::~CMOXContextMenuItems() = default;

void CMOXContextMenuItems::ReadUserSettings() {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    Read(settings);
}

// Compares addresses, not contents: a copy of m_branch is no list of this record. On false, menu
// keeps the value the caller gave it.
bool CMOXContextMenuItems::MenuOfList(const LArray& list, Menu& menu) const {
    if (&list == &m_branch) menu = kBranchMenu;
    else if (&list == &m_repository) menu = kRepositoryMenu;
    else if (&list == &m_file) menu = kFileMenu;
    else return false;
    return true;
}

CMOXPluginAction* CMOXContextMenuItems::GetPluginAction(Menu menu, int32_t item) const {
    // Also turns away separators and negative numbers before the unsigned cast. With two commands
    // held, 100 and 101 give indexes 0 and 1, and 102 gives null.
    if (item < kFirstPluginItem) return nullptr;
    const std::vector<CMOXPluginAction*>& actions = m_plugins[menu];
    const uint32_t index = static_cast<uint32_t>(item - kFirstPluginItem);
    return index < actions.size() ? actions[index] : nullptr;
}

bool CMOXContextMenuItems::Read(const CZQRegistry& registry) {
    struct Key {
        const CZQString& name;
        LArray& list;
    };
    Key keys[] = {{g_zqstringEnv_ContextMenuDefaultItems_Branch, m_branch},
                  {g_zqstringEnv_ContextMenuDefaultItems_Repository, m_repository},
                  {g_zqstringEnv_ContextMenuDefaultItems_File, m_file}};
    for (Key& k : keys) {
        CZQString value;
        // The key decides the menu only through the list passed here, since
        // BuildArrayFromRegistryString finds the menu again from the list's address.
        if (registry.GetProperty(k.name.GetSafeStringPtr(), value, 0)) BuildArrayFromRegistryString(value, k.list);
        else k.list.Clear();
    }
    return true;
}

bool CMOXContextMenuItems::Write(CZQRegistry& registry) const {
    // Without the plug-in host a record cannot name the plug-in commands a
    // stored layout holds (reading dropped them): writing would take them
    // out of the user's layouts, so the stored layouts stay as they are.
    if (!Host()) return true;
    const struct {
        const CZQString& name;
        const LArray& list;
    } keys[] = {{g_zqstringEnv_ContextMenuDefaultItems_Branch, m_branch},
                {g_zqstringEnv_ContextMenuDefaultItems_Repository, m_repository},
                {g_zqstringEnv_ContextMenuDefaultItems_File, m_file}};
    bool stored = true;
    for (const auto& k : keys) {
        const CZQString value = BuildRegistryStringFromArray(k.list);
        // SetProperty stands before "&& stored" so that the remaining keys are still written after
        // one has failed.
        stored = registry.SetProperty(k.name.GetSafeStringPtr(), value.GetSafeStringPtr(), 0) && stored;
    }
    return stored;
}

// For example "3;0;12;" gives 3, 0, 12, and "3;x;12" gives only 3: "x" is no number and too short
// for a command, and 12 lacks its ";".
void CMOXContextMenuItems::BuildArrayFromRegistryString(const CZQString& text, LArray& list) {
    list.Clear();
    list.AdjustAllocation(20);
    Menu menu = kBranchMenu;
    const bool ownList = MenuOfList(list, menu);
    const char* p = text.GetSafeStringPtr();
    const uint32_t n = text.GetLength();
    uint32_t start = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (p[i] != ';') continue;
        const uint32_t length = i - start;
        const char* token = p + start;
        start = i + 1;
        // A real separator has to be told apart here, because v is also 0 for a token that gave no
        // number.
        const bool separator = length == 1 && token[0] == '0';
        int32_t v = 0;
        if (AllDigits(token, length)) v = CZQString(token, length).AtoI();
        // Commands are searched only for a list of this record, as the number stored for one is a
        // place in that menu's own m_plugins.
        if (v == 0 && !separator && length > 1 && m_window && Host() && ownList) {
            // A plug-in command, named by its text.
            uint32_t skip = 0;
            while (skip < length && token[skip] == '|') ++skip;
            // The leading bars only mark the token as a command and are no part of the text
            // searched for.
            std::string name(token + skip, length - skip);
            for (char& c : name)
                if (c == kEscapedSemicolon) c = ';';
            if (CMOXPluginAction* action = Host()->find(m_window, menu, CZQString(name.c_str()))) {
                m_plugins[menu].push_back(action);
                // The size is taken after the push, so the first command of an empty plug-in list
                // becomes 100 and the next 101.
                v = kFirstPluginItem + static_cast<int32_t>(m_plugins[menu].size() - 1);
            }
        }
        // Anything else that is no number (a command no longer installed)
        // is dropped.
        if (v != 0 || separator) Append(list, v);
    }
}

CZQString CMOXContextMenuItems::BuildRegistryStringFromArray(const LArray& list) const {
    CZQString out;
    if (!Host()) {
        BuildDbStringFromArray(list, out);
        return out;
    }
    Menu menu = kBranchMenu;
    const bool ownList = MenuOfList(list, menu);
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const int32_t item = ItemAt(list, i);
        // Built-in commands and separators are written as they are: 3, 0 and 12 give "3;0;12;".
        if (item < kFirstPluginItem) {
            out += static_cast<int>(item);
            out += ";";
            continue;
        }
        const CMOXPluginAction* action = ownList ? GetPluginAction(menu, item) : nullptr;
        if (!action) continue;
        std::string name = Host()->text(action).GetSafeStringPtr();
        // A settings value is one line: a text with a line break cannot be
        // named there (and would keep the whole menu from being stored).
        if (name.find_first_of("\r\n") != std::string::npos) continue;
        // A ";" inside the text would end the token early when the settings are read back.
        for (char& c : name)
            if (c == ';') c = kEscapedSemicolon;
        // The bar also keeps a command whose text is all digits from being read back as an item
        // number.
        out += "|";
        out += name.c_str();
        out += ";";
    }
    return out;
}

// Empty tokens are skipped and text after the last ";" is ignored: "5;;7;9" gives 5 and 7. Tokens
// are not checked for digits, and a 0 is kept.
void CMOXContextMenuItems::BuildArrayFromDbString(const CZQString& text, LArray& list) {
    list.Clear();
    const char* p = text.GetSafeStringPtr();
    const uint32_t n = text.GetLength();
    uint32_t start = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (p[i] != ';') continue;
        if (i > start) {
            CZQString token(p + start, i - start);
            Append(list, token.AtoI());
        }
        start = i + 1;
    }
}

void CMOXContextMenuItems::BuildDbStringFromArray(const LArray& list, CZQString& out) {
    out.Empty(0);
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        out += static_cast<int>(ItemAt(list, i));
        out += ";";
    }
}

uint32_t CMOXContextMenuItems::GetNonSeperatorCount(const LArray* list) {
    if (list == nullptr) return 0;
    uint32_t count = 0;
    for (uint32_t i = 1; i <= list->GetCount(); ++i)
        if (ItemAt(*list, i) != 0) ++count;
    return count;
}

bool CMOXContextMenuItems::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    WriteList(buffer, m_branch);
    WriteList(buffer, m_repository);
    WriteList(buffer, m_file);
    return true;
}

bool CMOXContextMenuItems::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = ReadList(buffer, m_branch);
    // ReadList is called before ok is tested, so the later lists are at least cleared after a
    // failure and keep no old items.
    ok = ReadList(buffer, m_repository) && ok;
    return ReadList(buffer, m_file) && ok;
}

// The lists travel through the wire form in a scratch buffer. Numbers from 100 up are only places
// in the other's plug-in lists, so those must be copied along with them.
void CMOXContextMenuItems::CopyFrom(const CMOXContextMenuItems* other) {
    if (other == nullptr || other == this) return;
    CZQReqBuffer scratch;
    other->WriteMembersToReqBuffer(scratch);
    // Moves back from the end of the written data to the first byte after the header, where the
    // members begin.
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadMembersFromReqBuffer(scratch);
    if (other->m_window) m_window = other->m_window;
    CopyPluginPointersFrom(other);
}

// Replaces the lists held here. Both records then point to the same commands, and neither deletes
// them.
void CMOXContextMenuItems::CopyPluginPointersFrom(const CMOXContextMenuItems* other) {
    if (other == nullptr || other == this) return;
    for (int m = 0; m < 3; ++m) m_plugins[m] = other->m_plugins[m];
}
