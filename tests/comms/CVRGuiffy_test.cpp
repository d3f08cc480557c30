// The Guiffy host's heap bound: 32 to 1024 megabytes, each end and one past
// it; a refused size keeps the old one, which is what the launch passes on.
#include "comms/CVRGuiffy.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/containers/CZQStringList.h"
#include "support/TestSupport.h"

namespace {

// The heap option of a launch: the argument after the java program.
std::string HeapArgument(const CVRGuiffy& guiffy) {
    CZQStringList arguments;
    guiffy.BuildArguments("clidiff2", "a", "b", "out", CZQString(), CZQString(), arguments);
    const CZQString* heap = arguments.GetStringAt(2);
    return heap ? tmoxtest::Text(*heap) : std::string();
}

}  // namespace

TEST(GuiffyHeap, BoundHoldsAtBothEnds) {
    const struct {
        int megabytes;
        bool taken;
        const char* argument;
    } rows[] = {
        {31, false, "-Xmx128m"},   {32, true, "-Xmx32m"},   {1024, true, "-Xmx1024m"},
        {1025, false, "-Xmx128m"}, {0, false, "-Xmx128m"},  {-32768, false, "-Xmx128m"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.megabytes);
        CVRGuiffy guiffy;
        EXPECT_EQ(128, guiffy.GetMaxHeapSize());
        EXPECT_EQ(row.taken, guiffy.SetMaxHeapSize(row.megabytes));
        EXPECT_EQ(row.taken ? row.megabytes : 128, guiffy.GetMaxHeapSize());
        EXPECT_EQ(row.argument, HeapArgument(guiffy));
    }

    // A refusal after an accepted size keeps the accepted one.
    CVRGuiffy guiffy;
    ASSERT_TRUE(guiffy.SetMaxHeapSize(512));
    EXPECT_FALSE(guiffy.SetMaxHeapSize(1025));
    EXPECT_EQ("-Xmx512m", HeapArgument(guiffy));
}
