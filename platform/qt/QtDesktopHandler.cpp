#include "platform/qt/QtDesktopHandler.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

QString& StandInProgram() {
    static QString program;
    return program;
}

}  // namespace

QStringList QtDesktopHandlerArguments(const QString& target) {
    return {target.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + target : target};
}

void QtSetDesktopHandlerProgram(const QString& program) { StandInProgram() = program; }

QString QtDesktopHandlerProgram() {
    return StandInProgram().isEmpty() ? QStringLiteral("xdg-open") : StandInProgram();
}

// The handler is spawned rather than forked: a fork of this threaded process
// would run Qt's allocating start-up code in the child, which can hang on a
// lock another thread held at the fork. A waiter thread collects it, so the
// handler runs on its own and leaves no zombie.
bool QtOpenWithDesktopHandler(const QString& target, QString* error) {
    if (error) error->clear();
    if (target.isEmpty()) return false;
    std::vector<QByteArray> words{QtDesktopHandlerProgram().toLocal8Bit()};
    for (const QString& argument : QtDesktopHandlerArguments(target)) words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Its own process group: a Ctrl-C meant for this program does not reach it.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    const int started = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // Qt tells no reason either, so the caller's own text is shown.
    if (started != 0) return false;
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (...) {
        // No thread to spare: the handler is collected when this program ends.
    }
    return true;
}
