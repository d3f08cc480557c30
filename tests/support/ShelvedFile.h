// A shelf holding one shelved file, made through a communications object
// that is pointed at the devserver: the shelf named NAME on the mainline
// gets the bytes of a local file as REPOSITORY/FILE (shelved over version 1,
// or the version given; empty for a new file).
#pragma once

#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXShelf.h"
#include "records/CMOXCachedClientHiddenFile.h"

namespace tmoxtest {

// A copy of the shelf with its file list; null when a step failed.
inline std::unique_ptr<CMOXShelf> ShelveOneFile(CMOXComms& comms, const char* mainline, const char* shelfName,
                                                const char* repository, const char* fileName,
                                                const std::string& localPath, const std::string& version = "1") {
    CMOXShelf fresh;
    fresh.m_name = shelfName;
    CZQString errorText;
    if (comms.AddEditShelf(mainline, &fresh, errorText) != 0) return nullptr;
    CMOXRequestShelveFile request;
    request.m_shelfName = shelfName;
    request.m_branch = mainline;
    request.m_repositoryPath = repository;
    request.m_shelfFileName = fileName;
    request.m_versionText = CZQString::fromUTF8(version.c_str());
    request.SetLocalFilename(CZQString::fromUTF8(localPath.c_str()));
    CMOXRequestShelveFileResp* reply = nullptr;
    CMOXCachedClientHiddenFile* cache = nullptr;
    const uint8_t status = comms.ShelveSingleFile(request, reply, false, cache, nullptr);
    delete reply;
    delete cache;
    if (status != 0) return nullptr;
    CMOXShelfList* shelves = nullptr;
    comms.GetShelfList(mainline, CZQString(), false, false, shelves);
    std::unique_ptr<CMOXShelfList> owned(shelves);
    const CMOXShelf* shelf = shelves ? shelves->FetchMOXShelfByName(shelfName) : nullptr;
    return std::unique_ptr<CMOXShelf>(shelf ? shelf->Clone() : nullptr);
}

}  // namespace tmoxtest
