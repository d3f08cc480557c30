/*
 * Keeps a message's bytes in an unnamed file, appended at the end and read back by offset, and can
 * rebuild a request buffer from the header plus a tail. A thread-local record ties one body to one
 * buffer while a Binding lives. Code that is handed just the buffer finds the body through Bound
 * and answers through ReportTooShort, which the Binding's holder reads with TooShort.
 */
#include "foundation/wire/CZQSpooledBody.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

// The one message being built on this thread from a spooled body.
struct BoundBody {
    // Compared by address and never dereferenced here.
    const CZQReqBuffer* buffer = nullptr;
    std::shared_ptr<CZQSpooledBody> body;
    bool tooShort = false;
};
thread_local BoundBody t_bound;

}  // namespace

CZQSpooledBody::~CZQSpooledBody() {
    if (m_fd >= 0) ::close(m_fd);
}

std::shared_ptr<CZQSpooledBody> CZQSpooledBody::Create(const CZQString& folder) {
    std::string f(folder.GetSafeStringPtr(), folder.GetLength());
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    if (f.empty()) {
        const char* tmp = ::getenv("TMPDIR");
        // A relative TMPDIR is ignored, so the file's place does not depend on the current
        // directory.
        f = tmp && *tmp == '/' ? tmp : "/tmp";
    }
    int fd;
    do fd = ::open(f.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<CZQSpooledBody>(new CZQSpooledBody(fd));
}

bool CZQSpooledBody::Append(const void* bytes, uint32_t n) {
    const char* p = static_cast<const char*>(bytes);
    while (n) {
        const ssize_t w = ::pwrite(m_fd, p, n, static_cast<off_t>(m_length));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A write of 0 bytes sets no errno, yet callers are promised one on failure.
            if (w == 0) errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<uint32_t>(w);
        // Advances by what was really written: if 6 of 10 bytes go out, the next pass writes 4 at
        // the new end.
        m_length += static_cast<uint64_t>(w);
    }
    return true;
}

uint32_t CZQSpooledBody::ReadAt(uint64_t offset, void* bytes, uint32_t n) const {
    uint32_t done = 0;
    char* p = static_cast<char*>(bytes);
    while (done < n && offset + done < m_length) {
        const ssize_t r = ::pread(m_fd, p + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<uint32_t>(r);
    }
    return done;
}

bool CZQSpooledBody::LoadTailInto(CZQReqBuffer& buffer, uint64_t offset) const {
    const uint32_t header = CZQReqBuffer::kHeaderSize;
    if (m_length < header) return false;
    // With 100 bytes stored and offset 40, rest is 60 and the block 71; an offset at or past the
    // end leaves the header alone.
    const uint64_t rest = offset < m_length ? m_length - offset : 0;
    if (offset < header || rest > CZQReqBuffer::kMaxSize - header) return false;
    CZQBuffer block;
    try {
        block.ReAlloc(static_cast<uint32_t>(header + rest));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (ReadAt(0, block.GetData(), header) != header) return false;
    if (ReadAt(offset, block.GetData() + header, static_cast<uint32_t>(rest)) != rest) return false;
    // The buffer's own mode is put back after the adoption, whatever that does to it.
    const bool strict = buffer.IsStrict();
    buffer.AdoptBuffer(block);
    buffer.SetStrict(strict);
    buffer.ResetCursor();
    return true;
}

std::shared_ptr<CZQSpooledBody> CZQSpooledBody::Bound(const CZQReqBuffer& buffer) {
    return t_bound.buffer == &buffer ? t_bound.body : nullptr;
}

void CZQSpooledBody::ReportTooShort(const CZQReqBuffer& buffer) {
    if (t_bound.buffer == &buffer) t_bound.tooShort = true;
}

CZQSpooledBody::Binding::Binding(const CZQReqBuffer& buffer, std::shared_ptr<CZQSpooledBody> body) {
    t_bound.buffer = &buffer;
    t_bound.body = std::move(body);
    t_bound.tooShort = false;
}

CZQSpooledBody::Binding::~Binding() {
    t_bound.buffer = nullptr;
    // Drops this thread's reference; the file closes once no other holder remains.
    t_bound.body.reset();
}

bool CZQSpooledBody::Binding::TooShort() const { return t_bound.tooShort; }
