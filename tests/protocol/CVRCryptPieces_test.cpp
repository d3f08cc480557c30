// A buffer decrypted in pieces as it arrives (or encrypted in pieces as it
// goes out) gives the bytes the whole buffer decrypted at once gives, however
// it is cut, and whether or not the run was told its length (a long run told
// its length has its key stream made ahead on a thread of its own).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "protocol/CVRCrypt.h"

namespace {

unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(&s[0]); }

CZQBuffer Key() {
    CZQBuffer key;
    key.AppendToBuffer("0123456789abcdef0123456789abcdef", 32);
    return key;
}

std::string RandomBytes(size_t n) {
    std::mt19937 rng(7);
    std::string plain(n, '\0');
    for (char& c : plain) c = static_cast<char>(rng() & 0xFF);
    return plain;
}

// Runs pieces of the given lengths (65,536 once the list is used up) over
// bytes; false as soon as a piece is refused.
bool RunPieces(CVRCrypt_AES256& cipher, bool encrypt, std::string& bytes, const std::vector<uint32_t>& pieces,
               uint64_t total) {
    uint32_t at = 0;
    for (size_t k = 0; at < bytes.size(); ++k) {
        uint32_t n = k < pieces.size() ? pieces[k] : 65536;
        if (n > bytes.size() - at) n = static_cast<uint32_t>(bytes.size() - at);
        const bool ok = encrypt ? cipher.EncryptPiece(Bytes(bytes) + at, n, k == 0, total)
                                : cipher.DecryptPiece(Bytes(bytes) + at, n, k == 0, total);
        if (!ok) return false;
        at += n;
    }
    return true;
}

TEST(CVRCryptPieces, PiecesOfAnyLengthContinueTheKeyStream) {
    CVRCrypt_AES256 cipher;
    cipher.SetKey(Key());
    // Past the kept stream (256 KiB) by more than a run made ahead needs
    // (1 MiB), and by more than the ring of pieces made ahead holds.
    const std::string plain = RandomBytes(3 * 1024 * 1024 + 5);
    std::string whole = plain;
    ASSERT_TRUE(cipher.EncryptBytes(Bytes(whole), static_cast<uint32_t>(whole.size())));

    // Cuts within a block, at the end of the kept stream and past it, in
    // pieces that straddle blocks and the pieces made ahead, and one piece
    // longer than all the pieces ahead together.
    const std::vector<std::vector<uint32_t>> cuts = {
        {1, 15, 17, 262144 - 33, 1, 262144, 16, 5},
        {262144, 262144, 262144},
        {100, 262044, 3, 13, 999, 100003, 65536 - 7, 65536 + 7},
        {262144, 2 * 1024 * 1024 + 1},
    };
    struct Column {
        bool encrypt;
        bool told;
    } columns[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Column& c : columns) {
        for (const std::vector<uint32_t>& pieces : cuts) {
            SCOPED_TRACE(std::string(c.encrypt ? "encrypt" : "decrypt") + (c.told ? " told" : "") + " cut " +
                         std::to_string(pieces.size()));
            std::string got = c.encrypt ? plain : whole;
            ASSERT_TRUE(RunPieces(cipher, c.encrypt, got, pieces, c.told ? got.size() : 0));
            EXPECT_TRUE(got == (c.encrypt ? whole : plain));
        }
    }
    // No run begun: refused.
    CVRCrypt_AES256 fresh;
    fresh.SetKey(Key());
    unsigned char byte = 0;
    EXPECT_FALSE(fresh.DecryptPiece(&byte, 1, false));
    EXPECT_FALSE(fresh.EncryptPiece(&byte, 1, false));
}

// A run told its length takes pieces up to it and refuses one past it; a
// run left midway (a new first piece, a new key, the cipher gone) leaves
// the next one right and nothing running.
TEST(CVRCryptPieces, ARunToldItsLengthEndsThere) {
    const std::string plain = RandomBytes(2 * 1024 * 1024);
    CVRCrypt_AES256 cipher;
    cipher.SetKey(Key());
    std::string whole = plain;
    ASSERT_TRUE(cipher.EncryptBytes(Bytes(whole), static_cast<uint32_t>(whole.size())));
    struct Case {
        uint64_t told;
        bool taken;
    } cases[] = {{plain.size(), true}, {plain.size() - 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        std::string got = whole;
        EXPECT_EQ(RunPieces(cipher, false, got, {}, c.told), c.taken);
        if (c.taken) {
            EXPECT_TRUE(got == plain);
        }
    }
    // Refused past its length: the run is over.
    unsigned char byte = 0;
    EXPECT_FALSE(cipher.DecryptPiece(&byte, 1, false));

    // Left a quarter of the way, then run again whole.
    std::string part = whole;
    ASSERT_TRUE(cipher.DecryptPiece(Bytes(part), static_cast<uint32_t>(part.size() / 4), true, part.size()));
    std::string again = whole;
    ASSERT_TRUE(RunPieces(cipher, false, again, {}, again.size()));
    EXPECT_TRUE(again == plain);
    // Left midway by a new key, and by the cipher's end.
    ASSERT_TRUE(cipher.DecryptPiece(Bytes(part), static_cast<uint32_t>(part.size() / 2), true, part.size()));
    cipher.SetKey(Key());
    std::string afterKey = whole;
    ASSERT_TRUE(RunPieces(cipher, false, afterKey, {}, afterKey.size()));
    EXPECT_TRUE(afterKey == plain);
    {
        CVRCrypt_AES256 gone;
        gone.SetKey(Key());
        std::string left = whole;
        ASSERT_TRUE(gone.EncryptPiece(Bytes(left), 300 * 1024, true, left.size()));
    }
}

}  // namespace
