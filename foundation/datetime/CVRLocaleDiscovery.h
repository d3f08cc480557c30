// Learning the date format of the user's locale at start-up: the C library's
// date format of the locale (what "locale d_fmt" prints, asked in-process
// instead of starting that program) is stored in the process-wide date
// settings of CVRBaseDateTime.
#pragma once

#include <string>

namespace LocaleDiscovery {

// The long date format derived from a short one: time specifiers and ':'
// removed, runs of blanks folded, trailing blanks and line ends trimmed.
std::string LongFormatFromShort(const std::string& shortFormat);

// Stores a C-library date format as the short format (which also sets the
// order of month, day and year), the derived long format and the 24-hour flag.
// False, with nothing changed, for an empty text.
bool ApplyDateFormat(const std::string& format);

// The date format of the locale the environment names for LC_TIME (LC_ALL,
// LC_TIME, LANG), trailing blanks removed.
std::string LocaleDateFormat();

// The whole discovery; false, with the settings unchanged, when the locale
// gives no format.
bool DiscoverDateFormat();

}  // namespace LocaleDiscovery
