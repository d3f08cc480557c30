// A fetched version's temporary file handed to a comparison tool that keeps
// it until the tool closes: the tools take the transfer message that owns
// the file, which removes it from disk when it is deleted.
#pragma once

#include <memory>

#include "foundation/text/CZQString.h"

class CZQRequestFileTransferResponse;

// An owner of the temporary file at path (null for an empty path): the file
// goes with it.
std::unique_ptr<CZQRequestFileTransferResponse> MOXTemporaryFileOwner(const CZQString& path);
