// CMOXCLIAdminCommand: what the branch and administration commands share on
// top of the command base: the option loop (-h, -y, -z and the "not
// supported" text built in), help texts assembled from their parts, the
// argument-count texts, password options that are asked for without echo,
// and the results of comms/ whose failures land in the message text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "foundation/text/CZQString.h"


// A parsed option value and whether its option was given in this run.
template <class T>
struct CMOXGivenValue {
    T value{};
    bool given = false;

    CMOXGivenValue() = default;
    explicit CMOXGivenValue(T initial) : value(initial) {}
    void Set(T v) {
        value = v;
        given = true;
    }
};

class CMOXCLIAdminCommand : public CMOXCLICommand {
public:
    // Count texts of commands with required positional arguments.
    static const char* const kAtLeast1Parameter;
    static const char* const kAtLeast2Parameters;
    static const char* const kAtLeast3Parameters;
    static const char* const kAtLeast2ParametersAre;
    static const char* const kAtLeast3ParametersAre;
    static const char* const kAtLeast2Parameter;
    static const char* const kTooManyArguments;  // "Too many arguments.\n"

    // The help text: "\nSyntax:\n" and the usage lines, "\nDescription:\n",
    // the purpose, a blank line, the entries (each ending in a line feed),
    // the user option's entry and the -z entry, and the +u entry
    // when unicodeEntry is set.
    static std::string BuildHelp(const char* usage, const char* purpose, const char* entries,
                                 bool unicodeEntry = true);

    // Option values shared by several commands (option admin helpers): a
    // flag in its bare or "-" form, a text (ParseString), and an electronic
    // signature retry limit ("-" for unlimited, else 1 to 10).
    static OptionResult FlagOption(const CZQString& value, const char* name, CMOXGivenValue<bool>& member,
                                   CZQString& message);
    static OptionResult TextOption(const CZQString& value, const char* name, CMOXGivenValue<CZQString>& member,
                                   CZQString& message, bool allowEmpty);
    static OptionResult RetryLimitOption(const CZQString& value, CMOXGivenValue<int16_t>& member,
                                         CZQString& message);

protected:
    // The option helpers above as table entries.
    CMOXCLIOption OptGivenFlag(char letter, const char* name, CMOXGivenValue<bool>& member);
    CMOXCLIOption OptGivenText(char letter, const char* name, CMOXGivenValue<CZQString>& member, bool allowEmpty);
    CMOXCLIOption OptRetryLimit(char letter, CMOXGivenValue<int16_t>& member);
    // One entry for each of letters, every one parsed by parse(letter, value).
    static std::vector<CMOXCLIOption> OptLetters(const char* letters,
                                                 const std::function<bool(char letter, const CZQString& value)>& parse);
    // After a failed loop: appends the syntax block (the message text first
    // wrapped for the console when rewrap is set). Returns false.
    bool FailParse(const char* usage, bool rewrap);

    // A password option: ParseString with the name (an empty value is
    // refused), except that an empty value on a terminal is asked for with
    // prompt, without echo. The password never goes into any text.
    bool ParsePasswordOption(const CZQString& value, const char* name, const char* prompt,
                             CZQString& password);

    // A result of a call of comms/: on failure the status becomes the
    // command status and the text (or its status's default text) is
    // appended to the message text.
    bool CheckResult(const CMOXResult& result);
};
