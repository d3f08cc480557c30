// The Guiffy host's heap bound: 32 to 1024 megabytes, each end and one past
// it; a refused size keeps the old one, which is what the launch passes on.
// The screen menu bar option a launch passes, chosen by the system's version.
#include "comms/CVRGuiffy.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CDiagnosticPlugin.h"
#include "support/TestSupport.h"

namespace {

// The heap option of a launch: the argument after the java program.
std::string HeapArgument(const CVRGuiffy& guiffy) {
    CZQStringList arguments;
    guiffy.BuildArguments("clidiff2", "a", "b", "out", CZQString(), CZQString(), arguments);
    const CZQString* heap = arguments.GetStringAt(2);
    return heap ? tmoxtest::Text(*heap) : std::string();
}

// A host whose system version text is given.
class VersionedGuiffy : public CVRGuiffy {
public:
    explicit VersionedGuiffy(const char* text) : m_text(text) {}

protected:
    CZQString OSVersionText() const override { return m_text; }

private:
    CZQString m_text;
};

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

TEST(GuiffyScreenMenuBar, ChosenByTheSystemVersion) {
    const char* const kOld = "-Dcom.apple.macos.useScreenMenuBar=true";
    const char* const kNew = "-Dapple.laf.useScreenMenuBar=true";
    const struct {
        const char* text;
        const char* option;
    } rows[] = {
        {"Mac OS X version: unknown", kOld},
        {"Mac OS X version: Darwin 7.9.0 Darwin Kernel Version 7.9.0 Power Macintosh", kOld},
        {"Mac OS X version: DARWIN 7.0.0 x", kOld},
        {"Mac OS X version: Darwin 8.11.1 Darwin Kernel Version 8.11.1 i386", kNew},
        {"Mac OS X version: Linux 6.1.0-18-amd64 #1 SMP x86_64", kNew},
        // Only what follows the label counts.
        {"Darwin 7 unknown: Linux 6.1.0", kNew},
        {"", kNew},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        VersionedGuiffy guiffy(row.text);
        CZQStringList arguments;
        guiffy.BuildArguments("guidiff2", "a", "b", CZQString(), CZQString(), CZQString(), arguments);
        const CZQString* option = arguments.GetStringAt(3);
        EXPECT_EQ(row.option, option ? tmoxtest::Text(*option) : std::string());
        EXPECT_EQ(std::string(row.option), CVRGuiffy::ScreenMenuBarOption(row.text));
    }
    // This system's own text, as the launches read it.
    CDiagnosticOSVersionPlugin version;
    ASSERT_TRUE(version.Run());
    CZQStringList arguments;
    CVRGuiffy().BuildArguments("guidiff2", "a", "b", CZQString(), CZQString(), CZQString(), arguments);
    ASSERT_TRUE(arguments.GetStringAt(3));
    EXPECT_EQ(CVRGuiffy::ScreenMenuBarOption(version.GetResults()),
              tmoxtest::Text(*arguments.GetStringAt(3)));
}
