/*
 * Runs the command line through the application object, turns an escaping exception into exit code
 * 1, and disconnects from the server before returning.
 */
#include "cli/CMOXCLIApp.h"
#include "cli/vr_outstream.h"
#include "foundation/containers/CZQStringList.h"

int main(int argc, char** argv) {
    int code = 1;
    try {
        CZQStringList list;
        BuildCLIArgumentList(argc, argv, list);
        code = theCLIapp.Main(list);
    } catch (...) {
        vrcerr << vr_endl << "Exception occurred!" << vr_endl;
        code = 1;
    }
    try {
        theCLIapp.DisconnectAndCloseSocket();
    } catch (...) {
    }
    return code;
}
