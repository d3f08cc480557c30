/*
 * Maps windows to toolbar identifiers and supplies the items that each toolbar may hold. The
 * constructor registers the command items once; a delegate is then filled for a toolbar the first
 * time it is initialised. Address items are made per toolbar and kept in a hash, where the code
 * that sets the address text finds them again. The functions that show, toggle or reset a toolbar
 * hand it the shared delegate, and do nothing for a window without a toolbar.
 */
#include "gui/commands/CMOXQToolbarManager.h"

#include <QMainWindow>
#include <QToolBar>

#include <algorithm>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/commands/CVRQToolbarCustomizeDlg.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/CMOXAddressToolbar.h"

const char* const g_cpszToolbarIdentifierPrefix = "com.corvane.MOX.";
const char* const g_cpszSourceViewToolbarIdentifier = "com.corvane.MOX.SourceView";
const char* const g_cpszCodeReviewListToolbarIdentifier = "com.corvane.MOX.CodeReviewListWindow";
const char* const g_cpszCodeReviewToolbarIdentifier = "com.corvane.MOX.CodeReviewWindow";
const char* const g_cpszShelvesListToolbarIdentifier = "com.corvane.MOX.ShelvesListWindow";

namespace {


QString Prefixed(const QString& rest) { return QString::fromUtf8(g_cpszToolbarIdentifierPrefix) + rest; }

}  // namespace

// With a null command table no command items are registered, and the source view toolbar is left
// with the standard items and the address.
CMOXQToolbarManager::CMOXQToolbarManager(CMOXDocWindow* mainWindow, CMOXActions* commands)
    : CVRQToolbarManager(mainWindow), m_mainWindow(mainWindow), m_commands(commands) {
    if (!commands) return;
    // The range includes both ends, and ids without a command are skipped.
    for (int id = CMOXActions::kFirstCustomToolbarId; id <= CMOXActions::kLastCustomToolbarId; ++id) {
        QAction* action = commands->GetActionForCustomToolbar(CMOXActions::MOXCustomToolbarActions(id));
        if (!action) continue;
        // The identifier is fixed at this moment, so a later change of the command's text does not
        // alter it.
        const QString identifier = IdentifierForCommandText(action->text());
        RegisterItem(identifier, new CVRQMacToolbarItem(nullptr, identifier, action));
    }
}

// The address items belong to this class, so they are deleted here; the command items went to
// RegisterItem instead.
CMOXQToolbarManager::~CMOXQToolbarManager() {
    qDeleteAll(m_addressItems);
    m_addressItems.clear();
}

// "Check &Out..." becomes "com.corvane.MOX.CheckOut". Texts that differ only in blanks, ampersands
// or dots give the same identifier.
QString CMOXQToolbarManager::IdentifierForCommandText(const QString& text) {
    QString rest = text;
    rest.remove(QLatin1Char(' ')).remove(QLatin1Char('&')).remove(QLatin1Char('.'));
    return Prefixed(rest);
}

// The entries must equal the stripped command texts, because an entry without a matching item is
// silently left out of the defaults.
const QStringList& CMOXQToolbarManager::DefaultCommandItems() {
    static const QStringList items{
        QStringLiteral("Get"),         QStringLiteral("CheckOut"),    QStringLiteral("CheckIn"),
        QStringLiteral("ShelveFiles"), QStringLiteral("History"),     QStringLiteral("Differences"),
        QStringLiteral("Annotate"),    QStringLiteral("ViewFile")};
    return items;
}

// A null window fails both casts and gives an empty identifier, as does a document window of
// another type.
QString CMOXQToolbarManager::GetIdentifierForQMainWindow(QMainWindow* window) {
    if (auto* document = qobject_cast<CVRMDIWindow*>(window)) {
        switch (document->GetDialogType()) {
        case kMOXDialogType_SourceView: return QString::fromUtf8(g_cpszSourceViewToolbarIdentifier);
        case kMOXDialogType_CodeReviewListWindow: return QString::fromUtf8(g_cpszCodeReviewListToolbarIdentifier);
        case kMOXDialogType_CodeReviewWindow: return QString::fromUtf8(g_cpszCodeReviewToolbarIdentifier);
        case kMOXDialogType_ShelfListWindow: return QString::fromUtf8(g_cpszShelvesListToolbarIdentifier);
        default: return QString();
        }
    }
    if (qobject_cast<CMOXDocWindow*>(window)) return QString::fromUtf8(g_cpszSourceViewToolbarIdentifier);
    return QString();
}

void CMOXQToolbarManager::InitializeDelegateForToolbar(CVRQMacToolbarDelegate* delegate, CVRQMacToolbar* toolbar,
                                                       const QString& identifier) {
    if (!delegate || !toolbar || !toolbar->GetNativeToolbar()) return;
    QToolBar* native = toolbar->GetNativeToolbar();
    if (identifier == QString::fromUtf8(g_cpszSourceViewToolbarIdentifier)) {
        // A toolbar that already has allowed items is left alone, so a repeated call adds no
        // duplicates.
        if (delegate->hasAllowedToolbarItemsForToolbar(native)) return;
        for (const QString& standard : {m_separatorIdentifier, m_spaceIdentifier, m_flexibleSpaceIdentifier})
            if (CVRQMacToolbarItem* item = GetStandardItem(standard)) delegate->addAllowedToolbarItem(item, native);
        CVRQMacToolbarItem* address = BuildAddressToolbarItemForToolbar(toolbar);
        if (address) delegate->addAllowedToolbarItem(address, native);
        QStringList commands = Items().keys();
        // Sorting gives the allowed commands a fixed order by identifier. The defaults below keep
        // the order of DefaultCommandItems instead.
        std::sort(commands.begin(), commands.end());
        for (const QString& command : commands) delegate->addAllowedToolbarItem(GetItem(command), native);
        for (const QString& rest : DefaultCommandItems())
            if (CVRQMacToolbarItem* item = GetItem(Prefixed(rest))) delegate->addDefaultToolbarItem(item, native);
        delegate->addDefaultToolbarItem(GetStandardItem(m_separatorIdentifier), native);
        if (address) delegate->addDefaultToolbarItem(address, native);
        return;
    }
    // These windows get the address as their only item, both allowed and default.
    if (identifier == QString::fromUtf8(g_cpszCodeReviewListToolbarIdentifier) ||
        identifier == QString::fromUtf8(g_cpszCodeReviewToolbarIdentifier) ||
        identifier == QString::fromUtf8(g_cpszShelvesListToolbarIdentifier)) {
        if (delegate->hasAllowedToolbarItemsForToolbar(native)) return;
        if (CVRQMacToolbarItem* address = BuildAddressToolbarItemForToolbar(toolbar)) {
            delegate->addAllowedToolbarItem(address, native);
            delegate->addDefaultToolbarItem(address, native);
        }
    }
}

CVRQMacToolbarItem* CMOXQToolbarManager::BuildAddressToolbarItemForToolbar(CVRQMacToolbar* toolbar) {
    if (!toolbar) return nullptr;
    // Returning the stored item keeps one address field per toolbar, the same one that
    // SetAddressToolbarTextInQMainWindow writes to.
    if (CVRQMacToolbarItem* item = m_addressItems.value(toolbar)) return item;
    // The address bar in its frame form ("frameAddress"), its own for each toolbar.
    auto* frame = new CMOXAddressToolbar(m_mainWindow);
    auto* item = new CVRQMacToolbarItem(nullptr, Prefixed(frame->objectName()), frame);
    m_addressItems.insert(toolbar, item);
    return item;
}

// Only looks the item up and never makes one, so the text is dropped if the toolbar has no address
// item yet.
void CMOXQToolbarManager::SetAddressToolbarTextInQMainWindow(const QString& text, QMainWindow* window) const {
    CVRQMacToolbar* toolbar = GetToolbarForWindow(window);
    const CVRQMacToolbarItem* item = toolbar ? m_addressItems.value(toolbar) : nullptr;
    QWidget* frame = item ? item->GetWidget() : nullptr;
    if (auto* bar = qobject_cast<CMOXAddressToolbar*>(frame)) bar->SetAddressToolbarText(text);
}

bool CMOXQToolbarManager::IsToolbarShownInQMainWindow(QMainWindow* window) const {
    if (!GetToolbarForWindow(window)) return false;
    QToolBar* attached = CVRQMacToolbar::AttachedToolbar(window);
    // isHidden() tells whether the toolbar itself is hidden, so it counts as shown even while its
    // window is not on screen.
    return attached && !attached->isHidden();
}

void CMOXQToolbarManager::ShowToolbarInQMainWindow(QMainWindow* window, bool show) const {
    CVRQMacToolbar* toolbar = GetToolbarForWindow(window);
    if (!toolbar || !toolbar->GetNativeToolbar()) return;
    // Avoids attaching the delegate again when the toolbar is already shown; hiding always goes on
    // to SetDelegate.
    if (show && IsToolbarShownInQMainWindow(window)) return;
    toolbar->SetDelegate(GetDelegate(), show);
}

void CMOXQToolbarManager::ToggleToolbarInQMainWindow(QMainWindow* window) const {
    CVRQMacToolbar* toolbar = GetToolbarForWindow(window);
    if (!toolbar || !toolbar->GetNativeToolbar()) return;
    // A window without an attached toolbar gets it attached with show set to false. The pointer is
    // then read again, and a toolbar that is hidden at that point is made visible by the flip
    // below.
    if (!CVRQMacToolbar::AttachedToolbar(window)) toolbar->SetDelegate(GetDelegate(), false);
    QToolBar* attached = CVRQMacToolbar::AttachedToolbar(window);
    if (attached) attached->setVisible(attached->isHidden());
}

// Hides the native toolbar directly, without touching its delegate.
void CMOXQToolbarManager::HideToolbarsInQMainWindow(QMainWindow* window) const {
    CVRQMacToolbar* toolbar = GetToolbarForWindow(window);
    if (toolbar && toolbar->GetNativeToolbar()) toolbar->GetNativeToolbar()->hide();
}

void CMOXQToolbarManager::RunCustomizationPaletteOnQMainWindow(QMainWindow* window) const {
    CVRQMacToolbar* toolbar = GetToolbarForWindow(window);
    if (!toolbar || !toolbar->GetNativeToolbar()) return;
    CVRQToolbarCustomizeDlg dialog(toolbar, window);
    // The arrangement changes only when the dialog is accepted; cancelling leaves it as it was.
    if (dialog.exec() == QDialog::Accepted) toolbar->SetArrangement(dialog.GetArrangement());
}

void CMOXQToolbarManager::ResetDelegateInQMainWindow(QMainWindow* window) const {
    CVRQMacToolbar* toolbar = GetToolbarForWindow(window);
    // The shown state is read before SetDelegate runs, so attaching again keeps a hidden toolbar
    // hidden.
    if (toolbar) toolbar->SetDelegate(GetDelegate(), IsToolbarShownInQMainWindow(window));
}
