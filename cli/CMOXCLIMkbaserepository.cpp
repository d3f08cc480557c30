/*
 * Runs the commands that list, create, remove and restore mainline branches and export a
 * repository to a mainline. Parse fills a command's members from the argument list, and
 * ProcessCommand then opens a CMOXCLITransferChannel and sends the request those members describe,
 * so Parse has to come first. Listings go to m_helpOut; error text goes to m_message, with the
 * status of a failed request in m_lastCommandStatus. Questions to the user come at different
 * points: rmmainline asks for confirmation at the end of Parse, while mkmainline asks in
 * ProcessCommand because it must first know which mainlines exist.
 */
#include "cli/CMOXCLIMkbaserepository.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "cli/CMOXCLIMkbranch.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXListingValues.h"
#include "comms/CMOXMainlineValues.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "records/CMOXWorkingDirList.h"

namespace {

using PU = CMOXCLIParseUtils;

// Sends a request whose reply carries only a status.
// -c: the comment, marked given (a bad one too).
CMOXCLIOption CommentOption(CZQString& comment, bool& given, CZQString& message) {
    // The handler keeps references, so the comment, the flag and the message buffer must outlive
    // the option table. The callers pass members and a local of Parse, which last until
    // ParseOptionTable returns.
    return {'c', [&comment, &given, &message](const CZQString& value) {
                // Set before the text is parsed, so the flag answers whether -c was used and not
                // whether its comment was usable. Parse reads it afterwards to decide whether to
                // prompt.
                given = true;
                return PU::ParseComment(value, comment, message);
            }};
}

// The first character of standard input that is not blank; 0 at its end.
char ReadAnswerFromInput() {
    // Taking one byte per read consumes no more input than the answer needs: for "  yes" the two
    // blanks are skipped, 'y' is returned and "es" stays unread. Empty lines count as blank too,
    // so pressing Enter alone does not answer the question; the loop keeps waiting.
    char c = 0;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, &c, 1);
        // A read error gives -1 and the end of input gives 0; both come back as the character 0,
        // which matches no answer letter.
        if (n != 1) return 0;
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return c;
    }
}

}  // namespace

// ---------------------------------------------------------------- lsmainline

const char* const CMOXCLILsbaserepository::kUsage =
    "tmox lsmainline [-i] [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath]\n"
    " [+u]\n\nShortcut command: lml\n";
const char* const CMOXCLILsbaserepository::kPurpose = "Display a list of all mainline branches.";
const char* const CMOXCLILsbaserepository::kEntries =
    "-i:   Include inactive mainline branches.\n"
    "-h:   Display online help for this command.\n";

CMOXCLILsbaserepository::CMOXCLILsbaserepository() { RetrieveClientOptions(); }

CMOXCLILsbaserepository::~CMOXCLILsbaserepository() = default;

bool CMOXCLILsbaserepository::Parse(const CZQStringList& list) {
    // Items 1 and 2 are the program and the command name, so a plain "tmox lsmainline" has nothing
    // to parse and lists with the members as they are.
    if (list.GetCount() < 3) return true;
    BeginParse("lsmainline");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    return ParseOptionTable(list, 3,
                            {OptCall('i',
                                     [this](const CZQString& value) {
                                         return PU::ParseBoolOption2(value, "include inactive", m_includeInactive,
                                                                     m_message);
                                     })},
                            [this](const CZQString& word) {
                                // This command takes options only, so the first plain word ends
                                // the parse with an error.
                                m_message.Append("Unknown argument: ");
                                m_message.Append(word);
                                m_message.Append(".\n");
                                return false;
                            },
                            help, kUsage);
}

bool CMOXCLILsbaserepository::ProcessCommand() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CZQStringList> names;
    // The -i flag goes with the request, so the choice of mainlines is made in the reply and the
    // loop below prints the names unfiltered.
    const CMOXResult listed = MOXGetMainlineNames(channel, m_includeInactive, names);
    if (!listed.Ok()) {
        m_lastCommandStatus = listed.status;
        // A failed request is reported as an error with the reply's own text after this line. The
        // same words further down stand for a request that worked and found nothing.
        m_message = "No mainline branches.\n";
        m_message.Append(listed.TextOrDefault());
        return false;
    }
    // A missing list and an empty one are treated alike: the answer is ordinary output and the
    // command succeeds.
    if (!names || names->GetCount() == 0) {
        m_helpOut.Append("No mainline branches.\n");
        return true;
    }
    // Positions in the list start at 1, and the null pointer returned past the last name ends the
    // loop. Starting at 0 would not fit this indexing.
    for (uint32_t i = 1; const CZQString* name = names->GetStringAt(i); ++i) AddMainlineToResults(*name);
    return true;
}

void CMOXCLILsbaserepository::AddMainlineToResults(const CZQString& name) {
    m_helpOut.Append(name);
    m_helpOut.Append("\n");
}

// ---------------------------------------------------------------- mkmainline

const char* const CMOXCLIMkbaserepository::kUsage =
    "tmox mkmainline MainlineName [-ccComment|-cpCommentPath|-c-] [-s] [-h] \n"
    " [-lConnectionID] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: mml\n";
const char* const CMOXCLIMkbaserepository::kPurpose = "Create a new mainline branch.";
const char* const CMOXCLIMkbaserepository::kEntries =
    "MainlineName: New mainline branch name.\n" TMOX_CLI_COMMENT_ENTRY
    "-s:   Enable case-sensitive file and repository names. Enable it only if all\n"
    "      users access the branch using a case-sensitive client.\n"
    "-h:   Display online help for this command.\n"
    "-l:   RDBMS connection ID of the location in which the mainline and its\n"
    "      files are created. The default is 0, the server database location.\n";

CMOXCLIMkbaserepository::CMOXCLIMkbaserepository() { RetrieveClientOptions(); }

CMOXCLIMkbaserepository::~CMOXCLIMkbaserepository() = default;

bool CMOXCLIMkbaserepository::Parse(const CZQStringList& list) {
    BeginParse("mkmainline");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    const CZQString* first = FirstWord(list, help, kUsage,
                                       "The first input parameter must be a new mainline branch name.\n");
    if (!first) return false;
    // The name is stored here, from the word FirstWord found, and the option table then starts at
    // item 4, just behind it. That is why this command needs no word handler of its own, unlike
    // rmmainline.
    if (!PU::ParseRepository(*first, "mainline branch", m_mainline, m_message)) return FailParse(kUsage, false);
    bool commentGiven = false;
    if (!ParseOptionTable(list, 4,
                          {
                              CommentOption(m_comment, commentGiven, m_message),
                              OptCall('l',
                                      [this](const CZQString& value) {
                                          long number = 0;
                                          if (!PU::ParseLongNumber(value, "RDBMS connection ID", number, m_message))
                                              return false;
                                          // Stored only after the number has parsed, so a bad -l
                                          // value leaves m_connectionId unchanged and fails the
                                          // whole parse.
                                          m_connectionId = static_cast<uint32_t>(number);
                                          return true;
                                      }),
                              OptCall('s',
                                      [this](const CZQString& value) {
                                          return PU::ParseBoolOption2(value, "case-sensitive", m_caseSensitive,
                                                                      m_message);
                                      }),
                          },
                          WordHandler(), help, kUsage))
        return false;
    // The prompt comes after the whole option table has been accepted, so a mistyped option fails
    // before the user is asked to write a comment. Any form of -c, "-c-" included, suppresses the
    // prompt.
    if (!commentGiven && !PromptForComment("mkmainline", m_comment)) return false;
    return true;
}

// Tests the comment as Parse left it, whether it came from -c or from the prompt, and passes
// m_message along for the error text.
bool CMOXCLIMkbaserepository::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    return CommentLongEnough(m_comment, minimum, m_message);
}

bool CMOXCLIMkbaserepository::ProcessCommand() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CZQStringList> names;
    // Whether to ask for confirmation depends on this list, so a failed listing stops the command
    // before anything is created. Inactive mainlines are not requested and therefore do not
    // trigger the question.
    if (!CheckResult(MOXGetMainlineNames(channel, false, names))) return false;
    // The first mainline is created without a question; the warning concerns only a second or
    // later one.
    if (names && names->GetCount() > 0) {
        vrcerr << "A mainline branch already exists. You cannot search, branch, promote, and \n";
        vrcerr << "rebase across mainline branches.\n";
        vrcerr << "Are you sure you want to create a new mainline branch? [Y/N]: ";
        // The prompt ends without a line end and the next step blocks on input, so it is flushed
        // to be visible while the user is deciding.
        vrcerr.flush();
        // The end of input answers no.
        const char answer = ReadAnswerFromInput();
        // Only the first nonblank character counts: "yes" and "Y" go on, while "n", any other
        // character and the end of input decline. Declining returns false without touching
        // m_lastCommandStatus, since no request has failed.
        if (answer != 'y' && answer != 'Y') {
            m_message.Append("\nNew mainline branch is not created.\n");
            return false;
        }
    }
    CMOXMainlineAddition addition;
    addition.mainline = m_mainline;
    addition.comment = m_comment;
    addition.caseSensitive = m_caseSensitive;
    addition.connectionId = m_connectionId;
    // Marks a new mainline. The same request type with this flag set restores one that an RDBMS
    // connection already holds, as SendAdd does for addexistingmainline.
    addition.existing = false;
    const CMOXResult added = MOXAddMainline(channel, addition);
    if (added.Ok()) return true;
    m_lastCommandStatus = added.status;
    m_message.Append("Error creating mainline branch: ");
    m_message.Append(added.TextOrDefault());
    return false;
}

// ---------------------------------------------------------------- rmmainline

const char* const CMOXCLIRmbaserepository::kUsage =
    "tmox rmmainline MainlineName [-ccComment|-cpCommentPath|-c-] [-h] \n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: rml\n";
const char* const CMOXCLIRmbaserepository::kPurpose = "Remove a mainline branch.";
const char* const CMOXCLIRmbaserepository::kEntries =
    "MainlineName: Mainline branch to remove.\n" TMOX_CLI_COMMENT_ENTRY
    "-h:   Display online help for this command.\n";

CMOXCLIRmbaserepository::CMOXCLIRmbaserepository() { RetrieveClientOptions(); }

CMOXCLIRmbaserepository::~CMOXCLIRmbaserepository() = default;

bool CMOXCLIRmbaserepository::Parse(const CZQStringList& list) {
    BeginParse("rmmainline");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    const CZQString* first = FirstWord(list, help, kUsage,
                                       "The first input parameter must be an existing mainline branch.\n");
    if (!first) return false;
    bool commentGiven = false;
    // Parsing starts at item 3 again, so the word FirstWord found is also the first one the word
    // handler sees, and it is stored there. FirstWord serves here only to make sure that a name is
    // present.
    if (!ParseOptionTable(list, 3, {CommentOption(m_comment, commentGiven, m_message)},
                          [this](const CZQString& word) {
                              // An empty m_mainline means no name has been taken yet. With
                              // "rmmainline A B", A is stored and B finds the member filled and is
                              // refused.
                              if (!m_mainline.IsEmpty()) {
                                  m_message.Append("Too many mainline branches.\n");
                                  return false;
                              }
                              return PU::ParseRepository(word, "mainline branch", m_mainline, m_message);
                          },
                          help, kUsage))
        return false;
    if (!commentGiven && !PromptForComment("rmmainline", m_comment)) return false;
    // The question names the mainline, so it can only be built once the option table has stored
    // it.
    std::string question = "This will remove the ";
    question += std::string(m_mainline.GetSafeStringPtr(), m_mainline.GetLength());
    question += " mainline branch.\nAre you sure you want to continue? [Y/N]";
    // This is the only confirmation: ProcessCommand sends the removal without asking again, so
    // code that skips Parse also skips the question.
    if (!PU::PromptForConfirmation(question.c_str())) {
        // The assignment replaces whatever text was there, leaving just the note that nothing was
        // removed.
        m_message = "Mainline branch ";
        m_message.Append(m_mainline);
        m_message.Append(" not removed.\n");
        return false;
    }
    return true;
}

bool CMOXCLIRmbaserepository::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    return CommentLongEnough(m_comment, minimum, m_message);
}

bool CMOXCLIRmbaserepository::ProcessCommand() {
    CMOXCLITransferChannel channel;
    return CheckResult(MOXRemoveMainline(channel, m_mainline, m_comment));
}

// ---------------------------------------------------------------- addexistingmainline

const char* const CMOXCLIAddBaseRepository::kUsage =
    "tmox addexistingmainline [ConnectionName [MainlineName]] [-h]\n"
    " [-dNonRDBMSDatabaseDirectory] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: aeml\n";
const char* const CMOXCLIAddBaseRepository::kPurpose = "Restore an existing mainline branch and make it active again.";
const char* const CMOXCLIAddBaseRepository::kEntries =
    "ConnectionName: Name of existing RDBMS connection that contains the mainline.\n"
    "                When not given, the configured connections are listed.\n"
    "MainlineName:   Name of mainline to add. When not given, the mainlines of\n"
    "                the connection are listed.\n"
    "-h:   Display online help for this command.\n"
    "-d:   Tavrin MOX Server directory where a non-RDBMS mainline was created.\n"
    "      Not valid with ConnectionName or MainlineName. Non-RDBMS mainlines\n"
    "      must be converted to RDBMS before they are available.\n";

CMOXCLIAddBaseRepository::CMOXCLIAddBaseRepository() { RetrieveClientOptions(); }

CMOXCLIAddBaseRepository::~CMOXCLIAddBaseRepository() = default;

bool CMOXCLIAddBaseRepository::Parse(const CZQStringList& list) {
    BeginParse("addexistingmainline");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    return ParseOptionTable(
        list, 3, {OptRepository('d', "existing mainline branch location", m_directory, false)},
        [this](const CZQString& word) {
            // Words are taken by position: the first fills the connection name, the second the
            // mainline name, and a third is an error. A member that is still empty marks the
            // position as open.
            if (m_connectionName.IsEmpty()) return PU::ParseString(word, "ConnectionName", m_connectionName, m_message);
            if (m_mainline.IsEmpty()) return PU::ParseString(word, "MainlineName", m_mainline, m_message);
            m_message.Append(kTooManyArguments);
            return false;
        },
        help, kUsage);
}

// Serves both ways of restoring. A mainline held by a connection is sent with its name, the
// connection name and existingInRDBMS 1; a server directory is sent with "/" as the name, no
// connection and 0.
bool CMOXCLIAddBaseRepository::SendAdd(const CZQString& mainline, const CZQString& directory,
                                       const CZQString& connection, uint8_t existingInRDBMS) {
    CMOXMainlineAddition addition;
    addition.mainline = mainline;
    addition.directory = directory;
    addition.connectionName = connection;
    addition.existing = existingInRDBMS != 0;
    CMOXCLITransferChannel channel;
    const CMOXResult added = MOXAddMainline(channel, addition);
    if (added.Ok()) return true;
    const uint8_t status = added.status;
    // The warning case also returns false, so the result alone does not say whether the mainline
    // was added. A caller that must tell the two apart has to look at this status.
    m_lastCommandStatus = status;
    // 109: added, but security overrides of groups that no longer exist
    // were dropped.
    m_message = status == kCmdStatusSecurityOverridesRemoved ? "Warning: "
                                                             : "Error adding existing mainline branch: ";
    m_message.Append(added.TextOrDefault());
    return false;
}

// Used when a connection is named without a mainline. Showing the choices counts as success,
// although nothing is added; an empty list prints just the heading.
bool CMOXCLIAddBaseRepository::DisplayValidMainlineNames() {
    CMOXCLITransferChannel channel;
    CZQStringList available;
    const CMOXResult listed = MOXGetAvailableMainlines(channel, m_connectionName, available);
    if (listed.Ok()) {
        m_helpOut.Append("You must specify an existing mainline to add.\nAvailable mainlines:\n");
        for (uint32_t i = 1; const CZQString* name = available.GetStringAt(i); ++i) {
            m_helpOut.Append(*name);
            m_helpOut.Append("\n");
        }
        return true;
    }
    // Noted before the fallback below. If the connections are then listed successfully, this
    // status stays in place; if that listing fails as well, its own status replaces it.
    m_lastCommandStatus = listed.status;
    // No such connection: the connections are listed instead.
    if (listed.status == kCmdStatusRecordNotFound) return DisplayValidConnectionNames(listed.TextOrDefault());
    m_message = "Error displaying available mainlines: ";
    m_message.Append(listed.TextOrDefault());
    return false;
}

// The text in earlierErrors comes from a failed mainline lookup, or is empty when no connection
// was named at all. It is shown only if this listing fails too; otherwise the list of connections
// stands in for it.
bool CMOXCLIAddBaseRepository::DisplayValidConnectionNames(const CZQString& earlierErrors) {
    CMOXCLITransferChannel channel;
    CZQDbRDBMSConnectionList connections;
    const CMOXResult listed = MOXGetRDBMSConnections(channel, connections);
    if (!listed.Ok()) {
        m_lastCommandStatus = listed.status;
        m_message = "Error displaying available connections: ";
        // The earlier text gets a line end of its own, so the two reasons do not run together.
        if (!earlierErrors.IsEmpty()) {
            m_message.Append(earlierErrors);
            m_message.Append("\n");
        }
        m_message.Append(listed.TextOrDefault());
        return false;
    }
    m_helpOut.Append("You must specify an RDBMS connection to add the mainline from.\nAvailable connections:\n");
    // Positions run from 1 up to and including the count.
    for (uint32_t i = 1; i <= connections.GetCount(); ++i) {
        m_helpOut.Append(connections.FetchDbRDBMSConnectionAt(i)->GetConnectionSourceString(true));
        m_helpOut.Append("\n");
    }
    return true;
}

bool CMOXCLIAddBaseRepository::ProcessCommand() {
    // The order of these tests decides the action: both names add the mainline, a connection alone
    // lists its mainlines, a directory alone adds from it, and nothing lists the connections. The
    // directory is looked at only when no connection is named.
    if (!m_connectionName.IsEmpty() && !m_mainline.IsEmpty())
        return SendAdd(m_mainline, CZQString(), m_connectionName, 1);
    if (!m_connectionName.IsEmpty()) return DisplayValidMainlineNames();
    if (!m_directory.IsEmpty()) return SendAdd(CZQString("/"), m_directory, CZQString(), 0);
    return DisplayValidConnectionNames(CZQString());
}

// ---------------------------------------------------------------- exportrepository

const char* const CMOXCLIExportRepository::kUsage =
    "tmox exportrepository DestinationName [-lConnectionID|-dDestRepository] \n"
    " [-bSourceBranch] [-pSourceRepository] [-ccComment|-cpCommentPath|-c-] [-h]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: er\n";
const char* const CMOXCLIExportRepository::kPurpose =
    "Export a repository from a mainline to a new or existing mainline.";
const char* const CMOXCLIExportRepository::kEntries =
    "DestinationName: Name of the new mainline or existing branch.\n"
    "-l:   RDBMS connection ID of the location in which a new mainline is\n"
    "      created. The default is 0, the server database location. This option\n"
    "      can not be used with -d.\n"
    "-d:   Full destination repository path on the existing branch named by\n"
    "      DestinationName. This option can not be used with -l.\n"
    "-b:   Branch that contains the item to export. The default is the branch of\n"
    "      the current working directory.\n"
    "-p:   Full source repository path. The default is the repository of the\n"
    "      current working directory.\n" TMOX_CLI_COMMENT_ENTRY
    "-h:   Display online help for this command.\n";

CMOXCLIExportRepository::CMOXCLIExportRepository() { RetrieveClientOptions(); }

CMOXCLIExportRepository::~CMOXCLIExportRepository() = default;

bool CMOXCLIExportRepository::Parse(const CZQStringList& list) {
    BeginParse("exportrepository");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    const CZQString* first = FirstWord(list, help, kUsage,
                                       "The first input parameter must be an existing branch or a new mainline name.\n");
    if (!first) return false;
    if (!PU::ParseString(*first, "DestinationName", m_destination, m_message)) return FailParse(kUsage, false);
    // Copied with its explicit length for the searches below, which run before the options are
    // read, so a bad name is reported ahead of any option error.
    const std::string name(m_destination.GetSafeStringPtr(), m_destination.GetLength());
    if (name.find(':') != std::string::npos) {
        m_message.Append("Branch name cannot contain colon character.\n");
        return FailParse(kUsage, false);
    }
    if (name.find('"') != std::string::npos) {
        m_message.Append("Branch name cannot contain double quote character.\n");
        return FailParse(kUsage, false);
    }
    // The values alone cannot show whether an option was used: "-l0" and no -l at all can both end
    // with connection 0. The flags keep that apart for the checks after the table.
    bool connectionGiven = false, destinationGiven = false, commentGiven = false;
    if (!ParseOptionTable(list, 4,
                          {
                              OptBranch('b', m_sourceBranch),
                              CommentOption(m_comment, commentGiven, m_message),
                              OptCall('d',
                                      [&](const CZQString& value) {
                                          destinationGiven = true;
                                          return PU::ParseRepository(value, "Destination Repository",
                                                                     m_destinationRepository, m_message);
                                      }),
                              OptCall('l',
                                      [&](const CZQString& value) {
                                          long number = 0;
                                          if (!PU::ParseLongNumber(value, "RDBMS Connection ID", number, m_message))
                                              return false;
                                          connectionGiven = true;
                                          m_connectionId = static_cast<uint32_t>(number);
                                          return true;
                                      }),
                              OptRepository('p', "Source Repository", m_sourceRepository),
                          },
                          WordHandler(), help, kUsage))
        return false;
    // Tested after the whole table because the two options can come in either order. They exclude
    // each other since -l places a new mainline and -d points into an existing branch.
    if (connectionGiven && destinationGiven) {
        m_message.Append("Not allowed to specify both -l and -d options.\n");
        return false;
    }
    // With neither option the command creates a new mainline in the default location, 0. With -d
    // the member is left alone, and ProcessCommand tells the two cases apart by comparing it with
    // kNoConnection.
    if (!connectionGiven && !destinationGiven) m_connectionId = 0;
    if (!commentGiven && !PromptForComment("exportrepository", m_comment)) return false;
    return true;
}

bool CMOXCLIExportRepository::ProcessCommand() {
    // The reasons found further down follow this prefix, so they must be appended; assigning to
    // m_message would drop it.
    m_message.Append("exportrepository error: ");
    // With both -b and -p given, the working directory is not consulted, so the command can run
    // from anywhere. If either is missing, the current directory has to be a working directory
    // that can supply it.
    if ((m_sourceBranch.IsEmpty() || m_sourceRepository.IsEmpty()) &&
        !IsCurrentDirWorkingDirFor(m_sourceBranch, m_sourceRepository))
        return false;
    CZQString repository = m_sourceRepository;
    if (repository.IsEmpty()) {
        CZQString fileName;
        // On failure the name is cleared, so a partly filled value cannot go on; the empty check
        // below then reports it.
        if (!DistributeServerFileAndRepoNames(CZQString(), CZQString(), repository, fileName)) repository = CZQString();
    }
    // Trailing separators of both kinds are cut: "Main/src//" becomes "Main/src". The size test
    // keeps a lone "/" from being cut down to an empty path, which would be reported as missing.
    std::string trimmed(repository.GetSafeStringPtr(), repository.GetLength());
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
    repository = CZQString::fromUTF8(trimmed.c_str());
    if (repository.IsEmpty()) {
        m_message.Append("Cannot find repository information.\n");
        return false;
    }
    // The branch is looked for in three places in turn: -b, then the working directory, then the
    // mainline taken from the repository path. The last one needs the repository, which is why
    // that is settled first.
    CZQString branch = m_sourceBranch;
    if (branch.IsEmpty() && !DistributeServerFileAndBranchNames(CZQString(), CZQString(), branch, nullptr))
        branch = CZQString();
    if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(repository, branch);

    CMOXRepositoryExport exported;
    exported.destination = m_destination;
    exported.sourceBranch = branch;
    exported.sourceRepository = repository;
    exported.comment = m_comment;
    // Compared with kNoConnection and not with 0, because 0 is a real location, the server
    // database. So "-l0" and the default both create a mainline.
    const bool newMainline = m_connectionId != kNoConnection;
    // Only one of the two targets is filled in. It also decides how the destination name is meant:
    // as a new mainline with a connection, or as an existing branch with a repository path.
    if (newMainline)
        exported.connectionId = m_connectionId;
    else
        exported.destinationRepository = m_destinationRepository;
    CMOXCLITransferChannel channel;
    const CMOXResult done = MOXExportRepository(channel, exported);
    if (done.Ok()) return true;
    const uint8_t status = done.status;
    m_lastCommandStatus = status;
    // One status covers both kinds of name clash, so the wording is chosen by what was being
    // created. For other failures the text of the reply is used.
    if (status == kCmdStatusRepositoryAlreadyExists)
        m_message.Append(newMainline ? "Mainline branch already exists."
                                     : "A repository with the same name already exists in the destination "
                                       "repository.");
    else
        m_message.Append(done.TextOrDefault());
    return false;
}
