// RSA key holder and the RSA session-key negotiation.
//
// After the Diffie-Hellman connect the client may replace the session key by
// a random 256-bit key that it encrypts (RSA-OAEP) with the server's public
// key; the server answers with its PKCS #1 v1.5 signature over the key's
// SHA-256 digest, and only then do both sides switch to the new key.
//
// Key text: "<date-time seconds>,<exponent hex>,<modulus hex>", the exponent
// being the public one for a public key and the private one for a private key.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/datetime/CVRBaseDateTime.h"
#include "foundation/text/CZQString.h"

typedef struct evp_pkey_st EVP_PKEY;
typedef struct bignum_st BIGNUM;

class CZQRequest;
class CZQRequestResponse;
class CZQSocket;

class CVRPublicKeyCryptBase {
public:
    virtual ~CVRPublicKeyCryptBase();
    virtual bool Encrypt(const CZQBuffer& in, CZQBuffer& out) = 0;
    virtual bool Decrypt(const CZQBuffer& in, CZQBuffer& out) = 0;
    virtual bool Sign(const CZQBuffer& in, CZQBuffer& out) = 0;
    virtual bool GetSignedText(const CZQBuffer& signature, CZQBuffer& out) = 0;
    // The signed bytes recovered from the signature equal the expected bytes
    // (compared in constant time).
    virtual bool VerifySignature(const CZQBuffer& signature, const CZQBuffer& expected);
    virtual bool GenerateKeyPair() = 0;
    virtual void GetPrivateKeyString(CZQString& out) const = 0;
    virtual void GetPublicKeyString(CZQString& out) const = 0;
    virtual bool SetPrivateKeyFromString(const CZQString& text) = 0;
    virtual bool SetPublicKeyFromString(const CZQString& text) = 0;
    virtual bool EncryptLongBuffer(const CZQBuffer& in, CZQBuffer& out) = 0;
    virtual bool DecryptLongBuffer(const CZQBuffer& in, CZQBuffer& out) = 0;

    static void GetLibVersion(CZQString& out);
};

class CVRPublicKeyCrypt_RSA : public CVRPublicKeyCryptBase {
public:
    static const int kPaddingPKCS1 = 1;
    static const int kPaddingNone = 3;
    static const int kPaddingOAEP = 4;
    static const int kKeyBits = 2048;
    static const unsigned long kPublicExponent = 113;

    // publicKeySide: true = holds a peer's public key (encrypt, verify);
    // false = holds its own private key (decrypt, sign).
    explicit CVRPublicKeyCrypt_RSA(bool publicKeySide);
    ~CVRPublicKeyCrypt_RSA() override;
    CVRPublicKeyCrypt_RSA(const CVRPublicKeyCrypt_RSA&) = delete;
    CVRPublicKeyCrypt_RSA& operator=(const CVRPublicKeyCrypt_RSA&) = delete;

    bool Encrypt(const CZQBuffer& in, CZQBuffer& out) override;
    bool Decrypt(const CZQBuffer& in, CZQBuffer& out) override;
    bool Sign(const CZQBuffer& in, CZQBuffer& out) override;
    bool GetSignedText(const CZQBuffer& signature, CZQBuffer& out) override;
    bool GenerateKeyPair() override;
    void GetPrivateKeyString(CZQString& out) const override;
    void GetPublicKeyString(CZQString& out) const override;
    // Both need at least a 2048-bit modulus. A private key text carries no
    // public exponent; it is taken as 113 and checked against the key. The
    // text's first field becomes the key date (GetKeyDateTime) even when the
    // key itself is refused.
    bool SetPrivateKeyFromString(const CZQString& text) override;
    bool SetPublicKeyFromString(const CZQString& text) override;
    bool EncryptLongBuffer(const CZQBuffer& in, CZQBuffer& out) override;
    bool DecryptLongBuffer(const CZQBuffer& in, CZQBuffer& out) override;

    int GetRSABufferSize() const;
    bool IsBufferLargeEnough(int n) const;
    bool PrepareOutBuffer(const CZQBuffer& in, CZQBuffer& out) const;
    int GetPadding() const { return m_padding; }
    void SetPadding(int padding) { m_padding = padding; }
    bool IsPublicKeySide() const { return m_publicSide; }
    const CVRBaseDateTime& GetKeyDateTime() const { return m_keyDate; }

    static void GetStringFromBigNum(const BIGNUM* number, CZQString& out);
    // Parses hexadecimal text; false (and *out untouched) unless all of it is a number.
    static bool GetBigNumFromString(BIGNUM** out, const CZQString& text);

protected:
    bool LoadKey(const CZQString& text, bool privateKey);

    CVRBaseDateTime m_keyDate;
    EVP_PKEY* m_key = nullptr;
    int m_padding = kPaddingOAEP;
    bool m_publicSide;
};

class CVRRSAKeyExchanger : public CVRPublicKeyCrypt_RSA {
public:
    explicit CVRRSAKeyExchanger(bool publicKeySide) : CVRPublicKeyCrypt_RSA(publicKeySide) {}

    static bool Hash_SHA256(const CZQBuffer& in, CZQBuffer& out);
    static void Hash_SHA256Hex(const CZQBuffer& in, CZQString& out);
    static void Hash_SHA256Base64(const CZQBuffer& in, CZQString& out);
    static void BinaryBufToHexString(const CZQBuffer& in, CZQString& out);
    static const char* hexDigit(unsigned int n);
    // Always 32 random bytes from the OpenSSL generator.
    static bool GenerateSymmetricKey(CZQBuffer& out);
    // Base64 of the SHA-256 digest of the public key text.
    void GetPublicKeyFingerPrint(CZQString& out) const;
};

class CVRRSAKeyExchangeClient : public CVRRSAKeyExchanger {
public:
    CVRRSAKeyExchangeClient() : CVRRSAKeyExchanger(true) {}
    ~CVRRSAKeyExchangeClient() override;

    // Draws the session key, encrypts it for the server into out and keeps
    // its digest.
    bool GenerateEncryptedKey(CZQBuffer& out);
    bool VerifySignedHash(const CZQBuffer& signature);
    const CZQBuffer& GetSymmetricKey() const { return m_key; }

private:
    CZQBuffer m_key;
    CZQBuffer m_digest;
};

class CVRRSAKeyExchangeServer : public CVRRSAKeyExchanger {
public:
    CVRRSAKeyExchangeServer() : CVRRSAKeyExchanger(false) {}

    // Decrypts the client's key and signs its SHA-256 digest.
    bool ReceiveEncryptedKey(const CZQBuffer& encryptedKey, CZQBuffer& key, CZQBuffer& signature);
};

// What the negotiation needs of a connection. The socket adapter implements it
// with the negotiate-key request (type 706) on a connected socket.
class CVRRSANegotiationChannel {
public:
    virtual ~CVRRSANegotiationChannel();
    // Sends the encrypted key and waits for the reply. True when a
    // negotiate-key response without the failure marker arrived; its
    // signature goes to signature. *responded tells whether any reply came;
    // errorText (when given) receives the reply's error text.
    virtual bool ExchangeKey(const CZQBuffer& encryptedKey, CZQBuffer& signature, bool* responded,
                             CZQString* errorText) = 0;
    // Sends a disconnect request when connected, then closes.
    virtual void Disconnect() = 0;
    // Installs the new session key on the connection.
    virtual void SetSessionKey(const CZQBuffer& key) = 0;
};

// A connection to the server held by a backend of another system: the three
// operations the negotiation needs of it.
class CZQBackendServer {
public:
    virtual ~CZQBackendServer();
    // Sends request and waits for its reply; true when a reply came, which
    // response then holds (the caller deletes it).
    virtual bool SendRequestAndReceiveResponse(CZQRequest& request, CZQRequestResponse*& response) = 0;
    virtual void Disconnect() = 0;
    // The socket the session key is installed on; null when none is open.
    virtual CZQSocket* GetSocket() = 0;
};

namespace RSAUtils {

// A random number of at most bits bits, as minimal big-endian bytes.
bool RandomBigNum(CZQBuffer& out, uint32_t bits);

// Runs the negotiation. An empty key text returns false and leaves the
// connection alone; any other failure disconnects. On success the channel's
// session key is replaced and outKey (when given) receives a copy.
bool NegotiateRSAKey(const CZQString& serverPublicKeyText, CVRRSANegotiationChannel& channel,
                     CZQBuffer* outKey = nullptr, CZQString* errorText = nullptr);
// The same on a connected socket (replies waited for 120 seconds, with
// resynchronisation): outKey receives the new key, errorText the server's
// text when it answered with a failure.
bool NegotiateRSAKey(const CZQString& serverPublicKeyText, CZQSocket& socket, CZQBuffer& outKey);
bool NegotiateRSAKey(const CZQString& serverPublicKeyText, CZQSocket& socket, CZQBuffer& outKey,
                     CZQString& errorText);
// The same through a backend's connection; false for a null backend or one
// without a socket to take the key.
bool NegotiateRSAKey(const CZQString& serverPublicKeyText, CZQBackendServer* backend);

void CleanupAllExData();

}  // namespace RSAUtils
