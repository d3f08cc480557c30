#include "protocol/VRLoginUtils.h"

#include "protocol/CVRCrypt.h"
#include "protocol/CVRPublicKeyCrypt.h"
#include "foundation/wire/CZQReqBuffer.h"

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace VRLoginUtils {

const char* const kSuperUserUsername = "su";

namespace {

const char kRFC5054Group2048[] =
    "AC6BDB41324A9A9BF166DE5E1389582FAF72B6651987EE07FC3192943DB56050A37329CBB4A099ED8193E075"
    "7767A13DD52312AB4B03310DCD7F48A9DA04FD50E8083969EDB767B0CF6095179A163AB3661A05FBD5FAAAE8"
    "2918A9962F0B93B855F97993EC975EEAA80D740ADBF4FF747359D041D5C33EA71D281E446B14773BCA97B43A"
    "23FB801676BD207A436C6481F1D2B9078717461A5B9D32E688F87748544523B524B0D57D5EA77A2775D2ECFA"
    "032CFBDBF52FB3786160279004E57AE6AF874E7303CE53299CCC041C7BC308D82A5698F3A8D0C38271AE35F8"
    "E9DBFBB694B5C803D89F7AE435DE236D525F54759B65E372FCD68EF20FA7111F9E4AFF73";

const uint32_t kSaltBytes = 20;
const uint32_t kPrivateBytes = 32;

struct BNFree {
    void operator()(BIGNUM* n) const { BN_clear_free(n); }
};
struct CtxFree {
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
using BN = std::unique_ptr<BIGNUM, BNFree>;
using Ctx = std::unique_ptr<BN_CTX, CtxFree>;

struct Group {
    BIGNUM* N = nullptr;
    BIGNUM* g = nullptr;
    Group() {
        BN_hex2bn(&N, kRFC5054Group2048);
        g = BN_new();
        if (g) BN_set_word(g, 2);
    }
};

const Group& TheGroup() {
    static const Group group;  // never freed: lives for the process
    return group;
}

void Wipe(CZQBuffer& b) {
    if (b.GetData() && b.GetAllocatedLength()) OPENSSL_cleanse(b.GetData(), b.GetAllocatedLength());
    b.FreeBuffer();
}

void WipeString(CZQString& s) {
    s.ClearBuffer();  // zero-fills its own storage (a borrowed one is released first)
    s.FreeString();
}

// Minimal big-endian bytes (none for 0).
std::vector<unsigned char> Bytes(const BIGNUM* n) {
    std::vector<unsigned char> out(static_cast<size_t>(BN_num_bytes(n)));
    if (!out.empty()) BN_bn2bin(n, out.data());
    return out;
}

void ToBuffer(const BIGNUM* n, CZQBuffer& out) {
    Wipe(out);
    int len = BN_num_bytes(n);
    if (len > 0) {
        out.ReAlloc(static_cast<uint32_t>(len));
        BN_bn2bin(n, out.GetData());
    }
}

BIGNUM* FromBuffer(const CZQBuffer& b) {
    if (b.GetLength() == 0 || b.GetLength() > 0x10000) return nullptr;
    return BN_bin2bn(b.GetData(), static_cast<int>(b.GetLength()), nullptr);
}

// Digest of the concatenated parts.
class Hasher {
public:
    explicit Hasher(const EVP_MD* md) : m_ctx(EVP_MD_CTX_new()) {
        m_ok = m_ctx && EVP_DigestInit_ex(m_ctx, md, nullptr) == 1;
    }
    ~Hasher() { EVP_MD_CTX_free(m_ctx); }
    Hasher& Add(const void* p, size_t n) {
        if (m_ok && n) m_ok = EVP_DigestUpdate(m_ctx, p, n) == 1;
        return *this;
    }
    Hasher& Add(const std::vector<unsigned char>& v) { return Add(v.data(), v.size()); }
    Hasher& Add(const CZQBuffer& b) { return Add(b.GetData(), b.GetLength()); }
    Hasher& Add(const CZQString& s) { return Add(s.GetSafeStringPtr(), s.GetLength()); }
    // Big number left-padded with zeros to n bytes.
    Hasher& AddPadded(const BIGNUM* v, int n) {
        std::vector<unsigned char> buf(static_cast<size_t>(n));
        if (BN_bn2binpad(v, buf.data(), n) != n) m_ok = false;
        return Add(buf);
    }
    bool Final(std::vector<unsigned char>& out) {
        out.assign(EVP_MAX_MD_SIZE, 0);
        unsigned int n = 0;
        if (!m_ok || EVP_DigestFinal_ex(m_ctx, out.data(), &n) != 1) return false;
        out.resize(n);
        return true;
    }
    BIGNUM* FinalBN() {
        std::vector<unsigned char> d;
        return Final(d) ? BN_bin2bn(d.data(), static_cast<int>(d.size()), nullptr) : nullptr;
    }

private:
    EVP_MD_CTX* m_ctx;
    bool m_ok;
};

std::vector<unsigned char> Sha256(const std::vector<unsigned char>& v) {
    std::vector<unsigned char> d;
    Hasher(EVP_sha256()).Add(v).Final(d);
    return d;
}

// M = H((H(N) xor H(g)) | H(I) | s | A | B | S)
bool CalculateM(const CZQString& username, const BIGNUM* s, const BIGNUM* A, const BIGNUM* B, const BIGNUM* S,
                std::vector<unsigned char>& M) {
    const Group& grp = TheGroup();
    std::vector<unsigned char> hN = Sha256(Bytes(grp.N));
    std::vector<unsigned char> hg = Sha256(Bytes(grp.g));
    std::vector<unsigned char> hI;
    if (hN.size() != 32 || hg.size() != 32 || !Hasher(EVP_sha256()).Add(username).Final(hI)) return false;
    for (size_t i = 0; i < 32; ++i) hN[i] ^= hg[i];
    std::vector<unsigned char> sBytes = Bytes(S);
    bool ok = Hasher(EVP_sha256()).Add(hN).Add(hI).Add(Bytes(s)).Add(Bytes(A)).Add(Bytes(B)).Add(sBytes).Final(M);
    OPENSSL_cleanse(sBytes.data(), sBytes.size());
    return ok;
}

// M2 = H(A | M1 | S)
bool CalculateServerProof(const BIGNUM* A, const CZQBuffer& M1, const BIGNUM* S, std::vector<unsigned char>& M2) {
    std::vector<unsigned char> sBytes = Bytes(S);
    bool ok = Hasher(EVP_sha256()).Add(Bytes(A)).Add(M1).Add(sBytes).Final(M2);
    OPENSSL_cleanse(sBytes.data(), sBytes.size());
    return ok;
}

// A usable public value: 0 < v < N.
bool ValidPublic(const BIGNUM* v, const BIGNUM* N) { return v && !BN_is_zero(v) && BN_cmp(v, N) < 0; }

BIGNUM* RandomPrivate() {
    unsigned char r[kPrivateBytes];
    if (RAND_priv_bytes(r, sizeof r) != 1) return nullptr;
    BIGNUM* n = BN_secure_new();
    if (n && !BN_bin2bn(r, sizeof r, n)) {
        BN_clear_free(n);
        n = nullptr;
    }
    if (n) BN_set_flags(n, BN_FLG_CONSTTIME);
    OPENSSL_cleanse(r, sizeof r);
    return n;
}

void WriteBlob(CZQReqBuffer& buffer, const CZQBuffer& b) { buffer.AddDetailWithLen(b.GetData(), b.GetLength()); }

bool ReadBlob(CZQReqBuffer& buffer, CZQBuffer& b) {
    Wipe(b);
    uint32_t count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (count > buffer.GetRemaining()) return false;  // never allocate past what arrived
    if (count == 0) return true;
    b.ReAlloc(count);
    return buffer.GetDetail(b.GetData(), count);
}

}  // namespace

// ---------------------------------------------------------------------------
// Records

SRPClientPublicData::SRPClientPublicData() {
    RSAUtils::RandomBigNum(m_A, 2048);
    RSAUtils::RandomBigNum(m_M1, 256);
}
SRPClientPublicData::~SRPClientPublicData() {
    Wipe(m_A);
    Wipe(m_M1);
}
void SRPClientPublicData::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    WriteBlob(buffer, m_A);
    WriteBlob(buffer, m_M1);
}
bool SRPClientPublicData::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadBlob(buffer, m_A) && ReadBlob(buffer, m_M1);
}

SRPServerPublicData::SRPServerPublicData() {
    RSAUtils::RandomBigNum(m_B, 2048);
    RSAUtils::RandomBigNum(m_salt, 160);
}
SRPServerPublicData::~SRPServerPublicData() {
    Wipe(m_B);
    Wipe(m_salt);
}
void SRPServerPublicData::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    WriteBlob(buffer, m_B);
    WriteBlob(buffer, m_salt);
}
bool SRPServerPublicData::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadBlob(buffer, m_B) && ReadBlob(buffer, m_salt);
}

SRPServerPrivateData::SRPServerPrivateData() = default;
SRPServerPrivateData::~SRPServerPrivateData() {
    Wipe(m_b);
    Wipe(m_verifier);
    WipeString(m_username);
}
void SRPServerPrivateData::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    WriteBlob(buffer, m_b);
    WriteBlob(buffer, m_verifier);
    buffer += m_username;
}
bool SRPServerPrivateData::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadBlob(buffer, m_b) && ReadBlob(buffer, m_verifier) && buffer.GetDetail(m_username);
}

// ---------------------------------------------------------------------------
// Digests

bool SHA256HashData(const void* bytes, uint32_t length, CZQBuffer& out) {
    std::vector<unsigned char> d;
    Wipe(out);
    if (!Hasher(EVP_sha256()).Add(bytes, length).Final(d)) return false;
    out.AppendToBuffer(d.data(), static_cast<uint32_t>(d.size()));
    return true;
}

bool SHA256HashBuffer(const CZQBuffer& in, CZQBuffer& out) { return SHA256HashData(in.GetData(), in.GetLength(), out); }

bool SHA256HashString(const CZQString& text, CZQBuffer& out) {
    return SHA256HashData(text.GetSafeStringPtr(), text.GetLength(), out);
}

// ---------------------------------------------------------------------------
// Arithmetic

namespace SRPMath {

const BIGNUM* GroupN() { return TheGroup().N; }
const BIGNUM* GroupG() { return TheGroup().g; }

BIGNUM* CalcK(const BIGNUM* N, const BIGNUM* g) {
    int n = BN_num_bytes(N);
    return Hasher(EVP_sha1()).AddPadded(N, n).AddPadded(g, n).FinalBN();
}

BIGNUM* CalcU(const BIGNUM* A, const BIGNUM* B, const BIGNUM* N) {
    if (!A || !B || BN_cmp(A, N) >= 0 || BN_cmp(B, N) >= 0) return nullptr;
    int n = BN_num_bytes(N);
    return Hasher(EVP_sha1()).AddPadded(A, n).AddPadded(B, n).FinalBN();
}

BIGNUM* CalcX(const BIGNUM* s, const CZQString& username, const CZQString& password) {
    std::vector<unsigned char> inner;
    if (!s || !Hasher(EVP_sha1()).Add(username).Add(":", 1).Add(password).Final(inner)) return nullptr;
    BIGNUM* x = Hasher(EVP_sha1()).Add(Bytes(s)).Add(inner).FinalBN();
    OPENSSL_cleanse(inner.data(), inner.size());
    return x;
}

BIGNUM* CalcVerifier(const BIGNUM* x, const BIGNUM* N, const BIGNUM* g) {
    Ctx ctx(BN_CTX_new());
    BN v(BN_new());
    BN xc(BN_dup(x));
    if (!ctx || !v || !xc) return nullptr;
    BN_set_flags(xc.get(), BN_FLG_CONSTTIME);
    if (!BN_mod_exp(v.get(), g, xc.get(), N, ctx.get())) return nullptr;
    return v.release();
}

BIGNUM* CalcA(const BIGNUM* a, const BIGNUM* N, const BIGNUM* g) { return CalcVerifier(a, N, g); }

BIGNUM* CalcB(const BIGNUM* b, const BIGNUM* v, const BIGNUM* N, const BIGNUM* g) {
    Ctx ctx(BN_CTX_new());
    BN k(CalcK(N, g));
    BN gb(CalcVerifier(b, N, g));
    BN kv(BN_new());
    BN B(BN_new());
    if (!ctx || !k || !gb || !kv || !B) return nullptr;
    if (!BN_mod_mul(kv.get(), k.get(), v, N, ctx.get()) || !BN_mod_add(B.get(), kv.get(), gb.get(), N, ctx.get()))
        return nullptr;
    return B.release();
}

BIGNUM* CalcClientS(const BIGNUM* B, const BIGNUM* x, const BIGNUM* a, const BIGNUM* u, const BIGNUM* N,
                    const BIGNUM* g) {
    Ctx ctx(BN_CTX_new());
    BN k(CalcK(N, g));
    BN gx(CalcVerifier(x, N, g));
    BN base(BN_new()), exp(BN_new()), ux(BN_new()), S(BN_new());
    if (!ctx || !k || !gx || !base || !exp || !ux || !S) return nullptr;
    // S = (B - k g^x) ^ (a + u x) mod N
    if (!BN_mod_mul(base.get(), k.get(), gx.get(), N, ctx.get()) ||
        !BN_mod_sub(base.get(), B, base.get(), N, ctx.get()) || !BN_mul(ux.get(), u, x, ctx.get()) ||
        !BN_add(exp.get(), a, ux.get()))
        return nullptr;
    BN_set_flags(exp.get(), BN_FLG_CONSTTIME);
    if (!BN_mod_exp(S.get(), base.get(), exp.get(), N, ctx.get())) return nullptr;
    return S.release();
}

BIGNUM* CalcServerS(const BIGNUM* A, const BIGNUM* v, const BIGNUM* u, const BIGNUM* b, const BIGNUM* N) {
    Ctx ctx(BN_CTX_new());
    BN base(BN_new()), S(BN_new()), bc(BN_dup(b));
    if (!ctx || !base || !S || !bc) return nullptr;
    // S = (A v^u) ^ b mod N
    if (!BN_mod_exp(base.get(), v, u, N, ctx.get()) || !BN_mod_mul(base.get(), A, base.get(), N, ctx.get()))
        return nullptr;
    BN_set_flags(bc.get(), BN_FLG_CONSTTIME);
    if (!BN_mod_exp(S.get(), base.get(), bc.get(), N, ctx.get())) return nullptr;
    return S.release();
}

}  // namespace SRPMath

// ---------------------------------------------------------------------------
// Protocol steps

bool SRPClientStepOne(const CZQString& username, const CZQString& password, SRPClientPublicData& clientData,
                      const SRPServerPublicData& serverData, CZQBuffer& key) {
    Wipe(key);
    try {
        const Group& grp = TheGroup();
        BN a(RandomPrivate());
        if (!grp.N || !grp.g || !a) return false;
        BN A(SRPMath::CalcA(a.get(), grp.N, grp.g));
        if (!ValidPublic(A.get(), grp.N)) return false;
        ToBuffer(A.get(), clientData.m_A);

        BN B(FromBuffer(serverData.m_B));
        BN s(FromBuffer(serverData.m_salt));
        if (!s || !ValidPublic(B.get(), grp.N)) return false;  // B mod N = 0 is refused
        BN u(SRPMath::CalcU(A.get(), B.get(), grp.N));
        if (!u || BN_is_zero(u.get())) return false;
        BN x(SRPMath::CalcX(s.get(), username, password));
        if (!x) return false;
        BN S(SRPMath::CalcClientS(B.get(), x.get(), a.get(), u.get(), grp.N, grp.g));
        if (!S) return false;

        std::vector<unsigned char> M;
        if (!CalculateM(username, s.get(), A.get(), B.get(), S.get(), M)) return false;
        Wipe(clientData.m_M1);
        clientData.m_M1.AppendToBuffer(M.data(), static_cast<uint32_t>(M.size()));
        ToBuffer(S.get(), key);
        return key.GetLength() != 0;
    } catch (const std::bad_alloc&) {
        Wipe(key);
        return false;
    }
}

bool SRPClientStepTwo(const SRPClientPublicData& clientData, CZQBuffer& key, const CZQBuffer& serverProof) {
    bool ok = false;
    try {
        BN A(FromBuffer(clientData.m_A));
        BN S(FromBuffer(key));
        std::vector<unsigned char> expected;
        ok = A && S && clientData.m_M1.GetLength() != 0 &&
             CalculateServerProof(A.get(), clientData.m_M1, S.get(), expected) &&
             serverProof.GetLength() == expected.size() &&
             CRYPTO_memcmp(serverProof.GetData(), expected.data(), expected.size()) == 0;
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) Wipe(key);
    return ok;
}

bool SRPServerStepOne(const CZQString& username, const CZQString& password, SRPServerPrivateData& privateData,
                      SRPServerPublicData& publicData) {
    try {
        const Group& grp = TheGroup();
        unsigned char saltBytes[kSaltBytes];
        if (!grp.N || !grp.g || RAND_bytes(saltBytes, sizeof saltBytes) != 1) return false;
        BN s(BN_bin2bn(saltBytes, sizeof saltBytes, nullptr));
        BN x(s ? SRPMath::CalcX(s.get(), username, password) : nullptr);
        BN v(x ? SRPMath::CalcVerifier(x.get(), grp.N, grp.g) : nullptr);
        BN b(RandomPrivate());
        if (!v || !b) return false;
        BN B(SRPMath::CalcB(b.get(), v.get(), grp.N, grp.g));
        if (!ValidPublic(B.get(), grp.N)) return false;

        ToBuffer(b.get(), privateData.m_b);
        ToBuffer(v.get(), privateData.m_verifier);
        privateData.m_username = username;
        ToBuffer(B.get(), publicData.m_B);
        ToBuffer(s.get(), publicData.m_salt);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool SRPServerStepTwo(const SRPServerPrivateData& privateData, const SRPServerPublicData& publicData,
                      const SRPClientPublicData& clientData, CZQBuffer& serverProof, CZQBuffer& key) {
    Wipe(key);
    Wipe(serverProof);
    try {
        const Group& grp = TheGroup();
        BN A(FromBuffer(clientData.m_A));
        BN B(FromBuffer(publicData.m_B));
        BN s(FromBuffer(publicData.m_salt));
        BN b(FromBuffer(privateData.m_b));
        BN v(FromBuffer(privateData.m_verifier));
        // A mod N = 0 would make S = 0 whatever the password.
        if (!grp.N || !s || !b || !v || !ValidPublic(A.get(), grp.N) || !ValidPublic(B.get(), grp.N)) return false;
        BN u(SRPMath::CalcU(A.get(), B.get(), grp.N));
        if (!u || BN_is_zero(u.get())) return false;
        BN S(SRPMath::CalcServerS(A.get(), v.get(), u.get(), b.get(), grp.N));
        if (!S) return false;

        std::vector<unsigned char> M;
        if (!CalculateM(privateData.m_username, s.get(), A.get(), B.get(), S.get(), M)) return false;
        if (clientData.m_M1.GetLength() != M.size() ||
            CRYPTO_memcmp(clientData.m_M1.GetData(), M.data(), M.size()) != 0)
            return false;
        std::vector<unsigned char> M2;
        if (!CalculateServerProof(A.get(), clientData.m_M1, S.get(), M2)) return false;
        serverProof.AppendToBuffer(M2.data(), static_cast<uint32_t>(M2.size()));
        ToBuffer(S.get(), key);
        return true;
    } catch (const std::bad_alloc&) {
        Wipe(key);
        Wipe(serverProof);
        return false;
    }
}

// ---------------------------------------------------------------------------
// Other helpers

bool PopulateEsigCredentials(const CZQBuffer& buffer, uint32_t number, const CZQString& text, CZQBuffer& out) {
    unsigned char le[4] = {static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
                           static_cast<unsigned char>(number >> 16), static_cast<unsigned char>(number >> 24)};
    std::vector<unsigned char> d;
    Wipe(out);
    if (!Hasher(EVP_sha256()).Add(buffer).Add(le, 4).Add(text).Final(d)) return false;
    out.AppendToBuffer(d.data(), static_cast<uint32_t>(d.size()));
    return true;
}

bool EncryptWithObscuredLength(CZQBuffer& out, const CZQString& text, CVRCrypt_Base& cipher) {
    uint32_t length = text.GetLength();
    uint32_t target = 512;
    if (length > 512) {
        unsigned char r[2];
        if (RAND_bytes(r, sizeof r) != 1) {
            out.ClearBuffer();
            return false;
        }
        uint32_t extra = (static_cast<uint32_t>(r[0]) << 8 | r[1]) & 511;
        if (length > 0xFFFFFFFFu - 4 - extra) {
            out.ClearBuffer();
            return false;
        }
        target = length + extra;
    }
    try {
        Wipe(out);
        out.ReAlloc(target);
        out.ClearBuffer();
        if (length) std::memcpy(out.GetData(), text.GetSafeStringPtr(), length);
        if (cipher.EncryptBufferWithLength(out, 0, false)) return true;
    } catch (const std::bad_alloc&) {
    }
    out.ClearBuffer();
    return false;
}

}  // namespace VRLoginUtils

const char* const CODEREVIEWCOL_REVIEWFILE = "Code Review/File";
const char* const CODEREVIEWCOL_FILE = "File";
const char* const CODEREVIEWCOL_VERSIONS = "Versions";
const char* const CODEREVIEWCOL_AUTHORS = "Authors";
const char* const CODEREVIEWCOL_REVIEWERS = "Reviewers";
const char* const CODEREVIEWCOL_STATUS = "Status";
const char* const CODEREVIEWCOL_DUEDATE = "Due Date";
const char* const CODEREVIEWCOL_NOTES = "Notes";
const char* const CODEREVIEWCOL_BRANCH = "Branch";
const char* const CODEREVIEWCOL_DBRECORDID = "ID";
const char* const CODEREVIEWCOL_NUMBERUNADDRESSED = "# Unaddressed";
const char* const CODEREVIEWCOL_MARKASCOMPLETED = "Completed";
const char* const CODEREVIEWCOL_FILENAME = "Filename";
const char* const CODEREVIEWCOL_REPOSITORY = "Repository";
const char* const CODEREVIEWHISTORYCOL_TIMESTAMP = "Timestamp";
const char* const CODEREVIEWHISTORYCOL_USER = "User";
const char* const CODEREVIEWHISTORYCOL_ACTION = "Action";
const char* const CODEREVIEWHISTORYCOL_DUEDATE = "Due Date";
const char* const CODEREVIEWHISTORYCOL_NOTES = "Notes";
