/*
 * Exercises RSA key texts, encryption, signing and the negotiation of a session key between a
 * client that holds the public key and a server that holds the private one. The fixture's tests
 * share one generated server key and its public text, and build their clients from that text. For
 * the negotiation, a fake channel passes the client's encrypted key straight to the server object,
 * can spoil the reply, and counts what the client then does. The tests check both the results and
 * what a refused call leaves unchanged.
 */
#include "protocol/CVRPublicKeyCrypt.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

namespace {

// Copies by size, not up to a terminator, so test data with embedded zero bytes arrives whole.
CZQBuffer Bytes(const std::string& s) {
    CZQBuffer b;
    b.AppendToBuffer(s.data(), static_cast<uint32_t>(s.size()));
    return b;
}

std::string Str(const CZQBuffer& b) {
    // An empty buffer is answered without touching its data pointer, which need not be valid then.
    return b.GetLength() ? std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength()) : std::string();
}

std::string Text(const CZQString& s) { return s.GetSafeStringPtr(); }

// One generated server key for the whole suite (generation is slow).
class RSAKeyTest : public ::testing::Test {
protected:
    // ASSERT_TRUE returns from this function on failure, so s_publicText then stays null; deleting
    // a null pointer in the tear-down does nothing.
    static void SetUpTestSuite() {
        s_server = new CVRRSAKeyExchangeServer;
        ASSERT_TRUE(s_server->GenerateKeyPair());
        s_server->GetPublicKeyString(*(s_publicText = new CZQString));
    }
    static void TearDownTestSuite() {
        delete s_server;
        delete s_publicText;
    }
    static CVRRSAKeyExchangeServer* s_server;
    static CZQString* s_publicText;

    // Gives each caller its own client, so a padding set in one test does not reach another. It
    // uses EXPECT_TRUE because the ASSERT macros cannot be used in a function that returns a
    // value.
    std::unique_ptr<CVRRSAKeyExchangeClient> Client() {
        auto c = std::make_unique<CVRRSAKeyExchangeClient>();
        EXPECT_TRUE(c->SetPublicKeyFromString(*s_publicText));
        return c;
    }
};
CVRRSAKeyExchangeServer* RSAKeyTest::s_server = nullptr;
CZQString* RSAKeyTest::s_publicText = nullptr;

// A connection whose far end is the server side of the negotiation.
struct FakeChannel : CVRRSANegotiationChannel {
    // Borrowed from the fixture, not owned. It must be set before an exchange in a mode that
    // reaches the server.
    CVRRSAKeyExchangeServer* server = nullptr;
    enum Mode { kHonest, kFlipSignature, kSignOtherDigest, kFailureReply, kNoReply } mode = kHonest;
    // The session key as the server decrypted it, kept so that a test can compare it with what the
    // client installed.
    CZQBuffer serverKey;
    CZQBuffer installed;
    int disconnects = 0, keysSet = 0, exchanges = 0;

    bool ExchangeKey(const CZQBuffer& encryptedKey, CZQBuffer& signature, bool* responded,
                     CZQString* errorText) override {
        ++exchanges;
        // Returns before writing *responded, so the caller's own initial value has to mean that no
        // reply came.
        if (mode == kNoReply) return false;
        *responded = true;
        if (mode == kFailureReply) {
            if (errorText) *errorText = "key negotiation refused";
            return false;
        }
        // The server decrypts the key into serverKey and signs; the two signature modes below then
        // spoil a signature that was good.
        if (!server->ReceiveEncryptedKey(encryptedKey, serverKey, signature)) return false;
        if (mode == kFlipSignature) signature.GetData()[100] ^= 1;
        // This signature is genuine and made with the right private key, but over the hash of
        // other data. It is caught only if the client compares the signed digest with that of its
        // own key, not merely if the signature decodes.
        if (mode == kSignOtherDigest) {
            CZQBuffer digest;
            CVRRSAKeyExchanger::Hash_SHA256(Bytes("some other key"), digest);
            server->Sign(digest, signature);
        }
        return true;
    }
    void Disconnect() override { ++disconnects; }
    void SetSessionKey(const CZQBuffer& key) override {
        ++keysSet;
        installed = key;
    }
};

}  // namespace

TEST_F(RSAKeyTest, KeyTextFormatAndFingerprint) {
    std::string text = Text(*s_publicText);
    // If the first comma is missing, c1 is npos and c1 + 1 wraps to 0, so the second search fails
    // as well. Checking c2 alone therefore covers both commas.
    size_t c1 = text.find(','), c2 = text.find(',', c1 + 1);
    ASSERT_NE(c2, std::string::npos);
    EXPECT_EQ(text.substr(c1, 4), ",71,");
    // Four bits per hexadecimal digit: 2048 / 4 = 512.
    EXPECT_EQ(text.size() - c2 - 1, 512u) << "a 2048-bit modulus in hexadecimal";
    double seconds = std::stod(text.substr(0, c1));
    EXPECT_NEAR(seconds, s_server->GetKeyDateTime().GetDateTimeAsDouble(), 1.0);
    EXPECT_GT(seconds, CVRBaseDateTime::kUnixEpochSeconds);

    auto client = Client();
    CZQString again, fpClient, fpServer;
    client->GetPublicKeyString(again);
    EXPECT_EQ(Text(again), text);
    client->GetPublicKeyFingerPrint(fpClient);
    s_server->GetPublicKeyFingerPrint(fpServer);
    EXPECT_EQ(Text(fpClient), Text(fpServer));
    // 44 characters is the length of 32 bytes in Base64: eleven groups of four, the last one
    // padded.
    EXPECT_EQ(fpClient.GetLength(), 44u);

    // The private text reloads into a working private key.
    CZQString privateText;
    s_server->GetPrivateKeyString(privateText);
    CVRRSAKeyExchangeServer reloaded;
    ASSERT_TRUE(reloaded.SetPrivateKeyFromString(privateText));
    CZQBuffer cipher, plain;
    ASSERT_TRUE(client->Encrypt(Bytes("hello"), cipher));
    ASSERT_TRUE(reloaded.Decrypt(cipher, plain));
    EXPECT_EQ(Str(plain), "hello");
}

TEST_F(RSAKeyTest, MalformedKeyTextsAreRefused) {
    std::string text = Text(*s_publicText);
    size_t c1 = text.find(','), c2 = text.find(',', c1 + 1);
    std::string modulus = text.substr(c2 + 1);
    // The bad rows each change one thing in a good text. Cutting the modulus to 256 digits leaves
    // 1024 bits, and replacing its last digit with 0 makes it even while keeping its length.
    struct { const char* name; std::string text; bool ok; } rows[] = {
        {"as written", text, true},
        {"quoted fields", "\"" + text.substr(0, c1) + "\",\"71\",\"" + modulus + "\"", true},
        {"no commas", modulus, false},
        {"empty", "", false},
        {"exponent not hex", text.substr(0, c1) + ",7G," + modulus, false},
        {"missing exponent", text.substr(0, c1) + ",," + modulus, false},
        {"short modulus", text.substr(0, c1) + ",71," + modulus.substr(0, 256), false},
        {"even modulus", text.substr(0, text.size() - 1) + "0", false},
        // A weak key would make the negotiated session key readable.
        {"exponent 1", text.substr(0, c1) + ",1," + modulus, false},
        {"even exponent", text.substr(0, c1) + ",72," + modulus, false},
        {"line end after the modulus", text + "\n", true},
    };
    // Whether refused or not, a text that opens with the date carries it.
    const double made = s_server->GetKeyDateTime().GetDateTimeAsDouble();
    for (auto& r : rows) {
        CVRRSAKeyExchangeClient c;
        EXPECT_EQ(c.SetPublicKeyFromString(CZQString(r.text.c_str())), r.ok) << r.name;
        // The date may stand at position 0, or at 1 behind an opening quote. A failed find returns
        // npos, which is far above 1, so texts without the date are skipped.
        const bool dated = r.text.size() > c1 && r.text.find(text.substr(0, c1)) <= 1;
        if (dated) {
            EXPECT_NEAR(c.GetKeyDateTime().GetDateTimeAsDouble(), made, 1.0) << r.name;
        }
    }
    // A private text whose exponent does not belong to the modulus is refused.
    CZQString privateText;
    s_server->GetPrivateKeyString(privateText);
    std::string bad = Text(privateText);
    size_t p1 = bad.find(',');
    // The digit always changes: 1 becomes 2, anything else becomes 1. The text keeps its length
    // and stays valid hexadecimal, so the refusal has to come from checking the numbers against
    // each other.
    bad[p1 + 1] = bad[p1 + 1] == '1' ? '2' : '1';
    CVRRSAKeyExchangeServer s;
    EXPECT_FALSE(s.SetPrivateKeyFromString(CZQString(bad.c_str())));
}

// The canonical text a loaded key is written back in: numbers in OpenSSL's
// upper-case hexadecimal of whole bytes (a leading 0 for an odd count of
// digits, as the server writes them, so that fingerprints agree), whatever
// form they were read in.
TEST_F(RSAKeyTest, CanonicalTextOfALoadedKey) {
    std::string text = Text(*s_publicText);
    size_t c1 = text.find(','), c2 = text.find(',', c1 + 1);
    const std::string date = text.substr(0, c1), modulus = text.substr(c2 + 1);
    std::string lower = modulus;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // 10001 has five digits and gains one zero to fill three bytes; 00010001 loses a whole zero
    // byte. Both end as 010001, so the two spellings of one key give one text.
    struct { const char* name; std::string in, exponent; } rows[] = {
        {"an even count of digits", date + ",71," + modulus, "71"},
        {"an odd count of digits", date + ",10001," + modulus, "010001"},
        {"leading zeros read", date + ",00010001," + modulus, "010001"},
        {"lower case read", date + ",71," + lower, "71"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        CVRRSAKeyExchangeClient c;
        ASSERT_TRUE(c.SetPublicKeyFromString(CZQString(r.in.c_str())));
        CZQString out;
        c.GetPublicKeyString(out);
        EXPECT_EQ(Text(out), date + "," + r.exponent + "," + modulus);
    }
}

TEST_F(RSAKeyTest, SidesAndSizeChecks) {
    auto client = Client();
    CZQBuffer out = Bytes("untouched");
    EXPECT_FALSE(s_server->Encrypt(Bytes("x"), out)) << "private side may not encrypt";
    EXPECT_EQ(Str(out), "untouched");
    // 256 bytes is exactly one block for this key, and a number starting with byte 0x78 is below a
    // 2048-bit modulus, whose first byte is at least 0x80. Neither size nor range explains the
    // refusal; the missing private key does.
    EXPECT_FALSE(client->Decrypt(Bytes(std::string(256, 'x')), out));
    EXPECT_FALSE(client->Sign(Bytes("digest"), out));
    EXPECT_FALSE(s_server->GetSignedText(Bytes(std::string(256, 'x')), out));

    EXPECT_TRUE(client->Encrypt(Bytes(std::string(214, 'a')), out));
    EXPECT_EQ(out.GetLength(), 256u);
    EXPECT_FALSE(client->Encrypt(Bytes(std::string(215, 'a')), out)) << "OAEP needs 42 bytes of room";
    EXPECT_EQ(client->GetRSABufferSize(), 256);
    EXPECT_EQ(CVRRSAKeyExchangeClient().GetRSABufferSize(), 0);

    // Against the 256-byte block, padding 1 accepts 244 bytes but not 245, and padding 4 accepts
    // 214 but not 215. Padding 3 accepts the full block and refuses one byte less, and padding 2
    // refuses even a single byte.
    struct { int padding; int n; bool ok; } rows[] = {
        {1, 244, true}, {1, 245, false}, {3, 256, true}, {3, 255, false}, {4, 214, true}, {4, 215, false}, {2, 1, false}};
    for (auto& r : rows) {
        client->SetPadding(r.padding);
        EXPECT_EQ(client->IsBufferLargeEnough(r.n), r.ok) << r.padding << " " << r.n;
    }
    // The last row left padding 2 on this client, so OAEP is put back before it is used again.
    client->SetPadding(CVRPublicKeyCrypt_RSA::kPaddingOAEP);

    // Signatures: recovered text equals the signed bytes; a damaged one fails.
    CZQBuffer digest, sig;
    // Sign takes the digest itself, so the caller hashes first and passes the same digest to
    // VerifySignature.
    CVRRSAKeyExchanger::Hash_SHA256(Bytes("key"), digest);
    ASSERT_TRUE(s_server->Sign(digest, sig));
    EXPECT_TRUE(client->VerifySignature(sig, digest));
    sig.GetData()[0] ^= 0x80;
    EXPECT_FALSE(client->VerifySignature(sig, digest));
}

TEST_F(RSAKeyTest, LongBuffers) {
    auto client = Client();
    // Each piece of up to 214 bytes becomes one 256-byte block. 428 bytes fill two pieces exactly;
    // 429 need a third, giving 3 * 256 = 768. Empty input succeeds with empty output.
    struct { uint32_t in; uint32_t out; } rows[] = {{0, 0}, {1, 256}, {214, 256}, {428, 512}, {429, 768}};
    for (auto& r : rows) {
        std::string plain;
        for (uint32_t i = 0; i < r.in; ++i) plain += static_cast<char>('a' + i % 26);
        CZQBuffer cipher, back;
        ASSERT_TRUE(client->EncryptLongBuffer(Bytes(plain), cipher));
        EXPECT_EQ(cipher.GetLength(), r.out) << r.in;
        ASSERT_TRUE(s_server->DecryptLongBuffer(cipher, back));
        EXPECT_EQ(Str(back), plain);
    }
    // A trailing partial block is ignored; less than a block gives nothing.
    CZQBuffer cipher, back;
    ASSERT_TRUE(client->EncryptLongBuffer(Bytes(std::string(100, 'q')), cipher));
    cipher.AppendToBuffer(std::string(44, 'z').data(), 44);
    ASSERT_TRUE(s_server->DecryptLongBuffer(cipher, back));
    EXPECT_EQ(Str(back), std::string(100, 'q'));
    // back still holds the 100 bytes of the previous call, so a length of 0 also shows that the
    // output is reset.
    ASSERT_TRUE(s_server->DecryptLongBuffer(Bytes(std::string(200, 'z')), back));
    EXPECT_EQ(back.GetLength(), 0u);
    // A damaged block fails.
    cipher.GetData()[10] ^= 1;
    // Byte 10 lies in the complete first block, not in the ignored tail, so the damage is seen.
    EXPECT_FALSE(s_server->DecryptLongBuffer(cipher, back));
}

TEST_F(RSAKeyTest, NegotiationInstallsTheKeyOnlyAfterTheSignatureChecks) {
    {
        FakeChannel ch;
        ch.server = s_server;
        CZQBuffer key;
        ASSERT_TRUE(RSAUtils::NegotiateRSAKey(*s_publicText, ch, &key));
        EXPECT_EQ(ch.keysSet, 1);
        EXPECT_EQ(ch.disconnects, 0);
        EXPECT_EQ(ch.installed.GetLength(), 32u);
        EXPECT_TRUE(ch.installed.BufferCompare(ch.serverKey));
        EXPECT_TRUE(key.BufferCompare(ch.serverKey));
    }
    // A null keyText means the suite's real public text. The exchanges column shows how far a run
    // got: with an unusable key text nothing is sent, yet the connection is still dropped.
    struct { const char* name; FakeChannel::Mode mode; const char* keyText; int exchanges; const char* error; } rows[] = {
        {"tampered signature", FakeChannel::kFlipSignature, nullptr, 1, ""},
        {"signature over another digest", FakeChannel::kSignOtherDigest, nullptr, 1, ""},
        {"failure reply", FakeChannel::kFailureReply, nullptr, 1, "key negotiation refused"},
        {"no reply", FakeChannel::kNoReply, nullptr, 1, ""},
        {"key text without commas", FakeChannel::kHonest, "0123456789ABCDEF", 0, ""},
    };
    for (auto& r : rows) {
        FakeChannel ch;
        ch.server = s_server;
        ch.mode = r.mode;
        CZQString error;
        // Filled beforehand to show that a failed negotiation leaves the caller's key buffer as it
        // was.
        CZQBuffer key = Bytes("previous");
        bool ok = RSAUtils::NegotiateRSAKey(r.keyText ? CZQString(r.keyText) : *s_publicText, ch, &key, &error);
        EXPECT_FALSE(ok) << r.name;
        EXPECT_EQ(ch.keysSet, 0) << r.name;
        EXPECT_EQ(ch.disconnects, 1) << r.name;
        EXPECT_EQ(ch.exchanges, r.exchanges) << r.name;
        EXPECT_EQ(Text(error), r.error) << r.name;
        EXPECT_EQ(Str(key), "previous") << r.name;
    }
    // An empty key text leaves the connection alone.
    FakeChannel ch;
    ch.server = s_server;
    EXPECT_FALSE(RSAUtils::NegotiateRSAKey(CZQString(""), ch));
    // Neither counter can be negative, so a sum of 0 means both are 0.
    EXPECT_EQ(ch.disconnects + ch.exchanges, 0);
}

TEST(RSAHelpers, DigestsHexAndRandomNumbers) {
    CZQString s;
    CVRRSAKeyExchanger::Hash_SHA256Hex(Bytes("abc"), s);
    EXPECT_EQ(Text(s), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    CVRRSAKeyExchanger::Hash_SHA256Base64(Bytes("abc"), s);
    EXPECT_EQ(Text(s), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
    // The explicit length 3 is needed because the data starts with a zero byte, where a plain C
    // string would end.
    CVRRSAKeyExchanger::BinaryBufToHexString(Bytes(std::string("\x00\xab\xff", 3)), s);
    EXPECT_EQ(Text(s), "00abff");
    EXPECT_STREQ(CVRRSAKeyExchanger::hexDigit(10), "a");
    // A value past 15 has no hexadecimal digit and gives "0".
    EXPECT_STREQ(CVRRSAKeyExchanger::hexDigit(16), "0");

    for (int i = 0; i < 200; ++i) {
        CZQBuffer key, big;
        ASSERT_TRUE(CVRRSAKeyExchanger::GenerateSymmetricKey(key));
        ASSERT_EQ(key.GetLength(), 32u) << "session keys are always 32 bytes";
        // Leading zero bytes are dropped, so a 256-bit number may take 31 bytes or fewer, and zero
        // takes none. Hence the upper bound here, against the exact length required of a session
        // key.
        ASSERT_TRUE(RSAUtils::RandomBigNum(big, 256));
        ASSERT_LE(big.GetLength(), 32u);
        if (big.GetLength()) {
            ASSERT_NE(big.GetData()[0], 0) << "minimal big-endian bytes";
        }
    }
    CZQString version;
    CVRPublicKeyCryptBase::GetLibVersion(version);
    EXPECT_NE(Text(version).find("OpenSSL"), std::string::npos);
}
