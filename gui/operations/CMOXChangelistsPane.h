// CMOXChangelistsPane: the pending changelists pane of the main window's
// Information window. So far it holds the list the main window shows, empties
// it on logout and remembers the mainline it shows; the changelists
// themselves (their fetch, tree and commands) come with the pane's own
// operations.
#pragma once

#include <QWidget>

#include "foundation/text/CZQString.h"

class CMOXClientDoc;
class QTreeWidget;

class CMOXChangelistsPane : public QWidget {
    Q_OBJECT

public:
    CMOXChangelistsPane(CMOXClientDoc* doc, const CZQString& mainline, QWidget* parent);

    void EmptyPaneOnLogout();
    void Refresh();
    // Refreshes when the mainline differs from the one shown, or when forced.
    void RefreshIfNewMainline(const CZQString& mainline, bool force);

    CMOXClientDoc* GetClientDoc() const { return m_doc; }
    QTreeWidget* GetTreeWidget() const { return m_tree; }
    const CZQString& GetMainline() const { return m_mainline; }
    int GetRefreshCount() const { return m_refreshes; }

signals:
    void signalChangeToFilesWasMade();
    // The pane's file list gained or lost the keyboard focus.
    void signalFileGainedFocus();
    void signalFileLostFocus();

private:
    CMOXClientDoc* m_doc;
    CZQString m_mainline;
    QTreeWidget* m_tree = nullptr;
    int m_refreshes = 0;
};
