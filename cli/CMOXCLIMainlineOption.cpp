/*
 * Reads a mainline's options record from the server, changes what the command line named and
 * prints the result, for three commands that each handle one group of settings. A shared template
 * parses the mainline name, the options and -g, and runs the cycle of fetch, change, send and
 * fetch again; each command supplies its options and an ApplyToMainlineOptions step. A set
 * override flag makes a setting the mainline's own, a clear one leaves it inherited from the
 * global server options, so a change needs both value and flag. The listing covers all three
 * groups whichever command ran.
 */
#include "cli/CMOXCLIMainlineOption.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOX_Constants.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXBranchValues.h"

namespace {

using PU = CMOXCLIParseUtils;
using CMOXCLIPathUtils::Std;
using Flag = CMOXOptionsOverrides::Flag;

// Reads the mainline's options record (with the global options attached).
// Null on failure: status 1 puts "Unable to find mainline NAME." into the
// message; other failures replace or extend it with the error text.
std::unique_ptr<CMOXMainlineOptions> FetchMainlineOptions(const CZQString& mainline, CZQString& message,
                                                          bool replaceOnError) {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXMainlineOptions> options;
    const CMOXResult error = MOXGetMainlineOptions(channel, mainline, options);
    if (error.Ok()) return options;
    if (error.status == kCmdStatusInvalidRepository) {
        // Assigned, not appended, so earlier text is dropped here even when replaceOnError is
        // false.
        message = "Unable to find mainline ";
        message.Append(mainline);
        message.Append(".");
        return nullptr;
    }
    CZQString errorText = error.text;
    // The text that came with the error is preferred; the standard text for the status is used
    // only when that one is empty.
    if (errorText.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(error.status, errorText);
    // GetAndShowMainlineOptions passes true, so no older text stays in front of the error.
    // ChangeMainlineOptionsAndShow passes false but clears the message first, so the outcome is
    // the same there.
    if (replaceOnError) message = errorText;
    else message.Append(errorText);
    return nullptr;
}

// ---- listing ----

std::string Padded(const std::string& label, size_t width) {
    // Nothing is cut: a label as long as the width or longer comes back unchanged, and its value
    // follows without a blank. "File\Directory names to exclude on recursive add =" fills its 50
    // columns exactly.
    std::string out = label;
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

// "No " has a trailing blank to be as wide as "Yes", so that " (Inherited)" starts in the same
// column behind both.
std::string YesNo(bool on) { return on ? "Yes" : "No "; }

void Row(std::string& out, const CMOXMainlineOptions& o, Flag flag, const std::string& label, size_t width,
         const std::string& value) {
    // The mark depends on the mainline's override flag and not on the value: a setting of its own
    // that happens to equal the global one prints without " (Inherited)". "Expand keywords?" has
    // 16 characters, so width 50 puts 34 blanks before the value.
    out += Padded(label, width) + value + (o.GetOverrides().Get(flag) ? "\n" : " (Inherited)\n");
}

// Exclusion and extension rows: "%-50s%s\n", or "%-50s%-3s (Inherited)\n".
void ListRow(std::string& out, const CMOXMainlineOptions& o, Flag flag, const std::string& label,
             const std::string& value) {
    // A list of the mainline's own ends its line with no filling. An inherited one is filled to 3
    // characters, so even an empty list leaves " (Inherited)" in the column where the Yes and No
    // rows have it.
    if (o.GetOverrides().Get(flag))
        out += Padded(label, 50) + value + "\n";
    else
        out += Padded(label, 50) + Padded(value, 3) + " (Inherited)\n";
}

// Left-aligned in at least 3 columns: 0 becomes "0" and two blanks, while 4096 takes four and
// moves the mark behind it by one. An int16_t needs at most 6 characters, so the buffer has room
// to spare.
std::string Length(int16_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%-3d", n);
    return text;
}

// The file types in the order the listing shows them, and in the order the
// inherited map is copied.
const int32_t kListedTypes[] = {2, 9, 8, 3, 4, 5, 11, 10, 6};
// Must hold the same nine types as kListedTypes. A type missing here would lose its inherited
// extensions when ApplyToMainlineOptions copies the map.
const int32_t kCopiedTypes[] = {2, 8, 9, 3, 4, 5, 10, 11, 6};

// The override flag of each minimum comment length, in option order.
const Flag kCommentFlags[CMOXMinCommentLengths::kCount] = {
    CMOXOptionsOverrides::kMinCommentLengthForCheckin,
    CMOXOptionsOverrides::kMinCommentLengthForAdd,
    CMOXOptionsOverrides::kMinCommentLengthForRename,
    CMOXOptionsOverrides::kMinCommentLengthForMove,
    CMOXOptionsOverrides::kMinCommentLengthForShare,
    CMOXOptionsOverrides::kMinCommentLengthForRemove,
    CMOXOptionsOverrides::kMinCommentLengthForRestore,
    CMOXOptionsOverrides::kMinCommentLengthForPromoteRebase,
    CMOXOptionsOverrides::kMinCommentLengthForDuplicateChanges,
    CMOXOptionsOverrides::kMinCommentLengthForLabel,
    CMOXOptionsOverrides::kMinCommentLengthForStateChange,
    CMOXOptionsOverrides::kMinCommentLengthForBranchActions,
    CMOXOptionsOverrides::kMinCommentLengthForCodeReviewNotes,
    CMOXOptionsOverrides::kMinCommentLengthForCodeReviewComments};

}  // namespace

// ============================================================ shared shape

template <class Base>
bool CMOXCLIMainlineOptionCommand<Base>::ParseMainlineCommand(const CZQStringList& list, const char* prefix,
                                                              const char* usage, const std::string& help,
                                                              bool rewrap, const char* inheritName,
                                                              std::vector<CMOXCLIOption> options) {
    // The prefix goes in first so that an error text appended later stands behind it; a successful
    // parse clears it again.
    this->m_message = prefix;
    bool named = false;
    // The first plain word is taken as the mainline and a second one is an error. named is
    // captured by reference because the test after the option loop has to see the change.
    const typename Base::WordHandler word = [this, &named](const CZQString& w) {
        if (named) {
            this->m_message.Append("Unknown argument: \"");
            this->m_message.Append(w);
            this->m_message.Append("\".\n");
            return false;
        }
        m_mainline = w;
        named = true;
        return true;
    };
    // Wraps each handler so that an accepted option is noted; a rejected value leaves
    // m_anyOptionGiven as it was. -g is added after this loop and is therefore not counted. If it
    // were, -g on its own would trip the conflict test below.
    for (CMOXCLIOption& option : options)
        option.parse = [this, parse = std::move(option.parse)](const CZQString& value) {
            if (!parse(value)) return false;
            m_anyOptionGiven = true;
            return true;
        };
    // Last, so that it is the one -g finds.
    options.push_back(this->OptYesNo('g', inheritName, m_inheritAll));
    const typename Base::LoopResult loop = this->RunOptionTable(list, 3, options, word, help);
    // A help request returns false like an error but skips FailParse and the test for a name, so
    // -h works without a mainline.
    if (loop == Base::kLoopHelp) return false;
    bool ok = loop == Base::kLoopDone;
    // One error is reported at a time: a line that lacks the name and also mixes -g with other
    // options hears about the name alone.
    if (ok && !named) {
        this->m_message.Append("The first input parameter must be a mainline name.\n");
        ok = false;
    } else if (ok && m_inheritAll && m_anyOptionGiven) {
        this->m_message.Append("-g conflicts with other options specified.\n");
        ok = false;
    }
    if (ok) {
        this->m_message = CZQString();
        return true;
    }
    return this->FailParse(usage, rewrap);
}

template <class Base>
bool CMOXCLIMainlineOptionCommand<Base>::ChangeMainlineOptionsAndShow(
    const std::function<void(CMOXMainlineOptions&)>& change) {
    CZQString output;
    // With just a mainline name the command reads and lists, and sends nothing. If the read fails,
    // output is still empty, so appending it adds nothing.
    if (!m_anyOptionGiven && !m_inheritAll) {
        const bool ok = CMOXCLIMainlineoption::GetAndShowMainlineOptions(m_mainline, output, this->m_message);
        this->m_helpOut.Append(output);
        return ok;
    }
    this->m_message = CZQString();
    std::unique_ptr<CMOXMainlineOptions> options = FetchMainlineOptions(m_mainline, this->m_message, false);
    if (!options) return false;
    // Runs while the global options are still attached, because the ApplyToMainlineOptions steps
    // copy inherited values through the record's getters. Detaching the global options first would
    // take that source away.
    change(*options);
    // The record goes to the server alone.
    options->SetGlobalServerOptions(nullptr, false);
    CMOXCLITransferChannel channel;
    if (!this->CheckResult(MOXSetMainlineOptions(channel, m_mainline, *options))) return false;
    // Lists a record read back from the server, since the local one has lost its global options
    // and could not show inherited values. If this second read fails, the command returns false
    // although the change has already been sent.
    const bool ok = CMOXCLIMainlineoption::GetAndShowMainlineOptions(m_mainline, output, this->m_message);
    this->m_helpOut.Append(output);
    return ok;
}

// The template's bodies are in this source file, so each base class that a command uses needs an
// instantiation here; a command on a new base would otherwise fail to link.
template class CMOXCLIMainlineOptionCommand<CMOXCLIServeroption>;
template class CMOXCLIMainlineOptionCommand<CMOXCLIAdminCommand>;

// ============================================================ mainlineoption

const char* const CMOXCLIMainlineoption::kUsage =
    "tmox mainlineoption MainlineName [-b] [-dType] [-f|-f-] [-g] [-h]\n"
    " [-k|-k-] [-m|-m-] [-n] [-q<1-99999>:<1-2000>] \n"
    " [-rActionName:<0-4096>[,ActionName:<0-4096>]] [-t[Width:Height]|-t-]\n"
    " [-w|-w-] [-xc|-xm|-xn] [-xh|-xh-]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: mo\n";

// The text is put together on the first call and kept until the program ends, so the returned
// reference stays valid for callers.
const std::string& CMOXCLIMainlineoption::Help() {
    static const std::string help = BuildHelp(
        kUsage,
        "Set and display mainline options. To display mainline options,\n"
        "enter this command without specifying any options.",
        "MainlineName: Mainline to set options for.\n"
        "-b:   File extensions for Tavrin MOX to ignore when recursively adding files.\n"
        "      Example:\n"
        "       tmox mainlineoption mainline -b*.obj;*.ncb\n"
        "-d:   File extensions for Tavrin MOX to auto-detect when adding files:\n"
        "      Text, Text-CRLF, Text-LF, Binary, MacBinary, UTF8, UTF8-CRLF, \n"
        "      UTF8-LF, or UTF16.\n"
        "      Example:\n"
        "       tmox mainlineoption mainline -dText:*.txt;*.text\n"
        "-f:   Allow check in of files without check out\n"
        "      Enter -f- to disable.\n"
        "-g:   Set all mainlineoption settings to inherit from global server options.\n"
        "-h:   Display online help for this command.\n"
        "-k:   Expand keywords. Enter -k- to disable.\n"
        "-m:   Allow multiple users to check out a file.\n"
        "      Enter -m- to allow one user check out a file at a time.\n"
        "-n:   File or directory names for Tavrin MOX to ignore when recursively\n"
        "      adding files.\n"
        "      Example:\n"
        "       tmox mainlineoption mainline -n_notes;Test*.txt;.DS_Store\n"
        "-q:   Large file size limits. Set maximum file size (1-99999MB) and\n"
        "      delta maximum file size (1-2000MB)\n"
        "      Example:\n"
        "       tmox mainlineoption mainline -q2000:15\n"
        "-r:   Minimum length of user comments for the specified action.\n"
        "      Enter one or more action names with a number between 0 and 4096\n"
        "      for characters.\n"
        "      Valid action names: Checkin, Add, Rename, Move, Share, Remove, \n"
        "      Restore, PromoteRebase, DuplicateChanges, Label, StateChange, \n"
        "      BranchActions, CodeReviewNotes, CodeReviewComments\n"
        "      Example:\n"
        "       tmox mainlineoption mainline -rAdd:0,Checkin:10\n"
        "-t:   Enable use of thumbnails for image files. Width and height can be between\n"
        "      16 and 512 pixels. Default is 128 x 128 pixels. Enter -t- to disable.\n"
        "      Example:\n"
        "       tmox mainlineoption mainline -t64:64\n"
        "-w:   Allow workflow state changes during checkin. Enter -w- to disable.\n"
        "-x:   Changelist usage:\n"
        "         -xc: Users can use changelists.\n"
        "         -xm: Users must use changelists.\n"
        "         -xn: Users cannot use changelists.\n"
        "         -xh: Allow the Tavrin MOX server to retain historical\n"
        "              changelist information.\n");
    return help;
}

CMOXCLIMainlineoption::CMOXCLIMainlineoption() { m_stateChangeOptionName = "state change on check in"; }

// All letters share one handler, which passes the letter and its value on to ParseOption. The
// letter g is not in the string because ParseMainlineCommand adds its own entry for -g.
bool CMOXCLIMainlineoption::Parse(const CZQStringList& list) {
    return ParseMainlineCommand(list, "mainlineoption error: ", kUsage, Help(), true,
                                "to set all mainlineoptions to inherit",
                                OptLetters("bdfjkmnqrtwx", [this](char letter, const CZQString& value) {
                                    return ParseOption(letter, value);
                                }));
}

// The lambda is called between the fetch and the send, and not at all when neither an option nor
// -g was given.
bool CMOXCLIMainlineoption::ProcessCommand() {
    return ChangeMainlineOptionsAndShow([this](CMOXMainlineOptions& o) { ApplyToMainlineOptions(o); });
}

void CMOXCLIMainlineoption::ApplyToMainlineOptions(CMOXMainlineOptions& o) {
    // Refers to the flags inside the record, so each Set below changes what is sent to the server.
    CMOXOptionsOverrides& flags = o.GetOverridesNonConst();
    // -g clears flags and leaves the stored values in the record alone. Parse refuses -g beside
    // other options, so the early return passes over no setting given on the command line.
    if (m_inheritAll) {
        for (Flag f : {CMOXOptionsOverrides::kExpandKeywords, CMOXOptionsOverrides::kAllowMultiUserCheckout,
                       CMOXOptionsOverrides::kAllowCheckinWithoutCheckout,
                       CMOXOptionsOverrides::kAllowStateChangeOnCheckin, CMOXOptionsOverrides::kReserved5,
                       CMOXOptionsOverrides::kMinCommentLengthForStateChange, CMOXOptionsOverrides::kThumbnails,
                       CMOXOptionsOverrides::kChangelistUseOption,
                       CMOXOptionsOverrides::kRetainHistoricalChangelists, CMOXOptionsOverrides::kFileExtensionMap,
                       CMOXOptionsOverrides::kExcludedFileExtensions,
                       CMOXOptionsOverrides::kExcludedFileAndDirNames})
            flags.Set(f, false);
        return;
    }
    // Overriding one type's extensions keeps the inherited lists of the
    // others: the map as it shows now becomes the mainline's own first.
    bool anyType = false;
    for (const auto& mapped : m_mappedExtensions) anyType = anyType || mapped.given;
    // The copy is needed because one flag covers the lists of all types: setting it for a single
    // type ends the inheritance of the others too. When the flag is already set the copy must not
    // run, as the mainline has lists of its own to keep.
    if (anyType && !flags.Get(CMOXOptionsOverrides::kFileExtensionMap)) {
        // While the flag is clear the getter reads the global map.
        for (int32_t type : kCopiedTypes) {
            CZQString list;
            o.GetFileExtensionsForFileType(type, list);
            // Writes into the mainline's own map, while the getter above still reads the global
            // one, so source and target do not mix.
            o.m_extensionMap.SetFileExtensionsForFileType(type, list);
        }
        // Set after the loop. Set before it, the flag would make the getter read the mainline's
        // own map, and the loop would copy that map onto itself instead of the inherited one.
        flags.Set(CMOXOptionsOverrides::kFileExtensionMap, true);
    }
    // Comes after the copy, since a later copy would write the inherited list over one already
    // entered for a type in m_extensionMap.
    ApplyGivenOptions(o);
    // Sets flags and never clears one, so a setting that was not given stays as it was, own or
    // inherited.
    auto mark = [&flags](bool given, Flag flag) {
        if (given) flags.Set(flag, true);
    };
    mark(m_expandKeywords.given, CMOXOptionsOverrides::kExpandKeywords);
    mark(m_multiUserCheckout.given, CMOXOptionsOverrides::kAllowMultiUserCheckout);
    mark(m_checkinWithoutCheckout.given, CMOXOptionsOverrides::kAllowCheckinWithoutCheckout);
    mark(m_stateChangeOnCheckin.given, CMOXOptionsOverrides::kAllowStateChangeOnCheckin);
    // m_minComments.set and kCommentFlags are read with the same index, so their orders must
    // agree; a swapped pair would mark the wrong action as overridden. With -rAdd:0,Checkin:10 the
    // flags at index 1 and 0 are set and the others keep their state. A length of 0 counts as
    // given too, because set is tested and not the number.
    for (int i = 0; i < CMOXMinCommentLengths::kCount; ++i) mark(m_minComments.set[i], kCommentFlags[i]);
    mark(m_thumbnailsGiven, CMOXOptionsOverrides::kThumbnails);
    mark(m_fileSizesGiven, CMOXOptionsOverrides::kMaxFileSize);
    mark(m_changelistUseGiven, CMOXOptionsOverrides::kChangelistUseOption);
    mark(m_retainHistoryGiven, CMOXOptionsOverrides::kRetainHistoricalChangelists);
    mark(m_excludedExtensions.given, CMOXOptionsOverrides::kExcludedFileExtensions);
    mark(m_excludedNames.given, CMOXOptionsOverrides::kExcludedFileAndDirNames);
}

// Used by the shared template for all three commands. On failure output stays untouched and
// message is replaced; on success output is replaced and message stays untouched.
bool CMOXCLIMainlineoption::GetAndShowMainlineOptions(const CZQString& mainline, CZQString& output,
                                                      CZQString& message) {
    std::unique_ptr<CMOXMainlineOptions> options = FetchMainlineOptions(mainline, message, true);
    if (!options) return false;
    output = CZQString();
    AppendMainlineOptionsListing(*options, output);
    return true;
}

// The values come from the record's getters and so show what is in effect, inherited or not; the
// flag passed beside each value decides only about the " (Inherited)" mark. A row given the wrong
// flag would show the right value with a wrong origin.
void CMOXCLIMainlineoption::AppendMainlineOptionsListing(const CMOXMainlineOptions& o, CZQString& output) {
    using O = CMOXOptionsOverrides;
    std::string out = "[mainline: " + Std(o.GetMainlineName()) + "]\n[mainlineoption settings:]\n";
    Row(out, o, O::kExpandKeywords, "Expand keywords?", 50, YesNo(o.GetExpandKeywords()));
    Row(out, o, O::kAllowMultiUserCheckout, "Multi-user check outs?", 50, YesNo(o.GetAllowMultiUserCheckout()));
    Row(out, o, O::kAllowCheckinWithoutCheckout, "Allow check in without check out?", 50,
        YesNo(o.GetAllowCheckinWithoutCheckout()));
    Row(out, o, O::kAllowStateChangeOnCheckin, "Allow state change during check in?", 50,
        YesNo(o.GetAllowStateChangeOnCheckin()));
    // Label, value and flag stand together in one entry, so the rows can be reordered without
    // separating a length from its flag.
    const struct {
        const char* label;
        int16_t value;
        Flag flag;
    } comments[] = {
        {"Minimum required comment length for check in =", o.GetMinCommentLengthForCheckin(),
         O::kMinCommentLengthForCheckin},
        {"Minimum required comment length for add =", o.GetMinCommentLengthForAdd(), O::kMinCommentLengthForAdd},
        {"Minimum required comment length for rename =", o.GetMinCommentLengthForRename(),
         O::kMinCommentLengthForRename},
        {"Minimum required comment length for move =", o.GetMinCommentLengthForMove(), O::kMinCommentLengthForMove},
        {"Minimum required comment length for share =", o.GetMinCommentLengthForShare(),
         O::kMinCommentLengthForShare},
        {"Minimum required comment length for remove =", o.GetMinCommentLengthForRemove(),
         O::kMinCommentLengthForRemove},
        {"Minimum required comment length for restore =", o.GetMinCommentLengthForRestore(),
         O::kMinCommentLengthForRestore},
        {"Minimum required comment length for promote/rebase =", o.GetMinCommentLengthForPromoteRebase(),
         O::kMinCommentLengthForPromoteRebase},
        {"Minimum required comment length for duplicate changes =", o.GetMinCommentLengthForDuplicateChanges(),
         O::kMinCommentLengthForDuplicateChanges},
        {"Minimum required comment length for label =", o.GetMinCommentLengthForLabel(),
         O::kMinCommentLengthForLabel},
        {"Minimum required comment length for state change =", o.GetMinCommentLengthForStateChange(),
         O::kMinCommentLengthForStateChange},
        {"Minimum required comment length for branch actions =", o.GetMinCommentLengthForBranchActions(),
         O::kMinCommentLengthForBranchActions},
        {"Minimum required comment length for code review notes =", o.GetMinCommentLengthForCodeReviewNotes(),
         O::kMinCommentLengthForCodeReviewNotes},
        {"Minimum required comment length for code review comments =",
         o.GetMinCommentLengthForCodeReviewComments(), O::kMinCommentLengthForCodeReviewComments},
    };
    // The width is 59 here and not 50 because the longest label, the one for code review comments,
    // has 58 characters; that leaves one blank before the number.
    for (const auto& c : comments) Row(out, o, c.flag, c.label, 59, Length(c.value));
    const int16_t use = o.GetChangelistUseOption();
    // 0 and 1 have words of their own, and any other value prints as "not allowed".
    Row(out, o, O::kChangelistUseOption, "Users use of changelists =", 50,
        use == 0 ? "allowed" : use == 1 ? "must use" : "not allowed");
    Row(out, o, O::kRetainHistoricalChangelists, "Retain historical changelist information?", 50,
        YesNo(o.GetRetainHistoricalChangelists()));
    CZQString list;
    o.GetExcludedFileExtensions(list);
    ListRow(out, o, O::kExcludedFileExtensions, "File extensions to exclude on recursive add =", Std(list));
    list = CZQString();
    o.GetExcludedFileAndDirNames(list);
    ListRow(out, o, O::kExcludedFileAndDirNames, "File\\Directory names to exclude on recursive add =", Std(list));
    for (int32_t type : kListedTypes) {
        // Emptied for each type so that the extensions of one row cannot carry over into the next,
        // whatever the getter does with text it finds.
        list = CZQString();
        o.GetFileExtensionsForFileType(type, list);
        const CZQString& description = GetDescriptionForFileType(static_cast<enumMOXFileType>(type), false);
        // The nine rows test the same flag, so they are all marked as inherited or none is. This
        // is why overriding one type copies the whole map first.
        ListRow(out, o, O::kFileExtensionMap, "File extensions to map to " + Std(description) + " =", Std(list));
    }
    // The size is shown only while thumbnails are on, as in "Yes [128x128]"; when they are off the
    // row has just "No ".
    Row(out, o, O::kThumbnails, "Enable thumbnails for graphic images?", 50,
        o.GetEnableThumbnails() ? "Yes [" + std::to_string(o.GetThumbnailX()) + "x" +
                                      std::to_string(o.GetThumbnailY()) + "]"
                                : "No ");
    // Both size rows test kMaxFileSize, so the two limits are inherited or overridden as a pair.
    Row(out, o, O::kMaxFileSize, "Maximum file size =", 50, std::to_string(o.GetMaxFileSizeMB()) + "MB");
    Row(out, o, O::kMaxFileSize, "Delta maximum file size =", 50, std::to_string(o.GetDeltaMaxFileSizeMB()) + "MB");

    out += "\n[mainlinecomplianceoption settings:]\n";
    Row(out, o, O::kESignatureUsernameRequired, "Require username for electronic signature?", 50,
        YesNo(o.GetESignatureUsernameRequired()));
    Row(out, o, O::kESignatureMeaningRequired, "Require meaning for electronic signature?", 50,
        YesNo(o.GetESignatureMeaningRequired()));
    // 0 means that there is no limit and is printed as a word; a limit of 3 prints as "3".
    Row(out, o, O::kESignatureMaxRetries, "Retry limit for electronic signature =", 50,
        o.GetESignatureMaxRetries() == 0 ? "<unlimited>" : std::to_string(o.GetESignatureMaxRetries()));
    Row(out, o, O::kESignatureCertAndTestimony, "Certification text for electronic signature =", 50,
        Std(o.GetESignatureCertAndTestimony()));

    out += "\n[mainlineunicodeoption settings:]\n";
    // The four rows of this group share kUnicode, so their marks always agree. The encoding names
    // are filled to 3 characters, which keeps the mark in its column even when a name is empty.
    Row(out, o, O::kUnicode, "Enable auto-detect of text as UTF-8 text?", 50, YesNo(o.GetAddAllTextAsUTF8()));
    Row(out, o, O::kUnicode, "Enable use of UTF-8 encoding for all auto-merging?", 50,
        YesNo(o.GetUseUTF8ForAllText()));
    Row(out, o, O::kUnicode, "UTF-8 Encoding =", 50, Padded(Std(o.GetUTF8_Encoding()), 3));
    Row(out, o, O::kUnicode, "UTF-16 Encoding =", 50, Padded(Std(o.GetUTF16_Encoding()), 3));
    // Adds to what output already holds; GetAndShowMainlineOptions empties it beforehand.
    output.AppendRawBytes(out.data(), static_cast<int>(out.size()));
}

// ================================================= mainlinecomplianceoption

const char* const CMOXCLIMainlinecomplianceoption::kUsage =
    "tmox mainlinecomplianceoption MainlineName [-g] [-h] [-m|-m-] [-r|-r-]\n"
    " [-tCertificationAndTestimonyText] [-lMaxRetryLimit|-l-] \n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: mcoo\n";

const std::string& CMOXCLIMainlinecomplianceoption::Help() {
    static const std::string help =
        BuildHelp(kUsage,
                  "Set and display compliance mainline options. To display compliance options,\n"
                  "enter this command without specifying any options.",
                  "MainlineName: Mainline to set options for.\n"
                  "-g:   Reset all mainline compliance options to inherit from global server\n"
                  "      options.\n"
                  "-h:   Display online help for this command.\n"
                  "-l:   Maximum number of attempts for entering electronic signature before\n"
                  "      logging off a user. Enter -l- to set to <unlimited>.\n"
                  "-m:   Require meaning for electronic signature.\n"
                  "-r:   Require username and password for electronic signature. Enter -r- to only\n"
                  "      require password.\n"
                  "-t:   Certification and testimony message to display when prompting for \n"
                  "      electronic signature.\n"
                  "      Example:\n"
                  "       tmox mainlinecompliancedeoption -t\"This is my certification and testimony.\"\n");
    return help;
}

CMOXCLIMainlinecomplianceoption::CMOXCLIMainlinecomplianceoption() { RetrieveClientOptions(); }

// The options are bound to members that keep a given mark beside the value. ApplyToMainlineOptions
// tests that mark, so -r-, which is given with the value off, differs from leaving -r out.
bool CMOXCLIMainlinecomplianceoption::Parse(const CZQStringList& list) {
    return ParseMainlineCommand(list, "mainlinecomplianceoption error: ", kUsage, Help(), false,
                                "to set all mainlinecomplianceoptions to inherit",
                                {OptGivenFlag('r', "Require username", m_usernameRequired),
                                 OptGivenFlag('m', "Require meaning", m_meaningRequired),
                                 OptRetryLimit('l', m_retryLimit),
                                 OptGivenText('t', "Certification text", m_certificationText, true)});
}

bool CMOXCLIMainlinecomplianceoption::ProcessCommand() {
    return ChangeMainlineOptionsAndShow([this](CMOXMainlineOptions& o) { ApplyToMainlineOptions(o); });
}

void CMOXCLIMainlinecomplianceoption::ApplyToMainlineOptions(CMOXMainlineOptions& o) {
    CMOXOptionsOverrides& flags = o.GetOverridesNonConst();
    // Clears the flags of this group alone, so the settings of the other two commands keep their
    // state. The stored values remain in the record.
    if (m_inheritAll) {
        for (Flag f : {CMOXOptionsOverrides::kESignatureUsernameRequired,
                       CMOXOptionsOverrides::kESignatureMeaningRequired, CMOXOptionsOverrides::kESignatureMaxRetries,
                       CMOXOptionsOverrides::kESignatureCertAndTestimony})
            flags.Set(f, false);
        return;
    }
    // Each compliance setting has a flag of its own. Overriding one leaves the others inherited,
    // so no values have to be copied first, unlike the extension map and the Unicode group.
    if (m_usernameRequired.given) {
        o.m_eSignatureUsernameRequired = m_usernameRequired.value;
        flags.Set(CMOXOptionsOverrides::kESignatureUsernameRequired, true);
    }
    if (m_meaningRequired.given) {
        o.m_eSignatureMeaningRequired = m_meaningRequired.value;
        flags.Set(CMOXOptionsOverrides::kESignatureMeaningRequired, true);
    }
    if (m_retryLimit.given) {
        o.m_eSignatureMaxRetries = m_retryLimit.value;
        flags.Set(CMOXOptionsOverrides::kESignatureMaxRetries, true);
    }
    // A given text counts even when it is empty, as the mark is tested and not the length; it then
    // overrides the inherited text.
    if (m_certificationText.given) {
        o.m_eSignatureCertAndTestimony = m_certificationText.value;
        flags.Set(CMOXOptionsOverrides::kESignatureCertAndTestimony, true);
    }
}

// ==================================================== mainlineunicodeoption

const char* const CMOXCLIMainlineunicodeoption::kUsage =
    "tmox mainlineunicodeoption MainlineName [-a|-a-] [-dUTF16Encoding] [-g] [-h]\n"
    " [-sUTF8Encoding] [-u|-u-] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: muo\n";

const std::string& CMOXCLIMainlineunicodeoption::Help() {
    static const std::string help =
        BuildHelp(kUsage,
                  "Set and display Unicode file mainline options. To display mainline options,\n"
                  "enter this command without specifying any options.",
                  "MainlineName: Mainline to set options for.\n"
                  "-a:   Auto-detect text files as UTF-8 text. Enter -a- to disable.\n"
                  "-d:   Encoding name for UTF-16 files. Refer to the Java documentation for\n"
                  "      encoding supported by your installed JRE.\n"
                  "      Example:\n"
                  "       tmox mainlineunicodeoption mainline -dUnicodeLittleUnmarked\n"
                  "-g:   Set all mainlineunicodeoption settings to inherit from global server\n"
                  "      options.\n"
                  "-h:   Display online help for this command.\n"
                  "-s:   Encoding name for UTF-8 files. Refer to the Java documentation for\n"
                  "      encoding supported by your installed JRE.\n"
                  "      Example:\n"
                  "       tmox mainlineunicodeoption mainline -sCp1252\n"
                  "-u:   Use UTF-8 encoding for text file automatic merges. Enter -u- to disable.\n");
    return help;
}

CMOXCLIMainlineunicodeoption::CMOXCLIMainlineunicodeoption() { RetrieveClientOptions(); }

bool CMOXCLIMainlineunicodeoption::Parse(const CZQStringList& list) {
    return ParseMainlineCommand(list, "mainlineunicodeoption error: ", kUsage, Help(), false,
                                "to set all mainlineunicodeoptions to inherit",
                                {OptGivenFlag('a', "auto-detect text as UTF-8", m_autoDetectUTF8),
                                 OptGivenFlag('u', "use UTF-8 encoding for all merges", m_utf8ForMerges),
                                 OptGivenText('s', "UTF-8 encoding", m_utf8Encoding, true),
                                 OptGivenText('d', "UTF-16 encoding", m_utf16Encoding, true)});
}

bool CMOXCLIMainlineunicodeoption::ProcessCommand() {
    return ChangeMainlineOptionsAndShow([this](CMOXMainlineOptions& o) { ApplyToMainlineOptions(o); });
}

void CMOXCLIMainlineunicodeoption::ApplyToMainlineOptions(CMOXMainlineOptions& o) {
    CMOXOptionsOverrides& flags = o.GetOverridesNonConst();
    // One flag covers the whole group, so clearing it returns all four Unicode settings to the
    // global options.
    if (m_inheritAll) {
        flags.Set(CMOXOptionsOverrides::kUnicode, false);
        return;
    }
    // Works on a copy because StripWhiteSpace changes the string it is called on and text is
    // const.
    auto stripped = [](const CZQString& text) {
        CZQString s = text;
        s.StripWhiteSpace();
        return s;
    };
    // Setting the shared flag ends the inheritance of all four settings, even if just one was
    // given, so the other three need their present values first. When the flag is already set, the
    // mainline's own values are kept and nothing is copied.
    if (!flags.Get(CMOXOptionsOverrides::kUnicode)) {
        // The four settings as they show now become the mainline's own.
        const bool autoDetect = o.GetAddAllTextAsUTF8();
        // The getters are read into locals before the flag is set, because they show the inherited
        // values only as long as kUnicode is clear.
        const bool merges = o.GetUseUTF8ForAllText();
        const CZQString utf8 = stripped(o.GetUTF8_Encoding());
        const CZQString utf16 = stripped(o.GetUTF16_Encoding());
        o.m_addAllTextAsUTF8 = autoDetect;
        o.m_useUTF8ForAllText = merges;
        o.m_utf8Encoding = utf8;
        o.m_utf16Encoding = utf16;
        flags.Set(CMOXOptionsOverrides::kUnicode, true);
    }
    // The given options come after the copy so that they win over the inherited values. With just
    // -a- on a mainline that inherits, auto-detection goes off, while the merge setting and both
    // encodings keep the values they had.
    if (m_autoDetectUTF8.given) o.m_addAllTextAsUTF8 = m_autoDetectUTF8.value;
    if (m_utf8ForMerges.given) o.m_useUTF8ForAllText = m_utf8ForMerges.value;
    // Stripped here as in the copy above, so a name from the command line and an inherited one are
    // stored in the same form.
    if (m_utf8Encoding.given) o.m_utf8Encoding = stripped(m_utf8Encoding.value);
    if (m_utf16Encoding.given) o.m_utf16Encoding = stripped(m_utf16Encoding.value);
}
