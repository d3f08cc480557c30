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

class CMOXCommsChannel : public CMOXTransferChannel {
public:
    // The transfer directions of the progress target.
    static constexpr int16_t kSending = 1;
    static constexpr int16_t kReceiving = 2;

    explicit CMOXCommsChannel(CMOXComms& comms, CMOXProgressTarget* progress = nullptr,
                              int16_t direction = kSending)
        : m_comms(comms), m_progress(progress), m_direction(direction) {}
    bool Exchange(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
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
};
