// CZQString escaping and text forms: XML, HTML, CSV, JavaScript, URIs,
// hexadecimal digits, password placeholders and length checks.
#include "foundation/text/CZQString.h"

const char* const CZQString::tagsXML[31][2] = {{"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}};
const char* const CZQString::fromTagsHTML[4] = {"\"", ">", "<", "'"};
const char* const CZQString::toTagsHTML[4] = {"&quot;", "&gt;", "&lt;", "&#39;"};

// Temporary stubs, replaced as they are written.
void CZQString::EscForPCDATA() {}
void CZQString::EscForCDATAAttrib(bool) {}
void CZQString::UnescapeForPCDATA() {}
void CZQString::UnescapeCDATAAttrib() {}
void CZQString::StripControlCharacters() {}
bool CZQString::XtoE() { return true; }
bool CZQString::EtoX() { return true; }
void CZQString::RemoveHTMLTags() {}
void CZQString::StripAllTags() {}
void CZQString::RemoveHTMLStyle() {}
void CZQString::RemoveXmlRootTag() {}
void CZQString::EscForCSV(bool) {}
void CZQString::EscForJS() {}
void CZQString::PercentEncodeUTF8ForURI(CZQString&) const {}
void CZQString::PercentEncodeUTF8ForURI() {}
void CZQString::ConvertURLHexToNormalStr() {}
void CZQString::PercentDecodeURIToUTF8(CZQString&) const {}
void CZQString::PercentDecodeURIToUTF8() {}
unsigned char CZQString::HexCharFrom2ByteStr(char*) { return 0; }
CZQString* CZQString::GetStrToHexDigits() const { return nullptr; }
CZQString* CZQString::GetStrToHexDigits(const char*, int) { return nullptr; }
CZQString* CZQString::GetStrFromHexDigits() const { return nullptr; }
bool CZQString::GetStrFromHexDigits(const char*, int&, char*) { return true; }
void CZQString::SetToObscuredPasswordValue() { *this = kGenericPasswordStr; }
bool CZQString::IsObscuredPasswordValue() const { return *this == kGenericPasswordStr; }
void CZQString::UpdateIfInParamNotReservedPwdStr(const CZQString&) {}
bool CZQString::ValidatePasswordAgainstConfirmation(const CZQString&, const CZQString&, CZQString*) const { return false; }
bool CZQString::ValidatePasswordAgainstConfirmation(const CZQString&, const CZQString&, const CZQString&, CZQString*) { return false; }
bool CZQString::DoMinMaxStrLenValidation(CZQString&, const char*, unsigned int, unsigned int, bool) const { return true; }

void CZQString::Base64Encode(const unsigned char*, unsigned int, CZQString&) {}
void CZQString::Base64EncodeUTF8(CZQString&, unsigned int) const {}
bool CZQString::Base64Decode(const CZQString&, CZQBuffer&) { return false; }
bool CZQString::Base64Decode() { return false; }
