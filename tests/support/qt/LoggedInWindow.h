// A devserver with mainline Demo and the seed lines given, and a main
// window logged in to it as demo: the document the shared dialogs of this
// folder run against.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "records/CMOXBranch.h"
#include "records/CMOXUserDetail.h"
#include "records/CMOXEvent.h"
#include "support/qt/MainWindowTest.h"

namespace workdirstest {

class LoggedInWindow {
public:
    explicit LoggedInWindow(std::vector<std::string> seed) {
        m_started = mainwintest::StartServer(m_server, seed);
        if (!m_started) return;
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        mainwintest::ModalAnswerer login;
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
    }

    bool ok() const { return m_started && m_loggedIn; }
    std::string error() const { return m_server.error(); }
    CMOXDocWindow& window() { return *m_window; }
    uint16_t port() const { return m_server.port(); }

    // A copy of the mainline Demo's branch of that name, from the server.
    std::unique_ptr<CMOXBranch> Branch(const char* name) {
        CMOXBranchList* raw = nullptr;
        m_window->Comms()->GetBranchList("Demo", raw, nullptr);
        std::unique_ptr<CMOXBranchList> list(raw);
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            if (list->FetchMOXBranchAt(i)->m_name == CZQString(name))
                return std::unique_ptr<CMOXBranch>(list->FetchMOXBranchAt(i)->Clone());
        return nullptr;
    }

    // The record id of the user of that name (ignoring case); 0xFFFFFFFF for none.
    uint32_t UserID(const char* name) {
        const auto users = m_window->ClientCache()->GetUserSummaryList(nullptr, false);
        for (const CMOXUserDetail* user : users ? *users : CMOXClientCacheManager::UserRow())
            if (user && ToQString(user->m_userName).compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
                return user->GetDBRecordID();
        return 0xFFFFFFFFu;
    }

    // A new branch of Demo below the parent (a branch name, or Demo).
    uint8_t CreateBranch(const char* name, const char* parent, int32_t type) {
        CMOXRequestAddBranch add(name);
        add.m_repository = "Demo";
        add.m_parentBranch = parent;
        add.m_branchType = type;
        return m_window->Comms()->CreateBranch(add, nullptr);
    }

    // The branch's history events as "type:comment", oldest first.
    QStringList History(const char* branch) {
        CMOXEventList* raw = nullptr;
        m_window->Comms()->GetBranchHistory("Demo", branch, raw);
        std::unique_ptr<CMOXEventList> events(raw);
        QStringList out;
        for (uint32_t i = 1; events && i <= events->GetCount(); ++i)
            if (const CMOXEvent* e = events->FetchMOXEventAt(i))
                out << QString::number(e->GetEventType()) + ":" + ToQString(e->GetComment());
        return out;
    }

private:
    tmoxtest::DevServer m_server;
    std::unique_ptr<CMOXDocWindow> m_window;
    bool m_started = false;
    bool m_loggedIn = false;
};

}  // namespace workdirstest
