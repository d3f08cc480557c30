/*
 * Loads a report plug-in library, binds its C entry points and forwards calls to them, turning a
 * crash signal or a C++ exception inside the library into an ordinary failed call. Each forwarding
 * method packs a function pointer and its arguments into a local Context and passes it to Guarded,
 * which tells whether the call finished. LoadPlugin has to run first, since the other calls do
 * nothing useful while their pointers are null. The jump buffer and the output string are shared
 * by all loaders; the crashed flag and the last error belong to one.
 */
#include "gui/plugins/CVRReportClientPluginLoader.h"

#include <setjmp.h>
#include <signal.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/framework/coreqt/CZQStringQt.h"

namespace {

// The one jump point and the one collected output of the guard: guarded
// calls never overlap (GUI thread only).
sigjmp_buf gJumpBuffer;
// The library's callback carries no context pointer, so its text has to land in a string outside
// the object. Prepare empties it before each call and again after copying the result.
std::string gOutputString;

const int kGuardedSignals[] = {SIGSEGV, SIGBUS, SIGILL};

// Makes the sigsetjmp in Guarded return a second time, now with 1, which selects its crashed
// branch. Returning from the handler instead would run the faulting instruction again.
extern "C" void catch_lib_load_p(int) { siglongjmp(gJumpBuffer, 1); }

extern "C" void SetStringCallback(const char* text) { CVRReportClientPluginLoader::SetString(text); }

// A null operation selects the loading text, which LoadPlugin uses. "RunEditor" gives "... failed
// to handle the RunEditor request."
CZQString FailureText(const char* operation) {
    if (!operation) return CZQString("An error occurred while attempting load client-side report plug-in.");
    std::string text = "The client-side report plug-in failed to handle the ";
    text += operation;
    text += " request.";
    return CZQString(text.c_str());
}

std::string Utf8(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

}  // namespace

CVRReportClientPluginLoader::CVRReportClientPluginLoader(const CZQString& libraryPath) : m_libraryPath(libraryPath) {}

CVRReportClientPluginLoader::~CVRReportClientPluginLoader() {
    // Unloading runs the library's own clean-up code: not after a crash.
    if (!m_crashed && m_library.isLoaded()) m_library.unload();
}

void CVRReportClientPluginLoader::SetString(const char* text) {
    if (!text) return;
    const size_t length = std::strlen(text);
    // Assigning replaces an earlier report instead of adding to it. A text of 262145 bytes loses
    // its last byte.
    gOutputString.assign(text, length > kMaxOutputBytes ? kMaxOutputBytes : length);
}

bool CVRReportClientPluginLoader::Guarded(void (*call)(void*), void* context, const char* operation) {
    if (m_crashed) {
        m_lastError = FailureText(operation);
        return false;
    }
    struct sigaction guard;
    std::memset(&guard, 0, sizeof guard);
    guard.sa_handler = catch_lib_load_p;
    sigemptyset(&guard.sa_mask);
    for (int signal : kGuardedSignals) sigaction(signal, &guard, nullptr);
    // Both flags are changed after sigsetjmp and read after a possible jump back; without volatile
    // their values would be indeterminate then.
    volatile bool ok = false;
    volatile bool crashed = false;
    // The signal mask is saved and restored by the jump, so the signal that
    // jumped back is not left blocked and the next crash is caught too.
    if (sigsetjmp(gJumpBuffer, 1) == 0) {
        try {
            call(context);
            ok = true;
        } catch (...) {
            ok = false;
        }
    } else {
        crashed = true;
    }
    // Whatever was installed before the call, the three signals end at their
    // default handling.
    for (int signal : kGuardedSignals) ::signal(signal, SIG_DFL);
    // Only a signal sets the lasting flag. After an exception the call fails, but the library may
    // be called again.
    if (crashed) m_crashed = true;
    m_lastError = ok ? CZQString() : FailureText(operation);
    return ok;
}

bool CVRReportClientPluginLoader::LoadPlugin() {
    struct Context {
        CVRReportClientPluginLoader* self;
        bool loaded;
        int version;
    } context{this, false, 0};
    m_library.setFileName(ToQString(m_libraryPath));
    // Loading runs the library's own initialisers, so it happens under the guard too. The lambda
    // captures nothing, because Guarded takes a plain function pointer.
    const bool ok = Guarded(
        [](void* p) {
            auto* c = static_cast<Context*>(p);
            CVRReportClientPluginLoader& l = *c->self;
            // A failed load returns normally, and Guarded then reports success; c->loaded is what
            // tells the two apart.
            if (!l.m_library.load()) return;
            l.m_getPluginVersion = reinterpret_cast<VersionFn>(l.m_library.resolve("GetPluginVersion"));
            l.m_getGUID = reinterpret_cast<GuidFn>(l.m_library.resolve("GetGUID"));
            l.m_getCapabilities = reinterpret_cast<CapabilitiesFn>(l.m_library.resolve("GetCapabilities"));
            l.m_runEditor = reinterpret_cast<RunFn>(l.m_library.resolve("RunEditor"));
            l.m_runParameters = reinterpret_cast<RunFn>(l.m_library.resolve("RunParameters"));
            l.m_prepareToRunEditor = reinterpret_cast<PrepareFn>(l.m_library.resolve("PrepareToRunEditor"));
            l.m_prepareToRunParameters = reinterpret_cast<PrepareFn>(l.m_library.resolve("PrepareToRunParameters"));
            c->loaded = true;
            if (l.m_getPluginVersion) c->version = l.m_getPluginVersion();
        },
        &context, nullptr);
    const bool complete = m_getGUID && m_getCapabilities && m_runEditor && m_runParameters && m_prepareToRunEditor &&
                          m_prepareToRunParameters;
    const bool accepted = ok && context.loaded && m_getPluginVersion && context.version != 0 && complete;
    // Guarded clears the error when the call merely finished, so a missing entry point or a
    // version of 0 needs its text set here.
    if (!accepted) m_lastError = FailureText(nullptr);
    return accepted;
}

int CVRReportClientPluginLoader::GetVersion() {
    if (!m_getPluginVersion) return 0;
    struct Context {
        VersionFn fn;
        int result;
    } context{m_getPluginVersion, 0};
    if (!Guarded([](void* p) { auto* c = static_cast<Context*>(p); c->result = c->fn(); }, &context,
                 "GetPluginVersion"))
        return 0;
    return context.result;
}

CZQString& CVRReportClientPluginLoader::GetGUID(CZQString& guid) {
    guid = CZQString();
    if (!m_getGUID) return guid;
    // A library may write more than it should: it gets room to spare, zeroed,
    // and only the first 38 characters count.
    std::vector<char> buffer(256, '\0');
    struct Context {
        GuidFn fn;
        char* buffer;
    } context{m_getGUID, buffer.data()};
    if (!Guarded([](void* p) { auto* c = static_cast<Context*>(p); c->fn(c->buffer); }, &context, "GetGUID"))
        return guid;
    // Ends the text after indexes 0 to 37, whatever the library wrote behind them.
    buffer[kMaxGuidChars] = '\0';
    buffer.back() = '\0';
    guid = CZQString::fromUTF8(buffer.data());
    return guid;
}

int CVRReportClientPluginLoader::GetCapabilities() {
    if (!m_getCapabilities) return 0;
    struct Context {
        CapabilitiesFn fn;
        int result;
    } context{m_getCapabilities, 0};
    if (!Guarded([](void* p) { auto* c = static_cast<Context*>(p); c->result = c->fn(); }, &context,
                 "GetCapabilities"))
        return 0;
    return context.result;
}

void CVRReportClientPluginLoader::RunEditor(const CZQString& text) {
    if (!m_runEditor) return;
    // The local string owns the bytes until the guarded call is over, so the pointer in the
    // context stays valid throughout.
    const std::string bytes = Utf8(text);
    struct Context {
        RunFn fn;
        const char* text;
    } context{m_runEditor, bytes.c_str()};
    Guarded([](void* p) { auto* c = static_cast<Context*>(p); c->fn(c->text); }, &context, "RunEditor");
}

void CVRReportClientPluginLoader::RunParameters(const CZQString& text) {
    if (!m_runParameters) return;
    const std::string bytes = Utf8(text);
    struct Context {
        RunFn fn;
        const char* text;
    } context{m_runParameters, bytes.c_str()};
    Guarded([](void* p) { auto* c = static_cast<Context*>(p); c->fn(c->text); }, &context, "RunParameters");
}

void CVRReportClientPluginLoader::Prepare(PrepareFn entry, CZQString& output, const char* input,
                                          const char* operation) {
    struct Context {
        PrepareFn fn;
        const char* input;
    } context{entry, input};
    // A library that finishes without using the callback then yields an empty output, not the text
    // of an earlier call.
    gOutputString.clear();
    if (!Guarded([](void* p) { auto* c = static_cast<Context*>(p); c->fn(SetStringCallback, c->input); }, &context,
                 operation))
        return;
    output = CZQString::fromUTF8(gOutputString.data(), static_cast<unsigned int>(gOutputString.size()));
    gOutputString.clear();
}

void CVRReportClientPluginLoader::PrepareToRunEditor(CZQString& output, const CZQString* input) {
    if (!m_prepareToRunEditor) return;
    const std::string bytes = input ? Utf8(*input) : std::string();
    Prepare(m_prepareToRunEditor, output, bytes.c_str(), "PrepareToRunEditor");
}

void CVRReportClientPluginLoader::PrepareToRunParameters(CZQString& output, const CZQString* input) {
    if (!m_prepareToRunParameters || !input) return;
    const std::string bytes = Utf8(*input);
    Prepare(m_prepareToRunParameters, output, bytes.c_str(), "PrepareToRunParameters");
}
