// Adds and bulk gets of the communications object: one file or a bundle of
// files added (the local work of each through the transfer engine's add
// step), and a bundle of get and check-out requests sent for its caller.
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFile.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

constexpr int16_t kSending = 1;
constexpr int16_t kReceiving = 2;

CMOXAddLocalWork LocalWork(const CMOXAddDirectoryAsk& ask, bool bundled, bool createWithoutAsking,
                           const CZQString& workingFolder) {
    CMOXAddLocalWork work;
    work.bundled = bundled;
    work.createWithoutAsking = createWithoutAsking;
    work.workingFolder = workingFolder;
    work.ask = ask;
    return work;
}

// A Mac Binary file travels with its resource fork.
void MarkMacFile(CMOXRequestAddFile& request) {
    if (request.m_event.m_fileType == kMOXFileTypeMacBinary) request.SetResourceForkFile(true);
}

// The first non-empty error text of a get or check-out member.
const CZQString* FirstMemberText(CMOXRequestBundledRequestsResp& reply) {
    for (uint32_t i = 1; CZQRequestResponse* member = reply.GetResponseAt(i); ++i) {
        if (auto* checkout = dynamic_cast<CMOXRequestCheckoutFileResp*>(member)) {
            if (!checkout->GetErrorTextRef().IsEmpty()) return &checkout->GetErrorTextRef();
        } else if (auto* get = dynamic_cast<CMOXRequestGetFileResp*>(member)) {
            if (!get->GetErrorTextRef().IsEmpty()) return &get->GetErrorTextRef();
        }
    }
    return nullptr;
}

}  // namespace

CMOXProgressUse CMOXComms::FileTransferUse(CMOXProgressTarget* target, int16_t direction, bool byteCounts) {
    if (target && direction) target->m_transferDirection = direction;
    if (target && byteCounts) {
        if (!target->m_byteCountChoiceMade) target->m_showByteCounts = true;
        target->m_byteCountChoiceMade = true;
    }
    CMOXProgressUse use;
    use.slot = &CMOXProgressState::fileAddOrGet;
    use.target = target;
    use.withCancel = true;
    return use;
}

void CMOXComms::SetLocalResult(CZQRequestResponse& reply, uint8_t result) {
    reply.SetCommandStatus(result);
    if (result)
        reply.AddRequestFlags(CZQReqBuffer::kFlagFailure);
    else
        reply.RemoveRequestFlags(CZQReqBuffer::kFlagFailure);
}

uint8_t CMOXComms::AddMOXFile(const CMOXAddDirectoryAsk& ask, CMOXRequestAddFile& request,
                              CMOXRequestAddFileResp*& reply, int32_t& directoryAnswer, uint32_t& crc,
                              CMOXProgressTarget* progress, bool createWithoutAsking,
                              const CZQString& workingFolder) {
    reply = nullptr;
    MarkMacFile(request);
    CZQRequestResponse* raw = nullptr;
    uint8_t status = ExchangeUsing(request, FileTransferUse(progress, kSending, true), raw);
    reply = dynamic_cast<CMOXRequestAddFileResp*>(raw);
    if (!reply) {
        const uint8_t received = raw ? raw->GetCommandStatus() : static_cast<uint8_t>(kCmdStatusOK);
        delete raw;
        if (status == CMOXCommsStatus::kOK) {
            status = received ? received : CMOXCommsStatus::kNoPayload;
            if (!received) JudgeReply(request, nullptr);
        }
    } else if (status == CMOXCommsStatus::kOK) {
        CZQString errorText;
        status = CMOXTransferEngine::PlaceAddedFile(
            request, *reply, LocalWork(ask, false, createWithoutAsking, workingFolder), directoryAnswer, &crc,
            errorText);
        if (!errorText.IsEmpty()) m_lastError = errorText;
    }
    ServerDisconnect(false);
    return status;
}

uint8_t CMOXComms::AddMultipleFiles(const CMOXAddDirectoryAsk& ask, CMOXRequestBundledRequests& bundle,
                                    CMOXRequestBundledRequestsResp*& reply, int32_t& directoryAnswer,
                                    CMOXProgressTarget* progress, bool createWithoutAsking,
                                    const CZQString& workingFolder) {
    reply = nullptr;
    for (uint32_t i = 1; i <= bundle.GetRequestCount(); ++i) {
        auto* member = dynamic_cast<CMOXRequestAddFile*>(bundle.GetRequestAt(i));
        if (!member || member->m_event.m_fileType != kMOXFileTypeMacBinary) continue;
        MarkMacFile(*member);
        member->ValidateRequest();
    }
    CZQRequestResponse* raw = nullptr;
    uint8_t status = ExchangeUsing(bundle, FileTransferUse(progress, kSending, bundle.GetRequestCount() == 1), raw);
    reply = dynamic_cast<CMOXRequestBundledRequestsResp*>(raw);
    if (!reply) delete raw;
    if (status == CMOXCommsStatus::kOK && !reply) status = JudgeReply(bundle, nullptr);
    if (status != CMOXCommsStatus::kOK) {
        ServerDisconnect(false);
        return status;
    }
    const CMOXAddLocalWork work = LocalWork(ask, true, createWithoutAsking, workingFolder);
    for (uint32_t i = 1; CZQRequestResponse* member = reply->GetResponseAt(i); ++i) {
        auto* request = dynamic_cast<CMOXRequestAddFile*>(bundle.GetRequestAt(i));
        auto* added = dynamic_cast<CMOXRequestAddFileResp*>(member);
        if (!request || !added || added->GetCommandStatus() != kCmdStatusOK) {
            status = CMOXCommsStatus::kNoPayload;
            continue;
        }
        CZQString errorText;
        const uint8_t placed =
            CMOXTransferEngine::PlaceAddedFile(*request, *added, work, directoryAnswer, nullptr, errorText);
        if (placed == CMOXCommsStatus::kCancelled) {
            status = placed;
            break;
        }
        if (placed != CMOXCommsStatus::kOK) {
            SetLocalResult(*added, placed);
            added->SetErrorText(errorText);
        }
    }
    ServerDisconnect(false);
    return status;
}

uint8_t CMOXComms::GetMultipleFiles(CMOXRequestBundledRequests& bundle, CMOXRequestBundledRequestsResp*& reply,
                                    CMOXProgressTarget* progress) {
    reply = nullptr;
    CZQRequestResponse* raw = nullptr;
    uint8_t status =
        ExchangeUsing(bundle, FileTransferUse(progress, kReceiving, bundle.GetRequestCount() == 1), raw);
    reply = dynamic_cast<CMOXRequestBundledRequestsResp*>(raw);
    if (!reply) delete raw;
    // No bundle reply is no success: the caller would find no member.
    if (status == CMOXCommsStatus::kOK && !reply) status = JudgeReply(bundle, nullptr);
    if (reply) {
        if (reply->HasRequestFlags(CZQReqBuffer::kFlagFailure)) m_lastError = reply->GetErrorTextRef();
        if (const CZQString* text = FirstMemberText(*reply)) m_lastError = *text;
    }
    ServerDisconnect(false);
    return status;
}
