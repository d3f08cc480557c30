// Version-control servers found on the local network: host name, address
// and announced port of each answering server, and the list of one search.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CFoundServer {
public:
    static constexpr uint32_t kDefaultPort = 4900;

    CFoundServer() = default;
    CFoundServer(const CZQString& name, const CZQString& address, uint32_t port)
        : m_name(name), m_address(address), m_port(port) {}
    virtual ~CFoundServer();

    // string name | string address | u32 port.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    CZQString m_name;
    CZQString m_address;
    uint32_t m_port = kDefaultPort;
};

// Owns its servers, kept in the order added.
class CFoundServerList : public LList {
public:
    CFoundServerList() = default;
    CFoundServerList(const CFoundServerList&) = delete;
    CFoundServerList& operator=(const CFoundServerList&) = delete;
    ~CFoundServerList() override;

    // Takes ownership; false for null.
    bool AddServerToList(CFoundServer* server);
    CFoundServer* FetchServerAt(uint32_t index) const;
    // Exact address; port 0 matches any port.
    CFoundServer* FindServerByAddressAndPort(const CZQString& address, uint32_t port) const;
    // i32 count, then the servers.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // The form of an absent list: the count -1 only.
    static bool WriteToReqBuffer(const CFoundServerList* list, CZQReqBuffer& buffer);
    // Appends the servers read; false for the count -1 (nothing more is read).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    void EmptyListAndDeleteContents();
};
