// CVRAesOfbStream: the AES-256 OFB key stream made with the processor's AES
// instructions, the round keys held in registers across a whole run. OFB is
// one chain of block encryptions, so its speed is the latency of the rounds;
// the library's block-at-a-time call adds its own cost to every block of the
// chain. Where the processor has no AES instructions (Available false) the
// cipher keeps using the library.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class CVRAesOfbStream {
public:
    CVRAesOfbStream() = default;
    ~CVRAesOfbStream() { Wipe(); }
    CVRAesOfbStream(const CVRAesOfbStream&) = delete;
    CVRAesOfbStream& operator=(const CVRAesOfbStream&) = delete;

    // Whether this processor has the AES instructions (and they are not
    // switched off for this process).
    static bool Available();
    // Makes every cipher of the process use the library instead (false) or
    // the instructions where there are some (true).
    static void SetAllowed(bool allowed);

    // Where a run of the stream stands: the last key-stream block made and
    // how many of its bytes were used.
    struct Position {
        alignas(16) unsigned char block[16] = {};
        unsigned used = 16;
        ~Position() { Wipe(); }
        // The stream goes on after b (the next key-stream block is its
        // encryption; OFB starts after the IV).
        void StartAfter(const unsigned char b[16]);
        void Wipe();
    };

    // Expands the 32-byte key; false when Available is false.
    bool SetKey(const unsigned char key[32]);
    bool HasKey() const { return m_hasKey; }
    // Wipes the round keys.
    void Wipe();

    // XORs the next n bytes of the key stream from at into p, going on
    // inside a block where the last call ended. Needs a key.
    void Xor(Position& at, unsigned char* p, size_t n) const;

private:
    alignas(16) unsigned char m_roundKeys[15 * 16] = {};
    bool m_hasKey = false;
};

// The key stream of one long run made ahead of its reader on a thread of its
// own: OFB's blocks depend only on the key and the block before, so the
// chain of block encryptions (the run's slowest part) goes on while the
// reader receives, decrypts, counts and writes the bytes before. A ring of
// kPieces pieces of kPiece bytes holds what is made and not yet read.
class CVRAesOfbAhead {
public:
    static constexpr size_t kPiece = 64 * 1024;
    static constexpr size_t kPieces = 16;

    // The length bytes of the stream after the block at (a copy is taken),
    // made with stream's round keys, which must stay as they are while the
    // object lives. Started() says whether the thread runs.
    CVRAesOfbAhead(const CVRAesOfbStream& stream, const CVRAesOfbStream::Position& at, uint64_t length);
    // Stops the thread (whatever is left unmade) and wipes the ring.
    ~CVRAesOfbAhead();
    CVRAesOfbAhead(const CVRAesOfbAhead&) = delete;
    CVRAesOfbAhead& operator=(const CVRAesOfbAhead&) = delete;

    bool Started() const { return m_thread.joinable(); }
    // Bytes of the stream not read yet.
    uint64_t Left() const { return m_length - m_read.load(std::memory_order_relaxed); }
    // XORs the next n bytes of the stream into p, waiting for them where
    // they are not made yet; false (nothing XORed) past the length.
    bool Xor(unsigned char* p, size_t n);

private:
    void Make();

    const CVRAesOfbStream& m_stream;
    CVRAesOfbStream::Position m_at;  // the maker's
    const uint64_t m_length;
    std::unique_ptr<unsigned char[]> m_ring;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::atomic<uint64_t> m_made{0};  // bytes made
    std::atomic<uint64_t> m_read{0};  // bytes read
    std::atomic<bool> m_makerWaits{false};
    std::atomic<bool> m_readerWaits{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
