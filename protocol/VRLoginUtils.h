// Logon utilities: the SRP-6a password proof (so the password never travels),
// electronic-signature credentials and passwords sent with a hidden length.
//
// Group: the 2048-bit group of RFC 5054, generator 2. k, u and x follow RFC
// 5054 with SHA-1; the proofs use SHA-256:
//   M1 = H((H(N) xor H(g)) | H(I) | s | A | B | S),  M2 = H(A | M1 | S)
// with S the raw shared value. Big numbers travel as minimal big-endian bytes.
//
// The client must call SRPClientStepTwo and treat the logon as failed unless
// it returns true; the key from step one is only usable after that.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CVRCrypt_Base;
typedef struct bignum_st BIGNUM;

namespace VRLoginUtils {

extern const char* const kSuperUserUsername;  // "su"

// Wire form of each record: per buffer a u32 byte count and the bytes; the
// server's private data then adds the user name as a string detail.
class SRPClientPublicData {
public:
    SRPClientPublicData();  // random A (2048 bits) and M1 (256 bits)
    ~SRPClientPublicData();
    void WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    CZQBuffer m_A;   // client public value
    CZQBuffer m_M1;  // client proof
};

class SRPServerPublicData {
public:
    SRPServerPublicData();  // random B (2048 bits) and s (160 bits)
    ~SRPServerPublicData();
    void WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    CZQBuffer m_B;     // server public value
    CZQBuffer m_salt;  // s
};

class SRPServerPrivateData {
public:
    SRPServerPrivateData();
    ~SRPServerPrivateData();
    void WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    CZQBuffer m_b;         // server private value
    CZQBuffer m_verifier;  // v
    CZQString m_username;
};

bool SHA256HashData(const void* bytes, uint32_t length, CZQBuffer& out);
bool SHA256HashBuffer(const CZQBuffer& in, CZQBuffer& out);
bool SHA256HashString(const CZQString& text, CZQBuffer& out);

// Client: computes A, S (into key) and M1 from the server's B and s.
bool SRPClientStepOne(const CZQString& username, const CZQString& password, SRPClientPublicData& clientData,
                      const SRPServerPublicData& serverData, CZQBuffer& key);
// Client: checks the server's proof M2 (constant time). On a mismatch the key
// is wiped, so it cannot be used by mistake.
bool SRPClientStepTwo(const SRPClientPublicData& clientData, CZQBuffer& key, const CZQBuffer& serverProof);

// Server: makes salt, verifier, b and B for a user.
bool SRPServerStepOne(const CZQString& username, const CZQString& password, SRPServerPrivateData& privateData,
                      SRPServerPublicData& publicData);
// Server: checks the client's M1 (constant time) and gives M2 and S. On any
// failure the key and the proof are emptied.
bool SRPServerStepTwo(const SRPServerPrivateData& privateData, const SRPServerPublicData& publicData,
                      const SRPClientPublicData& clientData, CZQBuffer& serverProof, CZQBuffer& key);

// out = SHA-256(buffer bytes | number as u32 little-endian | text bytes).
bool PopulateEsigCredentials(const CZQBuffer& buffer, uint32_t number, const CZQString& text, CZQBuffer& out);

// Pads the text with zero bytes to 512 bytes (longer texts: plus 0 to 511
// random bytes), encrypts it with the cipher and appends the padded length.
bool EncryptWithObscuredLength(CZQBuffer& out, const CZQString& text, CVRCrypt_Base& cipher);

// The arithmetic, over any group; exposed for known-answer tests. Each
// returns a new number owned by the caller, or null on failure.
namespace SRPMath {
const BIGNUM* GroupN();  // RFC 5054 2048-bit modulus
const BIGNUM* GroupG();  // 2
BIGNUM* CalcK(const BIGNUM* N, const BIGNUM* g);
BIGNUM* CalcU(const BIGNUM* A, const BIGNUM* B, const BIGNUM* N);
BIGNUM* CalcX(const BIGNUM* s, const CZQString& username, const CZQString& password);
BIGNUM* CalcVerifier(const BIGNUM* x, const BIGNUM* N, const BIGNUM* g);
BIGNUM* CalcA(const BIGNUM* a, const BIGNUM* N, const BIGNUM* g);
BIGNUM* CalcB(const BIGNUM* b, const BIGNUM* v, const BIGNUM* N, const BIGNUM* g);
BIGNUM* CalcClientS(const BIGNUM* B, const BIGNUM* x, const BIGNUM* a, const BIGNUM* u, const BIGNUM* N,
                    const BIGNUM* g);
BIGNUM* CalcServerS(const BIGNUM* A, const BIGNUM* v, const BIGNUM* u, const BIGNUM* b, const BIGNUM* N);
}  // namespace SRPMath

}  // namespace VRLoginUtils

// Column titles of the code review lists and of a review's history, shared
// by the code review models and the column commands of their headers.
extern const char* const CODEREVIEWCOL_REVIEWFILE;  // "Code Review/File"
extern const char* const CODEREVIEWCOL_FILE;  // "File"
extern const char* const CODEREVIEWCOL_VERSIONS;  // "Versions"
extern const char* const CODEREVIEWCOL_AUTHORS;  // "Authors"
extern const char* const CODEREVIEWCOL_REVIEWERS;  // "Reviewers"
extern const char* const CODEREVIEWCOL_STATUS;  // "Status"
extern const char* const CODEREVIEWCOL_DUEDATE;  // "Due Date"
extern const char* const CODEREVIEWCOL_NOTES;  // "Notes"
extern const char* const CODEREVIEWCOL_BRANCH;  // "Branch"
extern const char* const CODEREVIEWCOL_DBRECORDID;  // "ID"
extern const char* const CODEREVIEWCOL_NUMBERUNADDRESSED;  // "# Unaddressed"
extern const char* const CODEREVIEWCOL_MARKASCOMPLETED;  // "Completed"
extern const char* const CODEREVIEWCOL_FILENAME;  // "Filename"
extern const char* const CODEREVIEWCOL_REPOSITORY;  // "Repository"
extern const char* const CODEREVIEWHISTORYCOL_TIMESTAMP;  // "Timestamp"
extern const char* const CODEREVIEWHISTORYCOL_USER;  // "User"
extern const char* const CODEREVIEWHISTORYCOL_ACTION;  // "Action"
extern const char* const CODEREVIEWHISTORYCOL_DUEDATE;  // "Due Date"
extern const char* const CODEREVIEWHISTORYCOL_NOTES;  // "Notes"
