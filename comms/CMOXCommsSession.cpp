// Operations that serve the session as a whole: the user's security and own
// record, the server's about and news texts, product update information,
// the support file, connection settings, a new key pair, the client upgrade
// and the server-stored default user options.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestDefaultUserOptions.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "protocol/CMOXRequestLogon.h"
#include "protocol/CMOXRequestNewSecurity.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CZQRequestAutoClientUpgradeCheck.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "protocol/CZQRequestGen.h"
#include "protocol/CZQSocket.h"
#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXNewSecurity.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

constexpr uint32_t kSecurityIndex = 4;
constexpr uint32_t kUserSummariesIndex = 5;

// Moves a received file to the path the user chose: a rename, or across
// file systems a copy and a removal.
bool MoveReceivedFile(const CZQString& from, const CZQString& to, CZQString& error) {
    namespace fs = std::filesystem;
    const fs::path source(from.GetSafeStringPtr()), target(to.GetSafeStringPtr());
    std::error_code ec;
    fs::rename(source, target, ec);
    if (!ec) return true;
    if (ec == std::errc::cross_device_link) {
        ec.clear();
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        if (!ec) {
            fs::remove(source, ec);
            return true;
        }
    }
    error = "The support file could not be saved as ";
    error += to;
    error += ": ";
    error += CZQString::fromLocal8Bit(ec.message().c_str());
    return false;
}

}  // namespace

uint8_t CMOXComms::GetSecurity(CMOXNewSecurity*& security, CVRDateTime& when) {
    delete security;
    security = nullptr;
    CMOXRequestGetNewSecurityObject request;
    return RunOperation<CMOXRequestGetNewSecurityObjectResp>(request, [&](CMOXRequestGetNewSecurityObjectResp& reply) {
        if (!reply.GetReadError().IsEmpty()) {
            m_lastError = reply.GetReadError();
            return CMOXCommsStatus::kNoPayload;
        }
        if (!reply.m_records.m_security) return CMOXCommsStatus::kOK;
        UpdateCacheTimestamp(reply.m_serverTimestamps.get());
        const CVRDateTime* dated = reply.m_serverTimestamps ? reply.m_serverTimestamps->GetDateTimePtr(kSecurityIndex)
                                                            : nullptr;
        when = dated ? *dated : CVRDateTime();
        security = reply.m_records.m_security.release();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetCurrentUserSummary(CMOXUserSummaryEntry*& user, CVRDateTime& when) {
    // A connect that fails comes back as it is; once connected, any failure
    // of the exchange is 16.
    const uint8_t connected = ServerConnect(false);
    if (connected != CMOXCommsStatus::kOK) {
        ServerDisconnect(false);
        return connected;
    }
    CMOXRequestGetUserSummaryList request;
    request.m_userName = m_userName;
    std::unique_ptr<CMOXUserSummaryEntry> found;
    const uint8_t status =
        RunOperation<CMOXRequestGetUserSummaryListResp>(request, [&](CMOXRequestGetUserSummaryListResp& reply) {
            UpdateCacheTimestamp(reply.m_serverTimestamps.get());
            if (reply.m_hasUsers) TimestampAt(reply.m_serverTimestamps.get(), kUserSummariesIndex, when);
            if (!reply.IsComplete() || !reply.m_hasUsers || reply.m_users.empty()) {
                m_lastError = "The server sent no record of the user.";
                return CMOXCommsStatus::kNoPayload;
            }
            found.reset(new CMOXUserSummaryEntry(reply.m_users.front()));
            return CMOXCommsStatus::kOK;
        });
    ServerDisconnect(false);
    if (status != CMOXCommsStatus::kOK) return CMOXCommsStatus::kNoPayload;
    user = found.release();
    return status;
}

uint8_t CMOXComms::GetServerAboutText(CZQString& text) {
    CZQRequestGetAboutText request;
    return RunOperation<CZQRequestGetAboutTextResp>(request, [&](CZQRequestGetAboutTextResp& reply) {
        text = reply.m_aboutText;
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetProductUpdateInformation(CVRRequestGetProductUpdateInformationResponse*& reply) {
    reply = nullptr;
    uint8_t status = ServerConnect(false);
    if (status == CMOXCommsStatus::kOK) {
        CVRRequestGetProductUpdateInformation request;
        CZQRequestResponse* received = nullptr;
        status = ProcessRequestWithResponse(&request, received);
        reply = dynamic_cast<CVRRequestGetProductUpdateInformationResponse*>(received);
        if (!reply) {
            delete received;
            if (status == CMOXCommsStatus::kOK) status = JudgeReply(request, nullptr);
        }
    }
    ServerDisconnect(false);
    return status;
}

uint8_t CMOXComms::GetNewsAndInfo(CZQString& text) {
    CZQReqGetCorvaneNews request;
    return RunOperation<CZQReqGetCorvaneNewsResp>(request, [&](CZQReqGetCorvaneNewsResp& reply) {
        text = reply.m_news;
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetSupportInfoFile(const CZQString& path) {
    CMOXRequestGetSupportFile request;
    return RunOperation<CZQRequestFileTransferResponse>(request, [&](CZQRequestFileTransferResponse& reply) {
        if (reply.GetLocalFilename().IsEmpty()) {
            m_lastError = "The server sent no support file.";
            return CMOXCommsStatus::kNoPayload;
        }
        // The reply leaves the received file where it is: once it is not
        // where the user asked for it, nothing else would remove it.
        if (!MoveReceivedFile(reply.GetLocalFilename(), path, m_lastError)) {
            std::error_code ec;
            std::filesystem::remove(std::filesystem::path(reply.GetLocalFilename().GetSafeStringPtr()), ec);
            reply.ClearLocalFilename();
            return static_cast<uint8_t>(kCmdStatusErrorCopyingFiles);
        }
        reply.ClearLocalFilename();
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::GetConnectionSettingsXML(CZQString& text) {
    CMOXRequestGetConnectionSettingsXML request;
    return RunOperation<CMOXRequestGetConnectionSettingsXMLResp>(
        request, [&](CMOXRequestGetConnectionSettingsXMLResp& reply) {
            text = reply.m_text;
            return CMOXCommsStatus::kOK;
        });
}

uint8_t CMOXComms::GenerateNewServerKeyPair(CZQString& text) {
    CMOXRequestRegenKeyPair request;
    return RunOperation<CMOXRequestRegenKeyPairResp>(request, [&](CMOXRequestRegenKeyPairResp& reply) {
        text = reply.m_text;
        return CMOXCommsStatus::kOK;
    });
}

uint8_t CMOXComms::CheckForClientUpgrade(bool& upgradeAvailable, bool& upgradeRequired) {
    upgradeAvailable = false;
    upgradeRequired = false;
    CZQRequestAutoClientUpgradeCheck request;
    request.m_versionBlob.SetToClientVersion();
    CZQRequestResponse* received = nullptr;
    uint8_t status = ProcessRequestWithResponse(&request, received);
    std::unique_ptr<CZQRequestResponse> owned(received);
    if (status != CMOXCommsStatus::kOK) return status;
    auto* reply = dynamic_cast<CZQRequestAutoClientUpgradeCheckResp*>(received);
    if (!reply) return JudgeReply(request, received);
    upgradeAvailable = reply->m_upgradeAvailable;
    upgradeRequired = reply->m_upgradeRequired;
    return status;
}

uint8_t CMOXComms::GetACUInstaller(CZQString& path, CMOXProgressTarget* dialog) {
    // An installer is only taken from a server the user has logged on to.
    if (!IsConnected() || !m_loggedOn) {
        m_lastError = "Log on to the server before downloading the client installer.";
        return CMOXCommsStatus::kBusy;
    }
    CZQRequestACUGetInstaller request;
    request.m_versionBlob.SetToClientVersion();
    CZQRequestResponse* received = nullptr;
    uint8_t status;
    {
        if (dialog) dialog->m_transferDirection = 2;
        CMOXProgressScope scope(m_progress.fileAddOrGet, dialog, m_socket.get(), m_sessionId);
        status = ProcessRequestWithResponse(&request, received, true);
    }
    std::unique_ptr<CZQRequestResponse> owned(received);
    if (status != CMOXCommsStatus::kOK) return status;
    auto* reply = dynamic_cast<CZQRequestACUGetInstallerResp*>(received);
    if (!reply) return JudgeReply(request, received);
    if (reply->GetLocalFilename().IsEmpty()) {
        m_lastError = "The server sent no installer.";
        return CMOXCommsStatus::kNoPayload;
    }
    path = reply->GetLocalFilename();
    reply->ClearLocalFilename();  // the file is the caller's now
    return status;
}

uint8_t CMOXComms::GetDefaultUserOptions(CMOXDefaultUserOptions*& options) {
    options = nullptr;
    CMOXRequestGetDefaultUserOptions request;
    return RunOperation<CMOXRequestGetDefaultUserOptionsResp>(
        request, [&](CMOXRequestGetDefaultUserOptionsResp& reply) {
            if (!reply.m_options.Get()) {
                m_lastError = "The server sent no default user options.";
                return CMOXCommsStatus::kNoPayload;
            }
            options = reply.m_options.Take();
            return CMOXCommsStatus::kOK;
        });
}

uint8_t CMOXComms::SetDefaultUserOptions(CMOXDefaultUserOptions& options) {
    CMOXRequestSetDefaultUserOptions request;
    request.m_options.Set(&options);
    return RunOperation<CZQRequestResponse>(request, TakeNothing);
}
