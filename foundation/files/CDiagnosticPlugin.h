// Diagnostic steps that describe the machine ("label value" lines), and the
// processor description.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CDiagnosticPlugin {
public:
    explicit CDiagnosticPlugin(const char* name = "");
    virtual ~CDiagnosticPlugin();
    virtual bool Run() = 0;

    // One line: label, value, LF. Labels carry their own separator ("Size: ").
    // Nothing happens for a null label.
    void AddValueToResults(const char* label, int value);
    void AddValueToResults(const char* label, unsigned char value);  // "True" / "False"
    void AddValueToResults(const char* label, const CZQString& value);
    void AddValueToResults(const char* label, unsigned int value);

    const CZQString& GetName() const { return m_name; }
    const CZQString& GetResults() const { return m_results; }

protected:
    CZQString m_name;
    CZQString m_results;
};

// The operating system's name, release, version and machine type (uname).
class CDiagnosticOSVersionPlugin : public CDiagnosticPlugin {
public:
    CDiagnosticOSVersionPlugin();
    bool Run() override;
};

class CVRServerPerformanceSpecs {
public:
    CVRServerPerformanceSpecs();
    virtual ~CVRServerPerformanceSpecs();

    void InitServerPerformanceSpecs();
    // The vendor text, then " - " and the brand text when the processor has one.
    void SetCPUInfo();
    bool IsGuestOSVM();
    // One processor identification query with sub-leaf 0 (all 0 where there is none).
    static void Getcpuid(unsigned int leaf, unsigned int& eax, unsigned int& ebx, unsigned int& ecx,
                         unsigned int& edx);
    // Appends a register's four bytes as characters up to the first NUL.
    static void AddCPURegToString(CZQString& text, unsigned int& reg);

    const CZQString& GetCPUDescription() const { return m_cpuDescription; }
    bool GetIsGuestOSVM() const { return m_isGuestOSVM; }

private:
    int32_t m_specVersion = -1;
    // Filled by the server side of the product; cleared here and never set.
    uint32_t m_cpuCount = 0;
    uint32_t m_cpuSpeedMHz = 0;
    uint64_t m_memoryBytes = 0;
    double m_benchmark = 0.0;
    bool m_isGuestOSVM = false;
    CZQString m_cpuDescription;
};
