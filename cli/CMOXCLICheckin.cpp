#include "cli/CMOXCLICheckin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICodeReview.h"
#include "cli/CMOXCLIFileOptions.h"
#include "cli/CMOXCLIIssueTracker.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXCheckinRun.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXOptions.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "comms/CMOXLookupValues.h"
#include "protocol/CZQSocket.h"
#include "foundation/text/ZQShownName.h"

const char* const CMOXCLICheckin::kUsage =
    "tmox checkin Item1 [Item2...] [-bBranch] [-ccComment|-cpCommentPath|-c-] [-f]\n"
    " [-g|-g-] [-h] [-k] [-lLabel] [-o] [-pRepository] [-r] [-w] \n"
    " [-u|-u-] [-d|-d-] [-q|-q+|-q-] [[-sPelcorALMConfigName]\n"
    " [-iPelcorALMUsername:PelcorALMPassword] -aIssueNum1[:IssueNum2...]\n"
    " -mRequirementNum1[:RequirementNum2...] -nTestCaseNum1[:TestcaseNum2...]\n"
    " -eExternalID1[:ExternalID2...]] [-vCodeReviewID|-v+] [-xChangelist]\n"
    " [-tStateID] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: ci\n";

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
    TMOX_CLI_USER_OPTION_HELP "\n"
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

}  // namespace

CMOXCLICheckin::CMOXCLICheckin() : m_defects(4), m_requirements(4), m_testCases(4) { RetrieveClientOptions(); }

CMOXCLICheckin::~CMOXCLICheckin() = default;

size_t CMOXCLICheckin::TrackerNumberCount() const {
    return m_defects.GetCount() + m_requirements.GetCount() + m_testCases.GetCount();
}

bool CMOXCLICheckin::Parse(const CZQStringList& list) {
    BeginParse("checkin");
    // A lone "-" is an option without a letter, never an item.
    m_loneDashIsOption = true;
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
    if (list.GetStringAt(3)->GetSafeStringPtr()[0] == '-') {
        m_message.Append("The first input parameter must be a file or repository name.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const CMOXCLIFileOptions shared{m_branch, m_comment, m_commentGiven, m_repository, "Repository",
                                    m_skipResults, m_skipPrompts, m_recursive, m_changelistName};
    const CMOXCLITrackerOptions tracker{m_defects, m_externalIssueIds, m_label, m_requirements,
                                        m_testCases, m_overwriteLabel, m_trackerConnection};
    using PU = CMOXCLIParseUtils;
    std::vector<CMOXCLIOption> options = {
        OptOwnText('d',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption2(value, "Delete local file on Check In", m_deleteLocalFileOnCheckin,
                                                   error);
                   }),
        OptYesNo('f', "force checkin without merge", m_force),
        OptOwnText('g',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption2(value, "get file after check-in", m_getAfterCheckin, error);
                   }),
        OptOwnText('i',
                   [this](const CZQString& value, CZQString& error) {
                       bool singleSignOn = false, externalAuth = false;
                       CZQString externalAuthFolder;
                       return PU::ParseUser(value, m_trackerUser, &m_trackerPassword, singleSignOn, externalAuth,
                                            externalAuthFolder, error);
                   }),
        OptYesNo('k', "keep-lock", m_keepCheckedOut),
        OptNumber('t', "state id", m_stateId),
        OptOwnText('u',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption2(value, "Update version if no changes", m_updateVersionIfNoChanges,
                                                   error);
                   }),
        OptOwnText('v',
                   [this](const CZQString& value, CZQString& error) {
                       if (value == "+") {
                           m_codeReviewId = 0;
                           return true;
                       }
                       long number = 0;
                       if (!PU::ParseLongNumber(value, "code review id", number, error)) return false;
                       const uint32_t id = static_cast<uint32_t>(number);
                       if (id == 0 || id == kNoCodeReview) {
                           error.Append("invalid code review id.");
                           return false;
                       }
                       m_codeReviewId = id;
                       return true;
                   }),
        OptYesNo('w', "file writable after check-in", m_makeWritable),
    };
    AddSharedOptions(options, shared);
    AddSharedOptions(options, tracker);
    if (!ParseOptionTable(list, 3, options, FileOrRepositoryItems(m_items), help, kUsage)) return false;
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
    m_tracker.reset(new CMOXCLITrackerAttach(*this, CMOXCLITrackerAttach::kCheckinTexts, m_defects, m_requirements,
                                             m_testCases, m_trackerConnection, m_trackerUser, m_trackerPassword,
                                             m_skipResults));
    if (m_tracker->AnyNumbers() && m_trackerUser.IsEmpty() && !RetrieveZQLoginInfo(m_trackerUser, m_trackerPassword)) {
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
    // The tracker items and the external issues the files are attached to.
    // Tracker settings that cannot be read check nothing in and the run of
    // check-ins is ended; any other tracker failure ends the command here.
    if (ok && m_tracker->AnyNumbers()) {
        ok = m_tracker->RetrieveSettings(TrimSlashes(serverRepo), m_branch);
        if (ok && !m_tracker->PrepareItems(TrimSlashes(serverRepo))) {
            m_signature.reset();
            FlushOutput();
            return false;
        }
    }
    if (ok && m_externalIssueIds.GetCount() > 0) {
        m_external.reset(new CMOXExternalIssueAttachmentList());
        CMOXCLIMakeExternalAttachments(m_externalIssueIds, m_trackerConnection, *m_external);
    }
    m_nothingCheckedOut = false;
    m_fileMissing = false;
    if (ok) {
        ok = RunCheckin();
    } else {
        // The run of check-ins is over; the answer does not matter.
        CMOXCLITransferChannel channel;
        MOXEndMultipleTransactions(channel);
    }
    m_signature.reset();
    m_external.reset();
    FlushOutput();
    return ok && !m_nothingCheckedOut && !m_fileMissing;
}

char CMOXCLICheckin::AskCheckoutDirectory(const CZQString& serverPath, const CZQString& checkoutDir,
                                          const CZQString& workDir) {
    FlushOutput();
    const std::string question = "The file " + Std(serverPath) + " is checked out to " + Std(checkoutDir) +
                                 ", \nbut you are checking in from " + Std(workDir) +
                                 ". \n\nContinue with Check In? ( Yes all(ya), Yes(y), No all(na), No(n), Cancel(c))";
    // Three bad answers refuse this file and the ones after it, as the end
    // of input does.
    for (int bad = 0;; ++bad) {
        if (bad == 3) {
            TellTooManyFailures();
            return 'N';
        }
        std::string answer;
        if (!AskConsoleLine(Z(question), answer)) return 'N';
        if (answer == "ya") return 'Y';
        if (answer == "na") return 'N';
        if (answer == "y" || answer == "n" || answer == "c") return answer[0];
        TellIncorrectInput();
    }
}

bool CMOXCLICheckin::AskOverwriteSinceMerge(const CZQString& fileName) {
    FlushOutput();
    const std::string question = "check in message: " + Std(fileName) +
                                 " has been checked in since last merge. check-in will overwrite those changes. "
                                 "Still want to check in? (y/n): ";
    // The first letter answers ("yes" and "No" as well as "y" and "n"); an
    // empty line is no answer. The end of input, or three bad answers, refuse.
    for (int bad = 0;; ++bad) {
        if (bad == 3) {
            TellTooManyFailures();
            return false;
        }
        std::string answer;
        if (!AskConsoleLine(Z(question), answer)) return false;
        if (!answer.empty() && answer[0] == 'n') return false;
        if (!answer.empty() && answer[0] == 'y') return true;
        TellIncorrectInput();
    }
}

void CMOXCLICheckin::Report(const CMOXTransferEvent& event) {
    switch (event.kind) {
        case CMOXTransferEvent::kRepository:
            if (m_skipResults) break;
            m_helpOut.Append("check in to ");
            m_helpOut.Append(ZQShownName(event.path));
            m_helpOut.Append(":\n");
            break;
        case CMOXTransferEvent::kCheckedIn:
        case CMOXTransferEvent::kUncheckedOut:
            if (m_skipResults) break;
            m_helpOut.Append("  ");
            m_helpOut.Append(ZQShownName(event.path));
            if (event.kind == CMOXTransferEvent::kUncheckedOut || event.outcome == CMOXTransferEvent::kSkipped) {
                m_helpOut.Append("\n");
            } else if (event.version.IsEmpty()) {
                m_helpOut.Append(" (version not updated)\n");
            } else {
                m_helpOut.Append(" (version ");
                m_helpOut.Append(ZQShownName(event.version));
                m_helpOut.Append(")\n");
            }
            // Checked in with a message for the user.
            if (event.status == CMOXTransferEngine::kStatusCheckedInWithMessage && !event.text.IsEmpty()) {
                m_message.Append(event.text.GetSafeStringPtr());
                m_message.Append("\n");
            }
            break;
        case CMOXTransferEvent::kText: m_helpOut.Append(event.text.GetSafeStringPtr()); break;
        case CMOXTransferEvent::kError:
            m_message.Append("check in error: ");
            m_message.Append(event.text.GetSafeStringPtr());
            m_message.Append("\n");
            break;
        case CMOXTransferEvent::kServerError:
            AddCommunicationMessage(event.status, event.text, event.path, event.branch, CZQString());
            if (event.outcome == CMOXTransferEvent::kSkipped) m_message.Append("\n");
            break;
        case CMOXTransferEvent::kNothingCheckedOut:
            m_message.Append("No files are checked in because files are not checked out.\n");
            m_nothingCheckedOut = true;
            break;
        case CMOXTransferEvent::kFolderMissing:
            m_message.Append("check-in error: Local directory ");
            m_message.Append(ZQShownName(event.path));
            m_message.Append(" does not exist.\n");
            break;
        case CMOXTransferEvent::kFileMissing:
            m_message.Append("  Unable to check in file ");
            m_message.Append(ZQShownName(event.text));
            m_message.Append(" because it cannot be found in the check out directory.\n");
            m_fileMissing = true;
            break;
        case CMOXTransferEvent::kNoWorkingDirectory: AddNoWorkingDirectoryMessage("checkin error: ", event.path); break;
        case CMOXTransferEvent::kNotSent: m_notSent.push_back(event.text); return;
        default: return;
    }
    if (!m_message.IsEmpty()) m_messageLineOpen = m_message[int(m_message.GetLength() - 1)] != '\n';
    FlushOutput();
}

bool CMOXCLICheckin::RunCheckin() {
    CMOXCheckinOptions options;
    options.branch = m_branch;
    options.repository = m_repository;
    options.recursive = m_recursive;
    options.localDirectory = m_localDirectory;
    options.force = m_force;
    options.eolFormat = m_eolFormat;
    options.userName = LoggedOnUserName();
    options.cloaks = &m_cloakedRepos;
    options.comment = m_comment;
    options.checkinLabel = m_label;
    options.overwriteLabel = m_overwriteLabel;
    options.computer = GetMachineName();
    options.keepCheckedOut = m_keepCheckedOut;
    options.getAfterCheckin = m_getAfterCheckin;
    options.makeWritable = m_makeWritable;
    options.removeLocalCopy = m_deleteLocalFileOnCheckin;
    options.updateVersionIfUnchanged = m_updateVersionIfNoChanges;
    options.skipServerAutoMerge = m_force;
    const CMOXOptions* serverOptions = GetServerOptions();
    options.withoutCheckout = serverOptions && serverOptions->GetAllowCheckinWithoutCheckout();
    options.stateId = m_stateId;
    options.codeReviewId = m_codeReviewId;
    options.signature = m_signature.get();
    options.metadataFiles = !IsInterfaceBuild();
    options.stopAtFailedItem = true;
    options.unreadableIsMissing = true;
    if (m_runChangelist != 0xFFFFFFFFu)
        options.addToChangelist = [this](CMOXChangelistCheckInEvent& event) {
            return AddEventToChangelist(event, m_runChangelist, m_mainline);
        };
    // "Yes all" and "No all" hold for the rest of the run: the later items'
    // files checked out to other folders are checked in, or skipped, unasked.
    bool answeredAll = false;
    CMOXTransferAnswer toAll = CMOXTransferAnswer::kNoToAll;
    options.otherFolder = [this, &answeredAll, &toAll](const CMOXOtherFolderQuestion& question) {
        if (answeredAll) return toAll;
        const char answer = AskCheckoutDirectory(question.serverPath, question.checkoutDir, question.workDir);
        switch (answer) {
            case 'y':
                return CMOXTransferAnswer::kYes;
            case 'n':
                return CMOXTransferAnswer::kNo;
            case 'c':
                return CMOXTransferAnswer::kCancel;
        }
        answeredAll = true;
        toAll = answer == 'Y' ? CMOXTransferAnswer::kYesToAll : CMOXTransferAnswer::kNoToAll;
        return toAll;
    };
    options.repositoryCheck = [this](const CZQString& repository, const CZQString& branch) {
        const bool ok = CheckTrackerRepository(repository, branch);
        FlushOutput();
        return ok;
    };
    if (m_tracker->AnyNumbers()) options.attachActions = m_tracker->Templates();
    options.externalAttachments = m_external.get();
    CMOXTransferContext context;
    context.notify = [this](const CMOXTransferEvent& event) { Report(event); };
    context.ask = [this](CMOXTransferAsk question, const CZQString& path) {
        return question == CMOXTransferAsk::kOverwriteSinceMerge && AskOverwriteSinceMerge(path);
    };
    CMOXCheckinRunOptions run;
    run.checkin = options;
    for (uint32_t i = 1; i <= m_items.GetCount(); ++i) run.items.push_back(*m_items.GetStringAt(i));
    // The server carries the attachments out whatever the run's outcome;
    // the answer does not matter.
    run.commitAttachmentsAlways = true;
    CMOXCheckinRun::Hooks hooks;
    hooks.externalAttachments = [this](CMOXExternalIssueAttachmentList& list) {
        // Each refusal is printed after the files checked in; the check-in
        // stands, but did not do all it was asked.
        return CMOXCLIProcessExternalAttachments(*this, m_trackerUser, m_trackerPassword, m_runChangelist,
                                                 m_mainline, list);
    };
    CMOXCLITransferChannel channel;
    CMOXCheckinRun checkin(channel, context);
    m_notSent.clear();
    m_messageLineOpen = false;
    const CMOXResult result = checkin.Run(run, std::move(hooks));
    TellNotSent();
    FlushOutput();
    return result.Ok() && m_notSent.empty();
}

void CMOXCLICheckin::TellNotSent() {
    if (m_notSent.empty()) return;
    // A refused exchange's text ends without a line end, written already
    // or still to be.
    if (m_message.IsEmpty() && m_messageLineOpen) m_message.Append("\n");
    m_message.StartLine();
    m_message.Append("check in error: These files were not checked in:\n");
    for (const CZQString& path : m_notSent) {
        m_message.Append("  ");
        m_message.Append(ZQShownName(path));
        m_message.Append("\n");
    }
}


bool CMOXCLICheckin::CheckTrackerRepository(const CZQString& repository, const CZQString& branch) {
    if (!m_tracker->RetrieveSettings(repository, branch)) return false;
    if (m_tracker->AnyNumbers() && m_tracker->ConnectionName().IsEmpty()) {
        m_message.Append("check in error: unknown Pelcor ALM connection name.\n");
        return false;
    }
    return m_tracker->AreOptionsConsistentWithSettings();
}

bool CMOXCLICheckin::ResolveChangelist() {
    m_runChangelist = 0xFFFFFFFFu;
    if (m_changelistName.IsEmpty()) {
        if (m_changelistId != 0 && m_changelistId != 0xFFFFFFFFu) m_runChangelist = m_changelistId;
        return true;
    }
    return FindOrCreatePendingChangelist(m_changelistName, m_mainline, m_branch, m_skipPrompts, m_runChangelist);
}
