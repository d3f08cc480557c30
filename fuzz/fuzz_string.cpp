// Bytes of unknown encoding through the CZQString readers, conversions and
// text-form decoders: nothing may crash, read out of bounds or lose the terminator.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/text/CZQString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input has no terminator of its own. The copy puts a zero byte after the last one, which
    // the readers that take only a pointer depend on.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const char* text = bytes.c_str();

    // Without a length, reading can only stop at the first zero byte. For the three bytes "a", 0,
    // "b" this one sees just "a", while the next two are told there are 3.
    CZQString s(text);
    CZQString counted(text, static_cast<unsigned>(size));
    CZQString raw;
    raw.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned>(size));

    (void)raw.GetUCS2Ptr();
    (void)raw.GetUTF32Ptr();
    (void)raw.GetLatin1Ptr();
    (void)raw.GetLocal8BitPtr();
    (void)raw.Compare(s, true);
    (void)raw.BeginsWith(counted, true);
    (void)raw.EndsWith(counted, true);
    unsigned pos = 0;
    (void)raw.InStr(text, 0u, &pos, true);
    (void)raw.GetCharLength();

    // Works on a copy so that raw keeps the input for later calls. Each edit runs on the result of
    // the one before.
    CZQString edited(raw);
    edited.MakeUpper();
    edited.MakeLowerAndConvertNonbreakingSpaces();
    edited.StripWhiteSpace();
    edited.RemoveExtraneousWhiteSpace();
    edited.CRtoCR_LF();
    edited.ForceValidUTF8String();

    CZQString forms(raw);
    forms.EscForPCDATA();
    forms.UnescapeCDATAAttrib();
    forms.EscForJS();
    forms.RemoveHTMLTags();
    forms.RemoveHTMLStyle();
    forms.PercentEncodeUTF8ForURI();
    forms.PercentDecodeURIToUTF8();

    CZQString url(raw);
    url.ConvertURLHexToNormalStr();
    CZQString b64(raw);
    b64.Base64Decode();
    // The returned string belongs to the caller, as does the one from SubStr below.
    delete raw.GetStrFromHexDigits();
    CZQString token;
    token.ScanFrom(text, false, CZQString::ctNone);
    bool overflow = false;
    (void)raw.AtoI(&overflow);
    (void)raw.AtoUI(&overflow);

    // Both values range from 0 to 255 whatever the length. The two-byte input 5, 200 asks for 200
    // from position 5, past the end.
    unsigned start = size ? data[0] : 0, count = size > 1 ? data[1] : 0;
    raw.CorrectRangeForMultibyte(start, count);
    delete raw.SubStr(start, count);
    (void)raw.Mid(static_cast<int>(start), static_cast<int>(count));
    // Shortens raw itself, so it comes after the calls that need the whole text.
    raw.TruncateAfterChar(count);
    return 0;
}
