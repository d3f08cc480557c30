// Text helpers of the devserver's handlers and data files.
#pragma once

#include <string>

#include "foundation/text/CZQString.h"

// The bytes of a string as UTF-8.
std::string DevText(const CZQString& s);
// A string from UTF-8 bytes.
CZQString DevStr(const std::string& s);
// The escapes of the data files: \n \r \t \\ and \xHH (two hex digits);
// any other escaped character stands for itself.
std::string DevUnescape(const std::string& s);
