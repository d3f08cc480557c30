// One use of a connection for the length of a scope. The constructor
// connects (through the document, so the default user options a logon brings
// are applied, or straight on a connection); the destructor gives the use back
// with CMOXComms::ServerDisconnect(false) when the connect succeeded, so no
// early return or exception leaves the connection counted.
//
//   CMOXConnectionScope connection(doc);
//   if (!connection.IsConnected()) return connection.Status();
//   ... requests on doc->Comms() ...
//   connection.Release();   // only where the use must end before the scope does
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "records/MOXCmdStatus.h"

class CMOXClientDoc;
class CMOXComms;

class CMOXConnectionScope {
public:
    // CMOXClientDoc::ServerConnect(force); a null document, or one without
    // its connection object, connects nothing and gives noDocument as the
    // status.
    explicit CMOXConnectionScope(CMOXClientDoc* doc, bool force = false, uint8_t noDocument = kCmdStatusClientFailure);
    explicit CMOXConnectionScope(CMOXClientDoc& doc, bool force = false);
    // CMOXComms::ServerConnect(force), without the document's user options.
    explicit CMOXConnectionScope(CMOXComms& comms, bool force = false);
    // Another connect that leaves one use of comms on success (0), such as
    // the main window's connect that can ask for a login.
    template <typename Connect, typename = std::enable_if_t<std::is_invocable_r_v<uint8_t, Connect>>>
    CMOXConnectionScope(CMOXComms& comms, Connect&& connect) : m_status(std::forward<Connect>(connect)()) {
        if (m_status == 0) m_comms = &comms;
    }
    ~CMOXConnectionScope();
    CMOXConnectionScope(const CMOXConnectionScope&) = delete;
    CMOXConnectionScope& operator=(const CMOXConnectionScope&) = delete;

    // The connect's status: 0 when connected.
    uint8_t Status() const { return m_status; }
    bool IsConnected() const { return m_comms != nullptr; }
    // Gives the use back now; later calls and the destructor do nothing.
    void Release();

private:
    CMOXComms* m_comms = nullptr;  // set while the use is held
    uint8_t m_status;
};
