/*
 * Feeds small made-up sources to the checker and compares the lines it names with those expected.
 * The table tests wrap each fragment in a function through LinesFound, one test gives a shell
 * script straight to FindInText, and the last builds a temporary tree and runs the whole path from
 * FindInTree through ReadAllowList to CompareWithAllowed.
 */
#include "architecture/WaitCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

using tmoxwaits::CompareWithAllowed;
using tmoxwaits::FindInText;
using tmoxwaits::FindInTree;
using tmoxwaits::ReadAllowList;

namespace {

// One case of a table test; an empty lines means that nothing may be named.
struct Row {
    const char* what;
    const char* source;      // the body of a test function in x_test.cpp
    std::vector<int> lines;  // the lines named (the function starts on line 1)
};

std::vector<int> LinesFound(const std::string& body, const std::string& path = "tests/x_test.cpp") {
    std::vector<int> lines;
    for (const auto& f : FindInText(path, "void T() {\n" + body + "\n}\n")) lines.push_back(f.line - 1);
    return lines;
}

}  // namespace

TEST(WaitCheck, FixedWaitsBeforeALookAreNamedAndPollingStepsAreNot) {
    // Wanted and unwanted shapes stand side by side. In the row of bounded waits only the first
    // two are named: the third expects success, the fourth handles its failure, and the fifth has
    // a time of 0. In the row of counted loops "i < 5" is a mere counter, so both waits are named.
    const std::vector<Row> rows = {
        {"a qWait, then a look", "QTest::qWait(300);\nQCOMPARE(n, 1);", {1}},
        {"each sleep", "std::this_thread::sleep_for(std::chrono::milliseconds(50));\nusleep(20000);\n"
                       "::sleep(1);\nQThread::msleep(20);\nQTest::qSleep(5);\nsleep_until(t);",
         {1, 2, 3, 4, 5, 6}},
        {"a named duration is as fixed as a literal", "QTest::qWait(kSettle);", {1}},
        {"a delayed action", "QTimer::singleShot(200, box, [&] { box->accept(); });", {1}},
        {"a bounded wait asserted to run out",
         "QVERIFY(!spy.wait(200));\nEXPECT_FALSE(server->waitForNewConnection(100));\nQVERIFY(spy.wait(5000));\n"
         "if (!process.waitForFinished(30000)) return false;\nQVERIFY(!server.waitForNewConnection(0));",
         {1, 2}},
        {"no time: the event loop turns", "QTest::qWait(0);\nQTimer::singleShot(0, [] {});\nsleep_for(0ms);", {}},
        {"QTRY and qWaitFor wait for a state", "QTRY_COMPARE(n, 1);\nQVERIFY(QTest::qWaitFor([&] { return n; }));\n"
                                              "QVERIFY(QTest::qWaitForWindowExposed(&w));",
         {}},
        {"a step of a loop until a deadline",
         "while (!done && t.elapsed() < 5000) QTest::qWait(20);\n"
         "for (int i = 0; i < 100 && !reaped; ++i) {\n  if (!reaped) usleep(50000);\n}\n"
         "do {\n  sleep_for(1ms);\n} while (!ready);\nfor (;;) {\n  if (x) break;\n  QTest::qWait(10);\n}",
         {}},
        {"a counted loop or a walk over rows waits a fixed time",
         "for (int i = 0; i < 5; ++i) QTest::qWait(20);\nfor (const Row& row : rows) {\n  QTest::qWait(200);\n}",
         {1, 3}},
        {"a lambda inside a polling loop is a function of its own",
         "while (n < 3) {\n  run([&] { QTest::qWait(100); });\n}", {2}},
        {"comments and texts wait for nothing", "// QTest::qWait(300);\nconst char* t = \"usleep(5)\";", {}},
        {"members and declarations of that name are no waits",
         "clock.sleep(5);\nvoid sleep(int seconds);\nstatic const std::regex sleep(\"x\");", {}},
    };
    for (const Row& row : rows) {
        // Adds the row's description to a failure message, which would otherwise show only two
        // lists of numbers.
        SCOPED_TRACE(row.what);
        EXPECT_EQ(LinesFound(row.source), row.lines);
    }
}

TEST(WaitCheck, APortFreedThenUsedIsNamed) {
    // The expected line is that of the close. In the helper row the return after the close already
    // counts as use, while in the row held to the end only the closing brace follows, so nothing
    // is named.
    const std::vector<Row> rows = {
        {"bound, port read, closed, then used",
         "int fd = socket(AF_INET, SOCK_STREAM, 0);\nbind(fd, a, n);\ngetsockname(fd, a, &n);\n"
         "port = ntohs(a.sin_port);\nclose(fd);\nRun(port);",
         {5}},
        {"a helper that returns a freed port", "getsockname(fd, a, &n);\n::close(fd);\nreturn ntohs(a.sin_port);", {2}},
        {"held to the end of the test", "getsockname(fd, a, &n);\nRun(port);\nclose(fd);\n", {}},
        {"listening: the test's own server", "listen(fd, 4);\ngetsockname(fd, a, &n);\nclose(fd);\nRun(port);", {}},
        {"a QTcpServer closed before its port is used",
         "QTcpServer server;\nserver.listen();\nport = server.serverPort();\nserver.close();\nConnect(port);", {4}},
        {"a QTcpServer kept", "QTcpServer server;\nserver.listen();\nConnect(server.serverPort());", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(LinesFound(row.source), row.lines);
    }
}

TEST(WaitCheck, ShellScriptsSleepOnlyInLoops) {
    const std::string script =
        "#!/usr/bin/env bash\n"
        "sleep 2\n"
        "for _ in $(seq 100); do\n"
        "  [ -n \"$port\" ] && break\n"
        "  sleep 0.1\n"
        "done\n"
        "# sleep 5\n"
        "run; sleep 1\n"
        "sleep 0\n";
    std::vector<int> lines;
    // No line is taken off here, because the script is passed without a wrapper.
    for (const auto& f : FindInText("tests/install/check", script)) lines.push_back(f.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 8}));
    EXPECT_TRUE(FindInText("tests/install/notes", "sleep 2\n").empty());  // not a script
}

TEST(WaitCheck, TheListAllowsWhatItNamesAndNamesWhatItNoLongerAllows) {
    tmoxtest::TempDir root;
    // Two waits that differ only in their time, so that the list can allow one and leave the
    // other.
    root.write("tests/a/A_test.cpp", "void T() {\n  QTest::qWait(300);\n  QCOMPARE(n, 1);\n}\n"
                                     "void U() {\n  QTest::qWait(700);\n  QCOMPARE(n, 1);\n}\n");
    root.write("tests/a/notes.txt", "QTest::qWait(1);\n");
    root.write("fuzz/F.h", "void F() { usleep(5); }\n");
    root.write("other/B_test.cpp", "void T() { QTest::qWait(300); }\n");
    size_t checked = 0;
    const auto found = FindInTree(root.path(), &checked);
    // The header and the test source count; notes.txt has the wrong extension, and the folder
    // other is not searched.
    EXPECT_EQ(checked, 2u);
    ASSERT_EQ(found.size(), 3u);
    std::vector<std::string> errors;
    const auto allowed = ReadAllowList(
        "# the reasons\n\n"
        "tests/a/A_test.cpp: QTest::qWait(700); -- the time is the subject\n"
        "tests/a/A_test.cpp: QTest::qWait(1); -- stale\n"
        "tests/a/A_test.cpp: QTest::qWait(300);\n"
        "no reason -- at all\n",
        errors);
    // Stops the test on a wrong size, since the next line reads element 0.
    ASSERT_EQ(allowed.size(), 2u);
    EXPECT_EQ(allowed[0].reason, "the time is the subject");
    EXPECT_EQ(errors.size(), 2u);
    // The wait of 700 is missing because its entry allows it. The wait of 300 is reported because
    // its line in the list was rejected for having no reason.
    EXPECT_EQ(CompareWithAllowed(found, allowed),
              (std::vector<std::string>{
                  "fuzz/F.h:1: a fixed wait (usleep): void F() { usleep(5); }",
                  "list line 4: tests/a/A_test.cpp: QTest::qWait(1);: allows nothing (remove it)",
                  "tests/a/A_test.cpp:2: a fixed wait (qWait): QTest::qWait(300);",
              }));
}
