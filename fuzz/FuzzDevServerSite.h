// The live server of a fuzz target that drives the integration as a host
// program does: the target's Qt application (FuzzQtApplication.h, with its
// own home folder), a devserver the target starts with users ann and bob
// and the model lines it names, ann's login saved where host programs find
// it, and the folder $HOME/app made a working directory of a repository
// with the files it names. Made once, on the first input; the server is
// stopped when the replay of the inputs is done. Any step that fails ends
// the run with a line on standard error: no input could reach the server.
#pragma once

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzQtApplication.h"
#include "integration/support/SavedDevServerLogin.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/DevServer.h"

namespace fuzzsite {

struct Plan {
    // The devserver's model lines (devserver/README.md), "--line" each.
    std::vector<std::string> lines;
    // The working directory's branch, repository and mainline id.
    const char* branch = "Main";
    const char* repository = "Main/src";
    const char* mainlineId = "MID-1";
    // Whether the server knows the folder as ann's working directory on this
    // computer (a "workdiron" line of its own).
    bool serverKnowsFolder = true;
    // The files written in the folder: name, content.
    std::vector<std::pair<std::string, std::string>> files;
};

struct Site {
    tmoxtest::DevServer server;
    std::string work;  // the working directory
};

[[noreturn]] inline void Fail(const char* target, const char* what) {
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

inline Site*& Current() {
    static Site* site = nullptr;
    return site;
}

// Saves ann's login again (a dialog an input answered may have changed it).
inline void SaveLogin(const char* target) {
    if (!Current() || !zazotest::SaveDevServerLogin(Current()->server.port(), "ann", "pw"))
        Fail(target, "the login was not saved");
}

// The working directory: "app" in HOME, or, where that path is too long for
// the texts the stand-in JNIEnv carries (47 units, TMPDIR long), in a folder
// of its own below /tmp, removed when the program ends.
inline std::string WorkFolder() {
    std::string work = std::string(std::getenv("HOME")) + "/app";
    if (work.size() <= 32) return work;
    // A path that is never destroyed: the remover is registered while the
    // path is made, so at exit it runs after a static string of it would
    // have been destroyed (and then removed nothing).
    static const std::string& made = *[] {
        auto* folder = new std::string("/tmp/tmoxfz.XXXXXX");
        if (!::mkdtemp(&(*folder)[0])) std::abort();
        std::atexit([] {
            ::nftw(made.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); },
                   16, FTW_DEPTH | FTW_PHYS);
        });
        return folder;
    }();
    return made + "/app";
}

inline Site& Start(const char* target, const Plan& plan) {
    static Site* site = [target, &plan] {
        fuzzqt::Application(target);
        auto* made = new Site;
        Current() = made;
        fuzzqt::KeptForTheRun().push_back([made] {
            Current() = nullptr;
            delete made;
        });
        made->work = WorkFolder();
        ::mkdir(made->work.c_str(), 0700);
        std::vector<std::string> args{"--user", "ann:pw", "--user", "bob:pw"};
        for (const std::string& line : plan.lines) {
            args.push_back("--line");
            args.push_back(line);
        }
        if (plan.serverKnowsFolder) {
            char host[256] = "";
            ::gethostname(host, sizeof host - 1);
            args.push_back("--line");
            args.push_back(std::string("workdiron ") + host + " ann " + plan.branch + " " + plan.repository + " " +
                           made->work);
        }
        if (!made->server.Start(args)) Fail(target, made->server.error().c_str());
        SaveLogin(target);
        CMOXClientHiddenFile metadata{CZQString::fromUTF8(made->work.c_str())};
        if (!metadata.CreateHiddenFile(CZQString(plan.branch), CZQString(plan.repository),
                                       CZQString(plan.mainlineId), CMOXClientHiddenFile::kNoId))
            Fail(target, "the working directory was not made");
        for (const auto& file : plan.files) {
            std::ofstream out(made->work + "/" + file.first, std::ios::binary);
            out << file.second;
        }
        return made;
    }();
    return *site;
}

}  // namespace fuzzsite
