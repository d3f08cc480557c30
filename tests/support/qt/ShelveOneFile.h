// Shelves one file of Main for a test: the bytes, as version 1 (or the
// version given; empty for a new file) of Main/NAME, onto a new shelf named
// "S" of the document's logged-on user.
#pragma once

#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXShelf.h"
#include "support/TestSupport.h"

namespace tmoxqtest {

// The shelf as the server lists it (with its file), or null when a step
// failed; scratch holds the local copy that is shelved.
inline std::unique_ptr<CMOXShelf> ShelveOneFile(CMOXClientDoc& doc, const tmoxtest::TempDir& scratch,
                                                const std::string& name, const std::string& bytes,
                                                const std::string& version = "1") {
    const std::string source = scratch.write(name, bytes);
    CMOXShelf fresh;
    fresh.m_name = "S";
    CZQString errorText;
    if (doc.Comms()->AddEditShelf("Main", &fresh, errorText) != 0) return nullptr;
    CMOXRequestShelveFile request;
    request.m_shelfName = "S";
    request.m_branch = "Main";
    request.m_repositoryPath = "Main";
    request.m_shelfFileName = CZQString::fromUTF8(name.c_str());
    request.m_versionText = CZQString::fromUTF8(version.c_str());
    request.SetLocalFilename(CZQString::fromUTF8(source.c_str()));
    CMOXRequestShelveFileResp* reply = nullptr;
    CMOXCachedClientHiddenFile* cache = nullptr;
    const uint8_t status = doc.Comms()->ShelveSingleFile(request, reply, false, cache, nullptr);
    delete reply;
    if (status != 0) return nullptr;
    CMOXShelfList* shelves = nullptr;
    doc.Comms()->GetShelfList("Main", CZQString(), false, false, shelves);
    std::unique_ptr<CMOXShelfList> owned(shelves);
    const CMOXShelf* shelf = shelves ? shelves->FetchMOXShelfByName("S") : nullptr;
    return std::unique_ptr<CMOXShelf>(shelf ? shelf->Clone() : nullptr);
}

}  // namespace tmoxqtest
