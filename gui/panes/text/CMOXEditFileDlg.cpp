/*
 * Hosts the internal text pane in a modal dialog and routes the two ways of closing. When the pane
 * signals a close, the close slot sets a flag and closeEvent lets it through; a close from the
 * window frame finds the flag unset and asks the pane first. A refused close leaves the dialog
 * open.
 */
#include "gui/panes/text/CMOXEditFileDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/framework/views/CVRQFileTextEdit.h"
#include "gui/panes/text/CMOXInternalTextPane.h"
#include "records/CMOXFileListObj.h"
#include "gui/framework/coreqt/ShownNameQt.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("EditFileDlg", text); }

}  // namespace

CMOXEditFileDlg::CMOXEditFileDlg(QWidget* parent, CMOXClientDoc* doc, bool readOnly, const CZQString& branch,
                                 const CMOXFileListObj* file, const CZQString& localPath, bool local8Bit,
                                 CZQFile::fileBOM bom, bool* keptCheckedOut, const CZQString& title)
    : CMOXDialog(doc, kMOXDialogType_InternalTextFileDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_pane(new CMOXInternalTextPane(this, doc, readOnly, branch, file, localPath, keptCheckedOut)),
      m_readOnly(readOnly) {
    setObjectName(QStringLiteral("EditFileDlg"));
    setModal(true);
    QString caption;
    if (!title.IsEmpty()) {
        caption = ToShownQText(title, false);
    } else {
        caption = readOnly ? Tr("View File") : Tr("Edit File");
        // While editing, the local path wins over the record: "/w/a.txt" is appended to "Edit
        // File: ". While viewing, only the record's repository path is used, even if a local path
        // is given.
        if (!readOnly && !localPath.IsEmpty()) {
            caption += QStringLiteral(": ") + ToShownQString(localPath);
        } else if (file) {
            CZQString full;
            GetFullFilePathnameFromDirectoryAndFilename(file->m_repositoryPath, file->m_name, full);
            caption += QStringLiteral(": ") + ToShownQString(full);
        }
    }
    setWindowTitle(caption);
    if (QPixmap* icon = readOnly ? g_ppixmapViewFile : g_ppixmapEditFile) setWindowIcon(*icon);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
    connect(m_pane, &CMOXInternalTextPane::signalCloseClicked, this, &CMOXEditFileDlg::close);
    // A null document, or one that is no main window host, gives null here and the signal stays
    // unconnected. The queued call runs from the event loop, after the pane's handler that emitted
    // the signal has returned.
    if (auto* window = dynamic_cast<MOXMainWindowHost*>(doc))
        connect(m_pane, &CMOXInternalTextPane::signalForceServerDisconnectAndLogoff, window->HostWindow(),
                [window] { window->slotactionDisconnect(); }, Qt::QueuedConnection);
    // Both must be set before the caller sets the pane's text: the pane's setText reads them to
    // judge whether loading lost bytes.
    m_pane->m_bLocal8BitText = local8Bit;
    m_pane->m_iFileBOM = bom;
    // The window opens on the text, ready for typing (not in the find field).
    m_pane->m_texteditViewer->setFocus(Qt::OtherFocusReason);
}

// Hides QWidget::close, which is not virtual: a call through a base pointer skips the flag, and
// closeEvent then asks.
bool CMOXEditFileDlg::close() {
    m_closingOnRequest = true;
    return QDialog::close();
}

void CMOXEditFileDlg::closeEvent(QCloseEvent* event) {
    if (!event) return;
    // The flag is tested first, so a requested close never reaches CloseFromParent and its
    // question.
    if (m_closingOnRequest || m_pane->CloseFromParent()) {
        CMOXDialog::closeEvent(event);
        return;
    }
    event->ignore();
    m_closingOnRequest = false;
}

CZQString CMOXEditFileDlg::GetF1HelpAlias() { return CZQString(m_readOnly ? "ViewFile" : "EditFile"); }
