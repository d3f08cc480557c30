// Texts of the exported C functions: an input that is legal UTF-8 is read
// as UTF-8, any other in the system's local 8-bit encoding; a call that read
// an input in the local encoding writes its outputs in it too. Callers pass
// buffers of no stated size: every output is bounded to
// kZazoHostBufferBytes bytes with its NUL, cut at a character boundary.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/text/CZQString.h"

constexpr size_t kZazoHostBufferBytes = 1024;

// Reads text (null reads as empty); sets local when it was read in the
// local 8-bit encoding (never clears it).
CZQString ZazoReadHostText(const char* text, bool& local);
// The text in the local 8-bit encoding, as hosts take the library's texts
// (a character the encoding lacks becomes "@").
std::string ZazoLocalHostText(const CZQString& text);
// Writes text NUL-terminated into buffer (local: in the local 8-bit
// encoding), at most kZazoHostBufferBytes bytes in all, never ending inside
// a character. Nothing for a null buffer.
void ZazoWriteHostText(const CZQString& text, char* buffer, bool local);
// The same for bytes taken as they are (no conversion); a cut keeps whole
// UTF-8 characters when the bytes are UTF-8, whole bytes otherwise.
void ZazoWriteHostBytes(const char* bytes, size_t length, char* buffer, bool utf8);

// The user name between the user tags of text, its bytes as they are (no
// encoding conversion); false with an emptied buffer when the tags are
// missing or enclose nothing, or for a null buffer or an empty text.
bool ZazoDestructDeprecatedUsername(char* user, const char* text);
