// A stand-in host without a Qt application of its own, for the dialog
// driver and the C hosts that use it:
//
//   integration_driver_host save-login PORT USER PASSWORD
//       saves the devserver at 127.0.0.1:PORT as the one connection of the
//       client settings under $HOME, with this login kept
//   integration_driver_host make-workdir FOLDER BRANCH REPOSITORY MAINLINE-ID
//       makes FOLDER a working directory of the branch and repository
//   integration_driver_host login DRIVER-LIBRARY EXPECTED-MESSAGES
//       starts a devserver with ann:pw, saves a wrong password, and connects
//       a context with prompting; the driver (loaded after the library made
//       its application) answers the login dialog from $TMOX_DIALOG_SCRIPT.
//       Exits 0 when the login succeeded with every step used and the
//       driver's $TMOX_DIALOG_MESSAGES holds exactly EXPECTED-MESSAGES.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/QtInitCapsule.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/DevServer.h"
#include "integration/support/DialogDriver.h"
#include "integration/support/SavedDevServerLogin.h"

namespace {

bool SaveLogin(const std::string& port, const char* user, const char* password) {
    return zazotest::SaveDevServerLogin(static_cast<uint16_t>(std::atol(port.c_str())), user, password);
}

int Fail(const char* what) {
    std::fprintf(stderr, "integration_driver_host: %s\n", what);
    return 1;
}

std::string FileText(const char* path) {
    std::ifstream in(path ? path : "", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int LoginThroughTheDriver(const char* driverPath, const char* expectedMessages) {
    tmoxtest::DevServer server;
    if (!server.Start({"--user", "ann:pw"})) return Fail(server.error().c_str());
    if (!SaveLogin(std::to_string(server.port()), "ann", "wrong")) return Fail("cannot save the login");
    QtInitCapsule capsule;
    capsule.init(true);
    void* driver = dlopen(driverPath, RTLD_NOW | RTLD_LOCAL);
    if (!driver) return Fail(dlerror());
    auto start = reinterpret_cast<tmox_dialog_driver_start_fn>(dlsym(driver, "tmox_dialog_driver_start"));
    auto left = reinterpret_cast<tmox_dialog_driver_steps_left_fn>(dlsym(driver, "tmox_dialog_driver_steps_left"));
    if (!start || !left) return Fail("the driver has no entry points");
    if (start() != 0) return Fail("the driver did not start");
    if (start() != 1) return Fail("a second start was not refused");
    int result = 0;
    {
        CConnectionContext context(CZQString("KDev"), false);
        const uint8_t status = context.Connect(nullptr, true, false);
        if (status != 0) result = Fail("the login failed");
        else if (left() != 0) result = Fail("steps were left");
        else if (!context.Comms()->IsConnected()) result = Fail("not connected");
        context.Disconnect(true);
    }
    capsule.uninit();
    if (result == 0 && FileText(std::getenv("TMOX_DIALOG_MESSAGES")) != FileText(expectedMessages))
        result = Fail("the recorded messages differ");
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "save-login" && argc == 5) return SaveLogin(argv[2], argv[3], argv[4]) ? 0 : 1;
    if (mode == "make-workdir" && argc == 6) {
        CMOXClientHiddenFile metadata{CZQString::fromUTF8(argv[2])};
        return metadata.CreateHiddenFile(CZQString(argv[3]), CZQString(argv[4]), CZQString(argv[5]),
                                         CMOXClientHiddenFile::kNoId)
                   ? 0
                   : 1;
    }
    if (mode == "login" && argc == 4) return LoginThroughTheDriver(argv[2], argv[3]);
    std::fprintf(stderr, "usage: %s save-login PORT USER PASSWORD | make-workdir FOLDER BRANCH REPOSITORY ID | "
                 "login DRIVER-LIBRARY EXPECTED\n", argv[0]);
    return 2;
}
