// What the issue tracker's add-in brings to the tests that play it: the
// shared library loaded by its path with its ZQ functions bound by name, the
// add-in's list, changelist and text-output callbacks, which record what
// they are given, and a driver step that closes one of the library's
// dialogs.
#pragma once

#include <dlfcn.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <string>
#include <vector>

#include "integration/entry/TavrinMOXSCCITracker.h"
#include "support/qt/ModalSteps.h"

namespace zqhost {

inline const char* const kCaller = "Corvane BrindelPro2011";

// The library's functions, bound by name as the add-in binds them.
struct Library {
    void* handle = nullptr;
    template <class F>
    F Bind(const char* name) {
        if (!handle) handle = dlopen(TMOX_SCCI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        void* f = handle ? dlsym(handle, name) : nullptr;
        if (!f) qFatal("no entry point %s: %s", name, dlerror());
        return reinterpret_cast<F>(f);
    }
};
inline Library g_library;

struct ListRecord {
    QStringList included;
    QStringList excluded;
    QList<int64_t> statuses;
};

inline bool RecordListEntry(void* data, bool include, int64_t status, const char* path) {
    auto* record = static_cast<ListRecord*>(data);
    (include ? record->included : record->excluded) << QString::fromUtf8(path);
    record->statuses << status;
    return true;
}

inline bool RecordChangelistEntry(void* data, const char* first, const char* second) {
    *static_cast<QStringList*>(data) << QString::fromUtf8(first) + "@" + QString::fromUtf8(second);
    return true;
}

inline std::vector<std::string> g_textOut;
inline QString TextOut() {
    QStringList lines;
    for (const std::string& line : g_textOut) lines << QString::fromStdString(line);
    return lines.join(" | ");
}
inline int64_t RecordTextOut(const char* text, int64_t) {
    g_textOut.emplace_back(text ? text : "");
    return 0;
}

// Closes the library's dialog of that class, known here by its name.
inline tmoxqtest::Step Reject(const char* className) {
    return [className](QWidget* modal) {
        if (qstrcmp(modal->metaObject()->className(), className) != 0) return false;
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        return true;
    };
}

}  // namespace zqhost

#define ZQ(name) zqhost::g_library.Bind<decltype(&name)>(#name)
