// The frame every operation of the Java adapter runs in: the Qt bracket
// (outermost frame only), the emptied output lines, and the parent widget
// for the call. Shared by the adapter's source files.
#pragma once

#include <cstdint>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "integration/jni/QWidgetCapsule.h"

class QWidget;

class CCommandAndControl_jni::Frame {
public:
    explicit Frame(CCommandAndControl_jni& adapter, bool clearOutput = true);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    bool HasContext() const { return m_adapter.m_context != nullptr; }
    QWidget* MakeParent(const CZQString& title);
    QWidget* MakeParent() { return MakeParent(m_adapter.m_ideName); }
    // The frame's closing step: on failure the result's own text goes to
    // the host. Returns the status.
    uint8_t Report(const CMOXResult& result);
    // The same after one of the operations, with the result it ended with
    // as it told the host (the context's last reported one).
    uint8_t ReportOperation(uint8_t status);

private:
    void DeleteParent();

    CCommandAndControl_jni& m_adapter;
    QWidgetCapsule m_capsule;
    bool m_outer = false;
    bool m_startedQt = false;
};
