// CZazoTracer: the trace of the calls a host makes into the integration
// library, for support cases. Tracing is on when the client setting
// "SCC Trace" is a whole number above 0 when the tracer is made; while it is
// off nothing is written and no file name is kept. Each line is appended to
// a file named without a folder, so it lands in the host process's current
// folder, opened and closed for every line (several contexts and processes
// may share it; it may be removed while a host runs). Each line starts with
// the local date in the short date format, the time as "%H:%M:%S" and
// " -  ". A write never fails its caller: an unopenable file drops the line.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CZazoTracer {
public:
    static constexpr const char* kDefaultTraceFile = "VRscc_tr.log";

    CZazoTracer();
    CZazoTracer(const CZazoTracer& other);
    CZazoTracer& operator=(const CZazoTracer&) = delete;
    virtual ~CZazoTracer();
    // Keeps the name while tracing is on; otherwise nothing.
    virtual void SetTraceFile(const char* name);
    virtual bool IsTracingOn() const;

    // The timestamp prefix and the text, as one line.
    void WriteTrace(const char* text) const;
    // "Successfully processed call to ..." or "Unable to process call to ...".
    void WriteMethodCallTrace(const char* method, const char* host, uint8_t status, bool success,
                              int32_t appError) const;
    // The format with the two texts (two "%s").
    void WriteMethodCallTrace(const char* first, const char* second, const char* format) const;
    // "Reported Error: %s; CmdStatus=%d.\n".
    void WriteTraceToAccompanyError(const char* text, uint8_t status) const;
    // The text without a timestamp; true when the file could be opened
    // (false while tracing is off).
    bool WriteToFile(const char* text) const;
    // The local date, a blank, the time and " -  ".
    static CZQString GetCurrentDateTimeForPrepend();

    const CZQString& GetTraceFile() const { return m_traceFile; }
    int32_t GetTraceLevel() const { return m_traceLevel; }
    // The level a "SCC Trace" text gives: its whole-number value when that
    // is 0 or more, else 0.
    static int32_t LevelFromSetting(const CZQString& text);

private:
    bool Append(const CZQString& text) const;

    CZQString m_traceFile;
    int32_t m_traceLevel = 0;
};
