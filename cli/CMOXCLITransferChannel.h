// CMOXCLITransferChannel: the road of a command's exchanges, the console's
// exchange of the application object's communications object. The server's
// interim messages of a request are shown on standard error (or kept quiet,
// or tick the progress line of a search); a file transfer's move the
// progress line. A bundle exchange keeps them quiet unless asked to show
// them.
#pragma once

#include "comms/CMOXCommsChannel.h"

class CMOXServerMessageListener;

// What becomes of the server's interim messages.
enum class CMOXCLIMessages {
    kShown,
    kQuiet,
    // A search's progress messages are lines of dots on standard output;
    // others are quiet.
    kSearchTicks,
};

// The command line's listener of each kind (re-authentication calls are
// answered before any of them).
CMOXServerMessageListener& CLIMessageListener(CMOXCLIMessages kind);

// The console exchange's use of the listeners. keepRefusals: a reply that
// refuses goes to the caller too. bundleTexts: a bundle exchanged whole has
// its interim messages treated as messages says (else quietly, as those of a
// bundle sent ahead always are).
CMOXConsoleUse CLIConsoleUse(CMOXCLIMessages messages, bool keepRefusals = false, bool bundleTexts = false);

// The exchanges of the application object's connection.
class CMOXCLITransferChannel : public CMOXCommsChannel {
public:
    explicit CMOXCLITransferChannel(CMOXCLIMessages messages = CMOXCLIMessages::kShown,
                                    bool keepRefusals = false, bool bundleTexts = false);
};
