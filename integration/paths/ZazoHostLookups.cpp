#include "integration/paths/ZazoHostLookups.h"

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/text/StringUtils.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoTrace.h"
#include "integration/paths/ZazoHostText.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"

namespace {

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str(), static_cast<unsigned int>(s.size())); }

struct FileOnServer {
    CZQString branch;
    CZQString repository;
    CZQString fileName;
};

// A host path's branch, repository and file name: a qualified name is split;
// a local path takes branch and repository from its folder's metadata file
// (both empty without one).
FileOnServer Locate(const CZQString& path) {
    FileOnServer where;
    if (DestructTavrinToVIZor5QualifiedFilename(path, where.branch, where.repository, where.fileName)) {
        std::string repository = Str(where.repository);
        while (!repository.empty() && (repository.back() == '/' || repository.back() == '\\')) repository.pop_back();
        where.repository = Z(repository);
        return where;
    }
    where.branch = Z("");
    where.repository = Z("");
    const std::string s = Str(path);
    const size_t cut = s.find_last_of("/\\");
    where.fileName = Z(cut == std::string::npos ? s : s.substr(cut + 1));
    if (cut != std::string::npos) {
        CMOXClientHiddenFile metadata(Z(s.substr(0, cut)));
        CZQString branch, repository;
        if (metadata.DoesHiddenFileExist() && metadata.GetMOXBranchAndRepository(branch, repository)) {
            where.branch = branch;
            where.repository = repository;
        }
    }
    return where;
}

// The first file of the list checked out and named name (ignoring case).
const CMOXFileListObj* CheckedOutFile(const CMOXFileList* list, const CZQString& name) {
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
        if (!item || (item->m_flags & CMOXFileListObj::kFlagRepository) ||
            !(item->m_flags & CMOXFileListObj::kFlagCheckedOut))
            continue;
        if (item->m_name.Compare(name, true) == 0) return item;
    }
    return nullptr;
}

}  // namespace

bool ZazoGetFileCheckoutUsernameInBunch(CConnectionContext* context, const char** paths, int64_t count,
                                        char** names) {
    if (!context || !names || count < 0 || (count > 0 && !paths)) return false;
    CMOXConnectionScope connection = context->ConnectScope(nullptr, false, false);
    const uint8_t connected = connection.Status();
    bool sent = false;
    if (connection.IsConnected()) {
        bool local = false;
        std::vector<CMOXComms::FileListAskOfBundle> asks;
        for (int64_t i = 0; i < count; ++i) {
            if (names[i]) names[i][0] = '\0';
            // Once one path is not UTF-8, it and every later one are read in
            // the local encoding.
            const CZQString path = local ? CZQString::fromLocal8Bit(paths[i] ? paths[i] : "")
                                         : ZazoReadHostText(paths[i], local);
            const FileOnServer where = Locate(path);
            asks.push_back({where.repository, where.branch, where.fileName});
        }
        std::vector<std::unique_ptr<CMOXFileList>> lists;
        CMOXComms* comms = context->Comms();
        sent = comms && comms->GetFilesInBundle(asks, lists) == 0;
        for (int64_t i = 0; sent && i < count; ++i) {
            const CMOXFileListObj* item = CheckedOutFile(lists[size_t(i)].get(), asks[size_t(i)].fileName);
            if (item && names[i]) ZazoWriteHostText(item->m_checkedOutBy, names[i], local);
        }
    }
    WriteTrace_MethodResult(context, "GetFileCheckoutUsername", connected, connected == 0, 0);
    // A bundle that could not be sent answered nothing: the names stay empty
    // and the call fails.
    return connected == 0 && sent;
}

bool ZazoGetFileCheckoutUsername(CConnectionContext* context, const char* path, char* name) {
    if (!context || !name) return false;
    name[0] = '\0';
    bool local = false;
    const FileOnServer where = Locate(ZazoReadHostText(path, local));
    bool found = false;
    if (CMOXComms* comms = context->Comms()) {
        CMOXFileList* raw = nullptr;
        const uint8_t status =
            comms->GetFile(where.repository, where.branch, where.fileName, raw, nullptr, CZQString(), false, nullptr, 0);
        std::unique_ptr<CMOXFileList> list(raw);
        if (status == 0) {
            if (const CMOXFileListObj* item = CheckedOutFile(list.get(), where.fileName)) {
                ZazoWriteHostText(item->m_checkedOutBy, name, local);
                found = true;
            }
        }
    }
    WriteTrace_MethodResult(context, "GetFileCheckoutUsername", found ? 1 : 0, found, 0);
    return found;
}

bool ZazoGetWorkingDir1(CConnectionContext* context, const char* path, char* workingDir) {
    if (!context || !workingDir) return false;
    bool local = false;
    std::string text = Str(ZazoReadHostText(path, local));
    if (!text.empty() && text.back() == '/') text.pop_back();
    CZQString branch, repository;
    bool result = false;
    if (DestructTavrinToVIZor5QualifiedFilename(Z(text), branch, repository)) {
        const std::string b = Str(branch), r = Str(repository);
        // GetWorkingDir2 reads UTF-8 here; its answer is turned into the
        // local encoding when the path came in it.
        result = ZazoGetWorkingDir2(context, b.c_str(), r.c_str(), workingDir);
        if (result && local) {
            const CZQString answer = CZQString::fromUTF8(workingDir);
            ZazoWriteHostText(answer, workingDir, true);
        }
    } else {
        ZazoWriteHostBytes(path, path ? std::char_traits<char>::length(path) : 0, workingDir, !local);
        result = true;
    }
    WriteTrace_MethodResult(context, "GetWorkingDir1", result ? 1 : 0, result, 0);
    return result;
}

bool ZazoGetWorkingDir2(CConnectionContext* context, const char* branch, const char* repository, char* workingDir) {
    if (!context || !workingDir) return false;
    bool local = false;
    ZazoReadHostText(branch, local);
    ZazoReadHostText(repository, local);
    const CZQString b = local ? CZQString::fromLocal8Bit(branch ? branch : "") : CZQString::fromUTF8(branch ? branch : "");
    std::string r = Str(local ? CZQString::fromLocal8Bit(repository ? repository : "")
                              : CZQString::fromUTF8(repository ? repository : ""));
    bool result = false;
    if (CMOXComms* comms = context->Comms()) {
        CMOXFileList* raw = nullptr;
        const CZQString asked = Z(r);
        const uint8_t status = comms->GetRepository(asked, b, raw);
        std::unique_ptr<CMOXFileList> list(raw);
        if (status == 0 && list) {
            if (!r.empty() && (r.back() == '/' || r.back() == '\\')) r.pop_back();
            const CZQString wanted = Z(r);
            for (uint32_t i = 1; i <= list->GetCount(); ++i) {
                const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
                if (!item || !(item->m_flags & CMOXFileListObj::kFlagRepository)) continue;
                CZQString full = item->m_repositoryPath;
                if (!item->m_name.IsEmpty()) full = Z(Str(item->m_repositoryPath) + "/" + Str(item->m_name));
                if (item->m_repositoryPath.Compare(wanted, true) != 0 && full.Compare(wanted, true) != 0) continue;
                ZazoWriteHostText(MOXRepositoryWorkingDir(*item), workingDir, local);
                result = true;
                break;
            }
        }
    }
    WriteTrace_MethodResult(context, "GetWorkingDir2", result ? 1 : 0, result, 0);
    return result;
}
