/*
 * Agrees on a key with a peer by Diffie-Hellman and encrypts data with AES-256 in OFB mode. A
 * cipher object owns one agreement object at a time, either the 32-bit kind or the 2048-bit kind;
 * the public key has to be requested before the peer's key is handed in, because the private half
 * is made at that point. The resulting secret goes through SetKey, and the AES key and IV are
 * derived from it on first use. Buffers are XORed with a kept key stream, which grows on demand up
 * to a fixed size and is continued from its last block for longer data. Replacing the key discards
 * the derived values, the kept stream and both piecewise runs.
 */
#include "protocol/CVRCrypt.h"

#include "foundation/files/CZQRegistry.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

const char* const kMOXAllowInsecureDowngradeKey = "MOXAllowInsecureDowngrade";
// RefuseLegacy copies this text into m_diagnostic. It spells out the setting name, so it has to
// change together with kMOXAllowInsecureDowngradeKey.
const char* const kMOXInsecureDowngradeRefusedText =
    "The server offers only the legacy key agreement, which does not protect the connection. "
    "Set MOXAllowInsecureDowngrade=1 in the client settings to allow it.";

namespace {

// One flag for all cipher objects in the process. It starts as false, so the 32-bit agreement is
// refused until ApplyDowngradeSetting or SetLegacyKeyAgreementAllowed turns it on; it is atomic
// because those calls and the checks may run on different threads.
std::atomic<bool> gLegacyAllowed{false};

// RFC 3526, 2048-bit MODP group (group 14).
const char kRFC3526Prime2048[] =
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD1"
    "29024E088A67CC74020BBEA63B139B22514A08798E3404DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245"
    "E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE45B3D"
    "C2007CB8A163BF0598DA48361C55D39A69163FA8FD24CF5F"
    "83655D23DCA3AD961C62F356208552BB9ED529077096966D"
    "670C354E4ABC9804F1746C08CA18217C32905E462E36CE3B"
    "E39E772C180E86039B2783A2EC07A28FB5C55DF06F4C52C9"
    "DE2BCBF6955817183995497CEA956AE515D2261898FA0510"
    "15728E5A8AACAA68FFFFFFFFFFFFFFFF";

// 24680 and 97531, each little-endian.
const unsigned char kKeySalt[8] = {0x68, 0x60, 0x00, 0x00, 0xFB, 0x7C, 0x01, 0x00};
// Goes into DeriveKeyAndIV together with kKeySalt. Changing either one gives a different key and
// IV, so data encrypted with the present values would no longer decrypt.
const int kKeyIterations = 14;

// Builds a DH key object of group 14: parameters only, or with a public value.
EVP_PKEY* MakeGroup14Key(const BIGNUM* pub) {
    // Returned to the caller, who frees it with EVP_PKEY_free; null means that some step failed.
    EVP_PKEY* result = nullptr;
    BIGNUM* p = nullptr;
    BIGNUM* g = BN_new();
    OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY_CTX* ctx = nullptr;
    // The chain stops at the first failing step and leaves the later pointers null, which the free
    // calls below accept. The builder refers to p, g and pub until OSSL_PARAM_BLD_to_param has
    // run, so none of them may be freed earlier.
    if (g && bld && BN_hex2bn(&p, kRFC3526Prime2048) && BN_set_word(g, 2) &&
        OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_FFC_P, p) &&
        OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_FFC_G, g) &&
        (!pub || OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_PUB_KEY, pub)) &&
        (params = OSSL_PARAM_BLD_to_param(bld)) != nullptr &&
        (ctx = EVP_PKEY_CTX_new_from_name(nullptr, "DH", nullptr)) != nullptr &&
        EVP_PKEY_fromdata_init(ctx) > 0) {
        if (EVP_PKEY_fromdata(ctx, &result, pub ? EVP_PKEY_PUBLIC_KEY : EVP_PKEY_KEY_PARAMETERS,
                              params) <= 0)
            result = nullptr;
    }
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(bld);
    BN_free(p);
    BN_free(g);
    return result;
}

void WipeAndFree(CZQBuffer& b) {
    // Wipes the allocated length, not the used one, because old key bytes may lie beyond the
    // current length. OPENSSL_cleanse is used since a plain memset just before a free may be
    // optimised away.
    if (b.GetData() && b.GetAllocatedLength()) OPENSSL_cleanse(b.GetData(), b.GetAllocatedLength());
    b.FreeBuffer();
}

void AppendHex(const unsigned char* bytes, size_t n, CZQString& out) {
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < n; ++i) {
        // High nibble first: the byte 0xA7 becomes "a7".
        out.Append(kDigits[bytes[i] >> 4]);
        out.Append(kDigits[bytes[i] & 0x0F]);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Diffie-Hellman

CVRDiffieHellman_Base::~CVRDiffieHellman_Base() = default;

CVRDiffieHellman_Legacy::CVRDiffieHellman_Legacy() = default;

CVRDiffieHellman_Legacy::~CVRDiffieHellman_Legacy() {
    OPENSSL_cleanse(&m_private, sizeof m_private);
    OPENSSL_cleanse(&m_secret, sizeof m_secret);
}

// Copies the key pair as well as the secret, unlike the 2014 class, whose clone carries the secret
// alone. The caller owns the result.
CVRDiffieHellman_Base* CVRDiffieHellman_Legacy::CloneWithSecretKey() const {
    auto* c = new CVRDiffieHellman_Legacy;
    c->m_public = m_public;
    c->m_private = m_private;
    c->m_secret = m_secret;
    return c;
}

// Square and multiply, taking the exponent's bits from the lowest up. For 5^6 (binary 110) bit 0
// is clear and b becomes 25; bit 1 sets the result to 25 and b becomes 625; bit 2 gives 25 * 625 =
// 15625. An exponent of 0 gives 1.
uint32_t CVRDiffieHellman_Legacy::ModPow(uint32_t base, uint32_t exp) {
    // 64-bit products: a square of a residue does not fit in 32 bits.
    uint64_t result = 1;
    uint64_t b = base % kModulus;
    while (exp) {
        if (exp & 1) result = (result * b) % kModulus;
        b = (b * b) % kModulus;
        exp >>= 1;
    }
    return static_cast<uint32_t>(result);
}

// Returns the existing public key if there is one, since m_public == 0 stands for "not made yet".
// A result of 0 means that the random generator failed or that 256 draws gave no acceptable key.
uint32_t CVRDiffieHellman_Legacy::GetPublicKey() {
    // The peer accepts public keys up to kMaxPeerKey only, while 5^k mod 69880
    // reaches 69875: draw private keys until the public key is one the peer
    // takes, or most agreements would fail.
    for (int attempt = 0; m_public == 0 && attempt < 256; ++attempt) {
        uint32_t r = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&r), sizeof r) != 1) return 0;
        // The remainder is 0 to 30973, so the private key is 1 to 30974, inside the range
        // SetPrivateAndPublicKeys accepts.
        SetPrivateAndPublicKeys(r % 30974 + 1);
        OPENSSL_cleanse(&r, sizeof r);
        // Clearing both halves keeps the loop going and leaves no private key behind whose public
        // key was rejected.
        if (m_public > kMaxPeerKey) m_private = m_public = 0;
    }
    return m_public;
}

bool CVRDiffieHellman_Legacy::SetPrivateAndPublicKeys(uint32_t privateKey) {
    if (privateKey < 1 || privateKey > 30975) return false;
    m_private = privateKey;
    m_public = ModPow(kGenerator, privateKey);
    return true;
}

// A peer key outside 1 to kMaxPeerKey is refused before m_secret is touched. The private key must
// already be set by GetPublicKey or SetPrivateAndPublicKeys.
bool CVRDiffieHellman_Legacy::SetSecretKeyFromPublic(uint32_t peerKey) {
    if (peerKey < 1 || peerKey > kMaxPeerKey) return false;
    m_secret = ModPow(peerKey, m_private);
    return true;
}

CVRDiffieHellman_2014::CVRDiffieHellman_2014() = default;

CVRDiffieHellman_2014::~CVRDiffieHellman_2014() {
    WipeSecret();
    EVP_PKEY_free(m_keyPair);
    EVP_PKEY_free(m_params);
}

void CVRDiffieHellman_2014::WipeSecret() { WipeAndFree(m_secret); }

// The clone gets the secret but no key pair. It can supply the key for a cipher, but calling
// GetPublicKey on it generates a new, unrelated pair.
CVRDiffieHellman_Base* CVRDiffieHellman_2014::CloneWithSecretKey() const {
    auto* c = new CVRDiffieHellman_2014;
    c->m_secret.CopyFrom(&m_secret);
    return c;
}

// Builds the group parameters once and keeps them for the life of the object; after a failure the
// next call tries again.
bool CVRDiffieHellman_2014::EnsureDHCreated() {
    if (m_params) return true;
    m_params = MakeGroup14Key(nullptr);
    return m_params != nullptr;
}

// Makes the key pair on the first call and returns the same public key afterwards, so the value
// sent to the peer stays matched to the private key used in ComputeSecret. There is no return
// value: an empty buffer tells the caller that it failed.
void CVRDiffieHellman_2014::GetPublicKey(CZQBuffer& out) {
    out.FreeBuffer();
    if (!m_keyPair) {
        if (!EnsureDHCreated()) return;
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, m_params, nullptr);
        EVP_PKEY* pair = nullptr;
        if (ctx && EVP_PKEY_keygen_init(ctx) > 0 && EVP_PKEY_generate(ctx, &pair) > 0) m_keyPair = pair;
        EVP_PKEY_CTX_free(ctx);
        if (!m_keyPair) return;
    }
    BIGNUM* pub = nullptr;
    if (EVP_PKEY_get_bn_param(m_keyPair, OSSL_PKEY_PARAM_PUB_KEY, &pub) && pub) {
        // The big-endian form has no leading zero bytes, so the public key can occasionally be
        // shorter than the modulus. ComputeSecret accepts shorter peer keys for the same reason.
        int n = BN_num_bytes(pub);
        if (n > 0) {
            out.ReAlloc(static_cast<uint32_t>(n));
            BN_bn2bin(pub, out.GetData());
        }
    }
    BN_free(pub);
}

// Combines the peer's public value with the key pair in own, which may belong to another object,
// and stores the result in this object's m_secret.
bool CVRDiffieHellman_2014::ComputeSecret(const CZQBuffer& peerKey, EVP_PKEY* own) {
    // Done before the first check, so that a refused peer key cannot leave the secret of an
    // earlier agreement in place.
    WipeSecret();
    if (!own || peerKey.GetLength() == 0 || peerKey.GetLength() > kModulusBytes) return false;
    BIGNUM* peerNum = BN_bin2bn(peerKey.GetData(), static_cast<int>(peerKey.GetLength()), nullptr);
    // The peer's value must lie strictly between 1 and p - 1. In this
    // safe-prime group (p = 2q + 1) those two are the only values of small
    // order, so the range check is the whole check a key pair made for one
    // connection needs (as for the RFC 7919 groups); the library's subgroup
    // test would add a 2048-bit exponentiation to every connect.
    BIGNUM* limit = nullptr;
    // Subtracting 1 turns limit from p into p - 1, so the accepted values are 2 to p - 2. If the
    // conversion or the subtraction fails, the key is refused too.
    const bool inRange = peerNum && BN_hex2bn(&limit, kRFC3526Prime2048) && BN_sub_word(limit, 1) &&
                         BN_cmp(peerNum, BN_value_one()) > 0 && BN_cmp(peerNum, limit) < 0;
    BN_free(limit);
    EVP_PKEY* peer = inRange ? MakeGroup14Key(peerNum) : nullptr;
    BN_free(peerNum);
    bool ok = false;
    EVP_PKEY_CTX* ctx = peer ? EVP_PKEY_CTX_new_from_pkey(nullptr, own, nullptr) : nullptr;
    size_t len = 0;
    // The last argument 0 turns off the library's own check of the peer key, which makes the range
    // test above a precondition. The derive call with a null buffer only reports the size needed;
    // the second one writes the value.
    if (ctx && EVP_PKEY_derive_init(ctx) > 0 && EVP_PKEY_derive_set_peer_ex(ctx, peer, 0) > 0 &&
        EVP_PKEY_derive(ctx, nullptr, &len) > 0 && len > 0 && len <= kModulusBytes) {
        unsigned char shared[kModulusBytes];
        if (EVP_PKEY_derive(ctx, shared, &len) > 0 && len <= kModulusBytes) {
            // The library writes the value without leading zero bytes; the key
            // is always the full modulus size with the value at its start.
            m_secret.ReAlloc(kModulusBytes);
            m_secret.ClearBuffer();
            std::memcpy(m_secret.GetData(), shared, len);
            ok = true;
        }
        OPENSSL_cleanse(shared, sizeof shared);
    }
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(peer);
    if (!ok) WipeSecret();
    return ok;
}

// Fails when GetPublicKey has not been called yet, since m_keyPair is then null.
bool CVRDiffieHellman_2014::SetSecretKeyFromPublic(const CZQBuffer& peerKey) {
    return ComputeSecret(peerKey, m_keyPair);
}

bool CVRDiffieHellman_2014::SetSecretKeyFromExternalDH(const CZQBuffer& peerKey,
                                                       const CVRDiffieHellman_2014& other) {
    return ComputeSecret(peerKey, other.m_keyPair);
}

// ---------------------------------------------------------------------------
// Cipher base

CVRCrypt_Base::CVRCrypt_Base() = default;

CVRCrypt_Base::~CVRCrypt_Base() { delete m_dh; }

void CVRCrypt_Base::SetLegacyKeyAgreementAllowed(bool allowed) { gLegacyAllowed = allowed; }
bool CVRCrypt_Base::IsLegacyKeyAgreementAllowed() { return gLegacyAllowed; }

bool CVRCrypt_Base::IsDowngradeSettingValueAllowing(const CZQString& value) {
    return value == "1" || value.Compare("true", true) == 0 || value.Compare("yes", true) == 0;
}

// Sets the process-wide flag in both directions: a missing property or another value turns off a
// permission given earlier.
bool CVRCrypt_Base::ApplyDowngradeSetting(const CZQRegistryInd& settings) {
    CZQString value;
    bool allowed = settings.GetProperty(kMOXAllowInsecureDowngradeKey, value, 0) &&
                   IsDowngradeSettingValueAllowing(value);
    SetLegacyKeyAgreementAllowed(allowed);
    return allowed;
}

// Returns true when the 32-bit agreement must not go on, and in that case sets the diagnostic.
// Callers have to stop on true.
bool CVRCrypt_Base::RefuseLegacy() {
    if (gLegacyAllowed) return false;
    m_diagnostic = kMOXInsecureDowngradeRefusedText;
    return true;
}

// Makes m_dh a 32-bit agreement. If it holds the other kind, that object is deleted along with its
// key pair and secret; Ensure2014 does the same the other way round. Asking for one kind of public
// key therefore ends an agreement of the other kind that is in progress.
CVRDiffieHellman_Legacy* CVRCrypt_Base::EnsureLegacy() {
    auto* legacy = dynamic_cast<CVRDiffieHellman_Legacy*>(m_dh);
    if (!legacy) {
        delete m_dh;
        legacy = new CVRDiffieHellman_Legacy;
        m_dh = legacy;
    }
    return legacy;
}

CVRDiffieHellman_2014* CVRCrypt_Base::Ensure2014() {
    auto* dh = dynamic_cast<CVRDiffieHellman_2014*>(m_dh);
    if (!dh) {
        delete m_dh;
        dh = new CVRDiffieHellman_2014;
        m_dh = dh;
    }
    return dh;
}

uint32_t CVRCrypt_Base::GetPublicKey() {
    if (RefuseLegacy()) return 0;
    return EnsureLegacy()->GetPublicKey();
}

uint32_t CVRCrypt_Base::GetPrivateKey() const {
    auto* legacy = dynamic_cast<const CVRDiffieHellman_Legacy*>(m_dh);
    return legacy ? legacy->GetPrivateKey() : 0;
}

bool CVRCrypt_Base::SetPrivateAndPublicKeys(uint32_t privateKey) {
    if (RefuseLegacy()) return false;
    return EnsureLegacy()->SetPrivateAndPublicKeys(privateKey);
}

// Uses dynamic_cast rather than EnsureLegacy, because a newly made object would have no private
// key matching what the peer was sent. Without an existing 32-bit agreement it returns false and
// leaves the diagnostic as it was.
bool CVRCrypt_Base::SetSecretKeyFromPublic(uint32_t peerKey) {
    auto* legacy = dynamic_cast<CVRDiffieHellman_Legacy*>(m_dh);
    if (!legacy) return false;
    if (RefuseLegacy()) return false;
    if (legacy->SetSecretKeyFromPublic(peerKey)) {
        uint32_t secret = legacy->GetSecretKey();
        SetKey(secret);
        OPENSSL_cleanse(&secret, sizeof secret);
        // Success needs both the agreement and the cipher's own setup; a failure in either one
        // ends in the diagnostic below.
        if (InitFromSecretKey()) return true;
    }
    // The private key and the secret stay out of the diagnostic.
    char text[64];
    std::snprintf(text, sizeof text, "Arc4 op_pubkey (%u) refused", peerKey);
    m_diagnostic = text;
    return false;
}

void CVRCrypt_Base::GetPublicKey(CZQBuffer& out) { Ensure2014()->GetPublicKey(out); }

// The 2048-bit agreement must exist already, with its pair made by GetPublicKey; the object is not
// created here because a new one could not match the key the peer holds.
bool CVRCrypt_Base::SetSecretKeyFromPublic(const CZQBuffer& peerKey) {
    auto* dh = dynamic_cast<CVRDiffieHellman_2014*>(m_dh);
    if (dh && dh->SetSecretKeyFromPublic(peerKey)) {
        SetKey(dh->GetSecretKey());
        if (InitFromSecretKey()) return true;
    }
    m_diagnostic = "SetSecretKeyFromPublic failed.";
    return false;
}

// Lets two ciphers share one key exchange: the key pair comes from other, while the secret and the
// cipher key are set in this object. The other object is only read.
bool CVRCrypt_Base::SetSecretKeyFromExternalSPCrypt(const CZQBuffer& peerKey, CVRCrypt_Base& other) {
    auto* otherDH = dynamic_cast<CVRDiffieHellman_2014*>(other.m_dh);
    if (otherDH) {
        CVRDiffieHellman_2014* dh = Ensure2014();
        if (dh->SetSecretKeyFromExternalDH(peerKey, *otherDH)) {
            SetKey(dh->GetSecretKey());
            if (InitFromSecretKey()) return true;
        }
    }
    m_diagnostic = "SetSecretKeyFromExternalSPCrypt failed.";
    return false;
}

void CVRCrypt_Base::CopyKeys(const CVRCrypt_Base& other) {
    // The test against this has to come before the delete, otherwise the clone would be made from
    // a freed object.
    if (!other.m_dh || &other == this) return;
    delete m_dh;
    m_dh = other.m_dh->CloneWithSecretKey();
    // An agreement without a secret gives no key (never a key of zero bytes).
    if (!m_dh->IsEncryptionKeySet()) return;
    if (auto* legacy = dynamic_cast<CVRDiffieHellman_Legacy*>(m_dh)) {
        SetKey(legacy->GetSecretKey());
    } else if (auto* dh = dynamic_cast<CVRDiffieHellman_2014*>(m_dh)) {
        SetKey(dh->GetSecretKey());
    }
    InitFromSecretKey();
}

// Appends the plain length in clear as four little-endian bytes after the ciphertext. 300 bytes
// become 304, ending in 2C 01 00 00. A length of 0, or one beyond the buffer, means the whole
// buffer.
bool CVRCrypt_Base::EncryptBufferWithLength(CZQBuffer& buffer, uint32_t length, bool unused) {
    uint32_t avail = buffer.GetLength();
    if (length == 0 || length > avail) length = avail;
    if (!EncryptBuffer(buffer, length, unused)) return false;
    unsigned char le[4] = {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                           static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    try {
        buffer.AppendToBuffer(le, 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Reverses EncryptBufferWithLength. Empty input succeeds with length 0; input shorter than the
// four-byte trailer fails.
bool CVRCrypt_Base::DecryptBufferWithLength(CZQBuffer& buffer, uint32_t& length, bool unused) {
    length = 0;
    uint32_t total = buffer.GetLength();
    if (total == 0) return true;
    if (total < 4) return false;
    const uint8_t* tail = buffer.GetData() + total - 4;
    uint32_t plain = static_cast<uint32_t>(tail[0]) | static_cast<uint32_t>(tail[1]) << 8 |
                     static_cast<uint32_t>(tail[2]) << 16 | static_cast<uint32_t>(tail[3]) << 24;
    // The trailer comes from the data itself, so it is checked against what precedes it: in a
    // 304-byte buffer, 300 is accepted and 301 is refused. Since total is at least 4 here, the
    // subtraction cannot wrap.
    if (plain > total - 4) return false;
    // Handled apart because the AES DecryptBuffer takes a length of 0 as "the whole buffer" and
    // would then decrypt the trailer as if it were data.
    if (plain == 0) {
        buffer.FreeBuffer();
        return true;
    }
    if (!DecryptBuffer(buffer, plain, unused)) return false;
    length = plain;
    return true;
}

namespace {

// In place through a copy, for ciphers without a byte form of their own.
template <class Run>
bool ThroughBuffer(unsigned char* bytes, uint32_t length, Run run) {
    if (length == 0) return true;
    if (!bytes) return false;
    CZQBuffer copy;
    try {
        copy.AppendToBuffer(bytes, length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The result is copied back only when the cipher kept the size. Otherwise the caller's bytes
    // stay as they were, and the call fails.
    const bool ok = run(copy) && copy.GetAllocatedLength() == length;
    if (ok) std::memcpy(bytes, copy.GetData(), length);
    WipeAndFree(copy);
    return ok;
}

}  // namespace

bool CVRCrypt_Base::EncryptBytes(unsigned char* bytes, uint32_t length) {
    return ThroughBuffer(bytes, length, [&](CZQBuffer& b) { return EncryptBuffer(b, length, false); });
}

bool CVRCrypt_Base::DecryptBytes(unsigned char* bytes, uint32_t length) {
    return ThroughBuffer(bytes, length, [&](CZQBuffer& b) { return DecryptBuffer(b, length, false); });
}

// The base class has no piecewise form and reports failure; the AES class overrides this and
// EncryptPiece.
bool CVRCrypt_Base::DecryptPiece(unsigned char*, uint32_t, bool, uint64_t) { return false; }

bool CVRCrypt_Base::EncryptPiece(unsigned char*, uint32_t, bool, uint64_t) { return false; }

// Decrypts a copy, so the input stays as it is. The text is emptied first and stays empty when
// decryption fails; the copy is wiped because it holds the plain text.
bool CVRCrypt_Base::DecryptBufferToStr(const CZQBuffer& buffer, CZQString& text) {
    text.Empty(0);
    if (buffer.GetLength() == 0) return true;
    CZQBuffer copy;
    copy.AppendToBuffer(buffer.GetData(), buffer.GetLength());
    uint32_t n = 0;
    bool ok = DecryptBufferWithLength(copy, n, false);
    if (ok && n) text.SetFromUTF8WithLength(copy.GetData(), n);
    WipeAndFree(copy);
    return ok;
}

bool CVRCrypt_Base::GenerateRandomKeyBuffer(CZQBuffer& out, uint16_t bits) {
    // Rounds down to whole bytes with a minimum of one: 256 bits give 32 bytes, 12 bits give 1,
    // and 0 bits also give 1.
    uint32_t n = bits / 8;
    if (n == 0) n = 1;
    WipeAndFree(out);
    out.ReAlloc(n);
    if (RAND_bytes(out.GetData(), static_cast<int>(n)) != 1) {
        WipeAndFree(out);
        return false;
    }
    return true;
}

// Gives 40 lowercase hex digits, or an empty string when the digest fails.
void CVRCrypt_Base::GenerateSHA1(const void* bytes, uint32_t length, CZQString& out) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    out.Empty(0);
    if (EVP_Digest(bytes, length, digest, nullptr, EVP_sha1(), nullptr) != 1) return;
    AppendHex(digest, sizeof digest, out);
}

void CVRCrypt_Base::Bin2Hex(const void* bytes, int count, CZQString& out) {
    out.Empty(0);
    if (count < 1 || !bytes) return;
    AppendHex(static_cast<const unsigned char*>(bytes), static_cast<size_t>(count), out);
}

void CVRCrypt_Base::DEBUG_GetKeyAsString(CZQString& out) const { DEBUG_GetKeyAsString(GetKeyConst(), out); }

// Reports the length of the key and never its bytes, so the text can go into a log without
// exposing the key.
void CVRCrypt_Base::DEBUG_GetKeyAsString(const CZQBuffer& key, CZQString& out) {
    char text[32];
    if (key.GetLength() == 0)
        std::snprintf(text, sizeof text, "[no key]");
    else
        std::snprintf(text, sizeof text, "[%u-byte key]", key.GetLength());
    out = text;
}

// ---------------------------------------------------------------------------
// AES-256-OFB

CVRCrypt_AES256::CVRCrypt_AES256() {
    m_encryptCtx = EVP_CIPHER_CTX_new();
    m_decryptCtx = EVP_CIPHER_CTX_new();
}

CVRCrypt_AES256::~CVRCrypt_AES256() {
    // Must run before the contexts are freed, since it resets them.
    ForgetDerived();
    EVP_CIPHER_CTX_free(m_encryptCtx);
    EVP_CIPHER_CTX_free(m_decryptCtx);
    WipeAndFree(m_key);
    WipeAndFree(m_stream);
}

void CVRCrypt_AES256::ForgetDerived() {
    OPENSSL_cleanse(m_derivedKey, sizeof m_derivedKey);
    OPENSSL_cleanse(m_derivedIV, sizeof m_derivedIV);
    m_derived = false;
    WipeAndFree(m_stream);
    m_streamLength = 0;
    // The contexts drop the old key schedule.
    if (m_encryptHoldsKey && m_encryptCtx) EVP_CIPHER_CTX_reset(m_encryptCtx);
    if (m_decryptHoldsKey && m_decryptCtx) EVP_CIPHER_CTX_reset(m_decryptCtx);
    m_encryptHoldsKey = m_decryptHoldsKey = false;
    // The runs stop before m_ofb is wiped, because a run may own a CVRAesOfbAhead that was built
    // from m_ofb and works on its own thread.
    m_receiveRun.Stop();
    m_sendRun.Stop();
    m_ofb.Wipe();
}

CVRCrypt_AES256::PieceRun::~PieceRun() { EVP_CIPHER_CTX_free(ctx); }

// Ends the run but keeps ctx allocated for the next one. Later pieces fail until a call with first
// set starts a new run.
void CVRCrypt_AES256::PieceRun::Stop() {
    ahead.reset();
    if (ctx) EVP_CIPHER_CTX_reset(ctx);
    ctxStarted = running = false;
    at.Wipe();
    atStarted = false;
}

// Drops what was derived from the old key before storing the new one; derivation itself waits
// until first use. Null or empty input leaves no key, and encryption then fails in DeriveKeyAndIV.
void CVRCrypt_AES256::ReplaceKey(const void* bytes, uint32_t n) {
    ForgetDerived();
    WipeAndFree(m_key);
    if (bytes && n) m_key.AppendToBuffer(bytes, n);
}

void CVRCrypt_AES256::SetKey(const CZQBuffer& key) {
    // ReplaceKey wipes m_key before it copies, so passing the object's own key would erase it.
    if (&key == &m_key) return;
    ReplaceKey(key.GetData(), key.GetLength());
}

void CVRCrypt_AES256::SetKey(const CZQString& key) { ReplaceKey(key.GetSafeStringPtr(), key.GetLength()); }

void CVRCrypt_AES256::SetKey(uint32_t key) {
    // Fixed little-endian order, so both ends get the same key bytes on any processor: 15625
    // (0x3D09) becomes 09 3D 00 00.
    unsigned char le[4] = {static_cast<unsigned char>(key), static_cast<unsigned char>(key >> 8),
                           static_cast<unsigned char>(key >> 16), static_cast<unsigned char>(key >> 24)};
    ReplaceKey(le, 4);
    OPENSSL_cleanse(le, sizeof le);
}

bool CVRCrypt_AES256::DeriveKeyAndIV(unsigned char key[32], unsigned char iv[16]) const {
    // No key means no encryption: never derive one from nothing.
    if (m_key.GetLength() == 0) return false;
    // Each SHA-1 block gives 20 bytes after 14 rounds of hashing, and 48 are needed. The key takes
    // block 1 and 12 bytes of block 2; the IV takes the other 8 bytes of block 2 and 8 of block 3.
    // The return value is the key length, hence the test for 32.
    int n = EVP_BytesToKey(EVP_aes_256_ofb(), EVP_sha1(), kKeySalt, m_key.GetData(),
                           static_cast<int>(m_key.GetLength()), kKeyIterations, key, iv);
    return n == 32;
}

// Derives once per key. It also gives m_ofb its key, so it has to succeed before m_ofb is used.
bool CVRCrypt_AES256::EnsureDerived() {
    if (!m_derived) {
        if (!DeriveKeyAndIV(m_derivedKey, m_derivedIV)) return false;
        m_derived = true;
        m_ofb.SetKey(m_derivedKey);
    }
    return true;
}

// Puts a context at the start of the key stream. holdsKey is set only after a full setup
// succeeded, so a failed one is repeated in full next time.
bool CVRCrypt_AES256::StartContext(EVP_CIPHER_CTX* ctx, bool encrypt, bool& holdsKey) {
    if (!ctx || !EnsureDerived()) return false;
    const int enc = encrypt ? 1 : 0;
    // With the key schedule in place only the IV is set again, which also
    // restarts the key stream.
    if (holdsKey) return EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, m_derivedIV, enc) == 1;
    holdsKey = EVP_CipherInit_ex(ctx, EVP_aes_256_ofb(), nullptr, m_derivedKey, m_derivedIV, enc) == 1;
    return holdsKey;
}

bool CVRCrypt_AES256::AES256_EncryptInit() { return StartContext(m_encryptCtx, true, m_encryptHoldsKey); }

bool CVRCrypt_AES256::AES256_DecryptInit() { return StartContext(m_decryptCtx, false, m_decryptHoldsKey); }

namespace {

// p ^= k over n bytes: 64 bytes a step in vector registers where the
// processor has them (every x86-64 has SSE2), 8 at a time otherwise.
void XorBytes(unsigned char* p, const unsigned char* k, size_t n) {
    // The three loops share i and pass the remainder on. For 100 bytes, one vector step covers 64,
    // four 8-byte steps reach 96, and the last loop does 4 single bytes. The unaligned loads and
    // the memcpy calls allow p and k to have any alignment.
    size_t i = 0;
#ifdef __SSE2__
    for (; i + 64 <= n; i += 64) {
        __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
        __m128i a2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 32));
        __m128i a3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 48));
        a0 = _mm_xor_si128(a0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + i)));
        a1 = _mm_xor_si128(a1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + i + 16)));
        a2 = _mm_xor_si128(a2, _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + i + 32)));
        a3 = _mm_xor_si128(a3, _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + i + 48)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), a0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 16), a1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 32), a2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 48), a3);
    }
#endif
    for (; i + 8 <= n; i += 8) {
        uint64_t a, b;
        std::memcpy(&a, p + i, 8);
        std::memcpy(&b, k + i, 8);
        a ^= b;
        std::memcpy(p + i, &a, 8);
    }
    for (; i < n; ++i) p[i] ^= k[i];
}

}  // namespace

bool CVRCrypt_AES256::Run(CZQBuffer& buffer, uint32_t length, bool encrypt) {
    uint32_t avail = buffer.GetLength();
    if (avail > buffer.GetAllocatedLength()) avail = buffer.GetAllocatedLength();
    if (encrypt) {
        // Encryption cuts an oversized length down to what is there, while decryption refuses it,
        // because missing ciphertext means that the input is incomplete.
        if (length == 0 || length > avail) length = avail;
    } else {
        if (length > avail) return false;
        if (length == 0) length = avail;
    }
    // Comes before the buffer is resized, so a missing key or a lack of memory for the stream
    // leaves the caller's data as it was. It runs for empty input too, which therefore still needs
    // a key.
    if (!GrowStream(length < kStreamCacheBytes ? length : kStreamCacheBytes)) return false;
    try {
        // Cuts the buffer to the processed length; in DecryptBufferWithLength this removes the
        // four-byte trailer.
        if (buffer.GetAllocatedLength() != length) buffer.ReAlloc(length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return Apply(buffer.GetData(), length);
}

// OFB: both directions XOR the same key stream.
bool CVRCrypt_AES256::DecryptBytes(unsigned char* bytes, uint32_t length) {
    if (length == 0) return true;
    if (!bytes || !GrowStream(length < kStreamCacheBytes ? length : kStreamCacheBytes)) return false;
    return Apply(bytes, length);
}

bool CVRCrypt_AES256::EncryptBytes(unsigned char* bytes, uint32_t length) { return DecryptBytes(bytes, length); }

bool CVRCrypt_AES256::DecryptPiece(unsigned char* bytes, uint32_t length, bool first, uint64_t total) {
    return RunPiece(m_receiveRun, bytes, length, first, total);
}

bool CVRCrypt_AES256::EncryptPiece(unsigned char* bytes, uint32_t length, bool first, uint64_t total) {
    return RunPiece(m_sendRun, bytes, length, first, total);
}

// Handles the next piece of a long transfer in place, with run.done holding the position in the
// key stream. Pieces must arrive in order, the first one with first set. A total of 0 means that
// the length is unknown. After a failure the start of the piece may already have been XORed, so it
// must not be used.
bool CVRCrypt_AES256::RunPiece(PieceRun& run, unsigned char* bytes, uint32_t length, bool first,
                               uint64_t total) {
    if (first) {
        run.ahead.reset();
        run.done = 0;
        run.total = total;
        run.ctxStarted = false;
        run.atStarted = false;
        // Fills the kept stream to its full size at once. Its length is the point where the run
        // goes over to its own stream, and that point must not move between pieces; a key change,
        // which does empty the kept stream, stops the runs.
        run.running = GrowStream(kStreamCacheBytes);
    }
    if (!run.running || (length && !bytes)) return false;
    // The difference cannot wrap, because this test keeps done at or below total. With a total of
    // 100 and 90 done, a piece of 10 passes and one of 11 ends the run.
    if (run.total && length > run.total - run.done) {
        // Longer than the run said it is.
        run.Stop();
        return false;
    }
    // A piece may cross the end of the kept stream. If that held 65536 bytes, a 1000-byte piece at
    // position 65000 would take 536 bytes from it and leave 464 for the code below.
    if (run.done < m_streamLength && length) {
        const uint32_t left = static_cast<uint32_t>(m_streamLength - run.done);
        const uint32_t n = length < left ? length : left;
        XorBytes(bytes, m_stream.GetData() + run.done, n);
        run.done += n;
        bytes += n;
        length -= n;
    }
    if (length == 0) return true;
    // Past the kept stream: OFB's next block is the encryption of the one
    // before, and the run keeps its place inside a block between calls.
    if (UseOwnStream()) {
        if (!run.atStarted) {
            if (m_streamLength < 16 || m_streamLength % 16 != 0) {
                run.running = false;
                return false;
            }
            // Only a stream of whole 16-byte blocks ends in a complete feedback block. With 8192
            // bytes kept, bytes 8176 to 8191 lead to the block that starts at 8192.
            run.at.StartAfter(m_stream.GetData() + m_streamLength - 16);
            run.atStarted = true;
            // A long run of known length gets a helper that covers exactly the bytes after the
            // kept stream. When it cannot be allocated or does not start, m_ofb.Xor does the work
            // from the same position. An unknown total of 0 never gets here.
            if (run.total > m_streamLength + kAheadFrom) {
                run.ahead.reset(new (std::nothrow) CVRAesOfbAhead(m_ofb, run.at, run.total - m_streamLength));
                if (run.ahead && !run.ahead->Started()) run.ahead.reset();
            }
        }
        if (run.ahead) {
            run.ahead->Xor(bytes, length);
            // Its thread ends with the run.
            if (run.ahead->Left() == 0) run.ahead.reset();
        } else {
            m_ofb.Xor(run.at, bytes, length);
        }
        run.done += length;
        return true;
    }
    if (!run.ctxStarted) {
        // The run has a context of its own because m_encryptCtx is repositioned for other buffers,
        // which would lose the run's place between two pieces. It encrypts in both directions,
        // since OFB only needs the key stream.
        if (!run.ctx) run.ctx = EVP_CIPHER_CTX_new();
        run.ctxStarted = run.ctx && m_streamLength >= 16 && m_streamLength % 16 == 0 &&
                         EVP_CipherInit_ex(run.ctx, EVP_aes_256_ofb(), nullptr, m_derivedKey,
                                           m_stream.GetData() + m_streamLength - 16, 1) == 1;
        if (!run.ctxStarted) {
            run.running = false;
            return false;
        }
    }
    int outl = 0;
    if (EVP_CipherUpdate(run.ctx, bytes, &outl, bytes, static_cast<int>(length)) != 1 ||
        static_cast<uint32_t>(outl) != length) {
        EVP_CIPHER_CTX_reset(run.ctx);
        run.ctxStarted = run.running = false;
        return false;
    }
    run.done += length;
    return true;
}

bool CVRCrypt_AES256::Apply(unsigned char* bytes, uint32_t length) {
    // The part beyond the kept stream goes first, as it is the step that can fail; in that case
    // the first cached bytes are still unchanged.
    const uint32_t cached = length < m_streamLength ? length : m_streamLength;
    // Beyond the kept stream the key stream goes on through the context,
    // in place: OFB's next block is the encryption of the one before, so a
    // context started at the kept stream's last block continues it.
    if (length > cached && !ContinueStream(bytes + cached, length - cached)) return false;
    XorBytes(bytes, m_stream.GetData(), cached);
    return true;
}

bool CVRCrypt_AES256::ContinueStream(unsigned char* bytes, uint32_t length) {
    if (m_streamLength >= 16 && m_streamLength % 16 == 0 && UseOwnStream()) {
        CVRAesOfbStream::Position at;
        at.StartAfter(m_stream.GetData() + m_streamLength - 16);
        m_ofb.Xor(at, bytes, length);
        return true;
    }
    EVP_CIPHER_CTX* ctx = m_encryptCtx;
    if (m_streamLength < 16 || m_streamLength % 16 != 0 || !AES256_EncryptInit()) return false;
    // AES256_EncryptInit has just set the derived IV; this replaces it with the last kept block
    // and leaves the key schedule in place.
    bool ok = EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, m_stream.GetData() + m_streamLength - 16, 1) == 1;
    // EVP_CipherUpdate takes its length as an int, which a 32-bit length can exceed. 3 GiB are
    // done in three steps of 1 GiB, and the context carries the feedback block from one to the
    // next.
    const uint32_t kStep = 1u << 30;
    for (uint32_t done = 0; ok && done < length;) {
        const uint32_t step = length - done < kStep ? length - done : kStep;
        int outl = 0;
        ok = EVP_CipherUpdate(ctx, bytes + done, &outl, bytes + done, static_cast<int>(step)) == 1 &&
             static_cast<uint32_t>(outl) == step;
        done += step;
    }
    int fin = 0;
    unsigned char tail[32];
    // OFB has no padding, so the final call must add no bytes; anything else counts as a failure.
    ok = ok && EVP_CipherFinal_ex(ctx, tail, &fin) == 1 && fin == 0;
    if (!ok) {
        // A context in an unknown state is set up afresh next time.
        EVP_CIPHER_CTX_reset(ctx);
        m_encryptHoldsKey = false;
    }
    return ok;
}

// Makes the kept stream at least length bytes long. Callers pass at most kStreamCacheBytes,
// otherwise the cap below would leave the stream too short. With no stream yet, even a length of 0
// builds one.
bool CVRCrypt_AES256::GrowStream(uint32_t length) {
    if (m_streamLength && length <= m_streamLength) return true;
    // Doubling keeps rebuilds rare, as each one starts again from the IV. A first request for
    // 20000 bytes goes 8192, 16384, 32768, unless the cap is lower.
    uint32_t grown = m_streamLength ? m_streamLength : 8192;
    while (grown < length) grown *= 2;
    if (grown > kStreamCacheBytes) grown = kStreamCacheBytes;
    // The stream is the encryption of zeros from the IV, made in place.
    CZQBuffer stream;
    const bool own = EnsureDerived() && UseOwnStream();
    bool ok = own || AES256_EncryptInit();
    try {
        if (ok) {
            stream.ReAlloc(grown);
            std::memset(stream.GetData(), 0, grown);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok && own) {
        CVRAesOfbStream::Position at;
        // The IV takes the place of the block before the first one, so the stream begins with the
        // encrypted IV, just as the library's context does.
        at.StartAfter(m_derivedIV);
        m_ofb.Xor(at, stream.GetData(), grown);
    } else if (ok) {
        int outl = 0, fin = 0;
        unsigned char tail[32];
        ok = EVP_CipherUpdate(m_encryptCtx, stream.GetData(), &outl, stream.GetData(), static_cast<int>(grown)) == 1 &&
             static_cast<uint32_t>(outl) == grown && EVP_CipherFinal_ex(m_encryptCtx, tail, &fin) == 1 && fin == 0;
        if (!ok) {
            EVP_CIPHER_CTX_reset(m_encryptCtx);
            m_encryptHoldsKey = false;
        }
    }
    if (!ok) {
        WipeAndFree(stream);
        return false;
    }
    // The old stream is replaced only once the new one is complete, so a failed growth leaves the
    // shorter stream and its length usable.
    WipeAndFree(m_stream);
    m_stream.StealContentsFrom(stream);
    m_streamLength = grown;
    return true;
}

bool CVRCrypt_AES256::EncryptBuffer(CZQBuffer& buffer, uint32_t length, bool) { return Run(buffer, length, true); }

bool CVRCrypt_AES256::DecryptBuffer(CZQBuffer& buffer, uint32_t length, bool) { return Run(buffer, length, false); }

// Type 1 is the one known cipher; other values give null, which callers must check. The caller
// owns the object.
CVRCrypt_Base* CVRCrypt_Factory::EncryptionClassFactory(int type) {
    if (type == 1) return new CVRCrypt_AES256;
    return nullptr;
}
