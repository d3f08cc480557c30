#include "comms/MOXFileVersionToTemp.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQFile.h"
#include "protocol/CMOXRequestGetFile.h"
#include "records/MOXCmdStatus.h"

uint8_t MOXGetFileVersionToTempFile(CMOXComms& comms, uint32_t branchId, const CZQString& filePath,
                                    eEOLFormat eol, const CZQString& version, CZQFile*& file) {
    file = nullptr;
    CMOXRequestGetFileResp* raw = nullptr;
    const uint8_t status = comms.GetFileToTemp(branchId, filePath, eol, version, raw);
    std::unique_ptr<CMOXRequestGetFileResp> reply(raw);
    if (status != kCmdStatusOK) return status;
    if (!reply || reply->GetLocalFilename().IsEmpty()) return kCmdStatusGeneralError;
    const CZQString path = reply->GetLocalFilename();
    // The reply would remove its temporary file with it: it is the caller's now.
    reply->ClearLocalFilename();
    reply.reset();
    file = new CZQFile(path);
    return kCmdStatusOK;
}
