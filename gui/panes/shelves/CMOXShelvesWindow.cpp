/*
 * Wraps one shelves pane in a document window and passes calls down to it and its signals up. The
 * pane is created once in the constructor and holds the state; the window itself keeps only the
 * pointer. The forwarding methods accept a null pane and then do nothing or return an empty or
 * zero value.
 */
#include "gui/panes/shelves/CMOXShelvesWindow.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/panes/shelves/CMOXShelvesPane.h"

namespace {

QIcon ShelvesIcon() {
    QIcon icon;
    // Either pixmap may be null; with both missing the icon is empty.
    if (g_ppixmapShelves) icon.addPixmap(*g_ppixmapShelves);
    if (g_ppixmapShelves32) icon.addPixmap(*g_ppixmapShelves32);
    return icon;
}

}  // namespace

CMOXShelvesWindow::CMOXShelvesWindow(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, int filter)
    : CVRMDIWindow(parent, doc, kMOXDialogType_ShelfListWindow) {
    setWindowTitle(QCoreApplication::translate("ShelvesWindow", "Shelves"));
    setWindowIcon(ShelvesIcon());
    m_pane = new CMOXShelvesPane(this, doc, mainline, filter);
    SetScrollingCentralWidget(m_pane);
    // Signal-to-signal connections: the pane's emission goes straight out as the window's own.
    connect(m_pane, &CMOXShelvesPane::signalGainedFocus, this, &CMOXShelvesWindow::signalGainedFocus);
    connect(m_pane, &CMOXShelvesPane::signalLostFocus, this, &CMOXShelvesWindow::signalLostFocus);
    connect(m_pane, &CMOXShelvesPane::signalRefreshNeeded, this, &CMOXShelvesWindow::signalRefreshNeeded);
    connect(m_pane, &CMOXShelvesPane::signalShelvesTreeLostSelection, this,
            &CMOXShelvesWindow::signalShelvesTreeLostSelection);
    connect(m_pane, &CMOXShelvesPane::signalShelvesTreeGainedSelection, this,
            &CMOXShelvesWindow::signalShelvesTreeGainedSelection);
}

CMOXShelvesWindow::~CMOXShelvesWindow() = default;

// Goes through the virtual overload, so a subclass that overrides that one also receives plain
// refreshes.
void CMOXShelvesWindow::RefreshView() { RefreshView(CZQString(), CZQString()); }

void CMOXShelvesWindow::RefreshView(const CZQString& mainline, const CZQString& shelfName) {
    if (m_pane) m_pane->RefreshView(mainline, shelfName);
}

CZQString CMOXShelvesWindow::GetColumnSettingsInSaveFormat() const {
    return m_pane ? m_pane->GetColumnSettingsInSaveFormat() : CZQString();
}

void CMOXShelvesWindow::SetColumnSettingsFromSaveFormat(const CZQString& text) {
    if (m_pane) m_pane->SetColumnSettingsFromSaveFormat(text);
}

CZQString CMOXShelvesWindow::GetMainlineName() const { return m_pane ? m_pane->GetMainlineName() : CZQString(); }

// The 0 returned without a pane is also the option for the user's own shelves, so callers cannot
// tell the two apart.
int CMOXShelvesWindow::GetFilterOption() const { return m_pane ? m_pane->GetFilterOption() : 0; }

// Without a pane both outputs keep what the caller put in them, so set them before the call.
void CMOXShelvesWindow::PopulateSelectedData(CZQString& mainline, uint32_t& shelfId) const {
    if (m_pane) m_pane->PopulateSelectedData(mainline, shelfId);
}

void CMOXShelvesWindow::SelectFromHyperlink(const CZQString& mainline, uint32_t shelfId) {
    if (m_pane) m_pane->SelectFromHyperlink(mainline, shelfId);
}

CZQString CMOXShelvesWindow::GetSelectionName() const { return m_pane ? m_pane->GetSelectionName() : CZQString(); }

void CMOXShelvesWindow::closeEvent(QCloseEvent* event) {
    // The pane is told before the base class handles the event, and its answer, if it gives one,
    // does not hold up the close.
    if (m_pane) m_pane->ViewIsClosed();
    CVRMDIWindow::closeEvent(event);
}

void CMOXShelvesWindow::contextMenuEvent(QContextMenuEvent* event) {
    // childAt gives the innermost widget under the point, so this matches only the pane's bare
    // background; clicks on a control inside the pane go to the base class.
    if (m_pane && childAt(event->pos()) == m_pane) {
        // The caller owns the menu createPopupMenu returns, which may be null; exec blocks until
        // the menu closes, and it is freed after that.
        std::unique_ptr<QMenu> menu(createPopupMenu());
        if (menu) {
            menu->move(event->globalPos());
            menu->exec();
        }
        return;
    }
    CVRMDIWindow::contextMenuEvent(event);
}

// ---------------------------------------------------------------- layout

void CMOXShelvesWindow::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Cleared first, so that without a pane the caller gets an empty list and not its earlier
    // entries.
    parts.clear();
    CMOXShelvesPane* pane = GetPane();
    if (!pane) return;
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Position(),
             CMOXLayoutPart::Segments(
                 1, [pane](CZQString& text) { text += pane->GetColumnSettingsInSaveFormat(); },
                 [pane](const std::vector<const CZQString*>& segments) {
                     // Relies on the count of 1 declared above; raise both together. The lambdas
                     // hold the bare pane pointer, so the parts must not be used after the pane is
                     // gone.
                     pane->SetColumnSettingsFromSaveFormat(*segments[0]);
                 })};
}
