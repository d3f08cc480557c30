// The list readers that make their rows themselves: a reply cut inside a row
// of a strict buffer (which throws from inside the row) leaves nothing
// behind; the sanitizer build's leak check at the end of the program holds
// each row to that.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXState.h"
#include "records/CMOXToolTipShowOptions.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXWorkflow.h"
#include "records/CMOXWorkingDirList.h"

namespace {

TEST(ListReadersCutShort, ARowCutInsideAStrictReplyIsNeverLeaked) {
    const struct Row {
        const char* what;
        std::function<bool(CZQReqBuffer&)> read;
    } rows[] = {
        {"plug-in folders", [](CZQReqBuffer& b) { return CMOXPluginDirectoryList().ReadMembersFromReqBuffer(b); }},
        {"named filters", [](CZQReqBuffer& b) { return CMOXNamedFilterList().ReadFromReqBuffer(b); }},
        {"states", [](CZQReqBuffer& b) { return CMOXStateList().ReadFromReqBuffer(b); }},
        {"triggers", [](CZQReqBuffer& b) { return CMOXTriggerList().ReadFromReqBuffer(b); }},
        {"workflow states", [](CZQReqBuffer& b) { return CMOXWorkflowStateList().ReadFromReqBuffer(b); }},
        {"workflows", [](CZQReqBuffer& b) { return CMOXWorkflowList().ReadFromReqBuffer(b); }},
        {"working folders", [](CZQReqBuffer& b) { return CMOXWorkingDirList().ReadFromReqBuffer(b); }},
    };
    // One row announced, then bytes that claim texts far longer than the
    // reply: the row's first text or count runs past the end.
    for (const Row& row : rows) {
        for (const size_t fill : {0u, 3u, 17u, 64u, 200u}) {
            SCOPED_TRACE(std::string(row.what) + ", " + std::to_string(fill) + " bytes");
            CZQReqBuffer buffer;
            buffer += 1u;
            const std::string bytes(fill, '\xFF');
            if (!bytes.empty()) buffer.AddDetail(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                 static_cast<unsigned int>(bytes.size()));
            buffer.ResetCursor();
            buffer.SetStrict(true);
            bool threw = false, ok = false;
            try {
                ok = row.read(buffer);
            } catch (int) {
                threw = true;
            }
            // Fewer than four bytes never make a whole row of any of them.
            if (fill < 4) {
                EXPECT_TRUE(threw || !ok);
            }
        }
    }
}

}  // namespace
