// The main window's Filters command (the filters dialog of the connected
// server; after a change the filter boxes are refilled in the new order) and
// Advanced Find Files (the active source view's advanced find).
#include "gui/browse/CMOXSourceView.h"
#include "gui/filters/CMOXFiltersDlg.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"

void CMOXDocWindow::slotactionFilters() {
    if (IsLoggedIn() && ClientCache()) {
        SetRefreshIsAllowed(false);
        bool changed = false;
        {
            CMOXFiltersDlg dialog(this, this);
            changed = dialog.exec() == QDialog::Accepted && dialog.WasOrderChanged();
        }
        SetRefreshIsAllowed(true);
        CMOXClientCacheManager* cache = ClientCache();
        if (changed) {
            if (const std::shared_ptr<CMOXNamedFilterList> filters = cache->GetNamedFilterList(this))
                emit cache->signalUpdateFilterCombo(filters.get());
        }
    }
    EndCommand();
}

// The find window keeps the focus: the main window is not activated after it.
void CMOXDocWindow::slotactionDoAdvancedFilter() {
    SetRefreshIsAllowed(false);
    if (CMOXSourceView* view = GetActiveSourceViewWindow()) view->slotDoAdvancedFilter();
    if (moxApp) moxApp->ResetKeyState();
    SetRefreshIsAllowed(true);
}
