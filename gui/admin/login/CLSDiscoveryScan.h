// One local-network scan off the user-interface thread: the discovery of
// CLSBroadcastHandler, then host names for the addresses that answered
// (new look-ups start only within the look-up budget). The rows come back
// by a queued signal on the thread that owns the scan object.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVector>
#include <mutex>
#include <thread>
#include <vector>

#include "gui/admin/login/CLSBroadcastHandler.h"

struct CLSFoundServerRow {
    QString name;  // the host name, empty when it was not resolved
    QString address;
    int port = 0;
};
Q_DECLARE_METATYPE(CLSFoundServerRow)
Q_DECLARE_METATYPE(QVector<CLSFoundServerRow>)

class CLSDiscoveryScan : public QObject {
    Q_OBJECT

public:
    explicit CLSDiscoveryScan(QObject* parent = nullptr);
    // Waits for the scans still running; their results are dropped.
    ~CLSDiscoveryScan() override;

    void SetTarget(const CLSDiscoveryTarget& target) { m_target = target; }
    const CLSDiscoveryTarget& GetTarget() const { return m_target; }
    // The time within which host-name look-ups may start.
    void SetLookupBudget(int milliseconds) { m_lookupBudget = milliseconds; }

    // Starts a scan; only the latest scan's rows are reported.
    void Start(short family, short attempts);
    bool IsRunning() const { return m_running > 0; }

    // The discovery and the look-ups, on the calling thread.
    static QVector<CLSFoundServerRow> Scan(short family, short attempts, const CLSDiscoveryTarget& target,
                                           int lookupBudgetMilliseconds);

signals:
    void finished(const QVector<CLSFoundServerRow>& servers);

private:
    CLSDiscoveryTarget m_target;
    int m_lookupBudget = 5000;
    unsigned m_generation = 0;
    int m_running = 0;
    std::vector<std::thread> m_threads;
};
