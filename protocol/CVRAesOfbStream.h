// CVRAesOfbStream: the AES-256 OFB key stream made with the processor's AES
// instructions, the round keys held in registers across a whole run. OFB is
// one chain of block encryptions, so its speed is the latency of the rounds;
// the library's block-at-a-time call adds its own cost to every block of the
// chain. Where the processor has no AES instructions (Available false) the
// cipher keeps using the library.
#pragma once

#include <cstddef>
#include <cstdint>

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
