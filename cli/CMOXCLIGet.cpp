#include "cli/CMOXCLIGet.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <thread>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXHiddenFileRecorder.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQSafePath.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQSocket.h"

const char* const CMOXCLIGet::kUsage =
    "tmox get Item1 [Item2 ...] [-bBranch] [-dLocalDir] [-e] [-f] [-gEOLFormat]\n"
    "[-h] [-pRepository] [-lLabel|-sTimeStamp|-vVersion|-aStateID] [-i|-i-] [-j]\n"
    "[-o] [-q] [-r] [-tcurrent|-tmodify|-tcheckin] [-wprompt|-wreplace|-wskip]\n"
    "USEROPTIONPARAMETER\n"
    "[-zMOXServerAddr:PortNum|-zPath] [+u]\n";

const char* const CMOXCLIGet::kDescription =
    "\nDescription:\nRetrieve a read-only copy of files or a repository to a local directory.\n\n"
    "Item: Files or repository to get. Enter / to use the repository in -p\n"
    "      or the default working directory repository. Use quotes in Unix if \n"
    "      Item includes wildcard characters.\n"
    "-a:   State id to search for. Only the latest file version in that\n"
    "      workflow state is retrieved.\n"
    "-b:   Branch that contains the files or repository.\n"
    "-d:   Local directory to get the files to.\n"
    "-e:   Make the local files writable.\n"
    "-f:   Force file retrieval from the server.\n"
    "-g:   Override the client's default text file end-of-line format:\n"
    "      Windows, Unix, Mac, WindowsAppend, UnixAppend or MacAppend.\n"
    "-h:   Display online help for this command.\n"
    "-i:   Include removed files when getting by label or timestamp.\n"
    "-j:   Display the file version retrieved.\n"
    "-l:   Only files with this label.\n"
    "-o:   Get files with their historic name.\n"
    "-p:   Full path of the repository.\n"
    "-q:   Quiet mode.\n"
    "-r:   Recursive.\n"
    "-s:   Version current at that time (yyyymmddhh:mm:ss); empty means now.\n"
    "-t:   Time set on the retrieved files: current, modify or checkin.\n"
    "-v:   File version to get.\n"
    "-w:   How to treat writable or modified working directory files:\n"
    "      prompt, replace or skip.\n"
    "USEROPTIONHELP\n"
    "-z:   Server address and port, or a server connection file.\n"
    "+u:   Unicode output.\n"
    "Example:  tmox get / -r -pProject     Recursively get all files\n"
    "                                      in the Project mainline.\n";

namespace {

using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::Z;
using CMOXCLIPathUtils::TrimSlashes;
using CMOXCLIPathUtils::Exists;

bool IsTextForEOLCheck(int type) { return type == kMOXFileTypeText || type == kMOXFileTypeUTF8Text; }

volatile sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

// Ctrl-C during a get lets the file in hand be placed and recorded; the run
// then stops. A second Ctrl-C ends the program at once.
class InterruptGuard {
public:
    InterruptGuard() {
        g_interrupted = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        m_installed = ::sigaction(SIGINT, &action, &m_old) == 0;
    }
    ~InterruptGuard() {
        if (m_installed) ::sigaction(SIGINT, &m_old, nullptr);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction m_old {};
    bool m_installed = false;
};

// Whether two files hold the same bytes.
bool SameBytes(const std::string& a, const std::string& b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    if (!x || !y) return false;
    char bx[65536], by[65536];
    for (;;) {
        x.read(bx, sizeof bx);
        y.read(by, sizeof by);
        if (x.gcount() != y.gcount() || std::memcmp(bx, by, static_cast<size_t>(x.gcount())) != 0) return false;
        if (x.gcount() == 0) return x.eof() && y.eof();
    }
}

}  // namespace

TMOX_REGISTER_CLI_COMMAND(CMOXCLIGet);

CMOXCLIGet::CMOXCLIGet() {
    m_timestamp.UnsetDateTime();
    RetrieveClientOptions();
}

CMOXCLIGet::~CMOXCLIGet() = default;

void CMOXCLIGet::SetArgs(const CZQString& item, const CZQString& branch, const CZQString& repository, bool recursive,
                         bool quiet) {
    m_items.AddStringToList(item);
    m_branch = branch;
    m_repository = repository;
    m_recursive = recursive;
    m_quiet = quiet;
}

bool CMOXCLIGet::Parse(const CZQStringList& list) {
    BeginParse("get");
    const uint32_t count = list.GetCount();
    if (count < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const CZQString& first = *list.GetStringAt(3);
    if (OptionLetter(first) != 0) {
        if (OptionLetter(first) == 'h') {
            CZQString help("\nSyntax:\n");
            help += kUsage;
            help += kDescription;
            SubstituteUserOptionHelp(help);
            SetHelp(help.GetSafeStringPtr());
            return false;
        }
        m_message.Append("The first input parameter must be a file or repository name.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    bool ok = true;
    for (uint32_t i = 3; ok && i <= count; ++i) {
        const CZQString& arg = *list.GetStringAt(i);
        const char letter = OptionLetter(arg);
        CZQString error;
        if (letter == 0) {
            ok = CMOXCLIParseUtils::ParseFileOrRepositoryItem(arg, m_items, error);
            if (!ok) m_message.Append(error.GetSafeStringPtr());
            continue;
        }
        const CZQString value = OptionValue(arg);
        auto selector = [&](int kind) {
            if (m_selector != 0) {
                m_message.Append("only one of the -a, -l, -s, or -v options may be specified.");
                return false;
            }
            m_selector = kind;
            return true;
        };
        switch (letter) {
            case 'a': {
                long state = 0;
                ok = selector(4) && CMOXCLIParseUtils::ParseLongNumber(value, "state", state, error);
                m_stateId = static_cast<uint64_t>(state);
                break;
            }
            case 'b': ok = CMOXCLIParseUtils::ParseBranch(value, m_branch, nullptr, error); break;
            case 'd': ok = CMOXCLIParseUtils::ParseDir(value, "Local directory", m_localDirectory, error); break;
            case 'e': ok = CMOXCLIParseUtils::ParseBoolOption(value, "file editable", m_editable, error); break;
            case 'f':
                ok = CMOXCLIParseUtils::ParseBoolOption2(value, "force retrieval from server", m_force, error);
                break;
            case 'g':
                ok = CMOXCLIParseUtils::ParseEOLFormatType(value, m_eolFormat, error);
                m_eolGiven = ok;
                break;
            case 'h':
                SetHelp((std::string("\nSyntax:\n") + kUsage + kDescription).c_str());
                return false;
            case 'i':
                ok = CMOXCLIParseUtils::ParseBoolOption2(value, "include removed files", m_includeRemoved, error);
                break;
            case 'j':
                ok = CMOXCLIParseUtils::ParseBoolOption(value, "display file version", m_displayVersion, error);
                break;
            case 'l': ok = selector(2) && CMOXCLIParseUtils::ParseString(value, "label", m_label, error); break;
            case 'o':
                ok = CMOXCLIParseUtils::ParseBoolOption2(value, "get with historic name", m_historicName, error);
                break;
            case 'p': ok = CMOXCLIParseUtils::ParseRepository(value, "repository", m_repository, error); break;
            case 'q': ok = CMOXCLIParseUtils::ParseBoolOption(value, "quiet mode", m_quiet, error); break;
            case 'r': ok = CMOXCLIParseUtils::ParseBoolOption(value, "recursive", m_recursive, error); break;
            case 's': ok = selector(3) && CMOXCLIParseUtils::ParseTimeStamp(value, m_timestamp, error); break;
            case 't': ok = CMOXCLIParseUtils::ParseFileDate(value, m_fileDate, error); break;
            case 'v': ok = selector(1) && CMOXCLIParseUtils::ParseVersion(value, m_version, nullptr, error); break;
            case 'w':
                ok = CMOXCLIParseUtils::ParseWritablFileOperation(value, m_writableOperation, error);
                m_writableGiven = ok;
                break;
            case 'y': ok = ParseUserOption(value); break;
            case 'z': ok = ParseServerOption(value); break;
            default:
                AppendUnsupportedOption(arg);
                ok = false;
                break;
        }
        if (!ok) m_message.Append(error.GetSafeStringPtr());
    }
    if (ok && m_items.GetCount() == 0) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        ok = false;
    }
    if (ok && m_force && m_writableGiven && m_writableOperation == kWritableFilePrompt) {
        m_message.Append("Cannot specify both the -f and -wprompt options because these are \nconflicting options.\n");
        ok = false;
    } else if (ok && m_force && m_writableOperation == kWritableFileSkip) {
        m_message.Append("Cannot specify both the -f and -wskip options because these are \nconflicting options.\n");
        ok = false;
    } else if (ok && m_items.GetCount() >= 2 && m_selector == 1) {
        m_message.Append("-v option cannot be used for multiple files.\n");
        ok = false;
    }
    if (!ok) AppendSyntaxBlock(kUsage);
    return ok;
}

void CMOXCLIGet::ReadTransferSettings() {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString value;
    m_comparisonMethod = settings.GetProperty("FileComparisonMethod", value, 0)
                             ? static_cast<int32_t>(std::atoi(value.GetSafeStringPtr()))
                             : 0;
    m_useProxy = true;
    m_proxyName.Empty(0);
    if (settings.GetProperty("ProxyUserOption", value, 0)) {
        const int option = std::atoi(value.GetSafeStringPtr());
        if (option == 2) m_useProxy = false;
        if (option == 1 && settings.GetProperty("ProxySpecificName", value, 0)) m_proxyName = value;
    }
    const bool compress =
        settings.GetProperty("ProxyCompressFiles", value, 0) && std::strcmp(value.GetSafeStringPtr(), "true") == 0;
    theCLIapp.Socket().SetProxyCompression(compress);
}

bool CMOXCLIGet::ProcessCommand() {
    InterruptGuard interrupt;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    m_runStartNs = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    ReadTransferSettings();
    if (!m_localDirectory.IsEmpty() && !m_repository.IsEmpty() && !m_branch.IsEmpty()) {
        CMOXClientHiddenFile target(m_localDirectory);
        m_newTarget = !target.DoesHiddenFileExist();
    }
    bool ok = true;
    for (uint32_t i = 1; ok && i <= m_items.GetCount(); ++i) ok = ProcessItem(*m_items.GetStringAt(i));
    if (!CompactMetadata()) ok = false;
    if (g_interrupted) {
        m_message.Append("get error: Interrupted; the files placed so far are recorded.\n");
        ok = false;
    }
    FlushOutput();
    return ok && !m_itemNotFound;
}

bool CMOXCLIGet::IsInsideTargetRoot(const CZQString& folder) const {
    if (folder == m_targetRoot) return true;
    const std::string root = Std(m_targetRoot), path = Std(folder);
    if (root.empty() || path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
        path[root.size()] != '/')
        return false;
    CZQString checked;
    return CMOXCLILocalFiles::JoinInsideWithoutLinks(m_targetRoot, Z(path.substr(root.size() + 1)), checked, false);
}

bool CMOXCLIGet::Stopping() const { return g_interrupted || m_cannotWrite || m_exchangeFailed; }

CMOXHiddenFileRecorder* CMOXCLIGet::Recorder(const CZQString& folder) {
    if (folder.IsEmpty()) return nullptr;
    if (m_recorder && m_recorder->GetWorkingDir() == folder) return m_recorder.get();
    CompactMetadata();
    m_recorder.reset(new CMOXHiddenFileRecorder(folder));
    return m_recorder.get();
}

bool CMOXCLIGet::CompactMetadata() {
    if (!m_recorder || m_recorder->Compact()) return true;
    m_message.Append("get error: Cannot update the metadata file of the working directory.\n");
    return false;
}

bool CMOXCLIGet::ProcessItem(const CZQString& item) {
    CZQString serverRepo, fileName;
    if (!DistributeServerFileAndRepoNames(m_repository, item, serverRepo, fileName) || serverRepo.IsEmpty()) {
        m_message.Append("get error: Cannot find repository information.\n");
        return false;
    }
    serverRepo = TrimSlashes(serverRepo);
    CZQString fullPath = serverRepo;
    if (!fileName.IsEmpty()) {
        fullPath += "/";
        fullPath += fileName;
    }
    fullPath = TrimSlashes(fullPath);
    if (m_workingBranch.IsEmpty()) {
        m_workingBranch = m_branch;
        if (m_workingBranch.IsEmpty()) {
            CZQString cwd, repo;
            if (zq_getcwd(cwd)) CMOXClientHiddenFile(cwd).GetMOXBranchAndRepository(m_workingBranch, repo);
        }
        if (m_workingBranch.IsEmpty()) GetMainlineBranchFromFullRepoPath(serverRepo, m_workingBranch);
    }

    const bool byLabelOrTime = m_selector == 2 || m_selector == 3;
    const bool latest = m_selector == 0 || m_selector == 1;
    const bool removalMode = byLabelOrTime ? !m_includeRemoved : m_selector != 4;
    const bool keepRemovedRepos = m_includeRemoved && byLabelOrTime;

    CMOXRequestGetFileList ask;
    ask.m_recursive = m_recursive ? 1 : 0;
    ask.m_secondFlag = 1;
    ask.m_thirdFlag = 0;
    ask.m_repository = serverRepo;
    ask.m_fileName = fileName;
    ask.m_branch = m_workingBranch;
    if (m_selector == 3) ask.m_timestamp = m_timestamp;
    if (m_selector == 2) ask.m_label = m_label;
    if (m_selector == 4) ask.m_stateId = static_cast<uint32_t>(m_stateId);
    if (latest) ask.m_tenthFlag = 1;
    ask.m_eighthFlag = (m_newTarget && !keepRemovedRepos) ? 0 : 1;  // include removed entries
    ask.m_number = 27;

    CZQRequestResponse* raw = nullptr;
    CZQString errorText;
    uint8_t status = 0;
    const bool sent = theCLIapp.SendRequestAndReceiveResponse(&ask, &raw, errorText, &status);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
    if (!sent || !answer) {
        AddCommunicationMessage(status, errorText, serverRepo, m_workingBranch, CZQString());
        return false;
    }
    CMOXFileList* list = answer->GetFileList();
    if (!list) {
        AddCommunicationMessage(16, errorText, serverRepo, m_workingBranch, CZQString());
        return false;
    }
    // Another item may still be found; the run fails at its end.
    if (ReportItemWithoutFiles(serverRepo, fileName, list)) return true;
    if (m_selector == 1 && list->GetCount() > 2) {
        m_message.Append("get error: -v option cannot be used for multiple files.\n");
        return false;
    }
    CMOXCLILocalFiles::FilterCloakedItemsOutOfList(m_cloakedRepos, LoggedOnUserName(), m_workingBranch,
                                                   serverRepo, list, true);

    bool failed = false;
    bool haveTarget = false, inWorkDir = false, removedRepo = false, haveRoot = false;
    CZQString target;
    for (uint32_t i = 1; i <= list->GetCount() && !Stopping(); ++i) {
        CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        if (!row) {
            FlushOutput();
            continue;
        }
        if (row->IsRepository()) {
            if (i == 1 && latest && fullPath.Compare(row->m_repositoryPath, !list->IsCaseSensitive()) == 0)
                m_wholeRepository = true;
            if (m_bundle && !m_bundleMetadataDir.IsEmpty() && !ProcessBundledFileGets()) failed = true;
            const CZQString workDir = row->GetCheckoutWorkDir() ? TrimSlashes(*row->GetCheckoutWorkDir()) : CZQString();
            haveTarget = false;
            if (!m_localDirectory.IsEmpty()) {
                if (!MapFullRepositoryIntoClientFullDirectory(row->m_repositoryPath, serverRepo, m_localDirectory,
                                                              target)) {
                    m_message.Append("get error: Cannot map into client directory from repository");
                    m_message.Append(row->m_repositoryPath.GetSafeStringPtr());
                    m_message.Append(".\n");
                    return false;
                }
                m_targetRoot = TrimSlashes(m_localDirectory);
            } else {
                if (workDir.IsEmpty()) {
                    if (m_recursive) {
                        CZQString text;
                        MOXGetDefaultErrorTextForCmdStatus(46, text);
                        m_message.Append("get error: ");
                        m_message.Append(text.GetSafeStringPtr());
                        m_message.Append(" [");
                        m_message.Append(row->m_repositoryPath.GetSafeStringPtr());
                        m_message.Append("]\n");
                        failed = true;
                    }
                    break;
                }
                target = workDir;
                // The item's first folder is its root, wherever the server
                // records the folders of its sub-repositories.
                if (!haveRoot) m_targetRoot = workDir;
            }
            haveRoot = true;
            target = TrimSlashes(target);
            if (!IsInsideTargetRoot(target)) {
                m_message.Append("get error: Refused to write into a folder outside the working directory or "
                                 "through a symbolic link: ");
                m_message.Append(target.GetSafeStringPtr());
                m_message.Append("\n");
                failed = true;
                FlushOutput();
                continue;
            }
            theCLIapp.Socket().SetTempFilePrefix(target);
            if (m_tempChecked.insert(Std(target)).second)
                CMOXCLILocalFiles::RemoveLeftoverTempFiles(target, m_runStartNs);
            removedRepo = (row->m_flags & CMOXFileListObj::kFlagRemoved) && !keepRemovedRepos;
            if (!removedRepo && !zq_access(target, 'r') && !zq_mkdir(target, true)) {
                m_message.Append("get error: Cannot create directory ");
                m_message.Append(target.GetSafeStringPtr());
                m_message.Append(".\n");
                return false;
            }
            haveTarget = true;
            inWorkDir = !removedRepo && !workDir.IsEmpty() && target == workDir;
            if (inWorkDir) {
                CMOXClientHiddenFile meta(target);
                if (!meta.DoesHiddenFileExist()) {
                    if (!meta.CreateHiddenFile(m_workingBranch, row->m_repositoryPath, answer->m_resultText,
                                               row->m_recordID)) {
                        m_message.Append("get error: Cannot create hidden file in directory ");
                        m_message.Append(target.GetSafeStringPtr());
                        m_message.Append(".\n");
                        return false;
                    }
                    if (m_local.Cache() && !m_local.Cache()->IsForWorkingDir(target)) {
                        if (m_wholeRepository && m_local.UnseenCount()) DeleteLocalFiles();
                    }
                    m_local.SwitchCache(target);
                } else if (i == 1 || m_recursive) {
                    if (m_local.Cache() && !m_local.Cache()->IsForWorkingDir(target) && m_wholeRepository &&
                        m_local.UnseenCount())
                        DeleteLocalFiles();
                    if (!m_local.Cache() || !m_local.Cache()->IsForWorkingDir(target)) {
                        CMOXCachedClientHiddenFile* cache = m_local.SwitchCache(target);
                        if (!cache->IsForBranchAndRepoUpdateIfNeeded(m_workingBranch, row->m_repositoryPath,
                                                                     answer->m_resultText, row->m_recordID))
                            cache->SetWorkingDirectorySwitch(m_workingBranch, row->m_repositoryPath,
                                                             answer->m_resultText, row->m_recordID);
                    }
                }
            }
            FlushOutput();
            continue;
        }

        // ---- a file entry ----
        if (!haveTarget) continue;
        CMOXCachedClientHiddenFile* cache = inWorkDir ? m_local.Cache() : nullptr;
        CZQString localPath;
        if (!ZQIsSafeRelativeName(row->m_name, false) ||
            !CMOXCLILocalFiles::JoinInsideWithoutLinks(target, row->m_name, localPath, true)) {
            m_message.Append("get error: Refused unsafe file name from the server: ");
            m_message.Append(row->m_name.GetSafeStringPtr());
            m_message.Append("\n");
            failed = true;
            continue;
        }
        const bool removalEntry = (row->m_flags & CMOXFileListObj::kFlagRemoved) && removalMode;
        bool exists = Exists(localPath);
        std::string line;
        if (!(removalEntry && (!exists || !inWorkDir))) {
            if (!m_quiet && !(row->m_repositoryPath == m_lastAnnounced)) {
                m_helpOut.Append("get from ");
                m_helpOut.Append(row->m_repositoryPath.GetSafeStringPtr());
                m_helpOut.Append(":\n");
                m_lastAnnounced = row->m_repositoryPath;
            }
            if (cache) {
                bool deleteMode = exists, wasWritable = false;
                std::string renamed;
                m_local.HandleRenameDeleteLocalFile(localPath, deleteMode, wasWritable, row->m_archiveID,
                                                    m_comparisonMethod, m_quiet, renamed);
                m_helpOut.Append(renamed.c_str());
            }
            if (!m_quiet) {
                line = "  " + Std(localPath);
                if (m_displayVersion) line += " v" + Std(row->m_version);
            }
        }
        exists = Exists(localPath);  // a local rename may have brought the file
        const bool link = zq_issymlink(localPath);
        auto endLine = [&](const char* ending) {
            if (!line.empty()) {
                line += ending;
                m_helpOut.Append(line.c_str());
                line.clear();
            }
        };
        if (exists && !link && zq_isdir(localPath, 'f')) {
            endLine("\n");
            m_message.Append("get error: Could not rename local file: ");
            m_message.Append(localPath.GetSafeStringPtr());
            m_message.Append(" (");
            m_message.Append(std::strerror(EISDIR));
            m_message.Append(")\n");
            failed = true;
            FlushOutput();
            continue;
        }
        if (m_selector != 1 && list->GetCount() <= 2) SetReturnedVersion(row->m_version);
        if (m_wholeRepository && cache) m_local.MarkSeen(row->m_name);

        const CZQString wanted = m_selector == 1 ? m_version : row->m_version;
        int32_t localStatus = kLocalUnknown;
        if (inWorkDir) {
            CZQString localVersion;
            const bool singleOther = m_selector == 1 && list->GetCount() <= 2 && !(m_version == row->m_version);
            localStatus = m_local.GetFileDifferences(m_comparisonMethod, localPath, wanted, localVersion,
                                                     &row->m_archiveID, singleOther ? nullptr : &row->m_versionRecordID);
        }
        if (m_eolGiven && (localStatus == kLocalUnknown || localStatus == kLocalCurrent) && exists &&
            IsTextForEOLCheck(row->m_fileType) && !CMOXCLILocalFiles::DoesEOLFormatMatch(localPath, m_eolFormat))
            localStatus = kLocalEOLDiffers;
        const bool checkedOutHere = inWorkDir && (row->m_flags & CMOXFileListObj::kFlagCheckedOut) &&
                                    row->m_checkedOutBy.Compare(LoggedOnUserName(), true) == 0;

        if (localStatus == kLocalCurrent && !m_force && !removalEntry) {
            endLine(" - [current]\n");
            if (!link) {
                if (m_editable || checkedOutHere) CZQFile::SetFileReadWrite(localPath);
                else CZQFile::SetFileReadOnly(localPath);
            }
            if (m_wholeRepository && cache)
                m_local.HandleUpdateHiddenFileInvalidFileEntries(localPath, wanted, row->m_archiveID,
                                                                 row->m_versionRecordID);
            FlushOutput();
            continue;
        }
        if (removalEntry) {
            if (inWorkDir && exists) {
                const bool modified = localStatus == kLocalModifiedByTime || localStatus == kLocalModifiedByCRC ||
                                      localStatus == kLocalOldAndModified;
                if (!modified || CMOXCLIParseUtils::IsRemovedModifiedFileToBeReplaced(localPath, m_writableOperation)) {
                    if (!link) CZQFile::SetFileReadWrite(localPath);
                    endLine(::unlink(Std(localPath).c_str()) == 0 ? " deleted locally\n" : " - unable to delete\n");
                } else {
                    endLine(" not deleted locally\n");
                }
            }
            FlushOutput();
            continue;
        }
        // A modified or writable local copy is compared with the received
        // bytes before the question: a copy that already holds the server's
        // version (an interrupted run placed it) is only recorded.
        Pending pending;
        if (!m_force && exists) {
            pending.modified = localStatus == kLocalModifiedByTime || localStatus == kLocalModifiedByCRC ||
                               localStatus == kLocalOldAndModified;
            const bool replace = m_writableOperation == kWritableFileReplace ||
                                 (!pending.modified && (link || CZQFile::IsFileReadOnlyStat(localPath)));
            if (!replace && (link || (!inWorkDir && m_writableOperation == kWritableFileSkip))) {
                endLine(" - [skipped]\n");
                FlushOutput();
                continue;
            }
            pending.verify = !replace;
        }
        if (pending.verify) pending.line.swap(line);
        endLine("\n");

        // ---- queue the download ----
        if (!m_bundle) {
            m_bundle.reset(new CMOXRequestBundledRequests());
            m_bundleBytes = 0;
        }
        auto* get = new CMOXRequestGetFile();
        get->m_eolFormat = static_cast<uint8_t>(m_eolFormat);
        get->m_proxyAllowed = (m_useProxy && !theCLIapp.GetProxyErrorOccurred()) ? 1 : 0;
        get->m_proxyServerName = m_proxyName;
        get->m_branch = m_workingBranch;
        get->m_filePath = row->m_repositoryPath;
        get->m_filePath += "/";
        get->m_filePath += row->m_name;
        get->m_version = (m_selector == 0 || m_selector == 1) ? m_version : row->m_version;
        get->SetSessionId(theCLIapp.GetSessionCookie());
        get->SetRequestId(CZQRequest::GenerateRequestId());
        get->ValidateRequest();
        m_bundle->AddRequest(get);
        pending.localPath = localPath;
        pending.version = (m_selector == 1) ? m_version : row->m_version;
        pending.checkedOutHere = checkedOutHere;
        m_pending.push_back(pending);
        m_bundleMetadataDir = inWorkDir ? target : CZQString();
        m_bundleBytes += row->m_size;
        if (m_bundleBytes > kBundleMaxBytes || m_bundle->GetRequestCount() > kBundleMaxMembers) {
            if (!ProcessBundledFileGets()) failed = true;
        }
        FlushOutput();
    }
    if (m_bundle && !Stopping() && !ProcessBundledFileGets()) failed = true;
    m_bundle.reset();
    m_pending.clear();
    if (Stopping()) failed = true;
    if (m_wholeRepository && !failed && m_local.Cache() && m_local.UnseenCount())
        DeleteLocalFiles();
    FlushOutput();
    return !failed;
}

bool CMOXCLIGet::ProcessBundledFileGets() {
    std::unique_ptr<CMOXRequestBundledRequests> bundle(std::move(m_bundle));
    if (!bundle) return true;
    CZQRequestResponse* raw = nullptr;
    CZQString errorText;
    uint8_t status = 0;
    const bool sent = theCLIapp.SendRequestAndReceiveResponse(bundle.get(), &raw, errorText, &status,
                                                              StatusCallbackFuncAuthOnly);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    bool ok = true;
    if (!sent || !answer) {
        // The connection is gone or answers nonsense: later bundles would
        // only fail the same way.
        AddCommunicationMessage(status, errorText, CZQString(), CZQString(), CZQString());
        m_exchangeFailed = true;
        ok = false;
    } else {
        for (uint32_t i = 1;; ++i) {
            CZQRequestResponse* member = answer->GetResponseAt(i);
            if (!member) break;
            auto* request = dynamic_cast<CMOXRequestGetFile*>(bundle->GetRequestAt(i));
            if (member->HasRequestFlags(CZQReqBuffer::kFlagFailure)) {
                CZQString text = member->GetErrorTextRef();
                if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(member->GetCommandStatus(), text);
                text += "\n";
                CZQString dir, branch;
                if (request) {
                    const int slash = request->m_filePath.ReverseFind('/');
                    dir = slash < 0 ? CZQString() : request->m_filePath.Left(slash);
                    branch = request->m_branch;
                }
                AddCommunicationMessage(member->GetCommandStatus(), text, dir, branch, CZQString());
                ok = false;
                continue;
            }
            auto* got = dynamic_cast<CMOXRequestGetFileResp*>(member);
            if (!got || got->GetLocalFilename().IsEmpty()) {
                CZQString text = theCLIapp.GetProxyErrorMessage();
                if (text.IsEmpty()) text = "Error retrieving file from proxy server.";
                text += "\n";
                AddCommunicationMessage(member->GetCommandStatus(), text, CZQString(), CZQString(), CZQString());
                ok = false;
                continue;
            }
            if (i - 1 >= m_pending.size()) continue;
            if (Stopping()) break;
            Pending& p = m_pending[i - 1];
            if (p.verify) {
                if (IsLocalCopyTheReceivedOne(i - 1, *got)) continue;
                if (m_cannotWrite) {
                    ok = false;
                    break;
                }
                FlushOutput();
                const bool replace =
                    p.modified ? CMOXCLIParseUtils::IsModifiedFileToBeReplaced(p.localPath, m_writableOperation)
                               : CMOXCLIParseUtils::IsWritableFileToBeReplaced(p.localPath, m_writableOperation);
                // A kept local copy is never shown as fetched.
                if (!p.line.empty()) m_helpOut.Append((p.line + (replace ? "\n" : " - [skipped]\n")).c_str());
                FlushOutput();
                if (!replace) continue;
            }
            if (!PlaceReceivedFile(i - 1, *got)) ok = false;
            FlushOutput();
        }
    }
    m_pending.clear();
    return ok && !Stopping();
}

bool CMOXCLIGet::IsLocalCopyTheReceivedOne(size_t index, CMOXRequestGetFileResp& reply) {
    const Pending& p = m_pending[index];
    if (reply.m_fileType == kMOXFileTypeSymlink || zq_issymlink(p.localPath) ||
        !SameBytes(Std(reply.GetLocalFilename()), Std(p.localPath)))
        return false;
    if (m_editable || p.checkedOutHere) CZQFile::SetFileReadWrite(p.localPath);
    else CZQFile::SetFileReadOnly(p.localPath);
    if (CMOXHiddenFileRecorder* recorder = Recorder(m_bundleMetadataDir)) {
        CVRDateTime modified;
        zq_lstat_getmodifiedtime(p.localPath, modified);
        if (!recorder->Record(p.localPath, reply.GetFileCRC(), modified, p.version, reply.m_firstFileId,
                              reply.m_secondFileId)) {
            m_message.Append("get error: Cannot update the metadata file of the working directory.\n");
            m_cannotWrite = true;
            return false;
        }
    }
    if (!p.line.empty()) m_helpOut.Append((p.line + " - [current]\n").c_str());
    return true;
}

namespace {

// Errors that say the folder cannot be written: the run stops at the first.
bool FolderCannotBeWritten(int error) {
    return error == EROFS || error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT ||
           error == EFBIG || error == EIO;
}

// Errors of a rename that can clear by themselves (the target held open).
bool MayClear(int error) { return error == EBUSY || error == ETXTBSY || error == EAGAIN || error == EINTR; }

}  // namespace

bool CMOXCLIGet::PlaceReceivedFile(size_t index, CMOXRequestGetFileResp& reply) {
    const Pending& p = m_pending[index];
    const CZQString temp = reply.GetLocalFilename();
    const std::string localPath = Std(p.localPath);
    const bool link = reply.m_fileType == kMOXFileTypeSymlink;
    // Its old line goes before the file is replaced, so a crash in between
    // leaves a file with no line (fetched again), never a wrong one.
    CMOXHiddenFileRecorder* recorder = Recorder(m_bundleMetadataDir);
    if (recorder && !recorder->Forget(p.localPath)) {
        m_message.Append("get error: Cannot update the metadata file of the working directory.\n");
        m_cannotWrite = true;
        return false;
    }
    bool placed = false;
    int error = 0;
    if (link) {
        // The contents are the link's target; it may not lead out of the folder.
        std::ifstream in(Std(temp), std::ios::binary);
        std::string target((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (target.size() > 4096 || !CMOXCLILocalFiles::IsLinkTargetInside(m_targetRoot, p.localPath, target)) {
            m_message.Append("get error: Refused a symbolic link that points outside the working directory: ");
            m_message.Append(localPath.c_str());
            m_message.Append("\n");
            return false;
        }
        const std::string staging = localPath + ".tmox-link-" + std::to_string(::getpid());
        ::unlink(staging.c_str());
        placed = ::symlink(target.c_str(), staging.c_str()) == 0 && ::rename(staging.c_str(), localPath.c_str()) == 0;
        error = placed ? 0 : errno;
        if (!placed) ::unlink(staging.c_str());
    } else {
        // The rename replaces a read-only file as well; the old file's mode
        // stays as it was until then, so a crash cannot leave an old copy
        // looking writable.
        CZQFile::SetPlacedFileMode(temp, p.localPath);
        for (int attempt = 0; attempt < 4 && !placed; ++attempt) {
            if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(500));
            placed = ::rename(Std(temp).c_str(), localPath.c_str()) == 0;
            error = placed ? 0 : errno;
            if (!placed && error == EXDEV) {
                // Another file system: copy into a replacement in the folder.
                CZQString tempPath, finalPath;
                const int fd = CZQFile::OpenReplacement(p.localPath, tempPath, finalPath,
                                                         CZQFile::PlacedFileMode(p.localPath), false);
                if (fd >= 0) {
                    std::ifstream in(Std(temp), std::ios::binary);
                    char buf[65536];
                    bool good = true;
                    while (good && in.read(buf, sizeof buf), in.gcount() > 0)
                        good = ::write(fd, buf, static_cast<size_t>(in.gcount())) == in.gcount();
                    if (!good) error = errno;
                    placed = good && CZQFile::CommitReplacement(fd, tempPath, finalPath);
                    if (!good) CZQFile::AbandonReplacement(fd, tempPath);
                } else {
                    error = errno;
                }
            }
            if (!placed && !MayClear(error)) break;
        }
        if (placed) reply.ClearLocalFilename();
    }
    if (!placed) {
        m_message.Append("get error: Could not rename local file: ");
        m_message.Append(localPath.c_str());
        m_message.Append(" (");
        m_message.Append(std::strerror(error));
        m_message.Append(")\n");
        if (FolderCannotBeWritten(error)) m_cannotWrite = true;
        return false;
    }
    if (!link) {
        if (m_fileDate == kFileDateModified) zq_stat_setmodifiedtime(p.localPath, reply.m_modified);
        if (m_fileDate == kFileDateCheckIn) zq_stat_setmodifiedtime(p.localPath, reply.m_checkedIn);
        if (!m_editable && !p.checkedOutHere) CZQFile::SetFileReadOnly(p.localPath);
        else CZQFile::SetFileReadWrite(p.localPath);
    }
    if (recorder) {
        CVRDateTime modified;
        zq_lstat_getmodifiedtime(p.localPath, modified);
        if (!recorder->Record(p.localPath, reply.GetFileCRC(), modified, p.version, reply.m_firstFileId,
                              reply.m_secondFileId)) {
            m_message.Append("get error: Cannot update the metadata file of the working directory.\n");
            m_cannotWrite = true;
            return false;
        }
    }
    return true;
}

bool CMOXCLIGet::DeleteLocalFiles() {
    CMOXCachedClientHiddenFile* cache = m_local.Cache();
    if (!cache) return true;
    const CZQString dir = cache->GetWorkingDir();
    CMOXHiddenFileRecorder* writer = Recorder(dir);
    const std::vector<CZQString> names = m_local.UnseenNames();
    for (const CZQString& name : names) {
        CZQString path;
        if (!CMOXCLILocalFiles::JoinInsideWithoutLinks(dir, name, path, true) || !ZQIsSafeRelativeName(name, false))
            continue;
        if (Exists(path)) {
            std::string line = m_quiet ? std::string() : "  " + Std(path);
            CZQString localVersion;
            const int32_t st = m_local.GetFileDifferences(m_comparisonMethod, path, CZQString(), localVersion);
            bool remove = st == kLocalCurrent;
            if (st == kLocalModifiedByTime || st == kLocalModifiedByCRC) {
                remove = CMOXCLIParseUtils::IsRemovedModifiedFileToBeReplaced(path, m_writableOperation);
                if (!remove && !line.empty()) line += " not deleted locally\n";
            }
            if (remove) {
                if (!zq_issymlink(path)) CZQFile::SetFileReadWrite(path);
                if (!line.empty()) line += ::unlink(Std(path).c_str()) == 0 ? " deleted locally\n" : " - unable to delete\n";
                else ::unlink(Std(path).c_str());
            }
            if (!line.empty() && line.back() == '\n') m_helpOut.Append(line.c_str());
        }
        writer->Forget(name);
    }
    CompactMetadata();
    m_local.SwitchCache(dir);
    FlushOutput();
    return true;
}
