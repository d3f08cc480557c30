// What the exported helper functions ask the server for a host's path: the
// check-out user of files and the working directory of a repository.
#pragma once

#include <cstdint>

class CConnectionContext;

bool ZazoGetFileCheckoutUsernameInBunch(CConnectionContext* context, const char** paths, int64_t count,
                                        char** names);
bool ZazoGetFileCheckoutUsername(CConnectionContext* context, const char* path, char* name);
bool ZazoGetWorkingDir1(CConnectionContext* context, const char* path, char* workingDir);
bool ZazoGetWorkingDir2(CConnectionContext* context, const char* branch, const char* repository, char* workingDir);
