// TavrinMOXDreamweaver: the web editor's site source-control provider. It
// holds no version-control logic: on the first call it loads the integration
// library from the maker's folder in the user's application data folder, or
// else the one installed with the bundle, looks each function up by name
// once and forwards the call. It answers a
// few calls itself, keeps the check-out name for a while, narrows the
// library's 32-bit results to the host's one-byte booleans, and hands the
// host the table of its menu features.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "adapters/common/ApplicationSupport.h"

#define TMOX_DW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kFeatureNameSize = 32;
constexpr int kFeatureCount = 6;
constexpr int kItemInfoSize = 544;
constexpr int kItemFolderFlagOffset = 256;
constexpr int kCheckoutNameSize = 64;
constexpr int32_t kCachedCheckoutNameRequests = 49;

bool g_fBundleLoaded = false;
void* g_bundlerefZazo = nullptr;
char g_pszErrorMessage[1024];
char g_szLastConnectedUsername[kCheckoutNameSize];
int32_t iCONReqCount = 0;

bool LoadZazoFramework() {
    if (g_fBundleLoaded && g_bundlerefZazo) return true;
    g_pszErrorMessage[0] = '\0';
    g_bundlerefZazo = tmoxadapters::LoadFrameworkBundle("Corvane/TavrinMOXSCCI.framework");
    g_fBundleLoaded = g_bundlerefZazo != nullptr;
    return g_fBundleLoaded;
}

// Loads the framework and looks `name` up once into `slot`.
template <typename Fn>
Fn Resolve(Fn& slot, const char* name) {
    if (!LoadZazoFramework()) return nullptr;
    if (!slot) slot = reinterpret_cast<Fn>(tmoxadapters::GetFunctionPointerForName(g_bundlerefZazo, name));
    return slot;
}

void CopyText(char* target, const char* source, size_t size) {
    if (!target || size == 0) return;
    size_t n = source ? strnlen(source, size - 1) : 0;
    memcpy(target, source ? source : "", n);
    target[n] = '\0';
}

}  // namespace

// Boolean functions: 1 when the library answered non-zero, else 0.
#define TMOX_DW_FORWARD_BOOL(NAME, PARAMS, ARGS)                   \
    namespace {                                                    \
    int32_t(*g_ptr##NAME) PARAMS = nullptr;                        \
    }                                                              \
    TMOX_DW_EXPORT int32_t SCS_##NAME PARAMS {                     \
        auto fn = Resolve(g_ptr##NAME, "SCS_" #NAME);              \
        if (!fn) return 0;                                         \
        return fn ARGS != 0 ? 1 : 0;                               \
    }
// Number functions: the library's number unchanged, -1 when it cannot be called.
#define TMOX_DW_FORWARD_NUMBER(NAME, PARAMS, ARGS)                 \
    namespace {                                                    \
    int32_t(*g_ptr##NAME) PARAMS = nullptr;                        \
    }                                                              \
    TMOX_DW_EXPORT int32_t SCS_##NAME PARAMS {                     \
        auto fn = Resolve(g_ptr##NAME, "SCS_" #NAME);              \
        if (!fn) return -1;                                        \
        return fn ARGS;                                            \
    }
#define TMOX_DW_LOCAL_TRUE(NAME, PARAMS) \
    TMOX_DW_EXPORT int32_t SCS_##NAME PARAMS { return 1; }

using Ctx = void*;
using Slots = const char*;

TMOX_DW_FORWARD_BOOL(GetConnectionInfo, (Ctx * c, const char* site), (c, site))
TMOX_DW_FORWARD_BOOL(Disconnect, (Ctx c), (c))
TMOX_DW_FORWARD_NUMBER(GetRootFolderLength, (Ctx c), (c))
TMOX_DW_FORWARD_BOOL(GetRootFolder, (Ctx c, char* buffer, int32_t size), (c, buffer, size))
TMOX_DW_FORWARD_NUMBER(GetFolderListLength, (Ctx c, const char* path), (c, path))
TMOX_DW_FORWARD_BOOL(Get, (Ctx c, Slots remote, Slots local, int32_t n), (c, remote, local, n))
TMOX_DW_FORWARD_BOOL(NewFolder, (Ctx c, const char* path), (c, path))
TMOX_DW_FORWARD_BOOL(Delete, (Ctx c, Slots remote, int32_t n), (c, remote, n))
TMOX_DW_FORWARD_BOOL(Rename, (Ctx c, const char* from, const char* to), (c, from, to))
TMOX_DW_FORWARD_BOOL(ItemExists, (Ctx c, const char* path), (c, path))
TMOX_DW_FORWARD_BOOL(SiteRenamed, (const char* from, const char* to), (from, to))
TMOX_DW_FORWARD_NUMBER(GetNumNewFeatures, (void), ())
TMOX_DW_FORWARD_NUMBER(GetNumCheckedOut, (Ctx c, const char* path), (c, path))
TMOX_DW_FORWARD_BOOL(GetFileCheckoutList, (Ctx c, const char* path, char* names, char* emails, int32_t n),
                     (c, path, names, emails, n))
TMOX_DW_FORWARD_BOOL(IsRemoteNewer, (Ctx c, Slots remote, Slots local, int32_t* results, int32_t n),
                     (c, remote, local, results, n))
TMOX_DW_FORWARD_BOOL(canCheckout, (Ctx c, Slots remote, Slots local, int32_t n), (c, remote, local, n))
TMOX_DW_FORWARD_BOOL(canPut, (Ctx c, Slots local, Slots remote, int32_t n), (c, local, remote, n))
TMOX_DW_FORWARD_BOOL(canCheckin, (Ctx c, Slots local, Slots remote, int32_t n), (c, local, remote, n))
TMOX_DW_FORWARD_BOOL(canUndoCheckout, (Ctx c, Slots first, Slots second, int32_t n), (c, first, second, n))
TMOX_DW_FORWARD_BOOL(BeforeGet, (Ctx c), (c))
TMOX_DW_FORWARD_BOOL(AfterGet, (Ctx c), (c))
TMOX_DW_FORWARD_BOOL(BeforePut, (Ctx c), (c))
TMOX_DW_FORWARD_BOOL(AfterPut, (Ctx c), (c))

TMOX_DW_LOCAL_TRUE(IsConnected, (Ctx))
TMOX_DW_LOCAL_TRUE(canConnect, (void))
TMOX_DW_LOCAL_TRUE(canGet, (Ctx, Slots, Slots, int32_t))
TMOX_DW_LOCAL_TRUE(canNewFolder, (Ctx, const char*))
TMOX_DW_LOCAL_TRUE(canDelete, (Ctx, Slots, int32_t))
TMOX_DW_LOCAL_TRUE(canRename, (Ctx, const char*))

// A new connection or agent query starts without a cached check-out name.
namespace {
int32_t (*g_ptrConnect)(Ctx*, const char*) = nullptr;
int32_t (*g_ptrGetAgentInfo)(char*, char*, char*, const char*) = nullptr;
int32_t (*g_ptrPut)(Ctx, Slots, Slots, int32_t, int32_t) = nullptr;
int32_t (*g_ptrCheckin)(Ctx, Slots, Slots, int32_t*, int32_t, int32_t) = nullptr;
int32_t (*g_ptrCheckout)(Ctx, Slots, Slots, int32_t*, int32_t) = nullptr;
int32_t (*g_ptrUndoCheckout)(Ctx, Slots, Slots, int32_t*, int32_t) = nullptr;
int32_t (*g_ptrGetFolderList)(Ctx, const char*, void*, int32_t*, int32_t) = nullptr;
int32_t (*g_ptrGetCheckoutName)(Ctx, char*, char*) = nullptr;
int32_t (*g_ptrGetErrorMessageLength)(Ctx) = nullptr;
int32_t (*g_ptrGetErrorMessage)(Ctx, char*, int32_t*) = nullptr;

// Runs a library call that fills 32-bit results, then narrows them to the
// host's bytes; a call that ran and failed leaves every byte 0. Without the
// library's function the host's bytes are left as they are.
template <typename Fn, typename Call>
int32_t NarrowResults(Fn fn, uint8_t* hostResults, int32_t count, Call call) {
    if (!fn) return 0;
    int32_t* wide = count > 0 ? static_cast<int32_t*>(calloc(static_cast<size_t>(count), sizeof(int32_t))) : nullptr;
    if (count > 0 && !wide) return 0;
    const int32_t ok = call(wide) != 0 ? 1 : 0;
    for (int32_t i = 0; hostResults && i < count; ++i) hostResults[i] = wide[i] != 0 ? 1 : 0;
    free(wide);
    return ok;
}
}  // namespace

TMOX_DW_EXPORT int32_t SCS_Connect(Ctx* c, const char* site) {
    if (!LoadZazoFramework()) return 0;
    g_szLastConnectedUsername[0] = '\0';
    auto fn = Resolve(g_ptrConnect, "SCS_Connect");
    return fn && fn(c, site) != 0 ? 1 : 0;
}

TMOX_DW_EXPORT int32_t SCS_GetAgentInfo(char* name, char* version, char* description, const char* hostVersion) {
    if (!LoadZazoFramework()) return 0;
    g_szLastConnectedUsername[0] = '\0';
    auto fn = Resolve(g_ptrGetAgentInfo, "SCS_GetAgentInfo");
    return fn && fn(name, version, description, hostVersion) != 0 ? 1 : 0;
}

TMOX_DW_EXPORT int32_t SCS_Put(Ctx c, Slots local, Slots remote, int32_t n) {
    auto fn = Resolve(g_ptrPut, "SCS_Put");
    return fn && fn(c, local, remote, n, 0) != 0 ? 1 : 0;
}

TMOX_DW_EXPORT int32_t SCS_Checkin(Ctx c, Slots local, Slots remote, uint8_t* results, int32_t n) {
    auto fn = Resolve(g_ptrCheckin, "SCS_Checkin");
    return NarrowResults(fn, results, n, [&](int32_t* wide) { return fn(c, local, remote, wide, n, 0); });
}

TMOX_DW_EXPORT int32_t SCS_Checkout(Ctx c, Slots remote, Slots local, uint8_t* results, int32_t n) {
    auto fn = Resolve(g_ptrCheckout, "SCS_Checkout");
    return NarrowResults(fn, results, n, [&](int32_t* wide) { return fn(c, remote, local, wide, n); });
}

TMOX_DW_EXPORT int32_t SCS_UndoCheckout(Ctx c, Slots remote, Slots local, uint8_t* results, int32_t n) {
    auto fn = Resolve(g_ptrUndoCheckout, "SCS_UndoCheckout");
    return NarrowResults(fn, results, n, [&](int32_t* wide) { return fn(c, remote, local, wide, n); });
}

TMOX_DW_EXPORT int32_t SCS_GetFolderList(Ctx c, const char* path, void* items, int32_t n) {
    auto fn = Resolve(g_ptrGetFolderList, "SCS_GetFolderList");
    if (!fn) return 0;
    int32_t* flags = n > 0 ? static_cast<int32_t*>(calloc(static_cast<size_t>(n), sizeof(int32_t))) : nullptr;
    if (n > 0 && !flags) return 0;
    const int32_t ok = fn(c, path, items, flags, n) != 0 ? 1 : 0;
    if (ok && items) {
        auto* records = static_cast<uint8_t*>(items);
        for (int32_t i = 0; i < n; ++i)
            records[static_cast<size_t>(i) * kItemInfoSize + kItemFolderFlagOffset] = flags[i] != 0 ? 1 : 0;
    }
    free(flags);
    return ok;
}

TMOX_DW_EXPORT int32_t SCS_GetCheckoutName(Ctx c, char* name, char* email) {
    ++iCONReqCount;
    if (iCONReqCount <= kCachedCheckoutNameRequests && g_szLastConnectedUsername[0] != '\0' &&
        g_szLastConnectedUsername[0] != '\n') {
        CopyText(name, g_szLastConnectedUsername, kCheckoutNameSize);
        if (email) email[0] = '\0';
        return 1;
    }
    iCONReqCount = 0;
    auto fn = Resolve(g_ptrGetCheckoutName, "SCS_GetCheckoutName");
    if (!fn) return 0;
    if (fn(c, name, email) == 0) return 0;
    CopyText(g_szLastConnectedUsername, name, sizeof g_szLastConnectedUsername);
    return 1;
}

TMOX_DW_EXPORT int32_t SCS_GetErrorMessageLength(Ctx c) {
    if (!LoadZazoFramework()) return -1;
    auto fn = Resolve(g_ptrGetErrorMessageLength, "SCS_GetErrorMessageLength");
    if (!fn) return static_cast<int32_t>(strlen(g_pszErrorMessage));
    return fn(c);
}

TMOX_DW_EXPORT int32_t SCS_GetErrorMessage(Ctx c, char* buffer, int32_t* size) {
    if (!LoadZazoFramework()) return 0;
    auto fn = Resolve(g_ptrGetErrorMessage, "SCS_GetErrorMessage");
    if (!fn) {
        CopyText(buffer, g_pszErrorMessage, size && *size > 0 ? static_cast<size_t>(*size) : 0);
        return 1;
    }
    return fn(c, buffer, size) != 0 ? 1 : 0;
}

// The menu features: the host calls the bundle's own functions, which
// forward to the library's.
#define TMOX_DW_FEATURE(NAME)                                                                     \
    namespace {                                                                                   \
    int32_t (*g_ptr##NAME)(Ctx, Slots, Slots, int32_t) = nullptr;                                 \
    }                                                                                             \
    TMOX_DW_EXPORT int32_t VR_##NAME(Ctx c, Slots remote, Slots local, int32_t n) {               \
        auto fn = Resolve(g_ptr##NAME, "VR_" #NAME);                                              \
        return fn && fn(c, remote, local, n) != 0 ? 1 : 0;                                        \
    }

TMOX_DW_FEATURE(History)
TMOX_DW_FEATURE(canHistory)
TMOX_DW_FEATURE(Properties)
TMOX_DW_FEATURE(canProperties)
TMOX_DW_FEATURE(Differences)
TMOX_DW_FEATURE(canDifferences)
TMOX_DW_FEATURE(Changelists)
TMOX_DW_FEATURE(canChangelists)
TMOX_DW_FEATURE(Annotate)
TMOX_DW_FEATURE(canAnnotate)
TMOX_DW_FEATURE(LaunchTavrinMOX)
TMOX_DW_FEATURE(canLaunchTavrinMOX)

namespace {
using FeatureFn = int32_t (*)(Ctx, Slots, Slots, int32_t);
struct Feature {
    char name[kFeatureNameSize];
    FeatureFn action;
    FeatureFn test;
};
const Feature VRExtendedFeatures[kFeatureCount] = {
    {"History", VR_History, VR_canHistory},
    {"Properties", VR_Properties, VR_canProperties},
    {"Differences", VR_Differences, VR_canDifferences},
    {"Changelists", VR_Changelists, VR_canChangelists},
    {"Annotate", VR_Annotate, VR_canAnnotate},
    {"Launch Tavrin MOX", VR_LaunchTavrinMOX, VR_canLaunchTavrinMOX},
};
}  // namespace

// Copies at most the six entries the table holds, however many are asked for.
TMOX_DW_EXPORT int32_t SCS_GetNewFeatures(char* names, FeatureFn* actions, FeatureFn* tests, int32_t count) {
    if (!LoadZazoFramework()) return 0;
    const int32_t n = count < 0 ? 0 : (count > kFeatureCount ? kFeatureCount : count);
    for (int32_t i = 0; i < n; ++i) {
        if (names) memcpy(names + static_cast<size_t>(i) * kFeatureNameSize, VRExtendedFeatures[i].name, kFeatureNameSize);
        if (actions) actions[i] = VRExtendedFeatures[i].action;
        if (tests) tests[i] = VRExtendedFeatures[i].test;
    }
    return 1;
}
