// CZQSpooledBody: the plain bytes of one received message kept in a file
// that has no name (O_TMPFILE, mode 0600) instead of in memory, for messages
// too long to hold whole (a recursive file list of a large tree). Written in
// order while the frame arrives, read back by position. The file goes with
// the last holder of the body; nothing is left behind on any way out.
//
// While a message is built from the first bytes of such a body, the body is
// bound to the buffer that holds those bytes (Binding): a message that knows
// how to read the rest from the body asks Bound; any other message is never
// given a spooled body.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CZQSpooledBody {
public:
    ~CZQSpooledBody();
    CZQSpooledBody(const CZQSpooledBody&) = delete;
    CZQSpooledBody& operator=(const CZQSpooledBody&) = delete;

    // A new empty body in folder (empty: the system's temporary folder);
    // null (errno set) where the folder's file system makes no unnamed files.
    static std::shared_ptr<CZQSpooledBody> Create(const CZQString& folder);

    // Appends n bytes; false (errno set) when the file takes fewer.
    bool Append(const void* bytes, uint32_t n);
    uint64_t GetLength() const { return m_length; }
    // Up to n bytes from offset; the count read (fewer only at the end, or
    // on a read error).
    uint32_t ReadAt(uint64_t offset, void* bytes, uint32_t n) const;
    // Sets buffer to the message's header followed by the bytes from offset
    // to the end, cursor after the header; false when they cannot be read or
    // held.
    bool LoadTailInto(CZQReqBuffer& buffer, uint64_t offset) const;

    // The body bound to buffer while its message is built, or null.
    static std::shared_ptr<CZQSpooledBody> Bound(const CZQReqBuffer& buffer);
    // Set by a message that read the bound body's first bytes and found it
    // could not go on from them (they ended too soon): the caller then builds
    // the message from the whole body in memory.
    static void ReportTooShort(const CZQReqBuffer& buffer);

    class Binding {
    public:
        Binding(const CZQReqBuffer& buffer, std::shared_ptr<CZQSpooledBody> body);
        ~Binding();
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;
        bool TooShort() const;
    };

private:
    explicit CZQSpooledBody(int fd) : m_fd(fd) {}
    int m_fd = -1;
    uint64_t m_length = 0;
};
