// CMOXChangelistsPane: the pending changelists pane of the main window's
// Information window. So far it holds the list the main window shows, empties
// it on logout and remembers the mainline it shows; the changelists
// themselves (their fetch, tree and commands) come with the pane's own
// operations.
#pragma once

#include <QWidget>

#include "foundation/text/CZQString.h"

class CMOXChangelist;
class CMOXClientDoc;
class CMOXCommitChangelistResultList;
class QTreeWidget;

class CMOXChangelistsPane : public QWidget {
    Q_OBJECT

public:
    CMOXChangelistsPane(CMOXClientDoc* doc, const CZQString& mainline, QWidget* parent);

    void EmptyPaneOnLogout();
    void Refresh();
    // Refreshes when the mainline differs from the one shown, or when forced.
    void RefreshIfNewMainline(const CZQString& mainline, bool force);

    // Commits a pending changelist with its client checks, signature, uploads
    // and the update of the working folders; the caller owns results (made
    // when null, replaced during the commit). True when it was committed or
    // got far enough for the caller to refresh.
    static bool ProcessCommitChangelist(CMOXClientDoc* doc, QWidget* parent, CMOXChangelist* changelist,
                                        const CZQString& mainline, CMOXCommitChangelistResultList*& results);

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
