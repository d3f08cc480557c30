#include "cli/CMOXCLITransferChannel.h"

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIProgress.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXListingValues.h"
#include "comms/MOXServerProgress.h"
#include "protocol/CZQRequestStatusResponse.h"

namespace {

// The socket's own records of a file transfer carry no request type (the
// server's interim messages carry the type of the request they answer): they
// feed the progress line and are never printed.
bool ShowTransferProgress(const CZQRequestStatusResponse& message) {
    if (message.GetRequestType() != 0) return false;
    if (CMOXCLIProgress* progress = CMOXCLIProgress::Current())
        progress->InFlight(message.GetFirstCount(), message.GetSecondCount());
    return true;
}

class ShownMessages : public CMOXServerMessageListener {
public:
    void ServerMessage(const CZQRequestStatusResponse& message) override {
        if (ShowTransferProgress(message)) return;
        if (CMOXCLIProgress* progress = CMOXCLIProgress::Current()) progress->Erase();
        VRWriteConsoleSafe(vrcerr, message.GetErrorTextRef());
        vrcerr << vr_endl;
    }
};

class QuietMessages : public CMOXServerMessageListener {
public:
    void ServerMessage(const CZQRequestStatusResponse& message) override { ShowTransferProgress(message); }
};

// Each interim status of a server's search is a line of dots on standard
// output, before the results.
class SearchTicks : public CMOXServerMessageListener {
public:
    void ServerMessage(const CZQRequestStatusResponse& message) override {
        if (MOXIsSearchProgress(&message)) {
            if (CMOXCLIProgress* progress = CMOXCLIProgress::Current()) progress->Erase();
            vrcout << "......." << vr_endl;
            return;
        }
        ShowTransferProgress(message);
    }
};

}  // namespace

CMOXConsoleUse CLIConsoleUse(CMOXCLIMessages messages, bool keepRefusals, bool bundleTexts) {
    CMOXConsoleUse use;
    use.messages = &CLIMessageListener(messages);
    use.bundleHalves = &CLIMessageListener(CMOXCLIMessages::kQuiet);
    use.bundleMessages = bundleTexts ? use.messages : use.bundleHalves;
    use.keepRefusals = keepRefusals;
    return use;
}

CMOXServerMessageListener& CLIMessageListener(CMOXCLIMessages kind) {
    static ShownMessages shown;
    static QuietMessages quiet;
    static SearchTicks ticks;
    switch (kind) {
        case CMOXCLIMessages::kQuiet:
            return quiet;
        case CMOXCLIMessages::kSearchTicks:
            return ticks;
        case CMOXCLIMessages::kShown:
            break;
    }
    return shown;
}

CMOXCLITransferChannel::CMOXCLITransferChannel(CMOXCLIMessages messages, bool keepRefusals, bool bundleTexts)
    : CMOXCommsChannel(theCLIapp.Comms(), CLIConsoleUse(messages, keepRefusals, bundleTexts)) {}
