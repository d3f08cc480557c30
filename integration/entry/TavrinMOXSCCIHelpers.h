/* The helper functions TavrinMOXSCCI exports for hosts that only need a
 * check-out user name, a working directory or one of the combined texts.
 * "context" is a connection context a family entry point made. Inputs that
 * are legal UTF-8 are read as UTF-8, others in the local 8-bit encoding, and
 * a call that read one in the local encoding writes its outputs in it.
 * Every output buffer must hold TMOX_SCCI_HELPER_BUFFER_BYTES bytes: no
 * output is longer, its NUL included, and a longer text is cut at a
 * character boundary. Every function answers 1 (true) or 0 (false). */
#ifndef TAVRINMOX_SCCI_HELPERS_H
#define TAVRINMOX_SCCI_HELPERS_H

#include <stdbool.h>
#include <stdint.h>

#define TMOX_SCCI_HELPER_BUFFER_BYTES 1024

#ifdef __cplusplus
extern "C" {
#endif

bool GetFileCheckoutUsernameInBunch(void* context, const char** paths, int64_t count, char** names);
bool GetFileCheckoutUsername(void* context, const char* path, char* name);
bool GetWorkingDir1(void* context, const char* path, char* workingDir);
bool GetWorkingDir2(void* context, const char* branch, const char* repository, char* workingDir);
bool ConstructBranchRepositoryFormattedString(const char* branch, const char* repository, char* out);
bool DestructBranchRepositoryFormattedString(char* branch, char* repository, const char* text);
bool ConstructServerAddressFormattedString(const char* address, int64_t port, char* out);
bool DestructServerAddressFormattedString(char* address, int64_t* port, const char* text);
bool ConstructUsernamePasswordFormattedString(const char* user, const char* password, char* out);
bool DestructUsernamePasswordFormattedString(char* user, char* password, const char* text);
bool DestructDeprecatedUsernameFormattedString(char* user, const char* text);

#ifdef __cplusplus
}
#endif

#endif
