/*
 * Encodes and decodes the upgrade check and installer download messages, and moves a received
 * installer to its final folder. Each message reads its fields in the order it writes them, with
 * the version blob last; a response lets its base class handle the leading fields first. The
 * decoders return 0 whatever the buffer held, so the result does not show that fields were
 * missing. Clearing a message zeroes its blob, so SetToClientVersion has to come after any clear.
 * TakeInstaller works on a file that the transfer has already stored locally.
 */
#include "protocol/CZQRequestAutoClientUpgradeCheck.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/text/StringUtils.h"
#include "protocol/CClientAuthData.h"
#include "foundation/wire/CZQReqBuffer.h"

// ------------------------------------------------------------ version blob

void CZQACUVersionBlob::SetToClientVersion() {
    // The blob is two bytes longer than the version text: for the text "24.3" it holds '1', the
    // four characters and the NUL, 6 bytes in all, and Write puts a length of 6 before them.
    CZQString version;
    NVersionInfo::GetACUVersion(version);
    m_bytes.clear();
    m_bytes.push_back('1');
    const char* text = version.GetSafeStringPtr();
    m_bytes.insert(m_bytes.end(), text, text + version.GetLength());
    m_bytes.push_back('\0');
}

// A blob that is still empty stays empty and goes out with length 0. One that was filled keeps its
// length but holds only NULs, so GetText then gives an empty string.
void CZQACUVersionBlob::ZeroFill() { std::fill(m_bytes.begin(), m_bytes.end(), 0); }

void CZQACUVersionBlob::Write(CZQReqBuffer& buffer) const {
    buffer.AddDetailWithLen(m_bytes.data(), static_cast<unsigned int>(m_bytes.size()));
}

bool CZQACUVersionBlob::Read(CZQReqBuffer& buffer) {
    unsigned int length = 0;
    if (!buffer.GetDetail(&length)) return false;
    // A length of 0 counts as a successful read and leaves m_bytes as it was.
    if (length == 0) return true;
    // Checked before the assign, so a length field alone cannot cause a large allocation: a length
    // of 5000 with 20 bytes remaining fails here and m_bytes is untouched.
    if (length > buffer.GetRemaining()) return false;
    m_bytes.assign(length, 0);
    return buffer.GetDetail(m_bytes.data(), length);
}

// The search for the NUL is bounded by the blob's size, because received bytes need not contain
// one. The leading '1' is part of the result: a client blob for "24.3" gives "124.3".
CZQString CZQACUVersionBlob::GetText() const {
    const char* data = reinterpret_cast<const char*>(m_bytes.data());
    const size_t n = m_bytes.empty() ? 0 : strnlen(data, m_bytes.size());
    if (n == 0) return CZQString();
    return CZQString(data, static_cast<unsigned int>(n));
}

// ------------------------------------------------------------ type 489

CZQRequestAutoClientUpgradeCheck::CZQRequestAutoClientUpgradeCheck() : CZQRequest(kType) {
    CZQRequestAutoClientUpgradeCheck::ClearRequestDetails();
}

CZQRequestAutoClientUpgradeCheck::~CZQRequestAutoClientUpgradeCheck() { ReleaseAuthData(); }

// Deletes the credentials only when this object created them while decoding, then resets pointer
// and flag together so that a second call does nothing.
void CZQRequestAutoClientUpgradeCheck::ReleaseAuthData() {
    if (m_ownsAuthData) delete m_authData;
    m_authData = nullptr;
    m_ownsAuthData = false;
}

void CZQRequestAutoClientUpgradeCheck::SetAuthData(CClientAuthData* data) {
    ReleaseAuthData();
    m_authData = data;
}

// Reads the settings anew on each call. ClearRequestDetails calls this, so a changed setting takes
// effect in the next message built or cleared, not in one that already holds its number.
uint32_t CZQRequestAutoClientUpgradeCheck::GetClientProtocolNumber() {
    uint32_t number = CZQREQUEST_PROTOCOL_VERSION_clientMOXGUI;
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString value;
    if (settings.GetProperty("ACUCorvaneQAClientTrxFlag", value, 0) && value == "1") --number;
    return number;
}

bool CZQRequestAutoClientUpgradeCheck::ClearRequestDetails() {
    m_flag1 = false;
    m_text1.Empty(0);
    m_text2.Empty(0);
    m_text3.Empty(0);
    ReleaseAuthData();
    m_flag2 = false;
    m_fixed1 = kDefaultFixed1;
    m_fixed2 = kDefaultFixed2;
    m_clientProtocol = GetClientProtocolNumber();
    m_versionBlob.ZeroFill();
    return true;
}

bool CZQRequestAutoClientUpgradeCheck::ValidateRequestDetails() { return true; }

int CZQRequestAutoClientUpgradeCheck::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_flag1;
    buffer += m_text1;
    buffer += m_text2;
    buffer += m_text3;
    SerializeUtils::WriteIfExists(m_authData, buffer);
    buffer += m_flag2;
    buffer += static_cast<unsigned int>(m_fixed1);
    buffer += static_cast<unsigned int>(m_fixed2);
    buffer += static_cast<unsigned int>(m_clientProtocol);
    m_versionBlob.Write(buffer);
    return 0;
}

int CZQRequestAutoClientUpgradeCheck::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(&m_flag1);
    buffer.GetDetail(m_text1);
    buffer.GetDetail(m_text2);
    buffer.GetDetail(m_text3);
    unsigned char present = 0;
    buffer.GetDetail(&present);
    if (present) {
        ReleaseAuthData();
        m_authData = new CClientAuthData();
        m_ownsAuthData = true;
        m_authData->ReadFromReqBuffer(buffer);
    }
    buffer.GetDetail(&m_flag2);
    unsigned int value = 0;
    // Each number is stored only if its read succeeded. A message that ends early therefore keeps
    // the earlier values, the defaults in a new object, for the numbers it lacks.
    if (buffer.GetDetail(&value)) m_fixed1 = value;
    if (buffer.GetDetail(&value)) m_fixed2 = value;
    if (buffer.GetDetail(&value)) m_clientProtocol = value;
    m_versionBlob.Read(buffer);
    return 0;
}

CZQRequestAutoClientUpgradeCheckResp::CZQRequestAutoClientUpgradeCheckResp()
    : CZQRequestResponse(CZQRequestAutoClientUpgradeCheck::kType) {
    CZQRequestAutoClientUpgradeCheckResp::ClearRequestDetails();
}

bool CZQRequestAutoClientUpgradeCheckResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_upgradeAvailable = false;
    m_upgradeRequired = false;
    m_number = 0;
    m_versionBlob.ZeroFill();
    return true;
}

int CZQRequestAutoClientUpgradeCheckResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_upgradeAvailable;
    buffer += m_upgradeRequired;
    buffer += static_cast<int>(m_number);
    m_versionBlob.Write(buffer);
    return 0;
}

int CZQRequestAutoClientUpgradeCheckResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(&m_upgradeAvailable);
    buffer.GetDetail(&m_upgradeRequired);
    int number = 0;
    if (buffer.GetDetail(&number)) m_number = number;
    m_versionBlob.Read(buffer);
    return 0;
}

// ------------------------------------------------------------ type 490

CZQRequestACUGetInstaller::CZQRequestACUGetInstaller() : CZQRequest(kType) {
    CZQRequestACUGetInstaller::ClearRequestDetails();
}

bool CZQRequestACUGetInstaller::ClearRequestDetails() {
    m_fixed1 = kDefaultFixed1;
    m_fixed3 = kDefaultFixed3;
    m_versionBlob.ZeroFill();
    return true;
}

bool CZQRequestACUGetInstaller::ValidateRequestDetails() { return true; }

int CZQRequestACUGetInstaller::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_fixed1);
    buffer += static_cast<unsigned int>(m_fixed3);
    m_versionBlob.Write(buffer);
    return 0;
}

int CZQRequestACUGetInstaller::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int value = 0;
    if (buffer.GetDetail(&value)) m_fixed1 = value;
    if (buffer.GetDetail(&value)) m_fixed3 = value;
    m_versionBlob.Read(buffer);
    return 0;
}

CZQRequestACUGetInstallerResp::CZQRequestACUGetInstallerResp()
    : CZQRequestFileTransferResponse(CZQRequestACUGetInstaller::kType) {}

bool CZQRequestACUGetInstallerResp::ClearRequestDetails() {
    m_versionBlob.ZeroFill();
    return true;
}

int CZQRequestACUGetInstallerResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);
    CZQRequestFileTransferResponse::GetRequestDetailsIntoBuffer(buffer);
    m_versionBlob.Write(buffer);
    return 0;
}

int CZQRequestACUGetInstallerResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransferResponse::GetRequestDetailsFromBuffer(buffer);
    m_versionBlob.Read(buffer);
    return 0;
}

bool CZQRequestACUGetInstallerResp::TakeInstaller(bool loggedOn, const CZQString& targetFolder,
                                                  CZQString& outPath, CZQString& error) {
    // Emptied first so that a refusal does not leave an old path with the caller; it is filled
    // only after the move has succeeded.
    outPath.Empty(0);
    if (!loggedOn) {
        error = "An installer received before logon was refused.";
        return false;
    }
    const CZQString& received = GetLocalFilename();
    struct stat st;
    // The order matters: st is examined only after zq_stat has filled it. The last test refuses
    // anything but a regular file, such as a folder.
    if (received.GetLength() == 0 || zq_stat(received, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "No installer was received.";
        return false;
    }
    // Both the size stated in the message and the size on disk must fit, since the two can differ.
    // The limit is 1073741824 bytes: a file of exactly that size passes, one byte more is refused.
    if (m_size > kMaxInstallerBytes || st.st_size > kMaxInstallerBytes) {
        error = "The installer is larger than the client accepts.";
        return false;
    }
    CZQString target;
    // The name comes from the message, so it is checked before it is joined to the folder; target
    // is used only when both steps succeed.
    if (!ZQIsSafeRelativeName(m_fileName, false) || !ZQJoinInsideFolder(targetFolder, m_fileName, target)) {
        error = "The installer's file name is not acceptable.";
        return false;
    }
    if (!zq_rename(received, target)) {
        error = "The installer could not be moved to its folder.";
        return false;
    }
    // After the rename the old path no longer names the file, so the message must switch to
    // target. The failures above return earlier and leave the received path in place.
    ClearLocalFilename();
    SetLocalFilename(target);
    outPath = target;
    return true;
}
