// The standard <regex>, for every user of std::regex. GCC 12 with
// AddressSanitizer's use-after-scope checks reports the regex compiler's own
// states as maybe uninitialised (GCC bug 105616): a false report inside the
// standard library, silenced for the library's lines only; code that uses
// std::regex is still checked.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif
