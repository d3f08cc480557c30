/*
 * Lists repositories and files of a server branch and sets each file against its copy in the local
 * working folder. Parse fills the members from the command line, ProcessCommand turns them into
 * either a plain listing or a rule-based search, and ProcessResult prints the reply. The reply is
 * read as a sequence in which a repository row sets the folder, metadata cache and cloaked state
 * for the file rows after it, so rows must be handled in order. Check-ins left in a folder's
 * journal are taken up before that folder's files are examined. Trouble met while printing does
 * not stop the listing; it is recorded in member flags that turn the command's result to false.
 */
#include "cli/CMOXCLILs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLIProgress.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXItemValues.h"
#include "comms/CMOXListingValues.h"
#include "comms/CMOXLocalCopy.h"
#include "comms/CMOXLocalFiles.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/files/ZQTempJournal.h"
#include "foundation/text/ZQShownName.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "records/CMOXWorkingDirList.h"
#include "records/CRepositoryFile.h"

// Parse puts this text at the head of the full help and also passes it alone as the short usage.
// AddNoRepositoryMessage prints it too, so a changed option has to be reflected here as well as in
// the descriptions.
const char* const CMOXCLILs::kUsage =
    "tmox ls [Item] [-bBranch] [-cFieldID:FieldValue] [-fFilterName]\n"
    " [-h] [-pRepository] [-r] [-eEventText] [-aEventType] [-lLabelText]\n"
    " [-m[F|E|L|FEL]] [-x[F|E|L|FEL]] [-uCheckoutUser] [-v] [-w] [-s[c|i|m|o|u]]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

// First half of the long help. Parse appends it directly to kUsage and follows it with
// kDescription2, so the line breaks at both ends form the joints between the parts.
const char* const CMOXCLILs::kDescription1 =
    "\n"
    "Description:\n"
    "Display repository or file information including working directory file status,\n"
    "type, and last check in date. Optionally include local and server file\n"
    "version information. If Item is a repository, all files and subrepositories\n"
    "are displayed. If Item is not a valid repository, it is assumed to be a regular\n"
    "expression used to search for file names.\n"
    "\n"
    "Item: File or repository to view information for. Enter / to use the repository\n"
    "      specified in -p or the default working directory repository. Use quotes \n"
    "      in Unix if Item includes wildcard characters.\n"
    "-a:   Action to search for. Default is AllChanges.\n"
    "      Actions include: AddToRepository, AddToBranch, AddFromBranch,\n"
    "       AttachToIssue, AttachToTestCase, AttachToRequirement, AttachToExternal,\n"
    "       BreakShare, CheckIn, Duplicate, FileDestroyed, FileMoved, FileRenamed,\n"
    "       Label, Promote, PromoteFrom, Rebase, RebaseWithMerge, Remove,\n"
    "       RepoDestroyed, RepoMoved, RepoRenamed, Restore, Share, RollbackFile,\n"
    "       RollbackRebase, and RollbackPromote.\n"
    "-b:   Branch that contains the files or repository.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-c:   Custom field ID and value to search for. Use lscustomfield to find the\n"
    "      field ID. DateTime field format: yyyymmddhh:mm:ss.\n"
    "-e:   Comment to search for.\n"
    "-f:   Filter to use for search.\n"
    "-h:   Display online help for this command.\n"
    "-l:   Label to search for.\n"
    "-m:   Perform a case-sensitive search:\n"
    "         F: Case-sensitive search on a file name.\n"
    "         E: Case-sensitive search on a comment.\n"
    "         L: Case-sensitive search on a label.\n"
    "-p:   Full path to the repository, including parent repositories.\n";

// Second half of the long help, starting in the middle of the option list. The TMOX_CLI_ names are
// merged by literal concatenation and must therefore expand to string literals.
const char* const CMOXCLILs::kDescription2 =
    "-r:   Recursively display a list of all files and subrepositories.\n"
    "-s:   File status to search for.\n"
    "         c: Current\n"
    "         i: Missing\n"
    "         m: Modified\n"
    "         o: Old\n"
    "         u: Unknown\n"
    "-u:   Username that the files or repository are checked out to.\n"
    "      Enter * for all users.\n"
    "-v:   Display file version information. Local file version information is only\n"
    "      displayed when it is different from the server version and is appended\n"
    "      after the file status separated with '#'. Server file version is displayed\n"
    "      in a separate column.\n"
    "-w:   Display working directories.\n"
    "-x:   Interpret search criteria as a regular expression:\n"
    "         F: Interpret the file name as a regular expression.\n"
    "         E: Interpret the comment as a regular expression.\n"
    "         L: Interpret the label as a regular expression.\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION "\n" TMOX_CLI_HELP_UNICODE_OPTION
    "\n"
    "Examples:\n"
    "      tmox ls              Display information for the default working\n"
    "                            directory repository.\n"
    "      tmox ls SubProject/  Display information for the SubProject subrepository\n"
    "                            in the default working directory repository.\n"
    "      tmox ls file.txt     Display file information for file.txt.\n"
    "      tmox ls -simou       Display information for files that do not have a\n"
    "                            Current status.\n";

namespace {

using CMOXCLIPathUtils::Exists;
using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::Z;

// Characters of UTF-8 text (continuation bytes do not count).
size_t CharCount(const std::string& s) {
    // Counts code points, not bytes or screen columns. "é" is stored as C3 A9; A9 & C0 gives 80,
    // so only C3 is counted and the result is 1. A combining mark or a double-width character also
    // counts as one.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A value longer than the width is written whole, not cut. The n < width test also keeps the
// unsigned subtraction from wrapping to a huge count.
void PadRight(std::string& out, const std::string& value, size_t width) {
    out += value;
    const size_t n = CharCount(value);
    if (n < width) out.append(width - n, ' ');
}

// Same rule as PadRight, with the blanks placed in front; a width of 0 simply appends the value.
void PadLeft(std::string& out, const std::string& value, size_t width) {
    const size_t n = CharCount(value);
    if (n < width) out.append(width - n, ' ');
    out += value;
}

// The search resumes behind the inserted text, so a replacement that contains the search text is
// not replaced again. The search text must not be empty, because an empty string is found at every
// position.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
}

// Folds ASCII letters only and leaves other bytes alone, so UTF-8 text stays intact and the result
// does not depend on the locale.
std::string Folded(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

CMOXCLILs::CMOXCLILs() { RetrieveClientOptions(); }

CMOXCLILs::~CMOXCLILs() = default;

// The returned strings are literals, so callers need not free or copy them. Codes without a case,
// 0 and 1 among them, give "unknown". Texts such as "text (cr/lf)" are wider than the 7-character
// column in AppendFileLine and push the date to the right.
const char* CMOXCLILs::FileTypeText(int32_t type) {
    switch (type) {
        case 2:
            return "text";
        case 3:
            return "binary";
        case 4:
            return "Mac bin";
        case 5:
            return "utf8";
        case 6:
            return "utf16";
        case 7:
            return "symlink";
        case 8:
            return "text (cr/lf)";
        case 9:
            return "text (lf)";
        case 10:
            return "utf8 (cr/lf)";
        case 11:
            return "utf8 (lf)";
        default:
            return "unknown";
    }
}

// Turns a slash that stands at the edge of a blank-separated word into a wildcard, while a slash
// inside a word stays. "src/ /lib" first becomes "src* /lib" and then "src* *lib"; "src/lib" is
// returned unchanged. Unless the item is a regular expression, ProcessCommand has already removed
// its leading slashes.
CZQString CMOXCLILs::RewriteSearchItem(const CZQString& item) {
    std::string s = Std(item);
    if (s == "/") return CZQString("*");
    ReplaceAll(s, "/ ", "* ");
    ReplaceAll(s, " / ", " * ");
    ReplaceAll(s, " /", " *");
    return Z(s);
}

// Lays out one file row and appends it to out. A null version leaves that column out altogether.
// Widths are minimums measured in characters, so a long value shifts what follows instead of being
// cut.
void CMOXCLILs::AppendFileLine(CZQString& out, const CZQString& name, const CZQString& status,
                               const CZQString* version, int32_t type, const CZQString& date) {
    const std::string n = Std(name);
    const size_t nameChars = CharCount(n);
    std::string line = " ";
    PadRight(line, n, 31);
    line += "  ";
    // A long name borrows room from the status column so that the two together still fill 46
    // characters. A name of 31 or fewer leaves 15 for the status, and one of 40 leaves 46 - 40 =
    // 6. From 46 on the width is 0, which also avoids an unsigned underflow.
    PadLeft(line, Std(status), nameChars <= 31 ? 15 : (nameChars < 46 ? 46 - nameChars : 0));
    line += "  ";
    if (version) {
        line += Std(*version);
        line += "  ";
    }
    PadLeft(line, FileTypeText(type), 7);
    line += "  ";
    PadLeft(line, Std(date), 19);
    line += "\n";
    out.Append(line.c_str());
}

bool CMOXCLILs::Parse(const CZQStringList& list) {
    // With fewer than three entries there are no options or item to read, so the members keep
    // their defaults and ProcessCommand falls back on the working directory.
    if (list.GetCount() < 3) return true;
    BeginParse("ls");
    using PU = CMOXCLIParseUtils;
    // Each entry ties an option letter to the member it fills, either directly or through a lambda
    // that parses the value. The -s letters are stored here as plain text and interpreted only in
    // ProcessResult.
    const std::vector<CMOXCLIOption> options = {
        OptOwnText('a',
                   [this](const CZQString& value, CZQString& error) {
                       // Parsed into a local so that a refused value leaves m_eventType untouched.
                       // Zero in that member means that no event type was asked for.
                       int32_t type = 0;
                       if (!PU::ParseEventType(value, type, error)) return false;
                       m_eventType = type;
                       return true;
                   }),
        OptBranch('b', m_branch),
        OptOwnText('c',
                   [this](const CZQString& value, CZQString& error) {
                       // The ID is taken over only when the whole value parses. BuildRules and
                       // ProcessCommand treat a nonzero ID as the sign that -c was given.
                       int32_t id = 0;
                       if (!PU::ParseCustomFieldValue(value, id, m_customFieldValue, error)) return false;
                       m_customFieldId = static_cast<uint32_t>(id);
                       return true;
                   }),
        OptOwnText('e', [this](const CZQString& value, CZQString& error) {
            return PU::ParseEventExpression(value, m_commentText, error);
        }),
        OptText('f', "filtername", m_filterName),
        OptOwnText('l', [this](const CZQString& value, CZQString& error) {
            return PU::ParseLabelExpression(value, m_labelText, error);
        }),
        OptOwnText('m',
                   [this](const CZQString& value, CZQString& error) {
                       // One parser serves both -m and -x: it sets separate flags for file name,
                       // comment and label, and only the option name passed for its messages
                       // differs.
                       return PU::ParseMatchCaseOption(value, "MatchCase", m_caseSensitiveFileName,
                                                       m_caseSensitiveComment, m_caseSensitiveLabel, error);
                   }),
        OptRepository('p', "repository", m_repository),
        OptYesNo('r', "recursive", m_recursive),
        OptText('s', "status search", m_statusLetters),
        OptOwnText('u',
                   [this](const CZQString& value, CZQString& error) {
                       // Only the user name matters here; the other results are required by the
                       // parser's signature and are thrown away.
                       bool sso = false, exAuth = false;
                       CZQString folder;
                       return PU::ParseUser(value, m_checkoutUser, nullptr, sso, exAuth, folder, error);
                   }),
        OptYesNo('v', "version", m_showVersions),
        OptYesNo('w', "symlink", m_showWorkingDirs),
        OptOwnText('x',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseMatchCaseOption(value, "ParseAsRegularExp", m_regexFileName, m_regexComment,
                                                       m_regexLabel, error);
                   }),
    };
    // One item: a later one is refused while the first one holds a name.
    const WordHandler item = [this](const CZQString& word) {
        if (!m_item.IsEmpty()) {
            m_message.Append("Too many files or repositories.\n");
            return false;
        }
        CZQString error;
        if (PU::ParseRepository(word, "file/repository", m_item, error, false)) return true;
        m_message.Append(error.GetSafeStringPtr());
        return false;
    };
    return ParseOptionTable(list, 3, options, item, std::string("\nSyntax:\n") + kUsage + kDescription1 + kDescription2,
                            kUsage);
}

// Builds the rule for -c, whose class depends on the field's type on the server. The result is a
// new object that the caller must take over. Null comes back when the definitions cannot be
// obtained, the ID is unknown or the type has no case; BuildRules then adds nothing for -c.
CMOXRule* CMOXCLILs::MakeCustomFieldRule() {
    // A failed lookup keeps its status as the command's last status and
    // drops the rule.
    if (!GetCustomFieldDefinitions() && !RetrieveCustomFieldDefinitions()) return nullptr;
    // Read again after the check above, since the definitions may only just have been retrieved.
    const CMOXCustomFieldList* fields = GetCustomFieldDefinitions();
    const CMOXCustomField* field = fields ? fields->FindCustomFieldWithFieldID(m_customFieldId) : nullptr;
    if (!field) return nullptr;
    const uint32_t id = m_customFieldId;
    switch (field->GetType()) {
        case kMOXCustomFieldTypeText: {
            // The -m and -x switches cover file name, comment and label only, so a custom text
            // field is matched without regard to case and not as a regular expression.
            auto* rule = new CMOXTextRule(id);
            rule->m_pattern = m_customFieldValue;
            rule->m_does = 1;
            rule->m_regularExpression = 0;
            rule->m_matchCase = 0;
            return rule;
        }
        case kMOXCustomFieldTypeInteger: {
            auto* rule = new CMOXIntegerRule(id);
            // atoi stops at the first character that does not belong to the number: "42x" gives
            // 42, and text without leading digits gives 0.
            rule->m_value = std::atoi(m_customFieldValue.GetSafeStringPtr());
            return rule;
        }
        case kMOXCustomFieldTypeFloat: {
            auto* rule = new CMOXFloatRule(id);
            CZQString ignored;
            CMOXCLIParseUtils::ParseDouble(m_customFieldValue, "value", rule->m_value, ignored);
            return rule;
        }
        case kMOXCustomFieldTypeList: {
            auto* rule = new CMOXListFieldRule(id);
            rule->m_items.AddStringToList(m_customFieldValue);
            rule->m_modifier = 0;
            return rule;
        }
        case kMOXCustomFieldTypeMOXUser: {
            auto* rule = new CMOXUserRule(id);
            rule->m_userNames.AddStringToList(m_customFieldValue);
            rule->m_modifier = 0;
            return rule;
        }
        case kMOXCustomFieldTypeDateTime: {
            auto* rule = new CMOXDateTimeRule(id);
            CZQString ignored;
            CMOXCLIParseUtils::ParseTimeStamp(m_customFieldValue, rule->m_from, ignored);
            return rule;
        }
        case kMOXCustomFieldTypeCheckBox: {
            auto* rule = new CMOXCheckBoxRule(id);
            // Lowered in a copy so the member keeps what the user typed. "Checked" and "CHECKED"
            // set the rule to 1, and any other word sets it to 0.
            CZQString lower(m_customFieldValue);
            lower.MakeLower();
            rule->m_checked = lower == "checked" ? 1 : 0;
            return rule;
        }
        default:
            return nullptr;
    }
}

// Adds one rule for each criterion in use and none for an empty one, so the rule count tells the
// caller whether the filter is worth sending. The file name comes in as a parameter because
// ProcessCommand has by then split the repository part off the item.
void CMOXCLILs::BuildRules(CMOXNamedFilter& filter, const CZQString& fileName) {
    CMOXRuleList& rules = filter.Rules();
    if (m_customFieldId != 0) {
        if (CMOXRule* rule = MakeCustomFieldRule()) rules.AddRule(rule);
    }
    if (!fileName.IsEmpty()) {
        auto* rule = new CMOXTextRule(CMOXRule::kFieldFileName);
        rule->m_pattern = fileName;
        rule->m_does = 1;
        rule->m_regularExpression = m_regexFileName ? 1 : 0;
        rule->m_matchCase = m_caseSensitiveFileName ? 1 : 0;
        rules.AddRule(rule);
    }
    if (!m_labelText.IsEmpty()) {
        auto* rule = new CMOXLabelMatchRule();
        rule->m_fieldID = CMOXRule::kFieldLabel;
        rule->m_labelPattern = m_labelText;
        rule->m_does = 1;
        rule->m_regularExpression = m_regexLabel ? 1 : 0;
        rule->m_matchCase = m_caseSensitiveLabel ? 1 : 0;
        rules.AddRule(rule);
    }
    // Comment and event type share a single rule. With -a alone the rule lists one type; with -e
    // alone it takes all events and searches their comments; with both it searches the comments of
    // that one type.
    if (!m_commentText.IsEmpty() || m_eventType != 0) {
        auto* rule = new CMOXEventMatchRule();
        rule->m_fieldID = CMOXRule::kFieldEventType;
        if (m_eventType != 0) {
            rule->m_inList = 1;
            rule->m_eventTypes.AddUInt32(static_cast<uint32_t>(m_eventType));
        } else {
            rule->m_allEvents = 1;
        }
        if (!m_commentText.IsEmpty()) {
            rule->m_searchComments = 1;
            rule->m_commentDoes = 1;
            rule->m_regularExpression = m_regexComment ? 1 : 0;
            rule->m_matchCase = m_caseSensitiveComment ? 1 : 0;
            rule->m_commentPattern = m_commentText;
        }
        rules.AddRule(rule);
    }
    if (!m_checkoutUser.IsEmpty()) {
        auto* rule = new CMOXUserRule(CMOXRule::kFieldCheckedOutBy);
        // Either sign stands for every user, in which case the name list stays empty and the flag
        // alone decides.
        if (m_checkoutUser == "*" || m_checkoutUser == "/")
            rule->m_allUsers = 1;
        else
            rule->m_userNames.AddStringToList(m_checkoutUser);
        rules.AddRule(rule);
    }
    // Recursion is a property of the filter, not a rule. It does not raise the rule count, so -r
    // by itself does not cause the filter to be sent; the query carries its own copy.
    filter.m_recursive = m_recursive;
}

// Writes the complete message including its prefix, so the caller must clear m_message first. The
// syntax block is added only when no item was given.
void CMOXCLILs::AddNoRepositoryMessage() {
    m_message.Append("ls error: No repository specified in the working directory or on -p option.\n");
    if (m_item.IsEmpty()) AppendSyntaxBlock(kUsage);
}

// Settles repository, file name and branch in that order, since each step uses the result of the
// one before, then sends one request and hands the reply to ProcessResult. The members keep the
// user's input; the resolved values live in locals.
bool CMOXCLILs::ProcessCommand() {
    // With both -p and -b present the current directory is not consulted. If either is missing, it
    // has to pass as a working directory or the command ends here.
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository))
        return false;
    m_message = "ls error: ";
    std::string itemText = Std(m_item);
    // Backslashes count as path separators only in a plain item; in a regular expression they are
    // escapes and must survive. "\src\a.c" becomes "/src/a.c" and then "src/a.c".
    if (!m_regexFileName) {
        for (char& c : itemText)
            if (c == '\\') c = '/';
        const size_t first = itemText.find_first_not_of('/');
        // An item made up of slashes alone becomes empty, which stands for the repository itself.
        itemText.erase(0, first == std::string::npos ? itemText.size() : first);
    }
    CZQString item = Z(itemText);
    // Chooses between a search and a plain listing. The options -s, -u and -r do not count: -s is
    // applied to the rows after the reply has arrived, while -u and -r travel in the query in both
    // cases.
    const bool filtered = !item.IsEmpty() || !m_commentText.IsEmpty() || m_eventType != 0 ||
                          !m_labelText.IsEmpty() || m_customFieldId != 0 || !m_customFieldValue.IsEmpty() ||
                          !m_filterName.IsEmpty();
    // Done after the choice above and only for searches, because in a plain listing the slashes
    // are path separators.
    if (filtered) item = RewriteSearchItem(item);

    // Where the request looks: a regular expression is sent whole as the file
    // name (without -p the working directory's repository is searched);
    // otherwise the item is split against the repository.
    CZQString repository, file;
    if (m_regexFileName && !m_repository.IsEmpty()) {
        repository = m_repository;
        file = item;
    } else if (!DistributeServerFileAndRepoNames(m_repository, m_regexFileName ? CZQString() : item, repository,
                                                 file) ||
               repository.IsEmpty()) {
        // Drops the prefix set at the start, since the message added next brings its own.
        m_message.Empty(0);
        AddNoRepositoryMessage();
        return false;
    }
    // The split above was given an empty item for a regular expression, so the expression is put
    // in place here, whole and with its slashes.
    if (m_regexFileName) file = item;
    CZQString branch = m_branch;
    // Without a branch so far, the item is tried first and the mainline of the repository last.
    // Both calls work on the local copy and run only while it is still empty.
    if (branch.IsEmpty()) DistributeServerFileAndBranchNames(CZQString(), item, branch, nullptr);
    if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(repository, branch);

    const int32_t method = ComparisonMethodSetting();
    CMOXFileListQuery query(repository, branch, m_recursive);
    query.fileName = file;
    if (!m_checkoutUser.IsEmpty()) query.CheckedOutTo(m_checkoutUser);
    query.FifthFlag().SixthFlag(m_requestFlag);
    CMOXFileListing listing;
    CMOXResult listed;
    if (filtered) {
        // A search ticks the progress indicator while the server works.
        CMOXCLITransferChannel channel(CMOXCLIMessages::kSearchTicks);
        CMOXNamedFilter rules;
        // BuildRules may end up with no rule, for example when only -f was given. A null pointer
        // is then passed and the named filter alone drives the search.
        BuildRules(rules, query.fileName);
        listed = MOXSearchFileListing(channel, query, m_filterName, rules.Rules().GetCount() > 0 ? &rules : nullptr,
                                      listing);
    } else {
        CMOXCLITransferChannel channel;
        listed = MOXGetFileListing(channel, query, listing);
    }
    EmptyBuffers();
    if (listed.Ok()) {
        ProcessResult(&listing, filtered, branch, method);
        // The rows have been printed by now, but the command still reports failure if a folder was
        // refused, something other than a file stood in a file's place, or a check-in could not be
        // finished.
        return !m_folderRefused && !m_notAFile && !m_unfinished;
    }
    // A reply without its list, or a refusal without a status of its own, is
    // told as the general error in its default words.
    AddCommunicationMessage(listed.status, listed.wrongReply ? CZQString() : listed.text, query.repository, branch,
                            CZQString("ls error: "));
    return false;
}

// Lets the transfer engine complete the check-ins recorded in a folder's journal. ProcessResult
// calls it before comparing files, because finishing one can change what their status should be.
// Text from the engine goes to the listing and errors go to m_message.
void CMOXCLILs::FinishKilledCheckins(const CZQString& workDir, const CZQString& branch, const CZQString& repository) {
    // Only a folder with a journal can hold one.
    struct stat st;
    const std::string journal = Std(CMOXCLIPathUtils::TrimSlashes(workDir)) + "/" + ZQTempJournal::kJournalName;
    // lstat looks at the entry itself, so even a dangling link under the journal's name counts as
    // present. Without an entry no channel or engine is created, which keeps ordinary folders
    // cheap.
    if (::lstat(journal.c_str(), &st) != 0) return;
    CMOXCLITransferChannel channel;
    CMOXTransferContext context;
    context.notify = [this](const CMOXTransferEvent& event) {
        switch (event.kind) {
            case CMOXTransferEvent::kText: m_helpOut.Append(event.text.GetSafeStringPtr()); break;
            // The server could not be asked (a lost connection, a refusal):
            // the files of those check-ins are not shown as they are.
            case CMOXTransferEvent::kServerError:
                AddCommunicationMessage(event.status, event.text, event.path, event.branch, CZQString("ls error: "));
                // Does not stop the listing; ProcessCommand reads the flag at the end and returns
                // false.
                m_unfinished = true;
                break;
            case CMOXTransferEvent::kError:
                // A metadata file that cannot be written is read as the
                // journal says meanwhile (the work waits in the journal).
                if (event.status == kCmdStatusCannotEditHiddenFile) break;
                m_message.Append("ls error: ");
                m_message.Append(event.text.GetSafeStringPtr());
                m_message.EndMessage();
                m_unfinished = true;
                break;
            default: break;
        }
    };
    CMOXTransferEngine engine(channel, context);
    CMOXGetOptions options;
    options.branch = branch;
    options.userName = LoggedOnUserName();
    engine.FinishKilledCheckins(CMOXCLIPathUtils::TrimSlashes(workDir), options, nullptr, branch, repository);
}

// Walks the reply once and prints as it goes. A file row is compared in the folder of the last
// repository row handled before it. A null reply or one without a list counts as zero rows and
// still prints the total line.
void CMOXCLILs::ProcessResult(CMOXFileListing* reply, bool filtered, const CZQString& branch,
                              int32_t comparisonMethod) {
    const CMOXFileList* list = reply ? reply->files.get() : nullptr;
    const uint32_t count = list ? list->GetCount() : 0;
    // Folded, so -sIM selects the same as -sim.
    const std::string letters = Folded(Std(m_statusLetters));
    const bool any = m_statusLetters.IsEmpty();
    // Pairs each -s letter with the status text it selects. The texts must agree with those
    // produced for the rows, because rows are chosen by searching for them.
    struct Wanted {
        char letter;
        const char* text;
        bool selected;
    } wanted[] = {{'c', "current", false},
                  {'i', "missing", false},
                  {'m', "modified", false},
                  {'o', "old", false},
                  {'u', "unknown status", false}};
    // Set as soon as one status is left out. Without -s, or with all five letters as in -scimou,
    // it stays false and the status test is skipped.
    bool statusFilter = false;
    for (Wanted& w : wanted) {
        w.selected = any || letters.find(w.letter) != std::string::npos;
        if (!w.selected) statusFilter = true;
    }
    // If the listing starts with a cloaked repository, files of cloaked repositories are shown;
    // otherwise they are left out further down. Positions in the list start at 1.
    const CMOXFileListObj* firstItem = count ? list->FetchMOXFileListObjAt(1) : nullptr;
    const bool topCloaked =
        firstItem && firstItem->IsRepository() && IsRepoCloaked(branch, firstItem->m_repositoryPath);

    CZQString workDir;
    // The folder its files are compared in: none where the folder or its
    // metadata file cannot serve.
    CZQString comparedIn;
    CZQString lastHeading;
    // Tells "no heading yet" apart from a heading whose path is empty.
    bool haveHeading = false;
    bool lastRepoCloaked = false;
    uint32_t listed = 0;
    for (uint32_t i = 1; i <= count; ++i) {
        const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        if (!row) continue;
        if (row->IsRepository()) {
            // In a search or with -u, a repository without files of its own would be a bare
            // heading. For the rows A, B, file, the row after A is a repository, so A is skipped
            // and B is printed. A plain listing keeps empty repositories.
            if (filtered || !m_checkoutUser.IsEmpty()) {
                const CMOXFileListObj* next = i < count ? list->FetchMOXFileListObjAt(i + 1) : nullptr;
                if (!next || next->IsRepository()) continue;
            }
            workDir = row->GetCheckoutWorkDir() ? *row->GetCheckoutWorkDir() : CZQString();
            // Said before the folder's heading, and its files shown as it left them.
            if (!workDir.IsEmpty()) FinishKilledCheckins(workDir, branch, row->m_repositoryPath);
            // Names from the server are shown so that none passes for another.
            const std::string path = ZQShownName(Std(row->m_repositoryPath));
            std::string line;
            bool written = false;
            // Under a status filter it is not yet known whether a file will match, so the plain
            // heading is held back and written with the first file shown. Working folders and the
            // cloaked mark are still printed at once; written ensures that the path appears only
            // once on the line.
            if (!statusFilter) {
                line += path;
                written = true;
            }
            if (m_showWorkingDirs) {
                if (!written) line += path;
                written = true;
                line += " [" + ZQShownName(Std(workDir)) + "]";
            }
            lastRepoCloaked = IsRepoCloaked(branch, row->m_repositoryPath);
            if (lastRepoCloaked) {
                if (!written) line += path;
                written = true;
                // Brings the mark to a common column. The 3 stands for the blank and the two
                // brackets around the folder: a 20-character path with a 10-character folder gives
                // 33, so 20 blanks follow. A line already at 53 or beyond gets none.
                const size_t column = path.size() + (m_showWorkingDirs ? workDir.GetLength() + 3 : 0);
                if (column < 53) line.append(53 - column, ' ');
                line += " [Cloaked]";
            }
            if (written) {
                line += "\n";
                m_helpOut.Append(line.c_str());
                // Keeps the path as the server sent it, not its display form, because file rows
                // are compared with it in that raw form.
                lastHeading = row->m_repositoryPath;
                haveHeading = true;
            }
            comparedIn = workDir;
            const std::string trouble = workDir.IsEmpty() ? std::string() : MOXWorkingFolderTrouble(workDir, false);
            if (!trouble.empty()) {
                m_message.Append(("ls error: " + trouble + ". The status of its files is unknown.\n").c_str());
                m_folderRefused = true;
                // An empty comparedIn switches off local lookups for the files that follow; they
                // are still listed. The flag set above makes the command fail in the end.
                comparedIn.Empty(0);
            }
            if (!comparedIn.IsEmpty()) {
                // The metadata cache must belong to this folder before its file rows arrive. Paths
                // and IDs are brought up to date only where a metadata file exists; without a
                // usable folder the cache is dropped, so that the previous repository's does not
                // linger.
                CMOXCachedClientHiddenFile* cache = LocalFiles().SwitchCache(workDir);
                if (cache->DoesHiddenFileExist())
                    cache->UpdateHiddenFilePathsIDsIfNeeded(branch, row->m_repositoryPath,
                                                            reply->resultText, row->m_recordID);
            } else {
                LocalFiles().DropCache();
            }
            FlushOutput();
            continue;
        }

        CZQString status;
        // A server name that would leave the folder is not looked up locally.
        const bool safeName = ZQIsSafeRelativeName(row->m_name, false);
        // One look at the local file: a FIFO (a socket, a device) where the
        // file belongs is never opened; its status is unknown, and said so.
        struct stat seen;
        // Stays null when no local look was taken, either because there is no usable folder or
        // because the name was rejected.
        const struct stat* known = nullptr;
        CZQString localPath;
        if (safeName && !comparedIn.IsEmpty()) {
            localPath = comparedIn;
            localPath += "/";
            localPath += row->m_name;
            // After a failed lstat the structure would hold indeterminate bytes, so it is zeroed
            // and the mode reads as 0. lstat also makes a symbolic link show up as itself and not
            // as its target.
            if (::lstat(localPath.GetSafeStringPtr(), &seen) != 0) std::memset(&seen, 0, sizeof seen);
            known = &seen;
        }
        if (known && MOXCopyKindOf(seen.st_mode) == CMOXCopyKind::kOther) {
            status = "unknown status";
            m_message.Append(("ls error: " + ZQShownName(Std(localPath)) + " is " + MOXWhatStandsThere(seen.st_mode) +
                              ", not a file: its status is unknown.\n")
                                 .c_str());
            m_notAFile = true;
        } else {
            // A rejected name and a missing or refused folder arrive here alike, with an empty
            // folder and no file information. Otherwise the lstat result is passed along, which
            // spares a second look.
            GetLocalFileStatusStr(comparisonMethod, safeName ? comparedIn : CZQString(), row->m_name,
                                  row->m_version, status, m_showVersions, known);
        }
        // Added before the status filter runs, which is why that filter searches within the text
        // instead of comparing it whole.
        if (row->m_flags & CMOXFileListObj::kFlagChangePending) status += ",pending commit";
        if (statusFilter) {
            // With -sm, the status "modified,pending commit" contains "modified" and the row is
            // kept, while "current" is dropped.
            const std::string text = Std(status);
            bool match = false;
            for (const Wanted& w : wanted)
                if (w.selected && text.find(w.text) != std::string::npos) match = true;
            if (!match) {
                FlushOutput();
                continue;
            }
        }
        if (!topCloaked && lastRepoCloaked) {
            FlushOutput();
            continue;
        }
        // Writes the heading when the repository row did not, as happens under a status filter, or
        // when the file belongs to another repository than the last one named.
        if (!haveHeading || !(row->m_repositoryPath == lastHeading)) {
            m_helpOut.Append(ZQShownName(row->m_repositoryPath));
            m_helpOut.Append("\n");
            lastHeading = row->m_repositoryPath;
            haveHeading = true;
        }
        CZQString date;
        row->m_lastCheckin.GetShortDateTimeLocal(date, false, false);
        CZQString line;
        AppendFileLine(line, ZQShownName(row->m_name), status, m_showVersions ? &row->m_version : nullptr,
                       row->m_fileType, date);
        m_helpOut.Append(line);
        // A second line for a checked-out file. The date and the folder are each added only when
        // the server supplied them.
        if (!row->m_checkedOutBy.IsEmpty()) {
            m_helpOut.Append("   -checked out by ");
            m_helpOut.Append(ZQShownName(row->m_checkedOutBy));
            if (row->m_checkoutDate.IsDateTimeSet()) {
                CZQString when;
                row->m_checkoutDate.GetShortDateTimeLocal(when, false, false);
                m_helpOut.Append(" on ");
                m_helpOut.Append(when);
            }
            if (row->GetCheckoutWorkDir() && !row->GetCheckoutWorkDir()->IsEmpty()) {
                m_helpOut.Append(" to [");
                m_helpOut.Append(ZQShownName(*row->GetCheckoutWorkDir()));
                m_helpOut.Append("]");
            }
            m_helpOut.Append("\n");
        }
        // Counts just the files actually printed; repositories and rows removed by the status or
        // cloaked tests do not add to the total.
        ++listed;
        FlushOutput();
    }
    m_helpOut.Append("           Total listed files: ");
    m_helpOut.Append(std::to_string(listed).c_str());
    m_helpOut.Append("\n");
}
