#include "foundation/files/CDiagnosticPlugin.h"

#include <sys/utsname.h>

#include <string>

#include "foundation/files/ZQPathHelpers.h"
#include "platform/CpuId.h"

// ---------------------------------------------------------------- diagnostic steps

CDiagnosticPlugin::CDiagnosticPlugin(const char* name) : m_name(name ? name : "") {}

CDiagnosticPlugin::~CDiagnosticPlugin() {}

void CDiagnosticPlugin::AddValueToResults(const char* label, int value) {
    if (!label) return;
    m_results.Append(label);
    m_results.Append(std::to_string(value).c_str());
    m_results.Append("\n");
}

void CDiagnosticPlugin::AddValueToResults(const char* label, unsigned char value) {
    if (!label) return;
    m_results.Append(label);
    m_results.Append(value ? "True" : "False");
    m_results.Append("\n");
}

void CDiagnosticPlugin::AddValueToResults(const char* label, const CZQString& value) {
    if (!label) return;
    m_results.Append(label);
    m_results.Append(value);
    m_results.Append("\n");
}

void CDiagnosticPlugin::AddValueToResults(const char* label, unsigned int value) {
    if (!label) return;
    m_results.Append(label);
    m_results.Append(std::to_string(value).c_str());
    m_results.Append("\n");
}

CDiagnosticOSVersionPlugin::CDiagnosticOSVersionPlugin() : CDiagnosticPlugin("Operating System Version") {}

bool CDiagnosticOSVersionPlugin::Run() {
    struct utsname u;
    if (uname(&u) != 0) return false;
    m_results = "Mac OS X version: ";
    m_results.Append(u.sysname);
    m_results.Append(" ");
    m_results.Append(u.release);
    m_results.Append(" ");
    m_results.Append(u.version);
    m_results.Append(" ");
    m_results.Append(u.machine);
    return true;
}

// ---------------------------------------------------------------- processor

CVRServerPerformanceSpecs::CVRServerPerformanceSpecs() { InitServerPerformanceSpecs(); }

CVRServerPerformanceSpecs::~CVRServerPerformanceSpecs() {}

void CVRServerPerformanceSpecs::InitServerPerformanceSpecs() {
    m_isGuestOSVM = IsGuestOSVM();
    try {
        SetCPUInfo();
    } catch (...) {
    }
}

void CVRServerPerformanceSpecs::Getcpuid(unsigned int leaf, unsigned int& eax, unsigned int& ebx, unsigned int& ecx,
                                         unsigned int& edx) {
    uint32_t a, b, c, d;
    tmoxcpu::QueryCpuid(leaf, 0, a, b, c, d);
    eax = a;
    ebx = b;
    ecx = c;
    edx = d;
}

void CVRServerPerformanceSpecs::AddCPURegToString(CZQString& text, unsigned int& reg) {
    char bytes[4];
    size_t n = 0;
    for (; n < 4; ++n) {
        bytes[n] = static_cast<char>((reg >> (8 * n)) & 0xFF);
        if (!bytes[n]) break;
    }
    if (!n) return;
    // The processor's texts are ASCII; any other byte is kept as it is.
    CZQString more;
    ZQSetBytes(more, bytes, n);
    text.Append(more);
}

void CVRServerPerformanceSpecs::SetCPUInfo() {
    unsigned int a, b, c, d;
    CZQString text;
    Getcpuid(0, a, b, c, d);
    AddCPURegToString(text, b);
    AddCPURegToString(text, d);
    AddCPURegToString(text, c);
    Getcpuid(0x80000000u, a, b, c, d);
    if (a >= 0x80000004u) {
        text.Append(" - ");
        for (unsigned int leaf = 0x80000002u; leaf <= 0x80000004u; ++leaf) {
            Getcpuid(leaf, a, b, c, d);
            AddCPURegToString(text, a);
            AddCPURegToString(text, b);
            AddCPURegToString(text, c);
            AddCPURegToString(text, d);
        }
    }
    m_cpuDescription = text;
}

bool CVRServerPerformanceSpecs::IsGuestOSVM() {
    unsigned int a, b, c, d;
    Getcpuid(1, a, b, c, d);
    return (c & 0x80000000u) != 0;
}
