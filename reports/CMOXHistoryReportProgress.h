// The progress display of the summary history reports: a label, the
// position among the report's lines, and the label of each difference
// block, with a cancel check at each line and block. A cancel throws
// CMOXReportCancelled, which takes the formatter frame's failure path (the
// file removed, the slot emptied); the formatter then reports
// "The reporting process was cancelled.". Without a display nothing is shown
// and nothing is cancelled.
#pragma once

#include <cstdint>
#include <exception>

#include "foundation/text/CZQString.h"

class CMOXProgressTarget;

struct CMOXReportCancelled : std::exception {
    const char* what() const noexcept override;
};

class CMOXHistoryReportProgress {
public:
    static const char* const kCancelledText;  // "The reporting process was cancelled."

    explicit CMOXHistoryReportProgress(CMOXProgressTarget* target) : m_target(target) {}

    // The label, with Cancel enabled.
    void Begin(const char* label);
    void SetLabel(const char* label);
    // Line n (1-based) of count: throws when Cancel was pressed, else shows
    // the position and lets the display run.
    void Line(uint32_t n, uint32_t count);
    // Before the differences of event position (1-based) of a line's count
    // events: the label names the path (shortened to " ... " and its last 65
    // bytes from 66 bytes on, when asked); throws when Cancel was pressed.
    void Differences(const CZQString& path, bool shorten, uint32_t position, uint32_t count);
    // Whether a difference block changed the label since the last call.
    bool TakeLabelChanged();
    bool WasCancelled() const { return m_cancelled; }

private:
    void CheckCancel();

    CMOXProgressTarget* m_target;
    bool m_cancelled = false;
    bool m_labelChanged = false;
};
