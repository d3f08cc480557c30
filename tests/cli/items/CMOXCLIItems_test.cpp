// The items of the file commands, through the one resolver of every
// command, end to end against the development server: each command (get,
// checkout and uncheckout, checkin, ls, history, property, diff, annotate,
// rm and restore, rename, label and unlabel) given
// a file in the folder above ("../a.txt"), a file below ("sub/b.txt",
// "deep/c.txt") and a folder below ("sub", "deep"), run from the working
// folder's top and from a sub-repository's folder inside it, as a table
// (command x form of the item x where it is run); and an item that leaves
// the working folders is refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ItemsTest : public ::testing::Test {
public:
    void SetUp() override {
        const std::string top = m_work.path();
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/a.txt text 2 2000 one\\ntwo\\n",
                                         "--line", "file Main/sub/b.txt text 1 1000 bee\\n",
                                         "--line", "file Main/sub/b.txt text 2 2000 bee\\nbee\\n",
                                         "--line", "file Main/sub/deep/c.txt text 1 1000 sea\\n",
                                         "--line", "file Main/sub/deep/c.txt text 2 2000 sea\\nsea\\n",
                                         "--line", "workdir ann Main Main " + top,
                                         "--line", "workdir ann Main Main/sub " + top + "/sub",
                                         "--line", "workdir ann Main Main/sub/deep " + top + "/sub/deep"};
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        const auto got = Run("", "get", {"/", "-pMain", "-bMain", "-r"});
        ASSERT_EQ(0, got.exitCode) << got.err;
    }
    // tmox run with the current folder at the working folder's folder where.
    tmoxtest::ProgramResult Run(const std::string& where, const char* command, std::vector<std::string> args) {
        std::vector<std::string> all = {"-c", "cd \"$1\" && shift && exec \"$@\"", "sh",
                                        where.empty() ? m_work.path() : m_work.file(where),
                                        tmoxtest::TmoxProgramPath(), command};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        all.push_back("-yann:pw");
        return tmoxtest::RunProgram("/bin/sh", all);
    }
    // The history lines of a file, asked by its full path; with its
    // repository, the repository's history with the files' events.
    std::string HistoryOf(const std::string& path, bool ofRepository = false) {
        const size_t slash = path.rfind('/');
        return Run("", "history", {ofRepository ? "/" : path.substr(slash + 1), "-p" + path.substr(0, slash),
                                   "-bMain", ofRepository ? "-f" : "-bMain"})
            .out;
    }

    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

struct Form {
    const char* where;  // "" the working folder's top, "sub" inside it
    const char* item;
    const char* path;   // the server path it names
    bool folder;        // a repository
};

const Form kForms[] = {
    {"sub", "../a.txt", "Main/a.txt", false},
    {"", "sub/b.txt", "Main/sub/b.txt", false},
    {"sub", "deep/c.txt", "Main/sub/deep/c.txt", false},
    {"", "sub", "Main/sub", true},
    {"sub", "deep", "Main/sub/deep", true},
    {"sub/deep", "..", "Main/sub", true},
};

// The last line of the one file a form names, or the first file of the
// repository it names ("Main/sub/b.txt" for Main/sub).
std::string FileOf(const Form& form) {
    const std::string path = form.path;
    if (!form.folder) return path;
    return path == "Main/sub" ? "Main/sub/b.txt" : "Main/sub/deep/c.txt";
}

std::string LocalOf(const tmoxtest::TempDir& work, const std::string& serverPath) {
    return work.file(serverPath.substr(std::string("Main/").size()));
}

}  // namespace

TEST_F(ItemsTest, EveryFileCommandTakesTheItemsAsTheCurrentFolderHasThem) {
    struct Command {
        const char* name;
        bool files, folders;  // the items it takes
        // Runs the command on the form; the failure text, empty when it did
        // what it should.
        std::string (*check)(ItemsTest&, const Form&);
    };
    const Command commands[] = {
        {"get", true, true,
         [](ItemsTest& t, const Form& f) -> std::string {
             const std::string local = LocalOf(t.m_work, FileOf(f));
             ::unlink(local.c_str());
             const auto r = t.Run(f.where, "get", {f.item});
             if (r.exitCode != 0) return r.out + r.err;
             const std::string folder = FileOf(f).substr(0, FileOf(f).rfind('/'));
             if (!Has(r.out, "get from " + folder + ":\n") || !Has(r.out, local)) return r.out;
             return tmoxtest::TempDir::read(local).empty() ? "not placed" : "";
         }},
        {"checkout and uncheckout", true, true,
         [](ItemsTest& t, const Form& f) -> std::string {
             const std::string folder = FileOf(f).substr(0, FileOf(f).rfind('/'));
             auto r = t.Run(f.where, "checkout", {f.item, "-c-"});
             if (r.exitCode != 0 || !Has(r.out, "check out from " + folder + ":\n")) return r.out + r.err;
             r = t.Run(f.where, "uncheckout", {f.item});
             if (r.exitCode != 0 || !Has(r.out, "uncheck out from " + folder + ":\n")) return r.out + r.err;
             return "";
         }},
        {"ls", true, true,
         [](ItemsTest& t, const Form& f) -> std::string {
             const auto r = t.Run(f.where, "ls", {f.item});
             const std::string file = FileOf(f), folder = file.substr(0, file.rfind('/'));
             // A name searched for: the search's dot lines come first.
             std::string listed = r.out;
             while (listed.compare(0, 8, ".......\n") == 0) listed.erase(0, 8);
             if (r.exitCode != 0 || listed.compare(0, folder.size() + 1, folder + "\n") != 0 ||
                 !Has(listed, " " + file.substr(file.rfind('/') + 1) + " "))
                 return r.out + r.err;
             return "";
         }},
        {"history", true, false,
         [](ItemsTest& t, const Form& f) -> std::string {
             const auto r = t.Run(f.where, "history", {f.item});
             return r.exitCode == 0 && Has(r.out, std::string("Full file path:       ") + f.path + "\n") ? ""
                                                                                                     : r.out + r.err;
         }},
        {"history -f", false, true,
         [](ItemsTest& t, const Form& f) -> std::string {
             const auto r = t.Run(f.where, "history", {f.item, "-f"});
             return r.exitCode == 0 && Has(r.out, std::string("Full file path:       ") + f.path + "/\n") &&
                            Has(r.out, "File: " + FileOf(f) + "\n")
                        ? ""
                        : r.out + r.err;
         }},
        {"property", true, false,
         [](ItemsTest& t, const Form& f) -> std::string {
             const auto r = t.Run(f.where, "property", {f.item});
             return r.exitCode == 0 && Has(r.out, std::string("File name with path:     ") + f.path + "\n")
                        ? ""
                        : r.out + r.err;
         }},
        {"diff", true, false,
         [](ItemsTest& t, const Form& f) -> std::string {
             const auto r = t.Run(f.where, "diff", {f.item});
             return Has(r.out, std::string("Server -- ") + f.path + " of branch Main") ? "" : r.out + r.err;
         }},
        {"annotate", true, false,
         [](ItemsTest& t, const Form& f) -> std::string {
             // The line the second version added.
             const std::string path = f.path;
             const char* added = path == "Main/a.txt" ? "2        two\n" : path == "Main/sub/b.txt" ? "2        bee\n"
                                                                                                   : "2        sea\n";
             const auto r = t.Run(f.where, "annotate", {f.item});
             return r.exitCode == 0 && Has(r.out, added) ? "" : r.out + r.err;
         }},
        {"checkout, edit and checkin", true, false,
         [](ItemsTest& t, const Form& f) -> std::string {
             const std::string folder = std::string(f.path).substr(0, std::string(f.path).rfind('/'));
             auto r = t.Run(f.where, "checkout", {f.item, "-c-"});
             if (r.exitCode != 0) return r.out + r.err;
             const std::string local = LocalOf(t.m_work, f.path);
             t.m_work.write(std::string(f.path).substr(5), tmoxtest::TempDir::read(local) + "edited\n");
             r = t.Run(f.where, "checkin", {f.item, "-c-"});
             if (r.exitCode != 0 || !Has(r.out, "check in to " + folder + ":\n")) return r.out + r.err;
             return Has(t.HistoryOf(f.path), "\ncheckin ") ? "" : "not checked in";
         }},
        {"rm and restore", true, false,
         [](ItemsTest& t, const Form& f) -> std::string {
             auto r = t.Run(f.where, "rm", {f.item, "-c-"});
             if (r.exitCode != 0) return r.out + r.err;
             const std::string folder = std::string(f.path).substr(0, std::string(f.path).rfind('/'));
             const std::string name = std::string(f.path).substr(folder.size() + 1);
             if (Has(t.Run("", "ls", {name, "-p" + folder, "-bMain"}).out, " " + name + " ")) return "not removed";
             r = t.Run(f.where, "restore", {f.item, "-c-"});
             if (r.exitCode != 0) return r.out + r.err;
             return Has(t.Run("", "ls", {name, "-p" + folder, "-bMain"}).out, " " + name + " ") ? "" : "not restored";
         }},
        {"rename", true, false,
         [](ItemsTest& t, const Form& f) -> std::string {
             const std::string folder = std::string(f.path).substr(0, std::string(f.path).rfind('/'));
             const std::string name = std::string(f.path).substr(folder.size() + 1);
             auto r = t.Run(f.where, "rename", {f.item, "renamed.txt", "-c-", "-q"});
             if (r.exitCode != 0) return r.out + r.err;
             if (!Has(t.Run("", "ls", {"renamed.txt", "-p" + folder, "-bMain"}).out, " renamed.txt "))
                 return "not renamed in " + folder;
             r = t.Run("", "rename", {"renamed.txt", name, "-p" + folder, "-bMain", "-c-", "-q"});
             return r.exitCode == 0 ? "" : r.out + r.err;
         }},
        {"label and unlabel", true, true,
         [](ItemsTest& t, const Form& f) -> std::string {
             const std::string label = "L" + std::to_string(std::hash<std::string>()(std::string(f.where) + f.item));
             auto r = t.Run(f.where, "label", {f.item, "-l" + label, "-c-", "-r"});
             if (r.exitCode != 0) return r.out + r.err;
             const std::string labelled = t.HistoryOf(FileOf(f));
             if (!Has(labelled, "in label[" + label + "]")) return "not labelled: " + labelled;
             r = t.Run(f.where, "unlabel", {f.item, "-l" + label, "-c-", "-r"});
             if (r.exitCode != 0) return r.out + r.err;
             const std::string unlabelled = t.HistoryOf(FileOf(f), true);
             return Has(unlabelled, "File: " + FileOf(f) + "\n UnLabel ") ? "" : "not unlabelled: " + unlabelled;
         }},
    };
    for (const Command& command : commands) {
        for (const Form& form : kForms) {
            if (form.folder ? !command.folders : !command.files) continue;
            SCOPED_TRACE(std::string(command.name) + " " + form.item + " from " +
                         (form.where[0] ? form.where : "the top"));
            EXPECT_EQ("", command.check(*this, form));
        }
    }
}

// An item above every working folder is refused: nothing is asked of the
// server under a made-up repository.
TEST_F(ItemsTest, AnItemAboveTheWorkingFolderIsRefused) {
    for (const char* command : {"get", "ls", "history", "property"}) {
        const auto r = Run("", command, {"../a.txt"});
        EXPECT_NE(0, r.exitCode) << command;
        EXPECT_TRUE(Has(r.out + r.err, "repository")) << command << ": " << r.out << r.err;
    }
}

// A plain folder inside the working folder (no metadata file of its own)
// names no repository: adding a file of it, from there or from the working
// folder, says it cannot find the repository and leaves the server
// alone; adding the folder itself from the working folder makes its
// repository and adds its file.
TEST_F(ItemsTest, APlainFolderNamesNoRepository) {
    m_work.write("notes/n.txt", "note\n");
    struct Row {
        const char* where;
        const char* command;
        std::vector<std::string> args;
        const char* err;
    } rows[] = {
        {"notes", "add", {"n.txt", "-c-"}, "add error: Cannot find repository information.\n"},
        {"notes", "add", {"n.txt", "-bMain", "-c-"}, "add error: Cannot find repository information.\n"},
        {"", "add", {"notes/n.txt", "-c-"}, "add error: Cannot find repository information.\n"},
    };
    for (const Row& row : rows) {
        const auto r = Run(row.where, row.command, row.args);
        EXPECT_EQ(1, r.exitCode) << row.command << " in " << row.where << ": " << r.err;
        // The run cycle ends a failed command's message with a blank line.
        EXPECT_EQ(std::string(row.err) + "\n", r.err) << row.command << " in " << row.where;
    }
    EXPECT_EQ("", HistoryOf("Main/notes/n.txt"));
    EXPECT_FALSE(tmoxtest::Exists(m_work.file("notes/.MyMOXServerInfo")));

    const auto added = Run("", "add", {"notes", "-r", "-c-"});
    ASSERT_EQ(0, added.exitCode) << added.err;
    EXPECT_TRUE(Has(HistoryOf("Main/notes/n.txt"), "1")) << HistoryOf("Main/notes/n.txt");
    EXPECT_TRUE(tmoxtest::Exists(m_work.file("notes/.MyMOXServerInfo")));
    const auto got = Run("notes", "get", {"n.txt"});
    EXPECT_EQ(0, got.exitCode) << got.err;
}
