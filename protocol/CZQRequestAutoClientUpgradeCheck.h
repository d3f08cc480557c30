// Client upgrade messages: whether a newer client exists (type 489) and the
// download of its installer (type 490). Both requests may precede a connect.
//
// Every message carries a version blob: u32 length, then that many bytes. The
// client's blob is "1", its upgrade version text and one NUL byte.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestFileTransfer.h"

class CClientAuthData;

class CZQACUVersionBlob {
public:
    // "1" + NVersionInfo::GetACUVersion + NUL.
    void SetToClientVersion();
    // Zero-fills the bytes; the length stays.
    void ZeroFill();
    void Write(CZQReqBuffer& buffer) const;
    // A length that passes the bytes that remain reads nothing: false.
    bool Read(CZQReqBuffer& buffer);
    // The text up to the first NUL.
    CZQString GetText() const;

    std::vector<unsigned char> m_bytes;
};

// Type 489.
class CZQRequestAutoClientUpgradeCheck : public CZQRequest {
public:
    static constexpr uint16_t kType = 489;
    static constexpr uint32_t kDefaultFixed1 = 4;
    static constexpr uint32_t kDefaultFixed2 = 22010006;

    CZQRequestAutoClientUpgradeCheck();
    ~CZQRequestAutoClientUpgradeCheck() override;

    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // The caller keeps ownership of credentials it sets.
    void SetAuthData(CClientAuthData* data);
    CClientAuthData* GetAuthData() const { return m_authData; }
    // The desktop client's protocol version, one less when the settings key
    // "ACUCorvaneQAClientTrxFlag" of client 0 is "1".
    static uint32_t GetClientProtocolNumber();

    bool m_flag1 = false;
    CZQString m_text1;
    CZQString m_text2;
    CZQString m_text3;
    bool m_flag2 = false;
    uint32_t m_fixed1 = kDefaultFixed1;
    uint32_t m_fixed2 = kDefaultFixed2;
    uint32_t m_clientProtocol = 0;
    CZQACUVersionBlob m_versionBlob;

private:
    void ReleaseAuthData();
    CClientAuthData* m_authData = nullptr;
    bool m_ownsAuthData = false;
};

class CZQRequestAutoClientUpgradeCheckResp : public CZQRequestResponse {
public:
    CZQRequestAutoClientUpgradeCheckResp();

    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    bool m_upgradeAvailable = false;
    bool m_upgradeRequired = false;
    int32_t m_number = 0;
    CZQACUVersionBlob m_versionBlob;
};

// Type 490.
class CZQRequestACUGetInstaller : public CZQRequest {
public:
    static constexpr uint16_t kType = 490;
    static constexpr uint32_t kDefaultFixed1 = 4;
    static constexpr uint32_t kDefaultFixed3 = 24030006;

    CZQRequestACUGetInstaller();

    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_fixed1 = kDefaultFixed1;
    uint32_t m_fixed3 = kDefaultFixed3;
    CZQACUVersionBlob m_versionBlob;
};

// The installer's bytes follow the frame (flag 0x10); size and offset travel
// as u32. The socket stores them in a temporary file named by the local path.
class CZQRequestACUGetInstallerResp : public CZQRequestFileTransferResponse {
public:
    // The largest installer the client accepts.
    static constexpr int64_t kMaxInstallerBytes = 1024LL * 1024 * 1024;

    CZQRequestACUGetInstallerResp();

    // Only the blob; the file-transfer fields stay.
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Moves the received installer into targetFolder under the file name the
    // server gave (a plain name, no folders) and gives its path. Refused
    // (false, error set, the temporary file left for the message to remove)
    // before logon, without a received file, above kMaxInstallerBytes or for
    // an unsafe name. Nothing is run or unpacked.
    bool TakeInstaller(bool loggedOn, const CZQString& targetFolder, CZQString& outPath, CZQString& error);

    CZQACUVersionBlob m_versionBlob;
};
