#include "gui/panes/text/CMOXViewFileWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStatusBar>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtLayoutUtils.h"
#include "gui/panes/text/CMOXInternalTextPane.h"
#include "records/CMOXFileListObj.h"
#include "gui/framework/coreqt/ShownNameQt.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ViewFileWindow", text); }

}  // namespace

CMOXViewFileWindow::CMOXViewFileWindow(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                                       const CMOXFileListObj* file, const CZQString& localPath,
                                       const CZQString& title)
    : CVRMDIWindow(parent, doc, kMOXDialogType_InternalTextFileView), m_file(file ? file->Clone() : nullptr) {
    RegisterConfiguration();
    setObjectName(QStringLiteral("ViewFileWindow"));
    m_pane = new CMOXInternalTextPane(this, doc, true, branch, m_file.get(), localPath, nullptr);
    QString caption;
    if (!title.IsEmpty()) {
        caption = ToShownQText(title, false);
    } else {
        caption = Tr("View File");
        if (m_file) {
            CZQString full;
            GetFullFilePathnameFromDirectoryAndFilename(m_file->m_repositoryPath, m_file->m_name, full);
            caption += QStringLiteral(": ") + ToShownQString(full);
        }
    }
    setWindowTitle(caption);
    if (g_ppixmapViewFile) setWindowIcon(QIcon(*g_ppixmapViewFile));
    setCentralWidget(m_pane);
    m_pane->m_buttonClose->hide();
    QStatusBar* status = statusBar();  // made when the window has none
    if (QLayout* row = VRQtFindLayoutForWidget(m_pane->m_labelCursorPos)) {
        if (QLayout* outer = m_pane->layout()) outer->removeItem(row);
        row->removeWidget(m_pane->m_labelCursorPos);
        delete row;
    }
    status->addPermanentWidget(m_pane->m_labelCursorPos);
    status->setSizeGripEnabled(true);
}

CMOXViewFileWindow::~CMOXViewFileWindow() {
    // The pane refers to the copied item: it goes first.
    delete m_pane;
    m_pane = nullptr;
}

bool CMOXViewFileWindow::IsForFile(const CZQString& branch, const CMOXFileListObj* file, const CZQString& localPath,
                                   const CZQString& title) const {
    if (m_pane && m_pane->IsForFile(branch, file, localPath)) return true;
    return windowTitle() == ToShownQText(title, false);
}

void CMOXViewFileWindow::RegisterConfiguration() {
    static const bool registered = CMOXDialogConfigurationManager::RegisterWindowMaker(
        kMOXDialogType_InternalTextFileView, &CMOXDialogConfiguration_ViewFileWindow::Make);
    (void)registered;
}

// ---------------------------------------------------------------- the layout

CMOXDialogConfiguration* CMOXDialogConfiguration_ViewFileWindow::Make(CVRMDIWindow* window) {
    return new CMOXDialogConfiguration_ViewFileWindow(window);
}

bool CMOXDialogConfiguration_ViewFileWindow::RestoreConfigurationFromRegistryString(const CZQString& text) {
    int version = 0;
    CZQString rest;
    if (!SplitVersion(text, version, rest)) return false;
    if (version == 0) RestoreSavedSettings_Ver0(rest);
    return true;
}

CZQString CMOXDialogConfiguration_ViewFileWindow::BuildCurrentConfiguration() {
    CVRMDIWindow* window = GetWindow();
    if (!qobject_cast<CMOXViewFileWindow*>(window) || window->GetGeometryWidget()->isMinimized()) return CZQString();
    CZQString text("0");
    text += g_pszSaveFormatSeperatorPipe;
    AppendDialogSize(text);
    AppendDialogPosition(text);
    return text;
}

void CMOXDialogConfiguration_ViewFileWindow::RestoreSavedSettings_Ver0(const CZQString& rest) {
    if (!qobject_cast<CMOXViewFileWindow*>(GetWindow())) return;
    CZQStringList pieces;
    SegmentRegistryString(rest, pieces);
    if (pieces.GetCount() != 2) return;
    RestoreDialogSize(*pieces.GetStringAt(1));
    RestoreDialogPosition(*pieces.GetStringAt(2));
}
