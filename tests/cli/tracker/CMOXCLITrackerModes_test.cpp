// The repositories' issue-tracker settings at tmox checkin and tmox add,
// through the built tmox against the development server: each attach mode
// with and without attach options. A refused run names the setting, leaves
// the user's file as it was and uploads nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestProperty.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::ProgramResult;

// One repository per setting: override flag, issue, requirement and test
// case modes (1 enabled, 2 disabled, 3 required), default connection.
const char* const kSettings[] = {
    "integration Main/open override 1 1 1 Main Tracker",
    "integration Main/needissue override 3 1 1 Main Tracker",
    "integration Main/noissue override 2 1 1 Main Tracker",
    "integration Main/needreq override 1 3 1 Main Tracker",
    "integration Main/notest override 1 1 2 Main Tracker",
    "integration Main/fixed fixed 1 1 1 Main Tracker",
    "integration Main/noconn override 1 1 1",
};
// Main/needissue/deep has no settings of its own: it inherits its parent's.
const char* const kRepos[] = {"open",   "needissue", "noissue", "needreq",
                              "notest", "fixed",     "noconn",  "needissue/deep"};

const char* const kLogin = "-iann.tracker:t";

struct Mode {
    const char* repo;  // below Main
    std::vector<std::string> options;
    const char* checkin;  // standard error of a refused check-in; empty: accepted
    // The same for add, whose message the run cycle ends with one more line end.
    const char* add;
};

const Mode kModes[] = {
    {"open", {}, "", ""},
    {"open", {"-a1", kLogin}, "", ""},
    {"needissue", {}, "check in error: required to attach to issues on checkin.\n\n", ""},
    {"needissue", {"-a1", kLogin}, "", ""},
    {"needissue/deep", {}, "check in error: required to attach to issues on checkin.\n\n", ""},
    {"noissue", {}, "", ""},
    {"noissue",
     {"-a1", kLogin},
     "check in error: disabled attach to issues on checkin.\n\n",
     "add error: disabled to attach to issues on add.\n\n"},
    {"needreq", {}, "check in error: required to attach to requirements on checkin.\n\n", ""},
    {"needreq",
     {"-a1", kLogin},
     "check in error: required to attach to requirements on checkin.\n\n",
     "add error: required to attach to requirement on add.\n\n"},
    {"needreq", {"-m9", kLogin}, "", ""},
    {"notest", {}, "", ""},
    {"notest",
     {"-n5", kLogin},
     "check in error: disabled to attach to test cases on checkin.\n\n",
     "add error: disabled to attach to test case on add.\n\n"},
    {"fixed", {}, "", ""},
    {"fixed",
     {"-a1", kLogin, "-sSecond Tracker"},
     "check in error: cannot override the default Pelcor ALM connection.\n\n",
     "add error: cannot override the default Pelcor ALM connection.\n\n"},
    // The default connection in another case is no override.
    {"fixed", {"-a1", kLogin, "-smain tracker"}, "", ""},
    // External issues alone: check-in checks the connection at every
    // repository, add only with item numbers.
    {"fixed",
     {"-eJ-1", "-sJira Cloud"},
     "check in error: cannot override the default Pelcor ALM connection.\n\n",
     ""},
    {"noconn", {}, "", ""},
    {"noconn",
     {"-a1", kLogin},
     "check in error: unknown Pelcor ALM connection name.\n\n",
     "add: unknown Pelcor ALM connection name.\n\n"},
};

// The user's file before the run.
struct FileState {
    bool edited;
    bool writable;
};
const std::vector<FileState> kCheckedOutStates = {{true, true}, {true, false}, {false, true}, {false, false}};
// A new file is always the user's own work: only its mode varies.
const std::vector<FileState> kNewFileStates = {{true, true}, {true, false}};

std::string Describe(const char* command, const Mode& mode, const FileState& state) {
    std::string text = std::string(command) + " Main/" + mode.repo;
    for (const std::string& option : mode.options) text += " " + option;
    return text + (state.edited ? " edited" : " unedited") + (state.writable ? " writable" : " read-only");
}

class TrackerModes : public ::testing::Test {
protected:
    // Seeds file f<n>.txt in every repository for the check-ins.
    void Start(size_t files, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7"};
        args.insert(args.end(), extra.begin(), extra.end());
        for (const char* line : kSettings) args.insert(args.end(), {"--line", line});
        for (const char* repo : kRepos) {
            const std::string path = std::string("Main/") + repo;
            args.insert(args.end(), {"--line", "repo " + path});
            args.insert(args.end(), {"--line", "workdir ann Main " + path + " " + m_work.file(repo)});
            for (size_t n = 0; n < files; ++n)
                args.insert(args.end(), {"--line", "file " + path + "/" + Name(n) + " text 1 1000 one\\n"});
        }
        const std::vector<std::string> record = m_record.ServerArgs();
        args.insert(args.end(), record.begin(), record.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        // A second tracker connection to override the default with.
        ASSERT_EQ(0, Run("setzqdb", {"Second Tracker", "tracker:99", "4", "-i"}).exitCode);
    }
    static std::string Name(size_t n) { return "f" + std::to_string(n) + ".txt"; }
    ProgramResult Run(const char* command, std::vector<std::string> args) {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "", {"LC_ALL=C", "LANG=C"});
    }
    // The file made what the state says; returns its bytes.
    static std::string Prepare(const std::string& path, const FileState& state) {
        if (state.edited) {
            std::FILE* out = std::fopen(path.c_str(), "wb");
            std::fputs("my work\n", out);
            std::fclose(out);
            struct utimbuf times = {1500000000, 1500000000};
            ::utime(path.c_str(), &times);
        }
        ::chmod(path.c_str(), state.writable ? 0644 : 0444);
        return tmoxtest::TempDir::read(path);
    }
    // Runs one case: a refused run names the setting, uploads nothing and
    // leaves the file; an accepted one uploads it.
    void Expect(const char* command, const Mode& mode, const char* refusal, const FileState& state,
                const std::string& path, std::vector<std::string> args, uint16_t upload) {
        const std::string what = Describe(command, mode, state);
        const std::string before = Prepare(path, state);
        args.insert(args.end(), {"-pMain/" + std::string(mode.repo), "-bMain", "-c-"});
        args.insert(args.end(), mode.options.begin(), mode.options.end());
        const size_t uploads = m_record.Count(upload);
        const ProgramResult r = Run(command, args);
        if (*refusal != '\0') {
            EXPECT_EQ(1, r.exitCode) << what;
            EXPECT_EQ(refusal, r.err) << what;
            EXPECT_EQ(uploads, m_record.Count(upload)) << what;
            EXPECT_EQ(before, tmoxtest::TempDir::read(path)) << what;
            EXPECT_EQ(!state.writable, tmoxtest::IsReadOnly(path)) << what;
        } else {
            EXPECT_EQ(0, r.exitCode) << what << r.err;
            EXPECT_EQ("", r.err) << what;
            EXPECT_LT(uploads, m_record.Count(upload)) << what;
        }
    }

    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::TempDir m_src;
    tmoxtest::RequestRecord m_record;
    tmoxtest::DevServer m_server;
};

// A refused case runs with every file state, an accepted one with an
// edited writable file.
std::vector<FileState> StatesFor(const char* refusal, const std::vector<FileState>& all) {
    if (*refusal != '\0') return all;
    return {all.front()};
}

}  // namespace

TEST_F(TrackerModes, CheckinFollowsTheRepositorysSettings) {
    Start(std::size(kModes) * kCheckedOutStates.size());
    size_t n = 0;
    for (const Mode& mode : kModes) {
        for (const FileState& state : StatesFor(mode.checkin, kCheckedOutStates)) {
            const std::string name = Name(n++);
            ASSERT_EQ(
                0,
                Run("checkout", {name, "-pMain/" + std::string(mode.repo), "-bMain", "-c-", "-q"}).exitCode)
                << name;
            Expect("checkin", mode, mode.checkin, state, m_work.file(std::string(mode.repo) + "/" + name),
                   {name}, CMOXRequestCheckinFile::kType);
        }
    }
}

TEST_F(TrackerModes, AddFollowsTheRepositorysSettingsOnlyWithItemNumbers) {
    Start(0);
    size_t n = 0;
    for (const Mode& mode : kModes) {
        for (const FileState& state : StatesFor(mode.add, kNewFileStates)) {
            const std::string name = Name(n++);
            const std::string path = m_src.write(name, "new\n");
            Expect("add", mode, mode.add, state, path, {path}, CMOXRequestAddFile::kType);
            // Refused: no copy in the working folder either.
            EXPECT_EQ(*mode.add == '\0', tmoxtest::Exists(m_work.file(std::string(mode.repo) + "/" + name)))
                << Describe("add", mode, state);
        }
    }
}

// A failed fetch of the items names what failed, then the server's text;
// nothing is uploaded and the user's file stays.
TEST_F(TrackerModes, AFailedItemFetchEndsTheRunWithTheServersText) {
    Start(1, {"--fault", "error-type=1554"});
    const Mode open = {"open", {"-a1", kLogin}, "", ""};
    const char* const refusal = "Error retrieving Pelcor ALM item information: Fault switch: error reply for "
                                "request type 1554.\n";
    ASSERT_EQ(0, Run("checkout", {Name(0), "-pMain/open", "-bMain", "-c-", "-q"}).exitCode);
    Expect("checkin", open, refusal, kCheckedOutStates.front(), m_work.file("open/" + Name(0)), {Name(0)},
           CMOXRequestCheckinFile::kType);
    const std::string path = m_src.write("new.txt", "new\n");
    Expect("add", open, refusal, kNewFileStates.front(), path, {path}, CMOXRequestAddFile::kType);
}

// Without -i the user's own tracker login is looked up; a reply that cannot
// tell it ends the run before anything is uploaded, with the lookup's text.
TEST_F(TrackerModes, WithoutATrackerLoginNothingIsUploaded) {
    Start(1, {"--fault", "cut-type=1728"});
    const Mode open = {"open", {"-a1"}, "", ""};
    const char* const refusal = "cannot find the user's Pelcor ALM login information.\n\n";
    ASSERT_EQ(0, Run("checkout", {Name(0), "-pMain/open", "-bMain", "-c-", "-q"}).exitCode);
    Expect("checkin", open, refusal, kCheckedOutStates.front(), m_work.file("open/" + Name(0)), {Name(0)},
           CMOXRequestCheckinFile::kType);
    const std::string path = m_src.write("new.txt", "new\n");
    Expect("add", open, refusal, kNewFileStates.front(), path, {path}, CMOXRequestAddFile::kType);
}

// A check-in asks for the repository's settings by its parent's path up to
// and including its last "/", and its name; for a mainline's root by its
// own path with a "/" after it, and "/".
TEST_F(TrackerModes, TheSettingsAreAskedForByTheParentsPathAndTheName) {
    Start(1, {"--line", "workdir ann Main Main " + m_work.path(), "--line", "file Main/root.txt text 1 1000 one\\n"});
    const struct Row {
        const char* repo;
        const char* file;
        const char* location;
        const char* name;
    } rows[] = {{"needissue/deep", "f0.txt", "Main/needissue/", "deep"},
                {"open", "f0.txt", "Main/", "open"},
                {"", "root.txt", "Main/", "/"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.location + std::string(" ") + row.name);
        const std::string repository = *row.repo ? "Main/" + std::string(row.repo) : "Main";
        ASSERT_EQ(0, Run("checkout", {row.file, "-p" + repository, "-bMain", "-c-", "-q"}).exitCode);
        const size_t before = m_record.All(CMOXRequestProperty::kType).size();
        Run("checkin", {row.file, "-p" + repository, "-bMain", "-c-"});
        const std::vector<std::string> asked = m_record.All(CMOXRequestProperty::kType);
        bool found = false;
        for (size_t i = before; i < asked.size(); ++i) {
            CMOXRequestProperty property;
            ASSERT_TRUE(tmoxtest::RequestRecord::ReadHex(asked[i], property));
            const std::string location = tmoxtest::Text(property.m_location);
            found = found || (location == row.location && tmoxtest::Text(property.m_itemName) == row.name);
        }
        EXPECT_TRUE(found);
    }
}
