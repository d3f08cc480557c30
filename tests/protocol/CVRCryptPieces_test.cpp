// A buffer decrypted in pieces as it arrives gives the bytes the whole
// buffer decrypted at once gives, however it is cut.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "protocol/CVRCrypt.h"

namespace {

TEST(CVRCryptPieces, PiecesOfAnyLengthContinueTheKeyStream) {
    CZQBuffer key;
    key.AppendToBuffer("0123456789abcdef0123456789abcdef", 32);
    CVRCrypt_AES256 cipher;
    cipher.SetKey(key);
    std::mt19937 rng(7);
    std::string plain(700 * 1024, '\0');
    for (char& c : plain) c = static_cast<char>(rng() & 0xFF);
    std::string whole = plain;
    ASSERT_TRUE(cipher.EncryptBytes(reinterpret_cast<unsigned char*>(&whole[0]), static_cast<uint32_t>(whole.size())));

    // Cuts within a block, at the end of the kept stream (256 KiB) and past
    // it, in pieces that straddle blocks.
    const std::vector<std::vector<uint32_t>> cuts = {
        {1, 15, 17, 262144 - 33, 1, 262144, 16, 5},
        {262144, 262144, 262144},
        {100, 262044, 3, 13, 999},
    };
    for (const std::vector<uint32_t>& pieces : cuts) {
        std::string got = whole;
        uint32_t at = 0;
        bool first = true;
        for (size_t k = 0; at < got.size(); ++k) {
            uint32_t n = k < pieces.size() ? pieces[k] : 65536;
            if (n > got.size() - at) n = static_cast<uint32_t>(got.size() - at);
            ASSERT_TRUE(cipher.DecryptPiece(reinterpret_cast<unsigned char*>(&got[at]), n, first));
            first = false;
            at += n;
        }
        EXPECT_TRUE(got == plain) << pieces.size();
    }
    // No run begun: refused.
    CVRCrypt_AES256 fresh;
    fresh.SetKey(key);
    unsigned char byte = 0;
    EXPECT_FALSE(fresh.DecryptPiece(&byte, 1, false));
}

}  // namespace
