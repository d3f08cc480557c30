// The contents a client sends behind a request (a check-in, a shelved
// file, a locally merged rollback), read into memory, and the form the
// devserver stores them in.
#pragma once

#include <cstdint>
#include <string>

class CZQFileTransferInfo;

// The uploaded bytes; false when they cannot be read or are larger than the
// devserver keeps in memory (1 GiB). A request that sent no contents gives
// false, or an empty text when noneIsEmpty is set (an empty file sends
// nothing).
bool DevReadUpload(CZQFileTransferInfo& info, std::string& out, bool noneIsEmpty);
// Whether an upload came with the request at all.
bool DevHasUpload(const CZQFileTransferInfo& info);
// Stored text has LF line ends; other file types are stored as sent.
std::string DevStoredForm(const std::string& in, int32_t type);
