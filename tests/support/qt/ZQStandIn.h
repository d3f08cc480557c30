// The stand-in of the issue tracker's integration library, for the tests
// of tests/gui/issues (whose build gives its path as
// TMOX_ZQINTEGRATION_LIBRARY): its options, its call log and the password
// of ann's tracker log-in, set while a StandIn lives.
#pragma once

#include <QString>

#include <dlfcn.h>

#include <cstdint>
#include <string>

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CMOXBrindelLibraryInterface.h"

namespace tmoxqtest {

constexpr const char* kZQStandInLibrary = TMOX_ZQINTEGRATION_LIBRARY;

// The stand-in library with its default options, an empty call log and the
// password of ann's tracker log-in; the client loads it from path while
// the object lives. The stand-in stays loaded, as the client leaves it.
class StandIn {
public:
    explicit StandIn(const std::string& path = kZQStandInLibrary)
        : m_handle(::dlopen(kZQStandInLibrary, RTLD_NOW | RTLD_NODELETE)) {
        m_set = reinterpret_cast<SetFunc>(::dlsym(m_handle, "ZQStandInSetOption"));
        m_password = reinterpret_cast<TextFunc>(::dlsym(m_handle, "ZQStandInSetPassword"));
        m_log = reinterpret_cast<LogFunc>(::dlsym(m_handle, "ZQStandInCallLog"));
        m_clear = reinterpret_cast<VoidFunc>(::dlsym(m_handle, "ZQStandInClearLog"));
        const struct { const char* name; int32_t value; } defaults[] = {
            {"version", 5}, {"initialize", 0}, {"table", 0}, {"connect", 0},
            {"result", 0},  {"newid", 1001},   {"locked", 0}, {"security", 7}};
        for (const auto& d : defaults) Set(d.name, d.value);
        m_password("t-ann");
        Clear();
        CMOXBrindelLibraryInterface::SetLibraryPath(CZQString(path.c_str()));
    }
    ~StandIn() {
        CMOXBrindelLibraryInterface::SetLibraryPath(CZQString());
        if (m_handle) ::dlclose(m_handle);
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    bool ready() const { return m_set && m_password && m_log && m_clear; }
    void Set(const char* name, int32_t value) { m_set(name, value); }
    void Password(const char* password) { m_password(password); }
    QString Log() const { return QString::fromUtf8(m_log()); }
    // The log's lines since the last call, then emptied.
    QString Take() {
        const QString log = Log();
        Clear();
        return log;
    }
    void Clear() { m_clear(); }

private:
    using SetFunc = void (*)(const char*, int32_t);
    using TextFunc = void (*)(const char*);
    using LogFunc = const char* (*)();
    using VoidFunc = void (*)();
    void* m_handle;
    SetFunc m_set = nullptr;
    TextFunc m_password = nullptr;
    LogFunc m_log = nullptr;
    VoidFunc m_clear = nullptr;
};

}  // namespace tmoxqtest
