// A scope guard for the application's override cursor: it takes off exactly
// as many override cursors as it put on.
#pragma once

#include <cstdint>

#include <Qt>

#include "comms/MOXServerProgress.h"

class CVRChangeCursor {
public:
    CVRChangeCursor() = default;
    explicit CVRChangeCursor(Qt::CursorShape shape);
    ~CVRChangeCursor();
    CVRChangeCursor(const CVRChangeCursor&) = delete;
    CVRChangeCursor& operator=(const CVRChangeCursor&) = delete;

    void SetOverrideCursor(Qt::CursorShape shape);
    // Restores one override cursor when this guard set any.
    void UnsetOverrideCursor();
    int GetCount() const { return m_count; }

private:
    int32_t m_count = 0;
};

// The application's override cursors as the communications layer's wait
// cursor: only where a Qt application exists, and only on its thread (a
// request run by a worker shows no cursor).
class CVRApplicationWaitCursor : public CMOXWaitCursor {
public:
    static CVRApplicationWaitCursor& Instance();
    bool IsOverrideActive() const override;
    bool SetWaitCursor() override;
    void RestoreOverrideCursor() override;
};
