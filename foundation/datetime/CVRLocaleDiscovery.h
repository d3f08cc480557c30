// Learning the date format of the user's locale at start-up: the program
// "/usr/bin/locale" is run once (no shell) and its answer stored in the
// process-wide date settings of CVRBaseDateTime.
#pragma once

#include <string>

namespace LocaleDiscovery {

// Runs program with the single argument "d_fmt" and the current environment,
// waiting up to limitSeconds; the first line it prints, trailing blanks
// removed. Empty when it cannot start, prints nothing or does not end in time
// (it is then stopped).
std::string RunDateFormatProgram(const char* program, int limitSeconds);

// The long date format derived from a short one: time specifiers and ':'
// removed, runs of blanks folded, trailing blanks and line ends trimmed.
std::string LongFormatFromShort(const std::string& shortFormat);

// Stores a C-library date format as the short format (which also sets the
// order of month, day and year), the derived long format and the 24-hour flag.
// False, with nothing changed, for an empty text.
bool ApplyDateFormat(const std::string& format);

// The whole discovery with the given program. When the program gives nothing,
// the C library's own date format of the locale (LC_TIME from the environment)
// is used; false, with the settings unchanged, when that is empty too.
bool DiscoverDateFormat(const char* program, int limitSeconds);

}  // namespace LocaleDiscovery
