/*
 * Implements command-line commands that show and change branch settings on a server. In each
 * command, Parse turns the argument list into member values, and ProcessCommand later sends those
 * values through a CMOXCLITransferChannel, so Parse has to run first. A mainline or repository
 * that was not given is taken from the metadata of the current directory. Errors are gathered in
 * m_message and listings in m_helpOut. A false return from Parse does not always mean an error,
 * because a request for help also ends that way. The two commands that display a branch make their
 * changes first and then read the branch back, so the listing shows the state after the change.
 */
#include "cli/CMOXCLIBranchProperty.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQFileSystem.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXBranchValues.h"
#include "records/CMOXBranch.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXWorkingDirList.h"

namespace {

using PU = CMOXCLIParseUtils;

// The bool parameter lets callers pass a raw flag test such as flags & bit: any nonzero result
// becomes true, whatever the position of the bit.
const char* YesNo(bool on) { return on ? "yes" : "no"; }

// The largest 64-bit value has 20 digits, so 32 characters leave room for it and the terminator.
void AppendNumber(CZQString& out, unsigned long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lu", value);
    out.Append(text);
}

void AppendDateTime(CZQString& out, const CVRDateTime& when) {
    CZQString text;
    when.GetShortDateTimeLocal(text);
    out.Append(text);
}

// The status and text of a result; true for success.
bool Outcome(const CMOXResult& result, CZQString& errorText, uint8_t& status) {
    // Both outputs are written on success as well, so after a repeated request they describe the
    // last attempt and not the first.
    status = result.status;
    errorText = result.text;
    return result.Ok();
}

}  // namespace

// ---------------------------------------------------------------- shared

bool CMOXCLIBranchWorkDir::Read(CZQString& branch, CZQString& repository, bool* noCurrentDir) {
    // Cleared before anything can fail, so the caller never sees a value left from earlier use. It
    // becomes true only when the current directory itself cannot be obtained; missing or
    // incomplete metadata leaves it false.
    if (noCurrentDir) *noCurrentDir = false;
    CZQString cwd;
    if (!zq_getcwd(cwd)) {
        if (noCurrentDir) *noCurrentDir = true;
        return false;
    }
    CMOXClientHiddenFile metadata(cwd);
    if (!metadata.DoesHiddenFileExist()) return false;
    if (!metadata.GetMOXBranchAndRepository(branch, repository)) return false;
    // A true return therefore guarantees a repository that is not empty, which callers pass
    // straight to MainlineOf. The branch carries no such guarantee and can still be empty.
    return !repository.IsEmpty();
}

CZQString CMOXCLIBranchWorkDir::MainlineOf(const CZQString& repository) {
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(repository, mainline);
    return mainline;
}

// ---------------------------------------------------------------- branchproperty

const char* const CMOXCLIBranchProperty::kUsage =
    "tmox branchproperty [-bBranch] [-h] [-i|-o|-si|-so|-sd] [-pMainlineBranch] \n"
    " [-xo|-xf] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: bp\n";
const char* const CMOXCLIBranchProperty::kPurpose = "Set and display branch properties.";
// Nothing ties this text to the option table in Parse, so an option added or changed there has to
// be updated here and in kUsage by hand.
const char* const CMOXCLIBranchProperty::kEntries =
    "-b:   Branch. The default is the branch of the current working directory.\n"
    "-h:   Display online help for this command.\n"
    "-i:   Inherit the parent branch's security.\n"
    "-o:   Use the security that applies to all branches.\n"
    "-s:   Use the branch's own security, copied from the parent branch (i),\n"
    "      from the security of all branches (o) or from the server level (d).\n"
    "-p:   Mainline branch that contains the branch.\n"
    "-x:   Turn branch indexing on (o) or off (f).\n";

CMOXCLIBranchProperty::CMOXCLIBranchProperty() { RetrieveClientOptions(); }

CMOXCLIBranchProperty::~CMOXCLIBranchProperty() = default;

// Collects the options into the members without contacting the server. The result is false both
// for an error and for a help request; only the error goes through FailParse.
bool CMOXCLIBranchProperty::Parse(const CZQStringList& list) {
    // With no arguments there is nothing to parse and nothing to change. ProcessCommand then takes
    // the branch and mainline from the current directory and only displays the properties.
    if (list.GetCount() < 3) return true;
    BeginParse("branchproperty");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    // Shared by -i, -o and -s so that at most one of them is accepted. The first choice is kept
    // and a second one fails, even if it repeats the first: "-i -i" is refused just like "-i -o".
    auto security = [this](int32_t choice) {
        if (m_security != kSecurityNone) {
            m_message.Append("cannot specify more than one of options -i, -o and -s.\n");
            return false;
        }
        m_security = choice;
        return true;
    };
    const LoopResult result = RunOptionTable(
        list, 3,
        {
            OptBranch('b', m_branch),
            OptCall('i',
                    [&](const CZQString& value) {
                        // The parsed flag is not used further. The call serves to check the
                        // option's form, and the choice is recorded only if that check succeeds.
                        bool flag = false;
                        return PU::ParseBoolOption(value, "inherit parent security", flag, m_message) &&
                               security(kSecurityInherit);
                    }),
            OptCall('o',
                    [&](const CZQString& value) {
                        bool flag = false;
                        return PU::ParseBoolOption(value, "overall security", flag, m_message) &&
                               security(kSecurityOverall);
                    }),
            OptRepository('p', "mainline", m_mainline),
            OptCall('s',
                    [&](const CZQString& value) {
                        // The value after -s selects one of the own-security choices, 3 and above,
                        // that SecurityRequestFields translates. It passes through the same check
                        // as -i and -o.
                        int32_t own = 0;
                        return PU::ParseBranchSelfSecurity(value, own, m_message) && security(own);
                    }),
            OptCall('x',
                    [&](const CZQString& value) {
                        // The mask records that indexing is to change, and the value says to what.
                        // A value of 0 with the mask set means "turn off", while a mask of 0 means
                        // that -x was not given and no request is sent.
                        m_indexMask = CMOXBranch::kFlagIndexingOn;
                        m_indexValue =
                            std::strcmp(value.GetSafeStringPtr(), "o") == 0 ? CMOXBranch::kFlagIndexingOn : 0;
                        return true;
                    }),
        },
        [this](const CZQString& word) {
            // This command has no positional argument, since the branch is named with -b, so a
            // bare word is an error.
            m_message.Append("unknown argument - ");
            m_message.Append(word);
            m_message.Append(".\n");
            return false;
        },
        help);
    if (result == kLoopHelp) return false;
    if (result == kLoopFailed) return FailParse(kUsage, false);
    return true;
}

// Splits the single choice number into the two fields of the request. For example, choice 1 gives
// kParent, choice 3 gives kOwn copied from kParent, and choice 4 gives kOwn copied from
// kAllBranches. Anything not listed, including 5, becomes kOwn copied from kServerLevel, so
// callers must rule out kSecurityNone beforehand, as ProcessCommand does.
void CMOXCLIBranchProperty::SecurityRequestFields(int32_t choice, uint32_t& mode, uint32_t& copyFrom) {
    // Set before the switch because the inherit and overall cases do not assign it; without this
    // they would leave the output as the caller had it.
    copyFrom = CMOXBranchSecurityCopy::kAllBranches;
    switch (choice) {
        case kSecurityInherit:
            mode = CMOXBranchSecurity::kParent;
            break;
        case kSecurityOverall:
            mode = CMOXBranchSecurity::kAllBranches;
            break;
        case 3:
            mode = CMOXBranchSecurity::kOwn;
            copyFrom = CMOXBranchSecurityCopy::kParent;
            break;
        case 4:
            mode = CMOXBranchSecurity::kOwn;
            copyFrom = CMOXBranchSecurityCopy::kAllBranches;
            break;
        default:
            mode = CMOXBranchSecurity::kOwn;
            copyFrom = CMOXBranchSecurityCopy::kServerLevel;
            break;
    }
}

void CMOXCLIBranchProperty::AddNoRepositoryMessage() { m_message.Append("branchproperty error: Cannot find mainline branch information.\n"); }

// Settles the branch and mainline, sends the security change, then the index change, and finally
// reads the properties for display. The first failure ends the command. The changes are separate
// requests, so a failed index change does not undo a security change that has already succeeded.
bool CMOXCLIBranchProperty::ProcessCommand() {
    // The current directory matters only if a name is missing. With both -b and -p the command can
    // run from anywhere.
    const bool bothGiven = !m_branch.IsEmpty() && !m_mainline.IsEmpty();
    if (!bothGiven && !IsCurrentDirWorkingDirFor(m_branch, m_mainline)) return false;
    // Defaults are filled into copies, so the members keep what the user typed.
    CZQString mainline = m_mainline, branch = m_branch;
    if (!bothGiven) {
        CZQString workBranch, workRepository;
        if (!CMOXCLIBranchWorkDir::Read(workBranch, workRepository)) {
            AddNoRepositoryMessage();
            return false;
        }
        if (mainline.IsEmpty()) mainline = CMOXCLIBranchWorkDir::MainlineOf(workRepository);
        // Directory metadata may name a repository but no branch. In that case the command works
        // on the mainline itself.
        if (branch.IsEmpty()) branch = workBranch.IsEmpty() ? mainline : workBranch;
    }
    CZQString errorText;
    uint8_t status = 0;
    CMOXCLITransferChannel channel;
    if (m_security != kSecurityNone) {
        // Inherit and choice 3 (own security copied from the parent) both need a parent branch,
        // which a mainline lacks. They are refused here before any request is sent; the other
        // choices are allowed on a mainline.
        if (branch.Compare(mainline, true) == 0 && (m_security == kSecurityInherit || m_security == 3)) {
            m_message.Append("Branch ");
            m_message.Append(branch);
            m_message.Append(" is a mainline branch and does not have a parent branch.\n");
            return false;
        }
        uint32_t security = 0, copyFrom = 0;
        SecurityRequestFields(m_security, security, copyFrom);
        if (!Outcome(MOXSetBranchSecurity(channel, mainline, branch, security, copyFrom), errorText, status)) {
            AddCommunicationMessage(status, errorText, mainline, branch, CZQString());
            return false;
        }
    }
    if (m_indexMask != 0) {
        if (!Outcome(MOXSetBranchAttributes(channel, mainline, branch, m_indexMask, m_indexValue, false, CZQString()),
                     errorText, status)) {
            AddCommunicationMessage(status, errorText, mainline, branch, CZQString());
            return false;
        }
    }
    CMOXBranchProperties properties;
    const CMOXResult read = MOXGetBranchProperties(channel, mainline, branch, true, properties);
    if (!read.Ok()) {
        AddCommunicationMessage(read.status, read.text, mainline, branch, CZQString());
        return false;
    }
    ProcessResult(&properties);
    return true;
}

namespace {

// Writes the index section of the listing. The branch flag is tested before the index state, so a
// branch with indexing turned off shows "Off" whatever state its index record holds. Only a
// complete index goes on to size, times, health and location; the other states return early.
void AppendIndexInfo(const CMOXBranch& b, CZQString& out) {
    out.Append("\nIndex:");
    if ((b.m_flags & CMOXBranch::kFlagIndexingOn) == 0) {
        out.Append("\n  Indexing: Off");
        return;
    }
    const CMOXBranchIndexInfo& index = b.m_indexInfo;
    switch (index.m_indexState) {
        case CMOXBranchIndexInfo::kIndexStateNotIndexed:
            out.Append("\n  Indexing: Not indexed");
            return;
        case CMOXBranchIndexInfo::kIndexStateWaiting:
            out.Append("\n  Indexing: Waiting (0%)");
            return;
        case CMOXBranchIndexInfo::kIndexStateInProgress:
            out.Append("\n  Status: In Progress (");
            AppendNumber(out, index.m_progress);
            out.Append("%)\n  Indexing: On");
            return;
        case CMOXBranchIndexInfo::kIndexStateComplete:
            break;
        default:
            out.Append("\n  Indexing: Unknown");
            return;
    }
    out.Append("\n  Status: Complete (100%)\n  Indexing: On\n  Size: ");
    // The stored figure is in whole megabytes, so 0 is shown as "< 1" and not as an empty index.
    // The search time below follows the same pattern.
    if (index.m_sizeMB == 0)
        out.Append("< 1");
    else
        AppendNumber(out, index.m_sizeMB);
    out.Append(" MB\n  Initial indexing time: ");
    const uint32_t seconds = index.m_initialIndexingSeconds;
    // Up to 120 seconds are shown as seconds. Above that, integer division drops the remainder:
    // 120 gives "120 sec", 121 gives "2 min" and 179 also gives "2 min".
    if (seconds == 0) {
        out.Append("< 1 sec");
    } else if (seconds <= 120) {
        AppendNumber(out, seconds);
        out.Append(" sec");
    } else {
        AppendNumber(out, seconds / 60);
        out.Append(" min");
    }
    out.Append("\n  Health: ");
    out.Append(index.m_health == CMOXBranchIndexInfo::kHealthCorrupt ? "Corrupt" : "Healthy");
    out.Append("\n  Average search time: ");
    if (index.m_averageSearchMilliseconds == 0)
        out.Append("< 1");
    else
        AppendNumber(out, index.m_averageSearchMilliseconds);
    out.Append(" ms\n  Last update: ");
    CZQString updated;
    index.m_lastUpdate.FormatMMDDYYYYHHMMSSLocalString(updated, true);
    out.Append(updated);
    out.Append("\n  Location: ");
    out.Append(index.m_location);
}

// The order of the tests is a priority. The condition flags come before the type, so an inactive
// snapshot reads "inactive" and not "snapshot". IsMainline decides only between the last two
// names, after workspace and snapshot have been ruled out.
const char* BranchTypeText(const CMOXBranch& b) {
    if (b.m_flags & CMOXBranch::kFlagInactive) return "inactive";
    if (b.m_flags & CMOXBranch::kFlagOldDatabaseFormat) return "old database";
    if (b.m_flags & CMOXBranch::kFlagCacheLoadError) return "error loading";
    if (b.m_type == 0) return "workspace";
    if (b.m_type == 2) return "snapshot";
    if (!b.IsMainline()) return "baseline";
    return "mainline";
}

// Groups the stored creation kinds by range: 5 gives "Timestamp", 8 gives "Label" and 12 gives
// "Latest version in state". A kind outside 1 to 14 gives an empty string, which leaves the line
// in the listing without a value.
const char* CreationBasisText(int16_t kind) {
    if (kind == 1 || kind == 2) return "Latest version";
    if (kind >= 3 && kind <= 6) return "Timestamp";
    if (kind >= 7 && kind <= 10) return "Label";
    if (kind >= 11 && kind <= 14) return "Latest version in state";
    return "";
}

}  // namespace

// Builds the whole listing in a local string and appends it to m_helpOut at the end. A null reply
// writes nothing. A reply without a branch record still gets its security sentence, but none of
// the lines that depend on the record.
void CMOXCLIBranchProperty::ProcessResult(CMOXBranchProperties* reply) {
    if (!reply) return;
    CZQString out;
    const CMOXBranch* b = reply->branch.get();
    if (b) {
        out.Append("Branch name:       ");
        out.Append(b->m_name);
        out.Append("\nBranch type:       ");
        out.Append(BranchTypeText(*b));
        out.Append("\nCreated from path: ");
        out.Append(b->m_rootRepositoryPath);
        out.Append("\nCreated:           ");
        AppendDateTime(out, b->m_created);
        out.Append("\nLast modified:     ");
        AppendDateTime(out, b->m_lastModified);
        out.Append("\nCreation based on: ");
        out.Append(CreationBasisText(b->m_creationBasis));
        // Printed only when the flag is set on a mainline. The changebranchattrib listing differs:
        // it shows yes or no for every mainline.
        if (b->IsMainline() && (b->m_flags & CMOXBranch::kFlagCaseSensitive)) out.Append("\nCase-sensitive:    yes");
        out.Append("\nFrozen:            ");
        out.Append(YesNo(b->m_flags & CMOXBranch::kFlagFrozen));
        out.Append("\nActive:            ");
        // The record stores the opposite fact, an inactive flag, so the test is negated to answer
        // "Active".
        out.Append(YesNo(!(b->m_flags & CMOXBranch::kFlagInactive)));
        out.Append("\nCache On Demand:   ");
        out.Append(YesNo(b->m_flags & CMOXBranch::kFlagCachedOnDemand));
        out.Append("\nHidden:            ");
        out.Append(YesNo(b->m_flags & CMOXBranch::kFlagHidden));
        AppendIndexInfo(*b, out);
        out.Append("\nComments:          ");
        out.Append(b->m_comments);
        out.Append("\n");
    }
    switch (reply->security) {
        case CMOXBranchSecurity::kParent:
            out.Append("This branch inherits its parent's security settings.\n");
            break;
        case CMOXBranchSecurity::kAllBranches:
            out.Append("This branch uses the overall (all branches) security settings.\n");
            break;
        default:
            out.Append("This branch has its own security settings.\n");
            break;
    }
    if (b) {
        // Says whether inheriting is possible. A branch that is not a mainline and already
        // inherits gets neither sentence, because the line above has told the reader so.
        if (!b->IsMainline() && reply->security != CMOXBranchSecurity::kParent)
            out.Append("This branch can be set as inheriting its parent security settings.\n");
        else if (b->IsMainline())
            out.Append("This branch cannot be set as inheriting its parent security settings.\n");
    }
    m_helpOut.Append(out);
}

// ---------------------------------------------------------------- changebranchattrib

const char* const CMOXCLIChangeBranchAttrib::kUsage =
    "tmox changebranchattrib BranchName [-pMainline] [-i|-i-] [-o|-o-] [-f|-f-]\n"
    "[-d|-d-] [-ccComment|-cpCommentPath|-c-] [-s] [-h] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: cba\n";
const char* const CMOXCLIChangeBranchAttrib::kPurpose = "Set and display a branch's attributes.";
const char* const CMOXCLIChangeBranchAttrib::kEntries =
    "BranchName: Branch whose attributes are set and displayed.\n\n"
    "-p:   Mainline. The default is the mainline of the current working directory.\n"
    "-i:   Make the branch inactive; -i- makes it active.\n"
    "-o:   Cache the branch on demand; -o- loads its cache at server start-up.\n"
    "-f:   Freeze the branch; -f- unfreezes it.\n"
    "-d:   Hide the branch; -d- unhides it.\n"
    "-c:   Comment: -ccComment, -cpCommentPath (a file holding the comment) or\n"
    "      -c- (no comment).\n"
    "-s:   Make file and repository names case-sensitive (mainline branches only).\n"
    "-h:   Display online help for this command.\n";

CMOXCLIChangeBranchAttrib::CMOXCLIChangeBranchAttrib() { RetrieveClientOptions(); }

CMOXCLIChangeBranchAttrib::~CMOXCLIChangeBranchAttrib() = default;

// Reads one branch name and the attribute options. Each attribute keeps a "given" mark beside its
// value, so that an option left out can be told apart from one turned off with a trailing dash.
bool CMOXCLIChangeBranchAttrib::Parse(const CZQStringList& list) {
    BeginParse("changebranchattrib");
    if (list.GetCount() < 3) {
        m_message.Append(kAtLeast1Parameter);
        return FailParse(kUsage, false);
    }
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    bool haveBranch = false;
    // Common handler for the options that accept a trailing dash. If the value does not parse, the
    // member is left untouched and the parse fails; otherwise -f stores true and -f- stores false,
    // and both count as given.
    auto attribute = [this](const CZQString& value, const char* name, CMOXGivenValue<bool>& member) {
        bool on = false;
        if (!PU::ParseBoolOption2(value, name, on, m_message)) return false;
        member.Set(on);
        return true;
    };
    const LoopResult result = RunOptionTable(
        list, 3,
        {
            OptCall('c',
                    [&](const CZQString& value) {
                        if (!PU::ParseComment(value, m_comment, m_message)) return false;
                        // Kept apart from the text because an empty comment is a valid request:
                        // -c- asks for no comment, while leaving out -c means the comment is not
                        // to change.
                        m_commentGiven = true;
                        return true;
                    }),
            OptCall('d',
                    [&](const CZQString& value) { return attribute(value, "hidden attribute", m_hidden); }),
            OptCall('f',
                    [&](const CZQString& value) { return attribute(value, "frozen attribute", m_frozen); }),
            OptCall(
                'i',
                [&](const CZQString& value) { return attribute(value, "inactive attribute", m_inactive); }),
            OptCall('o',
                    [&](const CZQString& value) {
                        return attribute(value, "cache on demand attribute", m_cacheOnDemand);
                    }),
            OptRepository('p', "mainline", m_mainline),
            OptCall('s',
                    [&](const CZQString& value) {
                        bool on = false;
                        if (!PU::ParseBoolOption(value, "case-sensitive", on, m_message)) return false;
                        m_caseSensitive.Set(on);
                        return true;
                    }),
        },
        [&](const CZQString& word) {
            // The flag, and not the content of m_branch, marks that a name has been seen, so a
            // second bare word is refused whatever the first one contained.
            if (haveBranch) {
                m_message.Append("Too many branches.\n");
                return false;
            }
            haveBranch = true;
            return PU::ParseString(word, "branch", m_branch, m_message);
        },
        help);
    if (result == kLoopHelp) return false;
    if (result == kLoopFailed) return FailParse(kUsage, false);
    // The loop accepts the branch name in any position, so its place is checked here; "-f main"
    // parses but is then refused. This also catches a command that has options and no branch.
    // Testing after the loop lets a leading -h show the help first. The count check at the top
    // makes position 3 valid to dereference.
    if (OptionLetter(*list.GetStringAt(3)) != 0) {
        m_message.Append("The first input parameter must be a branch name.\n");
        return FailParse(kUsage, false);
    }
    return true;
}

// The length is cast to a signed type so that the comparison is signed, and a minimum of zero or
// less is met by any comment. On failure the text replaces m_message instead of being appended to
// it.
bool CMOXCLIChangeBranchAttrib::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    if (static_cast<int32_t>(m_comment.GetLength()) >= minimum) return true;
    char text[96];
    std::snprintf(text, sizeof text, "      You must specify a comment of character length %d or more", minimum);
    m_message = text;
    return false;
}

// Asks whether options were given, not whether they are on, so -f- alone counts as a change. A
// comment counts too, which means the request can go out with an attribute mask of 0.
bool CMOXCLIChangeBranchAttrib::AnyChangeGiven() const {
    return m_frozen.given || m_hidden.given || m_cacheOnDemand.given || m_inactive.given || m_caseSensitive.given ||
           m_commentGiven;
}

// Every bit in values is also in mask, and a bit missing from mask was not mentioned by the user.
// For example, "-f -d-" gives a mask of kFlagFrozen and kFlagHidden with values of kFlagFrozen
// alone: freeze, unhide, and request no change to the rest.
void CMOXCLIChangeBranchAttrib::AttributeChanges(uint32_t& mask, uint32_t& values) const {
    struct Bit {
        const CMOXGivenValue<bool>* member;
        uint32_t bit;
    };
    // A new attribute needs an entry here and a test in AnyChangeGiven. Without the second, a
    // command that gives only that option would send no change and just display the branch.
    const Bit bits[] = {{&m_frozen, CMOXBranch::kFlagFrozen},
                        {&m_hidden, CMOXBranch::kFlagHidden},
                        {&m_cacheOnDemand, CMOXBranch::kFlagCachedOnDemand},
                        {&m_inactive, CMOXBranch::kFlagInactive},
                        {&m_caseSensitive, CMOXBranch::kFlagCaseSensitive}};
    mask = 0;
    values = 0;
    for (const Bit& b : bits) {
        if (!b.member->given) continue;
        mask |= b.bit;
        if (b.member->value) values |= b.bit;
    }
}

// Static and driven by the record alone, so it shows what the server returned and not what the
// options asked for. Case sensitivity is listed only for a mainline.
void CMOXCLIChangeBranchAttrib::AppendAttributes(const CMOXBranch& b, CZQString& out) {
    out.Append("\nBranch name:       ");
    out.Append(b.m_name);
    if (b.IsMainline()) {
        out.Append("\n  Case-sensitive:  ");
        out.Append(YesNo(b.m_flags & CMOXBranch::kFlagCaseSensitive));
    }
    out.Append("\n  Frozen:          ");
    out.Append(YesNo(b.m_flags & CMOXBranch::kFlagFrozen));
    out.Append("\n  Active:          ");
    out.Append(YesNo(!(b.m_flags & CMOXBranch::kFlagInactive)));
    out.Append("\n  Cache On Demand: ");
    out.Append(YesNo(b.m_flags & CMOXBranch::kFlagCachedOnDemand));
    out.Append("\n  Hidden:          ");
    out.Append(YesNo(b.m_flags & CMOXBranch::kFlagHidden));
    out.Append("\n  Comments:        ");
    out.Append(b.m_comments);
}

// Sends all attribute changes and the comment in one request, then reads the branch and lists it.
// Without any change option the first request is skipped and the command is a plain display.
bool CMOXCLIChangeBranchAttrib::ProcessCommand() {
    CZQString mainline = m_mainline;
    // Remembered because it also affects error reporting: a mainline taken from the directory's
    // metadata is not a name the user typed.
    const bool fromWorkDir = mainline.IsEmpty();
    if (fromWorkDir) {
        CZQString workBranch, workRepository;
        if (!CMOXCLIBranchWorkDir::Read(workBranch, workRepository)) {
            m_message.Append("changebranchattrib error: Cannot find mainline branch information.\n");
            return false;
        }
        mainline = CMOXCLIBranchWorkDir::MainlineOf(workRepository);
    }
    CZQString errorText;
    uint8_t status = 0;
    CMOXCLITransferChannel channel;
    if (AnyChangeGiven()) {
        uint32_t mask = 0, values = 0;
        AttributeChanges(mask, values);
        if (!Outcome(MOXSetBranchAttributes(channel, mainline, m_branch, mask, values, m_commentGiven, m_comment),
                     errorText, status)) {
            // If the mainline came from the directory, a "record not found" is reported as an
            // invalid repository, which points at the source of the name. This has to happen
            // before AddCommunicationMessage uses the status.
            if (fromWorkDir && status == kCmdStatusRecordNotFound) status = kCmdStatusInvalidRepository;
            if (status == kCmdStatusMainlineInactive) {
                // Replaces the returned text with one that names the mainline, since the user may
                // have relied on the directory and never typed it.
                errorText = CZQString("Mainline repository [");
                errorText.Append(mainline);
                errorText.Append("] is inactive or is loading.");
            }
            AddCommunicationMessage(status, errorText, mainline, m_branch, CZQString());
            // Appended after the general message so that the hint follows it. It is added only if
            // -s was among the options, since other options can be rejected with the same status.
            if (status == kCmdStatusInvalidParameter && m_caseSensitive.given)
                m_message.Append("\n-s option only allowed on mainline branches.");
            return false;
        }
    }
    CMOXBranchProperties properties;
    const CMOXResult read = MOXGetBranchProperties(channel, mainline, m_branch, false, properties);
    if (!read.Ok()) {
        AddCommunicationMessage(read.status, read.text, mainline, m_branch, CZQString());
        return false;
    }
    // A successful reply without a branch record prints nothing, and the command still succeeds.
    if (properties.branch) AppendAttributes(*properties.branch, m_helpOut);
    return true;
}

// ---------------------------------------------------------------- changebranchtype

const char* const CMOXCLIChangeBranchType::kUsage =
    "tmox changebranchtype BranchName -oCurrentOwner|-iCurrentOwnerId\n"
    "  [-pRepository] -sbaseline|(-nNewOwner[-bNewBranchName])\n"
    "  [-ccComment|-cpCommentPath|-c-] [-h] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    "  [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: cbt\n";
const char* const CMOXCLIChangeBranchType::kPurpose =
    "Change the owner of a workspace branch or change a workspace branch to a baseline branch.";
const char* const CMOXCLIChangeBranchType::kEntries =
    "BranchName: The workspace branch.\n\n"
    "-o:   Current owner's user name.\n"
    "-i:   Current owner's user id (for an owner who is no longer a user).\n"
    "-p:   Repository that contains the branch. The default is the repository of\n"
    "      the current working directory.\n"
    "-s:   baseline: make the workspace branch a baseline branch.\n"
    "-n:   New owner's user name.\n"
    "-b:   New branch name. Default is the current name.\n"
    "-c:   Comment: -ccComment, -cpCommentPath (a file holding the comment) or\n"
    "      -c- (no comment).\n"
    "-h:   Display online help for this command.\n";

// Looks up the default repository early but reports no problem here, because -p may make the
// lookup irrelevant. Parse uses m_hasWorkDirMetadata to tell missing metadata from metadata
// without a repository. If the read fails, the repository is reset to empty, so a partly filled
// value is not used.
CMOXCLIChangeBranchType::CMOXCLIChangeBranchType() {
    RetrieveClientOptions();
    CZQString cwd;
    if (zq_getcwd(cwd)) {
        CMOXClientHiddenFile metadata(cwd);
        if (metadata.DoesHiddenFileExist()) {
            m_hasWorkDirMetadata = true;
            CZQString branch;
            if (!metadata.GetMOXBranchAndRepository(branch, m_workDirRepository)) m_workDirRepository = CZQString();
        }
    }
}

CMOXCLIChangeBranchType::~CMOXCLIChangeBranchType() = default;

bool CMOXCLIChangeBranchType::Fail() { return FailParse(kUsage, true); }

// Fills m_change, the request that ProcessCommand sends, then resolves the repository, checks
// which options may be combined, and asks for a comment last. The "given" marks are separate from
// the values so that these checks depend on the presence of an option and not on its text.
bool CMOXCLIChangeBranchType::Parse(const CZQStringList& list) {
    BeginParse("changebranchtype");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    const CZQString* first = list.GetStringAt(3);
    const std::vector<CMOXCLIOption> options = {
        OptCall('b',
                [this](const CZQString& value) {
                    m_newNameGiven = true;
                    return PU::ParseString(value, "New branch name", m_change.newName, m_message);
                }),
        OptCall('c',
                [this](const CZQString& value) {
                    if (!PU::ParseComment(value, m_change.comment, m_message)) return false;
                    // Giving -c in any valid form, including -c- for no comment, turns off the
                    // prompt at the end of Parse. An empty comment alone would not show that the
                    // user had already decided.
                    m_commentNeeded = false;
                    return true;
                }),
        OptCall('i',
                [this](const CZQString& value) {
                    long id = 0;
                    if (!PU::ParseLongNumber(value, "Current user id", id, m_message)) return false;
                    m_change.currentOwnerId = static_cast<uint32_t>(id);
                    m_ownerIdGiven = true;
                    return true;
                }),
        OptCall('n',
                [this](const CZQString& value) {
                    m_newOwnerGiven = true;
                    return PU::ParseString(value, "New username", m_change.newOwner, m_message);
                }),
        OptCall('o',
                [this](const CZQString& value) {
                    m_ownerNameGiven = true;
                    return PU::ParseString(value, "Current user name", m_change.currentOwner, m_message);
                }),
        OptCall('p',
                [this](const CZQString& value) {
                    m_repositoryGiven = true;
                    return PU::ParseRepository(value, "Repository", m_change.repository, m_message);
                }),
    };
    // -s takes only "baseline"; another value is refused with the whole argument.
    const OptionHandler baseline = [this](char letter, const CZQString& value, const CZQString& arg) {
        // Returning kOptionUnknown tells the loop that this handler did not take the letter. Only
        // -s is dealt with here, because its error message needs the whole argument as typed.
        if (letter != 's') return kOptionUnknown;
        if (value.Compare(CZQString("baseline"), true) != 0) {
            m_message.Append("The entered ");
            m_message.Append(arg);
            m_message.Append(" option is not supported.\n");
            return kOptionFailed;
        }
        m_change.makeBaseline = true;
        return kOptionParsed;
    };
    const LoopResult result = RunOptionTable(
        list, 3, options,
        [&](const CZQString& word) {
            // Compares addresses, not text, so only the word at position 3 can be the branch name.
            // A later word is refused even if it is spelled the same.
            if (&word != first) return ExpectedOptionWord()(word);
            return PU::ParseString(word, "Branch name", m_change.branch, m_message);
        },
        help, baseline);
    if (result == kLoopHelp) return false;
    if (result == kLoopFailed) return Fail();
    // The repository found by the constructor is used only if -p was not given. The two failures
    // have their own messages: no metadata at all, or metadata that names no repository.
    if (!m_repositoryGiven) {
        if (!m_hasWorkDirMetadata) {
            m_message.Append("the hidden file was not found, please specify a repository.\n");
            return Fail();
        }
        if (m_workDirRepository.IsEmpty()) {
            m_message.Append("the hidden file did not contain a repository, please specify a repository.\n");
            return Fail();
        }
        m_change.repository = m_workDirRepository;
    }
    // The tests form one chain, so only the first problem is reported. For example, -sbaseline
    // with both -n and -b complains about -n alone. Past this point exactly one of -o and -i is
    // present, and the request is either a baseline change or an owner change, not both.
    const char* problem = nullptr;
    if (m_change.branch.IsEmpty())
        problem = "BranchName is a required argument.\n";
    else if (m_ownerNameGiven && m_ownerIdGiven)
        problem = "Only one of the -o or -i arguments may be specified.\n";
    else if (!m_ownerNameGiven && !m_ownerIdGiven)
        problem = "Either the -o or -i argument must be specified.\n";
    else if (!m_change.makeBaseline && !m_newOwnerGiven)
        problem = "When changing a workspace branch's owner a new branch owner is required.\n";
    else if (m_change.makeBaseline && m_newOwnerGiven)
        problem = "The -n argument is not permitted when making a workspace branch a baseline.\n";
    else if (m_change.makeBaseline && m_newNameGiven)
        problem = "The -b argument is not permitted when making a workspace branch a baseline.\n";
    if (problem) {
        m_message.Append(problem);
        return Fail();
    }
    // The prompt comes last so that the user is not asked to write a comment for a command that is
    // about to be refused. A prompt that fails makes the whole parse fail.
    if (m_commentNeeded && m_change.comment.IsEmpty() &&
        !PromptForComment("change branch type", m_change.comment))
        return Fail();
    return true;
}

bool CMOXCLIChangeBranchType::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    if (static_cast<int32_t>(m_change.comment.GetLength()) >= minimum) return true;
    char text[96];
    std::snprintf(text, sizeof text, "      You must specify a comment of character length %d or more", minimum);
    m_message = text;
    return false;
}

// Sends the request and, in one case, sends it a second time. A baseline change refused because of
// workspace ancestors leads to a question, provided that AsksAboutRelatedBranches allows it; any
// other failure is reported at once.
bool CMOXCLIChangeBranchType::ProcessCommand() {
    CZQString errorText;
    uint8_t status = 0;
    CMOXCLITransferChannel channel;
    bool ok = Outcome(MOXChangeBranchType(channel, m_change), errorText, status);
    if (!ok && status == kCmdStatusWorkspaceAncestors && m_change.makeBaseline && AsksAboutRelatedBranches()) {
        if (!PU::PromptForConfirmation(
                "The selected branch has ancestors that are also workspace branches.\n"
                "These branches will also need to be made baselines.\n\n"
                "Do you want to make all related branches baselines?")) {
            // Answering no counts as a normal end: the message is cleared and the command returns
            // true, so the first refusal is not shown as an error.
            m_message = CZQString();
            return true;
        }
        // The same request is repeated with this one field changed. Its outcome overwrites status
        // and errorText, so a second failure is reported with its own reason.
        m_change.includeRelated = true;
        ok = Outcome(MOXChangeBranchType(channel, m_change), errorText, status);
    }
    if (ok) return true;
    AddCommunicationMessage(status, errorText, m_change.repository, m_change.branch,
                            CZQString("changebranchtype error: "));
    // FormatOutput is given a copy and a separate target, so m_message is replaced only after the
    // formatted text is complete.
    CZQString copy(m_message), wrapped;
    FormatOutput(copy, wrapped);
    m_message = wrapped;
    return false;
}

// ---------------------------------------------------------------- freeze, unfreeze

const char* const CMOXCLIFreezeCommand::kDeprecated = "\nThis command has been deprecated by changebranchattrib.\n";

// The flag is fixed at construction and selects the command name, the help text, the error texts
// and the direction of the request. The constructor is protected, so objects are made through the
// two small classes below, which differ only in this value.
CMOXCLIFreezeCommand::CMOXCLIFreezeCommand(bool freeze) : m_freeze(freeze) { RetrieveClientOptions(); }

CMOXCLIFreeze::CMOXCLIFreeze() : CMOXCLIFreezeCommand(true) {}

CMOXCLIUnfreeze::CMOXCLIUnfreeze() : CMOXCLIFreezeCommand(false) {}

// Accepts a branch name and -p. Each failure return here adds the deprecation notice to the
// message instead of calling FailParse with a usage text.
bool CMOXCLIFreezeCommand::Parse(const CZQStringList& list) {
    BeginParse(m_freeze ? "freeze" : "unfreeze");
    std::string help = kDeprecated;
    help += m_freeze ? "Use tmox changebranchattrib -f to freeze a branch.\n"
                     : "Use tmox changebranchattrib -f- to unfreeze a branch.\n";
    // Must come before the first argument is dereferenced below, because a shorter list has
    // nothing at position 3.
    if (list.GetCount() < 3) {
        m_message.Append(kAtLeast1Parameter);
        m_message.Append(kDeprecated);
        return false;
    }
    const CZQString& first = *list.GetStringAt(3);
    const char letter = OptionLetter(first);
    // The first argument is examined before the loop, unlike in changebranchattrib. As a result
    // "-h" in first place shows the help, while "-pmain -h" is refused for not starting with a
    // branch name and never reaches the help.
    if (letter == 'h') {
        SetHelp(help.c_str());
        return false;
    }
    if (letter != 0) {
        m_message.Append("The first input parameter must be a branch name.\n");
        m_message.Append(kDeprecated);
        return false;
    }
    bool haveBranch = false;
    // The first word is known not to be an option by now, so the loop meets it as the branch name.
    // Further bare words are refused, and -p is the only entry in the option table.
    const LoopResult result = RunOptionTable(
        list, 3, {OptRepository('p', "mainline", m_mainline)},
        [&](const CZQString& word) {
            if (haveBranch) {
                m_message.Append("Too many branches.\n");
                return false;
            }
            haveBranch = true;
            return PU::ParseString(word, "branch", m_branch, m_message);
        },
        help);
    if (result == kLoopHelp) return false;
    if (result == kLoopFailed) {
        m_message.Append(kDeprecated);
        return false;
    }
    return true;
}

// Unlike the two display commands, it does not read the branch back: on success it returns without
// writing any output of its own. The directory metadata is consulted only if -p gave no mainline.
bool CMOXCLIFreezeCommand::ProcessCommand() {
    CZQString mainline = m_mainline;
    if (mainline.IsEmpty()) {
        CZQString workBranch, workRepository;
        if (!CMOXCLIBranchWorkDir::Read(workBranch, workRepository)) {
            m_message.Append(m_freeze ? "freeze error: Cannot find mainline branch information.\n"
                                      : "unfreeze error: Cannot find mainline branch information.\n");
            return false;
        }
        mainline = CMOXCLIBranchWorkDir::MainlineOf(workRepository);
    }
    CMOXCLITransferChannel channel;
    CZQString errorText;
    uint8_t status = 0;
    if (Outcome(MOXFreezeBranch(channel, mainline, m_branch, m_freeze), errorText, status)) return true;
    AddCommunicationMessage(status, errorText, mainline, m_branch, CZQString());
    return false;
}
