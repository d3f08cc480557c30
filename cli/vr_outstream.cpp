/*
 * Sends console text to the C library's stdout and stderr through WriteBytes, which applies the
 * silent flag shared by both streams. While a VRDeferredStdout exists and standard output is not a
 * terminal, flushUnlessDeferred leaves text in the stdio buffer, whereas flush still forces it
 * out. Text that may hold unprintable characters goes through VRWriteConsoleSafe first.
 */
#include "cli/vr_outstream.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/text/CZQString.h"
#include "foundation/text/ZQShownName.h"

vr_outstream vrcout(vr_outstream::vrstream_stdout);
vr_outstream vrcerr(vr_outstream::vrstream_stderr);

namespace {
int g_deferDepth = 0;
bool g_holding = false;  // standard output is held back
bool g_silent = false;
}  // namespace

void vr_outstream::SetSilent(bool silent) { g_silent = silent; }

VRDeferredStdout::VRDeferredStdout() {
    // Only the outermost object asks for the terminal state; nested ones just raise the depth.
    if (g_deferDepth++ == 0) g_holding = ::isatty(STDOUT_FILENO) != 1;
}

VRDeferredStdout::~VRDeferredStdout() {
    // Inner objects leave the hold in place, so held text is flushed once, when the depth returns
    // to 0.
    if (--g_deferDepth > 0) return;
    if (g_holding) std::fflush(stdout);
    g_holding = false;
}

bool VRDeferredStdout::Holding() { return g_holding && !g_silent; }

void vr_outstream::WriteBytes(const char* bytes, unsigned long count) {
    if (count == 0 || g_silent) return;
    // Held output is pushed out before an error is written, so the two keep their order when both
    // streams go to the same place.
    if (m_type == vrstream_stderr && g_holding) std::fflush(stdout);
    std::fwrite(bytes, 1, count, m_type == vrstream_stderr ? stderr : stdout);
}

vr_outstream& vr_outstream::operator<<(const CZQString& text) {
    WriteBytes(text.GetSafeStringPtr(), std::strlen(text.GetSafeStringPtr()));
    return *this;
}

vr_outstream& vr_outstream::operator<<(const char* text) {
    if (text) WriteBytes(text, std::strlen(text));
    return *this;
}

vr_outstream& vr_outstream::operator<<(char c) {
    WriteBytes(&c, 1);
    return *this;
}

vr_outstream& vr_outstream::operator<<(unsigned short n) {
    char buf[8];
    int len = std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(n));
    WriteBytes(buf, static_cast<unsigned long>(len));
    return *this;
}

vr_outstream& vr_outstream::operator<<(vr_outconst c) {
    if (c == vr_endl) {
        WriteBytes("\n", 1);
        flush();
    }
    return *this;
}

vr_outstream& vr_outstream::operator<<(vr_outstream&) { return *this; }

vr_outstream& vr_outstream::write(const char* bytes, unsigned long count) {
    WriteBytes(bytes, count);
    return *this;
}

vr_outstream& vr_outstream::flush() {
    if (g_silent) return *this;
    std::fflush(m_type == vrstream_stderr ? stderr : stdout);
    return *this;
}

vr_outstream& vr_outstream::flushUnlessDeferred() {
    if (m_type == vrstream_stdout && g_holding) return *this;
    return flush();
}

void VRMakeConsoleSafe(const CZQString& text, CZQString& out) {
    std::string s;
    ZQAppendShownText(s, text.GetSafeStringPtr(), text.GetLength(), true);
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
}

void VRWriteConsoleSafe(vr_outstream& stream, const CZQString& text) {
    // Most text has nothing to escape and goes out as it is.
    if (ZQTextShowsAsItIs(text.GetSafeStringPtr(), text.GetLength(), true)) {
        stream << text;
        return;
    }
    CZQString safe;
    VRMakeConsoleSafe(text, safe);
    stream << safe;
}
