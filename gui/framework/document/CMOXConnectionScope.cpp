#include "gui/framework/document/CMOXConnectionScope.h"

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientDoc.h"

// A document whose connection object is gone connects nothing either: the
// use would be taken on the cache manager's connection and never given back.
CMOXConnectionScope::CMOXConnectionScope(CMOXClientDoc* doc, bool force, uint8_t noDocument)
    : m_status(doc && doc->Comms() ? doc->ServerConnect(force) : noDocument) {
    if (doc && m_status == 0) m_comms = doc->Comms();
}

CMOXConnectionScope::CMOXConnectionScope(CMOXClientDoc& doc, bool force) : CMOXConnectionScope(&doc, force) {}

CMOXConnectionScope::CMOXConnectionScope(CMOXComms& comms, bool force) : m_status(comms.ServerConnect(force)) {
    if (m_status == 0) m_comms = &comms;
}

CMOXConnectionScope::~CMOXConnectionScope() { Release(); }

void CMOXConnectionScope::Release() {
    if (!m_comms) return;
    CMOXComms* comms = m_comms;
    m_comms = nullptr;
    comms->ServerDisconnect(false);
}
