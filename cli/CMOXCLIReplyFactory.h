// The command line's build of the reply factory: message types the command
// line does not use are removed from the shared factory, so their replies
// arrive as the fallbacks: plain responses (status and error text only), or
// status responses when the header has flag 0x4.
#pragma once

#include <cstdint>

// Removes the registrations; safe to call more than once.
void MOXCLIRestrictReplyFactory();
// Makes a response type unknown to the shared factory: no class, and not a
// fixed plain response either.
void MOXCLIForgetResponseType(uint16_t type);
// True when the command line treats the type as unknown in that half.
bool MOXCLIIsRemovedReplyType(bool response, uint16_t type);
