// The command line's build of the reply factory: message types the command
// line does not use are removed from the shared factory, so their replies
// arrive as plain responses (status and error text only).
#pragma once

#include <cstdint>

// Removes the registrations; safe to call more than once.
void MOXCLIRestrictReplyFactory();
// True when the command line treats the type as unknown in that half.
bool MOXCLIIsRemovedReplyType(bool response, uint16_t type);
