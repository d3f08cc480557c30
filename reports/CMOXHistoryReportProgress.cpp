/*
 * Drives an optional progress display and turns a press of Cancel into an exception that ends the
 * report from within nested calls. Line and Differences are the points where a cancel is noticed,
 * so a report that calls neither can't be stopped.
 */
#include "reports/CMOXHistoryReportProgress.h"

#include "comms/MOXServerProgress.h"

const char* const CMOXHistoryReportProgress::kCancelledText = "The reporting process was cancelled.";

const char* CMOXReportCancelled::what() const noexcept { return CMOXHistoryReportProgress::kCancelledText; }

void CMOXHistoryReportProgress::Begin(const char* label) {
    if (!m_target) return;
    m_target->m_cancellable = true;
    SetLabel(label);
}

void CMOXHistoryReportProgress::SetLabel(const char* label) {
    if (m_target) m_target->SetLabelText(CZQString(label));
}

void CMOXHistoryReportProgress::CheckCancel() {
    if (!m_target || !m_target->WasCancelled()) return;
    // Set before the throw, so WasCancelled still tells the reason once the exception has been
    // caught.
    m_cancelled = true;
    throw CMOXReportCancelled();
}

void CMOXHistoryReportProgress::Line(uint32_t n, uint32_t count) {
    if (!m_target) return;
    CheckCancel();
    m_target->SetRange(0, static_cast<int>(count));
    m_target->SetValue(static_cast<int>(n));
    m_target->ProcessEvents();
}

void CMOXHistoryReportProgress::Differences(const CZQString& path, bool shorten, uint32_t position, uint32_t count) {
    if (!m_target) return;
    CZQString shown = path;
    // A path of 65 bytes stays whole. One of 100 loses its first 35 and shows as 70 bytes with the
    // 5-byte mark in front.
    if (shorten && path.GetLength() >= 66) {
        shown = " ... ";
        shown.Append(CZQString(path.GetSafeStringPtr() + path.GetLength() - 65));
    }
    CZQString label;
    label.SafeFormat("Generating differences for: %s - (%u of %u)", shown.GetSafeStringPtr(), position, count);
    m_target->SetLabelText(label);
    m_labelChanged = true;
    m_target->ProcessEvents();
    // Checked after the events have run, so a press handled just now stops the report before the
    // fetch begins.
    CheckCancel();
}

// Reading clears the flag, so each run of label changes is reported once and the caller can then
// set its own label again.
bool CMOXHistoryReportProgress::TakeLabelChanged() {
    const bool changed = m_labelChanged;
    m_labelChanged = false;
    return changed;
}
