// Base64 (standard alphabet, "=" padding, no line breaks) and Punycode with the
// conversion of host names to and from their "xn--" ASCII form.
#pragma once

#include <cstdint>

class CZQString;
class CZQBuffer;

namespace Base64 {

// The 64 digits of the standard alphabet, NUL-terminated.
extern const char kValueToDigit[65];
// The 6-bit value of each alphabet byte; 0xFF for every other byte ("=" included).
extern const unsigned char kDigitToValue[256];

// Characters of the Base64 text of count bytes, without a terminator.
uint32_t EncodedLength(uint32_t count);
// Writes the Base64 text of count bytes and a terminating NUL into out, which
// must hold EncodedLength(count) + 1 bytes; returns the characters written.
uint32_t EncodeBytes(const unsigned char* bytes, uint32_t count, char* out);

// Decoded size of a Base64 text of the given length: floor(3L / 4) minus the
// padding ("==" 2, "=" 1). Every byte counts, blanks and line breaks included.
uint32_t CalculateBase64DataSize(const char* text, uint32_t length);
uint32_t CalculateBase64DataSize(const CZQString& text);

// Decodes into target, at most size bytes; target may equal text (in place).
// Bytes outside the alphabet are skipped; the result is false when any of them
// is not "=". The number of bytes written goes to *written when given.
bool DecodeBase64(const char* text, uint32_t length, unsigned char* target, uint32_t size,
                  uint32_t* written = nullptr);
bool DecodeBase64(const CZQString& text, unsigned char* target, unsigned int size);
// Decodes into a buffer of exactly the decoded size. An empty text returns true
// and leaves the buffer alone; a decoded size of 0 returns false.
bool DecodeBase64(const CZQString& text, CZQBuffer& buffer);

}  // namespace Base64

// Punycode status codes.
enum {
    punycode_success = 0,
    punycode_bad_input = 1,
    punycode_big_output = 2,
    punycode_overflow = 3,
};

// Punycode encoding of code points. *outputLength is the capacity of output on
// entry and the characters written on success; output is not NUL-terminated.
// caseFlags may be null.
int punycode_encode(unsigned int inputLength, const unsigned int* input, const unsigned char* caseFlags,
                    unsigned int* outputLength, char* output);
// Punycode decoding into code points, with the same conventions; caseFlags
// (null or room for *outputLength flags) receives the upper-case annotations.
int punycode_decode(unsigned int inputLength, const char* input, unsigned int* outputLength, unsigned int* output,
                    unsigned char* caseFlags);

// ASCII form of a host name: every label that is not pure ASCII becomes "xn--"
// and its Punycode. A label that cannot be converted is kept as it is.
void InternationalizedDomainName(const CZQString& hostName, CZQString& target);
// Unicode form of a host name: every pure-ASCII label starting with "xn--" is
// decoded. A label that does not decode is kept as it is.
void LocalizeInternationalizedDomainName(const CZQString& hostName, CZQString& target);
