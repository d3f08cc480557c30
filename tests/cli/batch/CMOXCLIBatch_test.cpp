// tmox batch: splitting and parsing of batch files in process, and whole runs
// of the built tmox against the development server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/CMOXCLIBatch.h"
#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Relays loopback connections to the development server and counts them, so
// a test can see how many connections (and so logons) a run made.
class CountingRelay {
public:
    explicit CountingRelay(uint16_t target) : m_target(target) {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(m_listen, 8) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
            ::pipe2(m_stop, O_CLOEXEC) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~CountingRelay() {
        if (m_thread.joinable()) {
            char c = 0;
            (void)!::write(m_stop[1], &c, 1);
            m_thread.join();
        }
        for (int fd : {m_listen, m_stop[0], m_stop[1]})
            if (fd >= 0) ::close(fd);
    }
    uint16_t port() const { return m_port; }
    int connections() const { return m_connections.load(); }

private:
    void Run() {
        std::vector<std::pair<int, int>> pairs;  // client, server
        for (;;) {
            std::vector<pollfd> fds = {{m_stop[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
            for (auto& p : pairs) {
                fds.push_back({p.first, POLLIN, 0});
                fds.push_back({p.second, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[0].revents) break;
            const size_t polled = pairs.size();
            if (fds[1].revents & POLLIN) {
                int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) {
                    ++m_connections;
                    int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                    sockaddr_in a{};
                    a.sin_family = AF_INET;
                    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    a.sin_port = htons(m_target);
                    if (server >= 0 && ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                        pairs.emplace_back(client, server);
                    } else {
                        ::close(client);
                        if (server >= 0) ::close(server);
                    }
                }
            }
            std::vector<std::pair<int, int>> alive;
            for (size_t i = 0; i < pairs.size(); ++i) {
                if (i >= polled) {  // accepted just now: polled next time
                    alive.push_back(pairs[i]);
                    continue;
                }
                bool open = true;
                const pollfd& c = fds[2 + 2 * i];
                const pollfd& s = fds[3 + 2 * i];
                if (c.revents) open = Pump(pairs[i].first, pairs[i].second);
                if (open && s.revents) open = Pump(pairs[i].second, pairs[i].first);
                if (open) {
                    alive.push_back(pairs[i]);
                } else {
                    ::close(pairs[i].first);
                    ::close(pairs[i].second);
                }
            }
            pairs.swap(alive);
        }
        for (auto& p : pairs) {
            ::close(p.first);
            ::close(p.second);
        }
    }
    static bool Pump(int from, int to) {
        char buf[65536];
        ssize_t n = ::read(from, buf, sizeof buf);
        if (n <= 0) return false;
        for (ssize_t off = 0; off < n;) {
            ssize_t w = ::write(to, buf + off, static_cast<size_t>(n - off));
            if (w <= 0) return false;
            off += w;
        }
        return true;
    }

    uint16_t m_target;
    int m_listen = -1;
    int m_stop[2] = {-1, -1};
    uint16_t m_port = 0;
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

// ---------------------------------------------------------------- in process

std::unique_ptr<CMOXCLIBatch> NewBatch() {
    CMOXCLICommand* command = CreateCommand(CZQString("batch"));
    CMOXCLIBatch* batch = dynamic_cast<CMOXCLIBatch*>(command);
    if (!batch) delete command;
    return std::unique_ptr<CMOXCLIBatch>(batch);
}

std::unique_ptr<CZQStringList> List(const std::vector<std::string>& args) {
    auto list = std::make_unique<CZQStringList>();
    list->AddStringToList("tmox");
    list->AddStringToList("batch");
    for (const std::string& a : args) list->AddStringToList(CZQString::fromUTF8(a.c_str()));
    return list;
}

TEST(BatchSplit, CommandLineArgumentsKeepQuotedBlanksAndQuotes) {
    tmoxtest::TempHome home;
    auto batch = NewBatch();
    ASSERT_TRUE(batch);
    struct Row {
        const char* line;
        bool ok;
        std::vector<std::string> args;
    } rows[] = {
        {"tmox checkin \"my file.txt\" -c\"a comment here\"", true,
         {"tmox", "checkin", "\"my file.txt\"", "-c\"a comment here\""}},
        {"tmox get   a.txt    -pMain", true, {"tmox", "get", "a.txt", "-pMain"}},
        {"tmox get a\"b c\"d e", true, {"tmox", "get", "a\"b c\"d", "e"}},
        // A tab is not a separator; blanks around it are.
        {"tmox get\ta.txt b", true, {"tmox", "get\ta.txt", "b"}},
        {"tmox get \"\" x", true, {"tmox", "get", "\"\"", "x"}},
        // The count starts again for every argument.
        {"tmox get \"a\" \"b c\"", true, {"tmox", "get", "\"a\"", "\"b c\""}},
        {"tmox get \"a b", false, {"tmox", "get", "\"a b"}},
        {"tmox get a\" b", false, {"tmox", "get", "a\" b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        batch->EmptyBuffers();
        CZQStringList args;
        EXPECT_EQ(row.ok, batch->GetCmdArguments(CZQString::fromUTF8(row.line), args));
        std::vector<std::string> got;
        for (uint32_t i = 1; i <= args.GetCount(); ++i) got.push_back(Str(*args.GetStringAt(i)));
        EXPECT_EQ(row.args, got);
        EXPECT_EQ(!row.ok, Has(Str(batch->GetMessage()), "Double quotation not paired in one command line.\n"));
    }
}

TEST(BatchSplit, FileContentBecomesTrimmedNonEmptyLines) {
    tmoxtest::TempHome home;
    auto batch = NewBatch();
    ASSERT_TRUE(batch);
    CZQStringList lines;
    batch->GetCommandList(CZQString::fromUTF8("get a\r\n\r\n   \n\t get b \t\r\nget c"), lines);
    ASSERT_EQ(3u, lines.GetCount());
    EXPECT_EQ("get a", Str(*lines.GetStringAt(1)));
    EXPECT_EQ("get b", Str(*lines.GetStringAt(2)));
    EXPECT_EQ("get c", Str(*lines.GetStringAt(3)));
}

struct ParseResult {
    bool ok = false;
    uint32_t commands = 0;
    std::string message;  // the message buffer after Parse
    std::string help;     // the help-out buffer after Parse
    std::string err;      // what Parse flushed to standard error
    std::string out;      // what Parse flushed to standard output
    bool toFile = false;
};

ParseResult ParseBatch(const std::vector<std::string>& args) {
    ParseResult r;
    auto batch = NewBatch();
    if (!batch) return r;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    r.ok = batch->Parse(*List(args));
    r.err = ::testing::internal::GetCapturedStderr();
    r.out = ::testing::internal::GetCapturedStdout();
    r.commands = batch->GetCommandCount();
    r.message = Str(batch->GetMessage());
    r.help = Str(batch->GetHelpOutMessage());
    r.toFile = batch->IsOutputToFile();
    return r;
}

TEST(BatchParse, BatchOptionsAndFileLinesTable) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir dir;
    const std::string two = dir.write("two.txt", "get a.txt -pMain\r\n\r\n  \t \nget b.txt -pMain\r\n");
    const std::string empty = dir.write("empty.txt", " \n\n");
    const std::string bigLine = dir.write("long.txt", "get " + std::string(CMOXCLIBatch::kMaxLineBytes, 'x') + "\n");
    const std::string big = dir.write("big.txt", std::string(CMOXCLIBatch::kMaxFileBytes + 1, '\n'));
    auto file = [&](const char* name, const std::string& text) { return dir.write(name, text); };
    const char* syntax = "\nSyntax:\ntmox batch InputFile [-h] [-oOutputFile] [-y[Username:Password|+|=]] \n";
    struct Row {
        std::vector<std::string> args;
        bool ok;
        uint32_t commands;
        std::string inMessage;  // with the syntax block after it when not ok
        std::string inErr;      // flushed while the lines were parsed
        int flushes = 1;        // when inErr is not empty
    } rows[] = {
        {{two}, true, 2, "", ""},
        {{two, "-yann:pw", "-z127.0.0.1:9"}, true, 2, "", ""},
        {{"\"" + two + "\""}, true, 2, "", ""},
        {{empty}, true, 0, "", ""},
        {{}, false, 0, "batch error: At least 1 input parameter expected for this command.\n", ""},
        {{"-x"}, false, 0, "batch error: The first input parameter must be an input text file.\n", ""},
        {{dir.file("missing.txt")}, false, 0, "batch error: Cannot load from the batch text file.\n", ""},
        {{dir.path()}, false, 0, "batch error: Cannot load from the batch text file.\n", ""},
        {{"\"" + two}, false, 0, "batch error: Incorrect quotation of batch text file.\n", ""},
        {{two, "extra"}, false, 0, "batch error: Too many arguments.\n", ""},
        {{two, "-"}, false, 0, "batch error: Too many arguments.\n", ""},
        {{"-"}, false, 0, "batch error: The first input parameter must be an input text file.\n", ""},
        {{two, "-q"}, false, 0, "batch error: The entered -q option is not supported.\n", ""},
        {{two, "-o"}, false, 0, "batch error: Result file expected.\n", ""},
        {{big}, false, 0, "batch error: The batch text file is larger than 8388608 bytes.\n", ""},
        // Lines: the first that fails stops the parse; its text was flushed.
        {{bigLine}, false, 0, "", "batch error: A command line in the input text file is longer than 65536 bytes.\n"},
        {{file("quote.txt", "get a.txt\nget \"b c.txt -pMain\nget d.txt\n")}, false, 1, "",
         "batch error: Double quotation not paired in one command line.\n"},
        {{file("passwd.txt", "passwd -yann:pw\n")}, false, 0, "", "batch error: command passwd not allowed in input text file.\n"},
        {{file("pw.txt", "get a.txt\npw\n")}, false, 1, "", "batch error: command passwd not allowed in input text file.\n"},
        {{file("nested.txt", "BATCH other.txt\n")}, false, 0, "", "batch error: command batch not allowed in input text file.\n"},
        {{file("prog.txt", "tmox get a.txt\n")}, false, 0, "", "batch error: tmox is not a subcommand!\n"},
        {{file("unknown.txt", "nosuch a\n")}, false, 0, "", "batch error: nosuch is not a subcommand!\n"},
        {{file("badget.txt", "get a.txt\nget a.txt -k\n")}, false, 1, "",
         "batch error: get error: The entered -k option is not supported.\n"},
        // A command's own help request fails the line; its help is dropped.
        {{file("help.txt", "get -h\n")}, false, 0, "", "batch error: get error: \n"},
        // Told once, at the first line naming its own logon; that flush
        // leaves nothing for another.
        {{file("logon.txt", "get a.txt -yeve:x\nget b.txt -z10.0.0.1:1\n")}, true, 2, "",
         "batch error: The -y and -z options in the input text file are ignored: every command uses the logon "
         "settings of the batch.\n\n",
         1},
    };
    for (const Row& row : rows) {
        std::string label;
        for (const std::string& a : row.args) label += "[" + a.substr(0, 120) + "]";
        SCOPED_TRACE(label);
        ParseResult r = ParseBatch(row.args);
        EXPECT_EQ(row.ok, r.ok);
        EXPECT_EQ(row.commands, r.commands);
        EXPECT_TRUE(r.help.empty()) << r.help;
        if (row.ok) {
            EXPECT_EQ(row.inErr.empty() ? "batch error: " : "", r.message);
        } else if (row.inErr.empty()) {
            EXPECT_EQ(0u, r.message.find(row.inMessage + syntax)) << r.message;
        } else {
            EXPECT_TRUE(r.message.empty()) << r.message;  // flushed
        }
        if (!row.inErr.empty()) {
            EXPECT_EQ(0u, r.err.find(row.inErr)) << r.err;
        }
        if (row.inErr.empty()) {
            EXPECT_EQ("", r.err);
        }
        // Every flush ends a line on standard output, empty as the help
        // text is.
        EXPECT_EQ(std::string(row.inErr.empty() ? 0 : row.flushes, '\n'), r.out);
        // No password typed on a line is ever echoed.
        EXPECT_FALSE(Has(r.err, "eve:x"));
    }
}

TEST(BatchParse, HelpGoesToHelpOutOnlyWhenAskedFirstOrAfterAReadableFile) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir dir;
    const std::string two = dir.write("two.txt", "get a.txt\n");
    for (const auto& args : std::vector<std::vector<std::string>>{{"-h"}, {"-Help"}, {two, "-H"}}) {
        ParseResult r = ParseBatch(args);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(0u, r.help.find("\nSyntax:\ntmox batch InputFile")) << r.help;
        EXPECT_TRUE(Has(r.help, "\nDescription:\nProcesses Tavrin MOX commands from an input file."));
        EXPECT_TRUE(Has(r.help, "-y:   Tavrin MOX username and password."));
        EXPECT_FALSE(r.toFile);
    }
    // An unreadable file wins over a later -h.
    ParseResult r = ParseBatch({dir.file("missing"), "-h"});
    EXPECT_TRUE(r.help.empty());
    EXPECT_TRUE(Has(r.message, "Cannot load from the batch text file."));
}

TEST(BatchParse, OutputFileIsNeverTouchedWhileParsing) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir dir;
    const std::string good = dir.write("good.txt", "get a.txt\nget b.txt\n");
    const std::string bad = dir.write("bad.txt", "get a.txt\nnosuch\n");
    const std::string victim = dir.write("victim.txt", "keep me\n");
    const std::string existing = dir.write("out.txt", "old results\n");
    ASSERT_EQ(0, ::symlink(victim.c_str(), dir.file("link.txt").c_str()));
    ASSERT_EQ(0, ::mkdir(dir.file("folder").c_str(), 0700));
    struct Row {
        std::string batchFile;
        std::string output;
        bool ok;
        bool toFile;
        bool warned;
    } rows[] = {
        {good, existing, true, true, false},
        {good, "\"" + dir.file("new out.txt") + "\"", true, true, false},
        {bad, existing, false, false, false},           // nothing runs: the old results stay
        {good, dir.file("link.txt"), true, false, true},  // a planted link is not followed
        {good, dir.file("folder"), true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.output);
        auto batch = NewBatch();
        ASSERT_TRUE(batch);
        ::testing::internal::CaptureStderr();
        const bool ok = batch->Parse(*List({row.batchFile, "-o" + row.output}));
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(row.ok, ok);
        EXPECT_EQ(row.toFile, batch->IsOutputToFile());
        EXPECT_EQ(row.warned, Has(err, "batch error: " + row.output + " cannot be overridden.\n")) << err;
        for (uint32_t i = 1; row.ok && i <= batch->GetCommandCount(); ++i)
            EXPECT_EQ(row.toFile, batch->GetCommandAt(i)->IsOutputToBatchFile());
        EXPECT_EQ(nullptr, batch->GetCommandAt(0));
        EXPECT_EQ(nullptr, batch->GetCommandAt(batch->GetCommandCount() + 1));
        EXPECT_EQ("old results\n", tmoxtest::TempDir::read(existing));
        EXPECT_EQ("keep me\n", tmoxtest::TempDir::read(victim));
    }
    EXPECT_EQ("", tmoxtest::TempDir::read(dir.file("new out.txt")));
    struct stat st;
    EXPECT_NE(0, ::lstat(dir.file("new out.txt").c_str(), &st));  // made only when the batch runs
}

// ---------------------------------------------------------------- end to end

class BatchRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/b.txt text 1 1000 bee\\n",
                                         "--line", "file Main/c.txt text 1 1000 sea\\n"};
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_relay = std::make_unique<CountingRelay>(m_server.port());
        ASSERT_NE(0, m_relay->port());
    }
    // Runs tmox batch on a file of these lines, through the relay.
    tmoxtest::ProgramResult Batch(const std::string& content, std::vector<std::string> extra = {},
                                  bool withServer = true) {
        const std::string file = m_dir.write("batch.txt", content);
        std::vector<std::string> args = {"batch", file};
        args.insert(args.end(), extra.begin(), extra.end());
        if (withServer) {
            args.push_back("-z127.0.0.1:" + std::to_string(m_relay->port()));
            args.push_back("-yann:pw");
        }
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    std::string Get(const std::string& name, const std::string& more = "") {
        return "get " + name + " -pMain -bMain -d" + m_target.path() + more + "\n";
    }
    std::string Target(const std::string& name) { return tmoxtest::TempDir::read(m_target.file(name)); }

    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_dir;
    tmoxtest::TempDir m_target;
    tmoxtest::DevServer m_server;
    std::unique_ptr<CountingRelay> m_relay;
};

TEST_F(BatchRun, SeveralLinesRunOverOneLogonWithResultsOnStandardOutput) {
    auto r = Batch(Get("a.txt") + "\r\n   \n" + Get("b.txt") + Get("c.txt"));
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(1, m_relay->connections());
    EXPECT_EQ("one\n", Target("a.txt"));
    EXPECT_EQ("bee\n", Target("b.txt"));
    EXPECT_EQ("sea\n", Target("c.txt"));
    EXPECT_TRUE(Has(r.out, m_target.file("a.txt")) && Has(r.out, m_target.file("c.txt"))) << r.out;
    EXPECT_LT(r.out.find(m_target.file("a.txt")), r.out.find(m_target.file("b.txt")));
}

// A line's own logon is told once, as the lines are read; the results then
// follow the one line end that flush wrote, with no empty line of another.
TEST_F(BatchRun, ALinesOwnLogonIsToldOnceBeforeTheResults) {
    auto r = Batch(Get("a.txt") + Get("b.txt", " -z10.0.0.1:1"));
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ(1, m_relay->connections());
    EXPECT_EQ("bee\n", Target("b.txt"));
    const std::string told =
        "batch error: The -y and -z options in the input text file are ignored: every command uses the logon "
        "settings of the batch.\n\n";
    EXPECT_EQ(0u, r.err.find(told)) << r.err;
    EXPECT_EQ(0u, r.out.find("\nget from Main:\n  " + m_target.file("a.txt") + "\n")) << r.out;
}

TEST_F(BatchRun, OutputFileReplacesOldContentAndCollectsEveryResult) {
    const std::string out = m_dir.write("out.txt", "old results that must go\n");
    auto r = Batch(Get("a.txt") + Get("b.txt"), {"-o" + out});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string written = tmoxtest::TempDir::read(out);
    EXPECT_FALSE(Has(written, "old results")) << written;
    EXPECT_TRUE(Has(written, m_target.file("a.txt")) && Has(written, m_target.file("b.txt"))) << written;
    EXPECT_LT(written.find(m_target.file("a.txt")), written.find(m_target.file("b.txt")));
    EXPECT_FALSE(Has(r.out, m_target.file("a.txt"))) << r.out;
    struct stat st;
    ASSERT_EQ(0, ::stat(out.c_str(), &st));
    // A new output file is made for the user alone.
    const std::string fresh = m_dir.file("fresh.txt");
    r = Batch(Get("c.txt"), {"-o" + fresh});
    ASSERT_EQ(0, r.exitCode) << r.err;
    ASSERT_EQ(0, ::stat(fresh.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    EXPECT_TRUE(Has(tmoxtest::TempDir::read(fresh), m_target.file("c.txt")));
}

TEST_F(BatchRun, PlantedLinkAsOutputFileIsNotFollowed) {
    const std::string victim = m_dir.write("victim.txt", "precious\n");
    ASSERT_EQ(0, ::symlink(victim.c_str(), m_dir.file("out.txt").c_str()));
    auto r = Batch(Get("a.txt"), {"-o" + m_dir.file("out.txt")});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("precious\n", tmoxtest::TempDir::read(victim));
    EXPECT_TRUE(Has(r.err, m_dir.file("out.txt") + " cannot be overridden.")) << r.err;
    EXPECT_TRUE(Has(r.out, m_target.file("a.txt"))) << r.out;  // the console instead
    EXPECT_EQ("one\n", Target("a.txt"));
}

TEST_F(BatchRun, ResultsThatCannotBeWrittenAreReportedOnceAndFailTheRun) {
    auto r = Batch(Get("a.txt") + Get("b.txt"), {"-o/dev/full"});
    EXPECT_EQ(1, r.exitCode);
    const std::string warning = "batch error: /dev/full cannot be written.\n";
    ASSERT_TRUE(Has(r.err, warning)) << r.err;
    EXPECT_EQ(r.err.find(warning), r.err.rfind(warning));
    EXPECT_EQ("bee\n", Target("b.txt"));
}

TEST_F(BatchRun, FailingLineIsReportedAndTheOthersStillRun) {
    const std::string out = m_dir.file("out.txt");
    for (bool toFile : {false, true}) {
        SCOPED_TRACE(toFile);
        tmoxtest::RemoveTree(m_target.file("a.txt"));
        tmoxtest::RemoveTree(m_target.file("c.txt"));
        auto r = Batch(Get("a.txt") + "get b.txt -pNoMain -bMain -d" + m_target.path() + "\n" + Get("c.txt"),
                       toFile ? std::vector<std::string>{"-o" + out} : std::vector<std::string>{});
        EXPECT_EQ(1, r.exitCode);
        EXPECT_TRUE(Has(r.err, "Unable to find mainline NoMain with branch Main.")) << r.err;
        EXPECT_EQ("one\n", Target("a.txt"));
        EXPECT_EQ("sea\n", Target("c.txt"));
        // Errors stay on standard error with or without an output file.
        const std::string results = toFile ? tmoxtest::TempDir::read(out) : r.out;
        EXPECT_TRUE(Has(results, m_target.file("c.txt"))) << results;
        EXPECT_FALSE(Has(results, "NoMain")) << results;
    }
    EXPECT_EQ(2, m_relay->connections());
}

TEST_F(BatchRun, QuotedArgumentsWithBlanks) {
    tmoxtest::TempDir spaced;
    const std::string folder = spaced.path() + "/with blank";
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    auto r = Batch("get \"a.txt\" -p\"Main\" -bMain -d\"" + folder + "\"\n");
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(folder + "/a.txt"));
}

TEST_F(BatchRun, RefusedFilesRunNothingAndMakeNoConnection) {
    struct Row {
        std::string content;
        std::vector<std::string> extra;
        bool withServer;
        int code;
        std::string inOut;
        std::string inErr;
    } rows[] = {
        {Get("a.txt") + "get \"b.txt -pMain\n", {}, true, 1, "", "Double quotation not paired in one command line."},
        {Get("a.txt") + "batch other.txt\n", {}, true, 1, "", "command batch not allowed in input text file."},
        {Get("a.txt") + "pw\n", {}, true, 1, "", "command passwd not allowed in input text file."},
        {Get("a.txt") + "nosuch\n", {}, true, 1, "", "nosuch is not a subcommand!"},
        {Get("a.txt"), {"-q"}, true, 1, "batch error: The entered -q option is not supported.\n\nSyntax:\n", ""},
        {Get("a.txt"), {}, false, 1, "", "Either Tavrin MOX server address or port number is not specified."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.content);
        auto r = Batch(row.content, row.extra, row.withServer);
        EXPECT_EQ(row.code, r.exitCode);
        if (!row.inOut.empty()) {
            EXPECT_EQ(0u, r.out.find(row.inOut)) << r.out;
        }
        if (!row.inErr.empty()) {
            EXPECT_TRUE(Has(r.err, row.inErr)) << r.err;
        }
        EXPECT_EQ("", Target("a.txt"));
    }
    EXPECT_EQ(0, m_relay->connections());
    // A missing batch file: its error and the syntax on standard output.
    auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                  {"batch", m_dir.file("missing.txt"), "-z127.0.0.1:" + std::to_string(m_relay->port())});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(0u, r.out.find("batch error: Cannot load from the batch text file.\n\nSyntax:\ntmox batch InputFile"))
        << r.out;
    EXPECT_EQ(0, m_relay->connections());
}

TEST_F(BatchRun, EmptyFileConnectsRunsNothingAndSucceeds) {
    auto r = Batch("\n  \r\n");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_EQ(1, m_relay->connections());
}

TEST_F(BatchRun, WrongBatchLogonFailsOnceWithoutRunningLines) {
    const std::string file = m_dir.write("batch.txt", Get("a.txt") + Get("b.txt"));
    auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                  {"batch", file, "-z127.0.0.1:" + std::to_string(m_relay->port()), "-yann:wrong"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_FALSE(Has(r.err + r.out, "wrong"));
    EXPECT_EQ("", Target("a.txt"));
    EXPECT_EQ(1, m_relay->connections());
}

// A password change runs on the batch's one connection, logged on as the
// batch's user whoever the line names: a line "pw -ubob" run by ann would
// change ann's password while it says it changes bob's. The command's alias
// is refused as its name is, in any letter case, and nothing runs.
TEST(BatchPasswordLines, EveryNameOfPasswdIsRefused) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir dir;
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--user", "bob:Bob-pw1", "--line", "mainline Main MID-7"}))
        << server.error();
    const std::string address = "-z127.0.0.1:" + std::to_string(server.port());
    const auto logsOn = [&](const std::string& user) {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"lsmainline", address, "-y" + user})
                   .exitCode == 0;
    };
    for (const char* line : {"pw -ubob\n", "PW -ubob\n", "Passwd -ubob\n"}) {
        SCOPED_TRACE(line);
        const std::string file = dir.write("batch.txt", std::string("lsmainline\n") + line);
        const auto r = tmoxtest::RunOnTerminal({"batch", file, address, "-yann:pw"},
                                               {{"Enter current password: ", "Bob-pw1\n"},
                                                {"Enter new password: ", "Changed-7\n"},
                                                {"Confirm new password: ", "Changed-7\n"}});
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_TRUE(Has(r.out, "batch error: command passwd not allowed in input text file.")) << r.out;
        EXPECT_FALSE(Has(r.out, "Changing Tavrin MOX password")) << r.out;
        EXPECT_FALSE(Has(r.out, "Main")) << r.out;  // the line before it did not run either
        EXPECT_TRUE(logsOn("ann:pw"));
        EXPECT_TRUE(logsOn("bob:Bob-pw1"));
        EXPECT_FALSE(logsOn("ann:Changed-7"));
    }
}

// Once a line's exchange lost the connection, every later line's failed
// exchange still says which command failed and why (the status's own text).
TEST_F(BatchRun, LinesAfterALostConnectionEachTellTheirFailure) {
    m_server.Stop();
    ASSERT_TRUE(m_server.Restart(
        {"--user", "ann:pw", "--line", "mainline Main MID-7", "--fault", "drop-type=1557:0"}))
        << m_server.error();
    const auto r = Batch("ls -pMain -bMain\nls -pMain -bMain\nls -pMain -bMain\n");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(
        "ls error: Communication error.\nls error: Communication error!\nls error: Communication error!\n",
        r.err);
    EXPECT_EQ(1, m_relay->connections());
}

// Each line's output ends as the batch ends a line whose messages it
// writes: messages a command wrote as it ran (a refused get) are followed by
// a line end on standard error, and standard output ends a line too, so the
// next line's messages start on a line of their own.
TEST_F(BatchRun, MessagesACommandWroteAsItRanEndTheirLine) {
    m_server.Stop();
    ASSERT_TRUE(m_server.Restart({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                  "file Main/a.txt text 1 1000 one\\n", "--fault", "error-type=1557"}))
        << m_server.error();
    const auto r = Batch(Get("a.txt") + Get("b.txt"));
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("Fault switch: error reply for request type 1557.\nFault switch: error reply for request type 1557.\n",
              r.err);
    EXPECT_EQ("\n\n", r.out);
}

}  // namespace
