/*
 * Shows and changes the server's stored options for a family of console commands, each covering
 * one group of settings. Parse gives ParseServerOptionCommand a table whose handlers store typed
 * values together with a mark that they were given. For most commands ProcessCommand then runs
 * ChangeServerOptionsAndShow, which reads the whole option record, lets ApplyGivenOptions
 * overwrite the marked fields, writes the record back and lists the settings as read anew. With no
 * option typed, only the listing runs. The update check command differs: it writes no record, but
 * may have the server look for a release before the listing.
 */
#include "cli/CMOXCLIServerOption.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLIServerRDBMSOption.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXLookupValues.h"
#include "comms/CMOXMainlineValues.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRBaseDateTime.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "foundation/records/CZQDropdownData.h"
#include "records/CMOXFileExclusionManager.h"
#include "records/CMOXOptions.h"
#include "records/MOX_Constants.h"

namespace {

using PU = CMOXCLIParseUtils;

// One set of separators serves the exclusion lists and the mapped extensions, so the lists of -b,
// -n and -d are split by the same rule when they are checked.
const char* const kListSeparators = " :;,";

using CMOXCLIPathUtils::Std;

// Skips empty text and passes the length explicitly, so the append does not depend on a
// terminator.
void AppendStd(CZQString& out, const std::string& s) {
    if (!s.empty()) out.AppendRawBytes(s.data(), static_cast<int>(s.size()));
}

// Walks the bytes by length, not up to a terminator, so a zero byte in the text does not end the
// search. It is used to find a colon in the admin password and in the SMTP host.
bool HasByte(const CZQString& s, char c) {
    const char* p = s.GetSafeStringPtr();
    for (uint32_t i = 0; i < s.GetLength(); ++i)
        if (p[i] == c) return true;
    return false;
}

// ---- listing ----

void Line(std::string& out, const std::string& label, size_t width, const std::string& value) {
    // Labels are filled to the column width and never cut. "Expand keywords?" has 16 bytes, so at
    // width 50 it gains 34 spaces; a label that is already as long as the width is followed by its
    // value at once.
    out += label;
    if (label.size() < width) out.append(width - label.size(), ' ');
    out += value;
    out += "\n";
}

std::string YesNo(bool on) { return on ? "Yes" : "No"; }
std::string Num(long v) { return std::to_string(v); }

// Ties the words printed in the listing to the record id under which the server's options keep the
// matching display name.
struct TermLabel {
    const char* label;
    uint32_t id;
};
// The entries are printed in this order. Each id must stay next to its own label, since the id
// alone decides which name is looked up.
const TermLabel kTermLabels[] = {
    {"Issue =", 26001},       {"issue =", 26002},       {"Issues =", 26003},       {"issues =", 26004},
    {"Test Case =", 26036},   {"test case =", 26037},   {"Test Cases =", 26038},   {"test cases =", 26039},
    {"Requirement =", 26063}, {"requirement =", 26064}, {"Requirements =", 26065}, {"requirements =", 26066},
};

// The file types of the listing, in its order.
const int32_t kListedFileTypes[] = {2, 9, 8, 3, 4, 5, 11, 10, 6};

// Turns a stored protocol number into its display text by way of the same dropdown list that
// ParseProtocol searches, so typing and listing agree on the names.
std::string SslTypeText(int32_t type) {
    CZQDropdownData choices;
    VRMailUtils::MakeSslTypeDropdown(choices, nullptr);
    // Entries count from 1, and index 0 means that the number is not in the list; the listing then
    // shows an empty value instead of failing.
    const uint32_t index = choices.FindIndexOfData(static_cast<uint32_t>(type));
    CZQString text;
    if (index == 0 || !choices.GetEntryAt(index, nullptr, text)) return std::string();
    return Std(text);
}

// Tells the three purge modes apart: 2 is never, 1 is a fixed schedule, and any other value is
// shown as automatic. Day and time are read in the scheduled case alone.
std::string PurgeText(const CMOXOptions& o) {
    if (o.GetPurgeOption() == 2) return "never";
    if (o.GetPurgeOption() != 1) return "automatically";
    std::string text;
    const int16_t day = o.GetPurgeDayOfWeek();
    // Day 0 stands for every day, as in the -o option; other numbers are cast to a weekday and
    // shown by name.
    if (day == 0) {
        text = "Every day";
    } else {
        CZQString name;
        const CVRBaseDateTime::Weekday weekday = static_cast<CVRBaseDateTime::Weekday>(day);
        CVRBaseDateTime::GetWeekdayStr(name, weekday, true);
        text = Std(name);
    }
    CZQString time;
    // The time is formatted through the GMT form, without the local conversion that the listing
    // uses for the date of the last update check.
    o.GetPurgeTimeOfDay().GetShortTimeGMT(time);
    return text + " at " + Std(time);
}

}  // namespace

// =================================================================== shared

bool CMOXCLIServerOptionCommand::ParseServerOptionCommand(const CZQStringList& list, const char* prefix,
                                                          const char* usage, const std::string& help,
                                                          bool rewrap, std::vector<CMOXCLIOption> options) {
    // Options start at entry 3, so a shorter list has none. m_anyGiven then stays false, and
    // ProcessCommand changes nothing.
    if (list.GetCount() < 3) return true;
    // The prefix is in place before the first handler runs, because the handlers append their
    // errors to m_message and the text should begin with the command's name.
    m_message = prefix;
    const WordHandler word = [this](const CZQString& w) {
        m_message.Append("Unknown argument: ");
        m_message.Append(w);
        m_message.Append(".\n");
        return false;
    };
    // Any option of the table given (the parse may still refuse it).
    for (CMOXCLIOption& option : options)
        option.parse = [this, parse = std::move(option.parse)](const CZQString& value) {
            // The original handler was moved into this wrapper. The mark is what later makes
            // ChangeServerOptionsAndShow write anything; without it the parsed values would be
            // dropped and the settings merely listed. Options outside the command's table, such as
            // -z, do not pass through here and so do not count as a change.
            m_anyGiven = true;
            return parse(value);
        };
    switch (RunOptionTable(list, 3, options, word, help)) {
        case kLoopHelp:
            // False keeps the command from running after its help was asked for; no usage text is
            // added on this path.
            return false;
        case kLoopFailed:
            // rewrap comes from the command and is handed to FailParse unchanged; some commands
            // here pass true and some false.
            return FailParse(usage, rewrap);
        case kLoopDone:
            break;
    }
    // Removes the prefix again. Without this a good run would carry a message such as
    // "serveroption error: " with nothing behind it.
    m_message = CZQString();
    return true;
}

// Both ends belong to the range. A value of 0 against 1 and 999 fails and appends the name
// followed by " expects a value >= 1 and <= 999". The method stores nothing; the caller decides
// what to do with the value.
bool CMOXCLIServerOptionCommand::CheckRange(int16_t value, int low, int high, const char* name) {
    if (value >= low && value <= high) return true;
    m_message.Append(name);
    m_message.Append(" expects a value >= ");
    m_message.Append(std::to_string(low).c_str());
    m_message.Append(" and <= ");
    m_message.Append(std::to_string(high).c_str());
    return false;
}

bool CMOXCLIServerOptionCommand::ChangeServerOptionsAndShow() {
    // Without a typed option nothing is written to the server, which makes the bare command a pure
    // display command.
    if (!m_anyGiven) return CMOXCLIServeroption::GetAndShowServerOptions(m_helpOut, m_message, false);
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXOptions> record;
    // The complete record is read first because the write sends a complete record. Settings that
    // were not typed go back with the values just read; starting from an empty record would reset
    // them.
    if (!CheckResult(MOXGetServerOptions(channel, record))) return false;
    // Each command overlays its own members here. A false result would end the run before anything
    // is written.
    if (!ApplyGivenOptions(*record)) return false;
    if (!CheckResult(MOXSetServerOptions(channel, *record))) return false;
    // The settings are fetched again instead of being printed from record, so the user sees what
    // the server holds after the write.
    return CMOXCLIServeroption::GetAndShowServerOptions(m_helpOut, m_message, false);
}

// ============================================================ serveroption

const char* const CMOXCLIServeroption::kUsage =
    "tmox serveroption [-aRAM] [-b] [-c|-c-] [-e|-e-] [-dType] [-f|-f-] [-g|-g-]\n"
    " [-iStylesheetRefreshInterval] [-h] [-k|-k-]\n"
    " [-m|-m-] [-n] [-o[<0-7>:hh:mm]|-o-] \n"
    " [-q<1-99999>:<1-2000>] [-rActionName:<0-4096>[,ActionName:<0-4096>]] \n"
    " [-t[Width:Height]|-t-][-uMOXAdminPassword] [-w|-w-] \n"
    " [-xc|-xm|-xn][-xh|-xh-] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath]\n"
    " [+u]\n"
    "Shortcut command: so\n";

const char* const CMOXCLIServeroption::kPurpose =
    "Set and display server options. To display server options,\n"
    "enter this command without specifying any options.";

const char* const CMOXCLIServeroption::kEntries =
    "-a:   Maximum megabytes (MB) of memory that Guiffy can use.\n"
    "      Example:\n"
    "       tmox serveroption -a256\n"
    "-b:   File extensions for Tavrin MOX to ignore when recursively adding files.\n"
    "      Example:\n"
    "       tmox serveroption -b*.obj;*.ncb\n"
    "-c:   Compress files stored on the Tavrin MOX server. Enter -c- to disable.\n"
    "-d:   File extensions for Tavrin MOX to auto-detect when adding files:\n"
    "      Text, Text-CRLF, Text-LF, Binary, MacBinary, UTF8, UTF8-CRLF, \n"
    "      UTF8-LF, or UTF16.\n"
    "      Example:\n"
    "       tmox serveroption -dText:*.txt;*.text\n"
    "-e:   Encrypt server communications. Enter -e- to disable.\n"
    "-f:   Allow check in of files without check out\n"
    "      Enter -f- to disable.\n"
    "-g:   Use Guiffy for automatic merges. Enter -g- to disable.\n"
    "-h:   Display online help for this command.\n"
    "-i:   Interval in minutes for server to look for new stylesheets. Valid\n"
    "      options are 5, 10, 30, 60.\n"
    "-k:   Expand keywords. Enter -k- to disable.\n"
    "-m:   Allow multiple users to check out a file.\n"
    "      Enter -m- to allow one user check out a file at a time.\n"
    "-n:   File or directory names for Tavrin MOX to ignore when recursively\n"
    "      adding files.\n"
    "      Example:\n"
    "       tmox serveroption -n_notes;Test*.txt;.DS_Store\n"
    "-o:   Purge scheduling for destroyed database records:\n"
    "         -o             Automatically purge destroyed data (recommended)\n"
    "         -o[0-7]:hh:mm  Purge on a specific date and time. Use 0 for everyday.\n"
    "         -o-            Never purge destroyed data.\n"
    "      Example:\n"
    "       tmox serveroption -o2:23:45\n"
    "-q:   Large file size limits. Set maximum file size (1-99999MB) and\n"
    "      delta maximum file size (1-2000MB)\n"
    "      Example:\n"
    "       tmox serveroption -q2000:15\n"
    "-r:   Minimum length of user comments for the specified action.\n"
    "      Enter one or more action names with a number between 0 and 4096\n"
    "      for characters.\n"
    "      Valid action names: Checkin, Add, Rename, Move, Share, Remove, \n"
    "      Restore, PromoteRebase, DuplicateChanges, Label, StateChange, \n"
    "      BranchActions, CodeReviewNotes, CodeReviewComments\n"
    "      Example:\n"
    "       tmox serveroption -rAdd:0,Checkin:10\n"
    "-t:   Enable use of thumbnails for image files. Width and height can be between\n"
    "      16 and 512 pixels. Default is 128 x 128 pixels. Enter -t- to disable.\n"
    "      Example:\n"
    "       tmox serveroption -t64:64\n"
    "-u:   Local MOX Admin password.\n"
    "-w:   Allow workflow state changes during checkin. Enter -w- to disable.\n"
    "-x:   Changelist usage:\n"
    "         -xc: Users can use changelists.\n"
    "         -xm: Users must use changelists.\n"
    "         -xn: Users cannot use changelists.\n"
    "         -xh: Allow the Tavrin MOX server to retain historical\n"
    "              changelist information.\n";

// Position i here belongs to m_mappedExtensions[i]: ParseMappedExtensions finds the slot through
// this table, and ApplyGivenOptions uses it to get from the slot back to the type. Adding a type
// means changing the count of 9 in the loops as well.
const int32_t CMOXCLIServeroption::kMappedFileTypes[9] = {2, 3, 4, 5, 6, 8, 9, 10, 11};

CMOXCLIServeroption::CMOXCLIServeroption() {
    // The time starts out unset and is copied to the record only when -o was parsed.
    m_purgeTime.UnsetDateTime();
    RetrieveClientOptions();
}

CMOXCLIServeroption::~CMOXCLIServeroption() = default;

bool CMOXCLIServeroption::Parse(const CZQStringList& list) {
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    // Each letter of the string gets a handler that calls ParseOption with that letter. A new
    // option has to be added in both places: a letter absent from the string never arrives, and
    // one absent from the switch is refused there.
    return ParseServerOptionCommand(
        list, "serveroption error: ", kUsage, help, true,
        OptLetters("abcdefgijkmnoqrtuwx", [this](char letter, const CZQString& value) {
            return ParseOption(letter, value);
        }));
}

// Stores one typed option in the members and returns false when it cannot be used. Nothing reaches
// the server from here; the members wait for ApplyGivenOptions. If an option is typed twice, the
// later value replaces the earlier one in most cases, since both go to the same member.
bool CMOXCLIServeroption::ParseOption(char letter, const CZQString& value) {
    CZQString& msg = m_message;
    // FlagOption has more outcomes than yes and no, so its result is compared with kOptionParsed
    // and anything else counts as a failure.
    auto flag = [&](const char* name, CMOXGivenValue<bool>& member) {
        return FlagOption(value, name, member, msg) == kOptionParsed;
    };
    // Parses into a local first, so the member is marked as given only after the number has been
    // read.
    auto number = [&](const char* name, CMOXGivenValue<int16_t>& member) {
        int16_t v = 0;
        if (!PU::ParseShortNumber(value, name, v, msg, true)) return false;
        member.Set(v);
        return true;
    };
    switch (letter) {
        case 'a':
            return number("Server Guiffy RAM", m_guiffyMemory);
        case 'b':
            return ParseExclusionList(value, true);
        case 'c':
            return flag("compression", m_compressFiles);
        case 'd':
            return ParseMappedExtensions(value);
        case 'e':
            return flag("encrypt communications", m_encryptCommunications);
        case 'f':
            return flag("Check in without check out", m_checkinWithoutCheckout);
        case 'g':
            return flag("Server Guiffy auto-merge", m_useGuiffy);
        case 'i':
            return number("stylesheet refresh interval", m_stylesheetInterval);
        case 'j': {
            // The state change entry of the minimum comment lengths.
            int16_t v = 0;
            if (!PU::ParseShortNumber(value, "minimum state change comment length", v, msg, true))
                return false;
            // Slot 10, counted from 0, is the state change entry in the order of the comments
            // array in ApplyGivenOptions: check in is 0, add is 1, and so on up to label at 9. The
            // -r option fills the same m_minComments record, so of two settings for this slot the
            // later one stands.
            m_minComments.set[10] = true;
            m_minComments.length[10] = v;
            return true;
        }
        case 'k':
            return flag("keyword expansion", m_expandKeywords);
        case 'm':
            return flag("multi-user checkout", m_multiUserCheckout);
        case 'n':
            return ParseExclusionList(value, false);
        case 'o':
            if (!PU::ParsePurgeServerOption(value, m_purgeOption, m_purgeDay, m_purgeTime, msg)) return false;
            // The parser writes straight into the three purge members. This mark is set only once
            // it has succeeded, and ApplyGivenOptions looks at the mark before it reads them.
            m_purgeGiven = true;
            return true;
        case 'q':
            if (!PU::ParseLargeFilesServerOption(value, m_maxFileSizeMB, m_deltaMaxFileSizeMB, msg))
                return false;
            // One mark covers both limits, so the file size and the delta size are always written
            // to the record as a pair.
            m_fileSizesGiven = true;
            return true;
        case 'r':
            // One -r may name several actions. Each entry has its own mark in m_minComments, so
            // actions that were not named keep the lengths the server has.
            return PU::ParseMinCommentOption(value, m_minComments, msg);
        case 't': {
            bool on = false;
            // The locals start from the sizes held in the members, and are copied back only after
            // every check has passed. A refused option therefore leaves the members as they were.
            int32_t width = m_thumbnailWidth, height = m_thumbnailHeight;
            if (!PU::ParseThumbnailServerOption(value, on, width, height, msg)) return false;
            // The record keeps 16-bit sizes; larger ones would wrap around.
            if (width > INT16_MAX || height > INT16_MAX) {
                // The limit is INT16_MAX, 32767: a width of 40000 cast to 16 bits would be stored
                // as -25536.
                msg.Append("Invalid [Width:Height] option for thumbnails.\n");
                return false;
            }
            m_thumbnailsGiven = true;
            m_thumbnails = on;
            m_thumbnailWidth = width;
            m_thumbnailHeight = height;
            return true;
        }
        case 'u':
            return ParseAdminPassword(value);
        case 'w':
            return flag(m_stateChangeOptionName, m_stateChangeOnCheckin);
        case 'x':
            // Changelist use and the keeping of history are two settings behind one letter, each
            // with its own mark. Typing -xh alone thus leaves the rule for changelist use as it is
            // on the server.
            return PU::ParseChanglistServerOption(value, m_changelistUseGiven, m_changelistUse,
                                                  m_retainHistoryGiven, m_retainHistory, msg);
        default:
            // Reached only if a letter was put in the string given to OptLetters without a case
            // here.
            return false;
    }
}

// Serves -b and -n, which differ only in the functions they call and the member they fill. The
// list passes three gates before it is stored: it must parse as a string, hold valid patterns, and
// be accepted by the class that will keep it.
bool CMOXCLIServeroption::ParseExclusionList(const CZQString& value, bool extensions) {
    const char* name = extensions ? "excluded file extensions" : "excluded file and directory names";
    CZQString text;
    if (!PU::ParseString(value, name, text, m_message, true)) return false;
    // Filled by the validator when it refuses the text, then shown to the user as the explanation.
    CZQString reason;
    const bool valid = extensions
                           ? CMOXOptions::IsFileExtensionsStringValid(text, &reason, kListSeparators)
                           : CMOXOptions::IsFileNameExclusionsStringValid(text, &reason, kListSeparators);
    if (!valid) {
        m_message.Append(reason);
        return false;
    }
    // The record refuses what it could not keep; say so here rather than
    // storing the old list silently.
    CMOXFileExclusionManager scratch;
    // A trial run on a throwaway manager. It uses the same setters as ApplyGivenOptions, so a list
    // they would refuse is reported now, before any request is sent.
    const bool kept =
        extensions ? scratch.SetExcludedFileExtensions(text) : scratch.SetExcludedFileAndDirNames(text);
    if (!kept) {
        // The setter just answers no, so the cause is worked out here: the limit is in characters,
        // not bytes, and a text within it must have been refused for matching every file.
        m_message.Append(name);
        if (text.GetCharLength() > CMOXFileExclusionManager::kMaxExclusionTextChars)
            m_message.Append(" cannot be longer than 255 characters.\n");
        else
            m_message.Append(" cannot hold a name that matches every file.\n");
        return false;
    }
    (extensions ? m_excludedExtensions : m_excludedNames).Set(text);
    return true;
}

// Reads a value of the form type, colon, list. Each file type has its own slot, so several -d
// options with different types can stand on one command line.
bool CMOXCLIServeroption::ParseMappedExtensions(const CZQString& value) {
    // Only the first colon splits the value. "Text:*.txt;*.text" has 17 bytes with the colon at 4,
    // so the type is "Text" and the rest starts at 5 with 17 - 4 - 1 = 12 bytes, "*.txt;*.text".
    const int colon = value.Find(CZQString(":"));
    const CZQString typeName = colon < 0 ? value : value.Left(colon);
    CZQString rest;
    // Without a colon the whole value is taken as the type and rest stays empty.
    if (colon >= 0) rest = value.Mid(colon + 1, static_cast<int>(value.GetLength()) - colon - 1);
    enumMOXFileType type;
    if (!PU::ParseFileType(typeName, type, m_message)) return false;
    int index = -1;
    for (int i = 0; i < 9; ++i)
        if (kMappedFileTypes[i] == static_cast<int32_t>(type)) index = i;
    // ParseFileType may accept a type that has no slot in kMappedFileTypes. Such a type is refused
    // here, since index -1 must never reach m_mappedExtensions.
    if (index < 0) {
        m_message.Append("Invalid file type specified.");
        return false;
    }
    CZQString extensions;
    if (!PU::ParseString(rest, "mapped file extensions", extensions, m_message, true)) return false;
    CZQString reason;
    // The same check and separators as for the excluded extensions, but the reason is wrapped in a
    // sentence that quotes the list.
    if (!CMOXOptions::IsFileExtensionsStringValid(extensions, &reason, kListSeparators)) {
        m_message.Append("the file extension string \"");
        m_message.Append(extensions);
        m_message.Append("\" is invalid: ");
        m_message.Append(reason);
        m_message.Append(".");
        return false;
    }
    // The list goes to the slot found above; ApplyGivenOptions later writes the marked slots
    // alone.
    m_mappedExtensions[index].Set(extensions);
    return true;
}

// Accepts the password only if it parsed, holds no colon and is not empty. Until then it stays in
// a local, so m_adminPassword is not marked as given on any failing path.
bool CMOXCLIServeroption::ParseAdminPassword(const CZQString& value) {
    CZQString password;
    // The result is kept instead of being acted on at once, so the two checks below can still add
    // their own messages; it is looked at after them.
    const bool parsed =
        ParsePasswordOption(value, "Local MOX Admin password", "Local MOX Admin password: ", password);
    if (HasByte(password, ':')) {
        m_message.Append("colon character not allowed in password.\n");
        return false;
    }
    // A failed parse that leaves the text empty ends here too, with the message about a blank
    // password.
    if (password.IsEmpty()) {
        m_message.Append("The Local MOX Admin password cannot be left blank.");
        return false;
    }
    if (!parsed) return false;
    m_adminPassword.Set(password);
    return true;
}

// Nothing here is special to this command: the shared method calls back into ApplyGivenOptions for
// the part that differs.
bool CMOXCLIServeroption::ProcessCommand() { return ChangeServerOptionsAndShow(); }

bool CMOXCLIServeroption::ApplyGivenOptions(CMOXOptions& o) {
    // Copies a value only if its mark is set. The lambda is generic because the fields include
    // bool, 16-bit number and string types.
    auto put = [](const auto& given, auto& field) {
        if (given.given) field = given.value;
    };
    put(m_expandKeywords, o.m_expandKeywords);
    put(m_multiUserCheckout, o.m_allowMultiUserCheckout);
    put(m_checkinWithoutCheckout, o.m_allowCheckinWithoutCheckout);
    put(m_stateChangeOnCheckin, o.m_allowStateChangeOnCheckin);
    put(m_encryptCommunications, o.m_encryptCommunications);
    put(m_compressFiles, o.m_compressArchiveFiles);
    put(m_useGuiffy, o.m_useGuiffyForAutomerge);
    put(m_guiffyMemory, o.m_jvmHeapSizeMB);
    put(m_adminPassword, o.m_superuserPasswd);
    put(m_stylesheetInterval, o.m_stylesheetScanInterval);
    // The order must match the slots of CMOXMinCommentLengths, since the loop below pairs them by
    // position alone. If kCount grows, a pointer has to be added here: C++ fills a shorter list
    // with null pointers, and the loop would write through one as soon as that slot was set.
    int16_t* const comments[CMOXMinCommentLengths::kCount] = {&o.m_minCommentLengthForCheckin,
                                                              &o.m_minCommentLengthForAdd,
                                                              &o.m_minCommentLengthForRename,
                                                              &o.m_minCommentLengthForMove,
                                                              &o.m_minCommentLengthForShare,
                                                              &o.m_minCommentLengthForRemove,
                                                              &o.m_minCommentLengthForRestore,
                                                              &o.m_minCommentLengthForPromoteRebase,
                                                              &o.m_minCommentLengthForDuplicateChanges,
                                                              &o.m_minCommentLengthForLabel,
                                                              &o.m_minCommentLengthForStateChange,
                                                              &o.m_minCommentLengthForBranchActions,
                                                              &o.m_minCommentLengthForCodeReviewNotes,
                                                              &o.m_minCommentLengthForCodeReviewComments};
    for (int i = 0; i < CMOXMinCommentLengths::kCount; ++i)
        if (m_minComments.set[i]) *comments[i] = m_minComments.length[i];
    // Separate marks, so that either changelist setting can change while the other keeps the
    // server's value.
    if (m_changelistUseGiven) o.m_changelistUseOption = m_changelistUse;
    if (m_retainHistoryGiven) o.m_retainHistoricalChangelists = m_retainHistory;
    if (m_excludedExtensions.given)
        o.GetFileExclusionManager().SetExcludedFileExtensions(m_excludedExtensions.value);
    // The setters' results are not looked at here or for the extensions above, because
    // ParseExclusionList has already tried the same texts on a manager of the same class.
    if (m_excludedNames.given) o.GetFileExclusionManager().SetExcludedFileAndDirNames(m_excludedNames.value);
    // An unmarked slot is passed over, so the extensions of the other types stay as the server has
    // them.
    for (int i = 0; i < 9; ++i) {
        if (m_mappedExtensions[i].given)
            o.m_extensionMap.SetFileExtensionsForFileType(kMappedFileTypes[i], m_mappedExtensions[i].value);
    }
    if (m_thumbnailsGiven) {
        // The switch and both sizes travel together under one mark. The casts do not change the
        // sizes upward, as ParseOption refuses those above INT16_MAX.
        o.m_enableThumbnails = m_thumbnails;
        o.m_thumbnailX = static_cast<int16_t>(m_thumbnailWidth);
        o.m_thumbnailY = static_cast<int16_t>(m_thumbnailHeight);
    }
    if (m_fileSizesGiven) {
        o.m_maxFileSizeMB = m_maxFileSizeMB;
        o.m_deltaMaxFileSizeMB = m_deltaMaxFileSizeMB;
    }
    // The mode is written together with its day and time, so a new mode never stands next to a
    // schedule from an earlier setting.
    if (m_purgeGiven) {
        o.m_purgeOption = m_purgeOption;
        o.m_purgeDayOfWeek = m_purgeDay;
        o.m_purgeTimeOfDay = m_purgeTime;
    }
    // Nothing is left to fail at this point: the checks that can refuse a value have run in Parse.
    return true;
}

void CMOXCLIServeroption::AppendRDBMSConnectionSection(CZQString& output) {
    output.Append("\n[serverrdbmsoption settings:]\n");
    // A failed read lists no connection and is not reported.
    CMOXCLITransferChannel channel;
    CZQDbRDBMSConnectionList connections;
    // Only success or failure is taken from the result; its error text is dropped, and the heading
    // printed above stays in the output either way.
    const bool listed = MOXGetRDBMSConnections(channel, connections).Ok();
    // A null pointer, not an empty list, stands for the failed read.
    CMOXCLIServerRDBMSOption::ShowRDBMSConnectionList(listed ? &connections : nullptr, output);
}

// The buffers are passed in because the other commands of this family call this method for their
// own output. releaseNotes adds the text of the notes to the update section; the shared change
// path leaves it out.
bool CMOXCLIServeroption::GetAndShowServerOptions(CZQString& output, CZQString& message, bool releaseNotes) {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXOptions> options;
    const CMOXResult got = MOXGetServerOptions(channel, options);
    if (!got.Ok()) {
        // The error replaces the caller's message, and output is left untouched on this path, so
        // no half listing is shown.
        message = got.TextOrDefault();
        return false;
    }
    // The settings come first and the database connections last. They need two requests, and a
    // failure of the second does not make the command fail.
    AppendServerOptionsListing(*options, releaseNotes, output);
    AppendRDBMSConnectionSection(output);
    return true;
}

void CMOXCLIServeroption::AppendServerOptionsListing(const CMOXOptions& o, bool releaseNotes,
                                                     CZQString& output) {
    // The listing grows in a local string and goes to output in one append at the end. The
    // bracketed headings carry the names of the commands, so a reader can tell which one changes a
    // given setting.
    std::string out;
    auto text = [](const CZQString& s) { return Std(s); };
    Line(out, "Expand keywords?", 50, YesNo(o.GetExpandKeywords()));
    Line(out, "Multi-user check outs?", 50, YesNo(o.GetAllowMultiUserCheckout()));
    Line(out, "Allow check in without check out?", 50, YesNo(o.GetAllowCheckinWithoutCheckout()));
    Line(out, "Allow state change during check in?", 50, YesNo(o.GetAllowStateChangeOnCheckin()));
    Line(out, "Enable Pelcor ALM integration?", 50, YesNo(o.GetEnableVUDurIntegration()));
    // The display names are looked up and printed only while the integration is on; otherwise its
    // single No line is all there is.
    if (o.GetEnableVUDurIntegration()) {
        for (const TermLabel& term : kTermLabels) {
            CZQString name;
            o.GetDisplayNameValueByRecordID(term.id, name);
            std::string label = term.label;
            // The text in front has 16 bytes, so filling the label to 34 puts the name at column
            // 50, in line with the other values. The max keeps resize from cutting a label that is
            // longer than 34.
            label.resize(std::max<size_t>(label.size(), 34), ' ');
            out += "Field label for " + label + Std(name) + "\n";
        }
    }
    Line(out, "Encrypt communications?", 50, YesNo(o.GetEncryptCommunications()));
    Line(out, "Compress files in Tavrin MOX?", 50, YesNo(o.GetCompressArchiveFiles()));
    // A local table keeps each label beside its getter, and the loop below prints it in this
    // order. The order of printing has no tie to the slot numbers of -r.
    const struct {
        const char* label;
        int16_t value;
    } comments[] = {
        {"Minimum required comment length for check ins =", o.GetMinCommentLengthForCheckin()},
        {"Minimum required comment length for adds =", o.GetMinCommentLengthForAdd()},
        {"Minimum required comment length for renames =", o.GetMinCommentLengthForRename()},
        {"Minimum required comment length for moves =", o.GetMinCommentLengthForMove()},
        {"Minimum required comment length for shares =", o.GetMinCommentLengthForShare()},
        {"Minimum required comment length for remove/delete =", o.GetMinCommentLengthForRemove()},
        {"Minimum required comment length for restore =", o.GetMinCommentLengthForRestore()},
        {"Minimum required comment length for promote/rebase =", o.GetMinCommentLengthForPromoteRebase()},
        {"Minimum required comment length for duplicate changes =",
         o.GetMinCommentLengthForDuplicateChanges()},
        {"Minimum required comment length for labels =", o.GetMinCommentLengthForLabel()},
        {"Minimum required comment length for state changes =", o.GetMinCommentLengthForStateChange()},
        {"Minimum required comment length for branch actions =", o.GetMinCommentLengthForBranchActions()},
        {"Minimum required comment length for code review notes =",
         o.GetMinCommentLengthForCodeReviewNotes()},
        {"Minimum required comment length for code review comments =",
         o.GetMinCommentLengthForCodeReviewComments()},
    };
    // These labels need a wider column than 50. The longest, the one for code review comments, has
    // 58 bytes, so width 59 leaves a single space before its number.
    for (const auto& c : comments) Line(out, c.label, 59, Num(c.value));
    Line(out, "Server uses Guiffy for merges?", 50, YesNo(o.GetUseGuiffyForAutomerge()));
    Line(out, "Allow server Guiffy to use RAM up to (MB) =", 50, Num(o.GetJVMHeapSizeMB()));
    Line(out, "Stylesheet refresh interval (minutes) =", 50, Num(o.GetStylesheetScanInterval()));
    const int16_t use = o.GetChangelistUseOption();
    // 0 and 1 have their own texts and every other value is shown as "not allowed".
    Line(out, "Users use of changelists =", 50, use == 0 ? "allowed" : use == 1 ? "must use" : "not allowed");
    Line(out, "Retain historical changelist information?", 50, YesNo(o.GetRetainHistoricalChangelists()));
    CZQString list;
    o.GetExcludedFileExtensions(list);
    Line(out, "File extensions to exclude on recursive add =", 50, text(list));
    // list is used again for several getters and is emptied in between, so that the text of one
    // setting cannot show up under the next.
    list = CZQString();
    o.GetExcludedFileAndDirNames(list);
    Line(out, "File\\Directory names to exclude on recursive add =", 50, text(list));
    // The same nine types as in kMappedFileTypes, but in the order of the display. The two arrays
    // serve different ends, and this one may be reordered without touching the slots.
    for (int32_t type : kListedFileTypes) {
        list = CZQString();
        o.GetFileExtensionsForFileType(type, list);
        const CZQString& description = GetDescriptionForFileType(static_cast<enumMOXFileType>(type), false);
        Line(out, "File extensions to map to " + Std(description) + " =", 50, text(list));
    }
    // The sizes are shown only while thumbnails are on: 64 by 64 prints as "Yes [64x64]".
    Line(out, "Enable thumbnails for graphic images?", 50,
         o.GetEnableThumbnails() ? "Yes [" + Num(o.GetThumbnailX()) + "x" + Num(o.GetThumbnailY()) + "]"
                                 : "No");
    Line(out, "Maximum file size =", 50, Num(o.GetMaxFileSizeMB()) + "MB");
    Line(out, "Delta maximum file size =", 50, Num(o.GetDeltaMaxFileSizeMB()) + "MB");

    out += "\n[serverlogoption settings:]\n";
    // The three levels are printed as plain numbers; the help of serverlogoption gives their
    // meaning, where 0 is no logging.
    Line(out, "Log level to server database =", 50, Num(o.GetLogLevelToServerDb()));
    Line(out, "Log level to NT log =", 50, Num(o.GetLogLevelToNtLog()));
    Line(out, "Log level to notify by email =", 50, Num(o.GetLogLevelEmailNotification()));
    Line(out, "Log email notify address =", 50, text(o.GetLogEmailNotificationAddress()));
    Line(out, "Log email notify return address =", 50, text(o.GetLogReturnEmailAddress()));
    Line(out, "Always send email notification for login failures?", 50, YesNo(o.GetSendMailOnFailedLogon()));
    Line(out, "Write all information to startup log?", 50, YesNo(o.GetWriteAllInfoToStartupLog()));
    Line(out, "Warn if the server is not started as NT service?", 50,
         YesNo(o.GetWarnIfNotStartedAsNTService()));

    out += "\n[serveremailoption settings:]\n";
    Line(out, "Enable sending mail via SMTP?", 50, YesNo(o.GetEnableSMTP()));
    Line(out, "Pause sending via SMTP?", 50, YesNo(o.GetPauseSMTP()));
    Line(out, "Only send one message per SMTP connection?", 50, YesNo(o.GetOneMsgPerSMTPConnection()));
    Line(out, "SMTP Host =", 50, text(o.GetSMTPHost()));
    // The user name is printed, but no line of this listing shows the SMTP password or the admin
    // password, though both can be set by commands in this family.
    Line(out, "SMTP Username =", 50, text(o.GetSMTPUsername()));
    Line(out, "SMTP Protocol =", 50, SslTypeText(o.GetSendEmailSslType()));
    Line(out, "SMTP Port =", 50, Num(o.GetSMTPPort()));
    // The counterpart of -a in serveremailoption, which stores 0 for always and 2 for the blank
    // case. Anything but 2 reads as "always".
    Line(out, "Use notification email account =", 50,
         o.GetReturnAddressOption() == 2 ? "only if user's email is blank" : "always");
    Line(out, "Notification account name =", 50, text(o.GetReturnEmailName()));
    Line(out, "Notification account email address =", 50, text(o.GetReturnEmailAddress()));
    Line(out, "Server hostname for email file links =", 50, text(o.GetHyperlinkHostname()));

    out += "\n[serverunicodeoption settings:]\n";
    Line(out, "Enable auto-detect of text as UTF-8 text?", 50, YesNo(o.GetAddAllTextAsUTF8()));
    Line(out, "Enable use of UTF-8 encoding for all auto-merging?", 50, YesNo(o.GetUseUTF8ForAllText()));
    // The warning needs all three conditions: merges are done as UTF-8, several users may check
    // out one file, and the external merge tool is off. Turning any one of them round makes it go
    // away.
    if (o.GetUseUTF8ForAllText() && o.GetAllowMultiUserCheckout() && !o.GetUseGuiffyForAutomerge())
        out +=
            " **warning** You should enable Guiffy for auto-merge of UTF-8 text \n"
            "             with \"serveroption -g\".\n";
    Line(out, "UTF-8 Encoding =", 50, text(o.GetUTF8_Encoding()));
    Line(out, "UTF-16 Encoding =", 50, text(o.GetUTF16_Encoding()));

    out += "\n[serverupdatecheckoption settings:]\n";
    Line(out, "Enable automatic update check", 50, YesNo(o.GetAutoUpdateCheckEnabled()));
    {
        // Built by hand because the unit depends on the number: 1 gives "1 week" and 4 gives "4
        // weeks".
        const int weeks = o.GetAutoUpdateCheckInterval();
        std::string label = "Check for update frequency";
        label.resize(50, ' ');
        out += label + std::to_string(weeks) + (weeks < 2 ? " week\n" : " weeks\n");
    }
    Line(out, "Send email notification for updates", 50, YesNo(o.GetAutoUpdateProductNotifyEnabled()));
    Line(out, "Update email notification level", 50, Num(o.GetAutoUpdateProductNotifyOption()));
    Line(out, "Send email notifications for beta releases", 50, YesNo(o.GetAutoUpdateBetaNotifyOption()));
    Line(out, "Update email notify address", 50, text(o.GetAutoUpdateSendToAddress()));
    Line(out, "Update email notify return address", 50, text(o.GetAutoUpdateReturnAddress()));

    out += "\n[servercheckforupdate settings:]\n";
    CZQString when;
    // Printed in local time, which may differ from the server's if the two machines are in
    // different time zones.
    o.GetUpdateLastCheck().GetShortDateTimeLocal(when, true);
    Line(out, "Last Check", 50, text(when));
    Line(out, "Installed version", 50, text(o.GetUpdateCurrentVersion()));
    Line(out, "Available version", 50, text(o.GetUpdateAvailableVersion()));
    // The notes may run over many lines, so they start on a line of their own instead of in the
    // value column. servercheckforupdate asks for them with -n.
    if (releaseNotes) out += "Release notes:\n" + text(o.GetUpdateReleaseNotes()) + "\n";

    out += "\n[serverpurgeoption settings:]\n";
    Line(out, "Purge set to run =", 50, PurgeText(o));

    out += "\n[servercacheoption settings:]\n";
    Line(out, "Minimum number of branches in dynamic cache", 50, Num(o.GetMinDynamicCacheCount()));
    Line(out, "Maximum number of branches in dynamic cache", 50, Num(o.GetMaxDynamicCacheCount()));
    Line(out, "Number of minutes before branch becomes inactive", 50,
         Num(o.GetDynamicCacheInactivityLimit()));
    // Zero days is how servercacheoption stores -f-, so it is shown as "disabled" and not as a
    // number.
    Line(out, "Force Cache On Demand after days of inactivity", 50,
         o.GetAlwaysCacheInactivityLimit() == 0 ? "disabled" : Num(o.GetAlwaysCacheInactivityLimit()));

    out += "\n[servercomplianceoption settings:]\n";
    Line(out, "Require username for electronic signature?", 50, YesNo(o.GetESignatureUsernameRequired()));
    Line(out, "Require meaning for electronic signature?", 50, YesNo(o.GetESignatureMeaningRequired()));
    // Zero attempts means that there is no limit, and is spelled out so that it is not read as a
    // ban on signing.
    Line(out, "Retry limit for electronic signature?", 50,
         o.GetESignatureMaxRetries() == 0 ? "<unlimited>" : Num(o.GetESignatureMaxRetries()));
    Line(out, "Certification text for electronic signature?", 50, text(o.GetESignatureCertAndTestimony()));
    // Added to output, not assigned, so text the caller has put there stays in front of the
    // listing.
    AppendStd(output, out);
}

// ======================================================= servercacheoption

const char* const CMOXCLIServercacheoption::kUsage =
    "tmox servercacheoption [-rNumberOfBranches] [-tNumberOfMinutes] \n"
    " [-mNumberOfBranches] [-fNumberOfDays|-f-] [-h]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: sco\n";

CMOXCLIServercacheoption::CMOXCLIServercacheoption() { RetrieveClientOptions(); }

bool CMOXCLIServercacheoption::Parse(const CZQStringList& list) {
    const std::string help =
        BuildHelp(kUsage, "Edit or display server caching options. ",
                  "-f:   Force 'Cache On Demand' attribute if inactive for specified number\n"
                  "      of days. Use -f- to disable this feature.\n"
                  "-h:   Display online help for this command.\n"
                  "-m:   Maximum number of branches to keep in cache.\n"
                  "-r:   Minimum number of most recently used branches to keep in cache.\n"
                  "-t:   Number of minutes an inactive branch remains in cache.\n");
    // The range check runs whatever the number's parse gave.
    auto ranged = [this](const CZQString& value, const char* name, CMOXGivenValue<int16_t>& member, int low,
                         int high) {
        // The number goes straight into the member and is marked at once, even if it did not
        // parse. That does no harm: a false result fails the whole parse, and the record is not
        // written.
        const bool parsed = PU::ParseShortNumber(value, name, member.value, m_message);
        member.given = true;
        const bool inRange = CheckRange(member.value, low, high, name);
        // Both results count. Since the range is tested in any case, one bad value can add two
        // messages.
        return parsed && inRange;
    };
    return ParseServerOptionCommand(
        list, "Servercacheoption error: ", kUsage, help, true,
        {OptCall('r',
                 [this, ranged](const CZQString& value) {
                     return ranged(value, "minimum number of branches to keep in cache", m_minBranches, 0, 99);
                 }),
         OptCall('m',
                 [this, ranged](const CZQString& value) {
                     return ranged(value, "maximum number of branches to keep in cache", m_maxBranches, 1, 999);
                 }),
         OptCall('t',
                 [this, ranged](const CZQString& value) {
                     return ranged(value, "number of minutes an inactive remains in cache", m_inactiveMinutes, 5,
                                   9999);
                 }),
         OptCall('f', [this, ranged](const CZQString& value) {
             // "-f-" arrives as the value "-" and is stored as 0. A typed "-f0" goes to the range
             // check instead and is refused, because the number of days starts at 1.
             if (value == "-") {
                 m_forceCacheDays.Set(0);
                 return true;
             }
             return ranged(value, "number of inactive days", m_forceCacheDays, 1, 999);
         })});
}

bool CMOXCLIServercacheoption::ProcessCommand() { return ChangeServerOptionsAndShow(); }

// Copies the typed cache limits over the record that was just read. The limits left out on the
// command line keep the server's values.
bool CMOXCLIServercacheoption::ApplyGivenOptions(CMOXOptions& o) {
    if (m_minBranches.given) o.m_minDynamicCacheCount = m_minBranches.value;
    if (m_maxBranches.given) o.m_maxDynamicCacheCount = m_maxBranches.value;
    if (m_inactiveMinutes.given) o.m_dynamicCacheInactivityLimit = m_inactiveMinutes.value;
    if (m_forceCacheDays.given) o.m_alwaysCacheInactivityLimit = m_forceCacheDays.value;
    return true;
}

// ======================================================= serveremailoption

const char* const CMOXCLIServeremailoption::kUsage =
    "tmox serveremailoption [-h] [-s|-s-] [-v|-v-] [-o|-o-] [-tSMTPHost[:PortNum]]\n"
    " [-uUsername] [-pPassword] [-qProtocol] [-a|-a-] [-nName] [-eEmailAddress]\n"
    " [-fFileLinkHostName] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: seo\n";

CMOXCLIServeremailoption::CMOXCLIServeremailoption() { RetrieveClientOptions(); }

// Builds the quoted list of protocol names for both the help text and the error of ParseProtocol.
// It is read from the dropdown each time, so a new protocol appears in both without a change here.
std::string CMOXCLIServeremailoption::ProtocolList() {
    CZQDropdownData choices;
    VRMailUtils::MakeSslTypeDropdown(choices, nullptr);
    std::string list;
    const uint32_t count = choices.GetCount();
    // Entries count from 1, which also makes i > 1 the test for a separator.
    for (uint32_t i = 1; i <= count; ++i) {
        CZQString text;
        choices.GetEntryAt(i, nullptr, text);
        if (i > 1) list += ", ";
        // The "and" comes before the last name only if there are several: three names give "A",
        // "B", and "C", while a single one stands alone.
        if (i == count && count > 1) list += "and ";
        list += "\"" + Std(text) + "\"";
    }
    return list;
}

bool CMOXCLIServeremailoption::Parse(const CZQStringList& list) {
    // Joined at run time, since the names of the protocols are not known as a literal.
    const std::string entries =
        "-a:   Always use the notification email account as the return address.\n"
        "      Enter -a- to use the notification email account only if the logged in\n"
        "      user's email address is not specified.\n"
        "-e:   Notification account email address.\n"
        "-f:   Host name for file links in email notifications.\n"
        "-h:   Display online help for this command.\n"
        "-n:   Notification account name.\n"
        "-o:   Only send one message per SMTP connection.\n"
        "      Enter -o- to send as many emails as possible on an open SMTP connection.\n"
        "-p:   SMTP password.\n"
        "-q:   SMTP protocol. Valid values are " +
        ProtocolList() +
        "\n"
        "-s:   Send email via SMTP. Enter -s- to disable.\n"
        "-t:   SMTP host and port number.\n"
        "-u:   SMTP username (if authentication required).\n"
        "-v:   Pause sending mail via SMTP. Enter -v- to disable.\n";
    const std::string help = BuildHelp(kUsage,
                                       "Set and display server email options. To display server options,\n"
                                       "enter this command without specifying any options.",
                                       entries.c_str());
    // Several handlers depend on the order of typing: -t and -q both set the port, and the members
    // keep the state between the two calls.
    return ParseServerOptionCommand(
        list, "serveremailoption error: ", kUsage, help, false,
        {OptGivenFlag('s', "enable SMTP", m_enableSMTP), OptGivenFlag('v', "pause SMTP", m_pauseSMTP),
         OptGivenFlag('o', "one message per SMTP connection", m_oneMessagePerConnection),
         OptCall('a',
                 [this](const CZQString& value) {
                     // A local takes the yes or no, because the record does not keep a bool here
                     // but a number.
                     CMOXGivenValue<bool> always;
                     if (FlagOption(value, "always use notification account", always, m_message) != kOptionParsed)
                         return false;
                     // -a stores 0, use the notification account always, and -a- stores 2, use it
                     // only if the user's own address is blank. The listing tests for the same 2.
                     m_returnAddressOption.Set(always.value ? 0 : 2);
                     return true;
                 }),
         OptCall('t', [this](const CZQString& value) { return ParseHost(value); }),
         OptGivenText('u', "SMTP username", m_userName, false),
         OptCall('p',
                 [this](const CZQString& value) {
                     CZQString password;
                     if (!ParsePasswordOption(value, "SMTP password", "SMTP password: ", password)) return false;
                     // Stored only after a good parse, so a failed prompt or value does not mark
                     // the password as given.
                     m_password.Set(password);
                     return true;
                 }),
         OptCall('q', [this](const CZQString& value) { return ParseProtocol(value); }),
         OptGivenText('n', "notification account name", m_accountName, false),
         OptGivenText('e', "notification account email", m_accountAddress, false),
         OptGivenText('f', "file link host name", m_linkHost, true)});
}

bool CMOXCLIServeremailoption::ParseHost(const CZQString& value) {
    // A colon means that a port follows. The shared address parser then splits the text; the key
    // it can also deliver has no use here and is dropped with the local.
    if (HasByte(value, ':')) {
        CZQString host, key;
        uint32_t port = 0;
        if (!PU::ParseConnectEnd(value, host, port, key, m_message)) return false;
        m_host.Set(host);
        m_port.Set(static_cast<uint16_t>(port));
        // Tells a later -q that the port was chosen by the user, so that the protocol's usual port
        // does not replace it.
        m_portGiven = true;
        return true;
    }
    // Without a colon only the host changes. The port stays open, either for -q to fill in or to
    // remain as the server has it.
    return TextOption(value, "SMTP host", m_host, m_message, false) == kOptionParsed;
}

bool CMOXCLIServeremailoption::ParseProtocol(const CZQString& value) {
    int32_t protocol = -1;
    // An empty value and "None" skip the search and keep the -1 that stands for no encryption
    // protocol.
    if (!value.IsEmpty() && value.Compare("None", true) != 0) {
        CZQString name;
        if (!PU::ParseString(value, "SMTP protocol", name, m_message)) return false;
        CZQDropdownData choices;
        VRMailUtils::MakeSslTypeDropdown(choices, nullptr);
        bool found = false;
        // The first entry that begins with the typed text wins, so a shortened name is enough. If
        // the text fits several entries, the order of the dropdown decides.
        for (uint32_t i = 1; !found && i <= choices.GetCount(); ++i) {
            CZQString text;
            uint32_t data = 0;
            choices.GetEntryAt(i, &data, text);
            if (text.BeginsWith(name, true)) {
                protocol = static_cast<int32_t>(data);
                found = true;
            }
        }
        if (!found) {
            m_message.Append("Invalid protocol. Valid values are ");
            // The list in the message comes from the same dropdown that was searched, so it names
            // exactly the choices that can match.
            m_message.Append(ProtocolList().c_str());
            return false;
        }
    }
    m_protocol.Set(protocol);
    // The protocol's own port, unless a port was given earlier in the run
    // (with the host, or by an earlier protocol); a later host's port wins.
    if (!m_portGiven) {
        // With "-tmailhost:2525" in front of -q this step is skipped and the port stays 2525. In
        // the reverse order the usual port is set first and ParseHost then replaces it with 2525.
        m_port.Set(static_cast<uint16_t>(
            VRMailUtils::GetDefaultPort(VRMailUtils::kSMTP, static_cast<VRMailUtils::SslType>(protocol))));
        m_portGiven = true;
    }
    return true;
}

bool CMOXCLIServeremailoption::ProcessCommand() { return ChangeServerOptionsAndShow(); }

bool CMOXCLIServeremailoption::ApplyGivenOptions(CMOXOptions& o) {
    if (m_enableSMTP.given) o.m_enableSMTP = m_enableSMTP.value;
    if (m_pauseSMTP.given) o.m_pauseSMTP = m_pauseSMTP.value;
    if (m_oneMessagePerConnection.given) o.m_oneMsgPerSMTPConnection = m_oneMessagePerConnection.value;
    if (m_host.given) o.m_smtpHost = m_host.value;
    // A -q without a port elsewhere also marks m_port, so changing the protocol alone can change
    // the stored port as well.
    if (m_port.given) o.m_smtpPort = m_port.value;
    if (m_userName.given) o.m_smtpUsername = m_userName.value;
    // Written only if -p was typed; otherwise the record carries back whatever password value it
    // was read with.
    if (m_password.given) o.m_smtpPassword = m_password.value;
    if (m_protocol.given) o.m_sendEmailSslType = m_protocol.value;
    if (m_returnAddressOption.given) o.m_returnAddressOption = m_returnAddressOption.value;
    if (m_accountName.given) o.m_returnEmailName = m_accountName.value;
    if (m_accountAddress.given) o.m_returnEmailAddress = m_accountAddress.value;
    if (m_linkHost.given) o.m_hyperlinkHostname = m_linkHost.value;
    return true;
}

// ========================================================= serverlogoption

const char* const CMOXCLIServerlogoption::kUsage =
    "tmox serverlogoption [-eAddress] [-h] [-f|-f-] [-l|-l-] [-nLevel] [-oLevel]\n"
    " [-sLevel] [-w|-w-] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: slo\n";

CMOXCLIServerlogoption::CMOXCLIServerlogoption() { RetrieveClientOptions(); }

bool CMOXCLIServerlogoption::Parse(const CZQStringList& list) {
    // The table of levels appears three times in the help, after -n, -o and -s, and is kept once
    // so that the three cannot drift apart.
    static const char* const kLevels =
        "         0:  No logging\n"
        "         1:  Severe error\n"
        "         2:  Error\n"
        "         3:  Warning\n"
        "         4:  Unusual activity\n"
        "         5:  Information\n";
    const std::string entries =
        std::string(
            "-e:   Email address to send notifications to.\n"
            "-f:   Write all server messages to MOXStartup.log. Enter -f- to disable.\n"
            "-h:   Display online help for this command.\n"
            "-l:   Send an email notification when logins fail. Enter -l- to disable.\n"
            "-n:   Logging level that indicates when messages are written to the server's\n"
            "      NT log. Messages are written for this event and more severe events.\n") +
        kLevels +
        "-o:   Logging level that indicates when email notifications are sent to the\n"
        "      email address specified in -e. Messages are sent for this event and more\n"
        "      severe events.\n" +
        kLevels +
        "-r:   Return email address for notifications.\n"
        "-s:   Logging level that indicates when messages are written to the\n"
        "      Tavrin MOX server log. Messages are written for this event and\n"
        "      more severe events.\n" +
        kLevels +
        "-w:   Log a warning if the server is not started as an NT service.\n"
        "      Enter -w- to disable.\n";
    const std::string help = BuildHelp(kUsage,
                                       "Set and display server logging options. To display server options,\n"
                                       "enter this command without specifying any options.",
                                       entries.c_str());
    // Makes one handler for each of the three log levels. It refers to the member itself, which
    // lives as long as the command, and marks it only after the number has parsed.
    auto level = [this](char letter, const char* name, CMOXGivenValue<int16_t>& member) {
        return OptCall(letter, [this, name, &member](const CZQString& value) {
            int16_t v = 0;
            if (!PU::ParseShortNumber(value, name, v, m_message)) return false;
            member.Set(v);
            return true;
        });
    };
    return ParseServerOptionCommand(
        list, "serverlogoption error: ", kUsage, help, true,
        {OptGivenText('e', "email send to address", m_address, false),
         OptGivenText('r', "email return address", m_returnAddress, false),
         level('s', "Log level to server database", m_levelToDatabase),
         level('n', "Log level to NT log", m_levelToNtLog), level('o', "Log level to email", m_levelToEmail),
         OptGivenFlag('f', "information to startup log", m_startupLog),
         OptGivenFlag('l', "always send email notification for login failures", m_mailOnFailedLogin),
         OptGivenFlag('w', "warning not NT service", m_warnNotService)});
}

bool CMOXCLIServerlogoption::ProcessCommand() { return ChangeServerOptionsAndShow(); }

// The log settings have no bearing on each other here: each field depends on its own mark, so the
// order of these lines does not matter.
bool CMOXCLIServerlogoption::ApplyGivenOptions(CMOXOptions& o) {
    if (m_levelToDatabase.given) o.m_logLevelToServerDb = m_levelToDatabase.value;
    if (m_levelToNtLog.given) o.m_logLevelToNtLog = m_levelToNtLog.value;
    if (m_levelToEmail.given) o.m_logLevelEmailNotification = m_levelToEmail.value;
    if (m_address.given) o.m_logEmailNotificationAddress = m_address.value;
    if (m_returnAddress.given) o.m_logReturnEmailAddress = m_returnAddress.value;
    if (m_startupLog.given) o.m_writeAllInfoToStartupLog = m_startupLog.value;
    if (m_warnNotService.given) o.m_warnIfNotStartedAsNTService = m_warnNotService.value;
    if (m_mailOnFailedLogin.given) o.m_sendMailOnFailedLogon = m_mailOnFailedLogin.value;
    return true;
}

// ================================================== servercomplianceoption

const char* const CMOXCLIServercomplianceoption::kUsage =
    "tmox servercomplianceoption [-h] [-m|-m-] [-r|-r-]\n"
    " [-tCertificationAndTestimonyText] [-lMaxRetryLimit|-l-] \n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: scoo\n";

CMOXCLIServercomplianceoption::CMOXCLIServercomplianceoption() { RetrieveClientOptions(); }

bool CMOXCLIServercomplianceoption::Parse(const CZQStringList& list) {
    // The help is built on each parse and handed on by reference; it lives until
    // ParseServerOptionCommand has returned.
    const std::string help =
        BuildHelp(kUsage,
                  "Set and display compliance options. To display compliance options,\n"
                  "enter this command without specifying any options.",
                  "-h:   Display online help for this command.\n"
                  "-l:   Maximum number of attempts for entering electronic signature before\n"
                  "      logging off a user. Enter -l- to set to <unlimited>.\n"
                  "-m:   Require meaning for electronic signature.\n"
                  "-r:   Require username and password for electronic signature. Enter -r- to only\n"
                  "      require password.\n"
                  "-t:   Certification and testimony message to display when prompting for \n"
                  "      electronic signature.\n"
                  "      Example:\n"
                  "       tmox servercomplianceoption -t\"This is my certification and testimony.\"\n");
    return ParseServerOptionCommand(list, "servercomplianceoption error: ", kUsage, help, false,
                                    {OptGivenFlag('r', "Require username", m_requireUserName),
                                     OptGivenFlag('m', "Require meaning", m_requireMeaning),
                                     OptRetryLimit('l', m_retryLimit),
                                     OptGivenText('t', "Certification text", m_certificationText, true)});
}

bool CMOXCLIServercomplianceoption::ProcessCommand() { return ChangeServerOptionsAndShow(); }

bool CMOXCLIServercomplianceoption::ApplyGivenOptions(CMOXOptions& o) {
    if (m_requireUserName.given) o.m_eSignatureUsernameRequired = m_requireUserName.value;
    if (m_requireMeaning.given) o.m_eSignatureMeaningRequired = m_requireMeaning.value;
    // The listing shows a stored 0 as "<unlimited>", so that value is a setting in its own right
    // and not a sign that nothing was typed; the mark alone tells the two apart.
    if (m_retryLimit.given) o.m_eSignatureMaxRetries = m_retryLimit.value;
    if (m_certificationText.given) o.m_eSignatureCertAndTestimony = m_certificationText.value;
    return true;
}

// ===================================================== serverunicodeoption

const char* const CMOXCLIServerunicodeoption::kUsage =
    "tmox serverunicodeoption [-h] [-a|-a-] [-u|-u-] [-sUTF8Encoding] \n"
    " [-dUTF16Encoding] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: suo\n";

CMOXCLIServerunicodeoption::CMOXCLIServerunicodeoption() { RetrieveClientOptions(); }

bool CMOXCLIServerunicodeoption::Parse(const CZQStringList& list) {
    const std::string help =
        BuildHelp(kUsage,
                  "Set and display Unicode file options. To display server options,\n"
                  "enter this command without specifying any options.",
                  "-a:   Auto-detect text files as UTF-8 text. Enter -a- to disable.\n"
                  "-d:   Encoding name for UTF-16 files. Refer to the Java documentation for\n"
                  "      encoding supported by your installed JRE.\n"
                  "      Example:\n"
                  "       tmox serverunicodeoption -dUnicodeLittleUnmarked\n"
                  "-h:   Display online help for this command.\n"
                  "-s:   Encoding name for UTF-8 files. Refer to the Java documentation for\n"
                  "      encoding supported by your installed JRE.\n"
                  "      Example:\n"
                  "       tmox serverunicodeoption -sCp1252\n"
                  "-u:   Use UTF-8 encoding for text file automatic merges. Enter -u- to disable.\n");
    return ParseServerOptionCommand(list, "serverunicodeoption error: ", kUsage, help, false,
                                    {OptGivenFlag('a', "auto-detect text as UTF-8", m_detectUTF8),
                                     OptGivenFlag('u', "use UTF-8 encoding for all merges", m_mergeAsUTF8),
                                     OptGivenText('s', "UTF-8 encoding", m_utf8Encoding, true),
                                     OptGivenText('d', "UTF-16 encoding", m_utf16Encoding, true)});
}

bool CMOXCLIServerunicodeoption::ProcessCommand() { return ChangeServerOptionsAndShow(); }

// The two encoding names get an extra step here which the plain switches do not need.
bool CMOXCLIServerunicodeoption::ApplyGivenOptions(CMOXOptions& o) {
    if (m_detectUTF8.given) o.m_addAllTextAsUTF8 = m_detectUTF8.value;
    if (m_mergeAsUTF8.given) o.m_useUTF8ForAllText = m_mergeAsUTF8.value;
    if (m_utf8Encoding.given) {
        o.m_utf8Encoding = m_utf8Encoding.value;
        // White space is stripped from the copy in the record, after the assignment. A name typed
        // with blanks around it is then sent without them, as an encoding is looked up by its
        // exact name.
        o.m_utf8Encoding.StripWhiteSpace();
    }
    if (m_utf16Encoding.given) {
        o.m_utf16Encoding = m_utf16Encoding.value;
        o.m_utf16Encoding.StripWhiteSpace();
    }
    return true;
}

// ================================================= serverupdatecheckoption

const char* const CMOXCLIServerupdatecheckoption::kUsage =
    "tmox serverupdatecheckoption [-b|-b-] [-c|-c-] [-tTime] [-h]\n"
    " [-s|-s-] [-nLevel] [-eEmailAddress] [-rReturnEmailAddress]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] \n"
    "\n"
    "Shortcut command: suco\n";

CMOXCLIServerupdatecheckoption::CMOXCLIServerupdatecheckoption() { RetrieveClientOptions(); }

bool CMOXCLIServerupdatecheckoption::Parse(const CZQStringList& list) {
    const std::string help =
        BuildHelp(kUsage,
                  "Set and display options to check for Corvane Software product updates.\n"
                  "To only display settings, enter this command without specifying options.",
                  "-h:   Display online help for this command.\n"
                  "-b:   Send an email notification when beta releases are available.\n"
                  "      Enter -b- to disable.\n"
                  "-c:   Automatically check for Tavrin MOX updates. Enter -c- to disable.\n"
                  "-e:   Email address to send the notification to.\n"
                  "-n:   When to send product email notification updates:\n"
                  "         0 - No notification\n"
                  "         1 - Notify for major releases\n"
                  "         2 - Notify for major and minor releases\n"
                  "         3 - Notify for major, minor, and maintenance releases\n"
                  "-r:   Email address to send returned notifications to.\n"
                  "-s:   Send an email notification when new Corvane Software product releases\n"
                  "      are available.\n"
                  "-t:   Number of weeks between update checks (1-52).\n",
                  false);
    // Numbers are brought into their range without an error.
    auto clamped = [this](char letter, const char* name, CMOXGivenValue<int16_t>& member, int16_t low,
                          int16_t high) {
        return OptCall(letter, [this, name, &member, low, high](const CZQString& value) {
            int16_t v = 0;
            if (!PU::ParseShortNumber(value, name, v, m_message)) return false;
            // Raised to low first and then lowered to high: for -t a 0 becomes 1 and a 60 becomes
            // 52, and for -n a 9 becomes 3. The stored value may thus differ from the typed one,
            // which the listing after the write makes visible. Text that is not a number still
            // fails above.
            member.Set(std::min(std::max(v, low), high));
            return true;
        });
    };
    return ParseServerOptionCommand(list, "serverupdatecheckoption error: ", kUsage, help, true,
                                    {OptGivenFlag('c', "automatic check enable", m_autoCheck),
                                     OptGivenFlag('b', "beta notification ", m_betaMail),
                                     OptGivenFlag('s', "product notification", m_productMail),
                                     clamped('t', "update check interval", m_weeks, 1, 52),
                                     clamped('n', "notification level to email", m_notifyLevel, 0, 3),
                                     OptGivenText('e', "email send to address", m_address, false),
                                     OptGivenText('r', "return email address", m_returnAddress, false)});
}

bool CMOXCLIServerupdatecheckoption::ProcessCommand() { return ChangeServerOptionsAndShow(); }

// The interval and the notification level arrive here already within their ranges, because the
// handlers clamp them before they store them.
bool CMOXCLIServerupdatecheckoption::ApplyGivenOptions(CMOXOptions& o) {
    if (m_autoCheck.given) o.m_autoUpdateCheckEnabled = m_autoCheck.value;
    if (m_weeks.given) o.m_autoUpdateCheckInterval = m_weeks.value;
    if (m_productMail.given) o.m_autoUpdateProductNotifyEnabled = m_productMail.value;
    if (m_notifyLevel.given) o.m_autoUpdateProductNotifyOption = m_notifyLevel.value;
    if (m_betaMail.given) o.m_autoUpdateBetaNotifyOption = m_betaMail.value;
    if (m_address.given) o.m_autoUpdateSendToAddress = m_address.value;
    if (m_returnAddress.given) o.m_autoUpdateReturnAddress = m_returnAddress.value;
    return true;
}

// ==================================================== servercheckforupdate

const char* const CMOXCLIServercheckforupdate::kUsage =
    "tmox servercheckforupdate [-c] [-h] [-n] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] \n"
    "\n"
    "Shortcut command: scfu\n";

CMOXCLIServercheckforupdate::CMOXCLIServercheckforupdate() { RetrieveClientOptions(); }

bool CMOXCLIServercheckforupdate::Parse(const CZQStringList& list) {
    const std::string help =
        BuildHelp(kUsage,
                  "Check for and display Corvane Software product update information.\n"
                  "To only display settings, enter this command without specifying any options.",
                  "-h:   Display online help for this command.\n"
                  "-c:   Check for available updates.\n"
                  "-n:   Display the release notes for the available update.\n",
                  false);
    return ParseServerOptionCommand(list, "servercheckforupdate error: ", kUsage, help, true,
                                    {OptFlag('c', m_checkNow), OptCall('n', [this](const CZQString&) {
                                         // -n implies -c: the notes belong to the available
                                         // release, so the server is asked to look for it first.
                                         // Typing both letters is the same as typing -n.
                                         m_checkNow = true;
                                         m_releaseNotes = true;
                                         return true;
                                     })});
}

// Does not use ChangeServerOptionsAndShow, as there is no field to write: its options choose what
// to do and are not settings. ApplyGivenOptions plays no part in this run.
bool CMOXCLIServercheckforupdate::ProcessCommand() {
    if (m_checkNow) {
        // The channel lives only in this block and is gone before the listing opens its own.
        CMOXCLITransferChannel channel;
        // If the check fails, the run ends with its error and the settings are not listed, so
        // older update information is not taken for a fresh answer.
        if (!CheckResult(MOXCheckForProductUpdate(channel))) return false;
    }
    // Comes after the check, so the record that is read can hold what the check found. The whole
    // listing is printed, not just the update section.
    return CMOXCLIServeroption::GetAndShowServerOptions(m_helpOut, m_message, m_releaseNotes);
}
