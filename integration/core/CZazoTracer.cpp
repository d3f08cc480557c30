/*
 * Writes trace lines to a file, governed by a level that is read once, at construction. The trace
 * writers return at once at level 0; otherwise they build their text with Fill and pass it to
 * WriteTrace, which adds the time prefix and calls Append. WriteToFile goes to Append without the
 * prefix. Append keeps no file open between calls, so the object's only state is the file name and
 * the level.
 */
#include "integration/core/CZazoTracer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <string>
#include <unistd.h>

#include "foundation/datetime/CVRBaseDateTime.h"
#include "integration/core/ZazoTrace.h"

namespace {

// Every "%s" of format replaced by the next text (a format's "%%" stays
// one "%"): the line is built at its full length, never cut.
std::string Fill(const char* format, const char* const* texts, int count) {
    // A missing or null text inserts nothing but still uses up its "%s": "a %s b %s" with the
    // single text "x" gives "a x b ". Inserted text is not scanned again, so a percent sign in a
    // host name is harmless, and other sequences such as "%d" are copied as they stand.
    std::string out;
    int next = 0;
    for (const char* p = format ? format : ""; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (next < count && texts[next]) out += texts[next];
            ++next;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

CZazoTracer::CZazoTracer() {
    CZQString setting;
    ReadRegistrySettings(nullptr, &setting);
    // The level must be set before SetTraceFile, which ignores the name while the level is 0.
    m_traceLevel = LevelFromSetting(setting);
    SetTraceFile(kDefaultTraceFile);
}

CZazoTracer::CZazoTracer(const CZazoTracer& other) : m_traceFile(other.m_traceFile), m_traceLevel(other.m_traceLevel) {}

CZazoTracer::~CZazoTracer() = default;

int32_t CZazoTracer::LevelFromSetting(const CZQString& text) {
    const char* start = text.GetSafeStringPtr();
    if (!*start) return 0;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old value would reject a good
    // number. With the checks below, "3 " gives 3, while "3x", "-1" and "2147483648" give 0.
    errno = 0;
    const long long value = std::strtoll(start, &end, 10);
    if (errno != 0 || end == start) return 0;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    if (*end) return 0;
    if (value < 0 || value > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(value);
}

void CZazoTracer::SetTraceFile(const char* name) {
    // A null name leaves the current one in place, so a caller may pass on a lookup that found
    // nothing.
    if (m_traceLevel != 0 && name) m_traceFile = name;
}

bool CZazoTracer::IsTracingOn() const { return m_traceLevel != 0; }

CZQString CZazoTracer::GetCurrentDateTimeForPrepend() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[128] = "";
    const char* format = CVRBaseDateTime::GetLinuxShortDateFormatStr();
    // strftime returns 0 when the result does not fit and leaves the buffer unspecified, so the
    // fixed format then writes it afresh.
    if (!format || !*format || std::strftime(date, sizeof date, format, &local) == 0)
        std::strftime(date, sizeof date, "%m/%d/%Y", &local);
    char time[32] = "";
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    std::string prefix = date;
    prefix += ' ';
    prefix += time;
    prefix += " -  ";
    return CZQString(prefix.c_str());
}

bool CZazoTracer::Append(const CZQString& text) const {
    if (m_traceFile.IsEmpty()) return false;
    // O_APPEND moves each write to the current end of the file, so writers sharing it do not
    // overwrite one another. O_CLOEXEC keeps the descriptor out of programs the host starts.
    const int fd = ::open(m_traceFile.GetSafeStringPtr(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* data = text.GetSafeStringPtr();
    size_t left = std::char_traits<char>::length(data);
    // write may take only part of the data, so the loop goes on from where it stopped. Another
    // failure ends it early, yet the result stays true: it reports only that the file opened.
    while (left > 0) {
        const ssize_t wrote = ::write(fd, data, left);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        data += wrote;
        left -= static_cast<size_t>(wrote);
    }
    ::close(fd);
    return true;
}

void CZazoTracer::WriteTrace(const char* text) const {
    if (m_traceLevel == 0) return;
    std::string line = GetCurrentDateTimeForPrepend().GetSafeStringPtr();
    // No line break is added here; the text must bring its own.
    line += text ? text : "";
    Append(CZQString(line.c_str()));
}

void CZazoTracer::WriteMethodCallTrace(const char* method, const char* host, uint8_t status, bool success,
                                       int32_t appError) const {
    if (m_traceLevel == 0) return;
    const char* texts[] = {method, host};
    const std::string head = Fill(success ? "Successfully processed call to %s" : "Unable to process call to %s",
                                  texts, 1);
    // The numbers stand between the two names, so the line is filled in two halves, and texts + 1
    // makes the host the first text of the second. Method "Get", host "X" and zeros give
    // "Successfully processed call to Get (CmdStatus=0, AppError=0), from application X."
    const std::string tail = Fill(", from application %s.\n", texts + 1, 1);
    const std::string line = head + " (CmdStatus=" + std::to_string(static_cast<unsigned>(status)) +
                             ", AppError=" + std::to_string(appError) + ")" + tail;
    WriteTrace(line.c_str());
}

void CZazoTracer::WriteMethodCallTrace(const char* first, const char* second, const char* format) const {
    if (m_traceLevel == 0) return;
    const char* texts[] = {first, second};
    WriteTrace(Fill(format, texts, 2).c_str());
}

void CZazoTracer::WriteTraceToAccompanyError(const char* text, uint8_t status) const {
    if (m_traceLevel == 0) return;
    const char* texts[] = {text};
    const std::string line =
        Fill("Reported Error: %s", texts, 1) + "; CmdStatus=" + std::to_string(static_cast<unsigned>(status)) + ".\n";
    WriteTrace(line.c_str());
}

bool CZazoTracer::WriteToFile(const char* text) const {
    if (m_traceLevel == 0) return false;
    return Append(CZQString(text ? text : ""));
}
