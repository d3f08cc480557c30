#include "gui/admin/login/CLSDiscoveryScan.h"

#include <chrono>

#include "protocol/CZQSocketInd.h"

CLSDiscoveryScan::CLSDiscoveryScan(QObject* parent) : QObject(parent) {
    qRegisterMetaType<CLSFoundServerRow>();
    qRegisterMetaType<QVector<CLSFoundServerRow>>();
}

CLSDiscoveryScan::~CLSDiscoveryScan() {
    for (std::thread& thread : m_threads)
        if (thread.joinable()) thread.join();
}

void CLSDiscoveryScan::Start(short family, short attempts) {
    const unsigned generation = ++m_generation;
    ++m_running;
    const CLSDiscoveryTarget target = m_target;
    const int budget = m_lookupBudget;
    m_threads.emplace_back([this, generation, family, attempts, target, budget]() {
        const QVector<CLSFoundServerRow> rows = Scan(family, attempts, target, budget);
        // Delivered on the owner's thread; dropped when the owner is gone.
        QMetaObject::invokeMethod(
            this,
            [this, generation, rows]() {
                --m_running;
                if (generation == m_generation) emit finished(rows);
            },
            Qt::QueuedConnection);
    });
}

QVector<CLSFoundServerRow> CLSDiscoveryScan::Scan(short family, short attempts, const CLSDiscoveryTarget& target,
                                                  int lookupBudgetMilliseconds) {
    CLSRespondingServerList responders;
    {
        CLSBroadcastHandler handler(family, target);
        handler.FindServers(responders, attempts);
    }
    QVector<CLSFoundServerRow> rows;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(lookupBudgetMilliseconds);
    for (uint32_t i = 1; i <= responders.GetCount(); ++i) {
        const CLSRespondingServer* server = responders.FetchServerAt(i);
        CLSFoundServerRow row;
        row.address = QString::fromUtf8(server->m_address.GetSafeStringPtr());
        row.port = server->m_port;
        CZQString name;
        if (std::chrono::steady_clock::now() < end && CZQSocketInd::GetHostNameStrForIPAddr(server->m_address, name))
            row.name = QString::fromLocal8Bit(name.GetSafeStringPtr());
        rows.push_back(row);
    }
    return rows;
}
