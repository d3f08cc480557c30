// Reversible scrambling of passwords that must be kept or passed on in a
// recoverable form (saved connection passwords in settings files, passwords
// inside requests, passwords held in user records).
//
// THIS IS NOT A CIPHER. It only keeps a password from being read at a glance:
// anyone with this code (or a few samples) can undo it. It is kept because
// stored settings and the server's requests use this exact form. Files that
// hold scrambled passwords must still be private (mode 0600).
//
// The scrambled text is letters only: eight letters per four bytes, then one
// marker letter that carries a random salt, so the same password scrambles
// differently from call to call. Both sides must use the same key.
#pragma once

#include <cstdint>

class CZQString;

// out := the scrambled text of plain (null counts as empty), padded with
// blanks to minLength bytes before scrambling.
void EncryptString(const char* plain, CZQString& out, uint32_t minLength, int32_t key);
// out := the plain text, leading and trailing white space removed (the pad).
// Empty for a null text, a text of at most one character, or a text that is
// not of the scrambled form.
void DecryptString(const char* scrambled, CZQString& out, int32_t key);

// One printable character (0x20-0x7E) moved forward by a + b, wrapping inside
// that range; any other character unchanged.
int32_t GetEncodedChar(int32_t c, int32_t a, int32_t b);
// The inverse move.
int32_t GetUnencodedChar(int32_t c, int32_t a, int32_t b);

namespace scrambler_detail {
// EncryptString with a given salt (0-51), so the form can be pinned by tests.
void EncryptStringWithSalt(const char* plain, CZQString& out, uint32_t minLength, int32_t key, int32_t salt);
}  // namespace scrambler_detail
