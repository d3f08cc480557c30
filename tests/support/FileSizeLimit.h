// A file size limit for the test process (RLIMIT_FSIZE, with SIGXFSZ
// ignored), so that writes past it fail as on a full disk; the old limit is
// back when it goes.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace tmoxtest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        ::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit m_saved;
    sighandler_t m_oldHandler;
};

}  // namespace tmoxtest
