// A name from outside (the server, a file, another program) as every front
// end shows it, so that it cannot pass for another name: the command line's
// output, the desktop's file list and history, messages.
//
// Shown as they are: printable ASCII and well-formed UTF-8. Escaped: a
// backslash as "\\"; a control character (C0, tab, line feed and carriage
// return included, and DEL) and any byte that does not belong to
// well-formed UTF-8 as "\xHH"; a C1 control, a bidirectional control
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) and the line
// and paragraph separators (U+2028, U+2029) as "\u{HHHH}". The shown form is
// well-formed UTF-8 of one line, and two different names never show alike.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/text/CZQString.h"

// Whether the bytes show as they stand (ZQShownName would give them back).
bool ZQShowsAsItIs(const char* bytes, size_t n);
// Appends the shown form of the bytes.
void ZQAppendShownName(std::string& out, const char* bytes, size_t n);
std::string ZQShownName(const char* bytes, size_t n);
inline std::string ZQShownName(const std::string& name) { return ZQShownName(name.data(), name.size()); }
// The whole string's bytes (a NUL among them included).
CZQString ZQShownName(const CZQString& name);

// Text that holds names among its own words (a command's output, a list's
// cell, a window's title), as the last guard on the way to the screen:
// escaped as a name is, but a backslash stands as it is (so a name shown
// already keeps its form) and, with keepLines, so do line feeds and tabs.
// A name in such text goes through ZQShownName first: only that escapes a
// line feed of a text with lines, and tells "\x0A" in a name from a line
// feed.
bool ZQTextShowsAsItIs(const char* bytes, size_t n, bool keepLines);
void ZQAppendShownText(std::string& out, const char* bytes, size_t n, bool keepLines);

// A free text from outside (a check-in comment, a description, a local path)
// as every front end shows it: ZQAppendShownText's form, a backslash as it
// is. With keepLines (a text shown with its lines: a details pane, a comment
// box) line feeds and tabs stand, since they are the text's own; in a row of
// one line (a list's cell, a tooltip's first line) they show escaped too.
std::string ZQShownText(const char* bytes, size_t n, bool keepLines);
CZQString ZQShownText(const CZQString& text, bool keepLines);
