// The transfer engine's local work after an add: the server's copy of the
// added file (or the local file itself) is put into the working folder the
// reply names, which is created after asking, and the file gets its time and
// read-only state.
//
//   local path -> source and time (the returned copy or the local file)
//     -> target: the reply's folder (stays inside, created when missing)
//        joined with the file's name, or the source itself
//     -> returned copy renamed into place / link made / local file copied
//     -> time set, read-only unless kept checked out (or made writable)
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "comms/CMOXTransferEngine.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQNativeMacFile.h"
#include "foundation/files/ZQSafePath.h"
#include "protocol/CMOXRequestAddFile.h"
#include "records/MOX_Constants.h"

using MOXPathUtils::Std;
using MOXPathUtils::Z;

const char* const kMOXAddDirectoryQuestion =
    "The following local directory does not exist: \n%s \nDo you want to create it?";
const char* const kMOXAddDirectoryButtons[3] = {"&Yes", "Yes &All", "Cancel"};
const char* const kMOXAddDirectoryTitle = "Tavrin MOX";

namespace {

constexpr uint8_t kStatusCancelled = 76;

std::string Slashed(const CZQString& path) {
    std::string text = Std(path);
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// An absolute folder without "." or ".." components or control characters,
// and inside root when a root is given.
bool FolderStaysInside(const std::string& folder, const std::string& root) {
    if (folder.empty() || folder[0] != '/') return false;
    const std::string rest = folder.substr(1);
    if (!rest.empty() && !ZQIsSafeRelativeName(rest.c_str(), rest.size(), true)) return false;
    if (root.empty()) return true;
    const std::string base = WithoutTrailingSlashes(root);
    return folder == base || folder.compare(0, base.size() + 1, base == "/" ? "/" : base + "/") == 0;
}

// Whether the missing folder may be created: without asking, after an
// earlier "Yes All", or as the user answers now.
bool MayCreate(const std::string& folder, const CMOXAddLocalWork& work, int32_t& answer) {
    if (work.createWithoutAsking || answer == CMOXAddDirectoryAnswer::kYesToAll) return true;
    std::string question = kMOXAddDirectoryQuestion;
    question.replace(question.find("%s"), 2, folder);
    const int32_t given = work.ask ? work.ask(Z(question)) : CMOXAddDirectoryAnswer::kCancel;
    const bool yes = given == CMOXAddDirectoryAnswer::kYes || given == CMOXAddDirectoryAnswer::kYesToAll;
    answer = yes ? given : CMOXAddDirectoryAnswer::kCancel;
    return yes;
}

// A symbolic link at target with the same target text as the link at
// source (the user's own link: its target is not judged).
bool CopyLink(const std::string& source, const std::string& target) {
    char text[4096];
    const ssize_t n = ::readlink(source.c_str(), text, sizeof text);
    if (n < 0 || static_cast<size_t>(n) >= sizeof text) return false;
    const std::string staging = target + ".tmox-link-" + std::to_string(::getpid());
    ::unlink(staging.c_str());
    if (::symlink(std::string(text, static_cast<size_t>(n)).c_str(), staging.c_str()) != 0) return false;
    if (::rename(staging.c_str(), target.c_str()) == 0) return true;
    ::unlink(staging.c_str());
    return false;
}

bool SameBytes(const std::string& a, const std::string& b) {
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    if (!first || !second) return false;
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

uint32_t CrcOf(const CZQString& path) {
    if (zq_issymlink(path)) return 0;
    CZQFile file(path);
    unsigned int text = 0;
    return file.Open(CZQFile::kOpenReadOnly) ? file.GetCRC32(false, nullptr, &text) : 0;
}

// The target of an add whose reply names a folder; empty (errorText set)
// when the folder or name does not stay inside, or the folder cannot be
// made. cancelled: the user said Cancel.
std::string TargetIn(const std::string& folder, const CMOXRequestAddFile& request, const CMOXAddLocalWork& work,
                     int32_t& answer, bool& cancelled, CZQString& errorText) {
    cancelled = false;
    const CZQString name = request.GetFileName().IsEmpty() ? request.m_event.m_name : request.GetFileName();
    if (!FolderStaysInside(folder, Slashed(work.workingFolder)) || !ZQIsSafeRelativeName(name, false)) {
        errorText = Z("Refused a working directory or file name outside the working directory: " + folder + "/" +
                      Std(name));
        return std::string();
    }
    if (!zq_isdir(Z(folder), 'r')) {
        if (!MayCreate(folder, work, answer)) return cancelled = true, std::string();
        if (!zq_mkdir(Z(folder), true) && !zq_isdir(Z(folder), 'r')) {
            errorText = Z("Cannot create the directory " + folder);
            return std::string();
        }
    }
    CZQString target;
    struct stat there;
    if (!CMOXLocalFiles::JoinInsideWithoutLinks(Z(folder), name, target, true, &there)) {
        errorText = Z("Refused to write through a symbolic link: " + folder + "/" + Std(name));
        return std::string();
    }
    // Another file already there is the user's: it is never replaced.
    const std::string local = Slashed(request.GetLocalFilename());
    if (there.st_mode != 0 && Std(target) != local && !SameBytes(local, Std(target))) {
        errorText = Z("A different local file is in the way: " + Std(target));
        return std::string();
    }
    return Std(target);
}

}  // namespace

uint8_t CMOXTransferEngine::PlaceAddedFile(const CMOXRequestAddFile& request, CMOXRequestAddFileResp& reply,
                                           const CMOXAddLocalWork& work, int32_t& directoryAnswer, uint32_t* crc,
                                           CZQString& errorText) {
    errorText = CZQString();
    const CMOXAddEventOptions& options = request.m_event;
    const std::string localPath = Slashed(request.GetLocalFilename());
    const std::string folder = WithoutTrailingSlashes(Slashed(reply.m_workingDirectory));
    const bool keptWritable = options.m_checkOutAfterAdd || (!work.bundled && options.m_makeWritable);
    if (options.m_doNotGetAfterAdd) {
        if (work.bundled && !folder.empty() && !options.m_checkOutAfterAdd)
            CZQFile::SetFileReadOnly(Z(localPath));
        return 0;
    }
    const bool returned = reply.m_fileReturned != 0;
    const bool link = options.m_fileType == kMOXFileTypeSymlink;
    const std::string source = returned ? Slashed(reply.GetLocalFilename()) : localPath;
    CVRDateTime when = reply.m_modified;
    if (!returned) {
        if (link)
            zq_lstat_getmodifiedtime(Z(source), when);
        else
            zq_stat_getmodifiedtime(Z(source), when);
    }
    std::string target = source;
    if (!folder.empty()) {
        bool cancelled = false;
        target = TargetIn(folder, request, work, directoryAnswer, cancelled, errorText);
        if (cancelled) return kStatusCancelled;
        if (target.empty()) return kStatusNotPlaced;
    }
    const CZQString targetZ = Z(target);
    const bool targetIsLink = zq_issymlink(targetZ);
    if (!targetIsLink && MOXPathUtils::Exists(targetZ)) CZQFile::SetFileReadWrite(targetZ);
    // Names that differ only in case are different files here.
    if (source != target) {
        bool placed = false;
        if (returned) {
            int error = 0;
            placed = PlaceFile(Z(source), targetZ, link, Z(folder), errorText, error);
            if (placed && !link) reply.ClearLocalFilename();
        } else if (link) {
            placed = CopyLink(source, target);
        } else {
            // The copy gets the mode of the file it replaces, or 0666 less
            // the umask: never an execute bit the local file did not have.
            placed = MacSafeFileCopy(Z(source), targetZ, true);
        }
        if (!placed) {
            if (errorText.IsEmpty()) errorText = Z("Cannot put the added file in place: " + target);
            return kStatusNotPlaced;
        }
        if (crc && !work.bundled) *crc = returned ? reply.GetFileCRC() : CrcOf(targetZ);
    }
    if (link || zq_issymlink(targetZ)) return 0;
    CZQFile::SetFileReadWrite(targetZ);
    zq_stat_setmodifiedtime(targetZ, when);
    if (!keptWritable) CZQFile::SetFileReadOnly(targetZ);
    return 0;
}
