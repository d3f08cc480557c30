// A file-transfer response that owns a temporary file of a test folder:
// deleting the response removes the file, as with the copies of file
// versions handed to external tools.
#pragma once

#include <sys/stat.h>

#include <string>

#include "protocol/CZQRequestFileTransfer.h"
#include "support/TestSupport.h"

namespace tmoxtest {

// The file name in the folder holds "version text"; read-only when asked.
inline CZQRequestFileTransferResponse* TemporaryTransfer(const TempDir& dir, const std::string& name, bool readOnly) {
    const std::string path = dir.write(name, "version text");
    if (readOnly) ::chmod(path.c_str(), 0444);
    auto* response = new CZQRequestFileTransferResponse;
    response->SetLocalFilename(CZQString(path.c_str()));
    response->SetLocalFileIsTemporary(true);
    return response;
}

}  // namespace tmoxtest
