// A scope guard for the application's override cursor: it takes off exactly
// as many override cursors as it put on.
#pragma once

#include <cstdint>

#include <Qt>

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
