// A small script standing in for a user's configured diff or merge tool,
// in a folder whose path holds a blank. Each run records its argument vector
// (one a line) and the bytes of every argument that names a file, then, as
// set, writes a text into one of its arguments (a merge saving its result),
// waits while it is held, sleeps, and exits with a code. UseTool gives a document a diff or merge
// row; Bracketed shows an argument vector for comparisons.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <QByteArray>
#include <QElapsedTimer>
#include <QTest>

#include <string>
#include <vector>

#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXDiffMergeSettings.h"
#include "support/TestSupport.h"
#include "support/TextLines.h"
#include "support/qt/EventLoopPoll.h"

namespace tmoxqtest {

class ScriptTool {
public:
    ScriptTool() {
        m_program = m_dir.write("my tools/tool", "#!/bin/sh\n"
                                                "dir=$(dirname \"$0\")\n"
                                                "echo $$ > \"$dir/pid\"\n"
                                                "i=0\n"
                                                ": > \"$dir/args.tmp\"\n"
                                                "for a in \"$@\"; do\n"
                                                "  i=$((i+1))\n"
                                                "  printf '%s\\n' \"$a\" >> \"$dir/args.tmp\"\n"
                                                "  if [ -f \"$a\" ]; then cat \"$a\" > \"$dir/file.$i\"; fi\n"
                                                "done\n"
                                                "if [ -f \"$dir/edit\" ]; then\n"
                                                "  n=$(cat \"$dir/edit\"); eval \"t=\\${$n}\"\n"
                                                "  sleep 0.05; printf 'merged by the tool\\n' > \"$t\"\n"
                                                "fi\n"
                                                "n=0\n"
                                                "while [ -f \"$dir/hold\" ] && [ $n -lt 500 ]; do\n"
                                                "  sleep 0.02; n=$((n+1))\n"
                                                "done\n"
                                                "sleep $(cat \"$dir/sleep\" 2>/dev/null || echo 0)\n"
                                                "mv \"$dir/args.tmp\" \"$dir/args\"\n"
                                                "exit $(cat \"$dir/exit\" 2>/dev/null || echo 0)\n");
        ::chmod(m_program.c_str(), 0755);
    }

    // The program's path (it holds a blank).
    const std::string& Program() const { return m_program; }
    // The program's path in double quotes, then the rest of a template.
    std::string Template(const std::string& rest) const { return "\"" + m_program + "\"" + rest; }
    // Writes "merged by the tool" into argument n (1-based) at each run.
    void EditArgument(int n) const { m_dir.write("my tools/edit", std::to_string(n)); }
    void ExitWith(int code) const { m_dir.write("my tools/exit", std::to_string(code)); }
    void SleepFor(const char* seconds) const { m_dir.write("my tools/sleep", seconds); }
    // Each run waits, after writing its argument, until Release (ten
    // seconds at most); Started tells whether a run has begun.
    void Hold() const { m_dir.write("my tools/hold", "1"); }
    void Release() const { ::unlink(m_dir.file("my tools/hold").c_str()); }
    bool Started() const { return Exists(m_dir.file("my tools/pid")); }

    // Whether a run has ended (waiting up to five seconds for one).
    bool Ran(int waitMs = 5000) const {
        QElapsedTimer waited;
        waited.start();
        while (!Exists(m_dir.file("my tools/args")) && waited.elapsed() < waitMs) QTest::qWait(20);
        return Exists(m_dir.file("my tools/args"));
    }
    // Waits (up to ten seconds) until the last run's process is gone and
    // collected, and its starter has had its events.
    bool WaitForExit() const {
        const std::string text = tmoxtest::TempDir::read(m_dir.file("my tools/pid"));
        const pid_t pid = static_cast<pid_t>(std::atoi(text.c_str()));
        QElapsedTimer waited;
        waited.start();
        while (pid > 0 && ::kill(pid, 0) == 0 && waited.elapsed() < 10000) QTest::qWait(20);
        // The end reaches the starter as the event loop next turns.
        return pid > 0 && ::kill(pid, 0) != 0 && AfterQueuedWork();
    }
    // Forgets the last run (its arguments and files), so that Ran waits for
    // the next one.
    void Forget() const {
        for (int n = 1; n <= 9; ++n) ::unlink(m_dir.file("my tools/file." + std::to_string(n)).c_str());
        ::unlink(m_dir.file("my tools/args").c_str());
    }
    // The last run's arguments.
    std::vector<std::string> Arguments() const {
        return tmoxtest::EndedLines(tmoxtest::TempDir::read(m_dir.file("my tools/args")));
    }
    // The bytes of argument n (1-based) as the tool read them.
    std::string FileAt(int n) const { return tmoxtest::TempDir::read(m_dir.file("my tools/file." + std::to_string(n))); }
    bool ReadFileAt(int n) const { return Exists(m_dir.file("my tools/file." + std::to_string(n))); }

private:
    static bool Exists(const std::string& path) { return tmoxtest::Exists(path); }

    tmoxtest::TempDir m_dir;
    std::string m_program;
};

// Each argument in brackets, so that an empty one and the splitting show.
inline QByteArray Bracketed(const std::vector<std::string>& arguments) {
    QByteArray text;
    for (const std::string& argument : arguments) text += "[" + QByteArray::fromStdString(argument) + "]";
    return text;
}

// Waits (up to ten seconds) until the document's process manager has no
// tool left, each ended one cleaned up with its files.
inline bool ToolsEnded(CMOXClientDoc& doc) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        doc.GetProcessManager().slotPerformCleanup();
        if (doc.GetProcessManager().GetProcessCount() == 0) return true;
        if (waited.elapsed() > 10000) return false;
        QTest::qWait(20);
    }
}

// The document's diff/merge rows become this one row for the file types
// (with its applications), and the catch-all rows without a tool.
inline void UseTool(CMOXClientDoc& doc, const char* fileTypes, bool isDiff, int32_t twoWay,
                    const std::string& twoWayApp, int32_t threeWay = CMOXDiffMergeSettings::kNotSet,
                    const std::string& threeWayApp = std::string()) {
    CMOXDiffMergeSettingsList list;
    auto* row = new CMOXDiffMergeSettings(CZQString(fileTypes), isDiff, twoWay, threeWay);
    row->m_twoWayApp = CZQString::fromUTF8(twoWayApp.c_str());
    row->m_threeWayApp = CZQString::fromUTF8(threeWayApp.c_str());
    list.AddSettings(row);
    list.PopulateDefaultValues();
    doc.GetUserOptions().SetDiffMergeSettings(list);
}

// Gives a document two-way and three-way merge tools for "*.txt" that write
// into their second argument when saves is set.
inline void UseMergeTools(CMOXClientDoc& doc, const ScriptTool& two, const ScriptTool& three, bool saves) {
    if (saves) {
        two.EditArgument(2);
        three.EditArgument(2);
    }
    UseTool(doc, "*.txt", false, CMOXDiffMergeSettings::kSelectedApplication, two.Template(" %1 %2"),
            CMOXDiffMergeSettings::kSelectedApplication, three.Template(" %1 %2 %3"));
}

}  // namespace tmoxqtest
