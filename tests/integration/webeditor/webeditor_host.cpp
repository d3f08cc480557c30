// A stand-in web editor: a plain program without Qt that loads
// TavrinMOXSCCI by its path and calls its SCS_ and VR_ functions the way the
// editor's site does, with the editor's buffers (1024-byte path slots,
// 64-byte name slots, 544-byte folder records). It runs one scenario and
// prints what it saw, one "name=value" line each, for the test to check.
//
//   tmox-webeditor-host LIBRARY DRIVER SCENARIO [ARGUMENTS...]
//
// The dialog driver (DRIVER, or "-" for none) is started once the library
// keeps its Qt application (after SCS_BeforePut) and answers the dialogs
// from $TMOX_DIALOG_SCRIPT.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "integration/support/DialogDriver.h"

namespace {

// Set once in main before a scenario runs and never closed, so function pointers taken from it
// stay valid until the process ends.
void* g_library = nullptr;
// Stays null when the driver argument is "-"; DialogCall then prints no stepsLeft line.
tmox_dialog_driver_steps_left_fn g_stepsLeft = nullptr;

// dlsym yields a bare address, so nothing checks F against the function the library exports: the
// caller must pick the alias with the matching signature. A missing name ends the process with
// status 3, which is why callers use the result without a null test.
template <class F>
F Entry(const char* name) {
    void* f = dlsym(g_library, name);
    if (!f) {
        std::fprintf(stderr, "no entry point %s\n", name);
        std::exit(3);
    }
    return reinterpret_cast<F>(f);
}

using NoArgs = int32_t (*)();
using Connect = int32_t (*)(void**, const char*);
using OnContext = int32_t (*)(void*);
using WithText = int32_t (*)(void*, const char*);
using WithTwoTexts = int32_t (*)(void*, const char*, const char*);
using WithSlots = int32_t (*)(void*, const char*, const char*, int32_t);
using WithResults = int32_t (*)(void*, const char*, const char*, int32_t*, int32_t);
using Put = int32_t (*)(void*, const char*, const char*, int32_t, int32_t);
using AgentInfo = int32_t (*)(char*, char*, char*, const char*);
using RootFolder = int32_t (*)(void*, char*, int32_t);
using FolderList = int32_t (*)(void*, const char*, void*, int32_t*, int32_t);
using CheckoutName = int32_t (*)(void*, char*, char*);
using ErrorMessage = int32_t (*)(void*, char*, int32_t*);
using Delete = int32_t (*)(void*, const char*, int32_t);

// The editor's folder record.
struct ItemInfo {
    char name[256];
    bool isFolder;
    // 256 bytes of name, 1 of isFolder and these 3 put month at offset 260, a multiple of four.
    // The six numbers take 24 bytes, type 256 and size 4, which gives 544.
    char pad[3];
    int32_t month, day, year, hour, minutes, seconds;
    char type[256];
    int32_t size;
};
static_assert(sizeof(ItemInfo) == 544, "the editor's record");

// count path slots, with guard bytes after them.
struct Slots {
    // Each path owns 1024 bytes, zero-filled behind its text; the last 64 bytes stay '#'. Two
    // paths take 2112 bytes: slots at 0 and 1024, guard from 2048 to 2111.
    std::vector<char> bytes;
    explicit Slots(const std::vector<std::string>& paths) : bytes(paths.size() * 1024 + 64, '#') {
        for (size_t i = 0; i < paths.size(); ++i) {
            std::memset(&bytes[i * 1024], 0, 1024);
            // At most 1023 bytes are copied, so the last byte of a slot keeps the zero from the
            // memset and even a path that was cut ends in a terminator.
            std::memcpy(&bytes[i * 1024], paths[i].data(), paths[i].size() < 1023 ? paths[i].size() : 1023);
        }
    }
    const char* data() const { return bytes.data(); }
    // Takes the guard off before dividing: (2112 - 64) / 1024 gives 2. An empty list gives 0.
    int count() const { return static_cast<int>((bytes.size() - 64) / 1024); }
};

// The int32_t results of the entry points convert to long and land here; character buffers go to
// the string overload, which prints up to the first zero byte.
void Say(const char* name, long value) { std::printf("%s=%ld\n", name, value); }
void Say(const char* name, const std::string& value) { std::printf("%s=%s\n", name, value.c_str()); }

// Must be called while the site is still connected. The buffer's size goes in through a pointer
// and the call's own result is dropped; since the buffer starts zeroed, a call that writes nothing
// yields an empty string.
std::string LastError(void* site) {
    std::vector<char> text(4096, 0);
    int32_t size = static_cast<int32_t>(text.size());
    Entry<ErrorMessage>("SCS_GetErrorMessage")(site, text.data(), &size);
    return text.data();
}

// With "-" nothing is loaded and no driver line is printed. Otherwise the driver stays loaded to
// the end, because g_stepsLeft points into it.
void StartDriver(const char* driverPath) {
    if (std::strcmp(driverPath, "-") == 0) return;
    void* driver = dlopen(driverPath, RTLD_NOW | RTLD_LOCAL);
    if (!driver) {
        std::fprintf(stderr, "%s\n", dlerror());
        std::exit(3);
    }
    auto start = reinterpret_cast<tmox_dialog_driver_start_fn>(dlsym(driver, "tmox_dialog_driver_start"));
    g_stepsLeft = reinterpret_cast<tmox_dialog_driver_steps_left_fn>(dlsym(driver, "tmox_dialog_driver_steps_left"));
    // A driver that lacks the start function prints driver=-9 and the scenario carries on.
    Say("driver", start ? start() : -9);
}

// Prints the results of both calls but does not act on them. The context starts as null, so a
// connect that stores nothing hands null to the caller, who passes whatever it got to
// SCS_Disconnect when done.
void* ConnectSite(const char* site) {
    char name[256] = {}, version[256] = {}, description[256] = {};
    Say("agent", Entry<AgentInfo>("SCS_GetAgentInfo")(name, version, description, "Dreamweaver 4.0 [en]"));
    Say("agent.name", name);
    Say("agent.version", version);
    void* context = nullptr;
    Say("connect", Entry<Connect>("SCS_Connect")(&context, site));
    return context;
}

// Sites, folders and the tests that need no dialog.
int Basics(const char* site) {
    Say("features", Entry<NoArgs>("SCS_GetNumNewFeatures")());
    Say("canConnect", Entry<NoArgs>("SCS_canConnect")());
    // These two ask with a null site before any connection exists, so their answers owe nothing to
    // an earlier call.
    Say("isConnected.null", Entry<OnContext>("SCS_IsConnected")(nullptr));
    Say("errorLength.null", Entry<OnContext>("SCS_GetErrorMessageLength")(nullptr));
    void* context = ConnectSite(site);
    void* again = nullptr;
    Entry<Connect>("SCS_Connect")(&again, site);
    // Prints 1 when connecting the same site a second time yields the same handle. The scenario
    // disconnects that handle once, at its end.
    Say("connect.same", again == context ? 1 : 0);
    Say("isConnected", Entry<OnContext>("SCS_IsConnected")(context));

    // The length is taken as not counting the terminator: the fitting call below passes length +
    // 1, and the buffer has 8 bytes more than the length.
    const int length = Entry<OnContext>("SCS_GetRootFolderLength")(context);
    Say("rootLength", length);
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 8, '#');
        Say("root.fit", Entry<RootFolder>("SCS_GetRootFolder")(context, buffer.data(), length + 1));
        Say("root.whole", buffer.data());
        // The '#' fill wipes the first answer, so what is printed next comes from the shorter call
        // alone. That call is told one byte less than the whole text needs: with a length of 12 it
        // may use bytes 0 to 11, and byte 12 must still be '#'.
        std::fill(buffer.begin(), buffer.end(), '#');
        Entry<RootFolder>("SCS_GetRootFolder")(context, buffer.data(), length);
        Say("root.cut", buffer.data());
        Say("root.guard", buffer[static_cast<size_t>(length)] == '#' ? 1 : 0);
    }

    Say("folderLength", Entry<WithText>("SCS_GetFolderListLength")(context, "Main/src"));
    // Three records are set up but only two are asked for. The third, filled with '#' and with its
    // flag at -7, shows whether the library wrote past the count it was given.
    std::vector<ItemInfo> items(3);
    std::memset(items.data(), '#', sizeof(ItemInfo) * items.size());
    int32_t flags[3] = {-7, -7, -7};
    Say("folderList", Entry<FolderList>("SCS_GetFolderList")(context, "Main/src", items.data(), flags, 2));
    for (int i = 0; i < 2; ++i) {
        const std::string key = "item" + std::to_string(i);
        Say((key + ".name").c_str(), items[i].name);
        Say((key + ".folder").c_str(), flags[i]);
        Say((key + ".size").c_str(), items[i].size);
    }
    Say("item2.untouched", items[2].name[0] == '#' && flags[2] == -7 ? 1 : 0);
    Say("folderLength.empty", Entry<WithText>("SCS_GetFolderListLength")(context, "Main/src/empty"));
    Say("itemExists", Entry<WithText>("SCS_ItemExists")(context, "Main/src/a.html"));
    Say("itemExists.missing", Entry<WithText>("SCS_ItemExists")(context, "Main/src/none.html"));

    // The editor's 64-byte slots with 8 more bytes behind them; index 64 is the first byte outside
    // the slot.
    char name[64 + 8], email[64 + 8];
    std::memset(name, '#', sizeof name);
    std::memset(email, '#', sizeof email);
    Say("checkoutName", Entry<CheckoutName>("SCS_GetCheckoutName")(context, name, email));
    Say("checkoutName.name", name);
    Say("checkoutName.guard", name[64] == '#' ? 1 : 0);

    Say("numCheckedOut", Entry<WithText>("SCS_GetNumCheckedOut")(context, "Main/src/a.html"));

    // Renaming into another folder is refused with the system's reason.
    Say("renameAcross", Entry<WithTwoTexts>("SCS_Rename")(context, "Main/src/a.html", "Main/other/a.html"));
    // Read straight after the refused rename, before another call on the site can change the
    // message.
    Say("renameAcross.error", LastError(context));
    // Asked after the text was fetched, so the number is the length that stands once the message
    // has been read.
    Say("errorLength", Entry<OnContext>("SCS_GetErrorMessageLength")(context));

    // The VR_can calls below get the same slots as local and remote paths; what varies is the
    // number of paths, and whether the path names a file or a folder.
    const Slots one({"/w/a.html"}), two({"/w/a.html", "/w/b.html"}), folder({"/w/sub"});
    Say("canHistory.one", Entry<WithSlots>("VR_canHistory")(context, one.data(), one.data(), 1));
    Say("canHistory.two", Entry<WithSlots>("VR_canHistory")(context, two.data(), two.data(), 2));
    Say("canDifferences.file", Entry<WithSlots>("VR_canDifferences")(context, one.data(), one.data(), 1));
    Say("canDifferences.folder", Entry<WithSlots>("VR_canDifferences")(context, folder.data(), folder.data(), 1));
    Say("canAnnotate.two", Entry<WithSlots>("VR_canAnnotate")(context, two.data(), two.data(), 2));
    Say("canProperties.one", Entry<WithSlots>("VR_canProperties")(context, one.data(), one.data(), 1));
    Say("canChangelists", Entry<WithSlots>("VR_canChangelists")(context, one.data(), one.data(), 1));
    // Here the first list is null while the count is still 1; the next call passes no list at all
    // and a count of 0.
    Say("canChangelists.none", Entry<WithSlots>("VR_canChangelists")(context, nullptr, one.data(), 1));
    Say("canLaunch", Entry<WithSlots>("VR_canLaunchTavrinMOX")(context, nullptr, nullptr, 0));
    Say("history.null", Entry<WithSlots>("VR_History")(nullptr, one.data(), one.data(), 1));
    Say("canGet.null", Entry<WithSlots>("SCS_canGet")(nullptr, one.data(), one.data(), 1));
    Say("canGet", Entry<WithSlots>("SCS_canGet")(context, one.data(), one.data(), 1));
    Say("disconnect", Entry<OnContext>("SCS_Disconnect")(context));
    return 0;
}

// Two sites connected one after the other: the first stays usable until
// the editor disconnects it.
int TwoSites(const char* first, const char* second) {
    void* one = ConnectSite(first);
    void* two = ConnectSite(second);
    Say("second.differs", one != two ? 1 : 0);
    // The first site is questioned only after the second has connected, so a connect that replaced
    // shared state would show in these values.
    Say("first.isConnected", Entry<OnContext>("SCS_IsConnected")(one));
    Say("first.rootLength", Entry<OnContext>("SCS_GetRootFolderLength")(one));
    Say("second.rootLength", Entry<OnContext>("SCS_GetRootFolderLength")(two));
    Say("first.disconnect", Entry<OnContext>("SCS_Disconnect")(one));
    Say("second.disconnect", Entry<OnContext>("SCS_Disconnect")(two));
    return 0;
}

// A site renamed and then deleted, as the editor's site manager does: the
// settings follow the new name and are gone after the delete.
int Sites(const char* site, const char* renamed) {
    using SiteCall = int32_t (*)(const char*);
    using RenameCall = int32_t (*)(const char*, const char*);
    void* context = ConnectSite(site);
    Say("old.rootLength", Entry<OnContext>("SCS_GetRootFolderLength")(context));
    // Each stage disconnects and connects anew, so the root length comes from a fresh connection
    // and not from a handle opened before the rename or delete.
    Entry<OnContext>("SCS_Disconnect")(context);
    Say("renamed", Entry<RenameCall>("SCS_SiteRenamed")(site, renamed));
    context = ConnectSite(site);
    Say("old.afterRename.rootLength", Entry<OnContext>("SCS_GetRootFolderLength")(context));
    Entry<OnContext>("SCS_Disconnect")(context);
    context = ConnectSite(renamed);
    Say("new.rootLength", Entry<OnContext>("SCS_GetRootFolderLength")(context));
    Entry<OnContext>("SCS_Disconnect")(context);
    // Called with no site connected, under the new name, since the old one was given up by the
    // rename.
    Say("deleted", Entry<SiteCall>("SCS_SiteDeleted")(renamed));
    context = ConnectSite(renamed);
    Say("new.afterDelete.rootLength", Entry<OnContext>("SCS_GetRootFolderLength")(context));
    Entry<OnContext>("SCS_Disconnect")(context);
    return 0;
}

// A put series: local paths in the editor's colon form, mixing new files and
// one the server holds; the local files made writable first when asked.
int PutSeries(const char* site, const char* driver, const std::vector<std::string>& locals,
              const std::vector<std::string>& remotes, bool makeWritable) {
    void* context = ConnectSite(site);
    Say("beforePut", Entry<OnContext>("SCS_BeforePut")(context));
    StartDriver(driver);
    // One count serves both lists, so locals and remotes must be equally long; main builds them in
    // pairs.
    const Slots local(locals), remote(remotes);
    Say("put", Entry<Put>("SCS_Put")(context, local.data(), remote.data(), local.count(), makeWritable ? 1 : 0));
    Say("afterPut", Entry<OnContext>("SCS_AfterPut")(context));
    // The message is fetched before the disconnect, because the context is needed to ask for it.
    Say("afterPut.error", LastError(context));
    Entry<OnContext>("SCS_Disconnect")(context);
    return 0;
}

// One call that shows a dialog, answered by the driver's script.
int DialogCall(const char* site, const char* driver, const std::string& call, const std::vector<std::string>& args) {
    // An empty put series (before and after, with nothing put) surrounds the driver's start, so
    // the driver is running before the call under test opens its dialog.
    void* context = ConnectSite(site);
    Entry<OnContext>("SCS_BeforePut")(context);
    StartDriver(driver);
    Entry<OnContext>("SCS_AfterPut")(context);
    // Without arguments there is still one slot, holding an empty path, so the calls get a real
    // list and a count of 1.
    const Slots paths(args.empty() ? std::vector<std::string>{""} : args);
    if (call == "delete") {
        Say("delete", Entry<Delete>("SCS_Delete")(context, paths.data(), paths.count()));
    } else if (call == "newfolder") {
        // args.at throws when the argument is absent, so this call needs one path and the rename
        // below needs two.
        Say("newfolder", Entry<WithText>("SCS_NewFolder")(context, args.at(0).c_str()));
    } else if (call == "rename") {
        Say("rename", Entry<WithTwoTexts>("SCS_Rename")(context, args.at(0).c_str(), args.at(1).c_str()));
    } else if (call == "checkout") {
        // -7 marks a result the library did not fill in, so an untouched entry can be told from a
        // returned value.
        std::vector<int32_t> results(args.size(), -7);
        Say("checkout", Entry<WithResults>("SCS_Checkout")(context, paths.data(), paths.data(), results.data(),
                                                          paths.count()));
        for (size_t i = 0; i < results.size(); ++i) Say(("checkout." + std::to_string(i)).c_str(), results[i]);
    } else if (call == "checkouttwice" || call == "undotwice") {
        // Two calls in a row, as the editor makes them for one series.
        const char* entry = call == "checkouttwice" ? "SCS_Checkout" : "SCS_UndoCheckout";
        for (int round = 1; round <= 2; ++round) {
            // Fresh results for each round, so the second cannot show values left by the first.
            // The keys carry round and index: checkouttwice.2.0 is the first path in the second
            // round.
            std::vector<int32_t> results(args.size(), -7);
            const std::string key = call + "." + std::to_string(round);
            Say(key.c_str(), Entry<WithResults>(entry)(context, paths.data(), paths.data(), results.data(),
                                                      paths.count()));
            for (size_t i = 0; i < results.size(); ++i) Say((key + "." + std::to_string(i)).c_str(), results[i]);
        }
    } else if (call == "get") {
        Entry<OnContext>("SCS_BeforeGet")(context);
        Say("get", Entry<WithSlots>("SCS_Get")(context, paths.data(), paths.data(), paths.count()));
    } else if (call == "launch") {
        // The count is fixed at 1, so only the first path is offered however many were given; the
        // feature calls below do the same.
        Say("launch", Entry<WithSlots>("VR_LaunchTavrinMOX")(context, paths.data(), paths.data(), 1));
    } else {
        static const char* const features[][2] = {{"history", "VR_History"},         {"properties", "VR_Properties"},
                                                  {"changelists", "VR_Changelists"}, {"differences", "VR_Differences"},
                                                  {"annotate", "VR_Annotate"}};
        // A call name that matches no row runs nothing, yet the lines after it are still printed.
        for (const auto& feature : features)
            if (call == feature[0])
                Say(feature[0], Entry<WithSlots>(feature[1])(context, paths.data(), paths.data(), 1));
    }
    // Asked after the call has returned, so it counts the script steps that its dialogs did not
    // use.
    if (g_stepsLeft) Say("stepsLeft", g_stepsLeft());
    Say("error", LastError(context));
    Entry<OnContext>("SCS_Disconnect")(context);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 means a bad command line and 3 a library, driver or entry point that could not
    // be loaded. A scenario that ran returns 0 whatever its calls answered, so the test must judge
    // the printed lines.
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s LIBRARY DRIVER SCENARIO [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    // RTLD_NOW resolves the library's functions at load, so an unresolved one is reported here and
    // not in the middle of a scenario.
    g_library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!g_library) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 3;
    }
    // Stdout into a pipe is fully buffered by default; with line buffering, the lines printed
    // before a crash or a hang still reach the test.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string scenario = argv[3];
    std::vector<std::string> args(argv + 4, argv + argc);
    if (scenario == "basics" && args.size() == 1) return Basics(args[0].c_str());
    if (scenario == "twosites" && args.size() == 2) return TwoSites(args[0].c_str(), args[1].c_str());
    if (scenario == "sites" && args.size() == 2) return Sites(args[0].c_str(), args[1].c_str());
    const bool put = scenario == "put" || scenario == "putwritable";
    // A site followed by local and remote pairs always makes an odd number, at least 3. Five
    // arguments give two pairs, taken at i = 1 and i = 3.
    if (put && args.size() >= 3 && args.size() % 2 == 1) {
        std::vector<std::string> locals, remotes;
        for (size_t i = 1; i < args.size(); i += 2) {
            locals.push_back(args[i]);
            remotes.push_back(args[i + 1]);
        }
        return PutSeries(args[0].c_str(), argv[2], locals, remotes, scenario == "putwritable");
    }
    // The named scenarios are excluded so that one with a wrong number of arguments ends in the
    // error below instead of being taken for a dialog call.
    if (args.size() >= 1 && scenario != "basics" && !put && scenario != "sites" &&
        scenario != "twosites")
        return DialogCall(args[0].c_str(), argv[2], scenario,
                          std::vector<std::string>(args.begin() + 1, args.end()));
    std::fprintf(stderr, "unknown scenario %s\n", scenario.c_str());
    return 2;
}
