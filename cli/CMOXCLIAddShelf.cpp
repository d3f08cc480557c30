/*
 * Parses, runs and prints the three shelf commands. Parse fills the members and reports wrong
 * input in m_message; ProcessCommand then reads only those members, so it has to run after Parse,
 * and makes its server calls through a CMOXCLITransferChannel of its own. The two commands that
 * change a shelf share ParseShelfNameHead, which takes the name from argument 3 and leaves
 * argument 4 onwards to the option loop. Listing needs two server calls, shelves first and users
 * second, because a shelf carries user ids and not names. Its output is built as one text and put
 * into m_helpOut.
 */
#include "cli/CMOXCLIAddShelf.h"

#include <algorithm>
#include <memory>
#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXListingValues.h"
#include "comms/CMOXShelfValues.h"
#include "foundation/text/ZQShownName.h"
#include "records/CMOXShelf.h"

namespace {

using PU = CMOXCLIParseUtils;
using CMOXCLIPathUtils::Std;

const char* const kAddShelfBody =
    "\nDescription: Create a new shelf.\n\n"
    "ShelfName: New shelf name.\n"
    "-d:   Shelf description.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Mainline branch.\n"
    "-s:   Username to share the shelf contents with.\n"
    "      Enter -s- to share the shelf contents with all users.\n"
    TMOX_CLI_USER_OPTION_HELP "\n";

const char* const kRmShelfBody =
    "\nDescription: Delete an existing shelf and its contents.\n\n"
    "ShelfName: Shelf name to remove.\n"
    "-h:   Display online help for this command.\n"
    "-o:   Shelf owner name. If not specified, owner defaults to username for login.\n"
    "-p:   Mainline branch name.\n"
    TMOX_CLI_USER_OPTION_HELP "\n";

const char* const kLsShelfBody =
    "\nDescription:\n"
    "Display a list of existing shelves or details of a single shelf. Default shows\n"
    "a list of shelves owned by the logged in user for the specified mainline.\n\n"
    "-b:   Display only shelves with files from this branch.\n"
    "-h:   Display online help for this command.\n"
    "-n:   Display details for a specific shelf.\n"
    "-o:   If displaying a list of shelves, shows only shelves owned by the specified\n"
    "      user and if -o- is entered, all shelves the user has permission to see are\n"
    "      displayed. When used with the -n option, looks for a shelf with the\n"
    "      specified name which is owned by the specified user.\n"
    "-p:   Mainline branch name.\n"
    "-s:   If displaying a list of shelves, includes shelves shared to the current\n"
    "      user along with the shelves they own. This is ignored if -n is specified.\n"
    TMOX_CLI_USER_OPTION_HELP "\n";

// The syntax text, the body and the -z and +u entries.
std::string HelpText(const char* usage, const char* body) {
    // Nothing is added between the two texts: usage has to end its own last line, and the leading
    // newline of body then makes the blank line between them.
    return std::string("\nSyntax:\n") + usage + body + kCLIServerOptionLines + "\n" + kCLIUnicodeOptionLines + "\n";
}

// The length test makes an empty argument count as a word. A lone "-" counts as a dash too, which
// is how the value part of "-o-" is recognised.
bool IsDash(const CZQString& arg) { return arg.GetLength() > 0 && arg.GetSafeStringPtr()[0] == '-'; }

// The word handler of the commands that take one shelf name, given before
// the options.
CMOXCLICommand::WordHandler TooManyShelfNames(CMOXCLIMessageBuffer& message) {
    // The lambda holds a reference to message, so it must not outlive the command. The name was
    // already taken from argument 3, so any further plain word is one too many.
    return [&message](const CZQString&) {
        message.Append("Too many shelf names.\n");
        return false;
    };
}

// The first n bytes of s, cut back to a whole UTF-8 character.
std::string HeadBytes(const std::string& s, size_t n) {
    // This return also makes sure that s[n] below exists. Bytes of the form 10xxxxxx continue a
    // character, so n moves back until s[n] starts one: for the bytes 61 C3 A9 ("a" and an
    // accented e) and n = 2, s[2] is A9, n becomes 1 and the result is "a".
    if (s.size() <= n) return s;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

// The last n bytes of s, moved forward to a whole UTF-8 character.
std::string TailBytes(const std::string& s, size_t n) {
    if (s.size() <= n) return s;
    // For the same bytes 61 C3 A9 and n = 1, start is 2, which points into the accented character,
    // so it moves on to 3 and the result is empty. The result can be shorter than n but not
    // longer.
    size_t start = s.size() - n;
    while (start < s.size() && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) ++start;
    return s.substr(start);
}

// Pads but does not cut: a value of width bytes or more comes back whole, so a caller that needs a
// fixed column has to shorten it first.
std::string Pad(const std::string& s, size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// A value longer than width becomes its first width - 3 bytes and "...".
std::string Fit(const std::string& s, size_t width) {
    if (s.size() <= width) return Pad(s, width);
    // The outer Pad is needed because HeadBytes may give up some bytes to keep a character whole.
    // With width 10, a 14-byte ASCII value becomes 7 bytes and "..."; if a character straddles
    // byte 7, the head is shorter and spaces fill the column.
    return Pad(HeadBytes(s, width >= 3 ? width - 3 : 0) + "...", width);
}

// The result points into the caller's vector and is valid only while that vector is unchanged. A
// null list gives the same answer as an unknown id.
const CMOXUserSummaryEntry* FindUser(const std::vector<CMOXUserSummaryEntry>* users, uint32_t id) {
    if (!users) return nullptr;
    for (const CMOXUserSummaryEntry& u : *users)
        if (u.m_recordId == id) return &u;
    return nullptr;
}

std::string OwnerName(const std::vector<CMOXUserSummaryEntry>* users, uint32_t id) {
    const CMOXUserSummaryEntry* u = FindUser(users, id);
    return u ? ZQShownName(Std(u->m_userName)) : std::string("<not set>");
}

// The length is passed explicitly, and empty text does not reach the buffer at all.
void Put(CZQGrowString& out, const std::string& text) {
    if (!text.empty()) out.AppendRawBytes(text.data(), static_cast<int>(text.size()));
}

// The common head of addshelf and rmshelf: the count check, help, and the
// shelf name as the first argument. False when Parse is to stop (the texts
// are set).
bool ParseShelfNameHead(CZQGrowString& message, const CZQStringList& list, const char* usage, CZQString& name,
                        bool& help) {
    help = false;
    const uint32_t count = list.GetCount();
    // Positions count from 1, so a list of 3 entries has its last one at 3. The pointer stays null
    // for shorter lists, and the count check below returns before it is dereferenced.
    const CZQString* first = count >= 3 ? list.GetStringAt(3) : nullptr;
    // Help is looked for before the count check, since "tmox addshelf -h" has only 3 entries and
    // would otherwise be refused as too short.
    if (first && IsDash(*first) && (first->GetSafeStringPtr()[1] == 'h' || first->GetSafeStringPtr()[1] == 'H')) {
        help = true;
        return false;
    }
    if (count < 4) {
        message.Append("At least 2 input parameters expected for this command.\n");
        message.Append("\nSyntax:\n");
        message.Append(usage);
        return false;
    }
    // From here on count is at least 4, so first is set. An option in this place means that the
    // name was left out.
    if (IsDash(*first)) {
        message.Append("The first input parameter must be a shelf name.\n");
        message.Append("\nSyntax:\n");
        message.Append(usage);
        return false;
    }
    CZQString error;
    if (!PU::ParseString(*first, "shelf name", name, error)) {
        message.Append(error);
        message.Append("\nSyntax:\n");
        message.Append(usage);
        return false;
    }
    return true;
}

}  // namespace

// ================================================================= addshelf

const char* const CMOXCLIAddShelf::kUsage =
    "tmox addshelf ShelfName -pMainlineName [-dDescription] [-h]\n"
    " [-s-|-sSharedUsername[:SharedUsername2...]] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

CMOXCLIAddShelf::CMOXCLIAddShelf() { RetrieveClientOptions(); }
CMOXCLIAddShelf::~CMOXCLIAddShelf() = default;

bool CMOXCLIAddShelf::Parse(const CZQStringList& list) {
    BeginParse("addshelf");
    bool help = false;
    // Help and wrong input both end the parse with false. The flag tells them apart: for wrong
    // input the message is already written, for help the text is set here.
    if (!ParseShelfNameHead(m_message, list, kUsage, m_shelfName, help)) {
        if (help) SetHelp(HelpText(kUsage, kAddShelfBody).c_str());
        return false;
    }
    m_loneDashIsOption = true;
    const std::vector<CMOXCLIOption> options = {
        OptText('d', "Description", m_description, true),
        OptText('p', "Mainline", m_mainline),
        OptOwnText('s',
                   [this](const CZQString& value, CZQString& error) {
                       // Cleared before each -s value is read, so an earlier "-s-" does not carry
                       // over into a later -s that names users.
                       m_sharedWithAll = false;
                       return PU::ParseUserList(value, m_sharedUsers, m_sharedWithAll, error);
                   }),
    };
    // Help after the shelf name carries the syntax block too.
    if (RunOptionTable(list, 4, options, TooManyShelfNames(m_message), HelpText(kUsage, kAddShelfBody)) == kLoopDone)
        return true;
    // Reached for each outcome of the loop other than kLoopDone, so the syntax block follows
    // whatever the loop has already written.
    AppendSyntaxBlock(kUsage);
    return false;
}

bool CMOXCLIAddShelf::ProcessCommand() {
    // The limits are inclusive: a length of 255 passes and 256 is refused. These checks come
    // before the channel is created, so bad input costs no server call.
    if (m_shelfName.GetLength() > kMaxNameBytes) {
        m_message.Append("The maximum length for a shelf name is 255 characters.");
        return false;
    }
    if (m_description.GetLength() > kMaxDescriptionBytes) {
        m_message.Append("The maximum length for a shelf description is 1024 characters.");
        return false;
    }
    if (m_mainline.IsEmpty()) {
        m_message.Append("You must specify a mainline for the shelf.");
        return false;
    }
    CMOXShelf shelf;
    shelf.m_name = m_shelfName;
    shelf.m_description = m_description;
    const CZQStringList none;
    // Points to either the empty local list or the member, so no list is copied. Both outlive the
    // MOXSaveShelf call that reads it.
    const CZQStringList* shareWith = &none;
    // Sharing with all users wins over a list of names, and the names are then neither checked nor
    // sent. With neither given, the sharing mode keeps the default of CMOXShelf.
    if (m_sharedWithAll) {
        shelf.m_sharingMode = CMOXShelf::kSharedWithAll;
    } else if (m_sharedUsers.GetCount() > 0) {
        // The names are checked before the shelf is saved, so an unknown user stops the command
        // with no shelf created.
        if (!AreUsersExisting(m_sharedUsers)) return false;
        shelf.m_sharingMode = CMOXShelf::kSharedWithListed;
        shareWith = &m_sharedUsers;
    }
    CMOXCLITransferChannel channel;
    const CMOXResult saved = MOXSaveShelf(channel, m_mainline, shelf, *shareWith);
    // FailResult runs only when the save failed, and its return value then becomes the result of
    // the command.
    return saved.Ok() || FailResult(saved);
}

// ================================================================= rmshelf

const char* const CMOXCLIRmShelf::kUsage =
    "tmox rmshelf ShelfName -pMainlineName [-oOwner] [-h]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

CMOXCLIRmShelf::CMOXCLIRmShelf() { RetrieveClientOptions(); }
CMOXCLIRmShelf::~CMOXCLIRmShelf() = default;

bool CMOXCLIRmShelf::Parse(const CZQStringList& list) {
    BeginParse("rmshelf");
    bool help = false;
    if (!ParseShelfNameHead(m_message, list, kUsage, m_shelfName, help)) {
        if (help) SetHelp(HelpText(kUsage, kRmShelfBody).c_str());
        return false;
    }
    m_loneDashIsOption = true;
    const std::vector<CMOXCLIOption> options = {
        OptText('o', "Owner", m_owner, true),
        OptText('p', "Mainline", m_mainline),
    };
    // Help after the shelf name carries the syntax block too.
    if (RunOptionTable(list, 4, options, TooManyShelfNames(m_message), HelpText(kUsage, kRmShelfBody)) == kLoopDone)
        return true;
    AppendSyntaxBlock(kUsage);
    return false;
}

bool CMOXCLIRmShelf::ProcessCommand() {
    if (m_mainline.IsEmpty()) {
        m_message.Append("You must specify a mainline for the shelf.");
        return false;
    }
    CMOXCLITransferChannel channel;
    // The shelf is picked by mainline, name and owner. Without -o the owner is passed on empty; no
    // default is filled in here.
    const CMOXResult deleted = MOXDeleteShelf(channel, m_mainline, 0xFFFFFFFFu, m_shelfName, m_owner);
    return deleted.Ok() || FailResult(deleted);
}

// ================================================================= lsshelf

const char* const CMOXCLILsShelf::kUsage =
    "tmox lsshelf -pMainlineName [-nShelfName] [-oOwner|-o-|-s] [-h]\n"
    " [-bBranchName] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

CMOXCLILsShelf::CMOXCLILsShelf() { RetrieveClientOptions(); }
CMOXCLILsShelf::~CMOXCLILsShelf() = default;

bool CMOXCLILsShelf::Parse(const CZQStringList& list) {
    BeginParse("lsshelf");
    // One parameter is enough here, as no shelf name comes first. The option loop therefore starts
    // at argument 3, not at 4 as in the other two commands.
    if (list.GetCount() < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    m_loneDashIsOption = true;
    const std::vector<CMOXCLIOption> options = {
        OptText('b', "Branch", m_branch, true),
        OptText('n', "shelf name", m_shelfName, true),
        OptCall('o',
                [this](const CZQString& value) {
                    // Only a value that starts with a dash means all owners. "-obob" sets the
                    // owner and leaves m_scope as it was, and an empty value is accepted.
                    if (!IsDash(value)) return PU::ParseString(value, "Owner", m_owner, m_message, true);
                    // The scope is assigned, not combined, so the last of "-o-" and "-s" wins: "-s
                    // -o-" ends with 0x0100 and "-o- -s" with 0x0001. The owner is emptied so that
                    // a name from an earlier -o does not narrow the list.
                    m_scope = kScopeAllVisible;
                    m_owner.Empty(0);
                    return true;
                }),
        OptText('p', "Mainline", m_mainline),
        OptCall('s',
                [this](const CZQString&) {
                    m_scope = kScopeIncludeShared;
                    return true;
                }),
    };
    // Words are passed over.
    const WordHandler ignored = [](const CZQString&) { return true; };
    return ParseOptionTable(list, 3, options, ignored, HelpText(kUsage, kLsShelfBody), kUsage);
}

bool CMOXCLILsShelf::ProcessCommand() {
    if (m_mainline.IsEmpty()) {
        m_message.Append("You must specify a mainline.");
        return false;
    }
    // A shelf name leaves the branch and the scope at their defaults.
    const bool byName = !m_shelfName.IsEmpty();
    CMOXShelfQuery query;
    query.mainline = m_mainline;
    // With "-nWip -bMain -s" the query holds the name Wip, an empty branch and both scope flags
    // off. The owner is sent in either case, since it tells apart shelves of the same name.
    query.branch = byName ? CZQString() : m_branch;
    query.includeShared = !byName && (m_scope & kScopeIncludeShared);
    query.allOwners = !byName && (m_scope & kScopeAllVisible);
    query.name = m_shelfName;
    query.owner = m_owner;
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXShelfList> shelves;
    const CMOXResult listed = MOXGetShelves(channel, query, shelves);
    // Comes before the failure text and the listing are written; moved further down, it would run
    // after output that has to be kept.
    EmptyBuffers();
    if (!listed.Ok()) return FailResult(listed);
    // An empty list is a success without output, and the user list is not requested for it.
    if (!shelves || shelves->GetCount() == 0) return true;

    CMOXUserSummaries users;
    const CMOXResult summaries = MOXGetUserSummaries(channel, CZQString(), users);
    if (!summaries.Ok()) return FailResult(summaries);
    if (!users.present) return true;
    // The number of results picks the view, not -n: a list query that finds a single shelf shows
    // its details, and a name query that finds several shows the table.
    if (shelves->GetCount() == 1)
        ShowSingleShelfDetails(shelves->FetchMOXShelfAt(1), &users.users);
    else
        ShowShelfList(shelves.get(), &users.users);
    return true;
}

void CMOXCLILsShelf::ShowSingleShelfDetails(const CMOXShelf* shelf, const std::vector<CMOXUserSummaryEntry>* users) {
    if (!shelf) return;
    std::string text;
    text += "Name: " + ZQShownName(Std(shelf->m_name)) + "\n";
    text += "Description: " + Std(shelf->m_description) + "\n";
    text += "Owner: " + OwnerName(users, shelf->m_ownerUserID) + "\n";
    text += "Shared users: ";
    if (shelf->m_sharingMode == CMOXShelf::kSharedWithAll) {
        text += "<All users>";
    } else if (shelf->m_sharingMode != CMOXShelf::kNotShared) {
        std::string names;
        // Ids that are unset or not in the user list are left out, whereas an unknown owner is
        // shown as "<not set>". The separator depends on names and not on i, so a skipped id
        // leaves no stray comma.
        for (uint32_t i = 1; i <= shelf->m_sharedUserIDs.GetCount(); ++i) {
            const uint32_t id = shelf->m_sharedUserIDs.GetUInt32At(i);
            if (id == 0xFFFFFFFFu) continue;
            const CMOXUserSummaryEntry* u = FindUser(users, id);
            if (!u) continue;
            if (!names.empty()) names += ", ";
            names += ZQShownName(Std(u->m_userName));
        }
        text += names;
    }
    text += "\n\n";
    // The columns take 44 + 14 + 19 bytes and two spaces, 79 in all. The header, the dashes and
    // the rows below have to use the same three widths.
    text += Pad("File", 44) + " " + Pad("Change", 14) + " " + Pad("Date Shelved", 19) + "\n";
    text += std::string(44, '-') + " " + std::string(14, '-') + " " + std::string(19, '-') + "\n";
    for (uint32_t i = 1; i <= shelf->m_files.GetCount(); ++i) {
        const CMOXShelfFile* file = shelf->m_files.FetchMOXShelfFileAt(i);
        if (!file) continue;
        std::string path = ZQShownName(Std(file->GetFullFilePath()));
        // A path of 44 bytes still fits. A longer one keeps its start and its end, where the file
        // name is: 25 + 3 + 16 gives exactly 44, and Pad makes up for bytes lost at a character
        // boundary.
        if (path.size() >= 45) path = HeadBytes(path, 25) + "..." + TailBytes(path, 16);
        CZQString when;
        file->m_dateShelved.GetShortDateTimeLocal(when, false);
        text += Pad(path, 44) + " " + Pad(file->GetChangeKindText(), 14) + " " + Pad(Std(when), 19) + "\n";
    }
    Put(m_helpOut, text);
}

// Works in two passes, because the column widths depend on the longest value in every row: the
// first collects the texts and measures them, the second prints.
void CMOXCLILsShelf::ShowShelfList(const CMOXShelfList* shelves, const std::vector<CMOXUserSummaryEntry>* users) {
    if (!shelves) return;
    struct Row {
        std::string name, owner, description;
    };
    std::vector<Row> rows;
    // The starting widths are the lengths of the three headings, so a heading is not cut when all
    // values are short.
    size_t nameW = 10, ownerW = 5, descW = 11;
    for (uint32_t i = 1; i <= shelves->GetCount(); ++i) {
        const CMOXShelf* shelf = shelves->FetchMOXShelfAt(i);
        if (!shelf) continue;
        Row row{ZQShownName(Std(shelf->m_name)), OwnerName(users, shelf->m_ownerUserID), Std(shelf->m_description)};
        nameW = std::max(nameW, row.name.size());
        ownerW = std::max(ownerW, row.owner.size());
        descW = std::max(descW, row.description.size());
        rows.push_back(row);
    }
    const size_t kTotal = 77;
    // The two spaces are counted in, so rows of up to 79 bytes stay as they are. From 80 on the
    // columns shrink to a sum of 77, the description first, then the owner, then the name.
    if (nameW + ownerW + descW + 2 >= 80) {
        // For widths 50, 10 and 40 the description gets 77 - 60 = 17 and the rest stays. The
        // comparison ahead of the subtraction keeps the unsigned value from wrapping below zero.
        descW = std::max<size_t>(11, kTotal > nameW + ownerW ? kTotal - nameW - ownerW : 0);
        if (nameW + ownerW + descW > kTotal)
            ownerW = std::max<size_t>(5, kTotal > nameW + descW ? kTotal - nameW - descW : 0);
        // Only reached with the other two at their minimum of 5 and 11, so the name gets 61.
        // Widths 70, 20 and 30 end as 61, 5 and 11.
        if (nameW + ownerW + descW > kTotal) nameW = kTotal - ownerW - descW;
    }
    std::string text;
    text += Fit("Shelf name", nameW) + " " + Fit("Owner", ownerW) + " " + Fit("Description", descW) + "\n";
    text += std::string(nameW, '-') + " " + std::string(ownerW, '-') + " " + std::string(descW, '-') + "\n";
    for (const Row& row : rows)
        text += Fit(row.name, nameW) + " " + Fit(row.owner, ownerW) + " " + Fit(row.description, descW) + "\n";
    Put(m_helpOut, text);
}
