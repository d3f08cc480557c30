// File helpers of the text comparison: the line end at the end of a file,
// line counting, and turning a UTF-16 file into UTF-8 before comparing.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CZQFile;

class CMOXDifferencesUtils {
public:
    // The last byte is not a line feed; false for an empty or unreadable file.
    static bool IsFileMissingEOLatEOF(const CZQString& path);
    // Lines as CZQFile::ReadString reads them; 0 when the file cannot be opened.
    static uint32_t CountNumberOfLinesInFile(const CZQString& path);
    // A UTF-16 file (either byte order) is rewritten as UTF-8: 1 when done,
    // 0 for any other mark (file unchanged), -1 when the file object is
    // already open or loading, reopening or writing falls short.
    static int ConvertUTF16FileToUTF8(const CZQString& path);
    static int ConvertUTF16FileToUTF8(CZQFile& file);
};
