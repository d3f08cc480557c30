// The choices an option string or the stored defaults carry as numbers; a
// number this client does not know becomes the choice that changes no local
// file unasked.
#pragma once

#include <cstdint>

#include "records/MOXOptionEnums.h"

namespace ZazoOptionChoices {

// 0 ask, 1 replace, 2 skip; anything else asks.
inline int32_t KnownWritableFilesChoice(int32_t choice) {
    return choice >= kWritableFilePrompt && choice <= kWritableFileSkip ? choice : kWritableFilePrompt;
}

// 0 the current time, 1 the modification time, 2 the check-in time; anything
// else the current time.
inline int32_t KnownFileTimestampChoice(int32_t choice) {
    return choice >= 0 && choice <= 2 ? choice : 0;
}

}  // namespace ZazoOptionChoices
