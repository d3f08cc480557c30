/*
 * Runs both ends of an SRP password logon in one process and checks its arithmetic, its wire
 * records and the login helpers around it. The logon tests share a fixture that holds what each
 * side keeps and sends; its four steps run in the order server, client, server, client, since each
 * reads what an earlier one wrote. Tests then spoil one value between two steps and expect a
 * refusal with the key buffer emptied. The arithmetic is held against fixed answers and against
 * OpenSSL's own SRP functions, so a mistake made alike on both sides still shows.
 */
#include "protocol/VRLoginUtils.h"

#include "protocol/CVRCrypt.h"
#include "foundation/wire/CZQReqBuffer.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/srp.h>

#include <memory>
#include <string>

using namespace VRLoginUtils;

namespace {

// Lets unique_ptr own a BIGNUM, so numbers returned by the calculation functions are freed even
// when an ASSERT leaves the test early.
struct BNFree {
    void operator()(BIGNUM* n) const { BN_free(n); }
};
using BN = std::unique_ptr<BIGNUM, BNFree>;

BN Hex(const char* hex) {
    // Must start as null: BN_hex2bn allocates a number only then, and otherwise writes into the
    // one it is given.
    BIGNUM* n = nullptr;
    BN_hex2bn(&n, hex);
    return BN(n);
}

std::string HexOf(const BIGNUM* n) {
    char* h = BN_bn2hex(n);
    std::string s = h ? h : "";
    // The text comes from OpenSSL's allocator and has to go back to it, after the copy is made.
    // Its digits are capitals, which is why the expected values below are too.
    OPENSSL_free(h);
    return s;
}

CZQBuffer Bytes(const std::string& s) {
    CZQBuffer b;
    // The length is passed explicitly, so zero bytes inside the string are kept.
    b.AppendToBuffer(s.data(), static_cast<uint32_t>(s.size()));
    return b;
}

std::string Str(const CZQBuffer& b) {
    return b.GetLength() ? std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength()) : std::string();
}

void SetBN(CZQBuffer& out, const BIGNUM* n) {
    out.FreeBuffer();
    // BN_bn2bin writes exactly BN_num_bytes bytes, big-endian without leading zeros, and checks no
    // bounds, so the buffer gets its size first.
    out.ReAlloc(static_cast<uint32_t>(BN_num_bytes(n)));
    BN_bn2bin(n, out.GetData());
}

// One logon: the server's first step, the client's first step, then the
// server's check of M1 and the client's check of M2.
struct Logon {
    SRPServerPrivateData serverPrivate;
    SRPServerPublicData serverPublic;
    SRPClientPublicData client;
    CZQBuffer clientKey, serverKey, serverProof;

    bool ServerOne(const char* user, const char* password) {
        return SRPServerStepOne(CZQString(user), CZQString(password), serverPrivate, serverPublic);
    }
    bool ClientOne(const char* user, const char* password) {
        return SRPClientStepOne(CZQString(user), CZQString(password), client, serverPublic, clientKey);
    }
    bool ServerTwo() { return SRPServerStepTwo(serverPrivate, serverPublic, client, serverProof, serverKey); }
    bool ClientTwo() { return SRPClientStepTwo(client, clientKey, serverProof); }
};

}  // namespace

TEST(SRPLogon, ClientAndServerAgreeAndCheckEachOther) {
    Logon l;
    ASSERT_TRUE(l.ServerOne("alice", "correct horse"));
    EXPECT_EQ(l.serverPrivate.m_username, CZQString("alice"));
    ASSERT_TRUE(l.ClientOne("alice", "correct horse"));
    EXPECT_EQ(l.client.m_M1.GetLength(), 32u);
    ASSERT_TRUE(l.ServerTwo());
    EXPECT_EQ(l.serverProof.GetLength(), 32u);
    EXPECT_GT(l.serverKey.GetLength(), 200u);
    // Compared before the client's last step, because that step empties clientKey when it refuses
    // the proof.
    EXPECT_TRUE(l.serverKey.BufferCompare(l.clientKey));
    EXPECT_TRUE(l.ClientTwo());
    EXPECT_GT(l.clientKey.GetLength(), 0u);
}

TEST(SRPLogon, WrongCredentialsAndTamperingFail) {
    struct Row {
        const char* name;
        const char* clientUser;
        const char* clientPassword;
        // Null leaves M1 as the client made it. The lambdas below capture nothing, so they convert
        // to this plain function pointer.
        void (*tamperM1)(CZQBuffer&);
    } rows[] = {
        {"wrong password", "alice", "Correct horse", nullptr},
        {"other user", "bob", "correct horse", nullptr},
        {"empty password", "alice", "", nullptr},
        {"tampered M1", "alice", "correct horse", [](CZQBuffer& m) { m.GetData()[31] ^= 1; }},
        {"short M1", "alice", "correct horse", [](CZQBuffer& m) { m.ReAlloc(31); }},
    };
    for (auto& r : rows) {
        Logon l;
        ASSERT_TRUE(l.ServerOne("alice", "correct horse"));
        // A wrong name or password does not stop the client here: it has nothing yet to check the
        // password against. The mismatch shows only when the server compares M1.
        ASSERT_TRUE(l.ClientOne(r.clientUser, r.clientPassword)) << r.name;
        if (r.tamperM1) r.tamperM1(l.client.m_M1);
        // Old bytes in the output show that a refusal clears the key rather than merely leaving it
        // unwritten.
        l.serverKey = Bytes("stale");
        EXPECT_FALSE(l.ServerTwo()) << r.name;
        EXPECT_EQ(l.serverKey.GetLength(), 0u) << r.name;
        EXPECT_EQ(l.serverProof.GetLength(), 0u) << r.name;
        // Without the server's proof the client never succeeds, and its key is wiped.
        EXPECT_FALSE(l.ClientTwo()) << r.name;
        EXPECT_EQ(l.clientKey.GetLength(), 0u) << r.name;
    }
}

TEST(SRPLogon, TamperedServerProofIsRefused) {
    struct { const char* name; void (*tamper)(CZQBuffer&); } rows[] = {
        {"flipped bit", [](CZQBuffer& p) { p.GetData()[0] ^= 0x40; }},
        {"truncated", [](CZQBuffer& p) { p.ReAlloc(16); }},
        {"empty", [](CZQBuffer& p) { p.FreeBuffer(); }},
        {"extended", [](CZQBuffer& p) { p.AppendToBuffer("x", 1); }},
    };
    for (auto& r : rows) {
        Logon l;
        ASSERT_TRUE(l.ServerOne("alice", "pw"));
        ASSERT_TRUE(l.ClientOne("alice", "pw"));
        ASSERT_TRUE(l.ServerTwo());
        // The server step has succeeded, so only the altered proof can cause the refusal. The
        // extended row keeps the right 32 bytes in front, so a comparison of just those would
        // pass; the length has to count as well.
        r.tamper(l.serverProof);
        EXPECT_FALSE(l.ClientTwo()) << r.name;
        EXPECT_EQ(l.clientKey.GetLength(), 0u) << r.name;
    }
}

TEST(SRPLogon, DegeneratePublicValuesAreRefused) {
    const BIGNUM* N = SRPMath::GroupN();
    BN twoN(BN_new());
    // Shifting left by one bit doubles N. 2N is also 0 modulo N but is one byte longer, 257
    // instead of 256, so a plain test for equality with N would not catch it.
    BN_lshift1(twoN.get(), N);
    CZQBuffer nBytes, twoNBytes;
    SetBN(nBytes, N);
    SetBN(twoNBytes, twoN.get());

    // The client refuses a server value B that is 0 or a multiple of N.
    for (const CZQBuffer* B : {&nBytes, &twoNBytes}) {
        Logon l;
        ASSERT_TRUE(l.ServerOne("alice", "pw"));
        l.serverPublic.m_B = *B;
        EXPECT_FALSE(l.ClientOne("alice", "pw"));
        EXPECT_EQ(l.clientKey.GetLength(), 0u);
    }
    {
        Logon l;
        ASSERT_TRUE(l.ServerOne("alice", "pw"));
        l.serverPublic.m_B = Bytes(std::string(1, '\0'));
        EXPECT_FALSE(l.ClientOne("alice", "pw"));
        // No bytes at all is a separate case from a single zero byte, and is refused too.
        l.serverPublic.m_B.FreeBuffer();
        EXPECT_FALSE(l.ClientOne("alice", "pw"));
    }

    // A client that sends A = 0 or N (so S would be 0) with the matching M1
    // must not get in without the password.
    for (const CZQBuffer* A : {&nBytes, &twoNBytes}) {
        Logon l;
        ASSERT_TRUE(l.ServerOne("alice", "pw"));
        l.client.m_A = *A;
        EXPECT_FALSE(l.ServerTwo());
        EXPECT_EQ(l.serverKey.GetLength(), 0u);
    }
    Logon l;
    ASSERT_TRUE(l.ServerOne("alice", "pw"));
    l.client.m_A = Bytes(std::string(1, '\0'));
    EXPECT_FALSE(l.ServerTwo());
}

TEST(SRPMathKnownAnswers, RFC5054VectorsOnThe1024BitGroup) {
    // Points into OpenSSL's built-in table, so it is not wrapped in BN or freed.
    SRP_gN* gN = SRP_get_default_gN("1024");
    ASSERT_NE(gN, nullptr);
    BN k(SRPMath::CalcK(gN->N, gN->g));
    // 40 hex digits are 160 bits, the size of a SHA-1 digest; k and x are SHA-1 values, unlike the
    // 32-byte proofs.
    EXPECT_EQ(HexOf(k.get()), "7556AA045AEF2CDD07ABAF0F665C3E818913186F");
    BN s = Hex("BEB25379D1A8581EB5A727673A2441EE");
    BN x(SRPMath::CalcX(s.get(), CZQString("alice"), CZQString("password123")));
    EXPECT_EQ(HexOf(x.get()), "94B7555AABE9127CC58CCF4993DB6CF84D16C124");
    BN v(SRPMath::CalcVerifier(x.get(), gN->N, gN->g));
    // Only the first 64 hex digits are compared, the leading 32 bytes of a number of up to 128.
    EXPECT_EQ(HexOf(v.get()).substr(0, 64), "7E273DE8696FFC4F4E337D05B4B375BEB0DDE1569E8FA00A9886D8129BADA1F1");
}

TEST(SRPMathKnownAnswers, MatchesOpenSSLsSRPModuleOnThe2048BitGroup) {
    SRP_gN* gN = SRP_get_default_gN("2048");
    ASSERT_NE(gN, nullptr);
    EXPECT_EQ(BN_cmp(gN->N, SRPMath::GroupN()), 0);
    EXPECT_EQ(BN_cmp(gN->g, SRPMath::GroupG()), 0);

    // Fixed private values in place of random ones make both implementations work on the same
    // input.
    BN a = Hex("60975527035CF2AD1989806F0407210BC81EDC04E2762A56AFD529DDDA2D4393");
    BN b = Hex("E487CB59D31AC550471E81F00F6928E01DDA08E974A004F49E61F5D105284D20");
    BN s = Hex("BEB25379D1A8581EB5A727673A2441EE");
    const char* user = "alice";
    const char* pass = "password123";

    BN x(SRPMath::CalcX(s.get(), CZQString(user), CZQString(pass)));
    BN xRef(SRP_Calc_x(s.get(), user, pass));
    EXPECT_EQ(BN_cmp(x.get(), xRef.get()), 0);

    // SRP_create_verifier_BN makes a random salt if it is given a null one, so it gets a copy of
    // s. The copy has its own owner below, which keeps s from being freed twice.
    BIGNUM* saltRef = BN_dup(s.get());
    BIGNUM* vRef = nullptr;
    ASSERT_TRUE(SRP_create_verifier_BN(user, pass, &saltRef, &vRef, gN->N, gN->g));
    BN saltHolder(saltRef), vHolder(vRef);
    BN v(SRPMath::CalcVerifier(x.get(), gN->N, gN->g));
    EXPECT_EQ(BN_cmp(v.get(), vRef), 0);

    BN A(SRPMath::CalcA(a.get(), gN->N, gN->g)), ARef(SRP_Calc_A(a.get(), gN->N, gN->g));
    EXPECT_EQ(BN_cmp(A.get(), ARef.get()), 0);
    BN B(SRPMath::CalcB(b.get(), v.get(), gN->N, gN->g)), BRef(SRP_Calc_B(b.get(), gN->N, gN->g, v.get()));
    EXPECT_EQ(BN_cmp(B.get(), BRef.get()), 0);
    BN u(SRPMath::CalcU(A.get(), B.get(), gN->N)), uRef(SRP_Calc_u(A.get(), B.get(), gN->N));
    EXPECT_EQ(BN_cmp(u.get(), uRef.get()), 0);
    // The argument order differs from OpenSSL's, which takes N first and g after B; swapped
    // numbers would still compile.
    BN Sc(SRPMath::CalcClientS(B.get(), x.get(), a.get(), u.get(), gN->N, gN->g));
    BN ScRef(SRP_Calc_client_key(gN->N, B.get(), gN->g, x.get(), a.get(), u.get()));
    EXPECT_EQ(BN_cmp(Sc.get(), ScRef.get()), 0);
    BN Ss(SRPMath::CalcServerS(A.get(), v.get(), u.get(), b.get(), gN->N));
    BN SsRef(SRP_Calc_server_key(A.get(), v.get(), u.get(), b.get(), gN->N));
    EXPECT_EQ(BN_cmp(Ss.get(), SsRef.get()), 0);
    // The client computes (B - k*g^x)^(a + u*x) and the server (A*v^u)^b. Both come to g^(b*(a +
    // u*x)) modulo N, so the two sides must meet here.
    EXPECT_EQ(BN_cmp(Sc.get(), Ss.get()), 0);
}

TEST(SRPRecords, WireFormRoundTripAndBadCounts) {
    SRPClientPublicData fresh;
    CZQReqBuffer buf;
    fresh.WriteToReqBuffer(buf);
    buf.ResetCursor();
    uint32_t countA = 0;
    ASSERT_TRUE(buf.GetDetail(&countA));
    // A is below the 2048-bit N, so it has at most 256 bytes. Leading zero bytes are dropped, and
    // fewer than 250 would take seven of them.
    EXPECT_GE(countA, 250u);
    EXPECT_LE(countA, 256u);
    EXPECT_EQ(buf.GetLength(), CZQReqBuffer::kHeaderSize + 4 + fresh.m_A.GetLength() + 4 + fresh.m_M1.GetLength());

    // Reading the count moved the cursor, so it goes back before the whole record is read.
    buf.ResetCursor();
    SRPClientPublicData back;
    ASSERT_TRUE(back.ReadFromReqBuffer(buf));
    EXPECT_TRUE(back.m_A.BufferCompare(fresh.m_A));
    EXPECT_TRUE(back.m_M1.BufferCompare(fresh.m_M1));

    SRPServerPrivateData priv;
    SRPServerPublicData pub;
    ASSERT_TRUE(SRPServerStepOne(CZQString("su"), CZQString("pw"), priv, pub));
    CZQReqBuffer pbuf;
    priv.WriteToReqBuffer(pbuf);
    // Both records share one buffer without a separator, so they must be read back in the order
    // they were written.
    pub.WriteToReqBuffer(pbuf);
    pbuf.ResetCursor();
    SRPServerPrivateData priv2;
    SRPServerPublicData pub2;
    ASSERT_TRUE(priv2.ReadFromReqBuffer(pbuf));
    ASSERT_TRUE(pub2.ReadFromReqBuffer(pbuf));
    EXPECT_TRUE(priv2.m_b.BufferCompare(priv.m_b));
    EXPECT_TRUE(priv2.m_verifier.BufferCompare(priv.m_verifier));
    EXPECT_EQ(priv2.m_username, CZQString(kSuperUserUsername));
    EXPECT_TRUE(pub2.m_B.BufferCompare(pub.m_B));
    EXPECT_TRUE(pub2.m_salt.BufferCompare(pub.m_salt));

    // A count larger than the bytes that follow is refused before allocating.
    CZQReqBuffer bad;
    // Claims 4294967280 bytes while four follow. Adding 16 or more to it wraps round in 32 bits,
    // so a bounds check that adds to the count could be fooled.
    bad += 0xFFFFFFF0u;
    bad += 1u;
    bad.ResetCursor();
    SRPServerPublicData victim;
    EXPECT_FALSE(victim.ReadFromReqBuffer(bad));
    EXPECT_EQ(victim.m_B.GetLength(), 0u);
}

TEST(LoginHelpers, ObscuredLengthDigestsAndEsig) {
    CVRCrypt_AES256 cipher;
    cipher.SetKey(Bytes("session"));
    // Texts up to 512 bytes are padded to exactly 512; longer ones get up to 511 extra bytes, so
    // 600 may end anywhere from 600 to 1111.
    struct { size_t length; uint32_t minPadded; uint32_t maxPadded; } rows[] = {
        {0, 512, 512}, {10, 512, 512}, {512, 512, 512}, {600, 600, 1111}};
    for (auto& r : rows) {
        std::string text(r.length, 'p');
        CZQBuffer out = Bytes("old contents");
        ASSERT_TRUE(EncryptWithObscuredLength(out, CZQString(text.c_str()), cipher)) << r.length;
        // The last four bytes hold the padded length, not the text's own length.
        uint32_t padded = out.GetLength() - 4;
        EXPECT_GE(padded, r.minPadded);
        EXPECT_LE(padded, r.maxPadded);
        const uint8_t* tail = out.GetData() + padded;
        // Little-endian. The top byte is cast first because shifting a value of 128 or more by 24
        // would overflow a signed int.
        EXPECT_EQ(tail[0] | tail[1] << 8 | tail[2] << 16 | static_cast<uint32_t>(tail[3]) << 24, padded);
        uint32_t n = 0;
        ASSERT_TRUE(cipher.DecryptBufferWithLength(out, n, false));
        // Decryption drops the four length bytes but keeps the zero padding, so the result is
        // longer than the text.
        EXPECT_EQ(Str(out), text + std::string(padded - r.length, '\0'));
    }
    CZQBuffer tenOut;
    ASSERT_TRUE(EncryptWithObscuredLength(tenOut, CZQString("0123456789"), cipher));
    ASSERT_EQ(tenOut.GetLength(), 516u);
    // 512 is 0x200, stored as 00 02 00 00. The count of 4 is needed because the literal starts
    // with a zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(tenOut.GetData()) + 512, 4), std::string("\x00\x02\x00\x00", 4));

    // A cipher without a key fails; the password is not left in the buffer.
    CVRCrypt_AES256 noKey;
    CZQBuffer out;
    EXPECT_FALSE(EncryptWithObscuredLength(out, CZQString("hunter2"), noKey));
    EXPECT_EQ(Str(out).find("hunter2"), std::string::npos);

    CZQBuffer d;
    ASSERT_TRUE(SHA256HashString(CZQString("abc"), d));
    CZQString hex;
    CVRCrypt_Base::Bin2Hex(d.GetData(), static_cast<int>(d.GetLength()), hex);
    EXPECT_STREQ(hex.GetSafeStringPtr(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    CZQBuffer esig, manual;
    ASSERT_TRUE(PopulateEsigCredentials(Bytes("ab"), 0x01020304u, CZQString("xy"), esig));
    // The number goes between the two strings with its low byte first: 2 + 4 + 2 = 8 bytes. The
    // escape \x01 ends before the letter x, which is not a hex digit.
    ASSERT_TRUE(SHA256HashBuffer(Bytes(std::string("ab\x04\x03\x02\x01xy", 8)), manual));
    EXPECT_TRUE(esig.BufferCompare(manual));
    EXPECT_STREQ(kSuperUserUsername, "su");
}
