// CMOXHiddenFileRecorder: records the file lines of one working folder's
// metadata file one at a time, at a cost that does not grow with the file, so
// that a command placing many files records each one before it places the
// next. The earlier lines of a recorded or forgotten file are overwritten in
// place with spaces (a line readers skip) and the new line is appended;
// Compact drops the blanked lines with one rewrite. The line index is rebuilt
// whenever the file was replaced or changed length behind the recorder's back.
// Each call holds the folder lock and opens the file anew, never through a
// symbolic link.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "records/CMOXClientHiddenFile.h"

class CMOXHiddenFileRecorder : public CMOXClientHiddenFile {
public:
    explicit CMOXHiddenFileRecorder(const CZQString& workingDir);

    // The file's line as UpdateServerFileInfo writes it (no local-merge
    // version). False when the name or version cannot be stored, the metadata
    // file is missing, or the line could not be written whole (the file then
    // holds no line for the name, never a partial one).
    bool Record(const CZQString& file, uint64_t checksum, const CVRDateTime& modified, const CZQString& version,
                uint32_t archiveId, uint32_t secondFileId);
    // Drops every line of the file, as RemoveFile does; true when the
    // metadata file is missing.
    bool Forget(const CZQString& file);
    // Rewrites the file once without blanked lines; true when there are none.
    bool Compact();
    // Blanked lines the file holds, as far as the recorder knows.
    size_t Blanked() const { return m_blanked; }

private:
    struct Span {
        off_t offset;
        size_t length;  // with the line end
    };
    // Opens the metadata file for update and brings the index up to date; -1
    // when it is missing or not a regular file.
    int OpenIndexed(bool& missing);
    bool Reindex(int fd, off_t size);
    // Overwrites the lines of name with spaces.
    bool BlankLines(int fd, const std::string& name);

    std::unordered_map<std::string, std::vector<Span>> m_lines;  // name -> its lines in file order
    dev_t m_device = 0;
    ino_t m_inode = 0;
    off_t m_size = -1;  // -1: not indexed
    size_t m_blanked = 0;
};
