// Stands in for the desktop's handler (xdg-open) while it lives: a small
// script records the argument vector of every start, one file per start, and
// Starts() reads them back in order. Missing() makes every start fail.
#pragma once

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "platform/qt/QtDesktopHandler.h"

namespace tmoxqtest {

class DesktopHandlerStandIn {
public:
    DesktopHandlerStandIn() {
        const QString script = m_folder.filePath(QStringLiteral("handler"));
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        // Each start writes its arguments, one a line, into a file of its own,
        // renamed into place when complete. The file is named by the time the
        // process was forked (clock ticks since boot), then by its id within
        // one tick: detached starts are forked one after the other, so the
        // names keep their order even when the scripts finish out of it (ids
        // alone wrap around at the system's limit, often only 32768).
        file.write("#!/bin/sh\n"
                   "dir=$(dirname \"$0\")\n"
                   "tmp=$(mktemp \"$dir/run.XXXXXX\")\n"
                   "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$tmp\"\n"
                   "forked=$(sed 's/.*) //' /proc/$$/stat | cut -d' ' -f20)\n"
                   "mv \"$tmp\" \"$dir/start.$(printf %015d \"$forked\").$(printf %010d $$)\"\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QtSetDesktopHandlerProgram(script);
    }
    ~DesktopHandlerStandIn() { QtSetDesktopHandlerProgram(QString()); }
    DesktopHandlerStandIn(const DesktopHandlerStandIn&) = delete;
    DesktopHandlerStandIn& operator=(const DesktopHandlerStandIn&) = delete;

    // A program that does not exist takes the handler's place.
    void Missing() { QtSetDesktopHandlerProgram(m_folder.filePath(QStringLiteral("no-such-handler"))); }

    // The argument vectors recorded so far, once there are at least count of
    // them (waiting up to 30 seconds: a bound for starts that never come).
    QList<QStringList> Starts(int count = 0) const {
        QElapsedTimer waited;
        waited.start();
        while (Names().size() < count && waited.elapsed() < 30000) QTest::qWait(20);
        QList<QStringList> starts;
        for (const QString& name : Names()) {
            QFile file(m_folder.filePath(name));
            file.open(QIODevice::ReadOnly);
            QStringList arguments = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            arguments.removeLast();
            starts << arguments;
        }
        return starts;
    }
    // The only argument of each start.
    QStringList Targets(int count = 0) const {
        QStringList targets;
        for (const QStringList& start : Starts(count)) targets << start.join(QLatin1Char(' '));
        return targets;
    }

private:
    // In the order of the starts: by the tick of the fork, then by process id
    // within a tick. Ids wrap around at the system's limit, so within one tick
    // ids more than half the limit below the highest came after the wrap.
    QStringList Names() const {
        QStringList names = QDir(m_folder.path()).entryList({QStringLiteral("start.*")}, QDir::Files, QDir::Name);
        const qlonglong limit = PidLimit();
        for (int from = 0, to = 0; from < names.size(); from = to) {
            const QString tick = names[from].section(QLatin1Char('.'), 1, 1);
            for (to = from + 1; to < names.size() && names[to].section(QLatin1Char('.'), 1, 1) == tick; ++to) {
            }
            const qlonglong highest = names[to - 1].section(QLatin1Char('.'), 2, 2).toLongLong();
            auto order = [&](const QString& name) {
                const qlonglong pid = name.section(QLatin1Char('.'), 2, 2).toLongLong();
                return highest - pid > limit / 2 ? pid + limit : pid;
            };
            std::stable_sort(names.begin() + from, names.begin() + to,
                             [&](const QString& a, const QString& b) { return order(a) < order(b); });
        }
        return names;
    }
    static qlonglong PidLimit() {
        QFile file(QStringLiteral("/proc/sys/kernel/pid_max"));
        const qlonglong limit = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
        return limit > 0 ? limit : 32768;
    }

    QTemporaryDir m_folder;
};

}  // namespace tmoxqtest
