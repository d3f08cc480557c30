/*
 * Carries out four working-directory commands; in each, Parse fills the members from the argument
 * list and ProcessCommand acts on them, so Parse has to succeed first. The commands that need the
 * server load the client settings in their constructors and use a transfer channel that lasts for
 * one ProcessCommand. Setting a mapping links server and disk: the server accepts it first, then
 * the folder and its metadata file are written, and later runs read that file back for defaults or
 * display. Errors gather in m_message; a listing goes either straight to vrcout or into m_helpOut,
 * depending on the command.
 */
#include "cli/CMOXCLIWorkdir.h"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "cli/CMOXCLIGet.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXWorkingFolderValues.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "records/CMOXBranch.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXWorkingDirList.h"
#include "records/GetBranchForWorkingDirListObj.h"

// ---------------------------------------------------------------- texts

const char* const CMOXCLIWorkdir::kUsage =
    "tmox workdir Directory Repository [-bBranch] [-g] [-h] [-q] [-r] [-o] \n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: wd\n";

const char* const CMOXCLIWorkdir::kDescription =
    "\nDescription:\nSet the working directory for a repository.\n\n"
    "Directory:  Full path to the local directory.\n"
    "            Enter . to use the current directory.\n"
    "Repository: Full path to the repository, including parent repositories.\n"
    "-b:   Branch that contains the repository to set the working directory for.\n"
    "-g:   Get files to working directory.\n"
    "-h:   Display online help for this command.\n"
    "-q:   Use quiet mode; does not display results after setting the working\n"
    "      directory.\n"
    "-r:   Allow child repositories to inherit the working directory.\n"
    "-o:   Override the conflicting working directory location.\n"
    "      A conflict occurs if the working directory is already assigned to\n"
    "      a repository in a different branch.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

const char* const CMOXCLIRmWorkDir::kUsage =
    "tmox rmworkdir [-pRepository [-bBranch|-iBranchID]] [-cComputer] [-h]\n"
    "  " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: rmwd\n";

const char* const CMOXCLIRmWorkDir::kDescription =
    "\nDescription:\nRemove a working directory.\n\n"
    "-p:   Repository that the working directory is set for.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-b:   Branch that the working directory is set for.\n"
    "      If not specified, the default working directory branch is used.\n"
    "      You must use this option with -p. This option cannot be used with -i.\n"
    "-i:   Destroyed branch ID that the working directory is set for.\n"
    "      Use showworkdirs command to find the destroyed branch ID.\n"
    "      You must use this option with -p. This option cannot be used with -b.\n"
    "-c:   Computer that the working directory is on.\n"
    "      Default is the current computer.\n"
    "-h:   Display online help for this command.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n"
    "Examples:\n"
    "      tmox rmwd                                 Removes the working directory\n"
    "                                                 for the repository and branch\n"
    "                                                 specified in the\n"
    "                                                 .MyMOXServerInfo file.\n"
    "      tmox rmwd -pProject/ProjectA -bRelease2   Removes the working directory\n"
    "                                                 for the ProjectA repository\n"
    "                                                 in the Release2 branch in the\n"
    "                                                 Project mainline.\n";

const char* const CMOXCLIShowWorkDirs::kUsage =
    "tmox showworkdirs [-mComputer] [-h] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    "  [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: swd\n";

const char* const CMOXCLIShowWorkDirs::kDescription =
    "\nDescription:\nDisplay a list of the working directories on a computer.\n\n"
    "-m:   Computer to display working directories for. If not specified,\n"
    "      only working directories on the current computer are displayed.\n"
    "      If specified without a computer name, all working directories\n"
    "      for the user are displayed.\n"
    "-h:   Display online help for this command.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n"
    "Example:\n"
    "      tmox swd    Display working directories on the current computer.\n";

const char* const CMOXCLIWorkdirinfo::kUsage = "tmox workdirinfo Directory [-h] [-r] [+u]\n\nShortcut command: wdi\n";

const char* const CMOXCLIWorkdirinfo::kDescription =
    "\nDescription:\nDisplay branch and repository information for a working directory.\n\n"
    "Directory: Full path to the local directory.\n"
    "           Enter . to use the current directory.\n"
    "-h:   Display online help for this command.\n"
    "-r:   Recursively display information for the working directory and all\n"
    "      subdirectories.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

namespace {

// "-h" or "-H" at the start of an argument.
bool IsHelpArgument(const CZQString& arg) {
    // For an empty argument s[0] is the terminator, so the test ends before s[1] is read. Only two
    // characters count: "-help" is taken as help just like "-h".
    const char* s = arg.GetSafeStringPtr();
    return s[0] == '-' && (s[1] == 'h' || s[1] == 'H');
}

// True for a lone "-" as well, and for "-h", so callers that want to show help have to test
// IsHelpArgument first.
bool IsOptionArgument(const CZQString& arg) { return arg.GetSafeStringPtr()[0] == '-'; }

// The word handler of the commands that take options only.
CMOXCLICommand::WordHandler ArgumentNotRecognized(CMOXCLIMessageBuffer& message) {
    // The handler holds a reference to the buffer, not a copy. It may only be used while the
    // command that owns the buffer is alive, which holds when it is created and consumed inside
    // Parse.
    return [&message](const CZQString& word) {
        message.Append("The \"");
        message.Append(word);
        message.Append("\" argument is not recognized.\n");
        return false;
    };
}

// The usage texts end in a newline and the descriptions begin with one, so plain joining leaves
// one blank line between the two parts.
std::string Help(const char* usage, const char* description) {
    return std::string("\nSyntax:\n") + usage + description;
}

// The text of a failed exchange, or the default text of its status.
CZQString ErrorTextOrDefault(const CZQString& errorText, uint8_t status) {
    // The server's own wording wins because it is more specific; the status text only fills in
    // when the exchange brought none, so the user does not get a bare prefix.
    if (!errorText.IsEmpty()) return errorText;
    CZQString text;
    MOXGetDefaultErrorTextForCmdStatus(status, text);
    return text;
}

}  // namespace

CZQString GetOperatingSystemComputerName() {
    char host[256];
    // gethostname need not terminate a name that it had to cut. The buffer is zeroed and one byte
    // less is offered, so the last byte stays 0 and the text ends within the array.
    std::memset(host, 0, sizeof host);
    CZQString name;
    if (::gethostname(host, sizeof host - 1) == 0) name.SetFromUTF8(reinterpret_cast<const unsigned char*>(host));
    return name;
}

// ================================================================ workdir

CMOXCLIWorkdir::CMOXCLIWorkdir() { RetrieveClientOptions(); }

// Takes two fixed arguments and then options. The list counts from 1: in "tmox workdir . Project
// -g" entry 3 is ".", entry 4 is "Project", and the option table starts at entry 5.
bool CMOXCLIWorkdir::Parse(const CZQStringList& list) {
    BeginParse("workdir");
    const uint32_t count = list.GetCount();
    // Shared ending for refused input: reason first, syntax after it, and false as the result so
    // that it can be returned directly.
    auto fail = [&](const char* text) {
        m_message.Append(text);
        AppendSyntaxBlock(kUsage);
        return false;
    };
    // Entry 3 is dereferenced right below, so its presence has to be established here.
    if (count < 3) return fail("At least 2 input parameters expected for this command.\n");
    const CZQString& directory = *list.GetStringAt(3);
    // Tested before the second count check, so that "tmox workdir -h", which has only three
    // entries, shows the help instead of complaining about a missing repository.
    if (IsHelpArgument(directory)) {
        SetHelp(Help(kUsage, kDescription).c_str());
        return false;
    }
    if (count < 4) return fail("At least 2 input parameters expected for this command.\n");
    const CZQString& repository = *list.GetStringAt(4);
    if (IsHelpArgument(repository)) {
        SetHelp(Help(kUsage, kDescription).c_str());
        return false;
    }
    // Has to come after both help tests, because "-h" also starts with a dash and would otherwise
    // be refused as a directory or repository name.
    if (IsOptionArgument(directory)) return fail("The first input parameter must be a client dirctory name.\n");
    if (IsOptionArgument(repository)) return fail("The second input parameter must be a server repository name.\n");

    CZQString error;
    // The repository is parsed only if the directory was accepted, so error holds the reason for a
    // single argument when it is appended.
    if (!CMOXCLIParseUtils::ParseString(directory, "directory", m_localDirectory, error, true) ||
        !CMOXCLIParseUtils::ParseRepository(repository, "repository", m_repository, error, true)) {
        m_message.Append(error);
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const std::vector<CMOXCLIOption> options = {
        OptBranch('b', m_branch),
        OptYesNo('g', "get files to working directory", m_getFiles),
        OptYesNo('o', "override", m_override),
        OptYesNo('q', "quiet mode", m_quiet),
        OptYesNo('r', "recursive", m_recursive),
    };
    return ParseOptionTable(list, 5, options, WordHandler(), Help(kUsage, kDescription), kUsage);
}

// Works in three stages: the server mapping, the local folder with its metadata file, and the
// optional get. A failure in the first ends the command; later failures only turn the result to
// false, so the remaining stages still run.
bool CMOXCLIWorkdir::ProcessCommand() {
    CZQString directory;
    // An empty directory is let through unresolved. It is sent to the server as empty, and the
    // local folder stage further down is then skipped.
    if (!m_localDirectory.IsEmpty() && !GetFullPathFromAnyPathInput(m_localDirectory, directory)) {
        m_message.Append("workdir error: Cannot get the full directory.\n");
        return false;
    }
    // The default goes into a local copy, so m_branch keeps what the user typed. Without -b the
    // mainline is derived from the full repository path.
    CZQString branch = m_branch;
    if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(m_repository, branch);

    CMOXCLITransferChannel channel;
    CMOXWorkingFolderIds ids;
    // The server is asked before the disk is touched, so a refused mapping leaves neither a new
    // folder nor a metadata file behind.
    const CMOXResult set =
        MOXSetWorkingFolder(channel, branch, m_repository, directory, m_recursive, m_override ? 1 : 0, ids);
    if (!set.Ok()) {
        // A reply of another kind has no text of its own: the status's is shown.
        CZQString errorText = set.wrongReply ? CZQString() : set.text;
        // The hint is added only for the validation status, the one where repeating the command
        // with -o can help. It follows the server's text on a line of its own.
        if (set.status == kCmdStatusDataValidationError)
            errorText.Append("\nUse -o to override conflicting assignment.");
        AddCommunicationMessage(set.status, errorText, m_repository, branch, CZQString());
        return false;
    }

    bool result = true;
    if (!directory.IsEmpty()) {
        // A folder that can already be read is used as it is; creation is tried only when this
        // check fails.
        bool folder = zq_access(directory, 'r');
        if (!folder) {
            folder = zq_mkdir(directory, false);
            if (!folder) {
                // The mapping is already set on the server at this point and is not taken back.
                // The user sees the error, and the command reports failure.
                m_message.Append("workdir error: Cannot create directory ");
                m_message.Append(directory);
                m_message.Append(".\n");
                result = false;
            }
        }
        if (folder) {
            // Hands over the same ids object that went into MOXSetWorkingFolder, so this call
            // belongs after that request has succeeded. The branch is the resolved one, so a
            // mainline taken by default is recorded by name.
            if (!MOXRecordWorkingFolder(directory, branch, m_repository, ids)) {
                m_message.Append("workdir error: Cannot create hidden file in directory ");
                m_message.Append(directory);
                m_message.Append(".\n");
                result = false;
            }
        }
    }

    if (m_getFiles) {
        std::unique_ptr<CMOXCLIGet> get(new CMOXCLIGet());
        // The get uses the same resolved branch and repository as the mapping. The -r option
        // therefore has two effects: child repositories inherit the folder, and the get is
        // recursive.
        get->SetArgs(CZQString("/"), branch, m_repository, m_recursive, m_quiet);
        get->SetOutputToBatchFile(IsOutputToBatchFile());
        get->EmptyBuffers();
        // The get is a separate command object with its own buffers and status. Its reason and
        // status are copied here because the object is destroyed at the end of this block.
        if (!get->ProcessCommand()) {
            if (!get->GetMessage().IsEmpty()) m_message.Append(get->GetMessage());
            m_lastCommandStatus = get->GetLastCommandStatus();
            result = false;
        }
        // Copied after success and failure alike, so output produced before an error is not lost.
        if (!get->GetHelpOutMessage().IsEmpty()) m_helpOut.Append(get->GetHelpOutMessage());
    }
    return result;
}

// ================================================================ rmworkdir

CMOXCLIRmWorkDir::CMOXCLIRmWorkDir() {
    // Reads the current folder's metadata up front, before it is known whether the options need
    // it. Having no current folder or no file is not an error here; PerformExtensiveChecks decides
    // later whether that matters.
    RetrieveClientOptions();
    CZQString cwd;
    if (!zq_getcwd(cwd)) return;
    CMOXClientHiddenFile metadata(cwd);
    if (!metadata.DoesHiddenFileExist()) return;
    m_metadataFound = true;
    // A failed lookup may have filled one of the two values, so both are cleared. m_metadataFound
    // stays true, which lets the later message tell an unusable file from a missing one.
    if (!metadata.GetMOXBranchAndRepository(m_metadataBranch, m_metadataRepository)) {
        m_metadataBranch = CZQString();
        m_metadataRepository = CZQString();
    }
}

// Collects the options first and judges their combination afterwards, since -p, -b and -i may come
// in any order.
bool CMOXCLIRmWorkDir::Parse(const CZQStringList& list) {
    BeginParse("rmworkdir");
    const std::vector<CMOXCLIOption> options = {
        OptRepository('p', "Repository", m_repository, true),
        OptOwnText('b',
                   [this](const CZQString& value, CZQString& error) {
                       // Marked as given before the value is parsed. The combination check thus
                       // relies on the option having appeared, not on m_branch being non-empty.
                       m_branchGiven = true;
                       m_useBranchId = 0;
                       return CMOXCLIParseUtils::ParseBranch(value, m_branch, nullptr, error);
                   }),
        OptOwnText('i',
                   [this](const CZQString& value, CZQString& error) {
                       m_branchIdGiven = true;
                       m_useBranchId = 1;
                       long id = 0;
                       // Parsed as a signed long so that a negative number can be recognised and
                       // refused before the cast to 32 bits. With a 64-bit long, -i4294967294 is
                       // the largest accepted id and -i4294967295 is refused.
                       if (!CMOXCLIParseUtils::ParseLongNumber(value, "BranchID", id, error)) return false;
                       // 0xFFFFFFFF stands for "by name" on the wire.
                       if (id < 0 || static_cast<unsigned long>(id) >= kNoBranchId) {
                           error.Append("BranchID expects a valid number.\n");
                           return false;
                       }
                       m_branchId = static_cast<uint32_t>(id);
                       return true;
                   }),
        OptOwnText('c',
                   [this](const CZQString& value, CZQString& error) {
                       // A bare -c is an error, unlike a bare -m in showworkdirs, which widens the
                       // listing to all computers.
                       if (value.IsEmpty()) {
                           error.Append("Missing computer name for -c argument.");
                           return false;
                       }
                       m_useThisComputer = false;
                       return CMOXCLIParseUtils::ParseString(value, "computer", m_computer, error);
                   }),
    };
    // The loop is run directly, not through ParseOptionTable, because the combination check has to
    // come between the last option and the syntax block.
    const LoopResult result =
        RunOptionTable(list, 3, options, ArgumentNotRecognized(m_message), Help(kUsage, kDescription));
    // Help also returns false, as there is nothing to run, but it leaves before the syntax block
    // is added because the help text already contains the syntax.
    if (result == kLoopHelp) return false;
    bool ok = result == kLoopDone;
    if (ok) ok = PerformExtensiveChecks();
    if (!ok) AppendSyntaxBlock(kUsage, true);
    return ok;
}

// Settles on a repository plus either a branch name or an id. With -b or -i the metadata is not
// consulted and -p is required; with -p alone only the branch is taken from the file; with none of
// them both values come from it. For example, "tmox rmwd" in a folder recorded as Main and
// Main/src removes that pair.
bool CMOXCLIRmWorkDir::PerformExtensiveChecks() {
    const char* refusal = nullptr;
    if (m_branchGiven && m_branchIdGiven) {
        refusal = "branch name and branch id arguments cannot both be specified.\n";
    } else if (m_branchGiven || m_branchIdGiven) {
        if (m_repository.IsEmpty())
            refusal = "repository argument is required when specifying a branch name or branch id.\n";
    } else if (!m_repository.IsEmpty()) {
        if (!m_metadataFound)
            refusal = "the hidden file was not found, please specify a branch.\n";
        else if (m_metadataBranch.IsEmpty())
            refusal = "the hidden file did not contain a branch name, please specify a branch.\n";
        else
            m_branch = m_metadataBranch;
    } else if (!m_metadataFound) {
        refusal = "the hidden file was not found, please specify a repository path and branch.\n";
    } else if (!m_metadataBranch.IsEmpty() && !m_metadataRepository.IsEmpty()) {
        m_branch = m_metadataBranch;
        m_repository = m_metadataRepository;
    } else if (!m_metadataBranch.IsEmpty()) {
        // The last three refusals differ only in which value the file lacks, so that the user
        // learns which option to add.
        refusal = "the hidden file did not contain a repository path, please specify a repository path.\n";
    } else if (!m_metadataRepository.IsEmpty()) {
        refusal = "the hidden file did not contain a branch name, please specify a branch.\n";
    } else {
        refusal =
            "the hidden file did not contain a repository path or branch name, please specify a repository path "
            "and branch.\n";
    }
    if (refusal) m_message.Append(refusal);
    return refusal == nullptr;
}

// The server gets both a name and an id, and exactly one is meaningful: by id the name is sent
// empty, by name the id is 0xFFFFFFFF. Parse never accepts that number as an id, so the two cases
// cannot be confused.
bool CMOXCLIRmWorkDir::ProcessCommand() {
    const CZQString computer = m_useThisComputer ? GetOperatingSystemComputerName() : m_computer;
    const bool byId = m_useBranchId == 1;
    CMOXCLITransferChannel channel;
    const CMOXResult removed = MOXRemoveWorkingFolder(
        channel, computer, m_repository, byId ? CZQString() : m_branch, byId ? m_branchId : 0xFFFFFFFFu);
    if (removed.Ok()) return true;
    m_lastCommandStatus = removed.status;
    // Assigned, not appended, so the message holds just this failure.
    m_message = "rmworkdir error: ";
    m_message.Append(ErrorTextOrDefault(removed.text, m_lastCommandStatus));
    return false;
}

// ================================================================ showworkdirs

CMOXCLIShowWorkDirs::CMOXCLIShowWorkDirs() { RetrieveClientOptions(); }

bool CMOXCLIShowWorkDirs::Parse(const CZQStringList& list) {
    BeginParse("showworkdirs");
    const std::vector<CMOXCLIOption> options = {
        OptOwnText('m', [this](const CZQString& value, CZQString& error) {
            // The empty value has to be caught before ParseString, because here it is a request of
            // its own: "-m" lists all computers, "-mHOST" only HOST, and leaving the option out
            // lists this computer.
            if (value.IsEmpty()) {
                m_computerMode = kAllComputers;
                m_computer = CZQString();
                return true;
            }
            m_computerMode = kNamedComputer;
            return CMOXCLIParseUtils::ParseString(value, "computer", m_computer, error);
        }),
    };
    return ParseOptionTable(list, 3, options, ArgumentNotRecognized(m_message), Help(kUsage, kDescription), kUsage,
                            true);
}

bool CMOXCLIShowWorkDirs::ProcessCommand() {
    // Stays empty for kAllComputers, so the request then names no computer.
    CZQString computer;
    if (m_computerMode == kNamedComputer)
        computer = m_computer;
    else if (m_computerMode == kThisComputer)
        computer = GetOperatingSystemComputerName();
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXWorkingDirList> mappings;
    std::unique_ptr<CMOXBranchList> branches;
    const CMOXResult listed = MOXGetWorkingFolders(channel, computer, mappings, branches);
    // Takes the failures that carry a status and perhaps a text. A reply of the wrong kind has
    // neither to show and falls through to the fixed message below.
    if (!listed.Ok() && !listed.wrongReply) {
        m_lastCommandStatus = listed.status;
        m_message.Append("showworkdirs error: ");
        m_message.Append(ErrorTextOrDefault(listed.text, listed.status));
        return false;
    }
    if (!listed.Ok()) {
        m_message.Append("ERROR: Server failed to return response.\n");
        return false;
    }
    // The branch list is required because records carry branch ids and the listing shows names. A
    // missing mappings list is accepted: the formatter treats null like an empty list.
    if (!branches) {
        m_message.Append("ERROR: Server failed to return branch list.\n");
        return false;
    }
    PrintWorkingDirectories(mappings.get(), branches.get());
    return true;
}

// Static and free of output, so the text depends only on the arguments. The records are reordered
// in place, so a caller must not rely on their earlier order.
void CMOXCLIShowWorkDirs::FormatWorkingDirectories(CMOXWorkingDirList* records, const CMOXBranchList* branches,
                                                   int32_t mode, const CZQString& computer, CZQString& out) {
    if (!records || records->GetCount() == 0) {
        if (mode == kThisComputer) {
            out.Append("There are no working directories are defined for the current computer.\n");
        } else if (mode == kAllComputers) {
            out.Append("There are no working directories are defined.\n");
        } else {
            out.Append("There are no working directories defined for the computer: \"");
            out.Append(computer);
            out.Append("\".");
        }
        return;
    }
    // With all computers the machine name sorts first, which keeps each computer's entries
    // together. For a single computer that key would be the same throughout, so repository path
    // and then branch id are used.
    if (mode == kAllComputers)
        records->SetSortKeys(1, CMOXWorkingDirList::kSortMachineName, CMOXWorkingDirList::kSortRepositoryPath);
    else
        records->SetSortKeys(1, CMOXWorkingDirList::kSortRepositoryPath, CMOXWorkingDirList::kSortBranchId);
    records->Sort();
    for (uint32_t i = 1; i <= records->GetCount(); ++i) {
        const CMOXWorkingDirListObj* record = records->FetchMOXWorkingDirListObjAt(i);
        // Positions count from 1, and an empty position is skipped without ending the listing.
        if (!record) continue;
        if (mode == kAllComputers) {
            out.Append("Computer: ");
            out.Append(record->m_machineName);
            out.Append("\n");
        }
        out.Append("Branch: ");
        // A branch missing from the list does not drop the record. The id is shown in place of the
        // name, for example "<Branch name not found, Branch ID: 12>".
        if (const CMOXBranch* branch = GetBranchForWorkingDirListObj(branches, record)) {
            out.Append(branch->m_name);
        } else {
            out.Append("<Branch name not found, Branch ID: ");
            out.Append(CZQString::fromUInt(record->m_branchId));
            out.Append(">");
        }
        out.Append("\n");
        out.Append("Repository: ");
        out.Append(record->m_repositoryPath);
        out.Append("\n");
        out.Append("Working Directory: ");
        out.Append(record->m_localDirectory);
        out.Append("\n");
        out.Append(record->m_recursive ? "Recursive: Yes\n" : "Recursive: No\n");
        out.Append("\n");
    }
}

void CMOXCLIShowWorkDirs::PrintWorkingDirectories(CMOXWorkingDirList* records, const CMOXBranchList* branches) const {
    CZQString out;
    FormatWorkingDirectories(records, branches, m_computerMode, m_computer, out);
    // Names and paths come from the server, so the text passes through the console-safe writer
    // instead of being streamed directly.
    VRWriteConsoleSafe(vrcout, out);
    vrcout.flush();
}

// ================================================================ workdirinfo

// No client settings: the command never connects.
CMOXCLIWorkdirinfo::CMOXCLIWorkdirinfo() = default;

// One directory at entry 3, with options from entry 4. As in workdir, help is tested before the
// dash check, which would otherwise refuse "-h".
bool CMOXCLIWorkdirinfo::Parse(const CZQStringList& list) {
    BeginParse("workdirinfo");
    const uint32_t count = list.GetCount();
    auto fail = [&](const char* text) {
        m_message.Append(text);
        AppendSyntaxBlock(kUsage);
        return false;
    };
    if (count < 3) return fail("At least 1 input parameter expected for this command.\n");
    const CZQString& directory = *list.GetStringAt(3);
    if (IsHelpArgument(directory)) {
        SetHelp(Help(kUsage, kDescription).c_str());
        return false;
    }
    if (IsOptionArgument(directory)) return fail("The first input parameter must be a directory name.\n");
    CZQString error;
    if (!CMOXCLIParseUtils::ParseString(directory, "directory", m_directory, error)) {
        m_message.Append(error);
        AppendSyntaxBlock(kUsage);
        return false;
    }
    // Only -r and -h: a lone "-", -y and -z are not supported either.
    m_loneDashIsOption = true;
    const std::vector<CMOXCLIOption> options = {
        OptYesNo('r', "recursive", m_recursive),
        OptNotTaken('y'),
        OptNotTaken('z'),
    };
    // Called for a word that is not an option. The directory was consumed at entry 3, so a further
    // word can only be a surplus one.
    const WordHandler tooMany = [this](const CZQString&) {
        m_message.Append("Too many directories.\n");
        return false;
    };
    return ParseOptionTable(list, 4, options, tooMany, Help(kUsage, kDescription), kUsage);
}

bool CMOXCLIWorkdirinfo::ProcessCommand() {
    CZQString full;
    if (!GetFullPathFromAnyPathInput(m_directory, full)) {
        m_message.Append("workdirinfo error: Cannot get the full directory.\n");
        return false;
    }
    // Checked on the resolved path, while the message repeats the argument as typed, so the user
    // recognises it.
    if (!zq_isdir(full, 'e')) {
        m_message.Append("workdirinfo error: ");
        m_message.Append(m_directory);
        m_message.Append(" is not a directory.\n");
        return false;
    }
    CZQStringList folders;
    if (m_recursive) {
        // The listing starts with the folder itself.
        CZQStringList entries;
        // The listing mixes files and folders, so each entry is tested again below and only
        // folders are kept. Null entries are dropped there too, which allows the later loop to
        // dereference without a check.
        if (!GetFileAndDirectoryListFromPath(full, entries, true, true)) {
            m_message.Append("workdirinfo error: Cannot get the full list recursively.\n");
            return false;
        }
        for (uint32_t i = 1; i <= entries.GetCount(); ++i) {
            const CZQString* entry = entries.GetStringAt(i);
            if (entry && zq_isdir(*entry, 'e')) folders.AddStringToList(*entry);
        }
    } else {
        folders.AddStringToList(full);
    }
    // Builds one block per folder in m_helpOut, such as "/work/src:" followed by "  Branch = Main"
    // and "  Repository = Main/src".
    for (uint32_t i = 1; i <= folders.GetCount(); ++i) {
        const CZQString& folder = *folders.GetStringAt(i);
        m_helpOut.Append(folder);
        m_helpOut.Append(":\n");
        CMOXClientHiddenFile metadata(folder);
        CZQString branch, repository;
        // A folder without metadata is a normal finding, especially with -r, so it is reported in
        // its block and the command still succeeds.
        if (!metadata.DoesHiddenFileExist()) {
            m_helpOut.Append("  Hidden file does not exist.\n");
        } else if (metadata.GetMOXBranchAndRepository(branch, repository)) {
            m_helpOut.Append("  Branch = ");
            m_helpOut.Append(branch);
            m_helpOut.Append("\n  Repository = ");
            m_helpOut.Append(repository);
            m_helpOut.Append("\n");
        } else {
            m_helpOut.Append("  Cannot find branch name.\n");
        }
    }
    return true;
}
