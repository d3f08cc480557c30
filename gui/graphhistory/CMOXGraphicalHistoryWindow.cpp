/*
 * Wires one CMOXGraphicalHistoryControl and two buttons into an MDI window and leaves the diagram,
 * printing and saving to that control. Construction builds the form, sets icon and title, hands
 * the file to the control and then connects the buttons straight to the control's slots. Start-up
 * ends in show, which lets the control finish its set-up and places the window if no layout was
 * saved. The refresh and action methods just pass the call on to the control.
 */
#include "gui/graphhistory/CMOXGraphicalHistoryWindow.h"

#include <QGridLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpacerItem>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/CVRQTabWidget.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "records/CMOXFileListObj.h"
#include "gui/framework/coreqt/ShownNameQt.h"

namespace {
// A null pixmap gives an empty QIcon, so a button or window simply goes without an icon.
QIcon IconOf(QPixmap* pixmap) { return pixmap ? QIcon(*pixmap) : QIcon(); }
}  // namespace

void Ui::GraphicalHistory::setupUi(QMainWindow* window) {
    window->setObjectName(QStringLiteral("GraphicalHistory"));
    window->resize(900, 600);
    m_CentralWidget = new QWidget(window);
    m_CentralWidget->setObjectName(QStringLiteral("m_CentralWidget"));
    gridLayout = new QGridLayout(m_CentralWidget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_GraphicalHistoryControl = new CMOXGraphicalHistoryControl(m_CentralWidget);
    m_GraphicalHistoryControl->setObjectName(QStringLiteral("m_GraphicalHistoryControl"));
    gridLayout->addWidget(m_GraphicalHistoryControl, 0, 0, 1, 4);
    m_buttonSaveAs = new QPushButton(QStringLiteral("Save As..."), m_CentralWidget);
    m_buttonSaveAs->setObjectName(QStringLiteral("m_buttonSaveAs"));
    gridLayout->addWidget(m_buttonSaveAs, 1, 0);
    m_buttonPrint = new QPushButton(QStringLiteral("Print..."), m_CentralWidget);
    m_buttonPrint->setObjectName(QStringLiteral("m_buttonPrint"));
    gridLayout->addWidget(m_buttonPrint, 1, 1);
    // The expanding spacer takes the spare width, which keeps both buttons at the left edge.
    gridLayout->addItem(new QSpacerItem(430, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    window->setCentralWidget(m_CentralWidget);
    window->setWindowTitle(QStringLiteral("Graphical History"));
}

CMOXGraphicalHistoryWindow::CMOXGraphicalHistoryWindow(QWidget* parent, MOXMainWindowHost* mainWindow,
                                                       const CMOXFileListObj* file, uint32_t branchID,
                                                       const CZQString& mainline)
    : CVRMDIWindow(parent, mainWindow, kMOXDialogType_GraphicalHistoryWindow) {
    // Must come first: it creates the control and the buttons that the rest of the constructor and
    // InitializeCtrls use.
    setupUi(this);
    setWindowIcon(IconOf(g_ppixmapGraphicalHistory));
    // Replaces the title set by setupUi; a null file leaves the name out.
    setWindowTitle(file ? QStringLiteral("Graphical History - %1").arg(ToShownQString(file->m_name))
                        : QStringLiteral("Graphical History"));
    m_GraphicalHistoryControl->Init(mainWindow, file, branchID, mainline);
    InitializeCtrls();
}

CMOXGraphicalHistoryWindow::~CMOXGraphicalHistoryWindow() = default;

void CMOXGraphicalHistoryWindow::InitializeCtrls() {
    m_buttonPrint->setIcon(IconOf(g_ppixmapPrint));
    m_buttonSaveAs->setIcon(IconOf(g_ppixmapSave));
    SetQtMacSizeFix(m_buttonSaveAs);
    SetQtMacSizeFix(m_buttonPrint);
    connect(m_buttonPrint, &QPushButton::released, m_GraphicalHistoryControl,
            &CMOXGraphicalHistoryControl::slotPrintPreview);
    connect(m_buttonSaveAs, &QPushButton::released, m_GraphicalHistoryControl,
            &CMOXGraphicalHistoryControl::slotSaveAs);
}

void CMOXGraphicalHistoryWindow::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Size and position are declared even without a control. The splitters follow as upper, lower,
    // main, the order of the saved text described in the header, so the order here must not
    // change.
    parts = {CMOXLayoutPart::SizeBeforePosition(), CMOXLayoutPart::Position()};
    CMOXGraphicalHistoryControl* control = m_GraphicalHistoryControl;
    if (!control) return;
    parts.push_back(CMOXLayoutPart::Splitter(control->GetUpperSplitter()));
    parts.push_back(CMOXLayoutPart::Splitter(control->GetLowerSplitter()));
    parts.push_back(CMOXLayoutPart::Splitter(control->GetMainSplitter()));
}

void CMOXGraphicalHistoryWindow::RefreshView() {
    if (m_GraphicalHistoryControl) m_GraphicalHistoryControl->RefreshData(true);
}

void CMOXGraphicalHistoryWindow::SoftRefresh() {
    if (m_GraphicalHistoryControl) m_GraphicalHistoryControl->RefreshData(false);
}

void CMOXGraphicalHistoryWindow::PerformGetAction() {
    if (m_GraphicalHistoryControl) m_GraphicalHistoryControl->slotActionGet();
}

void CMOXGraphicalHistoryWindow::PerformViewFileAction() {
    if (m_GraphicalHistoryControl) m_GraphicalHistoryControl->slotActionViewFile();
}

void CMOXGraphicalHistoryWindow::PerformDiffAction() {
    if (m_GraphicalHistoryControl) m_GraphicalHistoryControl->slotActionDiff();
}

void CMOXGraphicalHistoryWindow::show() {
    // The base class shows the window first, because InitAfterShown is the part of the control's
    // set-up that waits for that.
    CVRMDIWindow::show();
    if (m_GraphicalHistoryControl) m_GraphicalHistoryControl->InitAfterShown();
    auto* main = dynamic_cast<MOXMainWindowHost*>(GetClientDoc());
    // Has to precede the lookup below, which goes through GetConfiguration.
    BuildDialogConfigurationIfNeeded();
    const bool saved = GetConfiguration() && GetConfiguration()->FindConfigurationForDialog(GetClientDoc());
    // A window without a saved layout goes to the top left corner in docked mode; a saved one is
    // left alone. The QMdiSubWindow is moved because the MDI area positions that frame, not the
    // widget inside it.
    if (!saved && main && main->IsDockedUIMode())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->move(0, 0);
}
