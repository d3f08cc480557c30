// The fingerprint under which a server's RSA public key is shown to users:
// the Base64 SHA-256 digest of the key's text form.
#pragma once

#include "foundation/text/CZQString.h"

// False, leaving fingerprint empty, when the text does not load as a key.
bool MOXPublicKeyFingerprint(const CZQString& keyText, CZQString& fingerprint);
