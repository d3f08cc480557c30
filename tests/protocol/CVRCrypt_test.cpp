#include "protocol/CVRCrypt.h"

#include "foundation/files/CZQRegistry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/evp.h>

#include <memory>
#include <string>

namespace {

CZQBuffer Bytes(const std::string& s) {
    CZQBuffer b;
    b.AppendToBuffer(s.data(), static_cast<uint32_t>(s.size()));
    return b;
}

std::string Str(const CZQBuffer& b) {
    return b.GetLength() ? std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength()) : std::string();
}

std::string Hex(const CZQBuffer& b) {
    CZQString h;
    CVRCrypt_Base::Bin2Hex(b.GetData(), static_cast<int>(b.GetLength()), h);
    return h.GetSafeStringPtr();
}

// Restores the process-wide downgrade permission after a test.
struct LegacyAllowed {
    explicit LegacyAllowed(bool on) : m_old(CVRCrypt_Base::IsLegacyKeyAgreementAllowed()) {
        CVRCrypt_Base::SetLegacyKeyAgreementAllowed(on);
    }
    ~LegacyAllowed() { CVRCrypt_Base::SetLegacyKeyAgreementAllowed(m_old); }
    bool m_old;
};

// Two ciphers that agreed a key over the 2048-bit group.
struct AgreedPair {
    CVRCrypt_AES256 client, server;
    bool Agree() {
        CZQBuffer pc, ps;
        client.GetPublicKey(pc);
        server.GetPublicKey(ps);
        return pc.GetLength() && ps.GetLength() && client.SetSecretKeyFromPublic(ps) &&
               server.SetSecretKeyFromPublic(pc);
    }
};

}  // namespace

TEST(CVRDiffieHellmanLegacy, KeyRangesAndAgreement) {
    CVRDiffieHellman_Legacy a;
    ASSERT_TRUE(a.SetPrivateAndPublicKeys(1));
    EXPECT_EQ(a.GetPublicKey(), 5u);

    struct { uint32_t priv; bool ok; } privRows[] = {{0, false}, {1, true}, {30975, true}, {30976, false}};
    for (auto& r : privRows) EXPECT_EQ(CVRDiffieHellman_Legacy().SetPrivateAndPublicKeys(r.priv), r.ok) << r.priv;

    struct { uint32_t peer; bool ok; } peerRows[] = {{0, false}, {1, true}, {30976, true}, {30977, false}, {69880, false}};
    for (auto& r : peerRows) EXPECT_EQ(a.SetSecretKeyFromPublic(r.peer), r.ok) << r.peer;

    // Square-and-multiply must not overflow: residues near the modulus square past 32 bits.
    uint64_t expect = 1;
    for (int i = 0; i < 30000; ++i) expect = expect * 69879 % 69880;
    EXPECT_EQ(CVRDiffieHellman_Legacy::ModPow(69879, 30000), expect);

    // Two parties whose public keys are in the accepted peer range agree.
    CVRDiffieHellman_Legacy x, y;
    ASSERT_TRUE(x.SetPrivateAndPublicKeys(7));    // 5^7 = 78125 mod 69880 = 8245
    ASSERT_TRUE(y.SetPrivateAndPublicKeys(3));    // 125
    ASSERT_TRUE(x.SetSecretKeyFromPublic(y.GetPublicKey()));
    ASSERT_TRUE(y.SetSecretKeyFromPublic(x.GetPublicKey()));
    EXPECT_EQ(x.GetSecretKey(), y.GetSecretKey());
    EXPECT_TRUE(x.IsEncryptionKeySet());

    // Generated key pairs always give a public key the peer accepts, so two
    // fresh parties always agree.
    for (int i = 0; i < 200; ++i) {
        CVRDiffieHellman_Legacy fresh, other;
        uint32_t pub = fresh.GetPublicKey();
        EXPECT_GE(fresh.GetPrivateKey(), 1u);
        EXPECT_LE(fresh.GetPrivateKey(), 30974u);
        EXPECT_EQ(pub, CVRDiffieHellman_Legacy::ModPow(5, fresh.GetPrivateKey()));
        uint32_t otherPub = other.GetPublicKey();
        ASSERT_TRUE(other.SetSecretKeyFromPublic(pub)) << pub;
        ASSERT_TRUE(fresh.SetSecretKeyFromPublic(otherPub)) << otherPub;
        EXPECT_EQ(fresh.GetSecretKey(), other.GetSecretKey());
    }
}

TEST(CVRCryptLegacy, RefusedUnlessTheDowngradeIsAllowed) {
    {
        LegacyAllowed off(false);
        CVRCrypt_AES256 c;
        EXPECT_EQ(c.GetPublicKey(), 0u);
        EXPECT_FALSE(c.SetPrivateAndPublicKeys(3));
        EXPECT_NE(std::string(c.GetDiagnosticText().GetSafeStringPtr()).find(kMOXAllowInsecureDowngradeKey),
                  std::string::npos);
    }
    LegacyAllowed on(true);
    CVRCrypt_AES256 a, b;
    ASSERT_TRUE(a.SetPrivateAndPublicKeys(7));
    ASSERT_TRUE(b.SetPrivateAndPublicKeys(3));
    ASSERT_TRUE(a.SetSecretKeyFromPublic(b.GetPublicKey()));
    ASSERT_TRUE(b.SetSecretKeyFromPublic(a.GetPublicKey()));
    EXPECT_TRUE(a.GetKeyConst().BufferCompare(b.GetKeyConst()));
    EXPECT_EQ(a.GetKeyConst().GetLength(), 4u);

    // Out of range: refused, and the diagnostic shows neither private key nor secret.
    EXPECT_FALSE(a.SetSecretKeyFromPublic(69880u));
    std::string diag = a.GetDiagnosticText().GetSafeStringPtr();
    EXPECT_NE(diag.find("69880"), std::string::npos);
    EXPECT_EQ(diag.find("privkey (7)"), std::string::npos);

    // Permission withdrawn later: the agreement is refused again.
    CVRCrypt_Base::SetLegacyKeyAgreementAllowed(false);
    EXPECT_FALSE(b.SetSecretKeyFromPublic(a.GetPublicKey()));

    struct { const char* value; bool allows; } rows[] = {{"1", true}, {"true", true}, {"YES", true},
                                                         {"0", false}, {"", false}, {"no", false}};
    for (auto& r : rows) EXPECT_EQ(CVRCrypt_Base::IsDowngradeSettingValueAllowing(r.value), r.allows) << r.value;
}

// A copied legacy agreement that has no secret yet gives no key: the cipher
// refuses to encrypt rather than use four zero bytes, a key anyone could
// derive, while the connection looked encrypted.
TEST(CVRCryptLegacy, CopyingAnAgreementWithoutASecretSetsNoKey) {
    LegacyAllowed on(true);
    CVRCrypt_AES256 pending, target;
    ASSERT_TRUE(pending.SetPrivateAndPublicKeys(7));
    ASSERT_FALSE(pending.GetDiffieHellman()->IsEncryptionKeySet());
    target.CopyKeys(pending);
    ASSERT_NE(target.GetDiffieHellman(), nullptr);
    EXPECT_EQ(target.GetKeyConst().GetLength(), 0u);
    CZQBuffer body = Bytes("a message body");
    EXPECT_FALSE(target.EncryptBuffer(body, 0, false));
    EXPECT_EQ(Str(body), "a message body");

    // Once the agreement holds its secret, the copy carries it.
    CVRCrypt_AES256 peer;
    ASSERT_TRUE(peer.SetPrivateAndPublicKeys(3));
    ASSERT_TRUE(pending.SetSecretKeyFromPublic(peer.GetPublicKey()));
    target.CopyKeys(pending);
    EXPECT_EQ(target.GetKeyConst().GetLength(), 4u);
    EXPECT_TRUE(target.GetKeyConst().BufferCompare(pending.GetKeyConst()));
}

TEST(CVRCryptAES256, KnownAnswerAndSameIVRestart) {
    CVRCrypt_AES256 c;
    c.SetKey(CZQString("session-key"));
    const std::string plain = "Tavrin MOX known answer";
    CZQBuffer b = Bytes(plain);
    ASSERT_TRUE(c.EncryptBuffer(b, 0, false));
    EXPECT_EQ(Hex(b), "38370b2dc84800e0be12cfd559033fcf781fc8de4569dc");

    // Every call restarts the key stream: the same plain bytes give the same
    // ciphertext, and a prefix encrypts to a prefix.
    CZQBuffer again = Bytes(plain);
    ASSERT_TRUE(c.EncryptBuffer(again, 0, false));
    EXPECT_TRUE(again.BufferCompare(b));
    CZQBuffer prefix = Bytes(plain.substr(0, 5));
    ASSERT_TRUE(c.EncryptBuffer(prefix, 0, false));
    EXPECT_EQ(Hex(prefix), Hex(b).substr(0, 10));

    ASSERT_TRUE(c.DecryptBuffer(b, static_cast<uint32_t>(plain.size()), false));
    EXPECT_EQ(Str(b), plain);
}

// The key is derived once per key and the context kept between calls; the
// bytes stay those of a fresh derivation for every buffer, through key changes
// and encrypt / decrypt turns on one object. The digests were computed apart
// (EVP_BytesToKey by hand, then openssl enc -aes-256-ofb).
TEST(CVRCryptAES256, ReusedSetUpGivesTheSameBytes) {
    std::string chunk(8192, '\0');
    for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    auto digest = [](const CZQBuffer& b) {
        CZQString h;
        CVRCrypt_Base::GenerateSHA1(b.GetData(), b.GetLength(), h);
        return std::string(h.GetSafeStringPtr());
    };
    CVRCrypt_AES256 c;
    struct Row {
        const char* key;  // null: the 32-bit key 0x01020304
        std::string plain;
        const char* sha1;
    } rows[] = {
        {"session-key", chunk, "666d56a36b1346e079fca5d82d507f66cb8299dd"},
        {"session-key", chunk.substr(0, 100), "f22f8a16cd41f08e012fdb68cb72f273fe223d94"},
        {"other-key", chunk, "0c6ad3d64c34782fcd349cfdf03defa7162c7054"},
        {nullptr, "abc", "bd65127482e1cd3f32d85286870aa9ce82ef4597"},
        {"session-key", chunk, "666d56a36b1346e079fca5d82d507f66cb8299dd"},
        {"session-key", chunk.substr(1, 4093), "8207034b4cdf33352fbb4755da68cf38f9c4693a"},
    };
    for (const Row& r : rows) {
        if (r.key)
            c.SetKey(CZQString(r.key));
        else
            c.SetKey(0x01020304u);
        CZQBuffer b = Bytes(r.plain);
        ASSERT_TRUE(c.EncryptBuffer(b, 0, false));
        EXPECT_EQ(digest(b), r.sha1) << (r.key ? r.key : "u32") << " " << r.plain.size();
        // A decryption in between restarts nothing for the next encryption.
        ASSERT_TRUE(c.DecryptBuffer(b, 0, false));
        EXPECT_EQ(Str(b), r.plain);
        CZQBuffer again = Bytes(r.plain);
        ASSERT_TRUE(c.EncryptBuffer(again, 0, false));
        EXPECT_EQ(digest(again), r.sha1);
    }
    // A second object with the same key decrypts the first one's bytes.
    CVRCrypt_AES256 peer;
    peer.SetKey(CZQString("other-key"));
    c.SetKey(CZQString("other-key"));
    CZQBuffer b = Bytes(chunk);
    ASSERT_TRUE(c.EncryptBuffer(b, 0, false));
    ASSERT_TRUE(peer.DecryptBuffer(b, 0, false));
    EXPECT_EQ(Str(b), chunk);
}

// Buffers up to a size are XORed with a key stream kept from the first
// ones; longer ones go through the cipher. Either way a buffer's bytes are
// the prefix of any longer buffer's, before and after the kept stream grows,
// and a new key drops the kept stream.
TEST(CVRCryptAES256, KeptKeyStreamGivesTheCiphersBytes) {
    std::string plain(600 * 1024, '\0');
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>((i * 13 + 5) & 0xFF);
    auto encrypted = [&](CVRCrypt_AES256& c, size_t n) {
        CZQBuffer b = Bytes(plain.substr(0, n));
        EXPECT_TRUE(c.EncryptBuffer(b, 0, false)) << n;
        return Str(b);
    };
    CVRCrypt_AES256 reference;
    reference.SetKey(CZQString("session-key"));
    const std::string whole = encrypted(reference, plain.size());
    CVRCrypt_AES256 c;
    c.SetKey(CZQString("session-key"));
    for (size_t n : {size_t(100), size_t(8192), size_t(8193), size_t(20000), size_t(262144), size_t(262145),
                     size_t(8192), plain.size()}) {
        EXPECT_EQ(whole.substr(0, n), encrypted(c, n)) << n;
        CZQBuffer b = Bytes(whole.substr(0, n));
        ASSERT_TRUE(c.DecryptBuffer(b, 0, false));
        EXPECT_EQ(plain.substr(0, n), Str(b)) << n;
    }
    CVRCrypt_AES256 other;
    other.SetKey(CZQString("other-key"));
    c.SetKey(CZQString("other-key"));
    EXPECT_EQ(encrypted(other, 100), encrypted(c, 100));
    EXPECT_NE(whole.substr(0, 100), encrypted(c, 100));
}

// AES-256-OFB over the whole buffer from the IV, straight from OpenSSL:
// what every buffer of any length must encrypt to, past the kept stream too.
std::string OpenSSLOFB(const std::string& key, const std::string& plain) {
    const unsigned char salt[8] = {0x68, 0x60, 0x00, 0x00, 0xFB, 0x7C, 0x01, 0x00};  // 24680, 97531
    unsigned char k[32], iv[16];
    EXPECT_EQ(EVP_BytesToKey(EVP_aes_256_ofb(), EVP_sha1(), salt, reinterpret_cast<const unsigned char*>(key.data()),
                             static_cast<int>(key.size()), 14, k, iv),
              32);
    std::string out(plain.size(), '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    EXPECT_EQ(EVP_EncryptInit_ex(ctx, EVP_aes_256_ofb(), nullptr, k, iv), 1);
    EXPECT_EQ(EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(&out[0]), &n,
                                reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())),
              1);
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

// Lengths at and past the kept key stream (256 KiB), on a fresh cipher whose
// first buffer is long and on one whose stream grew from short buffers, by
// buffer and in place on raw bytes: OpenSSL's bytes each time, and back.
TEST(CVRCryptAES256, LongBuffersAndBytesInPlaceMatchOpenSSL) {
    std::string plain(700 * 1024 + 5, '\0');
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    const std::string reference = OpenSSLOFB("session-key", plain);
    const size_t lengths[] = {1, 15, 16, 17, 8192, 262143, 262144, 262145, 262160, 300001, plain.size(), 100};
    for (bool warm : {false, true}) {
        CVRCrypt_AES256 c;
        c.SetKey(CZQString("session-key"));
        if (warm) {
            CZQBuffer small = Bytes(plain.substr(0, 100));
            ASSERT_TRUE(c.EncryptBuffer(small, 0, false));
        }
        for (size_t n : lengths) {
            CZQBuffer b = Bytes(plain.substr(0, n));
            ASSERT_TRUE(c.EncryptBuffer(b, 0, false)) << n;
            EXPECT_TRUE(Str(b) == reference.substr(0, n)) << "buffer " << n << " warm " << warm;
            ASSERT_TRUE(c.DecryptBuffer(b, 0, false));
            EXPECT_TRUE(Str(b) == plain.substr(0, n)) << n;

            std::string bytes = plain.substr(0, n);
            ASSERT_TRUE(c.EncryptBytes(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<uint32_t>(n)));
            EXPECT_TRUE(bytes == reference.substr(0, n)) << "bytes " << n << " warm " << warm;
            ASSERT_TRUE(c.DecryptBytes(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<uint32_t>(n)));
            EXPECT_TRUE(bytes == plain.substr(0, n)) << n;
        }
    }
    // Without a key the bytes stay as they are; no bytes is no work.
    CVRCrypt_AES256 none;
    std::string bytes = "0123456789";
    EXPECT_FALSE(none.DecryptBytes(reinterpret_cast<unsigned char*>(&bytes[0]), 10));
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_TRUE(none.DecryptBytes(nullptr, 0));
}

TEST(CVRCryptAES256, LengthsAndFailuresLeaveTheBufferAlone) {
    CVRCrypt_AES256 c;
    CZQBuffer b = Bytes("0123456789");
    EXPECT_FALSE(c.EncryptBuffer(b, 0, false)) << "no key: nothing is encrypted";
    EXPECT_EQ(Str(b), "0123456789");

    c.SetKey(0x01020304u);
    EXPECT_EQ(Hex(c.GetKeyConst()), "04030201");
    ASSERT_TRUE(c.EncryptBuffer(b, 0, false));
    EXPECT_EQ(b.GetLength(), 10u);
    CZQBuffer cipher = b;
    EXPECT_FALSE(c.DecryptBuffer(b, 11, false));
    EXPECT_TRUE(b.BufferCompare(cipher));
    ASSERT_TRUE(c.DecryptBuffer(b, 10, false));
    EXPECT_EQ(Str(b), "0123456789");

    // A length shorter than the buffer keeps only that many bytes.
    CZQBuffer part = Bytes("abcdefghij");
    ASSERT_TRUE(c.EncryptBuffer(part, 4, false));
    EXPECT_EQ(part.GetLength(), 4u);
    ASSERT_TRUE(c.DecryptBuffer(part, 0, false));
    EXPECT_EQ(Str(part), "abcd");

    CZQBuffer empty;
    EXPECT_TRUE(c.EncryptBuffer(empty, 0, false));
    EXPECT_EQ(empty.GetLength(), 0u);
}

TEST(CVRCryptAES256, BufferWithLength) {
    CVRCrypt_AES256 c;
    c.SetKey(Bytes("k"));
    CZQBuffer b = Bytes("0123456789");
    ASSERT_TRUE(c.EncryptBufferWithLength(b, 0, false));
    ASSERT_EQ(b.GetLength(), 14u);
    EXPECT_EQ(Hex(b).substr(20), "0a000000");
    CZQBuffer copy = b;
    uint32_t n = 99;
    ASSERT_TRUE(c.DecryptBufferWithLength(b, n, false));
    EXPECT_EQ(n, 10u);
    EXPECT_EQ(Str(b), "0123456789");

    CZQString text;
    ASSERT_TRUE(c.DecryptBufferToStr(copy, text));
    EXPECT_STREQ(text.GetSafeStringPtr(), "0123456789");

    struct { std::string bytes; bool ok; uint32_t length; } rows[] = {
        {"", true, 0},
        {std::string("\x01\x02\x03", 3), false, 0},
        {std::string("abc\x04\x00\x00\x00", 7), false, 0},  // declares more than it holds
        {std::string("abc\xff\xff\xff\xff", 7), false, 0},
        {std::string("abc\x00\x00\x00\x00", 7), true, 0},
    };
    for (auto& r : rows) {
        CZQBuffer in = Bytes(r.bytes);
        uint32_t len = 77;
        EXPECT_EQ(c.DecryptBufferWithLength(in, len, false), r.ok) << Hex(Bytes(r.bytes));
        EXPECT_EQ(len, r.length);
    }
}

TEST(CVRCrypt2014, AgreementRoundTripAndExternalKeyPair) {
    AgreedPair p;
    ASSERT_TRUE(p.Agree());
    EXPECT_EQ(p.client.GetKeyConst().GetLength(), 256u);
    EXPECT_TRUE(p.client.GetKeyConst().BufferCompare(p.server.GetKeyConst()));

    CZQBuffer body = Bytes("a message body");
    ASSERT_TRUE(p.client.EncryptBuffer(body, 0, false));
    ASSERT_TRUE(p.server.DecryptBuffer(body, 0, false));
    EXPECT_EQ(Str(body), "a message body");

    // A second cipher computes the secret with the server's key pair.
    CZQBuffer clientPub;
    p.client.GetPublicKey(clientPub);
    CVRCrypt_AES256 other;
    ASSERT_TRUE(other.SetSecretKeyFromExternalSPCrypt(clientPub, p.server));
    EXPECT_TRUE(other.GetKeyConst().BufferCompare(p.client.GetKeyConst()));

    // CopyKeys clones the agreement and its secret.
    CVRCrypt_AES256 copy;
    copy.CopyKeys(p.client);
    EXPECT_TRUE(copy.GetKeyConst().BufferCompare(p.client.GetKeyConst()));
    ASSERT_NE(copy.GetDiffieHellman(), nullptr);
    EXPECT_TRUE(copy.GetDiffieHellman()->IsEncryptionKeySet());

    // Copying an agreement that has no secret yet sets no key.
    CVRCrypt_AES256 pending, target;
    CZQBuffer pendingPub;
    pending.GetPublicKey(pendingPub);
    target.CopyKeys(pending);
    EXPECT_EQ(target.GetKeyConst().GetLength(), 0u);

    CVRCrypt_AES256 noPair;
    CVRCrypt_AES256 plain;
    EXPECT_FALSE(noPair.SetSecretKeyFromExternalSPCrypt(clientPub, plain));
    EXPECT_STREQ(noPair.GetDiagnosticText().GetSafeStringPtr(), "SetSecretKeyFromExternalSPCrypt failed.");
}

TEST(CVRCrypt2014, BadPeerKeysAreRefused) {
    BIGNUM* p = BN_get_rfc3526_prime_2048(nullptr);
    ASSERT_NE(p, nullptr);
    CZQBuffer prime(256), primeMinus1(256), primeMinus2(256), primePlus1(256);
    BN_bn2bin(p, prime.GetData());
    BN_add_word(p, 1);
    BN_bn2bin(p, primePlus1.GetData());
    BN_sub_word(p, 2);
    BN_bn2bin(p, primeMinus1.GetData());
    BN_sub_word(p, 1);
    BN_bn2bin(p, primeMinus2.GetData());
    BN_free(p);

    struct { const char* name; CZQBuffer key; } rows[] = {
        {"empty", CZQBuffer()},
        {"zero", Bytes(std::string(1, '\0'))},
        {"one", Bytes("\x01")},
        {"p-1", primeMinus1},
        {"p", prime},
        {"p+1", primePlus1},
        {"too long", Bytes(std::string(257, '\x02'))},
    };
    for (auto& r : rows) {
        CVRCrypt_AES256 c;
        CZQBuffer own;
        c.GetPublicKey(own);
        ASSERT_EQ(own.GetLength() > 200, true);
        EXPECT_FALSE(c.SetSecretKeyFromPublic(r.key)) << r.name;
        EXPECT_STREQ(c.GetDiagnosticText().GetSafeStringPtr(), "SetSecretKeyFromPublic failed.");
        EXPECT_EQ(c.GetKeyConst().GetLength(), 0u) << r.name;
    }
    // Just inside the range (2 and p-2) a key is agreed.
    struct { const char* name; CZQBuffer key; } inside[] = {{"two", Bytes("\x02")}, {"p-2", primeMinus2}};
    for (auto& r : inside) {
        CVRCrypt_AES256 c;
        CZQBuffer own;
        c.GetPublicKey(own);
        EXPECT_TRUE(c.SetSecretKeyFromPublic(r.key)) << r.name;
        EXPECT_EQ(c.GetKeyConst().GetLength(), 256u) << r.name;
    }
    // Without a key pair of its own, a cipher cannot agree.
    CVRCrypt_AES256 none;
    CZQBuffer two = Bytes("\x02");
    EXPECT_FALSE(none.SetSecretKeyFromPublic(two));
}

TEST(CVRCrypt2014, ShortSecretsArePaddedAtTheEnd) {
    CVRDiffieHellman_2014 a;
    CZQBuffer pa;
    a.GetPublicKey(pa);
    ASSERT_GT(pa.GetLength(), 0u);
    // A shared value with a leading zero byte occurs about once in 256
    // agreements; it is written from the start, so the key's first byte is
    // never zero and its last byte is zero then.
    int trailingZero = 0;
    for (int i = 0; i < 5000 && trailingZero == 0; ++i) {
        CVRDiffieHellman_2014 b;
        CZQBuffer pb;
        b.GetPublicKey(pb);
        ASSERT_TRUE(a.SetSecretKeyFromPublic(pb));
        ASSERT_TRUE(b.SetSecretKeyFromPublic(pa));
        ASSERT_TRUE(a.GetSecretKey().BufferCompare(b.GetSecretKey()));
        const CZQBuffer& s = a.GetSecretKey();
        ASSERT_EQ(s.GetLength(), 256u);
        ASSERT_NE(s.GetData()[0], 0) << "the shared value must not be left-padded";
        if (s.GetData()[255] == 0) ++trailingZero;
    }
    bool found = trailingZero > 0;
    EXPECT_TRUE(found);
}

TEST(CVRCryptHelpers, HexDigestsFactoryAndNoSecretsInDiagnostics) {
    CZQString s;
    const unsigned char b[] = {0x00, 0xAB, 0xFF};
    CVRCrypt_Base::Bin2Hex(b, 3, s);
    EXPECT_STREQ(s.GetSafeStringPtr(), "00abff");
    CVRCrypt_Base::Bin2Hex(b, 0, s);
    EXPECT_TRUE(s.IsEmpty());
    CVRCrypt_Base::GenerateSHA1("abc", 3, s);
    EXPECT_STREQ(s.GetSafeStringPtr(), "a9993e364706816aba3e25717850c26c9cd0d89d");

    CZQBuffer key;
    ASSERT_TRUE(CVRCrypt_Base::GenerateRandomKeyBuffer(key, 256));
    EXPECT_EQ(key.GetLength(), 32u);
    ASSERT_TRUE(CVRCrypt_Base::GenerateRandomKeyBuffer(key, 3));
    EXPECT_EQ(key.GetLength(), 1u);

    std::unique_ptr<CVRCrypt_Base> c(CVRCrypt_Factory::EncryptionClassFactory(1));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetEncryptionType(), 1);
    EXPECT_EQ(CVRCrypt_Factory::EncryptionClassFactory(0), nullptr);
    EXPECT_EQ(CVRCrypt_Factory::EncryptionClassFactory(2), nullptr);

    c->SetKey(CZQString("topsecret"));
    CZQString shown;
    c->DEBUG_GetKeyAsString(shown);
    std::string text = shown.GetSafeStringPtr();
    EXPECT_EQ(text, "[9-byte key]");
    EXPECT_EQ(text.find("dG9wc2VjcmV0"), std::string::npos);  // Base64 of the key
}

TEST(CVRCryptLegacy, PermissionComesFromTheClientSettings) {
    tmoxtest::TempHome home;
    LegacyAllowed restore(false);
    struct { const char* value; bool allowed; } rows[] = {{nullptr, false}, {"1", true}, {"0", false}, {"true", true}};
    for (auto& r : rows) {
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        if (r.value) {
            ASSERT_TRUE(settings.SetProperty(kMOXAllowInsecureDowngradeKey, r.value, 0));
        }
        EXPECT_EQ(CVRCrypt_Base::ApplyDowngradeSetting(settings), r.allowed) << (r.value ? r.value : "absent");
        EXPECT_EQ(CVRCrypt_Base::IsLegacyKeyAgreementAllowed(), r.allowed);
    }
}
