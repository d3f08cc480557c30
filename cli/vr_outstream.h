// Console output streams of the command-line client: vrcout writes to the
// process's standard output, vrcerr to standard error. Neither keeps a buffer
// of its own: bytes go to stdio's streams, and flush() sends them on, except
// inside a VRDeferredStdout scope (see there).
#pragma once

class CZQString;

enum vr_outconst { vr_endl = 0 };

class vr_outstream {
public:
    enum vrstream_type { vrstream_stdout = 0, vrstream_stderr = 1 };

    constexpr explicit vr_outstream(vrstream_type type) : m_type(type) {}

    vr_outstream& operator<<(const CZQString& text);
    vr_outstream& operator<<(const char* text);
    vr_outstream& operator<<(char c);
    vr_outstream& operator<<(unsigned short n);
    // vr_endl writes a line feed and flushes; other values write nothing.
    vr_outstream& operator<<(vr_outconst c);
    vr_outstream& operator<<(vr_outstream& other);
    // count bytes as they are (NULs included), written as text is.
    vr_outstream& write(const char* bytes, unsigned long count);
    vr_outstream& flush();
    // flush(), unless a VRDeferredStdout scope holds standard output back.
    vr_outstream& flushUnlessDeferred();

    vrstream_type GetType() const { return m_type; }
    // A silent console (the programming interface) drops every byte written
    // to either stream.
    static void SetSilent(bool silent);

private:
    void WriteBytes(const char* bytes, unsigned long count);
    vrstream_type m_type;
};

extern vr_outstream vrcout;
extern vr_outstream vrcerr;

// While one lives and standard output is not a terminal, flushUnlessDeferred
// leaves standard output in stdio's buffer: a command printing a line per
// file then writes in blocks. The order of lines stays as written: standard
// output is flushed before every write to standard error, at every flush()
// (prompts flush before they read) and when the last scope ends.
class VRDeferredStdout {
public:
    VRDeferredStdout();
    ~VRDeferredStdout();
    VRDeferredStdout(const VRDeferredStdout&) = delete;
    VRDeferredStdout& operator=(const VRDeferredStdout&) = delete;
    // Whether standard output is held back now (and the console not silent):
    // a command may then gather its lines itself and write them in blocks.
    static bool Holding();
};

// Copies text as every front end shows text around names
// (ZQAppendShownText, its lines kept): a control character other than a line
// feed or a tab, a byte that is not well-formed UTF-8 and a bidirectional
// control are escaped, so that text from a server or a file can neither drive
// the terminal nor make a name read as another. Every command's output goes
// out this way; a name whose line feed must not start a line goes through
// ZQShownName where it is put in the text.
void VRMakeConsoleSafe(const CZQString& text, CZQString& out);
// Writes text through VRMakeConsoleSafe.
void VRWriteConsoleSafe(vr_outstream& stream, const CZQString& text);
