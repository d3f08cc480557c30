// Encoding helpers shared by the CZQString sources; not part of the interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/text/ZQAscii.h"

namespace czqstring_detail {

// Throws std::bad_alloc for sizes a 32-bit length cannot hold.
uint32_t CheckedLength(size_t n);
// One sequence of len bytes (1-4) by the reference UTF-8 check.
bool IsLegalSequence(const uint8_t* s, unsigned len);
bool IsLegalUTF8(const uint8_t* p, size_t n);
// Decodes one character within available bytes: its byte count and code
// point, or -1 and U+FFFD for an illegal or incomplete sequence.
int DecodeOne(const uint8_t* p, size_t available, uint32_t* cp);
unsigned UTF8Size(uint32_t cp);
uint8_t* PutUTF8(uint8_t* o, uint32_t cp);
void Latin1ToUTF8(const uint8_t* p, size_t n, std::string& out);
void Windows1252ToUTF8(const uint8_t* p, size_t n, std::string& out);
void UTF32ToUTF8(const uint32_t* cps, size_t n, std::string& out);
void UCS2ToUTF8(const unsigned short* u, size_t n, bool swapped, std::string& out);
void Local8BitToUTF8(const char* p, size_t n, std::string& out);
// Windows-1252 or Latin-1 by the detection rule (for text known not to be UTF-8).
void DetectToUTF8(const uint8_t* p, size_t n, std::string& out);
// Case-maps n bytes of UTF-8: mode 0 lower, 1 upper, 2 lower and U+00A0 to a
// blank, 3 U+00A0 to a blank only. An illegal byte becomes U+FFFD (0xA0 a
// blank in modes 2 and 3) unless keepIllegalBytes keeps it, as searches need.
void CaseMapUTF8(const uint8_t* p, size_t n, int mode, std::string& out, bool keepIllegalBytes = false);
inline bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }
size_t UnsignedLength(const unsigned short* u);
size_t UnsignedLength(const unsigned int* u);

}  // namespace czqstring_detail
