/*
 * Gives the administration commands shared wording, option readers and failure handling. The Opt
 * functions build table entries whose callbacks pass the value to FlagOption, TextOption or
 * RetryLimitOption and turn the outcome into the bool that the option loop expects. What was read
 * lands in CMOXGivenValue members of the command, which keep the value together with the fact that
 * it was given. Error texts from options and from server results all go to m_message.
 */
#include "cli/CMOXCLIAdminCommand.h"

#include <unistd.h>

#include "cli/CMOXCLIParseUtils.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CZQRequest.h"
#include "records/MOX_Constants.h"

// Some of these texts differ only in wording, such as "parameters expected", "parameters are
// expected" and "parameter expected". They are separate constants so that a command can print its
// exact form; merging them would change output.
const char* const CMOXCLIAdminCommand::kAtLeast1Parameter =
    "At least 1 input parameter expected for this command.\n";
const char* const CMOXCLIAdminCommand::kAtLeast2Parameters =
    "At least 2 input parameters expected for this command.\n";
const char* const CMOXCLIAdminCommand::kAtLeast3Parameters =
    "At least 3 input parameters expected for this command.\n";
const char* const CMOXCLIAdminCommand::kAtLeast2ParametersAre =
    "At least 2 input parameters are expected for this command.\n";
const char* const CMOXCLIAdminCommand::kAtLeast3ParametersAre =
    "At least 3 input parameters are expected for this command.\n";
const char* const CMOXCLIAdminCommand::kAtLeast2Parameter =
    "At least 2 input parameter expected for this command.\n";
const char* const CMOXCLIAdminCommand::kTooManyArguments = "Too many arguments.\n";

// usage and entries must each end with a newline, because the text that follows is joined on
// directly. purpose must not, as its line end and a blank line are added here.
std::string CMOXCLIAdminCommand::BuildHelp(const char* usage, const char* purpose, const char* entries,
                                           bool unicodeEntry) {
    std::string help = "\nSyntax:\n";
    help += usage;
    help += "\nDescription:\n";
    help += purpose;
    help += "\n\n";
    help += entries;
    help += kCLIUserOptionHelpText;
    help += "\n";
    help += kCLIServerOptionLines;
    help += "\n";
    if (unicodeEntry) {
        help += kCLIUnicodeOptionLines;
        help += "\n";
    }
    return help;
}

CMOXCLIAdminCommand::OptionResult CMOXCLIAdminCommand::FlagOption(const CZQString& value, const char* name,
                                                                  CMOXGivenValue<bool>& member,
                                                                  CZQString& message) {
    // Parsed into a local first, so a refused value leaves the member as it was, including whether
    // it was given.
    bool on = false;
    if (!CMOXCLIParseUtils::ParseBoolOption2(value, name, on, message)) return kOptionFailed;
    member.Set(on);
    return kOptionParsed;
}

CMOXCLIAdminCommand::OptionResult CMOXCLIAdminCommand::TextOption(const CZQString& value, const char* name,
                                                                  CMOXGivenValue<CZQString>& member,
                                                                  CZQString& message, bool allowEmpty) {
    CZQString text;
    if (!CMOXCLIParseUtils::ParseString(value, name, text, message, allowEmpty)) return kOptionFailed;
    member.Set(text);
    return kOptionParsed;
}

CMOXCLIAdminCommand::OptionResult CMOXCLIAdminCommand::RetryLimitOption(const CZQString& value,
                                                                        CMOXGivenValue<int16_t>& member,
                                                                        CZQString& message) {
    // A lone dash is stored as 0, which lies outside the accepted 1 to 10 and so cannot be
    // confused with a real limit.
    if (value == "-") {
        member.Set(0);
        return kOptionParsed;
    }
    // Unlike the other readers this one writes to the member before checking it. After "12" the
    // result is kOptionFailed, yet given is already true, so the member must not be used after a
    // failure.
    const bool parsed = CMOXCLIParseUtils::ParseShortNumber(value, "Maximum retry limit", member.value, message);
    member.given = true;
    if (member.value < 1 || member.value > 10) {
        message.Append("MaxRetryLimit must be between 1 and 10.\n");
        return kOptionFailed;
    }
    // The range test alone is not enough: the member may hold a number within 1 to 10 although the
    // text could not be parsed.
    return parsed ? kOptionParsed : kOptionFailed;
}

CMOXCLIOption CMOXCLIAdminCommand::OptGivenFlag(char letter, const char* name, CMOXGivenValue<bool>& member) {
    // The callback refers to the command and to member and keeps only the name pointer, so all
    // three have to live as long as the option table.
    return OptCall(letter, [this, name, &member](const CZQString& value) {
        return FlagOption(value, name, member, m_message) == kOptionParsed;
    });
}

CMOXCLIOption CMOXCLIAdminCommand::OptGivenText(char letter, const char* name, CMOXGivenValue<CZQString>& member,
                                                bool allowEmpty) {
    return OptCall(letter, [this, name, &member, allowEmpty](const CZQString& value) {
        return TextOption(value, name, member, m_message, allowEmpty) == kOptionParsed;
    });
}

CMOXCLIOption CMOXCLIAdminCommand::OptRetryLimit(char letter, CMOXGivenValue<int16_t>& member) {
    return OptCall(letter, [this, &member](const CZQString& value) {
        return RetryLimitOption(value, member, m_message) == kOptionParsed;
    });
}

std::vector<CMOXCLIOption> CMOXCLIAdminCommand::OptLetters(
    const char* letters, const std::function<bool(char letter, const CZQString& value)>& parse) {
    std::vector<CMOXCLIOption> options;
    // Makes one option per character: "dp" gives two entries, which call parse with 'd' and with
    // 'p'. The letter is captured by value because c moves on, and each entry has its own copy of
    // parse. An empty string gives an empty table.
    for (const char* c = letters; *c; ++c)
        options.push_back(OptCall(*c, [parse, letter = *c](const CZQString& value) { return parse(letter, value); }));
    return options;
}

// Returns false in every case, so that a Parse method can end with a single return statement.
bool CMOXCLIAdminCommand::FailParse(const char* usage, bool rewrap) {
    AppendSyntaxBlock(usage, rewrap);
    return false;
}

bool CMOXCLIAdminCommand::ParsePasswordOption(const CZQString& value, const char* name, const char* prompt,
                                              CZQString& password) {
    // Prompts only for an option without a value and with a terminal on standard input, so a
    // script with redirected input does not wait for typing. If nothing is typed, the empty value
    // goes to ParseString below like any other.
    if (value.IsEmpty() && isatty(STDIN_FILENO) == 1) {
        CZQString typed;
        CMOXCLIParseUtils::PromptForPasswd(prompt, typed);
        if (!typed.IsEmpty()) {
            password = typed;
            return true;
        }
    }
    return CMOXCLIParseUtils::ParseString(value, name, password, m_message);
}

bool CMOXCLIAdminCommand::CheckResult(const CMOXResult& result) {
    if (result.Ok()) return true;
    // Status and text are stored only on failure; a success leaves whatever an earlier call has
    // set.
    m_lastCommandStatus = result.status;
    m_message.Append(result.TextOrDefault());
    return false;
}
