// The Information command, which shows and hides the Information pane, and
// the main window's activity log adders: beside the document's, which only
// keep the text, they show the line in the pane at once (as plain text, the
// way a refresh shows the whole log).
#include <QTabWidget>
#include <QTextCursor>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"

void CMOXDocWindow::slotactionViewInformation() {
    if (!m_informationWindow || !m_informationTabs) return;
    CMOXDockWidgetContainer* container = m_dockedUIMode ? m_informationWindow->GetContainer() : nullptr;
    const bool hidden = container ? container->isHidden() : m_informationWindow->isHidden();
    if (hidden) {
        m_informationWindow->show();
        // A pane with no page opens on the activity log.
        if (m_informationTabs->count() == 0) slotactionViewActivityLog();
    } else {
        // Taking its pages away hides the pane.
        if (m_informationTabs->indexOf(m_activityLogPage) >= 0) slotactionViewActivityLog();
        if (m_informationTabs->indexOf(m_changelistsPage) >= 0) slotactionViewPendingChangelists();
    }
    activateWindow();
}

void CMOXDocWindow::AddActivityLogLine(const CZQString& line) {
    CMOXClientDoc::AddActivityLogLine(line);
    if (!m_activityLogPane) return;
    m_activityLogPane->moveCursor(QTextCursor::End);
    m_activityLogPane->insertPlainText(ToShownQText(line, true) + QLatin1Char('\n'));
    m_activityLogPane->ensureCursorVisible();
}

void CMOXDocWindow::AddActivityLogLine(const char* line) { AddActivityLogLine(CZQString(line ? line : "")); }

void CMOXDocWindow::AddActivityLogBlankLine() {
    // Never two blank lines: the document adds none after a blank one.
    const uint32_t before = GetActivityLog().GetLength();
    CMOXClientDoc::AddActivityLogBlankLine();
    if (!m_activityLogPane || GetActivityLog().GetLength() == before) return;
    m_activityLogPane->moveCursor(QTextCursor::End);
    m_activityLogPane->insertPlainText(QStringLiteral("\n"));
    m_activityLogPane->ensureCursorVisible();
}
