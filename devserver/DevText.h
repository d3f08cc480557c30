// Helpers of the devserver's handlers and data files: texts and times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

// The longest regular expression a search compiles: the standard
// library's compiler recurses once per pattern character, so a longer one
// could overflow a handler's stack.
constexpr size_t kDevMaxRegexLength = 1024;

// The bytes of a string as UTF-8.
std::string DevText(const CZQString& s);
// A string from UTF-8 bytes.
CZQString DevStr(const std::string& s);
// The escapes of the data files: \n \r \t \\ and \xHH (two hex digits);
// any other escaped character stands for itself.
std::string DevUnescape(const std::string& s);
// A date-time from seconds since 1970 (UTC).
CVRDateTime DevTimeOf(int64_t seconds);
// Seconds since 1970 when the server started: the time of what its seed
// made without a time of its own.
int64_t DevStartSeconds();
