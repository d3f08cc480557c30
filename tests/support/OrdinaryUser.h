// The client run as an ordinary user (nobody) while the tests run as root,
// who reads every file whatever its mode. Only this thread's ids change (the
// system call itself: glibc's setresuid changes every thread's); the saved
// id stays root's so that End gives them back. The folders given become
// nobody's. An ordinary user running the tests stays as they are.
#pragma once

#include <pwd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tmoxtest {

class OrdinaryUser {
public:
    bool Begin(const std::vector<std::string>& folders) {
        if (::geteuid() != 0) return true;
        const struct passwd* nobody = ::getpwnam("nobody");
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        for (const std::string& folder : folders) {
            if (::lchown(folder.c_str(), uid, static_cast<gid_t>(-1)) != 0) return false;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                if (::lchown(entry.path().c_str(), uid, static_cast<gid_t>(-1)) != 0) return false;
        }
        m_dropped = ::syscall(SYS_setresuid, uid, uid, 0) == 0;
        return m_dropped;
    }
    void End() {
        if (m_dropped) m_dropped = ::syscall(SYS_setresuid, 0, 0, 0) != 0;
    }
    ~OrdinaryUser() { End(); }

private:
    bool m_dropped = false;
};

}  // namespace tmoxtest
