// Progress and cancellation while a request is sent or its reply received.
//
// The socket calls back with each interim status message of the server,
// with the progress messages it builds while streaming file contents, and
// with no message where it only keeps the interface alive. The callback
// shows the text in the progress target the operation registered, answers
// the server's re-authentication request, and turns a cancel into a cancel
// request (type 0xEEEE) or a cancelled status message.
//
// The state belongs to one communications object (CMOXProgressState): the
// request step makes it the calling thread's active state for the length of
// the exchange, so connections on other threads never see it.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CZQSocket;
class CZQSocketInd;
class CZQRequestStatusResponse;
class CMOXFileList;

// A progress display (the desktop client's progress dialog). The callback
// reads and writes the public fields.
class CMOXProgressTarget {
public:
    virtual ~CMOXProgressTarget();

    virtual void SetLabelText(const CZQString& text) = 0;
    // The file being transferred; by default the label.
    virtual void SetFileTransferProgress(const CZQString& text) { SetLabelText(text); }
    virtual int Minimum() const = 0;
    virtual int Maximum() const = 0;
    virtual int Value() const = 0;
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void SetValue(int value) = 0;
    virtual bool WasCancelled() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void Show() = 0;
    // Lets the interface run (the Cancel button among others).
    virtual void ProcessEvents() {}
    // Lets the interface run while a request waits for the server, the
    // dialog shown or not yet (a dialog that shows after a delay needs its
    // timers to run to show at all); by default nothing.
    virtual void KeepAlive() {}

    bool m_cancellable = false;
    // Where a cancel goes; cleared once one was sent or marked.
    CZQSocketInd* m_cancelSocket = nullptr;
    uint32_t m_cancelId = 0xFFFFFFFFu;
    // File transfers: 1 sending, 2 receiving.
    int16_t m_transferDirection = 0;
    // The bar shows transferred byte counts; an operation sets this only
    // while the choice is not yet made, then marks it made.
    bool m_showByteCounts = false;
    bool m_byteCountChoiceMade = false;
    // The callback took the application's wait cursor away so that Cancel
    // can be clicked.
    bool m_cursorReleased = false;
};

// The application's wait cursor, kept as a stack of override cursors (the
// desktop client's); a front end without one installs none.
class CMOXWaitCursor {
public:
    virtual ~CMOXWaitCursor();
    // Whether an override cursor is on.
    virtual bool IsOverrideActive() const = 0;
    // Puts the wait cursor on; false when nothing can show it here.
    virtual bool SetWaitCursor() = 0;
    // Takes one override cursor off.
    virtual void RestoreOverrideCursor() = 0;
};

// Receives the partial results of a filtered file search.
class CMOXAdvancedFilterProgress {
public:
    virtual ~CMOXAdvancedFilterProgress();
    // Takes ownership of files.
    virtual void AddToListOfAsyncResults(CMOXFileList* files) = 0;
    virtual void UpdateProgressText(int32_t count, const CZQString& text) = 0;
    virtual bool WasCancelled() const = 0;
    // Lets the interface run after each status message (the Stop button).
    virtual void ProcessEvents() {}
};

// Takes the server's interim status messages in place of the progress
// targets (a console front end prints them or moves its progress line). The
// server's re-authentication calls are answered before it and never reach it;
// messages of a reply's own class never do either.
class CMOXServerMessageListener {
public:
    virtual ~CMOXServerMessageListener();
    virtual void ServerMessage(const CZQRequestStatusResponse& message) = 0;
};

// The callback state of one connection. The operations set a target for the
// length of their exchange (CMOXProgressScope); the request step sets the
// socket and the single-sign-on target of the request in flight.
struct CMOXProgressState {
    CMOXAdvancedFilterProgress* advancedFilter = nullptr;
    CMOXProgressTarget* labelling = nullptr;
    CMOXProgressTarget* fileAddOrGet = nullptr;
    CMOXProgressTarget* generic = nullptr;
    CMOXServerMessageListener* listener = nullptr;
    // The front end's wait cursor, or none.
    CMOXWaitCursor* waitCursor = nullptr;
    CZQSocket* authCallbackSocket = nullptr;
    CZQString authCallbackTargetForSSO;
};

// "Labeling in progress: %s files labeled so far"
extern const char* const g_cpszLabellingProgressText;

// Registers a target in one slot of a state for the length of a scope; a
// cancellable target gets the socket and session id as its cancel target.
class CMOXProgressScope {
public:
    CMOXProgressScope(CMOXProgressTarget*& slot, CMOXProgressTarget* target, CZQSocketInd* socket,
                      uint32_t sessionId);
    ~CMOXProgressScope();
    CMOXProgressScope(const CMOXProgressScope&) = delete;
    CMOXProgressScope& operator=(const CMOXProgressScope&) = delete;

private:
    CMOXProgressTarget*& m_slot;
    CMOXProgressTarget* m_old;
};

// Makes a state the calling thread's active one for the length of a scope.
class CMOXActiveProgress {
public:
    explicit CMOXActiveProgress(CMOXProgressState& state);
    ~CMOXActiveProgress();
    CMOXActiveProgress(const CMOXActiveProgress&) = delete;
    CMOXActiveProgress& operator=(const CMOXActiveProgress&) = delete;
    static CMOXProgressState* Current();

private:
    CMOXProgressState* m_old;
};

// The callback, on the calling thread's active state (nothing without one).
void MOXServerProgressCallBack(CZQRequestStatusResponse* message);
// Keeps the interface alive while a request waits for the server: the first
// registered target's KeepAlive, on the calling thread's active state (the
// socket's waits call it a few times a second, between the server's
// messages).
void MOXServerProgressKeepAlive();
// The form the socket calls: the record is a status message or null.
void MOXServerProgressSocketCallBack(void* record);
