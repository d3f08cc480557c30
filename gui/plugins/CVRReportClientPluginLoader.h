// Client-side report plug-ins: libraries in "clientreports" beside the
// client that edit an external report's settings or ask for its run-time
// parameters, talking to their server half through the server.
//
// A library exports seven C entry points: GetPluginVersion (non-zero),
// GetGUID (writes at most 38 characters into a zeroed buffer),
// GetCapabilities (bit 0 editor, bit 1 parameters), PrepareToRunEditor and
// PrepareToRunParameters (report their command text through a callback),
// RunEditor and RunParameters (take the server's answer).
//
// Every call into a library runs under a crash guard: a SIGSEGV, SIGBUS or
// SIGILL inside it, or an exception leaving it, makes the call fail and the
// client goes on. After each call the three signals are at their default
// handling (not at a handler installed before the call), and a library that
// crashed is never called again, not even to unload it. Guarded calls run on the GUI
// thread, one at a time.
#pragma once

#include <QLibrary>

#include "foundation/text/CZQString.h"
#include "records/CVRReportPluginInfo.h"

// The client's record of one client-side plug-in: the library's path in
// the path field and its two capabilities (not sent anywhere).
class CVRReportClientPluginInfo : public CVRReportPluginInfo {
public:
    CVRReportClientPluginInfo() = default;
    bool m_supportsParameters = false;
    bool m_supportsEditor = false;
};

class CVRReportClientPluginLoader {
public:
    // Collected output longer than this keeps its first bytes.
    static constexpr size_t kMaxOutputBytes = 262140;
    // The GUID a library writes counts up to this many characters.
    static constexpr size_t kMaxGuidChars = 38;

    explicit CVRReportClientPluginLoader(const CZQString& libraryPath);
    virtual ~CVRReportClientPluginLoader();
    CVRReportClientPluginLoader(const CVRReportClientPluginLoader&) = delete;
    CVRReportClientPluginLoader& operator=(const CVRReportClientPluginLoader&) = delete;

    // Loads the library and binds the seven entry points; true only when all
    // are there and GetPluginVersion answers non-zero.
    bool LoadPlugin();
    // 0 when absent or failed.
    int GetVersion();
    // Emptied, then the library's GUID (at most 38 characters).
    CZQString& GetGUID(CZQString& guid);
    // 0 when absent or failed.
    int GetCapabilities();
    void RunEditor(const CZQString& text);
    void RunParameters(const CZQString& text);
    // The text the library reports through the callback (the last one);
    // output unchanged when the entry is absent or the call fails. Without
    // an input the editor is prepared with "", the parameters not at all.
    void PrepareToRunEditor(CZQString& output, const CZQString* input = nullptr);
    void PrepareToRunParameters(CZQString& output, const CZQString* input = nullptr);

    // The output callback handed to the library.
    static void SetString(const char* text);

    bool HasCrashed() const { return m_crashed; }
    // The failure text of the last failed operation, or empty.
    const CZQString& GetLastError() const { return m_lastError; }

    using VersionFn = int (*)();
    using GuidFn = void (*)(char*);
    using CapabilitiesFn = int (*)();
    using RunFn = void (*)(const char*);
    using OutputCallback = void (*)(const char*);
    using PrepareFn = void (*)(OutputCallback, const char*);

private:
    // Runs call(context) under the guard; false when it crashed or threw.
    bool Guarded(void (*call)(void*), void* context, const char* operation);
    void Prepare(PrepareFn entry, CZQString& output, const char* input, const char* operation);

    CZQString m_libraryPath;
    QLibrary m_library;
    bool m_crashed = false;
    CZQString m_lastError;
    VersionFn m_getPluginVersion = nullptr;
    GuidFn m_getGUID = nullptr;
    CapabilitiesFn m_getCapabilities = nullptr;
    RunFn m_runEditor = nullptr;
    RunFn m_runParameters = nullptr;
    PrepareFn m_prepareToRunEditor = nullptr;
    PrepareFn m_prepareToRunParameters = nullptr;
};
