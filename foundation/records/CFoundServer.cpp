#include "foundation/records/CFoundServer.h"

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {
// Two string lengths and the port.
constexpr uint32_t kMinServerBytes = 12;
}  // namespace

CFoundServer::~CFoundServer() = default;

bool CFoundServer::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_name;
    buffer += m_address;
    buffer += m_port;
    return true;
}

bool CFoundServer::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_name);
    buffer.GetDetail(m_address);
    buffer.GetDetail(&m_port);
    return true;
}

CFoundServerList::~CFoundServerList() {
    EmptyListAndDeleteContents();
}

bool CFoundServerList::AddServerToList(CFoundServer* server) {
    if (server == nullptr) return false;
    ZQAppendPtr(*this, server);
    return true;
}

CFoundServer* CFoundServerList::FetchServerAt(uint32_t index) const {
    return ZQPtrAt<CFoundServer>(*this, index);
}

CFoundServer* CFoundServerList::FindServerByAddressAndPort(const CZQString& address, uint32_t port) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CFoundServer* s = FetchServerAt(i);
        if (s != nullptr && s->m_address == address && (port == 0 || s->m_port == port)) return s;
    }
    return nullptr;
}

bool CFoundServerList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CFoundServer* s = FetchServerAt(i);
        if (s == nullptr) return false;
        s->WriteToReqBuffer(buffer);
    }
    return true;
}

bool CFoundServerList::WriteToReqBuffer(const CFoundServerList* list, CZQReqBuffer& buffer) {
    if (list != nullptr) return list->WriteToReqBuffer(buffer);
    buffer += -1;
    return true;
}

bool CFoundServerList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    buffer.GetDetail(&count);
    if (count == -1) return false;
    if (count <= 0) return true;
    if (!ZQCountFits(static_cast<uint32_t>(count), kMinServerBytes, buffer)) return false;
    for (int i = 0; i < count; ++i) {
        auto* s = new CFoundServer();
        s->ReadFromReqBuffer(buffer);
        AddServerToList(s);
    }
    return true;
}

void CFoundServerList::EmptyListAndDeleteContents() {
    for (uint32_t i = GetCount(); i >= 1; --i) delete FetchServerAt(i);
    RemoveItemsAt(GetCount(), 1);
}
