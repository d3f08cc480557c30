// Repository creation for the hosts (missing parents first) and the
// interactive check that a host project's folder is tied to a branch and
// repository whose working directory is that folder.
#include <QDialog>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/run/MOXDesktopCreateRepository.h"
#include "integration/core/CConnectionContext.h"
#include "integration/dialogs/CMOXRepositoryBrowser.h"
#include "integration/paths/CCommandAndControl.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

const char kNoAssociationText[] =
    "Unable to determine any repository association for the local path \"%s\". \n\nIt is unlikely the integration "
    "will work until this is resolved.";
const char kNoWorkingDirQuestion[] =
    "The selected branch/repository does not have a working directory. \nDo you want to set its working directory "
    "to the local path \"%s\"? \n\nIt is unlikely the integration will work until this is resolved.";
const char kSetWorkingDirFailedText[] = "Enable to set working directory for branch: \"%s\", repository \"%s\".";
const char kMetadataFailedText[] = "Unable to create .MyMOXServerInfo file at \"%s\".";
const char kNotFoundText[] =
    "The Branch: \"%s\", Repository: \"%s\" associated with the local directory \"%s\" could not be found in "
    "Tavrin MOX.";
const char kMismatchText[] =
    "The project at \"%s\" has been associated with the branch: \"%s\", repository: \"%s\". \nThe working "
    "directory for that repository is \"%s\" which does not match the local path. \n\nYou may experience "
    "problems using the integration because of this mismatch.";

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str(), static_cast<unsigned int>(s.size())); }

// The format with each "%s" replaced by the next argument, in order.
CZQString Filled(const char* format, std::initializer_list<CZQString> args) {
    std::string out;
    auto next = args.begin();
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && next != args.end()) {
            out += S(*next++);
            ++p;
        } else {
            out += *p;
        }
    }
    return Z(out);
}

std::string WithoutTrailingSeparators(std::string s) {
    while (!s.empty() && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

// The part before the last "/" or "\" (the path itself when it has none),
// without trailing "/".
std::string ParentOf(const std::string& path) {
    const size_t at = path.find_last_of("/\\");
    if (at == std::string::npos) return path;
    std::string parent = path.substr(0, at);
    while (!parent.empty() && parent.back() == '/') parent.pop_back();
    return parent;
}

// A folder as compared with a working directory: no trailing separators,
// "\" turned into "/".
std::string ComparableFolder(const CZQString& folder) {
    std::string s = WithoutTrailingSeparators(S(folder));
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// Fix, Ignore or Ignore All over the text.
int AskFixIgnore(QWidget* parent, const CZQString& text, QPixmap* icon) {
    CVRMessageBox box(text, parent, icon, CVRMessageBox::MBYes, CVRMessageBox::MBIgnore, CVRMessageBox::MBIgnoreAll,
                      CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, 1,
                      CZQString(kMOXProductName));
    box.SetButtonText(CVRMessageBox::MBYes, CZQString("Fix"));
    return box.exec();
}

// The folder becomes the repository's working directory (its children
// inheriting it); false when the server refused.
bool SetWorkingDirectory(CConnectionContext* context, QWidget* parent, const CZQString& branch,
                         const CZQString& repository, const CZQString& folder) {
    CMOXClientCacheManager* cache = context->ClientCache();
    if (!cache) return false;
    return cache->SetWorkingDirectory(parent, branch, repository, folder, false, true, true, 0,
                                      context->GetUserOptions().GetAlwaysCreateLocalDir()) == kCmdStatusOK;
}

// One use of the context's connection, taken when the server is first
// needed and given back at the end of the check.
class ConnectionUse {
public:
    ConnectionUse(CConnectionContext* context, QWidget* parent) : m_context(context), m_parent(parent) {}
    // The first call connects (once, success or not); true while connected.
    bool Open() {
        if (!m_scope) m_scope.reset(new CMOXConnectionScope(m_context->ConnectScope(m_parent, true, false)));
        return m_scope->IsConnected();
    }

private:
    CConnectionContext* m_context;
    QWidget* m_parent;
    std::unique_ptr<CMOXConnectionScope> m_scope;
};

}  // namespace

uint8_t CCommandAndControl::CreateRepository(QWidget* parent, CMOXClientDoc* document, const CZQString& branch,
                                             const CZQString& repositoryPath, const CZQString& localFolder,
                                             const CZQString& comment, bool createParents) {
    if (IsRootRepository(repositoryPath)) return kCmdStatusRepositoryAlreadyExists;
    const std::string path = WithoutTrailingSeparators(S(repositoryPath));
    const size_t slash = path.rfind('/');
    const CZQString name = Z(path.substr(slash + 1));
    const CZQString parentPath = Z(path.substr(0, slash));
    auto create = [&]() {
        return MOXDesktopCreateRepository(parent, document, branch, name, Z(path), parentPath,
                                          comment, localFolder, true, false, false, false,
                                          nullptr, true);
    };
    uint8_t status = create();
    if (status != kCmdStatusOK && status != kCmdStatusRepositoryAlreadyExists && createParents) {
        const std::string folder = WithoutTrailingSeparators(S(localFolder));
        const std::string parentRepository = ParentOf(path), parentFolder = ParentOf(folder);
        if (parentRepository != path && parentFolder != folder) {
            const uint8_t made = CreateRepository(parent, document, branch, Z(parentRepository), Z(parentFolder),
                                                  comment, true);
            if (made == kCmdStatusOK || made == kCmdStatusRepositoryAlreadyExists) status = create();
        }
    }
    return status;
}

void CCommandAndControl::LocalPathChecking(CConnectionContext* context, QWidget* parent,
                                           const CZQString& localFolder) {
    if (!m_checkLocalPaths || localFolder.IsEmpty() || !context) return;
    ConnectionUse connection(context, parent);
    CZQString branch, repository;
    if (!DetermineBranchRepository(context, localFolder, branch, repository, nullptr, false)) {
        const int answer = AskFixIgnore(parent, Filled(kNoAssociationText, {localFolder}), g_ppixmapSourceView);
        if (answer == CVRMessageBox::MBIgnoreAll) {
            m_checkLocalPaths = false;
            return;
        }
        if (answer != CVRMessageBox::MBYes) return;
        if (connection.Open()) {
            CMOXRepositoryBrowser browser(parent, context, true, context->GetProjectName(), localFolder, 1);
            if (browser.exec() == QDialog::Accepted && browser.GetChosenRepository()) {
                const CZQString chosenBranch = browser.GetBranchName();
                const CZQString chosen = browser.GetChosenRepository()->m_repositoryPath;
                CZQString workingDir = browser.GetChosenWorkingDirectory();
                if (workingDir.IsEmpty() &&
                    VRMessageBoxYesNo(Filled(kNoWorkingDirQuestion, {localFolder}), parent, true)) {
                    if (SetWorkingDirectory(context, parent, chosenBranch, chosen, localFolder))
                        workingDir = localFolder;
                    else
                        context->WriteToTextOut(Filled(kSetWorkingDirFailedText, {chosenBranch, chosen}),
                                                kZazoTextError);
                }
                if (!workingDir.IsEmpty()) {
                    CMOXClientHiddenFile metadata{workingDir};
                    if (!metadata.CreateHiddenFile(chosenBranch, chosen, CZQString(""), CMOXClientHiddenFile::kNoId))
                        context->WriteToTextOut(Filled(kMetadataFailedText, {workingDir}), kZazoTextError);
                }
            }
        }
        if (!DetermineBranchRepository(context, localFolder, branch, repository, nullptr, false)) {
            context->WriteToTextOut(Filled(kNoAssociationText, {localFolder}), kZazoTextError);
            return;
        }
    }
    CZQString workingDir;
    CMOXFileList* raw = nullptr;
    const uint8_t status = connection.Open() && context->Comms()
                               ? context->Comms()->GetFile(repository, branch, CZQString(""), raw, nullptr,
                                                           CZQString(), false, nullptr, 0)
                               : uint8_t(kCmdStatusClientFailure);
    std::unique_ptr<CMOXFileList> entries(raw);
    const CMOXFileListObj* first = entries ? entries->FetchMOXFileListObjAt(1) : nullptr;
    if (status != kCmdStatusOK || !first) {
        context->WriteToTextOut(Filled(kNotFoundText, {branch, repository, localFolder}), kZazoTextError);
        return;
    }
    if (first->IsRepository()) workingDir = MOXRepositoryWorkingDir(*first);
    if (workingDir.IsEmpty() || ComparableFolder(workingDir) == ComparableFolder(localFolder)) return;
    const int answer = AskFixIgnore(
        parent, Filled(kMismatchText, {localFolder, branch, repository, workingDir}), g_ppixmapSetWorkingDirectory);
    if (answer == CVRMessageBox::MBIgnoreAll) {
        m_checkLocalPaths = false;
    } else if (answer == CVRMessageBox::MBYes &&
               !SetWorkingDirectory(context, parent, branch, repository, localFolder)) {
        context->WriteToTextOut(Filled(kSetWorkingDirFailedText, {branch, repository}), kZazoTextError);
    }
}
