// The Qt application of a fuzz target that reads what the desktop client
// reads: made once, on the offscreen platform, with a home folder of its own
// (settings the code writes land there), deleted when a replay is done.
#pragma once

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/FuzzTempFolder.h"

namespace fuzzqt {

inline QApplication& Application(const char* name) {
    static QApplication* application = [name] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("HOME", fuzztmp::Folder(name).c_str(), 1);
        static int argc = 1;
        static char program[] = "fuzz";
        static char* argv[] = {program, nullptr};
        auto* made = new QApplication(argc, argv);
        // The font database is filled before the first input: what it keeps
        // for the process's life is no leak of an input.
        QFontMetrics(QApplication::font()).height();
        QFontDatabase().families();
        return made;
    }();
    return *application;
}

// What the target keeps for its whole run, deleted (last kept first) before
// the application when the replay of its inputs is done.
inline std::vector<std::function<void()>>& KeptForTheRun() {
    static std::vector<std::function<void()>> kept;
    return kept;
}

}  // namespace fuzzqt

// The replay's end (FuzzReplayMain.cpp): the application goes as a client's
// does, and what Qt keeps for its life (fonts among it) with it.
extern "C" void TmoxFuzzReplayDone() {
    auto& kept = fuzzqt::KeptForTheRun();
    while (!kept.empty()) {
        kept.back()();
        kept.pop_back();
    }
    delete QCoreApplication::instance();
}
