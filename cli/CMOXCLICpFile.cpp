#include "cli/CMOXCLICpFile.h"

#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIIssueTracker.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXFileOperationValues.h"
#include "comms/CMOXItemValues.h"
#include "comms/CMOXLookupValues.h"
#include "comms/CMOXTrackerValues.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CRepositoryObj.h"

namespace {

using PU = CMOXCLIParseUtils;

std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

struct ItemKind {
    uint32_t kind;
    const char* user;    // singular term code
    const char* plural;  // plural term code of the consistency texts
};
// In the order the checks and fetches take them: issues, requirements,
// test cases.
const ItemKind kKinds[3] = {
    {kZQItemKindDefect, "%DFUS_L%", "%DFLP_L%"},
    {kZQItemKindRequirement, "%RQUS_L%", "%RQLS_L%"},
    {kZQItemKindTestCase, "%TCUS_L%", "%TCLS_L%"},
};

// Splits a path at its last "/": directory and last component.
void SplitLast(const std::string& path, std::string& dir, std::string& last) {
    const size_t slash = path.rfind('/');
    dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
    last = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

const char* const CMOXCLICpFile::kUsage =
    "tmox cpfile [-bBranch] [-pRepository] Filename [-vVersion]\n"
    " DestinationBranch [DestinationPath] [-o] [-ccComment|-cpCommentPath|-c-] \n"
    " [-h] [[-sPelcorALMConfigName][-iPelcorALMUsername:PelcorALMPassword]\n"
    " -aIssueNum1[:IssueNum2...] -mRequirementNum1[:RequirementNum2...]\n"
    " -nTestCaseNum1[:TestCaseNum2...] -eExternalID1[:ExternalID2...]] [-jStateID]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: cpf\n";

const char* const CMOXCLICpFile::kHelp =
    "\nDescription:\nCopy files from one branch to another.\n\n"
    "-b:   Branch of the file to copy. If not specified, the default working\n"
    "      directory branch is used.\n"
    "-p:   Repository of the file to copy. If not specified, the default working\n"
    "      directory repository is used.\n"
    "Filename: File to copy.\n"
    "-v:   Version of the file to copy. Default is the current version.\n"
    "DestinationBranch: Branch to copy the file to.\n"
    "DestinationPath: Repository to copy the file to, optionally followed by a new\n"
    "      file name. An existing repository keeps the file's name. Default is the\n"
    "      repository of the file.\n"
    "-c:   Comment: -ccComment, -cpCommentPath (a file holding the comment) or -c-\n"
    "      (no comment). Examples: -ccFixed, -cp/tmp/comment.txt.\n"
    "-h:   Display online help for this command.\n"
    "-o:   Overwrite an existing file: the copy is checked in as its current\n"
    "      version without merging.\n"
    "-s:   Pelcor ALM connection name.\n"
    "-i:   Pelcor ALM username and password.\n"
    "-a:   %DFUS_L% numbers to attach the new file version to.\n"
    "-m:   %RQUS_L% numbers to attach the new file version to.\n"
    "-n:   %TCUS_L% numbers to attach the new file version to.\n"
    "-e:   External issue ids to attach the new file version to.\n"
    TMOX_CLI_USER_OPTION_HELP "\n";

CMOXCLICpFile::CMOXCLICpFile() {
    // A lone "-" is an option without a letter here, not a word.
    m_loneDashIsOption = true;
    RetrieveClientOptions();
    CMOXClientHiddenFile hidden;
    m_hiddenFilePresent = hidden.DoesHiddenFileExist();
    if (m_hiddenFilePresent && !hidden.GetMOXBranchAndRepository(m_hiddenBranch, m_hiddenRepository)) {
        m_hiddenBranch = CZQString();
        m_hiddenRepository = CZQString();
    }
}

CMOXCLICpFile::~CMOXCLICpFile() = default;

bool CMOXCLICpFile::HasItemNumbers() const {
    return m_issues.GetCount() > 0 || m_requirements.GetCount() > 0 || m_testCases.GetCount() > 0;
}

bool CMOXCLICpFile::Parse(const CZQStringList& list) {
    BeginParse("cpfile");
    bool branchGiven = false, repositoryGiven = false, trackerGiven = false;
    const std::vector<CMOXCLIOption> options = {
        OptCall('b',
                [this, &branchGiven](const CZQString& value) {
                    branchGiven = true;
                    return PU::ParseBranch(value, m_sourceBranch, nullptr, m_message);
                }),
        OptCall('p',
                [this, &repositoryGiven](const CZQString& value) {
                    repositoryGiven = true;
                    return PU::ParseRepository(value, "repository", m_sourceRepository, m_message);
                }),
        OptCall('v', [this](const CZQString& value) { return PU::ParseVersion(value, m_version, nullptr, m_message); }),
        OptCall('c',
                [this](const CZQString& value) {
                    m_needComment = false;
                    return PU::ParseComment(value, m_comment, m_message);
                }),
        OptYesNo('o', "overwrite", m_overwrite),
        OptCall('s',
                [this, &trackerGiven](const CZQString& value) {
                    trackerGiven = true;
                    return PU::ParseString(value, "Pelcor ALM", m_connection, m_message);
                }),
        OptCall('i',
                [this, &trackerGiven](const CZQString& value) {
                    // Its single-sign-on and external-authentication forms
                    // are the login's, as -y's are.
                    m_trackerUserGiven = trackerGiven = true;
                    return PU::ParseUser(value, m_trackerUser, &m_trackerPassword, m_useSSO, m_useExAuth,
                                         m_exAuthDir, m_message);
                }),
        OptCall('a', [this](const CZQString& value) { return PU::ParseZQItemNum(value, m_issues, m_message); }),
        OptCall('m', [this](const CZQString& value) { return PU::ParseZQItemNum(value, m_requirements, m_message); }),
        OptCall('n', [this](const CZQString& value) { return PU::ParseZQItemNum(value, m_testCases, m_message); }),
        OptCall('e',
                [this](const CZQString& value) {
                    return PU::ParseExternalIssueIdList(value, m_externalIds, m_message);
                }),
    };
    // Words are taken as typed; a fourth one is ignored.
    auto word = [this](const CZQString& arg) {
        if (m_fileName.IsEmpty())
            m_fileName = arg;
        else if (m_destinationBranch.IsEmpty())
            m_destinationBranch = arg;
        else if (m_destinationPath.IsEmpty())
            m_destinationPath = arg;
        return true;
    };
    // The help names the tracker's items by their terms, as the add command's does.
    CZQString helpText = Z(std::string("\nSyntax:\n") + kUsage + kHelp + kCLIServerOptionLines + "\n" +
                           kCLIUnicodeOptionLines + "\n");
    CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(helpText, nullptr);
    const std::string help = Std(helpText);
    const LoopResult result = RunOptionTable(list, 3, options, word, help);
    if (result == kLoopHelp) return false;
    bool ok = result == kLoopDone;
    if (ok) ok = PerformExtensiveChecks(branchGiven, repositoryGiven, trackerGiven);
    if (ok && m_needComment) ok = PU::PromptForInput("Comment for copied file: ", m_comment, m_message, true);
    if (ok) return true;
    AppendSyntaxBlock(kUsage, true);
    return false;
}

bool CMOXCLICpFile::PerformExtensiveChecks(bool branchGiven, bool repositoryGiven, bool trackerGiven) {
    if (!branchGiven || !repositoryGiven) {
        if (!m_hiddenFilePresent) {
            m_message.Append(
                "A hidden file was not found in the current directory, please specify a -pRepository and "
                "-bBranch.\n");
            return false;
        }
        if (m_hiddenBranch.IsEmpty()) {
            m_message.Append(m_hiddenRepository.IsEmpty()
                                 ? "The hidden file in the current directory does not contain a repository or "
                                   "branch name, please specify a -pRepository and -bBranch.\n"
                                 : "The hidden file in the current directory does not contain a branch name, please "
                                   "specify a -bBranch.\n");
            return false;
        }
        if (m_hiddenRepository.IsEmpty()) {
            m_message.Append(
                "The hidden file in the current directory does not contain a repository, please specify a "
                "-pRepository.\n");
            return false;
        }
        m_sourceBranch = m_hiddenBranch;
        m_sourceRepository = m_hiddenRepository;
    }
    if (m_destinationPath.IsEmpty()) m_destinationPath = m_sourceRepository;
    if (m_fileName.IsEmpty()) {
        m_message.Append("Filename not specified.\n");
        return false;
    }
    if (m_destinationBranch.IsEmpty()) {
        m_message.Append("DestinationBranch not specified.");
        return false;
    }
    if (trackerGiven && !HasItemNumbers() && m_externalIds.GetCount() == 0) {
        CZQString text = "%DFUS_L% numbers expected when using the Pelcor ALM option.\n";
        ReplaceRenamableFieldCodesInCZQString(text);
        m_message.Append(text);
        return false;
    }
    return true;
}

bool CMOXCLICpFile::PrepareAttachActions(const CZQString& repository, CMOXAttachActionList& actions) {
    // The destination repository's integration settings: a repository is
    // named in its parent, a mainline's root as itself with the name "/".
    std::string trimmed = Std(repository);
    while (!trimmed.empty() && trimmed.front() == '/') trimmed.erase(0, 1);
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
    CZQString location = Z(trimmed), name;
    RepositoryAsItem(location, name);
    CMOXCLITransferChannel channel;
    CMOXItemProperties property;
    const CMOXResult found = MOXGetItemProperties(channel, location, m_destinationBranch, name, property);
    if (!found.Ok()) {
        AddCommunicationMessage(found.status, found.text, location, m_destinationBranch, CZQString());
        return false;
    }
    CMOXZQProRepositoryIntegration settings;
    if (property.repository) settings = property.repository->GetVUDurIntegrationSettings();
    // Consistency with the repository's settings.
    CZQString text;
    if (!settings.m_canOverrideDefaultConnection && !m_connection.IsEmpty() &&
        m_connection.Compare(settings.m_defaultConnectionName, true) != 0)
        text = "cpfile error: cannot override the default Pelcor ALM connection.\n";
    const uint32_t modes[3] = {settings.m_defectMode, settings.m_requirementMode, settings.m_testCaseMode};
    const LArray* numbers[3] = {&m_issues, &m_requirements, &m_testCases};
    for (int k = 0; k < 3 && text.IsEmpty(); ++k) {
        if (modes[k] == CMOXZQProRepositoryIntegration::kDisabled && numbers[k]->GetCount() > 0)
            text = Z(std::string("cpfile error: attach to ") + kKinds[k].plural + " is disabled.\n");
        else if (modes[k] == CMOXZQProRepositoryIntegration::kRequired && numbers[k]->GetCount() == 0)
            text = Z(std::string("cpfile error: required to attach to ") + kKinds[k].plural + " on copy.\n");
    }
    if (!text.IsEmpty()) {
        ReplaceRenamableFieldCodesInCZQString(text);
        m_message.Append(text);
        return false;
    }
    // The connection.
    const CZQString connectionName = m_connection.IsEmpty() ? settings.m_defaultConnectionName : m_connection;
    if (connectionName.IsEmpty()) {
        m_message.Append("cpfile: unknown Pelcor ALM connection name.\n");
        return false;
    }
    CMOXZQDatabaseConfiguration connection;
    if (!RetrieveZQDatabaseConfiguration(connectionName, &connection)) {
        m_message.Append("cpfile: Cannot get Pelcor ALM connection for repository ");
        m_message.Append(repository);
        m_message.Append(".\n");
        return false;
    }
    // The items of each kind, and an attach action for each one found and
    // not locked.
    for (int k = 0; k < 3; ++k) {
        if (numbers[k]->GetCount() == 0) continue;
        CMOXExpandedZQCoreItemRecordList items;
        if (!RetrieveZQCoreItemList(connection, m_trackerUser, m_trackerPassword, kKinds[k].kind, *numbers[k],
                                    items, kItemFetchFailurePrefix))
            return false;
        for (uint32_t i = 1; i <= numbers[k]->GetCount(); ++i) {
            uint32_t number = 0;
            if (!numbers[k]->FetchItemAt(i, &number)) continue;
            const CMOXExpandedZQCoreItemRecord* item =
                items.GetZQItemRecordByNumber(kKinds[k].kind, static_cast<int32_t>(number));
            if (!item || item->m_locked) {
                CZQString warning = Z(std::string("cpfile message: ") + kKinds[k].user + " # " +
                                      std::to_string(number) +
                                      (item ? " is locked by other user.\n"
                                            : " does not exist or you do not have access.\n"));
                ReplaceRenamableFieldCodesInCZQString(warning);
                m_message.Append(warning);
                continue;
            }
            auto* attach = new CMOXAttachAction();
            attach->m_trackerDatabase = connection;
            attach->m_itemKind = kKinds[k].kind;
            attach->m_itemRecordID = item->m_recordId;
            attach->m_itemNumber = item->m_itemNumber;
            attach->m_trackerUserName = m_trackerUser;
            attach->m_trackerPassword = m_trackerPassword;
            CZQString comment = Z(std::string(kKinds[k].user) + " Summary: " + Std(item->GetSummary()) + ";\n" +
                                  kKinds[k].user + " Description: " + Std(item->m_description));
            ReplaceRenamableFieldCodesInCZQString(comment);
            attach->m_comment = comment;
            actions.AddAttachActionToList(attach);
        }
    }
    return true;
}

// Flow: tracker log-in (item numbers without -i), the destination (a path
// whose last component is a repository keeps the name, else it is the new
// name), the tracker's attach actions, the copy, then the two follow-ups.
bool CMOXCLICpFile::ProcessCommand() {
    if (HasItemNumbers() && !m_trackerUserGiven && !RetrieveZQLoginInfo(m_trackerUser, m_trackerPassword))
        return false;
    // The file keeps its name as typed unless the destination path gives it another.
    std::string destRepository = Std(m_destinationPath), destName = Std(m_fileName);
    if (destRepository.find('/') != std::string::npos) {
        std::string dir, last;
        SplitLast(destRepository, dir, last);
        CMOXCLITransferChannel channel;
        CMOXItemProperties property;
        if (!(MOXGetItemProperties(channel, Z(dir), m_destinationBranch, Z(last), property).Ok() &&
              property.repository)) {
            destRepository = dir;
            destName = last;
        }
    }
    std::unique_ptr<CMOXAttachActionList> actions(new CMOXAttachActionList());
    if (HasItemNumbers() && !PrepareAttachActions(Z(destRepository), *actions)) return false;

    CMOXFileCopy copy;
    copy.sourceBranch = m_sourceBranch;
    copy.sourceRepository = m_sourceRepository;
    copy.sourceFile = m_fileName;
    copy.sourceVersion = m_version;
    copy.branch = m_destinationBranch;
    copy.repository = Z(destRepository);
    copy.name = Z(destName);
    copy.comment = m_comment;
    copy.overwrite = m_overwrite;
    copy.attachActions = actions.get();
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXFileListObj> made;
    const CMOXResult copied = MOXCopyFile(channel, copy, made);
    if (!copied.Ok()) {
        CZQString route = m_sourceBranch;
        route.Append(" --> ");
        route.Append(m_destinationBranch);
        AddCommunicationMessage(copied.status, copied.text, m_sourceRepository, route, CZQString());
        return false;
    }
    // The closing requests' own failures do not undo the copy.
    if (actions->GetCount() > 0) MOXCommitTrackerAttachments(channel);
    MOXEndMultipleTransactions(channel);
    // The items the copy could not be attached to are said, though the copy stands.
    FlushOutput();
    m_helpOut.Append("copied to: ");
    if (made) {
        m_helpOut.Append(made->m_repositoryPath);
        m_helpOut.Append("/");
        m_helpOut.Append(made->m_name);
    } else {
        m_helpOut.Append(Z(destRepository + "/" + destName));
    }
    m_helpOut.Append("\n");
    // The external issues take the new file version; their refusals are
    // lines of the output and leave the copy standing, but the copy did not
    // do all it was asked.
    if (m_externalIds.GetCount() > 0 && made) {
        CMOXExternalIssueAttachmentList attachments;
        CMOXCLIMakeExternalAttachments(m_externalIds, m_connection, attachments);
        for (uint32_t i = 1; i <= attachments.GetCount(); ++i) {
            auto* file = new CMOXExternalIssueFileAttachment();
            file->m_branch = m_destinationBranch;
            file->m_repository = made->m_repositoryPath;
            file->m_fileName = made->m_name;
            file->m_version = static_cast<uint32_t>(made->m_version.AtoI());
            attachments.FetchIssueAttachmentAtNonConst(i)->m_files.AddFileAttachmentToList(file);
        }
        CZQString mainline;
        GetMainlineBranchFromFullRepoPath(made->m_repositoryPath, mainline);
        return CMOXCLIProcessExternalAttachments(*this, m_trackerUser, m_trackerPassword, 0xFFFFFFFFu, mainline,
                                                 attachments);
    }
    return true;
}
