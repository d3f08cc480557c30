// Recognising a URL in text and making sure a URL carries a protocol. The
// desktop client's QString forms convert through UTF-8 and call these.
#pragma once

class CZQString;

namespace UrlUtils {

// The address pattern (ECMAScript syntax, matched ignoring case); the desktop
// client's highlighter uses the same text.
extern const char* const kAddressPattern;

// Replaces the text by the first URL found in it (ignoring case), without a
// trailing ")" that does not belong to it; false and no change when none.
bool IsUrl(CZQString& text);
void RemoveTrailingParen(CZQString& text);
bool UrlHasProtocol(const CZQString& text);
// Prepends "http://" (or "https://") when the text has no protocol.
void EnsureUrlHasProtocol(CZQString& text);
void EnsureUrlHasHTTPSProtocol(CZQString& text);

}  // namespace UrlUtils
