#include "cli/CMOXCLICheckin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICodeReview.h"
#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIFileOptions.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXOptions.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQSafePath.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestSession.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQSocket.h"

const char* const CMOXCLICheckin::kUsage =
    "tmox checkin Item1 [Item2...] [-bBranch] [-ccComment|-cpCommentPath|-c-] [-f]\n"
    " [-g|-g-] [-h] [-k] [-lLabel] [-o] [-pRepository] [-r] [-w] \n"
    " [-u|-u-] [-d|-d-] [-q|-q+|-q-] [[-sPelcorALMConfigName]\n"
    " [-iPelcorALMUsername:PelcorALMPassword] -aIssueNum1[:IssueNum2...]\n"
    " -mRequirementNum1[:RequirementNum2...] -nTestCaseNum1[:TestcaseNum2...]\n"
    " -eExternalID1[:ExternalID2...]] [-vCodeReviewID|-v+] [-xChangelist]\n"
    " [-tStateID] USEROPTIONPARAMETER [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: ci\n";

const char* const CMOXCLICheckin::kDescription =
    "\nDescription:\nUpdate files with changes, remove the lock on the files, and make changes\n"
    "available to other users.\n\n"
    "Item: Files or repository to check in. Enter / to use the repository in -p\n"
    "      or the default working directory repository. Use quotes in Unix if \n"
    "      Item includes wildcard characters.\n"
    "-a:   Pelcor ALM issue number to attach the files to.\n"
    "-b:   Branch that contains the files or repository.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-c:   Comment or comment text path. Enter -c- if you do not want to enter\n"
    "      a comment. For CommentPath, enter the full path of a local text file,\n"
    "      partial path if the file is in a subdirectory of the current directory,\n"
    "      or the file name if the file is in the current directory.\n"
    "      Examples:\n"
    "       -ccCrash      Use Crash as the comment.\n"
    "       -cpC:\\A.txt   Use the text in the A.txt file as the comment.\n"
    "-d:   Remove the working directory files after checking them in.\n"
    "-e:   External issue ID to attach the files to.\n"
    "-f:   Skip server auto-merge and force check in without merging files. Ignore \n"
    "      changes checked in after the last check out or merge.\n"
    "-g:   Get the files after checking them in. Enter -g- if you do not want to\n"
    "      get the files.\n"
    "-h:   Display online help for this command.\n"
    "-i:   Pelcor ALM username and password.\n"
    "-k:   Keep the files checked out after checking them in.\n"
    "-l:   Label for the checked in files.\n"
    "-m:   Pelcor ALM requirement number to attach the files to.\n"
    "-n:   Pelcor ALM test case number to attach the files to.\n";

const char* const CMOXCLICheckin::kDescriptionTail =
    "-o:   Replace the current file label.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-q:   Use quiet mode to skip all prompts and results. Enter -q+ to display\n"
    "      prompts without results. Enter -q- to skip prompts but display results.\n"
    "-r:   Recursively check in files if Item is a repository or the file name\n"
    "      includes wildcard characters.\n"
    "-s:   Pelcor ALM connection name. Use the lszqdb command to find\n"
    "      the connection name.\n"
    "-t:   Set the workflow state to the specified StateID. Use lsstate to find\n"
    "      the StateID.\n"
    "-u:   Update the version number even if there are no changes.\n"
    "-v:   Existing code review ID to add the changes to. Enter -v+ to create a new\n"
    "      code review.\n"
    "-w:   Make the working directory files writable after checking them in.\n"
    "-x:   Changelist to add the check in action to.\n"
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

CZQString DirectoryOf(const CZQString& path) {
    const int slash = path.ReverseFind('/');
    return slash < 0 ? CZQString() : path.Left(slash);
}

CZQString NameOf(const CZQString& path) {
    const int slash = path.ReverseFind('/');
    return path.Mid(slash + 1, static_cast<int>(path.GetLength()) - slash - 1);
}

uint32_t FileCRC(const CZQString& path) {
    CZQFile file(path);
    return file.GetCRC32(false, nullptr, nullptr);
}

// One answer line from standard input, blanks stripped and lower-cased;
// false at the end of input.
bool ReadAnswer(std::string& answer) {
    std::string line;
    if (!std::getline(std::cin, line)) return false;
    answer.clear();
    for (char c : line)
        if (!std::isspace(static_cast<unsigned char>(c)))
            answer += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return true;
}

}  // namespace

TMOX_REGISTER_CLI_COMMAND(CMOXCLICheckin);

CMOXCLICheckin::CMOXCLICheckin() : m_defects(4), m_requirements(4), m_testCases(4) { RetrieveClientOptions(); }

CMOXCLICheckin::~CMOXCLICheckin() = default;

size_t CMOXCLICheckin::TrackerNumberCount() const {
    return m_defects.GetCount() + m_requirements.GetCount() + m_testCases.GetCount();
}

bool CMOXCLICheckin::Parse(const CZQStringList& list) {
    BeginParse("checkin");
    const uint32_t count = list.GetCount();
    if (count < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription + kDescriptionTail;
    if (OptionLetter(*list.GetStringAt(3)) == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    if (OptionLetter(*list.GetStringAt(3)) != 0) {
        m_message.Append("The first input parameter must be a file or repository name.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const CMOXCLIFileOptions shared{m_branch, m_comment, m_commentGiven, m_repository, "Repository",
                                    m_skipResults, m_skipPrompts, m_recursive, m_changelistName};
    const CMOXCLITrackerOptions tracker{m_defects, m_externalIssueIds, m_label, m_requirements,
                                        m_testCases, m_overwriteLabel, m_trackerConnection};
    bool ok = true;
    for (uint32_t i = 3; ok && i <= count; ++i) {
        const CZQString& arg = *list.GetStringAt(i);
        const char letter = OptionLetter(arg);
        CZQString error;
        if (letter == 0) {
            ok = CMOXCLIParseUtils::ParseFileOrRepositoryItem(arg, m_items, error);
        } else {
            const CZQString value = OptionValue(arg);
            bool singleSignOn = false, externalAuth = false;
            CZQString externalAuthFolder;
            long number = 0;
            if (!shared.Parse(letter, value, ok, error) && !tracker.Parse(letter, value, ok, error)) switch (letter) {
                case 'd':
                    ok = CMOXCLIParseUtils::ParseBoolOption2(value, "Delete local file on Check In",
                                                             m_deleteLocalFileOnCheckin, error);
                    break;
                case 'f':
                    ok = CMOXCLIParseUtils::ParseBoolOption(value, "force checkin without merge", m_force, error);
                    break;
                case 'g':
                    ok = CMOXCLIParseUtils::ParseBoolOption2(value, "get file after check-in", m_getAfterCheckin,
                                                             error);
                    break;
                case 'h':
                    SetHelp(help.c_str());
                    return false;
                case 'i':
                    ok = CMOXCLIParseUtils::ParseUser(value, m_trackerUser, &m_trackerPassword, singleSignOn,
                                                      externalAuth, externalAuthFolder, error);
                    break;
                case 'k':
                    ok = CMOXCLIParseUtils::ParseBoolOption(value, "keep-lock", m_keepCheckedOut, error);
                    break;
                case 't':
                    ok = CMOXCLIParseUtils::ParseLongNumber(value, "state id", number, error);
                    if (ok) m_stateId = static_cast<uint32_t>(number);
                    break;
                case 'u':
                    ok = CMOXCLIParseUtils::ParseBoolOption2(value, "Update version if no changes",
                                                             m_updateVersionIfNoChanges, error);
                    break;
                case 'v':
                    if (value == "+") {
                        m_codeReviewId = 0;
                        break;
                    }
                    ok = CMOXCLIParseUtils::ParseLongNumber(value, "code review id", number, error);
                    if (ok && (static_cast<uint32_t>(number) == 0 || static_cast<uint32_t>(number) == kNoCodeReview)) {
                        error.Append("invalid code review id.");
                        ok = false;
                    }
                    if (ok) m_codeReviewId = static_cast<uint32_t>(number);
                    break;
                case 'w':
                    ok = CMOXCLIParseUtils::ParseBoolOption(value, "file writable after check-in", m_makeWritable,
                                                            error);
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
    if (!ok) {
        AppendSyntaxBlock(kUsage);
        return false;
    }
    if ((!m_trackerConnection.IsEmpty() || !m_trackerUser.IsEmpty()) && TrackerNumberCount() == 0 &&
        m_externalIssueIds.GetCount() == 0) {
        CZQString text("%DFUS_L% numbers expected for the Pelcor ALM.\n");
        ReplaceRenamableFieldCodesInCZQString(text);
        m_message.Append(text.GetSafeStringPtr());
        AppendSyntaxBlock(kUsage);
        return false;
    }
    if (m_keepCheckedOut) m_makeWritable = true;
    if (m_keepCheckedOut && !m_getAfterCheckin) {
        m_message.Append("You cannot keep a file checked out without getting a copy from the server.\n");
        return false;
    }
    if (!m_commentGiven) {
        if (m_skipPrompts)
            m_comment.Empty(0);
        else if (!PromptForComment("check-in", m_comment))
            return false;
    }
    return true;
}

bool CMOXCLICheckin::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    if (static_cast<int64_t>(m_comment.GetLength()) >= minimum) return true;
    char text[96];
    std::snprintf(text, sizeof text, "      You must specify a comment of character length %d or more", minimum);
    m_message.Empty(0);
    m_message.Append(text);
    return false;
}

bool CMOXCLICheckin::ProcessCommand() {
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    RetrieveServerOptions();
    if (TrackerNumberCount() != 0) {
        // The issue tracker cannot be reached from this client.
        m_message.Append("check in error: Attaching to Pelcor ALM items is not available.\n");
        FlushOutput();
        return false;
    }
    if (m_externalIssueIds.GetCount() != 0) {
        m_message.Append("check in error: Attaching to external issues is not available.\n");
        FlushOutput();
        return false;
    }
    CZQString serverRepo, fileName;
    if (!m_items.GetCount() ||
        !DistributeServerFileAndRepoNames(m_repository, *m_items.GetStringAt(1), serverRepo, fileName) ||
        serverRepo.IsEmpty()) {
        m_message.Append("check in error: Cannot find repository information.\n");
        FlushOutput();
        return false;
    }
    GetMainlineBranchFromFullRepoPath(TrimSlashes(serverRepo), m_mainline);
    if (!ResolveChangelist() || !CLIPrepareCodeReview(m_mainline, m_comment, m_codeReviewId, m_message, m_lastCommandStatus)) {
        FlushOutput();
        return false;
    }
    // The workflow state and its electronic signature; without them nothing
    // is checked in.
    bool ok = true;
    if ((m_stateId != 0 && m_runChangelist == 0xFFFFFFFFu && !m_skipPrompts) || !m_stateName.IsEmpty())
        ok = PrepareWorkflowState(m_mainline, m_stateName, m_stateId, m_signature);
    for (uint32_t i = 1; ok && i <= m_items.GetCount(); ++i) ok = ProcessItem(*m_items.GetStringAt(i));
    // The run of check-ins is over; the answer does not matter.
    CMOXRequestDoneWithMultipleTransactions done;
    CZQString ignoredText;
    uint8_t ignoredStatus = 0;
    theCLIapp.SendRequestAndCheckStatus(&done, ignoredText, &ignoredStatus);
    m_signature.reset();
    FlushOutput();
    return ok;
}

bool CMOXCLICheckin::ProcessItem(const CZQString& item) {
    CZQString serverRepo, fileName;
    if (!DistributeServerFileAndRepoNames(m_repository, item, serverRepo, fileName) || serverRepo.IsEmpty()) {
        m_message.Append("check in error: Cannot find repository information.\n");
        return false;
    }
    serverRepo = TrimSlashes(serverRepo);
    if (m_workingBranch.IsEmpty()) {
        m_workingBranch = m_branch;
        if (m_workingBranch.IsEmpty()) {
            // Without -b the working folder's own branch is meant.
            CZQString cwd, repo;
            if (zq_getcwd(cwd)) CMOXClientHiddenFile(cwd).GetMOXBranchAndRepository(m_workingBranch, repo);
        }
        if (m_workingBranch.IsEmpty()) GetMainlineBranchFromFullRepoPath(serverRepo, m_workingBranch);
    }
    const CMOXOptions* options = GetServerOptions();
    const bool withoutCheckout = options && options->GetAllowCheckinWithoutCheckout();

    CMOXRequestGetFileList ask;
    ask.m_recursive = m_recursive ? 1 : 0;
    ask.m_secondFlag = 1;
    ask.m_thirdFlag = 0;
    ask.m_repository = serverRepo;
    ask.m_fileName = fileName;
    ask.m_branch = m_workingBranch;
    if (!withoutCheckout) {
        ask.m_checkedOutOnly = 1;
        ask.m_checkoutUser = LoggedOnUserName();
    }
    CZQRequestResponse* raw = nullptr;
    CZQString errorText;
    uint8_t status = 0;
    const bool sent = theCLIapp.SendRequestAndReceiveResponse(&ask, &raw, errorText, &status);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
    if (!sent || !answer || !answer->GetFileList()) {
        if (status == 53) {
            errorText = "File <";
            errorText += fileName;
            errorText += "> is not checked out!";
        }
        AddCommunicationMessage(sent ? 16 : status, errorText, serverRepo, m_workingBranch, CZQString());
        return false;
    }
    CMOXFileList* list = answer->GetFileList();
    list->CleanListOfDuplicateShares(true);
    CMOXLocalFiles::FilterCloakedItemsOutOfList(m_cloakedRepos, LoggedOnUserName(), m_workingBranch,
                                                   serverRepo, list, true);
    bool anyFile = false;
    for (uint32_t i = 1; i <= list->GetCount() && !anyFile; ++i) {
        const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        anyFile = row && row->IsFile();
    }
    if (!anyFile) {
        m_message.Append("No files are checked in because files are not checked out.\n");
        return true;
    }

    m_asking = true;
    m_answerYes = false;
    bool ok = true, seenRepository = false, usingRepository = false;
    CZQString workDir, repositoryPath;
    for (uint32_t i = 1; ok && i <= list->GetCount(); ++i, FlushOutput()) {
        CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        if (!row) continue;
        if (row->IsRepository()) {
            usingRepository = m_recursive || !seenRepository;
            seenRepository = true;
            if (!usingRepository) continue;
            repositoryPath = row->m_repositoryPath;
            workDir = row->GetCheckoutWorkDir() ? TrimSlashes(*row->GetCheckoutWorkDir()) : CZQString();
            if (workDir.IsEmpty()) {
                CZQString text;
                MOXGetDefaultErrorTextForCmdStatus(46, text);
                m_message.Append("checkin error: ");
                m_message.Append(text.GetSafeStringPtr());
                m_message.Append(" [");
                m_message.Append(repositoryPath.GetSafeStringPtr());
                m_message.Append("]\n");
                ok = false;
                continue;
            }
            if (!zq_access(workDir, 'r')) {
                m_message.Append("check-in error: Local directory ");
                m_message.Append(workDir.GetSafeStringPtr());
                m_message.Append(" does not exist.\n");
                ok = false;
                continue;
            }
            theCLIapp.Socket().SetTempFilePrefix(workDir);
            CMOXCachedClientHiddenFile* cache = m_local.SwitchCache(workDir);
            if (cache && cache->DoesHiddenFileExist() &&
                !cache->IsForBranchAndRepoUpdateIfNeeded(m_workingBranch, repositoryPath, answer->m_resultText,
                                                         row->m_recordID))
                cache->SetWorkingDirectorySwitch(m_workingBranch, repositoryPath, answer->m_resultText,
                                                 row->m_recordID);
            continue;
        }

        // ---- a file entry ----
        if (!usingRepository || workDir.IsEmpty()) continue;
        CZQString serverPath = row->m_repositoryPath;
        serverPath += "/";
        serverPath += row->m_name;
        CZQString localPath;
        if (!ZQIsSafeRelativeName(row->m_name, false) ||
            !CMOXLocalFiles::JoinInsideWithoutLinks(workDir, row->m_name, localPath, true)) {
            m_message.Append("check in error: Refused unsafe file name from the server: ");
            m_message.Append(row->m_name.GetSafeStringPtr());
            m_message.Append("\n");
            continue;
        }
        const CZQString* checkoutDir = row->GetCheckoutWorkDir();
        if (checkoutDir) {
            char decision = 'y';
            if (m_asking)
                decision = AskCheckoutDirectory(serverPath, *checkoutDir, workDir);
            else
                decision = m_answerYes ? 'y' : 'n';
            if (decision == 'c') {
                ok = false;
                break;
            }
            if (decision == 'n') continue;
            if (!m_asking && m_answerYes && (row->m_flags & CMOXFileListObj::kFlagShared))
                list->CleanListOfDuplicateSharesAfterFound(i + 1, row, true);
        }
        if (!zq_isfile(localPath, 'r')) {
            m_message.Append("  Unable to check in file ");
            m_message.Append(serverPath.GetSafeStringPtr());
            m_message.Append(" because it cannot be found in the check out directory.\n");
            continue;
        }
        bool merged = false, unchanged = false;
        CZQString storedVersion, mergeText;
        if (!IsCheckinNeeded(workDir, row->m_name, row->m_version, merged, unchanged, storedVersion, mergeText))
            continue;
        if (unchanged && m_changelistName.IsEmpty() && !m_updateVersionIfNoChanges) {
            if (m_keepCheckedOut) continue;
            // A file that is not checked out has nothing to undo; one that
            // is checked out to this folder still has its check-out ended.
            if (withoutCheckout && !checkoutDir && !(row->m_flags & CMOXFileListObj::kFlagCheckedOut)) continue;
            ok = QueueUncheckout(serverPath, workDir);
            continue;
        }
        ok = QueueCheckin(*row, workDir, localPath, merged, storedVersion, mergeText);
    }
    FlushOutput();
    if (ok) ok = ProcessBundledRequests();
    m_bundle.reset();
    m_bundleDirs.clear();
    FlushOutput();
    return ok;
}

char CMOXCLICheckin::AskCheckoutDirectory(const CZQString& serverPath, const CZQString& checkoutDir,
                                          const CZQString& workDir) {
    for (;;) {
        std::printf(
            "The file %s is checked out to %s, \nbut you are checking in from %s. \n\nContinue with Check In? ( "
            "Yes all(ya), Yes(y), No all(na), No(n), Cancel(c))",
            serverPath.GetSafeStringPtr(), checkoutDir.GetSafeStringPtr(), workDir.GetSafeStringPtr());
        std::fflush(stdout);
        std::string answer;
        // The end of input refuses this file and the ones after it.
        if (!ReadAnswer(answer)) {
            m_asking = false;
            m_answerYes = false;
            return 'n';
        }
        if (answer == "ya" || answer == "na") {
            m_asking = false;
            m_answerYes = answer == "ya";
            return m_answerYes ? 'y' : 'n';
        }
        if (answer == "y" || answer == "n") return answer[0];
        if (answer == "c") {
            m_asking = false;
            return 'c';
        }
        std::fprintf(stderr, "*** incorrect input ***\n");
    }
}

bool CMOXCLICheckin::IsCheckinNeeded(const CZQString& workingDir, const CZQString& fileName,
                                     const CZQString& serverVersion, bool& merged, bool& unchanged,
                                     CZQString& storedVersion, CZQString& mergeText) const {
    merged = m_force;
    unchanged = false;
    storedVersion.Empty(0);
    mergeText.Empty(0);
    CMOXCachedClientHiddenFile* cache = m_local.Cache();
    CMOXClientHiddenFile own(workingDir);
    CMOXClientHiddenFile* meta =
        cache && cache->GetWorkingDir() == workingDir ? static_cast<CMOXClientHiddenFile*>(cache) : &own;
    uint64_t storedCrc = 0;
    CVRDateTime storedTime;
    if (!meta->GetMOXFileInfo(fileName, storedCrc, &storedTime, &storedVersion, &mergeText)) return true;
    if (!mergeText.IsEmpty() && !m_force) {
        if (!(mergeText == serverVersion)) {
            for (bool asked = false; !asked;) {
                std::printf("check in message: %s has been checked in since last merge. ", fileName.GetSafeStringPtr());
                std::printf("check-in will overwrite those changes. Still want to check in? (y/n): ");
                std::fflush(stdout);
                std::string answer;
                // The end of input refuses.
                if (!ReadAnswer(answer) || answer == "n") return false;
                if (answer == "y")
                    asked = true;
                else
                    std::fprintf(stderr, "*** incorrect input ***\n");
            }
        }
        merged = true;
    }
    if (!m_updateVersionIfNoChanges) {
        CZQString localPath = workingDir;
        localPath += "/";
        localPath += fileName;
        CVRDateTime localTime;
        if (zq_lstat_getmodifiedtime(localPath, localTime))
            unchanged = localTime == storedTime || FileCRC(localPath) == static_cast<uint32_t>(storedCrc);
    }
    return true;
}

bool CMOXCLICheckin::QueueUncheckout(const CZQString& serverPath, const CZQString& workDir) {
    if (!m_bundle) {
        m_bundle.reset(new CMOXRequestBundledRequests());
        m_bundleBytes = 0;
    }
    auto* undo = new CMOXRequestUncheckoutFile();
    undo->m_filePath = serverPath;
    undo->m_branch = m_workingBranch;
    undo->SetSessionId(theCLIapp.GetSessionCookie());
    undo->SetRequestId(CZQRequest::GenerateRequestId());
    undo->ValidateRequest();
    m_bundle->AddRequest(undo);
    m_bundleDirs.push_back(workDir);
    return SendWhenFull();
}

bool CMOXCLICheckin::SendWhenFull() {
    if (m_bundle && (m_bundle->GetRequestCount() >= kBundleMaxMembers || m_bundleBytes > kBundleMaxBytes))
        return ProcessBundledRequests();
    return true;
}

bool CMOXCLICheckin::QueueCheckin(const CMOXFileListObj& row, const CZQString& workDir, const CZQString& localPath,
                                  bool merged, const CZQString& storedVersion, const CZQString& mergeText) {
    const bool link = zq_issymlink(localPath) || row.m_fileType == kMOXFileTypeSymlink;
    const bool inChangelist = m_runChangelist != 0xFFFFFFFFu;
    std::unique_ptr<CMOXRequestCheckinFile> checkin(new CMOXRequestCheckinFile());
    checkin->SetLocalFilename(localPath);
    checkin->SetFileName(row.m_name);
    checkin->AttachSignature(m_signature.get());
    CMOXChangelistCheckInEvent& event = checkin->m_event;
    event.m_branch = m_workingBranch;
    event.m_repository = row.m_repositoryPath;
    event.m_name = row.m_name;
    event.m_computer = GetMachineName();
    event.m_localFilePath = localPath;
    event.SetComment(m_comment);
    event.m_label = m_label;
    event.m_keepCheckedOut = m_keepCheckedOut;
    event.m_doNotGet = m_deleteLocalFileOnCheckin || !m_getAfterCheckin;
    event.m_eolFormat = m_eolFormat;
    event.m_skipServerAutoMerge = merged;
    if (!inChangelist && merged && !m_force) event.m_unnamedText1 = mergeText;
    event.m_unnamedText2 = storedVersion;
    CMOXFileListObj::GetModifiedTimestampForLocalFile(localPath, event.m_dateTime,
                                                      link ? kMOXFileTypeSymlink : kMOXFileTypeText);
    event.m_updateVersionEvenIfUnchanged = m_updateVersionIfNoChanges;
    event.m_updateLabelWithVersion = m_overwriteLabel;
    event.m_makeWritable = m_makeWritable;
    event.m_removeLocalCopy = m_deleteLocalFileOnCheckin;
    event.m_stateID = m_stateId;
    event.m_codeReviewID = m_codeReviewId;

    if (inChangelist) return AddEventToChangelist(event, m_runChangelist, m_mainline);
    checkin->SetSessionId(theCLIapp.GetSessionCookie());
    checkin->SetRequestId(CZQRequest::GenerateRequestId());
    checkin->ValidateRequest();
    if (!m_bundle) {
        m_bundle.reset(new CMOXRequestBundledRequests());
        m_bundleBytes = 0;
    }
    m_bundle->AddRequest(checkin.release());
    m_bundleDirs.push_back(workDir);
    struct stat st;
    if (::lstat(Std(localPath).c_str(), &st) == 0) m_bundleBytes += st.st_size;
    return SendWhenFull();
}

void CMOXCLICheckin::AnnounceRepository(const CZQString& repository) {
    if (m_skipResults || repository == m_lastResultRepository) return;
    m_helpOut.Append("check in to ");
    m_helpOut.Append(repository.GetSafeStringPtr());
    m_helpOut.Append(":\n");
    m_lastResultRepository = repository;
}

void CMOXCLICheckin::EndLocalFile(const CZQString& localPath, bool link) {
    if (!Exists(localPath) || link) {
        if (m_deleteLocalFileOnCheckin && link) std::remove(Std(localPath).c_str());
        return;
    }
    if (m_deleteLocalFileOnCheckin) {
        CZQFile::SetFileReadWrite(localPath);
        std::remove(Std(localPath).c_str());
        return;
    }
    if (!m_keepCheckedOut && !m_makeWritable) CZQFile::SetFileReadOnly(localPath);
    else CZQFile::SetFileReadWrite(localPath);
}

bool CMOXCLICheckin::ProcessBundledRequests() {
    std::unique_ptr<CMOXRequestBundledRequests> bundle(std::move(m_bundle));
    std::vector<CZQString> dirs;
    dirs.swap(m_bundleDirs);
    m_bundleBytes = 0;
    if (!bundle || bundle->GetRequestCount() == 0) return true;
    CZQRequestResponse* raw = nullptr;
    CZQString errorText;
    uint8_t status = 0;
    const bool sent =
        theCLIapp.SendRequestAndReceiveResponse(bundle.get(), &raw, errorText, &status, StatusCallbackFuncAuthOnly);
    std::unique_ptr<CZQRequestResponse> reply(raw);
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    if (!sent || !answer) {
        AddCommunicationMessage(status, errorText, CZQString(), CZQString(), CZQString());
        return false;
    }
    bool ok = true;
    for (uint32_t i = 1; i <= bundle->GetRequestCount() && i <= dirs.size(); ++i, FlushOutput()) {
        CZQRequestResponse* member = answer->GetResponseAt(i);
        CZQRequest* request = bundle->GetRequestAt(i);
        if (!member || !request) continue;
        const CZQString& workDir = dirs[i - 1];
        const bool failed = member->HasRequestFlags(CZQReqBuffer::kFlagFailure);
        auto reportFailure = [&](const CZQString& repository, const CZQString& branch) {
            CZQString text = member->GetErrorTextRef();
            if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(member->GetCommandStatus(), text);
            AddCommunicationMessage(member->GetCommandStatus(), text, repository, branch, CZQString());
            m_message.Append("\n");
            ok = false;
        };
        if (auto* checkin = dynamic_cast<CMOXRequestCheckinFile*>(request)) {
            const CZQString& repository = checkin->m_event.m_repository;
            CZQString localPath = workDir;
            localPath += "/";
            localPath += checkin->GetFileName();
            auto* got = dynamic_cast<CMOXRequestCheckinFileResp*>(member);
            if (failed || !got) {
                if (!m_skipResults) {
                    AnnounceRepository(repository);
                    m_helpOut.Append("  ");
                    m_helpOut.Append(localPath.GetSafeStringPtr());
                    m_helpOut.Append("\n");
                }
                reportFailure(repository, checkin->m_event.m_branch);
                continue;
            }
            if (!m_skipResults) {
                AnnounceRepository(repository);
                m_helpOut.Append("  ");
                m_helpOut.Append(localPath.GetSafeStringPtr());
                if (got->m_fileText.IsEmpty()) {
                    m_helpOut.Append(" (version not updated)\n");
                } else {
                    m_helpOut.Append(" (version ");
                    m_helpOut.Append(got->m_fileText.GetSafeStringPtr());
                    m_helpOut.Append(")\n");
                }
            }
            const bool link = zq_issymlink(localPath);
            if (!got->m_fileText.IsEmpty()) {
                if (!link && Exists(localPath)) CZQFile::SetFileReadWrite(localPath);
                CMOXClientHiddenFile meta(workDir);
                if (m_getAfterCheckin && !m_deleteLocalFileOnCheckin) {
                    uint32_t crc = 0;
                    if (got->m_fileReturned && !got->GetLocalFilename().IsEmpty()) {
                        CZQFile temp(got->GetLocalFilename());
                        if (temp.MoveMOXTempFileToLocalFile(localPath, link)) {
                            if (!link) got->ClearLocalFilename();
                            crc = got->GetFileCRC();
                        } else {
                            crc = FileCRC(localPath);
                        }
                    } else {
                        crc = FileCRC(localPath);
                    }
                    CVRDateTime modified;
                    zq_lstat_getmodifiedtime(localPath, modified);
                    const CZQString version = got->m_fileText;
                    const uint32_t first = got->m_firstFileId, second = got->m_secondFileId;
                    if (!meta.UpdateServerFileInfo(checkin->GetFileName(), crc, modified, &version, nullptr,
                                                   &first, &second)) {
                        m_message.Append("check in error: Cannot update the metadata file of ");
                        m_message.Append(workDir.GetSafeStringPtr());
                        m_message.Append(".\n");
                        ok = false;
                    }
                } else {
                    meta.RemoveFile(checkin->GetFileName());
                }
                m_local.DropCache();
            }
            EndLocalFile(localPath, link);
            continue;
        }
        if (auto* undo = dynamic_cast<CMOXRequestUncheckoutFile*>(request)) {
            const CZQString repository = DirectoryOf(undo->m_filePath);
            CZQString localPath = workDir;
            localPath += "/";
            localPath += NameOf(undo->m_filePath);
            if (!m_skipResults) {
                AnnounceRepository(repository);
                m_helpOut.Append("  ");
                m_helpOut.Append(localPath.GetSafeStringPtr());
                m_helpOut.Append("\n");
            }
            if (failed) {
                reportFailure(repository, undo->m_branch);
                continue;
            }
            const bool link = zq_issymlink(localPath);
            if (m_deleteLocalFileOnCheckin) {
                EndLocalFile(localPath, link);
            } else if (!m_makeWritable && !link && Exists(localPath)) {
                CZQFile::SetFileReadOnly(localPath);
            }
        }
    }
    return ok;
}

bool CMOXCLICheckin::ResolveChangelist() {
    m_runChangelist = 0xFFFFFFFFu;
    if (m_changelistName.IsEmpty()) {
        if (m_changelistId != 0 && m_changelistId != 0xFFFFFFFFu) m_runChangelist = m_changelistId;
        return true;
    }
    return FindOrCreatePendingChangelist(m_changelistName, m_mainline, m_branch, m_skipPrompts, m_runChangelist);
}
