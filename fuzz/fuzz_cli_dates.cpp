// The typed dates and times of the command line: get's -s time stamp, -t file
// date, the date ranges of history and the time-only values. The first byte
// picks the parser, the rest is the typed text. A parse never crashes, and a
// refused text always says why.
#include <cstddef>
#include <cstdint>

#include "cli/CMOXCLIParseUtils.h"
#include "foundation/datetime/CVRBaseDateTime.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CVRBaseDateTime::SetLinuxDateFormatStrsFromCurrentLocale();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const CZQString value(CZQString::ctUTF8OrDetect, reinterpret_cast<const char*>(data + 1),
                          static_cast<unsigned int>(size - 1));
    CZQString error;
    CVRDateTime a, b;
    bool ok = false;
    switch (data[0] % 5) {
        case 0: ok = CMOXCLIParseUtils::ParseTimeStamp(value, a, error); break;
        case 1: {
            FileDate date = kFileDateCurrent;
            ok = CMOXCLIParseUtils::ParseFileDate(value, date, error);
            break;
        }
        case 2: ok = CMOXCLIParseUtils::ParseDateRange(value, a, b, error); break;
        case 3: ok = CMOXCLIParseUtils::ParseDateTimeRange(value, a, b, error); break;
        default: ok = CMOXCLIParseUtils::ParseTimeOnly(value, a, error); break;
    }
    if (!ok && error.IsEmpty()) __builtin_trap();
    return 0;
}
