/*
 * Draws a single terminal line of transfer progress and wipes it again. Files takes the running
 * totals and InFlight the bytes of the transfer under way; both end in InFlight, which builds the
 * line with Text and writes it through Draw when a redraw is due. Objects form a chain through
 * g_current and m_previous, so they must be destroyed in the reverse order of their creation.
 */
#include "cli/CMOXCLIProgress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "foundation/containers/ZQByteTotal.h"

namespace {

CMOXCLIProgress* g_current = nullptr;

// Redraws at most this often, except when forced.
constexpr std::chrono::milliseconds kRedrawEvery{100};

std::string Bytes(double bytes) {
    static const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB"};
    int unit = 0;
    while (bytes >= 1024 && unit < 4) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit ? "%.1f %s" : "%.0f %s", bytes, kUnits[unit]);
    return text;
}

// Continues after a partial write. An error or a write of 0 bytes drops the rest, since no result
// is reported to the caller.
void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

CMOXCLIProgress::CMOXCLIProgress(int fd)
    : m_fd(fd), m_enabled(::isatty(fd) == 1), m_start(std::chrono::steady_clock::now()), m_previous(g_current) {
    g_current = this;
}

CMOXCLIProgress::~CMOXCLIProgress() {
    Erase();
    g_current = m_previous;
}

CMOXCLIProgress* CMOXCLIProgress::Current() { return g_current; }

std::string CMOXCLIProgress::Text(uint64_t files, int64_t bytes, double seconds, int64_t doneBytes,
                                  int64_t listedBytes, uint64_t doneFiles, uint64_t listedFiles) {
    std::string text;
    if (listedBytes > 0 || listedFiles > 0) {
        // Files found current count as done: the share is of the run's work,
        // never past the whole (placed files may be larger than listed).
        const uint64_t filesDone = std::min(doneFiles, listedFiles);
        const int64_t done = std::min(std::max<int64_t>(doneBytes, 0), std::max<int64_t>(listedBytes, 0));
        // With no bytes listed, the enclosing test guarantees listedFiles above 0, so the division
        // is defined: 1 of 3 files gives 100 / 3 = 33%.
        const int percent = listedBytes > 0 ? ZQPercentOf(done, listedBytes)
                                            : static_cast<int>(filesDone * 100 / listedFiles);
        text = std::to_string(filesDone) + " of " + std::to_string(listedFiles) +
               (listedFiles == 1 ? " file" : " files");
        if (listedBytes > 0) text += ", " + Bytes(double(done)) + " of " + Bytes(double(listedBytes));
        text += " (" + std::to_string(percent) + "%)";
    } else {
        text = files ? std::to_string(files) + (files == 1 ? " file, " : " files, ") : std::string();
        text += Bytes(double(bytes));
    }
    if (seconds > 0) text += ", " + Bytes(double(bytes) / seconds) + "/s";
    return text;
}

void CMOXCLIProgress::Files(uint64_t files, int64_t bytes, int64_t doneBytes, int64_t listedBytes,
                            uint64_t doneFiles, uint64_t listedFiles) {
    m_files = files;
    m_bytes = bytes;
    m_doneBytes = doneBytes;
    m_listedBytes = listedBytes;
    m_doneFiles = doneFiles;
    m_listedFiles = listedFiles;
    m_finished = 0;
    InFlight(0, 0);
}

// A completed transfer moves into m_finished, so InFlight(100, 100) then InFlight(20, 50) counts
// 120 bytes. Report each completion once, or its total is added again. Files passes a total of 0,
// which only clears the current count and redraws.
void CMOXCLIProgress::InFlight(int64_t done, int64_t total) {
    if (total > 0 && done >= total) {
        m_finished += total;
        m_inFlight = 0;
    } else {
        m_inFlight = done;
    }
    if (!m_enabled) return;
    const auto now = std::chrono::steady_clock::now();
    // The text is built only when it is drawn.
    if (!DueAt(now)) return;
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    const int64_t moving = m_finished + m_inFlight;
    Draw(Text(m_files, ZQAddByteCount(m_bytes, moving), seconds, ZQAddByteCount(m_doneBytes, moving), m_listedBytes,
              m_doneFiles, m_listedFiles),
         false);
}



bool CMOXCLIProgress::DueAt(std::chrono::steady_clock::time_point now) const {
    return !m_shown || now - m_lastDraw >= kRedrawEvery;
}

void CMOXCLIProgress::Draw(const std::string& text, bool force) {
    const auto now = std::chrono::steady_clock::now();
    if (!force && !DueAt(now)) return;
    m_lastDraw = now;
    m_shown = true;
    // Clearing to the end of the line after the text removes what a longer earlier line left
    // behind.
    WriteAll(m_fd, "\r" + text + "\x1b[K");
}

void CMOXCLIProgress::Erase() {
    if (!m_shown) return;
    // With m_shown false, DueAt lets the next text be drawn at once, whatever the interval.
    m_shown = false;
    WriteAll(m_fd, "\r\x1b[K");
}
