// tmox-bundle-editor: a web editor as it uses its site's source-control
// plug-in: it loads the plug-in bundle by path (into the local or the global
// symbol scope) and checks one file out or in through the bundle's SCS_
// functions, with the editor's 1024-byte path slots and one result byte per
// file, or shows its history through the menu feature the bundle lists. It
// prints what it saw, one "name=value" line each.
//
//   tmox-bundle-editor BUNDLE local|global checkout|checkin|history SITE LOCAL REMOTE
//
// LOCAL is the editor's colon form of the local path, REMOTE the server path.
// The dialogs the library shows are answered by whatever the test preloads.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void* g_bundle = nullptr;

template <class F>
F Entry(const char* name) {
    void* f = dlsym(g_bundle, name);
    if (!f) {
        std::fprintf(stderr, "no entry point %s\n", name);
        std::exit(3);
    }
    return reinterpret_cast<F>(f);
}

using Connect = int32_t (*)(void**, const char*);
using OnContext = int32_t (*)(void*);
using AgentInfo = int32_t (*)(char*, char*, char*, const char*);
using WithResults = int32_t (*)(void*, const char*, const char*, uint8_t*, int32_t);
using ErrorMessage = int32_t (*)(void*, char*, int32_t*);
using NoArgs = int32_t (*)();
using Feature = int32_t (*)(void*, const char*, const char*, int32_t);
using Features = int32_t (*)(char*, Feature*, Feature*, int32_t);

void Say(const char* name, long value) { std::printf("%s=%ld\n", name, value); }

// One path slot of the editor.
std::vector<char> Slot(const std::string& path) {
    std::vector<char> slot(1024, 0);
    std::memcpy(slot.data(), path.data(), path.size() < 1023 ? path.size() : 1023);
    return slot;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s BUNDLE local|global checkout|checkin|history SITE LOCAL REMOTE\n", argv[0]);
        return 2;
    }
    const std::string scope = argv[2], call = argv[3];
    g_bundle = dlopen(argv[1], RTLD_NOW | (scope == "global" ? RTLD_GLOBAL : RTLD_LOCAL));
    if (!g_bundle) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 3;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    char name[256] = {}, version[256] = {}, description[256] = {};
    Entry<AgentInfo>("SCS_GetAgentInfo")(name, version, description, "Dreamweaver 4.0 [en]");
    void* site = nullptr;
    Say("connect", Entry<Connect>("SCS_Connect")(&site, argv[4]));
    const std::vector<char> local = Slot(argv[5]), remote = Slot(argv[6]);
    // One result byte for the one file, and a guard byte after it.
    uint8_t results[2] = {7, 7};
    if (call == "checkout") {
        Say("checkout", Entry<WithResults>("SCS_Checkout")(site, remote.data(), local.data(), results, 1));
    } else if (call == "checkin") {
        // The editor checks in as a put series: queued, then sent at its end.
        Say("beforePut", Entry<OnContext>("SCS_BeforePut")(site));
        Say("checkin", Entry<WithResults>("SCS_Checkin")(site, local.data(), remote.data(), results, 1));
        Say("afterPut", Entry<OnContext>("SCS_AfterPut")(site));
    } else if (call == "history") {
        // The editor's menu: the features the bundle lists, each with its
        // action and its test, called for the selected file.
        const int32_t count = Entry<NoArgs>("SCS_GetNumNewFeatures")();
        Say("features", count);
        if (count <= 0 || count > 64) return 1;
        std::vector<char> names(static_cast<size_t>(count) * 32, 0);
        std::vector<Feature> actions(static_cast<size_t>(count)), tests(static_cast<size_t>(count));
        Say("newFeatures", Entry<Features>("SCS_GetNewFeatures")(names.data(), actions.data(), tests.data(), count));
        for (int32_t i = 0; i < count; ++i) {
            if (std::strncmp(&names[static_cast<size_t>(i) * 32], "History", 32) != 0) continue;
            Say("canHistory", tests[i](site, remote.data(), local.data(), 1));
            Say("history", actions[i](site, remote.data(), local.data(), 1));
        }
    } else {
        std::fprintf(stderr, "unknown call %s\n", call.c_str());
        return 2;
    }
    Say("result", results[0]);
    Say("guard", results[1]);
    Say("disconnect", Entry<OnContext>("SCS_Disconnect")(site));
    return 0;
}
