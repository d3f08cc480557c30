// A get and a check-in of the same working folder at once (two tmox
// processes): the get's listing is read before the check-in and names the
// files' first versions, and the server holds that reply until the
// check-in is over, so that the get finds the local files as the check-in
// left them and is sent the versions the check-in made. Every line ends
// naming the version the check-in made with the edit's CRC-32 (never the
// older version the get's listing named): each file reads current, and the
// next get has nothing to bring.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;

constexpr int kFiles = 30;

std::string Name(int i) { return "f" + std::to_string(10 + i) + ".txt"; }
std::string Edit(int i) { return "edited " + std::to_string(i) + "\n"; }

class GetBesideCheckinTest : public ::testing::Test {
protected:
    std::vector<std::string> Seed() const {
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "workdir ann Main Main " + m_work.path()};
        for (int i = 0; i < kFiles; ++i)
            args.insert(args.end(), {"--line", "file Main/" + Name(i) + " text 1 1000 first " +
                                                   std::to_string(i) + "\\n"});
        return args;
    }
    tmoxtest::ProgramResult Run(const std::string& command, std::vector<std::string> args) {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

TEST_F(GetBesideCheckinTest, EachLineNamesTheVersionTheCheckinMade) {
    // The files got, then edited while checked out (the server that holds
    // the check-outs is started with them).
    ASSERT_TRUE(m_server.Start(Seed())) << m_server.error();
    ASSERT_EQ(0, Run("get", {"/", "-pMain", "-bMain"}).exitCode);
    m_server.Stop();
    for (int i = 0; i < kFiles; ++i) {
        ::chmod(m_work.file(Name(i)).c_str(), 0644);
        m_work.write(Name(i), Edit(i));
        struct utimbuf times = {1500000000, 1500000000};
        ::utime(m_work.file(Name(i)).c_str(), &times);
    }
    tmoxtest::TempDir signals;
    const std::string go = signals.file("go"), record = signals.file("requests");
    std::vector<std::string> args = Seed();
    for (int i = 0; i < kFiles; ++i)
        args.insert(args.end(),
                    {"--line", "checkout ann Main Main/" + Name(i) + " exclusive " + m_work.path()});
    // The first listing's reply (the get's) waits for go.
    args.insert(args.end(), {"--fault", "hold-nth=1557:1:" + go, "--fault", "record=" + record});
    ASSERT_TRUE(m_server.Start(args)) << m_server.error();

    tmoxtest::ProgramResult got;
    std::thread get([&] { got = Run("get", {"/", "-pMain", "-bMain"}); });
    // Once the get's listing is asked for, the check-in runs whole.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    while (!Has("\n" + tmoxtest::TempDir::read(record), "\n1557 ") &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const tmoxtest::ProgramResult checkin = Run("checkin", {"/", "-pMain", "-bMain", "-ccedited"});
    signals.write("go", "");
    get.join();
    EXPECT_EQ(0, checkin.exitCode) << checkin.err << checkin.out;
    EXPECT_EQ(0, got.exitCode) << got.err << got.out;

    const auto lines = tmoxtest::ReadMetadataLines(m_work.path());
    for (int i = 0; i < kFiles; ++i) {
        SCOPED_TRACE(Name(i));
        EXPECT_EQ(Edit(i), tmoxtest::TempDir::read(m_work.file(Name(i))));
        ASSERT_TRUE(lines.count(Name(i)));
        EXPECT_EQ("2", lines.at(Name(i)).version);
        EXPECT_EQ(tmoxtest::CrcOf(Edit(i)), lines.at(Name(i)).crc);
    }
    const auto ls = Run("ls", {"/", "-pMain", "-bMain"});
    EXPECT_EQ(0, ls.exitCode) << ls.err;
    for (int i = 0; i < kFiles; ++i) {
        const size_t at = ls.out.find(" " + Name(i) + " ");
        ASSERT_NE(std::string::npos, at) << ls.out;
        const std::string shown = ls.out.substr(at, ls.out.find('\n', at) - at);
        EXPECT_TRUE(Has(shown, " current ")) << shown;
    }
    // Nothing is left to bring: each file is said to be current.
    const auto again = Run("get", {"/", "-pMain", "-bMain"});
    EXPECT_EQ(0, again.exitCode) << again.err;
    for (int i = 0; i < kFiles; ++i)
        EXPECT_TRUE(Has(again.out, m_work.file(Name(i)) + " - [current]\n")) << again.out;
}

}  // namespace
