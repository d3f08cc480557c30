/*
 * Wraps RSA keys from OpenSSL and uses them to agree on a 32-byte session key. The client encrypts
 * a random key with the server's public key, the server decrypts it and signs its SHA-256 digest,
 * and the client accepts the key only if the digest recovered from that signature matches its own.
 * An RSA object works as either the public or the private side: encrypting and recovering signed
 * text need the public one, decrypting and signing the private one. Keys travel as text of date,
 * exponent and modulus, and the fingerprint is a hash of that text. Buffers that held keys or
 * plain text are mostly emptied through Wipe, so callers should pass distinct objects for input
 * and output.
 */
#include "protocol/CVRPublicKeyCrypt.h"

#include "foundation/text/CZQBase64.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Clears the whole allocation, not just the used length, so bytes left from longer earlier
// contents go too. The clearing must come before FreeBuffer, which gives the memory away.
// OPENSSL_cleanse is used because a plain memset before a free may be optimised out.
void Wipe(CZQBuffer& b) {
    if (b.GetData() && b.GetAllocatedLength()) OPENSSL_cleanse(b.GetData(), b.GetAllocatedLength());
    b.FreeBuffer();
}

// Replaces the contents of out. Because out is wiped first, bytes must not point into out itself.
// With n of 0, out ends up empty.
void SetBytes(CZQBuffer& out, const unsigned char* bytes, size_t n) {
    Wipe(out);
    if (n) out.AppendToBuffer(bytes, static_cast<uint32_t>(n));
}

// Splits at commas outside double quotes; the quotes themselves are dropped,
// and blanks around a field are trimmed.
std::vector<std::string> SplitKeyText(const char* text) {
    // Starting with one field means the result is never empty, so LoadKey may read fields[0] even
    // for an empty text. For example, 5,"AB", CD gives the three fields 5, AB and CD, and two
    // adjacent commas give an empty field between them.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (const char* p = text; *p; ++p) {
        // A quote only toggles the state, so after an unclosed quote the rest of the text, commas
        // included, stays in one field.
        if (*p == '"')
            quoted = !quoted;
        else if (*p == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += *p;
    }
    for (auto& f : fields) {
        size_t a = f.find_first_not_of(" \t\r\n");
        size_t b = f.find_last_not_of(" \t\r\n");
        // A field of blanks only has no first non-blank character; it becomes empty instead of
        // calling substr with npos, which would throw.
        f = a == std::string::npos ? std::string() : f.substr(a, b - a + 1);
    }
    return fields;
}

void Base64Of(const unsigned char* bytes, uint32_t n, CZQString& out) {
    // The vector is zero-filled and one longer than the encoded text, which leaves room for the
    // terminator that the assignment to out relies on.
    std::vector<char> text(Base64::EncodedLength(n) + 1);
    Base64::EncodeBytes(bytes, n, text.data());
    out = text.data();
}

const char kHexDigits[] = "0123456789abcdef";

}  // namespace

// ---------------------------------------------------------------------------

CVRPublicKeyCryptBase::~CVRPublicKeyCryptBase() = default;

// Recovers the signed bytes with the public key and compares them directly with the expected ones.
// An empty expected value is refused, and the lengths must match first because the comparison
// reads expected.GetLength() bytes from both buffers. CRYPTO_memcmp takes the same time wherever
// the first difference lies.
bool CVRPublicKeyCryptBase::VerifySignature(const CZQBuffer& signature, const CZQBuffer& expected) {
    CZQBuffer signedText;
    if (!GetSignedText(signature, signedText)) return false;
    bool ok = expected.GetLength() != 0 && signedText.GetLength() == expected.GetLength() &&
              CRYPTO_memcmp(signedText.GetData(), expected.GetData(), expected.GetLength()) == 0;
    Wipe(signedText);
    return ok;
}

void CVRPublicKeyCryptBase::GetLibVersion(CZQString& out) { out = OpenSSL_version(OPENSSL_VERSION); }

// ---------------------------------------------------------------------------

CVRPublicKeyCrypt_RSA::CVRPublicKeyCrypt_RSA(bool publicKeySide) : m_publicSide(publicKeySide) {}

// The object owns one reference to its key; EVP_PKEY_free accepts null, so an object that never
// got a key needs no check.
CVRPublicKeyCrypt_RSA::~CVRPublicKeyCrypt_RSA() { EVP_PKEY_free(m_key); }

int CVRPublicKeyCrypt_RSA::GetRSABufferSize() const { return m_key ? EVP_PKEY_get_size(m_key) : 0; }

// Tells whether n input bytes fit into one RSA block under the current padding. With a 256-byte
// modulus, PKCS1 takes up to 244 bytes, OAEP up to 214, and no padding exactly 256, since nothing
// would fill a shorter block.
bool CVRPublicKeyCrypt_RSA::IsBufferLargeEnough(int n) const {
    int size = GetRSABufferSize();
    switch (m_padding) {
    case kPaddingPKCS1: return n < size - 11;
    case kPaddingNone: return n == size;
    case kPaddingOAEP: return n < size - 41;
    default: return false;
    }
}

// Sizes out to one full RSA block, the length of every RSA ciphertext, then checks that the input
// fits. When the input is too long, out has already been replaced, so its contents mean nothing
// after a false return.
bool CVRPublicKeyCrypt_RSA::PrepareOutBuffer(const CZQBuffer& in, CZQBuffer& out) const {
    int size = GetRSABufferSize();
    if (size <= 0) return false;
    Wipe(out);
    out.ReAlloc(static_cast<uint32_t>(size));
    return IsBufferLargeEnough(static_cast<int>(in.GetLength()));
}

bool CVRPublicKeyCrypt_RSA::GenerateKeyPair() {
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    BIGNUM* e = BN_new();
    if (ctx && e && BN_set_word(e, kPublicExponent) && EVP_PKEY_keygen_init(ctx) > 0 &&
        EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, kKeyBits) > 0 && EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx, e) > 0) {
        if (EVP_PKEY_generate(ctx, &key) <= 0) key = nullptr;
    }
    BN_free(e);
    EVP_PKEY_CTX_free(ctx);
    // On failure the earlier key and its date stay untouched; the old key is released only once a
    // new one exists.
    if (!key) return false;
    EVP_PKEY_free(m_key);
    m_key = key;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    double seconds = static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    // Moves the Unix time onto the date class's own epoch. This date becomes the first field of
    // the key text, so it also enters the fingerprint.
    m_keyDate.SetBaseDateTimeFromDouble(CVRBaseDateTime::kUnixEpochSeconds + seconds);
    return true;
}

bool CVRPublicKeyCrypt_RSA::Encrypt(const CZQBuffer& in, CZQBuffer& out) {
    if (!m_publicSide || !m_key) return false;
    if (!PrepareOutBuffer(in, out)) return false;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, m_key, nullptr);
    // outLen goes in as the room available and comes back as the bytes written. A ciphertext
    // always fills the modulus size, hence the final comparison.
    size_t outLen = out.GetLength();
    bool ok = ctx && EVP_PKEY_encrypt_init(ctx) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx, m_padding) > 0 &&
              EVP_PKEY_encrypt(ctx, out.GetData(), &outLen, in.GetData(), in.GetLength()) > 0;
    EVP_PKEY_CTX_free(ctx);
    return ok && outLen == out.GetLength();
}

// Decrypts exactly one block, so the input must be as long as the modulus; longer data goes
// through DecryptLongBuffer. The plain length is known only afterwards, so out starts at full
// block size and is cut down to it.
bool CVRPublicKeyCrypt_RSA::Decrypt(const CZQBuffer& in, CZQBuffer& out) {
    if (m_publicSide || !m_key) return false;
    int size = GetRSABufferSize();
    if (static_cast<int>(in.GetLength()) != size) return false;
    Wipe(out);
    out.ReAlloc(static_cast<uint32_t>(size));
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, m_key, nullptr);
    size_t outLen = out.GetLength();
    bool ok = ctx && EVP_PKEY_decrypt_init(ctx) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx, m_padding) > 0 &&
              EVP_PKEY_decrypt(ctx, out.GetData(), &outLen, in.GetData(), in.GetLength()) > 0;
    EVP_PKEY_CTX_free(ctx);
    if (!ok) return false;
    // An empty plain text is a valid result: out is emptied and the call still succeeds.
    if (outLen == 0)
        Wipe(out);
    else
        out.ReAlloc(static_cast<uint32_t>(outLen));
    return true;
}

bool CVRPublicKeyCrypt_RSA::Sign(const CZQBuffer& in, CZQBuffer& out) {
    if (m_publicSide || !m_key) return false;
    int size = GetRSABufferSize();
    // The padding takes at least 11 bytes of the block. The 32-byte digest that
    // ReceiveEncryptedKey signs fits easily into a 256-byte one.
    if (in.GetLength() == 0 || static_cast<int>(in.GetLength()) >= size - 11) return false;
    Wipe(out);
    out.ReAlloc(static_cast<uint32_t>(size));
    // PKCS #1 v1.5 type 1 padding of the bytes themselves (no digest-info).
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, m_key, nullptr);
    size_t outLen = out.GetLength();
    bool ok = ctx && EVP_PKEY_sign_init(ctx) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0 &&
              EVP_PKEY_sign(ctx, out.GetData(), &outLen, in.GetData(), in.GetLength()) > 0;
    EVP_PKEY_CTX_free(ctx);
    return ok && outLen == out.GetLength();
}

// Undoes Sign with the public key: it strips the type 1 padding and returns the bytes that were
// signed. It does not judge them; VerifySignature compares them with what the caller expects.
bool CVRPublicKeyCrypt_RSA::GetSignedText(const CZQBuffer& signature, CZQBuffer& out) {
    if (!m_publicSide || !m_key) return false;
    int size = GetRSABufferSize();
    if (static_cast<int>(signature.GetLength()) != size) return false;
    Wipe(out);
    out.ReAlloc(static_cast<uint32_t>(size));
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, m_key, nullptr);
    size_t outLen = out.GetLength();
    bool ok = ctx && EVP_PKEY_verify_recover_init(ctx) > 0 &&
              EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0 &&
              EVP_PKEY_verify_recover(ctx, out.GetData(), &outLen, signature.GetData(), signature.GetLength()) > 0;
    EVP_PKEY_CTX_free(ctx);
    if (!ok || outLen == 0) return false;
    out.ReAlloc(static_cast<uint32_t>(outLen));
    return true;
}

// Cuts the input into blocks that OAEP can hold and appends one full-size ciphertext per block.
// With a 256-byte modulus, 500 bytes are split into 214, 214 and 72 and give 768 bytes. Empty
// input gives empty output and succeeds.
bool CVRPublicKeyCrypt_RSA::EncryptLongBuffer(const CZQBuffer& in, CZQBuffer& out) {
    if (!m_publicSide || !m_key) return false;
    Wipe(out);
    uint32_t total = in.GetLength();
    if (total == 0) return true;
    int size = GetRSABufferSize();
    uint32_t block = static_cast<uint32_t>(size - 42);  // largest OAEP input: 214 for 2048 bits
    // Must come before the loop: a modulus this small leaves a block of zero or a wrapped value,
    // and a zero block would never advance pos.
    if (size <= 42) return false;
    CZQBuffer piece, cipher;
    bool ok = true;
    for (uint32_t pos = 0; ok && pos < total; pos += block) {
        uint32_t n = total - pos < block ? total - pos : block;
        SetBytes(piece, in.GetData() + pos, n);
        ok = Encrypt(piece, cipher);
        if (ok) out.AppendToBuffer(cipher.GetData(), cipher.GetLength());
    }
    Wipe(piece);
    // One failed piece discards the whole result, so callers never see a truncated ciphertext.
    if (!ok) Wipe(out);
    return ok;
}

// Reverses EncryptLongBuffer block by block. pos never passes the input length, so the unsigned
// subtraction in the loop condition cannot wrap: 600 bytes with 256-byte blocks leave 600, 344 and
// then 88, which ends the loop after two blocks.
bool CVRPublicKeyCrypt_RSA::DecryptLongBuffer(const CZQBuffer& in, CZQBuffer& out) {
    if (m_publicSide || !m_key) return false;
    Wipe(out);
    int size = GetRSABufferSize();
    if (size <= 0) return false;
    uint32_t block = static_cast<uint32_t>(size);
    CZQBuffer piece, plain;
    bool ok = true;
    // A trailing partial block is ignored.
    for (uint32_t pos = 0; ok && in.GetLength() - pos >= block; pos += block) {
        SetBytes(piece, in.GetData() + pos, block);
        ok = Decrypt(piece, plain);
        if (ok && plain.GetLength()) out.AppendToBuffer(plain.GetData(), plain.GetLength());
    }
    Wipe(plain);
    // Wipes the pieces already decrypted, so a failure partway leaves no partial plain text.
    if (!ok) Wipe(out);
    return ok;
}

void CVRPublicKeyCrypt_RSA::GetStringFromBigNum(const BIGNUM* number, CZQString& out) {
    out.Empty(0);
    if (!number) return;
    // OpenSSL's text of whole bytes, as the server writes its keys (the
    // fingerprint is taken over this text).
    char* hex = BN_bn2hex(number);
    if (hex) {
        out = hex;
        OPENSSL_free(hex);
    }
}

// Parses hexadecimal text into a new number that the caller must free. On success the number
// previously in *out is freed, so *out must be null or a valid BIGNUM; on failure it is unchanged.
bool CVRPublicKeyCrypt_RSA::GetBigNumFromString(BIGNUM** out, const CZQString& text) {
    if (!out || text.IsEmpty()) return false;
    BIGNUM* n = nullptr;
    int used = BN_hex2bn(&n, text.GetSafeStringPtr());
    // BN_hex2bn stops at the first character that is not a hex digit and returns how many it used.
    // Comparing that with the length refuses trailing junk: 12G4 uses 2 of 4 characters.
    if (used <= 0 || static_cast<uint32_t>(used) != text.GetLength()) {
        BN_free(n);
        return false;
    }
    BN_free(*out);
    *out = n;
    return true;
}

namespace {

// Writes date, exponent and modulus separated by commas, the order LoadKey reads. A null number
// leaves its field empty. Any change of format here also changes every fingerprint.
void KeyText(const CVRBaseDateTime& date, const BIGNUM* exponent, const BIGNUM* modulus, CZQString& out) {
    out.Empty(0);
    out += date.GetDateTimeAsDouble();
    CZQString e, n;
    CVRPublicKeyCrypt_RSA::GetStringFromBigNum(exponent, e);
    CVRPublicKeyCrypt_RSA::GetStringFromBigNum(modulus, n);
    out += ",";
    out += e;
    out += ",";
    out += n;
}

}  // namespace

void CVRPublicKeyCrypt_RSA::GetPublicKeyString(CZQString& out) const {
    BIGNUM* e = nullptr;
    BIGNUM* n = nullptr;
    if (m_key) {
        // EVP_PKEY_get_bn_param allocates a number when given a null pointer, so both must be
        // freed below; if a call fails the pointer stays null and the field is empty.
        EVP_PKEY_get_bn_param(m_key, OSSL_PKEY_PARAM_RSA_E, &e);
        EVP_PKEY_get_bn_param(m_key, OSSL_PKEY_PARAM_RSA_N, &n);
    }
    KeyText(m_keyDate, e, n, out);
    BN_free(e);
    BN_free(n);
}

void CVRPublicKeyCrypt_RSA::GetPrivateKeyString(CZQString& out) const {
    BIGNUM* d = nullptr;
    BIGNUM* n = nullptr;
    if (m_key) {
        EVP_PKEY_get_bn_param(m_key, OSSL_PKEY_PARAM_RSA_D, &d);
        EVP_PKEY_get_bn_param(m_key, OSSL_PKEY_PARAM_RSA_N, &n);
    }
    KeyText(m_keyDate, d, n, out);
    // The private exponent is cleared before its memory is released; the modulus is public and
    // needs no clearing.
    BN_clear_free(d);
    BN_free(n);
}

// Reads the text made by KeyText. The second field is the public exponent or, when privateKey is
// set, the private one, so the variable named exponent has either meaning below.
bool CVRPublicKeyCrypt_RSA::LoadKey(const CZQString& text, bool privateKey) {
    std::vector<std::string> fields = SplitKeyText(text.GetSafeStringPtr());
    // The first field is the key pair's generation date. The holder takes it
    // before the numbers are checked, so that a key it refuses still tells
    // when it says it was made.
    char* end = nullptr;
    const double seconds = std::strtod(fields[0].c_str(), &end);
    // strtod leaves end at the start when it finds no number, which tells a missing date from a
    // date of 0.
    if (end != fields[0].c_str())
        m_keyDate.SetBaseDateTimeFromDouble(seconds);
    else
        m_keyDate.UnsetDateTime();
    if (fields.size() < 3) return false;
    BIGNUM* exponent = nullptr;
    BIGNUM* modulus = nullptr;
    BIGNUM* e = BN_new();
    bool ok = GetBigNumFromString(&exponent, CZQString(fields[1].c_str())) &&
              GetBigNumFromString(&modulus, CZQString(fields[2].c_str())) && e &&
              BN_num_bits(modulus) >= kKeyBits && BN_is_odd(modulus);
    // The private text carries no public exponent, so the fixed one is assumed and then tested
    // against d.
    if (privateKey && ok) ok = BN_set_word(e, kPublicExponent) == 1;
    if (!privateKey && ok) ok = BN_copy(e, exponent) != nullptr && BN_is_odd(e) && !BN_is_one(e);

    // A private key text holds only d and n: check that e = 113 matches.
    if (ok && privateKey) {
        BN_CTX* bctx = BN_CTX_new();
        BIGNUM* m = BN_new();
        BIGNUM* c = BN_new();
        // Raises 2 to e and the result to d; only a matching pair brings back 2. This refuses a d
        // that belongs to another modulus or exponent before a key object is built.
        ok = bctx && m && c && BN_set_word(m, 2) && BN_mod_exp(c, m, e, modulus, bctx) &&
             BN_mod_exp(c, c, exponent, modulus, bctx) && BN_cmp(c, m) == 0;
        BN_free(m);
        BN_clear_free(c);
        BN_CTX_free(bctx);
    }

    EVP_PKEY* key = nullptr;
    if (ok) {
        OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
        OSSL_PARAM* params = nullptr;
        EVP_PKEY_CTX* ctx = nullptr;
        if (bld && OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, modulus) &&
            OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, e) &&
            (!privateKey || OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_D, exponent)) &&
            (params = OSSL_PARAM_BLD_to_param(bld)) != nullptr &&
            (ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr)) != nullptr &&
            EVP_PKEY_fromdata_init(ctx) > 0) {
            if (EVP_PKEY_fromdata(ctx, &key, privateKey ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params) <= 0)
                key = nullptr;
        }
        EVP_PKEY_CTX_free(ctx);
        OSSL_PARAM_free(params);
        OSSL_PARAM_BLD_free(bld);
    }
    // May hold the private exponent, so it is cleared whichever kind of key was loaded.
    BN_clear_free(exponent);
    BN_free(modulus);
    BN_free(e);
    if (!key) return false;
    // The old key is replaced only after the new one was built; a refused text leaves it in place.
    EVP_PKEY_free(m_key);
    m_key = key;
    return true;
}

bool CVRPublicKeyCrypt_RSA::SetPublicKeyFromString(const CZQString& text) { return LoadKey(text, false); }

bool CVRPublicKeyCrypt_RSA::SetPrivateKeyFromString(const CZQString& text) { return LoadKey(text, true); }

// ---------------------------------------------------------------------------

bool CVRRSAKeyExchanger::Hash_SHA256(const CZQBuffer& in, CZQBuffer& out) {
    // The digest goes into a local array first, so in is fully read before out is wiped.
    unsigned char digest[32];
    unsigned int n = 0;
    if (EVP_Digest(in.GetData(), in.GetLength(), digest, &n, EVP_sha256(), nullptr) != 1 || n != 32) {
        Wipe(out);
        return false;
    }
    SetBytes(out, digest, 32);
    return true;
}

// Writes two lowercase digits per byte, high half first: the byte 0x3F becomes 3f. Key texts
// differ here, as BN_bn2hex writes uppercase.
void CVRRSAKeyExchanger::BinaryBufToHexString(const CZQBuffer& in, CZQString& out) {
    out.Empty(0);
    for (uint32_t i = 0; i < in.GetLength(); ++i) {
        out.Append(kHexDigits[in.GetData()[i] >> 4]);
        out.Append(kHexDigits[in.GetData()[i] & 0x0F]);
    }
}

void CVRRSAKeyExchanger::Hash_SHA256Hex(const CZQBuffer& in, CZQString& out) {
    CZQBuffer digest;
    out.Empty(0);
    if (Hash_SHA256(in, digest)) BinaryBufToHexString(digest, out);
}

void CVRRSAKeyExchanger::Hash_SHA256Base64(const CZQBuffer& in, CZQString& out) {
    CZQBuffer digest;
    out.Empty(0);
    if (Hash_SHA256(in, digest)) Base64Of(digest.GetData(), digest.GetLength(), out);
}

const char* CVRRSAKeyExchanger::hexDigit(unsigned int n) {
    static const char* const kDigits[16] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                            "8", "9", "a", "b", "c", "d", "e", "f"};
    return n > 15 ? "0" : kDigits[n];
}

// Makes 32 random bytes; if the generator fails, out is emptied so that no unfilled buffer can
// pass for a key.
bool CVRRSAKeyExchanger::GenerateSymmetricKey(CZQBuffer& out) {
    Wipe(out);
    out.ReAlloc(32);
    if (RAND_bytes(out.GetData(), 32) != 1) {
        Wipe(out);
        return false;
    }
    return true;
}

// Hashes the public key text without its terminator. The date is part of that text, so the same
// exponent and modulus with another date give another fingerprint.
void CVRRSAKeyExchanger::GetPublicKeyFingerPrint(CZQString& out) const {
    CZQString text;
    GetPublicKeyString(text);
    CZQBuffer bytes;
    bytes.AppendToBuffer(text.GetSafeStringPtr(), text.GetLength());
    Hash_SHA256Base64(bytes, out);
}

CVRRSAKeyExchangeClient::~CVRRSAKeyExchangeClient() {
    Wipe(m_key);
    Wipe(m_digest);
}

bool CVRRSAKeyExchangeClient::GenerateEncryptedKey(CZQBuffer& out) {
    // Dropping the old digest first means VerifySignedHash fails until a new key has been
    // generated, encrypted and hashed.
    Wipe(m_digest);
    if (!GenerateSymmetricKey(m_key)) return false;
    if (!Encrypt(m_key, out) || !Hash_SHA256(m_key, m_digest)) {
        Wipe(m_key);
        Wipe(m_digest);
        return false;
    }
    return true;
}

bool CVRRSAKeyExchangeClient::VerifySignedHash(const CZQBuffer& signature) {
    // The length test refuses a call made before GenerateEncryptedKey succeeded.
    return m_digest.GetLength() == 32 && VerifySignature(signature, m_digest);
}

// The server's half of the exchange, which needs the private key. Signing the digest of the
// decrypted key proves to the client that the server could read it. On failure both outputs are
// wiped.
bool CVRRSAKeyExchangeServer::ReceiveEncryptedKey(const CZQBuffer& encryptedKey, CZQBuffer& key,
                                                  CZQBuffer& signature) {
    CZQBuffer digest;
    bool ok = Decrypt(encryptedKey, key) && key.GetLength() != 0 && Hash_SHA256(key, digest) &&
              Sign(digest, signature);
    if (!ok) {
        Wipe(key);
        Wipe(signature);
    }
    return ok;
}

CVRRSANegotiationChannel::~CVRRSANegotiationChannel() = default;

// ---------------------------------------------------------------------------

bool RSAUtils::RandomBigNum(CZQBuffer& out, uint32_t bits) {
    Wipe(out);
    // The upper limit keeps the cast to int below positive.
    if (bits == 0 || bits > 0x7FFFFFF0u) return false;
    BIGNUM* n = BN_secure_new();
    bool ok = n && BN_priv_rand(n, static_cast<int>(bits), BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1;
    if (ok) {
        // The output has no leading zero bytes, so it can be shorter than bits suggests: a 16-bit
        // draw of 0x00AB gives one byte, and a draw of 0 gives an empty buffer with a true result.
        int len = BN_num_bytes(n);
        if (len > 0) {
            out.ReAlloc(static_cast<uint32_t>(len));
            BN_bn2bin(n, out.GetData());
        }
    }
    BN_clear_free(n);
    return ok;
}

// Runs the client side over the channel. An empty key text returns false without touching the
// channel; any later failure disconnects it, even one before anything was sent. The session key is
// set only after the signature has been verified.
bool RSAUtils::NegotiateRSAKey(const CZQString& serverPublicKeyText, CVRRSANegotiationChannel& channel,
                               CZQBuffer* outKey, CZQString* errorText) {
    if (serverPublicKeyText.IsEmpty()) return false;
    CVRRSAKeyExchangeClient client;
    CZQBuffer encrypted, signature;
    bool responded = false;
    bool ok = client.SetPublicKeyFromString(serverPublicKeyText) && client.GenerateEncryptedKey(encrypted) &&
              channel.ExchangeKey(encrypted, signature, &responded, errorText) && client.VerifySignedHash(signature);
    if (!ok) {
        // An error text is kept only when the channel reported a response; otherwise it is
        // emptied.
        if (errorText && !responded) errorText->Empty(0);
        channel.Disconnect();
        return false;
    }
    // client wipes its key when this function returns, so the channel must not keep a reference to
    // the buffer, and outKey gets its own bytes.
    channel.SetSessionKey(client.GetSymmetricKey());
    if (outKey) {
        Wipe(*outKey);
        outKey->AppendToBuffer(client.GetSymmetricKey().GetData(), client.GetSymmetricKey().GetLength());
    }
    return true;
}

// In the OpenSSL 3 interface used here this macro does nothing; the library cleans up by itself at
// exit.
void RSAUtils::CleanupAllExData() { CRYPTO_cleanup_all_ex_data(); }
