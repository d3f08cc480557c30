#include "gui/framework/document/CMOXBrindelLibrarySessionManager.h"

#include <QWidget>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXZQDatabaseConfiguration.h"

namespace {

bool ProductUsesSSO(CMOXClientDoc* doc) { return CMOXConnectionParameters::From(*doc->Comms()).useSSO; }

}  // namespace

// ---- session ----

CMOXBrindelLibrarySession::CMOXBrindelLibrarySession(CMOXBrindelLibrarySessionManager& manager, CMOXClientDoc* doc,
                                                     const CMOXZQDatabaseConfiguration& config)
    : m_manager(manager) {
    m_manager.SetActiveSession(this, doc, config);
}

CMOXBrindelLibrarySession::~CMOXBrindelLibrarySession() { m_manager.ReleaseActiveSession(this); }

void CMOXBrindelLibrarySession::SetParentWidget(QWidget* widget) {
    QWidget* window = widget != nullptr ? widget->window() : nullptr;
    m_parentWindow = window != nullptr ? window : widget;
}

bool CMOXBrindelLibrarySession::IsActive() const { return m_manager.GetActiveSession() == this; }

// ---- manager ----

CMOXBrindelLibrarySessionManager::CMOXBrindelLibrarySessionManager(bool noLoad) : m_interface(noLoad) {}

CMOXBrindelLibrarySessionManager::~CMOXBrindelLibrarySessionManager() { ForceDisconnect(); }

bool CMOXBrindelLibrarySessionManager::ConnectionMatches(CMOXClientDoc* doc,
                                                         const CMOXZQDatabaseConfiguration& config) const {
    if (*m_connection != config || m_useSSO != ProductUsesSSO(doc)) return false;
    CZQString user, password;
    doc->ClientCache()->GetBrindelUsername(user, true);
    if (user != m_userName) return false;
    doc->ClientCache()->GetBrindelPassword(password, true);
    return password == m_password;
}

bool CMOXBrindelLibrarySessionManager::SetActiveSession(CMOXBrindelLibrarySession* session, CMOXClientDoc* doc,
                                                        const CMOXZQDatabaseConfiguration& config) {
    if (m_activeSession != nullptr || doc == nullptr || session == nullptr || !m_interface.HasInterface() ||
        doc->Comms() == nullptr)
        return false;
    if (IsConnected() && !ConnectionMatches(doc, config)) ForceDisconnect();
    if (!IsConnected()) {
        const uint32_t code = m_interface.ZQConnect(doc, config);
        if (code != kZQResultOK) {
            session->m_errorCode = code;
            return false;
        }
        m_connection.reset(config.Clone());
        doc->ClientCache()->GetBrindelUsername(m_userName, true);
        doc->ClientCache()->GetBrindelPassword(m_password, true);
        m_useSSO = ProductUsesSSO(doc);
    }
    m_activeSession = session;
    return true;
}

CMOXBrindelLibrarySession* CMOXBrindelLibrarySessionManager::ReleaseActiveSession(
    CMOXBrindelLibrarySession* session) {
    CMOXBrindelLibrarySession* was = m_activeSession;
    if (m_activeSession == session) m_activeSession = nullptr;
    return was;
}

void CMOXBrindelLibrarySessionManager::ForceDisconnect() {
    if (!IsConnected()) return;
    m_interface.ZQDisconnect();
    m_connection.reset();
    m_userName = CZQString();
    m_password = CZQString();
    m_useSSO = false;
}

void CMOXBrindelLibrarySessionManager::ViewBrindelItem() {
    if (CMOXBrindelLibrarySession* s = m_activeSession)
        s->m_errorCode = m_interface.ViewBrindelItem(s->m_parentWindow, s->m_itemType, s->m_recordID);
}

void CMOXBrindelLibrarySessionManager::AddBrindelItem() {
    if (CMOXBrindelLibrarySession* s = m_activeSession)
        s->m_errorCode = m_interface.AddBrindelItem(s->m_parentWindow, s->m_itemType, s->m_addedIDs);
}

void CMOXBrindelLibrarySessionManager::EditBrindelItem() {
    if (CMOXBrindelLibrarySession* s = m_activeSession)
        s->m_errorCode = m_interface.EditBrindelItem(s->m_parentWindow, s->m_itemType, s->m_recordID);
}

void CMOXBrindelLibrarySessionManager::UnLockBrindelItems() {
    CMOXBrindelLibrarySession* s = m_activeSession;
    if (s != nullptr && s->m_items != nullptr)
        s->m_errorCode = m_interface.UnLockBrindelItems(s->m_parentWindow, s->m_items, s->m_itemType, s->m_recordID);
}

void CMOXBrindelLibrarySessionManager::GetBrindelItemSecurity() {
    CMOXBrindelLibrarySession* s = m_activeSession;
    if (s != nullptr && s->m_canAdd != nullptr && s->m_canEdit != nullptr && s->m_canView != nullptr)
        s->m_errorCode =
            m_interface.GetBrindelItemSecurity(s->m_itemType, s->m_recordID, *s->m_canAdd, *s->m_canEdit, *s->m_canView);
}
