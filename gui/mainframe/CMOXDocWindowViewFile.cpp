// The main window's text viewer: read-only views in view file windows that
// stay open, one per file; the document's modal editor for an edit.
#include <QApplication>
#include <QMdiSubWindow>

#include "gui/browse/CMOXSourceView.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/panes/text/CMOXInternalTextPane.h"
#include "gui/panes/text/CMOXViewFileWindow.h"

// Reuses the open window for the same file or makes a new one. The viewer path does not touch
// checkedOut; only the base class call receives it.
void CMOXDocWindow::DisplayInternalTextView(QWidget* parent, const QString& text, bool view, const CZQString& branch,
                                            const CMOXFileListObj* file, const CZQString& path,
                                            bool convertedFromLocal, CZQFile::fileBOM bom, bool* checkedOut,
                                            const CZQString& title) {
    // While a modal dialog is open, a separate window would get no input, so a view asked for from
    // such a dialog also goes to the base class.
    if (!view || QApplication::activeModalWidget()) {
        CMOXClientDoc::DisplayInternalTextView(parent, text, view, branch, file, path, convertedFromLocal, bom,
                                               checkedOut, title);
        return;
    }
    for (QWidget* widget : GetWindowList(QMdiArea::StackingOrder)) {
        auto* window = qobject_cast<CMOXViewFileWindow*>(widget);
        // A closed window may still exist while it waits for deletion. Reusing it would put the
        // text into a window about to vanish.
        if (!window || window->WasClosed() || !window->IsForFile(branch, file, path, title)) continue;
        CMOXInternalTextPane* pane = window->GetPane();
        // The encoding flag and the byte order mark belong to the new text, so a reused pane must
        // not keep those of the text it showed before.
        pane->m_bLocal8BitText = convertedFromLocal;
        pane->m_iFileBOM = bom;
        pane->setText(text);
        QWidget* shown = window->GetGeometryWidget();
        // Raising or activating does not restore a minimized window, so that is done first.
        if (shown->isMinimized()) shown->showNormal();
        // Docked, the frame is an MDI sub-window and is activated through its area; otherwise the
        // window is raised on its own.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(shown)) {
            if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        } else {
            window->raise();
        }
        window->activateWindow();
        return;
    }
    // The pane is filled before the window is shown. No pointer is kept here: a later call for the
    // same file looks for the window in GetWindowList.
    auto* window = new CMOXViewFileWindow(parent, this, branch, file, path, title);
    CMOXInternalTextPane* pane = window->GetPane();
    pane->m_bLocal8BitText = convertedFromLocal;
    pane->m_iFileBOM = bom;
    pane->setText(text);
    window->show();
}
