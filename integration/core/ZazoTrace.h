// The trace lines every exported entry point writes around its work (the
// call begins, its result, an exception), the integration's two switches in
// the user's client settings ("SCC SilentOp", "SCC Trace") and the web
// editor's per-site settings ("SCCDWSite_" and the site name). The trace
// functions never throw and never fail a host call; without a context or
// tracer they write nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text/CZQString.h"

class CZazoTracer;

// "Call to %s, from application %s.\n", at most 511 bytes.
void WriteTrace_MethodBegin(void* context, const char* method);
void WriteTrace_MethodBegin(const CZazoTracer* tracer, const char* method, const char* host);
// The succeeded or failed call line (CZazoTracer::WriteMethodCallTrace).
void WriteTrace_MethodResult(void* context, const char* method, uint8_t status, bool success, long appError);
void WriteTrace_MethodResult(const CZazoTracer* tracer, const char* method, const char* host, uint8_t status,
                             bool success, long appError);
// "Call to %s threw an exception.\n", at most 255 bytes.
void WriteTrace_MethodException(void* context, const char* method);
void WriteTrace_MethodException(const CZazoTracer* tracer, const char* method);

// The format with the texts, kept within limit bytes (the limit of a C
// buffer: limit - 1 bytes of text). A longer line is cut at a character
// boundary and keeps its line feed, so the trace stays one line per call.
CZQString ZazoFormatTraceLine(const char* format, const char* first, const char* second, size_t limit);

// silent: "SCC SilentOp" is exactly "1" or "true". trace: the text of
// "SCC Trace", empty when missing. Either may be null.
void ReadRegistrySettings(bool* silent, CZQString* trace);

// The web editor's site settings. Reading: true when the key exists.
bool ReadZazoDWRegistrySettings(const char* site, CZQString& text);
// The settings store's success.
bool WriteZazoDWRegistrySettings(const char* site, const char* text);
// Moves the old site's text to the new name (the old key is removed only
// when the new one was stored); nothing when the old site has none. True.
bool RenameZazoDWRegistrySettings(const char* oldSite, const char* newSite);
// Removes the site's key. True.
bool RemoveZazoDWRegistrySettings(const char* site);
