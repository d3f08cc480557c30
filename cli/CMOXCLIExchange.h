// How the application object's exchange judged a reply.
#pragma once

#include <cstdint>

// How an exchange failed.
enum class CMOXCLIExchangeFailure : uint8_t {
    kNone,
    // The request did not go out, or an earlier exchange lost the connection.
    kNotSent,
    // No whole reply came: the connection closed, stayed silent or broke
    // inside the reply.
    kNoReply,
    // The reply answers another request (its type or id differ).
    kNotForRequest,
    // The reply's failure flag is set: the server refused with its status.
    kServerError,
};
