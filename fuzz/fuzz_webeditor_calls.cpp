// The web editor's site calls (the SCS_ entry points) as the editor makes
// them, on a live connection: the target starts a devserver (Main/src with
// two files, one checked out by another user, the folder sub, and
// Main/empty), the site "Site" names the working directory of Main/src, and
// each input is one session of the editor: SCS_GetAgentInfo and SCS_Connect
// for the site, up to sixteen calls, SCS_Disconnect. Each call is a byte (the
// entry point) and its arguments from the input: remote paths and site names
// (known ones or any bytes), path arrays of 1024-byte slots (POSIX or the
// editor's colon form, kept inside the working directory, a slot filled to
// its last byte now and then), counts and buffer sizes (at the text's
// length, one short of it, zero, negative or any). The dialogs the calls open
// are answered from the input too (fuzz/FuzzHostInput.h), comments typed in
// them among it. Every text the editor gets back ends inside its buffer
// (each buffer is allocated at its exact size, so the sanitizer sees a byte
// past it), a text cut to a buffer is the text's own beginning, and every
// flag and result is 0 or 1.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzDevServerSite.h"
#include "fuzz/FuzzHostInput.h"
#include "integration/core/ZazoTrace.h"
#include "integration/webeditor/CCommandAndControl_mdw.h"

// The entry points as the library exports them (integration/entry/ZazoWebEditorEntry.cpp).
extern "C" {
int32_t SCS_GetAgentInfo(char* name, char* version, char* description, const char* hostVersion);
int32_t SCS_Connect(void** connection, const char* siteName);
int32_t SCS_GetConnectionInfo(void** connection, const char* siteName);
int32_t SCS_Disconnect(void* connection);
int32_t SCS_IsConnected(void* connection);
int32_t SCS_GetRootFolderLength(void* connection);
int32_t SCS_GetRootFolder(void* connection, char* buffer, int32_t bufferSize);
int32_t SCS_GetFolderListLength(void* connection, const char* remotePath);
int32_t SCS_GetFolderList(void* connection, const char* remotePath, void* items, int32_t* folderFlags, int32_t count);
int32_t SCS_Get(void* connection, const char* remote, const char* local, int32_t count);
int32_t SCS_Put(void* connection, const char* local, const char* remote, int32_t count, int32_t makeWritable);
int32_t SCS_NewFolder(void* connection, const char* remotePath);
int32_t SCS_Delete(void* connection, const char* remote, int32_t count);
int32_t SCS_Rename(void* connection, const char* oldRemote, const char* newRemote);
int32_t SCS_ItemExists(void* connection, const char* remotePath);
int32_t SCS_SiteDeleted(const char* siteName);
int32_t SCS_SiteRenamed(const char* oldSiteName, const char* newSiteName);
int32_t SCS_GetNumNewFeatures(void);
int32_t SCS_GetNewFeatures(char* names, void* actions, void* tests, int32_t count);
int32_t SCS_GetCheckoutName(void* connection, char* name, char* email);
int32_t SCS_Checkin(void* connection, const char* local, const char* remote, int32_t* results, int32_t count,
                    int32_t makeWritable);
int32_t SCS_Checkout(void* connection, const char* remote, const char* local, int32_t* results, int32_t count);
int32_t SCS_UndoCheckout(void* connection, const char* remote, const char* local, int32_t* results, int32_t count);
int32_t SCS_GetNumCheckedOut(void* connection, const char* remotePath);
int32_t SCS_GetFileCheckoutList(void* connection, const char* remotePath, char* names, char* emails, int32_t count);
int32_t SCS_GetErrorMessageLength(void* connection);
int32_t SCS_GetErrorMessage(void* connection, char* buffer, int32_t* bufferSize);
int32_t SCS_IsRemoteNewer(void* connection, const char* remote, const char* local, int32_t* results, int32_t count);
int32_t SCS_canConnect(void);
int32_t SCS_canGet(void* connection, const char* remote, const char* local, int32_t count);
int32_t SCS_canCheckout(void* connection, const char* remote, const char* local, int32_t count);
int32_t SCS_canPut(void* connection, const char* local, const char* remote, int32_t count);
int32_t SCS_canCheckin(void* connection, const char* local, const char* remote, int32_t count);
int32_t SCS_canUndoCheckout(void* connection, const char* first, const char* second, int32_t count);
int32_t SCS_canNewFolder(void* connection, const char* remotePath);
int32_t SCS_canDelete(void* connection, const char* remote, int32_t count);
int32_t SCS_canRename(void* connection, const char* remotePath);
int32_t SCS_BeforeGet(void* connection);
int32_t SCS_AfterGet(void* connection);
int32_t SCS_BeforePut(void* connection);
int32_t SCS_AfterPut(void* connection);
}

namespace {

constexpr const char* kTarget = "fuzz_webeditor_calls";
constexpr const char* kBootVolume = "Macintosh HD";

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s: %s\n", kTarget, what);
    __builtin_trap();
}

bool Bool(int32_t result) { return result == 0 || result == 1; }

const std::string& Work() {
    static const std::string work = [] {
        fuzzsite::Plan plan;
        plan.lines = {"mainline Main MID-1",
                      "repo Main/src",
                      "file Main/src/a.html text 1 1000 alpha",
                      "file Main/src/b.html text 1 1000 beta",
                      "checkout bob Main Main/src/b.html shared /tmp/bob",
                      "repo Main/src/sub",
                      "file Main/src/sub/c.html text 1 1000 gamma",
                      "repo Main/empty",
                      "changelist Main Main ann pending 1000 Work"};
        plan.files = {{"a.html", "alpha"}, {"b.html", "beta"}, {"new.html", "new\n"}};
        const std::string made = fuzzsite::Start(kTarget, plan).work;
        ::setenv("TMOX_BOOT_VOLUME_NAME", kBootVolume, 1);
        // A relative path the editor gives lands in the working directory.
        if (::chdir(made.c_str()) != 0) fuzzsite::Fail(kTarget, "no working directory");
        return made;
    }();
    return work;
}

const std::vector<std::string>& RemotePaths() {
    static const std::vector<std::string> paths{"Main/src/a.html", "Main/src/b.html", "Main/src",
                                                "Main/src/sub",    "Main/empty",      "Main/src/new.html",
                                                "Main/src/sub/c.html", "Main/missing/x.html", ""};
    return paths;
}
const std::vector<std::string>& LocalNames() {
    static const std::vector<std::string> names{"a.html", "b.html", "new.html", "sub/c.html", "sub", "", "gone.html"};
    return names;
}

using Text = fuzzqt::HostText;

// A local path of the working directory: its name from the input with no
// step out of the folder (".." names become "__"), in POSIX or colon form.
std::string LocalPath(fuzzqt::Input& in) {
    const uint8_t form = in.Byte();
    std::string name;
    in.Text(LocalNames(), name);
    for (size_t at = name.find(".."); at != std::string::npos; at = name.find("..", at)) name.replace(at, 2, "__");
    if (form & 1) {
        // The editor's colon form: the boot volume stands for "/"; a "/" in
        // a name is a ":" of the POSIX name.
        std::string hfs = kBootVolume + Work() + "/";
        for (size_t i = std::strlen(kBootVolume); i < hfs.size(); ++i)
            if (hfs[i] == '/') hfs[i] = ':';
        for (char c : name) hfs += c == '/' ? ':' : c == ':' ? '/' : c;
        return hfs;
    }
    return Work() + "/" + name;
}

// An array of count 1024-byte slots, allocated at its size; null for no
// slots when the input says so. A slot filled to its last byte has no
// terminator.
struct Slots {
    std::unique_ptr<char[]> bytes;
    const char* get() const { return bytes.get(); }
};
Slots ReadSlots(fuzzqt::Input& in, int count, bool local) {
    Slots array;
    const uint8_t shape = in.Byte();
    if (count <= 0 || shape == 0xFE) return array;
    array.bytes.reset(new char[static_cast<size_t>(count) * kMdwPathSlotBytes]());
    for (int i = 0; i < count; ++i) {
        char* slot = array.bytes.get() + static_cast<size_t>(i) * kMdwPathSlotBytes;
        std::string path;
        if (local) {
            path = LocalPath(in);
        } else {
            in.Text(RemotePaths(), path);
        }
        if (shape == 0xFD) path.resize(kMdwPathSlotBytes, 'p');  // the whole slot, no terminator
        std::memcpy(slot, path.data(), path.size() < kMdwPathSlotBytes ? path.size() : kMdwPathSlotBytes);
    }
    return array;
}

// A count of files: 1 to 3 mostly; 0, negative now and then.
int ReadCount(fuzzqt::Input& in) {
    const uint8_t b = in.Byte();
    if (b == 0xF0) return 0;
    if (b == 0xF1) return -1;
    return 1 + b % 3;
}

// A buffer size for a text of length bytes: at its limit (length + 1), one
// short (length), zero, negative or any small size.
int32_t ReadSize(fuzzqt::Input& in, int32_t length) {
    const uint8_t b = in.Byte();
    switch (b % 6) {
        case 0: return length + 1;
        case 1: return length;
        case 2: return 0;
        case 3: return -1;
        case 4: return 1;
        default: return b / 6;
    }
}

// A buffer of exactly size bytes (at least one, so the pointer is real),
// filled with '#'.
struct Buffer {
    std::vector<char> bytes;
    explicit Buffer(int32_t size) : bytes(size > 0 ? static_cast<size_t>(size) : 1, '#') { bytes.shrink_to_fit(); }
    char* get() { return bytes.data(); }
    // The text ends inside the buffer and is the beginning of whole.
    void CheckCut(const std::string& whole, const char* what) const {
        const void* nul = std::memchr(bytes.data(), 0, bytes.size());
        Check(nul != nullptr, what);
        const size_t n = static_cast<const char*>(nul) - bytes.data();
        Check(whole.compare(0, n, bytes.data(), n) == 0, what);
    }
    void CheckEnded(const char* what) const { Check(std::memchr(bytes.data(), 0, bytes.size()) != nullptr, what); }
};

void Results(const std::vector<int32_t>& results, int count, const char* what) {
    for (int i = 0; i < count; ++i) Check(Bool(results[static_cast<size_t>(i)]), what);
}

// One call of the session on the site's context.
void Call(fuzzqt::Input& in, void* site, void*& other) {
    const uint8_t op = in.Byte();
    switch (op % 20) {
        case 0:
            Check(SCS_IsConnected(site) == 1, "SCS_IsConnected");
            break;
        case 1: {
            const int32_t length = SCS_GetRootFolderLength(site);
            Check(length >= -1, "SCS_GetRootFolderLength");
            const int32_t size = ReadSize(in, length < 0 ? 0 : length);
            Buffer root(size);
            const int32_t got = SCS_GetRootFolder(site, size > 0 ? root.get() : nullptr, size);
            Check(Bool(got), "SCS_GetRootFolder result");
            if (got && size > 0) {
                root.CheckCut("Main/src", "SCS_GetRootFolder");
                if (size > length) Check(std::strlen(root.get()) == static_cast<size_t>(length), "the root whole");
            }
            break;
        }
        case 2: {
            const Text remote = in.Host(RemotePaths());
            const int32_t length = SCS_GetFolderListLength(site, remote.get());
            Check(length >= -1, "SCS_GetFolderListLength");
            const uint8_t b = in.Byte();
            const int32_t count = b % 4 == 0 ? length : b % 4 == 1 ? length - 1 : b % 4 == 2 ? length + 1 : b / 4;
            const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
            std::unique_ptr<scItemInfo[]> items(n ? new scItemInfo[n] : nullptr);
            std::vector<int32_t> flags(n ? n : 1, -7);
            flags.resize(n);
            flags.shrink_to_fit();
            if (n) std::memset(items.get(), '#', n * sizeof(scItemInfo));
            const int32_t got =
                SCS_GetFolderList(site, remote.get(), items.get(), n ? flags.data() : nullptr, count);
            Check(Bool(got), "SCS_GetFolderList result");
            for (size_t i = 0; got && i < n && static_cast<int32_t>(i) < length; ++i) {
                Check(std::memchr(items[i].name, 0, sizeof items[i].name) != nullptr, "a record's name");
                Check(std::memchr(items[i].type, 0, sizeof items[i].type) != nullptr, "a record's type");
                Check(flags[i] == 0 || flags[i] == 1, "a folder flag");
            }
            break;
        }
        case 3: {
            const Text remote = in.Host(RemotePaths());
            Check(Bool(SCS_ItemExists(site, remote.get())), "SCS_ItemExists");
            break;
        }
        case 4: {
            Buffer name(kMdwNameSlotBytes), email(kMdwNameSlotBytes);
            if (SCS_GetCheckoutName(site, name.get(), email.get()) == 1) {
                name.CheckCut("ann", "SCS_GetCheckoutName name");
                email.CheckEnded("SCS_GetCheckoutName e-mail");
            }
            break;
        }
        case 5: {
            const Text remote = in.Host(RemotePaths());
            const int32_t checkedOut = SCS_GetNumCheckedOut(site, remote.get());
            Check(checkedOut >= -1, "SCS_GetNumCheckedOut");
            const uint8_t b = in.Byte();
            const int32_t count = b % 3 == 0 ? checkedOut : b % 3 == 1 ? checkedOut - 1 : checkedOut + 1;
            const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
            Buffer names(static_cast<int32_t>(n * kMdwNameSlotBytes)), emails(static_cast<int32_t>(n * kMdwNameSlotBytes));
            if (SCS_GetFileCheckoutList(site, remote.get(), n ? names.get() : nullptr, n ? emails.get() : nullptr,
                                        count) == 1)
                for (size_t i = 0; i < n && static_cast<int32_t>(i) < checkedOut; ++i)
                    Check(std::memchr(names.get() + i * kMdwNameSlotBytes, 0, kMdwNameSlotBytes) != nullptr,
                          "a check-out name");
            break;
        }
        case 6: {
            const int32_t length = SCS_GetErrorMessageLength(site);
            Check(length >= -1, "SCS_GetErrorMessageLength");
            // The length counts the terminator.
            int32_t size = ReadSize(in, length > 0 ? length - 1 : 0);
            const int32_t asked = size;
            Buffer message(size);
            const int32_t got = SCS_GetErrorMessage(site, size > 0 ? message.get() : nullptr, &size);
            Check(Bool(got), "SCS_GetErrorMessage");
            Check(size == asked, "SCS_GetErrorMessage changed the size");
            if (got && asked > 0) message.CheckEnded("SCS_GetErrorMessage");
            break;
        }
        case 7: {
            const int count = ReadCount(in);
            const Slots remote = ReadSlots(in, count, false), local = ReadSlots(in, count, true);
            std::vector<int32_t> results(count > 0 ? static_cast<size_t>(count) : 0, -7);
            if (SCS_IsRemoteNewer(site, remote.get(), local.get(), count > 0 ? results.data() : nullptr, count) == 1)
                Results(results, count, "SCS_IsRemoteNewer");
            break;
        }
        case 8: {
            const uint8_t bracket = in.Byte();
            const int count = ReadCount(in);
            const Slots remote = ReadSlots(in, count, false), local = ReadSlots(in, count, true);
            if (bracket & 1) Check(Bool(SCS_BeforeGet(site)), "SCS_BeforeGet");
            Check(Bool(SCS_Get(site, remote.get(), local.get(), count)), "SCS_Get");
            if (bracket & 1) Check(Bool(SCS_AfterGet(site)), "SCS_AfterGet");
            break;
        }
        case 9: {
            const uint8_t bracket = in.Byte();
            const int count = ReadCount(in);
            const Slots local = ReadSlots(in, count, true), remote = ReadSlots(in, count, false);
            if (bracket & 1) Check(Bool(SCS_BeforePut(site)), "SCS_BeforePut");
            Check(Bool(SCS_Put(site, local.get(), remote.get(), count, bracket & 2 ? 1 : 0)), "SCS_Put");
            if (bracket & 1) Check(Bool(SCS_AfterPut(site)), "SCS_AfterPut");
            break;
        }
        case 10:
        case 11:
        case 12: {
            // Bit 0: make the files writable; bit 1: inside a put series
            // (a check-in waits for its end).
            const uint8_t flags = in.Byte();
            const int count = ReadCount(in);
            const bool checkin = op % 20 == 10;
            const Slots first = ReadSlots(in, count, checkin), second = ReadSlots(in, count, !checkin);
            std::vector<int32_t> results(count > 0 ? static_cast<size_t>(count) : 0, -7);
            int32_t* out = count > 0 ? results.data() : nullptr;
            if (flags & 2) Check(Bool(SCS_BeforePut(site)), "SCS_BeforePut");
            const int32_t got = checkin ? SCS_Checkin(site, first.get(), second.get(), out, count, flags & 1)
                                : op % 20 == 11 ? SCS_Checkout(site, first.get(), second.get(), out, count)
                                                : SCS_UndoCheckout(site, first.get(), second.get(), out, count);
            Check(Bool(got), "a check-in or check-out result");
            // Each result is copied back, also when the call failed.
            Results(results, count, "a file's result");
            if (flags & 2) Check(Bool(SCS_AfterPut(site)), "SCS_AfterPut");
            break;
        }
        case 13: {
            const Text remote = in.Host(RemotePaths());
            Check(Bool(SCS_NewFolder(site, remote.get())), "SCS_NewFolder");
            break;
        }
        case 14: {
            const int count = ReadCount(in);
            const Slots remote = ReadSlots(in, count, false);
            Check(Bool(SCS_Delete(site, remote.get(), count)), "SCS_Delete");
            break;
        }
        case 15: {
            const Text from = in.Host(RemotePaths()), to = in.Host(RemotePaths());
            Check(Bool(SCS_Rename(site, from.get(), to.get())), "SCS_Rename");
            break;
        }
        case 16: {
            const uint8_t which = in.Byte();
            const int count = ReadCount(in);
            const Slots remote = ReadSlots(in, count, false), local = ReadSlots(in, count, true);
            const Text path = in.Host(RemotePaths());
            int32_t got = 0;
            switch (which % 8) {
                case 0: got = SCS_canGet(site, remote.get(), local.get(), count); break;
                case 1: got = SCS_canCheckout(site, remote.get(), local.get(), count); break;
                case 2: got = SCS_canPut(site, local.get(), remote.get(), count); break;
                case 3: got = SCS_canCheckin(site, local.get(), remote.get(), count); break;
                case 4: got = SCS_canUndoCheckout(site, which & 8 ? local.get() : remote.get(),
                                                  which & 8 ? remote.get() : local.get(), count); break;
                case 5: got = SCS_canNewFolder(site, path.get()); break;
                case 6: got = SCS_canDelete(site, remote.get(), count); break;
                default: got = SCS_canRename(site, path.get()); break;
            }
            Check(Bool(got), "a can- test");
            break;
        }
        case 17: {
            // Another site (or this one again): its own context, which the
            // editor disconnects at the end of the session.
            const Text name = in.Host({"Site", "Other", ""});
            void* connection = nullptr;
            const int32_t got = in.Byte() & 1 ? SCS_GetConnectionInfo(&connection, name.get())
                                              : SCS_Connect(&connection, name.get());
            Check(Bool(got), "SCS_Connect of another site");
            if (connection && connection != site && connection != other) {
                if (other) SCS_Disconnect(other);
                other = connection;
            }
            break;
        }
        case 18: {
            const Text first = in.Host({"Site", "Other", ""}), second = in.Host({"Site", "Other", ""});
            if (in.Byte() & 1)
                Check(SCS_SiteRenamed(first.get(), second.get()) == 1, "SCS_SiteRenamed");
            else
                Check(SCS_SiteDeleted(first.get()) == 1, "SCS_SiteDeleted");
            break;
        }
        default: {
            const int32_t count = SCS_GetNumNewFeatures() - static_cast<int32_t>(in.Byte() % 3);
            std::vector<char> names(count > 0 ? static_cast<size_t>(count) * 32 : 1, '#');
            std::vector<void*> actions(count > 0 ? static_cast<size_t>(count) : 1), tests(actions.size());
            Check(Bool(SCS_GetNewFeatures(names.data(), actions.data(), tests.data(), count)), "SCS_GetNewFeatures");
            Check(SCS_canConnect() == 1, "SCS_canConnect");
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Work();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 12)) return 0;
    const std::string& work = Work();
    fuzzqt::Input in(data, size);
    fuzzqt::ModalAnswers answers(in);
    // The site names the working directory, whatever the last session did.
    WriteZazoDWRegistrySettings("Site", work.c_str());

    const std::string host = in.Byte() & 1 ? "Dreamweaver 4.0 [en]" : "Flash 8";
    static const char kName[] = "Tavrin MOX", kVersion[] = "2018.2.0 Build 06 (Mac OS X/Intel 64)";
    Buffer name(sizeof kName), version(sizeof kVersion), description(sizeof kName);
    Check(SCS_GetAgentInfo(name.get(), version.get(), description.get(), host.c_str()) == 1, "SCS_GetAgentInfo");
    name.CheckCut(kName, "the agent's name");
    version.CheckCut(kVersion, "the agent's version");
    void* site = nullptr;
    if (SCS_Connect(&site, "Site") != 1 || !site) {
        // A dialog of the last session may have changed the saved login.
        if (site) SCS_Disconnect(site);
        site = nullptr;
        fuzzsite::SaveLogin(kTarget);
        if (SCS_Connect(&site, "Site") != 1 || !site) fuzzsite::Fail(kTarget, "SCS_Connect did not connect the site");
    }
    void* other = nullptr;
    for (int calls = 0; calls < 16 && !in.Done(); ++calls) Call(in, site, other);
    if (other) SCS_Disconnect(other);
    SCS_Disconnect(site);
    return 0;
}
