#include "cli/CMOXCLIUncheckout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/vr_outstream.h"
#include "cli/CMOXCLIPathUtils.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQSafePath.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQSocket.h"

const char* const CMOXCLIUncheckout::kUsage =
    "tmox uncheckout Item1 [Item2...] [-bBranch] [-d] [-flatest|-foriginal|-fleave] \n"
    " [-h] [-pRepository] [-q] [-r] [-w] USEROPTIONPARAMETER \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: uco\n";

const char* const CMOXCLIUncheckout::kDescription =
    "\nDescription:\nCancel a check out and discard changes to files in the working directory.\n\n"
    "Item: Files or repository to undo the check out for. Enter / to use the\n"
    "      repository in -p or the default working directory repository. Use quotes\n"
    "      in Unix if Item includes wildcard characters.\n"
    "-b:   Branch that contains the files or repository.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-d:   Remove files from any pending changelists they are set to be checked in\n"
    "       from.\n"
    "-f:   How to replace working files:\n"
    "       latest: Replace working files with the latest version.\n"
    "       original: Replace working directory files with the original version.\n"
    "       leave: Do not replace working directory files.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-q:   Use quiet mode. Do not display results after canceling a check out.\n"
    "-r:   Recursively undo check out for files if Item is a repository or the\n"
    "      file name includes wildcard characters.\n"
    "-w:   Make the working directory files writable after canceling a check out.\n"
    "USEROPTIONHELP\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

const char* const CMOXCLIVoidcheckout::kUsage =
    "tmox voidcheckout Username Item1 [Item2...] [-bBranch] [-h] [-pRepository] [-r]\n"
    " USEROPTIONPARAMETER [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: vco\n";

const char* const CMOXCLIVoidcheckout::kDescription =
    "\nDescription:\nUndo the check out of files or a repository for a user. This disables the lock\n"
    "on the files and discards changes to the working directory files.\n\n"
    "Username: Username to undo check out for.\n"
    "Item:     Files or repository to void checkout for. Enter / to use the\n"
    "          repository specified in -p or the default working directory\n"
    "          repository. Use quotes in Unix if Item includes wildcard characters.\n"
    "-b:   Branch that contains the files or repository.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "-r:   Recursively undo check out for files if Item is a repository or the file\n"
    "      name includes wildcard characters.\n"
    "USEROPTIONHELP\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

namespace {

using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::Z;
using CMOXCLIPathUtils::TrimSlashes;
using CMOXCLIPathUtils::Exists;

void SplitServerPath(const CZQString& path, CZQString& repository, CZQString& name) {
    const int slash = path.ReverseFind('/');
    repository = slash < 0 ? CZQString() : path.Left(slash);
    name = slash < 0 ? path : path.Mid(slash + 1, static_cast<int>(path.GetLength()) - slash - 1);
}

// The branch of a run: the option, else the current folder's metadata file's,
// else the mainline of the repository.
void WorkingBranchFor(const CZQString& option, const CZQString& repository, CZQString& branch) {
    branch = option;
    if (branch.IsEmpty()) {
        CZQString cwd, repo;
        if (zq_getcwd(cwd)) CMOXClientHiddenFile(cwd).GetMOXBranchAndRepository(branch, repo);
    }
    if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(repository, branch);
}

// One answer line from standard input without its line end; false at the end
// of input.
bool ReadAnswerLine(std::string& line) {
    line.clear();
    char c;
    bool any = false;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) return any;
        any = true;
        if (c == '\n') return true;
        if (line.size() < 256) line += c;
    }
}

std::string Folded(std::string s) {
    size_t b = s.find_first_not_of(" \t\r");
    size_t e = s.find_last_not_of(" \t\r");
    s = b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    for (char& c : s) c = static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    return s;
}

unsigned int CRCOf(const CZQString& path) {
    CZQFile file(path);
    unsigned int text = 0;
    return file.Open(CZQFile::kOpenReadOnly) ? file.GetCRC32(false, nullptr, &text) : 0;
}

}  // namespace

TMOX_REGISTER_CLI_COMMAND(CMOXCLIUncheckout);
TMOX_REGISTER_CLI_COMMAND(CMOXCLIVoidcheckout);

// ---------------------------------------------------------------- uncheckout

CMOXCLIUncheckout::CMOXCLIUncheckout() { RetrieveClientOptions(); }

CMOXCLIUncheckout::~CMOXCLIUncheckout() = default;

bool CMOXCLIUncheckout::Parse(const CZQStringList& list) {
    BeginParse("uncheckout");
    const uint32_t count = list.GetCount();
    if (count < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription;
    const char first = OptionLetter(*list.GetStringAt(3));
    if (first == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    if (first != 0) {
        m_message.Append("The first input parameter must be a file or repository name.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    bool ok = true;
    for (uint32_t i = 3; ok && i <= count; ++i) {
        const CZQString& arg = *list.GetStringAt(i);
        const char letter = OptionLetter(arg);
        const CZQString value = OptionValue(arg);
        CZQString error;
        switch (letter) {
            case 0:
                ok = CMOXCLIParseUtils::ParseFileOrRepositoryItem(arg, m_items, error);
                break;
            case 'b':
                ok = CMOXCLIParseUtils::ParseBranch(value, m_branch, nullptr, error);
                break;
            case 'd':
                ok = CMOXCLIParseUtils::ParseBoolOption(value, "force remove from changelist",
                                                        m_forceRemoveFromChangelist, error);
                break;
            case 'f':
                ok = CMOXCLIParseUtils::ParseFileOperation(value, m_localFileHandling, error);
                break;
            case 'h':
                SetHelp(help.c_str());
                return false;
            case 'p':
                ok = CMOXCLIParseUtils::ParseRepository(value, "repository", m_repository, error);
                break;
            case 'q':
                ok = CMOXCLIParseUtils::ParseBoolOption(value, "quiet mode", m_quiet, error);
                break;
            case 'r':
                ok = CMOXCLIParseUtils::ParseBoolOption(value, "recursive", m_recursive, error);
                break;
            case 'w':
                ok = CMOXCLIParseUtils::ParseBoolOption(value, "file writable after cancelling check out",
                                                        m_makeWritable, error);
                break;
            case 'y':
                ok = ParseUserOption(value);
                break;
            case 'z':
                ok = ParseServerOption(value);
                break;
            default:
                AppendUnsupportedOption(arg);
                ok = false;
                break;
        }
        if (!ok) m_message.Append(error.GetSafeStringPtr());
    }
    if (!ok) AppendSyntaxBlock(kUsage);
    return ok;
}

bool CMOXCLIUncheckout::ProcessCommand() {
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    bool ok = true;
    for (uint32_t i = 1; ok && i <= m_items.GetCount(); ++i) ok = ProcessItem(*m_items.GetStringAt(i));
    FlushOutput();
    return ok;
}

CMOXCachedClientHiddenFile* CMOXCLIUncheckout::CacheFor(const CZQString& workDir) {
    if (m_local.Cache() && m_local.Cache()->IsForWorkingDir(workDir)) return m_local.Cache();
    return m_local.SwitchCache(workDir);
}

char CMOXCLIUncheckout::AskAboutCheckoutDirectory(const CZQString& serverPath, const CZQString& checkoutDir,
                                                  const CZQString& workDir) {
    if (m_skipPrompts) m_rememberedAnswer = 'y';
    if (m_rememberedAnswer) return m_rememberedAnswer;
    FlushOutput();
    for (;;) {
        vrcout << "The file ";
        VRWriteConsoleSafe(vrcout, serverPath);
        vrcout << " is checked out to ";
        VRWriteConsoleSafe(vrcout, checkoutDir);
        vrcout << ", \nbut you are undoing the checkout from ";
        VRWriteConsoleSafe(vrcout, workDir);
        vrcout << ". \n\nContinue with Undo Checkout? (Yes all(ya), Yes(y), No all(na), No(n), Cancel(c))";
        vrcout.flush();
        std::string line;
        // The end of input refuses this file and every later one.
        if (!ReadAnswerLine(line)) {
            vrcout << vr_endl;
            m_rememberedAnswer = 'n';
            return 'n';
        }
        const std::string answer = Folded(line);
        if (answer == "ya") return m_rememberedAnswer = 'y';
        if (answer == "y") return 'y';
        if (answer == "na") return m_rememberedAnswer = 'n';
        if (answer == "n") return 'n';
        if (answer == "c") return 'c';
        vrcerr << "*** incorrect input ***" << vr_endl;
    }
}

bool CMOXCLIUncheckout::ProcessItem(const CZQString& item) {
    CZQString serverRepo, fileName;
    if (!DistributeServerFileAndRepoNames(m_repository, item, serverRepo, fileName) || serverRepo.IsEmpty()) {
        m_message.Append("uncheckout error: Cannot find repository information.\n");
        return false;
    }
    serverRepo = TrimSlashes(serverRepo);
    if (m_workingBranch.IsEmpty()) WorkingBranchFor(m_branch, serverRepo, m_workingBranch);

    CMOXRequestGetFileList ask;
    ask.m_recursive = m_recursive ? 1 : 0;
    ask.m_secondFlag = 1;
    ask.m_thirdFlag = 0;
    ask.m_checkedOutOnly = 1;
    ask.m_repository = serverRepo;
    ask.m_fileName = fileName;
    ask.m_branch = m_workingBranch;
    CZQRequestResponse* raw = nullptr;
    CZQString errorText;
    uint8_t status = 0;
    const bool sent = theCLIapp.SendRequestAndReceiveResponse(&ask, &raw, errorText, &status);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
    if (!sent || !answer || !answer->GetFileList()) {
        AddCommunicationMessage(sent ? 16 : status, errorText, serverRepo, m_workingBranch, CZQString());
        return false;
    }
    CMOXFileList* list = answer->GetFileList();
    list->CleanListOfDuplicateShares(true);
    CMOXLocalFiles::FilterCloakedItemsOutOfList(m_cloakedRepos, LoggedOnUserName(),
                                                   m_workingBranch, serverRepo, list, true);
    m_rememberedAnswer = 0;
    bool ok = true;
    CZQString workDir, repositoryPath;
    for (uint32_t i = 1; ok && i <= list->GetCount(); ++i, FlushOutput()) {
        CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        if (!row) continue;
        if (row->IsRepository()) {
            repositoryPath = row->m_repositoryPath;
            workDir = row->GetCheckoutWorkDir() ? TrimSlashes(*row->GetCheckoutWorkDir()) : CZQString();
            if (workDir.IsEmpty()) {
                CZQString text;
                MOXGetDefaultErrorTextForCmdStatus(46, text);
                m_message.Append("uncheckout error: ");
                m_message.Append(text.GetSafeStringPtr());
                m_message.Append(" [");
                m_message.Append(repositoryPath.GetSafeStringPtr());
                m_message.Append("]\n");
                ok = false;
                continue;
            }
            if (CMOXClientHiddenFile(workDir).DoesHiddenFileExist()) {
                CMOXCachedClientHiddenFile* cache = m_local.SwitchCache(workDir);
                if (!cache->IsForBranchAndRepoUpdateIfNeeded(m_workingBranch, repositoryPath,
                                                             answer->m_resultText, row->m_recordID))
                    cache->SetWorkingDirectorySwitch(m_workingBranch, repositoryPath, answer->m_resultText,
                                                     row->m_recordID);
            } else if (zq_access(workDir, 'r')) {
                CMOXClientHiddenFile(workDir).CreateHiddenFile(m_workingBranch, repositoryPath,
                                                               answer->m_resultText, row->m_recordID);
            }
            continue;
        }
        if (workDir.IsEmpty()) continue;
        CZQString serverPath = row->m_repositoryPath;
        serverPath += "/";
        serverPath += row->m_name;
        if (const CZQString* elsewhere = row->GetCheckoutWorkDir()) {
            const char choice = AskAboutCheckoutDirectory(serverPath, *elsewhere, workDir);
            if (choice == 'c') {
                ok = false;
                break;
            }
            if (choice == 'n') continue;
            if (row->m_flags & CMOXFileListObj::kFlagShared)
                list->CleanListOfDuplicateSharesAfterFound(i + 1, row, true);
            row->SetCheckoutWorkDir(workDir);
        }
        if (!m_undoBundle) m_undoBundle.reset(new CMOXRequestBundledRequests());
        auto* undo = new CMOXRequestUncheckoutFile();
        undo->m_removeFromChangelist = m_forceRemoveFromChangelist ? 1 : 0;
        undo->m_filePath = serverPath;
        undo->m_branch = m_workingBranch;
        undo->SetSessionId(theCLIapp.GetSessionCookie());
        undo->SetRequestId(CZQRequest::GenerateRequestId());
        undo->ValidateRequest();
        m_undoBundle->AddRequest(undo);
        m_undoWorkingDirs.AddStringToList(workDir);
        m_undoVersions.AddStringToList(row->m_version);
        if (m_undoBundle->GetRequestCount() >= kBundleSize && !ProcessBundledRequests()) ok = false;
    }
    FlushOutput();
    if (m_undoBundle && !ProcessBundledRequests()) ok = false;
    m_undoBundle.reset();
    m_undoWorkingDirs.EmptyListAndDeleteContents();
    m_undoVersions.EmptyListAndDeleteContents();
    return ok;
}

bool CMOXCLIUncheckout::ProcessBundledRequests() {
    std::unique_ptr<CMOXRequestBundledRequests> undo(std::move(m_undoBundle));
    if (!undo) return true;
    bool ok = true;
    CZQRequestResponse* raw = nullptr;
    CZQString errorText;
    uint8_t status = 0;
    theCLIapp.SendRequestAndReceiveResponse(undo.get(), &raw, errorText, &status, StatusCallbackFuncAuthOnly);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    if (!answer) {
        AddCommunicationMessage(status, errorText, CZQString(), CZQString(), CZQString());
        m_message.Append("\n");
        m_undoWorkingDirs.EmptyListAndDeleteContents();
        m_undoVersions.EmptyListAndDeleteContents();
        return false;
    }
    for (uint32_t i = 1; i <= undo->GetRequestCount(); ++i) {
        auto* request = dynamic_cast<CMOXRequestUncheckoutFile*>(undo->GetRequestAt(i));
        CZQRequestResponse* member = answer->GetResponseAt(i);
        const CZQString* dir = m_undoWorkingDirs.GetStringAt(i);
        const CZQString* serverVersion = m_undoVersions.GetStringAt(i);
        if (!request || !dir || !serverVersion) continue;
        CZQString repository, name, localPath;
        SplitServerPath(request->m_filePath, repository, name);
        if (!m_quiet && !(repository == m_lastResultDir)) {
            m_helpOut.Append("uncheck out from ");
            m_helpOut.Append(repository.GetSafeStringPtr());
            m_helpOut.Append(":\n");
            m_lastResultDir = repository;
            FlushOutput();
        }
        if (!member || member->HasRequestFlags(CZQReqBuffer::kFlagFailure)) {
            const uint8_t memberStatus = member ? member->GetCommandStatus() : 16;
            CZQString text;
            if (memberStatus == 214) {
                text = "The ";
                text += request->m_filePath;
                text +=
                    " file is already in a pending changelist. Use the -d option to force removal from a "
                    "pending changelist.";
            } else if (member) {
                text = member->GetErrorTextRef();
            } else {
                text = "The server's reply is missing a file.";
            }
            AddCommunicationMessage(memberStatus, text, repository, request->m_branch, CZQString());
            m_message.Append("\n");
            ok = false;
            continue;
        }
        const bool safe = ZQIsSafeRelativeName(name, false) &&
                          CMOXLocalFiles::JoinInsideWithoutLinks(*dir, name, localPath, true);
        if (!safe) {
            m_message.Append("uncheckout error: Refused unsafe file name from the server: ");
            m_message.Append(name.GetSafeStringPtr());
            m_message.Append("\n");
            ok = false;
            continue;
        }
        if (!m_quiet) {
            m_helpOut.Append("  ");
            m_helpOut.Append(localPath.GetSafeStringPtr());
            m_helpOut.Append("\n");
            FlushOutput();
        }
        if (m_localFileHandling == kFileOverwriteLeave) continue;
        if (Exists(localPath) && !zq_issymlink(localPath)) {
            if (m_makeWritable)
                CZQFile::SetFileReadWrite(localPath);
            else
                CZQFile::SetFileReadOnly(localPath);
        }
        CMOXCachedClientHiddenFile* cache = CacheFor(*dir);
        uint64_t storedCRC = 0;
        CZQString storedVersion;
        const bool hasLine = cache->GetMOXFileInfo(name, storedCRC, nullptr, &storedVersion);
        const bool original = m_localFileHandling == kFileOverwriteOriginal;
        const bool sameVersion = original || storedVersion == *serverVersion;
        if (hasLine && sameVersion && Exists(localPath) &&
            CRCOf(localPath) == static_cast<unsigned int>(storedCRC))
            continue;
        if (original && !hasLine) {
            m_message.Append("uncheckout message: cannot find the original version number of ");
            m_message.Append(name.GetSafeStringPtr());
            m_message.Append(". Local file is not replaced.\n");
            continue;
        }
        if (!m_getBundle) m_getBundle.reset(new CMOXRequestBundledRequests());
        auto* get = new CMOXRequestGetFile();
        get->m_eolFormat = static_cast<uint8_t>(m_eolFormat);
        get->m_filePath = request->m_filePath;
        get->m_branch = request->m_branch;
        get->m_version = original ? storedVersion : *serverVersion;
        get->SetSessionId(theCLIapp.GetSessionCookie());
        get->SetRequestId(CZQRequest::GenerateRequestId());
        get->ValidateRequest();
        m_getBundle->AddRequest(get);
        m_getWorkingDirs.AddStringToList(*dir);
    }
    reply.reset();
    undo.reset();
    m_undoWorkingDirs.EmptyListAndDeleteContents();
    m_undoVersions.EmptyListAndDeleteContents();

    std::unique_ptr<CMOXRequestBundledRequests> gets(std::move(m_getBundle));
    if (!gets) return ok;
    CZQStringList dirs;
    dirs.AddStringListToList(m_getWorkingDirs);
    m_getWorkingDirs.EmptyListAndDeleteContents();
    int32_t method = 0;
    {
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        CZQString value;
        if (settings.GetProperty("FileComparisonMethod", value, 0))
            method = static_cast<int32_t>(std::atoi(value.GetSafeStringPtr()));
    }
    raw = nullptr;
    const bool sent = theCLIapp.SendRequestAndReceiveResponse(gets.get(), &raw, errorText, &status,
                                                              StatusCallbackFuncAuthOnly);
    std::unique_ptr<CZQRequestResponse> got(raw);
    auto* files = dynamic_cast<CMOXRequestBundledRequestsResp*>(got.get());
    if (!sent || !files) {
        AddCommunicationMessage(status, errorText, CZQString(), CZQString(), CZQString());
        m_message.Append("\n");
        return false;
    }
    for (uint32_t i = 1; i <= gets->GetRequestCount(); ++i) {
        auto* request = dynamic_cast<CMOXRequestGetFile*>(gets->GetRequestAt(i));
        CZQRequestResponse* member = files->GetResponseAt(i);
        const CZQString* dir = dirs.GetStringAt(i);
        if (!request || !dir) continue;
        CZQString repository, requestedName;
        SplitServerPath(request->m_filePath, repository, requestedName);
        auto* file = dynamic_cast<CMOXRequestGetFileResp*>(member);
        if (!member || member->HasRequestFlags(CZQReqBuffer::kFlagFailure) || !file ||
            file->GetLocalFilename().IsEmpty()) {
            AddCommunicationMessage(member ? member->GetCommandStatus() : 16,
                                    member ? member->GetErrorTextRef() : CZQString("No reply for the file."),
                                    repository, request->m_branch, CZQString());
            m_message.Append("\n");
            ok = false;
            continue;
        }
        const CZQString name = file->GetFileName().IsEmpty() ? requestedName : file->GetFileName();
        CZQString localPath;
        if (!ZQIsSafeRelativeName(name, false) ||
            !CMOXLocalFiles::JoinInsideWithoutLinks(*dir, name, localPath, true)) {
            m_message.Append("uncheckout error: Refused unsafe file name from the server: ");
            m_message.Append(name.GetSafeStringPtr());
            m_message.Append("\n");
            ok = false;
            continue;
        }
        CacheFor(*dir);
        bool deleteMode = Exists(localPath), wasWritable = false;
        std::string renamed;
        m_local.HandleRenameDeleteLocalFile(localPath, deleteMode, wasWritable, file->m_firstFileId, method,
                                            m_quiet, renamed);
        m_helpOut.Append(renamed.c_str());
        const bool link = file->m_fileType == kMOXFileTypeSymlink;
        if (Exists(localPath) && !zq_issymlink(localPath)) CZQFile::SetFileReadWrite(localPath);
        if (!zq_access(*dir, 'r')) zq_mkdir(*dir, true);
        CZQFile temp(file->GetLocalFilename());
        if (!temp.MoveMOXTempFileToLocalFile(localPath, link)) {
            m_message.Append("uncheckout error: Could not replace the local file ");
            m_message.Append(localPath.GetSafeStringPtr());
            m_message.Append("\n");
            if (Exists(localPath) && !zq_issymlink(localPath) && !m_makeWritable)
                CZQFile::SetFileReadOnly(localPath);
            ok = false;
            continue;
        }
        if (!link) {
            file->ClearLocalFilename();
            if (!m_makeWritable) CZQFile::SetFileReadOnly(localPath);
            else CZQFile::SetFileReadWrite(localPath);
        }
        CMOXClientHiddenFile meta(*dir);
        if (!meta.DoesHiddenFileExist())
            meta.CreateHiddenFile(m_workingBranch, repository, CZQString(), 0xFFFFFFFFu);
        CVRDateTime modified;
        CMOXFileListObj::GetModifiedTimestampForLocalFile(localPath, modified,
                                                          static_cast<enumMOXFileType>(file->m_fileType));
        const CZQString version = request->m_version;
        const uint32_t id1 = file->m_firstFileId, id2 = file->m_secondFileId;
        if (!meta.UpdateServerFileInfo(name, file->GetFileCRC(), modified, &version, nullptr, &id1, &id2)) {
            m_message.Append("uncheckout error: Cannot update the metadata file of the working directory.\n");
            ok = false;
        }
        // The cached lines are out of date now.
        m_local.DropCache();
    }
    return ok;
}

// ---------------------------------------------------------------- voidcheckout

CMOXCLIVoidcheckout::CMOXCLIVoidcheckout() { RetrieveClientOptions(); }

CMOXCLIVoidcheckout::~CMOXCLIVoidcheckout() = default;

bool CMOXCLIVoidcheckout::Parse(const CZQStringList& list) {
    BeginParse("voidcheckout");
    const uint32_t count = list.GetCount();
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription;
    const char first = count >= 3 ? OptionLetter(*list.GetStringAt(3)) : 0;
    const char second = count >= 4 ? OptionLetter(*list.GetStringAt(4)) : 0;
    if (first == 'h' || second == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    const char* error = nullptr;
    if (count < 4)
        error = "At least 2 input parameters expected for this command.\n";
    else if (first != 0)
        error = "The first input parameter must be a username.\n";
    else if (second != 0)
        error = "The second input parameter must be a file or repository.\n";
    if (error) {
        m_message.Append(error);
        AppendSyntaxBlock(kUsage);
        return false;
    }
    CZQString text;
    bool ok = CMOXCLIParseUtils::ParseString(*list.GetStringAt(3), "username", m_voidUser, text);
    for (uint32_t i = 4; ok && i <= count; ++i) {
        const CZQString& arg = *list.GetStringAt(i);
        const CZQString value = OptionValue(arg);
        switch (OptionLetter(arg)) {
            case 0:
                ok = CMOXCLIParseUtils::ParseFileOrRepositoryItem(arg, m_items, text);
                break;
            case 'b':
                ok = CMOXCLIParseUtils::ParseBranch(value, m_branch, nullptr, text);
                break;
            case 'h':
                SetHelp(help.c_str());
                return false;
            case 'p':
                ok = CMOXCLIParseUtils::ParseRepository(value, "repository", m_repository, text);
                break;
            case 'r':
                ok = CMOXCLIParseUtils::ParseBoolOption(value, "recursive", m_recursive, text);
                break;
            case 'y':
                ok = ParseUserOption(value);
                break;
            case 'z':
                ok = ParseServerOption(value);
                break;
            default:
                AppendUnsupportedOption(arg);
                ok = false;
                break;
        }
    }
    if (!ok) {
        m_message.Append(text.GetSafeStringPtr());
        AppendSyntaxBlock(kUsage);
    }
    return ok;
}

bool CMOXCLIVoidcheckout::SendVoids(std::vector<std::unique_ptr<CMOXRequestVoidcheckoutFile>>& requests,
                                    bool bundled) {
    bool ok = true;
    auto report = [&](uint8_t status, const CZQString& text, const CMOXRequestVoidcheckoutFile& request) {
        CZQString repository, name;
        SplitServerPath(request.m_file, repository, name);
        AddCommunicationMessage(status, text, repository, request.m_branch, CZQString());
        ok = false;
    };
    CZQString errorText;
    uint8_t status = 0;
    if (!bundled) {
        for (auto& request : requests)
            if (!theCLIapp.SendRequestAndCheckStatus(request.get(), errorText, &status))
                report(status, errorText, *request);
        requests.clear();
        return ok;
    }
    CMOXRequestBundledRequests bundle;
    std::vector<CMOXRequestVoidcheckoutFile*> members;
    for (auto& request : requests) {
        request->SetSessionId(theCLIapp.GetSessionCookie());
        request->SetRequestId(CZQRequest::GenerateRequestId());
        request->ValidateRequest();
        members.push_back(request.get());
        bundle.AddRequest(request.release());
    }
    requests.clear();
    CZQRequestResponse* raw = nullptr;
    theCLIapp.SendRequestAndReceiveResponse(&bundle, &raw, errorText, &status, StatusCallbackFuncAuthOnly);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    if (!answer) {
        AddCommunicationMessage(status, errorText, CZQString(), m_branch, CZQString());
        return false;
    }
    // Each member's own status counts, not only the bundle's.
    for (uint32_t i = 1; i <= members.size(); ++i) {
        CZQRequestResponse* member = answer->GetResponseAt(i);
        if (!member)
            report(16, CZQString("No reply for the file."), *members[i - 1]);
        else if (member->HasRequestFlags(CZQReqBuffer::kFlagFailure))
            report(member->GetCommandStatus(), member->GetErrorTextRef(), *members[i - 1]);
    }
    return ok;
}

bool CMOXCLIVoidcheckout::ProcessCommand() {
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    bool ok = true;
    CZQString branch;
    for (uint32_t n = 1; n <= m_items.GetCount(); ++n) {
        CZQString serverRepo, fileName;
        if (!DistributeServerFileAndRepoNames(m_repository, *m_items.GetStringAt(n), serverRepo, fileName) ||
            serverRepo.IsEmpty()) {
            m_message.Append("voidcheckout error: Cannot find repository information.\n");
            ok = false;
            break;
        }
        serverRepo = TrimSlashes(serverRepo);
        if (branch.IsEmpty()) WorkingBranchFor(m_branch, serverRepo, branch);
        CMOXRequestGetFileList ask;
        ask.m_recursive = m_recursive ? 1 : 0;
        ask.m_checkedOutOnly = (m_recursive || fileName.IsEmpty() || fileName == "*") ? 1 : 0;
        ask.m_repository = serverRepo;
        ask.m_fileName = fileName;
        ask.m_branch = branch;
        CZQRequestResponse* raw = nullptr;
        CZQString errorText;
        uint8_t status = 0;
        const bool sent = theCLIapp.SendRequestAndReceiveResponse(&ask, &raw, errorText, &status);
        std::unique_ptr<CZQRequestResponse> reply(raw);
        auto* answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
        if (!sent || !answer || !answer->GetFileList()) {
            AddCommunicationMessage(sent ? 16 : status, errorText, serverRepo, branch, CZQString());
            ok = false;
            continue;
        }
        const CMOXFileList* list = answer->GetFileList();
        const bool bundled = list->GetCount() > kBundleThreshold;
        std::vector<std::unique_ptr<CMOXRequestVoidcheckoutFile>> requests;
        for (uint32_t i = 1; i <= list->GetCount(); ++i) {
            const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
            if (!row || row->IsRepository()) continue;
            std::unique_ptr<CMOXRequestVoidcheckoutFile> request(new CMOXRequestVoidcheckoutFile());
            request->m_user = m_voidUser;
            request->m_branch = branch;
            request->m_file = row->m_repositoryPath;
            request->m_file += "/";
            request->m_file += row->m_name;
            requests.push_back(std::move(request));
            if (bundled && requests.size() >= kBundleSize && !SendVoids(requests, true)) ok = false;
        }
        if (!requests.empty() && !SendVoids(requests, bundled)) ok = false;
    }
    return ok;
}
