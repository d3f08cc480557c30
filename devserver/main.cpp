// tmox-devserver: the stand-in version-control server for tests.
//
//   tmox-devserver [--parent-fd N] [--port N] [--ipv6] [--user NAME:PASSWORD]... [--rsa-key FILE]
//                 [--fault NAME]... [--seed FILE]... [--line DIRECTIVE]...
//
// --seed reads a seed file of repository content (format: DevRepository.h,
// devserver/README.md); --line applies one directive. --parent-fd names the
// read end of a pipe whose write end only the starting process holds: the
// server ends as soon as that end closes, however its starter ends.
//
// Listens on the loopback address only. With --port 0 (the default) a free
// port is chosen and "port N" is printed on standard output.
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <pthread.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "protocol/CVRCrypt.h"

namespace {

int Usage(const char* message) {
    std::fprintf(stderr, "tmox-devserver: %s\n", message);
    std::fprintf(stderr,
                 "usage: tmox-devserver [--parent-fd N] [--port N] [--ipv6] [--user NAME:PASSWORD]... [--rsa-key FILE] "
                 "[--fault NAME]... [--seed FILE]... [--line DIRECTIVE]...\n");
    return 2;
}

// A command line that was right but asked for something that failed (a seed
// file's line that does not apply, say): the message alone, which names the
// file and line itself.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "tmox-devserver: %s\n", message.c_str());
    return 2;
}

// The folder the contents of uploads arrive in, this process's own: it goes
// when the server ends, so that a server stopped while a connection still
// held an upload (its file not yet removed) leaves nothing behind in the
// system's temporary folder.
std::string& UploadFolder() {
    static std::string folder;
    return folder;
}

void RemoveUploadFolder() {
    if (UploadFolder().empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(UploadFolder(), ignored);
}

// Makes this process's upload folder, named after it, once the folders of
// servers no longer running (ended by SIGKILL, which leaves them) are gone.
void MakeUploadFolder() {
    const std::string prefix = "tmox-devserver-";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp", error)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (pid <= 0 || *end != '-' || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
            std::error_code ignored;
            if (pid > 0 && *end == '-') std::filesystem::remove_all(entry.path(), ignored);
        }
    }
    std::string folder = "/tmp/" + prefix + std::to_string(::getpid()) + "-XXXXXX";
    if (::mkdtemp(&folder[0])) UploadFolder() = folder;
}

[[noreturn]] void EndNow() {
    RemoveUploadFolder();
    ::_exit(0);
}

// SIGTERM and SIGINT, blocked in every thread (called before any other
// starts), are taken by one thread, which ends the server.
void EndOnTermination() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set]() {
        int signal = 0;
        while (::sigwait(&set, &signal) != 0) {
        }
        EndNow();
    }).detach();
}

// Ends the process when `descriptor` reaches end of file (or fails): the
// starter holds the pipe's only write end, so this happens when it ends, by a
// crash as well. A starter already gone gives end of file at once.
void EndWithParentPipe(int descriptor) {
    std::thread([descriptor]() {
        char byte;
        for (;;) {
            const ssize_t n = ::read(descriptor, &byte, 1);
            if (n == 0 || (n < 0 && errno != EINTR)) EndNow();
        }
    }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    ::signal(SIGPIPE, SIG_IGN);
    EndOnTermination();
    // A listing of a large tree, and the reply it goes out in, take buffers
    // of many megabytes each time: they come from the heap and stay there
    // once freed, so that the next listing writes into memory already
    // mapped instead of faulting in fresh pages (thousands a listing).
    ::mallopt(M_MMAP_THRESHOLD, 256 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    DevOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--parent-fd" && hasValue) {
            const std::string v = argv[++i];
            char* end = nullptr;
            const long fd = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || fd < 0 || fd > 65535 || ::fcntl(static_cast<int>(fd), F_GETFD) < 0)
                return Usage("--parent-fd needs an open descriptor");
            EndWithParentPipe(static_cast<int>(fd));
        } else if (arg == "--port" && hasValue) {
            const std::string v = argv[++i];
            char* end = nullptr;
            unsigned long port = std::strtoul(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || port > 65535) return Usage("bad port");
            options.port = static_cast<uint16_t>(port);
        } else if (arg == "--ipv6") {
            options.ipv6 = true;
        } else if (arg == "--user" && hasValue) {
            const std::string v = argv[++i];
            const size_t colon = v.find(':');
            if (colon == std::string::npos || colon == 0) return Usage("--user needs NAME:PASSWORD");
            options.users.emplace_back(v.substr(0, colon), v.substr(colon + 1));
        } else if (arg == "--rsa-key" && hasValue) {
            options.rsaKeyFile = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            std::string error;
            if (!DevRepository::Instance().LoadSeed(argv[++i], error)) return Refuse(error);
        } else if (arg == "--line" && hasValue) {
            std::string error;
            if (!DevRepository::Instance().Apply(argv[++i], error)) return Refuse("--line: " + error);
        } else if (arg == "--fault" && hasValue) {
            std::string error;
            if (!options.faults.Parse(argv[++i], error)) return Usage(error.c_str());
        } else {
            return Usage(("unknown argument: " + arg).c_str());
        }
    }

    // Old clients speak the legacy agreement; the client decides whether to.
    CVRCrypt_Base::SetLegacyKeyAgreementAllowed(true);

    MakeUploadFolder();
    options.uploadFolder = UploadFolder();
    DevServer server(options);
    std::string error;
    if (!options.rsaKeyFile.empty() && !server.LoadRSAKey(options.rsaKeyFile, error)) {
        RemoveUploadFolder();
        return Usage(error.c_str());
    }
    if (!server.Listen(error)) {
        RemoveUploadFolder();
        return Usage(error.c_str());
    }
    std::printf("port %u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    server.Run();
    return 0;
}
