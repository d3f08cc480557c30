/*
 * Loads the key text first and computes a fingerprint only from a key that loaded successfully.
 */
#include "comms/MOXPublicKeyFingerprint.h"

#include "protocol/CVRPublicKeyCrypt.h"

bool MOXPublicKeyFingerprint(const CZQString& keyText, CZQString& fingerprint) {
    fingerprint = CZQString();
    CVRRSAKeyExchanger holder(true);
    if (!holder.SetPublicKeyFromString(keyText)) return false;
    holder.GetPublicKeyFingerPrint(fingerprint);
    return true;
}
