// Session ciphers and Diffie-Hellman key agreement.
//
// A cipher owns at most one key agreement (legacy or 2048-bit); deriving the
// secret from the peer's public key sets the cipher's key. The only cipher is
// AES-256 in OFB mode with an OpenSSL-style key derivation. Every call of
// EncryptBuffer / DecryptBuffer restarts the key stream from the same IV:
// that is what the server speaks, so callers must not expect a running stream.
// Key and IV are derived once per key and the contexts keep the key schedule;
// each call only restarts them at the IV.
//
// The legacy agreement (modulus 69880) offers no protection. The cipher
// refuses it unless the process allows the downgrade
// (SetLegacyKeyAgreementAllowed, driven by the client setting named by
// kMOXAllowInsecureDowngradeKey).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/text/CZQString.h"
#include "protocol/CVRAesOfbStream.h"

class CZQRegistryInd;
typedef struct evp_pkey_st EVP_PKEY;
typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

// Client settings key that allows insecure downgrades of the connection: the
// legacy connect with its weak key agreement, a logon that sends the password
// instead of the SRP proof, a reply that switches session encryption off.
// Value "1" or "true" allows them; anything else (or absent) refuses.
extern const char* const kMOXAllowInsecureDowngradeKey;

// Error text of a refused downgrade; names the setting.
extern const char* const kMOXInsecureDowngradeRefusedText;

class CVRDiffieHellman_Base {
public:
    virtual ~CVRDiffieHellman_Base();
    // A new object holding the same agreed secret; the caller owns it.
    virtual CVRDiffieHellman_Base* CloneWithSecretKey() const = 0;
    virtual bool IsEncryptionKeySet() const = 0;
};

// Legacy agreement over modulus 69880, generator 5. Worthless as protection;
// kept because old servers speak it.
class CVRDiffieHellman_Legacy : public CVRDiffieHellman_Base {
public:
    static const uint32_t kModulus = 69880;
    static const uint32_t kMaxPeerKey = 30976;
    static const uint32_t kGenerator = 5;

    CVRDiffieHellman_Legacy();
    ~CVRDiffieHellman_Legacy() override;

    CVRDiffieHellman_Base* CloneWithSecretKey() const override;
    bool IsEncryptionKeySet() const override { return m_secret != 0; }

    // Generates a private key (1 to 30974) from the OpenSSL generator on first
    // use; 0 when the generator fails.
    uint32_t GetPublicKey();
    uint32_t GetPrivateKey() const { return m_private; }
    uint32_t GetSecretKey() const { return m_secret; }
    // Accepts 1 to 30975.
    bool SetPrivateAndPublicKeys(uint32_t privateKey);
    // Accepts a peer key from 1 to 30976.
    bool SetSecretKeyFromPublic(uint32_t peerKey);

    // base^exp mod 69880 by square-and-multiply.
    static uint32_t ModPow(uint32_t base, uint32_t exp);

private:
    uint32_t m_public = 0;
    uint32_t m_private = 0;
    uint32_t m_secret = 0;
};

// 2048-bit MODP group of RFC 3526 (group 14), generator 2.
class CVRDiffieHellman_2014 : public CVRDiffieHellman_Base {
public:
    static const uint32_t kModulusBytes = 256;

    CVRDiffieHellman_2014();
    ~CVRDiffieHellman_2014() override;
    CVRDiffieHellman_2014(const CVRDiffieHellman_2014&) = delete;
    CVRDiffieHellman_2014& operator=(const CVRDiffieHellman_2014&) = delete;

    CVRDiffieHellman_Base* CloneWithSecretKey() const override;
    bool IsEncryptionKeySet() const override { return m_secret.GetLength() != 0; }

    // Makes the group parameters; false on a library failure.
    bool EnsureDHCreated();
    // Generates the key pair on first use; out receives the public value as
    // minimal big-endian bytes, or is emptied on failure.
    void GetPublicKey(CZQBuffer& out);
    // Needs the key pair (made by GetPublicKey) and a non-empty, valid peer
    // key. The secret is 256 bytes: the shared value written from the start
    // without leading zero bytes, zero bytes after it.
    bool SetSecretKeyFromPublic(const CZQBuffer& peerKey);
    // The same with the key pair of another object (which must have one).
    bool SetSecretKeyFromExternalDH(const CZQBuffer& peerKey, const CVRDiffieHellman_2014& other);

    const CZQBuffer& GetSecretKey() const { return m_secret; }
    bool HasKeyPair() const { return m_keyPair != nullptr; }

private:
    bool ComputeSecret(const CZQBuffer& peerKey, EVP_PKEY* ownKeyPair);
    void WipeSecret();

    EVP_PKEY* m_params = nullptr;
    EVP_PKEY* m_keyPair = nullptr;
    CZQBuffer m_secret;
};

class CVRCrypt_Base {
public:
    CVRCrypt_Base();
    virtual ~CVRCrypt_Base();
    CVRCrypt_Base(const CVRCrypt_Base&) = delete;
    CVRCrypt_Base& operator=(const CVRCrypt_Base&) = delete;

    // length 0 or larger than the buffer means the whole buffer. On success
    // the buffer holds exactly the output bytes; on failure it is unchanged
    // (short of the cipher library failing midway through a buffer).
    virtual bool EncryptBuffer(CZQBuffer& buffer, uint32_t length, bool unused) = 0;
    virtual bool DecryptBuffer(CZQBuffer& buffer, uint32_t length, bool unused) = 0;
    // En- or decrypt length bytes in place, as EncryptBuffer and
    // DecryptBuffer do a buffer of that length; false when the cipher cannot
    // run (bytes unchanged).
    virtual bool EncryptBytes(unsigned char* bytes, uint32_t length);
    virtual bool DecryptBytes(unsigned char* bytes, uint32_t length);
    // A buffer decrypted in pieces as it arrives: each call XORs the key
    // stream that DecryptBytes would give the piece's bytes in the whole
    // buffer, the first piece being the one with first set. One such run at
    // a time per cipher. False when the cipher cannot run (or no run began).
    // total, given with the first piece, is the whole buffer's length (0:
    // not known), which the pieces then must not pass: the cipher may make
    // the key stream of a long run ahead of its pieces.
    virtual bool DecryptPiece(unsigned char* bytes, uint32_t length, bool first, uint64_t total = 0);
    // The same for a buffer encrypted in pieces as it goes out (a run of its
    // own beside the one of DecryptPiece).
    virtual bool EncryptPiece(unsigned char* bytes, uint32_t length, bool first, uint64_t total = 0);
    virtual void SetKey(const CZQBuffer& key) = 0;
    virtual void SetKey(const CZQString& key) = 0;
    virtual void SetKey(uint32_t key) = 0;
    virtual const CZQBuffer& GetKeyConst() const = 0;
    virtual int GetEncryptionType() const = 0;
    virtual bool InitFromSecretKey() { return true; }

    // Legacy agreement; refused (0 / false, diagnostic text naming the
    // setting) unless the downgrade is allowed.
    uint32_t GetPublicKey();
    uint32_t GetPrivateKey() const;
    bool SetPrivateAndPublicKeys(uint32_t privateKey);
    bool SetSecretKeyFromPublic(uint32_t peerKey);

    // 2048-bit agreement.
    void GetPublicKey(CZQBuffer& out);
    bool SetSecretKeyFromPublic(const CZQBuffer& peerKey);
    bool SetSecretKeyFromExternalSPCrypt(const CZQBuffer& peerKey, CVRCrypt_Base& other);

    // Takes over a clone of the other cipher's agreement and its secret.
    void CopyKeys(const CVRCrypt_Base& other);

    // Encrypts, then appends the plain length as u32 little-endian.
    bool EncryptBufferWithLength(CZQBuffer& buffer, uint32_t length, bool unused);
    // Reverses EncryptBufferWithLength; the buffer keeps exactly the plain bytes.
    bool DecryptBufferWithLength(CZQBuffer& buffer, uint32_t& length, bool unused);
    // Decodes a copy of the buffer as EncryptBufferWithLength's form into UTF-8 text.
    bool DecryptBufferToStr(const CZQBuffer& buffer, CZQString& text);

    // bits / 8 bytes (at least 1) from RAND_bytes; false (buffer freed) when
    // the generator fails.
    static bool GenerateRandomKeyBuffer(CZQBuffer& out, uint16_t bits);
    static void GenerateSHA1(const void* bytes, uint32_t length, CZQString& out);
    static void Bin2Hex(const void* bytes, int count, CZQString& out);

    // Describes the key without revealing it (its length only).
    void DEBUG_GetKeyAsString(CZQString& out) const;
    static void DEBUG_GetKeyAsString(const CZQBuffer& key, CZQString& out);

    const CZQString& GetDiagnosticText() const { return m_diagnostic; }
    const CVRDiffieHellman_Base* GetDiffieHellman() const { return m_dh; }

    // Process-wide permission for the legacy agreement; off by default.
    static void SetLegacyKeyAgreementAllowed(bool allowed);
    static bool IsLegacyKeyAgreementAllowed();
    // Reads a settings value ("1", "true", "yes" allow).
    static bool IsDowngradeSettingValueAllowing(const CZQString& value);
    // Sets the permission from the downgrade key of the given settings;
    // returns it.
    static bool ApplyDowngradeSetting(const CZQRegistryInd& settings);

protected:
    CVRDiffieHellman_Legacy* EnsureLegacy();
    CVRDiffieHellman_2014* Ensure2014();
    bool RefuseLegacy();

    CZQString m_diagnostic;
    CVRDiffieHellman_Base* m_dh = nullptr;
};

class CVRCrypt_AES256 : public CVRCrypt_Base {
public:
    CVRCrypt_AES256();
    ~CVRCrypt_AES256() override;

    bool EncryptBuffer(CZQBuffer& buffer, uint32_t length, bool unused) override;
    bool DecryptBuffer(CZQBuffer& buffer, uint32_t length, bool unused) override;
    void SetKey(const CZQBuffer& key) override;
    void SetKey(const CZQString& key) override;
    void SetKey(uint32_t key) override;
    const CZQBuffer& GetKeyConst() const override { return m_key; }
    int GetEncryptionType() const override { return 1; }

    // Key and IV from the key bytes: EVP_BytesToKey, SHA-1, the fixed salt,
    // 14 iterations (once per key). Sets the context up with them, or restarts
    // it at the IV when it already holds this key. False without a key or on a
    // library failure.
    bool AES256_EncryptInit();
    bool AES256_DecryptInit();

    bool EncryptBytes(unsigned char* bytes, uint32_t length) override;
    bool DecryptBytes(unsigned char* bytes, uint32_t length) override;
    bool DecryptPiece(unsigned char* bytes, uint32_t length, bool first, uint64_t total = 0) override;
    bool EncryptPiece(unsigned char* bytes, uint32_t length, bool first, uint64_t total = 0) override;
    // A run of pieces at least this much longer than the kept stream has its
    // key stream made ahead on a thread of its own (CVRAesOfbAhead).
    static constexpr uint64_t kAheadFrom = 1024 * 1024;

private:
    // A run of DecryptPiece or EncryptPiece: bytes done, and past the kept
    // stream where the key stream stands (the processor's instructions) or
    // a context of its own that goes on from the kept stream's last block.
    struct PieceRun {
        uint64_t done = 0;
        uint64_t total = 0;  // 0: not known
        bool running = false;
        EVP_CIPHER_CTX* ctx = nullptr;
        bool ctxStarted = false;
        CVRAesOfbStream::Position at;
        bool atStarted = false;
        std::unique_ptr<CVRAesOfbAhead> ahead;
        ~PieceRun();
        void Stop();
    };
    bool RunPiece(PieceRun& run, unsigned char* bytes, uint32_t length, bool first, uint64_t total);

    bool Run(CZQBuffer& buffer, uint32_t length, bool encrypt);
    // XORs the key stream from the IV into length bytes; the kept stream
    // covers at least min(length, kStreamCacheBytes).
    bool Apply(unsigned char* bytes, uint32_t length);
    // The key stream past the kept stream, XORed in place.
    bool ContinueStream(unsigned char* bytes, uint32_t length);
    bool DeriveKeyAndIV(unsigned char key[32], unsigned char iv[16]) const;
    // Derives key and IV once per key (and the round keys of m_ofb).
    bool EnsureDerived();
    // Whether the key stream is made by m_ofb rather than the library.
    bool UseOwnStream() const { return m_ofb.HasKey() && CVRAesOfbStream::Available(); }
    bool StartContext(EVP_CIPHER_CTX* ctx, bool encrypt, bool& holdsKey);
    void ReplaceKey(const void* bytes, uint32_t n);
    void ForgetDerived();

    CZQBuffer m_key;
    EVP_CIPHER_CTX* m_encryptCtx = nullptr;
    EVP_CIPHER_CTX* m_decryptCtx = nullptr;
    // The derivation of m_key, valid while m_derived.
    unsigned char m_derivedKey[32] = {};
    unsigned char m_derivedIV[16] = {};
    bool m_derived = false;
    bool m_encryptHoldsKey = false;
    bool m_decryptHoldsKey = false;
    // Every buffer restarts the key stream at the IV, so every buffer is
    // XORed with the same stream: its first bytes are made once per key (up
    // to kStreamCacheBytes, growing with the longest buffer) and kept here,
    // wiped with the derived key.
    static constexpr uint32_t kStreamCacheBytes = 256 * 1024;
    bool GrowStream(uint32_t length);
    CZQBuffer m_stream;
    uint32_t m_streamLength = 0;
    // The round keys of the key stream made with the processor's
    // instructions, where it has them (before the runs, whose makers ahead
    // read them).
    CVRAesOfbStream m_ofb;
    PieceRun m_receiveRun;
    PieceRun m_sendRun;
};

class CVRCrypt_Factory {
public:
    // A new cipher for type 1 (AES-256), null for any other type.
    static CVRCrypt_Base* EncryptionClassFactory(int type);
};
