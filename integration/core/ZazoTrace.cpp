/*
 * Writes the trace lines around a host call and handles a few texts in the client settings. The
 * trace overloads that take a context fetch its tracer and hand on to those that take a tracer;
 * both kinds swallow exceptions. The settings functions each open their own store, call Init
 * before the first access and let exceptions through.
 */
#include "integration/core/ZazoTrace.h"

#include <string>

#include "foundation/files/CZQRegistry.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/CZazoTracer.h"

namespace {

const char kBeginFormat[] = "Call to %s, from application %s.\n";
const char kExceptionFormat[] = "Call to %s threw an exception.\n";
constexpr size_t kBeginLimit = 512;
constexpr size_t kExceptionLimit = 256;

const char kSiteKeyPrefix[] = "SCCDWSite_";

// A null site counts as an empty one, so both give the bare prefix as key.
std::string SiteKey(const char* site) { return std::string(kSiteKeyPrefix) + (site ? site : ""); }

// The pointer must have been a CConnectionContext* when it became a void*; nothing here can check
// that.
CConnectionContext* Context(void* context) { return static_cast<CConnectionContext*>(context); }

// Where a UTF-8 text may be cut at or before byte `at`.
size_t CharacterBoundary(const std::string& text, size_t at) {
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to the lead
    // byte. With C3 A9 at bytes 4 and 5, a cut at 5 becomes 4.
    return at;
}

}  // namespace

// The first "%s" takes first and later ones take second; a null text adds nothing. Inserted text
// is not scanned again, so a "%s" inside a host name stays as it is.
CZQString ZazoFormatTraceLine(const char* format, const char* first, const char* second, size_t limit) {
    std::string line;
    int next = 0;
    for (const char* p = format ? format : ""; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            const char* text = next == 0 ? first : second;
            if (text) line += text;
            ++next;
            ++p;
        } else {
            line += *p;
        }
    }
    const size_t room = limit > 0 ? limit - 1 : 0;
    if (line.size() > room) {
        // The line feed needs a byte of its own. With a limit of 512 the room is 511: at most 510
        // bytes are kept and the feed is added back. A limit of 0 or 1 gives an empty line.
        const bool feed = !line.empty() && line.back() == '\n';
        const size_t keep = CharacterBoundary(line, feed && room > 0 ? room - 1 : room);
        line.resize(keep);
        if (feed && room > 0) line += '\n';
    }
    return CZQString(line.c_str());
}

void WriteTrace_MethodBegin(void* context, const char* method) {
    try {
        if (!context) return;
        CConnectionContext* c = Context(context);
        WriteTrace_MethodBegin(c->GetTracer(), method, c->GetCallerApp().GetSafeStringPtr());
    } catch (...) {
    }
}

void WriteTrace_MethodBegin(const CZazoTracer* tracer, const char* method, const char* host) {
    try {
        // Asking first saves the formatting while tracing is off.
        if (!tracer || !tracer->IsTracingOn()) return;
        tracer->WriteTrace(ZazoFormatTraceLine(kBeginFormat, method, host ? host : "", kBeginLimit).GetSafeStringPtr());
    } catch (...) {
    }
}

void WriteTrace_MethodResult(void* context, const char* method, uint8_t status, bool success, long appError) {
    try {
        if (!context) return;
        CConnectionContext* c = Context(context);
        WriteTrace_MethodResult(c->GetTracer(), method, c->GetCallerApp().GetSafeStringPtr(), status, success,
                                appError);
    } catch (...) {
    }
}

void WriteTrace_MethodResult(const CZazoTracer* tracer, const char* method, const char* host, uint8_t status,
                             bool success, long appError) {
    try {
        if (!tracer) return;
        tracer->WriteMethodCallTrace(method, host ? host : "", status, success, static_cast<int32_t>(appError));
    } catch (...) {
    }
}

void WriteTrace_MethodException(void* context, const char* method) {
    try {
        if (!context) return;
        WriteTrace_MethodException(Context(context)->GetTracer(), method);
    } catch (...) {
    }
}

void WriteTrace_MethodException(const CZazoTracer* tracer, const char* method) {
    try {
        if (!tracer || !tracer->IsTracingOn()) return;
        tracer->WriteTrace(ZazoFormatTraceLine(kExceptionFormat, method, nullptr, kExceptionLimit).GetSafeStringPtr());
    } catch (...) {
    }
}

void ReadRegistrySettings(bool* silent, CZQString* trace) {
    CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    store.Init();
    CZQString value;
    // Each output gets its default before the lookup, so a missing key does not leave the caller's
    // old value in place.
    if (silent) {
        *silent = false;
        if (store.GetProperty("SCC SilentOp", value, 0)) *silent = value == "1" || value == "true";
    }
    if (trace) {
        *trace = "";
        if (store.GetProperty("SCC Trace", value, 0)) *trace = value;
    }
}

bool ReadZazoDWRegistrySettings(const char* site, CZQString& text) {
    CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    store.Init();
    CZQString value;
    // When the key is missing, text keeps what the caller had in it.
    if (!store.GetProperty(SiteKey(site).c_str(), value, 0)) return false;
    text = value;
    return true;
}

bool WriteZazoDWRegistrySettings(const char* site, const char* text) {
    CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    store.Init();
    return store.SetProperty(SiteKey(site).c_str(), text ? text : "", 0);
}

bool RenameZazoDWRegistrySettings(const char* oldSite, const char* newSite) {
    CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    store.Init();
    CZQString value;
    if (!store.GetProperty(SiteKey(oldSite).c_str(), value, 0)) return true;
    // Equal keys must stop here: storing and then deleting under the same key would lose the text.
    if (SiteKey(oldSite) == SiteKey(newSite)) return true;
    // The new key is written first, so a failed store leaves the old text where it was.
    if (store.SetProperty(SiteKey(newSite).c_str(), value.GetSafeStringPtr(), 0))
        store.DeleteProperty(SiteKey(oldSite).c_str(), false);
    return true;
}

bool RemoveZazoDWRegistrySettings(const char* site) {
    CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    store.Init();
    store.DeleteProperty(SiteKey(site).c_str(), false);
    return true;
}
