/*
 * Looks at a file's last byte, counts its lines, or rewrites it from UTF-16 to UTF-8, closing what
 * it opened before returning. The conversion checks the byte order mark first, loads the whole
 * text into memory, then reopens the same file for writing.
 */
#include "records/CMOXDifferencesUtils.h"

#include "foundation/files/CZQFile.h"

bool CMOXDifferencesUtils::IsFileMissingEOLatEOF(const CZQString& path) {
    CZQFile file(path);
    if (!file.OpenReadOnly()) return false;
    char last = '\n';
    // A seek or read that fails gives false, the same answer as a final line feed.
    const bool lacks = file.SeekToEnd(-1) && file.Read(&last, 1) == 1 && last != '\n';
    file.Close();
    return lacks;
}

uint32_t CMOXDifferencesUtils::CountNumberOfLinesInFile(const CZQString& path) {
    CZQFile file(path);
    if (!file.OpenReadOnly()) return 0;
    uint32_t lines = 0;
    CZQString line;
    while (file.ReadString(line) != 0) ++lines;
    file.Close();
    return lines;
}

int CMOXDifferencesUtils::ConvertUTF16FileToUTF8(const CZQString& path) {
    CZQFile file(path);
    return ConvertUTF16FileToUTF8(file);
}

int CMOXDifferencesUtils::ConvertUTF16FileToUTF8(CZQFile& file) {
    // The file is loaded and reopened below, so the object must arrive closed.
    if (file.IsOpen()) return -1;
    const CZQFile::fileBOM mark = CZQFile::GetFileBOM(file.GetFileName());
    if (mark != CZQFile::fbUTF16LE && mark != CZQFile::fbUTF16BE) return 0;
    CZQString text;
    if (!text.LoadFromFile(file, nullptr, nullptr)) {
        file.Close();
        return -1;
    }
    file.Close();
    if (!file.Open(CZQFile::kOpenWrite)) return -1;
    const unsigned int written = file.Write(text.GetSafeStringPtr(), text.GetLength());
    file.Close();
    return written == text.GetLength() ? 1 : -1;
}
