/*
 * Turns a run of failed requests into one outage with one message, using a held flag and a told
 * flag. Begin and End emit their signals only when the held flag changes. ShouldTell and Told
 * begin the outage before marking it told, because a new outage clears that mark.
 */
#include "gui/framework/dialogs/MOXServerOutage.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include "comms/CMOXComms.h"

CMOXServerOutage& CMOXServerOutage::Instance() {
    static CMOXServerOutage* outage = new CMOXServerOutage;  // lives as long as the process
    return *outage;
}

bool CMOXServerOutage::IsOutOfReach(uint8_t status) {
    return status == CMOXCommsStatus::kCannotConnect || status == CMOXCommsStatus::kConnectionLost;
}

// While an outage is held this changes nothing: a lost connection followed by a failed connect
// emits one signal, carrying the first status.
void CMOXServerOutage::Begin(uint8_t status) {
    if (m_held || !IsOutOfReach(status)) return;
    m_held = true;
    m_told = false;
    emit signalOutageBegan(static_cast<CmdStatus>(status));
}

void CMOXServerOutage::End() {
    if (!m_held) return;
    m_held = false;
    m_told = false;
    emit signalOutageEnded();
}

void CMOXServerOutage::Told(uint8_t status) {
    if (!IsOutOfReach(status)) return;
    Begin(status);
    m_told = true;
}

bool CMOXServerOutage::ShouldTell(uint8_t status) {
    // Failures with other statuses belong to no outage, so they neither begin one nor use up its
    // message.
    if (!IsOutOfReach(status)) return true;
    Begin(status);
    if (m_told) return false;
    m_told = true;
    return true;
}

void CMOXServerOutage::Watch(CMOXComms& comms) {
    QPointer<CMOXServerOutage> self(this);
    comms.SetReachabilityObserver([self](bool reachable) {
        if (!self) return;
        // Told on the thread that ran the request: the account is kept on
        // the interface's thread.
        QMetaObject::invokeMethod(
            self.data(),
            [self, reachable] {
                if (!self) return;
                if (reachable)
                    self->End();
                else
                    self->Begin(CMOXCommsStatus::kConnectionLost);
            },
            Qt::QueuedConnection);
    });
}
