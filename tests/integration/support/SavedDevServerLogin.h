// The login a host program finds saved: a devserver at 127.0.0.1 as the one
// connection of the client settings under $HOME, with the user's name and
// password kept, as the login dialog saves them.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gui/framework/document/CMOXClientDoc.h"

namespace zazotest {

inline bool SaveDevServerLogin(uint16_t port, const char* user, const char* password) {
    const char* home = std::getenv("HOME");
    if (!home) return false;
    const std::string folder = std::string(home) + "/.corvane";
    ::mkdir(folder.c_str(), 0700);
    {
        std::ofstream out(folder + "/vrmoxclient.conf", std::ios::binary | std::ios::trunc);
        out << "TotalConnection:1\nConnectionName1:dev\nConnectionAddress1:127.0.0.1\n"
               "ConnectionPublicKey1:\nConnectionPort1:"
            << port << "\nConnectionOrder1:1\nConnectionSSO1:0\n";
        if (!out) return false;
    }
    ::chmod((folder + "/vrmoxclient.conf").c_str(), 0600);
    const CZQString address("127.0.0.1"), key;
    const long serverPort = port;
    const bool save = true;
    const CZQString name(user), secret(password);
    return CMOXClientDoc::SetSavedConnectionConfig(nullptr, nullptr, nullptr, nullptr, nullptr, &address,
                                                   &serverPort, &key) &&
           CMOXClientDoc::SetSavedConnectionConfig(&save, nullptr, nullptr, &name, &secret, nullptr, nullptr,
                                                   nullptr);
}

}  // namespace zazotest
