/*
 * Holds what the commands have in common: loading the client settings, reading the argument list,
 * collecting output text and turning typed items into server paths. Parsing is driven by a table
 * of options, each with a small handler that writes into a member or a caller's variable; a
 * failing handler leaves its reason in m_message and stops the loop. Errors gather in m_message
 * and results or help in m_helpOut, until FlushOutput writes them to the console.
 * RetrieveClientOptions overwrites the user, password and server members with the settings it
 * finds, so it has to run before -y and -z are parsed, or the typed values are lost. The item
 * helpers at the end share one resolver, MOXResolveItem, and treat an empty repository as a
 * failure.
 */
#include "cli/CMOXCLICommand.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIProgress.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXChangelistValues.h"
#include "cli/vr_outstream.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXOptions.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXItemPath.h"
#include "cli/CMOXCLIPathUtils.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/text/PasswordScrambler.h"
#include "protocol/CVRCrypt.h"
#include "foundation/text/ZQShownName.h"
#include "platform/LocalFault.h"

const char* const kCLIUserOptionHelpText = TMOX_CLI_USER_OPTION_HELP;
const char* const kCLIUserOptionParameterText = TMOX_CLI_USER_OPTION_PARAMETER;
const char* const kCLIHelpOptionLine = "-h:   Display online help for this command.";
const char* const kCLIServerOptionLines = TMOX_CLI_HELP_SERVER_OPTION;
const char* const kCLIUnicodeOptionLines = TMOX_CLI_HELP_UNICODE_OPTION;
// The pieces are joined as adjacent string literals, so the macro must expand to a literal and not
// to a variable.
const char* const kCLIUsageLineEnd = TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]";

CMOXCLICommand::CMOXCLICommand() = default;

CMOXCLICommand::~CMOXCLICommand() = default;

namespace {
// One name for the whole process, shared by every command object. A static inside a function is
// built on first use, so it is ready even if another static's constructor sets the name.
CZQString& InterfaceComputerName() {
    static CZQString name;
    return name;
}
}  // namespace

void CMOXCLICommand::SetInterfaceComputerName(const CZQString& computer) { InterfaceComputerName() = computer; }

// The mode has no flag of its own: a name that is not empty is what turns it on, and setting an
// empty name turns it off again.
bool CMOXCLICommand::IsInterfaceBuild() { return !InterfaceComputerName().IsEmpty(); }

// Two kinds of setting are read here. For some, such as the server address, user name and
// Compression, a missing property leaves the member as it was; for others, such as the Guiffy
// size, UseSSO and ExAuthDir, a missing property puts back a default. A new setting should follow
// one of the two on purpose, since a second call on the same object behaves differently for each.
void CMOXCLICommand::RetrieveClientOptions() {
    // With an interface computer name set, only the machine name is filled in. The settings are
    // not opened, so the server, user and reply timeout members keep the values they already had.
    if (!InterfaceComputerName().IsEmpty()) {
        m_machineName = InterfaceComputerName();
        return;
    }
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString value;
    if (settings.GetProperty("ServerAddress", value, 0)) m_serverAddress = value;
    if (settings.GetProperty("ServerPort", value, 0))
        m_serverPort = static_cast<uint32_t>(std::atoi(value.GetSafeStringPtr()));
    if (settings.GetProperty("ServerPublicKey", value, 0)) m_serverPublicKey = value;
    if (settings.GetProperty("Compression", value, 0)) m_compression = std::strcmp(value.GetSafeStringPtr(), "on") == 0;
    // EOLFormat wins when both properties exist; WindowsTextFormat is looked at only without it.
    // Then "true" gives kEOLWindows and any other text gives kEOLUnix, and with neither property
    // m_eolFormat is left alone.
    if (settings.GetProperty("EOLFormat", value, 0))
        m_eolFormat = static_cast<eEOLFormat>(std::atoi(value.GetSafeStringPtr()));
    else if (settings.GetProperty("WindowsTextFormat", value, 0))
        m_eolFormat = std::strcmp(value.GetSafeStringPtr(), "true") == 0 ? kEOLWindows : kEOLUnix;
    if (settings.GetProperty("CLIUseIntegratedDiffMerge", value, 0))
        m_useIntegratedDiffMerge = std::strcmp(value.GetSafeStringPtr(), "true") == 0;
    if (settings.GetProperty("JavaRuntimePath", value, 0)) m_javaRuntimePath = value;
    if (settings.GetProperty("GuiffyPath", value, 0)) m_guiffyPath = value;
    m_guiffyMaxSize = settings.GetProperty("GuiffyCLIMaxSize", value, 0)
                          ? static_cast<int16_t>(std::atoi(value.GetSafeStringPtr()))
                          : 128;
    m_guiffyAdditionalCmdLine = settings.GetProperty("GuiffyAdditionalCmdLine", value, 0) ? value : CZQString();
    if (settings.GetProperty("Username", value, 0)) m_userName = value;
    if (settings.GetProperty("Password", value, 0)) {
        CZQString plain;
        // The setting holds the password in scrambled form. It is decoded into a local first, and
        // m_password then receives the plain text that the rest of the command works with.
        DecryptString(value.GetSafeStringPtr(), plain, kCLISettingsPasswordKey);
        m_password = plain;
    }
    m_useSSO = settings.GetProperty("UseSSO", value, 0) && std::strcmp(value.GetSafeStringPtr(), "true") == 0;
    m_useExAuth = settings.GetProperty("UseExAuth", value, 0) && std::strcmp(value.GetSafeStringPtr(), "true") == 0;
    m_exAuthDir = settings.GetProperty("ExAuthDir", value, 0) ? value : CZQString();
    m_allowInsecureDowngrade = CVRCrypt_Base::ApplyDowngradeSetting(settings);
    // Two minutes for each reply (a test build's switch may shorten it).
    m_replyTimeout = tmoxfault::ReplyTimeoutSeconds() ? tmoxfault::ReplyTimeoutSeconds() : 120;
    // Emptied before the read, so that repositories from an earlier call do not stay in the list
    // next to the ones now in the settings.
    m_cloakedRepos.EmptyListAndDeleteContents();
    m_cloakedRepos.ReadFromRegistry(settings);
    // An override that is present but empty counts as none, and the system's host name is used
    // instead.
    if (settings.GetProperty("OverrideHostname", value, 0) && !value.IsEmpty()) {
        m_machineName = value;
    } else {
        char host[256];
        // gethostname need not end a name it had to cut short. Clearing all 256 bytes and offering
        // only 255 keeps the last byte zero, so the text is terminated in either case.
        std::memset(host, 0, sizeof host);
        if (gethostname(host, 255) == 0) {
            m_machineName.SetFromUTF8(reinterpret_cast<const unsigned char*>(host));
        } else {
            // This goes straight to the error stream and not into m_message, so it is seen even if
            // the buffers are later emptied. The command carries on with an empty machine name.
            vrcerr << "Cannot get the local machine name!" << vr_endl;
            m_machineName = CZQString();
        }
    }
}

// The buffers are kept as they were written: the user option's texts are in
// the fixed help texts already; only the console's writing (FlushOutput)
// escapes what could pass for other text.
const CZQString& CMOXCLICommand::GetMessage() { return m_message; }

const CZQString& CMOXCLICommand::GetHelpOutMessage() { return m_helpOut; }

// Drops both texts without writing them, including help-out text that a batch has not collected
// yet.
void CMOXCLICommand::EmptyBuffers() {
    m_message = CZQString();
    m_helpOut = CZQString();
}

// Writes the help-out text first and the messages second, then clears what was written. Calling it
// again with nothing new gathered writes no text twice.
void CMOXCLICommand::FlushOutput() {
    CMOXCLIProgress* progress = CMOXCLIProgress::Current();
    // The progress display is erased only when text is about to reach the console. Help-out text
    // alone does not count while it is being kept for a batch file.
    if (progress && (!m_message.IsEmpty() || (!m_helpOut.IsEmpty() && !m_outputToBatchFile))) progress->Erase();
    if (!m_outputToBatchFile) {
        VRWriteConsoleSafe(vrcout, m_helpOut);
        vrcout.flushUnlessDeferred();
    }
    // Must be noted before m_message is cleared below, as the buffer no longer tells afterwards
    // whether anything was written.
    if (!m_message.IsEmpty()) m_messagesWritten = true;
    VRWriteConsoleSafe(vrcerr, m_message);
    vrcerr.flush();
    m_message = CZQString();
    // Inside a batch that writes to a file the help-out text stays for the
    // batch to collect.
    if (!m_outputToBatchFile) m_helpOut = CZQString();
}

namespace {
bool IsBreakChar(char c) { return c == ' ' || c == '/' || c == '\\'; }
}  // namespace

// Appends text to out, wrapped for the console. Lines of up to 79 bytes that end in a newline pass
// unchanged; longer ones are cut at a space or slash. With 100 bytes, no newline and a single
// space at offset 70, the search walks back from 78 to 70, writes 70 bytes and a newline, and goes
// on at 71. Lengths are bytes, not characters, so text with multi-byte characters wraps earlier
// than it looks.
void CMOXCLICommand::FormatOutput(const CZQString& text, CZQString& out) {
    const char* s = text.GetSafeStringPtr();
    const uint32_t len = text.GetLength();
    uint32_t start = 0;
    while (start < len) {
        const char* nl = static_cast<const char*>(std::memchr(s + start, '\n', len - start));
        uint32_t p = nl ? static_cast<uint32_t>(nl - s) : len;
        if (nl && p < start + 80) {
            // The line with its newline and the byte after it (when there is one).
            uint32_t end = p + 2 <= len ? p + 2 : len;
            out.AppendRawBytes(s + start, static_cast<int>(end - start));
            start = p + 2;
            continue;
        }
        uint32_t i = start + 78;
        // The rest fits on one line. It cannot hold a newline, because one this close to start
        // would have been taken by the branch above.
        if (i >= len) {
            out.AppendRawBytes(s + start, static_cast<int>(len - start));
            return;
        }
        while (!IsBreakChar(s[i]) && i > start) --i;
        uint32_t lineEnd;
        if (i > start) {
            lineEnd = i;
        } else {
            // No break was found going back, so the word is longer than a line. It is not split:
            // the search goes forward to the next break or the end of the text, and this line
            // comes out overlong.
            lineEnd = start + 79;
            while (lineEnd < len && !IsBreakChar(s[lineEnd])) ++lineEnd;
        }
        out.AppendRawBytes(s + start, static_cast<int>(lineEnd - start));
        out.Append("\n");
        start = lineEnd + 1;
    }
}

void CMOXCLICommand::AddNoWorkingDirectoryMessage(const char* prefix, const CZQString& repository) {
    CZQString text;
    MOXGetDefaultErrorTextForCmdStatus(kCmdStatusNoWorkingDirectory, text);
    m_message.Append(prefix);
    m_message.Append(text.GetSafeStringPtr());
    m_message.Append(" [");
    m_message.Append(ZQShownName(repository));
    m_message.Append("]\n");
}

// Adds the text for a failed server call and records the status in m_lastCommandStatus, whichever
// wording is chosen. For an invalid repository errorText is not used; the sentence is built from
// path and branch instead.
void CMOXCLICommand::AddCommunicationMessage(uint8_t status, const CZQString& errorText, const CZQString& path,
                                             const CZQString& branch, const CZQString& prefix) {
    m_lastCommandStatus = status;
    m_message.Append(prefix);
    if (status == kCmdStatusInvalidBranch) {
        m_message.Append(ZQShownName(branch));
        m_message.Append(" - ");
        m_message.Append(errorText);
    } else if (status == kCmdStatusInvalidRepository) {
        unsigned int pos = 0;
        // A separator tells a repository below a mainline from a mainline itself: "Main/src" is
        // reported as a repository in the branch, "Main" as a mainline with the branch.
        if (path.InStr("\\", &pos) || path.InStr("/", &pos)) {
            m_message.Append("Unable to find repository ");
            m_message.Append(ZQShownName(path));
            m_message.Append(" in the branch ");
        } else {
            m_message.Append("Unable to find mainline ");
            m_message.Append(ZQShownName(path));
            m_message.Append(" with branch ");
        }
        m_message.Append(ZQShownName(branch));
        m_message.Append(".\n");
    } else {
        m_message.Append(errorText);
        // The default text stands in only when a failure came without text of its own. With
        // kCmdStatusOK and an empty errorText nothing but the prefix is added.
        if (status != kCmdStatusOK && errorText.IsEmpty()) {
            CZQString def;
            MOXGetDefaultErrorTextForCmdStatus(status, def);
            m_message.Append(def);
            uint32_t n = def.GetLength();
            char last = n ? def.GetSafeStringPtr()[n - 1] : '\0';
            // Ends the default text as a sentence: one without closing punctuation gets "!", and
            // an empty one becomes just "!".
            if (last != '.' && last != '!' && last != '?') m_message.Append("!");
        }
    }
}

const char* CMOXCLICommand::PromoteRebaseHeader() {
    // Action starts at column 20 and Reason at column 50, matching the padding of 20 and 30 in
    // AppendPromoteRebaseResultRow. Change both together or the columns drift apart.
    return "File                Action                        Reason\n";
}

void CMOXCLICommand::AppendPromoteRebaseResultRow(CZQString& out, const CZQString& path, enumBranchActions action,
                                                  enumBranchReasons reason, const CZQString& extra, bool preview,
                                                  bool isFile, bool isPromote) {
    CZQString actionText;
    CZQString reasonText;
    CMOXCLIParseUtils::GetTextForPromoteRebaseAction(action, preview, actionText);
    CMOXCLIParseUtils::GetTextForPromoteRebaseActionReason(action, reason, extra, preview, isFile, isPromote,
                                                           reasonText);
    // The path has a line of its own, so its length cannot push the columns. The next line is
    // indented by 20 and the action padded to 30; a six-letter action gets 24 spaces before the
    // reason.
    out.Append(ZQShownName(path));
    out.Append("\n");
    out.AppendMultiple(' ', 20);
    out.Append(actionText);
    out.AppendMultiple(' ', 30 - static_cast<int>(actionText.GetLength()));
    out.Append(reasonText);
    out.Append("\n");
}

// ---------------------------------------------------------------- parse helpers

void CMOXCLICommand::BeginParse(const char* commandName) {
    // Replaces whatever m_message held, so nothing may be appended before this call. Later parse
    // errors are added behind the prefix and read as one sentence.
    m_message = commandName;
    m_message.Append(" error: ");
}

bool CMOXCLICommand::BeginFileFirstParse(const CZQStringList& list, const char* commandName, const char* usage,
                                         const std::function<void()>& showHelp) {
    BeginParse(commandName);
    // The list counts from 1 and its first two entries are not parameters, so the first parameter
    // is entry 3 and a count below 3 means none was given.
    if (list.GetCount() < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(usage);
        return false;
    }
    const CZQString& first = *list.GetStringAt(3);
    if (first.GetSafeStringPtr()[0] != '-') return true;
    // Help is recognized here only as the very first parameter. It returns false like an error,
    // but without the syntax block, since showHelp supplies the text.
    if (OptionLetter(first) == 'h') {
        showHelp();
        return false;
    }
    m_message.Append("The first input parameter must be a file name.\n");
    AppendSyntaxBlock(usage);
    return false;
}

// Gives the option's letter in lower case, so -V and -v are the same option. The result is 0 both
// for a plain word and for a lone "-"; a caller that must tell them apart has to look at the
// argument itself.
char CMOXCLICommand::OptionLetter(const CZQString& arg) {
    const char* s = arg.GetSafeStringPtr();
    if (s[0] != '-' || s[1] == '\0') return 0;
    char c = s[1];
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The value is whatever is attached to the letter: "-bmain" gives "main" and "-b" gives an empty
// value. The next argument is not consumed, so in "-b main" the second part is handled as a word.
CZQString CMOXCLICommand::OptionValue(const CZQString& arg) {
    CZQString value;
    if (arg.GetLength() > 2)
        value.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(arg.GetSafeStringPtr() + 2),
                                    arg.GetLength() - 2);
    return value;
}

void CMOXCLICommand::AppendUnsupportedOption(const CZQString& arg) {
    m_message.Append("The entered -");
    // Shows the letter as typed, not in lower case. A lone "-" has no letter, and the message then
    // names just "-".
    if (arg.GetLength() > 1) m_message.Append(arg.GetSafeStringPtr()[1]);
    m_message.Append(" option is not supported.\n");
}

// With rewrap only the message gathered so far is wrapped. The usage lines are added afterwards
// and keep their own line breaks and indentation.
void CMOXCLICommand::AppendSyntaxBlock(const char* usageLines, bool rewrap) {
    if (rewrap) {
        CZQString copy(m_message);
        CZQString wrapped;
        FormatOutput(copy, wrapped);
        m_message = wrapped;
    }
    m_message.Append("\nSyntax:\n");
    m_message.Append(usageLines);
}

void CMOXCLICommand::SetHelp(const char* help) { m_helpOut = help; }

// ---- the option table

CMOXCLIOption CMOXCLICommand::OptNotTaken(char letter) { return {letter, nullptr, nullptr}; }

// As with the other Opt helpers, the handler keeps a reference to target, so target must live as
// long as the table is used. A flag ignores any attached value: "-vx" sets it just as "-v" does.
// The assignment is also the return value, which is true and lets the loop go on.
CMOXCLIOption CMOXCLICommand::OptFlag(char letter, bool& target, const char* exclusive) {
    return {letter, [&target](const CZQString&) { return target = true; }, exclusive};
}

CMOXCLIOption CMOXCLICommand::OptText(char letter, const char* name, CZQString& target, bool allowEmpty,
                                      const char* exclusive) {
    return {letter,
            [this, name, &target, allowEmpty](const CZQString& value) {
                return CMOXCLIParseUtils::ParseString(value, name, target, m_message, allowEmpty);
            },
            exclusive};
}

CMOXCLIOption CMOXCLICommand::OptYesNo(char letter, const char* name, bool& target, const char* exclusive) {
    return {letter,
            [this, name, &target](const CZQString& value) {
                return CMOXCLIParseUtils::ParseBoolOption(value, name, target, m_message);
            },
            exclusive};
}

CMOXCLIOption CMOXCLICommand::OptBranch(char letter, CZQString& target, const char* exclusive) {
    return {letter,
            [this, &target](const CZQString& value) {
                return CMOXCLIParseUtils::ParseBranch(value, target, nullptr, m_message);
            },
            exclusive};
}

CMOXCLIOption CMOXCLICommand::OptRepository(char letter, const char* name, CZQString& target, bool normalize,
                                            const char* exclusive) {
    return {letter,
            [this, name, &target, normalize](const CZQString& value) {
                return CMOXCLIParseUtils::ParseRepository(value, name, target, m_message, normalize);
            },
            exclusive};
}

CMOXCLIOption CMOXCLICommand::OptOutputFile(char letter, CZQString& target, bool* given) {
    return {letter, [this, &target, given](const CZQString& value) {
                CZQFile file;
                // The file object is needed only for the check and is dropped afterwards; the name
                // alone is kept. On failure neither target nor given is changed.
                if (!CMOXCLIParseUtils::ParseOutputFile(value, file, m_message)) return false;
                target = file.GetFileName();
                if (given) *given = true;
                return true;
            }};
}

bool CMOXCLICommand::ParseNumberValue(const CZQString& value, const char* name, long& number, CZQString& error) {
    return CMOXCLIParseUtils::ParseLongNumber(value, name, number, error);
}

CMOXCLICommand::WordHandler CMOXCLICommand::OneItemWord(
    const char* tooMany, std::function<bool(const CZQString& word, CZQString& error)> parse) {
    // A std::function may be copied, and each copy would have its own plain bool. Sharing the flag
    // through a pointer makes the one-item limit hold across copies of the handler. A new table
    // run needs a new handler, as the flag is not reset.
    auto taken = std::make_shared<bool>(false);
    return [this, tooMany, parse, taken](const CZQString& word) {
        if (*taken) {
            m_message.Append(tooMany);
            return false;
        }
        CZQString error;
        *taken = parse(word, error);
        // The flag is set only if the word was accepted, and the parser's text reaches m_message
        // only on refusal.
        if (!*taken) m_message.Append(error);
        return *taken;
    };
}

// Finds the argument by address, not by text, so two equal words have different positions. It
// works only with a reference to the list's own entry, such as the one RunOptionTable hands to a
// word handler; a copy gives 0, which means not found as positions start at 1.
uint32_t CMOXCLICommand::ArgumentIndex(const CZQStringList& list, const CZQString& argument) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (list.GetStringAt(i) == &argument) return i;
    return 0;
}

CMOXCLICommand::WordHandler CMOXCLICommand::FileOrRepositoryItems(CZQStringList& items) {
    return [this, &items](const CZQString& word) {
        CZQString error;
        if (CMOXCLIParseUtils::ParseFileOrRepositoryItem(word, items, error)) return true;
        m_message.Append(error.GetSafeStringPtr());
        return false;
    };
}

std::string CMOXCLICommand::UsageHelp(const char* usage, const char* description) {
    // Nothing is put between the two texts, so usage has to end with its own line break.
    return std::string("\nSyntax:\n") + usage + description;
}

CMOXCLICommand::OptionHandler CMOXCLICommand::NotRecognizedOption() {
    return [this](char, const CZQString&, const CZQString& arg) {
        m_message.Append("The -");
        m_message.AppendRawBytes(arg.GetSafeStringPtr() + 1, arg.GetLength() > 1 ? 1 : 0);
        m_message.Append(" option is not recognized.\n");
        // Reports kOptionFailed and not kOptionUnknown because the message is already written; the
        // loop would otherwise add its own "not supported" text.
        return kOptionFailed;
    };
}

CMOXCLICommand::WordHandler CMOXCLICommand::ExpectedOptionWord() {
    return [this](const CZQString& word) {
        m_message.Append("Expected option but found \"");
        m_message.Append(word);
        m_message.Append("\".\n");
        return false;
    };
}

CMOXCLICommand::LoopResult CMOXCLICommand::RunOptionTable(const CZQStringList& list, uint32_t first,
                                                          const std::vector<CMOXCLIOption>& options,
                                                          const WordHandler& word, const std::string& help,
                                                          const OptionHandler& other) {
    // Holds the exclusive texts of the options seen so far. The text serves both as the group's
    // identity and as the error shown when a second option of the group turns up.
    std::vector<const char*> groupsGiven;
    const uint32_t count = list.GetCount();
    for (uint32_t i = first; i <= count; ++i) {
        const CZQString* argument = list.GetStringAt(i);
        if (!argument) continue;
        const CZQString& arg = *argument;
        const char letter = OptionLetter(arg);
        // Every argument that begins with "-" is an option; a lone "-" is a
        // word unless the command takes it as an option without a letter.
        const bool loneDash = arg.GetLength() == 1 && arg.GetSafeStringPtr()[0] == '-';
        if (arg.GetSafeStringPtr()[0] != '-' || (loneDash && !m_loneDashIsOption)) {
            // A command that passes no word handler takes options only, so the first plain word
            // ends the parse.
            if (!word) {
                m_message.Append("Too many arguments.\n");
                return kLoopFailed;
            }
            if (!word(arg)) return kLoopFailed;
            continue;
        }
        // Checked before the table, so a row for 'h' is never reached. Arguments are handled in
        // order: an error before -h is reported instead of the help, while anything after -h is
        // not looked at, and options already read stay applied.
        if (letter == 'h') {
            SetHelp(help.c_str());
            return kLoopHelp;
        }
        const CZQString value = OptionValue(arg);
        // The search runs through the whole table, so if a letter appears twice the later row is
        // used.
        const CMOXCLIOption* option = nullptr;
        for (const CMOXCLIOption& candidate : options)
            if (candidate.letter == letter) option = &candidate;
        // An option without a letter is refused unless the table names it.
        if (letter == 0 && !option) {
            AppendUnsupportedOption(arg);
            return kLoopFailed;
        }
        if (option && option->parse) {
            if (option->exclusive) {
                for (const char* group : groupsGiven) {
                    // Compares the pointers, not the characters. Options of one group must
                    // therefore pass the same constant; equal text at another address would count
                    // as a different group. Giving a grouped option twice is refused as well.
                    if (group != option->exclusive) continue;
                    m_message.Append(option->exclusive);
                    return kLoopFailed;
                }
                groupsGiven.push_back(option->exclusive);
            }
            if (!option->parse(value)) return kLoopFailed;
            continue;
        }
        // -y and -z work for every command whose table does not name them. A row from OptNotTaken
        // has no handler but still counts as found, so it skips this step and the letter falls to
        // the other handler or is refused.
        if (!option && (letter == 'y' || letter == 'z')) {
            if (!(letter == 'y' ? ParseUserOption(value) : ParseServerOption(value))) return kLoopFailed;
            continue;
        }
        switch (other ? other(letter, value, arg) : kOptionUnknown) {
            case kOptionParsed:
                break;
            case kOptionFailed:
                return kLoopFailed;
            case kOptionUnknown:
                AppendUnsupportedOption(arg);
                return kLoopFailed;
        }
    }
    return kLoopDone;
}

// False means either a failure or that help was asked for. Only a failure gets the syntax block;
// after -h the text is in m_helpOut.
bool CMOXCLICommand::ParseOptionTable(const CZQStringList& list, uint32_t first,
                                      const std::vector<CMOXCLIOption>& options, const WordHandler& word,
                                      const std::string& help, const char* usage, bool rewrap) {
    switch (RunOptionTable(list, first, options, word, help)) {
        case kLoopDone:
            return true;
        case kLoopHelp:
            return false;
        case kLoopFailed:
            break;
    }
    AppendSyntaxBlock(usage, rewrap);
    return false;
}

bool CMOXCLICommand::ParseUserOption(const CZQString& value) {
    const char* s = value.GetSafeStringPtr();
    // Questions are asked only when standard input is a terminal. In a script or a pipe the value
    // goes to ParseUser as typed and nothing waits for an answer.
    const bool interactive = isatty(STDIN_FILENO) == 1;
    // A bare user name on a terminal: the password is asked for below.
    CZQString given(value);
    // Adding ":" turns "user1" into a name with an empty password, which leads to the prompt
    // below. Values that already contain ":" and those that start with "+", "=" or a quote have a
    // form of their own and are passed on untouched, as is an empty value.
    if (interactive && s[0] != '+' && s[0] != '=' && s[0] != '"' && s[0] != '\'' && s[0] != '\0' &&
        std::strchr(s, ':') == nullptr)
        given.Append(":");
    if (!CMOXCLIParseUtils::ParseUser(given, m_userName, &m_password, m_useSSO, m_useExAuth, m_exAuthDir,
                                      m_message))
        return false;
    // No password is asked for when either of the other sign-in methods was chosen or no user name
    // was given.
    if (interactive && !m_useSSO && !m_useExAuth && !m_userName.IsEmpty() && m_password.IsEmpty()) {
        std::string prompt = std::string("Password for ") + m_userName.GetSafeStringPtr() + ": ";
        CMOXCLIParseUtils::PromptForPasswd(prompt.c_str(), m_password);
    }
    return true;
}

bool CMOXCLICommand::ParseServerOption(const CZQString& value) {
    return CMOXCLIParseUtils::ParseConnectEnd(value, m_serverAddress, m_serverPort, m_serverPublicKey, m_message);
}

bool CMOXCLICommand::PromptForComment(const char* words, CZQString& comment) {
    std::string prompt = std::string("Comment for ") + words + ": ";
    return CMOXCLIParseUtils::PromptForInput(prompt.c_str(), comment, m_message, true);
}

// Returns the answer without white space and in lower case, so " Y es" compares equal to "yes".
// Just pressing Enter gives an empty answer and still returns true; on false the caller's answer
// is left unchanged.
bool CMOXCLICommand::AskConsoleLine(const CZQString& question, std::string& answer) {
    std::string line;
    if (!CMOXCLIParseUtils::AskConsoleLine(question, line)) return false;
    answer.clear();
    // The casts matter: isspace and tolower are undefined for negative values, which a plain char
    // can have for bytes above 127.
    for (char c : line)
        if (!std::isspace(static_cast<unsigned char>(c)))
            answer += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return true;
}

void CMOXCLICommand::TellIncorrectInput() { vrcerr << "*** incorrect input ***" << vr_endl; }

void CMOXCLICommand::TellTooManyFailures() { vrcerr << "Too many failures. Try later!" << vr_endl; }

// The lists run in parallel: entry i of files, actions, reasons and, if given, changes describes
// the same row, counting from 1. They must not be filtered or sorted on their own.
void CMOXCLICommand::FormatPromoteRebaseResult(const CMOXFileList* files, const CMOXFileList* /*otherFiles*/,
                                               const CAdvDynamicArray* actions, const CAdvDynamicArray* reasons,
                                               bool isPromote, bool preview, CMOXChangeObjectList* changes) {
    // Written before the null check, so a result without lists still shows the column titles.
    m_helpOut.Append(PromoteRebaseHeader());
    if (!files || !actions || !reasons) return;
    for (uint32_t i = 1; i <= files->GetCount(); ++i) {
        const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
        int32_t action = 0, reason = 0;
        // A row that lacks its file, action or reason is left out, and the rows after it keep
        // their own index.
        if (!item || !actions->FetchItemAt(i, &action) || !reasons->FetchItemAt(i, &reason)) continue;
        CZQString path(item->m_repositoryPath);
        if (item->IsFile()) {
            path.Append("/");
            path.Append(item->m_name);
        }
        // A preview names a new file "<unknown>"; the change object of the
        // same row knows its path.
        if (preview && reason == kBranchReasonNew && item->m_repositoryPath == "<unknown>" && changes &&
            changes->GetCount() >= i) {
            if (const CMOXChangeObject* change = changes->FetchChangeObjectAt(i)) path = change->m_filePath;
        }
        // The server's message for the row (a trigger's denial) travels in
        // the check-out working-directory text.
        const CZQString* extra = item->GetCheckoutWorkDir();
        AppendPromoteRebaseResultRow(m_helpOut, path, static_cast<enumBranchActions>(action),
                                     static_cast<enumBranchReasons>(reason), extra ? *extra : CZQString(), preview,
                                     item->IsFile(), isPromote);
    }
}

// ---- file operations: one prepared action into a pending changelist ----

bool CMOXCLICommand::AddEventToChangelist(const CMOXChangelistEvent& event, uint32_t changelistId,
                                          const CZQString& mainline) {
    // Each call uses a channel of its own that lives for this one event. The caller learns of a
    // failure from the false result, with the reason already in m_message.
    CMOXCLITransferChannel channel;
    const CMOXResult done = MOXAddEventToChangelist(channel, changelistId, mainline, event);
    if (done.Ok()) return true;
    FailResult(done, "Error adding event to changelist: ");
    m_message.Append("\n");
    return false;
}

// True means the named file was not found and has been reported. That is the case when list is
// null, empty or holds only repository rows; a single file row is enough for false. Without a file
// name the question does not arise, so an empty repository is no error here.
bool CMOXCLICommand::ReportItemWithoutFiles(const CZQString& repository, const CZQString& fileName,
                                            const CMOXFileList* list) {
    if (fileName.IsEmpty()) return false;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        if (row && !row->IsRepository()) return false;
    }
    m_message.Append("File not found: ");
    m_message.Append(repository.GetSafeStringPtr());
    m_message.Append("/");
    m_message.Append(fileName.GetSafeStringPtr());
    m_message.Append(".\n");
    m_itemNotFound = true;
    return true;
}

int32_t CMOXCLICommand::ComparisonMethodSetting() {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    // The settings are read again on each call. A missing property gives 0, and so does one that
    // does not start with a number, because of atoi.
    settings.Init();
    CZQString value;
    return settings.GetProperty("FileComparisonMethod", value, 0)
               ? static_cast<int32_t>(std::atoi(value.GetSafeStringPtr()))
               : 0;
}

// ---------------------------------------------------------------- items

bool CMOXCLICommand::ResolveServerItem(const CZQString& repositoryArg, const CZQString& branchArg,
                                       const CZQString& item, CZQString& repository, CZQString& name,
                                       CZQString& branch, bool mainlineWhenNone) {
    MOXResolvedItem resolved;
    // The output parameters are written only after this check, so on false the caller's values are
    // unchanged.
    if (!MOXResolveItem(repositoryArg, item, resolved) || resolved.repository.IsEmpty()) return false;
    repository = resolved.repository;
    name = resolved.name;
    branch = branchArg;
    // The branch is chosen in steps, each tried only while it is still empty: the one given, the
    // one found with the item, the default, and last the mainline's if the caller wants it. The
    // item's own branch is used only if no repository was given, since a repository typed by the
    // user need not belong to it.
    if (branch.IsEmpty() && repositoryArg.IsEmpty()) branch = resolved.branch;
    if (branch.IsEmpty() && !DistributeServerFileAndBranchNames(CZQString(), CZQString(), branch, nullptr))
        branch = CZQString();
    if (branch.IsEmpty() && mainlineWhenNone) GetMainlineBranchFromFullRepoPath(repository, branch);
    // True says that the item was resolved, not that a branch was found; branch can still be empty
    // here.
    return true;
}

bool CMOXCLICommand::ResolveServerItemPath(const CZQString& repositoryArg, const CZQString& item, CZQString& path) {
    MOXResolvedItem resolved;
    if (!MOXResolveItem(repositoryArg, item, resolved) || resolved.repository.IsEmpty()) return false;
    // A file gives "repository/name"; an item that is itself a repository gives its path without a
    // trailing slash being added.
    path = resolved.repository;
    if (!resolved.name.IsEmpty()) {
        path += "/";
        path += resolved.name;
    }
    return true;
}

// Turns a whole repository into an entry of its parent: "Main/src/lib" with an empty name becomes
// "Main/src" and "lib". An item that already has a name is left as it is.
void CMOXCLICommand::RepositoryAsItem(CZQString& repository, CZQString& name) {
    if (!name.IsEmpty()) return;
    const std::string path = CMOXCLIPathUtils::Std(repository);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        // A mainline such as "Main" has no parent to move to. The repository stays "Main" and the
        // name "/" stands for the mainline itself.
        name = "/";
        return;
    }
    name = CMOXCLIPathUtils::Z(path.substr(slash + 1));
    repository = CMOXCLIPathUtils::Z(path.substr(0, slash));
}

// Gathers the items so that each repository has one group, in the order of first appearance.
// Groups already in the vector are kept and added to. If an item cannot be resolved the result is
// false, but groups made for earlier items remain, so the caller should not use them.
bool CMOXCLICommand::GroupItemsByRepository(const CZQString& repositoryArg, const CZQStringList& items,
                                            std::vector<ItemGroup>& groups, bool repositoryAsItem) {
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        MOXResolvedItem resolved;
        if (!MOXResolveItem(repositoryArg, *items.GetStringAt(i), resolved) || resolved.repository.IsEmpty())
            return false;
        if (repositoryAsItem) RepositoryAsItem(resolved.repository, resolved.name);
        // Looked up afresh for each item, because push_back may move the groups and leave an older
        // pointer dangling.
        ItemGroup* group = nullptr;
        for (ItemGroup& each : groups)
            if (each.repository == resolved.repository) group = &each;
        if (!group) {
            groups.push_back(ItemGroup{resolved.repository, {}, false});
            group = &groups.back();
        }
        // An item without a name asks for the whole repository. A group can have both whole and
        // names, as when a repository and a file in it are listed; names are not checked for
        // duplicates.
        if (resolved.name.IsEmpty())
            group->whole = true;
        else
            group->names.push_back(resolved.name);
    }
    return true;
}
