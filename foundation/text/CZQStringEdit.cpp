// CZQString editing: inserting, replacing, white space, case and line ends.
#include "foundation/text/CZQString.h"

// Temporary stubs, replaced below as they are written.
void CZQString::Insert(const char*, unsigned int) {}
void CZQString::Insert(const CZQString&, unsigned int) {}
void CZQString::Insert(const CZQString*, unsigned int) {}
void CZQString::Insert(char, unsigned int) {}
void CZQString::InsertUTF8(const unsigned char*, unsigned int) {}
void CZQString::InsertLatin1(const char*, unsigned int) {}
void CZQString::InsertWindows1252(const char*, unsigned int) {}
void CZQString::InsertLocal8Bit(const char*, unsigned int) {}
void CZQString::InsertUCS2(const unsigned short*, unsigned int) {}
void CZQString::InsertRaw(const unsigned char*, unsigned int) {}
bool CZQString::ReplaceCharSequence(const char*, const char*, int, unsigned int) { return false; }
bool CZQString::ReplaceChar(char, char, bool) { return false; }
bool CZQString::ReplaceChar(const char*, char) { return false; }
bool CZQString::ReplaceStringsInString(const char**, const char**, int) { return true; }
void CZQString::ReplaceCharsAtByte(unsigned int, unsigned int, const CZQString&) {}
void CZQString::ReplaceCharsAt(unsigned int, unsigned int, const CZQString&) {}
void CZQString::ReplaceCharsAtChar(unsigned int, unsigned int, const CZQString&) {}
void CZQString::ReplaceRawBytesAtByteWithStr(int, int, const char*) {}
void CZQString::Protected_ReplaceBytesAtByte(unsigned int, unsigned int, const unsigned char*, unsigned int) {}
void CZQString::StripWhiteSpace() {}
void CZQString::TrimLeft() {}
void CZQString::TrimRight() {}
void CZQString::TrimLeftAscii(const char*) {}
void CZQString::TrimRightAscii(const char*) {}
void CZQString::RemoveExtraneousWhiteSpace() {}
bool CZQString::HasNonWhitespaceData() const { return false; }
void CZQString::ConvertNonbreakingSpaces() {}
void CZQString::MakeUpper() {}
void CZQString::MakeLower() {}
void CZQString::MakeLowerAndConvertNonbreakingSpaces() {}
void CZQString::CRtoCR_LF() {}
bool CZQString::CR_LFtoCR() { return false; }
void CZQString::StripNewLines() {}
void CZQString::ConvertNewLinesToCarriageReturns() {}
void CZQString::ConvertNewLinesToSpaces() {}
bool CZQString::IsNewline(char c) { return c == '\n' || c == '\r'; }
const char* CZQString::GetOSSpecificEOLChar() { return "\n"; }
void CZQString::AppendMultiple(char, int) {}
void CZQString::AppendCommaSeperatedString(const char*) {}
bool CZQString::AppendDirSeperatorIfNotPresent() { return false; }
