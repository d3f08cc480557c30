// The web editor's entry points: one exported C function per site
// source-control call of the editor (SCS_...) and per menu feature (VR_...).
// Each converts the editor's colon-form local paths to POSIX paths, holds the
// hosted Qt application for the length of the call, writes its trace lines
// and turns any exception into the failure result (0, or -1 for lengths and
// counts). The connection pointer the editor keeps is the site's context.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoTrace.h"
#include "integration/webeditor/CCommandAndControl_mdw.h"
#include "integration/webeditor/ZazoHFSPaths.h"

#define TMOX_SCCI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

CCommandAndControl_mdw& Adapter() {
    if (!g_pcommandcontrolmdw) g_pcommandcontrolmdw = new CCommandAndControl_mdw;
    return *g_pcommandcontrolmdw;
}

CConnectionContext* Ctx(void* connection) { return static_cast<CConnectionContext*>(connection); }

enum Trace : unsigned { kNone = 0, kBegin = 1, kResult = 2, kException = 4, kAll = 7 };

// The converted copy of a path array, freed with the call.
struct Converted {
    std::unique_ptr<char[]> bytes;
    const char* Of(const char* slotArray, int count) {
        if (!slotArray || count <= 0) return slotArray;
        const size_t size = static_cast<size_t>(count) * kMdwPathSlotBytes;
        bytes.reset(new char[size]());
        ConvertHFSPathToPosixPath(slotArray, bytes.get(), count, kMdwPathSlotBytes);
        return bytes.get();
    }
};

// Holds one use of the hosted Qt application.
struct QtUse {
    CCommandAndControl_mdw& adapter;
    explicit QtUse(CCommandAndControl_mdw& a) : adapter(a) { adapter.initQt(); }
    ~QtUse() { adapter.uninitQt(); }
};

// The common course: begin line, the call with status preset to 71, result
// line; an exception gives the failure value. call(adapter, status) returns
// the result; success tells the result line's flag from it.
template <class Call, class Success>
int Run(void* connection, const char* method, unsigned trace, int failure, Call call, Success success) {
    try {
        if (trace & kBegin) WriteTrace_MethodBegin(connection, method);
        CCommandAndControl_mdw& adapter = Adapter();
        uint8_t status = 71;
        int result;
        {
            QtUse use(adapter);
            result = call(adapter, status);
        }
        if (trace & kResult) WriteTrace_MethodResult(connection, method, status, success(result, status), 0);
        return result;
    } catch (...) {
        if (trace & kException) WriteTrace_MethodException(connection, method);
        return failure;
    }
}

bool NonZero(int result, uint8_t) { return result != 0; }
bool NotNegative(int result, uint8_t) { return result >= 0; }

template <class Call>
int RunBool(void* connection, const char* method, Call call) {
    return Run(connection, method, kAll, 0, call, NonZero);
}

// A call without a site: no trace lines.
template <class Call>
int RunUntraced(const char* method, Call call) {
    return Run(nullptr, method, kNone, 0, call, NonZero);
}

// A length or count: -1 on failure, traced as a success when not negative.
template <class Call>
int RunCount(void* connection, const char* method, Call call) {
    return Run(connection, method, kAll, -1, call, NotNegative);
}

// A call given the address where the editor keeps its connection pointer:
// only the result line, for the context stored there, and only with an
// address.
template <class Call>
int RunOnAddress(void** connection, const char* method, Call call) {
    try {
        CCommandAndControl_mdw& adapter = Adapter();
        uint8_t status = 71;
        bool result;
        {
            QtUse use(adapter);
            result = call(adapter, status);
        }
        if (connection) WriteTrace_MethodResult(*connection, method, status, result, 0);
        return result ? 1 : 0;
    } catch (...) {
        if (connection) WriteTrace_MethodException(*connection, method);
        return 0;
    }
}

// A call with one-byte results per file for the adapter, copied into the
// editor's 32-bit results (also when the call failed).
template <class Call>
int RunWithResults(void* connection, const char* method, int32_t* results, int32_t count, Call call) {
    return RunBool(connection, method, [&](CCommandAndControl_mdw& a, uint8_t& s) {
        std::vector<uint8_t> bytes(count > 0 ? static_cast<size_t>(count) : 1, 0);
        const bool ok = call(a, s, bytes.data());
        for (int i = 0; results && i < count; ++i) results[i] = bytes[static_cast<size_t>(i)] ? 1 : 0;
        return ok ? 1 : 0;
    });
}

// Each file gets its owner's write bit; its other bits stay as they are.
void MakeWritable(const char* slotArray, int count) {
    for (int i = 0; slotArray && i < count; ++i)
        CZQFile::SetFileReadWrite(CCommandAndControl_mdw::Slot(slotArray, i));
}

}  // namespace

TMOX_SCCI_EXPORT int32_t SCS_GetAgentInfo(char* name, char* version, char* description, const char* hostVersion) {
    return RunUntraced("SCS_GetAgentInfo", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_GetAgentInfo(name, version, description, hostVersion, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_Connect(void** connection, const char* siteName) {
    return RunOnAddress(connection, "SCS_Connect", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_Connect(connection, siteName, s);
    });
}

TMOX_SCCI_EXPORT int32_t SCS_GetConnectionInfo(void** connection, const char* siteName) {
    return RunOnAddress(connection, "SCS_GetConnectionInfo", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_GetConnectionInfo(connection, siteName, s);
    });
}

TMOX_SCCI_EXPORT int32_t SCS_Disconnect(void* connection) {
    return Run(
        connection, "SCS_Disconnect", kBegin, 0,
        [&](CCommandAndControl_mdw& a, uint8_t& s) { return a.SCS_Disconnect(Ctx(connection), s) ? 1 : 0; }, NonZero);
}

TMOX_SCCI_EXPORT int32_t SCS_IsConnected(void* connection) {
    return RunBool(connection, "SCS_IsConnected",
                   [&](CCommandAndControl_mdw& a, uint8_t& s) { return a.SCS_IsConnected(Ctx(connection), s) ? 1 : 0; });
}

TMOX_SCCI_EXPORT int32_t SCS_GetRootFolderLength(void* connection) {
    return RunCount(connection, "SCS_GetRootFolderLength",
                    [&](CCommandAndControl_mdw& a, uint8_t& s) { return a.SCS_GetRootFolderLength(Ctx(connection), s); });
}

TMOX_SCCI_EXPORT int32_t SCS_GetRootFolder(void* connection, char* buffer, int32_t bufferSize) {
    return RunBool(connection, "SCS_GetRootFolder", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_GetRootFolder(Ctx(connection), buffer, bufferSize, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_GetFolderListLength(void* connection, const char* remotePath) {
    return RunCount(connection, "SCS_GetFolderFileListLength", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_GetFolderListLength(Ctx(connection), remotePath, s);
    });
}

TMOX_SCCI_EXPORT int32_t SCS_GetFolderList(void* connection, const char* remotePath, void* items, int32_t* folderFlags,
                                           int32_t count) {
    return RunBool(connection, "SCS_GetFolderFileList", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_GetFolderList(Ctx(connection), remotePath, static_cast<scItemInfo*>(items), folderFlags, count, s)
                   ? 1
                   : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_Get(void* connection, const char* remote, const char* local, int32_t count) {
    Converted converted;
    return RunBool(connection, "SCS_Get", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_Get(Ctx(connection), remote, converted.Of(local, count), count, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_Put(void* connection, const char* local, const char* remote, int32_t count,
                                 int32_t makeWritable) {
    Converted converted;
    return RunBool(connection, "SCS_Put", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        const char* paths = converted.Of(local, count);
        if (makeWritable) MakeWritable(paths, count);
        return a.SCS_Put(Ctx(connection), paths, remote, count, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_NewFolder(void* connection, const char* remotePath) {
    return RunBool(connection, "SCS_NewFolder", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_NewFolder(Ctx(connection), remotePath, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_Delete(void* connection, const char* remote, int32_t count) {
    return RunBool(connection, "SCS_Delete", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_Delete(Ctx(connection), remote, count, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_Rename(void* connection, const char* oldRemote, const char* newRemote) {
    return RunBool(connection, "SCS_Rename", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_Rename(Ctx(connection), oldRemote, newRemote, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_ItemExists(void* connection, const char* remotePath) {
    return RunBool(connection, "SCS_ItemExists", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_ItemExists(Ctx(connection), remotePath, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_SiteDeleted(const char* siteName) {
    return RunUntraced("SCS_SiteDeleted",
                       [&](CCommandAndControl_mdw& a, uint8_t&) { return a.SCS_SiteDeleted(siteName) ? 1 : 0; });
}

TMOX_SCCI_EXPORT int32_t SCS_SiteRenamed(const char* oldSiteName, const char* newSiteName) {
    return RunUntraced("SCS_SiteRenamed", [&](CCommandAndControl_mdw& a, uint8_t&) {
        return a.SCS_SiteRenamed(oldSiteName, newSiteName) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_GetNumNewFeatures(void) { return 6; }

TMOX_SCCI_EXPORT int32_t SCS_GetNewFeatures(char* names, void* actions, void* tests, int32_t count) {
    return RunUntraced("SCS_GetNewFeatures", [&](CCommandAndControl_mdw& a, uint8_t&) {
        return a.SCS_GetNewFeatures(names, actions, tests, count) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_GetCheckoutName(void* connection, char* name, char* email) {
    return RunBool(connection, "SCS_GetCheckoutName", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_GetCheckoutName(Ctx(connection), name, email, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_Checkin(void* connection, const char* local, const char* remote, int32_t* results,
                                     int32_t count, int32_t makeWritable) {
    Converted converted;
    return RunWithResults(connection, "SCS_Checkin", results, count,
                          [&](CCommandAndControl_mdw& a, uint8_t& s, uint8_t* bytes) {
                              const char* paths = converted.Of(local, count);
                              if (makeWritable) MakeWritable(paths, count);
                              return a.SCS_Checkin(Ctx(connection), paths, remote, bytes, count, s);
                          });
}

TMOX_SCCI_EXPORT int32_t SCS_Checkout(void* connection, const char* remote, const char* local, int32_t* results,
                                      int32_t count) {
    Converted converted;
    return RunWithResults(connection, "SCS_Checkout", results, count,
                          [&](CCommandAndControl_mdw& a, uint8_t& s, uint8_t* bytes) {
                              return a.SCS_Checkout(Ctx(connection), remote, converted.Of(local, count), bytes, count,
                                                    s);
                          });
}

TMOX_SCCI_EXPORT int32_t SCS_UndoCheckout(void* connection, const char* remote, const char* local, int32_t* results,
                                          int32_t count) {
    Converted converted;
    return RunWithResults(connection, "SCS_UndoCheckout", results, count,
                          [&](CCommandAndControl_mdw& a, uint8_t& s, uint8_t* bytes) {
                              return a.SCS_UndoCheckout(Ctx(connection), remote, converted.Of(local, count), bytes,
                                                        count, s);
                          });
}

TMOX_SCCI_EXPORT int32_t SCS_GetNumCheckedOut(void* connection, const char* remotePath) {
    return RunCount(connection, "SCS_GetNumCheckedOut", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_GetNumCheckedOut(Ctx(connection), remotePath, s);
    });
}

TMOX_SCCI_EXPORT int32_t SCS_GetFileCheckoutList(void* connection, const char* remotePath, char* names, char* emails,
                                                 int32_t count) {
    return RunBool(connection, "SCS_GetFileCheckoutList", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_GetFileCheckoutList(Ctx(connection), remotePath, names, emails, count, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_GetErrorMessageLength(void* connection) {
    return Run(
        connection, "SCS_GetErrorMessageLength", kAll, -1,
        [&](CCommandAndControl_mdw& a, uint8_t& s) {
            s = 0;
            return a.SCS_GetErrorMessageLength(Ctx(connection));
        },
        [](int r, uint8_t) { return r != -1; });
}

TMOX_SCCI_EXPORT int32_t SCS_GetErrorMessage(void* connection, char* buffer, int32_t* bufferSize) {
    return RunBool(connection, "SCS_GetErrorMessage", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        s = 0;
        int size = bufferSize ? *bufferSize : 0;
        return a.SCS_GetErrorMessage(Ctx(connection), buffer, bufferSize ? &size : nullptr) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_IsRemoteNewer(void* connection, const char* remote, const char* local, int32_t* results,
                                           int32_t count) {
    Converted converted;
    return RunBool(connection, "SCS_IsRemoteNewer", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_IsRemoteNewer(Ctx(connection), remote, converted.Of(local, count), results, count, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_canConnect(void) { return 1; }

#define TMOX_MDW_TEST_THIRD(NAME)                                                                          \
    TMOX_SCCI_EXPORT int32_t NAME(void* connection, const char* remote, const char* local, int32_t count) { \
        Converted converted;                                                                               \
        return RunBool(connection, #NAME, [&](CCommandAndControl_mdw& a, uint8_t& s) {                     \
            return a.NAME(Ctx(connection), remote, converted.Of(local, count), count, s) ? 1 : 0;          \
        });                                                                                                \
    }
#define TMOX_MDW_TEST_SECOND(NAME)                                                                         \
    TMOX_SCCI_EXPORT int32_t NAME(void* connection, const char* local, const char* remote, int32_t count) { \
        Converted converted;                                                                               \
        return RunBool(connection, #NAME, [&](CCommandAndControl_mdw& a, uint8_t& s) {                     \
            return a.NAME(Ctx(connection), converted.Of(local, count), remote, count, s) ? 1 : 0;          \
        });                                                                                                \
    }

TMOX_MDW_TEST_THIRD(SCS_canGet)
TMOX_MDW_TEST_THIRD(SCS_canCheckout)
TMOX_MDW_TEST_SECOND(SCS_canPut)
TMOX_MDW_TEST_SECOND(SCS_canCheckin)

TMOX_SCCI_EXPORT int32_t SCS_canUndoCheckout(void* connection, const char* first, const char* second, int32_t count) {
    Converted converted;
    return RunBool(connection, "SCS_canUndoCheckout", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        // Colon-form paths may come in either array: the one holding them is
        // converted and stands for both.
        const bool firstIsHost = first && count > 0 && std::memchr(first, ':', strnlen(first, kMdwPathSlotBytes));
        const char* paths = converted.Of(firstIsHost ? first : second, count);
        return a.SCS_canUndoCheckout(Ctx(connection), paths, paths, count, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_canNewFolder(void* connection, const char* remotePath) {
    return RunBool(connection, "SCS_canNewFolder", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_canNewFolder(Ctx(connection), remotePath, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_canDelete(void* connection, const char* remote, int32_t count) {
    return RunBool(connection, "SCS_canDelete", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_canDelete(Ctx(connection), remote, count, s) ? 1 : 0;
    });
}

TMOX_SCCI_EXPORT int32_t SCS_canRename(void* connection, const char* remotePath) {
    return RunBool(connection, "SCS_canRename", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        return a.SCS_canRename(Ctx(connection), remotePath, s) ? 1 : 0;
    });
}

#define TMOX_MDW_BRACKET(NAME)                                                                              \
    TMOX_SCCI_EXPORT int32_t NAME(void* connection) {                                                      \
        return RunBool(connection, #NAME,                                                                  \
                       [&](CCommandAndControl_mdw& a, uint8_t& s) { return a.NAME(Ctx(connection), s) ? 1 : 0; }); \
    }

TMOX_MDW_BRACKET(SCS_BeforeGet)
TMOX_MDW_BRACKET(SCS_AfterGet)
TMOX_MDW_BRACKET(SCS_AfterPut)

TMOX_SCCI_EXPORT int32_t SCS_BeforePut(void* connection) {
    // The application of the put series stays for the rest of the process:
    // the extra use is taken while the call's own use still holds it, so
    // that the application the call made is never closed in between.
    return RunBool(connection, "SCS_BeforePut", [&](CCommandAndControl_mdw& a, uint8_t& s) {
        const bool result = a.SCS_BeforePut(Ctx(connection), s);
        if (a.isinitQt()) a.initQt();
        return result ? 1 : 0;
    });
}

#define TMOX_MDW_FEATURE(NAME)                                                                             \
    TMOX_SCCI_EXPORT int32_t NAME(void* connection, const char* remote, const char* local, int32_t count) { \
        Converted converted;                                                                               \
        return Run(connection, #NAME, kAll, 0,                                                             \
                   [&](CCommandAndControl_mdw& a, uint8_t& s) {                                            \
                       s = a.NAME(Ctx(connection), remote, converted.Of(local, count), count);             \
                       return s == 0 ? 1 : 0;                                                              \
                   },                                                                                      \
                   [](int, uint8_t s) { return s == 0; });                                                 \
    }
#define TMOX_MDW_FEATURE_TEST(NAME)                                                                        \
    TMOX_SCCI_EXPORT int32_t NAME(void* connection, const char* remote, const char* local, int32_t count) { \
        Converted converted;                                                                               \
        return RunBool(connection, #NAME, [&](CCommandAndControl_mdw& a, uint8_t& s) {                     \
            s = 0;                                                                                         \
            return a.NAME(Ctx(connection), remote, converted.Of(local, count), count) ? 1 : 0;             \
        });                                                                                                \
    }

TMOX_MDW_FEATURE(VR_History)
TMOX_MDW_FEATURE(VR_Properties)
TMOX_MDW_FEATURE(VR_Differences)
TMOX_MDW_FEATURE(VR_Changelists)
TMOX_MDW_FEATURE(VR_Annotate)
TMOX_MDW_FEATURE(VR_LaunchTavrinMOX)
TMOX_MDW_FEATURE_TEST(VR_canHistory)
TMOX_MDW_FEATURE_TEST(VR_canProperties)
TMOX_MDW_FEATURE_TEST(VR_canDifferences)
TMOX_MDW_FEATURE_TEST(VR_canChangelists)
TMOX_MDW_FEATURE_TEST(VR_canAnnotate)
TMOX_MDW_FEATURE_TEST(VR_canLaunchTavrinMOX)
