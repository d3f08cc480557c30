// CMOXCLIProgress: the one line of progress that tmox shows on standard
// error while it transfers files (files and bytes done, rate). Shown only when standard error is a terminal;
// erased before other output and when the command ends. Never on a pipe or
// file.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class CMOXCLIProgress {
public:
    // Shows progress on fd only when fd is a terminal.
    explicit CMOXCLIProgress(int fd);
    ~CMOXCLIProgress();
    CMOXCLIProgress(const CMOXCLIProgress&) = delete;
    CMOXCLIProgress& operator=(const CMOXCLIProgress&) = delete;

    bool Enabled() const { return m_enabled; }
    // Files placed and their bytes, for the whole run; with the listings'
    // totals and how much of them is done (placed or passed over), when
    // known.
    void Files(uint64_t files, int64_t bytes, int64_t doneBytes = 0, int64_t listedBytes = 0, uint64_t doneFiles = 0,
               uint64_t listedFiles = 0);
    // Bytes done of the file now in transfer, of total; a finished transfer
    // counts until the next Files.
    void InFlight(int64_t done, int64_t total);
    // Erases the line, so that other output starts at the line's beginning.
    void Erase();

    // The progress line of the running command (null when none).
    static CMOXCLIProgress* Current();
    // The text of the line for the given counts (a rate over seconds). When
    // the listings gave totals (listedFiles or listedBytes above 0): the
    // files done of the files listed, the bytes done of the bytes listed and
    // the percentage done (of the bytes, else of the files); otherwise the
    // files placed and their bytes.
    static std::string Text(uint64_t files, int64_t bytes, double seconds, int64_t doneBytes = 0,
                            int64_t listedBytes = 0, uint64_t doneFiles = 0, uint64_t listedFiles = 0);

private:
    void Draw(const std::string& text, bool force);
    // Whether a drawing at now is due (none yet, or the redraw interval passed).
    bool DueAt(std::chrono::steady_clock::time_point now) const;

    int m_fd;
    bool m_enabled;
    bool m_shown = false;
    uint64_t m_files = 0;
    int64_t m_bytes = 0;
    int64_t m_inFlight = 0;
    int64_t m_finished = 0;  // bytes of transfers finished since the last Files
    int64_t m_doneBytes = 0;
    int64_t m_listedBytes = 0;
    uint64_t m_doneFiles = 0;
    uint64_t m_listedFiles = 0;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastDraw;
    CMOXCLIProgress* m_previous;
};
