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
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "comms/CMOXTrackerValues.h"
#include "comms/CMOXTransferEngine.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQNativeMacFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/files/ZQTempJournal.h"
#include "foundation/text/StringUtils.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXOptions.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

using MOXPathUtils::LocalFileCRC;
using MOXPathUtils::Printable;
using MOXPathUtils::Std;
using MOXPathUtils::Z;

const char* const kMOXAddDirectoryQuestion =
    "The following local directory does not exist: \n%s \nDo you want to create it?";
const char* const kMOXAddDirectoryButtons[3] = {"&Yes", "Yes &All", "Cancel"};
const char* const kMOXAddDirectoryTitle = "Tavrin MOX";

namespace {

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

// The folder with its existing part resolved (symbolic links followed);
// the missing components below it, which hold no link, kept as written.
std::string Resolved(const std::string& folder) {
    std::string existing = folder, missing;
    for (;;) {
        if (char* real = ::realpath(existing.c_str(), nullptr)) {
            const std::string out = real;
            std::free(real);
            return out == "/" ? (missing.empty() ? out : missing) : out + missing;
        }
        const size_t slash = existing.rfind('/');
        if (slash == std::string::npos || existing == "/") return folder;
        missing = existing.substr(slash) + missing;
        existing = slash == 0 ? std::string("/") : existing.substr(0, slash);
    }
}

bool TextInside(const std::string& folder, const std::string& base) {
    return folder == base || folder.compare(0, base.size() + 1, base == "/" ? "/" : base + "/") == 0;
}

// An absolute folder without "." or ".." components or control characters,
// and inside root when a root is given: the two compared as they lie on
// disk, so that a root spelled through a link holds the real folder, and a
// link inside the root that leads out of it does not stay inside.
bool FolderStaysInside(const std::string& folder, const std::string& root) {
    if (folder.empty() || folder[0] != '/') return false;
    const std::string rest = folder.substr(1);
    if (!rest.empty() && !ZQIsSafeRelativeName(rest.c_str(), rest.size(), true)) return false;
    if (root.empty()) return true;
    return TextInside(Resolved(folder), Resolved(WithoutTrailingSlashes(root)));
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
    return ZQTempJournal::ReplaceWithLink(std::string(text, static_cast<size_t>(n)), target);
}

// Whether two paths name one file: spelled alike, or, where both exist,
// the same device and inode (a symbolic link to a folder on the way, or to
// the working folder, names the user's own file all the same).
bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat x, y;
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

// The CRC-32 of the bytes an added file's request sends: the size it
// announces, fixed when the request was made, from the start of the file
// (a file grown since sends only that much). A file sent in its packed
// form is taken whole.
uint32_t SentBytesCRC(const CZQFileTransferInfo& request, const CZQString& path) {
    if (request.IsResourceForkFile() || zq_issymlink(path)) return LocalFileCRC(path);
    struct stat st;
    if (::stat(Std(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    CZQFile file(path);
    if (!file.Open(CZQFile::kOpenReadOnly)) return 0;
    unsigned int crc = 0;
    std::vector<char> block(1 << 16);
    for (int64_t left = request.GetFileSize(); left > 0;) {
        const unsigned want = static_cast<unsigned>(std::min<int64_t>(left, int64_t(block.size())));
        const unsigned got = file.Read(block.data(), want);
        if (got == 0) break;
        CZQFile::baseCRC32(block.data(), static_cast<int>(got), crc);
        left -= got;
    }
    file.Close();
    return crc;
}

std::string ParentOf(const std::string& path) {
    const std::string s = WithoutTrailingSlashes(path);
    const size_t slash = s.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : s.substr(0, slash);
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
    // Only a missing folder is made here; one that cannot be read is asked
    // about when the file is recorded there.
    if (!zq_isdir(Z(folder), 'f')) {
        if (!MayCreate(folder, work, answer)) return cancelled = true, std::string();
        if (!zq_mkdir(Z(folder), true) && !zq_isdir(Z(folder), 'f')) {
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
    if (there.st_mode != 0 && Std(target) != local && !CMOXLocalFiles::SameBytes(local, Std(target))) {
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
    const bool keptWritable =
        options.m_checkOutAfterAdd || ((!work.bundled || work.writableInBundle) && options.m_makeWritable);
    if (options.m_doNotGetAfterAdd) {
        if (work.bundled && !folder.empty() && !options.m_checkOutAfterAdd)
            CZQFile::SetFileReadOnly(Z(localPath));
        return kCmdStatusOK;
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
    // Without a working folder the local file is the working copy. Its
    // bytes are the user's and stay, whatever came back: it only takes the
    // server's time and mode below.
    std::string target = folder.empty() ? localPath : source;
    if (!folder.empty()) {
        bool cancelled = false;
        target = TargetIn(folder, request, work, directoryAnswer, cancelled, errorText);
        if (cancelled) return kCmdStatusCancelled;
        if (target.empty()) return kStatusNotPlaced;
    }
    const CZQString targetZ = Z(target);
    const bool targetIsLink = zq_issymlink(targetZ);
    // The local file is the target, and the user changed it while the add
    // was answered: the edit stays with its own time (the server's whole
    // second would make it look as placed, and its line would call it
    // current), and its line records the bytes the server holds, so that it
    // reads as modified.
    if (!folder.empty() && SameFile(target, localPath) && !link && !targetIsLink && work.sentNoted &&
        MOXPathUtils::Exists(targetZ) && LocalFileCRC(targetZ) != work.sentCRC) {
        if (crc) *crc = returned ? reply.GetFileCRC() : work.sentCRC;
        if (!keptWritable) CZQFile::SetFileReadOnly(targetZ);
        return kCmdStatusOK;
    }
    // Names that differ only in case are different files here; the local
    // file reached by another spelling is never copied onto itself.
    const bool moves = !SameFile(source, target) && !folder.empty();
    if (moves && !targetIsLink && MOXPathUtils::Exists(targetZ)) CZQFile::SetFileReadWrite(targetZ);
    if (moves) {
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
        // Returned contents bring their CRC; a bundled copy's is taken once
        // it is recorded. A copy of the local file records the bytes sent:
        // an edit made since, copied along, then reads as modified (the
        // server holds the sent bytes), and the copy keeps it.
        if (crc && (returned || !work.bundled)) *crc = returned ? reply.GetFileCRC() : LocalFileCRC(targetZ);
        if (crc && !returned && !link && work.sentNoted && *crc != work.sentCRC) *crc = work.sentCRC;
    }
    if (link || zq_issymlink(targetZ)) return kCmdStatusOK;
    // A local file that stands for no copy (nothing came back, nothing was
    // put there) keeps its mode, unless made read-only.
    if (moves || returned) CZQFile::SetFileReadWrite(targetZ);
    zq_stat_setmodifiedtime(targetZ, when);
    if (!keptWritable) CZQFile::SetFileReadOnly(targetZ);
    return kCmdStatusOK;
}

// ---------------------------------------------------------------------------
// an add run
//
//   Add: per listed path its request -> QueueAdd -> bundle full? ->
//   FlushAdds: send the bundle
//     -> per member: refused (reported; "already exists" does not fail the
//        run), a created repository (reported), an added file (reported,
//        its returned copy placed and its metadata line queued)
//     -> the parents of the repositories it made or was refused, of a bundle
//        without failures, handed to the caller

namespace {

bool IsRealDirectory(const CZQString& path) {
    struct stat st;
    return ::lstat(Std(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsAlreadyExists(uint8_t status) {
    return status == kCmdStatusFileAlreadyExists || status == kCmdStatusRepositoryAlreadyExists;
}

// The working copy an answer is about: the folder it names joined with the
// file's name ("\" read as "/"), or else the local file.
CZQString WorkingCopyOf(const CZQString& folder, const CZQRequest* request, const CZQString& localPath) {
    auto* file = dynamic_cast<const CMOXRequestAddFile*>(request);
    if (folder.IsEmpty() || !file) return localPath;
    const CZQString name = file->GetFileName().IsEmpty() ? file->m_event.m_name : file->GetFileName();
    CZQString joined;
    GetFullFilePathnameFromDirectoryAndFilename(folder, name, joined);
    return Z(Slashed(joined));
}

// Byte-exact: trailing "/" and "\" removed.
CZQString TrimmedRepository(const CZQString& in) {
    std::string s = Std(in);
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return Z(s);
}


}  // namespace

bool CMOXTransferEngine::Add(const std::vector<CMOXAddEntry>& entries) {
    m_attachedToIssues = false;
    m_singleAdd = false;
    m_addStopped = false;
    m_addDirectoryAnswer = CMOXAddDirectoryAnswer::kYes;
    m_addUnreadableAnswer = CMOXAddDirectoryAnswer::kYes;
    // An add cut off in one of the folders (after the server took its files,
    // before they were recorded) is finished first; the files it recorded
    // are added already.
    std::set<std::string> finished;
    // A folder whose metadata file cannot take its added files' lines is
    // refused before anything is sent: the server would hold files that
    // the folder does not record.
    std::set<std::string> refused;
    if (m_addOptions.getAfterAdd) {
        // Each folder, with the branch and repository its first file goes to
        // (for a folder without a metadata file yet).
        std::map<std::string, std::pair<CZQString, CZQString>> folders;
        for (const CMOXAddEntry& entry : entries) {
            if (IsRealDirectory(entry.path)) continue;
            auto& place = folders[ParentOf(Std(entry.path))];
            CZQString serverPath;
            if (!place.second.IsEmpty() ||
                !MapClientFullDirectoryIntoServerFullPath(entry.path, entry.base, entry.repository, serverPath))
                continue;
            GetPathFromFullRepoPath(TrimmedRepository(serverPath), place.second, false);
            place.first = entry.branch;
        }
        for (const auto& [folder, place] : folders) {
            const std::string trouble = folder.empty() ? std::string() : MOXWorkingFolderTrouble(Z(folder), true);
            if (!trouble.empty()) {
                Error(trouble + ". Its files are not added.");
                refused.insert(folder);
                continue;
            }
            std::vector<CZQString> recorded;
            if (!folder.empty() && zq_isdir(Z(folder), 'r'))
                FinishKilledCheckins(Z(folder), m_options, &recorded, place.first, place.second);
            for (const CZQString& path : recorded) finished.insert(Std(path));
        }
    }
    // A list of exactly one file sends its request alone, whatever its size.
    m_singleAdd = m_addOptions.singleWithoutBundle && entries.size() == 1;
    for (const CMOXAddEntry& entry : entries) {
        if (Stopping()) return false;
        if (finished.count(Std(entry.path))) continue;
        if (refused.count(ParentOf(Std(entry.path))) && !IsRealDirectory(entry.path)) continue;
        if (m_addOptions.reaching) m_addOptions.reaching(entry.path);
        std::unique_ptr<CZQRequest> request;
        int64_t size = 0;
        if (!BuildAddRequest(entry, request, size)) return false;
        if (!request) continue;
        if (!QueueAdd(std::move(request), entry.path, size)) return false;
    }
    // A run stopped at its last path (a question about it answered Cancel)
    // sends none of the files it queued.
    if (Stopping()) return false;
    const bool ok = FlushAddsAndRetries(false);
    m_singleAdd = false;
    return ok && refused.empty();
}

// ---------------------------------------------------------------------------
// the request of one listed path
//
//   local name -> metadata file? left out; unsendable? refused
//     -> server path (repository and name) -> the repository check
//     -> a file or link: add-file request (event from the options, tracker
//        actions, external attachments), unless over the largest size
//     -> a folder: create-repository request
//     -> into the pending changelist instead, when one is in use

namespace {

CZQString LastComponentOf(const CZQString& path) {
    const std::string s = WithoutTrailingSlashes(Std(path));
    const size_t slash = s.rfind('/');
    return Z(slash == std::string::npos ? s : s.substr(slash + 1));
}

int64_t SizeOf(const CZQString& path) {
    struct stat st;
    return ::lstat(Std(path).c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

}  // namespace

int32_t CMOXTransferEngine::AddFileType(int32_t asked, const CZQString& localPath, const CMOXOptions* typeOptions) {
    if (asked != kMOXFileTypeAutoDetect) return asked;
    // Only a Mac file's type is the mainline's by its name; the server maps
    // the others it is sent as Auto Detect.
    int32_t type = CheckMacFileType(localPath);
    if (type == kMOXFileTypeMacBinary && typeOptions) {
        const int32_t mapped = typeOptions->GetFileTypeForFile(LastComponentOf(localPath));
        if (mapped > kMOXFileTypeAutoDetect) type = mapped;
    }
    return type;
}

bool CMOXTransferEngine::SkipAdd(CMOXAddSkip why, const CZQString& path, const CZQString& name) const {
    if (m_addOptions.skipped) m_addOptions.skipped(why, path, name);
    return true;
}

bool CMOXTransferEngine::BuildAddRequest(const CMOXAddEntry& entry, std::unique_ptr<CZQRequest>& out,
                                         int64_t& size) {
    const CMOXAddOptions& o = m_addOptions;
    // A name the server or a metadata file could not hold is refused before
    // anything is sent; metadata files of working directories are never added.
    const CZQString localName = LastComponentOf(entry.path);
    if (IsHiddenFile(localName) && !IsRealDirectory(entry.path))
        return SkipAdd(CMOXAddSkip::kMetadataFile, entry.path, localName);
    if (!ZQIsSafeRelativeName(localName, false)) return SkipAdd(CMOXAddSkip::kUnsendableName, entry.path, localName);
    CZQString serverPath;
    if (!MapClientFullDirectoryIntoServerFullPath(entry.path, entry.base, entry.repository, serverPath)) {
        Error("cannot find the full repository path.");
        return false;
    }
    serverPath = TrimmedRepository(serverPath);
    CZQString target, name;
    GetPathFromFullRepoPath(serverPath, target, false);
    GetFilenameFromFullRepoPath(serverPath, name);
    if (!ZQIsSafeRelativeName(name, false)) return SkipAdd(CMOXAddSkip::kUnsendableName, entry.path, name);
    if (o.repositoryCheck && !o.repositoryCheck(target, entry.branch)) return false;
    const bool link = zq_issymlink(entry.path);
    const bool file = link || zq_isfile(entry.path, 'r');
    if (!file && !IsRealDirectory(entry.path)) return SkipAdd(CMOXAddSkip::kUnreadable, entry.path, name);
    if (file) {
        size = SizeOf(entry.path);
        if (size > o.maxFileSize) return SkipAdd(CMOXAddSkip::kTooLarge, entry.path, localName);
        bool valid = true;
        out = BuildAddFile(entry, target, name, link, valid);
        if (!valid) SkipAdd(CMOXAddSkip::kUnreadable, entry.path, name);
        return true;
    }
    std::unique_ptr<CMOXRequestAddRepository> request(new CMOXRequestAddRepository());
    CMOXChangelistCreateRepositoryEvent& event = request->m_event;
    event.m_branch = entry.branch;
    event.m_repository = target;
    event.m_name = name;
    event.m_computer = o.computer;
    event.SetComment(o.comment);
    if (o.addToChangelist) {
        auto* copy = new CMOXChangelistCreateRepositoryEvent();
        copy->CopyFrom(event);
        o.addToChangelist(copy);
        return true;
    }
    request->SetSessionId(m_channel.SessionId());
    request->SetRequestId(CZQRequest::GenerateRequestId());
    request->ValidateRequest();
    out = std::move(request);
    size = 0;
    return true;
}

std::unique_ptr<CZQRequest> CMOXTransferEngine::BuildAddFile(const CMOXAddEntry& entry, const CZQString& repository,
                                                             const CZQString& name, bool link, bool& valid) {
    const CMOXAddOptions& o = m_addOptions;
    valid = true;
    std::unique_ptr<CMOXRequestAddFile> request(new CMOXRequestAddFile());
    request->SetLocalFilename(entry.path);
    CMOXChangelistAddEvent& event = request->m_event;
    event.m_branch = entry.branch;
    event.m_repository = repository;
    event.m_name = name;
    event.m_computer = o.computer;
    event.m_localFilePath = entry.path;
    event.SetComment(o.comment);
    event.m_checkOutAfterAdd = o.checkOutAfterAdd;
    event.m_exclusiveCheckOut = o.exclusive;
    event.m_doNotGetAfterAdd = !o.getAfterAdd;
    event.m_eolFormat = o.eolFormat;
    event.m_fileType = link ? kMOXFileTypeSymlink
                            : static_cast<enumMOXFileType>(AddFileType(o.fileType, entry.path, o.typeOptions));
    // A Mac Binary file travels with its resource fork.
    if (event.m_fileType == kMOXFileTypeMacBinary) request->SetResourceForkFile(true);
    zq_stat_getmodifiedtime(entry.path, event.m_dateTime);
    event.m_overwriteIfFoundRemoved = o.undelete;
    event.m_makeWritable = o.makeWritable;
    if (o.customValues) event.GetCustomFieldValues().CopyFrom(*o.customValues);
    event.m_label = o.label;
    event.m_updateLabelWithVersion = o.replaceLabel;
    event.m_stateID = o.stateId;
    event.m_codeReviewID = o.codeReviewId;
    request->AttachSignature(o.signature);
    if (o.attachActions && o.attachActions->GetCount() > 0) {
        // Each goes with every added file, keyed by its qualified name.
        CZQString qualified;
        ConstructTavrinToVIZor5QualifiedFilename(entry.branch, repository, name, qualified);
        MOXCopyActionsForNewFile(*o.attachActions, qualified, event.m_attachActions);
        request->m_attachToIssues = 1;
        request->m_issueTrackerCookie = o.issueTrackerCookie;
        m_attachedToIssues = true;
    }
    for (uint32_t x = 1; o.externalAttachments && x <= o.externalAttachments->GetCount(); ++x) {
        auto* file = new CMOXExternalIssueFileAttachment();
        file->m_branch = entry.branch;
        file->m_repository = repository;
        file->m_fileName = name;
        file->m_version = 1;
        o.externalAttachments->FetchIssueAttachmentAtNonConst(x)->m_files.AddFileAttachmentToList(file);
    }
    if (o.addToChangelist) {
        auto* copy = new CMOXChangelistAddEvent();
        copy->CopyFrom(event);
        copy->m_localFilePath = entry.path;
        o.addToChangelist(copy);
        return nullptr;
    }
    request->SetSessionId(m_channel.SessionId());
    request->SetRequestId(CZQRequest::GenerateRequestId());
    if (!request->ValidateRequest()) {
        valid = false;
        return nullptr;
    }
    return std::unique_ptr<CZQRequest>(request.release());
}

bool CMOXTransferEngine::QueueAdd(std::unique_ptr<CZQRequest> request, const CZQString& localPath, int64_t size) {
    if (!m_bundle) StartAddBundle();
    m_bundle->AddRequest(request.release());
    m_addPaths.push_back(localPath);
    m_bundleBytes += size;
    if (m_bundle->GetRequestCount() > m_addOptions.bundleMaxMembers || m_bundleBytes > kBundleMaxBytes)
        return FlushAddsAndRetries(true);
    return true;
}

void CMOXTransferEngine::StartAddBundle() {
    m_bundle.reset(new CMOXRequestBundledRequests());
    // A batch of adds goes with the flag after the member count cleared.
    m_bundle->SetBundleFlag(false);
    // The server goes on with the other members after these statuses.
    m_bundle->GetMemberBytes().assign(m_addOptions.goOnStatuses.begin(), m_addOptions.goOnStatuses.end());
    m_addPaths.clear();
    m_bundleBytes = 0;
}

bool CMOXTransferEngine::FlushAddsAndRetries(bool keep) {
    bool ok = FlushAdds();
    while (ok && m_bundle) {
        const bool full =
            m_bundle->GetRequestCount() > m_addOptions.bundleMaxMembers || m_bundleBytes > kBundleMaxBytes;
        if (keep && !full) break;
        if (Stopping()) {
            m_bundle.reset();
            return false;
        }
        ok = FlushAdds();
    }
    return ok;
}

bool CMOXTransferEngine::FlushAdds() {
    std::unique_ptr<CMOXRequestBundledRequests> bundle(std::move(m_bundle));
    std::vector<CZQString> paths;
    paths.swap(m_addPaths);
    m_bundleBytes = 0;
    if (!bundle) return FlushMetadata();
    const bool single = m_singleAdd;
    m_singleAdd = false;
    // What the adds are to make of their files goes into the folders'
    // journals first, as a check-in's (with no version listed before): a run
    // cut off once the server took them, before their files were recorded,
    // leaves it for the next add or listing there.
    std::vector<std::string> memberIntents(bundle->GetRequestCount() + 1);  // by member, 1-based; empty: none
    m_addSentCRC.clear();
    if (m_addOptions.getAfterAdd) {
        // Each added file's CRC-32 as it is sent, taken once.
        const auto sentCRC = [&](uint32_t i, const CMOXRequestAddFile* file) {
            return m_addSentCRC.emplace(file, SentBytesCRC(*file, paths[i - 1])).first->second;
        };
        for (uint32_t i = 1; i <= bundle->GetRequestCount() && i <= paths.size(); ++i) {
            const auto* file = dynamic_cast<const CMOXRequestAddFile*>(bundle->GetRequestAt(i));
            if (file && !zq_issymlink(paths[i - 1])) sentCRC(i, file);
        }
        std::map<std::string, std::vector<std::string>> intents;
        const char mode = m_addOptions.checkOutAfterAdd ? 'k' : m_addOptions.makeWritable ? 'w' : 'r';
        for (uint32_t i = 1; i <= bundle->GetRequestCount() && i <= paths.size(); ++i) {
            auto* file = dynamic_cast<CMOXRequestAddFile*>(bundle->GetRequestAt(i));
            if (!file || zq_issymlink(paths[i - 1])) continue;
            const CZQString name = file->GetFileName().IsEmpty() ? file->m_event.m_name : file->GetFileName();
            // A file whose copy goes into a working folder elsewhere is not
            // this folder's to record.
            const std::string own = ParentOf(Std(paths[i - 1]));
            if (!ZQIsSafeRelativeName(name, false) || own.empty()) continue;
            if (m_addOptions.confinedTo &&
                !SameFile(WithoutTrailingSlashes(Slashed(m_addOptions.confinedTo(
                              paths[i - 1], file->m_event.m_repository, file->m_event.m_branch))),
                          own))
                continue;
            memberIntents[i] = CheckinIntent(name, sentCRC(i, file), CZQString(), mode);
            intents[own].push_back(memberIntents[i]);
        }
        // A folder whose journal cannot take them has nothing sent: the
        // server would hold files no record of the folder could settle.
        std::vector<const std::pair<const std::string, std::vector<std::string>>*> written;
        for (const auto& folder : intents) {
            if (ZQTempJournal::Intend(folder.first, '>', folder.second)) {
                written.push_back(&folder);
                continue;
            }
            const int error = errno;
            for (const auto* done : written) ZQTempJournal::Settle(done->first, '>', done->second);
            Error("Cannot record the adds in " + Printable(folder.first) + " (" + CauseOf(error) +
                  "). Its files are not added.");
            m_cannotWrite = true;
            return false;
        }
    }
    // The intents of the members whose work is done (answered, and refused
    // or placed and recorded); the others' wait for the next command there.
    std::map<std::string, std::vector<std::string>> done;

    std::unique_ptr<CZQRequestResponse> reply;
    uint8_t status = kCmdStatusOK;
    CZQString errorText;
    bool ok = true;
    if (single && bundle->GetRequestCount() == 1 && !paths.empty()) {
        CZQRequest* request = bundle->GetRequestAt(1);
        const bool sent = m_channel.Exchange(*request, reply, status, errorText, false);
        if (!sent && !reply && m_addOptions.refused && status != kCmdStatusCancelled &&
            status != kCmdStatusCommunicationError) {
            // The server's refusal, taken as a bundle member's is.
            reply.reset(new CZQRequestResponse());
            reply->PrepareFor(*request);
            reply->SetCommandStatus(status);
            reply->AddRequestFlags(CZQReqBuffer::kFlagFailure);
            reply->SetErrorText(errorText);
        } else if (!reply) {
            ServerError(sent ? static_cast<uint8_t>(kCmdStatusGeneralError) : status, errorText, CZQString(),
                        CZQString());
            return false;
        }
        CZQRequestResponse* alone = reply.get();
        m_addAnswersBundled = false;
        ok = TakeAddAnswers(*bundle, [alone](uint32_t) { return alone; }, paths, memberIntents, done);
    } else {
        const bool sent = m_channel.Exchange(*bundle, reply, status, errorText, true);
        auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
        if (!sent || !answer) {
            // No bundle reply is a failure, never a success.
            ServerError(sent ? static_cast<uint8_t>(kCmdStatusGeneralError) : status, errorText, CZQString(),
                        CZQString());
            return false;
        }
        m_addAnswersBundled = true;
        ok = TakeAddAnswers(*bundle, [answer](uint32_t i) { return answer->GetResponseAt(i); }, paths,
                            memberIntents, done);
    }
    // Recorded: their intents go. A bundle without a reply, a member without
    // its answer, a file not placed or a metadata file that could not be
    // written leaves them for the next add or listing.
    if (!m_cannotWrite)
        for (const auto& folder : done) ZQTempJournal::Settle(folder.first, '>', folder.second);
    // The retries of this batch start the next bundle; a run that ends
    // sends none of them.
    std::vector<std::unique_ptr<CZQRequest>> retries;
    std::vector<CZQString> retryPaths;
    retries.swap(m_retries);
    retryPaths.swap(m_retryPaths);
    const int64_t retryBytes = m_retryBytes;
    m_retryBytes = 0;
    if (!ok || retries.empty()) return ok;
    StartAddBundle();
    for (std::unique_ptr<CZQRequest>& retry : retries) m_bundle->AddRequest(retry.release());
    m_addPaths = std::move(retryPaths);
    m_bundleBytes = retryBytes;
    return true;
}

bool CMOXTransferEngine::TakeAddAnswers(CMOXRequestBundledRequests& bundle, const AddAnswerAt& answerAt,
                                        const std::vector<CZQString>& paths,
                                        const std::vector<std::string>& memberIntents,
                                        std::map<std::string, std::vector<std::string>>& done) {
    bool ok = true;
    std::vector<CZQString> repositories;
    // The refused members whose refusal waits for a killed run's add.
    std::vector<uint32_t> later;
    m_placedFirst.clear();
    if (m_addOptions.placeBatchFirst && !PlaceBatchFirst(bundle, answerAt, paths.size())) {
        m_placedFirst.clear();
        FlushMetadata();
        return false;
    }
    for (uint32_t i = 1; i <= bundle.GetRequestCount() && i <= paths.size() && !m_addStopped; ++i) {
        if (RefusedWhileKilledAddWaited(bundle.GetRequestAt(i), answerAt(i), paths[i - 1])) {
            later.push_back(i);
            continue;
        }
        bool memberDone = false;
        ok = HandleAddMember(bundle.GetRequestAt(i), answerAt(i), paths[i - 1], repositories, memberDone) && ok;
        if (memberDone && i < memberIntents.size() && !memberIntents[i].empty())
            done[ParentOf(Std(paths[i - 1]))].push_back(memberIntents[i]);
    }
    m_placedFirst.clear();
    ok = FlushMetadata() && ok;
    if (!later.empty() && !EndAddsRefusedAfterKilled(bundle, answerAt, later, paths, memberIntents, done)) ok = false;
    if (ok && m_addOptions.getAfterAdd && !repositories.empty() && m_addOptions.repositoriesAdded)
        m_addOptions.repositoriesAdded(repositories);
    return ok;
}

bool CMOXTransferEngine::RefusedWhileKilledAddWaited(const CZQRequest* request, const CZQRequestResponse* member,
                                                     const CZQString& localPath) const {
    auto* file = dynamic_cast<const CMOXRequestAddFile*>(request);
    if (!file || !member || member->WasCutOff() || !member->HasRequestFlags(CZQReqBuffer::kFlagFailure))
        return false;
    const auto waits = m_killedWaiting.find(ParentOf(Std(localPath)));
    const CZQString& name = file->GetFileName().IsEmpty() ? file->m_event.m_name : file->GetFileName();
    return waits != m_killedWaiting.end() && waits->second.count(Std(name)) != 0;
}

bool CMOXTransferEngine::EndAddsRefusedAfterKilled(CMOXRequestBundledRequests& bundle, const AddAnswerAt& answerAt,
                                                   const std::vector<uint32_t>& later,
                                                   const std::vector<CZQString>& paths,
                                                   const std::vector<std::string>& memberIntents,
                                                   std::map<std::string, std::vector<std::string>>& done) {
    // What the killed runs' adds in those folders left is finished against
    // what the server holds now.
    std::map<std::string, CZQString> finished;  // local path -> the version it was recorded as
    std::set<std::string> folders;
    for (const uint32_t i : later) folders.insert(ParentOf(Std(paths[i - 1])));
    for (const std::string& folder : folders) {
        FinishKilledCheckins(Z(folder), m_options);
        finished.insert(m_killedDone.begin(), m_killedDone.end());
    }
    bool ok = true;
    std::vector<CZQString> repositories;  // files only: none
    for (const uint32_t i : later) {
        // An answer that stopped the run leaves the rest for the next command.
        if (m_addStopped) break;
        const CZQString& path = paths[i - 1];
        bool memberDone = true;
        if (finished.count(Std(path)) == 0) {
            // Not the killed run's doing (or not with these bytes): as the
            // server answered.
            ok = HandleAddMember(bundle.GetRequestAt(i), answerAt(i), path, repositories, memberDone) && ok;
        } else {
            // The server holds these very bytes as the file the killed run
            // added, and the file is recorded so: it is added.
            CMOXTransferEvent event;
            event.kind = CMOXTransferEvent::kFile;
            event.path = path;
            Notify(event);
        }
        if (memberDone && i < memberIntents.size() && !memberIntents[i].empty())
            done[ParentOf(Std(path))].push_back(memberIntents[i]);
    }
    return FlushMetadata() && ok;
}

bool CMOXTransferEngine::AnswerRefusal(uint8_t status, const CZQString& path, const CZQString& shown,
                                       const CZQString& text, CZQRequest* request) {
    const CMOXAddAnswer answer = m_addOptions.refused(status, path, shown, text);
    auto* file = dynamic_cast<CMOXRequestAddFile*>(request);
    if (answer == CMOXAddAnswer::kOverwrite && status == kCmdStatusRemovedFileExists && file &&
        !QueueOverwrite(*file, path))
        return false;
    if (answer == CMOXAddAnswer::kStop) m_addStopped = true;
    return answer != CMOXAddAnswer::kStop;
}

bool CMOXTransferEngine::QueueOverwrite(const CMOXRequestAddFile& failed, const CZQString& path) {
    std::unique_ptr<CMOXRequestAddFile> retry(new CMOXRequestAddFile());
    const CMOXChangelistAddEvent& was = failed.m_event;
    CMOXChangelistAddEvent& event = retry->m_event;
    event.m_repository = was.m_repository;
    event.SetComment(was.GetComment());
    event.m_checkOutAfterAdd = was.m_checkOutAfterAdd;
    event.m_exclusiveCheckOut = was.m_exclusiveCheckOut;
    event.m_branch = was.m_branch;
    event.m_doNotGetAfterAdd = was.m_doNotGetAfterAdd;
    event.m_eolFormat = was.m_eolFormat;
    event.m_fileType = was.m_fileType;
    retry->SetLocalFilename(failed.GetLocalFilename());
    retry->SetResourceForkFile(failed.IsResourceForkFile());
    event.m_localFilePath = was.m_localFilePath;
    event.m_name = was.m_name;
    event.m_dateTime = was.m_dateTime;
    event.m_makeWritable = was.m_makeWritable;
    event.m_label = was.m_label;
    event.m_updateLabelWithVersion = was.m_updateLabelWithVersion;
    event.m_stateID = was.m_stateID;
    event.m_overwriteIfFoundRemoved = true;
    retry->AttachSignature(m_addOptions.signature);
    retry->SetSessionId(m_channel.SessionId());
    retry->SetRequestId(CZQRequest::GenerateRequestId());
    // A file that can no longer be read is not sent again without its
    // contents: it is named with the reason, and the run fails.
    if (!retry->ValidateRequest()) {
        Error(Std(retry->UnreadableLocalFileText()), path);
        return false;
    }
    m_retryBytes += retry->GetFileSize();
    m_retryPaths.push_back(path);
    m_retries.push_back(std::move(retry));
    return true;
}

bool CMOXTransferEngine::HandleAddMember(CZQRequest* request, CZQRequestResponse* member,
                                         const CZQString& localPath, std::vector<CZQString>& repositories,
                                         bool& done) {
    done = false;
    auto* file = dynamic_cast<CMOXRequestAddFile*>(request);
    auto* repository = dynamic_cast<CMOXRequestAddRepository*>(request);
    if (!member || (!file && !repository)) {
        Error("The server's reply is missing an item.");
        return false;
    }
    // Added, but its returned contents could not be written here (a full
    // disk): not the server's refusal, and not done.
    if (auto* added = dynamic_cast<CMOXRequestAddFileResp*>(member); added && added->GetLocalWriteError()) {
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kFile;
        event.path = localPath;
        Notify(event);
        Error("Could not place the file " + Std(localPath) + ": " + CauseOf(added->GetLocalWriteError()));
        return false;
    }
    // Cut off by the connection while it arrived: not the server's refusal,
    // and not done (the server may hold the file).
    if (member->WasCutOff()) {
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kFile;
        event.path = localPath;
        Notify(event);
        CZQString text = member->GetErrorTextRef();
        if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(kCmdStatusCommunicationError, text);
        ServerError(kCmdStatusCommunicationError, text, file ? file->m_event.m_repository : CZQString(),
                    file ? file->m_event.m_branch : CZQString());
        return false;
    }
    // Refused, or nothing local to do: done with.
    done = true;
    CZQString created;
    if (repository) {
        created = repository->m_event.m_repository;
        if (!created.IsEmpty()) created += "/";
        created += repository->m_event.m_name;
    }
    // A repository reply, done or refused, has its parent repository set up
    // after the bundle (once each).
    if (repository && m_addOptions.getAfterAdd) {
        const CZQString& parent = repository->m_event.m_repository;
        if (std::find(repositories.begin(), repositories.end(), parent) == repositories.end())
            repositories.push_back(parent);
    }
    if (member->HasRequestFlags(CZQReqBuffer::kFlagFailure)) {
        const uint8_t status = member->GetCommandStatus();
        if (m_addOptions.refused) {
            auto* answer = dynamic_cast<const CMOXRequestAddFileResp*>(member);
            const CZQString shown =
                WorkingCopyOf(answer ? answer->m_workingDirectory : CZQString(), request, localPath);
            return AnswerRefusal(status, localPath, shown, member->GetErrorTextRef(), request);
        }
        CZQString text = member->GetErrorTextRef();
        if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, text);
        text += ": ";
        text += file ? file->m_event.m_name : created;
        ServerError(status, text, file ? file->m_event.m_repository : created,
                    file ? file->m_event.m_branch : repository->m_event.m_branch);
        return IsAlreadyExists(status);
    }
    CMOXTransferEvent event;
    event.kind = repository ? CMOXTransferEvent::kRepository : CMOXTransferEvent::kFile;
    event.path = repository ? repository->m_event.m_repository : localPath;
    event.text = created;
    Notify(event);
    if (repository) return true;
    if (!m_addOptions.getAfterAdd) return true;
    auto* added = dynamic_cast<CMOXRequestAddFileResp*>(member);
    if (!added) {
        done = false;
        Error("The server's reply is not an add reply.");
        return false;
    }
    if (added->m_workingDirectory.IsEmpty() && !m_addOptions.placeWithoutFolder) return true;
    return PlaceAndRecordAdd(*file, *added, done);
}

CMOXRequestAddFileResp* CMOXTransferEngine::AddedToPlace(CZQRequest* request, CZQRequestResponse* member) const {
    auto* added = dynamic_cast<CMOXRequestAddFileResp*>(member);
    if (!m_addOptions.getAfterAdd || !dynamic_cast<CMOXRequestAddFile*>(request) || !added ||
        added->GetLocalWriteError() || added->WasCutOff() || added->HasRequestFlags(CZQReqBuffer::kFlagFailure))
        return nullptr;
    if (added->m_workingDirectory.IsEmpty() && !m_addOptions.placeWithoutFolder) return nullptr;
    return added;
}

bool CMOXTransferEngine::PlaceBatchFirst(CMOXRequestBundledRequests& bundle, const AddAnswerAt& answerAt,
                                         size_t count) {
    for (uint32_t i = 1; i <= bundle.GetRequestCount() && i <= count; ++i) {
        CMOXRequestAddFileResp* added = AddedToPlace(bundle.GetRequestAt(i), answerAt(i));
        if (!added) continue;
        PlacedFirst& placed = m_placedFirst[added];
        placed.status = PlaceAdd(*dynamic_cast<CMOXRequestAddFile*>(bundle.GetRequestAt(i)), *added, placed.crc,
                                 placed.errorText);
        // Cancel to the missing-folder question: no answer of the batch is
        // handled, and the run ends.
        if (placed.status == kCmdStatusCancelled) {
            m_addStopped = true;
            m_cancelled = true;
            return false;
        }
    }
    return true;
}

uint8_t CMOXTransferEngine::PlaceAdd(const CMOXRequestAddFile& request, CMOXRequestAddFileResp& reply,
                                     uint32_t& crc, CZQString& errorText) {
    CMOXAddLocalWork work;
    work.bundled = m_addAnswersBundled;
    work.writableInBundle = m_addOptions.writableInBundle;
    const auto sent = m_addSentCRC.find(&request);
    work.sentNoted = sent != m_addSentCRC.end();
    if (work.sentNoted) work.sentCRC = sent->second;
    work.createWithoutAsking = m_addOptions.createWithoutAsking;
    work.ask = m_addOptions.askDirectory;
    if (m_addOptions.confinedTo)
        work.workingFolder = m_addOptions.confinedTo(request.m_event.m_localFilePath, request.m_event.m_repository,
                                                     request.m_event.m_branch);
    crc = 0;
    return PlaceAddedFile(request, reply, work, m_addDirectoryAnswer, &crc, errorText);
}

bool CMOXTransferEngine::PlaceAndRecordAdd(const CMOXRequestAddFile& request, CMOXRequestAddFileResp& reply,
                                           bool& done) {
    done = false;
    uint32_t crc = 0;
    CZQString errorText;
    uint8_t placed = kCmdStatusOK;
    const auto first = m_placedFirst.find(&reply);
    if (first != m_placedFirst.end()) {
        placed = first->second.status;
        crc = first->second.crc;
        errorText = first->second.errorText;
    } else {
        placed = PlaceAdd(request, reply, crc, errorText);
    }
    // Cancel to the missing-folder question: the run ends after this batch.
    if (placed == kCmdStatusCancelled) {
        m_addStopped = true;
        m_cancelled = true;
        return false;
    }
    if (placed != kCmdStatusOK) {
        if (m_addOptions.refused)
            return AnswerRefusal(kStatusNotPlaced, request.m_event.m_localFilePath,
                                 WorkingCopyOf(reply.m_workingDirectory, &request, request.m_event.m_localFilePath),
                                 errorText, nullptr);
        Error(Std(errorText));
        return false;
    }
    // No working folder: the local file is the added file, nothing to record.
    if (reply.m_workingDirectory.IsEmpty()) {
        done = true;
        return true;
    }
    if (m_addOptions.placed) m_addOptions.placed(request.m_event.m_localFilePath);
    // The placed file: in the reply's folder, under the file's name.
    const std::string folder = WithoutTrailingSlashes(Slashed(reply.m_workingDirectory));
    const CZQString name = request.GetFileName().IsEmpty() ? request.m_event.m_name : request.GetFileName();
    const CZQString target = Z(folder + "/" + Std(name));
    const CZQString workDir = Z(folder);
    // Recorded with make writable: the working copy is left for editing
    // (a bundled copy was placed read-only).
    if (request.m_event.m_makeWritable && !zq_issymlink(target)) CZQFile::SetFileReadWrite(target);
    // A folder that cannot be read and is not to be made: the file stays
    // added and placed, unrecorded, and the run goes on.
    if (m_addOptions.askUnreadable && !zq_isdir(workDir, 'r') && !MayRecordInUnreadable(workDir)) {
        done = true;
        return true;
    }
    const CZQString repository = Z(WithoutTrailingSlashes(Std(request.m_event.m_repository)));
    const CZQString& branch = request.m_event.m_branch;
    CMOXClientHiddenFile header(workDir);
    bool made = true;
    if (header.DoesHiddenFileExist()) {
        CMOXCachedClientHiddenFile* cache = m_local.SwitchCache(workDir);
        // A folder of another branch or repository is switched (after the
        // front end's question); a No ends the run at once.
        const uint8_t switched =
            SwitchFolder(*cache, workDir, branch, repository, m_addOptions.mainlineId, reply.m_branchRepoId);
        if (switched == kCmdStatusCancelled) {
            m_local.DropCache();
            m_addStopped = true;
            return false;
        }
        made = switched == kCmdStatusOK;
    } else {
        made = header.CreateHiddenFile(branch, repository, m_addOptions.mainlineId, reply.m_branchRepoId);
    }
    const int error = errno;
    m_local.DropCache();
    if (!made) {
        if (!m_refusedAnothersFolder)
            Error("Cannot create the metadata file of the working directory: " + folder +
                  (error ? std::string(": ") + std::strerror(error) : std::string()));
        m_refusedAnothersFolder = false;
        return false;
    }
    // Else the bytes sent, where the local file or a copy of it is the
    // working copy (an edit made since must not read as current).
    const auto sent = m_addSentCRC.find(&request);
    if (crc == 0)
        crc = sent != m_addSentCRC.end() &&
                      (SameFile(Slashed(target), Slashed(request.GetLocalFilename())) || !reply.m_fileReturned)
                  ? sent->second
                  : LocalFileCRC(target);
    CVRDateTime modified;
    if (zq_issymlink(target))
        zq_lstat_getmodifiedtime(target, modified);
    else
        zq_stat_getmodifiedtime(target, modified);
    CMOXHiddenFileBatch* meta = Metadata(workDir);
    if (meta && !meta->Queue(target, crc, modified, reply.m_fileText, reply.m_firstFileId, reply.m_secondFileId))
        return MetadataNotWritten();
    done = true;
    return true;
}

bool CMOXTransferEngine::MayRecordInUnreadable(const CZQString& folder) {
    int32_t& answer = m_addUnreadableAnswer;
    if (!m_addOptions.createWithoutAsking && answer != CMOXAddDirectoryAnswer::kYesToAll) {
        if (answer == CMOXAddDirectoryAnswer::kNoToAll) return false;
        std::string question = kMOXAddDirectoryQuestion;
        question.replace(question.find("%s"), 2, Std(folder));
        answer = m_addOptions.askUnreadable(Z(question));
        if (answer != CMOXAddDirectoryAnswer::kYes && answer != CMOXAddDirectoryAnswer::kYesToAll) return false;
    }
    zq_mkdir(folder, true);
    return true;
}

// ---------------------------------------------------------------------------
// the walk over an add item


bool CMOXTransferEngine::ListAddItem(const CZQString& item, const CZQString& repositoryOption,
                                     const CZQString& branchOption, bool recursive, const CMOXOptions& options,
                                     std::vector<CMOXAddEntry>& entries, CZQString& errorText) {
    CZQString full;
    bool isItem = true;
    if (!GetFullPathFromAnyPathInput(item, full, &isItem)) {
        errorText = "Cannot get the full path of the input file/directory.";
        return false;
    }
    std::string path = Std(full);
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) path += '*';
    CZQString pattern;
    if (path.find_first_of("*?") != std::string::npos) {
        const size_t slash = path.rfind('/');
        pattern = Z(slash == std::string::npos ? path : path.substr(slash + 1));
        path = slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
        isItem = false;
    }
    path = WithoutTrailingSlashes(path);
    full = Z(path);
    CZQStringList list;
    if (isItem && zq_issymlink(full)) {
        // A link is added as a link; what it points at is never listed.
        list.AddStringToList(full);
    } else if (zq_issymlink(full) ||
               !CMOXLocalFiles::GetFileAndDirectoryListFromPathCLI(full, list, options, recursive, isItem)) {
        errorText = "Cannot get the full list recursively.";
        return false;
    }
    if (!pattern.IsEmpty()) CMOXLocalFiles::FilterFilesWithWildCards(list, pattern);

    CZQString repository, fileName;
    const CZQString fileArg = isItem ? full : Z(path + "/");
    if (!DistributeClientFileAndRepoNames(repositoryOption, fileArg, repository, fileName) || repository.IsEmpty()) {
        errorText = "Cannot find repository information.";
        return false;
    }
    repository = TrimmedRepository(repository);
    CZQString branch = branchOption;
    if (branch.IsEmpty()) DistributeServerFileAndBranchNames(CZQString(), CZQString(), branch, nullptr);
    if (branch.IsEmpty()) GetRootFromRepoPath(repository, branch);
    const CZQString base = isItem ? Z(ParentOf(path)) : full;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) entries.push_back(CMOXAddEntry{*list.GetStringAt(i), base, repository, branch});
    return true;
}
