#include "integration/paths/CCommandAndControl.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/StringUtils.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/CZazoTracer.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/options/CZazoActionOptions.h"
#include "integration/paths/CZazoLocationData.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str(), static_cast<unsigned int>(s.size())); }

// Normalised: "/" separators, no "." or ".." components, no trailing "/".
std::string Normalise(std::string s) {
    for (char& c : s)
        if (c == '\\') c = '/';
    std::string out = ZQNormalizePath(s);
    if (out == ".") out.clear();
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// The part before the last "/" (or "\"), trailing "/" removed; the root
// "/" is its own parent.
std::string Parent(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) return path;
    std::string parent = path.substr(0, cut);
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    if (parent.empty()) return path == "/" ? path : "/";
    return parent;
}

bool HasMetadataFile(const std::string& folder) {
    CMOXClientHiddenFile file{Z(folder)};
    return file.DoesHiddenFileExist();
}

bool ReadMetadataFile(const std::string& folder, CZQString& branch, CZQString& repository) {
    CMOXClientHiddenFile file{Z(folder)};
    return file.GetMOXBranchAndRepository(branch, repository);
}

std::string TrimSlashes(std::string s) {
    while (!s.empty() && s.front() == '/') s.erase(s.begin());
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

std::string Joined(const CZQString& repository, const std::string& relative) {
    std::string r = Str(repository);
    if (relative.empty()) return r;
    while (!r.empty() && r.back() == '/') r.pop_back();
    return r + "/" + relative;
}

// Whether text starts with prefix followed by a "/" (so "/p/application"
// does not lie below "/p/app").
bool LiesBelow(const std::string& text, const std::string& prefix) {
    if (prefix == "/") return text.size() > 1 && text[0] == '/';
    return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0 && text[prefix.size()] == '/';
}

void Trace(CConnectionContext* context, const CZQString& branch, const CZQString& repository,
           const std::string& folder) {
    if (!context || !context->GetTracer()) return;
    const std::string line = "Determined Branch \"" + Str(branch) + "\" and Repository \"" + Str(repository) +
                             "\" from HF at \"" + folder + "\".\n";
    context->GetTracer()->WriteTrace(line.c_str());
}

}  // namespace

CCommandAndControl::~CCommandAndControl() = default;

uint8_t CCommandAndControl::InitializeContext(void** out, const CZQString& hostName, bool silently) {
    if (!out) return 11;
    *out = new CConnectionContext(hostName, silently);
    return 0;
}

uint8_t CCommandAndControl::UnInitializeContext(CConnectionContext*& context) {
    if (context) {
        CMOXComms* comms = context->Comms();
        if (comms && comms->IsConnected()) context->Disconnect(true);
        delete context;
    }
    context = nullptr;
    return 0;
}

bool CCommandAndControl::IsRootRepository(const CZQString& repositoryPath) {
    std::string s = Str(repositoryPath);
    while (!s.empty() && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s.find('/') == std::string::npos;
}

bool CCommandAndControl::IsIssueTrackerHost(const CConnectionContext* context) {
    if (!context) return false;
    const CZQString& name = context->GetCallerApp();
    return ZazoHostName::Equals(name, "Corvane BrindelPro5") || ZazoHostName::Equals(name, "Corvane BrindelPro76") ||
           ZazoHostName::Equals(name, "Corvane BrindelPro2008") ||
           ZazoHostName::ContainsExact(name, "Corvane BrindelPro2011");
}

CZQString CCommandAndControl::NormaliseFolder(const CZQString& folder) { return Z(Normalise(Str(folder))); }

bool CCommandAndControl::DetermineBranchRepository(CConnectionContext* context, const CZQString& folder,
                                                   CZQString& branch, CZQString& repository, bool* ownFile,
                                                   bool create) {
    if (folder.IsEmpty()) return false;
    branch = Z("");
    repository = Z("");
    if (IsIssueTrackerHost(context)) {
        CZQString b, path, localPath;
        if (DestructTavrinToVIZor5QualifiedFilenameWithLocalPath(folder, b, path, localPath)) {
            branch = b;
            repository = Z(Parent(Str(path)) == Str(path) ? std::string() : Parent(Str(path)));
            if (ownFile) *ownFile = false;
            return true;
        }
    }

    const std::string requested = Normalise(Str(folder));
    bool found = false;
    bool own = false;
    std::string reporting = requested;
    if (HasMetadataFile(requested)) {
        found = ReadMetadataFile(requested, branch, repository);
        own = true;
    } else {
        const std::string project = context ? Normalise(Str(context->GetLocalProjPath())) : std::string();
        bool reachedProject = false;
        bool walked = false;
        for (std::string c = requested; !walked && !c.empty();) {
            if (HasMetadataFile(c)) {
                ReadMetadataFile(c, branch, repository);
                // A file naming no repository ends the walk unresolved.
                found = !branch.IsEmpty() && !repository.IsEmpty();
                const std::string relative = TrimSlashes(requested.substr(std::min(c.size(), requested.size())));
                if (found) repository = Z(Joined(repository, relative));
                reporting = c;
                walked = true;
                break;
            }
            if (!reachedProject) reachedProject = project == c;
            const std::string parent = Parent(c);
            if (parent == c) break;
            c = parent;
        }
        if (!walked && !reachedProject && !project.empty() && HasMetadataFile(project)) {
            // Climb from the project folder to the first folder the
            // requested one lies below.
            std::string a = project;
            int climbs = 0;
            bool below = false;
            for (;;) {
                const std::string parent = Parent(a);
                if (parent == a) break;
                a = parent;
                ++climbs;
                if (LiesBelow(requested, a)) {
                    below = true;
                    break;
                }
            }
            CZQString b, r;
            if (below && ReadMetadataFile(project, b, r)) {
                std::string stripped = Str(r);
                bool keptMainline = true;
                for (int i = 0; i < climbs; ++i) {
                    while (!stripped.empty() && stripped.back() == '/') stripped.pop_back();
                    const size_t cut = stripped.rfind('/');
                    // The climbs reached the mainline: not this project's tree.
                    if (cut == std::string::npos) {
                        keptMainline = false;
                        break;
                    }
                    stripped.resize(cut);
                }
                if (keptMainline) {
                    branch = b;
                    const std::string relative = TrimSlashes(requested.substr(std::min(a.size(), requested.size())));
                    repository = Z(Joined(Z(stripped), relative));
                    found = !branch.IsEmpty() && !stripped.empty();
                    reporting = project;
                }
            }
        }
    }
    if (found && create && !own) {
        CMOXClientHiddenFile file{Z(requested)};
        file.CreateHiddenFile(branch, repository, CZQString(""), CMOXClientHiddenFile::kNoId);
    }
    Trace(context, branch, repository, reporting);
    if (ownFile) *ownFile = own;
    return found;
}

bool CCommandAndControl::DetermineBranchRepositoryFile(CConnectionContext* context, const CZQString& path,
                                                       CZQString& branch, CZQString& repository, CZQString& fileName,
                                                       bool* ownFile, bool create) {
    if (path.IsEmpty()) return false;
    branch = Z("");
    repository = Z("");
    fileName = Z("");
    if (IsIssueTrackerHost(context)) {
        CZQString b, directory, file;
        if (DestructTavrinToVIZor5QualifiedFilename(path, b, directory, file)) {
            std::string d = Str(directory);
            while (!d.empty() && d.back() == '/') d.pop_back();
            branch = b;
            repository = Z(d);
            fileName = file;
            return true;
        }
    }
    const std::string s = Str(path);
    const size_t cut = s.find_last_of("/\\");
    if (cut == std::string::npos) return false;
    if (!DetermineBranchRepository(context, Z(s.substr(0, cut == 0 ? 1 : cut)), branch, repository, ownFile, create))
        return false;
    fileName = Z(s.substr(cut + 1));
    return true;
}

bool CCommandAndControl::DetermineMainlineBranch(CConnectionContext* context, const CZQStringList& paths,
                                                 CZQString& mainline, CZQString& branch) {
    for (uint32_t i = 1; i <= paths.GetCount(); ++i) {
        CZQString repository, file;
        if (!DetermineBranchRepositoryFile(context, *paths.GetStringAt(i), branch, repository, file, nullptr, false))
            continue;
        GetRootFromRepoPath(repository, mainline);
        return true;
    }
    return false;
}

bool CCommandAndControl::DetermineMainlineBranch(CConnectionContext* context, const CZQString& folder,
                                                 CZQString& mainline, CZQString& branch) {
    const CZQString asked = folder.IsEmpty() && context ? context->GetLocalProjPath() : folder;
    CZQString repository;
    if (!DetermineBranchRepository(context, asked, branch, repository, nullptr, false)) return false;
    GetRootFromRepoPath(repository, mainline);
    return true;
}

namespace {

void Tell(CConnectionContext* context, const std::string& text, long kind) {
    if (context) context->WriteToTextOut(Z(text), kind);
}

std::string LastComponent(const std::string& path, std::string* rest) {
    const size_t cut = path.find_last_of("/\\");
    if (rest) *rest = cut == std::string::npos ? std::string() : path.substr(0, cut);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool SameIgnoringCase(const CZQString& a, const CZQString& b) { return a.Compare(b, true) == 0; }

}  // namespace

bool CCommandAndControl::ProcessLocalFileList(CConnectionContext* context, QWidget* parent,
                                              const CZQStringList& paths, const CZazoActionOptions* options,
                                              CZQString* mainline, CZQStringList& branches,
                                              CZQStringList* repositories, CZQStringList* serverPaths,
                                              CZQStringList* fileNames, CZQStringList* localPaths,
                                              CZQStringList* /*further*/, bool keepUnresolved) {
    const CZQString host = context ? context->GetCallerApp() : CZQString("");
    const bool tracker = IsIssueTrackerHost(context);
    const bool trackerFamily = ZazoHostName::ContainsExact(host, "Corvane BrindelPro");
    if (context && !ZazoHostName::Contains(host, "eclipse") && !ZazoHostName::Contains(host, "WebSphere")) {
        const std::string project = Normalise(Str(context->GetLocalProjPath()));
        CZQString b, r;
        if (!project.empty() && HasMetadataFile(project) && ReadMetadataFile(project, b, r))
            branches.AddStringToList(b);
    }
    // An add outside a changelist makes each file's repository first, so
    // that files of new local folders can be added at all.
    const bool createRepositories = context && options && options->GetKind() == kEventOptionsAdd &&
                                    options->GetChangelistID() == CZazoActionOptions::kNoChangelist;
    CZQString addComment;
    if (createRepositories && options->IsValid()) addComment = options->GetEventOptions()->GetComment();
    bool cached = false;
    std::string cachedFolder;
    CZQString cachedBranch, cachedRepository;
    for (uint32_t i = 1; i <= paths.GetCount(); ++i) {
        const CZQString& input = *paths.GetStringAt(i);
        CZQString branch, repository;
        std::string fileName, localPath, folder;
        bool resolved = false;
        bool needsResolution = true;
        if (tracker) {
            CZQString b, path, local, first, second;
            if (DestructTavrinToVIZor5QualifiedFilenameWithLocalPath(input, b, path, local)) {
                std::string rest;
                fileName = LastComponent(Str(path), &rest);
                branch = b;
                repository = Z(rest);
                localPath = Str(local) + "/" + fileName;
                needsResolution = false;
                resolved = true;
            } else if (DestructTavrinToVIZor5QualifiedFilename(input, b, path)) {
                std::string rest;
                fileName = LastComponent(Str(path), &rest);
                branch = b;
                repository = Z(rest);
                needsResolution = false;
                resolved = true;
            } else if (DestructTavrinToVUDur47FilenameWithLocalPath(input, first, second)) {
                fileName = Str(first);
                localPath = Str(second) + "/" + fileName;
                folder = Str(second);
            }
        }
        if (needsResolution) {
            if (localPath.empty()) {
                localPath = Str(input);
                std::string rest;
                fileName = LastComponent(localPath, &rest);
                folder = rest;
            }
            while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
            if (cached && folder == cachedFolder) {
                branch = cachedBranch;
                repository = cachedRepository;
                resolved = true;
            } else {
                resolved = DetermineBranchRepository(context, Z(folder), branch, repository, nullptr, true);
            }
            if (!resolved) {
                Tell(context, "Unable to determine a repository for " + Str(input) + " because of missing hidden file.",
                     kZazoTextError);
                if (!keepUnresolved) continue;
                branch = Z("");
                repository = Z("");
                localPath.clear();
                fileName.clear();
            } else {
                if (!cached || folder != cachedFolder) {
                    cached = true;
                    cachedFolder = folder;
                    cachedBranch = branch;
                    cachedRepository = repository;
                }
                if (createRepositories) CreateRepositoryForAdd(context, parent, branch, repository, Z(folder), addComment);
            }
        }
        if (resolved && mainline) {
            CZQString root;
            GetRootFromRepoPath(repository, root);
            if (mainline->IsEmpty()) {
                *mainline = root;
            } else if (!SameIgnoringCase(root, *mainline)) {
                if (trackerFamily)
                    *mainline = Z("<Multiple mainlines>");
                else
                    Tell(context, "Mainline \"" + Str(root) + "\" found for local path \"" + folder +
                                      "\" does not match previous mainline name \"" + Str(*mainline) +
                                      "\" found. This could lead to unexpected behavior.",
                         kZazoTextWarning);
            }
        }
        // The issue tracker's branches stay in step with the other lists; for
        // other hosts the first resolved branch is the one (a kept
        // unresolved path's empty branch must not become it).
        if (trackerFamily) {
            branches.AddStringToList(branch);
        } else if (resolved) {
            if (branches.GetCount() == 0) {
                branches.AddStringToList(branch);
            } else if (!SameIgnoringCase(branch, *branches.GetStringAt(1))) {
                Tell(context, "Branch \"" + Str(branch) + "\" found for local path \"" + folder +
                                  "\" does not match previous branch name \"" + Str(*branches.GetStringAt(1)) +
                                  "\" found so it will be ignored.",
                     kZazoTextWarning);
            }
        }
        if (repositories) repositories->AddStringToList(repository);
        if (serverPaths)
            serverPaths->AddStringToList(resolved ? Z(Joined(repository, fileName)) : CZQString(""));
        if (localPaths) localPaths->AddStringToList(Z(localPath));
        if (fileNames) fileNames->AddStringToList(Z(fileName));
    }
    return true;
}

void CCommandAndControl::CreateRepositoryForAdd(CConnectionContext* context, QWidget* parent, const CZQString& branch,
                                                const CZQString& repository, const CZQString& localFolder,
                                                const CZQString& comment) {
    const uint8_t made = CreateRepository(parent, &context->GetDocument(), branch, repository, localFolder, comment, true);
    if (made == kCmdStatusOK || made == kCmdStatusRepositoryAlreadyExists) return;
    CZQString text;
    MOXGetDefaultErrorTextForCmdStatus(made, text);
    Tell(context, "Unable to create repository \"" + Str(repository) + "\": " + Str(text), kZazoTextError);
}

bool CCommandAndControl::ProcessBrindelFileList(CConnectionContext* /*context*/, QWidget* /*parent*/,
                                                const CZQStringList& names, CZazoLocationDataList& locations) {
    for (uint32_t i = 1; i <= names.GetCount(); ++i) {
        auto* location = new CZazoLocationData_Brindel(*names.GetStringAt(i));
        location->ParseLocationInfo();
        if (!locations.AddZazoLocationDataToList(location)) delete location;
    }
    return true;
}

void CCommandAndControl::ProcessFileListForMissingFiles(CConnectionContext* context, CMOXFileList* list,
                                                        std::vector<uint8_t>* statuses) {
    if (!list || !statuses) return;
    for (uint32_t i = 1; i <= list->GetCount() && i <= statuses->size();) {
        const uint8_t status = (*statuses)[i - 1];
        if (status == 0) {
            ++i;
            continue;
        }
        CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
        CZQString text;
        MOXGetDefaultErrorTextForCmdStatus(status, text);
        const std::string where = item ? Str(item->m_repositoryPath) + "/" + Str(item->m_name) : std::string();
        Tell(context, "File \"" + where + "\" could not be found in Tavrin: (CmdStatus=" + std::to_string(status) +
                          "), " + Str(text),
             kZazoTextError);
        list->RemoveItemsAt(1, i);
        statuses->erase(statuses->begin() + (i - 1));
        delete item;
    }
}

void CCommandAndControl::ProcessLocalFileListForAdd(const CZQString& folder, const CZQString& repository,
                                                    CZQStringList& files, CZQStringList& fileRepositories,
                                                    CZQStringList& fileNames, CZQStringList& folderServerPaths,
                                                    CZQStringList& localFolders, bool recursive) {
    std::string path = Str(folder);
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    const CZQString serverPath = Z(Joined(repository, LastComponent(path, nullptr)));
    folderServerPaths.AddStringToList(serverPath);
    localFolders.AddStringToList(folder);
    const QDir dir(QString::fromUtf8(path.c_str()));
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDir::Name | QDir::DirsLast);
    for (const QFileInfo& entry : entries) {
        const QByteArray name = entry.fileName().toUtf8();
        if (entry.isDir() && !entry.isSymLink()) continue;
        // Files and symbolic links (a broken one too) only: a pipe, socket
        // or device is no file to add, and opening a pipe would wait for a
        // writer that never comes.
        if (!entry.isSymLink() && !entry.isFile()) continue;
        if (IsHiddenFile(CZQString(name.constData()))) continue;
        files.AddStringToList(CZQString(entry.absoluteFilePath().toUtf8().constData()));
        fileNames.AddStringToList(CZQString(name.constData()));
        fileRepositories.AddStringToList(serverPath);
    }
    if (!recursive) return;
    for (const QFileInfo& entry : entries) {
        if (!entry.isDir() || entry.isSymLink() || entry.fileName().endsWith('.')) continue;
        ProcessLocalFileListForAdd(CZQString(entry.absoluteFilePath().toUtf8().constData()), serverPath, files,
                                   fileRepositories, fileNames, folderServerPaths, localFolders, true);
    }
}
