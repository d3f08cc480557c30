#include "cli/CMOXCLICheckout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIFileOptions.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQSafePath.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQSocket.h"

const char* const CMOXCLICheckout::kUsage =
    "tmox checkout Item1 [Item2...] [-bBranch] [-ccComment|-cpCommentPath|-c-] [-e] \n"
    " [-f] [-h] [-pRepository] [-q|-q+|-q-] [-r] [-tcurrent|-tmodify|-tcheckin]\n"
    " [-vVersion] [-wprompt|-wreplace|-wskip] [-xChangelist] \n"
    " USEROPTIONPARAMETER [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: co\n";

const char* const CMOXCLICheckout::kDescription =
    "\nDescription:\nCopy files to a working directory for editing.\n\n"
    "Item: Files or repository to check out. Enter / to use the repository in -p\n"
    "      or the default working directory repository. Use quotes in Unix if \n"
    "      Item includes wildcard characters.\n"
    "-b:   Branch that contains the files or repository.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-c:   Check out comment: -cc followed by the comment, -cp followed by the\n"
    "      path of a file that holds it, or -c- for no comment. Without -c the\n"
    "      comment is asked for.\n"
    "-e:   Check out exclusively.\n"
    "-f:   Force file retrieval from the server.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-q:   Use quiet mode: -q shows no prompts and no results, -q+ prompts\n"
    "      without results, -q- results without prompts.\n"
    "-r:   Recursively check out files if Item is a repository or the file\n"
    "      name includes wildcard characters.\n"
    "-t:   Time set on the files: current, modify or checkin.\n"
    "-v:   File version to check out.\n"
    "-w:   How to treat writable or modified working directory files:\n"
    "      prompt, replace or skip.\n"
    "-x:   Changelist to add the files to.\n"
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

bool IsModifiedStatus(int32_t status) {
    return status == kLocalModifiedByTime || status == kLocalModifiedByCRC || status == kLocalOldAndModified;
}

CZQString DirectoryOf(const CZQString& path) {
    const int slash = path.ReverseFind('/');
    return slash < 0 ? CZQString() : path.Left(slash);
}

void AppendStatus46(CZQGrowString& message, const char* prefix, const CZQString& repository) {
    CZQString text;
    MOXGetDefaultErrorTextForCmdStatus(46, text);
    message.Append(prefix);
    message.Append(text.GetSafeStringPtr());
    message.Append(" [");
    message.Append(repository.GetSafeStringPtr());
    message.Append("]\n");
}

}  // namespace

TMOX_REGISTER_CLI_COMMAND(CMOXCLICheckout);

CMOXCLICheckout::CMOXCLICheckout() { RetrieveClientOptions(); }

CMOXCLICheckout::~CMOXCLICheckout() = default;

bool CMOXCLICheckout::Parse(const CZQStringList& list) {
    BeginParse("checkout");
    const uint32_t count = list.GetCount();
    if (count < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription;
    if (OptionLetter(*list.GetStringAt(3)) == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    if (OptionLetter(*list.GetStringAt(3)) != 0) {
        m_message.Append("The first input parameter must be a file or repository name.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const CMOXCLIFileOptions shared{m_branch, m_comment, m_commentGiven, m_repository, "repository",
                                    m_skipResults, m_skipPrompts, m_recursive, m_changelistName};
    bool ok = true;
    for (uint32_t i = 3; ok && i <= count; ++i) {
        const CZQString& arg = *list.GetStringAt(i);
        const char letter = OptionLetter(arg);
        CZQString error;
        if (letter == 0) {
            ok = CMOXCLIParseUtils::ParseFileOrRepositoryItem(arg, m_items, error);
        } else {
            const CZQString value = OptionValue(arg);
            if (!shared.Parse(letter, value, ok, error)) switch (letter) {
                case 'e':
                    ok = CMOXCLIParseUtils::ParseBoolOption(value, "exclusive lock", m_exclusive, error);
                    break;
                case 'f':
                    ok = CMOXCLIParseUtils::ParseBoolOption(value, "force retrieval from server", m_force,
                                                            error);
                    break;
                case 'h':
                    SetHelp(help.c_str());
                    return false;
                case 't':
                    ok = CMOXCLIParseUtils::ParseFileDate(value, m_fileDate, error);
                    break;
                case 'v':
                    ok = CMOXCLIParseUtils::ParseVersion(value, m_version, nullptr, error);
                    break;
                case 'w':
                    ok = CMOXCLIParseUtils::ParseWritablFileOperation(value, m_writableOperation, error);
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
        if (!ok) m_message.Append(error.GetSafeStringPtr());
    }
    if (ok && !m_commentGiven) {
        if (m_skipPrompts)
            m_comment.Empty(0);
        else
            ok = PromptForComment("check out", m_comment);
    }
    if (!ok) AppendSyntaxBlock(kUsage);
    return ok;
}

bool CMOXCLICheckout::ProcessCommand() {
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    {
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        CZQString value;
        m_comparisonMethod = settings.GetProperty("FileComparisonMethod", value, 0)
                                 ? static_cast<int32_t>(std::atoi(value.GetSafeStringPtr()))
                                 : 0;
    }
    if (!ResolveChangelist()) return false;
    bool ok = true;
    for (uint32_t i = 1; ok && i <= m_items.GetCount(); ++i) ok = ProcessItem(*m_items.GetStringAt(i));
    if (m_metadata && !m_metadata->Flush()) {
        m_message.Append("check out error: Cannot update the metadata file of the working directory.\n");
        ok = false;
    }
    FlushOutput();
    return ok && !m_itemNotFound;
}

bool CMOXCLICheckout::ProcessItem(const CZQString& item) {
    CZQString serverRepo, fileName;
    if (!DistributeServerFileAndRepoNames(m_repository, item, serverRepo, fileName) || serverRepo.IsEmpty()) {
        m_message.Append("check out error: Cannot find repository information.\n");
        return false;
    }
    serverRepo = TrimSlashes(serverRepo);
    if (m_workingBranch.IsEmpty()) {
        m_workingBranch = m_branch;
        if (m_workingBranch.IsEmpty()) {
            CZQString cwd, repo;
            if (zq_getcwd(cwd)) CMOXClientHiddenFile(cwd).GetMOXBranchAndRepository(m_workingBranch, repo);
        }
        if (m_workingBranch.IsEmpty()) GetMainlineBranchFromFullRepoPath(serverRepo, m_workingBranch);
    }

    CMOXRequestGetFileList ask;
    ask.m_recursive = m_recursive ? 1 : 0;
    ask.m_secondFlag = 1;
    ask.m_thirdFlag = 0;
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
    // Another item may still be found; the run fails at its end.
    if (ReportItemWithoutFiles(serverRepo, fileName, list)) return true;
    CMOXLocalFiles::FilterCloakedItemsOutOfList(m_cloakedRepos, LoggedOnUserName(),
                                                   m_workingBranch, serverRepo, list, true);

    bool failed = false, seenRepository = false, usingRepository = false;
    CZQString workDir, repositoryPath;
    for (uint32_t i = 1; !failed && i <= list->GetCount(); ++i, FlushOutput()) {
        CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        if (!row) continue;
        if (row->IsRepository()) {
            if (m_bundle && !ProcessBundledFileCheckouts()) failed = true;
            usingRepository = m_recursive || !seenRepository;
            seenRepository = true;
            if (failed || !usingRepository) continue;
            repositoryPath = row->m_repositoryPath;
            workDir = row->GetCheckoutWorkDir() ? TrimSlashes(*row->GetCheckoutWorkDir()) : CZQString();
            if (workDir.IsEmpty()) {
                AppendStatus46(m_message, "checkout error: ", repositoryPath);
                failed = true;
                continue;
            }
            if (!zq_access(workDir, 'r') && !zq_mkdir(workDir, true)) {
                m_message.Append("check out error: Cannot create directory ");
                m_message.Append(workDir.GetSafeStringPtr());
                m_message.Append(".\n");
                failed = true;
                continue;
            }
            theCLIapp.Socket().SetTempFilePrefix(workDir);
            CMOXClientHiddenFile meta(workDir);
            bool made = true;
            if (meta.DoesHiddenFileExist()) {
                CMOXCachedClientHiddenFile* cache = m_local.SwitchCache(workDir);
                if (!cache->IsForBranchAndRepoUpdateIfNeeded(m_workingBranch, repositoryPath,
                                                             answer->m_resultText, row->m_recordID))
                    made = cache->SetWorkingDirectorySwitch(m_workingBranch, repositoryPath,
                                                            answer->m_resultText, row->m_recordID);
            } else {
                made = meta.CreateHiddenFile(m_workingBranch, repositoryPath, answer->m_resultText,
                                             row->m_recordID);
                if (made) m_local.SwitchCache(workDir);
            }
            if (!made) {
                m_message.Append("check out error: Cannot create hidden file in directory.\n");
                m_message.Append(workDir.GetSafeStringPtr());
                m_message.Append(".\n");
                failed = true;
            }
            continue;
        }

        // ---- a file entry ----
        if (!usingRepository || workDir.IsEmpty()) continue;
        CZQString localPath;
        if (!ZQIsSafeRelativeName(row->m_name, false) ||
            !CMOXLocalFiles::JoinInsideWithoutLinks(workDir, row->m_name, localPath, true)) {
            m_message.Append("check out error: Refused unsafe file name from the server: ");
            m_message.Append(row->m_name.GetSafeStringPtr());
            m_message.Append("\n");
            failed = true;
            continue;
        }
        if (m_local.Cache()) {
            bool deleteMode = Exists(localPath), wasWritable = false;
            std::string renamed;
            m_local.HandleRenameDeleteLocalFile(localPath, deleteMode, wasWritable, row->m_archiveID,
                                                m_comparisonMethod, m_skipResults, renamed);
            m_helpOut.Append(renamed.c_str());
        }
        const CZQString version = m_version.IsEmpty() ? row->m_version : m_version;
        bool current = false;
        if (!m_force && Exists(localPath)) {
            CZQString localVersion;
            current = m_local.GetFileDifferences(m_comparisonMethod, localPath, version, localVersion) ==
                      kLocalCurrent;
        }
        if (!m_bundle) {
            m_bundle.reset(new CMOXRequestBundledRequests());
            // Check-out batches go out with the bundle flag cleared.
            m_bundle->SetBundleFlag(false);
            m_bundle->GetMemberBytes().assign(1, 52);
            m_bundleBytes = 0;
        }
        auto* checkout = new CMOXRequestCheckoutFile();
        checkout->m_filePath = row->m_repositoryPath;
        checkout->m_filePath += "/";
        checkout->m_filePath += row->m_name;
        checkout->m_branch = m_workingBranch;
        checkout->m_version = m_version;
        checkout->m_eolFormat = static_cast<uint8_t>(m_eolFormat);
        checkout->m_exclusive = m_exclusive ? 1 : 0;
        checkout->m_comment = m_comment;
        if (current) checkout->m_localVersion = version;
        checkout->SetSessionId(theCLIapp.GetSessionCookie());
        checkout->SetRequestId(CZQRequest::GenerateRequestId());
        checkout->ValidateRequest();
        m_bundle->AddRequest(checkout);
        m_pending.push_back(Pending{localPath, workDir});
        // A shared file listed again later is checked out once.
        list->CleanListOfDuplicateSharesAfterFound(i + 1, row, true);
        m_bundleBytes += row->m_size;
        if ((m_bundleBytes > kBundleMaxBytes || m_bundle->GetRequestCount() > kBundleMaxMembers) &&
            !ProcessBundledFileCheckouts())
            failed = true;
    }
    // What was queued before a failure still goes out.
    if (m_bundle && !ProcessBundledFileCheckouts()) failed = true;
    m_bundle.reset();
    m_pending.clear();
    FlushOutput();
    return !failed;
}

bool CMOXCLICheckout::ProcessBundledFileCheckouts() {
    std::unique_ptr<CMOXRequestBundledRequests> bundle(std::move(m_bundle));
    std::vector<Pending> pending;
    pending.swap(m_pending);
    if (!bundle) return true;
    CZQRequestResponse* raw = nullptr;
    CZQString errorText;
    uint8_t status = 0;
    const bool sent = theCLIapp.SendRequestAndReceiveResponse(bundle.get(), &raw, errorText, &status,
                                                              StatusCallbackFuncAuthOnly);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    if (!sent || !answer) {
        AddCommunicationMessage(status, errorText, CZQString(), CZQString(), CZQString());
        return false;
    }
    bool ok = true;
    for (uint32_t i = 1; i <= bundle->GetRequestCount() && i <= pending.size(); ++i) {
        CZQRequestResponse* member = answer->GetResponseAt(i);
        auto* request = dynamic_cast<CMOXRequestCheckoutFile*>(bundle->GetRequestAt(i));
        if (!member || !request) {
            m_message.Append("check out error: The server's reply is missing a file.\n");
            ok = false;
            continue;
        }
        const CZQString& localPath = pending[i - 1].localPath;
        const CZQString repository = DirectoryOf(request->m_filePath);
        if (!m_skipResults) {
            if (!(repository == m_lastAnnounced)) {
                m_helpOut.Append("check out from ");
                m_helpOut.Append(repository.GetSafeStringPtr());
                m_helpOut.Append(":\n");
                m_lastAnnounced = repository;
            }
            m_helpOut.Append("  ");
            m_helpOut.Append(localPath.GetSafeStringPtr());
            m_helpOut.Append("\n");
            FlushOutput();
        }
        if (member->HasRequestFlags(CZQReqBuffer::kFlagFailure)) {
            CZQString text = member->GetErrorTextRef();
            if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(member->GetCommandStatus(), text);
            text += "\n";
            AddCommunicationMessage(member->GetCommandStatus(), text, repository, request->m_branch,
                                    CZQString());
            const uint8_t memberStatus = member->GetCommandStatus();
            if (memberStatus == 52 && Exists(localPath) && !zq_issymlink(localPath))
                CZQFile::SetFileReadWrite(localPath);
            else if (memberStatus != 214)
                ok = false;
            continue;
        }
        if (m_runChangelist != 0xFFFFFFFFu && !AddToChangelist(*request, localPath)) ok = false;
        auto* got = dynamic_cast<CMOXRequestCheckoutFileResp*>(member);
        if (!got) {
            m_message.Append("check out error: The server's reply is not a check out reply.\n");
            ok = false;
            continue;
        }
        if (got->m_fileReturned && !got->GetLocalFilename().IsEmpty()) {
            if (!HandleReturnedFile(pending[i - 1], *got)) ok = false;
        } else if (Exists(localPath) && !zq_issymlink(localPath) && CZQFile::IsFileReadOnlyStat(localPath)) {
            CZQFile::SetFileReadWrite(localPath);
        }
    }
    if (m_metadata && !m_metadata->Flush()) {
        m_message.Append("check out error: Cannot update the metadata file of the working directory.\n");
        ok = false;
    }
    return ok;
}

bool CMOXCLICheckout::HandleReturnedFile(const Pending& pending, CMOXRequestCheckoutFileResp& reply) {
    const CZQString& localPath = pending.localPath;
    const bool link = reply.m_fileType == kMOXFileTypeSymlink;
    bool replace = true;
    if (Exists(localPath)) {
        CZQString localVersion;
        const int32_t state =
            m_local.GetFileDifferences(kComparisonByTimeAndCRC, localPath, reply.m_fileText, localVersion);
        const bool modified = IsModifiedStatus(state);
        const bool readOnly = zq_issymlink(localPath) || CZQFile::IsFileReadOnlyStat(localPath);
        if (!modified && readOnly)
            replace = true;
        else if (m_skipPrompts)
            replace = m_writableOperation != kWritableFileSkip;
        else if (modified)
            replace = CMOXCLIParseUtils::IsModifiedFileToBeReplaced(localPath, m_writableOperation);
        else
            replace = CMOXCLIParseUtils::IsWritableFileToBeReplaced(localPath, m_writableOperation);
    }
    bool placed = false;
    if (replace) {
        if (Exists(localPath) && !zq_issymlink(localPath)) CZQFile::SetFileReadWrite(localPath);
        CZQFile temp(reply.GetLocalFilename());
        placed = temp.MoveMOXTempFileToLocalFile(localPath, link);
        // A link was made from the temporary file, which goes with the reply;
        // a moved file is no longer the reply's to remove.
        if (placed && !link) reply.ClearLocalFilename();
        if (placed && !link) {
            if (m_fileDate == kFileDateModified) zq_stat_setmodifiedtime(localPath, reply.m_modified);
            if (m_fileDate == kFileDateCheckIn) zq_stat_setmodifiedtime(localPath, reply.m_checkedIn);
            CZQFile::SetFileReadWrite(localPath);
        }
        if (!placed) {
            m_message.Append("check out error: Could not place the file ");
            m_message.Append(localPath.GetSafeStringPtr());
            if (!temp.GetErrorText().IsEmpty()) {
                m_message.Append(": ");
                m_message.Append(temp.GetErrorText().GetSafeStringPtr());
            }
            m_message.Append("\n");
        }
    }
    if (!replace) {
        // Checked out, but the server's copy was not placed.
        m_helpOut.Append("  ");
        m_helpOut.Append(localPath.GetSafeStringPtr());
        m_helpOut.Append(" - [local copy kept]\n");
        FlushOutput();
    }
    // A kept or unplaced file is recorded with the server's time, so that it
    // shows as modified later.
    CVRDateTime modified = reply.m_modified;
    if (placed) zq_lstat_getmodifiedtime(localPath, modified);
    if (!m_metadata || !(m_metadata->GetWorkingDir() == pending.workingDir)) {
        if (m_metadata && !m_metadata->Flush()) return false;
        m_metadata.reset(new CMOXHiddenFileBatch(pending.workingDir));
    }
    m_metadata->Queue(localPath, reply.GetFileCRC(), modified, reply.m_fileText, reply.m_firstFileId,
                      reply.m_secondFileId);
    return placed || !replace;
}

bool CMOXCLICheckout::ResolveChangelist() {
    m_runChangelist = 0xFFFFFFFFu;
    if (m_changelistName.IsEmpty()) {
        if (m_changelistId != 0 && m_changelistId != 0xFFFFFFFFu && m_items.GetCount()) {
            CZQString serverRepo, fileName;
            if (DistributeServerFileAndRepoNames(m_repository, *m_items.GetStringAt(1), serverRepo, fileName))
                GetMainlineBranchFromFullRepoPath(TrimSlashes(serverRepo), m_changelistMainline);
            m_runChangelist = m_changelistId;
        }
        return true;
    }
    CZQString serverRepo, fileName;
    if (!m_items.GetCount() ||
        !DistributeServerFileAndRepoNames(m_repository, *m_items.GetStringAt(1), serverRepo, fileName) ||
        serverRepo.IsEmpty()) {
        m_message.Append("check out error: Cannot find repository information.\n");
        return false;
    }
    GetMainlineBranchFromFullRepoPath(TrimSlashes(serverRepo), m_changelistMainline);
    return FindOrCreatePendingChangelist(m_changelistName, m_changelistMainline, m_branch, m_skipPrompts,
                                         m_runChangelist);
}

bool CMOXCLICheckout::AddToChangelist(const CMOXRequestCheckoutFile& request, const CZQString& localPath) {
    CZQString repository, name;
    const int slash = request.m_filePath.ReverseFind('/');
    repository = slash < 0 ? CZQString() : request.m_filePath.Left(slash);
    name = request.m_filePath.Mid(slash + 1, static_cast<int>(request.m_filePath.GetLength()) - slash - 1);
    CMOXChangelistCheckInEvent event;
    event.m_computer = GetMachineName();
    event.m_branch = request.m_branch;
    event.m_repository = repository;
    event.m_name = name;
    event.m_localFilePath = localPath;
    event.m_eolFormat = m_eolFormat;
    event.m_keepCheckedOut = false;
    event.m_doNotGet = false;
    CMOXFileListObj::GetModifiedTimestampForLocalFile(
        localPath, event.m_dateTime, zq_issymlink(localPath) ? kMOXFileTypeSymlink : kMOXFileTypeText);
    return AddEventToChangelist(event, m_runChangelist, m_changelistMainline);
}
