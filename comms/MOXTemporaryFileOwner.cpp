/*
 * Builds a transfer response around a path and marks the file temporary, which ties the file's
 * life to the response.
 */
#include "comms/MOXTemporaryFileOwner.h"

#include "protocol/CZQRequestFileTransfer.h"

std::unique_ptr<CZQRequestFileTransferResponse> MOXTemporaryFileOwner(const CZQString& path) {
    if (path.IsEmpty()) return nullptr;
    auto owner = std::make_unique<CZQRequestFileTransferResponse>();
    owner->SetLocalFilename(path);
    owner->SetLocalFileIsTemporary(true);
    return owner;
}
