// CMOXServerOutage: the client's one account of a server it cannot reach.
// An outage begins with the first request that finds the server out of
// reach (it cannot be connected to, or the connection is lost) and ends with
// the first answer after it. Its failures are told once: the first failure
// shown in a box says so and what to do, later ones of the same outage show
// nothing (the status bar says the server is out of reach until it answers).
#pragma once

#include <QObject>

#include "records/MOXCmdStatus.h"

class CMOXComms;

class CMOXServerOutage : public QObject {
    Q_OBJECT

public:
    static CMOXServerOutage& Instance();

    // The statuses that mean the server is out of reach: it cannot be
    // connected to, or the connection was lost.
    static bool IsOutOfReach(uint8_t status);

    bool IsHeld() const { return m_held; }
    // Begins the outage when none is held (GUI thread).
    void Begin(uint8_t status);
    // Ends a held outage (GUI thread).
    void End();
    // A failure with status is about to be shown: false when it belongs to
    // an outage already told, which shows nothing more. A first one begins
    // the outage and counts as its telling.
    bool ShouldTell(uint8_t status);
    // A failure with status was told by a box shown whatever the account
    // says (an explicit connect's): an outage it begins counts as told.
    void Told(uint8_t status);

    // Follows the comms object's own view of the server, from any thread.
    void Watch(CMOXComms& comms);

signals:
    void signalOutageBegan(CmdStatus status);
    void signalOutageEnded();

private:
    bool m_held = false;
    bool m_told = false;
};
