// The integration library's build of the message factory: the shared
// factory without the report, upgrade, external-report, plug-in command,
// named-filter, proxy, RDBMS, database-conversion, label-maintenance,
// indexing, shelf, bookmark and photo messages, and a few other requests
// the library never handles. A reply of a removed type arrives as the
// factory's fallback (a plain response, or a status response with header
// flag 0x4); a removed request type arrives as an undefined request.
#pragma once

#include <cstdint>

// Removes the registrations; safe to call more than once. Every connection
// context applies it before it talks to a server.
void MOXZazoRestrictRequestFactory();
// True when the integration treats the type as unknown in that half.
bool MOXZazoIsRemovedRequestType(bool response, uint16_t type);
