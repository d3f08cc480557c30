// Arbitrary text as the server's RSA public key (as a -z settings file or the
// connection reply carries it) or as an own private key; a key that is taken
// is then used on a short buffer. Nothing crashes or leaks.
#include <cstddef>
#include <cstdint>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/text/CZQString.h"
#include "protocol/CVRPublicKeyCrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 8192) return 0;
    const CZQString text(CZQString::ctLatin1, reinterpret_cast<const char*>(data + 1),
                         static_cast<unsigned int>(size - 1));
    const bool publicSide = (data[0] & 1) == 0;
    CVRPublicKeyCrypt_RSA rsa(publicSide);
    const bool taken = publicSide ? rsa.SetPublicKeyFromString(text) : rsa.SetPrivateKeyFromString(text);
    if (!taken) return 0;
    CZQBuffer in, out;
    in.AppendToBuffer("tmox", 4);
    if (publicSide)
        rsa.Encrypt(in, out);
    else
        rsa.Sign(in, out);
    return 0;
}
