// The interface's build of the message factory: the command line's message
// types and, beyond them, the enhanced label list request (1754). Types the
// interface does not know are removed from the shared factory, so they
// arrive as its fallbacks (an undefined request, a plain or interim status
// response).
#pragma once

#include <cstdint>

// Removes the registrations; safe to call more than once.
void MOXAPIRestrictRequestFactory();
// True when the interface treats the type as unknown in that half.
bool MOXAPIIsRemovedRequestType(bool response, uint16_t type);
