/*
 * Runs the command that adds local files to a branch on the server. Parse turns the command line
 * into members, and ProcessCommand then settles repository, branch, code review, changelist,
 * tracker items and workflow state before it lets the transfer engine add the collected entries.
 * Engine() hands those members to the engine once, so whatever feeds them has to be settled first.
 * The engine reports back through callbacks, which write output, gather changelist events and set
 * up local repository folders. Flags raised in the callbacks can make the command fail even when
 * the engine itself reports success.
 */
#include "cli/CMOXCLIAdd.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICodeReview.h"
#include "cli/CMOXCLIFileOptions.h"
#include "cli/CMOXCLIIssueTracker.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXChangelistValues.h"
#include "comms/CMOXListingValues.h"
#include "comms/CMOXLookupValues.h"
#include "comms/CMOXTrackerValues.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQNativeMacFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/records/CEmailTemplate.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXOptions.h"
#include "records/CMOXWorkingDirList.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CRepositoryObj.h"

// Serves twice: Parse appends it after a faulty command line and also puts it at the head of the
// help text.
const char* const CMOXCLIAdd::kUsage =
    "tmox add Item1 [Item2 ...] [-fFieldID1:Value1 [-fFieldID2:Value2...]]\n"
    " [-h] [-q|-q+|-q-] [-ccComment|-cpCommentPath|-c-] [-g|-g-] [-k|-ke] [-w]\n"
    " [-bBranch] [-pRepository] [-r] [-vCodeReviewID|-v+] [-xChangelist]\n"
    " [-lLabel] [-tFileType] [-o] [-u]\n"
    " [[-sPelcorALMConfigName][-iPelcorALMUsername:PelcorALMPassword]\n"
    " -aIssueNum1[:IssueNum2...] -mRequirementNum1[:RequirementNum2...]\n"
    " -nTestCaseNum1[:TestCaseNum2...] -eExternalID1[:ExternalID2...]] [-jStateID]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

// The codes between percent signs, such as %DFUS_L%, are replaced in Parse before the text is
// shown, so this constant should not be printed directly.
const char* const CMOXCLIAdd::kDescription =
    "\nDescription:\nAdd new files to a branch.\n\n"
    "Item: Full path of a local file or directory, or a file or subdirectory name\n"
    "      in the current directory. Enter . to add all files and subdirectories \n"
    "      in the current directory. Use quotes in Unix if Item includes \n"
    "      wildcard characters.\n"
    "-a:   %DFUS_L% numbers to attach the files to, separated by colons.\n"
    "-b:   Branch to add the files to. If not specified, the default working\n"
    "      directory branch is used.\n"
    "-c:   Comment: -cc followed by the comment, -cp followed by the path of a\n"
    "      file that holds it, or -c- for no comment. Without -c the comment is\n"
    "      asked for.\n"
    "-e:   External issue IDs to attach the files to, separated by colons.\n"
    "-f:   Custom field value: the field ID, a colon and the value.\n"
    "-g:   Get the files after adding them (default). Enter -g- to leave the\n"
    "      local files as they are.\n"
    "-h:   Display online help for this command.\n"
    "-i:   Pelcor ALM username and password.\n"
    "-j:   Workflow state ID to set on the added files.\n"
    "-k:   Check out the files after adding them. Enter -ke to check out\n"
    "      exclusively.\n"
    "-l:   Label for the added files.\n"
    "-m:   %RQUS_L% numbers to attach the files to, separated by colons.\n"
    "-n:   %TCUS_L% numbers to attach the files to, separated by colons.\n"
    "-o:   Replace the current file label.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-q:   Use quiet mode: -q shows no prompts and no results, -q+ prompts\n"
    "      without results, -q- results without prompts.\n"
    "-r:   Recursively add the files and subdirectories of directories and\n"
    "      wildcard matches.\n"
    "-s:   Pelcor ALM connection name.\n"
    "-t:   File type: Auto_Detect, Binary, Mac_Binary, Text, Text-CRLF, Text-LF,\n"
    "      UTF8, UTF8-CRLF, UTF8-LF or UTF16.\n"
    "-u:   Restore removed files of the same name and check them in.\n"
    "-v:   Code review to add the changes to. Enter -v+ to create a new one.\n"
    "-w:   Leave the gotten files writable.\n"
    "-x:   Changelist to add the action to.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n"
    "Examples:\n"
    "      tmox add /export/home/tmp/*      Add all files and subdirectories in\n"
    "                                       the tmp directory.\n";

namespace {

using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::Exists;

// The way back from Std(). The length is passed along, so the copy does not depend on a
// terminating zero.
CZQString Z(const std::string& s) {
    CZQString out;
    ZQSetBytes(out, s.data(), s.size());
    return out;
}

// lstat does not follow links, so a symbolic link to a directory gives false, as does a path that
// does not exist.
bool IsRealDirectory(const CZQString& path) {
    struct stat st;
    return ::lstat(Std(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Byte-exact, unlike the shared conversion.
CZQString TrimSlashes(const CZQString& in) {
    // Removes trailing slashes of both kinds but keeps the last remaining character: "/a/b//"
    // becomes "/a/b", while "/" and an empty string stay as they are.
    std::string s = Std(in);
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return Z(s);
}

// Local and server texts shown on the console: control characters become
// \xHH so that they cannot drive the terminal.
std::string Shown(const CZQString& text) {
    // The bytes are read as unsigned char; as signed values, UTF-8 bytes from 0x80 up could be
    // negative and would fall under the test for less than 0x20. A tab comes out as \x09, and
    // accented letters pass unchanged.
    std::string out;
    for (unsigned char c : Std(text)) {
        if (c < 0x20 || c == 0x7F) {
            // An escape takes four characters and the terminating zero, so eight bytes are enough.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

CMOXCLIAdd::CMOXCLIAdd() { RetrieveClientOptions(); }

CMOXCLIAdd::~CMOXCLIAdd() = default;

// A length equal to the minimum passes. On failure the earlier content of m_message is thrown
// away, so the requirement is the only text left in it.
bool CMOXCLIAdd::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    if (static_cast<int32_t>(m_comment.GetLength()) >= minimum) return true;
    char text[96];
    std::snprintf(text, sizeof text, "      You must specify a comment of character length %d or more",
                  minimum);
    m_message.Empty(0);
    m_message.Append(text);
    return false;
}

// Returns true only when the command can go on to ProcessCommand. Help also returns false, but
// without the syntax block that follows an error, because the help text already contains the
// syntax.
bool CMOXCLIAdd::Parse(const CZQStringList& list) {
    BeginParse("add");
    const uint32_t count = list.GetCount();
    // List positions start at 1 and the command's own parameters at 3, so fewer than three entries
    // means that no item was given.
    if (count < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    // Prepared before any option is read because it is needed in two places: for -h as the first
    // parameter here, and for -h further along in RunOptionTable.
    CZQString helpText = Z(std::string("\nSyntax:\n") + kUsage + kDescription);
    CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(helpText, nullptr);
    const std::string help = Std(helpText);
    // A letter of 0 means the word is not an option. The first parameter has to be an item, with
    // -h as the one exception.
    const char first = OptionLetter(*list.GetStringAt(3));
    if (first == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    if (first != 0) {
        m_message.Append("The first input parameter must be a file or directory.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    // These two groups name the members behind the options this command has in common with others.
    // AddSharedOptions adds their entries to the table below.
    const CMOXCLIFileOptions shared{m_branch, m_comment, m_commentGiven, m_repository, "Repository",
                                    m_skipResults, m_skipPrompts, m_recursive, m_changelistName};
    const CMOXCLITrackerOptions tracker{m_issues, m_externalIds, m_label, m_requirements, m_testCases, m_replaceLabel,
                                        m_trackerConnection};
    using PU = CMOXCLIParseUtils;
    // The handlers capture this and store values in the members as soon as an option is read, so
    // members may already be changed when a later option makes Parse fail.
    std::vector<CMOXCLIOption> options = {
        OptOwnText('f',
                   [this](const CZQString& value, CZQString& error) {
                       int32_t id = 0;
                       CZQString text;
                       if (!PU::ParseCustomFieldValue(value, id, text, error)) return false;
                       // Ids and texts grow in step: index k in m_customFieldIds belongs to
                       // position k + 1 in m_customFieldTexts, which PrepareCustomValues relies
                       // on. An id of 0 is accepted but stores nothing in either list.
                       if (id != 0) {
                           m_customFieldIds.push_back(id);
                           m_customFieldTexts.AddStringToList(text);
                       }
                       return true;
                   }),
        OptOwnText('g',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption2(value, "get file after add", m_getAfterAdd, error);
                   }),
        OptOwnText('i',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseUser(value, m_trackerUser, &m_trackerPassword, m_useSSO, m_useExAuth,
                                            m_exAuthDir, error);
                   }),
        OptNumber('j', "state id", m_stateId),
        OptOwnText('k',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseKeepLock(value, m_checkOutAfterAdd, m_exclusive, error);
                   }),
        OptOwnText('t', [this](const CZQString& value,
                               CZQString& error) { return PU::ParseFileType(value, m_fileType, error); }),
        OptYesNo('u', "undelete and then check in", m_undelete),
        OptOwnText('v',
                   [this](const CZQString& value, CZQString& error) {
                       // "-v+" is stored as 0, the request for a new review, and "-v12" as 12.
                       // That is why a typed 0 is refused below, together with the value that
                       // stands for no review at all.
                       if (Std(value) == "+") {
                           m_codeReviewId = 0;
                           return true;
                       }
                       long id = 0;
                       if (!PU::ParseLongNumber(value, "code review id", id, error)) return false;
                       if (id == 0 || static_cast<int64_t>(id) == kNoCodeReview) {
                           error = "invalid code review id.";
                           return false;
                       }
                       m_codeReviewId = static_cast<int64_t>(id);
                       return true;
                   }),
        OptYesNo('w', "file writable after add", m_writableAfterAdd),
    };
    AddSharedOptions(options, shared);
    AddSharedOptions(options, tracker);
    // Takes the words that are not options. They are kept in command-line order, which is also the
    // order in which ProcessCommand expands them.
    const WordHandler item = [this](const CZQString& word) {
        CZQString path, error;
        if (!PU::ParseString(word, "file/path", path, error)) {
            m_message.Append(error.GetSafeStringPtr());
            return false;
        }
        m_items.AddStringToList(path);
        return true;
    };
    // Starts at position 3 again, because the first item was only examined above and has not been
    // stored yet.
    const LoopResult result = RunOptionTable(list, 3, options, item, help);
    if (result == kLoopHelp) return false;
    bool ok = result == kLoopDone;
    // A connection name or tracker login has a purpose only if there is something to attach to, so
    // giving one without any issue, requirement, test case or external id is an error.
    if (ok && (!m_trackerConnection.IsEmpty() || !m_trackerUser.IsEmpty()) && m_issues.GetCount() == 0 &&
        m_requirements.GetCount() == 0 && m_testCases.GetCount() == 0 && m_externalIds.GetCount() == 0) {
        CZQString text("%DFUS_L% numbers expected for the Pelcor ALM.\n");
        CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(text, nullptr);
        m_message.Append(text.GetSafeStringPtr());
        ok = false;
    }
    // Comes last, so that nobody is asked for a comment on a command line that has already failed.
    // With prompts switched off, a missing comment simply becomes an empty one.
    if (ok && !m_commentGiven) {
        if (m_skipPrompts)
            m_comment.Empty(0);
        else
            ok = PromptForComment("adding files", m_comment);
    }
    if (!ok) AppendSyntaxBlock(kUsage);
    return ok;
}

// The order of the steps matters: everything that can refuse the command comes before the engine
// is built, and the engine's options are filled from the results. An early return leaves the
// reason in m_message or in the callee's own report.
bool CMOXCLIAdd::ProcessCommand() {
    // 1. Repository and branch, from the current directory when not given.
    CZQString repository = m_repository, branch = m_branch;
    // With no -p, empty names are passed so that the current directory decides. A call that
    // succeeds but yields an empty repository is treated like a failed one.
    if (repository.IsEmpty()) {
        CZQString name;
        if (!DistributeServerFileAndRepoNames(CZQString(), CZQString(), repository, name) ||
            repository.IsEmpty()) {
            m_message.Append("add error: Cannot find repository information.\n");
            return false;
        }
    }
    if (branch.IsEmpty() && (!DistributeServerFileAndBranchNames(CZQString(), CZQString(), branch, nullptr) ||
                             branch.IsEmpty())) {
        m_message.Append("add error: Cannot find branch information.\n");
        return false;
    }
    // 2. The mainline's options; what they leave to the server options comes
    // from those.
    CZQString mainline;
    // The options, the code review, the changelist and the workflow state are all looked up by
    // this root and not by the full repository path.
    GetRootFromRepoPath(repository, mainline);
    CMOXMainlineOptions* options = GetMainlineOptions(mainline);
    // Nothing below can work without these options, since ExpandItem dereferences them. Missing
    // server options, by contrast, are tolerated and only lead to the default size limit.
    if (!options) {
        m_message.StartLine();
        m_message.Append("Failed to retrieve mainline options for ");
        m_message.Append(Shown(mainline).c_str());
        m_message.Append(".");
        return false;
    }
    CMOXOptions* serverOptions = GetServerOptions();
    if (!options->GetGlobalServerOptions() && serverOptions)
        options->SetGlobalServerOptions(serverOptions, false);
    // 3. A repository and branch named by the current directory's metadata
    // file count as given.
    // 4. The tracker login for the items.
    m_tracker.reset(new CMOXCLITrackerAttach(*this, CMOXCLITrackerAttach::kAddTexts, m_issues, m_requirements,
                                             m_testCases, m_trackerConnection, m_trackerUser, m_trackerPassword,
                                             m_skipResults));
    // Without -i the user's own tracker login; the lookup says why it has none.
    if (m_tracker->AnyNumbers() && m_trackerUser.IsEmpty() && !RetrieveZQLoginInfo(m_trackerUser, m_trackerPassword))
        return false;
    // 5. The code review the additions join, created when asked for.
    uint32_t reviewID = static_cast<uint32_t>(m_codeReviewId);
    // reviewID goes in as the request and comes back as the review to use; with -v+ it goes in as
    // 0. Storing it afterwards matters because Engine() reads m_codeReviewId.
    if (!CLIPrepareCodeReview(mainline, m_comment, reviewID, m_message, m_lastCommandStatus)) return false;
    m_codeReviewId = reviewID;

    // 6-9. The items as local paths with their base directories and
    // repositories.
    m_entries.clear();
    // One item that cannot be expanded ends the command before any file is sent, even if earlier
    // items were fine.
    for (uint32_t i = 1; i <= m_items.GetCount(); ++i)
        if (!ExpandItem(*m_items.GetStringAt(i), *options)) return false;

    // 10. Custom field values shared by every added file.
    PrepareCustomValues();
    // 11. Changelist.
    if (!ResolveChangelist(mainline)) return false;
    // 12. Issue-tracker items to attach the added files to.
    if (m_tracker->AnyNumbers() && !PrepareTrackerAttachments()) return false;
    // The list is filled now but processed only after the add. The engine gets a plain pointer to
    // it, so it has to stay alive while the engine adds files.
    if (m_externalIds.GetCount() > 0) {
        m_external.reset(new CMOXExternalIssueAttachmentList());
        CMOXCLIMakeExternalAttachments(m_externalIds, m_trackerConnection, *m_external);
    }
    // 13. The mainline id for the metadata files.
    for (const Entry& entry : m_entries) {
        // The first entry that has a repository is enough, and the loop stops there. The result is
        // not tested: without an id the add goes on, and SetUpRepositories falls back on the id in
        // the file listings.
        if (entry.repository.IsEmpty()) continue;
        CZQString root;
        GetRootFromRepoPath(entry.repository, root);
        GetMainlineUUIDFromServer(entry.branch, root);
        break;
    }
    // 14. The workflow state and its electronic signature.
    if ((m_stateId != 0 && m_runChangelist == 0xFFFFFFFFu && !m_skipPrompts) || !m_stateName.IsEmpty()) {
        // A state number gets here only without a changelist and with prompts allowed; a state
        // name always does. The value is passed in and read back, so a state settled during the
        // call is the one the engine receives.
        uint32_t state = static_cast<uint32_t>(m_stateId);
        if (!PrepareWorkflowState(mainline, m_stateName, state, m_signature)) return false;
        m_stateId = state;
    }
    // 15. The largest file the server takes.
    m_maxFileSize =
        serverOptions ? static_cast<int64_t>(serverOptions->GetMaxFileSize()) : kDefaultMaxFileSize;
    // A limit of zero or less from the server options also means the default, so it can never
    // block every file.
    if (m_maxFileSize <= 0) m_maxFileSize = kDefaultMaxFileSize;

    // 16-19. One request per local path.
    bool ok = Engine().Add(m_entries);
    // Read now because the engine is destroyed further down, while the answer decides whether the
    // attachments are committed.
    m_attachPerformed = m_engine->AttachedToIssues();
    FlushOutput();
    // 23, 24. Finishing.
    if (m_runChangelist != 0xFFFFFFFFu) {
        // With a changelist, the additions have only been gathered as events. They are sent only
        // if the whole add succeeded; after a failure they stay unsent.
        if (ok) ok = SendChangelistEvents();
    } else if (!theCLIapp.ConnectionLost()) {
        // Whatever became of the last bundle: the files added have their
        // issue attachments carried out, and the series of transactions
        // ends (the answers do not matter).
        CMOXCLITransferChannel channel;
        // The commit belongs to the series of transactions, so it has to come before the call that
        // ends it.
        if (m_attachPerformed) MOXCommitTrackerAttachments(channel);
        MOXEndMultipleTransactions(channel);
    }
    // 25. External issues last. An attachment the server did not make is
    // named on its line, and the add did not do all it was asked.
    if (ok && m_external && m_external->GetCount() > 0) {
        ok = CMOXCLIProcessExternalAttachments(*this, m_trackerUser, m_trackerPassword, m_runChangelist,
                                               m_changelistMainline, *m_external);
    }
    m_external.reset();
    // The engine was constructed on *m_channel, so it goes first and the channel after it.
    m_engine.reset();
    m_channel.reset();
    m_signature.reset();
    FlushOutput();
    // Refused names, unreadable files and files that already exist on the server make the command
    // fail although the other files were added. A file skipped for its size gives a warning only
    // and does not count here.
    return ok && !m_refusedNames && !m_fileExisted;
}

// Adds the item's paths to m_entries, behind those of earlier items. The repository and branch
// handed over are the -p and -b values, which may be empty, and not the ones ProcessCommand worked
// out from the current directory.
bool CMOXCLIAdd::ExpandItem(const CZQString& item, const CMOXOptions& options) {
    CZQString errorText;
    if (CMOXTransferEngine::ListAddItem(item, m_repository, m_branch, m_recursive, options, m_entries, errorText))
        return true;
    m_message.Append("add error: ");
    m_message.Append(errorText.GetSafeStringPtr());
    m_message.Append("\n");
    return false;
}

// Builds one value per field definition, starting from the field's default and replacing it when
// -f names the field. Ids that match no definition are ignored. If the definitions cannot be
// fetched, the list stays empty and the add goes on without custom values.
void CMOXCLIAdd::PrepareCustomValues() {
    m_customValues.reset(new CMOXCustomFieldValueList());
    if (!RetrieveCustomFieldDefinitions() || !GetCustomFieldDefinitions()) return;
    const CMOXCustomFieldList& fields = *GetCustomFieldDefinitions();
    for (uint32_t i = 1; i <= fields.GetCount(); ++i) {
        const CMOXCustomField* field = fields.FetchCustomFieldAt(i);
        if (!field || field->IsMarkedForDeletion()) continue;
        std::unique_ptr<CMOXCustomFieldValue> value(field->CreateCFValueFromDefault());
        for (size_t k = 0; k < m_customFieldIds.size(); ++k) {
            // The first match ends the search, so with -f5:a -f5:b field 5 gets "a".
            if (static_cast<uint32_t>(m_customFieldIds[k]) != field->GetDBRecordID()) continue;
            const CZQString& text = *m_customFieldTexts.GetStringAt(static_cast<uint32_t>(k + 1));
            // The default is dropped before the text is examined. An empty text therefore leaves
            // no value, and the field is not added to the list at all.
            value.reset();
            if (text.IsEmpty()) break;
            value.reset(new CMOXCustomFieldValue(field->GetType(), field->GetDBRecordID()));
            switch (field->GetType()) {
                case 2:
                    // atoi reads leading digits and otherwise gives 0: "12abc" becomes 12 and
                    // "abc" becomes 0.
                    value->SetInteger(std::atoi(text.GetSafeStringPtr()));
                    break;
                case 3: {
                    double number = 0;
                    CZQString ignored;
                    // Text that is not a number counts as 0, and the parser's message is not
                    // shown.
                    if (!CMOXCLIParseUtils::ParseDouble(text, "value", number, ignored)) number = 0;
                    value->SetDouble(number);
                    break;
                }
                case 6: {
                    CVRDateTime when;
                    CZQString error;
                    if (CMOXCLIParseUtils::ParseTimeStamp(text, when, error))
                        value->SetDateTime(when);
                    else
                        m_message.Append(error.GetSafeStringPtr());
                    break;
                }
                case 7: {
                    CZQString lower = text;
                    lower.MakeLower();
                    // Only the word "checked", in upper or lower case, sets the box; "yes" or "1"
                    // leaves it unchecked.
                    value->SetChecked(Std(lower) == "checked");
                    break;
                }
                default:
                    value->SetText(text);
                    break;
            }
            break;
        }
        // release() gives up the pointer, so from here on the list is responsible for the value.
        // Nothing is added when the value was emptied above or the field has no default.
        if (value) m_customValues->AddCustomFieldValue(value.release());
    }
}

// The value 0xFFFFFFFF means that no changelist is used, and ProcessCommand tests for it. A name
// takes precedence over m_changelistId, which counts only if it is neither 0 nor that value. Has
// to run before Engine(), which decides by the event list whether to collect events.
bool CMOXCLIAdd::ResolveChangelist(const CZQString& mainline) {
    m_runChangelist = 0xFFFFFFFFu;
    // Set even when no changelist is used, because Engine() also takes the mainline for the file
    // type options from it.
    m_changelistMainline = mainline;
    if (m_changelistName.IsEmpty()) {
        if (m_changelistId != 0 && m_changelistId != 0xFFFFFFFFu) m_runChangelist = m_changelistId;
        if (m_runChangelist != 0xFFFFFFFFu) m_changelistEvents.reset(new CMOXChangelistEventList());
        return true;
    }
    if (!FindOrCreatePendingChangelist(m_changelistName, mainline, m_branch, m_skipPrompts, m_runChangelist, Shown))
        return false;
    m_changelistEvents.reset(new CMOXChangelistEventList());
    return true;
}

bool CMOXCLIAdd::GetMainlineUUIDFromServer(const CZQString& branch, const CZQString& repository) {
    // Asks the server at most once. The flag is set before the request, so a failure is not tried
    // again; later calls answer false because the id is still empty.
    if (m_mainlineIdFetched) return !m_mainlineIdText.IsEmpty();
    m_mainlineIdFetched = true;
    CZQString mainline, mainlineId;
    GetRootFromRepoPath(repository, mainline);
    CMOXCLITransferChannel channel;
    uint32_t id = 0;
    const CMOXResult found = MOXGetIdFromPath(channel, mainline, branch, mainlineId, id);
    if (!found.Ok()) {
        m_lastCommandStatus = found.status;
        return false;
    }
    m_mainlineIdText = mainlineId;
    return true;
}

// Called by the engine for each file it leaves out. Metadata files are passed over silently. Names
// that cannot be sent and files that cannot be read raise m_refusedNames, which turns the final
// result to false.
void CMOXCLIAdd::Skipped(CMOXAddSkip why, const CZQString& path, const CZQString& name) {
    switch (why) {
        case CMOXAddSkip::kMetadataFile: return;
        case CMOXAddSkip::kUnsendableName:
            m_message.Append("add error: [");
            m_message.Append(Shown(path).c_str());
            m_message.Append("] refused. Names with control characters cannot be added.\n");
            m_refusedNames = true;
            break;
        case CMOXAddSkip::kUnreadable:
            m_message.Append("add error: [");
            m_message.Append(Shown(path).c_str());
            m_message.Append("] cannot be read.\n");
            m_refusedNames = true;
            break;
        case CMOXAddSkip::kTooLarge:
            m_message.Append("add warning: [");
            m_message.Append(Shown(name).c_str());
            m_message.Append("] skipped. File exceeds the maximum size allowed by your configuration.\n");
            break;
    }
    FlushOutput();
}

// Creates the engine on the first call and returns the same one until ProcessCommand resets it.
// The options are filled only at creation, so a member changed afterwards, such as the comment or
// the state id, no longer reaches the engine.
CMOXTransferEngine& CMOXCLIAdd::Engine() {
    if (m_engine) return *m_engine;
    CMOXTransferContext context;
    // This callback and those below capture this, so the command object has to outlive the engine.
    context.notify = [this](const CMOXTransferEvent& event) { Report(event); };
    m_channel.reset(new CMOXCLITransferChannel());
    m_engine.reset(new CMOXTransferEngine(*m_channel, context));
    CMOXAddOptions options;
    options.getAfterAdd = m_getAfterAdd;
    options.mainlineId = m_mainlineIdText;
    options.repositoriesAdded = [this](const std::vector<CZQString>& repositories) {
        SetUpRepositories(repositories);
    };
    options.comment = m_comment;
    options.computer = GetMachineName();
    options.checkOutAfterAdd = m_checkOutAfterAdd;
    options.exclusive = m_exclusive;
    options.eolFormat = m_eolFormat;
    options.fileType = m_fileType;
    // Relies on ResolveChangelist having stored the mainline; before that the name would not be
    // the one in use.
    options.typeOptions = GetMainlineOptions(m_changelistMainline);
    options.undelete = m_undelete;
    options.makeWritable = m_writableAfterAdd;
    options.writableInBundle = true;
    // Custom values, signature and external attachments are passed as plain pointers. The members
    // keep ownership and must not be reset or replaced while the engine is adding files.
    options.customValues = m_customValues.get();
    options.label = m_label;
    options.replaceLabel = m_replaceLabel;
    options.stateId = static_cast<uint32_t>(m_stateId);
    options.codeReviewId = static_cast<uint32_t>(m_codeReviewId);
    options.signature = m_signature.get();
    options.maxFileSize = m_maxFileSize;
    // The tracker object exists even when no numbers were given, so its presence alone is not
    // enough. Its templates are ready at this point only because PrepareTrackerAttachments ran
    // earlier.
    if (m_tracker && m_tracker->AnyNumbers()) {
        options.repositoryCheck = [this](const CZQString& repository, const CZQString& branch) {
            return m_tracker->CheckRepository(repository, branch);
        };
        options.attachActions = m_tracker->Templates();
    }
    options.externalAttachments = m_external.get();
    // Set only when a changelist is in use. The events wait in m_changelistEvents until
    // SendChangelistEvents sends them together after the add.
    if (m_changelistEvents)
        options.addToChangelist = [this](CMOXChangelistEvent* event) { m_changelistEvents->AddEvent(event); };
    options.skipped = [this](CMOXAddSkip why, const CZQString& path, const CZQString& name) {
        Skipped(why, path, name);
    };
    m_engine->SetAddOptions(options);
    return *m_engine;
}

// Receives the engine's progress while Add runs. Results go to m_helpOut and are dropped in quiet
// mode, whereas errors go to m_message whatever the mode. Paths and server texts pass through
// Shown first.
void CMOXCLIAdd::Report(const CMOXTransferEvent& event) {
    switch (event.kind) {
        case CMOXTransferEvent::kFile:
            if (m_skipResults) break;
            m_helpOut.Append(" ");
            m_helpOut.Append(Shown(event.path).c_str());
            m_helpOut.Append("\n");
            break;
        case CMOXTransferEvent::kRepository:
            if (m_skipResults) break;
            m_helpOut.Append("add to ");
            m_helpOut.Append(Shown(event.path).c_str());
            m_helpOut.Append(":\n");
            break;
        case CMOXTransferEvent::kServerError: {
            CZQString text = event.text;
            // Without path and branch the error concerns the whole request, so its status becomes
            // that of the command. An error with either of them belongs to one file and goes
            // through AddCommunicationMessage instead.
            if (event.path.IsEmpty() && event.branch.IsEmpty()) {
                // The bundle itself was not answered.
                m_lastCommandStatus = event.status;
                if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(event.status, text);
                m_message.Append(Shown(text).c_str());
                m_message.Append("\n");
                break;
            }
            // Escaped first and given its line end afterwards; the other way round Shown would
            // print the line end as \x0A.
            text = Z(Shown(text));
            text += "\n";
            AddCommunicationMessage(event.status, text, event.path, event.branch, CZQString());
            // Remembered because the add may otherwise report success; ProcessCommand returns
            // false when this is set.
            if (event.status == kCmdStatusFileAlreadyExists) m_fileExisted = true;
            break;
        }
        case CMOXTransferEvent::kError:
            m_message.Append("add error: ");
            m_message.Append(Shown(event.text).c_str());
            m_message.Append("\n");
            break;
        case CMOXTransferEvent::kText:
            // Ready-made lines, names shown escaped (an add cut off earlier,
            // finished now).
            m_helpOut.Append(event.text);
            break;
        default:
            break;
    }
}

// Gives the repositories a local folder and a metadata file. It is a convenience after the add: a
// repository that cannot be set up is passed over without a message, and the rest continue.
void CMOXCLIAdd::SetUpRepositories(const std::vector<CZQString>& repositories) {
    // One file-list question per collected repository (the parents of the
    // repositories the add made or was refused), all in one bundle.
    const CZQString branch = m_branch.IsEmpty() && !m_entries.empty() ? m_entries.front().branch : m_branch;
    // All questions use the same branch: the one from -b or, without it, that of the first entry.
    std::vector<CMOXFileListQuery> queries;
    for (const CZQString& repository : repositories) {
        CMOXFileListQuery query(repository, branch);
        query.thirdFlag = false;
        query.fifthFlag = true;
        queries.push_back(query);
    }
    CMOXCLITransferChannel quiet(CMOXCLIMessages::kQuiet);
    std::vector<CMOXFileListing> listings;
    // If the listings cannot be fetched, nothing is set up, and the result of the add is not
    // affected.
    if (!MOXGetFileListingsInBundle(quiet, queries, listings).Ok()) return;
    CZQString mainlineId = m_mainlineIdText;
    for (const CMOXFileListing& listing : listings) {
        if (!listing.files) continue;
        // Without an id from GetMainlineUUIDFromServer, the text of the first usable listing takes
        // its place and is then kept for the listings that follow.
        if (mainlineId.IsEmpty()) mainlineId = listing.resultText;
        // Only the first object of a listing is examined. It has to be a repository with a working
        // directory, otherwise there is no local folder to prepare.
        const CMOXFileListObj* first = listing.files->FetchMOXFileListObjAt(1);
        if (!first || !(first->m_flags & CMOXFileListObj::kFlagRepository) || !first->GetCheckoutWorkDir())
            continue;
        const CZQString folder = TrimSlashes(*first->GetCheckoutWorkDir());
        // Only absolute paths are accepted; a relative one would create folders wherever the
        // command happens to run. The test for an empty folder has to come first because the next
        // one reads its first character.
        if (folder.IsEmpty() || Std(folder)[0] != '/') continue;
        if (!IsRealDirectory(folder) && !zq_mkdir(folder, true)) continue;
        CMOXClientHiddenFile meta(folder);
        // A metadata file that is already there is left untouched, so an existing working
        // directory keeps its settings.
        if (!meta.DoesHiddenFileExist())
            meta.CreateHiddenFile(branch, first->m_repositoryPath, mainlineId, first->m_recordID);
    }
}

// Having no events is a success, for example when every file was skipped. The list is dropped
// after the request whether it worked or not, so the same events cannot be sent twice.
bool CMOXCLIAdd::SendChangelistEvents() {
    if (!m_changelistEvents || m_changelistEvents->GetCount() == 0) return true;
    CMOXCLITransferChannel channel;
    const CMOXResult added =
        MOXAddEventsToChangelist(channel, m_runChangelist, m_changelistMainline, *m_changelistEvents);
    m_changelistEvents.reset();
    if (added.Ok()) return true;
    m_lastCommandStatus = added.status;
    // The server's own text is preferred, and the default text for the status is used only when
    // there is none.
    CZQString errorText = added.text;
    if (errorText.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(m_lastCommandStatus, errorText);
    m_message.Append("Error adding event to changelist: ");
    m_message.Append(Shown(errorText).c_str());
    m_message.Append("\n");
    return false;
}

// ---------------------------------------------------------------- issue tracker

bool CMOXCLIAdd::PrepareTrackerAttachments() {
    // The repository of the last path is the one examined.
    CZQString lastServerPath, repository;
    // Every entry has to map to a server path, though only the last result is kept. With entries
    // under /a and then /b, the path of /b is the one examined below.
    for (const Entry& entry : m_entries) {
        if (!MapClientFullDirectoryIntoServerFullPath(entry.path, entry.base, entry.repository, lastServerPath)) {
            m_message.Append("add error: cannot find the full repository path.\n");
            return false;
        }
    }
    // Without entries there is no path to examine, and m_entries.back() below would not be valid.
    if (m_entries.empty()) return true;
    // Trailing slashes are removed before the path is split, so that the last part is a real name
    // and not an empty one.
    lastServerPath = TrimSlashes(lastServerPath);
    GetPathFromFullRepoPath(lastServerPath, repository, false);
    // The three steps depend on each other and stop at the first failure: the settings are
    // fetched, the options are checked against them, and only then are the items prepared for
    // Engine() to pick up.
    return m_tracker->RetrieveSettings(repository, m_entries.back().branch) &&
           m_tracker->AreOptionsConsistentWithSettings() && m_tracker->PrepareItems(lastServerPath);
}
