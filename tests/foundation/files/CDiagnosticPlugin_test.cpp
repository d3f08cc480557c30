/*
 * Checks the text that diagnostic plugins collect: labelled values become one line each in the
 * results, and the operating system plugin's line must match what uname reports. The processor
 * description is compared with registers read through cpuid on x86-64, and must be empty
 * elsewhere.
 */
#include "foundation/files/CDiagnosticPlugin.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <string>

namespace {

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Gives the base class a name and a Run() without work, so the test alone decides what enters the
// results.
class Step : public CDiagnosticPlugin {
public:
    Step() : CDiagnosticPlugin("Step") {}
    bool Run() override { return true; }
};

}  // namespace

TEST(CDiagnosticPlugin, ValueLines) {
    Step s;
    s.AddValueToResults("Count: ", 5);
    s.AddValueToResults("Delta: ", -12);
    s.AddValueToResults("Flag: ", static_cast<unsigned char>(1));
    s.AddValueToResults("Off: ", static_cast<unsigned char>(0));
    s.AddValueToResults("Name: ", CZQString("caf\xc3\xa9"));
    // Above 2147483647, so a detour through a signed 32-bit value would print a negative number.
    s.AddValueToResults("Big: ", 4000000000u);
    // A null label adds no line: the expected text ends with "Big".
    s.AddValueToResults(nullptr, 7);
    EXPECT_EQ(Str(s.GetResults()), "Count: 5\nDelta: -12\nFlag: True\nOff: False\nName: caf\xc3\xa9\nBig: 4000000000\n");
    EXPECT_EQ(Str(s.GetName()), "Step");
}

TEST(CDiagnosticPlugin, OperatingSystemVersion) {
    CDiagnosticOSVersionPlugin p;
    EXPECT_EQ(Str(p.GetName()), "Operating System Version");
    ASSERT_TRUE(p.Run());
    struct utsname u;
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(Str(p.GetResults()), std::string("Mac OS X version: ") + u.sysname + " " + u.release + " " +
                                       u.version + " " + u.machine);
}

TEST(CVRServerPerformanceSpecs, RegistersAndDescription) {
    CZQString text;
    // Bytes are taken lowest first: 0x756e6547 holds 47 65 6e 75, "Genu". Zero bytes add nothing.
    unsigned int regs[] = {0x756e6547u /* "Genu" */, 0x00006948u /* "Hi" then NUL */, 0u};
    for (unsigned int& r : regs) CVRServerPerformanceSpecs::AddCPURegToString(text, r);
    EXPECT_EQ(Str(text), "GenuHi");

    CVRServerPerformanceSpecs specs;
    std::string d = Str(specs.GetCPUDescription());
#if defined(__x86_64__)
    unsigned int a, b, c, e;
    CVRServerPerformanceSpecs::Getcpuid(0, a, b, c, e);
    CZQString vendor;
    // Leaf 0 spreads the vendor name over ebx, edx and ecx in that order, so e (edx) is appended
    // before c.
    CVRServerPerformanceSpecs::AddCPURegToString(vendor, b);
    CVRServerPerformanceSpecs::AddCPURegToString(vendor, e);
    CVRServerPerformanceSpecs::AddCPURegToString(vendor, c);
    ASSERT_EQ(vendor.GetLength(), 12u);
    EXPECT_EQ(d.substr(0, 12), Str(vendor));
    CVRServerPerformanceSpecs::Getcpuid(0x80000000u, a, b, c, e);
    // Leaf 0x80000000 returns the highest extended leaf. The brand string needs leaves up to
    // 0x80000004; without them the description is the 12 vendor characters.
    if (a >= 0x80000004u) EXPECT_EQ(d.substr(12, 3), " - ");
    else EXPECT_EQ(d.size(), 12u);
    CVRServerPerformanceSpecs::Getcpuid(1, a, b, c, e);
    // Bit 31 of ecx in leaf 1 is the one hypervisors set for their guests.
    EXPECT_EQ(specs.IsGuestOSVM(), (c >> 31) != 0);
#else
    EXPECT_EQ(d, "");
    EXPECT_FALSE(specs.IsGuestOSVM());
#endif
}
