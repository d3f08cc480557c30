// The SMTP connection test: the server tries to reach a mail host with the
// settings given (nothing is stored, no mail is sent) and says how it went.
// The password goes into the request only, never into a log or a message.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CMOXComms;

struct MOXEmailConnectionTest {
    CZQString host;
    uint16_t port = 0;
    CZQString userName;
    CZQString password;
    int32_t secureType = -1;  // VRMailUtils::SslType
};

struct MOXEmailConnectionAnswer {
    bool answered = false;  // the server sent the test's own reply
    bool succeeded = false;
    CZQString text;  // why it failed
};

// Connects, asks, releases the connection; the status of the connect or
// the exchange (its error text is the connection's last error).
uint8_t MOXTestEmailConnection(CMOXComms& comms, const MOXEmailConnectionTest& settings,
                               MOXEmailConnectionAnswer& answer);
