/*
 * Turns an exchange error into a general failure with default text and no reply.
 */
#include "cli/CMOXCLIExchange.h"

#include "records/MOX_Constants.h"

void CMOXCLIExchangeError::SetWrongClass() {
    failure = CMOXCLIExchangeFailure::kWrongClass;
    status = kCmdStatusGeneralError;
    text = CZQString();
    MOXGetDefaultErrorTextForCmdStatus(status, text);
    reply.reset();
}
