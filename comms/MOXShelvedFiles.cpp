/*
 * Builds unshelve and removal requests from plain values, sends them through CMOXComms and turns
 * the answers back into values. Each direction has two routes: a single request when the caller
 * asks for it and gives exactly one item, otherwise a bundle. On the way back, HandOver gives each
 * unshelve reply to the caller's handler while the reply object, and with it the received file, is
 * still alive. Raw reply pointers go into a unique_ptr right after the send, so every later return
 * deletes them.
 */
#include "comms/MOXShelvedFiles.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXShelf.h"

namespace {

// Hands one answer over; false when the handler stops.
bool HandOver(CMOXRequestUnshelveFileResp& reply, size_t index,
              const std::function<bool(size_t, CMOXUnshelveReply&)>& handle) {
    CMOXUnshelveReply values = MOXUnshelveReplyOf(reply);
    // The handler's answer is kept rather than returned at once: a handler may place the file and
    // still ask to stop, and the reply must let go of that file either way.
    const bool more = handle(index, values);
    // A placed file is no longer the reply's to remove.
    if (values.placed) reply.ClearLocalFilename();
    return more;
}

std::unique_ptr<CMOXRequestDeleteShelvedFile> RemovalRequest(uint32_t shelfId, const CMOXShelvedFileRemoval& r) {
    auto request = std::make_unique<CMOXRequestDeleteShelvedFile>();
    request->m_shelfId = shelfId;
    request->m_deleteEmptyShelf = r.deleteEmptyShelf ? 1 : 0;
    // The request gets its own clone, since the removal's file stays with the caller.
    if (r.file) request->m_shelfFile.Adopt(r.file->Clone());
    request->m_mainline = r.mainline;
    request->m_versionText = r.version;
    return request;
}

}  // namespace

CMOXUnshelveReply MOXUnshelveReplyOf(const CMOXRequestUnshelveFileResp& reply) {
    CMOXUnshelveReply values;
    values.status = reply.GetCommandStatus();
    values.text = reply.GetErrorTextRef();
    values.received = reply.GetLocalFilename();
    values.folder = reply.m_localDirectory;
    values.firstFileId = reply.m_firstFileId;
    values.secondFileId = reply.m_secondFileId;
    return values;
}

CMOXResult MOXUnshelveFiles(CMOXComms& comms, const CZQString& mainline, uint32_t shelfId, uint8_t eolFormat,
                            const std::vector<const CMOXShelfFile*>& files, bool alone,
                            CMOXProgressTarget* progress,
                            const std::function<bool(size_t index, CMOXUnshelveReply& reply)>& handle,
                            bool& replied) {
    replied = false;
    auto requestOf = [&](const CMOXShelfFile& file) {
        auto request = std::make_unique<CMOXRequestUnshelveFile>();
        request->m_mainline = mainline;
        request->m_shelfId = shelfId;
        request->m_eolFormat = eolFormat;
        request->m_shelfFile.Adopt(file.Clone());
        return request;
    };
    // Two files with alone set still go as a bundle, and so does a single null entry, which then
    // adds no request.
    if (alone && files.size() == 1 && files[0]) {
        const std::unique_ptr<CMOXRequestUnshelveFile> request = requestOf(*files[0]);
        CMOXRequestUnshelveFileResp* raw = nullptr;
        CMOXResult result = comms.ResultOf(comms.UnshelveSingleFile(*request, raw, progress));
        const std::unique_ptr<CMOXRequestUnshelveFileResp> reply(raw);
        replied = reply != nullptr;
        // A send that reports success but brings no reply is turned into a failure, so the caller
        // can't take it for an unshelved file.
        if (!replied && result.Ok()) result.status = kCmdStatusGeneralError;
        // A reply is handed over even when the result is a failure, so the handler has to look at
        // its status. The return value has no use here, as no further answer follows.
        if (replied && !result.Cancelled()) HandOver(*reply, 0, handle);
        return result;
    }
    CMOXRequestBundledRequests bundle;
    bundle.SetBundleFlag(false);
    // release() gives each request to the bundle; null entries add nothing.
    for (const CMOXShelfFile* file : files)
        if (file) bundle.AddRequest(requestOf(*file).release());
    CMOXRequestBundledRequestsResp* raw = nullptr;
    CMOXResult result = comms.ResultOf(comms.UnshelveMultipleFiles(bundle, raw, progress));
    const std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    replied = reply != nullptr;
    if (!replied && result.Ok()) result.status = kCmdStatusGeneralError;
    if (!replied || result.Cancelled()) return result;
    // Responses count from 1 and the handler's index from 0: for two requests, i = 1 and 2 become
    // index 0 and 1.
    for (uint32_t i = 1; i <= bundle.GetRequestCount(); ++i) {
        auto* member = dynamic_cast<CMOXRequestUnshelveFileResp*>(reply->GetResponseAt(i));
        if (member && !HandOver(*member, i - 1, handle)) break;
    }
    // The files a reply leaves unanswered were not unshelved.
    if (result.Ok()) {
        // This runs even when the handler stopped the loop early. It is skipped after a failed
        // exchange, so the first failure's status and text are kept.
        const CMOXResult unanswered =
            CMOXComms::ShortBundleReply(*reply, bundle.GetRequestCount(), "shelved files to unshelve.");
        if (!unanswered.Ok()) {
            result.status = unanswered.status;
            result.text = unanswered.text;
        }
    }
    return result;
}

CMOXResult MOXRemoveShelvedFiles(CMOXComms& comms, uint32_t shelfId,
                                 const std::vector<CMOXShelvedFileRemoval>& removals, bool alone,
                                 CMOXProgressTarget* progress) {
    if (alone && removals.size() == 1) {
        const std::unique_ptr<CMOXRequestDeleteShelvedFile> request = RemovalRequest(shelfId, removals[0]);
        return comms.ResultOf(comms.DeleteSingleShelvedFile(*request, progress));
    }
    CMOXRequestBundledRequests bundle;
    bundle.SetBundleFlag(false);
    for (const CMOXShelvedFileRemoval& removal : removals) {
        std::unique_ptr<CMOXRequestDeleteShelvedFile> request = RemovalRequest(shelfId, removal);
        // A request that doesn't validate is dropped and deleted here, and the others still go
        // out. The single route above sends its request without this test.
        if (request->ValidateRequest()) bundle.AddRequest(request.release());
    }
    return comms.ResultOf(comms.DeleteMultipleShelvedFiles(bundle, progress));
}
