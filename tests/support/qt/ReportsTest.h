// What the reports dialogs' tests share: a logged-in main window on a seeded
// devserver, the reports dialog opened from the Reports command, and rows.
#pragma once

#include <QAction>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXReport.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/MainWindowTest.h"

namespace reportstest {

class Session {
public:
    // A devserver with the extra arguments and a main window logged in as
    // user (password the same), without a source view.
    explicit Session(std::vector<std::string> extra = {}, const char* user = "demo",
                     const QStringList& settings = {}) {
        m_started = mainwintest::StartServer(m_server, extra);
        if (!m_started) return;
        mainwintest::SaveServer(m_server.port(), user, user, true, mainwintest::NoWindowsReopened() + settings);
        m_window = std::make_unique<CMOXDocWindow>();
        mainwintest::ModalAnswerer login;
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
        if (m_loggedIn) m_window->show();
    }
    // The same with a source view of branch Demo at repository.
    Session(std::vector<std::string> extra, const char* user, const char* repository) {
        m_started = mainwintest::StartServer(m_server, extra);
        if (!m_started) return;
        mainwintest::SaveServer(m_server.port(), user, user, true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        m_loggedIn = mainwintest::LogInWithSourceViewAt(*m_window, repository) != nullptr;
    }
    bool ok() const { return m_started && m_loggedIn; }
    std::string error() const { return m_server.error(); }
    CMOXDocWindow& window() { return *m_window; }

    // The server's stored reports as "id:name:public|private:owner", in order.
    QStringList Reports() {
        CMOXReportList* raw = nullptr;
        m_window->Comms()->GetReportsList(raw);
        std::unique_ptr<CMOXReportList> list(raw);
        QStringList out;
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CMOXReport* r = list->FetchReportAt(i);
            out << QString("%1:%2:%3:%4")
                       .arg(r->GetDBRecordID())
                       .arg(ToQString(r->m_strName))
                       .arg(r->m_bPublic ? "public" : "private")
                       .arg(ToQString(r->m_strOwner));
        }
        if (list) list->EmptyListAndDeleteContents();
        return out;
    }

    // Runs the command with the steps answering what it opens; the texts of
    // the message boxes shown.
    QStringList Run(QAction* action, std::deque<tmoxqtest::Step> steps, bool* done = nullptr) {
        tmoxqtest::Driver driver(std::move(steps));
        QStringList shown = driver.Run([action] { action->trigger(); });
        if (done) *done = driver.Done();
        return shown;
    }
    QAction* ReportsCommand() { return m_window->GetActions().actionReports->m_pMenuAction; }

private:
    tmoxtest::DevServer m_server;
    std::unique_ptr<CMOXDocWindow> m_window;
    bool m_started = false;
    bool m_loggedIn = false;
};

inline QTreeWidgetItem* RowOf(QTreeWidget* tree, int column, const QString& text) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(column) == text) return tree->topLevelItem(i);
    return nullptr;
}

inline bool Select(QTreeWidget* tree, const QStringList& names) {
    tree->clearSelection();
    for (const QString& name : names) {
        QTreeWidgetItem* row = RowOf(tree, 0, name);
        if (!row) return false;
        row->setSelected(true);
        tree->setCurrentItem(row, 0, QItemSelectionModel::Select);
    }
    return true;
}

}  // namespace reportstest
