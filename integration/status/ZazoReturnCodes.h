// The source-code-control provider's return codes for the client's one-byte
// command statuses: 0 success, negative errors, small positive information.
#pragma once

#include <cstdint>

enum : long {
    kSCCOk = 0,
    kSCCInitializeFailed = -1,
    kSCCUnknownProject = -2,
    kSCCCouldNotCreateProject = -3,
    kSCCNotCheckedOut = -4,
    kSCCCheckinConflict = -9,
    kSCCFileNotControlled = -11,
    kSCCNotSupported = -14,
    kSCCNonSpecificError = -15,
    kSCCInvalidUser = -21,
    kSCCProjectSyntaxError = -23,
    kSCCNotAuthorized = -26,
    kSCCConnectionFailure = -29,
    kSCCOperationCancelled = 2,
};

long ConvertToSCCRTNCodes(uint8_t commandStatus);
