// CMOXCommsChannel: the transfer engines' road through a communications
// object. The caller connects before the run and disconnects after it; each
// exchange holds the connection once more. With a progress target every
// exchange shows its file transfer (sending, or receiving for the engines
// that fetch files), cancellable.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXTransferEngine.h"

class CMOXComms;
class CMOXProgressTarget;
class CMOXServerMessageListener;

// A console front end's exchanges through the channel (CMOXComms's console
// exchange): where the server's interim messages go.
struct CMOXConsoleUse {
    // A request's that is no bundle.
    CMOXServerMessageListener* messages = nullptr;
    // A bundle's exchanged whole, and a bundle's sent ahead or received later.
    CMOXServerMessageListener* bundleMessages = nullptr;
    CMOXServerMessageListener* bundleHalves = nullptr;
    // A reply that refuses goes to the caller too.
    bool keepRefusals = false;
};

class CMOXCommsChannel : public CMOXTransferChannel {
public:
    // The transfer directions of the progress target.
    static constexpr int16_t kSending = 1;
    static constexpr int16_t kReceiving = 2;

    explicit CMOXCommsChannel(CMOXComms& comms, CMOXProgressTarget* progress = nullptr,
                              int16_t direction = kSending)
        : m_comms(comms), m_progress(progress), m_direction(direction) {}
    // The console's exchanges: no progress target; a connection lost is not
    // connected again.
    CMOXCommsChannel(CMOXComms& comms, const CMOXConsoleUse& console)
        : m_comms(comms), m_progress(nullptr), m_direction(kSending), m_console(true), m_use(console) {}
    bool Exchange(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                  CZQString& errorText, bool bundle) override;
    bool SendRequest(CZQRequest& request, uint8_t& status, CZQString& errorText, bool bundle) override;
    bool ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                      CZQString& errorText, bool bundle) override;
    uint32_t SessionId() const override;
    CZQSocket* Socket() override;
    // The status of the last exchange that failed (0: none did).
    uint8_t LastFailure() const { return m_lastFailure; }

private:
    CMOXComms& m_comms;
    CMOXProgressTarget* m_progress;
    int16_t m_direction;
    uint8_t m_lastFailure = 0;
    bool m_console = false;
    CMOXConsoleUse m_use;
};

// Another road with the status and text of the last exchange that failed
// kept as they came (a later exchange replaces the session's last error), so
// that a run reports the server's own reason.
class CMOXRecordingChannel : public CMOXTransferChannel {
public:
    explicit CMOXRecordingChannel(CMOXTransferChannel& inner) : m_inner(inner) {}
    bool Exchange(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                  CZQString& errorText, bool bundle) override;
    bool SendRequest(CZQRequest& request, uint8_t& status, CZQString& errorText, bool bundle) override;
    bool ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                      CZQString& errorText, bool bundle) override;
    uint32_t SessionId() const override { return m_inner.SessionId(); }
    CZQSocket* Socket() override { return m_inner.Socket(); }
    // 0 while no exchange failed.
    uint8_t LastFailure() const { return m_failure; }
    const CZQString& LastFailureText() const { return m_failureText; }

private:
    // Keeps a failure's status and text; result.
    bool Keep(bool result, uint8_t status, const CZQString& errorText);
    CMOXTransferChannel& m_inner;
    uint8_t m_failure = 0;
    CZQString m_failureText;
};
