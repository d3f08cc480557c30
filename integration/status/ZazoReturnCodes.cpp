#include "integration/status/ZazoReturnCodes.h"

long ConvertToSCCRTNCodes(uint8_t commandStatus) {
    switch (commandStatus) {
    case 0: return kSCCOk;
    case 1:   // invalid repository
    case 45:  // invalid branch
        return kSCCUnknownProject;
    case 2:   // missing parameter
    case 9:   // server not found
    case 11:  // invalid parameter
    case 46:  // no working directory
        return kSCCProjectSyntaxError;
    case 3: return kSCCInvalidUser;
    case 4:   // invalid password
    case 10:  // communication error
    case 17:  // not logged in
        return kSCCConnectionFailure;
    case 5: return kSCCNotAuthorized;
    case 6: return kSCCFileNotControlled;
    case 15: return kSCCNotSupported;
    case 39: return kSCCCheckinConflict;
    case 53: return kSCCNotCheckedOut;
    case 61: return kSCCCouldNotCreateProject;
    case 71: return kSCCInitializeFailed;
    case 76: return kSCCOperationCancelled;
    default: return kSCCNonSpecificError;
    }
}
