// Check-in and undo check-out of the communications object: the request or
// bundle goes out without the busy cursor, and each check-in the server
// accepted has its local file put back by the transfer engine's step.
#include <memory>

#include "comms/CMOXCheckinRun.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXTransferEngine.h"
#include "comms/MOXPathUtils.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CZQSocket.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// Where returned versions arrive: beside the first check-in's working file,
// so that putting it back is a rename. Empty when none is a check-in.
CZQString ReceivingFolder(CZQRequest& request) {
    auto* checkin = dynamic_cast<CMOXRequestCheckinFile*>(&request);
    if (auto* bundle = dynamic_cast<CMOXRequestBundledRequests*>(&request))
        for (uint32_t i = 1; !checkin && i <= bundle->GetRequestCount(); ++i)
            checkin = dynamic_cast<CMOXRequestCheckinFile*>(bundle->GetRequestAt(i));
    return checkin ? MOXPathUtils::FolderOf(checkin->GetLocalFilename()) : CZQString();
}

// The members travel in this session.
void StampMembers(CMOXRequestBundledRequests& bundle, uint32_t sessionId) {
    for (uint32_t i = 1; i <= bundle.GetRequestCount(); ++i) {
        if (CZQRequest* member = bundle.GetRequestAt(i)) {
            member->SetSessionId(sessionId);
            if (member->GetRequestId() == 0) member->SetRequestId(CZQRequest::GenerateRequestId());
            member->ValidateRequest();
        }
    }
}

bool Accepted(uint8_t status) {
    return status == kCmdStatusOK || status == CMOXTransferEngine::kStatusCheckedInWithMessage;
}

}  // namespace

uint8_t CMOXComms::CheckinFile(CMOXRequestCheckinFile& request, CMOXRequestCheckinFileResp*& reply) {
    reply = nullptr;
    uint8_t status = ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    if (m_socket) m_socket->SetTempFilePrefix(ReceivingFolder(request));
    CZQRequestResponse* received = nullptr;
    status = ProcessRequestWithResponse(&request, received, true);
    if (m_socket) m_socket->SetTempFilePrefix(CZQString());
    reply = dynamic_cast<CMOXRequestCheckinFileResp*>(received);
    if (!reply) delete received;
    if (Accepted(status) && !reply) {
        status = JudgeReply(request, nullptr);
    } else if (Accepted(status)) {
        const CZQString serverText = m_lastError;
        CZQString errorText;
        status = CMOXTransferEngine::PlaceCheckedInFile(request, reply, status, errorText);
        m_lastError = status == CMOXTransferEngine::kStatusNotPlaced ? errorText : serverText;
    }
    ServerDisconnect(false);
    return status;
}

uint8_t MOXCheckInOneFile(CMOXComms& comms, const CMOXOneFileCheckin& file, CMOXOneFileCheckinReply& reply) {
    reply = CMOXOneFileCheckinReply();
    CMOXRequestCheckinFile request;
    request.SetLocalFilename(file.localPath);
    request.SetFileName(file.name);
    // A Mac Binary file travels with its resource fork.
    if (file.fileType == kMOXFileTypeMacBinary) request.SetResourceForkFile(true);
    CMOXChangelistCheckInEvent& event = request.m_event;
    event.m_branch = file.branch;
    event.m_repository = file.repository;
    event.m_name = file.name;
    event.m_localFilePath = file.localPath;
    event.m_computer = file.computer;
    event.SetComment(file.comment);
    event.m_keepCheckedOut = false;
    event.m_doNotGet = false;
    event.m_eolFormat = file.eolFormat;
    event.m_skipServerAutoMerge = file.skipServerAutoMerge;
    event.m_unnamedText1 = file.mergedAgainst;
    CMOXFileListObj::GetModifiedTimestampForLocalFile(file.localPath, event.m_dateTime,
                                                      static_cast<enumMOXFileType>(file.fileType));
    request.ValidateRequest();
    CMOXRequestCheckinFileResp* raw = nullptr;
    const uint8_t status = comms.CheckinFile(request, raw);
    const std::unique_ptr<CMOXRequestCheckinFileResp> answer(raw);
    if (!answer) return status;
    reply.replied = true;
    reply.text = answer->GetErrorTextRef();
    reply.version = answer->m_fileText;
    reply.fileReturned = answer->m_fileReturned != 0;
    reply.keepsLine = answer->m_value != 0;
    reply.crc = answer->GetFileCRC();
    reply.firstId = answer->m_firstFileId;
    reply.secondId = answer->m_secondFileId;
    return status;
}

uint8_t CMOXComms::UndoCheckoutOrCheckinMultipleFiles(CMOXRequestBundledRequests& bundle,
                                                      CMOXRequestBundledRequestsResp*& reply,
                                                      CMOXProgressTarget* progress) {
    reply = nullptr;
    uint8_t status = ServerConnect(false);
    if (status != CMOXCommsStatus::kOK) return status;
    StampMembers(bundle, m_sessionId);
    if (m_socket) m_socket->SetTempFilePrefix(ReceivingFolder(bundle));
    CZQRequestResponse* received = nullptr;
    // The exchange takes a use of the connection of its own, given back here;
    // the use taken above is given back once the files are in place.
    status = ExchangeUsing(bundle, CMOXProgressUse::Generic(progress, true, true), received);
    ServerDisconnect(false);
    if (m_socket) m_socket->SetTempFilePrefix(CZQString());
    reply = dynamic_cast<CMOXRequestBundledRequestsResp*>(received);
    if (!reply) delete received;
    if (status == CMOXCommsStatus::kOK && !reply) status = JudgeReply(bundle, nullptr);
    for (uint32_t i = reply ? reply->GetResponseCount() : 0; i >= 1; --i) {
        CZQRequestResponse* member = reply->GetResponseAt(i);
        auto* checkedIn = dynamic_cast<CMOXRequestCheckinFileResp*>(member);
        auto* request = dynamic_cast<CMOXRequestCheckinFile*>(bundle.GetRequestAt(i));
        // A sub-reply that answers another request than its index's gets no
        // local work: its file is not this working file's.
        if (!checkedIn || member->GetRequestType() != CMOXRequestCheckinFile::kType || !request ||
            member->GetRequestId() != request->GetRequestId() || !Accepted(member->GetCommandStatus()))
            continue;
        CZQString errorText;
        if (CMOXTransferEngine::PlaceCheckedInFile(*request, checkedIn, member->GetCommandStatus(), errorText) ==
            CMOXTransferEngine::kStatusNotPlaced) {
            member->SetCommandStatus(CMOXTransferEngine::kStatusNotPlaced);
            member->AddRequestFlags(CZQReqBuffer::kFlagFailure);
            member->SetErrorText(errorText);
        }
    }
    ServerDisconnect(false);
    return status;
}

uint8_t CMOXComms::UndoCheckoutFile(CMOXRequestUncheckoutFile& request) {
    return RunOperation<CZQRequestResponse>(request, TakeNothing, true);
}

uint8_t CMOXComms::UndoCheckoutMultipleFiles(CMOXRequestBundledRequests& bundle,
                                             CMOXRequestBundledRequestsResp*& reply, CMOXProgressTarget* progress) {
    reply = nullptr;
    const uint8_t connected = ServerConnect(false);
    if (connected != CMOXCommsStatus::kOK) return connected;
    StampMembers(bundle, m_sessionId);
    const uint8_t status = ExchangeForReply(bundle, CMOXProgressUse::Generic(progress, false, true), reply);
    ServerDisconnect(false);
    return status == CMOXCommsStatus::kOK && !reply ? JudgeReply(bundle, nullptr) : status;
}
