// The contents the server keeps for a shelved file, fetched through a
// communications object.
#pragma once

#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXShelf.h"
#include "support/TestSupport.h"

namespace tmoxtest {

// The shelved bytes of fileName in the caller's shelf of that name in the
// mainline; empty when there is no such file.
inline std::string ShelvedContents(CMOXComms& comms, const char* mainline, const char* shelfName,
                                   const std::string& fileName) {
    CMOXShelfList* shelves = nullptr;
    comms.GetShelfList(mainline, CZQString(), false, false, shelves);
    std::unique_ptr<CMOXShelfList> owned(shelves);
    const CMOXShelf* shelf = shelves ? shelves->FetchMOXShelfByName(shelfName) : nullptr;
    for (uint32_t i = 1; shelf && i <= shelf->m_files.GetCount(); ++i) {
        const CMOXShelfFile* file = shelf->m_files.FetchMOXShelfFileAt(i);
        if (Text(file->m_fileName) != fileName) continue;
        CMOXRequestUnshelveFile ask;
        ask.m_mainline = mainline;
        ask.m_shelfId = shelf->GetDBRecordID();
        ask.m_shelfFile.Adopt(file->Clone());
        CMOXRequestUnshelveFileResp* reply = nullptr;
        comms.UnshelveSingleFileToTemp(ask, reply);
        std::unique_ptr<CMOXRequestUnshelveFileResp> got(reply);
        return got ? TempDir::read(Text(got->GetLocalFilename())) : std::string();
    }
    return std::string();
}

}  // namespace tmoxtest
