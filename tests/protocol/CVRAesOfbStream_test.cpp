// The key stream made with the processor's AES instructions is the one the
// library makes, and a cipher gives the same bytes whichever makes it.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

#include "protocol/CVRAesOfbStream.h"
#include "protocol/CVRCrypt.h"

namespace {

std::string Random(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(&s[0]); }

TEST(CVRAesOfbStream, GivesTheLibrarysKeyStreamHoweverItIsCut) {
    if (!CVRAesOfbStream::Available()) GTEST_SKIP() << "no AES instructions";
    unsigned char key[32], iv[16];
    for (unsigned i = 0; i < 32; ++i) key[i] = static_cast<unsigned char>(i * 37 + 11);
    for (unsigned i = 0; i < 16; ++i) iv[i] = static_cast<unsigned char>(i * 91 + 3);
    const std::string plain = Random(100000, 3);
    std::string expected = plain;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int outl = 0;
    ASSERT_EQ(1, EVP_CipherInit_ex(ctx, EVP_aes_256_ofb(), nullptr, key, iv, 1));
    ASSERT_EQ(1, EVP_CipherUpdate(ctx, Bytes(expected), &outl, Bytes(expected), static_cast<int>(expected.size())));
    EVP_CIPHER_CTX_free(ctx);

    CVRAesOfbStream stream;
    ASSERT_TRUE(stream.SetKey(key));
    // Whole blocks, cuts inside a block, a piece that ends and one that
    // begins in the same block, empty pieces.
    const std::vector<std::vector<size_t>> cuts = {
        {100000}, {16, 16, 32}, {1, 15, 17, 0, 31, 2, 14, 4099}, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}};
    for (const std::vector<size_t>& pieces : cuts) {
        SCOPED_TRACE(pieces.size());
        std::string got = plain;
        CVRAesOfbStream::Position at;
        at.StartAfter(iv);
        size_t done = 0;
        for (size_t k = 0; done < got.size(); ++k) {
            size_t n = k < pieces.size() ? pieces[k] : 1000;
            if (n > got.size() - done) n = got.size() - done;
            stream.Xor(at, Bytes(got) + done, n);
            done += n;
        }
        EXPECT_TRUE(got == expected);
    }
}

// The cipher's bytes past the kept stream (256 KiB) are made by the
// instructions or by the library: both give these, which the library gave
// before the instructions were used.
TEST(CVRAesOfbStream, CipherBytesAreTheSameWithOrWithoutTheInstructions) {
    CZQBuffer key;
    key.AppendToBuffer("0123456789abcdef0123456789abcdef", 32);
    struct Case {
        bool instructions;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instructions);
        CVRAesOfbStream::SetAllowed(c.instructions);
        CVRCrypt_AES256 cipher;
        cipher.SetKey(key);
        std::string zeros(700 * 1024 + 5, '\0');
        ASSERT_TRUE(cipher.EncryptBytes(Bytes(zeros), static_cast<uint32_t>(zeros.size())));
        CZQString digest;
        CVRCrypt_Base::GenerateSHA1(zeros.data(), static_cast<uint32_t>(zeros.size()), digest);
        EXPECT_STREQ("1eedfbee3a5b6cd3f03304b33ab563d5b022de42", digest.GetSafeStringPtr());
        // In pieces that cross the kept stream's end inside a block.
        std::string pieces(zeros.size(), '\0');
        const uint32_t cut[] = {262144 - 7, 13, 100003, 0xFFFFFFFF};
        uint32_t at = 0;
        for (size_t k = 0; at < pieces.size(); ++k) {
            uint32_t n = cut[k] < pieces.size() - at ? cut[k] : static_cast<uint32_t>(pieces.size() - at);
            ASSERT_TRUE(cipher.DecryptPiece(Bytes(pieces) + at, n, k == 0));
            at += n;
        }
        EXPECT_TRUE(pieces == zeros);
    }
    CVRAesOfbStream::SetAllowed(true);
}

}  // namespace
