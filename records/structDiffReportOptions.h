// The options of a differences report between two file versions: what to
// ignore, how much context to show and the output format.
#pragma once

#include <cstdint>

struct structDiffReportOptions {
    bool ignoreCase = false;
    bool ignoreWhitespace = false;
    bool ignoreWhitespaceAmount = false;
    bool ignoreBlankLines = false;
    bool limitDifferences = false;
    uint64_t maxDifferences = 0;
    // Sent as a signed 32-bit value.
    int32_t contextLines = 3;
    bool unifiedFormat = true;
};
