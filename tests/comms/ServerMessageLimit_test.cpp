// A server's interim message is shown up to 1,024 bytes: a text of that
// length whole, one byte more cut to it (the generic progress of a move).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "support/CommsConnect.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/QuietProgress.h"
#include "support/TestSupport.h"

namespace {

// Keeps each label text in the order it was set, so the test can check them all after the move has
// ended.
class LabelRecorder : public tmoxtest::QuietProgress {
public:
    void SetLabelText(const CZQString& text) override { labels.push_back(tmoxtest::Text(text)); }
    std::vector<std::string> labels;
};

}  // namespace

TEST(ServerMessageLimit, InterimTextsAreShownUpTo1024Bytes) {
    for (size_t length : {size_t(1024), size_t(1025)}) {
        SCOPED_TRACE(length);
        const std::string text(length, 'w');
        // The message is a start argument of the server, so each length needs a server of its own.
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start({"--user", "ann:secret", "--fault", "interim=" + text, "--line", "mainline Main MID-1",
                                  "--line", "file Main/a.txt text 1 1000 a", "--line", "repo Main/dst"}))
            << server.error();
        tmoxtest::NoCommsCache cache;
        CMOXComms comms;
        ASSERT_EQ(0, tmoxtest::PointAtDevServer(comms, server, cache, "ann", "secret"));
        ASSERT_EQ(0, comms.ServerConnect(false));
        LabelRecorder progress;
        EXPECT_EQ(0, comms.MoveFileOrRepository(false, "Main", "Main", "Main/dst", "a.txt", "tidy", &progress))
            << tmoxtest::Text(comms.GetLastErrorMessage());
        size_t shown = 0;
        for (const std::string& label : progress.labels) {
            EXPECT_LE(label.size(), 1024u);
            // Both lengths must give the same label: 1,024 bytes pass whole and 1,025 lose one. An
            // uncut text would break the limit above, and a cut to 1,023 would leave the count at
            // 0.
            if (label == std::string(1024, 'w')) ++shown;
        }
        // Exactly one match also rules out the message being shown twice.
        EXPECT_EQ(1u, shown);
    }
}
