// CMOXBrindelLibrarySessionManager: the tracker library of one document and
// its one open tracker connection. The connection opens with the first
// session and stays open while later sessions ask for the same connection
// record, tracker log-in and single sign-on; any change closes it and opens
// a new one. The log-in it connected with is held in memory only and
// emptied at every disconnect. Destroying the manager closes the connection
// and unloads the library.
//
// CMOXBrindelLibrarySession: the arguments and result of one library
// operation; from its construction to its destruction it is the manager's
// active session, when it could become that (at most one is active: an
// operation started from the tracker's window while another runs gets
// none and keeps kZQResultNoSession).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CMOXBrindelLibraryInterface.h"

class CAdvDynamicArray;
class CMOXBrindelLibrarySessionManager;
class CMOXClientDoc;
class CMOXZQDatabaseConfiguration;
class QWidget;

class CMOXBrindelLibrarySession {
public:
    CMOXBrindelLibrarySession(CMOXBrindelLibrarySessionManager& manager, CMOXClientDoc* doc,
                              const CMOXZQDatabaseConfiguration& config);
    virtual ~CMOXBrindelLibrarySession();
    CMOXBrindelLibrarySession(const CMOXBrindelLibrarySession&) = delete;
    CMOXBrindelLibrarySession& operator=(const CMOXBrindelLibrarySession&) = delete;

    // The widget's top-level window, or the widget itself; null for null.
    void SetParentWidget(QWidget* widget);
    bool IsActive() const;

    uint32_t m_itemType = 0;
    // Unlock reuses the type and id for the first item left locked.
    uint32_t m_recordID = 0xFFFFFFFFu;
    CAdvDynamicArray* m_addedIDs = nullptr;    // not owned
    _mixedItemIDList_v1* m_items = nullptr;    // not owned
    bool* m_canAdd = nullptr;
    bool* m_canEdit = nullptr;
    bool* m_canView = nullptr;
    uint32_t m_errorCode = kZQResultNoSession;
    QWidget* m_parentWindow = nullptr;

private:
    CMOXBrindelLibrarySessionManager& m_manager;
};

class CMOXBrindelLibrarySessionManager {
public:
    explicit CMOXBrindelLibrarySessionManager(bool noLoad);
    virtual ~CMOXBrindelLibrarySessionManager();
    CMOXBrindelLibrarySessionManager(const CMOXBrindelLibrarySessionManager&) = delete;
    CMOXBrindelLibrarySessionManager& operator=(const CMOXBrindelLibrarySessionManager&) = delete;

    // True when the session became active on an open connection; a failed
    // connect leaves its code in the session.
    bool SetActiveSession(CMOXBrindelLibrarySession* session, CMOXClientDoc* doc,
                          const CMOXZQDatabaseConfiguration& config);
    // Clears the active session when it is this one; the one that was active.
    CMOXBrindelLibrarySession* ReleaseActiveSession(CMOXBrindelLibrarySession* session);
    CMOXBrindelLibrarySession* GetActiveSession() const { return m_activeSession; }
    // Closes the open connection, if any (the library stays loaded).
    void ForceDisconnect();
    bool IsConnected() const { return m_connection != nullptr; }

    // The active session's operation with its stored arguments; the result
    // code goes into the session. Nothing without an active session (unlock
    // also needs its item list, security its three flags).
    void ViewBrindelItem();
    void AddBrindelItem();
    void EditBrindelItem();
    void UnLockBrindelItems();
    void GetBrindelItemSecurity();

    CMOXBrindelLibraryInterface& GetInterface() { return m_interface; }

private:
    // Whether the open connection was made for this record and the
    // document's current tracker log-in and single sign-on.
    bool ConnectionMatches(CMOXClientDoc* doc, const CMOXZQDatabaseConfiguration& config) const;

    CMOXBrindelLibrarySession* m_activeSession = nullptr;
    CMOXBrindelLibraryInterface m_interface;
    std::unique_ptr<CMOXZQDatabaseConfiguration> m_connection;
    CZQString m_userName;
    CZQString m_password;
    bool m_useSSO = false;
};
